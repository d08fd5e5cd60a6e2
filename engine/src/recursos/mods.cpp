// The mod list: manifests, switched-off mods, dependency checks and the load order.

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "recursos/interno.hpp"
#include "recursos/recursos.hpp"

// Turns a folder of mods into a checked load order and, on a separate path, gives the launcher a
// lenient list of names and versions. Both paths read each mod.json through ler_manifesto, which
// follows the field table declared here. listar_mods gathers the enabled manifests in a map keyed
// by name, checks every dependency against that map and only then orders the mods, so a round that
// places nothing can only mean a cycle. listar_pasta skips what it cannot read, and it looks at
// neither dependencies, repeated names nor switched-off mods.
template <>
struct engine::json::Registro<engine::recursos::Manifesto> {
  static constexpr std::string_view nome = "Manifesto";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("nome", &engine::recursos::Manifesto::nome),
                      obrigatorio("versao", &engine::recursos::Manifesto::versao),
                      padrao("dependencias", &engine::recursos::Manifesto::dependencias),
                      padrao("scripts", &engine::recursos::Manifesto::scripts));
};

namespace engine::recursos {

namespace fs = std::filesystem;

namespace {

bool contem(std::span<const std::string> nomes, std::string_view nome) {
  return std::find(nomes.begin(), nomes.end(), nome) != nomes.end();
}

// Unicode's control characters (category Cc): C0, DEL and C1.
bool controle(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// A name with its control characters as escapes; `citado` also escapes double quotes.
void anexar_escapado(std::string& saida, std::string_view nome, bool citado) {
  // Walks code points, not bytes: the C1 control U+0085 is the two bytes C2 85 in UTF-8, which a
  // byte-by-byte test could not tell from parts of other characters.
  utf8::para_cada(nome, [&](char32_t c) {
    switch (c) {
      case U'"':
        saida += citado ? "\\\"" : "\"";
        break;
      case U'\\':
        // Doubled whatever `citado` says: a name holding a backslash followed by an n comes out
        // with two backslashes, distinct from the escape of a real line break.
        saida += "\\\\";
        break;
      case U'\n':
        saida += "\\n";
        break;
      case U'\r':
        saida += "\\r";
        break;
      case U'\t':
        saida += "\\t";
        break;
      default:
        if (controle(c))
          saida += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        else
          utf8::anexar(saida, c);
    }
  });
}

// A name as a quoted string: quotes and backslashes escaped, control characters as \u escapes.
void anexar_citado(std::string& saida, std::string_view nome) {
  saida += '"';
  anexar_escapado(saida, nome, true);
  saida += '"';
}

bool tem_controle(std::string_view nome) {
  bool achou = false;
  utf8::para_cada(nome, [&](char32_t c) { achou = achou || controle(c); });
  return achou;
}

}  // namespace

// Both callers in this file check that the text is valid UTF-8 before they pass it in.
Resultado<Manifesto> ler_manifesto(std::string_view texto) {
  return json::ler_texto<Manifesto>(texto);
}

// The result has no quotes around it, so a double quote inside the name can stay as it is.
std::string nome_para_registro(std::string_view nome) {
  std::string r;
  anexar_escapado(r, nome, false);
  return r;
}

std::string mensagem_dependencia_circular(std::span<const std::string> nomes) {
  std::string lista = "[";
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    if (i > 0) lista += ", ";
    anexar_citado(lista, nomes[i]);
  }
  lista += ']';
  return texto_ui("mods.dependencia_circular", {{"mods", lista}});
}

Resultado<std::vector<ModCarregado>> listar_mods(const fs::path& pasta_mods,
                                                 std::span<const std::string> mods_desligados,
                                                 std::vector<std::string>* avisos) {
  std::error_code ec;
  fs::directory_iterator it(pasta_mods, ec);
  if (ec) return falha("{}: {}", texto_do_caminho(pasta_mods), ec.message());
  std::vector<fs::path> pastas;
  // A failed step ends the walk without an exception; the folders found up to then are still used.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;  // entries that cannot be read are skipped
    std::error_code ec_arquivo;
    // A separate error code keeps a failed look at one entry from being taken for a failed step of
    // the walk.
    if (fs::is_regular_file(it->path() / "mod.json", ec_arquivo) && !ec_arquivo)
      pastas.push_back(it->path());
  }
  // A directory iterator gives entries in no set order. Sorting by folder name fixes which error
  // or warning comes first; the load order does not depend on it.
  std::sort(pastas.begin(), pastas.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().native() < b.filename().native();
  });

  std::map<std::string, ModCarregado> tomados;
  for (const auto& pasta : pastas) {
    const fs::path arquivo = pasta / "mod.json";
    auto bytes = ler_arquivo_inteiro(arquivo);
    if (!bytes) return falha(bytes.error().message());
    const std::string_view texto(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!utf8::valido(texto)) return falha("stream did not contain valid UTF-8");
    auto manifesto = ler_manifesto(texto);
    // The name is known only after parsing, so a broken manifest fails the whole listing even when
    // its mod is meant to be switched off.
    if (!manifesto) return falha("{}: {}", texto_do_caminho(arquivo), manifesto.error());
    // A line break in a name would let the mod write lines of the run log in others' names.
    if (tem_controle(manifesto->nome)) {
      // The folder's own name may hold control characters too, hence the quoted form in the
      // warning.
      std::string pasta_citada;
      anexar_citado(pasta_citada, texto_do_caminho(pasta));
      if (avisos != nullptr)
        avisos->push_back(texto_ui("mods.nome_com_controle", {{"pasta", pasta_citada}}));
      // The mod counts as absent from here on, so an enabled mod that depends on it makes the
      // listing fail below.
      continue;
    }
    // Switched-off mods never enter `tomados`, so two of them may share a name without an error.
    if (tomados.contains(manifesto->nome)) {
      return falha(texto_ui("mods.duplicado", {{"nome", nome_para_registro(manifesto->nome)}}));
    }
    if (contem(mods_desligados, manifesto->nome)) continue;
    // The key needs its own copy: the manifest's name is moved into the value within the same
    // call, and the order in which arguments are evaluated is not fixed.
    std::string nome = manifesto->nome;
    tomados.emplace(
        std::move(nome),
        ModCarregado{std::move(manifesto->nome), std::move(manifesto->versao),
                     std::move(manifesto->dependencias), std::move(manifesto->scripts), pasta});
  }

  // Runs once the map is complete, so a mod may depend on one whose folder sorts after its own.
  for (const auto& [nome, mod] : tomados) {
    for (const auto& dependencia : mod.dependencias) {
      // Tested before absence: a switched-off mod is missing from `tomados` as well, and the other
      // test would report it as not there at all.
      if (contem(mods_desligados, dependencia)) {
        return falha(texto_ui("mods.dependencia_desligada",
                              {{"nome", nome_para_registro(nome)},
                               {"dependencia", nome_para_registro(dependencia)}}));
      }
      if (!tomados.contains(dependencia)) {
        return falha(texto_ui("mods.dependencia_ausente",
                              {{"nome", nome_para_registro(nome)},
                               {"dependencia", nome_para_registro(dependencia)}}));
      }
    }
  }

  // The map walks the names in byte order; each round places the first mod that can load.
  std::vector<std::string> restantes;
  for (const auto& [nome, mod] : tomados) restantes.push_back(nome);
  std::vector<ModCarregado> ordem;
  ordem.reserve(restantes.size());
  std::set<std::string, std::less<>> colocados;
  // With a needing c, and b and c needing nothing, the rounds place b, then c, then a: a is tried
  // first each time but waits for c.
  while (!restantes.empty()) {
    // An empty dependency list counts as ready. Only unplaced names are looked up, so no entry
    // already moved into `ordem` is read.
    const auto pronto = std::find_if(restantes.begin(), restantes.end(), [&](const auto& nome) {
      const auto& deps = tomados.at(nome).dependencias;
      return std::all_of(deps.begin(), deps.end(),
                         [&](const auto& d) { return colocados.contains(d); });
    });
    // Every dependency is known to exist, so a round without a ready mod means a cycle; a mod that
    // names itself ends here too. The message lists all unplaced mods, including those that merely
    // wait for the cycle.
    if (pronto == restantes.end()) return falha(mensagem_dependencia_circular(restantes));
    // `pronto` points into `restantes`, so both uses of the name must come before the erase.
    colocados.insert(*pronto);
    ordem.push_back(std::move(tomados.at(*pronto)));
    restantes.erase(pronto);
  }
  return ordem;
}

}  // namespace engine::recursos

namespace engine::mods {

namespace {

namespace fs = std::filesystem;

// The largest manifest the launcher reads.
constexpr std::uintmax_t MAXIMO_BYTES_MANIFESTO = std::uintmax_t{1} << 20;

}  // namespace

std::vector<ResumoMod> listar_pasta(std::span<const EntradaListada> entradas) {
  std::vector<ResumoMod> r;
  for (const auto& entrada : entradas) {
    if (!entrada) continue;
    // Only a regular file of bounded size: a FIFO or a device would hold the launcher up.
    const fs::path caminho = *entrada / "mod.json";
    std::error_code ec;
    if (!fs::is_regular_file(caminho, ec)) continue;
    const std::uintmax_t tamanho = fs::file_size(caminho, ec);
    // A file of exactly 1048576 bytes still passes.
    if (ec || tamanho > MAXIMO_BYTES_MANIFESTO) continue;
    const auto bytes = ler_arquivo_inteiro(caminho);
    // The size is tested again on the bytes read, since the file may have grown after the first
    // look.
    if (!bytes || bytes->size() > MAXIMO_BYTES_MANIFESTO) continue;
    const std::string_view texto(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!utf8::valido(texto)) continue;
    auto manifesto = recursos::ler_manifesto(texto);
    if (!manifesto) continue;
    r.push_back({std::move(manifesto->nome), std::move(manifesto->versao)});
  }
  return r;
}

}  // namespace engine::mods
