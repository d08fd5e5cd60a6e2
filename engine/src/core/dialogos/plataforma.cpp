/*
 * Answers the file dialog's questions about paths and drives with `std::filesystem` and one access
 * call of the operating system. A single stateless `Sistema` serves every caller of
 * `plataforma_do_sistema`. The text conversions at the end also supply the text of the pieces that
 * `componentes` returns.
 */
#include "core/dialogos/plataforma.hpp"

#include <system_error>

#include "recursos/recursos.hpp"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace engine::core::dialogos {

namespace fs = std::filesystem;

namespace {

class Sistema final : public Plataforma {
 public:
  std::vector<Unidade> unidades() const override { return unidades_do_sistema(); }

  std::optional<fs::path> absoluto(const fs::path& p) const override {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    if (ec) return std::nullopt;
    // ".." and "." go lexically, as the system's full-path conversion does.
    a = a.lexically_normal();
    // Normalising keeps a trailing separator, so "/a/b/" is cut to "/a/b"; a bare root has no
    // relative part and stays whole.
    if (!a.has_filename() && a.has_relative_path()) a = a.parent_path();
    return a;
  }

  std::vector<Componente> componentes(const fs::path& p) const override {
    std::vector<Componente> r;
    fs::path acumulado;
    const fs::path nome_raiz = p.root_name();
    const fs::path raiz = p.root_directory();
    std::size_t indice = 0;
    for (const fs::path& peca : p) {
      Componente::Tipo tipo = Componente::Tipo::nome;
      if (indice == 0 && !nome_raiz.empty() && peca == nome_raiz) {
        tipo = Componente::Tipo::prefixo;
      } else if (indice == (nome_raiz.empty() ? 0 : 1) && !raiz.empty() && peca == raiz) {
        tipo = Componente::Tipo::raiz;
      } else if (peca.empty()) {
        continue;  // a trailing separator
      }
      ++indice;
      acumulado /= peca;
      r.push_back({tipo, texto_de_caminho(peca), acumulado});
    }
    return r;
  }

  fs::path juntar(const fs::path& pasta, const fs::path& nome) const override {
    return pasta / nome;
  }

  fs::path local(const fs::path& p) const override { return p; }

  bool gravavel(const fs::path& pasta) const override {
#ifdef _WIN32
    return _waccess(pasta.c_str(), 2) == 0;
#else
    // Creating a file in a POSIX folder takes search permission as well as write permission.
    return access(pasta.c_str(), W_OK | X_OK) == 0;
#endif
  }
};

}  // namespace

const Plataforma& plataforma_do_sistema() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const Sistema sistema;
  return sistema;
}

fs::path caminho_de_texto(std::string_view texto) {
#ifdef _WIN32
  // A `char8_t` string is read as UTF-8, whereas a plain narrow one would go through the system's
  // code page on Windows.
  return fs::path(std::u8string(texto.begin(), texto.end()));
#else
  return fs::path(std::string(texto));
#endif
}

std::string texto_de_caminho(const fs::path& caminho) {
  return recursos::texto_do_caminho(caminho);
}

}  // namespace engine::core::dialogos
