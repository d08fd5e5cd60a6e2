/*
 * Builds a callback that fetches a bitmap object, decodes it and hands it over, turning either
 * failure into a warning text and an empty result. Nothing is read until the callback runs, so
 * warnings reach the caller's list during drawing.
 */
#include "core/telas.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "formats/bitmap.hpp"

namespace engine::core::telas {

formats::janela::ProvedorDeBitmaps bitmap_do_banco(const recursos::Recursos& recursos,
                                                   std::vector<std::string>& avisos) {
  return [&recursos, &avisos](std::uint16_t id) -> std::optional<formats::bitmap::Bitmap> {
    auto bytes = recursos.objeto(id, 2);
    if (!bytes) {
      avisos.push_back(fmt::format("bitmap {}: {}", id, bytes.error()));
      return std::nullopt;
    }
    auto bitmap = formats::bitmap::decodificar_vec(std::move(*bytes));
    if (!bitmap) {
      avisos.push_back(fmt::format("bitmap {}: {}", id, bitmap.error()));
      return std::nullopt;
    }
    return std::move(*bitmap);
  };
}

}  // namespace engine::core::telas
