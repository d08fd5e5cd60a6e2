// Golden games: each game kind from two seeds, run through the running game and saved, must give
// its committed hash.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "fixture/jogos_dourados.hpp"

namespace {

constexpr std::uint32_t TICKS = 10'000;

struct JogoDourado {
  std::int16_t tipo;  // 1 quick, 2 full, 3 experimental
  std::uint16_t semente;
  std::uint64_t hash;  // FNV-1a 64 of the saved file after TICKS ticks, or at the game's end
};

// A rules change that changes a game updates its value here on purpose, and its issue's note says
// why; a change nobody explains is a fault.
constexpr std::array<JogoDourado, 6> JOGOS{{
    {1, 4321, 0x5df0bdd688adccf1},
    {1, 27182, 0xa5237b6fc691d66a},
    {2, 4321, 0xd858eb028708064c},
    {2, 27182, 0x789ad59008602c24},
    {3, 4321, 0x2e6edc28446ad1c7},
    {3, 27182, 0xefac9cd1d0418c66},
}};

TEST(JogosDourados, HashDoSaveDepoisDeDezMilTicks) {
  for (const JogoDourado& j : JOGOS) {
    SCOPED_TRACE(fmt::format("kind {} seed {}", j.tipo, j.semente));
    const auto bytes = fixture::jogo_dourado(j.tipo, j.semente, TICKS);
    ASSERT_TRUE(bytes) << bytes.error();
    const std::uint64_t hash = fixture::fnv1a64(*bytes);
    EXPECT_EQ(hash, j.hash) << fmt::format("new value: {{{}, {}, 0x{:016x}}}", j.tipo, j.semente,
                                           hash);
  }
}

}  // namespace
