/*
 * Loads window templates and paints them, finds their elements on the screen, and draws the frame
 * and title bar of game windows. A template's place comes from the interface's position table, and
 * both drawing and element lookup start from that same place and shift, so a found rectangle
 * matches what was painted. Coordinates are summed in wider integers and cut back to 16 bits.
 * Painting runs from back to front: fills, then outlines, then contents, so the order of calls
 * matters.
 */
#include "core/telas/telas.hpp"

#include <cstdint>
#include <optional>
#include <utility>

#include "formats/bitmap.hpp"

namespace engine::core::telas {

namespace {
constexpr std::uint8_t kTipoModelo = 0;
constexpr std::uint8_t kTipoNomes = 1;

// Keeps the low 16 bits and reads them as signed, so an overflowing coordinate wraps instead of
// stopping at the limit: 40,000 becomes -25,536.
std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

Retangulo deslocar(Retangulo r, std::int64_t dx, std::int64_t dy) {
  return {s16(r.x0 + dx), s16(r.y0 + dy), s16(r.x1 + dx), s16(r.y1 + dy)};
}

std::string sem_posicao(std::uint16_t slot) {
  return fmt::format("window {} has no position", slot);
}
}  // namespace

formats::janela::ProvedorDeBitmaps bitmap_do_banco(const recursos::Recursos& recursos,
                                                   std::vector<std::string>& avisos) {
  return [&recursos, &avisos](std::uint16_t id) -> std::optional<formats::bitmap::Bitmap> {
    auto bytes = recursos.objeto(id, 2);
    if (!bytes) {
      avisos.push_back(fmt::format("bitmap {}: {}", id, bytes.error()));
      return std::nullopt;
    }
    auto bitmap = formats::bitmap::decodificar_vec(std::move(*bytes));
    if (!bitmap) {
      avisos.push_back(fmt::format("bitmap {}: {}", id, bitmap.error()));
      return std::nullopt;
    }
    return std::move(*bitmap);
  };
}

// Only the template object is required. Whatever keeps the names from being read, the layout still
// loads, but its elements can then not be found by name.
Resultado<LayoutJanela> carregar_modelo(const recursos::Recursos& recursos, std::uint16_t id) {
  auto bytes = recursos.objeto(id, kTipoModelo);
  if (!bytes) return std::unexpected(std::move(bytes).error());
  // A template without its names object is read without names.
  const auto nomes = recursos.objeto(id, kTipoNomes);
  return LayoutJanela::ler(*bytes, nomes ? std::optional<formats::Span>(*nomes) : std::nullopt);
}

std::vector<std::string> desenhar_modelo(Quadro& quadro, const recursos::Recursos& recursos,
                                         const interface::Interface& interface,
                                         const LayoutJanela& modelo, std::int16_t x, std::int16_t y,
                                         std::optional<Retangulo> recorte) {
  // The clip is replaced, not narrowed, and an empty `recorte` draws unclipped. It is cleared
  // afterwards so that it does not cut later drawing on the same surface.
  quadro.recorte = recorte;
  std::vector<std::string> avisos;
  auto relatorio = LayoutJanela::desenhar(quadro, modelo, x, y, interface.cores,
                                          bitmap_do_banco(recursos, avisos), interface.fontes);
  quadro.recorte.reset();
  // The provider fills `avisos` while the template is being drawn, so the list can be appended
  // only now.
  for (auto& aviso : avisos) relatorio.push_back(std::move(aviso));
  return relatorio;
}

// A slot without a position fails before anything is painted. Otherwise the outer rectangle, the
// client rectangle and the drawing point all move by the same shift, which keeps the ring around
// its contents.
Resultado<std::vector<std::string>> desenhar_janela(Quadro& quadro,
                                                    const recursos::Recursos& recursos,
                                                    const interface::Interface& interface,
                                                    std::uint16_t slot, const LayoutJanela& modelo,
                                                    std::int16_t dx, std::int16_t dy) {
  auto p = interface::Interface::posicao_janela(interface, slot, modelo);
  if (!p) return falha(sem_posicao(slot));
  if (p->externo) p->externo = deslocar(*p->externo, dx, dy);
  if (p->cliente) p->cliente = deslocar(*p->cliente, dx, dy);
  p->x = s16(p->x + dx);
  p->y = s16(p->y + dy);

  const auto& moldura = interface.moldura;
  // The strip's band starts at the surface's left top corner and spans its width; the shift does
  // not move it.
  if (slot == moldura.faixa.janela) {
    const auto w = s16(static_cast<std::int64_t>(quadro.largura % 65536));
    quadro.preencher({0, 0, w, moldura.faixa.altura}, moldura.faixa.fundo, moldura.faixa.fundo);
  }
  if (p->externo) {
    const auto& r = *p->externo;
    // The whole outer rectangle is filled, and the template then goes on top clipped to the client
    // rectangle, so what remains visible around it is the ring.
    quadro.preencher(r, moldura.borda.cor, moldura.borda.cor);
    // `contorno` takes its last column and row as included, `preencher` as excluded, hence the -1:
    // a rectangle from 10 to 110 is outlined from 10 to 109.
    quadro.contorno({r.x0, r.y0, s16(r.x1 - 1), s16(r.y1 - 1)}, moldura.borda.cor_externa);
  }
  return desenhar_modelo(quadro, recursos, interface, modelo, p->x, p->y, p->cliente);
}

Resultado<std::vector<std::string>> desenhar_janela_por_id(Quadro& quadro,
                                                           const recursos::Recursos& recursos,
                                                           const interface::Interface& interface,
                                                           std::uint16_t id) {
  auto modelo = carregar_modelo(recursos, id);
  if (!modelo) return std::unexpected(std::move(modelo).error());
  return desenhar_janela(quadro, recursos, interface, id, *modelo, 0, 0);
}

Resultado<std::pair<Retangulo, std::uint8_t>> retangulo_do_objeto(
    const interface::Interface& interface, std::uint16_t slot, const LayoutJanela& modelo,
    std::string_view nome, std::int16_t dx, std::int16_t dy) {
  const auto p = interface::Interface::posicao_janela(interface, slot, modelo);
  if (!p) return falha(sem_posicao(slot));
  for (const auto& elemento : modelo.elementos) {
    if (elemento.nome != nome) continue;
    // Element 0 lands on the slot's point, so its own corner is subtracted to get the origin. With
    // the slot at x 100, a shift of 5 and element 0 at 20, the origin is 85, and an element at 50
    // appears at 135.
    const auto& e0 = modelo.elementos.front().retangulo;
    const std::int64_t ox = s16(p->x + dx - e0.x0);
    const std::int64_t oy = s16(p->y + dy - e0.y0);
    return std::pair{deslocar(elemento.retangulo, ox, oy), elemento.cor};
  }
  return falha("object {} does not exist", nome);
}

// Paints the bar, the system box at its left, the dividing lines and the text, each over the one
// before. The geometry must already be in screen coordinates.
void desenhar_titulo(Quadro& quadro, const interface::Interface& interface,
                     const ConfigTitulo& config, const GeometriaJanela& geometria,
                     formats::Span texto, bool ativo) {
  const std::int64_t tx0 = geometria.barra_titulo.x0;
  const std::int64_t ty0 = geometria.barra_titulo.y0;
  const std::int64_t tx1 = geometria.barra_titulo.x1;
  const std::int64_t ty1 = geometria.barra_titulo.y1;
  // The system box is as wide as the title is high. With the bar at x 100 and a height of 20, the
  // box covers 100 to 119, the dividing line is column 120 and the text starts at 121.
  const std::int64_t s = tx0 + config.altura_titulo;
  const auto [barra, tinta] = ativo ? config.titulo_ativo : config.titulo_inativo;
  const auto encher = [&](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                          std::uint8_t cor) {
    quadro.preencher({s16(x0), s16(y0), s16(x1), s16(y1)}, cor, cor);
  };
  encher(tx0, ty0, tx1, ty1, barra);
  encher(tx0, ty0, s, ty1, config.cor_caixa_sistema);
  // The dash in the system box has fixed offsets that do not follow the title height. Its shadow
  // is a row below and a column to the right, each one pixel outside the outline, which encloses a
  // single row of `cor_traco`.
  encher(tx0 + 7, ty0 + 10, tx0 + 14, ty0 + 11, config.cor_sombra);
  encher(tx0 + 13, ty0 + 8, tx0 + 14, ty0 + 11, config.cor_sombra);
  quadro.contorno({s16(tx0 + 6), s16(ty0 + 7), s16(tx0 + 12), s16(ty0 + 9)}, config.cor_linha);
  encher(tx0 + 7, ty0 + 8, tx0 + 12, ty0 + 9, config.cor_traco);
  encher(s, ty0, s + 1, ty1, config.cor_linha);
  // This line lies just below the bar and runs the full outer width, not only the bar's.
  encher(geometria.externo.x0, ty1, geometria.externo.x1, ty1 + 1, config.cor_linha);
  // The list is an order of preference: the first number that has a loaded font writes the text,
  // and if none has, the bar stays without text.
  for (const auto n : config.fonte_titulo) {
    if (n >= interface.fontes.size() || !interface.fontes[n]) continue;
    quadro.escrever({s16(s + 1), s16(ty0), s16(tx1), s16(ty1)}, *interface.fontes[n], texto, 0,
                    tinta, barra);
    break;
  }
}

// The fill covers the whole window, title area included, so it has to come first; the client area
// is left in `cor_fundo` for the caller to draw on.
void desenhar_moldura_janela(Quadro& quadro, const interface::Interface& interface,
                             const ConfigTitulo& config, const GeometriaJanela& geometria,
                             formats::Span texto, bool ativo) {
  const auto& w = geometria.externo;
  quadro.preencher(w, config.cor_fundo, config.cor_fundo);
  quadro.contorno({w.x0, w.y0, s16(w.x1 - 1), s16(w.y1 - 1)}, config.cor_linha);
  desenhar_titulo(quadro, interface, config, geometria, texto, ativo);
}

}  // namespace engine::core::telas
