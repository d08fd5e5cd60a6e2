#pragma once
// The notices queue: message boxes, the end-of-game window, the yellow ant's picture sequences and
// the animated pictures, shown one at a time while the simulation waits, and the message strip's
// current text. Nothing is drawn here; what leaves besides the state are song and sound requests.

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "core/avisos/animacao.hpp"
#include "core/avisos/config.hpp"
#include "formats/quadro.hpp"
#include "rules/estado/estado.hpp"
#include "rules/mensagem_faixa.hpp"

namespace engine::core::interface {
struct Interface;
}

namespace engine::core::avisos {

using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// The kind byte of an absent entry.
inline constexpr std::uint8_t TIPO_NENHUM = 255;

// One queued notice.
struct Aviso {
  struct Caixa {
    std::uint16_t texto = 0;       // string list of the game, one line per string
    std::uint16_t tem_imagem = 0;  // 1 when a picture is shown
    std::uint16_t imagem = 0;      // bitmap id, 0 when none
    friend bool operator==(const Caixa&, const Caixa&) = default;
  };
  struct FimDeJogo {
    std::uint8_t venceu = 0;  // 1 when the black colony won
    std::uint16_t tipo_jogo = 0;
    std::int64_t pontos = 0;
    friend bool operator==(const FimDeJogo&, const FimDeJogo&) = default;
  };
  struct QuadroAmarela {
    std::uint16_t chave = 0;  // decimal key of the sequence
    std::uint16_t valor = 0;  // handed to the sequence's text
    friend bool operator==(const QuadroAmarela&, const QuadroAmarela&) = default;
  };
  struct Animacao {
    std::uint8_t animacao = 0;  // 0 spider, 1 antlion, 2 victory
    friend bool operator==(const Animacao&, const Animacao&) = default;
  };
  // In kind order: 0 box, 1 end of game, 2 yellow-ant sequence, 3 animation.
  using Variante = std::variant<Caixa, FimDeJogo, QuadroAmarela, Animacao>;

  Variante v;

  Aviso(Caixa c) : v(c) {}          // NOLINT(google-explicit-constructor)
  Aviso(FimDeJogo f) : v(f) {}      // NOLINT(google-explicit-constructor)
  Aviso(QuadroAmarela q) : v(q) {}  // NOLINT(google-explicit-constructor)
  Aviso(Animacao a) : v(a) {}       // NOLINT(google-explicit-constructor)

  std::uint8_t tipo() const { return static_cast<std::uint8_t>(v.index()); }
  template <class K>
  const K* como() const {
    return std::get_if<K>(&v);
  }
  friend bool operator==(const Aviso&, const Aviso&) = default;
};

// The kind byte of an entry handed back, TIPO_NENHUM for none.
inline std::uint8_t tipo(const std::optional<Aviso>& a) {
  return a ? a->tipo() : TIPO_NENHUM;
}

// The message strip's content.
struct TextoFaixa {
  struct Lista {
    std::uint16_t lista = 0;   // string list of the game
    std::uint64_t indice = 0;  // entry in it
    friend bool operator==(const Lista&, const Lista&) = default;
  };
  struct Literal {
    std::string texto;
    friend bool operator==(const Literal&, const Literal&) = default;
  };
  std::variant<Lista, Literal> v;

  TextoFaixa(Lista l) : v(l) {}           // NOLINT(google-explicit-constructor)
  TextoFaixa(const Literal& l) : v(l) {}  // NOLINT(google-explicit-constructor)
  friend bool operator==(const TextoFaixa&, const TextoFaixa&) = default;
};

// What a tutorial lesson tells the message boxes: its text ids and its picture.
struct LicaoAviso {
  std::uint16_t texto = 0;
  std::optional<std::uint16_t> texto2;
  std::uint16_t imagem = 0;
};

// The sequence of a yellow-ant head with its frame record.
struct SequenciaAtual {
  const ConfigQuadroAmarela& quadro;
  const SequenciaAmarela& sequencia;
};

// What drawing the head notice gives the main loop: where a press closes it (none while an
// animation has not started), and the warnings to hand on with the frame.
struct ResultadoDesenhoAviso {
  std::optional<Retangulo> clique;
  std::vector<std::string> alertas;
};

// The duration value that keeps a strip text until it is replaced.
inline constexpr std::uint16_t DURACAO_SEM_LIMITE = rules::mensagem_faixa::SEM_LIMITE;

class Avisos {
 public:
  explicit Avisos(ConfigAvisos c) : config(std::move(c)) {}

  // Fields. `texto_faixa_atual` is the held strip text (the query below has the name
  // `texto_faixa`).
  std::optional<std::uint64_t> prazo_faixa;   // the text is dropped at the first query after it
  std::optional<std::uint64_t> inicio_atual;  // tick of the head's first advance
  ConfigAvisos config;
  std::deque<Aviso> fila;       // head first
  std::vector<Evento> pedidos;  // song (6) and sound (7) requests; the caller drains them
  std::optional<TextoFaixa> texto_faixa_atual;
  std::optional<EstadoAnimacao> animacao;         // the head animation's timeline
  std::optional<EstadoAnimacao> animacao_aberta;  // a finished animation kept on screen
  bool sobreposta_mostrada = false;

  // Producers (each result: queued or not).
  bool pedir_mensagem(std::uint16_t texto, bool eventos, std::span<const LicaoAviso> licoes);
  bool pedir_quadro_amarela(std::uint16_t chave, std::uint16_t valor);
  bool pedir_animacao(std::uint8_t animacao_pedida, bool com_mensagem, std::uint16_t texto);
  // The end of the game: the strip and its deadline are cleared and the window is queued with
  // the score (`avisos::pontuacao`).
  void pedir_fim_de_jogo(bool venceu, std::uint16_t tipo_jogo, std::int64_t pontos);

  // Advancing and closing at tick `agora`; each gives the entry it closed.
  std::optional<Aviso> avancar(std::uint64_t agora);
  std::optional<Aviso> avancar_animacoes(std::uint64_t agora);
  std::optional<Aviso> fechar_atual();

  // Drawing, over the composed screen `tela`: a kept-open animation first (active while the
  // queue is empty), then the head by its kind (caixa.cpp). An error ends the composition.
  static Resultado<ResultadoDesenhoAviso> desenhar_atual(Quadro& tela,
                                                         const recursos::Recursos& recursos,
                                                         const interface::Interface& interface,
                                                         const Avisos& avisos);
  // The kept-open animation alone, while the yellow ant's own animation runs (quadro_animado.cpp).
  static Resultado<void> desenhar_animacao(Quadro& tela, const recursos::Recursos& recursos,
                                           const Avisos& avisos);

  // Queries.
  std::optional<SequenciaAtual> sequencia_atual() const;
  const Aviso* atual() const { return fila.empty() ? nullptr : &fila.front(); }
  // The strip's text at `agora`, an expired one dropped first.
  std::optional<TextoFaixa> texto_faixa(std::uint64_t agora);

  // The strip request of a rule (event kind 11) at `agora` with the player's `mensagens`
  // preference; false when it was refused. An expired text is dropped before the test, so a
  // run that never draws the strip is not blocked by it. The screen is to be redrawn either way.
  bool pedir_mensagem_faixa(const rules::mensagem_faixa::MensagemFaixa& m, std::uint64_t agora,
                            bool mensagens);
  // `agora` + `duracao` × fator_duracao[0] / fator_duracao[1] (0 read as 1), kept in range.
  std::uint64_t prazo(std::uint64_t duracao, std::uint64_t agora) const;
  // Sets the strip text, timed for `duracao` units when given, else until it is replaced.
  void definir_texto_faixa(std::optional<TextoFaixa> texto, std::optional<std::uint64_t> duracao,
                           std::uint64_t agora);
  // No text and no deadline.
  void limpar_faixa();

 private:
  std::optional<Aviso> avancar_cabeca(std::uint64_t agora);
  void anexar(std::vector<Evento> novos);
};

}  // namespace engine::core::avisos
