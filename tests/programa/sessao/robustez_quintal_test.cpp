// Random clicks on the yard window's map and its strip, straight to the handlers and as pointer
// scripts through the main loop, in each yard mode, on a new game and on saves with hostile yard
// blocks: the view stays inside its plane and the state still saves and loads.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formats/save.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/comandos.hpp"
#include "sessao/dialogos.hpp"

namespace {

namespace fs = std::filesystem;
namespace ps = programa::sessao;
using apoio::apertar;
using apoio::mover;
using apoio::Roteiro;
using apoio::soltar;
using engine::AcaoQuintal;
using programa::sessao::Sessao;

const std::vector<AcaoQuintal> modos{AcaoQuintal::ModoQuintal, AcaoQuintal::ModoCasa,
                                     AcaoQuintal::ModoEstrategico, AcaoQuintal::ModoGrafico};

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// What is wrong with the session: its view outside its plane (plane 0 is the yard patch), or a
// state that does not save and load.
std::optional<std::string> defeito(const Sessao& s) {
  const auto& v = s.partida.vista;
  const std::int32_t w = v.largura();
  if (v.plano < 0 || v.plano > 3 || v.x < std::min(0, w - v.colunas) ||
      v.x > std::max(0, w - v.colunas) || v.y < 0 || v.y > std::max(0, 64 - v.linhas))
    return fmt::format("view ({}, {}) {} x {} plane {}", v.x, v.y, v.colunas, v.linhas, v.plano);
  auto imagem = s.partida.estado.gravar_save(s.layout_save);
  if (!imagem) return "the state does not save: " + imagem.error();
  if (!engine::rules::estado::Estado::carregar(*imagem)) return "the saved state does not load";
  return std::nullopt;
}

// The rectangle (x0, y0, x1, y1) that holds the strip's objects on the screen.
std::array<std::int32_t, 4> caixa_da_faixa(const Sessao& s) {
  const auto f = ps::faixa_na_tela(s);
  std::array<std::int32_t, 4> c{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (const auto& e : f.layout.elementos) {
    c[0] = std::min<std::int32_t>(c[0], e.retangulo.x0 + f.deslocamento.dx);
    c[1] = std::min<std::int32_t>(c[1], e.retangulo.y0 + f.deslocamento.dy);
    c[2] = std::max<std::int32_t>(c[2], e.retangulo.x1 + f.deslocamento.dx);
    c[3] = std::max<std::int32_t>(c[3], e.retangulo.y1 + f.deslocamento.dy);
  }
  return c;
}

// A point in the yard window (with a margin past its edges) or, one time in three, in the strip.
struct Alvos {
  std::array<std::int32_t, 4> quintal;
  std::array<std::int32_t, 4> faixa;
  std::pair<std::int32_t, std::int32_t> sortear(std::mt19937& g) const {
    const auto& c = std::uniform_int_distribution<int>(0, 2)(g) == 0 ? faixa : quintal;
    return {std::uniform_int_distribution<std::int32_t>(c[0] - 8, c[2] + 8)(g),
            std::uniform_int_distribution<std::int32_t>(c[1] - 8, c[3] + 8)(g)};
  }
};

// Standard output is captured by the caller.
Alvos alvos(Sessao& s) {
  ps::posicionar_quintal(s);
  const auto& r = s.quintal.retangulo;
  return {{r.x0, r.y0, r.x1, r.y1}, caixa_da_faixa(s)};
}

// Saves made by the program with one yard block set to a hostile value.
std::vector<std::pair<std::string, fs::path>> saves_hostis(const fs::path& pasta) {
  const fs::path base = pasta / "base.myk";
  {
    Sessao s = apoio::sessao();
    EXPECT_TRUE(programa::sessao::dados_do_save(s, base));
  }
  const auto layout = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
  EXPECT_TRUE(layout);
  struct Hostil {
    const char* bloco;
    std::vector<std::uint8_t> valor;  // repeated over the block
  };
  const std::vector<Hostil> hostis{{"YardMode", {0xFF, 0x7F}},
                                   {"CurYardPnt", {0xFF, 0x7F, 0x00, 0x80}},
                                   {"YMapPnt", {0x00, 0x80, 0xFF, 0x7F}},
                                   {"BoyX", {0xFF, 0x7F}},
                                   {"BoyY", {0x00, 0x80}},
                                   {"SwarmCentX", {0xFF, 0x7F}},
                                   {"SwarmCentY", {0x00, 0x80}},
                                   {"RainOn", {0xFF, 0xFF}},
                                   {"YMapPopB", {0xFF}},
                                   {"YMapPopR", {0xFF}}};
  std::vector<std::pair<std::string, fs::path>> r{{"new game", fs::path{}}};
  for (const Hostil& h : hostis) {
    const std::string bytes = ler(base);
    auto imagem =
        engine::formats::save::ImagemSave::nova(*layout, engine::Bytes(bytes.begin(), bytes.end()));
    EXPECT_TRUE(imagem);
    auto bloco = imagem->bloco_mut(h.bloco);
    EXPECT_TRUE(bloco) << h.bloco;
    if (!bloco) continue;
    for (std::size_t i = 0; i < bloco->size(); ++i) (*bloco)[i] = h.valor[i % h.valor.size()];
    const fs::path arquivo = pasta / (std::string(h.bloco) + ".myk");
    fixture::gravar(arquivo, engine::Bytes(imagem->bytes().begin(), imagem->bytes().end()));
    r.emplace_back(h.bloco, arquivo);
  }
  return r;
}

std::optional<Sessao> abrir(const fs::path& arquivo) {
  if (arquivo.empty()) return apoio::sessao();
  auto s = apoio::mundo().nova(apoio::carregar(arquivo));
  if (!s) return std::nullopt;  // refused with its message: nothing to drive
  return std::move(*s);
}

// Single, double and Shift clicks straight to the yard window's handler in each mode.
TEST(RobustezQuintal, CliquesDiretosEmCadaModo) {
  fixture::PastaTemporaria pasta;
  std::mt19937 g(38);
  for (const auto& [nome, arquivo] : saves_hostis(pasta.caminho())) {
    for (const AcaoQuintal modo : modos) {
      auto s = abrir(arquivo);
      if (!s) continue;
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      ps::aplicar_modo(*s, modo, true);
      EXPECT_TRUE(s->quintal.janela_aberta) << nome;
      const Alvos a = alvos(*s);
      std::optional<std::string> erro;
      for (int i = 0; i < 120 && !erro; ++i) {
        const auto [x, y] = a.sortear(g);
        const bool duplo = std::uniform_int_distribution<int>(0, 3)(g) == 0;
        const bool shift = std::uniform_int_distribution<int>(0, 2)(g) == 0;
        ps::clique_no_quintal(*s, x, y, duplo, shift);
        ps::manter_quintal(*s);
        if (i % 20 == 0) erro = defeito(*s);
      }
      if (!erro) erro = defeito(*s);
      testing::internal::GetCapturedStderr();
      testing::internal::GetCapturedStdout();
      EXPECT_FALSE(erro) << nome << ", mode " << static_cast<int>(modo) << ": " << *erro;
    }
  }
}

// Pointer scripts through the main loop, with Shift and Ctrl held at random, in each mode.
TEST(RobustezQuintal, RoteirosDoPonteiroNoLaco) {
  fixture::PastaTemporaria pasta;
  std::mt19937 g(3838);
  const auto sorteio = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  bool alcancou = false;  // a script's click reached the yard map (the strip's help button and
                          // right presses turn pick mode on, which takes the presses after it)
  for (const auto& [nome, arquivo] : saves_hostis(pasta.caminho())) {
    for (const AcaoQuintal modo : modos) {
      auto s = abrir(arquivo);
      if (!s) continue;
      testing::internal::CaptureStdout();
      ps::aplicar_modo(*s, modo, true);
      const Alvos a = alvos(*s);
      testing::internal::GetCapturedStdout();
      ASSERT_TRUE(s->quintal.janela_aberta) << nome;
      Roteiro r;
      for (std::int64_t t = 0; t < 900; t += 7) {
        const auto [x, y] = a.sortear(g);
        switch (sorteio(0, 7)) {
          case 0:
          case 1:
            r.em(t, apertar(x, y, static_cast<Uint8>(sorteio(1, 2))));
            break;
          case 2:
            r.em(t, apertar(x, y, 1, SDL_BUTTON_RIGHT));
            break;
          case 3:
            r.em(t, soltar(x, y, sorteio(0, 1) ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT));
            break;
          case 4: {
            const SDL_Keycode k = sorteio(0, 1) ? SDLK_LSHIFT : SDLK_LCTRL;
            r.em(t, sorteio(0, 1) ? apoio::tecla(k) : apoio::soltar_tecla(k));
            break;
          }
          default:
            r.em(t, mover(x, y, sorteio(0, 1) ? SDL_BUTTON_LMASK : 0));
            break;
        }
      }
      testing::internal::CaptureStderr();
      const std::string saida = apoio::rodar(*s, r, 1000);
      testing::internal::GetCapturedStderr();
      alcancou = alcancou || saida.find("yard: single click at (") != std::string::npos;
      const auto erro = defeito(*s);
      EXPECT_FALSE(erro) << nome << ", mode " << static_cast<int>(modo) << ": " << *erro;
    }
  }
  EXPECT_TRUE(alcancou);
}

}  // namespace
