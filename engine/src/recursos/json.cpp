/*
 * Builds the final value of a data file from layers: the data folder's copy, then each mod's copy
 * in mods_ order, then the command-line overrides, so a later layer wins. mesclar_json combines
 * two layers and tirar_marcas removes the merge markers from what is taken over. References are
 * resolved last, on the merged value. A description grows alongside, so that errors can name the
 * layers involved.
 */
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "recursos/interno.hpp"
#include "recursos/json.hpp"

namespace engine::recursos {

namespace {
constexpr const char* marca = "_substituir";
}

void tirar_marcas(json::Json& valor) {
  if (valor.is_array()) {
    for (auto& e : valor) tirar_marcas(e);
  } else if (valor.is_object()) {
    valor.erase(marca);
    for (auto& [chave, v] : valor.items()) tirar_marcas(v);
  }
}

// Merging {"a":{"y":3}} into {"a":{"x":1,"y":2}} gives {"a":{"x":1,"y":3}}; with "_substituir":
// true inside the new "a", x is dropped and {"a":{"y":3}} remains.
void mesclar_json(json::Json& base, json::Json sobre) {
  if (base.is_object() && sobre.is_object()) {
    const auto m = sobre.find(marca);
    if (m != sobre.end() && m->is_boolean() && m->get<bool>()) {
      tirar_marcas(sobre);
      base = std::move(sobre);
      return;
    }
    // A marker that is false or not a boolean asks for no replacement, but must still go, or it
    // would be merged as an ordinary member.
    sobre.erase(marca);
    for (auto& [chave, valor] : sobre.items()) {
      const auto b = base.find(chave);
      if (b != base.end()) {
        mesclar_json(*b, std::move(valor));
      } else {
        tirar_marcas(valor);
        base[chave] = std::move(valor);
      }
    }
    return;
  }
  tirar_marcas(sobre);
  base = std::move(sobre);
}

}  // namespace engine::recursos

namespace engine::recursos {

namespace fs = std::filesystem;

namespace {

bool arquivo_regular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && !ec;
}

std::string juntar(const std::vector<std::string_view>& nomes) {
  std::string r;
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    if (i > 0) r += ", ";
    r += nomes[i];
  }
  return r;
}

}  // namespace

Resultado<DadoCarregado> Recursos::carregar_json(std::string_view arquivo, Rigor rigor) const {
  // Must come before the joins below: with std::filesystem, appending an absolute path discards
  // the folder on the left.
  if (auto ok = verificar_nome(arquivo); !ok) return falha(std::move(ok.error()));
  const fs::path nome = caminho_de(arquivo);
  const fs::path no_dados = pasta_dados_ / nome;
  std::optional<json::Json> base;
  if (arquivo_regular(no_dados)) {
    if (auto ok = verificar_dentro(no_dados, pasta_dados_, arquivo); !ok)
      return falha(std::move(ok.error()));
    auto valor = ler_json(no_dados, rigor);
    if (!valor) return falha(std::move(valor.error()));
    base = std::move(*valor);
  }
  std::string descricao = texto_do_caminho(no_dados);

  std::vector<std::string_view> mesclados;
  for (const auto& mod : mods_) {
    const fs::path copia = mod.pasta / "data" / nome;
    // A mod without a copy is passed over, but a copy that exists and fails to read stops the
    // whole load.
    if (!arquivo_regular(copia)) continue;
    if (auto ok = verificar_dentro(copia, mod.pasta, arquivo); !ok)
      return falha(std::move(ok.error()));
    auto valor = ler_json(copia, rigor);
    if (!valor) return falha(std::move(valor.error()));
    if (base) {
      mesclar_json(*base, std::move(*valor));
    } else {
      // With no data-folder copy, the first mod's copy becomes the base without passing through
      // mesclar_json, so its markers are removed here.
      tirar_marcas(*valor);
      base = std::move(*valor);
    }
    mesclados.push_back(mod.nome);
  }
  if (!mesclados.empty()) {
    descricao = texto_ui("mods.mesclado", {{"arquivo", descricao}, {"mods", juntar(mesclados)}});
  }

  for (const auto& [alvo, valor] : sobreposicoes_) {
    // An override only changes a file found in some layer; it cannot create one.
    if (alvo != arquivo || !base) continue;
    mesclar_json(*base, valor);
    descricao = fmt::format("{} (with command line options)", descricao);
  }

  if (!base) {
    return falha(texto_ui("programa.arquivo_de_dados", {{"arquivo", texto_do_caminho(no_dados)}}));
  }

  // Resolving after the merges lets a mod or an override supply or replace a reference. The path
  // starts empty at the top of the value.
  std::string caminho;
  const Recursos& contexto = *this;
  auto reconhecer = Referencia::de_json;
  auto resolver = resolver_com_caminho;
  if (auto ok = resolver_referencias(*base, caminho, contexto, reconhecer, resolver); !ok)
    return falha("{}: {}", descricao, ok.error());
  return DadoCarregado{std::move(*base), std::move(descricao)};
}

// Only checks which mods have a copy and reads none of them. A name that verificar_nome refuses
// comes back unchanged.
std::string Recursos::descrever_dado(std::string_view arquivo) const {
  std::vector<std::string_view> com_copia;
  if (verificar_nome(arquivo)) {
    const fs::path nome = caminho_de(arquivo);
    for (const auto& mod : mods_)
      if (arquivo_regular(mod.pasta / "data" / nome)) com_copia.push_back(mod.nome);
  }
  if (com_copia.empty()) return std::string(arquivo);
  return texto_ui("mods.mesclado", {{"arquivo", arquivo}, {"mods", juntar(com_copia)}});
}

}  // namespace engine::recursos
