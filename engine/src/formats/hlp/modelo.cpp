/*
 * Turns the raw bytes of a help file into an `ArquivoHlp` and answers look-ups on it. `abrir`
 * keeps the bytes first and then reads the parts in the order they depend on one another, stopping
 * at the first error. Context and topic numbers are both translated to a position in |TOPIC, and
 * `topico_da_posicao` turns that into an index into `topicos`. Keywords are not read by `abrir`:
 * `ler_palavras_chave` walks their tree on request and returns views into the bytes held by the
 * file.
 */
#include "formats/hlp/modelo.hpp"

#include <algorithm>
#include <bitset>
#include <utility>

namespace engine::formats::hlp {

namespace {

constexpr std::string_view kTruncado = "HLP truncated";

std::unexpected<std::string> truncado() {
  return falha(std::string(kTruncado));
}

// Pages are numbered by non-negative 16-bit values.
constexpr std::size_t kPaginasPossiveis = 0x8000;
// Page 0 starts right after the tree's header, so with pages of 2048 bytes page 3 starts at 38 + 3
// * 2048 = 6182.
constexpr std::uint64_t kCabecalhoArvorePalavras = 38;

// A file without |CTXOMAP is accepted and leaves the map empty, but one whose pairs end before the
// declared count is refused.
Resultado<void> ler_mapa_contextos(ArquivoHlp& arquivo) {
  auto interno = arquivo.arquivo_interno("|CTXOMAP");
  if (!interno) return {};
  const Span dados = *interno;
  Cursor c(dados);
  const std::uint16_t n = c.u16le();
  if (!c.ok()) return truncado();
  for (std::uint16_t i = 0; i < n; ++i) {
    const std::uint32_t contexto = c.u32le();
    const std::uint32_t posicao = c.u32le();
    if (!c.ok()) return truncado();
    // A context listed twice keeps its last position.
    arquivo.mapa_contextos.insert_or_assign(contexto, posicao);
  }
  return {};
}

// Has no count to check against: whole 4-byte values are taken until fewer than four bytes are
// left, so 10 bytes give two entries. The place of a value in the list is its topic number, so
// none may be dropped or reordered.
void ler_mapa_topicos(ArquivoHlp& arquivo) {
  auto interno = arquivo.arquivo_interno("|TOMAP");
  if (!interno) return;
  Cursor c(*interno);
  arquivo.mapa_topicos.reserve(interno->size() / 4);
  while (c.cabe(4)) arquivo.mapa_topicos.push_back(c.u32le());
}

}  // namespace

std::unordered_map<std::uint32_t, std::size_t> ArquivoHlp::indexar_posicoes(
    const std::vector<TopicoHlp>& topicos) {
  std::unordered_map<std::uint32_t, std::size_t> indice;
  indice.reserve(topicos.size());
  for (std::size_t i = 0; i < topicos.size(); ++i) indice.insert_or_assign(topicos[i].posicao, i);
  return indice;
}

// The hash index answers exact positions; the binary search serves positions inside a topic. With
// topics at 12, 100 and 300, position 250 gives index 1, since the first topic after it is index
// 2, and position 5 gives none.
std::optional<std::size_t> ArquivoHlp::topico_da_posicao(std::uint32_t posicao) const {
  if (auto it = indice_posicoes.find(posicao); it != indice_posicoes.end()) return it->second;
  // Positions increase along the list, so the last one at or before `posicao` is found by halves.
  const auto depois = std::ranges::upper_bound(topicos, posicao, {}, &TopicoHlp::posicao);
  if (depois == topicos.begin()) return std::nullopt;
  return static_cast<std::size_t>(depois - topicos.begin() - 1);
}

std::optional<std::size_t> ArquivoHlp::topico_do_contexto(std::uint32_t contexto) const {
  const auto it = mapa_contextos.find(contexto);
  if (it == mapa_contextos.end()) return std::nullopt;
  return topico_da_posicao(it->second);
}

std::optional<std::size_t> ArquivoHlp::topico_do_numero(std::uint32_t numero) const {
  // Topic numbers come from the file's own text, so one past the end of the map is an ordinary
  // "not found".
  if (numero >= mapa_topicos.size()) return std::nullopt;
  return topico_da_posicao(mapa_topicos[numero]);
}

Resultado<ArquivoHlp> abrir(Bytes bytes) {
  ArquivoHlp arquivo;
  // The bytes go in before anything is parsed, since `arquivo_interno` hands out views into
  // `dados` by way of `diretorio`; both must be set before the first internal file is asked for.
  arquivo.dados = std::move(bytes);
  auto diretorio = ler_conteiner(arquivo.dados);
  if (!diretorio) return std::unexpected(std::move(diretorio.error()));
  arquivo.diretorio = std::move(*diretorio);

  auto system = arquivo.arquivo_interno("|SYSTEM");
  if (!system) return std::unexpected(std::move(system.error()));
  auto titulo = ler_system(*system);
  if (!titulo) return std::unexpected(std::move(titulo.error()));
  arquivo.titulo = std::move(*titulo);

  // The phrase table is needed just to expand the topic text, so it is passed to `ler_topicos` and
  // not kept in the result.
  auto frases = ler_frases(arquivo);
  if (!frases) return std::unexpected(std::move(frases.error()));
  auto fontes = ler_fontes(arquivo);
  if (!fontes) return std::unexpected(std::move(fontes.error()));
  arquivo.fontes = std::move(*fontes);
  auto topicos = ler_topicos(arquivo, *frases);
  if (!topicos) return std::unexpected(std::move(topicos.error()));
  arquivo.topicos = std::move(*topicos);
  // Holds indices into `topicos`, so it has to be rebuilt if that list is ever reordered or
  // changed in length.
  arquivo.indice_posicoes = ArquivoHlp::indexar_posicoes(arquivo.topicos);

  if (auto ok = ler_mapa_contextos(arquivo); !ok) return std::unexpected(std::move(ok.error()));
  ler_mapa_topicos(arquivo);
  return arquivo;
}

// Goes down from the root to the first leaf, then follows the leaves' links to the next page. Each
// entry is a word ending in NUL, a 16-bit count and a 32-bit offset into |KWDATA, where that many
// 4-byte positions lie.
Resultado<std::vector<PalavraChaveHlp>> ler_palavras_chave(const ArquivoHlp& arquivo) {
  auto arvore = arquivo.arquivo_interno("|KWBTREE");
  auto dados = arquivo.arquivo_interno("|KWDATA");
  if (!arvore || !dados) return std::vector<PalavraChaveHlp>{};
  const Span a = *arvore;
  Cursor c(a);
  const std::uint16_t magic = c.u16le();
  if (!c.ok()) return truncado();
  if (magic != kMagicArvore) return falha("invalid |KWBTREE");
  // The last header field used is the 16-bit level count at offset 32, so 34 bytes make the
  // unchecked dereferences below valid.
  if (a.size() < 34) return truncado();
  const std::uint64_t tamanho_pagina = *u16le(a, 4);
  std::int64_t pagina = *i16le(a, 26);
  const std::int16_t niveis = *i16le(a, 32);
  // Page numbers are 16-bit, so a page's start stays far inside 64 bits.
  const auto inicio_da = [&](std::int64_t p) {
    return kCabecalhoArvorePalavras + static_cast<std::uint64_t>(p) * tamanho_pagina;
  };

  // Each level above the leaves is crossed through the page number at offset 4 of the page. With 3
  // levels this runs twice; with one, the root is itself the leaf. A negative page is an error
  // here, while in the leaf chain below it is the normal end.
  for (int nivel = 1; nivel < niveis; ++nivel) {
    if (pagina < 0 || !cabe(a, inicio_da(pagina), 6)) return truncado();
    pagina = *i16le(a, inicio_da(pagina) + 4);
  }

  std::bitset<kPaginasPossiveis> lidas;
  std::vector<PalavraChaveHlp> palavras;
  for (int folhas = 0; pagina >= 0 && folhas < kMaximoFolhas; ++folhas) {
    // A link back to an earlier leaf ends the chain and keeps the words read so far. `pagina` is
    // between 0 and 32767 here, so it always fits the bitset.
    if (lidas.test(static_cast<std::size_t>(pagina))) break;
    lidas.set(static_cast<std::size_t>(pagina));
    const std::uint64_t inicio = inicio_da(pagina);
    // A leaf's header takes 8 bytes: two skipped, the entry count, two more skipped, then the next
    // page. Once it has been read, `inicio` + 8 is known to lie within the tree, which the
    // `subspan` below relies on.
    Cursor cabecalho(a, inicio + 2);
    const auto entradas = static_cast<std::int16_t>(cabecalho.u16le());
    cabecalho.skip(2);
    const std::int16_t proxima = cabecalho.i16le();
    if (!cabecalho.ok()) return truncado();
    // The entries never run past the page, so each byte of the tree is read once.
    const Span resto = a.subspan(static_cast<std::size_t>(inicio));
    Cursor e(resto.first(static_cast<std::size_t>(std::min<std::uint64_t>(
                 std::max<std::uint64_t>(tamanho_pagina, 8), resto.size()))),
             8);
    // A negative count reads no entries, and the chain still goes on to the next leaf.
    for (int i = 0; i < entradas; ++i) {
      const Span palavra = e.texto_z();
      if (!e.ok()) return falha("unterminated word in |KWBTREE");
      const std::uint16_t m = e.u16le();
      const std::uint32_t offset = e.u32le();
      if (!e.ok()) return truncado();
      // Widened before the product and checked before the view is made, since `PosicoesHlp` does
      // no checking when indexed.
      const std::uint64_t bytes = 4 * std::uint64_t{m};
      if (!cabe(*dados, offset, bytes)) return truncado();
      palavras.push_back({como_latin1(palavra),
                          PosicoesHlp(dados->subspan(offset, static_cast<std::size_t>(bytes)))});
    }
    pagina = proxima;
  }
  return palavras;
}

}  // namespace engine::formats::hlp
