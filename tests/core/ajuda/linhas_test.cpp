// A topic laid out in lines: words filled to a width, merged pieces, tabs, fonts, pictures,
// alignment and the hotspot under a position.

#include "core/ajuda/linhas.hpp"

#include <gtest/gtest.h>

#include "core/ajuda/ajuda_de_teste.hpp"

namespace {

using namespace teste_ajuda;
using hlp::AlinhamentoHlp;

// One layout case: paragraphs placed in a given room, with the whole result compared as text.
struct CasoLinhas {
  const char* nome;
  std::vector<hlp::ParagrafoHlp> paragrafos;
  // Left edge of the lines. Piece positions include it and tab stops count from it.
  std::int32_t x0;
  std::int32_t largura;
  // One line of text for each laid-out line, as "y,height,ascent:", then its pieces as x:text
  // width/full width'text'. A trailing ^n is a jump to n and *n a pop-up; bm7 is picture 7.
  const char* esperado;
};

// Fonts: every glyph (the space too) 10 wide; help-file font 0 draws 10 high with ascent 8, font 1
// 14 high with ascent 11. Picture 7 is 12 x 30.
TEST(LinhasAjuda, QuebrarLinhas) {
  // Tab cases use a step of 40. With x0 5 and stops 15 and 70, 'a' ends at 15, so the tabs lead to
  // 5 + 15 = 20 and 5 + 70 = 75. Past the last stop, 'abc' ends at 35 and the tab goes to 5 + 40 =
  // 45. 'abcd' ends at 45, already a multiple, so it goes on to 85.
  const CasoLinhas casos[] = {
      {"an empty paragraph gives one empty line as high as its font",
       {paragrafo({}, 1)},
       0,
       100,
       "0,14,11:"},
      {"a line break before the paragraph's end gives an extra empty line",
       {paragrafo({texto("ab"), quebra()})},
       0,
       100,
       "0,10,8: 0:20/20'ab'\n10,10,8:"},
      {"a word longer than the width stays whole and sticks out; the next starts a line",
       {paragrafo({texto("abcdefgh ij")})},
       0,
       50,
       "0,10,8: 0:80/90'abcdefgh '\n10,10,8: 0:20/20'ij'"},
      {"spaces that would start a wrapped line are dropped",
       {paragrafo({texto("abcdef"), texto("  gh")})},
       0,
       50,
       "0,10,8: 0:60/60'abcdef'\n10,10,8: 0:20/20'gh'"},
      {"spaces ending a line stay in its width, not in its text width",
       {paragrafo({texto("ab  cd")})},
       0,
       50,
       "0,10,8: 0:20/40'ab  '\n10,10,8: 0:20/20'cd'"},
      {"two words and one space in one font give one piece",
       {paragrafo({texto("ab cd")})},
       0,
       100,
       "0,10,8: 0:50/50'ab cd'"},
      {"two runs of one font and hotspot that follow each other merge",
       {paragrafo({texto("ab ", 0, salto(3)), texto("cd", 0, salto(3))})},
       0,
       100,
       "0,10,8: 0:50/50'ab cd'^3"},
      {"another target, font or hotspot kind keeps them apart",
       {paragrafo({texto("a", 0, salto(3)), texto("b", 0, salto(4)), texto("c", 0, popup(4)),
                   texto("d", 1, popup(4)), texto("e")})},
       0,
       100,
       "0,14,11: 0:10/10'a'^3 10:10/10'b'^4 20:10/10'c'*4 30:10/10'd'*4 40:10/10'e'"},
      {"a tab splits them",
       {paragrafo({texto("ab"), tab(), texto("cd")})},
       0,
       100,
       "0,10,8: 0:20/20'ab' 40:20/20'cd'"},
      {"a tab goes to the next stop past x",
       {paragrafo({texto("a"), tab(), texto("b"), tab(), texto("c")}, 0, AlinhamentoHlp::Esquerda,
                  {15, 70})},
       5,
       200,
       "0,10,8: 5:10/10'a' 20:10/10'b' 75:10/10'c'"},
      {"past the last stop, the next multiple of passo_tab from x0",
       {paragrafo({texto("abc"), tab(), texto("d")}, 0, AlinhamentoHlp::Esquerda, {15})},
       5,
       200,
       "0,10,8: 5:30/30'abc' 45:10/10'd'"},
      {"at a multiple, a whole step further",
       {paragrafo({texto("abcd"), tab(), texto("e")})},
       5,
       200,
       "0,10,8: 5:40/40'abcd' 85:10/10'e'"},
      {"a tab ends no line, even past the width",
       {paragrafo({texto("abcd"), tab(), tab(), texto("e")})},
       0,
       50,
       "0,10,8: 0:40/40'abcd'\n10,10,8: 0:10/10'e'"},
      {"a centred line of 100 in 301 moves 100",
       {paragrafo({texto("abcdefghij")}, 0, AlinhamentoHlp::Centro)},
       0,
       301,
       "0,10,8: 100:100/100'abcdefghij'"},
      {"a right-aligned line moves by all the room, trailing spaces counted",
       {paragrafo({texto("abc ")}, 0, AlinhamentoHlp::Direita)},
       10,
       100,
       "0,10,8: 70:30/40'abc '"},
      {"a picture taller than the text sets the line's ascent; the text hangs from it",
       {paragrafo({texto("ab"), imagem(7, popup(2)), texto("cd", 1)})},
       0,
       100,
       "0,33,30: 0:20/20'ab' 20:bm7/12*2 32:20/20'cd'"},
      {"a picture wider than the room starts a new line; a missing one is 0 wide",
       {paragrafo({texto("abcd"), imagem(7), imagem(9)})},
       0,
       50,
       "0,10,8: 0:40/40'abcd'\n10,30,30: 0:bm7/12 12:bm9/0"},
      {"lines follow each other down the topic",
       {paragrafo({texto("ab", 1)}, 1), paragrafo({}), paragrafo({texto("c", 1)})},
       0,
       100,
       "0,14,11: 0:20/20'ab'\n14,10,8:\n24,14,11: 0:10/10'c'"},
  };
  const ListaFontes fontes = fontes_de_teste();
  for (const auto& c : casos) {
    Ajuda a = ajuda_de({topico("T", c.paragrafos)}, config_de_teste());
    a.imagens[7] = {12, 30, Bytes(12 * 30, 3)};
    EXPECT_EQ(resumo(aj::quebrar_linhas(a, fontes, 0, c.x0, c.largura)), c.esperado) << c.nome;
  }
}

// The weight is matched before the size: a bold font does not take a plain entry, however near,
// and falls back to fonte_padrao. For size 18 both plain entries are 2 away, so map order decides.
TEST(LinhasAjuda, FonteDoNumero) {
  // (16, plain, 3), (20, plain, 4), (20, bold, 5); fonte_padrao 1.
  const std::vector<aj::MapaFonte> mapa{{16, false, {3}}, {20, false, {4}}, {20, true, {5}}};
  const struct {
    const char* nome;
    std::vector<aj::MapaFonte> mapa;
    hlp::FonteHlp fonte;
    std::uint64_t esperada;
  } casos[] = {
      {"20 bold: the exact entry", mapa, fonte_hlp(20, true), 5},
      {"18 plain: a tie between 16 and 20, the earlier wins", mapa, fonte_hlp(18), 3},
      {"30 bold: the nearest of its weight", mapa, fonte_hlp(30, true), 5},
      {"no bold entry: fonte_padrao", {{16, false, {3}}}, fonte_hlp(20, true), 1},
      {"an empty map: fonte_padrao", {}, fonte_hlp(20), 1},
  };
  for (const auto& c : casos) {
    ConfigAjuda config = config_distribuida();
    config.fontes = c.mapa;
    config.fonte_padrao = {1};
    // The help file gets a single font, so number 0 is the one under test and number 1 is already
    // past the end.
    const Ajuda a = ajuda_de({}, config, {c.fonte});
    EXPECT_EQ(aj::fonte_do_numero(a, 0), c.esperada) << c.nome;
    EXPECT_EQ(aj::fonte_do_numero(a, 1), 1U) << "a font number past the file's fonts";
  }
}

TEST(LinhasAjuda, MetricasEFontesAusentes) {
  // A FONT resource of strike height 4: lines 3 high, ascent (3 x 4 - 3) / 4 = 2; no font at
  // all: 16 and 13.
  auto mac = engine::formats::fonte::ler_font_mac(fixture::escrever_font_mac(fixture::mac_teste()));
  // The pointer is used below, so a failed read must end the test here.
  ASSERT_TRUE(mac) << mac.error();
  // The metrics expected next hold just for this height: 3 x 4 / 4 = 3 for the line, and 9 / 4
  // rounded down to 2 for the ascent.
  ASSERT_EQ(mac->altura_pixels(), 4U);
  EXPECT_EQ(aj::metricas(&*mac).altura_linha, 3);
  EXPECT_EQ(aj::metricas(&*mac).ascendente, 2);
  EXPECT_EQ(aj::metricas(nullptr).altura_linha, 16);
  EXPECT_EQ(aj::metricas(nullptr).ascendente, 13);

  // Slot 1 is empty: its text falls back to fonte_padrao; with no font at all runs are skipped
  // and the lines take 16 and 13.
  ConfigAjuda c = config_de_teste();
  // Replaces the map by one entry whose font is absent from the list. The lines expected below are
  // 10 high with ascent 8, the measures of the fallback font and not the 16 and 13 used when there
  // is none.
  c.fontes = {{20, false, {2}}};
  const Ajuda a = ajuda_de({topico("T", {paragrafo({texto("ab")}), paragrafo({texto("ab")})})}, c);
  EXPECT_EQ(resumo(aj::quebrar_linhas(a, fontes_de_teste(), 0, 0, 100)),
            "0,10,8: 0:20/20'ab'\n10,10,8: 0:20/20'ab'");
  const ListaFontes nenhuma(3);
  // The lines stay although their text cannot be measured, so the topic keeps its height: the
  // second starts at 16.
  EXPECT_EQ(resumo(aj::quebrar_linhas(a, nenhuma, 0, 0, 100)), "0,16,13:\n16,16,13:");
  EXPECT_TRUE(aj::quebrar_linhas(a, fontes_de_teste(), 1, 0, 100).empty()) << "no topic 1";
}

// The line holds plain text from 0 to 30, the jump from 30 to 50 and the picture from 50 to 62.
// Its ascent is the picture's 30 and font 0 adds a descent of 2, so it is 32 high.
TEST(LinhasAjuda, SaltoNaLinha) {
  Ajuda com_imagem = ajuda_de(
      {topico("T", {paragrafo({texto("ab "), texto("cd", 0, salto(4)), imagem(7, popup(2))})})},
      config_de_teste());
  com_imagem.imagens[7] = {12, 30, Bytes(12 * 30, 3)};
  const auto linhas = aj::quebrar_linhas(com_imagem, fontes_de_teste(), 0, 0, 200);
  // Everything must fit on one line, since the positions below are looked up in linhas[0].
  ASSERT_EQ(linhas.size(), 1U);
  const struct {
    std::int64_t x;
    // Target, kind, top, height, x and width of the hotspot. The empty value means that nothing is
    // hit.
    aj::SaltoNaLinha esperado;
  } casos[] = {
      {29, {}},                              // plain text
      {30, {4, aj::kSalto, 0, 32, 30, 20}},  // the jump: the line's height
      {49, {4, aj::kSalto, 0, 32, 30, 20}},
      {50, {2, aj::kPopup, 0, 30, 50, 12}},  // the picture: the line's ascent
      {62, {}},
      {-1, {}},
  };
  // A piece owns its left edge but not its right: 49 is still the jump, 50 is already the picture,
  // and 62 is past both.
  for (const auto& c : casos) EXPECT_EQ(aj::salto_na_linha(linhas[0], c.x), c.esperado) << c.x;
}

}  // namespace
