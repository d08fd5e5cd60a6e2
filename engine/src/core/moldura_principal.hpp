#pragma once
// The emulated main window frame: its description (moldura_principal.json), the part of the frame
// under a point, the border pieces, and the window hit test as a pure answer over the last
// computed geometry. The SDL side (registering the callback, mapping the answer to SDL's values)
// belongs to the program.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "formats/quadro.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::moldura {

using formats::quadro::Retangulo;

inline constexpr std::string_view ARQUIVO_MOLDURA = "moldura_principal.json";

// A command of the main frame's system menu and title-bar buttons. Its own numbering: it shares
// none with the game windows' system menu.
enum class ComandoPrincipal : std::uint8_t {
  restaurar,
  mover,
  tamanho,
  maximizar,
  minimizar,
  fechar,
  alternar,
};

inline constexpr std::array<std::string_view, 7> NOMES_COMANDOS{
    "restaurar", "mover", "tamanho", "maximizar", "minimizar", "fechar", "alternar"};
inline constexpr std::array<std::string_view, 7> NOMES_EXIBICAO_COMANDOS{
    "Restaurar", "Mover", "Tamanho", "Maximizar", "Minimizar", "Fechar", "Alternar"};

// The name the run log shows ("Restaurar", ...).
constexpr std::string_view nome_exibicao(ComandoPrincipal c) {
  return NOMES_EXIBICAO_COMANDOS[static_cast<std::size_t>(c)];
}

// Palette indices of the title bar.
struct CoresTitulo {
  std::array<std::uint8_t, 2> ativo{};    // background, caption text
  std::array<std::uint8_t, 2> inativo{};  // the same while the window is inactive
  std::uint8_t linha = 0;
  std::uint8_t botao = 0;
  std::uint8_t claro = 0;
  std::uint8_t escuro = 0;
  std::uint8_t glifo = 0;

  friend bool operator==(const CoresTitulo&, const CoresTitulo&) = default;
};

// The border outside the virtual screen; a thickness below 1 means none.
struct BordaJanela {
  std::int16_t espessura = 4;
  std::uint8_t cor = 8;
  std::uint8_t linha = 0;

  friend bool operator==(const BordaJanela&, const BordaJanela&) = default;
};

struct ItemPrincipal {
  std::optional<std::string> texto;
  std::optional<ComandoPrincipal> comando;
  bool habilitado = true;

  // Only an item with a text that is enabled can be chosen.
  bool selecionavel() const { return texto.has_value() && habilitado; }
  friend bool operator==(const ItemPrincipal&, const ItemPrincipal&) = default;
};

// The sides a resize from a border point moves; at least one is set in a border zone.
struct Lados {
  bool esquerda = false;
  bool direita = false;
  bool cima = false;
  bool baixo = false;

  friend bool operator==(const Lados&, const Lados&) = default;
};

// The part of the frame under a point.
struct ZonaMoldura {
  enum class Tipo : std::uint8_t { normal, titulo, borda };
  Tipo tipo = Tipo::normal;
  Lados lados;  // only for `borda`

  friend bool operator==(const ZonaMoldura&, const ZonaMoldura&) = default;
};

// A filled rectangle of the border (right and bottom edges exclusive) in a palette index.
struct PecaBorda {
  Retangulo retangulo;
  std::uint8_t cor = 0;

  friend bool operator==(const PecaBorda&, const PecaBorda&) = default;
};

// The frame geometry of the game window, in the renderer's output pixels unless said otherwise.
struct GeometriaVideo {
  float inset_x = 0, inset_y = 0;            // top-left of the usable area inside the window
  float disponivel_x = 1, disponivel_y = 1;  // size of the usable area, at least 1
  float imagem_x = 0, imagem_y = 0;          // top-left of the virtual picture (whole numbers)
  float razao_x = 1, razao_y = 1;            // output pixels per window coordinate unit
  std::uint32_t largura_virtual = 0, altura_virtual = 0;
  std::int32_t borda = 0;  // in virtual pixels; 0 while maximized
  float escala = 1;        // output pixels per virtual pixel

  friend bool operator==(const GeometriaVideo&, const GeometriaVideo&) = default;
};

// The hit test's answer; the program maps it one to one onto SDL's values.
enum class RespostaClique : std::uint8_t {
  normal,
  arrastavel,
  redimensionar_cima_esquerda,
  redimensionar_cima,
  redimensionar_cima_direita,
  redimensionar_direita,
  redimensionar_baixo_direita,
  redimensionar_baixo,
  redimensionar_baixo_esquerda,
  redimensionar_esquerda,
};

struct ConfigMolduraPrincipal {
  std::string texto;
  std::int16_t altura = 0;  // title bar height in virtual pixels
  std::int16_t lado_botao = 0;
  std::vector<std::uint64_t> fontes;
  CoresTitulo cores;
  std::array<std::int16_t, 2> glifo_apertado{};
  std::vector<ItemPrincipal> itens;
  BordaJanela borda;

  friend bool operator==(const ConfigMolduraPrincipal&, const ConfigMolduraPrincipal&) = default;

  static Resultado<ConfigMolduraPrincipal> ler_json(const json::Json& valor);
  // moldura_principal.json with the mods' overlays; an error reads "{description}: {message}".
  static Resultado<ConfigMolduraPrincipal> carregar(const recursos::Recursos& recursos);

  // The zone of (x, y) in an area of largura by altura_area with a border `espessura` thick.
  ZonaMoldura zona(std::int32_t largura, std::int32_t altura_area, std::int32_t espessura,
                   bool redimensionavel, std::int32_t x, std::int32_t y) const;

  // The twenty border pieces for a largura by altura_area frame (each clamped to 0 ... 32767), in
  // drawing order; none when `espessura` is below 1.
  std::vector<PecaBorda> retangulos_borda(std::int32_t largura, std::int32_t altura_area) const;
};

// Float to integer as the frame needs it: floored (or rounded, halves away from zero) first, then
// saturated to the signed 32-bit range; not-a-number gives 0.
std::int32_t piso_saturado(double v);
std::int32_t mais_proximo_saturado(double v);

// The answer for a point in window coordinates, from the geometry alone. Allocates nothing.
// The window's hit-test callback (registered with SDL by the program) wraps
// `EstadoTesteClique::responder` and maps its answer onto SDL's values.
RespostaClique responder_clique(const ConfigMolduraPrincipal& moldura, bool redimensionavel,
                                const GeometriaVideo& geometria, float x, float y);

// The state shared with the window's hit-test callback, which SDL may call from another thread.
// One per window, kept for the rest of the process; the frame and the flag never change after
// creation, the geometry changes under the lock.
class EstadoTesteClique {
 public:
  EstadoTesteClique(ConfigMolduraPrincipal moldura, bool redimensionavel)
      : moldura_(std::move(moldura)), redimensionavel_(redimensionavel) {}

  // Holds the lock only to copy the geometry; nothing inside throws or allocates. A lock that
  // cannot be taken answers `normal`.
  RespostaClique responder(float x, float y) const noexcept;
  // Skipped when the lock cannot be taken.
  void atualizar(const GeometriaVideo& geometria) noexcept;
  GeometriaVideo geometria() const noexcept;

  const ConfigMolduraPrincipal& moldura() const { return moldura_; }
  bool redimensionavel() const { return redimensionavel_; }

 private:
  const ConfigMolduraPrincipal moldura_;
  const bool redimensionavel_;
  mutable std::mutex trava_;
  GeometriaVideo geometria_;
};

}  // namespace engine::core::moldura
