// The Standard MIDI File writer of the fixture, checked on its bytes, its malformed files and the
// synthetic installation's songs.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fixture/midi.hpp"
#include "fixture/som.hpp"

namespace {

using engine::Bytes;
using fixture::EventoSmf;

Bytes texto(std::string_view t) {
  return Bytes(t.begin(), t.end());
}

// Takes whole chunks so an expected file can be laid out piece by piece, in file order, and
// compared in one go.
Bytes juntar(std::initializer_list<Bytes> partes) {
  Bytes r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// A quantity is split into 7-bit groups, highest first, with the top bit set on every byte but the
// last. 0x80 is 1 * 128 + 0, hence 81 00. The values sit on both sides of the one-to-two and
// two-to-three byte steps, and the last is the largest that four bytes hold.
TEST(MidiFixture, NumerosDeTamanhoVariavel) {
  const std::vector<std::pair<std::uint32_t, Bytes>> casos{
      {0, {0x00}},
      {0x7F, {0x7F}},
      {0x80, {0x81, 0x00}},
      {0x3FFF, {0xFF, 0x7F}},
      {0x4000, {0x81, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& [valor, bytes] : casos) EXPECT_EQ(fixture::vlq(valor), bytes) << valor;
}

TEST(MidiFixture, ArquivoDeUmaNota) {
  fixture::Smf f{.formato = 0, .divisao = 96};
  // No end-of-track event is given here; the writer adds one. The declared length is then 4 + 3 +
  // 4 = 11.
  f.trilhas.push_back({{EventoSmf::nota(0, 1, 60, 100), EventoSmf::nota(96, 1, 60, 0)}});
  const Bytes esperado = juntar({texto("MThd"),
                                 {0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60},
                                 texto("MTrk"),
                                 {0, 0, 0, 11},
                                 {0x00, 0x90, 0x3C, 0x64},  // note-on
                                 {0x60, 0x3C, 0x00},        // velocity 0 under running status
                                 {0x00, 0xFF, 0x2F, 0x00}});
  EXPECT_EQ(fixture::escrever_smf(f), esperado);
}

TEST(MidiFixture, EventosNomeados) {
  // Channels are passed as 1 to 16 and stored as 0 to 15, so channel 16 gives 0x8F. Pitch bend
  // goes out low 7 bits first: 12289 is 96 * 128 + 1, hence 01 60.
  const std::vector<std::pair<EventoSmf, Bytes>> casos{
      {EventoSmf::nota_off(0, 16, 1, 2), {0x8F, 1, 2}},
      {EventoSmf::programa(0, 10, 0), {0xC9, 0}},
      {EventoSmf::controle(0, 2, 7, 100), {0xB1, 7, 100}},
      {EventoSmf::pitch_bend(0, 1, 8192), {0xE0, 0x00, 0x40}},
      {EventoSmf::pitch_bend(0, 1, 12289), {0xE0, 0x01, 0x60}},
      {EventoSmf::pressao_canal(0, 4, 60), {0xD3, 60}},
      {EventoSmf::tempo(0, 500000), {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}},
      {EventoSmf::texto(0, "ab"), {0xFF, 0x01, 2, 'a', 'b'}},
      {EventoSmf::sysex(0, {1, 2}), {0xF0, 2, 1, 2}},
      {EventoSmf::sysex(0, {}, 0xF7), {0xF7, 0}},
      {EventoSmf::fim_da_trilha(), {0xFF, 0x2F, 0}},
  };
  // The event's own bytes carry no delta time; that is written when the track is put together.
  for (const auto& [e, bytes] : casos) EXPECT_EQ(e.bytes, bytes) << int{bytes[0]};
  // The high byte is the frame rate negated in two's complement, 256 - 25 = 0xE7, and the low byte
  // is the 40 ticks per frame.
  EXPECT_EQ(fixture::divisao_smpte(25, 40), 0xE728);
}

// The status is left out only when it repeats the last channel status with nothing between them
// but channel messages; a meta or system-exclusive event brings it back; raw bytes stay as given.
TEST(MidiFixture, StatusCorrente) {
  // The trailing false suppresses the automatic end-of-track event, so the data stops at the raw
  // bytes.
  const fixture::TrilhaSmf t{
      {EventoSmf::nota(0, 1, 60, 1), EventoSmf::nota(0, 1, 61, 2), EventoSmf::nota(0, 2, 62, 3),
       EventoSmf::nota(0, 2, 63, 4), EventoSmf::tempo(0, 1), EventoSmf::nota(0, 2, 64, 5),
       EventoSmf::bruto(0, {65, 6})},
      false};
  const Bytes dados{0, 0x90, 60,   1, 0, 61, 2, 0, 0x91, 62, 3, 0, 63, 4,
                    0, 0xFF, 0x51, 3, 0, 0,  1, 0, 0x91, 64, 5, 0, 65, 6};
  EXPECT_EQ(fixture::trilha_smf(t), juntar({texto("MTrk"), {0, 0, 0, 28}, dados}));
  const Bytes sem = fixture::trilha_smf(t, false);
  // 8 bytes of chunk header, plus the two status bytes that running status had saved: the second
  // note on channel 1 and the second on channel 2. The raw event still gains none.
  EXPECT_EQ(sem.size(), 8 + dados.size() + 2);
  EXPECT_EQ(sem[8 + 5], 0x90);  // the second note keeps its status
}

TEST(MidiFixture, CabecalhoETrilhasComoPedidos) {
  // Declared values override the real ones without changing the data: 5 tracks are announced for 2
  // written, and 99 bytes for a track of 4. A header length of 8 adds two zero bytes after the
  // division, and the tail follows the last track.
  fixture::Smf f{.formato = 1,
                 .divisao = fixture::divisao_smpte(25, 40),
                 .trilhas = {{{}, true, 99}, {{}, false}},
                 .numero_trilhas = 5,
                 .tamanho_cabecalho = 8,
                 .cauda = {0xAA}};
  const Bytes esperado = juntar({texto("MThd"),
                                 {0, 0, 0, 8, 0, 1, 0, 5, 0xE7, 0x28, 0, 0},
                                 texto("MTrk"),
                                 {0, 0, 0, 99, 0x00, 0xFF, 0x2F, 0x00},
                                 texto("MTrk"),
                                 {0, 0, 0, 0},
                                 {0xAA}});
  EXPECT_EQ(fixture::escrever_smf(f), esperado);
}

std::uint32_t u32be(const Bytes& b, std::size_t p) {
  // Only the top byte needs the cast: it would otherwise be promoted to int, where a value of 0x80
  // or more shifted by 24 does not fit. The caller must make sure that p + 3 is inside the buffer.
  return (static_cast<std::uint32_t>(b[p]) << 24) | (b[p + 1] << 16) | (b[p + 2] << 8) | b[p + 3];
}

// Each malformed file shows the fault its message names, where it names it; the offsets inside a
// track count from the track's data (22 bytes into a one-track file).
TEST(MidiFixture, ArquivosMalformados) {
  std::set<std::string> nomes;
  for (const auto& c : fixture::smf_malformados()) {
    SCOPED_TRACE(c.nome);
    EXPECT_TRUE(nomes.insert(c.nome).second);
    const Bytes& b = c.bytes;
    // Kept as a lambda so that it runs only in the branches whose message ends in an offset.
    const auto hex = [&] { return std::stoul(c.erro.substr(c.erro.rfind("0x") + 2), nullptr, 16); };
    if (c.erro == "not MIDI (missing MThd)") {
      // The size test comes first, so the four-byte slice is never taken from a shorter file.
      EXPECT_TRUE(b.size() < 14 || Bytes(b.begin(), b.begin() + 4) != texto("MThd"));
    } else if (c.erro == "invalid MThd header") {
      const auto l = u32be(b, 4);
      EXPECT_TRUE(l < 6 || b.size() < 8 + l);
    } else if (c.erro == "division 0 in the MIDI header") {
      EXPECT_EQ(b[12] | b[13], 0);
    } else if (c.erro.starts_with("track 1: missing MTrk at 0x")) {
      const auto o = hex();
      // 14 bytes of header, 8 of track 0's type and length, then its declared length, read at 18.
      EXPECT_EQ(o, 14 + 8 + u32be(b, 18));  // right after track 0
      EXPECT_TRUE(b.size() < o + 8 ||
                  Bytes(b.begin() + static_cast<std::ptrdiff_t>(o),
                        b.begin() + static_cast<std::ptrdiff_t>(o) + 4) != texto("MTrk"));
    } else if (c.erro == "track 0 runs past the end of the file") {
      EXPECT_GT(22 + u32be(b, 18), b.size());
    } else {
      // The remaining faults lie inside the track, so its length must match the file exactly
      // before offsets into its data mean anything.
      ASSERT_EQ(u32be(b, 18), b.size() - 22);
      const Bytes dados(b.begin() + 22, b.end());
      const auto o = hex();
      if (c.erro.starts_with("MIDI truncated")) {
        EXPECT_LE(o, dados.size());
        EXPECT_TRUE(o == dados.size() || dados[o - 1] == 0x05);  // the end, or a meta's length
      } else if (c.erro.starts_with("variable-length quantity too long")) {
        // The offset is the position just after the fourth byte, and all four still have the
        // continuation bit set.
        for (std::size_t i = o - 4; i < o; ++i) EXPECT_GE(dados[i], 0x80);
      } else if (c.erro.starts_with("status 0xF1")) {
        EXPECT_EQ(dados.at(o), 0xF1);
      } else if (c.erro.starts_with("data byte without status")) {
        EXPECT_LT(dados.at(o), 0x80);
      } else {
        // A message with no branch above fails, so a new kind of malformed file needs its own
        // check here.
        ADD_FAILURE() << c.erro;
      }
    }
  }
}

// Song 10010: two tracks, four programs of four families, drums on channel 10, a pitch bend,
// volume, pan and expression, and a tempo change after the start.
TEST(MidiFixture, MusicaCompleta) {
  const auto f = fixture::musica_do_jogo(fixture::kMusicaCompleta);
  EXPECT_EQ(f.formato, 1);
  ASSERT_EQ(f.trilhas.size(), 2u);
  std::set<int> familias;
  std::set<int> controles;
  bool bend = false;
  bool percussao = false;
  int tempos_depois = 0;
  for (const auto& t : f.trilhas) {
    // Deltas are relative to the previous event of the same track, so the count restarts with each
    // one.
    std::uint32_t tick = 0;
    for (const auto& e : t.eventos) {
      tick += e.delta;
      const auto s = e.bytes.at(0);
      // Programs are grouped in families of eight consecutive numbers: 0 to 7 are family 0, 8 to
      // 15 family 1.
      if ((s & 0xF0) == 0xC0) familias.insert(e.bytes.at(1) / 8);
      if ((s & 0xF0) == 0xB0) controles.insert(e.bytes.at(1));
      if ((s & 0xF0) == 0xE0) bend = true;
      // 0x99 is a note-on for channel 10; velocity 0 would be a note-off and does not count as a
      // drum hit.
      if (s == 0x99 && e.bytes.at(2) > 0) percussao = true;
      // A tempo at tick 0 only sets the starting speed, so it is left out of the count.
      if (s == 0xFF && e.bytes.at(1) == 0x51 && tick > 0) ++tempos_depois;
    }
  }
  EXPECT_EQ(familias.size(), 4u);
  EXPECT_TRUE(controles.contains(7) && controles.contains(10) && controles.contains(11));
  EXPECT_TRUE(bend);
  EXPECT_TRUE(percussao);
  EXPECT_EQ(tempos_depois, 1);

  const auto outra = fixture::musica_do_jogo(11020);
  EXPECT_EQ(outra.formato, 0);
  EXPECT_EQ(outra.trilhas.size(), 1u);
}

}  // namespace
