// The session's construction, its windows kept in step with the window manager, and what a new
// session takes over from the one it replaces.

#include <cstdio>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ajuda_ui/modo_ajuda.hpp"
#include "core/janelas/config.hpp"
#include "core/tela_jogo/montagem.hpp"
#include "core/telas/telas.hpp"
#include "menus_ui/menus_ui.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/escolha.hpp"
#include "sessao/mods.hpp"
#include "sessao/sessao.hpp"
#include "tutorial_arquivo.hpp"

namespace programa::sessao {

namespace {

using engine::falha;
namespace pt = engine::core::partida;
namespace tj = engine::core::tela_jogo;
namespace jn = engine::core::janelas;

// Keeps the low 16 bits instead of clamping: 40000 becomes -25536.
std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// Step 11: the edit window's title by the start's kind.
Resultado<std::string> titulo_do_inicio(const engine::recursos::Recursos& recursos,
                                        const InicioSessao& inicio) {
  // A loaded game is titled from its path and the tutorial from its own configuration, which can
  // fail to load; both kinds of new game leave the switch and take the title of their game type.
  switch (inicio.tipo) {
    case TipoInicio::Carregar:
      return tj::titulo_do_arquivo(inicio.caminho);
    case TipoInicio::Tutorial: {
      namespace ta = engine::tutorial_arquivo;
      auto tutorial = ta::carregar_config(recursos, ta::ARQUIVO_TUTORIAL);
      if (!tutorial) return falha(std::move(tutorial.error()));
      return std::move(tutorial->titulo);
    }
    case TipoInicio::NovoJogo:
    case TipoInicio::NovoMantendo:
      break;
  }
  return tj::titulo_do_tipo(recursos, inicio.tipo_jogo);
}

// What opening the initial windows reported: the map window's picture, or the yard window open.
void abertas(Sessao& s, jn::TipoJanela aberta) {
  // Window types other than the map and the yard need nothing more here.
  if (aberta == jn::kMapa) {
    engine::core::janela_mapa::JanelaMapa::atualizar_imagem(s.janela_mapa, s.partida.estado,
                                                            s.partida.sessao.mini_mapa);
  } else if (aberta == jn::kQuintal) {
    s.quintal.janela_aberta = true;
  }
}

// The manager's list runs from back to front, so its last entry is the topmost window; with an
// empty list no window is on top.
bool no_topo(const Sessao& s, std::int16_t id) {
  const auto& z = s.janelas.gerenciador.janelas;
  return !z.empty() && z.back().id == id;
}

}  // namespace

// Each step that reports failure through a Resultado comes before the Sessao is declared, so an
// early return leaves no partly filled session. The order matters: later steps read what earlier
// ones loaded, and several inputs are moved away once their last reader has run.
Resultado<Sessao> nova(const engine::recursos::Recursos& recursos, const fs::path& pasta_dados,
                       const InicioSessao& inicio, engine::core::paleta::TabelaRgb paleta,
                       const Resolucao& resolucao) {
  auto config = tj::ConfigTelaJogo::carregar(recursos, tj::ARQUIVO_TELA_JOGO);
  if (!config) return falha(std::move(config.error()));
  // The run's resolution replaces the configured size before anything else reads it: the interface
  // is loaded from tabela_posicoes, and the client size and the work area come from largura and
  // altura.
  if (resolucao) {
    config->largura = resolucao->area_cliente.first;
    config->altura = resolucao->area_cliente.second;
    config->tabela_posicoes = resolucao->tabela;
  }
  auto navegacao = engine::core::navegacao::ConfigNavegacao::carregar(recursos);
  if (!navegacao) return falha(std::move(navegacao.error()));
  auto configs = pt::ler_configs(recursos);
  if (!configs) return falha(std::move(configs.error()));
  auto interface = engine::core::interface::Interface::carregar(recursos, config->tabela_posicoes);
  if (!interface) return falha(std::move(interface.error()));
  interface->largura_cliente = static_cast<std::uint16_t>(config->largura);
  interface->altura_cliente = static_cast<std::uint16_t>(config->altura);
  {
    // The window model is needed only to settle the position, so it lives in this block. This
    // comes before TelaJogo::nova, which receives the configuration and the interface.
    auto modelo = engine::core::telas::carregar_modelo(recursos, config->edicao.janela);
    if (!modelo) return falha(std::move(modelo.error()));
    tj::TelaJogo::ajustar_posicao(*config, *modelo, *interface);
  }
  auto inicial = pt::fazer_estado(recursos, pasta_dados, inicio, configs->simulacao);
  if (!inicial) return falha(std::move(inicial.error()));
  auto tela = tj::TelaJogo::nova(*config, recursos, *interface, inicial->imagem);
  if (!tela) return falha(std::move(tela.error()));
  auto titulo = titulo_do_inicio(recursos, inicio);
  if (!titulo) return falha(std::move(titulo.error()));
  tela->titulo = std::move(*titulo);
  tj::TelaJogo::copiar_estado(*tela, inicial->estado);
  // New games and the tutorial ask for the view on the yellow ant; a loaded game does so only when
  // the navigation configuration sets posicao_inicial to ao_carregar.
  const bool na_amarela =
      inicio.tipo != TipoInicio::Carregar ||
      navegacao->posicao_inicial == engine::navegacao::PosicaoVista::ao_carregar;
  // The view takes its size from the game screen, so the screen has to be built first.
  auto vista = engine::core::edicao::ler_vista_mapa(inicial->imagem, na_amarela, tela->colunas,
                                                    tela->linhas);
  if (!vista) return falha(std::move(vista.error()));
  // configs and inicial are moved from here, which is why the screen, the state copy and the view
  // were taken from them above. Nothing below may read either one.
  auto montada = pt::montar_partida(recursos, inicio, std::move(*configs), std::move(*inicial),
                                    *vista, interface->perfil);
  if (!montada) return falha(std::move(montada.error()));

  auto quintal = preparar_escolha_de_jogo(recursos, *interface);
  if (!quintal) return falha(std::move(quintal.error()));
  auto config_janelas = jn::ConfigJanelas::carregar(recursos);
  if (!config_janelas) return falha(std::move(config_janelas.error()));
  const auto& moldura = config->edicao.moldura;
  const auto& e = moldura.externo;
  // externo holds origin and size while Retangulo holds two corners: {10, 20, 300, 200} becomes
  // (10, 20) to (310, 220). The sums are made in 64 bits and then cut to 16 by s16.
  const Retangulo edicao{e[0], e[1], s16(std::int64_t{e[0]} + e[2]),
                         s16(std::int64_t{e[1]} + e[3])};
  const Retangulo area_de_trabalho{0, interface->moldura.faixa.altura, s16(config->largura),
                                   s16(config->altura)};
  auto janelas =
      jn::Janelas::novo(std::move(*config_janelas), *interface, recursos, config->edicao.janela,
                        edicao, static_cast<std::uint16_t>(moldura.espessura),
                        static_cast<std::uint16_t>(moldura.altura_titulo),
                        static_cast<std::uint16_t>(moldura.barra_rolagem), area_de_trabalho);
  if (!janelas) return falha(std::move(janelas.error()));
  auto geometria_mapa = janelas->geometria_do_tipo(jn::kMapa);
  if (!geometria_mapa) return falha(std::move(geometria_mapa.error()));
  // The yard window gets the map window's outer geometry, and gets it before the initial windows
  // are opened.
  janelas->definir_geometria_quintal(geometria_mapa->externo);
  const std::int16_t quintal_ou_mapa = montada->partida.sessao.quintal_ou_mapa;
  // A loaded game and the tutorial open them twice: the second raises the control windows.
  std::vector<jn::TipoJanela> abertas_no_inicio{janelas->abrir_iniciais(quintal_ou_mapa)};
  if (inicio.tipo == TipoInicio::Carregar || inicio.tipo == TipoInicio::Tutorial)
    abertas_no_inicio.push_back(janelas->abrir_iniciais(quintal_ou_mapa));
  auto dialogos = engine::core::dialogos::carregar_config(recursos);
  if (!dialogos) return falha(std::move(dialogos.error()));
  auto menus = engine::core::menus::ConfigMenus::carregar(recursos);
  if (!menus) return falha(std::move(menus.error()));
  auto janela_mapa = engine::core::janela_mapa::JanelaMapa::carregar(recursos);
  if (!janela_mapa) return falha(std::move(janela_mapa.error()));
  auto exame = engine::core::exame::JanelaExame::carregar(recursos);
  if (!exame) return falha(std::move(exame.error()));
  exame->preencher_alinhamento(interface->perfil.alinhamento_x);
  auto mini_mapa = engine::core::mini_mapa::MiniMapa::carregar(recursos);
  if (!mini_mapa) return falha(std::move(mini_mapa.error()));
  // The profile's alignment only fills a gap; a value from the mini map's own configuration wins.
  if (!mini_mapa->config.moldura.alinhamento_ao_criar)
    mini_mapa->config.moldura.alinhamento_ao_criar = interface->perfil.alinhamento_x;
  auto config_info = engine::core::info::ConfigInfo::carregar(recursos);
  if (!config_info) return falha(std::move(config_info.error()));
  auto menus_mods = engine::core::menus_mods::ConfigMenusMods::carregar(recursos);
  if (!menus_mods) return falha(std::move(menus_mods.error()));
  auto barra = menus_ui::carregar_barra_menus(recursos);
  if (!barra) return falha(std::move(barra.error()));
  auto ajuda = programa::ajuda_ui::carregar_contexto_ajuda(recursos);
  if (!ajuda) return falha(std::move(ajuda.error()));

  Sessao s;
  s.partida = std::move(montada->partida);
  s.recursos = &recursos;
  s.paleta = std::move(paleta);
  s.interface = std::move(*interface);
  s.janelas = std::move(*janelas);
  s.tela_jogo = std::move(*tela);
  s.navegacao = std::move(*navegacao);
  s.layout_save = std::move(montada->layout_save);
  s.quintal = std::move(*quintal);
  s.janela_mapa = std::move(*janela_mapa);
  s.mini_mapa = std::move(*mini_mapa);
  s.barra = std::move(*barra);
  s.dialogos = std::move(*dialogos);
  s.abrir_dialogo = &abrir_conteudo_dialogo;
  s.menus = std::move(*menus);
  s.menus_mods = std::move(*menus_mods);
  s.exame = std::move(*exame);
  s.info = engine::core::info::JanelaInfo::nova(std::move(*config_info));
  s.ajuda = std::move(*ajuda);
  if (inicio.tipo == TipoInicio::Carregar) s.caminho_save = inicio.caminho;
  // Replayed only now, since abertas draws on the map window, the game state and the yard record
  // that were moved into the session just above.
  for (const jn::TipoJanela aberta : abertas_no_inicio) abertas(s, aberta);
  sincronizar_janelas(s);
  const bool novo = inicio.tipo == TipoInicio::NovoJogo || inicio.tipo == TipoInicio::NovoMantendo;
  // Runs after the synchronization, on windows and view that already agree. Loaded games and
  // TipoInicio::Tutorial keep the window size they have.
  if (novo && inicio.tipo_jogo == 0) maximizar_na_amarela(s);
  listar_teclas_de_menus(s);
  return s;
}

// Does nothing when the edit window, id 0, is already maximized or the manager refuses to maximize
// it; in both cases the view is not centred either.
void maximizar_na_amarela(Sessao& s) {
  const auto* edicao = s.janelas.gerenciador.entrada(0);
  if (edicao != nullptr && edicao->maximizada) return;
  if (!s.janelas.gerenciador.maximizar(0)) return;
  // The first synchronization gives the view the columns and rows of the maximized window, which
  // centring depends on. The second carries the centred position to the scroll bars.
  sincronizar_janelas(s);
  s.partida.centrar_na_amarela();
  sincronizar_janelas(s);
}

// The window manager is the source for window rectangles and the view is the source for scroll
// positions; this copies each to the places that mirror them. Call it after any change to the
// window list, the edit window's rectangle, the view's position or plane, or the mini map's open
// state, or the frame shows old values.
void sincronizar_janelas(Sessao& s) {
  auto& tela = s.tela_jogo;
  auto& vista = s.partida.vista;
  auto& g = s.janelas.gerenciador;
  const auto* edicao = g.entrada(0);
  if (edicao != nullptr) {
    const auto& r = edicao->retangulo;
    const auto& e = tela.configuracao.edicao.moldura.externo;
    // Compares corners with origin and size: a window from (10, 20) to (310, 220) matches externo
    // {10, 20, 300, 200}, and the screen is then left alone.
    const bool mudou = r.x0 != e[0] || r.y0 != e[1] || std::int64_t{r.x1} - r.x0 != e[2] ||
                       std::int64_t{r.y1} - r.y0 != e[3];
    if (mudou) {
      const auto [colunas, linhas] = tj::TelaJogo::definir_retangulo(tela, r);
      // A changed rectangle can still hold the same number of cells, so the log line depends on
      // definir_tamanho and not on mudou.
      if (vista.definir_tamanho(colunas, linhas)) {
        fmt::print(stdout, "edit window: {} \u00d7 {} view\n", vista.colunas, vista.linhas);
        std::fflush(stdout);
      }
    }
  }
  // While a picture is held after a patch swap, the scroll bars keep the position from before it,
  // so that they agree with the view still shown.
  const bool retida = s.vista_retida.retida();
  const std::int32_t x = retida ? s.vista_retida.antes.x : vista.x;
  const std::int32_t y = retida ? s.vista_retida.antes.y : vista.y;
  // Planes 0 and 1 are 128 cells wide and the others 64; the height is 64 on all of them. The
  // scroll limit is what does not fit: with 20 columns visible it is 108 on a wide plane and 44 on
  // a narrow one.
  const std::int32_t largura = vista.plano <= 1 ? 128 : 64;
  g.definir_rolagem(0, x, largura - vista.colunas, y, 64 - vista.linhas);
  auto& m = tela.estado_moldura;
  m.rolagem_h = x;
  m.maximo_h = largura - vista.colunas;
  m.rolagem_v = y;
  m.maximo_v = 64 - vista.linhas;
  m.visivel = g.aberta(0);
  // An open mini map makes the edit window's frame inactive even when that window is on top.
  m.ativa = no_topo(s, 0) && !s.mini_mapa.aberto;
  // Looked up again because definir_rolagem has worked on the manager since the first lookup.
  edicao = g.entrada(0);
  m.maximizada = edicao != nullptr && edicao->maximizada.has_value();

  const std::int16_t id_quintal = s.janelas.id_do_tipo(jn::kQuintal);
  const auto* quintal = g.entrada(id_quintal);
  s.quintal.janela_aberta = quintal != nullptr;
  // With the yard window closed, the last rectangle stays in place; janela_aberta tells whether it
  // is current.
  if (quintal != nullptr) s.quintal.retangulo = quintal->retangulo;
}

// Called on a session that nova has already built: the windows opened there are replaced by the
// running session's list, and the initial windows are then opened again over the inherited layout.
void herdar_janelas(Sessao& nova, const Sessao& anterior) {
  if (anterior.barra.barra_titulo) {
    nova.barra.montar_menu_sistema(*anterior.barra.barra_titulo);
    nova.barra.seguir_maximizar(anterior.barra.pode_maximizar);
  }
  auto& g = nova.janelas.gerenciador;
  const auto& a = anterior.janelas.gerenciador;
  // Copying the whole list keeps the stacking order along with the rectangles.
  g.janelas = a.janelas;
  g.fechadas = a.fechadas;
  g.area_de_trabalho = a.area_de_trabalho;
  g.tamanho_minimo = a.tamanho_minimo;
  // An open window menu or a drag in progress belongs to the old session and is not carried over.
  g.menu.reset();
  g.arrasto = {};
  nova.mini_mapa.posicionado = anterior.mini_mapa.posicionado;
  // The help window's WIN.INI placement is read once a run.
  nova.ajuda.posicao = anterior.ajuda.posicao;
  // The new game's quintal_ou_mapa decides what is opened, so the front window can differ from the
  // one in the old session.
  abertas(nova, nova.janelas.abrir_iniciais(nova.partida.sessao.quintal_ou_mapa));
  // Read after abrir_iniciais, which can change the window on top.
  nova.quintal.ativa = no_topo(nova, nova.janelas.id_do_tipo(jn::kQuintal));
  sincronizar_janelas(nova);
}

void herdar_opcoes(Partida& nova, const Partida& anterior, bool manter_opcoes_novas) {
  // Only the six option words: the four bytes after them in the saved game are the egg count
  // of the previous game, which a new game must not take.
  if (!manter_opcoes_novas) nova.estado.OptionStates = anterior.estado.OptionStates;
  // Both button lists are copied whatever manter_opcoes_novas says; the flag covers the option
  // states alone.
  nova.comandos.funcoes_botoes = anterior.comandos.funcoes_botoes;
  nova.comandos.funcoes_botoes_quintal = anterior.comandos.funcoes_botoes_quintal;
}

// The values are a snapshot, so the rules see a window change only after the next call.
void publicar_janelas(Sessao& s, bool minimizada) {
  auto& f = s.partida.sessao;
  const auto& g = s.janelas.gerenciador;
  const std::int16_t mapa = s.janelas.id_do_tipo(jn::kMapa);
  const std::int16_t quintal = s.janelas.id_do_tipo(jn::kQuintal);
  f.minimizada = minimizada;
  f.janela_extra_aberta = g.aberta(quintal);
  f.janela_extra_no_topo = no_topo(s, quintal);
  f.janela_edicao_aberta = g.aberta(0);
  f.janela_mapa_aberta = g.aberta(mapa);
  f.janela_mapa_no_topo = no_topo(s, mapa);
  f.janela_edicao_no_topo = no_topo(s, 0);
  // The tutorial's lessons wait for a window to come to the front.
  auto& frente = s.partida.regras.janelas_na_frente;
  frente.clear();
  // The front window's id goes into the high byte of a 16-bit word: id 3 becomes 0x0300. The shift
  // is made in 32 bits and the result cut to 16, so only the id's low byte survives. With no
  // windows the list stays empty.
  if (!g.janelas.empty())
    frente.push_back(static_cast<std::uint16_t>(
        static_cast<std::uint32_t>(static_cast<std::uint16_t>(g.janelas.back().id)) << 8));
}

}  // namespace programa::sessao
