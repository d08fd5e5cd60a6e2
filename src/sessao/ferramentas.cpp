#include "sessao/ferramentas.hpp"

namespace programa::sessao {

bool ferramenta_no_ponto(Sessao&, std::int32_t, std::int32_t, bool) {
  return false;
}

bool arrastar_ferramenta(Sessao&, std::int32_t, std::int32_t, bool) {
  return false;
}

bool soltar_menu_ferramentas(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

void aplicar_ferramenta_no_mapa(Sessao&, std::int32_t, std::int32_t, bool) {}

void encerrar_arrasto_ferramenta(Sessao&) {}

}  // namespace programa::sessao
