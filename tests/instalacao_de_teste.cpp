// instalacao_de_teste [--telas] DIR: writes the synthetic game folder into DIR, for runs of the
// program without the player's own game files (scripts/run, the whole-game tests). With --telas
// the folder's bank holds what the opening screens draw instead (it cannot play a game).

#include <cstdio>
#include <filesystem>
#include <string_view>

#include <fmt/format.h>

#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_telas.hpp"

int main(int argc, char** argv) {
  const bool telas = argc == 3 && std::string_view(argv[1]) == "--telas";
  if (argc != 2 && !telas) {
    fmt::print(stderr, "usage: instalacao_de_teste [--telas] DIR\n");
    return 1;
  }
  const auto feito =
      telas ? fixture::escrever_pasta_com_telas(argv[2]) : fixture::escrever_pasta_do_jogo(argv[1]);
  if (!feito) {
    fmt::print(stderr, "error: {}\n", feito.error());
    return 1;
  }
  return 0;
}
