#include "registro.hpp"

#include <cstdio>
#include <exception>
#include <system_error>
#include <typeinfo>

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "base/base.hpp"
#include "base/utf8.hpp"
#include "idiomas/idiomas.hpp"

namespace programa::main {

namespace {

void caixa_sdl(const std::string& texto) {
  // A box that cannot be shown (no display) is ignored.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, ORGANIZACAO, texto.c_str(), nullptr);
}

MostrarCaixa caixa = caixa_sdl;

// The log path the internal-error hook names; set once, before any hook can run.
std::optional<fs::path> registro_do_gancho;

bool descritor_aberto(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

// Makes `fd` both standard output and standard error.
bool instalar_como_saida(int fd) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (dup2(fd, STDOUT_FILENO) < 0) return false;
  if (dup2(fd, STDERR_FILENO) < 0) return false;
  // `fd` may itself be 1 or 2, opened close-on-exec; the standard handles are inherited.
  fcntl(STDOUT_FILENO, F_SETFD, 0);
  fcntl(STDERR_FILENO, F_SETFD, 0);
  // Whole lines on standard output, so that lines of both streams stay in order. The buffer is
  // given, as the C library keeps its own stream's buffering once output has begun.
  static char buffer[8192];
  std::setvbuf(stdout, buffer, _IOLBF, sizeof buffer);
  return true;
}

void gancho_erro_interno(std::string_view descricao) {
  if (registro_do_gancho) relatar_panico(*registro_do_gancho, descricao);
}

[[noreturn]] void ao_terminar() {
  std::string descricao = "terminate called";
  if (const auto atual = std::current_exception()) {
    try {
      std::rethrow_exception(atual);
    } catch (const std::exception& e) {
      descricao = fmt::format("uncaught exception: {}", e.what());
    } catch (...) {
      descricao = "uncaught exception";
    }
  }
  engine::erro_interno(descricao);
}

}  // namespace

std::optional<fs::path> pasta_do_usuario(std::string* erro) {
  char* p = SDL_GetPrefPath(ORGANIZACAO, APLICACAO);
  if (!p) {
    if (erro) *erro = SDL_GetError();
    return std::nullopt;
  }
  fs::path r(p);
  SDL_free(p);
  return r;
}

std::optional<fs::path> abrir_registro(bool console) {
  if (descritor_aberto(STDOUT_FILENO) && descritor_aberto(STDERR_FILENO)) return std::nullopt;
  if (console && abrir_console()) return std::nullopt;
  const auto pasta = pasta_do_usuario();
  if (!pasta) return std::nullopt;
  return abrir_registro_em(*pasta);
}

std::optional<fs::path> abrir_registro_em(const fs::path& pasta) {
  const auto caminho = pasta / ARQUIVO_REGISTRO;
  std::error_code ec;
  fs::rename(caminho, pasta / ARQUIVO_REGISTRO_ANTERIOR, ec);  // no log yet is fine
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::nullopt;
  // The file stays open as standard output and standard error until the process ends.
  const bool ok = instalar_como_saida(fd);
  if (fd != STDOUT_FILENO && fd != STDERR_FILENO) ::close(fd);
  if (!ok) return std::nullopt;
  return caminho;
}

bool abrir_console() {
  const int fd = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = instalar_como_saida(fd);
  if (fd != STDOUT_FILENO && fd != STDERR_FILENO) ::close(fd);
  return ok;
}

void instalar_gancho_de_panico(const std::optional<fs::path>& registro) {
  std::set_terminate(ao_terminar);
  if (!registro) return;
  registro_do_gancho = registro;
  engine::definir_gancho_erro_interno(gancho_erro_interno);
}

std::string texto_panico(const fs::path& registro, std::string_view descricao) {
  const auto idioma = engine::idiomas::atual();
  return idioma->traduzir_com("programa.erro_interno", {{"erro", descricao}}) + "\n\n" +
         idioma->traduzir_com("programa.registro",
                              {{"arquivo", engine::utf8::do_caminho(registro)}});
}

void relatar_panico(const fs::path& registro, std::string_view descricao) {
  caixa(texto_panico(registro, descricao));
}

std::string texto_erro_fatal(const fs::path& registro, std::string_view mensagem) {
  const auto idioma = engine::idiomas::atual();
  std::string texto(mensagem);
  if (mensagem.find("SHARED") != std::string_view::npos) {
    texto += "\n\n";
    texto += idioma->traduzir("programa.sem_jogo");
  }
  texto += "\n\n";
  texto +=
      idioma->traduzir_com("programa.registro", {{"arquivo", engine::utf8::do_caminho(registro)}});
  return texto;
}

void relatar_erro_fatal(const std::optional<fs::path>& registro, std::string_view mensagem) {
  const auto linha = engine::idiomas::atual()->traduzir_com("programa.erro", {{"erro", mensagem}});
  std::fprintf(stderr, "%s\n", linha.c_str());
  std::fflush(stderr);
  if (!registro) return;
  caixa(texto_erro_fatal(*registro, mensagem));
}

void definir_caixa(MostrarCaixa mostrar) {
  caixa = mostrar ? mostrar : caixa_sdl;
}

}  // namespace programa::main
