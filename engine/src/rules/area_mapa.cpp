/*
 * Names the map areas and reads their planes and single 16-bit values out of a saved-game image.
 */
#include "rules/area_mapa.hpp"

namespace engine::rules::area_mapa {

std::string_view texto(AreaMapa area) {
  switch (area) {
    case AreaMapa::Superficie:
      return "Superficie";
    case AreaMapa::NinhoPreto:
      return "NinhoPreto";
    case AreaMapa::NinhoVermelho:
      return "NinhoVermelho";
  }
  // Reached only by a value cast from outside the enum; the switch has no default, so compilers
  // can warn when a new area is not handled.
  erro_interno("AreaMapa out of range");
}

std::string_view simbolo_plano(AreaMapa area) {
  switch (area) {
    case AreaMapa::Superficie:
      return "MapA";
    case AreaMapa::NinhoPreto:
      return "MapB";
    case AreaMapa::NinhoVermelho:
      return "MapR";
  }
  erro_interno("AreaMapa out of range");
}

Resultado<Bytes> ler_plano(const formats::save::ImagemSave& imagem, AreaMapa area) {
  const std::string_view simbolo = simbolo_plano(area);
  const auto bloco = imagem.bloco(simbolo);
  if (!bloco) return falha("block {} missing", simbolo);
  // The surface needs 128 * 64 = 8192 bytes, a nest 64 * 64 = 4096.
  if (bloco->size() != tamanho_plano(area)) {
    return falha("map {} has {} bytes, expected {}", texto(area), bloco->size(),
                 tamanho_plano(area));
  }
  return Bytes(bloco->begin(), bloco->end());
}

// Callers cannot tell a missing block from a stored 0.
std::int16_t ler_i16_ou_zero(const formats::save::ImagemSave& imagem, std::string_view simbolo) {
  return imagem.ler_i16(simbolo).value_or(0);
}

}  // namespace engine::rules::area_mapa
