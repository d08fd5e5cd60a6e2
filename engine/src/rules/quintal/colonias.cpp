// The colonies of the yard map: every 32 yard steps the current patch takes the real nest
// populations, the other patches' colonies grow, die and spread by their neighbours, the stored
// queens found new colonies, and the full game checks its end.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/quintal/quintal.hpp"

namespace engine::rules::quintal {

namespace {

using estado::BlocoColonia;
using estado::Estado;
using estado::Evento;
using estado::soma16;

constexpr std::int32_t COLUNAS = 12;
constexpr std::int32_t LINHAS = 16;
constexpr std::int32_t COLUNA_FINAL = COLUNAS - 1;
constexpr std::int32_t LINHA_RETOMADA = 9;  // the scan goes on here after a red death in x 11
// Rescans of the last column in one update; only a crafted save or table gets near it, and
// without it such a map could keep the scan going for ever.
constexpr std::int32_t RETOMADAS_MAXIMAS = 65536;
constexpr std::int16_t JOGO_COMPLETO = 2;

constexpr std::size_t indice(std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(x * LINHAS + y);
}

bool no_mapa(std::int32_t x, std::int32_t y) {
  return x >= 0 && x < COLUNAS && y >= 0 && y < LINHAS;
}

// The colony update's own house area, not the house patches of the terrain.
bool na_area_da_casa(std::int32_t x, std::int32_t y) {
  return x == 0 || x == 1 || (x == 3 && y <= 4);
}

std::uint8_t byte_baixo(std::int64_t v) {
  return static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFFu);
}

// One coordinate of a spread target: the smaller of two draws, a sign draw, held inside 0..limite.
std::int32_t desviar(Estado& e, std::uint16_t alcance, std::int32_t c, std::int32_t limite) {
  const std::int32_t a = e.SRand1(alcance);
  const std::int32_t b = e.SRand1(alcance);
  const std::int32_t d = std::min(a, b);
  const bool menos = e.SRand1(2) == 1;
  return std::clamp(menos ? c - d : c + d, 0, limite);
}

// One more colony of the block's colour at a target near (x, y); nothing when it is (x, y).
void espalhar(Estado& e, const RegrasDados& r, BlocoColonia& bloco, std::int32_t x,
              std::int32_t y) {
  const std::int32_t tx = desviar(e, r.colonia_espalhar, x, COLUNAS - 1);
  const std::int32_t ty = desviar(e, r.colonia_espalhar, y, LINHAS - 1);
  if (tx == x && ty == y) return;
  auto& pop = bloco.YMapPop[indice(tx, ty)];
  if (pop == 0) bloco.ColoniesStarted = soma16(bloco.ColoniesStarted, 1);
  pop = static_cast<std::uint8_t>(pop + 1);
}

void contar_enxame(BlocoColonia& b, std::int16_t teto) {
  if (b.SwarmCnt > 0) {
    const std::int32_t queda = b.SwarmCnt >= 5 ? b.SwarmCnt / 4 : 1;
    b.SwarmCnt = static_cast<std::int16_t>(b.SwarmCnt - queda);
  }
  b.SwarmCnt = std::min(teto, std::max(b.SwarmCnt, b.QueenStorage));
}

// The stored queens of one colony found colonies around the current patch once the delay runs
// out.
void soltar_rainhas(Estado& e, const RegrasDados& r, BlocoColonia& b) {
  b.SwarmDelay = soma16(b.SwarmDelay, 1);
  if (static_cast<std::int32_t>(r.enxame_atraso_min) + e.SRand1(8) >= b.SwarmDelay) return;
  b.SwarmDelay = 0;
  if (b.QueenStorage <= 0) return;
  for (std::int32_t i = 0; i < b.QueenStorage; ++i)
    espalhar(e, r, b, e.CurYardPnt.x, e.CurYardPnt.y);
  b.QueenStorage = 0;
}

std::int32_t pontuacao(const Estado& e, const TabColonias& c, std::int32_t x, std::int32_t y) {
  std::int32_t s = 0;
  for (std::size_t k = 0; k < c.vizinho_dx.size(); ++k) {
    const std::int32_t nx = x + c.vizinho_dx[k];
    const std::int32_t ny = y + c.vizinho_dy[k];
    if (nx >= COLUNAS || ny >= LINHAS) continue;
    const std::size_t n = indice(nx, ny);
    s += 3 *
         ((e.colonia_preta.YMapPop[n] != 0 ? 1 : 0) - (e.colonia_vermelha.YMapPop[n] != 0 ? 1 : 0));
  }
  return s;
}

void fim_de_jogo(Estado& e, const TabelasQuintal& t, std::int16_t anterior) {
  const Mensagens& m = t.mensagens;
  const std::int16_t vermelhas = e.colonia_vermelha.ColonyTotal;
  if (anterior != 0 && vermelhas == 0) {
    e.empurrar_evento(Evento::musica(m.musica_vermelhas_eliminadas));
    e.empurrar_evento(Evento::mensagem(m.vermelhas_eliminadas));
    if (e.ForSaleState == 0) e.empurrar_evento(Evento::mensagem(m.tome_a_casa));
  }
  e.ultimo_total_vermelhas = vermelhas;
  if (e.ForSaleState == 0 && e.HouseColonies > t.regras.casa_limite) {
    e.ForSaleState = 1;
    e.menino.NodeNum = 0;
    e.menino.BoyFrame = -1;
    e.menino.BoyHere = 0;
    e.empurrar_evento(Evento::musica(m.musica_casa_tomada));
    e.empurrar_evento(Evento::mensagem(m.casa_tomada));
    if (vermelhas != 0) e.empurrar_evento(Evento::mensagem(m.falta_vermelhas));
  }
  // An ended game keeps its outcome, and its end is announced once.
  if (e.IsGameOver != 0) return;
  if (e.ForSaleState != 0 && vermelhas == 0) {
    e.empurrar_evento(Evento::musica(m.musica_vitoria));
    e.empurrar_evento(Evento::mensagem(m.vitoria));
    e.IsGameOver = 1;
    e.BlackWon = 1;
    e.empurrar_evento(Evento::animacao_vitoria());
    return;
  }
  const auto& castas = e.colonia_preta.CastePop;
  if (castas[0] == 0 && castas[3] == 0 && castas[4] == 0 && castas[5] == 0 &&
      e.colonia_preta.ColonyTotal < 2) {
    e.IsGameOver = 1;
    e.BlackWon = 0;
    e.empurrar_evento(Evento::mensagem(m.derrota));
  }
}

}  // namespace

void atualizar_colonias(Estado& e, const TabelasQuintal& t) {
  if ((e.YardCycle & 31) != 0) return;
  const RegrasDados& r = t.regras;
  BlocoColonia& preta = e.colonia_preta;
  BlocoColonia& vermelha = e.colonia_vermelha;
  const bool completo = e.CurGameType == JOGO_COMPLETO;

  const std::int16_t anterior = e.ultimo_total_vermelhas.value_or(vermelha.ColonyTotal);
  e.ColonyUpdateFlag = 1;
  contar_enxame(preta, r.enxame_teto);
  contar_enxame(vermelha, r.enxame_teto);
  preta.ColonyTotal = preta.PopT > 0 ? 1 : 0;
  vermelha.ColonyTotal = vermelha.PopT > 0 ? 1 : 0;
  e.HouseColonies = 0;

  // A current patch outside the map (a damaged save) names no patch: nothing written, none
  // skipped.
  const std::int32_t cx = e.CurYardPnt.x;
  const std::int32_t cy = e.CurYardPnt.y;
  const bool atual_no_mapa = no_mapa(cx, cy);
  if (atual_no_mapa) {
    const auto real = [&](std::int16_t pop) {
      return byte_baixo(std::min<std::int64_t>(r.colonia_teto, pop & 0x3FF));
    };
    preta.YMapPop[indice(cx, cy)] = real(preta.PopT);
    vermelha.YMapPop[indice(cx, cy)] = real(vermelha.PopT);
  }

  std::int32_t retomadas = 0;
  for (std::int32_t x = 0; x < COLUNAS; ++x) {
    std::int32_t y = 0;
    while (y < LINHAS) {
      const std::int32_t py = y++;
      if (atual_no_mapa && x == cx && py == cy) continue;
      const std::size_t p = indice(x, py);
      const std::int32_t b = preta.YMapPop[p];
      const std::int32_t v = vermelha.YMapPop[p];
      if (b == 0 && v == 0) continue;
      if (completo && na_area_da_casa(x, py)) e.HouseColonies = soma16(e.HouseColonies, 1);
      const std::int32_t pontos = pontuacao(e, t.colonias, x, py);

      if (b != 0) {
        preta.ColonyTotal = soma16(preta.ColonyTotal, 1);
        const std::int64_t f = std::int64_t{b} + pontos + (pontos == 0 ? 1 : 0);
        if (f <= 0) {
          preta.YMapPop[p] = 0;
          preta.ColoniesKilled = soma16(preta.ColoniesKilled, 1);
        } else if (f < r.colonia_teto) {
          preta.YMapPop[p] = byte_baixo(f);
        } else {
          preta.YMapPop[p] = byte_baixo(r.colonia_teto);
          if (e.SRand1(r.colonia_chance_reproduzir) == 0) espalhar(e, r, preta, x, py);
        }
      }

      if (v != 0) {
        vermelha.ColonyTotal = soma16(vermelha.ColonyTotal, 1);
        const std::int64_t f = pontos == 0 ? std::int64_t{v} + 1 : std::int64_t{v} - pontos;
        if (f <= 0) {
          vermelha.YMapPop[p] = 0;
          vermelha.ColoniesKilled = soma16(vermelha.ColoniesKilled, 1);
          if (x == COLUNA_FINAL) {
            const std::int32_t nx = 2 + e.SRand1(6);
            vermelha.YMapPop[indice(nx, 0)] = r.nova_vermelha;
            if (retomadas < RETOMADAS_MAXIMAS) {
              ++retomadas;
              y = LINHA_RETOMADA;
            }
          }
        } else if (f < r.colonia_teto) {
          vermelha.YMapPop[p] = byte_baixo(f);
        } else {
          vermelha.YMapPop[p] = byte_baixo(r.colonia_teto);
          if (e.SRand1(r.colonia_chance_reproduzir) == 0) espalhar(e, r, vermelha, x, py);
        }
      }
    }
  }

  if (e.castas.LayDownQueenMode == 1) soltar_rainhas(e, r, preta);
  soltar_rainhas(e, r, vermelha);

  if (completo) fim_de_jogo(e, t, anterior);
}

}  // namespace engine::rules::quintal
