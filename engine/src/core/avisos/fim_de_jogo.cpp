/*
 * Draws the end-of-game window and returns the rectangle that closes it together with the alerts
 * from the template drawing. The template is loaded and drawn first, then the type, points and
 * rating texts are written over its named objects, each looked up with the same offset the
 * template was drawn with. indice_avaliacao turns the points into an index into the list of
 * ratings. The caller's clip is put back after the template and after each text.
 */
#include "core/avisos/fim_de_jogo.hpp"

#include <utility>

#include "base/base.hpp"
#include "core/interface.hpp"
#include "core/telas/telas.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::avisos {

namespace {

constexpr std::uint16_t kTiposConhecidos = 4;
constexpr std::uint16_t kTipoCompleto = 2;
constexpr std::uint8_t kAlinhamentoCentrado = 3;
constexpr std::uint8_t kTextoPadrao = 0;
constexpr std::uint8_t kFundoPadrao = 15;

// Keeps the low 16 bits, so 32768 becomes -32768.
std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Returns a reference into `lista`, or to a static empty text past its end, so the list must
// outlive the result. The caller keeps both lists in named locals for that reason.
const Bytes& entrada(const std::vector<Bytes>& lista, std::uint64_t i) {
  static const Bytes vazio;
  return i < lista.size() ? lista[i] : vazio;
}

}  // namespace

// With bands 10, 20, 30 and a value of 25 the scan stops at index 2; a defeat with soma_derrota 4
// makes it 6. In a full game with divisor_full 10, 250 points are rated as 25. The bands need
// ascending order, since a high one hides those after it.
std::uint64_t indice_avaliacao(const ConfigFimDeJogo& config, std::uint16_t tipo_jogo, bool venceu,
                               std::int64_t pontos) {
  std::int64_t v = pontos;
  // Below 2 counts as 1, so neither 0 nor -1 divides.
  if (tipo_jogo == kTipoCompleto && config.divisor_full >= 2) v = pontos / config.divisor_full;
  std::uint64_t i = 0;
  while (i < config.faixas_avaliacao.size() && config.faixas_avaliacao[i] <= v) ++i;
  return venceu ? i : soma_saturada(i, config.soma_derrota);
}

Resultado<FimDeJogoDesenhado> desenhar_fim_de_jogo(formats::quadro::Quadro& quadro,
                                                   const recursos::Recursos& recursos,
                                                   const interface::Interface& interface,
                                                   const ConfigFimDeJogo& config,
                                                   std::uint16_t tipo_jogo, bool venceu,
                                                   std::int64_t pontos) {
  const auto [dx, dy] = config.ajuste;
  auto modelo = telas::carregar_modelo(recursos, config.janela);
  if (!modelo) return falha(std::move(modelo).error());
  const auto recorte = quadro.recorte;
  auto alertas =
      telas::desenhar_janela(quadro, recursos, interface, config.janela, *modelo, dx, dy);
  // Restored before the result is tested, so a failed template drawing does not leave its clip on
  // the frame either.
  quadro.recorte = recorte;
  if (!alertas) return falha(std::move(alertas).error());
  if (config.fonte >= interface.fontes.size() || !interface.fontes[config.fonte])
    return falha("font {} missing", config.fonte);
  const auto& fonte = *interface.fontes[config.fonte];

  const auto tipos = recursos.lista_de_textos(config.lista_tipos);
  // Types 0 to 3 index the list directly and 4 or more use tipo_padrao. An index past the list
  // gives an empty text, not a failure.
  const Bytes& tipo = entrada(tipos, tipo_jogo < kTiposConhecidos ? tipo_jogo : config.tipo_padrao);
  const auto avaliacoes = recursos.lista_de_textos(config.lista_avaliacoes);
  const Bytes& avaliacao = entrada(avaliacoes, indice_avaliacao(config, tipo_jogo, venceu, pontos));
  const std::string numero = fmt::format("{}", pontos);
  const Bytes pontos_texto(numero.begin(), numero.end());

  // The pairs hold references, so the texts and object names must stay alive until the loop ends.
  const std::pair<const std::string&, const Bytes&> textos[] = {
      {config.objeto_tipo, tipo},
      {config.objeto_pontos, pontos_texto},
      {config.objeto_avaliacao, avaliacao}};
  for (const auto& [nome, texto] : textos) {
    const auto achado = telas::retangulo_do_objeto(interface, config.janela, *modelo, nome, dx, dy);
    if (!achado) return falha(std::move(achado).error());
    const auto [r, cor] = *achado;
    std::uint8_t tinta = kTextoPadrao;
    std::uint8_t fundo = kFundoPadrao;
    if (cor < interface.cores.size()) {
      tinta = interface.cores[cor].tinta;
      fundo = interface.cores[cor].fundo;
    }
    // One pixel in on the right and one further down, as the game draws them.
    const formats::quadro::Retangulo caixa{r.x0, r.y0, s16(std::int64_t{r.x1} - 1),
                                           s16(std::int64_t{r.y1} + 1)};
    quadro.recorte = caixa;
    quadro.escrever(caixa, fonte, texto, kAlinhamentoCentrado, tinta, fundo);
    quadro.recorte = recorte;
  }
  // Looked up only for its rectangle, which is returned without the one-pixel change made to the
  // text boxes.
  auto clique =
      telas::retangulo_do_objeto(interface, config.janela, *modelo, config.objeto_clique, dx, dy);
  if (!clique) return falha(std::move(clique).error());
  return FimDeJogoDesenhado{clique->first, std::move(*alertas)};
}

}  // namespace engine::core::avisos
