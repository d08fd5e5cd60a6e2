#include "sessao/dialogos.hpp"

#include <cstdio>

namespace programa::sessao {

namespace {

void nao_construido(const char* nome) {
  std::fprintf(stderr, "%s: not built yet\n", nome);
  std::fflush(stderr);
}

}  // namespace

RespostaDialogo dialogo_tecla(Sessao&, std::string_view, bool, bool, bool) {
  return {};
}

RespostaDialogo dialogo_clique(Sessao&, std::int32_t, std::int32_t, bool, bool) {
  return {};
}

bool dialogo_mover(Sessao&, std::int32_t, std::int32_t) {
  return false;
}

bool soltar_botao_dialogo(Sessao&) {
  return false;
}

bool dialogo_roda(Sessao&, std::int32_t, std::int32_t, std::int32_t) {
  return false;
}

void dialogo_texto(Sessao&, std::string_view) {}

bool dialogo_repetir(Sessao&, std::uint64_t) {
  return false;
}

RespostaDialogo pedir_saida(Sessao&) {
  return {RespostaDialogo::Tipo::Sair, {}};
}

RespostaDialogo perguntar_sair(Sessao&) {
  return {RespostaDialogo::Tipo::Sair, {}};
}

void pedir_carregar(Sessao&) {
  nao_construido("load");
}

void salvar(Sessao&, bool, const std::optional<fs::path>&) {
  nao_construido("save");
}

}  // namespace programa::sessao
