// The surface ants' single steps on small hand-built yards: the edge rule at every kind of border
// cell, the roaming direction, food pick-up on yard and house tiles, walls (Barrier and the cells
// off the yard), nestmates, fights between the colonies, the yellow ant, the scent a step lays
// and spends, and the nest entry with its full and compacted lists. Every case counts its SRand1
// draws.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "fixture/passos.hpp"
#include "fixture/sorteio.hpp"
#include "rules/estado/estado.hpp"
#include "rules/feromonios.hpp"
#include "rules/regras.hpp"
#include "rules/superficie/superficie.hpp"

namespace {

namespace sup = engine::rules::superficie;
namespace fe = engine::rules::feromonios;
using engine::rules::estado::EntradaFormiga;
using engine::rules::estado::Estado;
using engine::rules::estado::grupo;
using sup::OpcoesPasso;
using sup::TabelasSuperficie;

// A type byte packs three things: bit 7 is the colony (set for red), bits 3 to 6 are the group,
// and the low three bits are the facing. So 0x90 is red with group 2, and these constants leave
// the facing at 0 for a case to OR in.
constexpr std::uint8_t PRETA_OPERARIA = 0x10;     // group 2
constexpr std::uint8_t PRETA_SOLDADO = 0x30;      // group 6
constexpr std::uint8_t PRETA_GRUPO4 = 0x20;       // group 4: neither worker nor soldier
constexpr std::uint8_t VERMELHA_OPERARIA = 0x90;  // red, group 2
constexpr std::uint8_t S_AO_PEGAR = 77;
constexpr std::uint8_t ALARME_DE_LUTA = 90;

// Surface tables by hand: comum.json's fight and group tables, and mode rows whose every entry
// differs, so that a chosen mode tells which draw chose it.
TabelasSuperficie tabelas_superficie() {
  TabelasSuperficie t;
  // Both classe_luta and modo_por_grupo have one entry for each of the 16 groups. Group 4
  // therefore takes mode 14 here and group 14, the fight figure, takes mode 10, numbers that later
  // cases expect.
  t.classe_luta = {0, 0, 0, 0, 2, 0, 1, 1, 2, 1, 0, 0, 3, 3, 0, 0};
  t.matriz_luta = {{{5, 2, 7, 3}, {8, 5, 9, 4}, {3, 1, 5, 2}, {7, 6, 8, 5}}};
  t.modo_por_grupo = {8, 1, 0, 3, 14, 5, 0, 3, 14, 5, 0, 0, 9, 9, 10, 0};
  // Worker modes run from 20 to 67 and soldier modes from 80 to 127 without overlap, so one mode
  // value gives away table, row and column. Mode 39, for instance, can only be the worker row 2,
  // column 3.
  for (std::size_t s = 0; s < 6; ++s)
    for (std::size_t k = 0; k < 8; ++k) {
      t.modos_operaria[s][k] = static_cast<std::uint8_t>(20 + s * 8 + k);
      t.modos_soldado[s][k] = static_cast<std::uint8_t>(80 + s * 8 + k);
    }
  t.regras.s_ao_pegar_comida = S_AO_PEGAR;
  t.regras.alarme_de_luta = ALARME_DE_LUTA;
  return t;
}

// An open yard (terrain 0, Barrier 15) with the shipped scent and yellow-ant tables.
struct Cena {
  engine::rules::regras::Regras regras = fixture::regras_embutidas();
  Estado e = Estado::novo();
  TabelasSuperficie t = tabelas_superficie();
  sup::MapasCheiro mapas{};
  // The context works on the members above rather than on copies of them, so a case may change the
  // tables, the state or the scent after construction and the step will see it. Keep c declared
  // after them, because members are initialised in declaration order.
  sup::ContextoSuperficie c{e, t, regras.feromonio_tabelas, regras.amarela_tabelas, mapas};
  std::uint16_t inicio = 0;

  explicit Cena(std::uint16_t palavra = 0x1234) {
    e.Barrier = 15;
    palavra_srand1(palavra);
  }
  // A copied scene would carry a context still bound to the members of the scene it came from, so
  // copying is ruled out.
  Cena(const Cena&) = delete;
  Cena& operator=(const Cena&) = delete;

  // Sets the generator's word and the remembered start together. If they differed, sorteios()
  // would count from the wrong place and numeros() would predict the wrong draws.
  void palavra_srand1(std::uint16_t w) {
    e.semente_srand1 = w;
    inicio = w;
  }
  // When no draw count can be found between the two words the result is -1, which matches no
  // expected count and so fails the case.
  int sorteios() const { return fixture::contar_sorteios(inicio, e.semente_srand1).value_or(-1); }
  // The numbers the case's draws give, in order.
  std::vector<std::uint16_t> numeros(int n) const { return fixture::sorteios(inicio, n); }

  // Puts an ant on the yard and returns its slot. The parameters take the type before the mode,
  // while the list entry is ordered X, Y, M, T, S.
  std::size_t por(std::int32_t x, std::int32_t y, std::uint8_t tipo, std::uint8_t modo = 0,
                  std::uint8_t s = 0) {
    // The slot has to be read before the ant is added, since the ant goes in at the old count.
    const auto i = static_cast<std::size_t>(e.ListIndexA);
    EXPECT_TRUE(e.adicionar_formiga(
        0, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), modo, tipo, s}));
    return i;
  }
  EntradaFormiga& slot(std::size_t i) { return e.ListA[i]; }
  // Meant for cells on the yard only, because the result of the read is dereferenced without a
  // check.
  std::uint8_t ocupante(std::int32_t x, std::int32_t y) { return *e.LifeMapA.ler(x, y); }
  std::uint8_t terreno(std::int32_t x, std::int32_t y) { return *e.MapA.ler(x, y); }
  // The expected facing after a random turn: the row is the present facing and the column the low
  // three bits of the draw, so a draw of 10 uses column 2.
  std::uint8_t virar(std::uint8_t facing, std::uint16_t r) const {
    return regras.feromonio_tabelas.turn_tab[facing & 7][r & 7];
  }
  // The working copy's byte of map `inicio_mapa` under yard cell (x, y).
  std::uint8_t& cheiro(std::size_t inicio_mapa, std::int32_t x, std::int32_t y) {
    // One scent byte covers a block of two by two yard cells, and a column of the map holds 32 of
    // them. Cell (33, 11) gives 16 * 32 + 5 = 517 past the start of its map.
    return mapas[inicio_mapa + static_cast<std::size_t>(x / 2) * 32 +
                 static_cast<std::size_t>(y / 2)];
  }
  void passo(std::size_t i, std::uint8_t d, const OpcoesPasso& op) {
    // The entry is copied before the step, because the step takes the ant's old cell and type as
    // arguments and then rewrites that very slot.
    const EntradaFormiga s = slot(i);
    sup::tentar_passo(c, i, s.X, s.Y, s.T, d, op);
  }
};

// ---------------------------------------------------------------------------------------------
// Direction rules

TEST(SuperficieBorda, OitoLinhasUmSorteioCada) {
  struct Caso {
    std::int32_t x, y;
    std::uint8_t base, conta;
  };
  // Directions run clockwise from 0 for north, so 2 is east, 4 south and 6 west. A corner offers 3
  // directions and a side 5, counted up from base and wrapped at 8: (127, 63) gives 6, 7 and 0,
  // which are west, north-west and north.
  const Caso casos[] = {
      {0, 0, 2, 3},  {0, 63, 0, 3},   {0, 30, 0, 5},   {127, 0, 4, 3},
      {50, 0, 2, 5}, {127, 63, 6, 3}, {127, 30, 4, 5}, {50, 63, 6, 5},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << "(" << k.x << ", " << k.y << ")");
    std::set<std::uint8_t> esperadas;
    for (std::uint8_t j = 0; j < k.conta; ++j) esperadas.insert((k.base + j) & 7);
    std::set<std::uint8_t> vistas;
    // Many starting words are tried so that each permitted direction turns up at least once; a
    // single word would show only one of them.
    for (std::uint16_t w = 1; w < 200; ++w) {
      Cena cena(w);
      const auto d = sup::regra_da_borda(cena.c, k.x, k.y);
      ASSERT_TRUE(d.has_value());
      // The draw is reduced by the number of choices first and wrapped to 0..7 afterwards. With
      // base 6, 5 choices and a draw of 8, the result is (6 + 3) & 7 = 1.
      EXPECT_EQ(*d, (k.base + cena.numeros(1)[0] % k.conta) & 7);
      EXPECT_EQ(cena.sorteios(), 1);
      vistas.insert(*d);
      // The scent steering's border is the same rule.
      std::uint16_t w2 = w;
      // The word w2 starts where the scene started, so both functions see the same first draw and
      // must agree on the direction.
      EXPECT_EQ(
          fe::seguir_rastro(cena.mapas, cena.regras.feromonio_tabelas, k.x, k.y, 0, 0, 64, 32, w2),
          *d);
    }
    // Comparing whole sets checks both ways: no direction outside the list appears, and none in
    // the list is unreachable.
    EXPECT_EQ(vistas, esperadas);
  }
  // Cells one step inside the border and cells beyond it both count as no border. They must also
  // leave the generator alone, or every later draw would shift.
  for (const auto& [x, y] :
       std::initializer_list<std::pair<int, int>>{{1, 1}, {126, 62}, {64, 32}, {-1, 5}, {128, 5}}) {
    Cena cena;
    EXPECT_EQ(sup::regra_da_borda(cena.c, x, y), std::nullopt) << x << ", " << y;
    EXPECT_EQ(cena.sorteios(), 0);
  }
}

TEST(SuperficieBorda, PasseioNaBordaOuViradaDentro) {
  Cena borda;
  const std::uint8_t d = sup::direcao_de_passeio(borda.c, 127, 63, 2);
  EXPECT_EQ(d, (6 + borda.numeros(1)[0] % 3) & 7);
  EXPECT_EQ(borda.sorteios(), 1);

  // Away from the border, roaming is the plain random turn from the present facing, at the cost of
  // the same single draw. Both functions are run from the same word for all eight facings.
  for (std::uint8_t facing = 0; facing < 8; ++facing) {
    Cena dentro;
    EXPECT_EQ(sup::direcao_de_passeio(dentro.c, 40, 20, facing),
              dentro.virar(facing, dentro.numeros(1)[0]));
    EXPECT_EQ(dentro.sorteios(), 1);
    Cena virada;
    EXPECT_EQ(sup::virada_ao_acaso(virada.c, facing), virada.virar(facing, virada.numeros(1)[0]));
    EXPECT_EQ(virada.sorteios(), 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Food

TEST(SuperficieComida, PegaComidaDoQuintalEDaCasa) {
  struct Caso {
    const char* nome;
    std::int16_t conjunto;
    std::uint8_t comida;
    std::uint8_t tipo;
    std::int16_t food_a;
    std::optional<std::uint8_t> resta;  // nothing: r AND 15 of the one draw
    int sorteios;
    std::int16_t food_a_depois;
  };
  // On the yard 72 is the last unit: taking it costs a draw whose low four bits become the bare
  // ground, while 73 to 75 just count down. On the house the outcome is fixed, 27 going to 26, 36
  // to 3 and 24 to 0, with no draw.
  const Caso casos[] = {
      {"last unit of a yard tile", 0, 72, PRETA_OPERARIA, 5, std::nullopt, 1, 4},
      {"FoodA at 0 stays 0", 0, 72, PRETA_OPERARIA, 0, std::nullopt, 1, 0},
      {"75 leaves 74", 0, 75, PRETA_OPERARIA, 5, 74, 0, 4},
      {"soldier, 73 leaves 72", 0, 73, PRETA_SOLDADO, 1, 72, 0, 0},
      {"red worker", 0, 74, VERMELHA_OPERARIA, 3, 73, 0, 2},
      {"house, low bits set", 1, 27, PRETA_OPERARIA, 5, 26, 0, 4},
      {"house, low bits clear", 1, 36, PRETA_OPERARIA, 5, 3, 0, 4},
      {"house, last of 24", 1, 24, PRETA_OPERARIA, 5, 0, 0, 4},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena cena;
    cena.e.TERRAINset = k.conjunto;
    cena.e.FoodA = k.food_a;
    cena.e.MapA.escrever(21, 10, k.comida);
    // The ant starts out facing west and steps east, so the facing found afterwards can only come
    // from the step's direction.
    const std::size_t i = cena.por(20, 10, k.tipo | 6, 1, 9);
    cena.passo(i, 2, OpcoesPasso{.pega_comida = 1});

    // Setting the 8 bit moves the ant to the next group up, the one that carries. A black worker,
    // 0x10, becomes 0x1A: group 3, facing east.
    const std::uint8_t carregando = static_cast<std::uint8_t>((k.tipo & 0xF0) | 8 | 2);
    EXPECT_EQ(grupo(carregando), grupo(k.tipo) + 1);
    // Picking up uses the whole step. The ant stays on its own cell, takes mode 3 and has its S
    // replaced by the table's value, 77 here in place of 9.
    EXPECT_EQ(cena.slot(i), (EntradaFormiga{20, 10, 3, carregando, S_AO_PEGAR}));
    EXPECT_EQ(cena.ocupante(20, 10), carregando);
    EXPECT_EQ(cena.ocupante(21, 10), 0);
    // Only the case without a fixed remainder consults the draw; the others must not have made
    // one.
    EXPECT_EQ(cena.terreno(21, 10), k.resta.value_or(cena.numeros(1)[0] & 15));
    EXPECT_EQ(cena.e.FoodA, k.food_a_depois);
    EXPECT_EQ(cena.sorteios(), k.sorteios);
  }
}

TEST(SuperficieComida, OutrosGruposPisamNaComida) {
  // Group 4 with pick-up on walks onto the food whatever Barrier says; without the option the
  // same tile is a wall above Barrier.
  Cena pisa;
  pisa.e.FoodA = 5;
  pisa.e.MapA.escrever(21, 10, 74);
  const std::size_t i = pisa.por(20, 10, PRETA_GRUPO4, 1, 0);
  pisa.passo(i, 2, OpcoesPasso{.pega_comida = 1});
  EXPECT_EQ(pisa.slot(i), (EntradaFormiga{21, 10, 1, PRETA_GRUPO4 | 2, 0}));
  EXPECT_EQ(pisa.terreno(21, 10), 74);
  EXPECT_EQ(pisa.e.FoodA, 5);
  EXPECT_EQ(pisa.sorteios(), 0);

  Cena parede;
  parede.e.MapA.escrever(21, 10, 74);
  // This time it is a worker, which would have picked the food up had the option been on. Without
  // it, 74 is simply terrain above Barrier 15, so the ant turns on the spot.
  const std::size_t j = parede.por(20, 10, PRETA_OPERARIA | 2, 1, 0);
  parede.passo(j, 2, OpcoesPasso{});
  EXPECT_EQ(parede.slot(j).X, 20);
  EXPECT_EQ(parede.slot(j).T, PRETA_OPERARIA | parede.virar(2, parede.numeros(1)[0]));
  EXPECT_EQ(parede.terreno(21, 10), 74);
  EXPECT_EQ(parede.sorteios(), 1);
}

// ---------------------------------------------------------------------------------------------
// Walls

TEST(SuperficieParede, ViraETalvezNovoModo) {
  // The draws at a wall come in a fixed order: the first turns the ant, the second decides on a
  // new mode when its low four bits are zero, and the third picks that mode. These two words
  // differ in the second draw.
  const std::uint16_t muda = fixture::palavra_onde(2, [](auto& r) { return (r[1] & 15) == 0; });
  const std::uint16_t fica = fixture::palavra_onde(2, [](auto& r) { return (r[1] & 15) != 0; });
  struct Caso {
    const char* nome;
    std::uint16_t palavra;
    OpcoesPasso op;
    bool novo_modo;
    int sorteios;
  };
  const Caso casos[] = {
      {"turn only", muda, {}, false, 1},
      {"random facing", muda, {.vira_ao_acaso = 1}, false, 1},
      {"new mode, four low zero bits", muda, {.novo_modo_ao_bater = 1}, true, 3},
      {"new mode option, other bits", fica, {.novo_modo_ao_bater = 1}, false, 2},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena cena(k.palavra);
    // Strategy 2 selects the third worker row, so a new mode must land between 36 and 43, well
    // away from the old mode 5.
    cena.e.colonia_vermelha.StrategicMode = 2;
    cena.e.MapA.escrever(31, 11, 100);
    const std::size_t i = cena.por(30, 10, VERMELHA_OPERARIA | 3, 5, 40);
    cena.passo(i, 3, k.op);
    const auto r = cena.numeros(3);
    // With vira_ao_acaso the low three bits of the draw are the facing itself; otherwise they
    // choose a turn relative to the old facing, 3.
    const std::uint8_t facing = k.op.vira_ao_acaso != 0 ? r[0] & 7 : cena.virar(3, r[0]);
    const std::uint8_t modo = k.novo_modo ? 20 + 2 * 8 + (r[2] & 7) : 5;
    // A new mode also resets S to 0, whereas a plain turn keeps the 40. Bumping into a nestmate
    // behaves differently and leaves S alone.
    EXPECT_EQ(cena.slot(i),
              (EntradaFormiga{30, 10, modo, static_cast<std::uint8_t>(VERMELHA_OPERARIA | facing),
                              static_cast<std::uint8_t>(k.novo_modo ? 0 : 40)}));
    EXPECT_EQ(cena.ocupante(30, 10), VERMELHA_OPERARIA | facing);
    EXPECT_EQ(cena.sorteios(), k.sorteios);
  }
}

TEST(SuperficieParede, ForaDoQuintalNuncaEntraMesmoComBarrier300) {
  struct Caso {
    std::int32_t x, y;
    std::uint8_t d;
  };
  // Each step leaves the yard by a different side: x reaches 128, y reaches -1, y reaches 64, and
  // x reaches -1 on a diagonal. Barrier cannot open these cells, as they have no terrain to
  // compare.
  for (const Caso& k : {Caso{127, 10, 2}, Caso{0, 0, 0}, Caso{5, 63, 4}, Caso{0, 20, 7}}) {
    SCOPED_TRACE(testing::Message() << "(" << k.x << ", " << k.y << ") toward " << int{k.d});
    Cena cena;
    cena.e.Barrier = 300;
    const std::size_t i = cena.por(k.x, k.y, PRETA_OPERARIA | k.d, 1, 3);
    // Nest scent is switched on to show that a blocked step lays none: S has to stay at 3.
    cena.passo(i, k.d, OpcoesPasso{.deixa_cheiro_ninho = 1});
    const auto facing = cena.virar(k.d, cena.numeros(1)[0]);
    EXPECT_EQ(cena.slot(i),
              (EntradaFormiga{static_cast<std::uint8_t>(k.x), static_cast<std::uint8_t>(k.y), 1,
                              static_cast<std::uint8_t>(PRETA_OPERARIA | facing), 3}));
    EXPECT_EQ(cena.ocupante(k.x, k.y), PRETA_OPERARIA | facing);
    EXPECT_EQ(cena.sorteios(), 1);
  }
  // Inside the yard, Barrier 300 lets every terrain value through.
  Cena dentro;
  dentro.e.Barrier = 300;
  dentro.e.MapA.escrever(11, 10, 255);
  const std::size_t i = dentro.por(10, 10, PRETA_OPERARIA, 1, 0);
  dentro.passo(i, 2, OpcoesPasso{});
  EXPECT_EQ(dentro.slot(i).X, 11);
}

// ---------------------------------------------------------------------------------------------
// Nestmates and fights

TEST(SuperficieEsbarrao, CompanheiraViraETalvezNovoModo) {
  struct Caso {
    const char* nome;
    std::uint8_t tipo;
    std::uint8_t esbarrar;
    int sorteios;
  };
  // Unlike at a wall, no draw decides whether the mode changes; the option alone does. Only the
  // red worker spends a second draw, on the column of its row, while the other two take a fixed
  // mode.
  const Caso casos[] = {
      {"no option: only a turn", VERMELHA_OPERARIA, 0, 1},
      {"red worker: a mode from its strategy row", VERMELHA_OPERARIA, 1, 2},
      {"black worker while ModeAuto is 0: ModeMe", PRETA_OPERARIA, 1, 1},
      {"other group: modo_por_grupo", PRETA_GRUPO4, 1, 1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena cena;
    // Strategy 4 selects the row from 52 to 59. It is set for the red colony only, and the black
    // worker's mode comes from ModeMe instead.
    cena.e.colonia_vermelha.StrategicMode = 4;
    cena.e.castas.ModeMe = 11;
    const std::size_t i = cena.por(30, 10, k.tipo | 0, 6, 50);
    // The neighbour shares the ant's colony bit but belongs to group 9, so it is the colony and
    // not the group that makes it a nestmate.
    cena.por(30, 9, (k.tipo & 0x80) | 0x48);  // a nestmate of another group, north
    cena.passo(i, 0, OpcoesPasso{.novo_modo_ao_esbarrar = k.esbarrar});
    const auto r = cena.numeros(2);
    std::uint8_t modo = 6;
    if (k.esbarrar != 0)
      modo = k.tipo == VERMELHA_OPERARIA ? 20 + 4 * 8 + (r[1] & 7)
             : k.tipo == PRETA_OPERARIA  ? 11
                                         : 14;
    const auto tipo = static_cast<std::uint8_t>(k.tipo | cena.virar(0, r[0]));
    EXPECT_EQ(cena.slot(i), (EntradaFormiga{30, 10, modo, tipo, 50}));
    EXPECT_EQ(cena.ocupante(30, 10), tipo);
    EXPECT_EQ(cena.ocupante(30, 9), (k.tipo & 0x80) | 0x48);
    EXPECT_EQ(cena.sorteios(), k.sorteios);
  }
}

TEST(SuperficieLuta, PretaContraVermelhaViraFiguraDeLuta) {
  struct Caso {
    const char* nome;
    std::uint8_t chance;  // the defender's chance in ten
    std::uint8_t alarme_antes;
  };
  for (const Caso& k : {Caso{"the defender wins", 10, 0}, Caso{"the attacker wins", 0, 0},
                        Caso{"a stronger alarm stays", 10, 200}}) {
    SCOPED_TRACE(k.nome);
    Cena cena;
    // Filling the whole matrix with 10 or 0 settles the fight whatever number is drawn and
    // whatever classes meet.
    for (auto& linha : cena.t.matriz_luta) linha.fill(k.chance);
    // The alarm map begins at offset 0 of the scent maps and is shared by both colonies. A fight
    // raises the cell to 90 but never lowers it, so 200 stays.
    cena.cheiro(0, 41, 20) = k.alarme_antes;
    const std::uint8_t atacante = PRETA_SOLDADO | 5;  // facing south-west, steps east
    const std::uint8_t defensora = VERMELHA_OPERARIA | 1;
    const std::size_t i = cena.por(40, 20, atacante, 6, 12);
    const std::size_t j = cena.por(41, 20, defensora, 4, 33);
    cena.passo(i, 2, OpcoesPasso{.deixa_cheiro_ninho = 1, .pode_seguir_trilha = 1});

    // The figure takes only the colony bit from the winner, giving 0xF0 for red and 0x70 for
    // black, both of group 14. The winner's full type byte is kept in S: 0x91 for this defender,
    // 0x35 for this attacker.
    const std::uint8_t vencedor = k.chance == 10 ? defensora : atacante;
    const auto figura = static_cast<std::uint8_t>((vencedor & 0x80) | 0x70);
    // The attacker's slot and cell are emptied even when it wins, because the fight figure always
    // stands in the defender's slot and on its cell.
    EXPECT_EQ(cena.slot(i).T, 0);
    EXPECT_EQ(cena.ocupante(40, 20), 0);
    EXPECT_EQ(cena.slot(j), (EntradaFormiga{41, 20, 10, figura, vencedor}));
    EXPECT_EQ(grupo(figura), 14);
    EXPECT_EQ(cena.ocupante(41, 20), figura);
    EXPECT_EQ(cena.cheiro(0, 41, 20),
              k.alarme_antes > ALARME_DE_LUTA ? k.alarme_antes : ALARME_DE_LUTA);
    // The fight makes no SRand1 draw, and the scent and trail options passed in add none either,
    // since they belong to a step that reaches a free cell.
    EXPECT_EQ(cena.sorteios(), 0);
    // One loss for the losing colony.
    const auto& perdedora = k.chance == 10 ? cena.e.colonia_preta : cena.e.colonia_vermelha;
    EXPECT_EQ(perdedora.Lost, 1);
  }
}

TEST(SuperficieLuta, SemDefensoraVivaAAtacanteSome) {
  Cena cena;
  const std::size_t i = cena.por(40, 20, PRETA_OPERARIA, 1, 0);
  cena.e.LifeMapA.escrever(41, 20, VERMELHA_OPERARIA);  // a stale mark, no listed ant
  // The second generator's word is saved to show that no fight was drawn. With no listed defender
  // the attacker just vanishes: no alarm, no loss for either colony, and the mark on the map
  // stays.
  const std::uint32_t rrand = cena.e.semente_rrand;
  cena.passo(i, 2, OpcoesPasso{});
  EXPECT_EQ(cena.slot(i).T, 0);
  EXPECT_EQ(cena.ocupante(40, 20), 0);
  EXPECT_EQ(cena.ocupante(41, 20), VERMELHA_OPERARIA);
  EXPECT_EQ(cena.e.semente_rrand, rrand);
  EXPECT_EQ(cena.cheiro(0, 41, 20), 0);
  EXPECT_EQ(cena.e.colonia_preta.Lost + cena.e.colonia_vermelha.Lost, 0);
}

// ---------------------------------------------------------------------------------------------
// The yellow ant

// A black yellow worker at (41, 20) facing north.
void por_amarela(Cena& cena, std::int16_t quer_comida) {
  auto& a = cena.e.amarela;
  a.MePlane = 1;
  a.MeLocX = 41;
  a.MeLocY = 20;
  a.MeType = PRETA_OPERARIA;
  a.MeDir = 0;
  a.MeColor = 0;
  // A health of 3 lies below the full value, so a feeding shows up as a change.
  a.MeHealth = 3;
  a.MeWantFood = quer_comida;
  // The yard map marks the yellow ant with 255 instead of its type byte, and the mark has to agree
  // with MeLocX and MeLocY.
  cena.e.LifeMapA.escrever(41, 20, 255);
}

TEST(SuperficieAmarela, CompanheiraAlimentaEDepoisVira) {
  struct Caso {
    std::uint8_t opcao;
    std::int16_t quer;
    bool alimenta;
  };
  // In these cases feeding happens only when the option and MeWantFood are the same non-zero
  // number. A mismatch either way, or a zero on one side, leaves just the turn.
  const Caso casos[] = {{1, 1, true},  {1, 2, false}, {2, 2, true},
                        {2, 0, false}, {0, 1, false}, {1, 0, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(testing::Message() << "option " << int{k.opcao} << ", MeWantFood " << k.quer);
    Cena cena;
    por_amarela(cena, k.quer);
    const std::int16_t cheia = cena.regras.amarela_tabelas.regras.vida_maxima;
    // The feeder stands west of the yellow ant and faces south, so neither the step's direction
    // nor the yellow ant's facing can be mistaken for its own former facing.
    const std::size_t i = cena.por(40, 20, PRETA_OPERARIA | 4, 1, 7);
    cena.passo(i, 2, OpcoesPasso{.alimenta_amarela = k.opcao});
    // The facing toward the yellow ant does not last: a random turn from the former facing.
    const auto tipo = static_cast<std::uint8_t>(PRETA_OPERARIA | cena.virar(4, cena.numeros(1)[0]));
    EXPECT_EQ(cena.slot(i), (EntradaFormiga{40, 20, 1, tipo, 7}));
    EXPECT_EQ(cena.ocupante(40, 20), tipo);
    EXPECT_EQ(cena.ocupante(41, 20), 255);
    EXPECT_EQ(cena.e.amarela.MeHealth, k.alimenta ? cheia : 3);
    EXPECT_EQ(cena.e.amarela.MeDir, k.alimenta ? 6 : 0);  // faces the feeder
    EXPECT_EQ(cena.sorteios(), 1);
  }
}

TEST(SuperficieAmarela, OutraCorLuta) {
  Cena cena;
  por_amarela(cena, 1);
  cena.e.Invincible = 1;  // the black yellow ant wins
  const std::size_t i = cena.por(40, 20, VERMELHA_OPERARIA | 2, 1, 7);
  cena.passo(i, 2, OpcoesPasso{.alimenta_amarela = 2});
  EXPECT_EQ(cena.slot(i).T, 0);
  // The death is counted in AntsKilled of the dead ant's own colony, and the winner's health is
  // untouched.
  EXPECT_EQ(cena.e.colonia_vermelha.AntsKilled, 1);
  EXPECT_EQ(cena.e.amarela.MeHealth, 3);
}

// ---------------------------------------------------------------------------------------------
// Plain steps and scent

TEST(SuperficiePassoLivre, AndaEDeixaOuGastaCheiro) {
  // Both words concern the one draw of a step that may take up a trail: the ant does so when the
  // low three bits are zero, one value in eight.
  const std::uint16_t trilha = fixture::palavra_onde(1, [](auto& r) { return (r[0] & 7) == 0; });
  const std::uint16_t sem_trilha =
      fixture::palavra_onde(1, [](auto& r) { return (r[0] & 7) != 0; });
  struct Caso {
    const char* nome;
    std::uint8_t tipo;
    std::uint8_t s;
    std::uint8_t ninho_antes, trilha_antes;
    OpcoesPasso op;
    std::uint16_t palavra;
    std::uint8_t s_depois, ninho_depois, trilha_depois, modo;
    int sorteios;
  };
  // Laying nest scent first lowers S, 9 to 8, then raises the cell to that value if it was weaker:
  // 2 becomes 8, 20 stays 20. S falls in both cases. Neither S nor a trail cell goes below 0.
  const Caso casos[] = {
      {"no option", PRETA_OPERARIA, 9, 2, 3, {}, trilha, 9, 2, 3, 1, 0},
      {"nest scent raised to the new S",
       PRETA_OPERARIA,
       9,
       2,
       3,
       {.deixa_cheiro_ninho = 1},
       trilha,
       8,
       8,
       3,
       1,
       0},
      {"a stronger nest scent stays",
       VERMELHA_OPERARIA,
       9,
       20,
       3,
       {.deixa_cheiro_ninho = 1},
       trilha,
       8,
       20,
       3,
       1,
       0},
      {"S of 0 lays nothing",
       PRETA_OPERARIA,
       0,
       2,
       3,
       {.deixa_cheiro_ninho = 1},
       trilha,
       0,
       2,
       3,
       1,
       0},
      {"trail spent", VERMELHA_OPERARIA, 9, 2, 3, {.gasta_trilha = 1}, trilha, 9, 2, 2, 1, 0},
      {"an empty trail stays 0",
       PRETA_OPERARIA,
       9,
       2,
       0,
       {.gasta_trilha = 1},
       trilha,
       9,
       2,
       0,
       1,
       0},
      {"worker takes the trail",
       PRETA_OPERARIA,
       9,
       2,
       3,
       {.pode_seguir_trilha = 1},
       trilha,
       9,
       2,
       3,
       2,
       1},
      {"worker keeps its mode",
       PRETA_OPERARIA,
       9,
       2,
       3,
       {.pode_seguir_trilha = 1},
       sem_trilha,
       9,
       2,
       3,
       1,
       1},
      {"group 4 draws but keeps its mode",
       PRETA_GRUPO4,
       9,
       2,
       3,
       {.pode_seguir_trilha = 1},
       trilha,
       9,
       2,
       3,
       1,
       1},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena cena(k.palavra);
    // The scent maps are kept per colony, chosen by bit 7 of the type. Both colonies get the same
    // starting values so that a write to the wrong map shows up.
    const std::int32_t cor = (k.tipo & 0x80) != 0 ? 1 : 0;
    const std::int32_t outra = 1 - cor;
    // The new cell (33, 11) shares its scent cell (16, 5) with (32, 10).
    for (const std::int32_t c : {cor, outra}) {
      cena.cheiro(fe::inicio_ninho(c), 33, 11) = k.ninho_antes;
      cena.cheiro(fe::inicio_trilha(c), 33, 11) = k.trilha_antes;
    }
    // The ant begins facing north-west and steps south-east, so the final facing of 3 proves that
    // a successful step turns it to the direction taken.
    const std::size_t i = cena.por(32, 10, k.tipo | 7, 1, k.s);
    cena.passo(i, 3, k.op);
    EXPECT_EQ(cena.slot(i),
              (EntradaFormiga{33, 11, k.modo, static_cast<std::uint8_t>(k.tipo | 3), k.s_depois}));
    EXPECT_EQ(cena.ocupante(32, 10), 0);
    EXPECT_EQ(cena.ocupante(33, 11), k.tipo | 3);
    EXPECT_EQ(cena.cheiro(fe::inicio_ninho(cor), 33, 11), k.ninho_depois);
    EXPECT_EQ(cena.cheiro(fe::inicio_trilha(cor), 33, 11), k.trilha_depois);
    // The other colony's maps are not touched.
    EXPECT_EQ(cena.cheiro(fe::inicio_ninho(outra), 33, 11), k.ninho_antes);
    EXPECT_EQ(cena.cheiro(fe::inicio_trilha(outra), 33, 11), k.trilha_antes);
    // Group 4 cannot take up a trail and still spends the draw. Skipping it would shift the random
    // sequence for everything that follows.
    EXPECT_EQ(cena.sorteios(), k.sorteios);
  }
}

TEST(SuperficiePassoLivre, MoverFormigaQuintal) {
  Cena cena;
  const std::size_t i = cena.por(5, 5, PRETA_OPERARIA, 7, 8);
  // The move rewrites only position and type; mode 7 and S 8 must come through unchanged.
  cena.e.mover_formiga_quintal(i, 5, 5, 6, 4, PRETA_OPERARIA | 1);
  EXPECT_EQ(cena.slot(i), (EntradaFormiga{6, 4, 7, PRETA_OPERARIA | 1, 8}));
  EXPECT_EQ(cena.ocupante(6, 4), PRETA_OPERARIA | 1);
  EXPECT_EQ(cena.ocupante(5, 5), 0);
  // The old cell is cleared after the new one is marked: a move onto its own cell empties it.
  cena.e.mover_formiga_quintal(i, 6, 4, 6, 4, PRETA_OPERARIA | 2);
  EXPECT_EQ(cena.ocupante(6, 4), 0);
}

// ---------------------------------------------------------------------------------------------
// Nest entry

TEST(SuperficieEntradaNinho, EntraDeFrenteParaOSulNaLinhaUm) {
  struct Caso {
    const char* nome;
    std::int16_t conjunto;
    std::int32_t x;
    std::uint8_t terreno;
    std::uint8_t tipo;
    bool buraco;
    bool entra;
  };
  // On the yard set 80 is an entrance; on the house set the entrances tested are 128 and 143,
  // while 80 and 144 are ordinary tiles. The type column mixes colonies on purpose, since the side
  // of the yard decides which nest is entered.
  const Caso casos[] = {
      {"black hole, open", 0, 20, 80, PRETA_OPERARIA | 2, true, true},
      {"black hole, not in HoleMap", 0, 20, 80, PRETA_OPERARIA | 2, false, true},
      {"red side", 0, 100, 80, VERMELHA_OPERARIA | 6, true, true},
      {"house entrance 128", 1, 100, 128, PRETA_OPERARIA, true, true},
      {"house entrance 143", 1, 20, 143, VERMELHA_OPERARIA, false, true},
      {"80 on the house is no entrance", 1, 20, 80, PRETA_OPERARIA, true, false},
      {"144 on the house is no entrance", 1, 20, 144, PRETA_OPERARIA, true, false},
      {"ground", 0, 20, 0, PRETA_OPERARIA, true, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena cena;
    cena.e.TERRAINset = k.conjunto;
    const std::int32_t y = 30;
    cena.e.MapA.escrever(k.x, y, k.terreno);
    // Columns below 64 lead to the black nest and the rest to the red one, whatever the ant's own
    // colony. The red ant at x = 20 therefore ends up in the black nest.
    const std::int32_t cor = k.x < 64 ? 0 : 1;
    auto& ninho = cena.e.ninho(cor);
    // HoleMap is indexed by the yard row and holds the hole's column, so a colony has at most one
    // hole in each row.
    if (k.buraco) cena.e.colonia(cor).HoleMap[y] = static_cast<std::uint8_t>(k.x);
    ninho.Map.escrever(y, 1, 40);  // soil under the hole
    // An unrelated ant takes slot 0, so the entering ant has index 1 and a mix-up between its
    // index and the first slot would be noticed.
    cena.por(3, 3, PRETA_OPERARIA);
    const std::size_t i = cena.por(k.x, y, k.tipo, 9, 44);
    // The snapshot is taken after both ants are placed, so that a refused entry can be compared
    // with the full state just before the call.
    const Estado antes = cena.e;

    EXPECT_EQ(cena.e.entrar_no_ninho(cena.regras.feromonio_tabelas, i, k.x, y), k.entra);
    if (!k.entra) {
      EXPECT_EQ(cena.e.ListA, antes.ListA);
      EXPECT_EQ(cena.e.LifeMapA, antes.LifeMapA);
      EXPECT_EQ(cena.e.ninho_preto, antes.ninho_preto);
      EXPECT_EQ(cena.e.ninho_vermelho, antes.ninho_vermelho);
      EXPECT_EQ(cena.sorteios(), 0);
      continue;
    }
    const auto tipo = static_cast<std::uint8_t>((k.tipo & 0xF8) | 4);
    ASSERT_EQ(ninho.ListIndex, 1);
    // The yard row becomes the nest column: an ant from (x, 30) arrives at (30, 1) and x is
    // dropped. Mode and S are carried over, and only the facing bits change, to 4 for south.
    EXPECT_EQ(ninho.List[0], (EntradaFormiga{30, 1, 9, tipo, 44}));
    EXPECT_EQ(*ninho.LifeMap.ler(30, 1), tipo);
    EXPECT_EQ(cena.slot(i).T, 0);
    EXPECT_EQ(cena.ocupante(k.x, y), 0);
    EXPECT_EQ(cena.e.ninho(1 - cor).ListIndex, 0);
    // The hole's nest cell is dug out of the soil only when the colony has that hole.
    const std::uint8_t celula = *ninho.Map.ler(30, 1);
    if (k.buraco)
      EXPECT_LT(celula, 32);
    else
      EXPECT_EQ(celula, 40);
  }
}

TEST(SuperficieEntradaNinho, ListaCheiaEsperaOuCompacta) {
  struct Caso {
    const char* nome;
    std::int16_t contagem;
    std::vector<std::size_t> livres;
    bool espera;
  };
  const Caso casos[] = {
      {"500 live ants: waits", 500, {}, true},
      {"count 1500 from a save, 500 live: waits", 1500, {}, true},
      {"three free slots: compacted", 500, {0, 250, 499}, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    Cena cena;
    auto& ninho = cena.e.ninho_preto;
    // Fills each slot with a live ant whose fields vary with the index, so a reordering is
    // noticed. Rows start at 2, which keeps row 1, where the entering ant arrives, free of them.
    for (std::size_t j = 0; j < ninho.List.size(); ++j)
      ninho.List[j] = {static_cast<std::uint8_t>(j % 64), static_cast<std::uint8_t>(2 + j / 64), 1,
                       static_cast<std::uint8_t>(0x08 + (j % 2)), static_cast<std::uint8_t>(j)};
    // A type of 0 frees the slot while the count stays as it was. Room can then be found only by
    // closing the gaps.
    for (const std::size_t j : k.livres) ninho.List[j].T = 0;
    ninho.ListIndex = k.contagem;
    cena.e.MapA.escrever(10, 12, 80);
    const std::size_t i = cena.por(10, 12, PRETA_OPERARIA | 1, 2, 5);
    const auto lista_antes = ninho.List;

    // The result is true even when the ant has to wait, meaning that it stands on an entrance and
    // not that it got in. The unchanged slot and nest list tell the two apart.
    EXPECT_TRUE(cena.e.entrar_no_ninho(cena.regras.feromonio_tabelas, i, 10, 12));
    if (k.espera) {
      EXPECT_EQ(cena.slot(i).T, PRETA_OPERARIA | 1);
      EXPECT_EQ(cena.ocupante(10, 12), PRETA_OPERARIA | 1);
      EXPECT_EQ(ninho.ListIndex, k.contagem);
      EXPECT_EQ(ninho.List, lista_antes);
      continue;
    }
    // Of 500 slots 3 were free, so 497 ants move up to slots 0 to 496, the newcomer takes slot 497
    // and the count becomes 498.
    EXPECT_EQ(ninho.ListIndex, 498);
    // Compaction must keep the survivors in their former order, so the expected list is built by
    // walking the old one and leaving out the free slots.
    std::vector<EntradaFormiga> vivas;
    for (const auto& s : lista_antes)
      if (s.T != 0) vivas.push_back(s);
    ASSERT_EQ(vivas.size(), 497u);
    for (std::size_t j = 0; j < vivas.size(); ++j) ASSERT_EQ(ninho.List[j], vivas[j]) << j;
    EXPECT_EQ(ninho.List[497], (EntradaFormiga{12, 1, 2, PRETA_OPERARIA | 4, 5}));
    EXPECT_EQ(cena.slot(i).T, 0);
    EXPECT_EQ(cena.ocupante(10, 12), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// The composite steps

TEST(SuperficiePassosCompostos, NaEntradaSoEntram) {
  // Both composite steps try the nest entry before choosing a direction, which is why neither
  // makes a draw here.
  for (const bool rumo : {true, false}) {
    Cena cena;
    cena.e.MapA.escrever(90, 12, 80);
    const std::size_t i = cena.por(90, 12, VERMELHA_OPERARIA, 2, 5);
    if (rumo)
      sup::passo_rumo_ao_ninho(cena.c, i);
    else
      sup::passo_ao_acaso(cena.c, i);
    EXPECT_EQ(cena.slot(i).T, 0);
    EXPECT_EQ(cena.e.ninho_vermelho.ListIndex, 1);
    EXPECT_EQ(cena.sorteios(), 0);
  }
}

TEST(SuperficiePassosCompostos, AoAcasoNoCantoSoParaDentro) {
  std::set<std::uint8_t> vistas;
  for (std::uint16_t w = 1; w < 100; ++w) {
    Cena cena(w);
    const std::size_t i = cena.por(0, 0, PRETA_OPERARIA, 1, 4);
    sup::passo_ao_acaso(cena.c, i);
    const EntradaFormiga& s = cena.slot(i);
    const std::uint8_t d = s.T & 7;
    vistas.insert(d);
    // Starting from (0, 0), the new position equals the direction's offset, so the tables can be
    // compared with it directly.
    EXPECT_EQ(s.X, cena.regras.feromonio_tabelas.dx8[d]);
    EXPECT_EQ(s.Y, cena.regras.feromonio_tabelas.dy8[d]);
    EXPECT_EQ(s.S, 4);  // no scent laid
    // The border rule accounts for the only draw; moving onto open ground costs none.
    EXPECT_EQ(cena.sorteios(), 1);
  }
  EXPECT_EQ(vistas, (std::set<std::uint8_t>{2, 3, 4}));
}

TEST(SuperficiePassosCompostos, RumoAoNinhoSegueORastroEDeixaCheiro) {
  Cena cena;
  cena.e.colonia_preta.LastNewHole = {20, 10};
  const std::size_t i = cena.por(10, 10, PRETA_OPERARIA | 6, 1, 30);
  // The expected direction is worked out on a separate copy of the word, leaving the scene's
  // generator untouched until the real step runs.
  std::uint16_t w = cena.inicio;
  const std::uint8_t d =
      fe::seguir_rastro(cena.mapas, cena.regras.feromonio_tabelas, 10, 10, 6, 0, 20, 10, w);
  // The step should follow the steering's direction toward the newest hole at (20, 10), then lay
  // scent: S falls from 30 to 29 and the new cell receives 29.
  sup::passo_rumo_ao_ninho(cena.c, i);
  const std::int32_t nx = 10 + cena.regras.feromonio_tabelas.dx8[d];
  const std::int32_t ny = 10 + cena.regras.feromonio_tabelas.dy8[d];
  EXPECT_EQ(cena.slot(i),
            (EntradaFormiga{static_cast<std::uint8_t>(nx), static_cast<std::uint8_t>(ny), 1,
                            static_cast<std::uint8_t>(PRETA_OPERARIA | d), 29}));
  EXPECT_EQ(cena.cheiro(fe::inicio_ninho(0), nx, ny), 29);
  // Equal words at the end mean that the step drew exactly what the steering drew and nothing
  // more.
  EXPECT_EQ(cena.e.semente_srand1, w);

  // Facing food, a worker on its way home picks it up.
  Cena comida;
  comida.e.colonia_preta.LastNewHole = {20, 10};
  comida.e.FoodA = 3;
  // All eight neighbours hold food, so the ant meets some whichever direction the steering picks.
  // It stays at (10, 10), changes to the carrying group 3 and lowers FoodA from 3 to 2.
  for (std::int32_t dx = -1; dx <= 1; ++dx)
    for (std::int32_t dy = -1; dy <= 1; ++dy)
      if (dx != 0 || dy != 0) comida.e.MapA.escrever(10 + dx, 10 + dy, 75);
  const std::size_t j = comida.por(10, 10, PRETA_OPERARIA | 6, 1, 30);
  sup::passo_rumo_ao_ninho(comida.c, j);
  EXPECT_EQ(comida.slot(j).X, 10);
  EXPECT_EQ(comida.slot(j).M, 3);
  EXPECT_EQ(grupo(comida.slot(j).T), 3);
  EXPECT_EQ(comida.e.FoodA, 2);
}

}  // namespace
