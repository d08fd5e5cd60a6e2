/*
 * Opens and closes the mini map and routes SDL events to it while it is open. Opening and closing
 * frame a pause: abrir_mini_mapa_em hands the current pause state to MiniMapa::abrir and then
 * pauses, and fechar_mini_mapa puts back pausado_antes. Both also call sincronizar_janelas,
 * because the edit window's frame counts as inactive while the mini map is open.
 */
#include "sessao/mini_mapa.hpp"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "formats/janela/janela.hpp"
#include "sessao/cliques.hpp"
#include "sessao/comandos.hpp"

namespace programa::sessao {

namespace {

namespace jn = engine::core::janelas;
using engine::core::janela_mapa::JanelaMapa;
using engine::core::mini_mapa::MiniMapa;
using engine::formats::janela::LayoutJanela;

void linha(std::string_view texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

// The release that ends the opening press on the map: the big map window, or the yard window.
void abrir_janela_grande(Sessao& s) {
  // Closed first, so the earlier pause state is back before either big window comes up.
  fechar_mini_mapa(s);
  auto& p = s.partida;
  if (s.janelas.tipo_aberto(jn::kQuintal)) {
    aplicar_modo(s, engine::AcaoQuintal::Abrir, true);
    return;
  }
  // A map window already open is only activated and the view stays where it is; the scroll to the
  // surface is also skipped on plane 1.
  if (!s.janelas.tipo_aberto(jn::kMapa) && p.vista.plano != 1)
    p.rolar_mapa(engine::navegacao::Acao::superficie);
  s.janelas.ativar(jn::kMapa);
  JanelaMapa::atualizar_imagem(s.janela_mapa, p.estado, p.sessao.mini_mapa);
  sincronizar_janelas(s);
}

}  // namespace

std::optional<Retangulo> botao_do_mini_mapa(const Sessao& s) {
  return LayoutJanela::retangulo(faixa_na_tela(s), s.mini_mapa.config.botao);
}

void fechar_mini_mapa(Sessao& s) {
  MiniMapa::fechar(s.mini_mapa);
  sincronizar_janelas(s);
  s.partida.definir_pausa(s.mini_mapa.pausado_antes);
  linha("mini map closed");
}

bool abrir_mini_mapa_em(Sessao& s, std::int32_t x, std::int32_t y) {
  if (s.quintal.ativa) return false;
  const auto nomes = LayoutJanela::elemento_no_ponto(faixa_na_tela(s), x, y);
  // A point can lie on several strip elements, so the button's name is searched for among all the
  // names returned.
  if (std::ranges::find(nomes, s.mini_mapa.config.botao) == nomes.end()) return false;
  const auto botao = botao_do_mini_mapa(s);
  if (!botao) return false;
  auto& p = s.partida;
  // GamePaused is read before definir_pausa(true) changes it; read afterwards it would report a
  // pause in every case.
  MiniMapa::abrir(s.mini_mapa, *botao, p.estado, s.janela_mapa, p.sessao.mini_mapa, true,
                  p.estado.GamePaused != 0);
  p.definir_pausa(true);
  sincronizar_janelas(s);
  linha(fmt::format("mini map opened (plane {})", p.vista.plano));
  return true;
}

std::uint8_t mini_mapa_evento(Sessao& s, const SDL_Event& ev) {
  auto& m = s.mini_mapa;
  if (!m.aberto) return MINI_FECHADO;
  switch (ev.type) {
    case SDL_MOUSEMOTION: {
      // Motion without the left button held is swallowed and needs no redraw.
      if ((ev.motion.state & SDL_BUTTON_LMASK) == 0) return MINI_TOMADO;
      const auto c = MiniMapa::celula_ao_arrastar(m, ev.motion.x, ev.motion.y);
      if (!c) return MINI_TOMADO;
      centrar_vista(s, c->first, c->second);
      return MINI_REDESENHAR;
    }
    case SDL_MOUSEBUTTONDOWN: {
      if (ev.button.button != SDL_BUTTON_LEFT) return MINI_TOMADO;
      const auto r = MiniMapa::ponto(m, ev.button.x, ev.button.y);
      if (r.codigo == engine::core::mini_mapa::PONTO_CELULA) {
        centrar_vista(s, r.x, r.y);
        return MINI_REDESENHAR;
      }
      // The press that closes the mini map is used up here and does not act on what lies under it.
      if (r.codigo == engine::core::mini_mapa::PONTO_FORA) {
        fechar_mini_mapa(s);
        return MINI_REDESENHAR;
      }
      return MINI_TOMADO;
    }
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button != SDL_BUTTON_LEFT) return MINI_TOMADO;
      if (MiniMapa::clique_na_area(m, ev.button.x, ev.button.y) !=
          engine::core::mini_mapa::SOLTOU_NA_AREA)
        return MINI_TOMADO;
      abrir_janela_grande(s);
      return MINI_REDESENHAR;
    default:
      return MINI_TOMADO;
  }
}

}  // namespace programa::sessao
