/*
 * Checks small state objects behind the interface controls: text editing, key repeat, a
 * pause-and-step timer, and the records that configure them. Most tests walk a table, copying a
 * starting state, making one call and comparing the result with worked values. Time is passed in
 * as plain numbers, so results don't depend on how fast the machine runs. The timer is also
 * compared, over random histories, with a slow loop in this file that handles one boundary per
 * turn.
 */
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "core/campo_texto.hpp"
#include "core/navegacao_config.hpp"
#include "core/pisca.hpp"
#include "core/repeticao_botao.hpp"
#include "core/sobre/config.hpp"
#include "fixture/fonte_de_teste.hpp"

namespace {

using engine::core::controles::CampoTexto;
using engine::core::controles::Pisca;
using engine::core::controles::RepeticaoBotao;
using engine::core::navegacao::ConfigRepeticao;
using engine::core::sobre::ConfigSobre;

// The cursor comes before the anchor, and neither is checked against the text, so a case can start
// from positions outside it.
CampoTexto campo(std::string texto, std::size_t cursor, std::size_t ancora,
                 std::size_t limite = 127) {
  return {std::move(texto), cursor, ancora, limite};
}

TEST(CampoTexto, KeysMoveTheCaretAndEdit) {
  struct Caso {
    CampoTexto antes;
    std::string_view tecla;
    bool shift;
    bool ctrl;
    // Expected return value of tecla. It is true even when the key has no effect, as with Left at
    // position 0; when it is false, the state must stay as it was.
    bool do_campo;
    std::string texto;
    std::size_t cursor;
    std::size_t ancora;
  };
  // With ctrl, Right passes the rest of the word and the spaces after it (0 to 3 in "ab cd"),
  // while Left passes spaces and then the word before them. Ctrl with "a" selects everything,
  // anchor 0 and cursor 3, while "A" without ctrl is refused because typed characters go through
  // inserir.
  const Caso casos[] = {
      // Words: "ab cd" from the end and from the start.
      {campo("ab cd", 5, 5), "Left", false, true, true, "ab cd", 3, 3},
      {campo("ab cd", 3, 3), "Left", false, true, true, "ab cd", 0, 0},
      {campo("ab cd", 0, 0), "Right", false, true, true, "ab cd", 3, 3},
      {campo("ab cd", 3, 3), "Right", false, true, true, "ab cd", 5, 5},
      {campo("ab   cd", 5, 5), "Left", true, true, true, "ab   cd", 0, 5},
      // A selection collapses to its end unless shift stretches it.
      {campo("abc", 2, 0), "Left", false, false, true, "abc", 0, 0},
      {campo("abc", 2, 0), "Right", false, false, true, "abc", 2, 2},
      {campo("abc", 2, 0), "Left", true, false, true, "abc", 1, 0},
      {campo("abc", 0, 0), "Left", false, false, true, "abc", 0, 0},
      {campo("abc", 3, 3), "Right", true, false, true, "abc", 3, 3},
      {campo("abc", 1, 1), "Home", true, false, true, "abc", 0, 1},
      {campo("abc", 1, 2), "End", false, true, true, "abc", 3, 3},
      {campo("abc", 1, 1), "a", true, true, true, "abc", 3, 0},
      {campo("abc", 1, 1), "A", false, false, false, "abc", 1, 1},
      // Deleting.
      {campo("abc", 0, 0), "Backspace", false, false, true, "abc", 0, 0},
      {campo("abc", 3, 3), "Delete", false, false, true, "abc", 3, 3},
      {campo("abc", 1, 1), "Delete", false, false, true, "ac", 1, 1},
      {campo("abc", 2, 2), "Backspace", false, false, true, "ac", 1, 1},
      {campo("abcd", 3, 1), "Backspace", false, true, true, "ad", 1, 1},
      {campo("abcd", 1, 3), "Delete", true, false, true, "ad", 1, 1},
      // Not the field's, and positions set past the text are held to it.
      {campo("abc", 1, 1), "Tab", false, false, false, "abc", 1, 1},
      {campo("abc", 1, 1), "left", false, false, false, "abc", 1, 1},
      {campo("abc", 9, 7), "Right", false, false, true, "abc", 3, 3},
  };
  for (const Caso& c : casos) {
    // The key changes the copy, so the starting text is still there for the failure messages.
    CampoTexto f = c.antes;
    EXPECT_EQ(f.tecla(c.tecla, c.shift, c.ctrl), c.do_campo) << c.antes.conteudo << " " << c.tecla;
    EXPECT_EQ(f.conteudo, c.texto) << c.antes.conteudo << " " << c.tecla;
    EXPECT_EQ(f.cursor, c.cursor) << c.antes.conteudo << " " << c.tecla;
    EXPECT_EQ(f.ancora, c.ancora) << c.antes.conteudo << " " << c.tecla;
  }
}

TEST(CampoTexto, TypingKeepsPrintableAsciiWithinTheLimit) {
  struct Caso {
    CampoTexto antes;
    std::string_view digitado;
    std::string texto;
    std::size_t cursor;
    std::size_t ancora;
  };
  // The selection goes first and the limit is applied to what remains: "abcd" with 1 to 3 selected
  // leaves "ad", which has room for three under a limit of 5, so W is dropped and the caret lands
  // at 1 + 3 = 4. Text already over its limit is not cut, but takes nothing more. The first input
  // is split in two literals because "\xA91" would be read as one hex escape.
  const Caso casos[] = {
      {campo("", 0, 0),
       "\xC3\xA9"
       "1\tx",
       "1x", 2, 2},
      {campo("abcd", 4, 4, 5), "xyz", "abcdx", 5, 5},
      {campo("abcd", 1, 3, 5), "XYZW", "aXYZd", 4, 4},
      // A full field still loses its selection; a text with nothing printable changes nothing.
      {campo("abcde", 1, 3, 5), "XYZ", "aXYde", 3, 3},
      {campo("abcde", 2, 1, 3), "Q", "acde", 1, 1},
      {campo("abc", 1, 2), "\t\n\xC3\xA9", "abc", 1, 2},
      {campo("abcdef", 2, 2, 3), "x", "abcdef", 2, 2},
  };
  for (const Caso& c : casos) {
    CampoTexto f = c.antes;
    f.inserir(c.digitado);
    EXPECT_EQ(f.conteudo, c.texto) << c.antes.conteudo << " + " << c.digitado;
    EXPECT_EQ(f.cursor, c.cursor) << c.antes.conteudo << " + " << c.digitado;
    EXPECT_EQ(f.ancora, c.ancora) << c.antes.conteudo << " + " << c.digitado;
  }
}

TEST(CampoTexto, WordBounds) {
  struct Caso {
    std::string texto;
    std::size_t posicao;
    // Start and one past the end. Spaces after a word belong to it, so position 2 in "ab  cd"
    // gives 0 to 4, but position 3, with a space before it, starts a range of its own at 3.
    // Positions past the text count as its end.
    std::pair<std::size_t, std::size_t> limites;
  };
  const Caso casos[] = {
      {"ab  cd", 2, {0, 4}},  {"ab  cd", 3, {3, 4}}, {"ab  cd", 5, {4, 6}}, {"ab  cd", 0, {0, 4}},
      {"ab  cd", 99, {4, 6}}, {"", 3, {0, 0}},       {"  ab", 0, {0, 2}},   {"ab", 2, {0, 2}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(campo(c.texto, 0, 0).limites_da_palavra(c.posicao), c.limites)
        << c.texto << " @" << c.posicao;
  }
}

TEST(CampoTexto, PixelsAndCaret) {
  // "a" 4 wide, "b" 5 wide, "&" measures as nothing: w = 0, 4, 9, 9, 13.
  const auto fonte =
      teste_janelas::fonte_solida(8, 8, 8, [](char c) -> std::size_t { return c == 'b' ? 5 : 4; });
  const CampoTexto f = campo("ab&a", 0, 0);
  struct Caso {
    std::int32_t x;
    // Equals the number of middles at or below x. At x = 8 the middles 2 and 7 are passed, giving
    // 2; x = 9 also reaches the third, giving 3.
    std::size_t indice;
  };
  // Middles: ceil(0 + 4) / 2 = 2, ceil(13 / 2) = 7, 9, ceil(22 / 2) = 11.
  for (const Caso c : {Caso{-3, 0}, Caso{1, 0}, Caso{2, 1}, Caso{6, 1}, Caso{7, 2}, Caso{8, 2},
                       Caso{9, 3}, Caso{10, 3}, Caso{11, 4}, Caso{500, 4}}) {
    EXPECT_EQ(f.indice_no_x(c.x, fonte), c.indice) << c.x;
  }
  EXPECT_EQ(campo("", 0, 0).indice_no_x(10, fonte), 0u);

  struct Visivel {
    std::size_t cursor;
    std::int32_t largura;
    // First index from which the text up to the cursor fits the width. With the cursor at 4 and
    // width 12, starting at 0 needs 13 pixels, while starting at 1 needs 13 - 4 = 9. At width 3
    // even the last character is too wide, so the start is the cursor itself.
    std::size_t inicio;
  };
  for (const Visivel v : {Visivel{0, 0, 0}, Visivel{4, 13, 0}, Visivel{4, 12, 1}, Visivel{4, 9, 1},
                          Visivel{4, 8, 2}, Visivel{4, 4, 2}, Visivel{4, 3, 4}, Visivel{2, 5, 1}}) {
    EXPECT_EQ(campo("ab&a", v.cursor, v.cursor).inicio_visivel(v.largura, fonte), v.inicio)
        << v.cursor << " " << v.largura;
  }
}

TEST(RepeticaoBotao, RepeatsFallDueByElapsedTime) {
  const ConfigRepeticao config{400, 50};
  struct Passo {
    std::uint64_t decorrido;
    // The button and how many repeats fell due in this call; 255 with a count of 0 means none did.
    RepeticaoBotao::Repeticoes esperado;
  };
  // Repeats are due at 400, 450, 500 and so on. The clock reads 399, 400, 500, 549 and 550 after
  // the calls, so the third one covers both 450 and 500.
  RepeticaoBotao r{7, 0};
  for (const Passo p : {Passo{399, {255, 0}}, Passo{1, {7, 1}}, Passo{100, {7, 2}},
                        Passo{49, {255, 0}}, Passo{1, {7, 1}}}) {
    EXPECT_EQ(r.avancar(p.decorrido, config), p.esperado) << r.decorrido_ms;
  }
  // One late call must report as many repeats as several short ones: 400, 450 and 500 make three.
  RepeticaoBotao uma_vez{7, 0};
  EXPECT_EQ(uma_vez.avancar(500, config), (RepeticaoBotao::Repeticoes{7, 3}));

  // With no button set, time must not build up, or a later press would start with part of its
  // delay already spent.
  RepeticaoBotao solto{};
  EXPECT_EQ(solto.avancar(10000, config), (RepeticaoBotao::Repeticoes{255, 0}));
  EXPECT_EQ(solto.decorrido_ms, 0u);

  // An interval of 0 counts as 1; the count stops at the 32-bit top and the clock does not wrap.
  RepeticaoBotao rapido{3, 0};
  // With no delay, the repeat at the starting instant is not counted again: going from 0 to 10
  // yields 10, not 11.
  EXPECT_EQ(rapido.avancar(10, ConfigRepeticao{0, 0}), (RepeticaoBotao::Repeticoes{3, 10}));
  EXPECT_EQ(rapido.avancar(std::numeric_limits<std::uint64_t>::max(), ConfigRepeticao{0, 0}),
            (RepeticaoBotao::Repeticoes{3, std::numeric_limits<std::uint32_t>::max()}));
  EXPECT_EQ(rapido.decorrido_ms, std::numeric_limits<std::uint64_t>::max());
  // The clock already stands at its maximum, so no further time can pass and nothing falls due.
  EXPECT_EQ(rapido.avancar(5, ConfigRepeticao{0, 0}), (RepeticaoBotao::Repeticoes{255, 0}));
}

ConfigSobre sobre(std::uint64_t espera, std::uint64_t passo) {
  ConfigSobre c;
  c.espera_figura_ms = espera;
  c.ms_por_passo = passo;
  return c;
}

// The timer's rule one boundary at a time, as the about box states it.
bool avancar_passo_a_passo(Pisca& p, const ConfigSobre& c, std::uint64_t agora) {
  // A step of 0 ms would keep the loop below from ever moving on when the pause is 0 too.
  const std::uint64_t l = std::max<std::uint64_t>(c.ms_por_passo, 1);
  // Widened before multiplying, since two 32-bit factors can overflow 32 bits.
  const std::uint64_t n = std::uint64_t{p.linhas} * p.altura_linha;
  bool primeiro = true;
  for (;;) {
    const std::uint64_t fase = p.ativo ? l : c.espera_figura_ms;
    // The first test keeps the unsigned subtraction from wrapping when the call comes before the
    // phase began. Comparing the difference, rather than adding the phase to the start, also
    // avoids overflow near the top of the clock.
    if (agora < p.inicio_ms || agora - p.inicio_ms < fase) break;
    ++p.passos;
    // Moves to the boundary rather than to agora, so time left over counts towards the next phase.
    p.inicio_ms += fase;
    if (p.ativo) {
      const std::uint64_t k = std::uint64_t{p.passo} + 1;
      // The end of a run leaves passo at its last value, unless that end is the first boundary of
      // this call; then passo becomes k. With n = 3, a call crossing 1010, 1020 and 1030 leaves 2,
      // while one crossing just 1030 leaves 3.
      if (k < n || primeiro) p.passo = static_cast<std::uint32_t>(k);
      p.ativo = k < n;
    } else {
      p.ativo = true;
      p.passo = 0;
    }
    primeiro = false;
  }
  return !primeiro;
}

TEST(Pisca, PauseThenStepsThenPauseAgain) {
  const ConfigSobre c = sobre(1000, 10);
  Pisca p{};
  p.linhas = 3;
  p.altura_linha = 1;
  EXPECT_FALSE(p.avancar(c, 999));
  EXPECT_TRUE(p.avancar(c, 1000));
  EXPECT_TRUE(p.ativo);
  EXPECT_EQ(p.passo, 0u);
  EXPECT_EQ(p.passos, 1u);
  EXPECT_EQ(p.inicio_ms, 1000u);
  EXPECT_FALSE(p.avancar(c, 1009));
  // Steps 1 and 2 began at 1010 and 1020, the run ended at 1030.
  EXPECT_TRUE(p.avancar(c, 1035));
  EXPECT_FALSE(p.ativo);
  EXPECT_EQ(p.inicio_ms, 1030u);
  EXPECT_EQ(p.passos, 4u);
  EXPECT_EQ(p.passo, 2u);
}

TEST(Pisca, CatchesUpExactlyAsTheStepRule) {
  std::mt19937_64 sorteio(0x5eed);
  // Both ends are included, so 0 comes up for the pause, the step length and the line count.
  auto ate = [&](std::uint64_t n) {
    return std::uniform_int_distribution<std::uint64_t>(0, n)(sorteio);
  };
  for (int rodada = 0; rodada < 3000; ++rodada) {
    const ConfigSobre c = sobre(ate(40), ate(6));
    Pisca rapido{};
    rapido.linhas = static_cast<std::uint32_t>(ate(4));
    rapido.altura_linha = static_cast<std::uint32_t>(ate(3));
    rapido.inicio_ms = ate(100);
    rapido.ativo = ate(1) == 1;
    // Reaches 12, the largest possible number of steps (4 lines of 3), so some runs begin at or
    // past their end.
    rapido.passo = static_cast<std::uint32_t>(ate(12));
    // Half the rounds start two below the 32-bit maximum, so the counter wraps on the third
    // boundary.
    rapido.passos = ate(1) == 1 ? std::numeric_limits<std::uint32_t>::max() - 2 : 0;
    Pisca lento = rapido;
    std::uint64_t agora = ate(100);
    for (int chamada = 0; chamada < 8; ++chamada) {
      // Mixes short moves, which often stay inside one phase, with long ones that can span several
      // cycles.
      agora += ate(1) == 1 ? ate(3) : ate(400);
      const bool a = rapido.avancar(c, agora);
      const bool b = avancar_passo_a_passo(lento, c, agora);
      ASSERT_EQ(a, b) << rodada << "/" << chamada;
      ASSERT_EQ(rapido, lento) << rodada << "/" << chamada << " at " << agora << " P "
                               << c.espera_figura_ms << " L " << c.ms_por_passo << " N "
                               << lento.linhas * lento.altura_linha;
    }
  }
}

TEST(Pisca, VeryLateCallsCompleteWithoutWrapping) {
  Pisca p{};
  p.linhas = 3;
  p.altura_linha = 1;
  // 970,873,786,407 whole cycles of 1,030 ms (4 boundaries each), then 790 ms into a pause.
  EXPECT_TRUE(p.avancar(sobre(1000, 10), 1'000'000'000'000'000));
  EXPECT_FALSE(p.ativo);
  EXPECT_EQ(p.inicio_ms, 999'999'999'999'210u);
  // The counter keeps the low 32 bits: 4 × 970,873,786,407 = 3,883,495,145,628, less 904 × 2^32.
  EXPECT_EQ(p.passos, 844'710'044u);
  EXPECT_EQ(p.passo, 2u);

  // A pause that ends past the top of the clock never ends.
  constexpr std::uint64_t topo = std::numeric_limits<std::uint64_t>::max();
  Pisca longo{};
  // Adding the pause to this start would wrap round to 9 and look long past; the elapsed time,
  // topo - 10, is still short of it.
  longo.inicio_ms = 10;
  EXPECT_FALSE(longo.avancar(sobre(topo, 1), topo));
  EXPECT_EQ(longo.passos, 0u);
  // Huge lines times line height with the clock at its top.
  Pisca grande{};
  // The product is 2^64 - 2^33 + 1, which just fits 64 bits. With no pause and a step counted as 1
  // ms, boundaries fall on every millisecond, so the last one is topo itself.
  grande.linhas = std::numeric_limits<std::uint32_t>::max();
  grande.altura_linha = std::numeric_limits<std::uint32_t>::max();
  EXPECT_TRUE(grande.avancar(sobre(0, 0), topo));
  EXPECT_TRUE(grande.ativo);
  EXPECT_EQ(grande.inicio_ms, topo);
}

TEST(RegistrosControles, ReadObjectAndArrayForms) {
  using engine::json::Json;
  EXPECT_EQ(ConfigRepeticao::ler_json(Json::parse(R"({"atraso_ms": 400, "intervalo_ms": 50})")),
            (ConfigRepeticao{400, 50}));
  EXPECT_EQ(ConfigRepeticao::ler_json(Json::parse("[400, 50]")), (ConfigRepeticao{400, 50}));
  // A missing field comes back as an error text naming it, not as a default value.
  EXPECT_EQ(ConfigRepeticao::ler_json(Json::parse(R"({"atraso_ms": 400})")).error(),
            "missing field `intervalo_ms`");

  const auto s = ConfigSobre::ler_json(Json::parse(R"({
      "janela": 7, "objeto_figura": "Figura", "lista": 9, "fonte": 2,
      "espera_figura_ms": 4000, "ms_por_passo": 30, "passos_para_fechar": [1, 2],
      "ajuste": [-3, 4], "moldura": {"cor": 5, "espessura": 2}, "nota": "skipped"})"));
  // Stops here on failure, since the lines below read through s.
  ASSERT_TRUE(s.has_value()) << s.error();
  EXPECT_EQ(s->espera_figura_ms, 4000u);
  EXPECT_EQ(s->ms_por_passo, 30u);
  EXPECT_EQ(s->ajuste[0], -3);
  EXPECT_EQ(s->moldura.espessura, 2);
  const auto a = ConfigSobre::ler_json(
      Json::parse(R"([7, "Figura", 9, 2, 4000, 30, [1, 2], [-3, 4], [5, 2]])"));
  ASSERT_TRUE(a.has_value()) << a.error();
  // Comparing whole records shows that the positional form fills the same fields as the named one,
  // nested parts included.
  EXPECT_EQ(*a, *s);
  // Nested arrays count as one element each, so leaving out the last one gives a length of 8.
  EXPECT_EQ(ConfigSobre::ler_json(Json::parse(R"([7, "Figura", 9, 2, 4000, 30, [1, 2], [-3, 4]])"))
                .error(),
            "invalid length 8, expected struct ConfigSobre with 9 elements");
}

}  // namespace
