// The game screen's construction from an installation and a saved-game image, its edit-window
// geometry (placement on the slot, the window's rectangle, the cell under a point) and its copy
// of the game values.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/tela_jogo/montagem.hpp"
#include "core/tela_jogo/tela_jogo.hpp"
#include "fixture/vistas.hpp"
#include "formats/save.hpp"

namespace {

namespace tj = engine::core::tela_jogo;
namespace sv = engine::formats::save;
using engine::core::edicao::VistaEdicao;
using engine::rules::area_mapa::AreaMapa;

// The environment is built on the first call and then shared by the tests in this file. It is
// handed out as const, so a test that needs to change the game state copies it first.
const fixture::AmbienteDasVistas& ambiente() {
  static const auto a = [] {
    auto r = fixture::ambiente_das_vistas(2, 1);
    // ASSERT macros only work in functions that return void, so a failure is thrown. The static
    // then stays uninitialised and the next call tries to build it again.
    if (!r) throw std::runtime_error(r.error());
    return std::move(*r);
  }();
  return *a;
}

// The image with block `simbolo` replaced, or left out of the layout and the bytes.
sv::ImagemSave com_bloco(const fixture::JogoNovo& jogo, std::string_view simbolo,
                         std::optional<std::int16_t> valor) {
  // Both paths start from a complete image of the new game, so the chosen block is the only
  // difference from a valid save.
  auto imagem = jogo.estado.gravar_save(jogo.layout);
  if (!imagem) throw std::runtime_error(imagem.error());
  if (!valor) {
    sv::LayoutSave layout = jogo.layout;
    engine::Bytes bytes;
    // Dropping a layout entry moves the blocks behind it, so the old bytes can't be kept as they
    // are. The loop looks up each remaining block by its symbol in the full image and appends it
    // in layout order.
    std::erase_if(layout.blocos, [&](const auto& b) { return b.simbolo == simbolo; });
    layout.total_bytes = 0;
    for (const auto& b : layout.blocos) {
      const auto bloco = *imagem->bloco(b.simbolo);
      bytes.insert(bytes.end(), bloco.begin(), bloco.end());
      // The total has to follow the shortened layout, so it is summed again from count times size
      // while the bytes are gathered.
      layout.total_bytes += b.count * b.tamanho;
    }
    auto sem = sv::ImagemSave::nova(layout, std::move(bytes));
    if (!sem) throw std::runtime_error(sem.error());
    return std::move(*sem);
  }
  auto bloco = imagem->bloco_mut(simbolo);
  // Only a single 16-bit value can be replaced. It is stored low byte first: 7 becomes 07 00 and
  // -1 becomes FF FF. The cast to unsigned comes before the shift so that the high byte is taken
  // from the plain bit pattern.
  if (!bloco || bloco->size() != 2) throw std::runtime_error("no 2-byte block");
  (*bloco)[0] = static_cast<std::uint8_t>(*valor);
  (*bloco)[1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(*valor) >> 8);
  return std::move(*imagem);
}

// Builds the screen with the shared hub and drops the interface that tj::montar also returns. An
// error is passed on unchanged for the tests to compare.
engine::Resultado<tj::TelaJogo> montar(const sv::ImagemSave& imagem) {
  auto m = tj::montar(*ambiente().hub, std::nullopt, imagem);
  if (!m) return engine::falha(std::move(m.error()));
  return std::move(m->tela);
}

TEST(TelaJogoNova, DoJogoNovo) {
  auto tela = montar(ambiente().imagem);
  ASSERT_TRUE(tela.has_value()) << tela.error();
  EXPECT_EQ(tela->tiles_terreno[0].size(), 256u);
  EXPECT_EQ(tela->tiles_terreno[1].size(), 256u);
  EXPECT_EQ(tela->tiles_vida_superficie.size(), 384u);
  EXPECT_EQ(tela->tiles_vida_ninhos.size(), 384u);
  // One byte for each cell: the surface has 128 x 64 cells and a nest 64 x 64.
  EXPECT_EQ(tela->planos[0].size(), 8192u);
  EXPECT_EQ(tela->planos[2].size(), 4096u);
  EXPECT_TRUE(tela->aranha.has_value());
  EXPECT_TRUE(tela->baloes.has_value());
  EXPECT_TRUE(tela->nao_desenhado.empty()) << tela->nao_desenhado.front();
  // With 255 nobody speaks, so a new game starts without a balloon.
  EXPECT_EQ(tela->falante, 255);
  // The area object's 400 x 288 pixels, no strip adjustment: 25 x 18 cells.
  EXPECT_EQ(tela->colunas, 25);
  EXPECT_EQ(tela->linhas, 18);
  EXPECT_EQ(tela->origem_faixa, (tj::PontoFaixa{0, 0}));
}

TEST(TelaJogoNova, ValoresQueFaltamOuSaemDaFaixa) {
  const auto& jogo = ambiente().jogo;
  struct Caso {
    std::string simbolo;
    std::optional<std::int16_t> valor;
    std::optional<std::string> aviso;  // none: no warning
  };
  // Planes 7 and -1 are out of range. They must not stop the screen from being built; they leave a
  // warning that quotes the value. Plane 3 is valid and must leave none.
  for (const Caso& c : {Caso{"MePlane", 7, "_MePlane = 7"}, Caso{"MePlane", -1, "_MePlane = -1"},
                        Caso{"MePlane", 3, std::nullopt}}) {
    auto tela = montar(com_bloco(jogo, c.simbolo, c.valor));
    ASSERT_TRUE(tela.has_value()) << tela.error();
    const auto& avisos = tela->nao_desenhado;
    if (c.aviso) {
      EXPECT_NE(std::ranges::find(avisos, *c.aviso), avisos.end()) << *c.aviso;
    } else {
      // Only warnings that start with _Me are ruled out, so an unrelated warning wouldn't fail
      // this case.
      EXPECT_TRUE(std::ranges::none_of(avisos, [](const auto& a) { return a.starts_with("_Me"); }));
    }
  }
  // Without SpidOn the spider is off; without TERRAINset there is no screen.
  auto sem_aranha = montar(com_bloco(jogo, "SpidOn", std::nullopt));
  ASSERT_TRUE(sem_aranha.has_value()) << sem_aranha.error();
  EXPECT_FALSE(sem_aranha->valores_aranha.ligada);
  auto sem_terreno = montar(com_bloco(jogo, "TERRAINset", std::nullopt));
  ASSERT_FALSE(sem_terreno.has_value());
  EXPECT_EQ(sem_terreno.error(), "block TERRAINset does not exist in the layout");
}

TEST(TelaJogoNova, ConjuntosDeTilesDoBanco) {
  struct Caso {
    std::size_t bytes;
    std::optional<std::string> erro;
    std::size_t tiles;
  };
  // A tile takes 128 bytes, two pixels to a byte, which makes 256 pixels. 200 bytes leave a
  // remainder of 72. Zero bytes are refused with the same text, although zero divides evenly, so
  // an empty set never counts as loaded. 256 bytes give two tiles.
  for (const Caso& c : {Caso{0, "tileset has 0 bytes, which is not a multiple of 128", 0},
                        Caso{200, "tileset has 200 bytes, which is not a multiple of 128", 0},
                        Caso{256, std::nullopt, 2}}) {
    fixture::Instalacao inst;
    // The resource id 10 here must be the one passed to carregar_tiles_terreno below.
    inst.banco("SHARED", {{.tipo = 9, .id = 10, .dados = engine::Bytes(c.bytes, 0x5A)}});
    auto hub = inst.recursos({"SHARED"});
    ASSERT_TRUE(hub.has_value());
    auto tiles = tj::TelaJogo::carregar_tiles_terreno(*hub, 10);
    if (c.erro) {
      ASSERT_FALSE(tiles.has_value());
      EXPECT_EQ(tiles.error(), *c.erro);
    } else {
      ASSERT_TRUE(tiles.has_value()) << tiles.error();
      ASSERT_EQ(tiles->size(), c.tiles);
      EXPECT_EQ((*tiles)[1][0], 5);  // 0x5A: high nibble first
      EXPECT_EQ((*tiles)[1][1], 10);
    }
  }
}

// Takes a position and a size and passes on the two corners. The frame's measures must be set
// before definir_retangulo, which derives the map area's origin and the cell counts from them.
tj::TelaJogo tela_com_moldura(std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h) {
  tj::TelaJogo t;
  auto& m = t.configuracao.edicao.moldura;
  m.espessura = 4;
  m.altura_titulo = 18;
  m.barra_rolagem = 17;
  tj::TelaJogo::definir_retangulo(
      t, {x, y, static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h)});
  return t;
}

TEST(TelaJogoGeometria, RetanguloECelulaNoPonto) {
  tj::TelaJogo t = tela_com_moldura(0, 20, 425, 332);
  // Across, 0 + 4 gives 4. Down, 20 + 4 + 18 and one line under the title give 43. The width left
  // is 425 - 4 - 4 - 17 = 400, or 25 cells of 16 pixels; the height left is 332 - 23 - 21 = 288,
  // or 18 cells.
  EXPECT_EQ(t.configuracao.edicao.area_na_tela, (std::array<std::int16_t, 2>{4, 43}));
  EXPECT_EQ(t.colunas, 25);
  EXPECT_EQ(t.linhas, 18);
  // Narrower and shorter than the frame's parts: still one cell each way.
  tj::TelaJogo estreita = tela_com_moldura(0, 0, 20, 30);
  // Here the space left is negative, 20 - 25 across and 30 - 44 down, so the counts must be held
  // at one.
  EXPECT_EQ(estreita.colunas, 1);
  EXPECT_EQ(estreita.linhas, 1);

  VistaEdicao v;
  v.x = 10;
  v.y = 3;
  v.colunas = 25;
  v.linhas = 18;
  const auto cel = [&](std::int32_t px, std::int32_t py) {
    return tj::TelaJogo::celula_no_ponto(t, px, py, v);
  };
  using C = std::optional<std::pair<std::int32_t, std::int32_t>>;
  // Pixel 35 of the area lies in cell 35 / 16 = 2 and pixel 16 in cell 1. Added to the view's
  // corner (10, 3), that gives (12, 4).
  EXPECT_EQ(cel(4 + 35, 43 + 16), C({12, 4}));
  EXPECT_EQ(cel(4, 43), C({10, 3}));
  EXPECT_EQ(cel(2, 50), C());     // the border
  EXPECT_EQ(cel(100, 30), C());   // the title bar
  EXPECT_EQ(cel(410, 100), C());  // the vertical scroll bar
  EXPECT_EQ(cel(100, 340), C());  // the horizontal scroll bar
  // Left of the map area but inside the client area.
  t.configuracao.edicao.area_na_tela = {8, 43};
  // The point is two pixels left of the area. Integer division would turn -2 / 16 into 0, the
  // first column, so the offset's sign has to be checked before dividing.
  EXPECT_EQ(cel(6, 50), C());
  // A row past 63 wraps onto the next 64 columns; a nest keeps 6 bits of the column.
  t.configuracao.edicao.area_na_tela = {4, 43};
  v.y = 60;
  // Row 60 + 5 = 65 becomes row 1, and column 10 + 1 = 11 moves on by 64 to 75.
  EXPECT_EQ(cel(4 + 16, 43 + 16 * 5), C({11 + 64, 1}));
  v.area = AreaMapa::NinhoPreto;
  v.x = 60;
  // Column 60 + 5 = 65 keeps its low six bits and becomes 1. The row is still the 60 set above.
  EXPECT_EQ(cel(4 + 16 * 5, 43), C({(65) & 63, 60}));
  // The view's own counts limit the cells.
  v.colunas = 2;
  // Pixel 32 falls in cell 2, and a view of two columns only has cells 0 and 1. The screen's own
  // count is still 25, so it isn't the one that refuses the point.
  EXPECT_EQ(cel(4 + 16 * 2, 43), C());
}

TEST(TelaJogoGeometria, AjustarPosicaoNoSlotEAlinhamento) {
  engine::core::interface::Interface itf;
  // Forty slots give the valid indices 0 to 39, which makes 40, used at the end, the first one
  // past the table.
  itf.posicoes.assign(40, {});
  itf.posicoes[2] = {101, 20, 300, 200};
  itf.perfil.alinhamento_x = 8;
  tj::ConfigTelaJogo c;
  c.edicao.janela = 2;
  c.edicao.moldura.espessura = 4;
  c.edicao.moldura.externo = {7, 20, 300, 200};
  c.edicao.area_na_tela = {11, 43};
  engine::formats::janela::LayoutJanela modelo;
  modelo.elementos.push_back({});
  tj::TelaJogo::ajustar_posicao(c, modelo, itf);
  EXPECT_EQ(c.edicao.moldura.externo[0], 100);  // 101 + 4 = 105, to 104, less 4
  EXPECT_EQ(c.edicao.area_na_tela[0], 104);     // moved by the same 93
  EXPECT_EQ(c.edicao.moldura.externo[1], 20);
  // A template border counts; a slot past the table changes nothing.
  modelo.elementos[0].tipo = 15;
  modelo.elementos[0].extra = 3;
  itf.perfil.alinhamento_x = 1;
  tj::TelaJogo::ajustar_posicao(c, modelo, itf);
  // With an alignment of 1 nothing is rounded, so the slot's 101 plus the template's border of 3
  // gives 104.
  EXPECT_EQ(c.edicao.moldura.externo[0], 104);
  c.edicao.janela = 40;
  // The whole configuration is compared, so a partial move before the slot check would show up
  // too.
  const auto antes = c;
  tj::TelaJogo::ajustar_posicao(c, modelo, itf);
  EXPECT_EQ(c, antes);
}

TEST(TelaJogoEstado, CopiaEQuadroDeAnimacao) {
  auto tela = montar(ambiente().imagem);
  ASSERT_TRUE(tela.has_value()) << tela.error();
  // A copy, because the shared environment must stay as the other tests expect it.
  auto estado = ambiente().jogo.estado;
  estado.MapA.escrever(3, 4, 77);
  // This value selects which scent map is copied. The copy has 32 bytes to a row, so cell (1, 1)
  // is found at 33.
  estado.CheiroVisivel = 2;  // PherMapBT
  estado.PherMapBT.escrever(1, 1, 99);
  estado.amarela.MeHealth = 42;
  estado.colonia_vermelha.PopT = 9;
  estado.aranha.SpidOn = 1;
  estado.QuadroAranha = 3;
  estado.baloes.balao = {.x = 40, .y = 50, .plano = 1, .texto = 2, .tipo = 4};
  estado.TERRAINset = 1;
  tj::TelaJogo::copiar_estado(*tela, estado);
  EXPECT_EQ(tela->planos[0][3 * 64 + 4], 77);
  ASSERT_TRUE(tela->cheiro.has_value());
  EXPECT_EQ((*tela->cheiro)[1 * 32 + 1], 99);
  EXPECT_EQ(tela->valores_faixa.MeHealth, 42);
  EXPECT_EQ(tela->valores_faixa.RpopT, 9);
  EXPECT_TRUE(tela->valores_aranha.ligada);
  EXPECT_EQ(tela->valores_aranha.passo_palpos, 3);
  // The balloon's texto becomes the anchor's phrase, while its tipo goes to falante instead of the
  // anchor.
  EXPECT_EQ(tela->ancora_balao, (tj::AncoraBalao{40, 50, 1, 2}));
  EXPECT_EQ(tela->falante, 4);
  EXPECT_EQ(tela->TERRAINset, 1);
  // 5 selects no scent map. The copy made before must be cleared, or the old layer would stay on
  // the screen.
  estado.CheiroVisivel = 5;
  tj::TelaJogo::copiar_estado(*tela, estado);
  EXPECT_FALSE(tela->cheiro.has_value());

  engine::rules::estado::Instantaneo q;
  // Plane 3 is a nest, so both grids are 64 x 64. The terrain goes to planos[2], since the planes
  // count from 1, and the plane number itself arrives in MePlane.
  q.terreno = engine::rules::grade::Grade::zerada(64, 64);
  q.ocupantes = engine::rules::grade::Grade::zerada(64, 64);
  q.terreno.escrever(1, 2, 33);
  q.MeLocX = 5;
  q.MeType = 16;
  tj::TelaJogo::aplicar_quadro_animacao(*tela, 3, q);
  EXPECT_EQ(tela->planos[2][1 * 64 + 2], 33);
  EXPECT_EQ(tela->amarela.MePlane, 3);
  EXPECT_EQ(tela->amarela.MeLocX, 5);
  EXPECT_EQ(tela->amarela.MeType, 16);
}

TEST(TelaJogoMontagem, TitulosIniciais) {
  EXPECT_EQ(tj::titulo_do_tipo(*ambiente().hub, 2), "Myrkol - Full Game");
  // A type without a title, past the end or negative, gives the bare prefix and no error.
  EXPECT_EQ(tj::titulo_do_tipo(*ambiente().hub, 40), "Myrkol - ");
  EXPECT_EQ(tj::titulo_do_tipo(*ambiente().hub, -1), "Myrkol - ");
  EXPECT_EQ(tj::titulo_do_arquivo("/a/b/JOGO.MYK"), "JOGO.MYK");
  // The title is what follows the last slash, so a path that ends in one gives an empty title.
  EXPECT_EQ(tj::titulo_do_arquivo("/a/b/"), "");
}

}  // namespace
