#pragma once
// What the file dialog asks of the system about paths and drives, behind one small interface so
// that a test can stand in a system with drive letters: the drives and their kinds, the full-path
// resolution, a path split into its drive prefix, root and names, joining, where the file system
// finds a path, and whether a folder takes new files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogos/listagem.hpp"

namespace engine::core::dialogos {

// One piece of a path, with the path up to and including it.
struct Componente {
  enum class Tipo : std::uint8_t { prefixo, raiz, nome };
  Tipo tipo = Tipo::nome;
  std::string texto;  // "C:", "\\", "/", or the name, as UTF-8
  std::filesystem::path acumulado;
  friend bool operator==(const Componente&, const Componente&) = default;
};

class Plataforma {
 public:
  virtual ~Plataforma() = default;
  // The drives offered, in letter order.
  virtual std::vector<Unidade> unidades() const = 0;
  // The absolute, normalised form ("x:" gives that drive's current folder); none on failure.
  virtual std::optional<std::filesystem::path> absoluto(const std::filesystem::path& p) const = 0;
  // The pieces in order; a trailing separator adds none.
  virtual std::vector<Componente> componentes(const std::filesystem::path& p) const = 0;
  // `nome` inside `pasta`; an absolute `nome` stands alone.
  virtual std::filesystem::path juntar(const std::filesystem::path& pasta,
                                       const std::filesystem::path& nome) const = 0;
  // The path the file system opens for `p`.
  virtual std::filesystem::path local(const std::filesystem::path& p) const = 0;
  // Whether the program may create files in the folder.
  virtual bool gravavel(const std::filesystem::path& pasta) const = 0;
};

// This machine's: on a system without drive letters no drives, POSIX pieces ("/" the root).
const Plataforma& plataforma_do_sistema();

// A path written as UTF-8 text, and back.
std::filesystem::path caminho_de_texto(std::string_view texto);
std::string texto_de_caminho(const std::filesystem::path& caminho);

}  // namespace engine::core::dialogos
