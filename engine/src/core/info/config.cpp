/*
 * Binds the keys of info.json to the members of ConfigInfo and its nested ConfigPopup, and loads
 * the file into them. carregar gets the parsed file from the hub and passes its value to ler_json,
 * which fills the record and then applies the one check that the tables do not express. Errors
 * gain context on the way out: ler_json adds the path inside the document, carregar the
 * description of the source.
 */
#include "core/info/config.hpp"

#include <fmt/format.h>

#include <tuple>
#include <utility>

#include "base/json.hpp"
#include "recursos/json.hpp"

namespace ci = engine::core::info;

// Both specialisations have to stand before ler_json, whose conversion to ConfigInfo needs them.
template <>
struct engine::json::Registro<ci::ConfigPopup> {
  using R = ci::ConfigPopup;
  static constexpr std::string_view nome = "ConfigPopup";
  // Each entry pairs a key with a member. The compiler checks the member but not the spelling of
  // the key, so a renamed field needs its string changed only if the data file changes too.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("moldura", &R::moldura), obrigatorio("margem", &R::margem),
      obrigatorio("altura_extra", &R::altura_extra),
      obrigatorio("deslocamento_area", &R::deslocamento_area),
      obrigatorio("ajuste_area", &R::ajuste_area), obrigatorio("cores_moldura", &R::cores_moldura),
      obrigatorio("cor_fundo", &R::cor_fundo));
};

template <>
struct engine::json::Registro<ci::ConfigInfo> {
  using R = ci::ConfigInfo;
  static constexpr std::string_view nome = "ConfigInfo";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("objeto_area", &R::objeto_area),
      obrigatorio("carta_inicial", &R::carta_inicial), obrigatorio("tipo_corpo", &R::tipo_corpo),
      obrigatorio("tipo_titulo", &R::tipo_titulo), obrigatorio("tipo_texto", &R::tipo_texto),
      obrigatorio("tipo_estilo", &R::tipo_estilo), obrigatorio("fonte_texto", &R::fonte_texto),
      obrigatorio("fonte_destaque", &R::fonte_destaque), obrigatorio("cor_texto", &R::cor_texto),
      obrigatorio("cor_fundo", &R::cor_fundo),
      obrigatorio("tamanho_historico", &R::tamanho_historico),
      obrigatorio("inverter_mono", &R::inverter_mono),
      obrigatorio("deslocamento_texto", &R::deslocamento_texto), obrigatorio("popup", &R::popup));
};

namespace engine::core::info {

Resultado<ConfigInfo> ConfigInfo::ler_json(const json::Json& valor) {
  auto r = json::ler_com_caminho<ConfigInfo>(valor);
  if (!r) return falha(r.error().com_caminho());
  // The limit itself is accepted: 65536 passes and 65537 is refused. Zero passes too.
  if (r->tamanho_historico > kMaximoHistorico)
    return falha("tamanho_historico {} is above {}", r->tamanho_historico, kMaximoHistorico);
  return std::move(*r);
}

Resultado<ConfigInfo> ConfigInfo::carregar(const recursos::Recursos& recursos,
                                           std::string_view arquivo) {
  auto dado = recursos.carregar_json(arquivo);
  // A failed load goes out as it came, since there is no description to put before it yet.
  if (!dado) return falha(std::move(dado.error()));
  auto r = ler_json(dado->valor);
  if (!r) return falha("{}: {}", dado->descricao, r.error());
  return r;
}

}  // namespace engine::core::info
