#pragma once
// The system's file and folder chooser behind the Browse buttons. On Linux it is zenity, else
// kdialog, started by argument vector (no shell); without either the player types the path.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "launcher/acao.hpp"

namespace programa::launcher {

namespace fs = std::filesystem;

struct EstadoLauncher;

// The file types of a file dialog: the named patterns first, then "*.*" under `nome_todos`.
struct FiltroSeletor {
  std::string nome;
  std::vector<std::string> padroes;
  std::string nome_todos;
  friend bool operator==(const FiltroSeletor&, const FiltroSeletor&) = default;
};

struct Escolhido {
  fs::path caminho;
  friend bool operator==(const Escolhido&, const Escolhido&) = default;
};
struct Cancelado {
  friend bool operator==(const Cancelado&, const Cancelado&) = default;
};
struct ErroSeletor {
  std::string texto;
  friend bool operator==(const ErroSeletor&, const ErroSeletor&) = default;
};
using ResultadoSeletor = std::variant<Escolhido, Cancelado, ErroSeletor>;

// The answer of a chooser that is not available at all.
inline constexpr std::string_view SEM_SELETOR = "no file chooser";

// A folder dialog when `filtro` is absent, a file dialog otherwise; blocks until it closes.
using Seletor = std::function<ResultadoSeletor(const std::string& titulo,
                                               const std::optional<fs::path>& inicial,
                                               const std::optional<FiltroSeletor>& filtro)>;

ResultadoSeletor seletor_nativo(const std::string& titulo, const std::optional<fs::path>& inicial,
                                const std::optional<FiltroSeletor>& filtro);

// The program's argument vector for one chooser (zenity or kdialog by `programa`'s name), with
// the starting folder already chosen.
std::vector<std::string> argumentos_do_seletor(const std::string& programa,
                                               const std::string& titulo,
                                               const std::optional<fs::path>& pasta_inicial,
                                               const std::optional<FiltroSeletor>& filtro);

// The starting folder of a dialog: `inicial` if it is a folder, else its parent if that is one,
// made absolute; none otherwise.
std::optional<fs::path> pasta_inicial(const std::optional<fs::path>& inicial);

// The Browse button of field `campo`: title, mode, filter and starting folder per field, then the
// state's chooser; a chosen path fills the field, a failure goes to the status line.
void escolher_arquivo(EstadoLauncher& estado, IdCampo campo);

}  // namespace programa::launcher
