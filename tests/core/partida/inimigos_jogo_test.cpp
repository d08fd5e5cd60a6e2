// Generated full games run tick by tick through the rules with the enemies: a damaged save
// stays in bounds, two runs save alike, and a yard without antlions gets none by chance.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fixture/jogos_dourados.hpp"
#include "formats/save.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace rg = engine::rules::regras;

constexpr std::uint16_t SEMENTE = 11;

// Writes the 16-bit word `k` of the save block `simbolo`, little-endian, as a damaged or edited
// save file would hold it.
void escrever_i16(engine::formats::save::ImagemSave& imagem, std::string_view simbolo,
                  std::size_t k, std::int16_t valor) {
  auto bloco = imagem.bloco_mut(simbolo);
  ASSERT_TRUE(bloco.has_value()) << simbolo;
  ASSERT_LE(2 * k + 2, bloco->size()) << simbolo;
  const auto u = static_cast<std::uint16_t>(valor);
  (*bloco)[2 * k] = static_cast<std::uint8_t>(u & 0xFF);
  (*bloco)[2 * k + 1] = static_cast<std::uint8_t>(u >> 8);
}

// A spider walking south from the middle of the top edge, as one that has just come in.
void com_aranha(es::Estado& e) {
  e.aranha.SpidOn = 1;
  e.aranha.SMode = 1;
  e.aranha.SpidX = 1024;
  e.aranha.SpidY = 24;
  e.aranha.SpidDir = 4;
}

std::vector<std::uint8_t> salvo(const es::Estado& e,
                                const engine::formats::save::LayoutSave& layout) {
  auto imagem = e.gravar_save(layout);
  EXPECT_TRUE(imagem.has_value()) << imagem.error();
  if (!imagem) return {};
  return {imagem->bytes().begin(), imagem->bytes().end()};
}

// The damaged save: a chased prey far past the yard list, facings out of range, a
// caterpillar direction of −1 and fifty antlions counted in a list of ten.
TEST(InimigosJogo, SaveDanificadoRodaMilTicks) {
  auto jogo = fixture::jogo_novo(2, SEMENTE);
  ASSERT_TRUE(jogo.has_value()) << jogo.error();
  es::Estado& gerado = jogo->estado;
  com_aranha(gerado);
  gerado.aranha.SMode = 2;
  gerado.lagarta.PillarState = 1;
  gerado.lagarta.PillarX = 40;
  gerado.lagarta.PillarY = 20;
  gerado.lagarta.PillarSeg = 3;

  auto imagem = gerado.gravar_save(jogo->layout);
  ASSERT_TRUE(imagem.has_value()) << imagem.error();
  escrever_i16(*imagem, "Starg", 0, 5000);
  escrever_i16(*imagem, "SpidDir", 0, 9);
  for (std::size_t b = 0; b < 3; ++b) escrever_i16(*imagem, "SowDir", b, -3);
  escrever_i16(*imagem, "PillDir", 0, -1);
  escrever_i16(*imagem, "LionIndex", 0, 50);
  auto lido = es::Estado::carregar(*imagem);
  ASSERT_TRUE(lido.has_value()) << lido.error();
  es::Estado& e = *lido;
  ASSERT_EQ(e.aranha.Starg, 5000);
  ASSERT_EQ(e.aranha.SpidDir, 9);
  ASSERT_EQ(e.lagarta.SowDir[2], -3);
  ASSERT_EQ(e.leoes.LionIndex, 50);
  const auto pilar = e.lagarta;

  rg::tick(jogo->regras, e);
  e.eventos.clear();
  // The prey index names no scanned entry: the prey is gone.
  EXPECT_EQ(e.aranha.Starg, -2);
  EXPECT_EQ(e.aranha.SMode, 0);

  bool aranha_andou = false;
  for (int t = 1; t < 1'000; ++t) {
    const es::BlocoAranha antes = e.aranha;
    rg::tick(jogo->regras, e);
    e.eventos.clear();
    aranha_andou |= e.aranha.SpidX != antes.SpidX || e.aranha.SpidY != antes.SpidY;
    ASSERT_GE(e.leoes.LionIndex, 0) << "tick " << t;
    ASSERT_LE(e.leoes.LionIndex, 50) << "tick " << t;
    ASSERT_GE(e.aranha.Starg, -2) << "tick " << t;
    ASSERT_LT(e.aranha.Starg, 1000) << "tick " << t;
  }

  EXPECT_TRUE(aranha_andou);
  // Turning writes a facing drawn from turn_tab; a spider that left the yard came back facing
  // 0 or 4.
  EXPECT_GE(e.aranha.SpidDir, 0);
  EXPECT_LE(e.aranha.SpidDir, 7);
  for (std::size_t b = 0; b < 3; ++b) {
    EXPECT_GE(e.lagarta.SowDir[b], 0) << b;
    EXPECT_LE(e.lagarta.SowDir[b], 7) << b;
  }
  // A caterpillar facing no direction stays where it is.
  EXPECT_EQ(e.lagarta.PillDir, -1);
  EXPECT_EQ(e.lagarta.PillarX, pilar.PillarX);
  EXPECT_EQ(e.lagarta.PillarY, pilar.PillarY);
  EXPECT_EQ(e.lagarta.PillarSeg, pilar.PillarSeg);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_LE(e.leoes.LionListM[i], 2) << i;
    EXPECT_LE(e.leoes.LionListT[i], 6) << i;
  }
}

// The same seed and the same enemies give the same game, bit for bit; the enemies did act.
TEST(InimigosJogo, JogoSemeadoRepeteOSave) {
  struct Corrida {
    std::vector<std::uint8_t> save;
    bool aranha_andou = false;
    bool lagarta_chegou = false;
    bool bicho_andou = false;
  };
  auto correr = [] {
    Corrida c;
    auto jogo = fixture::jogo_novo(2, SEMENTE);
    EXPECT_TRUE(jogo.has_value()) << jogo.error();
    if (!jogo) return c;
    es::Estado& e = jogo->estado;
    com_aranha(e);
    const auto inicio = e.aranha;
    const auto bichos = e.lagarta;
    for (int t = 0; t < 3'000; ++t) {
      rg::tick(jogo->regras, e);
      e.eventos.clear();
      c.aranha_andou |= e.aranha.SpidX != inicio.SpidX || e.aranha.SpidY != inicio.SpidY;
      c.lagarta_chegou |= e.lagarta.PillarState != 0;
      c.bicho_andou |= e.lagarta.SowX != bichos.SowX || e.lagarta.SowY != bichos.SowY;
    }
    c.save = salvo(e, jogo->layout);
    return c;
  };
  const Corrida a = correr();
  EXPECT_TRUE(a.aranha_andou);
  EXPECT_TRUE(a.lagarta_chegou);
  EXPECT_TRUE(a.bicho_andou);
  const Corrida b = correr();
  ASSERT_FALSE(a.save.empty());
  EXPECT_EQ(a.save, b.save);
}

// With no antlion and none asked for, no pit is ever dug by chance.
TEST(InimigosJogo, SemFormigasLeaoNenhumaAparece) {
  auto jogo = fixture::jogo_novo(2, SEMENTE);
  ASSERT_TRUE(jogo.has_value()) << jogo.error();
  auto imagem = jogo->estado.gravar_save(jogo->layout);
  ASSERT_TRUE(imagem.has_value()) << imagem.error();
  escrever_i16(*imagem, "LionIndex", 0, 0);
  escrever_i16(*imagem, "InitialLions", 0, 0);
  auto lido = es::Estado::carregar(*imagem);
  ASSERT_TRUE(lido.has_value()) << lido.error();
  es::Estado& e = *lido;
  for (int t = 0; t < 10'000; ++t) {
    rg::tick(jogo->regras, e);
    e.eventos.clear();
    ASSERT_EQ(e.leoes.LionIndex, 0) << "tick " << t;
  }
}

}  // namespace
