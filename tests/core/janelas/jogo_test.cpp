// The game's windows: placement from template and position table, style flags, opening and
// swapping by kind, presses in the working areas, context help's hit test, and the frames.

#include "core/janelas/janelas.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"

namespace {

namespace jn = engine::core::janelas;
namespace jc = engine::core::janelas_config;
using engine::core::interface::Interface;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using jn::GeometriaJanela;
using jn::Janelas;
using Tipo = engine::core::gerenciador::EventoGerenciador::Tipo;

constexpr std::uint8_t kBorda = 15;
constexpr std::uint8_t kFill = 2;
constexpr std::int16_t kTarefas = 1;  // W 0x11C, kind-15 element 0 with e = 2
constexpr std::int16_t kMapa = 20;    // table entry (0, 0), `ajuste` (30, 40)
constexpr std::int16_t kInfo = 40;    // past the position table
// modelos_dos_jogos adds no template under this id, so the yard window has no geometry until
// definir_geometria_quintal supplies one.
constexpr std::int16_t kQuintal = 22;
constexpr Retangulo kEdicao{400, 300, 600, 450};

// `dados` carries the kind-15 element's e: kTarefas passes {2} for e = 2, and the plain fills
// leave it empty.
fixture::ObjetoJanela objeto(std::string nome, Retangulo r, std::uint8_t tipo, std::uint8_t cor,
                             engine::Bytes dados = {}) {
  return {.nome = std::move(nome), .retangulo = r, .tipo = tipo, .cor = cor, .dados = dados};
}

// Adds three windows to the screen fixture's objects. Element order matters, because the hit test
// answers with an index and prefers the later element: "mapa" covers its whole window at 0, "area"
// lies inside it at 1 and "sobre" overlaps "area" at 2.
std::vector<fixture::ObjetoBanco> modelos_dos_jogos() {
  std::vector<fixture::ObjetoBanco> objetos = fixture::objetos_da_tela();
  const auto juntar = [&](std::uint16_t id, const fixture::ModeloJanela& m) {
    for (auto& o : fixture::objetos_janela(id, m)) objetos.push_back(std::move(o));
  };
  juntar(kTarefas, {.valor_do_cabecalho = 0x11C,
                    .objetos = {objeto("janela", {0, 0, 120, 90}, kBorda, 4, {2}),
                                objeto("triangulo", {10, 10, 60, 50}, kFill, 1)}});
  juntar(kMapa, {.objetos = {objeto("mapa", {0, 0, 300, 200}, kFill, 1),
                             objeto("area", {10, 10, 110, 90}, kFill, 0),
                             objeto("sobre", {50, 50, 70, 70}, kFill, 3)}});
  juntar(kInfo, {.objetos = {objeto("info", {0, 0, 100, 80}, kFill, 1),
                             objeto("area", {5, 5, 45, 25}, kFill, 0)}});
  return objetos;
}

// Starts from the shipped janelas.json and replaces the values that the expected numbers rest on:
// window ids, the map's and info window's areas and offsets, the position shift and the title
// height. Tests that vary one of them change the returned copy before building a Janelas from it.
jc::ConfigJanelas config_de_teste() {
  auto c =
      jc::ConfigJanelas::ler_json(nlohmann::json::parse(fixture::dado_distribuido("janelas.json")));
  if (!c) throw std::runtime_error(c.error());
  c->castas.janela = fixture::kModeloTeste;  // (0, 0, 200, 150), e = 2, entry (100, 60)
  c->tarefas.janela = kTarefas;
  c->historico.janela = fixture::kModeloSemNomes;  // W 0, no names
  c->mapa = {kMapa, "area", {30, 40}, {0, 0}};
  // The two pairs move different things: the first shifts the window, as the map's (30, 40) does,
  // the second shifts only the area that area_info reports.
  c->info = {kInfo, "area", {0, 0}, {3, 4}};
  c->quintal = kQuintal;
  c->ajuste_posicao = {0, 0};
  c->altura_titulo = 18;
  return *c;
}

// Installation, resources and interface behind a test's windows. `inst` is declared first, so it
// is destroyed last and outlives the resources opened from it; `recursos` is optional because it
// can be opened only after the constructor has filled the installation.
struct Mesa {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  Interface itf;
  engine::rules::estado::Estado estado = engine::rules::estado::Estado::novo();

  Mesa() {
    fixture::instalar_tela(inst);
    inst.banco("SHARED", modelos_dos_jogos());
    auto r = inst.recursos({"SHARED"});
    // Fatal gtest assertions can't be used in a constructor, so a failed setup throws and gtest
    // reports the test as failed.
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    // A grid of 1 leaves x unrounded, so expected positions are plain sums of entry, offset and
    // template coordinates.
    itf.perfil.alinhamento_x = 1;
  }
  const engine::recursos::Recursos& hub() const { return *recursos; }
  // Returns a set holding just the edit window, id 0, at kEdicao. The 20 is the strip added to y,
  // the 16 the scroll bar width.
  Janelas janelas(jc::ConfigJanelas c = config_de_teste()) const {
    auto j = Janelas::novo(std::move(c), itf, *recursos, 0, kEdicao, 2, 20, 16, {0, 20, 640, 460});
    if (!j) throw std::runtime_error(j.error());
    return std::move(*j);
  }
};

TEST(JanelasJogo, GeometriaDoModeloNaTabela) {
  Mesa m;
  Janelas j = m.janelas();
  EXPECT_EQ(j.gerenciador.ids_em_ordem(), (std::vector<std::int16_t>{0}));
  EXPECT_EQ(j.gerenciador.entrada(0)->retangulo, kEdicao);

  // Template (0, 0, 200, 150), e 2, entry (100, 60), strip 20, t 18.
  const auto castas = j.geometria_do_tipo(jn::kCastas);
  // The streamed error() is evaluated only when the assertion fails, which is the only time an
  // error exists to be read.
  ASSERT_TRUE(castas) << castas.error();
  // The origin is (100 + 1, 60 + 20) = (101, 80). The title bar lies one pixel inside the frame
  // and is 18 tall, 81 to 99, and the client starts one row below it, at 100.
  EXPECT_EQ(*castas, (GeometriaJanela{
                         {102, 80, 299, 229}, {103, 81, 298, 99}, {103, 100, 298, 228}, 101, 80}));
  // The map's `ajuste` moves it; the info window's id lies past the table: entry (0, 0).
  const auto mapa = j.geometria(kMapa);
  ASSERT_TRUE(mapa);
  // With e = 0 the frame reaches past the template: origin (30 + 1, 40 + 20) = (31, 60), left 31 -
  // 1, top 60 - 2, right 31 + 300, bottom 60 + 200 + 1. For castas, e = 2 brings each of these
  // edges two pixels inward, for example 101 + 200 - 2 = 299.
  EXPECT_EQ(mapa->externo, (Retangulo{30, 58, 331, 261}));
  EXPECT_EQ(mapa->origem_x, 31);
  EXPECT_EQ(mapa->origem_y, 60);
  const auto info = j.geometria(kInfo);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->externo, (Retangulo{0, 18, 101, 101}));

  // This has to come before definir_geometria_quintal, which ends the error state.
  const auto quintal = j.geometria_do_tipo(jn::kQuintal);
  ASSERT_FALSE(quintal);
  EXPECT_EQ(quintal.error(), "window 22 has no geometry");
  j.definir_geometria_quintal({331, 40, 640, 300});
  // A supplied frame gets the same inner layout, bar 41 to 59 and client from 60, but its origin
  // stays (0, 0) because no template places it.
  EXPECT_EQ(j.geometria(kQuintal),
            (GeometriaJanela{{331, 40, 640, 300}, {332, 41, 639, 59}, {332, 60, 639, 299}, 0, 0}));
  EXPECT_EQ(j.estilos.at(kQuintal), (jn::EstiloJanela{.tem_titulo = true, .caixa_sistema = true}));
}

// The grid rounds the title bar's left edge, not the frame's, to the nearest multiple, halves
// upward. Unrounded it is 103 plus the shift: -92 gives 11, which goes to 8; -91 gives 12,
// halfway, which goes to 16; -108 gives -5, which goes to -8. Grids 1 and 0 keep the 11.
TEST(JanelasJogo, AlinhamentoDaColuna) {
  Mesa m;
  const struct {
    std::int16_t grade, ajuste, x;
  } casos[] = {
      {8, -92, 8}, {8, -91, 16}, {8, -90, 16}, {8, -108, -8},
      {8, 1, 104}, {1, -92, 11}, {0, -92, 11},
  };
  for (const auto& c : casos) {
    m.itf.perfil.alinhamento_x = c.grade;
    auto cfg = config_de_teste();
    cfg.ajuste_posicao = {c.ajuste, 5};
    const auto g = m.janelas(cfg).geometria(fixture::kModeloTeste);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->barra_titulo.x0, c.x) << c.grade << " " << c.ajuste;
    // The frame stays one pixel left of the rounded bar, and y takes no part in the grid: 80 + 5 =
    // 85.
    EXPECT_EQ(g->externo.x0, c.x - 1);
    EXPECT_EQ(g->externo.y0, 85);
  }
}

TEST(JanelasJogo, EstiloDoModelo) {
  using engine::formats::janela::ElementoJanela;
  using engine::formats::janela::LayoutJanela;
  using E = jn::EstiloJanela;
  // The kind under test goes on the second element, so a title found through kind 12 or 18 does
  // not depend on element 0.
  const auto layout = [](std::uint16_t w, std::uint8_t tipo) {
    LayoutJanela l;
    l.valor_do_cabecalho = w;
    l.elementos.resize(2);
    l.elementos[1].tipo = tipo;
    return l;
  };
  // 0x11C is 0x100 + 0x10 + 0x08 + 0x04, so the first row also carries the bits of the 0x04 and
  // 0x08 rows. Kinds 12 and 18 bring a title even with a header value of 0, while kind 2 adds
  // nothing.
  const struct {
    std::uint16_t w;
    std::uint8_t tipo;
    E estilo;
  } casos[] = {
      {0x11C, 2, {true, true, true, true, true, true, false}},
      {0, 2, {}},
      {0, 12, {.tem_titulo = true}},
      {0, 18, {.tem_titulo = true}},
      {0x04, 2, {.tem_titulo = true, .caixa_sistema = true}},
      {0x08, 2, {.redimensionavel = true, .barras_rolagem = true}},
      {0x40, 2, {.modal = true}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(jn::estilo_do_modelo(layout(c.w, c.tipo)), c.estilo) << c.w << " " << int{c.tipo};

  Mesa m;
  Janelas j = m.janelas();
  // Styles are in place as soon as the set is built; neither of these windows has been opened yet.
  EXPECT_EQ(j.estilos.at(kTarefas), casos[0].estilo);
  EXPECT_EQ(j.estilos.at(fixture::kModeloTeste), casos[0].estilo);
  // Opened by kind: the stored style, border 1, the title height, scroll bars 16 wide.
  j.abrir_tipo(jn::kCastas);
  const auto& e = *j.gerenciador.entrada(fixture::kModeloTeste);
  EXPECT_TRUE(e.tem_titulo && e.caixa_sistema && e.botao_minimizar && e.botao_maximizar &&
              e.redimensionavel && e.barras_rolagem);
  EXPECT_FALSE(e.modal);
  EXPECT_EQ(std::tuple(e.borda, e.altura_titulo, e.largura_rolagem),
            std::tuple(std::uint16_t{1}, std::uint16_t{18}, std::uint16_t{16}));
  EXPECT_EQ(j.estilos.at(fixture::kModeloSemNomes), E{});
}

// ids_em_ordem runs from bottom to top. abrir_iniciais takes 1 for the map and 0 for the yard, and
// returns the kind it brought in, or kNenhuma when that window was already open.
TEST(JanelasJogo, AbrirIniciaisTrocaNoLugar) {
  Mesa m;
  Janelas j = m.janelas();
  const std::int16_t castas = fixture::kModeloTeste;
  // This differs from the map's rectangle (30, 58, 331, 261), so the swap below shows that the
  // yard takes over the map's place instead of using its own geometry.
  j.definir_geometria_quintal({331, 40, 640, 300});
  EXPECT_EQ(j.abrir_iniciais(1), jn::kMapa);
  EXPECT_EQ(j.gerenciador.ids_em_ordem(), (std::vector<std::int16_t>{castas, kTarefas, kMapa, 0}));
  EXPECT_EQ(j.gerenciador.entrada(kMapa)->retangulo, j.geometria(kMapa)->externo);

  // The map window swaps for the yard window in its place and z-position.
  const auto antes = *j.gerenciador.entrada(kMapa);
  // Castas and tarefas are raised again, the edit window last.
  EXPECT_EQ(j.abrir_iniciais(0), jn::kQuintal);
  // The swap alone would leave castas, tarefas, yard, 0. Raising castas, tarefas and 0 in turn
  // then drops the yard to the bottom.
  EXPECT_EQ(j.gerenciador.ids_em_ordem(),
            (std::vector<std::int16_t>{kQuintal, castas, kTarefas, 0}));
  const auto& depois = *j.gerenciador.entrada(kQuintal);
  EXPECT_EQ(depois.retangulo, antes.retangulo);
  EXPECT_TRUE(depois.tem_titulo && depois.caixa_sistema);
  EXPECT_FALSE(j.tipo_aberto(jn::kMapa));
  EXPECT_EQ(j.abrir_iniciais(0), jn::kNenhuma);

  // With b open, b is raised and a stays.
  j.trocar(jn::kCastas, jn::kTarefas);
  EXPECT_EQ(j.gerenciador.ids_em_ordem(),
            (std::vector<std::int16_t>{kQuintal, castas, 0, kTarefas}));
  // a closed: b opens.
  j.gerenciador.fechar(castas);
  j.trocar(jn::kCastas, jn::kMapa);
  EXPECT_TRUE(j.tipo_aberto(jn::kMapa));
  EXPECT_FALSE(j.tipo_aberto(jn::kCastas));

  // Kinds outside 0-5 read as castas; ids of no kind give 255.
  j.abrir_tipo(77);
  EXPECT_EQ(j.gerenciador.ids_em_ordem().back(), castas);
  EXPECT_EQ(j.tipo_da_janela(castas), jn::kCastas);
  EXPECT_EQ(j.tipo_da_janela(123), jn::kNenhuma);
}

// ativar(kNenhuma) stands for the edit window, id 0. If closed, it reopens with the rectangle kept
// in `fechadas`; if open, it is raised above castas; with no kept entry it opens with an empty
// rectangle.
TEST(JanelasJogo, AtivarJanelaDeEdicao) {
  Mesa m;
  Janelas j = m.janelas();
  j.abrir_tipo(jn::kCastas);
  j.gerenciador.fechar(0);
  j.ativar(jn::kNenhuma);
  EXPECT_EQ(j.gerenciador.entrada(0)->retangulo, kEdicao);  // its old entry
  j.ativar(jn::kCastas);
  j.ativar(jn::kNenhuma);
  EXPECT_EQ(j.gerenciador.ids_em_ordem().back(), 0);

  j.gerenciador.fechar(0);
  j.gerenciador.fechadas.clear();  // never registered
  j.ativar(jn::kNenhuma);
  EXPECT_EQ(j.gerenciador.entrada(0)->retangulo, Retangulo{});
}

// Only the shift of the open window's top-left corner carries over: 10 to the right turns origin
// 101 into 111, while the added width and height are ignored because sizes come from the template.
// After closing, the template's own place applies again.
TEST(JanelasJogo, GeometriaSegueAJanelaMovida) {
  Mesa m;
  Janelas j = m.janelas();
  j.abrir_tipo(jn::kCastas);
  const GeometriaJanela inicio = *j.geometria(fixture::kModeloTeste);
  // abrir_tipo has just put castas on top, so back() is its entry.
  auto& r = j.gerenciador.janelas.back().retangulo;
  r = {static_cast<std::int16_t>(r.x0 + 10), r.y0, static_cast<std::int16_t>(r.x1 + 60),
       static_cast<std::int16_t>(r.y1 + 30)};  // moved 10 right and resized
  const auto g = j.geometria(fixture::kModeloTeste);
  ASSERT_TRUE(g);
  const auto mais10 = [](Retangulo a) {
    return Retangulo{static_cast<std::int16_t>(a.x0 + 10), a.y0,
                     static_cast<std::int16_t>(a.x1 + 10), a.y1};
  };
  EXPECT_EQ(*g, (GeometriaJanela{mais10(inicio.externo), mais10(inicio.barra_titulo),
                                 mais10(inicio.cliente), 111, 80}));
  j.gerenciador.fechar(fixture::kModeloTeste);
  EXPECT_EQ(j.geometria(fixture::kModeloTeste), inicio);
}

TEST(JanelasJogo, CliquesNasAreasDeTrabalho) {
  Mesa m;
  Janelas j = m.janelas();
  // The map's far edges gain a pixel: x runs from 31 + 10 = 41 to 31 + 110 + 1 = 142, so 141 hits
  // and 142 misses. The info area gets only its shift: 1 + 5 + 3 = 9 to 1 + 45 + 3 = 49.
  EXPECT_EQ(j.area_mapa(m.hub()), (Retangulo{41, 70, 142, 151}));
  EXPECT_EQ(j.area_info(m.hub()), (Retangulo{9, 29, 49, 49}));  // `ajuste_area` (3, 4)

  j.abrir_tipo(jn::kMapa);
  const struct {
    std::int32_t x;
    bool shift, duplo, dentro;
  } mapa[] = {{141, false, true, true}, {142, false, false, false}, {141, true, true, true}};
  for (const auto& c : mapa) {
    // The rows share one Janelas, so the results of the previous press are reset first. Shift is
    // likewise read from its state, not passed to clique.
    j.arrasto_atual = jn::TipoArrasto::nenhum;
    j.arrasto_mapa.reset();
    j.clique_mapa.reset();
    j.shift_no_clique = c.shift;
    const auto e = j.clique(m.hub(), m.estado, c.x, 100, c.duplo);
    ASSERT_TRUE(e) << e.error();
    EXPECT_EQ(e->tipo, Tipo::cliente);
    // Inside the area a plain press starts a drag, and a shifted one is stored as a click with its
    // double flag. Outside, neither happens, though the event is still a client press.
    const bool arrasto = c.dentro && !c.shift;
    EXPECT_EQ(j.arrasto_atual, arrasto ? jn::TipoArrasto::mapa : jn::TipoArrasto::nenhum) << c.x;
    EXPECT_EQ(j.arrasto_mapa.has_value(), arrasto) << c.x;
    EXPECT_EQ(j.clique_mapa.has_value(), c.dentro && c.shift) << c.x;
  }
  EXPECT_EQ(j.clique_mapa, (jn::CliqueMapa{141, 100, true}));

  j.arrasto_atual = jn::TipoArrasto::mapa;
  // (7, 9) lies outside the map area: a drag in progress stores the pointer unclipped, and the
  // result tells whether a drag took the move.
  EXPECT_EQ(j.mover_mouse(m.hub(), m.estado, 7, 9), true);
  EXPECT_EQ(j.arrasto_mapa, (jn::Ponto{7, 9}));
  j.arrasto_atual = jn::TipoArrasto::nenhum;
  EXPECT_EQ(j.mover_mouse(m.hub(), m.estado, 8, 9), false);

  j.abrir_tipo(jn::kInfo);
  j.shift_no_clique = false;
  // Presses are tested against the area without its (3, 4) shift, 1 + 5 = 6 to 1 + 45 = 46, so 46
  // misses although area_info reaches 49.
  ASSERT_TRUE(j.clique(m.hub(), m.estado, 46, 30, false));  // right edge: outside
  EXPECT_FALSE(j.clique_info);
  ASSERT_TRUE(j.clique(m.hub(), m.estado, 45, 30, false));
  EXPECT_EQ(j.clique_info, (jn::Ponto{45, 30}));
  EXPECT_EQ(j.arrasto_atual, jn::TipoArrasto::nenhum);

  // A window that is not on top is only brought forward.
  const auto e = j.clique(m.hub(), m.estado, 141, 100, false);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->tipo, Tipo::trazida);
}

// None of these windows is opened, so the hit test works from template geometry alone. It returns
// the element's index paired with the window id.
TEST(JanelasJogo, ObjetoNoPonto) {
  Mesa m;
  const Janelas j = m.janelas();
  using R = std::optional<std::pair<std::size_t, std::int16_t>>;
  // Map origin (31, 60): "area" (41, 70)-(141, 150), "sobre" (81, 110)-(101, 130).
  EXPECT_EQ(j.objeto_no_ponto(m.hub(), kMapa, 90, 120), (R{{2, kMapa}}));  // the later one
  EXPECT_EQ(j.objeto_no_ponto(m.hub(), kMapa, 41, 70), (R{{1, kMapa}}));
  EXPECT_EQ(j.objeto_no_ponto(m.hub(), kMapa, 141, 100), (R{{0, kMapa}}));  // far edge excluded
  EXPECT_EQ(j.objeto_no_ponto(m.hub(), kQuintal, 90, 120), std::nullopt);   // no geometry
  EXPECT_EQ(j.objeto_no_ponto(m.hub(), 99, 90, 120), std::nullopt);         // no template
}

TEST(JanelasJogo, DesenharJanela) {
  Mesa m;
  Janelas j = m.janelas();
  j.definir_geometria_quintal({331, 40, 640, 300});
  auto q = Quadro::novo(640, 480, 6);
  const auto limpo = q.pixels;
  for (const auto tipo : {jn::kMapa, jn::kInfo, jn::kQuintal}) {
    const auto r = j.desenhar_janela(q, m.hub(), m.itf, m.estado, tipo);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->empty());
  }
  EXPECT_EQ(q.pixels, limpo);

  const auto c = config_de_teste();
  // The order matters: the inactive colour needs castas still closed, and opening it for the
  // second pass puts it on top.
  for (const bool ativa : {false, true}) {
    if (ativa) j.abrir_tipo(jn::kCastas);
    const auto r = j.desenhar_janela(q, m.hub(), m.itf, m.estado, jn::kCastas);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, (std::vector<std::string>{"valor", "ausente",
                                            "bitmap 37: object not found: type 2 id 37"}));
    const auto barra = ativa ? c.titulo_ativo.first : c.titulo_inativo.first;
    EXPECT_EQ(q.pixel(297, 82), barra);
  }
  EXPECT_FALSE(q.recorte);
  const struct {
    int x, y;
    std::uint8_t cor;
  } pixels[] = {
      {101, 150, 6},            // outside `externo`
      {102, 150, c.cor_linha},  // its outline
      {298, 150, c.cor_linha},  // right edge minus 1
      {299, 150, 6},
      {104, 100, 7},  // the template's checkered fill from the client's top-left
      {296, 227, 8},  // and up to its far corner
      {297, 228, c.cor_linha},
  };
  for (const auto& p : pixels) EXPECT_EQ(q.pixel(p.x, p.y), p.cor) << p.x << "," << p.y;
}

// Templates are read while the set is built, so a bad id fails in `novo` and not at the first
// drawing, with the loader's message passed on unchanged.
TEST(JanelasJogo, ModeloAusenteFalha) {
  Mesa m;
  auto c = config_de_teste();
  c.info.janela = 99;
  const auto j = Janelas::novo(c, m.itf, m.hub(), 0, kEdicao, 2, 20, 16, {0, 20, 640, 460});
  ASSERT_FALSE(j);
  EXPECT_EQ(j.error(), engine::core::telas::carregar_modelo(m.hub(), 99).error());
}

// Random placements, title heights and presses: every drawing stays inside `externo`.
TEST(JanelasJogo, ValoresAleatoriosFicamNaMoldura) {
  Mesa m;
  // The fixed seed repeats the same rounds with one toolchain; the distributions' results may
  // differ between standard libraries.
  std::mt19937 gerador(24);
  std::uniform_int_distribution<int> d16(-32768, 32767), pequeno(-300, 300);
  for (int volta = 0; volta < 60; ++volta) {
    auto c = config_de_teste();
    c.ajuste_posicao = {static_cast<std::int16_t>(pequeno(gerador)),
                        static_cast<std::int16_t>(pequeno(gerador))};
    // Title heights past the template's height would put the title bar outside the frame.
    c.altura_titulo = static_cast<std::int16_t>(std::abs(pequeno(gerador)) % 41);
    // Titles without text: the text primitive centres a line wider or taller than a bar over
    // its edges.
    c.fonte_titulo.clear();
    // Offsets from the full 16-bit range can push sums such as 32767 + 300 past 16 bits; opening
    // and pressing must still succeed.
    c.mapa.ajuste = {static_cast<std::int16_t>(d16(gerador)),
                     static_cast<std::int16_t>(d16(gerador))};
    // % keeps the sign, so the grid runs from -16 to 16, zero included.
    m.itf.perfil.alinhamento_x = static_cast<std::int16_t>(pequeno(gerador) % 17);
    Janelas j = m.janelas(c);
    j.abrir_iniciais(1);
    for (int k = 0; k < 10; ++k) {
      j.shift_no_clique = (k & 1) != 0;
      ASSERT_TRUE(
          j.clique(m.hub(), m.estado, pequeno(gerador) + 300, pequeno(gerador) + 200, k > 5));
      ASSERT_TRUE(j.mover_mouse(m.hub(), m.estado, d16(gerador), d16(gerador)));
    }
    for (const auto tipo : {jn::kCastas, jn::kTarefas, jn::kHistorico}) {
      auto q = Quadro::novo(640, 480, 6);
      // Read after the presses and moves, so the bounds match where the window stands when it is
      // drawn.
      const auto g = j.geometria_do_tipo(tipo);
      ASSERT_TRUE(g);
      ASSERT_TRUE(j.desenhar_janela(q, m.hub(), m.itf, m.estado, tipo));
      const auto& e = g->externo;
      // Far edges are exclusive, so column x1 and row y1 must already show the background 6. A
      // frame may lie partly off the picture, since the loop visits only real pixels.
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          if (x < e.x0 || x >= e.x1 || y < e.y0 || y >= e.y1) {
            ASSERT_EQ(q.pixel(x, y), 6) << volta << " " << int{tipo} << " " << x << "," << y;
          }
    }
  }
}

}  // namespace
