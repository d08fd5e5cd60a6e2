// Nest digging, colony holes in the yard and the nests' exit grids.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "rules/comum/regras.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::estado {

namespace {

// Opening tile of row 0. It is below 48, so the row 0 tests rewrite it harmlessly, and it is not
// solid.
constexpr std::uint8_t ENTRADA = 24;
constexpr std::uint8_t PASSAGEM = 20;  // the cell where the black nest broke into the red one
// Also the threshold of the hole border: yard tiles from 80 up are not overwritten by it, so a
// hole survives another one opening beside it.
constexpr std::uint8_t BURACO = 80;

bool dentro_do_ninho(std::int32_t x, std::int32_t y) {
  return x >= 0 && x <= 63 && y >= 0 && y <= 63;
}

// The two ranges match what moldar_celula_ninho writes, 31 + mask and 78 + mask with a mask of 1
// to 15. A plain 78 falls outside them and counts as open.
bool solido(std::uint8_t v) {
  return (v >= 32 && v <= 47) || v >= 79;
}
// A cell that could not be read counts as not solid, so callers that want the nest's edge to be
// solid test for it themselves.
bool solido(std::optional<std::uint8_t> v) {
  return v && solido(*v);
}

// Narrower than solido: 47 and the tiles from 79 up block the way but cannot be dug.
bool terra(std::optional<std::uint8_t> v) {
  return v && *v >= 32 && *v <= 46;
}

// The yard tile that a hole turns a house-patch tile into.
std::optional<std::uint8_t> buraco_alternativo(std::uint8_t t) {
  // None of the results is itself an accepted input, so a tile already turned into a hole is
  // refused the next time. The range at the end maps 94 to 128 and 97 to 131.
  switch (t) {
    case 0:
      return 134;
    case 2:
    case 3:
      return 138;
    case 102:
      return 133;
    case 104:
      return 132;
    default:
      if (t >= 94 && t <= 97) return static_cast<std::uint8_t>(t + 34);
      return std::nullopt;
  }
}

// The four neighbours above, right, below and left, in the order they are re-tiled.
constexpr std::array<std::array<std::int32_t, 2>, 4> CRUZ{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// Keeps coordinate sums and a count, from which the mean dug position follows by truncating
// division: columns 10 and 13 give 23 / 2 = 11.
void contar_escavada(BlocoColonia& b, std::int32_t x, std::int32_t y) {
  b.TileTotX = soma32(b.TileTotX, x);
  b.TileTotY = soma32(b.TileTotY, y);
  // Counting in unsigned 16 bits lets 32767 step to 32768, stored as -32768. The divisor below
  // stays within 1 to 32767, so it is never zero.
  const auto antes = static_cast<std::uint16_t>(b.TilesDug);
  const auto depois = static_cast<std::uint16_t>(antes + 1);
  b.TilesDug = static_cast<std::int16_t>(depois);
  // The means stop moving once the count reads negative as a signed 16-bit value.
  if (antes < 32767) {
    b.TileMassX = static_cast<std::int16_t>(b.TileTotX / static_cast<std::int32_t>(depois));
    b.TileMassY = static_cast<std::int16_t>(b.TileTotY / static_cast<std::int32_t>(depois));
  }
}

}  // namespace

// Chooses a solid cell's tile from its four neighbours: 1 above, 2 right, 4 below, 8 left. Solid
// above and left gives 9, hence tile 40 in the first set or 87 in the second. Open cells are left
// alone.
void Estado::moldar_celula_ninho(std::int32_t colonia, std::int32_t x, std::int32_t y) {
  if (!dentro_do_ninho(x, y)) return;
  Grade& t = ninho(colonia).Map;
  if (y == 0) {
    // Row 0 has no mask: any tile below 48 there becomes an entrance, so reshaping the neighbours
    // of a row 1 cell also opens the surface above it.
    if (const auto v = t.ler(x, 0); v && *v < 48) t.escrever(x, 0, ENTRADA);
    return;
  }
  const auto v = t.ler(x, y);
  if (!solido(v)) return;
  int mascara = 0;
  // Row 1 treats the surface as solid, and the other three sides do the same at the nest's edge,
  // so border cells get no exposed side there.
  if (y == 1 || solido(t.ler(x, y - 1))) mascara |= 1;
  if (x == 63 || solido(t.ler(x + 1, y))) mascara |= 2;
  if (y == 63 || solido(t.ler(x, y + 1))) mascara |= 4;
  if (x == 0 || solido(t.ler(x - 1, y))) mascara |= 8;
  const bool segundo_jogo = *v >= 78;
  if (mascara != 0)
    t.escrever(x, y, static_cast<std::uint8_t>((segundo_jogo ? 78 : 31) + mascara));
  else if (segundo_jogo)
    t.escrever(x, y, 78);
  else
    t.escrever(x, y, static_cast<std::uint8_t>(avancar_srand1() & 7));
}

// Sets one cell's exit value to one less than its best neighbour, so values fall with distance
// from the surface: beside 254 comes 253. It does not spread the change to other cells.
void Estado::atualizar_saida_ninho(const Vizinhanca& tabelas, std::int32_t colonia, std::int32_t x,
                                   std::int32_t y) {
  if (!dentro_do_ninho(x, y)) return;
  Ninho& n = ninho(colonia);
  std::uint8_t valor = 0;
  if (y <= 1) {
    valor = n.Map.ler(x, y) == ENTRADA ? 255 : 254;
  } else {
    std::uint8_t maior = 0;
    for (std::size_t k = 0; k < 8; ++k)
      if (const auto e = n.ExitMap.ler(soma32(x, tabelas.dx8[k]), soma32(y, tabelas.dy8[k])))
        maior = std::max(maior, *e);
    // Zero means no known way out and must stay zero; subtracting from it would wrap to 255, the
    // value of an entrance.
    valor = maior == 0 ? 0 : static_cast<std::uint8_t>(maior - 1);
  }
  n.ExitMap.escrever(x, y, valor);
}

// The centre is refreshed first because its neighbours then take their maximum from the new value.
void Estado::ajustar_vizinhos_ninho9(const Vizinhanca& tabelas, std::int32_t colonia,
                                     std::int32_t x, std::int32_t y) {
  if (!dentro_do_ninho(x, y)) return;
  atualizar_saida_ninho(tabelas, colonia, x, y);
  const Grade& t = ninho(colonia).Map;
  for (std::size_t k = 0; k < 8; ++k) {
    const std::int32_t nx = soma32(x, tabelas.dx8[k]);
    const std::int32_t ny = soma32(y, tabelas.dy8[k]);
    // Solid cells carry no way out; cells outside the nest have no exit value.
    if (!dentro_do_ninho(nx, ny) || solido(t.ler(nx, ny))) continue;
    atualizar_saida_ninho(tabelas, colonia, nx, ny);
  }
}

// Reshapes the neighbours and refreshes the exit value even if the cell was not earth; only the
// tile change and the dig count depend on that.
void Estado::cavar_ninho(const Vizinhanca& tabelas, std::int32_t colonia, std::int32_t x,
                         std::int32_t y) {
  if (!dentro_do_ninho(x, y)) return;
  Grade& t = ninho(colonia).Map;
  if (terra(t.ler(x, y))) {
    t.escrever(x, y, static_cast<std::uint8_t>(avancar_srand1() & 7));
    contar_escavada(this->colonia(colonia), x, y);
    // Deep black tunnels now and then break through into the red nest.
    if (colonia == 0 && y > 53 && (avancar_srand1() & 63) == 0) {
      // Reached from rows 54 to 63 of the black nest with a chance of 1 in 64. The short-circuit
      // test spends that extra draw only on such cells.
      t.escrever(x, y, PASSAGEM);
      Grade& vermelho = ninho_vermelho.Map;
      if (terra(vermelho.ler(x, y))) {
        // The mask 5 yields 0, 1, 4 or 5. The tile is temporary, since PASSAGEM replaces it below,
        // but the draw still moves the generator.
        vermelho.escrever(x, y, static_cast<std::uint8_t>(avancar_srand1() & 5));
        contar_escavada(colonia_vermelha, x, y);
      }
      for (const auto& [dx, dy] : CRUZ) moldar_celula_ninho(1, x + dx, y + dy);
      atualizar_saida_ninho(tabelas, 1, x, y);
      vermelho.escrever(x, y, PASSAGEM);
    }
  }
  for (const auto& [dx, dy] : CRUZ) moldar_celula_ninho(colonia, x + dx, y + dy);
  atualizar_saida_ninho(tabelas, colonia, x, y);
}

// Returns true only when it dug. It wants earth below, or the bottom row, refuses the two side
// columns, and from row 3 down also wants earth above, which keeps new cells from joining a tunnel
// vertically.
bool Estado::cavar_ninho_colonia(const Vizinhanca& tabelas, const Borda& borda,
                                 std::int32_t colonia, std::int32_t x, std::int32_t y) {
  // Outside the nest nothing can be dug; counting such a cell would skew the dig statistics.
  if (!dentro_do_ninho(x, y)) return false;
  Grade& t = ninho(colonia).Map;
  const bool abaixo = y >= 63 || terra(t.ler(x, y + 1));
  if (x <= 0 || x >= 63 || !abaixo) return false;
  if (y == 0) {
    t.escrever(x, 0, ENTRADA);
    // The nest column is passed as the yard row: column 20 of the nest opens a hole somewhere in
    // yard row 20.
    abrir_buraco(tabelas, borda, colonia, x);
    contar_escavada(this->colonia(colonia), x, 0);
    if (const auto v = t.ler(x + 1, 0); v && *v < 48) t.escrever(x + 1, 0, ENTRADA);
    // Row 1 was already dug if a yard hole was found; otherwise it is still solid and gets a new
    // mask here.
    moldar_celula_ninho(colonia, x, 1);
    if (const auto v = t.ler(x - 1, 0); v && *v < 48) t.escrever(x - 1, 0, ENTRADA);
    ninho(colonia).ExitMap.escrever(x, 0, t.ler(x, 0) == ENTRADA ? 255 : 254);
    return true;
  }
  if (y >= 3 && !terra(t.ler(x, y - 1))) return false;
  t.escrever(x, y, static_cast<std::uint8_t>(avancar_srand1() & 7));
  contar_escavada(this->colonia(colonia), x, y);
  for (const auto& [dx, dy] : CRUZ) moldar_celula_ninho(colonia, x + dx, y + dy);
  atualizar_saida_ninho(tabelas, colonia, x, y);
  return true;
}

void Estado::abrir_buraco(const Vizinhanca& tabelas, const Borda& borda, std::int32_t colonia,
                          std::int32_t y) {
  // Drawn before the range check, so a rejected row still advances the generator.
  const auto r = static_cast<std::int32_t>(avancar_srand1() % 31u);
  if (y < 0 || y > 63) return;
  std::optional<std::int32_t> achado;
  for (std::int32_t i = 0; i < 34 && !achado; ++i) {
    // The offset wraps within 0 to 31, so 34 tries cover every column of the strip. With r = 30
    // the black colony tries x = 32, 33, 2, 3 and so on; the red one mirrors this from 126 down to
    // 95.
    const std::int32_t deslocamento = (r + i) & 31;
    const std::int32_t x = colonia == 0 ? deslocamento + 2 : 126 - deslocamento;
    if (TERRAINset == 0) {
      if (!area_livre_quintal(tabelas, x, y)) continue;
      MapA.escrever(x, y, BURACO);
      carimbar_borda_buraco(tabelas, borda, x, y);
      achado = x;
    } else if (const auto v = MapA.ler(x, y)) {
      if (const auto novo = buraco_alternativo(*v)) {
        MapA.escrever(x, y, *novo);
        achado = x;
      }
    }
  }
  // With no suitable tile, nothing is recorded and row 1 of the nest stays undug.
  if (!achado) return;
  BlocoColonia& b = this->colonia(colonia);
  b.LastNewHole = {static_cast<std::int16_t>(*achado), static_cast<std::int16_t>(y)};
  b.LastNewExit = {static_cast<std::int16_t>(y), 0};
  // Indexed by yard row, which is also the nest column, and holds the hole's yard x.
  b.HoleMap[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(*achado);
  cavar_ninho(tabelas, colonia, y, 1);
}

void Estado::carimbar_borda_buraco(const Vizinhanca& tabelas, const Borda& borda, std::int32_t x,
                                   std::int32_t y) {
  for (std::size_t k = 0; k < 8; ++k) {
    const std::int32_t nx = soma32(x, tabelas.dx8[k]);
    const std::int32_t ny = soma32(y, tabelas.dy8[k]);
    if (const auto v = MapA.ler(nx, ny); v && *v < BURACO) MapA.escrever(nx, ny, borda[k]);
  }
}

// Each call uses up one unit of EatCount; going below zero reloads it with PopT / 32 and costs a
// point of health. With PopT at 320 the reload is 10, so the next loss comes on the eleventh call.
// AlwaysHealthy spares only colony 0.
void Estado::custo_do_ovo(std::int32_t colonia) {
  BlocoColonia& b = this->colonia(colonia);
  b.EatCount = sub16(b.EatCount, 1);
  if (b.EatCount >= 0) return;
  b.EatCount = static_cast<std::int16_t>(b.PopT >> 5);
  if (b.Health > 0 && (colonia != 0 || AlwaysHealthy == 0)) --b.Health;
}

void Estado::comer_se_houver_comida(std::int32_t colonia, std::int32_t x, std::int32_t y) {
  // Clearing the low two bits accepts tiles 16 to 19.
  if (const auto t = ninho(colonia).Map.ler(x, y); t && (*t & 0xFC) == 16)
    comum::comer_no_ninho(*this, colonia, x, y);
}

}  // namespace engine::rules::estado
