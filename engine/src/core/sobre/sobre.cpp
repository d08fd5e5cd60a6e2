/*
 * Prepares and draws the about box, which shows a figure or, while the state's ativo is set, lines
 * of text in the figure's place. preparar builds the Pisca state from the string list and the
 * font; JanelaSobre::desenhar then draws a frame from that state without changing it, taking passo
 * as the scroll offset in pixels, so the text moves up as it grows. desenhar_aneis adds the
 * frame's rings, and has to get the same slot, layout and offset as the window to line up with it.
 */
#include "core/sobre/sobre.hpp"

#include <algorithm>

#include "core/telas/telas.hpp"

namespace engine::core::sobre {

namespace {

std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// Null for a slot past the end or one without a font. The pointer leads into interface, so it
// holds only while that font stays in place.
const formats::fonte::Fonte* fonte_do_slot(const interface::Interface& interface,
                                           std::uint64_t slot) {
  if (slot >= interface.fontes.size() || !interface.fontes[slot]) return nullptr;
  return &*interface.fontes[slot];
}

}  // namespace

controles::Pisca preparar(const recursos::Recursos& recursos, const interface::Interface& interface,
                          const ConfigSobre& config, std::uint64_t agora_ms, bool pausado) {
  controles::Pisca p;
  p.inicio_ms = agora_ms;
  const std::size_t n = recursos.lista_de_textos(config.lista).size();
  p.linhas = static_cast<std::uint32_t>(std::min<std::size_t>(n, UINT32_MAX));
  const auto* fonte = fonte_do_slot(interface, config.fonte);
  // At least 1 even for a font of height 0, because drawing divides the scroll offset by the line
  // height.
  p.altura_linha = fonte ? static_cast<std::uint32_t>(std::max<std::size_t>(
                               std::min<std::size_t>(fonte->altura(), UINT32_MAX), 1))
                         : kAlturaSemFonte;
  p.pausa_anterior = pausado;
  return p;
}

void desenhar_aneis(formats::quadro::Quadro& quadro, const interface::Interface& interface,
                    std::uint16_t slot, const formats::janela::LayoutJanela& modelo,
                    std::array<std::int16_t, 2> ajuste, const MolduraDialogo& moldura) {
  const auto p = interface::Interface::posicao_janela(interface, slot, modelo);
  if (!p || !p->externo || moldura.espessura <= 0) return;
  const std::int64_t x0 = p->externo->x0 + std::int64_t{ajuste[0]};
  const std::int64_t y0 = p->externo->y0 + std::int64_t{ajuste[1]};
  const std::int64_t x1 = p->externo->x1 + std::int64_t{ajuste[0]};
  const std::int64_t y1 = p->externo->y1 + std::int64_t{ajuste[1]};
  // Each ring lies one pixel further in: an outer box of 10, 10, 110, 60 without offset gives 11,
  // 11, 108, 58 and then 12, 12, 107, 57.
  for (std::int64_t i = 1; i <= moldura.espessura; ++i)
    quadro.contorno({s16(x0 + i), s16(y0 + i), s16(x1 - 1 - i), s16(y1 - 1 - i)}, moldura.cor);
}

Resultado<std::vector<std::string>> JanelaSobre::desenhar(formats::quadro::Quadro& quadro,
                                                          const controles::Pisca& estado,
                                                          const recursos::Recursos& recursos,
                                                          const interface::Interface& interface,
                                                          const ConfigSobre& config) {
  auto modelo = telas::carregar_modelo(recursos, config.janela);
  if (!modelo) return std::unexpected(std::move(modelo).error());
  const bool texto = estado.ativo;
  // The flag has to be cleared before the window is drawn. The figure is then gone in the text
  // phase even when no font is found, and its rectangle can still be looked up by name below.
  if (texto)
    for (auto& e : modelo->elementos)
      if (e.nome == config.objeto_figura)
        e.flags &= static_cast<std::uint16_t>(~formats::janela::kFlagVisivel);
  auto avisos = telas::desenhar_janela(quadro, recursos, interface, config.janela, *modelo,
                                       config.ajuste[0], config.ajuste[1]);
  if (!avisos) return avisos;
  desenhar_aneis(quadro, interface, config.janela, *modelo, config.ajuste, config.moldura);
  if (!texto) return avisos;

  const auto* fonte = fonte_do_slot(interface, config.fonte);
  if (fonte == nullptr) return avisos;
  const auto objeto = telas::retangulo_do_objeto(
      interface, config.janela, *modelo, config.objeto_figura, config.ajuste[0], config.ajuste[1]);
  if (!objeto) return std::unexpected(objeto.error());
  const auto [r, indice_cor] = *objeto;
  // These two stand when the object's colour index lies beyond interface.cores.
  std::uint8_t tinta = 0;
  std::uint8_t fundo = 8;
  if (indice_cor < interface.cores.size()) {
    tinta = interface.cores[indice_cor].tinta;
    fundo = interface.cores[indice_cor].fundo;
  }
  const std::vector<Bytes> linhas = recursos.lista_de_textos(config.lista);

  // The first and last lines may stick out of the rectangle, so the clip is narrowed to it. A
  // return added between here and the restore would leave later drawing cut to the text area.
  const auto antes = quadro.recorte;
  quadro.recorte = r;
  quadro.preencher(r, fundo, fundo);
  const std::int64_t h = std::max<std::uint32_t>(estado.altura_linha, 1);
  std::uint64_t k = estado.passo / static_cast<std::uint64_t>(h);
  for (std::int64_t y = r.y0 - static_cast<std::int64_t>(estado.passo % h); y < r.y1; y += h, ++k) {
    if (k >= linhas.size() || linhas[k].empty()) continue;
    quadro.escrever({r.x0, s16(y), r.x1, s16(y + h)}, *fonte, linhas[k], 3, tinta, fundo);
  }
  quadro.recorte = antes;
  return avisos;
}

}  // namespace engine::core::sobre
