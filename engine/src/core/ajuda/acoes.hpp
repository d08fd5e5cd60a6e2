#pragma once
// The help windows' button actions and help-menu items as ajuda.json names them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::core::ajuda {

// Declared order fixes the JSON names' order and the numbering.
enum class AcaoBotao : std::uint8_t { conteudo, busca, voltar, historico, anterior, seguinte };
inline constexpr std::array<std::string_view, 6> NOMES_ACAO_BOTAO{
    "conteudo", "busca", "voltar", "historico", "anterior", "seguinte"};

enum class AcaoMenu : std::uint8_t { sem_efeito, sair };
inline constexpr std::array<std::string_view, 2> NOMES_ACAO_MENU{"sem_efeito", "sair"};

// An item of a help window's menu.
struct ItemMenu {
  std::string texto;  // exactly "-": a separator
  AcaoMenu acao = AcaoMenu::sem_efeito;

  static Resultado<ItemMenu> ler_json(const json::Json& valor);
  friend bool operator==(const ItemMenu&, const ItemMenu&) = default;
};

// The enumerations read alone (the generic enumeration reader: a name, or {"name": null}).
Resultado<AcaoBotao> ler_acao_botao(const json::Json& valor);
Resultado<AcaoMenu> ler_acao_menu(const json::Json& valor);

}  // namespace engine::core::ajuda
