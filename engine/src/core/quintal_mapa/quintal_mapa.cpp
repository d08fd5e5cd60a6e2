// The yard window's loading and building, its geometry and the patch under a point.

#include "core/quintal_mapa/quintal_mapa.hpp"

#include <algorithm>
#include <bitset>
#include <memory>
#include <utility>

#include "core/telas/telas.hpp"
#include "recursos/json.hpp"

namespace engine::core::quintal_mapa {

namespace {

using I64 = std::int64_t;

// The object type montar passes with each picture number when it asks the banks for data.
constexpr std::uint8_t TIPO_BITMAP = 2;

// Drops everything above the low 16 bits; area_cliente and the message box rely on this wrap.
std::int16_t s16(I64 v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Every picture number the window may draw, in the order the window asks for them.
std::vector<std::uint16_t> numeros_de_imagens(const ConfigQuintalMapa& c) {
  // The list may hold the same number twice; montar skips the repeats.
  std::vector<std::uint16_t> n;
  for (const ModoQuintal& m : c.modos)
    for (const BitmapPosto& b : m.bitmaps) n.push_back(b.id);
  n.push_back(c.rodape.id);
  const auto& s = c.sprites;
  for (const SpriteQuadros* q : {&s.menino, &s.cachorro, &s.gato, &s.passaro}) {
    // The sum wraps to 16 bits exactly as it does in ator, so the numbers loaded here are the ones
    // looked up when drawing.
    for (std::uint32_t k = 0; k <= q->ultimo_quadro; ++k)
      n.push_back(static_cast<std::uint16_t>(q->base + k));
  }
  // Three mower pictures: base for the parked one, base + 1 and base + 2 for the ones drawn beside
  // the boy.
  for (std::uint16_t k = 0; k < 3; ++k)
    n.push_back(static_cast<std::uint16_t>(s.cortador.base + k));
  n.push_back(s.placa.id);
  n.push_back(s.chuva.id);
  if (s.enxame) {
    n.push_back(s.enxame->preta);
    n.push_back(s.enxame->vermelha);
  }
  return n;
}

}  // namespace

// Reads, parses and checks in that order and stops at the first failure. The check happens here
// and not in montar, so a configuration from elsewhere needs its own call to verificar.
Resultado<ConfigQuintalMapa> QuintalMapa::carregar(const recursos::Recursos& recursos) {
  auto dado = recursos.carregar_json(ARQUIVO_QUINTAL_MAPA);
  if (!dado) return falha(std::move(dado.error()));
  auto config = ConfigQuintalMapa::ler_json(dado->valor);
  if (!config) return falha("{}: {}", dado->descricao, config.error());
  if (auto v = verificar(*config); !v) return falha(std::move(v.error()));
  return config;
}

Resultado<void> QuintalMapa::verificar(const ConfigQuintalMapa& c) {
  // Four items each, because modo yields 0 to 3 and that number indexes all three lists.
  if (c.modos.size() != 4 || c.cursor.size() != 4 || c.botao_do_modo.size() != 4)
    return falha("{}: 'modos', 'cursor' and 'botao_do_modo' need 4 items (one per _YardMode)",
                 ARQUIVO_QUINTAL_MAPA);
  const auto& p = c.patch;
  // The steps are divisors in patch_no_ponto, and a grid without columns or rows would have no
  // patch to find.
  if (p.colunas <= 0 || p.linhas <= 0 || p.passo_x <= 0 || p.passo_y <= 0)
    return falha("{}: 'patch' needs positive columns, rows and steps", ARQUIVO_QUINTAL_MAPA);
  return {};
}

// Builds everything into a local object, so a failure returns an error and no half-loaded window.
Resultado<QuintalMapa> QuintalMapa::montar(ConfigQuintalMapa config,
                                           const recursos::Recursos& recursos,
                                           const interface::Interface& interface) {
  QuintalMapa q;
  auto modelo = telas::carregar_modelo(recursos, config.faixa);
  if (!modelo) return falha(std::move(modelo.error()));
  q.modelo = std::move(*modelo);

  // Two templates are involved: config.faixa is the one drawn, while the window of the interface's
  // strip serves only to find the position.
  const std::uint16_t slot = interface.moldura.faixa.janela;
  auto da_faixa = telas::carregar_modelo(recursos, slot);
  if (!da_faixa) return falha(std::move(da_faixa.error()));
  const auto posicao = interface::Interface::posicao_janela(interface, slot, *da_faixa);
  if (!posicao) return falha("window {} has no position", slot);
  q.posicao = {posicao->x, posicao->y};

  // Each number is fetched once: a repetition would load the same object again. A sprite's
  // frames reach at most 65,536 numbers, so the work is bounded whatever the file says.
  auto pedidos = std::make_unique<std::bitset<65536>>();
  for (const std::uint16_t n : numeros_de_imagens(config)) {
    if (pedidos->test(n)) continue;
    pedidos->set(n);
    auto bytes = recursos.objeto(n, TIPO_BITMAP);
    // A picture that is missing or cannot be decoded is passed over without an error; drawing
    // skips it later.
    if (!bytes) continue;
    auto imagem = formats::bitmap::decodificar(*bytes);
    if (imagem) q.imagens.insert_or_assign(n, std::move(*imagem));
  }
  // Backdrop pictures are the exception: a missing one stops the loading, whereas sprites and the
  // footer may be absent.
  for (const ModoQuintal& m : config.modos) {
    for (const BitmapPosto& b : m.bitmaps) {
      if (!q.imagens.contains(b.id))
        return falha("{}: bitmap {} does not exist in the bank", ARQUIVO_QUINTAL_MAPA, b.id);
    }
  }

  q.textos_balao = recursos.lista_de_textos(config.balao_menino.lista);

  if (config.mensagem) {
    auto janela = telas::carregar_modelo(recursos, config.mensagem->janela);
    if (!janela) return falha(std::move(janela.error()));
    const auto& elementos = janela->elementos;
    const auto o = std::ranges::find(elementos, config.mensagem->objeto,
                                     &formats::janela::ElementoJanela::nome);
    if (o == elementos.end())
      return falha("window {}: object {} does not exist", config.mensagem->janela,
                   config.mensagem->objeto);
    // front() is valid here because the search above found an object, so the list is not empty.
    const auto& e0 = elementos.front().retangulo;
    const auto& r = o->retangulo;
    // The box is stored relative to the window's first element: with that at (10, 20), an object
    // at (15, 200) is kept as (5, 180). desenhar_mensagem adds the yard box's corner back.
    q.caixa_mensagem = Retangulo{s16(I64{r.x0} - e0.x0), s16(I64{r.y0} - e0.y0),
                                 s16(I64{r.x1} - e0.x0), s16(I64{r.y1} - e0.y0)};
    q.cor_mensagem = o->cor;
  }
  // The move comes last because the steps above still read config.
  q.config = std::move(config);
  return q;
}

std::size_t QuintalMapa::modo(const Estado& estado) {
  return static_cast<std::size_t>(std::clamp<std::int16_t>(estado.vista_mapa.YardMode, 0, 3));
}

// 16-bit sums, as the hit test takes them: a box past the 16-bit range has no client area.
Retangulo QuintalMapa::area_cliente() const {
  // With externo (10, 20, 400, 300) and a title height of 18 the area runs from (11, 40) to (409,
  // 319), the far edges exclusive.
  const auto& [ex, ey, ew, eh] = config.externo;
  return {s16(I64{ex} + 1), s16(I64{ey} + config.altura_titulo + 2), s16(I64{ex} + ew - 1),
          s16(I64{ey} + eh - 1)};
}

// Starts from the same corner as area_cliente but in 64 bits without wrapping, then adds the
// grid's own offset.
PontoPoligono QuintalMapa::origem_mapa() const {
  const auto& e = config.externo;
  return {I64{e[0]} + 1 + config.origem_patches[0],
          I64{e[1]} + config.altura_titulo + 2 + config.origem_patches[1]};
}

// Each row shifts sideways by inclinacao, which shears the grid. With steps 20 and 10 and
// inclinacao -5, patch (3, 2) lies at 3 * 20 - 2 * 5 = 50 across and 20 down from the map origin.
// Columns and rows off the grid are accepted.
PontoPoligono QuintalMapa::canto_do_patch(std::int64_t coluna, std::int64_t linha) const {
  const PontoPoligono m = origem_mapa();
  const auto& p = config.patch;
  return {m.x + coluna * p.passo_x + linha * p.inclinacao, m.y + linha * p.passo_y};
}

QuatroPontos QuintalMapa::no_patch(const Poligono& poligono, std::int64_t coluna,
                                   std::int64_t linha, std::int64_t dx) const {
  const PontoPoligono c = canto_do_patch(coluna, linha);
  QuatroPontos r;
  for (std::size_t i = 0; i < 4; ++i) r[i] = {c.x + dx + poligono[i][0], c.y + poligono[i][1]};
  return r;
}

// Reverses canto_do_patch, measured from the cursor polygon's first point, so a change to the grid
// formula must be made in both.
std::optional<Ponto> QuintalMapa::patch_no_ponto(std::int32_t x, std::int32_t y) const {
  const Retangulo a = area_cliente();
  if (x < a.x0 || x >= a.x1 || y < a.y0 || y >= a.y1) return std::nullopt;
  const auto& p = config.patch;
  // A record built by hand may hold steps the file checks refuse.
  if (p.passo_x <= 0 || p.passo_y <= 0) return std::nullopt;
  const PontoPoligono m = origem_mapa();
  const auto& referencia = config.poligono_cursor[0];
  // The row comes first because the column needs that row's shear. With steps 20 and 10 and
  // inclinacao -5, a point 57 across and 25 down from the reference gives row 2 and column (57 +
  // 10) / 20 = 3. The whole row number is used, so column borders are upright within a row and
  // jump between rows.
  const I64 r = (I64{y} - m.y - referencia[1]) / p.passo_y;
  const I64 c = (I64{x} - (m.x + referencia[0]) - I64{p.inclinacao} * r) / p.passo_x;
  // The client area can reach beyond the grid, so a point inside it may still have no patch.
  if (c < 0 || c >= p.colunas || r < 0 || r >= p.linhas) return std::nullopt;
  return Ponto{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
}

}  // namespace engine::core::quintal_mapa
