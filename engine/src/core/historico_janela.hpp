#pragma once
// The history window's state: which of the ten series buttons show a graph, in which slot and
// colour, the clicks that toggle them, and the plot of the colonies' history rings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/interface.hpp"
#include "formats/fonte.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::historico {

struct ConfigHistorico {
  std::uint16_t janela = 0;
  std::string titulo;
  std::string objeto_grafico;
  std::vector<std::string> botoes;
  std::vector<std::string> series;
  std::vector<std::string> parceiras;
  std::uint16_t lista_nomes = 0;
  std::array<std::uint8_t, 4> cores{};
  std::uint8_t cor_fundo = 0;
  std::uint64_t fonte = 0;
  std::array<std::int16_t, 2> ajuste_grafico{};  // dx, dy
  friend bool operator==(const ConfigHistorico&, const ConfigHistorico&) = default;
};

inline constexpr std::size_t kBotoes = 10;

// The ring of the game state whose saved-game name is `nome`, or none.
const rules::estado::BlocoHistorico::Anel* serie_por_nome(const rules::estado::Estado& estado,
                                                          std::string_view nome);

struct JanelaHistorico {
  std::array<std::optional<std::uint64_t>, 4> graficos;  // slot 0 holds the graph added last
  ConfigHistorico config;
  std::array<std::uint8_t, kBotoes> cor_do_botao{};  // index into config.cores
  std::uint8_t cores_livres = 0x0F;                  // bit i: colour i not in use

  static JanelaHistorico novo(ConfigHistorico config);

  // The series number that button `botao` shows: buttons alternate between two groups of five.
  static std::uint64_t serie_do_botao(std::uint64_t botao);

  // Shows or hides button n's graph; n above 9 changes nothing.
  void alternar_serie(std::uint64_t n);
  // Toggles the first button whose element, moved by the client origin, holds the point.
  void clique(std::span<const formats::janela::ElementoJanela> elementos,
              formats::janela::Deslocamento origem, std::int32_t x, std::int32_t y);
  // The plot in the element `objeto_grafico` moved by the client origin: up to four line graphs
  // over the 64 ring entries from the oldest, each scaled with its partner series to the area's
  // height and labelled at its right end. Nothing is drawn outside the area or the surface's clip.
  void desenhar(formats::quadro::Quadro& quadro, const recursos::Recursos& recursos,
                const interface::Interface& interface,
                std::span<const formats::janela::ElementoJanela> elementos,
                formats::janela::Deslocamento origem, const rules::estado::Estado& estado) const;
};

}  // namespace engine::core::historico
