// The game API's caste and behaviour settings and the game speed: the triangles with the
// percentages the strategy step compares, the switches, and the checks made before any store.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture/api_lua.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace es = engine::rules::estado;

// A row sets and reads within one Lua expression, since each gets its own mod and nothing survives
// to the next. conferir seeds the state with known settings, compares the answer's text, and for
// answers that begin with "error: " also demands unchanged bytes, which proves that the checks run
// before the first store.
struct Caso {
  std::string linha;
  std::string resultado;
};

// Each row on a fresh mod whose state holds earlier settings; a failing row stores nothing.
void conferir(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    fixture::ModLua m;
    auto& b = m.estado.castas;
    // The values 1 to 10 are all different, so the first row shows which slot each Lua key reads.
    // casteLevels holds breeders, workers, soldiers, while IdealCaste holds workers, soldiers,
    // males, new queens: the two orders differ.
    b.casteLevels = {1, 2, 3};
    b.IdealCaste = {4, 5, 6, 7};
    b.modeLevels = {8, 9, 10};
    // Both switches start on, so a setter that turns one off is visible in the answer.
    b.CasteAuto = b.ModeAuto = 1;
    m.estado.GameSpeed = 1;
    const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
    EXPECT_EQ(m.avaliar(c.linha), c.resultado) << c.linha;
    // Successful rows are meant to change the state, so only failing ones are compared byte by
    // byte.
    if (c.resultado.starts_with("error: ")) {
      EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes) << c.linha;
    }
  }
}

// The function wrapper lets one expression store the weights and then return the resulting table.
std::string castas(const std::string& pesos) {
  return "(function() e:definir_castas(" + pesos + ") return e:castas() end)()";
}

// The weights come as breeders, workers, soldiers. Breeders and soldiers get their truncated share
// of 65535 and workers the remainder: 1, 2, 1 gives 16383, 16383 and 65535 - 32766 = 32769. The
// percentages follow the weights, not the truncated levels: with 3, 5, 2 the breeders' 30 halves
// to 15 each for males and new queens, where 19660 of 65535 would cut to 14. Two weights of 1e308
// still split evenly although their plain sum overflows a double.
TEST(Castas, TriangulosEPorcentagens) {
  // Three zeros pass the check for numbers ≥ 0 and fail only here, as there is nothing to share
  // out.
  const std::string SOMA =
      "error: runtime error: definir_castas: the sum of the three values must be > 0";
  conferir({
      {"e:castas(), e:comportamento()",
       "{automatico=true, ideais={macho=6, operaria=4, rainha_nova=7, soldado=5}, operarias=2, "
       "reprodutores=1, soldados=3}, {automatico=true, cavar=9, cuidar=10, forragear=8}"},
      {castas("1, 2, 1"),
       "{automatico=false, ideais={macho=12, operaria=50, rainha_nova=12, soldado=25}, "
       "operarias=32769, reprodutores=16383, soldados=16383}"},
      {castas("3, 5, 2"),
       "{automatico=false, ideais={macho=15, operaria=50, rainha_nova=15, soldado=20}, "
       "operarias=32768, reprodutores=19660, soldados=13107}"},
      {castas("1, 1, 1"),
       "{automatico=false, ideais={macho=16, operaria=33, rainha_nova=16, soldado=33}, "
       "operarias=21845, reprodutores=21845, soldados=21845}"},
      {castas("0, 1, 0"),
       "{automatico=false, ideais={macho=0, operaria=100, rainha_nova=0, soldado=0}, "
       "operarias=65535, reprodutores=0, soldados=0}"},
      {castas("1, 0, 0"),
       "{automatico=false, ideais={macho=50, operaria=0, rainha_nova=50, soldado=0}, "
       "operarias=0, reprodutores=65535, soldados=0}"},
      {castas("'2', 2, '0x2'"),
       "{automatico=false, ideais={macho=16, operaria=33, rainha_nova=16, soldado=33}, "
       "operarias=21845, reprodutores=21845, soldados=21845}"},
      {castas("1e308, 0, 1e308"),
       "{automatico=false, ideais={macho=25, operaria=0, rainha_nova=25, soldado=50}, "
       "operarias=1, reprodutores=32767, soldados=32767}"},
      {"select('#', e:definir_castas(1, 1, 1))", "0"},
      {"e:definir_castas(0, 0, 0)", SOMA},
      {"e:definir_castas(-1, 1, 1)",
       "error: runtime error: definir_castas: the three values must be numbers ≥ 0"},
      {"e:definir_comportamento(1, 1/0, 1)",
       "error: runtime error: definir_comportamento: the three values must be numbers ≥ 0"},
      {"e:definir_castas(1, 1)",
       "error: bad argument #4 to `Estado.definir_castas`: error converting Lua nil to number "
       "(expected a number, or a string that converts to a number)"},
      {"(function() e:definir_comportamento(1, 1, 1) return e:comportamento(), "
       "e:castas().automatico end)()",
       "{automatico=false, cavar=21845, cuidar=21845, forragear=21845}, true"},
  });
}

// The switches follow Lua truth: 0 and '' count as true, a missing argument as false. The speed is
// cut to an integer before its range check, so 3.9 is stored as 3 and 4.5 is reported as 4.
TEST(Castas, InterruptoresEVelocidade) {
  conferir({
      {"(function() e:castas_automaticas() e:comportamento_automatico(false) return "
       "e:castas().automatico, e:comportamento().automatico end)()",
       "false, false"},
      {"(function() e:castas_automaticas(0) e:comportamento_automatico('') return "
       "e:castas().automatico, e:comportamento().automatico, e:castas().operarias end)()",
       "true, true, 2"},
      // Setting the triangle switches to manual; the switch keeps the triangle.
      {"(function() e:definir_castas(1, 2, 1) e:castas_automaticas(true) local a = e:castas() "
       "e:definir_castas(1, 2, 1) return a.automatico, a.ideais.operaria, e:castas().automatico "
       "end)()",
       "true, 50, false"},
      {"(function() e:definir_velocidade(3) return e:velocidade() end)()", "3"},
      {"(function() e:definir_velocidade(3.9) return e:velocidade() end)()", "3"},
      {"(function() e:definir_velocidade(0) return e:velocidade() end)()", "0"},
      {"e:definir_velocidade(4)", "error: runtime error: definir_velocidade: use 0..3, not 4"},
      {"e:definir_velocidade(-1)", "error: runtime error: definir_velocidade: use 0..3, not -1"},
      {"e:definir_velocidade(4.5)", "error: runtime error: definir_velocidade: use 0..3, not 4"},
  });
}

}  // namespace
