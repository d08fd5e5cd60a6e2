// Finding and reading files: case-insensitive lookups, safe names, whole-file reads, JSON files
// and string-list objects.

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "recursos/interno.hpp"
#include "recursos/recursos.hpp"

namespace engine::recursos {

namespace fs = std::filesystem;

namespace {

// Full Unicode lower case; ill-formed UTF-8 reads as U+FFFD.
std::string minusculas(const icu::UnicodeString& texto) {
  icu::UnicodeString u(texto);
  // The root locale keeps the result independent of the system language. Under Turkish rules "I"
  // becomes a dotless i, and "FILE" would no longer match "file".
  u.toLower(icu::Locale::getRoot());
  std::string r;
  u.toUTF8String(r);
  return r;
}

std::string minusculas_utf8(std::string_view texto) {
  // ICU takes signed 32-bit lengths, so a longer text gives an empty string instead of a wrapped
  // length.
  if (texto.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return {};
  return minusculas(icu::UnicodeString::fromUTF8(
      icu::StringPiece(texto.data(), static_cast<std::int32_t>(texto.size()))));
}

std::string minusculas_nome(const fs::path& nome) {
#ifdef _WIN32
  // Windows names are already UTF-16 in 16-bit wchar_t units, so ICU can take them without a
  // conversion.
  const std::wstring& w = nome.native();
  if (w.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return {};
  return minusculas(icu::UnicodeString(reinterpret_cast<const char16_t*>(w.data()),
                                       static_cast<std::int32_t>(w.size())));
#else
  return minusculas_utf8(nome.native());
#endif
}

bool eh_separador(char c) {
  return c == '/' || c == '\\';
}

}  // namespace

std::string texto_do_caminho(const fs::path& caminho) {
#ifdef _WIN32
  const std::u8string u = caminho.u8string();
  return std::string(u.begin(), u.end());
#else
  return caminho.native();
#endif
}

fs::path caminho_de(std::string_view utf8) {
#ifdef _WIN32
  // A path built from plain char would be read in the Windows code page; char8_t marks the bytes
  // as UTF-8.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return fs::path(std::string(utf8));
#endif
}

namespace {
std::unexpected<std::string> nome_inseguro(std::string_view nome) {
  return falha("unsafe file name \"{}\": it must stay inside its folder", nome);
}
}  // namespace

// Complements verificar_nome, which sees only the text: canonical follows symbolic links, so a
// plain name that links out of `raiz` is refused here. Both paths must exist, and one that cannot
// be resolved counts as outside.
Resultado<void> verificar_dentro(const fs::path& arquivo, const fs::path& raiz,
                                 std::string_view nome) {
  std::error_code ec;
  const fs::path real = fs::canonical(arquivo, ec);
  if (ec) return nome_inseguro(nome);
  const fs::path real_raiz = fs::canonical(raiz, ec);
  if (ec) return nome_inseguro(nome);
  auto a = real.begin();
  // Compares whole path components, not characters: /jogo/data2/x is outside /jogo/data because
  // "data2" differs from "data", though the text shares a prefix.
  for (auto r = real_raiz.begin(); r != real_raiz.end(); ++r, ++a) {
    if (a == real.end() || *a != *r) return nome_inseguro(nome);
  }
  return {};
}

// Refuses a leading separator, a drive prefix such as "C:" and any ".." piece. It touches no file,
// so callers can run it before building a path from the name.
Resultado<void> verificar_nome(std::string_view nome) {
  bool seguro = true;
  if (!nome.empty() && eh_separador(nome.front())) seguro = false;
  if (nome.size() >= 2 && nome[1] == ':' &&
      ((nome[0] >= 'A' && nome[0] <= 'Z') || (nome[0] >= 'a' && nome[0] <= 'z'))) {
    seguro = false;
  }
  // Both separators count: a backslash separates folders on Windows.
  std::size_t inicio = 0;
  // For "a/../b" the pieces are "a", then ".." at 2 to 4, which stops the loop. "a..b" is one
  // piece and passes. With <=, an empty last piece is visited too, and substr at the very end is
  // still valid.
  while (seguro && inicio <= nome.size()) {
    std::size_t fim = inicio;
    while (fim < nome.size() && !eh_separador(nome[fim])) ++fim;
    if (nome.substr(inicio, fim - inicio) == "..") seguro = false;
    inicio = fim + 1;
  }
  if (!seguro) return nome_inseguro(nome);
  return {};
}

// Walks down one piece at a time, listing each folder and comparing lower-cased names, so
// "Dados/MAPA.BIN" finds "dados/mapa.bin" on a case-sensitive disk. Only '/' separates pieces. If
// two entries differ only in case, the first one listed wins, and that order is unspecified.
std::optional<fs::path> achar_arquivo(const fs::path& pasta, std::string_view caminho) {
  fs::path atual = pasta;
  std::size_t inicio = 0;
  while (inicio <= caminho.size()) {
    std::size_t fim = caminho.find('/', inicio);
    if (fim == std::string_view::npos) fim = caminho.size();
    const std::string_view peca = caminho.substr(inicio, fim - inicio);
    inicio = fim + 1;
    if (peca.empty()) continue;
    // Names never climb out of the folder searched.
    if (peca == "..") return std::nullopt;
    const std::string procurado = minusculas_utf8(peca);
    std::error_code ec;
    fs::directory_iterator it(atual, ec);
    if (ec) return std::nullopt;
    std::optional<fs::path> achado;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) return std::nullopt;
      const fs::path nome = it->path().filename();
      if (minusculas_nome(nome) == procurado) {
        achado = it->path();
        break;
      }
    }
    // A failed increment makes the iterator equal to the end, so the loop can finish without
    // reaching its own check of ec.
    if (ec || !achado) return std::nullopt;
    atual = std::move(*achado);
  }
  std::error_code ec;
  // The last piece may have matched a folder; only a regular file is a result.
  if (!fs::is_regular_file(atual, ec) || ec) return std::nullopt;
  return atual;
}

Resultado<Bytes> ler_bytes(const fs::path& caminho) {
  auto dados = ler_arquivo_inteiro(caminho);
  if (!dados) return falha("{}: {}", texto_do_caminho(caminho), dados.error().message());
  return std::move(*dados);
}

Resultado<json::Json> ler_json(const fs::path& caminho, Rigor rigor) {
  auto bytes = ler_bytes(caminho);
  if (!bytes) return falha(std::move(bytes.error()));
  const std::string_view texto(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!utf8::valido(texto)) {
    return falha("{}: stream did not contain valid UTF-8", texto_do_caminho(caminho));
  }
  if (rigor == Rigor::chaves_unicas) {
    // The strict parse only finds the fault; the value comes from the ordinary parse below.
    if (auto doc = json::analisar_texto(texto); !doc)
      return falha("{}: {}", texto_do_caminho(caminho), doc.error());
  }
  auto valor = json::analisar(texto);
  if (!valor) return falha("{}: {}", texto_do_caminho(caminho), valor.error());
  return std::move(*valor);
}

// Byte 0 is skipped, byte 1 is the count, and each string is a length byte followed by its text.
// With count 2 and then 1 'a' 2 'b' 'c', the lengths are read at 2 and 4 and pos ends at 7. Bytes
// after the last string are ignored, and a zero count gives an empty list.
Resultado<std::vector<Bytes>> ler_lista_de_textos(formats::Span bytes) {
  const auto n = formats::u8(bytes, 1);
  if (!n) return falha("string list without a count");
  std::vector<Bytes> textos;
  textos.reserve(*n);
  std::uint64_t pos = 2;
  for (unsigned i = 0; i < *n; ++i) {
    const auto tamanho = formats::u8(bytes, pos);
    // The length is checked against the span before the iterators are formed, since moving one
    // past the end is undefined.
    if (!tamanho || !formats::cabe(bytes, pos + 1, *tamanho)) {
      return falha("string {} runs past the end of the list", i);
    }
    const auto inicio = bytes.begin() + static_cast<std::ptrdiff_t>(pos + 1);
    textos.emplace_back(inicio, inicio + *tamanho);
    pos += 1 + std::uint64_t{*tamanho};
  }
  return textos;
}

// The zero itself is left out; without one, the whole span is returned.
Bytes texto_ate_nulo(formats::Span bytes) {
  std::size_t fim = 0;
  while (fim < bytes.size() && bytes[fim] != 0) ++fim;
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(fim));
}

}  // namespace engine::recursos
