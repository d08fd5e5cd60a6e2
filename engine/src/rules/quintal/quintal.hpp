#pragma once
// The yard step: the boy with his house route and lawn mower, footprints and insecticide, the
// bird, the cat, the dog and the rain trigger, and the colonies of the yard map; the water step
// with rain and flooding; the mating-flight button.

#include <cstdint>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/quintal/tabelas.hpp"

namespace engine::rules::quintal {

// ---------------------------------------------------------------------------------------------
// The yard step and the boy (passo.cpp)

// One yard step: `tempo` is the tick clock T, `relogio` the fine clock C (regras::relogio_tick,
// regras::relogio_fino); `agonia_aranha` is put into DeathCnt when a footprint crushes the spider.
void passo_quintal(estado::Estado& estado, const TabelasQuintal& tabelas,
                   const amarela::TabelasAmarela& tabelas_amarela, std::int16_t agonia_aranha,
                   std::uint32_t tempo, std::uint32_t relogio);
// The boy's part of the step; `ciclo` is the new YardCycle, `relogio` the fine clock C that
// times his speech.
void passo_menino(estado::Estado& estado, const TabelasQuintal& tabelas,
                  const amarela::TabelasAmarela& tabelas_amarela, std::int16_t agonia_aranha,
                  std::uint32_t ciclo, std::uint32_t relogio);
// Crushes what lies under one footprint.
void pisar(estado::Estado& estado, const amarela::TabelasAmarela& tabelas_amarela,
           std::int16_t agonia_aranha, std::int32_t foot_x, std::int32_t foot_y);
// The insecticide of one footprint on the house route; a hit spider gets `agonia_aranha`.
void borrifar_inseticida(estado::Estado& estado, const TabelasQuintal& tabelas,
                         const amarela::TabelasAmarela& tabelas_amarela,
                         std::int16_t agonia_aranha);

// ---------------------------------------------------------------------------------------------
// The yard-map colonies (colonias.cpp)

void atualizar_colonias(estado::Estado& estado, const TabelasQuintal& tabelas);

// ---------------------------------------------------------------------------------------------
// Rain, water and the flight button (agua.cpp)

void iniciar_chuva(estado::Estado& estado, const TabelasQuintal& tabelas, std::uint32_t relogio);
// Places rain drop i (0..99).
void cair_gota(estado::Estado& estado, std::int32_t i);
void passo_agua(estado::Estado& estado, const TabelasQuintal& tabelas);
// True when the mating flight was armed.
bool armar_revoada(estado::Estado& estado, const TabelasQuintal& tabelas);

// ---------------------------------------------------------------------------------------------
// Animals and the rain trigger (animais.cpp), run by the yard step in this order

void passo_passaro(estado::Estado& estado, const TabelasQuintal& tabelas, std::uint32_t tempo);
void passo_gato(estado::Estado& estado, const TabelasQuintal& tabelas, std::uint32_t relogio);
void passo_cachorro(estado::Estado& estado, const TabelasQuintal& tabelas, std::uint32_t relogio);
void controlar_chuva(estado::Estado& estado, const TabelasQuintal& tabelas, std::uint32_t relogio);

}  // namespace engine::rules::quintal
