/*
 * Composes one frame of the game screen in a fresh Quadro, back to front: the strip window, its
 * bars and numbers, the session's own step, then the edit window with its plane, spider and
 * balloon. The session's TelaJogo is read and not changed; the strip's per-frame looks go into a
 * copy of its template. A failing step ends the drawing with an error, while pieces that could not
 * be drawn are collected as messages in the result's faltas. The clip rectangle is state on the
 * Quadro shared by the steps, so each change to it is undone before later drawing.
 */
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "core/baloes.hpp"
#include "core/tela_jogo/tela_jogo.hpp"
#include "core/telas/telas.hpp"
#include "rules/area_mapa.hpp"

namespace engine::core::tela_jogo {

namespace {

using I64 = std::int64_t;
namespace am = rules::area_mapa;
namespace fj = formats::janela;

// 64 * 32 = 2048, the count that the error text in validar_cheiro spells out by hand; change both
// together.
constexpr std::size_t BYTES_CHEIRO = std::size_t{64} * 32;

// Keeps the low 16 bits, so a value out of range wraps instead of saturating: 40000 becomes
// -25536.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Saturates at the 32-bit limits, unlike s16, so a far-off balloon stays far off instead of
// wrapping back into view.
std::int32_t s32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// With duplicate names the first entry wins. The pointer leads into the list, so it holds while
// the list is neither changed nor destroyed.
template <class T>
const T* primeiro_com_nome(const std::vector<T>& lista, const std::string& nome) {
  const auto i = std::ranges::find(lista, nome, &T::objeto);
  return i == lista.end() ? nullptr : &*i;
}

// The strip template with the session's pictures, looks and the displayed plane's button.
Resultado<LayoutJanela> faixa_do_quadro(const TelaJogo& tela, const edicao::VistaEdicao& vista,
                                        std::uint16_t slot) {
  // Work on a copy: the looks set below belong to one frame, and the session's template must stay
  // as loaded.
  LayoutJanela copia = tela.modelo_faixa;
  const auto& botoes = tela.configuracao.botao_do_plano;
  for (auto& o : copia.elementos) {
    if (const auto* f = primeiro_com_nome(tela.figuras_trocadas, o.nome)) {
      if (auto* par = std::get_if<fj::DuasImagens>(&o.controle)) {
        // The pictures go in crosswise: the element's first picture takes the entry's second look
        // and the reverse. Elements whose control is not a DuasImagens are left as they are.
        par->primeira = f->segunda_aparencia;
        par->segunda = f->primeira_aparencia;
      }
    }
    // An entry forces the flag on or off; an object without one keeps the flag its template came
    // with.
    if (const auto* a = primeiro_com_nome(tela.segundo_aspecto, o.nome)) {
      if (a->ligado) {
        o.flags = static_cast<std::uint16_t>(o.flags | fj::kFlagAlternativo);
      } else {
        o.flags = static_cast<std::uint16_t>(o.flags & ~fj::kFlagAlternativo);
      }
    }
  }
  // Runs after the session's looks so that the displayed plane decides the plane buttons: all of
  // them are cleared here, then at most one is set below.
  for (auto& o : copia.elementos) {
    const bool de_plano =
        std::ranges::any_of(botoes, [&](const auto& par) { return par.second == o.nome; });
    if (de_plano) o.flags = static_cast<std::uint16_t>(o.flags & ~fj::kFlagAlternativo);
  }
  // The key is the plane number in decimal, so plane 2 looks up "2". A plane without an entry
  // leaves every plane button in its first look, but an entry naming a missing object is an error.
  if (const auto b = botoes.find(std::to_string(vista.plano)); b != botoes.end()) {
    const auto o = std::ranges::find(copia.elementos, b->second, &fj::ElementoJanela::nome);
    if (o == copia.elementos.end())
      return falha("window {}: object {} does not exist", slot, b->second);
    o->flags = static_cast<std::uint16_t>(o->flags | fj::kFlagAlternativo);
  }
  return copia;
}

// Skips indices past the end and fonts that are not loaded. Null means none was usable, and the
// caller then leaves the title text out.
const formats::fonte::Fonte* fonte_carregada(const interface::Interface& interface,
                                             const std::vector<std::uint64_t>& indices) {
  for (const std::uint64_t n : indices) {
    if (n < interface.fontes.size() && interface.fontes[n]) return &*interface.fontes[n];
  }
  return nullptr;
}

}  // namespace

Resultado<mapa::VistaPlano> TelaJogo::validar_plano(AreaMapa area,
                                                    std::span<const std::uint8_t> bytes) {
  const std::size_t esperado = am::tamanho_plano(area);
  if (bytes.size() != esperado)
    return falha("map {} has {} bytes, expected {}", am::texto(area), bytes.size(), esperado);
  return mapa::VistaPlano{area, bytes, std::nullopt};
}

// Expects a plane that validar_plano has already accepted and returns a copy of it with the layer
// attached.
Resultado<mapa::VistaPlano> TelaJogo::validar_cheiro(const mapa::VistaPlano& plano,
                                                     std::span<const std::uint8_t> bytes) {
  if (plano.area != AreaMapa::Superficie || bytes.size() != BYTES_CHEIRO)
    return falha("the pheromone layer only exists on the surface, with 2048 bytes");
  mapa::VistaPlano r = plano;
  r.cheiro = bytes;
  return r;
}

Resultado<TelaDesenhada> TelaJogo::desenhar(const TelaJogo& tela,
                                            const recursos::Recursos& recursos,
                                            const interface::Interface& interface,
                                            const edicao::VistaEdicao& vista,
                                            const PassoFaixa& passo_da_faixa) {
  const auto& config = tela.configuracao;
  TelaDesenhada r{Quadro::novo(config.largura, config.altura, config.fundo), {}};
  Quadro& q = r.quadro;
  const auto juntar = [&](std::vector<std::string> mais) {
    r.faltas.insert(r.faltas.end(), std::make_move_iterator(mais.begin()),
                    std::make_move_iterator(mais.end()));
  };

  // The strip window, its bars and numbers, then what the session draws below the edit window.
  const std::uint16_t slot = interface.moldura.faixa.janela;
  auto faixa = faixa_do_quadro(tela, vista, slot);
  if (!faixa) return falha(std::move(faixa.error()));
  auto textos = telas::desenhar_janela(q, recursos, interface, slot, *faixa, 0, 0);
  if (!textos) return falha(std::move(textos.error()));
  juntar(std::move(*textos));
  // Objects are looked up in the stored template and shifted so that its first element's corner
  // lands on origem_faixa. With that corner at 10 and the origin at 100, an object starting at 30
  // is placed at 120. An unknown name gives nullopt.
  const auto procurar = [&](std::string_view nome) -> std::optional<ObjetoFaixa> {
    const auto& elementos = tela.modelo_faixa.elementos;
    const auto o = std::ranges::find(elementos, nome, &fj::ElementoJanela::nome);
    if (o == elementos.end()) return std::nullopt;
    const auto& f = elementos.front().retangulo;
    const I64 dx = I64{tela.origem_faixa.x} - f.x0;
    const I64 dy = I64{tela.origem_faixa.y} - f.y0;
    const auto& e = o->retangulo;
    return ObjetoFaixa{{s16(e.x0 + dx), s16(e.y0 + dy), s16(e.x1 + dx), s16(e.y1 + dy)}, o->cor};
  };
  juntar(desenhar_barras_faixa(q, interface, config.barras_faixa, tela.valores_faixa, procurar));
  // The step is optional. It draws before the edit window, which therefore covers whatever it
  // leaves in that region.
  if (passo_da_faixa) {
    auto passo = passo_da_faixa(q);
    if (!passo) return falha(std::move(passo.error()));
    juntar(std::move(*passo));
  }
  // With the edit window hidden the strip alone is the complete result, and nothing below is
  // checked.
  if (!tela.estado_moldura.visivel) return r;

  // The edit window: frame, title, template, then the plane with the spider and a balloon.
  const auto& edicao = config.edicao;
  // Looked up before the frame is drawn; finding it also proves that the template has a first
  // element for front() below.
  const auto area =
      std::ranges::find(tela.modelo_edicao.elementos, edicao.area, &fj::ElementoJanela::nome);
  if (area == tela.modelo_edicao.elementos.end())
    return falha("window {}: object {} does not exist", edicao.janela, edicao.area);
  const RetangulosMoldura m = desenhar_moldura(q, edicao.moldura, tela.estado_moldura);

  if (const auto* fonte = fonte_carregada(interface, edicao.moldura.fontes_titulo)) {
    // The text is inset by the title height plus one pixel on each side, clearing the system box
    // and the maximize button. A bar from 4 to 200 with height 18 leaves 23 to 181.
    const I64 h = edicao.moldura.altura_titulo;
    const Retangulo titulo{s16(m.titulo.x0 + h + 1), m.titulo.y0, s16(m.titulo.x1 - h - 1),
                           m.titulo.y1};
    // Long titles are cut at the inset, and the previous clip is put back for the template drawn
    // next.
    const auto antes = q.recorte;
    q.recorte = titulo;
    const bool ativa = tela.estado_moldura.ativa;
    const std::uint8_t tinta =
        ativa ? edicao.moldura.cor_texto_titulo : edicao.moldura.titulo_inativo[1];
    const std::uint8_t papel = ativa ? edicao.moldura.cor_titulo : edicao.moldura.titulo_inativo[0];
    q.escrever(titulo, *fonte, fonte->glifos(tela.titulo), 0, tinta, papel);
    q.recorte = antes;
  }

  const auto& primeiro = tela.modelo_edicao.elementos.front().retangulo;
  // Finds where the first element must start for the map area to land on area_na_tela: with the
  // area at 15, the first element at 5 and a target of 100, that is 90.
  const std::int16_t mx = s16(I64{edicao.area_na_tela[0]} - area->retangulo.x0 + primeiro.x0);
  const std::int16_t my = s16(I64{edicao.area_na_tela[1]} - area->retangulo.y0 + primeiro.y0);
  juntar(telas::desenhar_modelo(q, recursos, interface, tela.modelo_edicao, mx, my, m.cliente));
  // Copied, not moved, because these notes belong to the session and are reported again with the
  // next frame.
  r.faltas.insert(r.faltas.end(), tela.nao_desenhado.begin(), tela.nao_desenhado.end());

  const AreaMapa a = vista.area;
  const auto i = static_cast<std::size_t>(a);
  if (i >= tela.planos.size()) return falha("map of an unknown plane {}", i);
  // A placeholder, since a Resultado needs a value or an error; both branches below overwrite it.
  Resultado<mapa::VistaPlano> plano = falha("");
  // The pheromone layer is attached on the surface alone; a nest is drawn without it even while
  // the session holds one.
  if (a != AreaMapa::Superficie || !tela.cheiro) {
    plano = validar_plano(a, tela.planos[i]);
  } else {
    plano = validar_plano(AreaMapa::Superficie, tela.planos[0]);
    if (plano) plano = validar_cheiro(*plano, *tela.cheiro);
  }
  if (!plano) return falha(std::move(plano.error()));

  // Cell counts are rounded up, so the last column and row can be partial; the clip keeps them off
  // the scroll bars.
  q.recorte = m.cliente;
  const std::int32_t ox = edicao.area_na_tela[0];
  const std::int32_t oy = edicao.area_na_tela[1];
  const auto& chao = tela.tiles_terreno[tela.TERRAINset == 1 ? 1 : 0];
  const auto& seres =
      a == AreaMapa::Superficie ? tela.tiles_vida_superficie : tela.tiles_vida_ninhos;
  auto desenhado =
      mapa::desenhar_plano(q, vista, *plano, tela.vida, chao, seres, tela.amarela, ox, oy);
  if (!desenhado) return falha(std::move(desenhado.error()));
  if (tela.aranha) AranhaEdicao::desenhar(*tela.aranha, q, tela.valores_aranha, vista, ox, oy);
  desenhar_baloes(tela, q, interface.fontes, vista, ox, oy);
  q.recorte.reset();
  return r;
}

const Bytes* TelaJogo::frase_do_balao(const TelaJogo& tela, const edicao::VistaEdicao& vista) {
  if (tela.falante == 255 || !tela.baloes) return nullptr;
  const auto& [ax, ay, plano, frase] = tela.ancora_balao;
  // The anchor is in map pixels and cells are 16 pixels wide.
  const I64 coluna = ax / 16;
  const I64 linha = ay / 16;
  const auto& tabelas = tela.baloes->tabelas;
  // The balloon's plane counts from 1 and the view's area from 0. The anchor row also needs
  // linhas_acima_minimas rows in view above it: with the view at row 10 and a minimum of 2, row 12
  // is the first that shows a balloon.
  const bool visivel = static_cast<I64>(vista.area) + 1 == plano && vista.x <= coluna &&
                       coluna < I64{vista.x} + vista.colunas &&
                       vista.y <= linha - tabelas.linhas_acima_minimas &&
                       linha < I64{vista.y} + vista.linhas;
  if (!visivel || tela.falante >= rules::baloes::TIPOS_FALA) return nullptr;
  const auto& frases =
      tela.baloes->baloes.textos(static_cast<rules::baloes::TipoFala>(tela.falante));
  if (frases.empty()) return nullptr;
  // Negative numbers become phrase 0 and large ones wrap around: 7 among 5 phrases gives 2.
  std::size_t i = static_cast<std::size_t>(std::max<std::int16_t>(frase, 0));
  if (i >= frases.size()) i %= frases.size();
  return &frases[i];
}

void TelaJogo::desenhar_baloes(const TelaJogo& tela, Quadro& quadro,
                               std::span<const formats::fonte::FonteCarregada> fontes,
                               const edicao::VistaEdicao& vista, std::int32_t ox, std::int32_t oy) {
  if (!tela.baloes) return;
  const std::uint64_t f = tela.baloes->tabelas.fonte;
  if (f >= fontes.size() || !fontes[f]) return;
  const Bytes* frase = frase_do_balao(tela, vista);
  if (frase == nullptr) return;
  const auto& fonte = *fontes[f];
  const baloes::TextoBalao balao = baloes::medir_texto(*frase, fonte);
  const auto& t = tela.baloes->tabelas;
  const auto& a = tela.ancora_balao;
  // Map pixels turn into screen pixels by subtracting the scrolled cells: origin 100, anchor 320,
  // offset 4 and view column 10 give 100 + 320 + 4 - 160 = 264. Vertically the balloon's full
  // height is subtracted too, so it grows upward from the anchor.
  const I64 x = I64{ox} + a.x + t.deslocamento[0] - I64{16} * vista.x;
  const I64 y = I64{oy} + a.y - t.deslocamento[1] - balao.altura_total - I64{16} * vista.y;
  baloes::desenhar(quadro, balao, fonte, tela.baloes->pecas.balao_menino.pecas, t.cor_tinta,
                   t.cor_fundo, s32(x), s32(y));
}

}  // namespace engine::core::tela_jogo
