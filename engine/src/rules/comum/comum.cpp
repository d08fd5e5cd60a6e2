/*
 * Completes a part's JSON config with tables shared through the common file, and tracks which map
 * positions the current view shows for four speaker slots. Loading reads the part and the common
 * file through the same loader, then copies in the tables the part lacks. The view functions first
 * settle which window applies, the tick's scripted one or the player's, and then test a position
 * against it.
 */
#include "rules/comum/comum.hpp"
#include "base/embutido.hpp"

#include <cstdio>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "recursos/json.hpp"

namespace engine::rules::comum {

// Works in place on `parte` and stops at the first missing table, so fields copied before a
// failure stay there.
Resultado<void> mesclar_tabelas(std::string_view arquivo, json::Json& parte,
                                const json::Json& comum, std::span<const ParComum> pares) {
  if (!parte.is_object()) return falha("{}: expected a JSON object", arquivo);
  for (const auto& par : pares) {
    const std::string campo(par.campo);
    // The part's own field wins, and its table is then not required in the common file.
    if (parte.contains(campo)) {
      fmt::print(stderr,
                 "\twarning: {} has \"{}\", which since mod API 0.20 lives in {} (\"{}\"); the "
                 "copy applies to this part only\n",
                 arquivo, par.campo, ARQUIVO_COMUM, par.chave);
      continue;
    }
    // A comum.json that is not an object holds no table.
    const auto origem = comum.is_object() ? comum.find(std::string(par.chave)) : comum.end();
    if (origem == comum.end())
      return falha("{}: missing table \"{}\" (used by {})", ARQUIVO_COMUM, par.chave, arquivo);
    parte[campo] = *origem;
  }
  return {};
}

// A parse failure goes to erro_interno instead of the caller, so this accessor has no error
// result.
const json::Json& valor_embutido() {
  // Function-local statics are initialised once, other threads waiting meanwhile.
  static const json::Json valor = [] {
    auto doc = json::analisar_texto(embutido::comum_json);
    if (!doc) erro_interno(fmt::format("data/comum.json is invalid: {}", doc.error()));
    return doc->valor();
  }();
  return valor;
}

// The common file is loaded even when the part already has each field, so a failure to load it
// fails the whole call.
Resultado<json::Json> carregar_mesclado(const recursos::Recursos& recursos,
                                        std::string_view arquivo, std::span<const ParComum> pares) {
  auto parte = recursos.carregar_config<json::Json>(arquivo);
  if (!parte) return falha(std::move(parte.error()));
  // comum.json goes through the same loader, so mods and overrides reach it too.
  auto fonte = recursos.carregar_config<json::Json>(ARQUIVO_COMUM);
  if (!fonte) return falha(std::move(fonte.error()));
  if (auto m = mesclar_tabelas(arquivo, *parte, *fonte, pares); !m)
    return falha(std::move(m.error()));
  return std::move(*parte);
}

JanelaVista janela_do_mapa(const estado::Estado& estado) {
  // The tick's window replaces the player's only while its `vista_script` is nonzero; origin and
  // plane are taken together from the same source.
  if (estado.contexto_tick && estado.contexto_tick->vista_script != 0) {
    const auto& v = *estado.contexto_tick;
    return {v.origem_x, v.origem_y, v.plano};
  }
  return {estado.vista_mapa.MapPnt.x, estado.vista_mapa.MapPnt.y, estado.vista_mapa.MapPlane};
}

void marcar_visto_no_mapa(estado::Estado& estado, const JanelaVista& janela, std::int32_t a,
                          std::int32_t x, std::int32_t y, std::int32_t plano) {
  if (a < 0 || a > 3) return;
  auto& b = estado.baloes;
  const auto s = static_cast<std::size_t>(a);
  // A slot whose state is already nonzero is left untouched, including its pending position.
  if (b.estado_falante[s] != 0) return;
  // In 64 bits, so that no argument can overflow the sums.
  const std::int64_t ox = janela.origem_x;
  const std::int64_t oy = janela.origem_y;
  const std::int64_t cx = x;
  const std::int64_t cy = y;
  // The top three rows of the window do not count as seen: with origin row 10 and height 20, y
  // must be 13..29. The right and bottom edges are exclusive.
  const bool dentro = cy - 3 >= oy && plano == janela.plano && ox <= cx &&
                      cx < ox + b.largura_vista && cy < oy + b.altura_vista;
  if (!dentro) return;
  // Seeing the slot's active position again sets its state to 1. Another position only becomes the
  // pending one, overwriting any earlier pending one and leaving the state at 0.
  if (x == b.falante_ativo[s].x && y == b.falante_ativo[s].y && plano == b.plano_ativo[s]) {
    b.estado_falante[s] = 1;
    return;
  }
  b.falante_pendente[s] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  b.plano_pendente[s] = static_cast<std::int16_t>(plano);
}

void marcar_visto_no_mapa(estado::Estado& estado, std::int32_t a, std::int32_t x, std::int32_t y,
                          std::int32_t plano) {
  marcar_visto_no_mapa(estado, janela_do_mapa(estado), a, x, y, plano);
}

}  // namespace engine::rules::comum
