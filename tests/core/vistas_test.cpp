// The map views on the synthetic installation as a whole: the shipped data files load and every
// object they name exists in its template, and golden pictures of a game in play: the edit view
// over a scent map, the map window in each of its modes, and the open mini map.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/aranha_edicao/aranha_edicao.hpp"
#include "core/janela_mapa/janela_mapa.hpp"
#include "core/mini_mapa/mini_mapa.hpp"
#include "core/paleta.hpp"
#include "core/tela_jogo/montagem.hpp"
#include "core/telas/telas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/vistas.hpp"
#include "formats/png.hpp"

namespace {

namespace tj = engine::core::tela_jogo;
namespace jm = engine::core::janela_mapa;
namespace mm = engine::core::mini_mapa;
namespace fj = engine::formats::janela;
using engine::formats::quadro::Quadro;
using Json = nlohmann::json;

// A quick game from seed 1 after 3,000 ticks: both colonies about, nests dug, trails laid.
const fixture::AmbienteDasVistas& jogo_em_curso() {
  // The 3,000 ticks are simulated once, on the first call, and the result is shared. Tests copy
  // the state before changing it.
  static const auto a = [] {
    auto r = fixture::ambiente_das_vistas(1, 1, 3000);
    if (!r) throw std::runtime_error(r.error());
    return std::move(*r);
  }();
  return *a;
}

// The name must match in full, including case.
bool tem(const fj::LayoutJanela& modelo, std::string_view nome) {
  return std::ranges::any_of(modelo.elementos, [&](const auto& e) { return e.nome == nome; });
}

// A missing name gives the number of elements, one past the last index, so a comparison with a
// real index fails without reading out of bounds.
std::size_t indice(const fj::LayoutJanela& modelo, std::string_view nome) {
  const auto i = std::ranges::find(modelo.elementos, nome, &fj::ElementoJanela::nome);
  return static_cast<std::size_t>(i - modelo.elementos.begin());
}

// Loads each view's data and looks up the names it mentions in the window templates. ASSERT guards
// the values dereferenced later; EXPECT lets one run report every missing name.
TEST(VistasDistribuidas, CarregamComCadaObjetoNomeado) {
  const auto& a = jogo_em_curso();
  const auto& hub = *a.hub;
  auto tela = tj::montar(hub, std::nullopt, a.imagem);
  ASSERT_TRUE(tela.has_value()) << tela.error();
  const auto& faixa = tela->tela.modelo_faixa;
  const auto& config = tela->tela.configuracao;
  EXPECT_TRUE(tem(tela->tela.modelo_edicao, config.edicao.area));
  for (const auto& [plano, nome] : config.botao_do_plano) EXPECT_TRUE(tem(faixa, nome)) << nome;
  for (const auto& b : config.barras_faixa.barras) EXPECT_TRUE(tem(faixa, b.objeto)) << b.objeto;
  for (const auto& n : config.barras_faixa.numeros) EXPECT_TRUE(tem(faixa, n.objeto)) << n.objeto;
  for (const auto n : fixture::nomes_da_faixa()) EXPECT_TRUE(tem(faixa, n)) << n;

  auto mapa = jm::JanelaMapa::carregar(hub);
  ASSERT_TRUE(mapa.has_value()) << mapa.error();
  EXPECT_EQ(mapa->bitmaps.size(), 14u);
  // at() throws when entry 8 is missing, which fails the test instead of adding or reading a
  // missing title.
  EXPECT_EQ(mapa->titulos.at(8), "Alarm Scent");
  for (const auto& [nome, modo] : mapa->config.botoes_cheiro) EXPECT_TRUE(tem(faixa, nome)) << nome;
  auto modelo_mapa = engine::core::telas::carregar_modelo(hub, mapa->config.janela);
  ASSERT_TRUE(modelo_mapa.has_value());
  EXPECT_TRUE(tem(*modelo_mapa, mapa->config.objeto_area));

  auto mini = mm::MiniMapa::carregar(hub);
  ASSERT_TRUE(mini.has_value()) << mini.error();
  EXPECT_TRUE(tem(faixa, mini->config.botao));
  // The loaded width includes the frame's border. What remains must equal the configured area
  // width, so changing one of these values means changing the others.
  EXPECT_EQ(mini->largura - mini->config.moldura.largura_borda, mini->config.area[0]);

  auto aranha = engine::core::aranha_edicao::AranhaEdicao::carregar(hub);
  ASSERT_TRUE(aranha.has_value()) << aranha.error();
  // Each picture is optional on its own, so a successful load does not prove that all of them were
  // found.
  EXPECT_TRUE(std::ranges::all_of(aranha->corpos, [](const auto& b) { return b.has_value(); }));
  EXPECT_TRUE(std::ranges::all_of(aranha->agonias, [](const auto& b) { return b.has_value(); }));

  // The other files that name strip objects, and the object numbers help counts them by.
  const Json partida = Json::parse(fixture::dado_distribuido("partida.json"));
  for (const auto& k : {"botoes_usuario", "marcadores"})
    for (const auto& n : partida[k]["objetos"]) EXPECT_TRUE(tem(faixa, n.get<std::string>())) << n;
  const Json mensagens = Json::parse(fixture::dado_distribuido("mensagens.json"));
  EXPECT_TRUE(tem(faixa, mensagens["faixa"]["objeto"].get<std::string>()));
  const Json ajuda = Json::parse(fixture::dado_distribuido("ajuda_contexto.json"));
  for (const auto& b : ajuda["botoes_ajuda"])
    EXPECT_TRUE(tem(faixa, b["objeto"].get<std::string>()));
  // Only the low byte of the help number is the element's position: 261 would mean element 5.
  // Reordering the strip's elements therefore breaks the help file's numbers. The first number of
  // each group is the one compared.
  EXPECT_EQ(indice(faixa, "MARK1"), ajuda["marcadores"][0][0].get<std::size_t>() % 256);
  EXPECT_EQ(indice(faixa, "USER1"), ajuda["botoes_usuario"][0][0].get<std::size_t>() % 256);
}

engine::formats::png::ImagemRgb rgb(const Quadro& q) {
  // The palette is loaded once and kept for the golden pictures. Surfaces hold palette indices, so
  // they need it before they can be compared as RGB.
  static const auto paleta = [] {
    auto p = engine::core::paleta::carregar(*jogo_em_curso().hub);
    if (!p) throw std::runtime_error(p.error());
    return *p;
  }();
  return engine::formats::png::rgb_do_quadro(q, paleta);
}

// Starts from the view stored in the saved image, sized to the screen's columns and rows, and then
// changes it to the wanted plane.
engine::core::edicao::VistaEdicao vista_na_amarela(const tj::TelaJogo& tela, std::int16_t plano) {
  auto v =
      engine::core::edicao::ler_vista_mapa(jogo_em_curso().imagem, true, tela.colunas, tela.linhas);
  EXPECT_TRUE(v.has_value());
  v->mudar_plano(plano);
  return *v;
}

// The edit view of the yard over the black colony's nest scent.
TEST(VistasDouradas, EdicaoSobreOCheiro) {
  const auto& a = jogo_em_curso();
  auto m = tj::montar(*a.hub, std::nullopt, a.imagem);
  ASSERT_TRUE(m.has_value()) << m.error();
  auto estado = a.jogo.estado;
  // Set before copiar_estado, which carries the state to the screen; a later change to estado
  // would not reach this picture.
  estado.CheiroVisivel = 1;  // PherMapBN
  tj::TelaJogo::copiar_estado(m->tela, estado);
  m->tela.titulo = "Black Nest Scent";
  auto v = vista_na_amarela(m->tela, 1);
  v.mostrar_ponto(1, 30, 40);
  auto d = tj::TelaJogo::desenhar(m->tela, *a.hub, m->interface, v, {});
  ASSERT_TRUE(d.has_value()) << d.error();
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(d->faltas.empty()) << d->faltas.front();
  // The comparison returns a description of the difference, or nothing when the picture matches
  // its golden file.
  const auto diferenca = fixture::diferenca_do_dourado(rgb(d->quadro), "vista_cheiro");
  EXPECT_FALSE(diferenca.has_value()) << *diferenca;
}

// Modes 1 to 8 side by side, two to a row, each 512 x 256 with the edit view's rectangle.
TEST(VistasDouradas, JanelaDoMapaEmCadaModo) {
  const auto& a = jogo_em_curso();
  auto j = jm::JanelaMapa::carregar(*a.hub);
  ASSERT_TRUE(j.has_value()) << j.error();
  auto estado = a.jogo.estado;
  // The width is 4 + 512 + 4 + 512 = 1032. Rows start every 258 pixels, so the last ends at 4 + 3
  // * 258 + 256 = 1034 of 1036. Palette index 8 fills the gaps.
  Quadro q = Quadro::novo(2 * 512 + 8, 4 * 256 + 12, 8);
  for (std::int16_t modo = 1; modo <= 8; ++modo) {
    estado.vista_mapa.MapMode = modo;
    // Modes 1 to 3 use the plane of the same number; modes 4 to 8 use plane 1.
    estado.vista_mapa.MapPlane = static_cast<std::int16_t>(modo <= 3 ? modo : 1);
    // One window object serves all eight modes, and the time moves on so that each update sees a
    // new tick.
    estado.GameTime += 1;
    jm::JanelaMapa::atualizar_imagem_para_quadro(*j, estado, false, true);
    engine::core::edicao::VistaEdicao v;
    v.plano = estado.vista_mapa.MapPlane;
    v.x = 20;
    v.y = 21;
    v.colunas = 25;
    v.linhas = 18;
    // Mode 4 gives k = 3, the second column of the second row, so its origin is (520, 262).
    const auto k = modo - 1;
    jm::JanelaMapa::desenhar(*j, q,
                             {static_cast<std::int16_t>(4 + (k % 2) * 516),
                              static_cast<std::int16_t>(4 + (k / 2) * 258)},
                             estado, v, false);
  }
  const auto diferenca = fixture::diferenca_do_dourado(rgb(q), "janela_mapa_modos");
  EXPECT_FALSE(diferenca.has_value()) << *diferenca;
}

// The mini map open under its button over the game screen of the black nest.
TEST(VistasDouradas, MiniMapaAberto) {
  const auto& a = jogo_em_curso();
  auto m = tj::montar(*a.hub, std::nullopt, a.imagem);
  ASSERT_TRUE(m.has_value()) << m.error();
  auto j = jm::JanelaMapa::carregar(*a.hub);
  auto mini = mm::MiniMapa::carregar(*a.hub);
  ASSERT_TRUE(j.has_value() && mini.has_value());
  auto estado = a.jogo.estado;
  tj::TelaJogo::copiar_estado(m->tela, estado);
  auto v = vista_na_amarela(m->tela, 2);
  // The screen already has its copy of the state, so these two values reach only the mini map,
  // through abrir.
  estado.vista_mapa.MapPlane = 2;
  estado.vista_mapa.MapMode = 2;
  m->tela.estado_moldura.ativa = false;  // the mini map holds the focus
  m->tela.titulo = "Myrkol - Quick Game";
  // The game screen is drawn first because the mini map is painted over the same surface.
  auto d = tj::TelaJogo::desenhar(m->tela, *a.hub, m->interface, v, {});
  ASSERT_TRUE(d.has_value()) << d.error();
  const auto& faixa = m->tela.modelo_faixa.elementos;
  // The button's rectangle comes from the strip's template, so the mini map's place follows the
  // template. The search result must be checked before it is dereferenced.
  const auto botao = std::ranges::find(faixa, mini->config.botao, &fj::ElementoJanela::nome);
  ASSERT_NE(botao, faixa.end());
  // Opening must come before drawing, as it sets up the mini map from the button's rectangle and
  // the state.
  mm::MiniMapa::abrir(*mini, botao->retangulo, estado, *j, false, true, false);
  mm::MiniMapa::desenhar(*mini, d->quadro, *j, v);
  const auto diferenca = fixture::diferenca_do_dourado(rgb(d->quadro), "mini_mapa_aberto");
  EXPECT_FALSE(diferenca.has_value()) << *diferenca;
}

}  // namespace
