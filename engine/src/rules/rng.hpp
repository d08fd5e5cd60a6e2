#pragma once
// The two random generators of the simulation, bit for bit as the original game computes them:
// SRand1, a 16-bit shift register, and RRand, a 32-bit linear congruential generator. Their words
// live in the game state; these functions take the word by reference and step it in place.

#include <cstdint>

namespace engine::rules::rng {

// One SRand1 step: shift left by one (16 bits), XOR 0x1BF5 when bit 15 was set. Returns the new
// word, for callers that take its bits rather than a remainder.
constexpr std::uint16_t avancar_srand1(std::uint16_t& palavra) {
  const bool topo = (palavra & 0x8000u) != 0;
  palavra = static_cast<std::uint16_t>((palavra << 1) ^ (topo ? 0x1BF5u : 0u));
  return palavra;
}

// One step, then the new word mod n. n = 0 is a programming error (table loaders refuse such
// bounds) and ends the program.
std::uint16_t SRand1(std::uint16_t& palavra, std::uint16_t n);

// One RRand step: word × 214013 + 2531011 modulo 2^32. Returns the new word.
constexpr std::uint32_t avancar_rrand(std::uint32_t& palavra) {
  palavra = palavra * 214013u + 2531011u;
  return palavra;
}

// One step, then bits 16..30 of the new word (0..32767), which some callers reduce themselves.
constexpr std::uint16_t rand15(std::uint32_t& palavra) {
  return static_cast<std::uint16_t>((avancar_rrand(palavra) >> 16) & 0x7FFFu);
}

// One step, then rand15 mod n. n ≤ 0 is a programming error and ends the program.
std::int32_t RRand(std::uint32_t& palavra, std::int32_t n);

struct Palavras {
  std::uint16_t srand1 = 0;
  std::uint32_t rrand = 0;
};

// The two words a game seed starts from, before the world generator draws anything.
Palavras semear(std::uint16_t semente);

}  // namespace engine::rules::rng
