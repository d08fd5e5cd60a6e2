#pragma once
// The surface ants: the per-tick step over the yard list with every surface mode, the single step
// with its options (food, the yellow ant, fights between the colonies), the steps home and at
// random, the direction rules, and the red leader.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/feromonios.hpp"
#include "rules/superficie/cheiro.hpp"
#include "rules/superficie/tabelas.hpp"

namespace engine::rules::superficie {

// The options of one single step; 0 is off. alimenta_amarela: 0 never, 1 when MeWantFood is 1,
// 2 when MeWantFood is not 0.
struct OpcoesPasso {
  std::uint8_t pega_comida = 0;
  std::uint8_t deixa_cheiro_ninho = 0;
  std::uint8_t gasta_trilha = 0;
  std::uint8_t pode_seguir_trilha = 0;
  std::uint8_t novo_modo_ao_esbarrar = 0;
  std::uint8_t novo_modo_ao_bater = 0;
  std::uint8_t vira_ao_acaso = 0;
  std::uint8_t alimenta_amarela = 0;
};

// What the surface operations work with during one step: the state, the tables (read only) and
// the working copy of the scent maps, which every scent read and write of the step goes to.
struct ContextoSuperficie {
  estado::Estado& estado;
  const TabelasSuperficie& tabelas;
  const feromonios::TabelasFeromonio& feromonio;
  const amarela::TabelasAmarela& amarela;
  MapasCheiro& mapas;
};

// ---------------------------------------------------------------------------------------------
// Direction rules and single steps (passo.cpp)

// On the yard's border, an inward direction (one draw); nothing (no draw) inside.
std::optional<std::uint8_t> regra_da_borda(ContextoSuperficie& c, std::int32_t x, std::int32_t y);
// turn(facing, draw AND 7), one draw.
std::uint8_t virada_ao_acaso(ContextoSuperficie& c, std::uint8_t facing);
// The edge rule on the border, else a random turn; one draw either way.
std::uint8_t direcao_de_passeio(ContextoSuperficie& c, std::int32_t x, std::int32_t y,
                                std::uint8_t facing);
// One step of yard slot i standing at (x, y) with type byte t in direction d.
void tentar_passo(ContextoSuperficie& c, std::size_t i, std::int32_t x, std::int32_t y,
                  std::uint8_t t, std::uint8_t d, const OpcoesPasso& opcoes);
void passo_rumo_ao_ninho(ContextoSuperficie& c, std::size_t i);
void passo_ao_acaso(ContextoSuperficie& c, std::size_t i);

// ---------------------------------------------------------------------------------------------
// The surface step (modos.cpp)

void passo_superficie(estado::Estado& estado, const TabelasSuperficie& tabelas,
                      const feromonios::TabelasFeromonio& feromonio,
                      const amarela::TabelasAmarela& amarela);

// ---------------------------------------------------------------------------------------------
// The red leader (lider.cpp)

// Appoints a red yard ant as the leader when there is none and the black colony is big enough.
void passo_lider_vermelha(estado::Estado& estado, const TabelasSuperficie& tabelas);
// The leader's own turn in slot i.
void mover_lider_vermelha(ContextoSuperficie& c, std::size_t i);

}  // namespace engine::rules::superficie
