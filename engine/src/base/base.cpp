#include "base/base.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "base/utf8.hpp"

namespace engine {

namespace {
std::atomic<GanchoErroInterno> gancho_erro_interno{nullptr};
}  // namespace

void definir_gancho_erro_interno(GanchoErroInterno gancho) {
  gancho_erro_interno.store(gancho);
}

void erro_interno(std::string_view mensagem) {
  std::fprintf(stderr, "internal error: %.*s\n", static_cast<int>(mensagem.size()),
               mensagem.data());
  std::fflush(stderr);
  if (auto* gancho = gancho_erro_interno.exchange(nullptr)) gancho(mensagem);
  std::_Exit(101);
}

std::expected<Bytes, std::error_code> ler_arquivo_inteiro(const std::filesystem::path& caminho) {
  const auto erro = [](int codigo) {
    return std::unexpected(std::error_code(codigo, std::generic_category()));
  };
  std::FILE* f = std::fopen(caminho.c_str(), "rb");
  if (!f) return erro(errno);
  Bytes dados;
  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(caminho, ec);
  if (!ec && tamanho < (std::uint64_t{1} << 32)) dados.reserve(static_cast<std::size_t>(tamanho));
  unsigned char bloco[1 << 16];
  for (;;) {
    const std::size_t lidos = std::fread(bloco, 1, sizeof bloco, f);
    dados.insert(dados.end(), bloco, bloco + lidos);
    if (lidos < sizeof bloco) break;
  }
  const int falhou = std::ferror(f);
  const int codigo = errno;
  std::fclose(f);
  if (falhou) return erro(codigo != 0 ? codigo : EIO);
  return dados;
}

// ---------------------------------------------------------------------------------------------
// The atomic writer

namespace {

namespace fs = std::filesystem;

// Symbolic links followed before giving up, as the system does.
constexpr int SALTOS_MAXIMOS = 40;

// Longer names are shortened in the temporary's name (their start and a hash of the whole) so that
// it stays within the folder's limit of 255 bytes.
constexpr std::size_t NOME_MAXIMO = 200;

int processo() {
  return static_cast<int>(::getpid());
}
// A temporary that will replace an existing file starts private to the owner and takes that
// file's bits at the end; one for a new file gets the usual mode, the umask applying.
int abrir_exclusivo(const fs::path& p, bool privado) {
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                privado ? 0600 : 0666);
}
std::ptrdiff_t escrever_sistema(int fd, const void* p, std::size_t n) {
  return ::write(fd, p, std::min<std::size_t>(n, 1u << 30));
}
int descarregar(int fd) {
  return ::fsync(fd);
}
int fechar(int fd) {
  return ::close(fd);
}
// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void descarregar_pasta(const fs::path& pasta) {
  const int fd = ::open(pasta.empty() ? "." : pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  (void)::close(fd);
}

std::string texto_erro(int codigo) {
  return std::generic_category().message(codigo);
}

// Distinct within the process (the counter) and across processes and runs (the clock, the stack's
// address); the exclusive creation settles any collision anyway.
std::uint64_t aleatorio() {
  static std::atomic<std::uint64_t> contador{0};
  const int local = 0;
  std::uint64_t x =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  x ^= (contador.fetch_add(1, std::memory_order_relaxed) + 1) * 0x9E3779B97F4A7C15ull;
  x ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local)) << 7;
  x ^= static_cast<std::uint64_t>(processo()) << 40;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// ".<name>." for the target's file name: every temporary of this target, and of no other, starts
// with it. A long name keeps its start and a hash of the whole.
std::string prefixo_temporario(const std::string& nome) {
  if (nome.size() <= NOME_MAXIMO) return fmt::format(".{}.", nome);
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : nome) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return fmt::format(".{}~{:016x}.", nome.substr(0, NOME_MAXIMO - 40), h);
}

bool so_digitos(std::string_view s, bool hexadecimais) {
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (hexadecimais && c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Exactly the names the writer makes for this prefix: "<prefix><pid>.<16 hex digits>.tmp".
bool e_temporario(std::string_view arquivo, std::string_view prefixo) {
  constexpr std::string_view SUFIXO = ".tmp";
  if (!arquivo.starts_with(prefixo) || !arquivo.ends_with(SUFIXO)) return false;
  const std::string_view meio =
      arquivo.substr(prefixo.size(), arquivo.size() - prefixo.size() - SUFIXO.size());
  const auto ponto = meio.find('.');
  if (ponto == std::string_view::npos || ponto == 0 || ponto > 10) return false;
  const std::string_view pid = meio.substr(0, ponto);
  const std::string_view acaso = meio.substr(ponto + 1);
  return acaso.size() == 16 && so_digitos(pid, false) && so_digitos(acaso, true);
}

// A live writer holds a lock on its temporary until the rename; the system drops it when the
// writer dies, however it dies.
void remover_se_abandonado(const fs::path& p) {
  // Only a regular file is opened: a link, a folder or a device of that name is the player's.
  struct stat antes {};
  if (::lstat(p.c_str(), &antes) != 0 || !S_ISREG(antes.st_mode)) return;
  const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat aberto {};
  struct stat agora {};
  // Unlinked only while locked, and only if the name still holds the file that was locked.
  if (::fstat(fd, &aberto) == 0 && aberto.st_dev == antes.st_dev && aberto.st_ino == antes.st_ino &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(p.c_str(), &agora) == 0 &&
      agora.st_dev == aberto.st_dev && agora.st_ino == aberto.st_ino)
    (void)::unlink(p.c_str());
  (void)::close(fd);
}

// False when a cleaner took the new temporary for abandoned before the lock: it is, or is about
// to be, unlinked, and another name must be tried. A file system without locks writes unlocked.
bool trancar(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK && errno != EAGAIN;
  struct stat st {};
  return ::fstat(fd, &st) != 0 || st.st_nlink > 0;
}

void limpar_temporarios(const fs::path& pasta, std::string_view prefixo) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(pasta.empty() ? fs::path(".") : pasta, ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (e_temporario(it->path().filename().string(), prefixo)) remover_se_abandonado(it->path());
  }
}

// The file the writer replaces: the target, or where its chain of links leads.
struct Alvo {
  fs::path caminho;
  bool existe = false;
  bool pasta = false;
  struct stat st {};
};

// The target's file, or the system's error number.
std::expected<Alvo, int> resolver(const fs::path& caminho) {
  Alvo alvo{caminho};
  for (int saltos = 0;; ++saltos) {
    std::error_code ec;
    if (::lstat(alvo.caminho.c_str(), &alvo.st) != 0) {
      if (errno == ENOENT) return alvo;
      return std::unexpected(errno);
    }
    if (!S_ISLNK(alvo.st.st_mode)) {
      alvo.existe = true;
      alvo.pasta = S_ISDIR(alvo.st.st_mode);
      return alvo;
    }
    if (saltos == SALTOS_MAXIMOS) return std::unexpected(ELOOP);
    fs::path destino = fs::read_symlink(alvo.caminho, ec);
    if (ec) return std::unexpected(ec.value());
    // A relative link is read from the link's own folder; a dangling one names the file to make.
    alvo.caminho =
        destino.is_absolute() ? std::move(destino) : alvo.caminho.parent_path() / destino;
  }
}

}  // namespace

Resultado<void> gravar_atomico(const fs::path& caminho, std::span<const std::uint8_t> bytes,
                               FuncaoEscrita escrever) {
  if (escrever == nullptr) escrever = &escrever_sistema;
  const auto erro = [&](int codigo) {
    return falha("{}: {}", utf8::do_caminho(caminho), texto_erro(codigo));
  };
  if (!caminho.has_filename()) return erro(EISDIR);
  auto alvo = resolver(caminho);
  if (!alvo) return erro(alvo.error());
  if (alvo->pasta || !alvo->caminho.has_filename()) return erro(EISDIR);

  const fs::path pasta = alvo->caminho.parent_path();
  const std::string prefixo = prefixo_temporario(alvo->caminho.filename().string());
  limpar_temporarios(pasta, prefixo);

  // A fresh name each time: nothing of the player's is ever replaced but the target.
  fs::path temporario;
  int fd = -1;
  for (int tentativa = 0; tentativa < 100 && fd < 0; ++tentativa) {
    temporario = pasta / fmt::format("{}{}.{:016x}.tmp", prefixo, processo(), aleatorio());
    fd = abrir_exclusivo(temporario, alvo->existe);
    if (fd < 0) {
      if (errno != EEXIST) return erro(errno);
    } else if (!trancar(fd)) {
      std::error_code ignorado;
      fs::remove(temporario, ignorado);
      (void)fechar(fd);
      fd = -1;
    }
  }
  if (fd < 0) return erro(EEXIST);

  // From here on a failure removes the temporary file; the target is never touched.
  const auto desistir = [&](int codigo) {
    std::error_code ignorado;
    fs::remove(temporario, ignorado);
    if (fd >= 0) (void)fechar(fd);
    return erro(codigo);
  };
  std::size_t feitos = 0;
  while (feitos < bytes.size()) {
    const std::ptrdiff_t n = escrever(fd, bytes.data() + feitos, bytes.size() - feitos);
    if (n < 0) {
      if (errno == EINTR) continue;
      return desistir(errno);
    }
    // A write that takes nothing would loop forever.
    if (n == 0 || static_cast<std::size_t>(n) > bytes.size() - feitos) return desistir(EIO);
    feitos += static_cast<std::size_t>(n);
  }
  if (alvo->existe) {
    // The owner and group are kept where the system allows it; the bits always.
    (void)::fchown(fd, alvo->st.st_uid, alvo->st.st_gid);
    if (::fchmod(fd, alvo->st.st_mode & 07777) != 0) return desistir(errno);
  }
  if (descarregar(fd) != 0) return desistir(errno);

  // The lock is held across the rename, so no cleaner can take the temporary for abandoned.
  std::error_code ec;
  fs::rename(temporario, alvo->caminho, ec);
  if (ec) {
    const int codigo = ec.value();
    return desistir(codigo);
  }
  descarregar_pasta(pasta);
  if (fd >= 0) (void)fechar(fd);
  return {};
}

}  // namespace engine
