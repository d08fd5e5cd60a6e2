#pragma once
// info.json: where the info cards live in the banks, the fonts and colours they are drawn in, the
// size of the ring of visited cards and the pop-up's geometry.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::info {

inline constexpr std::string_view ARQUIVO_INFO = "info.json";

// The largest ring of visited cards; a larger `tamanho_historico` is refused, not allocated.
inline constexpr std::uint64_t kMaximoHistorico = 65536;

struct ConfigPopup {
  std::array<std::int32_t, 2> moldura{};  // horizontal, vertical
  std::int32_t margem = 0;
  std::int32_t altura_extra = 0;
  std::array<std::int32_t, 2> deslocamento_area{};
  std::array<std::int32_t, 2> ajuste_area{};  // width, height
  std::vector<std::uint8_t> cores_moldura;    // outermost ring first
  std::uint8_t cor_fundo = 0;
  friend bool operator==(const ConfigPopup&, const ConfigPopup&) = default;
};

struct ConfigInfo {
  std::uint16_t janela = 0;  // read, unused: the window comes from janelas.json
  std::string objeto_area;   // read, unused, as above
  std::uint16_t carta_inicial = 0;
  std::uint8_t tipo_corpo = 0;
  std::uint8_t tipo_titulo = 0;
  std::uint8_t tipo_texto = 0;
  std::uint8_t tipo_estilo = 0;
  std::uint64_t fonte_texto = 0;
  std::uint64_t fonte_destaque = 0;
  std::uint8_t cor_texto = 0;
  std::uint8_t cor_fundo = 0;
  std::uint64_t tamanho_historico = 0;  // 0 counts as 1
  bool inverter_mono = false;
  std::array<std::int32_t, 2> deslocamento_texto{};
  ConfigPopup popup;
  friend bool operator==(const ConfigInfo&, const ConfigInfo&) = default;

  // The record and its checks; an error names the key.
  static Resultado<ConfigInfo> ler_json(const json::Json& valor);
  // The data file through the hub; an error reads "{origin}: {message}".
  static Resultado<ConfigInfo> carregar(const recursos::Recursos& recursos,
                                        std::string_view arquivo = ARQUIVO_INFO);
};

}  // namespace engine::core::info
