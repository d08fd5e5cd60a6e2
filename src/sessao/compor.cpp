// The screen composed bottom to top: the game screen with the windows below the edit window drawn
// in its strip step, the windows above it, the status strip's band put back over any window
// dragged onto it, then the overlays; turned into RGB through the session's palette.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "ajuda_ui/modo_ajuda.hpp"
#include "core/avisos/caixa.hpp"
#include "core/avisos/faixa.hpp"
#include "core/barra_menus/barra.hpp"
#include "core/telas/telas.hpp"
#include "formats/texto.hpp"
#include "menus_ui/jogo.hpp"
#include "sessao/comandos.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/escolha.hpp"
#include "sessao/mods.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

namespace {

namespace jn = engine::core::janelas;
namespace tj = engine::core::tela_jogo;
using engine::core::janela_mapa::JanelaMapa;
using engine::core::mini_mapa::MiniMapa;
using Textos = std::vector<std::string>;

// The strings are moved, not copied, which is why `mais` is taken by value and callers hand over
// their list.
void juntar(Textos& destino, Textos mais) {
  destino.insert(destino.end(), std::make_move_iterator(mais.begin()),
                 std::make_move_iterator(mais.end()));
}

// It takes the same five fields that clique_no_quintal stores, so the two can be compared
// directly.
VistaGuardada guardada(const engine::core::edicao::VistaEdicao& v) {
  return {v.x, v.y, v.colunas, v.linhas, static_cast<std::uint8_t>(v.area)};
}

// Steps 1 to 3: the edit window's copy of the game, the animation frame, the strip's pictures
// and looks.
void copiar_para_a_tela(Sessao& s) {
  auto& tela = s.tela_jogo;
  const auto& p = s.partida;
  // The hold ends as soon as the game time advances or the current view is no longer the one the
  // swap left.
  if (s.vista_retida.retida() &&
      (guardada(p.vista) != s.vista_retida.depois || p.estado.GameTime != s.vista_retida.tempo)) {
    // Area 255 marks the view as no longer held, so the test below copies the state again in this
    // same frame.
    s.vista_retida.depois.area = 255;
  }
  // While the view is held the copy is skipped, and the screen keeps the cells from before the
  // swap. The animation frame comes afterwards, because the copy would overwrite it.
  if (!s.vista_retida.retida()) tj::TelaJogo::copiar_estado(tela, p.estado);
  if (const auto q = p.quadro_animacao(); q.quadro != nullptr)
    tj::TelaJogo::aplicar_quadro_animacao(tela, q.plano, *q.quadro);

  // Both lists are rebuilt for each frame; without clearing them they would grow and keep old
  // looks.
  tela.figuras_trocadas.clear();
  tela.segundo_aspecto.clear();
  for (const auto& m : p.estados_marcadores())
    tela.figuras_trocadas.push_back({m.nome, m.bitmaps[0], m.bitmaps[1]});
  for (const auto& b : p.estados_botoes_usuario()) {
    tela.figuras_trocadas.push_back({b.nome, b.bitmaps[0], b.bitmaps[1]});
    // States 0 and 2 give the first look and all others the second: state 1 yields true, state 2
    // false.
    tela.segundo_aspecto.push_back({b.nome, b.estado != 0 && b.estado != 2});
  }
  // The scent button whose mode is the current MapMode gets the second look, so the strip shows
  // the mode in use.
  for (const auto& [nome, modo] : s.janela_mapa.config.botoes_cheiro)
    tela.segundo_aspecto.push_back({nome, modo == p.estado.vista_mapa.MapMode});
}

std::vector<std::uint8_t> codigos(const std::string& texto) {
  return engine::formats::texto::para_latin1(texto);
}

// The window is drawn in its type's own way, and `textos` collects what could not be drawn yet. A
// missing content area leaves just the frame; a missing geometry is a failure.
Resultado<void> desenhar_janela(Sessao& s, Quadro& q, std::int16_t id, bool ativa, Textos& textos) {
  auto& j = s.janelas;
  const jn::TipoJanela tipo = j.tipo_da_janela(id);
  const auto& titulo = j.config.titulo();
  switch (tipo) {
    case jn::kNenhuma:
      return {};
    case jn::kMapa: {
      auto g = j.geometria_do_tipo(tipo);
      if (!g) return engine::falha(std::move(g.error()));
      const auto nome = codigos(JanelaMapa::titulo(s.janela_mapa, s.partida.estado));
      engine::core::telas::desenhar_moldura_janela(q, s.interface, titulo, *g, nome, ativa);
      if (const auto area = j.area_mapa(s.hub())) {
        JanelaMapa::desenhar(s.janela_mapa, q, {area->x0, area->y0}, s.partida.estado,
                             s.partida.vista, s.partida.sessao.mini_mapa);
      }
      return {};
    }
    case jn::kInfo: {
      auto g = j.geometria_do_tipo(tipo);
      if (!g) return engine::falha(std::move(g.error()));
      const auto nome = s.info.carta ? codigos(s.info.carta->titulo) : std::vector<std::uint8_t>{};
      engine::core::telas::desenhar_moldura_janela(q, s.interface, titulo, *g, nome, ativa);
      if (const auto area = j.area_info(s.hub())) s.info.desenhar(q, s.hub(), s.interface, *area);
      return {};
    }
    case jn::kQuintal: {
      // The yard window draws its own frame and title band in the manager's rectangle.
      const auto& m = s.quintal.mapa;
      // `m` is a reference to the yard map, so the rectangle set here is the one its drawing uses
      // below.
      posicionar_quintal(s);
      const auto indice_fonte = m.config.balao_menino.fonte;
      // An index past the list or a font that was not loaded gives a null pointer, and the yard is
      // drawn without the balloon's font.
      const engine::formats::fonte::Fonte* fonte =
          indice_fonte < s.interface.fontes.size() && s.interface.fontes[indice_fonte]
              ? &*s.interface.fontes[indice_fonte]
              : nullptr;
      m.desenhar(q, s.partida.estado, fonte);
      // The message line carries the strip's text while it holds (a list entry read anew); only
      // the strip's own drawing drops an expired text.
      const auto& avisos = s.partida.avisos;
      // The text still shows on the deadline tick itself: with a deadline of 500, tick 500 draws
      // it and tick 501 does not.
      const bool expirado =
          avisos.prazo_faixa && s.partida.contagem_ticks().first > *avisos.prazo_faixa;
      // The conditional yields a temporary copy, which the const reference keeps alive to the end
      // of the block.
      const auto& texto = expirado ? std::nullopt : avisos.texto_faixa_atual;
      // The bytes need a variable of their own, because the span passed to the drawing only points
      // at them.
      const engine::Bytes mensagem =
          texto ? engine::core::avisos::texto_da_faixa(s.hub(), *texto) : engine::Bytes{};
      m.desenhar_mensagem(q, s.interface,
                          texto ? std::optional<engine::formats::Span>(mensagem) : std::nullopt);
      auto g = j.geometria_do_tipo(tipo);
      if (!g) return engine::falha(std::move(g.error()));
      const std::size_t modo = engine::core::quintal_mapa::QuintalMapa::modo(s.partida.estado);
      // A mode without a configured title gives an empty one instead of reading past the list.
      const auto nome =
          modo < m.config.titulos.size() ? codigos(m.config.titulos[modo]) : engine::Bytes{};
      engine::core::telas::desenhar_titulo(q, s.interface, titulo, *g, nome, ativa);
      return {};
    }
    default: {
      auto t = j.desenhar_janela(q, s.hub(), s.interface, s.partida.estado, tipo);
      if (!t) return engine::falha(std::move(t.error()));
      juntar(textos, std::move(*t));
      return {};
    }
  }
}

}  // namespace

Resultado<Textos> desenhar_janelas(Sessao& s, Quadro& quadro,
                                   const std::vector<std::int16_t>& ids) {
  Textos textos;
  const auto& z = s.janelas.gerenciador.janelas;
  for (const std::int16_t id : ids) {
    // The last window in the manager's list is the front one and gets the active look. The test
    // for an empty list must come first, since `back()` needs an element.
    const bool ativa = !z.empty() && z.back().id == id;
    if (auto r = desenhar_janela(s, quadro, id, ativa, textos); !r)
      return engine::falha(std::move(r.error()));
  }
  return textos;
}

// Every step draws over the ones before it, so their order is the stacking order on the screen.
// The first failure ends the composition and no picture is returned.
Resultado<engine::formats::png::ImagemRgb> compor_tela(Sessao& s) {
  auto& p = s.partida;
  copiar_para_a_tela(s);
  sincronizar_janelas(s);
  auto& q_ = s.quintal;
  // The activation mark lasts only while the yard is active and the game time is the one it was
  // set at.
  if (!q_.ativa ||
      (q_.ativacao && q_.tempo_ativacao != static_cast<std::int32_t>(p.estado.GameTime))) {
    q_.ativacao = false;
  }
  if (s.janelas.tipo_aberto(jn::kInfo)) {
    // A card that fails to load is logged and does not stop the frame; without a card the window
    // gets an empty title.
    if (const auto falha_carta = s.info.carregar_carta(s.hub())) {
      fmt::print(stdout, "{}\n", *falha_carta);
      std::fflush(stdout);
    }
  }
  // The redraw request is cleared only when the map is open, so one made while it is closed waits
  // until it opens.
  if (s.janelas.tipo_aberto(jn::kMapa)) {
    JanelaMapa::atualizar_imagem_para_quadro(s.janela_mapa, p.estado, p.sessao.mini_mapa,
                                             p.tela.redesenhar_mapa);
    p.tela.redesenhar_mapa = false;
  }

  const std::vector<std::int16_t> ids = s.janelas.gerenciador.ids_em_ordem();
  // Id 0 is the edit window. With the order {2, 0, 5}, window 2 is drawn in the strip step and 5
  // after the game screen; without id 0 all windows count as below.
  const auto edicao = std::ranges::find(ids, std::int16_t{0});
  std::vector<std::int16_t> abaixo = ids;
  std::vector<std::int16_t> acima;
  if (edicao != ids.end()) {
    abaixo.assign(ids.begin(), edicao);
    acima.assign(edicao + 1, ids.end());
  }
  // The held view replaces the fields of a copy; the game's own view stays where the swap put it.
  engine::core::edicao::VistaEdicao vista = p.vista;
  if (s.vista_retida.retida()) {
    const auto& a = s.vista_retida.antes;
    vista.x = a.x;
    vista.y = a.y;
    vista.colunas = a.colunas;
    vista.linhas = a.linhas;
    vista.area = static_cast<engine::rules::area_mapa::AreaMapa>(a.area);
  }

  const std::size_t largura = s.tela_jogo.configuracao.largura;
  // The strip's height is clamped to the picture: a negative height gives 0, and a too large one
  // the full height.
  const std::size_t h = static_cast<std::size_t>(
      std::clamp<std::int64_t>(s.interface.moldura.faixa.altura, 0,
                               static_cast<std::int64_t>(s.tela_jogo.configuracao.altura)));
  engine::Bytes faixa;
  const tj::PassoFaixa passo = [&](Quadro& quadro) -> Resultado<Textos> {
    // The band is saved before the lower windows are drawn, so it holds the strip alone. A strip
    // of 40 rows at width 640 makes 25600 pixels; the limits keep the copy inside the picture.
    const std::size_t n = std::min(largura * std::min(h, quadro.altura), quadro.pixels.size());
    faixa.assign(quadro.pixels.begin(), quadro.pixels.begin() + static_cast<std::ptrdiff_t>(n));
    return desenhar_janelas(s, quadro, abaixo);
  };
  // The step captures local variables by reference and runs during this call, so `faixa` is filled
  // when it returns.
  auto desenhada = tj::TelaJogo::desenhar(s.tela_jogo, s.hub(), s.interface, vista, passo);
  if (!desenhada) return engine::falha(std::move(desenhada.error()));
  Quadro& q = desenhada->quadro;
  Textos textos = std::move(desenhada->faltas);
  auto cima = desenhar_janelas(s, q, acima);
  if (!cima) return engine::falha(std::move(cima.error()));
  juntar(textos, std::move(*cima));
  // The band goes back only if it was saved whole; a partial one would not match the rows it has
  // to cover.
  if (faixa.size() == largura * h && faixa.size() <= q.pixels.size())
    std::ranges::copy(faixa, q.pixels.begin());

  const std::uint64_t agora = p.contagem_ticks().first;
  juntar(textos, desenhar_quintal_ou_ferramentas(s, q));
  // While the yard is active its own message line carries the text, so the strip's drawing is left
  // out.
  if (!q_.ativa) {
    auto f =
        engine::core::avisos::desenhar_faixa(s.tela_jogo, q, s.hub(), s.interface, p.avisos, agora);
    if (!f) return engine::falha(std::move(f.error()));
  }
  auto paineis = paineis_do_quintal(s, q);
  if (!paineis) return engine::falha(std::move(paineis.error()));
  juntar(textos, std::move(*paineis));
  if (s.mini_mapa.aberto) MiniMapa::desenhar(s.mini_mapa, q, s.janela_mapa, p.vista);
  // A finished sequence's last frame may stay on screen under a notice: only a running one
  // hides the notice box.
  if (!p.mapa.animacoes.empty()) {
    // With the notice box hidden, its click area must go too; otherwise clicks would still hit a
    // box that is not shown.
    s.area_aviso.reset();
    auto a = engine::core::avisos::Avisos::desenhar_animacao(q, s.hub(), p.avisos);
    if (!a) return engine::falha(std::move(a.error()));
  } else {
    auto a = engine::core::avisos::Avisos::desenhar_atual(q, s.hub(), s.interface, p.avisos);
    if (!a) return engine::falha(std::move(a.error()));
    // The click area comes from this frame's drawing, so it matches the box on the screen.
    s.area_aviso = a->clique;
    juntar(textos, std::move(a->alertas));
  }
  if (s.popup) {
    auto t = s.popup->menu.desenhar(q, s.hub(), s.interface);
    if (!t) return engine::falha(std::move(t.error()));
    juntar(textos, std::move(*t));
  }
  // Both the mark and the exam window are needed: the mark gives the record and the place, the
  // window draws it.
  if (s.marca_exame && s.exame)
    juntar(textos, s.exame->desenhar(q, s.hub(), s.interface, s.marca_exame->registro,
                                     s.marca_exame->x, s.marca_exame->y));
  const auto& g = s.janelas.gerenciador;
  g.desenhar(
      q, engine::core::barra_menus::BarraMenus::fonte_de(g.menu_sistema.fontes, s.interface.fontes),
      p.estado.OptionStates[0] != 0);
  programa::ajuda_ui::desenhar_ajuda(s, q);
  juntar(textos, desenhar_mods(s, q));
  juntar(textos, programa::menus_ui::desenhar_sobre_ou_status(s, q));
  // The open dialogue is drawn last and so lies above the help, the mods and the menu boxes.
  desenhar_dialogo_aberto(s, q);

  // Things that could not be drawn are reported together and are no failure; the frame is still
  // returned.
  if (!textos.empty()) {
    fmt::print(stderr, "game screen: not drawn yet: {}\n", fmt::join(textos, ", "));
    std::fflush(stderr);
  }
  // The steps above work on palette indices, and the colours are looked up only here, so all
  // layers share one palette.
  return engine::formats::png::rgb_do_quadro(q, s.paleta);
}

}  // namespace programa::sessao
