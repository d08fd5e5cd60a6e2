#pragma once
// The player's direct inputs to the yellow ant: the pop-up menu's commands (recruit, release,
// tools, alarm, act here, found a colony, spider modes), a click on a map cell according to the
// current game tool (body change, spider aim, orders, centring, menu, examine) and the yellow
// ant's keys.

#include <cstdint>
#include <string_view>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::amarela {

enum class ComandoAmarela : std::uint8_t {
  nada = 0,
  recrutar_5 = 1,
  recrutar_10 = 2,
  recrutar_todas = 3,
  liberar_metade = 4,
  liberar_todas = 5,
  ferramenta_troca = 6,
  alarme = 7,
  agir_aqui = 8,
  fundar = 9,
  ferramenta_alvo = 10,
  aranha_faro = 11,
  aranha_laser = 12,
};

// Game tools held in CurGameTool.
inline constexpr std::int16_t FERRAMENTA_TROCA = 10;
inline constexpr std::int16_t FERRAMENTA_ALVO = 11;

// Runs one command; true when accepted (also for 0, values above 12 and calls ignored because
// the player is not steering an ant or the game is over), false when refused (the erro sound).
// `pausa_guardada` keeps GamePaused while a tool is held.
bool executar_comando(estado::Estado& estado, const TabelasAmarela& tabelas,
                      std::uint16_t& pausa_guardada, std::uint8_t comando);

enum class ResultadoClique : std::uint8_t {
  TrocaDeCorpoFalhou = 0,  // TrocaDeCorpo(false)
  TrocaDeCorpoFeita = 1,   // TrocaDeCorpo(true)
  Nada = 2,
  Ordem = 3,
  Centralizar = 4,
  MenuAmarela = 5,
  Examinar = 6,
  Experimental = 7,
};

// The name the caller logs: "TrocaDeCorpo(false)", "Nada", ...
std::string_view nome_resultado(ResultadoClique resultado);

// A click on cell (x, y) of the plane shown (0..3): duplo a double click, segurado a press held
// long enough for the pop-up semantics.
ResultadoClique clique_no_mapa(estado::Estado& estado, const TabelasAmarela& tabelas,
                               std::uint16_t& pausa_guardada, std::int32_t plano, std::int32_t x,
                               std::int32_t y, bool duplo, bool segurado);

// The change-bodies tool on cell (x, y) of plane 1..3.
ResultadoClique trocar_de_corpo(estado::Estado& estado, const TabelasAmarela& tabelas,
                                std::uint16_t& pausa_guardada, std::int32_t plano, std::int32_t x,
                                std::int32_t y);

struct BytesDoCorpo {
  std::uint8_t T = 0;
  std::uint8_t M = 0;
  std::uint8_t S = 0;
  friend bool operator==(const BytesDoCorpo&, const BytesDoCorpo&) = default;
};

// The list entry that describes the yellow ant's current body as a plain ant (a load of earth
// is lost).
BytesDoCorpo bytes_do_corpo(const estado::Estado& estado, const TabelasAmarela& tabelas);

// Appends the old body (and a queen's tail) to the list of MePlane at the yellow ant's cell;
// false when the list is full (a queen's head may then stay listed without its tail).
bool deixar_corpo(estado::Estado& estado, const TabelasAmarela& tabelas, std::uint8_t T,
                  std::uint8_t M, std::uint8_t S);

// Modifier bits of comando_da_tecla.
inline constexpr std::uint32_t MOD_SHIFT = 1u << 0;
inline constexpr std::uint32_t MOD_CTRL = 1u << 8;
inline constexpr std::uint32_t MOD_TAB = 1u << 16;

// A virtual-key code for the yellow ant: 0 not a yellow-ant key, 1 handled, 2 handled and the
// view is to be centred on the yellow ant.
std::uint8_t comando_da_tecla(estado::Estado& estado, const TabelasAmarela& tabelas,
                              std::uint16_t& pausa_guardada, std::uint32_t codigo,
                              std::uint32_t modificadores);

}  // namespace engine::rules::amarela
