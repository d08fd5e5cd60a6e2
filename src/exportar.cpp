/*
 * Renders screens to RGB and writes them as PNG files, either a whole list of screens or the one
 * composed by a running session. The start-up export first loads the screens and their interface
 * at one common size, then hands them to the list export, which draws, optionally adds the bar,
 * and writes one picture at a time. Both exports end in the same PNG writer, and both print a path
 * only once its file has been written. The first error stops an export and is returned, leaving
 * the pictures already written in place.
 */
#include "exportar.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "menus_ui/menus_ui.hpp"
#include "programa/jogo.hpp"

namespace programa::main {

namespace {

using engine::falha;
using engine::Resultado;
namespace fs = std::filesystem;
namespace telas = engine::core::telas;
namespace png = engine::formats::png;

std::string texto(const fs::path& p) {
  return engine::recursos::texto_do_caminho(p);
}

}  // namespace

Resultado<void> gravar_png(const fs::path& caminho, std::uint32_t largura, std::uint32_t altura,
                           std::span<const std::uint8_t> rgb) {
  // A bare file name such as "a.png" has an empty parent path, so there is no folder to make.
  if (const auto pai = caminho.parent_path(); !pai.empty()) {
    std::error_code erro;
    fs::create_directories(pai, erro);
    if (erro) return falha("{}: {}", texto(caminho), erro.message());
  }
  // The pixels are copied because the encoder takes an image that owns its bytes; `rgb` only has
  // to stay valid during this call.
  png::ImagemRgb imagem{largura, altura, engine::Bytes(rgb.begin(), rgb.end())};
  auto bytes = png::codificar(imagem);
  if (!bytes) return falha(std::move(bytes.error()));
  return engine::gravar_atomico(caminho, *bytes);
}

Resultado<png::ImagemRgb> tela_em_rgb(const telas::Tela& tela,
                                      const engine::recursos::Recursos& recursos,
                                      const engine::core::interface::Interface& interface,
                                      const engine::core::paleta::TabelaRgb& paleta) {
  auto desenhada = telas::desenhar_tela(tela, recursos, interface);
  if (!desenhada) return falha(std::move(desenhada.error()));
  // Elements left out are a warning, not a failure: the picture is still returned and the caller
  // goes on.
  if (!desenhada->relatorio.empty()) {
    fmt::print(stderr, "screen {}: not drawn yet: {}\n", tela.nome,
               fmt::join(desenhada->relatorio, ", "));
    std::fflush(stderr);
  }
  return png::rgb_do_quadro(desenhada->quadro, paleta);
}

Resultado<void> exportar_telas(const std::vector<telas::Tela>& lista,
                               const engine::recursos::Recursos& recursos,
                               const engine::core::interface::Interface& interface,
                               const engine::core::paleta::TabelaRgb& paleta, const fs::path& pasta,
                               bool com_moldura) {
  // A name that is no plain file name could write outside the folder: refused before any file.
  for (const auto& tela : lista) {
    if (auto v = telas::verificar_nome_de_arquivo(tela); !v) return v;
  }
  // With the frame: the title bar drawn active with no button held and the menu bar with no menu
  // open above every picture. No window exists, so the maximize button shows what a window of
  // this frame shows before it is maximized.
  std::optional<engine::core::barra_menus::BarraMenus> bar;
  // The bar is built once, before the output folder is made, so a failure to load its data leaves
  // no folder behind. From here on `bar` holding a value is also the sign that the frame was asked
  // for.
  if (com_moldura) {
    auto b = menus_ui::carregar_barra_menus(recursos);
    if (!b) return falha(std::move(b.error()));
    auto moldura = engine::core::moldura::ConfigMolduraPrincipal::carregar(recursos);
    if (!moldura) return falha(std::move(moldura.error()));
    b->montar_menu_sistema(*moldura);
    b->seguir_maximizar(moldura->borda.espessura >= 1);
    bar = std::move(*b);
  }

  std::error_code erro;
  fs::create_directories(pasta, erro);
  if (erro) return falha("{}", erro.message());
  for (const auto& tela : lista) {
    auto imagem = tela_em_rgb(tela, recursos, interface, paleta);
    if (!imagem) return falha(std::move(imagem.error()));
    const auto arquivo = pasta / fmt::format("{}.png", tela.nome);
    if (bar) {
      // The bar's renderer gets the screen's pixels and returns a new buffer with the bar block on
      // top. The width stays that of the screen.
      const auto pixels = menus_ui::renderizar_barra(*bar, interface.fontes, paleta,
                                                     menus_ui::marcas_titulo(*bar, true), {},
                                                     imagem->pixels, tela.largura, tela.altura);
      // The height must count the added rows or it would not match the buffer: a screen 480 high
      // under a block of 40 is written as 520.
      const auto altura = tela.altura + static_cast<std::uint32_t>(bar->altura_bloco());
      if (auto g = gravar_png(arquivo, tela.largura, altura, pixels); !g) return g;
    } else if (auto g = gravar_png(arquivo, tela.largura, tela.altura, imagem->pixels); !g) {
      return g;
    }
    fmt::print(stdout, "{}\n", texto(arquivo));
    // Flushed for each file, so that a reader of the output sees progress even when a later screen
    // fails.
    std::fflush(stdout);
  }
  return {};
}

Resultado<TelasDoInicio> carregar_telas_do_inicio(
    const engine::core::paleta::ResolucaoValidada& resolucao,
    const engine::recursos::Recursos& recursos) {
  auto sequencia = telas::Sequencia::carregar(recursos);
  if (!sequencia) return falha(std::move(sequencia.error()));
  const auto [largura, altura] = resolucao.area_cliente;
  // The sizes loaded with the screens are overwritten, so each one is drawn at the client size
  // whatever its own entry said.
  for (auto& tela : sequencia->telas) {
    tela.largura = largura;
    tela.altura = altura;
  }
  auto interface = engine::core::interface::Interface::carregar(recursos, resolucao.tabela);
  if (!interface) return falha(std::move(interface.error()));
  // The interface keeps its client size in 16 bits, so each side of the checked resolution has to
  // stay at or below 65535 to arrive unchanged. It must equal the size given to the screens above,
  // since both are used together when drawing.
  interface->largura_cliente = static_cast<std::uint16_t>(largura);
  interface->altura_cliente = static_cast<std::uint16_t>(altura);
  return TelasDoInicio{std::move(*sequencia), std::move(*interface)};
}

Resultado<void> exportar_telas_do_inicio(const Opcoes& opcoes,
                                         const engine::recursos::Recursos& recursos,
                                         const engine::core::paleta::TabelaRgb& paleta) {
  // Both options are dereferenced below, so this check has to come first.
  if (!opcoes.exportar_telas || !opcoes.resolucao_validada)
    return falha("exportar_telas: no folder or no checked resolution");
  auto inicio = carregar_telas_do_inicio(*opcoes.resolucao_validada, recursos);
  if (!inicio) return falha(std::move(inicio.error()));
  return exportar_telas(inicio->sequencia.telas, recursos, inicio->interface, paleta,
                        *opcoes.exportar_telas, opcoes.video.moldura_windows31);
}

Resultado<void> exportar_tela_jogo(sessao::Sessao& sessao, const fs::path& arquivo) {
  // The session is composed afresh for the export, and the picture's size comes from the result
  // rather than from any setting.
  auto rgb = sessao::compor_tela(sessao);
  if (!rgb) return falha(std::move(rgb.error()));
  if (auto g = gravar_png(arquivo, static_cast<std::uint32_t>(rgb->largura),
                          static_cast<std::uint32_t>(rgb->altura), rgb->pixels);
      !g)
    return g;
  const auto& vista = sessao.partida.vista;
  // Printed after the write has succeeded; the view figures are read from the session's current
  // match and do not affect the picture.
  fmt::print(stdout, "{} (plane {}, view at ({}, {}), {} \u00d7 {} tiles)\n", texto(arquivo),
             vista.plano, vista.x, vista.y, vista.colunas, vista.linhas);
  std::fflush(stdout);
  return {};
}

}  // namespace programa::main
