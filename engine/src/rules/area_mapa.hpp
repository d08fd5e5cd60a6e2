#pragma once
// The three map areas that the game state holds a plane for, and the reads that the game screen
// makes straight from a saved-game image beside the state's own load.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/base.hpp"
#include "formats/save.hpp"

namespace engine::rules::area_mapa {

// The edit view's plane number is the area plus 1; plane 0 (the yard) shows the surface too.
enum class AreaMapa : std::uint8_t { Superficie = 0, NinhoPreto = 1, NinhoVermelho = 2 };

// The display text: the variant's name.
std::string_view texto(AreaMapa area);

// Columns of the area's plane (its height is always 64).
constexpr std::int32_t largura(AreaMapa area) {
  return area == AreaMapa::Superficie ? 128 : 64;
}
inline constexpr std::int32_t ALTURA = 64;

// The saved symbol of the area's plane ("MapA", "MapB", "MapR") and its length in bytes.
std::string_view simbolo_plano(AreaMapa area);
constexpr std::size_t tamanho_plano(AreaMapa area) {
  return static_cast<std::size_t>(largura(area)) * static_cast<std::size_t>(ALTURA);
}

// A copy of the area's plane block, in grid cell order.
Resultado<Bytes> ler_plano(const formats::save::ImagemSave& imagem, AreaMapa area);

// The 2-byte block as a signed value, or 0 when it is missing or of another size.
std::int16_t ler_i16_ou_zero(const formats::save::ImagemSave& imagem, std::string_view simbolo);

}  // namespace engine::rules::area_mapa
