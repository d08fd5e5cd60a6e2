/*
 * Runs the rule steps of a tick with the mods' hooks before and after them. A hooked method gives
 * com_ganchos its step number and a lambda that calls the same step in regras_; com_ganchos turns
 * the number into two hooks and calls motor_ only for a hook that some active mod has. The state
 * goes by reference all the way, so the plain step works on whatever the first hook left, and the
 * second hook gets the step's result.
 */
#include "core/regras_com_mods.hpp"

namespace engine::core {

namespace {

// Step numbers of the hooks (antes at 7 + 2s, depois at 8 + 2s).
enum Passo : std::size_t {
  // The value picks the hooks: CONSELHOS, 12, gives 7 + 24 = 31 and 8 + 24 = 32. The methods below
  // may stand in any order, but a changed number would call another step's hooks.
  QUINTAL = 0,
  AGUA = 1,
  FORMIGAS_LEAO = 2,
  ARANHA = 3,
  LAGARTA = 4,
  ESTRATEGIA = 5,
  SUPERFICIE = 6,
  NINHO_PRETO = 7,
  NINHO_VERMELHO = 8,
  AMARELA = 9,
  LIDER_VERMELHA = 10,
  MOVIMENTO_AMARELA = 11,
  CONSELHOS = 12,
};

}  // namespace

template <class F>
void RegrasComMods::com_ganchos(std::size_t passo, Estado& estado, F&& plain) {
  const scripts::Gancho antes = scripts::gancho_antes(passo);
  if (scripts_.algum_ativo_com(antes)) motor_.chamar_gancho(scripts_, antes, estado, nullptr);
  plain();
  // A hook of the step may have switched its mod off: asked again.
  const scripts::Gancho depois = scripts::gancho_depois(passo);
  if (scripts_.algum_ativo_com(depois)) motor_.chamar_gancho(scripts_, depois, estado, nullptr);
}

void RegrasComMods::quintal(Estado& e) {
  com_ganchos(QUINTAL, e, [&] { regras_.quintal(e); });
}
void RegrasComMods::agua(Estado& e) {
  com_ganchos(AGUA, e, [&] { regras_.agua(e); });
}
void RegrasComMods::formigas_leao(Estado& e) {
  com_ganchos(FORMIGAS_LEAO, e, [&] { regras_.formigas_leao(e); });
}
void RegrasComMods::aranha(Estado& e) {
  com_ganchos(ARANHA, e, [&] { regras_.aranha(e); });
}
void RegrasComMods::lagarta(Estado& e) {
  com_ganchos(LAGARTA, e, [&] { regras_.lagarta(e); });
}
void RegrasComMods::superficie(Estado& e) {
  com_ganchos(SUPERFICIE, e, [&] { regras_.superficie(e); });
}
void RegrasComMods::espalhar_comida(Estado& e, std::int32_t n, bool avisar) {
  regras_.espalhar_comida(e, n, avisar);
}
void RegrasComMods::estrategia(Estado& e) {
  com_ganchos(ESTRATEGIA, e, [&] { regras_.estrategia(e); });
}
void RegrasComMods::lider_vermelha(Estado& e) {
  com_ganchos(LIDER_VERMELHA, e, [&] { regras_.lider_vermelha(e); });
}
void RegrasComMods::atualizar_mapas(Estado& e, std::uint8_t fase) {
  regras_.atualizar_mapas(e, fase);
}
void RegrasComMods::ninho(Estado& e, std::uint8_t colonia) {
  // Colony 0 takes the NINHO_PRETO hooks and any other value the NINHO_VERMELHO ones, while the
  // rules get colonia unchanged.
  com_ganchos(colonia == 0 ? NINHO_PRETO : NINHO_VERMELHO, e, [&] { regras_.ninho(e, colonia); });
}
void RegrasComMods::amarela(Estado& e) {
  com_ganchos(AMARELA, e, [&] { regras_.amarela(e); });
}
void RegrasComMods::movimento_amarela(Estado& e) {
  com_ganchos(MOVIMENTO_AMARELA, e, [&] { regras_.movimento_amarela(e); });
}
void RegrasComMods::conselhos(Estado& e) {
  com_ganchos(CONSELHOS, e, [&] { regras_.conselhos(e); });
}

}  // namespace engine::core
