// The red leader: its appointment among the red yard ants, and its turn (task choice with the
// release and recruitment of followers, destination, and the walk toward it).

#include <cstddef>
#include <cstdint>
#include <span>

#include <fmt/format.h>

#include "base/base.hpp"
#include "rules/amarela/luta.hpp"
#include "rules/superficie/superficie.hpp"

namespace engine::rules::superficie {

namespace {

using estado::EntradaFormiga;
using estado::Estado;

constexpr std::uint8_t MODO_LIDER = 19;
constexpr std::uint8_t MODO_SEGUIR = 6;
constexpr std::int16_t TAREFA_NENHUMA = 0;
constexpr std::int16_t TAREFA_COMIDA = 1;
constexpr std::int16_t TAREFA_CACAR = 2;
constexpr std::int32_t PLANO_QUINTAL = 1;

// The squared distance in 32 bits read as a signed 16-bit number: the wrap is part of the rule,
// done in unsigned types so that no signed overflow happens.
std::int16_t distancia16(std::int32_t dx, std::int32_t dy) {
  const auto ux = static_cast<std::uint32_t>(dx);
  const auto uy = static_cast<std::uint32_t>(dy);
  const std::uint32_t d = ux * ux + uy * uy;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(d));
}

std::span<EntradaFormiga> contadas(Estado& e) {
  return estado::formigas_em_uso(e.ListA, e.ListIndexA);
}

// Red workers and soldiers not already following or leading start to follow, from the last
// counted slot down, until k are recruited.
void recrutar(Estado& e, std::int32_t k) {
  const auto lista = contadas(e);
  for (std::size_t j = lista.size(); j-- > 0 && k > 0;) {
    EntradaFormiga& f = lista[j];
    const int g = estado::grupo(f.T);
    if (!estado::e_vermelha(f.T) || (g != 2 && g != 6)) continue;
    if (f.M == MODO_SEGUIR || f.M == MODO_LIDER) continue;
    f.M = MODO_SEGUIR;
    f.S = 0;
    --k;
  }
}

void soltar_seguidoras(Estado& e) {
  const auto lista = contadas(e);
  for (std::size_t j = lista.size(); j-- > 0;) {
    EntradaFormiga& f = lista[j];
    if (estado::e_vermelha(f.T) && f.M == MODO_SEGUIR) f.M = 0;
  }
}

// Beside the last food drop, on the side away from the yard's nearer edge.
void destino_da_comida(Estado& e) {
  auto& l = e.lider_vermelha;
  const std::int32_t x = e.LastFoodDrop.x;
  const std::int32_t y = e.LastFoodDrop.y;
  if (x < 31) {
    l.RedDestX = static_cast<std::int16_t>(x);
    l.RedDestY = static_cast<std::int16_t>(y < 20 ? y + 5 : y > 40 ? y - 5 : y);
  } else {
    l.RedDestX = static_cast<std::int16_t>(x - 5);
    l.RedDestY = static_cast<std::int16_t>(y);
  }
}

void escolher_tarefa(Estado& e) {
  auto& l = e.lider_vermelha;
  soltar_seguidoras(e);
  if (e.amarela.MePlane == 1) {
    const std::uint16_t r1 = e.avancar_srand1();
    if (64 + (r1 & 31) < e.amarela.MeLocX) {
      const std::uint16_t r2 = e.avancar_srand1();
      const std::int16_t seguidoras = e.colonia_preta.ModePop[5];
      if (r2 % 10 < seguidoras) {
        l.RedTask = TAREFA_CACAR;
        recrutar(e, seguidoras);
        return;
      }
    }
  }
  destino_da_comida(e);
  const auto& castas = e.colonia_vermelha.CastePop;
  const std::int16_t c = estado::soma16(castas[1], castas[2]);
  recrutar(e, c < 20 ? c >> 2 : c >> 3);
  l.RedTask = TAREFA_COMIDA;
}

// At the destination, or with no step that brings it closer: a new task 1 time in 10; the
// leader stands and marks its cell.
void parado(Estado& e, const EntradaFormiga& f) {
  if (e.avancar_srand1() % 10 == 0) e.lider_vermelha.RedTask = TAREFA_NENHUMA;
  e.LifeMapA.escrever(f.X, f.Y, f.T);
}

}  // namespace

void passo_lider_vermelha(Estado& e, const TabelasSuperficie& tabelas) {
  auto& l = e.lider_vermelha;
  l.RedInitOn = 0;
  if (e.colonia_preta.PopT < tabelas.regras.populacao_lider) return;
  const auto lista = contadas(e);
  for (std::size_t j = lista.size(); j-- > 0;) {
    EntradaFormiga& f = lista[j];
    if (!estado::e_vermelha(f.T)) continue;
    f.T = tabelas.regras.tipo_lider;
    f.M = MODO_LIDER;
    f.S = 0;
    l.RedTask = TAREFA_NENHUMA;
    l.RedInitOn = 1;
    return;
  }
}

void mover_lider_vermelha(ContextoSuperficie& c, std::size_t i) {
  Estado& e = c.estado;
  if (i >= e.ListA.size())
    erro_interno(fmt::format("red leader in yard slot {} of {}", i, e.ListA.size()));
  EntradaFormiga& f = e.ListA[i];
  const std::int32_t X = f.X;
  const std::int32_t Y = f.Y;
  const std::uint8_t T = f.T;
  auto& l = e.lider_vermelha;
  l.RedLocX = static_cast<std::int16_t>(X);
  l.RedLocY = static_cast<std::int16_t>(Y);
  l.RedPlane = 1;

  if (l.RedTask == TAREFA_NENHUMA) {
    escolher_tarefa(e);
  } else if (l.RedTask == TAREFA_CACAR && e.amarela.MePlane == 1) {
    l.RedDestX = e.amarela.FuzLocX;
    l.RedDestY = e.amarela.FuzLocY;
  }

  std::int16_t melhor = distancia16(l.RedDestX - X, l.RedDestY - Y);
  if (melhor <= 0) {
    parado(e, f);
    return;
  }

  // Among the neighbours strictly closer each time, the last free one wins over the last other.
  const std::int32_t teto = e.TERRAINset == 0 ? 83 : 144;
  int livre = -1;
  int outra = -1;
  for (int k = 0; k < 8; ++k) {
    const std::int32_t nx = X + c.feromonio.dx8[static_cast<std::size_t>(k)];
    const std::int32_t ny = Y + c.feromonio.dy8[static_cast<std::size_t>(k)];
    const auto v = e.MapA.ler(nx, ny);
    if (!v || *v > teto) continue;
    const std::int16_t d2 = distancia16(l.RedDestX - nx, l.RedDestY - ny);
    if (d2 >= melhor) continue;
    melhor = d2;
    const bool no_quintal = nx >= 0 && nx <= 127 && ny >= 0 && ny <= 63;
    if (no_quintal && *v <= 15 && e.LifeMapA.ler(nx, ny).value_or(0) == 0) {
      livre = k;
    } else {
      outra = k;
    }
  }
  const int k = livre >= 0 ? livre : outra;
  if (k < 0) {
    parado(e, f);
    return;
  }

  const std::int32_t nx = X + c.feromonio.dx8[static_cast<std::size_t>(k)];
  const std::int32_t ny = Y + c.feromonio.dy8[static_cast<std::size_t>(k)];
  const std::uint8_t o = e.LifeMapA.ler(nx, ny).value_or(0);
  if (o == 254 || o == 255) {
    amarela::lutar_com_amarela(e, c.amarela, PLANO_QUINTAL, static_cast<std::int32_t>(i));
  } else if (o == 0) {
    e.mover_formiga_quintal(i, X, Y, nx, ny, static_cast<std::uint8_t>((T & 0xF8) | k));
  } else if (estado::e_vermelha(o)) {
    f.T = static_cast<std::uint8_t>((T & 0xF8) | virada_ao_acaso(c, T & 7));
    e.LifeMapA.escrever(X, Y, f.T);
  }
  // A black ant in the way: the leader waits.
}

}  // namespace engine::rules::superficie
