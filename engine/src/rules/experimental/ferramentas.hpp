#pragma once
// The experimental game's edit tools: their numbers and log names, the drag record, choosing a
// tool, clicks and drags on the edit window, the eight tool bodies, the two line walks a drag
// follows and the re-tiling of wall joins on the yard.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "rules/estado/estado.hpp"
#include "rules/experimental/celulas.hpp"
#include "rules/experimental/tabelas.hpp"
#include "rules/grade.hpp"

namespace engine::rules::experimental {

// The tool number as kept in CurExpTool; values outside 0..7 select no tool.
enum class Ferramenta : std::uint8_t {
  Info,
  Barreira,
  Cavar,
  Formiga,
  Comida,
  Cheiro,
  Inseticida,
  ComecarJogo,
};

inline constexpr std::size_t NUM_FERRAMENTAS = 8;

// Names for the run-log line "tool {} (sub-option {})", by tool number.
inline constexpr std::array<std::string_view, NUM_FERRAMENTAS> NOMES_FERRAMENTAS{
    "Info", "Barreira", "Cavar", "Formiga", "Comida", "Cheiro", "Inseticida", "ComecarJogo",
};

// The log name of a CurExpTool value, or nothing for a value outside 0..7.
std::string_view nome_ferramenta(std::int16_t cur_exp_tool);

// The drag record the session owns and hands to every tool operation; never saved.
struct ArrasteFerramenta {
  std::int32_t ativo = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::array<std::uint8_t, NUM_FERRAMENTAS> subopcoes{};
  std::int32_t ultimo_x = 0;
  std::int32_t ultimo_y = 0;
};

// Direction code 0..8 from one cell toward another: 0 equal, then 1 up and clockwise.
int direcao_para(std::int32_t de_x, std::int32_t de_y, std::int32_t para_x, std::int32_t para_y);

using Passos9 = std::array<std::int8_t, 9>;
using VisitaCelula = std::function<void(std::int32_t x, std::int32_t y)>;

// Walk A (walls): row first, then column, so each cell touches the previous one by a side; the
// whole walk stops at the first cell past the yard (row above 63 or column above 127, unsigned).
void caminhar_a(const Passos9& dx9, const Passos9& dy9, std::int32_t x0, std::int32_t y0,
                std::int32_t x1, std::int32_t y1, const VisitaCelula& visitar);

// Walk B (digging): both steps at once, so the line may go diagonally; no cell stops it.
void caminhar_b(const Passos9& dx9, const Passos9& dy9, std::int32_t x0, std::int32_t y0,
                std::int32_t x1, std::int32_t y1, const VisitaCelula& visitar);

// Re-tiles the walls at yard cell (x, y) and its four neighbours (up, right, down, left, in that
// order) from conexao[8·L + 4·D + 2·R + U]; a cell rewritten earlier is read with its new code.
void ligar_muros(grade::Grade& mapa_a, std::uint8_t muro, std::uint8_t muro_ultimo,
                 const std::array<std::uint8_t, 16>& conexao, std::int32_t x, std::int32_t y);

// The same on the state's yard terrain MapA with the tables' muro..muro_ultimo and conexao_muro.
void ligar_muros(estado::Estado& estado, const TabelasExperimental& tabelas, std::int32_t x,
                 std::int32_t y);

// Chooses a tool in the experimental game (any other kind: an empty list, no change): stores the
// sub-option when asked, ends the experiment for ComecarJogo, and keeps the tool in CurExpTool.
Resultados escolher_ferramenta(Estado& estado, const TabelasFerramentas& tabelas,
                               ArrasteFerramenta& arraste, Ferramenta ferramenta,
                               bool definir_subopcao, std::uint8_t subopcao,
                               std::int32_t plano_da_vista);

// The button went down on (x, y): the drag starts there, and the tool acts when the cell lies in
// the plane.
Resultados aplicar_ferramenta_no_ponto(Estado& estado, const TabelasFerramentas& tabelas,
                                       ArrasteFerramenta& arraste, std::int32_t plano,
                                       std::int32_t x, std::int32_t y, bool ctrl);

// A motion with the button held: the tool acts once per new cell, and Cheiro and Inseticida act
// at every motion besides.
Resultados aplicar_ferramenta_arrastando(Estado& estado, const TabelasFerramentas& tabelas,
                                         ArrasteFerramenta& arraste, std::int32_t plano,
                                         std::int32_t x, std::int32_t y, bool ctrl);

// Applies CurExpTool at (x, y) with its sub-option; a value outside 0..7 does nothing.
Resultados aplicar_ferramenta(Estado& estado, const TabelasFerramentas& tabelas,
                              ArrasteFerramenta& arraste, std::int32_t plano, std::int32_t x,
                              std::int32_t y, bool ctrl);

}  // namespace engine::rules::experimental
