// The game API's queued actions: the checks of each method in its order with their texts, the
// action queued with its fields, and the queue of one hook call with its 200 places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture/api_lua.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace sc = engine::scripts;

// Each row is one Lua expression run on a mod of its own, with the text it must answer and the
// single action it may queue. Two tests feed such rows to conferir, which also compares the
// state's bytes before and after, so an action carried out at once instead of waiting in the queue
// would fail its row. The last test uses no rows and runs whole hook calls, because the limit of
// 200 is counted per call.
struct Caso {
  std::string linha;
  std::string resultado;  // the answer, or the error
  // Left empty, it demands that nothing was queued, so rows that expect an error simply omit it.
  std::string acao = "";  // the queued action's description, when one was queued
};

// The outer parentheses delimit the raw string; the inner pair is part of the message.
const std::string COR = R"((use "preta" or "vermelha"))";

void conferir(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    // A new mod per row starts with an empty queue; with a shared one, the size check of 1 would
    // also count the actions of earlier rows.
    fixture::ModLua m;
    const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
    EXPECT_EQ(m.avaliar(c.linha), c.resultado) << c.linha;
    const auto acoes = m.acoes();
    if (c.acao.empty()) {
      EXPECT_TRUE(acoes.empty()) << c.linha;
    } else {
      // ASSERT leaves conferir at once, so acoes[0] is not read from an empty list; the rows after
      // the failing one are then not run.
      ASSERT_EQ(acoes.size(), 1u) << c.linha;
      EXPECT_EQ(acoes[0].mod, "m");
      EXPECT_EQ(acoes[0].acao.descrever(), c.acao) << c.linha;
    }
    // Queuing reads and changes nothing of the game.
    EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes) << c.linha;
  }
}

// The count is checked before the color: 'roxa' with 500 reports n, while 'roxa' with 5 reports
// the color. Both ends of a range are accepted, and the fraction is cut before the range check, so
// 100.7 passes as 100. The conversion error names argument #2 because the colon call passes e as
// #1.
TEST(Acoes, DeColonia) {
  conferir({
      {"e:criar_reprodutores('vermelha', 200)", "true",
       "CriarReprodutores { cor: Vermelha, n: 200 }"},
      {"e:criar_reprodutores('preta', 201)",
       "error: runtime error: criar_reprodutores: n outside 1..200: 201"},
      {"e:criar_reprodutores('preta', 0)",
       "error: runtime error: criar_reprodutores: n outside 1..200: 0"},
      {"e:criar_reprodutores('roxa', 500)",
       "error: runtime error: criar_reprodutores: n outside 1..200: 500"},
      {"e:criar_reprodutores('roxa', 5)", "error: runtime error: unknown color: roxa " + COR},
      {"e:armar_revoada('preta')", "true", "ArmarRevoada(Preta)"},
      {"e:armar_revoada('Preta')", "error: runtime error: unknown color: Preta " + COR},
      {"e:guardar_rainhas('preta', 1)", "true", "GuardarRainhas { cor: Preta, n: 1 }"},
      {"e:guardar_rainhas('vermelha', 100)", "true", "GuardarRainhas { cor: Vermelha, n: 100 }"},
      {"e:guardar_rainhas('preta', 101)",
       "error: runtime error: guardar_rainhas: n outside 1..100: 101"},
      {"e:saude_colonia('preta', 0)", "true", "SaudeColonia { cor: Preta, v: 0 }"},
      {"e:saude_colonia('preta', 100.7)", "true", "SaudeColonia { cor: Preta, v: 100 }"},
      {"e:saude_colonia('preta', -1)",
       "error: runtime error: saude_colonia: valor outside 0..100: -1"},
      {"e:saude_colonia({}, 5)",
       "error: bad argument #2 to `Estado.saude_colonia`: error converting Lua table to text "
       "(expected a string or a number)"},
  });
}

// povoar_patch checks the position first: 'roxa' at (12, 0) with 300 reports the patch, not the
// color or n. por_formiga_leao checks x before y, so (0, 0) reports x. Surplus arguments are
// ignored, as in comecar_chuva(1, 2, {}), and terminar_jogo compares the whole text, so a trailing
// space is refused.
TEST(Acoes, DoQuintalEDoJogo) {
  const std::string PATCH = "patch outside the yard ";
  conferir({
      {"e:comecar_chuva(1, 2, {})", "true", "ComecarChuva"},
      {"e:parar_chuva()", "true", "PararChuva"},
      {"e:menino_cortar_grama()", "true", "MeninoCortarGrama"},
      {"e:menino_inseticida()", "true", "MeninoInseticida"},
      {"e:trazer_gato()", "true", "TrazerGato"},
      {"e:latir()", "true", "Latir"},
      {"e:trazer_aranha()", "true", "TrazerAranha"},
      {"e:matar_amarela()", "true", "MatarAmarela"},
      {"e:avancar_licao()", "true", "AvancarLicao"},
      {"e:misterio()", "true", "Misterio"},
      {"e:povoar_patch('preta', 3, 4, 10)", "true",
       "PovoarPatch { cor: Preta, x: 3, y: 4, n: 10 }"},
      {"e:povoar_patch('vermelha', 11, 15, 255)", "true",
       "PovoarPatch { cor: Vermelha, x: 11, y: 15, n: 255 }"},
      {"e:povoar_patch('preta', 0, 0, 0)", "true", "PovoarPatch { cor: Preta, x: 0, y: 0, n: 0 }"},
      {"e:povoar_patch('preta', 0, 0, 256)",
       "error: runtime error: povoar_patch: n outside 0..255: 256"},
      {"e:povoar_patch('preta', -1, 0, 10)",
       "error: runtime error: povoar_patch: " + PATCH + "(-1, 0); use x 0..11 and y 0..15"},
      {"e:povoar_patch('roxa', 12, 0, 300)",
       "error: runtime error: povoar_patch: " + PATCH + "(12, 0); use x 0..11 and y 0..15"},
      {"e:povoar_patch('Preta', 1, 1, 1)", "error: runtime error: unknown color: Preta " + COR},
      {"e:trocar_patch(11, 15)", "true", "TrocarPatch { x: 11, y: 15 }"},
      {"e:trocar_patch(0, 16)",
       "error: runtime error: trocar_patch: " + PATCH + "(0, 16); use x 0..11 and y 0..15"},
      {"e:por_formiga_leao(1, 1)", "true", "PorFormigaLeao { x: 1, y: 1 }"},
      {"e:por_formiga_leao(126, 62)", "true", "PorFormigaLeao { x: 126, y: 62 }"},
      {"e:por_formiga_leao(127, 5)",
       "error: runtime error: por_formiga_leao: x outside 1..126: 127"},
      {"e:por_formiga_leao(5, 63)", "error: runtime error: por_formiga_leao: y outside 1..62: 63"},
      {"e:por_formiga_leao(0, 0)", "error: runtime error: por_formiga_leao: x outside 1..126: 0"},
      {"e:saude_amarela(100)", "true", "SaudeAmarela(100)"},
      {"e:saude_amarela(101)", "error: runtime error: saude_amarela: valor outside 0..100: 101"},
      {"e:terminar_jogo('derrota')", "true", "TerminarJogo { vitoria: false }"},
      {"e:terminar_jogo('vitoria')", "true", "TerminarJogo { vitoria: true }"},
      {"e:terminar_jogo('vitoria ')",
       R"(error: runtime error: terminar_jogo: use "vitoria" or "derrota", not vitoria )"},
      {"e:terminar_jogo('Vitoria')",
       R"(error: runtime error: terminar_jogo: use "vitoria" or "derrota", not Vitoria)"},
  });
}

TEST(Acoes, DuzentasPorChamada) {
  // Fills the queue to exactly 200, so the next action is the 201st. The trailing space separates
  // the loop from the Lua text appended to it.
  const std::string ENCHER = "for i = 1, 200 do e:latir() end ";
  // Caught, the 201st leaves the first 200 to be carried out.
  fixture::ModLua m("function antes_do_tick(e) " + ENCHER +
                    "print(select(2, pcall(e.saude_colonia, e, 'preta', 5))) end");
  // pcall answers false and the message; select(2, ...) drops the false, so print yields the
  // message. The method is fetched with a dot, so e has to be passed by hand.
  const auto linhas = m.chamar();
  ASSERT_EQ(linhas.size(), 1u);
  // Only the start is compared, because the caught message continues after the line break.
  EXPECT_TRUE(linhas[0].starts_with("runtime error: more than 200 actions in a single call\n"))
      << linhas[0];
  EXPECT_EQ(m.acoes().size(), 200u);
  // Uncaught, none is; edits made before the error stay.
  fixture::ModLua n("function antes_do_tick(e) e:colocar_pedra(3, 3) " + ENCHER +
                    "e:misterio() end");
  EXPECT_EQ(n.chamar(),
            (std::vector<std::string>{"script turned off in antes_do_tick: runtime "
                                      "error: more than 200 actions in a single call"}));
  EXPECT_TRUE(n.acoes().empty());
  // The stone is written straight into the map instead of being queued, so dropping the 200
  // actions does not undo it.
  EXPECT_EQ(n.estado.MapA.ler(3, 3), 81);
  // Every call starts with an empty queue.
  fixture::ModLua o("function antes_do_tick(e) " + ENCHER + "end");
  o.chamar();
  o.chamar();
  // The fixture's list gathers both calls. Had the count carried over, the second call's first
  // latir would have been the 201st and failed.
  EXPECT_EQ(o.acoes().size(), 400u);
}

}  // namespace
