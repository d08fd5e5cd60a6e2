// The menu bar's per-event and per-frame work: the title and item hit tests of an open pull-down
// on five titles of 15 items (goal under 2 µs an event), laying a pull-down out and drawing the
// bar with it (goal under 50 µs), and the bar block composed above a 1024 x 768 picture (goal
// under 1 ms). The map's pop-ups from the banks, their templates read again as the session does:
// a pop-up menu opened and drawn, the caste pop-up drawn, the tools menu opened and drawn with a
// submenu (goal under 1 ms each), and the tools menu's pointer test (goal under 2 µs a motion).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/barra_menus/barra.hpp"
#include "core/interface.hpp"
#include "core/menu_ferramentas.hpp"
#include "core/menus.hpp"
#include "core/popup_castas.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/popups.hpp"
#include "menus_ui/menus_ui.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace bm = engine::core::barra_menus;
using engine::formats::fonte::Fonte;

const Fonte& fonte() {
  static const Fonte f = teste_janelas::fonte_solida(
      13, 10, 10, [](char c) -> std::size_t { return c == 'W' || c == 'M' ? 9 : 6; });
  return f;
}

bm::BarraMenus barra() {
  bm::ConfigBarraMenus c;
  c.fontes = {0};
  c.altura_barra = 18;
  c.margem_titulo = 6;
  c.altura_item = 16;
  c.altura_separador = 8;
  c.linha_separador = 3;
  c.margem_texto = 14;
  c.espaco_atalho = 12;
  c.margem_direita = 10;
  c.marca = {"      #", "     ##", "#   ###", "## ###", "#####", " ###", "  #"};
  c.cores = {15, 0, 4, 15, 0, 7, 8};
  c.texto_pausa = {"&Pause\tP", "&Resume\tP"};
  bm::ObjetoMenu o;
  for (int t = 0; t < 5; ++t) {
    o.titulos.push_back("&Title " + std::to_string(t));
    std::vector<std::string> itens;
    for (int i = 0; i < 15; ++i) {
      itens.push_back(
          i == 7 ? "---" : "Item &" + std::to_string(i) + " of menu\tCtrl+" + std::to_string(i));
      c.comandos[fmt::format("{:X}", bm::id_do_item(t, i))] =
          static_cast<bm::ComandoMenu>((t * 15 + i) % 32);
    }
    o.itens.push_back(std::move(itens));
  }
  return bm::BarraMenus::nova(std::move(c), std::move(o), {});
}

void BM_AcertoTituloEItem(benchmark::State& state) {
  auto b = barra();
  b.abrir_menu(4);
  const bm::MarcasMenu marcas;
  std::int32_t y = 20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.titulo_no_ponto(fonte(), 300, 5));
    benchmark::DoNotOptimize(b.item_no_ponto(fonte(), marcas, 330, y));
    y = y >= 240 ? 20 : y + 7;
  }
}
BENCHMARK(BM_AcertoTituloEItem);

void BM_DisporEDesenhar(benchmark::State& state) {
  auto b = barra();
  b.abrir_menu(2);
  const bm::MarcasMenu marcas{.opcoes = {true, false, true, false, true, false}};
  auto q = bm::Quadro::novo(640, 480, 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.dispor_menu(2, fonte(), marcas));
    bm::desenhar_pull_down(b, q, &fonte(), marcas);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DisporEDesenhar);

void BM_RenderizarBarra1024(benchmark::State& state) {
  auto b = barra();
  engine::core::moldura::ConfigMolduraPrincipal m;
  m.texto = "Myrkol";
  m.altura = 18;
  m.lado_botao = 18;
  m.fontes = {0};
  m.cores.ativo = {4, 15};
  b.montar_menu_sistema(m);
  b.abrir_menu(1);
  const std::vector<engine::formats::fonte::FonteCarregada> fontes{
      std::make_shared<const Fonte>(fonte())};
  engine::core::paleta::TabelaRgb paleta(256);
  for (std::size_t i = 0; i < paleta.size(); ++i)
    paleta[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7};
  const engine::Bytes fundo(1024 * 768 * 3, 90);
  for (auto _ : state) {
    auto rgb = programa::menus_ui::renderizar_barra(
        b, fontes, paleta, programa::menus_ui::marcas_titulo(b, true), {}, fundo, 1024, 768);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_RenderizarBarra1024)->Unit(benchmark::kMicrosecond);

// The synthetic installation with the pop-ups' templates and the shipped data files.
struct Pop {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  std::optional<engine::core::interface::Interface> itf;
  std::string erro;

  Pop() {
    fixture::instalar_popups(inst);
    auto r = inst.recursos({"SHARED"});
    if (!r) {
      erro = r.error();
      return;
    }
    hub.emplace(std::move(*r));
    auto i = engine::core::interface::Interface::carregar(*hub, 1);
    if (!i) {
      erro = i.error();
      return;
    }
    itf.emplace(std::move(*i));
  }
};

void BM_MenuPopupAbrirEDesenhar(benchmark::State& state) {
  Pop p;
  const auto config = engine::core::menus::ConfigMenus::carregar(*p.hub);
  if (!p.itf || !config) {
    state.SkipWithError(!p.itf ? p.erro.c_str() : config.error().c_str());
    return;
  }
  auto q = bm::Quadro::novo(640, 480, 6);
  for (auto _ : state) {
    auto m = engine::core::menus::MenuPopup::abrir(*p.hub, *p.itf, config->formiga, 300, 200,
                                                   {0, 0, 640, 480});
    m->realcar(320, 240);
    benchmark::DoNotOptimize(m->desenhar(q, *p.hub, *p.itf));
  }
}
BENCHMARK(BM_MenuPopupAbrirEDesenhar)->Unit(benchmark::kMicrosecond);

void BM_PopupCastasDesenhar(benchmark::State& state) {
  Pop p;
  const auto popup = engine::core::popup_castas::PopupCastas::carregar(*p.hub);
  if (!p.itf || !popup) {
    state.SkipWithError(!p.itf ? p.erro.c_str() : popup.error().c_str());
    return;
  }
  auto estado = engine::rules::estado::Estado::novo();
  estado.colonia_preta.CastePop = {420, 1200, 350, 80, 30, 1};
  estado.colonia_vermelha.CastePop = {-170, 960, 600, 0, 5, 1};
  auto q = bm::Quadro::novo(640, 480, 6);
  for (auto _ : state) benchmark::DoNotOptimize(popup->desenhar(q, *p.hub, *p.itf, estado, 640));
}
BENCHMARK(BM_PopupCastasDesenhar)->Unit(benchmark::kMicrosecond);

void BM_MenuFerramentasAbrirEDesenhar(benchmark::State& state) {
  Pop p;
  auto menu = engine::core::menu_ferramentas::MenuFerramentas::carregar(*p.hub);
  if (!p.itf || !menu) {
    state.SkipWithError(!p.itf ? p.erro.c_str() : menu.error().c_str());
    return;
  }
  auto q = bm::Quadro::novo(640, 480, 6);
  for (auto _ : state) {
    menu->abrir({300, 2, 318, 18}, 2, 1);
    menu->item_no_ponto(280, 50);  // onto the tool whose submenu opens
    benchmark::DoNotOptimize(menu->desenhar(q, *p.hub, *p.itf));
  }
}
BENCHMARK(BM_MenuFerramentasAbrirEDesenhar)->Unit(benchmark::kMicrosecond);

void BM_MenuFerramentasItemNoPonto(benchmark::State& state) {
  Pop p;
  auto menu = engine::core::menu_ferramentas::MenuFerramentas::carregar(*p.hub);
  if (!menu) {
    state.SkipWithError(menu.error().c_str());
    return;
  }
  menu->abrir({300, 2, 318, 18}, 255, 1);
  // Down the tools and across the submenus they open, and off the menu.
  std::int32_t x = 270;
  std::int32_t y = 20;
  for (auto _ : state) {
    benchmark::DoNotOptimize(menu->item_no_ponto(x, y));
    y = y >= 130 ? 20 : y + 3;
    x = x >= 420 ? 270 : x + 7;
  }
}
BENCHMARK(BM_MenuFerramentasItemNoPonto);

}  // namespace
