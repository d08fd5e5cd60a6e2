#pragma once
// The notices configuration (mensagens.json): the message box, the message strip, the end-of-game
// window, the score rules, the yellow ant's picture sequences and the animated pictures.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::avisos {

inline constexpr std::string_view ARQUIVO_MENSAGENS = "mensagens.json";

// Most columns the score's patch loop may walk: a larger count would keep it busy for ages.
inline constexpr std::uint64_t COLUNAS_QUINTAL_MAXIMO = 4096;

// The message box (`quadro`).
struct ConfigQuadro {
  std::uint16_t janela = 0;
  std::uint64_t fonte = 0;
  std::string objeto_texto;
  std::string objeto_clique;
  std::int32_t largura_minima = 0;
  std::int32_t folga_largura = 0;
  std::int32_t folga_altura = 0;
  std::int32_t espaco_imagem = 0;
  std::array<std::int32_t, 2> recuo_interior{};
  std::array<std::int32_t, 2> acrescimo_interior{};
  std::int32_t clique_acima_da_base = 0;
  std::uint64_t espera_tickcount = 0;
  std::string tecla_continuar;
  std::vector<std::uint16_t> nao_forcadas;
  std::map<std::string, std::uint16_t> imagens;  // decimal message id -> bitmap id
  std::optional<std::uint8_t> cor_borda;

  static Resultado<ConfigQuadro> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigQuadro&, const ConfigQuadro&) = default;
};

// The message strip (`faixa`).
struct ConfigFaixa {
  std::string objeto;
  std::uint64_t fonte = 0;
  std::uint16_t lista = 0;
  std::uint64_t pausado = 0;
  std::uint64_t ferramenta_troca = 0;
  std::uint64_t ferramenta_alvo = 0;
  std::uint32_t duracao_conselho = 0;
  std::uint32_t duracao_botao = 0;
  std::array<std::uint64_t, 2> fator_duracao{};  // duration units -> ticks, numerator/denominator
  std::vector<std::string> velocidade;
  std::string marcador_posto;
  std::string marcador_ausente;

  static Resultado<ConfigFaixa> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigFaixa&, const ConfigFaixa&) = default;
};

// The end-of-game window (`fim_de_jogo`).
struct ConfigFimDeJogo {
  std::uint16_t janela = 0;
  std::uint64_t fonte = 0;
  std::string objeto_clique;
  std::string objeto_tipo;
  std::string objeto_pontos;
  std::string objeto_avaliacao;
  std::uint16_t lista_tipos = 0;
  std::uint64_t tipo_padrao = 0;
  std::uint16_t lista_avaliacoes = 0;
  std::vector<std::int64_t> faixas_avaliacao;
  std::int64_t divisor_full = 0;
  std::uint64_t soma_derrota = 0;
  std::uint16_t musica_vitoria = 0;
  std::uint16_t musica_derrota = 0;
  std::array<std::int16_t, 2> ajuste{};

  static Resultado<ConfigFimDeJogo> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigFimDeJogo&, const ConfigFimDeJogo&) = default;
};

// Time scaling of a full game's score.
struct EscalaFull {
  std::int64_t limite_tempo = 0;
  std::int64_t divisor_tempo = 0;
  std::int64_t divisor = 0;
  std::int64_t multiplicador = 0;

  static Resultado<EscalaFull> ler_json(const json::Json& valor);
  friend bool operator==(const EscalaFull&, const EscalaFull&) = default;
};

// Time scaling of every other game type's score.
struct EscalaOutros {
  std::int64_t multiplicador = 0;
  std::int64_t divisor_multiplicador = 0;
  std::int64_t limite_tempo = 0;
  std::int64_t divisor_tempo = 0;
  std::int64_t divisor = 0;

  static Resultado<EscalaOutros> ler_json(const json::Json& valor);
  friend bool operator==(const EscalaOutros&, const EscalaOutros&) = default;
};

// The score rules (`pontuacao`).
struct ConfigPontuacao {
  std::array<std::int64_t, 8> pesos{};
  std::int64_t fator_peso = 0;
  std::array<std::uint64_t, 2> colunas_casa{};
  std::uint64_t linhas_casa_larga = 0;
  std::uint64_t colunas_quintal = 0;
  EscalaFull full;
  EscalaOutros outros;

  // Read and checked: no divisor of either scale is 0, and `colunas_quintal` is at most
  // COLUNAS_QUINTAL_MAXIMO. Check messages name the field ("full.divisor is 0 ...").
  static Resultado<ConfigPontuacao> ler_json(const json::Json& valor);
  Resultado<void> verificar() const;
  friend bool operator==(const ConfigPontuacao&, const ConfigPontuacao&) = default;
};

// The line of text written with a yellow-ant picture.
struct TextoQuadroAmarela {
  std::uint16_t lista = 0;
  std::uint64_t primeiro = 0;
  std::uint64_t fonte = 0;
  std::array<std::int16_t, 4> retangulo{};  // x, y, width, height
  std::uint8_t cor = 0;

  static Resultado<TextoQuadroAmarela> ler_json(const json::Json& valor);
  friend bool operator==(const TextoQuadroAmarela&, const TextoQuadroAmarela&) = default;
};

// One yellow-ant picture with its overlay, sounds and waits.
struct SequenciaAmarela {
  std::optional<std::uint16_t> som_inicio;
  std::uint64_t espera_tickcount = 0;
  std::optional<std::uint16_t> sobreposta;
  std::array<std::int16_t, 2> deslocamento{};
  std::optional<std::uint16_t> som_sobreposta;
  std::uint64_t espera_sobreposta_tickcount = 0;
  std::optional<TextoQuadroAmarela> texto;
  std::array<std::int16_t, 2> ajuste{};

  static Resultado<SequenciaAmarela> ler_json(const json::Json& valor);
  friend bool operator==(const SequenciaAmarela&, const SequenciaAmarela&) = default;
};

// The picture frame and the yellow ant's picture sequences (`quadro_amarela`).
struct ConfigQuadroAmarela {
  std::optional<std::array<std::int16_t, 4>> externo;
  std::int16_t borda = 0;
  std::uint8_t cor_borda = 0;
  std::optional<std::uint8_t> cor_externa;
  std::optional<std::uint8_t> cor_borda_inativa;
  std::array<std::int16_t, 2> imagem_em{};
  bool alinhar_ao_criar = false;
  std::optional<std::array<std::int16_t, 2>> area;
  std::uint64_t espera_final_tickcount = 0;
  std::map<std::string, SequenciaAmarela> sequencias;  // decimal picture id -> sequence

  // The sequence of decimal key `chave`, or null.
  const SequenciaAmarela* sequencia(std::uint16_t chave) const;

  static Resultado<ConfigQuadroAmarela> ler_json(const json::Json& valor);
  static Resultado<std::optional<ConfigQuadroAmarela>> ler_opcional(const json::Json& valor);
  friend bool operator==(const ConfigQuadroAmarela&, const ConfigQuadroAmarela&) = default;
};

// One animated picture.
struct ConfigAnimado {
  std::uint16_t bitmap = 0;
  std::uint64_t espera_antes_tickcount = 0;
  std::optional<std::uint16_t> som_inicio;
  std::vector<std::uint16_t> musicas;
  std::uint64_t espera_som_ms = 0;
  std::vector<std::uint16_t> quadros;
  std::uint64_t primeiro = 0;
  std::uint64_t volta_para = 0;
  std::vector<std::array<std::int16_t, 2>> posicoes;
  std::map<std::string, std::uint16_t> sons_quadro;  // decimal frame index -> sound
  std::uint64_t intervalo_mac = 0;
  std::optional<std::uint64_t> duracao_mac;
  std::optional<std::uint64_t> limite_tickcount;
  std::uint64_t espera_final_tickcount = 0;
  bool fica_aberta = false;

  static Resultado<ConfigAnimado> ler_json(const json::Json& valor);
  static Resultado<std::optional<ConfigAnimado>> ler_opcional(const json::Json& valor);
  friend bool operator==(const ConfigAnimado&, const ConfigAnimado&) = default;
};

// The animated pictures (`quadros_animados`).
struct ConfigQuadrosAnimados {
  std::uint64_t mac_por_tickcount = 0;
  std::optional<ConfigAnimado> aranha;        // animation 0
  std::optional<ConfigAnimado> formiga_leao;  // animation 1
  std::optional<ConfigAnimado> vitoria;       // animation 2

  // The record of animation 0, 1 or 2, or null (absent, or another number).
  const ConfigAnimado* animado(std::uint8_t animacao) const;

  static Resultado<ConfigQuadrosAnimados> ler_json(const json::Json& valor);
  static Resultado<std::optional<ConfigQuadrosAnimados>> ler_opcional(const json::Json& valor);
  friend bool operator==(const ConfigQuadrosAnimados&, const ConfigQuadrosAnimados&) = default;
};

// The whole file.
struct ConfigAvisos {
  std::uint64_t ms_por_tickcount = 0;
  ConfigQuadro quadro;
  ConfigFaixa faixa;
  ConfigFimDeJogo fim_de_jogo;
  ConfigPontuacao pontuacao;
  std::optional<ConfigQuadroAmarela> quadro_amarela;
  std::optional<ConfigQuadrosAnimados> quadros_animados;

  // Loads `arquivo` through the hub (mods and overrides merged); the hub's error comes unchanged,
  // a reading or check error as "<origin>: <message>". There is no built-in copy.
  static Resultado<ConfigAvisos> carregar(const recursos::Recursos& recursos,
                                          std::string_view arquivo);
  // Read and checked: the score rules, and `fim_de_jogo.janela` below the position table's 40
  // slots; a check message names its field from the top ("pontuacao.full.divisor").
  static Resultado<ConfigAvisos> ler_json(const json::Json& valor);
  Resultado<void> verificar() const;
  friend bool operator==(const ConfigAvisos&, const ConfigAvisos&) = default;
};

// The decimal text of a key: no sign, no leading zeros.
std::string chave_decimal(std::uint64_t n);

}  // namespace engine::core::avisos
