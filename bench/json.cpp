// Parsing data files and tables, and reading records from them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.hpp"

namespace {

struct Ponto {
  std::string nome;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::vector<std::uint8_t> cores;
  std::optional<double> peso;
};

}  // namespace

template <>
struct engine::json::Registro<Ponto> {
  static constexpr std::string_view nome = "Ponto";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("nome", &Ponto::nome), obrigatorio("x", &Ponto::x), obrigatorio("y", &Ponto::y),
      padrao("cores", &Ponto::cores), opcional("peso", &Ponto::peso));
};

namespace {

// One object with `n` members: the parse must stay linear in n.
std::string objeto_grande(std::int64_t n) {
  std::string t = "{";
  for (std::int64_t i = 0; i < n; ++i) t += fmt::format(R"({}"chave{}": {})", i ? ",\n" : "", i, i);
  return t + "}";
}

std::string lista_de_pontos(std::int64_t n) {
  std::string t = "[";
  for (std::int64_t i = 0; i < n; ++i)
    t += fmt::format(R"({}{{"nome": "p{}", "x": {}, "y": -{}, "cores": [1, 2, 3], "peso": 1.5}})",
                     i ? ",\n" : "", i, i % 1000, i % 1000);
  return t + "]";
}

void BM_AnalisarObjetoGrande(benchmark::State& estado) {
  const auto texto = objeto_grande(estado.range(0));
  for (auto _ : estado) benchmark::DoNotOptimize(engine::json::analisar(texto));
  estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(texto.size()));
  estado.SetComplexityN(estado.range(0));
}
BENCHMARK(BM_AnalisarObjetoGrande)->RangeMultiplier(8)->Range(64, 32768)->Complexity();

void BM_AnalisarTabela(benchmark::State& estado) {
  const auto texto = lista_de_pontos(estado.range(0));
  for (auto _ : estado) benchmark::DoNotOptimize(engine::json::analisar_texto(texto));
  estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(texto.size()));
}
BENCHMARK(BM_AnalisarTabela)->Arg(1000);

// One long member name over an array of zeros (the fuzz reproducer's shape, 128 KiB at 65536):
// the table parse must stay linear in the text, not in the name's length times the values.
void BM_AnalisarTabelaNomeLongo(benchmark::State& estado) {
  const auto n = static_cast<std::size_t>(estado.range(0));
  std::string texto = "{\"" + std::string(n, 'n') + "\": [";
  for (std::size_t i = 0; i < n / 2; ++i) texto += i ? ",0" : "0";
  texto += "]}";
  for (auto _ : estado) benchmark::DoNotOptimize(engine::json::analisar_texto(texto));
  estado.SetBytesProcessed(estado.iterations() * static_cast<std::int64_t>(texto.size()));
  estado.SetComplexityN(estado.range(0));
}
BENCHMARK(BM_AnalisarTabelaNomeLongo)->RangeMultiplier(4)->Range(1024, 65536)->Complexity();

void BM_LerRegistros(benchmark::State& estado) {
  const auto valor = engine::json::analisar(lista_de_pontos(estado.range(0))).value();
  for (auto _ : estado) benchmark::DoNotOptimize(engine::json::ler<std::vector<Ponto>>(valor));
  estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}
BENCHMARK(BM_LerRegistros)->Arg(1000);

}  // namespace
