/*
 * Gives JSON reading something to work on: records, enumerations and variants in teste, each
 * paired after the namespace with specialisations of engine::json templates. Registro ties member
 * names to member pointers and says how an absent member is treated, Enumeracao lists variant
 * names, and Leitor replaces the generic reading with code of its own. A specialisation must be
 * visible before the first use that would instantiate it, so they sit here beside the types. The
 * order of entries in campos and nomes carries meaning, so edit it together with the type.
 */
#pragma once
// Small records and enumerations declared the way owning modules declare theirs.

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "base/json.hpp"

namespace teste {

struct InfoIdioma {
  std::string nome;
  std::vector<std::string> contextos;
};

struct Indice {
  std::map<std::string, InfoIdioma> idiomas;
};

// Wholly defaulted.
struct Padroes {
  std::uint8_t a = 7;
  std::string b = "b";
  std::vector<std::int16_t> c{1, 2};
};

struct Um {
  std::int32_t x = 0;
};

// A defaulted field before a required one, and an optional one last.
struct Misto {
  std::uint8_t a = 9;
  std::string b;
  std::optional<std::uint16_t> c = 5;  // a non-empty default: absent must still be none
};

struct Item {
  std::string nome;
  std::optional<double> peso;
};

struct Lista {
  std::vector<Item> itens;
  std::array<std::uint8_t, 2> par{};
  // The tests read [-128, "t\\n", false] here; -128 is the lowest value the first element can
  // hold.
  std::tuple<std::int8_t, std::string, bool> trio{};
  std::unordered_map<std::string, std::uint16_t> contagem;
  engine::json::Json extra;
};

// The enumerators take values from 0 upwards, so a new one must go at the same position in the
// nomes list of its Enumeracao.
enum class ValorFaixa {
  saude_amarela,
  saude_preta,
  saude_vermelha,
  populacao_preta,
  populacao_vermelha
};
enum class Sozinho { unico };
enum class Dupla { primeiro, segundo };

// An enumeration whose variants carry data: unit, record and number.
struct Parar {};
struct Mover {
  std::int16_t x = 0;
  std::int16_t y = 0;
};
// A distinct type rather than an alias, so its Enumeracao belongs to it alone and not to every
// variant with these alternatives.
struct Acao : std::variant<Parar, Mover, std::uint8_t> {
  using variant::variant;
};

// A tagged enumeration.
struct Dano {
  std::int16_t valor = 0;
};
struct Cura {
  std::int16_t valor = 0;
  std::optional<std::string> alvo;
};
// Has no Registro, as there are no members to read: {"tipo": "nada"} is a complete Efeito.
struct Nada {};
struct Efeito : std::variant<Dano, Cura, Nada> {
  using variant::variant;
};

// Read by hand: "#rrggbb" or [r, g, b].
struct Cor {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Cor&, const Cor&) = default;
};

}  // namespace teste

template <>
struct engine::json::Registro<teste::InfoIdioma> {
  // Appears in error texts, such as "expected struct InfoIdioma with 2 elements" for an empty
  // array.
  static constexpr std::string_view nome = "InfoIdioma";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("nome", &teste::InfoIdioma::nome),
                      padrao("contextos", &teste::InfoIdioma::contextos));
};

template <>
struct engine::json::Registro<teste::Indice> {
  static constexpr std::string_view nome = "Indice";
  static constexpr auto campos = std::make_tuple(padrao("idiomas", &teste::Indice::idiomas));
};

template <>
struct engine::json::Registro<teste::Padroes> {
  static constexpr std::string_view nome = "Padroes";
  static constexpr auto campos =
      std::make_tuple(padrao("a", &teste::Padroes::a), padrao("b", &teste::Padroes::b),
                      padrao("c", &teste::Padroes::c));
};

template <>
struct engine::json::Registro<teste::Um> {
  static constexpr std::string_view nome = "Um";
  static constexpr auto campos = std::make_tuple(obrigatorio("x", &teste::Um::x));
};

template <>
struct engine::json::Registro<teste::Misto> {
  static constexpr std::string_view nome = "Misto";
  static constexpr auto campos =
      std::make_tuple(padrao("a", &teste::Misto::a), obrigatorio("b", &teste::Misto::b),
                      opcional("c", &teste::Misto::c));
};

template <>
struct engine::json::Registro<teste::Item> {
  static constexpr std::string_view nome = "Item";
  // The order also serves the array form: ["b", null] gives nome "b" and no peso.
  static constexpr auto campos = std::make_tuple(obrigatorio("nome", &teste::Item::nome),
                                                 opcional("peso", &teste::Item::peso));
};

template <>
struct engine::json::Registro<teste::Lista> {
  static constexpr std::string_view nome = "Lista";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("itens", &teste::Lista::itens), padrao("par", &teste::Lista::par),
      padrao("trio", &teste::Lista::trio), padrao("contagem", &teste::Lista::contagem),
      padrao("extra", &teste::Lista::extra));
};

template <>
struct engine::json::Registro<teste::Mover> {
  static constexpr std::string_view nome = "Mover";
  // Both members must be present; the zero initialisers in Mover do not stand in for a missing
  // one.
  static constexpr auto campos =
      std::make_tuple(obrigatorio("x", &teste::Mover::x), obrigatorio("y", &teste::Mover::y));
};

template <>
struct engine::json::Registro<teste::Dano> {
  static constexpr std::string_view nome = "Dano";
  static constexpr auto campos = std::make_tuple(obrigatorio("valor", &teste::Dano::valor));
};

template <>
struct engine::json::Registro<teste::Cura> {
  static constexpr std::string_view nome = "Cura";
  static constexpr auto campos = std::make_tuple(obrigatorio("valor", &teste::Cura::valor),
                                                 opcional("alvo", &teste::Cura::alvo));
};

template <>
struct engine::json::Enumeracao<teste::ValorFaixa> {
  static constexpr std::array nomes{"saude_amarela", "saude_preta", "saude_vermelha",
                                    "populacao_preta", "populacao_vermelha"};
};

template <>
struct engine::json::Enumeracao<teste::Sozinho> {
  static constexpr std::array nomes{"unico"};
};

template <>
struct engine::json::Enumeracao<teste::Dupla> {
  static constexpr std::array nomes{"primeiro", "segundo"};
};

template <>
struct engine::json::Enumeracao<teste::Acao> {
  // Names follow the order of the alternatives, so "esperar" stands for the std::uint8_t one.
  static constexpr std::array nomes{"parar", "mover", "esperar"};
};

template <>
struct engine::json::Enumeracao<teste::Efeito> {
  static constexpr std::string_view nome = "Efeito";
  // The variant name sits in this member beside the payload's own members, as in {"tipo": "dano",
  // "valor": 3}.
  static constexpr std::string_view etiqueta = "tipo";
  // The position is the variant index: "nada" is third and yields index 2.
  static constexpr std::array nomes{"dano", "cura", "nada"};
};

template <>
struct engine::json::Leitor<teste::Cor> {
  static std::string esperado() { return "a colour"; }
  static Leitura<teste::Cor> ler(const Json& v) {
    if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      std::uint32_t rgb = 0;
      const auto fim = s.data() + s.size();
      // The length test comes first so that s[0] exists. from_chars stops at the first character
      // that is not a hex digit, so "#12g456" ends short of fim and is refused. Six digits reach
      // at most 0xffffff, so rgb cannot overflow and comparing ptr is enough.
      if (s.size() != 7 || s[0] != '#' || std::from_chars(s.data() + 1, fim, rgb, 16).ptr != fim)
        return erro_valor(descrever(v), esperado());
      // Each cast keeps the low eight bits: "#ff8000" gives 0xff, then 0x80 out of 0xff80, then
      // 0x00, which is 255, 128, 0.
      return teste::Cor{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb)};
    }
    // A malformed string is a value error above; anything that is neither string nor array is a
    // type error.
    if (!v.is_array()) return erro_tipo(v, esperado());
    auto t = ler_com_caminho<std::array<std::uint8_t, 3>>(v);
    // An error from reading the three components is passed on as it came, so it describes the
    // component and not the colour.
    if (!t) return std::unexpected(std::move(t).error());
    return teste::Cor{(*t)[0], (*t)[1], (*t)[2]};
  }
};
