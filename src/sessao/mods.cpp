/*
 * Finds the mod menu bound to a key, shows it, feeds it events and runs the chosen item in its
 * mod's script. The open menu lives in s.menu_mod: menu_mod_por_tecla fills it, evento_menu_mod
 * passes input to it, and closing or choosing empties it. The registered menus are read from the
 * scripts at each call, so without scripts the lists are empty and no key opens a menu.
 */
#include "sessao/mods.hpp"

#include <charconv>
#include <cstdio>
#include <utility>

#include <fmt/format.h>

#include "core/barra_menus/config.hpp"
#include "idiomas/idiomas.hpp"
#include "scripts/menus.hpp"

namespace programa::sessao {

namespace {

namespace mm = engine::core::menus_mods;
using engine::Tecla;

// The area runs from below the strip to the client size, given as corners. Sizes are clamped to 16
// bits instead of wrapped: 70000 becomes 32767.
Retangulo area_dos_mods(const Sessao& s) {
  const auto& c = s.tela_jogo.configuracao;
  const auto limite = [](std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767));
  };
  return {0, s.interface.moldura.faixa.altura, limite(c.largura), limite(c.altura)};
}

std::vector<engine::scripts::MenuRegistrado> menus(const Sessao& s) {
  if (!s.partida.mods.scripts) return {};
  return engine::scripts::menus_registrados(*s.partida.mods.scripts);
}

// Serves any list whose entries have tecla, ctrl, shift and alt, so the game, navigation and
// window tables share one comparison.
template <typename Lista>
bool na_lista(const Lista& lista, const Tecla& t) {
  for (const auto& a : lista)
    if (Tecla::igual(Tecla{a.tecla, a.ctrl, a.shift, a.alt}, t)) return true;
  return false;
}

// The game's own keys, each table as its own lookup reads it.
bool tecla_do_jogo(const Sessao& s, const Tecla& t) {
  if (na_lista(s.partida.config.teclas, t) || na_lista(s.navegacao.teclas, t) ||
      na_lista(s.janelas.config.teclas, t))
    return true;
  // Help keys are matched by their own corresponde and not by Tecla::igual.
  const auto& a = s.ajuda.config;
  const auto ajuda = [&t](const auto& k) { return k.corresponde(t); };
  if (ajuda(a.tecla_indice) || std::ranges::any_of(a.teclas_alternar, ajuda) ||
      std::ranges::any_of(a.teclas_sair, ajuda))
    return true;
  // Accelerators carry no Alt: an Alt key never meets them.
  if (t.alt) return false;
  // The menu bar's configuration is loaded at each call; when that fails, the key counts as free
  // of accelerators.
  const auto barra = engine::core::barra_menus::ConfigBarraMenus::carregar(s.hub());
  if (!barra) return false;
  for (const auto& ac : barra->aceleradores)
    if (Tecla::igual(Tecla{ac.tecla, ac.ctrl, ac.shift, false}, t)) return true;
  return false;
}

// The menu is moved out and s.menu_mod emptied before the script runs, so the script starts with
// no menu open. Items count from 1: n = 2 names itens[1]. With 0 or a number past the end the
// logged name is empty, but n still goes to the script.
void fechar_e_escolher(Sessao& s, std::uint64_t n) {
  const mm::MenuMod menu = std::move(*s.menu_mod);
  s.menu_mod.reset();
  const std::string item = n >= 1 && n <= menu.itens.size() ? menu.itens[n - 1] : std::string{};
  fmt::print(stdout, "[script] [{}] menu: {}\n", menu.nome_mod, item);
  std::fflush(stdout);
  s.partida.executar_menu_mod(menu.nome_mod, n);
}

std::uint8_t resposta(Sessao& s, const mm::RespostaMenuMod& r) {
  switch (r.tipo) {
    case mm::RespostaMenuMod::Tipo::Nada:
      return 1;
    case mm::RespostaMenuMod::Tipo::Fechar:
      s.menu_mod.reset();
      return 1;
    case mm::RespostaMenuMod::Tipo::Escolher:
      fechar_e_escolher(s, r.item);
      return 1;
  }
  return 1;
}

}  // namespace

// The conflict check only picks the message and the stream; menu_mod_por_tecla does not repeat it,
// so keeping game keys ahead of mod keys is up to the order in which callers try them.
void listar_teclas_de_menus(const Sessao& s) {
  const auto idioma = engine::idiomas::atual();
  for (const auto& m : menus(s)) {
    const std::string texto = engine::scripts::texto_da_tecla(m.tecla);
    if (tecla_do_jogo(s, m.tecla)) {
      fmt::print(stderr, "[script] [{}] {}\n", m.nome_mod,
                 idioma->traduzir_com("mods.tecla_do_jogo", {{"tecla", texto}}));
    } else {
      fmt::print(
          stdout, "[script] [{}] {}\n", m.nome_mod,
          idioma->traduzir_com("mods.menu_na_tecla", {{"titulo", m.titulo}, {"tecla", texto}}));
    }
  }
  std::fflush(stdout);
  std::fflush(stderr);
}

// When two menus share a key, the earlier registered one wins. A menu already open is replaced.
bool menu_mod_por_tecla(Sessao& s, const Tecla& tecla) {
  for (const auto& m : menus(s)) {
    if (!Tecla::igual(m.tecla, tecla)) continue;
    s.menu_mod = mm::MenuMod::abrir(s.menus_mods.menu, s.interface.fontes, m, area_dos_mods(s));
    return true;
  }
  return false;
}

std::uint8_t evento_menu_mod(Sessao& s, const SDL_Event& ev) {
  if (!s.menu_mod) return 2;
  switch (ev.type) {
    case SDL_KEYDOWN:
      // A key without a symbol is taken without reaching the menu, which is addressed by SDL's key
      // names.
      if (ev.key.keysym.sym == SDLK_UNKNOWN) return 0;
      return resposta(s, s.menu_mod->tecla(SDL_GetKeyName(ev.key.keysym.sym)));
    case SDL_MOUSEMOTION:
      return s.menu_mod->realcar_em(ev.motion.x, ev.motion.y) ? 1 : 0;
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button != SDL_BUTTON_LEFT) return 0;
      return resposta(s, s.menu_mod->clique(ev.button.x, ev.button.y));
    default:
      return 0;
  }
}

Resultado<void> menu_mod_por_opcao(Sessao& s, std::string_view texto) {
  // "M#+2" splits into the key "M" and the number "+2", read as item 2. Without '#', substr takes
  // the whole text as the key and item stays empty.
  const auto cerquilha = texto.find('#');
  const std::string_view chave = texto.substr(0, cerquilha);
  std::optional<std::uint64_t> item;
  if (cerquilha != std::string_view::npos) {
    std::string_view numero = texto.substr(cerquilha + 1);
    // std::from_chars accepts no plus sign, so one is removed here; a second one still makes the
    // number invalid.
    if (!numero.empty() && numero.front() == '+') numero.remove_prefix(1);
    std::uint64_t n = 0;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), n);
    // An empty number, an overflow and trailing characters, as in "2x", all fail before a menu is
    // opened.
    if (numero.empty() || erro != std::errc{} || fim != numero.data() + numero.size())
      return engine::falha(fmt::format("--menu mod@{}: invalid item", texto));
    item = n;
  }
  auto tecla = engine::scripts::ler_tecla(chave);
  if (!tecla) return engine::falha(std::move(tecla.error()));
  if (!menu_mod_por_tecla(s, *tecla))
    return engine::falha(fmt::format("--menu mod@{}: no mod menu on that key", texto));
  // Without an item the request ends here and the menu stays open on the screen.
  if (!item) return {};
  // The menu was opened only to learn which mod owns the key. Its name is copied because reset()
  // destroys the menu that holds it.
  const std::string nome = s.menu_mod->nome_mod;
  s.menu_mod.reset();
  s.partida.executar_menu_mod(nome, *item);
  // The script's output is printed at once and the queue cleared, so drenar_pedidos does not print
  // the same lines again.
  for (const std::string& l : s.partida.filas.linhas_mods) fmt::print(stdout, "[script] {}\n", l);
  s.partida.filas.linhas_mods.clear();
  std::fflush(stdout);
  return {};
}

std::vector<std::string> desenhar_mods(Sessao& s, Quadro& quadro) {
  if (!s.partida.mods.scripts) return {};
  const auto paineis = engine::scripts::paineis_registrados(*s.partida.mods.scripts);
  // Panels are drawn before the menu, so an open menu covers them.
  if (!paineis.empty())
    mm::desenhar_paineis(quadro, s.interface.fontes, s.menus_mods, paineis, area_dos_mods(s));
  if (s.menu_mod) s.menu_mod->desenhar(quadro, s.interface.fontes, s.menus_mods.menu);
  return {};
}

bool menu_mod_aberto(const Sessao& s) {
  return s.menu_mod.has_value();
}

}  // namespace programa::sessao
