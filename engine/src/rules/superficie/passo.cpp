/*
 * Moves one yard ant by a single cell and settles what it meets there: food, blocked ground, the
 * yellow ant, a nestmate or an enemy. The steps home and at random first try the nest entrance
 * under the ant, and only if that declines do they pick a direction and pass it to tentar_passo.
 * An ant on the yard lives in two places, its ListA entry and its type byte in LifeMapA, which
 * have to change together. Random draws advance a seed held in the state, so adding, dropping or
 * reordering one changes later results.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/luta.hpp"
#include "rules/comum/regras.hpp"
#include "rules/regras.hpp"
#include "rules/superficie/superficie.hpp"

namespace engine::rules {

namespace {

using estado::EntradaFormiga;
using estado::Estado;

// Yard codes of a nest entrance: 80 on the yard's tiles, 128..143 on the house's.
bool entrada_de_ninho(const Estado& e, std::uint8_t v) {
  return e.TERRAINset == 0 ? v == 80 : v >= 128 && v <= 143;
}

}  // namespace

// The old cell is cleared last, so the two cells must differ or the ant would vanish from the map.
// An index past the list changes the map alone.
void estado::Estado::mover_formiga_quintal(std::size_t i, std::int32_t x, std::int32_t y,
                                           std::int32_t nx, std::int32_t ny, std::uint8_t t) {
  LifeMapA.escrever(nx, ny, t);
  if (i < ListA.size()) {
    EntradaFormiga& s = ListA[i];
    // Callers only move onto cells of the yard, so the bytes hold the coordinates.
    s.X = static_cast<std::uint8_t>(nx);
    s.Y = static_cast<std::uint8_t>(ny);
    s.T = t;
  }
  LifeMapA.escrever(x, y, 0);
}

// True means the turn is spent, even if the nest had no room and the ant still stands on the
// entrance; false lets the caller go on to a step.
bool estado::Estado::entrar_no_ninho(const Vizinhanca& tabelas, std::size_t i, std::int32_t x,
                                     std::int32_t y) {
  const auto v = MapA.ler(x, y);
  if (!v || !entrada_de_ninho(*this, *v) || i >= ListA.size()) return false;

  // The half of the yard picks the nest, not the ant's colour.
  const std::int32_t cor = x < 64 ? 0 : 1;
  Ninho& n = ninho(cor);
  // Compacting is tried only at capacity; if ListIndex still lies past the last slot, the ant
  // waits outside.
  if (em_uso(n.List.size(), n.ListIndex) >= CAPACIDADE_NINHO) {
    regras::compactar_lista(std::span(n.List).first(CAPACIDADE_NINHO), n.ListIndex);
    if (n.ListIndex > static_cast<std::int16_t>(CAPACIDADE_NINHO - 1)) return true;
  }

  // The type keeps its upper five bits and gets facing 4, so 0x93 goes in as 0x94.
  EntradaFormiga& s = ListA[i];
  // The nest lies below the yard turned on its side: yard row y is nest column y.
  const EntradaFormiga entrando{static_cast<std::uint8_t>(y), 1, s.M,
                                static_cast<std::uint8_t>((s.T & 0xF8) | 4), s.S};
  // The yard entry is wiped only after the nest has taken the ant, so a refusal loses nothing.
  if (!adicionar_formiga(cor + 1, entrando)) return true;
  if (y < 64 && colonia(cor).HoleMap[static_cast<std::size_t>(y)] != 0)
    cavar_ninho(tabelas, cor, y, 1);

  s.T = 0;
  LifeMapA.escrever(x, y, 0);
  return true;
}

namespace superficie {

namespace {

using estado::EntradaFormiga;
using estado::Estado;

constexpr std::uint8_t MODO_CARREGA = 3;
constexpr std::uint8_t MODO_TRILHA = 2;
constexpr std::uint8_t MODO_FIGURA_LUTA = 10;

bool operaria_ou_soldado(std::int32_t g) {
  return g == 2 || g == 6;
}

std::int32_t colonia_de(std::uint8_t t) {
  return estado::e_vermelha(t) ? 1 : 0;
}

std::uint8_t virar(const feromonios::TabelasFeromonio& f, std::uint8_t facing, std::uint16_t r) {
  return f.turn_tab[facing & 7u][r & 7u];
}

// t with its facing replaced.
std::uint8_t com_direcao(std::uint8_t t, std::uint32_t d) {
  // The mask lets a raw draw serve as direction: t 0x35 with d 9 gives 0x31.
  return static_cast<std::uint8_t>((t & 0xF8u) | (d & 7u));
}

// The byte under yard cell (x, y) in the map starting at `inicio` of the working copy; nothing
// off the yard.
std::uint8_t* cheiro_sob(ContextoSuperficie& c, std::size_t inicio, std::int32_t x,
                         std::int32_t y) {
  if (x < 0 || y < 0 || x > 127 || y > 63) return nullptr;
  // One scent byte covers 2 by 2 yard cells, 32 bytes to a column pair: (5, 9) lands on 2 * 32 + 4
  // = 68.
  return &c.mapas[inicio + static_cast<std::size_t>(x / 2) * 32 + static_cast<std::size_t>(y / 2)];
}

void escrever_tipo(Estado& e, EntradaFormiga& s, std::int32_t x, std::int32_t y, std::uint8_t t) {
  s.T = t;
  e.LifeMapA.escrever(x, y, t);
}

// One unit off the food cell (x, y) holding v.
void tirar_comida(Estado& e, std::int32_t x, std::int32_t y, std::uint8_t v) {
  std::uint8_t novo = 0;
  // In set 0 food counts down 75, 74, 73, 72 and then turns into a random tile 0..15. In the other
  // sets it runs in fours: 31 falls to 28, and 28 then becomes 28 / 4 - 6 = 1.
  if (e.TERRAINset == 0)
    novo = v == 72 ? static_cast<std::uint8_t>(e.avancar_srand1() & 15)
                   : static_cast<std::uint8_t>(v - 1);
  else
    novo = (v & 3) != 0 ? static_cast<std::uint8_t>(v - 1)
                        : static_cast<std::uint8_t>((v / 4 - 6) & 63);
  e.MapA.escrever(x, y, novo);
  if (e.FoodA > 0) --e.FoodA;
}

void lutar(ContextoSuperficie& c, EntradaFormiga& s, std::int32_t x, std::int32_t y,
           std::int32_t nx, std::int32_t ny) {
  Estado& e = c.estado;
  const std::uint8_t a = s.T;
  // The attacker leaves the yard before the defender is looked up; the fight then lives on in the
  // defender's slot alone.
  escrever_tipo(e, s, x, y, 0);
  const auto j = comum::procurar_formiga_quintal(e, nx, ny);
  if (!j) return;
  EntradaFormiga& defensor = e.ListA[*j];
  const std::uint8_t w =
      comum::vencedor_luta(e, c.tabelas.classe_luta, c.tabelas.matriz_luta, defensor.T, a);
  // The figure keeps just the winner's colour bit, 0x93 showing as 0xF0, so the whole winning type
  // is stored in S.
  escrever_tipo(e, defensor, nx, ny, static_cast<std::uint8_t>((w & 0x80u) | 0x70u));
  defensor.M = MODO_FIGURA_LUTA;
  defensor.S = w;
  if (std::uint8_t* alarme = cheiro_sob(c, 0, nx, ny))
    *alarme = std::max(*alarme, c.tabelas.regras.alarme_de_luta);
}

}  // namespace

std::optional<std::uint8_t> regra_da_borda(ContextoSuperficie& c, std::int32_t x, std::int32_t y) {
  return feromonios::direcao_na_borda(x, y, c.estado.semente_srand1);
}

std::uint8_t virada_ao_acaso(ContextoSuperficie& c, std::uint8_t facing) {
  return virar(c.feromonio, facing, c.estado.avancar_srand1());
}

std::uint8_t direcao_de_passeio(ContextoSuperficie& c, std::int32_t x, std::int32_t y,
                                std::uint8_t facing) {
  if (const auto d = regra_da_borda(c, x, y)) return *d;
  return virada_ao_acaso(c, facing);
}

// The checks run in a fixed order: food, Barrier, yellow ant, empty cell, own colour, enemy. A
// later check relies on the earlier ones having returned.
void tentar_passo(ContextoSuperficie& c, std::size_t i, std::int32_t x, std::int32_t y,
                  std::uint8_t t, std::uint8_t d, const OpcoesPasso& op) {
  Estado& e = c.estado;
  if (i >= e.ListA.size()) return;
  EntradaFormiga& s = e.ListA[i];
  const auto& f = c.feromonio;
  d &= 7;
  const std::int32_t g = estado::grupo(t);
  const std::int32_t nx = estado::soma32(x, f.dx8[d]);
  const std::int32_t ny = estado::soma32(y, f.dy8[d]);
  const auto terreno = e.MapA.ler(nx, ny);
  const std::uint8_t v = terreno.value_or(255);

  const bool comida = terreno && (e.TERRAINset == 0 ? v >= 72 && v <= 75 : v >= 24 && v <= 39);
  const bool pega = op.pega_comida != 0 && comida;
  if (pega && operaria_ou_soldado(g)) {
    // The ant stays where it is and takes the food from the cell ahead. Bit 3 marks the change of
    // type: 0x12 facing 5 becomes 0x1D.
    escrever_tipo(e, s, x, y, static_cast<std::uint8_t>((t & 0xF0u) | 8u | d));
    s.M = MODO_CARREGA;
    tirar_comida(e, nx, ny, v);
    s.S = c.tabelas.regras.s_ao_pegar_comida;
    return;
  }

  // A food cell that is not picked up is walked on whatever Barrier says; a cell off the yard is
  // never entered, even when a saved Barrier reaches 255.
  if (!pega && (!terreno || std::int32_t{v} > std::int32_t{e.Barrier})) {
    const std::uint16_t r = e.avancar_srand1();
    escrever_tipo(e, s, x, y, com_direcao(t, op.vira_ao_acaso != 0 ? r : virar(f, t & 7, r)));
    // The second draw happens only with the option on, and one value in 16 changes the mode.
    if (op.novo_modo_ao_bater != 0 && (e.avancar_srand1() & 15) == 0) {
      s.M = comum::escolher_da_tabela(e, c.tabelas.modos(), g, t);
      s.S = 0;
    }
    return;
  }

  // (nx, ny) is on the yard from here on, since a cell without terrain has already returned.
  const std::uint8_t o = e.LifeMapA.ler(nx, ny).value_or(0);
  // 254 and 255 mark the yellow ant. Both have bit 0x80 set, so they must be caught before the
  // colour test below takes them for an ordinary ant.
  if (o == 254 || o == 255) {
    if (((static_cast<std::uint32_t>(e.amarela.MeColor) ^ t) & 0x80u) != 0) {
      amarela::lutar_com_amarela(e, c.amarela, 1, static_cast<std::int32_t>(i));
      return;
    }
    const std::int16_t quer = e.amarela.MeWantFood;
    if ((op.alimenta_amarela == 1 && quer == 1) || (op.alimenta_amarela == 2 && quer != 0)) {
      escrever_tipo(e, s, x, y, com_direcao(t, d));
      amarela::mover_amarela_para(e, c.amarela, x, y, d);
    }
    escrever_tipo(e, s, x, y, com_direcao(t, virada_ao_acaso(c, t & 7)));
    return;
  }

  if (o == 0) {
    e.mover_formiga_quintal(i, x, y, nx, ny, com_direcao(t, d));
    const std::int32_t cor = colonia_de(t);
    // S is the strength left to lay: 40 puts 39 on the new cell, then 38 on the next, until 0
    // stops it. The maximum keeps a stronger scent already there.
    if (op.deixa_cheiro_ninho != 0 && s.S != 0) {
      --s.S;
      if (std::uint8_t* ninho = cheiro_sob(c, feromonios::inicio_ninho(cor), nx, ny))
        *ninho = std::max(*ninho, s.S);
    }
    if (op.gasta_trilha != 0)
      if (std::uint8_t* trilha = cheiro_sob(c, feromonios::inicio_trilha(cor), nx, ny);
          trilha != nullptr && *trilha != 0)
        --*trilha;
    // The draw comes before the group test, so ants of other groups use one up too.
    if (op.pode_seguir_trilha != 0 && (e.avancar_srand1() & 7) == 0 && operaria_ou_soldado(g))
      s.M = MODO_TRILHA;
    return;
  }

  if (((o ^ t) & 0x80u) == 0) {
    escrever_tipo(e, s, x, y, com_direcao(t, virada_ao_acaso(c, t & 7)));
    // Unlike the bump into blocked ground, this picks a new mode at each bump, with no 1 in 16
    // draw before it.
    if (op.novo_modo_ao_esbarrar != 0) s.M = comum::escolher_da_tabela(e, c.tabelas.modos(), g, t);
    return;
  }

  lutar(c, s, x, y, nx, ny);
}

void passo_rumo_ao_ninho(ContextoSuperficie& c, std::size_t i) {
  Estado& e = c.estado;
  if (i >= e.ListA.size()) return;
  const EntradaFormiga s = e.ListA[i];
  if (e.entrar_no_ninho(c.feromonio, i, s.X, s.Y)) return;
  const std::int32_t cor = colonia_de(s.T);
  // The target is the hole of the ant's own colony, although entrar_no_ninho accepts either
  // entrance.
  const estado::Ponto alvo = e.colonia(cor).LastNewHole;
  const std::uint8_t d = feromonios::seguir_rastro(c.mapas, c.feromonio, s.X, s.Y, s.T & 7, cor,
                                                   alvo.x, alvo.y, e.semente_srand1);
  tentar_passo(c, i, s.X, s.Y, s.T, d,
               OpcoesPasso{.pega_comida = 1, .deixa_cheiro_ninho = 1, .alimenta_amarela = 1});
}

void passo_ao_acaso(ContextoSuperficie& c, std::size_t i) {
  Estado& e = c.estado;
  if (i >= e.ListA.size()) return;
  const EntradaFormiga s = e.ListA[i];
  if (e.entrar_no_ninho(c.feromonio, i, s.X, s.Y)) return;
  const std::uint8_t d = direcao_de_passeio(c, s.X, s.Y, s.T & 7);
  // With all options off the ant picks up no food, lays no scent and keeps its mode.
  tentar_passo(c, i, s.X, s.Y, s.T, d, OpcoesPasso{});
}

}  // namespace superficie

}  // namespace engine::rules
