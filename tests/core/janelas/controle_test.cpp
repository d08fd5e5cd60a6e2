/*
 * Checks the control that splits 65535 into three levels by a point in a triangle, for castas and
 * for tarefas. A click is matched against the named elements: on the triangle it sets the levels
 * and reports that a drag may follow, while on a button it changes the state and reports false.
 * Levels live in the game state; the current preset and the percentage switch live in the window's
 * own state. The drawing turns the same levels back into a marker, three bars and figures. The
 * last test feeds random layouts and states through input and drawing together.
 */
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/janelas/controle.hpp"
#include "fixture/fonte_de_teste.hpp"

namespace {

namespace jc = engine::core::janelas_controle;
using engine::formats::bitmap::Bitmap;
using engine::formats::fonte::Fonte;
using engine::formats::janela::CorElemento;
using engine::formats::janela::Deslocamento;
using engine::formats::janela::ElementoJanela;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using engine::rules::estado::Estado;
using jc::TipoControle;
using Niveis = std::array<std::uint16_t, 3>;

// Added to an element's rectangle to get screen coordinates. Right and bottom edges are exclusive,
// which is why the triangle's last column is 111 + 5 - 1 = 115 and its last row 61 + 7 - 1 = 67.
constexpr Deslocamento kOrigem{5, 7};
// The triangle element (10, 10, 111, 61) moved by kOrigem: L 15, R 115, T 17, B 67, M 65.
constexpr std::int32_t L = 15, R = 115, T = 17, B = 67, M = 65;

ElementoJanela el(std::string nome, Retangulo r, std::uint8_t cor = 0) {
  ElementoJanela e;
  e.nome = std::move(nome);
  e.retangulo = r;
  e.flags = engine::formats::janela::kFlagVisivel;
  e.cor = cor;
  return e;
}

// Tests reach these elements by index as well as by name: 1 is the triangle, 6 and 7 are the
// automatic and manual buttons, and 8 to 10 are the presets. Inserting an element before them
// breaks those checks.
std::vector<ElementoJanela> modelo() {
  return {
      el("", {0, 0, 300, 180}),         el("tri", {10, 10, 111, 61}),
      el("graf", {150, 20, 199, 80}),   el("n0", {10, 70, 40, 80}, 1),
      el("n1", {50, 70, 80, 80}, 1),    el("n2", {90, 70, 120, 80}, 7),
      el("auto", {130, 100, 150, 110}), el("manual", {160, 100, 180, 110}),
      el("c0", {130, 120, 140, 130}),   el("c1", {150, 120, 160, 130}),
      el("c2", {170, 120, 180, 130}),   el("alt", {10, 90, 120, 100}),
  };
}

// The names must match modelo(), except "nada", which has no element there. "alt" is listed twice
// on purpose of the toggle check: one click on it must still flip the figures only once.
jc::ConfigControle config() {
  jc::ConfigControle c;
  c.janela = 0x11C;
  c.titulo = "Castes";
  c.objeto_triangulo = "tri";
  c.objeto_graficos = "graf";
  c.objetos_niveis = {"n0", "n1", "n2"};
  c.objeto_auto = "auto";
  c.objeto_manual = "manual";
  c.objetos_conjuntos = {"c0", "c1", "c2"};
  c.objetos_alternar = {"nada", "alt", "alt"};
  c.cores_barras = {40, 41, 42};
  return c;
}

// make_unique value-initialises the state. Tests count on the levels and IdealCaste starting at
// zero when they check that the other control's variables were left alone.
std::unique_ptr<Estado> estado() {
  return std::make_unique<Estado>();
}

struct Bancada {
  std::vector<ElementoJanela> elementos = modelo();
  jc::ConfigControle cfg = config();
  jc::EstadoControle janela;
  std::unique_ptr<Estado> e = estado();

  // True means the click landed in the triangle and a drag begins. Buttons give false even when
  // they changed something, so their effect has to be read from the state.
  bool clicar(std::int32_t x, std::int32_t y, TipoControle t = TipoControle::castas) {
    return jc::clique(elementos, kOrigem, cfg, janela, *e, t, x, y);
  }
  void arrastar(std::int32_t x, std::int32_t y, TipoControle t = TipoControle::castas) {
    jc::arrastar_controle(elementos, kOrigem, cfg, janela, *e, t, x, y);
  }
  Niveis niveis(TipoControle t = TipoControle::castas) const { return jc::niveis(*e, t); }
};

// IdealCaste holds percentages in another order than the levels: level 1, level 2, then level 0
// split in half over the last two entries. For the middle point, 15729, 17039 and 32767 become 24,
// 26 and 25 + 25, adding up to 100. Points outside the triangle are pulled back to it, so a drag
// may leave it.
TEST(Controles, ArrastoPeloTrianguloDaOsNiveis) {
  struct Caso {
    const char* nome;
    std::int32_t x, y;
    Niveis esperado;
    std::array<std::int16_t, 4> ideal;
  };
  const Caso casos[] = {
      {"apice", M, T, {65535, 0, 0}, {0, 0, 50, 50}},
      {"acima do apice", M + 30, T - 40, {65535, 0, 0}, {0, 0, 50, 50}},
      {"canto esquerdo", L, B, {0, 65535, 0}, {100, 0, 0, 0}},
      {"canto direito", R, B, {0, 0, 65535}, {0, 100, 0, 0}},
      {"abaixo e fora", R + 50, B + 50, {0, 0, 65535}, {0, 100, 0, 0}},
      // Row 24 of 48: A = 32767, s = 24, rw = 52, off = 26, Bv = 26 × 32768 / 50.
      {"meio", M, T + 24, {32767, 15729, 17039}, {24, 26, 25, 25}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Bancada b;
    b.arrastar(c.x, c.y);
    EXPECT_EQ(b.niveis(), c.esperado);
    EXPECT_EQ(b.e->castas.IdealCaste, c.ideal);
    // The drag also writes the current preset slot; tarefas has its own levels and no IdealCaste.
    EXPECT_EQ((Niveis{b.e->castas.casteSetLevels[0], b.e->castas.casteSetLevels[1],
                      b.e->castas.casteSetLevels[2]}),
              c.esperado);
    Bancada t;
    t.arrastar(c.x, c.y, TipoControle::tarefas);
    EXPECT_EQ(t.niveis(TipoControle::tarefas), c.esperado);
    EXPECT_EQ(t.niveis(TipoControle::castas), (Niveis{}));
    EXPECT_EQ(t.e->castas.IdealCaste, (std::array<std::int16_t, 4>{}));
  }
}

TEST(Controles, ArrastoParaForaDoLadoFicaNaBorda) {
  // Beside the triangle the row's share stays and the whole rest goes to that side's corner.
  for (std::int32_t y = T - 5; y < B + 5; ++y) {
    SCOPED_TRACE(y);
    Bancada meio, esquerda, direita;
    meio.arrastar(M, y);
    esquerda.arrastar(L - 500, y);
    direita.arrastar(R + 500, y);
    // The share of the row at height y. With y = T + 24 it is 32767, the rest is 32768, and the
    // two sides must give {32767, 32768, 0} and {32767, 0, 32768}.
    const std::uint16_t a = meio.niveis()[0];
    const std::uint16_t resto = static_cast<std::uint16_t>(65535 - a);
    if (meio.niveis()[1] == 0 && meio.niveis()[2] == 0) {  // the apex rows: no width left
      EXPECT_EQ(esquerda.niveis(), meio.niveis());
      EXPECT_EQ(direita.niveis(), meio.niveis());
    } else {
      EXPECT_EQ(esquerda.niveis(), (Niveis{a, resto, 0}));
      EXPECT_EQ(direita.niveis(), (Niveis{a, 0, resto}));
    }
  }
}

TEST(Controles, CliqueNoApiceComecaArrastoEDesligaAutomatico) {
  Bancada b;
  b.e->castas.CasteAuto = 1;
  EXPECT_TRUE(b.clicar(M, T));
  EXPECT_EQ(b.niveis(), (Niveis{65535, 0, 0}));
  EXPECT_EQ(b.e->castas.IdealCaste, (std::array<std::int16_t, 4>{0, 0, 50, 50}));
  EXPECT_EQ(b.e->castas.CasteAuto, 0);

  // Outside the triangle (beside the apex, on the base row) nothing happens.
  Bancada c;
  // Recognisable levels and automatic mode switched on, so that a write by a click that should
  // miss would show.
  c.e->castas.casteLevels = {1, 2, 3};
  c.e->castas.CasteAuto = 1;
  EXPECT_FALSE(c.clicar(M + 1, T));
  EXPECT_FALSE(c.clicar(L, B));
  EXPECT_FALSE(c.clicar(0, 0));
  EXPECT_EQ(c.niveis(), (Niveis{1, 2, 3}));
  EXPECT_EQ(c.e->castas.CasteAuto, 1);
}

TEST(Controles, TrianguloSemInteriorNaoDivide) {
  // One row, two rows, inverted and zero-width triangles: no inside, and drags stay defined.
  const Retangulo triangulos[] = {
      {10, 10, 111, 11}, {10, 10, 111, 12}, {10, 60, 111, 10},
      {10, 10, 11, 61},  {50, 10, 10, 61},  {0, 0, 0, 0},
  };
  for (const Retangulo& r : triangulos) {
    SCOPED_TRACE(testing::Message() << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1);
    Bancada b;
    b.elementos[1].retangulo = r;
    const jc::Triangulo t = jc::Triangulo::de(r, kOrigem);
    for (std::int32_t y = r.y0 - 3; y < r.y1 + 10; ++y) {
      for (std::int32_t x = r.x0 - 3; x < r.x1 + 10; x += 3) {
        // A rectangle two rows high runs from 17 to 18 on screen, so B - T is 1 and no row lies
        // between its edges: a click must not start a drag. For the taller, one-column triangle
        // the result is left open and the calls only have to complete.
        if (t.B - t.T <= 1) {
          ASSERT_FALSE(b.clicar(x + kOrigem.dx, y + kOrigem.dy));
        } else {
          b.clicar(x + kOrigem.dx, y + kOrigem.dy);
        }
        b.arrastar(x + kOrigem.dx, y + kOrigem.dy);
      }
    }
  }
  // Without a triangle element a drag changes nothing.
  Bancada sem;
  sem.cfg.objeto_triangulo = "ausente";
  sem.e->castas.casteLevels = {7, 8, 9};
  sem.arrastar(M, T);
  EXPECT_FALSE(sem.clicar(M, T));
  EXPECT_EQ(sem.niveis(), (Niveis{7, 8, 9}));
}

TEST(Controles, BotoesAutomaticoManualConjuntosEAlternar) {
  Bancada b;
  const Niveis antes{100, 200, 65235};
  const Niveis conjunto1{1000, 2000, 62535};
  // Both sets of levels add up to 65535. casteSetLevels is one flat array with three entries per
  // preset, so preset 1 occupies indices 3 to 5.
  b.e->castas.casteLevels = antes;
  b.e->castas.casteSetLevels[3] = conjunto1[0];
  b.e->castas.casteSetLevels[4] = conjunto1[1];
  b.e->castas.casteSetLevels[5] = conjunto1[2];

  EXPECT_FALSE(b.clicar(140, 110));  // auto
  EXPECT_EQ(b.e->castas.CasteAuto, 1);
  EXPECT_FALSE(b.clicar(170, 110));  // manual
  EXPECT_EQ(b.e->castas.CasteAuto, 0);

  // Switched on again because the manual button has just cleared it; otherwise the check that a
  // preset ends automatic mode would prove nothing.
  b.e->castas.CasteAuto = 1;
  EXPECT_FALSE(b.clicar(160, 130));  // preset 1
  EXPECT_EQ(b.janela.conjunto_atual, 1u);
  EXPECT_EQ(b.niveis(), conjunto1);
  EXPECT_EQ(b.e->castas.CasteAuto, 0);

  b.e->castas.CasteAuto = 1;
  // The test never fills slot 0, so getting the first levels back shows that choosing preset 1
  // stored the current levels in the slot being left before loading its own.
  EXPECT_FALSE(b.clicar(140, 130));  // preset 0 brings back the levels before preset 1
  EXPECT_EQ(b.janela.conjunto_atual, 0u);
  EXPECT_EQ(b.niveis(), antes);
  EXPECT_EQ(b.e->castas.CasteAuto, 0);
  EXPECT_EQ(b.e->castas.casteSetLevels[4], conjunto1[1]);

  // Presets act on tarefas' own variables.
  b.e->castas.modeLevels = {5, 6, 7};
  b.clicar(180, 130, TipoControle::tarefas);
  EXPECT_EQ((Niveis{b.e->castas.modeSetLevels[0], b.e->castas.modeSetLevels[1],
                    b.e->castas.modeSetLevels[2]}),
            (Niveis{5, 6, 7}));
  EXPECT_EQ(b.niveis(), antes);

  // The toggling area flips the figures; twice shows percentages again.
  EXPECT_TRUE(b.janela.mostrar_percentual);
  // The point less the origin is (20, 93), inside "alt".
  b.clicar(25, 100);
  EXPECT_FALSE(b.janela.mostrar_percentual);
  b.clicar(25, 100);
  EXPECT_TRUE(b.janela.mostrar_percentual);

  // The right and bottom edges of a button are outside it.
  b.e->castas.CasteAuto = 0;
  b.clicar(150 + kOrigem.dx, 105 + kOrigem.dy);
  b.clicar(140 + kOrigem.dx, 110 + kOrigem.dy);
  EXPECT_EQ(b.e->castas.CasteAuto, 0);
}

TEST(Controles, MarcarBotoes) {
  struct Caso {
    std::int16_t automatico;
    std::size_t conjunto;
    bool auto_, manual;
    std::array<bool, 3> conjuntos;
  };
  const Caso casos[] = {
      {1, 1, true, false, {false, false, false}},
      {0, 1, false, true, {false, true, false}},
      {0, 0, false, true, {true, false, false}},
  };
  for (const Caso& c : casos) {
    Bancada b;
    // Sets the flag on every element first, so marcar_botoes has to clear the buttons that are not
    // pressed as well as set those that are. In automatic mode no preset may look pressed,
    // whatever conjunto_atual says.
    for (ElementoJanela& e : b.elementos) e.flags |= engine::formats::janela::kFlagAlternativo;
    b.e->castas.CasteAuto = c.automatico;
    b.janela.conjunto_atual = c.conjunto;
    jc::marcar_botoes(b.elementos, b.cfg, b.janela, *b.e, TipoControle::castas);
    const auto premido = [&](std::size_t i) {
      return (b.elementos[i].flags & engine::formats::janela::kFlagAlternativo) != 0;
    };
    EXPECT_EQ(premido(6), c.auto_);
    EXPECT_EQ(premido(7), c.manual);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(premido(8 + i), c.conjuntos[i]);
    EXPECT_TRUE(premido(1)) << "other elements keep their flag";
    EXPECT_TRUE(b.elementos[6].visivel());
  }
}

// Percentages are rounded: 32767 of 65535 is 49.999 and reads "50%". Counts are cut towards zero:
// 32768 × 3 / 65535 is just over 1.5 and reads "1", and a tiny negative share reads "0" with no
// sign.
TEST(Controles, Figuras) {
  struct Caso {
    std::uint16_t nivel;
    bool percentual;
    std::int64_t total;
    const char* texto;
  };
  const Caso casos[] = {
      {65535, true, 0, "100%"}, {0, true, 0, "0%"},       {32767, true, 0, "50%"},
      {65535, false, 0, "0"},   {12345, false, 0, "0"},   {65535, false, 37, "37"},
      {32768, false, 3, "1"},   {65535, false, -3, "-3"}, {1, false, -1, "0"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(jc::figura(c.nivel, c.percentual, c.total), c.texto) << c.nivel << " " << c.total;
  }
  Bancada b;
  b.e->colonia_preta.CastePop[0] = 40;
  // Only the first three entries count towards the total for tarefas, 10 + 20 + 30 = 60; the 99s
  // would show up if more were added.
  b.e->colonia_preta.ModePop = {10, 20, 30, 99, 99, 99};
  EXPECT_EQ(jc::total(*b.e, TipoControle::castas), 40);
  EXPECT_EQ(jc::total(*b.e, TipoControle::tarefas), 60);
}

// The drawing fixture: the marker a 4 × 4 bitmap of colour 9 with one transparent pixel.
struct Desenho {
  Bancada b;
  // In order: marker bitmap 7, transparent colour 0, marker offset (1, 2), font index 1, bar
  // outline 33 and bar background 34.
  jc::AparenciaControle aparencia{7, 0, {1, 2}, 1, 33, 34};
  std::vector<engine::formats::fonte::FonteCarregada> fontes;
  std::vector<CorElemento> cores{{1, 2, 3}, {20, 21, 22}};
  Retangulo cliente{0, 0, 320, 200};
  Quadro q = Quadro::novo(320, 200, 0);

  Desenho() {
    // Index 0 is an empty font slot, used below to draw without figures.
    fontes.emplace_back(nullptr);
    // Glyphs 2 wide and 5 high, inked over their top two rows only, so paper shows below.
    fontes.push_back(
        fixture::fonte_carregada(teste_janelas::fonte_solida(5, 5, 2, [](char) { return 2; })));
  }
  static std::optional<Bitmap> marca(std::uint16_t id) {
    if (id != 7) return std::nullopt;
    Bitmap m{engine::Bytes(16, 9), 4, 4};
    m.pixels[0] = 0;
    return m;
  }
  void desenhar(TipoControle t = TipoControle::castas) {
    jc::desenhar_niveis(q, cliente, b.elementos, kOrigem, b.cfg, aparencia, b.janela, *b.e, t,
                        marca, fontes, cores);
  }
  std::uint8_t px(std::int32_t x, std::int32_t y) const { return *q.pixel(x, y); }
};

TEST(Controles, DesenhoMarcadorEBarras) {
  Desenho d;
  d.b.e->castas.casteLevels = {65535, 0, 0};
  // A clip far from the control: the marker and bars must appear in spite of it, and it must be
  // the same afterwards.
  d.q.recorte = Retangulo{1, 1, 2, 2};
  d.desenhar();
  EXPECT_EQ(d.q.recorte, (Retangulo{1, 1, 2, 2})) << "the clip is put back";

  // Marker at the apex: mx = L + 50, my = T; drawn at (mx + 1 − 2 + 2, my + 2 − 2).
  const std::int32_t mx = L + 50 + 1, my = T;
  EXPECT_EQ(d.px(mx, my), 0) << "transparent pixel";
  EXPECT_EQ(d.px(mx + 1, my), 9);
  EXPECT_EQ(d.px(mx + 3, my + 3), 9);
  EXPECT_EQ(d.px(mx + 4, my), 0);

  // Graph (155, 27, 204, 87): bw 10, Hb 58, base 85. Bar 0 full, bars 1 and 2 empty.
  EXPECT_EQ(d.px(155, 27), 33);
  EXPECT_EQ(d.px(164, 85), 33);
  EXPECT_EQ(d.px(160, 50), 40);
  EXPECT_EQ(d.px(165, 50), 0) << "between the bars";
  // Bars are 10 wide with gaps of 10, so they start at 155, 175 and 195. An empty bar has no
  // outline, just background from row 27 to row 86.
  for (const std::int32_t x0 : {175, 195}) {
    EXPECT_EQ(d.px(x0, 27), 34);
    EXPECT_EQ(d.px(x0 + 9, 86), 34) << "background fills the whole column";
    EXPECT_EQ(d.px(x0 + 10, 50), 0);
    EXPECT_EQ(d.px(x0, 87), 0);
  }
}

TEST(Controles, DesenhoBarraParcialEMarcadorNoCanto) {
  Desenho d;
  // Level 32767 of Hb 58: hb 28, top 57; the background runs from 27 to 56.
  d.b.e->castas.casteLevels = {0, 32767, 32768};
  d.desenhar();
  EXPECT_EQ(d.px(175, 57), 33);
  EXPECT_EQ(d.px(175, 56), 34);
  EXPECT_EQ(d.px(178, 60), 41);
  // Level 0 (bar 0): background only.
  EXPECT_EQ(d.px(155, 86), 34);
  // The marker for (0, C, Bv): mx = L + floor(97 × 32768 / 65535) = L + 48, my = T + 48.
  EXPECT_EQ(d.px(L + 48 + 1 + 1, T + 48), 9);
  // The marker's top left corner falls on (64, 65). That pixel is the transparent one, so the
  // canvas shows through, and the pixel to its right is already colour 9.
  EXPECT_EQ(d.px(L + 48 + 1, T + 48), 0);
}

TEST(Controles, DesenhoFiguras) {
  Desenho d;
  d.b.e->castas.casteLevels = {65535, 0, 0};
  d.desenhar();
  // Element n0 (15, 77, 45, 87) in colour entry 1: "100%" centred in ink 20 on paper 21.
  std::size_t tinta = 0;
  for (std::int32_t y = 77; y < 87; ++y)
    for (std::int32_t x = 15; x < 45; ++x) tinta += d.px(x, y) == 20;
  // Four glyphs, each two pixels wide with two inked rows: 16 pixels.
  EXPECT_EQ(tinta, 4u * 2u * 2u);
  // n2's colour index is past the table: ink 0 on paper 15.
  bool papel = false;
  for (std::int32_t y = 77; y < 87; ++y)
    for (std::int32_t x = 95; x < 125; ++x) papel = papel || d.px(x, y) == 15;
  EXPECT_TRUE(papel);

  // Counts with a total of 0 read "0" (one glyph), and a missing font draws no figures.
  Desenho c;
  c.b.janela.mostrar_percentual = false;
  c.b.e->castas.casteLevels = {65535, 0, 0};
  c.desenhar();
  tinta = 0;
  for (std::int32_t y = 77; y < 87; ++y)
    for (std::int32_t x = 15; x < 45; ++x) tinta += c.px(x, y) == 20;
  EXPECT_EQ(tinta, 2u * 2u);

  Desenho s;
  // Points at the empty slot, so neither ink nor paper may reach the middle of n0.
  s.aparencia.fonte_niveis = 0;
  s.desenhar();
  EXPECT_EQ(s.px(30, 80), 0);
}

// The fixed seed keeps the generator's sequence the same from run to run, and the round number in
// the trace tells which layout failed.
TEST(Controles, EntradaEDesenhoFicamNoCliente) {
  std::mt19937 rng(24);
  const auto num = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int rodada = 0; rodada < 300; ++rodada) {
    SCOPED_TRACE(rodada);
    Desenho d;
    for (std::size_t i = 1; i < d.b.elementos.size(); ++i) {
      Retangulo& r = d.b.elementos[i].retangulo;
      // The corners are drawn independently, so rectangles may be inverted or lie partly or wholly
      // off the canvas. The colour index below goes up to 3 while the table has two entries, which
      // also covers the fallback colours.
      r = {static_cast<std::int16_t>(num(-60, 300)), static_cast<std::int16_t>(num(-60, 200)),
           static_cast<std::int16_t>(num(-60, 360)), static_cast<std::int16_t>(num(-60, 260))};
      d.b.elementos[i].cor = static_cast<std::uint8_t>(num(0, 3));
    }
    if (rodada % 3 == 0) {  // extreme coordinates wrap on 16 bits
      d.b.elementos[1].retangulo = {-32768, -32768, 32767, 32767};
      d.b.elementos[2].retangulo = {32000, -32768, -32768, 32767};
    }
    d.cliente = {static_cast<std::int16_t>(num(-10, 200)), static_cast<std::int16_t>(num(-10, 150)),
                 static_cast<std::int16_t>(num(0, 330)), static_cast<std::int16_t>(num(0, 210))};
    d.aparencia.ajuste_botao = {static_cast<std::int16_t>(num(-300, 300)),
                                static_cast<std::int16_t>(num(-300, 300))};
    auto& c = d.b.e->castas;
    if (rodada % 2 == 0) {  // a saved state past the rules: levels over 65535, negative counts
      c.casteLevels = {60000, 60000, 60000};
      c.modeLevels = {65535, 65535, 65535};
      d.b.e->colonia_preta.CastePop[0] = -32768;
      d.b.e->colonia_preta.ModePop = {-32768, -32768, -32768, 0, 0, 0};
    } else {
      for (auto& v : c.casteLevels) v = static_cast<std::uint16_t>(num(0, 65535));
      d.b.e->colonia_preta.CastePop[0] = static_cast<std::int16_t>(num(-32768, 32767));
    }
    d.b.janela.conjunto_atual = static_cast<std::size_t>(num(0, 2));
    d.b.janela.mostrar_percentual = num(0, 1) == 1;
    const TipoControle t = num(0, 1) == 1 ? TipoControle::tarefas : TipoControle::castas;

    for (int k = 0; k < 20; ++k) {
      const std::int32_t x = num(-400, 700), y = num(-400, 700);
      if (d.b.clicar(x, y, t)) {
        const Niveis n = d.b.niveis(t);
        // The values are promoted to int before adding, so a sum such as 3 × 60000 would show as
        // 180000 instead of wrapping. An accepted click must therefore replace even an oversized
        // starting state with a valid split.
        EXPECT_LE(n[0] + n[1] + n[2], 65535);
      }
      d.b.arrastar(num(-40000, 40000), num(-40000, 40000), t);
      jc::marcar_botoes(d.b.elementos, d.b.cfg, d.b.janela, *d.b.e, t);
    }
    d.desenhar(t);
    EXPECT_FALSE(d.q.recorte.has_value());
    for (std::int32_t y = 0; y < 200; ++y) {
      for (std::int32_t x = 0; x < 320; ++x) {
        // The canvas starts at 0, so any other value outside the client area was put there by the
        // drawing. Pixels inside it are skipped, as they may hold anything.
        if (engine::formats::janela::contem(d.cliente, x, y)) continue;
        ASSERT_EQ(d.px(x, y), 0) << "pixel (" << x << ", " << y << ") outside the client area";
      }
    }
  }
}

}  // namespace
