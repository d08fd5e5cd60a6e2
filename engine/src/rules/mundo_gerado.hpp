#pragma once
// The generated world: what world generation builds for one patch and the new-game state is made
// from. Fields are named after the state fields they become; the defaults are those of an empty
// world record.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base.hpp"
#include "rules/estado.hpp"

namespace engine::rules::geracao {

using estado::EntradaFormiga;
using estado::PassoTerra;
using estado::Ponto;

// Flat grids, cell (x, y) at x × 64 + y.
inline constexpr std::size_t BYTES_QUINTAL = 128 * 64;
inline constexpr std::size_t BYTES_NINHO = 64 * 64;

// One colony's dig statistics.
struct EscavacaoColonia {
  std::int32_t TileTotX = 0;
  std::int32_t TileTotY = 0;
  std::uint16_t TilesDug = 0;
  std::int16_t TileMassX = 0;
  std::int16_t TileMassY = 0;
  friend bool operator==(const EscavacaoColonia&, const EscavacaoColonia&) = default;
};

// One sow bug; SowSave is the yard code under it.
struct Tatuzinho {
  std::int16_t SowX = 0;
  std::int16_t SowY = 0;
  std::int16_t SowDir = 0;
  std::int16_t SowSave = 0;
  friend bool operator==(const Tatuzinho&, const Tatuzinho&) = default;
};

struct MundoGerado {
  Bytes MapA = Bytes(BYTES_QUINTAL);
  Bytes LifeMapA = Bytes(BYTES_QUINTAL);  // yard occupants
  Bytes MapB = Bytes(BYTES_NINHO);
  Bytes MapR = Bytes(BYTES_NINHO);
  Bytes ExitMapB = Bytes(BYTES_NINHO);
  Bytes ExitMapR = Bytes(BYTES_NINHO);
  Bytes LifeMapB = Bytes(BYTES_NINHO);  // black nest occupants
  Bytes LifeMapR = Bytes(BYTES_NINHO);  // red nest occupants

  std::vector<EntradaFormiga> ListA;                            // yard, at most 998
  std::vector<EntradaFormiga> ListB;                            // black nest, at most 500
  std::vector<EntradaFormiga> ListR;                            // red nest, at most 500
  std::vector<std::pair<std::uint8_t, std::uint8_t>> LionList;  // (x, y), at most 10

  std::array<std::uint8_t, 64> HoleMapB{};  // per nest column, the yard x of its entrance
  std::array<std::uint8_t, 64> HoleMapR{};
  EscavacaoColonia escavacaoB;
  EscavacaoColonia escavacaoR;
  std::array<Tatuzinho, 3> sows{};
  std::array<std::int16_t, 192> YMapSeeds{};  // index row × 12 + column

  Ponto CurYardPnt{11, 8};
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

  PassoTerra passo_terra;  // drop step of food on a house patch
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
  std::uint8_t CurGameType = 0;
  std::uint8_t TERRAINset = 0;  // 1 while the patch is a house patch
  std::int16_t queda = 0;       // drop direction index set by a house program

  friend bool operator==(const MundoGerado&, const MundoGerado&) = default;
};

}  // namespace engine::rules::geracao
