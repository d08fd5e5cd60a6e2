// The yard map window's actions on the state and on the window's record, the placing of a stored
// queen, and the actions' names in the key-binding file.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "rules/estado/estado.hpp"
#include "rules/estado/mapa_quintal.hpp"
#include "util.hpp"

namespace {

using engine::AcaoQuintal;
using engine::rules::estado::Estado;
using engine::rules::estado::EstadoMapaQuintal;
using engine::rules::estado::Evento;

// Second argument of the band message expected when a stored queen can be placed; the refused
// cases expect 180 there instead.
constexpr std::uint16_t SEM_LIMITE = 0xFFFE;

// The first two fields start nonzero, so a test can tell whether an action clears them or leaves
// them alone.
EstadoMapaQuintal registro(std::uint8_t aberto, std::uint8_t na_frente, std::uint8_t armada) {
  EstadoMapaQuintal r;
  r.modo_trocado = 1;
  r.tempo_troca = 77;
  r.aberto = aberto;
  r.na_frente = na_frente;
  r.rainha_armada = armada;
  return r;
}

// Each row starts with the window closed and behind, so the open and front flags must be set even
// when no queen can be placed.
TEST(MapaQuintal, ColocarRainha) {
  struct Caso {
    const char* nome;
    std::int16_t rainhas;
    std::int16_t automaticas;
    std::int16_t tipo_jogo;
    // Expected armed flag after the action. The row also starts from its opposite, so an action
    // that never wrote the flag would fail.
    bool pronta;
    std::int16_t automaticas_depois;
    std::vector<Evento> eventos;
  };
  // With a queen stored, LayDownQueenMode falls to 0 (first row, 1 to 0) and only the message is
  // sent. With none, the mode stays as it was (third row, still 1) and a sound comes before the
  // message. A count of -5 is handled like zero.
  const Caso casos[] = {
      {"3 stored, automatic on",
       3,
       1,
       2,
       true,
       0,
       {Evento::mensagem_faixa(1010, SEM_LIMITE, 8, true)}},
      {"1 stored, manual", 1, 0, 1, true, 0, {Evento::mensagem_faixa(1010, SEM_LIMITE, 8, true)}},
      {"none, full game",
       0,
       1,
       2,
       false,
       1,
       {Evento::som(1), Evento::mensagem_faixa(1010, 180, 7, true)}},
      {"none, tutorial",
       0,
       0,
       0,
       false,
       0,
       {Evento::som(1), Evento::mensagem_faixa(1010, 180, 16, true)}},
      {"negative count, quick game",
       -5,
       0,
       1,
       false,
       0,
       {Evento::som(1), Evento::mensagem_faixa(1010, 180, 16, true)}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = Estado::novo();
    e.colonia_preta.QueenStorage = c.rainhas;
    e.castas.LayDownQueenMode = c.automaticas;
    e.CurGameType = c.tipo_jogo;
    EstadoMapaQuintal r = registro(0, 0, c.pronta ? 0 : 1);
    Estado::comando_de_menu(r, AcaoQuintal::ColocarRainha, e);
    EXPECT_EQ(r.rainha_armada, c.pronta ? 1 : 0);
    EXPECT_EQ(r.aberto, 1);
    EXPECT_EQ(r.na_frente, 1);
    EXPECT_EQ(e.castas.LayDownQueenMode, c.automaticas_depois);
    // Vector equality checks order too: the sound must precede the message.
    EXPECT_EQ(e.eventos, c.eventos);
    // Placing only arms the queen; the stored count is not spent here, and a negative count is not
    // corrected.
    EXPECT_EQ(e.colonia_preta.QueenStorage, c.rainhas);
  }
}

TEST(MapaQuintal, AcoesNoEstadoENoRegistro) {
  struct Caso {
    const char* nome;
    AcaoQuintal acao;
    std::int16_t modo;
    std::int16_t modo_depois;
    std::int16_t automaticas_depois;
    EstadoMapaQuintal registro_depois;
  };
  // Starting record of every row, and the expected one for actions that must leave the window
  // alone. It is armed, so a lost queen shows.
  const EstadoMapaQuintal intocado = registro(0, 0, 1);
  const EstadoMapaQuintal na_frente = [] {
    EstadoMapaQuintal r = registro(1, 1, 1);
    return r;
  }();
  // The toggle swaps 0 with 1 and -2 with -1, while 2 and 3 both go to 0. Closing and going to the
  // map keep the 77 and zero the rest. Mode actions also open the window and bring it to the
  // front, with the queen still armed.
  const Caso casos[] = {
      {"open", AcaoQuintal::Abrir, 2, 2, 1, na_frente},
      {"close clears the queen", AcaoQuintal::Fechar, 2, 2, 1, EstadoMapaQuintal{0, 77, 0, 0, 0}},
      {"to the map", AcaoQuintal::ParaMapa, 2, 2, 1, EstadoMapaQuintal{0, 77, 0, 0, 0}},
      {"toggle 0 -> 1", AcaoQuintal::AlternarCasa, 0, 1, 1, na_frente},
      {"toggle 1 -> 0", AcaoQuintal::AlternarCasa, 1, 0, 1, na_frente},
      {"toggle 2 -> 0", AcaoQuintal::AlternarCasa, 2, 0, 1, na_frente},
      {"toggle 3 -> 0", AcaoQuintal::AlternarCasa, 3, 0, 1, na_frente},
      {"toggle -2 -> -1", AcaoQuintal::AlternarCasa, -2, -1, 1, na_frente},
      {"toggle -1 -> -2", AcaoQuintal::AlternarCasa, -1, -2, 1, na_frente},
      {"yard mode", AcaoQuintal::ModoQuintal, 3, 0, 1, na_frente},
      {"house mode", AcaoQuintal::ModoCasa, 0, 1, 1, na_frente},
      {"strategic mode", AcaoQuintal::ModoEstrategico, 0, 2, 1, na_frente},
      {"graph mode", AcaoQuintal::ModoGrafico, 0, 3, 1, na_frente},
      {"automatic queens", AcaoQuintal::RainhasAutomatico, 2, 2, 1, intocado},
      {"manual queens", AcaoQuintal::RainhasManual, 2, 2, 0, intocado},
      {"flight: the running game's", AcaoQuintal::Revoada, 2, 2, 1, intocado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Estado e = Estado::novo();
    e.vista_mapa.YardMode = c.modo;
    // Automatic starts from 0 and the others from 1, so both queen-mode actions must change the
    // value and the remaining rows must preserve it.
    e.castas.LayDownQueenMode = c.acao == AcaoQuintal::RainhasAutomatico ? 0 : 1;
    e.colonia_preta.QueenStorage = 2;
    EstadoMapaQuintal r = intocado;
    Estado::comando_de_menu(r, c.acao, e);
    EXPECT_EQ(e.vista_mapa.YardMode, c.modo_depois);
    EXPECT_EQ(e.castas.LayDownQueenMode, c.automaticas_depois);
    EXPECT_EQ(r, c.registro_depois);
    EXPECT_TRUE(e.eventos.empty());
  }
}

// Runs the actions in sequence on one record: switching to automatic leaves the window open, and
// closing then disarms the queen. The record returns fully to its defaults because its time was
// never set, unlike the 77 in the table above.
TEST(MapaQuintal, FecharDepoisDeColocarRainha) {
  Estado e = Estado::novo();
  e.colonia_preta.QueenStorage = 1;
  EstadoMapaQuintal r;
  Estado::comando_de_menu(r, AcaoQuintal::ColocarRainha, e);
  EXPECT_EQ(r.rainha_armada, 1);
  Estado::comando_de_menu(r, AcaoQuintal::RainhasAutomatico, e);
  EXPECT_EQ(r.aberto, 1);
  Estado::comando_de_menu(r, AcaoQuintal::Fechar, e);
  EXPECT_EQ(r, EstadoMapaQuintal{});
}

TEST(MapaQuintal, NomesDasAcoesNoArquivoDeTeclas) {
  namespace js = engine::json;
  // The position in this array is the expected numeric value of the action, so the order must
  // follow the enum: "colocar_rainha" at index 8 must read as value 8.
  const char* nomes[] = {
      "abrir",          "fechar",           "para_mapa",    "alternar_casa",  "modo_quintal",
      "modo_casa",      "modo_estrategico", "modo_grafico", "colocar_rainha", "rainhas_automatico",
      "rainhas_manual", "revoada"};
  // The bound is written by hand; a new action needs a new name above and a larger count here.
  for (std::uint8_t k = 0; k < 12; ++k) {
    auto lida = js::ler<AcaoQuintal>(js::Json(nomes[k]));
    // Stops the test on failure, since the next line dereferences the result.
    ASSERT_TRUE(lida) << lida.error();
    EXPECT_EQ(*lida, static_cast<AcaoQuintal>(k));
  }
  // The debug names are not the file's names.
  const auto errada = js::ler<AcaoQuintal>(js::Json("ColocarRainha"));
  ASSERT_FALSE(errada);
  // Only the start of the message is compared, enough to fix the wording and the order of the
  // first two names.
  EXPECT_TRUE(
      errada.error().starts_with("unknown variant `ColocarRainha`, expected one of "
                                 "`abrir`, `fechar`"))
      << errada.error();
  // A number is refused even though 8 is the value of a real action: the file must use names.
  EXPECT_FALSE(js::ler<AcaoQuintal>(js::Json(8)));
}

}  // namespace
