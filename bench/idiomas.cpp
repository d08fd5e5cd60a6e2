// UI text lookup: a found key (the hot path, no allocation), the English fallback after its one
// warning, a formatted text, the active-table handle, and building the English table.

#include <benchmark/benchmark.h>

#include <string>

#include "base/json.hpp"
#include "idiomas/idiomas.hpp"

namespace {

namespace idiomas = engine::idiomas;

void BM_TextoAchado(benchmark::State& state) {
  const auto en = idiomas::Idioma::ingles();
  for (auto _ : state) benchmark::DoNotOptimize(en->texto("launcher.status.pasta_da_config"));
}
BENCHMARK(BM_TextoAchado);

void BM_TextoDoIngles(benchmark::State& state) {
  static const auto pt =
      idiomas::Idioma::de_json("pt", engine::json::Json::object(), engine::json::Json::object());
  (void)pt->texto("launcher.status.pasta_da_config");  // its one warning line
  for (auto _ : state) benchmark::DoNotOptimize(pt->texto("launcher.status.pasta_da_config"));
}
BENCHMARK(BM_TextoDoIngles);

void BM_TraduzirCom(benchmark::State& state) {
  const auto en = idiomas::Idioma::ingles();
  const std::string nome = "exemplo";
  for (auto _ : state)
    benchmark::DoNotOptimize(
        en->traduzir_com("mods.dependencia_ausente", {{"nome", nome}, {"dependencia", 12345}}));
}
BENCHMARK(BM_TraduzirCom);

void BM_Atual(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(idiomas::atual());
}
BENCHMARK(BM_Atual)->Threads(1)->Threads(4);

void BM_Ingles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(idiomas::Idioma::ingles());
}
BENCHMARK(BM_Ingles);

}  // namespace
