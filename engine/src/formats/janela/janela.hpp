#pragma once
// The game's window layouts (kind 0 bank objects with a kind 1 name table): parsing, the geometric
// questions windows ask of them, drawing into a surface, and the two interface tables kept beside
// them (the layout colour table and the screen position table), and the hit tests over plain
// rectangle lists.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "formats/bitmap.hpp"
#include "formats/bytes.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::formats::janela {

using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// Payloads by object kind. Kinds 0, 1, 2 and 15 carry no data but stay distinct.
struct Tipo0 {
  friend bool operator==(const Tipo0&, const Tipo0&) = default;
};
struct Tipo1 {
  friend bool operator==(const Tipo1&, const Tipo1&) = default;
};
// Kind 2: a two-colour fill.
struct Preenchimento {
  friend bool operator==(const Preenchimento&, const Preenchimento&) = default;
};
// Kind 15: a one-pixel outline.
struct Contorno {
  friend bool operator==(const Contorno&, const Contorno&) = default;
};

// Kinds 5, 9, 16 and 17; the text is UTF-8 (ill-formed bytes replaced).
struct Texto {
  std::uint8_t fonte = 0;
  std::string texto;
  bool fundo = false;  // kinds 5 and 17 fill the rectangle first
  friend bool operator==(const Texto&, const Texto&) = default;
};

// Kind 6.
struct Imagem {
  std::uint16_t id = 0;
  friend bool operator==(const Imagem&, const Imagem&) = default;
};

// Kind 13: `primeira` shows while flag bit 2 is set, `segunda` otherwise.
struct DuasImagens {
  std::uint16_t primeira = 0;
  std::uint16_t segunda = 0;
  friend bool operator==(const DuasImagens&, const DuasImagens&) = default;
};

// Kind 18; the text is decoded as Latin-1.
struct TextoLatin1 {
  std::string texto;
  friend bool operator==(const TextoLatin1&, const TextoLatin1&) = default;
};

// Kinds 19 to 22.
struct Relevo {
  std::uint8_t aneis = 0;
  bool afundado = false;    // kinds 20 and 22
  bool preenchido = false;  // kinds 21 and 22
  friend bool operator==(const Relevo&, const Relevo&) = default;
};

// Any other kind.
struct Outro {
  std::uint8_t tipo = 0;
  friend bool operator==(const Outro&, const Outro&) = default;
};

using Controle = std::variant<Tipo0, Tipo1, Preenchimento, Contorno, Texto, Imagem, DuasImagens,
                              TextoLatin1, Relevo, Outro>;

inline constexpr std::uint16_t kFlagVisivel = 1u << 0;      // drawn and hit-tested
inline constexpr std::uint16_t kFlagAlternativo = 1u << 2;  // second colour, first bitmap

struct ElementoJanela {
  std::string nome;
  Controle controle;
  Retangulo retangulo;  // layout coordinates
  std::uint16_t flags = 0;
  std::uint8_t tipo = 0;
  std::uint8_t extra = 0;  // byte 40, 0 when the object has only its header
  std::uint8_t cor = 0;
  std::uint8_t cor_alternativa = 0;

  bool visivel() const { return (flags & kFlagVisivel) != 0; }
  friend bool operator==(const ElementoJanela&, const ElementoJanela&) = default;
  // The text of a text-carrying kind (5, 9, 16, 17, 18); none for the others.
  const std::string* texto() const;
};

// Three palette indices of one layout colour-table entry.
struct CorElemento {
  std::uint8_t tinta = 0;        // outlines and text
  std::uint8_t fundo = 0;        // fill where x + y is even; behind text
  std::uint8_t fundo_impar = 0;  // fill where x + y is odd
  friend bool operator==(const CorElemento&, const CorElemento&) = default;
};

// One slot of the screen position table.
struct PosicaoTabela {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t largura = 0;
  std::uint16_t altura = 0;
  friend bool operator==(const PosicaoTabela&, const PosicaoTabela&) = default;
};

inline constexpr std::size_t kSlotsPosicao = 40;
using TabelaDePosicoes = std::array<PosicaoTabela, kSlotsPosicao>;

// Element name to action byte; looked up with string views.
using MapaDeAcoes = std::map<std::string, std::uint8_t, std::less<>>;

// A bitmap id to its picture, or nothing when it cannot be had.
using ProvedorDeBitmaps = std::function<std::optional<bitmap::Bitmap>(std::uint16_t)>;

// Point offset on 16 bits, added to layout coordinates with wrap-around.
struct Deslocamento {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  friend bool operator==(const Deslocamento&, const Deslocamento&) = default;
};

struct LayoutJanela;

// A layout placed on the screen: a view of the layout, its offset and the window's action map.
// The layout and the map must outlive the view.
struct JanelaNaTela {
  const LayoutJanela& layout;
  Deslocamento deslocamento;
  const MapaDeAcoes& acoes;

  // Element 0's top-left lands at (x, y).
  static JanelaNaTela na_posicao(const LayoutJanela& layout, std::int16_t x, std::int16_t y,
                                 const MapaDeAcoes& acoes);
  static const MapaDeAcoes& sem_acoes();
  // A view of a temporary would dangle.
  static JanelaNaTela na_posicao(LayoutJanela&&, std::int16_t, std::int16_t,
                                 const MapaDeAcoes&) = delete;
  static JanelaNaTela na_posicao(const LayoutJanela&, std::int16_t, std::int16_t,
                                 MapaDeAcoes&&) = delete;
};

inline constexpr std::uint8_t kSemAcao = 255;

struct LayoutJanela {
  std::vector<ElementoJanela> elementos;  // element 0 is the window itself
  std::uint16_t valor_do_cabecalho = 0;

  // `nomes` is the kind 1 name table, none when there is no such object.
  static Resultado<LayoutJanela> ler(Span bytes, std::optional<Span> nomes);

  // The offset that puts element 0's top-left at (x, y); (x, y) itself for an empty layout.
  Deslocamento deslocamento_para(std::int16_t x, std::int16_t y) const;

  // The first element (element 0 included) named `nome`, moved by the window's offset.
  static std::optional<Retangulo> retangulo(const JanelaNaTela& janela, std::string_view nome);
  static std::optional<std::pair<Retangulo, std::uint8_t>> retangulo_e_cor(
      const JanelaNaTela& janela, std::string_view nome);

  // For each name in order, its first element moved by (dx, dy). Sets `faltou` and stops at the
  // first name that no element bears; leaves `faltou` alone otherwise.
  static std::vector<Retangulo> retangulos(const LayoutJanela& layout,
                                           std::span<const std::string_view> nomes, std::int16_t dx,
                                           std::int16_t dy, bool& faltou);
  static std::vector<Retangulo> retangulos(const LayoutJanela& layout,
                                           std::span<const std::string> nomes, std::int16_t dx,
                                           std::int16_t dy, bool& faltou);

  // Names of the visible elements after element 0 under the point, in object order.
  static std::vector<std::string> elemento_no_ponto(const JanelaNaTela& janela, std::int32_t x,
                                                    std::int32_t y);
  // Index of the last visible element after element 0 under the point; 0 when none.
  static std::size_t topo_no_ponto(const JanelaNaTela& janela, std::int32_t x, std::int32_t y);
  // The action of the first visible name under the point found in the window's map; 255 none.
  static std::uint8_t acao_no_ponto(const JanelaNaTela& janela, std::int32_t x, std::int32_t y);
  // As `acao_no_ponto`, but every element after element 0 counts, visible or not.
  static std::uint8_t acao_no_ponto_todos(const JanelaNaTela& janela, std::int32_t x,
                                          std::int32_t y);

  // Draws the visible elements with element 0's top-left at (x, y). Returns the names of the text
  // elements left for the caller (a "%" in the text, or no font in the slot), in object order.
  static std::vector<std::string> desenhar(Quadro& quadro, const LayoutJanela& layout,
                                           std::int16_t x, std::int16_t y,
                                           std::span<const CorElemento> cores,
                                           const ProvedorDeBitmaps& bitmaps,
                                           std::span<const fonte::FonteCarregada> fontes);
};

// True when x0 <= x < x1 and y0 <= y < y1.
bool contem(const Retangulo& r, std::int32_t x, std::int32_t y);
// The rectangle moved by the offset, each coordinate wrapping on 16 bits.
Retangulo mover(const Retangulo& r, Deslocamento d);

// The layout colour table: header object 128 (count at offset 2), table object 129 (6-byte
// entries, bytes 0, 2 and 3 kept).
Resultado<std::vector<CorElemento>> verificar_tabela_de_cores(Span cabecalho, Span tabela);

// The screen position table: 40 slots of four u16.
Resultado<TabelaDePosicoes> ler_tabela_de_posicoes(Span bytes);

// A rectangle list and the index of the one under the pointer.
struct EstadoRetangulos {
  std::vector<Retangulo> retangulos;
  std::optional<std::size_t> atual;
};

// Stores the first rectangle holding the point (or none) as `atual`; true when `atual` changed.
bool indice_no_ponto(EstadoRetangulos& estado, std::int32_t x, std::int32_t y);

// The byte of `valores` at the index of the first rectangle holding the point; none when no
// rectangle holds it or `valores` is shorter.
std::optional<std::uint8_t> valor_no_ponto(std::span<const Retangulo> retangulos,
                                           std::span<const std::uint8_t> valores, std::int32_t x,
                                           std::int32_t y);

// The yard map window's lookup of its layout elements: the offset that puts element 0 at the
// window's screen position is worked out once; a name gives its first element's rectangle moved
// by it, with the element's colour. The layout must outlive the lookup.
class BuscaDeElementos {
 public:
  BuscaDeElementos(const LayoutJanela& layout, std::int16_t x, std::int16_t y);
  std::optional<std::pair<Retangulo, std::uint8_t>> operator()(std::string_view nome) const;

 private:
  const LayoutJanela* layout_;
  Deslocamento deslocamento_;
};

}  // namespace engine::formats::janela
