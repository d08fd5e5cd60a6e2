// One surface step over a full yard list of 1,000 ants in every surface mode, black and red, on a
// yard with walls, food, two nest entrances and scent on every map. The yard, both nests, the
// colony blocks and the random word are restored from a copy each round (about 60 kB, timed with
// the step), so every round runs the same step.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "fixture/passos.hpp"
#include "fixture/superficie.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"
#include "rules/rng.hpp"
#include "rules/superficie/superficie.hpp"
#include "rules/superficie/tabelas.hpp"

namespace {

namespace es = engine::rules::estado;
namespace sup = engine::rules::superficie;

constexpr std::array<int, 8> DX{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> DY{-1, -1, 0, 1, 1, 1, 0, -1};

// The test tables, with room for a bigger swarm.
sup::TabelasSuperficie tabelas() {
  sup::TabelasSuperficie t = fixture::tabelas_superficie_de_teste();
  t.regras.limite_enxame = 20;
  return t;
}

// The group an ant of mode m carries in this yard.
int grupo_do_modo(std::uint8_t m, std::uint16_t r) {
  switch (m) {
    case 3:
      return r % 2 == 0 ? 3 : 7;
    case 5:
      return r % 2 == 0 ? 5 : 9;
    case 8:
      return 0;
    case 9:
      return 13 + r % 3;
    case 14:
    case 15:
    case 16:
      return 4;
    default:
      return r % 3 == 0 ? 6 : 2;
  }
}

// com_frentes: every rear half of a figure (mode 9) has its front half on the grid; without
// them each rear half searches the whole list before it vanishes.
es::Estado quintal_cheio(bool com_frentes) {
  es::Estado e = es::Estado::novo();
  std::uint32_t palavra = 4242;
  const auto sorteio = [&palavra] { return engine::rules::rng::rand15(palavra); };
  for (std::int32_t x = 0; x < 128; ++x)
    for (std::int32_t y = 0; y < 64; ++y) {
      const std::uint16_t r = sorteio();
      std::uint8_t v = static_cast<std::uint8_t>(r % 16);
      if (r % 23 == 0) v = 50;
      if (r % 41 == 0) v = static_cast<std::uint8_t>(72 + r % 4);
      e.MapA.escrever(x, y, v);
    }
  e.MapA.escrever(20, 30, 80);
  e.MapA.escrever(100, 30, 80);
  e.colonia_preta.HoleMap[30] = 20;
  e.colonia_vermelha.HoleMap[30] = 100;
  e.colonia_preta.LastNewHole = {20, 30};
  e.colonia_vermelha.LastNewHole = {100, 30};
  for (auto* m : {&e.PherMapA, &e.PherMapBN, &e.PherMapBT, &e.PherMapRN, &e.PherMapRT})
    for (auto& c : m->dados()) c = static_cast<std::uint8_t>(sorteio() % 64);

  // Modes 0..18 in turn (no second leader), one leader, over free cells of the yard.
  std::size_t i = 0;
  for (std::int32_t y = 1; y < 63 && i < e.ListA.size(); y += 2)
    for (std::int32_t x = 1; x < 127 && i < e.ListA.size(); x += 2) {
      const std::uint16_t r = sorteio();
      if (e.MapA.ler(x, y).value_or(255) > 15) continue;
      auto m = static_cast<std::uint8_t>(i % 19);
      if (i == 500) m = 19;
      const std::uint8_t cor = i % 2 == 0 ? 0 : 0x80;
      auto t = static_cast<std::uint8_t>(cor | (grupo_do_modo(m, r) << 3) | (r >> 8 & 7));
      std::uint8_t s = static_cast<std::uint8_t>(r % 40);
      if (m == 10) {
        s = t;
        t = static_cast<std::uint8_t>((cor ^ 0x80) | 0x70);
      }
      e.ListA[i] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), m, t, s};
      e.LifeMapA.escrever(x, y, t);
      // Ants stand on odd cells, so the faced cell is never another ant's.
      if (m == 9 && com_frentes) {
        const auto d = static_cast<std::size_t>(t & 7);
        e.LifeMapA.escrever(x + DX[d], y + DY[d], static_cast<std::uint8_t>(t - 8));
      }
      ++i;
    }
  e.ListIndexA = static_cast<std::int16_t>(i);
  e.Barrier = 15;
  e.CurGameType = 2;
  for (const int c : {0, 1}) {
    e.colonia(c).Health = 80;
    e.colonia(c).ModePop[5] = 40;
    e.colonia(c).FlyAway = 5;
  }
  e.lider_vermelha.RedPlane = 1;
  e.lider_vermelha.RedLocX = 64;
  e.lider_vermelha.RedLocY = 32;
  e.castas.ModeAuto = 1;
  e.semente_srand1 = 0x5A5A;
  return e;
}

void passo_superficie(benchmark::State& s) {
  const sup::TabelasSuperficie t = tabelas();
  const auto regras = fixture::regras_embutidas();
  const es::Estado modelo = quintal_cheio(s.range(0) != 0);
  es::Estado e = modelo;
  if (es::em_uso(e.ListA.size(), e.ListIndexA) != e.ListA.size()) {
    s.SkipWithError("the yard list is not full");
    return;
  }
  for (auto _ : s) {
    e.ListA = modelo.ListA;
    e.ListIndexA = modelo.ListIndexA;
    e.MapA = modelo.MapA;
    e.LifeMapA = modelo.LifeMapA;
    e.PherMapA = modelo.PherMapA;
    e.PherMapBN = modelo.PherMapBN;
    e.PherMapBT = modelo.PherMapBT;
    e.PherMapRN = modelo.PherMapRN;
    e.PherMapRT = modelo.PherMapRT;
    e.ninho_preto = modelo.ninho_preto;
    e.ninho_vermelho = modelo.ninho_vermelho;
    e.colonia_preta = modelo.colonia_preta;
    e.colonia_vermelha = modelo.colonia_vermelha;
    e.lider_vermelha = modelo.lider_vermelha;
    e.semente_srand1 = modelo.semente_srand1;
    e.semente_rrand = modelo.semente_rrand;
    sup::passo_superficie(e, t, regras.feromonio_tabelas, regras.amarela_tabelas);
    benchmark::DoNotOptimize(e.ListA.data());
  }
  s.SetItemsProcessed(s.iterations() * static_cast<std::int64_t>(e.ListA.size()));
}

}  // namespace

// Argument 1: the figures' front halves stand on the grid (the usual game); 0: none do.
BENCHMARK(passo_superficie)->Arg(1)->Arg(0);
