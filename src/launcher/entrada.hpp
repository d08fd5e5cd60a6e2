#pragma once
// What the launcher's window makes of the player's input, without SDL: the editing keys of the
// text fields, typed and pasted text, the clipboard's text, mouse presses and releases on the
// controls, and files or folders dropped onto the window.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/acao.hpp"
#include "launcher/estado.hpp"

namespace programa::launcher {

enum class TeclaLauncher : std::uint8_t {
  Esquerda,
  Direita,
  Acima,
  Abaixo,
  Comeco,
  Final,
  Retroceder,
  Apagar,
  Confirmar,
  Cancelar,
  Tabulacao,
};

// Characters per page of each field (Up and Down), as many as it shows.
inline constexpr std::array<std::uint64_t, NUMERO_DE_CAMPOS> LARGURA_DA_PAGINA{62, 49, 13, 49,
                                                                               21, 17, 76};

ResultadoAcao tecla(EstadoLauncher& estado, TeclaLauncher tecla);
// Typed or pasted text at the caret of the edited field, control characters dropped.
void inserir_texto(EstadoLauncher& estado, std::string_view texto);
// The edited field's text, else the command line.
std::string texto_para_copiar(const EstadoLauncher& estado);
// Each carriage return and each line feed becomes a space.
std::string limpar_colagem(std::string_view texto);
ResultadoAcao pressionar_mouse(EstadoLauncher& estado, std::int32_t x, std::int32_t y);
ResultadoAcao soltar_mouse(EstadoLauncher& estado, std::int32_t x, std::int32_t y);
void soltar_arquivo(EstadoLauncher& estado, std::string_view caminho);

}  // namespace programa::launcher
