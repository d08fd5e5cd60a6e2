// The colonies of the yard map on small hand-built maps: growth and death by the neighbours'
// score, the red colony reborn after a death in the last column, spreading and stored queens, the
// current patch (also one outside the map), the house area, and the full game's end groups.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "fixture/sorteio.hpp"
#include "rules/estado/estado.hpp"
#include "rules/quintal/quintal.hpp"

namespace {

namespace es = engine::rules::estado;
namespace qu = engine::rules::quintal;
using es::Estado;
using es::Evento;

constexpr std::uint8_t NENHUM = 255;  // an offset that names no neighbour
constexpr std::int32_t TETO = 50;
constexpr std::uint8_t NOVA_VERMELHA = 77;

qu::TabelasQuintal tabelas_teste() {
  qu::TabelasQuintal t;
  auto& r = t.regras;
  r.colonia_teto = TETO;
  r.colonia_chance_reproduzir = 4;
  r.colonia_espalhar = 3;
  r.casa_limite = 100;
  r.nova_vermelha = NOVA_VERMELHA;
  r.enxame_atraso_min = 1000;  // stored queens wait
  r.enxame_teto = 20;
  t.colonias.vizinho_dx.fill(NENHUM);
  t.colonias.vizinho_dy.fill(NENHUM);
  t.mensagens = {.vermelhas_eliminadas = 1,
                 .falta_vermelhas = 2,
                 .casa_tomada = 3,
                 .tome_a_casa = 4,
                 .derrota = 5,
                 .vitoria = 6,
                 .musica_vermelhas_eliminadas = 7,
                 .musica_casa_tomada = 8,
                 .musica_vitoria = 9};
  return t;
}

// A quick game on patch (5, 8) with empty nests, a living black queen and the word set.
Estado estado_teste(std::uint16_t palavra = 0x1234) {
  Estado e = Estado::novo();
  e.CurGameType = 1;
  e.CurYardPnt = {5, 8};
  e.colonia_preta.CastePop[0] = 1;
  e.semente_srand1 = palavra;
  return e;
}

std::uint8_t& preta(Estado& e, int x, int y) {
  return e.colonia_preta.YMapPop[static_cast<std::size_t>(x * 16 + y)];
}
std::uint8_t& vermelha(Estado& e, int x, int y) {
  return e.colonia_vermelha.YMapPop[static_cast<std::size_t>(x * 16 + y)];
}

int atualizar(Estado& e, const qu::TabelasQuintal& t) {
  const std::uint16_t antes = e.semente_srand1;
  qu::atualizar_colonias(e, t);
  return fixture::contar_sorteios(antes, e.semente_srand1).value_or(-1);
}

TEST(QuintalColonias, RodaSoNosCiclosMultiplosDe32) {
  const auto t = tabelas_teste();
  Estado e = estado_teste();
  preta(e, 6, 6) = 1;
  e.YardCycle = 33;
  EXPECT_EQ(atualizar(e, t), 0);
  EXPECT_EQ(preta(e, 6, 6), 1);
  EXPECT_EQ(e.ColonyUpdateFlag, 0);
  e.YardCycle = 64;
  atualizar(e, t);
  EXPECT_EQ(preta(e, 6, 6), 2);
  EXPECT_EQ(e.ColonyUpdateFlag, 1);
}

// E = 0: no neighbour inside the map, neighbours without colonies, or one black and one red
// neighbour that cancel.
TEST(QuintalColonias, PontuacaoZeroCresceAteOTeto) {
  struct Caso {
    const char* nome;
    std::array<std::uint8_t, 6> dx;
    std::array<std::uint8_t, 6> dy;
    bool vizinhos_que_se_anulam;
  };
  const Caso casos[] = {
      {"fora do mapa",
       {NENHUM, 12, 0, NENHUM, NENHUM, NENHUM},
       {0, 0, 16, 0, NENHUM, NENHUM},
       false},
      {"vizinhos vazios", {1, 0, 1, NENHUM, NENHUM, NENHUM}, {0, 1, 1, 0, 0, 0}, false},
      {"preta e vermelha se anulam",
       {1, 0, NENHUM, NENHUM, NENHUM, NENHUM},
       {0, 1, 0, 0, 0, 0},
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto t = tabelas_teste();
    t.regras.colonia_teto = 4;
    t.regras.colonia_chance_reproduzir = 65535;  // no spreading onto the neighbours
    t.colonias.vizinho_dx = c.dx;
    t.colonias.vizinho_dy = c.dy;
    Estado e = estado_teste();
    preta(e, 8, 3) = 1;
    vermelha(e, 8, 3) = 2;
    if (c.vizinhos_que_se_anulam) {
      // (9, 3) is scanned after (8, 3); (8, 4) right after it.
      preta(e, 9, 3) = 1;
      vermelha(e, 8, 4) = 1;
    }
    atualizar(e, t);
    EXPECT_EQ(preta(e, 8, 3), 2);
    EXPECT_EQ(vermelha(e, 8, 3), 3);
    atualizar(e, t);
    EXPECT_EQ(preta(e, 8, 3), 3);
    EXPECT_EQ(vermelha(e, 8, 3), 4);  // the cap
    atualizar(e, t);
    EXPECT_EQ(preta(e, 8, 3), 4);
    EXPECT_EQ(vermelha(e, 8, 3), 4);
  }
}

TEST(QuintalColonias, PretaComPontuacaoNegativaMorreEAVermelhaCresce) {
  auto t = tabelas_teste();
  t.colonias.vizinho_dx[0] = 1;  // neighbour (x + 1, y)
  t.colonias.vizinho_dy[0] = 0;
  Estado e = estado_teste();
  preta(e, 4, 4) = 2;
  vermelha(e, 4, 4) = 5;
  vermelha(e, 5, 4) = 10;  // E = -3 for (4, 4)
  e.colonia_preta.ColoniesKilled = 7;
  EXPECT_EQ(atualizar(e, t), 1);  // the red stored queens' delay only
  EXPECT_EQ(preta(e, 4, 4), 0);
  EXPECT_EQ(e.colonia_preta.ColoniesKilled, 8);
  EXPECT_EQ(vermelha(e, 4, 4), 8);
  EXPECT_EQ(vermelha(e, 5, 4), 11);  // its neighbour (6, 4) is empty
  EXPECT_EQ(e.colonia_preta.ColonyTotal, 1);
  EXPECT_EQ(e.colonia_vermelha.ColonyTotal, 2);
  EXPECT_EQ(e.colonia_vermelha.ColoniesKilled, 0);
}

// A red death in the last column puts a new red colony on row 0 and goes on at (11, 9): from
// (11, 3) the patches (11, 4..8) are passed over; from (11, 12) the rows 9.. are scanned again.
TEST(QuintalColonias, VermelhaMortaNaUltimaColunaRenasceNaLinhaZero) {
  auto t = tabelas_teste();
  t.colonias.vizinho_dx[0] = 0;  // neighbour (x, y + 1)
  t.colonias.vizinho_dy[0] = 1;
  for (const int linha : {3, 12}) {
    SCOPED_TRACE(linha);
    const std::uint16_t w = 0x4321;
    Estado e = estado_teste(w);
    vermelha(e, 11, linha) = 1;
    preta(e, 11, linha + 1) = 10;  // score 3 for the red colony
    for (int y = 4; y <= 9; ++y)
      if (y != linha + 1) preta(e, 11, y) = 10;
    vermelha(e, 4, 0) = 9;  // grows to 10 unless replaced
    atualizar(e, t);
    EXPECT_EQ(vermelha(e, 11, linha), 0);
    EXPECT_EQ(e.colonia_vermelha.ColoniesKilled, 1);
    const int x_nova = 2 + fixture::sorteios(w, 1)[0] % 6;  // the update's first draw
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(vermelha(e, x, 0), x == x_nova ? NOVA_VERMELHA : (x == 4 ? 10 : 0)) << x;
    if (linha == 3) {
      // (11, 4): its neighbour (11, 5) is black, so an update would make it 13.
      for (int y = 4; y <= 8; ++y) EXPECT_EQ(preta(e, 11, y), 10) << y;
      EXPECT_EQ(preta(e, 11, 9), 11);
    } else {
      EXPECT_EQ(preta(e, 11, 9), 12);   // scanned twice, E = 0
      EXPECT_EQ(preta(e, 11, 13), 11);  // scanned once, after the death
    }
  }
}

TEST(QuintalColonias, ColoniaNoTetoEspalhaComSeisSorteios) {
  auto t = tabelas_teste();
  t.regras.colonia_chance_reproduzir = 2;
  t.regras.colonia_espalhar = 2;
  // At (8, 3): cap draw 0, then d = 1 to the plus side in x and in y: target (9, 4).
  const std::uint16_t w = fixture::palavra_onde(7, [](const std::vector<std::uint16_t>& n) {
    return n[0] % 2 == 0 && n[1] % 2 == 1 && n[2] % 2 == 1 && n[3] % 2 == 0 && n[4] % 2 == 1 &&
           n[5] % 2 == 1 && n[6] % 2 == 0;
  });
  for (const int alvo_i : {0, 255}) {
    const auto alvo = static_cast<std::uint8_t>(alvo_i);
    SCOPED_TRACE(alvo);
    Estado e = estado_teste(w);
    preta(e, 8, 3) = 60;  // above the cap: held at it
    preta(e, 9, 4) = alvo;
    EXPECT_EQ(atualizar(e, t), 8);  // + the red stored queens' delay
    EXPECT_EQ(preta(e, 8, 3), TETO);
    if (alvo == 0) {
      EXPECT_EQ(preta(e, 9, 4), 2);  // founded, then grown by its own scan
      EXPECT_EQ(e.colonia_preta.ColoniesStarted, 1);
    } else {
      EXPECT_EQ(preta(e, 9, 4), 0);  // the byte wraps; the scan then skips it
      EXPECT_EQ(e.colonia_preta.ColoniesStarted, 0);
    }
  }
}

TEST(QuintalColonias, RainhasGuardadasFundamColoniasPertoDoPatchAtual) {
  auto t = tabelas_teste();
  t.regras.enxame_atraso_min = -10;  // every update places them
  t.regras.colonia_espalhar = 1;     // d = 0: every target is the current patch itself
  for (const int modo_i : {0, 1}) {
    const auto modo = static_cast<std::int16_t>(modo_i);
    SCOPED_TRACE(modo);
    Estado e = estado_teste();
    e.castas.LayDownQueenMode = modo;
    e.colonia_preta.QueenStorage = 2;
    e.colonia_vermelha.QueenStorage = 3;
    e.colonia_preta.SwarmDelay = 4;
    // black: delay draw and 6 per queen only when the queen command is on; red always
    EXPECT_EQ(atualizar(e, t), (modo == 1 ? 1 + 12 : 0) + 1 + 18);
    EXPECT_EQ(e.colonia_preta.QueenStorage, modo == 1 ? 0 : 2);
    EXPECT_EQ(e.colonia_preta.SwarmDelay, modo == 1 ? 0 : 4);
    EXPECT_EQ(e.colonia_vermelha.QueenStorage, 0);
    EXPECT_EQ(e.colonia_vermelha.SwarmDelay, 0);
    EXPECT_EQ(e.colonia_vermelha.ColoniesStarted, 0);
  }
  // The delay not yet run out: the counter moves, the queens stay.
  t.regras.enxame_atraso_min = 7;
  Estado e = estado_teste();
  e.colonia_vermelha.QueenStorage = 3;
  EXPECT_EQ(atualizar(e, t), 1);
  EXPECT_EQ(e.colonia_vermelha.SwarmDelay, 1);
  EXPECT_EQ(e.colonia_vermelha.QueenStorage, 3);
}

TEST(QuintalColonias, ContadoresDeEnxame) {
  const auto t = tabelas_teste();  // enxame_teto 20
  struct Caso {
    std::int16_t contagem, rainhas, esperado;
  };
  const Caso casos[] = {{8, 0, 6}, {4, 0, 3}, {0, 0, 0}, {-3, 0, 0}, {2, 9, 9}, {40, 30, 20}};
  for (const auto& c : casos) {
    Estado e = estado_teste();
    e.colonia_vermelha.SwarmCnt = c.contagem;
    e.colonia_vermelha.QueenStorage = c.rainhas;
    e.colonia_preta.SwarmCnt = c.contagem;
    e.colonia_preta.QueenStorage = c.rainhas;
    atualizar(e, t);
    EXPECT_EQ(e.colonia_preta.SwarmCnt, c.esperado) << c.contagem << " " << c.rainhas;
    EXPECT_EQ(e.colonia_vermelha.SwarmCnt, c.esperado) << c.contagem << " " << c.rainhas;
  }
}

// The current patch takes the nests' populations (low 10 bits, capped, stored as a byte) and is
// not scanned; a saved current patch outside the map writes no byte and skips no patch, even
// where its naive index x × 16 + y would land on one.
TEST(QuintalColonias, PatchAtual) {
  auto t = tabelas_teste();
  struct Caso {
    std::int16_t pop;
    std::int32_t teto;
    std::uint8_t esperado;
  };
  for (const Caso c : {Caso{40, 50, 40}, Caso{1030, 50, 6}, Caso{300, 1000, 44}, Caso{-1, 50, 50},
                       Caso{0, 50, 0}}) {
    t.regras.colonia_teto = c.teto;
    Estado e = estado_teste();
    e.colonia_preta.PopT = c.pop;
    e.colonia_vermelha.PopT = 3;
    preta(e, 5, 8) = 9;
    atualizar(e, t);
    EXPECT_EQ(preta(e, 5, 8), c.esperado) << c.pop;
    EXPECT_EQ(vermelha(e, 5, 8), 3);
    EXPECT_EQ(e.colonia_preta.ColonyTotal, c.pop > 0 ? 1 : 0);
    EXPECT_EQ(e.colonia_vermelha.ColonyTotal, 1);
  }

  t.regras.colonia_teto = TETO;
  for (const es::Ponto p : {es::Ponto{0, 16}, es::Ponto{-1, 17}, es::Ponto{40, -3},
                            es::Ponto{12, 0}, es::Ponto{-32768, 32767}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    Estado e = estado_teste();
    e.CurYardPnt = p;
    e.colonia_preta.PopT = 7;
    preta(e, 1, 0) = 4;  // index 16
    preta(e, 0, 1) = 4;  // index 1
    auto antes = e.colonia_preta.YMapPop;
    atualizar(e, t);
    antes[16] = 5;
    antes[1] = 5;
    EXPECT_EQ(e.colonia_preta.YMapPop, antes);
    EXPECT_TRUE(std::ranges::all_of(e.colonia_vermelha.YMapPop, [](auto v) { return v == 0; }));
    EXPECT_EQ(e.colonia_preta.ColonyTotal, 3);  // the nests' and the two patches'
  }
}

// Stored queens of a current patch far outside the map found at the nearest map corner.
TEST(QuintalColonias, RainhasDePatchForaDoMapaFicamNoMapa) {
  auto t = tabelas_teste();
  t.regras.enxame_atraso_min = -10;
  Estado e = estado_teste();
  e.CurYardPnt = {40, -3};
  e.colonia_vermelha.QueenStorage = 5;
  EXPECT_EQ(atualizar(e, t), 1 + 5 * 6);
  EXPECT_EQ(vermelha(e, 11, 0), 5);
  EXPECT_EQ(e.colonia_vermelha.ColoniesStarted, 1);
  EXPECT_EQ(
      std::accumulate(e.colonia_vermelha.YMapPop.begin(), e.colonia_vermelha.YMapPop.end(), 0), 5);
}

// The update's house area: columns 0 and 1 and (3, 0..4), not column 2, unlike the house patches
// 0..37 of the terrain.
TEST(QuintalColonias, AreaDaCasaDoMapaDeColonias) {
  const auto t = tabelas_teste();
  const std::pair<es::Ponto, int> casos[] = {{{0, 0}, 1}, {{0, 15}, 1}, {{1, 7}, 1}, {{1, 15}, 1},
                                             {{2, 0}, 0}, {{2, 5}, 0},  {{3, 0}, 1}, {{3, 4}, 1},
                                             {{3, 5}, 0}, {{4, 0}, 0},  {{11, 0}, 0}};
  for (const auto& [p, na_casa] : casos) {
    for (const int tipo_i : {2, 1}) {
      const auto tipo = static_cast<std::int16_t>(tipo_i);
      Estado e = estado_teste();
      e.CurGameType = tipo;
      vermelha(e, p.x, p.y) = 5;  // a red colony counts as well
      atualizar(e, t);
      EXPECT_EQ(e.HouseColonies, tipo == 2 ? na_casa : 0) << p.x << "," << p.y;
    }
  }
}

std::vector<Evento> eventos(std::initializer_list<std::pair<char, std::uint16_t>> l) {
  std::vector<Evento> v;
  for (const auto& [k, n] : l)
    v.push_back(k == 'm'   ? Evento::mensagem(n)
                : k == 's' ? Evento::musica(n)
                           : Evento::animacao_vitoria());
  return v;
}

TEST(QuintalColonias, FimDoJogoCompleto) {
  auto t = tabelas_teste();
  t.regras.casa_limite = 1;
  t.colonias.vizinho_dx[0] = 1;  // neighbour (x + 1, y)
  t.colonias.vizinho_dy[0] = 0;

  {
    SCOPED_TRACE("sem vermelhas desde o inicio");
    Estado e = estado_teste();
    e.CurGameType = 2;
    e.ultimo_total_vermelhas = 1;  // as a new game starts it
    preta(e, 8, 8) = 3;
    atualizar(e, t);
    EXPECT_EQ(e.eventos, eventos({{'s', 7}, {'m', 1}, {'m', 4}}));
    EXPECT_EQ(e.ultimo_total_vermelhas, std::optional<std::int16_t>(0));
    EXPECT_EQ(e.IsGameOver, 0);
    e.eventos.clear();
    e.YardCycle = 32;
    atualizar(e, t);
    EXPECT_TRUE(e.eventos.empty());
  }
  {
    SCOPED_TRACE("ultimo total ausente: o total de agora");
    Estado e = estado_teste();
    e.CurGameType = 2;
    e.colonia_vermelha.ColonyTotal = 0;
    preta(e, 8, 8) = 3;
    atualizar(e, t);
    EXPECT_TRUE(e.eventos.empty());
    EXPECT_EQ(e.ultimo_total_vermelhas, std::optional<std::int16_t>(0));
  }

  // Three black colonies in the house area, and a red colony beside one of them that lives
  // (9), dies in this update (2, score 3: it still counts) or none: the last red colony was lost
  // since the previous update.
  const auto casa_tomada = [&](std::int16_t tipo, std::uint8_t vermelhas) {
    Estado e = estado_teste();
    e.CurGameType = tipo;
    e.ultimo_total_vermelhas = 1;
    preta(e, 0, 3) = 3;
    preta(e, 1, 3) = 3;
    preta(e, 3, 2) = 3;
    vermelha(e, 0, 3) = vermelhas;
    e.menino.NodeNum = 40;
    e.menino.BoyFrame = 5;
    e.menino.BoyHere = 1;
    atualizar(e, t);
    return e;
  };
  {
    SCOPED_TRACE("ultima vermelha perdida ao tomar a casa");
    Estado e = casa_tomada(2, 0);
    EXPECT_EQ(
        e.eventos,
        eventos({{'s', 7}, {'m', 1}, {'m', 4}, {'s', 8}, {'m', 3}, {'s', 9}, {'m', 6}, {'a', 0}}));
    EXPECT_EQ(e.ForSaleState, 1);
    EXPECT_EQ(e.menino.NodeNum, 0);
    EXPECT_EQ(e.menino.BoyFrame, -1);
    EXPECT_EQ(e.menino.BoyHere, 0);
    EXPECT_EQ(e.IsGameOver, 1);
    EXPECT_EQ(e.BlackWon, 1);
  }
  for (const int vermelhas_i : {9, 2}) {
    const auto vermelhas = static_cast<std::uint8_t>(vermelhas_i);
    SCOPED_TRACE(testing::Message() << "casa tomada com vermelhas " << int{vermelhas});
    Estado e = casa_tomada(2, vermelhas);
    EXPECT_EQ(vermelha(e, 0, 3), vermelhas == 9 ? 6 : 0);
    EXPECT_EQ(e.colonia_vermelha.ColonyTotal, 1);
    EXPECT_EQ(e.eventos, eventos({{'s', 8}, {'m', 3}, {'m', 2}}));
    EXPECT_EQ(e.ForSaleState, 1);
    EXPECT_EQ(e.IsGameOver, 0);
    e.eventos.clear();
    e.YardCycle = 32;
    atualizar(e, t);
    if (vermelhas == 9) {
      EXPECT_TRUE(e.eventos.empty());  // taken once per game
    } else {
      // the red colony gone at the previous update: eliminated, then victory
      EXPECT_EQ(e.eventos, eventos({{'s', 7}, {'m', 1}, {'s', 9}, {'m', 6}, {'a', 0}}));
    }
  }
  {
    // A game lost before: taking the house is news, the outcome stays.
    SCOPED_TRACE("casa tomada depois do fim");
    Estado e = estado_teste();
    e.CurGameType = 2;
    e.ultimo_total_vermelhas = 1;
    e.IsGameOver = 1;
    e.BlackWon = 0;
    preta(e, 0, 3) = 3;
    preta(e, 1, 3) = 3;
    preta(e, 3, 2) = 3;
    atualizar(e, t);
    EXPECT_EQ(e.eventos, eventos({{'s', 7}, {'m', 1}, {'m', 4}, {'s', 8}, {'m', 3}}));
    EXPECT_EQ(e.IsGameOver, 1);
    EXPECT_EQ(e.BlackWon, 0);
  }
  for (const int tipo_i : {0, 1, 3}) {
    const auto tipo = static_cast<std::int16_t>(tipo_i);
    SCOPED_TRACE(tipo);
    Estado e = casa_tomada(tipo, 0);
    EXPECT_TRUE(e.eventos.empty());
    EXPECT_EQ(e.ForSaleState, 0);
    EXPECT_EQ(e.HouseColonies, 0);
    EXPECT_EQ(e.ultimo_total_vermelhas, std::optional<std::int16_t>(1));
    EXPECT_EQ(e.IsGameOver, 0);
  }
  {
    SCOPED_TRACE("derrota");
    Estado e = estado_teste();
    e.CurGameType = 2;
    e.ultimo_total_vermelhas = 1;
    e.colonia_preta.CastePop = {0, 4, 4, 0, 0, 0};  // no queen, no breeder
    preta(e, 8, 8) = 3;                             // one yard colony: fewer than 2
    vermelha(e, 9, 9) = 3;
    atualizar(e, t);
    EXPECT_EQ(e.eventos, eventos({{'m', 5}}));
    EXPECT_EQ(e.IsGameOver, 1);
    EXPECT_EQ(e.BlackWon, 0);
    // An ended game says it once: the next update finds the same defeat and stays silent.
    e.eventos.clear();
    e.YardCycle = 32;
    atualizar(e, t);
    EXPECT_TRUE(e.eventos.empty());
    for (const std::size_t c : {0, 3, 4, 5}) {
      Estado f = estado_teste();
      f.CurGameType = 2;
      f.ultimo_total_vermelhas = 1;
      f.colonia_preta.CastePop = {0, 0, 0, 0, 0, 0};
      f.colonia_preta.CastePop[c] = 1;
      vermelha(f, 9, 9) = 3;
      atualizar(f, t);
      EXPECT_TRUE(f.eventos.empty()) << c;
    }
    Estado f = estado_teste();
    f.CurGameType = 2;
    f.ultimo_total_vermelhas = 1;
    f.colonia_preta.CastePop = {};
    f.colonia_preta.PopT = 1;  // the nest counts as a colony
    preta(f, 8, 8) = 3;
    vermelha(f, 9, 9) = 3;
    atualizar(f, t);
    EXPECT_TRUE(f.eventos.empty());
  }
}

}  // namespace
