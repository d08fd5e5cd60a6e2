#pragma once
// The mods' menus and panels on the game screen: their looks (menus_mods.json), the open mod menu
// laid out in columns under a title bar and driven by keys and the mouse, and the panels stacked
// in one corner. Everything draws into the screen's palette surface and clips to it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"
#include "scripts/menus.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::menus_mods {

using formats::fonte::Fonte;
using formats::fonte::FonteCarregada;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

inline constexpr std::string_view ARQUIVO_MENUS_MODS = "menus_mods.json";

// The interface's fonts by number; a number past the list or naming an absent font is skipped.
using Fontes = std::span<const FonteCarregada>;

// Where the panels stack from.
enum class Canto : std::uint8_t { cima_direita, cima_esquerda, baixo_direita, baixo_esquerda };
inline constexpr std::array<std::string_view, 4> NOMES_CANTOS{"cima_direita", "cima_esquerda",
                                                              "baixo_direita", "baixo_esquerda"};

// The open mod menu's looks (not the game's own pop-up menus' record of the same name).
struct ConfigMenu {
  std::vector<std::uint64_t> fontes;  // items, in order of preference
  std::vector<std::uint64_t> fontes_titulo;
  std::int16_t topo = 0;  // below the area's top
  std::int16_t altura_titulo = 0;
  std::int16_t altura_item = 0;
  std::int16_t altura_separador = 0;
  std::int16_t margem_x = 0;
  std::int16_t largura_minima = 0;  // inner width
  std::uint8_t cor_fundo = 0;
  std::uint8_t cor_texto = 0;
  std::uint8_t cor_borda = 0;
  std::uint8_t cor_realce = 0;
  std::uint8_t cor_texto_realce = 0;
  std::uint8_t cor_separador = 0;
  std::uint8_t cor_titulo = 0;
  std::uint8_t cor_texto_titulo = 0;
  std::uint8_t cor_dica = 0;  // kept; nothing draws with it
  friend bool operator==(const ConfigMenu&, const ConfigMenu&) = default;
};

struct ConfigPainel {
  std::vector<std::uint64_t> fontes;
  Canto canto = Canto::cima_direita;
  std::int16_t margem = 0;  // from the area's edges and between panels
  std::int16_t folga = 0;   // between a panel's frame and its text
  std::int16_t altura_linha = 0;
  std::uint8_t cor_fundo = 0;
  std::uint8_t cor_texto = 0;
  std::uint8_t cor_titulo = 0;
  std::uint8_t cor_borda = 0;
  friend bool operator==(const ConfigPainel&, const ConfigPainel&) = default;
};

// menus_mods.json. It has no built-in copy: the game screen cannot be built without it.
struct ConfigMenusMods {
  ConfigMenu menu;
  ConfigPainel painel;
  friend bool operator==(const ConfigMenusMods&, const ConfigMenusMods&) = default;

  // sessao::nova loads it once and fails without it, with the session; nothing else
  // loads it.
  static Resultado<ConfigMenusMods> carregar(const recursos::Recursos& recursos);
};

Resultado<ConfigMenusMods> ler_config(const json::Json& valor);

// The answer to a key or a click.
struct RespostaMenuMod {
  enum class Tipo : std::uint8_t { Nada, Fechar, Escolher };
  Tipo tipo = Tipo::Nada;
  std::uint64_t item = 0;  // from 1, with Escolher

  static RespostaMenuMod nada() { return {}; }
  static RespostaMenuMod fechar() { return {Tipo::Fechar, 0}; }
  static RespostaMenuMod escolher(std::uint64_t item) { return {Tipo::Escolher, item}; }
  friend bool operator==(const RespostaMenuMod&, const RespostaMenuMod&) = default;
};

// An open mod menu: a copy of the declared menu, laid out once when opened.
struct MenuMod {
  std::optional<std::size_t> realce;
  std::string nome_mod;
  std::string titulo;
  Tecla tecla_do_menu;  // the menu's key (`tecla` is the key handler)
  std::vector<std::string> itens;
  std::vector<Retangulo> retangulos;     // one per item; empty for a separator atop a column
  std::vector<std::int16_t> divisorias;  // the x of each line between two columns
  Retangulo caixa;
  Retangulo area_titulo;

  static MenuMod abrir(const ConfigMenu& config, Fontes fontes, const scripts::MenuRegistrado& menu,
                       Retangulo area);

  // Highlights the item under the point (not a separator); whether the highlight changed.
  bool realcar_em(std::int32_t x, std::int32_t y);
  // By SDL's key name: "Down", "Up", "Escape", "Return", "Keypad Enter".
  RespostaMenuMod tecla(std::string_view nome);
  RespostaMenuMod clique(std::int32_t x, std::int32_t y) const;
  void desenhar(Quadro& quadro, Fontes fontes, const ConfigMenu& config) const;
};

// The panels in list order, stacked from the configured corner of `area`.
void desenhar_paineis(Quadro& quadro, Fontes fontes, const ConfigMenusMods& config,
                      std::span<const scripts::PainelRegistrado> paineis, Retangulo area);

// The first present font of the list, or none.
const Fonte* fonte_da_lista(std::span<const std::uint64_t> lista, Fontes fontes);
// The text's width in the font's codes; without a font, 8 pixels per character.
std::int64_t largura_texto(const Fonte* fonte, std::string_view texto);
// The text's ink in `cor` with its top-left at (x, y), clipped to the surface and its clip
// rectangle; nothing without a font.
void escrever_texto(Quadro& quadro, const Fonte* fonte, std::int64_t x, std::int64_t y,
                    std::string_view texto, std::uint8_t cor);

}  // namespace engine::core::menus_mods
