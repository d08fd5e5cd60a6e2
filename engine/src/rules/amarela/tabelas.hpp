#pragma once
// The yellow ant's tables (amarela.json with eight shared tables of comum.json copied in): every
// constant, direction and fight table, song, message, sound and picture key the yellow ant uses.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "rules/mensagem_faixa.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::amarela {

using mensagem_faixa::MensagemFaixa;

inline constexpr std::string_view ARQUIVO_AMARELA = "amarela.json";

// Health, scent and distance constants (key `regras`).
struct ConstantesAmarela {
  std::int16_t rastro_inicial = 0;  // MeScent when food is picked up
  std::int16_t rastro_minimo = 0;   // the trail weakens by one per step above this
  std::uint8_t alarme_por_passo = 0;
  std::uint8_t teto_alarme = 0;
  std::int16_t custo_ovo = 0;
  std::int16_t vida_maxima = 0;
  std::int16_t fome_minima = 0;
  std::int16_t vida_canibal = 0;
  std::int16_t tempo_sem_vida = 0;
  std::int64_t raio_aranha = 0;  // squared, in pixels
  std::int16_t custo_doar = 0;
  friend bool operator==(const ConstantesAmarela&, const ConstantesAmarela&) = default;
};

// Frame counts and delays of the yellow ant's animations (key `animacao`).
struct AnimacaoAmarela {
  bool janela_edicao_na_frente = false;  // the session rewrites it every frame
  std::int32_t quadros_luta = 0;
  std::int32_t quadros_choque = 0;
  std::int32_t quadros_morte_atras = 0;
  std::int32_t quadros_morte_frente = 0;
  std::int32_t quadros_morte_frente_musica = 0;
  std::int32_t quadros_loucura_frente = 0;
  std::int32_t quadros_loucura_atras = 0;
  std::uint16_t espera_quadro_ms = 165;
  std::uint16_t espera_loucura_ms = 110;
  std::uint16_t espera_ovo_ms = 220;
  bool morte_para_com_musica = true;
  friend bool operator==(const AnimacaoAmarela&, const AnimacaoAmarela&) = default;
};

// Song numbers (key `musicas`).
struct MusicasAmarela {
  std::uint16_t recrutar_5 = 0;
  std::uint16_t recrutar_10 = 0;
  std::uint16_t recrutar_todas = 0;
  std::uint16_t liberar_metade = 0;
  std::uint16_t liberar_todas = 0;
  std::uint16_t morte_base = 0;
  std::uint16_t morte_variacoes = 1;  // death songs morte_base + 0 .. morte_variacoes - 1
  std::uint16_t renascer = 0;
  std::uint16_t fundar_inicio = 0;
  std::uint16_t fundar_fim = 0;
  std::uint16_t virou_rainha = 0;
  friend bool operator==(const MusicasAmarela&, const MusicasAmarela&) = default;
};

// Message ids of the yellow ant's deaths and its strip messages (key `mensagens`).
struct MensagensAmarela {
  std::uint16_t luta_atacou = 0;
  std::uint16_t luta_atacada = 0;
  std::uint16_t cercada = 0;
  std::uint16_t fugiu = 0;
  std::uint16_t pisada = 0;
  std::uint16_t cortador = 0;
  std::uint16_t afogada = 0;
  std::uint16_t fome = 0;
  std::uint16_t inseticida = 0;
  std::uint16_t choque = 0;
  std::uint16_t sem_corpo = 0;
  std::uint16_t outra_colonia = 0;
  std::uint16_t transferida = 0;
  MensagemFaixa faixa_comida_recebida;
  MensagemFaixa faixa_doacao;
  MensagemFaixa faixa_canibalismo;
  MensagemFaixa faixa_ninho_vermelho;
  std::array<std::uint16_t, 2> aranha_comeu{10047, 10048};
  friend bool operator==(const MensagensAmarela&, const MensagensAmarela&) = default;
};

// Sound-effect numbers (key `sons`); none is silent.
struct SonsAmarela {
  std::optional<std::uint16_t> erro;
  std::optional<std::uint16_t> ok;
  std::optional<std::uint16_t> passagem;
  std::optional<std::uint16_t> cavar;
  std::optional<std::uint16_t> ovo;
  std::optional<std::uint16_t> comida;
  std::optional<std::uint16_t> pedrinha;
  std::optional<std::uint16_t> comer;
  std::optional<std::uint16_t> arroto;
  std::optional<std::uint16_t> luta;
  std::optional<std::uint16_t> choque;
  std::optional<std::uint16_t> nascimento_ovo;
  std::optional<std::uint16_t> nascimento;
  std::optional<std::uint16_t> aranha_faro;
  std::optional<std::uint16_t> aranha_laser;
  friend bool operator==(const SonsAmarela&, const SonsAmarela&) = default;
};

// Keys of the death and rebirth picture sequences (key `quadros`).
struct QuadrosAmarela {
  std::uint16_t morte = 9100;
  std::uint16_t renascer = 9101;
  friend bool operator==(const QuadrosAmarela&, const QuadrosAmarela&) = default;
};

struct TabelasAmarela {
  std::array<std::int8_t, 8> dx8{};  // direction d: 0 north, then clockwise
  std::array<std::int8_t, 8> dy8{};
  std::array<std::int8_t, 9> dx9{};  // move code k: 0 stay, k direction k - 1
  std::array<std::int8_t, 9> dy9{};
  std::array<std::int8_t, 8> desvios_busca{};  // tried around a preferred direction, modulo 8
  std::array<std::uint8_t, 16> descarregar_grupo{};
  std::array<std::uint8_t, 16> classe_luta{};
  std::array<std::array<std::uint8_t, 4>, 4> matriz_luta{};  // chance in ten, [class a][class b]
  std::array<std::uint8_t, 8> borda_buraco{};
  ConstantesAmarela regras;
  AnimacaoAmarela animacao;
  MusicasAmarela musicas;
  MensagensAmarela mensagens;
  SonsAmarela sons;
  std::uint16_t imagem_trofalaxia = 9110;
  QuadrosAmarela quadros;

  // The record from an object or an array of its fields (no merge, no checks).
  static Resultado<TabelasAmarela> ler_json(const json::Json& valor);

  friend bool operator==(const TabelasAmarela&, const TabelasAmarela&) = default;
};

// The largest frame count an animation may ask for: each frame keeps a snapshot of a plane.
inline constexpr std::int32_t QUADROS_MAXIMOS = 1000;

// Nothing when the tables pass, else "amarela.json: ..." of the first failing check.
Resultado<void> validar_tabelas(const TabelasAmarela& tabelas);

// Reads the built-in amarela.json text with the built-in comum.json merged in, and checks it.
Resultado<TabelasAmarela> tabelas_embutidas(std::string_view texto);

// The process-wide built-in tables, made on first use from the text stored in the program; a
// failure there ends the program with an internal error.
const TabelasAmarela& tabelas_embutidas();

// Loads amarela.json and comum.json through the hub (mods and overrides merged into both), copies
// in the eight shared tables, reads and checks the record. Each call loads both files anew; the
// built-in copy is never used.
Resultado<TabelasAmarela> carregar_tabelas(const recursos::Recursos& recursos);

}  // namespace engine::rules::amarela
