// The running game's construction, clocks and pacing.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "apoio_partida.hpp"

namespace {

using namespace apoio_partida;

// The base is taken once, at construction, as the largest of the yard timers with zero as its
// floor. Three negative timers therefore give 0, and later 5000 wins over 12 while BoyMsgCnt is
// still negative.
TEST(PartidaNova, BaseDoTickcountVemDosTemporizadoresDoQuintal) {
  es::Estado e = es::Estado::novo();
  e.menino.BoyMsgCnt = -5;
  e.animais.CatDelay = -1;
  e.animais.DogBarkDelay = -70000;
  EXPECT_EQ(partida(e).ritmo.base_tickcount, 0);
  e.animais.CatDelay = 5000;
  e.animais.DogBarkDelay = 12;
  pt::Partida p = partida(e);
  EXPECT_EQ(p.ritmo.base_tickcount, 5000);
  p.avancar(0);
  // The millisecond clock is set by hand because tick() derives the state's clock from relogio_ms
  // and the base, without needing a period to elapse.
  p.ritmo.relogio_ms = 110;
  p.tick();
  EXPECT_EQ(p.estado.relogio, 5006u);  // 5000 + 3 × (110 / 55)
}

// Construction copies the user button functions into comandos and sets the session defaults:
// focused, the edit window open and on top, and a first redraw already due.
TEST(PartidaNova, ValoresIniciaisEVistaNoEstado) {
  auto c = config();
  c.botoes_usuario.funcoes = {3, 4};
  pt::Partida p = partida(es::Estado::novo(), c);
  EXPECT_EQ(p.comandos.funcoes_botoes, (std::vector<std::uint16_t>{3, 4}));
  EXPECT_TRUE(p.comandos.funcoes_botoes_quintal.empty());
  EXPECT_TRUE(p.sessao.foco && p.sessao.janela_edicao_aberta && p.sessao.janela_edicao_no_topo &&
              p.tela.redesenhar);
  EXPECT_FALSE(p.andamento.pausa_pendente || p.andamento.escolha_pendente ||
               p.sessao.janela_mapa_aberta || p.sessao.minimizada);
  EXPECT_EQ(p.ritmo.relogio_ms, 0u);
  EXPECT_FALSE(p.andamento.copia_pre_tick);

  // The yard's buttons are a separate optional setting. Left unset, as above, their function list
  // is empty; once set, it is copied like the other list.
  c.botoes_usuario_quintal = engine::partida::BotoesUsuario{{"a"}, {9}, 0, 0};
  EXPECT_EQ(partida(es::Estado::novo(), c).comandos.funcoes_botoes_quintal,
            (std::vector<std::uint16_t>{9}));
}

// The view and the saved state mirror each other, but not evenly. Writing sends out the plane, the
// scroll origin and the four points, while reading back leaves the origin out.
TEST(PartidaNova, EspelhoDaVistaNosDoisSentidos) {
  pt::Partida p = partida();
  p.vista.plano = 2;
  p.vista.x = 7;
  p.vista.y = 9;
  p.vista.pontos = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}}};
  // The state starts on plane 1 and the view is on plane 2, so the write counts as a change of
  // plane and replaces mode 5 with 2.
  p.estado.vista_mapa.MapPlane = 1;
  p.estado.vista_mapa.MapMode = 5;
  p.escrever_vista_no_estado();
  const auto& v = p.estado.vista_mapa;
  EXPECT_EQ(v.MapPlane, 2);
  EXPECT_EQ(v.MapMode, 2);
  EXPECT_EQ(v.MapPnt, (es::Ponto{7, 9}));
  EXPECT_EQ(v.YMapPnt, (es::Ponto{1, 2}));
  EXPECT_EQ(v.AMapPnt, (es::Ponto{3, 4}));
  EXPECT_EQ(p.estado.colonia_preta.MapPnt, (es::Ponto{5, 6}));
  EXPECT_EQ(p.estado.colonia_vermelha.MapPnt, (es::Ponto{7, 8}));
  EXPECT_EQ(p.estado.baloes.largura_vista, 25);
  // The same plane again leaves a scent mode alone.
  p.estado.vista_mapa.MapMode = 5;
  // Both sides now hold plane 2. If the write reset the mode regardless, a chosen scent mode would
  // be lost on each copy to the state.
  p.escrever_vista_no_estado();
  EXPECT_EQ(p.estado.vista_mapa.MapMode, 5);

  p.estado.vista_mapa.YMapPnt = {-3, 40};
  p.estado.colonia_vermelha.MapPnt = {60, 61};
  // The state's MapPnt still holds 7, 9 from the last write, so x would turn from 0 back to 7 if
  // reading restored the origin.
  p.vista.x = 0;
  p.ler_vista_do_estado();
  // Assigning into a temporary view's point builds the expected value in the right type without
  // naming that type.
  EXPECT_EQ(p.vista.pontos[0], (pt::VistaEdicao{}.pontos[0] = {-3, 40}));
  EXPECT_EQ(p.vista.pontos[3].x, 60);
  EXPECT_EQ(p.vista.x, 0);  // the scroll origin is not read back
}

// The pair is quotient and remainder of the clock by ms_por_tickcount. With 55, 1234 gives 22
// whole counts (1210 ms) and 24 ms left; a zero divisor acts as 1, which avoids a division by
// zero.
TEST(PartidaNova, TickcountComDivisorZeroComoUm) {
  auto a = config_avisos();
  a.ms_por_tickcount = 0;
  pt::Partida p = partida(es::Estado::novo(), config(), a);
  p.ritmo.relogio_ms = 1234;
  EXPECT_EQ(p.contagem_ticks(), (std::pair<std::uint64_t, std::uint64_t>{1234, 0}));
  a.ms_por_tickcount = 55;
  pt::Partida q = partida(es::Estado::novo(), config(), a);
  q.ritmo.relogio_ms = 1234;
  EXPECT_EQ(q.contagem_ticks(), (std::pair<std::uint64_t, std::uint64_t>{22, 24}));
}

// With no notice queued, iniciar() pauses the game at once and leaves no pause pending. It also
// records the red total and picks the banner text, so later steps have a starting value to compare
// with.
TEST(PartidaIniciar, SemAvisoPausaEMostraOTextoDaPausa) {
  es::Estado e = es::Estado::novo();
  e.CurGameTool = -1;
  pt::Partida p = partida(e);
  p.iniciar();
  EXPECT_EQ(p.estado.GamePaused, 1);
  EXPECT_FALSE(p.andamento.pausa_pendente);
  EXPECT_EQ(p.regras.marca_licao.marca, 300);
  EXPECT_EQ(p.estado.ultimo_total_vermelhas, std::optional<std::int16_t>(1));
  EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(1000, 1));
}

// An event already in the state becomes a queued notice during iniciar(), and the pause waits for
// it. Closing that last notice applies the pause, clears the pending flag and shows the pause
// banner.
TEST(PartidaIniciar, AvisoNaAberturaAdiaAPausaAteFechar) {
  es::Estado e = es::Estado::novo();
  e.CurGameTool = 11;
  e.empurrar_evento(es::Evento::mensagem(42));
  pt::Partida p = partida(e);
  p.iniciar();
  EXPECT_EQ(p.estado.GamePaused, 0);
  EXPECT_TRUE(p.andamento.pausa_pendente);
  EXPECT_EQ(p.avisos.fila.size(), 1u);
  EXPECT_EQ(p.fechar_aviso(), 0);
  EXPECT_EQ(p.estado.GamePaused, 1);
  EXPECT_FALSE(p.andamento.pausa_pendente);
  EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(1000, 3));
}

// The speed is a zero-based index, so speed 2 in {1, 2, 3, 4} gives 3. An index past the end or
// below zero takes the last entry. An empty list or a zero entry gives 1, so the result stays
// usable as a count.
TEST(Ritmo, EntradaPorVelocidade) {
  struct Caso {
    std::vector<std::uint32_t> lista;
    std::int32_t velocidade;
    std::uint32_t esperado;
  };
  const Caso casos[] = {
      {{1, 2, 3, 4}, 2, 3}, {{1, 2, 3, 4}, 5, 4}, {{1, 2, 3, 4}, -1, 4},
      {{}, 0, 1},           {{0, 0}, 1, 1},       {{5, 0}, 7, 1},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(pt::entrada_por_velocidade(c.lista, c.velocidade), c.esperado) << c.velocidade;
  }
}

// The period is the message interval rounded up to a multiple of the timer resolution: 50 with
// steps of 15 gives 60. With both at zero the result is still 1, since a period of 0 ms could
// never use up elapsed time.
TEST(Ritmo, ComprimentoDoPeriodo) {
  auto c = config();
  c.relogio.intervalo_mensagem_ms = 50;
  c.relogio.resolucao_timer_ms = 15;
  pt::Partida p = partida(es::Estado::novo(), c);
  EXPECT_EQ(p.periodo_ms(), 60u);
  p.sessao.foco = false;  // 110 rounded up to 15s
  EXPECT_EQ(p.periodo_ms(), 120u);
  c.relogio.intervalo_mensagem_ms = 0;
  c.relogio.resolucao_timer_ms = 0;
  EXPECT_EQ(partida(es::Estado::novo(), c).periodo_ms(), 1u);
}

// The limit here is one period per call. Of 120 ms, 55 run as a period, another 55 are dropped and
// the remaining 10 are kept. Adding 44 makes 54, one short, and the next millisecond completes the
// period.
TEST(Ritmo, PeriodosAlemDoMaximoSaoDescartados) {
  pt::Partida p = partida(es::Estado::novo(), config(1));
  EXPECT_EQ(p.avancar(120), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
  EXPECT_EQ(p.ritmo.acumulado_ms, 10u);
  EXPECT_EQ(p.estado.GameTime, 1u);
  EXPECT_EQ(p.avancar(44), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(p.avancar(1), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
}

// Speed 5 lies past the four entries, so the last one applies and a single period runs 4 loops. An
// empty list falls back to one loop.
TEST(Ritmo, VoltasPorVelocidade) {
  auto c = config();
  c.relogio.voltas_por_periodo = {1, 1, 2, 4};
  es::Estado e = es::Estado::novo();
  e.GameSpeed = 5;
  pt::Partida p = partida(e, c);
  EXPECT_EQ(p.avancar_periodo(), 4u);
  c.relogio.voltas_por_periodo = {};
  pt::Partida q = partida(e, c);
  EXPECT_EQ(q.avancar_periodo(), 1u);
}

// With a limit of zero messages, 10,000 ms run nothing at all. Requested ticks go by another path
// that needs no period: one call takes 50 of the 120 and leaves 70 for later calls.
TEST(Ritmo, SemMensagensPorAvancoSoOsTicksPedidos) {
  pt::Partida p = partida(es::Estado::novo(), config(0));
  EXPECT_EQ(p.avancar(10'000), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  p.mods.ticks_pedidos = 120;
  EXPECT_EQ(p.avancar(10), (std::pair<std::uint32_t, std::uint32_t>{0, 50}));
  EXPECT_EQ(p.mods.ticks_pedidos, 70u);
  EXPECT_FALSE(p.mods.executando_pedidos);
}

TEST(Ritmo, MilissegundosEnormesNaoTravam) {
  auto c = config(std::numeric_limits<std::uint32_t>::max());
  c.relogio.voltas_por_periodo = {std::numeric_limits<std::uint32_t>::max()};
  c.relogio.intervalo_mensagem_ms = 1;
  pt::Partida p = partida(es::Estado::novo(), c);
  const auto [periodos, ticks] = p.avancar(std::numeric_limits<std::uint64_t>::max());
  EXPECT_GE(periodos, 1u);
  EXPECT_LE(ticks, 6000u);  // the call stops past 5000 ticks, within one period of 1000 loops
  // The clock takes in the whole elapsed time even though the tick limit ended the call early. It
  // now sits at its maximum, so the next call would wrap it to a small value if the addition did
  // not saturate.
  EXPECT_EQ(p.ritmo.relogio_ms, std::numeric_limits<std::uint64_t>::max());
  p.avancar(std::numeric_limits<std::uint64_t>::max());  // the clock saturates
  p.mods.ticks_pedidos = std::numeric_limits<std::uint32_t>::max();
  EXPECT_LE(p.avancar(1).second, 5000u);
}

// A paused game ticks only while MeMoveMe is set, and tool 10 blocks even that. Tools 9 and -1 let
// the tick through.
TEST(Ritmo, PausaSoDeixaTerminarUmaOrdemDaAmarela) {
  struct Caso {
    std::int16_t move_me, ferramenta;
    std::uint32_t ticks;
  };
  for (const Caso c : {Caso{0, -1, 0}, Caso{1, 9, 1}, Caso{1, 10, 0}, Caso{1, -1, 1}}) {
    es::Estado e = es::Estado::novo();
    e.GamePaused = 1;
    e.amarela.MeMoveMe = c.move_me;
    e.CurGameTool = c.ferramenta;
    pt::Partida p = partida(e);
    EXPECT_EQ(p.avancar(55).second, c.ticks) << c.move_me << " " << c.ferramenta;
  }
}

TEST(Ritmo, AtrasoDeVelocidadeUmTickACadaTresPeriodos) {
  pt::Partida p = partida();
  // Set on the simulation settings after construction. Entry 0 is the one for the new game's
  // speed, and zero entries mean no delay.
  p.config_simulacao.atrasos_velocidade = {3, 0, 0, 0};
  std::vector<std::uint32_t> ticks;
  for (int i = 0; i < 9; ++i) ticks.push_back(p.avancar(55).second);
  // Late periods raise the count after the loop's check, so the first tick waits one more.
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{0, 0, 0, 1, 0, 0, 1, 0, 0}));
  // Each period is counted here, including the seven that ran no tick; the delay is measured
  // against this kind of count, not against ticks.
  EXPECT_EQ(p.estado.periodos, 9u);
}

// Each 100 ms period adds 4.0 × 1.0 × 0.1 = 0.4 to the balance, and whole ticks are taken out of
// it. The balance goes 0.4, 0.8, 1.2, so the third period runs one tick and keeps 0.2. The
// tolerance is there because these fractions are not exact in binary.
TEST(Ritmo, RitmoProporcionalAcumulaFracoes) {
  auto c = config();
  c.relogio.intervalo_mensagem_ms = 100;
  c.relogio.ritmo_velocidades = {engine::partida::ModoRitmo::proporcional, 4.0, {1.0}};
  pt::Partida p = partida(es::Estado::novo(), c);
  EXPECT_EQ(p.avancar_periodo(), 0u);
  EXPECT_NEAR(p.ritmo.fracao_ticks, 0.4, 1e-9);
  EXPECT_EQ(p.avancar_periodo(), 0u);
  EXPECT_EQ(p.avancar_periodo(), 1u);
  EXPECT_NEAR(p.ritmo.fracao_ticks, 0.2, 1e-9);
  // Paused, the loops still spend the balance; it never passes 3h + 1.
  p.estado.GamePaused = 1;
  for (int i = 0; i < 50; ++i) {
    p.avancar_periodo();
    // With h = 0.4 the cap is 3 × 0.4 + 1 = 2.2. Without it, a long pause would build up a balance
    // that bursts out as many ticks on resuming.
    EXPECT_LE(p.ritmo.fracao_ticks, 2.2 + 1e-9);
  }
  // A speed without a multiplier follows the original rule and clears the balance.
  p.estado.GamePaused = 0;
  // Only speed 0 has a multiplier in the list, so speed 1 goes back to loops per period, here one.
  p.estado.GameSpeed = 1;
  EXPECT_EQ(p.avancar_periodo(), 1u);
  EXPECT_EQ(p.ritmo.fracao_ticks, 0.0);
}

// Converting a NaN or an infinity to an integer is undefined in C++, so neither may reach the tick
// count. A NaN multiplier yields no ticks and a zero balance; an infinite rate with a valid
// multiplier is held to at most 1000 ticks in the period.
TEST(Ritmo, MultiplicadorQueNaoEUmNumeroNaoParaOJogoNemCausaUB) {
  auto c = config();
  c.relogio.ritmo_velocidades = {engine::partida::ModoRitmo::proporcional,
                                 std::numeric_limits<double>::infinity(),
                                 {std::numeric_limits<double>::quiet_NaN()}};
  pt::Partida p = partida(es::Estado::novo(), c);
  EXPECT_EQ(p.avancar_periodo(), 0u);
  EXPECT_EQ(p.ritmo.fracao_ticks, 0.0);
  c.relogio.ritmo_velocidades.multiplicadores = {1.0};
  pt::Partida q = partida(es::Estado::novo(), c);
  EXPECT_LE(q.avancar_periodo(), 1000u);
}

TEST(Ritmo, SemFocoVelocidadeLimitadaERedesenhoEspacado) {
  auto c = config();
  c.relogio.voltas_por_periodo = {1, 1, 2, 4};
  c.relogio.sem_foco_velocidade = 0;
  c.relogio.redesenho_sem_foco_a_cada = 3;
  es::Estado e = es::Estado::novo();
  e.GameSpeed = 3;
  pt::Partida p = partida(e, c);
  p.sessao.foco = false;
  // Without focus the speed is limited to 0, so the period uses entry 0 and runs one loop instead
  // of the four that speed 3 would give. That loop is tick 1 of the total, which is why the ticks
  // below start at 2.
  EXPECT_EQ(p.avancar_periodo(), 1u);
  std::vector<bool> redesenhos;
  for (int i = 0; i < 5; ++i) {
    // Cleared before each tick so that the recorded value shows what this tick alone asked for.
    p.tela.redesenhar = false;
    p.tick();
    redesenhos.push_back(p.tela.redesenhar);
  }
  // ticks_totais 2..6: due on multiples of 3 only.
  EXPECT_EQ(redesenhos, (std::vector<bool>{false, true, false, false, true}));
}

TEST(Ritmo, JanelaDoMapaRedesenhadaEmTicksAlternados) {
  pt::Partida p = partida();
  p.sessao.janela_mapa_aberta = true;
  std::vector<bool> mapa;
  for (int i = 0; i < 4; ++i) {
    p.tela.redesenhar_mapa = false;
    p.tick();
    mapa.push_back(p.tela.redesenhar_mapa);
  }
  EXPECT_EQ(mapa, (std::vector<bool>{false, true, false, true}));
  // The next tick is the fifth, an odd one that the alternation would skip. A map window on top is
  // redrawn on it all the same.
  p.sessao.janela_mapa_no_topo = true;
  p.tela.redesenhar_mapa = false;
  p.tick();
  EXPECT_TRUE(p.tela.redesenhar_mapa);
}

// The yard step draws nothing: the house is for sale (the boy's route and the dog stop) and the
// cat's next chance lies beyond any clock.
void sem_sorteios_no_quintal(es::Estado& e) {
  e.ForSaleState = 1;
  e.animais.CatDelay = std::numeric_limits<std::int32_t>::max();
}

TEST(Ritmo, MinimizadaSorteiaUmaVezPorPeriodo) {
  pt::Partida p = partida();
  p.estado.TERRAINset = 1;  // a house patch: the caterpillar and the woodlice draw nothing
  // Called after construction on purpose to the clock's benefit: the base tickcount comes from
  // CatDelay among others, so a huge delay set earlier would become the starting clock.
  sem_sorteios_no_quintal(p.estado);
  p.estado.semente_srand1 = 0x1234;
  p.sessao.minimizada = true;
  p.avancar_periodo();
  // The expected seed is the starting one advanced a single step on a copy. One extra draw
  // anywhere in the period would leave the two apart.
  std::uint16_t w = 0x1234;
  engine::rules::rng::avancar_srand1(w);
  EXPECT_EQ(p.estado.semente_srand1, w);
}

// The wait is paid out of elapsed time before any period. The first 60 ms leave 40 to wait; of the
// next 95, 40 end the wait and 55 make exactly one period, with nothing left over.
TEST(Ritmo, EsperaSegurasOsTicks) {
  pt::Partida p = partida();
  p.ritmo.espera_ms = 100;
  EXPECT_EQ(p.avancar(60), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(p.ritmo.espera_ms, 40u);
  // The rest of the frame after the wait counts toward the period.
  EXPECT_EQ(p.avancar(95), (std::pair<std::uint32_t, std::uint32_t>{1, 1}));
  EXPECT_EQ(p.ritmo.acumulado_ms, 0u);
}

}  // namespace

namespace {

TEST(Ritmo, PassoDosBaloesAposCadaTick) {
  pt::Partida p = partida();
  p.tick();
  EXPECT_EQ(p.andamento.contadores_baloes.chamadas, 0u);  // no balloon tables: no step

  auto t = std::make_shared<engine::rules::baloes::TabelasBaloes>();
  t->maximo = 6;
  p.regras.baloes_tabelas = t;
  p.estado.RainOn = 1;
  p.estado.TERRAINset = 1;  // a house patch: the caterpillar and the woodlice draw nothing
  sem_sorteios_no_quintal(p.estado);
  p.estado.semente_srand1 = 0x1234;
  std::vector<std::uint16_t> sementes;
  for (int i = 0; i < 16; ++i) {
    p.tick();
    sementes.push_back(p.estado.semente_srand1);
  }
  // The tick made before the tables were set did not count, so entry i of the seeds belongs to
  // call i + 1. Entries 7 and 15 are therefore calls 8 and 16.
  EXPECT_EQ(p.andamento.contadores_baloes.chamadas, 16u);
  // In front with focus, the rain draws on calls 8 and 16 only.
  EXPECT_EQ(sementes[6], sementes[0]);
  EXPECT_NE(sementes[7], sementes[6]);
  EXPECT_EQ(sementes[14], sementes[7]);
  EXPECT_NE(sementes[15], sementes[14]);
}

TEST(Ritmo, ContextoDaAnimacao) {
  pt::Partida p = partida();
  p.ritmo.relogio_ms = 1100;
  p.vista.plano = 1;
  p.vista.x = 10;
  p.vista.y = 4;
  p.vista.colunas = 20;
  p.vista.linhas = 10;
  // The spider stays on for all rows, so its position alone decides aranha_na_vista.
  p.estado.aranha.SpidOn = 1;
  struct Caso {
    std::int16_t x, y;
    bool foco, minimizada, no_topo;
    std::uint8_t na_vista, parado, sempre;
  };
  // At 16 pixels a patch, the view spans x from 160 to 480 and y from 64 to 224, both ends
  // included; 481 and 63 fall just outside. The last row is minimized and still counts as in view.
  // Losing focus alone, in the fourth row, turns off the two sempre flags but does not set parado.
  for (const auto& k : std::vector<Caso>{{160, 64, true, false, true, 1, 0, 1},
                                         {480, 224, true, false, true, 1, 0, 1},
                                         {481, 100, true, false, true, 0, 0, 1},
                                         {200, 63, false, false, true, 0, 0, 0},
                                         {200, 100, true, true, false, 1, 1, 0}}) {
    p.estado.aranha.SpidX = k.x;
    p.estado.aranha.SpidY = k.y;
    p.sessao.foco = k.foco;
    p.sessao.minimizada = k.minimizada;
    p.sessao.janela_edicao_no_topo = k.no_topo;
    const auto c = p.contexto_animacao();
    // 1100 ms at 55 ms a count gives 20.
    EXPECT_EQ(c.tempo, 20u);
    EXPECT_EQ(c.aranha_na_vista, k.na_vista) << k.x << "," << k.y;
    EXPECT_EQ(c.parado, k.parado);
    EXPECT_EQ(c.baloes_sempre, k.sempre);
    EXPECT_EQ(c.chuva_sempre, k.sempre);
    EXPECT_EQ(c.baloes, 1);
    // The yard sound is the mower's, from the yard tables.
    const auto cortador = p.regras.quintal_tabelas.sons.cortador;
    // The mower's sound is optional. Comparing against the table keeps the check valid either way,
    // with an absent sound expected as 0 in both fields.
    EXPECT_EQ(c.som_presente, cortador ? 1 : 0);
    EXPECT_EQ(c.som, cortador.value_or(0));
  }
}

}  // namespace
