/*
 * Turns points on the tools menu, the edit view and the map window into calls to the experimental
 * rules, and their results into game events. The calls share s.quintal.arraste, which keeps the
 * sub-options and the drag state from one press, drag or release to the next. Each call's results
 * go through aplicar_resultado_ferramenta, which queues the events and then delivers them. The
 * menu's own hit test also moves its highlight and open submenu, so picking and highlighting work
 * on the same state.
 */
#include "sessao/ferramentas.hpp"

#include <cstdio>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "formats/bitmap.hpp"
#include "formats/janela/janela.hpp"
#include "rules/experimental/ferramentas.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/cliques.hpp"

namespace programa::sessao {

namespace {

namespace ex = engine::rules::experimental;
namespace mf = engine::core::menu_ferramentas;
namespace tj = engine::core::tela_jogo;
using engine::rules::estado::Evento;

void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

// Dereferences the optional tables, so callers must first know that s.quintal.experimental is set,
// by testing it or through experimental().
ex::TabelasFerramentas tabelas(const Sessao& s) {
  return {*s.quintal.experimental, s.partida.regras.amarela_tabelas,
          s.partida.regras.inimigos_tabelas};
}

bool experimental(const Sessao& s) {
  return s.partida.estado.CurGameType == 3 && s.quintal.experimental.has_value();
}

}  // namespace

void aplicar_resultado_ferramenta(Sessao& s, const ex::Resultados& resultados) {
  auto& e = s.partida.estado;
  // Events only queue up here and go out together after the loop, while an exam result acts at
  // once through examinar_celula, before the queued sounds and messages are delivered.
  for (const auto& r : resultados) {
    if (const auto* som = std::get_if<ex::Som>(&r)) {
      e.empurrar_evento(Evento::som(som->id));
    } else if (const auto* musica = std::get_if<ex::Musica>(&r)) {
      e.empurrar_evento(Evento::musica(musica->id));
    } else if (const auto* faixa = std::get_if<ex::Faixa>(&r)) {
      e.empurrar_evento(Evento::mensagem_faixa(faixa->lista, 180,
                                               static_cast<std::uint8_t>(faixa->indice), true));
    } else if (const auto* exame = std::get_if<ex::Exame>(&r)) {
      examinar_celula(s, exame->exame);
    }
  }
  s.partida.entregar_eventos();
}

void passar_para_experimental(Sessao& s) {
  // Tests only the tables, not experimental(): the game is not yet of type 3 when this is called
  // to convert it.
  if (!s.quintal.experimental) return;
  const auto r = ex::passar_para_experimental(s.partida.estado, tabelas(s));
  linha("Quick Game -> Experimental");
  aplicar_resultado_ferramenta(s, r);
}

void escolher_ferramenta_no_ponto(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& q = s.quintal;
  if (!q.ferramentas) return;
  auto& menu = *q.ferramentas;
  // Off the menu closes it; on the menu but between items, the kNenhum test below returns and
  // leaves it open.
  if (!menu.parte_no_ponto(x, y)) {
    q.ferramentas_aberto = false;
    return;
  }
  // This call also updates the menu's open submenu, so it must run before submenu_aberto is read
  // below.
  const mf::ItemNoPonto item = menu.item_no_ponto(x, y);
  if (item.tipo == mf::kNenhum) return;
  // Codes from kItemQuick up convert the game. They are handled before the tool is decoded, so
  // they never end up as tool numbers.
  if (item.tipo >= mf::ItemNoPonto::kItemQuick) {
    q.ferramentas_aberto = false;
    passar_para_experimental(s);
    return;
  }
  if (!q.experimental) return;
  // Code 8 is a main item: the tool is its index, and its submenu (if any) stays open. Any other
  // code is the tool of the open submenu, the index its sub-option.
  const bool principal = item.tipo == mf::ItemNoPonto::kItem;
  // Code 8 with index 3 picks tool 3 itself; code 3 with index 2 picks tool 3 with sub-option 2.
  const std::uint8_t numero = principal ? item.indice : item.tipo;
  // A sub-option ends the pick and closes the menu, as does a main item with no submenu open. A
  // main item whose submenu is open keeps the menu up for a second choice.
  if (!principal || menu.submenu_aberto == mf::kNenhum) q.ferramentas_aberto = false;
  const auto r = ex::escolher_ferramenta(s.partida.estado, tabelas(s), q.arraste,
                                         static_cast<ex::Ferramenta>(numero), !principal,
                                         item.indice, s.partida.vista.plano);
  // For a main item the log shows the sub-option held in arraste, read after the pick so that it
  // reflects any change made there; the bound keeps the index inside the array.
  const std::uint8_t subopcao =
      principal && numero < ex::NUM_FERRAMENTAS ? q.arraste.subopcoes[numero] : item.indice;
  linha(fmt::format("tool {} (sub-option {})", ex::nome_ferramenta(numero), subopcao));
  aplicar_resultado_ferramenta(s, r);
}

bool ferramenta_no_ponto(Sessao& s, std::int32_t x, std::int32_t y, bool ctrl) {
  if (!experimental(s)) return false;
  const auto c = tj::TelaJogo::celula_no_ponto(s.tela_jogo, x, y, s.partida.vista);
  if (!c) return false;
  const auto r = ex::aplicar_ferramenta_no_ponto(s.partida.estado, tabelas(s), s.quintal.arraste,
                                                 s.partida.vista.plano, c->first, c->second, ctrl);
  aplicar_resultado_ferramenta(s, r);
  return true;
}

bool arrastar_ferramenta(Sessao& s, std::int32_t x, std::int32_t y, bool ctrl) {
  if (!experimental(s) || s.quintal.arraste.ativo == 0) return false;
  const auto c = tj::TelaJogo::celula_no_ponto(s.tela_jogo, x, y, s.partida.vista);
  // Leaving the cells in mid-drag applies nothing but does not clear ativo, so the drag goes on
  // when the pointer returns.
  if (!c) return false;
  const auto r =
      ex::aplicar_ferramenta_arrastando(s.partida.estado, tabelas(s), s.quintal.arraste,
                                        s.partida.vista.plano, c->first, c->second, ctrl);
  aplicar_resultado_ferramenta(s, r);
  return true;
}

bool soltar_menu_ferramentas(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& q = s.quintal;
  if (!q.ferramentas_aberto) return false;
  if (q.ferramentas && q.ferramentas->parte_no_ponto(x, y)) escolher_ferramenta_no_ponto(s, x, y);
  // Closes the menu even when the pick left it open for a submenu: a press can keep the menu up, a
  // release cannot.
  q.ferramentas_aberto = false;
  return true;
}

// Here x and y are already a map cell, so they go to the rules without the celula_no_ponto
// conversion that the edit view needs.
void aplicar_ferramenta_no_mapa(Sessao& s, std::int32_t x, std::int32_t y, bool ctrl) {
  if (!experimental(s)) return;
  const auto r = ex::aplicar_ferramenta_no_ponto(s.partida.estado, tabelas(s), s.quintal.arraste,
                                                 s.partida.vista.plano, x, y, ctrl);
  aplicar_resultado_ferramenta(s, r);
}

void encerrar_arrasto_ferramenta(Sessao& s) {
  // Only the drag ends; the sub-options in arraste stay for the next use.
  s.quintal.arraste.ativo = 0;
}

// Each missing piece, whether menu, rectangle, bitmap object or decoded image, skips the button
// without an error, so the rest of the screen is still drawn.
void desenhar_botao_ferramentas(Sessao& s, Quadro& quadro) {
  const auto& q = s.quintal;
  if (!q.ferramentas) return;
  const auto botao = engine::formats::janela::LayoutJanela::retangulo(faixa_na_tela(s),
                                                                      q.ferramentas->config.botao);
  if (!botao) return;
  const auto id = q.ferramentas->config.bitmaps_botao_experimental[1];
  auto bytes = s.hub().objeto(id, 2);
  if (!bytes) return;
  const auto imagem = engine::formats::bitmap::decodificar_vec(std::move(*bytes));
  if (!imagem) return;
  quadro.desenhar(*imagem, botao->x0, botao->y0);
}

bool realcar_ferramentas(Sessao& s, std::int32_t x, std::int32_t y) {
  auto& q = s.quintal;
  if (!q.ferramentas_aberto || !q.ferramentas) return false;
  // The pair holds copies taken before item_no_ponto changes both fields. Its returned item is
  // ignored; only the change in the menu counts, so moving within the same item answers false.
  const auto antes = std::pair{q.ferramentas->item_atual, q.ferramentas->submenu_aberto};
  q.ferramentas->item_no_ponto(x, y);
  return antes != std::pair{q.ferramentas->item_atual, q.ferramentas->submenu_aberto};
}

}  // namespace programa::sessao
