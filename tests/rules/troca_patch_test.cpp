// The patch swap on the state: refusals, swaps into garden and house patches from a generated full
// game, founding colonies, the destination check and the transfer after the yellow ant's death.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "fixture/jogos_dourados.hpp"
#include "rules/amarela/morte.hpp"
#include "rules/troca_patch.hpp"

namespace {

namespace tp = engine::rules::troca_patch;
using engine::ResultadoRainha;
using engine::ResultadoTroca;
using engine::ResultadoTrocaQuintal;
using engine::rules::estado::Estado;
using engine::rules::estado::Evento;
using engine::rules::estado::Ponto;

// "kind:first value" per event; a strip message as "11:list/index".
std::string resumo(const std::vector<Evento>& eventos) {
  // Joined in push order, so one string comparison checks the kinds, their number and their order.
  // For kind 11 the low byte of valor3 is shown and its higher bits are not compared. No events
  // give an empty string.
  std::string s;
  for (const Evento& e : eventos) {
    if (!s.empty()) s += ' ';
    if (e.tipo == 11)
      s += fmt::format("11:{}/{}", e.valor1, e.valor3 & 0xFF);
    else
      s += fmt::format("{}:{}", e.tipo, e.valor1);
  }
  return s;
}

// Patches are stored column by column, 16 rows each: (2, 4) is 2 * 16 + 4 = 36 and (11, 15) is
// 191. There is no range check, so callers pass patches inside the yard.
std::size_t n_patch(std::int32_t c, std::int32_t r) {
  return static_cast<std::size_t>(c * 16 + r);
}

// One generated full game, loaded once: its state, tables and save layout.
class TrocaPatch : public testing::Test {
 protected:
  // Static, so it runs once before the first test of the suite. The tests share the loaded game
  // and must not change it; they work on the copy made in SetUp().
  static void SetUpTestSuite() {
    auto j = fixture::jogo_novo(2, 4321);
    ASSERT_TRUE(j) << j.error();
    jogo_ = new fixture::JogoNovo(std::move(*j));
  }
  // Nulled after the delete, so no dangling pointer outlives the suite.
  static void TearDownTestSuite() {
    delete jogo_;
    jogo_ = nullptr;
  }

  // Starts from the generated state again, which is why the loops below call it for every case.
  // Two black colonies and 40 ants keep the swap from being refused for lack of ants unless a case
  // lowers them.
  void SetUp() override {
    e = jogo_->estado;
    e.eventos.clear();
    e.colonia_preta.ColonyTotal = 2;
    e.colonia_preta.PopT = 40;
  }

  // References into the shared game, valid until the suite is torn down.
  const engine::rules::geracao::TabelasGeracao& tabelas() const { return *jogo_->regras.geracao; }
  const engine::rules::simulacao::ValoresIniciais& inicial() const {
    return jogo_->simulacao.inicial;
  }
  // The save image serves as a comparison of the whole state at once. It covers what a save
  // records, so tests that care about events or the srand1 seed check those separately. A failed
  // write is reported and gives empty bytes.
  engine::Bytes salvo(const Estado& s) const {
    auto img = s.gravar_save(jogo_->layout);
    EXPECT_TRUE(img) << img.error();
    return img ? engine::Bytes(img->bytes().begin(), img->bytes().end()) : engine::Bytes{};
  }
  // The swap takes its target from the map view, not from an argument. This write is the helper's
  // own and stays behind after a refusal.
  engine::Resultado<ResultadoTroca> trocar(std::int16_t c, std::int16_t r) {
    e.vista_mapa.YMapPnt = Ponto{c, r};
    return tp::trocar_patch(e, tabelas(), inicial());
  }

  static inline fixture::JogoNovo* jogo_ = nullptr;
  Estado e;
};

// A refusal is a normal result, not an error, and must leave the saved state as it was. Asking for
// the current patch is quieter still: no message at all.
TEST_F(TrocaPatch, RecusasEMesmoPatch) {
  struct Caso {
    const char* nome;
    std::int16_t tipo;
    std::int16_t colonias;
    std::int16_t pop;
    std::uint8_t alvo_pretas;
    std::int16_t me_type;
    std::int16_t ninho;
    Ponto alvo;
    ResultadoTroca esperado;
    std::string eventos;
  };
  using R = ResultadoTroca;
  const Ponto atual{11, 8};
  // Each case spoils one condition. A missing black colony gives a kind 7 event before its
  // message, which the other two refusals do not. Type 64 with a nest started is still held to the
  // colony rule; the queen without a nest has her own test below.
  const Caso casos[] = {
      {"same patch", 2, 2, 40, 5, 0, 1, atual, R{R::MesmoPatch{}}, ""},
      {"quick game", 1, 2, 40, 5, 0, 1, {5, 10}, R{R::Recusada{10000}}, "0:10000"},
      {"one ant, one colony", 2, 1, 1, 5, 0, 1, {5, 10}, R{R::Recusada{10002}}, "0:10002"},
      {"no black colony there", 2, 2, 40, 0, 0, 1, {5, 10}, R{R::Recusada{10004}}, "7:1 0:10004"},
      {"a nested queen needs one",
       2,
       2,
       40,
       0,
       64,
       1,
       {5, 10},
       R{R::Recusada{10004}},
       "7:1 0:10004"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    e.CurYardPnt = atual;
    e.CurGameType = c.tipo;
    e.colonia_preta.ColonyTotal = c.colonias;
    e.colonia_preta.PopT = c.pop;
    // Set after SetUp(), since the generated game may have a different count on that patch.
    e.colonia_preta.YMapPop[n_patch(c.alvo.x, c.alvo.y)] = c.alvo_pretas;
    e.amarela.MeType = c.me_type;
    e.amarela.MeNestStarted = c.ninho;
    const auto antes = salvo(e);
    const auto r = trocar(c.alvo.x, c.alvo.y);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, c.esperado) << engine::util::texto_log(*r);
    EXPECT_EQ(resumo(e.eventos), c.eventos);
    // trocar() left the target here. It is put back first, so that the images compare what the
    // refusal did and not what the helper wrote.
    e.vista_mapa.YMapPnt = atual;
    EXPECT_EQ(salvo(e), antes);
  }
}

// Valid columns are 0 to 11 and rows 0 to 15. Each bound is tried one step outside, then both at
// the extremes of 16 bits. Unlike a refusal this is an error, with no event.
TEST_F(TrocaPatch, ForaDoQuintalEErroEEstadoIntacto) {
  const struct {
    Ponto alvo;
    const char* erro;
  } casos[] = {
      {{-1, 3}, "patch (-1, 3) outside the yard"},
      {{3, -1}, "patch (3, -1) outside the yard"},
      {{12, 0}, "patch (12, 0) outside the yard"},
      {{0, 16}, "patch (0, 16) outside the yard"},
      {{-32768, 32767}, "patch (-32768, 32767) outside the yard"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.erro);
    SetUp();
    // Written before the image is taken, so nothing has to be put back afterwards.
    e.vista_mapa.YMapPnt = c.alvo;
    const auto antes = salvo(e);
    const auto semente = e.semente_srand1;
    const auto r = tp::trocar_patch(e, tabelas(), inicial());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.erro);
    EXPECT_EQ(salvo(e), antes);
    // The bounds are checked before any random number is drawn.
    EXPECT_EQ(e.semente_srand1, semente);
    EXPECT_TRUE(e.eventos.empty());
  }
}

TEST_F(TrocaPatch, TrocaParaJardimECasa) {
  // The house flag and the terrain are separate answers: (2, 5) gets house terrain but is reported
  // with the garden message.
  const struct {
    Ponto alvo;
    bool casa;
    std::uint16_t mensagem;
    std::int16_t terreno;  // TERRAINset after the swap
  } casos[] = {
      {{5, 10}, false, 10006, 0},
      {{2, 4}, true, 10007, 1},   // patch 36
      {{2, 5}, false, 10006, 1},  // patch 37: a house program, reported as garden
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(fmt::format("({}, {})", c.alvo.x, c.alvo.y));
    SetUp();
    const std::size_t n = n_patch(c.alvo.x, c.alvo.y);
    // Both colonies are placed on the target, and the fields below get nonzero values, so that a
    // field the swap should reset, or should keep, can be told from one that was zero anyway.
    e.colonia_preta.YMapPop[n] = 3;
    e.colonia_vermelha.YMapPop[n] = 2;
    e.colonia_preta.QueenStorage = 2;
    e.colonia_preta.SwarmCnt = 4;
    e.colonia_preta.AntsKilled = 9;
    e.historico.H_BPop[5] = 7;
    e.historico.HistButtStates[1] = 1;
    e.PherMapA.escrever(3, 3, 50);
    e.Cycle = 100;
    // Copies of values that belong to the whole yard or game, to be compared once the patch has
    // been rebuilt.
    const auto pops_b = e.colonia_preta.YMapPop;
    const auto pops_r = e.colonia_vermelha.YMapPop;
    const auto sementes = e.YMapSeeds;
    const auto tempo = e.GameTime;

    const auto r = trocar(c.alvo.x, c.alvo.y);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, (ResultadoTroca{ResultadoTroca::Trocou{c.casa, c.mensagem}}));
    // The order is fixed: the 11002 event comes first and the message for the new patch second.
    EXPECT_EQ(resumo(e.eventos), fmt::format("6:11002 0:{}", c.mensagem));
    EXPECT_EQ(e.CurYardPnt, c.alvo);
    EXPECT_EQ(e.TERRAINset, c.terreno);
    // The barrier follows the terrain and not the reported house flag, so patch 37 gets the house
    // barrier along with a garden message.
    EXPECT_EQ(e.Barrier, c.terreno ? inicial().barreira_casa : inicial().barreira_quintal);
    EXPECT_EQ(e.amarela.MeNestStarted, 1);
    EXPECT_EQ(e.JustXfered, 0);  // the closing census clears it
    EXPECT_EQ(e.colonia_preta.QueenStorage, 0);
    EXPECT_EQ(e.colonia_preta.SwarmCnt, 0);
    EXPECT_EQ(e.colonia_preta.AntsKilled, 0);
    EXPECT_EQ(e.colonia_preta.MapPnt, (Ponto{32, 1}));
    // Surface and nest are added together because the generated ants may be in either place.
    EXPECT_GT(e.ListIndexA + e.ninho_preto.ListIndex, 0);
    EXPECT_GT(e.colonia_preta.PopT, 0);
    // Game-wide values stay; the patch's own are rebuilt.
    EXPECT_EQ(e.colonia_preta.YMapPop, pops_b);
    EXPECT_EQ(e.colonia_vermelha.YMapPop, pops_r);
    EXPECT_EQ(e.YMapSeeds, sementes);
    EXPECT_EQ(e.GameTime, tempo);
    EXPECT_EQ(e.historico.H_BPop[5], 0);
    EXPECT_EQ(e.historico.HistStart, 63);
    // The history counts are wiped, but the state of its buttons is kept.
    EXPECT_EQ(e.historico.HistButtStates[1], 1);
    EXPECT_EQ(e.PherMapA.ler(3, 3), 0);
    EXPECT_EQ(e.Cycle, 0);
    EXPECT_EQ(e.vista_mapa.MapPnt, (Ponto{64, 32}));
    EXPECT_EQ(e.aranha.Starg, -2);
    EXPECT_EQ(e.amarela.MeCrazyCnt, -2);
    // The goal is the ant's own column, so she does not set off for a point chosen in the old
    // patch.
    EXPECT_EQ(e.amarela.MeGoalX, e.amarela.MeLocX);
  }
}

// Every grid must be checked before the first field is written. A check made along the way would
// leave the state half in one patch and half in the other.
TEST_F(TrocaPatch, GradeDeTamanhoErradoNaoInstalaNada) {
  auto mundo = engine::rules::geracao::novo_mundo(2);
  mundo.CurYardPnt = Ponto{6, 9};
  // 64 × 32 is 2048 bytes where a 64 × 64 grid needs 4096. The rest of this new world differs from
  // the current state, so anything installed before the check would show in the image.
  mundo.ExitMapR = engine::rules::grade::Grade::zerada(64, 32);
  const auto antes = salvo(e);
  const auto r = tp::instalar_patch(e, mundo, inicial());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "64×64 grid with 2048 bytes");
  EXPECT_EQ(salvo(e), antes);
}

// Two swaps from equal states must give identical saves, so the result may depend on nothing but
// the state and the tables.
TEST_F(TrocaPatch, MesmaTrocaMesmoEstado) {
  e.colonia_preta.YMapPop[n_patch(6, 3)] = 4;
  Estado outro = e;
  ASSERT_TRUE(trocar(6, 3));
  // trocar() works on the member e, so the untouched copy is moved into it for the second run.
  std::swap(e, outro);
  ASSERT_TRUE(trocar(6, 3));
  EXPECT_EQ(salvo(e), salvo(outro));
}

// A queen without a nest passes the colony check; the generator then needs a dug cell for her in
// a patch without a black nest, which it cannot make yet, and its error leaves the state as it was.
TEST_F(TrocaPatch, RainhaSemNinhoPassaAVerificacao) {
  e.amarela.MeType = 64;
  e.amarela.MeNestStarted = 0;
  // With no black ants there, a yellow ant of another type would be refused with 10004. Getting an
  // error instead of that result shows that the colony check was passed.
  e.colonia_preta.YMapPop[n_patch(7, 7)] = 0;
  e.vista_mapa.YMapPnt = Ponto{7, 7};
  const auto antes = salvo(e);
  const auto r = tp::trocar_patch(e, tabelas(), inicial());
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("_DigMyTile"), std::string::npos) << r.error();
  EXPECT_EQ(salvo(e), antes);
  EXPECT_TRUE(e.eventos.empty());
}

// The red health is zero after the swap exactly when the target held no red ants; both counts are
// tried against one condition.
TEST_F(TrocaPatch, SemVermelhasNoDestinoSaudeVermelhaZero) {
  for (const std::uint8_t vermelhas : {std::uint8_t{0}, std::uint8_t{3}}) {
    SCOPED_TRACE(vermelhas);
    SetUp();
    // Black ants on the target keep the swap from being refused before the red side matters.
    e.colonia_preta.YMapPop[n_patch(7, 7)] = 3;
    e.colonia_vermelha.YMapPop[n_patch(7, 7)] = vermelhas;
    const auto r = trocar(7, 7);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, (ResultadoTroca{ResultadoTroca::Trocou{false, 10006}}));
    EXPECT_EQ(e.colonia_vermelha.Health == 0, vermelhas == 0);
  }
}

TEST_F(TrocaPatch, FundarColonia) {
  using R = ResultadoRainha;
  struct Caso {
    Ponto atual;
    std::int16_t rainhas;
    Ponto alvo;
    R esperado;
    std::string eventos;
  };
  // The reach is three patches on each axis taken separately: (8, 5) and the diagonal (2, 2) are
  // accepted from (5, 5), while (9, 5) and (5, 1) are four away and refused. Colocada holds the
  // queens left over, so 2 in store gives 1.
  const Caso casos[] = {
      {{5, 5}, 0, {6, 5}, R{R::SemRainhas{}}, ""},
      {{5, 5}, 2, {8, 5}, R{R::Colocada{1}}, "6:11003 11:1010/9"},
      {{5, 5}, 2, {2, 2}, R{R::Colocada{1}}, "6:11003 11:1010/9"},
      {{5, 5}, 1, {5, 8}, R{R::Colocada{0}}, "6:11003 11:1010/9"},
      {{5, 5}, 2, {9, 5}, R{R::ForaDoAlcance{}}, "7:1 11:1010/10"},
      {{5, 5}, 2, {5, 1}, R{R::ForaDoAlcance{}}, "7:1 11:1010/10"},
      // Outside the yard, though within three of a corner patch: nothing is written.
      {{0, 0}, 2, {-1, 0}, R{R::ForaDoAlcance{}}, "7:1 11:1010/10"},
      {{0, 15}, 2, {0, 16}, R{R::ForaDoAlcance{}}, "7:1 11:1010/10"},
      {{11, 0}, 2, {12, 0}, R{R::ForaDoAlcance{}}, "7:1 11:1010/10"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(fmt::format("({}, {})", c.alvo.x, c.alvo.y));
    SetUp();
    e.CurYardPnt = c.atual;
    e.colonia_preta.QueenStorage = c.rainhas;
    // Starts on, to show that any attempt with a queen in store ends the mode, even a refused one.
    // With no queens it stays on.
    e.castas.LayDownQueenMode = 1;
    const auto pops = e.colonia_preta.YMapPop;
    const auto iniciadas = e.colonia_preta.ColoniesStarted;
    const R r = tp::fundar_colonia(e, c.alvo.x, c.alvo.y);
    EXPECT_EQ(r, c.esperado) << engine::util::texto_log(r);
    EXPECT_EQ(resumo(e.eventos), c.eventos);
    EXPECT_EQ(e.castas.LayDownQueenMode, c.rainhas > 0 ? 0 : 1);
    auto pops_esperadas = pops;
    const bool colocada = std::holds_alternative<R::Colocada>(c.esperado.variante);
    // The index is worked out only for a placed colony: (-1, 0) would give -16, and (0, 16) would
    // give 16, which is patch (1, 0).
    if (colocada) ++pops_esperadas[n_patch(c.alvo.x, c.alvo.y)];
    // The whole yard is compared, so a write to the wrong patch fails as surely as a missing one.
    EXPECT_EQ(e.colonia_preta.YMapPop, pops_esperadas);
    EXPECT_EQ(e.colonia_preta.ColoniesStarted, iniciadas + (colocada ? 1 : 0));
  }
}

// 255 means the target is accepted and pushes nothing. 4 means no black colony there and 3 means
// outside the yard, each with its strip message. A single black ant is enough to be accepted.
TEST_F(TrocaPatch, VerificarDestino) {
  e.colonia_preta.YMapPop[n_patch(3, 4)] = 0;
  e.colonia_preta.YMapPop[n_patch(3, 5)] = 1;
  const struct {
    Ponto alvo;
    std::uint8_t codigo;
    std::string eventos;
  } casos[] = {
      {{3, 5}, 255, ""},
      {{3, 4}, 4, "11:1010/19"},
      {{-1, 3}, 3, "11:1010/10"},
      {{12, 3}, 3, "11:1010/10"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(fmt::format("({}, {})", c.alvo.x, c.alvo.y));
    // The cases share one state, so the events of the last case have to go before the next.
    e.eventos.clear();
    EXPECT_EQ(tp::verificar_destino(e, c.alvo.x, c.alvo.y), c.codigo);
    EXPECT_EQ(resumo(e.eventos), c.eventos);
  }
}

TEST_F(TrocaPatch, TransferirAmarela) {
  using T = ResultadoTrocaQuintal;
  const Ponto atual = e.CurYardPnt;
  // A nonzero count on the patch being left, so that its reset to 0 can be seen below.
  e.colonia_preta.YMapPop[n_patch(atual.x, atual.y)] = 9;
  e.colonia_preta.YMapPop[n_patch(3, 4)] = 0;
  e.colonia_preta.YMapPop[n_patch(6, 9)] = 2;
  // The request carries everything the swap needs: starting values, tables, target and an empty
  // place for the outcome.
  tp::PedidoTrocaPatch pedido{{}, inicial(), &tabelas(), 3, 4, std::nullopt};

  // A refused target is an error here, since the tick cannot go on in the old patch. The steps
  // before the swap are not undone: the patch left is emptied and the map modes stay changed.
  auto r = tp::transferir_amarela(e, pedido);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "patch (3, 4) refused in the swap inside the tick: SemColonia");
  EXPECT_EQ(e.colonia_preta.YMapPop[n_patch(atual.x, atual.y)], 0);
  EXPECT_EQ(e.vista_mapa.YardMode, 2);
  EXPECT_EQ(e.vista_mapa.MapMode, 0);
  EXPECT_EQ(e.ColonyUpdateFlag, 0);
  // The swarm animation ran over the patch being left.
  EXPECT_EQ(e.SwarmCentX, 28 * atual.x - 10 * atual.y + 178);
  EXPECT_EQ(e.SwarmCentY, 10 * atual.y + 46);
  EXPECT_EQ(resumo(e.eventos), "11:1010/20 11:1010/19");

  // The refused attempt changed the state, so the next one starts from a fresh copy. The request
  // is reused with just the column changed, hence (20, 4) in the message.
  SetUp();
  pedido.x = 20;
  EXPECT_EQ(tp::transferir_amarela(e, pedido).error(),
            "patch (20, 4) refused in the swap inside the tick: ForaDoQuintal");

  SetUp();
  e.colonia_preta.YMapPop[n_patch(6, 9)] = 2;
  pedido.x = 6;
  pedido.y = 9;
  r = tp::transferir_amarela(e, pedido);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (T{ResultadoTroca{ResultadoTroca::Trocou{false, 10006}}}));
  EXPECT_EQ(e.CurYardPnt, (Ponto{6, 9}));
  EXPECT_EQ(e.vista_mapa.YMapPnt, (Ponto{6, 9}));
  // The swap's own two events sit in the middle: the strip message and 11003 come before them, and
  // a strip message of 0/0 closes the sequence.
  EXPECT_EQ(resumo(e.eventos), "11:1010/20 6:11003 6:11002 0:10006 11:0/0");

  SetUp();
  // A missing table pointer is reported as an error and not dereferenced.
  pedido.tabelas = nullptr;
  EXPECT_EQ(tp::transferir_amarela(e, pedido).error(), "generation tables not loaded (patch swap)");
}

// The yellow ant's death with no body left, in a full game with another colony: the request in
// the state's slot is carried out inside the death and keeps its outcome; without one the game
// driver is asked (Evento 5).
TEST_F(TrocaPatch, MorteSemCorpoUsaOPedidoDoEstado) {
  for (bool com_pedido : {false, true}) {
    SCOPED_TRACE(com_pedido);
    SetUp();
    // With the surface list and both nests empty, no ant is left for the yellow ant to continue
    // in.
    e.ListIndexA = e.ninho_preto.ListIndex = e.ninho_vermelho.ListIndex = 0;
    // The colony elsewhere that makes a transfer possible; the request below points at it.
    e.colonia_preta.YMapPop[n_patch(6, 9)] = 2;
    if (com_pedido)
      e.contexto_troca = engine::rules::estado::Anexo::de(
          tp::PedidoTrocaPatch{{}, inicial(), &tabelas(), 6, 9, std::nullopt});
    engine::rules::amarela::matar_amarela(e, jogo_->regras.amarela_tabelas, 4);
    // Kind 5 is the question to the game driver. It must appear exactly when no request was
    // waiting, or the swap would be asked for twice.
    const bool pediu = std::ranges::any_of(e.eventos, [](const Evento& v) { return v.tipo == 5; });
    EXPECT_EQ(pediu, !com_pedido);
    if (!com_pedido) continue;
    // Read back from the state's slot, because the outcome is written to the request held there
    // and not to the temporary it was made from.
    const auto* p = e.contexto_troca.como<tp::PedidoTrocaPatch>();
    ASSERT_NE(p, nullptr);
    // Two layers: the optional must have been filled, and the result inside it must be a success.
    // The next check dereferences both.
    ASSERT_TRUE(p->resultado && *p->resultado);
    EXPECT_EQ(**p->resultado,
              (ResultadoTrocaQuintal{ResultadoTroca{ResultadoTroca::Trocou{false, 10006}}}));
    EXPECT_EQ(e.CurYardPnt, (Ponto{6, 9}));
    // A request that already holds its outcome is not run again.
    EXPECT_FALSE(tp::transferir_no_tick(e));
  }
}

}  // namespace
