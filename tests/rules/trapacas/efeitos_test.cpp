// The cheat effects on the state: toggles with their sounds, the yellow ant's health, colony
// health, eggs at the nest's edge, yard patches and the queens from unchecked directions.

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "fixture/passos.hpp"
#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/rng.hpp"
#include "rules/trapacas/trapacas.hpp"

namespace {

namespace tr = engine::rules::trapacas;
namespace es = engine::rules::estado;
using es::Estado;
using es::Evento;
using es::TipoEvento;
using tr::EfeitoTrapaca;

struct Mesa {
  Estado e = Estado::novo();
  tr::TabelasTrapaca t = tr::EMBUTIDAS();
  engine::rules::amarela::TabelasAmarela a = fixture::regras_embutidas().amarela_tabelas;

  // The state takes the effect as a raw byte, not as the enum. The cast here covers named effects;
  // a test that wants a number with no name calls the state directly.
  void aplicar(EfeitoTrapaca efeito) {
    e.aplicar_efeito_trapaca(t, a, static_cast<std::uint8_t>(efeito));
  }
  // The (kind, id) of the events pushed so far, then cleared.
  std::vector<std::pair<std::int16_t, std::uint16_t>> eventos() {
    // Just the kind and the first value are kept, in push order. Clearing afterwards means a later
    // call reports what was pushed since this one.
    std::vector<std::pair<std::int16_t, std::uint16_t>> r;
    for (const Evento& ev : e.eventos) r.emplace_back(ev.tipo, ev.valor1);
    e.eventos.clear();
    return r;
  }
};

// Everything an effect may touch.
void esperar_igual(const Estado& a, const Estado& b) {
  // Compared field by field, so a failure names the field that moved. Both seeds are in the list
  // because a stray draw changes later play even when nothing visible does. An effect that writes
  // a field not named here needs it added, or the change goes unnoticed.
  EXPECT_EQ(a.semente_srand1, b.semente_srand1);
  EXPECT_EQ(a.semente_rrand, b.semente_rrand);
  EXPECT_EQ(a.colonia_preta, b.colonia_preta);
  EXPECT_EQ(a.colonia_vermelha, b.colonia_vermelha);
  EXPECT_EQ(a.ninho_preto, b.ninho_preto);
  EXPECT_EQ(a.ninho_vermelho, b.ninho_vermelho);
  EXPECT_EQ(a.MapA, b.MapA);
  EXPECT_EQ(a.amarela, b.amarela);
  EXPECT_EQ(a.aranha, b.aranha);
  EXPECT_EQ(a.Invincible, b.Invincible);
  EXPECT_EQ(a.NeverHungry, b.NeverHungry);
  EXPECT_EQ(a.AlwaysHealthy, b.AlwaysHealthy);
  EXPECT_EQ(a.eventos, b.eventos);
}

using Pares = std::vector<std::pair<std::int16_t, std::uint16_t>>;
// Narrowed to the type eventos() returns, so the expected lists can be written without casts.
constexpr std::int16_t SOM = static_cast<std::int16_t>(TipoEvento::som);
constexpr std::int16_t MENSAGEM = static_cast<std::int16_t>(TipoEvento::mensagem);

// Sound 2 goes with turning a toggle on and sound 1 with turning it off, so the event list also
// tells which way the toggle went.
TEST(EfeitosTrapaca, AlternanciasESeusSons) {
  Mesa m;
  m.aplicar(EfeitoTrapaca::invencivel);
  EXPECT_EQ(m.e.Invincible, 1);
  m.aplicar(EfeitoTrapaca::invencivel);
  EXPECT_EQ(m.e.Invincible, 0);
  EXPECT_EQ(m.eventos(), (Pares{{SOM, 2}, {SOM, 1}}));
  // Any nonzero value counts as on and goes to 0. A toggle made with 1 - x would give -4 here, and
  // one made by flipping the low bit would give 4.
  m.e.Invincible = 5;  // a saved value other than 1
  m.aplicar(EfeitoTrapaca::invencivel);
  EXPECT_EQ(m.e.Invincible, 0);
  EXPECT_EQ(m.eventos(), (Pares{{SOM, 1}}));
  m.aplicar(EfeitoTrapaca::aranha_de_re);
  EXPECT_EQ(m.e.aranha.RevSpider, 1);
  EXPECT_EQ(m.eventos(), (Pares{{SOM, 2}}));
}

// The health written is held to 0..vida_maxima: 500 becomes 100 and -5 becomes 0. The countdown is
// cleared once health reaches MeWarnHealth, so 20 clears it while 0 leaves it at 7. With
// never-hungry on, the minimum effect gives the full 100 instead of the table's 1.
TEST(EfeitosTrapaca, SaudeDaAmarela) {
  struct Caso {
    const char* nome;
    EfeitoTrapaca efeito;
    std::int32_t valor;  // saude_amarela_cheia or _minima
    std::int16_t nunca_com_fome;
    std::int16_t saude, contagem, quer_comida;
  };
  // vida_maxima 100 below; MeHealthCntDwn starts at 7, MeWarnHealth at 20.
  const Caso casos[] = {
      {"cheia acima do maximo", EfeitoTrapaca::saude_amarela_cheia, 500, 0, 100, 0, 0},
      {"minima negativa", EfeitoTrapaca::saude_amarela_minima, -5, 0, 0, 7, 1},
      {"minima com nunca com fome", EfeitoTrapaca::saude_amarela_minima, 1, 1, 100, 0, 0},
      {"aviso alcancado", EfeitoTrapaca::saude_amarela_minima, 20, 0, 20, 0, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Mesa m;
    m.a.regras.vida_maxima = 100;
    m.a.regras.fome_minima = 10;
    // Both fields get the case's number, so a case needs one value whichever of the two effects it
    // applies.
    m.t.valores.saude_amarela_cheia = c.valor;
    m.t.valores.saude_amarela_minima = c.valor;
    m.e.NeverHungry = c.nunca_com_fome;
    m.e.amarela.MeHealthCntDwn = 7;
    m.e.amarela.MeWarnHealth = 20;
    m.aplicar(c.efeito);
    EXPECT_EQ(m.e.amarela.MeHealth, c.saude);
    EXPECT_EQ(m.e.amarela.MeHealthCntDwn, c.contagem);
    EXPECT_EQ(m.e.amarela.MeWantFood, c.quer_comida);
    // The same sound is expected whether the value was clamped, replaced or used as it stood.
    EXPECT_EQ(m.eventos(), (Pares{{SOM, 1}}));
  }
  // Never-hungry sets the table's health unclamped; turning it off leaves the health alone.
  Mesa m;
  // The maximum is set well below the table's 500, so a clamp on this path would show as 100.
  m.a.regras.vida_maxima = 100;
  m.t.valores.saude_amarela_cheia = 500;
  m.aplicar(EfeitoTrapaca::nunca_com_fome);
  EXPECT_EQ(m.e.amarela.MeHealth, 500);
  // 42 is neither the maximum nor the table's value, so any rewrite of the health on turning off
  // would be seen.
  m.e.amarela.MeHealth = 42;
  m.aplicar(EfeitoTrapaca::nunca_com_fome);
  EXPECT_EQ(m.e.NeverHungry, 0);
  EXPECT_EQ(m.e.amarela.MeHealth, 42);
  EXPECT_EQ(m.eventos(), (Pares{{SOM, 2}, {SOM, 1}}));
}

// The two colonies are not symmetric. Zeroing the red health leaves AlwaysHealthy alone, while
// zeroing the black health also turns it off, and turning it back on refills the black colony to
// 100. The steps build on one another, so their order matters.
TEST(EfeitosTrapaca, SaudeDasColonias) {
  Mesa m;
  // Starts on, so that the red effect can be seen to keep it and the black one to clear it.
  m.e.AlwaysHealthy = 1;
  m.e.colonia_preta.Health = 50;
  m.e.colonia_vermelha.Health = 50;
  m.aplicar(EfeitoTrapaca::saude_vermelha_zero);
  EXPECT_EQ(m.e.colonia_vermelha.Health, 0);
  EXPECT_EQ(m.e.AlwaysHealthy, 1);
  m.aplicar(EfeitoTrapaca::saude_preta_zero);
  EXPECT_EQ(m.e.colonia_preta.Health, 0);
  EXPECT_EQ(m.e.AlwaysHealthy, 0);
  m.aplicar(EfeitoTrapaca::sempre_saudavel);
  EXPECT_EQ(m.e.AlwaysHealthy, 1);
  EXPECT_EQ(m.e.colonia_preta.Health, 100);
  m.aplicar(EfeitoTrapaca::saude_vermelha_cheia);
  EXPECT_EQ(m.e.colonia_vermelha.Health, 100);
  // Four effects ran but one sound came out, that of the toggle; setting a colony's health is
  // silent.
  EXPECT_EQ(m.eventos(), (Pares{{SOM, 2}}));
}

TEST(EfeitosTrapaca, MensagensRainhasGuardadasENada) {
  Mesa m;
  m.e.colonia_vermelha.QueenStorage = 32760;  // wraps
  m.aplicar(EfeitoTrapaca::rainhas_guardadas_vermelhas);
  m.aplicar(EfeitoTrapaca::rainhas_guardadas_pretas);
  m.aplicar(EfeitoTrapaca::dinheiro);
  m.aplicar(EfeitoTrapaca::piada);
  m.aplicar(EfeitoTrapaca::animacao_vitoria);
  // 32760 + 10 is 32770, which in 16 signed bits is 32770 - 65536 = -32766. The addition wraps and
  // does not stop at the maximum.
  EXPECT_EQ(m.e.colonia_vermelha.QueenStorage, -32766);
  EXPECT_EQ(m.e.colonia_preta.QueenStorage, 10);
  // The joke's two table entries go out as two separate messages in table order, and the victory
  // animation is an event of its own kind with value 0.
  EXPECT_EQ(m.eventos(), (Pares{{SOM, 10},
                                {SOM, 41},
                                {MENSAGEM, 10020},
                                {MENSAGEM, 10022},
                                {MENSAGEM, 10024},
                                {static_cast<std::int16_t>(TipoEvento::animacao_vitoria), 0}}));
  // Taken after eventos() emptied the list, so the comparison below also proves that no event was
  // pushed.
  const Estado antes = m.e;
  for (auto ef :
       {EfeitoTrapaca::banco_de_dados, EfeitoTrapaca::rede_servidor, EfeitoTrapaca::rede_cliente})
    m.aplicar(ef);
  // The effects are numbered 0 to 25, so 26 is the first value without one. It has to be ignored,
  // not treated as an error.
  m.e.aplicar_efeito_trapaca(m.t, m.a, 26);
  esperar_igual(m.e, antes);
}

// The first effect adds 4 black ants to every patch and counts 16 colonies for each of 12 columns.
// Patch 5 shows that the population is a byte that wraps: 254 + 4 = 258, stored as 2.
TEST(EfeitosTrapaca, ColoniasNoQuintal) {
  Mesa m;
  m.e.colonia_preta.YMapPop[5] = 254;
  m.e.colonia_preta.ColoniesStarted = 3;
  m.aplicar(EfeitoTrapaca::colonias_pretas_no_quintal);
  EXPECT_EQ(m.e.colonia_preta.YMapPop[5], 2);
  EXPECT_EQ(m.e.colonia_preta.YMapPop[0], 4);
  EXPECT_EQ(m.e.colonia_preta.ColoniesStarted, 3 + 12 * 16);

  m.e.semente_srand1 = 0x9A3C;
  // A second copy of the seed, advanced beside the effect's own. It predicts the side each patch
  // falls to: an odd word gives the patch to red, an even one to black.
  std::uint16_t palavra = m.e.semente_srand1;
  const auto pretas = m.e.colonia_preta.YMapPop;
  const auto vermelhas = m.e.colonia_vermelha.YMapPop;
  const int antes = m.e.colonia_preta.ColoniesStarted + m.e.colonia_vermelha.ColoniesStarted;
  m.aplicar(EfeitoTrapaca::colonias_no_quintal);
  // Which side gains varies with the seed, but the sum does not: one colony for each of the 192
  // patches.
  EXPECT_EQ(m.e.colonia_preta.ColoniesStarted + m.e.colonia_vermelha.ColoniesStarted, antes + 192);
  for (std::size_t i = 0; i < es::PATCHES; ++i) {
    const bool vermelha = (engine::rules::rng::avancar_srand1(palavra) & 1u) != 0;
    // The draws are matched to patches by index, so walking the yard in another order would fail
    // here even with the same totals.
    EXPECT_EQ(m.e.colonia_vermelha.YMapPop[i], vermelhas[i] + (vermelha ? 1 : 0)) << i;
    EXPECT_EQ(m.e.colonia_preta.YMapPop[i], pretas[i] + (vermelha ? 0 : 1)) << i;
  }
  // Equal words at the end mean exactly one draw per patch, with none before or after.
  EXPECT_EQ(m.e.semente_srand1, palavra);
  EXPECT_EQ(m.eventos(), (Pares{{SOM, 2}, {SOM, 1}}));
}

// Effect 9 at column 63: a seed whose first egg steps one column right (refused) and whose
// second does not; both repetitions draw their numbers.
TEST(EfeitosTrapaca, OvosNaBordaDoNinho) {
  Mesa m;
  // Two repetitions are enough to have one egg refused and one laid.
  m.t.valores.ovos = 2;
  m.e.amarela.MeLocX = 63;
  m.e.amarela.MeLocY = 30;
  std::uint16_t semente = 1;
  // Each repetition takes two words, and the second of them picks the column step. Words two and
  // four therefore decide the columns of the first and second egg; one and three do not matter
  // here.
  for (;; ++semente) {
    std::uint16_t p = semente;
    engine::rules::rng::avancar_srand1(p);
    const auto w2 = engine::rules::rng::avancar_srand1(p);
    engine::rules::rng::avancar_srand1(p);
    const auto w4 = engine::rules::rng::avancar_srand1(p);
    // From column 63 a step of 1 lands on 64 and is refused, while a step of 0 or -1 lands on 63
    // or 62 and is accepted.
    if (m.a.dx8[w2 % 8] == 1 && m.a.dx8[w4 % 8] <= 0) break;
  }
  m.e.semente_srand1 = semente;
  m.e.semente_rrand = 77;
  std::uint32_t rr = 77;
  // The first number belongs to the refused egg and is thrown away; the type of the egg that is
  // laid comes from the second.
  engine::rules::rng::avancar_rrand(rr);
  const auto segundo = engine::rules::rng::rand15(rr) % 6;
  m.aplicar(EfeitoTrapaca::ovos_pretos);
  // An ASSERT, because List[0] is read next and means nothing without an egg.
  ASSERT_EQ(m.e.ninho_preto.ListIndex, 1);
  const auto& ovo = m.e.ninho_preto.List[0];
  EXPECT_LE(ovo.X, 63);
  EXPECT_EQ(ovo.M, 8);
  // The built-in black egg type 1 plus a draw of 0 to 5, so T falls in 1..6.
  EXPECT_EQ(ovo.T, 1 + segundo);
  EXPECT_EQ(m.e.semente_rrand, rr);
  std::uint16_t p = semente;
  // Two repetitions of two words, the refused one included.
  for (int i = 0; i < 4; ++i) engine::rules::rng::avancar_srand1(p);
  EXPECT_EQ(m.e.semente_srand1, p);

  // A full list: every draw still made, no egg added.
  Mesa cheio;
  cheio.e.ninho_vermelho.ListIndex = 500;
  cheio.e.amarela.MeLocX = 30;
  cheio.e.amarela.MeLocY = 30;
  cheio.e.semente_srand1 = 0x1234;
  std::uint16_t w = 0x1234;
  // The built-in table asks for 16 eggs at two words each, which makes 32 draws even with no room
  // for any of them.
  for (int i = 0; i < 32; ++i) engine::rules::rng::avancar_srand1(w);
  cheio.aplicar(EfeitoTrapaca::ovos_vermelhos);
  EXPECT_EQ(cheio.e.ninho_vermelho.ListIndex, 500);
  EXPECT_EQ(cheio.e.semente_srand1, w);
}

// Unchecked directions and columns outside the nest run clean.
TEST(EfeitosTrapaca, RainhasComDirecoesEColunasQuaisquer) {
  struct Caso {
    std::int32_t direcao;
    std::int16_t x;
    std::int32_t dx;
    bool colocada;
  };
  // Directions 9 and -1 lie outside the eight and still place a queen, at column 20 + 2 = 22. The
  // refused cases fail on the column: 62 + 2 = 64 is one past the last, and 20 + INT32_MAX does
  // not fit 32 bits, so the sum must not be trusted to wrap into range.
  const Caso casos[] = {{9, 20, 2, true},  {-1, 20, 2, true},         {2, 120, 2, false},
                        {2, 62, 2, false}, {2, 20, INT32_MAX, false}, {-1, 0, INT32_MIN, false}};
  for (const auto& c : casos) {
    for (auto ef : {EfeitoTrapaca::rainha_preta, EfeitoTrapaca::rainha_vermelha}) {
      SCOPED_TRACE(testing::Message() << c.direcao << " " << c.x << " " << c.dx);
      Mesa m;
      m.t.valores.rainha_direcao = c.direcao;
      m.t.valores.rainha_dx = c.dx;
      m.e.amarela.MeLocX = c.x;
      m.e.amarela.MeLocY = 30;
      const Estado antes = m.e;
      m.aplicar(ef);
      if (c.colocada) {
        const auto& n = ef == EfeitoTrapaca::rainha_preta ? m.e.ninho_preto : m.e.ninho_vermelho;
        // A queen takes two list entries, the first of them at the shifted column.
        EXPECT_EQ(n.ListIndex, 2);
        EXPECT_EQ(n.List[0].X, c.x + c.dx);
      } else {
        // A refusal is silent and draws nothing: seeds and events are part of the comparison.
        esperar_igual(m.e, antes);
      }
    }
  }
}

}  // namespace
