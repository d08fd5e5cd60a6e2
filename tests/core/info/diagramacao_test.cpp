// Styled text layout: the line-breaking walk on the worked examples, its limits, the line count,
// and the drawing of the pieces.

#include "core/info/diagramacao.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixture/fonte_de_teste.hpp"
#include "fixture/fonte_legivel.hpp"

namespace {

namespace info = engine::core::info;
using engine::Bytes;
using engine::formats::fonte::Fonte;
using engine::formats::quadro::Quadro;
using info::PedacoLinha;
using Pedacos = std::vector<PedacoLinha>;

// Every character 2 pixels wide in the normal font and 3 in the bold one, inked solid.
const Fonte& normal() {
  static const Fonte f = teste_janelas::fonte_fixa(2, 5);
  return f;
}
const Fonte& negrito() {
  static const Fonte f = teste_janelas::fonte_fixa(3, 6);
  return f;
}
const info::FontesTexto kFontes{normal(), negrito()};

info::TextoEstilizado texto(std::string_view t, std::vector<info::TrechoEstilo> trechos = {}) {
  info::TextoEstilizado r;
  r.bytes.assign(t.begin(), t.end());
  r.visivel = r.bytes.size();
  for (std::size_t i = 0; i < r.bytes.size(); ++i) {
    if (r.bytes[i] == 0) {
      r.visivel = i;
      break;
    }
  }
  r.trechos = std::move(trechos);
  return r;
}

PedacoLinha p(std::uint64_t linha, std::uint64_t inicio, std::uint64_t fim, std::int32_t x = 0,
              bool negrito = false) {
  return {linha, inicio, fim, x, negrito};
}

TEST(InfoDiagramacao, LarguraEAltura) {
  EXPECT_EQ(info::largura_caractere(kFontes, 'a', false), 2u);
  EXPECT_EQ(info::largura_caractere(kFontes, 'a', true), 3u);
  EXPECT_EQ(info::altura_linha(kFontes), 6);
}

TEST(InfoDiagramacao, Quebras) {
  const struct {
    const char* nome;
    info::TextoEstilizado t;
    std::int32_t largura;
    Pedacos esperado;
  } casos[] = {
      // "ab c" takes 8 pixels: the break before the space ends the line at "ab".
      {"space", texto("ab cd"), 9, {p(0, 0, 2), p(1, 3, 5)}},
      {"after a hyphen", texto("a-b"), 6, {p(0, 0, 2), p(1, 2, 3)}},
      // No break: the character that reaches the width stays on the line.
      {"long word", texto("abcdef"), 5, {p(0, 0, 3), p(1, 3, 6)}},
      // A sum equal to the width is full.
      {"exact width", texto("abc"), 6, {p(0, 0, 3)}},
      {"two line breaks", texto("a\n\nb"), 50, {p(0, 0, 1), p(2, 3, 4)}},
      // A break at offset 0 counts as none: the first line is that byte alone.
      {"leading line feed", texto("\nab"), 50, {p(0, 0, 1), p(1, 1, 3)}},
      {"zero ends the text", texto(std::string_view("ab\0cd", 5)), 50, {p(0, 0, 2)}},
      // A bold run at a word that does not fit (measured in the old style) ends the line at the
      // line's last break, or one byte before the run.
      {"bold word at a break",
       texto("ab cd", {{0, false}, {3, true}}),
       9,
       {p(0, 0, 2), p(1, 3, 5, 0, true)}},
      {"bold word without a break", texto("abcd", {{0, false}, {2, true}}), 5, {p(0, 0, 1)}},
      {"bold word that fits",
       texto("ab cd", {{0, false}, {3, true}}),
       20,
       {p(0, 0, 3), p(0, 3, 5, 6, true)}},
      // The first run's style from offset 0, whatever its start.
      {"first run from 0", texto("abc", {{2, true}}), 50, {p(0, 0, 3, 0, true)}},
      {"empty", texto(""), 50, {}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(info::quebrar_linhas(c.t, c.largura, 100, kFontes), c.esperado) << c.nome;
  EXPECT_TRUE(info::quebrar_linhas(texto("abc"), 50, 0, kFontes).empty());
  EXPECT_EQ(info::quebrar_linhas(texto("ab cd ef"), 7, 2, kFontes),
            (Pedacos{p(0, 0, 2), p(1, 3, 5)}));
}

TEST(InfoDiagramacao, ContarLinhas) {
  const struct {
    info::TextoEstilizado t;
    std::int32_t largura;
    std::uint64_t linhas;
  } casos[] = {
      {texto(""), 10, 0},
      {texto("abc"), 0, 4},  // no width: the count stops at the length plus one
      {texto("   "), 0, 1},
      {texto("\n\n"), -5, 2},
      {texto("ab cd"), 9, 2},
      {texto("a\n\nb"), 50, 3},
      // At a style change the style only switches: "cd", too wide in bold, fits in the normal
      // font, where the layout's look-ahead would end the line.
      {texto("abcd", {{0, true}, {2, false}}), 12, 1},
      {texto("ab cd ef gh"), 5, 4},
  };
  for (const auto& c : casos)
    EXPECT_EQ(info::contar_linhas(c.t, c.largura, kFontes), c.linhas)
        << std::string(c.t.bytes.begin(), c.t.bytes.end()) << " at " << c.largura;
}

// Lines that make no headway repeat as the walk would repeat them, up to the limit, without
// walking them again: a 64 KiB text of them is laid out at once.
TEST(InfoDiagramacao, LinhasSemAvancoTerminam) {
  // "(" at the start of every line after the first breaks before itself: no line moves on.
  std::string t = "x (" + std::string(60000, 'a');
  const auto inicio = std::chrono::steady_clock::now();
  const auto pedacos = info::quebrar_linhas(texto(t), 20, 1000, kFontes);
  ASSERT_EQ(pedacos.size(), 1u);
  EXPECT_EQ(pedacos[0], p(0, 0, 2));
  EXPECT_EQ(info::contar_linhas(texto(t), 20, kFontes), t.size() + 1);
  // A bold word that never fits: the walk goes back and forth between two line starts.
  std::string vaivem = "a-" + std::string(30000, 'b');
  const auto alternados =
      info::quebrar_linhas(texto(vaivem, {{0, false}, {2, true}}), 9, 7, kFontes);
  EXPECT_EQ(alternados, (Pedacos{p(0, 0, 2), p(2, 1, 2), p(4, 1, 2), p(6, 1, 2)}));
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
}

TEST(InfoDiagramacao, DesenharTexto) {
  info::ConfigInfo c;
  c.cor_texto = 9;
  c.deslocamento_texto = {1, 2};
  const auto t = texto("ab cd ef", {{0, false}, {3, true}, {5, false}});
  // Lines of height 6 in 20 pixels: three fit.
  Quadro q = Quadro::novo(40, 30, 0);
  info::desenhar_texto(c, q, normal(), negrito(), t, {10, 4, 20, 24});
  // "ab" at (11, 6), bold "cd" below at line 1, "ef" at line 2; the offset does not narrow W.
  EXPECT_EQ(q.pixel(11, 6), 9);
  EXPECT_EQ(q.pixel(14, 10), 9);
  EXPECT_EQ(q.pixel(15, 6), 0);
  EXPECT_EQ(q.pixel(11, 12), 9);  // bold "cd": 3-pixel glyphs, 6 rows
  EXPECT_EQ(q.pixel(16, 17), 9);
  EXPECT_EQ(q.pixel(11, 18), 9);
  EXPECT_EQ(q.pixel(14, 23), 0);  // normal glyphs are 5 rows high
  // A rectangle lower than a line draws nothing.
  Quadro baixo = Quadro::novo(40, 30, 0);
  info::desenhar_texto(c, baixo, normal(), negrito(), t, {10, 4, 20, 9});
  EXPECT_EQ(baixo.pixels, Bytes(40 * 30, 0));
  // Only the lines that fit: one here.
  Quadro um = Quadro::novo(40, 30, 0);
  info::desenhar_texto(c, um, normal(), negrito(), t, {10, 4, 20, 11});
  EXPECT_EQ(um.pixel(11, 6), 9);
  EXPECT_EQ(um.pixel(11, 12), 0);
  // Only ink: the paper keeps its pixels.
  Quadro cheio = Quadro::novo(40, 30, 5);
  info::desenhar_texto(c, cheio, fixture::fonte_legivel(), fixture::fonte_legivel_negrito(),
                       texto("I"), {0, 0, 40, 30});
  EXPECT_EQ(cheio.pixel(0, 3), 5);
  EXPECT_EQ(cheio.pixel(1, 3), 9);  // the I's stem
}

}  // namespace
