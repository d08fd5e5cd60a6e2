// Golden games: each game kind from two seeds, run through the running game and saved, must give
// its committed hash. Games left alone last a while.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "core/partida/partida.hpp"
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
    {1, 4321, 0x526dbd14f0d1ce95},
    {1, 27182, 0x19a986fd9b4dceda},
    {2, 4321, 0xe8af5193a90b5b9c},
    {2, 27182, 0xadc91a0f1ab909ea},
    {3, 4321, 0xa6c078847defc075},
    {3, 27182, 0x71c03b4eb46f9a40},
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

// A new quick game that nobody plays lasts its first 2,000 ticks (some two minutes), a tutorial
// twice as long: the shipped values leave the black colony time to feed itself before the red
// one may raid it. (A full game's queen waits on the open yard, where a red ant, the spider or
// the mower may kill her sooner; she is the player's to move.)
TEST(JogosSozinhos, DuramOsPrimeirosMinutos) {
  namespace pt = engine::core::partida;
  for (const bool tutorial : {false, true}) {
    for (std::uint16_t semente = 1; semente <= 8; ++semente) {
      SCOPED_TRACE(fmt::format("{} seed {}", tutorial ? "tutorial" : "quick game", semente));
      std::optional<fixture::JogoNovo> jogo;
      if (tutorial) {
        auto t = fixture::jogo_tutorial(semente);
        ASSERT_TRUE(t) << t.error();
        jogo.emplace(std::move(t->jogo));
      } else {
        auto q = fixture::jogo_novo(1, semente);
        ASSERT_TRUE(q) << q.error();
        jogo.emplace(std::move(*q));
      }
      pt::VistaEdicao vista;
      vista.colunas = 25;
      vista.linhas = 19;
      pt::Partida p = pt::Partida::nova(std::move(jogo->estado), vista, std::move(jogo->regras),
                                        std::move(jogo->simulacao), std::move(jogo->config),
                                        std::move(jogo->avisos));
      if (tutorial) p.iniciar();
      p.sessao.sem_janela = true;
      const int ticks = tutorial ? 4'000 : 2'000;
      for (int t = 1; t <= ticks; ++t) {
        p.tick();
        while (p.avisos.atual() != nullptr) p.fechar_aviso();
        p.tirar_pedidos_interface();
        ASSERT_EQ(p.estado.IsGameOver, 0) << "ended at tick " << t;
      }
    }
  }
}

}  // namespace
