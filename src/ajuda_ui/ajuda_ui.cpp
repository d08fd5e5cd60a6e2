/*
 * Wraps the main loop with the player's preferences. `jogar` first has `carregar_preferencias` put
 * the stored options and buttons into the session's game, then runs the loop on that session, then
 * writes the values the game holds at the end. Both directions share `sessao.partida`, so the
 * reading must come before the loop and the writing after it. Trouble with a preferences file is
 * reported or passed over and does not stop the game.
 */
#include "ajuda_ui/ajuda_ui.hpp"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "idiomas/idiomas.hpp"
#include "preferencias.hpp"
#include "recursos/recursos.hpp"

namespace programa::ajuda_ui {

namespace pf = preferencias;

namespace {

// The preferences file's record; with a WIN.INI and no file yet, the [Myrkol] section's import
// over the game's own values; none when there is no preferences file or the import fails.
std::optional<pf::Preferencias> ler(const engine::core::partida::Partida& partida,
                                    const Opcoes& o) {
  if (!o.preferencias) return std::nullopt;
  // The file exists when its information can be read.
  std::error_code erro;
  const auto estado = std::filesystem::status(*o.preferencias, erro);
  // The import needs a WIN.INI and a preferences file that is missing or whose status cannot be
  // read. Without a WIN.INI, `pf::ler` is tried even if the file does not exist.
  if (!o.win_ini || (!erro && estado.type() != std::filesystem::file_type::not_found))
    return pf::ler(*o.preferencias);
  const auto idioma = engine::idiomas::atual();
  auto bytes = engine::recursos::ler_bytes(*o.win_ini);
  if (!bytes) {
    fmt::print(stderr, "{}\n",
               idioma->traduzir_com("jogo.preferencias.erro", {{"erro", bytes.error()}}));
    std::fflush(stderr);
    return std::nullopt;
  }
  fmt::print(stdout, "{}\n",
             idioma->traduzir_com("jogo.preferencias.do_win_ini",
                                  {{"arquivo", engine::recursos::texto_do_caminho(*o.win_ini)}}));
  std::fflush(stdout);
  // The file's bytes need not be valid UTF-8, so they pass through `corrigir` before they are
  // parsed as text.
  const std::string texto = engine::utf8::corrigir(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  // The game's current values go in as the base for whatever the section does not set.
  return pf::ler_win_ini(texto, partida.estado.OptionStates, partida.comandos.funcoes_botoes,
                         partida.comandos.funcoes_botoes_quintal);
}

// WIN.INI's [Windows Help] placement replaces the help state's; an unreadable file keeps it.
void posicao_da_ajuda(sessao::Sessao& sessao, const Opcoes& o) {
  // A missing or unreadable WIN.INI returns without a message and leaves the placement as it was.
  if (!o.win_ini) return;
  const auto bytes = engine::recursos::ler_bytes(*o.win_ini);
  if (!bytes) return;
  const std::string texto = engine::utf8::corrigir(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  auto& a = sessao.ajuda;
  a.posicao = pf::posicao_ajuda(texto);
  // A help already loaded places its history window from the new value too.
  if (a.ajuda) a.ajuda->posicao_salva = a.posicao;
}

}  // namespace

// The help placement is set before the early return, so it applies even when no preferences were
// read; in that case the game keeps its own options and buttons.
void carregar_preferencias(sessao::Sessao& sessao, const Opcoes& opcoes, bool carregado) {
  auto& partida = sessao.partida;
  const auto lidas = ler(partida, opcoes);
  posicao_da_ajuda(sessao, opcoes);
  if (!lidas) return;
  pf::aplicar(*lidas, carregado, partida.estado.OptionStates, partida.comandos.funcoes_botoes,
              partida.comandos.funcoes_botoes_quintal);
}

// Takes the session by value and lends it to the loop by reference, so what the loop changes in it
// is what gets saved. The loop's result is held back until the saving is done and is returned
// unchanged, even if the saving fails.
engine::Resultado<void> jogar(sessao::Sessao sessao, const std::string& titulo_base,
                              const Opcoes& opcoes, bool primeira_musica, bool carregado,
                              AmbienteLaco ambiente) {
  carregar_preferencias(sessao, opcoes, carregado);
  auto resultado =
      laco_principal(sessao, titulo_base, opcoes, primeira_musica, std::move(ambiente));
  if (opcoes.preferencias) {
    const auto& p = sessao.partida;
    const auto preferencias = pf::Preferencias::nova(
        p.estado.OptionStates, p.comandos.funcoes_botoes, p.comandos.funcoes_botoes_quintal);
    // Fetched after the loop, so the message uses the language current at that moment.
    const auto idioma = engine::idiomas::atual();
    if (auto g = pf::gravar(preferencias, *opcoes.preferencias); g) {
      fmt::print(stdout, "{}\n",
                 idioma->traduzir_com(
                     "jogo.preferencias.gravadas",
                     {{"arquivo", engine::recursos::texto_do_caminho(*opcoes.preferencias)}}));
      std::fflush(stdout);
    } else {
      fmt::print(stderr, "{}\n",
                 idioma->traduzir_com("jogo.preferencias.erro", {{"erro", g.error()}}));
      std::fflush(stderr);
    }
  }
  return resultado;
}

}  // namespace programa::ajuda_ui
