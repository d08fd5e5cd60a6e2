// The folder rules of the start-up: the base folder, the default game folder, relative paths.
#include <cstdlib>
#include <system_error>

#include "opcoes/opcoes.hpp"

namespace programa::opcoes {

namespace {

// With the error_code form a folder that cannot be examined counts as having no data, instead of
// throwing and ending the search.
bool tem_dados(const fs::path& pasta) {
  std::error_code ec;
  return fs::is_directory(pasta / "data", ec);
}

std::optional<fs::path> pasta_do_programa() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a program folder, pasta_de_dados_de tries only the working folder.
  if (ec || exe.empty()) return std::nullopt;
  return exe.parent_path();
}

std::optional<fs::path> pasta_de_trabalho() {
  std::error_code ec;
  auto p = fs::current_path(ec);
  if (ec) return std::nullopt;
  return p;
}

}  // namespace

fs::path pasta_de_dados() {
  return pasta_de_dados_de(pasta_do_programa(), pasta_de_trabalho());
}

fs::path pasta_de_dados_de(const std::optional<fs::path>& programa,
                           const std::optional<fs::path>& trabalho) {
  std::vector<fs::path> candidatas;
  if (programa) candidatas.push_back(*programa);
  if (trabalho) candidatas.push_back(*trabalho);
  if (programa) {
    fs::path p = *programa;
    // A root is its own parent, which ends the climb early: from /a/b this adds /a and /, then
    // stops.
    for (int i = 0; i < 3 && p.has_parent_path() && p.parent_path() != p; ++i) {
      p = p.parent_path();
      candidatas.push_back(p);
    }
  }
  for (const auto& c : candidatas) {
    if (tem_dados(c)) return c;
  }
  return trabalho.value_or(fs::path("."));
}

fs::path pasta_do_jogo_padrao(const fs::path& base) {
  if (const char* dir = std::getenv("MYRKOL_DIR")) return fs::path(dir);
  return base / "Myrkol-T" / "Kelvo" / "BRESKO";
}

fs::path resolver_caminho(const fs::path& caminho, const fs::path& base) {
  if (caminho.is_absolute()) return caminho;
  std::error_code ec;
  // A relative path is tried from the working folder first, so that one wins when both exist.
  if (fs::exists(caminho, ec)) return caminho;
  const auto junto = base / caminho;
  if (fs::exists(junto, ec)) return junto;
  // Found in neither place, the path goes back unchanged, and whoever opens it meets the failure.
  return caminho;
}

}  // namespace programa::opcoes
