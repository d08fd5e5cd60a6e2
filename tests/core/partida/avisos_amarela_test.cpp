// The yellow-ant and colony warnings the running game writes into the status strip.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "apoio_partida.hpp"

namespace {

using namespace apoio_partida;
using engine::core::avisos::TextoFaixa;

// A running game whose yellow ant and black colony are well, with messages on.
pt::Partida partida_bem() {
  // Every value is on the good side of its limit: health 80 against 20 and 10, colony health 90
  // against 30, and 50 tiles dug for 5 ants. A case then needs to spoil only what it tests.
  pt::Partida p = partida();
  auto& e = p.estado;
  e.OptionStates[4] = 1;
  e.GamePaused = 0;
  e.amarela.MeHealth = 80;
  e.amarela.MeWarnHealth = 20;
  e.colonia_preta.Health = 90;
  e.BlkWarnHealth = 30;
  e.colonia_preta.PopT = 5;
  e.colonia_preta.TilesDug = 50;
  p.regras.quintal_tabelas.conselhos.lista = 900;
  p.regras.quintal_tabelas.conselhos.saude_critica = 10;
  p.avisos.config.faixa.duracao_conselho = 50;
  return p;
}

// List 900 differs from the strip's own list 1000, so a warning cannot be mistaken for a pause
// text.
std::optional<TextoFaixa> conselho(std::uint64_t k) {
  return faixa(900, k);
}

TEST(AvisosAmarela, QualAviso) {
  struct Caso {
    const char* nome;
    void (*preparar)(pt::Partida&);
    std::optional<TextoFaixa> esperado;
  };
  // Health 9 is below both limits, 10 and 20, and the critical warning wins. The values 19 and 29
  // are one below their limits of 20 and 30.
  const Caso casos[] = {
      {"all well", [](pt::Partida&) {}, std::nullopt},
      {"critical health", [](pt::Partida& p) { p.estado.amarela.MeHealth = 9; }, conselho(0)},
      {"hungry", [](pt::Partida& p) { p.estado.amarela.MeHealth = 19; }, conselho(1)},
      {"hungry spider steering",
       [](pt::Partida& p) {
         // With MeMode 1 the hunger warning is skipped although 19 is below 20, and the undug nest
         // gives warning 4 instead of 3.
         p.estado.amarela.MeHealth = 19;
         p.estado.amarela.MeMode = 1;
         p.estado.colonia_preta.TilesDug = 0;
       },
       conselho(4)},
      {"colony health", [](pt::Partida& p) { p.estado.colonia_preta.Health = 29; }, conselho(2)},
      {"40 ants, 12 dug",
       [](pt::Partida& p) {
         p.estado.colonia_preta.PopT = 40;
         p.estado.colonia_preta.TilesDug = 12;
       },
       conselho(4)},
      {"new colony", [](pt::Partida& p) { p.estado.colonia_preta.TilesDug = 0; }, conselho(3)},
      {"new colony, nest started",
       [](pt::Partida& p) {
         // The same empty nest gives warning 3 until MeNestStarted is set, then warning 4.
         p.estado.colonia_preta.TilesDug = 0;
         p.estado.amarela.MeNestStarted = 1;
       },
       conselho(4)},
      {"messages off",
       [](pt::Partida& p) {
         // Health 1 would be critical, so an empty strip here shows that the option silences even
         // that warning.
         p.estado.OptionStates[4] = 0;
         p.estado.amarela.MeHealth = 1;
       },
       std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pt::Partida p = partida_bem();
    c.preparar(p);
    p.avisar_amarela();
    EXPECT_EQ(p.avisos.texto_faixa_atual, c.esperado);
    if (c.esperado) {
      EXPECT_TRUE(p.avisos.prazo_faixa.has_value());  // timed
    }
  }
}

TEST(AvisosAmarela, SoOAvisoCriticoPassaPorCimaDeUmTexto) {
  const TextoFaixa velocidade{TextoFaixa::Literal{"Fast"}};
  pt::Partida p = partida_bem();
  // The text is timed and has not expired, so it still holds the strip when the warnings are
  // checked.
  p.avisos.definir_texto_faixa(velocidade, 100, 0);
  p.estado.amarela.MeHealth = 19;  // warning 1 waits for an empty strip
  p.avisar_amarela();
  EXPECT_EQ(p.avisos.texto_faixa_atual, velocidade);
  p.estado.amarela.MeHealth = 9;  // warning 0 does not
  p.avisar_amarela();
  EXPECT_EQ(p.avisos.texto_faixa_atual, conselho(0));
}

TEST(AvisosAmarela, SemAvisoArrumaAFaixa) {
  // Running: an untimed leftover is cleared, a timed text stays.
  pt::Partida p = partida_bem();
  // Entry 1 of list 1000 is the pause text. Set without a duration it would never expire, so the
  // running game has to clear it itself.
  p.avisos.definir_texto_faixa(faixa(1000, 1), std::nullopt, 0);
  p.avisar_amarela();
  EXPECT_EQ(p.avisos.texto_faixa_atual, std::nullopt);
  const TextoFaixa velocidade{TextoFaixa::Literal{"Fast"}};
  p.avisos.definir_texto_faixa(velocidade, 100, 0);
  p.avisar_amarela();
  EXPECT_EQ(p.avisos.texto_faixa_atual, velocidade);

  // Paused with an empty strip: the pause text.
  pt::Partida q = partida_bem();
  // No tool is held, so the strip gets the plain pause text and not one of the tool texts.
  q.estado.GamePaused = 1;
  q.estado.CurGameTool = -1;
  q.avisar_amarela();
  EXPECT_EQ(q.avisos.texto_faixa_atual, faixa(1000, 1));
}

}  // namespace

namespace {

// The edit window's live view rides on the state only while that window is open.
TEST(VistaViva, SoComAJanelaDeEdicaoAberta) {
  pt::Partida p = partida();
  // At 55 ms per tickcount, 550 ms makes the view's time 550 / 55 = 10.
  p.ritmo.relogio_ms = 550;
  p.sessao.janela_edicao_aberta = true;
  p.tick();
  ASSERT_TRUE(p.estado.contexto_tick.has_value());
  const auto& v = *p.estado.contexto_tick;
  EXPECT_EQ(v.largura, 25);
  EXPECT_EQ(v.altura, 19);
  EXPECT_EQ(v.tempo, 10u);
  EXPECT_EQ(v.dx8, p.regras.amarela_tabelas.dx8);
  EXPECT_EQ(v.tabelas_baloes, p.regras.baloes_tabelas);

  // The context from the first tick is still on the state here, so the next tick must remove it,
  // not merely skip filling it.
  p.sessao.janela_edicao_aberta = false;
  p.tick();
  EXPECT_FALSE(p.estado.contexto_tick.has_value());
}

}  // namespace
