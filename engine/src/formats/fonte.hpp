#pragma once
// The game's bitmap fonts: Windows .FNT 2.0 fonts (alone or inside an NE .FON file) and big-endian
// Macintosh FONT resources, folded to one type that measures 8-bit text and renders coverage masks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::fonte {

// Rendered text: one byte per pixel, rows top first, 1 = ink.
struct Mascara {
  Bytes pixels;
  std::size_t largura = 0;
  std::size_t altura = 0;
};

// The largest mask a text renders into (64 Mi pixels); a larger text gives an empty 0×0 mask.
inline constexpr std::size_t MAXIMO_PIXELS_MASCARA = std::size_t{1} << 26;

// Rendered text as rows of bits: pixel x of row r is bit x % 64 of word r * palavras + x / 64,
// with `palavras_por_linha(largura)` words a row. Drawing reads glyph bits a byte at a time into
// storage the caller owns, so a line of text needs no allocation and no byte per pixel.
constexpr std::size_t palavras_por_linha(std::size_t largura) {
  return largura / 64 + 1;
}

struct EntradaGlifo {
  std::uint16_t largura = 0;
  std::uint16_t deslocamento = 0;  // from the start of `dados`
};

// A Windows .FNT 2.0 font.
struct FonteFnt {
  std::string nome;
  std::vector<EntradaGlifo> tabela_de_glifos;  // (ultimo - primeiro) + 2 entries
  Bytes dados;                                 // the whole resource, read in place when rendering
  std::uint16_t altura = 0;
  std::uint16_t ascendente = 0;
  std::uint8_t negrito = 0;  // added to every advance; bit 0 also smears each pixel rightwards
  std::uint8_t primeiro = 0;
  std::uint8_t ultimo = 0;
  std::uint8_t padrao = 0;
};

// A Macintosh FONT resource (first character 0).
struct FonteMac {
  Bytes bits;                           // the strike, `bytes_por_linha` * `altura` bytes
  std::vector<std::uint16_t> locais;    // strike column where each glyph starts
  std::vector<std::uint16_t> larguras;  // high byte offset, low byte advance; 0xFFFF = no glyph
  std::size_t ultimo = 0;
  std::size_t altura = 0;
  std::size_t bytes_por_linha = 0;
  std::int16_t kern_max = 0;
};

enum class TipoFonte : std::uint8_t { fnt, mac };

struct Fonte {
  std::variant<FonteFnt, FonteMac> forma;

  TipoFonte tipo() const { return forma.index() == 0 ? TipoFonte::fnt : TipoFonte::mac; }
  const FonteFnt* fnt() const { return std::get_if<FonteFnt>(&forma); }
  FonteFnt* fnt() { return std::get_if<FonteFnt>(&forma); }
  const FonteMac* mac() const { return std::get_if<FonteMac>(&forma); }
  FonteMac* mac() { return std::get_if<FonteMac>(&forma); }

  // Face name; a FONT resource has none.
  std::string_view nome() const;
  // The stored pixel height, the one `escolher` compares.
  std::size_t altura_pixels() const;
  // Line height, that of every rendered mask: the .FNT height, the FONT strike height less one.
  std::size_t altura() const;
  // First and last character codes (a FONT always starts at 0).
  std::size_t primeiro() const;
  std::size_t ultimo() const;
  // .FNT: the code lies in primeiro..ultimo. FONT: the code is at most `ultimo`, inside the glyph
  // table and not marked 0xFFFF there.
  bool tem_glifo(std::uint32_t codigo) const;
  // Synthetic bold spacing (always 0 for a FONT resource).
  std::uint8_t negrito() const;
  // Marks a .FNT font bold (negrito = 1); a FONT resource has no synthetic bold.
  void marcar_negrito();

  // The text (UTF-8) folded character by character with `codigo_do_caractere`.
  Bytes glifos(std::string_view texto) const;
  std::size_t largura(Span codigos) const;
  Mascara renderizar(Span codigos) const;
  // ORs the ink of the text's first `largura` pixels into `bits` (altura() rows, see
  // `palavras_por_linha`); `largura` is normally largura(codigos), measured once by the caller.
  // Nothing is drawn when `bits` is too short.
  void renderizar_bits(Span codigos, std::size_t largura, std::span<std::uint64_t> bits) const;
};

// A text line's bits (see `palavras_por_linha`), rendered by `Fonte::renderizar_bits` into
// storage of its own: on the stack when the line fits, as menu, window and dialog texts do, on the
// heap otherwise. Its rows point into itself, so it is neither copied nor moved.
class BitsTexto {
 public:
  BitsTexto(const Fonte& fonte, Span codigos, std::size_t largura);
  BitsTexto(const BitsTexto&) = delete;
  BitsTexto& operator=(const BitsTexto&) = delete;

  std::size_t palavras() const { return palavras_; }
  // The words of row `r` (below the font's height).
  const std::uint64_t* linha(std::size_t r) const { return bits_ + r * palavras_; }

 private:
  std::array<std::uint64_t, 512> pilha_;
  std::vector<std::uint64_t> monte_;
  std::uint64_t* bits_ = nullptr;
  std::size_t palavras_ = 0;
};

// A loaded font of a font list, shared by every entry that names the same one; null where it
// failed to load.
using FonteCarregada = std::shared_ptr<const Fonte>;

Resultado<std::vector<Fonte>> ler_fon(Span bytes);
Resultado<Fonte> ler_fnt(Span bytes);
Resultado<Fonte> ler_font_mac(Span bytes);

// The first font named `nome` (byte for byte) and, when given, of that height; the others are
// dropped.
std::optional<Fonte> escolher(std::vector<Fonte> fontes, std::string_view nome,
                              std::optional<std::uint64_t> altura);

// One character folded to an 8-bit code: ASCII itself, accented Latin letters to the plain letter,
// anything else "?".
std::uint8_t codigo_do_caractere(char32_t c);

}  // namespace engine::formats::fonte
