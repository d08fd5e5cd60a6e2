#pragma once
// The game's screens drawn from its window layouts (templates): loading a template, drawing it at
// a point or at a slot of the position table with the ring around it, finding a named element on
// the screen, the Windows 3.1 frame and title bar of the game windows, the bitmap provider that
// templates draw their pictures with, and the fonts of the screen description.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "core/interface.hpp"
#include "formats/bitmap.hpp"
#include "formats/fonte.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::telas {

using formats::janela::LayoutJanela;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// A provider of the bank's bitmaps (kind 2 objects), read and decoded anew on every call. A
// bitmap that cannot be had gives nothing and appends "bitmap {id}: {error}" to `avisos`. The
// hub and the list must outlive the provider.
formats::janela::ProvedorDeBitmaps bitmap_do_banco(const recursos::Recursos& recursos,
                                                   std::vector<std::string>& avisos);

// A FONT/NFNT file named by the whole text, or "FILE.FON#Face[@height][+negrito]".
Resultado<formats::fonte::Fonte> carregar_fonte(const recursos::Recursos& recursos,
                                                std::string_view descricao);

// The geometry of a placed game window, screen coordinates.
struct GeometriaJanela {
  Retangulo externo;
  Retangulo barra_titulo;
  Retangulo cliente;
  std::int16_t origem_x = 0;  // a template coordinate plus the origin is a screen coordinate
  std::int16_t origem_y = 0;
  friend bool operator==(const GeometriaJanela&, const GeometriaJanela&) = default;
};

// The title-bar keys of the window configuration (janelas.json holds them among its root keys;
// `ConfigJanelas::titulo` hands them over).
struct ConfigTitulo {
  std::int16_t altura_titulo = 0;
  std::vector<std::uint64_t> fonte_titulo;
  std::pair<std::uint8_t, std::uint8_t> titulo_ativo{};    // bar, text
  std::pair<std::uint8_t, std::uint8_t> titulo_inativo{};  // bar, text
  std::uint8_t cor_linha = 0;
  std::uint8_t cor_fundo = 0;
  std::uint8_t cor_caixa_sistema = 0;
  std::uint8_t cor_traco = 0;
  std::uint8_t cor_sombra = 0;
  friend bool operator==(const ConfigTitulo&, const ConfigTitulo&) = default;
};

// Template `id` (kind 0) with its names (kind 1; a missing names object is no error).
Resultado<LayoutJanela> carregar_modelo(const recursos::Recursos& recursos, std::uint16_t id);

// Draws the template with element 0's top-left at (x, y), clipped to `recorte`; the surface is
// left without a clip. Returns the undrawn text elements' names, then the bitmap warnings.
std::vector<std::string> desenhar_modelo(Quadro& quadro, const recursos::Recursos& recursos,
                                         const interface::Interface& interface,
                                         const LayoutJanela& modelo, std::int16_t x, std::int16_t y,
                                         std::optional<Retangulo> recorte);

// The template at its slot, moved by (dx, dy), with the strip band or the ring.
Resultado<std::vector<std::string>> desenhar_janela(Quadro& quadro,
                                                    const recursos::Recursos& recursos,
                                                    const interface::Interface& interface,
                                                    std::uint16_t slot, const LayoutJanela& modelo,
                                                    std::int16_t dx, std::int16_t dy);

// Template `id` loaded and drawn at slot `id`.
Resultado<std::vector<std::string>> desenhar_janela_por_id(Quadro& quadro,
                                                           const recursos::Recursos& recursos,
                                                           const interface::Interface& interface,
                                                           std::uint16_t id);

// The first element named `nome` placed on the screen, with its first colour index.
Resultado<std::pair<Retangulo, std::uint8_t>> retangulo_do_objeto(
    const interface::Interface& interface, std::uint16_t slot, const LayoutJanela& modelo,
    std::string_view nome, std::int16_t dx, std::int16_t dy);

// The Windows 3.1 title bar in `geometria.barra_titulo`; each byte of `texto` is a font code.
void desenhar_titulo(Quadro& quadro, const interface::Interface& interface,
                     const ConfigTitulo& config, const GeometriaJanela& geometria,
                     formats::Span texto, bool ativo);
// The window's fill and outline, then its title bar.
void desenhar_moldura_janela(Quadro& quadro, const interface::Interface& interface,
                             const ConfigTitulo& config, const GeometriaJanela& geometria,
                             formats::Span texto, bool ativo);

// ---------------------------------------------------------------------------------------------
// The screen sequence of telas.json: full screens shown one after the other, each closed by time
// or by an input it lists.

inline constexpr std::string_view ARQUIVO_TELAS = "telas.json";

// An input that closes a screen early; written in JSON as its name.
enum class Gatilho : std::uint8_t { espaco, clique, qualquer_tecla };

// The inputs the opening screens report to a running sequence.
inline constexpr std::uint8_t ENTRADA_ESPACO = 0;
inline constexpr std::uint8_t ENTRADA_CLIQUE = 1;
inline constexpr std::uint8_t ENTRADA_OUTRA_TECLA = 2;

// A bank bitmap (kind 2) drawn opaquely with its top-left at (x, y).
struct BitmapNaTela {
  std::uint16_t id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const BitmapNaTela&, const BitmapNaTela&) = default;
};

// A template drawn at its own slot of the position table.
struct JanelaNaTela {
  std::uint16_t id = 0;
  friend bool operator==(const JanelaNaTela&, const JanelaNaTela&) = default;
};

struct Tela {
  std::string nome;
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  std::uint8_t fundo = 0;
  std::vector<BitmapNaTela> bitmaps;
  std::vector<JanelaNaTela> janelas;
  std::uint32_t duracao_ticks = 0;
  std::vector<Gatilho> fechar_com;
  friend bool operator==(const Tela&, const Tela&) = default;
};

struct Sequencia {
  std::uint32_t ms_por_tick = 0;
  std::vector<Tela> telas;
  friend bool operator==(const Sequencia&, const Sequencia&) = default;

  // telas.json through the hub (mods and overrides applied); errors "{description}: {message}".
  static Resultado<Sequencia> carregar(const recursos::Recursos& recursos,
                                       std::string_view arquivo = ARQUIVO_TELAS);
};

// A running sequence; it only moves forward and is over once `atual` reaches the screen count.
struct SequenciaEmCurso {
  Sequencia sequencia;
  std::size_t atual = 0;
  std::uint64_t decorrido_ms = 0;

  bool terminada() const { return atual >= sequencia.telas.size(); }
  // The screen shown, none once the sequence is over.
  const Tela* tela_atual() const { return terminada() ? nullptr : &sequencia.telas[atual]; }

  // One input (ENTRADA_*): closes the screen when its `fechar_com` accepts it. The new `atual`.
  std::size_t gatilho(std::uint8_t entrada);
  // One turn's timing: the whole milliseconds of `desde_o_turno_anterior` are added (its fraction
  // is dropped); at `duracao_ticks` x `ms_por_tick` the next screen starts. The new `atual`.
  std::size_t passar_tempo(std::chrono::nanoseconds desde_o_turno_anterior);
};

// A drawn screen and what it could not draw.
struct TelaDesenhada {
  Quadro quadro;
  std::vector<std::string> relatorio;
};

// The screen on a new surface: `fundo`, then its bitmaps, then its windows. A screen bitmap that
// cannot be read or decoded is an error, unlike a template's.
Resultado<TelaDesenhada> desenhar_tela(const Tela& tela, const recursos::Recursos& recursos,
                                       const interface::Interface& interface);

// Bank bitmap `id` decoded; none on any failure, without a message.
std::optional<formats::bitmap::Bitmap> carregar_bitmap(const recursos::Recursos& recursos,
                                                       std::uint16_t id);

// A screen's `nome` names its export file: it must be a plain file name, a single piece that the
// hub's safe-name check accepts.
Resultado<void> verificar_nome_de_arquivo(const Tela& tela);

}  // namespace engine::core::telas
