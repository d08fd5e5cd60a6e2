#pragma once
// The colony strategy step, run once per tick: the strategic mode of both colonies, the red
// colony's attacks and fly-away timer, the spider-chase flag and the caste and mode that the
// black colony's next ants get.

#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/estado/estado.hpp"
#include "rules/mensagem_faixa.hpp"

namespace engine::rules::regras {

// The values of the surface tables that the step reads. Built from any table that holds them
// under their names (`casta_por_escolha`, `modo_por_tarefa` and the numbers of its `regras`),
// so the surface tables convert to it as they are.
struct ParametrosEstrategia {
  std::array<std::int16_t, 4> casta_por_escolha{};
  std::array<std::int16_t, 3> modo_por_tarefa{};
  std::int32_t raio_aranha_perseguida = 0;
  std::int16_t saude_desespero = 0;
  std::int16_t saude_fome = 0;
  std::int16_t saude_pouca = 0;
  std::int16_t populacao_grande = 0;
  std::int16_t revoada_vermelha_reprodutores = 0;
  std::int16_t revoada_vermelha_contagem = 0;
  std::int16_t malvadeza_minima_populacao = 0;
  std::int16_t malvadeza_base = 0;
  std::uint16_t malvadeza_sorteio = 1;  // never 0: the table loader refuses it
  std::uint16_t musica_ataque_vermelho = 0;
  mensagem_faixa::MensagemFaixa mensagem_ataque_vermelho;

  ParametrosEstrategia() = default;
  template <class T>
  requires requires(const T& t) {
    t.casta_por_escolha[0];
    t.modo_por_tarefa[0];
    t.regras.malvadeza_sorteio;
  }
  ParametrosEstrategia(const T& t)  // NOLINT(google-explicit-constructor): the tables serve as is
      : raio_aranha_perseguida(t.regras.raio_aranha_perseguida),
        saude_desespero(t.regras.saude_desespero),
        saude_fome(t.regras.saude_fome),
        saude_pouca(t.regras.saude_pouca),
        populacao_grande(t.regras.populacao_grande),
        revoada_vermelha_reprodutores(t.regras.revoada_vermelha_reprodutores),
        revoada_vermelha_contagem(t.regras.revoada_vermelha_contagem),
        malvadeza_minima_populacao(t.regras.malvadeza_minima_populacao),
        malvadeza_base(t.regras.malvadeza_base),
        malvadeza_sorteio(t.regras.malvadeza_sorteio),
        musica_ataque_vermelho(t.regras.musica_ataque_vermelho),
        mensagem_ataque_vermelho(t.regras.mensagem_ataque_vermelho) {
    for (std::size_t k = 0; k < casta_por_escolha.size(); ++k)
      casta_por_escolha[k] = static_cast<std::int16_t>(t.casta_por_escolha[k]);
    for (std::size_t k = 0; k < modo_por_tarefa.size(); ++k)
      modo_por_tarefa[k] = static_cast<std::int16_t>(t.modo_por_tarefa[k]);
  }
};

// One strategy step. Draws SRand1 numbers only where the rules say so; malvadeza_sorteio 0 ends
// the program ("SRand1(0) would divide by zero"), as the loader refuses it.
void estrategia(estado::Estado& estado, const ParametrosEstrategia& tabelas);

}  // namespace engine::rules::regras
