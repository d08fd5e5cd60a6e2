/*
 * Runs the dialogs as a state machine over s.dialogo. abrir_dialogo sets the state once the
 * session's opener has built the payload; responder_caixa and concluir_arquivo take the state out
 * before acting on the answer, and may then open the next dialog. Saving goes through
 * dados_do_save, which writes the files and records the path; salvar_em adds the log line and the
 * saved box. Loading and quitting are not done here but returned in a RespostaDialogo for the
 * caller to carry out.
 */
#include "sessao/dialogos.hpp"

#include <array>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "idiomas/idiomas.hpp"
#include "menus_ui/jogo.hpp"
#include "recursos/recursos.hpp"
#include "scripts/scripts_mods.hpp"
#include "sessao/mini_mapa.hpp"

namespace programa::sessao {

namespace {

using R = RespostaDialogo::Tipo;

// Flushed on each line so that the log appears at once even when standard output is a pipe or a
// file.
void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

std::string caminho_texto(const fs::path& p) {
  return engine::recursos::texto_do_caminho(p);
}

// Takes the open dialog out of the session; the handler decides what to put back.
EstadoDialogo tirar(Sessao& s) {
  return std::exchange(s.dialogo, SEM_DIALOGO);
}

RespostaDialogo nada() {
  return {};
}

}  // namespace

bool dialogo_de_arquivo(EstadoDialogo e) {
  return e == SALVAR_E_CARREGAR || e == CARREGAR || e == SALVAR_COMO || e == SALVAR_E_SAIR;
}

// The table is indexed by the state's value, so its order must follow the constants: CARREGAR (2)
// gives "Load" and SALVAR_COMO (3) gives "Save As", while PERGUNTA_SAIR (5) fails the bound and
// gives an empty name.
std::string_view nome_do_dialogo(EstadoDialogo e) {
  static constexpr std::array<std::string_view, 5> NOMES{"Load question", "Save As", "Load",
                                                         "Save As", "Saved correctly"};
  return e < NOMES.size() ? NOMES[e] : std::string_view{};
}

fs::path pasta_do_dialogo(const Sessao& s) {
  if (s.caminho_save) {
    // A bare file name has an empty parent path, which falls through to "." below.
    fs::path pasta = s.caminho_save->parent_path();
    if (!pasta.empty()) return pasta;
  }
  return ".";
}

bool abrir_dialogo(Sessao& s, EstadoDialogo estado, const std::string& texto) {
  // Cleared before anything can fail, so both false returns leave the session with no dialog.
  s.dialogo = SEM_DIALOGO;
  const bool arquivo = dialogo_de_arquivo(estado);
  // For a file state the opener receives the folder as its detail, and the caller's texto is
  // dropped.
  const std::string detalhe = arquivo ? caminho_texto(pasta_do_dialogo(s)) : texto;
  if (s.abrir_dialogo == nullptr) {
    fmt::print(stderr, "{}: not built yet\n", arquivo ? "file dialog" : "box");
    std::fflush(stderr);
    return false;
  }
  if (!s.abrir_dialogo(s, estado, detalhe)) return false;
  s.dialogo = estado;
  return true;
}

void pedir_carregar(Sessao& s) {
  abrir_dialogo(s, s.partida.estado.alterado ? PERGUNTA_CARREGAR : CARREGAR);
}

// A given arquivo wins even over como, so Save As with a file writes straight to it without a
// dialog.
void salvar(Sessao& s, bool como, const std::optional<fs::path>& arquivo) {
  if (arquivo) {
    salvar_em(s, *arquivo, false);
  } else if (s.caminho_save && !como) {
    // Copied because dados_do_save assigns s.caminho_save, and its argument should not refer to
    // the field being assigned.
    const fs::path caminho = *s.caminho_save;
    salvar_em(s, caminho, false);
  } else {
    abrir_dialogo(s, SALVAR_COMO);
  }
}

engine::Resultado<fs::path> dados_do_save(Sessao& s, const fs::path& caminho,
                                          engine::FuncaoEscrita escrever) {
  // The image is built before any writing starts, so an error here returns with the files on disk
  // as they were.
  auto imagem = s.partida.estado.gravar_save(s.layout_save);
  if (!imagem) return engine::falha(std::move(imagem.error()));
  const std::optional<std::string> mods = s.partida.dados_estado_mods();
  // The second entry starts with no bytes, which asks for the mods' file to be removed; otherwise
  // a game without mod state would leave an older one beside the new save.
  std::array<engine::ArquivoConjunto, 2> arquivos{
      engine::ArquivoConjunto{caminho, imagem->bytes()},
      engine::ArquivoConjunto{engine::scripts::caminho_estado_mods(caminho), std::nullopt}};
  // The span only borrows the text, so mods must live until the write below has finished.
  if (mods)
    arquivos[1].bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(mods->data()), mods->size());
  if (auto g = engine::gravar_atomico_juntos(arquivos, escrever); !g)
    return engine::falha(std::move(g.error()));
  // Recorded only after the write succeeds, so a failed save keeps the earlier path as the current
  // one.
  s.caminho_save = caminho;
  return caminho;
}

bool salvar_em(Sessao& s, const fs::path& caminho, bool carregar_depois) {
  auto feito = dados_do_save(s, caminho);
  if (!feito) {
    fmt::print(
        stderr, "{}\n",
        engine::idiomas::atual()->traduzir_com("jogo.erro.salvar", {{"erro", feito.error()}}));
    std::fflush(stderr);
    return false;
  }
  linha(fmt::format("{} Saved correctly", caminho_texto(caminho)));
  s.partida.estado.alterado = false;
  // The error_code form does not throw on a filesystem error; the box then shows the path as it
  // was given.
  std::error_code ec;
  fs::path absoluto = fs::absolute(caminho, ec);
  if (ec) absoluto = caminho;
  // The flag waits in the session until the saved box is answered in responder_caixa. The result
  // below is true even if the box could not open, since the files are already written.
  if (abrir_dialogo(s, SALVO, caminho_texto(absoluto))) s.carregar_depois = carregar_depois ? 1 : 0;
  return true;
}

void perguntar_sair(Sessao& s) {
  abrir_dialogo(s, PERGUNTA_SAIR);
}

bool pedir_saida(Sessao& s) {
  if (s.dialogo == PERGUNTA_SAIR || s.dialogo == SALVAR_E_SAIR) {
    linha("(bip)");
    return false;
  }
  if (s.dialogo != SEM_DIALOGO) {
    // Logged before the state is cleared, because the name is looked up from it.
    linha(fmt::format("close: the open dialog ({}) is canceled", nome_do_dialogo(s.dialogo)));
    s.dialogo = SEM_DIALOGO;
  }
  s.barra.fechar();
  menus_ui::fechar_caixas(s);
  s.menu_mod.reset();
  s.popup.reset();
  s.marca_exame.reset();
  s.quintal.popup_castas_mostrado = false;
  if (s.mini_mapa.aberto) fechar_mini_mapa(s);
  return abrir_dialogo(s, PERGUNTA_SAIR);
}

RespostaDialogo responder_caixa(Sessao& s, std::size_t botao) {
  // Taken out first so that a branch can open the next dialog without this one overwriting it. A
  // button other than 0 or 1 on either question therefore just closes it.
  const EstadoDialogo estado = tirar(s);
  switch (estado) {
    case PERGUNTA_CARREGAR:
      if (botao == 0) {
        abrir_dialogo(s, SALVAR_E_CARREGAR);
      } else if (botao == 1) {
        abrir_dialogo(s, CARREGAR);
      }
      return nada();
    case SALVO:
      // The exchange consumes the flag, so one save leads to at most one load dialog. After a save
      // before loading the flag is 1: answering the box sets it to 0 and opens CARREGAR.
      if (std::exchange(s.carregar_depois, 0) == 1) abrir_dialogo(s, CARREGAR);
      return nada();
    case PERGUNTA_SAIR:
      if (botao == 0) {
        abrir_dialogo(s, SALVAR_E_SAIR);
      } else if (botao == 1) {
        return {R::Sair, {}};
      }
      return nada();
    default:
      // A file dialog is not a box's: it stays.
      if (dialogo_de_arquivo(estado)) s.dialogo = estado;
      return nada();
  }
}

RespostaDialogo concluir_arquivo(Sessao& s, const ResultadoArquivo& r) {
  if (s.dialogo == SEM_DIALOGO) return nada();
  // Tested before tirar, so input that decided nothing leaves the file dialog open.
  if (r.tipo == ResultadoArquivo::Tipo::Nada) return nada();
  const EstadoDialogo estado = tirar(s);
  if (r.tipo == ResultadoArquivo::Tipo::Cancelado) {
    // Cancelling the save that precedes a load goes back to the load question; the other file
    // dialogs simply close.
    if (estado == SALVAR_E_CARREGAR) abrir_dialogo(s, PERGUNTA_CARREGAR);
    return nada();
  }
  switch (estado) {
    case SALVAR_E_CARREGAR:
      // Saved: the saved box is open and its answer opens the load dialog.
      if (!salvar_em(s, r.caminho, true)) abrir_dialogo(s, PERGUNTA_CARREGAR);
      return nada();
    case CARREGAR:
      return {R::Carregar, r.caminho};
    case SALVAR_COMO:
      salvar_em(s, r.caminho, false);
      return nada();
    case SALVAR_E_SAIR: {
      // Calls dados_do_save rather than salvar_em, so that no saved box comes between the save and
      // the quit. On an error the dialog is already closed and the answer is Nada, so the game
      // does not quit.
      auto feito = dados_do_save(s, r.caminho);
      if (!feito) {
        fmt::print(
            stderr, "{}\n",
            engine::idiomas::atual()->traduzir_com("jogo.erro.salvar", {{"erro", feito.error()}}));
        std::fflush(stderr);
        return nada();
      }
      linha(fmt::format("{} Saved correctly", caminho_texto(r.caminho)));
      return {R::Sair, {}};
    }
    default:
      return nada();
  }
}

}  // namespace programa::sessao
