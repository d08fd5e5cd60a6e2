#pragma once
// Pictures of the program as PNG files: the writer every PNG goes through, one screen of the
// screen sequence turned into RGB, and the export of the whole sequence without a window.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "core/telas/telas.hpp"
#include "formats/png.hpp"
#include "opcoes/opcoes.hpp"
#include "recursos/recursos.hpp"
#include "sessao/sessao.hpp"

namespace programa::main {

// PNG of RGB8 pixels; missing parent folders are made. The file goes through the atomic writer,
// so a failure never leaves part of a picture behind. Errors: "{path}: {system message}" for the
// folders or the file, the encoder's message alone for a picture of the wrong size.
engine::Resultado<void> gravar_png(const std::filesystem::path& caminho, std::uint32_t largura,
                                   std::uint32_t altura, std::span<const std::uint8_t> rgb);

// The screen drawn at its own size and turned into colours; elements it could not draw are named
// on standard error as "screen {nome}: not drawn yet: {a}, {b}".
engine::Resultado<engine::formats::png::ImagemRgb> tela_em_rgb(
    const engine::core::telas::Tela& tela, const engine::recursos::Recursos& recursos,
    const engine::core::interface::Interface& interface,
    const engine::core::paleta::TabelaRgb& paleta);

// "{nome}.png" in `pasta` for each screen in order, each path printed on standard output. Every
// screen's name is checked before anything is written.
engine::Resultado<void> exportar_telas(const std::vector<engine::core::telas::Tela>& telas,
                                       const engine::recursos::Recursos& recursos,
                                       const engine::core::interface::Interface& interface,
                                       const engine::core::paleta::TabelaRgb& paleta,
                                       const std::filesystem::path& pasta, bool com_moldura);

// The screens as the start-up shows or exports them: telas.json with every screen at the client
// size of the checked resolution, and the screen description of its position table at that size.
struct TelasDoInicio {
  engine::core::telas::Sequencia sequencia;
  engine::core::interface::Interface interface;
};
engine::Resultado<TelasDoInicio> carregar_telas_do_inicio(
    const engine::core::paleta::ResolucaoValidada& resolucao,
    const engine::recursos::Recursos& recursos);

// The start-up's export run: telas.json with every screen at the client size of the checked
// resolution, the screen description of its position table, then `exportar_telas` into
// `opcoes.exportar_telas` with the effective frame setting.
engine::Resultado<void> exportar_telas_do_inicio(const Opcoes& opcoes,
                                                 const engine::recursos::Recursos& recursos,
                                                 const engine::core::paleta::TabelaRgb& paleta);

// The whole composed screen of the session (the game screen, the windows and the overlays) as
// PNG; prints "{FILE} (plane {p}, view at ({x}, {y}), {w} × {h} tiles)" with the edit view.
engine::Resultado<void> exportar_tela_jogo(sessao::Sessao& sessao,
                                           const std::filesystem::path& arquivo);

}  // namespace programa::main
