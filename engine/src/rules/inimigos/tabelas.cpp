/*
 * Turns the enemies' data file into the tables and rule numbers that the antlion, caterpillar and
 * spider code reads. The Registro specialisations pair JSON keys with structure members, the
 * ler_json functions read a value through them, and carregar_tabelas adds the check in
 * validar_tabelas. That check covers steps, directions and random ranges, which the rules then use
 * as offsets, indices and divisors without testing them again.
 */
#include "rules/inimigos/tabelas.hpp"

#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "rules/comum/comum.hpp"

// The specialisations must stand before the ler_json functions, whose json::ler calls use them.
// Each entry ties a key in the data to the member it fills, so renaming a key here means renaming
// it in the data too.
template <>
struct engine::json::Registro<engine::rules::inimigos::RegrasInimigosDados> {
  using R = engine::rules::inimigos::RegrasInimigosDados;
  static constexpr std::string_view nome = "RegrasInimigosDados";
  // In the array form a value is known by its place alone, so a rule inserted in the middle shifts
  // the meaning of those after it.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("leao_chance_nova", &R::leao_chance_nova),
      obrigatorio("leao_chance_cuspir", &R::leao_chance_cuspir),
      obrigatorio("leao_tempo_cuspir", &R::leao_tempo_cuspir),
      obrigatorio("leao_tempo_comer", &R::leao_tempo_comer),
      obrigatorio("leao_cerco", &R::leao_cerco), obrigatorio("leao_maximo", &R::leao_maximo),
      obrigatorio("leao_tentativas", &R::leao_tentativas),
      obrigatorio("leao_tentativas_3x3", &R::leao_tentativas_3x3),
      obrigatorio("tile_leao_centro", &R::tile_leao_centro),
      obrigatorio("tile_leao_borda", &R::tile_leao_borda),
      obrigatorio("tile_leao_morta", &R::tile_leao_morta),
      obrigatorio("mensagem_leao_morta", &R::mensagem_leao_morta),
      obrigatorio("aranha_chance_aparecer", &R::aranha_chance_aparecer),
      obrigatorio("aranha_cerco_morte", &R::aranha_cerco_morte),
      obrigatorio("aranha_cerco_fuga", &R::aranha_cerco_fuga),
      obrigatorio("aranha_agonia", &R::aranha_agonia),
      obrigatorio("aranha_vinganca_maxima", &R::aranha_vinganca_maxima),
      obrigatorio("aranha_vinganca_faro", &R::aranha_vinganca_faro),
      obrigatorio("aranha_vinganca_laser", &R::aranha_vinganca_laser),
      obrigatorio("mensagem_aranha_morta", &R::mensagem_aranha_morta),
      obrigatorio("aranha_chance_andar", &R::aranha_chance_andar),
      obrigatorio("aranha_chance_girar_parada", &R::aranha_chance_girar_parada),
      obrigatorio("aranha_chance_girar_andando", &R::aranha_chance_girar_andando),
      obrigatorio("aranha_chance_parar", &R::aranha_chance_parar),
      obrigatorio("aranha_corrida", &R::aranha_corrida),
      obrigatorio("aranha_desiste", &R::aranha_desiste),
      obrigatorio("aranha_mastigar", &R::aranha_mastigar),
      obrigatorio("aranha_mastigar_rapido", &R::aranha_mastigar_rapido),
      obrigatorio("aranha_arroto", &R::aranha_arroto), obrigatorio("aranha_faro", &R::aranha_faro),
      obrigatorio("aranha_visao", &R::aranha_visao),
      obrigatorio("aranha_visao_celulas", &R::aranha_visao_celulas),
      obrigatorio("aranha_laser_raio", &R::aranha_laser_raio),
      obrigatorio("aranha_agonia_lenta", &R::aranha_agonia_lenta),
      obrigatorio("aranha_teto_casa", &R::aranha_teto_casa),
      obrigatorio("lagarta_cerco", &R::lagarta_cerco),
      obrigatorio("lagarta_fases", &R::lagarta_fases),
      obrigatorio("lagarta_fase_inicial", &R::lagarta_fase_inicial),
      obrigatorio("lagarta_comida", &R::lagarta_comida),
      obrigatorio("lagarta_limite_comida", &R::lagarta_limite_comida),
      obrigatorio("tiles_lagarta_cabeca", &R::tiles_lagarta_cabeca),
      obrigatorio("tiles_lagarta_corpo_1", &R::tiles_lagarta_corpo_1),
      obrigatorio("tiles_lagarta_corpo_2", &R::tiles_lagarta_corpo_2),
      obrigatorio("lagarta_limites", &R::lagarta_limites),
      obrigatorio("bicho_chao", &R::bicho_chao));
};

// Defaulted optionals: absent or null is silent, and the array form may stop early.
template <>
struct engine::json::Registro<engine::rules::inimigos::SonsInimigos> {
  using R = engine::rules::inimigos::SonsInimigos;
  static constexpr std::string_view nome = "SonsInimigos";
  // The rules pass these on without testing them, as passo_aberta does when it gives leao_cospe to
  // empurrar_som. A missing sound therefore changes nothing in play.
  static constexpr auto campos = std::make_tuple(
      padrao("leao_cospe", &R::leao_cospe), padrao("aranha_corre", &R::aranha_corre),
      padrao("aranha_mastiga", &R::aranha_mastiga), padrao("aranha_arroto", &R::aranha_arroto),
      padrao("aranha_laser", &R::aranha_laser));
};

// The order fixes the array form; only the sounds may be left off its end.
template <>
struct engine::json::Registro<engine::rules::inimigos::TabelasInimigos> {
  using R = engine::rules::inimigos::TabelasInimigos;
  static constexpr std::string_view nome = "TabelasInimigos";
  // Here regras and sons are structures in their own right, described by the two specialisations
  // above.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("dx8", &R::dx8), obrigatorio("dy8", &R::dy8), obrigatorio("dx9", &R::dx9),
      obrigatorio("dy9", &R::dy9), obrigatorio("turn_tab", &R::turn_tab),
      obrigatorio("passo_aranha_x", &R::passo_aranha_x),
      obrigatorio("passo_aranha_y", &R::passo_aranha_y),
      obrigatorio("boca_aranha_x", &R::boca_aranha_x),
      obrigatorio("boca_aranha_y", &R::boca_aranha_y), obrigatorio("sow_tab", &R::sow_tab),
      obrigatorio("borda_formiga_leao", &R::borda_formiga_leao), obrigatorio("regras", &R::regras),
      padrao("sons", &R::sons));
};

namespace engine::rules::inimigos {

// The three readers only forward to json::ler, which keeps the field lists inside this source
// file; callers need just the structure's own ler_json.
Resultado<RegrasInimigosDados> RegrasInimigosDados::ler_json(const json::Json& valor) {
  return json::ler<RegrasInimigosDados>(valor);
}

Resultado<SonsInimigos> SonsInimigos::ler_json(const json::Json& valor) {
  return json::ler<SonsInimigos>(valor);
}

Resultado<TabelasInimigos> TabelasInimigos::ler_json(const json::Json& valor) {
  return json::ler<TabelasInimigos>(valor);
}

namespace {

// Both bounds are tested because the steps are signed. The caller passes each axis separately, so
// a diagonal such as (1, -1) is accepted.
bool unitarios(std::span<const std::int8_t> passos) {
  for (const std::int8_t d : passos)
    if (d < -1 || d > 1) return false;
  return true;
}

}  // namespace

Resultado<void> validar_tabelas(const TabelasInimigos& t) {
  // The rules count on a step reaching a neighbouring cell: a woodlouse moves by one entry, and an
  // antlion's throw doubles it to land at most two cells from the centre. An entry of 2 would put
  // that throw four cells out, so it is refused here.
  if (!unitarios(t.dx8) || !unitarios(t.dy8) || !unitarios(t.dx9) || !unitarios(t.dy9))
    return falha("{}: dx8/dy8 (and dx9/dy9) must be in \u22121..1", ARQUIVO_INIMIGOS);
  // A direction serves as an index into eight-entry tables such as dx8, so 8 would read past their
  // end. The values are unsigned, which leaves only the upper bound to test.
  for (const auto& linha : t.turn_tab)
    for (const std::uint8_t d : linha)
      if (d > 7) return falha("{}: turn_tab with direction out of 0\u20137", ARQUIVO_INIMIGOS);

  // The rules draw SRand1 of these, so 0 would divide by zero.
  const RegrasInimigosDados& r = t.regras;
  // Each name travels with its value so that the message can say which rule is wrong. A value of 1
  // is valid and makes the draw give 0 each time: with leao_chance_nova at 1, an empty antlion
  // list tries for a new pit on each tick. A new rule that sets the range of a draw belongs in
  // this list as well.
  const std::pair<std::string_view, std::uint16_t> divisores[] = {
      {"leao_chance_nova", r.leao_chance_nova},
      {"leao_chance_cuspir", r.leao_chance_cuspir},
      {"aranha_chance_aparecer", r.aranha_chance_aparecer},
      {"aranha_chance_andar", r.aranha_chance_andar},
      {"aranha_chance_girar_parada", r.aranha_chance_girar_parada},
      {"aranha_chance_girar_andando", r.aranha_chance_girar_andando},
      {"aranha_chance_parar", r.aranha_chance_parar},
      {"aranha_laser_raio", r.aranha_laser_raio},
  };
  // The first bad entry in list order ends the check, so a file with two zeros reports only the
  // earlier one.
  for (const auto& [nome, n] : divisores)
    if (n < 1) return falha("{}: regras.{} must be at least 1", ARQUIVO_INIMIGOS, nome);
  return {};
}

// The validator is handed to the loader together with the file name and the shared pairs, so a
// broken rule surfaces as a failed Resultado at loading and not as a bad index or division during
// a tick.
Resultado<TabelasInimigos> carregar_tabelas(const recursos::Recursos& recursos) {
  return comum::carregar_com_comum<TabelasInimigos>(recursos, ARQUIVO_INIMIGOS,
                                                    comum::PARES_INIMIGOS, validar_tabelas);
}

}  // namespace engine::rules::inimigos
