#pragma once
// The menu and the panel a mod declares through definir_menu and definir_painel, the key specs of
// mod menus, and the lists of what the enabled mods declare, read by the main loop.

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "atalhos/atalhos.hpp"

namespace engine::scripts {

struct ScriptsMods;

inline constexpr std::size_t MAXIMO_ITENS_MENU = 40;
inline constexpr std::size_t MAXIMO_CARACTERES_MENU = 40;  // the title and each item
inline constexpr std::size_t MAXIMO_LINHAS_PAINEL = 16;
inline constexpr std::size_t MAXIMO_CARACTERES_PAINEL = 60;

// One mod's menu: 1 to 40 items; texts cut to 40 characters.
struct MenuDeclarado {
  std::string titulo;
  Tecla tecla;
  std::vector<std::string> itens;
  friend bool operator==(const MenuDeclarado&, const MenuDeclarado&) = default;
};

// A menu as the main loop gets it, tagged with its mod's name.
struct MenuRegistrado {
  std::string nome_mod;
  std::string titulo;
  Tecla tecla;
  std::vector<std::string> itens;
  friend bool operator==(const MenuRegistrado&, const MenuRegistrado&) = default;
};

// A panel as the main loop gets it: 0 to 16 lines of at most 60 characters.
struct PainelRegistrado {
  std::string nome_mod;
  std::vector<std::string> linhas;
  friend bool operator==(const PainelRegistrado&, const PainelRegistrado&) = default;
};

// An item whose text, trimmed, is exactly "-".
bool eh_separador(std::string_view item);

// 'F5', 'shift + f12', 'Ctrl+Alt+x': a function key F1..F24 with any modifiers, or any name with
// Ctrl or Alt; the name is kept as written (trimmed). The refusal is the translated text of
// lua.tecla.vazia, lua.tecla.modificador or lua.tecla.invalida.
std::expected<Tecla, std::string> ler_tecla(std::string_view spec);

// "Ctrl+", "Shift+", "Alt+" as set, then the name. Keys compare with Tecla::igual.
std::string texto_da_tecla(const Tecla& tecla);

// What the enabled mods declare now, in mod order; switched-off mods are skipped.
std::vector<MenuRegistrado> menus_registrados(const ScriptsMods& scripts);
std::vector<PainelRegistrado> paineis_registrados(const ScriptsMods& scripts);

// The Lua globals.
int definir_menu(lua_State* L);
int definir_painel(lua_State* L);

}  // namespace engine::scripts
