// The one atomic writer every file of the program goes through.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/base.hpp"
#include "fixture/pasta_temporaria.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Bytes;
using engine::gravar_atomico;

Bytes conteudo(const fs::path& p) {
  return engine::ler_arquivo_inteiro(p).value_or(Bytes{});
}

Bytes texto(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// Every name under the folder, links not followed.
std::set<std::string> arvore(const fs::path& pasta) {
  std::set<std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(pasta))
    r.insert(e.path().lexically_relative(pasta).string());
  return r;
}

mode_t modo(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// The writer's temporaries of `alvo` in its folder.
int temporarios(const fs::path& alvo) {
  const std::string prefixo = "." + alvo.filename().string() + ".";
  int n = 0;
  for (const auto& e : fs::directory_iterator(alvo.parent_path())) {
    const std::string nome = e.path().filename().string();
    n += nome.starts_with(prefixo) && nome.ends_with(".tmp");
  }
  return n;
}

// Sets the umask for a scope.
class Umask {
 public:
  explicit Umask(mode_t m) : antes_(::umask(m)) {}
  ~Umask() { ::umask(antes_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t antes_;
};

// What a staged write saw of the file it wrote to.
struct Visto {
  fs::path caminho;
  mode_t modo = 0;
};
Visto visto;

std::ptrdiff_t espiar(int fd, const void* p, std::size_t n) {
  char alvo[4096];
  const auto k = ::readlink(fmt::format("/proc/self/fd/{}", fd).c_str(), alvo, sizeof alvo);
  visto.caminho = k > 0 ? fs::path(std::string(alvo, static_cast<std::size_t>(k))) : fs::path();
  struct stat st {};
  visto.modo = ::fstat(fd, &st) == 0 ? st.st_mode & 07777 : 0;
  return ::write(fd, p, n);
}

bool nome_de_temporario(const fs::path& p, std::string_view alvo) {
  const std::string nome = p.filename().string();
  const std::string prefixo = fmt::format(".{}.{}.", alvo, ::getpid());
  if (!nome.starts_with(prefixo) || !nome.ends_with(".tmp")) return false;
  const std::string acaso = nome.substr(prefixo.size(), nome.size() - prefixo.size() - 4);
  return acaso.size() == 16 && acaso.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(GravarAtomico, TemporariosAbandonadosSaoRemovidosSoOsDoAlvo) {
  fixture::PastaTemporaria pasta;
  const fs::path p = pasta.caminho() / "jogo.myk";
  // Left by 150 writers that were killed mid-save: the earlier scheme refused every save after
  // 100 such leftovers.
  for (int i = 0; i < 150; ++i)
    fixture::gravar(pasta.caminho() / fmt::format(".jogo.myk.{}.{:016x}.tmp", 4000000 + i,
                                                  0x9E3779B97F4A7C15ull * (i + 1)),
                    "resto");
  // The player's files that merely look alike, or that belong to another target.
  const std::vector<std::string> parecidos = {
      "jogo.myk.tmp",
      "jogo.myk.tmp99",
      ".jogo.myk.backup.tmp",
      ".jogo.myk.12.tmp",
      ".jogo.myk..0123456789abcdef.tmp",
      ".jogo.myk.x1.0123456789abcdef.tmp",
      ".jogo.myk.12.0123456789ABCDEF.tmp",
      ".jogo.myk.12.0123456789abcde.tmp",
      ".jogo.myk.12.0123456789abcdef0.tmp",
      ".jogo.myk.12345678901.0123456789abcdef.tmp",
      ".jogo.myk.1.2.0123456789abcdef.tmp",
      ".jogo.myk.12.0123456789abcdef.tmp.bak",
      ".jogo.myk2.12.0123456789abcdef.tmp",
      ".jogo.12.0123456789abcdef.tmp",
      "jogo.myk.12.0123456789abcdef.tmp",
  };
  for (const auto& n : parecidos) fixture::gravar(pasta.caminho() / n, n);
  // Names of the pattern that are not a writer's file: a folder, and a link to a player's file.
  fs::create_directory(pasta.caminho() / ".jogo.myk.5.00000000000000bb.tmp");
  fixture::gravar(pasta.caminho() / "meu.txt", "meu");
  fs::create_symlink("meu.txt", pasta.caminho() / ".jogo.myk.6.00000000000000cc.tmp");
  // A writer alive at this moment holds its temporary locked.
  const fs::path vivo = pasta.caminho() / ".jogo.myk.7.00000000000000aa.tmp";
  fixture::gravar(vivo, "vivo");
  const int fd = ::open(vivo.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

  ASSERT_TRUE(gravar_atomico(p, texto("novo")));
  EXPECT_EQ(conteudo(p), texto("novo"));
  std::set<std::string> esperado(parecidos.begin(), parecidos.end());
  esperado.insert({"jogo.myk", "meu.txt", ".jogo.myk.5.00000000000000bb.tmp",
                   ".jogo.myk.6.00000000000000cc.tmp", vivo.filename().string()});
  EXPECT_EQ(arvore(pasta.caminho()), esperado);
  for (const auto& n : parecidos) EXPECT_EQ(conteudo(pasta.caminho() / n), texto(n)) << n;
  EXPECT_EQ(conteudo(pasta.caminho() / "meu.txt"), texto("meu"));

  // Once its writer is gone, the next save takes it away.
  ::close(fd);
  ASSERT_TRUE(gravar_atomico(p, texto("outro")));
  EXPECT_FALSE(fs::exists(vivo));
  EXPECT_EQ(arvore(pasta.caminho()).size(), esperado.size() - 1);
}

TEST(GravarAtomico, PermissoesDoAlvo) {
  struct Caso {
    const char* nome;
    std::optional<mode_t> antes;  // none: the target is new
    mode_t umask;
    mode_t depois;
  };
  const Caso casos[] = {
      {"new, usual umask", std::nullopt, 022, 0644},
      {"new, private umask", std::nullopt, 077, 0600},
      {"private save stays private", 0600, 022, 0600},
      {"open save stays open whatever the umask", 0666, 077, 0666},
      {"read-only save stays read-only", 0444, 022, 0444},
      {"executable bits kept", 0750, 022, 0750},
  };
  for (const Caso& c : casos) {
    fixture::PastaTemporaria pasta;
    const fs::path p = pasta.caminho() / "jogo.myk";
    if (c.antes) {
      fixture::gravar(p, "velho");
      ASSERT_EQ(::chmod(p.c_str(), *c.antes), 0);
    }
    const Umask u(c.umask);
    visto = {};
    ASSERT_TRUE(gravar_atomico(p, texto("novo"), &espiar)) << c.nome;
    EXPECT_EQ(conteudo(p), texto("novo")) << c.nome;
    EXPECT_EQ(modo(p), c.depois) << c.nome;
    // While it is written the new content is no more readable than the old one was.
    EXPECT_EQ(visto.modo, c.antes ? 0600 : c.depois) << c.nome;
    EXPECT_TRUE(nome_de_temporario(visto.caminho, "jogo.myk")) << visto.caminho;
    EXPECT_EQ(visto.caminho.parent_path(), pasta.caminho()) << c.nome;
  }
}

TEST(GravarAtomico, LinkSimbolicoEscritoAtraves) {
  fixture::PastaTemporaria pasta;
  const fs::path dados = pasta.caminho() / "dados";
  const fs::path saves = pasta.caminho() / "saves";
  fixture::gravar(dados / "jogo.myk", "velho");
  ASSERT_EQ(::chmod((dados / "jogo.myk").c_str(), 0640), 0);
  fs::create_directories(saves);
  fs::create_symlink("../dados/jogo.myk", saves / "link.myk");
  // Two hops, the second absolute.
  fs::create_symlink("meio.myk", saves / "longe.myk");
  fs::create_symlink(dados / "jogo.myk", saves / "meio.myk");

  visto = {};
  ASSERT_TRUE(gravar_atomico(saves / "link.myk", texto("novo"), &espiar));
  EXPECT_TRUE(fs::is_symlink(saves / "link.myk"));
  EXPECT_EQ(fs::read_symlink(saves / "link.myk"), "../dados/jogo.myk");
  EXPECT_EQ(conteudo(dados / "jogo.myk"), texto("novo"));
  EXPECT_EQ(modo(dados / "jogo.myk"), 0640u);
  // The temporary lay beside the file the link leads to, named after that file.
  EXPECT_EQ(visto.caminho.parent_path(), fs::canonical(dados));
  EXPECT_TRUE(nome_de_temporario(visto.caminho, "jogo.myk")) << visto.caminho;

  ASSERT_TRUE(gravar_atomico(saves / "longe.myk", texto("mais novo")));
  EXPECT_TRUE(fs::is_symlink(saves / "longe.myk"));
  EXPECT_TRUE(fs::is_symlink(saves / "meio.myk"));
  EXPECT_EQ(conteudo(dados / "jogo.myk"), texto("mais novo"));

  // A dangling link names the file to make; the link stays and now leads to it.
  fs::create_symlink("../dados/novo.myk", saves / "pendente.myk");
  ASSERT_TRUE(gravar_atomico(saves / "pendente.myk", texto("primeiro")));
  EXPECT_TRUE(fs::is_symlink(saves / "pendente.myk"));
  EXPECT_EQ(conteudo(dados / "novo.myk"), texto("primeiro"));
  EXPECT_EQ(conteudo(saves / "pendente.myk"), texto("primeiro"));

  EXPECT_EQ(
      arvore(pasta.caminho()),
      (std::set<std::string>{"dados", "dados/jogo.myk", "dados/novo.myk", "saves", "saves/link.myk",
                             "saves/longe.myk", "saves/meio.myk", "saves/pendente.myk"}));
}

TEST(GravarAtomico, FalhaNaoDeixaTemporario) {
  fixture::PastaTemporaria pasta;
  const fs::path raiz = pasta.caminho();
  fixture::gravar(raiz / "fechada" / "jogo.myk", "velho");
  fs::create_directory(raiz / "pasta.myk");
  fs::create_symlink("laco2", raiz / "laco1");
  fs::create_symlink("laco1", raiz / "laco2");
  fs::create_symlink("nenhuma/jogo.myk", raiz / "perdido.myk");
  fixture::gravar(raiz / "arquivo", "a");
  const std::string nome_longo(255, 'n');

  struct Caso {
    fs::path alvo;
    std::string erro;
    bool precisa_de_permissoes = false;
  };
  const Caso casos[] = {
      {raiz / "nenhuma" / "jogo.myk", "No such file or directory"},
      {raiz / "arquivo" / "jogo.myk", "Not a directory"},
      {raiz / "pasta.myk", "Is a directory"},
      {raiz / "laco1", "Too many levels of symbolic links"},
      {raiz / "perdido.myk", "No such file or directory"},
      {raiz / "fechada" / "jogo.myk", "Permission denied", true},
  };
  ASSERT_EQ(::chmod((raiz / "fechada").c_str(), 0500), 0);
  const auto antes = arvore(raiz);
  for (const Caso& c : casos) {
    // The superuser writes into any folder.
    if (c.precisa_de_permissoes && ::geteuid() == 0) continue;
    EXPECT_EQ(gravar_atomico(c.alvo, texto("novo")).error(), c.alvo.string() + ": " + c.erro);
    EXPECT_EQ(arvore(raiz), antes) << c.alvo;
  }
  EXPECT_EQ(conteudo(raiz / "fechada" / "jogo.myk"), texto("velho"));

  // A name as long as the folder allows still finds room for its temporary's, and a leftover of
  // that shortened name is still known as the target's.
  visto = {};
  ASSERT_TRUE(gravar_atomico(raiz / nome_longo, texto("longo"), &espiar));
  const std::string usado = visto.caminho.filename().string();
  ASSERT_GT(usado.size(), 21u);
  const fs::path resto = raiz / (usado.substr(0, usado.size() - 20) + "00000000000000ff.tmp");
  fixture::gravar(resto, "resto");
  ASSERT_TRUE(fs::exists(resto));
  ASSERT_TRUE(gravar_atomico(raiz / nome_longo, texto("longo 2")));
  EXPECT_EQ(conteudo(raiz / nome_longo), texto("longo 2"));
  auto depois = antes;
  depois.insert(nome_longo);
  EXPECT_EQ(arvore(raiz), depois);
}

// Two saves that differ everywhere, large enough that writing one takes a while.
Bytes save_de(std::uint8_t semente) {
  Bytes b(1 << 18);
  std::mt19937 g(semente);
  for (auto& x : b) x = static_cast<std::uint8_t>(g());
  return b;
}

// A child saves in a loop, the two contents by turns, and is killed at random moments; the parent
// also saves while it runs. After every kill the target is one whole save and saving still works.
TEST(GravarAtomico, MortoAQualquerMomento) {
  fixture::PastaTemporaria pasta;
  const fs::path p = pasta.caminho() / "jogo.myk";
  const Bytes a = save_de(1);
  const Bytes b = save_de(2);
  ASSERT_TRUE(gravar_atomico(p, a));
  std::mt19937_64 acaso(20261217);
  std::uniform_int_distribution<int> atraso(0, 2000);  // microseconds
  constexpr int RODADAS = 200;
  int sobras = 0;
  for (int rodada = 0; rodada < RODADAS; ++rodada) {
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
      for (unsigned i = 0;; ++i)
        if (!gravar_atomico(p, i % 2 ? a : b)) ::_exit(2);
    }
    ::usleep(static_cast<useconds_t>(atraso(acaso)));
    // The child's live temporary is not taken for abandoned, nor the parent's by the child.
    if (rodada % 2 == 1) {
      EXPECT_TRUE(gravar_atomico(p, rodada % 4 == 1 ? a : b)) << rodada;
    }
    ::usleep(static_cast<useconds_t>(atraso(acaso)));
    ::kill(filho, SIGKILL);
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL)
        << "round " << rodada << ": the child's save failed";

    const Bytes agora = conteudo(p);
    EXPECT_TRUE(agora == a || agora == b) << "round " << rodada << ": " << agora.size() << " bytes";
    sobras += temporarios(p);
    const Bytes& proximo = rodada % 2 ? a : b;
    ASSERT_TRUE(gravar_atomico(p, proximo)) << rodada;
    EXPECT_EQ(conteudo(p), proximo);
    EXPECT_EQ(temporarios(p), 0) << rodada;
  }
  std::printf("%d kills left a temporary behind in %d rounds\n", sobras, RODADAS);
  EXPECT_EQ(arvore(pasta.caminho()), std::set<std::string>{"jogo.myk"});
}

}  // namespace
