/*
 * Describes navegacao.json to the JSON reader and looks up the action of a pressed key. The
 * descriptions come before the readers because those instantiate them; the lookup then works on
 * the loaded list alone.
 */
#include "core/navegacao_config.hpp"

#include <array>
#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "recursos/json.hpp"

namespace nv = engine::core::navegacao;

template <>
struct engine::json::Registro<nv::ConfigRepeticao> {
  using R = nv::ConfigRepeticao;
  static constexpr std::string_view nome = "ConfigRepeticao";
  static constexpr auto campos = std::make_tuple(obrigatorio("atraso_ms", &R::atraso_ms),
                                                 obrigatorio("intervalo_ms", &R::intervalo_ms));
};

template <>
struct engine::json::Enumeracao<nv::BotaoFaixa> {
  // Same order as the enumerators, aranha = 0 and status = 1.
  static constexpr std::array<std::string_view, 2> nomes{"aranha", "status"};
};

template <>
struct engine::json::Registro<nv::Atalho> {
  using R = nv::Atalho;
  static constexpr std::string_view nome = "Atalho";
  // Modifiers left out count as not held, so an entry giving only `tecla` and `acao` does not
  // match the key pressed together with ctrl, shift or alt.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("tecla", &R::tecla), padrao("ctrl", &R::ctrl), padrao("shift", &R::shift),
      padrao("alt", &R::alt), obrigatorio("acao", &R::acao));
};

template <>
struct engine::json::Registro<nv::ConfigNavegacao> {
  using R = nv::ConfigNavegacao;
  static constexpr std::string_view nome = "ConfigNavegacao";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("posicao_inicial", &R::posicao_inicial), obrigatorio("teclas", &R::teclas),
      obrigatorio("botoes_faixa", &R::botoes_faixa), obrigatorio("repeticao", &R::repeticao),
      padrao("botoes_faixa_outros", &R::botoes_faixa_outros));
};

namespace engine::core::navegacao {

Resultado<ConfigRepeticao> ConfigRepeticao::ler_json(const json::Json& valor) {
  return json::ler<ConfigRepeticao>(valor);
}

Resultado<ConfigNavegacao> ConfigNavegacao::ler_json(const json::Json& valor) {
  return json::ler<ConfigNavegacao>(valor);
}

Resultado<ConfigNavegacao> ConfigNavegacao::carregar(const recursos::Recursos& recursos) {
  return recursos.carregar_config<ConfigNavegacao>(ARQUIVO_NAVEGACAO);
}

std::uint8_t ConfigNavegacao::acao_da_tecla(const Tecla& tecla) const {
  // The search gets two functions: one builds the key to compare from an entry, the other gives
  // the result as a number, the type ACAO_NENHUMA is returned in as well.
  return atalhos::procurar(
      teclas, tecla,
      [](const Atalho& a) {
        // Filled by position: the three flags are all bool, so a swapped pair would still compile
        // and match the wrong modifiers.
        return Tecla{a.tecla, a.ctrl, a.shift, a.alt};
      },
      [](const Atalho& a) { return static_cast<std::uint8_t>(a.acao); });
}

}  // namespace engine::core::navegacao
