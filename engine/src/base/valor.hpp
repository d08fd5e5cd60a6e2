#pragma once
// The value readers that many records share, for hand-written readers (`json::Leitor`). Each is
// the generic reader at one type, so its messages are the generic ones.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.hpp"

namespace engine::valor {

using json::Json;
using json::Leitura;

inline Leitura<bool> booleano(const Json& v) {
  return json::ler_com_caminho<bool>(v);
}

inline Leitura<std::string> texto(const Json& v) {
  return json::ler_com_caminho<std::string>(v);
}

inline Leitura<std::optional<std::string>> opcional_texto(const Json& v) {
  return json::ler_com_caminho<std::optional<std::string>>(v);
}

inline Leitura<std::optional<std::uint8_t>> opcional_u8(const Json& v) {
  return json::ler_com_caminho<std::optional<std::uint8_t>>(v);
}

inline Leitura<std::optional<std::uint16_t>> opcional_u16(const Json& v) {
  return json::ler_com_caminho<std::optional<std::uint16_t>>(v);
}

inline Leitura<std::optional<std::uint32_t>> opcional_u32(const Json& v) {
  return json::ler_com_caminho<std::optional<std::uint32_t>>(v);
}

inline Leitura<std::optional<std::int16_t>> opcional_i16(const Json& v) {
  return json::ler_com_caminho<std::optional<std::int16_t>>(v);
}

inline Leitura<std::array<std::uint8_t, 2>> par_u8(const Json& v) {
  return json::ler_com_caminho<std::array<std::uint8_t, 2>>(v);
}

inline Leitura<std::array<std::int16_t, 2>> par_i16(const Json& v) {
  return json::ler_com_caminho<std::array<std::int16_t, 2>>(v);
}

// Null is none; any other non-array gives "expected an array of length 2".
inline Leitura<std::optional<std::array<std::int16_t, 2>>> opcional_par_i16(const Json& v) {
  return json::ler_com_caminho<std::optional<std::array<std::int16_t, 2>>>(v);
}

inline Leitura<std::array<std::string, 3>> trio_de_textos(const Json& v) {
  return json::ler_com_caminho<std::array<std::string, 3>>(v);
}

template <class T>
Leitura<std::vector<T>> lista(const Json& v) {
  return json::ler_com_caminho<std::vector<T>>(v);
}

template <json::EnumeracaoDeclarada E>
Leitura<std::optional<E>> opcional_enum(const Json& v) {
  return json::ler_com_caminho<std::optional<E>>(v);
}

// A hash map from text.
template <class V>
Leitura<std::unordered_map<std::string, V>> mapa(const Json& v) {
  return json::ler_com_caminho<std::unordered_map<std::string, V>>(v);
}

// A map from text walked in byte order of its keys.
template <class V>
Leitura<std::map<std::string, V>> mapa_ordenado(const Json& v) {
  return json::ler_com_caminho<std::map<std::string, V>>(v);
}

}  // namespace engine::valor
