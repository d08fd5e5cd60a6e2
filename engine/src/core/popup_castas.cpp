/*
 * Answers presses on the status strip and draws the caste pop-up, both from one JSON record and
 * one window template. The Registro specialisations tie JSON keys to members and must come before
 * the json::ler call that uses them. carregar reads the record and then the template it names;
 * after that, faixa_no_ponto and desenhar only read the two, so neither depends on an earlier call
 * of the other. desenhar borrows the surface's clip and gives it back at the end.
 */
#include "core/popup_castas.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/json.hpp"
#include "core/menus_mods.hpp"
#include "core/telas/telas.hpp"
#include "recursos/json.hpp"
#include "rules/estado/estado.hpp"

namespace engine::json {

template <>
struct Registro<core::popup_castas::AreaFaixa> {
  using R = core::popup_castas::AreaFaixa;
  static constexpr std::string_view nome = "AreaFaixa";
  static constexpr auto campos = std::make_tuple(obrigatorio("area", &R::area),
                                                 obrigatorio("saude_amarela", &R::saude_amarela),
                                                 obrigatorio("saude_preta", &R::saude_preta));
};

// The keys up to cor_fundo must be present. The three adjustments may be left out and then keep
// their zero defaults, which means no shift.
template <>
struct Registro<core::popup_castas::ConfigPopupCastas> {
  using R = core::popup_castas::ConfigPopupCastas;
  static constexpr std::string_view nome = "ConfigPopupCastas";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("faixa_mapa", &R::faixa_mapa), obrigatorio("faixa_quintal", &R::faixa_quintal),
      obrigatorio("escala_x", &R::escala_x), obrigatorio("janela", &R::janela),
      obrigatorio("objeto_grafico", &R::objeto_grafico),
      obrigatorio("objeto_preto", &R::objeto_preto),
      obrigatorio("objeto_vermelho", &R::objeto_vermelho), obrigatorio("fonte", &R::fonte),
      obrigatorio("externo", &R::externo), obrigatorio("margem_direita", &R::margem_direita),
      obrigatorio("topo", &R::topo), obrigatorio("largura_borda", &R::largura_borda),
      obrigatorio("cor_borda", &R::cor_borda), obrigatorio("cor_contorno", &R::cor_contorno),
      obrigatorio("cor_fundo", &R::cor_fundo), padrao("ajuste_conteudo", &R::ajuste_conteudo),
      padrao("ajuste_numeros", &R::ajuste_numeros), padrao("ajuste_barras", &R::ajuste_barras));
};

}  // namespace engine::json

namespace engine::core::popup_castas {

namespace {

using I64 = std::int64_t;
using formats::janela::ElementoJanela;

// Rows: eggs, workers, soldiers, males, young queens, the queen; the eggs get no bar.
constexpr std::size_t kLinhas = 6;

// Clamps where a plain cast would wrap: 40000 becomes 32767, not a negative coordinate that would
// put an edge on the wrong side.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(std::clamp<I64>(v, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
}

Retangulo retangulo(I64 x0, I64 y0, I64 x1, I64 y1) {
  return {s16(x0), s16(y0), s16(x1), s16(y1)};
}

// Rectangles that do not meet give an inverted result, not an error: columns 0 to 10 with 20 to 30
// give x0 = 20 and x1 = 10.
Retangulo intersecao(const Retangulo& a, const Retangulo& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The first element of that name wins, and null means there is none. The pointer leads into
// modelo.elementos, so it must not outlive the template or a change to that vector.
const ElementoJanela* elemento(const LayoutJanela& modelo, std::string_view nome) {
  const auto e = std::ranges::find(modelo.elementos, nome, &ElementoJanela::nome);
  return e == modelo.elementos.end() ? nullptr : &*e;
}

// The first palette index of the element's colour-table entry; colour number 0 for a missing
// element, index 0 for a number past the table.
std::uint8_t cor_do_elemento(const LayoutJanela& modelo, std::string_view nome,
                             const interface::Interface& interface) {
  const ElementoJanela* e = elemento(modelo, nome);
  const std::size_t n = e == nullptr ? 0 : e->cor;
  return n < interface.cores.size() ? interface.cores[n].tinta : 0;
}

}  // namespace

Resultado<ConfigPopupCastas> ConfigPopupCastas::ler_json(const json::Json& valor) {
  return json::ler<ConfigPopupCastas>(valor);
}

// The order matters: the template's number, janela, is known only once the record is read. Either
// error goes back to the caller unchanged.
Resultado<PopupCastas> PopupCastas::carregar(const recursos::Recursos& recursos) {
  auto config = recursos.carregar_config<ConfigPopupCastas>(ARQUIVO_POPUP_CASTAS);
  if (!config) return std::unexpected(std::move(config).error());
  auto modelo = telas::carregar_modelo(recursos, config->janela);
  if (!modelo) return std::unexpected(std::move(modelo).error());
  return PopupCastas{std::move(*config), std::move(*modelo)};
}

// The strip area is tested first, so a bar lying outside it is never hit. Where the two bars
// overlap, the yellow one wins. An element that busca does not find counts as not under the
// pointer.
std::optional<ToqueFaixa> PopupCastas::faixa_no_ponto(std::int32_t x, std::int32_t y, bool quintal,
                                                      const BuscaElemento& busca) const {
  const AreaFaixa& faixa = quintal ? config.faixa_quintal : config.faixa_mapa;
  const auto sob = [&](const std::string& nome) {
    const auto r = busca(nome);
    return r && formats::janela::contem(*r, x, y);
  };
  if (!sob(faixa.area)) return std::nullopt;
  // In 64 bits and kept within 16, where the warning levels are stored.
  const I64 d = I64{config.escala_x[1]} - config.escala_x[0];
  // With the scale at columns 100 and 200, x = 150 gives 50 and x = 90 gives -10. A scale narrower
  // than two columns, or a reversed one, divides by 1, which also rules out division by zero.
  const I64 p = (I64{x} - config.escala_x[0]) * 100 / (d >= 2 ? d : 1);
  if (sob(faixa.saude_amarela)) return ToqueFaixa{ToqueFaixa::kSaudeAmarela, s16(p)};
  if (sob(faixa.saude_preta)) return ToqueFaixa{ToqueFaixa::kSaudePreta, s16(p)};
  // Inside the area but on neither bar: the defaults stand, kPopup with percentage 0.
  return ToqueFaixa{};
}

std::vector<std::string> PopupCastas::desenhar(Quadro& quadro, const recursos::Recursos& recursos,
                                               const interface::Interface& interface,
                                               const rules::estado::Estado& estado,
                                               std::int32_t largura_tela) const {
  const ConfigPopupCastas& c = config;
  // Kept so that the last step can restore it, since the clip is changed twice below.
  const std::optional<Retangulo> recorte = quadro.recorte;
  const I64 direita = I64{largura_tela} - c.margem_direita;
  const I64 esquerda = direita - c.externo[0];
  const I64 topo = c.topo;
  const I64 base = topo + c.externo[1];
  const I64 b = c.largura_borda;

  // Everything stays inside the frame, also for a frame of no size or a negative border.
  Retangulo fora = retangulo(esquerda, topo, direita, base);
  if (recorte) fora = intersecao(fora, *recorte);
  quadro.recorte = fora;
  quadro.preencher(retangulo(esquerda, topo, direita, base), c.cor_borda, c.cor_borda);
  // The far corner is one less than the fill's because the fill leaves out its right and bottom
  // edges; the outline thus stays on the last column and row of the frame.
  quadro.contorno(retangulo(esquerda, topo, direita - 1, base - 1), c.cor_contorno);
  // The cut with fora matters for a negative border: b = -2 would otherwise make the inside larger
  // than the frame.
  const Retangulo dentro =
      intersecao(retangulo(esquerda + b, topo + b, direita - b, base - b), fora);
  quadro.preencher(dentro, c.cor_fundo, c.cor_fundo);

  const std::int16_t ox = s16(esquerda + b + c.ajuste_conteudo[0]);
  const std::int16_t oy = s16(topo + b + c.ajuste_conteudo[1]);
  auto textos = telas::desenhar_modelo(quadro, recursos, interface, modelo, ox, oy, dentro);
  const Retangulo e0 = modelo.elementos.empty() ? Retangulo{} : modelo.elementos.front().retangulo;
  // The shift that puts the template's first element at (ox, oy). With ox = 400 and that element
  // at x0 = 10 the shift is 390, so a graph at x0 = 30 starts at column 420. Numbers and bars need
  // it because they are placed from the template's own coordinates.
  const I64 sx = I64{ox} - e0.x0;
  const I64 sy = I64{oy} - e0.y0;

  const ElementoJanela* grafico = elemento(modelo, c.objeto_grafico);
  const formats::fonte::Fonte* fonte =
      c.fonte < interface.fontes.size() && interface.fontes[c.fonte] ? &*interface.fontes[c.fonte]
                                                                     : nullptr;
  // A missing graph element or font costs only the numbers and bars. Frame and template are
  // already drawn, and the name goes into the returned list.
  if (grafico == nullptr) {
    textos.push_back(c.objeto_grafico);
  } else if (fonte == nullptr) {
    textos.push_back(fmt::format("font {}", c.fonte));
  } else {
    const Retangulo& g = grafico->retangulo;
    // The widest digit sets the number column, four digits wide, so the bars start at the same
    // column whatever the counts are.
    I64 dw = 0;
    for (char d = '0'; d <= '9'; ++d)
      dw = std::max(dw, static_cast<I64>(fonte->largura(fonte->glifos(std::string_view(&d, 1)))));
    const auto hl = static_cast<I64>(fonte->altura());
    // The 3 pays for the two-pixel gap before a bar and the one pixel added to its length. With
    // g.x0 = 10, g.x1 = 110 and dw = 6 this gives 73, and the longest bar runs from 36 to 110, the
    // graph's right edge, before any shift.
    const I64 largura_barras = I64{g.x1} - (g.x0 + 4 * dw) - 3;

    const std::array<const rules::estado::BlocoColonia*, 2> colonias{&estado.colonia_preta,
                                                                     &estado.colonia_vermelha};
    const std::array<std::uint8_t, 2> cores{cor_do_elemento(modelo, c.objeto_preto, interface),
                                            cor_do_elemento(modelo, c.objeto_vermelho, interface)};
    // One maximum for both colonies, so their bars can be compared. Eggs, row 0, are left out:
    // they have no bar, and a large brood would shrink the others.
    I64 maior = std::numeric_limits<std::int16_t>::min();
    for (const auto* colonia : colonias)
      for (std::size_t k = 1; k < kLinhas; ++k) maior = std::max<I64>(maior, colonia->CastePop[k]);
    const I64 divisor = maior >= 2 ? maior : 1;

    // The twelve lines and five gaps fill the graph's height; the rest of the gaps is spread.
    const I64 j = I64{g.y1} - g.y0 - 12 * hl + 2;
    // For a height of 160 and hl = 12, j is 18, lacuna 3, resto 3 and passo 27. If the graph is
    // too low for the text, j turns negative and the rows move closer or overlap.
    const I64 lacuna = j / 5;
    const I64 resto = j - 5 * lacuna;
    const I64 passo = lacuna + 2 * hl;
    std::array<I64, kLinhas> linhas{};
    I64 soma = 0;
    // Spreads the spare pixels by a running sum. With resto = 3 the sum tests as 3, 6, 4, 7, 5, 8,
    // so rows 1, 3 and 5 each move down one more pixel. Each row builds on the one before, so an
    // extra pixel also shifts the rows after it.
    for (std::size_t k = 0; k < kLinhas; ++k) {
      soma += resto;
      I64 extra = 0;
      if (soma >= 6) {
        soma -= 5;
        extra = 1;
      }
      linhas[k] = (k == 0 ? I64{g.y0} : linhas[k - 1] + passo) + extra;
    }
    // Done after the loop, so only the queen's row moves up.
    linhas[kLinhas - 1] -= 1;

    // Narrows the clip from the whole frame to its inside, so that long numbers and shifted bars
    // cannot paint over the border.
    quadro.recorte = dentro;
    const I64 x_barra = g.x0 + 4 * dw + sx + c.ajuste_barras[0] + 2;
    for (std::size_t k = 0; k < kLinhas; ++k) {
      for (std::size_t lado = 0; lado < 2; ++lado) {
        // The black colony takes the upper line of each row and the red one the line below, hl
        // further down.
        const I64 y = linhas[k] + sy + static_cast<I64>(lado) * hl;
        const std::int16_t n = colonias[lado]->CastePop[k];
        menus_mods::escrever_texto(quadro, fonte, g.x0 + sx + c.ajuste_numeros[0],
                                   y + c.ajuste_numeros[1], fmt::format("{}", n), cores[lado]);
        if (k == 0) continue;
        const I64 comprimento = I64{n} * largura_barras / divisor;
        // With 73 columns and a divisor of 200, a count of 50 gives 18 and a count of 1 gives 0.
        // Without this test the added pixel would still draw a one-column bar for zero.
        if (comprimento == 0) continue;
        // A negative length leaves the rectangle empty.
        quadro.preencher(retangulo(x_barra, y + c.ajuste_barras[1] + 1, x_barra + comprimento + 1,
                                   y + hl + c.ajuste_barras[1] - 2),
                         cores[lado], cores[lado]);
      }
    }
  }
  // Both branches without a graph reach this line too, so the caller's clip comes back in each
  // case.
  quadro.recorte = recorte;
  return textos;
}

}  // namespace engine::core::popup_castas
