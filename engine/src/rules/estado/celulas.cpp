// Cells, occupants and ant lists of the state; the cell tests and new ants of the rules.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/entrada.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"

namespace engine::rules::estado {

namespace {

// Both marks have bit 7 set, the bit that also makes a type code red, so a byte read from an
// occupant grid has to pass sem_formiga before e_vermelha says anything about it.
constexpr std::uint8_t AMARELA = 255;
constexpr std::uint8_t CAUDA_AMARELA = 254;
constexpr std::uint8_t TIPO_AMARELA_LONGA = 96;  // the yellow type with a two-cell body

// An unknown plane gets width 0, so no x passes celula_valida there. That is what lets the code
// below dereference terreno(plano) and ocupantes(plano), which are null for such planes.
std::int32_t largura_plano(std::int32_t plano) {
  if (plano == 0 || plano == 1) return static_cast<std::int32_t>(LARGURA_QUINTAL);
  if (plano == 2 || plano == 3) return static_cast<std::int32_t>(LARGURA_NINHO);
  return 0;
}

// Plane 0..3, 0 <= x < its width, 0 <= y < 64.
bool celula_valida(std::int32_t plano, std::int32_t x, std::int32_t y) {
  return x >= 0 && x < largura_plano(plano) && y >= 0 &&
         y < static_cast<std::int32_t>(ALTURA_PLANO);
}

bool sem_formiga(std::uint8_t ocupante) {
  return ocupante == 0 || ocupante == AMARELA || ocupante == CAUDA_AMARELA;
}

bool entre(std::int32_t v, std::int32_t a, std::int32_t b) {
  return v >= a && v <= b;
}

// The list and its mark for list 0 (yard), 1 (black nest), 2 (red nest), with its plane.
struct Lista {
  // Both pointers lead into the Estado passed to lista_de and own nothing. A null slots means that
  // no such list exists.
  std::vector<EntradaFormiga>* slots = nullptr;
  std::int16_t* marca = nullptr;
  std::int32_t plano = -1;
};

// List numbers are neither planes nor colonies: the black nest is list 1, plane 2 and colony 0.
Lista lista_de(Estado& e, std::int32_t lista) {
  switch (lista) {
    case 0:
      return {&e.ListA, &e.ListIndexA, 0};
    case 1:
      return {&e.ninho_preto.List, &e.ninho_preto.ListIndex, 2};
    case 2:
      return {&e.ninho_vermelho.List, &e.ninho_vermelho.ListIndex, 3};
    default:
      return {};
  }
}

// The terrain of a cell of the plane that lies within the plane's bounds and grid.
std::optional<std::uint8_t> terreno_valido(const Estado& e, std::int32_t plano, std::int32_t x,
                                           std::int32_t y) {
  // The bounds test has to come first, because terreno returns nullptr for a plane outside 0..3
  // and the next line dereferences it.
  if (!celula_valida(plano, x, y)) return std::nullopt;
  return e.terreno(plano)->ler(x, y);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Cells and occupants

bool Estado::celula_livre(std::int32_t plano, std::int32_t x, std::int32_t y) const {
  const auto t = terreno_valido(*this, plano, x, y);
  if (!t) return false;
  if (const auto o = ocupantes(plano)->ler(x, y); o && !sem_formiga(*o)) return false;
  // The limit depends on the plane: terrain 10 is free in the yard and blocked in a nest.
  return plano <= 1 ? *t < 16 : *t < 8;
}

// The byte is written before any digging. Every nonzero byte, the yellow ant's marks included,
// goes on to the digging test, while 0 only clears the cell and yard cells never dig.
void Estado::definir_ocupante(const Vizinhanca& tabelas, std::int32_t plano, std::int32_t x,
                              std::int32_t y, std::uint8_t valor) {
  if (!celula_valida(plano, x, y)) return;
  ocupantes(plano)->escrever(x, y, valor);
  if (plano < 2 || valor == 0) return;
  if (const auto t = terreno(plano)->ler(x, y); t && entre(*t, 28, 46)) {
    amarela::abrir_entrada(*this, tabelas, plano, x, y);
    // The table's dig sound is optional, and an empty one pushes no event.
    empurrar_som(tabelas.som_cavar);
  }
}

void Estado::limpar_ocupante(const Vizinhanca& tabelas, std::int32_t plano, std::int32_t x,
                             std::int32_t y, std::int32_t tipo, std::int32_t direcao) {
  const auto limpar = [&](std::int32_t cx, std::int32_t cy, std::uint8_t marca) {
    if (!celula_valida(plano, cx, cy)) return;
    Grade* o = ocupantes(plano);
    // Comparing with the expected mark first keeps an ant that has meanwhile taken the cell from
    // being erased.
    if (o->ler(cx, cy) == marca) o->escrever(cx, cy, 0);
  };
  limpar(x, y, AMARELA);
  if (tipo == TIPO_AMARELA_LONGA) {
    // The mask brings any integer into 0..7 and the XOR with 4 turns it half round: direction 1
    // gives 5, and 6 gives 2.
    const auto atras = static_cast<std::size_t>((direcao & 7) ^ 4);
    limpar(soma32(x, tabelas.dx8[atras]), soma32(y, tabelas.dy8[atras]), CAUDA_AMARELA);
  }
}

bool Estado::adicionar_formiga(std::int32_t lista, const EntradaFormiga& entrada) {
  const Lista l = lista_de(*this, lista);
  if (l.slots == nullptr) return false;
  // A negative mark from a saved game counts as 0, so the entry goes into the first slot. Free
  // slots below the mark are not searched for.
  const auto i = static_cast<std::size_t>(std::max<std::int16_t>(*l.marca, 0));
  if (i >= l.slots->size()) return false;
  (*l.slots)[i] = entrada;
  *l.marca = static_cast<std::int16_t>(i + 1);
  // The byte goes straight into the grid and not through definir_ocupante, so adding an ant never
  // digs.
  ocupantes(l.plano)->escrever(entrada.X, entrada.Y, entrada.T);
  return true;
}

void Estado::marcar_morta(std::int32_t x, std::int32_t y, std::int32_t colonia) {
  const std::int32_t cor = colonia == 0 ? 0 : 1;
  // The pointer moves on before use, so DdPtr names the newest mark and the slot after it holds
  // the oldest: 99 is followed by 0. A negative saved pointer falls back to slot 0, which keeps s
  // within 0..99.
  std::int32_t p = DdPtr + 1;
  if (p >= 100) p = 0;
  DdPtr = static_cast<std::int16_t>(p);
  const auto s = static_cast<std::size_t>(std::max(p, 0));

  const std::int32_t vx = DeadX[s];
  const std::int32_t vy = DeadY[s];
  // The slot's old mark is erased before its coordinates are overwritten. The terrain there may
  // have changed since, so only a tile still in the range of dead-ant marks is replaced.
  if (const auto h = MapA.ler(vx, vy)) {
    if (TERRAINset != 0) {
      // This undoes the house encoding used further down: tile 19 gives (19 - 8) / 4 = 2, the
      // floor that was there before.
      if (entre(*h, 8, 23)) MapA.escrever(vx, vy, static_cast<std::uint8_t>((*h - 8) / 4));
    } else if (entre(*h, 16, 23)) {
      // Outdoor marks do not record the ground they covered, so a random tile 0..15 takes their
      // place.
      MapA.escrever(vx, vy, static_cast<std::uint8_t>(avancar_srand1() & 15));
    }
  }

  DeadX[s] = static_cast<std::uint8_t>(x);
  DeadY[s] = static_cast<std::uint8_t>(y);
  // The slot is already used up at this point, even though a negative coordinate paints nothing.
  if (x < 0 || y < 0) return;
  if (const auto t = MapA.ler(x, y)) {
    if (TERRAINset != 0) {
      // A house mark packs the floor, the colony and a random variant: floor 2 with a red ant
      // gives 8 + 8 + 2 = 18, or 19. Only plain floor 0..3 is marked, since no other tile could be
      // restored from this code.
      if (*t < 4)
        MapA.escrever(x, y,
                      static_cast<std::uint8_t>(8 + 4 * *t + 2 * cor + (avancar_srand1() & 1)));
    } else if (*t < 24) {
      // Black marks are 16..19 and red ones 20..23. An existing mark is below 24 too, so a new one
      // may replace it.
      MapA.escrever(x, y, static_cast<std::uint8_t>(16 + 4 * cor + (avancar_srand1() & 3)));
    }
  }
  // The occupant is cleared even where the terrain took no mark.
  LifeMapA.escrever(x, y, 0);
}

bool Estado::depositar_comida(std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0) return false;
  const auto d = MapA.ler(x, y);
  if (!d) return false;
  std::uint8_t novo = 0;
  if (TERRAINset == 0) {
    if (*d > 74) return false;
    // Outdoor piles run from 72 to 75: any tile below 72 starts a pile at 72, 72..74 grow by one,
    // and 75 was refused above as full.
    novo = *d < 72 ? 72 : static_cast<std::uint8_t>(*d + 1);
  } else if (*d < 4) {
    novo = static_cast<std::uint8_t>(24 + 4 * *d);
  } else if (entre(*d, 8, 23)) {
    // A dead-ant mark keeps its floor when it turns into food: 19 gives (19 & 28) + 16 = 32, the
    // same pile that floor 2 starts with 24 + 4 * 2.
    novo = static_cast<std::uint8_t>((*d & 28) + 16);
  } else if (entre(*d, 24, 38)) {
    novo = static_cast<std::uint8_t>(*d + 1);
  } else if (entre(*d, 4, 7) || entre(*d, 39, 63)) {
    // These tiles hand the unit to the yellow ant's routine and return before this method's own
    // terrain write and FoodA increment.
    amarela::depositar_comida_adiante(*this, x, y);
    return true;
  } else {
    return false;
  }
  MapA.escrever(x, y, novo);
  FoodA = soma16(FoodA, 1);
  return true;
}

std::int16_t Estado::consumir_celula_ninho(std::int32_t colonia, std::int32_t x, std::int32_t y) {
  Grade& mapa = ninho(colonia).Map;
  if (const auto c = mapa.ler(x, y)) {
    // Tile 16 is a pile's last unit and turns into random open ground 0..7; any other value just
    // drops by one. The tile is not checked to be food, so callers must pass a pile cell.
    const auto novo = *c == 16 ? static_cast<std::uint8_t>(avancar_srand1() & 7)
                               : static_cast<std::uint8_t>(*c - 1);
    mapa.escrever(x, y, novo);
  }
  BlocoColonia& bloco = this->colonia(colonia);
  // The colony's stock stops at 0, and it falls even when the cell lay outside the nest.
  if (bloco.Food > 0) --bloco.Food;
  return bloco.Food;
}

bool Estado::abrir_quintal(const Vizinhanca& tabelas, std::int32_t x, std::int32_t y) {
  if (x < 1 || x > 127 || y < 1 || y > 63) return false;
  if (TERRAINset != 0) {
    const auto v = MapA.ler(x, y);
    if (!v || *v >= 200) return false;
    // The last column and row answer true without opening anything, so true does not prove that a
    // hole exists.
    if (x == 127 || y == 63) return true;
    MapA.escrever(x, y, 89);
  } else {
    // Outdoors the eight neighbours must be free as well, because the rim is stamped on them. On a
    // house patch only the cell itself is tested.
    if (!area_livre_quintal(tabelas, x, y)) return false;
    if (x == 127 || y == 63) return true;
    MapA.escrever(x, y, 80);
    carimbar_borda_buraco(tabelas, tabelas.borda_buraco, x, y);
  }
  // A yard row y leads into column y of the nest of the colony whose half holds the hole.
  const std::int32_t cor = x >= 64 ? 1 : 0;
  BlocoColonia& bloco = this->colonia(cor);
  // For a hole at (70, 20), the red colony's HoleMap[20] becomes 70, nest cell (20, 1) is dug, and
  // the new exit is recorded as (20, 0). An earlier entry for the same row is replaced.
  bloco.HoleMap[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(x);
  cavar_ninho(tabelas, cor, y, 1);
  bloco.LastNewHole = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  bloco.LastNewExit = {static_cast<std::int16_t>(y), 0};
  return true;
}

void Estado::escrever_celula_ninho(std::int32_t colonia, std::int32_t x, std::int32_t y,
                                   std::uint8_t valor) {
  ninho(colonia).Map.escrever(x, y, valor);
}

// ---------------------------------------------------------------------------------------------
// Cell tests, direction choice and new ants

bool Estado::celula_livre_quintal(std::int32_t x, std::int32_t y) const {
  const auto t = MapA.ler(x, y);
  const auto o = LifeMapA.ler(x, y);
  // Here a missing occupant byte makes the cell not free, whereas celula_livre lets it pass.
  return t && o && *t < 16 && sem_formiga(*o);
}

bool Estado::area_livre_quintal(const Vizinhanca& tabelas, std::int32_t x, std::int32_t y) const {
  if (!celula_livre_quintal(x, y)) return false;
  for (std::size_t k = 0; k < 8; ++k)
    if (!celula_livre_quintal(soma32(x, tabelas.dx8[k]), soma32(y, tabelas.dy8[k]))) return false;
  return true;
}

std::int32_t Estado::melhor_direcao(const Vizinhanca& tabelas, std::int32_t plano, std::int32_t x,
                                    std::int32_t y, std::int32_t alvo_x,
                                    std::int32_t alvo_y) const {
  // Squared distances in wrapping 32-bit arithmetic, as the original computes them.
  const auto dist = [&](std::int32_t px, std::int32_t py) {
    const auto ex = static_cast<std::uint32_t>(alvo_x) - static_cast<std::uint32_t>(px);
    const auto ey = static_cast<std::uint32_t>(alvo_y) - static_cast<std::uint32_t>(py);
    return static_cast<std::int32_t>(ex * ex + ey * ey);
  };
  // e is the distance still to beat, and blocked cells lower it too. From 25, a free cell at 16
  // followed by a blocked one at 9 returns the free one; in the opposite order the free cell no
  // longer improves on 9, and the blocked direction is returned.
  std::int32_t e = dist(x, y);
  if (e < 1) return -1;
  std::int32_t g = -2;  // best direction that is occupied or not free
  std::int32_t h = -1;  // best free direction
  // Passable reaches further than free: terrain from 16 up to this limit may be chosen, but only
  // as a fallback, because celula_livre rejects it.
  const std::int32_t limite_quintal = TERRAINset != 0 ? 96 : 84;
  for (std::int32_t k = 0; k < 8; ++k) {
    const std::int32_t nx = soma32(x, tabelas.dx8[static_cast<std::size_t>(k)]);
    const std::int32_t ny = soma32(y, tabelas.dy8[static_cast<std::size_t>(k)]);
    const auto v = terreno_valido(*this, plano, nx, ny);
    if (!v) continue;
    const bool passavel =
        plano <= 1 ? *v < limite_quintal && !(plano == 1 && entre(*v, 81, 83)) : *v < 25;
    if (!passavel) continue;
    const std::int32_t d = dist(nx, ny);
    if (d >= e) continue;
    e = d;
    // Any occupant byte, the yellow ant's marks included, makes the direction a fallback.
    const auto o = ocupantes(plano)->ler(nx, ny);
    if (!(o && *o != 0) && celula_livre(plano, nx, ny))
      h = k;
    else
      g = k;
  }
  return h >= 0 ? h : g;
}

void Estado::inserir_formiga_ninho(const Vizinhanca& tabelas, std::int32_t colonia, std::int32_t x,
                                   std::int32_t y, std::uint8_t tipo) {
  if (y < 1 || y > 63 || x < 0 || x > 63) return;
  Ninho& n = ninho(colonia);
  // The full list is refused before the digging, so a rejected ant leaves the nest unchanged.
  if (n.ListIndex > 499) return;
  cavar_ninho(tabelas, colonia, x, y);
  const auto i = static_cast<std::size_t>(std::max<std::int16_t>(n.ListIndex, 0));
  if (i < n.List.size()) {
    n.List[i] =
        EntradaFormiga{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 8, tipo, 0};
    n.ListIndex = static_cast<std::int16_t>(i + 1);
  }
  n.LifeMap.escrever(x, y, tipo);
}

bool Estado::inserir_formiga_quintal(const Vizinhanca& tabelas, std::int32_t x, std::int32_t y,
                                     std::uint8_t tipo, std::uint8_t modo, std::uint8_t s) {
  std::int32_t nx = 0;
  std::int32_t ny = 0;
  bool achou = false;
  for (std::size_t k = 0; k < 8 && !achou; ++k) {
    nx = soma32(x, tabelas.dx8[k]);
    ny = soma32(y, tabelas.dy8[k]);
    const auto v = MapA.ler(nx, ny);
    // Terrain up to 79 serves here and occupants are not looked at, which is looser than
    // celula_livre_quintal. The loop stops at the first match, leaving its cell in nx and ny.
    achou = v && *v < 80;
  }
  if (!achou) return false;

  std::uint8_t byte_s = 0;
  if (modo == 6) {
    byte_s = s;
  } else if (modo != 3 && modo != 7) {
    // The side is judged by the given x, not by the cell found. At x = 40 a black ant gets 120 and
    // a red one 0; at exactly 64 neither gets 120.
    const bool no_seu_lado = e_vermelha(tipo) ? x > 64 : x < 64;
    byte_s = no_seu_lado ? 120 : 0;
  }
  const EntradaFormiga nova{static_cast<std::uint8_t>(nx), static_cast<std::uint8_t>(ny), modo,
                            tipo, byte_s};

  constexpr std::size_t CHEIA = CAPACIDADE_QUINTAL;
  const std::size_t slots = ListA.size();
  std::size_t n = static_cast<std::size_t>(std::max<std::int16_t>(ListIndexA, 0));
  // The smaller of mark and list size decides, so a list shorter than 1000 slots is never
  // compacted and first() cannot run past its end.
  if (std::min(n, slots) < CHEIA) {
    if (n >= slots) return true;
  } else {
    // Full (so at least 1000 slots): squeeze the free slots out of the first 1000.
    regras::compactar_lista(std::span(ListA).first(CHEIA), ListIndexA);
    n = static_cast<std::size_t>(ListIndexA);
    if (n >= CHEIA || n >= slots) return true;
  }
  ListA[n] = nova;
  ListIndexA = static_cast<std::int16_t>(n + 1);
  return true;
}

bool Estado::celula_para_comida(std::int32_t plano, std::int32_t x, std::int32_t y) const {
  if (const auto v = terreno_valido(*this, plano, x, y)) {
    bool com_espaco = false;
    // A pile with room is accepted without looking at occupants. House piles have four sizes per
    // floor, so 27, 31, 35 and 39 are full.
    if (plano >= 2)
      com_espaco = entre(*v, 16, 18);
    else if (TERRAINset == 0)
      com_espaco = entre(*v, 72, 74);
    else
      com_espaco = entre(*v, 24, 39) && (*v & 3) != 3;
    if (com_espaco || *v == 56) return true;
  }
  return celula_livre(plano, x, y);
}

bool Estado::celula_para_carga(std::int32_t plano, std::int32_t x, std::int32_t y) const {
  if (celula_livre(plano, x, y)) return true;
  const auto v = terreno_valido(*this, plano, x, y);
  if (!v) return false;
  if (plano >= 2) {
    // Free cells have already returned true, so these refusals keep food tiles, and tiles 81..83
    // on plane 1, from being accepted by the hole test at the end.
    if (entre(*v, 16, 19) || entre(*v, 48, 49)) return false;
  } else {
    if (TERRAINset == 0 ? entre(*v, 72, 75) : entre(*v, 24, 39)) return false;
    if (plano == 1 && entre(*v, 81, 83)) return false;
  }
  return *v == 56 || amarela::celula_e_buraco(*this, plano, x, y);
}

}  // namespace engine::rules::estado
