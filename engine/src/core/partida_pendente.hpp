#pragma once
// Stand-ins for records and operations that other modules are still building. Each block names
// what it waits for; the running game reaches them only through the names below, so each block
// is swapped for the real module when it lands.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base.hpp"
#include "rules/estado.hpp"
#include "rules/geracao.hpp"

namespace engine::core::partida::pendente {

using rules::estado::Estado;
using rules::estado::Evento;

// ---------------------------------------------------------------------------------------------
// pending: h/simulacao (ConfigSimulacao, ValoresIniciais, Estado::novo_jogo)

struct ValoresIniciais {
  std::int16_t velocidade = 1;
};

struct ConfigSimulacao {
  std::vector<std::int16_t> atrasos_velocidade;
  ValoresIniciais inicial;
};

inline Resultado<Estado> novo_jogo(const rules::geracao::MundoGerado& mundo, std::uint16_t srand,
                                   std::uint32_t rrand, const ValoresIniciais& inicial) {
  Estado e = Estado::novo();
  e.MapA = mundo.MapA;
  e.amarela.MePlane = mundo.MePlane;
  e.semente_srand1 = srand;
  e.semente_rrand = rrand;
  e.GameSpeed = inicial.velocidade;
  rules::estado::censo(e);
  return e;
}

// ---------------------------------------------------------------------------------------------
// pending: the yard tables of quintal.json (TabelasQuintal) in Regras; only their start values.

struct InicialQuintal {
  std::int16_t menino_x = 0, menino_y = 0, menino_dir = 0, menino_giro = 0, menino_espera = 0;
  std::int16_t cachorro_x = 0, cachorro_y = 0, cachorro_giro = 0, passaro_quadro = 0;
  std::int16_t menino_msg = 0, ciclo_quintal = 0;
};

struct TabelasQuintal {
  InicialQuintal inicial;
};

// ---------------------------------------------------------------------------------------------
// pending: h/avisos (Avisos, ConfigAvisos, avisos::pontuacao)

struct ConfigFaixa {
  std::uint16_t lista = 0;
  std::uint16_t pausado = 0;
  std::uint16_t ferramenta_troca = 0;
  std::uint16_t ferramenta_alvo = 0;
  std::array<std::uint64_t, 2> fator_duracao{1, 1};
};

struct ConfigFimDeJogo {
  std::uint16_t musica_vitoria = 0;
  std::uint16_t musica_derrota = 0;
};

struct ConfigAvisos {
  std::uint64_t ms_por_tickcount = 1;
  ConfigFaixa faixa;
  ConfigFimDeJogo fim_de_jogo;
  std::vector<std::uint8_t> quadros_animados;  // pictures that have an animation
};

struct RefFaixa {
  std::uint16_t lista = 0;
  std::uint16_t indice = 0;
  friend bool operator==(const RefFaixa&, const RefFaixa&) = default;
};
using ConteudoFaixa = std::variant<std::monostate, std::string, RefFaixa>;

struct Aviso {
  std::uint8_t tipo = 0;  // 0 message, 1 end of game, 2 yellow-ant pictures, 3 animation
  std::int32_t a = 0, b = 0, c = 0;
};

class Avisos {
 public:
  explicit Avisos(ConfigAvisos c) : config_(std::move(c)) {}
  const ConfigAvisos& config() const { return config_; }

  void pedir_mensagem(std::uint16_t id, bool) { fila_.push_back({0, id, 0, 0}); }
  void pedir_quadro_amarela(std::uint16_t imagem, std::int16_t indice) {
    fila_.push_back({2, imagem, indice, 0});
  }
  void pedir_animacao(std::uint8_t figura, bool com_mensagem, std::uint16_t texto) {
    fila_.push_back({3, figura, com_mensagem ? 1 : 0, texto});
  }
  // The animated picture of the antlion (1) or of the victory (2), when configured.
  void pedir_quadro_animado(std::uint8_t figura) {
    for (auto q : config_.quadros_animados)
      if (q == figura) fila_.push_back({3, figura, 0, 0});
  }
  void pedir_fim_de_jogo(bool venceu, std::int16_t tipo, std::int64_t pontos) {
    fila_.push_back({1, venceu ? 1 : 0, tipo, static_cast<std::int32_t>(pontos)});
  }
  std::uint8_t fechar_atual() {
    if (fila_.empty()) return 255;
    const std::uint8_t t = fila_.front().tipo;
    fila_.erase(fila_.begin());
    return t;
  }
  std::uint8_t avancar(std::uint64_t) { return 255; }
  std::size_t na_fila() const { return fila_.size(); }
  const std::vector<Aviso>& fila() const { return fila_; }
  bool visivel() const { return !fila_.empty(); }
  std::uint64_t estado_animacao() const { return 0; }
  std::vector<Evento> tirar_pedidos() { return std::exchange(pedidos_, {}); }
  std::vector<Evento>& pedidos() { return pedidos_; }

  const ConteudoFaixa& faixa() const { return faixa_; }
  std::optional<std::uint64_t> prazo_faixa() const { return prazo_; }
  void definir_faixa(ConteudoFaixa c, std::optional<std::uint64_t> prazo) {
    faixa_ = std::move(c);
    prazo_ = prazo;
  }

 private:
  ConfigAvisos config_;
  std::vector<Aviso> fila_;
  std::vector<Evento> pedidos_;
  ConteudoFaixa faixa_;
  std::optional<std::uint64_t> prazo_;
};

inline std::int64_t pontuacao(const Estado& e, const ConfigAvisos&) {
  return e.OverallScore;
}

// ---------------------------------------------------------------------------------------------
// pending: troca_patch (Part 2.153's PedidoTrocaPatch and its outcome)

struct ResultadoTroca {
  std::uint8_t codigo = 0;
};

struct PedidoTrocaPatch {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::vector<std::int16_t> atrasos_velocidade;
  ValoresIniciais inicial;
  std::optional<std::variant<std::string, ResultadoTroca>> resultado;
};

}  // namespace engine::core::partida::pendente
