// The spider: coming in, the crowd test with its revenge, the prey search, the chase, eating and
// the mouth cell, the laser and its sine, fleeing, the death throes, the edges of the yard, the
// player's spider and saved values that name nothing, on small hand-built yards.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "fixture/jogos_dourados.hpp"
#include "fixture/sorteio.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/inimigos/aranha.hpp"
#include "rules/inimigos/tabelas.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace ini = engine::rules::inimigos;
using es::EntradaFormiga;
using es::Estado;
using es::Evento;
using es::TipoEvento;

constexpr std::uint16_t MENSAGEM_MORTA = 4242;
constexpr std::uint16_t SOM_CORRE = 501;
constexpr std::uint16_t SOM_MASTIGA = 502;
constexpr std::uint16_t SOM_ARROTO = 503;
constexpr std::uint16_t SOM_LASER = 504;
constexpr std::uint16_t SEMENTE = 0x1234;

ini::TabelasInimigos tabelas_teste() {
  ini::TabelasInimigos t;
  t.dx8 = {0, 1, 1, 1, 0, -1, -1, -1};
  t.dy8 = {-1, -1, 0, 1, 1, 1, 0, -1};
  t.turn_tab = {{{0, 1, 1, 1, 7, 7, 7, 7},
                 {0, 1, 2, 2, 2, 2, 0, 0},
                 {1, 1, 2, 3, 3, 3, 3, 1},
                 {2, 2, 2, 3, 4, 4, 4, 4},
                 {3, 3, 3, 3, 4, 5, 5, 5},
                 {6, 6, 4, 4, 4, 5, 6, 6},
                 {7, 7, 7, 5, 5, 5, 6, 7},
                 {0, 0, 0, 0, 6, 6, 6, 7}}};
  // One whole cell per step, so that moves are easy to read; the mouth is the cell in front.
  for (std::size_t k = 0; k < 8; ++k) {
    t.passo_aranha_x[k] = static_cast<std::int8_t>(16 * t.dx8[k]);
    t.passo_aranha_y[k] = static_cast<std::int8_t>(16 * t.dy8[k]);
  }
  t.boca_aranha_x = t.dx8;
  t.boca_aranha_y = t.dy8;
  auto& r = t.regras;
  r.aranha_chance_aparecer = 1;
  r.aranha_cerco_morte = 9;
  r.aranha_cerco_fuga = 9;
  r.aranha_agonia = 50;
  r.aranha_vinganca_maxima = 5;
  r.aranha_vinganca_faro = 1;
  r.aranha_vinganca_laser = 2;
  r.mensagem_aranha_morta = MENSAGEM_MORTA;
  r.aranha_chance_andar = 1000;
  r.aranha_chance_girar_parada = 1000;
  r.aranha_chance_girar_andando = 1000;
  r.aranha_chance_parar = 1000;
  r.aranha_corrida = 1;
  r.aranha_desiste = 40;
  r.aranha_mastigar = 30;
  r.aranha_mastigar_rapido = 5;
  r.aranha_arroto = 3;
  r.aranha_faro = 100;
  r.aranha_visao = 400;
  r.aranha_visao_celulas = 20;
  r.aranha_laser_raio = 12;
  r.aranha_agonia_lenta = 10;
  r.aranha_teto_casa = 100;
  t.sons.aranha_corre = SOM_CORRE;
  t.sons.aranha_mastiga = SOM_MASTIGA;
  t.sons.aranha_arroto = SOM_ARROTO;
  t.sons.aranha_laser = SOM_LASER;
  return t;
}

const engine::rules::amarela::TabelasAmarela& amarela() {
  return engine::rules::amarela::tabelas_embutidas();
}

// A quick game's empty yard of open ground (terrain 0), the yellow ant in its nest, a spider
// walking at cell (x, y) facing dir, and no crowd test on the next tick.
Estado estado_com_aranha(std::int32_t x, std::int32_t y, std::int16_t dir,
                         ini::ModoAranha modo = ini::ModoAranha::andando) {
  Estado e = Estado::novo();
  e.CurGameType = 1;
  e.semente_srand1 = SEMENTE;
  e.amarela.MePlane = 2;
  e.amarela.MeLocX = 30;
  e.amarela.MeLocY = 30;
  auto& a = e.aranha;
  a.SpidOn = 1;
  a.SpidX = static_cast<std::int16_t>(x * 16 + 8);
  a.SpidY = static_cast<std::int16_t>(y * 16 + 8);
  a.SpidDir = dir;
  a.SMode = static_cast<std::int16_t>(modo);
  a.Starg = ini::SEM_PRESA;
  a.Scycle2 = 10;
  a.SpidBurpCnt = 10;
  return e;
}

// Adds a yard ant and marks its cell; returns its slot.
std::size_t por_formiga(Estado& e, std::uint8_t x, std::uint8_t y, std::uint8_t t) {
  EXPECT_TRUE(e.adicionar_formiga(0, EntradaFormiga{x, y, 1, t, 0}));
  return static_cast<std::size_t>(e.ListIndexA - 1);
}

int sorteios_desde(std::uint16_t antes, const Estado& e) {
  const auto n = fixture::contar_sorteios(antes, e.semente_srand1);
  EXPECT_TRUE(n.has_value());
  return n.value_or(-1);
}

std::vector<Evento> eventos_de(const Estado& e, TipoEvento tipo) {
  std::vector<Evento> v;
  for (const Evento& ev : e.eventos)
    if (ev.de_tipo(tipo)) v.push_back(ev);
  return v;
}

bool tem_som(const Estado& e, std::uint16_t id) {
  return std::ranges::any_of(
      e.eventos, [id](const Evento& ev) { return ev.de_tipo(TipoEvento::som) && ev.valor1 == id; });
}
bool tem_mensagem(const Estado& e, std::uint16_t id) {
  return std::ranges::any_of(e.eventos, [id](const Evento& ev) {
    return ev.de_tipo(TipoEvento::mensagem) && ev.valor1 == id;
  });
}

void passo(Estado& e, const ini::TabelasInimigos& t = tabelas_teste()) {
  ini::passo_aranha(e, t, amarela(), {});
}

// ---------------------------------------------------------------------------------------------
// Coming in

TEST(AranhaChegada, JogoRapidoTrazAranhaNoPrimeiroTickNumaBorda) {
  std::set<std::pair<int, int>> bordas;
  for (const std::uint16_t semente : std::array<std::uint16_t, 8>{4321, 27182, 1, 2, 3, 5, 8, 13}) {
    SCOPED_TRACE(semente);
    auto jogo = fixture::jogo_novo(1, semente);
    ASSERT_TRUE(jogo) << jogo.error();
    jogo->regras.inimigos_tabelas = tabelas_teste();
    jogo->estado.aranha.SpidOn = 0;
    engine::rules::regras::tick(jogo->regras, jogo->estado);
    const auto& a = jogo->estado.aranha;
    EXPECT_EQ(a.SpidOn, 1);
    EXPECT_EQ(a.SMode, 1);
    EXPECT_GE(a.SpidX, 512);
    EXPECT_LE(a.SpidX, 1535);
    const std::pair<int, int> borda{a.SpidY, a.SpidDir};
    EXPECT_TRUE(borda == std::pair(1, 4) || borda == std::pair(1023, 0))
        << a.SpidY << " " << a.SpidDir;
    bordas.insert(borda);
  }
  EXPECT_EQ(bordas.size(), 2u);  // both edges occur
}

TEST(AranhaChegada, SorteiosDaChegadaEOTutorial) {
  const auto s = fixture::sorteios(SEMENTE, 3);
  Estado e = Estado::novo();
  e.semente_srand1 = SEMENTE;
  e.CurGameType = 1;
  e.aranha.RevSpider = 1;
  e.aranha.SpidRevenge = 3;
  passo(e);
  const auto& a = e.aranha;
  EXPECT_EQ(sorteios_desde(SEMENTE, e), 3);
  EXPECT_EQ(a.SpidX, 512 + s[1] % 1024);
  EXPECT_EQ(a.SpidY, s[2] % 2 == 1 ? 1 : 1023);
  EXPECT_EQ(a.SpidDir, s[2] % 2 == 1 ? 4 : 0);
  EXPECT_EQ(a.RevSpider, 0);
  EXPECT_EQ(a.SpidRevenge, 3);  // the other fields keep their values

  // A chance that fails takes its one draw and brings nothing.
  auto t = tabelas_teste();
  t.regras.aranha_chance_aparecer = 7;
  const std::uint16_t w = fixture::palavra_onde(1, [](const auto& v) { return v[0] % 7 != 0; });
  Estado f = Estado::novo();
  f.semente_srand1 = w;
  f.CurGameType = 2;
  passo(f, t);
  EXPECT_EQ(f.aranha.SpidOn, 0);
  EXPECT_EQ(sorteios_desde(w, f), 1);

  // The tutorial: never by chance, not even a draw; chegar_aranha still places one, whatever
  // SpidOn holds.
  Estado g = Estado::novo();
  g.semente_srand1 = SEMENTE;
  g.CurGameType = 0;
  for (int i = 0; i < 100; ++i) passo(g);
  EXPECT_EQ(g.aranha.SpidOn, 0);
  EXPECT_EQ(g.semente_srand1, SEMENTE);
  g.aranha.SpidOn = 1;
  g.aranha.SMode = 3;
  ini::chegar_aranha(g);
  EXPECT_EQ(g.aranha.SpidOn, 1);
  EXPECT_EQ(g.aranha.SMode, 1);
  EXPECT_EQ(g.aranha.SpidX, 512 + fixture::sorteios(SEMENTE, 1)[0] % 1024);
  EXPECT_EQ(sorteios_desde(SEMENTE, g), 2);
}

// ---------------------------------------------------------------------------------------------
// The crowd

TEST(AranhaCerco, ContaOBloco3x3DentroDoQuintal) {
  Estado e = Estado::novo();
  for (auto& b : e.LifeMapA.dados()) b = 7;
  struct Caso {
    std::int32_t x, y, n;
  };
  for (const Caso c : {Caso{10, 10, 9}, Caso{0, 0, 4}, Caso{127, 63, 4}, Caso{0, 30, 6},
                       Caso{-1, -1, 1}, Caso{128, 64, 1}, Caso{-2, 5, 0}}) {
    EXPECT_EQ(ini::contar_ocupados_3x3(e, c.x, c.y), c.n) << c.x << "," << c.y;
  }
  Estado f = Estado::novo();
  f.LifeMapA.escrever(10, 10, 255);  // the centre counts, the yellow ant's mark too
  EXPECT_EQ(ini::contar_ocupados_3x3(f, 10, 10), 1);
}

TEST(AranhaCerco, MorteComMensagemEVinganca) {
  auto t = tabelas_teste();
  t.regras.aranha_cerco_morte = 1;  // an ant under the spider is enough
  struct Caso {
    std::int16_t vinganca;
    std::int16_t depois;
    std::int16_t modo_amarela;
  };
  // faro 1, laser 2, maximum 5: keen nose first, then the laser; never past the maximum.
  for (const Caso c : {Caso{0, 1, 7}, Caso{1, 2, 8}, Caso{5, 5, 8}}) {
    Estado e = estado_com_aranha(40, 20, 2);
    e.aranha.Scycle2 = 3;  // the next tick is a 4th one
    e.aranha.Scycle = 77;
    e.aranha.SpidRevenge = c.vinganca;
    por_formiga(e, 40, 20, 0x10);
    passo(e, t);
    EXPECT_EQ(e.aranha.SMode, 5);
    EXPECT_EQ(e.aranha.DeathCnt, 50);
    EXPECT_EQ(e.aranha.Scycle, 0);
    EXPECT_EQ(e.aranha.SpidRevenge, c.depois);
    EXPECT_EQ(e.amarela.MeSMode, c.modo_amarela);
    EXPECT_TRUE(tem_mensagem(e, MENSAGEM_MORTA));
  }
  // Below the scent level the powers stay as they are.
  t.regras.aranha_vinganca_faro = 3;
  Estado e = estado_com_aranha(40, 20, 2);
  e.aranha.Scycle2 = 3;
  por_formiga(e, 40, 20, 0x10);
  passo(e, t);
  EXPECT_EQ(e.aranha.SpidRevenge, 1);
  EXPECT_EQ(e.amarela.MeSMode, 0);

  // The crowd is only counted every 4th tick.
  Estado f = estado_com_aranha(40, 20, 2);
  f.aranha.Scycle2 = 4;
  por_formiga(f, 40, 20, 0x10);
  passo(f, t);
  EXPECT_NE(f.aranha.SMode, 5);
}

TEST(AranhaCerco, AranhaDoJogadorMorreComCausa3SemMensagem) {
  auto t = tabelas_teste();
  t.regras.aranha_cerco_morte = 1;
  Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::comendo);
  e.OptionStates[3] = 1;  // the yellow ant's death messages
  e.amarela.MeMode = 1;
  e.amarela.MePlane = 1;
  e.amarela.MeLocX = 40;
  e.amarela.MeLocY = 20;
  e.aranha.Scycle2 = 3;
  e.aranha.SpidRevenge = 1;
  por_formiga(e, 41, 20, 0x10);
  passo(e, t);
  EXPECT_EQ(e.aranha.SMode, 5);
  EXPECT_EQ(e.amarela.MeMode, 0);
  EXPECT_FALSE(tem_mensagem(e, MENSAGEM_MORTA));
  EXPECT_TRUE(tem_mensagem(e, amarela().mensagens.cercada));
  EXPECT_EQ(e.aranha.SpidRevenge, 1);
  EXPECT_EQ(e.colonia_preta.AntsKilled, 1);
}

TEST(AranhaCerco, FugaCorreSemLaser) {
  auto t = tabelas_teste();
  t.regras.aranha_cerco_fuga = 2;
  t.regras.aranha_corrida = 2;
  Estado e = estado_com_aranha(40, 20, 0, ini::ModoAranha::parada);
  e.aranha.Scycle2 = 7;
  e.amarela.MeSMode = 8;  // the laser waits while fleeing
  por_formiga(e, 39, 20, 0x10);
  por_formiga(e, 41, 21, 0x10);
  const auto s = fixture::sorteios(SEMENTE, 2);
  passo(e, t);
  EXPECT_EQ(sorteios_desde(SEMENTE, e), 2);
  const std::int32_t h = t.turn_tab[0][s[0] % 8];
  EXPECT_EQ(e.aranha.SpidDir, h);
  EXPECT_EQ(e.aranha.SpidX, 40 * 16 + 8 + 2 * t.passo_aranha_x[static_cast<std::size_t>(h)]);
  EXPECT_EQ(e.aranha.SpidY, 20 * 16 + 8 + 2 * t.passo_aranha_y[static_cast<std::size_t>(h)]);
  EXPECT_EQ(e.aranha.SMode, s[1] % 1000 == 0 ? 0 : 4);
}

// ---------------------------------------------------------------------------------------------
// The prey search

TEST(AranhaPresa, VisaoAoLongoDaFrente) {
  const auto t = tabelas_teste();
  struct Caso {
    const char* nome;
    std::int32_t x, y;          // where something stands; the spider is at (40, 20) facing east
    std::uint8_t ocupante;      // written on the cell
    std::uint8_t tipo_listado;  // type of the listed ant there (0: none listed)
    std::int32_t esperado;      // -3: the listed slot
  };
  const Caso casos[] = {
      {"ant ahead", 45, 20, 0x10, 0x10, -3},
      {"yellow ant ahead", 45, 20, 255, 0, ini::PRESA_AMARELA},
      {"queen's tail ahead", 45, 20, 254, 0, ini::PRESA_AMARELA},
      {"occupant not listed", 45, 20, 0x10, 0, ini::SEM_PRESA},
      {"listed with another type", 45, 20, 0x10, 0x18, ini::SEM_PRESA},
      {"ant behind", 35, 20, 0x10, 0x10, ini::SEM_PRESA},
      {"ant under the spider", 40, 20, 0x10, 0x10, ini::SEM_PRESA},
      {"beyond the squared reach", 61, 20, 0x10, 0x10, ini::SEM_PRESA},
      {"at the squared reach", 60, 20, 0x10, 0x10, -3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = estado_com_aranha(40, 20, 2);
    std::int32_t slot = -1;
    if (c.tipo_listado != 0)
      slot = static_cast<std::int32_t>(por_formiga(e, static_cast<std::uint8_t>(c.x),
                                                   static_cast<std::uint8_t>(c.y), c.tipo_listado));
    e.LifeMapA.escrever(c.x, c.y, c.ocupante);
    EXPECT_EQ(ini::procurar_presa_aranha(e, t), c.esperado == -3 ? slot : c.esperado);
  }
  // A later ant in the line is seen past an unlisted occupant; the count of cells looked at ends
  // the walk; 0 cells sees nothing.
  Estado e = estado_com_aranha(40, 20, 10);  // 10 AND 7: east
  e.LifeMapA.escrever(42, 20, 9);
  const auto k = por_formiga(e, 44, 20, 0x10);
  EXPECT_EQ(ini::procurar_presa_aranha(e, t), static_cast<std::int32_t>(k));
  auto curta = t;
  curta.regras.aranha_visao_celulas = 3;
  EXPECT_EQ(ini::procurar_presa_aranha(e, curta), ini::SEM_PRESA);
  curta.regras.aranha_visao_celulas = 0;
  EXPECT_EQ(ini::procurar_presa_aranha(e, curta), ini::SEM_PRESA);
}

TEST(AranhaPresa, FaroPegaAUltimaListadaPertoOuAAmarela) {
  const auto t = tabelas_teste();  // aranha_faro 100: squared distance below 100
  Estado e = estado_com_aranha(40, 20, 0);
  e.amarela.MeSMode = 7;
  e.amarela.MePlane = 1;
  e.amarela.MeLocX = 45;
  e.amarela.MeLocY = 20;
  EXPECT_EQ(ini::procurar_presa_aranha(e, t), ini::PRESA_AMARELA);
  e.amarela.MeLocX = 50;  // 100 is not below 100
  EXPECT_EQ(ini::procurar_presa_aranha(e, t), ini::SEM_PRESA);
  e.amarela.MeLocX = 45;
  e.amarela.MePlane = 2;
  EXPECT_EQ(ini::procurar_presa_aranha(e, t), ini::SEM_PRESA);
  e.amarela.MePlane = 1;
  const auto perto = por_formiga(e, 33, 20, 0x10);  // behind the spider: the nose does not care
  por_formiga(e, 60, 20, 0x10);                     // too far
  EXPECT_EQ(ini::procurar_presa_aranha(e, t), static_cast<std::int32_t>(perto));
  const auto segunda = por_formiga(e, 41, 26, 0x90);
  EXPECT_EQ(ini::procurar_presa_aranha(e, t), static_cast<std::int32_t>(segunda));
  e.ListA[segunda].T = 0;
  EXPECT_EQ(ini::procurar_presa_aranha(e, t), static_cast<std::int32_t>(perto));
}

// ---------------------------------------------------------------------------------------------
// The chase

TEST(AranhaCaca, PresaAchadaComecaACaca) {
  Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::andando);
  const auto k = por_formiga(e, 46, 20, 0x93);
  passo(e);
  EXPECT_EQ(e.aranha.SMode, 2);
  EXPECT_EQ(e.aranha.Starg, static_cast<std::int16_t>(k));
  EXPECT_EQ(e.aranha.StargLife, 0x93);
  EXPECT_EQ(e.aranha.SpidX, 41 * 16 + 8);  // it walked one cell before it looked
}

TEST(AranhaCaca, CasosDaPerseguicao) {
  struct Caso {
    const char* nome;
    std::uint8_t tipo_agora;  // the chased slot's T now (StargLife 0x93)
    std::int32_t alvo_x;
    std::int16_t modo;  // SMode after the tick
    bool andou;
  };
  const Caso casos[] = {
      {"same ant, turned", 0x95, 46, 2, true}, {"another ant in the slot", 0xA3, 46, 0, false},
      {"slot freed", 0, 46, 0, false},         {"too far", 0x93, 81, 0, false},
      {"next to it", 0x93, 41, 3, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::perseguindo);
    const auto k = por_formiga(e, static_cast<std::uint8_t>(c.alvo_x), 20, 0x93);
    e.ListA[k].T = c.tipo_agora;
    e.aranha.Starg = static_cast<std::int16_t>(k);
    e.aranha.StargLife = 0x93;
    passo(e);
    EXPECT_EQ(e.aranha.SMode, c.modo);
    if (c.modo == 0) {
      EXPECT_EQ(e.aranha.Starg, ini::SEM_PRESA);
    }
    if (c.andou) {
      // Due east: facing turn_tab[2][2], one cell east; the run's sound.
      EXPECT_EQ(e.aranha.SpidDir, 2);
      EXPECT_EQ(e.aranha.SpidX, 41 * 16 + 8);
      EXPECT_EQ(e.aranha.SpidY, 20 * 16 + 8);
      EXPECT_TRUE(tem_som(e, SOM_CORRE));
    } else {
      EXPECT_FALSE(tem_som(e, SOM_CORRE));
    }
  }
}

TEST(AranhaCaca, AmarelaNoNinhoTerminaACaca) {
  Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::perseguindo);
  e.aranha.Starg = ini::PRESA_AMARELA;
  e.amarela.MePlane = 2;
  passo(e);
  EXPECT_EQ(e.aranha.SMode, 0);
  EXPECT_EQ(e.aranha.Starg, ini::SEM_PRESA);
  EXPECT_EQ(e.semente_srand1, SEMENTE);
}

TEST(AranhaCaca, AoAlcancarComeNaHora) {
  auto t = tabelas_teste();
  Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::perseguindo);
  e.aranha.SpidX = 40 * 16 + 3;
  const auto k = por_formiga(e, 41, 20, 0x93);
  e.aranha.Starg = static_cast<std::int16_t>(k);
  e.aranha.StargLife = 0x93;
  passo(e, t);
  EXPECT_EQ(e.aranha.SMode, 3);
  EXPECT_EQ(e.aranha.SpidX, 40 * 16 + 8);
  EXPECT_EQ(e.colonia_vermelha.AntsEaten, 1);
  EXPECT_EQ(e.aranha.SCorpseBase, 4);
  EXPECT_EQ(e.ListA[k].T, 0);
  EXPECT_EQ(*e.LifeMapA.ler(41, 20), 0);
  EXPECT_EQ(e.aranha.Starg, ini::SEM_PRESA);
  EXPECT_EQ(e.aranha.EatCnt, 29);  // aranha_mastigar, less this tick's chewing
  // The mouth cell (41, 20) shows a red corpse.
  EXPECT_GE(*e.MapA.ler(41, 20), 20);
  EXPECT_LE(*e.MapA.ler(41, 20), 23);
}

// ---------------------------------------------------------------------------------------------
// Eating

TEST(AranhaComer, ABocaDaVoltaNoQuintal) {
  struct Caso {
    std::int32_t x, y;
    std::int16_t dir;
    std::int32_t bx, by;
  };
  for (const Caso c : {Caso{127, 10, 2, 0, 10}, Caso{5, 63, 4, 5, 0}, Caso{0, 0, 7, 127, 63},
                       Caso{0, 5, 6, 127, 5}, Caso{127, 63, 3, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " facing " << c.dir);
    Estado e = estado_com_aranha(c.x, c.y, c.dir, ini::ModoAranha::comendo);
    ini::comer_aranha(e, tabelas_teste(), amarela(), c.x, c.y);  // the meal ends: a dead mark
    const auto p = static_cast<std::size_t>(e.DdPtr);
    EXPECT_EQ(e.DeadX[p], c.bx);
    EXPECT_EQ(e.DeadY[p], c.by);
    EXPECT_GE(*e.MapA.ler(c.bx, c.by), 16);
    EXPECT_LE(*e.MapA.ler(c.bx, c.by), 19);
    EXPECT_EQ(e.aranha.SMode, 0);
  }
}

TEST(AranhaComer, MastigaArrotaETerminaARefeicao) {
  auto t = tabelas_teste();
  // Chewing: a new count that is a multiple of 10 takes SRand1(2), and on 1 one more draw and
  // the sound. The mouth's ground is redrawn first (one draw).
  for (bool com_som : {true, false}) {
    const std::uint16_t w =
        fixture::palavra_onde(2, [com_som](const auto& v) { return (v[1] % 2 == 1) == com_som; });
    Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::comendo);
    e.semente_srand1 = w;
    e.aranha.EatCnt = 11;
    ini::comer_aranha(e, t, amarela(), 40, 20);
    EXPECT_EQ(e.aranha.EatCnt, 10);
    EXPECT_EQ(sorteios_desde(w, e), com_som ? 3 : 2);
    EXPECT_EQ(tem_som(e, SOM_MASTIGA), com_som);
    EXPECT_EQ(e.aranha.SMode, 3);
  }
  // The meal's end: the burp counter runs out, the silly option's burp one time in two.
  for (bool arroto : {true, false}) {
    const std::uint16_t w =
        fixture::palavra_onde(2, [arroto](const auto& v) { return (v[1] % 2 == 0) == arroto; });
    Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::comendo);
    e.OptionStates[5] = 1;
    e.semente_srand1 = w;
    e.aranha.SpidBurpCnt = 1;
    e.amarela.MeMode = 1;
    e.amarela.MeSMode = 6;
    ini::comer_aranha(e, t, amarela(), 40, 20);
    EXPECT_EQ(e.aranha.SpidBurpCnt, 3);
    EXPECT_EQ(tem_som(e, SOM_ARROTO), arroto);
    EXPECT_EQ(e.aranha.SMode, 0);
    EXPECT_EQ(e.amarela.MeSMode, 0);
    EXPECT_EQ(e.aranha.SuserX, 40);
    EXPECT_EQ(e.aranha.SuserY, 20);
  }
}

TEST(AranhaComer, AmarelaComidaMorreComCausa1) {
  Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::comendo);
  e.amarela.MePlane = 1;
  e.amarela.MeLocX = 41;
  e.amarela.MeLocY = 21;
  e.amarela.MeSMode = 7;  // a spider with powers chews fast
  e.aranha.Starg = ini::PRESA_AMARELA;
  e.aranha.SCorpseBase = 4;
  ini::comer_aranha(e, tabelas_teste(), amarela(), 40, 20);
  EXPECT_EQ(eventos_de(e, TipoEvento::dialogo_aranha).size(), 1u);
  EXPECT_EQ(e.colonia_preta.AntsEaten, 1);
  EXPECT_EQ(e.aranha.SCorpseBase, 0);
  EXPECT_EQ(e.aranha.Starg, ini::SEM_PRESA);
  EXPECT_EQ(e.aranha.EatCnt, 4);
}

// ---------------------------------------------------------------------------------------------
// The laser

TEST(AranhaLaser, SenoSegueAFormula) {
  for (std::int32_t j = 0; j <= 64; ++j) {
    const auto v = j == 64 ? 32767
                           : static_cast<std::int32_t>(
                                 std::trunc(std::sin(j * std::numbers::pi / 128.0) * 32767.0));
    EXPECT_EQ(ini::seno_laser({}, j), v) << j;
    EXPECT_EQ(ini::seno_laser({}, 128 - j), v) << j;
    EXPECT_EQ(ini::seno_laser({}, 128 + j), -v) << j;
    EXPECT_EQ(ini::seno_laser({}, j - 256), v) << j;
  }
  // A table's entries are taken where it has them.
  std::vector<std::int16_t> tabela(64);
  for (std::size_t i = 0; i < tabela.size(); ++i) tabela[i] = static_cast<std::int16_t>(1000 + i);
  EXPECT_EQ(ini::seno_laser(tabela, 5), 1005);
  EXPECT_EQ(ini::seno_laser(tabela, 200), -(1000 + 56));
  EXPECT_EQ(ini::seno_laser(tabela, 64), 32767);
}

TEST(AranhaLaser, SemAcerto128Sorteios) {
  Estado e = estado_com_aranha(40, 20, 5, ini::ModoAranha::parada);
  ini::disparar_laser(e, tabelas_teste(), {});
  EXPECT_EQ(sorteios_desde(SEMENTE, e), 128);
  EXPECT_TRUE(e.eventos.empty());
  // An occupant with no listed ant behind it is no hit either.
  for (std::int32_t x = 0; x < 128; ++x)
    for (std::int32_t y = 0; y < 64; ++y) e.LifeMapA.escrever(x, y, 0x10);
  por_formiga(e, 0, 0, 0x10);
  const std::uint16_t w = e.semente_srand1;
  ini::disparar_laser(e, tabelas_teste(), {});
  EXPECT_EQ(sorteios_desde(w, e), 128);
  // Nothing in the death throes.
  e.aranha.SMode = 5;
  ini::disparar_laser(e, tabelas_teste(), {});
  EXPECT_EQ(sorteios_desde(w, e), 128);
}

TEST(AranhaLaser, DisparaDuasVezesParadaSemPresa) {
  auto t = tabelas_teste();
  t.regras.aranha_chance_andar = 1;
  t.regras.aranha_chance_girar_parada = 1;
  t.regras.aranha_chance_girar_andando = 1;
  Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::parada);
  e.amarela.MeSMode = 8;
  passo(e, t);
  // Laser, walk chance, turn chance and its turn, laser again.
  EXPECT_EQ(sorteios_desde(SEMENTE, e), 128 + 3 + 128);
  EXPECT_EQ(e.aranha.SMode, 1);
  // Walking, it fires once: laser, turn chance and its turn, stop chance.
  const std::uint16_t w = e.semente_srand1;
  e.aranha.Scycle2 = 10;
  passo(e, t);
  EXPECT_EQ(sorteios_desde(w, e), 128 + 3);
}

TEST(AranhaLaser, AcertoMataOuAFormigaEscapa) {
  // Reach 1: every ray ends 1 cell away, which moves only along a whole axis; facing north the
  // sweep starts at angle 160 and ray 33 (angle 192) is the first that leaves the own cell.
  auto t = tabelas_teste();
  t.regras.aranha_laser_raio = 1;
  for (bool escapa : {true, false}) {
    SCOPED_TRACE(escapa);
    const std::uint16_t w =
        fixture::palavra_onde(34, [escapa](const auto& v) { return (v[33] % 4 == 0) == escapa; });
    Estado e = estado_com_aranha(40, 20, 0, ini::ModoAranha::parada);
    e.semente_srand1 = w;
    const auto k = por_formiga(e, 40, 19, 0x90);
    ini::disparar_laser(e, t, {});
    EXPECT_TRUE(tem_som(e, SOM_LASER));
    if (escapa) {
      EXPECT_EQ(sorteios_desde(w, e), 34);
      EXPECT_EQ(e.ListA[k].T, 0x90);
      EXPECT_EQ(*e.LifeMapA.ler(40, 19), 0x90);
    } else {
      EXPECT_EQ(e.ListA[k].T, 0);
      EXPECT_EQ(*e.LifeMapA.ler(40, 19), 0);
      const auto p = static_cast<std::size_t>(e.DdPtr);
      EXPECT_EQ(e.DeadX[p], 40);
      EXPECT_EQ(e.DeadY[p], 19);
      EXPECT_GE(*e.MapA.ler(40, 19), 20);  // a red dead mark
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Walking, backwards, the death throes and the edges

TEST(AranhaAndar, AndaParaTrasComRevSpider) {
  Estado e = estado_com_aranha(40, 20, 2);
  e.aranha.RevSpider = 1;
  e.aranha.Scycle = 0;
  passo(e);
  EXPECT_EQ(e.aranha.SpidX, 39 * 16 + 8);
  EXPECT_EQ(e.aranha.Scycle, 1023);  // 0 - 1, floor modulo
  Estado f = estado_com_aranha(40, 20, 2);
  f.aranha.Scycle = 1023;
  passo(f);
  EXPECT_EQ(f.aranha.SpidX, 41 * 16 + 8);
  EXPECT_EQ(f.aranha.Scycle, 0);
}

TEST(AranhaAndar, SaiDoQuintalOuSobeNaCasa) {
  // Walking north off row 0: gone.
  Estado e = estado_com_aranha(40, 0, 0);
  passo(e);
  EXPECT_EQ(e.aranha.SpidOn, 0);
  // A move that leaves the 16-bit range wraps without fault and is off the yard.
  Estado f = estado_com_aranha(40, 0, 0);
  f.aranha.SpidY = -32760;
  passo(f);
  EXPECT_EQ(f.aranha.SpidY, 32760);
  EXPECT_EQ(f.aranha.SpidOn, 0);
  // On a house patch, high ground under it.
  Estado g = estado_com_aranha(40, 20, 2);
  g.TERRAINset = 1;
  g.MapA.escrever(41, 20, 101);
  passo(g);
  EXPECT_EQ(g.aranha.SpidOn, 0);
  Estado h = estado_com_aranha(40, 20, 2);
  h.TERRAINset = 1;
  h.MapA.escrever(41, 20, 100);
  passo(h);
  EXPECT_EQ(h.aranha.SpidOn, 1);
}

TEST(AranhaAndar, AranhaDoJogadorQueSaiMataAAmarelaComCausa4) {
  Estado e = estado_com_aranha(127, 20, 2, ini::ModoAranha::perseguindo);
  e.OptionStates[3] = 1;
  e.amarela.MeMode = 1;
  e.amarela.MePlane = 1;
  const auto k = por_formiga(e, 127, 30, 0x93);
  e.ListA[k].X = 200;  // a slot out beyond the edge, as only a damaged list holds
  e.aranha.Starg = static_cast<std::int16_t>(k);
  e.aranha.StargLife = 0x93;
  passo(e);
  EXPECT_EQ(e.aranha.SpidOn, 0);
  EXPECT_EQ(e.amarela.MeMode, 0);
  EXPECT_TRUE(tem_mensagem(e, amarela().mensagens.fugiu));
}

TEST(AranhaAgonia, ContaAteOFimEDeixaComida) {
  Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::agonia);
  e.aranha.DeathCnt = 1;
  passo(e);
  EXPECT_EQ(e.aranha.SpidOn, 0);
  EXPECT_EQ(e.aranha.SMode, 0);
  EXPECT_EQ(e.FoodA, 3);
  EXPECT_EQ(*e.MapA.ler(40, 20), 74);
  // Early throes jerk among 1..3, late among 2..3.
  for (const std::int16_t resta : std::array<std::int16_t, 2>{900, 5}) {
    for (int i = 0; i < 20; ++i) {
      Estado f = estado_com_aranha(40, 20, 2, ini::ModoAranha::agonia);
      f.semente_srand1 = static_cast<std::uint16_t>(SEMENTE + 97 * i);
      f.aranha.DeathCnt = static_cast<std::int16_t>(resta + 1);
      f.aranha.Scycle = 0;
      passo(f);
      const auto r = fixture::sorteios(static_cast<std::uint16_t>(SEMENTE + 97 * i), 1)[0] % 1000;
      if (resta > r) {
        EXPECT_GE(f.aranha.Scycle, resta > 10 ? 1 : 2);
        EXPECT_LE(f.aranha.Scycle, 3);
      } else {
        EXPECT_EQ(f.aranha.Scycle, 0);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The player's spider

TEST(AranhaJogador, AndaOuCorreAteOAlvo) {
  auto t = tabelas_teste();
  t.regras.aranha_corrida = 3;
  struct Caso {
    std::int16_t cmd;
    std::int32_t alvo_x;
    std::int32_t passos;  // cells moved east
    std::int16_t ciclo;   // Scycle after, from 10
  };
  for (const Caso c : {Caso{0, 50, 1, 11}, Caso{1, 50, 3, 12}, Caso{1, 41, 1, 11}}) {
    Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::parada);
    e.aranha.RevSpider = 1;  // not for the player's spider
    e.aranha.Scycle = 10;
    e.amarela.MeMode = 1;
    e.amarela.MePlane = 1;
    e.amarela.MeLocX = 40;
    e.amarela.MeLocY = 20;
    e.amarela.MeCmd = c.cmd;
    e.aranha.SuserX = static_cast<std::int16_t>(c.alvo_x);
    e.aranha.SuserY = 20;
    passo(e, t);
    EXPECT_EQ(e.aranha.SpidDir, 2);
    EXPECT_EQ(e.aranha.SpidX, (40 + c.passos) * 16 + 8);
    EXPECT_EQ(e.amarela.MeLocX, 40 + c.passos);
    EXPECT_EQ(e.aranha.Scycle, c.ciclo);
    EXPECT_EQ(e.semente_srand1, SEMENTE);
  }
  // At the goal it rests; with the keen nose it hunts.
  Estado e = estado_com_aranha(40, 20, 2, ini::ModoAranha::parada);
  e.amarela.MeMode = 1;
  e.amarela.MePlane = 1;
  e.amarela.MeLocX = 40;
  e.amarela.MeLocY = 20;
  e.aranha.SuserX = 40;
  e.aranha.SuserY = 20;
  passo(e, t);
  EXPECT_EQ(e.aranha.Scycle, 2);
  e.amarela.MeSMode = 7;
  const auto k = por_formiga(e, 43, 22, 0x13);
  passo(e, t);
  EXPECT_EQ(e.aranha.SMode, 2);
  EXPECT_EQ(e.aranha.Starg, static_cast<std::int16_t>(k));
  EXPECT_EQ(e.aranha.StargLife, 0x13);
}

// ---------------------------------------------------------------------------------------------
// Saved values that name nothing

TEST(AranhaSave, StargForaDaListaESpidDirGrande) {
  struct Caso {
    const char* nome;
    ini::ModoAranha modo;
    std::int16_t starg;
  };
  const Caso casos[] = {
      {"chasing slot 5000", ini::ModoAranha::perseguindo, 5000},
      {"chasing the slot at the count", ini::ModoAranha::perseguindo, 1},
      {"eating slot 5000", ini::ModoAranha::comendo, 5000},
      {"eating slot -7", ini::ModoAranha::comendo, -7},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = estado_com_aranha(40, 20, 9, c.modo);
    por_formiga(e, 41, 20, 0x10);
    e.aranha.Starg = c.starg;
    e.aranha.StargLife = 0x10;
    passo(e);
    EXPECT_EQ(e.aranha.SMode, 0);
    EXPECT_EQ(e.aranha.Starg, ini::SEM_PRESA);
    EXPECT_EQ(e.colonia_preta.AntsEaten, 0);
    EXPECT_EQ(e.ListA[0].T, 0x10);
  }
  // SpidDir 9 walks as 1 (north-east); a count past the list reads the list only.
  Estado e = estado_com_aranha(40, 20, 9);
  e.ListIndexA = 5000;
  passo(e);
  EXPECT_EQ(e.aranha.SpidX, 41 * 16 + 8);
  EXPECT_EQ(e.aranha.SpidY, 19 * 16 + 8);
  e.aranha.SpidDir = -7;  // also 1
  e.amarela.MeSMode = 8;
  ini::disparar_laser(e, tabelas_teste(), {});
  passo(e);
  EXPECT_EQ(e.aranha.SpidX, 42 * 16 + 8);
  // A listed prey whose flat cell lies past the grid is eaten without touching the grid.
  Estado f = estado_com_aranha(40, 20, 2, ini::ModoAranha::comendo);
  const auto k = por_formiga(f, 41, 20, 0x10);
  f.ListA[k].X = 200;
  const auto antes = f.LifeMapA;
  f.aranha.Starg = static_cast<std::int16_t>(k);
  f.aranha.StargLife = 0x10;
  ini::comer_aranha(f, tabelas_teste(), amarela(), 40, 20);
  EXPECT_EQ(f.colonia_preta.AntsEaten, 1);
  EXPECT_EQ(f.ListA[k].T, 0);
  EXPECT_EQ(f.LifeMapA, antes);
}

// A yard full of ants and a saved spider whose values name nothing, run for 1,000 ticks with
// every power: the spider stays on the 16-bit words and its counters in range (the sanitizer
// build checks the reads).
TEST(AranhaSave, MilTicksComValoresEstranhos) {
  auto t = tabelas_teste();
  t.regras.aranha_cerco_fuga = 4;
  t.regras.aranha_cerco_morte = 7;
  t.regras.aranha_chance_andar = 3;
  t.regras.aranha_chance_parar = 5;
  t.regras.aranha_chance_girar_andando = 2;
  t.regras.aranha_corrida = 2;
  t.regras.aranha_agonia = 20;
  for (const std::int16_t poder : std::array<std::int16_t, 3>{0, 7, 8}) {
    SCOPED_TRACE(poder);
    Estado e = estado_com_aranha(40, 20, 9, ini::ModoAranha::perseguindo);
    for (std::uint8_t x = 0; x < 128; x += 3)
      for (std::uint8_t y = 0; y < 64; y += 4)
        por_formiga(e, x, y, static_cast<std::uint8_t>(0x10 + ((x + y) & 0x8F)));
    e.ListIndexA = 5000;
    e.amarela.MeSMode = poder;
    e.aranha.Starg = 5000;
    e.aranha.Scycle = -100;
    e.aranha.Scycle2 = -5;
    e.aranha.SpidBurpCnt = -3;
    for (int i = 0; i < 1000; ++i) {
      passo(e, t);
      const auto& a = e.aranha;
      EXPECT_GE(a.Scycle2, 0);
      EXPECT_LT(a.Scycle2, 1024);
      if (a.SpidOn != 0 && a.SMode != 5) {
        ASSERT_GE(a.SpidX, 0);
        ASSERT_LE(a.SpidX, 2047);
        ASSERT_GE(a.SpidY, 0);
        ASSERT_LE(a.SpidY, 1023);
      }
    }
  }
}

}  // namespace
