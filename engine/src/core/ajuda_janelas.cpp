/*
 * Paints help-window widgets straight into a Quadro and keeps no state of its own: geometry,
 * scroll position and selection are passed on each call. The list drawer asks a callback for the
 * text of the rows it reaches and then paints the scroll bar; the span overload only wraps its
 * items in such a callback. Coordinates are widened to I64 before arithmetic, so that offsets and
 * row products do not wrap.
 */
#include "core/ajuda_janelas.hpp"

#include <algorithm>

#include "core/ajuda/desenho.hpp"
#include "core/ajuda/interno.hpp"
#include "formats/texto.hpp"

namespace engine::core::ajuda_janelas {

using namespace ajuda::interno;
namespace aj = ajuda;

void desenhar_lista(Quadro& quadro, const Fonte* fonte, const ConfigJanelasAjuda& janelas,
                    Retangulo r, bool com_barra, Retangulo barra, std::size_t n_itens,
                    const ItemLista& item, std::size_t topo, bool selecionavel,
                    std::size_t selecionado, bool foco) {
  const CoresJanelas& cores = janelas.cores;
  const I64 lx0 = r.x0;
  const I64 ly0 = r.y0;
  const I64 lx1 = r.x1;
  const I64 ly1 = r.y1;
  // At least 1, because h divides both the skipped-row count and the number of visible rows below.
  const I64 h = std::max<I64>(janelas.altura_item_lista, 1);
  aj::preencher(quadro, lx0, ly0, lx1, ly1, cores.fundo);
  aj::contorno(quadro, lx0, ly0, lx1 - 1, ly1 - 1, cores.linha);
  {
    aj::RecorteSalvo salvo(quadro);
    const I64 dir = com_barra ? I64{barra.x0} : lx1 - 1;
    aj::recortar(quadro, lx0 + 1, ly0 + 1, dir, ly1 - 1);
    if (topo < n_itens && ly0 + 1 < ly1 - 1) {
      // Rows above the clip are skipped without being walked.
      const I64 topo_visivel = std::max<I64>({ly0 + 1, quadro.recorte->y0, 0});
      const I64 fundo_visivel =
          std::min<I64>({ly1 - 1, quadro.recorte->y1, static_cast<I64>(quadro.altura)});
      // Whole rows hidden above the clip: with h 16 and the clip starting 35 pixels below the
      // first row, 35 / 16 skips 2 rows, and drawing begins with the third, which is still partly
      // visible. The min keeps i from passing n_itens.
      const auto pular = static_cast<std::size_t>(std::max<I64>(topo_visivel - (ly0 + 1), 0) / h);
      for (std::size_t i = topo + std::min(pular, n_itens - topo); i < n_itens; ++i) {
        const I64 ry = ly0 + 1 + static_cast<I64>(i - topo) * h;
        // Rows only go further down, so the first one at or below the visible bottom ends the
        // loop, and item is not called for the rest.
        if (ry >= fundo_visivel) break;
        std::uint8_t cor = cores.texto;
        if (selecionavel && i == selecionado) {
          aj::preencher(quadro, lx0 + 1, ry, dir, ry + h, cores.selecao);
          if (foco) quadro.contorno_pontilhado(ret(lx0 + 1, ry, dir, ry + h), cores.foco);
          cor = cores.texto_selecao;
        }
        if (fonte != nullptr) {
          aj::desenhar_texto(quadro, *fonte, lx0 + janelas.recuo_texto_lista,
                             aj::topo_centrado(ry, h, *fonte), item(i), cor);
        }
      }
    }
  }
  if (!com_barra) return;
  const I64 sx0 = barra.x0;
  const I64 sy0 = barra.y0;
  const I64 sx1 = barra.x1;
  const I64 sy1 = barra.y1;
  const I64 l = janelas.largura_barra_lista;
  aj::preencher(quadro, sx0, sy0, sx1, sy1, cores.face);
  aj::contorno(quadro, sx0, sy0, sx1 - 1, sy1 - 1, cores.linha);
  const Retangulo acima = ret(sx0 + 1, sy0 + 1, sx1 - 1, sy0 + l - 1);
  face_botao_dialogo(quadro, cores, acima);
  quadro.seta_rolagem(acima, 0, cores.linha);
  const Retangulo abaixo = ret(sx0 + 1, sy1 - l + 1, sx1 - 1, sy1 - 1);
  face_botao_dialogo(quadro, cores, abaixo);
  quadro.seta_rolagem(abaixo, 1, cores.linha);
  const I64 a = sy0 + l - 1;
  const I64 b = sy1 - l;
  aj::linha(quadro, sx0, a, sx1 - 1, a, cores.linha);
  aj::linha(quadro, sx0, b, sx1 - 1, b, cores.linha);
  const I64 visiveis = std::max<I64>(1, (ly1 - ly0 - 2) / h);
  const auto n = static_cast<I64>(n_itens);
  // Leaving here also keeps faixa at 1 or more, so the thumb's division is never by zero.
  if (visiveis >= n) return;
  const I64 faixa = n - visiveis;
  // Clamped so that a topo past the last page leaves the thumb at its lower end. The thumb sits at
  // t / faixa of its travel, rounded to nearest by adding half the divisor: with a 15, b 84 and l
  // 16 the travel is 53, so t 5 of faixa 10 gives (10 + 530) / 20 = 27 and yt 42.
  const I64 t = std::min<I64>(faixa, static_cast<I64>(std::min<std::size_t>(topo, n_itens)));
  // The products stay far inside 64 bits: every factor is a count of items or a 16-bit length.
  const I64 yt = a + (faixa + t * (b - l - a) * 2) / (2 * faixa);
  aj::contorno(quadro, sx0, yt, sx1 - 1, yt + l - 1, cores.linha);
  face_botao_dialogo(quadro, cores, ret(sx0 + 1, yt + 1, sx1 - 1, yt + l - 1));
}

void desenhar_lista(Quadro& quadro, const Fonte* fonte, const ConfigJanelasAjuda& janelas,
                    Retangulo r, bool com_barra, Retangulo barra, std::span<const Bytes> itens,
                    std::size_t topo, bool selecionavel, std::size_t selecionado, bool foco) {
  desenhar_lista(
      quadro, fonte, janelas, r, com_barra, barra, itens.size(),
      [itens](std::size_t i) { return itens[i]; }, topo, selecionavel, selecionado, foco);
}

void desenhar_titulo_dialogo(Quadro& quadro, const Fonte* fonte, const ConfigJanelasAjuda& janelas,
                             Retangulo legenda, Retangulo caixa, formats::Span texto, bool ativo,
                             std::uint8_t cor_ativa, std::uint8_t cor_texto_ativa) {
  const CoresJanelas& cores = janelas.cores;
  const I64 cx1 = legenda.x1;
  const I64 cy0 = legenda.y0;
  const I64 cy1 = legenda.y1;
  const I64 bx0 = caixa.x0;
  const I64 bx1 = caixa.x1;
  aj::preencher(quadro, legenda.x0, cy0, cx1, cy1, ativo ? cor_ativa : cores.titulo_inativo);
  aj::preencher(quadro, bx0, caixa.y0, bx1, caixa.y1, cores.face);
  aj::linha(quadro, bx1, cy0, bx1, cy1 - 1, cores.linha);
  aj::contorno(quadro, bx0 + 2, cy0 + 7, bx0 + 14, cy0 + 9, cores.linha);
  aj::preencher(quadro, bx0 + 3, cy0 + 8, bx0 + 14, cy0 + 9, cores.fundo);
  if (fonte == nullptr) return;
  const auto w = static_cast<I64>(fonte->largura(texto));
  // Centred text wider than the caption would start over the system box, so the clip holds it to
  // the area right of the dividing line.
  aj::RecorteSalvo salvo(quadro);
  aj::recortar(quadro, bx1 + 1, cy0, cx1, cy1);
  // With bx1 18, cx1 200 and w 60 the text starts at 159 / 2 = 79, leaving 60 pixels after the
  // dividing line and 61 at the right.
  aj::desenhar_texto(quadro, *fonte, (bx1 + cx1 - w + 1) / 2,
                     aj::topo_centrado(cy0, cy1 - cy0, *fonte), texto,
                     ativo ? cor_texto_ativa : cores.texto_titulo_inativo);
}

void face_botao_dialogo(Quadro& quadro, const CoresJanelas& cores, Retangulo r) {
  aj::face_em_relevo(quadro, r, cores.face, cores.luz, cores.sombra);
}

std::optional<char32_t> mnemonica(std::string_view texto) {
  return formats::texto::letra_mnemonica(texto);
}

Bytes titulo_do_topico(const Ajuda& ajuda, std::size_t indice) {
  // An index past the topics gives an empty title instead of an error, so titulos_dos_topicos
  // keeps one entry per index and its positions match those of indices.
  if (indice >= ajuda.arquivo_hlp.topicos.size()) return {};
  return formats::texto::para_latin1(ajuda.arquivo_hlp.topicos[indice].titulo);
}

std::vector<Bytes> titulos_dos_topicos(const Ajuda& ajuda, std::span<const std::size_t> indices) {
  std::vector<Bytes> titulos;
  titulos.reserve(indices.size());
  for (const std::size_t i : indices) titulos.push_back(titulo_do_topico(ajuda, i));
  return titulos;
}

}  // namespace engine::core::ajuda_janelas
