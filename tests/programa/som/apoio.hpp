#pragma once
// Hand-made sound bytes and settings for the sound tests: a one-note MIDI file, an effect, a song
// header, and som.json from a base with keys replaced.

#include <cstdint>
#include <string>

#include "base/base.hpp"
#include "base/json.hpp"

namespace apoio_som {

using engine::Bytes;
using engine::json::Json;

// Division 96 at the default tempo (192 ticks a second): note `nota` on channel 1 at velocity
// `forca` from 0 to `ticks`, then the end of the track.
inline Bytes smf_nota(std::uint8_t nota, std::uint8_t forca, std::uint16_t ticks) {
  Bytes b{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 0};
  const Bytes eventos{0,
                      0x90,
                      nota,
                      forca,
                      static_cast<std::uint8_t>(0x80 | (ticks >> 7)),
                      static_cast<std::uint8_t>(ticks & 0x7F),
                      0x80,
                      nota,
                      0,
                      0,
                      0xFF,
                      0x2F,
                      0};
  b[21] = static_cast<std::uint8_t>(eventos.size());
  b.insert(b.end(), eventos.begin(), eventos.end());
  return b;
}

// The song header record: MIDI object `midi`, transposition `transposicao`.
inline Bytes cabecalho(std::uint16_t midi, std::int16_t transposicao = 0) {
  Bytes b(18, 0);
  b[0] = static_cast<std::uint8_t>(midi >> 8);
  b[1] = static_cast<std::uint8_t>(midi);
  const auto t = static_cast<std::uint16_t>(transposicao);
  b[6] = static_cast<std::uint8_t>(t >> 8);
  b[7] = static_cast<std::uint8_t>(t);
  return b;
}

// An effect of 2 × `pares` samples: steps +1 and -1 alternating from 128.
inline Bytes efeito(std::size_t pares) {
  Bytes b(16, 0);
  b[1] = 1;
  b[2] = 0xFF;
  b.insert(b.end(), pares, 0x12);
  return b;
}

// som.json: rates 11,025 and 44,100, the bank as source, header required, every channel,
// percussion 10, tail 2 s, no songs; `mudancas` replaces keys.
inline std::string som_json(const Json& mudancas = Json::object()) {
  Json j = Json::parse(R"({
    "taxa_efeitos": 11025, "taxa_saida": 44100, "volume_musica": 1, "volume_efeitos": 1,
    "fonte_musica": "banco", "exigir_cabecalho": true, "pasta_musicas": "MUSICAS",
    "canais_midi": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16],
    "canal_percussao": 10, "cauda_exportacao_s": 2, "musicas": {}})");
  for (const auto& [k, v] : mudancas.items()) j[k] = v;
  return j.dump();
}

}  // namespace apoio_som
