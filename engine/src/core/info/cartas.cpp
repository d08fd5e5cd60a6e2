/*
 * Turns raw bank objects into card structures and cleaned, styled texts. ler_carta fetches the
 * body first, then the title, and gives the body to analisar_corpo; ler_texto_estilizado fetches a
 * text and its style object under the same id and gives both to montar_texto_estilizado. Objects
 * arrive through a LerObjeto, and the Recursos overloads only wrap the hub in one. The byte
 * parsing has no error result, so only a failed fetch can be reported.
 */
#include "core/info/cartas.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace engine::core::info {

namespace {

using formats::Span;

constexpr std::uint64_t kCabecalhoCorpo = 4;
constexpr std::uint64_t kCabecalhoFigura = 16;
constexpr std::uint64_t kPontoQuente = 10;
constexpr std::uint64_t kCabecalhoTexto = 14;

// Callers have checked that the two bytes are there.
std::int16_t i16(Span b, std::uint64_t p) {
  // Big-endian and signed: the bytes FF FE give 65534, which the cast turns into -2.
  return static_cast<std::int16_t>((b[p] << 8) | b[p + 1]);
}

// Reads nome.size() bytes from `p` without a bounds check, so the caller must have made sure that
// they fit.
bool etiqueta(Span b, std::uint64_t p, std::string_view nome) {
  return std::equal(nome.begin(), nome.end(), b.begin() + static_cast<std::ptrdiff_t>(p),
                    [](char a, std::uint8_t c) { return static_cast<std::uint8_t>(a) == c; });
}

Span cortado(Span b) {
  return b.size() > kMaximoTexto ? b.first(kMaximoTexto) : b;
}

// 0x7F counts as visible and bytes from 0x80 up do not, so the clean-up also drops accented
// Latin-1 letters that directly follow a removed zero byte.
bool texto_visivel(std::uint8_t c) {
  return c >= 0x20 && c <= 0x7F;
}

}  // namespace

// The returned function keeps a reference to `recursos`, which must outlive it.
LerObjeto leitor_do_hub(const recursos::Recursos& recursos) {
  return [&recursos](std::uint16_t id, std::uint8_t tipo) { return recursos.objeto(id, tipo); };
}

std::vector<std::int16_t> ler_ids(Span bytes, std::uint64_t posicao, std::int64_t m) {
  std::vector<std::int16_t> ids;
  for (std::int64_t k = 0; k < m; ++k) {
    const std::uint64_t p = posicao + 2 * static_cast<std::uint64_t>(k);
    if (!formats::cabe(bytes, p, 2)) break;
    ids.push_back(i16(bytes, p));
  }
  return ids;
}

std::vector<ElementoCarta> analisar_corpo(Span b) {
  std::vector<ElementoCarta> elementos;
  std::uint64_t p = kCabecalhoCorpo;
  while (formats::cabe(b, p, 4)) {
    if (etiqueta(b, p, "PICT")) {
      if (!formats::cabe(b, p, kCabecalhoFigura)) break;
      Figura f;
      f.imagem = i16(b, p + 4);
      f.y = i16(b, p + 6);
      f.x = i16(b, p + 8);
      const std::int16_t n = i16(b, p + 14);
      // A negative count runs no iteration and leaves the picture without hot spots.
      for (std::int32_t i = 0; i < n; ++i) {
        const std::uint64_t q = p + kCabecalhoFigura + kPontoQuente * static_cast<std::uint64_t>(i);
        if (!formats::cabe(b, q, kPontoQuente)) break;
        // Stored order is top, left, bottom, right, target; the picture's own position is also
        // stored y before x.
        f.pontos.push_back({.esquerda = i16(b, q + 2),
                            .topo = i16(b, q),
                            .direita = i16(b, q + 6),
                            .base = i16(b, q + 4),
                            .alvo = i16(b, q + 8)});
      }
      // Steps over the hot spots actually read: two of them make a chunk of 16 + 2 * 10 = 36
      // bytes.
      p += kCabecalhoFigura + kPontoQuente * f.pontos.size();
      elementos.emplace_back(std::move(f));
    } else if (etiqueta(b, p, "TEXT")) {
      if (!formats::cabe(b, p, kCabecalhoTexto)) break;
      Texto t;
      t.topo = i16(b, p + 4);
      t.esquerda = i16(b, p + 6);
      t.base = i16(b, p + 8);
      t.direita = i16(b, p + 10);
      const auto m = static_cast<std::int64_t>(std::max<std::int16_t>(i16(b, p + 12), 0));
      t.textos = ler_ids(b, p + kCabecalhoTexto, m);
      // Steps by the declared count, not by the ids read. When the list is cut short, `p` lands
      // past the end and the loop stops instead of taking leftover bytes for a tag.
      p += kCabecalhoTexto + 2 * static_cast<std::uint64_t>(m);
      elementos.emplace_back(std::move(t));
    } else {
      break;
    }
  }
  return elementos;
}

Resultado<CartaInfo> ler_carta(const LerObjeto& ler, const ConfigInfo& config, std::int16_t n) {
  const auto id = static_cast<std::uint16_t>(n);
  auto corpo = ler(id, config.tipo_corpo);
  if (!corpo) return falha(std::move(corpo.error()));
  CartaInfo carta;
  if (auto titulo = ler(id, config.tipo_titulo)) {
    const Span ate_zero = formats::ate_nul(*titulo, 0);
    Bytes t(ate_zero.begin(), ate_zero.end());
    std::ranges::replace(t, std::uint8_t{'_'}, std::uint8_t{' '});
    carta.titulo = formats::como_latin1(t);
  }
  carta.elementos = analisar_corpo(*corpo);
  return carta;
}

Resultado<CartaInfo> ler_carta(const recursos::Recursos& recursos, const ConfigInfo& config,
                               std::int16_t n) {
  return ler_carta(leitor_do_hub(recursos), config, n);
}

TextoEstilizado montar_texto_estilizado(Span texto, Span estilo) {
  TextoEstilizado r;
  r.trechos = formats::info::ler_trechos_de_estilo(cortado(estilo));
  const Span b = cortado(texto);
  const std::uint64_t n = b.size();
  // The clean-up restarts its search at 0 after each removal; the bytes before the removed span
  // hold no zero byte, so one pass from left to right removes the same spans. In the original
  // positions a zero byte at i is removed when i <= n - 5, with the bytes after it up to the
  // first one of 0x20..0x7F before n - 4 (or up to n - 4).
  std::vector<std::uint32_t> inicios(r.trechos.size());
  std::ranges::transform(r.trechos, inicios.begin(), &TrechoEstilo::posicao);
  std::uint32_t maior = inicios.empty() ? 0 : std::ranges::max(inicios);
  r.bytes.reserve(b.size());
  std::uint64_t i = 0;
  while (i < n) {
    // With fewer than five bytes this test always holds, so the unsigned n - 4 below cannot wrap.
    // Otherwise a zero byte that passes has i < n - 4, so `j` moves at least one byte and the loop
    // makes headway.
    if (b[i] != 0 || i + 5 > n) {
      r.bytes.push_back(b[i++]);
      continue;
    }
    std::uint64_t j = i;
    while (j < n - 4 && !texto_visivel(b[j])) ++j;
    // The span is [p, q) in the text as it is now; runs from q on move back by its length.
    const auto q = static_cast<std::uint32_t>(r.bytes.size() + (j - i));
    // For 41 00 01 42 43 44 45 46 the zero at 1 gives j = 3, d = 2 and q = 3: a run at 3 moves to
    // 1, while a run at 2, inside the span, stays at 2.
    const auto d = static_cast<std::uint32_t>(j - i);
    // Skips the pass over the runs when none starts at or after `q`. It also keeps max from seeing
    // an empty list, since `maior` is then 0 and `q` is at least 1.
    if (maior >= q) {
      for (std::uint32_t& v : inicios) v -= v >= q ? d : 0;
      maior = std::ranges::max(inicios);
    }
    i = j;
  }
  for (std::size_t k = 0; k < inicios.size(); ++k) r.trechos[k].posicao = inicios[k];
  // A zero byte can survive among the last four bytes; without one, find gives the end and the
  // whole text is visible.
  const auto zero = std::ranges::find(r.bytes, std::uint8_t{0});
  r.visivel = static_cast<std::size_t>(zero - r.bytes.begin());
  return r;
}

std::optional<TextoEstilizado> ler_texto_estilizado(const LerObjeto& ler, const ConfigInfo& config,
                                                    std::int16_t id) {
  const auto chave = static_cast<std::uint16_t>(id);
  auto texto = ler(chave, config.tipo_texto);
  if (!texto) return std::nullopt;
  const auto estilo = ler(chave, config.tipo_estilo);
  return montar_texto_estilizado(*texto, estilo ? Span(*estilo) : Span());
}

std::optional<TextoEstilizado> ler_texto_estilizado(const recursos::Recursos& recursos,
                                                    const ConfigInfo& config, std::int16_t id) {
  return ler_texto_estilizado(leitor_do_hub(recursos), config, id);
}

}  // namespace engine::core::info
