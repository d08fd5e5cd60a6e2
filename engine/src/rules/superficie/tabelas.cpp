/*
 * Turns the surface tables' JSON into one checked record. The Registro specialisations pair JSON
 * names with struct members, and the ler_json functions hand those lists to the generic reader.
 * Range checks are kept apart in validar_tabelas, which carregar_tabelas passes to the shared
 * loader; a caller of ler_json gets the values unchecked.
 */
#include "rules/superficie/tabelas.hpp"

#include <string>
#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "rules/comum/comum.hpp"

// The specialisations stand ahead of the ler_json bodies because C++ wants them declared before
// the first use that would instantiate the template.
template <>
struct engine::json::Registro<engine::rules::superficie::RegrasSuperficieDados> {
  using R = engine::rules::superficie::RegrasSuperficieDados;
  static constexpr std::string_view nome = "RegrasSuperficieDados";
  // A member missing from this list is not read and keeps its initialiser, so a new rule number
  // needs an entry here as well as in the struct.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("s_ao_pegar_comida", &R::s_ao_pegar_comida),
      obrigatorio("alarme_de_luta", &R::alarme_de_luta),
      obrigatorio("cheiro_defender_ninho", &R::cheiro_defender_ninho),
      obrigatorio("cheiro_decolar", &R::cheiro_decolar),
      obrigatorio("revoada_pre_voo", &R::revoada_pre_voo),
      obrigatorio("limite_enxame", &R::limite_enxame),
      obrigatorio("populacao_lider", &R::populacao_lider),
      obrigatorio("tipo_lider", &R::tipo_lider),
      obrigatorio("raio_aranha_perseguida", &R::raio_aranha_perseguida),
      obrigatorio("saude_desespero", &R::saude_desespero),
      obrigatorio("saude_fome", &R::saude_fome), obrigatorio("saude_pouca", &R::saude_pouca),
      obrigatorio("populacao_grande", &R::populacao_grande),
      obrigatorio("revoada_vermelha_reprodutores", &R::revoada_vermelha_reprodutores),
      obrigatorio("revoada_vermelha_contagem", &R::revoada_vermelha_contagem),
      obrigatorio("malvadeza_minima_populacao", &R::malvadeza_minima_populacao),
      obrigatorio("malvadeza_base", &R::malvadeza_base),
      obrigatorio("malvadeza_sorteio", &R::malvadeza_sorteio),
      obrigatorio("musica_ataque_vermelho", &R::musica_ataque_vermelho),
      obrigatorio("mensagem_ataque_vermelho", &R::mensagem_ataque_vermelho));
};

// Defaulted rather than optional: the array form may then be empty; null still reads as none.
template <>
struct engine::json::Registro<engine::rules::superficie::SonsSuperficie> {
  using R = engine::rules::superficie::SonsSuperficie;
  static constexpr std::string_view nome = "SonsSuperficie";
  static constexpr auto campos = std::make_tuple(padrao("comida_nova", &R::comida_nova));
};

// The order fixes the array form; only the sounds may be left off its end.
template <>
struct engine::json::Registro<engine::rules::superficie::TabelasSuperficie> {
  using R = engine::rules::superficie::TabelasSuperficie;
  static constexpr std::string_view nome = "TabelasSuperficie";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("carrega_carga", &R::carrega_carga),
      obrigatorio("grupo_sem_carga", &R::grupo_sem_carga),
      obrigatorio("casta_por_escolha", &R::casta_por_escolha),
      obrigatorio("modo_por_tarefa", &R::modo_por_tarefa),
      obrigatorio("modos_operaria", &R::modos_operaria),
      obrigatorio("modos_soldado", &R::modos_soldado),
      obrigatorio("modo_por_grupo", &R::modo_por_grupo),
      obrigatorio("classe_luta", &R::classe_luta), obrigatorio("matriz_luta", &R::matriz_luta),
      obrigatorio("regras", &R::regras), padrao("sons", &R::sons));
};

namespace engine::rules::superficie {

Resultado<RegrasSuperficieDados> RegrasSuperficieDados::ler_json(const json::Json& valor) {
  return json::ler<RegrasSuperficieDados>(valor);
}

Resultado<SonsSuperficie> SonsSuperficie::ler_json(const json::Json& valor) {
  return json::ler<SonsSuperficie>(valor);
}

Resultado<TabelasSuperficie> TabelasSuperficie::ler_json(const json::Json& valor) {
  return json::ler<TabelasSuperficie>(valor);
}

// The initialiser goes by position. The worker and soldier tables have the same type, so swapping
// them would still compile and give each the other's modes.
comum::TabelaModos TabelasSuperficie::modos() const {
  return {modos_operaria, modos_soldado, modo_por_grupo};
}

// Stops at the first failing check. Tables without a check here pass with whatever values were
// read, so a new one used as an index needs its own loop.
Resultado<void> validar_tabelas(const TabelasSuperficie& t) {
  // The classes index both sides of the 4 by 4 matriz_luta, so 3 is the highest that fits.
  for (const std::uint8_t c : t.classe_luta)
    if (c > 3) return falha("{}: classe_luta out of 0\u20133", ARQUIVO_SUPERFICIE);
  // The cast lets one comparison cover both ends: -1 becomes 255 and fails, while 15 passes.
  for (const std::int8_t g : t.grupo_sem_carga)
    if (static_cast<std::uint8_t>(g) > 15)
      return falha("{}: grupo_sem_carga out of 0\u201315", ARQUIVO_SUPERFICIE);
  // The strategy step draws the attack length with it as the divisor.
  if (t.regras.malvadeza_sorteio == 0)
    return falha("{}: regras.malvadeza_sorteio must be at least 1", ARQUIVO_SUPERFICIE);
  return {};
}

// The shared tables are required fields of the record too, so they have to be copied in before it
// is read, and the checks need the finished record.
Resultado<TabelasSuperficie> carregar_tabelas(const recursos::Recursos& recursos) {
  return comum::carregar_com_comum<TabelasSuperficie>(recursos, ARQUIVO_SUPERFICIE,
                                                      comum::PARES_SUPERFICIE, validar_tabelas);
}

}  // namespace engine::rules::superficie
