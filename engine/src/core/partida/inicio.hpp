#pragma once
// The running game a session starts with: the state made or loaded by the start's kind, the
// starting view, and the `Partida` built around them with its tables. The session builder calls
// it for its game; windows, views and menus are its own.

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/base.hpp"
#include "core/partida/partida.hpp"
#include "formats/save.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::partida {

// How a session begins.
enum class TipoInicio : std::uint8_t { Carregar = 0, NovoJogo = 1, Tutorial = 2, NovoMantendo = 3 };

struct InicioSessao {
  TipoInicio tipo = TipoInicio::NovoJogo;
  // CurGameType of the game to make; a loaded game regenerates its world's random words with
  // its own CurGameType (0 outside 0..3).
  std::uint8_t tipo_jogo = 1;
  // Carregar: the shift-register word; Tutorial: the seed of its generation.
  std::uint16_t palavra16 = 0;
  // NovoJogo: the seed; Carregar: the linear-congruential word.
  std::uint32_t semente = 0;
  std::filesystem::path caminho;  // Carregar
  // Tutorial and NovoMantendo: the running (or start-up) game's state; not owned.
  const Estado* existente = nullptr;
};

// The edit view's size until the game screen gives its own.
// pending: the edit window's cell counts, with the game screen.
inline constexpr std::int32_t COLUNAS_VISTA = 25;
inline constexpr std::int32_t LINHAS_VISTA = 19;

struct PartidaMontada {
  Partida partida;
  // The saved-game layout, which saving uses.
  formats::save::LayoutSave layout_save;
  // The image the game was loaded from or written to, which the game screen is built from.
  formats::save::ImagemSave imagem;
};

// Builds the game of `inicio`: simulacao.json and partida.json, save_layout.json of
// `pasta_dados` itself (no mod copy), the generation tables, the state by the start's kind, the
// starting view, the rules, mensagens.json, the `Partida`, its cheat table, for a loaded game or
// the tutorial its opening refresh, then the mods' scripts with their start hooks (and, for a
// loaded game, the mods' state file). The first failing step's text is the result.
Resultado<PartidaMontada> montar_partida(const recursos::Recursos& recursos,
                                         const std::filesystem::path& pasta_dados,
                                         const InicioSessao& inicio);

}  // namespace engine::core::partida
