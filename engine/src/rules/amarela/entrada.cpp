#include "rules/amarela/entrada.hpp"

namespace engine::rules::amarela {

void abrir_entrada(estado::Estado& estado, const estado::Estado::Vizinhanca& tabelas,
                   std::int32_t plano, std::int32_t x, std::int32_t y) {
  if (x > 63 || (plano != 2 && plano != 3)) return;
  const std::int32_t colonia = plano == 3 ? 1 : 0;
  grade::Grade& mapa = estado.ninho(colonia).Map;
  const auto t = mapa.ler(x, y);
  if (!t || *t < 28 || *t > 46) return;
  if (y <= 1) {
    mapa.escrever(x, 0, 24);
    estado.abrir_buraco(tabelas, tabelas.borda_buraco, colonia, x);
    if (y == 0) return;
  }
  estado.cavar_ninho(tabelas, colonia, x, y);
}

void depositar_comida_adiante(estado::Estado& estado, std::int32_t x, std::int32_t y) {
  // Callers start inside the yard; a start before it could walk for billions of steps.
  if (x < 0 || y < 0) return;
  const std::int32_t dx = estado.passo_terra.dx;
  const std::int32_t dy = estado.passo_terra.dy;
  for (;;) {
    if (const auto c = estado.MapA.ler(x, y); c && *c <= 3) {
      estado.MapA.escrever(x, y, static_cast<std::uint8_t>(*c * 4 + 24));
      estado.FoodA = estado::soma16(estado.FoodA, 1);
      return;
    }
    // A step of (0, 0) would test the same cell forever.
    if (dx == 0 && dy == 0) return;
    y += dy;
    if (y > 63) return;
    x += dx;
    if (x >= 128) return;
  }
}

}  // namespace engine::rules::amarela
