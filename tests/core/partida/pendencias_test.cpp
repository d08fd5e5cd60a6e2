// Events to effects and session requests, the colony-choice replay, new games and loading.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "apoio_partida.hpp"
#include "core/edicao/edicao.hpp"
#include "core/partida/novo.hpp"
#include "fixture/senos.hpp"
#include "rules/troca_patch.hpp"
#include "save/apoio.hpp"

namespace {

using namespace apoio_partida;
using es::Evento;

// Reduces events to their type codes, so a test can compare what was delivered and in which order.
// The codes met in these tests are 0 message, 1 yellow ant box, 5 colony choice, 6 music, 7 sound
// and 9 game over.
std::vector<std::int16_t> tipos(const std::vector<Evento>& v) {
  std::vector<std::int16_t> t;
  for (const Evento& e : v) t.push_back(e.tipo);
  return t;
}

TEST(Pendencias, MensagemSeguraOSomAteFechar) {
  pt::Partida p = partida();
  p.estado.empurrar_evento(Evento::mensagem(5));
  p.estado.empurrar_evento(Evento::som(3));
  p.estado.empurrar_evento(Evento::mensagem(6));
  // The first message opens a notice and stops the delivery. The sound and the second message wait
  // in pendencias, two entries, although a sound alone would go straight out.
  p.entregar_eventos();
  EXPECT_EQ(p.avisos.fila.size(), 1u);
  EXPECT_EQ(tipos(p.tirar_pedidos_interface()), (std::vector<std::int16_t>{0}));
  EXPECT_EQ(p.filas.pendencias.size(), 2u);
  // Closing resumes the delivery where it stopped: sound 3 goes out, then message 6 opens the next
  // notice. That gives the order 7, 0 and an empty queue.
  EXPECT_EQ(p.fechar_aviso(), 0);
  EXPECT_EQ(tipos(p.tirar_pedidos_interface()), (std::vector<std::int16_t>{7, 0}));
  EXPECT_EQ(p.avisos.fila.size(), 1u);
  EXPECT_TRUE(p.filas.pendencias.empty());
}

TEST(Pendencias, CaixaMostraAImagemDaLicao) {
  namespace q = engine::rules::quintal;
  pt::ConfigAvisos a = config_avisos();
  // The picture table is keyed by the text number written as a string. It is the fallback for
  // texts that no lesson carries.
  a.quadro.imagens = {{"30", 9101}, {"31", 9102}};
  pt::Partida p = partida(es::Estado::novo(), config(), a);
  p.estado.OptionStates[3] = 1;
  // The fields used here are the lesson number, texto, texto_se_temp and the picture. Text 31 is
  // in lesson 1 as texto_se_temp and in lesson 3 as texto, so the search order decides between
  // pictures 77 and 88, and the first lesson wins.
  p.regras.quintal_tabelas.conselhos.licoes = {
      q::Licao{1, 30, 31, 77, q::AoDar::Nada{}, q::Concluida::Sempre{}},
      q::Licao{2, 40, {}, 0, q::AoDar::Nada{}, q::Concluida::Sempre{}},
      q::Licao{3, 31, {}, 88, q::AoDar::Nada{}, q::Concluida::Sempre{}}};
  struct Caso {
    std::uint16_t texto;
    // The box holds the text number, then 1 or 0 for having a picture or not, then the picture
    // number, 0 when there is none.
    engine::core::avisos::Aviso::Caixa caixa;
  };
  const Caso casos[] = {
      {30, {30, 1, 77}},  // the lesson's picture over the table's
      {31, {31, 1, 77}},  // texto_se_temp of the first lesson carrying it
      {40, {40, 0, 0}},   // imagem 0: no picture
      {50, {50, 0, 0}},   // no lesson, not in the table
  };
  for (const Caso& c : casos) {
    p.estado.empurrar_evento(Evento::mensagem(c.texto));
    p.entregar_eventos();
    ASSERT_EQ(p.avisos.fila.size(), 1u) << c.texto;
    EXPECT_EQ(p.avisos.fila.front(), engine::core::avisos::Aviso(c.caixa)) << c.texto;
    // Each notice has to be closed before the next case, or the next message would wait behind it
    // and front() would still show the old box.
    p.fechar_aviso();
  }
  // Without lessons the table gives the picture.
  p.regras.quintal_tabelas.conselhos.licoes.clear();
  p.estado.empurrar_evento(Evento::mensagem(31));
  p.entregar_eventos();
  ASSERT_EQ(p.avisos.fila.size(), 1u);
  EXPECT_EQ(p.avisos.fila.front(),
            engine::core::avisos::Aviso(engine::core::avisos::Aviso::Caixa{31, 1, 9102}));
}

TEST(Pendencias, AnimacaoLevaOsSonsEEsperaAMensagem) {
  pt::Partida p = partida();
  // Three frames at 100 ms wait 200 ms, not 300, because the last frame needs no time of its own:
  // it stays on as the instant frame when the animation ends.
  es::AnimacaoMapa a;
  a.quadros.resize(3);
  a.plano = 2;
  a.espera_ms = 100;
  p.estado.empurrar_evento(Evento::animacao(a));
  p.estado.empurrar_evento(Evento::som(9));
  p.estado.empurrar_evento(Evento::mensagem(4));
  p.entregar_eventos();
  // A sound passes while the animation runs, but the message stays in the queue until it is over.
  EXPECT_EQ(tipos(p.tirar_pedidos_interface()), (std::vector<std::int16_t>{7}));
  EXPECT_EQ(p.ritmo.espera_ms, 200u);
  EXPECT_EQ(p.quadro_animacao().plano, 2);
  // The pointer is compared, so the frame shown has to be the one stored in the animation and not
  // a copy.
  EXPECT_EQ(p.quadro_animacao().quadro, &p.mapa.animacoes[0].quadros[0]);
  // 150 ms of the 200 have passed, which puts the view on frame 150 / 100 = 1. The pair of zeros
  // shows that no simulation ran during the wait.
  EXPECT_EQ(p.avancar(150), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
  EXPECT_EQ(p.quadro_animacao().quadro, &p.mapa.animacoes[0].quadros[1]);
  EXPECT_TRUE(p.avisos.fila.empty());
  p.avancar(100);  // over: the last frame stays as the instant frame, the message runs
  EXPECT_TRUE(p.mapa.animacoes.empty());
  EXPECT_EQ(p.mapa.plano_instantaneo, 2);
  EXPECT_EQ(tipos(p.tirar_pedidos_interface()), (std::vector<std::int16_t>{0}));
  EXPECT_EQ(p.avisos.fila.size(), 1u);
  EXPECT_TRUE(p.mapa.quadro_instantaneo.has_value());  // a notice holds the instant frame
  // With the notice closed nothing is left in the queue, so the instant frame is dropped and the
  // live map shows again.
  p.fechar_aviso();
  EXPECT_FALSE(p.mapa.quadro_instantaneo.has_value());
}

TEST(Pendencias, FimDeJogoUmaVezComMusica) {
  es::Estado e = es::Estado::novo();
  e.IsGameOver = 1;
  e.BlackWon = 1;
  e.OptionStates[1] = 1;
  e.CurGameType = 1;
  e.amarela.MeHealth = 37;
  e.GameTime = 500;
  auto avisos = config_avisos();
  // These weights apply to game type 1. Both time and final divisors are 1, so the time and the
  // sum enter the score undivided.
  avisos.pontuacao.outros = {.multiplicador = 3,
                             .divisor_multiplicador = 2,
                             .limite_tempo = 0,
                             .divisor_tempo = 1,
                             .divisor = 1};
  pt::Partida p = partida(e, config(), avisos);
  // The end is pushed twice on purpose. The first opens a notice, which keeps the second waiting
  // until fechar_aviso, and only then is it dropped.
  p.estado.empurrar_evento(Evento::fim_de_jogo());
  p.estado.empurrar_evento(Evento::fim_de_jogo());
  p.entregar_eventos();
  auto pedidos = p.tirar_pedidos_interface();
  // The game-over request comes first and the music second, so pedidos[1] is the music event.
  ASSERT_EQ(tipos(pedidos), (std::vector<std::int16_t>{9, 6}));
  EXPECT_EQ(pedidos[1].valor1, 7);
  // The score of the score rules: 37 × 3 / 2 + 500.
  ASSERT_EQ(p.avisos.fila.size(), 1u);
  // 37 × 3 = 111, halved by integer division to 55, plus the game time 500 gives 555. Rounding
  // later would give another result.
  EXPECT_EQ(p.avisos.fila.front(), (engine::core::avisos::Aviso::FimDeJogo{1, 1, 555}));
  p.fechar_aviso();
  EXPECT_TRUE(p.tirar_pedidos_interface().empty());  // the second one was dropped
  EXPECT_TRUE(p.avisos.fila.empty());
}

TEST(Pendencias, MensagensDaFaixa) {
  pt::Partida p = partida();
  p.estado.OptionStates[4] = 1;
  // One tickcount is 55 ms, so 550 ms is tickcount 10. The clock is set by hand and stands still
  // between the calls below.
  p.ritmo.relogio_ms = 550;  // tickcount 10
  // Pushes one event and delivers it at once, so each call meets the strip as the previous one
  // left it.
  const auto faixa_evento = [&](std::uint16_t lista, std::uint16_t d, bool importante) {
    p.estado.empurrar_evento(Evento::mensagem_faixa(lista, d, 4, importante));
    p.entregar_eventos();
  };
  faixa_evento(1010, 30, false);
  EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(1010, 4));
  EXPECT_EQ(p.avisos.prazo_faixa, std::optional<std::uint64_t>(70));  // 10 + 30 × 2 / 1
  faixa_evento(1011, 30, false);                                      // the strip is busy
  EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(1010, 4));
  faixa_evento(0, 0, false);  // a clear waits for a timed text
  EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(1010, 4));
  // The important flag lets an event through even though the deadline of 70 has not been reached.
  faixa_evento(0, 0, true);
  EXPECT_FALSE(p.avisos.texto_faixa_atual.has_value());
  // A timed text that has run out no longer blocks the next one, though nothing drew the strip.
  faixa_evento(1012, 30, false);  // deadline 70
  // 71 × 55 ms is tickcount 71, one past the deadline of 70. The check is made when the next text
  // arrives and does not depend on drawing.
  p.ritmo.relogio_ms = 71 * 55;
  faixa_evento(1013, 30, false);
  EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(1013, 4));
  // Strip texts are handled inside the game and never become requests to the session.
  EXPECT_TRUE(p.tirar_pedidos_interface().empty());
}

TEST(Pendencias, SemOpcaoEventosQuadroDaAmarelaSoViraPedido) {
  pt::Partida p = partida();
  p.estado.empurrar_evento(Evento::quadro_amarela(9100, 2));
  // Opens no notice, so it does not hold back later events. The session only gets the request.
  p.entregar_eventos();
  EXPECT_TRUE(p.avisos.fila.empty());
  EXPECT_EQ(tipos(p.tirar_pedidos_interface()), (std::vector<std::int16_t>{1}));
}

TEST(Pendencias, InstantaneoFicaAteAFilaEsvaziar) {
  pt::Partida p = partida();
  // The snapshot of plane 3 is taken now and carried in the event, so it shows the map as it was
  // at this moment.
  p.estado.empurrar_evento(Evento::instantaneo(3, *p.estado.tirar_instantaneo(3)));
  p.estado.empurrar_evento(Evento::mensagem(1));
  p.estado.empurrar_evento(Evento::som(1));
  p.entregar_eventos();
  // The message is open and the sound still waits behind it, so the snapshot stays in view.
  // Closing the notice drains the queue, and the snapshot goes with it.
  EXPECT_EQ(p.quadro_animacao().plano, 3);
  EXPECT_NE(p.quadro_animacao().quadro, nullptr);
  p.fechar_aviso();
  EXPECT_EQ(p.quadro_animacao().quadro, nullptr);
}

TEST(Pendencias, EscolhaDeColoniaParaOsTicks) {
  pt::Partida p = partida();
  p.estado.empurrar_evento(Evento::escolher_colonia());
  p.estado.empurrar_evento(Evento::som(1));
  p.entregar_eventos();
  EXPECT_TRUE(p.andamento.escolha_pendente);
  EXPECT_EQ(p.filas.pendencias.size(), 1u);
  // An open choice stops the clock of the simulation: a whole second runs no tick. The sound
  // pushed after it stays in pendencias.
  EXPECT_EQ(p.avancar(1000), (std::pair<std::uint32_t, std::uint32_t>{0, 0}));
}

TEST(Pendencias, CentrarNaAmarelaMoveAVistaMasNaoNoExperimental) {
  pt::Partida p = partida();
  // Centring takes half the view off the position and then keeps the origin inside the plane. 120
  // - 12 = 108 becomes 128 - 25 = 103, and 60 - 9 = 51 becomes 64 - 19 = 45.
  p.estado.empurrar_evento(Evento::centralizar_na_amarela(1, 120, 60));
  p.entregar_eventos();
  EXPECT_EQ(p.vista.x, 103);
  // The saved view fields follow the visible one, so a save made now keeps this position.
  EXPECT_EQ(p.estado.vista_mapa.MapPnt, (es::Ponto{103, 45}));
  // In game type 3 the request moves nothing. The view stays at column 103 and the error sound of
  // the yellow ant tables goes out instead.
  p.estado.CurGameType = 3;
  p.regras.amarela_tabelas.sons.erro = 77;
  p.estado.empurrar_evento(Evento::centralizar_na_amarela(1, 3, 3));
  p.entregar_eventos();
  EXPECT_EQ(p.vista.x, 103);
  auto pedidos = p.tirar_pedidos_interface();
  ASSERT_EQ(tipos(pedidos), (std::vector<std::int16_t>{7}));
  EXPECT_EQ(pedidos[0].valor1, 77);
}

TEST(Pendencias, LinhasDoRegistro) {
  struct Caso {
    Evento e;
    const char* linha;
  };
  // The line takes the tick given by the caller and the number inside the event. 40000 does not
  // fit a signed 16-bit value and would print as -25536 if it were read as one.
  const Caso casos[] = {
      {Evento::mensagem(12), "[tick 40] message 12: a / b"},
      {Evento::quadro_amarela(9101, 3), "[tick 40] yellow ant box 9101 (_YellowDialog)"},
      {Evento::dialogo_aranha(8), "[tick 40] spider box, text 8 (_SpiderDialog)"},
      {Evento::quadro_formiga_leao(), "[tick 40] antlion box (_LionDialog)"},
      {Evento::animacao_vitoria(), "[tick 40] victory animation"},
      {Evento::escolher_colonia(), "[tick 40] choose another colony (_SpecialXfer)"},
      {Evento::musica(3), "[tick 40] music 3"},
      {Evento::fim_de_jogo(), "[tick 40] game over (_EndGameDialog)"},
      // Ids above 32767 stay unsigned.
      {Evento::mensagem(40000), "[tick 40] message 40000: a / b"},
      {Evento::musica(40000), "[tick 40] music 40000"},
      {Evento::quadro_amarela(40000, 3), "[tick 40] yellow ant box 40000 (_YellowDialog)"},
      {Evento::dialogo_aranha(40000), "[tick 40] spider box, text 40000 (_SpiderDialog)"},
  };
  for (const Caso& c : casos) EXPECT_EQ(pt::linha_pedido(c.e, 40, "a / b"), c.linha);
  // Events of these kinds have no line at all, which is an empty optional and not an empty string.
  for (const Evento& e : {Evento::som(1), Evento::tema_do_ninho(), Evento::espera(3)}) {
    EXPECT_FALSE(pt::linha_pedido(e, 40, "").has_value()) << e.tipo;
  }
}

// The outcome of a swap that happened.
const engine::ResultadoTrocaQuintal TROCOU{
    engine::ResultadoTroca{engine::ResultadoTroca::Trocou{false, 10006}}};

// A full game with two black colonies whose yellow-ant step asks for a colony choice once, then
// (on the replay) fills the patch change's outcome.
struct EscolhaFixture {
  pt::Partida p = partida();
  int pedidos_escolha = 0;
  // Type 2 and two black colonies are the conditions under which a tick keeps a copy of the state
  // from before it. The tests that need no copy change them after construction.
  EscolhaFixture() {
    p.estado.CurGameType = 2;
    p.estado.colonia_preta.ColonyTotal = 2;
    depois_da_amarela(p, [this](es::Estado& e) {
      // The swap request is in the state only during the replay, so its presence tells the two
      // runs apart. Returning early keeps the replay from asking for the choice a second time.
      if (auto* pedido = e.contexto_troca.como<engine::rules::troca_patch::PedidoTrocaPatch>()) {
        pedido->resultado = TROCOU;
        e.empurrar_evento(Evento::som(1));  // delivered by the first run
        e.empurrar_evento(Evento::som(2));
        return;
      }
      // Raised on the third tick only. The choice stands between two sounds so that the tests can
      // see what is delivered before it, at index 0, and what is cut off after it, at index 2.
      if (e.GameTime == 3) {
        e.empurrar_evento(Evento::som(1));
        e.empurrar_evento(Evento::escolher_colonia());
        e.empurrar_evento(Evento::som(5));
      }
    });
  }
};

TEST(EscolhaDeColonia, CopiaSoNoJogoCompletoComMaisDeUmaColonia) {
  struct Caso {
    std::int16_t tipo;
    std::int16_t colonias;
  };
  // One black colony in a full game, or a quick game with two: never a copy.
  for (const Caso c : {Caso{2, 1}, Caso{1, 2}, Caso{3, 2}}) {
    SCOPED_TRACE(testing::Message() << "kind " << c.tipo << " colonies " << c.colonias);
    EscolhaFixture f;
    f.p.estado.CurGameType = c.tipo;
    f.p.estado.colonia_preta.ColonyTotal = c.colonias;
    // Five ticks pass GameTime 3, where the choice is raised.
    for (int i = 0; i < 5; ++i) f.p.tick();
    EXPECT_FALSE(f.p.andamento.copia_pre_tick);
    EXPECT_TRUE(f.p.andamento.escolha_pendente);  // the choice still reaches the session, uncut
    EXPECT_EQ(tipos(f.p.tirar_pedidos_interface()), (std::vector<std::int16_t>{7, 5}));
    // The sound pushed after the choice is still waiting. Without a copy there will be no replay,
    // so the rest of the tick's events must not be thrown away.
    EXPECT_EQ(f.p.filas.pendencias.size(), 1u);
  }
}

TEST(EscolhaDeColonia, TickCortadoEntregaAteOPedidoERepete) {
  EscolhaFixture f;
  pt::Partida& p = f.p;
  // Before any choice there is no copy to go back to, and the call reports that it did nothing.
  EXPECT_TRUE(std::holds_alternative<pt::SemEfeito>(p.repetir_tick_com_patch(1, 1)));
  p.tick();
  p.tick();
  // A tick that ends without a choice leaves no copy behind.
  EXPECT_FALSE(p.andamento.copia_pre_tick);
  const std::uint64_t ticks_antes = p.ritmo.ticks_totais;
  p.tick();
  ASSERT_TRUE(p.andamento.copia_pre_tick);
  // The index is the place of the choice among the tick's events: sound 1 is at 0 and the choice
  // at 1. The copy itself dates from before the tick, so its GameTime is 2 and not 3.
  EXPECT_EQ(p.andamento.copia_pre_tick->indice, 1u);
  EXPECT_EQ(p.andamento.copia_pre_tick->estado.GameTime, 2u);
  EXPECT_TRUE(p.andamento.escolha_pendente);
  EXPECT_EQ(p.ritmo.ticks_totais, ticks_antes);  // the after-tick part did not run
  // Only sound 1 and the choice go out. Sound 5 came after the choice and belongs to the part that
  // the replay will run again.
  EXPECT_EQ(tipos(p.tirar_pedidos_interface()), (std::vector<std::int16_t>{7, 5}));

  // Without generation tables the copy is dropped and the state stays.
  pt::Partida sem = std::move(p);
  // The fixture sets up no generation tables, which a patch change needs. The error uses up the
  // copy, so a second attempt would find nothing to replay.
  auto r = sem.repetir_tick_com_patch(4, 5);
  ASSERT_TRUE(std::holds_alternative<std::string>(r));
  EXPECT_EQ(std::get<std::string>(r), "generation tables not loaded (patch change)");
  EXPECT_FALSE(sem.andamento.copia_pre_tick);
}

TEST(EscolhaDeColonia, RepeticaoComPatchCentraNaAmarela) {
  EscolhaFixture f;
  pt::Partida& p = f.p;
  // Empty tables are enough, because the fixture's step writes the outcome itself. They only have
  // to be present.
  p.regras.geracao.emplace();
  for (int i = 0; i < 3; ++i) p.tick();
  // Discards what the first run delivered, so the check at the end sees requests of the replay
  // alone.
  p.tirar_pedidos_interface();
  p.estado.amarela = {};
  const auto r = p.repetir_tick_com_patch(4, 5);
  ASSERT_TRUE(std::holds_alternative<engine::ResultadoTrocaQuintal>(r));
  EXPECT_EQ(std::get<engine::ResultadoTrocaQuintal>(r), TROCOU);
  EXPECT_FALSE(p.andamento.escolha_pendente);
  EXPECT_FALSE(p.andamento.copia_pre_tick);
  // The replay starts from the copy at GameTime 2 and runs one tick, which gives 3. Ticking on
  // from the cut state would give 4.
  EXPECT_EQ(p.estado.GameTime, 3u);
  // The swap request lives in the state only while the replay runs. Left behind, it would make
  // later ticks look like a replay.
  EXPECT_FALSE(p.estado.contexto_troca.presente());
  // The replay's own events only (the first two were delivered before), then the centring.
  EXPECT_EQ(tipos(p.tirar_pedidos_interface()), (std::vector<std::int16_t>{7}));
  EXPECT_EQ(p.vista.plano, 1);  // centred on the yellow ant (plane 0 shows as the surface)
}

// ---------------------------------------------------------------------------------------------
// New games and loading

TEST(NovoJogo, ExtensaoENomeDoSave) {
  namespace c = engine::core::carregar;
  // The extension is compared without regard to case and has to match in full, so "myk2" is not
  // "MYK". A name with no extension never matches.
  EXPECT_TRUE(c::extensao_igual("a.myk", "MYK"));
  EXPECT_TRUE(c::extensao_igual("pasta/b.MyK", "myk"));
  EXPECT_FALSE(c::extensao_igual("a", "MYK"));
  EXPECT_FALSE(c::extensao_igual("a.myk2", "MYK"));
  // Blanks around the name are removed first, then MYK is added only when the name has no
  // extension of its own, so "jogo.sav" stays as typed.
  EXPECT_EQ(c::nome_com_extensao_save("pasta", "  jogo "), std::filesystem::path("pasta/jogo.MYK"));
  EXPECT_EQ(c::nome_com_extensao_save("pasta", "jogo.sav"),
            std::filesystem::path("pasta/jogo.sav"));
  // An absolute name replaces the folder instead of being joined to it.
  EXPECT_EQ(c::nome_com_extensao_save("pasta", "/tmp/x"), std::filesystem::path("/tmp/x.MYK"));
  // A name of blanks only gives no path, which the caller has to tell apart from a valid one.
  EXPECT_FALSE(c::nome_com_extensao_save("pasta", " \t ").has_value());
}

engine::rules::geracao::TabelasGeracao tabelas_geracao() {
  auto t = engine::rules::geracao::tabelas_embutidas(fixture::bytes_senos());
  if (!t) throw std::logic_error(t.error());
  return *t;
}

TEST(NovoJogo, SementeReiniciaOQuintalEMantemPosicionaAVista) {
  namespace c = engine::core::carregar;
  const auto tg = tabelas_geracao();
  engine::rules::quintal::TabelasQuintal q;
  // Only two start values are set, enough to see that they reach the yard. The fields a new game
  // clears, such as CatDelay, do not depend on the table.
  q.valores_iniciais.menino_x = 40;
  q.valores_iniciais.ciclo_quintal = 9;
  const auto& cs = engine::rules::simulacao::ConfigSimulacao::padrao();
  auto e = c::novo_jogo_semente(1, 0, tg, cs, q);
  ASSERT_TRUE(e) << e.error();
  EXPECT_EQ(e->menino.BoyX, 40);
  EXPECT_EQ(e->YardCycle, 9);
  EXPECT_EQ(e->ultimo_total_vermelhas, std::optional<std::int16_t>(1));
  EXPECT_EQ(e->animais.CatDelay, 0);
  // The same seed gives the same world.
  auto de_novo = c::novo_jogo_semente(1, 0, tg, cs, q);
  EXPECT_EQ(de_novo->MapA, e->MapA);
  EXPECT_EQ(de_novo->semente_rrand, e->semente_rrand);

  // A copy of the new game serves as the running one, with values a new game would not give, so
  // whatever is carried over can be recognised.
  es::Estado atual = *e;
  atual.amarela.MePlane = 1;
  atual.amarela.MeLocX = 3;
  atual.tutorial.TutLesson = 4;
  atual.tutorial.LessonTemp = 6;
  atual.colonia_preta.StrategicMode = 2;
  atual.GamePaused = 1;
  // Lesson, strategic mode and pause survive, while the world is new. 25 and 19 are the size of
  // the view, needed to place its origin.
  auto mantido = c::novo_jogo_mantendo(1, atual, tg, cs, q, 25, 19);
  ASSERT_TRUE(mantido) << mantido.error();
  EXPECT_EQ(mantido->tutorial.TutLesson, 4);
  EXPECT_EQ(mantido->tutorial.LessonTemp, 6);
  EXPECT_EQ(mantido->colonia_preta.StrategicMode, 2);
  EXPECT_EQ(mantido->GamePaused, 1);
  EXPECT_EQ(mantido->amarela.MeGoalX, mantido->amarela.MeLocX);
  EXPECT_EQ(mantido->vista_mapa.MapPlane, mantido->amarela.MePlane);
  const std::int32_t w = mantido->amarela.MePlane < 2 ? 128 : 64;
  // The last possible origin is 128 - 25 = 103 on the wide planes and 64 - 25 = 39 on the others.
  EXPECT_LE(mantido->vista_mapa.MapPnt.x, w - 25);
  EXPECT_GE(mantido->vista_mapa.MapPnt.x, 0);

  // The words a loaded world continues with: as left by the generator from SRand1 0.
  auto palavras = c::sementes_do_mundo(1234, 1, tg);
  ASSERT_TRUE(palavras);
  // The generator advances r and s in place. Starting from 1234 and 0, they end as the pair
  // expected from sementes_do_mundo, with the SRand1 word first.
  std::uint32_t r = 1234;
  std::uint16_t s = 0;
  ASSERT_TRUE(engine::rules::geracao::gerar_mundo(1, r, s, tg));
  EXPECT_EQ(*palavras, (std::pair{s, r}));
}

TEST(Carregar, SaveGravadoVoltaComoPartidaIniciada) {
  es::Estado e = es::Estado::novo();
  // CatDelay is saved with the game, and iniciar takes it as the base of the tickcount. The clock
  // therefore continues from 5000 and does not restart at 0.
  e.animais.CatDelay = 5000;
  e.GameTime = 77;
  e.CurGameTool = -1;
  const auto layout = apoio::layout_padrao();
  auto imagem = e.gravar_save(layout);
  ASSERT_TRUE(imagem) << imagem.error();
  auto lido = es::Estado::carregar(*imagem);
  ASSERT_TRUE(lido) << lido.error();
  pt::Partida p = partida(std::move(*lido));
  // Has to come after loading, since base_tickcount is read from the loaded state. The started
  // game is paused, with its time unchanged.
  p.iniciar();
  EXPECT_EQ(p.ritmo.base_tickcount, 5000);
  EXPECT_EQ(p.estado.GameTime, 77u);
  EXPECT_EQ(p.estado.GamePaused, 1);
}

// Runs the game unpaused for at least `ticks` ticks, closing notices as they open, and saves it.
engine::Resultado<engine::Bytes> jogar(es::Estado e, std::uint64_t ticks,
                                       const engine::formats::save::LayoutSave& layout) {
  // Unpauses the game itself, because a paused one would run no ticks and the loop below would not
  // end.
  pt::Partida p = partida(std::move(e));
  p.estado.GamePaused = 0;
  // Counts the ticks that really ran, the second value of avancar, and not the calls. One step may
  // run several ticks, so the total can pass the limit, but it does so equally for equal starts.
  for (std::uint64_t feitos = 0; feitos < ticks;) {
    feitos += p.avancar(55).second;
    // Requests are taken out and ignored, as there is no session here to answer them. Notices have
    // to be closed in each round, since an open one holds back the events behind it.
    p.tirar_pedidos_interface();
    while (!p.avisos.fila.empty()) p.fechar_aviso();
  }
  auto im = p.estado.gravar_save(layout);
  if (!im) return engine::falha(im.error());
  // Copies the bytes out, because the image is local to this function.
  return engine::Bytes(im->bytes().begin(), im->bytes().end());
}

TEST(Determinismo, DuasPartidasDaMesmaSementeTerminamIguaisEVoltamDoSave) {
  namespace c = engine::core::carregar;
  const auto tg = tabelas_geracao();
  const auto& cs = engine::rules::simulacao::ConfigSimulacao::padrao();
  const auto layout = apoio::layout_padrao();
  for (const std::int16_t tipo : {std::int16_t{1}, std::int16_t{2}, std::int16_t{3}}) {
    std::vector<engine::Bytes> imagens;
    for (int k = 0; k < 2; ++k) {
      // Both rounds build the game from the same seed instead of copying one state, so generation
      // is tested for repeatability as well as the ticks.
      auto e = c::novo_jogo_semente(tipo, 4321, tg, cs, {});
      ASSERT_TRUE(e) << e.error();
      auto im = jogar(std::move(*e), 10'000, layout);
      ASSERT_TRUE(im) << im.error();
      imagens.push_back(std::move(*im));
    }
    EXPECT_EQ(imagens[0], imagens[1]) << "kind " << tipo;

    // The saved game loads back into a running game and saves the same bytes again.
    auto imagem = engine::formats::save::ImagemSave::nova(layout, imagens[0]);
    ASSERT_TRUE(imagem) << imagem.error();
    auto lido = es::Estado::carregar(*imagem);
    ASSERT_TRUE(lido) << lido.error();
    EXPECT_EQ(lido->CurGameType, tipo);
    // As loading a game does, the view starts where the save left it.
    auto vista_salva = engine::core::edicao::ler_vista_mapa(*imagem, false, 25, 19);
    ASSERT_TRUE(vista_salva) << vista_salva.error();
    pt::Partida p = pt::Partida::nova(std::move(*lido), *vista_salva, fixture::regras_embutidas(),
                                      {}, config(), config_avisos());
    auto de_novo = p.estado.gravar_save(layout);
    ASSERT_TRUE(de_novo) << de_novo.error();
    EXPECT_TRUE(std::ranges::equal(de_novo->bytes(), imagens[0])) << "kind " << tipo;
  }
}

// Saved games may bring any facing or plane: a queen facing 13 or a yellow ant on plane 7 runs
// clean and deterministically.
TEST(Determinismo, AmarelaComValoresEstranhosDoSave) {
  namespace c = engine::core::carregar;
  const auto tg = tabelas_geracao();
  const auto& cs = engine::rules::simulacao::ConfigSimulacao::padrao();
  const auto layout = apoio::layout_padrao();
  struct Caso {
    std::int16_t tipo, dir, plano;
  };
  // The first case combines type 96 with facing 13, and the second puts an ordinary facing on
  // plane 7.
  for (const Caso caso : {Caso{96, 13, 2}, Caso{16, 2, 7}}) {
    SCOPED_TRACE(testing::Message() << "type " << caso.tipo << " plane " << caso.plano);
    std::vector<engine::Bytes> imagens;
    for (int k = 0; k < 2; ++k) {
      auto e = c::novo_jogo_semente(2, 777, tg, cs, {});
      ASSERT_TRUE(e) << e.error();
      // The values are written after generation, straight into the state, to stand for what a
      // loaded save could bring.
      e->amarela.MeType = caso.tipo;
      e->amarela.MeDir = caso.dir;
      e->amarela.MePlane = caso.plano;
      auto im = jogar(std::move(*e), 1'000, layout);
      ASSERT_TRUE(im) << im.error();
      imagens.push_back(std::move(*im));
    }
    // Both runs have to finish and agree byte for byte, so the result may not depend on whatever
    // lies in memory beyond the valid facings or planes.
    EXPECT_EQ(imagens[0], imagens[1]);
  }
}

}  // namespace
