#pragma once
// The game's own windows on the window manager: each kind's id from janelas.json, its geometry
// from its template and the position table, its style from the template, opening, raising and
// swapping by kind, the presses and drags in the working areas, context help's hit test, and the
// frames and templates of the template windows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "core/gerenciador/gerenciador.hpp"
#include "core/historico_janela.hpp"
#include "core/interface.hpp"
#include "core/janelas/config.hpp"
#include "core/telas/telas.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::janelas {

using formats::quadro::Quadro;
using formats::quadro::Retangulo;
using gerenciador::EstiloJanela;
using gerenciador::EventoGerenciador;
using janelas_config::ConfigJanelas;
using telas::GeometriaJanela;

// The kind of a game window; any other value is read as castas where a kind is required.
using TipoJanela = std::uint8_t;
inline constexpr TipoJanela kCastas = 0;
inline constexpr TipoJanela kTarefas = 1;
inline constexpr TipoJanela kHistorico = 2;
inline constexpr TipoJanela kMapa = 3;
inline constexpr TipoJanela kInfo = 4;
inline constexpr TipoJanela kQuintal = 5;
inline constexpr TipoJanela kNenhuma = 255;  // for `ativar`: the edit window

enum class TipoArrasto : std::uint8_t { castas = 0, tarefas = 1, mapa = 3, nenhum = 255 };

struct Ponto {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Ponto&, const Ponto&) = default;
};

struct CliqueMapa {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool duplo = false;
  friend bool operator==(const CliqueMapa&, const CliqueMapa&) = default;
};

// The style a template gives its window: from its header word and its title-carrying elements.
EstiloJanela estilo_do_modelo(const formats::janela::LayoutJanela& modelo);

struct Janelas {
  gerenciador::Gerenciador gerenciador;
  ConfigJanelas config;
  historico::JanelaHistorico historico;                // no series shown at start
  std::map<std::int16_t, GeometriaJanela> geometrias;  // as placed at start
  std::map<std::int16_t, EstiloJanela> estilos;
  std::array<std::uint8_t, 2> conjunto_atual{};  // castas, tarefas
  std::optional<Ponto> arrasto_mapa;
  std::optional<Ponto> clique_info;
  std::optional<CliqueMapa> clique_mapa;
  std::array<bool, 2> mostrar_percentual{true, true};
  bool duplo_no_arrasto = false;
  bool shift_no_clique = false;
  bool ctrl_no_clique = false;
  TipoArrasto arrasto_atual = TipoArrasto::nenhum;

  // Places the five template windows and opens the edit window (id 0) alone, styled by its
  // template `modelo_edicao`; a template that fails to load gives the loader's error.
  static Resultado<Janelas> novo(ConfigJanelas config, const interface::Interface& interface,
                                 const recursos::Recursos& recursos, std::uint16_t modelo_edicao,
                                 Retangulo edicao, std::uint16_t borda, std::uint16_t altura_titulo,
                                 std::uint16_t largura_rolagem, Retangulo area_de_trabalho);

  void definir_geometria_quintal(Retangulo externo);
  // 0: the yard window, other: the map window. The kind opened, or 255 when already open.
  TipoJanela abrir_iniciais(std::int16_t modo);
  void abrir_tipo(TipoJanela tipo);
  void ativar(TipoJanela tipo);
  // a's place in the z-list becomes b's window; with b open, b is raised and a left alone.
  void trocar(TipoJanela a, TipoJanela b);
  bool tipo_aberto(TipoJanela tipo) const;

  std::int16_t id_do_tipo(TipoJanela tipo) const;
  TipoJanela tipo_da_janela(std::int16_t id) const;
  // At the window's current place, with the size it had at start.
  std::optional<GeometriaJanela> geometria(std::int16_t id) const;
  Resultado<GeometriaJanela> geometria_do_tipo(TipoJanela tipo) const;

  std::optional<Retangulo> area_mapa(const recursos::Recursos& recursos) const;
  std::optional<Retangulo> area_info(const recursos::Recursos& recursos) const;

  Resultado<EventoGerenciador> clique(const recursos::Recursos& recursos,
                                      rules::estado::Estado& estado, std::int32_t x, std::int32_t y,
                                      bool duplo);
  // True when a drag of this module took the move.
  Resultado<bool> mover_mouse(const recursos::Recursos& recursos, rules::estado::Estado& estado,
                              std::int32_t x, std::int32_t y);
  // The template's reported texts but those ending in "Title".
  Resultado<std::vector<std::string>> desenhar_janela(Quadro& quadro,
                                                      const recursos::Recursos& recursos,
                                                      const interface::Interface& interface,
                                                      const rules::estado::Estado& estado,
                                                      TipoJanela tipo);
  // (element index, window id): the last element after element 0 under the point, else 0.
  std::optional<std::pair<std::size_t, std::int16_t>> objeto_no_ponto(
      const recursos::Recursos& recursos, std::int16_t id, std::int32_t x, std::int32_t y) const;

 private:
  void mover_para_o_topo(std::int16_t id);
  EstiloJanela estilo_de(std::int16_t id) const;
};

}  // namespace engine::core::janelas
