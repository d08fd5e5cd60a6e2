/*
 * Runs an animation as a state machine on two clocks: whole ticks for the waits and a finer time,
 * `mac_por_tickcount` units to a tick, for the frames. `iniciar` sets up the first phase, and
 * `avancar` then loops through whatever is due, starting each phase at the tick it fell due and
 * not at `agora`, so a late call takes the same steps as several timely ones. `pular` ends a phase
 * early and starts the next at `agora`. Sounds and songs are returned as requests in the order
 * they arose.
 */
#include "core/avisos/animacao.hpp"

#include <algorithm>
#include <limits>

namespace engine::core::avisos {

namespace {

using U64 = std::uint64_t;
constexpr U64 MAXIMO = std::numeric_limits<U64>::max();

// Times come from data files; a sum or product past the range stays at the top instead of
// wrapping to an early time.
constexpr auto soma = soma_saturada;

U64 produto(U64 a, U64 b) {
  U64 r = 0;
  return __builtin_mul_overflow(a, b, &r) ? MAXIMO : r;
}

U64 pelo_menos_1(U64 n) {
  return n == 0 ? 1 : n;
}

void pedir_som(std::vector<Evento>& pedidos, std::optional<std::uint16_t> som) {
  if (som) pedidos.push_back(Evento::som(*som));
}

// The first frame is due one interval after the phase begins, not at once. With u = 10, 4 units
// per tick and an interval of 6, `mac_proximo` is 46, which falls on tick 12.
void entrar_quadros(EstadoAnimacao& e, const ConfigAnimado& c, U64 mac_por_tickcount, U64 u) {
  e.fase = FaseAnimacao::quadros;
  e.inicio_fase = u;
  e.mac_inicio = produto(u, mac_por_tickcount);  // 0 stays 0 here
  e.mac_proximo = soma(e.mac_inicio, c.intervalo_mac);
}

// Requests the start sound and leaves `espera_antes` at tick `u`.
void sair_da_espera(EstadoAnimacao& e, const ConfigAnimado& c, U64 mac_por_tickcount, U64 u,
                    U64 ms_por_tickcount, std::vector<Evento>& pedidos) {
  e.fase = FaseAnimacao::espera_som;
  e.inicio_fase = u;
  pedir_som(pedidos, c.som_inicio);
  // Without a wait the frames begin at the same tick, so the state is not left in `espera_som`,
  // where `pular` does nothing.
  if (ticks_arredondados(c.espera_som_ms, ms_por_tickcount) == 0)
    entrar_quadros(e, c, mac_por_tickcount, u);
}

void acabar_quadros(EstadoAnimacao& e, const ConfigAnimado& c, U64 u) {
  e.fase = c.espera_final_tickcount == 0 ? FaseAnimacao::terminada : FaseAnimacao::espera_final;
  e.inicio_fase = u;
}

// The end of the frames phase in ticks, when the record gives one.
std::optional<U64> fim_dos_quadros(const EstadoAnimacao& e, const ConfigAnimado& c, U64 m1) {
  // The earlier of two limits wins. With m1 = 4, a phase begun at tick 10 (fine time 40), a
  // duration of 10 and a limit of 2 ticks, the ends are 50 and 48, so the result is tick 12.
  std::optional<U64> fino;
  if (c.duracao_mac) fino = soma(e.mac_inicio, *c.duracao_mac);
  if (c.limite_tickcount) {
    const U64 limite = produto(soma(e.inicio_fase, *c.limite_tickcount), m1);
    fino = fino ? std::min(*fino, limite) : limite;
  }
  if (!fino) return std::nullopt;
  return ticks_arredondados(*fino, m1);
}

}  // namespace

U64 ticks_arredondados(U64 valor, U64 divisor) {
  const U64 d = pelo_menos_1(divisor);
  // Adding divisor - 1 before dividing could overflow; testing the remainder cannot.
  return valor / d + (valor % d != 0 ? 1 : 0);
}

EstadoAnimacao::Inicio EstadoAnimacao::iniciar(std::uint8_t a, const ConfigAnimado& c,
                                               U64 mac_por_tickcount, U64 t0,
                                               U64 ms_por_tickcount) {
  Inicio r;
  auto& e = r.estado;
  e.inicio_fase = t0;
  // May lie past the last frame; `avancar` clamps it when the frame is shown.
  e.quadro = c.primeiro;
  e.musica = 0;
  e.imagem.reset();
  e.animacao = a;
  e.mac_inicio = e.mac_proximo = 0;
  if (c.espera_antes_tickcount != 0) {
    e.fase = FaseAnimacao::espera_antes;
    return r;
  }
  sair_da_espera(e, c, mac_por_tickcount, t0, ms_por_tickcount, r.pedidos);
  return r;
}

std::vector<Evento> EstadoAnimacao::avancar(const ConfigAnimado& c, U64 mac_por_tickcount,
                                            U64 agora, U64 ms_por_tickcount) {
  std::vector<Evento> pedidos;
  const U64 m1 = pelo_menos_1(mac_por_tickcount);
  // Each round returns, moves to a later phase or pushes the next frame to a later tick, so the
  // loop ends.
  for (;;) {
    switch (fase) {
      case FaseAnimacao::espera_antes: {
        const U64 d = soma(inicio_fase, c.espera_antes_tickcount);
        if (agora < d) return pedidos;
        // Passes d, not `agora`: a wait of 30 begun at tick 100 ends at 130 even when the call
        // comes at 150.
        sair_da_espera(*this, c, mac_por_tickcount, d, ms_por_tickcount, pedidos);
        break;
      }
      case FaseAnimacao::espera_som: {
        const U64 d = soma(inicio_fase, ticks_arredondados(c.espera_som_ms, ms_por_tickcount));
        if (agora < d) return pedidos;
        entrar_quadros(*this, c, mac_por_tickcount, d);
        break;
      }
      case FaseAnimacao::quadros: {
        // `musica` remembers what was requested, so later rounds and calls do not ask for the
        // songs again.
        for (U64 i = musica; i < c.musicas.size(); ++i)
          pedidos.push_back(Evento::musica(c.musicas[i]));
        musica = c.musicas.size();
        const bool sem_quadros = c.quadros.empty() || c.intervalo_mac == 0;
        const auto fim = fim_dos_quadros(*this, c, m1);
        const U64 n = ticks_arredondados(mac_proximo, m1);
        // The end wins a tie, so a frame due on the closing tick is not shown. With no frames to
        // step and no end, the phase lasts until `pular`.
        if (fim && (*fim <= n || sem_quadros)) {
          if (agora < *fim) return pedidos;
          acabar_quadros(*this, c, *fim);
          break;
        }
        if (sem_quadros || agora < n) return pedidos;
        const U64 ultimo = c.quadros.size() - 1;
        const U64 i = std::min(quadro, ultimo);
        imagem = c.quadros[i];
        if (const auto s = c.sons_quadro.find(chave_decimal(i)); s != c.sons_quadro.end())
          pedidos.push_back(Evento::som(s->second));
        // After the last frame it returns to `volta_para`: five frames with 2 there run 0, 1, 2,
        // 3, 4, 2, 3, 4.
        quadro = i + 1 <= ultimo ? i + 1 : std::min(c.volta_para, ultimo);
        // Counts from the whole tick n, not from the old fine time, so rounding carries over. With
        // m1 = 4 and an interval of 6, frames fall on ticks 12, 14, 16: two ticks each, not one
        // and a half.
        mac_proximo = soma(produto(n, m1), c.intervalo_mac);
        // Only a time at the top of the range can fail to move the next frame on; stopping
        // there keeps the call finite.
        if (ticks_arredondados(mac_proximo, m1) <= n) return pedidos;
        break;
      }
      case FaseAnimacao::espera_final:
        if (agora >= soma(inicio_fase, c.espera_final_tickcount)) fase = FaseAnimacao::terminada;
        return pedidos;
      case FaseAnimacao::terminada:
        return pedidos;
    }
  }
}

std::vector<Evento> EstadoAnimacao::pular(const ConfigAnimado& c, U64 mac_por_tickcount, U64 agora,
                                          U64 ms_por_tickcount) {
  std::vector<Evento> pedidos;
  switch (fase) {
    case FaseAnimacao::espera_antes:
      // Skipping the first wait still requests the start sound.
      sair_da_espera(*this, c, mac_por_tickcount, agora, ms_por_tickcount, pedidos);
      break;
    case FaseAnimacao::quadros:
      acabar_quadros(*this, c, agora);
      break;
    case FaseAnimacao::espera_final:
      fase = FaseAnimacao::terminada;
      break;
    case FaseAnimacao::espera_som:
    case FaseAnimacao::terminada:
      break;
  }
  return pedidos;
}

}  // namespace engine::core::avisos
