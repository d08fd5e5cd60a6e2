#pragma once
// The whole state of one running game: yard and nest grids, the three ant lists, scent maps,
// colony blocks, the yellow ant, enemies and yard actors, history, the generators' words, the
// event queue the rules fill, and the links and flags the running game sets around each tick.
// Fields keep the original game's variable names wherever the saved game and the Lua API use
// them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "formats/save.hpp"
#include "rules/grade.hpp"
#include "rules/rng.hpp"

namespace engine::rules::amarela {
struct TabelasAmarela;
}
namespace engine::rules::trapacas {
struct TabelasTrapaca;
}

namespace engine::rules::estado {

using grade::Grade;

// ---------------------------------------------------------------------------------------------
// Sizes

inline constexpr std::size_t LARGURA_QUINTAL = 128;
inline constexpr std::size_t LARGURA_NINHO = 64;
inline constexpr std::size_t ALTURA_PLANO = 64;
inline constexpr std::size_t LARGURA_CHEIRO = 64;
inline constexpr std::size_t ALTURA_CHEIRO = 32;
inline constexpr std::size_t CAPACIDADE_QUINTAL = 1000;
inline constexpr std::size_t CAPACIDADE_NINHO = 500;
inline constexpr std::size_t TAMANHO_ANEL = 64;
inline constexpr std::size_t GRUPOS_CENSO = 32;
inline constexpr std::size_t MODOS_CONTADOS = 20;
inline constexpr std::size_t PATCHES = 192;

// ---------------------------------------------------------------------------------------------
// Small helpers for values that arrive from saved games, data files or Lua

// Direction 0..7 of any integer (north, then clockwise).
constexpr int direcao(std::int32_t d) {
  return d & 7;
}
// Group 0..15 of an ant type code (bits 3..6).
constexpr int grupo(std::int32_t tipo) {
  return (tipo >> 3) & 15;
}
// True for a red ant's type code (bit 7).
constexpr bool e_vermelha(std::uint8_t tipo) {
  return (tipo & 0x80u) != 0;
}
// Position 0..63 of a history ring for any index, negative ones included.
constexpr int indice_anel(std::int64_t i) {
  const std::int64_t n = static_cast<std::int64_t>(TAMANHO_ANEL);
  return static_cast<int>(((i % n) + n) % n);
}

// The rules' 16-bit and 32-bit arithmetic wraps like the original's; these do it without signed
// overflow.
constexpr std::int16_t soma16(std::int32_t a, std::int32_t b) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b)));
}
constexpr std::int16_t sub16(std::int32_t a, std::int32_t b) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b)));
}
constexpr std::int32_t soma32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t sub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// a mod n with the sign of n (n > 0 gives 0..n-1 for any a), as the yard and enemy rules take it.
constexpr std::int64_t mod_piso(std::int64_t a, std::int64_t n) {
  const std::int64_t r = a % n;
  return r != 0 && ((r < 0) != (n < 0)) ? r + n : r;
}

// ---------------------------------------------------------------------------------------------
// Plain records

// Two signed 16-bit values, x first (a saved point is x then y).
struct Ponto {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const Ponto&, const Ponto&) = default;
};

// The colour of a colony. An operation that takes a colony as a byte reads 0 as black and any
// other value as red.
enum class CorColonia : std::uint8_t { Preta = 0, Vermelha = 1 };

constexpr CorColonia cor_de_byte(std::int32_t colonia) {
  return colonia == 0 ? CorColonia::Preta : CorColonia::Vermelha;
}
// "Preta" or "Vermelha".
std::string_view nome(CorColonia cor);

// One slot of an ant list: the saved image's entry.
using formats::save::EntradaFormiga;

// Number of slots a reader visits: the mark bounded to 0..capacity.
constexpr std::size_t em_uso(std::size_t capacidade, std::int16_t marca) {
  if (marca < 1) return 0;
  const auto m = static_cast<std::size_t>(marca);
  return m < capacidade ? m : capacidade;
}
inline std::span<EntradaFormiga> formigas_em_uso(std::vector<EntradaFormiga>& lista,
                                                 std::int16_t marca) {
  return std::span(lista).first(em_uso(lista.size(), marca));
}
inline std::span<const EntradaFormiga> formigas_em_uso(const std::vector<EntradaFormiga>& lista,
                                                       std::int16_t marca) {
  return std::span(lista).first(em_uso(lista.size(), marca));
}

// One nest: terrain, exit grid and occupant grid (64 × 64 each) and its ant list.
struct Ninho {
  Grade Map = Grade::zerada(LARGURA_NINHO, ALTURA_PLANO);
  Grade ExitMap = Grade::zerada(LARGURA_NINHO, ALTURA_PLANO);
  Grade LifeMap = Grade::zerada(LARGURA_NINHO, ALTURA_PLANO);  // not saved
  std::vector<EntradaFormiga> List = std::vector<EntradaFormiga>(CAPACIDADE_NINHO);
  std::int16_t ListIndex = 0;  // high-water mark of List
  friend bool operator==(const Ninho&, const Ninho&) = default;
};

// One colony's block. Saved under the black or the red symbol of each field (HealthB / HealthR,
// BpopT / RpopT, BlkQueens / RedQueens, LastBlackEgg / LastRedEgg ...).
struct BlocoColonia {
  std::int16_t Health = 0;
  std::int16_t Food = 0;
  std::int16_t EatCount = 0;
  std::int16_t PopT = 0;
  std::array<std::int16_t, 6> CastePop{};
  std::array<std::int16_t, 6> ModePop{};
  std::int16_t StrategicMode = 0;
  std::int16_t FlyAway = 0;
  std::int16_t SwarmCnt = 0;
  std::int16_t SwarmDelay = 0;
  std::array<std::uint8_t, 50> SwarmX{};
  std::array<std::uint8_t, 50> SwarmY{};
  std::int16_t QueenStorage = 0;
  std::int16_t Queens = 0;
  std::int32_t AntsEaten = 0;
  std::int32_t AntsExpired = 0;
  std::int32_t AntsKilled = 0;
  std::int16_t Lost = 0;
  std::int16_t ColoniesStarted = 0;
  std::int16_t ColoniesKilled = 0;
  std::int16_t ColonyTotal = 0;
  std::int32_t TileTotX = 0;
  std::int32_t TileTotY = 0;
  std::int16_t TilesDug = 0;
  std::int16_t TileMassX = 0;
  std::int16_t TileMassY = 0;
  Ponto LastNewHole;
  Ponto LastNewExit;
  Ponto LastEgg;
  std::array<std::uint8_t, 64> HoleMap{};       // per yard row, the column of the hole
  std::array<std::uint8_t, PATCHES> YMapPop{};  // per patch, index x × 16 + y
  Ponto MapPnt;                                 // remembered view origin in this nest
  friend bool operator==(const BlocoColonia&, const BlocoColonia&) = default;
};

// The player's yellow ant.
struct BlocoAmarela {
  std::int16_t MePlane = 0;
  std::int16_t MeLocX = 0;
  std::int16_t MeLocY = 0;
  std::int16_t MeType = 0;
  std::int16_t MeDir = 0;
  std::int16_t MeColor = 0;
  std::int16_t MeHealth = 0;
  std::int16_t MeHealthCntDwn = 0;
  std::int16_t MeWarnHealth = 0;
  std::int16_t MeWantFood = 0;
  std::int16_t MeEgg = 0;
  std::int16_t MeEggCarried = 0;
  std::int16_t MeFoodInType = 0;
  std::int16_t MeNestStarted = 0;
  std::int16_t MeBase = 0;
  std::int16_t MeMode = 0;
  std::int16_t MeSMode = 0;
  std::int16_t MeMoveMe = 0;
  std::int16_t MeCmd = 0;
  std::int16_t MeGoalPlane = 0;
  std::int16_t MeGoalX = 0;
  std::int16_t MeGoalY = 0;
  std::int16_t MeLastX = 0;
  std::int16_t MeLastY = 0;
  std::int16_t MeSteps = 0;
  std::int16_t MeDis = 0;
  std::int16_t MePrevDis = 0;
  std::int16_t MeCrazyCnt = 0;
  std::int16_t MeCrazyDir = 0;
  std::int16_t MeCrazyRot = 0;
  std::int16_t MeTargIndex = 0;
  std::int16_t MeTargLife = 0;
  std::int16_t MeTargLifePlane = 0;
  std::int16_t MeTargLifeX = 0;
  std::int16_t MeTargLifeY = 0;
  std::int16_t MeStartedFight = 0;
  std::int16_t MeDropAlarm = 0;
  std::int16_t MeScent = 0;
  std::int16_t FuzLocX = 0;
  std::int16_t FuzLocY = 0;
  std::int16_t RebornX = 0;
  std::int16_t RebornY = 0;
  std::int16_t YellowDied = 0;
  friend bool operator==(const BlocoAmarela&, const BlocoAmarela&) = default;
};

// The red colony's leader.
struct BlocoLiderVermelha {
  std::int16_t RedDestX = 0;
  std::int16_t RedDestY = 0;
  std::int16_t RedLocX = 0;
  std::int16_t RedLocY = 0;
  std::int16_t RedPlane = 0;
  std::int16_t RedTask = 0;
  std::int16_t RedInitOn = 0;
  std::int16_t JustToBeMean = 0;
  friend bool operator==(const BlocoLiderVermelha&, const BlocoLiderVermelha&) = default;
};

// Up to ten antlions as parallel byte columns; slot i is element i of each.
struct BlocoFormigasLeao {
  std::array<std::uint8_t, 10> LionListM{};
  std::array<std::uint8_t, 10> LionListS{};
  std::array<std::uint8_t, 10> LionListT{};
  std::array<std::uint8_t, 10> LionListX{};
  std::array<std::uint8_t, 10> LionListY{};
  std::int16_t LionIndex = 0;
  std::int16_t InitialLions = 0;
  friend bool operator==(const BlocoFormigasLeao&, const BlocoFormigasLeao&) = default;
};

// The spider; SpidX and SpidY are in sixteenths of a cell.
struct BlocoAranha {
  std::int16_t SpidX = 0;
  std::int16_t SpidY = 0;
  std::int16_t SpidDir = 0;
  std::int16_t SpidOn = 0;
  std::int16_t SMode = 0;
  std::int16_t Starg = 0;
  std::int16_t StargLife = 0;
  std::int16_t Scycle = 0;
  std::int16_t Scycle2 = 0;
  std::int16_t EatCnt = 0;
  std::int16_t SCorpseBase = 0;
  std::int16_t SpidBurpCnt = 0;
  std::int16_t DeathCnt = 0;
  std::int16_t SpidRevenge = 0;
  std::int16_t RevSpider = 0;
  std::int16_t SuserX = 0;
  std::int16_t SuserY = 0;
  std::int16_t ChaseSpid = 0;
  friend bool operator==(const BlocoAranha&, const BlocoAranha&) = default;
};

// The caterpillar and the three sows.
struct BlocoPilares {
  std::array<std::int16_t, 6> PillarMap{};
  std::int16_t PillDir = 0;
  std::int16_t PillarSeg = 0;
  std::int16_t PillarState = 0;
  std::int16_t PillarX = 0;
  std::int16_t PillarY = 0;
  std::array<std::int16_t, 3> SowDir{};
  std::array<std::int16_t, 3> SowSave{};
  std::array<std::int16_t, 3> SowX{};
  std::array<std::int16_t, 3> SowY{};
  friend bool operator==(const BlocoPilares&, const BlocoPilares&) = default;
};

// The boy, his lawn mower and the foot. The top byte of BoyMsgCnt also holds the type of the
// antlion held by the experimental tools.
struct BlocoMenino {
  std::int32_t BoyMsgCnt = 0;
  std::int16_t BoyDir = 0;
  std::int16_t BoyFrame = 0;
  std::int16_t BoyHere = 0;
  std::int16_t BoyMessOn = 0;
  std::int16_t BoyMsgOffset = 0;
  std::int16_t BoyPx = 0;
  std::int16_t BoyPy = 0;
  std::int16_t BoyStandCnt = 0;
  std::int16_t BoyTurnCnt = 0;
  std::int16_t BoyWait = 0;
  std::int16_t BoyX = 0;
  std::int16_t BoyY = 0;
  std::int16_t BoyIsMowing = 0;
  std::int16_t MowX = 0;
  std::int16_t MowY = 0;
  std::int16_t LastMowX = 0;
  std::int16_t LastMowY = 0;
  std::int16_t FootHere = 0;
  std::int16_t FootX = 0;
  std::int16_t FootY = 0;
  std::int16_t FootTog = 0;
  std::int16_t NodeCnt = 0;
  std::int16_t NodeNum = 0;
  friend bool operator==(const BlocoMenino&, const BlocoMenino&) = default;
};

// Bird, cat and dog.
struct BlocoAnimais {
  std::int32_t BirdDelay = 0;
  std::int16_t BirdFrame = 0;
  std::int16_t BirdGoalX = 0;
  std::int16_t BirdGoalY = 0;
  std::int16_t BirdOn = 0;
  std::int16_t BirdX = 0;
  std::int16_t BirdY = 0;
  std::int32_t CatDelay = 0;
  std::int16_t CatCycle = 0;
  std::int16_t CatDir = 0;
  std::int16_t CatFrame = 0;
  std::int16_t CatOn = 0;
  std::int16_t CatX = 0;
  std::int16_t CatY = 0;
  std::int32_t DogBarkDelay = 0;
  std::int16_t DogDir = 0;
  std::int16_t DogFrame = 0;
  std::int16_t DogPx = 0;
  std::int16_t DogPy = 0;
  std::int16_t DogTurnCnt = 0;
  std::int16_t DogX = 0;
  std::int16_t DogY = 0;
  friend bool operator==(const BlocoAnimais&, const BlocoAnimais&) = default;
};

// The caste and behaviour settings and the state of their window.
struct BlocoCastas {
  std::array<std::uint16_t, 3> casteLevels{};
  std::array<std::uint16_t, 12> casteSetLevels{};
  std::array<std::uint16_t, 3> modeLevels{};
  std::array<std::uint16_t, 12> modeSetLevels{};
  std::array<std::int16_t, 4> IdealCaste{};
  std::int16_t MakeMe = 0;
  std::int16_t ModeMe = 0;
  std::int16_t ModeAuto = 0;
  std::int16_t CasteAuto = 0;
  std::int16_t casteButtonState = 0;
  std::int16_t modeButtonState = 0;
  std::int16_t ShowPercentCaste = 0;
  std::int16_t ShowPercentMode = 0;
  std::int16_t LayDownQueenMode = 0;
  friend bool operator==(const BlocoCastas&, const BlocoCastas&) = default;
};

// Tutorial progress.
struct BlocoTutorial {
  std::int16_t TutGiven = 0;
  std::int16_t TutHowLong = 0;
  std::int16_t TutLesson = 0;
  std::int16_t TutorCnt = 0;
  std::int16_t LessonTemp = 0;
  friend bool operator==(const BlocoTutorial&, const BlocoTutorial&) = default;
};

// The remembered map view (the nests' points are the colony blocks' MapPnt).
struct BlocoVistaMapa {
  Ponto MapPnt;
  Ponto AMapPnt;
  Ponto YMapPnt;
  std::int16_t MapMode = 0;
  std::int16_t MapPlane = 0;
  std::int16_t OldMapPlane = 0;
  std::int16_t YardMode = 0;
  friend bool operator==(const BlocoVistaMapa&, const BlocoVistaMapa&) = default;
};

// History: ten rings of 64 samples. HistStart comes from saved games unchecked: index the rings
// through indice_anel.
struct BlocoHistorico {
  using Anel = std::array<std::int16_t, TAMANHO_ANEL>;
  std::int16_t HistStart = 0;
  std::int16_t HistCnt = 0;
  Anel H_BPop{};
  Anel H_RPop{};
  Anel H_BFood{};
  Anel H_RFood{};
  Anel H_BHeal{};
  Anel H_RHeal{};
  Anel H_FoodA{};
  Anel H_ADead{};
  Anel H_PDead{};
  Anel H_FDead{};
  std::array<std::int16_t, 10> HistButtStates{};
  friend bool operator==(const BlocoHistorico&, const BlocoHistorico&) = default;
};

// A balloon that may be shown: anchor in plane pixels, plane, text index and speech kind
// (255 = empty).
struct Candidato {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t plano = 0;
  std::int16_t texto = 0;
  std::uint8_t tipo = 255;
  friend bool operator==(const Candidato&, const Candidato&) = default;
};

// The rule-side speech balloons and map sightings (not saved).
struct EstadoBaloes {
  std::array<Ponto, 4> falante_pendente{};  // per speaker slot; (-1, -1) when none
  std::array<Ponto, 4> falante_ativo{};
  std::array<std::int16_t, 4> estado_falante{};
  std::array<std::int16_t, 4> plano_pendente{};
  std::array<std::int16_t, 4> plano_ativo{};
  std::array<std::uint32_t, 6> prazo_fala{};  // per speech kind, animation-clock units
  std::int16_t largura_vista = 0;             // edit view size in cells
  std::int16_t altura_vista = 0;
  std::array<std::int16_t, 6> indice_fala{};
  std::array<Candidato, 6> candidatos{};
  std::int16_t modo_fala_aranha = 0;
  std::int16_t num_candidatos = 0;
  Candidato balao;
  std::array<std::uint8_t, 6> falar{};
  friend bool operator==(const EstadoBaloes&, const EstadoBaloes&) = default;
};

// The step (dx, dy), as two unsigned bytes, by which food put on a house patch walks to floor.
struct PassoTerra {
  std::uint8_t dx = 0;
  std::uint8_t dy = 255;
  friend bool operator==(const PassoTerra&, const PassoTerra&) = default;
};

// ---------------------------------------------------------------------------------------------
// Owned links to records of other modules (the live view, the patch-change context). The state
// holds and releases them and never reads them; their owners reach them through como<T>().

class Anexo {
 public:
  Anexo() = default;

  template <class T>
  static Anexo de(T valor) {
    Anexo a;
    a.ptr_ = new T(std::move(valor));
    a.ops_ = &OPS<T>;
    return a;
  }

  // The attached record when it is a T, else nullptr.
  template <class T>
  T* como() {
    return ops_ == &OPS<T> ? static_cast<T*>(ptr_) : nullptr;
  }
  template <class T>
  const T* como() const {
    return ops_ == &OPS<T> ? static_cast<const T*>(ptr_) : nullptr;
  }

  bool presente() const { return ptr_ != nullptr; }
  void soltar();

  // A copy of the state copies the record; one that cannot be copied is not carried over.
  Anexo(const Anexo& o);
  Anexo& operator=(const Anexo& o);
  Anexo(Anexo&& o) noexcept;
  Anexo& operator=(Anexo&& o) noexcept;
  ~Anexo() { soltar(); }

 private:
  using Copiar = void* (*)(const void*);
  struct Ops {
    void (*apagar)(void*);
    Copiar copiar;  // nullptr for a record that cannot be copied
  };

  template <class T>
  static void apagar_de(void* p) {
    delete static_cast<T*>(p);
  }
  template <class T>
  static void* copiar_de(const void* p) {
    return new T(*static_cast<const T*>(p));
  }
  template <class T>
  static constexpr Copiar copiador() {
    if constexpr (std::is_copy_constructible_v<T>) {
      return &copiar_de<T>;
    } else {
      return nullptr;
    }
  }
  // One table per attached type; its address identifies the type.
  template <class T>
  static constexpr Ops OPS{&apagar_de<T>, copiador<T>()};

  void* ptr_ = nullptr;
  const Ops* ops_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Events: what the rules want the player to see or hear

// A snapshot of one plane: copies of its terrain and occupant grids and the yellow ant's values.
struct Instantaneo {
  Grade terreno;
  Grade ocupantes;
  std::int16_t MeLocX = 0;
  std::int16_t MeLocY = 0;
  std::int16_t MeType = 0;
  std::int16_t MeDir = 0;
  std::int16_t MeEgg = 0;
  std::int16_t MeBase = 0;
  friend bool operator==(const Instantaneo&, const Instantaneo&) = default;
};

// A frame animation: the frames are played espera_ms apart.
struct AnimacaoMapa {
  std::vector<Instantaneo> quadros;
  std::int16_t codigo = 0;
  std::int16_t plano = 0;
  std::uint16_t espera_ms = 0;
  friend bool operator==(const AnimacaoMapa&, const AnimacaoMapa&) = default;
};

enum class TipoEvento : std::int16_t {
  mensagem = 0,
  quadro_amarela = 1,
  dialogo_aranha = 2,
  quadro_formiga_leao = 3,
  animacao_vitoria = 4,
  escolher_colonia = 5,
  musica = 6,
  som = 7,
  tema_do_ninho = 8,
  fim_de_jogo = 9,
  centralizar_na_amarela = 10,
  mensagem_faixa = 11,
  espera = 12,
  animacao = 13,
  instantaneo = 14,
};

// Where a payload field of an event lives.
enum class FonteCampo : std::uint8_t {
  valor1,           // unsigned 16-bit
  valor1_i16,       // signed 16-bit
  valor2,           // unsigned 16-bit
  valor2_i16,       // signed 16-bit
  valor3_i16,       // signed 16-bit
  valor3_baixo,     // low byte of valor3
  valor3_alto,      // high byte of valor3
  numero_quadros,   // frames of the owned animation
  codigo_animacao,  // of the owned animation
  plano_animacao,   // of the owned animation
  espera_animacao,  // of the owned animation
};

struct CampoEvento {
  std::string_view nome;  // key of the mods' event table
  FonteCampo fonte;
};

// One kind: its name in the mods' event table and its payload fields in order.
struct DescricaoEvento {
  std::string_view tipo;
  std::array<CampoEvento, 4> campos;
  std::size_t num_campos;
  std::span<const CampoEvento> lista() const { return std::span(campos).first(num_campos); }
};

// The description of kinds 0..14, or nullptr for any other kind.
const DescricaoEvento* descrever(std::int16_t tipo);

// A 16-byte request: a kind, three 16-bit payload words and, for kinds 13 and 14 only, an owned
// record that travels with it. Build events with the named constructors.
struct Evento {
  using Carga = std::variant<AnimacaoMapa, Instantaneo>;

  std::int16_t tipo = 0;
  std::uint16_t valor1 = 0;
  std::uint16_t valor2 = 0;
  std::uint16_t valor3 = 0;
  std::unique_ptr<Carga> carga;

  Evento() = default;
  Evento(const Evento& o);
  Evento& operator=(const Evento& o);
  Evento(Evento&&) noexcept = default;
  Evento& operator=(Evento&&) noexcept = default;
  ~Evento() = default;

  static Evento mensagem(std::uint16_t id);
  static Evento quadro_amarela(std::uint16_t imagem, std::int16_t indice);
  static Evento dialogo_aranha(std::uint16_t texto);
  static Evento quadro_formiga_leao();
  static Evento animacao_vitoria();
  static Evento escolher_colonia();
  static Evento musica(std::uint16_t id);
  static Evento som(std::uint16_t id);
  static Evento tema_do_ninho();
  static Evento fim_de_jogo();
  static Evento centralizar_na_amarela(std::int16_t plano, std::int16_t x, std::int16_t y);
  // duracao 65534 = no time limit; lista 0 clears the strip.
  static Evento mensagem_faixa(std::uint16_t lista, std::uint16_t duracao, std::uint8_t indice,
                               bool importante);
  static Evento espera(std::uint16_t ms);
  static Evento animacao(AnimacaoMapa animacao);
  static Evento instantaneo(std::int16_t plano, Instantaneo quadro);

  bool de_tipo(TipoEvento t) const { return tipo == static_cast<std::int16_t>(t); }

  // The value of one payload field (0 for a record field of an event without its record).
  std::int32_t campo(FonteCampo fonte) const;

  const AnimacaoMapa* animacao_carregada() const;
  const Instantaneo* instantaneo_carregado() const;

  friend bool operator==(const Evento& a, const Evento& b);
};

// ---------------------------------------------------------------------------------------------
// The state

}  // namespace engine::rules::estado

// A new game's inputs: the generated world and the initial values of simulacao.json.
namespace engine::rules::geracao {
struct MundoGerado;
}
namespace engine::rules::simulacao {
struct ValoresIniciais;
struct ConfigSimulacao;
}  // namespace engine::rules::simulacao
// The live view's balloon tables.
namespace engine::rules::baloes {
struct TabelasBaloes;
}
// The yard map window's actions (util.hpp) and its small record (mapa_quintal.hpp).
namespace engine {
enum class AcaoQuintal : std::uint8_t;
}
namespace engine::rules::estado {
struct EstadoMapaQuintal;
}

namespace engine::rules::estado {

struct Estado {
  // Yard: terrain, occupants (not saved) and its ant list.
  Grade MapA = Grade::zerada(LARGURA_QUINTAL, ALTURA_PLANO);
  Grade LifeMapA = Grade::zerada(LARGURA_QUINTAL, ALTURA_PLANO);
  std::vector<EntradaFormiga> ListA = std::vector<EntradaFormiga>(CAPACIDADE_QUINTAL);
  std::int16_t ListIndexA = 0;
  Ninho ninho_preto;
  Ninho ninho_vermelho;

  // Scent maps, 64 × 32: yard cell (x, y) lies in map cell (x / 2, y / 2).
  Grade PherMapA = Grade::zerada(LARGURA_CHEIRO, ALTURA_CHEIRO);
  Grade PherMapBN = Grade::zerada(LARGURA_CHEIRO, ALTURA_CHEIRO);
  Grade PherMapBT = Grade::zerada(LARGURA_CHEIRO, ALTURA_CHEIRO);
  Grade PherMapRN = Grade::zerada(LARGURA_CHEIRO, ALTURA_CHEIRO);
  Grade PherMapRT = Grade::zerada(LARGURA_CHEIRO, ALTURA_CHEIRO);

  std::vector<Evento> eventos;           // handed to the running game after each tick
  std::optional<std::uint32_t> relogio;  // clock set before every tick by the running game
  EstadoBaloes baloes;

  std::uint32_t GameTime = 0;  // ticks played, wrapping
  std::int32_t OverallScore = 0;
  // [0] auto_track, [1] musica, [2] efeitos, [3] eventos, [4] mensagens, [5] silly
  std::array<std::int16_t, 6> OptionStates{};
  std::int32_t TotalEggsLaidB = 0;
  std::int32_t TotalEggsDiedB = 0;
  std::array<std::uint8_t, 100> DeadX{};  // ring of the last 100 dead-ant marks
  std::array<std::uint8_t, 100> DeadY{};
  std::int16_t Cycle = 0;        // 0..4096
  std::int16_t CurGameType = 0;  // 0 tutorial, 1 quick, 2 full, 3 experimental
  std::int16_t GamePaused = 0;
  std::int16_t GameSpeed = 0;
  std::int16_t IsGameOver = 0;
  std::int16_t BlackWon = 0;
  std::int16_t Invincible = 0;
  std::int16_t NeverHungry = 0;
  std::int16_t AlwaysHealthy = 0;
  std::int16_t JustXfered = 0;
  std::int16_t CurGameTool = 0;
  std::int16_t CurExpTool = 0;
  std::int16_t CurEditMode = 0;
  std::int16_t BlkWarnHealth = 0;
  std::int16_t LastThemeSong = 0;  // high byte shared with the held antlion's row
  std::int16_t AntsEatenByLions = 0;
  std::int16_t DdPtr = 0;  // slot of the newest mark in DeadX/DeadY

  BlocoLiderVermelha lider_vermelha;
  BlocoHistorico historico;

  // Census by type group T >> 3 (0..15 black, 16..31 red), rewritten every 64 ticks.
  std::array<std::uint16_t, GRUPOS_CENSO> censo{};
  // Live nest ants of colony c in mode m, counted anew every tick.
  std::array<std::array<std::uint16_t, MODOS_CONTADOS>, 2> contagem_modos{};
  Anexo vista_viva;      // the live edit-view record, while the running game attaches it
  Anexo contexto_troca;  // the patch-change context of a replayed tick
  std::optional<std::int16_t> ultimo_total_vermelhas;

  std::array<std::uint16_t, PATCHES> YMapSeeds{};  // index y × 12 + x
  std::array<std::int16_t, 12> GrassMap{};
  Ponto LastFoodDrop;
  std::array<std::uint8_t, 100> RxTab{};
  std::array<std::uint8_t, 100> RyTab{};
  Ponto CurYardPnt;             // patch x 0..11, y 0..15
  std::int16_t TERRAINset = 0;  // nonzero on a house patch
  std::int16_t Barrier = 0;
  std::int16_t WaterTable = 0;
  std::int16_t FoodA = 0;
  std::int16_t NextFeed = 0;
  std::int16_t RainCnt = 0;
  std::int16_t RainOn = 0;
  std::int16_t ClearRainFlag = 0;
  std::int16_t YardCycle = 0;
  std::int16_t ForSaleState = 0;
  std::int16_t HouseColonies = 0;
  std::int16_t ColonyUpdateFlag = 0;
  std::int16_t SwarmCentX = 0;
  std::int16_t SwarmCentY = 0;

  BlocoColonia colonia_preta;
  BlocoColonia colonia_vermelha;
  BlocoAranha aranha;
  BlocoMenino menino;
  BlocoAnimais animais;
  BlocoVistaMapa vista_mapa;

  std::uint32_t semente_rrand = 1;  // RRand word
  std::int32_t formiga_atual = 0;   // list slot most recently taken up, -1 none
  std::int16_t RuleKey = 0;         // compared with the yard's rule keys; no operation sets it
  std::int32_t KilledSlot = -1;     // yard slot of the insecticide's last kill, -1 none
  std::uint32_t periodos = 0;       // timer periods run; skips 0 when it wraps
  std::optional<std::uint8_t> leao_preso;  // column of the held antlion

  BlocoAmarela amarela;
  BlocoFormigasLeao leoes;
  BlocoPilares lagarta;
  BlocoCastas castas;
  BlocoTutorial tutorial;

  std::uint16_t semente_srand1 = 0;  // SRand1 word
  std::uint16_t castas_lua = 0;
  std::int16_t CheiroVisivel = -1;  // -1 none, 0..4 PherMapA, BN, BT, RN, RT
  PassoTerra passo_terra;
  std::uint8_t tick_feito = 0;
  std::uint8_t QuadroAranha = 0;  // frame 0..3 of the spider's drawing

  bool alterado = false;  // changed since last saved
  // The tick has pushed the end-of-game event for the game over it holds (not saved): from the
  // next tick on, the game is over for the rules that ask.
  bool fim_anunciado = false;

  // --- The live view (the edit window's, or the mods' tick context; present only while the
  // running game attaches it; not saved). The tick copies the remembered view into it and marks
  // it in-tick, so that scripts and in-tick drawing see the view the tick started from; a
  // script's own tick may hold its own view. The balloon tables are shared and only read.
  struct ContextoTick {
    Ponto ponto_mapa;               // MapPnt at the start of the tick
    std::int16_t plano_mapa = 0;    // MapPlane at the start of the tick
    std::uint64_t total = 0;        // work units of the in-tick frames of this tick
    bool no_tick = false;           // set while a tick runs (the view is active)
    std::uint8_t vista_script = 0;  // a script's tick holds its own view
    std::int16_t origem_x = 0;      // view origin in cells
    std::int16_t origem_y = 0;
    std::int16_t plano = 0;
    std::shared_ptr<const baloes::TabelasBaloes> tabelas_baloes;
    std::array<std::int8_t, 8> dx8{};
    std::array<std::int8_t, 8> dy8{};
    std::int32_t largura = 0;  // view size in cells
    std::int32_t altura = 0;
    std::uint32_t tempo = 0;    // animation clock (55 ms units)
    std::uint32_t quadros = 0;  // in-tick frames drawn in this tick
    friend bool operator==(const ContextoTick&, const ContextoTick&) = default;
  };
  using VistaViva = ContextoTick;
  std::optional<ContextoTick> contexto_tick;

  // A fresh state: grids and lists at their sizes and zero, semente_rrand 1, CheiroVisivel -1,
  // passo_terra (0, 255), balloon kinds 255, nothing attached. Draws no random number.
  static Estado novo();

  // Events
  static void empurrar_evento(std::vector<Evento>& lista, Evento evento);
  void empurrar_evento(Evento evento) { empurrar_evento(eventos, std::move(evento)); }
  // A table's optional sound: kind 7 only when present.
  void empurrar_som(bool presente, std::uint16_t numero);
  void empurrar_som(std::optional<std::uint16_t> numero);
  // Kind 10 with the yellow ant's plane and cell, after the yard patch changed.
  void avisar_troca_patch();

  // Generators on the state's words.
  std::uint16_t avancar_srand1() { return rng::avancar_srand1(semente_srand1); }
  std::uint16_t SRand1(std::uint16_t n) { return rng::SRand1(semente_srand1, n); }
  std::int32_t RRand(std::int32_t n) { return rng::RRand(semente_rrand, n); }

  // Planes 0 and 1 are the yard, 2 the black nest, 3 the red nest; any other plane selects
  // nothing.
  Grade* terreno(std::int32_t plano);
  const Grade* terreno(std::int32_t plano) const;
  Grade* ocupantes(std::int32_t plano);
  const Grade* ocupantes(std::int32_t plano) const;
  // The plane's listed slots 0 .. min(mark, capacity) - 1; empty for any other plane.
  std::span<EntradaFormiga> formigas(std::int32_t plano);
  std::span<const EntradaFormiga> formigas(std::int32_t plano) const;

  // Colony 0 is black, any other value red.
  BlocoColonia& colonia(std::int32_t c) { return c == 0 ? colonia_preta : colonia_vermelha; }
  const BlocoColonia& colonia(std::int32_t c) const {
    return c == 0 ? colonia_preta : colonia_vermelha;
  }
  Ninho& ninho(std::int32_t c) { return c == 0 ? ninho_preto : ninho_vermelho; }
  const Ninho& ninho(std::int32_t c) const { return c == 0 ? ninho_preto : ninho_vermelho; }

  // A snapshot of a plane with the yellow ant's values; nothing for a plane other than 0..3.
  std::optional<Instantaneo> tirar_instantaneo(std::int32_t plano) const;

  // Yard-map actions (mapa_quintal.cpp). One action of the yard map window applied to the
  // state and to the window's record; an index above 11 changes nothing.
  static void comando_de_menu(EstadoMapaQuintal& registro, AcaoQuintal acao, Estado& estado);
  // Whether a stored black queen is ready to be placed; pushes the strip (and sound) events.
  static bool colocar_rainha(Estado& estado);

  // Saved games (save.cpp). A load builds the state from an image: the occupant grids from
  // the image's lists, every mapped block into its field as stored, everything else as novo();
  // the first failing block gives its message and no state. A save writes every mapped block of a
  // zero image of the layout; blocks nothing maps stay zero.
  static Resultado<Estado> carregar(const formats::save::ImagemSave& imagem);
  Resultado<formats::save::ImagemSave> gravar_save(const formats::save::LayoutSave& layout) const;

  // Exact-size transfers between one block and the state: the block must exist ("block {} does
  // not exist in the layout") and hold exactly the elements' bytes ("block {} has {} bytes; the
  // state expects {}"); values are little-endian and copied unchanged.
  static Resultado<void> ler_bytes_save(const formats::save::ImagemSave& imagem,
                                        std::string_view simbolo, std::span<std::uint8_t> destino);
  static Resultado<void> ler_i16_save(const formats::save::ImagemSave& imagem,
                                      std::string_view simbolo, std::span<std::int16_t> destino);
  static Resultado<void> ler_u16_save(const formats::save::ImagemSave& imagem,
                                      std::string_view simbolo, std::span<std::uint16_t> destino);
  static Resultado<void> ler_i32_save(const formats::save::ImagemSave& imagem,
                                      std::string_view simbolo, std::span<std::int32_t> destino);
  static Resultado<void> gravar_bytes_save(formats::save::ImagemSave& imagem,
                                           std::string_view simbolo,
                                           std::span<const std::uint8_t> origem);
  static Resultado<void> gravar_i16_save(formats::save::ImagemSave& imagem,
                                         std::string_view simbolo,
                                         std::span<const std::int16_t> origem);
  static Resultado<void> gravar_u16_save(formats::save::ImagemSave& imagem,
                                         std::string_view simbolo,
                                         std::span<const std::uint16_t> origem);
  static Resultado<void> gravar_i32_save(formats::save::ImagemSave& imagem,
                                         std::string_view simbolo,
                                         std::span<const std::int32_t> origem);
  // A largura × altura grid of the block's bytes, in cell order.
  static Resultado<Grade> ler_grade_save(const formats::save::ImagemSave& imagem,
                                         std::string_view simbolo, std::size_t largura,
                                         std::size_t altura);
  static Resultado<void> gravar_grade_save(formats::save::ImagemSave& imagem,
                                           std::string_view simbolo, const Grade& grade);

  // The held antlion's row and type share bytes with saved fields: the high byte of
  // LastThemeSong and the top byte of BoyMsgCnt.
  std::uint8_t linha_leao_preso() const;
  void definir_linha_leao_preso(std::uint8_t linha);
  std::uint8_t tipo_leao_preso() const;
  void definir_tipo_leao_preso(std::uint8_t tipo);

  // -------------------------------------------------------------------------------------------
  // Cells, occupants, ant lists, nest digging and holes (celulas.cpp, ninho.cpp).
  // Coordinates are signed and may be anything: a cell outside its grid reads as absent and is
  // never written; list marks and planes from saved games are bounded before use.

  // The table values these operations read, taken from whichever rules table the caller holds:
  // each part's table carries its own copies of dx8, dy8 and, for some, borda_buraco and the dig
  // sound, and every such table converts implicitly.
  struct Vizinhanca {
    std::array<std::int32_t, 8> dx8{};
    std::array<std::int32_t, 8> dy8{};
    std::array<std::uint8_t, 8> borda_buraco{};
    std::optional<std::uint16_t> som_cavar;

    Vizinhanca() = default;
    template <class T>
    requires requires(const T& t) {
      t.dx8[0];
      t.dy8[0];
    }
    Vizinhanca(const T& t) {  // NOLINT(google-explicit-constructor): any rules table serves
      for (std::size_t k = 0; k < 8; ++k) {
        dx8[k] = static_cast<std::int32_t>(t.dx8[k]);
        dy8[k] = static_cast<std::int32_t>(t.dy8[k]);
      }
      if constexpr (requires { t.borda_buraco[0]; })
        for (std::size_t k = 0; k < 8; ++k)
          borda_buraco[k] = static_cast<std::uint8_t>(t.borda_buraco[k]);
      if constexpr (requires { t.sons.cavar; }) som_cavar = t.sons.cavar;
    }
  };
  using Borda = std::array<std::uint8_t, 8>;

  // An ant can enter the cell: plane 0..3, inside the plane, terrain below 16 (yard) or 8
  // (nest), and no listed ant on it (the yellow ant's marks 254 and 255 count as empty).
  bool celula_livre(std::int32_t plano, std::int32_t x, std::int32_t y) const;
  // Writes an occupant byte; a listed ant set on diggable nest earth (28..46) opens the
  // entrance or digs there (amarela::abrir_entrada) and requests the dig sound.
  void definir_ocupante(const Vizinhanca& tabelas, std::int32_t plano, std::int32_t x,
                        std::int32_t y, std::uint8_t valor);
  // Clears the yellow ant's mark 255 at the cell and, for type 96, its tail mark 254 one step
  // behind; any other occupant stays.
  void limpar_ocupante(const Vizinhanca& tabelas, std::int32_t plano, std::int32_t x,
                       std::int32_t y, std::int32_t tipo, std::int32_t direcao);
  // Appends at the high-water mark of list 0 (yard), 1 (black nest) or 2 (red nest) and marks
  // the ant's cell; false when the list is full or no such list exists.
  bool adicionar_formiga(std::int32_t lista, const EntradaFormiga& entrada);
  // A dead-ant mark of colony 0 (black) or 1 (red) on a yard cell, erasing the oldest of the
  // last 100 marks.
  void marcar_morta(std::int32_t x, std::int32_t y, std::int32_t colonia);
  // One food unit on a yard cell (FoodA counts it); false where the cell takes none.
  bool depositar_comida(std::int32_t x, std::int32_t y);
  // Takes one unit from a nest food pile; returns the colony's Food afterwards.
  std::int16_t consumir_celula_ninho(std::int32_t colonia, std::int32_t x, std::int32_t y);
  // Opens a nest hole in the yard at (x, y) (the yellow ant's doing) and digs the nest column
  // below it; false where no hole can be made.
  bool abrir_quintal(const Vizinhanca& tabelas, std::int32_t x, std::int32_t y);
  void escrever_celula_ninho(std::int32_t colonia, std::int32_t x, std::int32_t y,
                             std::uint8_t valor);

  // The yard cell is open ground (below 16) with no listed ant.
  bool celula_livre_quintal(std::int32_t x, std::int32_t y) const;
  // The yard cell and its eight neighbours are all free, as celula_livre_quintal.
  bool area_livre_quintal(const Vizinhanca& tabelas, std::int32_t x, std::int32_t y) const;
  // The direction 0..7 that brings a walker closest to the target, preferring a free cell; -1
  // at the target, -2 when no direction gets closer.
  std::int32_t melhor_direcao(const Vizinhanca& tabelas, std::int32_t plano, std::int32_t x,
                              std::int32_t y, std::int32_t alvo_x, std::int32_t alvo_y) const;
  // Digs nest cell (x, y) of the colony and adds a new ant (mode 8) there; refused for row 0,
  // a cell outside the nest or a list of 500 or more.
  void inserir_formiga_ninho(const Vizinhanca& tabelas, std::int32_t colonia, std::int32_t x,
                             std::int32_t y, std::uint8_t tipo);
  // Puts a new ant on the first neighbour of (x, y) below terrain 80, compacting a full yard
  // list; false when there is no such neighbour (a full list loses the ant but answers true).
  bool inserir_formiga_quintal(const Vizinhanca& tabelas, std::int32_t x, std::int32_t y,
                               std::uint8_t tipo, std::uint8_t modo, std::uint8_t s);
  // Where the yellow ant may put down food, and anything else it carries.
  bool celula_para_comida(std::int32_t plano, std::int32_t x, std::int32_t y) const;
  bool celula_para_carga(std::int32_t plano, std::int32_t x, std::int32_t y) const;

  // Surface moves (superficie/passo.cpp).
  // Moves yard slot i from (x, y) to (nx, ny) with type byte t (M and S kept), marking the new
  // cell before clearing the old one.
  void mover_formiga_quintal(std::size_t i, std::int32_t x, std::int32_t y, std::int32_t nx,
                             std::int32_t ny, std::uint8_t t);
  // True when yard slot i at (x, y) stands on a nest entrance and is done for this tick: it went
  // down into row 1 of the nest below, or waits because that nest's list stays full.
  bool entrar_no_ninho(const Vizinhanca& tabelas, std::size_t i, std::int32_t x, std::int32_t y);

  // Nest digging (ninho.cpp). Colony 0 is black, any other value red.
  // Re-tiles a nest cell after a neighbouring change: row 0 becomes entrance, solid earth takes
  // the tile of its solid sides (or opens when none is solid).
  void moldar_celula_ninho(std::int32_t colonia, std::int32_t x, std::int32_t y);
  // Recomputes one cell of the colony's exit grid.
  void atualizar_saida_ninho(const Vizinhanca& tabelas, std::int32_t colonia, std::int32_t x,
                             std::int32_t y);
  // After an ant entered nest cell (x, y): that cell's exit value, then each of its eight
  // neighbours inside the nest that is not solid earth or wall. Nothing outside 64 × 64.
  void ajustar_vizinhos_ninho9(const Vizinhanca& tabelas, std::int32_t colonia, std::int32_t x,
                               std::int32_t y);
  // Digs a soil cell (32..46) into tunnel, counts it, and refreshes its neighbours and exit cell.
  void cavar_ninho(const Vizinhanca& tabelas, std::int32_t colonia, std::int32_t x, std::int32_t y);
  // The nest ants' digging step with its admission rules; true when it dug.
  bool cavar_ninho_colonia(const Vizinhanca& tabelas, const Borda& borda, std::int32_t colonia,
                           std::int32_t x, std::int32_t y);
  // A laid egg's cost: EatCount falls by one; below 0 it restarts at PopT / 32 and the colony's
  // health drops by one (not while the black colony is kept healthy).
  void custo_do_ovo(std::int32_t colonia);
  // An ant of the colony eats at nest cell (x, y) when it is a food pile.
  void comer_se_houver_comida(std::int32_t colonia, std::int32_t x, std::int32_t y);
  // Opens a colony hole in yard row y (its strip of the yard, from a random start) and digs the
  // nest cell (y, 1) below it; nothing but the random word changes when no place suits.
  void abrir_buraco(const Vizinhanca& tabelas, const Borda& borda, std::int32_t colonia,
                    std::int32_t y);
  // The ring of rim tiles around a yard hole, on neighbours below 80.
  void carimbar_borda_buraco(const Vizinhanca& tabelas, const Borda& borda, std::int32_t x,
                             std::int32_t y);

  // One cheat effect (index 0..25; any other does nothing) with the cheat table's numbers
  // (trapacas/efeitos.cpp).
  void aplicar_efeito_trapaca(const trapacas::TabelasTrapaca& trapacas,
                              const amarela::TabelasAmarela& amarela, std::uint8_t efeito);

  // New game (novo_jogo.cpp). A fresh state filled from the generated world, the two
  // generator words the generation ended with and the initial values, then counted by the census.
  // Fails only on a world grid of the wrong size ("{}×{} grid with {} bytes"); world lists longer
  // than the state's are cut at its capacity.
  static Resultado<Estado> novo_jogo(const geracao::MundoGerado& mundo,
                                     std::uint16_t palavra_srand1, std::uint32_t palavra_rrand,
                                     const simulacao::ValoresIniciais& inicial);
  static Resultado<Estado> novo_jogo(const geracao::MundoGerado& mundo,
                                     std::uint16_t palavra_srand1, std::uint32_t palavra_rrand,
                                     const simulacao::ConfigSimulacao& config);
};

// Recounts the three ant lists and the steered yellow ant by group, fills each colony's CastePop
// and PopT, reports the loss of a colony's last queen (unless JustXfered) and clears JustXfered.
// Returns the red colony's new PopT.
std::int16_t censo(Estado& estado);

}  // namespace engine::rules::estado

template <>
struct fmt::formatter<engine::rules::estado::CorColonia> : fmt::formatter<std::string_view> {
  auto format(engine::rules::estado::CorColonia c, fmt::format_context& ctx) const {
    return fmt::formatter<std::string_view>::format(engine::rules::estado::nome(c), ctx);
  }
};
