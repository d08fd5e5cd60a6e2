// Reads that the game screen makes straight from a saved-game image: planes, 16-bit values with a
// fallback, and the remembered map view with or without the yellow ant.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "apoio.hpp"
#include "core/edicao/edicao.hpp"
#include "rules/area_mapa.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace save = engine::formats::save;
namespace es = engine::rules::estado;
namespace am = engine::rules::area_mapa;
using am::AreaMapa;
using engine::Bytes;
using engine::core::edicao::ler_vista_edicao;
using engine::core::edicao::ler_vista_mapa;
using engine::core::edicao::PontoVista;
using engine::core::edicao::VistaEdicao;
using engine::core::edicao::VistaMapaSalva;

// The file is read on the first call and kept for the whole run, so the returned reference stays
// valid and later cases cost no further read.
const save::LayoutSave& enviado() {
  static const save::LayoutSave l = save::ler_layout(apoio::layout_enviado()).value();
  return l;
}

// A state whose view and yellow ant the cases set, saved with the shipped layout.
struct Cena {
  // Plane 0 and plane 1 both show the yard, 2 is the black nest and 3 the red one.
  std::int16_t MapPlane = 1;
  es::Ponto MapPnt{0, 0};
  // One remembered point per plane, indexed by plane number; they are saved as YMapPnt, AMapPnt,
  // BMapPnt and RMapPnt. All four differ, so a mixed-up index shows.
  std::array<es::Ponto, 4> pontos{es::Ponto{5, 6}, es::Ponto{100, 60}, es::Ponto{50, 40},
                                  es::Ponto{7, 8}};
  std::int16_t MePlane = 1;
  es::Ponto me{30, 20};

  // Saves the state with the full layout even when another is asked for, then carries the blocks
  // over by name. A case can so drop or resize one block and keep real values in the others.
  save::ImagemSave imagem(const save::LayoutSave& layout = enviado()) const {
    es::Estado e = es::Estado::novo();
    e.vista_mapa.MapPlane = MapPlane;
    e.vista_mapa.MapPnt = MapPnt;
    e.vista_mapa.YMapPnt = pontos[0];
    e.vista_mapa.AMapPnt = pontos[1];
    e.colonia_preta.MapPnt = pontos[2];
    e.colonia_vermelha.MapPnt = pontos[3];
    e.amarela.MePlane = MePlane;
    e.amarela.MeLocX = me.x;
    e.amarela.MeLocY = me.y;
    // One marked cell in each map, with a different value each, lets the plane cases tell the
    // three maps and their cell order apart.
    e.MapA.escrever(127, 63, 9);
    e.ninho_preto.Map.escrever(1, 2, 7);
    e.ninho_vermelho.Map.escrever(63, 0, 5);
    auto cheia = e.gravar_save(enviado());
    if (!cheia) throw std::logic_error(cheia.error());
    // A layout with blocks left out or resized takes the blocks it shares with the full one.
    save::ImagemSave im = apoio::imagem_zero(layout);
    for (const save::EntradaBloco& b : im.blocos()) {
      const auto origem = cheia->bloco(b.simbolo);
      // A block that the full save lacks, or holds at another size, stays zeroed; copying a longer
      // one would run past the end of its target.
      if (!origem || origem->size() != b.tamanho) continue;
      std::ranges::copy(*origem, im.bloco_mut(b.simbolo)->begin());
    }
    return im;
  }
};

TEST(PlanoSalvo, CopiaOsTresPlanosEmOrdemDeCelulas) {
  const save::ImagemSave im = Cena{}.imagem();
  struct {
    AreaMapa area;
    const char* texto;
    std::size_t tamanho;
    // Offset of the marked cell, x * 64 + y. For the yard that is 127 * 64 + 63 = 8191, the last
    // byte.
    std::size_t celula;
    std::uint8_t valor;
  } const casos[] = {
      {AreaMapa::Superficie, "Superficie", 8192, (127 * 64) + 63, 9},
      {AreaMapa::NinhoPreto, "NinhoPreto", 4096, (1 * 64) + 2, 7},
      {AreaMapa::NinhoVermelho, "NinhoVermelho", 4096, std::size_t{63} * 64, 5},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(am::texto(c.area), c.texto);
    auto plano = am::ler_plano(im, c.area);
    ASSERT_TRUE(plano) << plano.error();
    EXPECT_EQ(plano->size(), c.tamanho);
    EXPECT_EQ((*plano)[c.celula], c.valor) << c.texto;
    // Comparing the whole plane with the raw block shows that the copy changes neither order nor
    // values, beyond the one marked cell.
    EXPECT_EQ(*plano, apoio::bytes_do_bloco(im, am::simbolo_plano(c.area)));
  }
}

TEST(PlanoSalvo, BlocoAusenteOuDeOutroTamanho) {
  // MapB is made twice the size of a nest, and below MapA shrinks to 64 * 64 = 4096, half the
  // yard. Longer and shorter blocks are both refused, not cut or padded.
  const save::ImagemSave grande =
      apoio::imagem_zero(apoio::redimensionar(enviado(), "MapB", 1, 8192));
  EXPECT_EQ(am::ler_plano(grande, AreaMapa::NinhoPreto).error(),
            "map NinhoPreto has 8192 bytes, expected 4096");
  const save::ImagemSave curto =
      apoio::imagem_zero(apoio::redimensionar(enviado(), "MapA", 64, 64));
  EXPECT_EQ(am::ler_plano(curto, AreaMapa::Superficie).error(),
            "map Superficie has 4096 bytes, expected 8192");
  // ler_plano words a missing block in its own way, unlike the "does not exist in the layout" of
  // the image's typed reads.
  const save::ImagemSave sem = apoio::imagem_zero(apoio::sem(enviado(), {"MapR"}));
  EXPECT_EQ(am::ler_plano(sem, AreaMapa::NinhoVermelho).error(), "block MapR missing");
}

TEST(ValorSalvo, I16OuZero) {
  save::LayoutSave l = apoio::sem(enviado(), {"MeHealth"});
  l = apoio::redimensionar(l, "MeDir", 1, 4);
  save::ImagemSave im = apoio::imagem_zero(l);
  apoio::por_i16(im, "MeWarnHealth", -300);
  // The first two bytes alone would read as 1, so the 0 expected below shows that the block's
  // length is checked before its content is used.
  apoio::por(im, "MeDir", {1, 0, 0, 0});
  EXPECT_EQ(am::ler_i16_ou_zero(im, "MeWarnHealth"), -300);
  EXPECT_EQ(am::ler_i16_ou_zero(im, "MeHealth"), 0);  // missing
  EXPECT_EQ(am::ler_i16_ou_zero(im, "MeDir"), 0);     // 4 bytes long
}

TEST(VistaSalva, LerDoSave) {
  // The origin is held between 0 and plane size minus window size. A nest is 64 wide, so 60
  // becomes 64 - 20 = 44; the yard is 128 wide, so 108 just fits; with 16 rows y stops at 64 - 16
  // = 48. A window of 70 does not fit a nest at all and starts at 0.
  struct {
    const char* nome;
    std::int16_t plano;
    es::Ponto pnt;
    std::int32_t colunas;
    std::int32_t linhas;
    AreaMapa area;
    std::int32_t x;
    std::int32_t y;
  } const casos[] = {
      {"ninho preto encostado", 2, {60, 10}, 20, 16, AreaMapa::NinhoPreto, 44, 10},
      {"plano 0 e a superficie", 0, {60, 10}, 20, 16, AreaMapa::Superficie, 60, 10},
      {"superficie no limite", 1, {108, 48}, 20, 16, AreaMapa::Superficie, 108, 48},
      {"linhas alem do fim", 3, {0, 49}, 20, 16, AreaMapa::NinhoVermelho, 0, 48},
      {"negativos", 1, {-5, -9}, 20, 16, AreaMapa::Superficie, 0, 0},
      {"janela maior que o ninho", 3, {10, 10}, 70, 70, AreaMapa::NinhoVermelho, 0, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Cena cena;
    cena.MapPlane = c.plano;
    cena.MapPnt = c.pnt;
    auto v = VistaEdicao::ler_do_save(cena.imagem(), c.colunas, c.linhas);
    ASSERT_TRUE(v) << v.error();
    EXPECT_EQ(v->area, c.area);
    // The saved plane number is kept as it is, so 0 and 1 remain distinct although both map to the
    // same area.
    EXPECT_EQ(v->plano, c.plano);
    EXPECT_EQ(v->x, c.x);
    EXPECT_EQ(v->y, c.y);
    // The window keeps the requested size even when it is larger than the plane.
    EXPECT_EQ(v->colunas, c.colunas);
    EXPECT_EQ(v->linhas, c.linhas);
  }
}

TEST(VistaSalva, PlanoDesconhecidoFalhaComOuSemAmarela) {
  for (const std::int16_t plano :
       {std::int16_t{-1}, std::int16_t{4}, std::int16_t{5}, std::int16_t{-32768}}) {
    Cena cena;
    cena.MapPlane = plano;
    // The ant is put on the same unknown plane, so the branch for an ant on the shown plane is
    // tempted too; the plane must be refused before it is used to pick a point.
    cena.MePlane = plano;
    const save::ImagemSave im = cena.imagem();
    const std::string esperado = "unknown _MapPlane = " + std::to_string(plano);
    EXPECT_EQ(VistaEdicao::ler_do_save(im, 20, 16).error(), esperado);
    // All the entry points must give the same message, whether the ant is taken into account or
    // not.
    for (const bool com_amarela : {false, true}) {
      EXPECT_EQ(ler_vista_edicao(im, com_amarela, 20, 16).error(), esperado);
      EXPECT_EQ(VistaMapaSalva::ler(im, com_amarela, 20, 16).error(), esperado);
      EXPECT_EQ(ler_vista_mapa(im, com_amarela, 20, 16).error(), esperado);
    }
  }
}

TEST(VistaSalva, BlocosAusentesOuDeOutroTamanho) {
  const save::ImagemSave sem_pnt = Cena{}.imagem(apoio::sem(enviado(), {"MapPnt"}));
  EXPECT_EQ(VistaEdicao::ler_do_save(sem_pnt, 20, 16).error(),
            "block MapPnt does not exist in the layout");
  const save::ImagemSave plano_largo =
      apoio::imagem_zero(apoio::redimensionar(enviado(), "MapPlane", 1, 4));
  EXPECT_EQ(VistaEdicao::ler_do_save(plano_largo, 20, 16).error(),
            "block MapPlane has 4 bytes; expected 2");
  // The zeroed image shows plane 0, yet the missing point of plane 3 is an error: VistaMapaSalva
  // reads all four points, not just the shown one.
  const save::ImagemSave sem_r = apoio::imagem_zero(apoio::sem(enviado(), {"RMapPnt"}));
  EXPECT_EQ(VistaMapaSalva::ler(sem_r, false, 20, 16).error(),
            "block RMapPnt does not exist in the layout");
  // The type plays no part in placing the view, but the ant's values are read together, so one
  // missing block fails the read.
  const save::ImagemSave sem_tipo = apoio::imagem_zero(apoio::sem(enviado(), {"MeType"}));
  EXPECT_EQ(ler_vista_edicao(sem_tipo, true, 20, 16).error(),
            "block MeType does not exist in the layout");
}

TEST(VistaSalva, PontoGuardaXEmBaixoEYEmCima) {
  save::ImagemSave im = Cena{}.imagem();
  // Two little-endian 16-bit values share the block: FF FF is x = -1 and 03 00 is y = 3. Swapped
  // halves would give (3, -1).
  apoio::por(im, "AMapPnt", {0xFF, 0xFF, 0x03, 0x00});
  auto s = VistaMapaSalva::ler(im, false, 20, 16);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->pontos[1], (PontoVista{-1, 3}));
}

TEST(VistaSalva, SemAmarelaNenhumBlocoDaAmarelaELido) {
  // All eight blocks of the yellow ant are left out, so touching even one of them would turn the
  // result into an error.
  const save::LayoutSave l = apoio::sem(
      enviado(), {"MeMode", "MePlane", "MeLocX", "MeLocY", "MeType", "MeDir", "MeEgg", "MeBase"});
  Cena cena;
  cena.MapPlane = 2;
  cena.MapPnt = {3, 4};
  auto s = VistaMapaSalva::ler(cena.imagem(l), false, 20, 16);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->plano, 2);
  // Without the ant the view keeps the saved MapPnt, which already lies within the limits of 44
  // and 48.
  EXPECT_EQ(s->vista.x, 3);
  EXPECT_EQ(s->vista.y, 4);
  EXPECT_EQ(s->pontos, (std::array<PontoVista, 4>{PontoVista{5, 6}, PontoVista{100, 60},
                                                  PontoVista{50, 40}, PontoVista{7, 8}}));
}

TEST(VistaSalva, AmarelaNoPlanoMostrado) {
  // Planes 1..3 are centred twice (the second call makes up the row the first left short),
  // plane 0 once.
  struct {
    std::int16_t plano;
    std::int32_t x;
    std::int32_t y;
  } const casos[] = {{0, 20, 11}, {1, 20, 12}, {2, 20, 12}, {3, 20, 12}};
  // Half of 20 columns is 10, so x = 30 - 10 = 20. Half of 16 rows is 8, which would give y = 12,
  // but a single call stops at 11; plane 0 keeps that value.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.plano);
    Cena cena;
    cena.MapPlane = c.plano;
    cena.MePlane = c.plano;
    cena.me = {30, 20};
    const save::ImagemSave im = cena.imagem();
    auto s = VistaMapaSalva::ler(im, true, 20, 16);
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->vista.x, c.x);
    EXPECT_EQ(s->vista.y, c.y);
    auto esperado = std::array<PontoVista, 4>{PontoVista{5, 6}, PontoVista{100, 60},
                                              PontoVista{50, 40}, PontoVista{7, 8}};
    // Only the point of the ant's plane is replaced by the ant's cell; the other three stay as
    // saved.
    esperado[static_cast<std::size_t>(c.plano)] = {30, 20};
    EXPECT_EQ(s->pontos, esperado);

    // ler_vista_mapa must agree with VistaMapaSalva::ler on the same image; it gives the view's
    // origin directly instead of inside a nested view.
    auto v = ler_vista_mapa(im, true, 20, 16);
    ASSERT_TRUE(v) << v.error();
    EXPECT_EQ(v->pontos, esperado);
    EXPECT_EQ(v->plano, c.plano);
    EXPECT_EQ(v->x, c.x);
    EXPECT_EQ(v->y, c.y);
  }

  // The view step does not read the shown plane's point when the ant is on it.
  Cena cena;
  cena.MapPlane = 2;
  cena.MePlane = 2;
  cena.me = {50, 40};
  // With BMapPnt absent the read succeeds only if the ant's own cell is used: x = 50 - 10 = 40 and
  // y = 40 - 8 = 32, both inside the nest's limits.
  const save::ImagemSave sem_b = cena.imagem(apoio::sem(enviado(), {"BMapPnt"}));
  auto v = ler_vista_edicao(sem_b, true, 20, 16);
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(v->area, AreaMapa::NinhoPreto);
  EXPECT_EQ(v->x, 40);
  EXPECT_EQ(v->y, 32);
}

TEST(VistaSalva, AmarelaNoutroPlano) {
  // Shown plane 1, ant on plane 2: centred once on AMapPnt (100, 60), which leaves y a row short
  // before the clamp brings it to 48 anyway.
  Cena cena;
  cena.MapPlane = 1;
  cena.MePlane = 2;
  cena.me = {11, 12};
  auto s = VistaMapaSalva::ler(cena.imagem(), true, 20, 16);
  ASSERT_TRUE(s) << s.error();
  // 100 - 10 = 90 is within the yard's limit of 108. For y, 60 - 8 less the missing row is 51,
  // which the clamp lowers to 48.
  EXPECT_EQ(s->vista.x, 90);
  EXPECT_EQ(s->vista.y, 48);
  EXPECT_EQ(s->pontos[1], (PontoVista{100, 60}));
  // The ant's cell goes into the point of its own plane even when another plane is shown.
  EXPECT_EQ(s->pontos[2], (PontoVista{11, 12}));

  // Shown plane 0: its point is read but the view stays at MapPnt.
  cena.MapPlane = 0;
  cena.MapPnt = {2, 3};
  auto v = ler_vista_edicao(cena.imagem(), true, 20, 16);
  ASSERT_TRUE(v) << v.error();
  EXPECT_EQ(v->x, 2);
  EXPECT_EQ(v->y, 3);
  // Leaving the block out proves the read, which the unchanged view above could not show.
  const save::ImagemSave sem_y = cena.imagem(apoio::sem(enviado(), {"YMapPnt"}));
  EXPECT_EQ(ler_vista_edicao(sem_y, true, 20, 16).error(),
            "block YMapPnt does not exist in the layout");
}

TEST(VistaSalva, ValoresHostisDaAmarela) {
  // A plane outside 0..3 indexes no point; far cells only push the view to the plane's edges.
  struct {
    std::int16_t me_plano;
    es::Ponto me;
    std::int16_t plano;
    std::int32_t x;
    std::int32_t y;
  } const casos[] = {
      {-1, {30, 20}, 1, 90, 48},
      {4, {30, 20}, 3, 0, 0},
      {3, {32767, -32768}, 3, 44, 0},
      {1, {-32768, 32767}, 1, 0, 48},
  };
  // In the first two rows the ant's plane matches no point, so the view centres on the saved one:
  // (100, 60) gives (90, 48). In the last two the ant is on the shown plane and its extreme cells
  // end at the edges, such as x = 32767 at 64 - 20 = 44.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.me_plano);
    Cena cena;
    cena.MapPlane = c.plano;
    cena.MePlane = c.me_plano;
    cena.me = c.me;
    // A zero point on plane 3 makes the second row centre on the corner, where the origin would go
    // negative and must be held at (0, 0).
    cena.pontos[3] = {0, 0};
    auto v = ler_vista_mapa(cena.imagem(), true, 20, 16);
    ASSERT_TRUE(v) << v.error();
    EXPECT_EQ(v->plano, c.plano);
    EXPECT_EQ(v->x, c.x);
    EXPECT_EQ(v->y, c.y);
    // Seen as unsigned, -1 becomes 65535 and matches none of the indexes 0 to 3, just as 4 does,
    // so for those rows all four saved points are expected unchanged.
    const auto mp = static_cast<std::uint16_t>(c.me_plano);
    for (std::size_t p = 0; p < 4; ++p) {
      const PontoVista salvo{cena.pontos[p].x, cena.pontos[p].y};
      EXPECT_EQ(v->pontos[p], (p == mp ? PontoVista{c.me.x, c.me.y} : salvo)) << p;
    }
  }
}

}  // namespace
