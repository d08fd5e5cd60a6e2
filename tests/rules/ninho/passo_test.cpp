// The nest walk and one nest ant's step: ill-health death, nursing, food, digging, the common walk,
// eggs, the queen's two cells and patrol, on small hand-built nests.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "fixture/sorteio.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/ninho/ninho.hpp"
#include "rules/ninho/tabelas.hpp"
#include "rules/regras.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace nh = engine::rules::ninho;
using es::EntradaFormiga;
using es::Estado;
using es::TipoEvento;

// Modes that tell where a choice came from.
constexpr std::uint8_t MODO_OPERARIA = 21;
constexpr std::uint8_t MODO_SOLDADO = 22;
constexpr std::uint8_t MODO_ME = 23;
constexpr std::uint8_t MODO_POS_OVO = 24;  // modo_por_grupo[1]

// Gives 40 to 55 for groups 0 to 15, clear of the named modes 21 to 24, so a mode seen in an
// assertion tells both which table it came from and which group looked it up.
std::uint8_t modo_do_grupo(int g) {
  return static_cast<std::uint8_t>(40 + g);
}

// Each caste row repeats a single value, so the result shows which row was read whatever column
// the draw picks. Tests that must tell columns apart, or need sounds, take their own copy and
// change it.
nh::TabelasNinho tabelas_teste() {
  nh::TabelasNinho t;
  // Direction 0 is north and the index turns clockwise: 2 is (1, 0), east, and 4 is (0, 1), south.
  // Y grows downwards, so "below" in these tests means y + 1.
  t.dx8 = {0, 1, 1, 1, 0, -1, -1, -1};
  t.dy8 = {-1, -1, 0, 1, 1, 1, 0, -1};
  // A walker without an exit direction keeps its facing.
  for (std::size_t f = 0; f < 8; ++f) t.turn_tab[f].fill(static_cast<std::uint8_t>(f));
  t.modos_operaria = {{MODO_OPERARIA, MODO_OPERARIA, MODO_OPERARIA, MODO_OPERARIA, MODO_OPERARIA,
                       MODO_OPERARIA, MODO_OPERARIA, MODO_OPERARIA}};
  t.modos_soldado = {{MODO_SOLDADO, MODO_SOLDADO, MODO_SOLDADO, MODO_SOLDADO, MODO_SOLDADO,
                      MODO_SOLDADO, MODO_SOLDADO, MODO_SOLDADO}};
  for (std::size_t g = 0; g < 16; ++g) t.modo_por_grupo[g] = modo_do_grupo(static_cast<int>(g));
  // Must come after the loop, which has just put 41 here. Group 1 is the egg carrier, so this mode
  // marks an ant that has put its egg down, and also a red egg hatched as group 1.
  t.modo_por_grupo[1] = MODO_POS_OVO;
  t.castas_vermelhas = {{1, 1, 1, 1, 1, 1, 1, 1}, {200, 200, 200, 200, 200, 200, 200, 200}};
  t.vitoria_vermelha.fill(7);
  t.classe_luta.fill(0);
  for (auto& linha : t.chance_vitoria) linha.fill(5);
  t.borda_buraco = {81, 82, 83, 84, 85, 86, 87, 88};
  return t;
}

// Built once and shared as const by the tests, so one test cannot alter the tables of another. A
// test that needs different values calls tabelas_teste() and passes its copy to the step.
const nh::TabelasNinho& tabelas() {
  static const nh::TabelasNinho t = tabelas_teste();
  return t;
}

const engine::rules::amarela::TabelasAmarela& tabelas_amarela() {
  return engine::rules::amarela::tabelas_embutidas();
}

// Both nests open (terrain 0) with no exits known, healthy colonies, the yellow ant on the yard.
Estado estado_aberto() {
  Estado e = Estado::novo();
  for (int c = 0; c < 2; ++c) {
    auto& n = e.ninho(c);
    for (auto& b : n.Map.dados()) b = 0;
    // The ill-health threshold r & 0x15 is at most 21, so a colony at 100 loses no ant to it.
    // Tests about ill health set a lower value themselves.
    e.colonia(c).Health = 100;
    e.colonia(c).PopT = 50;
  }
  // With 1 here a black egg hatches without the survival draws, and a black worker draws its new
  // mode from the row instead of taking ModeMe. Tests of the other branch set it to 0.
  e.castas.ModeAuto = 1;
  e.castas.ModeMe = MODO_ME;
  // Eggs stand still on cycle 1: a type 7 egg stays 7. Tests that want growth or hatching set a
  // cycle such as 0 or 32.
  e.Cycle = 1;
  return e;
}

// Puts an ant in slot ListIndex of nest `ninho` and marks its cell; returns the slot.
std::size_t por(Estado& e, int ninho, int x, int y, std::uint8_t t, std::uint8_t m,
                std::uint8_t s = 0) {
  // The new slot is the old ListIndex, so slots follow the order of the calls, and the walk, which
  // runs from the end, steps the last ant placed first. ListIndex must still be a valid slot
  // number here, so tests that set it out of range do so after placing their ants.
  auto& n = e.ninho(ninho);
  const auto i = static_cast<std::size_t>(n.ListIndex);
  // The entry's fields run X, Y, M, T, S, while the parameters give type before mode. Both are
  // bytes, so swapping them would compile without complaint.
  n.List[i] = EntradaFormiga{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), m, t, s};
  n.ListIndex = static_cast<std::int16_t>(i + 1);
  // Overwrites whatever mark the cell had. A test that puts a nurse on an egg must write the egg's
  // type back, or the map shows the nurse instead.
  n.LifeMap.escrever(x, y, t);
  return i;
}

// Steps one ant alone, without the walk around it, so the first draw after the seed is this ant's
// preamble. The ant's position, type and mode are copied out of its slot first; tests therefore
// read the outcome from the list and maps in e.
void passo(Estado& e, int ninho, std::size_t i, const nh::TabelasNinho& t = tabelas()) {
  const EntradaFormiga s = e.ninho(ninho).List[i];
  nh::FormigaNinho f{
      i, e, t, tabelas_amarela(), s.X, s.Y, s.T, s.M, static_cast<std::uint8_t>(ninho)};
  nh::passo_formiga_ninho(f);
}

using fixture::sorteios;

// The first SRand1 word whose next six draws satisfy `aceita`.
std::uint16_t semente_onde(const std::function<bool(const std::vector<std::uint16_t>&)>& aceita) {
  // A result of 0 means no word fits. ADD_FAILURE marks the test failed but does not stop it, so 1
  // is returned to let the caller go on with a usable seed.
  const std::uint16_t w = fixture::palavra_onde(6, aceita);
  if (w == 0) ADD_FAILURE() << "no seed fits";
  return w == 0 ? 1 : w;
}

// The preamble's first draw does not test for ill health.
bool sem_doenca(const std::vector<std::uint16_t>& r) {
  // When the low byte is not 0 the preamble takes just this one draw, so r[1] is the first draw of
  // the behaviour under test. The other predicates rely on that numbering.
  return (r[0] & 0xFF) != 0;
}

// A type byte holds the colour in bit 7 (128 is red), the group in bits 3 to 6 and the facing in
// bits 0 to 2. For example 138 = 128 + 8 + 2 is red, group 1, facing east. The group comes back
// without the colour, so both nests can share expected values.
int grupo_de(std::uint8_t t) {
  return es::grupo(t);
}

// ---------------------------------------------------------------------------------------------
// The preamble

TEST(PassoNinho, MorteDeDoencaSoAbaixoDoLimiarESemRainhas) {
  // r1 & 0xFF = 0 calls for a second draw; r2 & 0x15 is the threshold the health must reach.
  const std::uint16_t limiar21 =
      semente_onde([](const auto& r) { return (r[0] & 0xFF) == 0 && (r[1] & 0x15) == 21; });
  // 0x15 has bits 0, 2 and 4, so the threshold lies between 0 and 21. These two seeds pin both
  // ends of that range.
  const std::uint16_t limiar0 =
      semente_onde([](const auto& r) { return (r[0] & 0xFF) == 0 && (r[1] & 0x15) == 0; });
  struct Caso {
    std::uint8_t tipo, modo;
    std::int16_t saude;
    std::uint16_t semente;
    bool morre;
  };
  // Death needs health strictly below the threshold: with 21, health 20 dies and 21 lives; with 0,
  // health 0 lives and -1 dies. Type 104 is group 13, the queen's rear, which survives even at -5.
  const Caso casos[] = {
      {18, 13, 20, limiar21, true}, {18, 13, 21, limiar21, false}, {18, 13, 0, limiar0, false},
      {18, 13, -1, limiar0, true},  {104, 9, -5, limiar21, false},  // a queen's rear never dies of
                                                                    // ill health
  };
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.colonia(0).Health = c.saude;
    e.semente_srand1 = c.semente;
    const std::size_t i = por(e, 0, 30, 30, c.tipo, c.modo);
    passo(e, 0, i);
    const auto& s = e.ninho_preto.List[i];
    EXPECT_EQ(s.T == 0, c.morre) << int(c.modo) << " " << c.saude;
    EXPECT_EQ(e.colonia_preta.AntsExpired, c.morre ? 1 : 0);
    if (c.morre) {
      EXPECT_EQ(e.ninho_preto.LifeMap.ler(30, 30), 0);
      // Nothing after the two draws.
      std::uint16_t w = c.semente;
      engine::rules::rng::avancar_srand1(w);
      engine::rules::rng::avancar_srand1(w);
      EXPECT_EQ(e.semente_srand1, w);
    }
    // The ant's mode is counted even in the rows where it dies during the same step.
    EXPECT_EQ(e.contagem_modos[0][c.modo], 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Eggs

TEST(PassoNinho, OvoPretoNasceDoGrupoDeMakeMe) {
  struct Caso {
    std::int16_t make_me;
    std::uint8_t tipo, modo;
  };
  // The hatched type is group * 8 + 2, the group being the low four bits of MakeMe. So 40 & 15 = 8
  // gives 66, and -1 & 15 = 15 gives 122.
  const Caso casos[] = {
      {2, 18, 1},                  // a worker nurses first
      {6, 50, MODO_SOLDADO},       // soldiers draw from their row
      {3, 26, modo_do_grupo(3)},   // other groups take modo_por_grupo
      {40, 66, modo_do_grupo(8)},  // only the group bits of a saved value count
      {-1, 122, modo_do_grupo(15)},
  };
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    // On cycle 0 an egg moves on, and type 7 is its last stage, so this step hatches it. S starts
    // at 5 to show that hatching clears it.
    e.Cycle = 0;
    e.castas.MakeMe = c.make_me;
    e.semente_srand1 = semente_onde(sem_doenca);
    const std::size_t i = por(e, 0, 20, 20, 7, 8, 5);
    passo(e, 0, i);
    const auto& s = e.ninho_preto.List[i];
    EXPECT_EQ(s.T, c.tipo) << c.make_me;
    EXPECT_EQ(s.M, c.modo) << c.make_me;
    EXPECT_EQ(s.S, 0);
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(20, 20), c.tipo);
  }
}

TEST(PassoNinho, OvoPretoComModeAutoZeroSobreviveSoComUmSorteioMultiploDe255) {
  struct Caso {
    std::function<bool(std::uint16_t, std::uint16_t)> sorteio;
    std::uint16_t nivel;
    bool vive;
  };
  // Levels 100 and 127 both give 0 when divided by 128, so the egg needs one of its two draws to
  // leave remainder 0. Level 65535 gives 511, above the largest possible remainder, 254. The cases
  // hold this lambda by reference, so it must outlive them.
  const auto zero = [](std::uint16_t r) { return r % 255 == 0; };
  const Caso casos[] = {
      {[&](auto a, auto b) { return zero(a) && !zero(b); }, 100, true},
      {[&](auto a, auto b) { return !zero(a) && zero(b); }, 127, true},
      {[&](auto a, auto b) { return !zero(a) && !zero(b); }, 127, false},
      // modeLevels[2] / 128 = 511 lets every egg live.
      {[&](auto a, auto b) { return !zero(a) && !zero(b); }, 65535, true},
  };
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.Cycle = 0;
    e.castas.ModeAuto = 0;
    e.castas.MakeMe = 2;
    e.castas.modeLevels[2] = c.nivel;
    const std::uint16_t semente =
        semente_onde([&](const auto& r) { return sem_doenca(r) && c.sorteio(r[1], r[2]); });
    e.semente_srand1 = semente;
    const std::size_t i = por(e, 0, 20, 20, 7, 8);
    passo(e, 0, i);
    const auto& s = e.ninho_preto.List[i];
    EXPECT_EQ(s.T, c.vive ? 18 : 0) << c.nivel;
    EXPECT_EQ(e.TotalEggsDiedB, c.vive ? 0 : 1);
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(20, 20), s.T);
    // Three draws: the preamble's and the egg's two.
    EXPECT_EQ(e.semente_srand1, sorteios(semente, 3)[2]);
  }
}

// The strategy picks the row: 5 and -1 end on row 1, the last one, while 7 is expected to read row
// 0. Byte 200 is 0xC8, whose low four bits are 8, so the hatched type is 128 + 8 * 8 + 2 = 194.
TEST(PassoNinho, OvoVermelhoTomaACastaDaLinhaDaEstrategia) {
  struct Caso {
    std::int16_t estrategia;
    std::uint8_t tipo, modo;
  };
  // Row 0 holds group 1, row 1 the unvalidated byte 200 (group 8); rows beyond the last clamp.
  const Caso casos[] = {
      {0, 138, MODO_POS_OVO}, {1, 194, modo_do_grupo(8)},  {5, 194, modo_do_grupo(8)},
      {7, 138, MODO_POS_OVO}, {-1, 194, modo_do_grupo(8)},
  };
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.Cycle = 0;
    e.colonia_vermelha.StrategicMode = c.estrategia;
    e.semente_srand1 = semente_onde(sem_doenca);
    const std::size_t i = por(e, 1, 20, 20, 135, 8);
    passo(e, 1, i);
    const auto& s = e.ninho_vermelho.List[i];
    EXPECT_EQ(s.T, c.tipo) << c.estrategia;
    EXPECT_EQ(s.M, c.modo) << c.estrategia;
  }
}

TEST(PassoNinho, OvoSeDesenvolveNoRitmoDoTamanhoDaColonia) {
  struct Caso {
    int ninho;
    std::int16_t pop, ciclo;
    std::uint8_t tipo, esperado;
  };
  // Small colonies raise eggs faster. A black egg moves on at cycle 32 with 2 ants, but with 3 it
  // waits and moves at cycle 128; a red one moves at 32 with 1 ant and not with 2. The last two
  // rows show a colony of 50 growing on cycle 0 and not on cycle 1.
  const Caso casos[] = {
      {0, 2, 32, 3, 4},     {0, 3, 32, 3, 3},     {0, 3, 128, 3, 4}, {1, 1, 32, 131, 132},
      {1, 2, 32, 131, 131}, {1, 0, 64, 129, 129}, {0, 50, 0, 6, 7},  {0, 50, 1, 7, 7},
  };
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.Cycle = c.ciclo;
    e.colonia(c.ninho).PopT = c.pop;
    e.semente_srand1 = semente_onde(sem_doenca);
    // S starts at 9 and must end at 0 in the rows where the egg does not grow as well, so the
    // clearing does not depend on growth.
    const std::size_t i = por(e, c.ninho, 20, 20, c.tipo, 8, 9);
    passo(e, c.ninho, i);
    const auto& s = e.ninho(c.ninho).List[i];
    EXPECT_EQ(s.T, c.esperado) << c.ninho << " " << c.pop << " " << c.ciclo;
    EXPECT_EQ(s.M, 8);
    EXPECT_EQ(s.S, 0);
    EXPECT_EQ(e.ninho(c.ninho).LifeMap.ler(20, 20), c.esperado);
  }
}

// ---------------------------------------------------------------------------------------------
// Nursing

TEST(PassoNinho, AmaVermelhaSoViraParaNorteNordesteSulESudoeste) {
  std::set<int> viradas;
  for (std::uint32_t semente = 1; semente < 3000; semente += 7) {
    Estado e = estado_aberto();
    e.colonia_vermelha.Health = -1;  // never re-draws its mode
    e.semente_srand1 = static_cast<std::uint16_t>(semente);
    // The nurse faces 2, east, so a result of 2 means she did not turn. That is why 2 passes the
    // check below but is left out of the set of turns.
    const std::size_t i = por(e, 1, 30, 30, 128 | 16 | 2, 1);
    passo(e, 1, i);
    const auto& s = e.ninho_vermelho.List[i];
    if (s.T == 0) continue;  // died of ill health
    const int d = s.T & 7;
    EXPECT_TRUE(d == 0 || d == 1 || d == 2 || d == 4 || d == 5) << semente << " " << d;
    if (d != 2) viradas.insert(d);
  }
  // The turn's two draws are consecutive shift-register words: after r % 4 = 0 the next word's
  // bits 0 and 2 are equal, so only north and south-west come out; any draw in between would
  // let north-east and south through.
  EXPECT_EQ(viradas, (std::set<int>{0, 5}));
}

TEST(PassoNinho, AmaVermelhaPegaOOvoDaSuaCelula) {
  Estado e = estado_aberto();
  // A red nurse picks up only on a draw with r % 4 = 0, so the seed fixes r[1]. The black nurse's
  // test needs no such condition.
  e.semente_srand1 = semente_onde([](const auto& r) { return sem_doenca(r) && r[1] % 4 == 0; });
  const std::size_t ovo = por(e, 1, 30, 30, 131, 8);
  const std::size_t ama = por(e, 1, 30, 30, 128 | 16 | 3, 1);
  // Placing the nurse replaced the egg's mark on the shared cell with 147. The egg's 131 is put
  // back so that she finds it, and the last check shows the step leaves it there.
  e.ninho_vermelho.LifeMap.escrever(30, 30, 131);
  passo(e, 1, ama);
  EXPECT_EQ(e.ninho_vermelho.List[ovo].T, 0);
  EXPECT_EQ(e.ninho_vermelho.List[ama].T, 128 | 8 | 3);
  EXPECT_EQ(e.ninho_vermelho.List[ama].X, 30);
  EXPECT_EQ(e.ninho_vermelho.LifeMap.ler(30, 30), 131);  // not written
}

TEST(PassoNinho, CarregadoraPretaNoFundoPousaOOvoConformeOOcupante) {
  struct Caso {
    std::uint8_t ocupante;
    bool pousa;
  };
  // 8 is a carrier facing north, as the carrier itself may be; 9 and above do not hold it back.
  const Caso casos[] = {{8, false}, {9, true}, {0, true}, {5, false}, {200, true}};
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.semente_srand1 = semente_onde(sem_doenca);
    // The load 8 | 3 carries the egg's stage in its low three bits. Putting it down creates a type
    // 3 egg in a new slot and leaves S at 8.
    const std::size_t i = por(e, 0, 30, 30, 8 | 2, 1, 8 | 3);
    e.ninho_preto.LifeMap.escrever(30, 30, c.ocupante);
    passo(e, 0, i);
    const auto& s = e.ninho_preto.List[i];
    if (c.pousa) {
      EXPECT_EQ(grupo_de(s.T), 2) << int(c.ocupante);
      EXPECT_EQ(s.S, 8);
      // The new mode is looked up with group 1, the group the ant had while carrying, although she
      // already counts as group 2 by the end of the step.
      EXPECT_EQ(s.M, MODO_POS_OVO);
      ASSERT_EQ(e.ninho_preto.ListIndex, 2);
      const auto& ovo = e.ninho_preto.List[1];
      EXPECT_EQ(ovo.T, 3);
      EXPECT_EQ(ovo.M, 8);
      EXPECT_EQ(ovo.X, 30);
      EXPECT_EQ(ovo.Y, 30);
    } else {
      EXPECT_EQ(grupo_de(s.T), 1) << int(c.ocupante);
      EXPECT_EQ(s.S, 8 | 3);
      EXPECT_EQ(s.M, 1);
      EXPECT_EQ(e.ninho_preto.ListIndex, 1);
    }
  }
}

TEST(PassoNinho, AmaPretaPegaUmOvoPreto) {
  Estado e = estado_aberto();
  e.semente_srand1 = semente_onde(sem_doenca);
  const std::size_t ovo = por(e, 0, 30, 30, 5, 8);
  const std::size_t ama = por(e, 0, 30, 30, 16 | 4, 1);
  e.ninho_preto.LifeMap.escrever(30, 30, 5);
  passo(e, 0, ama);
  EXPECT_EQ(e.ninho_preto.List[ovo].T, 0);
  EXPECT_EQ(e.ninho_preto.List[ama].T, 8 | 4);
  // The black nurse keeps the egg's type in S while her own type turns into group 1 with the same
  // facing. The egg's slot is freed, so the egg now exists only as her load.
  EXPECT_EQ(e.ninho_preto.List[ama].S, 5);
}

// ---------------------------------------------------------------------------------------------
// Food, digging and the common walk

TEST(PassoNinho, ComidaGuardadaSobeACelulaEAComidaDaColonia) {
  struct Caso {
    int ninho;
    std::uint8_t terreno, depois;
  };
  // Piles run from 16 to 19. Terrain 0 or 15 starts a pile at 16, a pile grows by one up to 19,
  // and 23 is left as it is. The colony's Food goes from 7 to 8 in each row, even where the
  // terrain cannot rise.
  const Caso casos[] = {{0, 0, 16},  {0, 15, 16}, {0, 16, 17},
                        {1, 18, 19}, {1, 19, 19}, {0, 23, 23}};
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.colonia(c.ninho).Food = 7;
    e.semente_srand1 = semente_onde(sem_doenca);
    e.ninho(c.ninho).Map.escrever(30, 30, c.terreno);
    const std::uint8_t cor = c.ninho == 0 ? 0 : 128;
    const std::size_t i = por(e, c.ninho, 30, 30, static_cast<std::uint8_t>(cor | 24 | 6), 3);
    passo(e, c.ninho, i);
    const auto& s = e.ninho(c.ninho).List[i];
    EXPECT_EQ(e.ninho(c.ninho).Map.ler(30, 30), c.depois) << int(c.terreno);
    EXPECT_EQ(e.colonia(c.ninho).Food, 8);
    EXPECT_EQ(s.T, cor | 16 | 6);  // the load is gone, the facing stays
    // The mode comes from group 3, the food carrier she was, giving 43, although her type is
    // already group 2.
    EXPECT_EQ(s.M, modo_do_grupo(3));
    EXPECT_EQ(s.X, 30);
  }
}

TEST(PassoNinho, CavarPedeOSomDaColonia) {
  struct Caso {
    int ninho;
    std::optional<std::uint16_t> preta, vermelha;
    bool cavavel;  // earth above and below the target
    std::optional<std::uint16_t> som;
  };
  // A colony without a sound still digs, only silently. The last two rows do have sounds but the
  // dig is refused, which shows that the sound belongs to a finished dig and not to the attempt.
  const Caso casos[] = {
      {0, 700, 800, true, 700},
      {1, 700, 800, true, 800},
      {0, std::nullopt, 800, true, std::nullopt},
      {1, 700, std::nullopt, true, std::nullopt},
      {0, 700, 800, false, std::nullopt},
      {1, 700, 800, false, std::nullopt},
  };
  for (const Caso& c : casos) {
    nh::TabelasNinho t = tabelas_teste();
    t.sons.cavar_preta = c.preta;
    t.sons.cavar_vermelha = c.vermelha;
    Estado e = estado_aberto();
    auto& n = e.ninho(c.ninho);
    // The only way deeper is east, into earth.
    n.ExitMap.escrever(29, 31, 10);
    n.ExitMap.escrever(30, 31, 9);
    n.Map.escrever(30, 31, 40);
    n.Map.escrever(30, 32, 40);
    // The target (30, 31) can be dug only with earth both above and below it. Leaving out the cell
    // above, which stays open at 0, is enough to have the dig refused.
    if (c.cavavel) n.Map.escrever(30, 30, 40);
    e.semente_srand1 = semente_onde(sem_doenca);
    const std::uint8_t cor = c.ninho == 0 ? 0 : 128;
    const std::size_t i = por(e, c.ninho, 29, 31, static_cast<std::uint8_t>(cor | 16 | 2), 4);
    passo(e, c.ninho, i, t);
    const auto& s = n.List[i];
    if (c.cavavel) {
      EXPECT_LT(*n.Map.ler(30, 31), 8) << c.ninho;
      EXPECT_EQ(e.colonia(c.ninho).TilesDug, 1);
      EXPECT_EQ(s.T, cor | 40 | 2);  // carrying earth
      EXPECT_EQ(s.M, 5);
      EXPECT_EQ(s.X, 30);
    } else {
      // A refused dig: red ants fall back to wandering, black ones re-draw.
      EXPECT_EQ(n.Map.ler(30, 31), 40);
      EXPECT_EQ(s.T, cor | 16 | 2);
      // The black ant's new mode is known without fixing a draw, because each column of the worker
      // row holds the same value.
      EXPECT_EQ(s.M, c.ninho == 1 ? 0 : MODO_OPERARIA);
      EXPECT_EQ(s.X, 29);
    }
    std::vector<std::uint16_t> sons;
    // Gathers each sound event, so the comparison below catches a missing sound, a wrong one and a
    // repeated one alike.
    for (const auto& ev : e.eventos)
      if (ev.de_tipo(TipoEvento::som)) sons.push_back(ev.valor1);
    EXPECT_EQ(sons, c.som ? std::vector<std::uint16_t>{*c.som} : std::vector<std::uint16_t>{});
  }
}

TEST(PassoNinho, ParedeGastaOValorDeSaidaEFazCavar) {
  struct Caso {
    int ninho;
    std::uint8_t saida, grupo;
    std::uint8_t saida_depois, grupo_depois, modo_depois;
  };
  // Bumping into a wall lowers the cell's exit value by one: 5 becomes 4. From 0 the black nest
  // wraps round to 255 while the red one stays at 0. Black group 5 drops to 2 and red group 9 to
  // 6, both going on to dig in mode 4; group 3 keeps its group and mode 2.
  const Caso casos[] = {
      {0, 0, 2, 255, 2, 4}, {1, 0, 2, 0, 2, 4},   {0, 5, 5, 4, 2, 4},
      {1, 5, 9, 4, 6, 4},   {0, 0, 3, 255, 3, 2}, {1, 7, 6, 6, 6, 4},
  };
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    auto& n = e.ninho(c.ninho);
    n.ExitMap.escrever(30, 30, c.saida);
    n.Map.escrever(30, 29, 48);  // north of the walker: a wall
    e.semente_srand1 = semente_onde(sem_doenca);
    const std::uint8_t cor = c.ninho == 0 ? 0 : 128;
    const std::size_t i =
        por(e, c.ninho, 30, 30, static_cast<std::uint8_t>(cor | (c.grupo << 3)), 2);
    passo(e, c.ninho, i);
    const auto& s = n.List[i];
    EXPECT_EQ(n.ExitMap.ler(30, 30), c.saida_depois) << c.ninho << " " << int(c.saida);
    EXPECT_EQ(grupo_de(s.T), c.grupo_depois) << int(c.grupo);
    EXPECT_EQ(s.M, c.modo_depois) << int(c.grupo);
    EXPECT_EQ(s.X, 30);
    EXPECT_EQ(s.Y, 30);
  }
}

// ---------------------------------------------------------------------------------------------
// The queen

TEST(PassoNinho, RainhaVerificaAsDuasCelulas) {
  // Front: group 12 facing north at (30, 30), rear below it at (30, 31).
  struct Caso {
    int ninho;
    bool frente, traseira;
    std::int16_t rainhas;
    bool frente_vive, traseira_vive;
    std::int16_t rainhas_depois;
  };
  // A front without a rear dies and takes one from Queens, with no floor: the red row goes from 0
  // to -1. A rear without a front dies in the same way when Queens is 1, but the black rear with
  // Queens at 0 lives on.
  const Caso casos[] = {
      {0, true, true, 1, true, true, 1},     {0, true, false, 1, false, false, 0},
      {1, true, false, 0, false, false, -1}, {0, false, true, 1, false, false, 0},
      {1, false, true, 1, false, false, 0},  {0, false, true, 0, false, true, 0},
  };
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.colonia(c.ninho).Health = 1000;  // health is high: only the cells decide
    e.colonia(c.ninho).Queens = c.rainhas;
    const std::uint8_t cor = c.ninho == 0 ? 0 : 128;
    // A front that draws r % 64 != 0 does only the rear check.
    e.semente_srand1 = semente_onde([](const auto& r) { return sem_doenca(r) && r[1] % 64 != 0; });
    std::optional<std::size_t> frente, traseira;
    // The rear is placed first so that the front gets the higher slot. The walk goes from the last
    // slot down, so the front steps first and the seed's draws r[0] and r[1] are hers.
    if (c.traseira) traseira = por(e, c.ninho, 30, 31, static_cast<std::uint8_t>(cor | 104), 9);
    if (c.frente) frente = por(e, c.ninho, 30, 30, static_cast<std::uint8_t>(cor | 96), 9);
    nh::passo_ninho(e, tabelas(), tabelas_amarela(), static_cast<std::uint8_t>(c.ninho));
    auto& n = e.ninho(c.ninho);
    if (frente) {
      EXPECT_EQ(n.List[*frente].T != 0, c.frente_vive) << c.ninho << c.frente << c.traseira;
      EXPECT_EQ(n.LifeMap.ler(30, 30), c.frente_vive ? (cor | 96) : 0);
    }
    if (traseira) {
      EXPECT_EQ(n.List[*traseira].T != 0, c.traseira_vive) << c.ninho << c.frente << c.traseira;
      EXPECT_EQ(n.LifeMap.ler(30, 31), c.traseira_vive ? (cor | 104) : 0);
    }
    EXPECT_EQ(e.colonia(c.ninho).Queens, c.rainhas_depois);
  }
}

TEST(PassoNinho, RainhaSemSaudeMorreComMensagem) {
  for (int ninho = 0; ninho < 2; ++ninho) {
    Estado e = estado_aberto();
    e.colonia(ninho).Health = 0;
    e.colonia(ninho).Queens = 1;
    // The front goes on to the health check only when r % 64 = 0. With any other remainder she
    // would do just the rear check.
    e.semente_srand1 = semente_onde([](const auto& r) { return sem_doenca(r) && r[1] % 64 == 0; });
    const std::uint8_t cor = ninho == 0 ? 0 : 128;
    const std::size_t i = por(e, ninho, 30, 30, static_cast<std::uint8_t>(cor | 96), 9);
    passo(e, ninho, i);
    EXPECT_EQ(e.ninho(ninho).List[i].T, 0);
    EXPECT_EQ(e.ninho(ninho).LifeMap.ler(30, 30), 0);
    ASSERT_EQ(e.eventos.size(), 1U);
    EXPECT_TRUE(e.eventos[0].de_tipo(TipoEvento::mensagem));
    // The message number depends on the colony: 10015 for black, 10016 for red.
    EXPECT_EQ(e.eventos[0].valor1, ninho == 0 ? 10015 : 10016);
  }
}

TEST(PassoNinho, TraseiraPoeOvoAtrasDeSiQueSoAgeNoTickSeguinte) {
  for (int ninho = 0; ninho < 2; ++ninho) {
    Estado e = estado_aberto();
    e.Cycle = 32;
    // With Queens at 0 the rear survives without a front, so the test can place her alone.
    e.colonia(ninho).Queens = 0;
    e.colonia(ninho).Health = 200;  // at least any r % 128
    e.colonia(ninho).EatCount = 0;
    // Makes the restart value exact: laying takes EatCount from 0 to -1, it restarts at 64 / 32 =
    // 2, and health drops from 200 to 199.
    e.colonia(ninho).PopT = 64;
    e.semente_srand1 = semente_onde(sem_doenca);
    const std::uint8_t cor = ninho == 0 ? 0 : 128;
    // A rear facing north lays into the cell south of it.
    por(e, ninho, 30, 31, static_cast<std::uint8_t>(cor | 104), 9);
    nh::passo_ninho(e, tabelas(), tabelas_amarela(), static_cast<std::uint8_t>(ninho));
    auto& n = e.ninho(ninho);
    ASSERT_EQ(n.ListIndex, 2) << ninho;
    EXPECT_EQ(n.List[1].T, ninho == 0 ? 1 : 129);
    EXPECT_EQ(n.List[1].M, 8);
    EXPECT_EQ(n.List[1].X, 30);
    EXPECT_EQ(n.List[1].Y, 32);
    EXPECT_EQ(e.colonia(ninho).LastEgg, (es::Ponto{30, 32}));
    EXPECT_EQ(e.TotalEggsLaidB, ninho == 0 ? 1 : 0);
    // EatCount fell below 0: it restarts at PopT / 32 and costs one health.
    EXPECT_EQ(e.colonia(ninho).EatCount, 2);
    EXPECT_EQ(e.colonia(ninho).Health, 199);
    EXPECT_EQ(e.formiga_atual, 0);
    // The egg is appended in slot 1 while the walk, heading down from the end, is already at slot
    // 0. It is therefore reached only in the next tick, which the second walk below confirms.
    EXPECT_EQ(e.contagem_modos[ninho][8], 0);  // the new egg waits
    EXPECT_EQ(e.contagem_modos[ninho][9], 1);
    // The counts add up from one walk to the next, so they are cleared to see the second tick by
    // itself.
    e.contagem_modos = {};
    e.Cycle = 33;
    nh::passo_ninho(e, tabelas(), tabelas_amarela(), static_cast<std::uint8_t>(ninho));
    EXPECT_EQ(e.contagem_modos[ninho][8], 1);
  }
}

TEST(PassoNinho, VagarSorteiaUmNovoModoUmaVezEm32) {
  struct Caso {
    int ninho;
    std::uint8_t grupo;
    std::int16_t mode_auto;
    bool novo_modo;  // r % 32 = 0
    int esperado;    // -1: the worker row's entry r & 5
  };
  // When r % 32 = 0, black groups 2 and 6 take ModeMe if ModeAuto is 0. With ModeAuto at 1, or in
  // the red nest, the worker row decides. Group 3 uses its own entry, 43. In the last row the draw
  // fails and mode 0 stays.
  const Caso casos[] = {
      {0, 2, 0, true, MODO_ME}, {0, 6, 0, true, MODO_ME}, {0, 2, 1, true, -1},
      {1, 2, 0, true, -1},      {0, 3, 0, true, 43},      {0, 2, 0, false, 0},
  };
  nh::TabelasNinho t = tabelas_teste();
  // Here the columns must differ, so that the index can be read back from the mode: 50 + (r & 5)
  // can be 50, 51, 54 or 55.
  t.modos_operaria = {{50, 51, 52, 53, 54, 55, 56, 57}};
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.castas.ModeAuto = c.mode_auto;
    const std::uint16_t semente = semente_onde(
        [&](const auto& r) { return sem_doenca(r) && (r[1] % 32 == 0) == c.novo_modo; });
    e.semente_srand1 = semente;
    const std::uint8_t cor = c.ninho == 0 ? 0 : 128;
    const std::size_t i =
        por(e, c.ninho, 30, 30, static_cast<std::uint8_t>(cor | (c.grupo << 3) | 2), 0);
    passo(e, c.ninho, i, t);
    // Index 2 is the third draw: the preamble takes the first, the 1 in 32 test the second, and
    // the column the third.
    const int esperado = c.esperado >= 0 ? c.esperado : 50 + (sorteios(semente, 3)[2] & 5);
    EXPECT_EQ(e.ninho(c.ninho).List[i].M, esperado) << c.ninho << " " << int(c.grupo);
  }
}

TEST(PassoNinho, EnterradaEsperaChaoAbertoVirandoEPodeMorrer) {
  struct Caso {
    std::uint8_t terreno;
    int giro;  // r1 % 3
    bool morre;
    std::uint8_t tipo, modo;
  };
  // Terrain 19 counts as open, so the ant leaves mode 17 with its facing unchanged; 20 still
  // buries it. While buried it turns by r % 3 - 1, so facing 3 becomes 2, 3 or 4, and it dies when
  // the next draw is a multiple of 100.
  const Caso casos[] = {
      {19, 0, false, 16 | 3, MODO_OPERARIA},
      {20, 0, false, 16 | 2, 17},
      {40, 1, false, 16 | 3, 17},
      {40, 2, false, 16 | 4, 17},
      {40, 1, true, 0, 17},
  };
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.ninho_preto.Map.escrever(30, 30, c.terreno);
    e.semente_srand1 = semente_onde([&](const auto& r) {
      return sem_doenca(r) && static_cast<int>(r[1] % 3) == c.giro && (r[2] % 100 == 0) == c.morre;
    });
    const std::size_t i = por(e, 0, 30, 30, 16 | 3, 17);
    passo(e, 0, i);
    const auto& s = e.ninho_preto.List[i];
    EXPECT_EQ(s.T, c.tipo) << int(c.terreno) << " " << c.giro;
    EXPECT_EQ(s.M, c.modo);
    // The cell follows the ant's new type, so a turn shows on the map as well, and a death leaves
    // it at 0.
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(30, 30), c.tipo);
    EXPECT_EQ(e.colonia_preta.AntsExpired, c.morre ? 1 : 0);
  }
}

// ---------------------------------------------------------------------------------------------
// The walk, patrol, the egg's cost

TEST(PassoNinho, CaminhadaDoFimParaOComecoPulaVagasLivres) {
  Estado e = estado_aberto();
  e.semente_srand1 = 0x1234;
  por(e, 0, 10, 10, 16, 13);
  por(e, 0, 11, 10, 0, 13);  // a free slot
  por(e, 0, 12, 10, 16, 17);
  // Set after the ants are placed, because por() uses ListIndex as the next slot.
  e.ninho_preto.ListIndex = 900;  // beyond the list: only 500 slots are walked
  nh::passo_ninho(e, tabelas(), tabelas_amarela(), 0);
  EXPECT_EQ(e.formiga_atual, 0);
  // Two slots hold mode 13 but one of them has type 0, so a count of 1 shows that the free slot is
  // skipped.
  EXPECT_EQ(e.contagem_modos[0][13], 1);
  EXPECT_EQ(e.contagem_modos[0][17], 1);
  // With a negative ListIndex no slot is walked, so the cleared counts stay at 0.
  e.ninho_preto.ListIndex = -3;
  e.contagem_modos = {};
  nh::passo_ninho(e, tabelas(), tabelas_amarela(), 0);
  EXPECT_EQ(e.contagem_modos[0][13], 0);
}

TEST(PassoNinho, PatrulhaViraModo15ComFlyAwayAcimaDe100) {
  struct Caso {
    std::int16_t fly_away;
    bool novo_modo;  // r % 32 = 0
    std::uint8_t modo;
  };
  // The limit is strict: 101 forces mode 15 whatever the draw, while at 100 the patrolling ant
  // keeps mode 14 or, when r % 32 = 0, draws again from the soldier row.
  const Caso casos[] = {
      {101, true, 15}, {101, false, 15}, {100, false, 14}, {100, true, MODO_SOLDADO}};
  for (const Caso& c : casos) {
    Estado e = estado_aberto();
    e.colonia_preta.FlyAway = c.fly_away;
    e.semente_srand1 = semente_onde(
        [&](const auto& r) { return sem_doenca(r) && (r[1] % 32 == 0) == c.novo_modo; });
    const std::size_t i = por(e, 0, 30, 30, 48 | 2, 14);
    passo(e, 0, i);
    EXPECT_EQ(e.ninho_preto.List[i].M, c.modo) << c.fly_away << c.novo_modo;
  }
}

TEST(CustoDoOvo, EatCountAbaixoDeZeroCustaSaude) {
  struct Caso {
    int colonia;
    std::int16_t eat, saude, sempre_saudavel;
    std::int16_t eat_depois, saude_depois;
  };
  // EatCount drops by one: 3 becomes 2 at no cost. From 0 it falls below zero, restarts at 100 /
  // 32 = 3 and costs one health. AlwaysHealthy spares the black colony but not the red one, and
  // health already at 0 does not go lower.
  const Caso casos[] = {
      {0, 3, 10, 0, 2, 10}, {0, 0, 10, 0, 3, 9}, {0, 0, 10, 1, 3, 10},
      {1, 0, 10, 1, 3, 9},  {1, 0, 0, 0, 3, 0},
  };
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    auto& b = e.colonia(c.colonia);
    b.EatCount = c.eat;
    b.Health = c.saude;
    b.PopT = 100;
    e.AlwaysHealthy = c.sempre_saudavel;
    e.custo_do_ovo(c.colonia);
    EXPECT_EQ(b.EatCount, c.eat_depois);
    EXPECT_EQ(b.Health, c.saude_depois);
  }
}

TEST(ComerSeHouverComida, SoNumMonteDeComida) {
  // 16 and 19 are the ends of the food pile range, 15 and 20 the values just outside it. On a
  // pile, one meal takes 1 from Food and adds 5 to EatCount; off it, both stay as they were.
  for (const std::uint8_t t :
       {std::uint8_t{15}, std::uint8_t{16}, std::uint8_t{19}, std::uint8_t{20}}) {
    Estado e = estado_aberto();
    e.colonia_vermelha.Food = 5;
    e.colonia_vermelha.PopT = 1000;  // five meals raise no health
    e.ninho_vermelho.Map.escrever(3, 4, t);
    e.comer_se_houver_comida(1, 3, 4);
    const bool monte = t >= 16 && t <= 19;
    EXPECT_EQ(e.colonia_vermelha.Food, monte ? 4 : 5) << int(t);
    EXPECT_EQ(e.colonia_vermelha.EatCount, monte ? 5 : 0);
  }
}

TEST(RegrasNinho, CaminhaComAsTabelasCarregadas) {
  engine::rules::regras::Regras r;
  Estado e = estado_aberto();
  por(e, 1, 10, 10, 128 | 16, 13);
  // The walk started through Regras uses the tables held in the object, so they must be in place
  // before r.ninho is called.
  r.ninho_tabelas = tabelas_teste();
  r.ninho(e, 1);
  EXPECT_EQ(e.contagem_modos[1][13], 1);
}

}  // namespace
