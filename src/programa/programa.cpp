#include "programa/programa.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "idioma_sistema.hpp"
#include "idiomas/idiomas.hpp"
#include "opcoes/opcoes.hpp"
#include "programa/jogo.hpp"
#include "registro.hpp"

namespace programa {

namespace {

using engine::falha;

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
    if (n > (UINT64_MAX - d) / 10) return std::nullopt;
    n = n * 10 + d;
  }
  return n;
}

}  // namespace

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
    if (com_valor && i + 1 == argumentos.size())
      return falha(texto("cli.erro.falta_valor", {{"opcao", a}}));
    if (a == "-h" || a == "/?" || a == "--help") {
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
      o.repassar.push_back(a);
      o.repassar.push_back(*o.idioma);
    } else if (a == "--launcher-jogar-apos-ms") {
      const auto n = numero_u64(argumentos[++i]);
      if (!n) return falha(texto("cli.erro.numero", {{"opcao", a}}));
      o.jogar_apos_ms = n;
      o.launcher = true;
    } else {
      o.repassar.push_back(a);
    }
  }
  return o;
}

bool argumentos_explicitos(const OpcoesPrograma& o) {
  return std::any_of(o.repassar.begin(), o.repassar.end(), [&](const std::string& a) {
    return a != "--idioma" && (!o.idioma || a != *o.idioma);
  });
}

bool mostrar_launcher(const OpcoesPrograma& o) {
  return o.launcher || (!argumentos_explicitos(o) && !o.sem_config);
}

int executar(std::vector<std::string> argumentos) {
  const std::filesystem::path base = opcoes::pasta_de_dados();
  const auto antecipado = idioma_antecipado(argumentos);
  main::escolher_idioma(nullptr, base / "data", antecipado);
  auto proprias = ler_opcoes_do_programa(argumentos);
  if (!proprias) {
    fmt::print(stderr, "{}\n", texto("programa.erro", {{"erro", proprias.error()}}));
    return 1;
  }
  if (proprias->ajuda) {
    fmt::print(stdout, "{}\n", texto("cli.ajuda", {{"versao", "1.0.0"}}));
    return 0;
  }
  const auto registro = main::abrir_registro(proprias->console);
  main::instalar_gancho_de_panico(registro);
  // pending: the launcher settings (launcher.json or --config) and their language, with the
  // launcher.
  main::escolher_idioma(nullptr, opcoes::pasta_de_dados() / "data", proprias->idioma);
  const auto fatal = [&](std::string_view mensagem) {
    main::relatar_erro_fatal(registro, mensagem);
    return 1;
  };
  // pending: the launcher's picture and window, with the launcher.
  if (proprias->capturar_launcher) return fatal(nao_construido("--capturar-launcher"));
  if (mostrar_launcher(*proprias))
    return fatal(nao_construido(proprias->launcher ? "--launcher" : "launcher"));

  auto opcoes_jogo = opcoes::ler_argumentos(proprias->repassar);
  if (!opcoes_jogo) return fatal(opcoes_jogo.error());
  auto jogo = iniciar_jogo(std::move(*opcoes_jogo), std::chrono::system_clock::now());
  if (!jogo) return fatal(jogo.error());
  return 0;
}

}  // namespace programa
