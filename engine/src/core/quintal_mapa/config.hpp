#pragma once
// quintal_mapa.json: the yard window's box and colours, its titles, the sheared patch grid and
// its polygons, the four view modes with their backdrops and content, the footer, the colony
// colours and population bars, the cursor's looks, the sprites and the boy's balloon, the message
// line, and the strip panel: its template, buttons, keys, numbers and bars.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/quintal_mapa/so_pecas.hpp"
#include "core/quintal_mapa/sprites.hpp"
#include "core/tela_jogo/barras.hpp"
#include "recursos/recursos.hpp"
#include "util.hpp"

namespace engine::core::quintal_mapa {

// Four points (x, y) from a patch's corner.
using Poligono = std::array<Par16, 4>;

// What a mode draws over its backdrop; written in JSON by name.
enum class Conteudo : std::uint8_t { bichos = 0, colonias = 1, barras = 2 };

struct GeometriaPatch {
  std::int16_t colunas = 0;
  std::int16_t linhas = 0;
  std::int16_t passo_x = 0;
  std::int16_t passo_y = 0;
  std::int16_t inclinacao = 0;  // each row's shift against the row above
  friend bool operator==(const GeometriaPatch&, const GeometriaPatch&) = default;
};

struct CoresColonia {
  std::uint8_t preta = 0;  // only black ants on the patch
  std::uint8_t ambas = 0;
  std::uint8_t vermelha = 0;
  friend bool operator==(const CoresColonia&, const CoresColonia&) = default;
};

// Two population bars per patch, from the patch's corner.
struct Barras {
  std::int16_t x_preta = 0;
  std::int16_t x_vermelha = 0;
  std::int16_t largura = 0;
  std::int16_t base_y = 0;  // the bars' bottom edge, exclusive
  std::uint8_t cor_preta = 0;
  std::uint8_t cor_vermelha = 0;
  friend bool operator==(const Barras&, const Barras&) = default;
};

// Neither colour: the mode shows no cursor.
struct EstiloCursor {
  std::optional<std::uint8_t> contorno;
  std::optional<std::uint8_t> preenchimento;
  friend bool operator==(const EstiloCursor&, const EstiloCursor&) = default;
};

struct ModoQuintal {
  std::vector<BitmapPosto> bitmaps;  // from the client corner, opaque, in order
  Conteudo conteudo = Conteudo::bichos;
  bool mostra_menino_dentro = false;  // the boy drawn whatever BoyHere is
  friend bool operator==(const ModoQuintal&, const ModoQuintal&) = default;
};

struct MensagemQuintal {
  std::uint16_t janela = 0;  // the template holding the object
  std::string objeto;        // compared byte for byte
  std::uint64_t fonte = 0;   // index into the interface's fonts
  friend bool operator==(const MensagemQuintal&, const MensagemQuintal&) = default;
};

// Objects of the strip template that show the stored queens and the colonies of each side.
struct DadosFaixa {
  std::uint8_t fonte = 0;
  std::string rainhas;
  std::string colonias_pretas;
  std::string colonias_vermelhas;
  friend bool operator==(const DadosFaixa&, const DadosFaixa&) = default;
};

struct AtalhoQuintal {
  std::string tecla;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  AcaoQuintal acao = AcaoQuintal::Abrir;
  friend bool operator==(const AtalhoQuintal&, const AtalhoQuintal&) = default;
};

struct ConfigQuintalMapa {
  std::uint16_t janela = 0;               // kept, not used
  std::uint16_t faixa = 0;                // the strip template
  std::array<std::int16_t, 4> externo{};  // the box: x, y, width, height
  std::int16_t altura_titulo = 0;
  std::uint8_t cor_linha = 0;
  std::uint8_t cor_titulo = 0;
  std::uint8_t cor_botao = 0;
  std::uint8_t cor_fundo = 0;
  std::vector<std::string> titulos;  // by mode; any length
  Par16 origem_patches{};            // the map origin from the client corner
  GeometriaPatch patch;
  Poligono poligono_cursor{};  // its first point is the hit test's reference
  Poligono poligono_colonia{};
  std::int16_t ajuste_cursor_modos_0_1 = 0;
  std::vector<ModoQuintal> modos;  // one per YardMode
  BitmapPosto rodape;
  CoresColonia cores_colonia;
  Barras barras;
  std::vector<EstiloCursor> cursor;  // one per YardMode
  std::uint8_t transparente = 0;     // the sprites' transparent colour
  Sprites sprites;
  BalaoMenino balao_menino;
  std::optional<MensagemQuintal> mensagem;  // none: no message line
  std::string botao_abrir;                  // an object of the game screen's strip
  std::map<std::string, AcaoQuintal> botoes_faixa;
  std::vector<std::string> botao_do_modo;       // one per YardMode
  std::array<std::string, 2> botoes_rainhas{};  // automatic, manual
  std::vector<AtalhoQuintal> teclas;
  DadosFaixa dados_faixa;
  tela_jogo::ConfigBarrasFaixa barras_faixa;  // absent: no bars, no numbers

  // The record alone, without the item-count and grid checks of QuintalMapa::carregar.
  static Resultado<ConfigQuintalMapa> ler_json(const json::Json& valor);
  // The first key entry matching the key (name ignoring ASCII case, modifiers exactly).
  std::optional<AcaoQuintal> procurar_tecla(const Tecla& tecla) const;
  friend bool operator==(const ConfigQuintalMapa&, const ConfigQuintalMapa&) = default;
};

}  // namespace engine::core::quintal_mapa

template <>
struct engine::json::Enumeracao<engine::core::quintal_mapa::Conteudo> {
  static constexpr std::array<std::string_view, 3> nomes{"bichos", "colonias", "barras"};
};
