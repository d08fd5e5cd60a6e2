#pragma once
// The status strip's health bars and caste pop-up (popup_castas.json): a press on either bar sets
// that health's warning level to the percentage under the pointer, a press elsewhere in the strip
// area shows both colonies' castes as numbers and bars in a window template placed from the
// screen's top-right corner.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/interface.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace engine::rules::estado {
struct Estado;
}

namespace engine::core::popup_castas {

using formats::janela::LayoutJanela;
using formats::quadro::Quadro;
using formats::quadro::Retangulo;

inline constexpr std::string_view ARQUIVO_POPUP_CASTAS = "popup_castas.json";

// The strip's element names in one window.
struct AreaFaixa {
  std::string area;
  std::string saude_amarela;
  std::string saude_preta;
  friend bool operator==(const AreaFaixa&, const AreaFaixa&) = default;
};

// popup_castas.json. It has no built-in copy.
struct ConfigPopupCastas {
  AreaFaixa faixa_mapa;                    // on the game screen
  AreaFaixa faixa_quintal;                 // in the yard-map window, while it is shown
  std::array<std::int32_t, 2> escala_x{};  // the columns of 0 % and 100 % on both bars
  std::uint16_t janela = 0;
  std::string objeto_grafico;
  std::string objeto_preto;
  std::string objeto_vermelho;
  std::uint64_t fonte = 0;                // in the interface's font list
  std::array<std::int16_t, 2> externo{};  // width, height
  std::int16_t margem_direita = 0;
  std::int16_t topo = 0;
  std::int16_t largura_borda = 0;
  std::uint8_t cor_borda = 0;
  std::uint8_t cor_contorno = 0;
  std::uint8_t cor_fundo = 0;
  std::array<std::int16_t, 2> ajuste_conteudo{};
  std::array<std::int32_t, 2> ajuste_numeros{};
  std::array<std::int32_t, 2> ajuste_barras{};
  friend bool operator==(const ConfigPopupCastas&, const ConfigPopupCastas&) = default;

  static Resultado<ConfigPopupCastas> ler_json(const json::Json& valor);
};

// What a press in the strip hit.
struct ToqueFaixa {
  static constexpr std::uint8_t kSaudeAmarela = 0;
  static constexpr std::uint8_t kSaudePreta = 1;
  static constexpr std::uint8_t kPopup = 2;
  std::uint8_t zona = kPopup;
  // On a bar: the percentage under the pointer, not clamped to 0..100 but kept within 16 bits.
  std::int16_t percentual = 0;
  friend bool operator==(const ToqueFaixa&, const ToqueFaixa&) = default;
};

// A window element's screen rectangle by name, none when the window lacks it.
using BuscaElemento = std::function<std::optional<Retangulo>(std::string_view)>;

struct PopupCastas {
  ConfigPopupCastas config;
  LayoutJanela modelo;

  // The file through the hub (an error reads "{description}: {message}"), then the template.
  // The session's bundle loads it once and fails without it.
  static Resultado<PopupCastas> carregar(const recursos::Recursos& recursos);

  // The strip's answer at a point, or none outside the strip area (the press goes on to the other
  // controls). `quintal`: the yard map is shown, and `busca` looks in its window.
  std::optional<ToqueFaixa> faixa_no_ponto(std::int32_t x, std::int32_t y, bool quintal,
                                           const BuscaElemento& busca) const;

  // The pop-up over the screen of width `largura_tela`, with the census of `estado`. The texts
  // not drawn: the template's, then `objeto_grafico` when the template lacks it or "font {n}"
  // when the font is missing. Nothing leaves the pop-up's frame; the surface's clip is kept.
  std::vector<std::string> desenhar(Quadro& quadro, const recursos::Recursos& recursos,
                                    const interface::Interface& interface,
                                    const rules::estado::Estado& estado,
                                    std::int32_t largura_tela) const;
};

}  // namespace engine::core::popup_castas
