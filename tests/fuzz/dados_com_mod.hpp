#pragma once
// The data files a mod lays over the shipped ones on the way to the first screen (resolucao.json,
// video.json, interface.json, telas.json): the input is written as a mod's copy of one of them
// over the synthetic installation with its screens, and the start-up's steps run on it: the
// palette, the video settings and the window size, the resolution checked (each listed one for a
// mod's resolucao.json), the screen description at its position table and every screen drawn at
// its client size.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "core/telas/telas.hpp"
#include "exportar.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/mods_de_dados.hpp"
#include "fixture/pasta_telas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "janela_principal.hpp"
#include "recursos/recursos.hpp"
#include "video/config.hpp"

namespace dados_com_mod {

namespace fs = std::filesystem;

inline void com_mod(std::string_view arquivo, std::string_view texto) {
  static const fixture::PastaTemporaria pasta;
  static const bool escrita = [] {
    if (!fixture::escrever_pasta_com_telas(pasta.caminho() / "jogo")) std::abort();
    return true;
  }();
  (void)escrita;
  const fs::path mods = pasta.caminho() / "mods";
  fs::remove_all(mods);
  fixture::escrever_mod_de_dado(mods, "f", arquivo, texto);
  static const std::vector<std::string> bancos{"SHARED"};
  auto hub = engine::recursos::Recursos::novo(pasta.caminho() / "jogo", bancos,
                                              fixture::pasta_data(), mods, {});
  if (!hub) return;
  namespace pl = engine::core::paleta;
  if (!pl::carregar(*hub)) return;
  programa::ConfigVideo video;
  if (hub->existe_dado(programa::ARQUIVO_VIDEO)) {
    auto lido = programa::ConfigVideo::carregar(*hub, programa::ARQUIVO_VIDEO);
    if (!lido) return;
    video = *lido;
  }
  const SDL_Rect area{0, 0, 1920, 1080};
  const std::uint64_t w = video.resolucao_virtual.first, h = video.resolucao_virtual.second;
  const std::uint32_t escala =
      video.escala != 0 ? video.escala : programa::main::escala_automatica(w, h, area);
  (void)programa::main::tamanho_da_janela(video, escala, w, h, area);
  (void)programa::main::tamanho_da_janela(video, escala, w, h, std::nullopt);

  auto config = pl::ConfigResolucao::carregar(*hub);
  if (!config) return;
  // The video settings' resolution; for a mod's resolucao.json also its first three listed ones.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pedidas{video.resolucao_virtual};
  for (std::size_t i = 0; arquivo == "resolucao.json" && i < config->resolucoes.size() && i < 3;
       ++i) {
    if (std::ranges::find(pedidas, config->resolucoes[i]) == pedidas.end())
      pedidas.push_back(config->resolucoes[i]);
  }
  for (const auto& [l, a] : pedidas) {
    const auto validada = pl::ConfigResolucao::validar(*config, l, a);
    if (!validada) continue;
    auto inicio = programa::main::carregar_telas_do_inicio(*validada, *hub);
    if (!inicio) continue;
    for (const auto& tela : inicio->sequencia.telas)
      (void)engine::core::telas::desenhar_tela(tela, *hub, inicio->interface);
  }
}

}  // namespace dados_com_mod
