/*
 * Gives each function of the system menu a fixed neutral result, whatever it is passed: the
 * parameters are unnamed, so no argument is read or changed. The two readers fail, the queries
 * answer false, zero or empty, the input steps return a value-initialised response, and the
 * drawing leaves the surface alone. No state is kept and no call depends on an earlier one.
 */
#include "core/menu_sistema.hpp"

namespace engine::core::menu_sistema {

// pending: bodies land with the next commit; these stubs only let dependants build.
Resultado<ItemMenuSistema> ItemMenuSistema::ler_json(const json::Json&) {
  // An error rather than an empty record, so a caller cannot mistake default fields for a parsed
  // item.
  return falha("pending");
}
Resultado<ConfigMenuSistema> ConfigMenuSistema::ler_json(const json::Json&) {
  return falha("pending");
}
bool habilitado(const JanelaMenu&, ComandoSistema) {
  return false;
}
std::optional<MenuAberto> abrir(const ConfigMenuSistema&, std::int16_t, const JanelaMenu&) {
  // Absent means that no menu opens, whatever the window has.
  return std::nullopt;
}
Retangulo caixa_sistema(const JanelaMenu&) {
  return {};
}
std::int32_t topo_item(const ConfigMenuSistema&, std::size_t) {
  return 0;
}
std::int32_t altura_item(const ConfigMenuSistema&, std::size_t) {
  return 0;
}
Retangulo retangulo_menu(const ConfigMenuSistema&, const MenuAberto&) {
  return {};
}
std::optional<ItemNoPonto> item_no_ponto(const ConfigMenuSistema&, const MenuAberto&, std::int32_t,
                                         std::int32_t) {
  return std::nullopt;
}
std::vector<std::size_t> itens_selecionaveis(const ConfigMenuSistema&, std::size_t, std::size_t) {
  return {};
}
RespostaMenu clique(std::optional<MenuAberto>&, const ConfigMenuSistema&,
                    const std::optional<JanelaMenu>&, std::int32_t, std::int32_t, bool) {
  // The menu comes by reference but stays untouched, so one that is open remains open after a
  // click.
  return {};
}
bool mover_mouse(std::optional<MenuAberto>&, const ConfigMenuSistema&, std::int32_t, std::int32_t) {
  return false;
}
RespostaMenu soltar(std::optional<MenuAberto>&, const ConfigMenuSistema&,
                    const std::optional<JanelaMenu>&, std::int32_t, std::int32_t) {
  return {};
}
RespostaMenu tecla(std::optional<MenuAberto>&, const ConfigMenuSistema&,
                   const std::optional<JanelaMenu>&, std::string_view) {
  return {};
}
void desenhar(Quadro&, const ConfigMenuSistema&, const MenuAberto&,
              const std::optional<JanelaMenu>&, const Fonte*) {}

}  // namespace engine::core::menu_sistema
