#include "ajuda_ui/modo_ajuda.hpp"

namespace programa::ajuda_ui {

bool ajuda_com_foco(const Sessao&) {
  return false;
}

bool tecla_na_ajuda(Sessao&, const engine::Tecla&) {
  return false;
}

bool teclas_de_ajuda(Sessao&, const engine::Tecla&) {
  return false;
}

bool mover_na_ajuda(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

bool ponto_na_ajuda(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

void alternar_modo_ajuda(Sessao&) {}

bool clique_na_ajuda(Sessao&, std::int32_t, std::int32_t, bool) {
  return false;
}

bool clique_modo_ajuda(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

bool botao_de_janela_no_ponto(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

bool soltar_na_ajuda(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

bool roda_na_ajuda(Sessao&, std::int32_t, std::int32_t, std::int32_t) {
  return false;
}

}  // namespace programa::ajuda_ui
