#pragma once
// The edit window's own imitation of a Windows 3.1 frame: its record in tela_jogo.json, the
// frame state the session keeps in step with the window manager, and the rectangles the drawing
// hands back. The drawing and the arrow hit test are members of the game screen.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "formats/quadro.hpp"

namespace engine::core::tela_jogo {

using formats::quadro::Retangulo;

struct MolduraWindows {
  std::array<std::int16_t, 4> externo{};  // x, y, width, height; live geometry
  std::int16_t espessura = 0;             // border thickness
  std::int16_t altura_titulo = 0;         // also the system box and maximize button size
  std::int16_t barra_rolagem = 0;         // scroll bar width, arrow and thumb length
  std::uint8_t cor_linha = 0;
  std::uint8_t cor_moldura = 0;
  std::uint8_t cor_titulo = 0;
  std::uint8_t cor_botao = 0;
  std::uint8_t cor_relevo_claro = 0;
  std::uint8_t cor_relevo_escuro = 0;
  std::uint8_t cor_trilho = 0;
  std::vector<std::uint64_t> fontes_titulo;  // tried in order for the title text
  std::uint8_t cor_texto_titulo = 0;
  std::array<std::uint8_t, 2> titulo_inativo{15, 0};  // bar, text
  std::uint8_t cor_seta = 0;

  static Resultado<MolduraWindows> ler_json(const json::Json& valor);
  friend bool operator==(const MolduraWindows&, const MolduraWindows&) = default;
};

// The window manager's view of the edit window, as the session last copied it.
struct EstadoMoldura {
  std::int32_t rolagem_h = 0;
  std::int32_t maximo_h = 0;
  std::int32_t rolagem_v = 0;
  std::int32_t maximo_v = 0;
  bool visivel = true;
  bool ativa = true;
  bool maximizada = false;
  friend bool operator==(const EstadoMoldura&, const EstadoMoldura&) = default;
};

// What the frame's drawing hands back: the title bar and the client area, far edges exclusive.
struct RetangulosMoldura {
  Retangulo titulo;
  Retangulo cliente;
  friend bool operator==(const RetangulosMoldura&, const RetangulosMoldura&) = default;
};

// Scroll arrows under a point.
inline constexpr std::uint8_t SETA_CIMA = 0;
inline constexpr std::uint8_t SETA_BAIXO = 1;
inline constexpr std::uint8_t SETA_ESQUERDA = 2;
inline constexpr std::uint8_t SETA_DIREITA = 3;
inline constexpr std::uint8_t SEM_SETA = 255;

}  // namespace engine::core::tela_jogo

// Read inside tela_jogo.json's edit window; the field list is declared once, in moldura.cpp.
template <>
struct engine::json::Leitor<engine::core::tela_jogo::MolduraWindows> {
  static Leitura<engine::core::tela_jogo::MolduraWindows> ler(const Json& valor);
  static std::string esperado() { return "struct MolduraWindows"; }
};
