#pragma once
// The exam window: the small box shown beside an examined map cell, with up to three lines naming
// what lives there (a stage or group, a mode and a load) from four string lists of the game.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/interface.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"
#include "rules/experimental/celulas.hpp"

namespace engine::core::exame {

inline constexpr std::string_view ARQUIVO_EXAME = "exame.json";

using formats::quadro::Quadro;
using rules::experimental::ExameCelula;

struct ConfigExame {
  std::uint16_t janela = 0;  // the box's template (bank type 0)
  std::uint64_t fonte = 0;
  std::array<std::uint8_t, 3> cores_texto{};
  std::uint8_t cor_borda = 0;
  std::array<std::string, 3> objetos;  // template elements of lines 1 to 3
  std::uint16_t estagios = 0;          // string lists (bank type 4)
  std::uint16_t grupos = 0;
  std::uint16_t modos = 0;
  std::uint16_t cargas = 0;
  std::int32_t lado_tile = 0;
  std::array<std::int32_t, 2> ajuste_canto{};
  std::optional<std::int32_t> alinhamento_ao_criar;  // grid of the first placement's x
  std::optional<std::int16_t> largura_borda;         // the screen's border width when absent
  std::array<std::int16_t, 2> ajuste_conteudo{};
  std::array<std::array<std::int32_t, 2>, 3> deslocamento_linhas{};
  std::uint8_t cor_fundo = 15;
  friend bool operator==(const ConfigExame&, const ConfigExame&) = default;

  static Resultado<ConfigExame> ler_json(const json::Json& valor);
};

struct JanelaExame {
  ConfigExame config;
  formats::janela::LayoutJanela modelo;
  std::vector<Bytes> estagios;  // Latin-1
  std::vector<Bytes> grupos;
  std::vector<Bytes> modos;
  std::vector<Bytes> cargas;
  bool alinhado = false;  // set by the first placement

  // exame.json (mods merged; errors "{origin}: {message}"), the template (its error fails the
  // load) and the four lists (each empty when it cannot be read).
  static Resultado<JanelaExame> carregar(const recursos::Recursos& recursos,
                                         std::string_view arquivo = ARQUIVO_EXAME);

  // An absent `alinhamento_ao_criar` takes the driver profile's grid.
  void preencher_alinhamento(std::int32_t alinhamento_x);

  // The box's top-left for the cell (col, lin) of the map view whose content starts at (ox, oy):
  // right of and above the cell, moved to its left or below it at the limits. The first call of a
  // run snaps x to the grid of `alinhamento_ao_criar`.
  std::pair<std::int32_t, std::int32_t> posicao(std::int32_t col, std::int32_t lin, std::int32_t ox,
                                                std::int32_t oy, std::int32_t limite_x,
                                                std::int32_t limite_y);

  // Group (or stage for group 0), mode and load; an index past its list gives an empty line.
  std::array<Bytes, 3> linhas(const ExameCelula& celula) const;
  // The run log's line: "Examine ({x}, {y}): {l1} / {l2} / {l3}", the lines in UTF-8.
  std::string linha_de_registro(const ExameCelula& celula) const;

  // The box at (x, y): border band, outline, inside, template, then the lines in their colours.
  // Returns the template drawing's texts.
  std::vector<std::string> desenhar(Quadro& quadro, const recursos::Recursos& recursos,
                                    const interface::Interface& interface,
                                    const ExameCelula& celula, std::int32_t x,
                                    std::int32_t y) const;
};

}  // namespace engine::core::exame
