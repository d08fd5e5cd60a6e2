#pragma once
// The 56 methods of the game-state object, in their registration order: each with its name, the
// borrow it takes, its parameters as the call frame converts them (scripts/objeto_estado.hpp) and
// its body. A body runs after the frame has checked the object, taken the borrow and converted
// every argument; it makes its own checks (raising the `lua.*` texts), does its work, pushes its
// results and returns their number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include <lua.hpp>

#include "base/base.hpp"
#include "rules/estado/estado.hpp"
#include "scripts/lua.hpp"

namespace engine::scripts::api {

// The three kinds of method, by the borrow they take: a read and a queued action share the
// object, a direct change holds it alone.
enum class Tipo : std::uint8_t { leitura, mudanca, acao };

// A parameter as the frame converts it.
enum class Param : std::uint8_t {
  texto,             // a valid UTF-8 string, or a number in Lua's text form
  inteiro,           // signed 64-bit
  numero,            // 64-bit float
  verdade,           // Lua's truth of any value; a missing one is false
  texto_opcional,    // nil or no value: not given
  inteiro_opcional,  // likewise
};

inline constexpr std::size_t MAXIMO_PARAMETROS = 6;

// One converted argument; `presente` tells an optional one given, and is the truth value.
struct Argumento {
  std::string_view texto;
  std::int64_t inteiro = 0;
  double numero = 0;
  bool presente = false;
};

struct Metodo;

// One method call as its body sees it. The text arguments point into strings on the Lua stack,
// valid for the call.
struct Chamada {
  lua_State* L;
  const Metodo& metodo;
  rules::estado::Estado& estado;
  std::array<Argumento, MAXIMO_PARAMETROS> args{};

  // The value of a check, or the call ends with its text as a runtime error.
  template <class T>
  T conferir(Resultado<T> r) const {
    if (!r) erro_lua(L, r.error());
    if constexpr (!std::is_void_v<T>) return std::move(*r);
  }
};

using Corpo = int (*)(Chamada&);

struct Metodo {
  std::string_view nome;
  Tipo tipo = Tipo::leitura;
  std::array<Param, MAXIMO_PARAMETROS> params{};
  std::size_t num_params = 0;
  Corpo corpo = nullptr;
  bool sinal = false;  // the flag of a body registered twice (scent taken rather than laid)
};

constexpr Metodo metodo(std::string_view nome, Tipo tipo, Corpo corpo,
                        std::initializer_list<Param> params = {}, bool sinal = false) {
  Metodo m{nome, tipo, {}, params.size(), corpo, sinal};
  std::size_t i = 0;
  for (const Param p : params) m.params[i++] = p;
  return m;
}

// ---------------------------------------------------------------------------------------------
// Bodies

// Game status (leituras.cpp).
int tempo(Chamada& c);
int ciclo(Chamada& c);
int tipo_jogo(Chamada& c);
int velocidade(Chamada& c);
int pausado(Chamada& c);
int fim_de_jogo(Chamada& c);
int comida_superficie(Chamada& c);
int sementes(Chamada& c);
int revoada(Chamada& c);
int patch(Chamada& c);
int licao(Chamada& c);
// Colony, yellow ant, boy, rain and yard (leituras.cpp).
int colonia(Chamada& c);
int amarela(Chamada& c);
int menino(Chamada& c);
int chuva(Chamada& c);
int quintal(Chamada& c);
// Maps (leituras.cpp).
int dimensoes(Chamada& c);
int celula(Chamada& c);
int ocupante(Chamada& c);
int formigas(Chamada& c);

// pending: the map, scent, caste, behaviour and speed edits and the queued actions, with the
// game API's changes; until then each raises "Estado.<name>: not built yet".
int pendente(Chamada& c);

// ---------------------------------------------------------------------------------------------
// The table

namespace detalhe {
using enum Tipo;
using enum Param;
}  // namespace detalhe

inline constexpr std::array<Metodo, 56> METODOS = [] {
  using namespace detalhe;
  return std::array<Metodo, 56>{
      metodo("tempo", leitura, tempo),
      metodo("ciclo", leitura, ciclo),
      metodo("tipo_jogo", leitura, tipo_jogo),
      metodo("velocidade", leitura, velocidade),
      metodo("pausado", leitura, pausado),
      metodo("fim_de_jogo", leitura, fim_de_jogo),
      metodo("comida_superficie", leitura, comida_superficie),
      metodo("colonia", leitura, colonia, {texto}),
      metodo("amarela", leitura, amarela),
      metodo("dimensoes", leitura, dimensoes, {texto}),
      metodo("celula", leitura, celula, {texto, inteiro, inteiro}),
      metodo("ocupante", leitura, ocupante, {texto, inteiro, inteiro}),
      metodo("formigas", leitura, formigas, {texto}),
      metodo("colocar_comida", mudanca, pendente, {texto, inteiro, inteiro}),
      metodo("colocar_pedra", mudanca, pendente, {inteiro, inteiro}),
      metodo("colocar_formiga", mudanca, pendente, {texto, inteiro, inteiro, texto_opcional}),
      metodo("definir_velocidade", mudanca, pendente, {inteiro}),
      metodo("sementes", leitura, sementes),
      metodo("chuva", leitura, chuva),
      metodo("revoada", leitura, revoada, {texto}),
      metodo("menino", leitura, menino),
      metodo("patch", leitura, patch),
      metodo("quintal", leitura, quintal, {texto, inteiro, inteiro}),
      metodo("licao", leitura, licao),
      metodo("comecar_chuva", acao, pendente),
      metodo("parar_chuva", acao, pendente),
      metodo("menino_cortar_grama", acao, pendente),
      metodo("menino_inseticida", acao, pendente),
      metodo("criar_reprodutores", acao, pendente, {texto, inteiro}),
      metodo("armar_revoada", acao, pendente, {texto}),
      metodo("guardar_rainhas", acao, pendente, {texto, inteiro}),
      metodo("povoar_patch", acao, pendente, {texto, inteiro, inteiro, inteiro}),
      metodo("trocar_patch", acao, pendente, {inteiro, inteiro}),
      metodo("trazer_gato", acao, pendente),
      metodo("latir", acao, pendente),
      metodo("trazer_aranha", acao, pendente),
      metodo("por_formiga_leao", acao, pendente, {inteiro, inteiro}),
      metodo("saude_amarela", acao, pendente, {inteiro}),
      metodo("matar_amarela", acao, pendente),
      metodo("saude_colonia", acao, pendente, {texto, inteiro}),
      metodo("avancar_licao", acao, pendente),
      metodo("terminar_jogo", acao, pendente, {texto}),
      metodo("misterio", acao, pendente),
      metodo("cheiro", leitura, pendente, {texto, inteiro, inteiro}),
      metodo("depositar_cheiro", mudanca, pendente, {texto, inteiro, inteiro}, false),
      metodo("tirar_cheiro", mudanca, pendente, {texto, inteiro, inteiro}, true),
      metodo("limpar_cheiro", mudanca, pendente, {texto, inteiro, inteiro}),
      metodo("castas", leitura, pendente),
      metodo("comportamento", leitura, pendente),
      metodo("definir_castas", mudanca, pendente, {numero, numero, numero}),
      metodo("definir_comportamento", mudanca, pendente, {numero, numero, numero}),
      metodo("castas_automaticas", mudanca, pendente, {verdade}),
      metodo("comportamento_automatico", mudanca, pendente, {verdade}),
      metodo("por_formiga", mudanca, pendente,
             {texto, texto, inteiro, inteiro, texto_opcional, inteiro_opcional}),
      metodo("remover_formiga", mudanca, pendente, {texto, inteiro, inteiro}),
      metodo("tirar_comida", mudanca, pendente, {texto, inteiro, inteiro}),
  };
}();

}  // namespace engine::scripts::api
