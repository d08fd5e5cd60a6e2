// The yellow ant's commands, map clicks and keys on small hand-built states and the built-in
// tables: the entry gate, tools and the kept pause, alarm, founding a colony, body changes
// (spider, refused bodies, full lists), orders, the menu and examine clicks, and the keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/comandos.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace amarela = engine::rules::amarela;
namespace es = engine::rules::estado;
using amarela::ResultadoClique;
using es::Estado;
using es::Evento;
using es::TipoEvento;

// Expected sounds, songs, offsets and group changes are read from these same tables, so the tests
// check how the rules use the tables rather than the values in them.
const amarela::TabelasAmarela& tabelas() {
  return amarela::tabelas_embutidas();
}

// A healthy black yellow ant of type `tipo` at (x, y) of the plane facing `dir`, no tool, no
// order. Yard and nests are open floor.
Estado com_amarela(int plano, int x, int y, int tipo = 16, int dir = 2) {
  Estado e = Estado::novo();
  auto& a = e.amarela;
  a.MePlane = static_cast<std::int16_t>(plano);
  a.MeLocX = static_cast<std::int16_t>(x);
  a.MeLocY = static_cast<std::int16_t>(y);
  a.MeType = static_cast<std::int16_t>(tipo);
  a.MeDir = static_cast<std::int16_t>(dir);
  a.MeHealth = 100;
  a.MeWarnHealth = 20;
  a.MeCrazyCnt = -2;
  e.CurGameTool = -1;
  e.CurGameType = 2;
  // The marks come last because they are written from the plane, position, type and facing set
  // above. Callers that change one of those fields afterwards must write the marks again.
  amarela::remarcar_amarela(e, tabelas());
  return e;
}

// An empty optional counts as not played, so a table without that sound fails an EXPECT_TRUE. The
// whole queue is searched: clear the events first when only the next command's sound matters.
bool tocou(const Estado& e, std::optional<std::uint16_t> som) {
  return som && std::ranges::find(e.eventos, Evento::som(*som)) != e.eventos.end();
}

// A cell outside the grid reads as 0, the same as an empty cell. The plane itself must have an
// occupant grid, since the pointer is used unchecked.
std::uint8_t ocupante(const Estado& e, int plano, int x, int y) {
  return e.ocupantes(plano)->ler(x, y).value_or(0);
}

// What a refused or ignored input must leave as it was.
void expect_mesmo_jogo(const Estado& a, const Estado& b) {
  // Events are left out on purpose: a refusal still queues its error sound, and each test checks
  // that separately. The yard's terrain is not compared either.
  EXPECT_EQ(a.amarela, b.amarela);
  EXPECT_EQ(a.aranha, b.aranha);
  EXPECT_EQ(a.ListA, b.ListA);
  EXPECT_EQ(a.ListIndexA, b.ListIndexA);
  EXPECT_EQ(a.LifeMapA, b.LifeMapA);
  EXPECT_EQ(a.ninho_preto, b.ninho_preto);
  EXPECT_EQ(a.ninho_vermelho, b.ninho_vermelho);
  EXPECT_EQ(a.colonia_preta, b.colonia_preta);
  EXPECT_EQ(a.CurGameTool, b.CurGameTool);
  EXPECT_EQ(a.GamePaused, b.GamePaused);
  EXPECT_EQ(a.CheiroVisivel, b.CheiroVisivel);
}

// ---- Commands

TEST(ComandosAmarela, SemCorpoOuFimDeJogoTudoAceitoSemMudanca) {
  struct Caso {
    int modo;
    int fim;
  };
  // Each row closes the gate by itself: modes 2 and 5 with the game running, then mode 0 with the
  // game over.
  for (const Caso c : {Caso{2, 0}, Caso{5, 0}, Caso{0, 1}}) {
    // The range takes in commands that are refused elsewhere with false, such as 7 in a nest or 9
    // outside the founding area. Getting true here shows that the gate answers before a command's
    // own checks.
    for (int comando = 0; comando <= 14; ++comando) {
      Estado e = com_amarela(2, 10, 2);  // founding here would be refused
      e.amarela.MeMode = static_cast<std::int16_t>(c.modo);
      e.IsGameOver = static_cast<std::int16_t>(c.fim);
      const Estado antes = com_amarela(2, 10, 2);
      std::uint16_t pausa = 0;
      EXPECT_TRUE(
          amarela::executar_comando(e, tabelas(), pausa, static_cast<std::uint8_t>(comando)))
          << c.modo << " " << comando;
      EXPECT_TRUE(e.eventos.empty());
      EXPECT_EQ(e.amarela.MeMode, c.modo);
      // The mode was checked just above and is the one field of the ant set differently from the
      // reference, so it is put back to let the whole struct be compared.
      e.amarela.MeMode = antes.amarela.MeMode;
      expect_mesmo_jogo(e, antes);
    }
  }
}

TEST(ComandosAmarela, FerramentasGuardamAPausaDaPrimeira) {
  struct Caso {
    std::vector<std::uint8_t> comandos;
    int ferramenta;
    int pausado;
  };
  // Command 6 toggles tool 10 and command 10 toggles tool 11. For {6, 10, 10}: 6 keeps pause 0 and
  // pauses, the first 10 switches tools and keeps 1, the second 10 drops the tool and restores
  // that 1, so the game ends still paused.
  const Caso casos[] = {
      {{6}, 10, 1},        {{6, 6}, -1, 0},      {{10, 10}, -1, 0},
      {{6, 10}, 11, 1},    {{6, 10, 10}, -1, 1},  // the slot keeps tool 10's paused value
      {{10, 6, 6}, -1, 1},
  };
  for (const Caso& c : casos) {
    Estado e = com_amarela(1, 5, 5);
    // One slot serves the whole sequence. A fresh slot for each command would lose the kept pause
    // and the last restore would be wrong.
    std::uint16_t pausa = 0;
    for (const std::uint8_t k : c.comandos)
      EXPECT_TRUE(amarela::executar_comando(e, tabelas(), pausa, k));
    EXPECT_EQ(e.CurGameTool, c.ferramenta);
    EXPECT_EQ(e.GamePaused, c.pausado);
  }
}

TEST(ComandosAmarela, AlarmeSoLigaNoQuintalEDesligaSempre) {
  const auto& t = tabelas();
  struct Caso {
    int plano;
    int modo;
    int ligado;
    bool aceito;
    int cheiro;
  };
  // Turning the alarm on needs both the yard and mode 0, so plane 1 with mode 1 is refused. The
  // last row starts with it on in a nest and must still be able to turn it off.
  for (const Caso c : {Caso{1, 0, 0, true, 0}, Caso{2, 0, 0, false, -1}, Caso{3, 0, 0, false, -1},
                       Caso{1, 1, 0, false, -1}, Caso{2, 0, 1, true, -1}}) {
    Estado e = com_amarela(c.plano, 5, 5);
    e.amarela.MeMode = static_cast<std::int16_t>(c.modo);
    e.amarela.MeDropAlarm = static_cast<std::int16_t>(c.ligado);
    std::uint16_t pausa = 0;
    EXPECT_EQ(amarela::executar_comando(e, t, pausa, 7), c.aceito) << c.plano << c.modo;
    EXPECT_EQ(e.CheiroVisivel, c.cheiro);
    // Only an accepted command that found the alarm off leaves 1. The refused rows started at 0
    // and stay there, and the row that started at 1 goes to 0.
    EXPECT_EQ(e.amarela.MeDropAlarm, c.aceito && c.ligado == 0 ? 1 : 0);
    EXPECT_TRUE(tocou(e, c.aceito ? t.sons.ok : t.sons.erro));
  }
}

TEST(ComandosAmarela, ModosDaAranhaEOSomDoLaserDesligado) {
  const auto& t = tabelas();
  Estado e = com_amarela(1, 5, 5);
  // Mode 1 is the spider's body, the one taken by clicking near the spider with the change-bodies
  // tool.
  e.amarela.MeMode = 1;
  std::uint16_t pausa = 0;
  amarela::executar_comando(e, t, pausa, 12);
  EXPECT_EQ(e.amarela.MeSMode, 8);
  EXPECT_TRUE(tocou(e, t.sons.aranha_laser));
  // Without this, a sound queued by the first command could satisfy the check on the second.
  e.eventos.clear();
  amarela::executar_comando(e, t, pausa, 12);
  EXPECT_EQ(e.amarela.MeSMode, 0);
  EXPECT_TRUE(tocou(e, t.sons.aranha_faro));
  // Command 11 is a toggle like 12, between 7 and 0. It starts from 0 here because the laser was
  // just turned off.
  amarela::executar_comando(e, t, pausa, 11);
  EXPECT_EQ(e.amarela.MeSMode, 7);
  amarela::executar_comando(e, t, pausa, 11);
  EXPECT_EQ(e.amarela.MeSMode, 0);
}

TEST(ComandosAmarela, FundarNoNinhoPreto) {
  const auto& t = tabelas();
  // MeDir 13 is a saved value outside 0..7: it must act as 5.
  for (const int dir : {0, 13}) {
    Estado e = com_amarela(2, 20, 5, 64, dir);
    // Both counts are read before the command, so the test asks for a rise of exactly one whatever
    // a new state holds.
    const auto rainhas = e.colonia(0).Queens;
    const auto casta5 = e.colonia(0).CastePop[5];
    std::uint16_t pausa = 0;
    ASSERT_TRUE(amarela::executar_comando(e, t, pausa, 9)) << dir;
    EXPECT_EQ(e.colonia(0).Queens, rainhas + 1);
    EXPECT_EQ(e.colonia(0).CastePop[5], casta5 + 1);
    const auto& a = e.amarela;
    EXPECT_EQ(a.MeType, 16);
    EXPECT_EQ(a.MeNestStarted, 1);
    // Masking with 7 and flipping bit 4 gives the opposite direction: 0 becomes 4, and 13 becomes
    // 5, then 1. The worker thus faces away from the queen.
    EXPECT_EQ(a.MeDir, (dir & 7) ^ 4);
    const int d = (dir & 7) ^ 4;
    // Two steps, because the queen's tail takes the first cell behind her head. Facing 0 puts the
    // worker at (20, 7), and facing 13 at (22, 3).
    EXPECT_EQ(a.MeLocX, 20 + 2 * t.dx8[static_cast<std::size_t>(d)]);
    EXPECT_EQ(a.MeLocY, 5 + 2 * t.dy8[static_cast<std::size_t>(d)]);
    EXPECT_EQ(ocupante(e, 2, a.MeLocX, a.MeLocY), amarela::MARCA_AMARELA);
    // The head keeps the masked facing: 13 gives 96 + 5 = 101. Unmasked it would be 109, which is
    // the code of a queen's tail.
    EXPECT_EQ(ocupante(e, 2, 20, 5), 96 + (dir & 7));

    std::vector<std::int16_t> tipos;
    for (const Evento& v : e.eventos) tipos.push_back(v.tipo);
    ASSERT_EQ(std::ranges::count(tipos, 13), 1);
    EXPECT_EQ(std::ranges::count(tipos, 14), 0);
    const auto animacao = std::ranges::find_if(
        e.eventos, [](const Evento& v) { return v.de_tipo(TipoEvento::animacao); });
    const auto& carga = std::get<es::AnimacaoMapa>(*animacao->carga);
    EXPECT_EQ(carga.quadros.size(), 7u);
    EXPECT_EQ(carga.codigo, -3);
    EXPECT_EQ(carga.espera_ms, t.animacao.espera_ovo_ms);
    const auto inicio = std::ranges::find(e.eventos, Evento::musica(t.musicas.fundar_inicio));
    const auto fim = std::ranges::find(e.eventos, Evento::musica(t.musicas.fundar_fim));
    // Both songs must be found before the order is compared: a missing closing song would give
    // end(), and the animation would still come before it.
    ASSERT_NE(inicio, e.eventos.end());
    ASSERT_NE(fim, e.eventos.end());
    EXPECT_LT(inicio, animacao);
    EXPECT_LT(animacao, fim);
    EXPECT_EQ(e.eventos.back(), Evento::quadro_amarela(9101, 2));
  }
}

TEST(ComandosAmarela, FundarRecusadoForaDoFundoDoNinhoPreto) {
  const auto& t = tabelas();
  struct Caso {
    int plano;
    int y;
  };
  // Rows 1 and 2 of the black nest are too near the top, while row 5 is accepted in the test
  // above. The red nest and the yard are refused even at row 10.
  for (const Caso c : {Caso{2, 2}, Caso{2, 1}, Caso{3, 10}, Caso{1, 10}}) {
    Estado e = com_amarela(c.plano, 20, c.y, 64);
    const Estado antes = com_amarela(c.plano, 20, c.y, 64);
    std::uint16_t pausa = 0;
    EXPECT_FALSE(amarela::executar_comando(e, t, pausa, 9));
    // A single event also proves that no founding song or animation was queued before the refusal.
    ASSERT_EQ(e.eventos.size(), 1u);
    EXPECT_TRUE(tocou(e, t.sons.erro));
    expect_mesmo_jogo(e, antes);
  }
}

// ---- Clicks

TEST(CliqueNoMapa, ProcuraAAmarelaNoProprioPlano) {
  // The yellow ant is in the yard at (10, 10); the view shows the black nest.
  Estado e = com_amarela(1, 10, 10);
  std::uint16_t pausa = 0;
  // The last two arguments are the double and held flags. Her coordinates are matched although the
  // view shows another plane, and the centring event names her own plane, 1.
  EXPECT_EQ(amarela::clique_no_mapa(e, tabelas(), pausa, 2, 10, 10, false, false),
            ResultadoClique::Centralizar);
  EXPECT_TRUE(std::ranges::find(e.eventos, Evento::centralizar_na_amarela(1, 10, 10)) !=
              e.eventos.end());
  EXPECT_EQ(amarela::clique_no_mapa(e, tabelas(), pausa, 2, 10, 10, false, true),
            ResultadoClique::MenuAmarela);
  EXPECT_EQ(e.amarela.MeMoveMe, 0);
}

TEST(CliqueNoMapa, CaudaDaRainhaMenuExameEDuplo) {
  const auto& t = tabelas();
  Estado e = com_amarela(2, 20, 20, 96, 0);  // tail one row below
  // Only the occupant byte is written, with no list entry behind it, so the examine answer has to
  // come from the grid.
  e.ninho_preto.LifeMap.escrever(30, 30, 17);
  std::uint16_t pausa = 0;
  struct Caso {
    int x, y;
    bool duplo, segurado;
    ResultadoClique r;
  };
  // Facing 0, her tail lies in direction 4, which gives cell (20, 21). The rows below share one
  // state, so the row that gives an order comes last.
  const int cy = 20 + t.dy8[4];
  const int cx = 20 + t.dx8[4];
  for (const Caso c : {Caso{cx, cy, false, true, ResultadoClique::MenuAmarela},
                       Caso{cx, cy, false, false, ResultadoClique::Nada},
                       Caso{30, 30, false, true, ResultadoClique::Examinar},
                       Caso{40, 40, false, true, ResultadoClique::Ordem}}) {
    EXPECT_EQ(amarela::clique_no_mapa(e, t, pausa, 2, c.x, c.y, c.duplo, c.segurado), c.r)
        << c.x << "," << c.y;
  }
  // A double click never opens the menu: it is an order.
  EXPECT_NE(amarela::clique_no_mapa(e, t, pausa, 2, cx, cy, true, true),
            ResultadoClique::MenuAmarela);
}

TEST(CliqueNoMapa, OrdemNoNinhoLimitaAColunaNasLinhasDoTopo) {
  struct Caso {
    int x, y, gx;
  };
  // In rows 0 and 1 the goal column is held within 1 to 62, so (0, 0) becomes 1 and (63, 1)
  // becomes 62. From row 2 down the full 0 to 63 is kept.
  for (const Caso c :
       {Caso{0, 0, 1}, Caso{63, 1, 62}, Caso{0, 1, 1}, Caso{0, 2, 0}, Caso{63, 5, 63}}) {
    Estado e = com_amarela(2, 30, 30);
    std::uint16_t pausa = 0;
    EXPECT_EQ(amarela::clique_no_mapa(e, tabelas(), pausa, 2, c.x, c.y, false, false),
              ResultadoClique::Ordem);
    EXPECT_EQ(e.amarela.MeGoalX, c.gx) << c.x << "," << c.y;
    EXPECT_EQ(e.amarela.MeGoalY, c.y);
    EXPECT_EQ(e.amarela.MeMoveMe, 1);
  }
  Estado e = com_amarela(1, 30, 30);
  std::uint16_t pausa = 0;
  // A view of plane 0 is the yard too, and the order must store it as plane 1.
  EXPECT_EQ(amarela::clique_no_mapa(e, tabelas(), pausa, 0, 5, 6, false, false),
            ResultadoClique::Ordem);
  EXPECT_EQ(e.amarela.MeGoalPlane, 1);
}

// The change-bodies tool held, the game paused with 0 kept.
Estado com_troca(int plano, int x, int y, int tipo = 16, int dir = 2) {
  // Callers pass a pause slot of 0, so a successful change shows as GamePaused going back to 0 and
  // a failed one as it staying 1.
  Estado e = com_amarela(plano, x, y, tipo, dir);
  e.CurGameTool = amarela::FERRAMENTA_TROCA;
  e.GamePaused = 1;
  return e;
}

TEST(TrocaDeCorpo, CelulaVaziaPertoDaAranha) {
  const auto& t = tabelas();
  struct Caso {
    int x, y;
    bool aranha;
  };
  // Spider at pixel (392, 392), the centre of cell (24, 24): (25, 24) is 16² = 256 away,
  // (25, 25) 512.
  for (const Caso c :
       {Caso{24, 24, true}, Caso{25, 24, true}, Caso{25, 25, false}, Caso{40, 40, false}}) {
    Estado e = com_troca(1, 10, 10);
    // Cells are 16 pixels wide, so the centre of cell 24 is 24 * 16 + 8 = 392. The cases put the
    // limit of the squared distance at 256 or more but below 512.
    e.aranha.SpidX = 392;
    e.aranha.SpidY = 392;
    std::uint16_t pausa = 0;
    const auto r = amarela::clique_no_mapa(e, t, pausa, 1, c.x, c.y, false, false);
    if (c.aranha) {
      EXPECT_EQ(r, ResultadoClique::TrocaDeCorpoFeita);
      EXPECT_EQ(e.amarela.MeMode, 1);
      // The position comes from the spider, not from the click: clicking (25, 24) also gives 24.
      EXPECT_EQ(e.amarela.MeLocX, 24);
      EXPECT_EQ(e.aranha.SuserX, 24);
      EXPECT_EQ(e.CurGameTool, -1);
      EXPECT_EQ(e.GamePaused, 0);
      // The old body stays in the yard list where it stood.
      EXPECT_EQ(e.ListIndexA, 1);
      EXPECT_EQ(e.ListA[0], (es::EntradaFormiga{10, 10, 0, 16 + 2, 0}));
      EXPECT_EQ(ocupante(e, 1, 10, 10), 18);
      EXPECT_TRUE(tocou(e, t.sons.ok));
    } else {
      EXPECT_EQ(r, ResultadoClique::TrocaDeCorpoFalhou);
      EXPECT_EQ(e.amarela.MeMode, 0);
      // A failed click keeps the tool in hand and the game paused, so the player can try another
      // cell at once.
      EXPECT_EQ(e.CurGameTool, amarela::FERRAMENTA_TROCA);
      EXPECT_EQ(e.GamePaused, 1);
      EXPECT_TRUE(tocou(e, t.sons.erro));
    }
  }
}

TEST(TrocaDeCorpo, CorposRecusados) {
  const auto& t = tabelas();
  // Red ant, egg (group 0), larva carriers and other groups the player may not take.
  for (const std::uint8_t T : {std::uint8_t{128 + 16}, std::uint8_t{2}, std::uint8_t{80 + 1},
                               std::uint8_t{88}, std::uint8_t{112}, std::uint8_t{120 + 3}}) {
    // T >> 3 is the group and the low three bits the facing, with 128 marking red: 81 is group 10
    // facing 1, and 123 is group 15 facing 3.
    Estado e = com_troca(1, 10, 10);
    ASSERT_TRUE(e.adicionar_formiga(0, {20, 20, 0, T, 0}));
    e.eventos.clear();
    // The copy is taken after the ant is placed, so the comparison covers only what the click
    // does.
    const Estado antes = e;
    std::uint16_t pausa = 0;
    EXPECT_EQ(amarela::clique_no_mapa(e, t, pausa, 1, 20, 20, false, false),
              ResultadoClique::TrocaDeCorpoFalhou)
        << int{T};
    expect_mesmo_jogo(e, antes);
    EXPECT_TRUE(tocou(e, t.sons.erro));
  }
}

TEST(TrocaDeCorpo, SoldadoComTerraPerdeACarga) {
  const auto& t = tabelas();
  Estado e = com_troca(1, 10, 10, 40, 1);  // a worker with a load of earth (group 5)
  ASSERT_TRUE(e.adicionar_formiga(0, {20, 20, 0, 72 + 3, 0}));  // soldier with earth, facing 3
  std::uint16_t pausa = 0;
  EXPECT_EQ(amarela::clique_no_mapa(e, t, pausa, 1, 20, 20, false, false),
            ResultadoClique::TrocaDeCorpoFeita);
  const auto& a = e.amarela;
  // Clicking 75 gives group 9 and facing 3. The group goes through the unloading table before it
  // becomes her type, while the facing is kept.
  EXPECT_EQ(a.MeType, t.descarregar_grupo[9] << 3);
  EXPECT_EQ(a.MeDir, 3);
  EXPECT_EQ(a.MeLocX, 20);
  EXPECT_EQ(a.MeHealth, t.regras.vida_maxima);
  EXPECT_EQ(ocupante(e, 1, 20, 20), amarela::MARCA_AMARELA);
  // The clicked entry is gone; the old body, its earth lost too, follows it.
  EXPECT_EQ(e.ListA[0], es::EntradaFormiga{});
  // Type 40 is group 5. The old body is listed with its unloaded group in the high bits and her
  // facing, 1, in the low ones.
  const std::uint8_t velho = static_cast<std::uint8_t>((t.descarregar_grupo[5] << 3) | 1);
  EXPECT_EQ(e.ListA[1], (es::EntradaFormiga{10, 10, 0, velho, 0}));
  EXPECT_EQ(ocupante(e, 1, 10, 10), velho);
  EXPECT_EQ(e.CurGameTool, -1);
}

TEST(TrocaDeCorpo, RainhaPelaCaudaEListaCheia) {
  const auto& t = tabelas();
  // A black queen in the black nest at (20, 20) facing 0: her tail lies one row below.
  const auto montar = [&](int tipo_amarela, std::int16_t marca) {
    Estado e = com_troca(2, 40, 40, tipo_amarela, 0);
    amarela::instalar_rainha(e, t, 0, 20, 20, 0);
    // Installing the queen fills slots 0 and 1. The count is overwritten only afterwards, so 2 is
    // the true count, 499 leaves one free slot and 500 none, with the queen still there to be
    // clicked.
    e.ninho_preto.ListIndex = marca;
    e.eventos.clear();
    return e;
  };
  {
    Estado e = montar(16, 2);
    std::uint16_t pausa = 0;
    // The click lands on the tail at (20, 21), but the body taken is the head's: the position
    // becomes row 20 and the tail cell gets the yellow ant's own tail mark.
    EXPECT_EQ(amarela::clique_no_mapa(e, t, pausa, 2, 20, 21, false, false),
              ResultadoClique::TrocaDeCorpoFeita);
    EXPECT_EQ(e.amarela.MeType, amarela::TIPO_RAINHA);
    EXPECT_EQ(e.amarela.MeLocY, 20);
    EXPECT_EQ(ocupante(e, 2, 20, 21), amarela::MARCA_CAUDA);
    EXPECT_TRUE(std::ranges::find(e.eventos, Evento::musica(t.musicas.virou_rainha)) !=
                e.eventos.end());
  }
  // A full list refuses the old body: nothing changes, the tool stays. A queen needs two slots.
  struct Caso {
    int tipo;
    std::int16_t marca;
  };
  // A worker needs one slot and finds none at 500. A queen at 499 has room for her head but not
  // her tail, and the change must be refused whole, not half listed.
  for (const Caso c : {Caso{16, 500}, Caso{amarela::TIPO_RAINHA, 499}}) {
    Estado e = montar(c.tipo, c.marca);
    const Estado antes = montar(c.tipo, c.marca);
    std::uint16_t pausa = 0;
    EXPECT_EQ(amarela::clique_no_mapa(e, t, pausa, 2, 20, 20, false, false),
              ResultadoClique::TrocaDeCorpoFalhou);
    expect_mesmo_jogo(e, antes);
  }
}

TEST(TrocaDeCorpo, CorpoVelhoOvoCarregadoERainhaQueViraAranha) {
  const auto& t = tabelas();
  {
    // A red yellow ant's old body stays red; a new body carrying an egg keeps the egg's byte.
    Estado e = com_troca(1, 10, 10, 16, 4);
    e.amarela.MeColor = 128;
    // 14 is group 1 facing 6, an ant carrying an egg. The last field, 77, is the egg's byte and
    // must reach MeEggCarried.
    ASSERT_TRUE(e.adicionar_formiga(0, {20, 20, 0, 8 + 6, 77}));
    std::uint16_t pausa = 0;
    EXPECT_EQ(amarela::clique_no_mapa(e, t, pausa, 1, 20, 20, false, false),
              ResultadoClique::TrocaDeCorpoFeita);
    EXPECT_EQ(e.amarela.MeType, 8);
    EXPECT_EQ(e.amarela.MeEggCarried, 77);
    // Colour follows the body taken: the new one lacks the 128 bit, so the red colour set above is
    // dropped from her and stays with the old body as 128 + 16 + 4 = 148.
    EXPECT_EQ(e.amarela.MeColor, 0);
    EXPECT_EQ(e.ListA[1], (es::EntradaFormiga{10, 10, 0, 128 + 16 + 4, 0}));
  }
  {
    // A queen leaving her body for the spider's: both her cells listed, her song played.
    Estado e = com_troca(1, 10, 10, amarela::TIPO_RAINHA, 0);
    e.aranha.SpidX = e.aranha.SpidY = 392;
    std::uint16_t pausa = 0;
    EXPECT_EQ(amarela::clique_no_mapa(e, t, pausa, 1, 24, 24, false, false),
              ResultadoClique::TrocaDeCorpoFeita);
    EXPECT_EQ(e.amarela.MeMode, 1);
    // The spider has no list entry, so nothing is cleared from the yard list and the queen's head
    // and tail take slots 0 and 1.
    EXPECT_EQ(e.ListIndexA, 2);
    EXPECT_EQ(e.ListA[0], (es::EntradaFormiga{10, 10, 9, 96, 0}));
    EXPECT_EQ(e.ListA[1], (es::EntradaFormiga{10, 11, 9, 104, 0}));
    EXPECT_TRUE(std::ranges::find(e.eventos, Evento::musica(t.musicas.virou_rainha)) !=
                e.eventos.end());
  }
}

TEST(ComandosAmarela, AgirAquiSoNoQuintal) {
  const auto& t = tabelas();
  Estado e = com_amarela(2, 10, 10);
  std::uint16_t pausa = 0;
  EXPECT_FALSE(amarela::executar_comando(e, t, pausa, 8));
  EXPECT_TRUE(tocou(e, t.sons.erro));
}

// ---- Keys

TEST(TeclasAmarela, VoltarCancelaSoSemShift) {
  const auto& t = tabelas();
  struct Caso {
    std::uint32_t mods;
    std::uint8_t r;
    int movendo;
  };
  for (const Caso c : {Caso{0, 1, 0}, Caso{amarela::MOD_SHIFT, 2, 1},
                       Caso{amarela::MOD_SHIFT | amarela::MOD_CTRL, 2, 1}}) {
    Estado e = com_amarela(1, 10, 10);
    e.amarela.MeMoveMe = 1;
    e.amarela.MeGoalX = 40;
    std::uint16_t pausa = 0;
    // The answer 1 means the key was handled here, and 2 asks for centring on the ant. Shift picks
    // centring even while an order runs, and Ctrl added to it changes nothing.
    EXPECT_EQ(amarela::comando_da_tecla(e, t, pausa, 0x08, c.mods), c.r);
    EXPECT_EQ(e.amarela.MeMoveMe, c.movendo);
    // Cancelling also pulls the goal back to where she stands, column 10, so no old target is left
    // behind.
    EXPECT_EQ(e.amarela.MeGoalX, c.movendo ? 40 : 10);
  }
  // Nothing to cancel: centre.
  Estado e = com_amarela(1, 10, 10);
  std::uint16_t pausa = 0;
  EXPECT_EQ(amarela::comando_da_tecla(e, t, pausa, 0x08, 0), 2);
}

TEST(TeclasAmarela, TabelaDeTeclas) {
  const auto& t = tabelas();
  struct Caso {
    int tipo, modo, iniciado;
    std::uint32_t codigo, mods;
    std::uint8_t r;
    int ferramenta;  // CurGameTool after
    int smode;
  };
  // Codes are characters: 0x58 and 0x78 are X and x, and both work. 0x4A is J, which counts only
  // with Tab held. In mode 0 Tab+j is still handled but leaves MeSMode at 0.
  const Caso casos[] = {
      {16, 0, 0, 0x58, 0, 1, 10, 0},
      {16, 0, 0, 0x78, 0, 1, 10, 0},
      {16, 1, 0, 0x31, 0, 1, 11, 0},
      {16, 1, 0, 0x62, 0, 1, -1, 7},
      {16, 1, 0, 0x4A, amarela::MOD_TAB, 1, -1, 8},
      {16, 0, 0, 0x6A, amarela::MOD_TAB, 1, -1, 0},
      {16, 1, 0, 0x4A, 0, 0, -1, 0},
      {16, 0, 0, 0x07, 0, 0, -1, 0},
      {16, 0, 0, 0x79, 0, 0, -1, 0},
      {16, 0, 0, 300, 0, 0, -1, 0},
      {64, 0, 0, 0x32, 0, 1, -1, 0},  // founding refused in the yard: still handled
  };
  for (const Caso& c : casos) {
    Estado e = com_amarela(1, 10, 10, c.tipo);
    e.amarela.MeMode = static_cast<std::int16_t>(c.modo);
    e.amarela.MeNestStarted = static_cast<std::int16_t>(c.iniciado);
    std::uint16_t pausa = 0;
    // The answer 1 tells that the key is known, not that its command succeeded. Code 300 must give
    // 0: cut to a byte it would turn into 44.
    EXPECT_EQ(amarela::comando_da_tecla(e, t, pausa, c.codigo, c.mods), c.r) << c.codigo;
    EXPECT_EQ(e.CurGameTool, c.ferramenta) << c.codigo;
    EXPECT_EQ(e.amarela.MeSMode, c.smode) << c.codigo;
  }
}

}  // namespace
