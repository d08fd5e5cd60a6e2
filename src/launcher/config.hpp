#pragma once
// The launcher's settings (launcher.json in the user data folder): the record, where the file
// lives, and its reading and exact writing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "video/config.hpp"

namespace programa::launcher {

namespace fs = std::filesystem;

inline constexpr std::string_view ARQUIVO_CONFIG = "launcher.json";
// What an unreadable settings file is renamed to before a write replaces it.
inline constexpr std::string_view SUFIXO_INVALIDO = ".invalido";

// How the game starts.
enum class InicioLauncher : std::uint8_t { abertura, novo_jogo, save };

// Values as read or typed: the game's option parser judges them when the game starts.
struct ConfigLauncher {
  std::optional<std::string> jogo;
  InicioLauncher inicio = InicioLauncher::abertura;
  std::string tipo = "rapido";
  std::optional<std::string> save;
  std::optional<Tamanho> resolucao;
  std::optional<std::uint32_t> escala;
  std::optional<Tamanho> janela;
  std::optional<bool> moldura;
  std::optional<std::string> perfil_driver;
  std::optional<std::string> velocidades;
  std::optional<std::string> sem_foco;
  bool som = true;
  std::optional<std::string> sintetizador;
  std::optional<std::string> soundfont;
  std::optional<std::string> mods;
  std::vector<std::string> mods_desligados;
  bool preferencias = true;
  std::optional<std::string> win_ini;
  std::vector<std::string> extras;
  bool mostrar_launcher = true;
  std::optional<std::string> idioma;
  friend bool operator==(const ConfigLauncher&, const ConfigLauncher&) = default;
};

// The file name of InicioLauncher: "abertura", "novo_jogo", "save".
std::string_view nome_inicio(InicioLauncher inicio);

// launcher.json in the user data folder; none when SDL gives no such folder.
std::optional<fs::path> caminho_config();

// No settings (the file does not exist), the settings, or "{path}: {reason}".
engine::Resultado<std::optional<ConfigLauncher>> ler_config(const fs::path& caminho);
// The settings read from a file's text; the error names the key and the place.
engine::Resultado<ConfigLauncher> ler_texto_config(std::string_view texto);

// The exact text of the file: the 21 keys in order, two spaces per level, a final line break.
std::string texto_config(const ConfigLauncher& config);

// Writes the whole record through the atomic writer, making the folder first. A file in the way
// that does not read as settings is first renamed with SUFIXO_INVALIDO (replacing an older one;
// a log line says so), so that what the player had is not lost. Errors: "{path}: {reason}".
engine::Resultado<void> gravar_config(const ConfigLauncher& config, const fs::path& caminho);

}  // namespace programa::launcher
