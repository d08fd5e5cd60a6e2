/*
 * Applies z-order, geometry and system-menu operations to a vector of open windows whose last
 * entry is the top one. Windows are looked up by id for each operation, since raising, opening and
 * closing move the entries about. The open menu and the drag also hold just an id, so hiding or
 * removing their window clears them too. Menu answers that carry a command go through one switch,
 * which changes the state here and hands back an event for the caller to act on.
 */
#include "core/gerenciador/gerenciador.hpp"

#include <algorithm>
#include <utility>

#include "core/gerenciador/interno.hpp"

namespace engine::core::gerenciador {

Gerenciador Gerenciador::novo(ConfigMenuSistema menu_sistema,
                              std::array<std::int16_t, 2> tamanho_minimo,
                              std::uint8_t cor_contorno_arrasto, std::uint8_t cor_seta,
                              Retangulo area_de_trabalho, std::uint32_t fase_contorno) {
  Gerenciador g;
  g.menu_sistema = std::move(menu_sistema);
  g.tamanho_minimo = tamanho_minimo;
  g.cor_contorno_arrasto = cor_contorno_arrasto;
  g.cor_seta = cor_seta;
  g.area_de_trabalho = area_de_trabalho;
  g.fase_contorno = fase_contorno;
  return g;
}

Gerenciador Gerenciador::novo(const ConfigGerenciador& config, Retangulo area_de_trabalho,
                              std::uint32_t fase_contorno) {
  return novo(config.menu_sistema, config.tamanho_minimo, config.cor_contorno_arrasto,
              config.cor_seta, area_de_trabalho, fase_contorno);
}

namespace {

auto com_id(std::int16_t id) {
  return [id](const EntradaJanela& e) { return e.id == id; };
}

}  // namespace

// The pointer leads into `janelas`: after a push, erase or rotate it may dangle or show another
// window, so it must not be kept across such calls.
EntradaJanela* Gerenciador::procurar(std::int16_t id) {
  const auto it = std::ranges::find_if(janelas, com_id(id));
  return it == janelas.end() ? nullptr : &*it;
}

const EntradaJanela* Gerenciador::entrada(std::int16_t id) const {
  const auto it = std::ranges::find_if(janelas, com_id(id));
  return it == janelas.end() ? nullptr : &*it;
}

bool Gerenciador::aberta(std::int16_t id) const {
  return entrada(id) != nullptr;
}

void Gerenciador::abrir(std::int16_t id, Retangulo retangulo, EstiloJanela estilo,
                        std::uint16_t borda, std::uint16_t altura_titulo,
                        std::uint16_t largura_rolagem) {
  // An open window is just raised: it ignores the new arguments, and if minimized it stays so.
  if (trazer_para_frente(id)) return;
  // A closed window comes back exactly as it closed; the arguments only shape a new one.
  if (const auto it = std::ranges::find_if(fechadas, com_id(id)); it != fechadas.end()) {
    // Copied out before the erase invalidates `it`. Scroll numbers, the maximized rectangle and
    // the minimized flag return with the entry.
    EntradaJanela e = *it;
    fechadas.erase(it);
    janelas.push_back(std::move(e));
    return;
  }
  EntradaJanela e;
  e.retangulo = retangulo;
  e.id = id;
  e.borda = borda;
  e.altura_titulo = altura_titulo;
  e.largura_rolagem = largura_rolagem;
  e.tem_titulo = estilo.tem_titulo;
  e.caixa_sistema = estilo.caixa_sistema;
  e.botao_minimizar = estilo.botao_minimizar;
  e.botao_maximizar = estilo.botao_maximizar;
  e.redimensionavel = estilo.redimensionavel;
  e.barras_rolagem = estilo.barras_rolagem;
  e.modal = estilo.modal;
  janelas.push_back(std::move(e));
}

bool Gerenciador::fechar(std::int16_t id) {
  const auto it = std::ranges::find_if(janelas, com_id(id));
  if (it == janelas.end()) return false;
  EntradaJanela e = *it;
  janelas.erase(it);
  // An older record of this id would be found first by `abrir` and bring back stale geometry, so
  // it goes before the new one is added.
  std::erase_if(fechadas, com_id(id));
  fechadas.push_back(std::move(e));
  // The menu and the drag name their window by id alone; left in place they would refer to a
  // window no longer open.
  if (menu && menu->janela == id) menu.reset();
  if (arrasto.modo != ModoArrasto::nenhum && arrasto.janela == id) arrasto = {};
  return true;
}

bool Gerenciador::trazer_para_frente(std::int16_t id) {
  const auto it = std::ranges::find_if(janelas, com_id(id));
  if (it == janelas.end()) return false;
  // Moves one entry to the end and keeps the order of the rest: raising 2 in 1, 2, 3, 4 gives 1,
  // 3, 4, 2.
  std::rotate(it, it + 1, janelas.end());
  return true;
}

std::optional<std::int16_t> Gerenciador::proxima() {
  if (janelas.empty()) return std::nullopt;
  // The bottom window goes to the top, so repeated calls go round them all: 1, 2, 3 becomes 2, 3,
  // 1 and 1 is returned. Minimized windows take their turn too.
  std::rotate(janelas.begin(), janelas.begin() + 1, janelas.end());
  return janelas.back().id;
}

std::vector<std::int16_t> Gerenciador::ids_em_ordem() const {
  std::vector<std::int16_t> ids;
  ids.reserve(janelas.size());
  for (const EntradaJanela& e : janelas) ids.push_back(e.id);
  return ids;
}

std::optional<std::int16_t> Gerenciador::janela_no_ponto(std::int32_t x, std::int32_t y) const {
  // Scans from the top down so that an overlapping window hides those beneath. A minimized window
  // keeps its rectangle and must be skipped explicitly.
  for (auto it = janelas.rbegin(); it != janelas.rend(); ++it)
    if (!it->minimizada && contem(it->retangulo, x, y)) return it->id;
  return std::nullopt;
}

void Gerenciador::definir_rolagem(std::int16_t id, std::int32_t pos_h, std::int32_t max_h,
                                  std::int32_t pos_v, std::int32_t max_v) {
  if (EntradaJanela* e = procurar(id)) {
    e->pos_h = pos_h;
    e->max_h = max_h;
    e->pos_v = pos_v;
    e->max_v = max_v;
  }
}

bool Gerenciador::maximizar(std::int16_t id) {
  EntradaJanela* e = procurar(id);
  if (e == nullptr || e->maximizada || !e->botao_maximizar) return false;
  // `maximizada` is both the flag and the saved rectangle, so it must be filled before `retangulo`
  // is overwritten.
  e->maximizada = e->retangulo;
  // The frame lies just outside the desktop.
  const Retangulo& a = area_de_trabalho;
  const std::int32_t b = e->borda;
  // A border of 4 around a desktop of 0, 0, 640, 480 gives -4, -4, 644, 484.
  e->retangulo = {w16(a.x0 - b), w16(a.y0 - b), w16(a.x1 + b), w16(a.y1 + b)};
  return true;
}

// Undoes one state per call, minimized before maximized: a window in both states needs two calls
// to get its old rectangle back.
bool Gerenciador::restaurar(std::int16_t id) {
  EntradaJanela* e = procurar(id);
  if (e == nullptr) return false;
  // A maximized window shown again after minimizing is still maximized.
  if (e->minimizada) {
    e->minimizada = false;
    return true;
  }
  if (e->maximizada) {
    e->retangulo = *e->maximizada;
    e->maximizada.reset();
    return true;
  }
  return false;
}

bool Gerenciador::alternar_maximizar(std::int16_t id) {
  const EntradaJanela* e = entrada(id);
  if (e != nullptr && e->maximizada) return restaurar(id);
  return maximizar(id);
}

bool Gerenciador::minimizar(std::int16_t id) {
  EntradaJanela* e = procurar(id);
  if (e == nullptr || e->minimizada || !e->botao_minimizar) return false;
  e->minimizada = true;
  if (menu && menu->janela == id) menu.reset();
  if (arrasto.modo != ModoArrasto::nenhum && arrasto.janela == id) arrasto = {};
  return true;
}

EventoGerenciador Gerenciador::executar_comando(std::int16_t id, ComandoSistema comando) {
  using T = EventoGerenciador::Tipo;
  const auto se = [id](bool mudou, T tipo) {
    return EventoGerenciador::de(mudou ? tipo : T::nada, mudou ? id : std::int16_t{0});
  };
  switch (comando) {
    case ComandoSistema::restaurar:
      return se(restaurar(id), T::geometria);
    // Starts a drag rather than moving anything; the event is `nada`, and the new state is in
    // `arrasto`.
    case ComandoSistema::mover: {
      const EntradaJanela* e = entrada(id);
      if (e == nullptr) break;
      const Retangulo& r = e->retangulo;
      // The pointer starts at the centre of the title bar, or of the window without one.
      Retangulo alvo = r;
      if (e->tem_titulo) {
        const std::int32_t b = e->borda;
        alvo = {w16(r.x0 + b), w16(r.y0 + b), w16(r.x1 - b), w16(r.y0 + b + e->altura_titulo)};
      }
      Arrasto a;
      a.modo = ModoArrasto::mover;
      a.janela = id;
      a.por_comando = true;
      a.contorno = r;
      // With frame 10, 10, 210, 110, border 3 and title height 18, the bar is 13, 13, 207, 31 and
      // the pointer starts at 110, 22.
      a.inicio_x = w16(alvo.x0 + alvo.x1) / 2;
      a.inicio_y = w16(alvo.y0 + alvo.y1) / 2;
      arrasto = a;
      break;
    }
    case ComandoSistema::tamanho: {
      const EntradaJanela* e = entrada(id);
      if (e == nullptr) break;
      Arrasto a;
      a.modo = ModoArrasto::redimensionar;
      a.janela = id;
      a.por_comando = true;
      // Far edges are exclusive, so the last pixel inside the frame is one less; from there the
      // drag moves just the right and bottom edges.
      a.inicio_x = w16(e->retangulo.x1 - 1);
      a.inicio_y = w16(e->retangulo.y1 - 1);
      a.retangulo_inicial = e->retangulo;
      a.contorno = e->retangulo;
      a.bordas = {false, false, true, true};
      arrasto = a;
      break;
    }
    case ComandoSistema::minimizar:
      return se(minimizar(id), T::minimizada);
    case ComandoSistema::maximizar:
      return se(maximizar(id), T::geometria);
    case ComandoSistema::fechar:
      // The window stays open here: the caller gets the request and has to call `fechar` for the
      // window to go.
      return EventoGerenciador::de(T::fechar, id);
    case ComandoSistema::proxima:
      // Ignores `id`: the event names the window that came to the top, and with no windows it is
      // `nada`.
      if (const auto topo = proxima()) return EventoGerenciador::de(T::trazida, *topo);
      break;
    case ComandoSistema::alternar:
    case ComandoSistema::separador:
      break;
  }
  return EventoGerenciador::de(T::nada);
}

// ---------------------------------------------------------------------------------------------
// The system menu's place in the manager

std::optional<menu_sistema::JanelaMenu> Gerenciador::janela_do_menu() const {
  if (!menu) return std::nullopt;
  const EntradaJanela* e = entrada(menu->janela);
  if (e == nullptr) return std::nullopt;
  return menu_sistema::vista(*e);
}

EventoGerenciador Gerenciador::resposta_do_menu(const menu_sistema::RespostaMenu& resposta) {
  using R = menu_sistema::RespostaMenu::Tipo;
  switch (resposta.tipo) {
    case R::executar:
      return executar_comando(resposta.janela, resposta.comando);
    case R::fechar:
      return EventoGerenciador::de(EventoGerenciador::Tipo::fechar, resposta.janela);
    case R::nada:
      break;
  }
  return EventoGerenciador::de(EventoGerenciador::Tipo::nada);
}

bool Gerenciador::abrir_menu_sistema(std::int16_t id) {
  const EntradaJanela* e = entrada(id);
  if (e == nullptr) return false;
  // Before `::` the name `menu_sistema` means the namespace; as an argument it is the member with
  // the menu's configuration.
  auto aberto = menu_sistema::abrir(menu_sistema, id, menu_sistema::vista(*e));
  if (!aberto) return false;
  // Replaces a menu already open; on the failures above the earlier one stays.
  menu = *aberto;
  return true;
}

Retangulo Gerenciador::retangulo_menu(const MenuAberto& aberto) const {
  return menu_sistema::retangulo_menu(menu_sistema, aberto);
}

std::optional<menu_sistema::ItemNoPonto> Gerenciador::item_no_ponto(std::int32_t x,
                                                                    std::int32_t y) const {
  if (!menu) return std::nullopt;
  return menu_sistema::item_no_ponto(menu_sistema, *menu, x, y);
}

std::vector<std::size_t> Gerenciador::itens_selecionaveis(std::size_t inicio,
                                                          std::size_t fim) const {
  return menu_sistema::itens_selecionaveis(menu_sistema, inicio, fim);
}

}  // namespace engine::core::gerenciador
