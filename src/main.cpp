// The program entry: the arguments without the program name go to the start-up sequence.

#include <string>
#include <vector>

#include "programa/programa.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> argumentos;
  for (int i = 1; i < argc; ++i) argumentos.emplace_back(argv[i]);
  return programa::executar(std::move(argumentos));
}
