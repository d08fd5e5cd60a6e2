// The language functions that read through the resource hub, mods' language files included.

#include <optional>
#include <string>

#include <fmt/format.h>

#include "base/json.hpp"
#include "idiomas/idiomas.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"

namespace engine::idiomas {

namespace {

// The merged value of a data file; none when no copy exists, or after printing its error.
std::optional<json::Json> carregar_valor(const recursos::Recursos& recursos,
                                         const std::string& nome) {
  if (!recursos.existe_dado(nome)) return std::nullopt;
  auto valor = recursos.carregar_config<json::Json>(nome);
  if (!valor) {
    fmt::print(stderr, "{}\n", valor.error());
    return std::nullopt;
  }
  return std::move(*valor);
}

}  // namespace

json::Json ler_arquivo(const recursos::Recursos& recursos, std::string_view codigo) {
  const auto nome = nome_do_arquivo(codigo);
  if (!nome) return json::Json::object();
  auto valor = carregar_valor(recursos, *nome);
  return valor ? std::move(*valor) : json::Json::object();
}

std::shared_ptr<const Idioma> carregar(const recursos::Recursos& recursos,
                                       std::string_view codigo) {
  json::Json idioma = ler_arquivo(recursos, codigo);
  // English is read once when it is the language asked for.
  json::Json ingles = codigo == "en" ? idioma : ler_arquivo(recursos, "en");
  return Idioma::de_json(std::string(codigo), idioma, ingles);
}

Indice ler_indice(const recursos::Recursos& recursos) {
  const std::string nome = "idiomas/idiomas.json";
  const auto valor = carregar_valor(recursos, nome);
  if (!valor) return {};
  auto indice = Indice::ler_json(*valor);
  if (!indice) {
    fmt::print(stderr, "{}: {}\n", nome, indice.error());
    return {};
  }
  return std::move(*indice);
}

}  // namespace engine::idiomas
