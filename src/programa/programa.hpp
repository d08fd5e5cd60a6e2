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
#include "idiomas/idiomas.hpp"
#include "launcher/config.hpp"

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

// What the launcher's window shows first when the entry opens it.
enum class AvisoLauncher : std::uint8_t { nenhum, config_ignorada, pasta_da_config };

struct DecisaoLauncher {
  bool abrir = false;
  AvisoLauncher aviso = AvisoLauncher::nenhum;
  friend bool operator==(const DecisaoLauncher&, const DecisaoLauncher&) = default;
};

// The launcher opens when asked for, or without explicit arguments and --sem-config when there
// are no settings, they ask for it, or (not asking) their game folder lacks the game's files.
// `config_invalida`: a settings file was there but could not be read.
DecisaoLauncher mostrar_launcher(const OpcoesPrograma& opcoes,
                                 const std::optional<launcher::ConfigLauncher>& config,
                                 bool config_invalida, const std::filesystem::path& base);
// The launcher's first status line for the decision's notice, in `idioma`; none without one.
std::optional<std::string> mensagem_do_launcher(AvisoLauncher aviso,
                                                const std::optional<std::string>& erro_config,
                                                const engine::idiomas::Idioma& idioma);

// The whole start-up sequence over the arguments (without the program name): the exit code.
int executar(std::vector<std::string> argumentos);

}  // namespace programa
