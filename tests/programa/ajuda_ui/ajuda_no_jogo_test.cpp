// The help seen in the running game: its WIN.INI placement, the help key's log lines with the
// contents topic, a mod's context the file lacks, a mod's hostile help file at every request, and
// the loop's mouse on the help window (a pop-up hotspot, the wheel, a press outside, a double
// click on its title); under a real X server, the help window in the captured game window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ajuda_ui/ajuda_ui.hpp"
#include "ajuda_ui/laco.hpp"
#include "ajuda_ui/modo_ajuda.hpp"
#include "fixture/ajuda.hpp"
#include "fixture/dourados_png.hpp"
#include "formats/hlp/escrita_hlp.hpp"
#include "formats/png.hpp"
#include "programa/sessao/apoio.hpp"

namespace {

namespace au = programa::ajuda_ui;
namespace aj = engine::core::ajuda;
using apoio::apertar;
using apoio::Roteiro;
using apoio::soltar;
using programa::sessao::Sessao;
namespace fs = std::filesystem;

// The middle of the shown topic's first hotspot of a kind.
std::pair<std::int32_t, std::int32_t> ponto_do_salto(const Sessao& s, std::uint8_t tipo) {
  const auto& a = *s.ajuda.ajuda;
  for (const auto& linha : a.linhas_do_topico(s.interface.fontes).linhas) {
    for (const auto& p : linha.pedacos) {
      if (p.tipo_salto != tipo) continue;
      const auto x0 = a.config.externo[0] + a.config.espessura_moldura;
      return {x0 + p.x + p.largura_texto / 2,
              static_cast<std::int32_t>(a.topo_texto()) + linha.y + linha.altura / 2};
    }
  }
  ADD_FAILURE() << "no hotspot of kind " << int{tipo};
  return {0, 0};
}

// WIN.INI's [Windows Help] h_windowposition becomes the help's saved placement; a file without a
// usable one clears it, an unreadable file or no WIN.INI keeps it; a new game carries it.
TEST(AjudaNoJogo, PosicaoDoWinIni) {
  fixture::PastaTemporaria pasta;
  Sessao s = apoio::sessao();
  programa::Opcoes o = apoio::opcoes(0);
  o.win_ini = pasta.caminho() / "WIN.INI";
  const auto ler = [&](const std::optional<std::string>& texto) {
    if (texto) {
      std::ofstream(*o.win_ini, std::ios::binary) << *texto;
    } else {
      fs::remove(*o.win_ini);
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    au::carregar_preferencias(s, o, false);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return s.ajuda.posicao;
  };
  using P = std::optional<std::array<std::int16_t, 4>>;
  EXPECT_EQ(ler("[Windows Help]\nh_windowposition=[12,34,400,300,0]\n"), (P{{12, 34, 400, 300}}));
  EXPECT_EQ(ler(std::nullopt), (P{{12, 34, 400, 300}})) << "an unreadable file keeps it";
  const auto sem_win_ini = o.win_ini;
  o.win_ini.reset();
  EXPECT_EQ(ler(std::nullopt), (P{{12, 34, 400, 300}})) << "no WIN.INI keeps it";
  o.win_ini = sem_win_ini;
  EXPECT_EQ(ler("[Windows Help]\nh_windowposition=[1,2,0,5]\n"), P{}) << "width 0";
  EXPECT_EQ(ler("[Windows Help]\nh_windowposition=[-5,6,300,200]\n[Myrkol]\n"),
            (P{{-5, 6, 300, 200}}));

  testing::internal::CaptureStdout();
  au::abrir_ajuda(s, 1);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(s.ajuda.ajuda);
  EXPECT_EQ(s.ajuda.ajuda->posicao_salva, (P{{-5, 6, 300, 200}}));
  // Read again while the help is loaded: the loaded help follows.
  EXPECT_EQ(ler("[Windows Help]\nh_windowposition=[7,8,200,100]\n"), (P{{7, 8, 200, 100}}));
  EXPECT_EQ(s.ajuda.ajuda->posicao_salva, (P{{7, 8, 200, 100}}));

  Sessao nova = apoio::sessao();
  programa::sessao::herdar_janelas(nova, s);
  EXPECT_EQ(nova.ajuda.posicao, (P{{7, 8, 200, 100}}));
}

// The installation with a mod `m` holding `ajuste`; the help key pressed `vezes` times in a loop.
struct Pedidos {
  std::string saida, erro;
  bool feito = false;
};
Pedidos pedir_ajuda(const apoio::Jogo& jogo, int vezes) {
  Sessao s = jogo.novo_jogo();
  Roteiro r;
  for (int i = 0; i < vezes; ++i) r.em(10 * i, apoio::tecla(SDLK_F1));
  auto o = jogo.opcoes();
  o.sair_apos_ms = 10 * vezes + 20;
  Pedidos p;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  p.feito = au::laco_principal(s, "Myrkol - teste", o, false, r.ambiente()).has_value();
  p.saida = testing::internal::GetCapturedStdout();
  p.erro = testing::internal::GetCapturedStderr();
  return p;
}

// The help key opens the contents; a mod's ajuda_contexto.json naming a context the file lacks
// gives the index with both lines; a mod's hostile help file fails at each request, and the game
// runs on.
TEST(AjudaNoJogo, TeclaDeAjudaComModsDeContextoEDeArquivoHostil) {
  apoio::reter_video();
  {
    const apoio::Jogo jogo;
    const auto p = pedir_ajuda(jogo, 1);
    ASSERT_TRUE(p.feito) << p.erro;
    EXPECT_EQ(apoio::linhas_com(p.saida, "ajuda: "),
              std::vector<std::string>{"ajuda: contexto 0x1: Contents"})
        << p.saida;
  }
  {
    const apoio::Jogo jogo({}, [](fixture::Instalacao& inst) {
      inst.mod("m").dado("ajuda_contexto.json", R"({"contexto_indice": 22136})");
    });
    const auto p = pedir_ajuda(jogo, 1);
    ASSERT_TRUE(p.feito) << p.erro;
    const auto linhas = fixture::linhas(p.saida);
    const auto falta = std::ranges::find(linhas, "help: context 0x5678 is not in the file; index");
    ASSERT_NE(falta, linhas.end()) << p.saida;
    ASSERT_NE(falta + 1, linhas.end());
    EXPECT_EQ(*(falta + 1), "ajuda: contexto 0x5678: Contents");
  }
  {
    const apoio::Jogo jogo({}, [](fixture::Instalacao& inst) {
      using namespace teste_hlp;
      // Its first record's head is impossible: the record runs past the next one.
      Internos internos{{"|SYSTEM", dados_system(15, "T")}, {"|TOPIC", engine::Bytes(12, 0xEE)}};
      Escrita cabeca;
      cabeca.u32(20).u32(0).i32(-1).i32(0).u32(21).u8(2);
      internos[1].second.insert(internos[1].second.end(), cabeca.b.begin(), cabeca.b.end());
      inst.mod("m").arquivo("myrkol.hlp", arquivo_simples(internos));
    });
    const auto p = pedir_ajuda(jogo, 2);
    ASSERT_TRUE(p.feito) << p.erro;
    EXPECT_EQ(apoio::linhas_com(p.erro, "help: "),
              (std::vector<std::string>(2, "help: invalid TOPICLINK at 12")))
        << p.erro;
    EXPECT_TRUE(apoio::linhas_com(p.saida, "ajuda: ").empty()) << p.saida;
    EXPECT_EQ(apoio::linhas_com(p.saida, "leaving: ").size(), 1u) << p.saida;
  }
}

// Cursors that cannot be read are one "cursores: " line on standard error (no blank line first);
// the session is built without them.
TEST(AjudaNoJogo, CursoresIlegiveis) {
  const std::pair<const char*, std::function<void(fixture::Instalacao&)>> casos[] = {
      {"a missing executable",
       [](fixture::Instalacao& inst) {
         inst.mod("m").dado("ajuda_contexto.json", R"({"cursores": {"executavel": "NAOHA.EXE"}})");
       }},
      {"a broken executable",
       [](fixture::Instalacao& inst) {
         inst.mod("m").arquivo("DUDORUD.EXE", std::string_view("MZ not an executable"));
       }},
  };
  for (const auto& [nome, preparar] : casos) {
    const apoio::Jogo jogo({}, preparar);
    testing::internal::CaptureStderr();
    const Sessao s = jogo.novo_jogo();
    const std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(erro.starts_with("cursores: ")) << nome << ": " << erro;
    EXPECT_EQ(std::ranges::count(erro, '\n'), 1) << nome << ": " << erro;
    EXPECT_TRUE(s.ajuda.cursores.empty()) << nome;
  }
}

// The loop's mouse on the shown help: its pop-up hotspot opens the pop-up and any click closes
// it; the wheel scrolls a long topic by 39 a step; a press outside takes the focus away and the
// help draws inactive; a double click on its title maximizes it, and the help follows its window;
// Escape closes it.
TEST(AjudaNoJogo, MouseNaJanelaDaAjuda) {
  Sessao s = apoio::sessao();
  s.partida.definir_pausa(true);
  testing::internal::CaptureStdout();
  au::abrir_ajuda(s, 1);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(s.ajuda.ajuda);
  auto& a = *s.ajuda.ajuda;
  const auto [px, py] = ponto_do_salto(s, aj::kPopup);
  Roteiro r;
  r.em(0, apertar(px, py)).em(5, soltar(px, py));
  apoio::rodar(s, r, 10);
  EXPECT_TRUE(std::holds_alternative<aj::PopupAberto>(a.aberto));
  Roteiro fechar;
  fechar.em(0, apertar(px, py)).em(5, soltar(px, py));
  apoio::rodar(s, fechar, 10);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.aberto));
  EXPECT_EQ(a.topico, fixture::kTopicoConteudo) << "a click on a pop-up only closes it";

  a.topico = fixture::kTopicoRolagem;
  a.rolagem = 0;
  const std::int32_t cx = (a.config.externo[0] + a.config.externo[2]) / 2;
  const std::int32_t cy = static_cast<std::int32_t>(a.topo_texto()) + 20;
  SDL_Event roda{};
  roda.type = SDL_MOUSEWHEEL;
  roda.wheel.y = -2;
  Roteiro rolar;
  rolar.em(0, apoio::mover(cx, cy)).em(1, roda);
  apoio::rodar(s, rolar, 10);
  EXPECT_EQ(a.rolagem, 78);

  // A press on the edit window below the help's reach.
  const auto* edicao = s.janelas.gerenciador.entrada(0);
  ASSERT_NE(edicao, nullptr);
  const auto cliente = edicao->partes().cliente;
  std::int32_t fx = cliente.x0 + 4, fy = cliente.y1 - 4;
  ASSERT_FALSE(a.contem_ponto(fx, fy));
  Roteiro fora;
  fora.em(0, apertar(fx, fy)).em(5, soltar(fx, fy));
  apoio::rodar(s, fora, 10);
  EXPECT_FALSE(s.ajuda.foco);
  EXPECT_FALSE(a.ativa);
  EXPECT_TRUE(s.ajuda.mostrada);

  const auto* e = s.ajuda.gerenciador->entrada(programa::sessao::ID_AJUDA);
  ASSERT_NE(e, nullptr);
  const auto titulo = e->partes().titulo;
  ASSERT_TRUE(titulo);
  const std::int32_t tx = (titulo->x0 + titulo->x1) / 2, ty = (titulo->y0 + titulo->y1) / 2;
  Roteiro maximizar;
  maximizar.em(0, apertar(tx, ty))
      .em(5, soltar(tx, ty))
      .em(10, apertar(tx, ty, 2))
      .em(15, soltar(tx, ty));
  apoio::rodar(s, maximizar, 20);
  EXPECT_TRUE(a.maximizada);
  EXPECT_TRUE(a.ativa);
  const auto& m = s.ajuda.gerenciador->entrada(programa::sessao::ID_AJUDA)->retangulo;
  EXPECT_EQ(a.config.externo, (std::array<std::int16_t, 4>{m.x0, m.y0, m.x1, m.y1}));
  // Maximized, its frame lies just outside the screen.
  EXPECT_LE(a.config.externo[0], 0);
  EXPECT_GE(a.config.externo[2], static_cast<std::int32_t>(s.interface.largura_cliente));

  // Escape is the help's own key while it has the focus: the help closes, the game stays.
  Roteiro escape;
  escape.em(0, apoio::tecla(SDLK_ESCAPE));
  const auto saida = apoio::rodar(s, escape, 10);
  EXPECT_FALSE(s.ajuda.mostrada);
  EXPECT_EQ(apoio::linhas_com(saida, "leaving: ").size(), 1u) << saida;
}

// Under a real X server: the game's window captured with the help over it, cropped to the help
// window: the help key's contents, its pop-up, the search dialog after "a", "n", "t", Return, the
// topic chosen by Return again; Escape closes the help, and no error line is written.
TEST(JanelaX, AjudaNaJanelaCapturada) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  fixture::PastaTemporaria pasta;
  Sessao s = apoio::sessao(apoio::novo_jogo(1, 1));
  s.partida.definir_pausa(true);
  int n = 0;
  testing::internal::CaptureStderr();
  // One run of the loop over `r`, its capture cropped to the help window and compared.
  const auto capturar = [&](Roteiro& r, const char* dourado) {
    auto o = apoio::opcoes(100);
    o.capturar_janela = pasta.caminho() / fmt::format("c{}.png", n++);
    // The window's points and pixels lie below the menu bar block.
    const std::int32_t barra = s.barra.altura_bloco();
    r.altura_barra = barra;
    testing::internal::CaptureStdout();
    const auto feito = au::laco_principal(s, "Myrkol - teste", o, false, r.ambiente());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(feito) << feito.error();
    if (dourado == nullptr) return;
    ASSERT_TRUE(s.ajuda.ajuda);
    const std::string bytes = fixture::ler_texto(*o.capturar_janela);
    auto png = engine::formats::png::decodificar(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(png) << png.error();
    const auto& q = s.ajuda.ajuda->config.externo;
    const auto x0 = static_cast<std::size_t>(std::max<std::int16_t>(q[0], 0));
    const auto y0 = static_cast<std::size_t>(std::max<std::int32_t>(q[1], 0) + barra);
    const auto x1 = std::min<std::size_t>(static_cast<std::size_t>(q[2]), png->largura);
    const auto y1 = std::min<std::size_t>(static_cast<std::size_t>(q[3] + barra), png->altura);
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    engine::formats::png::ImagemRgb recorte;
    recorte.largura = x1 - x0;
    recorte.altura = y1 - y0;
    for (std::size_t y = y0; y < y1; ++y)
      for (std::size_t x = x0; x < x1; ++x)
        for (const auto c : png->pixel(x, y)) recorte.pixels.push_back(c);
    const auto falta = fixture::diferenca_do_dourado(recorte, dourado);
    EXPECT_FALSE(falta) << *falta;
  };
  Roteiro r1;
  r1.em(0, apoio::tecla(SDLK_F1));
  capturar(r1, "janela_ajuda_conteudo");
  ASSERT_EQ(s.ajuda.ajuda->topico_atual()->titulo, "Contents");

  const auto [px, py] = ponto_do_salto(s, aj::kPopup);
  Roteiro r2;
  r2.em(0, apertar(px, py)).em(5, soltar(px, py));
  capturar(r2, "janela_ajuda_popup");
  EXPECT_TRUE(std::holds_alternative<aj::PopupAberto>(s.ajuda.ajuda->aberto));

  const auto busca = s.ajuda.ajuda->celula_botao(1);
  Roteiro r3;
  r3.em(0, apertar(px, py)).em(5, soltar(px, py));  // the pop-up closes
  r3.em(10, apertar(busca.x0 + 5, busca.y0 + 5)).em(15, soltar(busca.x0 + 5, busca.y0 + 5));
  std::int64_t t = 20;
  for (const SDL_Keycode k : {SDLK_a, SDLK_n, SDLK_t, SDLK_RETURN}) r3.em(t += 5, apoio::tecla(k));
  capturar(r3, "janela_ajuda_busca");
  EXPECT_TRUE(std::holds_alternative<aj::EstadoBusca>(s.ajuda.ajuda->aberto));

  Roteiro r4;
  r4.em(0, apoio::tecla(SDLK_RETURN));
  capturar(r4, "janela_ajuda_topico_escolhido");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(s.ajuda.ajuda->aberto));
  EXPECT_EQ(s.ajuda.ajuda->topico_atual()->titulo, "Ants");

  Roteiro r5;
  r5.em(0, apoio::tecla(SDLK_ESCAPE));
  capturar(r5, nullptr);
  EXPECT_FALSE(s.ajuda.mostrada);
  const std::string erro = testing::internal::GetCapturedStderr();
  for (const auto& l : fixture::linhas(erro))
    EXPECT_TRUE(l.starts_with("cursor")) << "an error line: " << l;
}

}  // namespace
