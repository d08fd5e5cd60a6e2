/*
 * Writes JSON text by two routes. Objeto appends braces, commas and indentation to a caller's
 * string, and the campo functions each start a field with chave and then append its value. One
 * value must therefore follow each chave, and fechar comes last. texto_json instead serializes a
 * finished value in one go, into a string reserved at the bound cota_valor reckons.
 */
#include "base/escrita.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace engine::escrita {

namespace {

void recuo(std::string& saida, std::size_t nivel) {
  saida.append(2 * nivel, ' ');
}

// At least the bytes of the text as a JSON string: an escape takes up to six, an ill-formed byte
// the three of U+FFFD.
std::size_t cota_texto(std::string_view texto) {
  // The two quotes and one byte per character; the loop adds only the excess. A text of a and one
  // quote mark gives 2 + 2 + 1 = 5.
  std::size_t n = 2 + texto.size();
  for (const char c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20) {
      n += 5;
    } else if (b == '"' || b == '\\') {
      n += 1;
    } else if (b >= 0x80) {
      // Well-formed UTF-8 is copied unchanged, so this overestimates it: a two-byte character
      // counts six.
      n += 2;
    }
  }
  return n;
}

// At least the bytes of the value's text at indentation level `nivel`, found without formatting
// a number.
std::size_t cota_valor(const json::Json& valor, std::size_t nivel) {
  using Tipo = json::Json::value_t;
  // Each item: a comma, a line break, the indentation; then the closing line.
  const std::size_t por_item = 2 + 2 * (nivel + 1);
  // The brackets, the last line break and the closing indentation. An array holding just 1 at
  // level 0 reckons 3 + 4 + 20 = 27 for a text of 7 bytes.
  const std::size_t abertura_e_fecho = 1 + 1 + 2 * nivel + 1;
  switch (valor.type()) {
    case Tipo::object: {
      std::size_t n = abertura_e_fecho;
      for (const auto& [chave, membro] : valor.get_ref<const json::Json::object_t&>()) {
        n += por_item + cota_texto(chave) + 2 + cota_valor(membro, nivel + 1);
      }
      return n;
    }
    case Tipo::array: {
      std::size_t n = abertura_e_fecho;
      for (const json::Json& elemento : valor.get_ref<const json::Json::array_t&>()) {
        n += por_item + cota_valor(elemento, nivel + 1);
      }
      return n;
    }
    case Tipo::string:
      return cota_texto(valor.get_ref<const std::string&>());
    case Tipo::number_integer:
    case Tipo::number_unsigned:
      return 20;  // -9223372036854775808, 18446744073709551615
    case Tipo::number_float:
      return 24;  // -2.2250738585072014e-308
    default:
      return 5;  // false; a binary value, which no file holds, lets the text grow
  }
}

}  // namespace

// Keeps a reference, so the string must outlive the object. No destructor writes the closing
// brace.
Objeto::Objeto(std::string& texto, std::size_t nivel) : texto_(texto), nivel_(nivel) {
  texto_ += '{';
}

void Objeto::chave(std::string_view nome) {
  texto_ += tem_campos_ ? ",\n" : "\n";
  tem_campos_ = true;
  recuo(texto_, nivel_ + 1);
  anexar_texto(texto_, nome);
  texto_ += ": ";
}

void Objeto::fechar() {
  if (tem_campos_) {
    texto_ += '\n';
    recuo(texto_, nivel_);
  }
  texto_ += '}';
}

void anexar_texto(std::string& saida, std::string_view texto) {
  // Without the replace handler, dump throws on ill-formed UTF-8.
  saida += nlohmann::json(std::string(texto))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string texto_json(const json::Json& valor) {
  std::string texto;
  // Must precede the serializer's first write, which appends to this string and so uses the
  // reserved room.
  texto.reserve(cota_valor(valor, 0));
  // What the value's own dump does, into the text made ready.
  nlohmann::detail::serializer<json::Json> escritor(
      nlohmann::detail::output_adapter<char, std::string>(texto), ' ',
      json::Json::error_handler_t::replace);
  // Pretty-printed, non-ASCII left unescaped, two spaces per level.
  escritor.dump(valor, true, false, 2);
  return texto;
}

void campo_bool(Objeto& objeto, std::string_view chave, bool valor) {
  objeto.chave(chave);
  objeto.texto() += valor ? "true" : "false";
}

void campo_bool_opcional(Objeto& objeto, std::string_view chave, const std::optional<bool>& valor) {
  objeto.chave(chave);
  // Absence is tested first, as reading an empty optional is undefined.
  objeto.texto() += !valor ? "null" : *valor ? "true" : "false";
}

void campo_texto(Objeto& objeto, std::string_view chave, std::string_view valor) {
  objeto.chave(chave);
  anexar_texto(objeto.texto(), valor);
}

void campo_texto_opcional(Objeto& objeto, std::string_view chave,
                          const std::optional<std::string>& valor) {
  objeto.chave(chave);
  if (valor)
    anexar_texto(objeto.texto(), *valor);
  else
    objeto.texto() += "null";
}

void campo_numero_opcional(Objeto& objeto, std::string_view chave,
                           const std::optional<std::uint64_t>& valor) {
  objeto.chave(chave);
  objeto.texto() += valor ? fmt::format("{}", *valor) : std::string("null");
}

void campo_par_opcional(Objeto& objeto, std::string_view chave,
                        const std::optional<std::pair<std::uint32_t, std::uint32_t>>& valor) {
  objeto.chave(chave);
  std::string& t = objeto.texto();
  if (!valor) {
    t += "null";
    return;
  }
  // In an object at level 0 this is 1: the numbers get four spaces, the closing bracket two, in
  // line with the key.
  const std::size_t n = objeto.nivel_dos_campos();
  t += "[\n";
  recuo(t, n + 1);
  t += fmt::format("{},\n", valor->first);
  recuo(t, n + 1);
  t += fmt::format("{}\n", valor->second);
  recuo(t, n);
  t += ']';
}

void campo_lista_textos(Objeto& objeto, std::string_view chave,
                        std::span<const std::string> valores) {
  objeto.chave(chave);
  std::string& t = objeto.texto();
  if (valores.empty()) {
    t += "[]";
    return;
  }
  const std::size_t n = objeto.nivel_dos_campos();
  t += '[';
  for (std::size_t i = 0; i < valores.size(); ++i) {
    // The separator goes before each string, so no comma trails the last.
    t += i == 0 ? "\n" : ",\n";
    recuo(t, n + 1);
    anexar_texto(t, valores[i]);
  }
  t += '\n';
  recuo(t, n);
  t += ']';
}

}  // namespace engine::escrita
