#pragma once
// tela_jogo.json: the game screen's size and background, the strip buttons that show the
// displayed plane, the edit window (template, map area, frame, starting geometry) and the strip's
// bars and numbers.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/tela_jogo/barras.hpp"
#include "core/tela_jogo/moldura.hpp"
#include "navegacao.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::tela_jogo {

inline constexpr std::string_view ARQUIVO_TELA_JOGO = "tela_jogo.json";

struct ConfigEdicao {
  std::uint16_t janela = 0;  // template id, also its position-table slot
  std::string area;          // the template object where cells are drawn
  // Added to the area's width and height for the first cell counts, while the strip has a height.
  std::int16_t ajuste_area_com_faixa = 0;
  std::array<std::int16_t, 2> area_na_tela{};  // the map area's top-left pixel; live geometry
  navegacao::PosicaoVista posicao = navegacao::PosicaoVista::salva;  // kept, not acted on
  MolduraWindows moldura;

  friend bool operator==(const ConfigEdicao&, const ConfigEdicao&) = default;
};

struct ConfigTelaJogo {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  std::uint8_t fundo = 0;
  std::uint16_t tabela_posicoes = 0;
  // Plane number ("1".."3") to the strip object drawn in its second look while it is shown.
  std::map<std::string, std::string> botao_do_plano;
  ConfigEdicao edicao;
  ConfigBarrasFaixa barras_faixa;  // absent: no bars, no numbers

  static Resultado<ConfigTelaJogo> ler_json(const json::Json& valor);
  // The data file through the hub with a repeated key refused; a reading error reads
  // "{description}: {message}".
  static Resultado<ConfigTelaJogo> carregar(const recursos::Recursos& recursos,
                                            std::string_view arquivo);
  friend bool operator==(const ConfigTelaJogo&, const ConfigTelaJogo&) = default;
};

}  // namespace engine::core::tela_jogo
