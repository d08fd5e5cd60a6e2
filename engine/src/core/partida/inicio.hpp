#pragma once
// The running game a session starts with: the state made or loaded by the start's kind, the
// starting view, and the `Partida` built around them with its tables. The session builder calls
// it for its game; windows, views and menus are its own.

#include <cstdint>
#include <filesystem>
#include <string>

#include "base/base.hpp"
#include "core/paleta.hpp"
#include "core/partida/partida.hpp"
#include "formats/save.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"
#include "rules/geracao/geracao.hpp"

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

// The view the tutorial and a new game kept from a running one are generated for (their
// starting view is centred for it); also the view of the windowless builds below.
inline constexpr std::int32_t COLUNAS_VISTA = 25;
inline constexpr std::int32_t LINHAS_VISTA = 19;

// simulacao.json and partida.json.
struct ConfigsDaPartida {
  ConfigSimulacao simulacao;
  ConfigPartida config;
};
Resultado<ConfigsDaPartida> ler_configs(const recursos::Recursos& recursos);

// A start's state: made by its kind or loaded, with the image its starting view and the game
// screen are read from.
struct EstadoInicial {
  formats::save::LayoutSave layout;
  rules::geracao::TabelasGeracao geracao;
  Estado estado;
  formats::save::ImagemSave imagem;
};
// save_layout.json of `pasta_dados` itself (no mod copy), the generation tables, then the state
// of the start's kind; the first failing step's text is the result.
Resultado<EstadoInicial> fazer_estado(const recursos::Recursos& recursos,
                                      const std::filesystem::path& pasta_dados,
                                      const InicioSessao& inicio, const ConfigSimulacao& simulacao);

struct PartidaMontada {
  Partida partida;
  // The saved-game layout, which saving uses.
  formats::save::LayoutSave layout_save;
  // The image the game was loaded from or written to, which the game screen is built from.
  formats::save::ImagemSave imagem;
};

// The game around its state and starting view: the rules, mensagens.json, the `Partida`, its
// cheat table and the notices' copy of the driver profile, for a loaded game or the tutorial its
// opening refresh, then the mods' scripts with their start hooks (and, for a loaded game, the
// mods' state file). The first failing step's text is the result.
Resultado<PartidaMontada> montar_partida(const recursos::Recursos& recursos,
                                         const InicioSessao& inicio, ConfigsDaPartida configs,
                                         EstadoInicial inicial, VistaEdicao vista,
                                         const paleta::PerfilDriver& perfil);

// The three steps with a view of COLUNAS_VISTA × LINHAS_VISTA cells (a loaded game keeps the
// view stored in it, a generated one starts on the yellow ant): a game without a screen.
Resultado<PartidaMontada> montar_partida(const recursos::Recursos& recursos,
                                         const std::filesystem::path& pasta_dados,
                                         const InicioSessao& inicio);

}  // namespace engine::core::partida
