#pragma once
// The caste and behaviour control windows: a marker dragged in a triangle sets three levels that
// add up to 65535, presets, the automatic switch, and the figures and bars that show the levels.
// The levels, presets and automatic flags live in the game state; the rest in the window set.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "formats/fonte.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::janelas_controle {

using formats::janela::CorElemento;
using formats::janela::Deslocamento;
using formats::janela::ElementoJanela;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

// The drag kinds' ids of the two control windows.
enum class TipoControle : std::uint8_t { castas = 0, tarefas = 1 };

// One control window's record. Every text but `titulo` names a template element.
struct ConfigControle {
  std::uint16_t janela = 0;
  std::string titulo;
  std::string objeto_triangulo;
  std::string objeto_graficos;
  std::array<std::string, 3> objetos_niveis;
  std::string objeto_auto;
  std::string objeto_manual;
  std::array<std::string, 3> objetos_conjuntos;
  std::array<std::string, 3> objetos_alternar;
  std::array<std::uint8_t, 3> cores_barras{};

  ConfigControle clonar() const { return *this; }
  friend bool operator==(const ConfigControle&, const ConfigControle&) = default;
};

// The looks shared by both control windows (keys of the window configuration's root record).
struct AparenciaControle {
  std::uint16_t bitmap_botao = 0;
  std::uint8_t cor_transparente = 0;
  Deslocamento ajuste_botao;
  std::size_t fonte_niveis = 0;
  std::uint8_t cor_contorno_barra = 0;
  std::uint8_t cor_fundo_grafico = 0;
};

// What the window set keeps for one control window during a session.
struct EstadoControle {
  std::size_t conjunto_atual = 0;  // preset slot; only 0..2 are ever chosen
  bool mostrar_percentual = true;
};

// The triangle of the element e moved by the origin o: L, R, T, B in signed 16-bit screen
// coordinates, the apex (M, T), the base from (L, B) to (R, B).
struct Triangulo {
  std::int64_t L = 0, R = 0, T = 0, B = 0, M = 0, W = 0, H = 0;

  static Triangulo de(const Retangulo& e, Deslocamento o);
  // T <= y < B first, so a one-row or inverted triangle has no inside.
  bool contem(std::int64_t x, std::int64_t y) const;
};

// The first element named exactly `nome`, or none.
const ElementoJanela* elemento(std::span<const ElementoJanela> elementos, const std::string& nome);

// The three current levels (A, C, Bv) of the kind.
std::array<std::uint16_t, 3> niveis(const rules::estado::Estado& estado, TipoControle tipo);
// The total that the counts are shares of: the black colony's breeders count for castas, the sum
// of its first three behaviour counts for tarefas.
std::int64_t total(const rules::estado::Estado& estado, TipoControle tipo);

// A press in the client area. Returns true when it hit the triangle: the caller's drag becomes
// this kind (the levels have then already followed the press point).
bool clique(std::span<const ElementoJanela> elementos, Deslocamento origem,
            const ConfigControle& config, EstadoControle& janela, rules::estado::Estado& estado,
            TipoControle tipo, std::int32_t x, std::int32_t y);

// The marker dragged to (x, y): the point is clamped into the triangle and the levels, the current
// preset slot and, for castas, IdealCaste follow. Without a triangle element nothing happens.
void arrastar_controle(std::span<const ElementoJanela> elementos, Deslocamento origem,
                       const ConfigControle& config, const EstadoControle& janela,
                       rules::estado::Estado& estado, TipoControle tipo, std::int32_t x,
                       std::int32_t y);

// The pressed flag of the automatic, manual and preset buttons, before the template is drawn.
void marcar_botoes(std::span<ElementoJanela> elementos, const ConfigControle& config,
                   const EstadoControle& janela, const rules::estado::Estado& estado,
                   TipoControle tipo);

// The figure written for level `nivel` (percentage or count of `total`).
std::string figura(std::uint16_t nivel, bool percentual, std::int64_t total);

// What the control window draws over its template: the marker, the figures and the bars, all
// clipped to `cliente`; the surface's clip is put back. `fontes` and `cores` are the screen
// description's fonts and colour table.
void desenhar_niveis(Quadro& quadro, Retangulo cliente, std::span<const ElementoJanela> elementos,
                     Deslocamento origem, const ConfigControle& config,
                     const AparenciaControle& aparencia, const EstadoControle& janela,
                     const rules::estado::Estado& estado, TipoControle tipo,
                     const formats::janela::ProvedorDeBitmaps& bitmaps,
                     std::span<const formats::fonte::FonteCarregada> fontes,
                     std::span<const CorElemento> cores);

}  // namespace engine::core::janelas_controle
