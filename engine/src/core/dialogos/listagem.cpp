/*
 * Filters a folder's directory listing down to saved games and turns the system's drive mask into
 * drive entries. `saves_da_pasta` does the raw scan, `ordenados` sorts its result by a lower-cased
 * key, and the two public listings keep the paths alone or the names with their keys. Because both
 * go through `ordenados`, their rows line up index by index while the folder stays unchanged. The
 * drive half separates decoding the mask from asking the system, so `listar_unidades` works with
 * whatever type function it is given.
 */
#include "core/dialogos/listagem.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "recursos/recursos.hpp"
#include "util.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace engine::core::dialogos {

namespace fs = std::filesystem;

namespace {

bool eh_save(const fs::path& nome) {
  const std::string texto = nome.filename().string();
  // The last dot counts: "a.bak.myk" passes, while "a.myk.bak" has the extension "bak" and is
  // refused.
  const std::size_t ponto = texto.rfind('.');
  // A dot that starts the name does not start an extension.
  if (ponto == std::string::npos || ponto == 0) return false;
  const std::string_view extensao = std::string_view(texto).substr(ponto + 1);
  // The exact length must be known before the three indexed reads below; "jogo." leaves an empty
  // extension and stops here.
  if (extensao.size() != 3) return false;
  const auto maiuscula = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  return maiuscula(extensao[0]) == kExtensaoSave[0] && maiuscula(extensao[1]) == kExtensaoSave[1] &&
         maiuscula(extensao[2]) == kExtensaoSave[2];
}

}  // namespace

std::vector<fs::path> saves_da_pasta(const fs::path& pasta) {
  std::vector<fs::path> saves;
  std::error_code ec;
  fs::directory_iterator it(pasta, ec);
  if (ec) return saves;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // A listing that fails midway keeps the names collected so far.
    if (ec) break;
    const fs::path nome = it->path().filename();
    if (!eh_save(nome)) continue;
    std::error_code ec_tipo;
    // Links are followed (the entry's own type is used when the listing gave it, else the file is
    // asked); an entry whose information cannot be read is not taken.
    if (!it->is_regular_file(ec_tipo) || ec_tipo) continue;
    saves.push_back(pasta / nome);
  }
  return saves;
}

namespace {

// The saves with their lower-cased names, in that order; the key is computed once a name.
std::vector<std::pair<std::string, fs::path>> ordenados(const fs::path& pasta) {
  std::vector<std::pair<std::string, fs::path>> chaves;
  for (fs::path& p : saves_da_pasta(pasta)) {
    std::string chave = util::nome_de_arquivo_minusculo(p);
    // A name without a key is left out of both public listings, which keeps them aligned.
    if (chave.empty()) continue;
    chaves.emplace_back(std::move(chave), std::move(p));
  }
  // On a case-sensitive file system "Jogo.myk" and "jogo.myk" share one key; the stable sort
  // leaves them in directory order.
  std::ranges::stable_sort(chaves, {}, &std::pair<std::string, fs::path>::first);
  return chaves;
}

}  // namespace

std::vector<ArquivoSave> listar_nomes_save(const fs::path& pasta) {
  std::vector<ArquivoSave> nomes;
  for (auto& [chave, p] : ordenados(pasta))
    nomes.push_back({recursos::texto_do_caminho(p.filename()), std::move(chave)});
  return nomes;
}

std::vector<fs::path> listar_arquivos_save(const fs::path& pasta) {
  std::vector<fs::path> caminhos;
  for (auto& par : ordenados(pasta)) caminhos.push_back(std::move(par.second));
  return caminhos;
}

std::vector<Unidade> listar_unidades(std::uint32_t mascara, const TipoDeUnidade& tipo_de_unidade) {
  std::vector<Unidade> unidades;
  for (unsigned b = 0; b < 26; ++b) {
    // Bit 0 is "a": a mask of 13 (binary 1101) gives a, c and d.
    if ((mascara & (1u << b)) == 0) continue;
    const auto letra = static_cast<char>('a' + b);
    const std::u16string raiz{static_cast<char16_t>(letra), u':', u'\\'};
    // Any type code other than the removable one counts as fixed, an unknown one included.
    unidades.push_back(Unidade{letra, tipo_de_unidade(raiz) != kUnidadeRemovivel});
  }
  return unidades;
}

std::vector<Unidade> unidades_do_sistema() {
#ifdef _WIN32
  return listar_unidades(static_cast<std::uint32_t>(GetLogicalDrives()),
                         [](const std::u16string& raiz) {
                           const std::wstring w(raiz.begin(), raiz.end());
                           return static_cast<std::uint32_t>(GetDriveTypeW(w.c_str()));
                         });
#else
  // No drive letters here.
  return listar_unidades(0, [](const std::u16string&) { return std::uint32_t{0}; });
#endif
}

}  // namespace engine::core::dialogos
