/*
 * Builds the starting state of a game from a generated world. A fresh Estado takes the world's
 * maps, ant lists, yard position, health and food, then the two seeds and the initial speed and
 * options, and the census runs on the filled state. No step here returns an error.
 */
#include "core/partida_pendente.hpp"

#include <algorithm>

namespace engine::core::partida::pendente {

namespace {

// The destination keeps its size: with 3 slots and 5 source entries, 3 are copied and contagem
// becomes 3. With fewer source entries, the slots past contagem keep their earlier content, so
// readers must stop at the count.
void copiar_lista(std::vector<rules::estado::EntradaFormiga>& destino, std::int16_t& contagem,
                  const std::vector<rules::estado::EntradaFormiga>& origem) {
  const std::size_t n = std::min(destino.size(), origem.size());
  std::copy_n(origem.begin(), n, destino.begin());
  contagem = static_cast<std::int16_t>(n);
}

}  // namespace

Resultado<Estado> novo_jogo(const rules::geracao::MundoGerado& mundo, std::uint16_t srand,
                            std::uint32_t rrand, const rules::simulacao::ValoresIniciais& inicial) {
  Estado e = Estado::novo();
  e.MapA = mundo.MapA;
  e.LifeMapA = mundo.LifeMapA;
  e.ninho_preto.Map = mundo.MapB;
  e.ninho_preto.ExitMap = mundo.ExitMapB;
  e.ninho_preto.LifeMap = mundo.LifeMapB;
  e.ninho_vermelho.Map = mundo.MapR;
  e.ninho_vermelho.ExitMap = mundo.ExitMapR;
  e.ninho_vermelho.LifeMap = mundo.LifeMapR;
  copiar_lista(e.ListA, e.ListIndexA, mundo.ListA);
  copiar_lista(e.ninho_preto.List, e.ninho_preto.ListIndex, mundo.ListB);
  copiar_lista(e.ninho_vermelho.List, e.ninho_vermelho.ListIndex, mundo.ListR);
  for (std::size_t i = 0; i < e.YMapSeeds.size(); ++i) {
    e.YMapSeeds[i] = static_cast<std::uint16_t>(mundo.YMapSeeds[i]);
  }
  e.CurYardPnt = mundo.CurYardPnt;
  e.amarela.MePlane = mundo.MePlane;
  e.amarela.MeLocX = mundo.MeLocX;
  e.amarela.MeLocY = mundo.MeLocY;
  e.amarela.MeHealth = mundo.MeHealth;
  e.colonia_preta.Health = mundo.HealthB;
  e.colonia_vermelha.Health = mundo.HealthR;
  e.CurGameType = mundo.CurGameType;
  e.TERRAINset = mundo.TERRAINset;
  e.FoodA = mundo.FoodA;
  e.semente_srand1 = srand;
  e.semente_rrand = rrand;
  e.GameSpeed = inicial.velocidade;
  e.OptionStates = inicial.opcoes;
  // Must follow the copies above, so that it works on this world's maps and lists and not on those
  // of Estado::novo.
  rules::estado::censo(e);
  return e;
}

}  // namespace engine::core::partida::pendente
