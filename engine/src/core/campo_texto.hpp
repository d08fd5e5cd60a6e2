#pragma once
// A one-line text edit field: caret, selection, length limit, key handling and the mapping
// between pixels and caret positions. One byte per character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "formats/fonte.hpp"

namespace engine::core::controles {

struct CampoTexto {
  std::string conteudo;
  std::size_t cursor = 0;  // characters before the caret
  std::size_t ancora = 0;  // other end of the selection
  std::size_t limite = 0;  // most characters typing may reach

  // True when the key is the field's, even when nothing changed.
  bool tecla(std::string_view nome, bool shift, bool ctrl);
  // Keeps the printable ASCII characters of the typed UTF-8 text.
  void inserir(std::string_view texto);
  // Caret position for x pixels from the text's left edge.
  std::size_t indice_no_x(std::int32_t x, const formats::fonte::Fonte& fonte) const;
  // First character to show so the caret stays inside `largura` pixels.
  std::size_t inicio_visivel(std::int32_t largura, const formats::fonte::Fonte& fonte) const;
  // (start, end exclusive) of the word at the position, its trailing spaces included.
  std::pair<std::size_t, std::size_t> limites_da_palavra(std::size_t posicao) const;
};

}  // namespace engine::core::controles
