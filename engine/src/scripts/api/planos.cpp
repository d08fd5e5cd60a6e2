/*
 * Turns a script's plane name into an Area, whose plane number then selects the terrain, occupants
 * or ant slots in the state. A plane without a grid is reported through erro_interno, not as a
 * script error.
 */
#include "scripts/api/planos.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/base.hpp"
#include "scripts/argumentos.hpp"

namespace engine::scripts::api {

namespace es = rules::estado;
using rules::grade::Grade;

Resultado<Area> ler_area(std::string_view nome) {
  const auto codigo = ler_plano(nome);
  if (!codigo) return falha(std::move(codigo.error()));
  // ler_plano yields only 0..2, the positions of AREAS: "ninho_preto" is 1, giving plane 2, list
  // 1, colony 0.
  return AREAS.at(*codigo);
}

const Grade& terreno(const es::Estado& estado, Area area) {
  const Grade* g = estado.terreno(area.plano);
  if (g == nullptr) erro_interno(fmt::format("plane {} has no terrain", area.plano));
  return *g;
}

Grade& terreno(es::Estado& estado, Area area) {
  // as_const selects the const overload; without it this function would call itself.
  return const_cast<Grade&>(terreno(std::as_const(estado), area));
}

const Grade& ocupantes(const es::Estado& estado, Area area) {
  const Grade* g = estado.ocupantes(area.plano);
  if (g == nullptr) erro_interno(fmt::format("plane {} has no occupants", area.plano));
  return *g;
}

Grade& ocupantes(es::Estado& estado, Area area) {
  return const_cast<Grade&>(ocupantes(std::as_const(estado), area));
}

std::span<const es::EntradaFormiga> formigas(const es::Estado& estado, Area area) {
  return estado.formigas(area.plano);
}

}  // namespace engine::scripts::api
