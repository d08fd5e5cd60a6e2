// Typed cheat codes in the running game: the ring of the last four letters, Return, Shift, keys
// that are not letters, and a hit's effect with its requests run before the call returns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "apoio_partida.hpp"
#include "core/trapacas.hpp"
#include "rules/trapacas/trapacas.hpp"

namespace {

using namespace apoio_partida;
using engine::core::trapacas::tecla_trapaca;

// One key press as tecla_trapaca takes it: the key's name and whether Shift is held. The default
// makes {"V"} a press without Shift.
struct Tecla {
  std::string_view nome;
  bool shift = false;
};

// Keeps the answer of every press, not just the last, so a row also proves that the earlier keys
// gave no hit (255). The ring lives in the game p, so letters carry over from one call to the next
// on the same game.
std::vector<int> digitar(pt::Partida& p, const std::vector<Tecla>& teclas) {
  std::vector<int> r;
  for (const auto& t : teclas) r.push_back(tecla_trapaca(p, t.nome, t.shift));
  return r;
}

int buracos(const es::BlocoColonia& c) {
  return static_cast<int>(
      std::count_if(c.HoleMap.begin(), c.HoleMap.end(), [](std::uint8_t x) { return x != 0; }));
}

// Shift counts for each letter, while the case of the key's name does not: "v" without Shift still
// leads to 5. Return and Keypad Enter empty the ring, so V A Return R N finds nothing. A digit,
// Space or Left Shift answers 255 but leaves the ring alone, and the code goes on across it.
TEST(TeclaTrapaca, AnelDeLetras) {
  struct Caso {
    const char* nome;
    std::vector<Tecla> teclas;
    std::vector<int> esperado;
  };
  const Caso casos[] = {
      {"varn", {{"V"}, {"A"}, {"R"}, {"N"}}, {255, 255, 255, 5}},
      {"VARN", {{"V", true}, {"A", true}, {"R", true}, {"N", true}}, {255, 255, 255, 6}},
      {"shift so na primeira", {{"V", true}, {"A"}, {"R"}, {"N"}}, {255, 255, 255, 255}},
      {"nome em minusculas", {{"v"}, {"a"}, {"r"}, {"n"}}, {255, 255, 255, 5}},
      {"xvarn", {{"X"}, {"V"}, {"A"}, {"R"}, {"N"}}, {255, 255, 255, 255, 5}},
      {"Return no meio", {{"V"}, {"A"}, {"Return"}, {"R"}, {"N"}}, {255, 255, 255, 255, 255}},
      {"Keypad Enter esvazia",
       {{"W"}, {"U"}, {"X"}, {"Keypad Enter"}, {"A"}},
       {255, 255, 255, 255, 255}},
      {"algarismo no meio", {{"V"}, {"A"}, {"1"}, {"R"}, {"N"}}, {255, 255, 255, 255, 5}},
      {"outras teclas",
       {{"V"}, {"A"}, {"Space"}, {"Left Shift"}, {"R"}, {"N"}},
       {255, 255, 255, 255, 255, 5}},
      {"duas vezes",
       {{"V"}, {"A"}, {"R"}, {"N"}, {"V"}, {"A"}, {"R"}, {"N"}},
       {255, 255, 255, 5, 255, 255, 255, 5}},
      {"wefa hobi gunx",
       {{"W"},
        {"E"},
        {"F"},
        {"A"},
        {"Return"},
        {"H"},
        {"O"},
        {"B"},
        {"I"},
        {"Return"},
        {"G"},
        {"U"},
        {"N"},
        {"X"}},
       {255, 255, 255, 23, 255, 255, 255, 255, 24, 255, 255, 255, 255, 25}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // A new game for each row: letters left in the ring by one row could otherwise complete a code
    // in the next.
    pt::Partida p = partida();
    EXPECT_EQ(digitar(p, c.teclas), c.esperado);
  }
}

TEST(TeclaTrapaca, AcertoAplicaOEfeito) {
  pt::Partida p = partida();
  EXPECT_EQ(p.trapacas.tabelas, engine::rules::trapacas::EMBUTIDAS());
  const int antes = buracos(p.estado.colonia_preta);
  // Cleared by hand, so that finding it true below can only come from the code typed in between.
  p.tela.redesenhar = false;
  EXPECT_EQ(digitar(p, {{"V"}, {"A"}, {"R"}, {"N"}}), (std::vector<int>{255, 255, 255, 5}));
  EXPECT_GT(buracos(p.estado.colonia_preta), antes);
  EXPECT_TRUE(p.tela.redesenhar);
  EXPECT_TRUE(p.estado.eventos.empty());

  // A code that changes nothing still answers its index.
  pt::Partida q = partida();
  const auto srand = q.estado.semente_srand1;
  q.tela.redesenhar = false;
  EXPECT_EQ(digitar(q, {{"W"}, {"E"}, {"F"}, {"A"}}), (std::vector<int>{255, 255, 255, 23}));
  EXPECT_EQ(q.estado.semente_srand1, srand);
  EXPECT_TRUE(q.filas.pendencias.empty());
  EXPECT_TRUE(q.avisos.fila.empty());
}

TEST(TeclaTrapaca, MensagemNaFilaAntesDeVoltar) {
  pt::Partida p = partida();
  EXPECT_EQ(digitar(p, {{"K", true}, {"O", true}, {"M", true}}), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(tecla_trapaca(p, "B", true), 3);
  ASSERT_EQ(p.avisos.fila.size(), 1u);
  EXPECT_EQ(p.avisos.fila.front(),
            engine::core::avisos::Aviso(engine::core::avisos::Aviso::Caixa{10020, 0, 0}));
}

TEST(TeclaTrapaca, TabelaVaziaEPrimeiroDeDoisIguais) {
  pt::Partida p = partida();
  // The ring fills even with no codes to compare. Five letters go into four places: the count
  // stops at 4 and the position comes round to 1.
  p.trapacas.tabelas.codigos.clear();
  EXPECT_EQ(digitar(p, {{"V"}, {"A"}, {"R"}, {"N"}, {"V"}}),
            (std::vector<int>{255, 255, 255, 255, 255}));
  EXPECT_EQ(p.trapacas.anel.quantidade, 4);
  EXPECT_EQ(p.trapacas.anel.posicao, 1);

  pt::Partida q = partida();
  // Both rows match the same letters and the first one wins. The shipped table answers 23 for
  // these letters and here they give 24, so the number comes from the effect, not from the letters
  // or the row's place.
  q.trapacas.tabelas.codigos = {{"wefa", engine::rules::trapacas::EfeitoTrapaca::rede_servidor},
                                {"wefa", engine::rules::trapacas::EfeitoTrapaca::piada}};
  EXPECT_EQ(digitar(q, {{"W"}, {"E"}, {"F"}, {"A"}}), (std::vector<int>{255, 255, 255, 24}));
}

}  // namespace
