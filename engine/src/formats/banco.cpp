#include "formats/banco.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "formats/lzss.hpp"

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

constexpr char32_t kSubstituto = 0xFFFD;

#ifdef _WIN32
// UTF-16 with unpaired surrogates replaced.
std::u32string pontos_de_codigo(const std::filesystem::path& caminho) {
  const std::wstring& w = caminho.native();
  std::u32string saida;
  saida.reserve(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    const char32_t c = static_cast<char16_t>(w[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size()) {
      const char32_t d = static_cast<char16_t>(w[i + 1]);
      if (d >= 0xDC00 && d <= 0xDFFF) {
        saida.push_back(0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00));
        ++i;
        continue;
      }
    }
    saida.push_back(c >= 0xD800 && c <= 0xDFFF ? kSubstituto : c);
  }
  return saida;
}
#else
// UTF-8 with each maximal invalid subsequence replaced by one U+FFFD.
std::u32string pontos_de_codigo(const std::filesystem::path& caminho) {
  const std::string& s = caminho.native();
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  std::u32string saida;
  saida.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      saida.push_back(b);
      ++i;
      continue;
    }
    std::size_t seguintes = 0;
    unsigned char min2 = 0x80;
    unsigned char max2 = 0xBF;
    char32_t c = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      seguintes = 1;
      c = b & 0x1FU;
    } else if (b >= 0xE0 && b <= 0xEF) {
      seguintes = 2;
      c = b & 0x0FU;
      if (b == 0xE0) min2 = 0xA0;
      if (b == 0xED) max2 = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      seguintes = 3;
      c = b & 0x07U;
      if (b == 0xF0) min2 = 0x90;
      if (b == 0xF4) max2 = 0x8F;
    } else {
      saida.push_back(kSubstituto);
      ++i;
      continue;
    }
    std::size_t j = 1;
    for (; j <= seguintes && i + j < s.size(); ++j) {
      const unsigned char cont = byte(i + j);
      const unsigned char lo = j == 1 ? min2 : 0x80;
      const unsigned char hi = j == 1 ? max2 : 0xBF;
      if (cont < lo || cont > hi) break;
      c = (c << 6U) | (cont & 0x3FU);
    }
    saida.push_back(j > seguintes ? c : kSubstituto);
    i += j;
  }
  return saida;
}
#endif

void anexar_utf8(std::string& s, char32_t c) {
  const auto b = [](char32_t v) { return static_cast<char>(v); };
  if (c < 0x80) {
    s.push_back(b(c));
  } else if (c < 0x800) {
    s.push_back(b(0xC0 | (c >> 6)));
    s.push_back(b(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(b(0xE0 | (c >> 12)));
    s.push_back(b(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(b(0x80 | (c & 0x3F)));
  } else {
    s.push_back(b(0xF0 | (c >> 18)));
    s.push_back(b(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(b(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(b(0x80 | (c & 0x3F)));
  }
}

std::string texto_de(const std::u32string& pontos) {
  std::string s;
  s.reserve(pontos.size());
  for (char32_t c : pontos) anexar_utf8(s, c);
  return s;
}

// Upper case for ASCII and the Latin-1 letters; other letters are kept as they are.
std::string maiusculas(const std::u32string& pontos) {
  std::string s;
  s.reserve(pontos.size());
  for (char32_t c : pontos) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
      anexar_utf8(s, c - 0x20);
    } else if (c == 0xFF) {
      anexar_utf8(s, 0x178);
    } else if (c == 0xB5) {
      anexar_utf8(s, 0x39C);
    } else if (c == 0xDF) {
      s += "SS";
    } else {
      anexar_utf8(s, c);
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
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) return std::nullopt;
  Bytes dados;
  const auto tamanho = std::filesystem::file_size(arquivo, ec);
  if (!ec) dados.reserve(static_cast<std::size_t>(tamanho));
  char bloco[1 << 16];
  while (f.read(bloco, sizeof bloco) || f.gcount() > 0) {
    const auto lidos = static_cast<std::size_t>(f.gcount());
    dados.insert(dados.end(), bloco, bloco + lidos);
  }
  if (f.bad()) return std::nullopt;
  return dados;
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
  return falha("could not find {}.{}", texto_de(pontos_de_codigo(caminho)), ascii(extensao, false));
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
