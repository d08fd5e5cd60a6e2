#pragma once
// Typed reading of JSON data records. Every data file and built-in table becomes a typed value by
// one set of rules; records and enumerations only declare their names once, through the traits
// `Registro`, `Enumeracao` and `Leitor` (json_tipos.hpp), and the generic reader does the rest.
// This header pulls in the whole JSON library: declare records in the .cpp files that read them
// and let headers name only json_tipos.hpp.
//
//   struct InfoIdioma { std::string nome; std::vector<std::string> contextos; };
//   template <> struct engine::json::Registro<InfoIdioma> {
//     static constexpr std::string_view nome = "InfoIdioma";
//     static constexpr auto campos = std::make_tuple(obrigatorio("nome", &InfoIdioma::nome),
//                                                    padrao("contextos", &InfoIdioma::contextos));
//   };
//   auto info = engine::json::ler<InfoIdioma>(valor);

#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::json {

// ---------------------------------------------------------------------------------------------
// Parsing

// A built-in table's text, parsed strictly (a repeated member is an error), with the place of
// every value kept so that reader errors can name their line and column.
class DocumentoTexto {
 public:
  const Json& valor() const { return valor_; }
  // "<message> at line <L> column <C>", placed at the end of the failing value.
  std::string localizar(const ErroLeitura& erro) const;
  // Bytes held to place errors: they grow with the text, not with its names times its values.
  std::size_t bytes_de_posicoes() const;

  // One value of the text, numbered in the order values start.
  struct No {
    static constexpr std::size_t SEM_NOME = static_cast<std::size_t>(-1);
    std::size_t fim = 0;                 // bytes read at its end
    std::size_t descendentes = 0;        // values inside it, at any depth
    std::size_t nome_inicio = SEM_NOME;  // a member's name in nomes_
    std::size_t nome_tamanho = 0;
  };

 private:
  friend Resultado<DocumentoTexto> analisar_texto(std::string_view texto);

  std::optional<std::size_t> no_do_caminho(std::span<const Segmento> caminho) const;

  Json valor_;
  std::vector<No> nos_;
  std::string nomes_;                 // member names, each stored once
  std::vector<std::size_t> quebras_;  // offsets of the line feeds
  std::size_t tamanho_ = 0;
};

Resultado<DocumentoTexto> analisar_texto(std::string_view texto);

// ---------------------------------------------------------------------------------------------
// Declarations

enum class Presenca { obrigatorio, opcional, padrao };

// One declared field of a record: its JSON name, its member and its presence.
template <Presenca P, class C, class M>
struct Campo {
  static constexpr Presenca presenca = P;
  using Tipo = M;
  std::string_view nome;
  M C::*membro;
};

// Required: absent gives "missing field".
template <class C, class M>
constexpr Campo<Presenca::obrigatorio, C, M> obrigatorio(std::string_view nome, M C::*membro) {
  return {nome, membro};
}
// Optional: absent or null is none.
template <class C, class M>
constexpr Campo<Presenca::opcional, C, std::optional<M>> opcional(std::string_view nome,
                                                                  std::optional<M> C::*membro) {
  return {nome, membro};
}
// Defaulted: absent keeps the struct's default member value.
template <class C, class M>
constexpr Campo<Presenca::padrao, C, M> padrao(std::string_view nome, M C::*membro) {
  return {nome, membro};
}

namespace detalhe {

template <class T>
struct eh_vector : std::false_type {};
template <class X, class A>
struct eh_vector<std::vector<X, A>> : std::true_type {};

template <class T>
struct eh_optional : std::false_type {};
template <class X>
struct eh_optional<std::optional<X>> : std::true_type {};

template <class T>
struct eh_array : std::false_type {};
template <class X, std::size_t N>
struct eh_array<std::array<X, N>> : std::true_type {};

template <class T>
struct eh_tupla : std::false_type {};
template <class A, class B>
struct eh_tupla<std::pair<A, B>> : std::true_type {};
template <class... A>
struct eh_tupla<std::tuple<A...>> : std::true_type {};

template <class T>
struct eh_mapa : std::false_type {};
template <class V, class C, class A>
struct eh_mapa<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class I, class A>
struct eh_mapa<std::unordered_map<std::string, V, H, I, A>> : std::true_type {};

// A map whose JSON keys are decimal numbers ("12").
template <class T>
struct eh_mapa_inteiro : std::false_type {};
template <class K, class V, class C, class A>
requires(std::is_integral_v<K>&& std::is_unsigned_v<K> &&
         !std::is_same_v<K, bool>) struct eh_mapa_inteiro<std::map<K, V, C, A>> : std::true_type {
};

template <class... A>
std::variant<A...> base_variante(const std::variant<A...>&);

}  // namespace detalhe

template <class T>
concept TemLeitor = requires(const Json& v) {
  { Leitor<T>::ler(v) } -> std::same_as<Leitura<T>>;
};

template <class T>
concept RegistroDeclarado = requires {
  Registro<T>::nome;
  Registro<T>::campos;
};

// A record declared with `static constexpr bool estrito = true` refuses every undeclared member,
// "_" comments included, where other records ignore them.
template <class T>
concept RegistroEstrito = RegistroDeclarado<T> && requires {
  requires Registro<T>::estrito;
};

template <class E>
concept EnumeracaoDeclarada = requires {
  Enumeracao<E>::nomes;
};

template <class E>
concept EnumeracaoSimples = std::is_enum_v<E> && EnumeracaoDeclarada<E>;

template <class E>
concept EnumeracaoComDados = !std::is_enum_v<E> && EnumeracaoDeclarada<E> && requires(const E& e) {
  detalhe::base_variante(e);
};

template <class E>
concept EnumeracaoEtiquetada = EnumeracaoComDados<E> && requires {
  Enumeracao<E>::etiqueta;
  Enumeracao<E>::nome;
};

template <class T>
concept Inteiro = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                  !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// A variant without data: an empty type that has no reader of its own.
template <class A>
concept VarianteUnitaria = std::is_empty_v<A> && !RegistroDeclarado<A> && !TemLeitor<A>;

template <EnumeracaoComDados E>
using BaseVariante = decltype(detalhe::base_variante(std::declval<const E&>()));

// ---------------------------------------------------------------------------------------------
// Names

template <RegistroDeclarado T>
inline constexpr std::size_t numero_de_campos =
    std::tuple_size_v<std::remove_cvref_t<decltype(Registro<T>::campos)>>;

// The declared field names of a record, in order.
template <RegistroDeclarado T>
inline constexpr auto nomes_de_campos = std::apply(
    [](const auto&... campo) {
      return std::array<std::string_view, sizeof...(campo)>{campo.nome...};
    },
    Registro<T>::campos);

// The variant names of an enumeration, in order.
template <EnumeracaoDeclarada E>
inline constexpr auto nomes_de_variantes = [] {
  constexpr auto& fonte = Enumeracao<E>::nomes;
  std::array<std::string_view, std::size(fonte)> r{};
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = fonte[i];
  return r;
}();

namespace detalhe {

template <std::size_t N>
constexpr bool nomes_unicos(const std::array<std::string_view, N>& nomes) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (nomes[i] == nomes[j]) return false;
  return true;
}

// Compares by length first, so only names of that length are compared by content.
template <std::size_t N>
constexpr std::optional<std::size_t> procurar_nome(const std::array<std::string_view, N>& nomes,
                                                   std::string_view nome) {
  for (std::size_t i = 0; i < N; ++i)
    if (nomes[i].size() == nome.size() && nomes[i] == nome) return i;
  return std::nullopt;
}

}  // namespace detalhe

// The index of the declared field named `nome`, or none ("ignore").
template <RegistroDeclarado T>
constexpr std::optional<std::size_t> campo_de_nome(std::string_view nome) {
  return detalhe::procurar_nome(nomes_de_campos<T>, nome);
}

// The index of the variant named `nome`, or the "unknown variant" error.
template <EnumeracaoDeclarada E>
Leitura<std::size_t> variante_de_nome(std::string_view nome) {
  if (auto i = detalhe::procurar_nome(nomes_de_variantes<E>, nome)) return *i;
  return erro_variante(nome, nomes_de_variantes<E>);
}

// ---------------------------------------------------------------------------------------------
// Reading

// Reads a T by the rules; the error carries the path of the failing value.
template <class T>
Leitura<T> ler_com_caminho(const Json& valor);

// Reads a T by the rules; the error is the plain message.
template <class T>
Resultado<T> ler(const Json& valor) {
  auto r = ler_com_caminho<T>(valor);
  if (!r) return falha(std::move(r.error().mensagem));
  return std::move(*r);
}

// Reads a T from a built-in table's text; every error ends with " at line <L> column <C>".
template <class T>
Resultado<T> ler_texto(std::string_view texto) {
  auto doc = analisar_texto(texto);
  if (!doc) return falha(std::move(doc.error()));
  auto r = ler_com_caminho<T>(doc->valor());
  if (!r) return falha(doc->localizar(r.error()));
  return std::move(*r);
}

// What a type wants, as messages write it: "u8", "a string", "struct Nome", ...
template <class T>
std::string esperado();

namespace detalhe {

template <Inteiro T>
std::string nome_inteiro() {
  return fmt::format("{}{}", std::is_signed_v<T> ? 'i' : 'u', sizeof(T) * 8);
}

inline std::string com_elementos(std::string_view nome, std::size_t n) {
  return fmt::format("struct {} with {} element{}", nome, n, n == 1 ? "" : "s");
}

// Reads a container's element, adding its index or member name to the error's path.
template <class X>
Leitura<X> ler_em(const Json& valor, std::size_t indice) {
  auto r = ler_com_caminho<X>(valor);
  if (!r) r.error().dentro(Segmento{indice});
  return r;
}
template <class X>
Leitura<X> ler_em(const Json& valor, std::string_view chave) {
  auto r = ler_com_caminho<X>(valor);
  if (!r) r.error().dentro(Segmento{std::string(chave)});
  return r;
}

// Calls f(std::integral_constant<std::size_t, I>) for the I equal to `i` (i < N).
template <std::size_t N, class F>
auto com_indice(std::size_t i, F&& f) {
  using R = decltype(f(std::integral_constant<std::size_t, 0>{}));
  return [&]<std::size_t... I>(std::index_sequence<I...>)->R {
    std::optional<R> r;
    (void)((i == I && (r.emplace(f(std::integral_constant<std::size_t, I>{})), true)) || ...);
    if (!r) erro_interno("variant or field index out of range");
    return std::move(*r);
  }
  (std::make_index_sequence<N>{});
}

template <Inteiro T>
Leitura<T> ler_inteiro(const Json& v) {
  if (v.is_number_unsigned()) {
    const auto n = v.get_ref<const Json::number_unsigned_t&>();
    if (std::in_range<T>(n)) return static_cast<T>(n);
    return erro_valor(fmt::format("integer `{}`", n), nome_inteiro<T>());
  }
  if (v.is_number_integer()) {
    const auto n = v.get_ref<const Json::number_integer_t&>();
    if (std::in_range<T>(n)) return static_cast<T>(n);
    return erro_valor(fmt::format("integer `{}`", n), nome_inteiro<T>());
  }
  return erro_tipo(v, nome_inteiro<T>());
}

template <std::floating_point T>
Leitura<T> ler_flutuante(const Json& v) {
  static_assert(std::same_as<T, float> || std::same_as<T, double>, "f32 and f64 only");
  // Out-of-range doubles become infinities (IEEE rounding), as the rule's conversion says.
  if (v.is_number_unsigned()) return static_cast<T>(v.get_ref<const Json::number_unsigned_t&>());
  if (v.is_number_integer()) return static_cast<T>(v.get_ref<const Json::number_integer_t&>());
  if (v.is_number_float()) return static_cast<T>(v.get_ref<const Json::number_float_t&>());
  return erro_tipo(v, std::same_as<T, float> ? "f32" : "f64");
}

template <class T>
Leitura<T> ler_lista(const Json& v) {
  if (!v.is_array()) return erro_tipo(v, "a sequence");
  const auto& a = v.get_ref<const Json::array_t&>();
  T r;
  r.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto e = ler_em<typename T::value_type>(a[i], i);
    if (!e) return std::unexpected(std::move(e).error());
    r.push_back(std::move(*e));
  }
  return r;
}

// Fixed arrays and tuples: exactly N elements, each read by its own type.
template <class T>
Leitura<T> ler_fixo(const Json& v) {
  constexpr std::size_t N = std::tuple_size_v<T>;
  if (!v.is_array()) return erro_tipo(v, esperado<T>());
  const auto& a = v.get_ref<const Json::array_t&>();
  T r{};
  std::optional<ErroLeitura> erro;
  auto um = [&]<std::size_t K>(std::integral_constant<std::size_t, K>) {
    if (K >= a.size()) return true;
    auto e = ler_em<std::tuple_element_t<K, T>>(a[K], K);
    if (!e) {
      erro.emplace(std::move(e).error());
      return false;
    }
    std::get<K>(r) = std::move(*e);
    return true;
  };
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    (void)(um(std::integral_constant<std::size_t, K>{}) && ...);
  }
  (std::make_index_sequence<N>{});
  if (erro) return std::unexpected(std::move(*erro));
  if (a.size() < N) return erro_tamanho(a.size(), esperado<T>());
  if (a.size() > N) return erro_tamanho(a.size(), "fewer elements in array");
  return r;
}

template <class T>
Leitura<T> ler_mapa(const Json& v) {
  if (!v.is_object()) return erro_tipo(v, "a map");
  T r;
  for (const auto& [chave, valor] : v.get_ref<const Json::object_t&>()) {
    auto e = ler_em<typename T::mapped_type>(valor, chave);
    if (!e) return std::unexpected(std::move(e).error());
    r.insert_or_assign(chave, std::move(*e));
  }
  return r;
}

template <class T>
Leitura<T> ler_mapa_inteiro(const Json& v) {
  using K = typename T::key_type;
  if (!v.is_object()) return erro_tipo(v, "a map");
  T r;
  for (const auto& [chave, valor] : v.get_ref<const Json::object_t&>()) {
    std::uint64_t n = 0;
    bool ok = !chave.empty() && chave.size() <= 20;
    for (const char c : chave) {
      if (c < '0' || c > '9') ok = false;
    }
    if (ok) {
      const auto [fim, e] = std::from_chars(chave.data(), chave.data() + chave.size(), n);
      ok = e == std::errc{} && fim == chave.data() + chave.size() &&
           n <= std::numeric_limits<K>::max();
    }
    if (!ok) {
      return erro_valor(fmt::format("key `{}`", chave),
                        fmt::format("a {} key in decimal", nome_inteiro<K>()));
    }
    auto e = ler_em<typename T::mapped_type>(valor, chave);
    if (!e) return std::unexpected(std::move(e).error());
    r.insert_or_assign(static_cast<K>(n), std::move(*e));
  }
  return r;
}

// Reads one field's member value into the record.
template <class T, Presenca P, class C, class M, class S>
Leitura<void> ler_campo(T& registro, const Campo<P, C, M>& campo, const Json& valor, S segmento) {
  if constexpr (P == Presenca::opcional) {
    if (valor.is_null()) {
      registro.*campo.membro = std::nullopt;
      return {};
    }
    auto e = ler_em<typename M::value_type>(valor, segmento);
    if (!e) return std::unexpected(std::move(e).error());
    registro.*campo.membro = std::move(*e);
  } else {
    auto e = ler_em<M>(valor, segmento);
    if (!e) return std::unexpected(std::move(e).error());
    registro.*campo.membro = std::move(*e);
  }
  return {};
}

template <class T>
Leitura<T> ler_registro_objeto(const Json& v) {
  constexpr std::size_t N = numero_de_campos<T>;
  T r{};
  std::array<bool, N> presente{};
  for (const auto& membro : v.get_ref<const Json::object_t&>()) {
    const auto i = campo_de_nome<T>(membro.first);
    if (!i) {
      if constexpr (RegistroEstrito<T>)
        return erro_campo_desconhecido(membro.first, nomes_de_campos<T>);
      continue;  // undeclared members are ignored unexamined
    }
    presente[*i] = true;
    if constexpr (N > 0) {
      auto ok = com_indice<N>(*i, [&](auto I) {
        return ler_campo(r, std::get<decltype(I)::value>(Registro<T>::campos), membro.second,
                         std::string_view(membro.first));
      });
      if (!ok) return std::unexpected(std::move(ok).error());
    }
  }
  std::optional<ErroLeitura> erro;
  std::size_t i = 0;
  std::apply(
      [&](const auto&... campo) {
        auto ausente = [&](const auto& c) {
          const bool estava = presente[i++];
          if (estava) return true;
          using C = std::remove_cvref_t<decltype(c)>;
          if constexpr (C::presenca == Presenca::obrigatorio) {
            erro.emplace(erro_campo_ausente(c.nome).error());
            return false;
          } else if constexpr (C::presenca == Presenca::opcional) {
            r.*c.membro = std::nullopt;
          }
          return true;
        };
        (void)(ausente(campo) && ...);
      },
      Registro<T>::campos);
  if (erro) return std::unexpected(std::move(*erro));
  return r;
}

template <class T>
Leitura<T> ler_registro_lista(const Json& v) {
  constexpr std::size_t N = numero_de_campos<T>;
  const auto& a = v.get_ref<const Json::array_t&>();
  T r{};
  std::optional<ErroLeitura> erro;
  std::size_t i = 0;
  std::apply(
      [&](const auto&... campo) {
        auto um = [&](const auto& c) {
          const std::size_t k = i++;
          using C = std::remove_cvref_t<decltype(c)>;
          if (k < a.size()) {
            auto ok = ler_campo(r, c, a[k], k);
            if (!ok) erro.emplace(std::move(ok).error());
            return ok.has_value();
          }
          if constexpr (C::presenca != Presenca::padrao) {
            erro.emplace(erro_tamanho(a.size(), com_elementos(Registro<T>::nome, N)).error());
            return false;
          }
          return true;
        };
        (void)(um(campo) && ...);
      },
      Registro<T>::campos);
  if (erro) return std::unexpected(std::move(*erro));
  if (a.size() > N) return erro_tamanho(a.size(), "fewer elements in array");
  return r;
}

template <class T>
Leitura<T> ler_registro(const Json& v) {
  static_assert(nomes_unicos(nomes_de_campos<T>), "a record declares a field name twice");
  if (v.is_object()) return ler_registro_objeto<T>(v);
  if (v.is_array()) return ler_registro_lista<T>(v);
  return erro_tipo(v, esperado<T>());
}

// The variant `I` of E from the member value of the one-member form, or from nothing (the name
// form, `dado` null).
template <class E, std::size_t I>
Leitura<E> montar_variante(const Json* dado) {
  if constexpr (std::is_enum_v<E>) {
    if (dado && !dado->is_null()) return erro_tipo(*dado, "unit variant");
    return static_cast<E>(I);
  } else {
    using A = std::variant_alternative_t<I, BaseVariante<E>>;
    if constexpr (VarianteUnitaria<A>) {
      if (dado && !dado->is_null()) return erro_tipo(*dado, "unit variant");
      return E(std::in_place_index<I>);
    } else {
      if (!dado) return erro_tipo_descrito("unit value", esperado<A>());
      auto e = ler_com_caminho<A>(*dado);
      if (!e) return std::unexpected(std::move(e).error());
      return E(std::in_place_index<I>, std::move(*e));
    }
  }
}

}  // namespace detalhe

// The variant of index `indice` (from `variante_de_nome`) with its data: `dado` is the member
// value of the one-member object form, or null for the name form. A unit variant takes only null.
template <EnumeracaoDeclarada E>
Leitura<E> de_variante(std::size_t indice, const Json* dado) {
  constexpr std::size_t N = nomes_de_variantes<E>.size();
  if constexpr (N == 0) {
    erro_interno("variant index out of range");
  } else {
    return detalhe::com_indice<N>(
        indice, [&](auto I) { return detalhe::montar_variante<E, decltype(I)::value>(dado); });
  }
}

namespace detalhe {

// Enumerations by name: "name" or {"name": data}.
template <class E>
Leitura<E> ler_por_nome(const Json& v) {
  if (v.is_string()) {
    auto i = variante_de_nome<E>(v.get_ref<const std::string&>());
    if (!i) return std::unexpected(std::move(i).error());
    return de_variante<E>(*i, nullptr);
  }
  if (v.is_object()) {
    const auto& o = v.get_ref<const Json::object_t&>();
    if (o.size() != 1) return erro_valor("map", "map with a single key");
    const auto& [nome, dado] = *o.begin();
    auto i = variante_de_nome<E>(nome);
    if (!i) return std::unexpected(std::move(i).error());
    auto r = de_variante<E>(*i, &dado);
    if (!r) r.error().dentro(Segmento{nome});
    return r;
  }
  return erro_tipo(v, "string or map");
}

// The array form's fields of a tagged variant: elements 1.. of `a`, exactly as many as the
// variant `A` declares (none for a unit variant). `enumeracao` names the enumeration in the
// message of a short array: "struct variant Operacao::Queda with 1 element".
template <class A>
Leitura<A> ler_variante_lista(const Json::array_t& a, std::string_view enumeracao) {
  const std::size_t n = a.size() - 1;
  if constexpr (VarianteUnitaria<A>) {
    if (n > 0) return erro_tamanho(n, "0 elements in sequence");
    return A{};
  } else {
    constexpr std::size_t N = numero_de_campos<A>;
    A r{};
    std::optional<ErroLeitura> erro;
    std::size_t k = 0;
    std::apply(
        [&](const auto&... campo) {
          auto um = [&](const auto& c) {
            const std::size_t i = k++;
            if (i >= n) {
              erro.emplace(
                  erro_tamanho(n, fmt::format("struct variant {}::{} with {} element{}", enumeracao,
                                              Registro<A>::nome, N, N == 1 ? "" : "s"))
                      .error());
              return false;
            }
            // The path counts the tag, so a text error points at the right element.
            auto ok = ler_campo(r, c, a[i + 1], i + 1);
            if (!ok) erro.emplace(std::move(ok).error());
            return ok.has_value();
          };
          (void)(um(campo) && ...);
        },
        Registro<A>::campos);
    if (erro) return std::unexpected(std::move(*erro));
    if (n > N)
      return erro_tamanho(n, N == 1 ? std::string("1 element in sequence")
                                    : fmt::format("{} elements in sequence", N));
    return r;
  }
}

// Tagged enumerations that also take the array form, the tag first (`Enumeracao<E>::lista`);
// a tag that is no string is refused as "variant identifier" in both forms.
template <class E>
Leitura<E> ler_etiquetada_ou_lista(const Json& v) {
  constexpr std::string_view etiqueta = Enumeracao<E>::etiqueta;
  const Json* tag = nullptr;
  const Json::array_t* lista = nullptr;
  if (v.is_object()) {
    for (const auto& [chave, valor] : v.get_ref<const Json::object_t&>())
      if (chave == etiqueta) tag = &valor;
    if (!tag) return erro_campo_ausente(etiqueta);
  } else if (v.is_array()) {
    lista = &v.get_ref<const Json::array_t&>();
    if (lista->empty()) return erro_campo_ausente(etiqueta);
    tag = &lista->front();
  } else {
    return erro_tipo(v, esperado<E>());
  }
  const Segmento onde = lista ? Segmento{std::size_t{0}} : Segmento{std::string(etiqueta)};
  if (!tag->is_string()) {
    auto e = erro_tipo(*tag, "variant identifier");
    e.error().dentro(onde);
    return e;
  }
  auto i = variante_de_nome<E>(tag->get_ref<const std::string&>());
  if (!i) {
    i.error().dentro(onde);
    return std::unexpected(std::move(i).error());
  }
  return com_indice<std::variant_size_v<BaseVariante<E>>>(*i, [&](auto I) -> Leitura<E> {
    using A = std::variant_alternative_t<decltype(I)::value, BaseVariante<E>>;
    static_assert(VarianteUnitaria<A> || RegistroDeclarado<A>,
                  "a tagged variant is a record or a unit");
    constexpr std::size_t K = decltype(I)::value;
    if (lista) {
      auto e = ler_variante_lista<A>(*lista, Enumeracao<E>::nome);
      if (!e) return std::unexpected(std::move(e).error());
      return E(std::in_place_index<K>, std::move(*e));
    }
    if constexpr (VarianteUnitaria<A>) {
      return E(std::in_place_index<K>);  // other members ignored
    } else {
      auto e = ler_com_caminho<A>(v);  // the same object, tag ignored as undeclared
      if (!e) return std::unexpected(std::move(e).error());
      return E(std::in_place_index<K>, std::move(*e));
    }
  });
}

// Tagged enumerations: an object whose member `etiqueta` names the variant.
template <class E>
Leitura<E> ler_etiquetada(const Json& v) {
  constexpr std::string_view etiqueta = Enumeracao<E>::etiqueta;
  if (!v.is_object()) return erro_tipo(v, esperado<E>());
  const Json* tag = nullptr;
  for (const auto& [chave, valor] : v.get_ref<const Json::object_t&>())
    if (chave == etiqueta) tag = &valor;
  if (!tag) return erro_campo_ausente(etiqueta);
  if (!tag->is_string()) {
    auto e = erro_tipo(*tag, "a string");
    e.error().dentro(Segmento{std::string(etiqueta)});
    return e;
  }
  auto i = variante_de_nome<E>(tag->get_ref<const std::string&>());
  if (!i) {
    i.error().dentro(Segmento{std::string(etiqueta)});
    return std::unexpected(std::move(i).error());
  }
  return com_indice<std::variant_size_v<BaseVariante<E>>>(*i, [&](auto I) -> Leitura<E> {
    using A = std::variant_alternative_t<decltype(I)::value, BaseVariante<E>>;
    static_assert(VarianteUnitaria<A> || RegistroDeclarado<A> || TemLeitor<A>,
                  "a tagged variant is a record or a unit");
    if constexpr (VarianteUnitaria<A>) {
      return E(std::in_place_index<decltype(I)::value>);
    } else {
      auto e = ler_com_caminho<A>(v);  // the same object, tag ignored as undeclared
      if (!e) return std::unexpected(std::move(e).error());
      return E(std::in_place_index<decltype(I)::value>, std::move(*e));
    }
  });
}

template <class E>
constexpr void verificar_enumeracao() {
  static_assert(nomes_unicos(nomes_de_variantes<E>), "an enumeration declares a name twice");
  if constexpr (EnumeracaoComDados<E>)
    static_assert(nomes_de_variantes<E>.size() == std::variant_size_v<BaseVariante<E>>,
                  "one name per alternative");
}

template <class T>
constexpr bool sem_leitor = false;

}  // namespace detalhe

template <class T>
std::string esperado() {
  if constexpr (TemLeitor<T>) {
    if constexpr (requires { Leitor<T>::esperado(); })
      return std::string(Leitor<T>::esperado());
    else
      return "a valid value";
  } else if constexpr (std::same_as<T, Json>) {
    return "any valid JSON value";
  } else if constexpr (std::same_as<T, bool>) {
    return "a boolean";
  } else if constexpr (std::same_as<T, std::string>) {
    return "a string";
  } else if constexpr (Inteiro<T>) {
    return detalhe::nome_inteiro<T>();
  } else if constexpr (std::floating_point<T>) {
    return std::same_as<T, float> ? "f32" : "f64";
  } else if constexpr (detalhe::eh_optional<T>::value) {
    return esperado<typename T::value_type>();
  } else if constexpr (detalhe::eh_vector<T>::value) {
    return "a sequence";
  } else if constexpr (detalhe::eh_array<T>::value) {
    return fmt::format("an array of length {}", std::tuple_size_v<T>);
  } else if constexpr (detalhe::eh_tupla<T>::value) {
    return fmt::format("a tuple of size {}", std::tuple_size_v<T>);
  } else if constexpr (detalhe::eh_mapa<T>::value || detalhe::eh_mapa_inteiro<T>::value) {
    return "a map";
  } else if constexpr (RegistroDeclarado<T>) {
    return fmt::format("struct {}", Registro<T>::nome);
  } else if constexpr (EnumeracaoEtiquetada<T>) {
    return fmt::format("internally tagged enum {}", Enumeracao<T>::nome);
  } else if constexpr (EnumeracaoSimples<T> || EnumeracaoComDados<T>) {
    return "string or map";
  } else {
    static_assert(detalhe::sem_leitor<T>, "no JSON reader for this type");
  }
}

template <class T>
Leitura<T> ler_com_caminho(const Json& valor) {
  if constexpr (TemLeitor<T>) {
    return Leitor<T>::ler(valor);
  } else if constexpr (std::same_as<T, Json>) {
    return valor;
  } else if constexpr (std::same_as<T, bool>) {
    if (!valor.is_boolean()) return erro_tipo(valor, "a boolean");
    return valor.get_ref<const Json::boolean_t&>();
  } else if constexpr (std::same_as<T, std::string>) {
    if (!valor.is_string()) return erro_tipo(valor, "a string");
    return valor.get_ref<const std::string&>();
  } else if constexpr (Inteiro<T>) {
    return detalhe::ler_inteiro<T>(valor);
  } else if constexpr (std::floating_point<T>) {
    return detalhe::ler_flutuante<T>(valor);
  } else if constexpr (detalhe::eh_optional<T>::value) {
    if (valor.is_null()) return T{};
    auto e = ler_com_caminho<typename T::value_type>(valor);
    if (!e) return std::unexpected(std::move(e).error());
    return T{std::move(*e)};
  } else if constexpr (detalhe::eh_vector<T>::value) {
    return detalhe::ler_lista<T>(valor);
  } else if constexpr (detalhe::eh_array<T>::value || detalhe::eh_tupla<T>::value) {
    return detalhe::ler_fixo<T>(valor);
  } else if constexpr (detalhe::eh_mapa<T>::value) {
    return detalhe::ler_mapa<T>(valor);
  } else if constexpr (detalhe::eh_mapa_inteiro<T>::value) {
    return detalhe::ler_mapa_inteiro<T>(valor);
  } else if constexpr (RegistroDeclarado<T>) {
    return detalhe::ler_registro<T>(valor);
  } else if constexpr (EnumeracaoEtiquetada<T>) {
    detalhe::verificar_enumeracao<T>();
    if constexpr (requires { requires Enumeracao<T>::lista; })
      return detalhe::ler_etiquetada_ou_lista<T>(valor);
    else
      return detalhe::ler_etiquetada<T>(valor);
  } else if constexpr (EnumeracaoSimples<T> || EnumeracaoComDados<T>) {
    detalhe::verificar_enumeracao<T>();
    return detalhe::ler_por_nome<T>(valor);
  } else {
    static_assert(detalhe::sem_leitor<T>, "no JSON reader for this type");
  }
}

}  // namespace engine::json
