// The game API's map edits on hand-built states with the shipped experimental tables: food on
// ground, nests and house floors, stones, ants put on every plane and taken off, with the edge
// cases mods rely on and the errors in the Parts' order.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture/api_lua.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace es = engine::rules::estado;

// A row prepares a state, runs one Lua expression on it and may inspect the state afterwards. Most
// edits answer true or false, and errors are kept for bad names, a mode out of range or absent
// tables. The tests therefore pair each accepted edit with near misses that change one condition,
// such as an occupant or a terrain code. The last two tests leave the rows aside to cover
// positions outside the map and a mod without tables.
struct Caso {
  std::string linha;
  std::string resultado;
  // The empty defaults let a row omit either step, and conferir can call both without testing for
  // an empty function.
  std::function<void(es::Estado&)> preparar = [](es::Estado&) {};
  std::function<void(const es::Estado&)> depois = [](const es::Estado&) {};
};

void conferir(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    fixture::ModLua m;
    // Runs before the snapshot, so the row's own setup does not count as a change.
    c.preparar(m.estado);
    const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
    EXPECT_EQ(m.avaliar(c.linha), c.resultado) << c.linha;
    // An answer of false is not held to this: some refused edits do leave a trace, such as earth
    // already dug or formiga_atual set to -1.
    if (c.resultado.starts_with("error: ")) {
      EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes) << c.linha;
    }
    c.depois(m.estado);
  }
}

// Calls `chamada` n times in one expression: the list of answers.
std::string vezes(int n, const std::string& chamada) {
  // Gathers the n answers in a Lua table, so a single row shows at which call the answer turns
  // from true to false.
  return "(function() local r = {} for i = 1, " + std::to_string(n) + " do r[i] = " + chamada +
         " end return r end)()";
}

// Five units bring open ground from 72 to 76, and the sixth is refused. On the house floor four
// units end at 35, yet the one take that clears them lowers the surface count only from 4 to 3. A
// nest unit counts for the colony, not for the surface.
TEST(Edicoes, Comida) {
  conferir({
      // Ground takes its first unit as the base code, then one more each, up to base + 3 + 1.
      {vezes(6, "e:colocar_comida('superficie', 10, 10)") +
           ", e:celula('superficie', 10, 10), e:comida_superficie()",
       "{true, true, true, true, true, false}, 76, 5",
       [](es::Estado& e) { e.MapA.escrever(10, 10, 5); }},
      {"e:colocar_comida('superficie', 10, 10)", "false",
       [](es::Estado& e) { e.MapA.escrever(10, 10, 20); }},
      {"e:colocar_comida('superficie', 10, 10)", "false",
       [](es::Estado& e) {
         e.MapA.escrever(10, 10, 5);
         // Code 5 accepts food in the first row, so it is the occupant that causes this refusal.
         e.LifeMapA.escrever(10, 10, 16);
       }},
      {"e:colocar_comida('ninho_preto', 5, 5), e:celula('ninho_preto', 5, 5), "
       "e:colonia('preta').comida, e:comida_superficie()",
       "true, 16, 1, 0", [](es::Estado& e) { e.ninho_preto.Map.escrever(5, 5, 3); }},
      {"e:colocar_comida('ninho_vermelho', 5, 5), e:colonia('vermelha').comida", "true, 1",
       [](es::Estado& e) { e.ninho_vermelho.Map.escrever(5, 5, 17); }},
      // A house floor of kind 2 takes four units; one take clears them all.
      {vezes(5, "e:colocar_comida('superficie', 10, 10)") +
           ", e:celula('superficie', 10, 10), e:tirar_comida('superficie', 10, 10), "
           "e:celula('superficie', 10, 10), e:comida_superficie()",
       "{true, true, true, true, false}, 35, true, 2, 3",
       [](es::Estado& e) {
         e.TERRAINset = 1;
         e.MapA.escrever(10, 10, 2);
       }},
      {"e:colocar_comida('superficie', 10, 10)", "false",
       [](es::Estado& e) {
         e.TERRAINset = 1;
         e.MapA.escrever(10, 10, 2);
         // The same floor took four units above; only the occupant differs.
         e.LifeMapA.escrever(10, 10, 1);
       }},
      {"e:tirar_comida('superficie', 10, 10), e:comida_superficie(), e:colonia('vermelha').comida",
       "true, 0, 4",
       [](es::Estado& e) {
         e.TERRAINset = 1;
         e.MapA.escrever(10, 10, 33);
         // The surface count starts at 0 here, so the unit is taken from the red colony, 5 to 4,
         // and the count does not go below zero.
         e.colonia_vermelha.Food = 5;
       }},
      // Off a house patch: FoodA, else the red food; a nest's counters stay.
      {"e:tirar_comida('superficie', 10, 10), e:comida_superficie(), e:colonia('vermelha').comida",
       "true, 0, 4",
       [](es::Estado& e) {
         e.MapA.escrever(10, 10, 73);
         e.colonia_vermelha.Food = 5;
       },
       [](const es::Estado& e) { EXPECT_LT(*e.MapA.ler(10, 10), 4); }},
      {"e:tirar_comida('ninho_vermelho', 5, 5), e:colonia('preta').comida, "
       "e:colonia('vermelha').comida",
       "true, 5, 5",
       [](es::Estado& e) {
         e.ninho_vermelho.Map.escrever(5, 5, 19);
         // Both colonies start at 5 so that a deduction from either one would show.
         e.colonia_preta.Food = e.colonia_vermelha.Food = 5;
       }},
      {"e:tirar_comida('superficie', 10, 10), e:tirar_comida('superficie', 10, 11)", "false, false",
       [](es::Estado& e) {
         // 71 and 76 lie just outside the codes that can be taken, though 76 is what the fifth
         // unit placed on ground leaves.
         e.MapA.escrever(10, 10, 71);
         e.MapA.escrever(10, 11, 76);
       }},
      // The occupant plays no part in taking food.
      {"e:tirar_comida('ninho_preto', 5, 5)", "true",
       [](es::Estado& e) {
         e.ninho_preto.Map.escrever(5, 5, 16);
         e.ninho_preto.LifeMap.escrever(5, 5, 16);
       }},
      {"e:colocar_comida('Superficie', 1, 1)",
       R"(error: runtime error: unknown plane: Superficie (use "superficie", "ninho_preto" or "ninho_vermelho"))"},
  });
}

// On ground, code 15 gives way to the stone and 16 does not; a house floor or an occupant also
// refuses it.
TEST(Edicoes, Pedra) {
  conferir({
      {"e:colocar_pedra(3, 3), e:celula('superficie', 3, 3)", "true, 81",
       [](es::Estado& e) { e.MapA.escrever(3, 3, 15); }},
      {"e:colocar_pedra(3, 3)", "false",
       [](es::Estado& e) {
         e.TERRAINset = 1;
         e.MapA.escrever(3, 3, 1);
       }},
      {"e:colocar_pedra(3, 3)", "false", [](es::Estado& e) { e.MapA.escrever(3, 3, 16); }},
      {"e:colocar_pedra(3, 3)", "false", [](es::Estado& e) { e.LifeMapA.escrever(3, 3, 0xFF); }},
  });
}

// The two calls differ: colocar_formiga accepts only workers and soldiers and gives a worker type
// 1, while por_formiga accepts four castes and gives a worker 16. Red adds 0x80, so a red worker
// is 129 and a red new queen 0x80 + 64 = 192. A caste of nil counts as omitted and means a worker.
TEST(Edicoes, Formigas) {
  // Lua lists start at 1, so this is the first ant listed.
  const std::string FORMIGA = "e:formigas('superficie')[1]";
  conferir({
      {"e:colocar_formiga('vermelha', 3, 4), " + FORMIGA + ", e:ocupante('superficie', 3, 4)",
       R"(true, {cor="vermelha", direcao=1, grupo=0, modo=1, tipo=129, x=3, y=4}, 129)"},
      {"e:colocar_formiga('preta', 3, 4, 'soldado'), " + FORMIGA + ".tipo", "true, 48"},
      {"e:colocar_formiga('preta', 3, 4, nil), " + FORMIGA + ".tipo", "true, 1"},
      {"e:colocar_formiga('preta', 3, 4, 'macho')",
       R"(error: runtime error: unknown caste: macho (use "operaria" or "soldado"))"},
      {"e:colocar_formiga('preta', 3, 4)", "false",
       [](es::Estado& e) { e.MapA.escrever(3, 4, 16); }},
      {"e:colocar_formiga('preta', 3, 4)", "false",
       [](es::Estado& e) { e.LifeMapA.escrever(3, 4, 0xFE); }},
      // A full list stays full although some of its slots were freed.
      {"e:colocar_formiga('preta', 3, 4), e:por_formiga('superficie', 'preta', 3, 4)",
       "false, false",
       [](es::Estado& e) {
         // Fullness is judged by ListIndexA alone; the slot freed on the next line is not searched
         // for and reused.
         e.ListIndexA = 1000;
         e.ListA[7].T = 0;
       }},
      {"e:por_formiga('superficie', 'vermelha', 3, 4, 'rainha_nova', 19), " + FORMIGA,
       R"(true, {cor="vermelha", direcao=0, grupo=8, modo=19, tipo=192, x=3, y=4})"},
      {"e:por_formiga('superficie', 'preta', 3, 4, 'macho'), " + FORMIGA + ".modo, " + FORMIGA +
           ".tipo",
       "true, 1, 32"},
      {"e:por_formiga('superficie', 'preta', 3, 4, nil, 20)",
       "error: runtime error: por_formiga: modo outside 0..19: 20"},
      {"e:por_formiga('superficie', 'preta', 3, 4, 'rainha')",
       R"(error: runtime error: unknown caste: rainha (use "operaria", "soldado", "macho" or "rainha_nova"))"},
      {"e:por_formiga('ninho_preto', 'preta', 5, 0)", "false"},
      // In the other colony's nest, without a mode: the foreign nest's mode; solid earth dug.
      {"e:por_formiga('ninho_vermelho', 'preta', 5, 5), e:formigas('ninho_vermelho')[1].modo, "
       "e:celula('ninho_vermelho', 5, 5) < 8, e:ocupante('ninho_vermelho', 5, 5)",
       "true, 3, true, 16", [](es::Estado& e) { e.ninho_vermelho.Map.escrever(5, 5, 40); }},
      {"e:por_formiga('ninho_preto', 'preta', 5, 5), e:formigas('ninho_preto')[1].modo", "true, 1"},
      // The dig stays when the list then turns out to be full.
      {"e:por_formiga('ninho_preto', 'preta', 5, 5)", "false",
       [](es::Estado& e) {
         e.ninho_preto.Map.escrever(5, 5, 40);
         // 500 is a full nest list. Digging comes before this check, so the answer is false
         // although the cell has changed.
         e.ninho_preto.ListIndex = 500;
       },
       [](const es::Estado& e) { EXPECT_LT(*e.ninho_preto.Map.ler(5, 5), 8); }},
      {"e:por_formiga('ninho_preto', 'preta', 5, 5)", "false",
       [](es::Estado& e) { e.ninho_preto.LifeMap.escrever(5, 5, 0xFF); }},
  });
}

// Removal reads the occupant first and then looks for a listed ant to match. formiga_atual tells
// how far it got: untouched when the cell has no occupant, -1 when the search found nobody,
// otherwise the slot found.
TEST(Edicoes, RemoverFormiga) {
  // Two ants share one cell, with the red one in the later slot and marked as occupant, so the row
  // can tell which of them is removed.
  const auto duas = [](es::Estado& e) {
    e.ListA[0] = {7, 7, 1, 16, 0};
    e.ListA[1] = {7, 7, 2, 0x80 | 16, 0};
    e.ListIndexA = 2;
    e.LifeMapA.escrever(7, 7, 0x80 | 16);
    e.MapA.escrever(7, 7, 3);
    // 9 is neither a slot used here nor the -1 of a failed search, so it shows whether the field
    // was written.
    e.formiga_atual = 9;
  };
  conferir({
      // The later slot goes, leaving a dead red ant's mark; the other stays listed.
      {"e:remover_formiga('superficie', 7, 7), #e:formigas('superficie'), "
       "e:ocupante('superficie', 7, 7), e:celula('superficie', 7, 7) >= 20",
       "true, 1, 0, true", duas,
       [](const es::Estado& e) {
         EXPECT_EQ(e.formiga_atual, 1);
         EXPECT_EQ(e.ListA[1].T, 0);
         // Removing frees the slot by setting T to 0 and does not shrink the list, so the indexes
         // of other ants stay valid.
         EXPECT_EQ(e.ListIndexA, 2);
       }},
      {"e:remover_formiga('superficie', 8, 8)", "false", duas,
       [](const es::Estado& e) { EXPECT_EQ(e.formiga_atual, 9); }},
      {"e:remover_formiga('superficie', 8, 8)", "false",
       [](es::Estado& e) {
         e.LifeMapA.escrever(8, 8, 16);
         // The map shows an ant that the list does not hold, so the search runs and fails.
         e.ListIndexA = 0;
       },
       [](const es::Estado& e) { EXPECT_EQ(e.formiga_atual, -1); }},
      // In a nest the type must match the occupant, and the terrain stays.
      {"e:remover_formiga('ninho_preto', 5, 5), e:celula('ninho_preto', 5, 5)", "true, 4",
       [](es::Estado& e) {
         e.ninho_preto.List[0] = {5, 5, 1, 48, 0};
         e.ninho_preto.ListIndex = 1;
         e.ninho_preto.LifeMap.escrever(5, 5, 48);
         e.ninho_preto.Map.escrever(5, 5, 4);
       }},
      {"e:remover_formiga('ninho_preto', 5, 5)", "false",
       [](es::Estado& e) {
         e.ninho_preto.List[0] = {5, 5, 1, 16, 0};
         e.ninho_preto.ListIndex = 1;
         // The listed ant is a 16 and the occupant a 48; sharing the position is not enough.
         e.ninho_preto.LifeMap.escrever(5, 5, 48);
       }},
  });
}

// Six edits must answer false, not raise an error, for positions just past each edge and far
// beyond. 2^40 and math.mininteger matter because cutting them to 32 bits would give 0, a cell
// inside the map.
TEST(Edicoes, PosicoesForaNuncaSaoErro) {
  // The loop variable is a std::string, not the list's const char*, so that it can be joined with
  // + below.
  for (const std::string fora :
       {"-1, 5", "5, -1", "2^40, 5", "5, 2^40", "128, 5", "5, 64", "math.mininteger, 5"}) {
    fixture::ModLua m;
    m.estado.MapA.escrever(5, 5, 5);
    const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
    EXPECT_EQ(
        m.avaliar("e:colocar_comida('superficie', " + fora + "), e:tirar_comida('superficie', " +
                  fora + "), e:colocar_pedra(" + fora + "), e:colocar_formiga('preta', " + fora +
                  "), e:por_formiga('ninho_preto', 'preta', " + fora +
                  "), e:remover_formiga('superficie', " + fora + ")"),
        "false, false, false, false, false, false")
        << fora;
    EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes) << fora;
  }
}

// Once the tables are dropped, only edits that need them fail, and only on reaching that step: an
// unknown plane is still reported by name first.
TEST(Edicoes, SemContextoSoQuandoAsTabelasSaoPedidas) {
  fixture::ModLua m;
  m.script().estado_lua.contexto()->dados.tabelas.reset();
  m.estado.TERRAINset = 1;
  // A house floor code that holds food, so the take below has something to remove and answers
  // true.
  m.estado.MapA.escrever(10, 10, 30);
  EXPECT_EQ(
      m.avaliar("e:colocar_comida('x', 1, 1)"),
      R"(error: runtime error: unknown plane: x (use "superficie", "ninho_preto" or "ninho_vermelho"))");
  EXPECT_EQ(m.avaliar("e:colocar_comida('superficie', 1, 1)"), "error: runtime error: no context");
  EXPECT_EQ(m.avaliar("e:colocar_pedra(1, 1)"), "error: runtime error: no context");
  // The house floor's take and the removal need no tables.
  EXPECT_EQ(
      m.avaliar("e:tirar_comida('superficie', 10, 10), e:remover_formiga('superficie', 1, 1)"),
      "true, false");
}

}  // namespace
