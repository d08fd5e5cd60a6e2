/*
 * Reads a big-endian table made of a two-byte count and packed 20-byte records, keeping a position
 * and a font flag from each.
 */
#include "formats/info.hpp"

namespace engine::formats::info {

namespace {
constexpr std::uint64_t kTamanhoTrecho = 20;
}

std::int16_t numero_de_trechos(Span tabela) {
  const auto n = u16be(tabela, 0);
  if (!n) return 0;
  const auto com_sinal = static_cast<std::int16_t>(*n);
  return com_sinal > 0 ? com_sinal : std::int16_t{0};
}

std::vector<TrechoEstilo> ler_trechos_de_estilo(Span tabela, std::int64_t n) {
  std::vector<TrechoEstilo> trechos;
  for (std::int64_t k = 0; k < n; ++k) {
    const std::uint64_t inicio = 2 + kTamanhoTrecho * static_cast<std::uint64_t>(k);
    // Record 1 starts at byte 22 and so needs a table of at least 42 bytes.
    if (!cabe(tabela, inicio, kTamanhoTrecho)) break;
    TrechoEstilo t;
    t.posicao = *u32be(tabela, inicio);
    // Set only for the byte pair 01 00, a big-endian 256.
    t.segunda_fonte = tabela[inicio + 10] == 1 && tabela[inicio + 11] == 0;
    trechos.push_back(t);
  }
  return trechos;
}

std::vector<TrechoEstilo> ler_trechos_de_estilo(Span tabela) {
  return ler_trechos_de_estilo(tabela, numero_de_trechos(tabela));
}

}  // namespace engine::formats::info
