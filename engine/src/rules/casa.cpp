/*
 * Turns `casa.json` into shapes, routines and patch programs, checks them, and runs a program as
 * cell writes on a map grid. The `Registro` and `Leitor` specialisations describe the JSON form;
 * `ler_padrao` and `carregar_tabelas` read through them and then call `validar_programa`, which
 * tests operands, routine nesting and program cost. `executar_programa` hands a program to
 * `Pintor`, which visits the operations in order and changes the caller's grid, `queda` value and
 * draw state by reference. It does not validate its tables first, so `Pintor` repeats the tests
 * its loops depend on.
 */
#include "rules/casa.hpp"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"
#include "rules/rng.hpp"

namespace engine::json {

// Exactly N elements: fewer give "an array of length N", more "N elements in sequence".
template <class T, std::size_t N>
struct Leitor<rules::casa::Fixo<T, N>> {
  // Elements are read before the length is judged, so a bad element among the first N is reported
  // ahead of a wrong length: with N = 4, an array of three whose second element fails reports that
  // element. Elements past N are not read.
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
  // The position of a name is used as the index of the alternative in `Operacao::Variante`, so a
  // new operation must go to the same place in both lists. For example, "celula" at position 1
  // selects alternative 1.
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
  // The order of the fields counts, because the array form is positional: `celulas` sits at index
  // 3, the number the special case in `Leitor<Forma>::ler` reports.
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
  // `direcoes_queda` is the only field with a default, so a file may omit it; the other three must
  // be present.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("formas", &T::formas), obrigatorio("rotinas", &T::rotinas),
      obrigatorio("patches", &T::patches), padrao("direcoes_queda", &T::direcoes_queda));
};

}  // namespace engine::json

namespace engine::json {

using rules::casa::Operacao;

// Finds the tag first, since only the tag tells which record the rest must be read as. Object and
// array forms then share the path up to the final read.
Leitura<Operacao> Leitor<Operacao>::ler(const Json& valor) {
  const Json* etiqueta = nullptr;
  const Json::array_t* lista = nullptr;
  if (valor.is_object()) {
    for (const auto& [chave, v] : valor.get_ref<const Json::object_t&>())
      if (chave == "op") etiqueta = &v;
    if (!etiqueta) return erro_campo_ausente("op");
  } else if (valor.is_array()) {
    lista = &valor.get_ref<const Json::array_t&>();
    if (lista->empty()) return erro_campo_ausente("op");
    etiqueta = &lista->front();
  } else {
    return erro_tipo(valor, esperado());
  }
  // Adds the place of the tag to an error's path, so a bad tag is reported at element 0 of an
  // array or at key "op" of an object, not at the operation as a whole.
  const Segmento onde = lista ? Segmento{std::size_t{0}} : Segmento{std::string("op")};
  if (!etiqueta->is_string()) {
    auto e = erro_tipo(*etiqueta, "variant identifier");
    e.error().dentro(onde);
    return e;
  }
  auto indice = variante_de_nome<Operacao>(etiqueta->get_ref<const std::string&>());
  if (!indice) {
    indice.error().dentro(onde);
    return std::unexpected(std::move(indice).error());
  }
  // `com_indice` turns the run-time index into a compile-time constant, which the lambda needs to
  // name the alternative's type V. The result is built by index, so the alternative held is the
  // one the tag selected.
  return detalhe::com_indice<std::variant_size_v<Operacao::Variante>>(
      *indice, [&](auto I) -> Leitura<Operacao> {
        using V = std::variant_alternative_t<decltype(I)::value, Operacao::Variante>;
        // The object form reads the same object; "op" is no field, so it is skipped.
        auto v =
            lista ? detalhe::ler_variante_lista<V>(*lista, "Operacao") : ler_com_caminho<V>(valor);
        if (!v) return std::unexpected(std::move(v).error());
        return Operacao{Operacao::Variante(std::in_place_index<decltype(I)::value>, std::move(*v))};
      });
}

Leitura<rules::casa::Forma> Leitor<rules::casa::Forma>::ler(const Json& valor) {
  using rules::casa::Forma;
  // The generic result stands unless the value is an array of exactly two elements and the error's
  // path is empty. An error with a path lies inside an element and keeps its own message.
  auto r = detalhe::ler_registro<Forma>(valor);
  // A short array names the index of the first required field it lacks,
  // which after two values is `celulas` (3), `transparente` having taken its default.
  if (!r && valor.is_array() && r.error().caminho.empty() && valor.size() == 2)
    return erro_tamanho(3, detalhe::com_elementos(Registro<Forma>::nome, numero_de_campos<Forma>));
  return r;
}

}  // namespace engine::json

namespace engine::rules::casa {

namespace {

using I64 = std::int64_t;

// Bounds are inclusive and held in 64 bits, so that a corner plus a shape's size can be computed
// without wrapping a 32-bit value.
struct Retangulo {
  I64 x0, x1, y0, y1;
};

Retangulo retangulo(const Faixa& x, const Faixa& y) {
  return {x[0], x[1], y[0], y[1]};
}

// Returns the message on failure and nothing on success. A reversed range fails too: x [5, 4] gets
// the same message as one past the edge.
std::optional<std::string> testar_retangulo(const Retangulo& r) {
  if (r.x0 >= 0 && r.y0 >= 0 && r.x0 <= r.x1 && r.x1 < largura_mapa && r.y0 <= r.y1 &&
      r.y1 < altura_mapa)
    return std::nullopt;
  return fmt::format("rectangle x {}, y {} outside the {} × {} map", formatar_faixa(r.x0, r.x1),
                     formatar_faixa(r.y0, r.y1), largura_mapa, altura_mapa);
}

std::string mensagem_forma(std::string_view nome, const Forma& f) {
  return fmt::format("shape {}: {} cells for {} × {}", nome, f.celulas.size(), f.largura, f.altura);
}

// The product is taken in 64 bits so that large sides cannot wrap round to match a small cell
// count. `Pintor` walks `celulas` with a running index and no bound test, so this equality is what
// keeps those reads in range.
bool forma_valida(const Forma& f) {
  return f.largura >= 1 && f.altura >= 1 &&
         static_cast<I64>(f.celulas.size()) == I64{f.largura} * I64{f.altura};
}

// This text and the next are used by both the check and the interpreter, so the two refuse an
// operand in the same words.
constexpr std::string_view msg_sortear_zero =
    "sortear with chance or variantes 0 (S(0) divides by zero in the original)";
constexpr std::string_view msg_trocar_passo = "trocar with passo_x ≤ 0";

std::string msg_trocar_longo(std::int32_t passo) {
  return fmt::format("trocar with passo_x {} (at most {}, the width of the map)", passo,
                     passo_maximo);
}

std::string msg_lado(std::int32_t lado) {
  return fmt::format("ladrilhos with side {} (must be a power of 2)", lado);
}

std::string msg_lado_longo(std::int32_t lado) {
  return fmt::format("ladrilhos with side {} (at most {}, the width of the map)", lado,
                     passo_maximo);
}

// The check of one operation; its message without the context.
std::optional<std::string> verificar_operacao(const TabelasCasa& t, const Operacao& op) {
  using O = Operacao;
  return std::visit(
      [&](const auto& o) -> std::optional<std::string> {
        using T = std::remove_cvref_t<decltype(o)>;
        if constexpr (std::is_same_v<T, O::Preencher> || std::is_same_v<T, O::Moldura>) {
          return testar_retangulo(retangulo(o.x, o.y));
        } else if constexpr (std::is_same_v<T, O::Celula>) {
          if (o.x >= 0 && o.x < largura_mapa && o.y >= 0 && o.y < altura_mapa) return std::nullopt;
          return fmt::format("cell ({}, {}) outside the map", o.x, o.y);
        } else if constexpr (std::is_same_v<T, O::Sortear>) {
          // A zero here must be refused whatever the rectangle, because both values are handed to
          // `SRand1` as the limit of a draw.
          if (o.chance == 0 || o.variantes == 0) return std::string(msg_sortear_zero);
          return testar_retangulo(retangulo(o.x, o.y));
        } else if constexpr (std::is_same_v<T, O::Trocar>) {
          if (o.passo_x < 1) return std::string(msg_trocar_passo);
          if (o.passo_x > passo_maximo) return msg_trocar_longo(o.passo_x);
          return testar_retangulo(retangulo(o.x, o.y));
        } else if constexpr (std::is_same_v<T, O::Forma>) {
          const auto f = t.formas.find(o.nome);
          if (f == t.formas.end()) return fmt::format("shape {} does not exist", o.nome);
          // The far edge is inclusive, hence the − 1: a shape of width 3 at x 10 covers 10..12.
          // `validar_programa` checks the shapes before any operation, so the sides are at least 1
          // by then.
          return testar_retangulo(
              {o.x, I64{o.x} + f->second.largura - 1, o.y, I64{o.y} + f->second.altura - 1});
        } else if constexpr (std::is_same_v<T, O::Ladrilhos>) {
          // A power of two shares no bit with the number below it: 8 & 7 is 0, while 6 & 5 is 4.
          // The interpreter alternates joints with `(x + y) & s`, which tests a single bit only
          // for such a side.
          if (o.lado < 1 || (o.lado & (o.lado - 1)) != 0) return msg_lado(o.lado);
          if (o.lado > passo_maximo) return msg_lado_longo(o.lado);
          return std::nullopt;
        } else if constexpr (std::is_same_v<T, O::Queda>) {
          return std::nullopt;
        } else {
          // Makes a newly added operation fail to compile here until it gets a branch of its own.
          static_assert(std::is_same_v<T, O::Rotina>);
          // Only the existence of the routine is tested here; loops and depth need the whole call
          // graph and are left to `Analise`.
          if (t.rotinas.contains(o.nome)) return std::nullopt;
          return fmt::format("routine {} does not exist", o.nome);
        }
      },
      op.variante);
}

// Routine facts computed once per routine, so that neither a loop nor a wide fan of calls makes
// the check itself slow.
class Analise {
 public:
  // Keeps a reference and remembers results by name, so the tables must outlive this object and
  // stay unchanged while it is used.
  explicit Analise(const TabelasCasa& t) : t_(t) {}

  // Levels of routines below this one on its longest chain (0: it calls none); `infinito` when a
  // loop is reachable.
  // Walked with an explicit stack: a mod may chain any number of routines.
  I64 altura(const std::string& nome) {
    const auto raiz = t_.rotinas.find(nome);
    if (raiz == t_.rotinas.end()) return -1;  // no routine: nothing runs
    if (auto m = alturas_.find(nome); m != alturas_.end()) return m->second;
    // One routine in progress: `i` is the next operation to look at and `h` the greatest height
    // found so far among its calls.
    struct Passo {
      const std::string* nome;
      const std::vector<Operacao>* ops;
      std::size_t i;
      I64 h;
    };
    std::vector<Passo> pilha{{&raiz->first, &raiz->second, 0, 0}};
    // Holds the routines on the current path, which is how a loop is told from a routine merely
    // called twice. The views point at the keys of the routine map, which does not change during
    // the walk.
    std::unordered_map<std::string_view, bool> em_curso{{raiz->first, true}};
    while (!pilha.empty()) {
      Passo& p = pilha.back();
      if (p.i < p.ops->size()) {
        const auto* r = std::get_if<Operacao::Rotina>(&(*p.ops)[p.i++].variante);
        if (!r) continue;
        const auto it = t_.rotinas.find(r->nome);
        if (it == t_.rotinas.end()) continue;
        // A finished routine is not walked again; its height plus one is offered to the caller.
        // The cap keeps a caller of a looping routine at `infinito` itself.
        if (auto m = alturas_.find(r->nome); m != alturas_.end()) {
          p.h = std::max(p.h, std::min(infinito, m->second + 1));
        } else if (em_curso.contains(it->first)) {
          // If A calls B and B calls A, B finds A on the path and becomes infinite; when B is
          // popped, A inherits the value. Every routine that can reach the loop is marked this
          // way.
          p.h = infinito;  // back on the path: a loop
        } else {
          em_curso.emplace(it->first, true);
          // `push_back` may move the frames and leave `p` dangling, so `p` must not be used after
          // it. The loop fetches the top again, and `i` was already advanced, so the caller
          // resumes at its next operation.
          pilha.push_back({&it->first, &it->second, 0, 0});
        }
        continue;
      }
      // Copied out first because `p` refers to the frame that is about to be popped.
      const I64 h = p.h;
      em_curso.erase(*p.nome);
      alturas_.emplace(*p.nome, h);
      pilha.pop_back();
      if (!pilha.empty()) pilha.back().h = std::max(pilha.back().h, std::min(infinito, h + 1));
    }
    // The root is the last frame popped and is stored just before, so `at` finds it.
    return alturas_.at(nome);
  }

  // Cell steps of one run of a routine, saturated past `custo_maximo`; loops already refused.
  I64 custo_rotina(const std::string& nome) {
    // Recurses through `custo_lista` and `custo`, as deep as the chain of calls.
    // `validar_programa` therefore checks nesting before it asks for any cost.
    const auto it = t_.rotinas.find(nome);
    if (it == t_.rotinas.end()) return 1;
    if (auto m = custos_.find(nome); m != custos_.end()) return m->second;
    custos_.emplace(nome, custo_maximo + 1);  // guards against a loop, should one slip through
    const I64 c = custo_lista(it->second);
    // Looked up afresh, since the recursion above may have added entries to the map. This replaces
    // the placeholder stored before it.
    custos_[nome] = c;
    return c;
  }

  // The sum is capped after each operation at one above `custo_maximo`: it cannot grow without
  // bound, and a program exactly at the limit still differs from one past it.
  I64 custo_lista(std::span<const Operacao> ops) {
    I64 total = 0;
    for (const Operacao& op : ops) total = std::min(custo_maximo + 1, total + custo(op));
    return total;
  }

  // Larger than any 32-bit level, so it fails each nesting test, yet small enough that adding a
  // level to it cannot overflow 64 bits.
  static constexpr I64 infinito = I64{1} << 40;

 private:
  // Counts inclusive ranges: x [2, 5] and y [0, 1] give 4 × 2 = 8 cells. A reversed range counts
  // as empty and gives 0.
  static I64 area(const Faixa& x, const Faixa& y) {
    const I64 w = I64{x[1]} - x[0] + 1;
    const I64 h = I64{y[1]} - y[0] + 1;
    return w > 0 && h > 0 ? std::min(w * h, custo_maximo + 1) : 0;
  }

  I64 custo(const Operacao& op) {
    using O = Operacao;
    return std::visit(
        [&](const auto& o) -> I64 {
          using T = std::remove_cvref_t<decltype(o)>;
          if constexpr (std::is_same_v<T, O::Preencher> || std::is_same_v<T, O::Sortear>) {
            return 1 + area(o.x, o.y);
          } else if constexpr (std::is_same_v<T, O::Moldura>) {
            // The 5 is one for the operation and four for the corners; passing {0, 0} as the other
            // range makes `area` return a plain length. A 4 by 3 frame costs 5 + 2 × (4 + 3) = 19.
            return 5 + 2 * (area(o.x, {0, 0}) + area({0, 0}, o.y));
          } else if constexpr (std::is_same_v<T, O::Trocar>) {
            const I64 w = I64{o.x[1]} - o.x[0] + 1;
            // Rounds up to count the columns visited: x [0, 9] with step 4 gives (10 + 3) / 4 = 3,
            // for columns 0, 4 and 8. The `max` keeps a zero step from dividing.
            const I64 colunas = w > 0 ? (w + o.passo_x - 1) / std::max(1, o.passo_x) : 0;
            return 1 + colunas * area({0, 0}, o.y);
          } else if constexpr (std::is_same_v<T, O::Forma>) {
            const auto f = t_.formas.find(o.nome);
            // Transparent cells are counted as well, because the interpreter steps over each of
            // them.
            return 1 + (f == t_.formas.end() ? 0 : static_cast<I64>(f->second.celulas.size()));
          } else if constexpr (std::is_same_v<T, O::Ladrilhos>) {
            return 1 + I64{largura_mapa} * altura_mapa;
          } else if constexpr (std::is_same_v<T, O::Rotina>) {
            return 1 + custo_rotina(o.nome);
          } else {
            // Any operation without its own branch lands here, so a new one that loops over cells
            // needs a branch, or the limit will not see its work.
            return 1;
          }
        },
        op.variante);
  }

  const TabelasCasa& t_;
  std::unordered_map<std::string, I64> alturas_;
  std::unordered_map<std::string, I64> custos_;
};

// `altura + nivel` is the level of the deepest routine on the chain: entered at level 1 with two
// levels below, it reaches 3. The level test comes first, so it also ends the recursion when
// routines form a loop. A call to a missing routine passes, as its existence is tested elsewhere.
Resultado<void> verificar_aninhamento_em(const TabelasCasa& t, Analise& analise,
                                         const std::string& nome, std::int32_t nivel) {
  if (nivel > nivel_maximo) return falha("routine {}: routines nested too deep (loop?)", nome);
  const auto it = t.rotinas.find(nome);
  if (it == t.rotinas.end()) return {};
  // A routine whose longest chain fits passes whole; only a failing call is followed, so the
  // walk visits the same first failure as a full depth-first walk would.
  if (analise.altura(nome) + nivel <= nivel_maximo) return {};
  // Calls that fit return at once, so the walk goes down only the first one that does not, and the
  // error names the routine at which the limit is crossed.
  for (const Operacao& op : it->second)
    if (const auto* r = std::get_if<Operacao::Rotina>(&op.variante)) {
      auto ok = verificar_aninhamento_em(t, analise, r->nome, nivel + 1);
      if (!ok) return ok;
    }
  return {};
}

// ---------------------------------------------------------------------------------------------
// The interpreter

// A range clipped to 0..limite − 1, for loops whose cells outside would only be skipped writes.
struct Corte {
  I64 de, ate;  // empty when ate < de
};

// With a limit of 64, [-3, 70] becomes 0..63, while [70, 80] becomes 70..63, which loops read as
// empty. Huge operands thus cost no more than the map's own size.
Corte cortar(const Faixa& f, I64 limite) {
  return {std::max<I64>(f[0], 0), std::min<I64>(f[1], limite - 1)};
}

// Borrows everything it works on: the tables, grid, `queda` and `srand1` must outlive it, and
// changes appear in the caller's variables as they are made.
class Pintor {
 public:
  Pintor(const TabelasCasa& t, grade::Grade& g, std::uint8_t& queda, std::uint16_t& srand1)
      : t_(t), g_(g), queda_(queda), srand1_(srand1) {}

  // `fazer(Rotina)` comes back here with the level raised by one, so this test bounds the
  // recursion even for tables with a loop. The first failure stops the run, and cells, draws and
  // `queda` changed before it stay changed.
  Resultado<void> executar(std::span<const Operacao> programa, std::int32_t nivel) {
    if (nivel > nivel_maximo) return falha("routines nested too deep");
    for (const Operacao& op : programa) {
      auto ok = std::visit([&](const auto& o) { return fazer(o, nivel); }, op.variante);
      if (!ok) return ok;
    }
    return {};
  }

 private:
  // The bounds are tested in 64 bits before narrowing, so a far-off coordinate cannot wrap onto
  // the map. Writes outside are dropped without an error.
  void por(I64 x, I64 y, std::uint8_t v) {
    if (x >= 0 && y >= 0 && x < largura_mapa && y < altura_mapa)
      g_.escrever(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), v);
  }

  Resultado<void> fazer(const Operacao::Preencher& o, std::int32_t /*nivel*/) {
    const Corte cx = cortar(o.x, largura_mapa);
    const Corte cy = cortar(o.y, altura_mapa);
    for (I64 x = cx.de; x <= cx.ate; ++x)
      for (I64 y = cy.de; y <= cy.ate; ++y) por(x, y, o.v);
    return {};
  }

  Resultado<void> fazer(const Operacao::Celula& o, std::int32_t /*nivel*/) {
    por(o.x, o.y, o.v);
    return {};
  }

  Resultado<void> fazer(const Operacao::Sortear& o, std::int32_t /*nivel*/) {
    if (o.chance == 0 || o.variantes == 0) return falha(std::string(msg_sortear_zero));
    if (o.x[1] < o.x[0] || o.y[1] < o.y[0]) return {};  // empty: no draw
    // Every cell of the rectangle costs a draw, so one reaching past the map is refused rather
    // than drawn for without bound.
    if (auto erro = testar_retangulo(retangulo(o.x, o.y))) return falha(std::move(*erro));
    // The order, column by column, is part of the result: it decides which cell receives which
    // draw, so swapping the loops would change the picture for the same `srand1`.
    for (I64 x = o.x[0]; x <= o.x[1]; ++x)
      for (I64 y = o.y[0]; y <= o.y[1]; ++y)
        if (rng::SRand1(srand1_, o.chance) == 0) {
          // A second draw is made only on a hit, so four cells with one hit use five draws. The
          // sum is kept to 8 bits: base 250 plus 7 is 257, stored as 1.
          const std::uint16_t t = rng::SRand1(srand1_, o.variantes);
          por(x, y, static_cast<std::uint8_t>((o.base + t) & 0xFF));
        }
    return {};
  }

  // The order settles overlaps: rows, then columns, then corners, each overwriting the last. In a
  // frame one row high, `y2` replaces `y1`, and then the columns and corners are laid on top.
  Resultado<void> fazer(const Operacao::Moldura& o, std::int32_t /*nivel*/) {
    const Corte cx = cortar(o.x, largura_mapa);
    const Corte cy = cortar(o.y, altura_mapa);
    if (o.x[0] <= o.x[1]) {
      for (I64 x = cx.de; x <= cx.ate; ++x) por(x, o.y[0], o.y1);
      for (I64 x = cx.de; x <= cx.ate; ++x) por(x, o.y[1], o.y2);
    }
    if (o.y[0] <= o.y[1]) {
      for (I64 y = cy.de; y <= cy.ate; ++y) por(o.x[0], y, o.x1);
      for (I64 y = cy.de; y <= cy.ate; ++y) por(o.x[1], y, o.x2);
    }
    // `cantos` runs along the first row and then the second. The corners are written outside the
    // range tests above, so a reversed range still places those that lie on the map.
    por(o.x[0], o.y[0], o.cantos[0]);
    por(o.x[1], o.y[0], o.cantos[1]);
    por(o.x[0], o.y[1], o.cantos[2]);
    por(o.x[1], o.y[1], o.cantos[3]);
    return {};
  }

  Resultado<void> fazer(const Operacao::Trocar& o, std::int32_t /*nivel*/) {
    if (o.passo_x < 1) return falha(std::string(msg_trocar_passo));
    if (o.x[1] < o.x[0]) return {};
    const I64 p = o.passo_x;
    // First column of the progression x[0], x[0] + p, ... that lies on the map.
    I64 x = o.x[0];
    // Moves to the map without losing the phase of the progression: from −5 with step 3 it adds (5
    // + 2) / 3 × 3 = 6 and starts at 1, as −5, −2, 1 would.
    if (x < 0) x += (-x + p - 1) / p * p;
    const I64 ate = std::min<I64>(o.x[1], largura_mapa - 1);
    const Corte cy = cortar(o.y, altura_mapa);
    for (; x <= ate; x += p)
      for (I64 y = cy.de; y <= cy.ate; ++y) {
        const auto c = g_.ler(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
        // A cell that differs from `se` is not left alone but becomes `senao`. Cells are read from
        // the live grid, so earlier operations of the program count.
        if (c) por(x, y, *c == o.se ? o.entao : o.senao);
      }
    return {};
  }

  Resultado<void> fazer(const Operacao::Forma& o, std::int32_t /*nivel*/) {
    const auto it = t_.formas.find(o.nome);
    if (it == t_.formas.end()) return falha("shape {} does not exist", o.nome);
    const Forma& f = it->second;
    // Tested again before the loop, which relies on there being exactly `largura × altura` cells.
    if (!forma_valida(f)) return falha(mensagem_forma(o.nome, f));
    std::size_t k = 0;
    for (I64 j = 0; j < f.altura; ++j)
      for (I64 i = 0; i < f.largura; ++i) {
        // Cells are stored row by row, so with width 4 the cell at i 1, j 2 is index 9. The index
        // must advance for skipped cells too, or the rest of the shape would shift.
        const std::uint8_t c = f.celulas[k++];
        // Zero means "leave the map as it is" only in a transparent shape; in others it is written
        // like any value.
        if (c != 0 || !f.transparente) por(I64{o.x} + i, I64{o.y} + j, c);
      }
    return {};
  }

  Resultado<void> fazer(const Operacao::Ladrilhos& o, std::int32_t /*nivel*/) {
    // A side of 0 would divide by zero in the remainders below. The power-of-two rule that
    // `alterna` relies on is enforced by `verificar_operacao`.
    if (o.lado < 1) return falha(msg_lado(o.lado));
    const std::int32_t s = o.lado;
    for (std::int32_t x = 0; x < largura_mapa; ++x)
      for (std::int32_t y = 0; y < altura_mapa; ++y) {
        const bool junta_linha = y % s == 0;
        const bool junta_coluna = x % s == 0;
        // Changes every `s` cells along a joint, in step with the tiles beside it. With side 4, on
        // row y 4, x 1..3 give sums 5..7 and index 1, while x 5..7 give 9..11 and index 0.
        const std::size_t alterna = ((x + y) & s) == 0 ? 0 : 1;
        std::uint8_t v = 0;
        // With side 4, cell (5, 1) is inside a tile and 1 + 0 is odd, so it takes `impar`; (1, 4)
        // lies on a row joint and takes `junta_y`; (4, 1) lies on a column joint and takes
        // `junta_x`.
        if (!junta_linha && !junta_coluna)
          v = (x / s + y / s) % 2 == 0 ? o.par : o.impar;
        else if (!junta_coluna)
          v = o.junta_y[alterna];
        else if (!junta_linha)
          v = o.junta_x[alterna];
        else
          v = o.cruzamento[alterna];
        por(x, y, v);
      }
    return {};
  }

  Resultado<void> fazer(const Operacao::Queda& o, std::int32_t /*nivel*/) {
    // Touches no cell; when a program sets it more than once, the last value run is the one the
    // caller sees.
    queda_ = o.valor;
    return {};
  }

  Resultado<void> fazer(const Operacao::Rotina& o, std::int32_t nivel) {
    const auto it = t_.rotinas.find(o.nome);
    if (it == t_.rotinas.end()) return falha("routine {} does not exist", o.nome);
    // The routine paints on the same grid with the same draw state, so its draws shift those of
    // the operations that follow the call.
    return executar(it->second, nivel + 1);
  }

  const TabelasCasa& t_;
  grade::Grade& g_;
  std::uint8_t& queda_;
  std::uint16_t& srand1_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reading

Resultado<Operacao> Operacao::ler_json(const json::Json& valor) {
  // The `ler_json` and `ler_texto` members only parse. Ranges, names and nesting stay untested
  // until `validar_programa`, which needs the whole tables because an operation may name a shape
  // or a routine.
  return json::ler<Operacao>(valor);
}
Resultado<Operacao> Operacao::ler_texto(std::string_view texto) {
  return json::ler_texto<Operacao>(texto);
}
Resultado<Forma> Forma::ler_json(const json::Json& valor) {
  return json::ler<Forma>(valor);
}
Resultado<Forma> Forma::ler_texto(std::string_view texto) {
  return json::ler_texto<Forma>(texto);
}
Resultado<DirecoesQueda> DirecoesQueda::ler_json(const json::Json& valor) {
  return json::ler<DirecoesQueda>(valor);
}
Resultado<DirecoesQueda> DirecoesQueda::ler_texto(std::string_view texto) {
  return json::ler_texto<DirecoesQueda>(texto);
}
Resultado<TabelasCasa> TabelasCasa::ler_json(const json::Json& valor) {
  return json::ler<TabelasCasa>(valor);
}
Resultado<TabelasCasa> TabelasCasa::ler_texto(std::string_view texto) {
  return json::ler_texto<TabelasCasa>(texto);
}

TabelasCasa TabelasCasa::padrao() {
  // Parsed and checked once, on the first call; each call then returns its own copy, so a caller
  // may change it without touching the others.
  static const TabelasCasa tabelas = [] {
    auto t = ler_padrao(embutido::casa_json);
    if (!t) erro_interno(fmt::format("the built-in casa.json is invalid: {}", t.error()));
    return std::move(*t);
  }();
  return tabelas;
}

Resultado<TabelasCasa> ler_padrao(std::string_view texto) {
  auto t = TabelasCasa::ler_texto(texto);
  // Only reading errors get the prefix here, as the messages of `validar_programa` already carry
  // it.
  if (!t) return falha("casa.json: {}", t.error());
  auto ok = validar_programa(*t);
  if (!ok) return std::unexpected(std::move(ok).error());
  return t;
}

// Applies the same check as `ler_padrao`, so tables from either source meet the same rules. A
// loading error is passed on unchanged.
Resultado<TabelasCasa> carregar_tabelas(const recursos::Recursos& recursos) {
  auto t = recursos.carregar_config<TabelasCasa>("casa.json");
  if (!t) return t;
  auto ok = validar_programa(*t);
  if (!ok) return std::unexpected(std::move(ok).error());
  return t;
}

// ---------------------------------------------------------------------------------------------
// The check

std::string formatar_faixa(std::int64_t primeiro, std::int64_t ultimo) {
  return fmt::format("[{}, {}]", primeiro, ultimo);
}

Resultado<void> verificar_aninhamento(const TabelasCasa& tabelas, std::string_view nome,
                                      std::int32_t nivel) {
  // The remembered heights last for this call only; `validar_programa` shares one `Analise` across
  // all its routines instead. `nivel` is the level at which `nome` itself is entered.
  Analise analise(tabelas);
  return verificar_aninhamento_em(tabelas, analise, std::string(nome), nivel);
}

// The order of the stages matters: shapes come first because placing one uses its size, operations
// next, then nesting, and cost last because computing it recurses along the calls. The first
// failure is the one reported.
Resultado<void> validar_programa(const TabelasCasa& t) {
  if (t.patches.size() != numero_de_patches)
    return falha("casa.json: expected {} patches, got {}", numero_de_patches, t.patches.size());
  for (const auto& [nome, f] : t.formas)
    if (!forma_valida(f)) return falha("casa.json: {}", mensagem_forma(nome, f));
  for (const auto& [nome, ops] : t.rotinas)
    for (const Operacao& op : ops)
      if (auto erro = verificar_operacao(t, op))
        return falha("casa.json: routine {}: {}", nome, *erro);
  for (std::size_t n = 0; n < t.patches.size(); ++n)
    for (const Operacao& op : t.patches[n])
      if (auto erro = verificar_operacao(t, op)) return falha("casa.json: patch {}: {}", n, *erro);
  Analise analise(t);
  // A routine is entered at level 1 at the earliest (from a patch program at level 0), so that is
  // where its nesting is counted from: the check then accepts exactly what the interpreter runs.
  for (const auto& entrada : t.rotinas) {
    auto ok = verificar_aninhamento_em(t, analise, entrada.first, 1);
    if (!ok) return falha("casa.json: {}", ok.error());
  }
  // Cost is limited for each patch separately, with called routines counted once per call. A
  // routine that no patch reaches is checked for operands and nesting but not for cost.
  for (std::size_t n = 0; n < t.patches.size(); ++n)
    if (analise.custo_lista(t.patches[n]) > custo_maximo)
      return falha("casa.json: patch {}: program too long (more than {} cell steps)", n,
                   custo_maximo);
  return {};
}

// ---------------------------------------------------------------------------------------------
// Running

Resultado<void> executar_programa(const TabelasCasa& tabelas, std::span<const Operacao> programa,
                                  grade::Grade& grade, std::uint8_t& queda, std::uint16_t& srand1,
                                  std::int32_t nivel) {
  // `nivel` is the level the program itself runs at, so a start above 0 leaves that much less room
  // for nested routines.
  Pintor pintor(tabelas, grade, queda, srand1);
  return pintor.executar(programa, nivel);
}

std::array<std::uint8_t, 2> passo_de_queda(const DirecoesQueda& direcoes, std::uint8_t seletor) {
  // Selectors above 3 use the last entry, so 7 reads index 3. The same index serves both arrays,
  // which therefore have to be kept in matching order.
  const std::size_t k = std::min<std::size_t>(seletor, 3);
  return {direcoes.dx[k], direcoes.dy[k]};
}

}  // namespace engine::rules::casa
