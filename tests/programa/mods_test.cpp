// Mods' scripts in the program as a player starts it: a windowless run has them, their texts
// reach the run log as "[script] " lines, and hooks that do nothing leave the game unchanged.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "scripts/scripts_mods.hpp"

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; binary mode leaves line ends alone, so sizes and byte
// comparisons of saves hold. A file that cannot be opened gives an empty string and no error, so a
// caller that compares two files must also check that they are not empty.
std::string ler(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class ModsNoPrograma : public testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so no test starts the program without
  // its game folder.
  void SetUp() override { ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz() / "jogo")); }

  fs::path raiz() const { return pasta_.caminho(); }

  // mods/<nome> with a manifest listing init.lua, which holds `fonte`.
  void mod(const std::string& nome, const std::string& fonte) {
    // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. Folder
    // and manifest share it, and it comes back in the log between brackets, as in "[m]".
    fixture::gravar(raiz() / "mods" / nome / "mod.json",
                    R"({"nome": ")" + nome + R"(", "versao": "1", "scripts": ["init.lua"]})");
    fixture::gravar(raiz() / "mods" / nome / "init.lua", fonte);
  }

  // Runs the real program as a child process and waits for its result, so a test sees just the
  // exit code, the output and the files left behind.
  fixture::Execucao myrkol(const std::vector<std::string>& args) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config",
                    "--jogo",
                    (raiz() / "jogo").string(),
                    "--dados",
                    fixture::pasta_data().string(),
                    "--mods",
                    (raiz() / "mods").string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    // The game folder is given by --jogo above; the result must not depend on a variable set on
    // the machine that runs the tests.
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    // Relative save names resolve against this folder: "sem.MYK" lands in raiz(), where the tests
    // look for it.
    p.pasta = raiz();
    return fixture::executar(p);
  }

  // GoogleTest builds a new fixture object for each test, so mods and saves of one test are not
  // seen by the next.
  fixture::PastaTemporaria pasta_;
};

TEST_F(ModsNoPrograma, TextosDosScriptsNoRegistroDaExecucao) {
  // The global n is nil at the first tick and 1 afterwards, so 'tick' is printed once and not a
  // hundred times. Lua's print puts a tab between its arguments, hence "a\t1" below.
  mod("m", "print('a', 1) function depois_do_tick(e) if n == nil then n = 1 print('tick') end end");
  const auto r = myrkol({"--novo-jogo", "--tipo", "rapido", "--semente", "7", "--ticks", "100"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto ls = fixture::linhas(r.saida);
  const auto a = std::find(ls.begin(), ls.end(), "[script] [m] a\t1");
  ASSERT_NE(a, ls.end()) << r.saida;
  // The search starts at the load line, so a tick line printed before it would not count.
  EXPECT_NE(std::find(a, ls.end(), "[script] [m] tick"), ls.end()) << r.saida;
  EXPECT_EQ(ls.back(), "100 ticks: GameTime 0 -> 100");
}

TEST_F(ModsNoPrograma, GanchosVaziosDeTodosOsPassosNaoMudamOJogo) {
  const std::vector<std::string> args{"--novo-jogo", "--tipo", "completo", "--semente", "11",
                                      "--ticks",     "1000",   "--salvar", "sem.MYK"};
  const auto sem = myrkol(args);
  ASSERT_EQ(sem.codigo, 0) << sem.erro;
  std::string fonte;
  // Names from index 7 to the end each become an empty function with one parameter; the seven
  // before them stay undefined in this mod.
  for (std::size_t i = 7; i < engine::scripts::NUMERO_GANCHOS; ++i) {
    fonte += "function " + std::string(engine::scripts::NOMES_GANCHOS[i]) + "(e) end\n";
  }
  // Written only after the first run, which therefore had no mod to load.
  mod("vazio", fonte);
  std::vector<std::string> com_args = args;
  // The save name must stay the last argument: it is the only thing replaced, so both runs share
  // kind, seed and tick count.
  com_args.back() = "com.MYK";
  const auto com = myrkol(com_args);
  ASSERT_EQ(com.codigo, 0) << com.erro;
  EXPECT_EQ(com.saida.find("[script]"), std::string::npos) << com.saida;
  const std::string a = ler(raiz() / "sem.MYK");
  // The size is checked because ler gives "" for a missing file, and two missing saves would
  // compare equal.
  EXPECT_EQ(a.size(), 48'386u);
  // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing two binary saves of 48
  // KB.
  EXPECT_TRUE(ler(raiz() / "com.MYK") == a);
}

TEST_F(ModsNoPrograma, ModQueFalhaAoCarregarNaoParaOJogo) {
  // This loop never ends by itself; only the limit on a call can stop it, and "b" and the five
  // ticks must still run.
  mod("a", "while true do end");
  mod("b", "print('b ok')");
  const auto r = myrkol({"--novo-jogo", "--semente", "3", "--ticks", "5"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto ls = fixture::linhas(r.saida);
  EXPECT_NE(std::find(ls.begin(), ls.end(),
                      "[script] [a] script turned off: runtime error: limit exceeded (1000000 "
                      "instructions or 250 ms per call)"),
            ls.end())
      << r.saida;
  EXPECT_NE(std::find(ls.begin(), ls.end(), "[script] [b] b ok"), ls.end()) << r.saida;
}

// The mods' state file beside a save: written exactly, read back after ao_iniciar, deleted when
// no mod has data, ignored (with its line) when it belongs to another save.
TEST_F(ModsNoPrograma, EstadoDosModsAoLadoDoSave) {
  // Shared by both versions of the mod. The table that ao_salvar returns comes back as d, so {a =
  // 1} prints "carregar", a tab and 1.
  const std::string hooks =
      "function ao_iniciar() print('iniciar') end "
      "function ao_carregar(d) print('carregar', d.a) end ";
  mod("m", hooks + "function ao_salvar() return {a = 1} end");
  const auto salvo = myrkol({"--novo-jogo", "--semente", "5", "--ticks", "100", "--salvar", "S"});
  ASSERT_EQ(salvo.codigo, 0) << salvo.erro;
  // The comparison is exact: two-space indents, sorted keys and no newline at the end. "tempo" is
  // 100 because the new game ran 100 ticks from 0.
  EXPECT_EQ(ler(raiz() / "S.mods.json"),
            "{\n  \"api\": \"1.0\",\n  \"formato\": \"myrkol-vantel/estado-dos-mods\",\n  "
            "\"mods\": {\n    \"m\": {\n      \"a\": 1\n    }\n  },\n  \"tempo\": 100\n}");

  const auto lido = myrkol({"--save", "S", "--ticks", "1"});
  ASSERT_EQ(lido.codigo, 0) << lido.erro;
  const auto ls = fixture::linhas(lido.saida);
  const auto iniciar = std::find(ls.begin(), ls.end(), "[script] [m] iniciar");
  ASSERT_NE(iniciar, ls.end()) << lido.saida;
  // Searching from the ao_iniciar line onward is what checks the order of the two hooks.
  EXPECT_NE(std::find(iniciar, ls.end(), "[script] [m] carregar\t1"), ls.end()) << lido.saida;

  // Any "api" is read; a "tempo" of another save is not, and no hook runs.
  auto arquivo = nlohmann::json::parse(ler(raiz() / "S.mods.json"));
  arquivo["api"] = "9.9";
  fixture::gravar(raiz() / "S.mods.json", arquivo.dump());
  EXPECT_NE(myrkol({"--save", "S", "--ticks", "1"}).saida.find("[script] [m] carregar\t1"),
            std::string::npos);
  // Replaces S with a save at time 1600, so the 1500 written into the state file below no longer
  // matches it.
  ASSERT_EQ(myrkol({"--novo-jogo", "--ticks", "1600", "--salvar", "S"}).codigo, 0);
  arquivo = nlohmann::json::parse(ler(raiz() / "S.mods.json"));
  arquivo["tempo"] = 1500;
  fixture::gravar(raiz() / "S.mods.json", arquivo.dump());
  const auto outro = myrkol({"--save", "S", "--ticks", "1"});
  ASSERT_EQ(outro.codigo, 0) << outro.erro;
  const auto lo = fixture::linhas(outro.saida);
  EXPECT_NE(std::find(lo.begin(), lo.end(),
                      "[mods] S.mods.json: it belongs to another save (time 1500, the save has "
                      "1600); mod state ignored"),
            lo.end())
      << outro.saida;
  EXPECT_EQ(outro.saida.find("carregar"), std::string::npos) << outro.saida;

  // A save in which no mod returns data deletes the file.
  mod("m", hooks + "function ao_salvar() return nil end");
  // S.mods.json from the step above is still on disk, so its absence afterwards means that it was
  // deleted, not merely never written.
  ASSERT_EQ(myrkol({"--novo-jogo", "--ticks", "10", "--salvar", "S"}).codigo, 0);
  EXPECT_FALSE(fs::exists(raiz() / "S.mods.json"));
  EXPECT_TRUE(fs::exists(raiz() / "S"));
}

}  // namespace
