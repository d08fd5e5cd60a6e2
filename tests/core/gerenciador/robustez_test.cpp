/*
 * Checks how `ConfigGerenciador` is read from JSON, and then drives `Gerenciador` with random
 * settings and input to see that its state stays consistent. For each seed, one `Sorteio` supplies
 * the menu, the desktop and 400 steps of opening, closing, commands, mouse, keys and drawing, and
 * `conferir_invariantes` runs after each step. All draws come from the same generator, so adding
 * or removing one changes everything that follows for that seed.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "core/gerenciador/gerenciador.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/gerenciador.hpp"

namespace {

using namespace teste_janelas;
using engine::json::Json;
using gr::ConfigGerenciador;
using gr::Gerenciador;
using gr::Retangulo;

// ---------------------------------------------------------------------------------------------
// The record

TEST(ConfigGerenciador, ObjectAndArrayForms) {
  // The items mix the object form, the array form and an object with only a command, and all three
  // must be read. The text also leaves out `topo_texto`, `alinhar_na_caixa` and `sombra`, which
  // the reader has to accept.
  const Json menu = Json::parse(R"({
    "itens": [{"texto": "&Fechar", "atalho": "Alt+F4", "comando": "fechar"},
              ["", "", "separador"], {"comando": "proxima"}],
    "largura": 150, "altura_item": 18, "altura_separador": 8, "linha_separador": 3,
    "folga_base": 2, "margem_texto": 6, "coluna_atalho": 90, "fontes": [2, 0],
    "cor_fundo": 15, "cor_texto": 0, "cor_desabilitado": 7, "cor_realce": 4,
    "cor_texto_realce": 15, "cor_borda": 0})");
  // The negative minimum height must be accepted and kept as it is.
  Json objeto = {{"tamanho_minimo", {100, -60}},
                 {"cor_contorno_arrasto", 9},
                 {"cor_seta", 1},
                 {"menu_sistema", menu}};
  const auto c = ConfigGerenciador::ler_json(objeto);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->tamanho_minimo, (std::array<std::int16_t, 2>{100, -60}));
  EXPECT_EQ(c->cor_contorno_arrasto, 9);
  EXPECT_EQ(c->cor_seta, 1);
  ASSERT_EQ(c->menu_sistema.itens.size(), 3u);
  EXPECT_EQ(c->menu_sistema.itens[2].comando, ms::ComandoSistema::proxima);
  EXPECT_EQ(c->menu_sistema.fontes, (std::vector<std::uint64_t>{2, 0}));

  // In the array form the position decides the field: minimum size, outline colour, arrow colour,
  // menu. The result must equal the one read from the object.
  const auto a = ConfigGerenciador::ler_json(Json::array({{100, -60}, 9, 1, menu}));
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(*a, *c);

  // Each failing case changes one thing in a fresh copy of the valid object, so the error can only
  // come from that change.
  Json sem = objeto;
  sem.erase("cor_seta");
  EXPECT_EQ(ConfigGerenciador::ler_json(sem).error(), "missing field `cor_seta`");
  Json tres = objeto;
  tres["tamanho_minimo"] = {1, 2, 3};
  EXPECT_FALSE(ConfigGerenciador::ler_json(tres));
  Json cor = objeto;
  // One more than an 8-bit colour can hold; it must be refused, not wrapped to 0.
  cor["cor_seta"] = 256;
  EXPECT_FALSE(ConfigGerenciador::ler_json(cor));
  Json girar = objeto;
  // Puts an unknown command in place of the array-form separator, to show that an error deep
  // inside the menu reaches the caller with its full text.
  girar["menu_sistema"]["itens"][1] = {{"comando", "girar"}};
  EXPECT_EQ(ConfigGerenciador::ler_json(girar).error(),
            "unknown variant `girar`, expected one of `restaurar`, `mover`, `tamanho`, "
            "`minimizar`, `maximizar`, `fechar`, `proxima`, `alternar`, `separador`");
}

// ---------------------------------------------------------------------------------------------
// Random configurations, windows and input scripts keep the manager's invariants.

class Sorteio {
 public:
  // The same seed repeats the same run in the same build. Another standard library may draw other
  // values, because the distribution is left to the implementation.
  explicit Sorteio(std::uint32_t semente) : motor_(semente) {}

  // Both ends are included, and `a` must not be greater than `b`. Working in 64 bits leaves room
  // for sums with 16-bit and 32-bit limits.
  std::int64_t entre(std::int64_t a, std::int64_t b) {
    return std::uniform_int_distribution<std::int64_t>(a, b)(motor_);
  }
  // Draws 0 to 99, so `moeda(5)` is true for 0 to 4, that is 5 times in 100.
  bool moeda(int porcento = 50) { return entre(0, 99) < porcento; }
  // Mostly a moderate value, now and then any 16-bit one.
  std::int16_t i16(std::int64_t a, std::int64_t b) {
    if (moeda(5)) return static_cast<std::int16_t>(entre(-32768, 32767));
    return static_cast<std::int16_t>(entre(a, b));
  }
  // One draw in ten is an extreme of the type, to provoke overflow in scroll arithmetic; the
  // others include small negative values.
  std::int32_t i32() {
    if (moeda(10))
      return moeda() ? std::numeric_limits<std::int32_t>::min()
                     : std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(entre(-5, 40));
  }

 private:
  std::mt19937 motor_;
};

ms::ConfigMenuSistema menu_sorteado(Sorteio& s) {
  // Covers the awkward places for `&`: doubled, in the middle, at the end, and no text at all. The
  // index drawn below runs from 0 to 6 and must follow the length of this table.
  static const char* const textos[] = {"", "&Restaurar", "&&", "Ab&c", "fim&", "&Mover", "x&"};
  ms::ConfigMenuSistema m;
  // May be 0, which gives a menu without items.
  const auto n = s.entre(0, 12);
  for (std::int64_t i = 0; i < n; ++i)
    m.itens.push_back({textos[s.entre(0, 6)], textos[s.entre(0, 6)],
                       static_cast<ms::ComandoSistema>(s.entre(0, 8))});
  // Sizes and margins may be negative or huge; the manager has to cope with them.
  m.largura = s.i16(-10, 200);
  m.altura_item = s.i16(-5, 30);
  m.altura_separador = s.i16(-5, 12);
  m.linha_separador = s.i16(-5, 12);
  m.folga_base = s.i16(-5, 10);
  m.margem_texto = s.i16(-5, 30);
  m.topo_texto = s.i16(-5, 10);
  m.coluna_atalho = s.i16(-5, 200);
  m.fontes = {static_cast<std::uint64_t>(s.entre(0, 3))};
  m.cor_fundo = static_cast<std::uint8_t>(s.entre(0, 255));
  m.cor_texto = static_cast<std::uint8_t>(s.entre(0, 255));
  m.cor_desabilitado = static_cast<std::uint8_t>(s.entre(0, 255));
  m.cor_realce = static_cast<std::uint8_t>(s.entre(0, 255));
  m.cor_texto_realce = static_cast<std::uint8_t>(s.entre(0, 255));
  m.cor_borda = static_cast<std::uint8_t>(s.entre(0, 255));
  m.alinhar_na_caixa = s.moeda();
  if (s.moeda()) m.sombra = static_cast<std::uint8_t>(s.entre(0, 255));
  return m;
}

// The far edges may lie up to 5 before the near ones, so empty and inverted rectangles occur. Near
// the 16-bit limit the cast wraps: 32700 + 100 becomes -32736.
Retangulo retangulo_sorteado(Sorteio& s) {
  const std::int16_t x0 = s.i16(-50, 300);
  const std::int16_t y0 = s.i16(-50, 250);
  return {x0, y0, static_cast<std::int16_t>(x0 + s.entre(-5, 300)),
          static_cast<std::int16_t>(y0 + s.entre(-5, 250))};
}

// A failed `ASSERT` here only leaves this function, so the caller has to wrap it in
// `ASSERT_NO_FATAL_FAILURE` to stop the test.
void conferir_invariantes(const Gerenciador& g) {
  std::set<std::int16_t> abertas;
  for (const gr::EntradaJanela& e : g.janelas) {
    ASSERT_TRUE(abertas.insert(e.id).second) << "open twice: " << e.id;
    // Reads as "maximized implies the button": no path may maximize or minimize a window whose
    // style does not allow it.
    ASSERT_TRUE(!e.maximizada || e.botao_maximizar);
    ASSERT_TRUE(!e.minimizada || e.botao_minimizar);
  }
  std::set<std::int16_t> fechadas;
  for (const gr::EntradaJanela& e : g.fechadas) {
    ASSERT_TRUE(fechadas.insert(e.id).second) << "closed twice: " << e.id;
    ASSERT_FALSE(abertas.contains(e.id)) << "open and closed: " << e.id;
  }
  // An open menu must belong to an open window that has both a title and a system box, since the
  // box sits in the title.
  if (g.menu) {
    const gr::EntradaJanela* e = g.entrada(g.menu->janela);
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->tem_titulo && e->caixa_sistema);
  }
  ASSERT_TRUE(g.arrasto.modo == gr::ModoArrasto::nenhum || g.aberta(g.arrasto.janela));
}

TEST(GerenciadorRobustez, RandomConfigsAndScriptsKeepTheInvariants) {
  static const char* const teclas[] = {"up", "down", "Enter", "return", "ESCAPE", "a", "r",
                                       "m",  "F",    "x",     "&",      "tab",    "",  "é"};
  // Few ids, so that steps often meet a window that is already open or closed; the outer values
  // test the range of the type.
  static const std::int16_t ids[] = {-1, 0, 1, 2, 3, 32767};
  const engine::formats::fonte::Fonte fonte = fonte_fixa(5, 12);
  for (std::uint32_t semente = 1; semente <= 150; ++semente) {
    SCOPED_TRACE(semente);
    Sorteio s(semente);
    const std::int16_t ax0 = s.i16(-20, 20);
    const std::int16_t ay0 = s.i16(-20, 40);
    // The sum is made in 64 bits and capped before the cast. If `ax0` is 32767 the cap leaves
    // `ax1` equal to it, and the seed is skipped just below.
    const auto ax1 =
        static_cast<std::int16_t>(std::min<std::int64_t>(ax0 + s.entre(1, 700), 32767));
    const auto ay1 =
        static_cast<std::int16_t>(std::min<std::int64_t>(ay0 + s.entre(1, 500), 32767));
    if (ax0 >= ax1 || ay0 >= ay1) continue;  // the owners never give an empty desktop
    Gerenciador g = Gerenciador::novo(
        menu_sorteado(s), {s.i16(-10, 150), s.i16(-10, 150)},
        static_cast<std::uint8_t>(s.entre(0, 255)), static_cast<std::uint8_t>(s.entre(0, 255)),
        {ax0, ay0, ax1, ay1}, static_cast<std::uint32_t>(s.entre(0, 3)));
    // Kept for all steps of a seed, so each drawing starts from what the earlier ones left.
    gr::Quadro tela = gr::Quadro::novo(320, 240, 3);
    const auto id = [&] { return ids[s.entre(0, 5)]; };
    const auto coordenada = [&]() -> std::int32_t {
      if (s.moeda(3))
        return s.moeda() ? std::numeric_limits<std::int32_t>::min()
                         : std::numeric_limits<std::int32_t>::max();
      return static_cast<std::int32_t>(s.entre(-60, 600));
    };
    // Half the points fall inside the top window, where the frame's parts are.
    const auto ponto = [&]() -> std::pair<std::int32_t, std::int32_t> {
      if (g.janelas.empty() || s.moeda()) return {coordenada(), coordenada()};
      const Retangulo& r = g.janelas.back().retangulo;
      // `std::max` keeps the range valid for an inverted rectangle. The far edge itself can be
      // drawn too, which tests the first pixel outside.
      return {static_cast<std::int32_t>(s.entre(r.x0, std::max(r.x0, r.x1))),
              static_cast<std::int32_t>(s.entre(r.y0, std::max(r.y0, r.y1)))};
    };
    for (int passo = 0; passo < 400; ++passo) {
      // The number of cases sets the weights: out of 16, three go to presses, three to moves and
      // two to drawing.
      switch (s.entre(0, 15)) {
        case 0:
        case 1: {
          gr::EstiloJanela e{s.moeda(80), s.moeda(80), s.moeda(),  s.moeda(),
                             s.moeda(),   s.moeda(),   s.moeda(10)};
          // If the id is already open this only raises it, and if it was closed it comes back with
          // its old entry; the drawn values count only for a new id.
          g.abrir(id(), retangulo_sorteado(s), e, static_cast<std::uint16_t>(s.entre(0, 12)),
                  static_cast<std::uint16_t>(s.entre(0, 30)),
                  static_cast<std::uint16_t>(s.entre(0, 30)));
          break;
        }
        case 2:
          g.fechar(id());
          break;
        case 3:
          g.executar_comando(id(), static_cast<ms::ComandoSistema>(s.entre(0, 8)));
          break;
        case 4:
          g.definir_rolagem(id(), s.i32(), s.i32(), s.i32(), s.i32());
          break;
        case 5:
          switch (s.entre(0, 5)) {
            case 0:
              g.maximizar(id());
              break;
            case 1:
              g.minimizar(id());
              break;
            case 2:
              g.restaurar(id());
              break;
            case 3:
              g.trazer_para_frente(id());
              break;
            case 4:
              g.proxima();
              break;
            default:
              g.abrir_menu_sistema(id());
              break;
          }
          break;
        case 6:
        case 7:
        case 8: {
          const auto [x, y] = ponto();
          g.clique(x, y, s.moeda(30));
          break;
        }
        case 9:
        case 10:
        case 11: {
          const auto [x, y] = ponto();
          g.mover_mouse(x, y);
          break;
        }
        case 12: {
          const auto [x, y] = ponto();
          // Often comes without a press before it, which must do no harm.
          g.soltar(x, y);
          break;
        }
        case 13:
          g.tecla(teclas[s.entre(0, 13)]);
          break;
        default: {
          // The XOR overlays drawn twice leave the screen as it was; the menu is opaque.
          const gr::Quadro antes = tela;
          // Drawn once and passed to both calls, so that the second repeats the first.
          const bool esconder = s.moeda(20);
          g.desenhar(tela, s.moeda() ? &fonte : nullptr, esconder);
          // The second call passes no font and must still cancel the first, so without a menu the
          // font may not affect the pixels.
          if (!g.menu) {
            g.desenhar(tela, nullptr, esconder);
            ASSERT_EQ(tela.pixels, antes.pixels);
          }
          break;
        }
      }
      // Checked after each step, so a failure names the step that broke the state and not a later
      // one.
      ASSERT_NO_FATAL_FAILURE(conferir_invariantes(g)) << "step " << passo;
    }
  }
}

}  // namespace
