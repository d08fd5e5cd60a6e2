#pragma once
// The yellow ant's tables (amarela.json with eight shared tables of comum.json copied in): every
// constant, direction and fight table, song, message, sound and picture key the yellow ant uses.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

#include "base.hpp"
#include "json.hpp"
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
  std::uint16_t morte_variacoes = 0;  // death songs morte_base + 0 .. morte_variacoes - 1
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

template <>
struct engine::json::Registro<engine::rules::amarela::ConstantesAmarela> {
  using R = engine::rules::amarela::ConstantesAmarela;
  static constexpr std::string_view nome = "ConstantesAmarela";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("rastro_inicial", &R::rastro_inicial),
      obrigatorio("rastro_minimo", &R::rastro_minimo),
      obrigatorio("alarme_por_passo", &R::alarme_por_passo),
      obrigatorio("teto_alarme", &R::teto_alarme), obrigatorio("custo_ovo", &R::custo_ovo),
      obrigatorio("vida_maxima", &R::vida_maxima), obrigatorio("fome_minima", &R::fome_minima),
      obrigatorio("vida_canibal", &R::vida_canibal),
      obrigatorio("tempo_sem_vida", &R::tempo_sem_vida),
      obrigatorio("raio_aranha", &R::raio_aranha), obrigatorio("custo_doar", &R::custo_doar));
};

template <>
struct engine::json::Registro<engine::rules::amarela::AnimacaoAmarela> {
  using R = engine::rules::amarela::AnimacaoAmarela;
  static constexpr std::string_view nome = "AnimacaoAmarela";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("janela_edicao_na_frente", &R::janela_edicao_na_frente),
                      obrigatorio("quadros_luta", &R::quadros_luta),
                      obrigatorio("quadros_choque", &R::quadros_choque),
                      obrigatorio("quadros_morte_atras", &R::quadros_morte_atras),
                      obrigatorio("quadros_morte_frente", &R::quadros_morte_frente),
                      obrigatorio("quadros_morte_frente_musica", &R::quadros_morte_frente_musica),
                      obrigatorio("quadros_loucura_frente", &R::quadros_loucura_frente),
                      obrigatorio("quadros_loucura_atras", &R::quadros_loucura_atras),
                      padrao("espera_quadro_ms", &R::espera_quadro_ms),
                      padrao("espera_loucura_ms", &R::espera_loucura_ms),
                      padrao("espera_ovo_ms", &R::espera_ovo_ms),
                      padrao("morte_para_com_musica", &R::morte_para_com_musica));
};

template <>
struct engine::json::Registro<engine::rules::amarela::MusicasAmarela> {
  using R = engine::rules::amarela::MusicasAmarela;
  static constexpr std::string_view nome = "MusicasAmarela";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("recrutar_5", &R::recrutar_5), obrigatorio("recrutar_10", &R::recrutar_10),
      obrigatorio("recrutar_todas", &R::recrutar_todas),
      obrigatorio("liberar_metade", &R::liberar_metade),
      obrigatorio("liberar_todas", &R::liberar_todas), obrigatorio("morte_base", &R::morte_base),
      obrigatorio("morte_variacoes", &R::morte_variacoes), obrigatorio("renascer", &R::renascer),
      obrigatorio("fundar_inicio", &R::fundar_inicio), obrigatorio("fundar_fim", &R::fundar_fim),
      obrigatorio("virou_rainha", &R::virou_rainha));
};

template <>
struct engine::json::Registro<engine::rules::amarela::MensagensAmarela> {
  using R = engine::rules::amarela::MensagensAmarela;
  static constexpr std::string_view nome = "MensagensAmarela";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("luta_atacou", &R::luta_atacou), obrigatorio("luta_atacada", &R::luta_atacada),
      obrigatorio("cercada", &R::cercada), obrigatorio("fugiu", &R::fugiu),
      obrigatorio("pisada", &R::pisada), obrigatorio("cortador", &R::cortador),
      obrigatorio("afogada", &R::afogada), obrigatorio("fome", &R::fome),
      obrigatorio("inseticida", &R::inseticida), obrigatorio("choque", &R::choque),
      obrigatorio("sem_corpo", &R::sem_corpo), obrigatorio("outra_colonia", &R::outra_colonia),
      obrigatorio("transferida", &R::transferida),
      obrigatorio("faixa_comida_recebida", &R::faixa_comida_recebida),
      obrigatorio("faixa_doacao", &R::faixa_doacao),
      obrigatorio("faixa_canibalismo", &R::faixa_canibalismo),
      obrigatorio("faixa_ninho_vermelho", &R::faixa_ninho_vermelho),
      padrao("aranha_comeu", &R::aranha_comeu));
};

// Wholly defaulted: every sound may be left out, in either form.
template <>
struct engine::json::Registro<engine::rules::amarela::SonsAmarela> {
  using R = engine::rules::amarela::SonsAmarela;
  static constexpr std::string_view nome = "SonsAmarela";
  static constexpr auto campos = std::make_tuple(
      padrao("erro", &R::erro), padrao("ok", &R::ok), padrao("passagem", &R::passagem),
      padrao("cavar", &R::cavar), padrao("ovo", &R::ovo), padrao("comida", &R::comida),
      padrao("pedrinha", &R::pedrinha), padrao("comer", &R::comer), padrao("arroto", &R::arroto),
      padrao("luta", &R::luta), padrao("choque", &R::choque),
      padrao("nascimento_ovo", &R::nascimento_ovo), padrao("nascimento", &R::nascimento),
      padrao("aranha_faro", &R::aranha_faro), padrao("aranha_laser", &R::aranha_laser));
};

template <>
struct engine::json::Registro<engine::rules::amarela::QuadrosAmarela> {
  using R = engine::rules::amarela::QuadrosAmarela;
  static constexpr std::string_view nome = "QuadrosAmarela";
  static constexpr auto campos =
      std::make_tuple(padrao("morte", &R::morte), padrao("renascer", &R::renascer));
};

template <>
struct engine::json::Registro<engine::rules::amarela::TabelasAmarela> {
  using R = engine::rules::amarela::TabelasAmarela;
  static constexpr std::string_view nome = "TabelasAmarela";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("dx8", &R::dx8), obrigatorio("dy8", &R::dy8), obrigatorio("dx9", &R::dx9),
      obrigatorio("dy9", &R::dy9), obrigatorio("desvios_busca", &R::desvios_busca),
      obrigatorio("descarregar_grupo", &R::descarregar_grupo),
      obrigatorio("classe_luta", &R::classe_luta), obrigatorio("matriz_luta", &R::matriz_luta),
      obrigatorio("borda_buraco", &R::borda_buraco), obrigatorio("regras", &R::regras),
      obrigatorio("animacao", &R::animacao), obrigatorio("musicas", &R::musicas),
      obrigatorio("mensagens", &R::mensagens), padrao("sons", &R::sons),
      padrao("imagem_trofalaxia", &R::imagem_trofalaxia), padrao("quadros", &R::quadros));
};
