#include "sessao/mini_mapa.hpp"

namespace programa::sessao {

std::uint8_t mini_mapa_evento(Sessao&, const SDL_Event&) {
  return 2;
}

bool abrir_mini_mapa_em(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

}  // namespace programa::sessao
