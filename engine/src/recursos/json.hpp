#pragma once
// The hub's data-file loader on the JSON side: loaded values, the walk that resolves references
// and reading a loaded file as a record. For the .cpp files that read data files.

#include <string>
#include <string_view>
#include <utility>

#include "base/base.hpp"
#include "base/json.hpp"
#include "recursos/recursos.hpp"

namespace engine::recursos {

// A data file loaded with its mods and overrides merged and its references resolved.
struct DadoCarregado {
  json::Json valor;
  // The data path, with the mods merged over it and the command-line overrides noted.
  std::string descricao;
};

// Walks `valor` and replaces each object that is a reference by what it names. `caminho` holds
// the path of `valor` (".janela.textos[2]"; empty at the top) and is restored on return.
// - `reconhecer(objeto)` -> Resultado<std::optional<R>>: a reference, none for an ordinary
//   object, or an error for a malformed reference (returned as "{path}: {error}").
// - `resolvedor(contexto, referencia, caminho)` -> Resultado<json::Json>: the replacement, or an
//   error that already names the path (returned unchanged).
template <class C, class Reconhecer, class Resolver>
Resultado<void> resolver_referencias(json::Json& valor, std::string& caminho, C& contexto,
                                     Reconhecer& reconhecer, Resolver& resolvedor) {
  if (valor.is_array()) {
    auto& elementos = valor.get_ref<json::Json::array_t&>();
    for (std::size_t i = 0; i < elementos.size(); ++i) {
      const std::size_t antes = caminho.size();
      caminho += fmt::format("[{}]", i);
      auto r = resolver_referencias(elementos[i], caminho, contexto, reconhecer, resolvedor);
      caminho.resize(antes);
      if (!r) return r;
    }
  } else if (valor.is_object()) {
    auto referencia = reconhecer(std::as_const(valor));
    if (!referencia) return falha("{}: {}", caminho, referencia.error());
    if (*referencia) {
      auto substituto = resolvedor(contexto, **referencia, std::string_view(caminho));
      if (!substituto) return falha(std::move(substituto.error()));
      valor = std::move(*substituto);
      return {};
    }
    for (auto& [chave, membro] : valor.get_ref<json::Json::object_t&>()) {
      const std::size_t antes = caminho.size();
      caminho += '.';
      caminho += chave;
      auto r = resolver_referencias(membro, caminho, contexto, reconhecer, resolvedor);
      caminho.resize(antes);
      if (!r) return r;
    }
  }
  return {};
}

template <class T>
Resultado<T> Recursos::carregar_config(std::string_view arquivo) const {
  auto dado = carregar_json(arquivo);
  if (!dado) return falha(std::move(dado.error()));
  auto registro = json::ler<T>(dado->valor);
  if (!registro) return falha("{}: {}", dado->descricao, registro.error());
  return std::move(*registro);
}

}  // namespace engine::recursos
