#pragma once
// The Windows 3.1 message boxes the system draws itself: the questions before loading and before
// quitting and the saved-game notice. A box is a plain value: its layout is computed afresh for
// every draw and every press, and nothing that input does changes it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogos/config.hpp"
#include "core/interface.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::dialogos {

// 0 a "?" on a disc of `icone`; any other value an "i" on a disc of `icone_informacao`.
enum class IconeCaixa : std::uint8_t { Pergunta = 0, Informacao = 1 };

// Where the parts of a box lie, in the coordinates of the surface it is drawn into.
struct LayoutCaixa {
  std::vector<formats::quadro::Retangulo> retangulos_botoes;
  formats::quadro::Retangulo caixa;
  formats::quadro::Retangulo interior;
  formats::quadro::Retangulo barra_titulo;
  Ponto pos_icone;  // top-left of the 32 x 32 icon
  Ponto pos_texto;  // top-left of the first line
  bool borda_grossa = false;
  friend bool operator==(const LayoutCaixa&, const LayoutCaixa&) = default;
};

struct CaixaMensagem {
  std::string titulo;
  std::vector<std::string> linhas;
  std::vector<std::string> botoes;
  std::uint64_t padrao = 0;  // answered by Return, whatever it holds
  std::uint64_t estilo = 0;
  IconeCaixa tipo_icone = IconeCaixa::Pergunta;

  // Yes, no, cancel: answers 0 save first, 1 go on without saving, other values cancel.
  static CaixaMensagem pergunta_carregar(const ConfigDialogos& config);
  static CaixaMensagem pergunta_sair(const ConfigDialogos& config);
  // Every "%s" of `salvo` becomes the path (in one pass), then cut at each line feed.
  static CaixaMensagem salvo(const ConfigDialogos& config, std::string_view caminho);

  // A key's SDL name: Return and keypad Enter the default, Escape the last button, a caption's
  // letter its button.
  std::optional<std::uint64_t> tecla(std::string_view nome) const;
  // The button slot holding the point (far edges outside).
  std::optional<std::uint64_t> clique(const interface::Interface& interface,
                                      const ConfigDialogos& config, std::int32_t x,
                                      std::int32_t y) const;
  LayoutCaixa dispor(const ConfigCaixaMensagem& config, const formats::fonte::Fonte* fonte,
                     const interface::Interface& interface) const;
  void desenhar(formats::quadro::Quadro& quadro, const interface::Interface& interface,
                const ConfigDialogos& config) const;

  friend bool operator==(const CaixaMensagem&, const CaixaMensagem&) = default;
};

}  // namespace engine::core::dialogos
