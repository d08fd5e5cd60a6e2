#include "core/historico_janela.hpp"

#include <utility>

namespace engine::core::historico {

namespace {

using rules::estado::BlocoHistorico;
using rules::estado::Estado;

constexpr std::size_t kSlots = 4;

}  // namespace

const BlocoHistorico::Anel* serie_por_nome(const Estado& estado, std::string_view nome) {
  const BlocoHistorico& h = estado.historico;
  const std::pair<std::string_view, const BlocoHistorico::Anel*> aneis[] = {
      {"H_BPop", &h.H_BPop},   {"H_RPop", &h.H_RPop},   {"H_BFood", &h.H_BFood},
      {"H_RFood", &h.H_RFood}, {"H_BHeal", &h.H_BHeal}, {"H_RHeal", &h.H_RHeal},
      {"H_FoodA", &h.H_FoodA}, {"H_ADead", &h.H_ADead}, {"H_PDead", &h.H_PDead},
      {"H_FDead", &h.H_FDead},
  };
  for (const auto& [chave, anel] : aneis) {
    if (chave == nome) return anel;
  }
  return nullptr;
}

JanelaHistorico JanelaHistorico::novo(ConfigHistorico config) {
  JanelaHistorico j;
  j.config = std::move(config);
  return j;
}

std::uint64_t JanelaHistorico::serie_do_botao(std::uint64_t botao) {
  return (botao % 2 == 1 ? 5 : 0) + botao / 2;
}

void JanelaHistorico::alternar_serie(std::uint64_t n) {
  if (n >= kBotoes) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (graficos[i] != n) continue;
    for (std::size_t j = i; j + 1 < kSlots; ++j) graficos[j] = graficos[j + 1];
    graficos[kSlots - 1].reset();
    cores_livres = static_cast<std::uint8_t>(cores_livres | (1u << (cor_do_botao[n] & 3)));
    return;
  }
  if (const auto& ultimo = graficos[kSlots - 1]; ultimo && *ultimo < kBotoes) {
    cores_livres = static_cast<std::uint8_t>(cores_livres | (1u << (cor_do_botao[*ultimo] & 3)));
  }
  for (std::size_t j = kSlots - 1; j > 0; --j) graficos[j] = graficos[j - 1];
  graficos[0] = n;
  // The invariant leaves a colour free here; a broken mask falls back to colour 0.
  std::uint8_t cor = 0;
  while (cor < 4 && (cores_livres & (1u << cor)) == 0) ++cor;
  if (cor == 4) cor = 0;
  cores_livres = static_cast<std::uint8_t>(cores_livres & ~(1u << cor) & 0x0F);
  cor_do_botao[n] = cor;
}

void JanelaHistorico::clique(std::span<const formats::janela::ElementoJanela> elementos,
                             formats::janela::Deslocamento origem, std::int32_t x, std::int32_t y) {
  for (std::size_t b = 0; b < config.botoes.size(); ++b) {
    for (const auto& e : elementos) {
      if (e.nome != config.botoes[b]) continue;
      if (formats::janela::contem(formats::janela::mover(e.retangulo, origem), x, y)) {
        alternar_serie(b);
        return;
      }
      break;
    }
  }
}

void JanelaHistorico::desenhar(formats::quadro::Quadro& /*quadro*/,
                               std::span<const formats::janela::ElementoJanela> /*elementos*/,
                               formats::janela::Deslocamento /*origem*/,
                               const Estado& /*estado*/) const {
  // pending: the line graphs, their scale and labels, with the interface's fonts and the bank's
  // series names.
}

}  // namespace engine::core::historico
