/*
 * Takes finished options to the end of one run. iniciar_jogo loads the hub and palette, settles
 * video and resolution, then takes the start of the game from the options or from the opening
 * screens. That start becomes a session, automatizar plays the scripted rows on it, and the run
 * either ends there or passes the session on to ajuda_ui::jogar. The Opcoes object is shared state
 * along the way: helpers write the video settings, the checked resolution and the chosen game into
 * it, so their order matters. Failures travel back as Resultado, and the first one ends the run.
 */
#include "programa/jogo.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "abertura.hpp"
#include "ajuda_ui/ajuda_ui.hpp"
#include "base/json.hpp"
#include "core/paleta.hpp"
#include "core/partida/inicio.hpp"
#include "core/tela_jogo/montagem.hpp"
#include "exportar.hpp"
#include "formats/janela/janela.hpp"
#include "formats/save.hpp"
#include "idioma_sistema.hpp"
#include "idiomas/idiomas.hpp"
#include "jogo_config.hpp"
#include "menus_ui/jogo.hpp"
#include "preferencias.hpp"
#include "recursos/recursos.hpp"
#include "rules/experimental/celulas.hpp"
#include "sessao/acoes_janelas.hpp"
#include "sessao/cliques.hpp"
#include "sessao/comandos.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/mini_mapa.hpp"
#include "sessao/mods.hpp"
#include "sessao/pedidos.hpp"
#include "sessao/sessao.hpp"
#include "som/exportar.hpp"
#include "tutorial_arquivo.hpp"
#include "video/config.hpp"

namespace programa {

namespace {

using engine::falha;
using engine::Resultado;
using engine::recursos::Recursos;
namespace pt = engine::core::partida;
namespace pl = engine::core::paleta;

// The frame period a windowless run plays a leftover map animation with, and the most periods
// the notices and such an animation may take after one tick.
constexpr std::uint64_t PERIODO_QUADRO_MS = 55;
// The count covers closed notices and frame periods together and starts again at each tick; 16,384
// periods of 55 ms come to about 901 seconds of animation.
constexpr std::uint32_t LIMITE_PERIODOS = 16'384;

// A line of the run on standard output, flushed so that it keeps its place among the others.
template <class... A>
void linha(fmt::format_string<A...> forma, A&&... args) {
  fmt::print(stdout, forma, std::forward<A>(args)...);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

std::string caminho_texto(const std::filesystem::path& p) {
  return engine::recursos::texto_do_caminho(p);
}

std::optional<std::filesystem::path> pasta_mods(const Opcoes& o) {
  return o.mods;
}

// Loading steps 1 to 6: the hub twice, the language, the driver profile, the pace, the mods' lines
// and the palette.
Resultado<std::pair<Recursos, pl::TabelaRgb>> carregar_dados(Opcoes& o) {
  // The first hub is opened without banks, just to read jogo.json; the banks named there go into
  // the second hub, which is the one the run keeps. Both get the same folders and mod settings.
  auto primeiro = Recursos::novo(o.jogo, {}, o.dados, pasta_mods(o), o.mods_desligados);
  if (!primeiro) return falha(std::move(primeiro.error()));
  auto jogo = engine::jogo_config::ConfigJogo::carregar(*primeiro, "jogo.json");
  if (!jogo) return falha(std::move(jogo.error()));
  auto hub = Recursos::novo(o.jogo, jogo->bancos, o.dados, pasta_mods(o), o.mods_desligados);
  if (!hub) return falha(std::move(hub.error()));

  // The language has to be settled before the mod lines below, which are translated with the
  // current one.
  main::escolher_idioma(&*hub, o.dados, o.idioma);

  // The profile from the options is laid over the resolution data, then the configuration is read
  // back through the hub and the profile looked up. The result is dropped: the lookup is there so
  // that a bad profile ends the run here with its own error.
  if (o.perfil_driver) {
    hub->sobrepor_dado(std::string(pl::ARQUIVO_RESOLUCAO),
                       engine::json::Json{{"perfil_driver", *o.perfil_driver}});
    auto config = pl::ConfigResolucao::carregar(*hub);
    if (!config) return falha(std::move(config.error()));
    auto perfil = pl::ConfigResolucao::perfil(*config, std::nullopt);
    if (!perfil) return falha(std::move(perfil.error()));
  }
  // When ler_ritmo yields nothing, partida.json stays as the hub has it.
  if (auto ritmo = opcoes::ler_ritmo(o.velocidades, o.sem_foco))
    hub->sobrepor_dado("partida.json", std::move(*ritmo));
  for (const auto& aviso : hub->avisos_mods()) fmt::print(stderr, "\twarning: {}\n", aviso);
  std::fflush(stderr);
  for (const auto& mod : hub->mods()) {
    linha("{}", engine::idiomas::atual()->traduzir_com(
                    "programa.mod_carregado",
                    {{"nome", engine::recursos::nome_para_registro(mod.nome)},
                     {"versao", engine::recursos::nome_para_registro(mod.versao)}}));
  }
  // Read after the driver profile was laid over the hub, so the palette is loaded with that
  // override in place.
  auto paleta = pl::carregar(*hub);
  if (!paleta) return falha(std::move(paleta.error()));
  return std::pair{std::move(*hub), std::move(*paleta)};
}

// Loading steps 8 and 9: the video settings with the command line over them, then the virtual
// resolution checked.
Resultado<void> video_e_resolucao(Opcoes& o, const Recursos& hub) {
  // Without a video file the defaults of ConfigVideo stand; a file that exists but cannot be
  // loaded is an error, not a reason to fall back.
  ConfigVideo video;
  if (hub.existe_dado(ARQUIVO_VIDEO)) {
    auto lido = ConfigVideo::carregar(hub, ARQUIVO_VIDEO);
    if (!lido) return falha(std::move(lido.error()));
    video = std::move(*lido);
  }
  // A scale from the options discards the window size read from the file, which would otherwise
  // stay beside it. The window option is applied afterwards, so giving both keeps both; in the
  // opposite order the scale would erase the window just asked for.
  if (o.escala) {
    video.escala = *o.escala;
    video.janela.reset();
  }
  if (o.janela) video.janela = o.janela;
  if (o.resolucao) video.resolucao_virtual = *o.resolucao;
  // An explicit frame choice wins. Otherwise the presence of one of these automation options turns
  // the frame off, whatever its value, so a run of zero ticks counts too.
  if (o.moldura) {
    video.moldura_windows31 = *o.moldura;
  } else if (o.ticks || o.avancar_ms || o.exportar_telas || o.exportar_tela_jogo ||
             o.capturar_janela || o.sair_apos_ms || o.salvar) {
    video.moldura_windows31 = false;
  }
  if (o.substituir_moldura_do_sistema)
    video.substituir_moldura_do_sistema = *o.substituir_moldura_do_sistema;
  o.video = video;

  // The resolution is checked after the options were applied, so the pair checked is the one the
  // run will use. The result is kept in the options for sessao::nova.
  auto config = pl::ConfigResolucao::carregar(hub);
  if (!config) return falha(std::move(config.error()));
  auto validada = pl::ConfigResolucao::validar(*config, video.resolucao_virtual.first,
                                               video.resolucao_virtual.second);
  if (!validada) return falha(std::move(validada.error()));
  o.resolucao_validada = *validada;
  return {};
}

// Compares just the last part of the path, so the folder plays no part: "x/ABC.MYK" equals
// "abc.myk". Only A to Z are folded, other bytes must match exactly, and names of different length
// are unequal.
bool nome_igual_sem_caixa(const std::filesystem::path& caminho, std::string_view nome) {
  if (!caminho.has_filename()) return false;
  const std::string f = caminho.filename().string();
  const auto minuscula = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::equal(f.begin(), f.end(), nome.begin(), nome.end(),
                    [&](char a, char b) { return minuscula(a) == minuscula(b); });
}

// The start of the game from `save` or `novo_jogo`, with `carregado`.
Resultado<std::pair<InicioPartida, bool>> inicio_da_partida(
    const Opcoes& o, const Recursos& hub, std::chrono::system_clock::time_point agora) {
  engine::rules::estado::Estado estado = engine::rules::estado::Estado::novo();
  namespace ta = engine::tutorial_arquivo;
  auto tutorial = ta::carregar_config(hub, ta::ARQUIVO_TUTORIAL);
  if (!tutorial) return falha(std::move(tutorial.error()));
  // The printed seed and both words derive from this one value, taken once, so that they agree
  // with each other.
  const std::uint32_t semente = Opcoes::semente_da_partida(o, agora);
  const auto [palavra16, palavra32] = palavras_da_semente(semente);
  if (o.save) {
    // A save path bearing the tutorial's file name starts the tutorial on a new state instead of
    // loading the file. It is reported as not loaded, and the long seed word goes straight into
    // that state.
    if (nome_igual_sem_caixa(*o.save, tutorial->nome)) {
      estado.semente_rrand = palavra32;
      return std::pair{InicioPartida{InicioTutorial{palavra16, std::move(estado)}}, false};
    }
    return std::pair{InicioPartida{InicioCarregar{palavra16, palavra32, *o.save}}, true};
  }
  // A new game carries the whole seed rather than the two words, and prints it so that the same
  // game can be asked for again.
  linha("{} with seed {}", nome_escolha(o.tipo), semente);
  return std::pair{InicioPartida{InicioNovo{o.tipo, semente}}, false};
}

// The session's start record for the running game; a tutorial start points at its state.
pt::InicioSessao inicio_da_sessao(const InicioPartida& inicio) {
  pt::InicioSessao s;
  if (const auto* c = std::get_if<InicioCarregar>(&inicio)) {
    s.tipo = pt::TipoInicio::Carregar;
    s.palavra16 = c->palavra16;
    s.semente = c->palavra32;
    s.caminho = c->caminho;
  } else if (const auto* n = std::get_if<InicioNovo>(&inicio)) {
    s.tipo = pt::TipoInicio::NovoJogo;
    s.tipo_jogo = static_cast<std::uint8_t>(n->tipo.valor);
    s.semente = n->semente;
  } else {
    const auto& t = std::get<InicioTutorial>(inicio);
    s.tipo = pt::TipoInicio::Tutorial;
    s.palavra16 = t.palavra16;
    // This is a pointer into `inicio`, not a copy: the caller has to keep `inicio` alive and
    // unmoved for as long as the record is used. iniciar_jogo holds it in a local across the call
    // to sessao::nova.
    s.existente = &t.estado;
  }
  return s;
}

// "Myrkol - " and how the game began.
std::string titulo_base(const InicioPartida& inicio) {
  std::string t;
  if (const auto* c = std::get_if<InicioCarregar>(&inicio)) {
    t = engine::core::tela_jogo::titulo_do_arquivo(c->caminho);
  } else if (const auto* n = std::get_if<InicioNovo>(&inicio)) {
    t = nome_escolha(n->tipo);
  } else {
    t = "Tutorial Game";
  }
  return "Myrkol - " + t;
}

// A decimal integer of the type's range: digits with an optional "+" (and "-" when signed),
// nothing else.
template <class T>
std::optional<T> inteiro_decimal(std::string_view texto) {
  bool negativo = false;
  if (!texto.empty() && (texto.front() == '+' || (std::is_signed_v<T> && texto.front() == '-'))) {
    negativo = texto.front() == '-';
    texto.remove_prefix(1);
  }
  // The length limit counts leading zeros as well, and a lone sign is refused because nothing is
  // left after it.
  if (texto.empty() || texto.size() > 20) return std::nullopt;
  std::int64_t v = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Checked after each digit, so v is at most 2^40 before the next multiplication and cannot
    // overflow 64 bits. The bound lies far above the 16-bit and 32-bit ranges used here, so no
    // valid number is lost. For a 16-bit unsigned type "+70" gives 70, while "70000" passes this
    // test and fails the range test below.
    if (v > std::int64_t{1} << 40) return std::nullopt;
  }
  if (negativo) v = -v;
  if (v < std::int64_t{std::numeric_limits<T>::min()} ||
      v > std::int64_t{std::numeric_limits<T>::max()})
    return std::nullopt;
  return static_cast<T>(v);
}

// Row 12's pop-ups, system menus and the menu bar; the mods' menus are their issue's.
Resultado<void> pedido_de_menu(sessao::Sessao& s, const std::string& texto) {
  // The request has the form prefix@rest. Text without "@" opens nothing and counts as success; an
  // unknown prefix is an error.
  const auto arroba = texto.find('@');
  if (arroba == std::string::npos) return {};
  const std::string_view prefixo = std::string_view(texto).substr(0, arroba);
  const std::string_view resto = std::string_view(texto).substr(arroba + 1);
  if (prefixo == "icones") {
    const auto r =
        engine::formats::janela::LayoutJanela::retangulo(sessao::faixa_na_tela(s), resto);
    if (!r) return falha("--menu: unknown button");
    // The click lands two pixels in from the button's top left corner and goes through the normal
    // control click, so the menu opens by the same route as for a player.
    sessao::clique_em_controle(s, std::int32_t{r->x0} + 2, std::int32_t{r->y0} + 2);
    return {};
  }
  if (prefixo == "amarela") {
    const auto virgula = resto.find(',');
    if (virgula == std::string_view::npos) return falha("--menu amarela@X,Y");
    const auto x = inteiro_decimal<std::int32_t>(resto.substr(0, virgula));
    if (!x) return falha("--menu: x");
    const auto y = inteiro_decimal<std::int32_t>(resto.substr(virgula + 1));
    if (!y) return falha("--menu: y");
    sessao::abrir_popup_em(s, *x, *y);
    return {};
  }
  if (prefixo == "sistema") {
    const auto id = inteiro_decimal<std::uint16_t>(resto);
    if (!id) return falha("--menu sistema@ID");
    // The id is read as unsigned 16-bit and then taken as signed, so 65535 addresses window -1.
    const auto janela = static_cast<std::int16_t>(*id);
    if (janela == s.janelas.id_do_tipo(engine::core::janelas::kCastas))
      s.janelas.ativar(engine::core::janelas::kCastas);
    auto& g = s.janelas.gerenciador;
    g.abrir_menu_sistema(janela);
    // Success is judged by the outcome: if no menu is open after the call, the window is reported
    // as closed.
    if (!g.menu) return falha("--menu sistema@{}: window closed", *id);
    return {};
  }
  if (prefixo == "barra") {
    const auto virgula = resto.find(',');
    // Without a comma, substr runs to the end of the text, so "2" gives menu 2, and "2,3" gives
    // menu 2 with item 3.
    const auto m = inteiro_decimal<std::uint32_t>(resto.substr(0, virgula));
    if (!m) return falha("--menu barra@M[,ITEM]");
    auto& bar = s.barra;
    // Menu numbers past the title list are still valid when the bar recognises them as a system
    // menu.
    const bool existe = *m < bar.titulos.size() || bar.eh_sistema(*m);
    if (!existe) return falha("--menu barra@{}: no such menu", *m);
    bar.abrir_menu(*m);
    if (virgula != std::string_view::npos) {
      const auto item = inteiro_decimal<std::uint32_t>(resto.substr(virgula + 1));
      // An item that is not a number or lies beyond the menu's texts is ignored: the menu stays
      // open without this highlight and the request still succeeds.
      if (item && *item < bar.textos_do_menu(*m).size()) {
        bar.estado = engine::core::barra_menus::kRealcado;
        bar.item = *item;
      }
    }
    return {};
  }
  if (prefixo == "mod") return sessao::menu_mod_por_opcao(s, resto);
  return falha("--menu amarela@X,Y, icones@OBJECT, mod@KEY[#ITEM], sistema@ID or barra@M[,ITEM]");
}

// Row 13: a dialog opened by name.
Resultado<void> pedido_de_dialogo(sessao::Sessao& s, const std::string& nome) {
  if (nome == "load") {
    sessao::abrir_dialogo(s, sessao::CARREGAR);
  } else if (nome == "salvar_como") {
    sessao::abrir_dialogo(s, sessao::SALVAR_COMO);
  } else if (nome == "salvo") {
    // The path is fixed text for the dialog to show, not the name of a save made in this run.
    sessao::abrir_dialogo(s, sessao::SALVO, "C:\\Kelvo\\BRESKO\\QUICK1.MYK");
  } else if (nome == "sair") {
    sessao::perguntar_sair(s);
  } else if (nome == "sobre") {
    menus_ui::executar_comando(s, engine::core::barra_menus::ComandoMenu::Sobre);
  } else if (nome == "pergunta") {
    // Marking the game as changed comes first, so that the load request meets unsaved changes even
    // in a game just started.
    s.partida.estado.alterado = true;
    sessao::pedir_carregar(s);
  } else if (nome == "status") {
    // The status is a flag of the menu bar, so it does not go through abrir_dialogo like the
    // others.
    s.barra.status_aberto = true;
  } else {
    return falha("--dialogo {}: load, pergunta, salvar_como, salvo, sair, sobre or status", nome);
  }
  return {};
}

// Row 14: one scripted input of the open dialog; what it answers is dropped.
void acao_de_dialogo(sessao::Sessao& s, const AcaoDialogo& acao) {
  // A click is a press followed by a release, so the button is not left held for the next scripted
  // action.
  if (const auto* c = std::get_if<CliqueDialogo>(&acao)) {
    sessao::dialogo_clique(s, c->x, c->y, c->duplo, false);
    sessao::soltar_botao_dialogo(s);
  } else if (const auto* a = std::get_if<ArrastarDialogo>(&acao)) {
    sessao::dialogo_clique(s, a->x0, a->y0, false, false);
    sessao::dialogo_mover(s, a->x1, a->y1);
    // With `solto` false the button stays down, and the following actions find the drag still in
    // progress.
    if (a->solto) sessao::soltar_botao_dialogo(s);
  } else if (const auto* t = std::get_if<TeclaDialogo>(&acao)) {
    sessao::dialogo_tecla(s, t->nome, t->shift, t->ctrl, t->alt);
  } else if (const auto* d = std::get_if<DigitarDialogo>(&acao)) {
    // Typed text reaches file dialogs only; for another dialog the action is skipped without an
    // error.
    if (sessao::dialogo_de_arquivo(s.dialogo)) sessao::dialogo_texto(s, d->texto);
  }
}

// Row 7: the mini map opened N times from its button.
Resultado<void> abrir_mini_mapa(sessao::Sessao& s, std::uint32_t vezes) {
  for (std::uint32_t i = 0; i < vezes; ++i) {
    // Before each further opening, a left press at (-1, -1), a point outside the screen, is sent
    // to the mini map left by the previous round. Three openings therefore send two such presses;
    // with a count of zero the loop does nothing.
    if (i > 0) {
      SDL_Event fora{};
      fora.type = SDL_MOUSEBUTTONDOWN;
      fora.button.button = SDL_BUTTON_LEFT;
      fora.button.x = -1;
      fora.button.y = -1;
      sessao::mini_mapa_evento(s, fora);
    }
    const auto botao = sessao::botao_do_mini_mapa(s);
    if (!botao) return falha("--mini-mapa: button without a rectangle");
    // The button is pressed at its middle, rounded by integer division: edges 10 and 31 give 20.
    // The rectangle is asked for again in each round rather than kept from the first.
    const std::int32_t cx = (std::int32_t{botao->x0} + botao->x1) / 2;
    const std::int32_t cy = (std::int32_t{botao->y0} + botao->y1) / 2;
    if (!sessao::abrir_mini_mapa_em(s, cx, cy))
      return falha("--mini-mapa: the button did not open the mini map");
    engine::core::mini_mapa::MiniMapa::clique_na_area(s.mini_mapa, -1, -1);
  }
  return {};
}

// The automation rows, in their fixed order.
Resultado<void> automatizar(sessao::Sessao& sessao, const Opcoes& o, bool carregado,
                            const Recursos& hub) {
  pt::Partida& p = sessao.partida;
  // iniciar_jogo ends the run on the same three options, so the two tests must change together.
  // Preferences are loaded here, ahead of the scripted rows, and before iniciar_jogo fills in the
  // default paths, so `o` still holds just the paths it was given.
  const bool sem_janela = o.ticks || o.exportar_tela_jogo || o.salvar;
  if (sem_janela) ajuda_ui::carregar_preferencias(sessao, o, carregado);
  for (const Acao a : o.acoes) p.rolar_mapa(a);
  if (o.quintal) {
    // The range is checked before the cast because modes 0 to 3 are mapped to action values 4 to
    // 7; mode 2 becomes 6.
    if (*o.quintal < 0 || *o.quintal > 3) return falha("--quintal: mode 0 to 3");
    sessao::aplicar_modo(sessao, static_cast<engine::AcaoQuintal>(4 + *o.quintal), true);
  }
  if (o.janela_mapa) {
    // Values 2 and 3 scroll the map to a nest, 4 to 8 select a map mode unless it is already
    // current, and other values just show the map.
    const std::uint16_t n = *o.janela_mapa;
    sessao::mostrar_mapa(sessao);
    if (n == 2) p.rolar_mapa(Acao::ninho_preto);
    if (n == 3) p.rolar_mapa(Acao::ninho_vermelho);
    if (n >= 4 && n <= 8 && p.estado.vista_mapa.MapMode != n)
      p.mudar_modo_mapa(static_cast<std::int16_t>(n));
  }
  p.sessao.mini_mapa = o.trilhas;
  if (o.trilhas) {
    // The composed screen is dropped and only a failure is passed on, but the composition still
    // takes place before the first tick.
    auto composta = sessao::compor_tela(sessao);
    if (!composta) return falha(std::move(composta.error()));
  }
  if (o.ticks) {
    // Left empty when no map window was asked for, which rodar_ticks tests before calling.
    // Otherwise the map image is refreshed after each tick, not just after the last.
    std::function<void()> mapa;
    if (o.janela_mapa) {
      mapa = [&] {
        engine::core::janela_mapa::JanelaMapa::atualizar_imagem(sessao.janela_mapa, p.estado,
                                                                p.sessao.mini_mapa);
      };
    }
    const auto [antes, depois] = rodar_ticks(p, hub, *o.ticks, stdout, mapa);
    linha("{} ticks: GameTime {} -> {}", *o.ticks, antes, depois);
  }
  if (auto m = abrir_mini_mapa(sessao, o.mini_mapa); !m) return m;
  if (o.avancar_ms) {
    const auto [periodos, ticks] = p.avancar(*o.avancar_ms);
    (void)periodos;
    // The time just played may have left requests behind; they are drained here, as rodar_ticks
    // does after its ticks, before the next rows run.
    sessao::drenar_pedidos(p, hub);
    const pt::QuadroAnimacao q = p.quadro_animacao();
    std::string sufixo;
    // A null frame means that no animation is showing, and then the line ends after the tick
    // count.
    if (q.quadro != nullptr) {
      sufixo = fmt::format(", animation on plane {}: type 0x{:x} dir {}", q.plano,
                           static_cast<std::uint16_t>(q.quadro->MeType), q.quadro->MeDir);
    }
    linha("{} ms: {} ticks{}", *o.avancar_ms, ticks, sufixo);
  }
  for (const std::uint16_t f : o.botoes) {
    const std::uint8_t r = sessao::executar_comando(sessao, f);
    // Result 0 prints as Feito and 1 as Salvar; any other result prints the button's own code, not
    // the result. An unsupported button therefore does not stop the run.
    linha("button {}: {}", f,
          r == 0   ? std::string("Feito")
          : r == 1 ? std::string("Salvar")
                   : fmt::format("NaoImplementado({})", f));
  }
  if (!o.historico.empty()) {
    // The history window is made active and the windows synchronised before the series are
    // switched on it.
    sessao.janelas.ativar(engine::core::janelas::kHistorico);
    sessao::sincronizar_janelas(sessao);
    for (const std::uint64_t b : o.historico) sessao.janelas.historico.alternar_serie(b);
  }
  // Markers are counted from 1 in the options and from 0 in the game: 3 becomes 2. Zero is raised
  // to 1 first, since subtracting from it would wrap round to a huge unsigned number.
  if (o.marcar) p.usar_marcador(std::max<std::uint64_t>(*o.marcar, 1) - 1, true);
  if (o.menu) {
    if (auto m = pedido_de_menu(sessao, *o.menu); !m) return m;
  }
  if (o.dialogo) {
    if (auto d = pedido_de_dialogo(sessao, *o.dialogo); !d) return d;
  }
  for (const AcaoDialogo& a : o.acoes_dialogo) acao_de_dialogo(sessao, a);
  if (o.examinar) {
    const auto [x, y] = *o.examinar;
    // The alignment flag has to be set before the new cell is examined below, and only applies
    // when an examination is already there.
    if (sessao.exame) sessao.exame->alinhado = o.exame_ja_aberto;
    if (const auto exame =
            engine::rules::experimental::examinar_celula(p.estado, p.vista.plano, x, y)) {
      sessao::examinar_celula(sessao, *exame);
    } else {
      // A cell without life is a normal answer: it prints a line and the remaining rows still run.
      linha("Examine ({}, {}): cell without life", x, y);
    }
  }
  // A close with no notice left does all that any further one would: the loop stops after it.
  for (std::uint64_t i = 0; i < o.fechar_avisos; ++i) {
    // Read before the close, which may change the queue. With an empty queue one close is still
    // made, then the loop stops.
    const bool havia = !p.avisos.fila.empty();
    p.fechar_aviso();
    if (!havia) break;
  }
  // Looks at the notice left after the closes above. An end of game that rodar_ticks put back is
  // reported here unless those closes have removed it.
  if (const auto* aviso = p.avisos.atual()) {
    if (const auto* fim = aviso->como<engine::core::avisos::Aviso::FimDeJogo>())
      linha("game over: {} points", fim->pontos);
  }
  // The export and then the save come last, so that both show the outcome of the rows before them.
  if (o.exportar_tela_jogo) {
    if (auto feito = main::exportar_tela_jogo(sessao, *o.exportar_tela_jogo); !feito) return feito;
  }
  if (o.salvar) {
    auto gravado = sessao::dados_do_save(sessao, *o.salvar);
    if (!gravado) return falha(std::move(gravado.error()));
    linha("{} Saved correctly", caminho_texto(*o.salvar));
  }
  return {};
}

}  // namespace

// The value is used directly as an index, so it must lie between 0 and 5 and the table must keep
// the order of the choices. The returned views point at string literals and stay valid after the
// call.
std::string_view nome_escolha(engine::Escolha escolha) {
  constexpr std::array<std::string_view, 6> nomes{"Tutorial",     "Rapido",   "Completo",
                                                  "Experimental", "Carregar", "Cancelar"};
  return nomes[escolha.valor];
}

// Only the low 16 bits count, so seeds 1 and 65537 give the same words. The low half is shifted
// left and combined with one of two constants, chosen by the bit shifted out. Seed 1 gives 2 ^
// 0x6EA2 = 0x6EA0, whose low seven bits ask for 32 rounds below; seed 0x8000 shifts to 0 and gives
// 0x7557, asking for 87.
std::pair<std::uint16_t, std::uint32_t> palavras_da_semente(std::uint32_t semente) {
  const auto s = static_cast<std::uint16_t>(semente);
  const auto deslocado = static_cast<std::uint16_t>(s << 1);
  const auto palavra16 = static_cast<std::uint16_t>(deslocado ^ ((s & 0x8000) ? 0x7557 : 0x6EA2));
  std::uint32_t palavra32 = s;
  // Each round is a linear congruential step, and the unsigned arithmetic wraps at 32 bits by
  // design of the type. Zero rounds are possible: seed 17 gives 0x6E80, whose low seven bits are
  // 0, so the long word stays 17.
  for (unsigned n = palavra16 & 0x7F; n > 0; --n) palavra32 = palavra32 * 214013u + 2531011u;
  return {palavra16, palavra32};
}

// Each tick is settled before the next one: notices and animations are worked off, then the hook
// runs, then the requests are drained. With zero ticks the returned times are equal.
std::pair<std::uint32_t, std::uint32_t> rodar_ticks(pt::Partida& partida, const Recursos& recursos,
                                                    std::uint64_t ticks, std::FILE* registro,
                                                    const std::function<void()>& depois_do_tick) {
  const std::uint32_t antes = partida.estado.GameTime;
  // No player watches a windowless run: map animations are dropped as they come and each notice
  // is closed as it opens; either would otherwise hold the rules' events back, piling them up
  // without end. The last end of the game closed so is put back afterwards, so that the run still
  // reports it. The requests leave after every tick, so that a long run keeps nothing of them.
  const bool sem_janela = std::exchange(partida.sessao.sem_janela, true);
  std::optional<engine::core::avisos::Aviso> fim;
  for (std::uint64_t i = 0; i < ticks; ++i) {
    partida.tick();
    // Only an animation queued before the run began still plays, frame period by frame period.
    for (std::uint32_t n = 0; !partida.mapa.animacoes.empty() || partida.avisos.atual(); ++n) {
      if (n == LIMITE_PERIODOS) engine::erro_interno("a notice or map animation that never ends");
      // A notice goes before an animation: time advances only while no notice is open. A later end
      // of game replaces an earlier one in `fim`.
      if (const auto* aviso = partida.avisos.atual()) {
        if (aviso->como<engine::core::avisos::Aviso::FimDeJogo>()) fim = *aviso;
        partida.fechar_aviso();
      } else {
        partida.avancar(PERIODO_QUADRO_MS);
      }
    }
    if (depois_do_tick) depois_do_tick();
    sessao::drenar_pedidos(partida, recursos, registro);
  }
  // The earlier value is restored rather than false, so a caller that had already set the flag
  // keeps it.
  partida.sessao.sem_janela = sem_janela;
  if (fim) partida.avisos.fila.push_front(*fim);
  return {antes, partida.estado.GameTime};
}

std::string nao_construido(std::string_view nome) {
  return fmt::format("{}: not built yet", nome);
}

// The options are taken by value because the steps below rewrite them.
Resultado<void> iniciar_jogo(Opcoes o, std::chrono::system_clock::time_point agora) {
  auto dados = carregar_dados(o);
  if (!dados) return falha(std::move(dados.error()));
  Recursos& hub = dados->first;
  // The sound export needs just the hub, so it ends the run before video settings are read or a
  // game is begun.
  if (o.som.exportar_som) return som::exportar_sons(hub, o.som, *o.som.exportar_som);
  if (auto v = video_e_resolucao(o, hub); !v) return falha(std::move(v.error()));

  // The opening screens are reached only when the options name neither a new game nor a save.
  // Their answer is written back into `o`, so the code below handles it like a choice from the
  // command line.
  if (!o.novo_jogo && !o.save) {
    if (o.exportar_telas) return main::exportar_telas_do_inicio(o, hub, dados->second);
    auto saida = main::telas_de_abertura_do_inicio(o, hub, dados->second);
    if (!saida) return falha(std::move(saida.error()));
    if (std::holds_alternative<main::AberturaTerminada>(*saida)) return {};
    if (const auto* escolha = std::get_if<engine::Escolha>(&*saida)) {
      // The comparison relies on the order of the choices: those that begin a new game come below
      // `carregar`, and from there upwards the run ends successfully without a game.
      if (escolha->valor >= engine::Escolha::carregar) {
        linha("Select a Game: {} (no new game)", nome_escolha(*escolha));
        return {};
      }
      linha("Select a Game: {}", nome_escolha(*escolha));
      o.novo_jogo = true;
      o.tipo = *escolha;
    } else {
      const auto& caminho = std::get<std::filesystem::path>(*saida);
      linha("Select a Game: Load Game {}", caminho_texto(caminho));
      o.save = caminho;
    }
  }
  if (o.exportar_telas) {
    fmt::print(stderr, "warning: --exportar-telas ignored with --novo-jogo or --save\n");
    std::fflush(stderr);
  }
  auto inicio = inicio_da_partida(o, hub, agora);
  if (!inicio) return falha(std::move(inicio.error()));
  // The palette is moved out here and must not be used afterwards. `hub` is a reference into
  // `dados`, which therefore has to stay in place until the run ends.
  auto sessao = sessao::nova(hub, o.dados, inicio_da_sessao(inicio->first),
                             std::move(dados->second), o.resolucao_validada);
  if (!sessao) return falha(std::move(sessao.error()));
  const bool carregado = inicio->second;
  if (auto a = automatizar(*sessao, o, carregado, hub); !a) return falha(std::move(a.error()));
  if (o.ticks || o.exportar_tela_jogo || o.salvar) return {};

  // Clearing both paths also overrides any given explicitly. Otherwise a given path is kept and
  // only an absent one is looked up, which may still find nothing.
  if (o.sem_preferencias) {
    o.preferencias.reset();
    o.win_ini.reset();
  } else {
    if (!o.preferencias) o.preferencias = preferencias::caminho();
    if (!o.win_ini) o.win_ini = preferencias::achar_win_ini(o.jogo);
  }
  return ajuda_ui::jogar(std::move(*sessao), titulo_base(inicio->first), o, o.novo_jogo, carregado);
}

}  // namespace programa
