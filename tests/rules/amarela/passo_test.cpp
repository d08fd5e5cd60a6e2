// The yellow ant's per-tick step and the shared health rules, on the built-in tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rules/amarela/passo.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/rng.hpp"

namespace {

namespace amarela = engine::rules::amarela;
using engine::rules::estado::Estado;
using engine::rules::estado::Evento;
using engine::rules::estado::TipoEvento;

const amarela::TabelasAmarela& tabelas() {
  return amarela::tabelas_embutidas();
}

// A black-nest yellow ant at (x, y) on open floor, healthy, at a tick that is no multiple of 16.
Estado estado_no_ninho(std::int16_t x, std::int16_t y, std::int16_t tipo = 16,
                       std::int16_t dir = 0) {
  Estado e = Estado::novo();
  e.Cycle = 5;
  e.OptionStates[3] = 1;  // events on: deaths send their messages
  auto& a = e.amarela;
  a.MePlane = 2;
  a.MeLocX = x;
  a.MeLocY = y;
  a.MeType = tipo;
  a.MeDir = dir;
  a.MeHealth = 50;
  a.MeWarnHealth = 20;
  return e;
}

bool tem_mensagem(const Estado& e, std::uint16_t id) {
  return std::ranges::any_of(e.eventos, [&](const Evento& ev) {
    return ev.tipo == static_cast<std::int16_t>(TipoEvento::mensagem) && ev.valor1 == id;
  });
}

TEST(PassoAmarela, MarcaEFomeACada64Ticks) {
  Estado e = estado_no_ninho(10, 10);
  amarela::passo_amarela(e, tabelas());
  EXPECT_EQ(e.ninho_preto.LifeMap.ler(10, 10), 255);  // re-marked
  EXPECT_EQ(e.amarela.MeHealth, 50);                  // no loss off the 64-tick beat

  e.Cycle = 128;
  amarela::passo_amarela(e, tabelas());
  EXPECT_EQ(e.amarela.MeHealth, 49);

  // With NeverHungry the beat refills instead, and ends the count at health 0.
  e.NeverHungry = 1;
  e.amarela.MeHealthCntDwn = 7;
  amarela::passo_amarela(e, tabelas());
  EXPECT_EQ(e.amarela.MeHealth, tabelas().regras.vida_maxima);
  EXPECT_EQ(e.amarela.MeHealthCntDwn, 0);

  // Steering the spider: nothing at all.
  Estado s = estado_no_ninho(10, 10);
  s.amarela.MeMode = 1;
  s.Cycle = 64;
  amarela::passo_amarela(s, tabelas());
  EXPECT_EQ(s.amarela.MeHealth, 50);
  EXPECT_EQ(s.ninho_preto.LifeMap.ler(10, 10), 0);
}

TEST(PassoAmarela, RainhaBotaDoisPassosAtras) {
  struct Caso {
    std::int16_t dir;
    std::int16_t y;
    bool bota;
    std::int16_t y_ovo;
  };
  // North is 0, south 4: the egg lies two cells opposite the facing, rows 1..63 only.
  for (const Caso c : {Caso{0, 62, false, 0}, Caso{4, 2, false, 0}, Caso{0, 1, true, 3},
                       Caso{8, 1, true, 3}}) {  // a saved facing of 8 reads as 0
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " y " << c.y);
    Estado e = estado_no_ninho(20, c.y, 96, c.dir);
    e.Cycle = 32;
    e.amarela.MeHealth = 100;
    e.colonia_preta.EatCount = 0;
    e.colonia_preta.PopT = 64;
    e.colonia_preta.Health = 10;
    const std::uint16_t semente = e.semente_srand1;
    std::uint16_t copia = semente;
    const std::uint16_t w = engine::rules::rng::avancar_srand1(copia);
    amarela::passo_amarela(e, tabelas());
    if (!c.bota) {
      EXPECT_EQ(e.semente_srand1, semente);  // no draw
      EXPECT_EQ(e.ninho_preto.ListIndex, 0);
      continue;
    }
    ASSERT_LE(w % 128, 100);
    EXPECT_EQ(e.ninho_preto.ListIndex, 1);
    EXPECT_EQ(e.ninho_preto.List[0].X, 20);
    EXPECT_EQ(e.ninho_preto.List[0].Y, c.y_ovo);
    EXPECT_EQ(e.ninho_preto.List[0].T, 1);
    EXPECT_EQ(e.colonia_preta.EatCount, 2);  // went below 0: PopT / 32
    EXPECT_EQ(e.colonia_preta.Health, 9);
    EXPECT_EQ(e.amarela.MeHealth, 100 - tabelas().regras.custo_ovo);
  }
}

TEST(PassoAmarela, RainhaSemVidaBotaComSorteioZero) {
  Estado e = estado_no_ninho(20, 1, 96, 0);
  e.Cycle = 16;
  e.amarela.MeHealth = 0;
  // A seed whose next word is a multiple of 128.
  for (std::uint32_t s = 1; s < 65536; ++s) {
    std::uint16_t copia = static_cast<std::uint16_t>(s);
    if (engine::rules::rng::avancar_srand1(copia) % 128 == 0) {
      e.semente_srand1 = static_cast<std::uint16_t>(s);
      break;
    }
  }
  amarela::passo_amarela(e, tabelas());
  EXPECT_EQ(e.ninho_preto.ListIndex, 1);
  EXPECT_EQ(e.amarela.MeHealth, 0);  // the egg's cost stops at 0
  EXPECT_EQ(e.amarela.MeHealthCntDwn, 1);
}

TEST(PassoAmarela, AguaAfogaFomeMata) {
  const auto& t = tabelas();
  Estado e = estado_no_ninho(30, 30);
  e.ninho_preto.Map.escrever(30, 30, 78);
  e.amarela.MeHealth = 1;
  amarela::passo_amarela(e, t);
  EXPECT_EQ(e.amarela.MeHealth, 0);
  EXPECT_EQ(e.amarela.MeHealthCntDwn, 1);
  // The 100th step at health 0 kills: on water, drowned.
  for (int i = 1; i < t.regras.tempo_sem_vida && !tem_mensagem(e, t.mensagens.afogada); ++i)
    amarela::passo_amarela(e, t);
  EXPECT_FALSE(tem_mensagem(e, t.mensagens.afogada));
  EXPECT_EQ(e.amarela.MeHealthCntDwn, t.regras.tempo_sem_vida);
  amarela::passo_amarela(e, t);
  EXPECT_TRUE(tem_mensagem(e, t.mensagens.afogada));

  // On dry floor the same count starves it.
  Estado f = estado_no_ninho(30, 30);
  f.amarela.MeHealth = 0;
  f.amarela.MeHealthCntDwn = t.regras.tempo_sem_vida;
  amarela::passo_amarela(f, t);
  EXPECT_TRUE(tem_mensagem(f, t.mensagens.fome));
  EXPECT_FALSE(tem_mensagem(f, t.mensagens.afogada));
  EXPECT_EQ(f.colonia_preta.AntsExpired, 1);
}

TEST(PassoAmarela, Comer) {
  const auto& t = tabelas();
  // Eating with one black ant refills the yellow ant and gives the colony nothing.
  Estado e = estado_no_ninho(5, 5);
  e.colonia_preta.PopT = 1;
  e.colonia_preta.Health = 40;
  amarela::comer(e, t, 0);
  EXPECT_EQ(e.amarela.MeHealth, t.regras.vida_maxima);
  EXPECT_EQ(e.colonia_preta.Health, 40);

  // With more ants the colony gets MeHealth / (PopT - 1), up to 100.
  Estado g = estado_no_ninho(5, 5);
  g.colonia_preta.PopT = 11;
  g.colonia_preta.Health = 95;
  amarela::comer(g, t, 3);
  EXPECT_EQ(g.colonia_preta.Health, 100);

  // Giving food at exactly custo_doar: the strip message, nothing else.
  Estado d = estado_no_ninho(5, 5);
  d.amarela.MeHealth = t.regras.custo_doar;
  amarela::comer(d, t, 2);
  EXPECT_EQ(d.amarela.MeHealth, t.regras.custo_doar);
  ASSERT_EQ(d.eventos.size(), 1u);
  EXPECT_EQ(d.eventos[0].tipo, static_cast<std::int16_t>(TipoEvento::mensagem_faixa));

  // One more and it gives: health drops by custo_doar and wants food again.
  Estado h = estado_no_ninho(5, 5);
  h.amarela.MeHealth = static_cast<std::int16_t>(t.regras.custo_doar + 1);
  amarela::comer(h, t, 2);
  EXPECT_EQ(h.amarela.MeHealth, 1);
  EXPECT_EQ(h.amarela.MeWantFood, 1);
}

}  // namespace
