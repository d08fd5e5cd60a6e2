#pragma once
// The edit view: which plane the close-up map shows and which rectangle of its cells is visible,
// with the moves that the keyboard, the scroll bars, the navigation buttons, clicks and the rules
// make. Plain integer arithmetic on the record; only the saved-game reads fail.

#include <array>
#include <cstdint>

#include "base/base.hpp"
#include "formats/save.hpp"
#include "navegacao.hpp"
#include "rules/area_mapa.hpp"

namespace engine::core::edicao {

using rules::area_mapa::AreaMapa;

struct PontoVista {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PontoVista&, const PontoVista&) = default;
};

// rolar_para's axis.
inline constexpr std::uint8_t EIXO_Y = 0;
inline constexpr std::uint8_t EIXO_X = 1;

struct VistaEdicao {
  // The remembered point of planes 0..3, mirroring YMapPnt, AMapPnt, BMapPnt, RMapPnt.
  std::array<PontoVista, 4> pontos{};
  std::int32_t x = 0;  // left visible column
  std::int32_t y = 0;  // top visible row
  std::int32_t colunas = 0;
  std::int32_t linhas = 0;
  AreaMapa area = AreaMapa::Superficie;
  std::int16_t plano = 1;  // 1..3; 0 only as read from a saved game

  // Columns of the shown plane.
  std::int32_t largura() const { return rules::area_mapa::largura(area); }
  // The narrow flag: a nest is shown (64 columns).
  bool estreita() const { return area != AreaMapa::Superficie; }

  // Plane 1..3 centred (twice) on its remembered point; other planes do nothing.
  bool mudar_plano(std::int16_t p);
  // The bounded set of one coordinate (x for EIXO_X, y otherwise); whether it changed.
  bool rolar_para(std::uint8_t eixo, std::int32_t valor);
  bool definir_tamanho(std::int32_t c, std::int32_t l);
  // One navigation action; a value outside 0..10 does nothing.
  bool executar_acao(navegacao::Acao acao);
  // Cell (cx, cy) of plane p brought to the centre, switching plane when needed.
  bool mostrar_ponto(std::int16_t p, std::int32_t cx, std::int32_t cy);
  // Moves the origin toward centring (cx, cy) along a 16.16 fixed-point line, then clamps; false
  // (and no clamp) when the cell is already at the centre. The shorter axis may stop one cell
  // short, so a second call can still move.
  bool centralizar(std::int32_t cx, std::int32_t cy);
  // The clamp after a move: a view wider than the plane ends with a negative origin.
  void ajustar();

  // The view of a window of c × l cells on the saved MapPlane, scrolled to the saved MapPnt;
  // pontos stay zero and plano is MapPlane.
  static Resultado<VistaEdicao> ler_do_save(const formats::save::ImagemSave& imagem, std::int32_t c,
                                            std::int32_t l);

  friend bool operator==(const VistaEdicao&, const VistaEdicao&) = default;
};

// The saved view, optionally moved to the yellow ant (com_amarela), for a window of
// largura × altura cells.
Resultado<VistaEdicao> ler_vista_edicao(const formats::save::ImagemSave& imagem, bool com_amarela,
                                        std::int32_t largura, std::int32_t altura);

// The remembered view handed to the game screen.
struct VistaMapaSalva {
  std::array<PontoVista, 4> pontos{};  // planes 0..3, the yellow ant's plane at its cell
  VistaEdicao vista;
  std::uint16_t plano = 0;  // MapPlane as stored

  static Resultado<VistaMapaSalva> ler(const formats::save::ImagemSave& imagem, bool com_amarela,
                                       std::int32_t largura, std::int32_t altura);

  friend bool operator==(const VistaMapaSalva&, const VistaMapaSalva&) = default;
};

// The starting edit view of a loaded game: VistaMapaSalva::ler with its points and plane carried
// into the view; the counts are the game screen's.
Resultado<VistaEdicao> ler_vista_mapa(const formats::save::ImagemSave& imagem, bool com_amarela,
                                      std::int32_t colunas, std::int32_t linhas);

}  // namespace engine::core::edicao
