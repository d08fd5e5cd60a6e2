/*
 * Builds window layouts byte by byte, parses them with LayoutJanela::ler and checks the elements,
 * the point queries, the drawn pixels and the error messages. An Obj describes one object, objeto
 * turns it into bytes and layout joins the objects behind a header; ler_ok then parses the result
 * for tests that expect success. Geometry tests place the parsed layout on the screen through
 * JanelaNaTela. Drawing tests mostly go through Cena, which owns the surface, the fonts and a log
 * of the bitmaps asked for, and ver prints the surface as text to compare. The last tests cut or
 * change the bytes of layout_rico and run usar on whatever still parses.
 */
#include "formats/janela/janela.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixture/bytes.hpp"
#include "fixture/fontes.hpp"

namespace {

using engine::Bytes;
using engine::formats::Span;
using engine::formats::bitmap::Bitmap;
using engine::formats::fonte::Fonte;
using namespace engine::formats::janela;
using Figura = std::vector<std::string>;
using Fontes = std::vector<engine::formats::fonte::FonteCarregada>;
using namespace std::string_view_literals;

// --- Hand-made layouts ------------------------------------------------------------------------

// One object: its 40-byte header then `dados` (bytes 40 onwards). Unread header bytes hold junk.
struct Obj {
  // Designated initialisers must follow the order of these fields, so moving one breaks the tests
  // that build an Obj.
  Retangulo r{};
  std::uint8_t tipo = 0;
  // Visible unless a test says otherwise; a test that sets flags has to include bit 0 itself if
  // the object should be drawn.
  std::uint16_t flags = kFlagVisivel;
  std::uint8_t cor = 0;
  // Used in place of cor when flag 0x0004 is set.
  std::uint8_t cor2 = 0;
  Bytes dados{};
  std::optional<std::uint16_t> tamanho{};  // the stored size, when it must differ from the real one
};

// Stores a signed coordinate by its 16-bit pattern: -5 is written as 0xFFFB.
void i16(Bytes& b, std::size_t pos, std::int16_t v) {
  fixture::poe_u16_em(b, pos, static_cast<std::uint16_t>(v));
}

Bytes objeto(const Obj& o) {
  // Bytes 8 to 32 keep the 0xCC filler, so a reader that took a value from there would get junk
  // instead of a harmless zero.
  Bytes b(40, 0xCC);
  i16(b, 0, o.r.x0);
  i16(b, 2, o.r.y0);
  i16(b, 4, o.r.x1);
  i16(b, 6, o.r.y1);
  b[33] = o.tipo;
  // The size counts the header as well: 3 data bytes give 43. A test can store another value to
  // make the size disagree with the bytes that follow.
  fixture::poe_u16_em(b, 34, o.tamanho.value_or(static_cast<std::uint16_t>(40 + o.dados.size())));
  fixture::poe_u16_em(b, 36, o.flags);
  b[38] = o.cor;
  b[39] = o.cor2;
  b.insert(b.end(), o.dados.begin(), o.dados.end());
  return b;
}

// The 44-byte header (N at 12, the header value at 28), 4N unread bytes, then the objects.
Bytes layout(const std::vector<Obj>& objs, std::optional<std::int16_t> n = std::nullopt,
             std::uint16_t cabecalho = 0) {
  // The stored count can differ from the number of objects, which is how the error cases claim
  // objects that are not there.
  const std::int16_t contagem = n.value_or(static_cast<std::int16_t>(objs.size()));
  Bytes b(44, 0xEE);
  i16(b, 12, contagem);
  fixture::poe_u16_em(b, 28, cabecalho);
  // Only a positive count gets its 4N bytes. A negative one cast to size_t would ask for an
  // enormous buffer.
  if (contagem > 0) b.resize(b.size() + 4 * static_cast<std::size_t>(contagem), 0xDD);
  for (const Obj& o : objs) {
    const Bytes ob = objeto(o);
    b.insert(b.end(), ob.begin(), ob.end());
  }
  return b;
}

// 32 bytes per name, zero-padded (a 32-byte name has no zero).
Bytes tabela_de_nomes(const std::vector<std::string>& nomes) {
  Bytes b;
  for (const std::string& n : nomes) {
    // A name may have at most 32 bytes, since the copy below does not check the length of the
    // field.
    Bytes campo(32, 0);
    std::copy(n.begin(), n.end(), campo.begin());
    b.insert(b.end(), campo.begin(), campo.end());
  }
  return b;
}

// The length of the prefix decides where the text starts, because data begins at byte 40: a prefix
// of 2 puts it at 42, one of 6 at 46. The view may hold zeros, which are copied too.
Bytes com_texto(Bytes prefixo, std::string_view texto) {
  prefixo.insert(prefixo.end(), texto.begin(), texto.end());
  return prefixo;
}

// GoogleTest's ASSERT macros need a function that returns void, so a failure is recorded with
// EXPECT and an empty layout is returned in place of the missing value.
LayoutJanela ler_ok(const Bytes& bytes, std::optional<Span> nomes = std::nullopt) {
  auto r = LayoutJanela::ler(bytes, nomes);
  EXPECT_TRUE(r.has_value()) << r.error();
  return r.has_value() ? std::move(*r) : LayoutJanela{};
}

// Writes the fixture's test face to font bytes and reads it back, so the drawing tests use a font
// that came through the real reader.
Fonte fonte_teste() {
  auto r = engine::formats::fonte::ler_fnt(fixture::escrever_fnt(fixture::fnt_teste()));
  EXPECT_TRUE(r.has_value()) << r.error();
  return std::move(*r);
}

// A region of the surface as rows: '.' for 0, a hex digit for 1..15, '+' above.
Figura ver(const Quadro& q) {
  Figura saida;
  for (std::size_t y = 0; y < q.altura; ++y) {
    std::string l;
    for (std::size_t x = 0; x < q.largura; ++x) {
      const std::uint8_t v = q.pixels[y * q.largura + x];
      // Values above 15 become '+' before the digit string is indexed, so a stray pixel shows in
      // the figure instead of reading past the string.
      l += v == 0 ? '.' : v < 16 ? "0123456789abcdef"[v] : '+';
    }
    saida.push_back(l);
  }
  return saida;
}

// --- Parsing ----------------------------------------------------------------------------------

TEST(JanelaLer, UmObjetoDeQuarentaBytes) {
  const Bytes b = layout({{.r = {-5, 2, 300, -7}, .tipo = 0, .flags = 0x0185, .cor = 3, .cor2 = 9}},
                         std::nullopt, 0xBEEF);
  // 44 header bytes, 4 unread bytes for one object and the object's own 40 make 88.
  ASSERT_EQ(b.size(), 88u);
  const LayoutJanela l = ler_ok(b);
  EXPECT_EQ(l.valor_do_cabecalho, 0xBEEF);
  ASSERT_EQ(l.elementos.size(), 1u);
  const ElementoJanela& e = l.elementos[0];
  EXPECT_EQ(e.nome, "");
  EXPECT_EQ(e.controle, Controle{Tipo0{}});
  EXPECT_EQ(e.retangulo, (Retangulo{-5, 2, 300, -7}));
  EXPECT_EQ(e.flags, 0x0185);
  EXPECT_EQ(e.tipo, 0);
  // The object has no byte 40, so extra falls back to 0.
  EXPECT_EQ(e.extra, 0);
  EXPECT_EQ(e.cor, 3);
  EXPECT_EQ(e.cor_alternativa, 9);
  EXPECT_EQ(e.texto(), nullptr);
}

TEST(JanelaLer, ObjetosDeTamanhosVariaveisEmSequencia) {
  // The objects take 40, 44 and 42 bytes, so the second and third are found only by following the
  // stored sizes. The 0xCC at byte 41 belongs to neither the font nor the text.
  const Bytes b = layout({{.tipo = 0},
                          {.r = {1, 2, 3, 4}, .tipo = 9, .dados = com_texto({4, 0xCC}, "Oi")},
                          {.r = {5, 6, 7, 8}, .tipo = 6, .dados = {0x34, 0x12}}});
  const LayoutJanela l = ler_ok(b);
  ASSERT_EQ(l.elementos.size(), 3u);
  EXPECT_EQ(l.elementos[1].controle, Controle{(Texto{4, "Oi", false})});
  EXPECT_EQ(l.elementos[1].extra, 4);
  EXPECT_EQ(l.elementos[2].controle, Controle{Imagem{0x1234}});
  EXPECT_EQ(l.elementos[2].retangulo, (Retangulo{5, 6, 7, 8}));
}

struct CasoErro {
  const char* nome;
  Bytes bytes;
  std::string mensagem;
};

// Two errors are easy to mix up. Fewer than 40 bytes left for an object means that it runs past
// the end; a stored size below 40, or above what remains, is an invalid size. Bytes left after the
// last object are an error of their own.
std::vector<CasoErro> casos_de_erro() {
  const Obj simples{.tipo = 2};
  Bytes sobra2 = layout({simples, simples});
  sobra2.push_back(0);
  sobra2.push_back(0);
  Bytes curto = layout({simples});
  curto.pop_back();  // 39 bytes left for object 0
  Bytes grande = layout({simples, {.tipo = 2, .dados = Bytes(10, 0)}});
  grande.resize(grande.size() - 1);  // object 1 claims 50 bytes, 49 remain
  Bytes sobra1 = layout({simples});
  sobra1.push_back(0);
  // A count of 100 adds 400 bytes of table, and the resize cuts them all away. The reader is
  // expected to report this as object 0 running past the end, not as a separate table error.
  Bytes so_cabecalho_com_100 = layout({}, 100);
  so_cabecalho_com_100.resize(44);
  return {
      {"Vazio", {}, "window layout smaller than the header"},
      {"QuarentaETres", Bytes(43, 1), "window layout smaller than the header"},
      {"ZeroObjetos", layout({}, 0), "window with 0 objects"},
      {"UmNegativo", layout({simples}, -1), "window with -1 objects"},
      {"MenorNegativo", layout({}, -32768), "window with -32768 objects"},
      {"ObjetoZeroCortado", curto, "object 0 runs past the end of the layout"},
      {"SegundoObjetoAusente", layout({simples}, 2), "object 1 runs past the end of the layout"},
      {"TabelaQuatroNAlemDoFim", so_cabecalho_com_100, "object 0 runs past the end of the layout"},
      {"Tamanho39", layout({{.tipo = 2, .tamanho = 39}}), "object 0 has invalid size (39)"},
      {"TamanhoZero", layout({simples, {.tipo = 2, .tamanho = 0}}),
       "object 1 has invalid size (0)"},
      {"TamanhoAlemDoFim", grande, "object 1 has invalid size (50)"},
      {"TamanhoMaximo", layout({{.tipo = 2, .tamanho = 65535}}),
       "object 0 has invalid size (65535)"},
      {"DoisBytesSobrando", sobra2, "2 bytes left over after the last object"},
      {"UmByteSobrando", sobra1, "1 bytes left over after the last object"},
      {"ObjetoMaisLongoQueOCabecalhoDiz",
       layout({{.tipo = 2, .dados = Bytes(5, 0), .tamanho = 40}}),
       "5 bytes left over after the last object"},
  };
}

TEST(JanelaLer, ErrosComAsMensagensExatas) {
  for (const CasoErro& c : casos_de_erro()) {
    const auto r = LayoutJanela::ler(c.bytes, std::nullopt);
    // The test must stop here on an unexpected success, because there would be no error to read on
    // the next line.
    ASSERT_FALSE(r.has_value()) << c.nome;
    EXPECT_EQ(r.error(), c.mensagem) << c.nome;
  }
}

TEST(JanelaLer, NomesDaTabela) {
  const Bytes b = layout({{}, {}, {}});
  const Bytes nomes40 = [] {
    // 40 bytes hold one whole entry and 8 bytes of the next. An incomplete entry counts as no
    // name, not as an error.
    Bytes t = tabela_de_nomes({"janela"});
    t.resize(40, 'x');  // element 1's 32 bytes do not fit
    return t;
  }();
  const LayoutJanela l = ler_ok(b, Span(nomes40));
  EXPECT_EQ(l.elementos[0].nome, "janela");
  EXPECT_EQ(l.elementos[1].nome, "");
  EXPECT_EQ(l.elementos[2].nome, "");

  // A name that fills all 32 bytes has no closing zero and must be taken whole, without running
  // into the next entry.
  const std::string longo(32, 'n');
  Bytes t = tabela_de_nomes({"a", longo, "b"});
  // Byte 64 is the first of entry 2, so its 'b' is replaced. Byte 65 is still zero and ends the
  // name, which leaves one invalid byte to become U+FFFD.
  t[64] = 0xE9;  // not UTF-8
  t[66] = 'q';   // after the zero: not part of the name
  const LayoutJanela m = ler_ok(b, Span(t));
  EXPECT_EQ(m.elementos[0].nome, "a");
  EXPECT_EQ(m.elementos[1].nome, longo);
  EXPECT_EQ(m.elementos[2].nome, "\xEF\xBF\xBD");

  // No table and an empty table give the same result. The returned layout lives through the loop,
  // because binding its member to the loop's reference extends the life of the whole object.
  for (const ElementoJanela& e : ler_ok(b).elementos) EXPECT_EQ(e.nome, "");
  for (const ElementoJanela& e : ler_ok(b, Span{}).elementos) EXPECT_EQ(e.nome, "");
}

struct CasoControle {
  const char* nome;
  std::uint8_t tipo;
  Bytes dados;
  Controle esperado;
  // The raw byte 40, whatever the kind makes of it, or 0 when the object ends at 40.
  std::uint8_t extra;
};

// Data that is too short for its kind gives an empty text or an id of 0, never an error. An id
// needs both of its bytes: {0x34} reads as 0 and {0x34, 0x12} as 0x1234. The byte 0xE9 becomes
// U+FFFD in the UTF-8 kinds but é in kind 18, which is Latin-1.
TEST(JanelaLer, ControlePorTipo) {
  const std::vector<CasoControle> casos = {
      {"Tipo0", 0, {7}, Tipo0{}, 7},
      {"Tipo1", 1, {}, Tipo1{}, 0},
      {"Preenchimento", 2, {}, Preenchimento{}, 0},
      {"Contorno", 15, {3, 3}, Contorno{}, 3},
      // Kinds 5 and 9: font at 40, text from 42.
      {"Texto5SoCabecalho", 5, {}, Texto{0, "", true}, 0},
      {"Texto5SoFonte", 5, {3}, Texto{3, "", true}, 3},
      {"Texto5SemTexto", 5, {3, 'z'}, Texto{3, "", true}, 3},
      {"Texto5AteOZero", 5, com_texto({1, 'z'}, "Ol\xC3\xA1\0zz"sv), Texto{1, "Olá", true}, 1},
      {"Texto9AteOFim", 9, com_texto({2, 'z'}, "abc"), Texto{2, "abc", false}, 2},
      {"Texto9Invalido", 9, com_texto({0, 0}, "a\xE9"), Texto{0, "a\xEF\xBF\xBD", false}, 0},
      // Kinds 16 and 17: text from 46, only when the size is above 45.
      {"Texto16Tamanho45", 16, com_texto({4}, "abcd"), Texto{4, "", false}, 4},
      {"Texto16Tamanho46", 16, com_texto({4}, "abcde"), Texto{4, "", false}, 4},
      {"Texto16", 16, com_texto({4}, "abcdeOi"), Texto{4, "Oi", false}, 4},
      {"Texto17", 17, com_texto({8}, "abcdeXY\0Z"sv), Texto{8, "XY", true}, 8},
      // Bitmaps.
      {"Imagem40", 6, {}, Imagem{0}, 0},
      {"Imagem41", 6, {0x34}, Imagem{0}, 0x34},
      {"Imagem42", 6, {0x34, 0x12}, Imagem{0x1234}, 0x34},
      {"DuasImagens40", 13, {}, DuasImagens{0, 0}, 0},
      {"DuasImagens43", 13, {1, 2, 3}, DuasImagens{0x0201, 0}, 1},
      {"DuasImagens44", 13, {1, 2, 3, 4}, DuasImagens{0x0201, 0x0403}, 1},
      // Kind 18: Latin-1 from 46.
      {"Latin1Curto", 18, com_texto({1}, "abcd"), TextoLatin1{""}, 1},
      {"Latin1", 18, com_texto({1}, "abcde\xE9t\xE9\0x"sv), TextoLatin1{"été"}, 1},
      // Bevels.
      {"Relevo19", 19, {2}, Relevo{2, false, false}, 2},
      {"Relevo20", 20, {}, Relevo{0, true, false}, 0},
      {"Relevo21", 21, {1}, Relevo{1, false, true}, 1},
      {"Relevo22", 22, {3}, Relevo{3, true, true}, 3},
      // Anything else.
      {"Outro7", 7, {1}, Outro{7}, 1},
      {"Outro12", 12, {}, Outro{12}, 0},
      {"Outro255", 255, {}, Outro{255}, 0},
  };
  for (const CasoControle& c : casos) {
    // The object under test comes second, so its kind is read after another object and not as
    // element 0.
    const LayoutJanela l = ler_ok(layout({{}, {.tipo = c.tipo, .dados = c.dados}}));
    ASSERT_EQ(l.elementos.size(), 2u) << c.nome;
    const ElementoJanela& e = l.elementos[1];
    EXPECT_EQ(e.tipo, c.tipo) << c.nome;
    EXPECT_EQ(e.controle, c.esperado) << c.nome;
    EXPECT_EQ(e.extra, c.extra) << c.nome;
  }
}

TEST(JanelaLer, TextoDosTiposDeTexto) {
  // For kind 18 the one-byte prefix and the five dots fill bytes 40 to 45, so that 0xE7 lands at
  // 46, where the text begins.
  const LayoutJanela l = ler_ok(layout({{},
                                        {.tipo = 5, .dados = com_texto({0, 0}, "cinco")},
                                        {.tipo = 18, .dados = com_texto({0}, ".....\xE7")},
                                        {.tipo = 6, .dados = {1, 0}}}));
  // The pointer has to be checked before it is dereferenced, since texto() returns null for
  // elements without text.
  ASSERT_NE(l.elementos[1].texto(), nullptr);
  EXPECT_EQ(*l.elementos[1].texto(), "cinco");
  ASSERT_NE(l.elementos[2].texto(), nullptr);
  EXPECT_EQ(*l.elementos[2].texto(), "ç");
  EXPECT_EQ(l.elementos[3].texto(), nullptr);
}

// --- Geometry ---------------------------------------------------------------------------------

// Element 0 at (10, 20); "a" twice; "c" hidden.
LayoutJanela layout_geometria() {
  const Bytes b = layout({
      {.r = {10, 20, 110, 100}, .cor = 1},
      {.r = {10, 20, 30, 40}, .cor = 2},
      {.r = {20, 30, 50, 60}, .cor = 3},
      {.r = {80, 80, 90, 90}, .flags = 0x0004, .cor = 4},
      {.r = {60, 60, 70, 70}, .flags = 0x0005, .cor = 5},
  });
  // The name "a" is repeated so that tests can tell a lookup by name, which finds the first, from
  // a query by point, which can reach the second.
  const Bytes nomes = tabela_de_nomes({"janela", "a", "b", "c", "a"});
  return ler_ok(b, Span(nomes));
}

TEST(JanelaGeometria, Retangulo) {
  const LayoutJanela l = layout_geometria();
  // na_posicao puts the corner of element 0 at the given point, so the offset is the difference:
  // 100 - 10 = 90 and 200 - 20 = 180.
  const JanelaNaTela j = JanelaNaTela::na_posicao(l, 100, 200, JanelaNaTela::sem_acoes());
  EXPECT_EQ(j.deslocamento, (Deslocamento{90, 180}));
  EXPECT_EQ(LayoutJanela::retangulo(j, "janela"), (Retangulo{100, 200, 200, 280}));
  // The first "a" wins; the second would give (150, 240). A hidden element such as "c" is still
  // found by name.
  EXPECT_EQ(LayoutJanela::retangulo(j, "a"), (Retangulo{100, 200, 120, 220}));
  EXPECT_EQ(LayoutJanela::retangulo(j, "c"), (Retangulo{170, 260, 180, 270}));
  // Names must match exactly: case and a trailing space both count.
  EXPECT_EQ(LayoutJanela::retangulo(j, "A"), std::nullopt);
  EXPECT_EQ(LayoutJanela::retangulo(j, "a "), std::nullopt);
  const auto rc = LayoutJanela::retangulo_e_cor(j, "a");
  ASSERT_TRUE(rc.has_value());
  EXPECT_EQ(rc->first, (Retangulo{100, 200, 120, 220}));
  EXPECT_EQ(rc->second, 2);
  EXPECT_EQ(LayoutJanela::retangulo_e_cor(j, "janela")->second, 1);
  EXPECT_EQ(LayoutJanela::retangulo_e_cor(j, "nada"), std::nullopt);

  // A layout with no elements has no element 0 to measure from, yet placing it must work and each
  // lookup finds nothing.
  const LayoutJanela vazio;
  const JanelaNaTela v = JanelaNaTela::na_posicao(vazio, 3, 4, JanelaNaTela::sem_acoes());
  EXPECT_EQ(LayoutJanela::retangulo_e_cor(v, ""), std::nullopt);
}

TEST(JanelaGeometria, DeslocamentoDaVoltaEm16Bits) {
  const LayoutJanela l = ler_ok(layout({{.r = {-10, 5, 0, 0}}}));
  // 32767 - (-10) = 32777 wraps to -32759; -32768 - 5 wraps to 32763.
  const JanelaNaTela j = JanelaNaTela::na_posicao(l, 32767, -32768, JanelaNaTela::sem_acoes());
  EXPECT_EQ(j.deslocamento, (Deslocamento{-32759, 32763}));
  // Adding the offset wraps back again: -10 - 32759 = -32769, which is 32767 in 16 bits, so
  // element 0 still lands at the requested point. The empty name matches because the layout was
  // read without names.
  EXPECT_EQ(LayoutJanela::retangulo(j, ""), (Retangulo{32767, -32768, -32759, 32763}));
  EXPECT_EQ(mover(Retangulo{32767, -32768, 1, 1}, Deslocamento{1, -1}),
            (Retangulo{-32768, 32767, 2, 0}));
}

TEST(JanelaGeometria, Retangulos) {
  const LayoutJanela l = layout_geometria();
  bool faltou = false;
  const std::array<std::string_view, 3> todos{"b", "a", "janela"};
  // Results follow the order of the names asked for, not that of the elements, and each is moved
  // by (1, -2): "b" goes from (20, 30) to (21, 28).
  EXPECT_EQ(LayoutJanela::retangulos(l, todos, 1, -2, faltou),
            (std::vector<Retangulo>{{21, 28, 51, 58}, {11, 18, 31, 38}, {11, 18, 111, 98}}));
  EXPECT_FALSE(faltou);

  // The search stops at the first unknown name: "b" exists, but it comes after "zz" and is not
  // returned. Callers may pass std::string as well as string_view.
  const std::array<std::string, 3> com_falta{"a", "zz", "b"};
  EXPECT_EQ(LayoutJanela::retangulos(l, com_falta, 0, 0, faltou),
            (std::vector<Retangulo>{{10, 20, 30, 40}}));
  EXPECT_TRUE(faltou);

  // A flag already set stays set.
  EXPECT_EQ(LayoutJanela::retangulos(l, todos, 0, 0, faltou).size(), 3u);
  EXPECT_TRUE(faltou);

  // With the very first name missing, the list is empty and the flag alone tells why, so a caller
  // has to clear it before the call.
  bool primeiro = false;
  const std::array<std::string_view, 1> ausente{"zz"};
  EXPECT_TRUE(LayoutJanela::retangulos(l, ausente, 0, 0, primeiro).empty());
  EXPECT_TRUE(primeiro);
}

struct CasoPonto {
  std::int32_t x;
  std::int32_t y;
  std::vector<std::string> nomes;
  // Index of the last visible element under the point. 0 means none, which is unambiguous because
  // element 0 is never reported.
  std::size_t topo;
  std::uint8_t acao;
  // The same lookup as acao, but hidden elements count too.
  std::uint8_t acao_todos;
};

TEST(JanelaGeometria, ConsultasNoPonto) {
  const LayoutJanela l = layout_geometria();
  // "a" has no action, so a point over both "a" and "b" yields the 7 of "b". "janela" has one, but
  // it belongs to element 0 and must never come back.
  const MapaDeAcoes acoes{{"b", 7}, {"c", 9}, {"janela", 1}};
  const JanelaNaTela j = JanelaNaTela::na_posicao(l, 100, 200, acoes);
  // On screen: a (100,200)-(120,220), b (110,210)-(140,240), hidden c (170,260)-(180,270),
  // second a (150,240)-(160,250), element 0 (100,200)-(200,280).
  const std::vector<CasoPonto> casos = {
      {110, 210, {"a", "b"}, 2, 7, 7}, {119, 219, {"a", "b"}, 2, 7, 7},
      {100, 200, {"a"}, 1, 255, 255},  // x0 and y0 are inside
      {120, 215, {"b"}, 2, 7, 7},      // x1 of a is outside
      {115, 220, {"b"}, 2, 7, 7},      // y1 of a is outside
      {140, 230, {}, 0, 255, 255},     {150, 240, {"a"}, 4, 255, 255},
      {105, 225, {}, 0, 255, 255},  // element 0 only: never reported
      {175, 265, {}, 0, 255, 9},    // hidden element counts only for the second form
      {99, 200, {}, 0, 255, 255},      {-5000000, 2000000000, {}, 0, 255, 255},
  };
  // At (110, 210) both "a" and "b" are hit and listed in object order, while the top is the later
  // one, index 2. The last point of the table lies far outside the 16-bit range of the rectangles
  // and finds nothing.
  for (const CasoPonto& c : casos) {
    EXPECT_EQ(LayoutJanela::elemento_no_ponto(j, c.x, c.y), c.nomes) << c.x << "," << c.y;
    EXPECT_EQ(LayoutJanela::topo_no_ponto(j, c.x, c.y), c.topo) << c.x << "," << c.y;
    EXPECT_EQ(LayoutJanela::acao_no_ponto(j, c.x, c.y), c.acao) << c.x << "," << c.y;
    EXPECT_EQ(LayoutJanela::acao_no_ponto_todos(j, c.x, c.y), c.acao_todos) << c.x << "," << c.y;
  }
  // The same point gave 7 above; without a map of actions it must give kSemAcao.
  const JanelaNaTela sem = JanelaNaTela::na_posicao(l, 100, 200, JanelaNaTela::sem_acoes());
  EXPECT_EQ(LayoutJanela::acao_no_ponto(sem, 110, 210), kSemAcao);
}

TEST(JanelaGeometria, AcaoPelaOrdemDosObjetos) {
  // Both elements lie under the point and are in the map: the hidden one comes first.
  const Bytes b = layout({{.r = {0, 0, 50, 50}},
                          {.r = {0, 0, 10, 10}, .flags = 0},
                          {.r = {0, 0, 10, 10}},
                          {.r = {0, 0, 10, 10}}});
  const LayoutJanela l = ler_ok(b, Span(tabela_de_nomes({"w", "oculto", "fora", "visivel"})));
  const MapaDeAcoes acoes{{"oculto", 3}, {"visivel", 4}};
  // Built directly with a zero offset, so points are in layout coordinates here.
  const JanelaNaTela j{l, Deslocamento{}, acoes};
  // "fora" is visible and comes earlier but has no action, so the search goes past it to
  // "visivel".
  EXPECT_EQ(LayoutJanela::acao_no_ponto(j, 5, 5), 4);
  EXPECT_EQ(LayoutJanela::acao_no_ponto_todos(j, 5, 5), 3);
  EXPECT_EQ(LayoutJanela::topo_no_ponto(j, 5, 5), 3u);
  EXPECT_EQ(LayoutJanela::elemento_no_ponto(j, 5, 5),
            (std::vector<std::string>{"fora", "visivel"}));
}

// --- Drawing ----------------------------------------------------------------------------------

const std::vector<CorElemento> kCores{{1, 2, 3}, {4, 5, 5}, {6, 7, 8}};

struct Cena {
  // Matches the 8 by 7 size of the hidden element 0, so layout point (100, 50) falls on the
  // surface's corner and (101, 51) on pixel (1, 1).
  Quadro q = Quadro::novo(8, 7, 0);
  std::vector<std::uint16_t> pedidos;  // bitmap ids asked of the provider
  Fontes fontes;

  // Element 0 hidden at (100, 50); `objs` in layout coordinates; drawn at (0, 0).
  std::vector<std::string> desenhar(std::vector<Obj> objs, std::int16_t x = 0, std::int16_t y = 0) {
    // The hidden element takes index 0, so the first object of a test is named "e1" in the
    // returned list.
    objs.insert(objs.begin(), Obj{.r = {100, 50, 108, 57}, .flags = 0});
    const LayoutJanela l = ler_ok(layout(objs), Span(tabela_de_nomes(nomes(objs.size()))));
    const ProvedorDeBitmaps provedor = [this](std::uint16_t id) -> std::optional<Bitmap> {
      // Logged before the answer is chosen, so ids without a bitmap are recorded too.
      pedidos.push_back(id);
      // Id 77 is 2 by 2 and shows as 9a over bc; id 79 is 1 wide and 2 high and shows as d over e.
      // Other ids have no bitmap.
      if (id == 77) return Bitmap{{9, 10, 11, 12}, 2, 2};
      if (id == 79) return Bitmap{{13, 14}, 1, 2};
      return std::nullopt;
    };
    return LayoutJanela::desenhar(q, l, x, y, kCores, provedor, fontes);
  }

  static std::vector<std::string> nomes(std::size_t n) {
    std::vector<std::string> v;
    for (std::size_t i = 0; i < n; ++i) v.push_back("e" + std::to_string(i));
    return v;
  }
};

struct CasoCor {
  const char* nome;
  std::uint16_t flags;
  std::uint8_t cor;
  std::uint8_t cor2;
  Figura esperado;
};

// Fills A and B alternate along rows and columns, starting with A at the corner: (1, 1) is 2,
// while (2, 1) and (1, 2) are 3. Flags 5 select cor2. Index 3 is past the three entries and gives
// 15, shown as f. Flag 4 without bit 0 draws nothing.
TEST(JanelaDesenho, PreenchimentoECor) {
  const Figura vazio(7, "........");
  const std::vector<CasoCor> casos = {
      {"Primeira",
       1,
       0,
       2,
       {"........", ".2323...", ".3232...", ".2323...", "........", "........", "........"}},
      {"Segunda",
       5,
       2,
       1,
       {"........", ".5555...", ".5555...", ".5555...", "........", "........", "........"}},
      {"ForaDaTabela",
       1,
       3,
       0,
       {"........", ".ffff...", ".ffff...", ".ffff...", "........", "........", "........"}},
      {"Oculto", 0, 0, 0, vazio},
      {"SoBit2", 4, 0, 1, vazio},
  };
  for (const CasoCor& c : casos) {
    // A fresh scene for each case keeps the pixels of one from showing in the next.
    Cena s;
    EXPECT_TRUE(
        s.desenhar(
             {{.r = {101, 51, 105, 54}, .tipo = 2, .flags = c.flags, .cor = c.cor, .cor2 = c.cor2}})
            .empty());
    EXPECT_EQ(ver(s.q), c.esperado) << c.nome;
  }
}

TEST(JanelaDesenho, ElementoZeroEPosicao) {
  // Element 0 is drawn too, at (x, y); every element moves with it.
  Quadro q = Quadro::novo(8, 7, 0);
  // Element 0 starts at x = -100 and is drawn at 2, so each x moves by 102: element 1 goes from
  // -99 to 3.
  const LayoutJanela l = ler_ok(layout({{.r = {-100, 50, -95, 54}, .tipo = 2, .cor = 1},
                                        {.r = {-99, 51, -97, 52}, .tipo = 15, .cor = 2}}));
  LayoutJanela::desenhar(q, l, 2, 1, kCores, {}, {});
  EXPECT_EQ(ver(q), (Figura{"........", "..55555.", "..56665.", "..56665.", "..55555.", "........",
                            "........"}));
}

TEST(JanelaDesenho, Contorno) {
  Cena s;
  // The outline includes x1 and y1, while a fill stops before them: 101 to 105 draws 5 columns
  // here, but a fill of the same rectangle draws 4.
  s.desenhar({{.r = {101, 51, 105, 54}, .tipo = 15, .cor = 2}});
  EXPECT_EQ(ver(s.q), (Figura{"........", ".66666..", ".6...6..", ".6...6..", ".66666..",
                              "........", "........"}));
}

TEST(JanelaDesenho, Imagem) {
  Cena s;
  // The rectangle is 4 by 3 and the bitmap 2 by 2; it is neither stretched nor surrounded by a
  // fill.
  s.desenhar({{.r = {102, 52, 106, 55}, .tipo = 6, .dados = {77, 0}},
              {.r = {101, 55, 104, 57}, .tipo = 6, .dados = {78, 0}}});
  EXPECT_EQ(s.pedidos, (std::vector<std::uint16_t>{77, 78}));
  // The bitmap is copied at (x0, y0) and nothing else; the missing one fills with fill A alone.
  EXPECT_EQ(ver(s.q), (Figura{"........", "........", "..9a....", "..bc....", "........",
                              ".222....", ".222...."}));
}

TEST(JanelaDesenho, ImagemSemProvedorPreenche) {
  Quadro q = Quadro::novo(4, 4, 0);
  const LayoutJanela l = ler_ok(layout({{.r = {0, 0, 2, 2}, .tipo = 6, .dados = {77, 0}}}));
  // An empty std::function throws when called, so drawing must test the provider first. The
  // outcome is the same as for a bitmap that does not exist.
  LayoutJanela::desenhar(q, l, 0, 0, kCores, ProvedorDeBitmaps{}, {});
  EXPECT_EQ(ver(q), (Figura{"22..", "22..", "....", "...."}));
}

TEST(JanelaDesenho, DuasImagens) {
  struct Caso {
    std::uint16_t flags;
    Bytes ids;
    std::vector<std::uint16_t> pedidos;
    Figura esperado;
  };
  const Figura vazio(7, "........");
  // Flag 4 chooses the first id when set and the second when clear, and only the chosen one is
  // asked for. Unlike kind 6, a missing bitmap leaves the surface untouched.
  const std::vector<Caso> casos = {
      {1,
       {77, 0, 79, 0},
       {79},
       {"........", ".d......", ".e......", "........", "........", "........", "........"}},
      {5,
       {77, 0, 79, 0},
       {77},
       {"........", ".9a.....", ".bc.....", "........", "........", "........", "........"}},
      {5, {78, 0, 79, 0}, {78}, vazio},
      {1, {77, 0}, {0}, vazio},  // the second id does not fit: 0
  };
  for (const Caso& c : casos) {
    Cena s;
    s.desenhar({{.r = {101, 51, 105, 54}, .tipo = 13, .flags = c.flags, .dados = c.ids}});
    EXPECT_EQ(s.pedidos, c.pedidos);
    EXPECT_EQ(ver(s.q), c.esperado);
  }
}

TEST(JanelaDesenho, Relevo) {
  Cena s;
  // A raised ring has 15 on the top and left and 8 on the bottom and right; the top right corner
  // is 8 and the bottom left one 15. The ring stays inside x1 and y1: 101 to 106 gives 5 columns.
  s.desenhar({{.r = {101, 51, 106, 55}, .tipo = 19, .dados = {1}}});
  EXPECT_EQ(ver(s.q), (Figura{"........", ".ffff8..", ".f...8..", ".f...8..", ".f8888..",
                              "........", "........"}));

  // Sunken and filled; 0 rings draw one.
  Cena t;
  // Sinking swaps the two ring colours, and the fill covers only the area within the ring.
  t.desenhar({{.r = {101, 51, 107, 56}, .tipo = 22, .dados = {0}}});
  EXPECT_EQ(ver(t.q), (Figura{"........", ".88888f.", ".82323f.", ".83232f.", ".82323f.",
                              ".8fffff.", "........"}));

  // Two rings, sunken, not filled.
  Cena u;
  // The second ring lies one pixel further in on each side. In a rectangle 4 rows high the two
  // rings leave no pixel free, so the figure shows no gap.
  u.desenhar({{.r = {101, 51, 106, 55}, .tipo = 20, .dados = {2}}});
  EXPECT_EQ(ver(u.q), (Figura{"........", ".8888f..", ".888ff..", ".88fff..", ".8ffff..",
                              "........", "........"}));

  // Raised, filled with the second colour entry.
  Cena v;
  // The fill follows the same choice as a plain one: flag 4 selects cor2, entry 2, whose fills are
  // 7 and 8.
  v.desenhar({{.r = {101, 51, 106, 56}, .tipo = 21, .flags = 5, .cor2 = 2, .dados = {1}}});
  EXPECT_EQ(ver(v.q), (Figura{"........", ".ffff8..", ".f7878..", ".f8788..", ".f7878..",
                              ".f8888..", "........"}));
}

// Font slot 0 holds the test face: 'A' is 3 x 4, ".#." "#.#" "###" "#.#".
TEST(JanelaDesenho, TextoAlinhado) {
  struct Caso {
    std::uint16_t alinhamento;
    std::size_t x;  // left of the text
  };
  // The expected columns agree with an inset of 4 pixels in a width of 8 and a glyph 3 wide:
  // alignment 1 starts at 4, alignment 2 at 8 - 4 - 3 = 1, and 0 and 3 are centred at (8 - 3) / 2
  // = 2.
  for (const Caso& c : std::vector<Caso>{{1, 4}, {2, 1}, {0, 2}, {3, 2}}) {
    Cena s;
    s.fontes = {fixture::fonte_carregada(fonte_teste())};
    // The alignment sits in bits 7 and 8, above the visible bit: alignment 1 gives 0x81 and 3
    // gives 0x181.
    const auto flags = static_cast<std::uint16_t>(1 | (c.alinhamento << 7));
    EXPECT_TRUE(s.desenhar({{.r = {100, 50, 108, 56},
                             .tipo = 9,
                             .flags = flags,
                             .dados = com_texto({0, 0}, "A")}})
                    .empty());
    Figura esperado{"........", "........", "........", "........",
                    "........", "........", "........"};
    // Letter pixels take the first colour, and the rest of the glyph's cell is painted with fill
    // A, not left as it was.
    const Figura a{"212", "121", "111", "121"};
    // The text is centred vertically: 4 rows in a height of 6 leave 1 above.
    for (std::size_t r = 0; r < 4; ++r) esperado[1 + r].replace(c.x, 3, a[r]);
    // Alignment 3 centres like 0, but also paints fill A over the full width of the text's rows.
    if (c.alinhamento == 3) {
      for (std::size_t r = 1; r < 5; ++r) {
        for (std::size_t x = 0; x < 8; ++x) {
          if (x < c.x || x >= c.x + 3) esperado[r][x] = '2';
        }
      }
    }
    EXPECT_EQ(ver(s.q), esperado) << c.alinhamento;
  }
}

TEST(JanelaDesenho, TextoComFundoELetraConvertidaParaAFonte) {
  Cena s;
  s.fontes = {fixture::fonte_carregada(fonte_teste())};
  // Kind 17: text from byte 46; "Á" folds to the font's 'A'. Left-aligned.
  s.desenhar({{.r = {100, 50, 108, 56},
               .tipo = 17,
               .flags = 0x81,
               .dados = com_texto({0, 'z', 'z', 'z', 'z', 'z'}, "\xC3\x81")}});
  // The fill comes first and the glyph's cell covers it at columns 4 to 6, so the checks are
  // broken by plain 2s around the letter. Row 6 stays empty because y1 is not included.
  EXPECT_EQ(ver(s.q), (Figura{"23232323", "32322122", "23231213", "32321112", "23231213",
                              "32323232", "........"}));
}

struct CasoFonte {
  const char* nome;
  std::uint8_t tipo;
  std::uint8_t indice;
  std::string texto;
  // Zero leaves the list empty; any other value gives the same three slots, with the middle one
  // null.
  std::size_t n_fontes;
  bool desenhado;
};

TEST(JanelaDesenho, FonteAusenteOuPorCentoDevolvemONome) {
  // Index 0 uses slot 0, while 6 and 9 both use slot 2. An empty slot, an index without a font or
  // a '%' anywhere in the text makes the element come back by name instead of having its text
  // drawn.
  const std::vector<CasoFonte> casos = {
      {"Slot0", 9, 0, "A", 3, true},
      {"Indice9UsaSlot2", 9, 9, "A", 3, true},
      {"Indice6UsaSlot2", 16, 6, "A", 3, true},
      {"Slot1Vazio", 9, 1, "A", 3, false},
      {"Indice5AlemDaLista", 9, 5, "A", 3, false},
      {"SemFontes", 9, 0, "A", 0, false},
      {"PorCento", 9, 0, "A%d", 3, false},
      {"SoPorCento", 5, 0, "%", 3, false},
  };
  for (const CasoFonte& c : casos) {
    Cena s;
    if (c.n_fontes > 0)
      s.fontes = {fixture::fonte_carregada(fonte_teste()), nullptr,
                  fixture::fonte_carregada(fonte_teste())};
    // Kinds from 16 on read their text from byte 46, the others used here from 42, so the prefix
    // has to be 6 or 2 bytes long.
    const Bytes dados = c.tipo >= 16 ? com_texto({c.indice, 0, 0, 0, 0, 0}, c.texto)
                                     : com_texto({c.indice, 0}, c.texto);
    const auto sobras =
        s.desenhar({{.r = {100, 50, 108, 56}, .tipo = c.tipo, .flags = 0x81, .dados = dados}});
    EXPECT_EQ(sobras, c.desenhado ? std::vector<std::string>{} : std::vector<std::string>{"e1"})
        << c.nome;
    // Without the fill of kind 5, nothing but the text can change pixel (5, 1).
    if (c.tipo == 5) {
      EXPECT_EQ(ver(s.q)[1], "32323232") << c.nome;  // the fill is done, the text is not
    } else {
      // Pixel (5, 1) is the top of the 'A', which starts at column 4 and has its first dot in the
      // middle.
      EXPECT_EQ(s.q.pixels[1 * 8 + 5], c.desenhado ? 1 : 0) << c.nome;
    }
  }
}

TEST(JanelaDesenho, SobrasEmOrdemETipo18NaoDesenha) {
  Cena s;
  s.fontes = {fixture::fonte_carregada(fonte_teste())};
  // Element 1 comes back for its '%' and element 3 for its font index, even though its text is
  // empty. Kind 18 and the kinds without a picture are neither drawn nor returned.
  const auto sobras = s.desenhar(
      {{.r = {100, 50, 104, 54}, .tipo = 9, .dados = com_texto({0, 0}, "%1")},
       {.r = {100, 50, 108, 57}, .tipo = 18, .dados = com_texto({0, 0, 0, 0, 0, 0}, "ABC")},
       {.r = {104, 50, 108, 54}, .tipo = 16, .dados = {4}},
       {.r = {100, 50, 108, 57}, .tipo = 1},
       {.r = {100, 50, 108, 57}, .tipo = 0},
       {.r = {100, 50, 108, 57}, .tipo = 99}});
  EXPECT_EQ(sobras, (std::vector<std::string>{"e1", "e3"}));
  EXPECT_EQ(ver(s.q), Figura(7, "........"));
}

// --- Colour and position tables ---------------------------------------------------------------

TEST(JanelaTabelas, TabelaDeCores) {
  // The count is in bytes 2 and 3, low byte first; the first two bytes are not used.
  const Bytes cabecalho{0xAA, 0xBB, 2, 0};
  // An entry takes 6 bytes, of which bytes 0, 2 and 3 are the colours; the 99s mark what must be
  // skipped. The final 7 is one byte too many, and a longer table is accepted.
  const Bytes tabela{1, 99, 2, 3, 99, 99, 4, 99, 5, 6, 99, 99, 7};
  const auto r = verificar_tabela_de_cores(cabecalho, tabela);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(*r, (std::vector<CorElemento>{{1, 2, 3}, {4, 5, 6}}));

  // A count of zero needs no table and gives an empty list, not an error.
  EXPECT_EQ(verificar_tabela_de_cores(Bytes{0, 0, 0, 0}, Bytes{}), std::vector<CorElemento>{});

  struct Caso {
    Bytes cabecalho;
    std::size_t tabela;
    std::string mensagem;
  };
  // The needed length is 6 times the count. 65535 entries need 393210 bytes, which does not fit in
  // 16 bits, so the product has to be computed in a wider type.
  const std::vector<Caso> casos = {
      {{}, 100, "color header too short"},
      {{0, 0, 2}, 100, "color header too short"},
      {{0, 0, 2, 0}, 10, "color table has 10 bytes, expected 12"},
      {{0, 0, 1, 0}, 0, "color table has 0 bytes, expected 6"},
      {{0, 0, 0xFF, 0xFF}, 12, "color table has 12 bytes, expected 393210"},
  };
  for (const Caso& c : casos) {
    const auto e = verificar_tabela_de_cores(c.cabecalho, Bytes(c.tabela, 0));
    ASSERT_FALSE(e.has_value());
    EXPECT_EQ(e.error(), c.mensagem);
  }
}

TEST(JanelaTabelas, TabelaDePosicoes) {
  // 40 slots of 8 bytes make 320; the extra byte shows that a longer table is accepted.
  Bytes b(321, 0xFF);
  for (std::size_t s = 0; s < 40; ++s) {
    for (std::size_t k = 0; k < 4; ++k) {
      // Each field gets its own value, so swapped fields show: slot 39 holds 39000 and then 39000
      // + 1 + 256 = 39257. These are above 32767 and must stay unsigned.
      fixture::poe_u16_em(b, 8 * s + 2 * k, static_cast<std::uint16_t>(1000 * s + k + 0x100 * k));
    }
  }
  const auto r = ler_tabela_de_posicoes(b);
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ((*r)[0], (PosicaoTabela{0, 0x101, 0x202, 0x303}));
  EXPECT_EQ((*r)[39], (PosicaoTabela{39000, 39257, 39514, 39771}));

  // A length of 8 holds one complete slot and still fails: the table is read whole or not at all.
  for (const std::size_t n : {0u, 8u, 319u}) {
    const auto e = ler_tabela_de_posicoes(Span(b.data(), n));
    ASSERT_FALSE(e.has_value());
    EXPECT_EQ(e.error(), "position table too short");
  }
  EXPECT_TRUE(ler_tabela_de_posicoes(Span(b.data(), 320)).has_value());
}

// --- Robustness -------------------------------------------------------------------------------

Bytes layout_rico() {
  // Nine objects of different kinds and sizes, matching the nine names used with them: fills, both
  // sorts of text, bitmap ids, an outline, a bevel and the unknown kind 40.
  return layout({{.r = {0, 0, 16, 16}, .tipo = 2, .cor = 1},
                 {.r = {1, 1, 9, 9}, .tipo = 5, .flags = 0x81, .dados = com_texto({0, 0}, "AB")},
                 {.r = {2, 2, 6, 6}, .tipo = 6, .dados = {77, 0}},
                 {.r = {2, 2, 6, 6}, .tipo = 13, .flags = 5, .dados = {77, 0, 79, 0}},
                 {.r = {0, 0, 16, 16}, .tipo = 15, .cor = 2},
                 {.r = {3, 3, 12, 12}, .tipo = 18, .dados = com_texto({0, 0, 0, 0, 0, 0}, "x")},
                 {.r = {3, 3, 12, 12}, .tipo = 22, .dados = {2}},
                 {.r = {4, 4, 12, 12}, .tipo = 17, .dados = com_texto({9, 0, 0, 0, 0, 0}, "C")},
                 {.r = {4, 4, 12, 12}, .tipo = 40}});
}

// Everything a caller may do with a parsed layout, on whatever it holds.
void usar(const LayoutJanela& l) {
  // The empty name matches elements that got none, so the action lookups have something to find
  // even when the name table is cut short.
  const MapaDeAcoes acoes{{"", 1}};
  // The two extreme positions make the 16-bit offset wrap. Results are ignored here: what matters
  // is that each call returns.
  for (const std::int16_t pos : {std::int16_t{0}, std::int16_t{-32768}, std::int16_t{32767}}) {
    const JanelaNaTela j = JanelaNaTela::na_posicao(l, pos, pos, acoes);
    for (const std::int32_t p : {0, 5, -32768, 32767}) {
      (void)LayoutJanela::elemento_no_ponto(j, p, p);
      (void)LayoutJanela::topo_no_ponto(j, p, p);
      (void)LayoutJanela::acao_no_ponto(j, p, p);
      (void)LayoutJanela::acao_no_ponto_todos(j, p, p);
    }
    (void)LayoutJanela::retangulo_e_cor(j, "");
    Quadro q = Quadro::novo(16, 16, 0);
    const Fontes fontes{fixture::fonte_carregada(fonte_teste()), nullptr,
                        fixture::fonte_carregada(fonte_teste())};
    const ProvedorDeBitmaps provedor = [](std::uint16_t id) -> std::optional<Bitmap> {
      // Even ids have no bitmap. Odd ones get sizes that can be zero: 77 gives 0 by 2 and 79 gives
      // 2 by 4. The pixel count always matches the size.
      if (id % 2 == 0) return std::nullopt;
      const std::size_t w = id % 7u;
      const std::size_t h = id % 5u;
      return Bitmap{Bytes(w * h, 3), w, h};
    };
    (void)LayoutJanela::desenhar(q, l, pos, pos, kCores, provedor, fontes);
  }
}

TEST(JanelaRobustez, CortadoEmCadaComprimento) {
  const Bytes b = layout_rico();
  const Bytes nomes = tabela_de_nomes({"w", "t", "", "b", "c", "l", "r", "u", "o"});
  ASSERT_TRUE(LayoutJanela::ler(b, Span(nomes)).has_value());
  for (std::size_t n = 0; n < b.size(); ++n) {
    // The name table is shortened along with the layout, so a cut in one meets many lengths of the
    // other.
    const auto r = LayoutJanela::ler(Span(b.data(), n), Span(nomes.data(), n % nomes.size()));
    EXPECT_FALSE(r.has_value()) << n;  // every cut loses part of an object or the header
  }
  // The layout is whole here, so each length of the name table must parse; names that do not fit
  // are simply empty.
  for (std::size_t n = 0; n <= nomes.size(); ++n) {
    const auto r = LayoutJanela::ler(b, Span(nomes.data(), n));
    ASSERT_TRUE(r.has_value());
    usar(*r);
  }
  // The position table, cut at every length: an error below 320 bytes, 40 slots from 320.
  const Bytes posicoes(321, 7);
  for (std::size_t n = 0; n <= posicoes.size(); ++n) {
    const Bytes cortada(posicoes.begin(), posicoes.begin() + static_cast<std::ptrdiff_t>(n));
    const auto r = ler_tabela_de_posicoes(cortada);
    ASSERT_EQ(r.has_value(), n >= 320) << n;
    if (!r) {
      EXPECT_EQ(r.error(), "position table too short") << n;
    }
  }
  const Bytes cab{0, 0, 3, 0};
  const Bytes tab(18, 1);
  for (std::size_t n = 0; n <= cab.size(); ++n) {
    for (std::size_t m = 0; m <= tab.size(); ++m) {
      // The count is 3, so 3 * 6 = 18 bytes are needed. Both loops end at the exact lengths, so
      // only the last pair succeeds.
      EXPECT_EQ(verificar_tabela_de_cores(Span(cab.data(), n), Span(tab.data(), m)).has_value(),
                n == 4 && m == 18);
    }
  }
}

TEST(JanelaRobustez, BytesTrocadosAoAcaso) {
  const Bytes original = layout_rico();
  const Bytes nomes_originais = tabela_de_nomes({"w", "t", "", "b", "c", "l", "r", "u", "o"});
  // The seed makes a run repeatable with the same standard library; uniform_int_distribution may
  // give other values in another one.
  std::mt19937 gerador(20240517);
  std::uniform_int_distribution<int> byte(0, 255);
  std::size_t lidos = 0;
  for (int i = 0; i < 3000; ++i) {
    Bytes b = original;
    Bytes nomes = nomes_originais;
    const int trocas = 1 + i % 6;
    for (int k = 0; k < trocas; ++k) {
      // Every third change goes to the names, so rounds with one or two changes leave them intact.
      Bytes& alvo = k % 3 == 2 ? nomes : b;
      std::uniform_int_distribution<std::size_t> pos(0, alvo.size() - 1);
      alvo[pos(gerador)] = static_cast<std::uint8_t>(byte(gerador));
    }
    const auto r = LayoutJanela::ler(b, Span(nomes));
    // A rejected layout is a fine outcome; one that parses must withstand everything usar does
    // with it.
    if (r.has_value()) {
      ++lidos;
      usar(*r);
    }
    (void)verificar_tabela_de_cores(Span(b.data(), 4), b);
    (void)ler_tabela_de_posicoes(b);
  }
  // Without this the test could pass with each changed layout rejected and usar never run.
  EXPECT_GT(lidos, 0u);
}

}  // namespace
