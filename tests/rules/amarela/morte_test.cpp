// The yellow ant's death: each death code's events with the shipped tables, the frame animations,
// the crazy walk, the rebirth's choice of body and the end of the game without one.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "rules/amarela/morte.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace amarela = engine::rules::amarela;
using amarela::OperacoesMorte;
using amarela::TabelasAmarela;
using engine::rules::estado::AnimacaoMapa;
using engine::rules::estado::EntradaFormiga;
using engine::rules::estado::Estado;
using engine::rules::estado::Evento;
using engine::rules::estado::Instantaneo;

// What the doubles of the marker and balloon operations saw.
struct Registro {
  // Sum of the time steps passed to avancar_tempo_vista; the crazy walk test compares it with 1 +
  // 31 * 2.
  std::uint32_t tempo = 0;
  bool baloes_com_quadro = false;  // each balloon refresh pushes an in-tick frame
  bool largar = false;             // what the drop operations answer
  bool transferir = false;         // what the special transfer answers
  std::vector<std::string> chamadas;
};
// The doubles capture nothing, so they share this one object with the tests. SetUp resets it,
// which means a test has to set its answers after calling SetUp, not before.
Registro registro;

// A plane that selects no grid gives a null pointer and answers false, so the doubles below write
// nothing for it.
bool na_grade(Estado& e, std::int32_t plano, std::int32_t x, std::int32_t y) {
  const auto* o = e.ocupantes(plano);
  return o != nullptr && o->dentro(x, y);
}

// Writes 255 on the body cell and, for type 96, 254 on the tail cell behind it. The direction is
// masked to 0..7, and flipping bit 4 gives the opposite one: a saved direction of 13 becomes 5,
// and the tail lies at direction 1.
void marcar(Estado& e, const TabelasAmarela& t, std::int32_t plano, std::int32_t x, std::int32_t y,
            std::int32_t tipo, std::int32_t dir) {
  if (!na_grade(e, plano, x, y)) return;
  e.ocupantes(plano)->escrever(x, y, 255);
  if (tipo == 96) {
    const auto d = static_cast<std::size_t>((dir & 7) ^ 4);
    e.ocupantes(plano)->escrever(x + t.dx8[d], y + t.dy8[d], 254);
  }
}

// One double serves egg, food and earth, and logs its arguments so that a test can check which
// cell the load was aimed at. When told to succeed it also takes the load off the type, as in 72 -
// 24 = 48, so the caller finds the type already changed.
bool largar(Estado& e, const TabelasAmarela&, std::int32_t p, std::int32_t x, std::int32_t y,
            std::int32_t tx, std::int32_t ty) {
  registro.chamadas.push_back(fmt::format("largar {} {} {} {} {}", p, x, y, tx, ty));
  if (registro.largar) e.amarela.MeType = static_cast<std::int16_t>(e.amarela.MeType - 24);
  return registro.largar;
}

// Doubles of the marker rules, written as those rules read.
OperacoesMorte operacoes() {
  OperacoesMorte ops;
  ops.remarcar = [](Estado& e, const TabelasAmarela& t) {
    const auto& a = e.amarela;
    marcar(e, t, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);
  };
  ops.posicionar_amarela = [](Estado& e, const TabelasAmarela& t, std::int32_t plano,
                              std::int32_t x, std::int32_t y, std::int32_t tipo, std::int32_t dir) {
    auto& a = e.amarela;
    // The old mark has to be cleared first, while the fields still hold the old plane, cell, type
    // and direction. If the new cell lies outside its grid, the old mark is gone but the fields
    // stay as they were.
    e.limpar_ocupante(t, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);
    if (plano == 0) plano = 1;
    if (!na_grade(e, plano, x, y)) return;
    marcar(e, t, plano, x, y, tipo, dir);
    a.MeLocX = static_cast<std::int16_t>(x);
    a.MeLocY = static_cast<std::int16_t>(y);
    a.MeDir = static_cast<std::int16_t>(dir);
    a.MeType = static_cast<std::int16_t>(tipo);
    a.MePlane = static_cast<std::int16_t>(plano);
  };
  ops.anunciar_posicao = [](Estado& e) {
    e.tutorial.LessonTemp = 1;
    e.empurrar_evento(
        Evento::centralizar_na_amarela(e.amarela.MePlane, e.amarela.MeLocX, e.amarela.MeLocY));
  };
  ops.largar_ovo = largar;
  ops.largar_comida = largar;
  ops.largar_terra = [](Estado& e, const TabelasAmarela& t, std::int32_t p, std::int32_t x,
                        std::int32_t y, std::int32_t tx, std::int32_t ty) -> std::int32_t {
    return largar(e, t, p, x, y, tx, ty) ? 1 : 0;
  };
  ops.liberar = [](Estado&, bool todas) {
    registro.chamadas.push_back(fmt::format("liberar {}", todas));
  };
  ops.atualizar_baloes = [](Estado& e) {
    // Kinds without a case of their own print as a bare number in resumo, so the crazy walk test
    // finds these frames as "14".
    if (registro.baloes_com_quadro) e.empurrar_evento(Evento::instantaneo(1, Instantaneo{}));
  };
  ops.avancar_tempo_vista = [](Estado&, std::uint32_t t) { registro.tempo += t; };
  ops.transferir_amarela = [](Estado&) { return registro.transferir; };
  return ops;
}

// The events as short tokens: kind, then its telling values; a death song is "6:morte".
std::string resumo(const std::vector<Evento>& eventos) {
  std::string s;
  for (const Evento& ev : eventos) {
    if (!s.empty()) s += ' ';
    switch (ev.tipo) {
      case 0:
      case 2:
      case 7:
      case 12:
        s += fmt::format("{}:{}", ev.tipo, ev.valor1);
        break;
      case 1:
        s += fmt::format("1:{}/{}", ev.valor1, static_cast<std::int16_t>(ev.valor2));
        break;
      case 6:
        // The five values 20007 to 20011 collapse into one token, so the expected strings don't
        // depend on which song was picked.
        s += ev.valor1 >= 20007 && ev.valor1 < 20012 ? std::string("6:morte")
                                                     : fmt::format("6:{}", ev.valor1);
        break;
      case 13: {
        const AnimacaoMapa* a = ev.animacao_carregada();
        // Only the code and the number of frames enter the token, as in "13:-1x32"; what the
        // frames show is checked through animacao().
        s += fmt::format("13:{}x{}", a->codigo, a->quadros.size());
        break;
      }
      default:
        s += fmt::format("{}", ev.tipo);
    }
  }
  return s;
}

// Each copy keeps its trailing space, so the next token can be appended directly.
std::string repetir(std::string_view s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// Returns the first animation in event order, or null if there is none. A test that runs several
// deaths on one state must clear the events in between, or it would see an earlier animation. Read
// the pointer before the events are cleared or the state is rebuilt.
const AnimacaoMapa* animacao(const Estado& e) {
  for (const Evento& ev : e.eventos)
    if (const auto* a = ev.animacao_carregada()) return a;
  return nullptr;
}

// Holds the state, the tables and the operations that matar hands to the death rules; the results
// are read back from the state and its events. Tests that loop over a table of cases call SetUp
// again for each row, so no counter, mark or changed table value leaks into the next row.
class Morte : public ::testing::Test {
 protected:
  static constexpr std::int32_t X = 20;
  static constexpr std::int32_t Y = 20;

  void SetUp() override {
    registro = {};
    // A fresh copy each time, because some tests change animation and rule values in it.
    t = amarela::tabelas_embutidas();
    e = Estado::novo();
    // A fixed seed makes the drawn choices repeat from run to run, which the exact event strings
    // rely on.
    e.semente_srand1 = 0x1234;
    e.CurGameType = 1;
    e.OptionStates[3] = 1;  // eventos
    // The black nest is open floor; the yellow ant, a worker, stands on water there.
    e.ninho_preto.Map.escrever(X, Y, 78);
    auto& a = e.amarela;
    a.MePlane = 2;
    a.MeLocX = X;
    a.MeLocY = Y;
    a.MeType = 16;
    a.MeDir = 2;
    a.MeWarnHealth = 20;
    // The standing ant's mark is set by hand so that the tests can see the death remove it.
    e.ninho_preto.LifeMap.escrever(X, Y, 255);
  }

  // Fills the ant list of the yard (1), the black nest (2) or, for other values, the red nest from
  // slot 0, and sets its mark to the number of entries, one past the last used slot. Entries with
  // T 0 are empty slots and put nothing on the occupant grid.
  void lista(std::int32_t plano, std::vector<EntradaFormiga> entradas) {
    auto& l = plano == 1 ? e.ListA : plano == 2 ? e.ninho_preto.List : e.ninho_vermelho.List;
    auto& marca = plano == 1   ? e.ListIndexA
                  : plano == 2 ? e.ninho_preto.ListIndex
                               : e.ninho_vermelho.ListIndex;
    for (std::size_t i = 0; i < entradas.size(); ++i) {
      l[i] = entradas[i];
      if (entradas[i].T != 0)
        e.ocupantes(plano)->escrever(entradas[i].X, entradas[i].Y, entradas[i].T);
    }
    marca = static_cast<std::int16_t>(entradas.size());
  }

  void matar(std::int32_t codigo) { amarela::matar_amarela(e, t, ops, codigo); }

  TabelasAmarela t;
  Estado e;
  OperacoesMorte ops = operacoes();
};

// Each row runs one death code with a single adult waiting at (30, 30), so each sequence ends with
// the same two rebirth events. Code 0 is the one that adds to none of the three counters.
TEST_F(Morte, CadaCodigoEnviaSeusEventosComAsTabelasDistribuidas) {
  struct Caso {
    std::int32_t codigo;
    std::string eventos;  // before the rebirth's "10 0:10059"
    char contador;        // E eaten, K killed, X expired, - none
  };
  // An animation of 32 frames has 31 waits, one between each pair of frames; here each wait is
  // 110.
  const std::string loucura = "13:-1x32 " + repetir("12:110 ", 31);
  // The braces are filled with the death code in each row. The text is built at run time, so fmt
  // needs fmt::runtime to accept it as a format string.
  const std::string morte = "13:{}x32 " + repetir("12:165 ", 31);
  const Caso casos[] = {
      {0, "10 6:morte 0:10032", '-'},
      {1, "10 2:10047 6:morte " + fmt::format(fmt::runtime(morte), 1) + "1:9100/0", 'E'},
      {2, "10 3 6:morte " + fmt::format(fmt::runtime(morte), 2) + "1:9100/0", 'E'},
      {3, "10 7:1 0:10026", 'K'},
      {4, "10 7:1 0:10028", 'K'},
      {5, "10 6:morte 0:10034", 'K'},
      {6, "10 6:morte 0:10036", 'K'},
      {7, "10 " + loucura + "6:morte 0:10038", 'K'},
      {8, "10 " + loucura + "6:morte 0:10040", 'X'},
      {9, "10 " + loucura + "6:morte 0:10042", 'K'},
      {10, "10 13:10x32 7:49 " + repetir("12:165 7:49 ", 31) + "0:10045", 'K'},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    SetUp();
    lista(2, {{30, 30, 0, 17, 0}});
    matar(c.codigo);
    // The spider's message is one of its pair, drawn; the shipped seed draws the first.
    EXPECT_EQ(resumo(e.eventos), c.eventos + " 10 0:10059");
    const auto& b = e.colonia_preta;
    EXPECT_EQ(b.AntsEaten, c.contador == 'E' ? 1 : 0);
    EXPECT_EQ(b.AntsKilled, c.contador == 'K' ? 1 : 0);
    EXPECT_EQ(b.AntsExpired, c.contador == 'X' ? 1 : 0);
    // The death cell keeps no mark; the new body is marked with its own code.
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(X, Y), 0);
    // The listed ant's 17 is type 16 plus its own facing 1. The reborn ant takes the type but
    // keeps the yellow ant's facing 2, which gives 18.
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(30, 30), 16 + 2);
    EXPECT_EQ(e.amarela.MeLocX, 30);
  }
}

// Compared with code 5 in the table above, only 0:10034 disappears. The rebirth's 0:10059 does not
// depend on the option, and the killed counter still rises.
TEST_F(Morte, SemOpcaoDeEventosAsMensagensCalam) {
  e.OptionStates[3] = 0;
  lista(2, {{30, 30, 0, 17, 0}});
  matar(5);
  EXPECT_EQ(resumo(e.eventos), "10 6:morte 10 0:10059");
  EXPECT_EQ(e.colonia_preta.AntsKilled, 1);
}

// The animation is dropped only when music is on and the table says that music stops it. Otherwise
// the window setting decides: 64 frames with the edit window in front, 8 without. The row with
// music off and stopping on still gets its 8 frames, which shows that both conditions are needed.
TEST_F(Morte, QuadrosDaAranhaEDaFormigaLeaoSegundoMusicaEJanela) {
  struct Caso {
    std::int32_t codigo;
    bool musica;
    bool para_com_musica;
    bool na_frente;
    std::size_t quadros;
  };
  const Caso casos[] = {
      {1, true, true, true, 0},   {2, true, true, true, 0},   {1, true, false, true, 64},
      {2, true, false, true, 64}, {1, false, true, false, 8}, {2, true, false, false, 8},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(fmt::format("{} {} {} {}", c.codigo, c.musica, c.para_com_musica, c.na_frente));
    SetUp();
    e.CurGameType = 3;  // no rebirth
    e.OptionStates[1] = c.musica ? 1 : 0;
    t.animacao.morte_para_com_musica = c.para_com_musica;
    t.animacao.janela_edicao_na_frente = c.na_frente;
    matar(c.codigo);
    const AnimacaoMapa* a = animacao(e);
    // No animation event at all counts as zero frames.
    EXPECT_EQ(a ? a->quadros.size() : 0u, c.quadros);
    // Stopped or not, the picture sequence still follows.
    EXPECT_EQ(e.eventos.back().tipo, 1);
  }
}

TEST_F(Morte, FossoDaFormigaLeaoFicaNaCelula) {
  e.CurGameType = 3;
  matar(2);
  const AnimacaoMapa* a = animacao(e);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->quadros.size(), 32u);
  // The pit opens with 59 and then alternates, 60 on odd frames and 61 on even ones. The last of
  // the 32 frames has index 31, which is odd, so the cell is left at 60.
  const std::uint8_t esperado[] = {59, 60, 61, 60, 61};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(a->quadros[i].terreno.ler(X, Y), esperado[i]);
  EXPECT_EQ(e.ninho_preto.Map.ler(X, Y), 60);  // not restored
  EXPECT_EQ(e.ninho_preto.LifeMap.ler(X, Y), 0);
}

TEST_F(Morte, PasseioLoucoVoltaACelulaDaMorte) {
  e.CurGameType = 3;
  registro.baloes_com_quadro = true;
  // The walk uses 13 & 7 = 5, but the stored 13 itself must come back afterwards.
  e.amarela.MeDir = 13;  // from a save: used masked
  matar(8);
  const AnimacaoMapa* a = animacao(e);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->codigo, -1);
  EXPECT_EQ(a->plano, 2);
  EXPECT_EQ(a->espera_ms, 110);
  ASSERT_EQ(a->quadros.size(), 32u);
  bool andou = false;
  for (const Instantaneo& q : a->quadros) {
    andou |= q.MeLocX != X || q.MeLocY != Y;
    // In each frame the mark lies on the cell that the same frame gives as the ant's position, so
    // the two have to be updated together before the picture is taken.
    EXPECT_EQ(q.ocupantes.ler(q.MeLocX, q.MeLocY), 255);
  }
  EXPECT_TRUE(andou);
  // Back on the death cell, unmarked, facing and body as before.
  const auto& m = e.amarela;
  EXPECT_EQ(m.MePlane, 2);
  EXPECT_EQ(m.MeLocX, X);
  EXPECT_EQ(m.MeLocY, Y);
  EXPECT_EQ(m.MeDir, 13);
  EXPECT_EQ(m.MeType, 16);
  // The whole grid is checked, not just the death cell, because a mark could be left on any cell
  // the walk crossed.
  for (std::uint8_t o : e.ninho_preto.LifeMap.dados()) EXPECT_EQ(o, 0);
  // The live view's clock: 1 for the first frame, then ceil(110 / 55) per frame.
  EXPECT_EQ(registro.tempo, 1u + 31u * 2u);
  // In-tick frames drawn between the animation's frames do not follow it.
  const std::string r = resumo(e.eventos);
  EXPECT_EQ(r.find("14", r.find("13:")), std::string::npos) << r;
  EXPECT_NE(r.find("14"), std::string::npos);
}

TEST_F(Morte, ChoqueFazACelulaPiscarEDevolveA) {
  e.CurGameType = 3;
  e.amarela.MePlane = 1;
  e.amarela.MeLocX = 40;
  e.amarela.MeLocY = 10;
  e.MapA.escrever(40, 10, 5);
  matar(10);
  const AnimacaoMapa* a = animacao(e);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->codigo, 10);
  EXPECT_EQ(a->plano, 1);
  // Without this flag, a cell that stayed at 5 in every frame would pass the loop as well.
  bool piscou = false;
  for (const Instantaneo& q : a->quadros) {
    const auto c = q.terreno.ler(40, 10);
    EXPECT_TRUE(c == 5 || c == 2) << int(*c);
    piscou |= c == 2;
  }
  EXPECT_TRUE(piscou);
  EXPECT_EQ(e.MapA.ler(40, 10), 5);
  EXPECT_EQ(e.LifeMapA.ler(40, 10), 0);
  EXPECT_EQ(e.amarela.MeLocX, 40);
  EXPECT_EQ(e.amarela.MeType, 16);
  EXPECT_EQ(e.amarela.MeDir, 2);
}

// The load leaves the type while caste and colour stay: 152 is 128 + 24 and becomes 128 + 16 =
// 144. Type 88 is 8 * 11, the group that is left alone.
TEST_F(Morte, CargaEPostaNaCelulaOuPerdida) {
  struct Caso {
    std::int16_t tipo;
    bool largar;
    std::int16_t depois;
    bool chamou;
  };
  const Caso casos[] = {
      {8, false, 16, true},     // an egg that finds no room is lost
      {152, false, 144, true},  // a red ant's food: the red bit stays
      {72, true, 48, true},     // earth put down by the drop itself
      {88, false, 88, false},   // group 11 puts nothing down and keeps its group
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    SetUp();
    e.CurGameType = 3;
    e.CurGameTool = 11;
    // Set after SetUp, which clears the record.
    registro.largar = c.largar;
    e.amarela.MeType = c.tipo;
    matar(3);
    EXPECT_EQ(e.amarela.MeType, c.depois);
    // The drop has to be the first call, ahead of the release, and it gets the death cell as both
    // origin and target. With nothing to put down, the release comes first.
    EXPECT_EQ(registro.chamadas.front(),
              c.chamou ? fmt::format("largar 2 {} {} {} {}", X, Y, X, Y) : "liberar true");
    EXPECT_EQ(e.CurGameTool, -1);
  }
}

// Slots 1 and 3 hold brood and the others adults. Slot 3 is taken although slot 4 is higher,
// because brood goes before adults, and slot 1 stays untouched because the search prefers the
// higher slot.
TEST_F(Morte, CriaRenasceAntesDasAdultasPelaVagaMaisAlta) {
  e.amarela.MeType = 96;  // a queen hatches as a worker
  e.amarela.MeDir = 13;
  e.amarela.MeDropAlarm = 1;
  e.CheiroVisivel = 0;
  lista(2,
        {{5, 5, 0, 17, 0}, {6, 6, 8, 2, 0}, {7, 7, 0, 18, 0}, {8, 8, 8, 3, 0}, {9, 9, 0, 19, 0}});
  lista(1, {{50, 50, 0, 17, 0}});
  matar(3);
  const auto& a = e.amarela;
  EXPECT_EQ(a.RebornX, 8);
  EXPECT_EQ(a.RebornY, 8);
  EXPECT_EQ(e.ninho_preto.List[3].T, 0);
  EXPECT_EQ(e.ninho_preto.List[1].T, 2);
  EXPECT_EQ(a.MePlane, 2);
  EXPECT_EQ(a.MeLocX, 8);
  EXPECT_EQ(a.MeGoalX, 8);
  EXPECT_EQ(a.MeLastY, 8);
  EXPECT_EQ(a.MeCrazyCnt, -2);
  EXPECT_EQ(a.MeType, 16);
  EXPECT_EQ(a.MeEgg, 7);
  EXPECT_EQ(a.MeDir, 6);
  EXPECT_EQ(a.MeNestStarted, 1);
  EXPECT_EQ(a.MeHealth, 100);
  EXPECT_EQ(a.MeDropAlarm, 0);
  EXPECT_EQ(e.CheiroVisivel, -1);
  // A hatched ant is marked 255, unlike an adult body, which is marked with its type plus facing.
  EXPECT_EQ(e.ninho_preto.LifeMap.ler(8, 8), 255);
  const AnimacaoMapa* anim = animacao(e);
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(anim->quadros.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) {
    // Six frames run through MeEgg 2 to 7 with type 0, and a seventh shows the finished worker.
    // Seven frames give the six waits of 220 in the event string.
    EXPECT_EQ(anim->quadros[i].MeEgg, static_cast<std::int16_t>(i + 2));
    EXPECT_EQ(anim->quadros[i].MeType, 0);
  }
  EXPECT_EQ(anim->quadros[6].MeType, 16);
  const std::string r = resumo(e.eventos);
  EXPECT_EQ(r, "10 7:1 0:10026 10 7:28 13:-2x7 " + repetir("12:220 ", 6) + "7:49 6:11005 1:9101/1");
  EXPECT_EQ(registro.chamadas, std::vector<std::string>{"liberar true"});
}

// New health is 100, limited by the maximum (50 gives 50), while NeverHungry grants the full
// maximum of 150. With a maximum of 0 the ant starts at 0 and wants food, and its countdown keeps
// the old 40 instead of being reset.
TEST_F(Morte, AdultaRenasceComVidaEMarcaDoNovoCorpo) {
  struct Caso {
    std::int16_t nunca_fome;
    std::int16_t vida_maxima;
    std::int16_t vida;
    std::int16_t quer_comida;
  };
  const Caso casos[] = {{0, 150, 100, 0}, {1, 150, 150, 0}, {0, 50, 50, 0}, {0, 0, 0, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.vida_maxima);
    SetUp();
    e.NeverHungry = c.nunca_fome;
    t.regras.vida_maxima = c.vida_maxima;
    e.amarela.MeHealthCntDwn = 40;
    lista(2, {{12, 13, 0, 51, 0}});
    matar(5);
    EXPECT_EQ(e.amarela.MeHealth, c.vida);
    EXPECT_EQ(e.amarela.MeHealthCntDwn, c.vida > 0 ? 0 : 40);
    EXPECT_EQ(e.amarela.MeWantFood, c.quer_comida);
    EXPECT_EQ(e.amarela.MeType, 48);
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(12, 13), 48 + 2);
  }
}

TEST_F(Morte, AdultaProcuradaNoNinhoPretoQuintalENinhoVermelho) {
  // Red ants and a queen's tail never serve; the yard comes before the red nest.
  lista(2, {{5, 5, 0, 136, 0}, {6, 6, 0, 105, 0}});
  lista(1, {{70, 30, 0, 98, 0}});
  lista(3, {{9, 9, 0, 17, 0}});
  e.amarela.MeDir = 13;  // masked: 5, the tail lies at direction 1
  matar(5);
  const auto& a = e.amarela;
  EXPECT_EQ(a.MePlane, 1);
  EXPECT_EQ(a.MeType, 96);
  EXPECT_EQ(e.ListA[0].T, 0);
  // A queen's body and tail cells both get 96 + (13 & 7) = 101; the tail at direction 1 is one
  // cell right and one up.
  EXPECT_EQ(e.LifeMapA.ler(70, 30), 101);
  EXPECT_EQ(e.LifeMapA.ler(71, 29), 101);
  EXPECT_EQ(e.ninho_vermelho.List[0].T, 17);
  EXPECT_EQ(e.ninho_preto.List[0].T, 136);
}

// The ant lists stay empty, so no body can be found. Game types 0 and 1 end even with two
// colonies, type 2 ends only when one colony is left, and type 3 goes on without a message. With
// more colonies, type 2 sends 0:10058, and event 5 follows only if the special transfer answers
// no.
TEST_F(Morte, SemCorpo) {
  struct Caso {
    std::int16_t jogo;
    std::int16_t colonias;
    bool transferir;
    std::int16_t fim;
    std::string depois;  // the events after the death's own
  };
  const Caso casos[] = {
      {0, 1, false, 1, ""},        {1, 2, false, 1, ""},         {2, 2, false, 0, " 0:10058 5"},
      {2, 3, true, 0, " 0:10058"}, {2, 1, false, 1, " 0:10056"}, {3, 2, false, 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(fmt::format("{} {}", c.jogo, c.colonias));
    SetUp();
    e.CurGameType = c.jogo;
    e.colonia_preta.ColonyTotal = c.colonias;
    // Starts at 1 so that the row can show it being cleared when the game ends and kept when it
    // does not.
    e.BlackWon = 1;
    registro.transferir = c.transferir;
    matar(4);
    EXPECT_EQ(e.IsGameOver, c.fim);
    EXPECT_EQ(e.BlackWon, c.fim ? 0 : 1);
    EXPECT_EQ(resumo(e.eventos), "10 7:1 0:10028" + c.depois);
  }
}

// Plane 7 selects no grid. These codes would animate on a valid plane, so here they must yield no
// animation and leave the black nest's grids and the yard terrain equal to the copy taken before.
TEST_F(Morte, PlanoInvalidoNaoEscreveNada) {
  e.CurGameType = 3;
  e.amarela.MePlane = 7;
  const Estado antes = e;
  for (std::int32_t codigo : {1, 2, 8, 10}) {
    SCOPED_TRACE(codigo);
    matar(codigo);
    EXPECT_EQ(animacao(e), nullptr);
    EXPECT_EQ(e.ninho_preto.LifeMap, antes.ninho_preto.LifeMap);
    EXPECT_EQ(e.ninho_preto.Map, antes.ninho_preto.Map);
    EXPECT_EQ(e.MapA, antes.MapA);
    // The state is not rebuilt between codes, so the events are dropped to let animacao look at
    // the next death alone.
    e.eventos.clear();
  }
}

}  // namespace
