// The edit view's moves that the session asks for: centring on the yellow ant or the spider, the
// map modes with their scent overlays, the yard view, scrolling and the bookmarks. Each writes
// the view to the state afterwards, since the rules and the saved game read it there.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "core/partida/partida.hpp"

namespace engine::core::partida {

namespace {

using edicao::AreaMapa;

constexpr std::int16_t PLANO_SUPERFICIE = 1;

// What the redraw compares: plane, narrow flag, origin and size.
bool diferentes(const VistaEdicao& a, const VistaEdicao& b) {
  return a.plano != b.plano || a.area != b.area || a.x != b.x || a.y != b.y ||
         a.colunas != b.colunas || a.linhas != b.linhas;
}

// A corner plus half a size, held in 32 bits whatever the window's size.
std::int32_t metade_adiante(std::int32_t canto, std::int32_t tamanho) {
  using I32 = std::numeric_limits<std::int32_t>;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{canto} + tamanho / 2, I32::min(), I32::max()));
}

}  // namespace

void Partida::centrar_na_amarela() {
  const auto& a = estado.amarela;
  centrar_mapa(a.MePlane, a.MeLocX, a.MeLocY);
}

bool Partida::centrar_na_aranha() {
  if (estado.aranha.SpidOn == 0) {
    bipar_recusa();
    return false;
  }
  const VistaEdicao antes = vista;
  if (vista.plano == PLANO_SUPERFICIE) {
    tela.alternancia_mapa = false;
  } else {
    vista.plano = PLANO_SUPERFICIE;
    vista.area = AreaMapa::Superficie;
  }
  // SpidX and SpidY are in sixteenths of a cell.
  vista.centralizar(estado.aranha.SpidX >> 4, estado.aranha.SpidY >> 4);
  vista.ajustar();
  tela.redesenhar |= diferentes(antes, vista);
  escrever_vista_no_estado();
  return true;
}

std::int16_t Partida::mudar_modo_mapa(std::int16_t modo) {
  auto& v = estado.vista_mapa;
  std::int16_t corrente = 0;
  if (vista.plano == PLANO_SUPERFICIE) {
    corrente = v.MapPlane == PLANO_SUPERFICIE ? v.MapMode : PLANO_SUPERFICIE;
  } else {
    tela.redesenhar |= vista.executar_acao(navegacao::Acao::superficie);
    escrever_vista_no_estado();
    corrente = v.MapMode;
  }
  v.MapPlane = PLANO_SUPERFICIE;
  escrever_vista_no_estado();
  // Choosing the overlay shown again turns it off.
  const bool sobreposicao = modo >= 4 && modo <= 8;
  const bool desligar = sobreposicao && modo == corrente;
  v.MapMode = desligar ? PLANO_SUPERFICIE : modo;
  std::int16_t indice = -1;
  if (!desligar && sobreposicao) indice = modo == 8 ? 0 : static_cast<std::int16_t>(modo - 3);
  estado.CheiroVisivel = indice;
  tela.redesenhar = true;
  return indice;
}

bool Partida::ajustar_vista_mapa() {
  const std::int16_t plano_antes = vista.plano;
  const bool estreita = vista.estreita();
  vista.plano = 0;
  vista.area = AreaMapa::Superficie;
  vista.pontos[0] = {estado.CurYardPnt.x, estado.CurYardPnt.y};
  const std::int32_t x = vista.x;
  const std::int32_t y = vista.y;
  vista.ajustar();
  const bool mudou = plano_antes != 0 || estreita || x != vista.x || y != vista.y;
  auto& v = estado.vista_mapa;
  v.OldMapPlane = 0;
  if (v.MapPlane != 0) v.MapMode = 0;
  v.MapPlane = 0;
  escrever_vista_no_estado();
  tela.redesenhar |= mudou;
  return mudou;
}

bool Partida::rolar_mapa(navegacao::Acao acao) {
  const bool mudou = vista.executar_acao(acao);
  escrever_vista_no_estado();
  tela.redesenhar |= mudou;
  return mudou;
}

void Partida::usar_marcador(std::uint64_t indice, bool gravar) {
  if (indice >= comandos.marcadores.size()) return;
  auto& slot = comandos.marcadores[static_cast<std::size_t>(indice)];
  const auto& faixa = avisos.config.faixa;
  if (gravar) {
    slot = Marcador{vista.x, static_cast<std::uint16_t>(vista.plano), vista.y};
    escrever_faixa(faixa.marcador_posto, faixa.duracao_botao);
  } else if (slot) {
    const auto plano = static_cast<std::int16_t>(slot->plano);
    if (plano == vista.plano) tela.alternancia_mapa = false;
    // Centred with the current size, so a resized window still shows the stored corner.
    vista.mostrar_ponto(plano, metade_adiante(slot->x, vista.colunas),
                        metade_adiante(slot->y, vista.linhas));
    escrever_vista_no_estado();
  } else {
    filas.pedidos.push_back(Evento::som(config.marcadores.som_vazio));
    escrever_faixa(faixa.marcador_ausente, faixa.duracao_botao);
  }
  tela.redesenhar = true;
}

std::vector<BotaoMarcador> Partida::estados_marcadores() const {
  const auto& m = config.marcadores;
  const std::size_t n = std::min(comandos.marcadores.size(), m.objetos.size());
  std::vector<BotaoMarcador> r;
  for (std::size_t k = 0; k < n; ++k) {
    if (!comandos.marcadores[k]) continue;
    const auto d = static_cast<std::uint16_t>(k);
    r.push_back({m.objetos[k],
                 {static_cast<std::uint16_t>(m.bitmap_posto[0] + d),
                  static_cast<std::uint16_t>(m.bitmap_posto[1] + d)}});
  }
  return r;
}

}  // namespace engine::core::partida
