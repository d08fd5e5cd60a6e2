// instalacao_de_teste DIR: writes the synthetic game folder into DIR, for runs of the program
// without the player's own game files (scripts/run, the whole-game tests).

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "fixture/jogos_dourados.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    fmt::print(stderr, "usage: instalacao_de_teste DIR\n");
    return 1;
  }
  const auto feito = fixture::escrever_pasta_do_jogo(argv[1]);
  if (!feito) {
    fmt::print(stderr, "error: {}\n", feito.error());
    return 1;
  }
  return 0;
}
