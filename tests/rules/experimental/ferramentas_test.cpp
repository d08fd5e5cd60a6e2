// The experimental edit tools: log names, the two drag walks, the joining of wall tiles, choosing
// a tool, clicks and drags, and every tool body.

#include "rules/experimental/ferramentas.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/experimental/celulas.hpp"
#include "rules/experimental/tabelas.hpp"
#include "rules/grade.hpp"
#include "rules/inimigos/leao.hpp"
#include "rules/rng.hpp"
#include "save/apoio.hpp"

namespace {

namespace ex = engine::rules::experimental;
using engine::rules::grade::Grade;
using Celulas = std::vector<std::pair<std::int32_t, std::int32_t>>;

struct Passos {
  ex::Passos9 dx9 = fixture::regras_embutidas().amarela_tabelas.dx9;
  ex::Passos9 dy9 = fixture::regras_embutidas().amarela_tabelas.dy9;
};

Celulas anda(bool diagonal, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  const Passos p;
  Celulas c;
  auto visitar = [&](std::int32_t x, std::int32_t y) { c.emplace_back(x, y); };
  if (diagonal)
    ex::caminhar_b(p.dx9, p.dy9, x0, y0, x1, y1, visitar);
  else
    ex::caminhar_a(p.dx9, p.dy9, x0, y0, x1, y1, visitar);
  return c;
}

TEST(FerramentasExperimentais, NomesPorNumeroENadaForaDeZeroASete) {
  EXPECT_EQ(ex::nome_ferramenta(0), "Info");
  EXPECT_EQ(ex::nome_ferramenta(1), "Barreira");
  EXPECT_EQ(ex::nome_ferramenta(6), "Inseticida");
  EXPECT_EQ(ex::nome_ferramenta(7), "ComecarJogo");
  EXPECT_TRUE(ex::nome_ferramenta(8).empty());
  EXPECT_TRUE(ex::nome_ferramenta(9).empty());
  EXPECT_TRUE(ex::nome_ferramenta(-1).empty());
}

TEST(FerramentasExperimentais, DirecoesPelosSinais) {
  const std::array<std::array<int, 3>, 9> casos{{{0, 0, 0},
                                                 {0, -1, 1},
                                                 {5, -9, 2},
                                                 {2, 0, 3},
                                                 {1, 1, 4},
                                                 {0, 3, 5},
                                                 {-1, 4, 6},
                                                 {-7, 0, 7},
                                                 {-1, -1, 8}}};
  for (const auto& [dx, dy, k] : casos) EXPECT_EQ(ex::direcao_para(10, 10, 10 + dx, 10 + dy), k);
}

TEST(FerramentasExperimentais, CaminhadaAVaiPelaLinhaDepoisPelaColunaEBPelaDiagonal) {
  EXPECT_EQ(anda(false, 10, 10, 12, 12),
            (Celulas{{10, 10}, {11, 10}, {12, 10}, {12, 11}, {12, 12}}));
  EXPECT_EQ(anda(true, 10, 10, 12, 12), (Celulas{{10, 10}, {11, 11}, {12, 12}}));
  // Both handle the start cell, also when it is the target.
  EXPECT_EQ(anda(false, 5, 5, 5, 5), (Celulas{{5, 5}}));
  EXPECT_EQ(anda(true, 5, 5, 5, 5), (Celulas{{5, 5}}));
}

TEST(FerramentasExperimentais, DeForaParaDentroAParaELogoBAndaTudo) {
  // From a point outside the yard, walk A stops at its first cell; walk B handles every cell.
  EXPECT_TRUE(anda(false, -2, 3, 1, 3).empty());
  EXPECT_EQ(anda(true, -2, 3, 1, 3), (Celulas{{-2, 3}, {-1, 3}, {0, 3}, {1, 3}}));
  // Walk A stops where the line leaves the yard, below row 63 too.
  EXPECT_EQ(anda(false, 126, 62, 129, 62), (Celulas{{126, 62}, {127, 62}}));
  EXPECT_EQ(anda(false, 3, 62, 3, 66), (Celulas{{3, 62}, {3, 63}}));
}

TEST(FerramentasExperimentais, TabelasQueNaoAproximamNaoPrendemACaminhada) {
  const ex::Passos9 zero{};
  Celulas c;
  ex::caminhar_b(zero, zero, 0, 0, 3, 0,
                 [&](std::int32_t x, std::int32_t y) { c.emplace_back(x, y); });
  EXPECT_EQ(c.size(), 4u);
}

constexpr std::uint8_t MURO = 100;
constexpr std::uint8_t MURO_ULTIMO = 115;

std::array<std::uint8_t, 16> conexao_identidade() {
  std::array<std::uint8_t, 16> c{};
  for (std::size_t i = 0; i < 16; ++i) c[i] = static_cast<std::uint8_t>(MURO + i);
  return c;
}

TEST(FerramentasExperimentais, OsDezesseisPadroesDeJuncao) {
  // Bit 8 left, 4 below, 2 right, 1 above; each pattern re-tiled at the middle of a plus.
  for (unsigned p = 0; p < 16; ++p) {
    Grade m = Grade::zerada(128, 64);
    m.escrever(20, 20, MURO);
    if (p & 8) m.escrever(19, 20, MURO);
    if (p & 4) m.escrever(20, 21, MURO);
    if (p & 2) m.escrever(21, 20, MURO);
    if (p & 1) m.escrever(20, 19, MURO);
    ex::ligar_muros(m, MURO, MURO_ULTIMO, conexao_identidade(), 20, 20);
    EXPECT_EQ(m.ler(20, 20), MURO + p) << "pattern " << p;
    // Each arm sees only the middle: above gets "below" (4), right "left" (8), and so on.
    if (p & 1) {
      EXPECT_EQ(m.ler(20, 19), MURO + 4);
    }
    if (p & 2) {
      EXPECT_EQ(m.ler(21, 20), MURO + 8);
    }
    if (p & 4) {
      EXPECT_EQ(m.ler(20, 21), MURO + 1);
    }
    if (p & 8) {
      EXPECT_EQ(m.ler(19, 20), MURO + 2);
    }
  }
}

TEST(FerramentasExperimentais, JuncaoLeOQueAcabouDeEscrever) {
  // A table sending "wall only below" (pattern 4) out of the wall range.
  auto c = conexao_identidade();
  c[4] = 50;
  Grade m = Grade::zerada(128, 64);
  m.escrever(20, 20, MURO);
  m.escrever(20, 21, MURO);
  m.escrever(20, 19, MURO);  // above: joined later in the order
  ex::ligar_muros(m, MURO, MURO_ULTIMO, c, 20, 20);
  EXPECT_EQ(m.ler(20, 20), MURO + 5);  // above and below
  EXPECT_EQ(m.ler(20, 19), 50);        // the middle below it is still a wall
  EXPECT_EQ(m.ler(20, 21), MURO + 1);

  Grade n = Grade::zerada(128, 64);
  n.escrever(20, 20, MURO);
  n.escrever(20, 19, MURO);
  ex::ligar_muros(n, MURO, MURO_ULTIMO, c, 20, 20);
  EXPECT_EQ(n.ler(20, 20), MURO + 1);
  EXPECT_EQ(n.ler(20, 19), 50);
  Grade o = Grade::zerada(128, 64);
  o.escrever(20, 20, MURO);
  o.escrever(20, 21, MURO);
  ex::ligar_muros(o, MURO, MURO_ULTIMO, c, 20, 20);
  EXPECT_EQ(o.ler(20, 20), 50);
  // The middle left the wall range before the cell below was joined: it sees no wall above.
  EXPECT_EQ(o.ler(20, 21), MURO);
}

TEST(FerramentasExperimentais, JuncaoNasBordasETerrenoComum) {
  Grade m = Grade::zerada(128, 64);
  m.escrever(0, 0, MURO);
  m.escrever(1, 0, 7);  // not a wall: never rewritten, never counted
  ex::ligar_muros(m, MURO, MURO_ULTIMO, conexao_identidade(), 0, 0);
  EXPECT_EQ(m.ler(0, 0), MURO);
  EXPECT_EQ(m.ler(1, 0), 7);
  m.escrever(127, 63, MURO_ULTIMO);
  m.escrever(126, 63, MURO);
  ex::ligar_muros(m, MURO, MURO_ULTIMO, conexao_identidade(), 127, 63);
  EXPECT_EQ(m.ler(127, 63), MURO + 8);
  EXPECT_EQ(m.ler(126, 63), MURO + 2);
  // A call outside the yard still looks at the neighbours inside it.
  ex::ligar_muros(m, MURO, MURO_ULTIMO, conexao_identidade(), 128, 63);
  EXPECT_EQ(m.ler(127, 63), MURO + 8);
}

TEST(FerramentasExperimentais, JuncaoNoEstadoUsaAsTabelas) {
  auto e = engine::rules::estado::Estado::novo();
  ex::TabelasExperimental t;
  t.regras.muro = MURO;
  t.regras.muro_ultimo = MURO_ULTIMO;
  t.conexao_muro = conexao_identidade();
  e.MapA.escrever(40, 30, MURO);
  e.MapA.escrever(41, 30, MURO_ULTIMO);
  e.MapA.escrever(40, 31, MURO_ULTIMO + 1);  // just past the range: not a wall
  ex::ligar_muros(e, t, 40, 30);
  EXPECT_EQ(e.MapA.ler(40, 30), MURO + 2);
  EXPECT_EQ(e.MapA.ler(41, 30), MURO + 8);
  EXPECT_EQ(e.MapA.ler(40, 31), MURO_ULTIMO + 1);
}

// ---------------------------------------------------------------------------------------------
// Choosing, clicking, dragging and the tool bodies

namespace es = engine::rules::estado;
using es::EntradaFormiga;
using es::Estado;
using ex::Ferramenta;
using ex::Resultados;

ex::TabelasExperimental tabelas_de_teste() {
  ex::TabelasExperimental t;
  t.conexao_muro = conexao_identidade();
  auto& r = t.regras;
  r.muro = MURO;
  r.muro_ultimo = MURO_ULTIMO;
  r.barreira_abaixo_de = 16;
  r.pedrinha = 81;
  r.pedrinha_sorteio = 3;
  r.apagar_acima_de = 80;
  r.apagar_abaixo_de = 120;
  r.apagar_chao_sorteio = 4;
  r.som_pedra_sorteio = 8;
  r.som_pedra_base = 60;
  r.terra_macica = 40;
  r.cavar_formiga_acima_de = 27;
  r.comida_superficie = 72;
  r.comida_ninho = 16;
  r.comida_somar_ate = 3;
  r.comida_tirar_ate = 3;
  r.comida_chao_abaixo_de = 16;
  r.comida_tirar_sorteio = 4;
  r.comida_espalhar_vezes = 3;
  r.espalhar_lado = 1;
  r.cheiro_somar = 200;
  r.cheiro_tirar = 64;
  r.inseticida_vezes = 3;
  r.inseticida_som_sorteio = 8;
  r.inseticida_som_base = 60;
  r.leao_de = 48;
  r.leao_ate = 56;
  r.formiga_tipo = 1;
  r.formiga_tipo_sorteio = 2;
  r.formiga_vermelha = 128;
  r.formiga_modo_superficie = 1;
  r.formiga_modo_proprio_ninho = 2;
  r.formiga_modo_ninho_alheio = 3;
  r.amarela_x = 40;
  r.amarela_y = 30;
  r.amarela_tipo = 64;
  r.amarela_modo_experimental = 5;
  r.amarela_saude = 100;
  t.sons = {3, 41, 22, 12, 14, 13, 15, 16, 17, 18, 11};
  t.musicas.comecar_jogo = 2;
  t.mensagens = {10060, 0, 1};
  return t;
}

const auto& SONS = tabelas_de_teste().sons;
const auto& MSG = tabelas_de_teste().mensagens;

struct Mesa {
  Estado e = experimental();
  engine::rules::regras::Regras regras = fixture::regras_embutidas();
  ex::TabelasExperimental t = tabelas_de_teste();
  ex::TabelasFerramentas f{t, regras.amarela_tabelas, regras.inimigos_tabelas};
  ex::ArrasteFerramenta a;

  static Estado experimental() {
    Estado e = Estado::novo();
    e.CurGameType = 3;
    return e;
  }
  void usar(Ferramenta n, std::uint8_t s = 0) {
    e.CurExpTool = static_cast<std::int16_t>(n);
    a.subopcoes[static_cast<std::size_t>(n)] = s;
  }
  Resultados clique(std::int32_t plano, std::int32_t x, std::int32_t y, bool ctrl = false) {
    return ex::aplicar_ferramenta_no_ponto(e, f, a, plano, x, y, ctrl);
  }
  Resultados arrasto(std::int32_t plano, std::int32_t x, std::int32_t y, bool ctrl = false) {
    return ex::aplicar_ferramenta_arrastando(e, f, a, plano, x, y, ctrl);
  }
  // A click at the start, then one motion to the end.
  Resultados linha(std::int32_t plano, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                   std::int32_t y1, bool ctrl = false) {
    Resultados r = clique(plano, x0, y0, ctrl);
    Resultados m = arrasto(plano, x1, y1, ctrl);
    r.insert(r.end(), m.begin(), m.end());
    return r;
  }
};

// The draws the state's generator will give next, without touching it.
struct Sorteios {
  std::uint16_t palavra;
  std::uint16_t operator()(std::uint16_t n) { return engine::rules::rng::SRand1(palavra, n); }
};

// What a check of "nothing changed" compares: the saved image and the occupant grids.
struct Retrato {
  engine::Bytes save;
  std::array<engine::rules::grade::Grade, 3> ocupantes;
  friend bool operator==(const Retrato&, const Retrato&) = default;
};
Retrato retrato(const Estado& e) {
  auto img = e.gravar_save(apoio::layout_padrao());
  EXPECT_TRUE(img) << img.error();
  Retrato r{{}, {e.LifeMapA, e.ninho_preto.LifeMap, e.ninho_vermelho.LifeMap}};
  if (img) r.save.assign(img->bytes().begin(), img->bytes().end());
  return r;
}

Resultados sons(std::uint16_t id, std::size_t n) {
  return Resultados(n, ex::Som{id, 0});
}

TEST(EscolherFerramenta, DoJogoRapidoAoExperimentoEDeVolta) {
  Mesa m;
  m.e.CurGameType = 1;
  m.e.CurExpTool = 4;
  const Retrato antes = retrato(m.e);
  // Outside the experimental game nothing is chosen, not even a sub-option.
  EXPECT_TRUE(ex::escolher_ferramenta(m.e, m.f, m.a, Ferramenta::Barreira, true, 9, 1).empty());
  EXPECT_TRUE(ex::escolher_ferramenta(m.e, m.f, m.a, Ferramenta::ComecarJogo, false, 0, 1).empty());
  EXPECT_TRUE(retrato(m.e) == antes);
  EXPECT_EQ(m.a.subopcoes[1], 0);

  EXPECT_EQ(ex::passar_para_experimental(m.e, m.f),
            (Resultados{ex::Som{SONS.para_experimental, 0}}));
  EXPECT_TRUE(ex::escolher_ferramenta(m.e, m.f, m.a, Ferramenta::Barreira, true, 9, 1).empty());
  EXPECT_EQ(m.a.subopcoes[1], 9);
  EXPECT_TRUE(ex::escolher_ferramenta(m.e, m.f, m.a, Ferramenta::Cavar, false, 5, 1).empty());
  EXPECT_EQ(m.a.subopcoes[2], 0);  // not asked to store it
  EXPECT_TRUE(ex::escolher_ferramenta(m.e, m.f, m.a, Ferramenta::Barreira, false, 0, 1).empty());

  // The choice is saved with the game.
  auto img = m.e.gravar_save(apoio::layout_padrao());
  ASSERT_TRUE(img) << img.error();
  EXPECT_EQ(img->ler_i16("CurGameType"), 3);
  EXPECT_EQ(img->ler_i16("CurExpTool"), 1);

  EXPECT_EQ(ex::escolher_ferramenta(m.e, m.f, m.a, Ferramenta::ComecarJogo, true, 4, 1),
            (Resultados{ex::Musica{2}}));
  EXPECT_EQ(m.e.CurGameType, 1);
  EXPECT_EQ(m.e.CurExpTool, 7);
  EXPECT_EQ(m.a.subopcoes[7], 4);
  // The experiment is over: choosing does nothing any more.
  EXPECT_TRUE(ex::escolher_ferramenta(m.e, m.f, m.a, Ferramenta::Info, false, 0, 1).empty());
  EXPECT_EQ(m.e.CurExpTool, 7);
}

TEST(AplicarFerramenta, ValorDeFerramentaForaDeZeroASeteNaoFazNada) {
  for (const std::int16_t n : {std::int16_t{9}, std::int16_t{8}, std::int16_t{-1}}) {
    Mesa m;
    m.a.subopcoes.fill(0);
    m.e.CurExpTool = n;
    m.e.LifeMapA.escrever(5, 5, 255);
    const Retrato antes = retrato(m.e);
    EXPECT_TRUE(m.clique(1, 5, 5).empty()) << n;
    EXPECT_TRUE(m.arrasto(1, 6, 5).empty()) << n;
    EXPECT_TRUE(m.arrasto(1, 6, 5).empty()) << n;
    EXPECT_TRUE(retrato(m.e) == antes) << n;
  }
}

TEST(AplicarFerramenta, RegistroDoArrasto) {
  Mesa m;
  m.usar(Ferramenta::Info);
  m.e.LifeMapA.escrever(3, 4, 9);
  // A click outside the plane moves the record and does nothing else.
  EXPECT_TRUE(m.clique(2, 64, 4).empty());
  EXPECT_EQ(m.a.ativo, 1);
  EXPECT_EQ((std::array{m.a.x, m.a.y, m.a.ultimo_x, m.a.ultimo_y}), (std::array{64, 4, 64, 4}));
  // A motion to a new cell: the walk starts where the last one ended.
  EXPECT_EQ(m.arrasto(1, 3, 4).size(), 1u);
  EXPECT_EQ((std::array{m.a.x, m.a.y, m.a.ultimo_x, m.a.ultimo_y}), (std::array{3, 4, 64, 4}));
  // Without a new cell the lower tools do nothing; without `ativo` the motion is its own start.
  EXPECT_TRUE(m.arrasto(1, 3, 4).empty());
  m.a.ativo = 0;
  EXPECT_TRUE(m.arrasto(1, 9, 9).empty());
  EXPECT_EQ(m.a.ativo, 0);
  EXPECT_EQ((std::array{m.a.x, m.a.y}), (std::array{3, 4}));
}

TEST(AplicarFerramenta, CheiroEInseticidaAgemEmCadaMovimento) {
  Mesa m;
  // Tools up to Comida act once per new cell.
  m.usar(Ferramenta::Comida);
  m.clique(1, 30, 30);
  EXPECT_TRUE(m.arrasto(1, 30, 30).empty());
  EXPECT_EQ(m.arrasto(1, 31, 30), sons(SONS.comida, 1));
  m.usar(Ferramenta::Cheiro, 4);
  m.clique(1, 10, 10);
  EXPECT_EQ(m.arrasto(1, 10, 10), sons(SONS.cheiro, 1));  // same cell: once
  EXPECT_EQ(m.arrasto(1, 12, 10), sons(SONS.cheiro, 2));  // new cell: twice
  EXPECT_TRUE(m.arrasto(1, 12, 64).empty());              // outside: never
  m.usar(Ferramenta::Inseticida, 1);
  EXPECT_EQ(m.arrasto(1, 12, 64).size(), 0u);
  EXPECT_EQ(m.arrasto(1, 12, 63), sons(SONS.inseticida, 6));
}

TEST(FerramentaBarreira, MuroArrastadoNaDiagonalSeguindoALinhaEJuntandoSe) {
  Mesa m;
  m.usar(Ferramenta::Barreira);
  EXPECT_EQ(m.linha(1, 10, 10, 12, 12), sons(SONS.muro, 1 + 5));
  // The line went along the row, then down the column; each tile shows its wall neighbours.
  EXPECT_EQ(m.e.MapA.ler(10, 10), MURO + 2);
  EXPECT_EQ(m.e.MapA.ler(11, 10), MURO + 8 + 2);
  EXPECT_EQ(m.e.MapA.ler(12, 10), MURO + 8 + 4);
  EXPECT_EQ(m.e.MapA.ler(12, 11), MURO + 4 + 1);
  EXPECT_EQ(m.e.MapA.ler(12, 12), MURO + 1);
  EXPECT_EQ(m.e.MapA.ler(11, 11), 0);
}

TEST(FerramentaBarreira, CelulaOcupadaOuAltaSoSomEJuncao) {
  Mesa m;
  m.usar(Ferramenta::Barreira);
  // An unjoined pair of walls beside each cell.
  for (const std::int32_t y : {20, 30}) {
    m.e.MapA.escrever(21, y, MURO);
    m.e.MapA.escrever(22, y, MURO);
  }
  m.e.LifeMapA.escrever(20, 20, 255);
  m.e.MapA.escrever(20, 30, 16);  // not below barreira_abaixo_de
  EXPECT_EQ(m.clique(1, 20, 20), sons(SONS.muro, 1));
  EXPECT_EQ(m.clique(0, 20, 30), sons(SONS.muro, 1));
  EXPECT_EQ(m.e.MapA.ler(20, 20), 0);
  EXPECT_EQ(m.e.MapA.ler(20, 30), 16);
  EXPECT_EQ(m.e.MapA.ler(21, 20), MURO + 2);  // re-joined
  EXPECT_EQ(m.e.MapA.ler(21, 30), MURO + 2);
  // Nest planes: nothing.
  EXPECT_TRUE(m.clique(2, 5, 5).empty());
  EXPECT_EQ(m.e.ninho_preto.Map.ler(5, 5), 0);
}

TEST(FerramentaBarreira, PedrinhasSorteiamCodigoESomSemJuntar) {
  Mesa m;
  m.usar(Ferramenta::Barreira, 2);
  m.e.semente_srand1 = 777;
  m.e.MapA.escrever(31, 5, MURO);  // an unjoined pair of walls on the line
  m.e.MapA.escrever(31, 6, MURO);
  m.e.LifeMapA.escrever(32, 5, 17);
  Sorteios d{777};
  const auto codigo = static_cast<std::uint8_t>(81 + d(3));
  Resultados esperado;
  // The click, then the drag handling its start once more: no cell but the first takes a pebble.
  for (int i = 0; i < 4; ++i) esperado.emplace_back(ex::Som{SONS.pedra, 60 + d(8)});
  EXPECT_EQ(m.linha(1, 30, 5, 32, 5), esperado);
  EXPECT_EQ(m.e.MapA.ler(30, 5), codigo);
  EXPECT_EQ(m.e.MapA.ler(31, 5), MURO);
  EXPECT_EQ(m.e.MapA.ler(32, 5), 0);
  EXPECT_EQ(m.e.semente_srand1, d.palavra);
}

TEST(FerramentaBarreira, ApagarComCtrlEntreOsLimitesEJuntarSempre) {
  Mesa m;
  m.usar(Ferramenta::Barreira);
  m.e.semente_srand1 = 4242;
  // A row of three walls; erasing the middle one re-joins both ends.
  for (std::int32_t x = 40; x <= 42; ++x) m.e.MapA.escrever(x, 8, MURO);
  ex::ligar_muros(m.e, m.t, 41, 8);
  Sorteios d{4242};
  EXPECT_TRUE(m.clique(1, 41, 8, true).empty());
  EXPECT_EQ(m.e.MapA.ler(41, 8), d(4));
  EXPECT_EQ(m.e.MapA.ler(40, 8), MURO);
  EXPECT_EQ(m.e.MapA.ler(42, 8), MURO);
  // Both bounds are exclusive: the cell stays, yet the walls around it are re-joined.
  for (const std::uint8_t limite : {std::uint8_t{80}, std::uint8_t{120}}) {
    m.e.MapA.escrever(50, 8, limite);
    m.e.MapA.escrever(51, 8, MURO);
    m.e.MapA.escrever(52, 8, MURO);
    EXPECT_TRUE(m.clique(1, 50, 8, true).empty());
    EXPECT_EQ(m.e.MapA.ler(50, 8), limite);
    EXPECT_EQ(m.e.MapA.ler(51, 8), MURO + 2);
  }
  EXPECT_EQ(m.e.semente_srand1, d.palavra);
}

TEST(FerramentaCavar, NaSuperficie) {
  Mesa m;
  m.usar(Ferramenta::Cavar);
  // Filling on the yard (Ctrl reverses the dig sub-option): two results per cell of the line.
  const Resultados encher{ex::Som{SONS.erro, 0}, ex::Faixa{MSG.lista, MSG.encher_na_superficie}};
  Resultados r = m.linha(1, 10, 10, 12, 12, true);
  EXPECT_EQ(r.size(), 2u * (1 + 3));
  for (std::size_t i = 0; i < r.size(); i += 2) {
    EXPECT_EQ(r[i], encher[0]);
    EXPECT_EQ(r[i + 1], encher[1]);
  }
  const Estado sem_buraco = Mesa::experimental();
  EXPECT_EQ(m.e.MapA, sem_buraco.MapA);

  // Digging: a hole on free ground, the error and its message where none fits.
  m.a.subopcoes[2] = 0;
  EXPECT_EQ(m.clique(1, 20, 20), (Resultados{ex::Som{SONS.cavar, 0}}));
  EXPECT_EQ(m.e.MapA.ler(20, 20), 80);
  EXPECT_EQ(m.e.colonia_preta.HoleMap[20], 20);
  EXPECT_EQ(m.clique(0, 21, 20),
            (Resultados{ex::Som{SONS.erro, 0}, ex::Faixa{MSG.lista, MSG.sem_lugar_para_buraco}}));
  // The house-patch edge reports the dig though no hole is opened.
  m.e.TERRAINset = 1;
  EXPECT_EQ(m.clique(1, 127, 40), (Resultados{ex::Som{SONS.cavar, 0}}));
  EXPECT_EQ(m.e.MapA.ler(127, 40), 0);
}

TEST(FerramentaCavar, DeForaParaDentroAndaTodaALinha) {
  Mesa m;
  m.usar(Ferramenta::Cavar, 1);  // fill
  EXPECT_TRUE(m.clique(1, -2, 5).empty());
  EXPECT_EQ(m.arrasto(1, 1, 5).size(), 2u * 4);
  // Barreira from outside stops at once.
  m.usar(Ferramenta::Barreira);
  EXPECT_TRUE(m.clique(1, -2, 5).empty());
  EXPECT_TRUE(m.arrasto(1, 1, 5).empty());
  EXPECT_EQ(m.e.MapA.ler(0, 5), 0);
  EXPECT_EQ(m.e.MapA.ler(1, 5), 0);
}

TEST(FerramentaCavar, NoNinho) {
  Mesa m;
  m.usar(Ferramenta::Cavar);
  auto& n = m.e.ninho_preto;
  for (std::int32_t x = 0; x < 64; ++x)
    for (std::int32_t y = 0; y < 64; ++y) n.Map.escrever(x, y, 40);
  // Row 0: nothing.
  EXPECT_TRUE(m.clique(2, 10, 0).empty());
  EXPECT_EQ(n.Map.ler(10, 0), 40);
  // Row 1 also opens the colony's hole in the yard row numbered like the column.
  EXPECT_EQ(m.clique(2, 10, 1), (Resultados{ex::Som{SONS.cavar, 0}}));
  EXPECT_LT(n.Map.ler(10, 1), 8);
  EXPECT_EQ(m.e.colonia_preta.LastNewHole.y, 10);
  EXPECT_EQ(m.e.MapA.ler(m.e.colonia_preta.HoleMap[10], 10), 80);
  // Deeper: the cell opens and counts.
  const std::int16_t cavadas = m.e.colonia_preta.TilesDug;
  EXPECT_EQ(m.clique(2, 30, 20), (Resultados{ex::Som{SONS.cavar, 0}}));
  EXPECT_LT(n.Map.ler(30, 20), 8);
  EXPECT_EQ(m.e.colonia_preta.TilesDug, cavadas + 1);
  // An open cell is not dug again; a soil cell is not filled.
  EXPECT_TRUE(m.clique(2, 30, 20).empty());
  m.a.subopcoes[2] = 1;
  EXPECT_TRUE(m.clique(2, 50, 50).empty());
  EXPECT_EQ(n.Map.ler(50, 50), 40);
  // Plane 4: nothing.
  EXPECT_TRUE(m.clique(4, 30, 20).empty());
}

TEST(FerramentaCavar, EncherNoNinho) {
  Mesa m;
  m.usar(Ferramenta::Cavar, 1);
  auto& n = m.e.ninho_vermelho;
  auto& c = m.e.colonia_vermelha;
  n.Map.escrever(20, 10, 2);
  n.Map.escrever(20, 9, 40);  // solid above: re-tiled
  n.ExitMap.escrever(20, 10, 77);
  n.List[0] = EntradaFormiga{20, 10, 1, 130, 0};
  n.List[1] = EntradaFormiga{21, 10, 1, 131, 0};
  n.List[2] = EntradaFormiga{20, 10, 1, 129, 0};
  n.ListIndex = 3;
  n.LifeMap.escrever(20, 10, 129);
  c.TileTotX = 15;
  c.TileTotY = 100;
  c.TilesDug = 5;
  EXPECT_EQ(m.clique(3, 20, 10), (Resultados{ex::Som{SONS.encher, 0}}));
  EXPECT_EQ(n.Map.ler(20, 10), 40);
  EXPECT_EQ(n.LifeMap.ler(20, 10), 0);
  EXPECT_EQ(n.ExitMap.ler(20, 10), 0);
  EXPECT_EQ(n.List[0].T, 0);
  EXPECT_EQ(n.List[1].T, 131);
  EXPECT_EQ(n.List[2].T, 0);
  EXPECT_EQ((std::array{c.TileTotX, c.TileTotY}), (std::array{0, 90}));
  EXPECT_EQ(c.TilesDug, 4);
  EXPECT_NE(n.Map.ler(20, 9), 40);
  // At one dug tile the statistics stay; with no occupant byte the list is not searched.
  c.TilesDug = 1;
  n.Map.escrever(5, 5, 0);
  n.List[3] = EntradaFormiga{5, 5, 1, 133, 0};
  n.ListIndex = 4;
  m.clique(3, 5, 5);
  EXPECT_EQ(n.List[3].T, 133);
  EXPECT_EQ(c.TilesDug, 1);
  EXPECT_EQ(c.TileTotY, 90);
  // Dragged in from outside the grid: the outside cells still lower the statistics.
  c.TilesDug = 10;
  c.TileTotX = 1000;
  m.clique(3, -2, 30);
  EXPECT_EQ(m.arrasto(3, 0, 30), sons(SONS.encher, 3));
  EXPECT_EQ(c.TilesDug, 7);
  EXPECT_EQ(c.TileTotX, 1000 + 2 + 1 - 0);
}

TEST(FerramentaFormiga, NaSuperficie) {
  Mesa m;
  m.usar(Ferramenta::Formiga);
  m.e.semente_srand1 = 31;
  Sorteios d{31};
  m.e.LifeMapA.escrever(5, 5, 255);
  EXPECT_EQ(m.clique(1, 5, 5), sons(SONS.formiga, 1));
  EXPECT_EQ(m.e.ListIndexA, 1);
  EXPECT_EQ(m.e.ListA[0], (EntradaFormiga{5, 5, 1, static_cast<std::uint8_t>(1 + d(2)), 0}));
  // Another ant there, or high ground: nothing, but the generator moved.
  EXPECT_TRUE(m.clique(1, 5, 5).empty());
  d(2);
  m.e.MapA.escrever(6, 6, 16);
  EXPECT_TRUE(m.clique(1, 6, 6).empty());
  d(2);
  EXPECT_EQ(m.e.ListIndexA, 1);
  EXPECT_EQ(m.e.semente_srand1, d.palavra);
  // Sub-option 1: red.
  m.a.subopcoes[3] = 1;
  EXPECT_EQ(m.clique(0, 7, 7), sons(SONS.formiga, 1));
  EXPECT_EQ(m.e.ListA[1].T, 128 + 1 + d(2));
  // A full list: nothing placed, the sound still given.
  m.e.ListIndexA = static_cast<std::int16_t>(m.e.ListA.size());
  EXPECT_EQ(m.clique(1, 8, 8), sons(SONS.formiga, 1));
  EXPECT_EQ(m.e.LifeMapA.ler(8, 8), 0);
  // Plane 4: the sound only.
  EXPECT_EQ(m.clique(4, 8, 8), sons(SONS.formiga, 1));
}

TEST(FerramentaFormiga, NoNinhoOModoPelaColonia) {
  struct Caso {
    std::int32_t plano;
    std::uint8_t tipo;
    std::uint8_t modo;
  };
  // A type of exactly 128 is black.
  for (const Caso c : {Caso{2, 128, 2}, Caso{3, 128, 3}, Caso{2, 129, 3}, Caso{3, 129, 2}}) {
    Mesa m;
    m.usar(Ferramenta::Formiga);
    m.t.regras.formiga_tipo = c.tipo;
    m.t.regras.formiga_tipo_sorteio = 1;
    auto& n = m.e.ninho(c.plano - 2);
    n.Map.escrever(10, 10, 40);  // above cavar_formiga_acima_de: dug first
    EXPECT_EQ(m.clique(c.plano, 10, 10), sons(SONS.formiga, 1));
    EXPECT_EQ(n.ListIndex, 1);
    EXPECT_EQ(n.List[0], (EntradaFormiga{10, 10, c.modo, c.tipo, 0}));
    EXPECT_LT(n.Map.ler(10, 10), 8);
    EXPECT_TRUE(m.clique(c.plano, 10, 0).empty());
  }
}

TEST(FerramentaComida, UmaCelulaEEspalhada) {
  Mesa m;
  m.usar(Ferramenta::Comida);
  EXPECT_EQ(m.clique(1, 5, 5), sons(SONS.comida, 1));
  EXPECT_EQ(m.e.MapA.ler(5, 5), 72);
  EXPECT_EQ(m.e.FoodA, 1);
  m.e.MapA.escrever(6, 6, 100);
  EXPECT_TRUE(m.clique(1, 6, 6).empty());
  EXPECT_TRUE(m.clique(1, 6, 6, true).empty());
  EXPECT_EQ(m.clique(1, 5, 5, true), sons(SONS.comida, 1));
  EXPECT_EQ(m.e.FoodA, 0);

  // Scattered over a side of 1: every unit lands on the clicked cell.
  m.a.subopcoes[4] = 1;
  m.e.ninho_preto.Map.escrever(3, 3, 16);
  EXPECT_EQ(m.clique(2, 3, 3), sons(SONS.comida_espalhada, 1));
  EXPECT_EQ(m.e.ninho_preto.Map.ler(3, 3), 19);
  EXPECT_EQ(m.e.colonia_preta.Food, 3);
  // A count of 0 still sounds.
  m.t.regras.comida_espalhar_vezes = 0;
  EXPECT_EQ(m.clique(2, 3, 3), sons(SONS.comida_espalhada, 1));
  EXPECT_EQ(m.e.ninho_preto.Map.ler(3, 3), 19);
}

TEST(FerramentaCheiro, SomaSuavizaEOsCasosSemEfeito) {
  Mesa m;
  m.usar(Ferramenta::Cheiro, 4);
  EXPECT_EQ(m.clique(1, 21, 31), sons(SONS.cheiro, 1));
  EXPECT_EQ(m.e.PherMapA.ler(10, 15), 56);
  EXPECT_EQ(m.e.PherMapA.ler(11, 15), 12);
  EXPECT_EQ(m.e.PherMapA.ler(10, 14), 12);
  // Ctrl lowers, limited at 0.
  m.e.PherMapBN.escrever(30, 20, 10);
  m.a.subopcoes[5] = 0;
  m.clique(0, 60, 40, true);
  EXPECT_EQ(m.e.PherMapBN.ler(30, 20), 0);
  // Sub-option 5: the sound only; a nest plane: nothing.
  m.a.subopcoes[5] = 5;
  const Retrato antes = retrato(m.e);
  EXPECT_EQ(m.clique(1, 21, 31), sons(SONS.cheiro, 1));
  m.a.subopcoes[5] = 4;
  EXPECT_TRUE(m.clique(2, 21, 31).empty());
  EXPECT_TRUE(retrato(m.e) == antes);
}

TEST(FerramentaInseticida, TresSonsMesmoForaDoPlano) {
  Mesa m;
  m.usar(Ferramenta::Inseticida);
  m.t.regras.espalhar_lado = 7;
  m.e.semente_srand1 = 99;
  Sorteios d{99};
  Resultados esperado;
  for (int i = 0; i < 3; ++i) {
    d(7);
    d(7);
    esperado.emplace_back(ex::Som{SONS.inseticida, 60 + d(8)});
  }
  const Retrato antes = retrato(m.e);
  EXPECT_EQ(ex::aplicar_ferramenta(m.e, m.f, m.a, 1, -50, -50, false), esperado);
  EXPECT_EQ(m.e.semente_srand1, d.palavra);
  m.e.semente_srand1 = 99;
  EXPECT_TRUE(retrato(m.e) == antes);
}

TEST(FerramentaInseticida, FormigaAranhaECovas) {
  Mesa m;
  m.usar(Ferramenta::Inseticida, 1);
  m.e.ListA[0] = EntradaFormiga{20, 20, 1, 140, 0};
  m.e.ListIndexA = 1;
  m.e.LifeMapA.escrever(20, 20, 140);
  m.e.aranha.SpidX = 20 * 16 + 15;
  m.e.aranha.SpidY = 20 * 16;
  m.e.aranha.SpidOn = 0;
  m.e.aranha.Scycle = 9;
  EXPECT_EQ(m.clique(1, 20, 20), sons(SONS.inseticida, 3));
  EXPECT_EQ(m.e.ListA[0].T, 0);
  EXPECT_EQ(m.e.LifeMapA.ler(20, 20), 0);
  EXPECT_EQ(m.e.aranha.SMode, 5);
  EXPECT_EQ(m.e.aranha.DeathCnt, m.regras.inimigos_tabelas.regras.aranha_agonia);
  EXPECT_EQ(m.e.aranha.Scycle, 0);

  // A nest cell at the spider's coordinates leaves the spider alone.
  m.e.aranha.SMode = 0;
  m.clique(2, 20, 20);
  EXPECT_EQ(m.e.aranha.SMode, 0);

  // A pit whose antlion is listed twice: the newer entry dies.
  auto& l = m.e.leoes;
  l.LionListX = {40, 30, 40};
  l.LionListY = {6, 5, 6};
  l.LionIndex = 3;
  m.e.MapA.escrever(40, 6, 56);
  m.t.regras.inseticida_vezes = 1;
  m.clique(1, 40, 6);
  EXPECT_EQ(l.LionIndex, 2);
  EXPECT_EQ(m.e.MapA.ler(40, 6), m.regras.inimigos_tabelas.regras.tile_leao_morta);
  // A pit with no listed antlion there: the oldest is taken out and held.
  m.e.MapA.escrever(50, 9, 48);
  m.clique(1, 50, 9);
  EXPECT_EQ(l.LionIndex, 1);
  EXPECT_EQ(m.e.leao_preso, 40);
  EXPECT_EQ(m.e.linha_leao_preso(), 6);
  // An empty list still takes out: the held antlion's centre is filled.
  l.LionIndex = 0;
  m.clique(1, 50, 9);
  EXPECT_EQ(m.e.MapA.ler(40, 6), 63);
}

// Every tool, clicked and dragged on the yard and in both nests with and without Ctrl.
Resultados roteiro(fixture::JogoNovo& jogo, const ex::TabelasExperimental& t) {
  ex::TabelasFerramentas f{t, jogo.regras.amarela_tabelas, jogo.regras.inimigos_tabelas};
  ex::ArrasteFerramenta a;
  a.subopcoes = t.subopcoes_iniciais;
  Estado& e = jogo.estado;
  Resultados tudo;
  auto somar = [&](Resultados r) { tudo.insert(tudo.end(), r.begin(), r.end()); };
  for (std::uint8_t s = 0; s < 6; ++s)
    for (std::int32_t plano = 1; plano <= 3; ++plano)
      for (std::size_t n = 0; n < 7; ++n) {
        somar(ex::escolher_ferramenta(e, f, a, static_cast<Ferramenta>(n), true, s, plano));
        const bool ctrl = (n + s) % 2 == 1;
        const std::int32_t x = 8 + static_cast<std::int32_t>(n * 7 + s * 3);
        const std::int32_t y = 4 + static_cast<std::int32_t>(s * 9 + n);
        somar(ex::aplicar_ferramenta_no_ponto(e, f, a, plano, x, y, ctrl));
        for (std::int32_t k = 1; k <= 6; ++k)
          somar(ex::aplicar_ferramenta_arrastando(e, f, a, plano, x + k * 3, y + k, ctrl));
        somar(ex::aplicar_ferramenta_arrastando(e, f, a, plano, x + 18, y + 6, ctrl));
        a.ativo = 0;
      }
  somar(ex::escolher_ferramenta(e, f, a, Ferramenta::ComecarJogo, false, 0, 1));
  return tudo;
}

TEST(FerramentasExperimentais, RoteiroDeUmaSementeDaSempreOMesmoSave) {
  auto lido = engine::json::analisar(fixture::dado_distribuido("experimental.json"));
  ASSERT_TRUE(lido) << lido.error();
  auto t = ex::TabelasExperimental::ler_json(*lido);
  ASSERT_TRUE(t) << t.error();
  std::vector<engine::Bytes> saves;
  std::vector<Resultados> resultados;
  for (int vez = 0; vez < 2; ++vez) {
    auto jogo = fixture::jogo_novo(3, 4321);
    ASSERT_TRUE(jogo) << jogo.error();
    const Retrato inicio = retrato(jogo->estado);
    resultados.push_back(roteiro(*jogo, *t));
    EXPECT_FALSE(retrato(jogo->estado) == inicio);
    EXPECT_EQ(jogo->estado.CurGameType, 1);
    auto img = jogo->estado.gravar_save(jogo->layout);
    ASSERT_TRUE(img) << img.error();
    saves.emplace_back(img->bytes().begin(), img->bytes().end());
  }
  EXPECT_EQ(saves[0], saves[1]);
  EXPECT_EQ(resultados[0], resultados[1]);
  EXPECT_GT(resultados[0].size(), 100u);
}

}  // namespace
