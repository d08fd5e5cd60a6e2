// The notices queue: what is queued and what is dropped, the pictures of message boxes, the order
// of entries, when each kind closes, the kept-open animation, and the strip text with its deadline.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/avisos/avisos.hpp"

namespace {

using namespace engine::core::avisos;  // NOLINT(google-build-using-namespace)
using engine::rules::mensagem_faixa::MensagemFaixa;

// Boxes close after 10 ticks; sequence 7 waits 3 + 4 + 5 ticks with an overlay; the spider runs
// two frames and waits 2 ticks; the antlion keeps its picture open.
ConfigAvisos config() {
  ConfigAvisos c;
  c.ms_por_tickcount = 10;
  c.quadro.espera_tickcount = 10;
  c.quadro.nao_forcadas = {500};
  // The keys are text ids written as strings, so a box with text 600 takes picture 60 when no
  // lesson decides first.
  c.quadro.imagens = {{"600", 60}, {"601", 61}, {"602", 62}};
  // Numerator, then denominator: a strip duration of 10 units lasts 10 × 3 / 2 = 15 ticks.
  c.faixa.fator_duracao = {3, 2};
  ConfigQuadroAmarela qa;
  qa.espera_final_tickcount = 5;
  SequenciaAmarela s;
  s.som_inicio = 70;
  s.espera_tickcount = 3;
  s.sobreposta = 71;
  s.som_sobreposta = 72;
  s.espera_sobreposta_tickcount = 4;
  qa.sequencias["7"] = s;
  // Just the overlay goes. Its sound and its wait of 4 ticks stay set, so sequence 8 still closes
  // after 3 + 4 + 5 ticks, like sequence 7.
  s.sobreposta.reset();
  qa.sequencias["8"] = s;  // no overlay: its sound is never asked for
  c.quadro_amarela = qa;
  ConfigQuadrosAnimados an;
  an.mac_por_tickcount = 1;
  ConfigAnimado aranha;
  aranha.quadros = {90, 91};
  aranha.posicoes = {{0, 0}};
  aranha.intervalo_mac = 1;
  // The limit ends the frames 2 ticks after the start, and the final wait of 2 counts from there,
  // so the whole entry lasts 4 ticks.
  aranha.limite_tickcount = 2;
  aranha.espera_final_tickcount = 2;
  aranha.som_inicio = 80;
  an.aranha = aranha;
  // The spider's record was copied into `an` above, so this flag reaches the antlion's copy alone.
  // Setting it earlier would keep both open.
  aranha.fica_aberta = true;
  an.formiga_leao = aranha;
  c.quadros_animados = an;
  return c;
}

// The expected box entry. The middle field flags whether there is a picture, so picture 0 gives
// the flag 0.
Aviso caixa(std::uint16_t texto, std::uint16_t imagem = 0) {
  return Aviso::Caixa{texto, static_cast<std::uint16_t>(imagem != 0 ? 1 : 0), imagem};
}

// Only a text listed in nao_forcadas (500 here) depends on the events switch: it is refused with
// events off, and the queue must then stay empty. Text 501 is queued either way.
TEST(Pedidos, MensagensNaoForcadasSoComEventos) {
  struct Caso {
    std::uint16_t texto;
    bool eventos;
    bool fila;
  };
  for (const auto& k : {Caso{500, false, false}, Caso{500, true, true}, Caso{501, false, true},
                        Caso{501, true, true}}) {
    Avisos a(config());
    EXPECT_EQ(a.pedir_mensagem(k.texto, k.eventos, {}), k.fila) << k.texto << " " << k.eventos;
    EXPECT_EQ(a.fila.size(), k.fila ? 1u : 0u);
  }
}

// Lessons are searched in order, and the first one holding the text in either of its ids decides.
// Text 601 therefore gets 33 from the first lesson instead of the table's 61. Text 602 stops at a
// lesson with picture 0, so it gets neither the later lesson's 44 nor the table's 62.
TEST(Pedidos, ImagemDaLicaoAntesDaTabela) {
  const std::vector<LicaoAviso> licoes = {
      {.texto = 700, .texto2 = 601, .imagem = 33},          // second text id matches 601
      {.texto = 602, .texto2 = std::nullopt, .imagem = 0},  // picture 0: none, search stops
      {.texto = 602, .texto2 = std::nullopt, .imagem = 44},
      {.texto = 0, .texto2 = std::nullopt, .imagem = 55},
  };
  struct Caso {
    std::uint16_t texto;
    Aviso esperado;
  };
  const Caso casos[] = {
      {700, caixa(700, 33)}, {601, caixa(601, 33)},
      {602, caixa(602)},     {600, caixa(600, 60)},  // no lesson: the table
      {603, caixa(603)},                             // neither
  };
  for (const auto& k : casos) {
    Avisos a(config());
    ASSERT_TRUE(a.pedir_mensagem(k.texto, true, licoes));
    ASSERT_EQ(a.fila.size(), 1u);
    EXPECT_EQ(a.fila.front(), k.esperado) << k.texto;
  }
}

// A refused request must leave the queue as it was. Here sequence 9 has no entry in the settings,
// and animations 2 and 3 have no record to play; the box with text 300 that goes with animation 2
// is refused along with it.
TEST(Pedidos, QuadroAmarelaEAnimacaoPrecisamDaConfiguracao) {
  Avisos a(config());
  EXPECT_FALSE(a.pedir_quadro_amarela(9, 1));
  EXPECT_FALSE(a.pedir_animacao(2, true, 300));  // no victory record
  EXPECT_FALSE(a.pedir_animacao(3, false, 0));
  EXPECT_TRUE(a.fila.empty());

  // Without the sequence settings even the spider is refused, although its own record is still
  // there.
  auto sem_quadro = config();
  sem_quadro.quadro_amarela.reset();
  Avisos b(sem_quadro);
  EXPECT_FALSE(b.pedir_animacao(0, true, 300));  // not even the message box
  EXPECT_FALSE(b.pedir_quadro_amarela(7, 1));
  EXPECT_TRUE(b.fila.empty());

  auto sem_animados = config();
  sem_animados.quadros_animados.reset();
  Avisos d(sem_animados);
  EXPECT_FALSE(d.pedir_animacao(0, false, 0));
  EXPECT_TRUE(d.fila.empty());
}

// The kinds returned by tipo are 0 for a box, 1 for the end of the game, 2 for a sequence and 3
// for an animation. An advance returns the entry it closes, or TIPO_NENHUM while the head stays
// open.
TEST(Fila, EmOrdemDeChegadaUmaDeCadaVez) {
  Avisos a(config());
  EXPECT_TRUE(a.pedir_animacao(0, true, 300));  // spider, then its message box
  EXPECT_TRUE(a.pedir_quadro_amarela(7, 2));
  a.pedir_fim_de_jogo(true, 2, -5);
  ASSERT_EQ(a.fila.size(), 4u);
  EXPECT_EQ(a.fila[0], Aviso(Aviso::Animacao{0}));
  EXPECT_EQ(a.fila[1], Aviso(Aviso::Caixa{300, 0, 0}));
  EXPECT_EQ(a.fila[2], Aviso(Aviso::QuadroAmarela{7, 2}));
  EXPECT_EQ(a.fila[3], Aviso(Aviso::FimDeJogo{1, 2, -5}));

  // Each entry's time counts from its own first advance.
  EXPECT_EQ(tipo(a.avancar(1000)), TIPO_NENHUM);
  EXPECT_EQ(tipo(a.avancar(1004)), 3);  // start 1000, frames at 1001..1002, end 1002, wait 2
  // The spider closed at 1004, but the box starts at this call and not at that moment. Its 10
  // ticks therefore run from 2000 to 2010, however long the gap between the calls.
  EXPECT_EQ(tipo(a.avancar(2000)), TIPO_NENHUM);
  EXPECT_EQ(a.inicio_atual, 2000u);
  EXPECT_EQ(tipo(a.avancar(2009)), TIPO_NENHUM);
  EXPECT_EQ(tipo(a.avancar(2010)), 0);
  EXPECT_EQ(tipo(a.avancar(3000)), TIPO_NENHUM);
  // One jump over all three waits of the sequence, 3000 + 3 + 4 + 5, still closes it.
  EXPECT_EQ(tipo(a.avancar(3012)), 2);
  // The end of the game never closes by time; only the player closes it.
  EXPECT_EQ(tipo(a.avancar(3013)), TIPO_NENHUM);
  EXPECT_EQ(tipo(a.avancar(std::numeric_limits<std::uint64_t>::max())), TIPO_NENHUM);
  EXPECT_EQ(tipo(a.fechar_atual()), 1);
  EXPECT_TRUE(a.fila.empty());
  EXPECT_EQ(tipo(a.avancar(4000)), TIPO_NENHUM);
  EXPECT_EQ(a.inicio_atual, std::nullopt);
}

// The same advance both starts the box and tests its wait: 50 + 0 is already reached at 50, so the
// entry is returned at once.
TEST(Fila, CaixaComEsperaZeroFechaNoPrimeiroAvanco) {
  auto c = config();
  c.quadro.espera_tickcount = 0;
  Avisos a(c);
  a.pedir_mensagem(1, true, {});
  EXPECT_EQ(a.avancar(50), caixa(1));
  EXPECT_TRUE(a.fila.empty());
}

// Added in 64 bits, 10 plus the largest wait would wrap to 9, and the box would close at 11. The
// wait has to be compared without that wrap.
TEST(Fila, EsperaEnormeNaoDaAVolta) {
  auto c = config();
  c.quadro.espera_tickcount = std::numeric_limits<std::uint64_t>::max();
  Avisos a(c);
  a.pedir_mensagem(1, true, {});
  a.avancar(10);
  EXPECT_EQ(tipo(a.avancar(11)), TIPO_NENHUM);
}

TEST(Fila, FecharComFilaVaziaLimpaOInicio) {
  Avisos a(config());
  // Set by hand, since an empty queue would leave no start time or overlay mark to clear.
  a.inicio_atual = 4;
  a.sobreposta_mostrada = true;
  EXPECT_EQ(tipo(a.fechar_atual()), TIPO_NENHUM);
  EXPECT_EQ(a.inicio_atual, std::nullopt);
  EXPECT_FALSE(a.sobreposta_mostrada);
}

TEST(QuadroAmarela, SonsSobrepostaETresEsperas) {
  struct Caso {
    std::uint16_t chave;
    bool sobreposta;
  };
  for (const auto& k : {Caso{7, true}, Caso{8, false}}) {
    SCOPED_TRACE(k.chave);
    Avisos a(config());
    // A kept-open animation is planted here so that its removal at the first advance can be seen.
    a.animacao_aberta = EstadoAnimacao{};
    a.pedir_quadro_amarela(k.chave, 5);
    ASSERT_TRUE(a.sequencia_atual());
    // The addresses are compared because the current sequence must refer to the settings held by
    // `a`, not to a copy of them.
    EXPECT_EQ(&a.sequencia_atual()->quadro, &*a.config.quadro_amarela);
    EXPECT_EQ(tipo(a.avancar(100)), TIPO_NENHUM);
    EXPECT_EQ(a.pedidos, std::vector<Evento>{Evento::som(70)});
    EXPECT_EQ(a.animacao_aberta, std::nullopt);  // the first advance drops a kept animation
    // Emptied so that the checks below see just what later advances ask for.
    a.pedidos.clear();
    a.avancar(102);
    EXPECT_FALSE(a.sobreposta_mostrada);
    // 100 + 3 ends the first wait, and the overlay's turn starts on that very tick. Without an
    // overlay neither the mark nor the sound appears.
    a.avancar(103);
    EXPECT_EQ(a.sobreposta_mostrada, k.sobreposta);
    EXPECT_EQ(a.pedidos,
              k.sobreposta ? std::vector<Evento>{Evento::som(72)} : std::vector<Evento>{});
    a.avancar(104);
    EXPECT_EQ(a.pedidos.size(), k.sobreposta ? 1u : 0u);  // asked for once
    // The last wait ends at 100 + 3 + 4 + 5 = 112, so 111 is the last tick on which the sequence
    // is open. Closing also clears the overlay mark.
    EXPECT_EQ(tipo(a.avancar(111)), TIPO_NENHUM);
    EXPECT_EQ(a.avancar(112), Aviso(Aviso::QuadroAmarela{k.chave, 5}));
    EXPECT_FALSE(a.sobreposta_mostrada);
  }
}

TEST(Animacao, ComecaNoPrimeiroAvancoEFechaAoTerminar) {
  Avisos a(config());
  a.pedir_animacao(0, false, 0);
  EXPECT_EQ(tipo(a.avancar(100)), TIPO_NENHUM);
  ASSERT_TRUE(a.animacao);
  EXPECT_EQ(a.animacao->inicio_fase, 100u);
  EXPECT_EQ(a.pedidos, std::vector<Evento>{Evento::som(80)});
  a.avancar(101);
  EXPECT_EQ(a.animacao->imagem, 90);
  // No call came at 102, when the limit ended the frames. This advance catches up, and the final
  // wait still counts from 102, so the entry closes at 104 and not at 105.
  a.avancar(103);
  EXPECT_EQ(a.animacao->fase, FaseAnimacao::espera_final);
  EXPECT_EQ(a.avancar(104), Aviso(Aviso::Animacao{0}));
  EXPECT_EQ(a.animacao, std::nullopt);
  EXPECT_EQ(a.animacao_aberta, std::nullopt);  // the spider is not kept open
}

TEST(Animacao, FicaAbertaAteOProximoQuadroAmarela) {
  Avisos a(config());
  a.pedir_animacao(1, false, 0);
  a.pedir_mensagem(1, true, {});
  a.pedir_quadro_amarela(7, 0);
  a.avancar(100);
  // A single late advance runs the frames, the limit and the final wait, and closes the entry. The
  // finished state moves to animacao_aberta because the antlion is marked to stay open.
  ASSERT_EQ(tipo(a.avancar(200)), 3);
  ASSERT_TRUE(a.animacao_aberta);
  EXPECT_EQ(a.animacao_aberta->fase, FaseAnimacao::terminada);
  EXPECT_EQ(a.animacao_aberta->imagem, 90);  // the end came before the second frame
  // It stays under the message box, and goes at the sequence's first advance.
  a.avancar(300);
  EXPECT_TRUE(a.animacao_aberta);
  EXPECT_EQ(tipo(a.fechar_atual()), 0);
  EXPECT_TRUE(a.animacao_aberta);
  a.avancar(400);
  EXPECT_EQ(a.animacao_aberta, std::nullopt);
}

TEST(Animacao, PularFasesEFecharNaMesmaChamada) {
  auto c = config();
  // With no limit the frames go on until the player's press, and with no final wait that press has
  // nothing left to wait for. One call to avancar_animacoes can then skip the frames and close the
  // entry.
  c.quadros_animados->aranha->espera_final_tickcount = 0;
  c.quadros_animados->aranha->limite_tickcount.reset();
  Avisos a(c);
  // Nothing runs yet: the press does nothing.
  a.pedir_animacao(0, false, 0);
  EXPECT_EQ(tipo(a.avancar_animacoes(5)), TIPO_NENHUM);
  EXPECT_EQ(a.animacao, std::nullopt);
  a.avancar(10);
  a.avancar(50);
  EXPECT_EQ(a.animacao->fase, FaseAnimacao::quadros);
  EXPECT_EQ(a.avancar_animacoes(51), Aviso(Aviso::Animacao{0}));
  EXPECT_TRUE(a.fila.empty());
  EXPECT_EQ(tipo(a.avancar_animacoes(52)), TIPO_NENHUM);
}

TEST(Faixa, PrazoInclusivoESemLimite) {
  Avisos a(config());
  // Duration 4 units × 3 / 2 = 6 ticks.
  a.definir_texto_faixa(TextoFaixa::Literal{"oi"}, 4, 100);
  // 100 + 6. The text is still shown on tick 106 itself; asking at 107 drops both the text and its
  // deadline.
  EXPECT_EQ(a.prazo_faixa, 106u);
  EXPECT_EQ(a.texto_faixa(106), TextoFaixa(TextoFaixa::Literal{"oi"}));
  EXPECT_EQ(a.texto_faixa(107), std::nullopt);
  EXPECT_EQ(a.prazo_faixa, std::nullopt);

  // The duration 0xFFFE sets no deadline, so the text outlasts even the largest tick count. The
  // request is accepted because the call at 107 had freed the strip.
  EXPECT_TRUE(a.pedir_mensagem_faixa({.lista = 9, .duracao = 0xFFFE, .indice = 3}, 10, true));
  EXPECT_EQ(a.prazo_faixa, std::nullopt);
  EXPECT_EQ(a.texto_faixa(std::numeric_limits<std::uint64_t>::max()),
            TextoFaixa(TextoFaixa::Lista{9, 3}));
}

TEST(Faixa, PrazoComDenominadorZeroEProdutoGrande) {
  auto c = config();
  // A denominator of 0 counts as 1: 10 + 3 × 5 = 25.
  c.faixa.fator_duracao = {5, 0};
  EXPECT_EQ(Avisos(c).prazo(3, 10), 25u);
  // In 64 bits, 2^20 × (2^64 - 1) would wrap and divide down to 2^44 - 1. Taken in full, the
  // quotient is 2^64 - 1, and adding the current tick 1 stays at that maximum instead of wrapping
  // to 0.
  c.faixa.fator_duracao = {std::numeric_limits<std::uint64_t>::max(), 1u << 20};
  // The product is taken in full before the division.
  EXPECT_EQ(Avisos(c).prazo(1u << 20, 1), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(Avisos(c).prazo(1, 0), std::numeric_limits<std::uint64_t>::max() >> 20);
}

// An ordinary request needs messages switched on and an empty strip. An important one passes both
// tests. A clearing one ignores the switch but leaves a timed text alone. A refusal changes
// neither the text nor the deadline, and an accepted text gets 100 + 10 × 3 / 2 = 115.
TEST(Faixa, RegraDosPedidosDeFaixa) {
  const TextoFaixa antigo = TextoFaixa::Literal{"antigo"};
  const TextoFaixa novo = TextoFaixa::Lista{9, 1};
  struct Caso {
    const char* nome;
    bool mensagens;
    bool com_texto;
    bool com_prazo;
    MensagemFaixa pedido;
    bool aceito;
    std::optional<TextoFaixa> texto;
    std::optional<std::uint64_t> prazo;
  };
  const MensagemFaixa comum{.lista = 9, .duracao = 10, .indice = 1, .importante = false};
  MensagemFaixa importante = comum;
  importante.importante = true;
  // List 0 makes the request a clearing one: it removes the text and sets no deadline, whatever
  // its duration says.
  const MensagemFaixa limpar{.lista = 0, .duracao = 10, .indice = 0, .importante = false};
  const Caso casos[] = {
      {"livre", true, false, false, comum, true, novo, 115},
      {"mensagens desligadas", false, false, false, comum, false, std::nullopt, std::nullopt},
      {"texto sem prazo ocupa", true, true, false, comum, false, antigo, std::nullopt},
      {"texto com prazo ocupa", true, true, true, comum, false, antigo, 150},
      {"importante substitui", false, true, true, importante, true, novo, 115},
      {"limpar nao tira texto com prazo", true, true, true, limpar, false, antigo, 150},
      {"limpar tira texto sem prazo", true, true, false, limpar, true, std::nullopt, std::nullopt},
      {"limpar com mensagens desligadas", false, true, false, limpar, true, std::nullopt,
       std::nullopt},
  };
  for (const auto& k : casos) {
    Avisos a(config());
    // The fields are set directly so that a text can stand with or without a deadline; 150 is
    // still ahead of the request at 100.
    if (k.com_texto) a.texto_faixa_atual = antigo;
    if (k.com_prazo) a.prazo_faixa = 150;
    EXPECT_EQ(a.pedir_mensagem_faixa(k.pedido, 100, k.mensagens), k.aceito) << k.nome;
    EXPECT_EQ(a.texto_faixa_atual, k.texto) << k.nome;
    EXPECT_EQ(a.prazo_faixa, k.prazo) << k.nome;
  }
  // A text past its deadline is dropped before the test, so it blocks nothing.
  Avisos a(config());
  a.texto_faixa_atual = antigo;
  a.prazo_faixa = 50;
  EXPECT_TRUE(a.pedir_mensagem_faixa(comum, 100, true));
  EXPECT_EQ(a.texto_faixa_atual, novo);
}

// Asking for the end of the game empties the strip at once, at the request and not when the
// window's turn comes. A lost game is stored as 0 in the first field.
TEST(Faixa, FimDeJogoLimpaAFaixa) {
  Avisos a(config());
  a.definir_texto_faixa(TextoFaixa::Literal{"x"}, 5, 0);
  a.pedir_fim_de_jogo(false, 1, 10);
  EXPECT_EQ(a.texto_faixa_atual, std::nullopt);
  EXPECT_EQ(a.prazo_faixa, std::nullopt);
  EXPECT_EQ(a.fila.back(), Aviso(Aviso::FimDeJogo{0, 1, 10}));
}

}  // namespace
