// One nest step over a full list of 500 ants in every mode, with the shipped nest tables: the black
// nest with a few red invaders, and the red nest. The nest (grids and list) and both colony blocks
// are restored from a copy each round (about 15 kB, timed with the step).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/ninho/ninho.hpp"
#include "rules/ninho/tabelas.hpp"
#include "rules/rng.hpp"

namespace {

namespace es = engine::rules::estado;
namespace nh = engine::rules::ninho;

nh::TabelasNinho tabelas() {
  fixture::Instalacao inst;
  inst.dado("comum.json", fixture::dado_distribuido("comum.json"));
  inst.dado("ninho.json", fixture::dado_distribuido("ninho.json"));
  auto hub = inst.recursos();
  if (!hub) std::abort();
  auto t = nh::carregar_tabelas(*hub);
  if (!t) std::abort();
  return std::move(*t);
}

// Rows 1..40 dug, earth below, entrances over columns 10 and 50, food piles here and there, exit
// values falling with depth; 500 ants of the nest's colour (every 25th of the other colour) in
// modes 0..17 scattered over the tunnels.
es::Estado cheio(int colonia) {
  es::Estado e = es::Estado::novo();
  std::uint32_t palavra = 4242;
  es::Ninho& n = e.ninho(colonia);
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 64; ++y) {
      const std::uint16_t r = engine::rules::rng::rand15(palavra);
      std::uint8_t t = 40;
      if (y == 0)
        t = (x == 10 || x == 50) ? 24 : 48;
      else if (y <= 40)
        t = r % 40 == 0 ? static_cast<std::uint8_t>(16 + r % 4) : static_cast<std::uint8_t>(r % 8);
      n.Map.escrever(x, y, t);
      n.ExitMap.escrever(x, y, y <= 40 ? static_cast<std::uint8_t>(250 - y) : 0);
    }
  }
  const std::uint8_t cor = colonia == 0 ? 0 : 0x80;
  for (std::size_t i = 0; i < n.List.size(); ++i) {
    const std::uint16_t r = engine::rules::rng::rand15(palavra);
    const auto modo = static_cast<std::uint8_t>(r % 18);
    std::uint8_t grupo = modo == 8 ? 0 : static_cast<std::uint8_t>(r % 3 == 0 ? 6 : 2);
    if (modo == 3) grupo = static_cast<std::uint8_t>(grupo + 1);
    const std::uint8_t ca = i % 25 == 0 ? static_cast<std::uint8_t>(cor ^ 0x80) : cor;
    const auto tipo = static_cast<std::uint8_t>(ca | (grupo << 3) | ((r >> 5) & 7));
    const auto x = static_cast<std::uint8_t>(1 + (r >> 3) % 62);
    const auto y = static_cast<std::uint8_t>(1 + (r >> 8) % 40);
    n.List[i] = {x, y, modo, tipo, 0};
    n.LifeMap.escrever(x, y, tipo);
  }
  n.ListIndex = static_cast<std::int16_t>(n.List.size());
  for (int c = 0; c < 2; ++c) {
    e.colonia(c).Health = 80;
    e.colonia(c).PopT = 500;
    e.colonia(c).HoleMap.fill(20);
  }
  e.castas.ModeAuto = 1;
  e.castas.MakeMe = 2;
  return e;
}

void passo_ninho(benchmark::State& s, int colonia) {
  const nh::TabelasNinho t = tabelas();
  const auto& ta = engine::rules::amarela::tabelas_embutidas();
  es::Estado e = cheio(colonia);
  const es::Ninho original = e.ninho(colonia);
  const es::BlocoColonia preta = e.colonia_preta;
  const es::BlocoColonia vermelha = e.colonia_vermelha;
  for (auto _ : s) {
    e.ninho(colonia) = original;
    e.colonia_preta = preta;
    e.colonia_vermelha = vermelha;
    e.ListIndexA = 0;
    e.ninho(1 - colonia).ListIndex = 0;
    e.eventos.clear();
    e.Cycle = static_cast<std::int16_t>((e.Cycle + 1) & 4095);
    nh::passo_ninho(e, t, ta, static_cast<std::uint8_t>(colonia));
    benchmark::DoNotOptimize(e.ninho(colonia).List.data());
  }
}

void BM_PassoNinhoPreto500(benchmark::State& s) {
  passo_ninho(s, 0);
}
BENCHMARK(BM_PassoNinhoPreto500);

void BM_PassoNinhoVermelho500(benchmark::State& s) {
  passo_ninho(s, 1);
}
BENCHMARK(BM_PassoNinhoVermelho500);

}  // namespace
