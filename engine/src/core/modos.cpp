/*
 * Builds the game selection window from its configuration and turns a key or a screen point into
 * an Escolha. montar joins the configuration, the window template and its position, and converts
 * the button names into an action map of plain numbers. Both lookups get such a number back, treat
 * a sentinel as no choice and cast the rest to Escolha::Valor.
 */
#include "core/modos.hpp"

#include <array>
#include <string_view>
#include <tuple>

#include "atalhos/json.hpp"
#include "base/json.hpp"
#include "core/telas/telas.hpp"
#include "recursos/json.hpp"

namespace mo = engine::core::modos;

template <>
struct engine::json::Registro<mo::ConfigModos> {
  using R = mo::ConfigModos;
  static constexpr std::string_view nome = "ConfigModos";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("tela", &R::tela), obrigatorio("janela", &R::janela),
                      obrigatorio("botoes", &R::botoes), obrigatorio("teclas", &R::teclas),
                      obrigatorio("novo_jogo", &R::novo_jogo));
};

namespace engine::core::modos {

namespace {
// Indexed by Escolha::valor, so the order must follow that enumeration. The size comes from
// Escolha::nomes: a surplus name fails to compile, but a missing one would leave an empty entry.
constexpr std::array<std::string_view, Escolha::nomes.size()> kNomesDeLog{
    "Tutorial", "Rapido", "Completo", "Experimental", "Carregar", "Cancelar"};
}  // namespace

std::string_view nome_de_log(Escolha escolha) {
  // at throws std::out_of_range for a value beyond the table.
  return kNomesDeLog.at(escolha.valor);
}

Resultado<ConfigModos> ConfigModos::ler_json(const json::Json& valor) {
  return json::ler<ConfigModos>(valor);
}

Resultado<ConfigModos> ConfigModos::carregar(const recursos::Recursos& recursos) {
  return recursos.carregar_config<ConfigModos>(ARQUIVO_MODOS);
}

std::optional<Escolha> ConfigModos::escolha_da_tecla(const Tecla& tecla) const {
  // The two lambdas show the search which half of each pair is the key and which the command
  // number.
  const auto v = atalhos::procurar(
      teclas, tecla, [](const auto& e) -> const Tecla& { return e.first; },
      [](const auto& e) { return e.second.valor; });
  if (v == atalhos::kSemComando) return std::nullopt;
  return Escolha(static_cast<Escolha::Valor>(v));
}

Resultado<JanelaModos> JanelaModos::montar(ConfigModos config, const recursos::Recursos& recursos,
                                           const interface::Interface& interface) {
  auto modelo = telas::carregar_modelo(recursos, config.janela);
  if (!modelo) return std::unexpected(std::move(modelo).error());
  auto posicao = interface::Interface::posicao_janela(interface, config.janela, *modelo);
  if (!posicao) return falha("window {} has no position", config.janela);

  formats::janela::MapaDeAcoes acoes;
  for (const auto& [nome, escolha] : config.botoes) {
    // A button name the template lacks fails here, while the window is built, rather than leaving
    // a choice that no click can reach.
    const bool existe =
        std::ranges::any_of(modelo->elementos, [&](const auto& e) { return e.nome == nome; });
    if (!existe)
      return falha("{}: window {} does not have object {}", ARQUIVO_MODOS, config.janela, nome);
    acoes.emplace(nome, escolha.valor);
  }
  // Computed before the return statement moves the template away.
  const auto deslocamento = modelo->deslocamento_para(posicao->x, posicao->y);
  return JanelaModos{std::move(config), std::move(*modelo), *posicao, deslocamento,
                     std::move(acoes)};
}

std::optional<Escolha> JanelaModos::escolha_no_ponto(std::int32_t x, std::int32_t y) const {
  const formats::janela::JanelaNaTela janela{modelo, deslocamento, acoes};
  const auto v = formats::janela::LayoutJanela::acao_no_ponto_todos(janela, x, y);
  if (v == formats::janela::kSemAcao) return std::nullopt;
  // The number is the one montar stored from escolha.valor, so the cast restores the same choice.
  return Escolha(static_cast<Escolha::Valor>(v));
}

}  // namespace engine::core::modos
