/*
 * Paints the message strip into a frame: a template lookup gives the rectangle and colour entry,
 * the notices state gives the current text, and the text is written centred over a filled
 * background. The overload that takes a game window only passes on that window's template and
 * origin. The other one does the lookup, then asks for the text, then leaves the painting to
 * escrever_faixa, which turns a list reference into bytes through texto_da_faixa.
 */
#include "core/avisos/faixa.hpp"

#include <variant>

#include "core/interface.hpp"
#include "core/tela_jogo/tela_jogo.hpp"
#include "formats/texto.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::avisos {

namespace {

using formats::janela::JanelaNaTela;
using formats::janela::LayoutJanela;

constexpr std::uint8_t kAlinhamentoCentrado = 3;
constexpr std::uint8_t kFundoPadrao = 15;
constexpr std::uint8_t kTextoPadrao = 0;

}  // namespace

Resultado<void> desenhar_faixa(const LayoutJanela& modelo_faixa, std::int16_t x, std::int16_t y,
                               Quadro& quadro, const recursos::Recursos& recursos,
                               const interface::Interface& interface, Avisos& avisos,
                               std::uint64_t agora) {
  const auto& config = avisos.config.faixa;
  const auto achado = LayoutJanela::retangulo_e_cor(
      JanelaNaTela::na_posicao(modelo_faixa, x, y, JanelaNaTela::sem_acoes()), config.objeto);
  if (!achado) return falha("strip has no object {}", config.objeto);
  // Asked for only once the object is found, because this call can drop an expired text from the
  // shared notices state.
  const auto texto = avisos.texto_faixa(agora);
  escrever_faixa(quadro, recursos, interface, config, achado->first, achado->second, texto);
  return {};
}

Resultado<void> desenhar_faixa(const tela_jogo::TelaJogo& tela, Quadro& quadro,
                               const recursos::Recursos& recursos,
                               const interface::Interface& interface, Avisos& avisos,
                               std::uint64_t agora) {
  return desenhar_faixa(tela.modelo_faixa, tela.origem_faixa.x, tela.origem_faixa.y, quadro,
                        recursos, interface, avisos, agora);
}

void escrever_faixa(Quadro& quadro, const recursos::Recursos& recursos,
                    const interface::Interface& interface, const ConfigFaixa& config,
                    Retangulo retangulo, std::uint8_t cor, const std::optional<TextoFaixa>& texto) {
  std::uint8_t fundo = kFundoPadrao;
  std::uint8_t tinta = kTextoPadrao;
  if (cor < interface.cores.size()) {
    fundo = interface.cores[cor].fundo;
    tinta = interface.cores[cor].tinta;
  }
  // Filled before the text and font are checked, so a strip with nothing to say still wipes the
  // previous message.
  quadro.preencher(retangulo, fundo, fundo);
  // The index is compared with the table size before the entry is read. An unloaded font leaves a
  // blank strip, not an error.
  if (!texto || config.fonte >= interface.fontes.size() || !interface.fontes[config.fonte]) return;
  const auto& fonte = *interface.fontes[config.fonte];
  // A literal is encoded for the font in use, while a list entry keeps its bytes as read.
  const Bytes bytes = std::holds_alternative<TextoFaixa::Literal>(texto->v)
                          ? formats::texto::codificar_para_fonte(
                                std::get<TextoFaixa::Literal>(texto->v).texto, fonte)
                          : texto_da_faixa(recursos, *texto);
  const auto recorte = quadro.recorte;
  quadro.recorte = retangulo;
  Retangulo caixa = retangulo;
  // The text is centred in a box one unit narrower on the right, while the clip keeps the full
  // rectangle. An x1 of 200 becomes 199, and -32768 wraps to 32767.
  caixa.x1 = static_cast<std::int16_t>(static_cast<std::uint16_t>(caixa.x1 - 1));
  quadro.escrever(caixa, fonte, bytes, kAlinhamentoCentrado, tinta, fundo);
  quadro.recorte = recorte;
}

Bytes texto_da_faixa(const recursos::Recursos& recursos, const TextoFaixa& texto) {
  if (const auto* literal = std::get_if<TextoFaixa::Literal>(&texto.v))
    return formats::texto::para_latin1(literal->texto);
  const auto& l = std::get<TextoFaixa::Lista>(texto.v);
  auto lista = recursos.lista_de_textos(l.lista);
  if (l.indice >= lista.size()) return {};
  return std::move(lista[l.indice]);
}

}  // namespace engine::core::avisos
