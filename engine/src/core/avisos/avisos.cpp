/*
 * Keeps a first-in, first-out queue of notices and times only its head. The `pedir_` functions for
 * notices append entries, `avancar` starts the head's clock on its first call and closes at most
 * one entry per call, and `fechar_atual` clears the head's clock so the next entry starts afresh.
 * Time spent waiting behind other entries therefore does not count. Sound and song requests pile
 * up in `pedidos`, while the strip text lives beside the queue with its own deadline.
 */
#include "core/avisos/avisos.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace engine::core::avisos {

namespace {

using U64 = std::uint64_t;

// Waits come from data files: a sum past the range means "never" rather than a wrapped time.
constexpr auto soma = soma_saturada;

// The picture of a message: the first lesson naming it, else the table; 0 or none is no picture.
std::optional<std::uint16_t> imagem_da_mensagem(std::uint16_t texto, const ConfigQuadro& q,
                                                std::span<const LicaoAviso> licoes) {
  const auto licao = std::ranges::find_if(
      licoes, [&](const LicaoAviso& l) { return l.texto == texto || l.texto2 == texto; });
  // A matching lesson settles the matter even when its picture is 0; the table is then not
  // consulted. An empty `texto2` matches no text.
  if (licao != licoes.end()) return licao->imagem;
  const auto i = q.imagens.find(chave_decimal(texto));
  if (i == q.imagens.end()) return std::nullopt;
  return i->second;
}

}  // namespace

void Avisos::anexar(std::vector<Evento> novos) {
  std::move(novos.begin(), novos.end(), std::back_inserter(pedidos));
}

bool Avisos::pedir_mensagem(std::uint16_t texto, bool eventos, std::span<const LicaoAviso> licoes) {
  const auto& q = config.quadro;
  // Texts listed in `nao_forcadas` are refused only while `eventos` is off; others are queued
  // regardless.
  if (!eventos && std::ranges::find(q.nao_forcadas, texto) != q.nao_forcadas.end()) return false;
  const auto imagem = imagem_da_mensagem(texto, q, licoes);
  const bool tem = imagem && *imagem != 0;
  fila.emplace_back(Aviso::Caixa{texto, static_cast<std::uint16_t>(tem ? 1 : 0),
                                 static_cast<std::uint16_t>(tem ? *imagem : 0)});
  return true;
}

bool Avisos::pedir_quadro_amarela(std::uint16_t chave, std::uint16_t valor) {
  // An unknown key must be refused here: `avancar` never closes a head without a sequence by time,
  // so it would hold up the entries behind it.
  if (!config.quadro_amarela || !config.quadro_amarela->sequencia(chave)) return false;
  fila.emplace_back(Aviso::QuadroAmarela{chave, valor});
  return true;
}

bool Avisos::pedir_animacao(std::uint8_t animacao_pedida, bool com_mensagem, std::uint16_t texto) {
  // An animation is shown inside the yellow-ant picture frame, so it needs that record too.
  if (!config.quadro_amarela || !config.quadros_animados ||
      !config.quadros_animados->animado(animacao_pedida))
    return false;
  fila.emplace_back(Aviso::Animacao{animacao_pedida});
  // The box goes behind the animation and so appears after it. It is built directly, without the
  // `nao_forcadas` test or the picture lookup of `pedir_mensagem`.
  if (com_mensagem) fila.emplace_back(Aviso::Caixa{texto, 0, 0});
  return true;
}

void Avisos::pedir_fim_de_jogo(bool venceu, std::uint16_t tipo_jogo, std::int64_t pontos) {
  limpar_faixa();
  fila.emplace_back(Aviso::FimDeJogo{static_cast<std::uint8_t>(venceu ? 1 : 0), tipo_jogo, pontos});
}

std::optional<Aviso> Avisos::avancar(U64 agora) {
  if (fila.empty()) return std::nullopt;
  const bool primeiro = !inicio_atual;
  if (primeiro) inicio_atual = agora;
  const U64 inicio = *inicio_atual;
  // Refers into the queue, and `fechar_atual` removes that element, so nothing may read it after
  // that call; here each such call is a return.
  const Aviso& cabeca = fila.front();

  if (cabeca.como<Aviso::Caixa>()) {
    if (agora >= soma(inicio, config.quadro.espera_tickcount)) return fechar_atual();
    return std::nullopt;
  }

  if (cabeca.como<Aviso::QuadroAmarela>()) {
    const auto atual = sequencia_atual();
    if (!atual) return std::nullopt;
    const auto& seq = atual->sequencia;
    if (primeiro) {
      // A new sequence takes the kept-open animation off the screen.
      animacao_aberta.reset();
      if (seq.som_inicio) pedidos.push_back(Evento::som(*seq.som_inicio));
    }
    // With a start at 100 and waits of 20, 30 and 10, the overlay appears at 120 and the notice
    // closes at 160.
    const U64 sobre = soma(inicio, seq.espera_tickcount);
    // The flag limits the sound to one request. As this runs before the closing test, a call that
    // comes late enough to close the notice still requests it.
    if (agora >= sobre && seq.sobreposta && !sobreposta_mostrada) {
      sobreposta_mostrada = true;
      if (seq.som_sobreposta) pedidos.push_back(Evento::som(*seq.som_sobreposta));
    }
    const U64 fim =
        soma(soma(sobre, seq.espera_sobreposta_tickcount), atual->quadro.espera_final_tickcount);
    if (agora >= fim) return fechar_atual();
    return std::nullopt;
  }

  if (const auto* a = cabeca.como<Aviso::Animacao>()) {
    if (!config.quadros_animados) return std::nullopt;
    const auto& qa = *config.quadros_animados;
    const ConfigAnimado* c = qa.animado(a->animacao);
    if (!c) return std::nullopt;
    if (!animacao) {
      // Started at the head's first advance, not at this call.
      auto inicio_animacao = EstadoAnimacao::iniciar(a->animacao, *c, qa.mac_por_tickcount, inicio,
                                                     config.ms_por_tickcount);
      animacao = inicio_animacao.estado;
      animacao_aberta.reset();
      anexar(std::move(inicio_animacao.pedidos));
    }
    // Runs in the same call as the start, so phases without a wait pass at once and their requests
    // follow those of the start.
    anexar(animacao->avancar(*c, qa.mac_por_tickcount, agora, config.ms_por_tickcount));
    if (animacao->fase == FaseAnimacao::terminada) return fechar_atual();
    return std::nullopt;
  }

  return std::nullopt;  // the end-of-game window never closes by time
}

// Does nothing unless an animation is running, so a press passed here does not close boxes or
// sequences.
std::optional<Aviso> Avisos::avancar_animacoes(U64 agora) {
  if (!config.quadros_animados || !animacao) return std::nullopt;
  const auto& qa = *config.quadros_animados;
  const ConfigAnimado* c = qa.animado(animacao->animacao);
  if (!c) return std::nullopt;
  anexar(animacao->pular(*c, qa.mac_por_tickcount, agora, config.ms_por_tickcount));
  // `pular` only changes the phase; advancing at the same tick requests what the new phase has due
  // and closes the notice if it is finished.
  return avancar(agora);
}

std::optional<Aviso> Avisos::fechar_atual() {
  // Cleared even when the queue is empty, so no old start time can reach a later entry.
  inicio_atual.reset();
  sobreposta_mostrada = false;
  if (fila.empty()) return std::nullopt;
  Aviso fechado = std::move(fila.front());
  fila.pop_front();
  // Needed as well as the reset in `avancar`, since a sequence can be closed before its first
  // advance.
  if (fechado.como<Aviso::QuadroAmarela>()) animacao_aberta.reset();
  if (const auto* a = fechado.como<Aviso::Animacao>()) {
    // Leaves `animacao` empty, which is how `avancar` knows that the next animation has yet to
    // start. If this one was closed before starting, there is nothing to keep on screen.
    auto rodando = std::exchange(animacao, std::nullopt);
    const ConfigAnimado* c =
        config.quadros_animados ? config.quadros_animados->animado(a->animacao) : nullptr;
    if (rodando && c && c->fica_aberta) animacao_aberta = std::move(rodando);
  }
  return fechado;
}

std::optional<SequenciaAtual> Avisos::sequencia_atual() const {
  if (fila.empty() || !config.quadro_amarela) return std::nullopt;
  const auto* q = fila.front().como<Aviso::QuadroAmarela>();
  if (!q) return std::nullopt;
  const SequenciaAmarela* seq = config.quadro_amarela->sequencia(q->chave);
  if (!seq) return std::nullopt;
  // Holds references, the frame record's pointing into `config`, so the result must not outlive a
  // change to it.
  return SequenciaAtual{*config.quadro_amarela, *seq};
}

std::optional<TextoFaixa> Avisos::texto_faixa(U64 agora) {
  // The deadline tick itself still shows the text: with a deadline of 200 it is there at 200 and
  // gone at 201.
  if (prazo_faixa && agora > *prazo_faixa) limpar_faixa();
  return texto_faixa_atual;
}

U64 Avisos::prazo(U64 duracao, U64 agora) const {
  const auto& f = config.faixa.fator_duracao;
  return rules::mensagem_faixa::prazo_texto(agora, duracao, {f[0], f[1]});
}

void Avisos::definir_texto_faixa(std::optional<TextoFaixa> texto, std::optional<U64> duracao,
                                 U64 agora) {
  // Replaces the deadline even when no duration is given, so an untimed text does not inherit the
  // previous one's.
  prazo_faixa = duracao ? std::optional<U64>(prazo(*duracao, agora)) : std::nullopt;
  texto_faixa_atual = std::move(texto);
}

void Avisos::limpar_faixa() {
  texto_faixa_atual.reset();
  prazo_faixa.reset();
}

bool Avisos::pedir_mensagem_faixa(const rules::mensagem_faixa::MensagemFaixa& m, U64 agora,
                                  bool mensagens) {
  namespace faixa = rules::mensagem_faixa;
  texto_faixa(agora);
  if (!faixa::executar(m, mensagens, texto_faixa_atual.has_value(), prazo_faixa.has_value()))
    return false;
  // List 0 is an accepted request to empty the strip, so the result is still true.
  if (m.lista == 0) {
    definir_texto_faixa(std::nullopt, std::nullopt, agora);
  } else {
    // The no-limit value becomes an absent duration here, so `prazo` does not scale it as if it
    // were a time.
    const bool cronometrado = m.duracao != faixa::SEM_LIMITE;
    definir_texto_faixa(TextoFaixa::Lista{m.lista, m.indice},
                        cronometrado ? std::optional<U64>(m.duracao) : std::nullopt, agora);
  }
  return true;
}

}  // namespace engine::core::avisos
