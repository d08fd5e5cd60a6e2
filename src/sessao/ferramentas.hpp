#pragma once
// The experimental tools in the session: a press, a drag and a release on the edit view or the
// tools menu.

#include <cstdint>

#include "sessao/sessao.hpp"

namespace programa::sessao {

// pending: the tools are the yard-window and commands issue's; until it lands they take nothing.
bool ferramenta_no_ponto(Sessao& sessao, std::int32_t x, std::int32_t y, bool ctrl);
bool arrastar_ferramenta(Sessao& sessao, std::int32_t x, std::int32_t y, bool ctrl);
bool soltar_menu_ferramentas(Sessao& sessao, std::int32_t x, std::int32_t y);
// A Shift click on the map window's cell in the experimental game: the current tool applied.
void aplicar_ferramenta_no_mapa(Sessao& sessao, std::int32_t x, std::int32_t y, bool ctrl);
// The tool's drag state cleared.
void encerrar_arrasto_ferramenta(Sessao& sessao);

}  // namespace programa::sessao
