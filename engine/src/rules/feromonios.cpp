/*
 * Ages the yard's scent maps and turns them into walking directions. One byte block holds the
 * alarm map first, plus a nest map and a trail map for each of colonies 0 and 1; a map cell covers
 * two by two yard cells. atualizar_mapas_por_fase rewrites one part of the block per call, while
 * seguir_rastro and seguir_trilha only read it, settling border cells before they look at scent.
 * Both advance the caller's srand1 by a number of draws that depends on the branch taken, so
 * adding, dropping or reordering a draw changes later results.
 */
#include "rules/feromonios.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "base/json.hpp"
#include "rules/comum/comum.hpp"
#include "rules/rng.hpp"

template <>
struct engine::json::Registro<engine::rules::feromonios::RegrasFeromonio> {
  using R = engine::rules::feromonios::RegrasFeromonio;
  static constexpr std::string_view nome = "RegrasFeromonio";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("limiar_trilha", &R::limiar_trilha),
                      obrigatorio("limiar_alarme", &R::limiar_alarme),
                      obrigatorio("teto_alarme_amarela", &R::teto_alarme_amarela),
                      obrigatorio("valor_buraco", &R::valor_buraco),
                      obrigatorio("tile_buraco_fechado", &R::tile_buraco_fechado));
};

template <>
struct engine::json::Registro<engine::rules::feromonios::TabelasFeromonio> {
  using R = engine::rules::feromonios::TabelasFeromonio;
  static constexpr std::string_view nome = "TabelasFeromonio";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("dx8", &R::dx8), obrigatorio("dy8", &R::dy8),
                      obrigatorio("turn_tab", &R::turn_tab), obrigatorio("regras", &R::regras));
};

namespace engine::rules::feromonios {

Resultado<RegrasFeromonio> RegrasFeromonio::ler_json(const json::Json& valor) {
  return json::ler<RegrasFeromonio>(valor);
}

Resultado<TabelasFeromonio> TabelasFeromonio::ler_json(const json::Json& valor) {
  return json::ler<TabelasFeromonio>(valor);
}

// seguir_rastro returns turn_tab entries unmasked, so this check is what keeps its result in 0 to
// 7. Steps of at most 1 keep vizinha_mais_forte on adjacent map cells.
Resultado<void> validar_tabelas(const TabelasFeromonio& t) {
  for (const auto& linha : t.turn_tab)
    for (const std::uint8_t d : linha)
      if (d > 7) return falha("{}: turn_tab with direction out of 0\u20137", ARQUIVO_FEROMONIOS);
  for (const auto* passos : {&t.dx8, &t.dy8})
    for (const std::int8_t d : *passos)
      if (d < -1 || d > 1)
        return falha("{}: dx8/dy8 (and dx9/dy9) must be in \u22121..1", ARQUIVO_FEROMONIOS);
  return {};
}

Resultado<TabelasFeromonio> carregar_tabelas(const recursos::Recursos& recursos) {
  return comum::carregar_com_comum<TabelasFeromonio>(recursos, ARQUIVO_FEROMONIOS,
                                                     comum::PARES_FEROMONIOS, validar_tabelas);
}

namespace {

constexpr std::int32_t LARGURA_QUINTAL = 128;
constexpr std::int32_t ALTURA_QUINTAL = 64;

// Maps are stored column by column, so v + 1 is the next byte. Callers must bring u and v into
// range first: a negative value would become a huge index.
constexpr std::size_t celula(std::int32_t u, std::int32_t v) {
  return static_cast<std::size_t>(u) * LINHAS_MAPA + static_cast<std::size_t>(v);
}

Mapa mapa_em(BlocoLeitura bloco, std::size_t inicio) {
  return Mapa(bloco.data() + inicio, BYTES_MAPA);
}

// The scent under yard cell (x, y); 0 for a cell off the yard.
std::uint8_t sob(Mapa mapa, std::int32_t x, std::int32_t y) {
  // Must come before the halving: -1 / 2 is 0 in C++, so x = -1 would otherwise read column 0.
  // Inside the yard, (10, 7) and (11, 6) both read map cell (5, 3).
  if (x < 0 || y < 0 || x >= LARGURA_QUINTAL || y >= ALTURA_QUINTAL) return 0;
  return mapa[celula(x / 2, y / 2)];
}

// Both steering functions call this before the border test, so a bad colony is reported even where
// the border alone would decide.
void conferir_colonia(std::int32_t colonia) {
  if (colonia != 0 && colonia != 1)
    erro_interno(fmt::format("scent steering for colony {} (only 0 and 1 have maps)", colonia));
}

// Wraps any integer onto the eight directions: 8 gives 0 and -1 gives 7.
std::size_t indice(std::int32_t direcao) {
  return static_cast<std::size_t>(direcao & 7);
}

void espalhar_alarme(std::span<std::uint8_t, BYTES_MAPA> mapa, std::uint8_t limiar) {
  // The sums need the values from before this pass. Without the copy, the left and upper
  // neighbours would already hold their new values.
  std::array<std::uint8_t, BYTES_MAPA> velho;
  std::copy(mapa.begin(), mapa.end(), velho.begin());
  const auto ler = [&](std::int32_t u, std::int32_t v) -> std::uint32_t {
    // Cells off the map count as 0 and do not wrap, so scent fades faster along the edges.
    if (u < 0 || v < 0 || u >= COLUNAS_MAPA || v >= LINHAS_MAPA) return 0;
    return velho[celula(u, v)];
  };
  for (std::int32_t u = 0; u < COLUNAS_MAPA; ++u) {
    for (std::int32_t v = 0; v < LINHAS_MAPA; ++v) {
      // The new value is the mean of the cell and its four neighbours' mean, rounded down twice. A
      // cell of 100 with neighbours 40, 40, 0 and 0 gets (100 + 20) / 2 = 60. A result equal to
      // `limiar` is kept.
      const std::uint32_t s = ler(u - 1, v) + ler(u + 1, v) + ler(u, v - 1) + ler(u, v + 1);
      // At most (255 + 255) / 2: always a byte.
      const std::uint32_t novo = (ler(u, v) + (s >> 2)) >> 1;
      mapa[celula(u, v)] = novo < limiar ? std::uint8_t{0} : static_cast<std::uint8_t>(novo);
    }
  }
}

void atualizar_colonia(Bloco bloco, std::int32_t colonia, MapaBuracos buracos,
                       const grade::Grade& terreno, const RegrasFeromonio& regras) {
  const auto ninho = bloco.subspan(inicio_ninho(colonia), BYTES_MAPA);
  const auto trilha = bloco.subspan(inicio_trilha(colonia), BYTES_MAPA);
  for (std::int32_t k = 0; k < ALTURA_QUINTAL; ++k) {
    const std::int32_t m = buracos[static_cast<std::size_t>(k)];
    // Entry k gives the hole's column in yard row k, with 0 meaning no hole.
    if (m == 0 || m >= LARGURA_QUINTAL) continue;
    const auto t = terreno.ler(m, k);
    if (!t) continue;
    // Rows 6 and 7 share map row 3, so if both have holes in the same map column, the later row's
    // value stays.
    ninho[celula(m / 2, k / 2)] = *t == regras.tile_buraco_fechado ? 0 : regras.valor_buraco;
  }
  // Runs after the holes are written, so an open hole ends the pass at valor_buraco - 1 when
  // valor_buraco is not zero.
  for (auto& c : ninho)
    if (c != 0) --c;
  // Halves rounding up: 9 becomes 5, and 1 stays 1. Halving alone never reaches zero, so the
  // threshold is what clears a trail.
  for (auto& c : trilha)
    c = c < regras.limiar_trilha ? std::uint8_t{0} : static_cast<std::uint8_t>(c - c / 2);
}

}  // namespace

// Phase 0 spreads the alarm, 1 serves colony 0, and any other value serves colony 1. A full
// refresh therefore takes three calls.
void atualizar_mapas_por_fase(Bloco bloco, std::uint8_t fase, MapaBuracos buracos_pretos,
                              MapaBuracos buracos_vermelhos, const grade::Grade& terreno,
                              const RegrasFeromonio& regras) {
  if (fase == 0) {
    espalhar_alarme(bloco.first<BYTES_MAPA>(), regras.limiar_alarme);
  } else if (fase == 1) {
    atualizar_colonia(bloco, 0, buracos_pretos, terreno, regras);
  } else {
    atualizar_colonia(bloco, 1, buracos_vermelhos, terreno, regras);
  }
}

VizinhaForte vizinha_mais_forte(Mapa mapa, const TabelasFeromonio& t, std::int32_t u,
                                std::int32_t v) {
  VizinhaForte melhor;
  for (std::size_t d = 0; d < 8; ++d) {
    // In 64 bits before the mask, so that no argument can overflow the sums.
    const auto nu = static_cast<std::int32_t>((std::int64_t{u} + t.dx8[d]) & (COLUNAS_MAPA - 1));
    const auto nv = static_cast<std::int32_t>((std::int64_t{v} + t.dy8[d]) & (LINHAS_MAPA - 1));
    const std::uint8_t w = mapa[celula(nu, nv)];
    // Strictly greater, so a tie goes to the lowest direction, and the default result comes back
    // when no neighbour beats it.
    if (w > melhor.valor) melhor = {static_cast<std::uint8_t>(d), w};
  }
  return melhor;
}

namespace {

// The inward direction at the yard's border as (g + r % h) & 7, or nothing inside.
struct Entrada {
  std::uint8_t g;
  std::uint16_t h;
};
// Corners get three directions and edges five, including those along the edge. {6, 5} yields 6, 7,
// 0, 1 or 2. The order of the tests matters, as each later one relies on the corners already
// handled.
std::optional<Entrada> entrada_da_borda(std::int32_t x, std::int32_t y) {
  constexpr std::int32_t xm = LARGURA_QUINTAL - 1;
  constexpr std::int32_t ym = ALTURA_QUINTAL - 1;
  if (x == 0) {
    if (y == 0) return Entrada{2, 3};
    if (y == ym) return Entrada{0, 3};
    return Entrada{0, 5};
  }
  if (y == 0) return x == xm ? Entrada{4, 3} : Entrada{2, 5};
  if (x == xm) return y == ym ? Entrada{6, 3} : Entrada{4, 5};
  if (y == ym) return Entrada{6, 5};
  return std::nullopt;
}

// The direction toward (dx, dy) by their signs; only called with a non-zero offset.
std::size_t rumo(std::int64_t dx, std::int64_t dy) {
  static constexpr std::array<std::array<std::uint8_t, 3>, 3> POR_SINAL{{
      {7, 6, 5},  // dx < 0: dy < 0, = 0, > 0
      {0, 0, 4},  // dx = 0 (the middle entry is the target itself)
      {1, 2, 3},  // dx > 0
  }};
  const auto sinal = [](std::int64_t a) -> std::size_t { return a > 0 ? 2 : a < 0 ? 0 : 1; };
  return POR_SINAL[sinal(dx)][sinal(dy)];
}

}  // namespace

// Draws only on the border; elsewhere srand1 is left untouched. At (0, 10) a draw of 7 gives 0 + 7
// % 5 = 2.
std::optional<std::uint8_t> direcao_na_borda(std::int32_t x, std::int32_t y,
                                             std::uint16_t& srand1) {
  const auto borda = entrada_da_borda(x, y);
  if (!borda) return std::nullopt;
  const std::uint16_t r = rng::avancar_srand1(srand1);
  return static_cast<std::uint8_t>((borda->g + r % borda->h) & 7);
}

std::uint8_t seguir_rastro(BlocoLeitura bloco, const TabelasFeromonio& t, std::int32_t x,
                           std::int32_t y, std::int32_t direcao, std::int32_t colonia,
                           std::int32_t alvo_x, std::int32_t alvo_y, std::uint16_t& srand1) {
  conferir_colonia(colonia);
  if (const auto borda = direcao_na_borda(x, y, srand1)) return *borda;
  std::size_t c = indice(direcao);
  const Mapa ninho = mapa_em(bloco, inicio_ninho(colonia));
  if (sob(ninho, x, y) != 0) {
    const std::size_t d = vizinha_mais_forte(ninho, t, x / 2, y / 2).direcao;
    // On an odd draw the heading is turned toward d once here and again below, making the turn
    // sharper.
    if (rng::avancar_srand1(srand1) % 2 == 1) c = indice(t.turn_tab[c][d]);
    return t.turn_tab[c][d];
  }
  // Widened first so that the subtraction cannot overflow.
  const std::int64_t dx = std::int64_t{alvo_x} - x;
  const std::int64_t dy = std::int64_t{alvo_y} - y;
  if (dx == 0 && dy == 0) return t.turn_tab[c][rng::avancar_srand1(srand1) % 8];
  // Three of the four remainders head for the target; the fourth takes a second draw and turns at
  // random.
  if (rng::avancar_srand1(srand1) % 4 != 0) return t.turn_tab[c][rumo(dx, dy)];
  return t.turn_tab[c][rng::avancar_srand1(srand1) % 8];
}

PassoTrilha seguir_trilha(BlocoLeitura bloco, const TabelasFeromonio& t, std::int32_t x,
                          std::int32_t y, std::int32_t direcao, std::int32_t colonia,
                          std::uint16_t& srand1) {
  conferir_colonia(colonia);
  constexpr std::int32_t xm = LARGURA_QUINTAL - 1;
  constexpr std::int32_t ym = ALTURA_QUINTAL - 1;
  const auto passo = [](std::uint32_t d) {
    return PassoTrilha{true, static_cast<std::uint8_t>(d & 7)};
  };
  // Corners use no draw and must precede the edge tests: the x == 0 case could give (0, 0)
  // direction 1, which points off the yard.
  if (x == 0 && y == 0) return passo(3);
  if (x == 0 && y == ym) return passo(1);
  if (x == xm && y == 0) return passo(5);
  if (x == xm && y == ym) return passo(7);
  if (x == 0) return passo(1 + rng::avancar_srand1(srand1) % 3u);
  if (y == 0) return passo(3 + rng::avancar_srand1(srand1) % 3u);
  if (x == xm) return passo(5 + rng::avancar_srand1(srand1) % 3u);
  if (y == ym) return passo(rng::avancar_srand1(srand1) % 3u + 7);  // (r % 3 - 1) & 7

  const std::size_t c = indice(direcao);
  const Mapa trilha = mapa_em(bloco, inicio_trilha(colonia));
  const std::uint8_t aqui = sob(trilha, x, y);
  rng::avancar_srand1(srand1);  // drawn whether or not the neighbours decide
  const VizinhaForte forte = vizinha_mais_forte(trilha, t, x / 2, y / 2);
  if (forte.valor != 0) {
    // No step is taken when the best neighbour is weaker than this cell, and the second field then
    // carries its scent instead of a direction. With 60 here, a best of 40 returns {false, 40},
    // while 60 still moves.
    if (forte.valor < aqui) return {false, forte.valor};
    return passo(t.turn_tab[c][forte.direcao]);
  }
  return passo(t.turn_tab[c][rng::avancar_srand1(srand1) % 8]);
}

}  // namespace engine::rules::feromonios
