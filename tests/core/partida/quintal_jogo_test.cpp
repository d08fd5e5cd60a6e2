// Generated full games with the yard step: two runs from one seed save alike and another seed
// differs, a yard-only run keeps its committed hash, and a damaged save stays in bounds.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "fixture/jogos_dourados.hpp"
#include "formats/save.hpp"
#include "rules/estado/estado.hpp"
#include "rules/quintal/quintal.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace qu = engine::rules::quintal;
namespace rg = engine::rules::regras;

// Writes the 16-bit word `k` of the save block `simbolo`, little-endian, as a damaged save would
// hold it.
void escrever_i16(engine::formats::save::ImagemSave& imagem, std::string_view simbolo,
                  std::size_t k, std::int16_t valor) {
  auto bloco = imagem.bloco_mut(simbolo);
  ASSERT_TRUE(bloco.has_value()) << simbolo;
  ASSERT_LE(2 * k + 2, bloco->size()) << simbolo;
  const auto u = static_cast<std::uint16_t>(valor);
  (*bloco)[2 * k] = static_cast<std::uint8_t>(u & 0xFF);
  (*bloco)[2 * k + 1] = static_cast<std::uint8_t>(u >> 8);
}

std::vector<std::uint8_t> salvo(const es::Estado& e,
                                const engine::formats::save::LayoutSave& layout) {
  auto imagem = e.gravar_save(layout);
  EXPECT_TRUE(imagem.has_value()) << imagem.error();
  if (!imagem) return {};
  return {imagem->bytes().begin(), imagem->bytes().end()};
}

struct Corrida {
  std::vector<std::uint8_t> save;
  bool menino_andou = false;
  bool cachorro_andou = false;
};

Corrida correr(std::uint16_t semente, int ticks) {
  Corrida c;
  auto jogo = fixture::jogo_novo(2, semente);
  EXPECT_TRUE(jogo.has_value()) << jogo.error();
  if (!jogo) return c;
  es::Estado& e = jogo->estado;
  const es::BlocoMenino menino = e.menino;
  const es::BlocoAnimais animais = e.animais;
  for (int t = 0; t < ticks; ++t) {
    rg::tick(jogo->regras, e);
    e.eventos.clear();
    c.menino_andou |= e.menino.BoyX != menino.BoyX || e.menino.BoyY != menino.BoyY;
    c.cachorro_andou |= e.animais.DogX != animais.DogX || e.animais.DogY != animais.DogY;
  }
  c.save = salvo(e, jogo->layout);
  return c;
}

TEST(QuintalJogo, JogoSemeadoRepeteOSave) {
  const Corrida a = correr(12345, 5'000);
  ASSERT_FALSE(a.save.empty());
  EXPECT_TRUE(a.menino_andou);
  EXPECT_TRUE(a.cachorro_andou);
  EXPECT_EQ(correr(12345, 5'000).save, a.save);
  EXPECT_NE(correr(12346, 5'000).save, a.save);
}

// Only the yard step, 1,024 times on a fresh full game, the game clock running one tick per
// step: a change of the yard rules changes this hash, and its note says why.
TEST(QuintalJogo, SoOQuintalMilEVinteQuatroTicks) {
  constexpr std::uint64_t HASH = 0xb05e6c4658c3e713;
  auto jogo = fixture::jogo_novo(2, 12345);
  ASSERT_TRUE(jogo.has_value()) << jogo.error();
  const rg::Regras& r = jogo->regras;
  es::Estado& e = jogo->estado;
  const std::int64_t mac = rg::atrasos_quintal(r.quintal_tabelas.regras).mac_por_tick;
  for (int t = 0; t < 1'024; ++t) {
    e.GameTime += 1;
    qu::passo_quintal(e, r.quintal_tabelas, r.amarela_tabelas,
                      r.inimigos_tabelas.regras.aranha_agonia, rg::relogio_tick(e),
                      rg::relogio_fino(e, mac));
    e.eventos.clear();
  }
  const std::uint64_t hash = fixture::fnv1a64(salvo(e, jogo->layout));
  EXPECT_EQ(hash, HASH) << fmt::format("new value: 0x{:016x}", hash);
}

// The damaged save: a close-up patch off the map, directions out of range, a node far
// past the route and a negative water table.
TEST(QuintalJogo, SaveDanificadoRodaMilTicks) {
  auto jogo = fixture::jogo_novo(2, 12345);
  ASSERT_TRUE(jogo.has_value()) << jogo.error();
  auto imagem = jogo->estado.gravar_save(jogo->layout);
  ASSERT_TRUE(imagem.has_value()) << imagem.error();
  escrever_i16(*imagem, "CurYardPnt", 0, 40);
  escrever_i16(*imagem, "CurYardPnt", 1, -3);
  escrever_i16(*imagem, "BoyDir", 0, -5);
  escrever_i16(*imagem, "DogDir", 0, 9);
  escrever_i16(*imagem, "NodeNum", 0, 200);
  escrever_i16(*imagem, "WaterTable", 0, -7);
  auto lido = es::Estado::carregar(*imagem);
  ASSERT_TRUE(lido.has_value()) << lido.error();
  es::Estado& e = *lido;
  ASSERT_EQ(e.CurYardPnt, (es::Ponto{40, -3}));
  ASSERT_EQ(e.menino.BoyDir, -5);
  ASSERT_EQ(e.animais.DogDir, 9);
  ASSERT_EQ(e.menino.NodeNum, 200);
  ASSERT_EQ(e.WaterTable, -7);

  for (int t = 0; t < 1'000; ++t) {
    rg::tick(jogo->regras, e);
    e.eventos.clear();
    ASSERT_GE(e.YardCycle, 0) << "tick " << t;
    ASSERT_LT(e.YardCycle, 1024) << "tick " << t;
  }
  // On the lawn his patch is clamped to the map, and turns and edges bring his direction back.
  EXPECT_GE(e.menino.BoyPx, 0);
  EXPECT_LE(e.menino.BoyPx, 11);
  EXPECT_GE(e.menino.BoyPy, 0);
  EXPECT_LE(e.menino.BoyPy, 15);
  EXPECT_GE(e.menino.BoyDir, 0);
  EXPECT_LE(e.menino.BoyDir, 3);
  EXPECT_GE(e.animais.DogDir, 0);
  EXPECT_LE(e.animais.DogDir, 5);
}

}  // namespace
