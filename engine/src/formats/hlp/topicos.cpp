/*
 * Reads |TOPIC into topics made of paragraphs and runs. `ler_topicos` follows the chain of
 * records, gathering each one from the 2048-byte blocks into a buffer and splitting it into
 * LinkData1, which holds the structure, and LinkData2, which holds the text and is expanded when
 * phrases shortened it. A header record opens a topic, and the text records after it add
 * paragraphs to the last one opened. `ler_registro_texto` pairs the pieces of text with formatting
 * commands; the current font lives across the records of a topic, while a hotspot ends with its
 * record.
 */
#include "formats/hlp/topicos.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/utf8.hpp"
#include "formats/hlp/modelo.hpp"

namespace engine::formats::hlp {

namespace {

constexpr std::string_view kTruncado = "HLP truncated";

std::unexpected<std::string> truncado() {
  return falha(std::string(kTruncado));
}

// Appends up to `n` bytes of |TOPIC from `posicao`, skipping block headers; returns the position
// after the last byte taken.
std::uint64_t anexar_do_topico(Span dados, std::uint64_t posicao, std::uint64_t n, Bytes& saida) {
  std::uint64_t faltam = n;
  while (faltam > 0 && posicao < dados.size()) {
    const std::uint64_t no_bloco = posicao % kTamanhoBlocoTopico;
    if (no_bloco < kCabecalhoBlocoTopico) {
      posicao += kCabecalhoBlocoTopico - no_bloco;
      continue;
    }
    const std::uint64_t fim_bloco =
        std::min<std::uint64_t>(posicao - no_bloco + kTamanhoBlocoTopico, dados.size());
    const std::uint64_t k = std::min(fim_bloco - posicao, faltam);
    const auto inicio = dados.begin() + static_cast<std::ptrdiff_t>(posicao);
    saida.insert(saida.end(), inicio, inicio + static_cast<std::ptrdiff_t>(k));
    posicao += k;
    faltam -= k;
  }
  return posicao;
}

// The pieces of a text record's LinkData2, one after the other: k NUL bytes give k + 1 pieces.
class Pecas {
 public:
  explicit Pecas(Span texto) : texto_(texto) {}

  // The next piece, or none once the last has been taken.
  std::optional<Span> proxima() {
    if (acabou_) return std::nullopt;
    const Span resto = texto_.subspan(pos_);
    const void* nul = resto.empty() ? nullptr : std::memchr(resto.data(), 0, resto.size());
    if (nul == nullptr) {
      acabou_ = true;
      return resto;
    }
    const auto n = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - resto.data());
    // After a NUL in last place `pos_` equals the size, which is still a valid start and yields
    // the final empty piece.
    pos_ += n + 1;
    return resto.first(n);
  }

 private:
  Span texto_;
  std::size_t pos_ = 0;
  bool acabou_ = false;
};

// The paragraph attributes and tab list at the head of a text record's LinkData1, leaving `c` at
// its formatting commands.
Resultado<ParagrafoHlp> ler_atributos(Span ld1, std::size_t& c) {
  if (auto tamanho = ler_i32_comprimido(ld1, c); !tamanho) return truncado();
  if (!cabe(ld1, c, 6)) return truncado();
  // Four of the six bytes are passed over; the last two are the flags that tell which fields
  // follow.
  const std::uint16_t flags = *ler_u16(ld1, c + 4);
  c += 6;

  ParagrafoHlp modelo;
  const auto opcional = [&](std::uint16_t bit, std::int16_t& campo) -> Resultado<void> {
    if ((flags & bit) == 0) return {};
    auto v = ler_i16_comprimido(ld1, c);
    if (!v) return truncado();
    campo = *v;
    return {};
  };
  if ((flags & 0x0001) != 0) {
    // Read to move `c` past it; the value is not used.
    if (auto v = ler_i32_comprimido(ld1, c); !v) return truncado();
  }
  for (const auto& [bit, campo] :
       {std::pair{std::uint16_t{0x0002}, &modelo.espaco_acima},
        std::pair{std::uint16_t{0x0004}, &modelo.espaco_abaixo},
        std::pair{std::uint16_t{0x0008}, &modelo.espaco_linhas},
        std::pair{std::uint16_t{0x0010}, &modelo.recuo_esquerdo},
        std::pair{std::uint16_t{0x0020}, &modelo.recuo_direito},
        std::pair{std::uint16_t{0x0040}, &modelo.recuo_primeira_linha}}) {
    if (auto ok = opcional(bit, *campo); !ok) return std::unexpected(std::move(ok.error()));
  }
  // Border information: skipped; a record cut inside it simply has no commands.
  if ((flags & 0x0100) != 0) c += 3;
  if ((flags & 0x0200) != 0) {
    auto quantidade = ler_i16_comprimido(ld1, c);
    if (!quantidade) return truncado();
    // Every stop takes at least one byte, so the list never outgrows the record.
    std::vector<std::uint16_t> paradas;
    // A negative count gives no stops.
    for (std::int16_t i = 0; i < *quantidade; ++i) {
      auto parada = ler_u16_comprimido(ld1, c);
      if (!parada) return truncado();
      // Bit 0x4000 announces a further value for this stop, which is read and dropped. A stop of
      // 0x4048 thus takes two values and is kept as 0x0048, or 72.
      if ((*parada & 0x4000) != 0) {
        if (auto tipo = ler_u16_comprimido(ld1, c); !tipo) return truncado();
      }
      paradas.push_back(static_cast<std::uint16_t>(*parada & 0x3FFF));
    }
    modelo.tabulacoes = TabulacoesHlp(std::move(paradas));
  }
  // Centre wins when both alignment bits are set.
  if ((flags & 0x0800) != 0) {
    modelo.alinhamento = AlinhamentoHlp::Centro;
  } else if ((flags & 0x0400) != 0) {
    modelo.alinhamento = AlinhamentoHlp::Direita;
  }
  return modelo;
}

// One text record's paragraphs, appended to `saida`. `fonte` is the current font, carried from
// record to record of a topic.
Resultado<void> ler_registro_texto(Span ld1, Span ld2, std::uint16_t& fonte,
                                   std::vector<ParagrafoHlp>& saida) {
  std::size_t c = 0;
  auto modelo = ler_atributos(ld1, c);
  if (!modelo) return std::unexpected(std::move(modelo.error()));
  const std::size_t u = ld1.size();

  std::optional<DestinoHlp> destino;
  // `modelo` stays without runs and serves as the blank for each new paragraph; copying it shares
  // the tab list.
  ParagrafoHlp aberto = *modelo;
  Pecas pecas(ld2);
  for (;;) {
    if (const auto peca = pecas.proxima(); peca && !peca->empty()) {
      aberto.trechos.emplace_back(TrechoTexto{Bytes(peca->begin(), peca->end()), fonte, destino});
    }
    if (c >= u) break;
    const std::uint8_t comando = ld1[c++];
    if (comando == 0xFF) break;
    switch (comando) {
      case 0x80:
        if (!cabe(ld1, c, 2)) return truncado();
        fonte = *ler_u16(ld1, c);
        c += 2;
        break;
      case 0x81:
        aberto.trechos.emplace_back(TrechoQuebraLinha{});
        break;
      case 0x82:
        // Closes the paragraph even when it has no runs, which keeps blank lines. The copy of
        // `modelo` gives the moved-from `aberto` a defined state again.
        aberto.fonte = fonte;
        saida.push_back(std::move(aberto));
        aberto = *modelo;
        break;
      case 0x83:
        aberto.trechos.emplace_back(TrechoTabulacao{});
        break;
      case 0x86:
      case 0x87:
      case 0x88: {
        if (c >= u) return truncado();
        const std::uint8_t tipo = ld1[c++];
        // The size counts from after the fields read here, so the two words looked at below are
        // part of it and `c` does not move over them. With a size of 4, those words are the whole
        // of the data.
        auto tamanho = ler_i32_comprimido(ld1, c);
        if (!tamanho) return truncado();
        if (tipo == 0x22) {
          if (auto pontos = ler_u16_comprimido(ld1, c); !pontos) return truncado();
        }
        if (!cabe(ld1, c, 2)) return truncado();
        // A first word of zero means the picture is named by the number in the next word. Other
        // kinds add no run, and their data is skipped by its size.
        if (*ler_u16(ld1, c) == 0 && (tipo == 3 || tipo == 0x22)) {
          auto numero = ler_u16(ld1, c + 2);
          if (!numero) return truncado();
          aberto.trechos.emplace_back(TrechoImagem{*numero, comando, destino});
        }
        // May lead past the end of the record; the test at the top of the loop then ends it as if
        // the commands were over.
        if (*tamanho > 0) c += static_cast<std::size_t>(*tamanho);
        break;
      }
      case 0x89:
        destino.reset();
        break;
      case 0x8B:
      case 0x8C:
        break;
      case 0xC8:
      case 0xCC:
      case 0xEA:
      case 0xEB:
      case 0xEC:
      case 0xED:
      case 0xEE:
      case 0xEF: {
        auto n = ler_u16(ld1, c);
        if (!n) return truncado();
        // Commands with data of no use here carry its length first: a length of 5 moves on by 7,
        // the two length bytes included.
        c += 2 + std::size_t{*n};
        break;
      }
      case 0xE0:
      case 0xE1:
      case 0xE2:
      case 0xE3:
      case 0xE4:
      case 0xE5:
      case 0xE6:
      case 0xE7: {
        auto topico = ler_u32(ld1, c);
        if (!topico) return truncado();
        // The target is attached to each text or picture run from here until 0x89 clears it. Even
        // commands open a popup and odd ones a jump: 0xE2 is a popup, 0xE3 is not.
        destino = DestinoHlp{*topico, (comando & 1) == 0};
        c += 4;
        break;
      }
      default:
        // The length of an unknown command's data cannot be known, so there is no place from which
        // reading could go on.
        return falha("unknown formatting command 0x{:02X}", comando);
    }
  }
  // What is left open is kept only if it has runs, so a record that ends right after 0x82 gains no
  // extra empty paragraph.
  if (!aberto.trechos.empty()) {
    aberto.fonte = fonte;
    saida.push_back(std::move(aberto));
  }
  return {};
}

// The browse numbers stay empty when they are negative or when the header is too short to hold
// them.
TopicoHlp cabecalho_de_topico(Span ld1, Span ld2, std::uint32_t posicao) {
  TopicoHlp t;
  t.titulo_completo = como_utf8(ate_nul(ld2, 0));
  t.titulo = titulo_visivel(t.titulo_completo);
  if (ld1.size() >= 8) {
    if (const std::int32_t v = *i32le(ld1, 4); v >= 0) t.anterior = v;
  }
  if (ld1.size() >= 12) {
    if (const std::int32_t v = *i32le(ld1, 8); v >= 0) t.seguinte = v;
  }
  t.posicao = posicao;
  return t;
}

}  // namespace

TabulacoesHlp::TabulacoesHlp(std::vector<std::uint16_t> paradas)
    : paradas_(std::make_shared<const std::vector<std::uint16_t>>(std::move(paradas))) {}

// A default-made list has no vector behind it and reads as empty. Equality compares the stops and
// not the pointers, so it equals a stored list with no stops.
std::span<const std::uint16_t> TabulacoesHlp::paradas() const {
  if (!paradas_) return {};
  return *paradas_;
}

bool operator==(const TabulacoesHlp& a, const TabulacoesHlp& b) {
  return std::ranges::equal(a.paradas(), b.paradas());
}

Bytes ler_do_topico(Span dados, std::uint64_t posicao, std::uint64_t n) {
  Bytes saida;
  anexar_do_topico(dados, posicao, n, saida);
  return saida;
}

// A byte from 1 to 9 and the one after it form a phrase reference: the low bit of the second asks
// for a space, the rest is the index. The bytes 1 and 5 give (256 + 5 - 256) >> 1 = 2, so phrase 2
// and a space. An index past the table adds no phrase but still its space; without a table, or in
// the last byte, such a value is copied as it is.
Bytes expandir_frases(Span comprimido, const TabelaFrases& frases, std::uint64_t limite) {
  Bytes saida;
  const std::size_t a = comprimido.size();
  for (std::size_t i = 0; i < a && saida.size() < limite;) {
    const std::uint8_t b = comprimido[i];
    if (b >= 1 && b <= 9 && !frases.empty() && i + 1 < a) {
      const std::uint8_t c = comprimido[i + 1];
      const std::size_t k = (std::size_t{b} * 256 + c - 256) >> 1;
      if (k < frases.size()) {
        const Bytes& frase = frases[k];
        // The phrase is cut to the room left, so the result never exceeds `limite`.
        const std::size_t n = std::min<std::uint64_t>(frase.size(), limite - saida.size());
        saida.insert(saida.end(), frase.begin(), frase.begin() + static_cast<std::ptrdiff_t>(n));
      }
      if ((c & 1) != 0 && saida.size() < limite) saida.push_back(0x20);
      i += 2;
    } else {
      saida.push_back(b);
      i += 1;
    }
  }
  return saida;
}

std::string titulo_visivel(const std::string& titulo_completo) {
  const std::size_t id = titulo_completo.find("(id=");
  if (id == std::string::npos) return titulo_completo;
  const std::string_view antes = std::string_view(titulo_completo).substr(0, id);
  std::size_t fim = 0;
  std::size_t pos = 0;
  while (pos < antes.size()) {
    const char32_t c = utf8::proximo(antes, pos);
    // `proximo` has already moved `pos` past the character, so `fim` ends up just after the last
    // one that is not white space. For "Ab  (id=3)" it stays at 2 and gives "Ab"; a part made of
    // white space alone gives an empty title.
    if (!utf8::eh_espaco(c)) fim = pos;
  }
  return std::string(antes.substr(0, fim));
}

Resultado<std::vector<TopicoHlp>> ler_topicos(const ArquivoHlp& arquivo,
                                              const TabelaFrases& frases) {
  auto interno = arquivo.arquivo_interno("|TOPIC");
  if (!interno) return std::unexpected(std::move(interno.error()));
  const Span dados = *interno;
  // A budget for the whole file, lowered by each record used. A file of 102400 bytes may hold 64 *
  // 102400 + 1048576 = 7602176 bytes of text.
  std::uint64_t texto_restante = kFatorTexto * arquivo.dados.size() + kFolgaTexto;

  std::vector<TopicoHlp> topicos;
  std::uint16_t fonte = 0;
  // Both buffers are reused from record to record and `ld1` and `ld2` point into them, so whatever
  // a topic keeps must be copied out before the next turn.
  Bytes registro;
  Bytes expandido;
  // The first record comes right after the first block's header. `p` is a raw offset in |TOPIC and
  // also becomes the position of a topic whose header starts there.
  for (std::uint64_t p = kCabecalhoBlocoTopico; p < dados.size();) {
    registro.clear();
    const std::uint64_t depois_da_cabeca = anexar_do_topico(dados, p, kTamanhoTopicLink, registro);
    // Fewer bytes than a record's head mean the data is over, which ends the chain without an
    // error.
    if (registro.size() < kTamanhoTopicLink) break;
    const std::uint32_t tamanho_bloco = *u32le(registro, 0);
    const std::uint32_t tamanho_expandido = *u32le(registro, 4);
    const std::int32_t distancia = *i32le(registro, 12);
    const std::uint32_t fim_ld1 = *u32le(registro, 16);
    const std::uint8_t tipo = registro[20];
    // A record that runs into the next one would be read again there: refused, so that every
    // byte of |TOPIC belongs to one record at most.
    if (fim_ld1 > tamanho_bloco || tamanho_bloco < kTamanhoTopicLink ||
        fim_ld1 < kTamanhoTopicLink ||
        (distancia > 0 && tamanho_bloco > static_cast<std::uint32_t>(distancia))) {
      return falha("invalid TOPICLINK at {}", p);
    }
    // Text before the first topic header has no topic to go to and is passed over, which also
    // keeps `topicos.back()` valid below. Records of other types are still checked and followed.
    const bool usado = tipo == 2 || (tipo == 1 && !topicos.empty());
    if (usado) {
      anexar_do_topico(dados, depois_da_cabeca, tamanho_bloco - kTamanhoTopicLink, registro);
      const std::size_t v = registro.size();
      // The data may end before the record's declared size. The split is then drawn back to what
      // was read; as both values are at least 21, the subtraction below cannot wrap.
      const std::size_t meio = std::min<std::size_t>(v, fim_ld1);
      const Span ld1 = Span(registro).subspan(kTamanhoTopicLink, meio - kTamanhoTopicLink);
      Span ld2 = Span(registro).subspan(meio);
      // Text is compressed only when the declared length exceeds the stored one; otherwise the
      // bytes are used as they are.
      if (ld2.size() < tamanho_expandido) {
        // One more byte than the budget tells an overflow from a text that just fits.
        expandido = expandir_frases(ld2, frases,
                                    std::min<std::uint64_t>(tamanho_expandido, texto_restante + 1));
        ld2 = expandido;
      }
      if (ld2.size() > texto_restante) return falha("help text too large");
      texto_restante -= ld2.size();

      if (tipo == 2) {
        topicos.push_back(cabecalho_de_topico(ld1, ld2, static_cast<std::uint32_t>(p)));
        // Each topic starts over with font 0, whatever the one before it ended with.
        fonte = 0;
      } else if (auto ok = ler_registro_texto(ld1, ld2, fonte, topicos.back().paragrafos); !ok) {
        return falha("topic {}: {}", topicos.back().titulo, ok.error());
      }
    }
    // The distance to the next record must be positive, so `p` grows at each step and the loop
    // ends. This also gives the increasing positions that the binary search in `topico_da_posicao`
    // needs.
    if (distancia <= 0) break;
    p += static_cast<std::uint64_t>(distancia);
  }
  return topicos;
}

}  // namespace engine::formats::hlp
