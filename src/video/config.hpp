#pragma once
// video.json: the virtual screen, the window's scale and size, and its frame.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "recursos/recursos.hpp"

namespace programa {

inline constexpr std::string_view ARQUIVO_VIDEO = "video.json";

using Tamanho = std::pair<std::uint32_t, std::uint32_t>;

struct ConfigVideo {
  Tamanho resolucao_virtual{640, 480};
  std::uint32_t escala = 1;  // 0: the largest integer scale that fits
  std::optional<Tamanho> janela;
  bool redimensionavel = true;
  bool escala_inteira = true;
  bool moldura_windows31 = true;
  bool substituir_moldura_do_sistema = true;
  friend bool operator==(const ConfigVideo&, const ConfigVideo&) = default;

  static engine::Resultado<ConfigVideo> carregar(const engine::recursos::Recursos& recursos,
                                                 std::string_view nome);
  static engine::Resultado<ConfigVideo> ler_json(const engine::json::Json& valor);
};

}  // namespace programa
