// The yellow ant's orders and movement on small hand-built states and the built-in tables:
// clicks becoming orders, food, brood and earth at the goal, target orders, plane changes (holes,
// nest tops, passages), the scent it lays, the health it spends, and saved values that select
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fixture/passos.hpp"
#include "rules/amarela/celulas.hpp"
#include "rules/amarela/movimento.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/mensagem_faixa.hpp"

namespace {

namespace amarela = engine::rules::amarela;
namespace es = engine::rules::estado;
using es::Estado;
using es::Evento;
using es::TipoEvento;

const amarela::TabelasAmarela& tabelas() {
  return amarela::tabelas_embutidas();
}

// A healthy, fed black yellow ant of type `tipo` at (x, y) of the plane, no order, the map
// window showing its plane. Yard and nests are open floor.
Estado com_amarela(int plano, int x, int y, int tipo = 16) {
  Estado e = Estado::novo();
  auto& a = e.amarela;
  a.MePlane = static_cast<std::int16_t>(plano);
  a.MeLocX = static_cast<std::int16_t>(x);
  a.MeLocY = static_cast<std::int16_t>(y);
  a.MeType = static_cast<std::int16_t>(tipo);
  a.MeHealth = 100;
  a.MeWarnHealth = 20;
  a.MeEggCarried = 253;
  a.MeFoodInType = -1;
  a.MeCrazyCnt = -2;
  a.MeTargIndex = -1;
  a.MeLastX = a.MeLastY = -10;
  e.vista_mapa.MapPlane = static_cast<std::int16_t>(plano);
  amarela::remarcar_amarela(e, tabelas());
  return e;
}

void ordenar(Estado& e, int cmd, int plano, int x, int y) {
  auto& a = e.amarela;
  a.MeMoveMe = 1;
  a.MeCmd = static_cast<std::int16_t>(cmd);
  a.MeGoalPlane = static_cast<std::int16_t>(plano);
  a.MeGoalX = static_cast<std::int16_t>(x);
  a.MeGoalY = static_cast<std::int16_t>(y);
}

void passo(Estado& e) {
  amarela::passo_movimento_amarela(e, tabelas());
}

int contar(const Estado& e, TipoEvento tipo) {
  return static_cast<int>(
      std::ranges::count_if(e.eventos, [&](const Evento& ev) { return ev.de_tipo(tipo); }));
}
bool tem(const Estado& e, const Evento& procurado) {
  return std::ranges::find(e.eventos, procurado) != e.eventos.end();
}
bool tocou(const Estado& e, std::optional<std::uint16_t> som) {
  return som && tem(e, Evento::som(*som));
}

// The order is over and its goal is the yellow ant's cell.
void expect_ordem_terminada(const Estado& e) {
  const auto& a = e.amarela;
  EXPECT_EQ(a.MeMoveMe, 0);
  EXPECT_EQ(a.MeCmd, 0);
  EXPECT_EQ(a.MeGoalPlane, a.MePlane);
  EXPECT_EQ(a.MeGoalX, a.MeLocX);
  EXPECT_EQ(a.MeGoalY, a.MeLocY);
  EXPECT_EQ(a.MeCrazyCnt, -2);
}

void listar(Estado& e, int plano, std::size_t slot, es::EntradaFormiga f) {
  auto& lista = plano <= 1 ? e.ListA : e.ninho(plano == 3 ? 1 : 0).List;
  auto& marca = plano <= 1 ? e.ListIndexA : e.ninho(plano == 3 ? 1 : 0).ListIndex;
  lista[slot] = f;
  marca = std::max<std::int16_t>(marca, static_cast<std::int16_t>(slot + 1));
  e.ocupantes(plano)->escrever(f.X, f.Y, f.T);
}

// ---------------------------------------------------------------------------------------------
// Clicks

TEST(CliqueAmarela, CasosDoAlvo) {
  struct Caso {
    std::string nome;
    int plano_amarela, tipo_amarela, modo;
    std::function<void(Estado&)> preparar;
    int plano, x, y;
    int resultado, cmd, alvo_plano, alvo_x, alvo_y, indice;
  };
  const auto ant = [](int plano, int x, int y, int tipo) {
    return [=](Estado& e) {
      listar(e, plano, 4,
             {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0,
              static_cast<std::uint8_t>(tipo), 0});
    };
  };
  const auto terreno = [](int plano, int x, int y, int t) {
    return [=](Estado& e) { e.terreno(plano)->escrever(x, y, static_cast<std::uint8_t>(t)); };
  };
  const auto nada = [](Estado&) {};
  const std::vector<Caso> casos = {
      // Ants: another colour is attacked, the own colony feeds; plane 0 is read as 1.
      {"vermelha", 1, 16, 0, ant(1, 20, 10, 0x92), 0, 20, 10, 3, 3, 1, 20, 10, 4},
      {"preta", 1, 16, 0, ant(1, 20, 10, 0x12), 1, 20, 10, 3, 4, 1, 20, 10, 4},
      {"sem_entrada", 1, 16, 0, [](Estado& e) { e.LifeMapA.escrever(20, 10, 0x12); }, 1, 20, 10, 2,
       0, 0, 0, 0, -1},
      {"formiga_no_topo", 2, 16, 0, ant(2, 63, 1, 0x12), 2, 63, 1, 3, 4, 2, 62, 1, 4},
      // The yellow ant's own cell is no ant: a walk order to it.
      {"propria_celula", 1, 16, 0, nada, 1, 30, 20, 3, 1, 1, 30, 20, -1},
      {"quintal_vazio", 2, 16, 0, nada, 0, 100, 60, 3, 1, 1, 100, 60, -1},
      // Nest earth: dug where clicked, row 0 only with x in 1..62.
      {"terra_topo_no_ninho", 2, 16, 0, terreno(2, 0, 0, 35), 2, 0, 0, 3, 2, 2, 1, 0, -1},
      {"terra_topo_do_quintal", 1, 16, 0, terreno(3, 63, 0, 35), 3, 63, 0, 3, 2, 3, 62, 0, -1},
      {"terra_linha_1", 1, 16, 0, terreno(2, 0, 1, 40), 2, 0, 1, 3, 2, 2, 1, 1, -1},
      {"terra_funda", 2, 16, 0, terreno(2, 0, 30, 40), 2, 0, 30, 3, 2, 2, 0, 30, -1},
      // Other nest cells: walk to food, loose earth and brood, or when carrying; else dig.
      {"chao", 2, 16, 0, nada, 2, 10, 30, 3, 2, 2, 10, 30, -1},
      {"comida", 2, 16, 0, terreno(2, 10, 30, 17), 2, 10, 30, 3, 1, 2, 10, 30, -1},
      {"terra_solta", 2, 16, 0, terreno(2, 10, 30, 48), 2, 10, 30, 3, 1, 2, 10, 30, -1},
      {"ovo", 2, 16, 0, ant(2, 10, 30, 3), 2, 10, 30, 3, 1, 2, 10, 30, -1},
      {"carregando", 2, 24, 0, nada, 2, 10, 30, 3, 1, 2, 10, 30, -1},
      {"fora_da_grade", 2, 16, 0, nada, 3, 70, 1, 3, 2, 3, 62, 1, -1},
      // Steering the spider: nothing in a nest; a plane that selects nothing gives nothing.
      {"aranha_no_ninho", 2, 16, 1, nada, 2, 10, 30, 2, 0, 0, 0, 0, -1},
      {"plano_7", 1, 16, 0, nada, 7, 10, 30, 2, 0, 0, 0, 0, -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(c.plano_amarela, 30, 20, c.tipo_amarela);
    e.amarela.MeMode = static_cast<std::int16_t>(c.modo);
    e.amarela.MeCrazyCnt = 5;
    c.preparar(e);
    EXPECT_EQ(amarela::alvo_do_clique(e, c.plano, c.x, c.y), c.resultado);
    const auto& a = e.amarela;
    EXPECT_EQ(a.MeTargIndex, c.indice);
    if (c.resultado == amarela::CLIQUE_NADA) {
      EXPECT_EQ(a.MeMoveMe, 0);
      continue;
    }
    EXPECT_EQ(a.MeMoveMe, 1);
    EXPECT_EQ(a.MeCrazyCnt, -2);
    EXPECT_EQ(a.MeCmd, c.cmd);
    EXPECT_EQ(a.MeGoalPlane, c.alvo_plano);
    EXPECT_EQ(a.MeGoalX, c.alvo_x);
    EXPECT_EQ(a.MeGoalY, c.alvo_y);
    if (c.cmd >= 3) {
      EXPECT_EQ(a.MeTargLifePlane, c.alvo_plano);
      EXPECT_EQ(a.MeTargLifeX, c.x);  // the ant's own cell, not the limited goal
      EXPECT_EQ(a.MeTargLife, e.formigas(c.alvo_plano)[4].T);
    }
  }
}

TEST(CliqueAmarela, AranhaMiradaPeloQuintal) {
  // Steering the spider, a click on a listed yard ant makes it the spider's target.
  Estado e = com_amarela(1, 30, 20);
  e.amarela.MeMode = 1;
  listar(e, 1, 6, {40, 12, 0, 0x92, 0});
  EXPECT_EQ(amarela::alvo_do_clique(e, 1, 40, 12), amarela::CLIQUE_ORDEM);
  EXPECT_EQ(e.aranha.SMode, 2);
  EXPECT_EQ(e.aranha.Starg, 6);
  EXPECT_EQ(e.aranha.StargLife, 0x92);
  EXPECT_EQ(e.amarela.MeMoveMe, 0);

  // Anywhere else it aims at the cell and the value becomes the order kind.
  EXPECT_EQ(amarela::alvo_do_clique(e, 1, 41, 12), amarela::CLIQUE_ORDEM);
  EXPECT_EQ(e.aranha.SMode, 0);
  EXPECT_EQ(e.aranha.Starg, -2);
  EXPECT_EQ(e.aranha.StargLife, -1);
  EXPECT_EQ(e.aranha.SuserX, 41);
  EXPECT_EQ(e.aranha.SuserY, 12);
  EXPECT_EQ(e.amarela.MeCmd, 1);

  // Taking a target with the target tool: found ends the tool, missed changes nothing.
  e.CurGameTool = 11;
  EXPECT_FALSE(amarela::mirar_aranha(e, 41, 12, 0));
  EXPECT_EQ(e.aranha.SuserX, 41);
  EXPECT_EQ(e.CurGameTool, 11);
  EXPECT_TRUE(amarela::mirar_aranha(e, 40, 12, 0));
  EXPECT_EQ(e.amarela.MeSMode, 6);
  EXPECT_EQ(e.CurGameTool, -1);
  EXPECT_EQ(e.aranha.SMode, 2);
}

// ---------------------------------------------------------------------------------------------
// Acting on the goal

TEST(MovimentoAmarela, ComidaAoLado) {
  struct Caso {
    std::string nome;
    int plano;
    bool fome;
    int comida, tipo, celula, reserva, vida, rastro, trilha;
  };
  const std::vector<Caso> casos = {
      // A fed worker takes one unit and starts its trail; a hungry one eats it.
      {"quintal", 1, false, 74, 24, 73, 4, 100, 200, 200},
      {"quintal_fome", 1, true, 74, 16, 73, 4, 100, 0, 0},
      {"ninho", 2, false, 17, 24, 16, 4, 100, 0, 0},
      {"ninho_fome", 2, true, 19, 16, 18, 4, 100, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(c.plano, 10, 10);
    e.colonia_preta.LastNewHole = {2, 13};
    e.terreno(c.plano)->escrever(11, 10, static_cast<std::uint8_t>(c.comida));
    e.FoodA = 5;
    e.colonia_preta.Food = 5;
    if (c.fome) {
      e.amarela.MeHealth = 5;
      e.amarela.MeWantFood = 1;
    }
    ASSERT_EQ(amarela::alvo_do_clique(e, c.plano, 11, 10), amarela::CLIQUE_ORDEM);
    ASSERT_EQ(e.amarela.MeCmd, 1);
    // Through the rules' own step.
    fixture::regras_embutidas().movimento_amarela(e);

    const auto& a = e.amarela;
    EXPECT_EQ(a.MeType, c.tipo);
    EXPECT_EQ(e.terreno(c.plano)->ler(11, 10), c.celula);
    EXPECT_EQ(c.plano == 1 ? e.FoodA : e.colonia_preta.Food, c.reserva);
    EXPECT_EQ(a.MeHealth, c.vida);
    EXPECT_EQ(a.MeScent, c.rastro);
    EXPECT_EQ(e.PherMapBT.ler(5, 5), c.trilha);
    EXPECT_EQ(a.MeFoodInType, -1);
    EXPECT_EQ(a.MeDir, 2);  // facing the food
    EXPECT_EQ(a.MeLocX, 10);
    EXPECT_EQ(tocou(e, tabelas().sons.comida), !c.fome);
    EXPECT_EQ(tocou(e, tabelas().sons.comer), c.fome);
    expect_ordem_terminada(e);
  }
}

TEST(MovimentoAmarela, AgirNoAlvo) {
  struct Caso {
    std::string nome;
    int plano, tipo, vida;
    std::function<void(Estado&)> preparar;
    int resultado, tipo_depois;
    std::function<void(const Estado&)> conferir;
  };
  const auto nada = [](Estado&) {};
  const auto nada_c = [](const Estado&) {};
  const std::vector<Caso> casos = {
      {"pedrinha", 1, 16, 100, [](Estado& e) { e.MapA.escrever(11, 10, 82); }, 1, 40,
       [](const Estado& e) {
         EXPECT_LT(*e.MapA.ler(11, 10), 16);
         EXPECT_TRUE(tocou(e, tabelas().sons.pedrinha));
       }},
      {"pedrinha_no_buraco", 1, 48, 100,
       [](Estado& e) {
         e.MapA.escrever(11, 10, 81);
         e.colonia_preta.HoleMap[10] = 11;
         e.ninho_preto.Map.escrever(10, 0, 49);
       },
       1, 72,
       [](const Estado& e) {
         EXPECT_EQ(e.MapA.ler(11, 10), 80);
         EXPECT_EQ(e.ninho_preto.Map.ler(10, 0), 24);
       }},
      {"terra_solta", 2, 16, 100, [](Estado& e) { e.ninho_preto.Map.escrever(11, 10, 48); }, 1, 40,
       [](const Estado& e) { EXPECT_LT(*e.ninho_preto.Map.ler(11, 10), 8); }},
      {"entrada_tapada", 3, 48, 100,
       [](Estado& e) {
         e.ninho_vermelho.Map.escrever(11, 10, 49);
         e.colonia_vermelha.HoleMap[11] = 90;
       },
       1, 72,
       [](const Estado& e) {
         EXPECT_EQ(e.ninho_vermelho.Map.ler(11, 10), 24);
         EXPECT_EQ(e.MapA.ler(90, 11), 80);
       }},
      // A hole entry of 128 or more is no yard column.
      {"entrada_tapada_sem_coluna", 3, 16, 100,
       [](Estado& e) {
         e.ninho_vermelho.Map.escrever(11, 10, 49);
         e.colonia_vermelha.HoleMap[11] = 200;
       },
       1, 40, [](const Estado& e) { EXPECT_EQ(e.ninho_vermelho.Map.ler(11, 10), 24); }},
      // Brood: a worker picks it up, a starving ant eats it.
      {"ovo", 2, 16, 100,
       [](Estado& e) {
         listar(e, 2, 7, {11, 10, 8, 3, 0});
       },
       1, 8,
       [](const Estado& e) {
         EXPECT_EQ(e.amarela.MeEggCarried, 3);
         EXPECT_EQ(e.ninho_preto.List[7], es::EntradaFormiga{});
         EXPECT_EQ(e.ninho_preto.LifeMap.ler(11, 10), 0);
         EXPECT_TRUE(tocou(e, tabelas().sons.ovo));
       }},
      {"canibal", 2, 48, 5,
       [](Estado& e) {
         listar(e, 2, 7, {11, 10, 8, 3, 0});
       },
       1, 48,
       [](const Estado& e) {
         EXPECT_EQ(e.amarela.MeHealth, 100);
         EXPECT_EQ(e.amarela.MeEggCarried, 253);
         EXPECT_EQ(e.ninho_preto.List[7].T, 0);
         EXPECT_TRUE(tocou(e, tabelas().sons.arroto));
       }},
      // Food picked up: the distance to the black colony's last new hole (the end of an order
      // resets it, so only the action itself shows it).
      {"comida_distancia", 1, 48, 100,
       [](Estado& e) {
         e.MapA.escrever(11, 10, 72);
         e.colonia_preta.LastNewHole = {2, 13};
       },
       1, 56,
       [](const Estado& e) {
         EXPECT_EQ(e.amarela.MeDis, 81 + 9);  // (11 - 2)² + (10 - 13)²
         EXPECT_EQ(e.amarela.MePrevDis, 91);
         EXPECT_LT(*e.MapA.ler(11, 10), 16);
       }},
      // Loads are put down; a load type with direction bits is refused.
      {"larga_comida", 1, 24, 100, nada, 1, 16, [](const Estado& e) { EXPECT_EQ(e.FoodA, 1); }},
      {"larga_terra", 2, 40, 100, nada, 1, 16,
       [](const Estado& e) { EXPECT_EQ(e.ninho_preto.Map.ler(11, 10), 48); }},
      {"carga_torta", 1, 25, 100, nada, -1, 25, nada_c},
      {"carga_desconhecida", 1, 88, 100, nada, -1, 88, nada_c},
      // Nothing to do: a worker on floor, a soldier before brood, a queen before earth.
      {"chao", 1, 16, 100, nada, 0, 16, nada_c},
      {"soldado_e_ovo", 2, 48, 100,
       [](Estado& e) {
         listar(e, 2, 7, {11, 10, 8, 3, 0});
       },
       0, 48, nada_c},
      {"rainha_e_terra", 2, 96, 100, [](Estado& e) { e.ninho_preto.Map.escrever(11, 10, 48); }, 0,
       96, nada_c},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(c.plano, 10, 10, c.tipo);
    e.amarela.MeHealth = static_cast<std::int16_t>(c.vida);
    e.colonia_preta.PopT = 10;
    c.preparar(e);
    EXPECT_EQ(amarela::agir_no_alvo(e, tabelas(), c.plano, 11, 10), c.resultado);
    EXPECT_EQ(e.amarela.MeType, c.tipo_depois);
    c.conferir(e);
  }
}

// ---------------------------------------------------------------------------------------------
// Target orders

TEST(MovimentoAmarela, AlvoSeguidoOuPerdido) {
  struct Caso {
    std::string nome;
    std::function<void(Estado&)> mudar;
    bool segue;
  };
  const std::vector<Caso> casos = {
      {"parado", [](Estado&) {}, true},
      // Only the low four bits changed: a worker that picked up food, and turned.
      {"carregando", [](Estado& e) { e.ListA[3].T = 0x1D; }, true},
      {"andou", [](Estado& e) { e.ListA[3].X = 16; }, true},
      {"morta", [](Estado& e) { e.ListA[3].T = 0; }, false},
      {"outra_casta", [](Estado& e) { e.ListA[3].T = 0x32; }, false},
      {"outra_cor", [](Estado& e) { e.ListA[3].T = 0x92; }, false},
      {"alem_da_marca", [](Estado& e) { e.ListIndexA = 3; }, false},
      {"plano_9", [](Estado& e) { e.amarela.MeTargLifePlane = 9; }, false},
      {"indice_negativo", [](Estado& e) { e.amarela.MeTargIndex = -4; }, false},
      {"indice_enorme", [](Estado& e) { e.amarela.MeTargIndex = 30000; }, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(1, 10, 10);
    listar(e, 1, 3, {15, 10, 0, 0x12, 0});
    ASSERT_EQ(amarela::alvo_do_clique(e, 1, 15, 10), amarela::CLIQUE_ORDEM);
    ASSERT_EQ(e.amarela.MeCmd, 4);
    c.mudar(e);
    passo(e);
    const auto& a = e.amarela;
    if (c.segue) {
      EXPECT_EQ(a.MeMoveMe, 1);
      EXPECT_EQ(a.MeLocX, 11);
      EXPECT_EQ(a.MeGoalX, e.ListA[3].X);
      EXPECT_EQ(a.MeTargLifeX, e.ListA[3].X);
      EXPECT_FALSE(tocou(e, tabelas().sons.erro));
    } else {
      EXPECT_EQ(a.MeLocX, 10);
      EXPECT_TRUE(tocou(e, tabelas().sons.erro));
      EXPECT_TRUE(tem(e, Evento::centralizar_na_amarela(1, 10, 10)));
      EXPECT_EQ(e.tutorial.LessonTemp, 1);
      expect_ordem_terminada(e);
    }
  }
}

TEST(MovimentoAmarela, AlvoAoLado) {
  struct Caso {
    std::string nome;
    int cmd;
    std::uint8_t tipo;
    int x, y;
    int tipo_depois, dir_amarela, vida;
  };
  const std::vector<Caso> casos = {
      // Feeding: the worker turns to the yellow ant (west) and feeds it.
      {"alimenta", 4, 0x10, 11, 10, 0x16, 2, 100},
      // A queen does not turn, but feeds all the same.
      {"rainha", 4, 0x60, 11, 9, 0x60, 1, 100},
      // Attack: the yellow ant wins (Invincible) and the red ant is gone.
      {"ataque", 3, 0x90, 11, 11, 0, 3, 30},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(1, 10, 10);
    e.Invincible = 1;
    e.amarela.MeHealth = 30;
    listar(e, 1, 3, {static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y), 0, c.tipo, 0});
    ASSERT_EQ(amarela::alvo_do_clique(e, 1, c.x, c.y), amarela::CLIQUE_ORDEM);
    ASSERT_EQ(e.amarela.MeCmd, c.cmd);
    passo(e);
    const auto& a = e.amarela;
    EXPECT_EQ(e.ListA[3].T, c.tipo_depois);
    if (c.tipo_depois != 0) {
      EXPECT_EQ(e.LifeMapA.ler(c.x, c.y), c.tipo_depois);
    }
    EXPECT_EQ(a.MeDir, c.dir_amarela);
    EXPECT_EQ(a.MeLocX, 10);
    EXPECT_EQ(a.MeHealth, c.vida);
    EXPECT_EQ(a.MeStartedFight, 0);
    EXPECT_EQ(
        tem(e, engine::rules::mensagem_faixa::evento(tabelas().mensagens.faixa_comida_recebida)),
        c.cmd == 4);
    expect_ordem_terminada(e);
  }
}

// ---------------------------------------------------------------------------------------------
// Plane changes

// A yellow ant of type `tipo` at (5, 1) of the black nest facing north, under an entrance at
// (5, 0); the route out aims at that entrance.
Estado sob_a_entrada(int tipo) {
  Estado e = com_amarela(2, 5, 1, tipo);
  e.ninho_preto.Map.escrever(5, 0, 24);
  e.colonia_preta.LastNewExit = {5, 0};
  return e;
}

TEST(MovimentoAmarela, SaidaDoNinho) {
  // A column without a hole gets one first; the ant stands beside it, facing away from it.
  {
    Estado e = sob_a_entrada(16);
    ordenar(e, 1, 1, 60, 5);
    passo(e);
    const auto& a = e.amarela;
    const int h = e.colonia_preta.HoleMap[5];
    ASSERT_NE(h, 0);
    EXPECT_EQ(e.MapA.ler(h, 5), 80);
    EXPECT_EQ(a.MePlane, 1);
    EXPECT_EQ(a.MeDir, 2);  // toward the goal, east of every black hole
    EXPECT_EQ(a.MeLocX, h + 1);
    EXPECT_EQ(a.MeLocY, 5);
    EXPECT_EQ(e.LifeMapA.ler(a.MeLocX, a.MeLocY), 255);
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(5, 0), 0);
    EXPECT_EQ(contar(e, TipoEvento::tema_do_ninho), 1);
    EXPECT_EQ(a.MeMoveMe, 1);  // the walk goes on
  }
  struct Caso {
    std::string nome;
    int tipo, buraco;
    bool bloqueado;
    int x, y, dir;
  };
  const std::vector<Caso> casos = {
      // A queen lands two cells from the hole toward her goal (north), tail behind her.
      {"rainha", 96, 30, false, 30, 3, 0},
      // With no room two cells around, two cells east, still facing the goal.
      {"rainha_sem_lugar", 96, 30, true, 32, 5, 0},
      {"operaria_sem_lugar", 16, 30, true, 31, 5, 0},
      // A hole entry of 128 or more is no column: the fallback wraps into the yard.
      {"entrada_200", 16, 200, false, 73, 5, 7},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = sob_a_entrada(c.tipo);
    e.colonia_preta.HoleMap[5] = static_cast<std::uint8_t>(c.buraco);
    if (c.bloqueado)
      for (int x = 26; x <= 34; ++x)
        for (int y = 1; y <= 9; ++y) e.MapA.escrever(x, y, 90);
    ordenar(e, 1, 1, 30, 0);
    passo(e);
    const auto& a = e.amarela;
    EXPECT_EQ(a.MePlane, 1);
    EXPECT_EQ(a.MeLocX, c.x);
    EXPECT_EQ(a.MeLocY, c.y);
    EXPECT_EQ(a.MeDir, c.dir);
    EXPECT_EQ(e.LifeMapA.ler(c.x, c.y), 255);
    if (c.tipo == 96) {
      EXPECT_EQ(e.LifeMapA.ler(c.x, c.y + 1), 254);
    }
    EXPECT_EQ(e.colonia_preta.HoleMap[5], c.buraco);
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(5, 0), 0);
    EXPECT_EQ(e.ninho_preto.LifeMap.ler(5, 1), 0);
  }
}

TEST(MovimentoAmarela, ChegadaAoMudarDePlano) {
  struct Caso {
    std::string nome;
    bool sai_do_ninho;  // else goes down a yard hole
    int plano_mapa, plano_meta, plano_final;
    bool ativa, anuncia;
  };
  const std::vector<Caso> casos = {
      // Goal = the row-0 cell or the hole itself: the order ends; reported only when the map
      // shows another plane.
      {"topo_mapa_no_ninho", true, 2, 2, 1, false, true},
      {"topo_mapa_no_quintal", true, 1, 2, 1, false, false},
      {"buraco_mapa_no_quintal", false, 1, 1, 2, false, true},
      {"buraco_mapa_no_ninho", false, 2, 1, 2, false, false},
      // Goal inside the nest: the walk goes on down there.
      {"buraco_rumo_ao_ninho", false, 1, 2, 2, true, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e;
    if (c.sai_do_ninho) {
      e = sob_a_entrada(16);
      e.colonia_preta.HoleMap[5] = 30;
      ordenar(e, 1, 2, 5, 0);
    } else {
      e = com_amarela(1, 29, 5);
      e.MapA.escrever(30, 5, 80);
      e.colonia_preta.HoleMap[5] = 30;
      e.colonia_preta.LastNewHole = {30, 5};
      if (c.plano_meta == 1)
        ordenar(e, 1, 1, 30, 5);
      else
        ordenar(e, 1, 2, 5, 20);
    }
    e.vista_mapa.MapPlane = static_cast<std::int16_t>(c.plano_mapa);
    passo(e);
    const auto& a = e.amarela;
    EXPECT_EQ(a.MePlane, c.plano_final);
    EXPECT_EQ(a.MeMoveMe, c.ativa ? 1 : 0);
    EXPECT_EQ(contar(e, TipoEvento::centralizar_na_amarela), c.anuncia ? 1 : 0);
    EXPECT_FALSE(tocou(e, tabelas().sons.erro));
    if (!c.ativa) expect_ordem_terminada(e);
    if (c.plano_final == 2) {
      EXPECT_EQ(a.MeLocX, 5);
      EXPECT_EQ(a.MeLocY, 1);
      EXPECT_EQ(e.ninho_preto.LifeMap.ler(5, 1), 255);
      EXPECT_EQ(e.LifeMapA.ler(30, 5), 0);
    }
  }
}

TEST(MovimentoAmarela, Passagem) {
  struct Caso {
    std::string nome;
    int de, tipo, para;
    bool faixa;
  };
  const std::vector<Caso> casos = {
      {"para_o_vermelho", 2, 16, 3, true},
      {"para_o_preto", 3, 48, 2, false},
      // A queen does not fit through: she stays and the order goes on.
      {"rainha", 2, 96, 2, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(c.de, 10, 20, c.tipo);
    e.amarela.MeDir = 2;
    e.ninho_preto.Map.escrever(11, 20, 20);
    e.ninho_vermelho.Map.escrever(11, 20, 20);
    ordenar(e, 1, c.de, 11, 20);
    passo(e);
    const auto& a = e.amarela;
    EXPECT_EQ(a.MePlane, c.para);
    EXPECT_EQ(a.MeLocX, 11);
    EXPECT_EQ(a.MeLocY, 20);
    EXPECT_EQ(e.ocupantes(c.para)->ler(11, 20), 255);
    const bool passou = c.para != c.de;
    if (passou) {
      EXPECT_EQ(e.ocupantes(c.de)->ler(11, 20), 0);
      EXPECT_TRUE(tocou(e, tabelas().sons.passagem));
      EXPECT_TRUE(
          tem(e, Evento::centralizar_na_amarela(static_cast<std::int16_t>(c.para), 11, 20)));
      expect_ordem_terminada(e);
    } else {
      EXPECT_EQ(a.MeMoveMe, 1);
    }
    EXPECT_EQ(
        tem(e, engine::rules::mensagem_faixa::evento(tabelas().mensagens.faixa_ninho_vermelho)),
        c.faixa);
  }
}

TEST(MovimentoAmarela, AladaFundaNoProprioLugar) {
  struct Caso {
    std::string nome;
    int tipo, x, y, casa;
    int plano, resultado_erro;
  };
  const std::vector<Caso> casos = {
      {"alada", 64, 20, 10, 0, 2, false},
      {"alada_vermelha", 64, 100, 10, 0, 3, false},
      {"alada_na_casa", 64, 20, 10, 1, 2, false},
      // A house patch at x 127 answers yes without a hole: nothing to go down.
      {"alada_borda_da_casa", 64, 127, 10, 1, 1, true},
      {"alada_fundo_da_casa", 64, 30, 63, 1, 1, true},
      // A worker on its own cell simply arrives.
      {"operaria", 16, 20, 10, 0, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(1, c.x, c.y, c.tipo);
    e.TERRAINset = static_cast<std::int16_t>(c.casa);
    ASSERT_EQ(amarela::alvo_do_clique(e, 1, c.x, c.y), amarela::CLIQUE_ORDEM);
    ASSERT_EQ(e.amarela.MeCmd, 1);
    passo(e);
    const auto& a = e.amarela;
    EXPECT_EQ(a.MePlane, c.plano);
    EXPECT_EQ(tocou(e, tabelas().sons.erro), c.resultado_erro);
    expect_ordem_terminada(e);
    if (c.plano != 1) {
      const auto& bloco = e.colonia(c.plano - 2);
      EXPECT_EQ(e.MapA.ler(c.x, c.y), c.casa != 0 ? 89 : 80);
      EXPECT_EQ(bloco.HoleMap[static_cast<std::size_t>(c.y)], c.x);
      EXPECT_EQ(a.MeLocX, c.y);
      EXPECT_EQ(a.MeLocY, 1);
      EXPECT_TRUE(tem(e, Evento::centralizar_na_amarela(static_cast<std::int16_t>(c.plano),
                                                        static_cast<std::int16_t>(c.y), 1)));
    } else {
      EXPECT_EQ(a.MeLocX, c.x);
      EXPECT_EQ(e.MapA.ler(c.x, c.y), 0);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scent, health and the end of an order

TEST(MovimentoAmarela, RastroEAlarme) {
  struct Caso {
    std::string nome;
    int tipo, cor, rastro;
    bool alarme;
    int alarme_antes;
    int trilha_preta, trilha_vermelha, rastro_depois, alarme_depois;
  };
  const std::vector<Caso> casos = {
      {"forte", 24, 0, 200, false, 0, 200, 0, 199, 0},
      // At or below rastro_minimo (10) the trail keeps its strength.
      {"fraco", 24, 0, 5, false, 0, 5, 0, 5, 0},
      {"no_minimo", 56, 0, 10, false, 0, 10, 0, 10, 0},
      {"vermelha", 24, 128, 50, false, 0, 0, 50, 49, 0},
      {"sem_comida", 16, 0, 50, false, 0, 0, 0, 50, 0},
      // Alarm: 50 per step, never above teto_alarme (200).
      {"alarme", 16, 0, 0, true, 0, 0, 0, 0, 50},
      {"alarme_no_teto", 16, 0, 0, true, 180, 0, 0, 0, 200},
      {"alarme_acima", 16, 0, 0, true, 250, 0, 0, 0, 200},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(1, 10, 10, c.tipo);
    e.amarela.MeColor = static_cast<std::int16_t>(c.cor);
    e.amarela.MeScent = static_cast<std::int16_t>(c.rastro);
    e.amarela.MeDropAlarm = c.alarme ? 1 : 0;
    e.PherMapA.escrever(5, 5, static_cast<std::uint8_t>(c.alarme_antes));
    ordenar(e, 1, 1, 40, 10);
    passo(e);
    ASSERT_EQ(e.amarela.MeLocX, 11);  // map cell (5, 5)
    EXPECT_EQ(e.PherMapBT.ler(5, 5), c.trilha_preta);
    EXPECT_EQ(e.PherMapRT.ler(5, 5), c.trilha_vermelha);
    EXPECT_EQ(e.amarela.MeScent, c.rastro_depois);
    EXPECT_EQ(e.PherMapA.ler(5, 5), c.alarme_depois);
  }
  // Walking to and fro laying alarm stays under the ceiling everywhere.
  Estado e = com_amarela(1, 10, 10);
  e.amarela.MeDropAlarm = 1;
  for (const int meta : {40, 10, 40}) {
    ordenar(e, 1, 1, meta, 10);
    for (int i = 0; i < 40; ++i) passo(e);
    EXPECT_EQ(e.amarela.MeLocX, meta);
    EXPECT_EQ(e.amarela.MeMoveMe, 0);
  }
  for (int u = 0; u < 64; ++u)
    for (int v = 0; v < 32; ++v) EXPECT_LE(*e.PherMapA.ler(u, v), 200);
  EXPECT_EQ(e.PherMapA.ler(10, 5), 200);
}

TEST(MovimentoAmarela, VidaACadaDoisPassos) {
  struct Caso {
    std::string nome;
    int passos, tipo, fundou, sempre_saudavel;
    int vida, saude_colonia;
  };
  const std::vector<Caso> casos = {
      {"passo_impar", 0, 16, 0, 0, 99, 50},
      {"passo_par", 1, 16, 0, 0, 100, 50},
      // A winged breeder without a nest also costs the colony's health.
      {"alada", 0, 64, 0, 0, 99, 49},
      {"alada_com_ninho", 0, 64, 1, 0, 99, 50},
      {"alada_sempre_saudavel", 0, 64, 0, 1, 99, 50},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = com_amarela(1, 10, 10, c.tipo);
    e.amarela.MeSteps = static_cast<std::int16_t>(c.passos);
    e.amarela.MeNestStarted = static_cast<std::int16_t>(c.fundou);
    e.AlwaysHealthy = static_cast<std::int16_t>(c.sempre_saudavel);
    e.colonia_preta.Health = 50;
    ordenar(e, 1, 1, 40, 10);
    passo(e);
    EXPECT_EQ(e.amarela.MeSteps, c.passos + 1);
    EXPECT_EQ(e.amarela.MeHealth, c.vida);
    EXPECT_EQ(e.colonia_preta.Health, c.saude_colonia);
  }
}

TEST(MovimentoAmarela, FimDaOrdem) {
  // No order: nothing at all, not even the tracking.
  {
    Estado e = com_amarela(1, 10, 10);
    e.OptionStates[0] = 1;
    const Estado antes = e;
    passo(e);
    EXPECT_EQ(e.amarela, antes.amarela);
    EXPECT_EQ(e.LifeMapA, antes.LifeMapA);
    EXPECT_TRUE(e.eventos.empty());
  }
  // Tracking announces every step; the order stays while the goal is away.
  {
    Estado e = com_amarela(1, 10, 10);
    e.OptionStates[0] = 1;
    ordenar(e, 1, 1, 40, 10);
    passo(e);
    EXPECT_TRUE(tem(e, Evento::centralizar_na_amarela(1, 11, 10)));
    EXPECT_EQ(e.amarela.MeMoveMe, 1);
  }
  // An order ending on a house-patch shock cell kills the yellow ant (death code 10).
  for (const int piso : {118, 120, 119}) {
    SCOPED_TRACE(piso);
    Estado e = com_amarela(1, 10, 10);
    e.TERRAINset = 1;
    e.MapA.escrever(10, 10, static_cast<std::uint8_t>(piso));
    e.MapA.escrever(11, 10, 90);
    ordenar(e, 1, 1, 10, 10);
    passo(e);
    EXPECT_EQ(e.amarela.MeMoveMe, 0);
    EXPECT_EQ(e.colonia_preta.AntsKilled, piso == 119 ? 0 : 1);
    EXPECT_EQ(e.MapA.ler(10, 10), piso);  // the shock animation leaves the cell as it was
  }
}

TEST(MovimentoAmarela, ValoresSalvosQueNadaSelecionam) {
  // Whatever a saved game holds, the step stays inside every grid and list; an order whose goal
  // or target selects nothing fails at once.
  struct Caso {
    std::function<void(Estado&)> preparar;
    bool falha;
  };
  const std::vector<Caso> casos = {
      {[](Estado& e) { ordenar(e, 1, 9, 10, 10); }, true},
      {[](Estado& e) { ordenar(e, 2, -3, 10, 10); }, true},
      {[](Estado& e) {
         ordenar(e, 4, 1, 12, 10);
         e.amarela.MeTargLifePlane = 9;
         e.amarela.MeTargIndex = 3;
       },
       true},
      {[](Estado& e) {
         ordenar(e, 1, 1, 10, 10);
         e.amarela.MeType = -8;
       },
       true},
      // Goals outside their plane and a target slot behind a huge mark are walked toward.
      {[](Estado& e) { ordenar(e, 1, 1, 3000, -3000); }, false},
      {[](Estado& e) { ordenar(e, 2, 2, 300, 300); }, false},
      {[](Estado& e) {
         ordenar(e, 3, 3, 12, 10);
         e.amarela.MeTargLifePlane = 3;
         e.amarela.MeTargIndex = 499;
         e.ninho_vermelho.ListIndex = 32000;
         e.amarela.MeTargLife = 0;
       },
       false},
  };
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(i);
    Estado e = com_amarela(1, 10, 10);
    casos[i].preparar(e);
    passo(e);
    EXPECT_EQ(e.amarela.MeMoveMe, casos[i].falha ? 0 : 1);
    EXPECT_EQ(tocou(e, tabelas().sons.erro), casos[i].falha);
    for (int k = 0; k < 300; ++k) passo(e);
    const auto& a = e.amarela;
    EXPECT_TRUE(amarela::dentro_do_plano(a.MePlane, a.MeLocX, a.MeLocY));
  }
  // The yellow ant outside its plane: the step never writes outside a grid.
  Estado e = com_amarela(1, 10, 10);
  e.amarela.MePlane = 7;
  e.amarela.MeLocX = -5;
  ordenar(e, 1, 1, 20, 20);
  passo(e);
  EXPECT_EQ(e.amarela.MeMoveMe, 0);
  EXPECT_TRUE(tocou(e, tabelas().sons.erro));
  EXPECT_EQ(amarela::agir_no_alvo(e, tabelas(), 9, 500, -500), 0);
}

// ---------------------------------------------------------------------------------------------
// The nest exit grid around an entered cell

TEST(SaidaNinho, VizinhosDaCelulaEntrada) {
  Estado e = Estado::novo();
  auto& n = e.ninho_preto;
  n.Map.escrever(0, 0, 24);
  n.ExitMap.escrever(0, 0, 255);
  n.Map.escrever(1, 3, 35);  // solid earth keeps its value
  n.ExitMap.escrever(1, 3, 77);
  e.ajustar_vizinhos_ninho9(tabelas(), 0, 0, 1);
  EXPECT_EQ(n.ExitMap.ler(0, 1), 254);  // row 1: next to the way out
  EXPECT_EQ(n.ExitMap.ler(1, 0), 254);  // row 0 without an entrance
  EXPECT_EQ(n.ExitMap.ler(1, 1), 254);
  EXPECT_EQ(n.ExitMap.ler(1, 2), 253);
  EXPECT_EQ(n.ExitMap.ler(0, 2), 253);
  EXPECT_EQ(n.ExitMap.ler(1, 3), 77);
  EXPECT_EQ(n.ExitMap.ler(0, 0), 255);  // the entrance itself is a neighbour too

  e.ajustar_vizinhos_ninho9(tabelas(), 0, 1, 3);
  EXPECT_EQ(n.ExitMap.ler(1, 3), 252);  // the entered cell is always updated
  EXPECT_EQ(n.ExitMap.ler(2, 4), 251);

  // Nothing outside the nest; the red nest is its own grid.
  const Estado antes = e;
  e.ajustar_vizinhos_ninho9(tabelas(), 0, 64, 3);
  e.ajustar_vizinhos_ninho9(tabelas(), 0, -1, 0);
  EXPECT_EQ(e.ninho_preto, antes.ninho_preto);
  EXPECT_EQ(e.semente_srand1, antes.semente_srand1);
  e.ajustar_vizinhos_ninho9(tabelas(), 1, 5, 1);
  EXPECT_EQ(e.ninho_vermelho.ExitMap.ler(5, 1), 254);
  EXPECT_EQ(e.ninho_preto.ExitMap, antes.ninho_preto.ExitMap);
}

}  // namespace
