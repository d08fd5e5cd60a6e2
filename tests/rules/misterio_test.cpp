// The Mystery: each of the fifteen draws, the batches of new yard ants, the kills with their
// limit and the player's ant, and hostile list values.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "fixture/passos.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/misterio.hpp"
#include "rules/regras.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace misterio = engine::rules::misterio;
namespace regras = engine::rules::regras;
namespace rng = engine::rules::rng;
using es::EntradaFormiga;
using es::Estado;
using es::Evento;
using misterio::Sorteado;

const engine::rules::amarela::TabelasAmarela& amarela() {
  return engine::rules::amarela::tabelas_embutidas();
}

// The shared recording steps; the advice step also notes the colonies' PopT as it sees them.
fixture::Passos gravador() {
  return fixture::Passos([](fixture::Passos& p, const fixture::ChamadaPasso& c, Estado& e) {
    if (c.passo == "conselhos")
      p.notas.push_back(
          fmt::format("conselhos({},{})", e.colonia_preta.PopT, e.colonia_vermelha.PopT));
  });
}

// The first RRand word whose next draw gives k = rand15 % 15.
std::uint32_t palavra_para(int k) {
  for (std::uint32_t w = 0;; ++w) {
    std::uint32_t c = w;
    if (rng::rand15(c) % 15 == k) return w;
  }
}

Estado com_sorteio(int k) {
  Estado e = Estado::novo();
  e.semente_rrand = palavra_para(k);
  e.semente_srand1 = 4711;
  return e;
}

// Lists `n` ants of the colony on the yard, one per cell from (x0, 20) along the row.
void listar(Estado& e, int n, bool vermelha, std::int32_t x0, std::int32_t y = 20) {
  for (int i = 0; i < n; ++i) {
    const auto t = static_cast<std::uint8_t>(16 + (vermelha ? 128 : 0));
    ASSERT_TRUE(e.adicionar_formiga(0, EntradaFormiga{static_cast<std::uint8_t>(x0 + i),
                                                      static_cast<std::uint8_t>(y), 4, t, 0}));
  }
}

int contar(const Estado& e, bool vermelha) {
  int n = 0;
  for (const EntradaFormiga& f : e.formigas(0))
    if (f.T != 0 && es::e_vermelha(f.T) == vermelha) ++n;
  return n;
}

// Every draw steps the RRand word exactly once and gives its result code.
TEST(Misterio, CadaSorteioDaSeuCodigoEUmPassoRRand) {
  const Sorteado esperado[15] = {
      Sorteado::formigas_vermelhas, Sorteado::formigas_vermelhas,
      Sorteado::formigas_pretas,    Sorteado::vermelhas_morrem,
      Sorteado::pretas_morrem,      Sorteado::comida,
      Sorteado::comida_some,        Sorteado::nada,
      Sorteado::entradas_vermelhas, Sorteado::entradas_pretas,
      Sorteado::saude_zero,         Sorteado::invencibilidade,
      Sorteado::aranha_invertida,   Sorteado::duas_mensagens,
      Sorteado::modo_amarela,
  };
  for (int k = 0; k < 15; ++k) {
    Estado e = com_sorteio(k);
    std::uint32_t w = e.semente_rrand;
    rng::avancar_rrand(w);
    auto g = gravador();
    EXPECT_EQ(misterio::sortear(e, g, amarela()), esperado[k]) << "k " << k;
    EXPECT_EQ(e.semente_rrand, w) << "k " << k;
    EXPECT_EQ(static_cast<int>(esperado[k]), k == 0 ? 0 : k - 1);
  }
}

TEST(Misterio, NadaNaoMudaNada) {
  Estado e = com_sorteio(7);
  listar(e, 5, true, 70);
  e.FoodA = 9;
  e.colonia_preta.Health = 50;
  const Estado antes = e;
  auto g = gravador();
  EXPECT_EQ(misterio::sortear(e, g, amarela()), Sorteado::nada);
  EXPECT_TRUE(g.chamadas.empty());
  EXPECT_EQ(e.semente_srand1, antes.semente_srand1);
  EXPECT_EQ(e.MapA, antes.MapA);
  EXPECT_EQ(e.LifeMapA, antes.LifeMapA);
  EXPECT_EQ(e.ListA, antes.ListA);
  EXPECT_EQ(e.ListIndexA, antes.ListIndexA);
  EXPECT_EQ(e.colonia_preta, antes.colonia_preta);
  EXPECT_EQ(e.colonia_vermelha, antes.colonia_vermelha);
  EXPECT_EQ(e.FoodA, antes.FoodA);
  EXPECT_TRUE(e.eventos.empty());
}

// Two batches of 32 fill the two edge columns of the colony's half, rows 16..47, each batch
// followed by the census and the advice step.
TEST(Misterio, FormigasNovasEnchemAsColunasDaBorda) {
  for (const bool vermelha : {true, false}) {
    Estado e = com_sorteio(vermelha ? 0 : 2);
    auto g = gravador();
    misterio::sortear(e, g, amarela());
    EXPECT_EQ(e.ListIndexA, 64);
    const std::int32_t c0 = vermelha ? 127 : 0;
    const std::int32_t c1 = vermelha ? 126 : 1;
    for (std::int32_t x = 0; x < 128; ++x)
      for (std::int32_t y = 0; y < 64; ++y) {
        const bool com = (x == c0 || x == c1) && y >= 16 && y <= 47;
        EXPECT_EQ(*e.LifeMapA.ler(x, y) != 0, com) << x << "," << y;
      }
    const std::vector<std::string> chamadas =
        vermelha ? std::vector<std::string>{"conselhos(0,32)", "conselhos(0,64)"}
                 : std::vector<std::string>{"conselhos(32,0)", "conselhos(64,0)"};
    EXPECT_EQ(g.chamadas, (std::vector<std::string>{"conselhos", "conselhos"}));
    EXPECT_EQ(g.notas, chamadas);
    // First column top to bottom, then the next.
    EXPECT_EQ(e.ListA[0].X, c0);
    EXPECT_EQ(e.ListA[0].Y, 16);
    EXPECT_EQ(e.ListA[31].Y, 47);
    EXPECT_EQ(e.ListA[32].X, c1);
  }
}

TEST(CriarFormigas, TiposModosEDirecoes) {
  Estado e = Estado::novo();
  e.semente_srand1 = 777;
  std::uint16_t w = 777;
  regras::criar_formigas(e, true, 32);
  ASSERT_EQ(e.ListIndexA, 32);
  for (int i = 0; i < 32; ++i) {
    const std::uint16_t a = rng::avancar_srand1(w);
    const std::uint16_t b = rng::avancar_srand1(w);
    const bool soldado = a % 10 < 4;
    const EntradaFormiga f = e.ListA[static_cast<std::size_t>(i)];
    EXPECT_EQ(f,
              (EntradaFormiga{127, static_cast<std::uint8_t>(16 + i),
                              static_cast<std::uint8_t>(soldado ? 2 : 4),
                              static_cast<std::uint8_t>((soldado ? 48 : 16) + (b & 7) + 128), 0}));
    EXPECT_EQ(*e.LifeMapA.ler(f.X, f.Y), f.T);
  }
  EXPECT_EQ(e.semente_srand1, w);
}

// Blocked (code 80 and above) and occupied cells are passed over; a column with no free cell is
// skipped whole.
TEST(CriarFormigas, CelulasBloqueadasEOcupadas) {
  Estado e = Estado::novo();
  for (std::int32_t y = 0; y < 64; ++y) e.MapA.escrever(0, y, 80);
  e.MapA.escrever(1, 16, 200);
  e.MapA.escrever(1, 17, 79);
  e.LifeMapA.escrever(1, 18, 255);
  regras::criar_formigas(e, false, 40);
  ASSERT_EQ(e.ListIndexA, 40);
  for (const EntradaFormiga& f : e.formigas(0)) EXPECT_NE(f.X, 0);
  EXPECT_EQ(e.ListA[0].X, 1);
  EXPECT_EQ(e.ListA[0].Y, 17);
  EXPECT_EQ(e.ListA[1].Y, 19);
  EXPECT_EQ(*e.LifeMapA.ler(1, 18), 255);
  EXPECT_EQ(e.ListA[29].X, 1);
  EXPECT_EQ(e.ListA[29].Y, 47);
  EXPECT_EQ(e.ListA[30].X, 2);
  EXPECT_EQ(e.ListA[30].Y, 16);
}

// The list fills at 1000; no ant is put on the map without its list entry.
TEST(CriarFormigas, ListaCheiaParaACriacao) {
  struct Caso {
    std::int16_t contagem;
    std::size_t vagas;  // slots of the list (a saved game may bring another size)
    std::int16_t depois;
    int no_mapa;
  };
  const Caso casos[] = {
      {990, 1000, 1000, 10}, {999, 1000, 1000, 1}, {1000, 1000, 1000, 0},
      {5000, 1000, 5000, 0}, {-7, 1000, 32, 32},   {8, 10, 10, 2},
  };
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    e.ListA.assign(c.vagas, EntradaFormiga{0, 0, 0, 1, 0});
    e.ListIndexA = c.contagem;
    regras::criar_formigas(e, true, 32);
    EXPECT_EQ(e.ListIndexA, c.depois) << c.contagem;
    int n = 0;
    for (std::uint8_t b : e.LifeMapA.dados()) n += b != 0;
    EXPECT_EQ(n, c.no_mapa) << c.contagem;
  }
}

// The Mystery checks the list before each batch: at 999 the first batch adds one ant and the
// second none.
TEST(Misterio, ListaQuaseCheia) {
  Estado e = com_sorteio(2);
  e.ListA.assign(1000, EntradaFormiga{60, 60, 0, 1, 0});
  e.ListIndexA = 999;
  auto g = gravador();
  misterio::sortear(e, g, amarela());
  EXPECT_EQ(e.ListIndexA, 1000);
  EXPECT_EQ(e.ListA[999].X, 0);
  EXPECT_EQ(g.chamadas.size(), 2u);
}

TEST(MatarFormigas, NoMaximo51PorVezDoFimParaOComeco) {
  Estado e = Estado::novo();
  listar(e, 30, true, 64);
  listar(e, 10, false, 10);
  listar(e, 30, true, 64, 30);
  auto g = gravador();
  misterio::matar_formigas(e, g, true);
  EXPECT_EQ(contar(e, true), 9);
  EXPECT_EQ(contar(e, false), 10);
  EXPECT_EQ(e.ListIndexA, 19);
  // The survivors are the first listed, compacted in order.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(e.ListA[static_cast<std::size_t>(i)].X, 64 + i);
    EXPECT_EQ(e.ListA[static_cast<std::size_t>(i)].Y, 20);
  }
  // Dead marks on the cells (garden: 20..23 for red), occupants cleared.
  EXPECT_GE(*e.MapA.ler(93, 30), 20);
  EXPECT_LE(*e.MapA.ler(93, 30), 23);
  EXPECT_EQ(*e.LifeMapA.ler(93, 30), 0);
  EXPECT_EQ(*e.LifeMapA.ler(64, 20), 144);
  EXPECT_EQ(e.DdPtr, 51);
  // Census and advice before and after.
  EXPECT_EQ(g.chamadas, (std::vector<std::string>{"conselhos", "conselhos"}));
  EXPECT_EQ(g.notas, (std::vector<std::string>{"conselhos(10,60)", "conselhos(10,9)"}));

  // The Mystery's red kill runs twice: everything red goes.
  Estado m = com_sorteio(3);
  listar(m, 70, true, 50);
  listar(m, 3, false, 10, 40);
  misterio::sortear(m, g, amarela());
  EXPECT_EQ(contar(m, true), 0);
  EXPECT_EQ(contar(m, false), 3);
}

// A red ant under the player's ant on the yard is spared unless the player's ant is in mode 1;
// black kills never spare.
TEST(MatarFormigas, AmarelaProtegeAVermelhaDebaixoDela) {
  struct Caso {
    bool vermelha;
    std::int16_t plano, modo;
    std::uint8_t marca;
    bool sobrevive;
  };
  const Caso casos[] = {
      {true, 1, 0, 255, true},  {true, 1, 0, 254, true},  {true, 1, 1, 255, false},
      {true, 2, 0, 255, false}, {true, 1, 0, 253, false}, {false, 1, 0, 255, false},
      {true, 1, 3, 254, true},
  };
  for (const Caso& c : casos) {
    Estado e = Estado::novo();
    listar(e, 3, c.vermelha, 70);
    e.amarela.MePlane = c.plano;
    e.amarela.MeMode = c.modo;
    e.LifeMapA.escrever(71, 20, c.marca);
    auto g = gravador();
    misterio::matar_formigas(e, g, c.vermelha);
    EXPECT_EQ(contar(e, c.vermelha), c.sobrevive ? 1 : 0)
        << c.vermelha << " plane " << c.plano << " mode " << c.modo << " mark " << int{c.marca};
  }
}

// Hostile list values: a count beyond the slots or below zero, free slots inside the count.
TEST(MatarFormigas, ContagensHostis) {
  for (const std::int16_t contagem : {std::int16_t{-3}, std::int16_t{32767}}) {
    Estado e = Estado::novo();
    listar(e, 5, true, 70);
    e.ListA[2].T = 0;
    e.ListIndexA = contagem;
    auto g = gravador();
    misterio::matar_formigas(e, g, true);
    EXPECT_EQ(contar(e, true), 0) << contagem;
  }
}

TEST(Misterio, ComidaPelaImplementacao) {
  Estado e = com_sorteio(5);
  auto g = gravador();
  misterio::sortear(e, g, amarela());
  EXPECT_EQ(g.chamadas, (std::vector<std::string>{"espalhar_comida(150,true)"}));
}

TEST(Misterio, ComidaSomeVoltaAoChao) {
  for (const std::int16_t casa : {std::int16_t{0}, std::int16_t{1}}) {
    Estado e = com_sorteio(6);
    e.TERRAINset = casa;
    for (std::int32_t x = 0; x < 128; ++x)
      for (std::int32_t y = 0; y < 64; ++y)
        e.MapA.escrever(x, y, static_cast<std::uint8_t>((x + 128 * y) % 256));
    e.FoodA = 321;
    auto g = gravador();
    misterio::sortear(e, g, amarela());
    ASSERT_EQ(e.eventos.size(), 1u);
    EXPECT_EQ(e.eventos[0], Evento::som(32));
    EXPECT_EQ(e.FoodA, 0);
    for (std::int32_t x = 0; x < 128; ++x)
      for (std::int32_t y = 0; y < 64; ++y) {
        const auto antes = static_cast<std::uint8_t>((x + 128 * y) % 256);
        const bool comida = casa != 0 ? antes >= 24 && antes <= 39 : antes >= 72 && antes <= 75;
        const std::uint8_t agora = *e.MapA.ler(x, y);
        if (comida)
          EXPECT_LE(agora, 15) << int{antes};
        else
          EXPECT_EQ(agora, antes);
      }
    EXPECT_NE(e.semente_srand1, 4711);
  }
}

// Holes for the colony at every even nest column that has room in the colony's strip.
TEST(Misterio, EntradasNasColunasPares) {
  for (const bool vermelha : {true, false}) {
    Estado e = com_sorteio(vermelha ? 8 : 9);
    auto g = gravador();
    misterio::sortear(e, g, amarela());
    const es::BlocoColonia& b = e.colonia(vermelha ? 1 : 0);
    const es::BlocoColonia& outra = e.colonia(vermelha ? 0 : 1);
    int buracos = 0;
    for (std::size_t y = 0; y < 64; ++y) {
      EXPECT_EQ(outra.HoleMap[y], 0);
      if (b.HoleMap[y] == 0) continue;
      ++buracos;
      EXPECT_EQ(y % 2, 0u) << y;
      const std::int32_t x = b.HoleMap[y];
      EXPECT_EQ(*e.MapA.ler(x, static_cast<std::int32_t>(y)), 80);
      EXPECT_TRUE(vermelha ? x >= 95 : x <= 33) << x;
    }
    // Rows 0 and 62 lack room for the rim on an open yard; the rest get one each.
    EXPECT_GE(buracos, 30);
  }
}

TEST(Misterio, SaudeZero) {
  Estado e = com_sorteio(10);
  e.AlwaysHealthy = 1;
  e.colonia_preta.Health = 80;
  e.colonia_vermelha.Health = 70;
  auto g = gravador();
  misterio::sortear(e, g, amarela());
  EXPECT_EQ(e.AlwaysHealthy, 0);
  EXPECT_EQ(e.colonia_preta.Health, 0);
  EXPECT_EQ(e.colonia_vermelha.Health, 0);
}

TEST(Misterio, InvencivelDuasVezesTocaDoisEDepoisUm) {
  Estado e = Estado::novo();
  auto g = gravador();
  for (int vez = 0; vez < 2; ++vez) {
    e.semente_rrand = palavra_para(11);
    misterio::sortear(e, g, amarela());
    EXPECT_EQ(e.Invincible, vez == 0 ? 1 : 0);
  }
  EXPECT_EQ(e.eventos, (std::vector<Evento>{Evento::som(2), Evento::som(1)}));
  // A value other than 0 and 1 counts as on.
  e.Invincible = 7;
  e.semente_rrand = palavra_para(11);
  misterio::sortear(e, g, amarela());
  EXPECT_EQ(e.Invincible, 0);
}

TEST(Misterio, AranhaMensagensEModoDaAmarela) {
  Estado e = Estado::novo();
  auto g = gravador();
  e.semente_rrand = palavra_para(12);
  misterio::sortear(e, g, amarela());
  EXPECT_EQ(e.aranha.RevSpider, 1);
  e.semente_rrand = palavra_para(12);
  misterio::sortear(e, g, amarela());
  EXPECT_EQ(e.aranha.RevSpider, 0);
  EXPECT_TRUE(e.eventos.empty());

  e.semente_rrand = palavra_para(13);
  misterio::sortear(e, g, amarela());
  EXPECT_EQ(e.eventos, (std::vector<Evento>{Evento::mensagem(10022), Evento::mensagem(10024)}));

  e.eventos.clear();
  e.semente_rrand = palavra_para(14);
  misterio::sortear(e, g, amarela());
  EXPECT_EQ(e.amarela.MeSMode, 8);
  EXPECT_EQ(e.eventos, (std::vector<Evento>{Evento::som(2)}));
}

// The same state and words give the same outcome, bit for bit.
TEST(Misterio, Deterministico) {
  for (int k = 0; k < 15; ++k) {
    Estado a = com_sorteio(k);
    listar(a, 40, true, 70);
    listar(a, 40, false, 10);
    Estado b = a;
    auto ga = gravador();
    auto gb = gravador();
    misterio::sortear(a, ga, amarela());
    misterio::sortear(b, gb, amarela());
    EXPECT_EQ(a.MapA, b.MapA) << k;
    EXPECT_EQ(a.LifeMapA, b.LifeMapA) << k;
    EXPECT_EQ(a.ListA, b.ListA) << k;
    EXPECT_EQ(a.semente_srand1, b.semente_srand1) << k;
    EXPECT_EQ(a.eventos, b.eventos) << k;
    EXPECT_EQ(ga.chamadas, gb.chamadas) << k;
    EXPECT_EQ(ga.notas, gb.notas) << k;
  }
}

}  // namespace
