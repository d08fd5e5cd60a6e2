#include "formats/hlp/hlp.hpp"

#include <algorithm>
#include <bitset>
#include <type_traits>
#include <utility>

#include "base/utf8.hpp"
#include "formats/hlp/modelo.hpp"

namespace engine::formats::hlp {

namespace {

constexpr std::string_view kTruncado = "HLP truncated";

std::unexpected<std::string> truncado() {
  return falha(std::string(kTruncado));
}

// Pages are numbered by non-negative 16-bit values.
constexpr std::size_t kPaginasPossiveis = 0x8000;

// The short form when the low bit of the first byte is clear, else the long one; either way the
// value is shifted right by one, and a signed form then takes away half the range of the form
// read. The cursor moves only when the whole value is there.
template <class T, auto Curto, auto Longo>
Resultado<T> ler_comprimido(Span dados, std::size_t& cursor) {
  using U = decltype((std::declval<Cursor&>().*Longo)());
  using C = decltype((std::declval<Cursor&>().*Curto)());
  Cursor c(dados, cursor);
  const bool curto = (c.u8() & 1) == 0;
  c.seek(cursor);
  const U v = curto ? U{(c.*Curto)()} : (c.*Longo)();
  if (!c.ok()) return truncado();
  cursor = static_cast<std::size_t>(c.pos());
  const auto sem_sinal = static_cast<U>(v >> 1);
  if constexpr (std::is_signed_v<T>) {
    const auto meio = static_cast<U>(U{1} << (8 * (curto ? sizeof(C) : sizeof(U)) - 2));
    return static_cast<T>(static_cast<U>(sem_sinal - meio));
  }
  return sem_sinal;
}

}  // namespace

Resultado<std::uint16_t> ler_u16(Span dados, std::uint64_t indice) {
  return u16le(dados, indice, kTruncado);
}

Resultado<std::uint32_t> ler_u32(Span dados, std::uint64_t indice) {
  return u32le(dados, indice, kTruncado);
}

Resultado<std::uint16_t> ler_u16_comprimido(Span dados, std::size_t& cursor) {
  return ler_comprimido<std::uint16_t, &Cursor::u8, &Cursor::u16le>(dados, cursor);
}

Resultado<std::int16_t> ler_i16_comprimido(Span dados, std::size_t& cursor) {
  return ler_comprimido<std::int16_t, &Cursor::u8, &Cursor::u16le>(dados, cursor);
}

Resultado<std::uint32_t> ler_u32_comprimido(Span dados, std::size_t& cursor) {
  return ler_comprimido<std::uint32_t, &Cursor::u16le, &Cursor::u32le>(dados, cursor);
}

Resultado<std::int32_t> ler_i32_comprimido(Span dados, std::size_t& cursor) {
  return ler_comprimido<std::int32_t, &Cursor::u16le, &Cursor::u32le>(dados, cursor);
}

Resultado<Diretorio> ler_conteiner(Span bytes) {
  if (bytes.size() < 4) return truncado();
  Cursor c(bytes);
  if (c.u32le() != kMagicHlp) return falha("not a WinHelp help file");
  const std::int32_t d = c.i32le();
  if (!c.ok()) return truncado();
  return ler_diretorio(bytes, d);
}

Resultado<Diretorio> ler_diretorio(Span bytes, std::int64_t d) {
  const auto n = static_cast<std::int64_t>(bytes.size());
  if (d < 0 || d > n || d + 11 > n) return truncado();
  Cursor c(bytes, static_cast<std::uint64_t>(d) + 9);
  if (c.u16le() != kMagicArvore) return falha("invalid HLP directory");
  if (d + 43 > n) return truncado();
  c.skip(2);
  const std::uint64_t tamanho_pagina = c.u16le();
  c.seek(static_cast<std::uint64_t>(d) + 35);
  std::int64_t pagina = c.i16le();
  c.skip(4);
  const std::int16_t niveis = c.i16le();
  const auto primeira = static_cast<std::uint64_t>(d) + 47;
  // Page numbers are 16-bit and d lies inside the file, so a page's start cannot wrap.
  const auto inicio_da = [&](std::int64_t p) {
    return primeira + static_cast<std::uint64_t>(p) * tamanho_pagina;
  };

  // Only the leftmost path: the first child of each index page.
  for (int nivel = 1; nivel < niveis; ++nivel) {
    if (pagina < 0) return truncado();
    c.seek(inicio_da(pagina) + 4);
    pagina = c.i16le();
    if (!c.ok()) return truncado();
  }

  // A page already read ends the walk, and a page's entries never run past its size, so the work
  // is bounded by the pages present in the file, each read once.
  std::bitset<kPaginasPossiveis> lidas;
  Diretorio diretorio;
  for (int folhas = 0; pagina >= 0 && folhas < kMaximoFolhas; ++folhas) {
    if (lidas.test(static_cast<std::size_t>(pagina))) break;
    lidas.set(static_cast<std::size_t>(pagina));
    const std::uint64_t inicio = inicio_da(pagina);
    Cursor cabecalho(bytes, inicio + 2);
    const std::int16_t entradas = cabecalho.i16le();
    cabecalho.skip(2);
    const std::int16_t proxima = cabecalho.i16le();
    if (!cabecalho.ok()) return truncado();
    const Span resto = bytes.subspan(static_cast<std::size_t>(inicio));
    Cursor e(resto.first(static_cast<std::size_t>(std::min<std::uint64_t>(
                 std::max<std::uint64_t>(tamanho_pagina, 8), resto.size()))),
             8);
    for (int i = 0; i < entradas; ++i) {
      const Span nome = e.texto_z();
      if (!e.ok()) return falha("unterminated name in the directory");
      const std::int32_t offset = e.i32le();
      if (!e.ok()) return truncado();
      diretorio.insert_or_assign(como_utf8(nome), offset);
    }
    pagina = proxima;
  }
  return diretorio;
}

Resultado<Span> ArquivoHlp::arquivo_interno(Span bytes, const Diretorio& diretorio,
                                            std::string_view nome) {
  auto it = diretorio.find(std::string(nome));
  if (it == diretorio.end()) return falha("internal file {} does not exist", nome);
  if (it->second < 0) return truncado();
  Cursor c(bytes, static_cast<std::uint64_t>(it->second) + 4);
  const std::int32_t usado = c.i32le();
  if (!c.ok()) return truncado();
  c.skip(1);
  const Span dados = c.bytes(static_cast<std::uint64_t>(usado));
  if (usado < 0 || !c.ok()) return falha("{} truncated", nome);
  return dados;
}

Resultado<Span> ArquivoHlp::arquivo_interno(std::string_view nome) const {
  return arquivo_interno(Span(dados), diretorio, nome);
}

Resultado<std::string> ler_titulo(Span bytes) {
  auto diretorio = ler_conteiner(bytes);
  if (!diretorio) return std::unexpected(std::move(diretorio.error()));
  auto system = ArquivoHlp::arquivo_interno(bytes, *diretorio, "|SYSTEM");
  if (!system) return std::unexpected(std::move(system.error()));
  return ler_system(*system);
}

Resultado<std::string> ler_system(Span dados) {
  Cursor c(dados);
  const std::uint16_t magic = c.u16le();
  if (!c.ok()) return truncado();
  if (magic != kMagicSystem) return falha("invalid |SYSTEM");
  const std::uint16_t menor = c.u16le();
  if (!c.ok()) return truncado();
  if (menor > kMenorMaximoHc30) {
    return falha("WinHelp 3.1 help (|SYSTEM minor {}) not supported; only HC30", menor);
  }
  return como_latin1(ate_nul(dados, 12));
}

Resultado<TabelaFrases> ler_frases(const ArquivoHlp& arquivo) {
  auto interno = arquivo.arquivo_interno("|Phrases");
  if (!interno) return TabelaFrases{};
  const Span dados = *interno;
  Cursor c(dados);
  const std::size_t n = c.u16le();
  c.skip(2);
  // All N + 1 offsets must be there before anything is reserved for them.
  Cursor offsets(c.bytes(2 * std::uint64_t{n} + 2));
  if (!c.ok()) return truncado();

  // Offsets must not decrease, so the copies together never exceed the data's size.
  TabelaFrases frases;
  frases.reserve(n);
  std::size_t inicio = std::size_t{offsets.u16le()} + 4;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t fim = std::size_t{offsets.u16le()} + 4;
    if (fim < inicio || fim > dados.size()) return falha("|Phrases truncated");
    frases.emplace_back(dados.begin() + static_cast<std::ptrdiff_t>(inicio),
                        dados.begin() + static_cast<std::ptrdiff_t>(fim));
    inicio = fim;
  }
  return frases;
}

std::vector<std::string> ler_nomes_de_fontes(Span dados, std::uint64_t inicio,
                                             std::uint64_t largura, std::uint16_t quantidade) {
  std::vector<std::string> nomes(quantidade);
  // Past these bounds no record fits; within them start + i x width (i < 2^16) cannot wrap.
  if (largura == 0 || largura > dados.size() || inicio > dados.size()) return nomes;
  for (std::uint64_t i = 0; i < quantidade; ++i) {
    const std::uint64_t pos = inicio + i * largura;
    if (!cabe(dados, pos, largura)) continue;
    Span registro = dados.subspan(static_cast<std::size_t>(pos), static_cast<std::size_t>(largura));
    nomes[static_cast<std::size_t>(i)] = como_utf8(ate_nul(registro, 0));
  }
  return nomes;
}

Resultado<std::vector<FonteHlp>> ler_fontes(const ArquivoHlp& arquivo) {
  auto interno = arquivo.arquivo_interno("|FONT");
  if (!interno) return std::vector<FonteHlp>{};
  const Span dados = *interno;
  Cursor c(dados);
  const std::uint16_t quantidade_nomes = c.u16le();
  const std::uint16_t quantidade = c.u16le();
  const std::uint16_t a = c.u16le();
  const std::uint16_t b = c.u16le();
  if (!c.ok()) return truncado();
  const std::uint64_t largura =
      (b < a || quantidade_nomes == 0)
          ? 0
          : std::uint64_t{static_cast<std::uint16_t>(b - a)} / quantidade_nomes;
  const std::vector<std::string> nomes = ler_nomes_de_fontes(dados, a, largura, quantidade_nomes);

  std::vector<FonteHlp> fontes;
  c.seek(b);
  // Each descriptor needs at least 8 bytes, so nothing is reserved for ones that are not there.
  fontes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(quantidade, c.resta() / 8)));
  for (std::uint64_t i = 0; i < quantidade; ++i) {
    // Bytes 8 to 10, the background colour, are not read and may be missing.
    Cursor d(c.bytes(std::min<std::uint64_t>(11, c.resta())));
    const std::uint8_t atributos = d.u8();
    FonteHlp fonte;
    fonte.meios_pontos = d.u8();
    fonte.familia = d.u8();
    const std::uint16_t face = d.u16le();
    fonte.cor = {d.u8(), d.u8(), d.u8()};
    if (!c.ok() || !d.ok()) return truncado();
    if (face < nomes.size()) fonte.nome = nomes[face];
    fonte.negrito = (atributos & 0x01) != 0;
    fonte.italico = (atributos & 0x02) != 0;
    fonte.sublinhado = (atributos & 0x04) != 0;
    fontes.push_back(std::move(fonte));
  }
  return fontes;
}

}  // namespace engine::formats::hlp
