/*
 * Runs the desktop's file or folder dialog as a child process and reads the chosen path from its
 * standard output. A field's Browse action enters at escolher_arquivo, which settles title, filter
 * and starting path and calls the chooser held in the state. seletor_nativo has that chooser's
 * signature: it looks for zenity, then kdialog, in PATH, has the argument vector built for the one
 * found, and leaves the process and its pipe to rodar. The answer is a path, a cancel or an error;
 * a path fills the field, an error reaches the status line, and a cancel changes nothing.
 */
#include "launcher/seletor.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "launcher/estado.hpp"
#include "launcher/widgets.hpp"
#include "opcoes/opcoes.hpp"

// POSIX leaves this declaration to the program. The child gets the environment unchanged, and with
// it the session's display variables.
extern char** environ;

namespace programa::launcher {

namespace {

// Whether `nome` is an executable file in a folder of PATH.
bool no_path(std::string_view nome) {
  // The fallback list serves only when PATH is unset; a PATH set to nothing yields one empty
  // piece, which means the current folder.
  const char* path = std::getenv("PATH");
  std::string_view resto = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const auto dois_pontos = resto.find(':');
    // With no colon left, substr takes the whole remainder, so the last folder needs no special
    // case. "/a::/b" gives "/a", "" (searched as ".") and "/b".
    const std::string pasta(resto.substr(0, dois_pontos));
    const fs::path candidato = fs::path(pasta.empty() ? "." : pasta) / std::string(nome);
    std::error_code ec;
    // Folders also pass the X_OK test, hence the check for a regular file first; a folder of PATH
    // that does not exist just fails it through ec.
    if (fs::is_regular_file(candidato, ec) && ::access(candidato.c_str(), X_OK) == 0) return true;
    if (dois_pontos == std::string_view::npos) return false;
    resto.remove_prefix(dois_pontos + 1);
  }
}

std::string juntar(const std::vector<std::string>& pecas, std::string_view separador) {
  std::string r;
  for (std::size_t i = 0; i < pecas.size(); ++i) {
    if (i > 0) r += separador;
    r += pecas[i];
  }
  return r;
}

// Runs the chooser and waits for it: what it printed and how it ended.
ResultadoSeletor rodar(const std::vector<std::string>& argumentos) {
  // The list must not be empty; argumentos_do_seletor puts the program's name first.
  const std::string& programa = argumentos.front();
  int canal[2];
  // Both pipe ends close by themselves when the child executes the program, but the copy that dup2
  // makes on its standard output does not inherit that flag and stays open.
  if (::pipe2(canal, O_CLOEXEC) != 0) {
    return ErroSeletor{fmt::format("{}: {}", programa, std::strerror(errno))};
  }
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
  // The toolkits' chatter would only fill the run log.
  posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // These pointers borrow the strings of argumentos, which must stay untouched until the spawn
  // returns. The closing null marks the end of the vector.
  std::vector<char*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The error number is the return value here, not errno, so the message below is made from erro.
  const int erro = posix_spawnp(&pid, programa.c_str(), &acoes, nullptr, argv.data(), environ);
  // The parent's write end has to close before the reading starts: while it is open, read would
  // never report the end of the output.
  posix_spawn_file_actions_destroy(&acoes);
  ::close(canal[1]);
  if (erro != 0) {
    ::close(canal[0]);
    return ErroSeletor{fmt::format("{}: {}", programa, std::strerror(erro))};
  }
  // The output is drained before the wait; a child blocked on a full pipe would never exit, and
  // waitpid would never return.
  std::string saida;
  char bloco[4096];
  while (true) {
    const auto n = ::read(canal[0], bloco, sizeof bloco);
    if (n > 0) {
      saida.append(bloco, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(canal[0]);
  int estado = 0;
  while (::waitpid(pid, &estado, 0) < 0) {
    if (errno != EINTR) return ErroSeletor{fmt::format("{}: {}", programa, std::strerror(errno))};
  }
  if (WIFSIGNALED(estado)) {
    return ErroSeletor{fmt::format("{}: ended by signal {}", programa, WTERMSIG(estado))};
  }
  const int codigo = WEXITSTATUS(estado);
  // Exit code 1 is how both programs report a dismissed dialog, so it is not an error. Success
  // with no output is treated the same way further down.
  if (codigo == 1) return Cancelado{};
  if (codigo != 0) return ErroSeletor{fmt::format("{}: exit code {}", programa, codigo)};
  // Only the one newline the program adds is dropped, since a file name may itself end in one.
  if (!saida.empty() && saida.back() == '\n') saida.pop_back();
  if (saida.empty()) return Cancelado{};
  return Escolhido{fs::path(saida)};
}

}  // namespace

std::optional<fs::path> pasta_inicial(const std::optional<fs::path>& inicial) {
  if (!inicial || inicial->empty()) return std::nullopt;
  std::error_code ec;
  // Made absolute before the parent is taken: a bare "x.MYK" has an empty parent path, which could
  // not be tested as a folder.
  const fs::path absoluto = fs::absolute(*inicial, ec);
  if (ec) return std::nullopt;
  if (fs::is_directory(absoluto, ec)) return absoluto;
  if (fs::is_directory(absoluto.parent_path(), ec)) return absoluto.parent_path();
  return std::nullopt;
}

std::vector<std::string> argumentos_do_seletor(const std::string& programa,
                                               const std::string& titulo,
                                               const std::optional<fs::path>& pasta,
                                               const std::optional<FiltroSeletor>& filtro) {
  std::vector<std::string> a{programa};
  if (programa == "kdialog") {
    a.insert(a.end(), {"--title", titulo});
    a.emplace_back(filtro ? "--getopenfilename" : "--getexistingdirectory");
    // kdialog takes the starting folder and the filter by position, so "." must fill the first
    // place or the filter would be read as the folder.
    a.push_back(pasta ? pasta->string() : std::string("."));
    if (filtro) {
      // kdialog wants the patterns before the name ("*.sf2|Name"), one filter per line; zenity
      // below wants "Name | *.sf2", one option per filter.
      a.push_back(fmt::format("{}|{}\n*|{}", juntar(filtro->padroes, " "), filtro->nome,
                              filtro->nome_todos));
    }
    return a;
  }
  a.insert(a.end(), {"--file-selection", "--title=" + titulo});
  if (filtro) {
    a.push_back(fmt::format("--file-filter={} | {}", filtro->nome, juntar(filtro->padroes, " ")));
    a.push_back(fmt::format("--file-filter={} | *", filtro->nome_todos));
  } else {
    a.emplace_back("--directory");
  }
  // A trailing slash opens the folder itself rather than selecting it in its parent.
  if (pasta) a.push_back("--filename=" + (*pasta / "").string());
  return a;
}

ResultadoSeletor seletor_nativo(const std::string& titulo, const std::optional<fs::path>& inicial,
                                const std::optional<FiltroSeletor>& filtro) {
  // The first program found decides: if it then fails, its error is returned and the other one is
  // not tried.
  for (const char* programa : {"zenity", "kdialog"}) {
    if (no_path(programa)) {
      return rodar(argumentos_do_seletor(programa, titulo, pasta_inicial(inicial), filtro));
    }
  }
  return ErroSeletor{std::string(SEM_SELETOR)};
}

void escolher_arquivo(EstadoLauncher& e, IdCampo campo) {
  if (campo == IdCampo::janela || campo == IdCampo::linha) return;
  const auto& idioma = e.lingua();
  const std::string texto(engine::utf8::aparar(e.campo(campo).texto));
  std::optional<fs::path> inicial;
  // Typed text comes first as the starting path. For a blank field some cases below supply one;
  // soundfont and win_ini leave it absent.
  if (!texto.empty()) inicial = opcoes::resolver_caminho(fs::path(texto), e.pasta_base);
  const auto filtro = [&](std::string_view chave, std::string padrao) {
    return std::optional(FiltroSeletor{idioma.traduzir(chave),
                                       {std::move(padrao)},
                                       idioma.traduzir("launcher.dialogo.todos_arquivos")});
  };
  std::string titulo;
  std::optional<FiltroSeletor> f;
  switch (campo) {
    case IdCampo::jogo:
      titulo = idioma.traduzir("launcher.dialogo.pasta_jogo");
      if (!inicial) inicial = e.pasta_base;
      break;
    case IdCampo::save:
      titulo = idioma.traduzir("launcher.dialogo.save");
      f = filtro("launcher.dialogo.filtro_save", "*.MYK");
      if (!inicial) {
        inicial = e.config.jogo ? opcoes::resolver_caminho(fs::path(*e.config.jogo), e.pasta_base)
                                : opcoes::pasta_do_jogo_padrao(e.pasta_base);
      }
      break;
    case IdCampo::soundfont:
      titulo = idioma.traduzir("launcher.dialogo.soundfont");
      f = filtro("launcher.dialogo.filtro_soundfont", "*.sf2");
      break;
    case IdCampo::mods:
      titulo = idioma.traduzir("launcher.dialogo.pasta_mods");
      if (!inicial) inicial = e.pasta_base;
      break;
    case IdCampo::win_ini:
      titulo = idioma.traduzir("launcher.dialogo.win_ini");
      f = filtro("launcher.dialogo.filtro_win_ini", "*.INI");
      break;
    case IdCampo::janela:
    case IdCampo::linha:
      return;
  }
  // Blocks until the dialog closes. The state's chooser must be set, since calling an empty
  // std::function throws.
  const ResultadoSeletor r = e.seletor(titulo, inicial, f);
  if (const auto* escolhido = std::get_if<Escolhido>(&r)) {
    definir_campo(e, campo, escolhido->caminho);
  } else if (const auto* erro = std::get_if<ErroSeletor>(&r)) {
    // The missing chooser is recognised by its text, so a chooser must return exactly SEM_SELETOR
    // to get the dedicated message.
    e.status = {erro->texto == SEM_SELETOR
                    ? idioma.traduzir("launcher.erro.sem_seletor")
                    : idioma.traduzir_com("launcher.erro.dialogo", {{"erro", erro->texto}}),
                COR_ERRO};
  }
}

}  // namespace programa::launcher
