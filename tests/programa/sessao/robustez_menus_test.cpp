// Random in-range values of the menu bar's and the dialogs' data files, with random event scripts
// through the menu bar and the dialogs it opens: the loop runs and ends, and the session stays
// sound.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "programa/sessao/apoio.hpp"

namespace {

namespace fs = std::filesystem;
using apoio::apertar;
using apoio::mover;
using apoio::Roteiro;
using apoio::soltar;
using apoio::tecla;
using nlohmann::json;

json ler_json(const std::string& nome) {
  std::ifstream f(fixture::pasta_data() / nome);
  return json::parse(f);
}

// Each whole number of `j` (comments aside) replaced, one time in three, by a value between 0 and
// twice it (at least 0..8).
void sortear_numeros(json& j, std::mt19937& g) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!it.key().starts_with("_")) sortear_numeros(it.value(), g);
  } else if (j.is_array()) {
    for (auto& e : j) sortear_numeros(e, g);
  } else if (j.is_number_integer() && std::uniform_int_distribution<int>(0, 2)(g) == 0) {
    const std::int64_t v = j.get<std::int64_t>();
    const std::int64_t teto = std::max<std::int64_t>(8, 2 * std::abs(v));
    j = std::uniform_int_distribution<std::int64_t>(0, teto)(g);
  }
}

// A script over the whole window, the menu bar block above all: presses, drags and releases, the
// menu keys, the accelerators that open the dialogs, and answers to them.
Roteiro roteiro(std::mt19937& g, std::int32_t barra) {
  const auto sorteio = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(g); };
  const std::vector<SDL_Keycode> teclas{SDLK_LALT, SDLK_F10,   SDLK_LEFT,  SDLK_RIGHT, SDLK_UP,
                                        SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB,  SDLK_SPACE,
                                        SDLK_f,    SDLK_g,      SDLK_y,      SDLK_n,    SDLK_BACKSPACE,
                                        SDLK_HOME, SDLK_END,    SDLK_PAGEDOWN};
  Roteiro r;
  for (std::int64_t t = 0; t < 2500; t += 11) {
    const std::int32_t x = sorteio(-10, 650);
    const std::int32_t y = sorteio(0, 3) == 0 ? sorteio(0, barra + 2) : sorteio(-10, 490 + barra);
    switch (sorteio(0, 9)) {
      case 0:
      case 1:
        r.em(t, apertar(x, y, static_cast<Uint8>(sorteio(1, 2))));
        break;
      case 2:
        r.em(t, soltar(x, y));
        break;
      case 3:
        r.em(t, mover(x, y, sorteio(0, 1) ? SDL_BUTTON_LMASK : 0));
        break;
      case 4:
      case 5: {
        const SDL_Keycode k = teclas[static_cast<std::size_t>(sorteio(0, 17))];
        r.em(t, tecla(k, sorteio(0, 4) == 0 ? KMOD_LALT : KMOD_NONE));
        if (k == SDLK_LALT) r.em(t, apoio::soltar_tecla(k));
        break;
      }
      case 6: {
        const SDL_Keycode k = std::array{SDLK_o, SDLK_s, SDLK_n}[static_cast<std::size_t>(sorteio(0, 2))];
        r.em(t, tecla(k, KMOD_LCTRL));
        break;
      }
      case 7: {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = sorteio(-3, 3);
        r.em(t, e);
        break;
      }
      case 8: {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.text[0] = static_cast<char>(sorteio('a', 'z'));
        r.em(t, e);
        break;
      }
      default:
        r.em(t, apertar(x, sorteio(0, barra + 2)));
        r.em(t + 5, soltar(sorteio(-10, 650), sorteio(0, 300)));
        break;
    }
  }
  return r;
}

// Runs the script on a new game of an installation with `dados`; false when the session is refused.
bool jogar(const std::map<std::string, std::string>& dados, std::mt19937& g,
           const std::string& caso) {
  const apoio::Jogo jogo(dados);
  auto s = jogo.nova(apoio::novo_jogo());
  if (!s) return false;  // refused with its message
  Roteiro r = roteiro(g, s->barra.altura_bloco());
  auto o = jogo.opcoes();
  o.sair_apos_ms = 2600;
  // The file dialog starts in the working folder, and a script may save there.
  fixture::PastaTemporaria pasta;
  const fs::path antes = fs::current_path();
  fs::current_path(pasta.caminho());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const auto feito =
      programa::ajuda_ui::laco_principal(*s, "Myrkol - teste", o, false, r.ambiente());
  testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  fs::current_path(antes);
  EXPECT_TRUE(feito) << caso << ": " << (feito ? "" : feito.error());
  const auto& v = s->partida.vista;
  EXPECT_GE(v.plano, 0) << caso;
  EXPECT_LE(v.plano, 3) << caso;
  auto imagem = s->partida.estado.gravar_save(s->layout_save);
  EXPECT_TRUE(imagem && engine::rules::estado::Estado::carregar(*imagem)) << caso;
  return true;
}

TEST(RobustezMenus, ValoresAleatoriosDosArquivosComRoteiros) {
  std::mt19937 g(3940);
  struct Caso {
    std::vector<std::string> arquivos;  // the files whose numbers are drawn
  };
  const std::vector<Caso> casos{{{}}, {{"barra_menus.json"}}, {{"dialogos.json"}},
                                {{"barra_menus.json", "dialogos.json"}}};
  for (const Caso& c : casos) {
    for (int variante = 0; variante < (c.arquivos.empty() ? 1 : 4); ++variante) {
      std::map<std::string, std::string> dados;
      for (const auto& nome : c.arquivos) {
        json j = ler_json(nome);
        sortear_numeros(j, g);
        dados[nome] = j.dump();
      }
      const std::string caso = fmt::format("{} #{}", fmt::join(c.arquivos, "+"), variante);
      const bool rodou = jogar(dados, g, caso);
      // The shipped files are taken; drawn values may be refused with a message.
      if (c.arquivos.empty()) {
        EXPECT_TRUE(rodou);
      }
    }
  }
}

}  // namespace
