/*
 * Settles fights, picks the mode of a new ant, searches the ant lists and books nest meals, all on
 * the Estado passed in, with nothing kept between calls. Callers hand in views of their own
 * tables. Random numbers are drawn on some paths only, so adding, dropping or moving a draw shifts
 * the results that follow it.
 */
#include "rules/comum/regras.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "base/base.hpp"

namespace engine::rules::comum {

namespace {

std::uint8_t classe(std::span<const std::uint8_t, 16> classes, std::uint8_t tipo) {
  const std::uint8_t c = classes[static_cast<std::size_t>(estado::grupo(tipo))];
  // The fight tables' loaders refuse classes of 4 or more.
  if (c > 3)
    erro_interno(fmt::format("fight class {} of group {} out of 0..3", c, estado::grupo(tipo)));
  return c;
}

std::optional<std::size_t> procurar(std::span<const estado::EntradaFormiga> lista, std::int32_t x,
                                    std::int32_t y, auto&& aceita) {
  // Walking down from the end makes the highest slot win when several entries match. The index is
  // tested before it is lowered, so an empty list ends at once.
  for (std::size_t i = lista.size(); i-- > 0;) {
    const estado::EntradaFormiga& f = lista[i];
    if (f.X == x && f.Y == y && aceita(f.T)) return i;
  }
  return std::nullopt;
}

}  // namespace

std::uint8_t vencedor_luta(estado::Estado& estado, std::span<const std::uint8_t, 16> classes,
                           const std::array<std::array<std::uint8_t, 4>, 4>& chances,
                           std::uint8_t a, std::uint8_t b) {
  // This exit comes before the class lookup and RRand, so the chance table has no say and Lost
  // stays as it was.
  if (estado.Invincible == 1) {
    auto& vermelha = estado.colonia_vermelha;
    vermelha.AntsKilled = estado::soma32(vermelha.AntsKilled, 1);
    return estado::e_vermelha(a) ? b : a;
  }
  const std::uint8_t ca = classe(classes, a);
  const std::uint8_t cb = classe(classes, b);
  const std::int32_t r = estado.RRand(10);
  // With an entry of 7, draws below 7 give the fight to a and the rest to b. The loser's colony is
  // then taken as the opposite of the winner's, which requires a and b to be of different
  // colonies.
  const std::uint8_t vencedor = r < chances[ca][cb] ? a : b;
  auto& perdedora = estado::e_vermelha(vencedor) ? estado.colonia_preta : estado.colonia_vermelha;
  perdedora.Lost = estado::soma16(perdedora.Lost, 1);
  perdedora.AntsKilled = estado::soma32(perdedora.AntsKilled, 1);
  return vencedor;
}

std::uint8_t escolher_da_tabela(estado::Estado& estado, const TabelaModos& modos,
                                std::int32_t grupo, std::uint8_t codigo) {
  // Other groups return without a random draw. The mask keeps the index in 0..15, so group 18
  // would read entry 2.
  if (grupo != 2 && grupo != 6) return modos.modo_por_grupo[static_cast<std::size_t>(grupo & 15)];
  std::int32_t s = 0;
  if (!estado::e_vermelha(codigo)) {
    if (estado.castas.ModeAuto != 1)
      return static_cast<std::uint8_t>(static_cast<std::uint16_t>(estado.castas.ModeMe) & 0xFFu);
    s = estado.colonia_preta.StrategicMode;
  } else {
    s = estado.colonia_vermelha.StrategicMode;
  }
  const std::span<const LinhaModos> linhas = grupo == 2 ? modos.operarias : modos.soldados;
  if (linhas.empty()) erro_interno("mode table without rows");
  const std::uint16_t palavra = estado.avancar_srand1();
  // The strategy is held to existing rows: with three rows, -1 reads row 0 and 5 reads row 2. The
  // empty check must stay ahead of this, since clamp needs an upper bound of at least 0.
  const auto linha = static_cast<std::size_t>(
      std::clamp<std::int32_t>(s, 0, static_cast<std::int32_t>(linhas.size()) - 1));
  return linhas[linha][palavra & 7u];
}

std::uint8_t escolher_da_tabela_preta(estado::Estado& estado, const TabelaModos& modos,
                                      std::int32_t grupo) {
  return escolher_da_tabela(estado, modos, grupo, 0x00);
}

std::uint8_t escolher_da_tabela_vermelha(estado::Estado& estado, const TabelaModos& modos,
                                         std::int32_t grupo) {
  return escolher_da_tabela(estado, modos, grupo, 0x80);
}

std::optional<std::size_t> procurar_formiga_quintal(const estado::Estado& estado, std::int32_t x,
                                                    std::int32_t y) {
  return procurar(estado.formigas(0), x, y, [](std::uint8_t t) { return t != 0; });
}

std::optional<std::size_t> procurar_formiga_ninho(const estado::Estado& estado, std::int32_t lista,
                                                  std::int32_t x, std::int32_t y,
                                                  std::uint8_t tipo) {
  if (lista < 0 || lista > 2) return std::nullopt;
  // Lists 0, 1, 2 live on planes 0, 2, 3.
  const std::int32_t plano = lista == 0 ? 0 : lista + 1;
  return procurar(estado.formigas(plano), x, y, [tipo](std::uint8_t t) { return t == tipo; });
}

void comer_no_ninho(estado::Estado& estado, std::int32_t colonia, std::int32_t x, std::int32_t y) {
  estado.consumir_celula_ninho(colonia, x, y);
  estado::BlocoColonia& b = estado.colonia(colonia);
  // With CastePop[2] + PopT at 160 the limit is 10, so counts of 5 and 10 pass without effect and
  // the third meal, at 15, raises Health and restarts the count. At Health 100 the count restarts
  // all the same.
  b.EatCount = estado::soma16(b.EatCount, 5);
  // Arithmetic shift of the wrapped 16-bit sum.
  const std::int32_t limite = estado::soma16(b.CastePop[2], b.PopT) >> 4;
  if (b.EatCount > limite) {
    b.EatCount = 0;
    if (b.Health < 100) ++b.Health;
  }
}

}  // namespace engine::rules::comum
