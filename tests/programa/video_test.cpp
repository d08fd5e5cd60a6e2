// The game window under SDL's offscreen driver: creation and its log line, the presentation of
// the emulated frame, the capture, and the frame pacer.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/png.hpp"
#include "janela_principal.hpp"
#include "programa/video_retido.hpp"
#include "video/video.hpp"

namespace {

using engine::core::moldura::ConfigMolduraPrincipal;
using engine::core::moldura::EstadoTesteClique;
using engine::formats::png::Rgb;
using programa::ConfigVideo;
using namespace std::chrono_literals;

using apoio::reter_video;

class Janela : public ::testing::Test {
 protected:
  void SetUp() override { reter_video("offscreen"); }
};

// The usable area the automatic scale sees, set per case.
std::optional<SDL_Rect> area_injetada;
std::optional<SDL_Rect> ler_area_injetada() {
  return area_injetada;
}

ConfigMolduraPrincipal moldura_teste() {
  ConfigMolduraPrincipal m;
  m.texto = "Teste";
  m.altura = 18;
  m.lado_botao = 18;
  m.borda = {4, 3, 1};  // band colour 3, lines colour 1
  return m;
}

std::vector<Rgb> paleta_teste() {
  std::vector<Rgb> p(16);
  for (std::size_t i = 0; i < p.size(); ++i) {
    p[i] = {static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(20 + i), 7};
  }
  return p;
}

TEST_F(Janela, TamanhoEscalaELinhaDoRegistro) {
  struct Caso {
    const char* video;
    std::uint32_t lv, av;
    std::optional<SDL_Rect> util;
    bool moldura;
    std::string linha;
  };
  const std::vector<Caso> casos{
      // Array form: the size and the scale.
      {"[[800, 600], 2]", 800, 600, std::nullopt, false,
       "window: 800x600 at scale 2 (1600x1200 pixels)\n"},
      // Automatic scale over the picture plus its border (648 x 527).
      {R"({"escala": 0})", 640, 519, SDL_Rect{0, 0, 1920, 1040}, true,
       "window: 640x519 at scale 1 (648x527 pixels)\n"},
      {R"({"escala": 0})", 640, 519, SDL_Rect{0, 0, 2560, 1400}, true,
       "window: 640x519 at scale 2 (1296x1054 pixels)\n"},
      // No usable area readable: scale 1.
      {R"({"escala": 0})", 640, 480, std::nullopt, false,
       "window: 640x480 at scale 1 (640x480 pixels)\n"},
      // A given size wins over the scale, which is still logged.
      {R"({"escala": 3, "janela": [800, 600]})", 640, 480, std::nullopt, false,
       "window: 640x480 at scale 3 (800x600 pixels)\n"},
      // A given size below the picture is enlarged to it.
      {R"({"janela": [100, 100]})", 640, 480, std::nullopt, false,
       "window: 640x480 at scale 1 (640x480 pixels)\n"},
      // The frame without replacing the system's border adds nothing around the picture.
      {R"({"substituir_moldura_do_sistema": false, "escala": 0})", 640, 519,
       SDL_Rect{0, 0, 1280, 1038}, true, "window: 640x519 at scale 2 (1280x1038 pixels)\n"},
      // A mod's window or scale beyond the display is cut to its usable area.
      {R"({"janela": [16384, 16384]})", 640, 480, SDL_Rect{0, 0, 1000, 700}, false,
       "window: 640x480 at scale 1 (1000x700 pixels)\n"},
      {R"({"escala": 25})", 640, 480, SDL_Rect{0, 0, 1000, 700}, false,
       "window: 640x480 at scale 25 (1000x700 pixels)\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.video);
    const auto video = ConfigVideo::ler_json(engine::json::Json::parse(c.video));
    ASSERT_TRUE(video) << video.error();
    area_injetada = c.util;
    const auto paleta = paleta_teste();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto criada = programa::main::criar_janela(
        "t", c.lv, c.av, *video, c.moldura ? std::optional(moldura_teste()) : std::nullopt, paleta,
        ler_area_injetada);
    const std::string saida = testing::internal::GetCapturedStdout();
    const std::string erros = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(criada) << criada.error();
    EXPECT_EQ(saida, c.linha);
    // Offscreen windows refuse the hit test: the frame falls back to the system border.
    if (c.moldura && video->substituir_moldura_do_sistema) {
      EXPECT_EQ(erros,
                "frame: the system does not accept the hit test (That operation is not "
                "supported); the window keeps the system border\n");
      EXPECT_FALSE(criada->estado.moldura);
    } else {
      EXPECT_EQ(erros, "");
    }
  }
}

TEST(TamanhoDaJanela, TamanhoDadoEscalaELimites) {
  using programa::main::tamanho_da_janela;
  struct Caso {
    std::optional<std::pair<std::uint32_t, std::uint32_t>> janela;
    std::uint32_t escala;
    std::uint64_t w, h;
    std::optional<SDL_Rect> util;
    std::pair<int, int> esperado;
  };
  const SDL_Rect tela{0, 0, 2560, 1400};
  const Caso casos[] = {
      {std::nullopt, 2, 648, 527, tela, {1296, 1054}},
      // below the picture: enlarged to it
      {std::pair{100u, 100u}, 1, 648, 527, tela, {648, 527}},
      // given: the scale does not apply
      {std::pair{800u, 600u}, 3, 640, 480, tela, {800, 600}},
      // beyond the display (a mod's 16384 x 16384, or scale 25): cut to the usable area
      {std::pair{16384u, 16384u}, 1, 648, 527, tela, {2560, 1400}},
      {std::nullopt, 25, 648, 527, tela, {2560, 1400}},
      {std::nullopt, 4'000'000'000U, 648, 527, tela, {2560, 1400}},
      // a display smaller than the picture: the picture still fits
      {std::pair{16384u, 16384u}, 1, 648, 527, SDL_Rect{0, 0, 320, 200}, {648, 527}},
      // no display known: 4096 a side
      {std::pair{16384u, 16384u}, 1, 648, 527, std::nullopt, {4096, 4096}},
      {std::nullopt, 2, 648, 527, std::nullopt, {1296, 1054}},
  };
  for (const Caso& c : casos) {
    ConfigVideo video;
    video.janela = c.janela;
    EXPECT_EQ(tamanho_da_janela(video, c.escala, c.w, c.h, c.util), c.esperado)
        << c.escala << " " << (c.janela ? c.janela->first : 0);
  }
  EXPECT_EQ(programa::main::escala_automatica(0, 0, SDL_Rect{0, 0, 10, 10}), 10U);
  EXPECT_EQ(programa::main::escala_automatica(648, 527, SDL_Rect{0, 0, 100, 100}), 1U);
}

TEST_F(Janela, VideoJsonDistribuidoTemOsPadroes) {
  const auto video =
      ConfigVideo::ler_json(engine::json::Json::parse(fixture::dado_distribuido("video.json")));
  ASSERT_TRUE(video) << video.error();
  EXPECT_EQ(*video, ConfigVideo{});
}

// A window of 1300 x 1080 with the frame state installed by hand (offscreen refuses the hit test
// that the installation would register): border, letterbox and picture in the read-back target.
TEST_F(Janela, ApresentaMolduraLetterboxEImagem) {
  ConfigVideo video;
  video.janela = {{1300, 1080}};
  const auto paleta = paleta_teste();
  // A display that takes the window (the offscreen one is 1024 x 768).
  area_injetada = SDL_Rect{0, 0, 1920, 1200};
  testing::internal::CaptureStdout();
  auto criada =
      programa::main::criar_janela("t", 640, 520, video, std::nullopt, paleta, ler_area_injetada);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(criada) << criada.error();
  SDL_Window* janela = criada->janela.janela();
  SDL_Renderer* r = criada->janela.renderizador();
  ASSERT_EQ(SDL_RenderSetLogicalSize(r, 0, 0), 0);

  static EstadoTesteClique compartilhado(moldura_teste(), true);
  auto estado = engine::core::video::estado_com_moldura(moldura_teste(), compartilhado, 640, 520,
                                                        true, paleta);
  programa::video::atualizar_geometria(estado, janela, r);
  EXPECT_EQ(estado.geometria.escala, 2.0F);
  EXPECT_EQ(estado.geometria.imagem_x, 10.0F);
  EXPECT_EQ(estado.geometria.imagem_y, 20.0F);

  // The picture: index 5 everywhere but index 200 (past the palette) at its top-left pixel.
  auto quadro = engine::formats::quadro::Quadro::novo(640, 520, 5);
  quadro.pixels[0] = 200;
  auto textura = programa::main::criar_textura(r, 640, 520);
  ASSERT_TRUE(textura) << textura.error();
  ASSERT_TRUE(programa::video::enviar_quadro(*textura, quadro, paleta));
  ASSERT_EQ(SDL_SetRenderDrawColor(r, 0, 0, 0, 255), 0);
  ASSERT_EQ(SDL_RenderClear(r), 0);
  const auto apresentado = programa::video::apresentar(estado, r, *textura);
  ASSERT_TRUE(apresentado) << apresentado.error();
  const auto imagem = programa::main::ler_janela(r);
  ASSERT_TRUE(imagem) << imagem.error();
  ASSERT_EQ(imagem->largura, 1300U);
  ASSERT_EQ(imagem->altura, 1080U);
  const Rgb linha = paleta[1], banda = paleta[3], fundo = paleta[5];
  EXPECT_EQ(imagem->pixel(0, 540), linha);     // outer outline
  EXPECT_EQ(imagem->pixel(1299, 540), linha);  // flush with the right edge
  EXPECT_EQ(imagem->pixel(3, 540), banda);
  EXPECT_EQ(imagem->pixel(1296, 540), banda);
  EXPECT_EQ(imagem->pixel(9, 540), (Rgb{0, 0, 0}));  // letterbox between border and picture
  EXPECT_EQ(imagem->pixel(10, 20), (Rgb{255, 0, 255}));
  EXPECT_EQ(imagem->pixel(11, 21), (Rgb{255, 0, 255}));
  EXPECT_EQ(imagem->pixel(12, 20), fundo);
  EXPECT_EQ(imagem->pixel(1289, 1059), fundo);  // last picture pixel: 10 + 1280 - 1
  EXPECT_EQ(imagem->pixel(1290, 540), (Rgb{0, 0, 0}));

  // The hit test over the same geometry: corner resize, the caption drags.
  SDL_Point canto{0, 0}, titulo{10 + 2 * 100, 20 + 2 * 5};
  EXPECT_EQ(programa::video::teste_de_clique(janela, &canto, &compartilhado),
            SDL_HITTEST_RESIZE_TOPLEFT);
  EXPECT_EQ(programa::video::teste_de_clique(janela, &titulo, &compartilhado),
            SDL_HITTEST_DRAGGABLE);

  // Mouse events in virtual pixels; other events untouched.
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10 + 2 * 5;
  e.motion.y = 20 + 2 * 7 + 1;
  e.motion.xrel = 4;
  e.motion.yrel = -6;
  const SDL_Event m = programa::video::coordenadas_do_evento(estado, e);
  EXPECT_EQ((std::array{m.motion.x, m.motion.y, m.motion.xrel, m.motion.yrel}),
            (std::array{5, 7, 2, -3}));
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.x = 5;  // in the border: left of the picture
  e.button.y = 20;
  const SDL_Event b = programa::video::coordenadas_do_evento(estado, e);
  EXPECT_EQ((std::array{b.button.x, b.button.y}), (std::array{-3, 0}));
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  EXPECT_EQ(programa::video::coordenadas_do_evento(estado, e).key.keysym.sym, SDLK_a);
  SDL_DestroyTexture(*textura);
}

TEST_F(Janela, CapturaGravaOQueAJanelaMostra) {
  fixture::PastaTemporaria pasta;
  ConfigVideo video;
  video.janela = {{320, 200}};
  testing::internal::CaptureStdout();
  auto criada = programa::main::criar_janela("t", 160, 100, video, std::nullopt, {});
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(criada) << criada.error();
  SDL_Renderer* r = criada->janela.renderizador();
  ASSERT_EQ(SDL_SetRenderDrawColor(r, 12, 34, 56, 255), 0);
  ASSERT_EQ(SDL_RenderClear(r), 0);

  // No file: nothing written, nothing said.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(programa::main::capturar_janela(r, std::nullopt));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  const auto arquivo = pasta.caminho() / "a" / "b" / "cap.png";
  testing::internal::CaptureStdout();
  const auto feito = programa::main::capturar_janela(r, arquivo);
  const std::string saida = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(feito) << feito.error();
  EXPECT_EQ(saida, arquivo.string() + " (320 \u00d7 200)\n");
  const auto texto = fixture::ler_texto(arquivo);
  const auto png = engine::formats::png::decodificar(
      {reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()});
  ASSERT_TRUE(png) << png.error();
  EXPECT_EQ(png->largura, 320U);  // the output size, not the logical one
  EXPECT_EQ(png->altura, 200U);
  EXPECT_EQ(png->pixel(0, 0), (Rgb{12, 34, 56}));
  EXPECT_EQ(png->pixel(319, 199), (Rgb{12, 34, 56}));
}

TEST(Captura, SemFimDaExecucaoSoAvisa) {
  testing::internal::CaptureStderr();
  EXPECT_TRUE(programa::main::avisar_captura_sem_fim(std::filesystem::path("x.png"), std::nullopt));
  EXPECT_FALSE(programa::main::avisar_captura_sem_fim(std::filesystem::path("x.png"), 300));
  EXPECT_FALSE(programa::main::avisar_captura_sem_fim(std::nullopt, std::nullopt));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "warning: --capturar-janela needs --sair-apos-ms\n");
}

TEST(Marcapasso, DormeAtePrazoNuncaAposTurnoLongo) {
  EXPECT_EQ(programa::main::periodo_do_quadro(0), programa::main::periodo_do_quadro(60));
  EXPECT_EQ(programa::main::periodo_do_quadro(100), 10ms);

  std::chrono::nanoseconds agora{1'000'000'000};
  std::vector<std::chrono::nanoseconds> sonos;
  programa::main::Marcapasso pacer(
      10ms, [&] { return agora; },
      [&](std::chrono::nanoseconds d) {
        sonos.push_back(d);
        agora += d;
      });
  pacer.esperar_proximo_quadro();  // an instant present: the whole frame is slept
  agora += 3ms;
  pacer.esperar_proximo_quadro();  // a 3 ms turn: the rest of the frame
  agora += 50ms;
  pacer.esperar_proximo_quadro();  // a long turn: no sleep, and no burst after it
  pacer.esperar_proximo_quadro();
  EXPECT_EQ(sonos, (std::vector<std::chrono::nanoseconds>{10ms, 7ms, 10ms}));
}

}  // namespace

namespace {

// Under a real X server (xvfb-run): the system accepts the hit test, the frame replaces the
// system's border, and the capture holds the border at the window's edges, the letterbox and the
// picture.
TEST(JanelaX, MolduraInstaladaECapturada) {
  // Run by the janela_x11 test under xvfb-run, which sets this.
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  reter_video("x11");
  fixture::PastaTemporaria pasta;
  ConfigVideo video;
  video.janela = {{1300, 1080}};
  const auto paleta = paleta_teste();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  auto criada = programa::main::criar_janela("t", 640, 520, video, moldura_teste(), paleta);
  const std::string saida = testing::internal::GetCapturedStdout();
  const std::string erros = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(criada) << criada.error();
  EXPECT_EQ(saida,
            "window: 640x520 at scale 1 (1300x1080 pixels, Windows 3.1 frame instead of the "
            "system's)\n");
  EXPECT_EQ(erros, "");
  ASSERT_TRUE(criada->estado.moldura);
  SDL_Window* janela = criada->janela.janela();
  SDL_Renderer* r = criada->janela.renderizador();
  int minimo_w = 0, minimo_h = 0;
  SDL_GetWindowMinimumSize(janela, &minimo_w, &minimo_h);
  EXPECT_EQ((std::array{minimo_w, minimo_h}), (std::array{648, 528}));

  auto textura = programa::main::criar_textura(r, 640, 520);
  ASSERT_TRUE(textura) << textura.error();
  ASSERT_TRUE(programa::video::enviar_quadro(
      *textura, engine::formats::quadro::Quadro::novo(640, 520, 5), paleta));
  programa::video::atualizar_geometria(criada->estado, janela, r);
  ASSERT_EQ(SDL_RenderClear(r), 0);
  ASSERT_TRUE(programa::video::apresentar(criada->estado, r, *textura));
  const auto arquivo = pasta.caminho() / "cap.png";
  testing::internal::CaptureStdout();
  const auto feito = programa::main::capturar_janela(r, arquivo);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), arquivo.string() + " (1300 \u00d7 1080)\n");
  ASSERT_TRUE(feito) << feito.error();
  SDL_RenderPresent(r);
  SDL_DestroyTexture(*textura);

  const auto texto = fixture::ler_texto(arquivo);
  const auto png = engine::formats::png::decodificar(
      {reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()});
  ASSERT_TRUE(png) << png.error();
  ASSERT_EQ(png->largura, 1300U);
  ASSERT_EQ(png->altura, 1080U);
  EXPECT_EQ(png->pixel(0, 540), paleta[1]);
  EXPECT_EQ(png->pixel(1299, 540), paleta[1]);
  EXPECT_EQ(png->pixel(650, 1079), paleta[1]);
  EXPECT_EQ(png->pixel(3, 540), paleta[3]);
  EXPECT_EQ(png->pixel(9, 540), (Rgb{0, 0, 0}));
  EXPECT_EQ(png->pixel(9, 19), (Rgb{0, 0, 0}));
  EXPECT_EQ(png->pixel(10, 20), paleta[5]);
  EXPECT_EQ(png->pixel(1289, 1059), paleta[5]);
}

}  // namespace

// Under the sanitizer build: the X session's message-bus client keeps a buffer for the process's
// life that it never frees; only that library's own allocations are exempt.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
