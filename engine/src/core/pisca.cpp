#include "core/pisca.hpp"

#include <algorithm>

namespace engine::core::controles {

namespace {

// Exact arithmetic: a boundary past the top of the 64-bit clock is simply never reached, and a
// whole cycle (pause plus N steps) may be longer than the clock.
__extension__ using U128 = unsigned __int128;

}  // namespace

bool Pisca::avancar(const sobre::ConfigSobre& config, std::uint64_t agora) {
  const U128 l = std::max<std::uint64_t>(config.ms_por_passo, 1);
  const U128 p = config.espera_figura_ms;
  const U128 n = U128{linhas} * altura_linha;
  const U128 s = std::max<U128>(n, 1);  // steps of a run: with N = 0 a run ends after one
  const U128 t = agora;
  U128 inicio = inicio_ms;
  U128 contagem = 0;

  // The first boundary: the step rule as it stands (it stores k even when the run ends here).
  if (ativo) {
    if (t < inicio + l) return false;
    ++contagem;
    inicio += l;
    const U128 k = U128{passo} + 1;
    passo = static_cast<std::uint32_t>(k);
    ativo = k < n;
  } else {
    if (t < inicio + p) return false;
    ++contagem;
    inicio += p;
    ativo = true;
    passo = 0;
  }

  bool feito = false;
  if (ativo) {
    // The rest of this run at once.
    const U128 resta = U128{passo} + 1 < n ? n - passo : 1;
    if (t < inicio + resta * l) {
      const U128 j = (t - inicio) / l;
      passo = static_cast<std::uint32_t>(passo + j);
      inicio += j * l;
      contagem += j;
      feito = true;
    } else {
      contagem += resta;
      inicio += resta * l;
      if (resta > 1) passo = static_cast<std::uint32_t>(n - 1);
      ativo = false;
    }
  }
  if (!feito) {
    // In a pause: skip whole cycles, then place agora in the last one.
    const U128 ciclo = p + s * l;
    if (t >= inicio + ciclo) {
      const U128 q = (t - inicio) / ciclo;
      inicio += q * ciclo;
      contagem += q * (1 + s);
      passo = static_cast<std::uint32_t>(n >= 1 ? n - 1 : 0);
    }
    if (t >= inicio + p) {
      ++contagem;
      inicio += p;
      ativo = true;
      const U128 j = (t - inicio) / l;  // below s: agora lies inside this cycle
      passo = static_cast<std::uint32_t>(j);
      inicio += j * l;
      contagem += j;
    }
  }
  inicio_ms = static_cast<std::uint64_t>(inicio);
  passos = static_cast<std::uint32_t>(passos + static_cast<std::uint32_t>(contagem));
  return true;
}

void Pisca::pular_para_texto(std::uint64_t agora) {
  ++passos;
  ativo = true;
  passo = 0;
  inicio_ms = agora;
}

bool Pisca::acionar(const sobre::ConfigSobre& config, std::uint64_t agora) {
  if (!ativo) {
    if (passos > config.passos_para_fechar[0]) return true;
    pular_para_texto(agora);
    return false;
  }
  return passos > config.passos_para_fechar[1];
}

}  // namespace engine::core::controles
