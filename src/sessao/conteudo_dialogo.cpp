// The payloads of the session's dialogs: the message boxes and the file dialog built for a state,
// and the open one's input.

#include <utility>

#include "sessao/dialogos.hpp"

namespace programa::sessao {

namespace {

namespace dg = engine::core::dialogos;
using Caixa = dg::CaixaMensagem;
using Arquivo = dg::DialogoArquivo;

// Any reply other than Cancelar or Escolhido gives a default result of type Nada, which
// concluir_arquivo ignores, so the file dialog stays open.
ResultadoArquivo do_arquivo(const dg::RespostaArquivo& r) {
  switch (r.tipo) {
    case dg::RespostaArquivo::Tipo::Cancelar:
      return {ResultadoArquivo::Tipo::Cancelado, {}};
    case dg::RespostaArquivo::Tipo::Escolhido:
      return {ResultadoArquivo::Tipo::Caminho, r.caminho};
    default:
      return {};
  }
}

// The state is tested as well as the variant, because closing a dialog only resets s.dialogo:
// conteudo_dialogo can still hold the last box, and that box must not take input.
Caixa* caixa_aberta(Sessao& s) {
  if (s.dialogo == SEM_DIALOGO || dialogo_de_arquivo(s.dialogo)) return nullptr;
  return std::get_if<Caixa>(&s.conteudo_dialogo);
}

Arquivo* arquivo_aberto(Sessao& s) {
  if (!dialogo_de_arquivo(s.dialogo)) return nullptr;
  return std::get_if<Arquivo>(&s.conteudo_dialogo);
}

}  // namespace

// Builds the payload only. abrir_dialogo sets s.dialogo after this returns true, so the state
// never names a payload that failed to build here.
bool abrir_conteudo_dialogo(Sessao& s, EstadoDialogo estado, const std::string& texto) {
  switch (estado) {
    case PERGUNTA_CARREGAR:
      s.conteudo_dialogo = Caixa::pergunta_carregar(s.dialogos);
      return true;
    case SALVO:
      s.conteudo_dialogo = Caixa::salvo(s.dialogos, texto);
      return true;
    case PERGUNTA_SAIR:
      s.conteudo_dialogo = Caixa::pergunta_sair(s.dialogos);
      return true;
    default:
      break;
  }
  // A state that is neither a box nor a file dialog is refused, and the previous payload stays in
  // the variant untouched.
  if (!dialogo_de_arquivo(estado)) return false;
  // CARREGAR is the one file state that opens in load mode; the two saves that continue into a
  // load or a quit, and Save As, use MODO_SALVAR.
  s.conteudo_dialogo = Arquivo::abrir(pasta_do_dialogo(s),
                                      estado == CARREGAR ? MODO_ABRIR : MODO_SALVAR, s.dialogos);
  return true;
}

void desenhar_dialogo_aberto(const Sessao& s, Quadro& quadro) {
  if (s.dialogo == SEM_DIALOGO) return;
  if (dialogo_de_arquivo(s.dialogo)) {
    if (const auto* a = std::get_if<Arquivo>(&s.conteudo_dialogo)) a->desenhar(quadro, s.interface);
  } else if (const auto* c = std::get_if<Caixa>(&s.conteudo_dialogo)) {
    c->desenhar(quadro, s.interface, s.dialogos);
  }
}

RespostaDialogo dialogo_tecla(Sessao& s, std::string_view nome, bool shift, bool ctrl, bool alt) {
  if (auto* c = caixa_aberta(s)) {
    // Do not use c after responder_caixa: the answer may open another dialog, and that overwrites
    // the variant c points into. A key that chooses no button returns Nada and leaves the box
    // open.
    if (const auto b = c->tecla(nome)) return responder_caixa(s, *b);
    return {};
  }
  // do_arquivo puts the path in a result of its own, so it outlives the dialog when
  // concluir_arquivo replaces the payload.
  if (auto* a = arquivo_aberto(s))
    return concluir_arquivo(s, do_arquivo(a->tecla(nome, shift, ctrl, alt)));
  return {};
}

RespostaDialogo dialogo_clique(Sessao& s, std::int32_t x, std::int32_t y, bool duplo, bool shift) {
  if (auto* c = caixa_aberta(s)) {
    if (const auto b = c->clique(s.interface, s.dialogos, x, y)) return responder_caixa(s, *b);
    return {};
  }
  if (auto* a = arquivo_aberto(s))
    return concluir_arquivo(s, do_arquivo(a->botao_pressionado(s.interface, x, y, duplo, shift)));
  return {};
}

// A message box has no part in movement, release, wheel, text or repeat: arquivo_aberto gives null
// for it, and these handlers then answer false or do nothing.
bool dialogo_mover(Sessao& s, std::int32_t x, std::int32_t y) {
  auto* a = arquivo_aberto(s);
  return a != nullptr && a->mover_mouse(s.interface, x, y);
}

bool soltar_botao_dialogo(Sessao& s) {
  auto* a = arquivo_aberto(s);
  return a != nullptr && a->botao_solto(s.interface);
}

bool dialogo_roda(Sessao& s, std::int32_t x, std::int32_t y, std::int32_t passos) {
  auto* a = arquivo_aberto(s);
  return a != nullptr && a->roda(x, y, passos);
}

void dialogo_texto(Sessao& s, std::string_view texto) {
  if (auto* a = arquivo_aberto(s)) a->texto(texto);
}

bool dialogo_repetir(Sessao& s, std::uint64_t ms) {
  auto* a = arquivo_aberto(s);
  return a != nullptr && a->repetir(ms);
}

}  // namespace programa::sessao
