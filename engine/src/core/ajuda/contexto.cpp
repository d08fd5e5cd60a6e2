/*
 * Matches help-mode keys, reads the help context configuration and finds the help context of a
 * game object. The lookup works on the loaded record and the caller's list of button functions,
 * changes neither, and tries its rules in a fixed order, so where ranges overlap the earlier rule
 * wins.
 */
#include "core/ajuda/contexto.hpp"

#include <algorithm>
#include <utility>

#include "core/ajuda/json.hpp"
#include "recursos/json.hpp"

namespace engine::core::ajuda_ui {

bool Tecla::corresponde(const engine::Tecla& pressionada) const {
  return !pressionada.ctrl && !pressionada.alt && pressionada.tecla == tecla &&
         pressionada.shift == shift;
}

}  // namespace engine::core::ajuda_ui

namespace engine::core::ajuda {

namespace {

// A range whose first number exceeds its last holds no object.
bool contem(const FaixaObjetos& faixa, std::uint16_t objeto) {
  return faixa[0] <= objeto && objeto <= faixa[1];
}

}  // namespace

Resultado<ConfigAjudaContexto> ConfigAjudaContexto::ler_json(const json::Json& valor) {
  return json::ler<ConfigAjudaContexto>(valor);
}

Resultado<ConfigAjudaContexto> ConfigAjudaContexto::carregar(const recursos::Recursos& recursos,
                                                             std::string_view nome) {
  auto dado = recursos.carregar_json(nome, recursos::Rigor::chaves_unicas);
  if (!dado) return falha(std::move(dado.error()));
  auto config = ler_json(dado->valor);
  if (!config) return falha("{}: {}", dado->descricao, config.error());
  return config;
}

std::optional<std::uint32_t> ConfigAjudaContexto::contexto_do_objeto(
    const ConfigAjudaContexto& config, std::uint16_t objeto,
    std::span<const std::uint16_t> funcoes) {
  const auto tem = [objeto](const FaixaObjetos& f) { return contem(f, objeto); };
  if (std::ranges::any_of(config.objetos_proprios, tem)) return objeto;
  // The sum is taken modulo 2^32, which is how a negative shift subtracts: object 261 with a shift
  // of -5 gives 256. Among overlapping ranges the first listed decides.
  for (const auto& [faixa, deslocamento] : config.deslocados) {
    if (contem(faixa, objeto))
      return static_cast<std::uint32_t>(objeto + static_cast<std::uint32_t>(deslocamento));
  }
  if (std::ranges::any_of(config.marcadores, tem)) return config.contexto_marcadores;
  // Button numbers restart at 0 in each range: with the range [0x0210, 0x0217], object 0x0212 is
  // button 2, and if funcoes[2] is 4 the answer is contexto_funcao[4].
  for (const auto& faixa : config.botoes_usuario) {
    if (!contem(faixa, objeto)) continue;
    // Once a range of user buttons holds the object, no later rule is tried.
    const std::size_t botao = objeto - faixa[0];
    if (botao >= funcoes.size()) return std::nullopt;
    const std::uint16_t funcao = funcoes[botao];
    if (funcao >= config.contexto_funcao.size()) return std::nullopt;
    return config.contexto_funcao[funcao];
  }
  // The high byte is the window's number, so 0x0305 looks up window 3 whatever its element.
  const auto janela = config.janelas.find(static_cast<std::uint16_t>(objeto >> 8));
  if (janela == config.janelas.end()) return std::nullopt;
  return janela->second;
}

}  // namespace engine::core::ajuda
