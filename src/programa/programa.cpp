/*
 * Runs the program from its raw arguments to an exit code: 0 for a normal end, 1 for an error. It
 * separates its own options from those meant for the game, reads the launcher's settings, and
 * decides whether the launcher opens. The launcher's answer, or the settings plus the forwarded
 * words, becomes the argument list that is parsed again and handed to iniciar_jogo. The current
 * language is shared state that the messages depend on, so it is chosen before parsing and again
 * once the settings are known.
 */
#include "programa/programa.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "exportar.hpp"
#include "idioma_sistema.hpp"
#include "idiomas/idiomas.hpp"
#include "launcher/desenho.hpp"
#include "launcher/estado.hpp"
#include "launcher/janela.hpp"
#include "launcher/linha.hpp"
#include "opcoes/opcoes.hpp"
#include "programa/jogo.hpp"
#include "registro.hpp"

namespace programa {

namespace {

using engine::falha;

// Uses the language current at the moment of the call, so executar must have chosen one first.
std::string texto(std::string_view chave, std::initializer_list<engine::idiomas::Parametro> p) {
  return engine::idiomas::atual()->traduzir_com(chave, p);
}

// An unsigned 64-bit decimal: an optional "+", then digits only, within range.
std::optional<std::uint64_t> numero_u64(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto d = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so n never wraps. The largest value, 18446744073709551615,
    // passes: before its last digit n equals the limit 1844674407370955161. With a final 6 the
    // limit drops by one and the number is refused.
    if (n > (UINT64_MAX - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return n;
}

}  // namespace

// A quick look ahead of the real parse, so that errors from that parse already appear in the
// requested language. It takes the first --idioma, whereas the parse keeps the last. A missing
// value is no error here; the parse reports it.
std::optional<std::string> idioma_antecipado(std::span<const std::string> argumentos) {
  const auto it = std::find(argumentos.begin(), argumentos.end(), "--idioma");
  if (it == argumentos.end() || it + 1 == argumentos.end()) return std::nullopt;
  return *(it + 1);
}

Resultado<OpcoesPrograma> ler_opcoes_do_programa(std::span<const std::string> argumentos) {
  OpcoesPrograma o;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    const bool com_valor = a == "--config" || a == "--capturar-launcher" || a == "--idioma" ||
                           a == "--launcher-jogar-apos-ms";
    // Checked once for the four options that take a value, so the ++i in their branches cannot run
    // past the end.
    if (com_valor && i + 1 == argumentos.size())
      return falha(texto("cli.erro.falta_valor", {{"opcao", a}}));
    if (a == "-h" || a == "/?" || a == "--help") {
      // Help does not stop the loop, so an error in a later argument still wins over it.
      o.ajuda = true;
    } else if (a == "--sem-config") {
      o.sem_config = true;
    } else if (a == "--console") {
      o.console = true;
    } else if (a == "--launcher") {
      o.launcher = true;
    } else if (a == "--config") {
      o.config = argumentos[++i];
    } else if (a == "--capturar-launcher") {
      o.capturar_launcher = argumentos[++i];
    } else if (a == "--idioma") {
      o.idioma = argumentos[++i];
      // The language is kept for this program and also forwarded, because the game chooses its
      // language again from its own options.
      o.repassar.push_back(a);
      o.repassar.push_back(*o.idioma);
    } else if (a == "--launcher-jogar-apos-ms") {
      const auto n = numero_u64(argumentos[++i]);
      if (!n) return falha(texto("cli.erro.numero", {{"opcao", a}}));
      o.jogar_apos_ms = n;
      // A play delay makes sense only in the launcher, so it opens the launcher too.
      o.launcher = true;
    } else {
      // Anything unknown is passed on unjudged; opcoes::ler_argumentos accepts or refuses it
      // later.
      o.repassar.push_back(a);
    }
  }
  return o;
}

// Tells whether more than a language was forwarded, comparing words by text and not by position.
// "--idioma en" alone gives false; adding "--ticks" gives true.
bool argumentos_explicitos(const OpcoesPrograma& o) {
  return std::any_of(o.repassar.begin(), o.repassar.end(), [&](const std::string& a) {
    return a != "--idioma" && (!o.idioma || a != *o.idioma);
  });
}

DecisaoLauncher mostrar_launcher(const OpcoesPrograma& o,
                                 const std::optional<launcher::ConfigLauncher>& config,
                                 bool config_invalida, const std::filesystem::path& base) {
  const bool automatico = !argumentos_explicitos(o) && !o.sem_config;
  DecisaoLauncher d;
  if (config_invalida) d.aviso = AvisoLauncher::config_ignorada;
  bool pasta_usavel = true;
  // The folder matters only when the settings hide the launcher: an unusable one brings the
  // launcher back in an automatic run. A warning about invalid settings is not replaced by the
  // folder warning.
  if (config && !config->mostrar_launcher) {
    const auto pasta = config->jogo
                           ? opcoes::resolver_caminho(std::filesystem::path(*config->jogo), base)
                           : opcoes::pasta_do_jogo_padrao(base);
    pasta_usavel = launcher::partes_da_pasta(pasta).valida;
    if (!pasta_usavel && !config_invalida) d.aviso = AvisoLauncher::pasta_da_config;
  }
  // An explicit request always opens it. Otherwise it opens only without game arguments and
  // without --sem-config, and then when there are no settings, they ask for it, or their folder is
  // unusable. The warning may be set even when this is false; executar uses it only on opening.
  d.abrir = o.launcher || (automatico && (!config || config->mostrar_launcher || !pasta_usavel));
  return d;
}

std::optional<std::string> mensagem_do_launcher(AvisoLauncher aviso,
                                                const std::optional<std::string>& erro_config,
                                                const engine::idiomas::Idioma& idioma) {
  switch (aviso) {
    case AvisoLauncher::config_ignorada:
      return idioma.traduzir_com("launcher.status.config_ignorada",
                                 {{"erro", erro_config.value_or("")}});
    case AvisoLauncher::pasta_da_config:
      return idioma.traduzir("launcher.status.pasta_da_config");
    case AvisoLauncher::nenhum:
      break;
  }
  return std::nullopt;
}

int executar(std::vector<std::string> argumentos) {
  const std::filesystem::path base_inicial = opcoes::pasta_de_dados();
  const auto antecipado = idioma_antecipado(argumentos);
  // There is no hub yet, hence the null; this first choice serves the messages of the parse and of
  // the help.
  main::escolher_idioma(nullptr, base_inicial / "data", antecipado);
  auto proprias = ler_opcoes_do_programa(argumentos);
  if (!proprias) {
    fmt::print(stderr, "{}\n", texto("programa.erro", {{"erro", proprias.error()}}));
    return 1;
  }
  if (proprias->ajuda) {
    fmt::print(stdout, "{}\n", texto("cli.ajuda", {{"versao", "1.0.0"}}));
    return 0;
  }
  // Opened only after bad options and help have returned, so those two print directly. The panic
  // hook is installed before the settings, launcher and game are touched.
  const auto registro = main::abrir_registro(proprias->console);
  main::instalar_gancho_de_panico(registro);
  const auto fatal = [&](std::string_view mensagem) {
    main::relatar_erro_fatal(registro, mensagem);
    return 1;
  };

  // The launcher's settings: one path for the whole run, read once.
  std::optional<std::filesystem::path> caminho_config;
  if (!proprias->sem_config) {
    // --sem-config wins over --config: the path then stays empty and nothing is read.
    caminho_config = proprias->config ? proprias->config : launcher::caminho_config();
  }
  std::optional<launcher::ConfigLauncher> config;
  std::optional<std::string> erro_config;
  if (caminho_config) {
    auto lida = launcher::ler_config(*caminho_config);
    if (lida) {
      config = std::move(*lida);
    } else {
      // Unreadable settings do not end the run. `config` stays empty, and the error is kept so
      // that the launcher can show it.
      erro_config = std::move(lida.error());
      fmt::print(stderr, "{}\n", texto("programa.config_ignorada", {{"erro", *erro_config}}));
      std::fflush(stderr);
    }
  }

  const std::filesystem::path base = opcoes::pasta_de_dados();
  // The option comes before the settings; with neither, the choice is left to escolher_idioma.
  const std::optional<std::string> idioma = proprias->idioma ? proprias->idioma
                                            : config         ? config->idioma
                                                             : std::nullopt;
  main::escolher_idioma(nullptr, base / "data", idioma);

  if (proprias->capturar_launcher) {
    // The launcher's first picture is drawn straight to a PNG, and the run ends without opening
    // the launcher or a game.
    auto estado = launcher::estado_inicial(config, caminho_config, base, proprias->idioma);
    const auto imagem = launcher::desenhar(estado, false);
    if (auto r = main::gravar_png(*proprias->capturar_launcher,
                                  static_cast<std::uint32_t>(imagem.largura),
                                  static_cast<std::uint32_t>(imagem.altura), imagem.pixels);
        !r) {
      return fatal(r.error());
    }
    fmt::print(stdout, "{}\n", proprias->capturar_launcher->string());
    return 0;
  }

  const auto decisao = mostrar_launcher(*proprias, config, erro_config.has_value(), base);
  std::vector<std::string> argumentos_do_jogo;
  if (decisao.abrir) {
    auto estado = launcher::estado_inicial(config, caminho_config, base, proprias->idioma);
    const auto mensagem = mensagem_do_launcher(decisao.aviso, erro_config, estado.lingua());
    auto saida = launcher::executar(estado, mensagem, proprias->jogar_apos_ms);
    if (!saida) return fatal(saida.error());
    // Leaving the launcher by any way other than playing is a normal end.
    if (saida->tipo != launcher::ResultadoAcao::Tipo::Jogar) return 0;
    fmt::print(stdout, "launcher: myrkol {}\n", launcher::juntar_linha_de_comando(saida->palavras));
    std::fflush(stdout);
    argumentos_do_jogo = std::move(saida->palavras);
    // Forwarded words follow the launcher's own, the same order as in the branch for language
    // pairs below.
    argumentos_do_jogo.insert(argumentos_do_jogo.end(), proprias->repassar.begin(),
                              proprias->repassar.end());
  } else if (argumentos_explicitos(*proprias)) {
    argumentos_do_jogo = launcher::argumentos_do_jogo(config, proprias->repassar);
  } else {
    // Only --idioma pairs: the settings' whole line, those pairs after it.
    argumentos_do_jogo = launcher::argumentos_do_jogo(config, {});
    argumentos_do_jogo.insert(argumentos_do_jogo.end(), proprias->repassar.begin(),
                              proprias->repassar.end());
  }

  // All three branches meet here, so launcher choices and typed arguments pass the same parser and
  // the same error path.
  auto opcoes_jogo = opcoes::ler_argumentos(argumentos_do_jogo);
  if (!opcoes_jogo) return fatal(opcoes_jogo.error());
  auto jogo = iniciar_jogo(std::move(*opcoes_jogo), std::chrono::system_clock::now());
  if (!jogo) return fatal(jogo.error());
  return 0;
}

}  // namespace programa
