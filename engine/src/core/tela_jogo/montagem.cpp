/*
 * Builds the interface and the game screen in a chain where each step uses the one before,
 * stopping at the first error, and forms the window titles.
 */
#include "core/tela_jogo/montagem.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "core/telas/telas.hpp"
#include "formats/texto.hpp"

namespace engine::core::tela_jogo {

Resultado<TelaMontada> montar(const recursos::Recursos& recursos,
                              const std::optional<paleta::ResolucaoValidada>& resolucao,
                              const formats::save::ImagemSave& imagem) {
  auto config = ConfigTelaJogo::carregar(recursos, ARQUIVO_TELA_JOGO);
  if (!config) return falha(std::move(config.error()));
  // Must come before the interface is loaded, since the table chosen here selects its positions.
  if (resolucao) {
    config->largura = resolucao->area_cliente.first;
    config->altura = resolucao->area_cliente.second;
    config->tabela_posicoes = resolucao->tabela;
  }
  auto interface = interface::Interface::carregar(recursos, config->tabela_posicoes);
  if (!interface) return falha(std::move(interface.error()));
  interface->largura_cliente = static_cast<std::uint16_t>(config->largura);
  interface->altura_cliente = static_cast<std::uint16_t>(config->altura);
  auto edicao = telas::carregar_modelo(recursos, config->edicao.janela);
  if (!edicao) return falha(std::move(edicao.error()));
  // Moves the frame inside config, so it has to run before nova copies config into the screen. The
  // template loaded above serves this step alone; nova loads its own.
  TelaJogo::ajustar_posicao(*config, *edicao, *interface);
  auto tela = TelaJogo::nova(*config, recursos, *interface, imagem);
  if (!tela) return falha(std::move(tela.error()));
  return TelaMontada{std::move(*interface), std::move(*tela)};
}

std::string titulo_do_tipo(const recursos::Recursos& recursos, std::int64_t tipo) {
  const auto nomes = recursos.lista_de_textos(LISTA_TIPOS_DE_JOGO);
  std::string nome;
  // The sign is tested before the cast, which would turn a negative type into a huge index. Either
  // way out of range leaves the title as "Myrkol - ".
  if (tipo >= 0 && static_cast<std::uint64_t>(tipo) < nomes.size())
    nome = formats::texto::latin1_para_utf8(nomes[static_cast<std::size_t>(tipo)]);
  return fmt::format("Myrkol - {}", nome);
}

std::string titulo_do_arquivo(const std::filesystem::path& caminho) {
  if (!caminho.has_filename()) return {};
  return utf8::do_caminho(caminho.filename());
}

}  // namespace engine::core::tela_jogo
