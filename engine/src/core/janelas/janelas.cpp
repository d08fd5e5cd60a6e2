// The game's own windows on the window manager.

#include "core/janelas/janelas.hpp"

#include <algorithm>
#include <string_view>

#include "core/janelas/controle.hpp"

namespace engine::core::janelas {

namespace {

using formats::janela::ElementoJanela;
using formats::janela::LayoutJanela;
using janelas_config::ConfigControle;

constexpr std::uint8_t kTipoBorda = 15;
// Border and scroll-bar sizes for windows opened through abrir_tipo, ativar or trocar; the edit
// window opened in novo gets its caller's values instead.
constexpr std::uint16_t kBordaAbertura = 1;
constexpr std::uint16_t kLarguraRolagem = 16;

// Wraps modulo 65536, so 40000 becomes -25536. Window ids pass through here too: the maps and the
// manager are keyed by the signed form, and casting back to 16 unsigned bits restores the template
// number.
std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Values above kQuintal fall back to kCastas, so id_do_tipo has an answer for every input. Code
// that must tell kNenhuma apart has to test for it before the conversion, as ativar does.
TipoJanela normalizar(TipoJanela tipo) {
  return tipo <= kQuintal ? tipo : kCastas;
}

const ElementoJanela* elemento(const LayoutJanela& modelo, std::string_view nome) {
  const auto it = std::ranges::find(modelo.elementos, nome, &ElementoJanela::nome);
  return it == modelo.elementos.end() ? nullptr : &*it;
}

// An empty template yields a zero rectangle, which lets callers compute positions without checking
// for elements first.
Retangulo elemento_zero(const LayoutJanela& modelo) {
  return modelo.elementos.empty() ? Retangulo{} : modelo.elementos.front().retangulo;
}

// bordas_incluidas decides whether the right and bottom edges count: for a rectangle ending at x1
// = 10, a point at 10 is inside only when it is true. The sums are 64-bit, so a large origin
// cannot wrap a corner.
bool dentro(const Retangulo& r, std::int32_t ox, std::int32_t oy, std::int32_t x, std::int32_t y,
            bool bordas_incluidas) {
  const std::int64_t x0 = std::int64_t{r.x0} + ox, x1 = std::int64_t{r.x1} + ox;
  const std::int64_t y0 = std::int64_t{r.y0} + oy, y1 = std::int64_t{r.y1} + oy;
  if (bordas_incluidas) return x0 <= x && x <= x1 && y0 <= y && y <= y1;
  return x0 <= x && x < x1 && y0 <= y && y < y1;
}

formats::janela::Deslocamento origem_de(const GeometriaJanela& g) {
  return {g.origem_x, g.origem_y};
}

// Everything but kTarefas maps to castas, so callers must branch off the other window types
// beforehand.
janelas_controle::TipoControle controle_de(TipoJanela tipo) {
  return tipo == kTarefas ? janelas_controle::TipoControle::tarefas
                          : janelas_controle::TipoControle::castas;
}

bool termina_em_title(const std::string& texto) {
  constexpr std::string_view sufixo = "Title";
  return texto.size() >= sufixo.size() && texto.ends_with(sufixo);
}

}  // namespace

// Reads the style from bits of the template's header word. A system box always brings a title,
// while a title can also come from an element of type 12 or 18. A header of 0x10 gives title,
// system box and minimise button; 0x08 alone gives resizing and scroll bars, with no title unless
// such an element exists.
EstiloJanela estilo_do_modelo(const LayoutJanela& modelo) {
  const std::uint16_t w = modelo.valor_do_cabecalho;
  const bool titulos = std::ranges::any_of(
      modelo.elementos, [](const ElementoJanela& e) { return e.tipo == 12 || e.tipo == 18; });
  const bool caixa = (w & 0x14) != 0 || (w & 0x100) != 0;
  return {.tem_titulo = caixa || titulos,
          .caixa_sistema = caixa,
          .botao_minimizar = (w & 0x10) != 0,
          .botao_maximizar = (w & 0x100) != 0,
          .redimensionavel = (w & 0x08) != 0,
          .barras_rolagem = (w & 0x08) != 0,
          .modal = (w & 0x40) != 0};
}

// Computes the geometry and style of five windows from their templates without opening them; only
// the edit window is opened here, as id 0. The yard has no entry until definir_geometria_quintal
// is called. The first template that fails to load ends the construction with its error.
Resultado<Janelas> Janelas::novo(ConfigJanelas config, const interface::Interface& interface,
                                 const recursos::Recursos& recursos, std::uint16_t modelo_edicao,
                                 Retangulo edicao, std::uint16_t borda, std::uint16_t altura_titulo,
                                 std::uint16_t largura_rolagem, Retangulo area_de_trabalho) {
  Janelas j;
  // The manager must be built before config is moved on the next line; after that, settings are
  // read from j.config.
  j.gerenciador = gerenciador::Gerenciador::novo(config.gerenciador, area_de_trabalho, 0);
  j.config = std::move(config);
  j.historico = historico::JanelaHistorico::novo(j.config.historico);
  const ConfigJanelas& c = j.config;
  for (const TipoJanela tipo : {kCastas, kTarefas, kHistorico, kMapa, kInfo}) {
    const std::int16_t id = j.id_do_tipo(tipo);
    auto modelo = telas::carregar_modelo(recursos, static_cast<std::uint16_t>(id));
    if (!modelo) return falha(std::move(modelo.error()));
    const Retangulo e0 = elemento_zero(*modelo);
    // The frame thickness comes from the first element, and only when that element is of the
    // border type; otherwise it is zero.
    const std::int64_t b = !modelo->elementos.empty() && modelo->elementos[0].tipo == kTipoBorda
                               ? modelo->elementos[0].extra
                               : 0;
    const auto slot = static_cast<std::uint16_t>(id);
    // An id outside the position table uses a default entry, so the lookup never reads past the
    // end.
    const auto p = slot < interface.posicoes.size() ? interface.posicoes[slot]
                                                    : formats::janela::PosicaoTabela{};
    janelas_config::Par16 a{};
    // If map and info were given the same id, the map's adjustment would win.
    if (id == s16(c.mapa.janela))
      a = c.mapa.ajuste;
    else if (id == s16(c.info.janela))
      a = c.info.ajuste;
    std::int16_t x = s16(std::int64_t{s16(p.x)} + a[0] + c.ajuste_posicao[0] + b + 1);
    // Alignment comes before the rectangles and the origin are derived from x, so frame, title bar
    // and content shift together.
    if (interface.perfil.alinhamento_x >= 2) x = s16(interface.perfil.alinhar_x(x));
    const std::int16_t y =
        s16(std::int64_t{s16(p.y)} + a[1] + c.ajuste_posicao[1] + interface.moldura.faixa.altura);
    const std::int64_t w = s16(std::int64_t{e0.x1} - e0.x0);
    const std::int64_t h = s16(std::int64_t{e0.y1} - e0.y0);
    const std::int64_t t = c.altura_titulo;
    // Inner right edge: the width less both frame sides. With x = 10, y = 20, a 200 by 100
    // element, b = 4 and t = 18, r is 201, externo {9, 22, 202, 117}, barra_titulo {10, 23, 201,
    // 41} and cliente {10, 42, 201, 116}.
    const std::int64_t r = s16(x + w - 2 * b - 1);
    GeometriaJanela g;
    g.externo = {s16(x - 1), s16(y + b - 2), s16(r + 1), s16(y + h - b + 1)};
    g.barra_titulo = {x, s16(y + b - 1), s16(r), s16(y + b + t - 1)};
    g.cliente = {x, s16(y + b + t), s16(r), s16(y + h - b)};
    // Adding the origin to a template coordinate gives the screen coordinate. Element 0 therefore
    // starts at x - b, which leaves its frame side to the left of the client area.
    g.origem_x = s16(std::int64_t{x} - e0.x0 - b);
    g.origem_y = s16(std::int64_t{y} - e0.y0);
    j.geometrias[id] = g;
    j.estilos[id] = estilo_do_modelo(*modelo);
  }
  auto edicao_modelo = telas::carregar_modelo(recursos, modelo_edicao);
  if (!edicao_modelo) return falha(std::move(edicao_modelo.error()));
  j.gerenciador.abrir(0, edicao, estilo_do_modelo(*edicao_modelo), borda, altura_titulo,
                      largura_rolagem);
  return j;
}

// Here the outer rectangle is given and the inner ones are cut from it, with no template involved.
// For {0, 0, 100, 80} and a title height of 18 the bar is {1, 1, 99, 19} and the client area {1,
// 20, 99, 79}. Until this has run, abrir_tipo ignores the yard.
void Janelas::definir_geometria_quintal(Retangulo r) {
  const std::int64_t t = config.altura_titulo;
  GeometriaJanela g;
  g.externo = r;
  g.barra_titulo = {s16(r.x0 + 1), s16(r.y0 + 1), s16(r.x1 - 1), s16(r.y0 + 1 + t)};
  g.cliente = {s16(r.x0 + 1), s16(r.y0 + 2 + t), s16(r.x1 - 1), s16(r.y1 - 1)};
  const std::int16_t id = s16(config.quintal);
  geometrias[id] = g;
  estilos[id] = EstiloJanela{.tem_titulo = true, .caixa_sistema = true};
}

std::int16_t Janelas::id_do_tipo(TipoJanela tipo) const {
  switch (normalizar(tipo)) {
    case kTarefas:
      return s16(config.tarefas.janela);
    case kHistorico:
      return s16(config.historico.janela);
    case kMapa:
      return s16(config.mapa.janela);
    case kInfo:
      return s16(config.info.janela);
    case kQuintal:
      return s16(config.quintal);
    default:
      return s16(config.castas.janela);
  }
}

// If two types share an id, the earlier one in this list is returned.
TipoJanela Janelas::tipo_da_janela(std::int16_t id) const {
  for (const TipoJanela tipo : {kCastas, kTarefas, kHistorico, kMapa, kInfo, kQuintal})
    if (id_do_tipo(tipo) == id) return tipo;
  return kNenhuma;
}

bool Janelas::tipo_aberto(TipoJanela tipo) const {
  return gerenciador.aberta(id_do_tipo(tipo));
}

// An id without a stored style, such as 0 for the edit window, gets the default one.
EstiloJanela Janelas::estilo_de(std::int16_t id) const {
  const auto it = estilos.find(id);
  return it == estilos.end() ? EstiloJanela{} : it->second;
}

// The end of the list is the top of the stack. Rotating keeps the other windows in order: raising
// 5 in {5, 0, 7} gives {0, 7, 5}. An id that is not open changes nothing.
void Janelas::mover_para_o_topo(std::int16_t id) {
  auto& z = gerenciador.janelas;
  const auto it = std::ranges::find(z, id, &gerenciador::EntradaJanela::id);
  if (it != z.end()) std::rotate(it, it + 1, z.end());
}

void Janelas::abrir_tipo(TipoJanela tipo) {
  const std::int16_t id = id_do_tipo(tipo);
  const auto it = geometrias.find(id);
  // Without a stored geometry there is no rectangle to open with, so the call does nothing and
  // reports nothing.
  if (it == geometrias.end()) return;
  gerenciador.abrir(id, it->second.externo, estilo_de(id), kBordaAbertura,
                    static_cast<std::uint16_t>(config.altura_titulo), kLarguraRolagem);
}

// kNenhuma stands for the edit window, id 0: it is raised if open, otherwise opened with an empty
// rectangle and a default style.
void Janelas::ativar(TipoJanela tipo) {
  if (tipo != kNenhuma) return abrir_tipo(tipo);
  if (gerenciador.aberta(0)) return mover_para_o_topo(0);
  gerenciador.abrir(0, Retangulo{}, EstiloJanela{}, kBordaAbertura,
                    static_cast<std::uint16_t>(config.altura_titulo), kLarguraRolagem);
}

// Puts window b in the place of a by rewriting a's entry, which keeps its position in the stack
// and its rectangle; geometria then shifts b's parts to that spot. When a is not open, or b
// already is, this is an ordinary opening of b.
void Janelas::trocar(TipoJanela a, TipoJanela b) {
  const std::int16_t id_a = id_do_tipo(a);
  const std::int16_t id_b = id_do_tipo(b);
  auto& z = gerenciador.janelas;
  const auto it = std::ranges::find(z, id_a, &gerenciador::EntradaJanela::id);
  if (it == z.end() || gerenciador.aberta(id_b)) return abrir_tipo(b);
  // The entry below takes over id_b, so a closed entry with that id has to go first, or the same
  // window would be listed as both open and closed.
  std::erase_if(gerenciador.fechadas,
                [id_b](const gerenciador::EntradaJanela& e) { return e.id == id_b; });
  const EstiloJanela s = estilo_de(id_b);
  it->id = id_b;
  it->tem_titulo = s.tem_titulo;
  it->caixa_sistema = s.caixa_sistema;
  it->botao_minimizar = s.botao_minimizar;
  it->botao_maximizar = s.botao_maximizar;
  it->redimensionavel = s.redimensionavel;
  it->barras_rolagem = s.barras_rolagem;
  it->modal = s.modal;
  it->borda = kBordaAbertura;
  it->altura_titulo = static_cast<std::uint16_t>(config.altura_titulo);
  it->largura_rolagem = kLarguraRolagem;
}

// Mode 0 wants the yard, any other mode the map. If the other of the two is open it is swapped in
// place. The result is the type brought up, or kNenhuma when it was already open.
TipoJanela Janelas::abrir_iniciais(std::int16_t modo) {
  abrir_tipo(kCastas);
  abrir_tipo(kTarefas);
  const TipoJanela alvo = modo == 0 ? kQuintal : kMapa;
  const TipoJanela outra = modo == 0 ? kMapa : kQuintal;
  TipoJanela resultado = alvo;
  if (tipo_aberto(alvo))
    resultado = kNenhuma;
  else if (tipo_aberto(outra))
    trocar(outra, alvo);
  else
    abrir_tipo(alvo);
  // Raised last, because the openings before it may have put other windows above the edit window.
  mover_para_o_topo(0);
  return resultado;
}

// The manager's entry supplies only the current position; sizes and the inner rectangles come from
// the stored geometry, shifted by the distance moved. A stored left edge of 9 and a current one of
// 59 move everything by 50. Without an entry in the manager the stored geometry is returned
// unshifted.
std::optional<GeometriaJanela> Janelas::geometria(std::int16_t id) const {
  const auto it = geometrias.find(id);
  if (it == geometrias.end()) return std::nullopt;
  GeometriaJanela g = it->second;
  const gerenciador::EntradaJanela* e = gerenciador.entrada(id);
  if (e == nullptr) return g;
  const std::int64_t dx = std::int64_t{e->retangulo.x0} - g.externo.x0;
  const std::int64_t dy = std::int64_t{e->retangulo.y0} - g.externo.y0;
  // The distances are captured by value, since moving externo changes the very corner they were
  // measured from.
  const auto mover = [dx, dy](Retangulo& r) {
    r = {s16(r.x0 + dx), s16(r.y0 + dy), s16(r.x1 + dx), s16(r.y1 + dy)};
  };
  mover(g.externo);
  mover(g.barra_titulo);
  mover(g.cliente);
  g.origem_x = s16(g.origem_x + dx);
  g.origem_y = s16(g.origem_y + dy);
  return g;
}

Resultado<GeometriaJanela> Janelas::geometria_do_tipo(TipoJanela tipo) const {
  const std::int16_t id = id_do_tipo(tipo);
  auto g = geometria(id);
  if (!g) return falha("window {} has no geometry", id);
  return *g;
}

std::optional<Retangulo> Janelas::area_mapa(const recursos::Recursos& recursos) const {
  const auto modelo = telas::carregar_modelo(recursos, config.mapa.janela);
  if (!modelo) return std::nullopt;
  const ElementoJanela* e = elemento(*modelo, config.mapa.objeto_area);
  if (e == nullptr) return std::nullopt;
  const auto g = geometria(s16(config.mapa.janela));
  const std::int64_t ox = g ? g->origem_x : 0, oy = g ? g->origem_y : 0;
  const Retangulo& r = e->retangulo;
  // The extra one on the right and bottom makes the ends exclusive while keeping the element's
  // last column and row, in line with clique, which counts the map's edges as inside.
  return Retangulo{s16(r.x0 + ox), s16(r.y0 + oy), s16(r.x1 + ox + 1), s16(r.y1 + oy + 1)};
}

std::optional<Retangulo> Janelas::area_info(const recursos::Recursos& recursos) const {
  const auto modelo = telas::carregar_modelo(recursos, config.info.janela);
  if (!modelo) return std::nullopt;
  const ElementoJanela* e = elemento(*modelo, config.info.objeto_area);
  if (e == nullptr) return std::nullopt;
  const auto g = geometria(s16(config.info.janela));
  // The area's own adjustment is added on top of the window origin. Without a geometry the origin
  // counts as zero and the result stays in template coordinates.
  const std::int64_t ox =
      std::int64_t{g ? g->origem_x : std::int16_t{0}} + config.info.ajuste_area[0];
  const std::int64_t oy =
      std::int64_t{g ? g->origem_y : std::int16_t{0}} + config.info.ajuste_area[1];
  const Retangulo& r = e->retangulo;
  return Retangulo{s16(r.x0 + ox), s16(r.y0 + oy), s16(r.x1 + ox), s16(r.y1 + oy)};
}

// The manager sees every press first, and only one in a client area goes on to the window's
// content. The event is returned unchanged; what the content did is left in members such as
// clique_mapa, clique_info and arrasto_atual, or in the game state.
Resultado<EventoGerenciador> Janelas::clique(const recursos::Recursos& recursos,
                                             rules::estado::Estado& estado, std::int32_t x,
                                             std::int32_t y, bool duplo) {
  const EventoGerenciador evento = gerenciador.clique(x, y, duplo);
  if (evento.tipo != EventoGerenciador::Tipo::cliente) return evento;
  const TipoJanela tipo = tipo_da_janela(evento.janela);
  if (tipo > kInfo) return evento;
  auto modelo = telas::carregar_modelo(recursos, static_cast<std::uint16_t>(evento.janela));
  if (!modelo) return falha(std::move(modelo.error()));
  const GeometriaJanela g = geometria(evento.janela).value_or(GeometriaJanela{});
  switch (tipo) {
    case kMapa: {
      const ElementoJanela* e = elemento(*modelo, config.mapa.objeto_area);
      if (e == nullptr || !dentro(e->retangulo, g.origem_x, g.origem_y, x, y, true)) break;
      // With shift held the press is recorded as a single click; without it a drag starts, with
      // the press as its first point, and mover_mouse then replaces that point.
      if (shift_no_clique) {
        clique_mapa = CliqueMapa{x, y, duplo};
      } else {
        arrasto_mapa = Ponto{x, y};
        duplo_no_arrasto = duplo;
        arrasto_atual = TipoArrasto::mapa;
      }
      break;
    }
    case kInfo: {
      const ElementoJanela* e = elemento(*modelo, config.info.objeto_area);
      if (e != nullptr && dentro(e->retangulo, g.origem_x, g.origem_y, x, y, false))
        clique_info = Ponto{x, y};
      break;
    }
    case kHistorico:
      historico.clique(modelo->elementos, origem_de(g), x, y);
      break;
    default: {
      const std::size_t i = tipo == kTarefas ? 1 : 0;
      const ConfigControle& controle = i == 1 ? config.tarefas : config.castas;
      // Index 0 belongs to castas and 1 to tarefas. The control code changes this temporary copy,
      // so both values must be written back below or a new preset or display choice would be lost.
      janelas_controle::EstadoControle janela{conjunto_atual[i], mostrar_percentual[i]};
      const bool no_triangulo = janelas_controle::clique(modelo->elementos, origem_de(g), controle,
                                                         janela, estado, controle_de(tipo), x, y);
      conjunto_atual[i] = static_cast<std::uint8_t>(janela.conjunto_atual);
      mostrar_percentual[i] = janela.mostrar_percentual;
      if (no_triangulo) arrasto_atual = i == 1 ? TipoArrasto::tarefas : TipoArrasto::castas;
      break;
    }
  }
  return evento;
}

// Returns true when a drag in progress took the movement. The point is not tested against the
// window, so a drag goes on outside it; for the control windows arrastar_controle clamps the point
// into the triangle.
Resultado<bool> Janelas::mover_mouse(const recursos::Recursos& recursos,
                                     rules::estado::Estado& estado, std::int32_t x,
                                     std::int32_t y) {
  switch (arrasto_atual) {
    case TipoArrasto::nenhum:
      return false;
    case TipoArrasto::mapa:
      arrasto_mapa = Ponto{x, y};
      return true;
    case TipoArrasto::castas:
    case TipoArrasto::tarefas: {
      const TipoJanela tipo = arrasto_atual == TipoArrasto::castas ? kCastas : kTarefas;
      auto modelo = telas::carregar_modelo(recursos, static_cast<std::uint16_t>(id_do_tipo(tipo)));
      if (!modelo) return falha(std::move(modelo.error()));
      const GeometriaJanela g = geometria(id_do_tipo(tipo)).value_or(GeometriaJanela{});
      const std::size_t i = tipo == kTarefas ? 1 : 0;
      // Dragging reads the preset slot but cannot change it, so nothing is copied back here.
      const janelas_controle::EstadoControle janela{conjunto_atual[i], mostrar_percentual[i]};
      janelas_controle::arrastar_controle(modelo->elementos, origem_de(g),
                                          i == 1 ? config.tarefas : config.castas, janela, estado,
                                          controle_de(tipo), x, y);
      return true;
    }
  }
  return false;
}

Resultado<std::vector<std::string>> Janelas::desenhar_janela(Quadro& quadro,
                                                             const recursos::Recursos& recursos,
                                                             const interface::Interface& interface,
                                                             const rules::estado::Estado& estado,
                                                             TipoJanela tipo) {
  // Normalised before the tests, so an unknown type is drawn as castas. Map, info and yard windows
  // draw nothing here and return an empty list.
  tipo = normalizar(tipo);
  if (tipo == kMapa || tipo == kInfo || tipo == kQuintal) return std::vector<std::string>{};
  const std::int16_t id = id_do_tipo(tipo);
  auto modelo = telas::carregar_modelo(recursos, static_cast<std::uint16_t>(id));
  if (!modelo) return falha(std::move(modelo.error()));
  const GeometriaJanela g = geometria(id).value_or(GeometriaJanela{});
  const std::size_t i = tipo == kTarefas ? 1 : 0;
  const janelas_controle::EstadoControle controle{conjunto_atual[i], mostrar_percentual[i]};
  const ConfigControle& config_controle = i == 1 ? config.tarefas : config.castas;
  if (tipo == kHistorico) {
    for (std::size_t b = 0; b < config.historico.botoes.size(); ++b) {
      const auto it =
          std::ranges::find(modelo->elementos, config.historico.botoes[b], &ElementoJanela::nome);
      if (it == modelo->elementos.end()) continue;
      // A button's position in the list is the number of its graph; it shows as pressed while that
      // number is among the graphs chosen in historico.
      const bool mostrada =
          std::ranges::find(historico.graficos, std::optional<std::uint64_t>{b}) !=
          historico.graficos.end();
      it->flags =
          static_cast<std::uint16_t>(mostrada ? it->flags | formats::janela::kFlagAlternativo
                                              : it->flags & ~formats::janela::kFlagAlternativo);
    }
  } else {
    janelas_controle::marcar_botoes(modelo->elementos, config_controle, controle, estado,
                                    controle_de(tipo));
  }
  const std::string& titulo =
      tipo == kCastas ? config.castas.titulo
                      : (tipo == kTarefas ? config.tarefas.titulo : config.historico.titulo);
  const bool ativa =
      !gerenciador.janelas.empty() && tipo_da_janela(gerenciador.janelas.back().id) == tipo;
  // Frame, template, then content: each step paints over the one before, so the order must hold.
  // The button flags have to be settled before the template is drawn.
  telas::desenhar_moldura_janela(
      quadro, interface, config.titulo(), g,
      formats::Span{reinterpret_cast<const std::uint8_t*>(titulo.data()), titulo.size()}, ativa);
  const Retangulo e0 = elemento_zero(*modelo);
  auto textos = telas::desenhar_modelo(quadro, recursos, interface, *modelo,
                                       s16(std::int64_t{e0.x0} + g.origem_x),
                                       s16(std::int64_t{e0.y0} + g.origem_y), g.cliente);
  std::erase_if(textos, termina_em_title);
  if (tipo == kHistorico) {
    const std::optional<Retangulo> recorte = quadro.recorte;
    // The history drawing is clipped from here and the former clip put back afterwards;
    // desenhar_niveis does both for itself.
    quadro.recorte = g.cliente;
    historico.desenhar(quadro, recursos, interface, modelo->elementos, origem_de(g), estado);
    quadro.recorte = recorte;
  } else {
    std::vector<std::string> avisos;
    janelas_controle::desenhar_niveis(quadro, g.cliente, modelo->elementos, origem_de(g),
                                      config_controle, config.aparencia(), controle, estado,
                                      controle_de(tipo), telas::bitmap_do_banco(recursos, avisos),
                                      interface.fontes, interface.cores);
  }
  return textos;
}

// Finds the topmost-numbered element at a point. No geometry or no template gives no answer, while
// a point that hits no element still answers with index 0.
std::optional<std::pair<std::size_t, std::int16_t>> Janelas::objeto_no_ponto(
    const recursos::Recursos& recursos, std::int16_t id, std::int32_t x, std::int32_t y) const {
  const auto modelo = telas::carregar_modelo(recursos, static_cast<std::uint16_t>(id));
  if (!modelo) return std::nullopt;
  const auto g = geometria(id);
  if (!g) return std::nullopt;
  // Runs from the last element down to 1, so the later one wins where two overlap. Three elements
  // are tested as 2, then 1; element 0 is left to the fallback, and an empty template skips the
  // loop.
  for (std::size_t i = modelo->elementos.size(); i-- > 1;)
    if (dentro(modelo->elementos[i].retangulo, g->origem_x, g->origem_y, x, y, false))
      return std::pair{i, id};
  return std::pair{std::size_t{0}, id};
}

}  // namespace engine::core::janelas
