/*
 * Turns parsed JSON into the help window's configuration and passes its window part on to the
 * window manager. Reading runs from carregar, which gets the data file from the hub, to ler_json,
 * which converts the whole record before it checks values; failures travel back as Resultado
 * errors. The Usize reader at the end serves the font indices and counts inside those records.
 */
#include "core/ajuda/config.hpp"

#include <utility>

#include <fmt/format.h>

#include "core/ajuda/json.hpp"
#include "recursos/json.hpp"

namespace engine::core::ajuda {

Resultado<MapaFonte> MapaFonte::ler_json(const json::Json& valor) {
  return json::ler<MapaFonte>(valor);
}

Resultado<std::vector<MapaFonte>> MapaFonte::ler_lista(const json::Json& valor) {
  return json::ler<std::vector<MapaFonte>>(valor);
}

void ConfigJanelaAjuda::aplicar_na_janela(const ConfigJanelaAjuda& janela,
                                          gerenciador::ConfigGerenciador& gerenciador) {
  gerenciador.tamanho_minimo = janela.tamanho_minimo;
  auto& menu = gerenciador.menu_sistema;
  menu.itens = janela.itens;
  menu.largura = janela.largura_menu;
  menu.coluna_atalho = janela.coluna_atalho;
  menu.sombra = janela.sombra_menu;
  menu.alinhar_na_caixa = true;
}

Resultado<ConfigAjuda> ConfigAjuda::ler_json(const json::Json& valor) {
  auto config = json::ler<ConfigAjuda>(valor);
  if (!config) return config;
  // The list rows divide their heights by it.
  if (config->janelas && config->janelas->altura_item_lista < 1)
    return falha("janelas.altura_item_lista must be at least 1");
  return config;
}

Resultado<ConfigAjuda> ConfigAjuda::carregar(const recursos::Recursos& recursos,
                                             std::string_view nome) {
  auto dado = recursos.carregar_json(nome, recursos::Rigor::chaves_unicas);
  // Without a loaded file there is no description to put in front, so the hub's error goes on
  // unchanged.
  if (!dado) return falha(std::move(dado.error()));
  auto config = ler_json(dado->valor);
  if (!config) return falha("{}: {}", dado->descricao, config.error());
  return config;
}

}  // namespace engine::core::ajuda

auto engine::json::Leitor<engine::core::ajuda::Usize>::ler(const Json& valor)
    -> Leitura<engine::core::ajuda::Usize> {
  using Usize = engine::core::ajuda::Usize;
  // Unsigned comes first because is_number_integer also holds for unsigned values, and one above
  // the signed maximum would read as negative. A signed 7 gives 7, -3 a value error, 1.5 a type
  // error.
  if (valor.is_number_unsigned()) return Usize{valor.get_ref<const Json::number_unsigned_t&>()};
  if (valor.is_number_integer()) {
    const auto n = valor.get_ref<const Json::number_integer_t&>();
    if (n >= 0) return Usize{static_cast<std::uint64_t>(n)};
    return erro_valor(fmt::format("integer `{}`", n), "usize");
  }
  return erro_tipo(valor, "usize");
}
