// The menu bar in the program: the title bar's and the system pseudo-menu's share of SDL events,
// events moved below the bar block, the bar block composed above a picture, and loading the bar
// as the player meets its errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/pasta_telas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/png.hpp"
#include "menus_ui/menus_ui.hpp"

namespace {

namespace fs = std::filesystem;
namespace bm = engine::core::barra_menus;
namespace mu = programa::menus_ui;
using engine::core::moldura::ComandoPrincipal;
using engine::formats::fonte::Fonte;

// Slot 0 is null and slot 1 holds the font, matching the pair {0, 1} that barra() puts in its
// config. The static vector keeps the returned reference valid, and RenderizarBarra dereferences
// slot 1 directly, so the font has to stay there.
const std::vector<engine::formats::fonte::FonteCarregada>& fontes() {
  static const std::vector<engine::formats::fonte::FonteCarregada> f{
      nullptr,
      fixture::fonte_carregada(teste_janelas::fonte_solida(10, 8, 8, [](char) { return 4; }))};
  return f;
}

// With com_titulo false the system menu is never mounted, so the bar has neither a title bar nor a
// system box. With it true the block is 38 rows high: the menu row starts at row 19, its 18 rows
// end at row 36, and row 37 is the line under it.
bm::BarraMenus barra(bool com_titulo = true) {
  bm::ConfigBarraMenus c;
  c.fontes = {0, 1};
  c.altura_barra = 18;
  c.margem_titulo = 6;
  c.altura_item = 16;
  c.altura_separador = 8;
  c.linha_separador = 3;
  c.margem_texto = 10;
  c.margem_direita = 6;
  // RenderizarBarra relies on two of these palette indices: 15, the row's background, must lie
  // past its 12-entry palette, and 1, the border, must lie inside it.
  c.cores = {15, 0, 4, 14, 1, 8, std::nullopt};
  c.comandos = {{"FD01", bm::ComandoMenu::Novo}};
  // Two titles take menu numbers 0 and 1, so the system pseudo-menu becomes menu 2, the number
  // SoOMenuDoSistema expects. Adding a title here shifts it.
  bm::ObjetoMenu o{{"&Game", "&Help"}, {{"&New", "---", "E&xit"}, {"&About"}}};
  auto b = bm::BarraMenus::nova(c, o, {});
  if (com_titulo) {
    // The frame's sizes come from the shipped data, so the pixel positions in the title bar cases
    // hold only as long as that file keeps its button and title sizes.
    auto m = engine::core::moldura::ConfigMolduraPrincipal::ler_json(
        engine::json::Json::parse(fixture::dado_distribuido("moldura_principal.json")));
    EXPECT_TRUE(m);
    b.montar_menu_sistema(*m);
  }
  return b;
}

// The click count travels in the event itself, so a double click is one button-down with cliques =
// 2; no earlier single click has to be sent first.
SDL_Event botao(Uint32 tipo, int x, int y, Uint8 qual = SDL_BUTTON_LEFT, Uint8 cliques = 1) {
  SDL_Event e{};
  e.type = tipo;
  e.button.button = qual;
  e.button.x = x;
  e.button.y = y;
  e.button.clicks = cliques;
  return e;
}
SDL_Event movimento(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
SDL_Event tecla(SDL_Keycode k, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  return e;
}

using Resposta = std::optional<mu::RespostaMenu>;
// An empty answer means the event was not taken and is left to the caller. A Tratado answer means
// it was swallowed, and an AcaoPrincipal carries a window command to perform.
const Resposta kNada = std::nullopt;
Resposta tratado(bool r) {
  return mu::Tratado{r};
}
Resposta acao(ComandoPrincipal c) {
  return mu::AcaoPrincipal{c};
}

// The title bar at width 640 with the shipped frame (h 18, b 18): minimize 603-620, maximize
// 622-639, the system box 0-17.
TEST(EventoBarraTitulo, Cenarios) {
  // The steps of a case share one bar, so each answer depends on the steps before it. In the first
  // case the press at x 610 holds minimize (603-620); moving to 300 leaves it and answers true,
  // moving on to 100 changes nothing and answers false, coming back to 612 answers true, and the
  // release there gives the command. In the second, the release at 300 already ends the hold, so
  // the later release at 630 finds nothing held.
  const struct {
    const char* nome;
    std::vector<std::pair<SDL_Event, Resposta>> passos;
  } casos[] = {
      {"minimize pressed, left, re-entered, released",
       {{botao(SDL_MOUSEBUTTONDOWN, 610, 5), tratado(true)},
        {movimento(300, 5), tratado(true)},
        {movimento(100, 5), tratado(false)},
        {movimento(612, 9), tratado(true)},
        {botao(SDL_MOUSEBUTTONUP, 612, 9), acao(ComandoPrincipal::minimizar)}}},
      {"released off the button: no command",
       {{botao(SDL_MOUSEBUTTONDOWN, 630, 5), tratado(true)},
        {botao(SDL_MOUSEBUTTONUP, 300, 100), tratado(true)},
        {botao(SDL_MOUSEBUTTONUP, 630, 5), kNada}}},
      {"maximize released on itself restores or maximizes",
       {{botao(SDL_MOUSEBUTTONDOWN, 630, 5, SDL_BUTTON_LEFT, 2), tratado(true)},
        {botao(SDL_MOUSEBUTTONUP, 639, 17), acao(ComandoPrincipal::restaurar)}}},
      {"the right button: swallowed on the bar, not below it",
       {{botao(SDL_MOUSEBUTTONDOWN, 610, 5, SDL_BUTTON_RIGHT), tratado(false)},
        {botao(SDL_MOUSEBUTTONDOWN, 610, 18, SDL_BUTTON_RIGHT), kNada},
        {botao(SDL_MOUSEBUTTONUP, 610, 5, SDL_BUTTON_RIGHT), kNada}}},
      {"the system box: a single click is the menu's, a double click closes",
       {{botao(SDL_MOUSEBUTTONDOWN, 5, 5), kNada},
        {botao(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, 2), acao(ComandoPrincipal::fechar)}}},
      {"the caption: a click is swallowed, a double click restores",
       {{botao(SDL_MOUSEBUTTONDOWN, 300, 5), tratado(true)},
        {botao(SDL_MOUSEBUTTONDOWN, 300, 5, SDL_BUTTON_LEFT, 2), acao(ComandoPrincipal::restaurar)},
        {movimento(300, 5), kNada}}},
  };
  // A fresh bar for each case keeps a button still held at the end of one case from changing the
  // answers of the next.
  for (const auto& c : casos) {
    auto b = barra();
    for (std::size_t i = 0; i < c.passos.size(); ++i)
      EXPECT_EQ(mu::evento_barra_titulo(b, 640, c.passos[i].first), c.passos[i].second)
          << c.nome << " step " << i;
  }
  // The held button shows while the pointer is over it.
  auto b = barra();
  (void)mu::evento_barra_titulo(b, 640, botao(SDL_MOUSEBUTTONDOWN, 610, 5));
  EXPECT_EQ(mu::marcas_titulo(b, true).botao_pressionado, bm::kZonaMinimizar);
  (void)mu::evento_barra_titulo(b, 640, movimento(5, 100));
  // The button has not been released here: the mark follows the pointer, while the hold itself
  // lasts until the button goes up.
  EXPECT_EQ(mu::marcas_titulo(b, true).botao_pressionado, bm::kZonaFora);
  // Without a title bar nothing is its.
  auto s = barra(false);
  // The same press at x 610 holds minimize on a bar that has a title.
  EXPECT_EQ(mu::evento_barra_titulo(s, 640, botao(SDL_MOUSEBUTTONDOWN, 610, 5)), kNada);
  EXPECT_EQ(mu::evento_barra_menus(s, fontes(), 640, botao(SDL_MOUSEBUTTONDOWN, 5, 5)), kNada);
}

// One bar runs through the whole test, so the order of the calls matters: the keys are answered
// only because the press on the system box opened the pseudo-menu, and picking Minimize closes it
// for the checks that follow.
TEST(EventoBarraMenus, SoOMenuDoSistema) {
  auto b = barra();
  // A click on a title of the menu row is not taken: the titles are out of reach.
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, botao(SDL_MOUSEBUTTONDOWN, 10, 25)), kNada);
  // In the running game tratar_evento arms the bar on plain F10; this entry point serves the
  // system menu alone and leaves the key untaken.
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, tecla(SDLK_F10)), kNada);
  // Press and release on the system box, then Down: its second item highlighted.
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, botao(SDL_MOUSEBUTTONDOWN, 5, 5)),
            tratado(true));
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, botao(SDL_MOUSEBUTTONUP, 5, 5)),
            tratado(true));
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, tecla(SDLK_DOWN)), tratado(true));
  EXPECT_EQ(b.estado, bm::kRealcado);
  EXPECT_EQ(b.menu, 2u);
  EXPECT_EQ(b.item, 1u);
  // The restriction to the system menu must not outlast the call: the flag is down again here
  // although the pseudo-menu is still open.
  EXPECT_FALSE(b.so_menu_sistema);
  EXPECT_EQ(mu::marcas_titulo(b, true).caixa_realcada, 1);
  // Right stays on the pseudo-menu; a key it does not know is swallowed while it is open.
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, tecla(SDLK_RIGHT)), tratado(true));
  // Staying on menu 2 shows that Right cannot carry the highlight over to the titles 0 and 1.
  EXPECT_EQ(b.menu, 2u);
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, tecla(SDLK_z)), tratado(true));
  // Its letter: Minimize.
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, tecla(SDLK_n)),
            acao(ComandoPrincipal::minimizar));
  EXPECT_EQ(b.estado, bm::kInativa);
  // Inactive again: keys and motion are not its.
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, tecla(SDLK_DOWN)), kNada);
  // The point lies on the system box itself, so even there motion is ignored while the bar is
  // inactive.
  EXPECT_EQ(mu::evento_barra_menus(b, fontes(), 640, movimento(5, 5)), kNada);
  // No menu font: only the title bar answers.
  const std::vector<engine::formats::fonte::FonteCarregada> sem_fontes(2);
  // Both slots exist but are empty, so the font indices 0 and 1 stay in range. The same press
  // opened the pseudo-menu earlier, when the font was there.
  EXPECT_EQ(mu::evento_barra_menus(b, sem_fontes, 640, botao(SDL_MOUSEBUTTONDOWN, 5, 5)), kNada);
}

TEST(TransladarEvento, SoOYDoMouse) {
  auto e = mu::transladar_evento(movimento(3, 50), 38);
  EXPECT_EQ(e.motion.x, 3);
  EXPECT_EQ(e.motion.y, 12);
  e = mu::transladar_evento(botao(SDL_MOUSEBUTTONUP, 3, 10), 38);
  // 10 - 38 = -28: a point over the bar block becomes negative instead of being clamped to 0, so
  // it cannot be mistaken for the picture's first row.
  EXPECT_EQ(e.button.y, -28);
  e = mu::transladar_evento(tecla(SDLK_a), 38);
  EXPECT_EQ(e.key.keysym.sym, SDLK_a);
}

TEST(RenderizarBarra, BlocoSobreAImagem) {
  auto b = barra();
  const std::uint32_t w = 64, h = 10;
  engine::Bytes fundo(w * h * 3);
  // The pattern repeats every 251 bytes while a row takes 64 * 3 = 192, so a picture shifted by
  // one pixel or one row differs in every byte and fails the comparison below.
  for (std::size_t i = 0; i < fundo.size(); ++i) fundo[i] = static_cast<std::uint8_t>(i % 251);
  // A palette of 12 entries: index 15 (the row's background) lies past it.
  engine::core::paleta::TabelaRgb paleta(12);
  // The red channel holds the entry's own index, so a pixel read back tells which palette entry
  // drew it: border colour 1 comes out as {1, 100, 200}.
  for (std::size_t i = 0; i < paleta.size(); ++i)
    paleta[i] = {static_cast<std::uint8_t>(i), 100, 200};
  b.abrir_menu(1);  // a pull-down over the picture's rows
  const auto rgb =
      mu::renderizar_barra(b, fontes(), paleta, mu::marcas_titulo(b, true), {}, fundo, w, h);
  const std::uint32_t y = 38;
  ASSERT_EQ(b.altura_bloco(), 38);
  // The output keeps the width and grows by the block: 64 * (10 + 38) * 3 = 9216 bytes.
  ASSERT_EQ(rgb.size(), std::size_t{w} * (h + y) * 3);
  const auto em = [&](std::size_t x, std::size_t l) {
    const std::size_t i = 3 * (l * w + x);
    return engine::core::paleta::Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  // Row topo + altura_barra is the line under the bar, all `borda`.
  for (std::size_t x = 0; x < w; ++x)
    EXPECT_EQ(em(x, 37), (engine::core::paleta::Rgb{1, 100, 200}));
  // The row's background (15) is past the palette: magenta.
  EXPECT_EQ(em(w - 1, 20), (engine::core::paleta::Rgb{255, 0, 255}));
  // Below the block: the picture, except where the pull-down lies.
  const auto l = b.dispor_menu(1, *fontes()[1], {});
  // Output row 38 must equal picture row 0, row 39 picture row 1, and so on. The pull-down's
  // rectangle is skipped, and its top needs no test because the loop starts at the first row below
  // the block.
  for (std::size_t linha = y; linha < h + y; ++linha) {
    for (std::size_t x = 0; x < w; ++x) {
      const bool sob = x >= static_cast<std::size_t>(l.retangulo.x0) &&
                       x < static_cast<std::size_t>(l.retangulo.x1) &&
                       linha < static_cast<std::size_t>(l.retangulo.y1);
      if (sob) continue;
      const std::size_t i = 3 * ((linha - y) * w + x);
      EXPECT_EQ(em(x, linha), (engine::core::paleta::Rgb{fundo[i], fundo[i + 1], fundo[i + 2]}))
          << x << ", " << linha;
    }
  }
  // The first row below the block shows the border colour at the pull-down's left edge, which
  // proves that the menu is drawn over the picture and not under it.
  EXPECT_EQ(em(l.retangulo.x0, y), (engine::core::paleta::Rgb{1, 100, 200}));
}

// The program started as the player starts it, with a copy of the shipped data whose
// barra_menus.json a case replaces; the framed export loads the bar.
class CarregarBarra : public testing::Test {
 protected:
  // The data folder is copied because myrkol() overwrites barra_menus.json in it; the shipped
  // files must stay as they are for the other tests.
  void SetUp() override {
    ASSERT_TRUE(fixture::escrever_pasta_com_telas(raiz() / "jogo"));
    fs::copy(fixture::pasta_data(), raiz() / "dados", fs::copy_options::recursive);
  }
  fs::path raiz() const { return pasta_.caminho(); }
  fs::path arquivo() const { return raiz() / "dados" / "barra_menus.json"; }

  fixture::Execucao myrkol(const engine::json::Json& barra) const {
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the child process reads it.
    std::ofstream(arquivo(), std::ios::binary | std::ios::trunc) << barra.dump();
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config",
                    "--jogo",
                    (raiz() / "jogo").string(),
                    "--dados",
                    (raiz() / "dados").string(),
                    "--exportar-telas",
                    "out",
                    "--moldura"};
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    // The relative export folder "out" is resolved against this working folder, which is why the
    // tests look for it under raiz().
    p.pasta = raiz();
    return fixture::executar(p);
  }
  fixture::PastaTemporaria pasta_;
};

TEST_F(CarregarBarra, ErrosDoArquivoEDoObjeto) {
  using engine::json::Json;
  const Json base = Json::parse(fixture::dado_distribuido("barra_menus.json"));
  // Returns a changed copy, so each case differs from the shipped file in the one value at the
  // JSON pointer and `base` stays intact.
  const auto com = [&](const std::string& ponteiro, const Json& v) {
    Json j = base;
    j[Json::json_pointer(ponteiro)] = v;
    return j;
  };
  Json sem_objeto = base;
  sem_objeto.erase("objeto_menu");
  // The expected list is built from NOMES_COMANDOS in its own order, as `A`, `B`, so a new command
  // name needs no change here.
  std::string nomes;
  for (const auto n : bm::NOMES_COMANDOS)
    nomes += std::string(nomes.empty() ? "" : ", ") + "`" + std::string(n) + "`";
  // The shipped status section as its 21-element array, and one element more.
  Json status = base;
  status["status"] = Json::array();
  // In array form the fields are known by position alone, so these 20 keys must stay in the
  // reader's order; the null pushed after them is the 21st element.
  for (const char* k : {"janela",
                        "fonte",
                        "objetos_colonia",
                        "objetos_universo",
                        "formato_universo",
                        "tipo_com_universo",
                        "lista",
                        "indice_na",
                        "indices_titulo",
                        "tipo_experimental",
                        "indices_experimental",
                        "lista_tipos",
                        "objeto_titulo",
                        "objeto_pontos",
                        "formato_pontos",
                        "objeto_continuar",
                        "lista_continuar",
                        "indice_continuar",
                        "ajuste",
                        "moldura"})
    status["status"].push_back(base.at("status").at(k));
  status["status"].push_back(nullptr);
  // Copied before the next push: this one keeps the 21 elements that load, while `status` goes on
  // to 22 and must be refused.
  Json status_lido = status;
  status["status"].push_back(0);
  const struct {
    Json valor;
    std::string erro;  // after "{description}: "; empty: any reader error
  } casos[] = {
      {sem_objeto, "missing field `objeto_menu`"},
      {com("/comandos/FD03", "Salvar"), "unknown variant `Salvar`, expected one of " + nomes},
      {com("/texto_pausa", Json::array({"a"})), ""},
      {com("/texto_pausa", Json::array({"a", "b", "c"})), ""},
      {com("/marca_x", 40000), ""},
      {status, "invalid length 22, expected fewer elements in array"},
      {com("/status/objetos_colonia", Json::array({"a", "b", "c", "d", "e", "f", "g", "h", "i"})),
       "status.objetos_colonia: at most 8 names"},
      {com("/altura_barra", -3), "altura_barra must not be negative"},
  };
  const std::string descricao = "error: " + engine::recursos::texto_do_caminho(arquivo()) + ": ";
  for (const auto& c : casos) {
    const auto r = myrkol(c.valor);
    EXPECT_EQ(r.codigo, 1) << c.erro;
    EXPECT_TRUE(r.erro.starts_with(descricao)) << r.erro;
    if (!c.erro.empty()) {
      EXPECT_EQ(r.erro, descricao + c.erro + "\n");
    }
    // A refused bar must stop the program before it writes a screen. All runs here share one
    // folder, so the run that succeeds has to come after this loop, or its output would make this
    // check fail.
    EXPECT_FALSE(fs::exists(raiz() / "out")) << c.erro;
  }
  // The same section with 21 elements loads.
  EXPECT_EQ(myrkol(status_lido).codigo, 0);
  // The number 99 is well formed, so the file itself reads without error and the failure comes
  // from looking the object up; the message therefore lacks the file's path.
  const auto r = myrkol(com("/objeto_menu", 99));
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(r.erro, "error: object not found: type 6 id 99\n");
}

// The framed export of the synthetic installation's screens: 640 × 480, the bars' 38 rows above
// each 442-row screen, as committed.
TEST_F(CarregarBarra, ExportarComMolduraIgualAosDourados) {
  const auto r = myrkol(engine::json::Json::parse(fixture::dado_distribuido("barra_menus.json")));
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto linhas = fixture::linhas(r.saida);
  // Standard output names the written files one per line, with the folder as given on the command
  // line. The assertion stops the test before it reads pictures that may not exist.
  ASSERT_EQ(linhas,
            (std::vector<std::string>{"out/abertura.png", "out/creditos.png", "out/escolha.png"}));
  for (const char* nome : {"abertura", "creditos", "escolha"}) {
    const std::string bytes = fixture::ler_texto(raiz() / "out" / (std::string(nome) + ".png"));
    const auto png = engine::formats::png::decodificar(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(png->largura, 640u);
    EXPECT_EQ(png->altura, 480u);
    // An empty result means that the picture matches its golden one.
    EXPECT_EQ(fixture::diferenca_do_dourado(*png, std::string("exportar_moldura_") + nome),
              std::nullopt);
  }
}

}  // namespace
