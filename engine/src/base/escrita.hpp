#pragma once
// Writing JSON objects as the program's files hold them: two spaces of indentation per level,
// one field per line, keys in the order they are written, absent values as null.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/json_tipos.hpp"

namespace engine::escrita {

// A JSON object being written into `texto`; its fields sit at `nivel` + 1.
class Objeto {
 public:
  // Writes the opening brace.
  explicit Objeto(std::string& texto, std::size_t nivel = 0);

  // Starts a field: a line break before the first, a comma and a line break before a later one,
  // the indentation, the key as a JSON string, a colon and a space. The value follows.
  void chave(std::string_view nome);
  // A line break and the indentation before the closing brace, or just the brace when empty.
  void fechar();

  std::string& texto() { return texto_; }
  // The indentation level of the fields.
  std::size_t nivel_dos_campos() const { return nivel_ + 1; }

 private:
  std::string& texto_;
  std::size_t nivel_;
  bool tem_campos_ = false;
};

// The text as a JSON string; ill-formed UTF-8 becomes U+FFFD, so the output always reads back.
void anexar_texto(std::string& saida, std::string_view texto);

// A whole value as the library writes it with two spaces of indentation (object members in byte
// order of their keys, ill-formed UTF-8 replaced as above), its text allocated once at a size
// reckoned beforehand: a large value's text is not copied again and again as it grows.
std::string texto_json(const json::Json& valor);

void campo_bool(Objeto& objeto, std::string_view chave, bool valor);
void campo_bool_opcional(Objeto& objeto, std::string_view chave, const std::optional<bool>& valor);
void campo_texto(Objeto& objeto, std::string_view chave, std::string_view valor);
void campo_texto_opcional(Objeto& objeto, std::string_view chave,
                          const std::optional<std::string>& valor);
void campo_numero_opcional(Objeto& objeto, std::string_view chave,
                           const std::optional<std::uint64_t>& valor);
// A pair as a two-element array, one number per line.
void campo_par_opcional(Objeto& objeto, std::string_view chave,
                        const std::optional<std::pair<std::uint32_t, std::uint32_t>>& valor);
// "[]" when empty, else one string per line.
void campo_lista_textos(Objeto& objeto, std::string_view chave,
                        std::span<const std::string> valores);

}  // namespace engine::escrita
