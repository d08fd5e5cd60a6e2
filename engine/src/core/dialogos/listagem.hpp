#pragma once
// What the file dialog lists: the saved games of a folder and the system's drives.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine::core::dialogos {

// The saved-game extension, compared without regard to ASCII case.
inline constexpr std::string_view kExtensaoSave = "MYK";

// The saved games (*.MYK, any letter case) of a folder, as the folder joined with each name, in
// the order the system lists them; entries that cannot be read are skipped.
std::vector<std::filesystem::path> saves_da_pasta(const std::filesystem::path& pasta);

// A saved game as the file dialog lists it: its real name and the lower-cased one it shows.
struct ArquivoSave {
  std::string nome;
  std::string minusculo;
  friend bool operator==(const ArquivoSave&, const ArquivoSave&) = default;
};

// `saves_da_pasta` in the order of their lower-cased names (bytes, a prefix first; stable);
// none for a folder that cannot be read.
std::vector<std::filesystem::path> listar_arquivos_save(const std::filesystem::path& pasta);
// The same with each name and its lower-cased form.
std::vector<ArquivoSave> listar_nomes_save(const std::filesystem::path& pasta);

// A drive of the file dialog's drive list.
struct Unidade {
  char letra = 'a';
  bool fixa = true;  // not removable
  friend bool operator==(const Unidade&, const Unidade&) = default;
};

// The system's type code of a removable drive.
inline constexpr std::uint32_t kUnidadeRemovivel = 2;

// The drive type of a root ("c:\", ending in a zero) as the system reports it.
using TipoDeUnidade = std::function<std::uint32_t(const std::u16string& raiz)>;

// One entry for each set bit 0 to 25 of the logical-drive mask, in ascending order.
std::vector<Unidade> listar_unidades(std::uint32_t mascara, const TipoDeUnidade& tipo_de_unidade);

// The drives of this machine; none where the system has no drive letters.
std::vector<Unidade> unidades_do_sistema();

}  // namespace engine::core::dialogos
