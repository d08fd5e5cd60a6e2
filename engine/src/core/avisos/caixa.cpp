/*
 * Draws the message box and chooses which drawing serves the notice at the head of the queue.
 * desenhar_caixa measures the text and picture first, derives both rectangles from those sizes,
 * and only then paints the band, interior, picture, lines and click label. A missing text or
 * picture becomes an alert and the box still appears, while a missing template, main font or named
 * element ends in an error. Avisos::desenhar_atual draws any animation left open before the head
 * notice, and returns the area where a press counts together with the alerts.
 */
#include "core/avisos/caixa.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/avisos/amarela.hpp"
#include "core/avisos/avisos.hpp"
#include "core/avisos/fim_de_jogo.hpp"
#include "core/avisos/quadro_animado.hpp"
#include "core/interface.hpp"
#include "core/telas/telas.hpp"
#include "formats/texto.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::avisos {

namespace {

using formats::fonte::Fonte;
using formats::janela::ElementoJanela;
using formats::janela::LayoutJanela;
using I64 = std::int64_t;

constexpr std::uint8_t kAlinhamentoCentrado = 3;
constexpr std::uint8_t kTextoPadrao = 0;
constexpr std::uint8_t kFundoPadrao = 15;

// Narrows modulo 65536 by way of the unsigned type, so an oversized coordinate wraps instead of
// saturating: 40000 becomes -25536.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

Retangulo retangulo(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {s16(x0), s16(y0), s16(x1), s16(y1)};
}

// ⌊a / 2⌋, rounding down also below zero.
constexpr I64 metade_piso(I64 a) {
  // A shift instead of a division: -3 gives -2, where -3 / 2 would give -1.
  return a >> 1;
}

// The first element with that name, or null. The pointer leads into `modelo`, which must outlive
// it.
const ElementoJanela* elemento(const LayoutJanela& modelo, std::string_view nome) {
  const auto e = std::ranges::find(modelo.elementos, nome, &ElementoJanela::nome);
  return e == modelo.elementos.end() ? nullptr : &*e;
}

// Null both for a number past the table and for an empty slot, so callers need one test only.
const Fonte* fonte_da_interface(const interface::Interface& interface, std::uint64_t i) {
  return i < interface.fontes.size() && interface.fontes[i] ? &*interface.fontes[i] : nullptr;
}

// The font number of a text element: byte 40, where kind 18 keeps it too.
std::uint8_t numero_da_fonte(const ElementoJanela& e) {
  if (const auto* t = std::get_if<formats::janela::Texto>(&e.controle)) return t->fonte;
  return e.extra;
}

}  // namespace

Resultado<LayoutCaixa> desenhar_caixa(Quadro& tela, const recursos::Recursos& recursos,
                                      const interface::Interface& interface,
                                      const ConfigQuadro& config, std::uint16_t texto,
                                      bool tem_imagem, std::uint16_t imagem) {
  auto modelo = telas::carregar_modelo(recursos, config.janela);
  if (!modelo) return falha(std::move(modelo).error());
  const Fonte* fonte = fonte_da_interface(interface, config.fonte);
  if (fonte == nullptr) return falha("font {} missing", config.fonte);

  LayoutCaixa caixa;
  const auto linhas = recursos.lista_de_textos(texto);
  // With no lines the widest line stays 0, and the box falls back to the minimum width.
  if (linhas.empty()) caixa.alertas.push_back(fmt::format("text SHARED 4/{} missing", texto));
  std::optional<formats::bitmap::Bitmap> figura;
  if (tem_imagem) {
    auto lida = ler_bitmap(recursos, imagem);
    if (lida) {
      figura = std::move(*lida);
    } else {
      // `figura` stays empty here, so the picture adds nothing to the height and is not drawn.
      caixa.alertas.push_back(fmt::format("bitmap {}: {}", imagem, lida.error()));
    }
  }

  // Widths and heights from the game's files stay far inside 64 bits.
  const I64 h = static_cast<I64>(fonte->altura());
  I64 mais_larga = 0;
  for (const auto& l : linhas)
    mais_larga = std::max(mais_larga, static_cast<I64>(fonte->largura(l)));
  const I64 largura_texto = std::max<I64>(config.largura_minima, mais_larga);
  const I64 cw = largura_texto + config.folga_largura;
  // Three lines of height 12 with folga_altura 10 give 46; a picture 40 high with espaco_imagem 6
  // raises that to 92.
  I64 ch = static_cast<I64>(linhas.size()) * h + config.folga_altura;
  if (figura) ch += static_cast<I64>(figura->altura) + config.espaco_imagem;
  const I64 w = static_cast<I64>(tela.largura);
  const I64 a = interface.moldura.faixa.altura;
  const I64 x0 = metade_piso(w - cw) + config.recuo_interior[0];
  // Centres in the space below the strip: with a screen height of 480, a strip of 20 and ch = 100,
  // half of 360 is 180, so y0 is 200 plus the inset.
  const I64 y0 = a + config.recuo_interior[1] + metade_piso(static_cast<I64>(tela.altura) - ch - a);
  // The centring above used cw and ch, so this increase extends the box to the right and downward
  // only.
  const I64 bw = cw + config.acrescimo_interior[0];
  const I64 bh = ch + config.acrescimo_interior[1];
  const I64 b = interface.moldura.borda.largura;
  caixa.interno = retangulo(x0, y0, x0 + bw, y0 + bh);
  caixa.externo = retangulo(x0 - b, y0 - b, x0 + bw + b, y0 + bh + b);
  caixa.largura_texto =
      static_cast<std::int32_t>(std::clamp<I64>(largura_texto, INT32_MIN, INT32_MAX));

  const auto& borda = interface.moldura.borda;
  const std::uint8_t cor_banda = config.cor_borda.value_or(borda.cor);
  const Retangulo& e = caixa.externo;
  tela.preencher(e, cor_banda, cor_banda);
  // The outline takes its far corner one less than the filled rectangle: a band ending at 305 is
  // outlined to 304.
  tela.contorno({e.x0, e.y0, s16(I64{e.x1} - 1), s16(I64{e.y1} - 1)}, borda.cor_externa);

  const ElementoJanela* elemento_texto = elemento(*modelo, config.objeto_texto);
  // This return comes before the clip is changed, so there is nothing to restore.
  if (elemento_texto == nullptr) return falha("object {} does not exist", config.objeto_texto);
  std::uint8_t tinta = kTextoPadrao;
  std::uint8_t fundo = kFundoPadrao;
  std::uint8_t fundo_impar = kFundoPadrao;
  // A colour index past the palette keeps the default ink and backgrounds set above.
  if (elemento_texto->cor < interface.cores.size()) {
    const auto& c = interface.cores[elemento_texto->cor];
    tinta = c.tinta;
    fundo = c.fundo;
    fundo_impar = c.fundo_impar;
  }
  tela.preencher(caixa.interno, fundo, fundo_impar);
  const auto recorte = tela.recorte;
  // Text and picture are cut at the interior from here on. Each later return must put the saved
  // clip back, or the caller's next drawing would be cut too.
  tela.recorte = caixa.interno;
  // trunc((2·X0 + BW - w) / 2): C++ division truncates toward zero.
  const auto centrado = [&](I64 largura) { return (2 * x0 + bw - largura) / 2; };

  // With y0 = 200, a gap of 6 and a picture 40 high, the first line starts at 246.
  I64 y = y0 + config.espaco_imagem;
  if (figura) {
    tela.desenhar(*figura,
                  static_cast<std::int32_t>(s16(centrado(static_cast<I64>(figura->largura)))),
                  static_cast<std::int32_t>(s16(y0)));
    y += static_cast<I64>(figura->altura);
  }
  for (const auto& l : linhas) {
    const I64 x = centrado(static_cast<I64>(fonte->largura(l)));
    tela.escrever(retangulo(x, y, x + static_cast<I64>(fonte->largura(l)), y + h), *fonte, l,
                  kAlinhamentoCentrado, tinta, fundo);
    y += h;
  }

  const ElementoJanela* clique = elemento(*modelo, config.objeto_clique);
  if (clique == nullptr) {
    tela.recorte = recorte;
    return falha("object {} does not exist", config.objeto_clique);
  }
  if (const std::string* rotulo = clique->texto()) {
    // An index past the palette leaves the label in the colours of the message text.
    if (clique->cor < interface.cores.size()) {
      tinta = interface.cores[clique->cor].tinta;
      fundo = interface.cores[clique->cor].fundo;
    }
    // Unlike the main font, a missing label font is no error: the label is left out and the box
    // succeeds.
    if (const Fonte* f = fonte_da_interface(interface, numero_da_fonte(*clique))) {
      const Bytes bytes = formats::texto::codificar_para_fonte(*rotulo, *f);
      const I64 w2 = static_cast<I64>(f->largura(bytes));
      const I64 h2 = static_cast<I64>(f->altura());
      // The added 1 rounds an odd remainder up, where `centrado` drops it: x0 = 100, bw = 200 and
      // a width of 51 give 175 here and 174 there.
      const I64 x2 = (2 * x0 + bw - w2 + 1) / 2;
      // The distance runs from the interior's bottom edge up to the label's top, so the label's
      // own height plays no part.
      const I64 y2 = y0 + bh - config.clique_acima_da_base;
      tela.escrever(retangulo(x2, y2, x2 + w2, y2 + h2), *f, bytes, kAlinhamentoCentrado, tinta,
                    fundo);
    }
  }
  tela.recorte = recorte;
  return caixa;
}

Resultado<ResultadoDesenhoAviso> Avisos::desenhar_atual(Quadro& tela,
                                                        const recursos::Recursos& recursos,
                                                        const interface::Interface& interface,
                                                        const Avisos& avisos) {
  // Drawn first, so that the head notice lands on top of it.
  if (avisos.animacao_aberta) {
    auto aberta = desenhar_quadro_animado(tela, recursos, avisos, *avisos.animacao_aberta,
                                          avisos.fila.empty());
    if (!aberta) return falha(std::move(aberta).error());
  }
  ResultadoDesenhoAviso r;
  const Aviso* cabeca = avisos.atual();
  if (cabeca == nullptr) return r;
  const auto& config = avisos.config;

  if (const auto* c = cabeca->como<Aviso::Caixa>()) {
    auto caixa = desenhar_caixa(tela, recursos, interface, config.quadro, c->texto,
                                c->tem_imagem != 0, c->imagem);
    if (!caixa) return falha(std::move(caixa).error());
    r.clique = caixa->interno;
    r.alertas = std::move(caixa->alertas);
    return r;
  }
  if (const auto* f = cabeca->como<Aviso::FimDeJogo>()) {
    auto fim = desenhar_fim_de_jogo(tela, recursos, interface, config.fim_de_jogo, f->tipo_jogo,
                                    f->venceu != 0, f->pontos);
    if (!fim) return falha(std::move(fim).error());
    r.clique = fim->clique;
    r.alertas = std::move(fim->alertas);
    return r;
  }
  if (const auto* q = cabeca->como<Aviso::QuadroAmarela>()) {
    const auto atual = avisos.sequencia_atual();
    if (!atual) return falha("yellow ant frame has no configuration");
    const auto& seq = atual->sequencia;
    std::optional<Sobreposta> sobreposta;
    // Needs both the state flag and an overlay in the sequence; otherwise the frame is drawn
    // without one.
    if (avisos.sobreposta_mostrada && seq.sobreposta)
      sobreposta = Sobreposta{*seq.sobreposta, seq.deslocamento};
    const auto [dx, dy] = seq.ajuste;
    auto moldura =
        desenhar_quadro_amarela(tela, recursos, atual->quadro, q->chave, dx, dy, sobreposta);
    if (!moldura) return falha(std::move(moldura).error());
    if (seq.texto) {
      const auto [x, y] = atual->quadro.imagem_em;
      escrever_texto_amarela(tela, recursos, interface, x, y, dx, dy, *seq.texto, q->valor);
    }
    r.clique = *moldura;
    return r;
  }
  // An animation: any press skips a phase, wherever it falls.
  if (!avisos.animacao) return r;
  // During the initial wait nothing is painted, yet the click area below is still returned.
  if (avisos.animacao->fase != FaseAnimacao::espera_antes) {
    auto quadro = desenhar_quadro_animado(tela, recursos, avisos, *avisos.animacao, true);
    if (!quadro) return falha(std::move(quadro).error());
  }
  const auto lado = [](std::size_t n) {
    // Limited before the cast: a side of 40000 becomes 32767, where a bare cast would turn it
    // negative.
    return static_cast<std::int16_t>(std::min<std::size_t>(n, INT16_MAX));
  };
  r.clique = Retangulo{0, 0, lado(tela.largura), lado(tela.altura)};
  return r;
}

}  // namespace engine::core::avisos
