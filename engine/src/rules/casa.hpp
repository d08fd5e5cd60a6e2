#pragma once
// The house: its tables (`casa.json`, with a built-in copy), the check they pass before anything
// runs them, and the interpreter of the house programs that paint the 38 house patches of a new
// world.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "base.hpp"
#include "json.hpp"
#include "rules/grade.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::casa {

// The house patch grid that programs address: x 0..127, y 0..63.
inline constexpr std::int32_t largura_mapa = 128;
inline constexpr std::int32_t altura_mapa = 64;
// House patches n = px × 16 + py ≤ 37, one program each.
inline constexpr std::size_t numero_de_patches = 38;
// A patch program runs at level 0 and each `rotina` one level deeper; level 8 is the deepest
// that runs. The check of the tables holds routines to the same limit, so a checked program never
// fails at run time.
inline constexpr std::int32_t nivel_maximo = 8;
// Upper bound of `passo_x` and `lado`: past the width of the map a larger value changes nothing.
inline constexpr std::int32_t passo_maximo = largura_mapa;
// Cell steps (cells written or drawn for, routines expanded) one patch program may take, so that
// no table can stall world generation: about 128 passes over the whole patch.
inline constexpr std::int64_t custo_maximo = std::int64_t{1} << 20;

// A fixed list of an operation's field. Its own type because its message for too many elements
// ("2 elements in sequence") differs from that of the tables' fixed arrays.
template <class T, std::size_t N>
struct Fixo : std::array<T, N> {};

// [first, last], both inclusive; empty when last < first.
using Faixa = Fixo<std::int32_t, 2>;
using ParBytes = Fixo<std::uint8_t, 2>;
using QuatroBytes = Fixo<std::uint8_t, 4>;

// The variants of an operation, one record each, also named `Operacao::Preencher` and so on.
namespace operacao {

struct Preencher {
  Faixa x{};
  Faixa y{};
  std::uint8_t v = 0;
  friend bool operator==(const Preencher&, const Preencher&) = default;
};
struct Celula {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t v = 0;
  friend bool operator==(const Celula&, const Celula&) = default;
};
struct Sortear {
  Faixa x{};
  Faixa y{};
  std::uint16_t chance = 0;
  std::uint8_t base = 0;
  std::uint16_t variantes = 0;
  friend bool operator==(const Sortear&, const Sortear&) = default;
};
struct Moldura {
  Faixa x{};
  Faixa y{};
  std::uint8_t y1 = 0;
  std::uint8_t y2 = 0;
  std::uint8_t x1 = 0;
  std::uint8_t x2 = 0;
  QuatroBytes cantos{};
  friend bool operator==(const Moldura&, const Moldura&) = default;
};
struct Trocar {
  Faixa x{};
  Faixa y{};
  std::int32_t passo_x = 0;
  std::uint8_t se = 0;
  std::uint8_t entao = 0;
  std::uint8_t senao = 0;
  friend bool operator==(const Trocar&, const Trocar&) = default;
};
struct Forma {
  std::string nome;
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Forma&, const Forma&) = default;
};
struct Ladrilhos {
  std::int32_t lado = 0;
  std::uint8_t par = 0;
  std::uint8_t impar = 0;
  ParBytes junta_y{};
  ParBytes junta_x{};
  ParBytes cruzamento{};
  friend bool operator==(const Ladrilhos&, const Ladrilhos&) = default;
};
struct Queda {
  std::uint8_t valor = 0;
  friend bool operator==(const Queda&, const Queda&) = default;
};
struct Rotina {
  std::string nome;
  friend bool operator==(const Rotina&, const Rotina&) = default;
};

}  // namespace operacao

// One operation of a house program, tagged by "op" in JSON.
struct Operacao {
  using Preencher = operacao::Preencher;
  using Celula = operacao::Celula;
  using Sortear = operacao::Sortear;
  using Moldura = operacao::Moldura;
  using Trocar = operacao::Trocar;
  using Forma = operacao::Forma;
  using Ladrilhos = operacao::Ladrilhos;
  using Queda = operacao::Queda;
  using Rotina = operacao::Rotina;

  // Alternatives in the declared order of the variants.
  using Variante =
      std::variant<Preencher, Celula, Sortear, Moldura, Trocar, Forma, Ladrilhos, Queda, Rotina>;
  Variante variante;

  static Resultado<Operacao> ler_json(const json::Json& valor);
  // From JSON text; messages end with " at line {} column {}".
  static Resultado<Operacao> ler_texto(std::string_view texto);

  friend bool operator==(const Operacao&, const Operacao&) = default;
};

// A shape stamped by the `forma` operation: `celulas`[j × largura + i] goes to (x + i, y + j).
struct Forma {
  std::int32_t largura = 0;
  std::int32_t altura = 0;
  bool transparente = false;  // a 0 cell leaves the grid cell as it was
  std::vector<std::uint8_t> celulas;

  static Resultado<Forma> ler_json(const json::Json& valor);
  static Resultado<Forma> ler_texto(std::string_view texto);

  friend bool operator==(const Forma&, const Forma&) = default;
};

// Food-fall steps, entries 0..3; unsigned bytes (255 is not minus one).
struct DirecoesQueda {
  std::array<std::uint8_t, 4> dx{0, 1, 0, 255};
  std::array<std::uint8_t, 4> dy{255, 0, 1, 0};

  static Resultado<DirecoesQueda> ler_json(const json::Json& valor);
  static Resultado<DirecoesQueda> ler_texto(std::string_view texto);

  friend bool operator==(const DirecoesQueda&, const DirecoesQueda&) = default;
};

// The house tables of `casa.json`. Shapes and routines are looked up by exact name; the ordered
// maps only make the check's walks repeatable.
struct TabelasCasa {
  std::map<std::string, Forma> formas;
  std::map<std::string, std::vector<Operacao>> rotinas;
  std::vector<std::vector<Operacao>> patches;
  DirecoesQueda direcoes_queda;

  static Resultado<TabelasCasa> ler_json(const json::Json& valor);
  static Resultado<TabelasCasa> ler_texto(std::string_view texto);
  // A copy of the built-in tables (read and checked once per run; a fault there is fatal).
  static TabelasCasa padrao();

  friend bool operator==(const TabelasCasa&, const TabelasCasa&) = default;
};

// "[a, b]", as the check's messages write a range.
std::string formatar_faixa(std::int64_t primeiro, std::int64_t ultimo);

// Nothing, or "casa.json: " and the first failed check.
Resultado<void> validar_programa(const TabelasCasa& tabelas);

// The nesting check of one routine entered at `nivel`: fails with "routine {}: routines nested
// too deep (loop?)" naming the routine reached beyond `nivel_maximo`. Names that are no routine
// pass.
Resultado<void> verificar_aninhamento(const TabelasCasa& tabelas, std::string_view nome,
                                      std::int32_t nivel);

// Reads `casa.json` through the data-file loader (mods merged) and checks it.
Resultado<TabelasCasa> carregar_tabelas(const recursos::Recursos& recursos);

// Reads a built-in copy's text and checks it; a reading failure gets "casa.json: " in front.
Resultado<TabelasCasa> ler_padrao(std::string_view texto);

// Runs a house program on a patch grid (128 × 64, cell x × 64 + y) at `nivel`: writes cells,
// steps the SRand1 word `srand1` for `sortear`, and sets `queda`, the fall selector. Writes
// outside the grid are skipped. An error stops the program; cells already written stay.
Resultado<void> executar_programa(const TabelasCasa& tabelas, std::span<const Operacao> programa,
                                  grade::Grade& grade, std::uint8_t& queda, std::uint16_t& srand1,
                                  std::int32_t nivel = 0);

// The fall step (dx, dy) of a fall selector: entry min(seletor, 3).
std::array<std::uint8_t, 2> passo_de_queda(const DirecoesQueda& direcoes, std::uint8_t seletor);

}  // namespace engine::rules::casa

namespace engine::json {

// Exactly N elements: fewer give "an array of length N", more "N elements in sequence".
template <class T, std::size_t N>
struct Leitor<rules::casa::Fixo<T, N>> {
  static Leitura<rules::casa::Fixo<T, N>> ler(const Json& valor) {
    if (!valor.is_array()) return erro_tipo(valor, esperado());
    const auto& a = valor.get_ref<const Json::array_t&>();
    rules::casa::Fixo<T, N> r{};
    for (std::size_t i = 0; i < N && i < a.size(); ++i) {
      auto e = detalhe::ler_em<T>(a[i], i);
      if (!e) return std::unexpected(std::move(e).error());
      r[i] = *e;
    }
    if (a.size() < N) return erro_tamanho(a.size(), esperado());
    if (a.size() > N) return erro_tamanho(a.size(), fmt::format("{} elements in sequence", N));
    return r;
  }
  static std::string esperado() { return fmt::format("an array of length {}", N); }
};

template <>
struct Registro<rules::casa::Operacao::Preencher> {
  using T = rules::casa::Operacao::Preencher;
  static constexpr std::string_view nome = "Preencher";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("x", &T::x), obrigatorio("y", &T::y), obrigatorio("v", &T::v));
};

template <>
struct Registro<rules::casa::Operacao::Celula> {
  using T = rules::casa::Operacao::Celula;
  static constexpr std::string_view nome = "Celula";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("x", &T::x), obrigatorio("y", &T::y), obrigatorio("v", &T::v));
};

template <>
struct Registro<rules::casa::Operacao::Sortear> {
  using T = rules::casa::Operacao::Sortear;
  static constexpr std::string_view nome = "Sortear";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("x", &T::x), obrigatorio("y", &T::y), obrigatorio("chance", &T::chance),
      obrigatorio("base", &T::base), obrigatorio("variantes", &T::variantes));
};

template <>
struct Registro<rules::casa::Operacao::Moldura> {
  using T = rules::casa::Operacao::Moldura;
  static constexpr std::string_view nome = "Moldura";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("x", &T::x), obrigatorio("y", &T::y), obrigatorio("y1", &T::y1),
                      obrigatorio("y2", &T::y2), obrigatorio("x1", &T::x1),
                      obrigatorio("x2", &T::x2), obrigatorio("cantos", &T::cantos));
};

template <>
struct Registro<rules::casa::Operacao::Trocar> {
  using T = rules::casa::Operacao::Trocar;
  static constexpr std::string_view nome = "Trocar";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("x", &T::x), obrigatorio("y", &T::y), obrigatorio("passo_x", &T::passo_x),
      obrigatorio("se", &T::se), obrigatorio("entao", &T::entao), obrigatorio("senao", &T::senao));
};

template <>
struct Registro<rules::casa::Operacao::Forma> {
  using T = rules::casa::Operacao::Forma;
  static constexpr std::string_view nome = "Forma";
  static constexpr auto campos = std::make_tuple(obrigatorio("nome", &T::nome),
                                                 obrigatorio("x", &T::x), obrigatorio("y", &T::y));
};

template <>
struct Registro<rules::casa::Operacao::Ladrilhos> {
  using T = rules::casa::Operacao::Ladrilhos;
  static constexpr std::string_view nome = "Ladrilhos";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("lado", &T::lado), obrigatorio("par", &T::par), obrigatorio("impar", &T::impar),
      obrigatorio("junta_y", &T::junta_y), obrigatorio("junta_x", &T::junta_x),
      obrigatorio("cruzamento", &T::cruzamento));
};

template <>
struct Registro<rules::casa::Operacao::Queda> {
  using T = rules::casa::Operacao::Queda;
  static constexpr std::string_view nome = "Queda";
  static constexpr auto campos = std::make_tuple(obrigatorio("valor", &T::valor));
};

template <>
struct Registro<rules::casa::Operacao::Rotina> {
  using T = rules::casa::Operacao::Rotina;
  static constexpr std::string_view nome = "Rotina";
  static constexpr auto campos = std::make_tuple(obrigatorio("nome", &T::nome));
};

// The tags, in the declared order of the variants.
template <>
struct Enumeracao<rules::casa::Operacao> {
  static constexpr std::string_view nomes[] = {"preencher", "celula", "sortear",
                                               "moldura",   "trocar", "forma",
                                               "ladrilhos", "queda",  "rotina"};
};

// Tagged by "op", as an object or as an array with the tag first; its own messages for the
// array form and for a tag that is not a string.
template <>
struct Leitor<rules::casa::Operacao> {
  static Leitura<rules::casa::Operacao> ler(const Json& valor);
  static std::string esperado() { return "internally tagged enum Operacao"; }
};

template <>
struct Registro<rules::casa::Forma> {
  using T = rules::casa::Forma;
  static constexpr std::string_view nome = "Forma";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("largura", &T::largura), obrigatorio("altura", &T::altura),
      padrao("transparente", &T::transparente), obrigatorio("celulas", &T::celulas));
};

// The generic record reader, except that a short array names the position of the first missing
// required field, past the defaulted `transparente`.
template <>
struct Leitor<rules::casa::Forma> {
  static Leitura<rules::casa::Forma> ler(const Json& valor);
  static std::string esperado() { return "struct Forma"; }
};

template <>
struct Registro<rules::casa::DirecoesQueda> {
  using T = rules::casa::DirecoesQueda;
  static constexpr std::string_view nome = "DirecoesQueda";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("dx", &T::dx), obrigatorio("dy", &T::dy));
};

template <>
struct Registro<rules::casa::TabelasCasa> {
  using T = rules::casa::TabelasCasa;
  static constexpr std::string_view nome = "TabelasCasa";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("formas", &T::formas), obrigatorio("rotinas", &T::rotinas),
      obrigatorio("patches", &T::patches), padrao("direcoes_queda", &T::direcoes_queda));
};

}  // namespace engine::json
