// References into the game's files: recognising and checking reference objects of data files, and
// replacing them by the texts or data they name.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "formats/hlp/hlp.hpp"
#include "formats/janela/janela.hpp"
#include "formats/ne.hpp"
#include "formats/texto.hpp"
#include "recursos/recursos.hpp"

namespace engine::recursos {

namespace {

using json::Json;

constexpr std::uint64_t kMaximoU16 = 0xFFFF;

bool tem(const Json& objeto, std::string_view chave) {
  return objeto.contains(chave);
}

// A missing key and a value of another type give the same answer, which lets de_json pass over
// ordinary objects that happen to use the same key.
bool eh_texto(const Json& objeto, std::string_view chave) {
  const auto it = objeto.find(chave);
  return it != objeto.end() && it->is_string();
}

Resultado<std::string> ler_texto(const Json& objeto, std::string_view chave) {
  const auto it = objeto.find(chave);
  if (it == objeto.end() || !it->is_string()) return falha("missing \"{}\" (text)", chave);
  return it->get<std::string>();
}

Resultado<std::uint16_t> ler_u16(const Json& objeto, std::string_view chave) {
  auto n = ler_numero(objeto, chave);
  if (!n) return falha(std::move(n.error()));
  // Without this test the cast would keep the low 16 bits, and 65536 would turn into 0.
  if (*n > kMaximoU16) return falha("\"{}\" too large", chave);
  return static_cast<std::uint16_t>(*n);
}

// Digits of `base` only, the whole text, within 64 bits.
std::optional<std::uint64_t> digitos(std::string_view t, int base) {
  if (t.empty()) return std::nullopt;
  std::uint64_t valor = 0;
  // from_chars takes no leading space, plus sign or "0x", and stops at the first character that is
  // no digit. "12a" therefore parses as 12 with `fim` before the end and is refused, as is a value
  // past 64 bits.
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), valor, base);
  if (erro != std::errc() || fim != t.data() + t.size()) return std::nullopt;
  return valor;
}

std::optional<std::uint64_t> numero_de_texto(std::string_view t) {
  // The length test sends a bare "0x" to the decimal branch, which stops at the x and refuses it.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    std::string_view resto = t.substr(2);
    // One plus sign is allowed after the prefix, so "0x+1F" is 31, while "+0x1F" takes the decimal
    // branch and fails.
    if (resto.starts_with('+')) resto.remove_prefix(1);
    return digitos(resto, 16);
  }
  if (t.starts_with('+')) t.remove_prefix(1);
  return digitos(t, 10);
}

// A missing member gives an empty optional; one that is no text or lacks the "{}" placeholder is
// an error, so the resolved text always has a place to go.
Resultado<std::optional<std::string>> ler_formato(const Json& objeto) {
  const auto it = objeto.find("formato");
  if (it == objeto.end()) return std::optional<std::string>();
  if (!it->is_string() || it->get_ref<const std::string&>().find("{}") == std::string::npos)
    return falha("\"formato\" must be a text with {}");
  return std::optional<std::string>(it->get<std::string>());
}

template <std::size_t N>
Resultado<void> verificar_chaves(const Json& objeto,
                                 const std::array<std::string_view, N>& aceitas) {
  for (const auto& [chave, valor] : objeto.items()) {
    // Keys that begin with an underscore pass unchecked. The emptiness test guards front(), and an
    // empty key is then refused as unknown.
    if (!chave.empty() && chave.front() == '_') continue;
    if (std::ranges::find(aceitas, std::string_view(chave)) == aceitas.end())
      return falha("unknown key \"{}\" in a text reference", chave);
  }
  return {};
}

constexpr std::array<std::string_view, 6> kChavesExe{"exe",     "segmento",  "offset",
                                                     "tamanho", "pecas_8x8", "formato"};
constexpr std::array<std::string_view, 3> kChavesHlp{"hlp", "campo", "formato"};
// The two bank tables differ in one key, "indice" or "objeto", so a reference that mixes one kind
// with the other's selector is refused.
constexpr std::array<std::string_view, 5> kChavesTextos{"banco", "tipo", "id", "indice", "formato"};
constexpr std::array<std::string_view, 5> kChavesJanela{"banco", "tipo", "id", "objeto", "formato"};

// The order of the reads decides which error is reported when several members are wrong; unknown
// keys come after the required members.
Resultado<Referencia> ler_exe(const Json& o) {
  Referencia::Exe r;
  if (const auto it = o.find("pecas_8x8"); it != o.end()) {
    const auto erro = [] { return falha("\"pecas_8x8\" must be a list of names (or null)"); };
    if (!it->is_array()) return erro();
    std::vector<std::optional<std::string>> nomes;
    nomes.reserve(it->size());
    for (const auto& e : *it) {
      if (e.is_null()) {
        // A null keeps its place in the list: a piece's position gives its byte offset, so
        // dropping the null would shift each piece after it.
        nomes.emplace_back();
      } else if (e.is_string()) {
        nomes.emplace_back(e.get<std::string>());
      } else {
        return erro();
      }
    }
    r.pecas_8x8 = std::move(nomes);
  }
  // Left empty when absent, which later means that the text runs up to the first zero byte.
  if (tem(o, "tamanho")) {
    auto tamanho = ler_numero(o, "tamanho");
    if (!tamanho) return falha(std::move(tamanho.error()));
    r.tamanho = *tamanho;
  }
  auto exe = ler_texto(o, "exe");
  if (!exe) return falha(std::move(exe.error()));
  r.exe = std::move(*exe);
  auto segmento = ler_u16(o, "segmento");
  if (!segmento) return falha(std::move(segmento.error()));
  r.segmento = *segmento;
  auto offset = ler_numero(o, "offset");
  if (!offset) return falha(std::move(offset.error()));
  r.offset = *offset;
  auto chaves = verificar_chaves(o, kChavesExe);
  if (!chaves) return falha(std::move(chaves.error()));
  auto formato = ler_formato(o);
  if (!formato) return falha(std::move(formato.error()));
  r.formato = std::move(*formato);
  return Referencia{std::move(r)};
}

Resultado<Referencia> ler_hlp(const Json& o) {
  Referencia::Hlp r;
  // "campo" is required although it can hold a single value and is not stored in the result.
  auto campo = ler_texto(o, "campo");
  if (!campo) return falha(std::move(campo.error()));
  if (*campo != "titulo") return falha("\"campo\" of an \"hlp\" reference can only be \"titulo\"");
  auto hlp = ler_texto(o, "hlp");
  if (!hlp) return falha(std::move(hlp.error()));
  r.hlp = std::move(*hlp);
  auto chaves = verificar_chaves(o, kChavesHlp);
  if (!chaves) return falha(std::move(chaves.error()));
  auto formato = ler_formato(o);
  if (!formato) return falha(std::move(formato.error()));
  r.formato = std::move(*formato);
  return Referencia{std::move(r)};
}

Resultado<Referencia> ler_banco(const Json& o) {
  auto banco = ler_texto(o, "banco");
  if (!banco) return falha(std::move(banco.error()));
  auto id = ler_u16(o, "id");
  if (!id) return falha(std::move(id.error()));
  // Read ahead of the selector because it decides which selector is required and which keys are
  // accepted.
  auto tipo = ler_numero(o, "tipo");
  if (!tipo) return falha(std::move(tipo.error()));
  if (*tipo == 0) {
    auto objeto = ler_numero(o, "objeto");
    if (!objeto) return falha(std::move(objeto.error()));
    auto chaves = verificar_chaves(o, kChavesJanela);
    if (!chaves) return falha(std::move(chaves.error()));
    auto formato = ler_formato(o);
    if (!formato) return falha(std::move(formato.error()));
    return Referencia{Referencia::Janela{std::move(*banco), *id, *objeto, std::move(*formato)}};
  }
  if (*tipo == 4) {
    auto indice = ler_numero(o, "indice");
    if (!indice) return falha(std::move(indice.error()));
    auto chaves = verificar_chaves(o, kChavesTextos);
    if (!chaves) return falha(std::move(chaves.error()));
    auto formato = ler_formato(o);
    if (!formato) return falha(std::move(formato.error()));
    return Referencia{Referencia::Textos{std::move(*banco), *id, *indice, std::move(*formato)}};
  }
  // Other kinds are an error instead of plain data, since de_json has already taken the object for
  // a reference.
  return falha("reference to object type {}: only 4 (string list) and 0 (window layout)", *tipo);
}

// The resolved text in place of the first "{}" of `formato`.
std::string aplicar_formato(std::string texto, const std::optional<std::string>& formato) {
  if (!formato) return texto;
  std::string r = *formato;
  const std::size_t pos = r.find("{}");
  if (pos == std::string::npos) return texto;  // refused when the reference was read
  r.replace(pos, 2, texto);
  return r;
}

Json como_texto(formats::Span bytes, const std::optional<std::string>& formato) {
  return Json(aplicar_formato(formats::texto::latin1_para_utf8(bytes), formato));
}

// Window-layout kinds whose elements carry a text.
bool tipo_com_texto(std::uint8_t tipo) {
  return tipo == 5 || tipo == 9 || tipo == 16 || tipo == 17 || tipo == 18;
}

}  // namespace

Resultado<std::uint64_t> ler_numero(const Json& objeto, std::string_view chave) {
  const auto it = objeto.find(chave);
  if (it == objeto.end()) return falha("missing \"{}\"", chave);
  const Json& v = *it;
  // Comes before the signed test, which also accepts unsigned values; read as signed, a number
  // above 2^63 - 1 would turn negative.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    // A signed value need not be negative, since JSON built in code from a signed integer is
    // stored as signed.
    if (n >= 0) return static_cast<std::uint64_t>(n);
    return falha("\"{}\" is not a positive integer", chave);
  }
  // Only floating-point numbers are left here, and they are refused even when whole, such as 3.0.
  if (v.is_number()) return falha("\"{}\" is not a positive integer", chave);
  if (v.is_string()) {
    const auto& t = v.get_ref<const std::string&>();
    if (auto n = numero_de_texto(t)) return *n;
    return falha("invalid \"{}\": {}", chave, t);
  }
  return falha("\"{}\" must be a number or a hexadecimal text", chave);
}

Resultado<std::optional<Referencia>> Referencia::de_json(const Json& objeto) {
  if (!objeto.is_object()) return std::optional<Referencia>();
  // This test only recognises a reference; the readers below validate it. An "exe" text without
  // "segmento" stays ordinary data, but with "segmento" and no "offset" it is a malformed
  // reference and an error.
  const bool eh_referencia =
      (eh_texto(objeto, "exe") && tem(objeto, "segmento")) ||
      (eh_texto(objeto, "banco") && tem(objeto, "tipo") && tem(objeto, "id")) ||
      eh_texto(objeto, "hlp");
  if (!eh_referencia) return std::optional<Referencia>();
  // When the keys of several kinds are present, "exe" goes first, then "hlp". Such a mix is
  // refused by the chosen reader, either as an unknown key or for a member of the wrong type.
  Resultado<Referencia> r = tem(objeto, "exe")   ? ler_exe(objeto)
                            : tem(objeto, "hlp") ? ler_hlp(objeto)
                                                 : ler_banco(objeto);
  if (!r) return falha(std::move(r.error()));
  return std::optional<Referencia>(std::move(*r));
}

std::string descrever_referencia(const Referencia& referencia) {
  // std::visit needs a handler for every alternative, so a new kind of reference does not compile
  // until it is described here.
  struct Descrever {
    std::string operator()(const Referencia::Textos& r) const {
      return fmt::format("{} 4/{}[{}]", r.banco, r.id, r.indice);
    }
    std::string operator()(const Referencia::Janela& r) const {
      return fmt::format("{} 0/{} objeto {}", r.banco, r.id, r.objeto);
    }
    std::string operator()(const Referencia::Exe& r) const {
      // The offset is hexadecimal, padded to at least four digits: 416 gives 01a0, and 0x12345 is
      // written in full.
      return fmt::format("{} {}:{:04x}", r.exe, r.segmento, r.offset);
    }
    std::string operator()(const Referencia::Hlp& r) const {
      return fmt::format("{} title", r.hlp);
    }
  };
  return std::visit(Descrever{}, referencia.variante);
}

Resultado<Json> pecas_8x8(formats::Span bytes, std::span<const std::optional<std::string>> nomes) {
  Json r = Json::object();
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    // Skipped before the bounds test, so null names at the end of the list need no bytes behind
    // them.
    if (!nomes[i]) continue;
    // i < 2^64 / 16 for any list that fits in memory, so 16 * i cannot wrap.
    const std::uint64_t inicio = std::uint64_t{16} * i;
    // Piece 2 needs bytes 32 to 47; a named piece that is cut short fails the whole call instead
    // of giving fewer rows.
    if (!formats::cabe(bytes, inicio, 16)) return falha("pieces go past the end of the segment");
    Json linhas = Json::array();
    for (std::size_t linha = 0; linha < 8; ++linha) {
      // Row 3 of piece 1 is bytes 22 and 23: 16 for the piece before it, 6 for the three rows
      // above.
      const std::uint8_t b0 = bytes[inicio + 2 * linha];
      const std::uint8_t b1 = bytes[inicio + 2 * linha + 1];
      std::string texto(8, '.');
      for (int c = 0; c < 8; ++c) {
        // The leftmost column is the highest bit: column 0 tests 0x80 and column 7 tests 0x01.
        const unsigned bit = 1u << (7 - c);
        // The second byte decides whether anything is drawn, so a bit set in the first byte alone
        // stays ".". With b0 = 0x80 and b1 = 0xC0 the row is "o#......".
        if ((b1 & bit) == 0) continue;
        texto[static_cast<std::size_t>(c)] = (b0 & bit) != 0 ? 'o' : '#';
      }
      linhas.push_back(std::move(texto));
    }
    // When a name occurs twice, the later piece replaces the earlier one.
    r[*nomes[i]] = std::move(linhas);
  }
  return r;
}

Resultado<Json> Recursos::resolver_referencia(const Referencia& referencia) const {
  // One handler per kind of reference. They read through the hub's own lookups, so replacements
  // brought by mods apply to references as well.
  struct Resolver {
    const Recursos& hub;

    Resultado<Json> operator()(const Referencia::Textos& r) const {
      auto bytes = hub.objeto_do_banco(r.banco, r.id, 4);
      if (!bytes) return falha(std::move(bytes.error()));
      auto lista = ler_lista_de_textos(*bytes);
      if (!lista) return falha(std::move(lista.error()));
      // Indices start at 0, so a list of 3 accepts 0 to 2. The comparison is made in 64 bits, and
      // only an index known to be in range is cast.
      if (r.indice >= lista->size()) return falha("the list has {} strings", lista->size());
      return como_texto((*lista)[static_cast<std::size_t>(r.indice)], r.formato);
    }

    Resultado<Json> operator()(const Referencia::Janela& r) const {
      auto bytes = hub.objeto_do_banco(r.banco, r.id, 0);
      if (!bytes) return falha(std::move(bytes.error()));
      auto layout = formats::janela::LayoutJanela::ler(*bytes, std::nullopt);
      if (!layout) return falha(std::move(layout.error()));
      if (r.objeto >= layout->elementos.size())
        return falha("the window has {} objects", layout->elementos.size());
      const auto& elemento = layout->elementos[static_cast<std::size_t>(r.objeto)];
      const std::string* texto = elemento.texto();
      // Both the kind and the pointer must agree before the text is dereferenced below.
      if (!tipo_com_texto(elemento.tipo) || texto == nullptr)
        return falha("object {} has no text", r.objeto);
      // The layout reader already gives text.
      return Json(aplicar_formato(*texto, r.formato));
    }

    Resultado<Json> operator()(const Referencia::Exe& r) const {
      auto arquivo = hub.arquivo_do_jogo_em_cache(r.exe);
      if (!arquivo) return falha(std::move(arquivo.error()));
      auto segmento = formats::ne::segmento(**arquivo, r.segmento);
      if (!segmento) return falha(std::move(segmento.error()));
      // An offset equal to the size is allowed and leaves an empty rest; a larger one would break
      // subspan's precondition.
      if (r.offset > segmento->size())
        return falha("offset outside the segment ({} bytes)", segmento->size());
      const formats::Span resto = segmento->subspan(static_cast<std::size_t>(r.offset));
      // Pieces take precedence: "tamanho" and "formato" are checked when the reference is read but
      // have no effect here, and the result is an object of rows instead of a text.
      if (r.pecas_8x8) return pecas_8x8(resto, *r.pecas_8x8);
      if (r.tamanho) {
        // Compared before the cast, so a huge 64-bit size is refused instead of being cut down to
        // one that fits.
        if (resto.size() < *r.tamanho) return falha("size goes past the end of the segment");
        return como_texto(resto.first(static_cast<std::size_t>(*r.tamanho)), r.formato);
      }
      // Without a zero byte the search ends at the end of the segment, and the whole rest becomes
      // the text.
      const auto zero = std::ranges::find(resto, std::uint8_t{0});
      return como_texto(formats::Span(resto.begin(), zero), r.formato);
    }

    Resultado<Json> operator()(const Referencia::Hlp& r) const {
      auto arquivo = hub.arquivo_do_jogo_em_cache(r.hlp);
      if (!arquivo) return falha(std::move(arquivo.error()));
      auto titulo = formats::hlp::ler_titulo(**arquivo);
      if (!titulo) return falha(std::move(titulo.error()));
      Bytes bytes;
      // Each character takes at least one byte in UTF-8, so the title's size is enough room for
      // one byte per character.
      bytes.reserve(titulo->size());
      // como_texto expects one byte per character, so the title is brought back to that form
      // first: U+00E9 becomes the byte E9, which como_texto turns into UTF-8 again.
      utf8::para_cada(*titulo,
                      [&](char32_t c) { bytes.push_back(static_cast<std::uint8_t>(c & 0xFF)); });
      return como_texto(bytes, r.formato);
    }
  };
  return std::visit(Resolver{*this}, referencia.variante);
}

Resultado<Json> resolver_com_caminho(const Recursos& hub, const Referencia& referencia,
                                     std::string_view caminho) {
  auto r = hub.resolver_referencia(referencia);
  // A resolved value passes through unchanged; the message below is built only for a failure and
  // keeps the original cause.
  if (r) return r;
  return falha(
      "{}: original text {} not resolved: {} (a mod can bring the text in place of the reference)",
      caminho, descrever_referencia(referencia), r.error());
}

}  // namespace engine::recursos
