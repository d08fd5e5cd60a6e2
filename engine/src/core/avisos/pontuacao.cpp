/*
 * Computes a game's score from its state and the score rules. medias_historico reduces the history
 * ring, egg counts, losses, colonies and held patches to eight numbers, and pontuacao weighs them,
 * adds the yellow ant's health, scales the result by game type and elapsed time, and adds the time
 * itself. The state and rules are only read, so equal inputs give equal scores.
 */
#include "core/avisos/pontuacao.hpp"

#include <algorithm>
#include <limits>

namespace engine::core::avisos {

namespace {

using I64 = std::int64_t;
using U64 = std::uint64_t;
using rules::estado::Estado;

constexpr I64 TIPO_COMPLETO = 2;
// Past this patch index a column is never held (the black colony's table has 192 entries).
constexpr U64 COLUNAS_COM_TABELA = rules::estado::PATCHES / 16;

// Two's-complement wrapping, without signed overflow.
constexpr I64 somar(I64 a, I64 b) {
  return static_cast<I64>(static_cast<U64>(a) + static_cast<U64>(b));
}
constexpr I64 multiplicar(I64 a, I64 b) {
  return static_cast<I64>(static_cast<U64>(a) * static_cast<U64>(b));
}
// Truncating division; a divisor of 0 counts as 1 (the configuration refuses it when loaded) and
// x / -1 is the wrapped negation.
constexpr I64 dividir(I64 a, I64 b) {
  if (b == 0) return a;
  if (b == -1) return static_cast<I64>(U64{0} - static_cast<U64>(a));
  return a / b;
}

// a × 100 / (a + b) when the sum is positive, else `vazio`.
constexpr I64 parte(I64 a, I64 b, I64 vazio) {
  const I64 total = a + b;
  return total > 0 ? a * 100 / total : vazio;
}

// The time factor: t / divisor_tempo when that is 2 or more, else 1.
constexpr I64 fator_tempo(I64 t, I64 divisor_tempo) {
  const I64 q = dividir(t, divisor_tempo);
  return q >= 2 ? q : 1;
}

struct Patches {
  U64 quintal = 0;
  U64 casa = 0;
  U64 quintal_tomados = 0;
  U64 casa_tomados = 0;
};

// Splits 16 rows of colunas_quintal columns into house and yard. The first linhas_casa_larga rows
// take their house width from colunas_casa[0], the others from colunas_casa[1]. The patch index
// runs down the columns: row 3 of column 2 is 3 + 16 × 2 = 35.
Patches contar_patches(const Estado& e, const ConfigPontuacao& c) {
  Patches p;
  const auto& pop = e.colonia_preta.YMapPop;
  const U64 colunas = c.colunas_quintal;
  const U64 com_tabela = std::min(colunas, COLUNAS_COM_TABELA);
  for (U64 r = 0; r < 16; ++r) {
    const U64 casa = r < c.linhas_casa_larga ? c.colunas_casa[0] : c.colunas_casa[1];
    for (U64 col = 0; col < com_tabela; ++col) {
      const U64 i = r + 16 * col;
      const bool tomado = i < pop.size() && pop[i] != 0;
      if (col < casa) {
        ++p.casa;
        p.casa_tomados += tomado ? 1 : 0;
      } else {
        ++p.quintal;
        p.quintal_tomados += tomado ? 1 : 0;
      }
    }
    // The columns past the table are counted, never held.
    const U64 sem_tabela = colunas - com_tabela;
    // With 12 table columns, 20 columns in all and a house width of 15, this gives 3 house
    // columns, leaving 8 - 3 = 5 for the yard. The minimum keeps a house wider than the grid from
    // making that subtraction wrap.
    const U64 casa_sem_tabela = casa > com_tabela ? std::min(casa, colunas) - com_tabela : 0;
    p.casa += casa_sem_tabela;
    p.quintal += sem_tabela - casa_sem_tabela;
  }
  return p;
}

// Zero held patches return early, which also covers a total of 0, as the held count never exceeds
// the total.
constexpr I64 proporcao(U64 tomados, U64 total) {
  return tomados == 0 ? 0 : static_cast<I64>(tomados * 100 / total);
}

}  // namespace

MediasHistorico medias_historico(const Estado& e, const ConfigPontuacao& c) {
  MediasHistorico m{};
  const auto& h = e.historico;
  const I64 n = h.HistCnt;
  if (n > 0) {
    // The walk covers the n slots that end just before HistStart, wrapping round the ring. With no
    // history, indexes 0 and 1 stay 0.
    const I64 s = rules::estado::indice_anel(I64{h.HistStart} - n);
    I64 saude = 0;
    I64 comida_preta = 0;
    I64 comida_vermelha = 0;
    for (I64 j = 0; j < n; ++j) {
      const int i = rules::estado::indice_anel(s + j);
      saude += h.H_BHeal[i];
      comida_preta += h.H_BFood[i];
      comida_vermelha += h.H_RFood[i];
    }
    m[0] = saude / n;
    m[1] = parte(comida_preta, comida_vermelha, 0);
  }
  const I64 postos = e.TotalEggsLaidB;
  // With 40 laid and 10 dead this is 75; no eggs laid counts as 100.
  m[2] = postos > 0 ? (postos - I64{e.TotalEggsDiedB}) * 100 / postos : 100;
  const auto& preta = e.colonia_preta;
  const auto& vermelha = e.colonia_vermelha;
  m[3] = parte(preta.Lost, vermelha.Lost, 100);
  // Clearing the low bit accepts types 2 and 3, whereas pontuacao applies the full scale to type 2
  // alone.
  if ((e.CurGameType & ~1) == TIPO_COMPLETO) {
    m[4] = parte(preta.ColoniesStarted, vermelha.ColoniesStarted, 100);
    m[5] = parte(preta.ColoniesStarted, preta.ColoniesKilled, 100);
    if (c.colunas_quintal != 0) {
      const Patches p = contar_patches(e, c);
      m[6] = proporcao(p.quintal_tomados, p.quintal);
      m[7] = proporcao(p.casa_tomados, p.casa);
    }
  }
  return m;
}

std::int64_t pontuacao(const Estado& e, const ConfigPontuacao& c) {
  const MediasHistorico m = medias_historico(e, c);
  I64 w = 0;
  for (std::size_t i = 0; i < m.size(); ++i) w = somar(w, multiplicar(m[i], c.pesos[i]));
  const I64 b = somar(multiplicar(w, c.fator_peso), e.amarela.MeHealth);
  const I64 t = static_cast<std::int32_t>(e.GameTime);
  I64 s = 0;
  if (e.CurGameType == TIPO_COMPLETO) {
    const auto& f = c.full;
    // Take b = 50, multiplier 3, divisor 10, time divisor 100 and limit 1000. At time 1000 or
    // later s is 150; at 400 the factor is 4, so 4 × 50 / 10 = 20, times 3 is 60. The division
    // comes before the multiplier, so its remainder is lost first.
    s = t >= f.limite_tempo
            ? multiplicar(b, f.multiplicador)
            : multiplicar(dividir(multiplicar(fator_tempo(t, f.divisor_tempo), b), f.divisor),
                          f.multiplicador);
  } else {
    const auto& o = c.outros;
    // Here the multiplier comes first: b = 50 with 3 over 2 gives 75. Below the time limit, a
    // factor of 4 and a divisor of 10 turn that into 30.
    s = dividir(multiplicar(b, o.multiplicador), o.divisor_multiplicador);
    if (t < o.limite_tempo) s = dividir(multiplicar(fator_tempo(t, o.divisor_tempo), s), o.divisor);
  }
  return somar(s, t);
}

}  // namespace engine::core::avisos
