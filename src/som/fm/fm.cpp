#include "som/fm/fm.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace programa::fm {

namespace {

using banco_fm::Timbre;

constexpr std::array<double, 16> MULTIPLICADOR{0.5, 1, 2,  3,  4,  5,  6,  7,
                                               8,   9, 10, 10, 12, 12, 15, 15};
constexpr std::array<int, 16> KSL{0, 32, 40, 45, 48, 51, 53, 55, 56, 58, 59, 60, 61, 62, 63, 64};
constexpr double SILENCIO = 511.0;
constexpr double UNIDADE_DB = 0.1875;
constexpr std::uint64_t PERIODO_TREMOLO = 13432;
constexpr std::uint64_t PERIODO_VIBRATO = 8192;
constexpr double RAIZ_DE_DOIS = 1.4142135623730951;
constexpr double LN_ATAQUE = 3.4946118263015813;  // ln(527 / 16)
// 4 / 2^(9 - feedback), cycles per unit of the summed outputs.
constexpr std::array<double, 8> REALIMENTACAO{0,        4.0 / 256, 4.0 / 128, 4.0 / 64,
                                              4.0 / 32, 4.0 / 16,  4.0 / 8,   4.0 / 4};

// W(x) of waveform `onda` for 0 <= x <= 1, its case chosen at `trecho`: x itself, or the start of
// a table interval, so that the interval's end gives the limit from the left.
double forma(std::uint8_t onda, double x, double trecho) {
  const auto s = [](double y) { return std::sin(2 * std::numbers::pi * y); };
  switch (onda) {
    case 0:
      return s(x);
    case 1:
      return std::max(s(x), 0.0);
    case 2:
      return std::fabs(s(x));
    case 3:
      return std::fmod(trecho, 0.5) < 0.25 ? std::fabs(s(x)) : 0.0;
    case 4:
      return trecho < 0.5 ? s(2 * x) : 0.0;
    case 5:
      return trecho < 0.5 ? std::fabs(s(2 * x)) : 0.0;
    case 6:
      return trecho < 0.5 ? 1.0 : -1.0;
    default: {
      const double u = 1024 * x;
      return 1024 * trecho < 512 ? std::pow(2.0, -u / 32) : -std::pow(2.0, -(1023 - u) / 32);
    }
  }
}

// The level of attenuation `a`.
double nivel(double a) {
  return std::pow(10.0, -UNIDADE_DB * a / 20.0);
}

double envolver(double x) {
  const double r = std::fmod(x, 1.0);
  return r < 0 ? r + 1 : r;
}

// The fast path's tables in 64-bit floats, read with linear interpolation (errors near 1e-6).
// Each waveform over a cycle in `escala` intervals (finer for those at twice the frequency and
// for the exponential one), each interval stored as its start value and its rise to the limit at
// its end, so that a jump of the waveform falls on an interval's edge and is never smoothed; and
// the level of each attenuation in eighths of a unit up to 511.
struct TabelaOnda {
  double escala = 0;
  double deslocamento = 0;   // 16 cycles of intervals: phases above -16 cycles index from 0 up
  std::int32_t mascara = 0;  // wraps the phase
  std::int32_t inicio = 0;   // first interval in `Tabelas::pares`
};

struct Tabelas {
  static constexpr double POR_UNIDADE = 8;
  std::array<TabelaOnda, 8> ondas;
  std::vector<double> pares;
  std::vector<double> niveis;

  Tabelas() {
    constexpr std::array<int, 8> INTERVALOS{2048, 2048, 2048, 2048, 4096, 4096, 2, 8192};
    for (std::uint8_t w = 0; w < 8; ++w) {
      const int n = INTERVALOS[w];
      ondas[w] = {static_cast<double>(n), 16.0 * n, n - 1,
                  static_cast<std::int32_t>(pares.size() / 2)};
      for (int i = 0; i < n; ++i) {
        const double inicio = static_cast<double>(i) / n;
        const double a = forma(w, inicio, inicio);
        pares.push_back(a);
        pares.push_back(forma(w, static_cast<double>(i + 1) / n, inicio) - a);
      }
    }
    niveis.resize(static_cast<std::size_t>(SILENCIO * POR_UNIDADE) + 2);
    for (std::size_t i = 0; i < niveis.size(); ++i)
      niveis[i] = nivel(static_cast<double>(i) / POR_UNIDADE);
  }
};

// Built by the first synthesizer's construction, off the audio thread, which then meets only the
// guard's check.
const Tabelas& tabelas() {
  static const Tabelas t;
  return t;
}

// The reference path: an operator's output at phase `x` (unwrapped) and attenuation `a`, and its
// step after the output, as the algorithm is written.
double saida_exata(const EstadoOperador& op, double x, double a) {
  if (a >= SILENCIO) return 0.0;
  const double u = envolver(x);
  return forma(op.registros.onda, u, u) * nivel(a);
}

void avancar_exato(EstadoOperador& op, double vibrato) {
  const double passo = op.registros.vib ? op.passo_fase * vibrato : op.passo_fase;
  const double x = op.fase + passo;
  op.fase = x - std::trunc(x);
  switch (op.etapa) {
    case EtapaEnvelope::Ataque:
      op.envelope -= (op.envelope + 16) * op.coef_ataque;
      if (op.envelope <= 0) {
        op.envelope = 0;
        op.etapa = EtapaEnvelope::Decaimento;
      }
      break;
    case EtapaEnvelope::Decaimento:
      op.envelope += op.passo_decaimento;
      if (op.envelope >= op.nivel_sustentacao) {
        op.envelope = op.nivel_sustentacao;
        op.etapa = op.registros.sustenta ? EtapaEnvelope::Sustentacao : EtapaEnvelope::Liberacao;
      }
      break;
    case EtapaEnvelope::Sustentacao:
      break;
    case EtapaEnvelope::Liberacao:
      op.envelope = std::min(SILENCIO, op.envelope + op.passo_liberacao);
      break;
  }
}

bool terminada(const VozFm& v) {
  const auto acabou = [](const EstadoOperador& op) {
    return op.etapa == EtapaEnvelope::Liberacao && op.envelope >= SILENCIO;
  };
  return acabou(v.portadora) && (!v.aditivo || acabou(v.modulador));
}

// The fast path: the voices side by side, LARGURA to a vector of the compiler's vector extensions
// (two doubles fill an SSE2 register), so that one instruction serves several voices; and each
// step taken for all voices in turn (levels, modulators, carriers, phases and envelopes), so that
// the voices' long chains of dependent steps overlap. Every voice goes through the same
// branch-free formulas, its flags as factors of 0 or 1 (x + 0 y is x, x + 1 y is x + y) and its
// envelope stage as numbers: phases, envelopes and stages come out bit for bit as in the plain
// path, the outputs differ by the tables and by the order in which the lanes are summed.
constexpr std::size_t LARGURA = 2;
constexpr std::size_t GRUPOS = (MAXIMO_VOZES + LARGURA - 1) / LARGURA;
using Dv = double __attribute__((vector_size(LARGURA * sizeof(double))));
using Iv = std::int32_t __attribute__((vector_size(LARGURA * sizeof(std::int32_t))));
using Mv = decltype(Dv{} < Dv{});
constexpr double INFINITO = std::numeric_limits<double>::infinity();
// Phase steps below this keep a stepped phase within the 32-bit conversion.
constexpr double PASSO_MAXIMO = 0x1p30;
// Modulator outputs within this keep every phase read within the tables' 16 cycles.
constexpr double SAIDA_MAXIMA = 1.5;

[[gnu::always_inline]] inline Dv repetir(double x) {
  return Dv{} + x;
}

[[gnu::always_inline]] inline Dv juntar(const double* tabela, Iv i) {
  Dv r;
  for (std::size_t k = 0; k < LARGURA; ++k) r[k] = tabela[i[k]];
  return r;
}

[[gnu::always_inline]] inline double somar(Dv v) {
  double s = 0;
  for (std::size_t k = 0; k < LARGURA; ++k) s += v[k];
  return s;
}

// Every lane above 0.
[[gnu::always_inline]] inline bool positivas(Dv d) {
#if defined(__SSE2__)
  return __builtin_ia32_movmskpd(__builtin_ia32_cmpltpd(Dv{}, d)) == (1 << LARGURA) - 1;
#else
  for (std::size_t k = 0; k < LARGURA; ++k)
    if (!(d[k] > 0)) return false;
  return true;
#endif
}

// a < b ? a : b in each lane (SSE2's minimum is exactly that, in one instruction).
[[gnu::always_inline]] inline Dv menor(Dv a, Dv b) {
#if defined(__SSE2__)
  return __builtin_ia32_minpd(a, b);
#else
  return a < b ? a : b;
#endif
}

[[gnu::always_inline]] inline Dv truncar(Dv x) {
  return __builtin_convertvector(__builtin_convertvector(x, Iv), Dv);
}

// One operator of each voice of a group.
struct Operadores {
  Dv fase, envelope, base, passo;
  // The stage as numbers: envelope + (passo_etapa - (envelope + 16) coef) is exactly the
  // attack's step (its coefficient and 0; 0 - y is -y, e + -y is e - y), the decay's or the
  // release's (0 and its step) or none (0 and 0), and the release's minimum with 511 changes no
  // other stage; an envelope leaving (piso, teto) ends the attack at 0 or the decay at its
  // sustain level.
  Dv coef, passo_etapa, piso, teto;
  Dv com_tremolo, com_vibrato;  // 1 with `am`, `vib`, else 0
  Dv escala, deslocamento;      // the waveform's table
  Iv mascara, inicio;
  std::array<EstadoOperador*, LARGURA> fonte;  // null in a lane without a voice
};

struct Grupo {
  Operadores m, c;
  Dv saida, saida_anterior;  // the modulator's
  Dv realimentacao;          // cycles per unit of the summed outputs
  Dv modulacao;              // 4 in FM, 0 when additive
  Dv aditivo;                // the modulator's share of the output: 0 in FM, 1 when additive
  Dv pan_esquerda, pan_direita;
  // Every envelope of the group standing still within its stage (sustained, or a rate of 0):
  // they need no step; and with no tremolo either, the levels stay those last computed.
  bool envelopes_parados;
  bool niveis_parados;
  bool niveis_prontos;
  Dv nivel_m, nivel_c;
};

void ver_se_parado(Grupo& v) {
  bool envelopes = true;
  bool tremolo = false;
  for (const Operadores* l : {&v.m, &v.c}) {
    for (std::size_t k = 0; k < LARGURA; ++k) {
      envelopes = envelopes && l->coef[k] == 0 && l->passo_etapa[k] == 0 &&
                  l->piso[k] < l->envelope[k] && l->envelope[k] < l->teto[k];
      tremolo = tremolo || l->com_tremolo[k] != 0;
    }
  }
  v.envelopes_parados = envelopes;
  v.niveis_parados = envelopes && !tremolo;
  v.niveis_prontos = false;
}

void numeros_da_etapa(Operadores& l, std::size_t k, const EstadoOperador& op) {
  const bool ataque = op.etapa == EtapaEnvelope::Ataque;
  const bool decaimento = op.etapa == EtapaEnvelope::Decaimento;
  l.coef[k] = ataque ? op.coef_ataque : 0.0;
  l.passo_etapa[k] = decaimento                             ? op.passo_decaimento
                     : op.etapa == EtapaEnvelope::Liberacao ? op.passo_liberacao
                                                            : 0.0;
  l.piso[k] = ataque ? 0.0 : -INFINITO;
  l.teto[k] = decaimento ? op.nivel_sustentacao : INFINITO;
}

void carregar(Operadores& l, std::size_t k, EstadoOperador& op) {
  l.fase[k] = op.fase;
  l.envelope[k] = op.envelope;
  l.base[k] = op.atenuacao_base;
  l.passo[k] = op.passo_fase;
  numeros_da_etapa(l, k, op);
  l.com_tremolo[k] = op.registros.am ? 1.0 : 0.0;
  l.com_vibrato[k] = op.registros.vib ? 1.0 : 0.0;
  const TabelaOnda& w = tabelas().ondas[std::min<std::uint8_t>(op.registros.onda, 7)];
  l.escala[k] = w.escala;
  l.deslocamento[k] = w.deslocamento;
  l.mascara[k] = w.mascara;
  l.inicio[k] = w.inicio;
  l.fonte[k] = &op;
}

// A lane without a voice: silent (attenuation 511), never ending a stage.
void esvaziar(Operadores& l, std::size_t k) {
  l.fase[k] = l.envelope[k] = l.passo[k] = l.coef[k] = l.passo_etapa[k] = 0;
  l.base[k] = SILENCIO;
  l.piso[k] = -INFINITO;
  l.teto[k] = INFINITO;
  l.com_tremolo[k] = l.com_vibrato[k] = l.escala[k] = l.deslocamento[k] = 0;
  l.mascara[k] = l.inicio[k] = 0;
  l.fonte[k] = nullptr;
}

// The lanes whose envelope left its stage's range: the stage's end as in the plain path.
void terminar_etapas_de(Operadores& l) {
  for (std::size_t k = 0; k < LARGURA; ++k) {
    if (l.piso[k] < l.envelope[k] && l.envelope[k] < l.teto[k]) continue;
    EstadoOperador& op = *l.fonte[k];
    if (op.etapa == EtapaEnvelope::Ataque) {
      op.envelope = 0;
      op.etapa = EtapaEnvelope::Decaimento;
    } else {
      op.envelope = op.nivel_sustentacao;
      op.etapa = op.registros.sustenta ? EtapaEnvelope::Sustentacao : EtapaEnvelope::Liberacao;
    }
    l.envelope[k] = op.envelope;
    numeros_da_etapa(l, k, op);
  }
}

// The level of each lane's attenuation, 0 when silent.
[[gnu::always_inline]] inline Dv nivel_das_pistas(const Operadores& l, Dv tremolo,
                                                  const double* niveis) {
  const Dv a = l.envelope + l.base + l.com_tremolo * tremolo;
  const Dv silencio = repetir(SILENCIO);
  const Mv audivel = a < silencio;
  const Dv z = menor(a, silencio) * Tabelas::POR_UNIDADE;
  const Iv i = __builtin_convertvector(z, Iv);
  const Dv f = z - __builtin_convertvector(i, Dv);
  const Dv n0 = juntar(niveis, i);
  const Dv n1 = juntar(niveis + 1, i);
  return audivel ? n0 + f * (n1 - n0) : Dv{};
}

// Each lane's waveform at phase x, unwrapped, within 16 cycles.
[[gnu::always_inline]] inline Dv forma_das_pistas(const Operadores& l, Dv x, const double* pares) {
  const Dv y = x * l.escala + l.deslocamento;
  const Iv j = __builtin_convertvector(y, Iv);
  const Dv f = y - __builtin_convertvector(j, Dv);
  const Iv p = (l.inicio + (j & l.mascara)) * 2;
  return juntar(pares, p) + f * juntar(pares + 1, p);
}

// Each lane's phase step after its output.
[[gnu::always_inline]] inline void avancar_fase(Operadores& l, Dv vibrato_menos_1) {
  // 1 + 1 (v - 1) is v exactly (v - 1 is exact so close to 1), and 1 + 0 (v - 1) is 1.
  const Dv x = l.fase + l.passo * (1.0 + l.com_vibrato * vibrato_menos_1);
  l.fase = x - truncar(x);
}

// Each lane's envelope step. Above 0 in each lane whose envelope stays within its stage's range
// (piso, teto): the smaller of the two distances.
[[gnu::always_inline]] inline Dv avancar_envelope(Operadores& l) {
  l.envelope = menor(l.envelope + (l.passo_etapa - (l.envelope + 16) * l.coef), repetir(SILENCIO));
  return menor(l.envelope - l.piso, l.teto - l.envelope);
}

// The sounding voices in lanes for one call of `renderizar` (no message comes in between), and
// their state back into them afterwards. A voice that finishes within the call stays in its lane
// silent (its attenuation no less than 511) and leaves the list after the call.
class Pistas {
 public:
  Pistas(std::span<VozFm> vozes, const std::array<std::array<double, 2>, 16>& pan)
      : n_grupos_((vozes.size() + LARGURA - 1) / LARGURA) {
    for (std::size_t g = 0; g < n_grupos_; ++g) {
      for (std::size_t k = 0; k < LARGURA; ++k) {
        Grupo& p = grupos_[g];
        const std::size_t i = g * LARGURA + k;
        if (i >= vozes.size()) {
          esvaziar(p.m, k);
          esvaziar(p.c, k);
          p.saida[k] = p.saida_anterior[k] = p.realimentacao[k] = p.modulacao[k] = p.aditivo[k] =
              p.pan_esquerda[k] = p.pan_direita[k] = 0;
          continue;
        }
        VozFm& v = vozes[i];
        carregar(p.m, k, v.modulador);
        carregar(p.c, k, v.portadora);
        p.saida[k] = v.modulador.saida;
        p.saida_anterior[k] = v.modulador.saida_anterior;
        p.realimentacao[k] = REALIMENTACAO[v.realimentacao & 7];
        p.modulacao[k] = v.aditivo ? 0.0 : 4.0;
        p.aditivo[k] = v.aditivo ? 1.0 : 0.0;
        p.pan_esquerda[k] = pan[v.canal & 15][0];
        p.pan_direita[k] = pan[v.canal & 15][1];
      }
      ver_se_parado(grupos_[g]);
    }
  }

  // One chip sample's sums, before the gain.
  std::array<double, 2> amostra(double tremolo_unidades, double vibrato) {
    const Tabelas& t = tabelas();
    const double* pares = t.pares.data();
    const double* niveis = t.niveis.data();
    const Dv tremolo = repetir(tremolo_unidades);
    const Dv vibrato_menos_1 = repetir(vibrato - 1.0);
    for (std::size_t g = 0; g < n_grupos_; ++g) {
      Grupo& v = grupos_[g];
      if (v.niveis_prontos) continue;
      v.nivel_m = nivel_das_pistas(v.m, tremolo, niveis);
      v.nivel_c = nivel_das_pistas(v.c, tremolo, niveis);
      v.niveis_prontos = v.niveis_parados;
    }
    for (std::size_t g = 0; g < n_grupos_; ++g) {
      Grupo& v = grupos_[g];
      const Dv phi = (v.saida + v.saida_anterior) * v.realimentacao;
      const Dv o1 = forma_das_pistas(v.m, v.m.fase + phi, pares) * v.nivel_m;
      v.saida_anterior = v.saida;
      v.saida = o1;
    }
    Dv esquerda{};
    Dv direita{};
    for (std::size_t g = 0; g < n_grupos_; ++g) {
      const Grupo& v = grupos_[g];
      const Dv o1 = v.saida;
      const Dv o =
          v.aditivo * o1 + forma_das_pistas(v.c, v.c.fase + v.modulacao * o1, pares) * v.nivel_c;
      esquerda += o * v.pan_esquerda;
      direita += o * v.pan_direita;
    }
    for (std::size_t g = 0; g < n_grupos_; ++g) {
      Grupo& v = grupos_[g];
      avancar_fase(v.m, vibrato_menos_1);
      avancar_fase(v.c, vibrato_menos_1);
      if (v.envelopes_parados) continue;
      if (!positivas(menor(avancar_envelope(v.m), avancar_envelope(v.c)))) [[unlikely]]
        terminar_etapas(v);
    }
    return {somar(esquerda), somar(direita)};
  }

  // Rare: an attack or a decay ended in the group.
  [[gnu::noinline]] static void terminar_etapas(Grupo& v) {
    terminar_etapas_de(v.m);
    terminar_etapas_de(v.c);
    ver_se_parado(v);
  }

  void devolver() const {
    for (std::size_t g = 0; g < n_grupos_; ++g) {
      const Grupo& p = grupos_[g];
      for (std::size_t k = 0; k < LARGURA; ++k) {
        if (p.m.fonte[k] == nullptr) continue;
        EstadoOperador& m = *p.m.fonte[k];
        EstadoOperador& c = *p.c.fonte[k];
        m.fase = p.m.fase[k];
        m.envelope = p.m.envelope[k];
        m.saida = p.saida[k];
        m.saida_anterior = p.saida_anterior[k];
        c.fase = p.c.fase[k];
        c.envelope = p.c.envelope[k];
      }
    }
  }

 private:
  std::array<Grupo, GRUPOS> grupos_;
  std::size_t n_grupos_;
};

}  // namespace

Afinacao afinacao(double frequencia) {
  for (int b = 0; b < 8; ++b) {
    const double x = frequencia * std::exp2(20 - b) / TAXA_CHIP;
    if (x < 1024) return {b, static_cast<int>(std::round(x))};
  }
  return {7, 1023};
}

int nivel_de_escala(int bloco, int f_numero, std::uint8_t ksl) {
  const int k = std::max(0, 32 * bloco + 4 * KSL[(f_numero >> 6) & 15] - 256);
  switch (ksl) {
    case 0:
      return 0;
    case 1:
      return k >> 1;
    case 2:
      return k >> 2;
    default:
      return k;
  }
}

double atenuacao_de_volume(float curva_db, std::uint8_t volume, std::uint8_t velocidade,
                           std::uint8_t expressao) {
  const double g = (volume / 127.0) * (velocidade / 127.0) * (expressao / 127.0);
  if (g <= 0) return SILENCIO;
  return std::min(SILENCIO, -static_cast<double>(curva_db) * std::log10(g) / UNIDADE_DB);
}

void EstadoOperador::preparar(double frequencia, int bloco, int f_numero, double atenuacao_extra) {
  passo_fase = frequencia * MULTIPLICADOR[registros.mult & 15] / TAXA_CHIP;
  atenuacao_base =
      atenuacao_extra + nivel_de_escala(bloco, f_numero, registros.ksl) + 4.0 * registros.tl;
  const int ks = registros.ksr ? 2 * bloco + ((f_numero >> 9) & 1) : bloco >> 1;
  const auto efetiva = [ks](std::uint8_t r) { return r == 0 ? 0 : std::min(63, 4 * r + ks); };
  const auto tempo = [](int r) { return std::exp2(-(r - 4) / 4.0); };
  const int ra = efetiva(registros.ar);
  if (ra > 59) {
    coef_ataque = 1.0;
  } else if (ra == 0) {
    coef_ataque = 0;
  } else {
    coef_ataque = LN_ATAQUE / (2.82624 * tempo(ra) * TAXA_CHIP);
  }
  const auto passo = [&](std::uint8_t r) {
    const int e = efetiva(r);
    return e == 0 ? 0.0 : 512.0 / (39.28064 * tempo(e) * TAXA_CHIP);
  };
  passo_decaimento = passo(registros.dr);
  passo_liberacao = passo(registros.rr);
  nivel_sustentacao = registros.sl >= 15 ? 496.0 : 16.0 * registros.sl;
}

SintetizadorFm::SintetizadorFm(const banco_fm::Banco& banco, std::uint32_t taxa, float ganho_config,
                               std::uint8_t canal_percussao, Calculo calculo)
    : melodicos_(banco.melodicos),
      percussao_(banco.percussao),
      curva_volume_(banco.curva_volume_db),
      ganho_(static_cast<double>(banco.ganho * ganho_config) * 0.125),
      tremolo_profundo_(banco.tremolo_profundo),
      vibrato_profundo_(banco.vibrato_profundo),
      taxa_(taxa == 0 ? 1.0 : static_cast<double>(taxa)),
      canal_percussao_(canal_percussao),
      calculo_(calculo) {
  tabelas();
  for (std::uint8_t c = 0; c < 16; ++c) atualizar_pan(c);
}

void SintetizadorFm::atualizar_pan(std::uint8_t c) {
  // A value above 127 (data bytes are not masked) counts as full right, not as a negative root.
  const double p = std::min(1.0, canais_[c].pan / 127.0);
  pan_[c] = {std::sqrt(1 - p) * RAIZ_DE_DOIS, std::sqrt(p) * RAIZ_DE_DOIS};
}

void SintetizadorFm::liberar(VozFm& voz) {
  voz.liberada = true;
  voz.modulador.etapa = EtapaEnvelope::Liberacao;
  voz.portadora.etapa = EtapaEnvelope::Liberacao;
}

void SintetizadorFm::afinar_voz(VozFm& voz) const {
  const bool percussao = canal_percussao_ != 0 && voz.canal + 1 == canal_percussao_;
  const double bend = percussao ? 0.0 : canais_[voz.canal].bend;
  const double f = 440.0 * std::exp2((bend + voz.nota - 69) / 12);
  const Afinacao a = afinacao(f);
  voz.modulador.preparar(f, a.bloco, a.f_numero, voz.aditivo ? voz.atenuacao_volume : 0.0);
  voz.portadora.preparar(f, a.bloco, a.f_numero, voz.atenuacao_volume);
}

void SintetizadorFm::atualizar_canal(std::uint8_t c) {
  const CanalFm& canal = canais_[c];
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    VozFm& v = vozes_[i];
    if (v.canal != c) continue;
    v.atenuacao_volume =
        atenuacao_de_volume(curva_volume_, canal.volume, v.velocidade, canal.expressao);
    afinar_voz(v);
  }
}

void SintetizadorFm::mensagem(std::uint8_t status, std::uint8_t dado1, std::uint8_t dado2) {
  const auto c = static_cast<std::uint8_t>(status & 0x0F);
  switch (status & 0xF0) {
    case 0x80:
      nota_off(c, dado1);
      break;
    case 0x90:
      if (dado2 == 0) {
        nota_off(c, dado1);
      } else {
        nota_on(c, dado1, dado2);
      }
      break;
    case 0xB0:
      controlador(c, dado1, dado2);
      break;
    case 0xC0:
      canais_[c].programa = dado1 & 0x7F;
      break;
    case 0xE0:
      canais_[c].bend = ((dado2 * 128.0 + dado1) - 8192.0) / 8192.0 * 2.0;
      for (std::size_t i = 0; i < n_vozes_; ++i)
        if (vozes_[i].canal == c) afinar_voz(vozes_[i]);
      break;
    default:
      break;  // pressures, system messages and stray data bytes
  }
}

void SintetizadorFm::nota_off(std::uint8_t c, std::uint8_t tecla) {
  const bool pedal = canais_[c].pedal;
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    VozFm& v = vozes_[i];
    if (v.canal != c || v.tecla != tecla || v.liberada) continue;
    if (pedal) {
      v.presa = true;
    } else {
      liberar(v);
    }
  }
}

void SintetizadorFm::nota_on(std::uint8_t c, std::uint8_t tecla, std::uint8_t velocidade) {
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    VozFm& v = vozes_[i];
    if (v.canal == c && v.tecla == tecla && !v.liberada) liberar(v);
  }
  const Timbre* timbre = nullptr;
  if (canal_percussao_ != 0 && c + 1 == canal_percussao_) {
    const auto it = percussao_.find(tecla);
    if (it == percussao_.end()) return;
    timbre = &it->second;
  } else {
    if (canais_[c].programa >= melodicos_.size()) return;
    timbre = &melodicos_[canais_[c].programa];
  }
  VozFm v;
  v.nota = timbre->nota_fixa ? static_cast<double>(*timbre->nota_fixa)
                             : static_cast<double>(tecla) + timbre->transposicao;
  v.serial = ++contador_notas_;
  v.atenuacao_volume =
      atenuacao_de_volume(curva_volume_, canais_[c].volume, velocidade, canais_[c].expressao);
  v.modulador.registros = timbre->modulador;
  v.portadora.registros = timbre->portadora;
  v.canal = c;
  v.tecla = tecla;
  v.velocidade = velocidade;
  v.realimentacao = timbre->realimentacao;
  v.aditivo = timbre->aditivo;
  afinar_voz(v);
  for (EstadoOperador* op : {&v.modulador, &v.portadora}) {
    op->etapa = EtapaEnvelope::Ataque;
    op->fase = 0;
    if (op->coef_ataque >= 1.0) {
      op->envelope = 0;
      op->etapa = EtapaEnvelope::Decaimento;
    }
  }
  if (n_vozes_ == MAXIMO_VOZES) {
    vozes_[vitima()] = vozes_[n_vozes_ - 1];
    --n_vozes_;
  }
  vozes_[n_vozes_++] = v;
}

// Released before sounding, then quieter (a larger carrier envelope), then older.
std::size_t SintetizadorFm::vitima() const {
  const auto acima = [](const VozFm& a, const VozFm& b) {
    if (a.liberada != b.liberada) return a.liberada;
    if (a.portadora.envelope != b.portadora.envelope)
      return a.portadora.envelope > b.portadora.envelope;
    return a.serial < b.serial;
  };
  std::size_t candidata = 0;
  for (std::size_t i = 1; i < n_vozes_; ++i)
    if (!acima(vozes_[candidata], vozes_[i])) candidata = i;
  return candidata;
}

void SintetizadorFm::controlador(std::uint8_t c, std::uint8_t numero, std::uint8_t valor) {
  CanalFm& canal = canais_[c];
  switch (numero) {
    case 7:
      canal.volume = valor;
      atualizar_canal(c);
      break;
    case 10:
      canal.pan = valor;
      atualizar_pan(c);
      break;
    case 11:
      canal.expressao = valor;
      atualizar_canal(c);
      break;
    case 64:
      canal.pedal = valor >= 64;
      if (!canal.pedal) {
        for (std::size_t i = 0; i < n_vozes_; ++i) {
          VozFm& v = vozes_[i];
          if (v.canal != c || !v.presa) continue;
          v.presa = false;
          liberar(v);
        }
      }
      break;
    case 120:
    case 123:
      for (std::size_t i = 0; i < n_vozes_; ++i)
        if (vozes_[i].canal == c) liberar(vozes_[i]);
      break;
    case 121: {
      const std::uint8_t programa = canal.programa;
      canal = CanalFm{};
      canal.programa = programa;
      atualizar_pan(c);
      atualizar_canal(c);
      break;
    }
    default:
      break;
  }
}

void SintetizadorFm::reiniciar() {
  n_vozes_ = 0;
  canais_.fill(CanalFm{});
  for (std::uint8_t c = 0; c < 16; ++c) atualizar_pan(c);
}

SintetizadorFm::Lfo SintetizadorFm::lfo() {
  const std::uint64_t n = contador_lfo_++;
  const double t =
      1.0 - std::fabs(2.0 * static_cast<double>(n % PERIODO_TREMOLO) / PERIODO_TREMOLO - 1.0);
  const double p = static_cast<double>(n % PERIODO_VIBRATO) / PERIODO_VIBRATO;
  const double y = p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
  return {t * (tremolo_profundo_ ? 4.8 : 1.0) / UNIDADE_DB,
          std::exp2(y * (vibrato_profundo_ ? 14.0 : 7.0) / 1200.0)};
}

void SintetizadorFm::retirar_terminadas() {
  std::size_t k = 0;
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    if (terminada(vozes_[i])) continue;
    if (k != i) vozes_[k] = vozes_[i];
    ++k;
  }
  n_vozes_ = k;
}

// The reference: one chip sample as the algorithm is written, one voice after another.
std::array<double, 2> SintetizadorFm::amostra_chip_exata() {
  const Lfo l = lfo();
  if (n_vozes_ == 0) return {0.0, 0.0};
  double esquerda = 0;
  double direita = 0;
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    VozFm& v = vozes_[i];
    EstadoOperador& m = v.modulador;
    EstadoOperador& c = v.portadora;
    const double phi = (m.saida + m.saida_anterior) * REALIMENTACAO[v.realimentacao & 7];
    const double a1 = m.envelope + m.atenuacao_base + (m.registros.am ? l.tremolo : 0.0);
    const double o1 = saida_exata(m, m.fase + phi, a1);
    m.saida_anterior = m.saida;
    m.saida = o1;
    const double a2 = c.envelope + c.atenuacao_base + (c.registros.am ? l.tremolo : 0.0);
    const double o =
        v.aditivo ? o1 + saida_exata(c, c.fase, a2) : saida_exata(c, c.fase + 4 * o1, a2);
    avancar_exato(m, l.vibrato);
    avancar_exato(c, l.vibrato);
    esquerda += o * pan_[v.canal][0];
    direita += o * pan_[v.canal][1];
  }
  retirar_terminadas();
  return {esquerda * ganho_, direita * ganho_};
}

// The fast path takes voices whose levels and phases stay within its tables and conversions:
// attenuations from 0 up (a volume byte above 127 can make them negative), outputs within reach,
// and a finite gain (a silent lane must give 0).
bool SintetizadorFm::cabe_no_caminho_rapido() const {
  if (!std::isfinite(ganho_)) return false;
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    const VozFm& v = vozes_[i];
    for (const EstadoOperador* op : {&v.modulador, &v.portadora})
      if (!(op->atenuacao_base >= 0 && op->passo_fase < PASSO_MAXIMO)) return false;
    if (!(std::fabs(v.modulador.saida) <= SAIDA_MAXIMA &&
          std::fabs(v.modulador.saida_anterior) <= SAIDA_MAXIMA))
      return false;
  }
  return true;
}

template <class Amostra>
void SintetizadorFm::percorrer(std::span<float> esquerda, std::span<float> direita, std::size_t n,
                               Amostra&& amostra) {
  const double passo = TAXA_CHIP / taxa_;
  for (std::size_t i = 0; i < n; ++i) {
    posicao_chip_ += passo;
    while (posicao_chip_ >= 1) {
      posicao_chip_ -= 1;
      anterior_ = atual_;
      atual_ = amostra();
    }
    esquerda[i] += static_cast<float>(anterior_[0] + posicao_chip_ * (atual_[0] - anterior_[0]));
    direita[i] += static_cast<float>(anterior_[1] + posicao_chip_ * (atual_[1] - anterior_[1]));
  }
}

void SintetizadorFm::renderizar(std::span<float> esquerda, std::span<float> direita) {
  const std::size_t n = std::min(esquerda.size(), direita.size());
  if (n == 0) return;
  if (calculo_ == Calculo::exato || !cabe_no_caminho_rapido()) {
    percorrer(esquerda, direita, n, [this] { return amostra_chip_exata(); });
    return;
  }
  // No message comes within a call: the voices stay in their lanes until it ends.
  Pistas pistas(std::span<VozFm>(vozes_).first(n_vozes_), pan_);
  const bool vazio = n_vozes_ == 0;
  percorrer(esquerda, direita, n, [&] {
    const Lfo l = lfo();
    if (vazio) return std::array<double, 2>{0.0, 0.0};
    const auto [e, d] = pistas.amostra(l.tremolo, l.vibrato);
    return std::array<double, 2>{e * ganho_, d * ganho_};
  });
  pistas.devolver();
  retirar_terminadas();
}

}  // namespace programa::fm
