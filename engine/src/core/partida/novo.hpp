#pragma once
// The states a running game starts from: a new world from a seed, the tutorial, a new world that
// carries values over from the game that runs now, and the random words a loaded game continues
// with; and the file-name routines of the saved-game dialogs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "base/base.hpp"
#include "rules/estado/estado.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/quintal/tabelas.hpp"
#include "rules/regras.hpp"
#include "rules/simulacao.hpp"
#include "tutorial_arquivo.hpp"

namespace engine::core::carregar {

using rules::estado::Estado;
using rules::geracao::MundoGerado;
using rules::geracao::TabelasGeracao;
using rules::quintal::TabelasQuintal;
using rules::simulacao::ConfigSimulacao;

using tutorial_arquivo::ConfigTutorialArquivo;

// Game kinds: 0 tutorial, 1 quick, 2 full, 3 experimental.
Resultado<Estado> novo_jogo_semente(std::int16_t tipo, std::uint16_t semente,
                                    const TabelasGeracao& tabelas_geracao,
                                    const ConfigSimulacao& config_simulacao,
                                    const TabelasQuintal& tabelas_quintal);

// Estado::novo_jogo on the world, then the yard's starting values.
Resultado<Estado> estado_do_mundo(const MundoGerado& mundo, std::uint16_t srand,
                                  std::uint32_t rrand, const ConfigSimulacao& config_simulacao,
                                  const TabelasQuintal& tabelas_quintal);

// A new world from the running game's random words, keeping its settings; the view is placed on
// the yellow ant for a window of colunas × linhas cells (each at most the plane's size).
Resultado<Estado> novo_jogo_mantendo(std::int16_t tipo, const Estado& atual,
                                     const TabelasGeracao& tabelas_geracao,
                                     const ConfigSimulacao& config_simulacao,
                                     const TabelasQuintal& tabelas_quintal, std::int32_t colunas,
                                     std::int32_t linhas);

// The tutorial: a quick world from the running game's RRand word and SRand1 0, 32 ants of each
// colony on the yard, one advice step of `regras`, the tutorial file's patches, speed and health
// warning, lesson 1, the carried-over values and the view on the yellow ant. It is game type 0,
// the type the lessons and the enemies key the tutorial on. The session's seed word for the
// tutorial has no part in it, so it is not taken.
Resultado<Estado> gerar_tutorial(const Estado& atual, const TabelasGeracao& tabelas_geracao,
                                 const ConfigSimulacao& config_simulacao,
                                 const TabelasQuintal& tabelas_quintal,
                                 const ConfigTutorialArquivo& tutorial,
                                 rules::regras::PassosConselhos& regras, std::int32_t colunas,
                                 std::int32_t linhas);

// The values every carried-over game keeps from the running one.
void copiar_valores(Estado& novo, const Estado& atual);

// The (SRand1, RRand) words left by generating a world of the kind from rrand and SRand1 0.
Resultado<std::pair<std::uint16_t, std::uint32_t>> sementes_do_mundo(
    std::uint32_t rrand, std::int16_t tipo, const TabelasGeracao& tabelas_geracao);

// The path's extension equals `extensao`, ASCII letters without case; no extension gives false.
bool extensao_igual(const std::filesystem::path& caminho, std::string_view extensao);

// The saved game's path for a name typed in a dialog: blank gives none, "MYK" is added when the
// name has no extension, a relative name is joined to `pasta`.
std::optional<std::filesystem::path> nome_com_extensao_save(const std::filesystem::path& pasta,
                                                            std::string_view nome);

}  // namespace engine::core::carregar
