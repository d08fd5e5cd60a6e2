/*
 * Keeps the state of the info window: the current card, the ring of visited cards and an optional
 * pop-up, and draws them. clique finds the hot spot under a point and either opens a pop-up or
 * changes `atual` and drops `carta`; carregar_carta must then run before the new card can be drawn
 * or clicked. desenhar changes none of this state and reads pictures and texts afresh through the
 * LerObjeto at each call.
 */
#include "core/info/janela.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "formats/bitmap.hpp"

namespace engine::core::info {

namespace {

using I64 = std::int64_t;

constexpr std::uint8_t kTipoBitmap = 2;
constexpr std::uint8_t kFormatoUmBit = 1;

// Wraps modulo 65536 instead of saturating: 40000 becomes -25536.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

Retangulo retangulo(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {s16(x0), s16(y0), s16(x1), s16(y1)};
}

// The clip narrowed to `r`: a window's part never draws outside what its caller clipped to.
Retangulo dentro_do_recorte(const Quadro& q, Retangulo r) {
  if (!q.recorte) return r;
  const Retangulo& c = *q.recorte;
  return {std::max(r.x0, c.x0), std::max(r.y0, c.y0), std::min(r.x1, c.x1), std::min(r.y1, c.y1)};
}

// Null when the index is out of range or the slot is empty. The pointer refers into `interface`
// and is valid only while that font stays in place.
const Fonte* fonte_da_interface(const interface::Interface& interface, std::uint64_t indice) {
  if (indice >= interface.fontes.size()) return nullptr;
  const auto& f = interface.fontes[indice];
  return f ? &*f : nullptr;
}

// Exchanges the two colours of a one-bit picture: 0 becomes 15 and any other value becomes 0.
void inverter_um_bit(formats::bitmap::Bitmap& b) {
  for (std::uint8_t& p : b.pixels) p = p == 0 ? 15 : 0;
}

}  // namespace

RetangulosPopup retangulo_popup(Retangulo area, const PopupInfo& popup, I64 altura_texto,
                                const ConfigPopup& config) {
  const I64 h = I64{area.y1} - area.y0 + config.ajuste_area[1];
  const I64 w = I64{area.x1} - area.x0 + config.ajuste_area[0];
  const I64 hh = altura_texto + config.altura_extra;
  const I64 l = I64{config.moldura[1]} + config.margem;
  const auto n = static_cast<I64>(config.cores_moldura.size());
  // The pop-up goes 4 below the hot spot if it fits there with 10 to spare, else 4 above it. With
  // h = 300 and hh = 50, a spot at 80..100 passes (290 >= 154) and gives t = 104; one at 220..240
  // fails (290 < 294) and gives t = 166. The frame and margin `l` are then taken off.
  I64 t = h - 10 >= I64{popup.base} + hh + 4 ? I64{popup.base} + 4 : I64{popup.topo} - hh - 4;
  t -= l;
  if (t < 0) {
    t = 0;
  } else if (t + hh + 2 * l > h) {
    t = h - hh - 2 * l;
  }
  // Half the width, centred on the hot spot, unless an edge is nearer than 4. With w = 400, x =
  // 200 gives 100..300, x = 50 gives 4..212 and x = 350 gives 188..396, so a pop-up pushed to an
  // edge is 8 wider.
  const I64 q = w / 4;
  I64 esquerda = popup.x - q;
  I64 direita = popup.x + q;
  if (esquerda < 4) {
    esquerda = 4;
    direita = w / 2 + 12;
  }
  if (direita > w - 4) {
    direita = w - 4;
    esquerda = w - w / 2 - 12;
  }
  const I64 x = I64{area.x0} + config.deslocamento_area[0];
  const I64 y = I64{area.y0} + config.deslocamento_area[1];
  const I64 ex = x + esquerda - config.moldura[0] - config.margem;
  // The text area starts inside the margin and one pixel per frame colour: a margin of 3 and 2
  // colours put it 5 in from the outer edge.
  const I64 ix = ex + config.margem + n;
  const I64 iy = y + t + config.margem + n;
  return {retangulo(ex, y + t, x + direita, y + t + hh + 2 * l),
          retangulo(ix, iy, ix + (direita - esquerda), iy + hh)};
}

JanelaInfo JanelaInfo::nova(ConfigInfo config) {
  JanelaInfo j;
  j.config = std::move(config);
  // Runs after the config is in place, because it takes the ring size and the first card from it.
  j.reiniciar();
  return j;
}

void JanelaInfo::reiniciar() {
  // The ring has at least one slot, so the indexing here and the remainders in clique are always
  // defined. The upper bound also covers a config that did not come through ler_json.
  const std::uint64_t r = std::clamp<std::uint64_t>(config.tamanho_historico, 1, kMaximoHistorico);
  // Zero marks an empty slot, which is where going back stops.
  historico.assign(static_cast<std::size_t>(r), 0);
  atual = static_cast<std::int16_t>(config.carta_inicial);
  historico[0] = atual;
  posicao = 0;
  carta.reset();
  popup.reset();
}

// Gives a message on failure and nothing on success or when the card is already loaded. After a
// failure `carta` stays empty, so the next call tries again.
std::optional<std::string> JanelaInfo::carregar_carta(const LerObjeto& ler) {
  if (carta) return std::nullopt;
  auto c = ler_carta(ler, config, atual);
  if (!c) return fmt::format("info: card {}: {}", atual, c.error());
  carta = std::move(*c);
  return std::nullopt;
}

std::optional<std::string> JanelaInfo::carregar_carta(const recursos::Recursos& recursos) {
  return carregar_carta(leitor_do_hub(recursos));
}

bool JanelaInfo::clique(std::int32_t x, std::int32_t y) {
  if (!carta || historico.empty()) return false;
  const PontoQuente* alvo = nullptr;
  for (const ElementoCarta& e : carta->elementos) {
    const auto* f = std::get_if<Figura>(&e);
    if (f == nullptr) continue;
    for (const PontoQuente& p : f->pontos) {
      // Left and top are inside, right and bottom outside, so adjoining spots do not overlap. The
      // first match in stored order wins.
      if (p.esquerda <= x && x < p.direita && p.topo <= y && y < p.base) {
        alvo = &p;
        break;
      }
    }
    if (alvo != nullptr) break;
  }
  if (alvo == nullptr) return false;
  const std::size_t r = historico.size();
  if (alvo->alvo == 1) {
    // Adding r before the subtraction keeps the unsigned index from wrapping below zero: with r =
    // 4, slot 0 steps back to slot 3.
    const std::size_t i = (posicao + r - 1) % r;
    if (historico[i] == 0) return false;
    posicao = i;
    // Compared before `atual` is overwritten. The card is dropped even when the id is the same and
    // the result is false, so it has to be loaded again in either case.
    const bool mudou = historico[i] != atual;
    atual = historico[i];
    carta.reset();
    return mudou;
  }
  if (alvo->alvo <= 0) {
    popup = PopupInfo{.x = alvo->esquerda + (alvo->direita - alvo->esquerda) / 2,
                      .topo = alvo->topo,
                      .base = alvo->base,
                      .texto = static_cast<std::int16_t>(-static_cast<std::int32_t>(alvo->alvo))};
    return true;
  }
  // Copied out because `alvo` points into `carta`, which is destroyed below.
  const std::int16_t destino = alvo->alvo;
  posicao = (posicao + 1) % r;
  historico[posicao] = destino;
  // Empties the slot after the new card so that going back cannot run round the ring. With r = 4
  // and a new card in slot 0, slot 1 is cleared and only slots 3 and 2 can still be reached; a
  // ring of r slots thus goes back at most r - 2 cards.
  historico[(posicao + 1) % r] = 0;
  atual = destino;
  carta.reset();
  return true;
}

void JanelaInfo::desenhar(Quadro& quadro, const LerObjeto& ler,
                          const interface::Interface& interface, Retangulo area) const {
  const Retangulo& a = area;
  // Starts one row down, leaving the top row of the area as it was.
  quadro.preencher(retangulo(a.x0, I64{a.y0} + 1, a.x1, a.y1), config.cor_fundo, config.cor_fundo);
  if (!carta) return;
  const Fonte* normal = fonte_da_interface(interface, config.fonte_texto);
  const Fonte* negrito = fonte_da_interface(interface, config.fonte_destaque);
  // The normal font stands in for a missing bold one; without a normal font no text and no pop-up
  // is drawn.
  if (negrito == nullptr) negrito = normal;

  const std::optional<Retangulo> recorte = quadro.recorte;
  quadro.recorte = dentro_do_recorte(quadro, a);
  for (const ElementoCarta& e : carta->elementos) {
    if (const auto* f = std::get_if<Figura>(&e)) {
      const auto bruto = ler(static_cast<std::uint16_t>(f->imagem), kTipoBitmap);
      // A picture that cannot be read or decoded is left out and the rest of the card is still
      // drawn.
      if (!bruto) continue;
      auto imagem = formats::bitmap::decodificar(*bruto);
      if (!imagem) continue;
      // Byte 2 of the object as stored, packed or not, is taken for the format byte.
      if (config.inverter_mono && bruto->size() > 2 && (*bruto)[2] == kFormatoUmBit)
        inverter_um_bit(*imagem);
      quadro.desenhar(*imagem, static_cast<std::int32_t>(I64{a.x0} + f->x),
                      static_cast<std::int32_t>(I64{a.y0} + f->y));
    } else if (const auto* t = std::get_if<Texto>(&e); t != nullptr && normal != nullptr) {
      const Retangulo r = retangulo(I64{a.x0} + t->esquerda, I64{a.y0} + t->topo,
                                    I64{a.x0} + t->direita, I64{a.y0} + t->base);
      // Each text starts from the top-left of the same rectangle, not below the one before it.
      for (const std::int16_t id : t->textos) {
        if (const auto texto = ler_texto_estilizado(ler, config, id))
          desenhar_texto(config, quadro, *normal, *negrito, *texto, r);
      }
    }
  }
  // Restored before the early returns below, so the caller gets its own clip back on every path.
  // The pop-up's frame is held by that clip alone, not by the area.
  quadro.recorte = recorte;

  if (!popup || normal == nullptr) return;
  const auto texto = ler_texto_estilizado(ler, config, popup->texto);
  if (!texto) return;
  const FontesTexto fontes{*normal, *negrito};
  const auto largura = static_cast<std::int32_t>(
      std::clamp<I64>((I64{a.x1} - a.x0 + config.popup.ajuste_area[0]) / 2, INT32_MIN, INT32_MAX));
  // The lines are counted first, at half the adjusted width, because the pop-up's height and so
  // its place depend on them.
  const I64 th = static_cast<I64>(contar_linhas(*texto, largura, fontes)) * altura_linha(fontes);
  const RetangulosPopup rp = retangulo_popup(a, *popup, th, config.popup);
  Retangulo r = rp.externo;
  for (const std::uint8_t cor : config.popup.cores_moldura) {
    // Once the rectangle has shrunk to nothing on both axes the rings draw nothing more.
    if (r.x0 > r.x1 && r.y0 > r.y1) break;
    quadro.contorno(r, cor);
    // Each ring is one pixel thick: after three colours, a rectangle 10,10,60,40 has shrunk to
    // 13,13,57,37, which is what gets filled.
    r = retangulo(I64{r.x0} + 1, I64{r.y0} + 1, I64{r.x1} - 1, I64{r.y1} - 1);
  }
  quadro.preencher(r, config.popup.cor_fundo, config.popup.cor_fundo);
  // The text is laid out in rp.interno but clipped to the filled part, so it cannot draw over the
  // rings.
  quadro.recorte = dentro_do_recorte(quadro, r);
  desenhar_texto(config, quadro, *normal, *negrito, *texto, rp.interno);
  quadro.recorte = recorte;
}

void JanelaInfo::desenhar(Quadro& quadro, const recursos::Recursos& recursos,
                          const interface::Interface& interface, Retangulo area) const {
  desenhar(quadro, leitor_do_hub(recursos), interface, area);
}

}  // namespace engine::core::info
