/*
 * Turns the bytes of a Standard MIDI File into one list of events, then into channel messages
 * timed in seconds. ler_smf checks the chunks and has ler_trilha append every track's messages and
 * tempo changes to one shared vector, which it sorts by tick. tempo_para_segundos depends on that
 * order, because it adds up time from one event to the next and changes tempo as it goes. One bad
 * track fails the whole read, and offsets in errors raised inside a track count from the start of
 * that track's data.
 */
#include "formats/midi.hpp"

#include <algorithm>
#include <cstring>

namespace engine::formats::midi {

namespace {

constexpr std::uint64_t TAMANHO_CABECALHO = 18;
constexpr std::uint8_t META = 0xFF;
constexpr std::uint8_t META_TEMPO = 0x51;
constexpr std::uint8_t META_FIM = 0x2F;
constexpr std::uint32_t TEMPO_PADRAO = 500'000;

std::unexpected<std::string> truncado(std::uint64_t pos) {
  return falha("MIDI truncated at 0x{:x}", pos);
}

// The array type admits only four-letter literals plus their terminator, and the bounds test must
// come before the compare.
bool marca(Span b, std::uint64_t pos, const char (&texto)[5]) {
  return cabe(b, pos, 4) && std::memcmp(b.data() + pos, texto, 4) == 0;
}

// The next byte of a track's data, or the truncation error at its offset.
Resultado<std::uint8_t> byte(Cursor& c) {
  if (!c.cabe(1)) return truncado(c.pos());
  return c.u8();
}

// Skips a length-prefixed body; a length past the end names the offset right after the length.
Resultado<Span> corpo(Cursor& c) {
  auto n = ler_vlq(c);
  if (!n) return std::unexpected(std::move(n.error()));
  if (!c.cabe(*n)) return truncado(c.pos());
  return c.bytes(*n);
}

// Reads one track's events into `eventos`.
Resultado<void> ler_trilha(Span dados, std::vector<EventoArquivo>& eventos) {
  Cursor c(dados);
  // Ticks restart at 0 for each track, while `ordem` keeps counting because the vector is shared.
  std::uint64_t tick = 0;
  std::uint8_t corrente = 0;  // running status; 0 is empty
  while (c.resta() > 0) {
    auto delta = ler_vlq(c);
    if (!delta) return std::unexpected(std::move(delta.error()));
    const std::uint64_t pos_b = c.pos();
    auto b = byte(c);
    if (!b) return std::unexpected(std::move(b.error()));
    // Added before the kind of event is known, so skipped events still move the time of those
    // after them.
    tick += *delta;
    if (*b == 0xF0 || *b == 0xF7) {
      if (auto s = corpo(c); !s) return std::unexpected(std::move(s.error()));
      continue;
    }
    if (*b == META) {
      auto tipo = byte(c);
      if (!tipo) return std::unexpected(std::move(tipo.error()));
      auto s = corpo(c);
      if (!s) return std::unexpected(std::move(s.error()));
      if (*tipo == META_TEMPO && s->size() == 3) {
        EventoArquivo e;
        e.tipo = TipoEventoArquivo::tempo;
        // Three bytes, high first: 07 A1 20 gives 0x07A120, or 500000 microseconds.
        e.tempo = (std::uint32_t{(*s)[0]} << 16) | (std::uint32_t{(*s)[1]} << 8) | (*s)[2];
        e.tick = tick;
        e.ordem = eventos.size();
        eventos.push_back(e);
      }
      // Bytes after the end marker are ignored; a track that simply runs out of data is accepted
      // too.
      if (*tipo == META_FIM) return {};
      continue;
    }
    std::uint8_t status = 0;
    std::uint8_t dado1 = 0;
    if (*b >= 0x80) {
      if (*b >= 0xF0) return falha("status 0x{:02X} not supported at 0x{:x}", *b, pos_b);
      status = *b;
      auto d = byte(c);
      if (!d) return std::unexpected(std::move(d.error()));
      dado1 = *d;
    } else {
      // Stored statuses lie between 0x80 and 0xEF, so 0 can stand for none yet.
      if (corrente == 0) return falha("data byte without status at 0x{:x}", pos_b);
      status = corrente;
      // Under running status the byte already read is the first data byte, so it must not be read
      // again.
      dado1 = *b;
    }
    corrente = status;
    std::uint8_t dado2 = 0;
    // Messages 0xC0 to 0xDF carry one data byte; reading a second would swallow the next delta.
    if (status < 0xC0 || status >= 0xE0) {
      auto d = byte(c);
      if (!d) return std::unexpected(std::move(d.error()));
      dado2 = *d;
    }
    EventoArquivo e;
    e.status = status;
    e.dado1 = dado1;
    e.dado2 = dado2;
    e.tick = tick;
    e.ordem = eventos.size();
    eventos.push_back(e);
  }
  return {};
}

}  // namespace

Resultado<CabecalhoMusica> cabecalho_musica(Span bytes) {
  if (bytes.size() < TAMANHO_CABECALHO)
    return falha("music header has {} bytes (expected 18)", bytes.size());
  Cursor c(bytes);
  CabecalhoMusica m;
  for (auto& p : m.palavras) p = c.u16be();
  m.midi = m.palavras[0];
  // Reinterpreted as signed: 0xFFFE becomes -2.
  m.transposicao = static_cast<std::int16_t>(m.palavras[3]);
  return m;
}

Resultado<std::uint32_t> ler_vlq(Cursor& cursor) {
  std::uint32_t valor = 0;
  for (int i = 0; i < 4; ++i) {
    if (!cursor.cabe(1)) return truncado(cursor.pos());
    const std::uint8_t b = cursor.u8();
    // Seven bits per byte, high group first: 81 48 gives (1 << 7) | 0x48 = 200. Four bytes fill 28
    // bits, so the value cannot overflow.
    valor = (valor << 7) | (b & 0x7Fu);
    if ((b & 0x80) == 0) return valor;
  }
  return falha("variable-length quantity too long at 0x{:x}", cursor.pos());
}

Resultado<ArquivoMidi> ler_smf(Span bytes) {
  if (bytes.size() < 14 || !marca(bytes, 0, "MThd")) return falha("not MIDI (missing MThd)");
  Cursor c(bytes, 4);
  const std::uint64_t l = c.u32be();
  // The sum is done in 64 bits, so a huge length cannot wrap past the test.
  if (l < 6 || bytes.size() < 8 + l) return falha("invalid MThd header");
  ArquivoMidi arquivo;
  arquivo.formato = c.u16be();
  arquivo.trilhas = c.u16be();
  arquivo.divisao = c.u16be();
  if (arquivo.divisao == 0) return falha("division 0 in the MIDI header");

  // Starts from the declared length, so a header longer than its six known bytes is stepped over.
  std::uint64_t o = 8 + l;
  for (std::uint32_t i = 0; i < arquivo.trilhas; ++i) {
    if (!cabe(bytes, o, 8) || !marca(bytes, o, "MTrk"))
      return falha("track {}: missing MTrk at 0x{:x}", i, o);
    const std::uint64_t t = Cursor(bytes, o + 4).u32be();
    if (!cabe(bytes, o + 8, t)) return falha("track {} runs past the end of the file", i);
    auto lida =
        ler_trilha(bytes.subspan(static_cast<std::size_t>(o + 8), static_cast<std::size_t>(t)),
                   arquivo.eventos);
    if (!lida) return std::unexpected(std::move(lida.error()));
    o += 8 + t;
  }
  // The order numbers already rise in list order: a stable sort by tick keeps them.
  std::ranges::stable_sort(arquivo.eventos, {}, &EventoArquivo::tick);
  return arquivo;
}

std::vector<EventoMidi> tempo_para_segundos(const ArquivoMidi& arquivo,
                                            std::span<const std::uint8_t> canais,
                                            std::int16_t transposicao,
                                            std::uint8_t canal_percussao) {
  const bool smpte = (arquivo.divisao & 0x8000) != 0;
  double segundos_por_tick = 0.0;
  if (smpte) {
    // With bit 15 set, the high byte is a negative frame rate and the low byte the ticks per
    // frame: 0xE728 is 25 frames of 40 ticks, so one tick lasts 1 ms. The max below avoids
    // dividing by zero when the low byte is 0.
    const int quadros = -static_cast<int>(static_cast<std::int8_t>(arquivo.divisao >> 8));
    const int ticks = arquivo.divisao & 0xFF;
    segundos_por_tick = 1.0 / std::max(quadros * ticks, 1);
  }
  bool permitido[17] = {};
  for (const std::uint8_t c : canais)
    if (c >= 1 && c <= 16) permitido[c] = true;

  std::vector<EventoMidi> saida;
  saida.reserve(arquivo.eventos.size());
  double tempo = TEMPO_PADRAO;
  double segundos = 0.0;
  std::uint64_t anterior = 0;
  for (const EventoArquivo& e : arquivo.eventos) {
    // The list must be sorted by tick, or this unsigned difference would wrap.
    const auto delta = static_cast<double>(e.tick - anterior);
    if (smpte) {
      segundos += delta * segundos_por_tick;
    } else {
      // With division 96 and the default tempo, 96 ticks last 0.5 seconds.
      segundos += delta * tempo / 1'000'000.0 / arquivo.divisao;
    }
    anterior = e.tick;
    if (e.tipo == TipoEventoArquivo::tempo) {
      // The time up to this event was already added at the old tempo, so the new one applies only
      // from here on.
      tempo = std::max<std::uint32_t>(e.tempo, 1);
      continue;
    }
    const int canal = (e.status & 0x0F) + 1;
    // Filtered only after the clock has advanced, so dropping a channel does not shift the others.
    if (!permitido[canal]) continue;
    std::uint8_t status = e.status;
    std::uint8_t dado1 = e.dado1;
    std::uint8_t dado2 = e.dado2;
    const std::uint8_t tipo = status & 0xF0;
    if (tipo == 0x80 || tipo == 0x90) {
      // Only note messages are transposed, and the result is held to 0..127: note 120 raised by 12
      // becomes 127.
      if (transposicao != 0 && canal != canal_percussao)
        dado1 = static_cast<std::uint8_t>(std::clamp(dado1 + transposicao, 0, 127));
      if (tipo == 0x80) {
        dado2 = 0;
      } else if (dado2 == 0) {
        // A note-on with velocity 0 means note-off, so 0x93 becomes 0x83 and both forms leave here
        // alike.
        status = static_cast<std::uint8_t>(0x80 | (status & 0x0F));
      }
    }
    saida.push_back({segundos, status, dado1, dado2});
  }
  return saida;
}

}  // namespace engine::formats::midi
