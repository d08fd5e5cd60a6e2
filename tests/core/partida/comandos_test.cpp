// The player's commands: pause and resume with the game tools, the notices' animation step, the
// session's command codes and key actions, the flight button, mod menu items and user buttons.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apoio_partida.hpp"
#include "rules/misterio.hpp"

namespace {

using namespace apoio_partida;
using engine::core::avisos::TextoFaixa;
using engine::partida::AcaoPartida;
using es::Evento;
using pt::ResultadoComando;

// Returns an optional so that it can be compared directly with the strip's current text, where an
// empty optional means no text.
std::optional<TextoFaixa> literal(std::string texto) {
  return TextoFaixa{TextoFaixa::Literal{std::move(texto)}};
}

// Four speed texts shown for 10 units (20 ticks with the factor 2/1).
pt::Partida partida_comandos() {
  pt::ConfigAvisos a = config_avisos();
  a.faixa.velocidade = {"lenta", "normal", "rapida", "ultra"};
  a.faixa.duracao_botao = 10;
  pt::Partida p = partida(es::Estado::novo(), config(), a);
  // Starts running, with no tool and no redraw pending, so a later `redesenhar` can only come from
  // the call under test.
  p.estado.GamePaused = 0;
  p.estado.CurGameTool = -1;
  p.tela.redesenhar = false;
  return p;
}

TEST(Pausa, FerramentasETextoDaFaixa) {
  const auto velho = literal("old");
  struct Caso {
    const char* nome;
    std::int16_t ferramenta;
    bool pausar;
    std::int16_t ferramenta_depois;
    std::optional<TextoFaixa> faixa;
  };
  // Pausing keeps the tool and picks the text by it: entry 1 with no tool, 2 for tool 10, 3 for
  // tool 11. Tool 5 has no text, so the old one stays. Resuming clears the strip in each case, but
  // drops only tools 10 and 11.
  const Caso casos[] = {
      {"pause, no tool", -1, true, -1, faixa(1000, 1)},
      {"pause, target tool kept", 11, true, 11, faixa(1000, 3)},
      {"pause, change-bodies tool", 10, true, 10, faixa(1000, 2)},
      {"pause, tool 5 leaves the strip", 5, true, 5, velho},
      {"resume drops the target tool", 11, false, -1, std::nullopt},
      {"resume drops the change-bodies tool", 10, false, -1, std::nullopt},
      {"resume keeps tool 5", 5, false, 5, std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pt::Partida p = partida_comandos();
    // Begins in the opposite state, so that each case makes a real change.
    p.estado.GamePaused = c.pausar ? 0 : 1;
    p.estado.CurGameTool = c.ferramenta;
    p.avisos.definir_texto_faixa(velho, std::nullopt, 0);
    p.definir_pausa(c.pausar);
    EXPECT_EQ(p.estado.GamePaused, c.pausar ? 1 : 0);
    EXPECT_EQ(p.estado.CurGameTool, c.ferramenta_depois);
    EXPECT_EQ(p.avisos.texto_faixa_atual, c.faixa);
    // Pause texts carry no deadline; they stay until something else changes the strip.
    EXPECT_EQ(p.avisos.prazo_faixa, std::nullopt);
    EXPECT_TRUE(p.tela.redesenhar);
  }
}

// A spider animation of two frames that closes as soon as it has run, with a start sound.
pt::ConfigAvisos avisos_com_animacao() {
  namespace av = engine::core::avisos;
  // Ten ms per tickcount keeps the sums easy to follow: a clock of 510 ms is tickcount 51.
  pt::ConfigAvisos c = config_avisos();
  c.ms_por_tickcount = 10;
  c.quadro.espera_tickcount = 10;
  c.quadro_amarela = av::ConfigQuadroAmarela{};
  av::ConfigQuadrosAnimados an;
  an.mac_por_tickcount = 1;
  av::ConfigAnimado aranha;
  aranha.quadros = {90, 91};
  aranha.posicoes = {{0, 0}};
  aranha.intervalo_mac = 1;
  aranha.som_inicio = 80;
  an.aranha = aranha;
  c.quadros_animados = an;
  return c;
}

// A pending pause must wait until no notice is left open. With nothing queued, closing the
// animation pauses the game at once. With a message queued behind it, that message opens as the
// animation closes, and the game keeps running with the pause still pending.
TEST(Pausa, AvancarAvisosFechaAAnimacaoESoEntaoPausa) {
  for (const bool outra_mensagem : {false, true}) {
    SCOPED_TRACE(outra_mensagem ? "a message waits" : "nothing waits");
    pt::Partida p = partida(es::Estado::novo(), config(), avisos_com_animacao());
    p.estado.GamePaused = 0;
    p.estado.CurGameTool = -1;
    p.andamento.pausa_pendente = true;
    ASSERT_TRUE(p.avisos.pedir_animacao(0, false, 0));
    if (outra_mensagem) p.filas.pendencias.push_back(Evento::mensagem(44));
    // Two steps by hand run the animation through before the game's own step at tickcount 51
    // closes it.
    p.avisos.avancar(10);
    p.avisos.avancar(50);
    p.tela.redesenhar = false;
    p.ritmo.relogio_ms = 510;  // tickcount 51
    EXPECT_EQ(p.avancar_avisos(), 3);
    EXPECT_TRUE(p.tela.redesenhar);
    // The animation's start sound reaches the session.
    bool som = false;
    // Searches all requests, because the sound need not be the only one or the first.
    for (const Evento& e : p.filas.pedidos) som |= e == Evento::som(80);
    EXPECT_TRUE(som);
    // A message opened by the next event keeps the pause waiting.
    EXPECT_EQ(p.avisos.fila.size(), outra_mensagem ? 1u : 0u);
    EXPECT_EQ(p.andamento.pausa_pendente, outra_mensagem);
    EXPECT_EQ(p.estado.GamePaused, outra_mensagem ? 0 : 1);
    // Nothing more to close.
    p.ritmo.relogio_ms = 520;
    // Checked only when nothing was queued, since otherwise the message is still open. 255 is the
    // result when there is no notice to close.
    if (!outra_mensagem) {
      EXPECT_EQ(p.avancar_avisos(), 255);
    }
  }
}

// Closing must re-arm the advice mark only if it was active. The state's tickcount is 1000 + 3 ×
// (550 / 55) = 1030, and the wait of 40 makes the new mark 1070. An inactive mark keeps its 7, and
// the flag ends at 0 either way.
TEST(Pausa, FecharAvisoRearmaSoOConselhoArmado) {
  for (const bool armado : {false, true}) {
    SCOPED_TRACE(armado);
    pt::Partida p = partida_comandos();
    p.ritmo.base_tickcount = 1000;
    p.ritmo.relogio_ms = 550;  // state tickcount 1000 + 3 × 10
    p.regras.marca_licao = {armado ? 1u : 0u, 40, 7};
    EXPECT_EQ(p.fechar_aviso(), 255);
    EXPECT_EQ(p.regras.marca_licao.ativa, 0u);
    EXPECT_EQ(p.regras.marca_licao.marca, armado ? 1070 : 7);
  }
}

// Each case prepares a fresh running game, sends one code and checks its effect. The two steps are
// plain function pointers, so the lambdas in the table cannot capture anything.
TEST(Comandos, CodigosDaSessao) {
  struct Caso {
    const char* nome;
    std::uint16_t codigo;
    void (*preparar)(pt::Partida&);
    ResultadoComando resultado;
    void (*verificar)(const pt::Partida&);
  };
  const auto sem_preparo = [](pt::Partida&) {};
  const Caso casos[] = {
      {"4 mini map", 4, sem_preparo, ResultadoComando::feito,
       [](const pt::Partida& p) { EXPECT_TRUE(p.sessao.mini_mapa); }},
      {"5 pauses", 5, sem_preparo, ResultadoComando::feito,
       [](const pt::Partida& p) {
         EXPECT_EQ(p.estado.GamePaused, 1);
         EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(1000, 1));
       }},
      {"5 resumes and drops the target tool", 5,
       [](pt::Partida& p) {
         p.estado.GamePaused = 1;
         p.estado.CurGameTool = 11;
       },
       ResultadoComando::feito,
       [](const pt::Partida& p) {
         EXPECT_EQ(p.estado.GamePaused, 0);
         EXPECT_EQ(p.estado.CurGameTool, -1);
       }},
      {"6 at speed 3 wraps to 0 with its text", 6,
       [](pt::Partida& p) {
         // Speed 3 is the last one, so the next is 0. Its text lasts 10 units times the factor
         // 2/1, which is 20 ticks, and from tickcount 10 the deadline is 30.
         p.estado.GameSpeed = 3;
         p.ritmo.relogio_ms = 550;  // tickcount 10
       },
       ResultadoComando::feito,
       [](const pt::Partida& p) {
         EXPECT_EQ(p.estado.GameSpeed, 0);
         EXPECT_EQ(p.avisos.texto_faixa_atual, literal("lenta"));
         EXPECT_EQ(p.avisos.prazo_faixa, 30u);
       }},
      {"6 at speed 2 with three texts shows none", 6,
       [](pt::Partida& p) {
         // Three texts cover speeds 0 to 2. The speed still moves to 3, and the missing text must
         // not be read past the end of the list.
         p.estado.GameSpeed = 2;
         p.avisos.config.faixa.velocidade.pop_back();
       },
       ResultadoComando::feito,
       [](const pt::Partida& p) {
         EXPECT_EQ(p.estado.GameSpeed, 3);
         EXPECT_EQ(p.avisos.texto_faixa_atual, std::nullopt);
       }},
      {"6 from a speed out of range", 6, [](pt::Partida& p) { p.estado.GameSpeed = 32767; },
       ResultadoComando::feito,
       [](const pt::Partida& p) {
         // Only speed 3 goes back to 0. Here 32767 + 1 wraps in 16 bits to -32768, and a negative
         // speed must not index the texts.
         EXPECT_EQ(p.estado.GameSpeed, -32768);
         EXPECT_EQ(p.avisos.texto_faixa_atual, std::nullopt);
       }},
      {"7 music on", 7, sem_preparo, ResultadoComando::feito,
       [](const pt::Partida& p) { EXPECT_EQ(p.estado.OptionStates[1], 1); }},
      {"9 effects: any non-zero value turns off", 9,
       [](pt::Partida& p) { p.estado.OptionStates[2] = -7; }, ResultadoComando::feito,
       [](const pt::Partida& p) { EXPECT_EQ(p.estado.OptionStates[2], 0); }},
      {"10 silly", 10, sem_preparo, ResultadoComando::feito,
       [](const pt::Partida& p) { EXPECT_EQ(p.estado.OptionStates[5], 1); }},
      {"11 auto track", 11, sem_preparo, ResultadoComando::feito,
       [](const pt::Partida& p) { EXPECT_EQ(p.estado.OptionStates[0], 1); }},
      {"12 events", 12, [](pt::Partida& p) { p.estado.OptionStates[3] = 1; },
       ResultadoComando::feito,
       [](const pt::Partida& p) { EXPECT_EQ(p.estado.OptionStates[3], 0); }},
      {"13 messages", 13, sem_preparo, ResultadoComando::feito,
       [](const pt::Partida& p) { EXPECT_EQ(p.estado.OptionStates[4], 1); }},
      {"15 centres on the yellow ant", 15,
       [](pt::Partida& p) {
         // Centring 25 columns on 120 would put the left edge near 108. The view stops at 103, so
         // its last column is 127.
         p.estado.amarela.MePlane = 1;
         p.estado.amarela.MeLocX = 120;
         p.estado.amarela.MeLocY = 40;
       },
       ResultadoComando::feito,
       [](const pt::Partida& p) {
         EXPECT_EQ(p.vista.x, 103);
         // The state keeps its own copy of the view position, which must move together with the
         // game's view.
         EXPECT_EQ(p.estado.vista_mapa.MapPnt.x, 103);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pt::Partida p = partida_comandos();
    c.preparar(p);
    EXPECT_EQ(p.executar_comando(c.codigo), c.resultado);
    EXPECT_TRUE(p.tela.redesenhar);
    c.verificar(p);
  }
}

TEST(Comandos, SairEOutrosCodigosNaoMudamNada) {
  // Code 14 only reports that the player wants to quit and leaves the game untouched, just like
  // codes that are no command. 0 and 65535 are the ends of the 16-bit range.
  for (const std::uint16_t codigo : std::vector<std::uint16_t>{0, 1, 2, 3, 14, 16, 65535}) {
    SCOPED_TRACE(codigo);
    pt::Partida p = partida_comandos();
    // This event must still be waiting afterwards, which shows that a refused code does not even
    // deliver what was queued.
    p.estado.empurrar_evento(Evento::mensagem(9));
    const auto opcoes = p.estado.OptionStates;
    EXPECT_EQ(p.executar_comando(codigo),
              codigo == 14 ? ResultadoComando::sair : ResultadoComando::nao_e_comando);
    EXPECT_FALSE(p.tela.redesenhar);
    EXPECT_EQ(p.estado.OptionStates, opcoes);
    EXPECT_EQ(p.estado.GamePaused, 0);
    EXPECT_EQ(p.estado.eventos.size(), 1u);
    EXPECT_FALSE(p.sessao.mini_mapa);
  }
}

// The expected outcome comes from running the rule directly on a copy of the state with the same
// seed. The command must then leave the same seed, population and list index behind, whichever
// event the draw picks.
TEST(Comandos, MisterioSorteiaEEntregaOsEventos) {
  for (const std::uint32_t semente : {1u, 12345u, 987654321u}) {
    SCOPED_TRACE(semente);
    pt::Partida p = partida_comandos();
    p.estado.semente_rrand = semente;
    p.estado.OptionStates[3] = 1;
    es::Estado esperado = p.estado;
    // The view is written into the state and copied to the expected one, so that both draws start
    // from the same map position.
    p.escrever_vista_no_estado();
    esperado.vista_mapa = p.estado.vista_mapa;
    // The rule gets a copy of the rules, so whatever it changes there cannot leak into the game's
    // own run.
    auto regras = p.regras;
    engine::rules::misterio::sortear(esperado, regras, regras.amarela_tabelas);
    // Only whether there were events is compared later, not how many, because one event may lead
    // to more entries or to none in the queues.
    const std::size_t eventos = esperado.eventos.size();
    EXPECT_EQ(p.executar_comando(8), ResultadoComando::feito);
    EXPECT_EQ(p.estado.semente_rrand, esperado.semente_rrand);
    EXPECT_EQ(p.estado.colonia_preta.PopT, esperado.colonia_preta.PopT);
    EXPECT_EQ(p.estado.ListIndexA, esperado.ListIndexA);
    EXPECT_TRUE(p.estado.eventos.empty());
    // Every event moved on: run, held behind a notice, or handed to the session.
    EXPECT_EQ(p.filas.pendencias.size() + p.filas.pedidos.size() + p.avisos.fila.size() > 0,
              eventos > 0);
  }
}

TEST(Comandos, AcoesDasTeclas) {
  struct Caso {
    const char* nome;
    AcaoPartida acao;
    std::int16_t pausado_antes;
    std::int16_t pausado;
    std::int16_t velocidade;
    std::int16_t auto_track;
  };
  // Only the value 1 counts as paused, so GamePaused 2 becomes 1 instead of resuming. The speed
  // keys set a speed directly and do not step from the current one. Actions that belong to the
  // session change nothing here but still ask for a redraw.
  const Caso casos[] = {
      {"pause", AcaoPartida::pausa, 0, 1, 1, 0},
      {"resume from 1", AcaoPartida::pausa, 1, 0, 1, 0},
      {"GamePaused 2 pauses", AcaoPartida::pausa, 2, 1, 1, 0},
      {"slow", AcaoPartida::velocidade_lenta, 0, 0, 0, 0},
      {"ultra", AcaoPartida::velocidade_ultra, 0, 0, 3, 0},
      {"auto track", AcaoPartida::auto_track, 0, 0, 1, 1},
      {"save is the session's", AcaoPartida::salvar, 0, 0, 1, 0},
      {"info window is the session's", AcaoPartida::janela_info, 1, 1, 1, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pt::Partida p = partida_comandos();
    // Speed 1 differs from both speeds that the keys set, 0 and 3, so each of those cases shows a
    // change.
    p.estado.GameSpeed = 1;
    p.estado.GamePaused = c.pausado_antes;
    p.executar_acao(c.acao);
    EXPECT_EQ(p.estado.GamePaused, c.pausado);
    EXPECT_EQ(p.estado.GameSpeed, c.velocidade);
    EXPECT_EQ(p.estado.OptionStates[0], c.auto_track);
    EXPECT_TRUE(p.tela.redesenhar);
  }
}

TEST(Comandos, RevoadaEntregaOsEventosDaRegra) {
  namespace mf = engine::rules::mensagem_faixa;
  // Type 2 arms the flight and type 1 is refused. Both deliver a strip text, entry 1 or entry 3,
  // so the player gets an answer either way.
  for (const std::int16_t tipo : std::vector<std::int16_t>{1, 2}) {
    SCOPED_TRACE(tipo);
    pt::Partida p = partida_comandos();
    p.estado.OptionStates[4] = 1;
    p.estado.CurGameType = tipo;
    // Caste 3 is the one named in `castas` below, so the colony has 5 ants that can fly.
    p.estado.colonia_preta.CastePop[3] = 5;
    auto& b = p.regras.quintal_tabelas.botao_revoada.emplace();
    b.contagem = 250;
    b.castas = {3};
    b.faixa_armou = {.lista = 7, .duracao = 100, .indice = 1, .importante = true};
    b.faixa_so_jogo_completo = {.lista = 7, .duracao = 100, .indice = 3, .importante = true};
    EXPECT_EQ(p.armar_revoada(), tipo == 2);
    // Arming stores the button's `contagem` of 250 as the countdown, and a refusal leaves it at 0.
    EXPECT_EQ(p.estado.colonia_preta.FlyAway, tipo == 2 ? 250 : 0);
    EXPECT_TRUE(p.estado.eventos.empty());
    EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(7, tipo == 2 ? 1 : 3));
    EXPECT_TRUE(p.tela.redesenhar);
  }
}

TEST(Comandos, MenuDeModSoComScripts) {
  for (const bool com_scripts : {false, true}) {
    SCOPED_TRACE(com_scripts);
    pt::Partida p = partida_comandos();
    // An empty set of scripts is enough: the call goes ahead and delivers the waiting events even
    // though no mod answers to "m".
    if (com_scripts) p.mods.scripts.emplace();
    p.estado.empurrar_evento(Evento::som(5));
    p.executar_menu_mod("m", 1);
    // Without scripts the call returns before doing anything, so the event stays on the state and
    // no redraw is requested.
    EXPECT_EQ(p.estado.eventos.empty(), com_scripts);
    EXPECT_EQ(p.filas.pedidos.size(), com_scripts ? 1u : 0u);
    EXPECT_EQ(p.tela.redesenhar, com_scripts);
  }
}

// Six buttons in the first set with four functions; the yard set repeats "f".
engine::partida::ConfigPartida config_botoes(bool com_quintal) {
  // Names and functions pair up by index, so "e" and "f" have no function here. The yard set is
  // one short too: "r" has none.
  auto c = config();
  c.botoes_usuario.objetos = {"a", "b", "c", "d", "e", "f"};
  c.botoes_usuario.funcoes = {4, 5, 7, 15};
  // The largest 16-bit value makes adding a function number wrap, which the drawing test relies
  // on.
  c.botoes_usuario.bitmap_selecionado = 65535;
  c.botoes_usuario.bitmap_normal = 100;
  if (com_quintal) {
    engine::partida::BotoesUsuario q;
    q.objetos = {"f", "q", "r"};
    q.funcoes = {8, 9};
    q.bitmap_selecionado = 200;
    q.bitmap_normal = 300;
    c.botoes_usuario_quintal = q;
  }
  return c;
}

TEST(BotoesUsuario, FuncaoPeloNome) {
  struct Caso {
    bool com_quintal;
    const char* nome;
    std::optional<std::uint16_t> funcao;
  };
  // The first set holding the name decides, even when it has no function for it, and names are
  // case-sensitive. "q" is found only when the yard set exists.
  const Caso casos[] = {
      {true, "b", 5},
      {true, "d", 15},
      {true, "f", std::nullopt},  // index 5 of four functions; the yard set is not searched
      {true, "q", 9},
      {true, "r", std::nullopt},
      {true, "z", std::nullopt},
      {true, "B", std::nullopt},
      {false, "q", std::nullopt},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pt::Partida p = partida(es::Estado::novo(), config_botoes(c.com_quintal));
    EXPECT_EQ(p.funcao_botao_usuario(c.nome), c.funcao);
  }
}

TEST(BotoesUsuario, MarcarEmUmOuNosDoisConjuntos) {
  using V = std::vector<std::uint16_t>;
  struct Caso {
    const char* nome;
    bool so_neste;
    V primeiro;
    V quintal;
    bool redesenhar;
  };
  // The name gives an index, and without `so_neste` that index is marked in both sets. "q" is at
  // 1, so 5 and 9 both become 12; with `so_neste` only the yard's 9 does. An index past a list is
  // skipped but still redraws, while an unknown name does nothing.
  const Caso casos[] = {
      {"q", false, {4, 12, 7, 15}, {8, 12}, true}, {"q", true, {4, 5, 7, 15}, {8, 12}, true},
      {"a", true, {12, 5, 7, 15}, {8, 9}, true},   {"a", false, {12, 5, 7, 15}, {12, 9}, true},
      {"d", false, {4, 5, 7, 12}, {8, 9}, true},  // index 3 is past the yard list
      {"f", false, {4, 5, 7, 15}, {8, 9}, true},  // past both lists
      {"z", false, {4, 5, 7, 15}, {8, 9}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.nome << " " << c.so_neste);
    pt::Partida p = partida(es::Estado::novo(), config_botoes(true));
    p.tela.redesenhar = false;
    p.marcar_botao_usuario(c.nome, 12, c.so_neste);
    // Marking changes the game's own function lists, not the configured ones.
    EXPECT_EQ(p.comandos.funcoes_botoes, c.primeiro);
    EXPECT_EQ(p.comandos.funcoes_botoes_quintal, c.quintal);
    EXPECT_EQ(p.tela.redesenhar, c.redesenhar);
  }
}

TEST(BotoesUsuario, EstadosParaDesenhar) {
  pt::Partida p = partida(es::Estado::novo(), config_botoes(true));
  p.sessao.mini_mapa = true;
  p.estado.GamePaused = 0;
  p.estado.OptionStates[1] = 3;
  // Each bitmap is its base plus the function number: for "a", 65535 + 4 wraps to 3 and 100 + 4 is
  // 104. The last number is 1 for on, 0 for off and 2 for a button without a state. "e", the first
  // "f" and "r" have no function, so they are left out.
  const std::vector<pt::EstadoBotao> esperado = {
      {"a", {3, 104}, 1},    // mini map; 65535 + 4 wraps
      {"b", {4, 105}, 0},    // GamePaused
      {"c", {6, 107}, 1},    // music, any non-zero value
      {"d", {14, 115}, 2},   // a plain button
      {"f", {208, 308}, 2},  // the yard set, as long as its shorter list
      {"q", {209, 309}, 0},  // effects off
  };
  EXPECT_EQ(p.estados_botoes_usuario(), esperado);
  // The bitmaps follow the new function at once: 200 + 13 and 300 + 13. Function 13 is the
  // messages option, which is off, so the last number stays 0.
  p.marcar_botao_usuario("q", 13, true);
  EXPECT_EQ(p.estados_botoes_usuario().back(), (pt::EstadoBotao{"q", {213, 313}, 0}));
}

}  // namespace
