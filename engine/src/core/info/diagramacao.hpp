#pragma once
// The info cards' styled texts word-wrapped into rectangles and drawn in a normal and a bold font:
// character widths, the line-breaking walk that cuts a text into pieces of one line and one style,
// the line count that sizes the pop-up, and the drawing of the pieces.

#include <cstdint>
#include <vector>

#include "core/info/cartas.hpp"
#include "core/info/config.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::info {

using formats::fonte::Fonte;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

struct FontesTexto {
  const Fonte& normal;
  const Fonte& negrito;
};

// One piece of laid-out text, on one line and in one style; bytes [inicio, fim).
struct PedacoLinha {
  std::uint64_t linha = 0;
  std::uint64_t inicio = 0;
  std::uint64_t fim = 0;
  std::int32_t x = 0;  // from the left of the line
  bool negrito = false;
  friend bool operator==(const PedacoLinha&, const PedacoLinha&) = default;
};

// The width of the one-byte text in the style's font.
std::uint32_t largura_caractere(const FontesTexto& fontes, std::uint8_t byte, bool negrito);
// The larger of the two fonts' line heights.
std::int64_t altura_linha(const FontesTexto& fontes);

// The pieces of at most `maximo` lines at width `largura`. A line that cannot make headway (a
// break before its first character, a bold run whose word does not fit) repeats as the walk
// would repeat it, up to the limit; the lines never exceed the visible length plus one.
std::vector<PedacoLinha> quebrar_linhas(const TextoEstilizado& texto, std::int32_t largura,
                                        std::uint64_t maximo, const FontesTexto& fontes);
// The number of lines at that width, at most the visible length plus one.
std::uint64_t contar_linhas(const TextoEstilizado& texto, std::int32_t largura,
                            const FontesTexto& fontes);

// The text laid out in the rectangle (as many lines as fit) and drawn in `cor_texto` from its
// top-left moved by `deslocamento_texto`; only ink is drawn.
void desenhar_texto(const ConfigInfo& config, Quadro& quadro, const Fonte& fonte_normal,
                    const Fonte& fonte_negrito, const TextoEstilizado& texto, Retangulo retangulo);

}  // namespace engine::core::info
