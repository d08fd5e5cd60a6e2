// The game windows on the synthetic installation with the shipped files: the control and history
// windows' presses, drags and drawing routed through the window set, and the caste window's
// picture.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/interface.hpp"
#include "core/janelas/janelas.hpp"
#include "core/paleta.hpp"
#include "core/telas/telas.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/janelas_do_jogo.hpp"

namespace {

namespace jn = engine::core::janelas;
namespace jc = engine::core::janelas_config;
namespace telas = engine::core::telas;
using engine::core::interface::Interface;
using engine::formats::quadro::Quadro;
using jn::GeometriaJanela;
using jn::Janelas;
using Tipo = engine::core::gerenciador::EventoGerenciador::Tipo;
using Niveis = std::array<std::uint16_t, 3>;

constexpr std::uint8_t kSolto = 14;    // fill of the buttons' colour 3
constexpr std::uint8_t kPremido = 11;  // fill of their pressed colour 5

// A full set of windows built from the shipped configuration. Members are destroyed in reverse
// order, so `janelas` goes first and the installation last. `recursos` and `janelas` are optional
// because each can be built only from what the constructor has prepared before it.
struct Jogo {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  Interface itf;
  jc::ConfigJanelas config;
  engine::rules::estado::Estado estado = engine::rules::estado::Estado::novo();
  std::optional<Janelas> janelas;

  Jogo() {
    fixture::instalar_janelas(inst);
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    itf.perfil.alinhamento_x = 1;
    auto c = jc::ConfigJanelas::carregar(*recursos);
    if (!c) throw std::runtime_error(c.error());
    config = std::move(*c);
    auto j = Janelas::novo(config, itf, *recursos, 0, {400, 300, 600, 450}, 2, 20, 16,
                           {0, 20, 640, 460});
    if (!j) throw std::runtime_error(j.error());
    janelas.emplace(std::move(*j));
  }
  const engine::recursos::Recursos& hub() const { return *recursos; }
  Janelas& j() { return *janelas; }
  // Opens the window first because a press on a window below the top only raises it and never
  // reaches its client area. A failed ASSERT here leaves only this helper; the calling test goes
  // on.
  void clicar(jn::TipoJanela tipo, std::int32_t x, std::int32_t y) {
    j().abrir_tipo(tipo);
    const auto e = j().clique(hub(), estado, x, y, false);
    ASSERT_TRUE(e) << e.error();
    EXPECT_EQ(e->tipo, Tipo::cliente) << x << "," << y;
  }
};

TEST(JanelasJuntas, ArquivosDistribuidosComTodosOsNomes) {
  Jogo g;
  // Throws instead of asserting because a fatal gtest assertion needs a function that returns
  // void.
  const auto modelo = [&](std::uint16_t id) {
    auto m = telas::carregar_modelo(g.hub(), id);
    if (!m) throw std::runtime_error(m.error());
    return *m;
  };
  const auto achar = [](const engine::formats::janela::LayoutJanela& m, const std::string& nome) {
    for (const auto& e : m.elementos)
      if (e.nome == nome) return true;
    return false;
  };
  // Both control windows share one configuration type, so a single loop checks that each
  // configured object name exists in its window's template.
  for (const jc::ConfigControle* c : {&g.config.castas, &g.config.tarefas}) {
    const auto m = modelo(c->janela);
    std::vector<std::string> nomes{c->objeto_triangulo, c->objeto_graficos, c->objeto_auto,
                                   c->objeto_manual};
    for (const auto* lista : {&c->objetos_niveis, &c->objetos_conjuntos, &c->objetos_alternar})
      nomes.insert(nomes.end(), lista->begin(), lista->end());
    for (const auto& n : nomes) EXPECT_TRUE(achar(m, n)) << c->janela << " " << n;
  }
  const auto h = modelo(g.config.historico.janela);
  EXPECT_TRUE(achar(h, g.config.historico.objeto_grafico));
  for (const auto& n : g.config.historico.botoes) EXPECT_TRUE(achar(h, n)) << n;
  EXPECT_TRUE(achar(modelo(g.config.mapa.janela), g.config.mapa.objeto_area));
  EXPECT_TRUE(achar(modelo(g.config.info.janela), g.config.info.objeto_area));
  // The history's captions, one per series.
  const auto legendas = g.hub().lista_de_textos(g.config.historico.lista_nomes);
  EXPECT_EQ(legendas.size(), g.config.historico.series.size());
  EXPECT_TRUE(g.j().area_mapa(g.hub()));
  EXPECT_TRUE(g.j().area_info(g.hub()));
}

// Castas: slot (20, 30), e 2, strip 20: origin (21, 50); triangle L 31, R 131, T 80, B 160, M 81.
TEST(JanelasJuntas, ControlesPeloConjuntoDeJanelas) {
  Jogo g;
  // Origin (20 + 1, 30 + 20) = (21, 50); with e = 2 the frame starts one pixel to its right, at
  // 22, and on the same row.
  EXPECT_EQ(g.j().geometria_do_tipo(jn::kCastas),
            (GeometriaJanela{{22, 50, 239, 239}, {23, 51, 238, 69}, {23, 70, 238, 238}, 21, 50}));
  auto& c = g.estado.castas;
  // The top corner stands for the first level alone, the left base corner for the second and the
  // right one for the third. Pressing in the triangle also leaves CasteAuto at 0.
  g.clicar(jn::kCastas, 81, 80);  // the apex
  EXPECT_EQ(g.j().arrasto_atual, jn::TipoArrasto::castas);
  EXPECT_EQ(c.casteLevels, (Niveis{65535, 0, 0}));
  EXPECT_EQ(c.IdealCaste, (std::array<std::int16_t, 4>{0, 0, 50, 50}));
  EXPECT_EQ(c.CasteAuto, 0);

  const struct {
    std::int32_t x, y;
    Niveis niveis;
  } arrastos[] = {{31, 160, {0, 65535, 0}}, {131, 160, {0, 0, 65535}}, {-500, 400, {0, 65535, 0}}};
  // The last point lies far outside the triangle and is held to its left base corner, giving the
  // same levels as (31, 160).
  for (const auto& a : arrastos) {
    const auto movido = g.j().mover_mouse(g.hub(), g.estado, a.x, a.y);
    ASSERT_TRUE(movido) << movido.error();
    EXPECT_TRUE(*movido);
    EXPECT_EQ(c.casteLevels, a.niveis) << a.x << "," << a.y;
  }
  // The drag is ended by hand, so the `nenhum` expected after the button presses shows that none
  // of them starts one.
  g.j().arrasto_atual = jn::TipoArrasto::nenhum;

  // Preset 2 (screen (101..161, 210..230)) then preset 1 restores; the toggle over figure 1;
  // the automatic button.
  const Niveis antes = c.casteLevels;
  // Indices count from 0, so preset 2 is index 1. Leaving a preset keeps its levels, which is why
  // returning to preset 1 brings back {0, 65535, 0}.
  g.clicar(jn::kCastas, 130, 220);
  EXPECT_EQ(g.j().conjunto_atual[0], 1);
  EXPECT_NE(c.casteLevels, antes);
  g.clicar(jn::kCastas, 60, 220);
  EXPECT_EQ(g.j().conjunto_atual[0], 0);
  EXPECT_EQ(c.casteLevels, antes);
  // The arrays are indexed by window kind, so castas at 0 changes while tarefas at 1 keeps its
  // setting.
  g.clicar(jn::kCastas, 60, 170);
  EXPECT_FALSE(g.j().mostrar_percentual[0]);
  EXPECT_TRUE(g.j().mostrar_percentual[1]);
  g.clicar(jn::kCastas, 60, 195);
  EXPECT_EQ(c.CasteAuto, 1);
  EXPECT_EQ(g.j().arrasto_atual, jn::TipoArrasto::nenhum);

  // Tarefas: origin (261, 50), apex (321, 80); castes untouched.
  const auto ideal = c.IdealCaste;
  g.clicar(jn::kTarefas, 321, 80);
  EXPECT_EQ(g.j().arrasto_atual, jn::TipoArrasto::tarefas);
  EXPECT_EQ(c.modeLevels, (Niveis{65535, 0, 0}));
  // 371 is 261 + 110, the right base corner, and y = 200 lies below the base at 160, so the point
  // is held to that corner.
  ASSERT_TRUE(g.j().mover_mouse(g.hub(), g.estado, 371, 200));
  EXPECT_EQ(c.modeLevels, (Niveis{0, 0, 65535}));
  EXPECT_EQ(c.casteLevels, antes);
  EXPECT_EQ(c.IdealCaste, ideal);
}

// History: origin (21, 260); serie1 at (31..65, 374..388), serie2 below it at (31..65, 390..404).
TEST(JanelasJuntas, HistoricoMarcaAsSeriesMostradas) {
  Jogo g;
  auto q = Quadro::novo(640, 480, 6);
  const auto desenhar = [&] {
    const auto r = g.j().desenhar_janela(q, g.hub(), g.itf, g.estado, jn::kHistorico);
    ASSERT_TRUE(r) << r.error();
    EXPECT_FALSE(q.recorte);
  };
  // (40, 395) falls in serie2's button, so the graph slot holds index 1. A second press on the
  // same button empties the slot.
  g.clicar(jn::kHistorico, 40, 395);
  EXPECT_EQ(g.j().historico.graficos[0], 1u);
  desenhar();
  EXPECT_EQ(q.pixel(40, 395), kPremido);
  EXPECT_EQ(q.pixel(40, 380), kSolto);
  g.clicar(jn::kHistorico, 40, 395);
  EXPECT_FALSE(g.j().historico.graficos[0]);
  // The same picture is drawn over again, so the released fill has to cover the pressed one.
  desenhar();
  EXPECT_EQ(q.pixel(40, 395), kSolto);
}

// Levels summing over 65535, negative populations, presses and drags anywhere: the drawing stays
// inside each control window's frame.
TEST(JanelasJuntas, EstadoEstranhoFicaNaMoldura) {
  Jogo g;
  std::mt19937 sorteio(24);
  const auto u16 = [&] { return static_cast<std::uint16_t>(sorteio()); };
  for (int rodada = 0; rodada < 40; ++rodada) {
    auto& c = g.estado.castas;
    // Three free 16-bit values can add up to 196605, three times the 65535 that a triangle press
    // yields.
    c.casteLevels = {u16(), u16(), u16()};
    c.modeLevels = {u16(), u16(), u16()};
    for (auto& p : g.estado.colonia_preta.CastePop) p = static_cast<std::int16_t>(u16());
    for (auto& p : g.estado.colonia_preta.ModePop) p = static_cast<std::int16_t>(u16());
    c.CasteAuto = static_cast<std::int16_t>(u16() % 2);
    // Rounds 0 to 3 already cover all four combinations of the two settings.
    g.j().mostrar_percentual = {rodada % 2 == 0, rodada % 3 == 0};
    for (const auto tipo : {jn::kCastas, jn::kTarefas}) {
      const auto geo = g.j().geometria_do_tipo(tipo);
      ASSERT_TRUE(geo) << geo.error();
      // The ranges are a little larger than the castas client, 215 by 168, so some presses land
      // past its edge. That is why only success is asserted, not the kind of event.
      const std::int32_t x = geo->cliente.x0 + static_cast<std::int32_t>(sorteio() % 230);
      const std::int32_t y = geo->cliente.y0 + static_cast<std::int32_t>(sorteio() % 180);
      g.j().abrir_tipo(tipo);
      ASSERT_TRUE(g.j().clique(g.hub(), g.estado, x, y, false));
      // The casts come before the subtraction because the generator yields unsigned values, and a
      // negative offset would wrap.
      ASSERT_TRUE(g.j().mover_mouse(g.hub(), g.estado,
                                    x + static_cast<std::int32_t>(sorteio() % 600) - 300,
                                    y + static_cast<std::int32_t>(sorteio() % 600) - 300));
      g.j().arrasto_atual = jn::TipoArrasto::nenhum;
      EXPECT_LT(g.j().conjunto_atual[tipo], 3);

      auto q = Quadro::novo(640, 480, 6);
      const auto r = g.j().desenhar_janela(q, g.hub(), g.itf, g.estado, tipo);
      ASSERT_TRUE(r) << r.error();
      EXPECT_FALSE(q.recorte);
      const auto& e = geo->externo;
      for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
          // Column x1 and row y1 are skipped too, so the background is checked from one pixel
          // beyond them.
          if (px >= e.x0 && px <= e.x1 && py >= e.y0 && py <= e.y1) continue;
          ASSERT_EQ(q.pixel(px, py), 6) << rodada << " " << px << "," << py;
        }
      }
    }
  }
}

TEST(JanelasJuntas, JanelaDeCastasDourada) {
  Jogo g;
  // A point inside the triangle, away from its corners, gives all three levels a share, so each
  // bar and the marker's formula have something to show.
  g.clicar(jn::kCastas, 71, 130);
  g.j().arrasto_atual = jn::TipoArrasto::nenhum;
  const Niveis n = g.estado.castas.casteLevels;
  // The sums below rely on this: with n[1] and n[2] above 0, n[0] stays under 65535 and the
  // marker's division by 65535 - n[0] is never by zero.
  ASSERT_EQ(n[0] + n[1] + n[2], 65535);
  ASSERT_TRUE(n[0] > 0 && n[1] > 0 && n[2] > 0);

  auto q = Quadro::novo(250, 250, 6);
  const auto r = g.j().desenhar_janela(q, g.hub(), g.itf, g.estado, jn::kCastas);
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(q.recorte);

  // Bars: graph (141, 80)-(230, 161), width 18, height 79, base 159, one bar every 36 pixels.
  const auto& c = g.config.castas;
  for (int i = 0; i < 3; ++i) {
    // Adding 9, half of the width 18, samples each bar's middle column: 150, 186 and 222.
    const int x = 141 + 36 * i + 9;
    // A full level puts the top at 159 - 79 = 80, the graph's first row, and an empty one at the
    // base, 159. Two pixels below the top lies the fill, two above it the background.
    const int topo = 159 - static_cast<int>(std::int64_t{n[i]} * 79 / 65535);
    EXPECT_EQ(q.pixel(x, topo), g.config.cor_contorno_barra) << i;
    EXPECT_EQ(q.pixel(x, topo + 2), c.cores_barras[i]) << i;
    EXPECT_EQ(q.pixel(x, topo - 2), g.config.cor_fundo_grafico) << i;
  }
  // Buttons: manual and preset 1 pressed, automatic and preset 2 not.
  EXPECT_EQ(q.pixel(150, 195), kPremido);
  EXPECT_EQ(q.pixel(60, 195), kSolto);
  EXPECT_EQ(q.pixel(60, 220), kPremido);
  EXPECT_EQ(q.pixel(130, 220), kSolto);
  // The marker's opaque pixels at its place from the levels.
  std::vector<std::string> avisos;
  const auto marca = telas::bitmap_do_banco(g.hub(), avisos)(g.config.bitmap_botao);
  ASSERT_TRUE(marca);
  // `s` is how far the triangle's side has moved in at the marker's height and `rw` the width left
  // there. For n[0] = 32768, s = 25 and rw = 50, and my = 80 + 38 = 118. The third level then
  // places the marker along that width.
  const std::int64_t s = 50 * std::int64_t{n[0]} / 65535, rw = 100 - 2 * s;
  const std::int64_t mx = 31 + s + (rw - 3) * n[2] / (65535 - n[0]);
  const std::int64_t my = 80 + 78 * (65535 - std::int64_t{n[0]}) / 65535;
  // The bitmap's sizes are cast to signed before they are subtracted, so a place left of or above
  // 0 would not wrap.
  const std::int64_t px = mx - static_cast<std::int64_t>(marca->largura) / 2 + 2;
  const std::int64_t py = my - static_cast<std::int64_t>(marca->altura) / 2;
  int opacos = 0;
  for (std::size_t y = 0; y < marca->altura; ++y)
    for (std::size_t x = 0; x < marca->largura; ++x) {
      const std::uint8_t p = marca->pixels[y * marca->largura + x];
      if (p == g.config.cor_transparente) continue;
      ++opacos;
      ASSERT_EQ(q.pixel(static_cast<int>(px + x), static_cast<int>(py + y)), p) << x << "," << y;
    }
  // Without this, a wholly transparent marker would pass the loop with nothing compared.
  EXPECT_GT(opacos, 0);

  const auto paleta = engine::core::paleta::carregar(g.hub());
  ASSERT_TRUE(paleta) << paleta.error();
  // Compares the whole picture, in colours from the loaded palette, with the stored image. The
  // result holds a message only when they differ, so it is read only on failure.
  const auto falta = fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, *paleta),
                                                   "janela_castas");
  EXPECT_FALSE(falta) << *falta;
}

}  // namespace
