/*
 * Paints a framed picture, an optional overlay on it and a line of text, with positions wrapped to
 * 16 bits by `s16`. `desenhar_figura` decodes the bitmap, fills nested rectangles from the outside
 * in and draws the picture last; `desenhar_quadro_amarela` builds on the rectangles it returns.
 * Pictures and text are drawn under a temporary `recorte`, which replaces the caller's instead of
 * intersecting it and is put back afterwards.
 */
#include "core/avisos/amarela.hpp"

#include <algorithm>
#include <utility>

#include "core/interface.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::avisos {

namespace {

using I64 = std::int64_t;

constexpr std::uint8_t kTipoBitmap = 2;
constexpr std::uint8_t kAlinhamentoCentrado = 3;
// Colours used when the text's `cor` is not an index into the interface's colours.
constexpr std::uint8_t kTextoPadrao = 11;
constexpr std::uint8_t kFundoPadrao = 0;

// Keeps the low 16 bits and reads them as signed: 32767 + 1 becomes -32768.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

}  // namespace

Resultado<formats::bitmap::Bitmap> ler_bitmap(const recursos::Recursos& recursos,
                                              std::uint16_t id) {
  auto bytes = recursos.objeto(id, kTipoBitmap);
  if (!bytes) return falha(std::move(bytes).error());
  return formats::bitmap::decodificar_vec(std::move(*bytes));
}

Resultado<FiguraDesenhada> desenhar_figura(Quadro& quadro, const recursos::Recursos& recursos,
                                           const ConfigQuadroAmarela& config, std::uint16_t bitmap,
                                           std::int16_t dx, std::int16_t dy, bool ativa) {
  auto imagem = ler_bitmap(recursos, bitmap);
  if (!imagem) return falha(std::move(imagem).error());
  const I64 x = s16(I64{config.imagem_em[0]} + dx);
  const I64 y = s16(I64{config.imagem_em[1]} + dy);
  // x + w - 1 in 16 bits, not x + w: the clip and the fills leave the last column and row out.
  const auto fim = [](I64 inicio, std::size_t n) {
    // With x = 10 and a width of 100 the end is 109, and as it is exclusive, columns 10 to 108
    // show. The max keeps a zero size from ending before it starts.
    return s16(inicio + std::max<I64>(static_cast<I64>(n & 0xFFFF) - 1, 0));
  };
  const I64 x1 = fim(x, imagem->largura);
  const I64 y1 = fim(y, imagem->altura);
  const I64 b = config.borda;
  const auto crescido = [&](I64 d) {
    return Retangulo{s16(x - d), s16(y - d), s16(x1 + d), s16(y1 + d)};
  };
  // Each fill covers the middle of the one before, so this order matters. With b = 2 the ring
  // reaches 3 pixels out and the frame 2, leaving one pixel of ring in view.
  if (config.cor_externa)
    quadro.preencher(crescido(b + 1), *config.cor_externa, *config.cor_externa);
  const std::uint8_t cor =
      ativa || !config.cor_borda_inativa ? config.cor_borda : *config.cor_borda_inativa;
  const Retangulo moldura = crescido(b);
  quadro.preencher(moldura, cor, cor);
  const Retangulo area = crescido(0);
  const auto recorte = quadro.recorte;
  quadro.recorte = area;
  quadro.desenhar(*imagem, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
  quadro.recorte = recorte;
  return FiguraDesenhada{moldura, area};
}

Resultado<Retangulo> desenhar_quadro_amarela(Quadro& quadro, const recursos::Recursos& recursos,
                                             const ConfigQuadroAmarela& config,
                                             std::uint16_t imagem, std::int16_t dx, std::int16_t dy,
                                             std::optional<Sobreposta> sobreposta) {
  auto figura = desenhar_figura(quadro, recursos, config, imagem, dx, dy, true);
  if (!figura) return falha(std::move(figura).error());
  if (sobreposta) {
    auto por_cima = ler_bitmap(recursos, sobreposta->bitmap);
    // The framed picture is already on `quadro` at this point, so an error here does not mean that
    // nothing was drawn.
    if (!por_cima) return falha(std::move(por_cima).error());
    const auto& area = figura->imagem;
    const auto recorte = quadro.recorte;
    quadro.recorte = area;
    // The offset counts from the picture's corner, which already includes dx and dy.
    quadro.desenhar(*por_cima, s16(I64{area.x0} + sobreposta->deslocamento[0]),
                    s16(I64{area.y0} + sobreposta->deslocamento[1]));
    quadro.recorte = recorte;
  }
  return figura->moldura;
}

void escrever_texto_amarela(Quadro& quadro, const recursos::Recursos& recursos,
                            const interface::Interface& interface, std::int16_t x, std::int16_t y,
                            std::int16_t dx, std::int16_t dy, const TextoQuadroAmarela& texto,
                            std::uint16_t valor) {
  if (valor >= 0x8000) return;  // negative as a 16-bit number
  const auto lista = recursos.lista_de_textos(texto.lista);
  // primeiro + valor, without wrapping past the list.
  if (texto.primeiro >= lista.size() || valor >= lista.size() - texto.primeiro) return;
  // The index is in range here: with 10 entries and `primeiro` 7, values 0 to 2 get this far. The
  // first half of the test above also keeps its subtraction from going below zero.
  const auto& entrada = lista[texto.primeiro + valor];
  // A font slot can exist and still be empty, so both tests must come before the dereference.
  if (texto.fonte >= interface.fontes.size() || !interface.fontes[texto.fonte]) return;
  const auto& fonte = *interface.fontes[texto.fonte];
  std::uint8_t tinta = kTextoPadrao;
  std::uint8_t fundo = kFundoPadrao;
  if (texto.cor < interface.cores.size()) {
    tinta = interface.cores[texto.cor].tinta;
    fundo = interface.cores[texto.cor].fundo;
  }
  const I64 px = s16(I64{x} + dx);
  const I64 py = s16(I64{y} + dy);
  const auto& r = texto.retangulo;
  const I64 bx = s16(px + r[0]);
  const I64 by = s16(py + r[1]);
  // r[2] and r[3] are a width and a height, not a corner. For px = 100, py = 50 and r = {-5, 2,
  // 60, 12} the box is 95, 52, 155, 64.
  const Retangulo caixa{s16(bx), s16(by), s16(bx + r[2]), s16(by + r[3])};
  const auto recorte = quadro.recorte;
  // In that example the clip starts at x = 100, while the text is still laid out against the whole
  // box from 95.
  quadro.recorte = Retangulo{s16(std::max(bx, px)), s16(std::max(by, py)), caixa.x1, caixa.y1};
  quadro.escrever(caixa, fonte, entrada, kAlinhamentoCentrado, tinta, fundo);
  quadro.recorte = recorte;
}

}  // namespace engine::core::avisos
