/*
 * Tests the tutorial's advice lessons on hand-built states: which calls act, what giving a lesson
 * changes and when it counts as done. The step tests go through passo_conselhos, where a turn
 * gives the current lesson if TutGiven is 0 and otherwise checks its condition, then moves on,
 * counts in TutHowLong or clears TutGiven for a repeat. The action and condition tests call
 * dar_licao and licao_concluida directly, without the counter. Giving may record a reference in
 * LessonTemp or MarcaLicao that a later check compares with the current state, so both objects
 * must be carried from turn to turn.
 */
#include "rules/conselhos.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixture/passos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/quintal/licoes.hpp"

namespace {

using engine::rules::amarela::TabelasAmarela;
using engine::rules::estado::Estado;
using engine::rules::estado::TipoEvento;
using engine::rules::quintal::AoDar;
using engine::rules::quintal::Concluida;
using engine::rules::quintal::Licao;
using engine::rules::quintal::TabelasConselhos;
using engine::rules::regras::MarcaLicao;
namespace regras = engine::rules::regras;

// Sets two limits on otherwise default tables, so the health results do not depend on the
// distributed rules. With vida_maxima 100, for example, a lesson that asks for 500 ends at 100.
TabelasAmarela amarela_de(std::int16_t vida_maxima, std::int16_t fome_minima) {
  TabelasAmarela t{};
  t.regras.vida_maxima = vida_maxima;
  t.regras.fome_minima = fome_minima;
  return t;
}

// A tutorial state on the first call of the step, its clock set by hand.
Estado tutorial(std::uint32_t relogio = 0) {
  Estado e;
  // 0 selects the tutorial; with 1 the step returns without touching even the counter.
  e.CurGameType = 0;
  e.relogio = relogio;
  return e;
}

// Collects the text numbers of the message events in order and skips other kinds of event. Events
// stay in the state between turns, so the result is the whole history: after lessons 1 and 2 it is
// 10, 20 and not just 20.
std::vector<std::uint16_t> mensagens(const Estado& e) {
  std::vector<std::uint16_t> r;
  for (const auto& ev : e.eventos)
    if (ev.de_tipo(TipoEvento::mensagem)) r.push_back(ev.valor1);
  return r;
}

// One advice turn: the counter put just before a multiple of 8.
void turno(Estado& e, const TabelasConselhos& t, MarcaLicao& m,
           const std::vector<std::uint16_t>& janelas = {}) {
  // The step adds 1 before it looks for a multiple of 8, so 7 becomes 8 and this single call is a
  // turn. Setting it on each use makes consecutive turno calls consecutive turns, without seven
  // idle calls in between.
  e.tutorial.TutorCnt = 7;
  regras::passo_conselhos(e, t, amarela_de(100, 10), m, janelas, 1);
}

// ---------------------------------------------------------------------------------------------
// The step

TEST(Conselhos, AgeNasChamadas8A1024EDepoisNo0) {
  // A lesson that never ends and is never repeated: every turn only counts.
  const TabelasConselhos t{0, 0, 32767, {Licao{1, 5, {}, 0, AoDar::Nada{}, Concluida::Nunca{}}}};
  Estado e = tutorial();
  e.tutorial.TutLesson = 1;
  // Marked as already given, so the first turn counts. Otherwise call 8 would post the text, leave
  // TutHowLong at 0 and be absent from turnos.
  e.tutorial.TutGiven = 1;
  MarcaLicao m;
  std::vector<int> turnos;
  for (int chamada = 1; chamada <= 1040; ++chamada) {
    // A turn is recognised by a change in TutHowLong, because the counter moves on idle calls too.
    // The 1040 calls hold 130 turns, far below the wait of 32767, so no repeat interferes with the
    // count.
    const std::int16_t antes = e.tutorial.TutHowLong;
    regras::passo_conselhos(e, t, amarela_de(100, 10), m, {}, 1);
    if (e.tutorial.TutHowLong != antes) turnos.push_back(chamada);
  }
  std::vector<int> esperado;
  for (int c = 8; c <= 1024; c += 8) esperado.push_back(c);
  esperado.push_back(1025);  // 1025 wraps to 0, a multiple of 8
  esperado.push_back(1033);
  EXPECT_EQ(turnos, esperado);
  // Call 1025 leaves the counter at 0 and the 15 calls after it bring it to 15.
  EXPECT_EQ(e.tutorial.TutorCnt, 1040 - 1025);

  // Outside the tutorial nothing moves, not even the counter.
  Estado rapido = tutorial();
  rapido.CurGameType = 1;
  rapido.tutorial.TutorCnt = 7;
  regras::passo_conselhos(rapido, t, amarela_de(100, 10), m, {}, 1);
  // Fields not named in the initialiser keep their defaults, so this compares the whole tutorial
  // block. The counter stands at 7 because one more step from there would have been a turn.
  EXPECT_EQ(rapido.tutorial, engine::rules::estado::BlocoTutorial{.TutorCnt = 7});
  EXPECT_TRUE(rapido.eventos.empty());
}

// Goes through the rules object and its own tables instead of the free function. The expected text
// is looked up in the same lesson list, so a new text number in the data does not break the test.
// Eight calls from a counter of 0 make exactly one turn.
TEST(Conselhos, RegrasDaoALicao1DoTutorialDistribuido) {
  engine::rules::regras::Regras r = fixture::regras_embutidas();
  const auto* l1 = engine::rules::quintal::procurar_licao(r.quintal_tabelas.conselhos.licoes, 1);
  ASSERT_NE(l1, nullptr);
  Estado e = tutorial();
  e.tutorial.TutLesson = 1;
  for (int i = 0; i < 8; ++i) r.conselhos(e);
  EXPECT_EQ(mensagens(e), std::vector<std::uint16_t>{l1->texto});
  EXPECT_EQ(e.tutorial.TutGiven, 1);
}

// The wait before a repeat is 5 turns and is not reached here, so a second message can come only
// from a new lesson.
TEST(Conselhos, DaConcluiEAvanca) {
  const TabelasConselhos t{0,
                           0,
                           5,
                           {Licao{1, 10, {}, 0, AoDar::Nada{}, Concluida::SaudeAcimaDe{50}},
                            Licao{2, 20, {}, 0, AoDar::Nada{}, Concluida::Sempre{}}}};
  Estado e = tutorial();
  e.tutorial.TutLesson = 1;
  MarcaLicao m;
  turno(e, t, m);
  EXPECT_EQ(mensagens(e), std::vector<std::uint16_t>{10});
  EXPECT_EQ(e.tutorial.TutGiven, 1);
  // The turn that gives a lesson is not counted; counting starts with the next turn that finds it
  // not done.
  EXPECT_EQ(e.tutorial.TutHowLong, 0);
  turno(e, t, m);  // health 0: not done
  EXPECT_EQ(e.tutorial.TutLesson, 1);
  EXPECT_EQ(e.tutorial.TutHowLong, 1);
  // The comparison is strict, so 51 is the lowest health that passes a limit of 50.
  e.amarela.MeHealth = 51;
  turno(e, t, m);
  EXPECT_EQ(e.tutorial.TutLesson, 2);
  // Completion takes a turn of its own: it moves TutLesson and clears TutGiven, and the text of
  // lesson 2 waits for the turn after.
  EXPECT_EQ(e.tutorial.TutGiven, 0);
  turno(e, t, m);
  EXPECT_EQ(mensagens(e), (std::vector<std::uint16_t>{10, 20}));
  turno(e, t, m);
  turno(e, t, m);  // lesson 3 does not exist: nothing given, never done
  EXPECT_EQ(e.tutorial.TutLesson, 3);
  EXPECT_EQ(mensagens(e), (std::vector<std::uint16_t>{10, 20}));
}

// A repeat needs two things together: TutHowLong has reached 3 and the clock is strictly past the
// mark. The first half holds the clock back and the second half the turn count, so each limit is
// seen to block alone.
TEST(Conselhos, NuncaEhDadaDeNovoDepoisDoPrazoEDaMarca) {
  const TabelasConselhos t{
      0, 0, 3, {Licao{1, 30, {}, 0, AoDar::MarcarPosicaoEEsperar{100}, Concluida::Nunca{}}}};
  Estado e = tutorial(1000);
  e.tutorial.TutLesson = 1;
  MarcaLicao m;
  turno(e, t, m);
  // The fields are ativa, espera and marca. A wait of 100 given at clock 1000 puts the mark at
  // 1100.
  EXPECT_EQ(m, (MarcaLicao{1, 100, 1100}));
  for (int i = 0; i < 5; ++i) turno(e, t, m);  // TutHowLong reaches 3 but the clock is short
  EXPECT_EQ(e.tutorial.TutGiven, 1);
  e.relogio = 1100;  // at the mark: not yet past
  turno(e, t, m);
  EXPECT_EQ(e.tutorial.TutGiven, 1);
  e.relogio = 1101;
  turno(e, t, m);
  // A repeat is spread over two turns: this one clears TutGiven and the next posts the text again.
  EXPECT_EQ(e.tutorial.TutGiven, 0);
  turno(e, t, m);
  EXPECT_EQ(mensagens(e), (std::vector<std::uint16_t>{30, 30}));
  // Giving the lesson again takes a new mark from the current clock, 1101 + 100, so the old mark
  // does not shorten the second wait.
  EXPECT_EQ(m.marca, 1201);

  // Past the mark but too early: the turns since giving count first.
  Estado cedo = tutorial(1000);
  cedo.tutorial.TutLesson = 1;
  MarcaLicao m2;
  turno(cedo, t, m2);
  cedo.relogio = 5000;
  turno(cedo, t, m2);
  turno(cedo, t, m2);
  // Two turns after giving, the count is 2, one short of 3, although clock 5000 is far past the
  // mark of 1100. The next turn reaches 3 and clears TutGiven.
  EXPECT_EQ(cedo.tutorial.TutGiven, 1);
  turno(cedo, t, m2);
  EXPECT_EQ(cedo.tutorial.TutGiven, 0);
}

TEST(Conselhos, RelogioDoQuintal) {
  // Without the session clock or pacing counter the yard clock is GameTime × mac_por_tick.
  const TabelasConselhos t{
      0, 0, 0, {Licao{1, 30, {}, 0, AoDar::MarcarVistaEEsperar{-5}, Concluida::Nunca{}}}};
  // Built without the helper, so relogio and CurGameType keep their defaults; the test needs that
  // default game type to be the tutorial, or no lesson would be given.
  Estado e;
  e.GameTime = 40;
  e.tutorial.TutLesson = 1;
  e.tutorial.TutorCnt = 7;
  MarcaLicao m;
  // The last argument is mac_por_tick: 40 × 3 = 120, and a wait of -5 puts the mark at 115, before
  // the current clock.
  regras::passo_conselhos(e, t, amarela_de(100, 10), m, {}, 3);
  EXPECT_EQ(m.marca, 115);
  // The wait is kept in unsigned 64-bit form, so -5 is stored as 2^64 - 5, while the mark still
  // moves back by 5.
  EXPECT_EQ(m.espera, static_cast<std::uint64_t>(-5));
}

// The condition passes its finding on through LessonTemp. Entering plane 2 leaves 1 and the next
// lesson uses its alternative text 21; entering plane 3 leaves 0 and it uses 20. Both planes
// complete lesson 1.
TEST(Conselhos, EntrouNumNinhoEscolheOTexto) {
  const TabelasConselhos t{0,
                           0,
                           5,
                           {Licao{1, 10, {}, 0, AoDar::ZerarTemp{}, Concluida::EntrouNumNinho{}},
                            Licao{2, 20, 21, 0, AoDar::Nada{}, Concluida::Nunca{}}}};
  struct Caso {
    std::int16_t plano;
    std::uint16_t texto;
  };
  for (const Caso c : {Caso{2, 21}, Caso{3, 20}}) {
    Estado e = tutorial();
    e.tutorial.TutLesson = 1;
    MarcaLicao m;
    turno(e, t, m);  // lesson 1 given
    // Plane 1 is not a nest, so the lesson stays open on this turn.
    e.amarela.MePlane = 1;
    turno(e, t, m);
    EXPECT_EQ(e.tutorial.TutLesson, 1);
    e.amarela.MePlane = c.plano;
    // ZerarTemp left 0 here, which is also what plane 3 writes. Starting from 7, a value neither
    // nest writes, shows that the condition itself sets the field.
    e.tutorial.LessonTemp = 7;
    turno(e, t, m);  // done
    turno(e, t, m);  // lesson 2 given
    EXPECT_EQ(mensagens(e), (std::vector<std::uint16_t>{10, c.texto})) << c.plano;
  }
}

// PularLicao moves TutLesson on while the lesson is being given, and the new number then counts as
// given. The next turn therefore tests lesson 2 as if it had been shown, and its text 20 is not
// posted.
TEST(Conselhos, PularLicaoTestaALicaoSeguinte) {
  const TabelasConselhos t{0,
                           0,
                           100,
                           {Licao{1, 10, {}, 0, AoDar::PularLicao{}, Concluida::Nunca{}},
                            Licao{2, 20, {}, 0, AoDar::Nada{}, Concluida::Sempre{}},
                            Licao{3, 30, {}, 0, AoDar::Nada{}, Concluida::Nunca{}}}};
  Estado e = tutorial();
  e.tutorial.TutLesson = 1;
  MarcaLicao m;
  turno(e, t, m);
  EXPECT_EQ(e.tutorial.TutLesson, 2);
  turno(e, t, m);  // lesson 2's condition holds
  EXPECT_EQ(e.tutorial.TutLesson, 3);
  turno(e, t, m);
  EXPECT_EQ(mensagens(e), (std::vector<std::uint16_t>{10, 30}));
}

// ---------------------------------------------------------------------------------------------
// Actions

TEST(Conselhos, SaudeAmarela) {
  struct Caso {
    std::int16_t valor;
    bool never_hungry;
    std::int16_t saude;
    std::int16_t contagem;  // MeHealthCntDwn after, from 9
    std::int16_t quer_comer;
  };
  // vida_maxima 100, fome_minima 10, MeWarnHealth 30.
  const Caso casos[] = {
      {0, false, 0, 9, 1},                            // 0: no countdown reset
      {-5, false, 0, 9, 1},                           // below 0: limited
      {500, false, 100, 0, 0},                        // above vida_maxima
      {20, false, 20, 0, 1},                          // at or below MeWarnHealth
      {31, false, 31, 0, 0},   {0, true, 100, 0, 0},  // NeverHungry: full health whatever valor is
      {-300, true, 100, 0, 0},
  };
  for (const Caso& c : casos) {
    Estado e = tutorial();
    e.NeverHungry = c.never_hungry ? 1 : 0;
    // The start values tell a write from a field left alone: 9 survives when the countdown is not
    // reset, and 5 is not an expected result, so MeWantFood must be written in each case.
    e.amarela.MeHealthCntDwn = 9;
    e.amarela.MeWarnHealth = 30;
    e.amarela.MeWantFood = 5;
    MarcaLicao m;
    // Nothing in this loop sets TutLesson, so its default has to match the lesson number 1 used
    // here.
    const std::vector<Licao> l{
        Licao{1, 1, {}, 0, AoDar::SaudeAmarela{c.valor}, Concluida::Nunca{}}};
    // The value is limited before the other fields are derived from it. 500 becomes 100, which is
    // above 30, so MeWantFood is 0; -5 becomes 0, which keeps the countdown at 9 and sets
    // MeWantFood to 1.
    regras::dar_licao(e, l, amarela_de(100, 10), m, 0, 1);
    EXPECT_EQ(e.amarela.MeHealth, c.saude) << c.valor << " " << c.never_hungry;
    EXPECT_EQ(e.amarela.MeHealthCntDwn, c.contagem) << c.valor << " " << c.never_hungry;
    EXPECT_EQ(e.amarela.MeWantFood, c.quer_comer) << c.valor << " " << c.never_hungry;
  }
}

// Gives one lesson per action from the same starting state. That state is filled with values
// unlike the defaults, so a field left alone differs from one cleared: LessonTemp stays 99 after
// MarcoEscavacao and becomes 0 after ZerarTemp.
TEST(Conselhos, CadaAcao) {
  struct Caso {
    const char* nome;
    AoDar acao;
    std::function<void(const Estado&, const MarcaLicao&)> verificar;
  };
  const auto base = [] {
    Estado e = tutorial(500);
    e.amarela.MeLocX = 32000;
    e.amarela.MeLocY = 1000;  // sum wraps to -32536
    e.vista_mapa.MapPnt = {-3, 40};
    // 65535 + 2 = 65537 wraps to 1. The third entry is left out of the sum; with the 9 it would be
    // 10.
    e.castas.modeLevels = {65535, 2, 9};  // 16-bit sum 1
    e.colonia_preta.TilesDug = 12;
    e.tutorial.LessonTemp = 99;
    e.tutorial.TutLesson = 1;
    return e;
  };
  const Caso casos[] = {
      {"nada", AoDar::Nada{},
       [&](const Estado& e, const MarcaLicao& m) {
         // The whole tutorial block is unchanged, TutGiven included: dar_licao does not mark the
         // lesson as given, and the turn in passo_conselhos does.
         EXPECT_EQ(e.tutorial, base().tutorial);
         EXPECT_EQ(m, MarcaLicao{});
       }},
      {"marco_escavacao", AoDar::MarcoEscavacao{-20},
       [](const Estado& e, const MarcaLicao& m) {
         // 12 tiles dug plus -20 gives -8. Here marca counts tiles and not clock time, and ativa
         // stays 0.
         EXPECT_EQ(m, (MarcaLicao{0, 0, -8}));
         EXPECT_EQ(e.tutorial.LessonTemp, 99);
       }},
      {"marcar_posicao_e_esperar", AoDar::MarcarPosicaoEEsperar{60},
       [](const Estado& e, const MarcaLicao& m) {
         EXPECT_EQ(e.tutorial.LessonTemp, -32536);
         // The clock argument 500 plus the wait of 60 gives 560.
         EXPECT_EQ(m, (MarcaLicao{1, 60, 560}));
       }},
      {"marcar_vista_e_esperar", AoDar::MarcarVistaEEsperar{INT64_MAX},
       [](const Estado& e, const MarcaLicao& m) {
         // The map view's two coordinates are added: -3 + 40 = 37.
         EXPECT_EQ(e.tutorial.LessonTemp, 37);
         EXPECT_EQ(m.ativa, 1u);
         // 500 + INT64_MAX does not fit in a signed 64-bit value, so the sum is held at the
         // maximum, a mark the clock cannot pass.
         EXPECT_EQ(m.marca, INT64_MAX);  // stays at the end of the range
       }},
      {"marcar_posicao", AoDar::MarcarPosicao{},
       [](const Estado& e, const MarcaLicao& m) {
         EXPECT_EQ(e.tutorial.LessonTemp, -32536);
         EXPECT_EQ(m, MarcaLicao{});
       }},
      {"marcar_tarefas", AoDar::MarcarTarefas{},
       [](const Estado& e, const MarcaLicao&) { EXPECT_EQ(e.tutorial.LessonTemp, 1); }},
      {"zerar_temp", AoDar::ZerarTemp{},
       [](const Estado& e, const MarcaLicao&) { EXPECT_EQ(e.tutorial.LessonTemp, 0); }},
      {"pular_licao", AoDar::PularLicao{},
       [](const Estado& e, const MarcaLicao&) { EXPECT_EQ(e.tutorial.TutLesson, 2); }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = base();
    MarcaLicao m;
    const std::vector<Licao> l{Licao{1, 44, {}, 0, c.acao, Concluida::Nunca{}}};
    regras::dar_licao(e, l, amarela_de(100, 10), m, 500, 1);
    // The text is posted for every action, the one that does nothing included.
    EXPECT_EQ(mensagens(e), std::vector<std::uint16_t>{44});
    c.verificar(e, m);
  }
}

TEST(Conselhos, FormigasPretas) {
  for (const bool limpar : {false, true}) {
    Estado e = tutorial();
    e.PherMapA.dados()[0] = 9;
    e.PherMapA.dados()[100] = 200;
    // The two actions have different types, so both branches are wrapped in AoDar to give the
    // conditional operator a common type.
    const std::vector<Licao> l{Licao{
        1,
        44,
        {},
        0,
        limpar ? AoDar{AoDar::FormigasPretasELimparAlarme{5}} : AoDar{AoDar::FormigasPretas{5}},
        Concluida::Nunca{}}};
    MarcaLicao m;
    regras::dar_licao(e, l, amarela_de(100, 10), m, 0, 1);
    // The list starts empty, so five new ants bring the index to 5 and fill entries 0 to 4.
    EXPECT_EQ(e.ListIndexA, 5);
    for (int i = 0; i < 5; ++i) {
      EXPECT_LT(e.ListA[i].X, 64);  // the black side
      EXPECT_EQ(e.ListA[i].T & 0x80, 0);
    }
    // An entry inside the map is checked as well as the first one, since clearing has to reach
    // beyond the start. The plain action leaves both values as they were.
    EXPECT_EQ(e.PherMapA.dados()[100], limpar ? 0 : 200);
    EXPECT_EQ(e.PherMapA.dados()[0], limpar ? 0 : 9);
    EXPECT_EQ(mensagens(e), std::vector<std::uint16_t>{44});
  }
}

// Lessons are found by number and not by position: the single entry is number 2, which is not the
// state's default lesson. Giving then posts and writes nothing, and the check is false although
// the entry says Sempre. The tutorial comes to rest this way after its last lesson.
TEST(Conselhos, LicaoAusenteNadaFaz) {
  Estado e = tutorial();
  MarcaLicao m;
  const std::vector<Licao> l{Licao{2, 44, {}, 0, AoDar::ZerarTemp{}, Concluida::Sempre{}}};
  e.tutorial.LessonTemp = 3;
  regras::dar_licao(e, l, amarela_de(100, 10), m, 0, 1);
  EXPECT_TRUE(e.eventos.empty());
  EXPECT_EQ(e.tutorial.LessonTemp, 3);
  EXPECT_FALSE(regras::licao_concluida(e, l, m, {}, 0, 1));
}

// ---------------------------------------------------------------------------------------------
// Conditions

TEST(Conselhos, CadaCondicao) {
  // preparar changes a default state, mark or window list, and the condition is then tested at
  // clock 1000. The false cases beside a true one take away a single requirement.
  struct Caso {
    const char* nome;
    Concluida condicao;
    std::function<void(Estado&, MarcaLicao&, std::vector<std::uint16_t>&)> preparar;
    bool esperado;
  };
  using V = std::vector<std::uint16_t>;
  const auto nada = [](Estado&, MarcaLicao&, V&) {};
  const Caso casos[] = {
      {"sempre", Concluida::Sempre{}, nada, true},
      {"nunca", Concluida::Nunca{}, nada, false},
      {"escavou: alem", Concluida::EscavouAlemDoMarco{},
       [](Estado& e, MarcaLicao& m, V&) {
         m.marca = 11;
         // The comparison is strict: 12 tiles pass a mark of 11 but not a mark of 12.
         e.colonia_preta.TilesDug = 12;
       },
       true},
      {"escavou: no marco", Concluida::EscavouAlemDoMarco{},
       [](Estado& e, MarcaLicao& m, V&) {
         m.marca = 12;
         e.colonia_preta.TilesDug = 12;
       },
       false},
      {"escavou: andando", Concluida::EscavouAlemDoMarco{},
       [](Estado& e, MarcaLicao& m, V&) {
         m.marca = -1;
         // Even 0 tiles pass a mark of -1, so the movement flag alone makes this false.
         e.amarela.MeMoveMe = 1;
       },
       false},
      {"no_plano", Concluida::NoPlano{2}, [](Estado& e, MarcaLicao&, V&) { e.amarela.MePlane = 2; },
       true},
      {"no_plano: outro", Concluida::NoPlano{2}, nada, false},
      {"andou_e_esperou", Concluida::AndouEEsperou{},
       [](Estado& e, MarcaLicao& m, V&) {
         // Walking shows as a change in MeLocX + MeLocY against the sum kept in LessonTemp, here 3
         // against 0.
         e.amarela.MeLocX = 3;
         m.marca = 999;  // agora 1000
       },
       true},
      {"andou_e_esperou: nao andou", Concluida::AndouEEsperou{},
       [](Estado& e, MarcaLicao& m, V&) {
         e.amarela.MeLocX = 3;
         // The recorded sum is also 3, so the elapsed wait is not enough.
         e.tutorial.LessonTemp = 3;
         m.marca = 999;
       },
       false},
      {"andou_e_esperou: cedo", Concluida::AndouEEsperou{},
       [](Estado& e, MarcaLicao& m, V&) {
         e.amarela.MeLocX = 3;
         m.marca = 1000;
       },
       false},
      {"andou_e_esperou: a caminho", Concluida::AndouEEsperou{},
       [](Estado& e, MarcaLicao& m, V&) {
         e.amarela.MeLocX = 3;
         // The position has changed and the mark is long past, yet a MeDis of 4 still holds the
         // condition back.
         e.amarela.MeDis = 4;
         m.marca = 0;
       },
       false},
      {"vista_mudou", Concluida::VistaMudouOuEsperou{},
       [](Estado& e, MarcaLicao& m, V&) {
         e.vista_mapa.MapPnt = {32767, 2};  // wraps to -32767
         e.tutorial.LessonTemp = 1;
         // The mark is far ahead of 1000, so the changed view alone is enough here; the next case
         // shows that the elapsed wait alone is enough too.
         m.marca = 5000;
       },
       true},
      {"vista: esperou", Concluida::VistaMudouOuEsperou{},
       [](Estado&, MarcaLicao& m, V&) { m.marca = 999; }, true},
      {"vista: nada", Concluida::VistaMudouOuEsperou{},
       [](Estado&, MarcaLicao& m, V&) { m.marca = 1000; }, false},
      {"janela_na_frente", Concluida::JanelaNaFrente{0xFF00},
       [](Estado&, MarcaLicao&, V& j) {
         // The wanted window is the second entry, so looking at just the first would miss it.
         j = {0x0100, 0xFF00};
       },
       true},
      {"janela: outra", Concluida::JanelaNaFrente{0xFF00},
       [](Estado&, MarcaLicao&, V& j) { j = {0x0100}; }, false},
      {"superficie_acima_de", Concluida::SuperficieAcimaDe{200},
       [](Estado& e, MarcaLicao&, V&) {
         e.amarela.MePlane = 1;
         e.amarela.MeLocX = 5;
         e.amarela.MeLocY = 6;
         // The value is read at the ant's own cell (5, 6), and 201 is the lowest that passes a
         // limit of 200.
         e.MapA.escrever(5, 6, 201);
       },
       true},
      {"superficie: igual", Concluida::SuperficieAcimaDe{200},
       [](Estado& e, MarcaLicao&, V&) {
         e.amarela.MePlane = 1;
         e.MapA.escrever(0, 0, 200);
       },
       false},
      {"superficie: fora da grade", Concluida::SuperficieAcimaDe{0},
       [](Estado& e, MarcaLicao&, V&) {
         e.amarela.MePlane = 1;
         // A position off the grid gives false and is not used to read the map.
         e.amarela.MeLocX = -1;
       },
       false},
      {"superficie: no ninho", Concluida::SuperficieAcimaDe{0},
       [](Estado& e, MarcaLicao&, V&) {
         e.amarela.MePlane = 2;
         // The map value would pass, but it counts only while the ant is on plane 1.
         e.MapA.escrever(0, 0, 200);
       },
       false},
      {"saude_acima_de", Concluida::SaudeAcimaDe{-1}, nada, true},
      {"saude_acima_de: igual", Concluida::SaudeAcimaDe{0}, nada, false},
      {"tipo_amarela", Concluida::TipoAmarela{24},
       [](Estado& e, MarcaLicao&, V&) { e.amarela.MeType = 24; }, true},
      {"tipo_amarela: outro", Concluida::TipoAmarela{24}, nada, false},
      {"defesa_acima_de", Concluida::DefesaAcimaDe{3},
       [](Estado& e, MarcaLicao&, V&) { e.colonia_preta.ModePop[5] = 4; }, true},
      {"defesa: outra entrada", Concluida::DefesaAcimaDe{3},
       [](Estado& e, MarcaLicao&, V&) { e.colonia_preta.ModePop[4] = 4; }, false},
      {"andou_soltando_alarme", Concluida::AndouSoltandoAlarme{},
       [](Estado& e, MarcaLicao&, V&) {
         e.amarela.MeLocY = 1;
         // Both parts are needed: the position sum 1 differs from LessonTemp 0 and the alarm is
         // on. In the next case the ant has moved without the alarm.
         e.amarela.MeDropAlarm = 1;
       },
       true},
      {"andou_soltando_alarme: sem alarme", Concluida::AndouSoltandoAlarme{},
       [](Estado& e, MarcaLicao&, V&) { e.amarela.MeLocY = 1; }, false},
      {"temp_marcado", Concluida::TempMarcado{},
       [](Estado& e, MarcaLicao&, V&) { e.tutorial.LessonTemp = -1; }, true},
      {"temp_marcado: zero", Concluida::TempMarcado{}, nada, false},
      {"plano_do_mapa", Concluida::PlanoDoMapa{3},
       [](Estado& e, MarcaLicao&, V&) { e.vista_mapa.MapPlane = 3; }, true},
      {"plano_do_mapa: outro", Concluida::PlanoDoMapa{3}, nada, false},
      {"modo_quintal", Concluida::ModoQuintal{1},
       [](Estado& e, MarcaLicao&, V&) { e.vista_mapa.YardMode = 1; }, true},
      {"modo_quintal: outro", Concluida::ModoQuintal{1}, nada, false},
      {"tarefas_mudaram", Concluida::TarefasMudaram{},
       [](Estado& e, MarcaLicao&, V&) {
         // 65535 + 2 wraps to 1, which differs from the default LessonTemp of 0. The next case
         // records 1, and its third entry of 7 changes nothing because it is not summed.
         e.castas.modeLevels = {65535, 2, 0};
       },
       true},
      {"tarefas: iguais", Concluida::TarefasMudaram{},
       [](Estado& e, MarcaLicao&, V&) {
         e.castas.modeLevels = {65535, 2, 7};
         e.tutorial.LessonTemp = 1;
       },
       false},
      {"entrou_num_ninho: fora", Concluida::EntrouNumNinho{},
       [](Estado& e, MarcaLicao&, V&) { e.amarela.MePlane = 1; }, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = tutorial();
    MarcaLicao m;
    std::vector<std::uint16_t> janelas;
    c.preparar(e, m, janelas);
    // Copied after preparar, so the comparison isolates what licao_concluida itself changes.
    // EntrouNumNinho writes LessonTemp when it holds, so it appears in this table with a false
    // result alone.
    const Estado antes = e;
    const std::vector<Licao> l{Licao{1, 44, {}, 0, AoDar::Nada{}, c.condicao}};
    EXPECT_EQ(regras::licao_concluida(e, l, m, janelas, 1000, 1), c.esperado);
    EXPECT_EQ(e.tutorial, antes.tutorial);  // these conditions only read
    EXPECT_EQ(e.amarela, antes.amarela);
  }
}

// These two conditions change the state while being tested, so licao_concluida is not a plain
// query: an extra call can switch off the alarm or overwrite LessonTemp.
TEST(Conselhos, CondicoesQueEscrevem) {
  const std::vector<Licao> desliga{
      Licao{1, 44, {}, 0, AoDar::Nada{}, Concluida::TempMarcadoDesligaAlarme{}}};
  const std::vector<Licao> ninho{Licao{1, 44, {}, 0, AoDar::Nada{}, Concluida::EntrouNumNinho{}}};
  MarcaLicao m;
  for (const std::int16_t temp : {std::int16_t{0}, std::int16_t{5}}) {
    Estado e = tutorial();
    e.amarela.MeDropAlarm = 1;
    e.CheiroVisivel = 0;
    e.tutorial.LessonTemp = temp;
    EXPECT_EQ(regras::licao_concluida(e, desliga, m, {}, 0, 1), temp != 0);
    EXPECT_EQ(e.amarela.MeDropAlarm, 0);  // switched off whether or not it holds
    EXPECT_EQ(e.CheiroVisivel, -1);
  }
  Estado sem_alarme = tutorial();
  sem_alarme.CheiroVisivel = 2;
  EXPECT_FALSE(regras::licao_concluida(sem_alarme, desliga, m, {}, 0, 1));
  // CheiroVisivel becomes -1 only together with switching the alarm off. Here the alarm was
  // already off, so the 2 remains.
  EXPECT_EQ(sem_alarme.CheiroVisivel, 2);

  struct Caso {
    std::int16_t plano;
    bool holds;
    std::int16_t temp;
  };
  // From a LessonTemp of 7, plane 2 writes 1 and plane 3 writes 0. Planes 0 and 1 keep the 7, so a
  // check that fails does not disturb the recorded value.
  for (const Caso c : {Caso{2, true, 1}, Caso{3, true, 0}, Caso{0, false, 7}, Caso{1, false, 7}}) {
    Estado e = tutorial();
    e.amarela.MePlane = c.plano;
    e.tutorial.LessonTemp = 7;
    EXPECT_EQ(regras::licao_concluida(e, ninho, m, {}, 0, 1), c.holds) << c.plano;
    EXPECT_EQ(e.tutorial.LessonTemp, c.temp) << c.plano;
  }
}

}  // namespace
