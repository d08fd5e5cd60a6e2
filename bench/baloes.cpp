// The balloon and yard animation step at its heaviest: every call works, silly on, every
// speaker slot active and due, the spider in view and talking, rain falling and 16 alates of each
// colony flying; and one in-tick frame of the live view (balloon step plus a plane snapshot).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "fixture/dados_do_projeto.hpp"
#include "rules/baloes.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace bl = engine::rules::baloes;
namespace es = engine::rules::estado;

constexpr bl::Deslocamentos DX8{0, 1, 1, 1, 0, -1, -1, -1};
constexpr bl::Deslocamentos DY8{-1, -1, 0, 1, 1, 1, 0, -1};

bl::TabelasBaloes tabelas() {
  auto t = bl::ler_texto(fixture::dado_distribuido("baloes.json"));
  if (!t) std::abort();
  return *t;
}

es::Estado ocupado() {
  es::Estado e = es::Estado::novo();
  e.OptionStates[5] = 1;
  e.semente_srand1 = 0x4321;
  e.baloes.largura_vista = 25;
  e.baloes.altura_vista = 19;
  e.vista_mapa.MapPlane = 1;
  e.RainOn = 1;
  for (std::size_t s = 0; s < 4; ++s) {
    e.baloes.estado_falante[s] = 1;
    e.baloes.falante_ativo[s] = {static_cast<std::int16_t>(3 + s), 10};
    e.baloes.plano_ativo[s] = 1;
  }
  e.aranha.SpidOn = 1;
  e.aranha.SMode = 2;
  e.aranha.SpidX = 160;
  e.aranha.SpidY = 160;
  for (es::BlocoColonia* c : {&e.colonia_preta, &e.colonia_vermelha}) {
    c->SwarmCnt = 16;
    c->QueenStorage = 16;
  }
  return e;
}

void BM_AnimarPassoCheio(benchmark::State& s) {
  const auto t = tabelas();
  es::Estado e = ocupado();
  bl::ContextoAnimacao c;
  c.todo_quadro = c.chuva_e_revoada = c.chuva_sempre = c.baloes = c.baloes_sempre = 1;
  c.aranha_na_vista = 1;
  bl::ContadoresAnimacao n;
  for (auto _ : s) {
    c.tempo += 1000;  // every kind due again
    bl::animar(e, c, n, t, DX8, DY8);
    benchmark::DoNotOptimize(e.baloes.balao);
  }
}
BENCHMARK(BM_AnimarPassoCheio);

void BM_QuadroNoTick(benchmark::State& s) {
  es::Estado e = ocupado();
  es::Estado::VistaViva v;
  v.no_tick = true;
  v.plano = 1;
  v.largura = 25;
  v.altura = 19;
  v.tabelas_baloes = std::make_shared<const bl::TabelasBaloes>(tabelas());
  v.dx8 = DX8;
  v.dy8 = DY8;
  e.contexto_tick = v;
  for (auto _ : s) {
    e.contexto_tick->tempo += 1000;
    bl::atualizar_baloes(e);
    e.eventos.clear();
    benchmark::DoNotOptimize(e.contexto_tick->total);
  }
}
BENCHMARK(BM_QuadroNoTick);

}  // namespace
