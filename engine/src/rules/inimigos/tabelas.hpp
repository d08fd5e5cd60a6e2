#pragma once
// The enemy tables (inimigos.json with seven shared tables of comum.json copied in): directions,
// the spider's steps and mouth, the woodlouse and pit-rim tiles, the rule numbers of the spider,
// the antlions, the caterpillar and the woodlice, and their sounds.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::inimigos {

inline constexpr std::string_view ARQUIVO_INIMIGOS = "inimigos.json";

struct RegrasInimigosDados {
  std::uint16_t leao_chance_nova = 1;
  std::uint16_t leao_chance_cuspir = 1;
  std::uint8_t leao_tempo_cuspir = 0;
  std::uint8_t leao_tempo_comer = 0;
  std::int32_t leao_cerco = 0;
  std::int16_t leao_maximo = 0;
  std::int32_t leao_tentativas = 0;
  std::int32_t leao_tentativas_3x3 = 0;
  std::uint8_t tile_leao_centro = 0;
  std::uint8_t tile_leao_borda = 0;
  std::uint8_t tile_leao_morta = 0;
  std::uint16_t mensagem_leao_morta = 0;
  std::uint16_t aranha_chance_aparecer = 1;
  std::int32_t aranha_cerco_morte = 0;
  std::int32_t aranha_cerco_fuga = 0;
  std::int16_t aranha_agonia = 0;
  std::int16_t aranha_vinganca_maxima = 0;
  std::int16_t aranha_vinganca_faro = 0;
  std::int16_t aranha_vinganca_laser = 0;
  std::uint16_t mensagem_aranha_morta = 0;
  std::uint16_t aranha_chance_andar = 1;
  std::uint16_t aranha_chance_girar_parada = 1;
  std::uint16_t aranha_chance_girar_andando = 1;
  std::uint16_t aranha_chance_parar = 1;
  std::int16_t aranha_corrida = 0;
  std::int32_t aranha_desiste = 0;
  std::int16_t aranha_mastigar = 0;
  std::int16_t aranha_mastigar_rapido = 0;
  std::int16_t aranha_arroto = 0;
  std::int32_t aranha_faro = 0;
  std::int32_t aranha_visao = 0;
  std::int32_t aranha_visao_celulas = 0;
  std::uint16_t aranha_laser_raio = 1;
  std::int16_t aranha_agonia_lenta = 0;
  std::uint8_t aranha_teto_casa = 0;
  std::int32_t lagarta_cerco = 0;
  std::int16_t lagarta_fases = 0;
  std::int16_t lagarta_fase_inicial = 0;
  std::uint8_t lagarta_comida = 0;
  std::uint8_t lagarta_limite_comida = 0;
  std::array<std::uint8_t, 4> tiles_lagarta_cabeca{};   // by direction north, east, south, west
  std::array<std::uint8_t, 2> tiles_lagarta_corpo_1{};  // north/south, east/west
  std::array<std::uint8_t, 2> tiles_lagarta_corpo_2{};
  std::array<std::int32_t, 4>
      lagarta_limites{};  // least and greatest column, least and greatest row
  std::uint8_t bicho_chao = 0;

  static Resultado<RegrasInimigosDados> ler_json(const json::Json& valor);
  friend bool operator==(const RegrasInimigosDados&, const RegrasInimigosDados&) = default;
};

// Sound ids; absent means silent.
struct SonsInimigos {
  std::optional<std::uint16_t> leao_cospe;
  std::optional<std::uint16_t> aranha_corre;
  std::optional<std::uint16_t> aranha_mastiga;
  std::optional<std::uint16_t> aranha_arroto;
  std::optional<std::uint16_t> aranha_laser;

  static Resultado<SonsInimigos> ler_json(const json::Json& valor);
  friend bool operator==(const SonsInimigos&, const SonsInimigos&) = default;
};

struct TabelasInimigos {
  std::array<std::int8_t, 8> dx8{};
  std::array<std::int8_t, 8> dy8{};
  std::array<std::int8_t, 9> dx9{};  // entry 0 the cell itself, k the step of direction k - 1
  std::array<std::int8_t, 9> dy9{};
  std::array<std::array<std::uint8_t, 8>, 8> turn_tab{};
  std::array<std::int8_t, 8> passo_aranha_x{};  // sixteenths of a cell, by facing
  std::array<std::int8_t, 8> passo_aranha_y{};
  std::array<std::int8_t, 8> boca_aranha_x{};  // cells, by facing
  std::array<std::int8_t, 8> boca_aranha_y{};
  std::array<std::uint8_t, 8> sow_tab{};
  std::array<std::uint8_t, 8> borda_formiga_leao{};
  RegrasInimigosDados regras;
  SonsInimigos sons;

  // The record from an object or an array of its fields (no merge, no checks).
  static Resultado<TabelasInimigos> ler_json(const json::Json& valor);

  friend bool operator==(const TabelasInimigos&, const TabelasInimigos&) = default;
};

// Nothing when the tables pass, else "inimigos.json: ..." of the first failing check.
Resultado<void> validar_tabelas(const TabelasInimigos& tabelas);

// Loads inimigos.json and comum.json through the hub (mods merged into both), copies in the
// seven shared tables, reads and checks the record.
Resultado<TabelasInimigos> carregar_tabelas(const recursos::Recursos& recursos);

}  // namespace engine::rules::inimigos
