#pragma once
// Mods built from scripts held in memory, for the tests of the runtime: the session's tables with
// the English language, the states built as the session builds them, and hook calls on a state.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "idiomas/idiomas.hpp"
#include "rules/estado/estado.hpp"
#include "scripts/carregar.hpp"
#include "scripts/ganchos.hpp"
#include "scripts/lua.hpp"

namespace apoio_scripts {

namespace sc = engine::scripts;
namespace es = engine::rules::estado;

inline std::shared_ptr<const sc::TabelasScripts> tabelas() {
  auto t = std::make_shared<sc::TabelasScripts>();
  t->idioma = engine::idiomas::Idioma::ingles();
  return t;
}

// The text of a caught error as a script prints it, without the traceback that follows it.
inline std::string sem_rastro(std::string linha) {
  if (const auto i = linha.find("\nstack traceback:\n"); i != std::string::npos) linha.resize(i);
  return linha;
}
inline std::vector<std::string> sem_rastro(std::vector<std::string> linhas) {
  for (std::string& l : linhas) l = sem_rastro(std::move(l));
  return linhas;
}

// A mod named `nome` whose scripts are the (entry, source) pairs.
inline sc::ScriptsDoMod mod(std::string nome, std::vector<sc::Script> scripts) {
  return sc::ScriptsDoMod{std::move(nome), std::move(scripts)};
}
inline sc::ScriptsDoMod mod(std::string nome, std::string fonte) {
  return mod(std::move(nome), std::vector<sc::Script>{{"init.lua", std::move(fonte)}});
}

inline sc::ScriptsMods carregar(std::vector<sc::ScriptsDoMod> lidos,
                                const sc::LimitesScript& limites = sc::LIMITES_PADRAO) {
  return sc::criar_estado_lua(lidos, tabelas(), limites);
}

// The log lines of loading one mod "m" from one source.
inline std::vector<std::string> registros(std::string fonte) {
  return carregar({mod("m", std::move(fonte))}).registros;
}

// A game state and the mods, calling hooks as the game does; each call's log lines.
struct Jogo {
  sc::ScriptsMods scripts;
  es::Estado estado = es::Estado::novo();

  explicit Jogo(std::vector<sc::ScriptsDoMod> lidos,
                const sc::LimitesScript& limites = sc::LIMITES_PADRAO)
      : scripts(carregar(std::move(lidos), limites)) {}

  std::vector<std::string> chamar(sc::Gancho gancho, const es::Evento* evento = nullptr) {
    scripts.registros.clear();
    sc::chamar_gancho(scripts, gancho, estado, evento);
    return std::exchange(scripts.registros, {});
  }
};

}  // namespace apoio_scripts
