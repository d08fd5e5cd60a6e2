#pragma once
// Keyboard shortcuts: a key combination and the lookup that the shortcut tables share.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// A key combination: the key's name and its modifiers.
struct Tecla {
  std::string tecla;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;

  // Names equal ignoring ASCII case, modifiers all equal.
  static bool igual(const Tecla& a, const Tecla& b);
  // Key names equal ignoring ASCII case.
  static bool mesmo_nome(std::string_view a, std::string_view b);
  friend bool operator==(const Tecla&, const Tecla&) = default;
};

}  // namespace engine

namespace engine::atalhos {

inline constexpr std::uint8_t kSemComando = 255;

// The command of the first entry whose key equals `combinacao` (`Tecla::igual`); 255 when none.
// `tecla_de(entrada)` and `comando_de(entrada)` read an entry of whatever shape the table has.
template <class Tabela, class TeclaDe, class ComandoDe>
std::uint8_t procurar(const Tabela& tabela, const Tecla& combinacao, TeclaDe tecla_de,
                      ComandoDe comando_de) {
  for (const auto& entrada : tabela)
    if (Tecla::igual(std::invoke(tecla_de, entrada), combinacao))
      return static_cast<std::uint8_t>(std::invoke(comando_de, entrada));
  return kSemComando;
}

std::uint8_t procurar(std::span<const std::pair<Tecla, std::uint8_t>> tabela,
                      const Tecla& combinacao);

// The value of the map's key equal to `nome` ignoring ASCII case (modifiers are not looked at);
// of two keys that differ only in case, the one written exactly as `nome` wins, else the first in
// the map's order.
template <class Mapa>
const typename Mapa::mapped_type* procurar_no_mapa(const Mapa& mapa, std::string_view nome) {
  if (const auto exata = mapa.find(std::string(nome)); exata != mapa.end()) return &exata->second;
  for (const auto& [chave, valor] : mapa)
    if (Tecla::mesmo_nome(chave, nome)) return &valor;
  return nullptr;
}

}  // namespace engine::atalhos
