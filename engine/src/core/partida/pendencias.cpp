// Events from the rules to in-game effects and session requests, one at a time, held back while
// a notice, a map animation or a colony choice waits for the player.

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "core/avisos/pontuacao.hpp"
#include "core/partida/partida.hpp"
#include "rules/mensagem_faixa.hpp"

namespace engine::core::partida {

namespace {

using rules::estado::TipoEvento;

// An event of this kind carries no action: processar_pendencias ends its round on it, and the
// sound loop after an animation throws it away.
constexpr std::int16_t VAZIO = -1;  // kind 0xFFFF

// Frames a map animation queue holds at most: one sequence of the longest the tables allow
// always fits, more sequences only while their frames stay within it. Each frame is a whole
// plane's copy; a game ticked by a caller that never plays the animations must not pile them up.
constexpr std::uint64_t LIMITE_QUADROS_NA_FILA = rules::amarela::QUADROS_MAXIMOS;

// The event's kind field is a signed 16-bit number, so the enumerators are cast at compile time to
// serve as case labels against it.
constexpr std::int16_t tipo(TipoEvento t) {
  return static_cast<std::int16_t>(t);
}

}  // namespace

std::vector<avisos::LicaoAviso> Partida::licoes_dos_avisos() const {
  std::vector<avisos::LicaoAviso> r;
  const auto& licoes = regras.quintal_tabelas.conselhos.licoes;
  r.reserve(licoes.size());
  for (const auto& l : licoes) r.push_back({l.texto, l.texto_se_temp, l.imagem});
  return r;
}

// An empty queue takes a sequence of any length; otherwise the frames already queued plus the new
// ones must stay within the limit. With 30 queued and 20 offered, 50 is what gets compared.
bool Partida::cabe_animacao(const AnimacaoMapa& a) const {
  std::uint64_t n = a.quadros.size();
  for (const AnimacaoMapa& fila : mapa.animacoes) n += fila.quadros.size();
  return mapa.animacoes.empty() || n <= LIMITE_QUADROS_NA_FILA;
}

// Executing one event can raise any of these holds, so processar_pendencias asks again before each
// event it takes.
bool Partida::livre() const {
  return mapa.animacoes.empty() && avisos.fila.empty() && !andamento.escolha_pendente;
}

// New events go behind those still held back, which keeps their order across ticks. The moved-from
// elements stay in the vector until it is cleared.
void Partida::mover_eventos_para_pendencias() {
  for (Evento& e : estado.eventos) filas.pendencias.push_back(std::move(e));
  estado.eventos.clear();
}

void Partida::executar_faixa(const Evento& e) {
  // valor3 packs two values: the low byte is a number and anything above it sets the flag, so
  // 0x0105 gives 5 and true.
  const rules::mensagem_faixa::MensagemFaixa m{
      e.valor1, e.valor2, static_cast<std::uint8_t>(e.valor3 & 0xFFu), (e.valor3 >> 8) != 0};
  avisos.pedir_mensagem_faixa(m, contagem_ticks().first, estado.OptionStates[4] != 0);
  tela.redesenhar = true;
}

void Partida::executar_pendencia(Evento e) {
  // Snapshots are dealt with before the hook and the switch, so mods do not observe them here and
  // no request leaves for the session. One without a loaded picture still changes the plane and
  // clears the old frame.
  if (e.de_tipo(TipoEvento::instantaneo)) {
    mapa.plano_instantaneo = e.valor1;
    mapa.quadro_instantaneo.reset();
    if (const QuadroMapa* q = e.instantaneo_carregado()) mapa.quadro_instantaneo = *q;
    tela.redesenhar = true;
    return;
  }
  // The mods observe the event; their actions wait for the end of processar_pendencias.
  if (MotorMods* motor = motor_com(Gancho::ao_evento)) {
    motor->chamar_gancho(*mods.scripts, Gancho::ao_evento, estado, &e);
  }
  // This option affects the notices only: the request for a message or a yellow ant box is queued
  // whatever its value.
  const bool eventos = estado.OptionStates[3] != 0;
  switch (e.tipo) {
    case tipo(TipoEvento::mensagem):
      avisos.pedir_mensagem(e.valor1, eventos, licoes_dos_avisos());
      filas.pedidos.push_back(std::move(e));
      break;
    case tipo(TipoEvento::quadro_amarela):
      if (eventos) avisos.pedir_quadro_amarela(e.valor1, e.valor2);
      filas.pedidos.push_back(std::move(e));
      break;
    case tipo(TipoEvento::dialogo_aranha):
      avisos.pedir_animacao(0, true, e.valor1);
      filas.pedidos.push_back(std::move(e));
      break;
    case tipo(TipoEvento::quadro_formiga_leao):
      avisos.pedir_animacao(1, false, 0);
      filas.pedidos.push_back(std::move(e));
      break;
    case tipo(TipoEvento::animacao_vitoria):
      avisos.pedir_animacao(2, false, 0);
      filas.pedidos.push_back(std::move(e));
      break;
    case tipo(TipoEvento::escolher_colonia):
      // Makes livre() false, so later events stay queued until repetir_tick_com_patch clears the
      // flag.
      andamento.escolha_pendente = true;
      filas.pedidos.push_back(std::move(e));
      break;
    case tipo(TipoEvento::fim_de_jogo): {
      // The ending is announced once per game over; processar_pendencias rearms it when IsGameOver
      // is back to 0.
      if (andamento.fim_mostrado) break;
      andamento.fim_mostrado = true;
      filas.pedidos.push_back(std::move(e));
      const auto& fim = avisos.config.fim_de_jogo;
      if (estado.OptionStates[1] != 0) {
        // Queued behind the game-over request, so the session receives the two in that order. The
        // event was moved away above, so everything from here on reads the state instead.
        filas.pedidos.push_back(
            Evento::musica(estado.BlackWon != 0 ? fim.musica_vitoria : fim.musica_derrota));
      }
      avisos.pedir_fim_de_jogo(estado.BlackWon != 0, static_cast<std::uint16_t>(estado.CurGameType),
                               avisos::pontuacao(estado, avisos.config.pontuacao));
      break;
    }
    case tipo(TipoEvento::centralizar_na_amarela):
      // The values arrive as plane, x and y, the order in which repetir_tick_com_patch builds this
      // event, and are read back as signed numbers.
      centrar_mapa(static_cast<std::int16_t>(e.valor1), static_cast<std::int16_t>(e.valor2),
                   static_cast<std::int16_t>(e.valor3));
      break;
    case tipo(TipoEvento::mensagem_faixa):
      executar_faixa(e);
      break;
    case tipo(TipoEvento::animacao): {
      const AnimacaoMapa* a = e.animacao_carregada();
      // Dropping the animation leaves its sounds in the queue, where they run as ordinary events.
      // The null test has to precede the reads through the pointer.
      if (mods.executando_pedidos || sessao.sem_janela || a == nullptr || a->quadros.empty() ||
          !cabe_animacao(*a))
        break;
      ritmo.inicio_animacao_ms = ritmo.relogio_ms;
      // The last frame needs no wait, so 5 frames at 100 ms add 400 ms. The subtraction cannot
      // wrap because empty sequences were refused above.
      ritmo.espera_ms += static_cast<std::uint64_t>(a->quadros.size() - 1) * a->espera_ms;
      mapa.animacoes.push_back(*a);
      mapa.quadro_mostrado.reset();
      tela.redesenhar = true;
      // The sounds that go with the animation leave when it starts.
      while (!filas.pendencias.empty()) {
        const std::int16_t t = filas.pendencias.front().tipo;
        if (t != tipo(TipoEvento::som) && t != tipo(TipoEvento::espera) && t != VAZIO) break;
        Evento s = std::move(filas.pendencias.front());
        filas.pendencias.pop_front();
        if (t != VAZIO) executar_pendencia(std::move(s));
      }
      break;
    }
    default:
      // Kinds without an effect of their own here, such as sounds, waits and music, are passed on
      // for the session to carry out.
      filas.pedidos.push_back(std::move(e));
      break;
  }
}

void Partida::processar_pendencias() {
  while (!filas.pendencias.empty() && livre()) {
    Evento e = std::move(filas.pendencias.front());
    filas.pendencias.pop_front();
    // The events behind the marker wait for the next call, and meanwhile avancar_periodos runs no
    // period because the queue is not empty.
    if (e.tipo == VAZIO) break;
    executar_pendencia(std::move(e));
  }
  // The still frame is kept while events remain or something holds them, so the live map does not
  // show through between two steps of one sequence of events.
  if (filas.pendencias.empty() && livre() && mapa.quadro_instantaneo) {
    mapa.quadro_instantaneo.reset();
    tela.redesenhar = true;
  }
  if (estado.IsGameOver == 0) andamento.fim_mostrado = false;
  aplicar_acoes_mods();
  recolher_saidas_mods();
}

// Delivers like the end of a tick, but asks for the redraw every time instead of by the speed's
// divisor.
void Partida::entregar_eventos() {
  mover_eventos_para_pendencias();
  processar_pendencias();
  tela.redesenhar = true;
}

std::vector<Evento> Partida::tirar_pedidos_interface() {
  // The elements are moved out and the queue is then emptied, so each request is handed over once,
  // in order.
  std::vector<Evento> saida(std::make_move_iterator(filas.pedidos.begin()),
                            std::make_move_iterator(filas.pedidos.end()));
  filas.pedidos.clear();
  return saida;
}

// The returned pointer refers to a frame held in mapa and is valid only until the queue or the
// snapshot changes; null means there is no frame to show.
QuadroAnimacao Partida::quadro_animacao() const {
  if (mapa.animacoes.empty()) {
    return {mapa.plano_instantaneo, mapa.quadro_instantaneo ? &*mapa.quadro_instantaneo : nullptr};
  }
  // The min keeps the unsigned difference at 0 should the start lie ahead of the clock.
  std::uint64_t c = ritmo.relogio_ms - std::min(ritmo.relogio_ms, ritmo.inicio_animacao_ms);
  for (const AnimacaoMapa& a : mapa.animacoes) {
    const std::uint64_t f =
        a.quadros.empty() ? 0 : static_cast<std::uint64_t>(a.quadros.size() - 1) * a.espera_ms;
    // Time left over from one sequence is passed to the next. With 3 frames at 100 ms, f is 200:
    // at 150 ms the second frame shows, and at 250 ms the next sequence is 50 ms in. Since c is
    // below f, the index stays inside the sequence.
    if (c < f) {
      const std::uint64_t q = c / std::max<std::uint64_t>(a.espera_ms, 1);
      return {static_cast<std::uint16_t>(a.plano), &a.quadros[static_cast<std::size_t>(q)]};
    }
    c -= f;
  }
  // Once the time exceeds all sequences, the last frame of the last one stays.
  const AnimacaoMapa& u = mapa.animacoes.back();
  return {static_cast<std::uint16_t>(u.plano), u.quadros.empty() ? nullptr : &u.quadros.back()};
}

// Builds the log line of a request; kinds without a line give nullopt. The text is used for
// messages alone.
std::optional<std::string> linha_pedido(const Evento& p, std::uint64_t tick,
                                        std::string_view texto) {
  // Message, picture, text and song ids are unsigned 16-bit numbers.
  const std::uint16_t v = p.valor1;
  switch (p.tipo) {
    case tipo(TipoEvento::mensagem):
      return fmt::format("[tick {}] message {}: {}", tick, v, texto);
    case tipo(TipoEvento::quadro_amarela):
      return fmt::format("[tick {}] yellow ant box {} (_YellowDialog)", tick, v);
    case tipo(TipoEvento::dialogo_aranha):
      return fmt::format("[tick {}] spider box, text {} (_SpiderDialog)", tick, v);
    case tipo(TipoEvento::quadro_formiga_leao):
      return fmt::format("[tick {}] antlion box (_LionDialog)", tick);
    case tipo(TipoEvento::animacao_vitoria):
      return fmt::format("[tick {}] victory animation", tick);
    case tipo(TipoEvento::escolher_colonia):
      return fmt::format("[tick {}] choose another colony (_SpecialXfer)", tick);
    case tipo(TipoEvento::musica):
      return fmt::format("[tick {}] music {}", tick, v);
    case tipo(TipoEvento::fim_de_jogo):
      return fmt::format("[tick {}] game over (_EndGameDialog)", tick);
    default:
      return std::nullopt;
  }
}

}  // namespace engine::core::partida
