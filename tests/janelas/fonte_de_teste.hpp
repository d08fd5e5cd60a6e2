#pragma once
// Fonts for the window-system tests: every printable ASCII glyph inked solid over its top rows,
// with widths chosen per character, so text boxes and underlines can be checked pixel by pixel.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixture/fontes.hpp"
#include "formats/fonte.hpp"

namespace teste_janelas {

// Height `altura`, ascent `ascendente`; rows below `linhas_tinta` are blank.
inline engine::formats::fonte::Fonte fonte_solida(std::uint16_t altura, std::uint16_t ascendente,
                                                  std::size_t linhas_tinta,
                                                  const std::function<std::size_t(char)>& largura) {
  fixture::FonteFntEscrita f;
  f.nome = "Solida";
  f.altura = altura;
  f.ascendente = ascendente;
  f.primeiro = 0x20;
  f.ultimo = 0x7E;
  f.padrao = '?';
  for (int c = 0x20; c <= 0x7E; ++c) {
    const std::size_t w = largura(static_cast<char>(c));
    std::vector<std::string> linhas(altura, std::string(w, '.'));
    for (std::size_t y = 0; y < linhas_tinta && y < altura; ++y) linhas[y] = std::string(w, '#');
    f.glifos.push_back(fixture::desenho_fnt(w, linhas));
  }
  return *engine::formats::fonte::ler_fnt(fixture::escrever_fnt(f));
}

// Every glyph `w` pixels wide and inked over all its rows.
inline engine::formats::fonte::Fonte fonte_fixa(std::size_t w, std::uint16_t altura) {
  return fonte_solida(altura, altura, altura, [w](char) { return w; });
}

}  // namespace teste_janelas
