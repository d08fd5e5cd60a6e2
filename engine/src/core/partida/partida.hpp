#pragma once
// The running game: rules tables, state, notices, configuration, edit view, the queues of events
// and session requests, and the clocks that turn wall time into ticks. The session owns one and
// drives it per frame (avancar) and per player action; it reads the flags and drains the
// requests. Nothing here draws, plays or touches files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "core/avisos/avisos.hpp"
#include "core/edicao/edicao.hpp"
#include "core/mods_partida.hpp"
#include "core/paleta.hpp"
#include "navegacao.hpp"
#include "partida_config.hpp"
#include "rules/amarela/comandos.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/baloes.hpp"
#include "rules/estado/estado.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/regras.hpp"
#include "rules/simulacao.hpp"
#include "rules/trapacas/trapacas.hpp"
#include "util.hpp"

namespace engine::core::partida {

using rules::estado::Estado;
using rules::estado::Evento;

using core::avisos::Avisos;
using core::avisos::ConfigAvisos;
using core::edicao::VistaEdicao;
using ::engine::partida::ConfigPartida;
using rules::amarela::TabelasAmarela;
using rules::regras::MarcaLicao;
using rules::regras::PassosTick;
using rules::regras::Regras;
using rules::simulacao::ConfigSimulacao;

// One whole-plane frame shown instead of the live plane.
using QuadroMapa = rules::estado::Instantaneo;
using AnimacaoMapa = rules::estado::AnimacaoMapa;

// A map bookmark: the view's scroll origin and plane when it was stored.
struct Marcador {
  std::int32_t x = 0;
  std::uint16_t plano = 0;
  std::int32_t y = 0;
  friend bool operator==(const Marcador&, const Marcador&) = default;
};

// ---- Player commands, user buttons and bookmarks: the session's view of them.

// executar_comando's answer.
enum class ResultadoComando : std::uint8_t { feito = 0, sair = 1, nao_e_comando = 2 };

// tecla_amarela's answer: the key is not the yellow ant's, it was used, or it was used and the
// view is to be centred on the yellow ant.
enum class ResultadoTecla : std::uint8_t { Ignorada = 0, Tratada = 1, Centralizar = 2 };
// The name the run log gives it.
std::string_view nome_resultado_tecla(ResultadoTecla r);

// A user button to draw: its layout object, (selected, normal) bitmaps and its state (1 on, 0
// off, 2 a plain button).
struct EstadoBotao {
  std::string nome;
  std::array<std::uint16_t, 2> bitmaps{};
  std::uint8_t estado = 0;
  friend bool operator==(const EstadoBotao&, const EstadoBotao&) = default;
};

// A bookmark button drawn as holding a view: its layout object and bitmap pair.
struct BotaoMarcador {
  std::string nome;
  std::array<std::uint16_t, 2> bitmaps{};
  friend bool operator==(const BotaoMarcador&, const BotaoMarcador&) = default;
};

// The state before a tick that asked for a colony choice, kept to replay that tick.
struct CopiaPreTick {
  MarcaLicao marca_licao;
  Estado estado;
  std::uint64_t indice = 0;  // of the colony-choice event in the tick's event list
};

// The outcome of a replayed tick: nothing stored, the patch change's outcome, or an error.
struct SemEfeito {
  friend bool operator==(SemEfeito, SemEfeito) = default;
};
using ResultadoRepeticao = std::variant<SemEfeito, ResultadoTrocaQuintal, std::string>;

// The frame the edit view shows instead of the live state.
struct QuadroAnimacao {
  std::uint16_t plano = 0;
  const QuadroMapa* quadro = nullptr;
};

// The cheat table (a copy of the built-in one until the session's set-up puts the loaded table
// in) and the ring of typed letters; neither is saved nor reset by a new or loaded game.
struct Trapacas {
  rules::trapacas::TabelasTrapaca tabelas;
  rules::trapacas::AnelTrapaca anel;
};

// Map bookmarks, the user buttons' current functions and the yellow-ant command word.
struct Comandos {
  std::array<std::optional<Marcador>, 7> marcadores{};
  std::vector<std::uint16_t> funcoes_botoes;
  std::vector<std::uint16_t> funcoes_botoes_quintal;
  std::uint16_t estado_comando_amarela = 0;
};

// Events waiting to run, requests waiting for the session, and log lines: the game's own, and
// the mods' (their scripts' texts, switch-offs and refused actions), which the run log shows as
// "[script] " lines.
struct Filas {
  std::deque<Evento> pendencias;
  std::deque<Evento> pedidos;
  std::vector<std::string> linhas_registro;
  std::vector<std::string> linhas_mods;
};

// What the edit view shows instead of the live plane: map animations and the instant frame.
struct ExibicaoMapa {
  std::vector<AnimacaoMapa> animacoes;
  std::uint16_t plano_instantaneo = 0;
  std::optional<QuadroMapa> quadro_instantaneo;
  std::optional<std::pair<std::uint64_t, std::uint64_t>> quadro_mostrado;
};

// The mods' share of the game: scripts, their runtime and the ticks they ask for.
struct Mods {
  std::optional<ScriptsMods> scripts;  // absent: no mod has scripts
  // The runtime behind the scripts; set with them.
  std::shared_ptr<MotorMods> motor;
  std::uint32_t ticks_pedidos = 0;
  bool executando_pedidos = false;
};

// Clocks and the pacing balance of the tick driver.
struct Ritmo {
  std::uint64_t relogio_ms = 0;
  std::uint64_t acumulado_ms = 0;
  std::uint64_t espera_ms = 0;
  std::uint64_t inicio_animacao_ms = 0;
  std::int32_t base_tickcount = 0;
  double fracao_ticks = 0;
  std::int32_t periodos_desde_tick = 0;
  std::uint64_t ticks_totais = 0;
  std::uint32_t ticks_desde_redesenho = 0;
  bool em_periodo = false;
  std::uint32_t mensagens_atrasadas = 0;
  std::uint32_t mensagens_total = 0;
  std::uint32_t voltas_total = 0;
};

// Facts the session writes: focus, windows, input arrival, its own dialogs, the mini map.
struct FatosSessao {
  bool foco = true;
  bool minimizada = false;
  bool janela_mapa_aberta = false;
  bool janela_mapa_no_topo = false;
  bool janela_edicao_aberta = true;
  bool janela_edicao_no_topo = true;
  bool janela_extra_aberta = false;
  bool janela_extra_no_topo = false;
  bool mensagem_chegou = false;
  bool retencao = false;
  bool mini_mapa = false;  // the trail switch (command 4)
  // The window opened beside the edit window when a session starts: 0 the yard window, 1 the
  // map window.
  std::int16_t quintal_ou_mapa = 0;
  // A windowless run: nothing can show a map animation, so its frames are dropped on arrival.
  bool sem_janela = false;
};

// What the session must redraw; it reads and clears these.
struct Redesenho {
  bool redesenhar = true;
  bool redesenhar_mapa = false;
  bool alternancia_mapa = false;
};

// Where the game stands between ticks: a colony choice, a pause or the end waiting, balloons.
struct Andamento {
  std::unique_ptr<CopiaPreTick> copia_pre_tick;
  // The copy taken before each tick that may ask for a colony choice, kept between ticks so
  // that copying reuses its storage instead of allocating the whole state anew.
  std::unique_ptr<CopiaPreTick> copia_reserva;
  bool escolha_pendente = false;
  bool pausa_pendente = false;
  bool rainha_pendente = false;  // a queen placement waits for a click on the yard map
  bool fim_mostrado = false;
  rules::baloes::ContadoresAnimacao contadores_baloes;
};

// The running game: its fields grouped by concern, the operations below.
struct Partida {
  // Rules and state; the yellow-ant tables are the rules' own (`tabelas_amarela()`).
  Regras regras;
  Estado estado = Estado::novo();
  Avisos avisos{ConfigAvisos{}};
  // The notices draw with this copy of the screen description's video-driver profile.
  paleta::PerfilDriver perfil_avisos;
  Trapacas trapacas;
  std::uint8_t ultimo_misterio = 0;  // the effect of the last Mystery a mod drew

  // Configuration
  ConfigPartida config;
  ConfigSimulacao config_simulacao;

  // View and input
  VistaEdicao vista;
  Comandos comandos;

  Filas filas;
  ExibicaoMapa mapa;
  Mods mods;
  Ritmo ritmo;
  FatosSessao sessao;
  Redesenho tela;
  Andamento andamento;

  const TabelasAmarela& tabelas_amarela() const { return regras.amarela_tabelas; }

  // ---- The running game (partida.cpp)

  // Takes over every argument; never fails.
  static Partida nova(Estado estado, VistaEdicao vista, Regras regras,
                      ConfigSimulacao config_simulacao, ConfigPartida config,
                      ConfigAvisos config_avisos);
  // The opening refresh of a loaded game and of the tutorial, once, right after nova.
  void iniciar();
  // relogio_ms / ms_por_tickcount (0 read as 1) and the remainder.
  std::pair<std::uint64_t, std::uint64_t> contagem_ticks() const;
  // The state tickcount: base_tickcount + 3 × (relogio_ms / 55), in 32 bits.
  std::uint32_t tickcount_estado() const;
  void escrever_vista_no_estado();
  void ler_vista_do_estado();
  // Shows a cell of a plane (the target of event kind 10).
  void centrar_mapa(std::int16_t plano, std::int16_t x, std::int16_t y);
  // The pause text of the current game tool into the strip.
  void mostrar_texto_pausa();
  // When a pause waits and no notice is queued: pauses now.
  void aplicar_pausa_pendente();
  // The player closes the notice on screen; the kind closed, 255 when none was open.
  std::uint8_t fechar_aviso();
  // The yellow-ant and colony warnings of the status strip, after every tick.
  void avisar_amarela();
  // The live view of the edit window, attached to the state while that window is open.
  void anexar_vista_viva();

  // ---- Mods in the running game (mods_partida.cpp)

  // Takes the loaded scripts and their runtime over: ao_iniciar, the hook flags found again, then
  // the queued actions and outputs. Called once, after iniciar where that runs.
  void iniciar_mods(ScriptsMods scripts, std::shared_ptr<MotorMods> motor);
  // Carries out the queued actions in order; a refusal is logged and shown in the strip.
  void aplicar_acoes_mods();
  // The queued log lines into linhas_mods and the strip messages into the strip.
  void recolher_saidas_mods();
  // The mods' save hook run: the text of the mods' state file, or none when no mod returned data.
  std::optional<std::string> dados_estado_mods();
  // Writes the mods' state file of the save at `caminho_do_save` (replacing it atomically), or
  // removes it when no mod returned data. `escrever` stages a failing write in tests.
  Resultado<void> gravar_estado_mods(const std::filesystem::path& caminho_do_save,
                                     FuncaoEscrita escrever = nullptr);
  // Reads the state file of a loaded save and gives each mod its data; a bad or foreign file is
  // ignored with one log line.
  void ler_estado_mods(const std::filesystem::path& caminho_do_save);
  // The ao_menu hook of a mod's menu item, then the queued actions; nothing without scripts.
  void chamar_menu_mod(std::string_view mod, std::uint64_t item);

  // ---- The yellow ant's menu commands, keys and map clicks (amarela.cpp)

  // A command of the yellow-ant menu (logged); 0 does nothing at all and returns false.
  bool comando_amarela(std::uint8_t codigo);
  // A yellow-ant key (a Windows virtual-key code) with its modifier bits (Shift bit 0, Ctrl bit
  // 8, Tab held bit 16); a redraw is asked unless the key was not the yellow ant's.
  ResultadoTecla tecla_amarela(std::uint32_t tecla, std::uint32_t modificadores);
  // A click or double click on cell (x, y) of the view's plane. A single click first sets the
  // single-click wait, during which no tick runs.
  rules::amarela::ResultadoClique clique_mapa(std::int32_t x, std::int32_t y, bool duplo);
  // A held (or released) press on cell (x, y) of the view's plane; no wait.
  rules::amarela::ResultadoClique segurar_clique_mapa(std::int32_t x, std::int32_t y,
                                                      bool segurando);

  // ---- Pause and notices (partida.cpp)

  // Pauses or resumes; resuming drops the change-bodies and target tools.
  void definir_pausa(bool pausar);
  // The notices' animation step; the kind of a notice it closed, or 255.
  std::uint8_t avancar_avisos();

  // ---- Player commands and user buttons (comandos.cpp)

  // A session command code, also a user button's function code.
  ResultadoComando executar_comando(std::uint16_t codigo);
  // A key action of partida.json; the session's own actions only ask for a redraw.
  void executar_acao(::engine::partida::AcaoPartida acao);
  // The mating-flight button; true when the flight was armed.
  bool armar_revoada();
  // Item `item` (from 1) of the menu of mod `nome`; nothing without scripts.
  void executar_menu_mod(std::string_view nome, std::uint64_t item);
  // The function of the user button whose layout object is `nome`, first set first.
  std::optional<std::uint16_t> funcao_botao_usuario(std::string_view nome) const;
  // Gives a user button another function: in its own set only, or at its index in both.
  void marcar_botao_usuario(std::string_view nome, std::uint16_t codigo, bool so_neste_conjunto);
  // Both button sets in drawing order.
  std::vector<EstadoBotao> estados_botoes_usuario() const;

  // ---- Map view operations and bookmarks (mapa.cpp)

  void centrar_na_amarela();
  // Shows the spider on the surface; false (with the refusal beep) when there is none.
  bool centrar_na_aranha();
  // Chooses a map mode; the new scent index (1..4, 0, or -1).
  std::int16_t mudar_modo_mapa(std::int16_t modo);
  // The yard at the current patch; whether the picture changed.
  bool ajustar_vista_mapa();
  bool rolar_mapa(navegacao::Acao acao);
  // Stores the view in bookmark `indice` (0..6) or goes to it.
  void usar_marcador(std::uint64_t indice, bool gravar);
  std::vector<BotaoMarcador> estados_marcadores() const;

  // ---- Tick driver and pacing (ritmo.cpp)

  // Returns (periods processed, ticks run).
  std::pair<std::uint32_t, std::uint32_t> avancar(std::uint64_t ms);
  void tick();
  void concluir_tick();
  std::uint32_t avancar_periodo();
  std::uint32_t avancar_ticks_pedidos();
  ResultadoRepeticao repetir_tick_com_patch(std::int16_t x, std::int16_t y);
  // The period length in milliseconds for the current focus.
  std::uint64_t periodo_ms() const;
  // The animation step's flags from focus and windows, the clock and the spider-in-view test.
  rules::baloes::ContextoAnimacao contexto_animacao() const;

  // ---- Pending events and session requests (pendencias.cpp)

  void executar_pendencia(Evento evento);
  void processar_pendencias();
  void entregar_eventos();
  std::vector<Evento> tirar_pedidos_interface();
  QuadroAnimacao quadro_animacao() const;
  // The state's events, oldest first, to the back of the pending queue.
  void mover_eventos_para_pendencias();

 private:
  // The rules' click on the view's plane, logged, then the events delivered.
  rules::amarela::ResultadoClique clicar(std::int32_t x, std::int32_t y, bool duplo, bool segurado);
  // The yellow-ant rules' events into the pending queue and run; a redraw when asked.
  void depois_da_amarela(bool redesenhar);
  // The two halves of avancar: a map animation playing, else the timer periods.
  void avancar_animacao(std::uint64_t ms);
  std::pair<std::uint32_t, std::uint32_t> avancar_periodos(std::uint64_t ms);
  void executar_faixa(const Evento& e);
  void rodar_regras();
  // The balloon and yard animation step after a tick; nothing without balloon tables.
  void animar_baloes();
  // No notice, animation or colony choice holds the pending events back.
  bool livre() const;
  // The animation joins the queue without passing its frame limit (an empty queue takes any).
  bool cabe_animacao(const AnimacaoMapa& animacao) const;
  // The refusal beep of the yellow-ant tables, when configured.
  void bipar_recusa();
  // A literal strip text timed for `duracao` units.
  void escrever_faixa(std::string texto, std::uint64_t duracao);
  // The tutorial's lessons as the message boxes look up their pictures.
  std::vector<avisos::LicaoAviso> licoes_dos_avisos() const;
  // The runtime when scripts are loaded and some enabled one has the hook, else null.
  MotorMods* motor_com(Gancho gancho) const;
  // The hook in every enabled script that defines it, then the queued actions.
  void chamar_gancho_e_aplicar(Gancho gancho);
};

// The entry of a per-speed list: L[speed] in range, else the last entry, else 1; 0 read as 1.
std::uint32_t entrada_por_velocidade(const std::vector<std::uint32_t>& lista,
                                     std::int32_t velocidade);

// The log line of a session request, without the line end; none for kinds that write no line.
// `tick` is the game's tick number, `texto` the message's text for kind 0.
std::optional<std::string> linha_pedido(const Evento& pedido, std::uint64_t tick,
                                        std::string_view texto);

}  // namespace engine::core::partida
