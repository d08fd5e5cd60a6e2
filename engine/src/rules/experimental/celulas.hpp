#pragma once
// The experimental game's shared cell operations: inspecting a cell, taking an ant off it,
// smoothing a scent map, switching a quick game to the experiment and back, and the yellow
// ant's start when the game kind changes. Food edits are Estado::editar_celula.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/experimental/tabelas.hpp"
#include "rules/grade.hpp"
#include "rules/inimigos/tabelas.hpp"

namespace engine::rules::experimental {

using estado::Estado;

// What stands on one map cell.
struct ExameCelula {
  std::uint32_t plano = 0;
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint8_t codigo = 0;   // occupant byte
  std::uint8_t grupo = 0;    // (codigo >> 3) & 15
  std::uint8_t estagio = 0;  // codigo & 7
  std::uint8_t modo = 0;     // M of the matching list slot, 0 when none
  friend bool operator==(const ExameCelula&, const ExameCelula&) = default;
};

// The three tables every tool operation reads.
struct TabelasFerramentas {
  const TabelasExperimental& experimental;
  const amarela::TabelasAmarela& amarela;
  const inimigos::TabelasInimigos& inimigos;
};

// One result of a tool operation, in the order it arose; the session turns it into events.
struct Som {
  std::uint16_t id = 0;
  std::int32_t valor = 0;  // carried, unused by the session
  friend bool operator==(const Som&, const Som&) = default;
};
struct Musica {
  std::uint16_t id = 0;
  friend bool operator==(const Musica&, const Musica&) = default;
};
struct Faixa {
  std::uint16_t lista = 0;
  std::uint16_t indice = 0;
  friend bool operator==(const Faixa&, const Faixa&) = default;
};
struct Exame {
  ExameCelula exame;
  friend bool operator==(const Exame&, const Exame&) = default;
};
// Alternatives in kind order: 0 Som, 1 Musica, 2 Faixa, 3 Exame.
using ResultadoFerramenta = std::variant<Som, Musica, Faixa, Exame>;
using Resultados = std::vector<ResultadoFerramenta>;

// Nothing outside the plane or on an empty cell; reads only.
std::optional<ExameCelula> examinar_celula(const Estado& estado, std::int32_t plano, std::int32_t x,
                                           std::int32_t y);

// Takes the last listed ant matching the cell off it (a dead-ant mark on the yard); true when
// one was removed.
bool remover_formiga(Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y);

// Smooths the scent map around (x, y) after a change there.
void suavizar_cheiro(grade::Grade& mapa, std::int32_t x, std::int32_t y);

// A quick game becomes the experimental game; any other kind: an empty list, no change.
Resultados passar_para_experimental(Estado& estado, const TabelasFerramentas& tabelas);

// The experiment ends and the game goes on as a quick game.
Resultados comecar_jogo(Estado& estado, const TabelasFerramentas& tabelas,
                        std::int32_t plano_da_vista);

// Adds or removes one food unit at a valid cell with the tables' food numbers; false when the
// cell's code does not allow it. Adding counts the unit in the plane's counter (FoodA on the
// yard, the black or red Food in its nest); removal takes one from FoodA on the yard, or else from
// the red Food, each only while above 0, and leaves the counters of a nest alone.
bool editar_celula(Estado& estado, const TabelasExperimental& tabelas, std::int32_t plano,
                   std::int32_t x, std::int32_t y, bool remover);

}  // namespace engine::rules::experimental

namespace engine::rules::amarela {

// Puts the yellow ant at its start for the current game kind (experimental: unmarked at the
// tables' cell; full game without a nest: a random yard cell, winged; else its rebirth cell).
void reiniciar_amarela(estado::Estado& estado, const experimental::TabelasExperimental& exp,
                       const TabelasAmarela& tabelas);

}  // namespace engine::rules::amarela
