#pragma once
// The info cards of the installed game: a card's title and body objects (pictures with hot spots,
// text rectangles), and its texts with their style runs, read tolerantly: a malformed object
// gives what could be read before the fault.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "core/info/config.hpp"
#include "formats/bytes.hpp"
#include "formats/info.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::info {

// A style run: from `posicao` (the run's first byte) on, bold when `segunda_fonte` is set.
using formats::info::TrechoEstilo;

// Texts and style tables are cut at 64 KiB: no card shows more, and the clean-up and the layout
// stay linear in what is kept.
inline constexpr std::size_t kMaximoTexto = 65536;

// Card-area coordinates; right and bottom exclusive.
struct PontoQuente {
  std::int16_t esquerda = 0;
  std::int16_t topo = 0;
  std::int16_t direita = 0;
  std::int16_t base = 0;
  std::int16_t alvo = 0;  // 1 back, 0 or less a pop-up of text -alvo, 2 or more a card
  friend bool operator==(const PontoQuente&, const PontoQuente&) = default;
};

struct Figura {
  std::int16_t imagem = 0;  // bitmap id (bank type 2)
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::vector<PontoQuente> pontos;
  friend bool operator==(const Figura&, const Figura&) = default;
};

struct Texto {
  std::int16_t esquerda = 0;
  std::int16_t topo = 0;
  std::int16_t direita = 0;
  std::int16_t base = 0;
  std::vector<std::int16_t> textos;
  friend bool operator==(const Texto&, const Texto&) = default;
};

using ElementoCarta = std::variant<Figura, Texto>;

struct CartaInfo {
  std::string titulo;  // UTF-8, from the Latin-1 title
  std::vector<ElementoCarta> elementos;
  friend bool operator==(const CartaInfo&, const CartaInfo&) = default;
};

struct TextoEstilizado {
  Bytes bytes;              // the text object after the clean-up
  std::size_t visivel = 0;  // up to the first zero byte, or all
  std::vector<TrechoEstilo> trechos;
  friend bool operator==(const TextoEstilizado&, const TextoEstilizado&) = default;
};

// A bank object by id and type, as `Recursos::objeto` gives it; tests and the fuzz target hand in
// their own.
using LerObjeto = std::function<Resultado<Bytes>(std::uint16_t id, std::uint8_t tipo)>;
LerObjeto leitor_do_hub(const recursos::Recursos& recursos);

// The body (`tipo_corpo`, n) must be read, else its error is the result; a title that cannot be
// read is empty.
Resultado<CartaInfo> ler_carta(const LerObjeto& ler, const ConfigInfo& config, std::int16_t n);
Resultado<CartaInfo> ler_carta(const recursos::Recursos& recursos, const ConfigInfo& config,
                               std::int16_t n);

// The chunks from offset 4 up to the first tag that is neither "PICT" nor "TEXT", or the first
// chunk that does not fit.
std::vector<ElementoCarta> analisar_corpo(formats::Span bytes);

// None when the text object cannot be read; a style object that cannot be read gives no runs.
std::optional<TextoEstilizado> ler_texto_estilizado(const LerObjeto& ler, const ConfigInfo& config,
                                                    std::int16_t id);
std::optional<TextoEstilizado> ler_texto_estilizado(const recursos::Recursos& recursos,
                                                    const ConfigInfo& config, std::int16_t id);

// The runs of the style object, then the text cleaned: each zero byte before the last four bytes
// is removed with the control and high bytes after it, the runs after a removed span moving back.
TextoEstilizado montar_texto_estilizado(formats::Span texto, formats::Span estilo);

// The first `m` big-endian ids from `posicao`, ending at the first that does not fit.
std::vector<std::int16_t> ler_ids(formats::Span bytes, std::uint64_t posicao, std::int64_t m);

}  // namespace engine::core::info
