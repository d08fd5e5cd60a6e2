#pragma once
// World and patch generation: the generation tables (geracao.json with five shared tables of
// comum.json, the sine table of the game's bank object 9/1000 and the house tables), the world
// record a new game or a patch swap is built from, and the generator with its grid operations.
// Everything is driven by the SRand1 and RRand words, so a seed always gives the same world.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "rules/casa.hpp"
#include "rules/estado/estado.hpp"
#include "rules/grade.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::rules::geracao {

using estado::CorColonia;
using estado::EntradaFormiga;
using estado::Ponto;
using grade::Grade;

inline constexpr std::string_view ARQUIVO_GERACAO = "geracao.json";
// The game's quarter sine wave: bank object of type 9, id 1000, 64 big-endian words.
inline constexpr std::uint8_t TIPO_SENOS = 9;
inline constexpr std::uint16_t ID_SENOS = 1000;
inline constexpr std::size_t VALORES_SENO = 64;
inline constexpr std::size_t BYTES_SENO = 2 * VALORES_SENO;

inline constexpr std::size_t FORMAS_PEDRA = 6;

// The yard is 12 × 16 patches; the first 38 (column × 16 + row) are the house.
inline constexpr std::int32_t COLUNAS_PATCHES = 12;
inline constexpr std::int32_t LINHAS_PATCHES = 16;
inline constexpr std::int32_t PATCHES_CASA = 38;
inline constexpr std::int16_t COLUNA_INICIAL = 11;
inline constexpr std::int16_t LINHA_INICIAL = 8;

// List limits of a generated world.
inline constexpr std::size_t LIMITE_LISTA_QUINTAL = 998;
inline constexpr std::size_t LIMITE_LISTA_NINHO = 500;
inline constexpr std::size_t LIMITE_LEOES = 10;

struct TabelasGeracao {
  std::array<std::int8_t, 8> dx8{};  // direction 0 up, then clockwise
  std::array<std::int8_t, 8> dy8{};
  std::array<std::uint8_t, 8> borda_buraco{};
  std::array<std::uint8_t, 8> borda_formiga_leao{};  // tile − 48 around an antlion pit
  std::array<std::uint8_t, 8> sow_tab{};
  std::vector<std::vector<std::uint8_t>> pedras5;  // 5 × 5 shapes, byte row × 5 + column
  std::vector<std::vector<std::uint8_t>> pedras3;  // 3 × 3 shapes, byte row × 3 + column

  // Not read from geracao.json: entry i stands for sin(i × π/128) × 32767.
  std::vector<std::int16_t> senos;
  // Not read from geracao.json: the built-in house tables until the loader replaces them.
  casa::TabelasCasa casa = casa::TabelasCasa::padrao();

  // The record from an object or an array of its seven fields (no merge, no checks).
  static Resultado<TabelasGeracao> ler_json(const json::Json& valor);

  friend bool operator==(const TabelasGeracao&, const TabelasGeracao&) = default;
};

// Cuts `bytes` into pieces of `tamanho` (at least 1) bytes, one word per piece, first byte high.
// A short last piece counts its missing bytes as 0.
std::vector<std::uint16_t> ler_palavras(std::span<const std::uint8_t> bytes, std::size_t tamanho);

// The sine table of object 9/1000: its first 128 bytes; a shorter object is refused.
Resultado<std::vector<std::int16_t>> senos_do_objeto(std::span<const std::uint8_t> objeto);

// The checks, in order; the first failure is the message.
Resultado<void> validar_tabelas(const TabelasGeracao& tabelas);

// geracao.json with the shared tables merged (mods and overrides included), the sine object
// through the hub, casa.json, then the checks.
Resultado<TabelasGeracao> carregar_tabelas(const recursos::Recursos& recursos);

// The built-in geracao.json and comum.json with the built-in house tables and the sine table of
// `objeto_senos` (the game's object 9/1000), checked.
Resultado<TabelasGeracao> tabelas_embutidas(std::span<const std::uint8_t> objeto_senos);

// ---------------------------------------------------------------------------------------------
// The world record

// One colony's dig statistics.
struct EstatisticasCava {
  std::int32_t TileTotX = 0;
  std::int32_t TileTotY = 0;
  std::uint16_t TilesDug = 0;
  std::int16_t TileMassX = 0;
  std::int16_t TileMassY = 0;
  friend bool operator==(const EstatisticasCava&, const EstatisticasCava&) = default;
};

struct Sow {
  std::int16_t SowX = 0;
  std::int16_t SowY = 0;
  std::int16_t SowDir = 0;
  std::int16_t SowSave = 0;
  friend bool operator==(const Sow&, const Sow&) = default;
};

struct PosicaoLeao {
  std::uint8_t x = 0;
  std::uint8_t y = 0;
  friend bool operator==(const PosicaoLeao&, const PosicaoLeao&) = default;
};

// A generated world: the start patch of a new game, or the patch being entered. Fields are named
// after the state fields they become; all grids are cell x × 64 + y.
struct MundoGerado {
  Grade MapA = Grade::zerada(128, 64);      // yard terrain
  Grade LifeMapA = Grade::zerada(128, 64);  // yard occupants
  Grade MapB = Grade::zerada(64, 64);
  Grade MapR = Grade::zerada(64, 64);
  Grade ExitMapB = Grade::zerada(64, 64);
  Grade ExitMapR = Grade::zerada(64, 64);
  Grade LifeMapB = Grade::zerada(64, 64);  // black nest occupants
  Grade LifeMapR = Grade::zerada(64, 64);  // red nest occupants
  std::vector<EntradaFormiga> ListA;       // yard ants, at most 998
  std::vector<EntradaFormiga> ListB;       // at most 500
  std::vector<EntradaFormiga> ListR;       // at most 500
  std::vector<PosicaoLeao> leoes;          // at most 10; its length becomes LionIndex
  std::array<std::uint8_t, 64> HoleMapB{};
  std::array<std::uint8_t, 64> HoleMapR{};
  EstatisticasCava CavaB;
  EstatisticasCava CavaR;
  std::array<Sow, 3> sows{};
  std::array<std::int16_t, 192> YMapSeeds{};  // index row × 12 + column
  Ponto CurYardPnt{COLUNA_INICIAL, LINHA_INICIAL};
  Ponto LastNewHoleB;
  Ponto LastNewHoleR;
  Ponto LastBlackEgg{-1, -1};
  Ponto LastRedEgg{-1, -1};
  std::int16_t RebornX = 0;
  std::int16_t RebornY = 0;
  Ponto LastFoodDrop;
  std::int16_t SpidX = 0;
  std::int16_t SpidY = 0;
  std::int16_t SpidDir = 0;
  std::int16_t SpidBurpCnt = 0;
  std::int16_t SpidOn = 0;
  std::array<std::uint8_t, 2> passo_queda{0, 255};  // (dx, dy) where food falls in a house patch
  std::int16_t WaterTable = 64;
  std::int16_t BlkQueens = 0;
  std::int16_t RedQueens = 0;
  std::int16_t InitialLions = 0;
  std::int16_t FoodA = 0;
  std::int16_t FoodB = 0;
  std::int16_t FoodR = 0;
  std::int16_t MePlane = 0;
  std::int16_t MeLocX = 0;
  std::int16_t MeLocY = 0;
  std::int16_t MeMode = 0;
  std::int16_t MeHealth = 0;
  std::int16_t MeEggCarried = 0;
  std::int16_t MeType = 0;
  std::int16_t MeDir = 0;
  std::int16_t HealthB = 100;
  std::int16_t HealthR = 100;
  std::int16_t MeNestStarted = 0;
  std::int16_t CurGameType = 0;
  std::int16_t TERRAINset = 0;  // 1 while the patch is a house patch
  std::uint8_t queda = 0;       // fall selector set by a house program

  friend bool operator==(const MundoGerado&, const MundoGerado&) = default;
};

// A generated colony's share of a colony block, the same for a new game and a patch swap: nest
// plan, digging counts, queens, last egg, food, health and the map origin. `preta` picks the
// black colony's fields, else the red one's.
void copiar_colonia_gerada(estado::BlocoColonia& b, const MundoGerado& m, bool preta);

// The empty world record of a game kind (0 tutorial, 1 quick, 2 full, 3 experimental).
MundoGerado novo_mundo(std::int16_t tipo);

// Draws the 192 patch seeds from `rrand` and builds the start patch (11, 8). Both words are
// stepped in place.
Resultado<MundoGerado> gerar_mundo(std::int16_t tipo, std::uint32_t& rrand, std::uint16_t& srand1,
                                   const TabelasGeracao& tabelas);

// Builds patch (coluna, linha) from `semente` into `mundo`: terrain, nests, colonies of
// `pretas` and `vermelhas` units, the player's ant, enemies and food. `srand1` starts as the seed.
Resultado<void> gerar_patch(MundoGerado& mundo, std::uint16_t& srand1,
                            const TabelasGeracao& tabelas, std::int16_t semente,
                            std::int32_t pretas, std::int32_t vermelhas, std::int32_t coluna,
                            std::int32_t linha);

// ---------------------------------------------------------------------------------------------
// Grid operations on the world record; each SRand1 draw steps `srand1`.

void colocar_formigas(MundoGerado& mundo, std::uint16_t& srand1, CorColonia cor,
                      std::int32_t quantidade);
void cavar_tuneis(MundoGerado& mundo, std::uint16_t& srand1, const TabelasGeracao& tabelas,
                  CorColonia cor, std::int64_t passos);
void criar_rainha(MundoGerado& mundo, std::uint16_t& srand1, const TabelasGeracao& tabelas,
                  CorColonia cor);
bool cavar(MundoGerado& mundo, std::uint16_t& srand1, const TabelasGeracao& tabelas, CorColonia cor,
           std::int32_t x, std::int32_t y);
void cavar_celula(MundoGerado& mundo, std::uint16_t& srand1, const TabelasGeracao& tabelas,
                  CorColonia cor, std::int32_t x, std::int32_t y);
void ajustar_celula(MundoGerado& mundo, std::uint16_t& srand1, CorColonia cor, std::int32_t x,
                    std::int32_t y);
void atualizar_saidas(MundoGerado& mundo, std::uint16_t& srand1, const TabelasGeracao& tabelas,
                      CorColonia cor, std::int32_t x, std::int32_t y);
// Opens a yard entrance of the colony in yard row `y` (its nest column) and the nest cell below.
void abrir_buraco(MundoGerado& mundo, std::uint16_t& srand1, const TabelasGeracao& tabelas,
                  CorColonia cor, std::int32_t y);
// (x, y) and its eight neighbours lie in the yard on free ground with a free occupant.
bool area_livre(const MundoGerado& mundo, const TabelasGeracao& tabelas, std::int32_t x,
                std::int32_t y);

// Food drop on the world record (the rule of regras::espalhar_comida_em): a random centre with
// n items when `centro_aleatorio` and n ≥ 0, else 200 items round (64, 8..55).
void espalhar_comida(MundoGerado& mundo, std::uint16_t& srand1, const TabelasGeracao& tabelas,
                     bool centro_aleatorio, std::int32_t n);

}  // namespace engine::rules::geracao
