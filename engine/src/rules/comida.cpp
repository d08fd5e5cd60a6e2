/*
 * Scatters food over the yard grid in a disc round a centre, with all randomness drawn from one
 * SRand1 word. The state form gathers references to the grids, counter and seed and hands them to
 * the shared drop, which picks centre and reach, then turns two draws per item into an angle and a
 * distance. Sines come from the caller's table, or from one computed on first use where that table
 * is too short.
 */
#include "rules/comida.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "rules/geracao/geracao.hpp"
#include "rules/rng.hpp"

namespace engine::rules::regras {

namespace {

constexpr std::int32_t TOPO_SENO = 64;
constexpr std::int32_t ESCALA = 32767;

// sin(i × π/128) × 32767 for i = 0..64, clamped to 16 bits and truncated toward zero.
const std::array<std::int32_t, TOPO_SENO + 1>& senos_calculados() {
  static const auto tabela = [] {
    std::array<std::int32_t, TOPO_SENO + 1> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double v = std::sin(static_cast<double>(i) * std::numbers::pi / 128.0) * ESCALA;
      t[i] = static_cast<std::int32_t>(std::trunc(std::clamp(v, -32768.0, 32767.0)));
    }
    return t;
  }();
  return tabela;
}

// The code a yard cell takes when one food item lands on it, or -1 when it takes none.
std::int32_t com_comida(std::int32_t e, bool casa) {
  // Order matters, since each test relies on the earlier ones. In the house, 0..3 become 24..36 in
  // steps of 4 and 4..23 are rounded down to a multiple of 4 plus 16 (9 gives 24). From 24 to 39
  // the low two bits count up and stop at 3, so 24 goes to 27 and then takes no more.
  if (casa) {
    if (e <= 3) return e * 4 + 24;
    if (e < 24) return (e & 28) + 16;
    if (e < 40 && (e & 3) != 3) return e + 1;
    return -1;
  }
  // Outside the house a cell holds four items, 72 to 75.
  if (e < 24) return 72;
  if (e >= 72 && e <= 74) return e + 1;
  return -1;
}

}  // namespace

std::int32_t seno_comida(std::span<const std::int16_t> senos, std::int32_t i) {
  if (i >= TOPO_SENO) return ESCALA;
  if (i < 0) return 0;
  const auto k = static_cast<std::size_t>(i);
  return k < senos.size() ? senos[k] : senos_calculados()[k];
}

void espalhar_comida_em(CampoComida c, std::span<const std::int16_t> senos, bool centro_aleatorio,
                        std::int32_t n) {
  // The word is stepped locally and stored back once, as the drop does.
  std::uint16_t palavra = c.srand1;
  const auto passo = [&palavra] { return rng::avancar_srand1(palavra); };

  const std::uint16_t a = passo();
  std::int32_t cx = 64;
  std::int32_t cy = 0;
  if (centro_aleatorio && n >= 0) {
    // This extra draw happens only for a random centre, so the two modes consume the sequence
    // differently.
    const std::uint16_t b = passo();
    cx = a & 127;
    cy = b & 63;
  } else {
    cy = a % 48 + 8;
    n = ITENS_CENTRO_FIXO;
  }
  c.LastFoodDrop = {static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)};

  const std::uint16_t limite = passo();
  // The reach is 5..12, so the distance below is at most 11.
  const std::int32_t alcance = (limite & 7) + 5;
  const bool casa = c.TERRAINset != 0;
  for (std::int32_t k = 0; k < n; ++k) {
    // Both words are drawn before any skip, so the seed's advance depends on n and the mode, not
    // on what the yard holds.
    const std::int32_t r = passo();
    const std::int32_t s = passo();
    // The low byte of r is an angle of 256 steps: 0 points to +x, 64 to +y, 128 to -x. The
    // quarter-wave table is mirrored to cover the circle.
    const std::int32_t t = (r + 64) & 127;
    const std::int32_t u = seno_comida(senos, t < 64 ? t : 128 - t);
    const std::int32_t kx = ((r - 64) & 0x80) != 0 ? u : -u;
    const std::int32_t v = seno_comida(senos, t < 64 ? 128 - (r & 127) : (r & 127));
    const std::int32_t ky = (r & 0xFF) < 128 ? v : -v;
    const std::int32_t d = s % alcance;
    // Division truncates toward the centre: r = 32 with d = 5 gives 5 × 23169 / 32767 = 3 on both
    // axes.
    const std::int32_t x = cx + d * kx / ESCALA;
    const std::int32_t y = cy + d * ky / ESCALA;
    if (x < 0 || x > 127 || y < 0 || y > 63) continue;
    // A cell outside a short grid counts as taken.
    if (c.ocupantes.ler(x, y).value_or(1) != 0) continue;
    const auto e = c.MapA.ler(x, y);
    if (!e) continue;
    const std::int32_t novo = com_comida(*e, casa);
    if (novo < 0) continue;
    c.MapA.escrever(x, y, static_cast<std::uint8_t>(novo));
    c.FoodA = estado::soma16(c.FoodA, 1);
  }
  c.srand1 = palavra;
}

void espalhar_comida(estado::Estado& e, const geracao::TabelasGeracao* tabelas, std::int32_t n) {
  const std::span<const std::int16_t> senos = tabelas != nullptr
                                                  ? std::span<const std::int16_t>(tabelas->senos)
                                                  : std::span<const std::int16_t>();
  espalhar_comida_em({e.MapA, e.LifeMapA, e.TERRAINset, e.FoodA, e.LastFoodDrop, e.semente_srand1},
                     senos, true, n);
}

}  // namespace engine::rules::regras
