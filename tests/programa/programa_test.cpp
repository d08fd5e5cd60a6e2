// The program's own options: what they take out of the arguments, what they pass on, and when
// the launcher would open.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programa/programa.hpp"

namespace {

using programa::OpcoesPrograma;
using V = std::vector<std::string>;

TEST(OpcoesDoPrograma, TiramAsSuasERepassamOResto) {
  struct Caso {
    V args;
    V repassar;
    bool explicitos;
    bool launcher;
  };
  // In the last three cases, `--launcher` wins over the explicit `--novo-jogo`; `--config`
  // swallows `--console` as its value, so only `--ticks 5` is passed on; and a number may carry a
  // leading plus.
  for (const Caso& c : {
           Caso{{}, {}, false, true},
           Caso{{"--sem-config"}, {}, false, false},
           Caso{{"--idioma", "pt"}, {"--idioma", "pt"}, false, true},
           // "pt" is not the last value, so it counts as an explicit argument.
           Caso{{"--idioma", "pt", "--idioma", "de"},
                {"--idioma", "pt", "--idioma", "de"},
                true,
                false},
           Caso{{"--launcher-jogar", "--novo-jogo"},
                {"--launcher-jogar", "--novo-jogo"},
                true,
                false},
           Caso{{"--launcher", "--novo-jogo"}, {"--novo-jogo"}, true, true},
           Caso{{"--config", "--console", "--ticks", "5"}, {"--ticks", "5"}, true, false},
           Caso{{"--launcher-jogar-apos-ms", "+250"}, {}, false, true},
       }) {
    const auto o = programa::ler_opcoes_do_programa(c.args);
    // Stops the whole test on a refusal, since the checks below dereference the result.
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(o->repassar, c.repassar) << c.args.size();
    EXPECT_EQ(programa::argumentos_explicitos(*o), c.explicitos) << c.args.size();
    // Without settings: asked for, or no explicit arguments without --sem-config.
    EXPECT_EQ(programa::mostrar_launcher(*o, std::nullopt, false, ".").abrir, c.launcher)
        << c.args.size();
  }
}

// An option that takes a value consumes the next argument even when it is empty or looks like
// another option.
TEST(OpcoesDoPrograma, ValoresSaoOArgumentoSeguinteEOUltimoVale) {
  const auto o = programa::ler_opcoes_do_programa(
      V{"--config", "--console", "--idioma", "pt", "--capturar-launcher", "", "--idioma", "de",
        "--launcher-jogar-apos-ms", "18446744073709551615"});
  ASSERT_TRUE(o) << o.error();
  EXPECT_EQ(o->config, "--console");
  // `--console` was used up as the value of `--config`, so it never acts as a switch.
  EXPECT_FALSE(o->console);
  EXPECT_EQ(o->capturar_launcher, "");
  EXPECT_EQ(o->idioma, "de");
  // The largest unsigned 64-bit value still fits; one more is refused in NumerosRecusados.
  EXPECT_EQ(o->jogar_apos_ms, 18446744073709551615ull);
  // No plain `--launcher` was given: the other launcher options turn it on.
  EXPECT_TRUE(o->launcher);
  // The early lookup stops at the first `--idioma`, unlike the full reading above, which keeps the
  // last.
  EXPECT_EQ(programa::idioma_antecipado(V{"--idioma", "pt", "--idioma", "de"}), "pt");
  // A trailing `--idioma` without a value yields nothing here.
  EXPECT_EQ(programa::idioma_antecipado(V{"--novo-jogo", "--idioma"}), std::nullopt);
}

TEST(OpcoesDoPrograma, NumerosRecusados) {
  // A sign needs digits after it, and neither spaces nor trailing letters are skipped.
  for (const std::string n : {"", "+", "-", "-5", "1x", "18446744073709551616", " 1"}) {
    const auto o = programa::ler_opcoes_do_programa(V{"--launcher-jogar-apos-ms", n});
    ASSERT_FALSE(o) << n;
    EXPECT_EQ(o.error(), "--launcher-jogar-apos-ms: invalid number") << n;
  }
}

}  // namespace
