#pragma once
// The session's dialogs: at most one open, a message box or the file dialog, and the flow around
// them: the load question, saving (the saved game and the mods' file beside it, written
// together), the saved box, the load handed to the main loop, and the quit question.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/base.hpp"
#include "sessao/sessao.hpp"

namespace programa::sessao {

// The states of `Sessao.dialogo`.
inline constexpr EstadoDialogo PERGUNTA_CARREGAR = 0;
inline constexpr EstadoDialogo SALVAR_E_CARREGAR = 1;
inline constexpr EstadoDialogo CARREGAR = 2;
inline constexpr EstadoDialogo SALVAR_COMO = 3;
inline constexpr EstadoDialogo SALVO = 4;
inline constexpr EstadoDialogo PERGUNTA_SAIR = 5;
inline constexpr EstadoDialogo SALVAR_E_SAIR = 6;

// The file dialog's modes.
inline constexpr std::uint8_t MODO_ABRIR = 0;
inline constexpr std::uint8_t MODO_SALVAR = 1;

// What the open dialog answered: nothing more to do, quit, or load a file.
struct RespostaDialogo {
  enum class Tipo : std::uint8_t { Nada, Sair, Carregar };
  Tipo tipo = Tipo::Nada;
  fs::path caminho;  // Carregar
};

// What the file dialog gave: nothing happened, a chosen path, or cancelled.
struct ResultadoArquivo {
  enum class Tipo : std::uint8_t { Nada, Caminho, Cancelado };
  Tipo tipo = Tipo::Nada;
  fs::path caminho;
};

// States 1, 2, 3 and 6.
bool dialogo_de_arquivo(EstadoDialogo estado);
// The run log's name of a state: "Load question", "Save As", "Load", "Saved correctly"; empty for
// the quit question and its save.
std::string_view nome_do_dialogo(EstadoDialogo estado);

// The dialog of `estado` replaces the open one; false (and no dialog) when it cannot be shown.
// `texto` is the saved box's path; the file dialogs open in the current save's folder.
bool abrir_dialogo(Sessao& sessao, EstadoDialogo estado, const std::string& texto = {});
// The folder the file dialog opens in: the current save's, else ".".
fs::path pasta_do_dialogo(const Sessao& sessao);

// The load command: the question first when the game changed since it was saved, else the load
// dialog.
void pedir_carregar(Sessao& sessao);
// Save (or Save As): to `arquivo` when the command line gave one, else to the current save path
// (Save only), else through the save dialog.
void salvar(Sessao& sessao, bool como, const std::optional<fs::path>& arquivo);
// Saves with feedback: "{path} Saved correctly" and the saved box, or "error while saving: ..."
// on standard error; true when saved.
bool salvar_em(Sessao& sessao, const fs::path& caminho, bool carregar_depois);
// The saved game and its mods' file (or its removal) written together; on success the path
// becomes the current save path. `escrever` stages a failing write in tests.
engine::Resultado<fs::path> dados_do_save(Sessao& sessao, const fs::path& caminho,
                                          engine::FuncaoEscrita escrever = nullptr);
// The quit command: the quit question replaces any dialog.
void perguntar_sair(Sessao& sessao);
// The window's close request: "(bip)" while the quit question or its save is open; otherwise
// everything modal closes (an open dialog with a log line) and the quit question opens. True
// when it opened.
bool pedir_saida(Sessao& sessao);

// A button of the open message box chosen (from 0).
RespostaDialogo responder_caixa(Sessao& sessao, std::size_t botao);
// The file dialog's result.
RespostaDialogo concluir_arquivo(Sessao& sessao, const ResultadoArquivo& resultado);

// The payload of `estado` built into the session (the opener `sessao::nova` sets): a message
// box, or the file dialog in the folder of `pasta_do_dialogo`.
bool abrir_conteudo_dialogo(Sessao& sessao, EstadoDialogo estado, const std::string& texto);
// The open dialog drawn over the whole screen.
void desenhar_dialogo_aberto(const Sessao& sessao, Quadro& quadro);

// The open dialog's input: a message box's keys and presses choose its buttons; the file dialog
// takes every input, points in game-screen coordinates.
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

}  // namespace programa::sessao
