/*
 * Reads the settings of a running game from JSON by means of tables: arrays of names for the enums
 * and tuples of fields for the records. ler_json hands a value to json::ler, while carregar_config
 * has the hub find, merge and resolve the file before reading it as the same type. ConfigPartida's
 * table is the root, and its fields lead to the nested records. The tables stand ahead of the
 * functions because a specialisation must be declared before its first use.
 */
#include "partida_config.hpp"

#include "base/json.hpp"
#include "recursos/json.hpp"

// A name's index is the enum value it stands for: "original" is 0, "proporcional" is 1. The array
// carries no values, so its order must follow the enum's.
template <>
struct engine::json::Enumeracao<engine::partida::ModoRitmo> {
  static constexpr std::array<std::string_view, 2> nomes{"original", "proporcional"};
};

template <>
struct engine::json::Enumeracao<engine::partida::AcaoPartida> {
  // "salvar" stands at index 6, the value of AcaoPartida::salvar. A new action needs its name at
  // the matching index; raising the size without adding the name still compiles and leaves an
  // empty string at the end.
  static constexpr std::array<std::string_view, 14> nomes{
      "pausa",
      "velocidade_lenta",
      "velocidade_normal",
      "velocidade_rapida",
      "velocidade_ultra",
      "auto_track",
      "salvar",
      "salvar_como",
      "carregar",
      "janela_edicao",
      "janela_comportamento",
      "janela_castas",
      "janela_historico",
      "janela_info",
  };
};

template <>
struct engine::json::Enumeracao<engine::partida::BotaoTeclado> {
  static constexpr std::array<std::string_view, 2> nomes{"esquerdo", "direito"};
};

template <>
struct engine::json::Registro<engine::partida::RitmoVelocidades> {
  using R = engine::partida::RitmoVelocidades;
  static constexpr std::string_view nome = "RitmoVelocidades";
  static constexpr auto campos = std::make_tuple(
      padrao("modo", &R::modo), padrao("ticks_por_segundo_normal", &R::ticks_por_segundo_normal),
      padrao("multiplicadores", &R::multiplicadores));
};

template <>
struct engine::json::Registro<engine::partida::ConfigRelogio> {
  using R = engine::partida::ConfigRelogio;
  static constexpr std::string_view nome = "ConfigRelogio";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("intervalo_mensagem_ms", &R::intervalo_mensagem_ms),
                      obrigatorio("intervalo_sem_foco_ms", &R::intervalo_sem_foco_ms),
                      obrigatorio("resolucao_timer_ms", &R::resolucao_timer_ms),
                      obrigatorio("voltas_por_periodo", &R::voltas_por_periodo),
                      obrigatorio("max_mensagens_por_avanco", &R::max_mensagens_por_avanco),
                      obrigatorio("redesenho_mapa_a_cada", &R::redesenho_mapa_a_cada),
                      obrigatorio("redesenho_sem_foco_a_cada", &R::redesenho_sem_foco_a_cada),
                      padrao("ritmo_velocidades", &R::ritmo_velocidades),
                      // Defaulted to none, so that an array form may also leave it out.
                      padrao("sem_foco_velocidade", &R::sem_foco_velocidade));
};

// The modifiers are false in the struct, so a binding with only tecla "S" and acao "salvar" means
// S with no modifier held.
template <>
struct engine::json::Registro<engine::partida::AtalhoPartida> {
  using R = engine::partida::AtalhoPartida;
  static constexpr std::string_view nome = "AtalhoPartida";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("tecla", &R::tecla), padrao("ctrl", &R::ctrl), padrao("shift", &R::shift),
      padrao("alt", &R::alt), obrigatorio("acao", &R::acao));
};

// objetos and funcoes pair up by index alone, so inserting a name in one list means inserting its
// code at the same place in the other.
template <>
struct engine::json::Registro<engine::partida::BotoesUsuario> {
  using R = engine::partida::BotoesUsuario;
  static constexpr std::string_view nome = "BotoesUsuario";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("objetos", &R::objetos), obrigatorio("funcoes", &R::funcoes),
                      obrigatorio("bitmap_selecionado", &R::bitmap_selecionado),
                      obrigatorio("bitmap_normal", &R::bitmap_normal));
};

template <>
struct engine::json::Registro<engine::partida::ConfigMarcadores> {
  using R = engine::partida::ConfigMarcadores;
  static constexpr std::string_view nome = "ConfigMarcadores";
  // bitmap_posto holds two base numbers: with [100, 200], bookmark 3 draws 103 and 203.
  static constexpr auto campos = std::make_tuple(obrigatorio("objetos", &R::objetos),
                                                 obrigatorio("bitmap_posto", &R::bitmap_posto),
                                                 obrigatorio("som_vazio", &R::som_vazio));
};

template <>
struct engine::json::Registro<engine::partida::ConfigPartida> {
  using R = engine::partida::ConfigPartida;
  static constexpr std::string_view nome = "ConfigPartida";
  // The quoted strings are the keys of the JSON file. Renaming one breaks existing files and mods;
  // renaming a struct member does not.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("relogio", &R::relogio), obrigatorio("teclas", &R::teclas),
      obrigatorio("teclas_amarela", &R::teclas_amarela),
      obrigatorio("teclas_clique", &R::teclas_clique),
      obrigatorio("duplo_clique_teclado_ms", &R::duplo_clique_teclado_ms),
      obrigatorio("espera_clique_simples_tickcount", &R::espera_clique_simples_tickcount),
      obrigatorio("botoes_usuario", &R::botoes_usuario),
      // Defaulted to none, so that an array form may also leave it out.
      padrao("botoes_usuario_quintal", &R::botoes_usuario_quintal),
      obrigatorio("marcadores", &R::marcadores));
};

namespace engine::partida {

Resultado<ConfigPartida> ConfigPartida::ler_json(const json::Json& valor) {
  return json::ler<ConfigPartida>(valor);
}

Resultado<ConfigPartida> carregar_config(const recursos::Recursos& recursos,
                                         std::string_view nome) {
  // The body of this template is in recursos/json.hpp, hence that include; the header only
  // forward-declares Recursos.
  return recursos.carregar_config<ConfigPartida>(nome);
}

}  // namespace engine::partida
