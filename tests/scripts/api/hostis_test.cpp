// Hostile arguments at every numeric position of every method that takes one: wrong types, -1,
// NaN, the infinities and 2^63. A call answers or fails in its own words, and a failure leaves
// the game as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "fixture/api_lua.hpp"

namespace {

// A call with its arguments after the object; `numericos` lists the positions (from 0) that take
// a number, and whether as a float (the weights) rather than an integer.
struct Chamada {
  std::string metodo;
  std::vector<std::string> argumentos;
  std::vector<std::pair<std::size_t, bool>> numericos;
};

const std::vector<Chamada> CHAMADAS = {
    {"celula", {"'superficie'", "5", "5"}, {{1, false}, {2, false}}},
    {"ocupante", {"'superficie'", "5", "5"}, {{1, false}, {2, false}}},
    {"quintal", {"'preta'", "5", "5"}, {{1, false}, {2, false}}},
    {"colocar_comida", {"'superficie'", "5", "5"}, {{1, false}, {2, false}}},
    {"tirar_comida", {"'superficie'", "5", "5"}, {{1, false}, {2, false}}},
    {"colocar_pedra", {"5", "5"}, {{0, false}, {1, false}}},
    {"colocar_formiga", {"'preta'", "5", "5"}, {{1, false}, {2, false}}},
    {"por_formiga",
     {"'ninho_preto'", "'preta'", "5", "5", "nil", "3"},
     {{2, false}, {3, false}, {5, false}}},
    {"remover_formiga", {"'superficie'", "5", "5"}, {{1, false}, {2, false}}},
    {"definir_velocidade", {"2"}, {{0, false}}},
    {"cheiro", {"'alarme'", "5", "5"}, {{1, false}, {2, false}}},
    {"depositar_cheiro", {"'alarme'", "5", "5"}, {{1, false}, {2, false}}},
    {"tirar_cheiro", {"'alarme'", "5", "5"}, {{1, false}, {2, false}}},
    {"limpar_cheiro", {"'alarme'", "5", "5"}, {{1, false}, {2, false}}},
    {"definir_castas", {"1", "2", "1"}, {{0, true}, {1, true}, {2, true}}},
    {"definir_comportamento", {"1", "2", "1"}, {{0, true}, {1, true}, {2, true}}},
    {"criar_reprodutores", {"'preta'", "5"}, {{1, false}}},
    {"guardar_rainhas", {"'preta'", "5"}, {{1, false}}},
    {"saude_colonia", {"'preta'", "5"}, {{1, false}}},
    {"povoar_patch", {"'preta'", "1", "1", "5"}, {{1, false}, {2, false}, {3, false}}},
    {"trocar_patch", {"1", "1"}, {{0, false}, {1, false}}},
    {"por_formiga_leao", {"5", "5"}, {{0, false}, {1, false}}},
    {"saude_amarela", {"5"}, {{0, false}}},
};

TEST(Hostis, ValoresRuinsEmCadaPosicaoNumerica) {
  const std::vector<std::string> RUINS = {"-1", "0/0", "1/0", "-1/0", "2^63", "true", "{}", "'x'"};
  for (const Chamada& c : CHAMADAS) {
    for (const auto& [posicao, real] : c.numericos) {
      for (const std::string& ruim : RUINS) {
        std::vector<std::string> args = c.argumentos;
        args[posicao] = ruim;
        const std::string linha = fmt::format("e:{}({})", c.metodo, fmt::join(args, ", "));
        fixture::ModLua m;
        m.estado.MapA.escrever(5, 5, 5);
        const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
        const std::string r = m.avaliar(linha);
        const std::string argumento = fmt::format(
            "error: bad argument #{} to `Estado.{}`: error converting Lua ", posicao + 2, c.metodo);
        if (ruim == "true" || ruim == "{}" || ruim == "'x'") {
          EXPECT_TRUE(r.starts_with(argumento)) << linha << " -> " << r;
        } else if (!real && ruim != "-1") {
          EXPECT_EQ(r, argumento + "number to integer (out of range for a 64-bit integer)")
              << linha;
        } else if (real && ruim != "2^63") {
          EXPECT_EQ(r, fmt::format("error: runtime error: {}: the three values must be numbers ≥ 0",
                                   c.metodo))
              << linha;
        } else {
          // -1 as an integer, 2^63 as a weight: the method's own answer, never a crash.
          EXPECT_FALSE(r.starts_with("error: bad argument")) << linha << " -> " << r;
        }
        if (r.starts_with("error: ")) {
          EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes) << linha;
        }
        EXPECT_TRUE(m.script().ativo);
      }
    }
  }
}

}  // namespace
