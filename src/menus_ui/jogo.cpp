/*
 * Offers each input event to the menu bar of a session, carries out the commands that come of it
 * and draws the result. An event meets the title bar first, then an open box, then the menus, and
 * the answer says whether it was used up, goes on, or stands for a command that executar_comando
 * can run. The shared state is s.barra, which holds the open menu, the lone Alt press, the about
 * box and the status flag. Opening the about box pauses the game and stores the earlier pause in
 * the box, so whatever closes it has to give that pause back.
 */
#include "menus_ui/jogo.hpp"

#include <chrono>
#include <cstdio>
#include <utility>

#include <fmt/format.h>

#include "ajuda_ui/modo_ajuda.hpp"
#include "atalhos/atalhos.hpp"
#include "core/sobre/sobre.hpp"
#include "core/status.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/comandos.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/escolha.hpp"

namespace programa::menus_ui {

namespace {

using engine::core::partida::Partida;
using C = bm::ComandoMenu;
namespace jn = engine::core::janelas;

void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  // Flushed at once so that a reader of a pipe or file sees the line when the command runs, as
  // redirected output is usually held back in a buffer.
  std::fflush(stdout);
}

bool eh_alt(SDL_Keycode k) {
  return k == SDLK_LALT || k == SDLK_RALT;
}

// Mouse events handed back lose the bar block's rows; others go on as they came.
RespostaMenu devolver() {
  return Devolvido{};
}

// An acting event on the shown box.
void acionar_caixa(sessao::Sessao& s) {
  auto& bar = s.barra;
  if (bar.status_aberto) {
    bar.status_aberto = false;
    return;
  }
  // The about box decides from the elapsed time whether this event closes it; until acionar
  // returns true it stays open and the game stays paused.
  if (bar.sobre && bar.sobre->acionar(bar.config.sobre, agora_ms(bar))) {
    // Copied out before reset, which destroys the box and the stored pause with it.
    const bool pausa = bar.sobre->pausa_anterior;
    bar.sobre.reset();
    s.partida.definir_pausa(pausa);
  }
}

// While a box is shown it holds the input: quit and window events go on, and the rest end here
// even when they do nothing. A press of any mouse button acts on the box, wherever it falls.
// Escape acts on the status window but not on the about box.
RespostaMenu evento_da_caixa(sessao::Sessao& s, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_WINDOWEVENT:
      return devolver();
    case SDL_MOUSEBUTTONDOWN:
      acionar_caixa(s);
      return Tratado{true};
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool age =
          k == SDLK_SPACE || k == SDLK_INSERT || (k == SDLK_ESCAPE && s.barra.status_aberto);
      if (!age) return Tratado{false};
      acionar_caixa(s);
      return Tratado{true};
    }
    default:
      return Tratado{false};
  }
}

// Turns the bar's numbered result into an answer. `ativa` is whether the bar was active before it
// handled the event; callers read it first because handling can open or close a menu. With an
// unlisted code, an event that met an active bar is used up, while one that met an inactive bar
// goes on.
RespostaMenu de_saida(const bm::Saida& saida, bool ativa) {
  switch (saida.codigo) {
    case 1:
      return Tratado{saida.redesenhar};
    case 2:
      return Comando{static_cast<bm::ComandoMenu>(saida.comando)};
    case 3:
      return AcaoPrincipal{static_cast<engine::core::moldura::ComandoPrincipal>(saida.comando)};
    default:
      if (ativa) return Tratado{false};
      return devolver();
  }
}

// Looks up a key by its name, Ctrl and Shift. Both sides set the last field to false, so it never
// tells two entries apart. The caller takes kSemComando as no match.
std::uint8_t acelerador(const bm::ConfigBarraMenus& config, std::string_view nome, bool ctrl,
                        bool shift) {
  const engine::Tecla t{std::string(nome), ctrl, shift, false};
  return engine::atalhos::procurar(
      config.aceleradores, t,
      [](const bm::AceleradorMenu& a) {
        return engine::Tecla{a.tecla, a.ctrl, a.shift, false};
      },
      [](const bm::AceleradorMenu& a) { return static_cast<std::uint8_t>(a.comando); });
}

// The view moved to a place of the map, the edit window opened when it is closed.
void ir_para(sessao::Sessao& s, engine::navegacao::Acao acao) {
  s.partida.rolar_mapa(acao);
  if (!s.janelas.gerenciador.aberta(0)) s.janelas.ativar(jn::kNenhuma);
  sessao::sincronizar_janelas(s);
}

void ativar(sessao::Sessao& s, jn::TipoJanela tipo) {
  s.janelas.ativar(tipo);
  sessao::sincronizar_janelas(s);
}

// Zero becomes 1 and any other value becomes 0, so a stored 5 also counts as on and is switched
// off.
void inverter(Partida& p, std::size_t indice) {
  auto& o = p.estado.OptionStates[indice];
  o = o == 0 ? 1 : 0;
}

}  // namespace

std::uint64_t agora_ms(const bm::BarraMenus& bar) {
  const auto d = std::chrono::steady_clock::now() - bar.relogio;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  // Clamped before the cast, since a negative count would turn into a huge unsigned number.
  return ms <= 0 ? 0 : static_cast<std::uint64_t>(ms);
}

bool caixa_aberta(const bm::BarraMenus& bar) {
  return bar.sobre.has_value() || bar.status_aberto;
}

// The order of the tests matters: title bar, then box, then modal handling, then the menus. A
// later step relies on the earlier ones having let the event through.
RespostaMenu tratar_evento(sessao::Sessao& s, const SDL_Event& e, bool modal) {
  auto& bar = s.barra;
  const auto largura = static_cast<std::int64_t>(s.tela_jogo.configuracao.largura);
  const bool caixa = caixa_aberta(bar);
  // In free play only the title bar is asked here, because the full menu is handled further down.
  // Under a box or a dialog evento_barra_menus is used instead, which keeps the system menu
  // working while the other titles are out of reach.
  if (!caixa && !modal) {
    if (auto r = evento_barra_titulo(bar, largura, e)) return *r;
  } else if (auto r = evento_barra_menus(bar, s.interface.fontes, largura, e)) {
    return *r;
  }
  if (caixa) return evento_da_caixa(s, e);

  const auto* fonte = bm::BarraMenus::fonte_de(bar.config.fontes, s.interface.fontes);
  // Without a font the menus can't be laid out, so the event goes on instead of being swallowed.
  if (fonte == nullptr) return devolver();
  const std::int32_t y_bloco = bar.altura_bloco();
  const auto marcas = marcas_da_partida(s);
  switch (e.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_UNKNOWN) return devolver();
      if (eh_alt(k)) {
        // Auto-repeat leaves the flag alone, so holding Alt doesn't arm it again after another key
        // has cleared it. Under a dialog, Alt counts only when the bar is already active.
        if (e.key.repeat == 0) bar.alt_sozinho = modal ? bar.ativa() : true;
        if (bar.ativa()) return Tratado{false};
        return devolver();
      }
      // Any other key ends the lone Alt press: after Alt+F, letting go of Alt doesn't open the
      // bar.
      bar.alt_sozinho = false;
      const auto mod = e.key.keysym.mod;
      const bool alt = (mod & KMOD_ALT) != 0;
      // Accelerators are tried only with the bar inactive; once a menu is open, the same key
      // belongs to the menu.
      if (!modal && !alt && !bar.ativa()) {
        const std::uint8_t c = acelerador(bar.config, SDL_GetKeyName(k), (mod & KMOD_CTRL) != 0,
                                          (mod & KMOD_SHIFT) != 0);
        if (c != bm::kSemComando) return Comando{static_cast<bm::ComandoMenu>(c)};
      }
      if (modal && !bar.ativa()) return devolver();
      // A Ctrl or Shift key of an inactive bar is the game's (Shift+F10 is a window key there,
      // not the bar's F10).
      if (!bar.ativa() && !alt && (mod & (KMOD_CTRL | KMOD_SHIFT)) != 0) return devolver();
      const bool ativa = bar.ativa();
      return de_saida(bar.tecla(SDL_GetKeyName(k), alt), ativa);
    }
    case SDL_KEYUP:
      if (eh_alt(e.key.keysym.sym)) {
        // Read and cleared in one step, so one Alt press can open the bar once at most.
        const bool sozinho = std::exchange(bar.alt_sozinho, false);
        if (sozinho && (!modal || bar.ativa())) {
          bar.abrir_com_alt();
          return Tratado{true};
        }
        return devolver();
      }
      // The release of any other key is treated like typed text: kept from the game while the bar
      // is active, passed on otherwise.
      [[fallthrough]];
    case SDL_TEXTINPUT:
      if (bar.ativa()) return Tratado{false};
      return devolver();
    case SDL_MOUSEMOTION:
      if (bar.ativa()) return Tratado{bar.mover_mouse(*fonte, marcas, e.motion.x, e.motion.y)};
      return devolver();
    case SDL_MOUSEBUTTONDOWN: {
      if (e.button.button != SDL_BUTTON_LEFT) {
        // The block covers rows 0 to y_bloco - 1. With a block 40 rows high and the bar inactive,
        // a right press at y 39 is used up and one at y 40 goes on.
        if (!bar.ativa() && e.button.y >= y_bloco) return devolver();
        return Tratado{false};
      }
      bar.alt_sozinho = false;
      if (modal && !bar.ativa()) {
        if (e.button.y >= y_bloco) return devolver();
        return Tratado{false};
      }
      const bool ativa = bar.ativa();
      const auto saida = bar.botao_pressionado(*fonte, marcas, e.button.x, e.button.y);
      // Code 0 is settled by position rather than by de_saida, so a press below the block goes on
      // even if the bar was active before it.
      if (saida.codigo == 0) {
        if (e.button.y >= y_bloco) return devolver();
        return Tratado{false};
      }
      return de_saida(saida, ativa);
    }
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) return devolver();
      const bool ativa = bar.ativa();
      return de_saida(bar.botao_solto(*fonte, marcas, e.button.x, e.button.y), ativa);
    }
    default:
      return devolver();
  }
}

bool executar_comando(sessao::Sessao& s, bm::ComandoMenu c,
                      const std::optional<std::filesystem::path>& caminho) {
  linha(fmt::format("menu: {}", bm::nome_log(c)));
  auto& p = s.partida;
  // Help pick mode lasts for one command: it is cleared before the search, and the command itself
  // isn't run, even when no menu item carries it.
  if (s.ajuda.modo) {
    s.ajuda.modo = false;
    const auto& bar = s.barra;
    for (std::size_t m = 0; m < bar.titulos.size(); ++m) {
      for (std::size_t i = 0; i < bar.textos_do_menu(m).size(); ++i) {
        if (bar.comando(m, i) != static_cast<std::uint8_t>(c)) continue;
        // The help context is built from the item's place, 16 numbers to a menu: menu 2, item 3
        // gives 0xFD01 + 32 + 3 = 0xFD24. Moving an item in the menus therefore changes the help
        // it asks for.
        ajuda_ui::abrir_ajuda(s, static_cast<std::uint32_t>(0xFD01 + 16 * m + i));
        return false;
      }
    }
    return false;
  }
  using AP = engine::partida::AcaoPartida;
  using Acao = engine::navegacao::Acao;
  // There is no default case, so a compiler can warn when a new command is left out.
  switch (c) {
    case C::Sobre: {
      // Read before the game is paused; read afterwards it would be true each time, and closing
      // the box would leave a running game paused.
      const bool pausado = p.estado.GamePaused != 0;
      p.definir_pausa(true);
      s.barra.sobre = engine::core::sobre::preparar(s.hub(), s.interface, s.barra.config.sobre,
                                                    agora_ms(s.barra), pausado);
      break;
    }
    case C::Novo:
      if (const auto musica = s.barra.config.musica_novo) {
        engine::rules::estado::Evento ev;
        ev.tipo = static_cast<std::int16_t>(engine::rules::estado::TipoEvento::musica);
        ev.valor1 = *musica;
        p.estado.empurrar_evento(std::move(ev));
        // Delivered right after it is queued, so the music event is handed over before the choice
        // is opened.
        p.entregar_eventos();
      }
      sessao::abrir_escolha(s);
      break;
    case C::Carregar:
      sessao::pedir_carregar(s);
      break;
    case C::Salvar:
    case C::SalvarComo:
      sessao::salvar(s, c == C::SalvarComo, caminho);
      break;
    case C::Sair:
      sessao::perguntar_sair(s);
      break;
    case C::Edicao:
      ativar(s, jn::kNenhuma);
      break;
    case C::Mapa:
      sessao::alternar_edicao(s);
      break;
    case C::Comportamento:
      ativar(s, 1);
      break;
    case C::Castas:
      ativar(s, 0);
      break;
    case C::Historico:
      ativar(s, 2);
      break;
    case C::Info:
      sessao::mostrar_info(s);
      break;
    case C::Status:
      s.barra.status_aberto = true;
      break;
    case C::Ajuda:
      ajuda_ui::abrir_ajuda(s, s.ajuda.config.contexto_indice);
      break;
    case C::Quintal:
      sessao::aplicar_modo(s, engine::AcaoQuintal::ModoQuintal, true);
      break;
    case C::Casa:
      sessao::aplicar_modo(s, engine::AcaoQuintal::ModoCasa, true);
      break;
    case C::Estrategico:
      sessao::aplicar_modo(s, engine::AcaoQuintal::ModoEstrategico, true);
      break;
    case C::Grafico:
      sessao::aplicar_modo(s, engine::AcaoQuintal::ModoGrafico, true);
      break;
    case C::Superficie:
      ir_para(s, Acao::superficie);
      break;
    case C::NinhoPreto:
      ir_para(s, Acao::ninho_preto);
      break;
    case C::NinhoVermelho:
      ir_para(s, Acao::ninho_vermelho);
      break;
    case C::AutoTrack:
      p.executar_acao(AP::auto_track);
      break;
    case C::Musica:
    case C::Efeitos:
    case C::Eventos:
    case C::Mensagens:
    case C::Silly:
      // These commands share one path, so indice_preferencia must give an index for each of them.
      inverter(p, *bm::indice_preferencia(c));
      break;
    case C::Pausa:
      p.executar_acao(AP::pausa);
      break;
    case C::Lenta:
      p.executar_acao(AP::velocidade_lenta);
      break;
    case C::Normal:
      p.executar_acao(AP::velocidade_normal);
      break;
    case C::Rapida:
      p.executar_acao(AP::velocidade_rapida);
      break;
    case C::Ultra:
      p.executar_acao(AP::velocidade_ultra);
      break;
  }
  return false;
}

bm::MarcasMenu marcas_da_partida(const sessao::Sessao& s) {
  const auto& e = s.partida.estado;
  bm::MarcasMenu m;
  // Bounded by the shorter of the two lists; marks beyond the saved options keep their default.
  for (std::size_t i = 0; i < m.opcoes.size() && i < e.OptionStates.size(); ++i)
    m.opcoes[i] = e.OptionStates[i] != 0;
  m.velocidade = e.GameSpeed;
  m.pausado = e.GamePaused != 0;
  return m;
}

engine::Bytes desenhar_barra_menus(const sessao::Sessao& s, std::span<const std::uint8_t> fundo,
                                   bool janela_ativa) {
  const auto& c = s.tela_jogo.configuracao;
  // The title is drawn as active only if the window has the focus, no dialog is open and the help
  // doesn't hold the focus.
  const bool ativa = janela_ativa && s.dialogo == sessao::SEM_DIALOGO && !s.ajuda.foco;
  return renderizar_barra(s.barra, s.interface.fontes, s.paleta, marcas_titulo(s.barra, ativa),
                          marcas_da_partida(s), fundo, static_cast<std::uint32_t>(c.largura),
                          static_cast<std::uint32_t>(c.altura));
}

std::vector<std::string> desenhar_sobre_ou_status(const sessao::Sessao& s,
                                                  engine::formats::quadro::Quadro& q) {
  const auto& bar = s.barra;
  // Starts as an empty list, so with nothing open the result is no warnings. If both boxes were
  // set, only the about box would be drawn.
  engine::Resultado<std::vector<std::string>> r = std::vector<std::string>{};
  if (bar.sobre) {
    r = engine::core::sobre::JanelaSobre::desenhar(q, *bar.sobre, s.hub(), s.interface,
                                                   bar.config.sobre);
  } else if (bar.status_aberto) {
    namespace st = engine::core::status;
    const auto itens = st::JanelaStatus::montar(
        s.hub(), bar.config.status, s.partida.avisos.config.pontuacao, s.partida.estado);
    r = st::JanelaStatus::desenhar(q, s.hub(), s.interface, bar.config.status, itens);
  }
  if (!r) return {std::move(r.error())};
  return std::move(*r);
}

// Closes without asking the box's own acionar, so it works at once whatever the elapsed time, and
// it clears both boxes rather than one per call.
void fechar_caixas(sessao::Sessao& s) {
  auto& bar = s.barra;
  if (bar.sobre) {
    const bool pausa = bar.sobre->pausa_anterior;
    bar.sobre.reset();
    s.partida.definir_pausa(pausa);
  }
  bar.status_aberto = false;
}

}  // namespace programa::menus_ui
