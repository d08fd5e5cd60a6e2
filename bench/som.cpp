// The audio thread's work: the mixer rendering the simple, FM and SoundFont synthesizers in the
// device's calls of 1,024 frames, for the synthetic installation's song 10010 and for many voices
// held at once.
// `tempo_real` is seconds of sound made per second of one core (the goal is at least 100).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/midi.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/som.hpp"
#include "fixture/soundfont.hpp"
#include "formats/midi.hpp"
#include "som/banco_fm/banco_fm.hpp"
#include "som/fm/fm.hpp"
#include "som/mixer.hpp"
#include "som/sintetizador/simples.hpp"
#include "som/sintetizador/soundfont.hpp"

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

// The FM synthesizer with the shipped bank: song 10010 through the mixer, and 18 voices held at
// once (`ns_voz_amostra`: nanoseconds per voice and chip sample).
namespace {

programa::banco_fm::Banco banco_fm_distribuido() {
  const auto j = engine::json::analisar(fixture::dado_distribuido("opl_banco.json"));
  if (!j) return {};
  auto b = programa::banco_fm::ler_banco_json(*j);
  return b ? std::move(*b) : programa::banco_fm::Banco{};
}

std::vector<EventoMidi> eventos_10010() {
  const auto bytes = fixture::escrever_smf(fixture::musica_do_jogo(fixture::kMusicaCompleta));
  const auto arquivo = engine::formats::midi::ler_smf(bytes);
  if (!arquivo) return {};
  const std::vector<std::uint8_t> canais{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return engine::formats::midi::tempo_para_segundos(*arquivo, canais, 0, 10);
}

void musica_inteira(benchmark::State& state,
                    std::unique_ptr<programa::sintetizador::Sintetizador> (*criar)()) {
  const auto eventos = eventos_10010();
  auto s = criar();
  if (!s) {
    state.SkipWithError("synthesizer not built");
    return;
  }
  Mixer m = Mixer::novo(TAXA, std::move(s), 1.0F, 0.0F);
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

std::unique_ptr<programa::sintetizador::Sintetizador> fm_tabelas() {
  return std::make_unique<programa::fm::SintetizadorFm>(banco_fm_distribuido(), TAXA, 1.0F, 10);
}
std::unique_ptr<programa::sintetizador::Sintetizador> fm_exato() {
  return std::make_unique<programa::fm::SintetizadorFm>(banco_fm_distribuido(), TAXA, 1.0F, 10,
                                                        programa::fm::Calculo::exato);
}
// The fixture's SoundFont, written once beside the benchmark.
std::unique_ptr<programa::sintetizador::Sintetizador> soundfont() {
  static const std::string caminho = [] {
    const auto p = std::filesystem::temp_directory_path() / "myrkol_bench.sf2";
    fixture::gravar(p, fixture::escrever_soundfont());
    return p.string();
  }();
  auto s = programa::sintetizador::SintetizadorSoundFont::criar(caminho, TAXA);
  if (!s) return nullptr;
  return std::move(*s);
}

void BM_FmMusicaCompleta(benchmark::State& state) {
  musica_inteira(state, fm_tabelas);
}
BENCHMARK(BM_FmMusicaCompleta)->Unit(benchmark::kMillisecond);

void BM_FmMusicaCompletaExata(benchmark::State& state) {
  musica_inteira(state, fm_exato);
}
BENCHMARK(BM_FmMusicaCompletaExata)->Unit(benchmark::kMillisecond);

void BM_SoundFontMusicaCompleta(benchmark::State& state) {
  musica_inteira(state, soundfont);
}
BENCHMARK(BM_SoundFontMusicaCompleta)->Unit(benchmark::kMillisecond);

// 18 voices held at once across four channels (`ns_voz_amostra` counts the voices sounding in
// each call): song 10010's piano, strings and flute with a bass that sustains (the song's own
// dies away within seconds), whose envelopes come to rest; and four timbres with tremolo, whose
// levels change at every chip sample.
void fm_dezoito_vozes(benchmark::State& state, programa::fm::Calculo calculo,
                      const std::array<std::uint8_t, 4>& programas) {
  programa::fm::SintetizadorFm s(banco_fm_distribuido(), TAXA, 1.0F, 10, calculo);
  for (std::uint8_t c = 0; c < 4; ++c)
    s.mensagem(static_cast<std::uint8_t>(0xC0 | c), programas[c], 0);
  for (std::uint8_t i = 0; i < 18; ++i)
    s.mensagem(static_cast<std::uint8_t>(0x90 | (i % 4)), static_cast<std::uint8_t>(40 + 2 * i),
               100);
  std::vector<float> e(QUADROS), d(QUADROS);
  s.renderizar(e, d);
  const double chip_por_chamada = QUADROS * 49716.0 / TAXA;
  double voz_amostras = 0;
  for (auto _ : state) {
    voz_amostras += static_cast<double>(s.vozes().size()) * chip_por_chamada;
    s.renderizar(e, d);
    benchmark::DoNotOptimize(e.data());
  }
  if (s.vozes().size() != 18) state.SkipWithError("not 18 voices");
  state.counters["tempo_real"] = benchmark::Counter(
      static_cast<double>(state.iterations() * QUADROS) / TAXA, benchmark::Counter::kIsRate);
  state.counters["ns_voz_amostra"] =
      benchmark::Counter(voz_amostras, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr std::array<std::uint8_t, 4> SUSTENTADOS{0, 48, 39, 73};
constexpr std::array<std::uint8_t, 4> COM_TREMOLO{44, 52, 91, 96};

void BM_FmDezoitoVozes(benchmark::State& state) {
  fm_dezoito_vozes(state, programa::fm::Calculo::tabelas, SUSTENTADOS);
}
BENCHMARK(BM_FmDezoitoVozes);

void BM_FmDezoitoVozesExatas(benchmark::State& state) {
  fm_dezoito_vozes(state, programa::fm::Calculo::exato, SUSTENTADOS);
}
BENCHMARK(BM_FmDezoitoVozesExatas);

void BM_FmDezoitoVozesComTremolo(benchmark::State& state) {
  fm_dezoito_vozes(state, programa::fm::Calculo::tabelas, COM_TREMOLO);
}
BENCHMARK(BM_FmDezoitoVozesComTremolo);

}  // namespace
