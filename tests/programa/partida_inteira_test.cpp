// Whole games through the windowless run: every game kind and a few seeds, ticked in steps of
// 1,000, keep the state's invariants the whole way.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/partida/inicio.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "programa/jogo.hpp"
#include "recursos/recursos.hpp"

namespace {

namespace pt = engine::core::partida;
using engine::rules::estado::EntradaFormiga;
using engine::rules::estado::Estado;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers run some ten times slower: the same games, a tenth of the ticks.
constexpr std::uint64_t TICKS = 10'000;
#else
constexpr std::uint64_t TICKS = 100'000;
#endif
// TICKS must be a multiple of this, or the last step would run past it. With 100,000 ticks the
// state is checked 100 times per game.
constexpr std::uint64_t PASSO = 1'000;

// The first broken invariant, with what broke it; none when all hold.
std::optional<std::string> invariante_quebrada(const Estado& e) {
  // Checks one ant list. The vector is a fixed block of slots, indice counts those in use from the
  // front, and largura is the width of the plane; the height is 64 for all three lists.
  const auto lista = [&](const char* nome, const std::vector<EntradaFormiga>& l,
                         std::int16_t indice, std::int32_t largura,
                         std::size_t vagas) -> std::optional<std::string> {
    // The size has to be checked before the loop, which trusts that slots up to indice exist.
    if (l.size() != vagas) return fmt::format("{}: {} slots, not {}", nome, l.size(), vagas);
    // An index equal to the number of slots is valid and means a full list. The sign is tested
    // before the cast, which would turn -1 into a huge number.
    if (indice < 0 || static_cast<std::size_t>(indice) > vagas)
      return fmt::format("{}: ListIndex {} outside 0..{}", nome, indice, vagas);
    for (std::int16_t i = 0; i < indice; ++i) {
      const auto& f = l[static_cast<std::size_t>(i)];
      // A slot whose T is 0 may hold any position. For the others x = 127 passes on the yard and
      // 128 fails; in a nest the last good column is 63.
      if (f.T != 0 && (f.X >= largura || f.Y >= 64))
        return fmt::format("{}: ant {} at ({}, {}) outside its plane", nome, i, f.X, f.Y);
    }
    return std::nullopt;
  };
  using engine::rules::estado::CAPACIDADE_NINHO;
  using engine::rules::estado::CAPACIDADE_QUINTAL;
  if (auto q = lista("yard", e.ListA, e.ListIndexA, 128, CAPACIDADE_QUINTAL)) return q;
  if (auto q =
          lista("black nest", e.ninho_preto.List, e.ninho_preto.ListIndex, 64, CAPACIDADE_NINHO))
    return q;
  if (auto q = lista("red nest", e.ninho_vermelho.List, e.ninho_vermelho.ListIndex, 64,
                     CAPACIDADE_NINHO))
    return q;
  if (e.Cycle < 0 || e.Cycle > 4096) return fmt::format("Cycle {}", e.Cycle);
  if (e.historico.HistCnt < 0 || e.historico.HistCnt > 63)
    return fmt::format("HistCnt {}", e.historico.HistCnt);
  const auto& a = e.amarela;
  // Planes 0 and 1 are 128 wide, 2 and 3 are 64. A plane number outside 0 to 3 also gets a width
  // here, but the next condition refuses it.
  const std::int32_t largura = a.MePlane <= 1 ? 128 : 64;
  if (a.MePlane < 0 || a.MePlane > 3 || a.MeLocX < 0 || a.MeLocX >= largura || a.MeLocY < 0 ||
      a.MeLocY >= 64)
    return fmt::format("yellow ant on plane {} at ({}, {})", a.MePlane, a.MeLocX, a.MeLocY);
  if (e.CurYardPnt.x < 0 || e.CurYardPnt.x >= 12 || e.CurYardPnt.y < 0 || e.CurYardPnt.y >= 16)
    return fmt::format("CurYardPnt ({}, {})", e.CurYardPnt.x, e.CurYardPnt.y);
  return std::nullopt;
}

// The drained requests' lines are not what these games check: kept out of the test's output.
struct SaidaGuardada {
  // GoogleTest allows one capture of standard output at a time, so two of these must not be alive
  // together.
  SaidaGuardada() { testing::internal::CaptureStdout(); }
  // Ends the capture and drops the text. Being in the destructor, it also runs when a fatal
  // assertion leaves the test early.
  ~SaidaGuardada() { testing::internal::GetCapturedStdout(); }
  SaidaGuardada(const SaidaGuardada&) = delete;
  SaidaGuardada& operator=(const SaidaGuardada&) = delete;
};

class PartidaInteira : public testing::TestWithParam<std::tuple<std::uint8_t, std::uint32_t>> {};

TEST_P(PartidaInteira, MantemAsInvariantesACadaMilTicks) {
  const auto [tipo, semente] = GetParam();
  const fixture::PastaTemporaria pasta;
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho()));
  const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
  auto hub = engine::recursos::Recursos::novo(pasta.caminho(), bancos, fixture::pasta_data(),
                                              std::nullopt, {});
  ASSERT_TRUE(hub) << hub.error();
  pt::InicioSessao inicio;
  inicio.tipo = pt::TipoInicio::NovoJogo;
  inicio.tipo_jogo = tipo;
  inicio.semente = semente;
  auto montada = pt::montar_partida(*hub, fixture::pasta_data(), inicio);
  ASSERT_TRUE(montada) << montada.error();
  // A reference into montada, which must therefore stay alive for the whole loop.
  auto& p = montada->partida;
  // Checked once before the first tick, so a badly built starting state is not blamed on the
  // ticks.
  ASSERT_EQ(invariante_quebrada(p.estado), std::nullopt);

  const SaidaGuardada saida;
  for (std::uint64_t feitos = 0; feitos < TICKS; feitos += PASSO) {
    const auto [antes, depois] = programa::rodar_ticks(p, *hub, PASSO);
    // The counter has 32 bits, so the expected value is cut to 32 as well. It must advance by
    // exactly 1,000: a run that stops early fails here.
    ASSERT_EQ(depois, static_cast<std::uint32_t>(antes + PASSO)) << "after " << feitos;
    const auto quebrada = invariante_quebrada(p.estado);
    // With feitos at 3000 the message says 4000, which places the break between ticks 3000 and
    // 4000.
    ASSERT_EQ(quebrada, std::nullopt) << "after " << feitos + PASSO << " ticks";
  }
}

// Three kinds with four seeds make twelve games, each reported as a test of its own.
INSTANTIATE_TEST_SUITE_P(TiposESementes, PartidaInteira,
                         testing::Combine(testing::Values<std::uint8_t>(1, 2, 3),
                                          testing::Values<std::uint32_t>(1, 7, 4321, 65535)));

}  // namespace
