/*
 * Plain value types for the sound settings, with ConfigSom holding the other two structs. Initial
 * values matter where the reader lets a key be left out; a successful read replaces those of the
 * required keys. An empty optional means that the setting was not given, and its user decides what
 * follows.
 */
#pragma once
// som.json: sample rates, volumes, where songs come from, the synthesizer and its FM settings,
// the songs of special moments and the nests' music theme.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "recursos/recursos.hpp"

namespace programa {

inline constexpr std::string_view ARQUIVO_SOM = "som.json";

// The name lists used for reading JSON follow this order of enumerators.
enum class TipoSintetizador : std::uint8_t { simples, soundfont, fm };
enum class FonteMusica : std::uint8_t { arquivos, banco };

struct ConfigFm {
  std::string banco = "opl_banco.json";
  std::optional<std::string> banco_op2;
  float ganho = 1.0F;
  friend bool operator==(const ConfigFm&, const ConfigFm&) = default;

  static engine::Resultado<ConfigFm> ler_json(const engine::json::Json& valor);
};

struct TemaNinho {
  std::vector<std::uint16_t> musicas;
  std::uint64_t intervalo_ms = 0;
  friend bool operator==(const TemaNinho&, const TemaNinho&) = default;

  static engine::Resultado<TemaNinho> ler_json(const engine::json::Json& valor);
};

// Song numbers to file names without folder or ".mid".
using MapaMusicas = std::map<std::uint16_t, std::string>;

struct ConfigSom {
  std::uint32_t taxa_efeitos = 0;
  // Block length in samples. When it is absent or 0, the export writes no trimmed effect copies.
  std::optional<std::uint32_t> bloco_efeitos;
  std::uint32_t taxa_saida = 0;
  float volume_musica = 0.0F;
  float volume_efeitos = 0.0F;
  FonteMusica fonte_musica = FonteMusica::arquivos;
  bool exigir_cabecalho = false;
  std::string pasta_musicas;
  std::vector<std::uint8_t> canais_midi;
  std::uint8_t canal_percussao = 0;
  std::optional<std::string> soundfont;
  std::optional<TipoSintetizador> sintetizador;
  ConfigFm fm;
  std::optional<std::uint16_t> musica_abertura;
  std::optional<std::uint16_t> musica_jogo_novo;
  // Seconds rendered after a song's last event on export: 1.5 at a rate of 44100 adds 66150
  // frames.
  float cauda_exportacao_s = 0.0F;
  std::optional<TemaNinho> tema_ninho;
  MapaMusicas musicas;
  friend bool operator==(const ConfigSom&, const ConfigSom&) = default;

  static engine::Resultado<ConfigSom> carregar(const engine::recursos::Recursos& recursos,
                                               std::string_view nome);
  static engine::Resultado<ConfigSom> ler_json(const engine::json::Json& valor);
};

engine::Resultado<TipoSintetizador> ler_tipo_sintetizador(const engine::json::Json& valor);
engine::Resultado<FonteMusica> ler_fonte_musica(const engine::json::Json& valor);

}  // namespace programa
