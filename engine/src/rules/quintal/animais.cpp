// The yard's bird, cat and dog, and the rain trigger: the part of the yard step after the boy.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rules/quintal/quintal.hpp"

namespace engine::rules::quintal {

namespace {

using estado::Estado;
using estado::mod_piso;
using estado::soma16;
using estado::sub16;

// A tick or timer time plus a delay, stored back into a 32-bit delay field (wrapping).
std::int32_t prazo(std::int64_t agora, std::int64_t atraso) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(agora + atraso)));
}

// Sounds of the yard views play only on the yard map in its close modes.
bool som_audivel(const Estado& e) {
  return e.vista_mapa.MapMode == 0 && e.vista_mapa.YardMode < 2;
}

// Key 0 is "no key": no table key matches it.
bool tecla_confere(std::int16_t tecla_estado, std::int16_t tecla_tabela) {
  return tecla_estado != 0 && tecla_estado == tecla_tabela;
}

// Yard-view point to the patch on the lawn, clamped to the map.
std::int16_t coluna_do_ponto(std::int32_t x, std::int32_t y) {
  // Matches the target point of passo_passaro: column 5, row 3 gives (288, 76), and (288 + 76 -
  // 200) / 28 is 5 again, while (76 - 38) / 10 is 3.
  return static_cast<std::int16_t>(std::clamp((x + y - 200) / 28, 0, 11));
}
std::int16_t linha_do_ponto(std::int32_t y) {
  return static_cast<std::int16_t>(std::clamp((y - 38) / 10, 0, 15));
}

// The colony's winged ants and stored queens each lose an eighth, rounded up.
void bicar(std::int16_t& v) {
  // Rounding up lets small counts reach zero: 17 loses 3 and leaves 14, and 1 leaves 0.
  if (v > 0) v = static_cast<std::int16_t>(v - (v + 7) / 8);
}

void renovar_latido(Estado& e, const RegrasDados& r, std::int64_t relogio) {
  const std::int64_t sorteio = e.SRand1(r.latido_sorteio);
  e.animais.DogBarkDelay = prazo(relogio, static_cast<std::int64_t>(r.latido_atraso) + sorteio);
}

}  // namespace

// BirdOn drives the flight: 0 waits for the delay, 1 flies right while closing in on the goal
// height, and any other value climbs away. The strike moves it from 1 to 2, so one flight pecks at
// most once.
void passo_passaro(Estado& estado, const TabelasQuintal& tabelas, std::uint32_t tempo) {
  auto& a = estado.animais;
  const auto& r = tabelas.regras;
  const std::int64_t t = tempo;

  if (a.BirdOn == 0) {
    if (t > a.BirdDelay) {
      // Renewed before the chance is tried, so a failed try waits a full delay before the next
      // one.
      a.BirdDelay = prazo(t, r.passaro_atraso);
      if (estado.CurYardPnt.x >= 5) {
        const std::uint16_t r1 = estado.avancar_srand1();
        if ((r1 & 1u) == 0 &&
            (estado.colonia_preta.SwarmCnt > 0 || estado.colonia_vermelha.SwarmCnt > 0)) {
          const std::int32_t coluna = estado.CurYardPnt.x;
          const std::int32_t linha = estado.CurYardPnt.y;
          a.BirdGoalX = soma16(28 * coluna - 10 * linha, 178);
          a.BirdGoalY = soma16(10 * linha, 46);
          a.BirdOn = 1;
          a.BirdX = 0;
          const std::uint16_t r2 = estado.avancar_srand1();
          // Bit 1 of 61 is clear, so the start heights are 4, 5, 8, 9 and so on up to 65.
          a.BirdY = static_cast<std::int16_t>((r2 & 61u) + 4);
          a.BirdFrame = 0;
        }
      }
    }
    return;
  }

  if (a.BirdOn == 1) {
    a.BirdX = soma16(a.BirdX, 16);
    const std::int32_t falta = static_cast<std::int32_t>(a.BirdGoalY) - a.BirdY;
    if (falta != 0) {
      // Four at a time, then single steps near the goal so that it is not overshot: from 10 to 17
      // the heights are 14, 15, 16, 17.
      const std::int32_t passo = std::abs(falta) < 4 ? 1 : 4;
      a.BirdY = soma16(a.BirdY, falta > 0 ? passo : -passo);
    }
  } else {
    a.BirdX = soma16(a.BirdX, 8);
    a.BirdY = sub16(a.BirdY, 8);
  }

  a.BirdFrame = (a.BirdFrame & 1) == 0 ? 1 : 0;
  // The unsigned casts turn a negative coordinate into a large one, so a bird that climbs past the
  // top edge also counts as gone: -4 reads as 65532.
  if (static_cast<std::uint16_t>(a.BirdX) > 511 || static_cast<std::uint16_t>(a.BirdY) >= 256) {
    a.BirdOn = 0;
    a.BirdDelay = prazo(t, r.passaro_atraso_saiu);
    return;
  }
  const std::int32_t desvio = static_cast<std::int32_t>(a.BirdY) - a.BirdGoalY;
  // The column may already be past the goal, since X moves in steps of 16, but the height must be
  // within 4 of it. A bird still too high or low flies on and is tested again next step.
  if (a.BirdOn == 1 && a.BirdX >= a.BirdGoalX && desvio >= -4 && desvio <= 4) {
    bicar(estado.colonia_preta.SwarmCnt);
    bicar(estado.colonia_preta.QueenStorage);
    bicar(estado.colonia_vermelha.SwarmCnt);
    bicar(estado.colonia_vermelha.QueenStorage);
    if (som_audivel(estado)) {
      if ((estado.avancar_srand1() & 1u) == 0) estado.empurrar_som(tabelas.sons.passaro);
    }
    a.BirdOn = 2;
  }
}

// CatOn 0 is away, 1 walks, 2 pauses in place and the rest flees. Walking leads to both of the
// others; a pause goes back to walking, and a flight ends in 0 with its own delay.
void passo_gato(Estado& estado, const TabelasQuintal& tabelas, std::uint32_t relogio) {
  auto& a = estado.animais;
  const auto& r = tabelas.regras;
  const std::int64_t c = relogio;

  if (a.CatOn == 0) {
    if (c > a.CatDelay) {
      a.CatDelay = prazo(c, r.gato_atraso);
      const std::uint16_t r1 = estado.avancar_srand1();
      // gato_chance is a power of two 2..256 (checked when the tables load).
      const std::uint32_t mascara = static_cast<std::uint32_t>(r.gato_chance) - 1u;
      // The draw is taken before the key is looked at, so pressing the key does not shift the
      // random sequence. With a chance of 16 the mask is 15, which lets one value in 16 through.
      if ((r1 & mascara) == 0 || tecla_confere(estado.RuleKey, r.gato_tecla)) {
        a.CatX = 252;
        a.CatY = 25;
        a.CatDir = 2;
        a.CatFrame = 0;
        a.CatCycle = 0;
        a.CatOn = 1;
      }
    }
    return;
  }

  const std::int16_t ciclo = static_cast<std::int16_t>((a.CatCycle + 1) & 4095);
  a.CatCycle = ciclo;

  if (a.CatOn == 1) {
    const std::size_t k = static_cast<std::size_t>(a.CatDir & 7);
    const std::int32_t novo_x = a.CatX + 4 * tabelas.dx8[k];
    const std::uint16_t r1 = estado.avancar_srand1();
    // A turn costs the whole move: the cat keeps its place and takes the first walking frame of
    // the new direction. Direction 2 cycles frames 1 and 2, direction 6 cycles 4 and 5. X stays
    // within 252..495.
    if ((r1 & 15u) == 0 || novo_x < 252 || novo_x > 495) {
      if (a.CatDir == 2) {
        a.CatDir = 6;
        a.CatFrame = 4;
      } else {
        a.CatDir = 2;
        a.CatFrame = 1;
      }
    } else {
      a.CatX = static_cast<std::int16_t>(novo_x);
      a.CatY = soma16(a.CatY, 4 * tabelas.dy8[k]);
      a.CatFrame = soma16(a.CatFrame, 1);
      if (a.CatDir == 2) {
        if (a.CatFrame > 2) a.CatFrame = 1;
      } else if (a.CatFrame > 5) {
        a.CatFrame = 4;
      }
    }

    const bool s = som_audivel(estado);
    // The draw happens only when the sound could be heard, and a cat that calls skips the pause
    // and flight tests of this step.
    if (s && (estado.avancar_srand1() & 63u) == 0) {
      estado.empurrar_som(tabelas.sons.gato);
      return;
    }
    const std::uint16_t r3 = estado.avancar_srand1();
    if ((r3 & 15u) == 0 && a.CatCycle >= 101 && a.DogDir == 2 && estado.menino.BoyHere == 0) {
      a.CatCycle = 0;
      a.CatFrame = 10;
      a.CatOn = 2;
      return;
    }
    const std::int64_t dx = static_cast<std::int64_t>(a.CatX) - a.DogX;
    const std::int64_t dy = static_cast<std::int64_t>(a.CatY) - a.DogY;
    // Squared distance, in 64 bits so it cannot overflow: offsets of 40 and 28 give 2384 and start
    // the flight, 40 and 29 give 2441 and do not.
    if (a.CatCycle > 50 && dx * dx + dy * dy <= 2400) {
      a.CatFrame = 20;
      a.CatOn = 3;
      if (s) estado.empurrar_som(tabelas.sons.gato_fugindo);
    }
    return;
  }

  if (a.CatOn == 2) {
    const std::int32_t quadro = a.CatFrame + 1;
    a.CatFrame = static_cast<std::int16_t>(quadro < 13 ? quadro : 11);
    // The counter already rose at the top, so a pause counts by two. From 0, ciclo reads 1, 3, 5
    // and passes 29 on the sixteenth step.
    a.CatCycle = soma16(a.CatCycle, 1);
    if (ciclo > 29) {
      a.CatCycle = 0;
      a.CatOn = 1;
      a.CatFrame = a.CatDir == 2 ? 0 : 3;
    }
    return;
  }

  // Fleeing: it stands while its frames run out.
  a.CatFrame = soma16(a.CatFrame, 1);
  // The flight starts at frame 20, so it lasts ten steps.
  if (a.CatFrame == 30) {
    a.CatFrame = 0;
    a.CatOn = 0;
    a.CatDelay = prazo(c, r.gato_atraso_fugiu);
  }
}

void passo_cachorro(Estado& estado, const TabelasQuintal& tabelas, std::uint32_t relogio) {
  if (estado.ForSaleState != 0) return;
  auto& a = estado.animais;
  const auto& m = estado.menino;
  const auto& r = tabelas.regras;
  const auto& tab = tabelas.cachorro;
  const std::int64_t c = relogio;
  const std::int64_t y = estado.YardCycle;
  const auto y_mod_4 = static_cast<std::int16_t>(mod_piso(y, 4));

  // The dog picks a new direction when this falls below zero. After a reset to 4 that is the fifth
  // step.
  a.DogTurnCnt = sub16(a.DogTurnCnt, 1);
  if (a.DogTurnCnt < 0) {
    // A cat in the yard outranks the boy: the dog first gets into columns 5..8, then takes
    // direction 0 until it reaches row 0, where its direction follows the yard cycle.
    if (a.CatOn != 0) {
      if (a.DogPx < 5)
        a.DogDir = 1;
      else if (a.DogPx > 8)
        a.DogDir = 3;
      else
        a.DogDir = a.DogPy <= 0 ? y_mod_4 : 0;
    } else if (m.NodeNum >= 38) {
      const std::int32_t dx = static_cast<std::int32_t>(a.DogPx) - m.BoyPx;
      const std::int32_t dy = static_cast<std::int32_t>(a.DogPy) - m.BoyPy;
      if (dx == 0 && dy == 0 && m.BoyIsMowing != 0 && estado.vista_mapa.MapMode == 0 &&
          estado.vista_mapa.YardMode <= 1 && c > a.DogBarkDelay) {
        estado.empurrar_som(tabelas.sons.latido_cortador);
        renovar_latido(estado, r, c);
      }
      // Next to the boy the direction just cycles. Farther off the row decides first, and the
      // column counts only when dy is 0 or 1: dx 3 with dy 1 gives direction 3, but dx 3 with dy
      // -1 gives 2.
      if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)
        a.DogDir = y_mod_4;
      else if (dy < 0)
        a.DogDir = 2;
      else if (dy >= 2)
        a.DogDir = 0;
      else
        a.DogDir = dx < 0 ? 1 : 3;
    } else {
      const std::int64_t giro = estado.SRand1(3);
      // The floored remainder keeps the result in 0..3, so direction 0 with a draw of 0 becomes 3.
      a.DogDir = static_cast<std::int16_t>(mod_piso(a.DogDir + giro - 1, 4));
    }
    a.DogTurnCnt = 4;
  }

  // Tried on every step spent in direction 1, not only when the turn counter runs out.
  if (a.DogDir == 1 && estado.SRand1(10) == 0) {
    a.DogDir = static_cast<std::int16_t>(4 + (estado.avancar_srand1() & 1u));
    a.DogTurnCnt = 6;
  }

  // A saved direction outside 0..5 walks as the nearest one.
  const auto d = static_cast<std::size_t>(std::clamp<std::int32_t>(a.DogDir, 0, 5));
  const std::int32_t passo = d <= 3 ? tab.quadro_por_passo[static_cast<std::size_t>(y_mod_4)]
                                    : static_cast<std::int32_t>(mod_piso(y, 2));
  a.DogFrame = static_cast<std::int16_t>(tab.quadro_por_dir[d] + passo);
  a.DogX = soma16(a.DogX, tab.passo_x[d]);
  a.DogY = soma16(a.DogY, tab.passo_y[d]);

  a.DogPx = coluna_do_ponto(a.DogX, a.DogY);
  a.DogPy = linha_do_ponto(a.DogY);
  // These corrections come after the move and so steer the next one. The column tests run last and
  // win in the corners: row 0 at column 3 leaves direction 1, not 2.
  if (a.DogPy == 0) a.DogDir = 2;
  if (a.DogPy == 15) a.DogDir = 0;
  if (a.DogPx > 10) a.DogDir = 3;
  if (a.DogPx <= 3) a.DogDir = 1;

  // Clearing the two low bits matches frames 100 to 103.
  if ((static_cast<std::uint16_t>(a.DogFrame) & 0xFFFCu) == 100 && estado.SRand1(6) == 0) {
    const std::uint16_t r2 = estado.avancar_srand1();
    if (estado.vista_mapa.MapMode == 0 && estado.vista_mapa.YardMode <= 1 && c > a.DogBarkDelay) {
      const std::size_t i = r2 & 3u;
      // A draw beyond the end of the bark list stays silent, yet the delay is still renewed.
      if (i < tabelas.sons.latidos.size()) estado.empurrar_som(tabelas.sons.latidos[i]);
      renovar_latido(estado, r, c);
    }
  }
}

void controlar_chuva(Estado& estado, const TabelasQuintal& tabelas, std::uint32_t relogio) {
  if (estado.TERRAINset == 1) return;
  const auto& r = tabelas.regras;

  if (estado.RainOn != 0) {
    if (estado.RainCnt > 0) {
      // The count reaching 0 ends the rain in the same step, and the return below keeps a new one
      // from starting until the next call.
      estado.RainCnt = static_cast<std::int16_t>(estado.RainCnt - 1);
      if (estado.RainCnt == 0) estado.RainOn = 0;
    } else {
      estado.RainOn = 0;
    }
    return;
  }

  if (!tecla_confere(estado.RuleKey, r.chuva_tecla)) {
    // The fight generator decides; both chances are at least 1 (checked when the tables load).
    if (rng::rand15(estado.semente_rrand) % r.chuva_chance_1 != 0) return;
    if (rng::rand15(estado.semente_rrand) % r.chuva_chance_2 != 0) return;
  }
  iniciar_chuva(estado, tabelas, relogio);
}

}  // namespace engine::rules::quintal
