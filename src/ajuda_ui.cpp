#include "ajuda_ui.hpp"

namespace programa::ajuda_ui {

void carregar_preferencias(engine::core::partida::Partida& /*partida*/, const Opcoes& /*opcoes*/,
                           bool /*carregado*/) {
  // pending: the preferences reader.
}

}  // namespace programa::ajuda_ui
