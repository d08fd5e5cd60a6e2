#pragma once
// The yard window: the whole back yard as a sheared grid of patches in one of four view modes
// (YardMode 0 yard, 1 house, 2 strategic, 3 graph), drawn in its own box with a title bar, and
// its strip panel along the status strip. Built once from quintal_mapa.json and the banks, then
// only read: the drawing, the patch under a point and the strip.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "core/edicao/edicao.hpp"
#include "core/interface.hpp"
#include "core/quintal_mapa/config.hpp"
#include "core/troca_patch.hpp"
#include "formats/bitmap.hpp"
#include "formats/fonte.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::partida {
struct EstadoBotao;
}

namespace engine::core::quintal_mapa {

using formats::janela::LayoutJanela;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;
using rules::estado::Estado;
using rules::estado::Ponto;

// A polygon point on the surface. 64-bit, so that a patch corner far off the grid never wraps.
struct PontoPoligono {
  std::int64_t x = 0;
  std::int64_t y = 0;
  friend bool operator==(const PontoPoligono&, const PontoPoligono&) = default;
};
using QuatroPontos = std::array<PontoPoligono, 4>;

struct Pixel {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// The pixels whose centres lie inside the polygon p0-p1-p2-p3-p0, row by row from the top, left
// to right: on each row (centre y + 0.5) from the smallest to the largest edge crossing, half
// open. Meant for polygons of a modest size: the drawing walks only the rows and columns it can
// write (`preencher_poligono`).
std::vector<Pixel> pixels_do_poligono(const QuatroPontos& pontos);
// The same pixels written in one colour, only those inside the surface and its clip visited.
void preencher_poligono(Quadro& quadro, const QuatroPontos& pontos, std::uint8_t cor);
// Four lines p0-p1, p1-p2, p2-p3, p3-p0 with their end points, as the integer line algorithm
// walks them; only the pixels that can land in the surface and its clip are visited.
void contorno_poligono(Quadro& quadro, const QuatroPontos& pontos, std::uint8_t cor);

// A user button as the strip draws it: its object, its two pictures (the low half for the
// second look, the high half for the first) and its pressed look.
struct BotaoUsuarioFaixa {
  std::string nome;
  std::uint32_t figura = 0;
  bool pressionado = false;

  // From the running game's state of a button: (selected, normal) pictures, pressed when on.
  static BotaoUsuarioFaixa da_partida(const partida::EstadoBotao& botao);
  friend bool operator==(const BotaoUsuarioFaixa&, const BotaoUsuarioFaixa&) = default;
};

struct QuintalMapa {
  ConfigQuintalMapa config;
  LayoutJanela modelo;                                       // the strip template
  std::vector<Bytes> textos_balao;                           // the boy's sentences, Latin-1
  std::map<std::uint16_t, formats::bitmap::Bitmap> imagens;  // every picture the banks had
  std::optional<Retangulo> caixa_mensagem;                   // from the box's top-left corner
  std::uint8_t cor_mensagem = 0;  // an entry of the interface's colour table
  Par16 posicao{};                // where the strip template is drawn

  // quintal_mapa.json through the hub (a repeated key keeps its last value), read and checked.
  static Resultado<ConfigQuintalMapa> carregar(const recursos::Recursos& recursos);
  // The item counts and the grid; the first failing check's message.
  static Resultado<void> verificar(const ConfigQuintalMapa& config);
  // The strip template and its position, the pictures, the sentences and the message line.
  static Resultado<QuintalMapa> montar(ConfigQuintalMapa config, const recursos::Recursos& recursos,
                                       const interface::Interface& interface);

  // YardMode clamped to 0..3.
  static std::size_t modo(const Estado& estado);
  // The client area: the box less its border and title band, far edges exclusive.
  Retangulo area_cliente() const;
  PontoPoligono origem_mapa() const;
  PontoPoligono canto_do_patch(std::int64_t coluna, std::int64_t linha) const;
  // The polygon's points on patch (coluna, linha), its corner moved `dx` to the right.
  QuatroPontos no_patch(const Poligono& poligono, std::int64_t coluna, std::int64_t linha,
                        std::int64_t dx = 0) const;
  // The patch (column, row) under a surface point of the client area, none elsewhere.
  std::optional<Ponto> patch_no_ponto(std::int32_t x, std::int32_t y) const;

  // The yard box: frame, backdrop, the mode's content, footer and cursor; clipped to the client
  // area after the frame, with the clip off at the end. `fonte_balao` is the interface's font of
  // the boy's balloon, none when it is not loaded.
  void desenhar(Quadro& quadro, const Estado& estado,
                const formats::fonte::Fonte* fonte_balao) const;
  // The message line in its box, the text (the message font's codes) centred when that font is
  // loaded; without a text only the box.
  void desenhar_mensagem(Quadro& quadro, const interface::Interface& interface,
                         std::optional<formats::Span> texto) const;
  // The sentence the boy's balloon shows now, or none (mode, boy, message and font checked).
  const Bytes* frase_do_menino(const Estado& estado, const formats::fonte::Fonte* fonte) const;
  void desenhar_balao_menino(Quadro& quadro, const Estado& estado,
                             const formats::fonte::Fonte* fonte) const;
  // Picture n with its top-left at the map origin plus (x, y), the transparent colour skipped.
  void desenhar_sprite(Quadro& quadro, std::uint16_t n, std::int64_t x, std::int64_t y) const;
  // The frame's offset and its measured adjustment, keyed by the frame in decimal.
  static Par16 deslocamento_sprite(const SpriteQuadros& sprite, std::int16_t quadro);

  // The strip panel: background, the template with the user buttons' pictures and the mode and
  // queen buttons pressed as the state says, then (with `com_valores`) the bars and the three
  // numbers; without values the numbers' boxes are painted blank. What was left undrawn.
  std::vector<std::string> construir(Quadro& quadro, const recursos::Recursos& recursos,
                                     const interface::Interface& interface, const Estado& estado,
                                     std::span<const BotaoUsuarioFaixa> botoes,
                                     bool com_valores) const;
};

// The yard window as the patch swap sees it: the patch under a point, and the map view's
// remembered yard point following the chosen patch.
class JanelaTroca final : public troca_patch::JanelaQuintal {
 public:
  JanelaTroca(const QuintalMapa& mapa, edicao::VistaEdicao& vista) : mapa_(mapa), vista_(vista) {}
  std::optional<Ponto> patch_no_ponto(std::int32_t x, std::int32_t y) const override {
    return mapa_.patch_no_ponto(x, y);
  }
  void selecionar_patch(Ponto patch) override { vista_.pontos[0] = {patch.x, patch.y}; }

 private:
  const QuintalMapa& mapa_;
  edicao::VistaEdicao& vista_;
};

}  // namespace engine::core::quintal_mapa
