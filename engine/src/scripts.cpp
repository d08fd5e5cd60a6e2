#include "scripts.hpp"

#include <filesystem>
#include <utility>

#include "base/utf8.hpp"
#include "recursos/interno.hpp"

namespace engine::scripts {

namespace fs = std::filesystem;

namespace {

bool eh_separador(char c) {
  return c == '/' || c == '\\';
}

// A relative path of plain names: no drive, no root, no ".." piece, no leading "." piece.
bool caminho_simples(std::string_view entrada) {
  if (!recursos::verificar_nome(entrada)) return false;
  std::size_t fim = 0;
  while (fim < entrada.size() && !eh_separador(entrada[fim])) ++fim;
  return entrada.substr(0, fim) != ".";
}

// The mod's folder joined with the entry's pieces: "/" and a backslash both separate them, and
// empty and
// "." pieces are skipped.
fs::path caminho_no_mod(const fs::path& pasta, std::string_view entrada) {
  fs::path caminho = pasta;
  std::size_t inicio = 0;
  while (inicio <= entrada.size()) {
    std::size_t fim = inicio;
    while (fim < entrada.size() && !eh_separador(entrada[fim])) ++fim;
    const std::string_view peca = entrada.substr(inicio, fim - inicio);
    if (!peca.empty() && peca != ".") caminho /= recursos::caminho_de(peca);
    inicio = fim + 1;
  }
  return caminho;
}

}  // namespace

Resultado<Script> ler_script(const recursos::ModCarregado& mod, std::string_view entrada) {
  if (entrada.size() < 4 || !entrada.ends_with(".lua") || !caminho_simples(entrada)) {
    return falha(recursos::texto_ui("mods.caminho_de_script", {{"arquivo", entrada}}));
  }
  const fs::path caminho = caminho_no_mod(mod.pasta, entrada);
  // Before anything is read: a link may not lead a script out of its mod's folder, and only a
  // regular file is read (a link to /dev/zero or a FIFO would never end the read).
  std::error_code ec;
  const auto tipo = fs::status(caminho, ec).type();
  if (tipo != fs::file_type::not_found && !ec) {
    if (!recursos::verificar_dentro(caminho, mod.pasta, entrada)) {
      return falha(recursos::texto_ui("mods.caminho_de_script", {{"arquivo", entrada}}));
    }
    if (tipo != fs::file_type::regular) {
      return falha("{}: not a regular file", recursos::texto_do_caminho(caminho));
    }
  }
  auto bytes = ler_arquivo_inteiro(caminho);
  if (!bytes) {
    return falha("{}: {}", recursos::texto_do_caminho(caminho), bytes.error().message());
  }
  std::string texto(bytes->begin(), bytes->end());
  if (!utf8::valido(texto)) {
    return falha("{}: stream did not contain valid UTF-8", recursos::texto_do_caminho(caminho));
  }
  return Script{std::string(entrada), std::move(texto)};
}

std::vector<ScriptsDoMod> ler_scripts_dos_mods(std::span<const recursos::ModCarregado> mods) {
  std::vector<ScriptsDoMod> r;
  r.reserve(mods.size());
  for (const auto& mod : mods) {
    std::vector<Script> scripts;
    scripts.reserve(mod.scripts.size());
    Resultado<std::vector<Script>> resultado;
    for (const auto& entrada : mod.scripts) {
      auto script = ler_script(mod, entrada);
      if (!script) {
        resultado = falha(std::move(script.error()));
        break;
      }
      scripts.push_back(std::move(*script));
    }
    if (resultado) resultado = std::move(scripts);
    r.push_back(ScriptsDoMod{mod.nome, std::move(resultado)});
  }
  return r;
}

}  // namespace engine::scripts
