/*
 * Turns a drag between two cells into the row of cells it crosses, and picks the wall tiles that
 * join up on the yard. A walk visits a cell, asks direcao_para for the code toward the target,
 * steps by the caller's tables at that index and ends when the code is 0. The wall joins depend
 * only on the terrain grid as it stands at the moment of the call, so walls must be written or
 * erased before ligar_muros runs.
 */
#include "rules/experimental/ferramentas.hpp"

#include <cstdlib>

namespace engine::rules::experimental {

namespace {

constexpr std::int32_t LARGURA_QUINTAL = 128;
constexpr std::int32_t ALTURA_QUINTAL = 64;

int sinal(std::int64_t v) {
  return (v > 0) - (v < 0);
}

// Bounds the number of cells so tables whose steps do not approach the target cannot hang a
// walk; with the usual tables every step shortens the distance by one, so the bound is unseen.
std::int64_t passos_maximos(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  // From (2, 3) to (5, 1) this gives 3 + 2 + 1 = 6, just the cells of a walk by sides with the
  // start included. Widening before the subtraction avoids overflow.
  return std::llabs(static_cast<std::int64_t>(x1) - x0) +
         std::llabs(static_cast<std::int64_t>(y1) - y0) + 1;
}

template <bool DIAGONAL>
void caminhar(const Passos9& dx9, const Passos9& dy9, std::int32_t x, std::int32_t y,
              std::int32_t x1, std::int32_t y1, const VisitaCelula& visitar) {
  const std::int64_t limite = passos_maximos(x, y, x1, y1);
  for (std::int64_t n = 0; n < limite; ++n) {
    // As unsigned numbers negative coordinates become huge, so one comparison covers both edges.
    // It comes before the visit, so walk A hands on no cell outside the yard.
    if (!DIAGONAL && (static_cast<std::uint32_t>(y) > 63 || static_cast<std::uint32_t>(x) > 127))
      return;
    visitar(x, y);
    // Asked after the visit, so the target itself is visited, and a walk whose start is its target
    // visits one cell.
    const int k = direcao_para(x, y, x1, y1);
    if (k == 0) return;
    const auto ku = static_cast<std::size_t>(k);
    x = static_cast<std::int32_t>(static_cast<std::int64_t>(x) + dx9[ku]);
    // Walk A changes the row only when the column did not move. With unit steps, (0, 0) to (2, 1)
    // passes (1, 0) and (2, 0) in walk A, but only (1, 1) in walk B.
    if (DIAGONAL || dx9[ku] == 0)
      y = static_cast<std::int32_t>(static_cast<std::int64_t>(y) + dy9[ku]);
  }
}

bool e_muro(const grade::Grade& mapa, std::uint8_t muro, std::uint8_t muro_ultimo, std::int32_t x,
            std::int32_t y) {
  // Beyond the yard counts as no wall, so border walls do not join outward.
  if (x < 0 || y < 0 || x >= LARGURA_QUINTAL || y >= ALTURA_QUINTAL) return false;
  const auto c = mapa.ler(x, y);
  return c && *c >= muro && *c <= muro_ultimo;
}

}  // namespace

std::string_view nome_ferramenta(std::int16_t cur_exp_tool) {
  if (cur_exp_tool < 0 || static_cast<std::size_t>(cur_exp_tool) >= NUM_FERRAMENTAS) return {};
  return NOMES_FERRAMENTAS[static_cast<std::size_t>(cur_exp_tool)];
}

int direcao_para(std::int32_t de_x, std::int32_t de_y, std::int32_t para_x, std::int32_t para_y) {
  const int dx = sinal(static_cast<std::int64_t>(para_x) - de_x);
  const int dy = sinal(static_cast<std::int64_t>(para_y) - de_y);
  // Indexed by (dx + 1) * 3 + (dy + 1).
  static constexpr std::array<int, 9> CODIGOS{8, 7, 6, 1, 0, 5, 2, 3, 4};
  // Rows grow downward: a target to the upper right has dx 1 and dy -1, index 6, code 2.
  return CODIGOS[static_cast<std::size_t>((dx + 1) * 3 + (dy + 1))];
}

void caminhar_a(const Passos9& dx9, const Passos9& dy9, std::int32_t x0, std::int32_t y0,
                std::int32_t x1, std::int32_t y1, const VisitaCelula& visitar) {
  caminhar<false>(dx9, dy9, x0, y0, x1, y1, visitar);
}

void caminhar_b(const Passos9& dx9, const Passos9& dy9, std::int32_t x0, std::int32_t y0,
                std::int32_t x1, std::int32_t y1, const VisitaCelula& visitar) {
  caminhar<true>(dx9, dy9, x0, y0, x1, y1, visitar);
}

void ligar_muros(grade::Grade& mapa_a, std::uint8_t muro, std::uint8_t muro_ultimo,
                 const std::array<std::uint8_t, 16>& conexao, std::int32_t x, std::int32_t y) {
  static constexpr std::array<std::array<std::int32_t, 2>, 5> CELULAS{
      {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
  for (const auto& [ox, oy] : CELULAS) {
    const std::int64_t cx64 = static_cast<std::int64_t>(x) + ox;
    const std::int64_t cy64 = static_cast<std::int64_t>(y) + oy;
    // The sums are 64 bits wide, so coordinates at the edge of the 32-bit range cannot wrap into
    // the yard.
    if (cx64 < 0 || cy64 < 0 || cx64 >= LARGURA_QUINTAL || cy64 >= ALTURA_QUINTAL) continue;
    const auto cx = static_cast<std::int32_t>(cx64);
    const auto cy = static_cast<std::int32_t>(cy64);
    if (!e_muro(mapa_a, muro, muro_ultimo, cx, cy)) continue;
    const unsigned l = e_muro(mapa_a, muro, muro_ultimo, cx - 1, cy);
    const unsigned d = e_muro(mapa_a, muro, muro_ultimo, cx, cy + 1);
    const unsigned r = e_muro(mapa_a, muro, muro_ultimo, cx + 1, cy);
    const unsigned u = e_muro(mapa_a, muro, muro_ultimo, cx, cy - 1);
    // Walls only to the left and right give index 8 + 2 = 10. The codes in conexao must lie within
    // muro to muro_ultimo, or the cells handled next would no longer see this one as a wall.
    mapa_a.escrever(cx, cy, conexao[8 * l + 4 * d + 2 * r + u]);
  }
}

void ligar_muros(estado::Estado& estado, const TabelasExperimental& tabelas, std::int32_t x,
                 std::int32_t y) {
  ligar_muros(estado.MapA, tabelas.regras.muro, tabelas.regras.muro_ultimo, tabelas.conexao_muro, x,
              y);
}

}  // namespace engine::rules::experimental
