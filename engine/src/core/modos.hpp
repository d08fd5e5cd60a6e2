#pragma once
// The "Select a Game" window: modos.json, its template placed at its slot, and the game type a
// button or a key of the open window gives.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/interface.hpp"
#include "escolha.hpp"
#include "formats/janela/janela.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::modos {

inline constexpr std::string_view ARQUIVO_MODOS = "modos.json";

// The name a choice is printed with: "Tutorial", "Rapido", "Completo", "Experimental",
// "Carregar", "Cancelar".
std::string_view nome_de_log(Escolha escolha);

// modos.json.
struct ConfigModos {
  std::string tela;                                    // the screen the window is shown on
  std::uint16_t janela = 0;                            // template id and position slot
  std::map<std::string, Escolha, std::less<>> botoes;  // template object name -> choice
  std::vector<std::pair<Tecla, Escolha>> teclas;       // keys of the open window
  Tecla novo_jogo;                                     // opens the window while it is closed

  static Resultado<ConfigModos> ler_json(const json::Json& valor);
  // Through the data loader with the mods merged; an error reads "{description}: {message}".
  static Resultado<ConfigModos> carregar(const recursos::Recursos& recursos);
  // The choice of the first entry of `teclas` equal to `tecla` (`Tecla::igual`).
  std::optional<Escolha> escolha_da_tecla(const Tecla& tecla) const;

  friend bool operator==(const ConfigModos&, const ConfigModos&) = default;
};

// The window placed on the screen.
struct JanelaModos {
  ConfigModos config;
  formats::janela::LayoutJanela modelo;
  interface::PosicaoJanela posicao;
  // Moves template coordinates to the screen: element 0's top-left lands on the slot's origin.
  formats::janela::Deslocamento deslocamento;
  // `botoes` as the template's action map (the choice's value per name).
  formats::janela::MapaDeAcoes acoes;

  static Resultado<JanelaModos> montar(ConfigModos config, const recursos::Recursos& recursos,
                                       const interface::Interface& interface);
  // The choice of the first element after element 0, in template order, that holds the screen
  // point and is named in `botoes`; none when no such element does.
  std::optional<Escolha> escolha_no_ponto(std::int32_t x, std::int32_t y) const;
};

}  // namespace engine::core::modos
