/*
 * Turns presses and drags in a triangle into three shares of 65535, keeps them in the game state
 * and draws them back as a marker, figures and bars. A press reaches clique first, which handles
 * switches and presets itself and passes a hit in the triangle to arrastar_controle; the caller
 * repeats that second call while the mouse moves. Each drag writes the current levels and the
 * active preset slot together. Drawing runs the opposite way, from levels to a pixel, so its
 * formulas must change along with those of the drag. marcar_botoes belongs before the template is
 * drawn, desenhar_niveis after it.
 */
#include "core/janelas/controle.hpp"

#include <algorithm>
#include <limits>

namespace engine::core::janelas_controle {

namespace {

using rules::estado::Estado;

constexpr std::int64_t kCheio = 65535;

// Rounds down also for negative quotients, where C++ would truncate towards zero: piso(-1, 65535)
// is -1, not 0. The divisor must not be zero.
std::int64_t piso(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Saturates instead of wrapping: 40000 becomes 32767, so a far drawing position stays beyond the
// edge and does not reappear on the other side.
std::int16_t em16(std::int64_t v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

Retangulo retangulo(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return {em16(x0), em16(y0), em16(x1), em16(y1)};
}

Retangulo interseccao(const Retangulo& a, const Retangulo& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// References into the game state, so assigning through them changes the levels, presets or switch
// of the chosen kind directly.
struct Niveis {
  std::array<std::uint16_t, 3>& atuais;
  std::array<std::uint16_t, 12>& conjuntos;
  std::int16_t& automatico;
};

Niveis niveis_de(Estado& estado, TipoControle tipo) {
  auto& c = estado.castas;
  if (tipo == TipoControle::castas) return {c.casteLevels, c.casteSetLevels, c.CasteAuto};
  return {c.modeLevels, c.modeSetLevels, c.ModeAuto};
}

std::int16_t automatico(const Estado& estado, TipoControle tipo) {
  return tipo == TipoControle::castas ? estado.castas.CasteAuto : estado.castas.ModeAuto;
}

// The four preset slots; the window set only ever chooses 0..2, a larger index is masked.
std::size_t slot(std::size_t conjunto) {
  // Preset 2 starts at entry 6 and fills 6..8. The mask caps the start at 9, whose three entries
  // still end inside the twelve.
  return (conjunto & 3) * 3;
}

std::optional<Retangulo> na_tela(std::span<const ElementoJanela> elementos, const std::string& nome,
                                 Deslocamento origem) {
  const ElementoJanela* e = elemento(elementos, nome);
  if (e == nullptr) return std::nullopt;
  return formats::janela::mover(e->retangulo, origem);
}

// Adding 16383, about a quarter of the divisor, rounds up only from a fraction of roughly three
// quarters. Two thirds, 43690, times 100 gives 66.67 and is shown as 66.
std::int64_t percentual(std::uint16_t nivel, std::int64_t fator) {
  return piso(static_cast<std::int64_t>(nivel) * fator + 16383, kCheio);
}

}  // namespace

Triangulo Triangulo::de(const Retangulo& e, Deslocamento o) {
  // These sums wrap at 16 bits, unlike em16, which saturates.
  const auto soma = [](std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::int16_t>(a + b));
  };
  Triangulo t;
  t.L = soma(e.x0, o.dx);
  // The element's right and bottom ends are exclusive, so one is taken off to get the last pixel.
  // A width of 101 from 0 gives R = 100, M = 50 and W = 100.
  t.R = soma(e.x1 - 1, o.dx);
  t.T = soma(e.y0, o.dy);
  t.B = soma(e.y1 - 1, o.dy);
  t.M = (t.L + t.R) / 2;
  t.W = t.R - t.L;
  t.H = t.B - t.T;
  return t;
}

bool Triangulo::contem(std::int64_t x, std::int64_t y) const {
  if (!(T <= y && y < B)) return false;
  // Both edges are interpolated at row y; the test above ensures B > T, so neither division is by
  // zero. With L = 0, M = 50, R = 100, T = 0 and B = 50, row 25 runs from 25 to 75.
  const std::int64_t le = L + (y - B) * (L - M) / (B - T);
  const std::int64_t re = M + (y - T) * (M - R) / (T - B);
  return le <= x && x <= re;
}

const ElementoJanela* elemento(std::span<const ElementoJanela> elementos, const std::string& nome) {
  for (const ElementoJanela& e : elementos) {
    if (e.nome == nome) return &e;
  }
  return nullptr;
}

std::array<std::uint16_t, 3> niveis(const Estado& estado, TipoControle tipo) {
  return tipo == TipoControle::castas ? estado.castas.casteLevels : estado.castas.modeLevels;
}

std::int64_t total(const Estado& estado, TipoControle tipo) {
  const auto& c = estado.colonia_preta;
  if (tipo == TipoControle::castas) return c.CastePop[0];
  return static_cast<std::int64_t>(c.ModePop[0]) + c.ModePop[1] + c.ModePop[2];
}

// The first match consumes the press, so this order settles overlapping elements: automatic,
// manual, presets, display toggle, triangle. Buttons return false because they start no drag.
bool clique(std::span<const ElementoJanela> elementos, Deslocamento origem,
            const ConfigControle& config_da_janela, EstadoControle& janela, Estado& estado,
            TipoControle tipo, std::int32_t x, std::int32_t y) {
  const ConfigControle config = config_da_janela.clonar();
  const auto acerta = [&](const std::string& nome) {
    const auto r = na_tela(elementos, nome, origem);
    return r && formats::janela::contem(*r, x, y);
  };
  Niveis n = niveis_de(estado, tipo);
  if (acerta(config.objeto_auto)) {
    n.automatico = 1;
    return false;
  }
  if (acerta(config.objeto_manual)) {
    n.automatico = 0;
    return false;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (!acerta(config.objetos_conjuntos[i])) continue;
    // The old slot must be saved before the index changes and the new one is loaded, or the levels
    // in use would be lost. Going from preset 0 to 2 writes entries 0..2, then reads 6..8.
    std::copy(n.atuais.begin(), n.atuais.end(), n.conjuntos.begin() + slot(janela.conjunto_atual));
    janela.conjunto_atual = i;
    std::copy_n(n.conjuntos.begin() + slot(i), 3, n.atuais.begin());
    n.automatico = 0;
    return false;
  }
  for (const std::string& nome : config.objetos_alternar) {
    if (acerta(nome)) {
      janela.mostrar_percentual = !janela.mostrar_percentual;
      return false;
    }
  }
  const ElementoJanela* e = elemento(elementos, config.objeto_triangulo);
  if (e == nullptr) return false;
  const Triangulo t = Triangulo::de(e->retangulo, origem);
  if (!t.contem(x, y)) return false;
  // The drag function leaves the automatic flag alone, so it is cleared here, once, at the press.
  n.automatico = 0;
  arrastar_controle(elementos, origem, config, janela, estado, tipo, x, y);
  return true;
}

void arrastar_controle(std::span<const ElementoJanela> elementos, Deslocamento origem,
                       const ConfigControle& config_da_janela, const EstadoControle& janela,
                       Estado& estado, TipoControle tipo, std::int32_t x, std::int32_t y) {
  const ConfigControle config = config_da_janela.clonar();
  const ElementoJanela* e = elemento(elementos, config.objeto_triangulo);
  if (e == nullptr) return;
  const Triangulo t = Triangulo::de(e->retangulo, origem);
  // The lowest row the marker can take, one above the base.
  const std::int64_t B1 = t.B - 1;

  std::int64_t yc = 0;
  if (y < t.T && y < B1) {
    yc = t.T;
  } else {
    yc = std::min<std::int64_t>(y, B1);
    if (yc < t.T) yc = t.T;
  }

  std::int64_t xc = 0;
  // With a single usable row the slopes below would divide by zero, so x is only held between L
  // and M.
  if (B1 == t.T) {
    xc = x < t.L ? t.L : std::min<std::int64_t>(x, t.M);
  } else {
    const std::int64_t le = t.L + (t.L - t.M) * (yc - B1) / (B1 - t.T);
    if (le > x) {
      xc = le;
    } else {
      const std::int64_t re = t.M + (t.M - t.R) * (yc - t.T) / (t.T - B1);
      xc = std::min<std::int64_t>(x, re);
    }
  }

  const std::int64_t d = yc - t.T;
  const std::int64_t h = t.H - 2;
  std::int64_t A = 0;
  // The top row gives A = 65535. With h = 50, a point 25 rows down gives 32767, and one 51 rows
  // down, past h, gives 0. The test for h == 0 also guards the division.
  if (!(h == 0 || static_cast<std::uint16_t>(h) < static_cast<std::uint16_t>(d))) {
    A = kCheio * (h - d) / h;
  }
  A = static_cast<std::uint16_t>(A);

  const std::int64_t h2 = (t.W >> 1) & 0x7FFF;
  // The left edge's inset at this height; the row left between both edges is W - 2s wide. At the
  // apex s is half of W.
  const std::int64_t s = piso(h2 * A, kCheio);
  const std::int64_t rw = t.W - 2 * s;
  std::int64_t Bv = 0;
  std::int64_t C = 0;
  if (rw >= 3) {
    const std::int64_t off = xc - (t.L + s);
    // Two pixels at either end snap to the full share, so a pure mix can be reached with the
    // mouse. In between the split is linear: A = 0, rw = 100 and off = 49 give 49 * 65535 / 98 =
    // 32767.
    if (off >= rw - 2) {
      Bv = kCheio - A;
    } else if (off <= 2) {
      Bv = 0;
    } else {
      Bv = piso(off * (kCheio - A), rw - 2);
    }
    // C takes the remainder rather than its own rounded quotient, so the three levels add up to
    // exactly 65535.
    C = static_cast<std::uint16_t>(kCheio - A - Bv);
  }

  Niveis n = niveis_de(estado, tipo);
  n.atuais = {static_cast<std::uint16_t>(A), static_cast<std::uint16_t>(C),
              static_cast<std::uint16_t>(Bv)};
  std::copy(n.atuais.begin(), n.atuais.end(), n.conjuntos.begin() + slot(janela.conjunto_atual));
  if (tipo == TipoControle::castas) {
    const auto ideal = [](std::int64_t nivel, std::int64_t fator) {
      return static_cast<std::int16_t>(piso(nivel * fator + 16383, kCheio));
    };
    const std::int16_t a = ideal(A, 50);
    // A is halved over the last two entries by the factor 50: levels 32767, 32768 and 0 give {50,
    // 0, 25, 25}.
    estado.castas.IdealCaste = {ideal(C, 100), ideal(Bv, 100), a, a};
  }
}

void marcar_botoes(std::span<ElementoJanela> elementos, const ConfigControle& config,
                   const EstadoControle& janela, const Estado& estado, TipoControle tipo) {
  const bool ligado = automatico(estado, tipo) != 0;
  const auto marcar = [](ElementoJanela& e, bool premido) {
    if (premido) {
      e.flags = static_cast<std::uint16_t>(e.flags | formats::janela::kFlagAlternativo);
    } else {
      e.flags = static_cast<std::uint16_t>(e.flags & ~formats::janela::kFlagAlternativo);
    }
  };
  for (ElementoJanela& e : elementos) {
    if (e.nome == config.objeto_auto) marcar(e, ligado);
    if (e.nome == config.objeto_manual) marcar(e, !ligado);
    for (std::size_t i = 0; i < 3; ++i) {
      // No preset shows as pressed while the automatic switch is on.
      if (e.nome == config.objetos_conjuntos[i]) marcar(e, !ligado && janela.conjunto_atual == i);
    }
  }
}

std::string figura(std::uint16_t nivel, bool percentual_, std::int64_t total_) {
  if (percentual_) return std::to_string(percentual(nivel, 100)) + "%";
  // The product stays far inside 64 bits: a 16-bit level times a total of at most 3 × 2^15.
  return std::to_string(percentual(nivel, total_));
}

void desenhar_niveis(Quadro& quadro, Retangulo cliente, std::span<const ElementoJanela> elementos,
                     Deslocamento origem, const ConfigControle& config,
                     const AparenciaControle& aparencia, const EstadoControle& janela,
                     const Estado& estado, TipoControle tipo,
                     const formats::janela::ProvedorDeBitmaps& bitmaps,
                     std::span<const formats::fonte::FonteCarregada> fontes,
                     std::span<const CorElemento> cores) {
  const std::optional<Retangulo> recorte = quadro.recorte;
  const std::array<std::uint16_t, 3> nivel = niveis(estado, tipo);

  // The marker.
  if (const ElementoJanela* e = elemento(elementos, config.objeto_triangulo)) {
    const std::optional<formats::bitmap::Bitmap> marca =
        bitmaps ? bitmaps(aparencia.bitmap_botao) : std::nullopt;
    if (marca) {
      const Triangulo t = Triangulo::de(e->retangulo, origem);
      const std::int64_t A = nivel[0];
      const std::int64_t h2 = (t.W >> 1) & 0x7FFF;
      std::int64_t mx = t.L + h2;
      // Inverse of the split in arrastar_controle. At full A the divisor would be zero, so the
      // marker stays centred at the apex.
      if (A != kCheio) {
        const std::int64_t s = piso(h2 * A, kCheio);
        const std::int64_t rw = t.W - 2 * s;
        if (rw > 2) mx = t.L + s + piso((rw - 3) * nivel[2], kCheio - A);
      }
      const std::int64_t my = t.T + piso((t.H - 2) * (kCheio - A), kCheio);
      const std::int64_t px =
          mx + aparencia.ajuste_botao.dx - static_cast<std::int64_t>(marca->largura) / 2 + 2;
      const std::int64_t py =
          my + aparencia.ajuste_botao.dy - static_cast<std::int64_t>(marca->altura) / 2;
      quadro.recorte = cliente;
      quadro.desenhar_transparente(*marca, static_cast<std::int32_t>(em16(px)),
                                   static_cast<std::int32_t>(em16(py)), aparencia.cor_transparente);
      quadro.recorte = recorte;
    }
  }

  // The figures. The element is the clip, kept inside the client area.
  const formats::fonte::Fonte* fonte =
      aparencia.fonte_niveis < fontes.size() && fontes[aparencia.fonte_niveis]
          ? &*fontes[aparencia.fonte_niveis]
          : nullptr;
  if (fonte != nullptr) {
    const std::int64_t soma = total(estado, tipo);
    for (std::size_t i = 0; i < 3; ++i) {
      const ElementoJanela* e = elemento(elementos, config.objetos_niveis[i]);
      if (e == nullptr) continue;
      // These colours stand when the element's colour index lies outside the table.
      std::uint8_t tinta = 0;
      std::uint8_t papel = 15;
      if (e->cor < cores.size()) {
        tinta = cores[e->cor].tinta;
        papel = cores[e->cor].fundo;
      }
      const Retangulo r = formats::janela::mover(e->retangulo, origem);
      const std::string texto = figura(nivel[i], janela.mostrar_percentual, soma);
      quadro.recorte = interseccao(r, cliente);
      const Retangulo caixa{r.x0, r.y0, em16(static_cast<std::int64_t>(r.x1) - 1), r.y1};
      quadro.escrever(
          caixa, *fonte,
          formats::Span(reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()), 0,
          tinta, papel);
      quadro.recorte = recorte;
    }
  }

  // The bars.
  if (const auto g = na_tela(elementos, config.objeto_graficos, origem)) {
    quadro.recorte = cliente;
    const std::int64_t gx0 = g->x0;
    const std::int64_t gy0 = g->y0;
    const std::int64_t gy1 = g->y1;
    // Fifths make room for three bars and two equal gaps: a width of 100 puts the bars at 0, 40
    // and 80.
    const std::int64_t bw = (g->x1 + 1 - gx0) / 5;
    const std::int64_t Hb = gy1 + 1 - gy0 - 3;
    const std::int64_t base = gy1 - 2;
    for (std::size_t i = 0; i < 3; ++i) {
      const std::int64_t x0 = gx0 + 2 * bw * static_cast<std::int64_t>(i);
      const std::int64_t x1 = x0 + bw;
      std::int64_t topo = gy1;
      // A level worth less than one pixel draws no bar; topo then stays at the bottom and the
      // background fill covers the whole column. A full level brings topo exactly to gy0, leaving
      // nothing to fill.
      if (static_cast<std::int64_t>(nivel[i]) * Hb >= kCheio) {
        const std::int64_t hb = piso(static_cast<std::int64_t>(nivel[i]) * Hb, kCheio);
        topo = base - hb;
        const Retangulo barra = retangulo(x0, topo, x1 - 1, base);
        quadro.preencher(barra, config.cores_barras[i], config.cores_barras[i]);
        quadro.contorno(barra, aparencia.cor_contorno_barra);
      }
      if (topo > gy0) {
        quadro.preencher(retangulo(x0, gy0, x1, topo), aparencia.cor_fundo_grafico,
                         aparencia.cor_fundo_grafico);
      }
    }
    quadro.recorte = recorte;
  }
}

}  // namespace engine::core::janelas_controle
