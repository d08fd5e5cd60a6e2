#pragma once
// The screen description: the game's layout colour table and one of its position tables, the
// frame settings of interface.json with their fonts, and the imitated video driver's placement
// grid; and where each window slot lands on the screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/paleta.hpp"
#include "formats/fonte.hpp"
#include "formats/janela/janela.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::interface {

inline constexpr std::string_view ARQUIVO_INTERFACE = "interface.json";

using formats::janela::CorElemento;
using formats::janela::PosicaoTabela;
using formats::quadro::Retangulo;

struct ConfigFontes {
  std::vector<std::string> lista;
  friend bool operator==(const ConfigFontes&, const ConfigFontes&) = default;
};

// The message strip along the top of the screen.
struct Faixa {
  std::uint16_t janela = 0;
  std::int16_t altura = 0;
  std::int16_t y_tabela = 0;
  std::uint8_t fundo = 0;
  friend bool operator==(const Faixa&, const Faixa&) = default;
};

// The ring around each framed window.
struct Borda {
  std::int16_t largura = 0;
  std::uint8_t cor_externa = 0;
  std::uint8_t cor = 0;
  std::int16_t ajuste_x_contorno = 0;  // kept; the placement uses the driver profile's
  friend bool operator==(const Borda&, const Borda&) = default;
};

// interface.json.
struct Moldura {
  ConfigFontes fontes;
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  std::uint8_t fundo = 0;
  Faixa faixa;
  Borda borda;
  friend bool operator==(const Moldura&, const Moldura&) = default;
};

// Where a slot lands: rectangles with exclusive far edges, absent for the strip slot.
struct PosicaoJanela {
  std::optional<Retangulo> externo;
  std::optional<Retangulo> cliente;
  std::int16_t x = 0;  // the origin: element 0's top-left
  std::int16_t y = 0;
  friend bool operator==(const PosicaoJanela&, const PosicaoJanela&) = default;
};

inline constexpr std::uint16_t kLinhasAcimaSemResolucao = 38;

struct Interface {
  std::vector<CorElemento> cores;
  std::vector<PosicaoTabela> posicoes;  // exactly 40
  Moldura moldura;
  std::vector<formats::fonte::FonteCarregada> fontes;  // absent where a font failed
  paleta::PerfilDriver perfil;
  std::uint16_t largura_cliente = 0;
  std::uint16_t altura_cliente = 0;
  std::uint16_t linhas_acima_da_area_cliente = 0;

  // Steps in order; the first failure ends the load. A font that fails is left absent.
  static Resultado<Interface> carregar(const recursos::Recursos& recursos, std::uint16_t tabela);
  // None for a slot past the table. Only element 0 of the layout is read, and not for the strip.
  static std::optional<PosicaoJanela> posicao_janela(const Interface& interface, std::uint16_t slot,
                                                     const formats::janela::LayoutJanela& modelo);
};

Resultado<Moldura> ler_moldura(const json::Json& valor);

}  // namespace engine::core::interface
