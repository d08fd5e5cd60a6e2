/*
 * Compares key names and whole key combinations without regard to ASCII case, and runs the table
 * lookup for plain pairs on top of that comparison.
 */
#include "atalhos/atalhos.hpp"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

char minuscula_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool iguais_sem_caixa_ascii(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal takes its length from `a` alone and would read
  // past the end of a shorter `b`.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return minuscula_ascii(x) == minuscula_ascii(y);
         });
}

}  // namespace

bool Tecla::mesmo_nome(std::string_view a, std::string_view b) {
  return iguais_sem_caixa_ascii(a, b);
}

bool Tecla::igual(const Tecla& a, const Tecla& b) {
  return iguais_sem_caixa_ascii(a.tecla, b.tecla) && a.ctrl == b.ctrl && a.shift == b.shift &&
         a.alt == b.alt;
}

}  // namespace engine

namespace engine::atalhos {

std::uint8_t procurar(std::span<const std::pair<Tecla, std::uint8_t>> tabela,
                      const Tecla& combinacao) {
  // Pointers to members serve as the two readers, as the template calls them through std::invoke.
  return procurar(tabela, combinacao, &std::pair<Tecla, std::uint8_t>::first,
                  &std::pair<Tecla, std::uint8_t>::second);
}

}  // namespace engine::atalhos
