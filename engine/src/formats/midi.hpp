#pragma once
// Songs: the song header record of the sound bank, Standard MIDI Files merged into one timed list,
// and the conversion of their ticks into seconds with the channel filter and the transposition.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::formats::midi {

// The song header record (bank type 18): nine big-endian words.
struct CabecalhoMusica {
  std::uint16_t midi = 0;         // id of the MIDI data (bank type 20)
  std::int16_t transposicao = 0;  // semitones
  std::array<std::uint16_t, 9> palavras{};
  friend bool operator==(const CabecalhoMusica&, const CabecalhoMusica&) = default;
};

enum class TipoEventoArquivo : std::uint8_t { canal = 0, tempo = 1 };

// One event of a file's merged list.
struct EventoArquivo {
  TipoEventoArquivo tipo = TipoEventoArquivo::canal;
  std::uint8_t status = 0;
  std::uint8_t dado1 = 0;
  std::uint8_t dado2 = 0;   // 0 for the one-data-byte messages
  std::uint32_t tempo = 0;  // microseconds per quarter note (tempo changes)
  std::uint64_t tick = 0;   // absolute, from the start of its track
  std::uint64_t ordem = 0;  // events read before it in the whole file
  friend bool operator==(const EventoArquivo&, const EventoArquivo&) = default;
};

struct ArquivoMidi {
  std::vector<EventoArquivo> eventos;  // sorted by tick, then by order
  std::uint16_t formato = 0;
  std::uint16_t trilhas = 0;
  std::uint16_t divisao = 0;
};

// One timed channel message of a song, as the mixer plays it. It lives here, under the mixer that
// plays it, because the reader that makes it sits in this lower layer.
struct EventoMidi {
  double tempo = 0.0;  // seconds from the start of the song
  std::uint8_t status = 0;
  std::uint8_t dado1 = 0;
  std::uint8_t dado2 = 0;
  friend bool operator==(const EventoMidi&, const EventoMidi&) = default;
};

// "music header has {n} bytes (expected 18)" below 18 bytes; bytes past 18 are ignored.
Resultado<CabecalhoMusica> cabecalho_musica(Span bytes);

// One variable-length quantity (at most 4 bytes) at the cursor, which runs over a track's data so
// that its position is the offset the messages name.
Resultado<std::uint32_t> ler_vlq(Cursor& cursor);

// The whole file: every track merged in time order.
Resultado<ArquivoMidi> ler_smf(Span bytes);

// The merged events in seconds. `canais` numbers channels 1 to 16; `canal_percussao` is never
// transposed (0 names none).
std::vector<EventoMidi> tempo_para_segundos(const ArquivoMidi& arquivo,
                                            std::span<const std::uint8_t> canais,
                                            std::int16_t transposicao,
                                            std::uint8_t canal_percussao);

}  // namespace engine::formats::midi
