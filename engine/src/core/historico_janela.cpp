/*
 * Keeps up to four graphs chosen by button clicks and plots them from the 64-entry history rings
 * of the game state. Toggling a graph changes the slots, the button's colour and the mask of free
 * colours together, so that the graphs shown have different colours. Drawing only reads this
 * state: it turns each button into a series and its partner, finds both rings by name, scales by
 * their common peak and works inside a temporary clip.
 */
#include "core/historico_janela.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine::core::historico {

namespace {

using rules::estado::BlocoHistorico;
using rules::estado::Estado;

constexpr std::size_t kSlots = 4;

}  // namespace

// The pointer leads into `estado` and holds no longer than it. An unknown name gives null, which
// makes the drawing skip that graph.
const BlocoHistorico::Anel* serie_por_nome(const Estado& estado, std::string_view nome) {
  const BlocoHistorico& h = estado.historico;
  const std::pair<std::string_view, const BlocoHistorico::Anel*> aneis[] = {
      {"H_BPop", &h.H_BPop},   {"H_RPop", &h.H_RPop},   {"H_BFood", &h.H_BFood},
      {"H_RFood", &h.H_RFood}, {"H_BHeal", &h.H_BHeal}, {"H_RHeal", &h.H_RHeal},
      {"H_FoodA", &h.H_FoodA}, {"H_ADead", &h.H_ADead}, {"H_PDead", &h.H_PDead},
      {"H_FDead", &h.H_FDead},
  };
  for (const auto& [chave, anel] : aneis) {
    if (chave == nome) return anel;
  }
  return nullptr;
}

JanelaHistorico JanelaHistorico::novo(ConfigHistorico config) {
  JanelaHistorico j;
  j.config = std::move(config);
  return j;
}

std::uint64_t JanelaHistorico::serie_do_botao(std::uint64_t botao) {
  // Even buttons take series 0 to 4 and odd ones 5 to 9: button 6 shows series 3, button 7 series
  // 8.
  return (botao % 2 == 1 ? 5 : 0) + botao / 2;
}

void JanelaHistorico::alternar_serie(std::uint64_t n) {
  if (n >= kBotoes) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (graficos[i] != n) continue;
    // Closes the gap so that used slots stay together at the front: hiding 2 in 7, 2, 5 leaves 7,
    // 5.
    for (std::size_t j = i; j + 1 < kSlots; ++j) graficos[j] = graficos[j + 1];
    graficos[kSlots - 1].reset();
    cores_livres = static_cast<std::uint8_t>(cores_livres | (1u << (cor_do_botao[n] & 3)));
    return;
  }
  // A fifth graph pushes out the oldest; its colour is freed before the shift below overwrites the
  // slot, or the mask would run out of colours.
  if (const auto& ultimo = graficos[kSlots - 1]; ultimo && *ultimo < kBotoes) {
    cores_livres = static_cast<std::uint8_t>(cores_livres | (1u << (cor_do_botao[*ultimo] & 3)));
  }
  // Runs from the end so each slot is read before it is overwritten: adding 9 to 7, 2, 5 gives 9,
  // 7, 2, 5.
  for (std::size_t j = kSlots - 1; j > 0; --j) graficos[j] = graficos[j - 1];
  graficos[0] = n;
  // The invariant leaves a colour free here; a broken mask falls back to colour 0.
  std::uint8_t cor = 0;
  while (cor < 4 && (cores_livres & (1u << cor)) == 0) ++cor;
  if (cor == 4) cor = 0;
  // With mask 1010 in binary the lowest free colour is 1, and 1000 remains.
  cores_livres = static_cast<std::uint8_t>(cores_livres & ~(1u << cor) & 0x0F);
  cor_do_botao[n] = cor;
}

void JanelaHistorico::clique(std::span<const formats::janela::ElementoJanela> elementos,
                             formats::janela::Deslocamento origem, std::int32_t x, std::int32_t y) {
  for (std::size_t b = 0; b < config.botoes.size(); ++b) {
    for (const auto& e : elementos) {
      if (e.nome != config.botoes[b]) continue;
      if (formats::janela::contem(formats::janela::mover(e.retangulo, origem), x, y)) {
        alternar_serie(b);
        return;
      }
      // Only the first element with the button's name counts; a later namesake is not tested.
      break;
    }
  }
}

namespace {

using I64 = std::int64_t;

std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

std::int32_t saturar32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// A sample's height: a multiplier, or a divisor when the series is taller than the area.
struct Escala {
  I64 multiplicador = 1;
  I64 divisor = 1;
  I64 altura(std::int16_t q) const { return I64{q} * multiplicador / divisor; }
};

// g the largest sample (at least 0), r the usable height. A plot under 16 pixels high (r <= 0)
// is drawn unscaled: no divisor can bring a sample under a negative height.
Escala escala(I64 g, I64 r, I64 amostras) {
  Escala e;
  if (amostras <= 0 || g <= 0 || g == r || r <= 0) return e;
  if (g < r) {
    // For g 30 and r 100 this is 99 / 30 = 3, a peak of 90 pixels.
    e.multiplicador = (r - 1) / g;  // the largest u with u * g < r
  } else {
    // For g 250 and r 100 this is 250 / 101 + 1 = 3, a peak of 83; a divisor of 2 would give 125.
    e.divisor = std::max<I64>(2, g / (r + 1) + 1);  // the smallest v >= 2 with g / v <= r
  }
  return e;
}

}  // namespace

void JanelaHistorico::desenhar(formats::quadro::Quadro& quadro, const recursos::Recursos& recursos,
                               const interface::Interface& interface,
                               std::span<const formats::janela::ElementoJanela> elementos,
                               formats::janela::Deslocamento origem, const Estado& estado) const {
  using formats::quadro::Retangulo;
  const auto it =
      std::ranges::find(elementos, config.objeto_grafico, &formats::janela::ElementoJanela::nome);
  if (it == elementos.end()) return;
  Retangulo a = formats::janela::mover(it->retangulo, origem);
  a.x1 = s16(I64{a.x1} + 1);
  // The fill still runs under the caller's clip; the one set below is the overlap of both, so the
  // plot cannot go beyond what the caller allowed.
  quadro.preencher(a, config.cor_fundo, config.cor_fundo);
  const std::optional<Retangulo> recorte = quadro.recorte;
  Retangulo r = a;
  if (recorte) {
    r = {std::max(a.x0, recorte->x0), std::max(a.y0, recorte->y0), std::min(a.x1, recorte->x1),
         std::min(a.y1, recorte->y1)};
  }
  quadro.recorte = r;

  const auto nomes = recursos.lista_de_textos(config.lista_nomes);
  const formats::fonte::Fonte* fonte = nullptr;
  // An index out of range or an empty font slot leaves the graphs without labels.
  if (config.fonte < interface.fontes.size()) {
    const auto& f = interface.fontes[config.fonte];
    if (f) fonte = &*f;
  }

  const I64 dx = config.ajuste_grafico[0];
  const I64 dy = config.ajuste_grafico[1];
  const std::int16_t x_esq = s16(a.x0 + dx);
  // 64 columns on the right stay free for the labels, which begin at the last point. An element
  // 320 wide with dx 0 gives 256, so points lie 4 pixels apart.
  const I64 passo = I64{s16(I64{it->retangulo.x1} + origem.dx + dx)} - x_esq - 64;
  const std::int16_t base = s16(I64{a.y1} + dy - 8);
  // Leaves 8 rows at each end: with y from 100 to 300 and dy 0, the baseline is 292 and the usable
  // height 184.
  const I64 util = I64{s16(I64{a.y1} + dy)} - s16(I64{a.y0} + dy) - 16;

  const BlocoHistorico& h = estado.historico;
  const I64 amostras = h.HistCnt;
  const auto inicio = static_cast<std::size_t>(h.HistStart & 63);
  // The samples behind the scale: HistCnt positions ending before HistStart; past 64 they repeat.
  const auto de_escala = static_cast<std::size_t>((I64{h.HistStart} - amostras) & 63);
  // With HistStart 5 and HistCnt 10 the scan covers positions 59 to 63, then 0 to 4.
  const auto n_escala = static_cast<std::size_t>(std::clamp<I64>(amostras, 0, 64));

  for (std::size_t k = 0; k < kSlots; ++k) {
    const auto& grafico = graficos[k];
    if (!grafico || *grafico >= kBotoes) continue;
    const std::uint64_t b = *grafico;
    const std::uint64_t p = serie_do_botao(b);
    if (p >= config.series.size() || p >= config.parceiras.size()) continue;
    const BlocoHistorico::Anel* anel = serie_por_nome(estado, config.series[p]);
    const BlocoHistorico::Anel* parceira = serie_por_nome(estado, config.parceiras[p]);
    if (anel == nullptr || parceira == nullptr) continue;
    const std::uint8_t cor = config.cores[cor_do_botao[b] & 3];

    // The partner only adds to the peak; two series that name each other as partners thus share
    // one scale.
    I64 g = 0;
    for (std::size_t j = 0; j < n_escala; ++j) {
      const std::size_t i = (de_escala + j) & 63;
      g = std::max<I64>({g, (*anel)[i], (*parceira)[i]});
    }
    const Escala e = escala(g, util, amostras);

    I64 xa = x_esq;
    I64 ya = I64{base} - e.altura((*anel)[inicio]);
    for (std::size_t i = 1; i < 64; ++i) {
      // The slot shifts every point but the first, so that coinciding graphs stay apart.
      const I64 xb = I64{x_esq} + static_cast<I64>(k) + ((static_cast<I64>(i) * passo) >> 6);
      const I64 yb = I64{base} - e.altura((*anel)[(inicio + i) & 63]);
      quadro.linha(saturar32(xa), saturar32(ya), saturar32(xb), saturar32(yb), cor);
      xa = xb;
      ya = yb;
    }
    if (fonte == nullptr) continue;
    static const Bytes vazio;
    const Bytes& rotulo = p < nomes.size() ? nomes[p] : vazio;
    const auto l = static_cast<I64>(fonte->largura(rotulo));
    const auto hf = static_cast<I64>(fonte->altura());
    // After the loop `xa` and `ya` hold the last point, on which the label is centred vertically.
    const I64 topo = ya - hf / 2;
    quadro.escrever({s16(xa), s16(topo), s16(xa + l), s16(topo + hf)}, *fonte, rotulo, 0, cor,
                    config.cor_fundo);
    quadro.contorno({s16(xa - 1), s16(topo - 1), s16(xa + l), s16(topo + hf)}, cor);
  }
  // The caller's clip must come back, or later drawing would stay confined to the plot.
  quadro.recorte = recorte;
}

}  // namespace engine::core::historico
