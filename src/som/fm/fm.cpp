#include "som/fm/fm.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace programa::fm {

namespace {

using banco_fm::Operador;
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
// 10^(-0.1875 A / 20) = 2^(-A x this).
constexpr double UNIDADE_EM_OITAVAS = UNIDADE_DB / 20.0 * 3.321928094887362;

// Tables for the fast path: the sine over one cycle and 2^-f over one octave, both read with
// linear interpolation (errors near 1e-6), and the whole octaves 2^-k.
struct Tabelas {
  static constexpr int N_SENO = 2048;
  static constexpr int N_OITAVA = 256;
  static constexpr int OITAVAS = 64;
  std::array<double, N_SENO + 2> seno{};
  std::array<double, N_OITAVA + 2> fracao{};
  std::array<double, OITAVAS> inteira{};

  Tabelas() {
    for (int i = 0; i < N_SENO + 2; ++i)
      seno[i] = std::sin(2 * std::numbers::pi * static_cast<double>(i) / N_SENO);
    for (int i = 0; i < N_OITAVA + 2; ++i)
      fracao[i] = std::exp2(-static_cast<double>(i) / N_OITAVA);
    for (int i = 0; i < OITAVAS; ++i) inteira[i] = std::exp2(-static_cast<double>(i));
  }
};

// Built before main, so the audio thread never meets a guard or a first construction.
const Tabelas TABELAS;

// The fractional part without a library call; values beyond 2^62 (and NaN) take the long way.
[[gnu::always_inline]] inline double fracao(double x) {
  if (!(std::fabs(x) < 0x1p62)) return x - std::floor(x);
  double t = static_cast<double>(static_cast<std::int64_t>(x));
  if (t > x) t -= 1;
  return x - t;
}

// sin(2 pi x) for 0 <= x <= 1.
template <bool Exato>
[[gnu::always_inline]] inline double seno(double x) {
  if constexpr (Exato) {
    return std::sin(2 * std::numbers::pi * x);
  } else {
    if (!(x >= 0 && x <= 1)) return std::sin(2 * std::numbers::pi * x);  // only NaN or inf
    const Tabelas& t = TABELAS;
    const double y = x * Tabelas::N_SENO;
    const auto i = static_cast<int>(y);
    const double f = y - i;
    return t.seno[i] + f * (t.seno[i + 1] - t.seno[i]);
  }
}

// 2^-y for y >= 0.
template <bool Exato>
[[gnu::always_inline]] inline double potencia_2_neg(double y) {
  if constexpr (Exato) {
    return std::pow(2.0, -y);
  } else {
    // Beyond every register's reach (or NaN): the library.
    if (!(y >= 0 && y < Tabelas::OITAVAS)) return std::exp2(-y);
    const Tabelas& t = TABELAS;
    const auto k = static_cast<int>(y);
    const double z = (y - k) * Tabelas::N_OITAVA;
    const auto j = static_cast<int>(z);
    const double f = z - j;
    return t.inteira[k] * (t.fracao[j] + f * (t.fracao[j + 1] - t.fracao[j]));
  }
}

// The level of an attenuation below 511 units.
template <bool Exato>
[[gnu::always_inline]] inline double nivel(double a) {
  if constexpr (Exato) {
    return std::pow(10.0, -UNIDADE_DB * a / 20.0);
  } else {
    return a >= 0 ? potencia_2_neg<false>(a * UNIDADE_EM_OITAVAS)
                  : std::pow(10.0, -UNIDADE_DB * a / 20.0);
  }
}

// The waveform `onda` at phase 0 <= x < 1.
template <bool Exato>
[[gnu::always_inline]] inline double forma(std::uint8_t onda, double x) {
  switch (onda) {
    case 0:
      return seno<Exato>(x);
    case 1:
      return std::max(seno<Exato>(x), 0.0);
    case 2:
      return std::fabs(seno<Exato>(x));
    case 3:
      return (Exato ? std::fmod(x, 0.5) : (x < 0.5 ? x : x - 0.5)) < 0.25
                 ? std::fabs(seno<Exato>(x))
                 : 0.0;
    case 4:
      return x < 0.5 ? seno<Exato>(2 * x) : 0.0;
    case 5:
      return x < 0.5 ? std::fabs(seno<Exato>(2 * x)) : 0.0;
    case 6:
      return x < 0.5 ? 1.0 : -1.0;
    default: {
      const double u = 1024 * x;
      return u < 512 ? potencia_2_neg<Exato>(u / 32) : -potencia_2_neg<Exato>((1023 - u) / 32);
    }
  }
}

// The level of attenuation `a` (below 511) for operator `op`: the fast path reuses the level of
// an unchanged attenuation.
template <bool Exato>
[[gnu::always_inline]] inline double nivel_de(EstadoOperador& op, double a) {
  if constexpr (Exato) {
    return nivel<true>(a);
  } else {
    if (a != op.atenuacao_do_nivel) {
      op.atenuacao_do_nivel = a;
      op.nivel = nivel<false>(a);
    }
    return op.nivel;
  }
}

template <bool Exato>
[[gnu::always_inline]] inline double envolver(double x) {
  if constexpr (Exato) {
    const double r = std::fmod(x, 1.0);
    return r < 0 ? r + 1 : r;
  } else {
    return fracao(x);
  }
}

// One operator's phase and envelope step after its output.
template <bool Exato>
[[gnu::always_inline]] inline void avancar(EstadoOperador& op, double vibrato) {
  const double passo = op.registros.vib ? op.passo_fase * vibrato : op.passo_fase;
  if constexpr (Exato) {
    const double x = op.fase + passo;
    op.fase = x - std::trunc(x);
  } else {
    op.fase = fracao(op.fase + passo);
  }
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

template <bool Exato>
void SintetizadorFm::amostra_chip() {
  const std::uint64_t n = contador_lfo_++;
  const double t =
      1.0 - std::fabs(2.0 * static_cast<double>(n % PERIODO_TREMOLO) / PERIODO_TREMOLO - 1.0);
  const double tremolo = t * (tremolo_profundo_ ? 4.8 : 1.0) / UNIDADE_DB;
  const double p = static_cast<double>(n % PERIODO_VIBRATO) / PERIODO_VIBRATO;
  const double y = p < 0.25 ? 4 * p : (p < 0.75 ? 2 - 4 * p : 4 * p - 4);
  const double vibrato = std::exp2(y * (vibrato_profundo_ ? 14.0 : 7.0) / 1200.0);

  if (n_vozes_ == 0) {
    atual_ = {0.0, 0.0};
    return;
  }
  double esquerda = 0;
  double direita = 0;
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    VozFm& v = vozes_[i];
    EstadoOperador& m = v.modulador;
    EstadoOperador& c = v.portadora;
    const double phi = (m.saida + m.saida_anterior) * REALIMENTACAO[v.realimentacao & 7];
    const double a1 = m.envelope + m.atenuacao_base + (m.registros.am ? tremolo : 0.0);
    const double o1 = a1 >= SILENCIO
                          ? 0.0
                          : forma<Exato>(m.registros.onda, envolver<Exato>(m.fase + phi)) *
                                nivel_de<Exato>(m, a1);
    m.saida_anterior = m.saida;
    m.saida = o1;
    const double a2 = c.envelope + c.atenuacao_base + (c.registros.am ? tremolo : 0.0);
    double o = 0;
    if (v.aditivo) {
      o = o1;
      if (a2 < SILENCIO)
        o += forma<Exato>(c.registros.onda, envolver<Exato>(c.fase)) * nivel_de<Exato>(c, a2);
    } else if (a2 < SILENCIO) {
      o = forma<Exato>(c.registros.onda, envolver<Exato>(c.fase + 4 * o1)) * nivel_de<Exato>(c, a2);
    }
    avancar<Exato>(m, vibrato);
    avancar<Exato>(c, vibrato);
    esquerda += o * pan_[v.canal][0];
    direita += o * pan_[v.canal][1];
  }
  std::size_t k = 0;
  for (std::size_t i = 0; i < n_vozes_; ++i) {
    if (terminada(vozes_[i])) continue;
    if (k != i) vozes_[k] = vozes_[i];
    ++k;
  }
  n_vozes_ = k;
  atual_ = {esquerda * ganho_, direita * ganho_};
}

void SintetizadorFm::renderizar(std::span<float> esquerda, std::span<float> direita) {
  const std::size_t n = std::min(esquerda.size(), direita.size());
  const double passo = TAXA_CHIP / taxa_;
  for (std::size_t i = 0; i < n; ++i) {
    posicao_chip_ += passo;
    while (posicao_chip_ >= 1) {
      posicao_chip_ -= 1;
      anterior_ = atual_;
      if (calculo_ == Calculo::exato) {
        amostra_chip<true>();
      } else {
        amostra_chip<false>();
      }
    }
    esquerda[i] += static_cast<float>(anterior_[0] + posicao_chip_ * (atual_[0] - anterior_[0]));
    direita[i] += static_cast<float>(anterior_[1] + posicao_chip_ * (atual_[1] - anterior_[1]));
  }
}

}  // namespace programa::fm
