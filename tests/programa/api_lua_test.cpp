// The game API through the program as a player starts it: a windowless run with mod "m", whose
// hooks read the game through their state object and log what they see as "[script] " lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/mods.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"

namespace {

namespace fs = std::filesystem;

class ApiLuaNoPrograma : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz() / "jogo")); }

  fs::path raiz() const { return pasta_.caminho(); }

  // A windowless run with mod "m" holding `fonte` (without it when `fonte` is empty); its output
  // lines.
  std::vector<std::string> rodar(const std::string& fonte, const std::vector<std::string>& args) {
    fs::remove_all(raiz() / "mods" / "m");
    if (!fonte.empty()) fixture::escrever_mod(raiz() / "mods", "m", fonte);
    const fixture::Execucao r = executar(args);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    return fixture::linhas(r.saida);
  }

  // A windowless run with the mods folder as it is.
  fixture::Execucao executar(const std::vector<std::string>& args) {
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
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.pasta = raiz();
    return fixture::executar(p);
  }

  fixture::PastaTemporaria pasta_;
};

bool tem(const std::vector<std::string>& linhas, const std::string& linha) {
  return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

std::string juntas(const std::vector<std::string>& linhas) {
  std::string s;
  for (const std::string& l : linhas) s += l + "\n";
  return s;
}

TEST_F(ApiLuaNoPrograma, LeiturasNosGanchos) {
  const auto linhas =
      rodar("function ao_iniciar(e) print(pcall(e.tempo)) print(e:dimensoes('superficie')) end",
            {"--novo-jogo", "--tipo", "rapido", "--semente", "7", "--ticks", "3"});
  EXPECT_TRUE(tem(linhas,
                  "[script] [m] false\tbad argument `self` to `Estado.tempo`: error converting Lua "
                  "missing argument to userdata"))
      << juntas(linhas);
  EXPECT_TRUE(tem(linhas, "[script] [m] 128\t64")) << juntas(linhas);

  const auto experimental =
      rodar("function ao_iniciar(e) print(e:tipo_jogo()) end",
            {"--novo-jogo", "--tipo", "experimental", "--semente", "7", "--ticks", "1"});
  EXPECT_TRUE(tem(experimental, "[script] [m] experimental")) << juntas(experimental);
}

TEST_F(ApiLuaNoPrograma, ObjetoGuardadoDesligaOModEOJogoSegue) {
  const auto linhas = rodar(
      "function ao_iniciar(e) guardado = e end "
      "function depois_do_tick(e) print('tick', e:tempo()) guardado:tempo() end",
      {"--novo-jogo", "--tipo", "rapido", "--semente", "7", "--ticks", "50"});
  EXPECT_TRUE(tem(linhas, "[script] [m] tick\t1")) << juntas(linhas);
  EXPECT_TRUE(tem(linhas,
                  "[script] [m] script turned off in depois_do_tick: a destructed callback or "
                  "destructed userdata method was called"))
      << juntas(linhas);
  EXPECT_FALSE(tem(linhas, "[script] [m] tick\t2")) << juntas(linhas);
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.back(), "50 ticks: GameTime 0 -> 50");
}

TEST_F(ApiLuaNoPrograma, AcoesRecusadasNoRegistro) {
  const auto linhas = rodar(
      "function depois_do_tick(e) "
      "  if e:tempo() == 1 then e:comecar_chuva() e:comecar_chuva() end "
      "  if e:tempo() == 2 then e:terminar_jogo('derrota') e:terminar_jogo('derrota') end "
      "end",
      {"--novo-jogo", "--tipo", "rapido", "--semente", "7", "--ticks", "4"});
  EXPECT_TRUE(tem(linhas, "[script] [m] ComecarChuva refused: it is already raining"))
      << juntas(linhas);
  EXPECT_TRUE(tem(linhas,
                  "[script] [m] TerminarJogo { vitoria: false } refused: the game is "
                  "already over"))
      << juntas(linhas);
}

// Mod menus on their keys: each key listed once at the start, a game shortcut on stderr (an
// accelerator only without Alt), the first of two mods on one key opening; --menu runs an item
// by its number, a separator's text being "-".
TEST_F(ApiLuaNoPrograma, MenusDeModsNasTeclas) {
  const auto mod = [&](const char* nome, const std::string& menu) {
    fixture::escrever_mod(
        raiz() / "mods", nome,
        "definir_menu" + menu + " function ao_menu(n, texto) print(n, '[' .. texto .. ']') end");
  };
  mod("a", "{titulo = 'Clima', tecla = 'F12', itens = {'Chuva', '-', 'Sol'}}");
  mod("b", "{titulo = 'Outro', tecla = 'shift + f12', itens = {'x'}}");
  mod("c", "{titulo = 'Mesmo', tecla = 'f12', itens = {'y'}}");
  mod("d", "{titulo = 'Alt', tecla = 'Alt+F5', itens = {'z'}}");
  mod("e", "{titulo = 'Novo', tecla = 'Ctrl+N', itens = {'w'}}");
  const std::vector<std::string> jogo{"--novo-jogo", "--semente", "3", "--ticks", "1"};
  const auto com = [&](const std::vector<std::string>& mais) {
    auto args = jogo;
    args.insert(args.end(), mais.begin(), mais.end());
    return executar(args);
  };

  auto r = com({"--menu", "mod@F12#+2"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto linhas = fixture::linhas(r.saida);
  for (const char* l : {"[script] [a] menu \"Clima\" on the key F12",
                        "[script] [b] menu \"Outro\" on the key Shift+f12",
                        "[script] [c] menu \"Mesmo\" on the key f12",
                        "[script] [d] menu \"Alt\" on the key Alt+F5", "[script] [a] 2\t[-]"})
    EXPECT_TRUE(tem(linhas, l)) << l << "\n" << r.saida;
  EXPECT_EQ(r.erro,
            "[script] [e] the key Ctrl+N is already a game shortcut; the menu does not open with "
            "it\n");
  EXPECT_FALSE(r.saida.find("[script] [c] 2") != std::string::npos) << r.saida;

  // An item past the list reaches the mod with an empty text.
  r = com({"--menu", "mod@Shift+F12#7"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_TRUE(tem(fixture::linhas(r.saida), "[script] [b] 7\t[]")) << r.saida;
}

// A mod that edits the game every tick (food, stones, ants in and out, scent, castes, speed,
// drawing from its own generator), queues actions and saves a counter: two runs save the same
// game, and not the game of a run without it.
TEST_F(ApiLuaNoPrograma, JogoComModSeRepete) {
#if defined(__SANITIZE_ADDRESS__)
  const std::string ticks = "300";
#else
  const std::string ticks = "3000";
#endif
  const std::string fonte = R"(
local n = 0
local function r(a, b) return math.random(a, b) end
function depois_do_tick(e)
  n = n + 1
  local x, y = r(0, 127), r(0, 63)
  e:colocar_comida('superficie', x, y)
  e:tirar_comida('superficie', r(0, 127), r(0, 63))
  e:colocar_comida('ninho_preto', r(0, 63), r(1, 63))
  e:colocar_pedra(r(0, 127), r(0, 63))
  e:colocar_formiga('preta', r(0, 127), r(0, 63), 'soldado')
  e:por_formiga('ninho_vermelho', 'preta', r(0, 63), r(0, 63), 'macho', r(0, 19))
  e:remover_formiga('superficie', x, y)
  e:depositar_cheiro('alarme', x, y)
  e:tirar_cheiro('trilha_preta', r(0, 127), r(0, 63))
  if n % 100 == 0 then
    e:definir_castas(r(0, 10), r(1, 10), math.random())
    e:definir_comportamento(math.random(), 1, math.random())
    e:definir_velocidade(n % 4)
  end
  if n % 250 == 0 then
    e:guardar_rainhas('vermelha', 1)
    e:saude_colonia('preta', r(50, 100))
    e:povoar_patch('preta', r(0, 11), r(0, 15), r(0, 255))
    e:latir()
    e:comecar_chuva()
  end
end
function ao_salvar(e) return {ticks = n, comida = e:comida_superficie()} end
)";
  const auto salvar = [&](const std::string& arquivo) {
    return std::vector<std::string>{"--novo-jogo", "--tipo", "completo", "--semente", "7",
                                    "--ticks",     ticks,    "--salvar", arquivo};
  };
  const auto ler = [&](const std::string& arquivo) { return fixture::ler_texto(raiz() / arquivo); };
  const auto linhas = rodar(fonte, salvar("a.MYK"));
  EXPECT_EQ(juntas(linhas).find("turned off"), std::string::npos) << juntas(linhas);
  const std::string a = ler("a.MYK");
  const std::string a_mods = ler("a.MYK.mods.json");
  ASSERT_FALSE(a.empty());
  rodar(fonte, salvar("b.MYK"));
  EXPECT_TRUE(ler("b.MYK") == a);
  EXPECT_EQ(ler("b.MYK.mods.json"), a_mods);
  rodar("", salvar("c.MYK"));
  EXPECT_FALSE(ler("c.MYK") == a);
}

}  // namespace
