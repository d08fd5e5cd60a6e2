// The game API's scents: reads by yard cell, laying and taking with the smoothing around the map
// cell (the Part's worked numbers with cheiro_somar 100), clearing, and positions outside.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixture/api_lua.hpp"
#include "rules/estado/estado.hpp"

namespace {

// A mod whose tables lay and take 100 units of scent.
fixture::ModLua com_cem() {
  auto t = std::make_shared<engine::scripts::TabelasScripts>(*fixture::tabelas_scripts());
  t->experimental.regras.cheiro_somar = 100;
  t->experimental.regras.cheiro_tirar = 100;
  return fixture::ModLua("", engine::scripts::LIMITES_PADRAO, std::move(t));
}

// The map cell (cx, cy) and its four neighbours, then a diagonal one, read by yard cell.
std::string cruz(int cx, int cy) {
  const auto ler = [](int x, int y) {
    return "e:cheiro('alarme', " + std::to_string(2 * x) + ", " + std::to_string(2 * y) + ")";
  };
  return ler(cx, cy) + ", " + ler(cx, cy - 1) + ", " + ler(cx + 1, cy) + ", " + ler(cx, cy + 1) +
         ", " + ler(cx - 1, cy) + ", " + ler(cx + 1, cy + 1);
}

TEST(Cheiros, DepositarSuavizaAoRedor) {
  auto m = com_cem();
  EXPECT_EQ(m.avaliar("e:depositar_cheiro('alarme', 21, 21), " + cruz(10, 10)),
            "true, 28, 6, 6, 6, 6, 0");
  EXPECT_EQ(m.estado.PherMapA.ler(10, 10), 28);
  auto canto = com_cem();
  EXPECT_EQ(canto.avaliar("e:depositar_cheiro('alarme', 0, 0), e:cheiro('alarme', 0, 0), "
                          "e:cheiro('alarme', 2, 0), e:cheiro('alarme', 0, 2)"),
            "true, 26, 6, 6");
  // Saturated at 255 before the smoothing; at 0 the take writes 0 and still smooths.
  auto cheio = com_cem();
  cheio.estado.PherMapBN.escrever(10, 10, 250);
  EXPECT_EQ(cheio.avaliar("e:depositar_cheiro('ninho_preto', 20, 20), "
                          "e:cheiro('ninho_preto', 20, 20)"),
            "true, 71");
  auto vazio = com_cem();
  vazio.estado.PherMapRT.escrever(11, 10, 100);
  EXPECT_EQ(vazio.avaliar("e:tirar_cheiro('trilha_vermelha', 20, 20), "
                          "e:cheiro('trilha_vermelha', 20, 20)"),
            "true, 12");
  // The shipped tables lay 64.
  fixture::ModLua n;
  EXPECT_EQ(n.avaliar("e:depositar_cheiro('trilha_preta', 21, 21), " +
                      std::string("e:cheiro('trilha_preta', 21, 21)")),
            "true, 18");
}

TEST(Cheiros, LeituraLimpezaEForaDoQuintal) {
  fixture::ModLua m;
  m.estado.PherMapRN.escrever(63, 5, 77);
  m.estado.PherMapRN.escrever(5, 5, 9);
  m.estado.PherMapRN.escrever(6, 5, 8);
  EXPECT_EQ(m.avaliar("e:cheiro('ninho_vermelho', 126, 10), e:cheiro('ninho_vermelho', 127, 11), "
                      "e:cheiro('ninho_vermelho', 128, 10), e:cheiro('ninho_vermelho', 0, -1)"),
            "77, 77, nil, nil");
  EXPECT_EQ(m.avaliar("e:limpar_cheiro('ninho_vermelho', 10, 10), e:cheiro('ninho_vermelho', 11, "
                      "11), e:cheiro('ninho_vermelho', 12, 10)"),
            "true, 0, 8");
  EXPECT_EQ(
      m.avaliar("e:cheiro('Alarme', 200, 5)"),
      R"(error: runtime error: unknown scent: Alarme (use "ninho_preto", "trilha_preta", "ninho_vermelho", "trilha_vermelha" or "alarme"))");
  // Outside the yard: false, no smoothing and no tables asked.
  m.script().estado_lua.contexto()->dados.tabelas.reset();
  const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
  EXPECT_EQ(m.avaliar("e:depositar_cheiro('alarme', 200, 5), e:tirar_cheiro('alarme', 5, 64), "
                      "e:limpar_cheiro('alarme', -1, 5), e:depositar_cheiro('alarme', 2^40, 0)"),
            "false, false, false, false");
  EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes);
  EXPECT_EQ(m.avaliar("e:depositar_cheiro('alarme', 5, 5)"), "error: runtime error: no context");
}

}  // namespace
