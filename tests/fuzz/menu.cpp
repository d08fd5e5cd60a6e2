// Menu objects (bank object type 6): parsed, and when one loads, built into a bar whose every
// menu is opened, laid out, drawn and hit-tested.

#include <cstddef>
#include <cstdint>

#include "alvo.hpp"
#include "core/barra_menus/barra.hpp"
#include "fixture/fonte_de_teste.hpp"

namespace bm = engine::core::barra_menus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  auto objeto = bm::ler_objeto_menu({dados, tamanho});
  if (!objeto) return 0;
  static const auto fonte =
      teste_janelas::fonte_solida(8, 6, 6, [](char c) -> std::size_t { return c == 'W' ? 7 : 4; });
  bm::ConfigBarraMenus config;
  config.altura_barra = 12;
  config.margem_titulo = 4;
  config.altura_item = 10;
  config.altura_separador = 4;
  config.linha_separador = 2;
  config.margem_texto = 8;
  config.espaco_atalho = 6;
  config.margem_direita = 4;
  config.marca = {"#", "##"};
  config.cores.sombra = 3;
  config.comandos = {{"FD01", bm::ComandoMenu::Musica}, {"FD02", bm::ComandoMenu::Pausa}};
  auto bar = bm::BarraMenus::nova(config, std::move(*objeto), {});
  auto quadro = bm::Quadro::novo(320, 200, 0);
  const bm::MarcasMenu marcas{.opcoes = {true, true, true, true, true, true}};
  // Work stays bounded: only the first titles are opened.
  for (std::size_t m = 0; m < bar.titulos.size() && m < 8; ++m) {
    bar.abrir_menu(m);
    bm::desenhar_pull_down(bar, quadro, &fonte, marcas);
    for (const std::int32_t p : {0, 5, 13, 40, 150}) (void)bar.item_no_ponto(fonte, marcas, p, p);
    (void)bar.tecla("down", false);
    (void)bar.tecla("a", false);
  }
  return 0;
}
