/*
 * Edits one line of text around two positions, the caret and the anchor; the text between them is
 * the selection, and equal positions mean no selection. Key handling and typing both change these
 * three fields, and each edit leaves caret and anchor together. Pixel questions are answered by
 * measuring pieces of the text with the font, so a caret position and its x always come from the
 * same widths.
 */
#include "core/campo_texto.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "formats/texto.hpp"

namespace engine::core::controles {

namespace {

bool espaco(char c) {
  return c == ' ';
}

// Width of the characters [inicio, fim), an "&" measuring as nothing.
std::int64_t largura(std::string_view texto, std::size_t inicio, std::size_t fim,
                     const formats::fonte::Fonte& fonte) {
  return static_cast<std::int64_t>(
      fonte.largura(formats::texto::sem_mnemonicos(texto.substr(inicio, fim - inicio))));
}

}  // namespace

bool CampoTexto::tecla(std::string_view nome, bool shift, bool ctrl) {
  const std::size_t n = conteudo.size();
  // A caller may have set the fields directly: keep every position inside the text.
  cursor = std::min(cursor, n);
  ancora = std::min(ancora, n);
  const bool selecao = cursor != ancora;
  const std::size_t esquerda = std::min(cursor, ancora);
  const std::size_t direita = std::max(cursor, ancora);

  if (nome == "A" || nome == "a") {
    // A plain "A" is refused, so the caller can tell it from Ctrl+A, which selects everything.
    if (!ctrl) return false;
    ancora = 0;
    cursor = n;
    return true;
  }
  if (nome == "Delete" || nome == "Backspace") {
    // With a selection both keys do the same: they remove it and touch no neighbouring character.
    if (selecao) {
      conteudo.erase(esquerda, direita - esquerda);
      cursor = ancora = esquerda;
    } else if (nome == "Delete") {
      if (cursor < n) conteudo.erase(cursor, 1);
    } else if (cursor > 0) {
      conteudo.erase(cursor - 1, 1);
      cursor = ancora = cursor - 1;
    }
    return true;
  }
  if (nome == "Home") {
    cursor = 0;
  } else if (nome == "End") {
    cursor = n;
  } else if (nome == "Left") {
    // In "ab cd" Ctrl+Left goes from 5 to 3 and then to 0; Ctrl+Right goes from 0 to 3, past the
    // space, and then to 5.
    if (ctrl) {
      while (cursor > 0 && espaco(conteudo[cursor - 1])) --cursor;
      while (cursor > 0 && !espaco(conteudo[cursor - 1])) --cursor;
    } else if (!shift && selecao) {
      // Without Shift an arrow drops the selection and lands on its edge instead of moving one
      // character.
      cursor = esquerda;
    } else if (cursor > 0) {
      --cursor;
    }
  } else if (nome == "Right") {
    if (ctrl) {
      while (cursor < n && !espaco(conteudo[cursor])) ++cursor;
      while (cursor < n && espaco(conteudo[cursor])) ++cursor;
    } else if (!shift && selecao) {
      cursor = direita;
    } else if (cursor < n) {
      ++cursor;
    }
  } else {
    return false;
  }
  // With Shift the anchor stays behind and the selection stretches to the caret.
  if (!shift) ancora = cursor;
  return true;
}

void CampoTexto::inserir(std::string_view texto) {
  std::string novo;
  utf8::para_cada(texto, [&](char32_t c) {
    if (c >= 32 && c <= 126) novo.push_back(static_cast<char>(c));
  });
  // Input with nothing printable must not erase the selection.
  if (novo.empty()) return;
  const std::size_t n = conteudo.size();
  const std::size_t esquerda = std::min({cursor, ancora, n});
  const std::size_t direita = std::min(std::max(cursor, ancora), n);
  conteudo.erase(esquerda, direita - esquerda);
  // Measured after the selection is gone, so its room can be reused: with limit 8, a full field
  // and 3 characters selected, 3 of 5 typed characters go in. Text already over the limit gives 0
  // instead of wrapping around.
  const std::size_t espaco_livre = limite > conteudo.size() ? limite - conteudo.size() : 0;
  const std::size_t k = std::min(espaco_livre, novo.size());
  conteudo.insert(esquerda, novo, 0, k);
  cursor = ancora = esquerda + k;
}

std::size_t CampoTexto::indice_no_x(std::int32_t x, const formats::fonte::Fonte& fonte) const {
  const std::size_t n = conteudo.size();
  std::int64_t antes = 0;  // w(i - 1)
  for (std::size_t i = 1; i <= n; ++i) {
    const std::int64_t agora = largura(conteudo, 0, i, fonte);
    // Twice the middle of the character. For edges 0 and 5 the test is x < 3, so x 2 gives
    // position 0 and x 3 moves on.
    const std::int64_t soma = antes + agora;
    // Left of the middle of character i - 1; a middle between two pixels counts as the right one.
    if (x < soma - soma / 2) return i - 1;
    antes = agora;
  }
  return n;
}

std::size_t CampoTexto::inicio_visivel(std::int32_t largura_disponivel,
                                       const formats::fonte::Fonte& fonte) const {
  const std::size_t c = std::min(cursor, conteudo.size());
  // The first start that fits shows the most text before the caret; if not even one character
  // fits, the view starts at the caret.
  for (std::size_t s = 0; s < c; ++s) {
    if (largura(conteudo, s, c, fonte) <= largura_disponivel) return s;
  }
  return c;
}

std::pair<std::size_t, std::size_t> CampoTexto::limites_da_palavra(std::size_t posicao) const {
  const std::size_t n = conteudo.size();
  if (n == 0) return {0, 0};
  // In "ab  cd" position 2 steps back to the word and gives (0, 4); position 3 has a space before
  // it, stays there and gives (3, 4).
  std::size_t s = std::min(posicao, n - 1);
  // A click on the space right after a word takes that word.
  if (s > 0 && espaco(conteudo[s]) && !espaco(conteudo[s - 1])) --s;
  std::size_t inicio = s;
  if (!espaco(conteudo[s])) {
    while (inicio > 0 && !espaco(conteudo[inicio - 1])) --inicio;
  }
  std::size_t fim = inicio;
  while (fim < n && !espaco(conteudo[fim])) ++fim;
  while (fim < n && espaco(conteudo[fim])) ++fim;
  return {inicio, fim};
}

}  // namespace engine::core::controles
