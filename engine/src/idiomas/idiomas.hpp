#pragma once
// UI language tables: the program's own texts (launcher, command line, mods, script errors, fatal
// errors) looked up by dotted key in the active language, with the built-in English table as the
// fallback and the key itself as the last resort. The game's own texts are not here.

#include <compare>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::idiomas {

// Hashes text by its bytes, so tables are probed with a view and no allocation.
struct HashTexto {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};

// Key to text.
using Textos = std::unordered_map<std::string, std::string, HashTexto, std::equal_to<>>;

// A value used as text as it is.
template <class T>
concept ComoTexto = std::convertible_to<const T&, std::string_view>;
// A value rendered as text by fmt: numbers in plain decimal.
template <class T>
concept Formatavel = !ComoTexto<T> && fmt::is_formattable<T>::value;

// One named parameter of a text. A text held elsewhere is referred to, not copied, so a parameter
// list is meant for one call; a temporary std::string is taken over, and any other value is
// rendered once.
class Parametro {
 public:
  template <ComoTexto T>
  Parametro(std::string_view nome, const T& valor)
      : nome_(nome), valor_(std::in_place_index<0>, std::string_view(valor)) {}

  Parametro(std::string_view nome, std::string&& valor)
      : nome_(nome), valor_(std::in_place_index<1>, std::move(valor)) {}

  template <Formatavel T>
  Parametro(std::string_view nome, const T& valor)
      : nome_(nome), valor_(std::in_place_index<1>, fmt::format("{}", valor)) {}

  std::string_view nome() const { return nome_; }
  std::string_view valor() const {
    if (const auto* v = std::get_if<0>(&valor_)) return *v;
    return std::get<1>(valor_);
  }

 private:
  std::string_view nome_;
  std::variant<std::string_view, std::string> valor_;
};

// Replaces each "{name}" whose name a parameter bears (the first such parameter) by its value;
// "{{" and "}}" are literal braces; a placeholder without a parameter, an unclosed "{" and a lone
// "}" are copied as written. Never fails.
std::string formatar(std::string_view texto, std::span<const Parametro> parametros);
std::string formatar(std::string_view texto, std::initializer_list<Parametro> parametros);

// One UI language table. Only its set of warned keys changes after construction; it is shared
// read-only through `std::shared_ptr<const Idioma>`.
class Idioma {
 public:
  Idioma(std::string codigo, Textos textos, Textos ingles);
  Idioma(const Idioma&) = delete;
  Idioma& operator=(const Idioma&) = delete;

  // The built-in English table alone, code "en".
  static std::shared_ptr<const Idioma> ingles();
  // A table from a language file's value and the value of data/idiomas/en.json, which is merged
  // over the built-in English table. For "en" the language's texts are the merged English ones.
  static std::shared_ptr<const Idioma> de_json(std::string codigo, const json::Json& json_do_idioma,
                                               const json::Json& json_ingles);

  const std::string& codigo() const { return codigo_; }

  // The text of `chave`: this language's, else the English one (warning once unless the table is
  // English), else `chave` itself (warning once). The view lives as long as the table, or as long
  // as `chave` for a missing key.
  std::string_view texto(std::string_view chave) const;
  std::string traduzir(std::string_view chave) const;
  std::string traduzir_com(std::string_view chave, std::span<const Parametro> parametros) const;
  std::string traduzir_com(std::string_view chave,
                           std::initializer_list<Parametro> parametros) const;
  // Whether this language or English holds the key.
  bool tem_texto(std::string_view chave) const;

 private:
  // Prints the missing-text line for `chave` unless this table already did.
  void avisar(std::string_view chave, bool nem_em_ingles) const;

  std::string codigo_;
  Textos textos_;
  Textos ingles_;
  mutable std::mutex mutex_avisados_;
  mutable std::unordered_set<std::string, HashTexto, std::equal_to<>> avisados_;
};

// The active table. Installs the built-in English table when none is active yet.
std::shared_ptr<const Idioma> atual();
// Makes `idioma` the active table; handles already given out stay valid. A null handle empties
// the slot, so the next `atual()` installs English again.
void definir_atual(std::shared_ptr<const Idioma> idioma);

// The string members of a JSON object whose key does not begin with "_"; nested values, numbers
// and anything but an object give no texts.
Textos textos_de_json(const json::Json& objeto);

// An entry of the language index.
struct InfoIdioma {
  std::string nome;
  std::vector<std::string> contextos;  // "jogo", "launcher"
};

// data/idiomas/idiomas.json: the languages by code, in byte order of the code.
struct Indice {
  std::map<std::string, InfoIdioma> idiomas;

  static Resultado<Indice> ler_json(const json::Json& valor);
};

// Folders for reading language files without the resource hub.
struct PastasDados {
  std::filesystem::path dados;
  std::vector<std::filesystem::path> mods;
};

// Whether `codigo` may name a file: not empty, and without "/", "\\", "..", a drive prefix or NUL.
bool codigo_seguro(std::string_view codigo);
// "idiomas/<codigo>.json", or none after printing "idiomas: invalid language code \"<codigo>\"" on
// standard error for a code that is not safe.
std::optional<std::string> nome_do_arquivo(std::string_view codigo);

// idiomas/<codigo>.json of the data folder with the mods merged over it, or an empty object.
// Defined with the resource hub.
json::Json ler_arquivo(const recursos::Recursos& recursos, std::string_view codigo);
// <dados>/idiomas/<codigo>.json with each <mod>/data/idiomas/<codigo>.json merged over it in
// order, or an empty object. Syntax errors are printed and the file skipped.
json::Json ler_arquivo_da_pasta(const PastasDados& pastas, std::string_view codigo);

// The table of `codigo` with English, through the resource hub. Defined with the resource hub.
std::shared_ptr<const Idioma> carregar(const recursos::Recursos& recursos, std::string_view codigo);
std::shared_ptr<const Idioma> carregar_da_pasta(const PastasDados& pastas, std::string_view codigo);

// The language index; empty when missing, and empty after printing the error when bad.
// Defined with the resource hub.
Indice ler_indice(const recursos::Recursos& recursos);
Indice ler_indice_da_pasta(const std::filesystem::path& dados);

// (code, name) pairs offered in `contexto`: English first, always present, then by code.
std::vector<std::pair<std::string, std::string>> listar(const Indice& indice,
                                                        std::string_view contexto);
std::vector<std::string> codigos(const Indice& indice, std::string_view contexto);
// The order of codes in those lists: "en" first, then byte order.
std::strong_ordering comparar_codigos(std::string_view a, std::string_view b);

// "pt_BR.UTF-8" -> "pt-BR", "EN" -> "en"; none for empty, "C" and "POSIX".
std::optional<std::string> normalizar_codigo(std::string_view texto);
// The available code that serves `codigo`: the same code, else the same language part; ASCII case
// ignored; as spelled in `disponiveis`.
std::optional<std::string> casar_codigo(std::span<const std::string> disponiveis,
                                        std::string_view codigo);
// The asked code if served, else the first system language served, else "en".
std::string escolher_codigo(std::optional<std::string_view> pedido,
                            std::span<const std::string> sistema,
                            std::span<const std::string> disponiveis);

}  // namespace engine::idiomas
