/*
 * Turns one RRand draw into one change of the game state, with its sounds or texts queued as
 * events, and tells the caller which change it was. Births append to the yard list, while deaths
 * only zero a slot's type and leave the gap for a compaction. Each of those steps ends with a
 * recount and the advice step, in that order. Details such as ant types and bare ground come from
 * avancar_srand1, so the number and order of those draws shape later random results too.
 */
#include "rules/misterio.hpp"

#include <cstddef>

namespace engine::rules::misterio {

namespace {

using estado::Estado;
using estado::Evento;

// Agrees with ULTIMA_VAGA below: a batch is skipped from 1000 on, and criar_formigas stops once
// the index passes 999.
constexpr std::int16_t LISTA_CHEIA = 1000;
constexpr std::uint8_t MARCA_AMARELA = 254;  // 254 and 255: the player's ant and its tail
constexpr std::int16_t MODO_SMODE = 8;

void contar(Estado& e, regras::PassosTick& passos) {
  estado::censo(e);
  passos.conselhos(e);
}

// Adds at most 2 × 32 = 64 ants. The recount and advice step run after each round even if a full
// list skipped the batch.
void lotes_de_formigas(Estado& e, regras::PassosTick& passos, bool vermelha) {
  for (int vez = 0; vez < 2; ++vez) {
    if (e.ListIndexA < LISTA_CHEIA) regras::criar_formigas(e, vermelha, FORMIGAS_POR_LOTE);
    contar(e, passos);
  }
}

// Food on the yard turns back into ground.
void tirar_comida(Estado& e) {
  // The food codes depend on the terrain set: 24..39 on a house patch, 72..75 elsewhere.
  const bool casa = e.TERRAINset != 0;
  const auto largura = static_cast<std::int32_t>(e.MapA.linhas());
  const auto altura = static_cast<std::int32_t>(e.MapA.colunas());
  for (std::int32_t x = 0; x < largura; ++x) {
    for (std::int32_t y = 0; y < altura; ++y) {
      const std::uint8_t c = *e.MapA.ler(x, y);
      const bool comida = casa ? (c >= 24 && c <= 39) : (c >= 72 && c <= 75);
      // The new ground code is a random 0..15. The generator advances only for cells that held
      // food.
      if (comida) e.MapA.escrever(x, y, static_cast<std::uint8_t>(e.avancar_srand1() & 15));
    }
  }
  e.FoodA = 0;
}

// Only even columns are opened, 32 in all; colony 0 is black and 1 red.
void abrir_entradas(Estado& e, const amarela::TabelasAmarela& t, std::int32_t colonia) {
  for (std::int32_t coluna = 0; coluna < 64; coluna += 2)
    e.abrir_buraco(t, t.borda_buraco, colonia, coluna);
}

// 0 ↔ 1; any other value counts as on.
bool alternar(std::int16_t& flag) {
  flag = flag == 0 ? std::int16_t{1} : std::int16_t{0};
  return flag == 1;
}

}  // namespace

// Draws 0 and 1 share an event, so red ants come up 2 times in 15, and from draw 2 on the returned
// value is the draw minus one (14 gives modo_amarela, 13).
Sorteado sortear(Estado& e, regras::PassosTick& passos, const amarela::TabelasAmarela& amarela) {
  switch (e.RRand(15)) {
    case 0:
    case 1:
      lotes_de_formigas(e, passos, true);
      return Sorteado::formigas_vermelhas;
    case 2:
      lotes_de_formigas(e, passos, false);
      return Sorteado::formigas_pretas;
    case 3:
      // Two calls, so up to 102 ants die, with a compaction and recount between them.
      matar_formigas(e, passos, true);
      matar_formigas(e, passos, true);
      return Sorteado::vermelhas_morrem;
    case 4:
      matar_formigas(e, passos, false);
      matar_formigas(e, passos, false);
      return Sorteado::pretas_morrem;
    case 5:
      passos.espalhar_comida(e, COMIDA_MISTERIO, true);
      return Sorteado::comida;
    case 6:
      e.empurrar_evento(Evento::som(SOM_COMIDA_SOME));
      tirar_comida(e);
      return Sorteado::comida_some;
    case 7:
      return Sorteado::nada;
    case 8:
      abrir_entradas(e, amarela, 1);
      return Sorteado::entradas_vermelhas;
    case 9:
      abrir_entradas(e, amarela, 0);
      return Sorteado::entradas_pretas;
    case 10:
      e.AlwaysHealthy = 0;
      e.colonia_preta.Health = 0;
      e.colonia_vermelha.Health = 0;
      return Sorteado::saude_zero;
    case 11:
      e.empurrar_evento(Evento::som(alternar(e.Invincible) ? SOM_LIGADO : SOM_DESLIGADO));
      return Sorteado::invencibilidade;
    case 12:
      alternar(e.aranha.RevSpider);
      return Sorteado::aranha_invertida;
    case 13:
      e.empurrar_evento(Evento::mensagem(TEXTO_MISTERIO_1));
      e.empurrar_evento(Evento::mensagem(TEXTO_MISTERIO_2));
      return Sorteado::duas_mensagens;
    default:
      e.amarela.MeSMode = MODO_SMODE;
      e.empurrar_evento(Evento::som(SOM_LIGADO));
      return Sorteado::modo_amarela;
  }
}

void matar_formigas(Estado& e, regras::PassosTick& passos, bool vermelha) {
  regras::compactar_lista(e.ListA, e.ListIndexA);
  contar(e, passos);

  const estado::BlocoAmarela& eu = e.amarela;
  // Only red ants can be spared, and only while the player's ant is on plane 1, the yard.
  const bool protege = vermelha && eu.MePlane == 1 && eu.MeMode != 1;
  const auto vivas = e.formigas(0);
  std::int32_t mortes = 0;
  // Testing before the decrement lets the unsigned index reach slot 0 and ends at once on an empty
  // list.
  for (std::size_t i = vivas.size(); i-- > 0 && mortes < MORTES_POR_VEZ;) {
    estado::EntradaFormiga& f = vivas[i];
    if (f.T == 0 || estado::e_vermelha(f.T) != vermelha) continue;
    if (protege && e.LifeMapA.ler(f.X, f.Y).value_or(0) >= MARCA_AMARELA) continue;
    // The cell is marked while the slot still describes the ant. Clearing T does not shift the
    // list, so the remaining indexes stay valid until the compaction below.
    e.marcar_morta(f.X, f.Y, vermelha ? 1 : 0);
    f.T = 0;
    ++mortes;
  }

  regras::compactar_lista(e.ListA, e.ListIndexA);
  contar(e, passos);
}

}  // namespace engine::rules::misterio

namespace engine::rules::regras {

namespace {

constexpr std::int32_t PRIMEIRA_LINHA = 16;
constexpr std::int32_t ULTIMA_LINHA = 47;
constexpr std::int16_t ULTIMA_VAGA = 999;
constexpr std::uint8_t TIPO_SOLDADO = 48;
constexpr std::uint8_t TIPO_OPERARIA = 16;
constexpr std::uint8_t MODO_SOLDADO = 2;
constexpr std::uint8_t MODO_OPERARIA = 4;
constexpr std::uint8_t BIT_VERMELHA = 0x80;

}  // namespace

void criar_formigas(estado::Estado& e, bool vermelha, std::int32_t n) {
  std::int32_t feitas = 0;
  for (std::int32_t i = 0; i < 64; ++i) {
    const std::int32_t x = vermelha ? 127 - i : i;
    for (std::int32_t y = PRIMEIRA_LINHA; y <= ULTIMA_LINHA; ++y) {
      // Checked before each cell, so an n of 0 or less places nothing.
      if (feitas >= n || e.ListIndexA > ULTIMA_VAGA) return;
      const auto terreno = e.MapA.ler(x, y);
      // A cell outside the grid counts as occupied.
      if (!terreno || *terreno >= 80 || e.LifeMapA.ler(x, y).value_or(1) != 0) continue;
      // Both draws happen only for a usable cell. The first makes 4 in 10 a soldier, the second
      // gives the facing: a red soldier with b & 7 = 3 is 48 + 3 + 128 = 179.
      const std::uint16_t a = e.avancar_srand1();
      const std::uint16_t b = e.avancar_srand1();
      const bool soldado = a % 10 < 4;
      const auto tipo = static_cast<std::uint8_t>((soldado ? TIPO_SOLDADO : TIPO_OPERARIA) +
                                                  (b & 7) + (vermelha ? BIT_VERMELHA : 0));
      const estado::EntradaFormiga f{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     soldado ? MODO_SOLDADO : MODO_OPERARIA, tipo, 0};
      // An ant that cannot be listed is not put on the map either.
      if (!e.adicionar_formiga(0, f)) return;
      ++feitas;
    }
  }
}

}  // namespace engine::rules::regras
