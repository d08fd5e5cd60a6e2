#pragma once
// Small running games for the tests: a clock of 55-ms periods, one loop per period, and steps
// that forward to the rules and let a test add what a step would push.

#include <functional>
#include <memory>
#include <utility>

#include "core/partida/partida.hpp"
#include "fixture/mods.hpp"
#include "fixture/passos.hpp"

namespace apoio_partida {

namespace pt = engine::core::partida;
namespace es = engine::rules::estado;
namespace rg = engine::rules::regras;

inline engine::partida::ConfigPartida config(std::uint32_t max_mensagens = 4) {
  engine::partida::ConfigPartida c;
  c.relogio.intervalo_mensagem_ms = 55;
  c.relogio.intervalo_sem_foco_ms = 110;
  c.relogio.resolucao_timer_ms = 1;
  c.relogio.voltas_por_periodo = {1};
  c.relogio.max_mensagens_por_avanco = max_mensagens;
  c.relogio.redesenho_mapa_a_cada = {1};
  c.relogio.redesenho_sem_foco_a_cada = 1;
  return c;
}

inline pt::ConfigAvisos config_avisos() {
  pt::ConfigAvisos a;
  a.ms_por_tickcount = 55;
  a.faixa.lista = 1000;
  a.faixa.pausado = 1;
  a.faixa.ferramenta_troca = 2;
  a.faixa.ferramenta_alvo = 3;
  a.faixa.fator_duracao = {2, 1};
  a.fim_de_jogo.musica_vitoria = 7;
  a.fim_de_jogo.musica_derrota = 8;
  return a;
}

inline pt::VistaEdicao vista() {
  pt::VistaEdicao v;
  v.colunas = 25;
  v.linhas = 19;
  return v;
}

inline pt::Partida partida(es::Estado e = es::Estado::novo(),
                           engine::partida::ConfigPartida c = config(),
                           pt::ConfigAvisos a = config_avisos()) {
  return pt::Partida::nova(std::move(e), vista(), fixture::regras_embutidas(), {}, std::move(c),
                           std::move(a));
}

// A mod whose depois_amarela hook runs `f` (through the fake runtime), so that each tick of `p`
// goes through the mods' steps and `f` acts right after the yellow-ant step.
inline void depois_da_amarela(pt::Partida& p, std::function<void(es::Estado&)> f) {
  constexpr auto gancho = engine::scripts::gancho_depois(9);
  auto motor = std::make_shared<fixture::MotorModsFalso>();
  motor->ao_chamar = [f = std::move(f)](engine::scripts::ScriptsMods&, engine::scripts::Gancho g,
                                        es::Estado& e) {
    if (g == gancho) f(e);
  };
  p.mods.scripts = engine::scripts::ScriptsMods{
      fixture::lista_scripts(fixture::script_mod("passos", {gancho})), {}, {}, {}};
  p.mods.motor = std::move(motor);
}

inline std::optional<engine::core::avisos::TextoFaixa> faixa(std::uint16_t lista,
                                                             std::uint64_t indice) {
  return engine::core::avisos::TextoFaixa{engine::core::avisos::TextoFaixa::Lista{lista, indice}};
}

}  // namespace apoio_partida
