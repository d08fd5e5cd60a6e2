// Rain on the current patch, the water table of the nests, and the mating-flight button.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "base/base.hpp"
#include "rules/quintal/quintal.hpp"

namespace engine::rules::quintal {

namespace {

using estado::Estado;
using estado::soma16;

// The length of RxTab and RyTab as used here: every loop over the drops and the range check in
// cair_gota rely on this one number.
constexpr std::int32_t GOTAS = 100;
constexpr std::uint8_t SOLO_MOLHAVEL = 14;  // yard codes below it take a splash
constexpr std::uint8_t RESPINGO = 116;      // first of the four splash frames
constexpr std::uint8_t RESPINGO_FIM = 119;
constexpr std::uint8_t CHEIRO_LAVADO = 20;  // nest scent a drop washes out
constexpr std::uint8_t ALAGADO = 78;        // a flooded open cell
constexpr std::uint8_t ABERTO_LIMITE = 32;  // nest codes below it are open cells
// Added to a solid code when it floods and taken off when it dries. The lowest solid code, 32,
// becomes 79, just above ALAGADO, so secar can tell a flooded open cell from flooded soil.
constexpr std::uint8_t ALAGAR = 47;
constexpr std::uint8_t MODO_AFOGANDO = 17;
constexpr std::int16_t NIVEL_MINIMO = 5;  // the water falls only from here
constexpr std::int16_t SEM_AGUA = 64;
constexpr std::int16_t JOGO_COMPLETO = 2;

// A splash cell of the yard (any frame); none outside the yard.
bool respingo(std::optional<std::uint8_t> c) {
  return c && *c >= RESPINGO && *c <= RESPINGO_FIM;
}

// Marks the nest ants of row w that drown (groups 1..11), last slot first.
void afogar(estado::Ninho& ninho, std::int32_t w) {
  auto lista = estado::formigas_em_uso(ninho.List, ninho.ListIndex);
  for (std::size_t i = lista.size(); i-- > 0;) {
    auto& f = lista[i];
    const int g = estado::grupo(f.T);
    if (f.T != 0 && f.Y == w && g >= 1 && g <= 11) f.M = MODO_AFOGANDO;
  }
}

// Open cells all become 78 and lose their old code, while solid ones keep theirs as an offset: 20
// becomes 78, 40 becomes 87. A second call on the same cell would add the offset again, so a row
// is flooded just once as the level passes it.
void alagar(estado::Grade& g, std::int32_t x, std::int32_t y) {
  const auto c = g.ler(x, y);
  if (!c) return;
  g.escrever(x, y, *c < ABERTO_LIMITE ? ALAGADO : static_cast<std::uint8_t>(*c + ALAGAR));
}

// Undoes alagar: 87 goes back to 40, but 78 holds no trace of the old open code, so a new one is
// drawn.
void secar(Estado& e, estado::Grade& g, std::int32_t x, std::int32_t y) {
  const auto c = g.ler(x, y);
  if (!c) return;
  g.escrever(x, y,
             *c == ALAGADO ? static_cast<std::uint8_t>(e.SRand1(8))
                           : static_cast<std::uint8_t>(*c - ALAGAR));
}

// A drop's splash runs 116, 117, 118, 119, one frame a step. On the next step the cell gets a
// drawn ground code and the drop falls elsewhere. A drop whose cell shows no splash falls again at
// once.
void chover(Estado& e, const TabelasQuintal& t) {
  if (e.SRand1(50) == 0) e.empurrar_som(t.sons.chuva);
  e.ClearRainFlag = 1;
  // The draw comes first, so it is spent even when the level is too low. From 5 the water can
  // still move to 4, and there rain leaves it.
  if (e.SRand1(10) == 0 && e.WaterTable >= NIVEL_MINIMO) {
    // The level moves before the flooding, so the new row is the wet one: 64 becomes 63 and row 63
    // floods.
    e.WaterTable = static_cast<std::int16_t>(e.WaterTable - 1);
    const std::int32_t w = e.WaterTable;
    afogar(e.ninho_preto, w);
    afogar(e.ninho_vermelho, w);
    for (std::int32_t x = 0; x < static_cast<std::int32_t>(estado::LARGURA_NINHO); ++x) {
      alagar(e.ninho_preto.Map, x, w);
      alagar(e.ninho_vermelho.Map, x, w);
    }
  }
  for (std::int32_t i = 0; i < GOTAS; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::int32_t x = e.RxTab[k];
    const std::int32_t y = e.RyTab[k];
    const auto c = e.MapA.ler(x, y);
    if (c && *c >= RESPINGO && *c < RESPINGO_FIM) {
      e.MapA.escrever(x, y, static_cast<std::uint8_t>(*c + 1));
      continue;
    }
    if (c && *c == RESPINGO_FIM) e.MapA.escrever(x, y, static_cast<std::uint8_t>(e.SRand1(14)));
    cair_gota(e, i);
  }
}

void escoar(Estado& e) {
  // Set on each rainy step and cleared here, so the leftover splashes are wiped once, on the first
  // dry step.
  if (e.ClearRainFlag == 1) {
    e.ClearRainFlag = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(GOTAS); ++k) {
      const std::int32_t x = e.RxTab[k];
      const std::int32_t y = e.RyTab[k];
      if (respingo(e.MapA.ler(x, y)))
        e.MapA.escrever(x, y, static_cast<std::uint8_t>(e.SRand1(14)));
    }
  }
  if (e.WaterTable >= SEM_AGUA) return;
  if (e.SRand1(10) != 0) return;
  // A negative level names no nest row, so it rises without touching the maps.
  if (e.WaterTable < 0) {
    e.WaterTable = static_cast<std::int16_t>(e.WaterTable + 1);
    return;
  }
  // The reverse order of chover: row w dries first and the level rises after, so 63 dries row 63
  // and ends at 64.
  const std::int32_t w = e.WaterTable;
  for (std::int32_t x = 0; x < static_cast<std::int32_t>(estado::LARGURA_NINHO); ++x) {
    secar(e, e.ninho_preto.Map, x, w);
    secar(e, e.ninho_vermelho.Map, x, w);
  }
  e.WaterTable = static_cast<std::int16_t>(e.WaterTable + 1);
}

void recusar(Estado& e, const BotaoRevoada& b, const mensagem_faixa::MensagemFaixa& faixa) {
  e.empurrar_som(b.som_erro);
  e.empurrar_evento(mensagem_faixa::evento(faixa));
}

}  // namespace

// Stores the new position even when the cell takes no splash, because chover looks each drop up
// there on the next step. An index outside the table is an internal error.
void cair_gota(Estado& e, std::int32_t i) {
  if (i < 0 || i >= GOTAS) erro_interno(fmt::format("rain drop {} out of 0..99", i));
  const std::int32_t x = e.RRand(128);
  const std::int32_t y = e.RRand(64);
  const auto k = static_cast<std::size_t>(i);
  e.RxTab[k] = static_cast<std::uint8_t>(x);
  e.RyTab[k] = static_cast<std::uint8_t>(y);
  const auto c = e.MapA.ler(x, y);
  if (!c || *c >= SOLO_MOLHAVEL) return;
  e.MapA.escrever(x, y, RESPINGO);
  // The original's sixth scent map is read by nothing: the five saved ones are washed.
  const std::int32_t hx = x / 2;
  // The scent maps have half the yard's resolution: yard cell (101, 37) washes scent cell (50,
  // 18).
  const std::int32_t hy = y / 2;
  for (estado::Grade* g : {&e.PherMapA, &e.PherMapBT, &e.PherMapRT}) g->escrever(hx, hy, 0);
  for (estado::Grade* g : {&e.PherMapBN, &e.PherMapRN}) {
    if (const auto v = g->ler(hx, hy))
      g->escrever(hx, hy, static_cast<std::uint8_t>(*v > CHEIRO_LAVADO ? *v - CHEIRO_LAVADO : 0));
  }
}

void iniciar_chuva(Estado& e, const TabelasQuintal& t, std::uint32_t relogio) {
  const RegrasDados& r = t.regras;
  e.RainOn = 1;
  e.RainCnt = soma16(e.SRand1(r.chuva_duracao_sorteio), r.chuva_duracao_min);
  // Every drop needs a position before the first chover, which reads the whole table.
  for (std::int32_t i = 0; i < GOTAS; ++i) cair_gota(e, i);
  if (r.msg_menino_limite > 0) {
    e.menino.BoyMsgCnt =
        static_cast<std::int32_t>(relogio + static_cast<std::uint32_t>(r.msg_menino_duracao));
    e.menino.BoyMessOn = 1;
    e.menino.BoyMsgOffset = 0;
  }
}

void passo_agua(Estado& e, const TabelasQuintal& t) {
  if (e.TERRAINset != 0) return;
  if (e.RainOn != 0) {
    chover(e, t);
  } else {
    escoar(e);
  }
}

// Without a button in the tables the call fails silently; the other refusals play the error sound
// and send a banner event. Only success writes FlyAway.
bool armar_revoada(Estado& e, const TabelasQuintal& t) {
  if (!t.botao_revoada) return false;
  const BotaoRevoada& b = *t.botao_revoada;
  if (e.CurGameType != JOGO_COMPLETO) {
    recusar(e, b, b.faixa_so_jogo_completo);
    return false;
  }
  std::int64_t reprodutores = 0;
  // A caste number past the end of CastePop is skipped, not read.
  for (const std::uint64_t c : b.castas)
    if (c < e.colonia_preta.CastePop.size()) reprodutores += e.colonia_preta.CastePop[c];
  const bool listado =
      std::ranges::find(b.tipos_amarela, e.amarela.MeType) != b.tipos_amarela.end();
  // With one breeder counted, a listed MeType is refused and an unlisted one passes.
  if (reprodutores < (listado ? 2 : 1)) {
    recusar(e, b, b.faixa_sem_reprodutores);
    return false;
  }
  e.colonia_preta.FlyAway = b.contagem;
  e.empurrar_evento(mensagem_faixa::evento(b.faixa_armou));
  return true;
}

}  // namespace engine::rules::quintal
