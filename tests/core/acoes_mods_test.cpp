// The mods' actions: their descriptions, and each carried out on a running quick game or refused
// with its reason, leaving the game as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/acoes_mods.hpp"
#include "core/motor_mods_lua.hpp"
#include "core/partida/apoio_partida.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/mods.hpp"

namespace {

namespace sc = engine::scripts;
namespace es = engine::rules::estado;
namespace pt = engine::core::partida;
namespace am = engine::core::acoes_mods;
using sc::Cor;

// Fixes the two text shapes of a description, parentheses with bare values and braces with named
// fields. TerminarJogo shows that the choice does not follow the number of fields, since it has
// one and still takes braces.
TEST(AcoesMods, DescricoesETags) {
  struct Caso {
    sc::AcaoMod acao;
    std::string texto;
  };
  const Caso casos[] = {
      {sc::ComecarChuva{}, "ComecarChuva"},
      {sc::ArmarRevoada{Cor::Vermelha}, "ArmarRevoada(Vermelha)"},
      {sc::AvancarTicks{100}, "AvancarTicks(100)"},
      {sc::SaudeAmarela{-3}, "SaudeAmarela(-3)"},
      {sc::CriarReprodutores{Cor::Preta, 5}, "CriarReprodutores { cor: Preta, n: 5 }"},
      {sc::PovoarPatch{Cor::Preta, 3, 4, 10}, "PovoarPatch { cor: Preta, x: 3, y: 4, n: 10 }"},
      {sc::PovoarPatch{Cor::Vermelha, 0, 15, 255},
       "PovoarPatch { cor: Vermelha, x: 0, y: 15, n: 255 }"},
      {sc::TerminarJogo{true}, "TerminarJogo { vitoria: true }"},
      {sc::SaudeColonia{Cor::Vermelha, -1}, "SaudeColonia { cor: Vermelha, v: -1 }"},
      {sc::PararAvanco{}, "PararAvanco"},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.acao.descrever(), c.texto);
  // Tags are sampled along the list up to 20, and the variant must hold 21 alternatives, so adding
  // an action breaks the size check until these numbers are revised.
  EXPECT_EQ(sc::AcaoMod(sc::ComecarChuva{}).tag(), 0);
  EXPECT_EQ(sc::AcaoMod(sc::TrocarPatch{}).tag(), 8);
  EXPECT_EQ(sc::AcaoMod(sc::Misterio{}).tag(), 18);
  EXPECT_EQ(sc::AcaoMod(sc::PararAvanco{}).tag(), 20);
  EXPECT_EQ(std::variant_size_v<sc::VarianteAcao>, 21u);
}

// The new game is built on the first call and kept for the whole run. It is handed out const
// because the tests share it; each test changes the Partida in its own Jogo instead.
const fixture::JogoNovo& jogo() {
  static const fixture::JogoNovo j = [] {
    auto r = fixture::jogo_novo(1, 7);
    if (!r) ADD_FAILURE() << r.error();
    return std::move(r).value();
  }();
  return j;
}

// One game per test, with shorthands for running an action. The order of the members matters: e is
// a reference into p, so p has to be built first. A copy of a Jogo would still have e bound to the
// state of the one it was copied from.
struct Jogo {
  pt::Partida p = pt::Partida::nova(jogo().estado, apoio_partida::vista(), jogo().regras,
                                    jogo().simulacao, jogo().config, jogo().avisos);
  es::Estado& e = p.estado;

  // An empty result means the action was carried out; a text is the reason it was refused.
  std::optional<std::string> executar(const sc::AcaoMod& a) { return am::executar(p, a); }
  // Refused, with the state (events included) left as it was.
  void recusada(const sc::AcaoMod& a, const std::string& motivo) {
    // The state is compared in its saved form, byte for byte, so a change in any saved field shows
    // up without listing the fields here. Events are compared by count alone.
    const auto antes = e.gravar_save(jogo().layout);
    const std::size_t eventos = e.eventos.size();
    EXPECT_EQ(executar(a), motivo) << a.descrever();
    EXPECT_EQ(e.gravar_save(jogo().layout)->bytes().size(), antes->bytes().size());
    EXPECT_TRUE(std::ranges::equal(e.gravar_save(jogo().layout)->bytes(), antes->bytes()))
        << a.descrever();
    EXPECT_EQ(e.eventos.size(), eventos) << a.descrever();
  }
};

// One game runs through all the cases, so each flag that forces a refusal is put back before the
// same action is tried again.
TEST(AcoesMods, ChuvaMeninoGatoAranha) {
  Jogo j;
  j.e.RainOn = 1;
  j.e.TERRAINset = 1;
  j.recusada(sc::ComecarChuva{}, "it is already raining");  // the rain is looked at first
  j.e.RainOn = 0;
  j.recusada(sc::ComecarChuva{}, "it does not rain inside the house");
  j.recusada(sc::PararChuva{}, "it is not raining");
  j.e.TERRAINset = 0;
  EXPECT_EQ(j.executar(sc::ComecarChuva{}), std::nullopt);
  EXPECT_EQ(j.e.RainOn, 1);
  EXPECT_GT(j.e.RainCnt, 0);
  // Stopping is checked through the counter, which must drop to 0 from the positive value that
  // starting gave it.
  EXPECT_EQ(j.executar(sc::PararChuva{}), std::nullopt);
  EXPECT_EQ(j.e.RainCnt, 0);

  // The two patches differ by one in y, which pins the edge of the house at this x: (2, 5) is
  // refused and (2, 6) accepted.
  j.e.CurYardPnt = {2, 5};
  j.recusada(sc::MeninoCortarGrama{}, "the current patch is in the house");
  j.e.CurYardPnt = {2, 6};
  EXPECT_EQ(j.executar(sc::MeninoCortarGrama{}), std::nullopt);
  const es::BlocoMenino& m = j.e.menino;
  EXPECT_EQ(std::pair(m.BoyX, m.BoyY), (std::pair<std::int16_t, std::int16_t>{167, 103}));
  // The fields are gathered into a vector of int so that one comparison covers them all and a
  // failure prints them together. BoyPx and BoyPy, like LastMowX and LastMowY, must equal the
  // current patch, (2, 6).
  EXPECT_EQ((std::vector<int>{m.NodeNum, m.BoyHere, m.BoyIsMowing, m.BoyPx, m.BoyPy, m.LastMowX,
                              m.LastMowY, m.FootHere}),
            (std::vector<int>{38, 3, 1, 2, 6, 2, 6, 1}));

  j.e.ForSaleState = 1;
  j.recusada(sc::MeninoInseticida{}, "the house is for sale (the boy is not there)");
  j.e.ForSaleState = 0;
  // The boy is still out mowing from the step above, at node 38; this action moves him to node 32
  // and is not refused because of that.
  EXPECT_EQ(j.executar(sc::MeninoInseticida{}), std::nullopt);
  EXPECT_EQ(std::pair(j.e.menino.NodeCnt, j.e.menino.NodeNum),
            (std::pair<std::int16_t, std::int16_t>{0, 32}));

  j.e.animais.CatOn = 1;
  j.recusada(sc::TrazerGato{}, "the cat is already in the yard");
  j.e.animais.CatOn = 0;
  EXPECT_EQ(j.executar(sc::TrazerGato{}), std::nullopt);
  const es::BlocoAnimais& g = j.e.animais;
  EXPECT_EQ((std::vector<int>{g.CatOn, g.CatX, g.CatY, g.CatDir, g.CatCycle, g.CatFrame}),
            (std::vector<int>{1, 252, 25, 2, 0, 0}));

  j.e.aranha.SpidOn = 1;
  j.recusada(sc::TrazerAranha{}, "the spider is already in the patch");
  j.e.aranha.SpidOn = 0;
  EXPECT_EQ(j.executar(sc::TrazerAranha{}), std::nullopt);
  EXPECT_EQ(j.e.aranha.SpidOn, 1);
}

// A live list entry of kind `tipo`, red or black, at (x, y).
es::EntradaFormiga formiga(std::uint8_t tipo, bool vermelha, std::uint8_t x, std::uint8_t y) {
  // The fourth byte packs colour in bit 7, the kind from bit 3 up and 5 in the low three bits. A
  // black ant of kind 2 gives 16 + 5 = 21, a red one 128 + 21 = 149. A kind above 15 would spill
  // into the colour bit.
  return {x, y, 3, static_cast<std::uint8_t>((vermelha ? 0x80 : 0) | (tipo << 3) | 5), 0};
}

TEST(AcoesMods, ReprodutoresERevoada) {
  Jogo j;
  auto& ninho = j.e.ninho_preto;
  // The three lists are emptied first, so the counts below depend on nothing but the ants placed
  // here.
  std::fill(ninho.List.begin(), ninho.List.end(), es::EntradaFormiga{});
  std::fill(j.e.ListA.begin(), j.e.ListA.end(), es::EntradaFormiga{});
  std::fill(j.e.ninho_vermelho.List.begin(), j.e.ninho_vermelho.List.end(), es::EntradaFormiga{});
  // Nest: three workers and soldiers, a male and a red worker; yard: four more.
  ninho.List[0] = formiga(2, false, 10, 10);
  ninho.List[1] = formiga(4, false, 11, 10);
  ninho.List[2] = formiga(6, false, 12, 10);
  ninho.List[3] = formiga(2, true, 13, 10);
  ninho.List[4] = formiga(9, false, 14, 10);
  // The index is the number of entries in use, 5 for slots 0 to 4, and has to be set along with
  // them; the yard's ListIndexA is 4 for the same reason.
  ninho.ListIndex = 5;
  for (std::uint8_t i = 0; i < 4; ++i) j.e.ListA[i] = formiga(1, false, 20 + i, 30);
  j.e.ListIndexA = 4;
  EXPECT_EQ(am::contar_reprodutores(j.e, Cor::Preta), 1u);

  j.e.colonia_preta.FlyAway = 3;
  j.recusada(sc::ArmarRevoada{Cor::Preta}, "the mating flight is already set");
  j.e.colonia_preta.FlyAway = 0;
  j.recusada(sc::ArmarRevoada{Cor::Vermelha}, "no males or winged queens");
  // The red worker placed in the black nest does not make this request succeed.
  j.recusada(sc::CriarReprodutores{Cor::Vermelha, 0}, "no workers or soldiers of that color");

  EXPECT_EQ(j.executar(sc::CriarReprodutores{Cor::Preta, 5}), std::nullopt);
  // The three nest ants, then two of the yard; direction and colour bits kept.
  EXPECT_EQ(ninho.List[0].T, (4 << 3) | 5);
  EXPECT_EQ(ninho.List[0].M, 14);
  // The map cell at the ant's own position must carry the same byte as its list entry; both have
  // to be updated together.
  EXPECT_EQ(ninho.LifeMap.ler(10, 10), (4 << 3) | 5);
  // The red worker keeps the byte it was given, 149, because the request was for black ants.
  EXPECT_EQ(ninho.List[3].T, 0x80 | (2 << 3) | 5);
  EXPECT_EQ(ninho.List[4].T, (4 << 3) | 5);
  EXPECT_EQ(j.e.ListA[1].T, (4 << 3) | 5);
  EXPECT_EQ(j.e.LifeMapA.ler(21, 30), (4 << 3) | 5);
  // The third yard ant is unchanged: three in the nest and two in the yard already make up the
  // five asked for.
  EXPECT_EQ(j.e.ListA[2].T, (1 << 3) | 5);
  // One counted before plus the five made gives 6.
  EXPECT_EQ(am::contar_reprodutores(j.e, Cor::Preta), 6u);
  // Males and new queens never qualify.
  for (auto& f : j.e.ListA) f = {};
  ninho.List[2] = formiga(8, false, 12, 10);
  j.recusada(sc::CriarReprodutores{Cor::Preta, 200}, "no workers or soldiers of that color");
  EXPECT_EQ(j.executar(sc::ArmarRevoada{Cor::Preta}), std::nullopt);
  EXPECT_EQ(j.e.colonia_preta.FlyAway,
            jogo().regras.superficie_tabelas.regras.revoada_vermelha_contagem);
}

TEST(AcoesMods, ColoniasPatchesESaude) {
  Jogo j;
  // 32700 + 100 would be 32800, beyond a signed 16-bit field, so the store must stop at 32767 and
  // not wrap to a negative number.
  j.e.colonia_preta.QueenStorage = 32700;
  EXPECT_EQ(j.executar(sc::GuardarRainhas{Cor::Preta, 100}), std::nullopt);
  EXPECT_EQ(j.e.colonia_preta.QueenStorage, 32767);
  EXPECT_EQ(j.executar(sc::PovoarPatch{Cor::Vermelha, 3, 4, 10}), std::nullopt);
  // The map is indexed as x * 16 + y, so patch (3, 4) is entry 52. Valid x runs from 0 to 11,
  // which makes 12 the first value refused below.
  EXPECT_EQ(j.e.colonia_vermelha.YMapPop[3 * 16 + 4], 10);
  j.recusada(sc::PovoarPatch{Cor::Preta, 12, 0, 1}, "patch outside the yard");
  EXPECT_EQ(j.executar(sc::SaudeColonia{Cor::Vermelha, 42}), std::nullopt);
  EXPECT_EQ(j.e.colonia_vermelha.Health, 42);

  const auto maximo = jogo().regras.amarela_tabelas.regras.vida_maxima;
  // The countdown starts at 9 to tell the two cases apart: setting health to 0 leaves it alone,
  // while 1000 is cut to the maximum and clears it.
  j.e.amarela.MeHealthCntDwn = 9;
  EXPECT_EQ(j.executar(sc::SaudeAmarela{0}), std::nullopt);
  EXPECT_EQ(std::pair(j.e.amarela.MeHealth, j.e.amarela.MeHealthCntDwn),
            (std::pair<std::int16_t, std::int16_t>{0, 9}));
  EXPECT_EQ(j.e.amarela.MeWantFood, 1);
  EXPECT_EQ(j.executar(sc::SaudeAmarela{1000}), std::nullopt);
  EXPECT_EQ(std::pair(j.e.amarela.MeHealth, j.e.amarela.MeHealthCntDwn),
            (std::pair<std::int16_t, std::int16_t>{maximo, 0}));
  // With NeverHungry set the action still reports success, but health stays at the maximum it
  // already had.
  j.e.NeverHungry = 1;
  EXPECT_EQ(j.executar(sc::SaudeAmarela{0}), std::nullopt);
  EXPECT_EQ(j.e.amarela.MeHealth, maximo);

  j.recusada(sc::AvancarLicao{}, "only in the tutorial");
  // Type 0 is the tutorial, where the action is allowed: the lesson goes from 4 to 5 and TutGiven
  // is cleared.
  j.e.CurGameType = 0;
  j.e.tutorial.TutLesson = 4;
  j.e.tutorial.TutGiven = 1;
  EXPECT_EQ(j.executar(sc::AvancarLicao{}), std::nullopt);
  EXPECT_EQ(std::pair(j.e.tutorial.TutLesson, j.e.tutorial.TutGiven),
            (std::pair<std::int16_t, std::int16_t>{5, 0}));
}

TEST(AcoesMods, PatchFormigaLeaoFimDeJogoETrocas) {
  Jogo j;
  const es::Ponto atual = j.e.CurYardPnt;
  EXPECT_EQ(j.executar(sc::TrocarPatch{atual.x, atual.y}), "already in this patch");
  // A quick game refuses any other patch with its message box (text 10000).
  EXPECT_EQ(j.executar(sc::TrocarPatch{static_cast<std::int16_t>((atual.x + 1) % 12), atual.y}),
            "refused by the game (text 10000)");
  // A second game is used because its generation tables are removed. The same patch (1, 1) gets
  // the game's own refusal in the last test, so the missing tables must be noticed before that
  // one.
  Jogo sem;
  sem.p.regras.geracao.reset();
  EXPECT_EQ(sem.executar(sc::TrocarPatch{1, 1}), "generation tables not loaded");

  j.e.TERRAINset = 1;
  j.recusada(sc::PorFormigaLeao{5, 6}, "there are no antlions inside the house");
  j.e.TERRAINset = 0;
  // The list is filled to its limit, which is one of the two causes that share this message.
  j.e.leoes.LionIndex = jogo().regras.inimigos_tabelas.regras.leao_maximo;
  j.recusada(sc::PorFormigaLeao{5, 6}, "no free spot at (5, 6) or too many antlions");

  j.e.IsGameOver = 1;
  j.recusada(sc::TerminarJogo{true}, "the game is already over");
  j.e.IsGameOver = 0;
  // Earlier events are dropped so that the two counted below come from ending the game; their
  // order is checked as well.
  j.e.eventos.clear();
  EXPECT_EQ(j.executar(sc::TerminarJogo{true}), std::nullopt);
  ASSERT_EQ(j.e.eventos.size(), 2u);
  EXPECT_EQ(j.e.eventos[0].tipo, 6);
  EXPECT_EQ(j.e.eventos[1].tipo, 0);
  EXPECT_EQ(std::pair(j.e.IsGameOver, j.e.BlackWon), (std::pair<std::int16_t, std::int16_t>{1, 1}));
}

TEST(AcoesMods, RecusaRegistradaPelaPartida) {
  Jogo j;
  j.p.mods.scripts = sc::ScriptsMods{fixture::lista_scripts(fixture::script_mod("m")), {}, {}, {}};
  j.p.mods.motor = std::make_shared<engine::core::MotorModsLua>();
  // The actions are queued directly, without running a script. The refused one comes first to show
  // that it does not keep the next from being carried out.
  j.p.mods.scripts->acoes = {{"m", sc::TrocarPatch{1, 1}},
                             {"m", sc::GuardarRainhas{Cor::Preta, 2}}};
  const std::int16_t rainhas = j.e.colonia_preta.QueenStorage;
  j.p.aplicar_acoes_mods();
  // The whole list is compared, so the action that succeeded must add no line. The log names the
  // mod and the full action, while the banner gives the mod and the reason alone.
  EXPECT_EQ(j.p.filas.linhas_mods,
            (std::vector<std::string>{
                "[m] TrocarPatch { x: 1, y: 1 } refused: refused by the game (text 10000)"}));
  EXPECT_EQ(j.p.avisos.texto_faixa_atual,
            engine::core::avisos::TextoFaixa{
                engine::core::avisos::TextoFaixa::Literal{"m: refused by the game (text 10000)"}});
  EXPECT_EQ(j.e.colonia_preta.QueenStorage, rainhas + 2);
}

}  // namespace
