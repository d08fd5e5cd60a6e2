#include "sessao/acoes_janelas.hpp"

namespace programa::sessao {

std::uint8_t pressionar_em_janelas(Sessao&, std::int32_t, std::int32_t, bool) {
  return JANELA_NENHUMA;
}

bool arrastar_em_janelas(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

bool soltar_em_janelas(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

bool levantar_janela_no_ponto(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

bool tecla_de_janela(Sessao&, std::string_view, bool, bool, bool) {
  return false;
}

std::pair<bool, std::uint8_t> marcador_no_ponto(Sessao&, std::int32_t, std::int32_t) {
  return {false, 0};
}

void escolher_no_popup(Sessao&, std::int32_t, std::int32_t, bool) {}

bool gerenciador_ocupado(const Sessao& s) {
  const auto& g = s.janelas.gerenciador;
  return g.menu.has_value() || g.arrasto.modo != engine::core::gerenciador::ModoArrasto::nenhum;
}

}  // namespace programa::sessao
