#pragma once
// The game's menu object (bank object type 6): offset lists of 32-bit offsets ended by 0, the top
// list at offset 0 naming the titles list and one item list per title, texts ended by a zero
// byte and read as Latin-1.

#include <cstdint>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"

namespace engine::core::barra_menus {

inline constexpr std::uint8_t kTipoObjetoMenu = 6;
// Lists and texts may be shared, so an object could make the parse read far more than its own
// bytes: past these totals the parse fails with "menu: too many entries".
inline constexpr std::uint64_t kMaxEntradasMenu = 65'536;
inline constexpr std::uint64_t kMaxBytesTextoMenu = 1 << 20;

struct ObjetoMenu {
  std::vector<std::string> titulos;             // UTF-8 of the Latin-1 bytes
  std::vector<std::vector<std::string>> itens;  // one list per title

  friend bool operator==(const ObjetoMenu&, const ObjetoMenu&) = default;
};

Resultado<ObjetoMenu> ler_objeto_menu(formats::Span bytes);
// The entries of the offset list at `offset` (its ending 0 not included).
Resultado<std::vector<std::uint32_t>> ler_lista_offsets(formats::Span bytes, std::uint64_t offset);
// The text at `offset`, up to its zero byte, as UTF-8.
Resultado<std::string> ler_texto(formats::Span bytes, std::uint64_t offset);

}  // namespace engine::core::barra_menus
