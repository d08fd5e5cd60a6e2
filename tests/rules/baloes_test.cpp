// Speech balloons and the yard animation: the balloon tables' reader and checks, the animation
// step's cadence, speakers and the spider, the choice of the balloon, the live view's in-tick
// frames and scrolling, rain and the mating-flight swarms.

#include "rules/baloes.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "recursos/recursos.hpp"
#include "rules/regras.hpp"
#include "rules/rng.hpp"

namespace {

namespace bl = engine::rules::baloes;
namespace es = engine::rules::estado;
using bl::TipoFala;
using es::Estado;

std::string distribuido() {
  return fixture::dado_distribuido("baloes.json");
}

// Parsed again on each call, so a case can edit its own copy. parse throws on bad text, which ends
// the calling test.
nlohmann::json json_distribuido() {
  return nlohmann::json::parse(distribuido());
}

// Runs the JSON through the same two stages as a loaded file: text reader, then checks. The "read:
// " prefix separates a reader failure from a failed check, and an empty string means both stages
// passed.
std::string validar(const nlohmann::json& j) {
  auto t = bl::ler_texto(j.dump());
  if (!t) return "read: " + t.error();
  auto v = bl::validar_tabelas(*t);
  return v ? "" : v.error();
}

// ---------------------------------------------------------------------------------------------
// Tables

TEST(TabelasBaloes, DistribuidasPassamEListasDoFixtureSaoLidas) {
  fixture::Instalacao inst;
  inst.dado("baloes.json", distribuido());
  auto t0 = bl::ler_texto(distribuido());
  // t0 is used below to build the speech lists, so the test must stop here if the shipped text
  // does not read.
  ASSERT_TRUE(t0.has_value()) << t0.error();
  // The bank's lists are built from the tables' own numbers, so the counts compared further down
  // follow the data file.
  inst.banco("SHARED", fixture::listas_de_falas(*t0));
  auto hub = inst.recursos({"SHARED"});
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto t = bl::carregar_tabelas(*hub);
  ASSERT_TRUE(t.has_value()) << t.error();
  EXPECT_EQ(*t, *t0);
  // ContagemDeCandidatosForaDeFaixa shows that candidates are added only while the count is 0 to
  // 5, so more than six could never be stored.
  EXPECT_LE(t->maximo, 6u);

  const auto b = bl::Baloes::novo(*hub, *t);
  // The size is asserted first because the next line indexes entry 1. That entry is compared as
  // ten raw bytes, without a terminating zero.
  ASSERT_EQ(b.textos(TipoFala::descanso).size(), 3u);
  EXPECT_EQ(b.textos(TipoFala::descanso)[1],
            (engine::Bytes{'D', 'e', 's', 'c', 'a', 'n', 's', 'o', ' ', '1'}));
  // Modes run from 0 to modo_maximo inclusive, hence the + 1. With 3 speeches per mode and a
  // maximum of 4, the list would hold 3 × 5 = 15.
  EXPECT_EQ(b.textos(TipoFala::aranha).size(),
            static_cast<std::size_t>(t->aranha.falas_por_modo * (t->aranha.modo_maximo + 1)));
}

TEST(TabelasBaloes, Verificacao) {
  struct Caso {
    const char* nome;
    void (*mudar)(nlohmann::json&);
    std::string esperado;
  };
  // Shared by the failing cases for both fields, because one message covers sorteio_espera and
  // chance.
  const std::string ovo =
      "baloes.json: Ovo: sorteio_espera and chance must be powers of 2 between "
      "2 and 256";
  // A power of two is required because a draw is reduced with a mask of value - 1, for example r &
  // 3 for 4. 192 is 128 + 64, two bits set, so it fails inside the range; 1 and 512 are powers of
  // two but lie outside it. The limits 2 and 256 both pass.
  const std::vector<Caso> casos{
      {"sem descanso", [](nlohmann::json& j) { j["falas"].erase("descanso"); },
       "baloes.json: missing speech Descanso"},
      // The first missing kind in number order is named.
      {"sem dois",
       [](nlohmann::json& j) {
         // rainha is erased first, yet the message names Ovo, so the order of the report does not
         // follow the order of removal.
         j["falas"].erase("rainha");
         j["falas"].erase("ovo");
       },
       "baloes.json: missing speech Ovo"},
      {"chance 3", [](nlohmann::json& j) { j["falas"]["ovo"]["chance"] = 3; }, ovo},
      {"chance 0", [](nlohmann::json& j) { j["falas"]["ovo"]["chance"] = 0; }, ovo},
      {"chance 1", [](nlohmann::json& j) { j["falas"]["ovo"]["chance"] = 1; }, ovo},
      {"chance 512", [](nlohmann::json& j) { j["falas"]["ovo"]["chance"] = 512; }, ovo},
      {"sorteio 128+64", [](nlohmann::json& j) { j["falas"]["ovo"]["sorteio_espera"] = 192; }, ovo},
      {"chance 2", [](nlohmann::json& j) { j["falas"]["ovo"]["chance"] = 2; }, ""},
      {"chance 256", [](nlohmann::json& j) { j["falas"]["ovo"]["chance"] = 256; }, ""},
      {"falas_por_modo 0", [](nlohmann::json& j) { j["aranha"]["falas_por_modo"] = 0; },
       "baloes.json: invalid aranha"},
      {"sorteio_troca 300", [](nlohmann::json& j) { j["aranha"]["sorteio_troca"] = 300; },
       "baloes.json: invalid aranha"},
      {"sorteio_troca 1", [](nlohmann::json& j) { j["aranha"]["sorteio_troca"] = 1; },
       "baloes.json: invalid aranha"},
      {"chave alheia no topo", [](nlohmann::json& j) { j["outra"] = 1; }, ""},
      {"array form",
       [](nlohmann::json& j) {
         // The root can also be a plain list in field order. The inner braces become a JSON array
         // because their first element is a number and not a string.
         j = nlohmann::json::array({j["falas"], j["aranha"], 6, 4, 8, {12, 18}, 0, 0, 15});
       },
       ""},
  };
  for (const auto& c : casos) {
    auto j = json_distribuido();
    c.mudar(j);
    EXPECT_EQ(validar(j), c.esperado) << c.nome;
  }
}

TEST(TabelasBaloes, ErrosDeLeitura) {
  // These fail in ler_texto and never reach validar_tabelas: a pair of the wrong length, an
  // unknown speech name, a missing field, and a colour one above what a byte can hold. Unlike an
  // unknown key at the root, an unknown name inside falas is refused.
  const std::vector<std::pair<const char*, void (*)(nlohmann::json&)>> casos{
      {"deslocamento 3",
       [](nlohmann::json& j) {
         j["deslocamento"] = {1, 2, 3};
       }},
      {"deslocamento 1", [](nlohmann::json& j) { j["deslocamento"] = {1}; }},
      {"fala alheia", [](nlohmann::json& j) { j["falas"]["grilo"] = j["falas"]["ovo"]; }},
      {"sem campo", [](nlohmann::json& j) { j["falas"]["ovo"].erase("espera"); }},
      {"cor fora", [](nlohmann::json& j) { j["cor_tinta"] = 256; }},
  };
  for (const auto& [nome, mudar] : casos) {
    auto j = json_distribuido();
    mudar(j);
    EXPECT_FALSE(bl::ler_texto(j.dump()).has_value()) << nome;
  }

  // Through the loader: the file's description prefixes a reader error; a missing file is the
  // loader's own error.
  fixture::Instalacao inst;
  auto j = json_distribuido();
  j["deslocamento"] = {1, 2, 3};
  inst.dado("baloes.json", j.dump());
  // The hub opens although baloes.json is malformed; the data error appears only when
  // carregar_tabelas reads the file.
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value());
  auto t = bl::carregar_tabelas(*hub);
  ASSERT_FALSE(t.has_value());
  EXPECT_TRUE(
      t.error().ends_with("baloes.json: invalid length 3, expected fewer elements in array"))
      << t.error();

  // An installation with no data files at all: the hub still opens, and the tables then report the
  // missing file without falling back to built-in values.
  fixture::Instalacao sem;
  auto hub2 = sem.recursos();
  ASSERT_TRUE(hub2.has_value());
  auto s = bl::carregar_tabelas(*hub2);
  ASSERT_FALSE(s.has_value());
  EXPECT_TRUE(s.error().ends_with("baloes.json: data file not found")) << s.error();
}

// ---------------------------------------------------------------------------------------------
// Balloons

bl::TabelasBaloes tabelas_teste() {
  bl::TabelasBaloes t;
  // Every kind waits 10 plus a draw of 0 to 3 (mask 4 - 1) and talks on one draw in two (mask 2 -
  // 1). With such small numbers the tests can predict each deadline exactly.
  for (auto& f : t.falas.por_tipo) f = bl::ConfigFala{1, 10, 4, 2};
  t.aranha = {20, 8, 3, 4, 1, 2};
  t.maximo = 6;
  t.linhas_acima_minimas = 4;
  // Half of a 16-unit cell. A speaker in column 2, row 8 gets its anchor at 2 × 16 + 8 = 40 and 8
  // × 16 + 8 = 136.
  t.meio_da_celula = 8;
  return t;
}

// Read in pairs by index, so direction 3 is one step right and one step down, (+1, +1). The spider
// tests rely on that entry.
constexpr bl::Deslocamentos DX8{0, 1, 1, 1, 0, -1, -1, -1};
constexpr bl::Deslocamentos DY8{-1, -1, 0, 1, 1, 1, 0, -1};

// silly on, a 20 × 15 view at the origin of plane 2.
Estado estado_teste() {
  // The seed is fixed so that a test can replay the same random words beside the code. The pending
  // speakers are set to (-1, -1), meaning none, because a real position would be taken up as a new
  // speaker.
  Estado e = Estado::novo();
  e.OptionStates[5] = 1;
  e.baloes.largura_vista = 20;
  e.baloes.altura_vista = 15;
  e.vista_mapa.MapPlane = 2;
  e.semente_srand1 = 0x1234;
  e.baloes.falante_pendente.fill({-1, -1});
  return e;
}

// An active speaker at (x, y) of plane 2 in every slot, each kind about to talk.
void todos_falando(Estado& e) {
  // Four slots in a row at columns 2 to 5 of row 8, all inside the view and below the minimum
  // height.
  for (std::size_t s = 0; s < 4; ++s) {
    e.baloes.estado_falante[s] = 1;
    e.baloes.falante_ativo[s] = {static_cast<std::int16_t>(2 + s), 8};
    e.baloes.plano_ativo[s] = 2;
  }
  e.baloes.falar.fill(1);
  // The tests pass 50 as the time, so a deadline of 1000 is far ahead and no kind decides again.
  // Tests that want decisions set it back to 0.
  e.baloes.prazo_fala.fill(1000);
}

// A context in which each call does work and the balloon part runs each time, so one call to
// animar is enough to see its effect.
bl::ContextoAnimacao sempre() {
  bl::ContextoAnimacao c;
  c.todo_quadro = 1;
  c.baloes = 1;
  c.baloes_sempre = 1;
  c.tempo = 50;
  return c;
}

TEST(Animar, CadenciaPorVelocidade) {
  // Rain draws 28 words whenever the rain part runs: a change of the word marks a working call.
  const std::vector<std::pair<std::int16_t, int>> casos{{0, 8}, {1, 8}, {2, 16}, {3, 32}};
  for (const auto& [velocidade, periodo] : casos) {
    for (const bool sempre_chuva : {true, false}) {
      Estado e = estado_teste();
      e.GameSpeed = velocidade;
      e.RainOn = 1;
      e.vista_mapa.MapMode = 1;  // no swarms
      // Only the rain part is switched on, so a change of the random word can come from nothing
      // else.
      bl::ContextoAnimacao c;
      c.chuva_e_revoada = 1;
      c.chuva_sempre = sempre_chuva ? 1 : 0;
      bl::ContadoresAnimacao n;
      std::vector<int> chamadas;
      for (int i = 1; i <= 256; ++i) {
        const auto antes = e.semente_srand1;
        bl::animar(e, c, n, tabelas_teste(), DX8, DY8);
        if (e.semente_srand1 != antes) chamadas.push_back(i);
      }
      // Without chuva_sempre the rain runs on every second working call, which doubles the gap. At
      // speed 3 that is 32 × 2 = 64 calls, or 4 times in 256.
      const int passo = periodo * (sempre_chuva ? 1 : 2);
      ASSERT_EQ(chamadas.size(), static_cast<std::size_t>(256 / passo)) << velocidade;
      // Only the distance between calls is fixed, not which call is the first to work.
      for (std::size_t k = 1; k < chamadas.size(); ++k)
        EXPECT_EQ(chamadas[k] - chamadas[k - 1], passo) << velocidade;
      // Calls that do no work are counted too, since the cadence is derived from that counter.
      EXPECT_EQ(n.chamadas, 256u);
    }
  }

  // todo_quadro works on every call at speed 0; parado never, though it counts the call.
  Estado e = estado_teste();
  e.RainOn = 1;
  bl::ContextoAnimacao c;
  c.chuva_e_revoada = c.chuva_sempre = c.todo_quadro = 1;
  bl::ContadoresAnimacao n;
  for (int i = 0; i < 5; ++i) {
    const auto antes = e.semente_srand1;
    bl::animar(e, c, n, tabelas_teste(), DX8, DY8);
    EXPECT_NE(e.semente_srand1, antes);
  }
  // From here the animation is stopped: the random word must not move in sixteen further calls.
  c.parado = 1;
  const auto antes = e.semente_srand1;
  for (int i = 0; i < 16; ++i) bl::animar(e, c, n, tabelas_teste(), DX8, DY8);
  EXPECT_EQ(e.semente_srand1, antes);
  // chamadas is 5 + 16 = 21, while fase advanced only in the five calls that worked.
  EXPECT_EQ(n.chamadas, 21u);
  EXPECT_EQ(n.fase, 5);
}

TEST(Animar, SomDoQuintalSoComMeninoEJogoAndando) {
  struct Caso {
    std::int16_t menino, pausado, modo;
    std::uint16_t presente;
    bool toca;
  };
  // The first two rows play the sound. Each of the other four differs from the first row in a
  // single condition: the boy's state, the pause, the yard mode or the absence of a sound.
  for (const auto& k : std::vector<Caso>{{3, 0, 0, 1, true},
                                         {4, 0, 1, 1, true},
                                         {2, 0, 0, 1, false},
                                         {3, 1, 0, 1, false},
                                         {3, 0, 2, 1, false},
                                         {3, 0, 0, 0, false}}) {
    Estado e = estado_teste();
    e.menino.BoyHere = k.menino;
    e.GamePaused = k.pausado;
    e.vista_mapa.YardMode = k.modo;
    bl::ContextoAnimacao c;
    c.todo_quadro = c.chuva_e_revoada = c.chuva_sempre = 1;
    c.som_presente = k.presente;
    c.som = 77;
    bl::ContadoresAnimacao n;
    bl::animar(e, c, n, tabelas_teste(), DX8, DY8);
    ASSERT_EQ(e.eventos.size(), k.toca ? 1u : 0u) << k.menino << k.pausado << k.modo;
    if (k.toca) {
      // The event carries the sound number from the context unchanged.
      EXPECT_EQ(e.eventos[0].valor1, 77);
    }
  }
}

TEST(Animar, SillyDesligadoLimpaOBalaoSemDecidir) {
  Estado e = estado_teste();
  todos_falando(e);
  // All kinds are due, so if any decision were made, the random word and the deadlines compared
  // below would change.
  e.baloes.prazo_fala.fill(0);
  e.OptionStates[5] = 0;
  // A visible balloon of kind 4, so that clearing it to 255, which means no balloon, can be
  // observed.
  e.baloes.balao = {40, 140, 2, 1, 4};
  bl::ContadoresAnimacao n;
  auto c = sempre();
  c.aranha_na_vista = 1;
  e.aranha.SMode = 5;  // no random spider frame
  // A full copy taken before the call, so the comparisons do not depend on the starting values.
  const Estado antes = e;
  bl::animar(e, c, n, tabelas_teste(), DX8, DY8);
  EXPECT_EQ(e.baloes.balao.tipo, 255);
  EXPECT_EQ(e.semente_srand1, antes.semente_srand1);
  EXPECT_EQ(e.baloes.prazo_fala, antes.baloes.prazo_fala);
  EXPECT_EQ(e.baloes.num_candidatos, 0);
}

TEST(Falantes, PausadoMostraSemDecidir) {
  Estado e = estado_teste();
  todos_falando(e);
  e.baloes.prazo_fala.fill(0);  // all due
  e.GamePaused = 1;
  const Estado antes = e;
  // The return value is the number of random words drawn. Paused, it must be 0 even with every
  // deadline past, while the speakers already talking still become candidates.
  EXPECT_EQ(bl::falas_dos_falantes(e, tabelas_teste(), 50), 0u);
  EXPECT_EQ(e.semente_srand1, antes.semente_srand1);
  EXPECT_EQ(e.baloes.prazo_fala, antes.baloes.prazo_fala);
  // Five and not six: the spider's kind is handled by fala_da_aranha, although its falar flag is
  // set too.
  EXPECT_EQ(e.baloes.num_candidatos, 5);

  bl::escolher_balao(e, tabelas_teste());
  // Slot 0 first: its black fight kind at (2, 8) → anchor (40, 136).
  EXPECT_EQ(e.baloes.balao, (es::Candidato{40, 136, 2, 0, 0}));
  // The choice consumes the list. Without the reset, candidates of this frame would be added to
  // those of the next.
  EXPECT_EQ(e.baloes.num_candidatos, 0);
  EXPECT_EQ(e.baloes.candidatos[0].tipo, 255);
}

TEST(Falantes, OrdemDosSlotsELimite) {
  // Slots go 0, 3, 2, 1: kinds 0, 1 (fight), 2 (egg), 3 (queen), 4 (rest).
  const std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> casos{
      {2, {0, 1}}, {3, {0, 1, 2}}, {9, {0, 1, 2, 3, 4}}, {0, {}}};
  // maximo cuts the list in slot order: 3 keeps both fight kinds and the egg and drops queen and
  // rest. A limit of 9 adds nothing beyond the five kinds, and 0 gives an empty list.
  for (const auto& [maximo, tipos] : casos) {
    Estado e = estado_teste();
    todos_falando(e);
    auto t = tabelas_teste();
    t.maximo = maximo;
    bl::falas_dos_falantes(e, t, 50);
    ASSERT_EQ(e.baloes.num_candidatos, static_cast<std::int16_t>(tipos.size())) << maximo;
    for (std::size_t i = 0; i < tipos.size(); ++i)
      EXPECT_EQ(e.baloes.candidatos[i].tipo, tipos[i]) << maximo << " " << i;
  }
}

TEST(Falantes, ContagemDeCandidatosForaDeFaixa) {
  // A count outside 0..5 adds nothing and writes no slot; the choice resets it.
  for (const std::int16_t n : {std::int16_t{-3}, std::int16_t{6}, std::int16_t{300}}) {
    Estado e = estado_teste();
    todos_falando(e);
    e.aranha.SMode = 0;
    // The bad count is planted directly in the state, and both functions that add candidates are
    // then called with it.
    e.baloes.num_candidatos = n;
    bl::falas_dos_falantes(e, tabelas_teste(), 50);
    e.baloes.falar[5] = 1;
    bl::fala_da_aranha(e, tabelas_teste(), DX8, DY8, 50);
    EXPECT_EQ(e.baloes.num_candidatos, n);
    // Compared with a new state, so a write to any slot would be noticed, not just one at the
    // index the count points to.
    EXPECT_EQ(e.baloes.candidatos, Estado::novo().baloes.candidatos);
    bl::escolher_balao(e, tabelas_teste());
    EXPECT_EQ(e.baloes.num_candidatos, 0);
  }
}

TEST(Falantes, VistaEAlturaMinima) {
  // Registered 3 rows below the top, but shown only linhas_acima_minimas (4) rows below it; a
  // scent map on display silences the slots.
  struct Caso {
    std::int16_t linha, plano, cheiro;
    bool mostra;
  };
  // The view has 15 rows starting at 0, so row 14 is the last one shown and 15 is outside; row 4
  // is the first one low enough. In cheiro, -1 means no scent map and 0 is already a map on
  // display, so a test for non-zero would be wrong.
  for (const auto& k : std::vector<Caso>{{3, 2, -1, false},
                                         {4, 2, -1, true},
                                         {14, 2, -1, true},
                                         {15, 2, -1, false},
                                         {8, 3, -1, false},
                                         {8, 2, 0, false}}) {
    Estado e = estado_teste();
    e.CheiroVisivel = k.cheiro;
    // Slot 1 is used with kind 4, the resting ant, and the other slots stay empty, so the count
    // can only be 0 or 1.
    e.baloes.estado_falante[1] = 1;
    e.baloes.falante_ativo[1] = {5, k.linha};
    e.baloes.plano_ativo[1] = k.plano;
    e.baloes.falar[4] = 1;
    e.baloes.prazo_fala[4] = 1000;
    bl::falas_dos_falantes(e, tabelas_teste(), 50);
    EXPECT_EQ(e.baloes.num_candidatos, k.mostra ? 1 : 0) << k.linha << " " << k.plano;
  }
}

TEST(Falantes, NovoFalanteEDecisao) {
  Estado e = estado_teste();
  // All flags start at 1 so that a flag cleared by the new speaker stands out.
  e.baloes.falar.fill(1);
  e.baloes.prazo_fala.fill(1000);
  e.baloes.falante_pendente[0] = {3, 9};
  e.baloes.plano_pendente[0] = 2;
  e.baloes.falante_pendente[1] = {4, 9};
  e.baloes.plano_pendente[1] = 2;
  // Paused first, which separates taking up the pending speakers from deciding whether they talk.
  e.GamePaused = 1;
  bl::falas_dos_falantes(e, tabelas_teste(), 50);
  // The fight keeps its kinds' word; the resting ant starts silent; both deadlines reset.
  EXPECT_EQ(e.baloes.falante_ativo[0], (es::Ponto{3, 9}));
  EXPECT_EQ(e.baloes.estado_falante[0], 1);
  EXPECT_EQ(e.baloes.falar[0], 1);
  EXPECT_EQ(e.baloes.falar[1], 1);
  EXPECT_EQ(e.baloes.falar[4], 0);
  EXPECT_EQ(e.baloes.prazo_fala[0], 0u);
  EXPECT_EQ(e.baloes.prazo_fala[4], 0u);
  // The two candidates are the fight's kinds 0 and 1. The resting ant is active but was silenced
  // when it took the slot.
  EXPECT_EQ(e.baloes.num_candidatos, 2);

  // Unpaused, the due kinds decide: two words each, the deadline from the first, the talk from
  // the second.
  e.GamePaused = 0;
  // The speakers' function appends to the list, and no balloon was chosen in between, so the count
  // is cleared by hand.
  e.baloes.num_candidatos = 0;
  std::uint16_t w = e.semente_srand1;
  const auto t = tabelas_teste();
  EXPECT_EQ(bl::falas_dos_falantes(e, t, 50), 6u);  // kinds 0, 1 and 4
  // The draws are replayed in the order of kinds 0, 1, 4; another order would pair the words with
  // the wrong kind.
  for (const std::size_t k : {0u, 1u, 4u}) {
    const std::uint16_t r = engine::rules::rng::avancar_srand1(w);
    const std::uint16_t u = engine::rules::rng::avancar_srand1(w);
    // Time 50 plus wait 10 plus a draw of 0 to 3, so the deadline falls between 60 and 63. The
    // kind talks when the low bit of the second word is 0.
    EXPECT_EQ(e.baloes.prazo_fala[k], 50u + 10u + (r & 3u)) << k;
    EXPECT_EQ(e.baloes.falar[k], (u & 1u) == 0 ? 1 : 0) << k;
  }
  // Equal words at the end prove that exactly these six were drawn and none more.
  EXPECT_EQ(e.semente_srand1, w);
}

TEST(Falantes, IndiceCresceOuDaAVolta) {
  const auto t = tabelas_teste();  // chance 2 for every kind
  Estado e = estado_teste();
  int falou_ovo = 0;
  int falou_aranha = 0;
  for (int i = 0; i < 200; ++i) {
    // falar is 0 or 1 after each decision, so the sum counts how often the kind decided to talk.
    bl::avancar_fala(e, t, TipoFala::ovo, 0, false, 0);
    falou_ovo += e.baloes.falar[2];
    bl::avancar_fala(e, t, TipoFala::aranha, 0, true, 2);
    falou_aranha += e.baloes.falar[5];
  }
  // More than three talks are needed, otherwise the spider's index might never have wrapped and
  // the remainder below would prove nothing.
  EXPECT_GT(falou_aranha, 3);
  // The egg's index grows by one with each talk and has no upper limit here. The spider's runs 0,
  // 1, 2 and back to 0, the 2 passed in being the last index.
  EXPECT_EQ(e.baloes.indice_fala[2], falou_ovo);
  EXPECT_EQ(e.baloes.indice_fala[5], falou_aranha % 3);
}

TEST(Aranha, TrocaDeModoEBalao) {
  const auto t = tabelas_teste();  // espera_troca 20, sorteio 8, 3 per mode, up to 4, plane 1
  Estado e = estado_teste();
  e.vista_mapa.MapPlane = 1;
  e.CheiroVisivel = 2;  // the spider talks all the same
  e.aranha.SMode = 2;
  e.aranha.SpidX = 100;
  e.aranha.SpidY = 200;
  e.aranha.SpidDir = 11;  // & 7 = 3: (+1, +1)
  // The deadline is far off, so the draw below comes from the change of mode alone.
  e.baloes.prazo_fala[5] = 1000;
  std::uint16_t w = e.semente_srand1;
  // A change of mode draws one word, for the deadline only, and shows nothing in that call.
  EXPECT_EQ(bl::fala_da_aranha(e, t, DX8, DY8, 50), 1u);
  const std::uint16_t r = engine::rules::rng::avancar_srand1(w);
  // Wait 20 plus time 50 plus a draw of 0 to 7 gives 70 to 77, later than the time used in the
  // next call, which therefore draws nothing.
  EXPECT_EQ(e.baloes.prazo_fala[5], 20u + 50u + (r & 7u));
  EXPECT_EQ(e.baloes.modo_fala_aranha, 2);
  EXPECT_EQ(e.baloes.num_candidatos, 0);

  e.baloes.falar[5] = 1;
  e.baloes.indice_fala[5] = 1;
  EXPECT_EQ(bl::fala_da_aranha(e, t, DX8, DY8, 50), 0u);
  ASSERT_EQ(e.baloes.num_candidatos, 1);
  // The text is 3 speeches per mode × mode 2 + index 1 = 7. The anchor is the spider's position
  // moved two units along its direction: 100 + 2 and 200 + 2.
  EXPECT_EQ(e.baloes.candidatos[0], (es::Candidato{102, 202, 1, 7, 5}));

  // Above modo_maximo it never talks.
  e.aranha.SMode = 5;
  // The remembered mode is set to match, so this is not a change of mode. One word is still drawn,
  // and falar, left at 1 above, goes to 0.
  e.baloes.modo_fala_aranha = 5;
  e.baloes.num_candidatos = 0;
  EXPECT_EQ(bl::fala_da_aranha(e, t, DX8, DY8, 50), 1u);
  EXPECT_EQ(e.baloes.falar[5], 0);
  EXPECT_EQ(e.baloes.num_candidatos, 0);
}

// ---------------------------------------------------------------------------------------------
// The live view

std::shared_ptr<const bl::TabelasBaloes> compartilhadas() {
  // The live view keeps a shared pointer to constant tables, so the returned owner keeps them
  // alive for as long as the state holds the view.
  return std::make_shared<const bl::TabelasBaloes>(tabelas_teste());
}

// The view lives inside the state with its own tables, steps and time, which is why
// atualizar_baloes needs no other argument.
Estado com_vista(std::int16_t plano) {
  Estado e = estado_teste();
  Estado::VistaViva v;
  v.no_tick = true;
  v.plano = plano;
  v.largura = 20;
  v.altura = 15;
  v.tabelas_baloes = compartilhadas();
  v.dx8 = DX8;
  v.dy8 = DY8;
  v.tempo = 50;
  e.contexto_tick = v;
  return e;
}

TEST(VistaViva, QuadroNoTick) {
  for (const std::int16_t plano : {std::int16_t{0}, std::int16_t{2}}) {
    Estado e = com_vista(plano);
    todos_falando(e);
    for (auto& p : e.baloes.plano_ativo) p = plano;
    e.baloes.prazo_fala.fill(0);
    bl::atualizar_baloes(e);
    EXPECT_EQ(e.contexto_tick->quadros, 1u);
    // Five kinds are due and each draws two words, so the total is 10.
    EXPECT_EQ(e.contexto_tick->total, 10u);  // five decisions
    // A frame drawn inside a tick leaves as one event that holds a snapshot of the state. Its
    // valor1 is 1 for plane 0 and 2 for plane 2.
    ASSERT_EQ(e.eventos.size(), 1u);
    EXPECT_TRUE(e.eventos[0].de_tipo(es::TipoEvento::instantaneo));
    EXPECT_EQ(e.eventos[0].valor1, plano == 0 ? 1 : 2);
    ASSERT_NE(e.eventos[0].instantaneo_carregado(), nullptr);
  }
  // Inactive or absent: nothing.
  Estado e = com_vista(2);
  // With the view present but switched off no frame is counted; with it absent the call must
  // return without reading it.
  e.contexto_tick->no_tick = false;
  bl::atualizar_baloes(e);
  EXPECT_EQ(e.contexto_tick->quadros, 0u);
  EXPECT_TRUE(e.eventos.empty());
  e.contexto_tick.reset();
  bl::atualizar_baloes(e);
  EXPECT_TRUE(e.eventos.empty());
}

TEST(VistaViva, RolarParaACelula) {
  // Distances 7 and 3 along a line move the minor axis by 2, then the plane bounds hold.
  Estado e = com_vista(2);
  e.contexto_tick->largura = 10;
  e.contexto_tick->altura = 10;
  // A 10 × 10 view at the origin has its centre at (5, 5), so (12, 8) is 7 columns and 3 rows
  // away. The view moves by 7 and 2, which puts the centre at (12, 7), the cell used in the next
  // call.
  bl::rolar_vista_para(e, 2, 12, 8);
  EXPECT_EQ(e.contexto_tick->origem_x, 7);
  EXPECT_EQ(e.contexto_tick->origem_y, 2);
  EXPECT_EQ(e.contexto_tick->quadros, 1u);
  bl::rolar_vista_para(e, 2, 12, 7);  // centred already: no move, no frame
  EXPECT_EQ(e.contexto_tick->quadros, 1u);
  // Clamped to the plane: 64 - 10 = 54 on both axes of plane 3. On plane 1 the horizontal limit is
  // 128 - 10 = 118, and the origin never goes below 0.
  bl::rolar_vista_para(e, 3, 200, 200);
  EXPECT_EQ(e.contexto_tick->plano, 3);
  EXPECT_EQ(e.contexto_tick->origem_x, 54);
  EXPECT_EQ(e.contexto_tick->origem_y, 54);
  bl::rolar_vista_para(e, 1, 200, 0);
  EXPECT_EQ(e.contexto_tick->origem_x, 118);
  EXPECT_EQ(e.contexto_tick->origem_y, 0);

  // Plane 0, the experimental game or no active view: nothing.
  for (int caso = 0; caso < 3; ++caso) {
    // Each turn changes one condition of an otherwise valid call, so the unchanged origin and
    // plane can be traced to that condition.
    Estado f = com_vista(2);
    std::int32_t plano = 2;
    if (caso == 0) plano = 0;
    if (caso == 1) f.CurGameType = 3;
    if (caso == 2) f.contexto_tick->no_tick = false;
    bl::rolar_vista_para(f, plano, 40, 40);
    EXPECT_EQ(f.contexto_tick->origem_x, 0) << caso;
    EXPECT_EQ(f.contexto_tick->plano, 2) << caso;
  }
}

TEST(VistaViva, TickAtivaComAVistaDoMapa) {
  // The checks run inside the step named "quintal", because the view is active only while the tick
  // is running.
  fixture::Passos s([](fixture::Passos&, const fixture::ChamadaPasso& c, Estado& e) {
    if (c.passo == "quintal") {
      ASSERT_TRUE(e.contexto_tick);
      EXPECT_TRUE(e.contexto_tick->no_tick);
      EXPECT_EQ(e.contexto_tick->origem_x, 12);
      EXPECT_EQ(e.contexto_tick->origem_y, 34);
      EXPECT_EQ(e.contexto_tick->plano, 2);
      EXPECT_EQ(e.contexto_tick->quadros, 0u);
    }
  });
  Estado e = Estado::novo();
  e.vista_mapa.MapPnt = {12, 34};
  e.vista_mapa.MapPlane = 2;
  e.contexto_tick = Estado::VistaViva{};
  // A leftover count from an earlier tick; the step must see it back at 0.
  e.contexto_tick->quadros = 9;
  engine::rules::regras::tick(s, e);
  // Switched off again at the end, so balloon updates outside a tick produce no frames.
  EXPECT_FALSE(e.contexto_tick->no_tick);
}

// ---------------------------------------------------------------------------------------------
// Rain and swarms

TEST(Chuva, GotasEFimDaMensagemDoMenino) {
  Estado e = estado_teste();
  e.vista_mapa.MapMode = 1;
  e.RainOn = 1;
  e.menino.BoyHere = 1;
  e.menino.BoyMessOn = 1;
  e.menino.BoyMsgCnt = 100;
  // One past BoyMsgCnt. The message ends only when the clock is greater than the count, and the
  // second half of the test shows that an equal value keeps it.
  e.relogio = 101;
  std::uint16_t w = e.semente_srand1;
  // The rain draws 28 words per run. Replaying them on a copy of the seed checks the number of
  // draws without looking at the drops.
  for (int i = 0; i < 28; ++i) engine::rules::rng::avancar_srand1(w);
  bl::animar_chuva(e, 0);
  EXPECT_EQ(e.semente_srand1, w);
  EXPECT_EQ(e.menino.BoyMessOn, 0);

  // Not later than the count, or yard mode 2: the message stays.
  for (const auto& [relogio, modo] :
       std::vector<std::pair<std::uint32_t, int>>{{100, 0}, {500, 2}}) {
    Estado f = estado_teste();
    f.menino.BoyHere = 1;
    f.menino.BoyMessOn = 1;
    f.menino.BoyMsgCnt = 100;
    f.relogio = relogio;
    bl::animar_chuva(f, modo);
    EXPECT_EQ(f.menino.BoyMessOn, 1) << relogio;
  }
}

TEST(Revoada, AladosForaDoAlcanceRecomecam) {
  Estado e = estado_teste();
  e.CurYardPnt = {3, 5};
  auto& p = e.colonia_preta;
  // The number of alates moved is the smaller of SwarmCnt and QueenStorage: 2 for this colony and
  // 1 for the red one below.
  p.SwarmCnt = 20;
  p.QueenStorage = 2;  // two alates
  p.SwarmX[0] = 100;   // out of range
  p.SwarmY[0] = 0;
  // Offsets are signed but stored in unsigned bytes, so -3 is kept as 253 and has to be cast back
  // to a signed byte before use.
  p.SwarmX[1] = static_cast<std::uint8_t>(-3);
  p.SwarmY[1] = 4;
  p.SwarmX[2] = 77;  // beyond the count: untouched
  auto& v = e.colonia_vermelha;
  v.SwarmCnt = 1;
  v.QueenStorage = 9;
  v.SwarmX[0] = 0;
  v.SwarmY[0] = static_cast<std::uint8_t>(-16);  // out of range
  std::uint16_t w = e.semente_srand1;
  const auto passo = [&w] { return engine::rules::rng::avancar_srand1(w); };

  bl::animar_revoada(e);
  // With the yard point (3, 5) the centre is 84 - 50 + 178 = 212 across and 50 + 46 = 96 down.
  EXPECT_EQ(e.SwarmCentX, 28 * 3 - 10 * 5 + 178);
  EXPECT_EQ(e.SwarmCentY, 10 * 5 + 46);
  // An alate out of range restarts at a drawn offset from -10 to 5 on each axis and then takes its
  // normal step of -1, 0 or 1. The draws sit in separate statements because their order, x before
  // y, is part of the result.
  const int bx = (passo() & 15) - 10;
  const int by = (passo() & 15) - 10;
  const int x0 = bx + passo() % 3 - 1;
  const int y0 = by + passo() % 3 - 1;
  EXPECT_EQ(static_cast<std::int8_t>(p.SwarmX[0]), x0);
  EXPECT_EQ(static_cast<std::int8_t>(p.SwarmY[0]), y0);
  // This one is in range and only steps, using two words instead of four.
  const int x1 = -3 + passo() % 3 - 1;
  const int y1 = 4 + passo() % 3 - 1;
  EXPECT_EQ(static_cast<std::int8_t>(p.SwarmX[1]), x1);
  EXPECT_EQ(static_cast<std::int8_t>(p.SwarmY[1]), y1);
  EXPECT_EQ(p.SwarmX[2], 77);
  // The red alate restarts at (0, 0) without drawing a place, so only its two step words are used.
  const int w1 = passo();
  const int w2 = passo();
  EXPECT_EQ(static_cast<std::int8_t>(v.SwarmX[0]), -1 + w1 % 3);
  EXPECT_EQ(static_cast<std::int8_t>(v.SwarmY[0]), -1 + w2 % 3);
  // Eight words in all: four for the restarted black alate, two for the other and two for the red
  // one.
  EXPECT_EQ(e.semente_srand1, w);

  // Off the yard map nothing moves.
  Estado f = e;
  f.vista_mapa.MapMode = 2;
  bl::animar_revoada(f);
  EXPECT_EQ(f.semente_srand1, e.semente_srand1);
  EXPECT_EQ(f.colonia_preta.SwarmX, e.colonia_preta.SwarmX);
}

}  // namespace
