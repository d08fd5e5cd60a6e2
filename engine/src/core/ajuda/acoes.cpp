/*
 * Hands help actions and menu items to the generic JSON reader, whose specializations for these
 * types must be visible here.
 */
#include "core/ajuda/acoes.hpp"

#include "core/ajuda/acoes_json.hpp"

namespace engine::core::ajuda {

Resultado<ItemMenu> ItemMenu::ler_json(const json::Json& valor) {
  return json::ler<ItemMenu>(valor);
}

Resultado<AcaoBotao> ler_acao_botao(const json::Json& valor) {
  return json::ler<AcaoBotao>(valor);
}

Resultado<AcaoMenu> ler_acao_menu(const json::Json& valor) {
  return json::ler<AcaoMenu>(valor);
}

}  // namespace engine::core::ajuda
