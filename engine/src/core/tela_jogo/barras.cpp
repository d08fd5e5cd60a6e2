/*
 * Reads the strip's bar and number records from JSON and paints them from the current game values.
 * For each record the caller's lookup turns an object name into a rectangle and a colour index;
 * fracao then gives a bar its filled share, and numero gives a number its digits. An object or
 * font that is not there skips only its own record and is named in the returned list, so the rest
 * of the strip is still drawn.
 */
#include "core/tela_jogo/barras.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "base/json.hpp"
#include "core/tela_jogo/tela_jogo.hpp"

namespace tj = engine::core::tela_jogo;

template <>
struct engine::json::Registro<tj::BarraFaixa> {
  using R = tj::BarraFaixa;
  static constexpr std::string_view nome = "BarraFaixa";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("objeto", &R::objeto), obrigatorio("valor", &R::valor),
                      padrao("marca", &R::marca));
};

template <>
struct engine::json::Registro<tj::NumeroFaixa> {
  using R = tj::NumeroFaixa;
  static constexpr std::string_view nome = "NumeroFaixa";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("objeto", &R::objeto), obrigatorio("valor", &R::valor));
};

template <>
struct engine::json::Registro<tj::ConfigBarrasFaixa> {
  using R = tj::ConfigBarrasFaixa;
  static constexpr std::string_view nome = "ConfigBarrasFaixa";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("barras", &R::barras), obrigatorio("numeros", &R::numeros),
      obrigatorio("fonte_numeros", &R::fonte_numeros), obrigatorio("encolher", &R::encolher));
};

// Defined here, where the Registro is visible, so other records can hold a ConfigBarrasFaixa while
// including only the header.
auto engine::json::Leitor<tj::ConfigBarrasFaixa>::ler(const Json& valor)
    -> Leitura<tj::ConfigBarrasFaixa> {
  return detalhe::ler_registro<tj::ConfigBarrasFaixa>(valor);
}

namespace engine::core::tela_jogo {

namespace {

using I64 = std::int64_t;
__extension__ using I128 = __int128;

// A rectangle of 64-bit edges held to the 16-bit range: the part that can reach a surface.
Retangulo saturado(I64 x0, I64 y0, I64 x1, I64 y1) {
  // Clamping keeps an edge on its own side of the surface: 40000 becomes 32767, where s16 below
  // would wrap it to -25536.
  const auto s = [](I64 v) {
    return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
  };
  return {s(x0), s(y0), s(x1), s(y1)};
}

// Ink first, then background; an index past the colour table gives 0 and 15.
std::pair<std::uint8_t, std::uint8_t> cores(const interface::Interface& interface,
                                            std::uint8_t indice) {
  if (indice >= interface.cores.size()) return {0, 15};
  const auto& c = interface.cores[indice];
  return {c.tinta, c.fundo};
}

std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

}  // namespace

Resultado<ValorFaixa> ler_valor_faixa(const json::Json& valor) {
  return json::ler<ValorFaixa>(valor);
}

Resultado<MarcaFaixa> ler_marca_faixa(const json::Json& valor) {
  return json::ler<MarcaFaixa>(valor);
}

Resultado<std::optional<MarcaFaixa>> ler_marca_faixa_opcional(const json::Json& valor) {
  return json::ler<std::optional<MarcaFaixa>>(valor);
}

Resultado<BarraFaixa> BarraFaixa::ler_json(const json::Json& valor) {
  return json::ler<BarraFaixa>(valor);
}

Resultado<std::vector<BarraFaixa>> BarraFaixa::ler_sequencia(const json::Json& valor) {
  return json::ler<std::vector<BarraFaixa>>(valor);
}

Resultado<NumeroFaixa> NumeroFaixa::ler_json(const json::Json& valor) {
  return json::ler<NumeroFaixa>(valor);
}

Resultado<std::vector<NumeroFaixa>> NumeroFaixa::ler_sequencia(const json::Json& valor) {
  return json::ler<std::vector<NumeroFaixa>>(valor);
}

Resultado<ConfigBarrasFaixa> ConfigBarrasFaixa::ler_json(const json::Json& valor) {
  return json::ler<ConfigBarrasFaixa>(valor);
}

FracaoFaixa fracao(ValorFaixa valor, const ValoresFaixa& v) {
  const I64 maior = std::max(v.BpopT, v.RpopT);
  // Both populations share the larger one as divisor, so the two bars compare: 30 black and 40 red
  // give 30/40 and 40/40. With both colonies empty the divisor is 1, which keeps the division in
  // desenhar_barras_faixa away from zero.
  const I64 p = maior < 2 ? 1 : maior;
  switch (valor) {
    case ValorFaixa::saude_amarela:
      return {v.MeHealth, 100};
    case ValorFaixa::saude_preta:
      return {v.HealthB, 100};
    case ValorFaixa::saude_vermelha:
      return {v.RpopT == 0 ? 0 : v.HealthR, 100};
    case ValorFaixa::populacao_preta:
      return {v.BpopT, p};
    case ValorFaixa::populacao_vermelha:
      return {v.RpopT, p};
  }
  return {0, 1};
}

// Unlike fracao, this gives the red health as it is even when the red colony is empty, so the
// number can differ from the bar.
std::int32_t numero(ValorFaixa valor, const ValoresFaixa& v) {
  switch (valor) {
    case ValorFaixa::saude_amarela:
      return v.MeHealth;
    case ValorFaixa::saude_preta:
      return v.HealthB;
    case ValorFaixa::saude_vermelha:
      return v.HealthR;
    case ValorFaixa::populacao_preta:
      return v.BpopT;
    case ValorFaixa::populacao_vermelha:
      return v.RpopT;
  }
  return 0;
}

std::vector<std::string> TelaJogo::desenhar_barras_faixa(Quadro& quadro,
                                                         const interface::Interface& interface,
                                                         const ConfigBarrasFaixa& config,
                                                         const ValoresFaixa& valores,
                                                         const ProcurarObjetoFaixa& procurar) {
  std::vector<std::string> faltas;
  for (const BarraFaixa& barra : config.barras) {
    const auto objeto = procurar(barra.objeto);
    if (!objeto) {
      faltas.push_back(barra.objeto);
      continue;
    }
    const auto [c0, c1] = cores(interface, objeto->cor);
    const Retangulo& r = objeto->retangulo;
    const I64 x0 = r.x0;
    const auto [v, d] = fracao(barra.valor, valores);
    // The share is a fixed-point factor with 16 fraction bits. For x0 = 10, r.x1 = 112, `encolher`
    // = 2 and health 50 of 100, t is 110, q is 32768 and u is 10 + (100 * 32768 >> 16) = 60. The
    // ink fill gets the edges 10 and 61, the background fill 60 and 111. At 0 the ink fill is
    // skipped, at 100 the background fill.
    const I64 q = v * 65536 / d;
    const I64 t = s16(I64{r.x1} - config.encolher);
    // The shifted product kept to 32 bits; 128 bits hold any product of the 32-bit values.
    const I128 produto = static_cast<I128>(t - x0) * q;
    const I64 u = x0 + static_cast<std::int32_t>(
                           static_cast<std::uint32_t>(static_cast<std::uint64_t>(produto >> 16)));
    if (u > x0) quadro.preencher(saturado(x0, r.y0, u + 1, r.y1), c0, c0);
    if (u < t) quadro.preencher(saturado(u, r.y0, t + 1, r.y1), c1, c1);
    if (barra.marca) {
      // The warning level is a percentage of the bar's length whatever value the bar shows: level
      // 25 on the bar from 10 to 110 marks column 35. It comes after the fills because it inverts
      // the pixels they leave.
      const I64 w = *barra.marca == MarcaFaixa::aviso_saude_amarela ? valores.MeWarnHealth
                                                                    : valores.BlkWarnHealth;
      const I64 m = x0 + (t - x0) * w / 100;
      quadro.inverter(saturado(m, r.y0, m + 1, r.y1));
    }
  }
  for (const NumeroFaixa& n : config.numeros) {
    const auto objeto = procurar(n.objeto);
    if (!objeto) {
      faltas.push_back(n.objeto);
      continue;
    }
    const auto* fonte = config.fonte_numeros < interface.fontes.size()
                            ? interface.fontes[config.fonte_numeros].get()
                            : nullptr;
    if (fonte == nullptr) {
      faltas.push_back(fmt::format("font {}", config.fonte_numeros));
      continue;
    }
    const auto [c0, c1] = cores(interface, objeto->cor);
    const Retangulo& r = objeto->retangulo;
    // The whole rectangle is cleared first, so digits of an earlier, longer number do not remain
    // beside a shorter one.
    quadro.preencher(r, c1, c1);
    const Bytes codigos = fonte->glifos(std::to_string(numero(n.valor, valores)));
    quadro.escrever({r.x0, r.y0, s16(I64{r.x1} - 1), r.y1}, *fonte, codigos, 0, c0, c1);
  }
  return faltas;
}

}  // namespace engine::core::tela_jogo
