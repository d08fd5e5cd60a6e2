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
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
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
