#pragma once
// Where the run's lines go (the process's own output, a console, or the run log in the user data
// folder) and the last-resort reports: fatal errors and internal errors.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace programa::main {

namespace fs = std::filesystem;

inline constexpr const char* ORGANIZACAO = "Myrkol Vantel";
inline constexpr const char* APLICACAO = "Myrkol";
inline constexpr std::string_view ARQUIVO_REGISTRO = "myrkol.log";
inline constexpr std::string_view ARQUIVO_REGISTRO_ANTERIOR = "myrkol-anterior.log";

// The per-user data folder (created when missing), or SDL's error text.
std::optional<fs::path> pasta_do_usuario(std::string* erro = nullptr);

// Leaves usable output alone; else a console when asked and possible; else the run log, made
// both standard output and standard error. The log's path when it was installed.
std::optional<fs::path> abrir_registro(bool console);
// The run log in `pasta`: the last one moved to myrkol-anterior.log, a new one installed as
// standard output and standard error. Its path, or none when it could not be installed.
std::optional<fs::path> abrir_registro_em(const fs::path& pasta);
// The terminal made standard output and standard error.
bool abrir_console();

// With a log: an internal error shows a box naming the log after its line on standard error.
// Either way an uncaught exception becomes an internal error (exit code 101).
void instalar_gancho_de_panico(const std::optional<fs::path>& registro);
void relatar_panico(const fs::path& registro, std::string_view descricao);
// Prints "error: {message}" on standard error; with a log, shows the message box too. The caller
// ends the process with exit code 1.
void relatar_erro_fatal(const std::optional<fs::path>& registro, std::string_view mensagem);

// The box texts.
std::string texto_erro_fatal(const fs::path& registro, std::string_view mensagem);
std::string texto_panico(const fs::path& registro, std::string_view descricao);

// Shows an error box; replaceable so that tests can see what would be shown.
using MostrarCaixa = void (*)(const std::string& texto);
void definir_caixa(MostrarCaixa mostrar);

}  // namespace programa::main
