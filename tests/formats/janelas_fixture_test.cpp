// Window layouts, colour and position tables and string lists written by the fixture writer, read
// back and drawn by the engine's layout reader.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fixture/banco.hpp"
#include "fixture/fontes.hpp"
#include "fixture/janelas.hpp"
#include "formats/banco.hpp"
#include "formats/bitmap.hpp"
#include "formats/fonte.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"

namespace janela = engine::formats::janela;
using engine::Bytes;
using engine::formats::bitmap::Bitmap;
using engine::formats::fonte::Fonte;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using fixture::ModeloJanela;
using fixture::ObjetoJanela;

namespace {

// Filler byte. It pads a short payload in the kind table below, and it is also the first byte
// expected from lista_de_textos, so changing it affects both.
constexpr std::uint8_t kEnchimento = 0xCD;

// Round trip shared by most tests here: the model is written out as a layout and a name table, and
// both are parsed back together.
janela::LayoutJanela ler(const ModeloJanela& m) {
  const auto layout = fixture::layout_janela(m);
  const auto nomes = fixture::nomes_janela(m);
  auto l = janela::LayoutJanela::ler(layout, engine::formats::Span(nomes));
  EXPECT_TRUE(l.has_value()) << l.error();
  // A parse failure is only recorded, because gtest's ASSERT macros cannot be used in a function
  // that returns a value. The test then carries on with an empty layout, so callers that index
  // elements depend on the count being right.
  return l.value_or(janela::LayoutJanela{});
}

// ---- Parsing ----

struct Esperado {
  // Input for the writer; its name, rectangle, flags and colours are also reused as the expected
  // values of the parsed element.
  ObjetoJanela objeto;
  janela::Controle controle;
  // First payload byte whatever the kind, or 0 when there is no payload. For a text it is the font
  // slot, and for a bitmap id the low byte: 0x1234 gives 0x34 and 500 (0x1F4) gives 0xF4.
  std::uint8_t extra;
};

// One object of every kind and payload shape, with the element each one must become.
std::vector<Esperado> todos_os_tipos() {
  using namespace fixture;
  std::int16_t n = 0;
  // Each call bumps n, so no two objects share a rectangle, flags or colours and a swapped field
  // or element shows up. The fourth object, "fundo", gets rectangle {-4, 8, 104, 296}, flags 148
  // and colours 4 and 204. The negative x0 also checks that coordinates are read as signed. Braced
  // lists evaluate left to right, so n follows the order of the table.
  const auto obj = [&n](std::string nome, std::uint8_t tipo, Bytes dados) {
    ++n;
    return ObjetoJanela{
        .nome = std::move(nome),
        .retangulo = {static_cast<std::int16_t>(-n), static_cast<std::int16_t>(2 * n),
                      static_cast<std::int16_t>(100 + n), static_cast<std::int16_t>(300 - n)},
        .tipo = tipo,
        .flags = static_cast<std::uint16_t>(n * 37),
        .cor = static_cast<std::uint8_t>(n),
        .cor_alternativa = static_cast<std::uint8_t>(200 + n),
        .dados = std::move(dados)};
  };
  // Two bytes are added after the finished text; the expected value is still "Olá", so the reader
  // has to stop at the end of the text rather than at the end of the payload.
  auto com_cauda = dados_texto(5, 3, "Olá");
  com_cauda.insert(com_cauda.end(), {'X', 'Y'});
  // A number after the underscore, or glued to "bitmap", "dois" or "relevo19_", is the object's
  // size: 40 fixed bytes plus the payload. Short payloads are accepted and give defaults:
  // "bitmap41" has one byte, too few for a 16-bit id, so its id is 0, and "dois42" has only the
  // first id, so the second is 0. In "texto9" each 0xE9 byte is invalid UTF-8 and becomes U+FFFD.
  return {
      {obj("janela", 15, {2}), janela::Contorno{}, 2},
      {obj("zero", 0, {}), janela::Tipo0{}, 0},
      {obj("um", 1, {}), janela::Tipo1{}, 0},
      {obj("fundo", 2, {0x33, 0x44}), janela::Preenchimento{}, 0x33},
      {obj("texto5", 5, com_cauda), janela::Texto{3, "Olá", true}, 3},
      {obj("texto9", 9, dados_texto(9, 8, "\xE9t\xE9")), janela::Texto{8, "\uFFFDt\uFFFD", false},
       8},
      {obj("texto16", 16, dados_texto(16, 1, "ABC")), janela::Texto{1, "ABC", false}, 1},
      {obj("texto17", 17, dados_texto(17, 7, "sem fim", false)), janela::Texto{7, "sem fim", true},
       7},
      {obj("texto5_vazio", 5, {}), janela::Texto{0, "", true}, 0},
      {obj("texto9_41", 9, {4}), janela::Texto{4, "", false}, 4},
      {obj("texto16_45", 16, {2, kEnchimento, kEnchimento, kEnchimento, kEnchimento}),
       janela::Texto{2, "", false}, 2},
      {obj("latin1", 18, dados_texto_latin1("Forças é", 9)), janela::TextoLatin1{"Forças é"}, 9},
      {obj("bitmap", 6, dados_bitmap(0x1234)), janela::Imagem{0x1234}, 0x34},
      {obj("bitmap41", 6, {7}), janela::Imagem{0}, 7},
      {obj("dois", 13, dados_dois_bitmaps(500, 501)), janela::DuasImagens{500, 501}, 0xF4},
      {obj("dois42", 13, dados_bitmap(77)), janela::DuasImagens{77, 0}, 77},
      {obj("relevo19", 19, dados_relevo(3)), janela::Relevo{3, false, false}, 3},
      {obj("relevo20", 20, dados_relevo(1)), janela::Relevo{1, true, false}, 1},
      {obj("relevo21", 21, dados_relevo(2)), janela::Relevo{2, false, true}, 2},
      {obj("relevo22", 22, dados_relevo(4)), janela::Relevo{4, true, true}, 4},
      {obj("relevo19_40", 19, {}), janela::Relevo{0, false, false}, 0},
      {obj("outro", 7, {1, 2, 3}), janela::Outro{7}, 1},
      {obj("outro250", 250, {}), janela::Outro{250}, 0},
  };
}

TEST(JanelasFixture, CadaTipoLidoComoFoiEscrito) {
  const auto casos = todos_os_tipos();
  // Any value other than zero would do here; it shows that the header field is carried through and
  // not left at a default.
  ModeloJanela m{.valor_do_cabecalho = 0xBEEF};
  for (const auto& c : casos) m.objetos.push_back(c.objeto);
  const auto l = ler(m);
  EXPECT_EQ(l.valor_do_cabecalho, 0xBEEF);
  // Fatal on purpose: the loop below indexes the parsed elements by case number, and ler returns
  // an empty layout after a failure.
  ASSERT_EQ(l.elementos.size(), casos.size());
  for (std::size_t i = 0; i < casos.size(); ++i) {
    const auto& o = casos[i].objeto;
    // The whole element is compared at once, so a wrong value in any single field fails the case;
    // the element's name is printed to identify it.
    const janela::ElementoJanela esperado{.nome = o.nome,
                                          .controle = casos[i].controle,
                                          .retangulo = o.retangulo,
                                          .flags = o.flags,
                                          .tipo = o.tipo,
                                          .extra = casos[i].extra,
                                          .cor = o.cor,
                                          .cor_alternativa = o.cor_alternativa};
    EXPECT_EQ(l.elementos[i], esperado) << o.nome;
  }
}

TEST(JanelasFixture, TabelaDeNomes) {
  const ModeloJanela m{.objetos = {{.nome = std::string(32, 'n')}, {.nome = "b"}, {.nome = "c"}}};
  const auto layout = fixture::layout_janela(m);
  auto nomes = fixture::nomes_janela(m);
  // Three slots of 32 bytes, one per object, however short the name is.
  ASSERT_EQ(nomes.size(), 96u);

  auto l = janela::LayoutJanela::ler(layout, engine::formats::Span(nomes));
  ASSERT_TRUE(l.has_value()) << l.error();
  EXPECT_EQ(l->elementos[0].nome, std::string(32, 'n'));  // all 32 bytes, no NUL
  EXPECT_EQ(l->elementos[2].nome, "c");

  // 40 bytes are one full slot plus 8 bytes of the second. The "b" is still inside those 8 bytes,
  // yet element 1 must come back unnamed: a slot counts only when all its 32 bytes are present.
  nomes.resize(40);  // names element 0 only
  l = janela::LayoutJanela::ler(layout, engine::formats::Span(nomes));
  ASSERT_TRUE(l.has_value()) << l.error();
  EXPECT_EQ(l->elementos[0].nome, std::string(32, 'n'));
  EXPECT_EQ(l->elementos[1].nome, "");
  EXPECT_EQ(l->elementos[2].nome, "");

  // The name table is optional. Without it the layout still parses and the elements simply have
  // empty names.
  l = janela::LayoutJanela::ler(layout, std::nullopt);
  ASSERT_TRUE(l.has_value()) << l.error();
  for (const auto& e : l->elementos) EXPECT_EQ(e.nome, "");
}

TEST(JanelasFixture, MenorLayoutValido) {
  // 44-byte header, 4 unread bytes, one 40-byte object of kind 0: 88 bytes.
  const auto bytes = fixture::layout_janela({.objetos = {{.tipo = 0}}});
  ASSERT_EQ(bytes.size(), 88u);
  const auto l = janela::LayoutJanela::ler(bytes, std::nullopt);
  ASSERT_TRUE(l.has_value()) << l.error();
  ASSERT_EQ(l->elementos.size(), 1u);
  EXPECT_EQ(l->elementos[0].controle, janela::Controle{janela::Tipo0{}});
}

TEST(JanelasFixture, LayoutsMalFormados) {
  const ObjetoJanela simples{.tipo = 2};
  // A model that is wrong in one way, and the exact error text the reader must return for it.
  struct Caso {
    ModeloJanela modelo;
    std::optional<std::size_t> cortar;  // keep only this many bytes
    std::string mensagem;
  };
  // The numero and tamanho fields replace the count and size the writer would otherwise store, so
  // the bytes contradict themselves. Object numbers in the messages start at 0: with two objects
  // and a count of 3, it is object 2 that is missing. The cut at 44 + 8 + 40 + 39 = 131 bytes is
  // the header, 4 unread bytes per object, one full object and one that lacks its last byte. Size
  // 39 is one less than the fixed part of an object.
  const std::vector<Caso> casos{
      {{.objetos = {simples}}, 43, "window layout smaller than the header"},
      {{.objetos = {}}, std::nullopt, "window with 0 objects"},
      {{.objetos = {simples}, .numero = -3}, std::nullopt, "window with -3 objects"},
      {{.objetos = {simples, simples}, .numero = 3},
       std::nullopt,
       "object 2 runs past the end of the layout"},
      {{.objetos = {simples, simples}},
       44 + 8 + 40 + 39,
       "object 1 runs past the end of the layout"},
      {{.objetos = {simples, {.tipo = 5, .tamanho = 39}}},
       std::nullopt,
       "object 1 has invalid size (39)"},
      {{.objetos = {simples, {.tipo = 5, .dados = {1, 2}, .tamanho = 43}}},
       std::nullopt,
       "object 1 has invalid size (43)"},
      {{.objetos = {simples}, .sobra = {0, 0}},
       std::nullopt,
       "2 bytes left over after the last object"},
  };
  for (const auto& c : casos) {
    auto bytes = fixture::layout_janela(c.modelo);
    // Cutting happens after writing, so the header still announces the full number of objects.
    if (c.cortar) bytes.resize(*c.cortar);
    const auto l = janela::LayoutJanela::ler(bytes, std::nullopt);
    // This has to be fatal, since calling error() on a result that holds a value is undefined.
    ASSERT_FALSE(l.has_value()) << c.mensagem;
    EXPECT_EQ(l.error(), c.mensagem);
  }
}

// ---- Geometry ----

// Element 0 at (10, 20); "a" and "b" overlap; "oculto" lies under "a" but is not visible; a
// second "a" further on.
ModeloJanela modelo_geometria() {
  // Objects that leave flags out take the model's default, which the tests below rely on being
  // visible; only "oculto" clears it. The colours 11, 12 and 14 differ so that a lookup by name
  // reveals which element it found.
  return {.objetos = {
              {.nome = "janela", .retangulo = {10, 20, 210, 120}, .tipo = 15},
              {.nome = "a", .retangulo = {20, 30, 60, 50}, .tipo = 2, .cor = 11},
              {.nome = "b", .retangulo = {40, 40, 80, 70}, .tipo = 2, .cor = 12},
              {.nome = "oculto", .retangulo = {20, 30, 60, 50}, .tipo = 2, .flags = 0},
              {.nome = "a", .retangulo = {100, 100, 120, 110}, .tipo = 2, .cor = 14},
          }};
}

TEST(JanelasFixture, RetangulosMovidosPelaJanela) {
  const auto l = ler(modelo_geometria());
  // The position given is where element 0's corner must land, not an offset. Element 0 starts at
  // (10, 20), so the others move by (100, 200).
  const auto j = janela::JanelaNaTela::na_posicao(l, 110, 220, janela::JanelaNaTela::sem_acoes());
  EXPECT_EQ(janela::LayoutJanela::retangulo(j, "janela"), (Retangulo{110, 220, 310, 320}));
  // Two elements are called "a"; the lookup returns the first, {20, 30, 60, 50} moved by (100,
  // 200).
  EXPECT_EQ(janela::LayoutJanela::retangulo(j, "a"), (Retangulo{120, 230, 160, 250}));
  // Lookup by name ignores visibility, unlike the hit tests further down.
  EXPECT_EQ(janela::LayoutJanela::retangulo(j, "oculto"), (Retangulo{120, 230, 160, 250}));
  // Names are case-sensitive.
  EXPECT_EQ(janela::LayoutJanela::retangulo(j, "A"), std::nullopt);
  const auto rc = janela::LayoutJanela::retangulo_e_cor(j, "b");
  ASSERT_TRUE(rc.has_value());
  EXPECT_EQ(rc->first, (Retangulo{140, 240, 180, 270}));
  EXPECT_EQ(rc->second, 12);

  bool faltou = false;
  // The names are out of layout order on purpose: the rectangles must come back in the order asked
  // for. Here -10 and 5 are a plain offset, so "b" at {40, 40, 80, 70} becomes {30, 45, 70, 75}.
  const std::vector<std::string_view> todos{"b", "janela", "a"};
  EXPECT_EQ(janela::LayoutJanela::retangulos(l, todos, -10, 5, faltou),
            (std::vector<Retangulo>{{30, 45, 70, 75}, {0, 25, 200, 125}, {10, 35, 50, 55}}));
  EXPECT_FALSE(faltou);
  // The search stops at the first unknown name: "a" is returned, "nada" sets faltou, and "b" is
  // left out although it exists.
  const std::vector<std::string_view> com_falta{"a", "nada", "b"};
  EXPECT_EQ(janela::LayoutJanela::retangulos(l, com_falta, 0, 0, faltou),
            (std::vector<Retangulo>{{20, 30, 60, 50}}));
  EXPECT_TRUE(faltou);
}

TEST(JanelasFixture, DeslocamentoDaVoltaEm16Bits) {
  const ModeloJanela m{.objetos = {{.nome = "j", .retangulo = {-30000, 0, -29000, 10}},
                                   {.nome = "e", .retangulo = {-32000, 5, -31000, 6}}}};
  const auto l = ler(m);
  const auto j = janela::JanelaNaTela::na_posicao(l, 30000, 0, janela::JanelaNaTela::sem_acoes());
  // Element 0 still lands exactly where it was asked to, because the wrap undoes itself: -30000 -
  // 5536 = -35536, which in 16 bits is 30000.
  EXPECT_EQ(janela::LayoutJanela::retangulo(j, "j"), (Retangulo{30000, 0, 31000, 10}));
  // The offset 30000 - (-30000) wraps to -5536; -32000 - 5536 wraps again to 28000.
  EXPECT_EQ(janela::LayoutJanela::retangulo(j, "e"), (Retangulo{28000, 5, 29000, 6}));
}

TEST(JanelasFixture, ElementosSobOPonto) {
  const auto l = ler(modelo_geometria());
  // Element 0 has an action too, yet none of the rows below expects its value 1: the window itself
  // is never a target.
  const janela::MapaDeAcoes acoes{{"b", 7}, {"a", 3}, {"oculto", 9}, {"janela", 1}};
  // With an action only on "b", a point covered by "a" as well must still find 7, so elements
  // without an action are passed over.
  const janela::MapaDeAcoes so_b{{"b", 7}};
  // For the difference between acao_no_ponto, which skips the hidden element, and
  // acao_no_ponto_todos, which accepts it.
  const janela::MapaDeAcoes so_oculto{{"oculto", 9}, {"janela", 1}};
  // Offset (100, 200): "a" covers 120..159 x 230..249, "b" 140..179 x 240..269.
  const auto j = janela::JanelaNaTela::na_posicao(l, 110, 220, acoes);
  const auto jb = janela::JanelaNaTela::na_posicao(l, 110, 220, so_b);
  const auto jo = janela::JanelaNaTela::na_posicao(l, 110, 220, so_oculto);
  using V = std::vector<std::string>;
  // A screen point and what each query must answer there. At (150, 245) both "a" and "b" are hit:
  // the topmost is "b", index 2, but the action is 3, that of "a", so the action does not follow
  // the topmost element.
  struct Caso {
    std::int32_t x, y;
    V nomes;
    // Index of the last visible element under the point, or 0 for none, which is unambiguous
    // because element 0 never counts. At (120, 230) it is 1, although the hidden element 3 has the
    // same rectangle.
    std::size_t topo;
    // 255 stands for no action. The suffixes tell which action map the window was built with.
    std::uint8_t acao, acao_b, acao_oculto, acao_todos_oculto;
  };
  const std::vector<Caso> casos{
      {150, 245, V{"a", "b"}, 2, 3, 7, 255, 9},
      {120, 230, V{"a"}, 1, 3, 255, 255, 9},    // x0 and y0 are inside
      {160, 245, V{"b"}, 2, 7, 7, 255, 255},    // x1 of "a" is outside
      {150, 250, V{"b"}, 2, 7, 7, 255, 255},    // y1 of "a" is outside
      {115, 225, V{}, 0, 255, 255, 255, 255},   // element 0 alone never counts
      {210, 300, V{"a"}, 4, 3, 255, 255, 255},  // the second "a"
      {220, 310, V{}, 0, 255, 255, 255, 255},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(fmt::format("({}, {})", c.x, c.y));
    EXPECT_EQ(janela::LayoutJanela::elemento_no_ponto(j, c.x, c.y), c.nomes);
    EXPECT_EQ(janela::LayoutJanela::topo_no_ponto(j, c.x, c.y), c.topo);
    EXPECT_EQ(janela::LayoutJanela::acao_no_ponto(j, c.x, c.y), c.acao);
    EXPECT_EQ(janela::LayoutJanela::acao_no_ponto(jb, c.x, c.y), c.acao_b);
    EXPECT_EQ(janela::LayoutJanela::acao_no_ponto(jo, c.x, c.y), c.acao_oculto);
    EXPECT_EQ(janela::LayoutJanela::acao_no_ponto_todos(jo, c.x, c.y), c.acao_todos_oculto);
  }
}

// ---- Colour and position tables ----

TEST(JanelasFixture, TabelaDeCores) {
  const std::vector<fixture::CorElemento> entradas{{1, 2, 3}, {4, 5, 5}, {255, 0, 128}};
  const auto objs = fixture::objetos_de_cores(entradas);
  // The table is stored as two objects: a header with the count under id 128 and the entries under
  // id 129.
  ASSERT_EQ(objs.size(), 2u);
  EXPECT_EQ(objs[0].id, 128);
  EXPECT_EQ(objs[1].id, 129);
  const auto cores = janela::verificar_tabela_de_cores(objs[0].dados, objs[1].dados);
  ASSERT_TRUE(cores.has_value()) << cores.error();
  EXPECT_EQ(*cores, (std::vector<janela::CorElemento>{{1, 2, 3}, {4, 5, 5}, {255, 0, 128}}));

  // Entries past the count are ignored; a count of 0 gives no entries.
  auto longa = objs[1].dados;
  // Six bytes are exactly one more entry, so a reader that went by the table's length instead of
  // the count would return four.
  longa.insert(longa.end(), 6, 9);
  EXPECT_EQ(janela::verificar_tabela_de_cores(objs[0].dados, longa)->size(), 3u);
  const auto nada = janela::verificar_tabela_de_cores(fixture::cabecalho_de_cores(0), Bytes{});
  ASSERT_TRUE(nada.has_value()) << nada.error();
  EXPECT_TRUE(nada->empty());

  // One entry too few is not the only way to fail: a header cut to 3 bytes is rejected before the
  // table matters.
  const Bytes curto(objs[0].dados.begin(), objs[0].dados.begin() + 3);
  EXPECT_EQ(janela::verificar_tabela_de_cores(curto, objs[1].dados).error(),
            "color header too short");
  // Entries take 6 bytes each, so two of them give 12 bytes where the header's count of 3 asks for
  // 18.
  const auto tabela = fixture::tabela_de_cores(std::span(entradas).first(2));
  EXPECT_EQ(janela::verificar_tabela_de_cores(objs[0].dados, tabela).error(),
            "color table has 12 bytes, expected 18");
}

TEST(JanelasFixture, TabelaDePosicoes) {
  std::vector<fixture::PosicaoTabela> slots;
  for (std::uint16_t s = 0; s < 40; ++s) {
    // The values go beyond what a byte or a signed 16-bit number can hold: y starts at 65535 and
    // the height reaches 39 << 9 = 19968. Each field uses its own formula, so swapped fields or
    // slots are noticed.
    slots.push_back({static_cast<std::uint16_t>(s * 11), static_cast<std::uint16_t>(65535 - s),
                     static_cast<std::uint16_t>(300 + s), static_cast<std::uint16_t>(s << 9)});
  }
  auto bytes = fixture::tabela_de_posicoes(slots);
  // 40 slots of four 16-bit values, 8 bytes each.
  ASSERT_EQ(bytes.size(), 320u);
  const auto confere = [&](const janela::TabelaDePosicoes& t) {
    for (std::size_t s = 0; s < 40; ++s) {
      EXPECT_EQ(t[s],
                (janela::PosicaoTabela{slots[s].x, slots[s].y, slots[s].largura, slots[s].altura}))
          << s;
    }
  };
  auto t = janela::ler_tabela_de_posicoes(bytes);
  ASSERT_TRUE(t.has_value()) << t.error();
  confere(*t);

  bytes.resize(400, 0x77);  // bytes after 320 are ignored
  t = janela::ler_tabela_de_posicoes(bytes);
  ASSERT_TRUE(t.has_value()) << t.error();
  confere(*t);

  // One byte short of the 40 slots; unlike extra bytes, missing ones are an error.
  bytes.resize(319);
  EXPECT_EQ(janela::ler_tabela_de_posicoes(bytes).error(), "position table too short");
}

// ---- Through a bank ----

TEST(JanelasFixture, ObjetosNumBanco) {
  const auto modelo = modelo_geometria();
  std::vector<fixture::ObjetoBanco> objetos = fixture::objetos_janela(300, modelo);
  // One object goes in compressed and the rest as they are, so the reads below cover both ways of
  // storing an object.
  objetos[0].comprimido = true;
  const std::vector<fixture::CorElemento> cores{{1, 2, 3}};
  for (auto& o : fixture::objetos_de_cores(cores)) objetos.push_back(o);
  // No slots are given, but the reader refuses fewer than 320 bytes, so the check at the end also
  // requires the writer to fill up the table.
  objetos.push_back(fixture::objeto_tabela_de_posicoes(5, {}));
  const auto arquivos = fixture::escrever_banco(objetos);
  const auto banco =
      engine::formats::banco::BancoObjetos::ler_indice("TESTE", arquivos.ndx, arquivos.dat);
  ASSERT_TRUE(banco.has_value()) << banco.error();
  // The lookup has two layers: the outer one fails on an error, the inner one is empty when there
  // is no such object. Either is recorded with its id and type, and an empty buffer is returned so
  // that the test can go on.
  const auto objeto = [&](std::uint16_t id, std::uint8_t tipo) {
    auto o = banco->objeto(id, tipo);
    EXPECT_TRUE(o.has_value() && o->has_value()) << id << "/" << int{tipo};
    return o && *o ? **o : Bytes{};
  };
  const auto layout = objeto(300, 0);
  const auto nomes = objeto(300, 1);
  const auto l = janela::LayoutJanela::ler(layout, engine::formats::Span(nomes));
  ASSERT_TRUE(l.has_value()) << l.error();
  EXPECT_EQ(l->elementos.size(), modelo.objetos.size());
  EXPECT_EQ(l->elementos[2].nome, "b");
  EXPECT_TRUE(janela::verificar_tabela_de_cores(objeto(128, 0), objeto(129, 0)).has_value());
  EXPECT_TRUE(janela::ler_tabela_de_posicoes(objeto(5, 9)).has_value());
}

// ---- String lists ----

TEST(JanelasFixture, ListaDeTextos) {
  const std::vector<std::string> textos{"Ant", "", "Fêmea"};
  // After the filler byte and the count of 3, each text is a length byte followed by its
  // characters. "Fêmea" is 6 bytes in UTF-8 but is written in Latin-1, with ê as the single byte
  // 0xEA, so its length is 5. The empty text is just a length of 0.
  const Bytes esperado{kEnchimento, 3, 3, 'A', 'n', 't', 0, 5, 'F', 0xEA, 'm', 'e', 'a'};
  EXPECT_EQ(fixture::lista_de_textos(textos), esperado);
  EXPECT_EQ(fixture::lista_de_textos(std::vector<std::string>{}), (Bytes{kEnchimento, 0}));
}

// ---- Drawing ----

constexpr std::uint8_t kFundoQuadro = 0xEE;

// Indexed by an element's colour. The drawing cases use the first value for outlines and letters
// and the other two as the fill pair: index 2 fills with 7 and 8 and writes with 6. Index 3 is
// past the end, and its case expects 15 for both fill values.
const std::vector<janela::CorElemento> kCores{{1, 2, 3}, {4, 5, 5}, {6, 7, 8}};

Fonte fonte_de_teste(bool negrito) {
  auto f = engine::formats::fonte::ler_fnt(fixture::escrever_fnt(fixture::fnt_teste()));
  EXPECT_TRUE(f.has_value()) << f.error();
  if (negrito) f->marcar_negrito();
  return *f;
}

// Slot 0 a plain font, slot 1 empty, slot 2 the same font in bold.
const std::vector<engine::formats::fonte::FonteCarregada>& fontes() {
  // Built once and kept for the whole run, which matters because the drawing cases hold a
  // reference to it.
  static const std::vector<engine::formats::fonte::FonteCarregada> f{
      fixture::fonte_carregada(fonte_de_teste(false)), nullptr,
      fixture::fonte_carregada(fonte_de_teste(true))};
  return f;
}

// Pixels count upwards from base and wrap at 16, so a bitmap that is shifted or drawn with the
// wrong width does not match. With base 3 the row starts 3, 4, 5.
Bitmap bitmap_de_teste(std::size_t largura, std::size_t altura, std::uint8_t base) {
  Bitmap b{.pixels = {}, .largura = largura, .altura = altura};
  for (std::size_t i = 0; i < largura * altura; ++i) {
    b.pixels.push_back(static_cast<std::uint8_t>((base + i) % 16));
  }
  return b;
}

// The lookup handed to the drawing code. The two bitmaps differ in size and content, so picking
// the wrong one is visible; any other id, such as 98 or 99, counts as missing.
std::optional<Bitmap> bitmaps(std::uint16_t id) {
  if (id == 40) return bitmap_de_teste(7, 5, 3);
  if (id == 41) return bitmap_de_teste(4, 9, 10);
  return std::nullopt;
}

// Takes the bytes as they are, which is enough because the texts in the cases are plain ASCII.
Bytes codigos(std::string_view s) {
  return {s.begin(), s.end()};
}

// What the drawing rules make of one element: the primitives it calls, with the element's
// rectangle already moved to the screen, and whether its name comes back to the caller.
struct CasoDesenho {
  // Also becomes the element's name, so it identifies the case in a failure and is what the
  // drawing call must hand back.
  const char* nome;
  ObjetoJanela objeto;
  std::function<void(Quadro&, Retangulo)> esperado;
  // True for texts the drawing code leaves to its caller: one whose font slot is empty and one
  // containing "%d". The second still gets its background filled; only the letters are left out.
  bool devolvido = false;
};

// Some rules are easy to miss. The second-colour flag makes a fill use cor_alternativa, but makes
// a two-bitmap element show its first bitmap; without the flag the second is shown. A missing
// single bitmap is replaced by a flat fill, while a missing bitmap of a pair draws nothing. A font
// number of 9, beyond the three slots, uses slot 2.
std::vector<CasoDesenho> casos_desenho() {
  using namespace fixture;
  const Retangulo r{30, 40, 70, 60};
  // Refers to the static list, so the lambdas that capture it stay valid after this function
  // returns.
  const auto& f = fontes();
  const auto nada = [](Quadro&, Retangulo) {};
  return {
      {"preenchimento",
       {.retangulo = r, .tipo = 2, .cor = 2},
       [](Quadro& q, Retangulo m) { q.preencher(m, 7, 8); }},
      {"segunda cor",
       {.retangulo = r, .tipo = 2, .flags = kVisivel | kSegundaCor, .cor = 2, .cor_alternativa = 1},
       [](Quadro& q, Retangulo m) { q.preencher(m, 5, 5); }},
      {"cor fora da tabela",
       {.retangulo = r, .tipo = 2, .cor = 3},
       [](Quadro& q, Retangulo m) { q.preencher(m, 15, 15); }},
      {"invisivel", {.retangulo = r, .tipo = 2, .flags = kSegundaCor, .cor = 2}, nada},
      {"bitmap",
       {.retangulo = r, .tipo = 6, .cor = 2, .dados = dados_bitmap(40)},
       [](Quadro& q, Retangulo m) { q.desenhar(*bitmaps(40), m.x0, m.y0); }},
      {"bitmap ausente",
       {.retangulo = r, .tipo = 6, .cor = 2, .dados = dados_bitmap(99)},
       [](Quadro& q, Retangulo m) { q.preencher(m, 7, 7); }},
      {"dois bitmaps, o segundo",
       {.retangulo = r, .tipo = 13, .dados = dados_dois_bitmaps(40, 41)},
       [](Quadro& q, Retangulo m) { q.desenhar(*bitmaps(41), m.x0, m.y0); }},
      {"dois bitmaps, o primeiro",
       {.retangulo = r,
        .tipo = 13,
        .flags = kVisivel | kSegundaCor,
        .dados = dados_dois_bitmaps(40, 41)},
       [](Quadro& q, Retangulo m) { q.desenhar(*bitmaps(40), m.x0, m.y0); }},
      {"dois bitmaps ausentes",
       {.retangulo = r, .tipo = 13, .dados = dados_dois_bitmaps(40, 98)},
       nada},
      {"contorno",
       {.retangulo = r, .tipo = 15, .cor = 1},
       [](Quadro& q, Retangulo m) { q.contorno(m, 4); }},
      {"relevo",
       {.retangulo = r, .tipo = 19, .cor = 2, .dados = dados_relevo(3)},
       [](Quadro& q, Retangulo m) { q.relevo(m, 3, false); }},
      {"relevo afundado",
       {.retangulo = r, .tipo = 20, .cor = 2, .dados = dados_relevo(1)},
       [](Quadro& q, Retangulo m) { q.relevo(m, 1, true); }},
      {"relevo cheio",
       {.retangulo = r, .tipo = 21, .cor = 2, .dados = dados_relevo(2)},
       [](Quadro& q, Retangulo m) {
         // The fill has to come first, because it covers the whole rectangle and would wipe out
         // the relief edges.
         q.preencher(m, 7, 8);
         q.relevo(m, 2, false);
       }},
      {"relevo cheio afundado",
       {.retangulo = r, .tipo = 22, .cor = 0},
       [](Quadro& q, Retangulo m) {
         q.preencher(m, 2, 3);
         // This object has no payload, so the thickness is 0, as for the 40-byte relief in the
         // parsing test.
         q.relevo(m, 0, true);
       }},
      {"texto 5",
       {.retangulo = r,
        .tipo = 5,
        .flags = kVisivel | alinhamento(1),
        .cor = 2,
        .dados = dados_texto(5, 0, "ABCA")},
       [&f](Quadro& q, Retangulo m) {
         q.preencher(m, 7, 8);
         // Colour 2 is {6, 7, 8}: the letters use 6, and the second value 7 is passed along with
         // it. The 1 before them is the alignment from the flags.
         q.escrever(m, *f[0], codigos("ABCA"), 1, 6, 7);
       }},
      {"texto 9",
       {.retangulo = r,
        .tipo = 9,
        .flags = kVisivel | alinhamento(2),
        .cor = 0,
        .dados = dados_texto(9, 0, "DAB")},
       [&f](Quadro& q, Retangulo m) { q.escrever(m, *f[0], codigos("DAB"), 2, 1, 2); }},
      {"texto 16 centrado",
       {.retangulo = r,
        .tipo = 16,
        .flags = kVisivel | alinhamento(3),
        .cor = 2,
        .dados = dados_texto(16, 0, "CAD")},
       [&f](Quadro& q, Retangulo m) { q.escrever(m, *f[0], codigos("CAD"), 3, 6, 7); }},
      {"texto 17",
       {.retangulo = r, .tipo = 17, .cor = 1, .dados = dados_texto(17, 2, "AB")},
       [&f](Quadro& q, Retangulo m) {
         q.preencher(m, 5, 5);
         // The payload names font slot 2, the bold one. With no alignment in the flags, 0 is
         // passed.
         q.escrever(m, *f[2], codigos("AB"), 0, 4, 5);
       }},
      {"fonte 9 usa a 2",
       {.retangulo = r, .tipo = 9, .cor = 0, .dados = dados_texto(9, 9, "BA")},
       [&f](Quadro& q, Retangulo m) { q.escrever(m, *f[2], codigos("BA"), 0, 1, 2); }},
      {"fonte vazia",
       {.retangulo = r, .tipo = 9, .cor = 0, .dados = dados_texto(9, 1, "AB")},
       nada,
       true},
      {"percentagem",
       {.retangulo = r, .tipo = 17, .cor = 2, .dados = dados_texto(17, 0, "A%d")},
       [](Quadro& q, Retangulo m) { q.preencher(m, 7, 8); },
       true},
      {"texto latin-1",
       {.retangulo = r, .tipo = 18, .cor = 2, .dados = dados_texto_latin1("AB")},
       nada},
      {"tipo 0", {.retangulo = r, .tipo = 0, .cor = 2}, nada},
      {"tipo 1", {.retangulo = r, .tipo = 1, .cor = 2}, nada},
      {"outro tipo", {.retangulo = r, .tipo = 7, .cor = 2, .dados = {1}}, nada},
  };
}

// Element 0 at (10, 20), drawn at (5, 7): every rectangle moves by (-5, -13).
constexpr std::int16_t kX = 5;
constexpr std::int16_t kY = 7;
// The literals 5 and 13 are element 0's origin (10, 20) minus kX and kY, so they must change
// together with those constants and kElemento0. The common rectangle {30, 40, 70, 60} becomes {25,
// 27, 65, 47}.
Retangulo movido(Retangulo r) {
  return {static_cast<std::int16_t>(r.x0 - 5), static_cast<std::int16_t>(r.y0 - 13),
          static_cast<std::int16_t>(r.x1 - 5), static_cast<std::int16_t>(r.y1 - 13)};
}

// Kind 0 draws nothing, so in the single-element test this object only sets the offset and every
// changed pixel comes from the case being tested.
const ObjetoJanela kElemento0{.nome = "janela", .retangulo = {10, 20, 90, 80}, .tipo = 0};

// Compares pixel by pixel and turns an index back into coordinates using the row width.
void confere_quadros(const Quadro& obtido, const Quadro& esperado) {
  ASSERT_EQ(obtido.pixels.size(), esperado.pixels.size());
  std::size_t diferentes = 0;
  for (std::size_t i = 0; i < obtido.pixels.size(); ++i) {
    // The counter goes up for every differing pixel, but only the first five are reported, so a
    // badly wrong picture does not flood the log while the total below stays exact.
    if (obtido.pixels[i] != esperado.pixels[i] && ++diferentes <= 5) {
      ADD_FAILURE() << "pixel (" << i % obtido.largura << ", " << i / obtido.largura << ") is "
                    << int{obtido.pixels[i]} << ", expected " << int{esperado.pixels[i]};
    }
  }
  EXPECT_EQ(diferentes, 0u);
}

TEST(JanelasFixture, CadaElementoDesenhadoPelasRegras) {
  for (const auto& c : casos_desenho()) {
    SCOPED_TRACE(c.nome);
    ModeloJanela m{.objetos = {kElemento0, c.objeto}};
    // Replaces the empty name in the case table, so that a returned name can be matched to it.
    m.objetos[1].nome = c.nome;
    const auto l = ler(m);
    auto obtido = Quadro::novo(100, 80, kFundoQuadro);
    const auto devolvidos =
        janela::LayoutJanela::desenhar(obtido, l, kX, kY, kCores, bitmaps, fontes());
    // The expected picture is drawn on an equal background with the primitives themselves, so this
    // test checks which primitives are called and with what, not how they paint.
    auto esperado = Quadro::novo(100, 80, kFundoQuadro);
    c.esperado(esperado, movido(c.objeto.retangulo));
    confere_quadros(obtido, esperado);
    EXPECT_EQ(devolvidos,
              c.devolvido ? std::vector<std::string>{c.nome} : std::vector<std::string>{});
  }
}

TEST(JanelasFixture, LayoutInteiroDesenhadoEmOrdem) {
  // Element 0 is drawn too; the later elements overlap the earlier ones, so the order shows.
  ModeloJanela m{.objetos = {kElemento0}};
  // Here element 0 becomes a fill of colour 1, the pair 5 and 5, to prove that it is painted as
  // well and lies beneath the others.
  m.objetos[0].tipo = 2;
  m.objetos[0].cor = 1;
  std::vector<std::string> nomes_devolvidos;
  auto esperado = Quadro::novo(160, 100, kFundoQuadro);
  esperado.preencher(movido(kElemento0.retangulo), 5, 5);
  std::int16_t passo = 0;
  // Taken by value, since the rectangle is changed before it is used for both the expected picture
  // and the model.
  for (auto c : casos_desenho()) {
    c.objeto.nome = c.nome;
    c.objeto.retangulo.x0 = static_cast<std::int16_t>(c.objeto.retangulo.x0 + passo);
    c.objeto.retangulo.x1 = static_cast<std::int16_t>(c.objeto.retangulo.x1 + passo);
    c.objeto.retangulo.y0 = static_cast<std::int16_t>(c.objeto.retangulo.y0 + passo / 2);
    c.objeto.retangulo.y1 = static_cast<std::int16_t>(c.objeto.retangulo.y1 + passo / 2);
    // Each case moves 3 pixels right and about half that down, because passo / 2 drops the
    // fraction: 0, 1, 3, 4. After 25 cases the last shift is (72, 36), which puts the rectangle's
    // end at (137, 83), still inside the 160 by 100 picture.
    passo = static_cast<std::int16_t>(passo + 3);
    c.esperado(esperado, movido(c.objeto.retangulo));
    // Collected in layout order, the order in which the single drawing call must return them.
    if (c.devolvido) nomes_devolvidos.push_back(c.nome);
    m.objetos.push_back(c.objeto);
  }
  const auto l = ler(m);
  auto obtido = Quadro::novo(160, 100, kFundoQuadro);
  const auto devolvidos =
      janela::LayoutJanela::desenhar(obtido, l, kX, kY, kCores, bitmaps, fontes());
  confere_quadros(obtido, esperado);
  EXPECT_EQ(devolvidos, nomes_devolvidos);
}

}  // namespace
