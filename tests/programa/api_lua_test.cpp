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

  // A windowless run with mod "m" holding `fonte`; its output lines.
  std::vector<std::string> rodar(const std::string& fonte, const std::vector<std::string>& args) {
    fixture::escrever_mod(raiz() / "mods", "m", fonte);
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
    const fixture::Execucao r = fixture::executar(p);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    return fixture::linhas(r.saida);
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

}  // namespace
