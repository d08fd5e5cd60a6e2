// The MIDI reader on hand-made bytes: the header record, the file's tracks merged in time, the
// conversion to seconds with its filter and transposition, and every error with its offset.

#include "formats/midi.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using engine::Bytes;
namespace midi = engine::formats::midi;
using midi::EventoMidi;

// "MThd", length 6, format 1, the track count and the division.
Bytes cabecalho(std::uint16_t trilhas, std::uint16_t divisao) {
  return {'M',
          'T',
          'h',
          'd',
          0,
          0,
          0,
          6,
          0,
          1,
          static_cast<std::uint8_t>(trilhas >> 8),
          static_cast<std::uint8_t>(trilhas),
          static_cast<std::uint8_t>(divisao >> 8),
          static_cast<std::uint8_t>(divisao)};
}

Bytes trilha(std::initializer_list<std::uint8_t> dados) {
  const auto n = static_cast<std::uint32_t>(dados.size());
  Bytes b{'M',
          'T',
          'r',
          'k',
          static_cast<std::uint8_t>(n >> 24),
          static_cast<std::uint8_t>(n >> 16),
          static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>(n)};
  b.insert(b.end(), dados);
  return b;
}

Bytes arquivo(std::uint16_t divisao, std::initializer_list<Bytes> trilhas) {
  Bytes b = cabecalho(static_cast<std::uint16_t>(trilhas.size()), divisao);
  for (const Bytes& t : trilhas) b.insert(b.end(), t.begin(), t.end());
  return b;
}

const std::vector<std::uint8_t> TODOS{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

std::vector<EventoMidi> segundos(const Bytes& bytes,
                                 const std::vector<std::uint8_t>& canais = TODOS,
                                 std::int16_t transposicao = 0, std::uint8_t percussao = 10) {
  const auto lido = midi::ler_smf(bytes);
  EXPECT_TRUE(lido) << lido.error();
  if (!lido) return {};
  return midi::tempo_para_segundos(*lido, canais, transposicao, percussao);
}

TEST(CabecalhoMusica, NovePalavrasBigEndian) {
  Bytes b{0x27, 0x1A, 0, 1, 0, 2, 0xFF, 0xF4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0xAA};
  const auto c = midi::cabecalho_musica(b);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->midi, 10010);
  EXPECT_EQ(c->transposicao, -12);
  EXPECT_EQ(c->palavras[8], 9);
  b.resize(17);
  EXPECT_EQ(midi::cabecalho_musica(b).error(), "music header has 17 bytes (expected 18)");
}

TEST(Vlq, QuatroBytesNoMaximo) {
  struct Caso {
    Bytes bytes;
    std::string esperado;  // the value in decimal, or the error
  };
  for (const Caso& c : {
           Caso{{0x00}, "0"},
           Caso{{0x81, 0x00}, "128"},
           Caso{{0xFF, 0xFF, 0xFF, 0x7F}, "268435455"},
           Caso{{0xFF, 0xFF, 0xFF, 0xFF}, "variable-length quantity too long at 0x4"},
           Caso{{0x81}, "MIDI truncated at 0x1"},
       }) {
    engine::formats::Cursor cursor(c.bytes);
    const auto v = midi::ler_vlq(cursor);
    EXPECT_EQ(v ? std::to_string(*v) : v.error(), c.esperado);
  }
}

TEST(TempoParaSegundos, DivisaoTempoESmpte) {
  // Division 96, no tempo: tick 192 is one second.
  auto e = segundos(arquivo(96, {trilha({0x81, 0x40, 0x90, 60, 100, 0, 0xFF, 0x2F, 0})}));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_DOUBLE_EQ(e[0].tempo, 1.0);
  // Tempo 250,000 at tick 192: tick 288 is at 1.25 s.
  e = segundos(arquivo(96, {trilha({0x81, 0x40, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 0x60, 0x90, 60,
                                    100, 0, 0xFF, 0x2F, 0})}));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_DOUBLE_EQ(e[0].tempo, 1.25);
  // SMPTE 0xE728 (25 frames of 40 ticks): tick 1,000 is one second whatever the tempo.
  e = segundos(
      arquivo(0xE728, {trilha({0, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40, 0x87, 0x68, 0x90, 60, 1})}));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_DOUBLE_EQ(e[0].tempo, 1.0);
  // Tempo 0 is taken as 1 microsecond per quarter note.
  e = segundos(
      arquivo(1, {trilha({0, 0xFF, 0x51, 3, 0, 0, 0, 0x83, 0xE8, 0xA4, 0x00, 0x90, 60, 1})}));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_DOUBLE_EQ(e[0].tempo, 8.0);
}

TEST(LerSmf, StatusCorrenteEMensagensDeUmByte) {
  // Note-on, a text meta event, then a data byte under the running note-on; channel pressure
  // (one byte), then a byte that is a new pressure message; a sysex keeps the running status.
  const auto e = segundos(arquivo(
      96, {trilha({0,    0x91, 60, 100, 0, 0xFF, 0x01, 2,    'h', 'i', 0, 62,   90,   0,
                   0xD1, 40,   0,  41,  0, 0xF0, 1,    0xF7, 0,   42,  0, 0xFF, 0x2F, 0})}));
  const std::vector<EventoMidi> esperado{
      {0, 0x91, 60, 100}, {0, 0x91, 62, 90}, {0, 0xD1, 40, 0}, {0, 0xD1, 41, 0}, {0, 0xD1, 42, 0}};
  EXPECT_EQ(e, esperado);
}

TEST(LerSmf, TrilhasIntercaladasPorTickEOrdem) {
  const auto e = segundos(arquivo(96, {trilha({0, 0x90, 60, 1, 0x60, 0x80, 60, 0}),
                                       trilha({0, 0x91, 61, 2, 0x30, 0x91, 61, 0}), trilha({})}));
  const std::vector<EventoMidi> esperado{
      {0, 0x90, 60, 1}, {0, 0x91, 61, 2}, {0.25, 0x81, 61, 0}, {0.5, 0x80, 60, 0}};
  EXPECT_EQ(e, esperado);
}

TEST(LerSmf, FimDeTrilhaEBytesDepoisDaUltima) {
  // 0x2F ends the track with bytes left; bytes after the last chunk are ignored.
  Bytes b = arquivo(96, {trilha({0, 0x90, 60, 1, 0, 0xFF, 0x2F, 0, 0, 0x90, 61, 1})});
  b.insert(b.end(), {'j', 'u', 'n', 'k'});
  const auto e = segundos(b);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].dado1, 60);
}

TEST(TempoParaSegundos, FiltroDeCanaisETransposicao) {
  // Channel 10 (index 9) dropped but its delta still counts; note-off data 2 becomes 0; velocity
  // 0 is a note-off.
  const Bytes b = arquivo(96, {trilha({0, 0x99, 36, 100,  0x60, 0x90, 60, 0,    0x60, 0x83,
                                       5, 70,   0,  0x99, 40,   9,    0,  0xB0, 7,    100})});
  std::vector<std::uint8_t> sem_dez = TODOS;
  sem_dez.erase(sem_dez.begin() + 9);
  EXPECT_EQ(segundos(b, sem_dez),
            (std::vector<EventoMidi>{{0.5, 0x80, 60, 0}, {1.0, 0x83, 5, 0}, {1.0, 0xB0, 7, 100}}));
  // -12: every note but the percussion channel's down an octave, floored at 0.
  EXPECT_EQ(segundos(b, TODOS, -12), (std::vector<EventoMidi>{{0, 0x99, 36, 100},
                                                              {0.5, 0x80, 48, 0},
                                                              {1.0, 0x83, 0, 0},
                                                              {1.0, 0x99, 40, 9},
                                                              {1.0, 0xB0, 7, 100}}));
  // +100 clamps at 127; with no percussion channel channel 10 moves too.
  const auto alto = segundos(b, TODOS, 100, 0);
  EXPECT_EQ(alto[0].dado1, 127);
  EXPECT_EQ(alto[1].dado1, 127);
  EXPECT_TRUE(segundos(b, {}).empty());
}

TEST(LerSmf, Erros) {
  struct Caso {
    Bytes bytes;
    std::string erro;
  };
  Bytes curto = cabecalho(1, 96);
  curto.pop_back();
  Bytes mthd_longo = cabecalho(0, 96);
  mthd_longo[7] = 8;
  Bytes mthd_curto = cabecalho(0, 96);
  mthd_curto[7] = 5;
  Bytes outro_chunk = arquivo(96, {trilha({0, 0x90, 1, 1}), trilha({})});
  outro_chunk[14 + 12] = 'X';  // the second chunk's type
  Bytes longa = arquivo(96, {trilha({0, 0x90, 1, 1})});
  longa[21] = 5;  // the track length one past the end
  for (const Caso& c : {
           Caso{curto, "not MIDI (missing MThd)"},
           Caso{Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 0, 0, 96},
                "not MIDI (missing MThd)"},
           Caso{mthd_longo, "invalid MThd header"},
           Caso{mthd_curto, "invalid MThd header"},
           Caso{cabecalho(0, 0), "division 0 in the MIDI header"},
           Caso{outro_chunk, "track 1: missing MTrk at 0x1a"},
           Caso{cabecalho(1, 96), "track 0: missing MTrk at 0xe"},
           Caso{longa, "track 0 runs past the end of the file"},
           Caso{arquivo(96, {trilha({0, 0x90, 60})}), "MIDI truncated at 0x3"},
           Caso{arquivo(96, {trilha({0})}), "MIDI truncated at 0x1"},
           Caso{arquivo(96, {trilha({0, 0xFF, 0x01, 5, 'a'})}), "MIDI truncated at 0x4"},
           Caso{arquivo(96, {trilha({0, 0xF0, 0x83})}), "MIDI truncated at 0x3"},
           Caso{arquivo(96, {trilha({0, 0x90, 60, 1, 0, 0xF1, 0})}),
                "status 0xF1 not supported at 0x5"},
           Caso{arquivo(96, {trilha({0, 0xFF, 0x2E, 0, 0, 60, 1})}),
                "data byte without status at 0x5"},
           Caso{arquivo(96, {trilha({0xFF, 0xFF, 0xFF, 0xFF})}),
                "variable-length quantity too long at 0x4"},
       }) {
    const auto r = midi::ler_smf(c.bytes);
    ASSERT_FALSE(r) << c.erro;
    EXPECT_EQ(r.error(), c.erro);
  }
}

// Random bytes behind a valid header: each read ends in an error or a list no longer than the
// bytes, in time order.
TEST(LerSmf, BytesAleatoriosDaoErroOuListaLimitada) {
  std::uint32_t x = 12345;
  for (int n = 0; n < 2000; ++n) {
    Bytes corpo;
    const std::size_t tamanho = n % 61;
    for (std::size_t i = 0; i < tamanho; ++i) {
      x = x * 1664525u + 1013904223u;
      corpo.push_back(static_cast<std::uint8_t>(x >> 24));
    }
    Bytes b = cabecalho(static_cast<std::uint16_t>(1 + n % 3), static_cast<std::uint16_t>(1 + n));
    const Bytes t{'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(tamanho)};
    b.insert(b.end(), t.begin(), t.end());
    b.insert(b.end(), corpo.begin(), corpo.end());
    const auto r = midi::ler_smf(b);
    if (!r) continue;
    EXPECT_LE(r->eventos.size(), tamanho);
    const auto e = midi::tempo_para_segundos(*r, TODOS, -7, 10);
    for (std::size_t i = 1; i < e.size(); ++i) EXPECT_LE(e[i - 1].tempo, e[i].tempo);
  }
}

}  // namespace
