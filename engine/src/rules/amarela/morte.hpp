#pragma once
// The yellow ant's death and what follows it: the death code's song, sound, message and counter,
// the crazy walk and the frame animations played inside the tick, and the rebirth into another
// body of the black colony (brood first), or the end of the game when none is left.

#include <cstdint>
#include <vector>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::amarela {

// Death codes.
enum class CausaMorte : std::int16_t {
  luta = 0,
  aranha = 1,
  formiga_leao = 2,
  cercada = 3,
  fugiu = 4,
  pisada = 5,
  cortador = 6,
  afogada = 7,
  fome = 8,
  inseticida = 9,
  choque = 10,
};

// Animation codes of the frame lists sent here besides the death codes.
inline constexpr std::int16_t ANIMACAO_LUTA = 0;
inline constexpr std::int16_t ANIMACAO_CHOQUE = 10;
inline constexpr std::int16_t ANIMACAO_LOUCURA = -1;
inline constexpr std::int16_t ANIMACAO_NASCIMENTO = -2;

// The operations of the other yellow-ant modules that death and rebirth call, as one record so
// that tests can watch them; `operacoes_das_regras()` binds the real ones.
struct OperacoesMorte {
  using Estado = estado::Estado;
  // Writes the yellow ant's marks at its cell again, leaving its block unchanged.
  void (*remarcar)(Estado&, const TabelasAmarela&) = nullptr;
  // (plane, x, y, body type, facing).
  void (*posicionar_amarela)(Estado&, const TabelasAmarela&, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t) = nullptr;
  // LessonTemp, Evento 10 and the live view following the yellow ant.
  void (*anunciar_posicao)(Estado&) = nullptr;
  // (plane, x, y, target x, target y); true when the load was put down.
  bool (*largar_ovo)(Estado&, const TabelasAmarela&, std::int32_t, std::int32_t, std::int32_t,
                     std::int32_t, std::int32_t) = nullptr;
  bool (*largar_comida)(Estado&, const TabelasAmarela&, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t) = nullptr;
  // 1 dropped, 0 not.
  std::int32_t (*largar_terra)(Estado&, const TabelasAmarela&, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t, std::int32_t) = nullptr;
  // (all followers?).
  void (*liberar)(Estado&, bool) = nullptr;
  // One in-tick frame of the attached, active live view; nothing otherwise.
  void (*atualizar_baloes)(Estado&) = nullptr;
  // Advances the attached, active live view's animation clock.
  void (*avancar_tempo_vista)(Estado&, std::uint32_t) = nullptr;
  // Carries out the special transfer at once when the state holds a patch-change context with no
  // transfer pending in it; false otherwise (then Evento 5 asks the game driver for it). Absent:
  // always Evento 5.
  bool (*transferir_amarela)(Estado&) = nullptr;
};

// Pushes Evento 13 with the frames (plane 0 sent as 1); an empty list pushes nothing.
void empurrar_quadros(estado::Estado& estado, std::int16_t codigo, std::int16_t plano,
                      std::uint16_t espera_ms, std::vector<estado::Instantaneo> quadros);

// Plays the fight (kind 0), shock (10) or death-code animation of body `corpo` at cell (x, y) of
// the plane, then leaves the yellow ant there facing `dir` with its body type unchanged and its
// marker cleared.
void animar_quadros(estado::Estado& estado, const TabelasAmarela& tabelas,
                    const OperacoesMorte& ops, std::int32_t plano, std::int32_t x, std::int32_t y,
                    std::int32_t dir, std::int32_t corpo, std::int32_t tipo);

// The death by code `codigo` (0..10; any other code plays only what every death shares) and the
// rebirth that follows it: brood of the black nest first, then an adult of the black nest, the
// yard and the red nest, each list from its highest slot. Returns with the yellow ant in its new
// body, the game over, or (full game, other black colonies) the player sent to another colony.
void matar_amarela(estado::Estado& estado, const TabelasAmarela& tabelas, const OperacoesMorte& ops,
                   std::int32_t codigo);

// The yellow-ant rules' own operations, the patch change (troca_patch::transferir_no_tick)
// included.
const OperacoesMorte& operacoes_das_regras();

// The same with the rules' own operations.
void animar_quadros(estado::Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                    std::int32_t x, std::int32_t y, std::int32_t dir, std::int32_t corpo,
                    std::int32_t tipo);
void matar_amarela(estado::Estado& estado, const TabelasAmarela& tabelas, std::int32_t codigo);

}  // namespace engine::rules::amarela
