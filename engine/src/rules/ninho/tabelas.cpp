/*
 * Loads the nest's data tables from JSON and refuses values the ant step could not work with. The
 * Registro specialisations describe the fields to the JSON reader, and ler_json runs that reader
 * on a value. carregar_tabelas passes the file name and validar to the common loader, which
 * returns either usable tables or an error. At run time modos hands the mode tables to the code
 * that picks an ant's mode.
 */
#include "rules/ninho/tabelas.hpp"

#include <string>
#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "rules/comum/comum.hpp"

template <>
struct engine::json::Registro<engine::rules::ninho::SonsNinho> {
  using R = engine::rules::ninho::SonsNinho;
  static constexpr std::string_view nome = "SonsNinho";
  // Both sounds are optional, so data without them still loads.
  static constexpr auto campos = std::make_tuple(padrao("cavar_preta", &R::cavar_preta),
                                                 padrao("cavar_vermelha", &R::cavar_vermelha));
};

// The order fixes the array form; only the sounds may be left off its end.
template <>
struct engine::json::Registro<engine::rules::ninho::TabelasNinho> {
  using R = engine::rules::ninho::TabelasNinho;
  static constexpr std::string_view nome = "TabelasNinho";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("dx8", &R::dx8), obrigatorio("dy8", &R::dy8),
      obrigatorio("turn_tab", &R::turn_tab), obrigatorio("modos_operaria", &R::modos_operaria),
      obrigatorio("modos_soldado", &R::modos_soldado),
      obrigatorio("modo_por_grupo", &R::modo_por_grupo),
      obrigatorio("castas_vermelhas", &R::castas_vermelhas),
      obrigatorio("vitoria_vermelha", &R::vitoria_vermelha),
      obrigatorio("classe_luta", &R::classe_luta),
      obrigatorio("chance_vitoria", &R::chance_vitoria),
      obrigatorio("borda_buraco", &R::borda_buraco), padrao("sons", &R::sons));
};

namespace engine::rules::ninho {

Resultado<SonsNinho> SonsNinho::ler_json(const json::Json& valor) {
  return json::ler<SonsNinho>(valor);
}

Resultado<TabelasNinho> TabelasNinho::ler_json(const json::Json& valor) {
  return json::ler<TabelasNinho>(valor);
}

Resultado<void> TabelasNinho::validar(const TabelasNinho& t) {
  // Directions may move an ant by at most one cell per axis, so from columns 0 to 63 a step
  // reaches -1 or 64 at the furthest.
  const auto unitario = [](std::int8_t d) { return d >= -1 && d <= 1; };
  for (std::size_t k = 0; k < 8; ++k)
    if (!unitario(t.dx8[k]) || !unitario(t.dy8[k]))
      return falha("{}: dx8/dy8 (and dx9/dy9) must be in \u22121..1", ARQUIVO_NINHO);
  for (const auto& linha : t.turn_tab)
    for (const std::uint8_t d : linha)
      if (d > 7) return falha("{}: turn_tab with direction out of 0..7", ARQUIVO_NINHO);
  // The egg and wandering code picks a row by limiting an index to size - 1, which needs at least
  // one row.
  if (t.modos_operaria.empty() || t.modos_soldado.empty() || t.castas_vermelhas.empty())
    return falha("{}: modos_operaria, modos_soldado and castas_vermelhas need at least one row",
                 ARQUIVO_NINHO);
  // The caste bytes get no range check here; ovo keeps only their low four bits.
  for (const std::uint8_t c : t.classe_luta)
    if (c > 3) return falha("{}: classe_luta out of 0..3", ARQUIVO_NINHO);
  // Reached only when every check passed; the first failure returns at once with its own message.
  return {};
}

// Groups the worker, soldier and per-group tables in the one value that escolher_da_tabela takes.
comum::TabelaModos TabelasNinho::modos() const {
  return {modos_operaria, modos_soldado, modo_por_grupo};
}

Resultado<TabelasNinho> carregar_tabelas(const recursos::Recursos& recursos) {
  return comum::carregar_com_comum<TabelasNinho>(recursos, ARQUIVO_NINHO, comum::PARES_NINHO,
                                                 TabelasNinho::validar);
}

}  // namespace engine::rules::ninho
