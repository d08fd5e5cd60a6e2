#pragma once
// The info window: a small hypertext browser over the info cards. It holds a ring of the cards
// visited, the loaded card and the open pop-up; a click on a picture's hot spot opens a card,
// goes back or opens a pop-up of text beside the hot spot.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/info/cartas.hpp"
#include "core/info/config.hpp"
#include "core/info/diagramacao.hpp"
#include "core/interface.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::info {

// The hot spot's horizontal centre, top and bottom (card-area coordinates) and the text shown.
struct PopupInfo {
  std::int32_t x = 0;
  std::int32_t topo = 0;
  std::int32_t base = 0;
  std::int16_t texto = 0;
  friend bool operator==(const PopupInfo&, const PopupInfo&) = default;
};

struct RetangulosPopup {
  Retangulo externo;
  Retangulo interno;
  friend bool operator==(const RetangulosPopup&, const RetangulosPopup&) = default;
};

// Where the pop-up of text height `altura_texto` goes in the content area: below the hot spot
// when it fits there with 10 pixels to spare, else above it, pushed inside the area.
RetangulosPopup retangulo_popup(Retangulo area, const PopupInfo& popup, std::int64_t altura_texto,
                                const ConfigPopup& config);

struct JanelaInfo {
  ConfigInfo config;
  std::vector<std::int16_t> historico;  // visited cards; 0 marks an empty slot
  std::size_t posicao = 0;              // the current card's slot
  std::optional<CartaInfo> carta;
  // The open pop-up: also the flag the main loop clears on every left-button release.
  std::optional<PopupInfo> popup;
  std::int16_t atual = 0;

  // The ring of max(1, tamanho_historico) slots (at most kMaximoHistorico) holding the first
  // card; no card loaded, no pop-up.
  static JanelaInfo nova(ConfigInfo config);
  void reiniciar();

  // Loads card `atual` when none is loaded. On failure the window stays without a card (the next
  // call tries again) and the result is the log line "info: card {n}: {error}".
  std::optional<std::string> carregar_carta(const LerObjeto& ler);
  std::optional<std::string> carregar_carta(const recursos::Recursos& recursos);

  // A click relative to the content area's top-left; true when the window must be redrawn (a card
  // was opened or left, or a pop-up opened).
  bool clique(std::int32_t x, std::int32_t y);

  // The content area: background, the card's pictures and texts clipped to it, then the pop-up.
  void desenhar(Quadro& quadro, const LerObjeto& ler, const interface::Interface& interface,
                Retangulo area) const;
  void desenhar(Quadro& quadro, const recursos::Recursos& recursos,
                const interface::Interface& interface, Retangulo area) const;
};

}  // namespace engine::core::info
