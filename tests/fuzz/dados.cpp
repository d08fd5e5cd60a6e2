// Data files through their typed readers and checks. The first byte picks the file (its value
// modulo the number of files, in the order of `ARQUIVOS` in sementes.cpp), the rest is its text:
// parsed as a data file is, shared tables merged where the loader merges them, read as its record
// and checked. Built-in tables also go through the strict reader. The files on the way to the
// first screen also go through the start-up's steps as a mod's copy (dados_com_mod.hpp).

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
#include "core/dialogos/arquivo.hpp"
#include "core/exame.hpp"
#include "core/info/janela.hpp"
#include "core/interface.hpp"
#include "core/janela_mapa/janela_mapa.hpp"
#include "core/janelas/config.hpp"
#include "core/menu_ferramentas.hpp"
#include "core/menus.hpp"
#include "core/menus_mods.hpp"
#include "core/mini_mapa/mini_mapa.hpp"
#include "core/moldura_principal.hpp"
#include "core/navegacao_config.hpp"
#include "core/paleta.hpp"
#include "core/popup_castas.hpp"
#include "core/quintal_mapa/quintal_mapa.hpp"
#include "core/quintal_mapa/so_pecas.hpp"
#include "core/tela_jogo/config.hpp"
#include "dados_com_mod.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/fonte_legivel.hpp"
#include "fixture/fontes.hpp"
#include "fixture/informacao.hpp"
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

// The part comes by value because the merge changes it; case 1 passes tables that are kept from
// one input to the next. A failed merge ends the check before anything is read.
void amarela(Json parte, const Json& tabela_comum) {
  if (!comum::mesclar_tabelas("amarela.json", parte, tabela_comum, comum::PARES_AMARELA)) return;
  if (auto t = rules::amarela::TabelasAmarela::ler_json(parte))
    (void)rules::amarela::validar_tabelas(*t);
}

void geracao(Json parte, const Json& tabela_comum) {
  // The sines come from the fixture's bytes, not from the JSON under test. They are built on the
  // first call only, and stay empty if the built-in tables can't be read.
  static const std::vector<std::int16_t> senos = [] {
    auto t = rules::geracao::tabelas_embutidas(fixture::bytes_senos());
    return t ? t->senos : std::vector<std::int16_t>();
  }();
  if (!comum::mesclar_tabelas("geracao.json", parte, tabela_comum, comum::PARES_GERACAO)) return;
  auto t = rules::geracao::TabelasGeracao::ler_json(parte);
  if (!t) return;
  // The sines must be in place before the validation, which sees the tables as a whole.
  t->senos = senos;
  (void)rules::geracao::validar_tabelas(*t);
}

// A part file with the shared tables merged in, read and checked as the rules loader does.
template <class T>
void mesclada(std::string_view arquivo, std::span<const comum::ParComum> pares, Json parte,
              const Json& tabela_comum, auto validar) {
  // The order matters: the record is read from the part after the shared tables are in it, and
  // `validar` runs only on a record that was read.
  if (!comum::mesclar_tabelas(arquivo, parte, tabela_comum, pares)) return;
  if (auto t = T::ler_json(parte)) (void)validar(*t);
}

// This and the next four functions only bind a record type, its file name, its list of shared
// pairs and its check to `mesclada`, so that they can be called alike with a part and the shared
// tables.
void feromonios(Json parte, const Json& c) {
  mesclada<rules::feromonios::TabelasFeromonio>("feromonios.json", comum::PARES_FEROMONIOS,
                                                std::move(parte), c,
                                                rules::feromonios::validar_tabelas);
}
void ninho(Json parte, const Json& c) {
  // The check is a static member of the record here, while the other four parts use a free
  // function.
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
  // The area reaches the frame's left, right and bottom edges, beyond the clip set below, so
  // drawing that fills it has to be cut on those sides.
  const engine::formats::quadro::Retangulo area{0, 8, 64, 48};
  auto menu = mm::MenuMod::abrir(
      c.menu, {}, scripts::MenuRegistrado{"m", "Menu", Tecla{"F5"}, {"a", "-", "bb", "c", "-"}},
      area);
  // The key and the click go first, so the menu is drawn in whatever state they leave. The item
  // list mixes texts with "-" entries, one of them last.
  menu.tecla("Down");
  (void)menu.clique(10, 20);
  auto q = engine::formats::quadro::Quadro::novo(64, 48, 0);
  // Rows 4 to 43 and columns 4 to 59 may be drawn; a border of 4 pixels stays around them.
  q.recorte = engine::formats::quadro::Retangulo{4, 4, 60, 44};
  // One panel has lines and the other has none, which covers the empty case.
  const std::vector<scripts::PainelRegistrado> paineis{{"p", {"x", "yy"}}, {"q", {}}};
  mm::desenhar_paineis(q, {}, c, paineis, area);
  menu.desenhar(q, {}, c.menu);
  // The frame starts filled with 0, so another value in the border was drawn outside the clip. The
  // trap aborts the process, which the fuzzer records as a failure for this input.
  for (std::size_t y = 0; y < q.altura; ++y)
    for (std::size_t x = 0; x < q.largura; ++x)
      if ((x < 4 || x >= 60 || y < 4 || y >= 44) && q.pixels[y * q.largura + x] != 0)
        __builtin_trap();
}

// A template of element 0 (0, 0, 60, 10n) and n rows of 10 below it, named by `nomes` (more
// names than rows are cut).
formats::janela::LayoutJanela modelo(std::size_t n, std::span<const std::string> nomes = {}) {
  formats::janela::LayoutJanela m;
  // Coordinates are 16-bit, so n must stay at or below 3276; the callers pass at most 64.
  const auto linha = [](std::size_t i) { return static_cast<std::int16_t>(10 * i); };
  m.elementos.resize(n + 1);
  m.elementos[0].retangulo = {0, 0, 60, linha(n)};
  for (std::size_t i = 0; i < n; ++i) {
    // Row i covers 10i to 10(i + 1). With n = 3, element 0 is 30 high and the rows start at 0, 10
    // and 20, without gaps.
    m.elementos[i + 1].retangulo = {0, linha(i), 60, linha(i + 1)};
    if (i < nomes.size()) m.elementos[i + 1].nome = nomes[i];
  }
  return m;
}

// Every menu opens on a template holding its names; the pointer never reaches past the items
// or the codes.
void menus(const core::menus::ConfigMenus& c) {
  namespace mn = core::menus;
  for (const mn::ConfigMenu* menu : {&c.formiga, &c.rainha, &c.aranha, &c.icones}) {
    // At most 64 rows are built, so a file with a huge item list still gives a small template; the
    // menu then meets more items than rows.
    const auto l = modelo(std::min<std::size_t>(menu->itens.size(), 64), menu->itens);
    // Points left of, inside and far right of the 640 by 480 screen. The vertical position follows
    // as x / 3, so 600 opens at 200 and 40000 at 13333.
    for (const std::int32_t x : {-40000, 0, 600, 40000}) {
      auto m = mn::MenuPopup::abrir_no_modelo(l, 4, *menu, x, x / 3, {0, 0, 640, 480});
      // Refusing to open is a valid answer; only a menu that did open must keep the rules below.
      if (!m) continue;
      // The pointer runs down a column 10 pixels inside the menu's left edge, from above the
      // screen to below it, in steps of 7 that are shorter than a row.
      for (std::int32_t y = -50; y < 700; y += 7) {
        m->realcar(m->retangulo_externo.x0 + 10, y);
        // The highlighted item is later used as an index into the rectangles, so it must name one
        // of them or be absent.
        if (m->itens.atual && *m->itens.atual >= m->itens.retangulos.size()) __builtin_trap();
        (void)m->codigo_no_ponto(m->retangulo_externo.x0 + 10, y);
      }
    }
  }
  (void)c.codigo_da_amarela(c.codigo_com_shift[0], true);
}

void menu_ferramentas(const core::menu_ferramentas::ConfigMenuFerramentas& c) {
  namespace mf = core::menu_ferramentas;
  std::array<std::optional<formats::janela::LayoutJanela>, mf::kItens> submenus;
  // A template is given only where the configuration names a submenu. The other entries stay
  // empty, so opening a form may find nothing there.
  for (std::size_t i = 0; i < mf::kItens; ++i)
    if (c.submenus[i] != 0) submenus[i] = modelo(3);
  auto m = mf::MenuFerramentas::novo(c, modelo(10), std::move(submenus), modelo(3), modelo(2));
  // Form 0 is the main menu, opened with its own call; 1 and 2 are submenus. The same menu object
  // is reused, so each form opens over the state of the one before.
  for (const std::uint8_t forma : std::array<std::uint8_t, 3>{0, 1, 2}) {
    if (forma == 0)
      m.abrir({100, 0, 120, 20}, 3, 8);
    else
      (void)m.abrir_submenu(forma, {100, 0, 120, 20}, 2);
    // The grid starts at -40 and goes past the menu on the right and below. Its steps of 5 and 9
    // are smaller than a row's height and width.
    for (std::int32_t y = -40; y < 300; y += 5)
      for (std::int32_t x = -40; x < 700; x += 9) {
        const auto r = m.item_no_ponto(x, y);
        // A point may give nothing, the quick item, an item whose index is in range, or the
        // submenu that is open now. Another type would send the caller to an entry that doesn't
        // exist.
        const bool valido = r.tipo == mf::kNenhum || r.tipo == mf::ItemNoPonto::kItemQuick ||
                            (r.tipo == mf::ItemNoPonto::kItem && r.indice < mf::kItens) ||
                            (r.tipo < mf::kItens && r.tipo == m.submenu_aberto);
        // The two look-ups must agree: where an item is found, a part of the menu has to be found
        // too.
        if (!valido || (r.tipo != mf::kNenhum && !m.parte_no_ponto(x, y))) __builtin_trap();
      }
  }
}

void popup_castas(const core::popup_castas::ConfigPopupCastas& c) {
  namespace pc = core::popup_castas;
  const pc::PopupCastas p{c, modelo(1)};
  // Plays the window's look-up of an element by name. The strip's area spans nearly the whole
  // 16-bit range, so distant points still fall within it; unknown names give no rectangle, which
  // the strip must accept.
  const auto busca = [&](std::string_view nome) -> std::optional<formats::quadro::Retangulo> {
    if (nome == c.faixa_mapa.area || nome == c.faixa_quintal.area)
      return formats::quadro::Retangulo{-32768, 0, 32767, 20};
    if (nome == c.faixa_mapa.saude_amarela) return formats::quadro::Retangulo{0, 0, 300, 10};
    return std::nullopt;
  };
  // The ends of the 32-bit and 16-bit ranges are where a subtraction or a product would overflow.
  // The smallest value is written as a difference because 2147483648 doesn't fit in an int. At y =
  // 5 the point is within the height of both rectangles.
  for (const std::int32_t x : {-2147483647 - 1, -32768, 0, 150, 299, 32767, 2147483647})
    for (const bool quintal : {false, true})
      if (const auto t = p.faixa_no_ponto(x, 5, quintal, busca); t && t->zona > 2) __builtin_trap();
}

// Whatever the configuration, the ring of cards and a pop-up's frame stay bounded: a card of two
// hot spots is walked and its pop-up drawn inside the clip.
void info(const core::info::ConfigInfo& c) {
  namespace info = core::info;
  using engine::formats::quadro::Retangulo;
  // Loading the fonts is the same for each input, so it is done once and shared; the interface is
  // const and can't carry state from one input to the next.
  static const core::interface::Interface itf = [] {
    core::interface::Interface i;
    i.fontes = {fixture::fonte_carregada(fixture::fonte_legivel()),
                fixture::fonte_carregada(fixture::fonte_legivel_negrito())};
    return i;
  }();
  // Three squares of 20 pixels that touch without overlapping, each with another last value, one
  // of them negative. The text block made below has the id 3.
  const fixture::PontoEscrito pontos[] = {
      {0, 0, 20, 20, -3}, {20, 0, 40, 20, 9}, {0, 20, 20, 40, 1}};
  const std::int16_t ids[] = {3};
  const Bytes corpo = fixture::corpo_de_carta(
      {fixture::chunk_figura(7, 0, 0, pontos), fixture::chunk_texto(0, 40, 60, 120, ids)});
  const Bytes texto{'O', 'n', 'e', ' ', 'l', 'i', 'n', 'e', '.', 13, 'T', 'w', 'o'};
  // The object types come from the configuration under test, so a file may give both the same
  // number; the body is then returned for either. Other types fail, and the window has to cope
  // with a card that lacks an object.
  const info::LerObjeto ler = [&](std::uint16_t, std::uint8_t tipo) -> Resultado<Bytes> {
    if (tipo == c.tipo_corpo) return corpo;
    if (tipo == c.tipo_texto) return texto;
    return falha("none");
  };
  auto j = info::JanelaInfo::nova(c);
  // In the coordinates of the hot spots, (25, 5) falls in the second, (5, 25) in the third and (5,
  // 5) in the first. The card is loaded again before each click, and a failed load does not stop
  // the loop.
  for (const auto& [x, y] : {std::pair{25, 5}, {5, 25}, {5, 5}}) {
    (void)j.carregar_carta(ler);
    (void)j.clique(x, y);
  }
  auto q = engine::formats::quadro::Quadro::novo(96, 64, 0);
  const Retangulo janela{4, 4, 92, 60};
  // The window's area begins 4 pixels inside the clip on each side. What is drawn over the area's
  // edge is accepted, but not beyond the clip.
  q.recorte = janela;
  j.desenhar(q, ler, itf, {8, 8, 88, 56});
  // As the frame begins at 0, a non-zero pixel in the outer 4 rows or columns is a stray one.
  for (std::size_t y = 0; y < q.altura; ++y)
    for (std::size_t x = 0; x < q.largura; ++x)
      if ((x < 4 || x >= 92 || y < 4 || y >= 60) && q.pixels[y * q.largura + x] != 0)
        __builtin_trap();
}

// The three boxes and a file dialog on a folder that does not exist, laid out and drawn.
void dialogos(const core::dialogos::ConfigDialogos& c) {
  namespace dg = core::dialogos;
  // A tiny screen: of its 48 rows, 38 lie above the client area and only 10 are left, so the boxes
  // can't fit and their layout has to handle that.
  core::interface::Interface i;
  i.moldura.largura = 64;
  i.moldura.altura = 48;
  i.linhas_acima_da_area_cliente = 38;
  auto q = formats::quadro::Quadro::novo(64, 48, 0);
  // The saved path holds a %s of its own, so a name that looks like a placeholder also goes
  // through the box's text. Each box is drawn after a key and a click.
  for (const auto& b :
       {dg::CaixaMensagem::pergunta_carregar(c), dg::CaixaMensagem::pergunta_sair(c),
        dg::CaixaMensagem::salvo(c, "C:\\x%s.MYK")}) {
    (void)b.tecla("Return");
    (void)b.clique(i, c, 10, 10);
    b.desenhar(q, i, c);
  }
  // The missing folder keeps the listing independent of the machine's files. The dialog is in save
  // mode with a name given, and the draw comes after Return and a press whose results are dropped.
  auto d = dg::DialogoArquivo::abrir("/nonexistent-folder/x", dg::kModoSalvar, c);
  (void)d.tecla("Return", false, false, false);
  (void)d.botao_pressionado(i, 20, 20, false, false);
  d.desenhar(q, i);
}

// Whatever the file, what the state adds to the frame stays in the client area, and a patch
// found lies on the grid.
void quintal_mapa(core::quintal_mapa::ConfigQuintalMapa c) {
  namespace qm = core::quintal_mapa;
  qm::QuintalMapa q;
  q.config = std::move(c);
  const auto cliente = q.area_cliente();
  // The quiet state is the baseline for the comparison: no boy and no dog, marked by frame -1.
  auto quieto = rules::estado::Estado::novo();
  quieto.menino.BoyFrame = -1;
  quieto.animais.DogFrame = -1;
  // Copied before it is filled, so the two states differ only by the populations, the rain and the
  // boy set here.
  auto cheio = quieto;
  cheio.colonia_preta.YMapPop.fill(9);
  cheio.colonia_vermelha.YMapPop.fill(200);
  cheio.RainOn = 1;
  cheio.menino.BoyFrame = 104;
  cheio.menino.BoyHere = 3;
  // The mode is set in both states alike; otherwise a difference between the frames could come
  // from the mode itself.
  for (const std::int16_t modo : {std::int16_t{-1}, std::int16_t{2}, std::int16_t{3}}) {
    quieto.vista_mapa.YardMode = modo;
    cheio.vista_mapa.YardMode = modo;
    // Both frames start with the same fill, so a pixel that neither drawing touches compares
    // equal.
    auto a = formats::quadro::Quadro::novo(64, 48, 0xAB);
    auto b = a;
    q.desenhar(a, quieto, nullptr);
    q.desenhar(b, cheio, nullptr);
    for (std::int32_t y = 0; y < 48; ++y)
      for (std::int32_t x = 0; x < 64; ++x) {
        // The window's frame may be drawn outside the client area, but equally in both states.
        // Only a difference there means that the state leaked out. The bounds are half-open: x1
        // and y1 are already outside.
        const bool dentro = x >= cliente.x0 && x < cliente.x1 && y >= cliente.y0 && y < cliente.y1;
        const auto i = static_cast<std::size_t>(y * 64 + x);
        if (!dentro && a.pixels[i] != b.pixels[i]) __builtin_trap();
      }
  }
  // The points go 8 pixels beyond the 64 by 48 frame on each side. A point may hit no patch, but a
  // patch found must have a column and a row that exist in the configuration.
  for (std::int32_t y = -8; y < 56; y += 3)
    for (std::int32_t x = -8; x < 72; x += 5)
      if (const auto p = q.patch_no_ponto(x, y))
        if (p->x < 0 || p->y < 0 || p->x >= q.config.patch.colunas || p->y >= q.config.patch.linhas)
          __builtin_trap();
}

Json analisado(std::string_view texto) {
  // Only the shipped texts come here; they parse.
  return json::analisar(texto).value_or(Json());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  // Without a first byte there is nothing to pick the file with.
  if (tamanho == 0) return 0;
  // The text is a view of the fuzzer's own buffer with no zero at its end, so the readers must go
  // by its length. It may be empty.
  const std::string_view texto(reinterpret_cast<const char*>(dados) + 1, tamanho - 1);
  // The shipped tables are parsed on the first call and kept, which leaves the later inputs to
  // spend their time on the text under test.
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

  // A parse error does not end the call: the cases that take `texto` run on it all the same, and
  // the others test `valor` first.
  auto valor = json::analisar(texto);
  // Bytes 0 to 39 pick a case directly and larger ones wrap around: 47 is case 7 and 255 is case
  // 15. Adding a file means changing this number together with the list of cases and the seeds.
  switch (dados[0] % 40) {
    case 0:  // jogo.json
      if (valor) (void)jogo_config::ConfigJogo::ler_json(*valor);
      break;
    case 1:  // comum.json, merged into the parts that take its tables
      // The roles are turned round here: the input is the shared table and the parts are the
      // shipped ones. One input therefore goes through all seven merges.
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
      // The shared tables are the built-in ones, so only the part varies.
      if (valor) amarela(*valor, comum::valor_embutido());
      (void)rules::amarela::tabelas_embutidas(texto);
      break;
    // The generic reader needs parsed JSON, while `ler_padrao` takes the raw text and so also sees
    // text that does not parse.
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
    // The layout has a parser of its own that takes the text, so `valor` is not used.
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
      // The check's answer is dropped, so a profile is also asked of a configuration that it
      // refuses. The colours are made only when a profile is found, into a table of 256 entries.
      if (valor)
        if (auto c = core::paleta::ConfigResolucao::ler_json(*valor)) {
          (void)core::paleta::ConfigResolucao::validar(*c, 640, 480);
          if (auto perfil = core::paleta::ConfigResolucao::perfil(*c, std::nullopt)) {
            core::paleta::TabelaRgb tabela(256);
            (void)core::paleta::cores_do_perfil(*perfil, tabela);
          }
        }
      // Outside the test of `valor` because a mod's copy can be broken text, and the start-up's
      // steps have to deal with that.
      dados_com_mod::com_mod("resolucao.json", texto);
      break;
    case 20:  // interface.json
      // The text is first read directly as the frame's record, then follows the path of a mod's
      // copy, valid or not.
      if (valor) (void)core::interface::ler_moldura(*valor);
      dados_com_mod::com_mod("interface.json", texto);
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
          // 0x0105 and 0x0A05 share the low byte and differ in the high one; 0 and 0xFFFF are the
          // ends of the range. The function list also holds both ends, so the look-up meets
          // extreme values on each side.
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
    case 27:  // popup_castas.json, the strip's answer at the ends of the range
      if (valor)
        if (auto c = core::popup_castas::ConfigPopupCastas::ler_json(*valor)) popup_castas(*c);
      break;
    case 28:  // menus.json, each menu opened and pointed at
      if (valor)
        if (auto c = core::menus::ConfigMenus::ler_json(*valor)) menus(*c);
      break;
    case 29:  // menu_ferramentas.json, in each form under a grid of points
      if (valor)
        if (auto c = core::menu_ferramentas::ConfigMenuFerramentas::ler_json(*valor))
          menu_ferramentas(*c);
      break;
    case 30:  // info.json, and a window of it laid out and clicked
      if (valor)
        if (auto c = core::info::ConfigInfo::ler_json(*valor)) info(*c);
      break;
    case 31:  // exame.json
      if (valor) (void)core::exame::ConfigExame::ler_json(*valor);
      break;
    case 32:  // video.json
      // This file and telas.json have no direct reader call here; they are exercised only through
      // the start-up's steps.
      dados_com_mod::com_mod("video.json", texto);
      break;
    case 33:  // telas.json
      dados_com_mod::com_mod("telas.json", texto);
      break;
    case 34:  // tela_jogo.json
      if (valor) (void)core::tela_jogo::ConfigTelaJogo::ler_json(*valor);
      break;
    case 35:  // mapa.json
      if (valor) (void)core::janela_mapa::ConfigMapa::ler_json(*valor);
      break;
    case 36:  // mini_mapa.json
      if (valor) (void)core::mini_mapa::ConfigMiniMapa::ler_json(*valor);
      break;
    case 37:  // quintal_mapa.json, as the edit window reads its balloon, then as the yard window
              // draws and points at it without pictures
      if (valor) {
        (void)core::quintal_mapa::SoPecas::ler_json(*valor);
        // Only a configuration that passes `verificar` is drawn. It is moved in after the check,
        // as nothing uses it afterwards.
        if (auto c = core::quintal_mapa::ConfigQuintalMapa::ler_json(*valor))
          if (core::quintal_mapa::QuintalMapa::verificar(*c)) quintal_mapa(std::move(*c));
      }
      break;
    case 38:  // dialogos.json
      if (valor)
        if (auto c = core::dialogos::ConfigDialogos::ler_json(*valor)) dialogos(*c);
      break;
    case 39:  // navegacao.json
      if (valor) (void)core::navegacao::ConfigNavegacao::ler_json(*valor);
      break;
    default:  // idiomas/<code>.json, and the English table merged over the built-in one
      // Only the remainder 10 comes here, since the other 39 have a case. The table is read first
      // as an unknown language over the English texts, then as English itself, where the same
      // value serves as both tables.
      if (valor) {
        auto idioma = idiomas::Idioma::de_json("xx", *valor, ingles);
        (void)idioma->texto("launcher.titulo_janela");
        (void)idiomas::Idioma::de_json("en", *valor, *valor);
      }
      break;
  }
  return 0;
}
