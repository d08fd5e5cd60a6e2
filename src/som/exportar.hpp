#pragma once
// The windowless export run: every sound effect as an 8-bit mono WAV file (and cut as the game
// plays it), every song that som.json knows rendered through a mixer of its own into a 16-bit
// stereo WAV file.

#include <cstdint>
#include <filesystem>
#include <span>

#include "base/base.hpp"
#include "opcoes/opcoes.hpp"
#include "recursos/recursos.hpp"

namespace programa::som {

// The most frames one exported song may hold, its tail included.
inline constexpr std::uint64_t MAXIMO_QUADROS_EXPORTADOS = 67'108'864;

// Creates or replaces the file whole; "{path}: {system error}" on failure.
engine::Resultado<void> gravar_arquivo_exportado(const std::filesystem::path& caminho,
                                                 std::span<const std::uint8_t> bytes);

// Writes DIR/efeitos, DIR/efeitos_tocados and DIR/musicas; an error ends the run, what was
// written stays.
engine::Resultado<void> exportar_sons(const engine::recursos::Recursos& recursos,
                                      const OpcoesSom& opcoes, const std::filesystem::path& pasta);

}  // namespace programa::som
