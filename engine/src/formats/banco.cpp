#include "formats/banco.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "formats/lzss.hpp"
#include "utf8.hpp"

namespace engine::formats::banco {

namespace {

constexpr std::uint32_t kAssinatura = 0x12345678;
constexpr std::uint64_t kInicioEntradas = 20;
constexpr std::uint64_t kTamanhoEntrada = 8;
// The index's u32 is the record's position minus this.
constexpr std::uint64_t kDesvioRegistro = 14;
constexpr std::uint64_t kCabecalhoRegistro = 10;

std::unexpected<std::string> fora_do_arquivo(std::uint64_t deslocamento) {
  return falha("read outside the file at 0x{:x}", deslocamento);
}

// The path's characters, ill-formed pieces as U+FFFD.
std::u32string pontos_de_codigo(const std::filesystem::path& caminho) {
  std::u32string saida;
  utf8::para_cada(utf8::do_caminho(caminho), [&](char32_t c) { saida.push_back(c); });
  return saida;
}

// Upper case for ASCII and the Latin-1 letters; other letters are kept as they are.
std::string maiusculas(const std::u32string& pontos) {
  std::string s;
  s.reserve(pontos.size());
  for (char32_t c : pontos) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
      utf8::anexar(s, c - 0x20);
    } else if (c == 0xFF) {
      utf8::anexar(s, 0x178);
    } else if (c == 0xB5) {
      utf8::anexar(s, 0x39C);
    } else if (c == 0xDF) {
      s += "SS";
    } else {
      utf8::anexar(s, c);
    }
  }
  return s;
}

std::string nome_do_banco(const std::filesystem::path& caminho) {
  // "dir/" and "/" have no last component; "." and ".." name no bank.
  const std::filesystem::path ultimo = caminho.filename();
  if (ultimo == "." || ultimo == "..") return {};
  return maiusculas(pontos_de_codigo(ultimo));
}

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
  const auto contagem = u32le(ndx, 0);
  if (!contagem) return fora_do_arquivo(0);

  BancoObjetos banco;
  // A count larger than the file can hold must not reserve anything beyond what the file holds.
  const std::uint64_t cabem =
      ndx.size() > kInicioEntradas ? (ndx.size() - kInicioEntradas) / kTamanhoEntrada : 0;
  const auto reserva = static_cast<std::size_t>(std::min<std::uint64_t>(*contagem, cabem));
  banco.registros.reserve(reserva);
  banco.indice.reserve(reserva);

  const Span dados(dat);
  for (std::uint64_t i = 0; i < *contagem; ++i) {
    const std::uint64_t base = kInicioEntradas + kTamanhoEntrada * i;
    const auto posicao = u32le(ndx, base);
    if (!posicao) return fora_do_arquivo(base);
    const auto id = u16le(ndx, base + 4);
    if (!id) return fora_do_arquivo(base + 4);
    if (!cabe(ndx, base + 6, 2)) return falha("NDX truncated");
    const Chave chave{ndx[base + 6], *id};
    const std::uint8_t flags = ndx[base + 7];

    const std::uint64_t p = std::uint64_t{*posicao} + kDesvioRegistro;
    const auto sinal = u32le(dados, p);
    if (!sinal) return fora_do_arquivo(p);
    if (*sinal != kAssinatura) return falha("{}: record without signature at 0x{:x}", nome, p);
    const auto guardados = u32le(dados, p + 6);
    if (!guardados) return fora_do_arquivo(p + 6);
    if (!cabe(dados, p + kCabecalhoRegistro, *guardados)) {
      return falha("{}: record at 0x{:x} runs past the end of the file", nome, p);
    }

    banco.indice.insert_or_assign(chave, banco.registros.size());
    banco.registros.push_back(RegistroBanco{p + kCabecalhoRegistro, *guardados, chave, flags});
  }

  banco.nome = std::move(nome);
  banco.dados = std::move(dat);
  return banco;
}

Resultado<std::optional<Bytes>> BancoObjetos::objeto(std::uint16_t id, std::uint8_t tipo) const {
  const Chave chave{tipo, id};
  const auto achado = indice.find(chave);
  if (achado == indice.end()) return std::optional<Bytes>{};
  // Every entry was checked against the file when the bank was indexed.
  if (achado->second >= registros.size()) erro_interno("bank index points past its records");
  const RegistroBanco& registro = registros[achado->second];
  if (!cabe(dados, registro.inicio, registro.tamanho)) erro_interno("bank record outside its data");
  const Span guardados = Span(dados).subspan(static_cast<std::size_t>(registro.inicio),
                                             static_cast<std::size_t>(registro.tamanho));

  if ((registro.flags & 1U) == 0)
    return std::optional<Bytes>{Bytes(guardados.begin(), guardados.end())};

  const auto tamanho = u16le(guardados, 0);
  if (!tamanho) return fora_do_arquivo(0);
  auto saida = lzss::descomprimir(guardados.subspan(2), *tamanho);
  if (!saida) return falha("{} {}: {}", nome, chave.texto(), saida.error());
  return std::optional<Bytes>{std::move(*saida)};
}

}  // namespace engine::formats::banco
