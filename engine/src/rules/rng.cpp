#include "rules/rng.hpp"

#include "base/base.hpp"

namespace engine::rules::rng {

std::uint16_t SRand1(std::uint16_t& palavra, std::uint16_t n) {
  if (n == 0) erro_interno("SRand1(0) would divide by zero");
  return static_cast<std::uint16_t>(avancar_srand1(palavra) % n);
}

std::int32_t RRand(std::uint32_t& palavra, std::int32_t n) {
  if (n <= 0) erro_interno("RRand with n ≤ 0");
  return static_cast<std::int32_t>(rand15(palavra)) % n;
}

Palavras semear(std::uint16_t semente) {
  Palavras p;
  // The seeding constants differ from the step's 0x1BF5; bit 15 of the seed is shifted out.
  const bool topo = (semente & 0x8000u) != 0;
  p.srand1 = static_cast<std::uint16_t>((semente << 1) ^ (topo ? 0x7557u : 0x6EA2u));
  p.rrand = semente;
  const unsigned k = p.srand1 & 0x7Fu;
  for (unsigned i = 0; i < k; ++i) avancar_rrand(p.rrand);
  return p;
}

}  // namespace engine::rules::rng
