#pragma once
// The program entry: the program's own options, the launcher decision and the start-up sequence
// that ends in the game bootstrap.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/base.hpp"

namespace programa {

using engine::Resultado;

// The program's own options, taken out before the game's parser sees the rest.
struct OpcoesPrograma {
  bool ajuda = false;
  bool console = false;
  bool launcher = false;
  bool sem_config = false;
  std::optional<std::filesystem::path> config;
  std::optional<std::filesystem::path> capturar_launcher;
  std::optional<std::string> idioma;
  std::optional<std::uint64_t> jogar_apos_ms;
  // Every other argument in order, each "--idioma" pair too.
  std::vector<std::string> repassar;
};

// The value after the first "--idioma", none when it is the last argument or absent.
std::optional<std::string> idioma_antecipado(std::span<const std::string> argumentos);

// The own-option scan; its errors are the message inside "error: ...", already translated.
Resultado<OpcoesPrograma> ler_opcoes_do_programa(std::span<const std::string> argumentos);

// `repassar` holds a text that is neither "--idioma" nor the `idioma` value.
bool argumentos_explicitos(const OpcoesPrograma& opcoes);

// The launcher opens: asked for, or no explicit arguments without --sem-config.
// pending: the launcher settings (mostrar_launcher, the usable game folder), with the launcher.
bool mostrar_launcher(const OpcoesPrograma& opcoes);

// The whole start-up sequence over the arguments (without the program name): the exit code.
int executar(std::vector<std::string> argumentos);

}  // namespace programa
