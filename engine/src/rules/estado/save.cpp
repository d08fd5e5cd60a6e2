/*
 * Moves the game state to and from a save image by walking one compile-time table, whose rows pair
 * a block's symbol with functions that size, read and write one field. Loading first builds the
 * life layers, then reads the yard rows, then the others, and finally installs the occupant grids
 * and derives the shift register's seed. Saving checks the layout and fills a zeroed image in
 * table order. A missing block or a wrong size ends either path with an error. The transfer
 * functions at the end give access to single blocks through the same checks and encodings.
 */
#include "rules/estado/save.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <utility>

// Loading takes the occupant grids from the life layers that the map views also build from an
// image, so that both read the lists one way.
#include "formats/bytes.hpp"
#include "rules/vida.hpp"

namespace engine::rules::estado {

namespace save = formats::save;

namespace {

using Leitura = std::span<const std::uint8_t>;
using Escrita = std::span<std::uint8_t>;

// ---------------------------------------------------------------------------------------------
// Blocks of an exact size

std::unexpected<std::string> sem_bloco(std::string_view simbolo) {
  // Returns the bare error type, which converts to whatever Resultado the caller returns, so one
  // helper serves both readers and writers.
  return falha("block {} does not exist in the layout", simbolo);
}

// Takes the size found first and the expected one second; swapping them would still compile and
// give a misleading message.
std::unexpected<std::string> tamanho_errado(std::string_view simbolo, std::size_t tem,
                                            std::size_t esperado) {
  return falha("block {} has {} bytes; the state expects {}", simbolo, tem, esperado);
}

// The one gate between block lookup and the unchecked decoding below. It returns a view into the
// image, not a copy, so the image must outlive the result.
Resultado<Leitura> bloco_exato(const save::ImagemSave& imagem, std::string_view simbolo,
                               std::size_t esperado) {
  const auto b = imagem.bloco(simbolo);
  if (!b) return sem_bloco(simbolo);
  if (b->size() != esperado) return tamanho_errado(simbolo, b->size(), esperado);
  return *b;
}

// Writable twin of bloco_exato: writes through the returned span land directly in the image.
Resultado<Escrita> bloco_exato_mut(save::ImagemSave& imagem, std::string_view simbolo,
                                   std::size_t esperado) {
  const auto b = imagem.bloco_mut(simbolo);
  if (!b) return sem_bloco(simbolo);
  if (b->size() != esperado) return tamanho_errado(simbolo, b->size(), esperado);
  return *b;
}

// ---------------------------------------------------------------------------------------------
// Element encodings: little-endian, two's complement, copied bit for bit

template <class T>
struct Escalar {};
// The specialisations list the scalar types a save may hold. The primary template is empty, so a
// field of another type, such as a bool or a 64-bit integer, fails to compile instead of being
// stored in some unplanned way.
template <>
struct Escalar<std::uint8_t> {
  static constexpr Elemento elemento = Elemento::byte;
};
template <>
struct Escalar<std::int16_t> {
  static constexpr Elemento elemento = Elemento::i16;
};
// Signed and unsigned types of one width share the same stored bytes; the separate kind lets a
// reader of the table tell how to interpret them.
template <>
struct Escalar<std::uint16_t> {
  static constexpr Elemento elemento = Elemento::u16;
};
template <>
struct Escalar<std::int32_t> {
  static constexpr Elemento elemento = Elemento::i32;
};
template <>
struct Escalar<std::uint32_t> {
  static constexpr Elemento elemento = Elemento::u32;
};

// True for the types specialised above. Ponto and arrays fail it, which is how Forma and cada tell
// a scalar from a compound field.
template <class T>
concept EscalarSave = requires {
  Escalar<T>::elemento;
};

// The element at byte `pos` of a block whose size has been checked.
template <EscalarSave T>
T decodificar(Leitura b, std::size_t pos) {
  // Dereferences the readers' results without testing them, so pos + sizeof(T) must lie within the
  // block. Callers ensure this through bloco_exato.
  if constexpr (sizeof(T) == 1) {
    return *formats::u8(b, pos);
  } else if constexpr (sizeof(T) == 2) {
    // The cast turns the unsigned pattern into the signed value: bytes FE FF read as 65534 and
    // become -2 for an int16_t.
    return static_cast<T>(*formats::u16le(b, pos));
  } else {
    return static_cast<T>(*formats::u32le(b, pos));
  }
}

// Inverse of decodificar. The caller must have checked that the block has room for sizeof(T) bytes
// at pos.
template <EscalarSave T>
void codificar(T v, Escrita b, std::size_t pos) {
  // Shifting the unsigned form keeps the two's complement bits free of sign extension. For an
  // int16_t of -2 it is 65534, written as FE and then FF.
  const auto u = static_cast<std::make_unsigned_t<T>>(v);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    b[pos + i] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu);
  }
}

// The element kind and count of a fixed field: a scalar, a point (x then y) or an array of them.
template <class T>
struct Forma {};
// The count is in scalars, not bytes; multiplied by sizeof(E) it gives the block's size.
template <EscalarSave T>
struct Forma<T> {
  using E = T;
  static constexpr std::size_t contagem = 1;
};
// A point counts as two int16_t values, 4 bytes in all, and must match the x then y order used by
// cada.
template <>
struct Forma<Ponto> {
  using E = std::int16_t;
  static constexpr std::size_t contagem = 2;
};
// Recursion handles nested arrays and arrays of points: three points give 3 * 2 = 6 scalars of
// int16_t, 12 bytes.
template <class X, std::size_t N>
struct Forma<std::array<X, N>> {
  using E = typename Forma<X>::E;
  static constexpr std::size_t contagem = N * Forma<X>::contagem;
};

// Calls f on every scalar of a fixed field, in stored order.
template <class T, class F>
void cada(T& v, F&& f) {
  using U = std::remove_const_t<T>;
  // Reader and writer both walk fields through this function, so the stored order is defined once
  // and the two cannot disagree. A constant field passes its constness on to f, which then can
  // only read.
  if constexpr (EscalarSave<U>) {
    f(v);
  } else if constexpr (std::is_same_v<U, Ponto>) {
    f(v.x);
    f(v.y);
  } else {
    // Array elements go through the same function again, so an inner array is finished before the
    // next outer element starts.
    for (auto& e : v) cada(e, f);
  }
}

// Trusts that b holds exactly the bytes Forma counts for T; the size function of the same row and
// the check in ler_campo provide that.
template <class T>
void ler_fixo(T& destino, Leitura b) {
  std::size_t pos = 0;
  cada(destino, [&](auto& x) {
    // The element type is taken from the field itself, so changing a member's type in Estado
    // changes its stored width without any edit here.
    x = decodificar<std::remove_cvref_t<decltype(x)>>(b, pos);
    pos += sizeof(x);
  });
}

// Mirrors ler_fixo with the same walk and the same advance, so a field written here reads back
// unchanged.
template <class T>
void gravar_fixo(const T& origem, Escrita b) {
  std::size_t pos = 0;
  cada(origem, [&](const auto& x) {
    codificar(x, b, pos);
    pos += sizeof(x);
  });
}

// ---------------------------------------------------------------------------------------------
// Rows: a chain of member pointers from Estado to the field

template <auto M, auto... Ms, class O>
constexpr auto& membro(O& objeto) {
  // Follows the pointers one at a time: with &Estado::amarela and &BlocoAmarela::MeHealth it
  // yields e.amarela.MeHealth. The result is a reference that is const when the object is, so the
  // same chain serves loading and saving.
  if constexpr (sizeof...(Ms) == 0) {
    return objeto.*M;
  } else {
    return membro<Ms...>(objeto.*M);
  }
}

// The field's plain type, worked out without creating an Estado, since the expression inside
// decltype is never evaluated.
template <auto... Ms>
using TipoDe = std::remove_cvref_t<decltype(membro<Ms...>(std::declval<Estado&>()))>;

// Builds the row of a field whose size is fixed at compile time. The member chain is a template
// argument, so the functions in the row need no captured data.
template <auto... Ms>
constexpr CampoSave fixo(std::string_view simbolo, bool quintal = false) {
  using T = TipoDe<Ms...>;
  using E = typename Forma<T>::E;
  // The initialisers go by position. The two flags are the yard pass and the capacity flag, and
  // they have the same type, so exchanging them would not be caught by the compiler.
  return CampoSave{
      simbolo,
      Escalar<E>::elemento,
      Forma<T>::contagem,
      quintal,
      false,
      [](const Estado&) { return Forma<T>::contagem * sizeof(E); },
      [](Estado& e, Leitura b) { ler_fixo(membro<Ms...>(e), b); },
      [](const Estado& e, Escrita b) { gravar_fixo(membro<Ms...>(e), b); },
  };
}

// A whole grid; its size is the state's grid's.
template <auto... Ms>
constexpr CampoSave mapa(std::string_view simbolo) {
  // The element count is 0 because the size comes from the grid at run time. The reader copies
  // into the existing storage and never resizes it, so the block must already have passed the size
  // check.
  static_assert(std::is_same_v<TipoDe<Ms...>, Grade>);
  return CampoSave{
      simbolo,
      Elemento::grade,
      0,
      false,
      false,
      [](const Estado& e) { return membro<Ms...>(e).dados().size(); },
      [](Estado& e, Leitura b) { std::ranges::copy(b, membro<Ms...>(e).dados().begin()); },
      [](const Estado& e, Escrita b) { std::ranges::copy(membro<Ms...>(e).dados(), b.begin()); },
  };
}

// One byte column of an ant list; the X column comes first and, on load, sets the capacity.
template <std::uint8_t EntradaFormiga::*C, auto... Ms>
constexpr CampoSave coluna(std::string_view simbolo) {
  // An ant list is saved as separate byte columns, one block for each member of EntradaFormiga,
  // while the state keeps whole entries in a vector. Every column therefore has as many bytes as
  // the list has slots.
  static_assert(std::is_same_v<TipoDe<Ms...>, std::vector<EntradaFormiga>>);
  return CampoSave{
      simbolo,
      Elemento::coluna,
      0,
      false,
      C == &EntradaFormiga::X,
      [](const Estado& e) { return membro<Ms...>(e).size(); },
      [](Estado& e, Leitura b) {
        std::vector<EntradaFormiga>& lista = membro<Ms...>(e);
        // The X column recreates the list with blank entries, so its row must come before the
        // other columns of the same list; read later, it would wipe them. A 500-byte X block makes
        // 500 slots, and Y, M, T and S must then have 500 bytes each.
        if constexpr (C == &EntradaFormiga::X) lista.assign(b.size(), EntradaFormiga{});
        // Stays inside the list because a column other than X passes ler_campo only if it is as
        // long as the list.
        for (std::size_t i = 0; i < b.size(); ++i) lista[i].*C = b[i];
      },
      [](const Estado& e, Escrita b) {
        // Writes every slot, the ones past the high-water mark included, so the column keeps the
        // list's full capacity for the next load.
        const std::vector<EntradaFormiga>& lista = membro<Ms...>(e);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = lista[i].*C;
      },
  };
}

// The black and the red colony's rows of one colony field.
template <auto M>
constexpr std::array<CampoSave, 2> par(std::string_view preto, std::string_view vermelho) {
  // Index 0 is the black row and index 1 the red one. TABELA relies on this when it splits the
  // pairs into two runs.
  return {fixo<&Estado::colonia_preta, M>(preto), fixo<&Estado::colonia_vermelha, M>(vermelho)};
}

// ---------------------------------------------------------------------------------------------
// The table

// The state's own variables, in save order.
constexpr std::array JOGO{
    fixo<&Estado::GameTime>("GameTime"),
    fixo<&Estado::Cycle>("Cycle"),
    fixo<&Estado::CurGameType>("CurGameType"),
    fixo<&Estado::GamePaused>("GamePaused"),
    fixo<&Estado::GameSpeed>("GameSpeed"),
    fixo<&Estado::IsGameOver>("IsGameOver"),
    fixo<&Estado::BlackWon>("BlackWon"),
    fixo<&Estado::OverallScore>("OverallScore"),
    fixo<&Estado::Invincible>("Invincible"),
    fixo<&Estado::NeverHungry>("NeverHungry"),
    fixo<&Estado::AlwaysHealthy>("AlwaysHealthy"),
    fixo<&Estado::JustXfered>("JustXfered"),
    fixo<&Estado::CurGameTool>("CurGameTool"),
    fixo<&Estado::CurExpTool>("CurExpTool"),
    fixo<&Estado::CurEditMode>("CurEditMode"),
    fixo<&Estado::BlkWarnHealth>("BlkWarnHealth"),
    fixo<&Estado::LastThemeSong>("LastThemeSong"),
    fixo<&Estado::OptionStates>("OptionStates"),
    fixo<&Estado::TotalEggsLaidB>("TotalEggsLaidB"),
    fixo<&Estado::TotalEggsDiedB>("TotalEggsDiedB"),
    fixo<&Estado::AntsEatenByLions>("AntsEatenByLions"),
    fixo<&Estado::DdPtr>("DdPtr"),
    fixo<&Estado::DeadX>("DeadX"),
    fixo<&Estado::DeadY>("DeadY"),
};

// The yard variables: loading reads them first.
constexpr std::array QUINTAL{
    fixo<&Estado::TERRAINset>("TERRAINset", true),
    fixo<&Estado::Barrier>("Barrier", true),
    fixo<&Estado::WaterTable>("WaterTable", true),
    fixo<&Estado::FoodA>("FoodA", true),
    fixo<&Estado::NextFeed>("NextFeed", true),
    fixo<&Estado::LastFoodDrop>("LastFoodDrop", true),
    fixo<&Estado::RainCnt>("RainCnt", true),
    fixo<&Estado::RainOn>("RainOn", true),
    fixo<&Estado::ClearRainFlag>("ClearRainFlag", true),
    fixo<&Estado::RxTab>("RxTab", true),
    fixo<&Estado::RyTab>("RyTab", true),
    fixo<&Estado::GrassMap>("GrassMap", true),
    fixo<&Estado::YardCycle>("YardCycle", true),
    fixo<&Estado::CurYardPnt>("CurYardPnt", true),
    fixo<&Estado::YMapSeeds>("YMapSeeds", true),
    fixo<&Estado::ForSaleState>("ForSaleState", true),
    fixo<&Estado::HouseColonies>("HouseColonies", true),
    fixo<&Estado::ColonyUpdateFlag>("ColonyUpdateFlag", true),
    fixo<&Estado::SwarmCentX>("SwarmCentX", true),
    fixo<&Estado::SwarmCentY>("SwarmCentY", true),
};

// The yard plane and list, each nest's planes and list, the five saved scent maps.
constexpr std::array PLANOS{
    mapa<&Estado::MapA>("MapA"),
    coluna<&EntradaFormiga::X, &Estado::ListA>("AlistX"),
    coluna<&EntradaFormiga::Y, &Estado::ListA>("AlistY"),
    coluna<&EntradaFormiga::M, &Estado::ListA>("AlistM"),
    coluna<&EntradaFormiga::T, &Estado::ListA>("AlistT"),
    coluna<&EntradaFormiga::S, &Estado::ListA>("AlistS"),
    fixo<&Estado::ListIndexA>("ListIndexA"),
    mapa<&Estado::ninho_preto, &Ninho::Map>("MapB"),
    mapa<&Estado::ninho_preto, &Ninho::ExitMap>("ExitMapB"),
    coluna<&EntradaFormiga::X, &Estado::ninho_preto, &Ninho::List>("BlistX"),
    coluna<&EntradaFormiga::Y, &Estado::ninho_preto, &Ninho::List>("BlistY"),
    coluna<&EntradaFormiga::M, &Estado::ninho_preto, &Ninho::List>("BlistM"),
    coluna<&EntradaFormiga::T, &Estado::ninho_preto, &Ninho::List>("BlistT"),
    coluna<&EntradaFormiga::S, &Estado::ninho_preto, &Ninho::List>("BlistS"),
    fixo<&Estado::ninho_preto, &Ninho::ListIndex>("ListIndexB"),
    mapa<&Estado::ninho_vermelho, &Ninho::Map>("MapR"),
    mapa<&Estado::ninho_vermelho, &Ninho::ExitMap>("ExitMapR"),
    coluna<&EntradaFormiga::X, &Estado::ninho_vermelho, &Ninho::List>("RlistX"),
    coluna<&EntradaFormiga::Y, &Estado::ninho_vermelho, &Ninho::List>("RlistY"),
    coluna<&EntradaFormiga::M, &Estado::ninho_vermelho, &Ninho::List>("RlistM"),
    coluna<&EntradaFormiga::T, &Estado::ninho_vermelho, &Ninho::List>("RlistT"),
    coluna<&EntradaFormiga::S, &Estado::ninho_vermelho, &Ninho::List>("RlistS"),
    fixo<&Estado::ninho_vermelho, &Ninho::ListIndex>("ListIndexR"),
    mapa<&Estado::PherMapA>("PherMapA"),
    mapa<&Estado::PherMapBN>("PherMapBN"),
    mapa<&Estado::PherMapBT>("PherMapBT"),
    mapa<&Estado::PherMapRN>("PherMapRN"),
    mapa<&Estado::PherMapRT>("PherMapRT"),
};

// One colony block: the field, then its black and its red symbol.
constexpr std::array COLONIA{
    par<&BlocoColonia::Health>("HealthB", "HealthR"),
    par<&BlocoColonia::Food>("FoodB", "FoodR"),
    par<&BlocoColonia::EatCount>("EatCountB", "EatCountR"),
    par<&BlocoColonia::PopT>("BpopT", "RpopT"),
    par<&BlocoColonia::CastePop>("CastePopB", "CastePopR"),
    par<&BlocoColonia::ModePop>("ModePopB", "ModePopR"),
    par<&BlocoColonia::StrategicMode>("StrategicModeB", "StrategicModeR"),
    par<&BlocoColonia::FlyAway>("FlyAwayB", "FlyAwayR"),
    par<&BlocoColonia::SwarmCnt>("SwarmCntB", "SwarmCntR"),
    par<&BlocoColonia::SwarmDelay>("SwarmDelayB", "SwarmDelayR"),
    par<&BlocoColonia::SwarmX>("SwarmXB", "SwarmXR"),
    par<&BlocoColonia::SwarmY>("SwarmYB", "SwarmYR"),
    par<&BlocoColonia::QueenStorage>("QueenStorageB", "QueenStorageR"),
    par<&BlocoColonia::Queens>("BlkQueens", "RedQueens"),
    par<&BlocoColonia::AntsEaten>("BAntsEaten", "RAntsEaten"),
    par<&BlocoColonia::AntsExpired>("BAntsExpired", "RAntsExpired"),
    par<&BlocoColonia::AntsKilled>("BAntsKilled", "RAntsKilled"),
    par<&BlocoColonia::Lost>("BlackLost", "RedLost"),
    par<&BlocoColonia::ColoniesStarted>("BColoniesStarted", "RColoniesStarted"),
    par<&BlocoColonia::ColoniesKilled>("BColoniesKilled", "RColoniesKilled"),
    par<&BlocoColonia::ColonyTotal>("ColonyTotalBlack", "ColonyTotalRed"),
    par<&BlocoColonia::TileTotX>("TileTotXB", "TileTotXR"),
    par<&BlocoColonia::TileTotY>("TileTotYB", "TileTotYR"),
    par<&BlocoColonia::TilesDug>("TilesDugB", "TilesDugR"),
    par<&BlocoColonia::TileMassX>("TileMassXB", "TileMassXR"),
    par<&BlocoColonia::TileMassY>("TileMassYB", "TileMassYR"),
    par<&BlocoColonia::LastNewHole>("LastNewHoleB", "LastNewHoleR"),
    par<&BlocoColonia::LastNewExit>("LastNewExitB", "LastNewExitR"),
    par<&BlocoColonia::LastEgg>("LastBlackEgg", "LastRedEgg"),
    par<&BlocoColonia::HoleMap>("HoleMapB", "HoleMapR"),
    par<&BlocoColonia::YMapPop>("YMapPopB", "YMapPopR"),
    par<&BlocoColonia::MapPnt>("BMapPnt", "RMapPnt"),
};

// Sections 3 to 13: yellow ant, red leader, antlions, spider, pillars and sowing, boy, animals,
// castes, tutorial, map view, history.
constexpr std::array SECOES{
    fixo<&Estado::amarela, &BlocoAmarela::MePlane>("MePlane"),
    fixo<&Estado::amarela, &BlocoAmarela::MeLocX>("MeLocX"),
    fixo<&Estado::amarela, &BlocoAmarela::MeLocY>("MeLocY"),
    fixo<&Estado::amarela, &BlocoAmarela::MeType>("MeType"),
    fixo<&Estado::amarela, &BlocoAmarela::MeDir>("MeDir"),
    fixo<&Estado::amarela, &BlocoAmarela::MeColor>("MeColor"),
    fixo<&Estado::amarela, &BlocoAmarela::MeHealth>("MeHealth"),
    fixo<&Estado::amarela, &BlocoAmarela::MeHealthCntDwn>("MeHealthCntDwn"),
    fixo<&Estado::amarela, &BlocoAmarela::MeWarnHealth>("MeWarnHealth"),
    fixo<&Estado::amarela, &BlocoAmarela::MeWantFood>("MeWantFood"),
    fixo<&Estado::amarela, &BlocoAmarela::MeEgg>("MeEgg"),
    fixo<&Estado::amarela, &BlocoAmarela::MeEggCarried>("MeEggCarried"),
    fixo<&Estado::amarela, &BlocoAmarela::MeFoodInType>("MeFoodInType"),
    fixo<&Estado::amarela, &BlocoAmarela::MeNestStarted>("MeNestStarted"),
    fixo<&Estado::amarela, &BlocoAmarela::MeBase>("MeBase"),
    fixo<&Estado::amarela, &BlocoAmarela::MeMode>("MeMode"),
    fixo<&Estado::amarela, &BlocoAmarela::MeSMode>("MeSMode"),
    fixo<&Estado::amarela, &BlocoAmarela::MeMoveMe>("MeMoveMe"),
    fixo<&Estado::amarela, &BlocoAmarela::MeCmd>("MeCmd"),
    fixo<&Estado::amarela, &BlocoAmarela::MeGoalPlane>("MeGoalPlane"),
    fixo<&Estado::amarela, &BlocoAmarela::MeGoalX>("MeGoalX"),
    fixo<&Estado::amarela, &BlocoAmarela::MeGoalY>("MeGoalY"),
    fixo<&Estado::amarela, &BlocoAmarela::MeLastX>("MeLastX"),
    fixo<&Estado::amarela, &BlocoAmarela::MeLastY>("MeLastY"),
    fixo<&Estado::amarela, &BlocoAmarela::MeSteps>("MeSteps"),
    fixo<&Estado::amarela, &BlocoAmarela::MeDis>("MeDis"),
    fixo<&Estado::amarela, &BlocoAmarela::MePrevDis>("MePrevDis"),
    fixo<&Estado::amarela, &BlocoAmarela::MeCrazyCnt>("MeCrazyCnt"),
    fixo<&Estado::amarela, &BlocoAmarela::MeCrazyDir>("MeCrazyDir"),
    fixo<&Estado::amarela, &BlocoAmarela::MeCrazyRot>("MeCrazyRot"),
    fixo<&Estado::amarela, &BlocoAmarela::MeTargIndex>("MeTargIndex"),
    fixo<&Estado::amarela, &BlocoAmarela::MeTargLife>("MeTargLife"),
    fixo<&Estado::amarela, &BlocoAmarela::MeTargLifePlane>("MeTargLifePlane"),
    fixo<&Estado::amarela, &BlocoAmarela::MeTargLifeX>("MeTargLifeX"),
    fixo<&Estado::amarela, &BlocoAmarela::MeTargLifeY>("MeTargLifeY"),
    fixo<&Estado::amarela, &BlocoAmarela::MeStartedFight>("MeStartedFight"),
    fixo<&Estado::amarela, &BlocoAmarela::MeDropAlarm>("MeDropAlarm"),
    fixo<&Estado::amarela, &BlocoAmarela::MeScent>("MeScent"),
    fixo<&Estado::amarela, &BlocoAmarela::FuzLocX>("FuzLocX"),
    fixo<&Estado::amarela, &BlocoAmarela::FuzLocY>("FuzLocY"),
    fixo<&Estado::amarela, &BlocoAmarela::RebornX>("RebornX"),
    fixo<&Estado::amarela, &BlocoAmarela::RebornY>("RebornY"),
    fixo<&Estado::amarela, &BlocoAmarela::YellowDied>("YellowDied"),
    fixo<&Estado::lider_vermelha, &BlocoLiderVermelha::RedDestX>("RedDestX"),
    fixo<&Estado::lider_vermelha, &BlocoLiderVermelha::RedDestY>("RedDestY"),
    fixo<&Estado::lider_vermelha, &BlocoLiderVermelha::RedLocX>("RedLocX"),
    fixo<&Estado::lider_vermelha, &BlocoLiderVermelha::RedLocY>("RedLocY"),
    fixo<&Estado::lider_vermelha, &BlocoLiderVermelha::RedPlane>("RedPlane"),
    fixo<&Estado::lider_vermelha, &BlocoLiderVermelha::RedTask>("RedTask"),
    fixo<&Estado::lider_vermelha, &BlocoLiderVermelha::RedInitOn>("RedInitOn"),
    fixo<&Estado::lider_vermelha, &BlocoLiderVermelha::JustToBeMean>("JustToBeMean"),
    fixo<&Estado::leoes, &BlocoFormigasLeao::LionListM>("LionListM"),
    fixo<&Estado::leoes, &BlocoFormigasLeao::LionListS>("LionListS"),
    fixo<&Estado::leoes, &BlocoFormigasLeao::LionListT>("LionListT"),
    fixo<&Estado::leoes, &BlocoFormigasLeao::LionListX>("LionListX"),
    fixo<&Estado::leoes, &BlocoFormigasLeao::LionListY>("LionListY"),
    fixo<&Estado::leoes, &BlocoFormigasLeao::LionIndex>("LionIndex"),
    fixo<&Estado::leoes, &BlocoFormigasLeao::InitialLions>("InitialLions"),
    fixo<&Estado::aranha, &BlocoAranha::SpidX>("SpidX"),
    fixo<&Estado::aranha, &BlocoAranha::SpidY>("SpidY"),
    fixo<&Estado::aranha, &BlocoAranha::SpidDir>("SpidDir"),
    fixo<&Estado::aranha, &BlocoAranha::SpidOn>("SpidOn"),
    fixo<&Estado::aranha, &BlocoAranha::SMode>("SMode"),
    fixo<&Estado::aranha, &BlocoAranha::Starg>("Starg"),
    fixo<&Estado::aranha, &BlocoAranha::StargLife>("StargLife"),
    fixo<&Estado::aranha, &BlocoAranha::Scycle>("Scycle"),
    fixo<&Estado::aranha, &BlocoAranha::Scycle2>("Scycle2"),
    fixo<&Estado::aranha, &BlocoAranha::EatCnt>("EatCnt"),
    fixo<&Estado::aranha, &BlocoAranha::SCorpseBase>("SCorpseBase"),
    fixo<&Estado::aranha, &BlocoAranha::SpidBurpCnt>("SpidBurpCnt"),
    fixo<&Estado::aranha, &BlocoAranha::DeathCnt>("DeathCnt"),
    fixo<&Estado::aranha, &BlocoAranha::SpidRevenge>("SpidRevenge"),
    fixo<&Estado::aranha, &BlocoAranha::RevSpider>("RevSpider"),
    fixo<&Estado::aranha, &BlocoAranha::SuserX>("SuserX"),
    fixo<&Estado::aranha, &BlocoAranha::SuserY>("SuserY"),
    fixo<&Estado::aranha, &BlocoAranha::ChaseSpid>("ChaseSpid"),
    fixo<&Estado::lagarta, &BlocoPilares::PillarMap>("PillarMap"),
    fixo<&Estado::lagarta, &BlocoPilares::PillDir>("PillDir"),
    fixo<&Estado::lagarta, &BlocoPilares::PillarSeg>("PillarSeg"),
    fixo<&Estado::lagarta, &BlocoPilares::PillarState>("PillarState"),
    fixo<&Estado::lagarta, &BlocoPilares::PillarX>("PillarX"),
    fixo<&Estado::lagarta, &BlocoPilares::PillarY>("PillarY"),
    fixo<&Estado::lagarta, &BlocoPilares::SowDir>("SowDir"),
    fixo<&Estado::lagarta, &BlocoPilares::SowSave>("SowSave"),
    fixo<&Estado::lagarta, &BlocoPilares::SowX>("SowX"),
    fixo<&Estado::lagarta, &BlocoPilares::SowY>("SowY"),
    fixo<&Estado::menino, &BlocoMenino::BoyMsgCnt>("BoyMsgCnt"),
    fixo<&Estado::menino, &BlocoMenino::BoyDir>("BoyDir"),
    fixo<&Estado::menino, &BlocoMenino::BoyFrame>("BoyFrame"),
    fixo<&Estado::menino, &BlocoMenino::BoyHere>("BoyHere"),
    fixo<&Estado::menino, &BlocoMenino::BoyMessOn>("BoyMessOn"),
    fixo<&Estado::menino, &BlocoMenino::BoyMsgOffset>("BoyMsgOffset"),
    fixo<&Estado::menino, &BlocoMenino::BoyPx>("BoyPx"),
    fixo<&Estado::menino, &BlocoMenino::BoyPy>("BoyPy"),
    fixo<&Estado::menino, &BlocoMenino::BoyStandCnt>("BoyStandCnt"),
    fixo<&Estado::menino, &BlocoMenino::BoyTurnCnt>("BoyTurnCnt"),
    fixo<&Estado::menino, &BlocoMenino::BoyWait>("BoyWait"),
    fixo<&Estado::menino, &BlocoMenino::BoyX>("BoyX"),
    fixo<&Estado::menino, &BlocoMenino::BoyY>("BoyY"),
    fixo<&Estado::menino, &BlocoMenino::BoyIsMowing>("BoyIsMowing"),
    fixo<&Estado::menino, &BlocoMenino::MowX>("MowX"),
    fixo<&Estado::menino, &BlocoMenino::MowY>("MowY"),
    fixo<&Estado::menino, &BlocoMenino::LastMowX>("LastMowX"),
    fixo<&Estado::menino, &BlocoMenino::LastMowY>("LastMowY"),
    fixo<&Estado::menino, &BlocoMenino::FootHere>("FootHere"),
    fixo<&Estado::menino, &BlocoMenino::FootX>("FootX"),
    fixo<&Estado::menino, &BlocoMenino::FootY>("FootY"),
    fixo<&Estado::menino, &BlocoMenino::FootTog>("FootTog"),
    fixo<&Estado::menino, &BlocoMenino::NodeCnt>("NodeCnt"),
    fixo<&Estado::menino, &BlocoMenino::NodeNum>("NodeNum"),
    fixo<&Estado::animais, &BlocoAnimais::BirdDelay>("BirdDelay"),
    fixo<&Estado::animais, &BlocoAnimais::BirdFrame>("BirdFrame"),
    fixo<&Estado::animais, &BlocoAnimais::BirdGoalX>("BirdGoalX"),
    fixo<&Estado::animais, &BlocoAnimais::BirdGoalY>("BirdGoalY"),
    fixo<&Estado::animais, &BlocoAnimais::BirdOn>("BirdOn"),
    fixo<&Estado::animais, &BlocoAnimais::BirdX>("BirdX"),
    fixo<&Estado::animais, &BlocoAnimais::BirdY>("BirdY"),
    fixo<&Estado::animais, &BlocoAnimais::CatDelay>("CatDelay"),
    fixo<&Estado::animais, &BlocoAnimais::CatCycle>("CatCycle"),
    fixo<&Estado::animais, &BlocoAnimais::CatDir>("CatDir"),
    fixo<&Estado::animais, &BlocoAnimais::CatFrame>("CatFrame"),
    fixo<&Estado::animais, &BlocoAnimais::CatOn>("CatOn"),
    fixo<&Estado::animais, &BlocoAnimais::CatX>("CatX"),
    fixo<&Estado::animais, &BlocoAnimais::CatY>("CatY"),
    fixo<&Estado::animais, &BlocoAnimais::DogBarkDelay>("DogBarkDelay"),
    fixo<&Estado::animais, &BlocoAnimais::DogDir>("DogDir"),
    fixo<&Estado::animais, &BlocoAnimais::DogFrame>("DogFrame"),
    fixo<&Estado::animais, &BlocoAnimais::DogPx>("DogPx"),
    fixo<&Estado::animais, &BlocoAnimais::DogPy>("DogPy"),
    fixo<&Estado::animais, &BlocoAnimais::DogTurnCnt>("DogTurnCnt"),
    fixo<&Estado::animais, &BlocoAnimais::DogX>("DogX"),
    fixo<&Estado::animais, &BlocoAnimais::DogY>("DogY"),
    fixo<&Estado::castas, &BlocoCastas::casteLevels>("casteLevels"),
    fixo<&Estado::castas, &BlocoCastas::casteSetLevels>("casteSetLevels"),
    fixo<&Estado::castas, &BlocoCastas::modeLevels>("modeLevels"),
    fixo<&Estado::castas, &BlocoCastas::modeSetLevels>("modeSetLevels"),
    fixo<&Estado::castas, &BlocoCastas::IdealCaste>("IdealCaste"),
    fixo<&Estado::castas, &BlocoCastas::MakeMe>("MakeMe"),
    fixo<&Estado::castas, &BlocoCastas::ModeMe>("ModeMe"),
    fixo<&Estado::castas, &BlocoCastas::ModeAuto>("ModeAuto"),
    fixo<&Estado::castas, &BlocoCastas::CasteAuto>("CasteAuto"),
    fixo<&Estado::castas, &BlocoCastas::casteButtonState>("casteButtonState"),
    fixo<&Estado::castas, &BlocoCastas::modeButtonState>("modeButtonState"),
    fixo<&Estado::castas, &BlocoCastas::ShowPercentCaste>("ShowPercentCaste"),
    fixo<&Estado::castas, &BlocoCastas::ShowPercentMode>("ShowPercentMode"),
    fixo<&Estado::castas, &BlocoCastas::LayDownQueenMode>("LayDownQueenMode"),
    fixo<&Estado::tutorial, &BlocoTutorial::TutGiven>("TutGiven"),
    fixo<&Estado::tutorial, &BlocoTutorial::TutHowLong>("TutHowLong"),
    fixo<&Estado::tutorial, &BlocoTutorial::TutLesson>("TutLesson"),
    fixo<&Estado::tutorial, &BlocoTutorial::TutorCnt>("TutorCnt"),
    fixo<&Estado::tutorial, &BlocoTutorial::LessonTemp>("LessonTemp"),
    fixo<&Estado::vista_mapa, &BlocoVistaMapa::MapPnt>("MapPnt"),
    fixo<&Estado::vista_mapa, &BlocoVistaMapa::AMapPnt>("AMapPnt"),
    fixo<&Estado::vista_mapa, &BlocoVistaMapa::YMapPnt>("YMapPnt"),
    fixo<&Estado::vista_mapa, &BlocoVistaMapa::MapMode>("MapMode"),
    fixo<&Estado::vista_mapa, &BlocoVistaMapa::MapPlane>("MapPlane"),
    fixo<&Estado::vista_mapa, &BlocoVistaMapa::OldMapPlane>("OldMapPlane"),
    fixo<&Estado::vista_mapa, &BlocoVistaMapa::YardMode>("YardMode"),
    fixo<&Estado::historico, &BlocoHistorico::HistStart>("HistStart"),
    fixo<&Estado::historico, &BlocoHistorico::HistCnt>("HistCnt"),
    fixo<&Estado::historico, &BlocoHistorico::H_BPop>("H_BPop"),
    fixo<&Estado::historico, &BlocoHistorico::H_RPop>("H_RPop"),
    fixo<&Estado::historico, &BlocoHistorico::H_BFood>("H_BFood"),
    fixo<&Estado::historico, &BlocoHistorico::H_RFood>("H_RFood"),
    fixo<&Estado::historico, &BlocoHistorico::H_BHeal>("H_BHeal"),
    fixo<&Estado::historico, &BlocoHistorico::H_RHeal>("H_RHeal"),
    fixo<&Estado::historico, &BlocoHistorico::H_FoodA>("H_FoodA"),
    fixo<&Estado::historico, &BlocoHistorico::H_ADead>("H_ADead"),
    fixo<&Estado::historico, &BlocoHistorico::H_PDead>("H_PDead"),
    fixo<&Estado::historico, &BlocoHistorico::H_FDead>("H_FDead"),
    fixo<&Estado::historico, &BlocoHistorico::HistButtStates>("HistButtStates"),
};

// COLONIA counts double because each of its entries is a pair of rows.
constexpr std::size_t NUM_CAMPOS =
    JOGO.size() + QUINTAL.size() + PLANOS.size() + 2 * COLONIA.size() + SECOES.size();
// The parts are 24 + 20 + 28 + 2 * 32 + 171 = 307. Adding or removing a row stops the build here
// until the number is changed too, so the table cannot change size unnoticed.
static_assert(NUM_CAMPOS == 307);

// Save order: game variables, yard variables, planes and lists, scent maps, the black colony,
// the red colony, then sections 3 to 13.
constexpr std::array<CampoSave, NUM_CAMPOS> TABELA = [] {
  // Starts with empty rows and fills them in sequence. A row left empty would have no symbol and
  // no functions to call, so the length has to equal the sum of the parts exactly.
  std::array<CampoSave, NUM_CAMPOS> t{};
  std::size_t i = 0;
  for (const CampoSave& c : JOGO) t[i++] = c;
  for (const CampoSave& c : QUINTAL) t[i++] = c;
  for (const CampoSave& c : PLANOS) t[i++] = c;
  // Two passes over the same pairs keep each colony's fields together: all the black rows first,
  // then all the red ones.
  for (const auto& p : COLONIA) t[i++] = p[0];
  for (const auto& p : COLONIA) t[i++] = p[1];
  for (const CampoSave& c : SECOES) t[i++] = c;
  return t;
}();

// Applies one row to the state. The two paths differ in where the size comes from: the block
// itself for a capacity row, the state for every other row.
Resultado<void> ler_campo(const CampoSave& c, const save::ImagemSave& imagem, Estado& e) {
  // Any length is accepted here, since the X column is what sets the list's size. An empty block
  // gives an empty list, and the other columns must then be empty too.
  if (c.capacidade) {
    const auto b = imagem.bloco(c.simbolo);
    if (!b) return sem_bloco(c.simbolo);
    c.ler(e, *b);
    return {};
  }
  // The expected size is asked of the state as it stands now. For a list column that is the
  // capacity just set by X, which is why rows cannot be read in arbitrary order.
  auto b = bloco_exato(imagem, c.simbolo, c.tamanho(e));
  if (!b) return std::unexpected(std::move(b.error()));
  c.ler(e, *b);
  return {};
}

// The destination's length decides the size required: four int32_t values need a block of exactly
// 16 bytes. On error nothing has been written to the destination.
template <class T>
Resultado<void> ler_elementos(const save::ImagemSave& imagem, std::string_view simbolo,
                              std::span<T> destino) {
  auto b = bloco_exato(imagem, simbolo, destino.size() * sizeof(T));
  if (!b) return std::unexpected(std::move(b.error()));
  for (std::size_t i = 0; i < destino.size(); ++i) destino[i] = decodificar<T>(*b, i * sizeof(T));
  return {};
}

// Counterpart of ler_elementos. The size is checked before the first byte is written, so a failed
// call leaves the image as it was.
template <class T>
Resultado<void> gravar_elementos(save::ImagemSave& imagem, std::string_view simbolo,
                                 std::span<const T> origem) {
  auto b = bloco_exato_mut(imagem, simbolo, origem.size() * sizeof(T));
  if (!b) return std::unexpected(std::move(b.error()));
  for (std::size_t i = 0; i < origem.size(); ++i) codificar(origem[i], *b, i * sizeof(T));
  return {};
}

}  // namespace

// The table is a constant with static storage, so the returned span stays valid for the whole
// program.
std::span<const CampoSave> campos_save() {
  return TABELA;
}

// Builds the result in a local state and returns it only when every step has succeeded, so a
// caller never sees a half-loaded game. Fields without a row in the table keep the values that
// Estado::novo() gives them, apart from the life grids and the seed set at the end.
Resultado<EstadoCarregado> carregar_com_avisos(const save::ImagemSave& imagem) {
  // The occupant grids have no blocks of their own in the table, so they are rebuilt from the
  // image. Doing this first rejects an image whose layers cannot be built before any field is
  // read.
  auto vida = rules::vida::Vida::construir(imagem);
  if (!vida) return std::unexpected(std::move(vida.error()));

  // Takes only the warnings out of vida; its three layers are still needed further down and are
  // moved out there.
  EstadoCarregado r{Estado::novo(), std::move(vida->avisos)};
  Estado& e = r.estado;
  // The yard variables first, then everything else in table order.
  for (const bool quintal : {true, false}) {
    // Walks the whole table twice and skips the rows of the other pass. Within each pass the table
    // order holds, so every X column still comes before the rest of its list.
    for (const CampoSave& c : TABELA) {
      if (c.quintal != quintal) continue;
      if (auto ok = ler_campo(c, imagem, e); !ok) return std::unexpected(std::move(ok.error()));
    }
  }

  // The layers are plain bytes, so de_bytes has to accept each one for the given shape. The
  // buffers are moved, which leaves vida's layers spent after this point.
  auto quintal = Grade::de_bytes(LARGURA_QUINTAL, ALTURA_PLANO, std::move(vida->vida.superficie));
  auto preto = Grade::de_bytes(LARGURA_NINHO, ALTURA_PLANO, std::move(vida->vida.ninho_preto));
  auto vermelho =
      Grade::de_bytes(LARGURA_NINHO, ALTURA_PLANO, std::move(vida->vida.ninho_vermelho));
  // All three results are tested before any is dereferenced; the first error found, yard before
  // nests, is the one reported.
  if (!quintal) return std::unexpected(std::move(quintal.error()));
  if (!preto) return std::unexpected(std::move(preto.error()));
  if (!vermelho) return std::unexpected(std::move(vermelho.error()));
  e.LifeMapA = std::move(*quintal);
  e.ninho_preto.LifeMap = std::move(*preto);
  e.ninho_vermelho.LifeMap = std::move(*vermelho);

  // The shift register resumes from the current patch's seed; a patch outside the 12 × 16 yard
  // map (negative values included) gives 0.
  const Ponto p = e.CurYardPnt;
  // Patches are stored row by row, 12 to a row: patch (3, 2) uses seed 2 * 12 + 3 = 27. Both the
  // point and the seeds come from yard rows, so this must follow the table passes. The range test
  // also keeps the index within 0 to 191.
  e.semente_srand1 = (p.x >= 0 && p.x < 12 && p.y >= 0 && p.y < 16)
                         ? e.YMapSeeds[static_cast<std::size_t>(p.y * 12 + p.x)]
                         : 0;
  return r;
}

// For callers that do not need the warnings: they are dropped, while errors pass through
// unchanged.
Resultado<Estado> Estado::carregar(const save::ImagemSave& imagem) {
  auto r = carregar_com_avisos(imagem);
  if (!r) return std::unexpected(std::move(r.error()));
  return std::move(r->estado);
}

// Produces a new image and leaves the state untouched. Any failure returns an error in place of a
// partly filled image.
Resultado<save::ImagemSave> Estado::gravar_save(const save::LayoutSave& layout) const {
  // Checked before the zero image is allocated, so a layout cannot ask for any size.
  if (auto ok = save::validar_layout(layout); !ok) return std::unexpected(std::move(ok.error()));
  // Starting from zeros means that a block in the layout with no row in the table is saved as
  // zeros and not as leftover memory.
  auto imagem =
      save::ImagemSave::nova(layout, Bytes(static_cast<std::size_t>(layout.total_bytes), 0));
  if (!imagem) return std::unexpected(std::move(imagem.error()));
  for (const CampoSave& c : TABELA) {
    // Sizes come from this state, the list columns and grids included, so the layout must have
    // been made for the same list capacities. Unlike loading, saving checks the X column as
    // strictly as the others.
    auto b = bloco_exato_mut(*imagem, c.simbolo, c.tamanho(*this));
    if (!b) return std::unexpected(std::move(b.error()));
    // Writing only reads the state, so the order of the rows does not matter for the result, in
    // contrast to loading.
    c.gravar(*this, *b);
  }
  return imagem;
}

// ---------------------------------------------------------------------------------------------
// Transfers

Resultado<void> Estado::ler_bytes_save(const save::ImagemSave& imagem, std::string_view simbolo,
                                       std::span<std::uint8_t> destino) {
  // The element type follows from the span, so this and the named variants below differ only in
  // the width and sign of the values they decode. Each needs a block of exactly the span's size in
  // bytes.
  return ler_elementos(imagem, simbolo, destino);
}
Resultado<void> Estado::ler_i16_save(const save::ImagemSave& imagem, std::string_view simbolo,
                                     std::span<std::int16_t> destino) {
  // The span's length is in elements, not bytes: ten values need a 20-byte block.
  return ler_elementos(imagem, simbolo, destino);
}
Resultado<void> Estado::ler_u16_save(const save::ImagemSave& imagem, std::string_view simbolo,
                                     std::span<std::uint16_t> destino) {
  // Same bytes as the signed variant, but FF FF gives 65535 here and -1 there.
  return ler_elementos(imagem, simbolo, destino);
}
Resultado<void> Estado::ler_i32_save(const save::ImagemSave& imagem, std::string_view simbolo,
                                     std::span<std::int32_t> destino) {
  return ler_elementos(imagem, simbolo, destino);
}
Resultado<void> Estado::gravar_bytes_save(save::ImagemSave& imagem, std::string_view simbolo,
                                          std::span<const std::uint8_t> origem) {
  // Each write variant replaces a whole block; a shorter span is refused, not written as a partial
  // update.
  return gravar_elementos(imagem, simbolo, origem);
}
Resultado<void> Estado::gravar_i16_save(save::ImagemSave& imagem, std::string_view simbolo,
                                        std::span<const std::int16_t> origem) {
  return gravar_elementos(imagem, simbolo, origem);
}
Resultado<void> Estado::gravar_u16_save(save::ImagemSave& imagem, std::string_view simbolo,
                                        std::span<const std::uint16_t> origem) {
  return gravar_elementos(imagem, simbolo, origem);
}
Resultado<void> Estado::gravar_i32_save(save::ImagemSave& imagem, std::string_view simbolo,
                                        std::span<const std::int32_t> origem) {
  // Four bytes for each value, lowest first: 258 is stored as 02 01 00 00.
  return gravar_elementos(imagem, simbolo, origem);
}

// Reads a block into a new grid of the caller's shape. Only the product is compared with the
// block, so exchanged dimensions of equal product would pass this check.
Resultado<Grade> Estado::ler_grade_save(const save::ImagemSave& imagem, std::string_view simbolo,
                                        std::size_t largura, std::size_t altura) {
  // A product that overflows cannot match any block.
  const bool excede = altura != 0 && largura > std::numeric_limits<std::size_t>::max() / altura;
  // A height of 0 skips the division in the overflow test above and gives an expected size of 0,
  // which only an empty block can match.
  const std::size_t esperado = excede ? std::numeric_limits<std::size_t>::max() : largura * altura;
  auto b = bloco_exato(imagem, simbolo, esperado);
  if (!b) return std::unexpected(std::move(b.error()));
  // The bytes are copied, so the grid owns its data and may outlive the image.
  return Grade::de_bytes(largura, altura, Bytes(b->begin(), b->end()));
}

// Only the number of bytes is compared, and the grid's shape is not stored; whoever reads the
// block back has to supply the same width and height.
Resultado<void> Estado::gravar_grade_save(save::ImagemSave& imagem, std::string_view simbolo,
                                          const Grade& grade) {
  auto b = bloco_exato_mut(imagem, simbolo, grade.dados().size());
  if (!b) return std::unexpected(std::move(b.error()));
  // The block has exactly the grid's size at this point, so the copy can neither run past its end
  // nor leave old bytes behind.
  std::ranges::copy(grade.dados(), b->begin());
  return {};
}

}  // namespace engine::rules::estado
