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

// Map edits (edicoes.cpp).
int colocar_comida(Chamada& c);
int tirar_comida(Chamada& c);
int colocar_pedra(Chamada& c);
int colocar_formiga(Chamada& c);
int por_formiga(Chamada& c);
int remover_formiga(Chamada& c);
// Scents (cheiros.cpp); mudar_cheiro lays scent, or takes it with the sign flag.
int cheiro(Chamada& c);
int mudar_cheiro(Chamada& c);
int limpar_cheiro(Chamada& c);
// Castes, behaviour and speed (castas.cpp).
int castas(Chamada& c);
int comportamento(Chamada& c);
int definir_castas(Chamada& c);
int definir_comportamento(Chamada& c);
int castas_automaticas(Chamada& c);
int comportamento_automatico(Chamada& c);
int definir_velocidade(Chamada& c);
// Queued actions (acoes.cpp).
int comecar_chuva(Chamada& c);
int parar_chuva(Chamada& c);
int menino_cortar_grama(Chamada& c);
int menino_inseticida(Chamada& c);
int criar_reprodutores(Chamada& c);
int armar_revoada(Chamada& c);
int guardar_rainhas(Chamada& c);
int povoar_patch(Chamada& c);
int trocar_patch(Chamada& c);
int trazer_gato(Chamada& c);
int latir(Chamada& c);
int trazer_aranha(Chamada& c);
int por_formiga_leao(Chamada& c);
int saude_amarela(Chamada& c);
int matar_amarela(Chamada& c);
int saude_colonia(Chamada& c);
int avancar_licao(Chamada& c);
int terminar_jogo(Chamada& c);
int misterio(Chamada& c);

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
      metodo("colocar_comida", mudanca, colocar_comida, {texto, inteiro, inteiro}),
      metodo("colocar_pedra", mudanca, colocar_pedra, {inteiro, inteiro}),
      metodo("colocar_formiga", mudanca, colocar_formiga,
             {texto, inteiro, inteiro, texto_opcional}),
      metodo("definir_velocidade", mudanca, definir_velocidade, {inteiro}),
      metodo("sementes", leitura, sementes),
      metodo("chuva", leitura, chuva),
      metodo("revoada", leitura, revoada, {texto}),
      metodo("menino", leitura, menino),
      metodo("patch", leitura, patch),
      metodo("quintal", leitura, quintal, {texto, inteiro, inteiro}),
      metodo("licao", leitura, licao),
      metodo("comecar_chuva", acao, comecar_chuva),
      metodo("parar_chuva", acao, parar_chuva),
      metodo("menino_cortar_grama", acao, menino_cortar_grama),
      metodo("menino_inseticida", acao, menino_inseticida),
      metodo("criar_reprodutores", acao, criar_reprodutores, {texto, inteiro}),
      metodo("armar_revoada", acao, armar_revoada, {texto}),
      metodo("guardar_rainhas", acao, guardar_rainhas, {texto, inteiro}),
      metodo("povoar_patch", acao, povoar_patch, {texto, inteiro, inteiro, inteiro}),
      metodo("trocar_patch", acao, trocar_patch, {inteiro, inteiro}),
      metodo("trazer_gato", acao, trazer_gato),
      metodo("latir", acao, latir),
      metodo("trazer_aranha", acao, trazer_aranha),
      metodo("por_formiga_leao", acao, por_formiga_leao, {inteiro, inteiro}),
      metodo("saude_amarela", acao, saude_amarela, {inteiro}),
      metodo("matar_amarela", acao, matar_amarela),
      metodo("saude_colonia", acao, saude_colonia, {texto, inteiro}),
      metodo("avancar_licao", acao, avancar_licao),
      metodo("terminar_jogo", acao, terminar_jogo, {texto}),
      metodo("misterio", acao, misterio),
      metodo("cheiro", leitura, cheiro, {texto, inteiro, inteiro}),
      metodo("depositar_cheiro", mudanca, mudar_cheiro, {texto, inteiro, inteiro}, false),
      metodo("tirar_cheiro", mudanca, mudar_cheiro, {texto, inteiro, inteiro}, true),
      metodo("limpar_cheiro", mudanca, limpar_cheiro, {texto, inteiro, inteiro}),
      metodo("castas", leitura, castas),
      metodo("comportamento", leitura, comportamento),
      metodo("definir_castas", mudanca, definir_castas, {numero, numero, numero}),
      metodo("definir_comportamento", mudanca, definir_comportamento, {numero, numero, numero}),
      metodo("castas_automaticas", mudanca, castas_automaticas, {verdade}),
      metodo("comportamento_automatico", mudanca, comportamento_automatico, {verdade}),
      metodo("por_formiga", mudanca, por_formiga,
             {texto, texto, inteiro, inteiro, texto_opcional, inteiro_opcional}),
      metodo("remover_formiga", mudanca, remover_formiga, {texto, inteiro, inteiro}),
      metodo("tirar_comida", mudanca, tirar_comida, {texto, inteiro, inteiro}),
  };
}();

}  // namespace engine::scripts::api
