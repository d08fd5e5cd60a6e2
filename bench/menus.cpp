// The menu bar's per-event and per-frame work: the title and item hit tests of an open pull-down
// on five titles of 15 items (goal under 2 µs an event), laying a pull-down out and drawing the
// bar with it (goal under 50 µs), and the bar block composed above a 1024 x 768 picture (goal
// under 1 ms).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/barra_menus/barra.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "menus_ui/menus_ui.hpp"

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

}  // namespace
