#pragma once
// The session's dialogs: the message boxes and the file dialog with the save and load flow, and
// the quit question.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "sessao/sessao.hpp"

namespace programa::sessao {

// What the open dialog answered: nothing more to do, quit, or load a file.
struct RespostaDialogo {
  enum class Tipo : std::uint8_t { Nada, Sair, Carregar };
  Tipo tipo = Tipo::Nada;
  fs::path caminho;  // Carregar
};

// pending: the dialogs below are the mouse issue's (the state machine), the running-game menu
// issue's (the message boxes) and the file-dialog issue's; until they land no dialog opens, so
// the dialog's own handlers are never reached.
RespostaDialogo dialogo_tecla(Sessao& sessao, std::string_view nome, bool shift, bool ctrl,
                              bool alt);
RespostaDialogo dialogo_clique(Sessao& sessao, std::int32_t x, std::int32_t y, bool duplo,
                               bool shift);
bool dialogo_mover(Sessao& sessao, std::int32_t x, std::int32_t y);
bool soltar_botao_dialogo(Sessao& sessao);
bool dialogo_roda(Sessao& sessao, std::int32_t x, std::int32_t y, std::int32_t passos);
void dialogo_texto(Sessao& sessao, std::string_view texto);
// The file dialog's auto-repeat; true when it changed.
bool dialogo_repetir(Sessao& sessao, std::uint64_t ms);

// The window's close button and the system menu's Close: the quit question.
// pending: asks the question once the dialogs land (the mouse issue); until then it answers
// Sair, so the game ends (the preferences are still written).
RespostaDialogo pedir_saida(Sessao& sessao);
// Escape with the windows' manager idle: the quit question directly.
// pending: as pedir_saida.
RespostaDialogo perguntar_sair(Sessao& sessao);
// The load command: the question first when the game changed since it was saved, else the file
// dialog.
// pending: the load question and the file dialog (the mouse and file-dialog issues); until then
// it logs "load: not built yet" on standard error.
void pedir_carregar(Sessao& sessao);
// Save (or Save As): to `arquivo` when the command line gave one.
// pending: the save flow (the mouse issue); until then it logs "save: not built yet" on standard
// error.
void salvar(Sessao& sessao, bool como, const std::optional<fs::path>& arquivo);

}  // namespace programa::sessao
