/*
 * Turns JSON into the yard window's sprite records. Each Registro pairs the JSON keys with the
 * members they fill, and Sprites gathers the smaller records, so one call to Sprites::ler_json
 * reads the whole tree. The header declares readers only for BitmapPosto and Sprites, which other
 * files can then use without seeing the lists. The specialisations stand above the readers because
 * C++ wants them declared before the first use that would instantiate them.
 */
#include "core/quintal_mapa/sprites.hpp"

#include <tuple>

#include "base/json.hpp"

namespace qm = engine::core::quintal_mapa;

template <>
struct engine::json::Registro<qm::BitmapPosto> {
  using R = qm::BitmapPosto;
  static constexpr std::string_view nome = "BitmapPosto";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("id", &R::id), obrigatorio("x", &R::x), obrigatorio("y", &R::y));
};

template <>
struct engine::json::Registro<qm::SpriteQuadros> {
  using R = qm::SpriteQuadros;
  static constexpr std::string_view nome = "SpriteQuadros";
  // ultimo_quadro and ajuste_medido are defaulted, with 199 and an empty map in the struct; base
  // and deslocamentos have to be given.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("base", &R::base), padrao("ultimo_quadro", &R::ultimo_quadro),
      obrigatorio("deslocamentos", &R::deslocamentos), padrao("ajuste_medido", &R::ajuste_medido));
};

template <>
struct engine::json::Registro<qm::Cortador> {
  using R = qm::Cortador;
  static constexpr std::string_view nome = "Cortador";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("base", &R::base), obrigatorio("parado", &R::parado),
                      obrigatorio("direita", &R::direita), obrigatorio("esquerda", &R::esquerda));
};

template <>
struct engine::json::Registro<qm::Chuva> {
  using R = qm::Chuva;
  static constexpr std::string_view nome = "Chuva";
  // All five are required although the struct starts them at zero: a missing key is an error, not
  // rain without drops.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("id", &R::id), obrigatorio("gotas", &R::gotas), obrigatorio("x_min", &R::x_min),
      obrigatorio("x_faixa", &R::x_faixa), obrigatorio("y_faixa", &R::y_faixa));
};

template <>
struct engine::json::Registro<qm::Enxame> {
  using R = qm::Enxame;
  static constexpr std::string_view nome = "Enxame";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("preta", &R::preta), obrigatorio("vermelha", &R::vermelha));
};

// `enxame` is defaulted rather than optional so that the array form may end before it; null
// still reads as none.
template <>
struct engine::json::Registro<qm::Sprites> {
  using R = qm::Sprites;
  static constexpr std::string_view nome = "Sprites";
  // The array form follows this order, so enxame has to stay last for an array of the seven
  // required entries to be enough.
  static constexpr auto campos =
      std::make_tuple(obrigatorio("menino", &R::menino), obrigatorio("cachorro", &R::cachorro),
                      obrigatorio("gato", &R::gato), obrigatorio("passaro", &R::passaro),
                      obrigatorio("cortador", &R::cortador), obrigatorio("placa", &R::placa),
                      obrigatorio("chuva", &R::chuva), padrao("enxame", &R::enxame));
};

auto engine::json::Leitor<qm::BitmapPosto>::ler(const Json& valor) -> Leitura<qm::BitmapPosto> {
  return detalhe::ler_registro<qm::BitmapPosto>(valor);
}

auto engine::json::Leitor<qm::Sprites>::ler(const Json& valor) -> Leitura<qm::Sprites> {
  return detalhe::ler_registro<qm::Sprites>(valor);
}

namespace engine::core::quintal_mapa {

Resultado<Sprites> Sprites::ler_json(const json::Json& valor) {
  return json::ler<Sprites>(valor);
}

}  // namespace engine::core::quintal_mapa
