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

// A temporary written in full and flushed, locked until it is renamed over its target or removed.
struct Preparado {
  fs::path original;  // as the caller named it, for the messages
  fs::path alvo;      // where the links lead
  fs::path temporario;
  fs::path pasta;
  int fd = -1;

  Preparado() = default;
  Preparado(const Preparado&) = delete;
  Preparado& operator=(const Preparado&) = delete;
  Preparado(Preparado&& o) noexcept
      : original(std::move(o.original)),
        alvo(std::move(o.alvo)),
        temporario(std::move(o.temporario)),
        pasta(std::move(o.pasta)),
        fd(std::exchange(o.fd, -1)) {}
  Preparado& operator=(Preparado&&) = delete;
  // Whatever was not renamed goes.
  ~Preparado() { descartar(); }

  void descartar() {
    if (fd < 0) return;
    std::error_code ignorado;
    fs::remove(temporario, ignorado);
    (void)fechar(fd);
    fd = -1;
  }
  // The rename; the system's error number on failure (the temporary then stays for descartar).
  int confirmar() {
    std::error_code ec;
    fs::rename(temporario, alvo, ec);
    if (ec) return ec.value();
    descarregar_pasta(pasta);
    (void)fechar(fd);
    fd = -1;
    return 0;
  }
};

std::unexpected<std::string> erro_de(const fs::path& caminho, int codigo) {
  return falha("{}: {}", utf8::do_caminho(caminho), texto_erro(codigo));
}

// A fresh, locked temporary beside the file of `alvo`, or the system's error number.
std::expected<std::pair<fs::path, int>, int> criar_temporario(const Alvo& alvo) {
  const fs::path pasta = alvo.caminho.parent_path();
  const std::string prefixo = prefixo_temporario(alvo.caminho.filename().string());
  // A fresh name each time: nothing of the player's is ever replaced but the target.
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    fs::path temporario = pasta / fmt::format("{}{}.{:016x}.tmp", prefixo, processo(), aleatorio());
    const int fd = abrir_exclusivo(temporario, alvo.existe);
    if (fd < 0) {
      if (errno != EEXIST) return std::unexpected(errno);
    } else if (trancar(fd)) {
      return std::pair{std::move(temporario), fd};
    } else {
      std::error_code ignorado;
      fs::remove(temporario, ignorado);
      (void)fechar(fd);
    }
  }
  return std::unexpected(EEXIST);
}

// The target resolved, old temporaries of it cleaned, the bytes written to a new temporary and
// flushed; the target itself is not touched.
Resultado<Preparado> preparar(const fs::path& caminho, std::span<const std::uint8_t> bytes,
                              FuncaoEscrita escrever) {
  if (escrever == nullptr) escrever = &escrever_sistema;
  if (!caminho.has_filename()) return erro_de(caminho, EISDIR);
  auto alvo = resolver(caminho);
  if (!alvo) return erro_de(caminho, alvo.error());
  if (alvo->pasta || !alvo->caminho.has_filename()) return erro_de(caminho, EISDIR);

  Preparado p;
  p.original = caminho;
  p.alvo = alvo->caminho;
  p.pasta = alvo->caminho.parent_path();
  limpar_temporarios(p.pasta, prefixo_temporario(alvo->caminho.filename().string()));
  auto criado = criar_temporario(*alvo);
  if (!criado) return erro_de(caminho, criado.error());
  p.temporario = std::move(criado->first);
  p.fd = criado->second;

  std::size_t feitos = 0;
  while (feitos < bytes.size()) {
    const std::ptrdiff_t n = escrever(p.fd, bytes.data() + feitos, bytes.size() - feitos);
    if (n < 0) {
      if (errno == EINTR) continue;
      return erro_de(caminho, errno);
    }
    // A write that takes nothing would loop forever.
    if (n == 0 || static_cast<std::size_t>(n) > bytes.size() - feitos) return erro_de(caminho, EIO);
    feitos += static_cast<std::size_t>(n);
  }
  if (alvo->existe) {
    // The owner and group are kept where the system allows it; the bits always.
    (void)::fchown(p.fd, alvo->st.st_uid, alvo->st.st_gid);
    if (::fchmod(p.fd, alvo->st.st_mode & 07777) != 0) return erro_de(caminho, errno);
  }
  if (descarregar(p.fd) != 0) return erro_de(caminho, errno);
  return p;
}

// A second name for an existing regular file, so that it can be put back after a later file of
// a joint write failed; none where the file system has no such links (then nothing is put back).
std::optional<fs::path> guardar_antigo(const fs::path& alvo) {
  struct stat st {};
  if (::lstat(alvo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::string prefixo = prefixo_temporario(alvo.filename().string());
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    fs::path copia =
        alvo.parent_path() / fmt::format("{}{}.{:016x}.tmp", prefixo, processo(), aleatorio());
    if (::link(alvo.c_str(), copia.c_str()) == 0) return copia;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

Resultado<void> gravar_atomico(const fs::path& caminho, std::span<const std::uint8_t> bytes,
                               FuncaoEscrita escrever) {
  auto p = preparar(caminho, bytes, escrever);
  if (!p) return falha(std::move(p.error()));
  // The lock is held across the rename, so no cleaner can take the temporary for abandoned.
  if (const int codigo = p->confirmar(); codigo != 0) return erro_de(caminho, codigo);
  return {};
}

Resultado<void> gravar_atomico_juntos(std::span<const ArquivoConjunto> arquivos,
                                      FuncaoEscrita escrever) {
  struct Passo {
    std::optional<Preparado> preparado;  // none: the file goes
    fs::path alvo;
    std::optional<fs::path> antigo;  // the previous file under a second name
    bool feito = false;
  };
  std::vector<Passo> passos;
  passos.reserve(arquivos.size());
  for (const ArquivoConjunto& a : arquivos) {
    Passo passo;
    if (a.bytes) {
      auto p = preparar(a.caminho, *a.bytes, escrever);
      if (!p) return falha(std::move(p.error()));  // the earlier temporaries go with `passos`
      passo.alvo = p->alvo;
      passo.preparado.emplace(std::move(*p));
    } else {
      passo.alvo = a.caminho;
    }
    passos.push_back(std::move(passo));
  }

  const auto desfazer = [&] {
    for (Passo& p : passos) {
      if (!p.feito) continue;
      std::error_code ec;
      if (p.antigo) {
        fs::rename(*p.antigo, p.alvo, ec);
        if (!ec) p.antigo.reset();
      } else if (p.preparado) {
        fs::remove(p.alvo, ec);
      }
    }
  };
  const auto limpar = [&] {
    for (Passo& p : passos) {
      std::error_code ignorado;
      if (p.antigo) fs::remove(*p.antigo, ignorado);
    }
  };
  for (std::size_t i = 0; i < passos.size(); ++i) {
    Passo& p = passos[i];
    p.antigo = guardar_antigo(p.alvo);
    int codigo = 0;
    if (p.preparado) {
      codigo = p.preparado->confirmar();
    } else {
      struct stat st {};
      // Only a regular file of that name goes: a folder or a device is the player's.
      if (::lstat(p.alvo.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(p.alvo.c_str()) != 0)
        codigo = errno;
      else
        descarregar_pasta(p.alvo.parent_path());
    }
    if (codigo != 0) {
      desfazer();
      limpar();
      return erro_de(arquivos[i].caminho, codigo);
    }
    p.feito = true;
  }
  limpar();
  return {};
}

}  // namespace engine
