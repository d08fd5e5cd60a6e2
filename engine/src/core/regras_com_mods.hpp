#pragma once
// The rule steps of a tick with the mods' step hooks around them: each of the thirteen hooked
// steps calls antes_<step> in the mods that define it, runs the plain step, then calls
// depois_<step> (looked up again after the step). The food drop and the scent-map update pass
// straight through. The running game uses it for a tick in which an enabled mod defines a step
// hook; it holds nothing of its own.

#include <cstddef>
#include <cstdint>

#include "core/mods_partida.hpp"
#include "rules/regras.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::core {

class RegrasComMods final : public rules::regras::PassosTick {
 public:
  using Estado = rules::estado::Estado;

  RegrasComMods(rules::regras::Regras& regras, scripts::ScriptsMods& scripts,
                partida::MotorMods& motor)
      : regras_(regras), scripts_(scripts), motor_(motor) {}

  void quintal(Estado& estado) override;
  void agua(Estado& estado) override;
  void formigas_leao(Estado& estado) override;
  void aranha(Estado& estado) override;
  void lagarta(Estado& estado) override;
  void superficie(Estado& estado) override;
  void espalhar_comida(Estado& estado, std::int32_t n, bool avisar) override;
  void estrategia(Estado& estado) override;
  void lider_vermelha(Estado& estado) override;
  void atualizar_mapas(Estado& estado, std::uint8_t fase) override;
  void ninho(Estado& estado, std::uint8_t colonia) override;
  void amarela(Estado& estado) override;
  void movimento_amarela(Estado& estado) override;
  void conselhos(Estado& estado) override;

 private:
  // The step numbered `passo` with its two hooks around `plain`.
  template <class F>
  void com_ganchos(std::size_t passo, Estado& estado, F&& plain);

  // The rules run the plain steps; they are the session's, which the advice step writes.
  rules::regras::Regras& regras_;
  scripts::ScriptsMods& scripts_;
  partida::MotorMods& motor_;
};

}  // namespace engine::core
