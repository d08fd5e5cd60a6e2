// The game API's reads on hand-built states: status, colonies, the yellow ant, the boy, the rain,
// the yard patches, the maps and the ant lists, with their edge values and their errors.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture/api_lua.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace es = engine::rules::estado;

// One row: a Lua expression, the text it must print or the error it must give, and a setup run on
// the state beforehand. Rows that leave the setup out read the state just as the fixture makes it,
// because the default does nothing.
struct Caso {
  std::string linha;
  std::string resultado;
  std::function<void(es::Estado&)> preparar = [](es::Estado&) {};
};

// Tail of the unknown-color error. It starts without a space, so the rows put one after the
// offending name, as in "Preta " + COR.
const std::string COR = R"((use "preta" or "vermelha"))";
const std::string PLANO = R"((use "superficie", "ninho_preto" or "ninho_vermelho"))";

// Each row on a fresh mod and state; no read changes the state.
void conferir(const std::vector<Caso>& casos) {
  for (const Caso& c : casos) {
    fixture::ModLua m;
    // The setup comes before the byte snapshot, so its own writes are not taken for changes made
    // by the read.
    c.preparar(m.estado);
    const engine::Bytes antes = fixture::bytes_do_estado(m.estado);
    EXPECT_EQ(m.avaliar(c.linha), c.resultado) << c.linha;
    // This also holds for the rows that expect an error: a refused read must leave the same bytes
    // behind.
    EXPECT_EQ(fixture::bytes_do_estado(m.estado), antes) << c.linha;
  }
}

TEST(Leituras, EstadoDoJogo) {
  conferir({
      {"e:ciclo()", "4096", [](es::Estado& e) { e.Cycle = 4096; }},
      {"e:ciclo()", "0"},
      {"e:tempo()", "4294967295", [](es::Estado& e) { e.GameTime = 0xFFFFFFFF; }},
      {"e:tipo_jogo()", R"("tutorial")"},
      {"e:tipo_jogo()", R"("rapido")", [](es::Estado& e) { e.CurGameType = 1; }},
      {"e:tipo_jogo()", R"("completo")", [](es::Estado& e) { e.CurGameType = 2; }},
      {"e:tipo_jogo()", R"("experimental")", [](es::Estado& e) { e.CurGameType = 3; }},
      {"e:tipo_jogo()", R"("desconhecido")", [](es::Estado& e) { e.CurGameType = 4; }},
      {"e:tipo_jogo()", R"("desconhecido")", [](es::Estado& e) { e.CurGameType = -1; }},
      {"e:velocidade(), e:comida_superficie()", "-3, -32768",
       [](es::Estado& e) {
         e.GameSpeed = -3;
         e.FoodA = -32768;
       }},
      {"e:pausado(), e:fim_de_jogo()", "false, false"},
      {"e:pausado(), e:fim_de_jogo()", "true, true",
       [](es::Estado& e) {
         // Flags may hold more than 0 and 1: both -1 and 2 must read as true, so a comparison with
         // 1 would fail here.
         e.GamePaused = -1;
         e.IsGameOver = 2;
       }},
      {"e:sementes()", "40000, 4294967295",
       [](es::Estado& e) {
         // 40000 does not fit a signed 16-bit integer, so a read through one would print -25536.
         // In the same way the second seed must print 4294967295 and not -1.
         e.semente_srand1 = 40000;
         e.semente_rrand = 0xFFFFFFFF;
       }},
      {"e:revoada('preta'), e:revoada('vermelha')", "7, -2",
       [](es::Estado& e) {
         // Different values for the two colors, one of them negative, so that swapped colonies or
         // a lost sign would show.
         e.colonia_preta.FlyAway = 7;
         e.colonia_vermelha.FlyAway = -2;
       }},
      {"e:revoada('Preta')", "error: runtime error: unknown color: Preta " + COR},
      {"e:revoada(' preta')", "error: runtime error: unknown color:  preta " + COR},
      {"e:revoada(0)", "error: runtime error: unknown color: 0 " + COR},
      {"e:revoada()",
       "error: bad argument #2 to `Estado.revoada`: error converting Lua nil to text (expected a "
       "string or a number)"},
      {"e:patch()", "11, 15",
       [](es::Estado& e) {
         e.CurYardPnt = {11, 15};
       }},
      {"e:licao()", "-5, true",
       [](es::Estado& e) {
         e.tutorial.TutLesson = -5;
         e.tutorial.TutGiven = -1;
       }},
      {"e:licao()", "0, false"},
  });
}

// Gives each field of both colony blocks its own number, so that a key reading the wrong field or
// the wrong colony prints a visibly wrong value.
void blocos(es::Estado& e) {
  const auto encher = [](es::BlocoColonia& b, std::int16_t base) {
    b.Health = base;
    b.Food = static_cast<std::int16_t>(base + 1);
    b.PopT = static_cast<std::int16_t>(base + 2);
    // The six caste counts take base + 3 to base + 8. For the red colony, base 100, that is
    // ovos=103, operarias=104, soldados=105, machos=106, rainhas_novas=107 and rainha=108 in the
    // expected table.
    for (std::size_t i = 0; i < 6; ++i) b.CastePop[i] = static_cast<std::int16_t>(base + 3 + i);
    b.StrategicMode = static_cast<std::int16_t>(base + 9);
    b.QueenStorage = static_cast<std::int16_t>(base + 10);
    b.Queens = static_cast<std::int16_t>(base + 11);
  };
  encher(e.colonia_preta, 10);
  encher(e.colonia_vermelha, 100);
  // Must follow the fill, which had set Health to 100. The lowest 16-bit value checks that health
  // is passed on with its sign.
  e.colonia_vermelha.Health = -32768;
}

// A patch (x, y) is entry x * 16 + y of YMapPop: (2, 3) is 2 * 16 + 3 = 35 and (11, 15) is 11 * 16
// + 15 = 191. The patch is checked before the color, so 'roxa' with x 12 reports the patch, and
// only with a valid patch the color.
TEST(Leituras, ColoniaAmarelaMeninoChuvaEQuintal) {
  conferir({
      {"e:colonia('vermelha')",
       "{adultos=102, comida=101, machos=106, modo_estrategico=109, operarias=104, ovos=103, "
       "rainha=108, rainhas_guardadas=110, rainhas_novas=107, rainhas_vivas=111, saude=-32768, "
       "soldados=105}",
       blocos},
      {"e:colonia('preta').saude", "10", blocos},
      {"e:colonia('VERMELHA')", "error: runtime error: unknown color: VERMELHA " + COR},
      {"e:colonia('')", "error: runtime error: unknown color:  " + COR},
      {"e:amarela()", R"({cor="preta", morreu=false, plano="superficie", saude=0, x=0, y=0})"},
      {"e:amarela()", R"({cor="vermelha", morreu=true, plano="superficie", saude=-4, x=127, y=-1})",
       [](es::Estado& e) {
         // Planes 1, 2 and 3 have names. For 4 and -1, in later rows, the table simply has no
         // plano key, since a nil field does not exist in Lua.
         e.amarela.MePlane = 1;
         e.amarela.MeColor = 7;
         e.amarela.YellowDied = 1;
         e.amarela.MeHealth = -4;
         // The position is reported as stored, even when it lies off the map as y = -1 does here.
         e.amarela.MeLocX = 127;
         e.amarela.MeLocY = -1;
       }},
      {"e:amarela().plano", R"("ninho_preto")", [](es::Estado& e) { e.amarela.MePlane = 2; }},
      {"e:amarela().plano", R"("ninho_vermelho")", [](es::Estado& e) { e.amarela.MePlane = 3; }},
      {"e:amarela()", R"({cor="preta", morreu=false, saude=0, x=0, y=0})",
       [](es::Estado& e) { e.amarela.MePlane = 4; }},
      {"e:amarela()", R"({cor="preta", morreu=false, saude=0, x=0, y=0})",
       [](es::Estado& e) { e.amarela.MePlane = -1; }},
      {"e:menino()", "{cortando_grama=true, dentro_de_casa=true, no=37, presente=3, px=-1, py=9}",
       [](es::Estado& e) {
         // 37 is the last node that counts as inside the house: the next rows give false for 38
         // and true for -3. BoyHere stays a number, 3, while BoyIsMowing becomes a boolean.
         e.menino.NodeNum = 37;
         e.menino.BoyHere = 3;
         e.menino.BoyIsMowing = 1;
         e.menino.BoyPx = -1;
         e.menino.BoyPy = 9;
       }},
      {"e:menino().dentro_de_casa", "false", [](es::Estado& e) { e.menino.NodeNum = 38; }},
      {"e:menino().dentro_de_casa", "true", [](es::Estado& e) { e.menino.NodeNum = -3; }},
      {"e:chuva()", "{chovendo=true, contagem=-7, lencol=12}",
       [](es::Estado& e) {
         e.RainOn = -1;
         e.RainCnt = -7;
         e.WaterTable = 12;
       }},
      {"e:quintal('preta', 11, 15), e:quintal('vermelha', 11, 15), e:quintal('preta', 0, 1)",
       "250, 0, 0", [](es::Estado& e) { e.colonia_preta.YMapPop[191] = 250; }},
      {"e:quintal('vermelha', 2, 3)", "9",
       [](es::Estado& e) { e.colonia_vermelha.YMapPop[35] = 9; }},
      {"e:quintal('preta', 12, 0)",
       "error: runtime error: quintal: patch outside the yard (12, 0); use x 0..11 and y 0..15"},
      {"e:quintal('preta', 0, 16)",
       "error: runtime error: quintal: patch outside the yard (0, 16); use x 0..11 and y 0..15"},
      {"e:quintal('preta', -1, 0)",
       "error: runtime error: quintal: patch outside the yard (-1, 0); use x 0..11 and y 0..15"},
      {"e:quintal('roxa', 12, 0)",
       "error: runtime error: quintal: patch outside the yard (12, 0); use x 0..11 and y 0..15"},
      {"e:quintal('roxa', 0, 0)", "error: runtime error: unknown color: roxa " + COR},
  });
}

// An ant's type packs three things: bit 7 is the color (set for red), the next four bits the group
// and the low three the direction. So 6 * 8 + 3 is a black ant of group 6 facing 3.
TEST(Leituras, AdultosSaoAsContagensUmACincoDoCenso) {
  fixture::ModLua m;
  // Groups 0 (eggs), 1, 4, 6, 8, 12 and 10 (no caste) of the black colony, and a red worker.
  const std::uint8_t tipos[] = {0 * 8 + 1, 1 * 8,  4 * 8,  6 * 8 + 3,
                                8 * 8,     12 * 8, 10 * 8, 0x80 | 16};
  // Serves as the slot index and, after the loop, as the number of slots used, which ListIndexA
  // needs.
  std::int16_t n = 0;
  for (const std::uint8_t t : tipos) m.estado.ListA[static_cast<std::size_t>(n++)].T = t;
  m.estado.ListIndexA = n;
  m.estado.amarela.MeMode = 1;
  // The colony read takes its counts from the stored blocks, so the census has to fill them from
  // the list first.
  es::censo(m.estado);
  // Of the seven black entries the egg and the group 10 ant are not adults, which leaves 5. The
  // key rainha comes from the caste counts and is 1, while rainhas_vivas reads Queens, which stays
  // 0 here.
  EXPECT_EQ(m.avaliar("e:colonia('preta')"),
            "{adultos=5, comida=0, machos=1, modo_estrategico=0, operarias=1, ovos=1, rainha=1, "
            "rainhas_guardadas=0, rainhas_novas=1, rainhas_vivas=0, saude=0, soldados=1}");
  EXPECT_EQ(m.avaliar("e:colonia('vermelha').adultos, e:colonia('vermelha').operarias"), "1, 1");
}

// Marks the far corners and a few inner cells with distinct values. 200, 0xFE and 154 are above
// 127, so a signed read of a cell would print a negative number.
void mapas(es::Estado& e) {
  e.MapA.escrever(127, 63, 200);
  e.MapA.escrever(0, 0, 7);
  e.LifeMapA.escrever(5, 6, 0xFE);
  e.ninho_preto.Map.escrever(63, 63, 33);
  e.ninho_vermelho.LifeMap.escrever(1, 2, 154);
}

// Coordinates off the map answer nil, while an unknown plane is an error. Truncation to 32 bits
// would be caught: 2^32 would become 0 and find the 7 at (0, 0), and -2^32 + 127 would become 127
// and find the 200 at (127, 63). Arguments are converted before the plane is looked up, so
// 'ninho_azul' with a missing y reports argument #4, counting the object as #1.
TEST(Leituras, Mapas) {
  const std::string PLANO_FORA = "error: runtime error: unknown plane: ";
  // In a Lua expression list a call that is not last keeps only its first value, so the two nest
  // calls print three numbers. The row with select shows that one call does return two.
  conferir({
      {"e:dimensoes('superficie')", "128, 64"},
      {"e:dimensoes('ninho_preto'), e:dimensoes('ninho_vermelho')", "64, 64, 64"},
      {"select('#', e:dimensoes('ninho_preto'))", "2"},
      {"e:dimensoes('Superficie')", PLANO_FORA + "Superficie " + PLANO},
      {"e:dimensoes(1)", PLANO_FORA + "1 " + PLANO},
      {"e:celula('superficie', 127, 63), e:celula('superficie', 0, 0)", "200, 7", mapas},
      {"e:celula('superficie', 128, 0), e:celula('superficie', 0, 64)", "nil, nil", mapas},
      {"e:celula('superficie', -1, 0), e:celula('superficie', 0, -1)", "nil, nil", mapas},
      {"e:celula('superficie', 2^40, 0), e:celula('superficie', 0, math.mininteger)", "nil, nil",
       mapas},
      {"e:celula('superficie', 2^32, 0), e:celula('superficie', -2^32 + 127, 63)", "nil, nil",
       mapas},
      {"e:celula('ninho_preto', 64, 0), e:celula('ninho_preto', 63, 63)", "nil, 33", mapas},
      {"e:celula('ninho_vermelho', 63, 63)", "0", mapas},
      {"e:celula('ninho_azul', 0, 0)", PLANO_FORA + "ninho_azul " + PLANO},
      {"e:celula('ninho_azul', 0)",
       "error: bad argument #4 to `Estado.celula`: error converting Lua nil to integer (expected "
       "a number, or a string that converts to a number)"},
      {"e:ocupante('superficie', 5, 6), e:ocupante('superficie', 5, 7)", "254, 0", mapas},
      {"e:ocupante('ninho_vermelho', 1, 2), e:ocupante('ninho_vermelho', 64, 2)", "154, nil",
       mapas},
      {"e:ocupante('NINHO_PRETO', 1, 2)", PLANO_FORA + "NINHO_PRETO " + PLANO},
  });
}

TEST(Leituras, Formigas) {
  const auto lista = [](es::Estado& e) {
    // Type 154 is 128 + 3 * 8 + 2, hence the expected vermelha, grupo 3 and direcao 2. The last
    // member, 9, does not appear in the table.
    e.ListA[0] = {1, 2, 3, 154, 9};
    e.ListA[1] = {4, 5, 6, 0, 7};  // free between two live slots
    // Type 96 is 12 * 8: black, group 12, direction 0. It comes second in the result, since the
    // free slot before it leaves no gap.
    e.ListA[2] = {255, 63, 19, 96, 1};
    e.ListA[3] = {8, 8, 8, 16, 8};  // live, beyond the count
    e.ListIndexA = 3;
  };
  conferir({
      {"e:formigas('superficie')",
       R"({{cor="vermelha", direcao=2, grupo=3, modo=3, tipo=154, x=1, y=2}, )"
       R"({cor="preta", direcao=0, grupo=12, modo=19, tipo=96, x=255, y=63}})",
       lista},
      {"e:formigas('ninho_preto'), e:formigas('ninho_vermelho')", "{}, {}", lista},
      {"e:formigas('superficie')", "{}",
       [](es::Estado& e) {
         e.ListA[0].T = 16;
         // A negative count gives an empty list, although slot 0 holds a live ant.
         e.ListIndexA = -5;
       }},
      {"#e:formigas('ninho_vermelho')", "500",
       [](es::Estado& e) {
         for (auto& f : e.ninho_vermelho.List) f.T = 0x80 | 48;
         // The count claims 2000 ants. With each slot live, the read must stop at 500 instead of
         // following the count past the end of the list.
         e.ninho_vermelho.ListIndex = 2000;
       }},
      {"e:formigas('ninho')", "error: runtime error: unknown plane: ninho " + PLANO},
  });
  // Every call makes new tables.
  fixture::ModLua m;
  lista(m.estado);
  // Lua compares tables by identity, so ~= is true only if the two calls built separate tables,
  // even with equal contents. A script may then change its table without touching another's.
  EXPECT_EQ(m.avaliar("e:formigas('superficie') ~= e:formigas('superficie'), "
                      "e:amarela() ~= e:amarela(), e:colonia('preta') ~= e:colonia('preta')"),
            "true, true, true");
}

}  // namespace
