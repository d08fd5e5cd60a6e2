#pragma once
// The equivalent command line of the launcher's settings: the settings as option words, the
// game's argument list built from settings and given words, quoting, joining, splitting an
// edited line and reading it back into settings.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "idiomas/idiomas.hpp"
#include "launcher/config.hpp"

namespace programa::launcher {

struct EstadoLauncher;

using Palavras = std::vector<std::string>;

// The automation options: given on the command line, only the game folder of the settings is used.
inline constexpr std::array<std::string_view, 8> OPCOES_DE_AUTOMACAO{
    "--ticks",        "--salvar",         "--avancar-ms",      "--exportar-som",
    "--sair-apos-ms", "--exportar-telas", "--capturar-janela", "--exportar-tela-jogo"};

// The option words of the settings, without the start choice and the extras.
Palavras config_para_palavras(const ConfigLauncher& config);
// Those words, then the start words, then the extras.
Palavras config_para_argumentos(const ConfigLauncher& config);
// "--jogo" and the folder, or nothing.
Palavras argumentos_so_jogo(const ConfigLauncher& config);
// The game's words from the settings (if any) and the given words, which always come last.
Palavras argumentos_do_jogo(const std::optional<ConfigLauncher>& config,
                            std::span<const std::string> dados);

// A word that is empty or holds white space in double quotes; any other word as it is.
std::string citar_argumento(std::string_view palavra);
std::string juntar_linha_de_comando(std::span<const std::string> palavras);
// Double quotes group (and are dropped); nothing is escaped. An unclosed quote is an error.
engine::Resultado<Palavras> dividir_linha(std::string_view texto,
                                          const engine::idiomas::Idioma& idioma);
// New settings from default ones (keeping `tipo` and `mostrar_launcher` of `atual`); words that
// are not the launcher's options go to `extras`. The first error stops the reading.
engine::Resultado<ConfigLauncher> ler_linha_de_comando(const ConfigLauncher& atual,
                                                       std::span<const std::string> palavras,
                                                       const engine::idiomas::Idioma& idioma);

// Ends the editing of a field; for the command line the typed line is applied. False when the
// line was refused (its error is then in the status line and the field stays in edit).
bool terminar_edicao(EstadoLauncher& estado);

}  // namespace programa::launcher
