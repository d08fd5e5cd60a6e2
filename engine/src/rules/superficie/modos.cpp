// The surface step: every counted yard slot, from the last down, takes one draw, may starve, is
// counted by colour and mode and then behaves as its mode says. Draws are taken exactly where the
// behaviour takes them, since the same seed must give the same game.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "rules/comum/comum.hpp"
#include "rules/comum/regras.hpp"
#include "rules/superficie/superficie.hpp"

namespace engine::rules::superficie {

namespace {

using estado::EntradaFormiga;
using estado::Estado;

constexpr std::size_t MAPA_ALARME = 0;
constexpr std::uint8_t MAIOR_MODO = 19;

// One ant's turn: the step's context and the slot's bytes as they were when its turn began.
struct Turno {
  ContextoSuperficie& c;
  const estado::Estado::Vizinhanca& vizinhanca;
  const comum::TabelaModos& modos;
  std::size_t i;
  std::int32_t x;
  std::int32_t y;
  std::uint8_t t;
  std::int32_t g;
  std::int32_t cor;  // 0 black, 1 red

  Estado& e() const { return c.estado; }
  EntradaFormiga& slot() const { return c.estado.ListA[i]; }
  std::uint8_t facing() const { return static_cast<std::uint8_t>(t & 7); }
  std::uint16_t sortear() const { return c.estado.avancar_srand1(); }
  std::uint8_t virar(std::uint8_t de, std::uint32_t para) const {
    return c.feromonio.turn_tab[de & 7][para & 7];
  }
  std::uint8_t escolher(std::int32_t grupo, std::uint8_t tipo) const {
    return comum::escolher_da_tabela(c.estado, modos, grupo, tipo);
  }
  bool entrou_no_ninho() const { return c.estado.entrar_no_ninho(vizinhanca, i, x, y); }
  // The facing of the type byte replaced, written into the slot and the occupant cell (x, y).
  void virar_para(std::uint8_t d) const {
    const auto novo = static_cast<std::uint8_t>((t & 0xF8) | (d & 7));
    slot().T = novo;
    c.estado.LifeMapA.escrever(x, y, novo);
  }
};

// The scent-map byte under yard cell (x, y) of the map starting at `inicio` in the working copy;
// nothing outside 0..127 × 0..63.
std::uint8_t* cheiro(MapasCheiro& mapas, std::size_t inicio, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x > 127 || y > 63) return nullptr;
  const auto celula =
      static_cast<std::size_t>(x / 2) * feromonios::LINHAS_MAPA + static_cast<std::size_t>(y / 2);
  return &mapas[inicio + celula];
}

std::uint8_t cheiro_sob(MapasCheiro& mapas, std::size_t inicio, std::int32_t x, std::int32_t y) {
  const std::uint8_t* p = cheiro(mapas, inicio, x, y);
  return p != nullptr ? *p : std::uint8_t{0};
}

// Raises the scent under (x, y) to at least v.
void elevar(MapasCheiro& mapas, std::size_t inicio, std::int32_t x, std::int32_t y,
            std::uint8_t v) {
  if (std::uint8_t* p = cheiro(mapas, inicio, x, y); p != nullptr && *p < v) *p = v;
}

// The direction toward an offset by the signs of its parts; nothing for (0, 0).
std::optional<std::uint8_t> rumo(std::int64_t dx, std::int64_t dy) {
  static constexpr std::array<std::array<std::uint8_t, 3>, 3> POR_SINAL{{
      {7, 6, 5},  // dx < 0: dy < 0, = 0, > 0
      {0, 0, 4},  // dx = 0 (the middle entry is never used)
      {1, 2, 3},  // dx > 0
  }};
  if (dx == 0 && dy == 0) return std::nullopt;
  const auto sinal = [](std::int64_t a) -> std::size_t { return a > 0 ? 2 : a < 0 ? 0 : 1; };
  return POR_SINAL[sinal(dx)][sinal(dy)];
}

// A terrain cell the ant may step on: inside the yard (whatever Barrier holds) and not above
// Barrier.
bool terreno_aberto(const Estado& e, std::int32_t x, std::int32_t y) {
  const auto v = e.MapA.ler(x, y);
  return v.has_value() && static_cast<std::int32_t>(*v) <= e.Barrier;
}

// The direction toward the strongest neighbouring alarm cell, or a draw when all are 0; the
// edge rule on the border.
std::uint8_t rumo_do_alarme(const Turno& f) {
  if (const auto borda = regra_da_borda(f.c, f.x, f.y)) return *borda;
  const feromonios::Mapa alarme =
      std::span<const std::uint8_t>(f.c.mapas).subspan<MAPA_ALARME, feromonios::BYTES_MAPA>();
  const auto forte = feromonios::vizinha_mais_forte(alarme, f.c.feromonio, f.x / 2, f.y / 2);
  const std::uint32_t k = forte.valor != 0 ? forte.direcao : f.sortear();
  return f.virar(f.facing(), k);
}

// Toward the colony's nest hole along its nest scent (the edge rule on the border).
std::uint8_t rumo_do_ninho(const Turno& f, std::int32_t colonia, std::uint8_t facing) {
  const estado::Ponto alvo = f.e().colonia(colonia).LastNewHole;
  return feromonios::seguir_rastro(f.c.mapas, f.c.feromonio, f.x, f.y, facing, colonia, alvo.x,
                                   alvo.y, f.e().semente_srand1);
}

void falar(const Turno& f, std::int32_t k) {
  if (f.e().OptionStates[5] == 1) comum::marcar_visto_no_mapa(f.e(), k, f.x, f.y, 1);
}

// ---------------------------------------------------------------------------------------------
// The modes

void modo_passeio(const Turno& f) {
  if (f.entrou_no_ninho()) return;
  const std::uint8_t d = direcao_de_passeio(f.c, f.x, f.y, f.facing());
  OpcoesPasso o;
  o.pega_comida = 1;
  o.deixa_cheiro_ninho = 1;
  o.gasta_trilha = 1;
  o.pode_seguir_trilha = 1;
  o.novo_modo_ao_esbarrar = 1;
  o.alimenta_amarela = 1;
  tentar_passo(f.c, f.i, f.x, f.y, f.t, d, o);
}

void modo_trilha(const Turno& f) {
  if (f.entrou_no_ninho()) return;
  if ((f.sortear() & 31) == 0) {
    f.slot().M = 13;
    return;
  }
  if (cheiro_sob(f.c.mapas, MAPA_ALARME, f.x, f.y) != 0) {
    f.slot().M = 11;
    return;
  }
  if (f.g != 2 && f.g != 6) {
    f.slot().M = f.escolher(f.g, f.t);
    f.slot().S = 0;
    return;
  }
  const auto passo = feromonios::seguir_trilha(f.c.mapas, f.c.feromonio, f.x, f.y, f.facing(),
                                               f.cor, f.e().semente_srand1);
  if (passo.seguir) {
    OpcoesPasso o;
    o.pega_comida = 1;
    o.deixa_cheiro_ninho = 1;
    o.gasta_trilha = 1;
    o.novo_modo_ao_bater = 1;
    o.alimenta_amarela = 1;
    tentar_passo(f.c, f.i, f.x, f.y, f.t, passo.valor, o);
    return;
  }
  // The trail ends here: mostly back to roaming, and the end of the trail fades.
  const std::uint16_t r = f.sortear();
  f.slot().M = (r & 7) == 0 ? f.escolher(f.g, f.t) : std::uint8_t{0};
  f.slot().S = 0;
  if (std::uint8_t* p = cheiro(f.c.mapas, feromonios::inicio_trilha(f.cor), f.x, f.y);
      p != nullptr && *p != 0)
    --*p;
}

// The slot steps to (nx, ny) facing d; while its S lasts, it counts S down and lays it on the map
// at `inicio` of the working copy under the new cell.
void passo_deixando(const Turno& f, std::int32_t nx, std::int32_t ny, std::uint8_t d,
                    std::size_t inicio) {
  f.e().mover_formiga_quintal(f.i, f.x, f.y, nx, ny,
                              static_cast<std::uint8_t>((f.t & 0xF8) | (d & 7)));
  EntradaFormiga& s = f.slot();
  if (s.S == 0) return;
  --s.S;
  elevar(f.c.mapas, inicio, nx, ny, s.S);
}

void modo_carga(const Turno& f) {
  if (f.entrou_no_ninho()) return;
  const std::uint8_t d = rumo_do_ninho(f, f.cor, f.facing());
  const std::int32_t nx = f.x + f.c.feromonio.dx8[d & 7];
  const std::int32_t ny = f.y + f.c.feromonio.dy8[d & 7];
  if (!terreno_aberto(f.e(), nx, ny)) {
    f.virar_para(virada_ao_acaso(f.c, f.facing()));
    return;
  }
  // A carrier walks over other ants.
  passo_deixando(f, nx, ny, d, feromonios::inicio_trilha(f.cor));
}

void modo_fora(const Turno& f) {
  const std::uint16_t r1 = f.sortear();
  const auto borda = regra_da_borda(f.c, f.x, f.y);
  const std::uint8_t d = borda ? *borda : f.virar(f.facing(), r1);
  if (f.g != 5 && f.g != 9) {
    f.slot().M = f.escolher(f.g, f.t);
    f.slot().S = 0;
    return;
  }
  if ((f.sortear() & 7) == 0) {
    // Back to worker or soldier (group − 3); the mode comes from the old group's entry.
    const auto novo = static_cast<std::uint8_t>(f.t - 24);
    f.slot().T = novo;
    f.e().LifeMapA.escrever(f.x, f.y, novo);
    f.slot().M = f.escolher(f.g, f.t);
    f.slot().S = 0;
    return;
  }
  const std::int32_t nx = f.x + f.c.feromonio.dx8[d & 7];
  const std::int32_t ny = f.y + f.c.feromonio.dy8[d & 7];
  if (!terreno_aberto(f.e(), nx, ny) || f.e().LifeMapA.ler(nx, ny).value_or(0) != 0) {
    f.virar_para(virada_ao_acaso(f.c, f.facing()));
    return;
  }
  passo_deixando(f, nx, ny, d, feromonios::inicio_ninho(f.cor));
}

// The squared distance as the original's 16-bit words hold it.
std::int16_t distancia16(std::int32_t dx, std::int32_t dy) {
  const auto ux = static_cast<std::uint32_t>(dx);
  const auto uy = static_cast<std::uint32_t>(dy);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ux * ux + uy * uy));
}

// Where a following ant turns when it heads for neither the leader nor the yellow ant.
std::uint8_t rumo_por_plano(const Turno& f, std::int16_t plano) {
  if (plano == 3) return rumo_do_ninho(f, 1, f.facing());
  if (plano == 2) return rumo_do_ninho(f, 0, f.facing());
  return f.facing();
}

std::uint8_t rumo_ao_alvo(const Turno& f, std::int32_t tx, std::int32_t ty) {
  const std::int16_t metade = static_cast<std::int16_t>(f.e().colonia(f.cor).ModePop[5] >> 1);
  if (distancia16(tx - f.x, ty - f.y) <= metade) return f.virar(f.facing(), f.sortear());
  const auto k = rumo(std::int64_t{tx} - f.x, std::int64_t{ty} - f.y);
  // Only reached on the target cell when the count read is negative: keep the facing.
  return k ? f.virar(f.facing(), *k) : f.facing();
}

std::uint8_t rumo_de_seguidora(const Turno& f) {
  if (const auto borda = regra_da_borda(f.c, f.x, f.y)) return *borda;
  const Estado& e = f.e();
  if (f.cor == 1) {
    const auto& lider = e.lider_vermelha;
    if (lider.RedPlane == 1) return rumo_ao_alvo(f, lider.RedLocX, lider.RedLocY);
    return rumo_por_plano(f, lider.RedPlane);
  }
  if (e.amarela.MePlane != 1) return rumo_por_plano(f, e.amarela.MePlane);
  if (e.aranha.ChaseSpid == 1) {
    const std::int32_t sx = e.aranha.SpidX >> 4;
    const std::int32_t sy = e.aranha.SpidY >> 4;
    const auto k = rumo(std::int64_t{sx} - f.x, std::int64_t{sy} - f.y);
    return k ? f.virar(f.facing(), *k) : f.facing();
  }
  return rumo_ao_alvo(f, e.amarela.FuzLocX, e.amarela.FuzLocY);
}

void modo_seguir(const Turno& f) {
  if (f.entrou_no_ninho()) return;
  const std::uint8_t d =
      cheiro_sob(f.c.mapas, MAPA_ALARME, f.x, f.y) != 0 ? rumo_do_alarme(f) : rumo_de_seguidora(f);
  OpcoesPasso o;
  o.vira_ao_acaso = 1;
  o.alimenta_amarela = 2;
  tentar_passo(f.c, f.i, f.x, f.y, f.t, d, o);
}

void modo_ataque(const Turno& f) {
  if (f.entrou_no_ninho()) return;
  std::uint8_t t = f.t;
  if (f.c.tabelas.carrega_carga[static_cast<std::size_t>(f.g)] == 1) {
    // The group after the load is validated to 0..15 when the tables load.
    const auto sem_carga =
        static_cast<std::uint8_t>(f.c.tabelas.grupo_sem_carga[static_cast<std::size_t>(f.g)]) & 15u;
    t = static_cast<std::uint8_t>((f.t & 0x87) | (sem_carga << 3));
  }
  const std::int32_t outra = estado::e_vermelha(t) ? 0 : 1;
  const std::uint8_t d = rumo_do_ninho(f, outra, static_cast<std::uint8_t>(t & 7));
  tentar_passo(f.c, f.i, f.x, f.y, t, d, OpcoesPasso{});
}

void modo_parada(const Turno& f) {
  f.e().LifeMapA.escrever(f.x, f.y, f.t);
  if (f.sortear() % 200 != 0) return;
  f.slot().T = 0;
  f.e().LifeMapA.escrever(f.x, f.y, 0);
}

void modo_figura(const Turno& f) {
  Estado& e = f.e();
  e.LifeMapA.escrever(f.x, f.y, f.t);
  if (f.g < 13) return;
  const std::int32_t nx = f.x + f.c.feromonio.dx8[f.facing()];
  const std::int32_t ny = f.y + f.c.feromonio.dy8[f.facing()];
  // The front half is the group one lower, same colour and facing.
  const auto frente = static_cast<std::uint8_t>(f.t - 8);
  if (e.LifeMapA.ler(nx, ny).value_or(0) == frente) return;
  if (comum::procurar_formiga_quintal(e, nx, ny)) return;
  f.slot().T = 0;
  e.LifeMapA.escrever(f.x, f.y, 0);
}

void modo_luta(const Turno& f) {
  Estado& e = f.e();
  const auto quadro = static_cast<std::uint8_t>((f.t & 0xF8) | (f.sortear() % 7));
  f.slot().T = quadro;
  e.LifeMapA.escrever(f.x, f.y, quadro);
  if ((f.sortear() & 15) != 0) {
    falar(f, 0);
    return;
  }
  EntradaFormiga& s = f.slot();
  const std::uint8_t vencedor = s.S;
  e.LifeMapA.escrever(f.x, f.y, vencedor);
  s.T = vencedor;
  s.M = f.escolher(estado::grupo(vencedor), vencedor);
  s.S = 0;
  e.marcar_morta(f.x, f.y, estado::e_vermelha(vencedor) ? 0 : 1);
}

void modo_alarme(const Turno& f) {
  if (f.entrou_no_ninho()) return;
  if (cheiro_sob(f.c.mapas, MAPA_ALARME, f.x, f.y) == 0 && (f.sortear() & 3) == 0) {
    f.e().LifeMapA.escrever(f.x, f.y, f.t);
    f.slot().M = f.escolher(f.g, f.t);
    return;
  }
  tentar_passo(f.c, f.i, f.x, f.y, f.t, rumo_do_alarme(f), OpcoesPasso{});
}

// Home when the nest scent under the ant is below `limiar`, else at random.
void perto_do_ninho(const Turno& f, std::uint8_t limiar) {
  if (cheiro_sob(f.c.mapas, feromonios::inicio_ninho(f.cor), f.x, f.y) < limiar)
    passo_rumo_ao_ninho(f.c, f.i);
  else
    passo_ao_acaso(f.c, f.i);
}

void modo_ocioso(const Turno& f) {
  if (f.entrou_no_ninho()) return;
  if ((f.sortear() & 3) == 0)
    f.slot().M = 2;
  else
    falar(f, 1);
}

// The flight counter of the colony of the slot's type byte after its move.
std::int16_t revoada_depois(const Turno& f) {
  return f.e().colonia(estado::e_vermelha(f.slot().T) ? 1 : 0).FlyAway;
}

void modo_espera_revoada(const Turno& f) {
  if ((f.sortear() & 1) != 0)
    passo_ao_acaso(f.c, f.i);
  else
    passo_rumo_ao_ninho(f.c, f.i);
  if (revoada_depois(f) > f.c.tabelas.regras.revoada_pre_voo) f.slot().M = 15;
}

void modo_pronta(const Turno& f) {
  perto_do_ninho(f, f.c.tabelas.regras.cheiro_decolar);
  const auto voo = static_cast<std::uint16_t>(revoada_depois(f));
  if (voo == 0) return;
  if (voo == 1 || f.sortear() % voo == 0) f.slot().M = 16;
}

void modo_decolar(const Turno& f) {
  Estado& e = f.e();
  estado::BlocoColonia& b = e.colonia(f.cor);
  if ((f.sortear() & 31) != 0 || b.SwarmCnt >= f.c.tabelas.regras.limite_enxame) return;
  f.slot().T = 0;
  e.LifeMapA.escrever(f.x, f.y, 0);
  if (e.CurGameType != 2) return;
  b.SwarmCnt = estado::soma16(b.SwarmCnt, 1);
  if ((f.sortear() & 15) == 0) b.QueenStorage = estado::soma16(b.QueenStorage, 1);
}

void executar_modo(const Turno& f, std::uint8_t modo) {
  switch (modo) {
    case 0:
      modo_passeio(f);
      break;
    case 1:
    case 4:
      passo_rumo_ao_ninho(f.c, f.i);
      break;
    case 2:
      modo_trilha(f);
      break;
    case 3:
      modo_carga(f);
      break;
    case 5:
      modo_fora(f);
      break;
    case 6:
      modo_seguir(f);
      break;
    case 7:
      modo_ataque(f);
      break;
    case 8:
      modo_parada(f);
      break;
    case 9:
      modo_figura(f);
      break;
    case 10:
      modo_luta(f);
      break;
    case 11:
      modo_alarme(f);
      break;
    case 12:
      perto_do_ninho(f, f.c.tabelas.regras.cheiro_defender_ninho);
      break;
    case 13:
      modo_ocioso(f);
      break;
    case 14:
      modo_espera_revoada(f);
      break;
    case 15:
      modo_pronta(f);
      break;
    case 16:
      modo_decolar(f);
      break;
    case 19:
      mover_lider_vermelha(f.c, f.i);
      break;
    default:
      break;  // 17 and 18 are only counted
  }
}

}  // namespace

void passo_superficie(Estado& estado, const TabelasSuperficie& tabelas,
                      const feromonios::TabelasFeromonio& feromonio,
                      const amarela::TabelasAmarela& amarela) {
  MapasCheiro mapas = juntar_mapas_cheiro(estado);
  ContextoSuperficie c{estado, tabelas, feromonio, amarela, mapas};
  const estado::Estado::Vizinhanca vizinhanca(feromonio);
  const comum::TabelaModos modos = tabelas.modos();

  const std::size_t n = estado::em_uso(estado.ListA.size(), estado.ListIndexA);
  for (std::size_t i = n; i-- > 0;) {
    estado.formiga_atual = static_cast<std::int32_t>(i);
    const std::uint16_t r = estado.avancar_srand1();
    EntradaFormiga& s = estado.ListA[i];
    if ((r & 0xFF) == 0 && s.T != 0) {
      const std::uint16_t r2 = estado.avancar_srand1();
      const std::int32_t cor = estado::e_vermelha(s.T) ? 1 : 0;
      estado::BlocoColonia& b = estado.colonia(cor);
      if (b.Health < (r2 & 21)) {
        estado.marcar_morta(s.X, s.Y, cor);
        s.T = 0;
        b.AntsExpired = estado::soma32(b.AntsExpired, 1);
      }
    }
    if (s.T == 0 || s.M > MAIOR_MODO) continue;
    const std::int32_t cor = estado::e_vermelha(s.T) ? 1 : 0;
    auto& contagem = estado.contagem_modos[static_cast<std::size_t>(cor)][s.M];
    contagem = static_cast<std::uint16_t>(contagem + 1);
    const Turno f{c, vizinhanca, modos, i, s.X, s.Y, s.T, estado::grupo(s.T), cor};
    executar_modo(f, s.M);
  }

  devolver_mapas_cheiro(estado, mapas);
}

}  // namespace engine::rules::superficie
