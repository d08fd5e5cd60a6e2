#pragma once
// janelas.json: the game's own windows (control, history, map and info windows, the yard's id),
// the look of their title bars and level graphs, the window manager's settings and the keys that
// act on windows; and what those keys do to the window manager.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/gerenciador/gerenciador.hpp"
#include "core/historico_janela.hpp"
#include "core/janelas/controle.hpp"
#include "core/telas/telas.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::janelas_config {

inline constexpr std::string_view ARQUIVO_JANELAS = "janelas.json";

using Par16 = std::array<std::int16_t, 2>;

// A caste or behaviour control window; the texts but `titulo` name template elements.
using ConfigControle = janelas_controle::ConfigControle;

// The map or the info window.
struct ConfigJanelaMapa {
  std::uint16_t janela = 0;
  std::string objeto_area;
  Par16 ajuste{};
  Par16 ajuste_area{};  // info only
  friend bool operator==(const ConfigJanelaMapa&, const ConfigJanelaMapa&) = default;
};

using ConfigHistorico = historico::ConfigHistorico;

enum class AcaoJanela : std::uint8_t {
  fechar_de_cima,
  menu_sistema,
  proxima,
  mover,
  maximizar_edicao,
};

// The run log's spelling of an action.
std::string_view nome_log(AcaoJanela acao);

struct AtalhoJanela {
  std::string tecla;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  AcaoJanela acao = AcaoJanela::fechar_de_cima;
  friend bool operator==(const AtalhoJanela&, const AtalhoJanela&) = default;
};

struct ConfigJanelas {
  ConfigControle castas;
  ConfigControle tarefas;
  Par16 ajuste_posicao{};
  std::int16_t altura_titulo = 0;
  std::vector<std::uint64_t> fonte_titulo;
  std::pair<std::uint8_t, std::uint8_t> titulo_ativo{};    // bar, text
  std::pair<std::uint8_t, std::uint8_t> titulo_inativo{};  // bar, text
  std::uint8_t cor_linha = 0;
  std::uint8_t cor_fundo = 0;
  std::uint8_t cor_caixa_sistema = 0;
  std::uint8_t cor_traco = 0;
  std::uint8_t cor_sombra = 0;
  std::uint16_t bitmap_botao = 0;
  std::uint8_t cor_transparente = 0;
  Par16 ajuste_botao{};
  std::uint64_t fonte_niveis = 0;
  std::uint8_t cor_contorno_barra = 0;
  std::uint8_t cor_fundo_grafico = 0;
  ConfigHistorico historico;
  ConfigJanelaMapa mapa;
  ConfigJanelaMapa info;
  std::uint16_t quintal = 0;
  gerenciador::ConfigGerenciador gerenciador;
  std::vector<AtalhoJanela> teclas;

  static Resultado<ConfigJanelas> ler_json(const json::Json& valor);
  // janelas.json through the hub; an error reads "{description}: {message}".
  static Resultado<ConfigJanelas> carregar(const recursos::Recursos& recursos);

  // The title-bar keys, as the title drawing takes them.
  telas::ConfigTitulo titulo() const;
  // The root keys that both control windows draw with.
  janelas_controle::AparenciaControle aparencia() const;
  // The first entry whose key equals the combination (name ignoring ASCII case, flags exactly).
  std::optional<AcaoJanela> procurar(const Tecla& combinacao) const;
  friend bool operator==(const ConfigJanelas&, const ConfigJanelas&) = default;
};

// Carries out the action on the top window and returns the run-log lines it writes, in order.
std::vector<std::string> executar(gerenciador::Gerenciador& gerenciador, AcaoJanela acao);

}  // namespace engine::core::janelas_config
