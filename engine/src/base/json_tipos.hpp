#pragma once
// The light half of the typed JSON reader: the `Json` name (forward-declared), reader errors and
// the trait templates, for headers that only name these in declarations. Reading records and
// walking values needs json.hpp.

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/base.hpp"

namespace engine::json {

// Objects keep their members in byte order of the keys, as every walk over a data file expects.
using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------------
// Errors

// One step of the path to a failing value: a member name or an array index.
using Segmento = std::variant<std::string, std::size_t>;

// A reader error: the message of the reading rules and where in the value it happened.
struct ErroLeitura {
  // Implicit, so `engine::falha(...)` can be returned from a reader.
  ErroLeitura(std::string texto) : mensagem(std::move(texto)) {}

  std::string mensagem;
  std::vector<Segmento> caminho;  // outermost first; empty for the value itself

  // Puts `s` in front of the path, as the error leaves a container.
  ErroLeitura& dentro(Segmento s);
  // ".itens[2].nome"; empty at the top.
  std::string caminho_texto() const;
  // ".itens[2].nome: <message>", or the message alone at the top.
  std::string com_caminho() const;
};

template <class T>
using Leitura = std::expected<T, ErroLeitura>;

// What was found, as messages write it: "null", "boolean `true`", "integer `300`",
// "floating point `1.5`", "string \"abc\"", "sequence", "map".
std::string descrever(const Json& valor);
// A floating-point value as messages write it: "1.5", "2000.0", "1e20".
std::string texto_flutuante(double x);

// "invalid type: <found>, expected <esperado>"
std::unexpected<ErroLeitura> erro_tipo(const Json& achado, std::string_view esperado);
std::unexpected<ErroLeitura> erro_tipo_descrito(std::string_view achado, std::string_view esperado);
// "invalid value: <achado>, expected <esperado>"
std::unexpected<ErroLeitura> erro_valor(std::string_view achado, std::string_view esperado);
// "invalid length <n>, expected <esperado>"
std::unexpected<ErroLeitura> erro_tamanho(std::size_t n, std::string_view esperado);
// "missing field `<nome>`"
std::unexpected<ErroLeitura> erro_campo_ausente(std::string_view nome);
// "unknown field `<nome>`, expected ..." listing `nomes`, the record's declared fields.
std::unexpected<ErroLeitura> erro_campo_desconhecido(std::string_view nome,
                                                     std::span<const std::string_view> nomes);
// "unknown variant `<nome>`, expected ..." listing `nomes`.
std::unexpected<ErroLeitura> erro_variante(std::string_view nome,
                                           std::span<const std::string_view> nomes);

// ---------------------------------------------------------------------------------------------
// Parsing

// A data file's text: a repeated member keeps the last value; syntax errors (nesting deeper than
// 128 arrays and objects included) read "<message> at line <L> column <C>".
Resultado<Json> analisar(std::string_view texto);

// ---------------------------------------------------------------------------------------------
// Traits (declared in the .cpp files that read them; see json.hpp)

// Specialise for a record: `nome` (for messages) and `campos`, a tuple of `obrigatorio`,
// `opcional` and `padrao` in the order that fixes the array form. The struct's default member
// initializers are the defaults. `estrito = true` makes an undeclared member an error.
template <class T>
struct Registro {};

// Specialise for an enumeration read by name: `nomes`, the variant names in order.
// - A C++ enum whose values are 0..N-1.
// - A type deriving from std::variant (with `using variant::variant;`) whose alternatives are the
//   variants in order: an empty struct or std::monostate without a reader is a unit variant, any
//   other alternative is the variant's data. Written as a name or as a one-member object.
// - The same with `etiqueta` (and `nome`, for messages): a tagged enumeration, an object whose
//   member `etiqueta` names the variant and whose other members are the variant's fields;
//   with `lista` true, also an array whose first element is the tag and the rest the fields.
template <class E>
struct Enumeracao {};

// Specialise to read a type by hand: `static Leitura<T> ler(const Json&)` and, optionally,
// `static std::string esperado()` naming what it wants. A header may declare one whose body is
// in a .cpp, so that a record read inside other records needs its declaration in one place only.
template <class T>
struct Leitor {};

}  // namespace engine::json
