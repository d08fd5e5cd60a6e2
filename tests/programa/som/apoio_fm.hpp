#pragma once
// FM banks and songs for the FM and factory tests: a small valid bank whose voices are easy to
// reason about, the shipped bank, and song 10010's events.

#include <cstdint>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/midi.hpp"
#include "fixture/som.hpp"
#include "formats/midi.hpp"
#include "som/banco_fm/banco_fm.hpp"
#include "som/mixer.hpp"

namespace apoio_fm {

namespace bfm = programa::banco_fm;

// A carrier at full level held after an instant attack, released at rate 8, its modulator
// silent (attack rate 0): a pure sine.
inline bfm::Timbre seno() {
  bfm::Timbre t;
  t.nome = "seno";
  t.modulador = {false, false, true, false, 1, 0, 0, 0, 0, 0, 8, 0};
  t.portadora = {false, false, true, false, 1, 0, 0, 15, 0, 0, 8, 0};
  return t;
}

// 128 sines, program 1 with a slow attack (rate 4), program 2 never sounding (carrier attack
// rate 0), percussion key 36 a fixed note 40.
inline bfm::Banco banco_de_teste() {
  bfm::Banco b;
  b.melodicos.assign(128, seno());
  b.melodicos[1].portadora.ar = 4;
  b.melodicos[2].portadora.ar = 0;
  bfm::Timbre bumbo = seno();
  bumbo.nota_fixa = 40;
  b.percussao.emplace(36, bumbo);
  return b;
}

inline bfm::Banco banco_distribuido() {
  auto j = engine::json::analisar(fixture::dado_distribuido("opl_banco.json"));
  if (!j) return {};
  auto b = bfm::ler_banco_json(*j);
  return b ? *b : bfm::Banco{};
}

// Song 10010 of the synthetic installation, every channel, percussion on 10.
inline std::vector<programa::mixer::EventoMidi> eventos_10010() {
  const auto bytes = fixture::escrever_smf(fixture::musica_do_jogo(fixture::kMusicaCompleta));
  const auto arquivo = engine::formats::midi::ler_smf(bytes);
  if (!arquivo) return {};
  const std::vector<std::uint8_t> canais{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return engine::formats::midi::tempo_para_segundos(*arquivo, canais, 0, 10);
}

}  // namespace apoio_fm
