#pragma once
// The session: the running game as the player sees it. The game proper (`Partida`) and what
// makes up the imitated Windows 3.x screen around it: the game windows and their manager, the
// game screen with the edit window, the map window, the mini map, the game-type chooser, the
// configurations they need and the little state kept between frames. One per game; a new or
// loaded game builds a fresh one and carries the window layout over.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "core/ajuda/ajuda.hpp"
#include "core/ajuda/contexto.hpp"
#include "core/barra_menus/barra.hpp"
#include "core/dialogos/arquivo.hpp"
#include "core/dialogos/caixa.hpp"
#include "core/dialogos/config.hpp"
#include "core/exame.hpp"
#include "core/gerenciador/gerenciador.hpp"
#include "core/info/janela.hpp"
#include "core/interface.hpp"
#include "core/janela_mapa/janela_mapa.hpp"
#include "core/janelas/janelas.hpp"
#include "core/menu_ferramentas.hpp"
#include "core/menus.hpp"
#include "core/menus_mods.hpp"
#include "core/mini_mapa/mini_mapa.hpp"
#include "core/modos.hpp"
#include "core/moldura_principal.hpp"
#include "core/navegacao_config.hpp"
#include "core/paleta.hpp"
#include "core/partida/inicio.hpp"
#include "core/partida/partida.hpp"
#include "core/popup_castas.hpp"
#include "core/quintal_mapa/quintal_mapa.hpp"
#include "core/tela_jogo/tela_jogo.hpp"
#include "core/troca_patch.hpp"
#include "formats/ne.hpp"
#include "formats/png.hpp"
#include "formats/quadro.hpp"
#include "formats/save.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/mapa_quintal.hpp"
#include "rules/experimental/ferramentas.hpp"
#include "rules/experimental/tabelas.hpp"

namespace programa::sessao {

namespace fs = std::filesystem;
using engine::Resultado;
using engine::core::partida::InicioSessao;
using engine::core::partida::Partida;
using engine::core::partida::TipoInicio;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

// The open dialog's kind: none, the load question, save-as then load, load, save-as, the saved
// notice, the quit question, save-as before quitting.
using EstadoDialogo = std::uint8_t;
inline constexpr EstadoDialogo SEM_DIALOGO = 255;

// Answers of the session's control handlers to the main loop: an `Escolha` value (0..4), or
// taken / not taken.
inline constexpr std::uint8_t NAO_TOMADO = 6;
inline constexpr std::uint8_t TOMADO = 7;

// A single press on the edit view waiting to become a click or a hold.
struct CliqueSegurado {
  std::chrono::nanoseconds instante{};  // on the main loop's clock
  std::int32_t x = 0;                   // screen point
  std::int32_t y = 0;
  std::int32_t celula_x = 0;
  std::int32_t celula_y = 0;
  friend bool operator==(const CliqueSegurado&, const CliqueSegurado&) = default;
};

// The edit view as far as a held picture compares it.
struct VistaGuardada {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t colunas = 0;
  std::int32_t linhas = 0;
  std::uint8_t area = 0;
  friend bool operator==(const VistaGuardada&, const VistaGuardada&) = default;
};

// After a patch swap the edit window keeps showing the view before it until the game time or
// the view changes; `area` 255 of `depois`: nothing held.
struct VistaRetida {
  std::uint32_t tempo = 0;
  VistaGuardada antes;
  VistaGuardada depois{.area = 255};
  bool retida() const { return depois.area != 255; }
  friend bool operator==(const VistaRetida&, const VistaRetida&) = default;
};

// The yard window and tools bundle: the game-type chooser, the yard window with its state
// record, the experimental tables with the tool state, the tools menu and the caste pop-up.
struct Quintal {
  engine::core::modos::JanelaModos escolha;
  bool escolha_aberta = false;
  engine::core::quintal_mapa::QuintalMapa mapa;
  engine::rules::estado::EstadoMapaQuintal registro;
  engine::core::troca_patch::EstadoClique clique;
  std::optional<engine::rules::experimental::TabelasExperimental> experimental;
  engine::rules::experimental::ArrasteFerramenta arraste;
  std::optional<engine::core::menu_ferramentas::MenuFerramentas> ferramentas;
  std::optional<engine::core::popup_castas::PopupCastas> castas;
  bool ferramentas_aberto = false;
  bool popup_castas_mostrado = false;
  bool janela_aberta = false;  // the yard window is in the window list
  bool ativa = false;          // the yard window is the big window that takes control clicks
  bool ativacao = false;       // became active at `tempo_ativacao`
  std::int32_t tempo_ativacao = 0;
  bool entrou_no_quintal = false;  // the yard window came up for the transfer pending
  Retangulo retangulo;             // the yard window's origin and size while open
};

// The open map pop-up menu: the yellow ant's, or the icon menu of the user button `icone`.
struct PopupAberto {
  engine::core::menus::MenuPopup menu;
  std::optional<std::string> icone;  // the user button's object name
  std::uint16_t funcao = 0;          // its function when the menu opened
};

// What the exam window shows: the examined cell and the box's position.
struct MarcaExame {
  engine::rules::experimental::ExameCelula registro;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Help mode, the help window and the game's cursors.
struct EstadoAjuda {
  engine::core::ajuda::ConfigAjudaContexto config;
  // By resource name; empty when the executable or its cursors cannot be read.
  std::map<std::string, engine::formats::ne::CursorNe> cursores;
  // The help window's own manager (window -2) and the loaded help, from the first request on.
  std::optional<engine::core::gerenciador::Gerenciador> gerenciador;
  std::optional<engine::core::ajuda::Ajuda> ajuda;
  // The help window's placement of WIN.INI's [Windows Help] section.
  std::optional<std::array<std::int16_t, 4>> posicao;
  bool modo = false;  // pick mode: the next press opens the help of what it hits
  bool mostrada = false;
  bool foco = false;                      // keys go to the help first
  std::optional<std::uint32_t> contexto;  // the last context asked for
};

// The help window's id in its own window manager.
inline constexpr std::int16_t ID_AJUDA = -2;

struct Sessao;
// Opens the dialog of a state's payload (the text is the saved box's path, the folder of a file
// dialog); false when it could not, and the state then stays closed.
using AbridorDialogo = bool (*)(Sessao& sessao, EstadoDialogo estado, const std::string& texto);

struct Sessao {
  Partida partida;
  const engine::recursos::Recursos* recursos = nullptr;  // outlives every session
  engine::core::paleta::TabelaRgb paleta;
  engine::core::interface::Interface interface;
  engine::core::janelas::Janelas janelas;
  engine::core::tela_jogo::TelaJogo tela_jogo;
  engine::core::navegacao::ConfigNavegacao navegacao;
  engine::formats::save::LayoutSave layout_save;
  Quintal quintal;
  engine::core::janela_mapa::JanelaMapa janela_mapa;
  engine::core::mini_mapa::MiniMapa mini_mapa;
  // The main window's frame, read by the main loop when the emulated frame is asked for.
  std::optional<engine::core::moldura::ConfigMolduraPrincipal> moldura_principal;
  // The menu bar with its about box and status window, and dialogos.json.
  engine::core::barra_menus::BarraMenus barra;
  engine::core::dialogos::ConfigDialogos dialogos;
  engine::core::menus::ConfigMenus menus;
  engine::core::info::JanelaInfo info = engine::core::info::JanelaInfo::nova({});
  engine::core::menus_mods::ConfigMenusMods menus_mods;
  std::optional<engine::core::menus_mods::MenuMod> menu_mod;  // the open mod menu
  std::optional<engine::core::exame::JanelaExame> exame;
  EstadoAjuda ajuda;
  EstadoDialogo dialogo = SEM_DIALOGO;
  std::uint8_t carregar_depois = 0;  // the saved box of a load question: the load dialog follows
  // Builds the payload of a state; a session without one logs "{box|file dialog}: not built yet"
  // and opens nothing. Tests set an opener that only records the state.
  AbridorDialogo abrir_dialogo = nullptr;
  // The open dialog itself: a message box or the file dialog.
  std::variant<std::monostate, engine::core::dialogos::CaixaMensagem,
               engine::core::dialogos::DialogoArquivo>
      conteudo_dialogo;
  std::optional<fs::path> caminho_save;
  std::optional<CliqueSegurado> clique_segurado;
  std::optional<PopupAberto> popup;
  std::optional<MarcaExame> marca_exame;
  VistaRetida vista_retida;
  std::optional<Retangulo> area_aviso;  // where the notice box was last drawn

  const engine::recursos::Recursos& hub() const { return *recursos; }
};

// The optional checked virtual resolution of the run.
using Resolucao = std::optional<engine::core::paleta::ResolucaoValidada>;

// ---- Construction (nova.cpp)

// The session of a start, step by step; the first failing step's text is the result and nothing
// of the half-built session is kept. `pasta_dados` is only where save_layout.json is read.
Resultado<Sessao> nova(const engine::recursos::Recursos& recursos, const fs::path& pasta_dados,
                       const InicioSessao& inicio, engine::core::paleta::TabelaRgb paleta,
                       const Resolucao& resolucao);
// The edit view, the edit window's scroll bars and frame state and the yard window's flags in
// step with the window manager.
void sincronizar_janelas(Sessao& sessao);
// A new session takes the running one's window layout over.
void herdar_janelas(Sessao& nova, const Sessao& anterior);
// A new tutorial's edit window maximized (when it is not and can be), the view on the yellow
// ant.
void maximizar_na_amarela(Sessao& sessao);
// The player's option states (unless `manter_opcoes_novas`) and both lists of user-button
// functions go from the running game into the new one.
void herdar_opcoes(Partida& nova, const Partida& anterior, bool manter_opcoes_novas);
// The window facts the rules read, once a main-loop turn.
void publicar_janelas(Sessao& sessao, bool minimizada);

// ---- Composition (compor.cpp)

// The whole screen, bottom to top, as RGB (an index past the palette is magenta); what could
// not be drawn is named by one "game screen: not drawn yet: ..." line on standard error.
Resultado<engine::formats::png::ImagemRgb> compor_tela(Sessao& sessao);
// The game windows of `ids` in list order; the texts of what they left undrawn.
Resultado<std::vector<std::string>> desenhar_janelas(Sessao& sessao, Quadro& quadro,
                                                     const std::vector<std::int16_t>& ids);

// ---- The window title (titulo.cpp)

// The speed's name, then ", paused" and ", AutoTrack" when they apply, in the active language.
std::string titulo_janela(const Sessao& sessao);

}  // namespace programa::sessao
