#pragma once
// A help topic laid out in lines: a game font for every run, words filled up to a width, tab
// stops, pictures standing in the text flow, each piece with its hotspot, each line with its
// height and baseline, and the line aligned. The main window, the pop-up window, their drawing
// and their clicks all use these lines.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/base.hpp"
#include "core/ajuda/fontes.hpp"

namespace engine::core::ajuda {

struct Ajuda;

// Hotspot kinds of a piece.
inline constexpr std::uint8_t kSalto = 0;
inline constexpr std::uint8_t kPopup = 1;
inline constexpr std::uint8_t kSemSalto = 2;

struct PedacoAjuda {
  std::optional<Bytes> texto;      // trailing spaces included; none for a picture
  std::uint16_t imagem = 0;        // a picture piece's number
  std::uint64_t fonte = 0;         // index into the game fonts of a text piece
  std::int32_t largura_texto = 0;  // without the trailing spaces
  std::uint32_t alvo = 0;          // topic number of the hotspot
  std::uint8_t tipo_salto = kSemSalto;
  std::int32_t x = 0;        // from the left of the area laid out into
  std::int32_t largura = 0;  // trailing spaces included; a picture's width

  friend bool operator==(const PedacoAjuda&, const PedacoAjuda&) = default;
};

struct LinhaAjuda {
  std::vector<PedacoAjuda> pedacos;
  std::int32_t y = 0;       // from the top of the topic's text
  std::int32_t altura = 0;  // ascent + descent
  std::int32_t base = 0;    // ascent

  friend bool operator==(const LinhaAjuda&, const LinhaAjuda&) = default;
};

// The hotspot under a position of a line; `tipo_salto` kSemSalto when none.
struct SaltoNaLinha {
  std::uint32_t alvo = 0;
  std::uint8_t tipo_salto = kSemSalto;
  std::int32_t topo = 0;  // the line's top
  std::int32_t altura = 0;
  std::int32_t x = 0;
  std::int32_t largura = 0;

  friend bool operator==(const SaltoNaLinha&, const SaltoNaLinha&) = default;
};

// The game font index for a help-file font number: the configured map's exact size and weight,
// else the nearest size of that weight (the earlier on a tie), else `fonte_padrao`.
std::uint64_t fonte_do_numero(const Ajuda& ajuda, std::uint64_t numero);

// The lines of topic `topico` laid out from `x0` into `largura` pixels; none for a topic index
// outside the file. Every coordinate is worked out in 64 bits and kept within 32.
std::vector<LinhaAjuda> quebrar_linhas(const Ajuda& ajuda, FontesJogo fontes_jogo,
                                       std::size_t topico, std::int32_t x0, std::int32_t largura);

SaltoNaLinha salto_na_linha(const LinhaAjuda& linha, std::int64_t x);

// The height of laid-out text: the last line's top plus its height, 0 without lines.
std::int64_t altura_do_texto(std::span<const LinhaAjuda> linhas);

}  // namespace engine::core::ajuda
