/*
 * Opens an object bank, an NDX index beside a DAT data file, and hands out its objects by type and
 * id. Opening reads both files whole and checks every indexed record against the DAT, so a bad
 * index fails there and later lookups can slice the data directly. The bank keeps the DAT bytes
 * and stores offsets into them. Unpacking waits until an object is asked for and is repeated on
 * each request, so damaged packed data shows up only then.
 */
#include "formats/banco.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/utf8.hpp"
#include "formats/lzss.hpp"

namespace engine::formats::banco {

namespace {

constexpr std::uint32_t kAssinatura = 0x12345678;
constexpr std::uint64_t kInicioEntradas = 20;
// An index entry is a u32 position, a u16 id, a u8 type and a u8 of flags.
constexpr std::uint64_t kTamanhoEntrada = 8;
// The index's u32 is the record's position minus this.
constexpr std::uint64_t kDesvioRegistro = 14;
// Signature (4 bytes), two skipped bytes and the stored size (4 bytes) come before a record's
// data.
constexpr std::uint64_t kCabecalhoRegistro = 10;

std::unexpected<std::string> fora_do_arquivo(std::uint64_t deslocamento) {
  return falha("read outside the file at 0x{:x}", deslocamento);
}

// Full Unicode upper case (so "ß" becomes "SS"), whatever the script; ill-formed pieces of the
// path become U+FFFD first.
std::string maiusculas(const std::filesystem::path& caminho) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8::corrigir(utf8::do_caminho(caminho)));
  u.toUpper(icu::Locale::getRoot());
  std::string s;
  u.toUTF8String(s);
  return s;
}

std::string nome_do_banco(const std::filesystem::path& caminho) {
  // "dir/" and "/" have no last component; "." and ".." name no bank.
  const std::filesystem::path ultimo = caminho.filename();
  if (ultimo == "." || ultimo == "..") return {};
  return maiusculas(ultimo);
}

// Changes ASCII letters only, independent of the locale; other bytes pass through unchanged.
std::string ascii(std::string_view s, bool maiuscula) {
  std::string r(s);
  for (char& c : r) {
    if (maiuscula && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!maiuscula && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

// The whole of a regular file, or nothing when it cannot be read.
std::optional<Bytes> ler_inteiro(const std::filesystem::path& arquivo) {
  std::error_code ec;
  // Only regular files: a folder or a pipe of that name does not count.
  if (!std::filesystem::is_regular_file(arquivo, ec) || ec) return std::nullopt;
  auto dados = ler_arquivo_inteiro(arquivo);
  if (!dados) return std::nullopt;
  return std::move(*dados);
}

}  // namespace

std::string Chave::texto() const {
  return fmt::format("Chave {{ tipo: {}, id: {} }}", tipo, id);
}

Resultado<Bytes> ler_arquivo_com_extensao(const std::filesystem::path& caminho,
                                          std::string_view extensao) {
  // The upper-case extension is tried first, then the lower-case one, which matters where file
  // names are case-sensitive: "ndx" looks for .NDX, then .ndx. A file that exists but cannot be
  // read counts as not found.
  for (bool maiuscula : {true, false}) {
    auto candidato = caminho;
    candidato.replace_extension(ascii(extensao, maiuscula));
    if (auto dados = ler_inteiro(candidato)) return std::move(*dados);
  }
  return falha("could not find {}.{}", utf8::do_caminho(caminho), ascii(extensao, false));
}

Resultado<BancoObjetos> BancoObjetos::abrir(const std::filesystem::path& caminho) {
  std::string nome_banco = nome_do_banco(caminho);
  auto ndx = ler_arquivo_com_extensao(caminho, "ndx");
  if (!ndx) return std::unexpected(std::move(ndx.error()));
  auto dat = ler_arquivo_com_extensao(caminho, "dat");
  if (!dat) return std::unexpected(std::move(dat.error()));
  return ler_indice(std::move(nome_banco), *ndx, std::move(*dat));
}

Resultado<BancoObjetos> BancoObjetos::ler_indice(std::string nome, Span ndx, Bytes dat) {
  const auto assinatura = u32le(dat, 0);
  if (!assinatura) return fora_do_arquivo(0);
  if (*assinatura != kAssinatura) return falha("{}.DAT: invalid signature", nome);
  Cursor indice(ndx);
  const std::uint32_t contagem = indice.u32le();
  if (!indice.ok()) return fora_do_arquivo(0);

  BancoObjetos banco;
  // A count larger than the file can hold must not reserve anything beyond what the file holds.
  const std::uint64_t cabem =
      ndx.size() > kInicioEntradas ? (ndx.size() - kInicioEntradas) / kTamanhoEntrada : 0;
  const auto reserva = static_cast<std::size_t>(std::min<std::uint64_t>(contagem, cabem));
  banco.registros.reserve(reserva);
  banco.indice.reserve(reserva);

  const Span dados(dat);
  // The count fills the first 4 bytes; the rest of the 20-byte header is passed over unread.
  indice.seek(kInicioEntradas);
  for (std::uint64_t i = 0; i < contagem; ++i) {
    // Each field's own offset goes into the message of a read past the end.
    const std::uint64_t base = kInicioEntradas + kTamanhoEntrada * i;
    const std::uint32_t posicao = indice.u32le();
    if (!indice.ok()) return fora_do_arquivo(base);
    const std::uint16_t id = indice.u16le();
    if (!indice.ok()) return fora_do_arquivo(base + 4);
    const std::uint8_t tipo = indice.u8();
    const std::uint8_t flags = indice.u8();
    if (!indice.ok()) return falha("NDX truncated");
    const Chave chave{tipo, id};

    // Added in 64 bits, so a position near the u32 limit cannot wrap round to a valid offset. A
    // stored position of 6 puts the record at byte 20.
    const std::uint64_t p = std::uint64_t{posicao} + kDesvioRegistro;
    Cursor registro(dados, p);
    const std::uint32_t sinal = registro.u32le();
    if (!registro.ok()) return fora_do_arquivo(p);
    if (sinal != kAssinatura) return falha("{}: record without signature at 0x{:x}", nome, p);
    registro.skip(2);
    const std::uint32_t guardados = registro.u32le();
    // The size field follows the signature and the two skipped bytes, hence offset 6 in the
    // message.
    if (!registro.ok()) return fora_do_arquivo(p + 6);
    // Skipping the data proves that all of it lies inside the file, which `objeto` relies on.
    registro.skip(guardados);
    if (!registro.ok()) return falha("{}: record at 0x{:x} runs past the end of the file", nome, p);

    // Must run before the `push_back`, while the record count is still the new record's position.
    // When a key repeats, the last entry wins; the earlier record stays in the list but can no
    // longer be looked up.
    banco.indice.insert_or_assign(chave, banco.registros.size());
    banco.registros.push_back(RegistroBanco{p + kCabecalhoRegistro, guardados, chave, flags});
  }

  banco.nome = std::move(nome);
  // Moved only after the loop, because `dados` views these bytes while the records are being
  // checked.
  banco.dados = std::move(dat);
  return banco;
}

Resultado<std::optional<Bytes>> BancoObjetos::objeto(std::uint16_t id, std::uint8_t tipo) const {
  const Chave chave{tipo, id};
  const auto achado = indice.find(chave);
  // An absent object is a success holding nothing, so callers can tell it from a damaged one,
  // which is an error.
  if (achado == indice.end()) return std::optional<Bytes>{};
  // Every entry was checked against the file when the bank was indexed.
  if (achado->second >= registros.size()) erro_interno("bank index points past its records");
  const RegistroBanco& registro = registros[achado->second];
  if (!cabe(dados, registro.inicio, registro.tamanho)) erro_interno("bank record outside its data");
  const Span guardados = Span(dados).subspan(static_cast<std::size_t>(registro.inicio),
                                             static_cast<std::size_t>(registro.tamanho));

  // Bit 0 of the flags marks packed data; without it the stored bytes are copied out as they are.
  if ((registro.flags & 1U) == 0)
    return std::optional<Bytes>{Bytes(guardados.begin(), guardados.end())};

  // Packed data starts with its u16 little-endian unpacked size, and the LZSS stream follows from
  // byte 2. Bytes 00 10 ask for 4096 bytes.
  const auto tamanho = u16le(guardados, 0);
  if (!tamanho) return fora_do_arquivo(0);
  auto saida = lzss::descomprimir(guardados.subspan(2), *tamanho);
  if (!saida) return falha("{} {}: {}", nome, chave.texto(), saida.error());
  return std::optional<Bytes>{std::move(*saida)};
}

}  // namespace engine::formats::banco
