/*
 * Works out where the virtual picture and its emulated border land in the window, and maps mouse
 * input back. In a turn novo_tamanho_minimo must run before aplicar_geometria, since it compares
 * the new border with the one the last geometry stored. The drawing and mouse functions then read
 * the same GeometriaVideo, so they agree on positions. Window units times razao give output
 * pixels, and output pixels divided by escala give virtual ones.
 */
#include "core/apresentacao.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::core::video {

namespace {

using moldura::mais_proximo_saturado;
using moldura::piso_saturado;

// SDL is handed coordinates within this range.
constexpr std::int64_t LIMITE_SDL = std::int64_t{1} << 30;

// Two values in this range differ by at most 2^31 - 1, so retangulo_sdl can subtract its edges in
// 32 bits without overflow.
std::int32_t para_sdl(std::int32_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -LIMITE_SDL, LIMITE_SDL - 1));
}

std::int32_t saturar_32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::optional<RetanguloSaida> retangulo_sdl(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                            std::int32_t y1) {
  x0 = para_sdl(x0);
  y0 = para_sdl(y0);
  x1 = para_sdl(x1);
  y1 = para_sdl(y1);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return std::nullopt;
  return RetanguloSaida{x0, y0, x1 - x0, y1 - y0};
}

// A frame coordinate u of an extent of n frame pixels in output pixels, measured from the nearer
// edge of the usable area, as the hit test measures it.
std::int32_t saida_da_moldura(std::int32_t u, std::int32_t n, double inset, double disponivel,
                              double escala) {
  // Each half is anchored to its own edge, so leftover pixels fall in the middle. With n 100,
  // escala 2, inset 0 and 201 pixels available, u 2 lands at 4, while u 98 lands at 201 - 2 * 2 =
  // 197 and not at 196.
  if (2 * std::int64_t{u} <= n) return mais_proximo_saturado(inset + u * escala);
  return mais_proximo_saturado(inset + disponivel - (std::int64_t{n} - u) * escala);
}

}  // namespace

EstadoVideo estado_com_moldura(ConfigMolduraPrincipal moldura, EstadoTesteClique& compartilhado,
                               std::uint32_t largura_virtual, std::uint32_t altura_virtual,
                               bool escala_inteira, std::vector<Rgb> paleta) {
  EstadoVideo e;
  e.paleta = std::move(paleta);
  e.moldura = std::move(moldura);
  e.compartilhado = &compartilhado;
  e.largura_virtual = largura_virtual;
  e.altura_virtual = altura_virtual;
  e.escala_inteira = escala_inteira;
  e.geometria.borda = -1;
  return e;
}

std::int32_t borda_da_vez(const ConfigMolduraPrincipal& moldura, bool maximizada) {
  if (maximizada) return 0;
  return std::max<std::int32_t>(moldura.borda.espessura, 0);
}

Tamanho tamanho_minimo(std::uint32_t largura_virtual, std::uint32_t altura_virtual,
                       std::int32_t borda) {
  // Summed in 64 bits, as the picture's size alone may exceed a signed 32-bit value; 640 by 480
  // with a border of 4 gives 648 by 488.
  return {saturar_32(std::int64_t{largura_virtual} + 2 * std::int64_t{borda}),
          saturar_32(std::int64_t{altura_virtual} + 2 * std::int64_t{borda})};
}

std::optional<Tamanho> novo_tamanho_minimo(const EstadoVideo& estado, bool maximizada) {
  if (!estado.moldura) return std::nullopt;
  const std::int32_t t = borda_da_vez(*estado.moldura, maximizada);
  if (t == estado.geometria.borda) return std::nullopt;
  return tamanho_minimo(estado.largura_virtual, estado.altura_virtual, t);
}

GeometriaVideo calcular_geometria(std::int32_t borda, std::uint32_t largura_virtual,
                                  std::uint32_t altura_virtual, bool escala_inteira,
                                  const MedidasJanela& medidas) {
  const std::int32_t t = std::max(borda, 0);
  const Tamanho minimo = tamanho_minimo(largura_virtual, altura_virtual, t);
  const Tamanho saida = medidas.saida.value_or(minimo);
  // A window size of 0 divides as 1, so the ratios stay finite.
  const auto unidades = [](std::int32_t v) { return v == 0 ? 1.0 : static_cast<double>(v); };
  const auto razao_x = static_cast<float>(saida.largura / unidades(medidas.janela.largura));
  const auto razao_y = static_cast<float>(saida.altura / unidades(medidas.janela.altura));

  // The usable part of the window, in window coordinates.
  std::int64_t origem_x = 0, origem_y = 0;
  std::int64_t extensao_x = medidas.janela.largura, extensao_y = medidas.janela.altura;
  if (medidas.maximizada && medidas.posicao && medidas.area_util) {
    const auto& u = *medidas.area_util;
    const std::int64_t dx = std::int64_t{u.x} - medidas.posicao->x;
    const std::int64_t dy = std::int64_t{u.y} - medidas.posicao->y;
    // The origin is the near edge of the usable part and extensao, despite its name, the far edge
    // and not a length. A window at x -8, 1936 wide, over a usable area from 0 to 1920 has dx 8:
    // origin 8, far edge min(1936, 1928) = 1928, and so a usable width of 1920 once the inset is
    // taken off.
    origem_x = std::max<std::int64_t>(dx, 0);
    origem_y = std::max<std::int64_t>(dy, 0);
    extensao_x = std::min<std::int64_t>(medidas.janela.largura, dx + u.largura);
    extensao_y = std::min<std::int64_t>(medidas.janela.altura, dy + u.altura);
  }

  GeometriaVideo g;
  g.inset_x = static_cast<float>(static_cast<double>(origem_x) * razao_x);
  g.inset_y = static_cast<float>(static_cast<double>(origem_y) * razao_y);
  // At least one pixel, which keeps the scale above zero for the later divisions by it.
  g.disponivel_x =
      static_cast<float>(std::max(static_cast<double>(extensao_x) * razao_x - g.inset_x, 1.0));
  g.disponivel_y =
      static_cast<float>(std::max(static_cast<double>(extensao_y) * razao_y - g.inset_y, 1.0));
  g.razao_x = razao_x;
  g.razao_y = razao_y;
  g.largura_virtual = largura_virtual;
  g.altura_virtual = altura_virtual;
  g.borda = t;

  // An empty picture without a border counts as one pixel, so that the scale stays finite.
  const auto com_borda = [t](std::uint32_t v) {
    const double n = static_cast<double>(v) + 2.0 * t;
    return n > 0 ? n : 1.0;
  };
  double s = std::min(g.disponivel_x / com_borda(largura_virtual),
                      g.disponivel_y / com_borda(altura_virtual));
  // Rounding down applies only from 1 upwards, since a smaller scale would become 0. For 640 by
  // 480 with border 4 in 1300 by 1000 pixels, min(1300 / 648, 1000 / 488) is about 2.006 and
  // becomes 2.
  if (escala_inteira && s >= 1) s = std::floor(s);
  g.escala = static_cast<float>(s);

  const double bp = t * static_cast<double>(g.escala);
  const auto posicao = [&](float disponivel, std::uint32_t virtual_, float inset) {
    // Centres picture and border together, then steps over the border; the floor puts the picture
    // on a whole pixel. In the same example bp is 8 and, with no inset, x is (1300 - 16 - 1280) /
    // 2 + 8 = 10.
    return static_cast<float>(std::floor(
        (disponivel - 2 * bp - static_cast<double>(g.escala) * virtual_) / 2 + bp + inset));
  };
  g.imagem_x = posicao(g.disponivel_x, largura_virtual, g.inset_x);
  g.imagem_y = posicao(g.disponivel_y, altura_virtual, g.inset_y);
  return g;
}

void aplicar_geometria(EstadoVideo& estado, const MedidasJanela& medidas) {
  if (!estado.moldura) return;
  estado.geometria =
      calcular_geometria(borda_da_vez(*estado.moldura, medidas.maximizada), estado.largura_virtual,
                         estado.altura_virtual, estado.escala_inteira, medidas);
  if (estado.compartilhado) estado.compartilhado->atualizar(estado.geometria);
}

Rgb cor_da_paleta(std::span<const Rgb> paleta, std::uint8_t indice) {
  if (indice < paleta.size()) return paleta[indice];
  return {255, 0, 255};
}

std::vector<RetanguloPintado> borda_apresentada(const EstadoVideo& estado) {
  const GeometriaVideo& g = estado.geometria;
  // The -1 set by estado_com_moldura also stops here, before a scale not yet computed is divided
  // by.
  if (!estado.moldura || g.borda <= 0) return {};
  const double s = g.escala;
  // The frame spans the usable area, not just the picture, so the border stays at the window's
  // edges when the picture is letterboxed.
  const std::int32_t w = piso_saturado(g.disponivel_x / s);
  const std::int32_t h = piso_saturado(g.disponivel_y / s);
  std::vector<RetanguloPintado> r;
  for (const auto& peca : estado.moldura->retangulos_borda(w, h)) {
    const auto& p = peca.retangulo;
    const auto x = [&](std::int32_t u) {
      return saida_da_moldura(u, w, g.inset_x, g.disponivel_x, s);
    };
    const auto y = [&](std::int32_t u) {
      return saida_da_moldura(u, h, g.inset_y, g.disponivel_y, s);
    };
    if (auto ret = retangulo_sdl(x(p.x0), y(p.y0), x(p.x1), y(p.y1)))
      r.push_back({*ret, cor_da_paleta(estado.paleta, peca.cor)});
  }
  return r;
}

std::optional<RetanguloSaida> destino_da_imagem(const GeometriaVideo& g) {
  const double s = g.escala;
  return retangulo_sdl(mais_proximo_saturado(g.imagem_x), mais_proximo_saturado(g.imagem_y),
                       mais_proximo_saturado(g.largura_virtual * s + g.imagem_x),
                       mais_proximo_saturado(g.altura_virtual * s + g.imagem_y));
}

Ponto ponto_virtual(const GeometriaVideo& g, std::int32_t x, std::int32_t y) {
  const double s = g.escala;
  // Rounding down, not towards zero, keeps points just before the picture out of pixel 0: with
  // imagem_x 10, escala 2 and ratio 1, x 9 gives -0.5 and so -1, while x 10 and 11 give 0.
  return {piso_saturado((x * static_cast<double>(g.razao_x) - g.imagem_x) / s),
          piso_saturado((y * static_cast<double>(g.razao_y) - g.imagem_y) / s)};
}

Ponto movimento_virtual(const GeometriaVideo& g, std::int32_t dx, std::int32_t dy) {
  const double s = g.escala;
  // A relative motion has no origin, so imagem_x and imagem_y are left out; at escala 4 and ratio
  // 1 a dx of 3 is 0.75 and rounds to 1.
  return {mais_proximo_saturado(dx * static_cast<double>(g.razao_x) / s),
          mais_proximo_saturado(dy * static_cast<double>(g.razao_y) / s)};
}

}  // namespace engine::core::video
