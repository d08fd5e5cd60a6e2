// Loading the mods' scripts: entries, the read of every mod before any state, one state per mod
// shared by its scripts, and a mod switched off while loading with its line and message.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "apoio_scripts.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "recursos/recursos.hpp"
#include "scripts.hpp"

namespace {

using namespace apoio_scripts;
namespace fs = std::filesystem;

// The full text expected when a script runs past the default limits, which the loading helper uses
// unless told otherwise.
constexpr const char* LIMITE =
    "runtime error: limit exceeded (1000000 instructions or 250 ms per call)";

TEST(CarregarScripts, EntradasRecusadasEAceitas) {
  fixture::PastaTemporaria pasta;
  fixture::gravar(pasta.caminho() / "lib" / "util.lua", "return 1");
  fixture::gravar(pasta.caminho() / "init.lua", "return 2");
  // The file exists under this very name, so its refusal below comes from the ending and not from
  // a missing file.
  fixture::gravar(pasta.caminho() / "init.LUA", "return 3");
  const engine::recursos::ModCarregado m{"m", "1", {}, {}, pasta.caminho()};
  // Covers a wrong ending, a leading ".", a climb out of the folder, an absolute path and a drive
  // letter. They share one message, which quotes the entry.
  for (const char* ruim :
       {"init.LUA", "./init.lua", "../x.lua", "/x.lua", "C:/x.lua", "x.lua.txt", "x.lu"}) {
    const auto r = sc::ler_script(m, ruim);
    ASSERT_FALSE(r) << ruim;
    EXPECT_EQ(r.error(), fmt::format("invalid script path: {} (relative to the mod, without '..', "
                                     "ending in .lua)",
                                     ruim));
  }
  // Both separators part the pieces; empty and "." pieces after the first are skipped.
  for (const char* bom : {"lib\\util.lua", "lib/util.lua", "lib//./util.lua"}) {
    const auto r = sc::ler_script(m, bom);
    ASSERT_TRUE(r) << bom << ": " << r.error();
    // The script keeps the entry as the mod wrote it, separators and extra pieces included; only
    // the lookup of the file uses the cleaned path.
    EXPECT_EQ(*r, (sc::Script{bom, "return 1"}));
  }
}

// Links out of the mod's folder are refused before anything is read (one to /dev/zero would read
// without end), and only a regular file is read: a FIFO would block the game's start.
TEST(CarregarScripts, LigacoesParaForaEArquivosQueNaoSaoRegulares) {
  // A second folder outside the mod, so that the link to it leads to a readable file and only its
  // location can be the reason for refusal.
  fixture::PastaTemporaria fora;
  fixture::gravar(fora.caminho() / "x.lua", "return 1");
  fixture::PastaTemporaria pasta;
  fixture::gravar(pasta.caminho() / "dentro.lua", "return 2");
  fs::create_symlink(fora.caminho() / "x.lua", pasta.caminho() / "liga.lua");
  fs::create_symlink("/dev/zero", pasta.caminho() / "zero.lua");
  // This link stays inside the mod's folder and must be accepted: it is the target that counts,
  // not the fact of being a link.
  fs::create_symlink(pasta.caminho() / "dentro.lua", pasta.caminho() / "atalho.lua");
  fs::create_directory(pasta.caminho() / "pasta.lua");
  ASSERT_EQ(mkfifo((pasta.caminho() / "fila.lua").c_str(), 0600), 0);
  const engine::recursos::ModCarregado m{"m", "1", {}, {}, pasta.caminho()};
  // Errors found after the path check name the whole path of the file, while the path check itself
  // quotes only the entry.
  const auto caminho = [&](const char* nome) {
    return engine::recursos::texto_do_caminho(pasta.caminho() / nome);
  };
  const std::pair<const char*, std::string> recusados[] = {
      {"liga.lua",
       "invalid script path: liga.lua (relative to the mod, without '..', ending in "
       ".lua)"},
      {"zero.lua",
       "invalid script path: zero.lua (relative to the mod, without '..', ending in "
       ".lua)"},
      {"pasta.lua", caminho("pasta.lua") + ": not a regular file"},
      {"fila.lua", caminho("fila.lua") + ": not a regular file"},
      {"falta.lua", caminho("falta.lua") + ": No such file or directory"},
  };
  // A read that tried to open the FIFO would hang on this loop rather than fail, as nothing ever
  // writes to it.
  for (const auto& [entrada, erro] : recusados) {
    const auto r = sc::ler_script(m, entrada);
    ASSERT_FALSE(r) << entrada;
    EXPECT_EQ(r.error(), erro);
  }
  const auto r = sc::ler_script(m, "atalho.lua");
  ASSERT_TRUE(r) << r.error();
  // The text comes from the target, but the script is named after the link.
  EXPECT_EQ(*r, (sc::Script{"atalho.lua", "return 2"}));
}

// A hub over an installation whose data folder is the shipped one.
engine::recursos::Recursos hub(const fixture::Instalacao& inst,
                               const fs::path& dados = fixture::pasta_data()) {
  auto r = engine::recursos::Recursos::novo(inst.pasta_jogo(), {}, dados, inst.pasta_mods(), {});
  EXPECT_TRUE(r) << r.error();
  return std::move(r).value();
}

// Three mods cover the cases: one without scripts, one that loads and one with a bad entry. The
// result has three outcomes: an error, a success that holds nothing, and a success with the loaded
// scripts.
TEST(CarregarScripts, SemScriptsNadaECarregaSoOsModsComScripts) {
  fixture::Instalacao inst;
  inst.mod("a");  // no scripts
  // Without a script the tables are not even loaded: an empty data folder does not fail.
  const auto nada = sc::carregar_scripts(hub(inst, inst.pasta_dados()), sc::LIMITES_PADRAO);
  ASSERT_TRUE(nada) << nada.error();
  // Success with nothing inside: no mod has a script, which is not a failure.
  EXPECT_FALSE(*nada);

  inst.mod("b").manifesto("b", "1", {}, {"um.lua", "dois.lua"});
  // x is a global, and the second script prints it. The expected "dois\t1" thus shows both the
  // order of the manifest and the shared state.
  fixture::gravar(inst.pasta_mods() / "b" / "um.lua", "x = 1 print('um')");
  fixture::gravar(inst.pasta_mods() / "b" / "dois.lua", "print('dois', x)");
  inst.mod("c").manifesto("c", "1", {}, {"ok.lua", "../fora.lua"});
  fixture::gravar(inst.pasta_mods() / "c" / "ok.lua", "print('ran')");
  // The same empty data folder that passed above now fails, because there are scripts and the
  // tables are needed.
  const auto sem_tabelas = sc::carregar_scripts(hub(inst, inst.pasta_dados()), sc::LIMITES_PADRAO);
  ASSERT_FALSE(sem_tabelas);

  const auto r = sc::carregar_scripts(hub(inst), sc::LIMITES_PADRAO);
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(*r);
  const sc::ScriptsMods& s = **r;
  // Only b is kept: a has no scripts and c was turned off.
  ASSERT_EQ(s.scripts.size(), 1u);
  EXPECT_EQ(s.scripts[0].nome, "b");
  EXPECT_TRUE(s.scripts[0].ativo);
  // c's bad second entry runs none of its scripts, not even the first.
  EXPECT_EQ(s.registros, (std::vector<std::string>{
                             "[b] um",
                             "[b] dois\t1",
                             "[c] script turned off: invalid script path: ../fora.lua (relative "
                             "to the mod, without '..', ending in .lua)",
                         }));
  // The player's message says only which mod was turned off; the reason goes to the log.
  EXPECT_EQ(s.mensagens,
            (std::vector<sc::MensagemMod>{{"Mod c: script turned off by an error", std::nullopt}}));
}

// A byte order mark or a "#" first line is not skipped but fails as a syntax error, and a chunk
// with the binary signature is refused because only text is allowed. The pcall row shows that a
// script cannot catch the limit and carry on. The __tostring row shows that describing the error
// cannot hang either: it falls back to the type of the value.
TEST(CarregarScripts, FalhasAoCarregarDesligamOModComUmaLinha) {
  struct Caso {
    std::string fonte;
    std::string erro;  // the text after "[m] script turned off: "
  };
  const Caso casos[] = {
      {"\xEF\xBB\xBFprint(1)", "m/init.lua:1: unexpected symbol near '<\\239>'"},
      {"#!/usr/bin/lua\nprint(1)", "m/init.lua:1: unexpected symbol near '#'"},
      {"\x1BLua", "attempt to load a binary chunk (mode is 't')"},
      {"error('x')", "m/init.lua:1: x"},
      {"while true do end", LIMITE},
      {"pcall(function() while true do end end)", LIMITE},
      {"error(setmetatable({}, {__tostring = function() while true do end end}))",
       "(error object is a table value)"},
      {"error(12.5)", "12.5"},
      {"error()", "(error object is a nil value)"},
  };
  for (const Caso& c : casos) {
    const sc::ScriptsMods s = carregar({mod("m", c.fonte)});
    // A mod that fails while loading leaves no entry, so no hook of it can be called later.
    EXPECT_TRUE(s.scripts.empty()) << c.fonte;
    EXPECT_EQ(s.registros, (std::vector<std::string>{"[m] script turned off: " + c.erro}))
        << c.fonte;
    EXPECT_EQ(
        s.mensagens,
        (std::vector<sc::MensagemMod>{{"Mod m: script turned off by an error", std::nullopt}}));
  }
}

TEST(CarregarScripts, OQueOScriptProduziuAntesDeFalharChegaAoJogo) {
  // Level 0 in error('x', 0) keeps Lua from adding the file and line, so the log shows a bare x.
  const sc::ScriptsMods s = carregar({
      mod("m", "print('antes') mostrar_mensagem('oi') avancar_ticks(10) error('x', 0)"),
      mod("n", "print('n carregou')"),
  });
  ASSERT_EQ(s.scripts.size(), 1u);
  // The lines stand in the order they happened, and the failure of m does not stop n from loading.
  EXPECT_EQ(s.registros,
            (std::vector<std::string>{"[m] antes", "[m] script turned off: x", "[n] n carregou"}));
  EXPECT_EQ(s.mensagens,
            (std::vector<sc::MensagemMod>{{"oi", std::nullopt},
                                          {"Mod m: script turned off by an error", std::nullopt}}));
  // An action queued before the error is kept too, labeled with the mod that asked for it.
  EXPECT_EQ(s.acoes, (std::vector<sc::AcaoDeMod>{{"m", sc::AvancarTicks{10}}}));
}

// A global set by one script is seen by the next script of the same mod, and by its hooks after
// loading, but reads as nil in another mod. MOD_NOME differs per mod, and print and registrar are
// the same function.
TEST(CarregarScripts, ScriptsDeUmModPartilhamOEstadoModsNao) {
  Jogo j({
      mod("a", {{"um.lua", "segredo = 'a' function antes_do_tick() print(segredo, MOD_NOME) end"},
                {"dois.lua", "print(segredo) print(print == registrar)"}}),
      mod("b", "function antes_do_tick() print(segredo, MOD_NOME) end"),
  });
  EXPECT_EQ(j.scripts.registros, (std::vector<std::string>{"[a] a", "[a] true"}));
  // Only the lines of the hook appear, since the call clears the log left by loading. The tab is
  // what print puts between its two values.
  EXPECT_EQ(j.chamar(sc::Gancho::antes_do_tick),
            (std::vector<std::string>{"[a] a\ta", "[b] nil\tb"}));
}

TEST(CarregarScripts, CadaScriptTemOProprioOrcamento) {
  // Each loop takes some 600,000 instructions: two in one call would pass the limit.
  const std::string meio = "local n = 0 for i = 1, 200000 do n = n + i end print(n)";
  const sc::ScriptsMods s = carregar({mod("m", {{"um.lua", meio}, {"dois.lua", meio}})});
  EXPECT_EQ(s.scripts.size(), 1u);
  // The sum of 1 to 200000 is 200000 * 200001 / 2 = 20000100000. Seeing it twice proves that both
  // loops ran to the end.
  EXPECT_EQ(s.registros, (std::vector<std::string>{"[m] 20000100000", "[m] 20000100000"}));
}

TEST(CarregarScripts, GanchosDescobertosAoCarregar) {
  // A global counts as a hook if it holds a function, whoever wrote it, so the built-in print will
  // do. ao_menu holds a number and is passed over without an error.
  const sc::ScriptsMods s = carregar({mod("m",
                                          "ao_iniciar = print  antes_quintal = function() end "
                                          "depois_conselhos = function() end  ao_menu = 3")});
  ASSERT_EQ(s.scripts.size(), 1u);
  const auto& g = s.scripts[0].ganchos;
  std::vector<std::size_t> ligados;
  // Walks the slots upward, so the positions come out sorted and can be compared with a fixed
  // list: three functions, three positions.
  for (std::size_t i = 0; i < g.size(); ++i)
    if (g[i]) ligados.push_back(i);
  EXPECT_EQ(ligados, (std::vector<std::size_t>{0, 7, 32}));
}

}  // namespace
