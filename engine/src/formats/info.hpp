#pragma once
// The style-run table that an information window's text carries beside it (a bank object).

#include <cstdint>
#include <vector>

#include "formats/bytes.hpp"

namespace engine::formats::info {

// One style run of an information window's text: from `posicao` on, in the second text font when
// `segunda_fonte` is set.
struct TrechoEstilo {
  std::uint32_t posicao = 0;
  bool segunda_fonte = false;
  friend bool operator==(const TrechoEstilo&, const TrechoEstilo&) = default;
};

// The run count of a style-run table (big-endian i16 at 0); 0 below 2 bytes or when not positive.
std::int16_t numero_de_trechos(Span tabela);

// Runs 0 to `n` - 1 of the table, ending early at the first one not wholly inside it.
std::vector<TrechoEstilo> ler_trechos_de_estilo(Span tabela, std::int64_t n);
// The same with the table's own count.
std::vector<TrechoEstilo> ler_trechos_de_estilo(Span tabela);

}  // namespace engine::formats::info
