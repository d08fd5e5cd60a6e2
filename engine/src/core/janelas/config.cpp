// The windows file's records and the window keys' actions.

#include "core/janelas/config.hpp"

#include <fmt/format.h>

#include <string_view>
#include <tuple>

#include "base/json.hpp"
#include "core/gerenciador/json.hpp"
#include "recursos/json.hpp"

namespace jc = engine::core::janelas_config;

// The names follow the same order as the log names in nome_log, which are picked by the action's
// number, so a new action needs an entry in both lists.
template <>
struct engine::json::Enumeracao<jc::AcaoJanela> {
  static constexpr std::array<std::string_view, 5> nomes{
      "fechar_de_cima", "menu_sistema", "proxima", "mover", "maximizar_edicao",
  };
};

// Every member is obligatory, so a control window description has no defaults to fall back on.
template <>
struct engine::json::Registro<jc::ConfigControle> {
  using R = jc::ConfigControle;
  static constexpr std::string_view nome = "ConfigControle";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("titulo", &R::titulo),
      obrigatorio("objeto_triangulo", &R::objeto_triangulo),
      obrigatorio("objeto_graficos", &R::objeto_graficos),
      obrigatorio("objetos_niveis", &R::objetos_niveis),
      obrigatorio("objeto_auto", &R::objeto_auto), obrigatorio("objeto_manual", &R::objeto_manual),
      obrigatorio("objetos_conjuntos", &R::objetos_conjuntos),
      obrigatorio("objetos_alternar", &R::objetos_alternar),
      obrigatorio("cores_barras", &R::cores_barras));
};

template <>
struct engine::json::Registro<jc::ConfigJanelaMapa> {
  using R = jc::ConfigJanelaMapa;
  static constexpr std::string_view nome = "ConfigJanelaMapa";
  // The two adjustments are registered with padrao, while the window and its area object must be
  // given.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("objeto_area", &R::objeto_area),
      padrao("ajuste", &R::ajuste), padrao("ajuste_area", &R::ajuste_area));
};

template <>
struct engine::json::Registro<jc::ConfigHistorico> {
  using R = jc::ConfigHistorico;
  static constexpr std::string_view nome = "ConfigHistorico";
  // Only the graph adjustment has a default; the remaining members are obligatory.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("titulo", &R::titulo),
      obrigatorio("objeto_grafico", &R::objeto_grafico), obrigatorio("botoes", &R::botoes),
      obrigatorio("series", &R::series), obrigatorio("parceiras", &R::parceiras),
      obrigatorio("lista_nomes", &R::lista_nomes), obrigatorio("cores", &R::cores),
      obrigatorio("cor_fundo", &R::cor_fundo), obrigatorio("fonte", &R::fonte),
      padrao("ajuste_grafico", &R::ajuste_grafico));
};

template <>
struct engine::json::Registro<jc::AtalhoJanela> {
  using R = jc::AtalhoJanela;
  static constexpr std::string_view nome = "AtalhoJanela";
  // A shortcut must name its key and its action, while the three modifiers may be left out.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("tecla", &R::tecla), padrao("ctrl", &R::ctrl), padrao("shift", &R::shift),
      padrao("alt", &R::alt), obrigatorio("acao", &R::acao));
};

// The records of the nested types stand above this one because C++ requires a specialisation to be
// declared before the first use that would instantiate it. Keep that order when adding a nested
// record, and keep them all ahead of the reader calls below.
template <>
struct engine::json::Registro<jc::ConfigJanelas> {
  using R = jc::ConfigJanelas;
  static constexpr std::string_view nome = "ConfigJanelas";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("castas", &R::castas), obrigatorio("tarefas", &R::tarefas),
      obrigatorio("ajuste_posicao", &R::ajuste_posicao),
      obrigatorio("altura_titulo", &R::altura_titulo),
      obrigatorio("fonte_titulo", &R::fonte_titulo), obrigatorio("titulo_ativo", &R::titulo_ativo),
      obrigatorio("titulo_inativo", &R::titulo_inativo), obrigatorio("cor_linha", &R::cor_linha),
      obrigatorio("cor_fundo", &R::cor_fundo),
      obrigatorio("cor_caixa_sistema", &R::cor_caixa_sistema),
      obrigatorio("cor_traco", &R::cor_traco), obrigatorio("cor_sombra", &R::cor_sombra),
      obrigatorio("bitmap_botao", &R::bitmap_botao),
      obrigatorio("cor_transparente", &R::cor_transparente),
      obrigatorio("ajuste_botao", &R::ajuste_botao), obrigatorio("fonte_niveis", &R::fonte_niveis),
      obrigatorio("cor_contorno_barra", &R::cor_contorno_barra),
      obrigatorio("cor_fundo_grafico", &R::cor_fundo_grafico),
      obrigatorio("historico", &R::historico), obrigatorio("mapa", &R::mapa),
      obrigatorio("info", &R::info), obrigatorio("quintal", &R::quintal),
      obrigatorio("gerenciador", &R::gerenciador), obrigatorio("teclas", &R::teclas));
};

namespace engine::core::janelas_config {

std::string_view nome_log(AcaoJanela acao) {
  static constexpr std::array<std::string_view, 5> nomes{
      "FecharDeCima", "MenuSistema", "Proxima", "Mover", "MaximizarEdicao",
  };
  // The remainder keeps the index inside the array for a number that names no action: 5 would give
  // the first name instead of reading past the end.
  return nomes[static_cast<std::size_t>(acao) % nomes.size()];
}

// Works on a value already parsed; carregar is the way in when the file itself still has to be
// read.
Resultado<ConfigJanelas> ConfigJanelas::ler_json(const json::Json& valor) {
  return json::ler<ConfigJanelas>(valor);
}

Resultado<ConfigJanelas> ConfigJanelas::carregar(const recursos::Recursos& recursos) {
  return recursos.carregar_config<ConfigJanelas>(ARQUIVO_JANELAS);
}

telas::ConfigTitulo ConfigJanelas::titulo() const {
  // The values are given by position, so their order must follow the members of ConfigTitulo.
  // Nothing here names them, so a swap between two colours could go unnoticed.
  return {altura_titulo, fonte_titulo,      titulo_ativo, titulo_inativo, cor_linha,
          cor_fundo,     cor_caixa_sistema, cor_traco,    cor_sombra};
}

janelas_controle::AparenciaControle ConfigJanelas::aparencia() const {
  // Named members must appear in the order in which AparenciaControle declares them, or this does
  // not compile.
  return {.bitmap_botao = bitmap_botao,
          .cor_transparente = cor_transparente,
          .ajuste_botao = {ajuste_botao[0], ajuste_botao[1]},
          .fonte_niveis = static_cast<std::size_t>(fonte_niveis),
          .cor_contorno_barra = cor_contorno_barra,
          .cor_fundo_grafico = cor_fundo_grafico};
}

// The shared shortcut search knows nothing of AtalhoJanela, so it is given a function that builds
// the key combination from an entry and a pointer to the member holding the result.
std::optional<AcaoJanela> ConfigJanelas::procurar(const Tecla& combinacao) const {
  const std::uint8_t achado = atalhos::procurar(
      teclas, combinacao,
      [](const AtalhoJanela& a) {
        return Tecla{a.tecla, a.ctrl, a.shift, a.alt};
      },
      &AtalhoJanela::acao);
  // The search answers with a plain number, so its no-command value must be sorted out before the
  // cast; otherwise it would pass for an action.
  if (achado == atalhos::kSemComando) return std::nullopt;
  return static_cast<AcaoJanela>(achado);
}

// Applies the action to the top window and returns the lines for the log. Closing window 7 gives
// "window 7 closed" and then "window: FecharDeCima"; with no window open nothing is done and only
// the second line is returned.
std::vector<std::string> executar(gerenciador::Gerenciador& gerenciador, AcaoJanela acao) {
  std::vector<std::string> linhas;
  if (!gerenciador.janelas.empty()) {
    // The last window in the list is the top one. Its id is copied because closing may remove the
    // entry, and the log line still needs the number afterwards. The test for an empty list must
    // come first, as back() has no valid result there.
    const std::int16_t topo = gerenciador.janelas.back().id;
    switch (acao) {
      case AcaoJanela::fechar_de_cima:
        gerenciador.fechar(topo);
        linhas.push_back(fmt::format("window {} closed", topo));
        break;
      case AcaoJanela::menu_sistema:
        gerenciador.abrir_menu_sistema(topo);
        break;
      case AcaoJanela::proxima:
        // This is the one action that does not name the top window; the manager chooses by itself.
        gerenciador.proxima();
        break;
      case AcaoJanela::mover:
        gerenciador.executar_comando(topo, menu_sistema::ComandoSistema::mover);
        break;
      case AcaoJanela::maximizar_edicao:
        // Maximising applies only while window 0 is on top. With another window there nothing
        // changes, yet the action is still logged.
        if (topo == 0) gerenciador.alternar_maximizar(topo);
        break;
    }
  }
  // Placed after the switch, so the action's name follows any line about its effect.
  linhas.push_back(fmt::format("window: {}", nome_log(acao)));
  return linhas;
}

}  // namespace engine::core::janelas_config
