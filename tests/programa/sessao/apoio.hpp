#pragma once
// What the session's tests share: the synthetic game folder written once, its hub and palette, a
// session built on it, a loop run over a script of timed SDL events on an injected clock, and the
// screen points of cells and strip objects.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ajuda_ui/laco.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/janela/janela.hpp"
#include "jogo_config.hpp"
#include "opcoes/opcoes.hpp"
#include "recursos/recursos.hpp"
#include "sessao/cliques.hpp"
#include "sessao/sessao.hpp"

namespace apoio {

namespace fs = std::filesystem;
using programa::sessao::Sessao;
using std::chrono::milliseconds;

// The synthetic game folder with the shipped data, its hub and palette, for the whole program.
struct Mundo {
  fixture::PastaTemporaria pasta{"myrkol-sessao"};
  std::optional<engine::recursos::Recursos> hub;
  engine::core::paleta::TabelaRgb paleta;

  fs::path jogo() const { return pasta.caminho() / "jogo"; }

  Mundo() {
    const auto feito = fixture::escrever_pasta_do_jogo(jogo());
    if (!feito) ADD_FAILURE() << feito.error();
    const auto dados = fixture::pasta_data();
    auto primeiro = engine::recursos::Recursos::novo(jogo(), {}, dados, std::nullopt, {});
    if (!primeiro) ADD_FAILURE() << primeiro.error();
    auto config = engine::jogo_config::ConfigJogo::carregar(*primeiro, "jogo.json");
    if (!config) ADD_FAILURE() << config.error();
    auto h = engine::recursos::Recursos::novo(jogo(), config->bancos, dados, std::nullopt, {});
    if (!h) ADD_FAILURE() << h.error();
    hub.emplace(std::move(*h));
    auto p = engine::core::paleta::carregar(*hub);
    if (!p) ADD_FAILURE() << p.error();
    paleta = std::move(*p);
  }
};

inline Mundo& mundo() {
  static Mundo m;
  return m;
}

inline engine::core::partida::InicioSessao novo_jogo(std::uint8_t tipo = 2,
                                                     std::uint32_t semente = 1) {
  engine::core::partida::InicioSessao i;
  i.tipo = engine::core::partida::TipoInicio::NovoJogo;
  i.tipo_jogo = tipo;
  i.semente = semente;
  return i;
}

inline engine::core::partida::InicioSessao carregar(const fs::path& caminho) {
  engine::core::partida::InicioSessao i;
  i.tipo = engine::core::partida::TipoInicio::Carregar;
  i.caminho = caminho;
  return i;
}

// A session over the synthetic folder; the test fails when it cannot be built.
inline Sessao sessao(const engine::core::partida::InicioSessao& inicio = novo_jogo()) {
  auto& m = mundo();
  auto s = programa::sessao::nova(*m.hub, fixture::pasta_data(), inicio, m.paleta, std::nullopt);
  if (!s) {
    ADD_FAILURE() << s.error();
    std::abort();
  }
  return std::move(*s);
}

// The options of a windowless-frame run that ends after `ms` of the loop's clock.
inline programa::Opcoes opcoes(std::uint64_t ms) {
  programa::Opcoes o;
  o.jogo = mundo().jogo();
  o.dados = fixture::pasta_data();
  o.video.moldura_windows31 = false;
  o.sair_apos_ms = ms;
  return o;
}

// The edit view moved so that its top-left cell is (x, y).
inline void vista_em(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& v = s.partida.vista;
  v.rolar_para(engine::core::edicao::EIXO_X, x);
  v.rolar_para(engine::core::edicao::EIXO_Y, y);
  s.partida.escrever_vista_no_estado();
  programa::sessao::sincronizar_janelas(s);
}

// The screen point at the middle of a visible cell of the edit view.
inline std::pair<std::int32_t, std::int32_t> ponto_da_celula(const Sessao& s, std::int32_t cx,
                                                             std::int32_t cy) {
  const auto& a = s.tela_jogo.configuracao.edicao.area_na_tela;
  return {a[0] + (cx - s.partida.vista.x) * 16 + 8, a[1] + (cy - s.partida.vista.y) * 16 + 8};
}

// The screen rectangle of a strip object.
inline engine::formats::quadro::Retangulo objeto_da_faixa(const Sessao& s, std::string_view nome) {
  const auto r =
      engine::formats::janela::LayoutJanela::retangulo(programa::sessao::faixa_na_tela(s), nome);
  if (!r) ADD_FAILURE() << "no strip object " << nome;
  return r.value_or(engine::formats::quadro::Retangulo{});
}

inline SDL_Event botao(Uint32 tipo, std::int32_t x, std::int32_t y, Uint8 b = SDL_BUTTON_LEFT,
                       Uint8 cliques = 1) {
  SDL_Event e{};
  e.type = tipo;
  e.button.button = b;
  e.button.state = tipo == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = cliques;
  e.button.x = x;
  e.button.y = y;
  return e;
}
inline SDL_Event apertar(std::int32_t x, std::int32_t y, Uint8 cliques = 1,
                         Uint8 b = SDL_BUTTON_LEFT) {
  return botao(SDL_MOUSEBUTTONDOWN, x, y, b, cliques);
}
inline SDL_Event soltar(std::int32_t x, std::int32_t y, Uint8 b = SDL_BUTTON_LEFT) {
  return botao(SDL_MOUSEBUTTONUP, x, y, b);
}
inline SDL_Event mover(std::int32_t x, std::int32_t y, Uint32 estado = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = estado;
  return e;
}
inline SDL_Event tecla(SDL_Keycode codigo, Uint16 mod = KMOD_NONE, bool solta = false) {
  SDL_Event e{};
  e.type = solta ? SDL_KEYUP : SDL_KEYDOWN;
  e.key.keysym.sym = codigo;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(codigo);
  e.key.keysym.mod = mod;
  return e;
}

// Timed events on the loop's own clock: each is handed out once the clock reaches its time. The
// keyboard and mouse states follow the events handed out; `shift` and `ctrl` hold those keys.
struct Roteiro {
  std::chrono::nanoseconds agora{};
  std::deque<std::pair<milliseconds, SDL_Event>> eventos;
  std::set<SDL_Scancode> teclas;
  std::uint32_t botoes = 0;
  std::function<void(SDL_Window*, const Sessao&)> fim_do_turno;
  // Points are the game screen's: the window's lie below the menu bar block.
  std::int32_t altura_barra = 0;

  Roteiro& em(std::int64_t ms, const SDL_Event& e) {
    eventos.emplace_back(milliseconds(ms), e);
    return *this;
  }

  programa::ajuda_ui::AmbienteLaco ambiente() {
    programa::ajuda_ui::AmbienteLaco a;
    a.proximo_evento = [this](SDL_Event& e) {
      if (eventos.empty() || eventos.front().first > agora) return false;
      e = eventos.front().second;
      eventos.pop_front();
      if (e.type == SDL_MOUSEMOTION) e.motion.y += altura_barra;
      if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.y += altura_barra;
      if (e.type == SDL_MOUSEBUTTONDOWN) botoes |= SDL_BUTTON(e.button.button);
      if (e.type == SDL_MOUSEBUTTONUP) botoes &= ~SDL_BUTTON(e.button.button);
      if (e.type == SDL_KEYDOWN) teclas.insert(e.key.keysym.scancode);
      if (e.type == SDL_KEYUP) teclas.erase(e.key.keysym.scancode);
      return true;
    };
    a.esperar_evento = [this](SDL_Event&, milliseconds d) {
      agora += d;
      return false;
    };
    a.relogio = [this] { return agora; };
    a.dormir = [this](std::chrono::nanoseconds d) {
      agora += std::max(d, std::chrono::nanoseconds(1));
    };
    a.apresentar = [](SDL_Renderer*) {};
    a.tecla_abaixo = [this](SDL_Scancode c) { return teclas.contains(c); };
    a.botoes_mouse = [this] { return botoes; };
    a.bandeiras_janela = [](SDL_Window*) -> std::uint32_t { return SDL_WINDOW_INPUT_FOCUS; };
    a.fim_do_turno = fim_do_turno;
    return a;
  }
};

// The loop run on the session until `ms` of its clock; its standard output.
inline std::string rodar(Sessao& s, Roteiro& r, std::uint64_t ms) {
  r.altura_barra = s.barra.altura_bloco();
  testing::internal::CaptureStdout();
  const auto feito =
      programa::ajuda_ui::laco_principal(s, "Myrkol - teste", opcoes(ms), false, r.ambiente());
  std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(feito) << (feito ? "" : feito.error());
  return saida;
}

// The lines of `saida` that start with `prefixo`.
inline std::vector<std::string> linhas_com(const std::string& saida, std::string_view prefixo) {
  std::vector<std::string> r;
  for (auto& l : fixture::linhas(saida))
    if (l.starts_with(prefixo)) r.push_back(std::move(l));
  return r;
}

}  // namespace apoio
