// Data files through their typed readers and checks. The first byte picks the file (its value
// modulo the number of files, in the order of `ARQUIVOS` in sementes.cpp), the rest is its text:
// parsed as a data file is, shared tables merged where the loader merges them, read as its record
// and checked. Built-in tables also go through the strict reader.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "alvo.hpp"
#include "base/embutido.hpp"
#include "base/json.hpp"
#include "core/ajuda/config.hpp"
#include "core/ajuda/contexto.hpp"
#include "core/avisos/config.hpp"
#include "core/barra_menus/config.hpp"
#include "core/interface.hpp"
#include "core/janela_mapa/janela_mapa.hpp"
#include "core/janelas/config.hpp"
#include "core/menus_mods.hpp"
#include "core/mini_mapa/mini_mapa.hpp"
#include "core/moldura_principal.hpp"
#include "core/navegacao_config.hpp"
#include "core/paleta.hpp"
#include "core/quintal_mapa/so_pecas.hpp"
#include "core/tela_jogo/config.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/senos.hpp"
#include "formats/save.hpp"
#include "idiomas/idiomas.hpp"
#include "jogo_config.hpp"
#include "partida_config.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/casa.hpp"
#include "rules/comum/comum.hpp"
#include "rules/desenho_aranha.hpp"
#include "rules/experimental/tabelas.hpp"
#include "rules/feromonios.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/inimigos/tabelas.hpp"
#include "rules/ninho/tabelas.hpp"
#include "rules/quintal/tabelas.hpp"
#include "rules/simulacao.hpp"
#include "rules/superficie/tabelas.hpp"
#include "rules/trapacas/trapacas.hpp"

namespace {

using namespace engine;
using json::Json;
namespace comum = rules::comum;

void amarela(Json parte, const Json& tabela_comum) {
  if (!comum::mesclar_tabelas("amarela.json", parte, tabela_comum, comum::PARES_AMARELA)) return;
  if (auto t = rules::amarela::TabelasAmarela::ler_json(parte))
    (void)rules::amarela::validar_tabelas(*t);
}

void geracao(Json parte, const Json& tabela_comum) {
  static const std::vector<std::int16_t> senos = [] {
    auto t = rules::geracao::tabelas_embutidas(fixture::bytes_senos());
    return t ? t->senos : std::vector<std::int16_t>();
  }();
  if (!comum::mesclar_tabelas("geracao.json", parte, tabela_comum, comum::PARES_GERACAO)) return;
  auto t = rules::geracao::TabelasGeracao::ler_json(parte);
  if (!t) return;
  t->senos = senos;
  (void)rules::geracao::validar_tabelas(*t);
}

// A part file with the shared tables merged in, read and checked as the rules loader does.
template <class T>
void mesclada(std::string_view arquivo, std::span<const comum::ParComum> pares, Json parte,
              const Json& tabela_comum, auto validar) {
  if (!comum::mesclar_tabelas(arquivo, parte, tabela_comum, pares)) return;
  if (auto t = T::ler_json(parte)) (void)validar(*t);
}

void feromonios(Json parte, const Json& c) {
  mesclada<rules::feromonios::TabelasFeromonio>("feromonios.json", comum::PARES_FEROMONIOS,
                                                std::move(parte), c,
                                                rules::feromonios::validar_tabelas);
}
void ninho(Json parte, const Json& c) {
  mesclada<rules::ninho::TabelasNinho>("ninho.json", comum::PARES_NINHO, std::move(parte), c,
                                       rules::ninho::TabelasNinho::validar);
}
void superficie(Json parte, const Json& c) {
  mesclada<rules::superficie::TabelasSuperficie>("superficie.json", comum::PARES_SUPERFICIE,
                                                 std::move(parte), c,
                                                 rules::superficie::validar_tabelas);
}
void quintal(Json parte, const Json& c) {
  mesclada<rules::quintal::TabelasQuintal>("quintal.json", comum::PARES_QUINTAL, std::move(parte),
                                           c, rules::quintal::validar_tabelas);
}
void inimigos(Json parte, const Json& c) {
  mesclada<rules::inimigos::TabelasInimigos>("inimigos.json", comum::PARES_INIMIGOS,
                                             std::move(parte), c, rules::inimigos::validar_tabelas);
}

// Whatever the looks, the drawing stays inside the surface's clip rectangle.
void menus_mods(const core::menus_mods::ConfigMenusMods& c) {
  namespace mm = core::menus_mods;
  const engine::formats::quadro::Retangulo area{0, 8, 64, 48};
  auto menu = mm::MenuMod::abrir(
      c.menu, {}, scripts::MenuRegistrado{"m", "Menu", Tecla{"F5"}, {"a", "-", "bb", "c", "-"}},
      area);
  menu.tecla("Down");
  (void)menu.clique(10, 20);
  auto q = engine::formats::quadro::Quadro::novo(64, 48, 0);
  q.recorte = engine::formats::quadro::Retangulo{4, 4, 60, 44};
  const std::vector<scripts::PainelRegistrado> paineis{{"p", {"x", "yy"}}, {"q", {}}};
  mm::desenhar_paineis(q, {}, c, paineis, area);
  menu.desenhar(q, {}, c.menu);
  for (std::size_t y = 0; y < q.altura; ++y)
    for (std::size_t x = 0; x < q.largura; ++x)
      if ((x < 4 || x >= 60 || y < 4 || y >= 44) && q.pixels[y * q.largura + x] != 0)
        __builtin_trap();
}

Json analisado(std::string_view texto) {
  // Only the shipped texts come here; they parse.
  return json::analisar(texto).value_or(Json());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho == 0) return 0;
  const std::string_view texto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
  static const Json amarela_embutida = analisado(embutido::amarela_json);
  static const Json geracao_embutida = analisado(embutido::geracao_json);
  static const Json ingles = analisado(embutido::en_json);
  static const Json feromonios_distribuida =
      analisado(fixture::dado_distribuido("feromonios.json"));
  static const Json ninho_distribuida = analisado(fixture::dado_distribuido("ninho.json"));
  static const Json superficie_distribuida =
      analisado(fixture::dado_distribuido("superficie.json"));
  static const Json quintal_distribuida = analisado(fixture::dado_distribuido("quintal.json"));
  static const Json inimigos_distribuida = analisado(fixture::dado_distribuido("inimigos.json"));

  auto valor = json::analisar(texto);
  switch (dados[0] % 32) {
    case 0:  // jogo.json
      if (valor) (void)jogo_config::ConfigJogo::ler_json(*valor);
      break;
    case 1:  // comum.json, merged into the parts that take its tables
      if (valor) {
        amarela(amarela_embutida, *valor);
        geracao(geracao_embutida, *valor);
        feromonios(feromonios_distribuida, *valor);
        ninho(ninho_distribuida, *valor);
        superficie(superficie_distribuida, *valor);
        inimigos(inimigos_distribuida, *valor);
        quintal(quintal_distribuida, *valor);
      }
      break;
    case 2:  // amarela.json
      if (valor) amarela(*valor, comum::valor_embutido());
      (void)rules::amarela::tabelas_embutidas(texto);
      break;
    case 3:  // casa.json
      if (valor)
        if (auto t = rules::casa::TabelasCasa::ler_json(*valor))
          (void)rules::casa::validar_programa(*t);
      (void)rules::casa::ler_padrao(texto);
      break;
    case 4:  // geracao.json
      if (valor) geracao(*valor, comum::valor_embutido());
      break;
    case 5:  // simulacao.json
      if (valor) (void)rules::simulacao::ConfigSimulacao::ler_json(*valor);
      break;
    case 6:  // partida.json
      if (valor) (void)partida::ConfigPartida::ler_json(*valor);
      break;
    case 7:  // mensagens.json
      if (valor) (void)core::avisos::ConfigAvisos::ler_json(*valor);
      break;
    case 8:  // save_layout.json
      (void)formats::save::analisar_layout(texto);
      break;
    case 9:  // idiomas/idiomas.json
      if (valor)
        if (auto indice = idiomas::Indice::ler_json(*valor)) {
          (void)idiomas::listar(*indice, "jogo");
          (void)idiomas::codigos(*indice, "launcher");
        }
      break;
    case 11:  // feromonios.json
      if (valor) feromonios(*valor, comum::valor_embutido());
      break;
    case 12:  // ninho.json
      if (valor) ninho(*valor, comum::valor_embutido());
      break;
    case 13:  // superficie.json
      if (valor) superficie(*valor, comum::valor_embutido());
      break;
    case 14:  // inimigos.json
      if (valor) inimigos(*valor, comum::valor_embutido());
      break;
    case 15:  // desenho_aranha.json
      if (valor) (void)rules::desenho::TabelasDesenhoAranha::ler_json(*valor);
      break;
    case 16:  // quintal.json
      if (valor) quintal(*valor, comum::valor_embutido());
      break;
    case 17:  // codigos_trapaca.json, also as the built-in copy is read
      if (valor)
        if (auto t = rules::trapacas::TabelasTrapaca::ler_json(*valor))
          (void)rules::trapacas::validar_tabelas(*t);
      (void)rules::trapacas::tabelas_embutidas(texto);
      break;
    case 18:  // experimental.json
      if (valor)
        if (auto t = rules::experimental::TabelasExperimental::ler_json(*valor))
          (void)rules::experimental::validar_tabelas(*t);
      break;
    case 19:  // resolucao.json
      if (valor)
        if (auto c = core::paleta::ConfigResolucao::ler_json(*valor)) {
          (void)core::paleta::ConfigResolucao::validar(*c, 640, 480);
          if (auto perfil = core::paleta::ConfigResolucao::perfil(*c, std::nullopt)) {
            core::paleta::TabelaRgb tabela(256);
            (void)core::paleta::cores_do_perfil(*perfil, tabela);
          }
        }
      break;
    case 20:  // interface.json
      if (valor) (void)core::interface::ler_moldura(*valor);
      break;
    case 21:  // janelas.json
      if (valor) (void)core::janelas_config::ConfigJanelas::ler_json(*valor);
      break;
    case 22:  // moldura_principal.json
      if (valor) (void)core::moldura::ConfigMolduraPrincipal::ler_json(*valor);
      break;
    case 23:  // barra_menus.json
      if (valor)
        if (auto c = core::barra_menus::ConfigBarraMenus::ler_json(*valor))
          (void)c->comando_do_item(0xFD01);
      break;
    case 24:  // ajuda.json
      if (valor) (void)core::ajuda::ConfigAjuda::ler_json(*valor);
      break;
    case 25:  // ajuda_contexto.json, and a look-up through whatever it holds
      if (valor) {
        if (auto c = core::ajuda::ConfigAjudaContexto::ler_json(*valor)) {
          const std::uint16_t funcoes[] = {0, 3, 65535};
          for (const int objeto : {0, 0x0105, 0x0A05, 0xFFFF})
            (void)core::ajuda::ConfigAjudaContexto::contexto_do_objeto(
                *c, static_cast<std::uint16_t>(objeto), funcoes);
        }
      }
      break;
    case 26:  // menus_mods.json, with a menu and a panel drawn in its looks
      if (valor)
        if (auto c = core::menus_mods::ler_config(*valor)) menus_mods(*c);
      break;
    case 27:  // tela_jogo.json
      if (valor) (void)core::tela_jogo::ConfigTelaJogo::ler_json(*valor);
      break;
    case 28:  // mapa.json
      if (valor) (void)core::janela_mapa::ConfigMapa::ler_json(*valor);
      break;
    case 29:  // mini_mapa.json
      if (valor) (void)core::mini_mapa::ConfigMiniMapa::ler_json(*valor);
      break;
    case 30:  // quintal_mapa.json, as the edit window reads its balloon
      if (valor) (void)core::quintal_mapa::SoPecas::ler_json(*valor);
      break;
    case 31:  // navegacao.json
      if (valor) (void)core::navegacao::ConfigNavegacao::ler_json(*valor);
      break;
    default:  // idiomas/<code>.json, and the English table merged over the built-in one
      if (valor) {
        auto idioma = idiomas::Idioma::de_json("xx", *valor, ingles);
        (void)idioma->texto("launcher.titulo_janela");
        (void)idiomas::Idioma::de_json("en", *valor, *valor);
      }
      break;
  }
  return 0;
}
