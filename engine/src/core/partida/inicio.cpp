/*
 * Turns a start request into a running game. The configurations are read first because making the
 * state needs the simulation one; the state is then loaded or generated together with a saved-game
 * image, the view is read from that image, and the `Partida` is assembled from the parts. Parts
 * are moved from step to step, so a step's input is used up once the next has taken it. A failing
 * step returns its error at once and nothing half built gets out.
 */
#include "core/partida/inicio.hpp"

#include <utility>

#include "core/avisos/config.hpp"
#include "core/edicao/edicao.hpp"
#include "core/motor_mods_lua.hpp"
#include "core/partida/novo.hpp"
#include "partida_config.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/regras.hpp"
#include "rules/simulacao.hpp"
#include "rules/trapacas/trapacas.hpp"
#include "scripts/carregar.hpp"
#include "tutorial_arquivo.hpp"

namespace engine::core::partida {

namespace {

namespace sv = formats::save;

// The state of the start's kind, with the image its view is read from.
Resultado<std::pair<Estado, sv::ImagemSave>> estado_do_inicio(
    const recursos::Recursos& recursos, const InicioSessao& inicio, const sv::LayoutSave& layout,
    const rules::geracao::TabelasGeracao& geracao, const ConfigSimulacao& simulacao) {
  // A loaded game returns from this branch with the image read from the file. The other kinds have
  // no image yet and write one from their new state at the end.
  if (inicio.tipo == TipoInicio::Carregar) {
    auto imagem = sv::ler_arquivo(layout, inicio.caminho);
    if (!imagem) return falha(std::move(imagem.error()));
    auto estado = Estado::carregar(*imagem);
    if (!estado) return falha(std::move(estado.error()));
    // The saved game's own type regenerates the words; 0 outside 0..3.
    const std::int16_t t = estado->CurGameType;
    const std::int16_t tipo = t >= 0 && t <= 3 ? t : 0;
    // The world is generated again only for the random words it ends on. They replace whatever
    // words the loaded state held; its map is not touched.
    auto palavras = carregar::sementes_do_mundo(inicio.semente, tipo, geracao);
    if (!palavras) return falha(std::move(palavras.error()));
    estado->semente_srand1 = palavras->first;
    estado->semente_rrand = palavras->second;
    return std::pair{std::move(*estado), std::move(*imagem)};
  }

  // These rules serve only the generation below. The game gets its own copy in montar_partida, so
  // changes made to this one don't reach it.
  auto regras = rules::regras::carregar(recursos);
  if (!regras) return falha(std::move(regras.error()));
  // Starts as a failure and is replaced by the case that runs, so a kind that assigns nothing
  // would end as an error.
  Resultado<Estado> estado = falha("");
  switch (inicio.tipo) {
    case TipoInicio::NovoJogo:
      // The seed is cut to 16 bits, so 1 and 65537 give the same world.
      estado =
          carregar::novo_jogo_semente(inicio.tipo_jogo, static_cast<std::uint16_t>(inicio.semente),
                                      geracao, simulacao, regras->quintal_tabelas);
      break;
    case TipoInicio::Tutorial: {
      // A missing running state is a mistake of the caller, so it is reported as an internal error
      // and not as a failed `Resultado`. The pointer is dereferenced just below.
      if (inicio.existente == nullptr) erro_interno("tutorial start without a running state");
      auto tutorial =
          tutorial_arquivo::carregar_config(recursos, tutorial_arquivo::ARQUIVO_TUTORIAL);
      if (!tutorial) return falha(std::move(tutorial.error()));
      // The advice step of the tutorial's generation may swap patches.
      regras->geracao = geracao;
      estado =
          carregar::gerar_tutorial(*inicio.existente, geracao, simulacao, regras->quintal_tabelas,
                                   *tutorial, *regras, COLUNAS_VISTA, LINHAS_VISTA);
      break;
    }
    case TipoInicio::NovoMantendo:
      if (inicio.existente == nullptr) erro_interno("new game start without a running state");
      estado = carregar::novo_jogo_mantendo(inicio.tipo_jogo, *inicio.existente, geracao, simulacao,
                                            regras->quintal_tabelas, COLUNAS_VISTA, LINHAS_VISTA);
      break;
    // Already handled by the branch at the top; the case only completes the switch.
    case TipoInicio::Carregar:
      break;
  }
  if (!estado) return falha(std::move(estado.error()));
  // Writing the new state as a saved game gives generated and loaded starts the same form, so the
  // view can be read from the image in one way for both.
  auto imagem = estado->gravar_save(layout);
  if (!imagem) return falha(std::move(imagem.error()));
  return std::pair{std::move(*estado), std::move(*imagem)};
}

}  // namespace

Resultado<ConfigsDaPartida> ler_configs(const recursos::Recursos& recursos) {
  auto simulacao = rules::simulacao::carregar_config(recursos);
  if (!simulacao) return falha(std::move(simulacao.error()));
  auto config = ::engine::partida::carregar_config(recursos, ::engine::partida::ARQUIVO_PARTIDA);
  if (!config) return falha(std::move(config.error()));
  return ConfigsDaPartida{std::move(*simulacao), std::move(*config)};
}

Resultado<EstadoInicial> fazer_estado(const recursos::Recursos& recursos,
                                      const std::filesystem::path& pasta_dados,
                                      const InicioSessao& inicio,
                                      const ConfigSimulacao& simulacao) {
  auto layout = sv::ler_layout(pasta_dados / "save_layout.json");
  if (!layout) return falha(std::move(layout.error()));
  auto geracao = rules::geracao::carregar_tabelas(recursos);
  if (!geracao) return falha(std::move(geracao.error()));
  // The layout and the tables are only lent here, as both are moved into the result afterwards.
  auto feito = estado_do_inicio(recursos, inicio, *layout, *geracao, simulacao);
  if (!feito) return falha(std::move(feito.error()));
  return EstadoInicial{std::move(*layout), std::move(*geracao), std::move(feito->first),
                       std::move(feito->second)};
}

Resultado<PartidaMontada> montar_partida(const recursos::Recursos& recursos,
                                         const InicioSessao& inicio, ConfigsDaPartida configs,
                                         EstadoInicial inicial, VistaEdicao vista,
                                         const paleta::PerfilDriver& perfil) {
  // Loaded afresh, then given the generation tables by move. After that `inicial.geracao` must not
  // be read, while the layout and the image stay whole until the return.
  auto regras = rules::regras::carregar(recursos);
  if (!regras) return falha(std::move(regras.error()));
  // The patch change regenerates worlds with them.
  regras->geracao = std::move(inicial.geracao);
  auto avisos = ConfigAvisos::carregar(recursos, avisos::ARQUIVO_MENSAGENS);
  if (!avisos) return falha(std::move(avisos.error()));

  Partida p =
      Partida::nova(std::move(inicial.estado), vista, std::move(*regras),
                    std::move(configs.simulacao), std::move(configs.config), std::move(*avisos));
  auto trapacas = rules::trapacas::carregar_tabelas(recursos);
  if (!trapacas) return falha(std::move(trapacas.error()));
  p.trapacas.tabelas = std::move(*trapacas);
  p.perfil_avisos = perfil;
  // Runs after the cheat tables and the driver profile are in place and before any script starts,
  // so the mods meet a game that has already had its refresh.
  if (inicio.tipo == TipoInicio::Carregar || inicio.tipo == TipoInicio::Tutorial) p.iniciar();
  // The mods' scripts start with the game, windowless runs included.
  auto carregados =
      ::engine::scripts::carregar_scripts(recursos, ::engine::scripts::LIMITES_PADRAO);
  if (!carregados) return falha(std::move(carregados.error()));
  // The result has two levels: a failed load stops the build, while a successful but empty one
  // means there are no scripts, and the game goes on without them.
  if (*carregados) p.iniciar_mods(std::move(**carregados), std::make_shared<MotorModsLua>());
  // Comes after iniciar_mods, so the saved values are read once the scripts have started; earlier,
  // the start hooks would run after them.
  if (inicio.tipo == TipoInicio::Carregar) p.ler_estado_mods(inicio.caminho);
  return PartidaMontada{std::move(p), std::move(inicial.layout), std::move(inicial.imagem)};
}

Resultado<PartidaMontada> montar_partida(const recursos::Recursos& recursos,
                                         const std::filesystem::path& pasta_dados,
                                         const InicioSessao& inicio) {
  auto configs = ler_configs(recursos);
  if (!configs) return falha(std::move(configs.error()));
  // The simulation configuration is borrowed here and moved only in the final call, so this step
  // has to come first.
  auto inicial = fazer_estado(recursos, pasta_dados, inicio, configs->simulacao);
  if (!inicial) return falha(std::move(inicial.error()));
  // The flag is true for a generated state and false for a loaded one.
  auto vista = edicao::ler_vista_mapa(inicial->imagem, inicio.tipo != TipoInicio::Carregar,
                                      COLUNAS_VISTA, LINHAS_VISTA);
  if (!vista) return falha(std::move(vista.error()));
  // The empty braces are a default driver profile: alignment 1, no outline adjustment and no
  // system colours.
  return montar_partida(recursos, inicio, std::move(*configs), std::move(*inicial), *vista, {});
}

}  // namespace engine::core::partida
