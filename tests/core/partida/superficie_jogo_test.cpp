// The surface rules in whole games: a hostile save (a yard count above the list, a barrier above
// every terrain value, modes no rule knows) runs clean, and a red attack started by the strategy
// step on the surface tables leaves the tick with its song and strip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/estrategia.hpp"
#include "rules/regras.hpp"
#include "rules/superficie/cheiro.hpp"
#include "rules/superficie/superficie.hpp"
#include "rules/superficie/tabelas.hpp"

namespace {

namespace es = engine::rules::estado;
namespace rg = engine::rules::regras;
namespace sup = engine::rules::superficie;
using es::Estado;
using es::TipoEvento;

// The surface numbers these games read, by hand until the shipped superficie.json is merged.
sup::TabelasSuperficie tabelas_superficie() {
  sup::TabelasSuperficie t;
  auto& r = t.regras;
  r.populacao_lider = 0;
  r.tipo_lider = 0xB0;
  r.saude_desespero = 20;
  r.saude_fome = 40;
  r.saude_pouca = 60;
  r.populacao_grande = 100;
  r.malvadeza_minima_populacao = 50;
  r.malvadeza_base = 200;
  r.malvadeza_sorteio = 100;
  r.musica_ataque_vermelho = 11030;
  r.mensagem_ataque_vermelho = {1010, 120, 11, true};
  return t;
}

TEST(SuperficieJogo, SaveHostilRodaMilTicksLimpo) {
  auto jogo = fixture::jogo_novo(2, 11);
  ASSERT_TRUE(jogo) << jogo.error();
  Estado& e = jogo->estado;
  // A leader is appointed whatever the black colony's size.
  jogo->regras.superficie_tabelas.regras.populacao_lider = 0;

  // Every yard slot filled on open ground, black and red workers and soldiers, one in four in a
  // mode above 19; the count claims 1,500.
  constexpr std::uint8_t MODOS[] = {0, 1, 2, 3, 20, 5, 6, 7, 255, 11, 12, 13, 100, 18, 6, 0};
  std::size_t j = 0;
  for (std::int32_t x = 1; x < 127 && j < e.ListA.size(); x += 2)
    for (std::int32_t y = 1; y < 63 && j < e.ListA.size(); y += 3) {
      if (e.MapA.ler(x, y).value_or(255) >= 16 || e.LifeMapA.ler(x, y).value_or(1) != 0) continue;
      const auto cor = static_cast<std::uint8_t>(j % 2 == 0 ? 0x80 : 0);
      const auto grupo = static_cast<std::uint8_t>(j % 3 == 0 ? 6 : 2);
      const auto tipo = static_cast<std::uint8_t>(cor | (grupo << 3) | (j % 8));
      e.ListA[j] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                    MODOS[j % std::size(MODOS)], tipo, static_cast<std::uint8_t>(j % 40)};
      e.LifeMapA.escrever(x, y, tipo);
      ++j;
    }
  ASSERT_EQ(j, e.ListA.size());
  e.ListIndexA = 1500;
  e.Barrier = 300;
  e.colonia_preta.ModePop[5] = 30;
  e.colonia_vermelha.CastePop[1] = 90;
  e.LastFoodDrop = {40, 20};

  int lideres = 0;
  for (int tick = 1; tick <= 1000; ++tick) {
    rg::tick(jogo->regras, e);
    e.eventos.clear();
    if (e.lider_vermelha.RedInitOn != 0) ++lideres;
    // The rules never raise the count, nor clamp it: compaction lowers it by the free slots
    // it finds among the first 1,000.
    ASSERT_GE(e.ListIndexA, 0) << tick;
    ASSERT_LE(e.ListIndexA, 1500) << tick;
    for (const auto& f : es::formigas_em_uso(e.ListA, e.ListIndexA)) {
      if (f.T == 0) continue;
      ASSERT_LE(f.X, 127) << tick;
      ASSERT_LE(f.Y, 63) << tick;
    }
  }
  EXPECT_GT(lideres, 0);  // a leader was appointed
}

// A desperate red colony against a small black one with a queen starts an attack.
TEST(SuperficieJogo, AtaqueVermelhoTocaEMostraAFaixa) {
  const sup::TabelasSuperficie t = tabelas_superficie();
  Estado e = Estado::novo();
  for (const int c : {0, 1}) {
    es::BlocoColonia& b = e.colonia(c);
    b.Health = 100;
    b.PopT = 150;
    b.TilesDug = 400;
    b.Queens = 1;
  }
  e.colonia_vermelha.Health = 10;
  e.colonia_preta.PopT = 74;
  e.semente_srand1 = 4711;

  rg::Regras regras = fixture::regras_embutidas();
  regras.superficie_tabelas = t;
  rg::tick(regras, e);

  std::vector<const es::Evento*> ataque;
  for (const auto& ev : e.eventos)
    if (ev.de_tipo(TipoEvento::musica) || ev.de_tipo(TipoEvento::mensagem_faixa))
      ataque.push_back(&ev);
  ASSERT_EQ(ataque.size(), 2U);
  EXPECT_EQ(ataque[0]->tipo, 6);
  EXPECT_EQ(ataque[0]->valor1, 11030);
  EXPECT_EQ(ataque[1]->tipo, 11);
  EXPECT_EQ(*ataque[1], es::Evento::mensagem_faixa(1010, 120, 11, true));
  EXPECT_EQ(e.colonia_vermelha.StrategicMode, 0);
  EXPECT_GE(e.lider_vermelha.JustToBeMean, 200);
}

}  // namespace
