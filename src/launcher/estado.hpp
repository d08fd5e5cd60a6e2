#pragma once
// The launcher's state: the settings being edited, the text-field buffers, the game-folder check,
// the lists its choices are built from, the status line and its own language; how it is built,
// refreshed after every change and switched to another language.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/png.hpp"
#include "idiomas/idiomas.hpp"
#include "launcher/acao.hpp"
#include "launcher/config.hpp"
#include "launcher/seletor.hpp"
#include "recursos/recursos.hpp"

namespace programa::launcher {

namespace fs = std::filesystem;

using Rgb = engine::formats::png::Rgb;
using ResumoMod = engine::mods::ResumoMod;

inline constexpr Rgb COR_INFORMACAO{128, 128, 128};
inline constexpr Rgb COR_SUCESSO{0, 112, 0};
inline constexpr Rgb COR_ERRO{176, 0, 0};

// One text field's buffer; positions count characters, not bytes.
struct CampoLauncher {
  std::string texto;
  std::uint64_t cursor = 0;
  // First visible character; for the command line, the first visible line of its two.
  std::uint64_t primeiro_visivel = 0;
  friend bool operator==(const CampoLauncher&, const CampoLauncher&) = default;
};

// The result of a game-folder check, and whether the game can start from that folder.
struct VerificacaoPasta {
  enum class Tag : std::uint8_t { SemPasta, NaoEncontrada, NaoEPasta, Faltam, Ok, OkSem };
  Tag tag = Tag::SemPasta;
  // Faltam: the missing required file names; OkSem: the keys of the missing optional parts.
  std::vector<std::string> lista;
  bool valida = false;
  friend bool operator==(const VerificacaoPasta&, const VerificacaoPasta&) = default;
};

struct StatusLauncher {
  std::string texto;
  Rgb cor = COR_INFORMACAO;
  friend bool operator==(const StatusLauncher&, const StatusLauncher&) = default;
};

using Idiomas = std::vector<std::pair<std::string, std::string>>;  // (code, display name)

struct EstadoLauncher {
  VerificacaoPasta verificacao;
  ConfigLauncher config;
  fs::path pasta_base;
  std::vector<std::string> perfis;
  std::vector<ResumoMod> mods;
  std::array<CampoLauncher, NUMERO_DE_CAMPOS> campos{};
  StatusLauncher status;
  std::shared_ptr<const engine::idiomas::Idioma> idioma;
  Idiomas idiomas;
  std::optional<fs::path> caminho_config;
  std::optional<fs::path> win_ini_auto;
  std::optional<AcaoLauncher> botao_pressionado;
  std::optional<IdCampo> foco;
  // The Browse buttons' chooser: the system's unless a test puts its own.
  Seletor seletor = seletor_nativo;

  CampoLauncher& campo(IdCampo c) { return campos[indice(c)]; }
  const CampoLauncher& campo(IdCampo c) const { return campos[indice(c)]; }
  const engine::idiomas::Idioma& lingua() const { return *idioma; }
};

// The state the window first shows. `config` as the settings reader gave it (none without
// settings), `caminho_config` where launcher.json lives (none without a user data folder),
// `idioma_pedido` the command line's --idioma.
EstadoLauncher estado_inicial(std::optional<ConfigLauncher> config,
                              std::optional<fs::path> caminho_config, fs::path pasta_base,
                              std::optional<std::string> idioma_pedido);

// Everything derived from the settings again: folder check, mods, WIN.INI, command line.
void atualizar(EstadoLauncher& estado);

// The game's files in a folder, names compared in full Unicode upper case.
VerificacaoPasta partes_da_pasta(const fs::path& pasta);
// The message of the state's check in `idioma`.
std::string validar_pasta(const EstadoLauncher& estado, const engine::idiomas::Idioma& idioma);
// The mods of a folder by name (stable: equal names keep the listing's order); empty when the
// folder cannot be listed.
std::vector<ResumoMod> listar_mods(const fs::path& pasta);
// Fields 0 to 5 from the settings, except the field being edited.
void preencher_campos(EstadoLauncher& estado);
// 0: the folder "mods"; 1: "exemplos/mods"; 2: a folder of the player's own.
int modo_mods(const EstadoLauncher& estado);
// Switches the launcher's language and records the choice in launcher.json at once.
void trocar_idioma(EstadoLauncher& estado, std::size_t indice);

// Full Unicode case mapping of a UTF-8 text.
std::string maiusculas(std::string_view texto);
std::string minusculas(std::string_view texto);

// Characters (UTF-8 decoded, each ill-formed piece one character) of a text.
std::uint64_t caracteres(std::string_view texto);
// The byte where character `n` starts (the text's size past the end).
std::size_t byte_do_caractere(std::string_view texto, std::uint64_t n);

}  // namespace programa::launcher
