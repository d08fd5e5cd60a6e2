#pragma once
// The yard tables (quintal.json with the shared direction tables of comum.json copied in): the
// boy and his house route, the dog, the yard sounds, the yard's rule numbers, the colony
// neighbours, the new-game start values, the end-game messages, the mating-flight button and the
// advice and lesson tables. Read once per game and read-only afterwards.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "rules/mensagem_faixa.hpp"
#include "rules/quintal/licoes.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::quintal {

inline constexpr std::string_view ARQUIVO_QUINTAL = "quintal.json";

// Where the boy, the dog and the bird start, copied into the state when a new game is set up.
struct ValoresIniciais {
  std::int16_t menino_x = 0;
  std::int16_t menino_y = 0;
  std::int16_t menino_dir = 0;
  std::int16_t menino_giro = 0;
  std::int16_t menino_espera = 0;
  std::int16_t cachorro_x = 0;
  std::int16_t cachorro_y = 0;
  std::int16_t cachorro_giro = 0;
  std::int16_t passaro_quadro = 0;
  std::int16_t menino_msg = 0;
  std::int16_t ciclo_quintal = 0;

  static Resultado<ValoresIniciais> ler_json(const json::Json& valor);
  friend bool operator==(const ValoresIniciais&, const ValoresIniciais&) = default;
};

// The end game's message-box texts and songs.
struct Mensagens {
  std::uint16_t vermelhas_eliminadas = 0;
  std::uint16_t falta_vermelhas = 0;
  std::uint16_t casa_tomada = 0;
  std::uint16_t tome_a_casa = 0;
  std::uint16_t derrota = 0;
  std::uint16_t vitoria = 0;
  std::uint16_t musica_vermelhas_eliminadas = 0;
  std::uint16_t musica_casa_tomada = 0;
  std::uint16_t musica_vitoria = 0;

  static Resultado<Mensagens> ler_json(const json::Json& valor);
  friend bool operator==(const Mensagens&, const Mensagens&) = default;
};

// The boy's walking and mowing geometry; directions 0..3 are previous row, next column, next row,
// previous column.
struct TabMenino {
  std::array<std::int8_t, 4> passo_x{};
  std::array<std::int8_t, 4> passo_y{};
  std::array<std::int8_t, 4> quadro_por_passo{};  // by YardCycle mod 4
  std::array<std::int8_t, 4> quadro_por_dir{};
  std::array<std::int16_t, 4> corte_dx{};  // footprint origin to mower, close-up cells
  std::array<std::int16_t, 4> corte_dy{};
  std::array<std::int8_t, 4> vizinho_dx{};  // neighbouring patch by direction
  std::array<std::int8_t, 4> vizinho_dy{};
  std::array<std::uint8_t, 12> dir_do_quadro{};  // direction of each route frame

  static Resultado<TabMenino> ler_json(const json::Json& valor);
  friend bool operator==(const TabMenino&, const TabMenino&) = default;
};

// The dog: directions 0..3 walk as the boy's, 4 and 5 pause.
struct TabCachorro {
  std::array<std::int8_t, 6> passo_x{};
  std::array<std::int8_t, 6> passo_y{};
  std::array<std::int8_t, 4> quadro_por_passo{};
  std::array<std::int8_t, 6> quadro_por_dir{};

  static Resultado<TabCachorro> ler_json(const json::Json& valor);
  friend bool operator==(const TabCachorro&, const TabCachorro&) = default;
};

// The script of one timed route node: frame and yard-view position by node counter.
struct Roteiro {
  std::uint8_t no = 0;
  std::vector<std::int16_t> quadro;
  std::vector<std::uint8_t> x;
  std::vector<std::uint8_t> y;

  static Resultado<Roteiro> ler_json(const json::Json& valor);
  friend bool operator==(const Roteiro&, const Roteiro&) = default;
};

// A fixed node: left with chance 1 in `chance` per tick (0: never) for `proximo`.
struct NoFixo {
  std::uint8_t no = 0;
  std::int16_t quadro = 0;
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  std::uint8_t chance = 0;
  std::uint8_t proximo = 0;

  static Resultado<NoFixo> ler_json(const json::Json& valor);
  friend bool operator==(const NoFixo&, const NoFixo&) = default;
};

// The boy's route in and around the house.
struct TabCasa {
  std::vector<std::uint8_t> duracao;               // ticks on each timed node
  std::vector<std::vector<std::uint8_t>> proximo;  // three successor lists by node
  std::vector<Roteiro> roteiros;
  std::vector<NoFixo> nos_fixos;

  static Resultado<TabCasa> ler_json(const json::Json& valor);
  static Resultado<std::vector<Roteiro>> ler_roteiros(const json::Json& valor);
  static Resultado<std::vector<NoFixo>> ler_nos_fixos(const json::Json& valor);
  friend bool operator==(const TabCasa&, const TabCasa&) = default;
};

// The yard's sound effect ids; every one may be left out (none, or an empty list).
struct SonsQuintal {
  std::vector<std::uint16_t> latidos;
  std::optional<std::uint16_t> latido_cortador;
  std::optional<std::uint16_t> gato;
  std::optional<std::uint16_t> passaro;
  std::optional<std::uint16_t> pisada;
  std::optional<std::uint16_t> inseticida;
  std::optional<std::uint16_t> menino_casa;
  std::vector<std::array<std::int16_t, 3>> menino_casa_quando;  // [node counter, node, frame]
  std::optional<std::uint16_t> chuva;
  std::optional<std::uint16_t> gato_fugindo;
  std::optional<std::uint16_t> cortador;

  static Resultado<SonsQuintal> ler_json(const json::Json& valor);
  friend bool operator==(const SonsQuintal&, const SonsQuintal&) = default;
};

// The yard's rule numbers. The six divisors of random draws are checked to be at least 1; the
// defaults pass the load checks, so that a record built in code never divides by zero.
struct RegrasDados {
  std::int64_t mac_por_tick = 0;
  std::int16_t chuva_tecla = 0;
  std::int16_t chuva_chance_1 = 1;
  std::int16_t chuva_chance_2 = 1;
  std::int16_t chuva_duracao_min = 0;
  std::uint16_t chuva_duracao_sorteio = 1;
  std::int32_t msg_menino_duracao = 0;
  std::int16_t msg_menino_limite = 0;
  std::int32_t gato_atraso = 0;
  std::int32_t gato_atraso_fugiu = 0;
  std::uint16_t gato_chance = 2;
  std::int16_t gato_tecla = 0;
  std::int32_t passaro_atraso = 0;
  std::int32_t passaro_atraso_saiu = 0;
  std::int32_t latido_atraso = 0;
  std::uint16_t latido_sorteio = 1;
  std::int32_t colonia_teto = 0;
  std::uint16_t colonia_chance_reproduzir = 1;
  std::uint16_t colonia_espalhar = 1;
  std::int16_t casa_limite = 0;
  std::uint8_t nova_vermelha = 0;
  std::int16_t enxame_atraso_min = 0;
  std::int16_t enxame_teto = 0;
  std::int32_t inseticida_por_formiga = 0;

  static Resultado<RegrasDados> ler_json(const json::Json& valor);
  friend bool operator==(const RegrasDados&, const RegrasDados&) = default;
};

// The six neighbour offsets of a patch on the yard map of colonies (unsigned: 255 names none).
struct TabColonias {
  std::array<std::uint8_t, 6> vizinho_dx{};
  std::array<std::uint8_t, 6> vizinho_dy{};

  static Resultado<TabColonias> ler_json(const json::Json& valor);
  friend bool operator==(const TabColonias&, const TabColonias&) = default;
};

// The mating-flight button.
struct BotaoRevoada {
  std::int16_t contagem = 0;                // FlyAwayB when armed
  std::vector<std::uint64_t> castas;        // CastePopB entries counted as breeders
  std::vector<std::int16_t> tipos_amarela;  // yellow-ant types that need two breeders
  std::optional<std::uint16_t> som_erro;
  mensagem_faixa::MensagemFaixa faixa_armou;
  mensagem_faixa::MensagemFaixa faixa_sem_reprodutores;
  mensagem_faixa::MensagemFaixa faixa_so_jogo_completo;

  static Resultado<BotaoRevoada> ler_json(const json::Json& valor);
  friend bool operator==(const BotaoRevoada&, const BotaoRevoada&) = default;
};

struct TabelasQuintal {
  std::array<std::int8_t, 8> dx8{};
  std::array<std::int8_t, 8> dy8{};
  TabMenino menino;
  TabCachorro cachorro;
  TabCasa casa;
  TabColonias colonias;
  RegrasDados regras;
  ValoresIniciais valores_iniciais;
  Mensagens mensagens;
  SonsQuintal sons;
  std::optional<BotaoRevoada> botao_revoada;  // none: no flight button
  TabelasConselhos conselhos;

  // The record from an object or an array of its 12 fields (no merge, no checks).
  static Resultado<TabelasQuintal> ler_json(const json::Json& valor);
  friend bool operator==(const TabelasQuintal&, const TabelasQuintal&) = default;
};

// Nothing when the tables pass, else "quintal.json: ..." of the first failing check.
Resultado<void> validar_tabelas(const TabelasQuintal& tabelas);

// Loads quintal.json and comum.json through the hub (mods merged into both), copies in dx8 and
// dy8, reads and checks the record. There is no built-in copy.
Resultado<TabelasQuintal> carregar_tabelas(const recursos::Recursos& recursos);

}  // namespace engine::rules::quintal
