// The hub: construction, game files in any letter case, bank objects, caches and string lists.

#include <filesystem>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ajuda.hpp"
#include "fixture/janelas.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Bytes;
using engine::recursos::Recursos;
using fixture::Instalacao;
using fixture::ObjetoBanco;
using teste::bytes;
using teste::hub;
using teste::texto;

// Short spelling for the tests below, which write their lists as string literals.
Bytes lista(const std::vector<std::string>& textos) {
  return fixture::lista_de_textos(textos);
}

// Both calls see the same broken manifest, "{". With TERVOLD missing the error names the bank, and
// with SHARED alone it names mod.json, so the order of the two checks in Recursos::novo is what
// this test fixes.
TEST(Hub, BancoQueFaltaImpedeAConstrucaoAntesDosMods) {
  Instalacao inst;
  inst.banco("SHARED", {});
  inst.pasta_de_mod("quebrado").manifesto_bruto("{");
  // Kept in a named vector because the second call passes just its first element, as a pointer and
  // a length of 1.
  const std::vector<std::string> bancos{"SHARED", "TERVOLD"};
  auto r = Recursos::novo(inst.pasta_jogo(), bancos, inst.pasta_dados(), inst.pasta_mods(), {});
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("TERVOLD"), std::string::npos) << r.error();
  // Without the missing bank the broken mod is what fails.
  auto so_shared = Recursos::novo(inst.pasta_jogo(), {bancos.data(), 1}, inst.pasta_dados(),
                                  inst.pasta_mods(), {});
  ASSERT_FALSE(so_shared);
  EXPECT_NE(so_shared.error().find("mod.json"), std::string::npos) << so_shared.error();
}

// Three ways of having no mods: no path given, a path that does not exist, and a path to a regular
// file. All must build a hub with an empty mod list rather than an error.
TEST(Hub, SemPastaDeModsNaoHaMods) {
  Instalacao inst;
  // A plain file, so that the third path in the loop exists but cannot be listed as a folder.
  fixture::gravar(inst.raiz() / "arquivo", "x");
  for (const std::optional<fs::path>& mods :
       {std::optional<fs::path>(), std::optional(inst.raiz() / "nada"),
        std::optional(inst.raiz() / "arquivo")}) {
    auto r = Recursos::novo(inst.pasta_jogo(), {}, inst.pasta_dados(), mods, {});
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->mods().empty());
  }
}

// Bank names are matched without regard to letter case: the request says "shared" and the bank
// kept is called SHARED. Mod a depends on b, so the list holds b before a although a comes first
// by name.
TEST(Hub, GuardaPastasBancosEMods) {
  Instalacao inst;
  inst.banco("SHARED", {}).banco("TERVOLD", {});
  inst.mod("b");
  inst.mod("a", "a", {"b"});
  auto r = hub(inst, {"shared", "TERVOLD"}, {});
  EXPECT_EQ(r.pasta_jogo(), inst.pasta_jogo());
  EXPECT_EQ(r.pasta_dados(), inst.pasta_dados());
  // ASSERT rather than EXPECT, since the next lines index into the vector and a short one would be
  // read past its end.
  ASSERT_EQ(r.bancos().size(), 2U);
  EXPECT_EQ(r.bancos()[0].nome, "SHARED");
  ASSERT_EQ(r.mods().size(), 2U);
  EXPECT_EQ(r.mods()[0].nome, "b");
  EXPECT_EQ(r.mods()[1].nome, "a");
}

// One row of the file lookup table. Files may be placed in the game folder and in two mods, then
// one request is made and its content or error compared.
struct CasoArquivo {
  const char* titulo;
  std::vector<std::pair<std::string, std::string>> no_jogo;  // name, content
  std::vector<std::pair<std::string, std::string>> no_mod1;  // first in load order
  std::vector<std::pair<std::string, std::string>> no_mod2;
  std::string pedido;
  std::string esperado;  // content, or "!" and the error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a failing case would be shown as raw bytes instead of its title.
void PrintTo(const CasoArquivo& c, std::ostream* os) {
  *os << c.titulo;
}

class ArquivoDoJogo : public testing::TestWithParam<CasoArquivo> {};

// The two mods exist in each case, even when they hold no files, so the plain game cases also pass
// through mods that do not have the file.
TEST_P(ArquivoDoJogo, ProcuraNosModsEDepoisNoJogo) {
  const auto& caso = GetParam();
  Instalacao inst;
  for (const auto& [n, c] : caso.no_jogo) inst.arquivo_do_jogo(n, c);
  auto m1 = inst.mod("m1");
  for (const auto& [n, c] : caso.no_mod1) m1.arquivo(n, c);
  // The dependency on m1 fixes the load order as m1, m2. With the same file in both, m2 answers,
  // because the mod loaded last is asked first.
  auto m2 = inst.mod("m2", "m2", {"m1"});
  for (const auto& [n, c] : caso.no_mod2) m2.arquivo(n, c);
  const auto r = hub(inst);
  auto lido = r.ler_arquivo_do_jogo(caso.pedido);
  // The mark is cut off before comparing. For the empty request the expected error therefore ends
  // right after the colon and its space, with no name behind it.
  if (caso.esperado.starts_with("!")) {
    ASSERT_FALSE(lido);
    EXPECT_EQ(lido.error(), caso.esperado.substr(1));
  } else {
    ASSERT_TRUE(lido) << lido.error();
    EXPECT_EQ(texto(*lido), caso.esperado);
  }
}

// The last argument turns each title into the suffix of the test's name, so titles must be unique
// and hold only ASCII letters, digits and underscores. In "barras", doubled and trailing slashes
// do not count: "sons//a.mid//" still finds SONS/A.MID. In "pasta_nao_e_arquivo", the folder SONS
// matches the name but is reported as not found, because only files are served.
INSTANTIATE_TEST_SUITE_P(
    Hub, ArquivoDoJogo,
    testing::Values(
        CasoArquivo{"exato", {{"DUDORUD.EXE", "exe"}}, {}, {}, "DUDORUD.EXE", "exe"},
        CasoArquivo{"minusculas", {{"DUDORUD.EXE", "exe"}}, {}, {}, "dudorud.exe", "exe"},
        CasoArquivo{"nao_ascii", {{"ÉTÉ.TXT", "verao"}}, {}, {}, "été.txt", "verao"},
        // Full mappings: the final sigma, and İ to i with a combining dot.
        CasoArquivo{"sigma_final", {{"ΟΔΟΣ", "rua"}}, {}, {}, "οδος", "rua"},
        CasoArquivo{"i_com_ponto", {{"İ.TXT", "i"}}, {}, {}, "i\u0307.txt", "i"},
        CasoArquivo{"pasta", {{"SONS/A.MID", "mid"}}, {}, {}, "sons/a.mid", "mid"},
        CasoArquivo{"barras", {{"SONS/A.MID", "mid"}}, {}, {}, "sons//a.mid//", "mid"},
        CasoArquivo{"mod_ganha",
                    {{"DUDORUD.EXE", "jogo"}},
                    {{"Dudorud.Exe", "mod"}},
                    {},
                    "dudorud.exe",
                    "mod"},
        CasoArquivo{"ultimo_mod_ganha",
                    {{"X.BIN", "jogo"}},
                    {{"x.bin", "m1"}},
                    {{"X.BIN", "m2"}},
                    "x.bin",
                    "m2"},
        CasoArquivo{
            "mod_sem_o_arquivo", {{"X.BIN", "jogo"}}, {{"Y.BIN", "m1"}}, {}, "x.bin", "jogo"},
        CasoArquivo{"pasta_nao_e_arquivo",
                    {{"SONS/A.MID", "mid"}},
                    {},
                    {},
                    "sons",
                    "!file of the original game not found: sons"},
        CasoArquivo{"vazio", {}, {}, {}, "", "!file of the original game not found: "},
        CasoArquivo{"ausente",
                    {},
                    {},
                    {},
                    "MYRKOL.HLP",
                    "!file of the original game not found: MYRKOL.HLP"}),
    [](const auto& i) { return std::string(i.param.titulo); });

// The cache key is the name exactly as asked for, although the search on disk ignores letter case.
// Two spellings of one file are thus two entries with separate lifetimes.
TEST(Hub, ArquivoEmCacheEhLidoUmaVezPorNome) {
  Instalacao inst;
  inst.arquivo_do_jogo("DUDORUD.EXE", "exe");
  const auto r = hub(inst);
  auto a = r.arquivo_do_jogo_em_cache("dudorud.exe");
  ASSERT_TRUE(a) << a.error();
  // With the file gone from the disk, the next request can succeed only from the cache.
  fs::remove(inst.pasta_jogo() / "DUDORUD.EXE");
  auto b = r.arquivo_do_jogo_em_cache("dudorud.exe");
  ASSERT_TRUE(b) << b.error();
  // Compares the pointers, not the bytes: both callers share one buffer, and a second read that
  // happened to give equal content would fail here.
  EXPECT_EQ(a->get(), b->get());
  EXPECT_EQ(texto(**b), "exe");
  // Another spelling is another entry, read anew.
  EXPECT_FALSE(r.arquivo_do_jogo_em_cache("DUDORUD.EXE"));
  // A failure is not remembered.
  inst.arquivo_do_jogo("DUDORUD.EXE", "novo");
  // The same spelling failed just before, when the file was missing. Had that error been stored,
  // this call would return it again instead of the new content.
  auto c = r.arquivo_do_jogo_em_cache("DUDORUD.EXE");
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(texto(**c), "novo");
}

// The lock passes the callback's result through until a callback throws. The exception still
// reaches the caller, and from then on the lock answers with an error of its own.
TEST(Hub, TravaQuebradaFicaQuebrada) {
  engine::recursos::TravaComEnvenenamento trava;
  auto ok = trava.com([]() -> engine::Resultado<int> { return 1; });
  EXPECT_EQ(ok, 1);
  EXPECT_THROW(trava.com([]() -> engine::Resultado<int> { throw std::runtime_error("x"); }),
               std::runtime_error);
  EXPECT_TRUE(trava.envenenada());
  // Tells a refusal before the callback from one after it. Data left half changed by the earlier
  // throw must not be touched again, so the callback may not run at all.
  bool chamada = false;
  auto depois = trava.com([&]() -> engine::Resultado<int> {
    chamada = true;
    return 2;
  });
  ASSERT_FALSE(depois);
  EXPECT_EQ(depois.error(), "text cache poisoned");
  EXPECT_FALSE(chamada);
}

// A hub over SHARED (2/5 and 4/1) and TERVOLD (2/5, 2/6), with SOUND installed but not listed.
class Objetos : public testing::Test {
 protected:
  // Object 2/5 is in both listed banks with different bytes, so the content read tells which bank
  // answered. Object 2/6 is stored compressed and must come back as the plain bytes, which takes
  // the read through decompression.
  void SetUp() override {
    inst.banco("SHARED", {{.tipo = 2, .id = 5, .dados = bytes("shared-5")},
                          {.tipo = 4, .id = 1, .dados = lista({"a", "bc"})}});
    inst.banco("TERVOLD", {{.tipo = 2, .id = 5, .dados = bytes("tervold-5")},
                           {.tipo = 2, .id = 6, .dados = bytes("tervold-6"), .comprimido = true}});
    inst.banco("SOUND", {{.tipo = 5, .id = 3, .dados = bytes("som")}});
  }
  // GoogleTest builds a new fixture object for each test, so mods added or bank files removed by
  // one test are not seen by the next.
  Instalacao inst;
};

// The hub takes the id first and the kind second, while its messages and the fixture's records put
// the kind first: objeto(5, 9) fails with "type 9 id 5". Banks are searched in the order of the
// list, so SHARED hides TERVOLD's 2/5 but not its 2/6.
TEST_F(Objetos, PrimeiroBancoQueTemDecide) {
  const auto r = hub(inst, {"SHARED", "TERVOLD"});
  EXPECT_EQ(texto(r.objeto(5, 2).value()), "shared-5");
  EXPECT_EQ(texto(r.objeto(6, 2).value()), "tervold-6");
  auto falta = r.objeto(5, 9);
  ASSERT_FALSE(falta);
  EXPECT_EQ(falta.error(), "object not found: type 9 id 5");
  // The largest 16-bit id is an ordinary miss, and is printed as an unsigned number.
  EXPECT_EQ(r.objeto(65535, 2).error(), "object not found: type 2 id 65535");
  // Banks outside the list are not searched.
  EXPECT_EQ(r.objeto(3, 5).error(), "object not found: type 5 id 3");
  // No listed bank has kind 2, id 5.
  EXPECT_EQ(hub(inst, {"SOUND"}).objeto(5, 2).error(), "object not found: type 2 id 5");
}

TEST_F(Objetos, ModMaisTardeGanhaDosBancos) {
  // The fixture's objeto takes kind, then id, the reverse of the hub's. What is written here as
  // (2, 5) is read below as objeto(5, 2).
  inst.mod("b").objeto(2, 5, bytes("mod-b"));
  inst.mod("a", "a", {"b"}).objeto(2, 5, bytes("mod-a"));
  // This mod holds 2/50 and nothing else, so it must let requests for 2/5 and 2/6 pass on to the
  // others.
  inst.mod("c").objeto(2, 50, bytes("mod-c"));
  const auto r = hub(inst, {"SHARED", "TERVOLD"});
  // Load order b, a: a is asked first.
  EXPECT_EQ(texto(r.objeto(5, 2).value()), "mod-a");
  // Naming a bank does not bypass the mods: their copy of 2/5 still comes before the one in
  // TERVOLD.
  EXPECT_EQ(texto(r.objeto_do_banco("TERVOLD", 5, 2).value()), "mod-a");
  EXPECT_EQ(texto(r.objeto(6, 2).value()), "tervold-6");
}

// A named bank is searched alone. Object 2/6 exists in TERVOLD, yet asking SHARED for it fails,
// and the message repeats the name as the caller spelled it.
TEST_F(Objetos, BancoPorNome) {
  const auto r = hub(inst, {"SHARED", "TERVOLD"});
  EXPECT_EQ(texto(r.objeto_do_banco("shared", 5, 2).value()), "shared-5");
  EXPECT_EQ(texto(r.objeto_do_banco("Tervold", 5, 2).value()), "tervold-5");
  EXPECT_EQ(r.objeto_do_banco("shared", 6, 2).error(), "shared does not have object 2/6");
  // SOUND opens on demand and stays open.
  EXPECT_EQ(texto(r.objeto_do_banco("SOUND", 3, 5).value()), "som");
  // Both files of the pair go, so a second opening would fail. The answers after this come from
  // the bank opened earlier, and a missing object is still reported as such.
  fs::remove(inst.pasta_jogo() / "SOUND.NDX");
  fs::remove(inst.pasta_jogo() / "SOUND.DAT");
  EXPECT_EQ(texto(r.objeto_do_banco("SOUND", 3, 5).value()), "som");
  EXPECT_EQ(r.objeto_do_banco("SOUND", 4, 5).error(), "SOUND does not have object 5/4");
}

// The hub lists SHARED alone, so the other banks named here are opened when objeto_do_banco first
// asks for them. One hub is used throughout, which lets the last step show what it kept from the
// earlier failure.
TEST_F(Objetos, BancoSobDemandaEmOutraCaixaOuAusente) {
  const auto r = hub(inst, {"SHARED"});
  // The file pair is spelled SOUND; the name's letter case is ignored.
  EXPECT_EQ(texto(r.objeto_do_banco("sound", 3, 5).value()), "som");
  auto falta = r.objeto_do_banco("MUSICA", 1, 18);
  ASSERT_FALSE(falta);
  EXPECT_NE(falta.error().find("MUSICA"), std::string::npos) << falta.error();
  // A bank that failed to open is tried again.
  inst.banco("MUSICA", {{.tipo = 18, .id = 1, .dados = bytes("cancao")}});
  EXPECT_EQ(texto(r.objeto_do_banco("MUSICA", 1, 18).value()), "cancao");
}

// A string list is the object of kind 4 with the given id. A missing list gives an empty vector,
// not an error.
TEST_F(Objetos, ListaDeTextosDoBancoOuDoMod) {
  {
    const auto r = hub(inst, {"SHARED"});
    EXPECT_EQ(r.lista_de_textos(1), (std::vector<Bytes>{bytes("a"), bytes("bc")}));
    EXPECT_TRUE(r.lista_de_textos(2).empty());
  }
  // The mod's copy replaces the whole list: the result is "x" alone, with nothing left of the
  // bank's "a" and "bc".
  inst.mod("m").objeto(4, 1, lista({"x"})).objeto(4, 2, Bytes{7});
  const auto r = hub(inst, {"SHARED"});
  EXPECT_EQ(r.lista_de_textos(1), std::vector<Bytes>{bytes("x")});
  // One byte: no count, so no texts.
  EXPECT_TRUE(r.lista_de_textos(2).empty());
}

// An empty erro means the bytes must be read and give textos. Otherwise the error is compared
// whole and textos is not looked at.
struct CasoLista {
  const char* titulo;
  // The second byte is the count, and the first is not part of it: {9, 0} is a valid list of no
  // texts. Each text follows as one length byte and that many bytes. So {0, 2, 1, 'a', 0, 0xE9}
  // gives "a" and an empty text, and the byte left over is ignored.
  Bytes bytes;
  std::vector<std::string> textos;
  std::string erro;
};

// Prints the title in place of the byte list when a case fails.
void PrintTo(const CasoLista& c, std::ostream* os) {
  *os << c.titulo;
}

class ListaDeTextos : public testing::TestWithParam<CasoLista> {};

// Success and refusal part at erro, and a refusal case returns before the texts are compared. The
// texts read are turned into strings first, so a mismatch prints legibly.
TEST_P(ListaDeTextos, LeOuRecusa) {
  const auto& caso = GetParam();
  auto r = engine::recursos::ler_lista_de_textos(caso.bytes);
  if (!caso.erro.empty()) {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), caso.erro);
    return;
  }
  ASSERT_TRUE(r) << r.error();
  std::vector<std::string> textos;
  for (const auto& t : *r) textos.push_back(texto(t));
  EXPECT_EQ(textos, caso.textos);
}

// Texts are numbered from 0 in the errors. In "terceira_passa_do_fim" the count is 3, "a" and "b"
// are read, then the length byte says 3 with just 'c' and 'd' left, so string 2 fails. In
// "sem_byte_de_tamanho" the bytes end after "a", so string 1 lacks even its length byte.
INSTANTIATE_TEST_SUITE_P(
    Hub, ListaDeTextos,
    testing::Values(
        CasoLista{"vazia", {}, {}, "string list without a count"},
        CasoLista{"um_byte", {9}, {}, "string list without a count"},
        CasoLista{"n_zero", {9, 0}, {}, ""},
        CasoLista{"dois", {0, 2, 1, 'a', 0, 0xE9}, {"a", ""}, ""},
        CasoLista{"sobra_ignorada", {0, 1, 2, 'a', 'b', 7, 7}, {"ab"}, ""},
        CasoLista{"terceira_passa_do_fim",
                  {0, 3, 1, 'a', 1, 'b', 3, 'c', 'd'},
                  {},
                  "string 2 runs past the end of the list"},
        CasoLista{
            "sem_byte_de_tamanho", {0, 2, 1, 'a'}, {}, "string 1 runs past the end of the list"},
        CasoLista{"primeira", {0, 255, 200}, {}, "string 0 runs past the end of the list"}),
    [](const auto& i) { return std::string(i.param.titulo); });

// Cuts at the first zero byte and drops everything from there on. Input without a zero comes back
// whole, and a leading zero or empty input gives an empty result.
TEST(Hub, TextoAteNulo) {
  using engine::recursos::texto_ate_nulo;
  EXPECT_EQ(texto_ate_nulo(Bytes{}), Bytes{});
  EXPECT_EQ(texto_ate_nulo(Bytes{0, 'a'}), Bytes{});
  EXPECT_EQ(texto_ate_nulo(Bytes{'a', 'b', 0, 'c', 0}), bytes("ab"));
  EXPECT_EQ(texto_ate_nulo(Bytes{'a', 'b'}), bytes("ab"));
}

// A name counts as existing if the data folder or a mod has a file there, subfolders included.
TEST(Hub, ExisteDado) {
  Instalacao inst;
  inst.dado("base.json", "{}").dado("idiomas/en.json", "{}");
  inst.mod("m").dado("so_mod.json", "{}");
  // A folder whose name looks like a data file, to check that only files count.
  fs::create_directories(inst.pasta_dados() / "pasta.json");
  const auto r = hub(inst);
  EXPECT_TRUE(r.existe_dado("base.json"));
  EXPECT_TRUE(r.existe_dado("idiomas/en.json"));
  EXPECT_TRUE(r.existe_dado("so_mod.json"));
  EXPECT_FALSE(r.existe_dado("nenhum.json"));
  EXPECT_FALSE(r.existe_dado("pasta.json"));
  // A name that climbs out with ".." is answered with false.
  EXPECT_FALSE(r.existe_dado("../data/base.json"));
}

// A string list cut at every length fails; one with flipped bytes (fixed seed) gives texts that lie
// inside the list, or an error.
TEST(Hub, ListaDeTextosSobreviveACortesEBytesTrocados) {
  // The five texts need 2 + 6 + 1 + 11 + 201 + 2 = 223 bytes: the two at the head, then a length
  // byte and the content for each. The last text ends where the list ends, so a cut of even one
  // byte leaves something missing.
  const Bytes inteira = lista({"alpha", "", "beta gamma", std::string(200, 'x'), "z"});
  ASSERT_TRUE(engine::recursos::ler_lista_de_textos(inteira));
  for (std::size_t n = 0; n < inteira.size(); ++n) {
    const Bytes cortada(inteira.begin(), inteira.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(engine::recursos::ler_lista_de_textos(cortada)) << "cut to " << n;
  }
  // The standard fixes this generator's sequence for a given seed, and the draws use plain
  // remainders instead of library distributions, whose results may differ between implementations.
  // A failing round can thus be repeated anywhere.
  std::mt19937 g(404);
  for (int rodada = 0; rodada < 2000; ++rodada) {
    Bytes danificada = inteira;
    // One to three changes for each round.
    for (int k = 1 + static_cast<int>(g() % 3); k > 0; --k) {
      // The mask runs from 1 to 255 and is never 0, so each step does change the byte it hits.
      danificada[g() % danificada.size()] ^= static_cast<std::uint8_t>(1 + g() % 255);
    }
    const auto r = engine::recursos::ler_lista_de_textos(danificada);
    // A refusal is a valid outcome for damaged bytes. What remains to check is a list that was
    // accepted.
    if (!r) continue;
    // Adds up what the accepted texts must have occupied: 2 bytes at the head, then a length byte
    // and the content of each. A sum above the size of the input would mean that a text was read
    // from beyond its end.
    std::size_t total = 2;
    for (const auto& t : *r) total += 1 + t.size();
    EXPECT_LE(total, danificada.size()) << "rodada " << rodada;
  }
}

}  // namespace
