#pragma once
// The yellow ant's marker and the cell operations of its rules: placing, re-marking and
// announcing it, the cell tests they share, putting down a carried egg or food, placing a new
// queen, and recruiting and releasing followers. The yellow ant shows on the map only as the
// occupant bytes 255 (its cell) and 254 (a queen's tail, one step behind).

#include <cstdint>
#include <optional>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::amarela {

using estado::Estado;

inline constexpr std::uint8_t MARCA_AMARELA = 255;
inline constexpr std::uint8_t MARCA_CAUDA = 254;
inline constexpr std::int16_t TIPO_RAINHA = 96;  // two cells: head and tail

// Once a tick has announced the game's end, the yellow ant takes no part in the rules any more:
// its steps, fights, feeding and death do nothing. The running game stops ticking at the end; a
// run that goes on ticking must neither kill the bodiless yellow ant again on every tick nor let
// it change the outcome. The tick that ends the game runs to its end as before.
inline bool fora_de_jogo(const Estado& estado) {
  return estado.IsGameOver != 0 && estado.fim_anunciado;
}

// 128 for planes 0 and 1, 64 for 2 and 3, 0 for any other plane.
std::int32_t largura_do_plano(std::int32_t plano);
// Plane 0..3 and 0 <= x < its width, 0 <= y < 64.
bool dentro_do_plano(std::int32_t plano, std::int32_t x, std::int32_t y);

// The direction 0..7 from (a, b) toward (c, d) by the signs of the differences; -1 when the two
// cells are the same.
std::int32_t direcao_para(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

// Clears the old marker, then (plane 0 read as 1) writes 255 at (x, y) and for type 96 254 one
// step behind, and takes the new position, facing and type. y > 63 or x outside the plane's
// width leaves the position fields as they were.
void posicionar_amarela(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                        std::int32_t x, std::int32_t y, std::int32_t tipo, std::int32_t dir);

// Writes the marker back at the yellow ant's position when that lies inside its plane; the
// block is not changed.
void remarcar_amarela(Estado& estado, const TabelasAmarela& tabelas);

// LessonTemp 1, the centring request (Evento 10) and the live view following the yellow ant.
void anunciar_posicao(Estado& estado);

// MeWantFood from MeHealth, MeWarnHealth and fome_minima.
void atualizar_quer_comida(Estado& estado, const TabelasAmarela& tabelas);
// The strip message, the trophallaxis picture and a full health.
void receber_comida(Estado& estado, const TabelasAmarela& tabelas);

// An ant at (x, y) facing d feeds the yellow ant: it steps to the cell in front of that ant,
// faces it and receives food.
void mover_amarela_para(Estado& estado, const TabelasAmarela& tabelas, std::int32_t x,
                        std::int32_t y, std::int32_t d);

// A nest entrance (row 0, code 24) or a yard hole (80; 128..143 on a house patch).
bool celula_e_buraco(const Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y);

// The terrain code of the cell, or -1 outside the plane or for a plane other than 0..3.
std::int32_t terreno_em(const Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y);

struct ItemAchado {
  std::int32_t slot = -1;  // -1 when only the occupant byte shows it
  std::uint8_t tipo = 0;
  friend bool operator==(const ItemAchado&, const ItemAchado&) = default;
};
// A brood item (type 1..7 or 129..135) at the cell: the occupant's code matched in the plane's
// list from the last used slot down, else any listed brood item there.
std::optional<ItemAchado> achar_item(const Estado& estado, std::int32_t plano, std::int32_t x,
                                     std::int32_t y);

using TesteCelula = bool (*)(const Estado& estado, std::int32_t plano, std::int32_t x,
                             std::int32_t y);
struct Vizinha {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t dir = 0;
  friend bool operator==(const Vizinha&, const Vizinha&) = default;
};
// The first neighbour around the direction toward (tx, ty) (MeDir when there), in desvios_busca
// order, inside the plane with occupant 0 and approved by the test; else the own cell when the
// test approves it.
std::optional<Vizinha> procurar_vizinha(const Estado& estado, const TabelasAmarela& tabelas,
                                        std::int32_t plano, std::int32_t x, std::int32_t y,
                                        std::int32_t tx, std::int32_t ty, TesteCelula teste);

// Puts the carried egg (type 8) into the plane's list next to (x, y); false when nothing is
// carried, no cell suits or the list is full.
bool largar_ovo(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano, std::int32_t x,
                std::int32_t y, std::int32_t tx, std::int32_t ty);
// Puts the carried food (type 24 or 56) down next to (x, y); false when none is carried or no
// cell suits.
bool largar_comida(Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                   std::int32_t x, std::int32_t y, std::int32_t tx, std::int32_t ty);

// A new queen of colony 0 (black) or 1 (red) at nest cell (x, y) facing dir: digs her cells,
// lists head and tail while slots are free and counts her. Nothing at all when her head or tail
// lies outside columns 0..63 × rows 1..63.
void instalar_rainha(Estado& estado, const TabelasAmarela& tabelas, std::int32_t colonia,
                     std::int32_t x, std::int32_t y, std::int32_t dir);

// Up to n black workers and soldiers (yard list, then black nest list, last slot first) become
// followers (mode 6).
void recrutar(Estado& estado, std::int32_t n);
// Releases half the black nest's followers, or all of them plus 100, across the three lists.
void liberar(Estado& estado, bool todas);

}  // namespace engine::rules::amarela
