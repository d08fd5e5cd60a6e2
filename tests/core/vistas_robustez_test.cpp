// The map views under hostile values: saved games whose blocks the views read hold random bytes,
// views, frames, spider values and data-file values at their types' extremes. Nothing may be
// written outside the surface or the clip, nothing read outside a table (the sanitizer builds
// check that), and every call ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/aranha_edicao/aranha_edicao.hpp"
#include "core/janela_mapa/janela_mapa.hpp"
#include "core/mapa.hpp"
#include "core/mini_mapa/mini_mapa.hpp"
#include "core/tela_jogo/montagem.hpp"
#include "fixture/vistas.hpp"

namespace {

namespace tj = engine::core::tela_jogo;
namespace jm = engine::core::janela_mapa;
namespace mm = engine::core::mini_mapa;
namespace ae = engine::core::aranha_edicao;
using engine::core::edicao::VistaEdicao;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using engine::rules::area_mapa::AreaMapa;

// Surfaces in these tests are filled with this palette index before a draw. so_dentro finds a
// stray write because the pixel no longer equals it.
constexpr std::uint8_t SENTINELA = 0xEE;

// Built on the first call and shared by the tests below. It is handed out as const, so a test
// copies the image or the state before scrambling it.
const fixture::AmbienteDasVistas& ambiente() {
  static const auto a = [] {
    auto r = fixture::ambiente_das_vistas(1, 3);
    // ASSERT_* only works in functions returning void, so the fixture's error travels as an
    // exception and fails the test that made the call.
    if (!r) throw std::runtime_error(r.error());
    return std::move(*r);
  }();
  return *a;
}

// The seed is fixed and each test makes its own Sorteio, so a test's values do not depend on which
// tests ran before it. The engine's sequence is set by the standard, but the distribution's
// mapping is not, so another standard library may draw other values.
struct Sorteio {
  std::mt19937_64 g{20240601};
  // Both ends are included, and a must not exceed b. Everything is drawn as 64-bit because the
  // standard distribution is not defined for 8-bit types.
  std::int64_t entre(std::int64_t a, std::int64_t b) {
    return std::uniform_int_distribution<std::int64_t>(a, b)(g);
  }
  // Mostly small values, now and then an extreme of the type.
  template <class T>
  T valor() {
    using L = std::numeric_limits<T>;
    // Of six equally likely outcomes, one gives the minimum, one the maximum, one any value of the
    // type, and the remaining three a small value.
    switch (entre(0, 5)) {
      case 0:
        return L::min();
      case 1:
        return L::max();
      case 2:
        // T's limits pass through int64, so T must fit in it. An unsigned 64-bit type would turn
        // its maximum into -1.
        return static_cast<T>(entre(L::min(), L::max()));
      default:
        // The small range is cut to what T can hold: -70..140 for int16, 0..140 for uint16 and
        // -70..127 for int8.
        return static_cast<T>(
            entre(std::max<std::int64_t>(L::min(), -70), std::min<std::int64_t>(L::max(), 140)));
    }
  }
  std::uint8_t byte() { return static_cast<std::uint8_t>(entre(0, 255)); }
};

// Position and size may be negative, zero or extreme. The area and the plane are drawn
// independently, so they need not agree.
VistaEdicao vista_sorteada(Sorteio& s) {
  VistaEdicao v;
  v.x = s.valor<std::int32_t>();
  v.y = s.valor<std::int32_t>();
  v.colunas = s.valor<std::int32_t>();
  v.linhas = s.valor<std::int32_t>();
  // The area must stay within 0..2, because the renderer test uses it as an index into the
  // screen's planes.
  v.area = static_cast<AreaMapa>(s.entre(0, 2));
  v.plano = static_cast<std::int16_t>(s.entre(-1, 4));
  return v;
}

// Every pixel outside `r` still holds the sentinel.
bool so_dentro(const Quadro& q, Retangulo r) {
  for (std::size_t y = 0; y < q.altura; ++y)
    for (std::size_t x = 0; x < q.largura; ++x) {
      // Signed 64-bit keeps negative corners meaningful. Compared as size_t, an x0 of -20 would
      // become a huge number and column 0 would wrongly count as outside.
      const auto sx = static_cast<std::int64_t>(x);
      const auto sy = static_cast<std::int64_t>(y);
      // The right and bottom edges are excluded. When the corners cross, no pixel is inside, so
      // the whole surface must still hold the sentinel.
      const bool dentro = sx >= r.x0 && sx < r.x1 && sy >= r.y0 && sy < r.y1;
      if (!dentro && q.pixels[y * q.largura + x] != SENTINELA) return false;
    }
  return true;
}

// Each round scrambles the listed blocks of a fresh image, builds a screen from it and draws that
// screen eight times with new extremes. A refusal by montar or desenhar is an accepted outcome; a
// returned picture must have the full size.
TEST(VistasRobustez, BlocosDoSaveSorteados) {
  const auto& a = ambiente();
  Sorteio s;
  const std::vector<std::string> blocos{
      "MapA",       "MapB",    "MapR",   "AlistX",        "AlistY",       "AlistT",
      "BlistX",     "BlistT",  "RlistY", "RlistT",        "ListIndexA",   "ListIndexB",
      "ListIndexR", "MePlane", "MeLocX", "MeLocY",        "MeType",       "MeDir",
      "MeEgg",      "MeBase",  "MeMode", "SpidX",         "SpidY",        "SpidDir",
      "SpidOn",     "SMode",   "Scycle", "MeHealth",      "MeWarnHealth", "HealthB",
      "HealthR",    "BpopT",   "RpopT",  "BlkWarnHealth", "TERRAINset",   "MapPlane",
      "MapPnt"};
  int recusadas = 0;
  for (int rodada = 0; rodada < 12; ++rodada) {
    // A fresh copy for each round, so bytes scrambled in one round do not carry over to the next.
    auto imagem = a.imagem;
    for (const auto& b : blocos) {
      // A name the image does not have is skipped. The bytes are replaced in place, so each block
      // keeps its length and only its contents are hostile.
      if (auto bloco = imagem.bloco_mut(b))
        for (auto& byte : *bloco) byte = s.byte();
    }
    auto m = tj::montar(*a.hub, std::nullopt, imagem);
    if (!m) {
      ++recusadas;  // a yellow ant past its lists may refuse the life layers
      continue;
    }
    for (int vez = 0; vez < 8; ++vez) {
      VistaEdicao v = vista_sorteada(s);
      auto& t = m->tela;
      // The fourth value is held to 4..6 and the first flag to true; the other numbers may take
      // any value of their type.
      t.valores_aranha = {s.valor<std::int32_t>(),
                          s.valor<std::int32_t>(),
                          s.valor<std::int32_t>(),
                          static_cast<std::int32_t>(s.entre(4, 6)),
                          s.valor<std::int32_t>(),
                          s.byte(),
                          true,
                          s.entre(0, 1) == 1};
      t.valores_faixa = {s.valor<std::int32_t>(), s.valor<std::int32_t>(), s.valor<std::int32_t>(),
                         s.valor<std::int32_t>(), s.valor<std::int32_t>(), s.valor<std::int32_t>(),
                         s.valor<std::int32_t>()};
      t.estado_moldura = {s.valor<std::int32_t>(),
                          s.valor<std::int32_t>(),
                          s.valor<std::int32_t>(),
                          s.valor<std::int32_t>(),
                          true,
                          s.entre(0, 1) == 1,
                          s.entre(0, 1) == 1};
      t.falante = s.byte();
      t.ancora_balao = {s.valor<std::int16_t>(), s.valor<std::int16_t>(), s.valor<std::int16_t>(),
                        s.valor<std::int16_t>()};
      t.amarela.MeBase = s.valor<std::int16_t>();
      t.amarela.MeType = s.valor<std::int16_t>();
      t.TERRAINset = s.valor<std::int16_t>();
      // Half of the passes draw with 2048 random scent bytes, the other half with no scent at all,
      // so both paths run.
      if (s.entre(0, 1) == 1) {
        t.cheiro = engine::Bytes(2048);
        for (auto& byte : *t.cheiro) byte = s.byte();
      } else {
        t.cheiro.reset();
      }
      auto& e = t.configuracao.edicao;
      // The four corners are drawn separately, so the rectangle may be empty, crossed or far off
      // the screen.
      tj::TelaJogo::definir_retangulo(t, {s.valor<std::int16_t>(), s.valor<std::int16_t>(),
                                          s.valor<std::int16_t>(), s.valor<std::int16_t>()});
      // One pass in three puts drawn values straight into the screen area, after the rectangle has
      // been set.
      if (s.entre(0, 2) == 0) e.area_na_tela = {s.valor<std::int16_t>(), s.valor<std::int16_t>()};
      (void)tj::TelaJogo::celula_no_ponto(t, s.valor<std::int32_t>(), s.valor<std::int32_t>(), v);
      (void)tj::TelaJogo::seta_no_ponto(t, s.valor<std::int32_t>(), s.valor<std::int32_t>());
      auto d = tj::TelaJogo::desenhar(t, *a.hub, m->interface, v, {});
      if (d) {
        EXPECT_EQ(d->quadro.pixels.size(), 640u * 442u);
      }
    }
  }
  // At least one round must get past montar. If all twelve were refused, nothing would have been
  // drawn and the test would otherwise pass without checking anything.
  EXPECT_LT(recusadas, 12);
}

// Calls the plane and spider renderers directly on small clipped surfaces. The assembled screen
// stays const throughout; each pass varies only its own view, clip, scent and a copy of the
// spider.
TEST(VistasRobustez, RenderizadorDentroDoRecorte) {
  Sorteio s;
  const auto& a = ambiente();
  auto m = tj::montar(*a.hub, std::nullopt, a.imagem);
  ASSERT_TRUE(m.has_value()) << m.error();
  const auto& t = m->tela;
  for (int vez = 0; vez < 200; ++vez) {
    VistaEdicao v = vista_sorteada(s);
    // A new surface for each pass, since pixels left by an earlier draw would no longer hold the
    // sentinel.
    Quadro q = Quadro::novo(200, 150, SENTINELA);
    // The clip may reach past the 200 x 150 surface or be empty: x0 = 100 with x1 = 40 leaves no
    // column, and then no pixel may change.
    const Retangulo recorte{
        static_cast<std::int16_t>(s.entre(-20, 100)), static_cast<std::int16_t>(s.entre(-20, 80)),
        static_cast<std::int16_t>(s.entre(0, 220)), static_cast<std::int16_t>(s.entre(0, 170))};
    q.recorte = recorte;
    engine::Bytes cheiro(2048);
    for (auto& byte : cheiro) byte = s.byte();
    const auto i = static_cast<std::size_t>(v.area);
    engine::core::mapa::VistaPlano p{v.area, t.planos[i], std::nullopt};
    if (s.entre(0, 1) == 1) p.cheiro = cheiro;
    engine::formats::save::ValoresAmarela amarela{.MeType = s.valor<std::int16_t>(),
                                                  .MeDir = s.valor<std::int16_t>(),
                                                  .MeEgg = s.valor<std::int16_t>(),
                                                  .MeBase = s.valor<std::int16_t>()};
    (void)engine::core::mapa::desenhar_plano(q, v, p, t.vida, t.tiles_terreno[0],
                                             t.tiles_vida_superficie, amarela,
                                             s.valor<std::int32_t>(), s.valor<std::int32_t>());
    EXPECT_TRUE(so_dentro(q, recorte));

    // The spider, its tables at their extremes, inside the visible cells and the clip.
    if (t.aranha) {
      // The tables are changed below, so this works on a copy and the next pass starts again from
      // the loaded values.
      ae::AranhaEdicao aranha = *t.aranha;
      // The list holds pointers so that the loops write into the copy's own tables; a list of
      // values would change temporaries.
      for (auto* pernas : {&aranha.tabelas.pernas_reto, &aranha.tabelas.pernas_diagonal})
        for (auto& linha : pernas->pe_x)
          for (auto& x : linha) x = s.valor<std::int8_t>();
      aranha.tabelas.corpo_x[static_cast<std::size_t>(s.entre(0, 7))] = s.valor<std::int8_t>();
      // A second surface, because the plane has already painted on the first.
      Quadro r = Quadro::novo(200, 150, SENTINELA);
      r.recorte = recorte;
      VistaEdicao va = vista_sorteada(s);
      // The view's origin and the spider's position stay near the surface so that many draws land
      // on it, while the view's size and the other spider values keep their extremes.
      va.area = AreaMapa::Superficie;
      va.x = static_cast<std::int32_t>(s.entre(-5, 5));
      va.y = static_cast<std::int32_t>(s.entre(-5, 5));
      ae::AranhaEdicao::desenhar(
          aranha, r,
          {static_cast<std::int32_t>(s.entre(-100, 300)),
           static_cast<std::int32_t>(s.entre(-100, 300)), s.valor<std::int32_t>(),
           s.valor<std::int32_t>(), s.valor<std::int32_t>(), s.byte(), true, false},
          va, static_cast<std::int32_t>(s.entre(-50, 150)),
          static_cast<std::int32_t>(s.entre(-50, 150)));
      // Any narrowing of the clip during the draw must be undone, so the caller gets back the
      // rectangle it set.
      EXPECT_EQ(r.recorte, recorte);
      EXPECT_TRUE(so_dentro(r, recorte));
    }
  }
}

TEST(VistasRobustez, JanelaDoMapaEMiniMapaComExtremos) {
  Sorteio s;
  const auto& a = ambiente();
  auto carregada = jm::JanelaMapa::carregar(*a.hub);
  ASSERT_TRUE(carregada.has_value());
  auto mini = mm::MiniMapa::carregar(*a.hub);
  ASSERT_TRUE(mini.has_value());
  for (int vez = 0; vez < 150; ++vez) {
    // The configuration is altered below, with tables shortened or emptied, so each pass starts
    // from a copy of the loaded window.
    jm::JanelaMapa j = *carregada;
    auto estado = a.jogo.estado;
    // The braces need pointers of one type, so another map can join this list only if it is the
    // same grid type.
    for (auto* g : {&estado.MapA, &estado.LifeMapA, &estado.ninho_preto.Map,
                    &estado.ninho_vermelho.LifeMap, &estado.PherMapA, &estado.PherMapRT})
      for (auto& byte : g->dados()) byte = s.byte();
    estado.vista_mapa.MapMode = s.valor<std::int16_t>();
    estado.vista_mapa.MapPlane = s.valor<std::int16_t>();
    estado.TERRAINset = s.valor<std::int16_t>();
    estado.aranha = {.SpidX = s.valor<std::int16_t>(),
                     .SpidY = s.valor<std::int16_t>(),
                     .SpidDir = s.valor<std::int16_t>(),
                     .SpidOn = 1};
    estado.menino.FootHere = 1;
    estado.menino.BoyHere = 3;
    estado.menino.BoyDir = s.valor<std::int16_t>();
    estado.menino.FootX = s.valor<std::int16_t>();
    estado.menino.MowY = s.valor<std::int16_t>();
    j.config.espessura_cursor = s.valor<std::int16_t>();
    j.config.bitmap_aranha = s.valor<std::uint16_t>();
    // The colour table is cut to 0..3 entries in a quarter of the passes, and the blocks are
    // emptied in an independent quarter, so about one pass in sixteen has both.
    if (s.entre(0, 3) == 0) j.config.ctab.resize(static_cast<std::size_t>(s.entre(0, 3)));
    if (s.entre(0, 3) == 0) j.config.blocos.clear();
    estado.GameTime = static_cast<std::uint32_t>(vez);
    // The image is brought up to date before the window is drawn and before the mini map uses the
    // same j.
    jm::JanelaMapa::atualizar_imagem_para_quadro(j, estado, s.entre(0, 1) == 1, true);
    const VistaEdicao v = vista_sorteada(s);
    const std::int16_t ox = static_cast<std::int16_t>(s.entre(-600, 600));
    const std::int16_t oy = static_cast<std::int16_t>(s.entre(-300, 300));
    // The window is 512 x 256 and its origin may lie off the surface: at ox = -600 it ends at
    // column -88 and nothing may be painted.
    Quadro q = Quadro::novo(700, 400, SENTINELA);
    jm::JanelaMapa::desenhar(j, q, {ox, oy}, estado, v, s.entre(0, 1) == 1);
    EXPECT_FALSE(q.recorte);
    // The sums are made in int and capped before the cast to 16 bits. With ox at most 600 the
    // right edge reaches 1112, so the cap does not act here.
    EXPECT_TRUE(so_dentro(q, {ox, oy, static_cast<std::int16_t>(std::min(ox + 512, 32767)),
                              static_cast<std::int16_t>(std::min(oy + 256, 32767))}));
    (void)jm::JanelaMapa::celula_no_ponto(j, {ox, oy}, estado, s.valor<std::int32_t>(),
                                          s.valor<std::int32_t>());

    mm::MiniMapa m = *mini;
    auto& c = m.config;
    c.escala = s.valor<std::int32_t>();
    c.espessura_cursor = s.valor<std::int32_t>();
    c.area = {s.valor<std::int32_t>(), s.valor<std::int32_t>()};
    c.moldura.largura_borda = s.valor<std::int16_t>();
    c.moldura.topo = s.valor<std::int16_t>();
    c.moldura.ajuste_x = s.valor<std::int16_t>();
    c.moldura.alinhamento_ao_criar = s.valor<std::int16_t>();
    // Drawn apart from the configured area, so the sizes need not agree with each other.
    m.largura = s.valor<std::int16_t>();
    m.altura = s.valor<std::int16_t>();
    mm::MiniMapa::abrir(m,
                        {s.valor<std::int16_t>(), s.valor<std::int16_t>(), s.valor<std::int16_t>(),
                         s.valor<std::int16_t>()},
                        estado, j, s.entre(0, 1) == 1, true, false);
    (void)mm::MiniMapa::ponto(m, s.valor<std::int32_t>(), s.valor<std::int32_t>());
    (void)mm::MiniMapa::celula_ao_arrastar(m, s.valor<std::int32_t>(), s.valor<std::int32_t>());
    (void)mm::MiniMapa::clique_na_area(m, s.valor<std::int32_t>(), s.valor<std::int32_t>());
    // Forces the open flag, so the draw below runs on an open mini map whatever the calls above
    // left in it.
    m.aberto = true;
    Quadro r = Quadro::novo(700, 400, SENTINELA);
    mm::MiniMapa::desenhar(m, r, j, vista_sorteada(s));
    EXPECT_FALSE(r.recorte);
    // The outline of (x0, y0, x1 - 1, y1 - 1) stays within its corners even when they cross.
    const auto& w = m.janela;
    // The result is 64-bit so that adding 1 to a corner of 32767 gives 32768, which para16 then
    // brings back into range.
    const auto menor = [](std::int16_t u, std::int16_t w2) {
      return std::min<std::int64_t>(u, w2);
    };
    const auto maior = [](std::int16_t u, std::int16_t w2) {
      return std::max<std::int64_t>(u, w2);
    };
    // The cast wraps at the low end: an edge of -32768 gives a corner of 32767.
    const auto x1 = static_cast<std::int16_t>(w.x1 - 1);
    const auto y1 = static_cast<std::int16_t>(w.y1 - 1);
    const auto para16 = [](std::int64_t n) {
      return static_cast<std::int16_t>(std::clamp<std::int64_t>(n, -32768, 32767));
    };
    // With x0 = 50 and x1 = 20 the corners are 50 and 19, so the allowed columns are 19..50,
    // passed as 19 and 51 because the right edge is excluded.
    EXPECT_TRUE(so_dentro(r, {para16(menor(w.x0, x1)), para16(menor(w.y0, y1)),
                              para16(maior(w.x0, x1) + 1), para16(maior(w.y0, y1) + 1)}));
  }
}

}  // namespace
