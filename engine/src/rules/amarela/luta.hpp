#pragma once
// A fight between the yellow ant and a listed ant, decided at once by the fight tables and the
// fight generator, shown as a frame animation, and ended by removing the loser.

#include <cstdint>

#include "rules/amarela/morte.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::amarela {

using estado::Estado;

// The death and animation operations a fight ends with.
// The fight's animation and death, as one record so that tests can watch them; the four-argument
// lutar_com_amarela passes the real ones.
struct DesfechoLuta {
  void (*animar_quadros)(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                         std::int32_t x, std::int32_t y, std::int32_t dir, std::int32_t corpo,
                         std::int32_t tipo) = nullptr;
  void (*matar_amarela)(Estado& estado, const TabelasAmarela& tabelas,
                        std::int32_t codigo) = nullptr;
};

// The body shown during the fight animation (its kind is ANIMACAO_LUTA).
inline constexpr std::int32_t CORPO_LUTA = 112;

// The fight with the ant in `slot` of the list of `plano` (yard for 0 and 1, nests for 2 and 3).
// Nothing, not even a draw, for a negative slot, one beyond the list or another plane.
void lutar_com_amarela(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                       std::int32_t slot, const DesfechoLuta& desfecho);
void lutar_com_amarela(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                       std::int32_t slot);

}  // namespace engine::rules::amarela
