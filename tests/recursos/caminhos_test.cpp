// Names from data files and mods stay inside their folder: ".." pieces, rooted paths, drive
// prefixes and symbolic links that lead outside are refused.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ajuda.hpp"
#include "recursos/json.hpp"

namespace {

namespace fs = std::filesystem;
using engine::recursos::achar_arquivo;
using engine::recursos::Recursos;
using engine::recursos::verificar_nome;
using fixture::Instalacao;
using teste::bytes;
using teste::hub;
using teste::texto;

// The exact message expected for a refused name. Tests compare it by equality, and it quotes the
// name just as the caller gave it, backslashes and letter case included.
std::string inseguro(std::string_view nome) {
  return fmt::format("unsafe file name \"{}\": it must stay inside its folder", nome);
}

TEST(Caminhos, NomesSeguros) {
  // Two dots matter only as a whole piece, so "a..b", "..a" and "..." are ordinary names. The
  // empty name and empty pieces pass too, and a colon after the first folder, as in "dir/c:x", is
  // no drive prefix.
  for (std::string_view nome : {"a", "a/b", "a..b", "..a", "a/.../b", "", "a/", "a//b", "dir/c:x"})
    EXPECT_TRUE(verificar_nome(nome)) << nome;
  // Backslashes separate pieces just as slashes do: "a/..\\b" splits into a, .. and b. The check
  // looks at the pieces and not at where the path ends up, so "a/../b" is refused although it
  // would stay inside.
  for (std::string_view nome : {"..", "../x", "a/..", "a/../b", "a/../../x", "/x", "//x", "\\x",
                                "a\\..\\x", "..\\x", "C:", "c:x", "Z:/x", "a/..\\b"}) {
    auto r = verificar_nome(nome);
    ASSERT_FALSE(r) << nome;
    EXPECT_EQ(r.error(), inseguro(nome));
  }
}

TEST(Caminhos, AcharArquivoNaoSobe) {
  Instalacao inst;
  inst.arquivo_do_jogo("A.TXT", "a");
  // This file exists outside the game folder, so the failed lookup below is not just a missing
  // file.
  fixture::gravar(inst.raiz() / "fora.txt", "fora");
  // The file on disk is A.TXT: the search ignores letter case.
  EXPECT_TRUE(achar_arquivo(inst.pasta_jogo(), "a.txt"));
  EXPECT_FALSE(achar_arquivo(inst.pasta_jogo(), "../fora.txt"));
  EXPECT_FALSE(achar_arquivo(inst.pasta_jogo(), "."));
  // A "." piece matches nothing, even in front of a name that was found above.
  EXPECT_FALSE(achar_arquivo(inst.pasta_jogo(), "./a.txt"));
}

// Every lookup of the hub with an unsafe name: each gives the unsafe-name error.
struct CasoNome {
  const char* titulo;
  // The lookups return different types; reducing each one to success or error lets a single test
  // body drive them all.
  std::function<engine::Resultado<void>(const Recursos&, std::string_view)> consulta;
};

// GoogleTest finds this by argument-dependent lookup and prints the title in place of the raw
// bytes of the struct.
void PrintTo(const CasoNome& c, std::ostream* os) {
  *os << c.titulo;
}

// Drops the value of a result and keeps only whether it succeeded, or its error.
template <class T>
engine::Resultado<void> sem_valor(engine::Resultado<T> r) {
  if (!r) return engine::falha(std::move(r.error()));
  return {};
}

class NomeInseguro : public testing::TestWithParam<CasoNome> {};

TEST_P(NomeInseguro, RecusadoPorCadaConsulta) {
  Instalacao inst;
  // Type 2 and id 5 match the arguments of the "banco" case, so the name is the only bad part of
  // that lookup.
  inst.banco("SHARED", {{.tipo = 2, .id = 5, .dados = bytes("x")}});
  inst.arquivo_do_jogo("A.TXT", "a").dado("x.json", "{}");
  const auto r = hub(inst);
  // One name for each way out: a leading "..", a climb hidden behind a folder, a rooted path, a
  // backslash root and a drive prefix. "../jogo/A.TXT" points back at the file written above, so
  // it is not refused for being absent.
  for (std::string_view nome : {"../jogo/A.TXT", "sub/../../x", "/etc/passwd", "\\x", "C:x"}) {
    auto e = GetParam().consulta(r, nome);
    ASSERT_FALSE(e) << nome;
    EXPECT_EQ(e.error(), inseguro(nome));
  }
}

// The last argument makes each title part of the test's name, so titles must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Caminhos, NomeInseguro,
                         testing::Values(CasoNome{"arquivo_do_jogo",
                                                  [](const Recursos& r, std::string_view n) {
                                                    return sem_valor(r.ler_arquivo_do_jogo(n));
                                                  }},
                                         CasoNome{"arquivo_em_cache",
                                                  [](const Recursos& r, std::string_view n) {
                                                    return sem_valor(r.arquivo_do_jogo_em_cache(n));
                                                  }},
                                         CasoNome{"banco",
                                                  [](const Recursos& r, std::string_view n) {
                                                    // The id comes before the type here.
                                                    return sem_valor(r.objeto_do_banco(n, 5, 2));
                                                  }},
                                         CasoNome{"dado",
                                                  [](const Recursos& r, std::string_view n) {
                                                    return sem_valor(r.carregar_json(n));
                                                  }}),
                         [](const auto& i) { return std::string(i.param.titulo); });

TEST(Caminhos, BancoDaListaComNomeInseguro) {
  Instalacao inst;
  inst.banco("SHARED", {});
  const std::vector<std::string> bancos{"../jogo/SHARED"};
  // The listed names are checked during construction, so novo itself fails and there is no hub. It
  // is called directly because hub() would record that expected error as a test failure.
  auto r = Recursos::novo(inst.pasta_jogo(), bancos, inst.pasta_dados(), {}, {});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), inseguro("../jogo/SHARED"));
}

// These two queries have no error to return, so they are tested apart from the table above. An
// unsafe name counts as absent, even though the mod's file exists, and its description is the bare
// name with no note about mods.
TEST(Caminhos, DadoInseguroNaoExisteNemEhDescritoComMods) {
  Instalacao inst;
  inst.mod("m").dado("x.json", "{}");
  const auto r = hub(inst);
  EXPECT_FALSE(r.existe_dado("../mods/m/data/x.json"));
  EXPECT_EQ(r.descrever_dado("../x.json"), "../x.json");
}

// Symbolic links: one leading outside its root is refused, one that stays inside is followed.
struct CasoLigacao {
  const char* titulo;
  // Builds the links in `inst`; `fora` is a folder outside every root, holding F.TXT, 5.bin,
  // x.json and SOUND.NDX/.DAT.
  std::function<void(Instalacao&, const fs::path& fora)> montar;
  // Runs on the finished hub, after `montar` has placed the links.
  std::function<engine::Resultado<void>(const Recursos&)> consulta;
  std::string nome;  // the name the error gives; empty when the lookup succeeds
};

void PrintTo(const CasoLigacao& c, std::ostream* os) {
  *os << c.titulo;
}

class Ligacao : public testing::TestWithParam<CasoLigacao> {};

TEST_P(Ligacao, ForaDaRaizEhRecusada) {
  const auto& caso = GetParam();
  Instalacao inst;
  // Inside the temporary installation, yet outside the game, data and mods folders that serve as
  // roots.
  const fs::path fora = inst.raiz() / "fora";
  // The targets are real files, so a failing lookup means that the link was refused and not that
  // it leads nowhere.
  fixture::gravar(fora / "F.TXT", "fora");
  fixture::gravar(fora / "5.bin", "fora");
  fixture::gravar(fora / "x.json", "{}");
  fixture::gravar_banco(fora, "SOUND", {{.tipo = 5, .id = 1, .dados = bytes("som")}});
  // The links must be in place before the hub is built over these folders.
  caso.montar(inst, fora);
  const auto r = hub(inst);
  auto e = caso.consulta(r);
  if (caso.nome.empty()) {
    EXPECT_TRUE(e) << e.error();
  } else {
    ASSERT_FALSE(e);
    // The error gives the name used in the lookup, not the path of the link's target.
    EXPECT_EQ(e.error(), inseguro(caso.nome));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Caminhos, Ligacao,
    testing::Values(
        CasoLigacao{"arquivo_do_jogo",
                    [](Instalacao& i, const fs::path& f) {
                      // The link is named LIGA.TXT but the error says "liga.txt", the spelling of
                      // the request.
                      fs::create_symlink(f / "F.TXT", i.pasta_jogo() / "LIGA.TXT");
                    },
                    [](const Recursos& r) { return sem_valor(r.ler_arquivo_do_jogo("liga.txt")); },
                    "liga.txt"},
        CasoLigacao{"pasta_do_jogo",
                    [](Instalacao& i, const fs::path& f) {
                      // Here the link is a folder in the middle of the path and the last piece is
                      // an ordinary file, so checking only the final piece would miss it.
                      fs::create_directory_symlink(f, i.pasta_jogo() / "SUB");
                    },
                    [](const Recursos& r) { return sem_valor(r.ler_arquivo_do_jogo("sub/f.txt")); },
                    "sub/f.txt"},
        CasoLigacao{"ligacao_dentro",
                    [](Instalacao& i, const fs::path&) {
                      i.arquivo_do_jogo("REAL.TXT", "r");
                      // Link and target share the game folder, so following it never leaves the
                      // root.
                      fs::create_symlink(i.pasta_jogo() / "REAL.TXT", i.pasta_jogo() / "LIGA.TXT");
                    },
                    [](const Recursos& r) { return sem_valor(r.ler_arquivo_do_jogo("liga.txt")); },
                    ""},
        CasoLigacao{"raiz_ligada",
                    [](Instalacao& i, const fs::path& f) {
                      // The mod's folder itself may be a link: it is the root.
                      fs::create_directory_symlink(f, i.pasta_mods() / "m");
                      // The mod's files are written into the link's target. Since that target is
                      // the mod's root, "arquivos/G.TXT" counts as inside it.
                      fixture::gravar(f / "mod.json", R"({"nome": "m", "versao": "1"})");
                      fixture::gravar(f / "arquivos" / "G.TXT", "g");
                    },
                    [](const Recursos& r) { return sem_valor(r.ler_arquivo_do_jogo("g.txt")); },
                    ""},
        CasoLigacao{"arquivos_do_mod",
                    [](Instalacao& i, const fs::path& f) {
                      auto m = i.mod("m");
                      // Unlike the case above, the mod's folder is real and only its "arquivos"
                      // folder is a link, so the target lies outside the mod's root.
                      fs::create_directory_symlink(f, m.pasta() / "arquivos");
                    },
                    [](const Recursos& r) { return sem_valor(r.ler_arquivo_do_jogo("f.txt")); },
                    "f.txt"},
        CasoLigacao{"objetos_do_mod",
                    [](Instalacao& i, const fs::path& f) {
                      auto m = i.mod("m");
                      fs::create_directories(m.pasta() / "objetos");
                      // Objects of a mod are kept by type and then id, so objeto(5, 2) looks for
                      // objetos/2/5.bin. The caller gives no file name here, and the error shows
                      // this path instead.
                      fs::create_directory_symlink(f, m.pasta() / "objetos" / "2");
                    },
                    [](const Recursos& r) { return sem_valor(r.objeto(5, 2)); }, "objetos/2/5.bin"},
        CasoLigacao{"dado",
                    [](Instalacao& i, const fs::path& f) {
                      fs::create_symlink(f / "x.json", i.pasta_dados() / "x.json");
                    },
                    [](const Recursos& r) { return sem_valor(r.carregar_json("x.json")); },
                    "x.json"},
        CasoLigacao{"dado_do_mod",
                    [](Instalacao& i, const fs::path& f) {
                      auto m = i.mod("m");
                      // The data folder has no x.json of its own, so the mod's linked copy is the
                      // one under test.
                      fs::create_directory_symlink(f, m.pasta() / "data");
                    },
                    [](const Recursos& r) { return sem_valor(r.carregar_json("x.json")); },
                    "x.json"},
        CasoLigacao{"banco_sob_demanda",
                    [](Instalacao& i, const fs::path& f) {
                      // Both halves of the bank are links. The hub was built with no list of
                      // banks, so SOUND is first opened by the lookup, and the error names the
                      // bank without an extension.
                      fs::create_symlink(f / "SOUND.NDX", i.pasta_jogo() / "SOUND.NDX");
                      fs::create_symlink(f / "SOUND.DAT", i.pasta_jogo() / "SOUND.DAT");
                    },
                    [](const Recursos& r) { return sem_valor(r.objeto_do_banco("SOUND", 1, 5)); },
                    "SOUND"}),
    [](const auto& i) { return std::string(i.param.titulo); });

}  // namespace
