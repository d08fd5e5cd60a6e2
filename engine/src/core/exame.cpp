/*
 * Loads the exam window's configuration, template and text lists, places the box beside a map cell
 * and paints it. carregar parses the JSON record registered below and fills a JanelaExame, from
 * which posicao and desenhar then work. linhas picks the three texts for both the drawing and the
 * log line, so the two agree. A default grid given through preencher_alinhamento has to arrive
 * before the first posicao call, because that call alone snaps x and then sets alinhado.
 * Coordinates are computed in 64 bits and narrowed only at the end.
 */
#include "core/exame.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <tuple>

#include "base/json.hpp"
#include "core/telas/telas.hpp"
#include "formats/bytes.hpp"
#include "recursos/json.hpp"

namespace ex = engine::core::exame;

template <>
struct engine::json::Registro<ex::ConfigExame> {
  using R = ex::ConfigExame;
  static constexpr std::string_view nome = "ConfigExame";
  // The required entries come first and the defaulted ones last, since the array form can drop
  // entries only from its end.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("fonte", &R::fonte),
      obrigatorio("cores_texto", &R::cores_texto), obrigatorio("cor_borda", &R::cor_borda),
      obrigatorio("objetos", &R::objetos), obrigatorio("estagios", &R::estagios),
      obrigatorio("grupos", &R::grupos), obrigatorio("modos", &R::modos),
      obrigatorio("cargas", &R::cargas), obrigatorio("lado_tile", &R::lado_tile),
      padrao("ajuste_canto", &R::ajuste_canto),
      // Defaulted rather than optional, so that the array form may leave them off its end.
      padrao("alinhamento_ao_criar", &R::alinhamento_ao_criar),
      padrao("largura_borda", &R::largura_borda), padrao("ajuste_conteudo", &R::ajuste_conteudo),
      padrao("deslocamento_linhas", &R::deslocamento_linhas), padrao("cor_fundo", &R::cor_fundo));
};

namespace engine::core::exame {

namespace {

using I64 = std::int64_t;
using formats::quadro::Retangulo;

// Keeps the low 16 bits, so values wrap rather than saturate: 40000 becomes -25536.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

std::int32_t saturar32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// Built-in division truncates toward zero, which would round negative positions the wrong way. The
// quotient is lowered by one when there is a remainder and the signs differ: -5 / 4 gives -2, not
// -1.
I64 divisao_piso(I64 a, I64 b) {
  const I64 q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Width and height of element 0, on 16 bits.
std::pair<I64, I64> tamanho(const formats::janela::LayoutJanela& modelo) {
  if (modelo.elementos.empty()) return {0, 0};
  const Retangulo& r = modelo.elementos.front().retangulo;
  return {s16(I64{r.x1} - r.x0), s16(I64{r.y1} - r.y0)};
}

// Returns a reference, so the fallback for an index past the end is a static empty entry that
// outlives the call.
const Bytes& entrada(const std::vector<Bytes>& lista, std::size_t i) {
  static const Bytes vazio;
  return i < lista.size() ? lista[i] : vazio;
}

// Intersects r with the current clip, if there is one. Rectangles that do not meet give an
// inverted result, with a start beyond its end.
Retangulo dentro_do_recorte(const Quadro& q, Retangulo r) {
  if (!q.recorte) return r;
  const Retangulo& c = *q.recorte;
  return {std::max(r.x0, c.x0), std::max(r.y0, c.y0), std::min(r.x1, c.x1), std::min(r.y1, c.y1)};
}

}  // namespace

Resultado<ConfigExame> ConfigExame::ler_json(const json::Json& valor) {
  auto r = json::ler_com_caminho<ConfigExame>(valor);
  if (!r) return falha(r.error().com_caminho());
  return std::move(*r);
}

Resultado<JanelaExame> JanelaExame::carregar(const recursos::Recursos& recursos,
                                             std::string_view arquivo) {
  auto dado = recursos.carregar_json(arquivo);
  if (!dado) return falha(std::move(dado.error()));
  auto config = ConfigExame::ler_json(dado->valor);
  // The parse error holds only the path and message; the origin of the data is put in front here.
  if (!config) return falha("{}: {}", dado->descricao, config.error());
  auto modelo = telas::carregar_modelo(recursos, config->janela);
  if (!modelo) return falha(std::move(modelo.error()));
  JanelaExame j;
  j.estagios = recursos.lista_de_textos(config->estagios);
  j.grupos = recursos.lista_de_textos(config->grupos);
  j.modos = recursos.lista_de_textos(config->modos);
  j.cargas = recursos.lista_de_textos(config->cargas);
  j.config = std::move(*config);
  j.modelo = std::move(*modelo);
  return j;
}

void JanelaExame::preencher_alinhamento(std::int32_t alinhamento_x) {
  // A grid from the file wins, and once a value is set later calls change nothing.
  if (!config.alinhamento_ao_criar) config.alinhamento_ao_criar = alinhamento_x;
}

std::pair<std::int32_t, std::int32_t> JanelaExame::posicao(std::int32_t col, std::int32_t lin,
                                                           std::int32_t ox, std::int32_t oy,
                                                           std::int32_t limite_x,
                                                           std::int32_t limite_y) {
  const auto [w, h] = tamanho(modelo);
  const I64 lado = config.lado_tile;
  I64 x = I64{ox} + lado * (I64{col} + 1);
  // A box that would cross the limit is moved left by its own width, but not below 0: x = 300, w =
  // 100 and a limit of 320 give 200. The corner adjustment is added afterwards and can still take
  // x below 0.
  if (x + w > limite_x) {
    x -= w;
    if (x <= 0) x = 0;
  }
  x += config.ajuste_canto[0];
  if (!alinhado) {
    const I64 b = config.largura_borda.value_or(0);
    const I64 s = config.alinhamento_ao_criar.value_or(1);
    // Rounds to the nearest position where x plus the border is a multiple of s, so the inside of
    // the box lands on the grid. With s = 8, b = 2 and x = 101, 107 / 8 floors to 13 and x becomes
    // 102. A grid of 1 or less leaves x alone, but the first placement is still used up.
    if (s > 1) x = s * divisao_piso(x + b + s / 2, s) - b;
    alinhado = true;
  }
  I64 y = I64{oy} + lado * (I64{lin} - 1);
  if (y + h > limite_y) {
    y -= h;
    if (y <= 0) y = 0;
  }
  y += config.ajuste_canto[1];
  return {saturar32(x), saturar32(y)};
}

std::array<Bytes, 3> JanelaExame::linhas(const ExameCelula& celula) const {
  // The third line is looked up by grupo as well, so a cell of group 0 shows a stage name together
  // with entry 0 of cargas.
  return {celula.grupo != 0 ? entrada(grupos, celula.grupo) : entrada(estagios, celula.estagio),
          entrada(modos, celula.modo), entrada(cargas, celula.grupo)};
}

std::string JanelaExame::linha_de_registro(const ExameCelula& celula) const {
  const auto l = linhas(celula);
  return fmt::format("Examine ({}, {}): {} / {} / {}", celula.x, celula.y,
                     formats::como_latin1(l[0]), formats::como_latin1(l[1]),
                     formats::como_latin1(l[2]));
}

std::vector<std::string> JanelaExame::desenhar(Quadro& quadro, const recursos::Recursos& recursos,
                                               const interface::Interface& interface,
                                               const ExameCelula& celula, std::int32_t x,
                                               std::int32_t y) const {
  const auto [w, h] = tamanho(modelo);
  const auto& borda = interface.moldura.borda;
  const I64 g = config.largura_borda.value_or(borda.largura);
  const I64 x0 = x;
  const I64 y0 = y;
  quadro.preencher({s16(x0), s16(y0), s16(x0 + w + 2 * g), s16(y0 + h + 2 * g)}, config.cor_borda,
                   config.cor_borda);
  // The outline takes its last pixel where the fill takes an exclusive end, hence the -1 on the
  // far sides.
  quadro.contorno({s16(x0), s16(y0), s16(x0 + w + 2 * g - 1), s16(y0 + h + 2 * g - 1)},
                  borda.cor_externa);
  const Retangulo dentro{s16(x0 + g), s16(y0 + g), s16(x0 + g + w), s16(y0 + g + h)};
  quadro.preencher(dentro, config.cor_fundo, config.cor_fundo);

  const std::optional<Retangulo> recorte = quadro.recorte;
  const Retangulo recorte_dentro = dentro_do_recorte(quadro, dentro);
  const I64 mx = x0 + g + config.ajuste_conteudo[0];
  const I64 my = y0 + g + config.ajuste_conteudo[1];
  auto textos =
      telas::desenhar_modelo(quadro, recursos, interface, modelo, s16(mx), s16(my), recorte_dentro);
  // The caller's clip is put back before the early returns below, which would otherwise leave the
  // template's clip in force.
  quadro.recorte = recorte;

  if (config.fonte >= interface.fontes.size() || modelo.elementos.empty()) return textos;
  const auto& talvez = interface.fontes[config.fonte];
  if (!talvez) return textos;
  const formats::fonte::Fonte& fonte = *talvez;
  const Retangulo& e0 = modelo.elementos.front().retangulo;
  quadro.recorte = recorte_dentro;
  const auto l = linhas(celula);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto it = std::ranges::find(modelo.elementos, config.objetos[i],
                                      &formats::janela::ElementoJanela::nome);
    // An element name missing from the template drops that line only; the others are still drawn.
    if (it == modelo.elementos.end()) continue;
    const Retangulo& e = it->retangulo;
    const auto largura = static_cast<I64>(fonte.largura(l[i]));
    // Centres the text in its element: an element from 10 to 110 and a text 40 wide give 40. A
    // wider text starts left of the element and is cut by the inner clip.
    const I64 esquerda =
        I64{e.x0} + ((I64{e.x1} - e.x0) - largura) / 2 + config.deslocamento_linhas[i][0];
    const I64 topo = I64{e.y0} + config.deslocamento_linhas[i][1];
    // Element positions count from element 0, whose top-left corner lies at (mx, my), so its
    // origin is subtracted.
    quadro.escrever_tinta(fonte, l[i], s16(mx) + esquerda - e0.x0, s16(my) + topo - e0.y0,
                          config.cores_texto[i]);
  }
  quadro.recorte = recorte;
  return textos;
}

}  // namespace engine::core::exame
