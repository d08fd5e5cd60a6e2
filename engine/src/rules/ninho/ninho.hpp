#pragma once
// The underground ants: one ant's step in its nest (modes, eggs, the queen), its moves along the
// exit grid, leaving through an entrance, fights on a cell and the fight clouds, and the ants
// standing in the other colony's nest.

#include <cstddef>
#include <cstdint>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/ninho/tabelas.hpp"

namespace engine::rules::ninho {

// The ant being stepped: its slot and what the step read from it at the start.
struct FormigaNinho {
  std::size_t indice = 0;  // slot in its nest's list
  estado::Estado& estado;
  const TabelasNinho& tabelas;
  const amarela::TabelasAmarela& tabelas_amarela;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t tipo = 0;
  std::uint8_t modo = 0;
  std::uint8_t ninho = 0;  // 0 black, 1 red

  estado::EntradaFormiga& slot() const { return estado.ninho(ninho).List[indice]; }
  estado::Ninho& o_ninho() const { return estado.ninho(ninho); }
  estado::BlocoColonia& colonia() const { return estado.colonia(ninho); }
};

// ---------------------------------------------------------------------------------------------
// Moves and fights (movimento.cpp)

// Direction + 1 toward the exits from (x, y), never back against facing d (8: none); 0 when no
// neighbour knows a way out.
std::int32_t rumo_saida(FormigaNinho& f, std::int32_t x, std::int32_t y, std::int32_t d);
// A direction one exit value deeper (coin flips between equal ones), or -1.
std::int32_t rumo_fundo(FormigaNinho& f, std::int32_t x, std::int32_t y, std::int32_t d);
// A plain move from (x, y) in direction d onto terrain below 28, or out through row 0.
bool mover(FormigaNinho& f, std::int32_t x, std::int32_t y, std::int32_t d);
// mover from the slot's cell, with one random retry.
bool mover_ou_sortear(FormigaNinho& f, std::int32_t d);
// A guarded move to (nx, ny): false when an enemy there started a fight instead.
bool avancar(FormigaNinho& f, std::int32_t nx, std::int32_t ny, std::int32_t d, std::uint8_t novo);
// Leaving the nest above column c onto the yard; true when the ant left.
bool sair_pela_entrada(FormigaNinho& f, std::int32_t c);
// True when an enemy on (x, y) was found and a fight began against `meu`.
bool defender_celula(FormigaNinho& f, std::int32_t x, std::int32_t y, std::uint8_t meu);
// An invader attacks the occupant `encontrado` of its cell; true when it acted.
bool atacar_celula(FormigaNinho& f, std::uint8_t encontrado, std::uint8_t limite, std::uint8_t ovo);
void passo_nuvem_luta(FormigaNinho& f);
void invasor_saquear(FormigaNinho& f);
void invasor_vagar(FormigaNinho& f);
// The step of an ant standing in the other colony's nest.
void passo_invasor(FormigaNinho& f);
// A red ant that stepped onto the passage moves into the black nest.
void passar_ao_ninho_preto(FormigaNinho& f, std::int32_t x, std::int32_t y);
void marcar_ocupante_preto(FormigaNinho& f, std::int32_t x, std::int32_t y, std::uint8_t valor);
// The red nest's terrain at (x, y), 255 outside.
std::uint8_t terreno_vermelho(FormigaNinho& f, std::int32_t x, std::int32_t y);

// ---------------------------------------------------------------------------------------------
// The step and its modes (passo.cpp)

void passo_formiga_ninho(FormigaNinho& f);
// The common walk toward the exits; a wall turns walkers into diggers.
void andar(FormigaNinho& f);
// Wandering in place, with a chance of a new mode when `com_novo_modo`.
void vagar(FormigaNinho& f, bool com_novo_modo);
// The mode for a new ant of group `grupo` of the ant's colony.
std::uint8_t escolher_modo(FormigaNinho& f, std::int32_t grupo);

// Every live ant of the colony's nest list, last slot first; slots added meanwhile wait.
void passo_ninho(estado::Estado& estado, const TabelasNinho& tabelas,
                 const amarela::TabelasAmarela& tabelas_amarela, std::uint8_t colonia);

}  // namespace engine::rules::ninho
