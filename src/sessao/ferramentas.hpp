#pragma once
// The experimental tools in the session: the tools menu's picks, a press, a drag and a release on
// the edit view or the tools menu, the tools' results, the tools button's picture.

#include <cstdint>

#include "rules/experimental/celulas.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// The item under the point of the open tools menu applied; a point off the menu closes it.
void escolher_ferramenta_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y);
// In the experimental game: the current tool at the edit view's cell under the point; true when
// it was applied.
bool ferramenta_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y, bool ctrl);
// While a drag is active in the experimental game: the tool along the line to the cell under the
// point; true when the drag went on.
bool arrastar_ferramenta(Sessao& sessao, std::int32_t x, std::int32_t y, bool ctrl);
// A release: on the open tools menu it picks; the menu closes; true when it was open.
bool soltar_menu_ferramentas(Sessao& sessao, std::int32_t x, std::int32_t y);
// A Shift click on the map window's cell in the experimental game: the current tool applied.
void aplicar_ferramenta_no_mapa(Sessao& sessao, std::int32_t x, std::int32_t y, bool ctrl);
// The tool's drag state cleared.
void encerrar_arrasto_ferramenta(Sessao& sessao);
// The quick game becomes the experimental game ("Quick Game -> Experimental").
void passar_para_experimental(Sessao& sessao);
// The tools' results as events, or the exam window, in list order; then the events delivered.
void aplicar_resultado_ferramenta(Sessao& sessao,
                                  const engine::rules::experimental::Resultados& resultados);
// The tools button's picture over the game screen's strip.
void desenhar_botao_ferramentas(Sessao& sessao, Quadro& quadro);
// The highlight follows the pointer over the open tools menu; true when it changed.
bool realcar_ferramentas(Sessao& sessao, std::int32_t x, std::int32_t y);

}  // namespace programa::sessao
