// The audio thread's work: the mixer rendering the simple synthesizer in the device's calls of
// 1,024 frames, for the synthetic installation's song 10010 and for 32 voices held at once.
// `tempo_real` is seconds of sound made per second of one core (the goal is at least 100).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "fixture/midi.hpp"
#include "fixture/som.hpp"
#include "formats/midi.hpp"
#include "som/mixer.hpp"
#include "som/sintetizador/simples.hpp"

namespace {

using programa::mixer::EventoMidi;
using programa::mixer::Mixer;
using programa::sintetizador::SintetizadorSimples;

constexpr std::uint32_t TAXA = 44100;
constexpr std::size_t QUADROS = 1024;

void tempo_real(benchmark::State& state, std::uint64_t quadros_por_iteracao) {
  state.counters["tempo_real"] =
      benchmark::Counter(static_cast<double>(state.iterations() * quadros_por_iteracao) / TAXA,
                         benchmark::Counter::kIsRate);
}

// The whole song from its first event until every event was sent, then 2 s of tail.
void BM_MusicaCompleta(benchmark::State& state) {
  const auto bytes = fixture::escrever_smf(fixture::musica_do_jogo(fixture::kMusicaCompleta));
  const auto arquivo = engine::formats::midi::ler_smf(bytes);
  if (!arquivo) {
    state.SkipWithError(arquivo.error().c_str());
    return;
  }
  const std::vector<std::uint8_t> canais{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const auto eventos = engine::formats::midi::tempo_para_segundos(*arquivo, canais, 0, 10);
  Mixer m = Mixer::novo(TAXA, std::make_unique<SintetizadorSimples>(TAXA, 10), 1.0F, 0.0F);
  std::vector<float> saida(2 * QUADROS);
  std::uint64_t quadros = 0;
  for (auto _ : state) {
    m.tocar_musica(eventos);
    std::uint64_t cauda = 2 * TAXA;
    while (m.eventos_pendentes() || cauda > 0) {
      if (!m.eventos_pendentes()) cauda -= std::min<std::uint64_t>(cauda, QUADROS);
      m.renderizar(saida);
      quadros += QUADROS;
      benchmark::DoNotOptimize(saida.data());
    }
  }
  state.counters["tempo_real"] =
      benchmark::Counter(static_cast<double>(quadros) / TAXA, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusicaCompleta)->Unit(benchmark::kMillisecond);

// 32 voices held at once: two held programs (square and saw) and a noise drum over 16 channels.
void BM_TrintaEDuasVozesSustentadas(benchmark::State& state) {
  std::vector<EventoMidi> eventos;
  for (std::uint8_t c = 0; c < 16; ++c) {
    eventos.push_back(
        {0.0, static_cast<std::uint8_t>(0xC0 | c), static_cast<std::uint8_t>(c < 8 ? 16 : 48), 0});
    for (std::uint8_t n = 0; n < 2; ++n) {
      eventos.push_back({0.0, static_cast<std::uint8_t>(0x90 | c),
                         static_cast<std::uint8_t>(40 + 3 * c + 7 * n), 100});
    }
  }
  Mixer m = Mixer::novo(TAXA, std::make_unique<SintetizadorSimples>(TAXA, 0), 1.0F, 1.0F);
  m.tocar_musica(eventos);
  std::vector<float> saida(2 * QUADROS);
  m.renderizar(saida);
  for (auto _ : state) {
    m.renderizar(saida);
    benchmark::DoNotOptimize(saida.data());
  }
  tempo_real(state, QUADROS);
}
BENCHMARK(BM_TrintaEDuasVozesSustentadas);

}  // namespace
