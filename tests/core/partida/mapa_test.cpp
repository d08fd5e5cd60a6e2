// The edit view's operations that the session asks for: the spider, map modes and scent overlays,
// the yard view, scrolling, bookmarks and the navigation actions' names.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "apoio_partida.hpp"
#include "base/json.hpp"
#include "navegacao.hpp"

namespace {

using namespace apoio_partida;
using engine::core::avisos::TextoFaixa;
using engine::core::edicao::AreaMapa;
using engine::navegacao::Acao;
using es::Evento;

// A 25 × 19 view on the surface at (10, 5), with the refusal beep 77.
pt::Partida partida_mapa() {
  pt::ConfigAvisos a = config_avisos();
  a.faixa.duracao_botao = 10;
  a.faixa.marcador_posto = "stored";
  a.faixa.marcador_ausente = "empty";
  auto c = config();
  c.marcadores.objetos = {"m0", "m1", "m2"};
  // Button k adds k to both numbers. Starting the second at the 16-bit maximum makes button 1 wrap
  // to 0, which the bookmark list test relies on.
  c.marcadores.bitmap_posto = {500, 65535};
  c.marcadores.som_vazio = 33;
  pt::Partida p = partida(es::Estado::novo(), c, a);
  p.regras.amarela_tabelas.sons.erro = 77;
  p.vista.x = 10;
  p.vista.y = 5;
  p.escrever_vista_no_estado();
  // The screen flags are cleared last, so a redraw flag found set later was raised by the call
  // under test and not by this setup.
  p.tela = {};
  p.tela.redesenhar = false;
  return p;
}

// Puts the view on nest plane 2 or 3 and copies it into the saved state, so both agree before the
// call under test. The area is numbered one below the plane, so plane 2 gives area 1. The column
// returns to 0 and the row stays.
void ir_ao_ninho(pt::Partida& p, std::int16_t plano) {
  p.vista.plano = plano;
  p.vista.area = static_cast<AreaMapa>(plano - 1);
  p.vista.x = 0;
  p.escrever_vista_no_estado();
}

// Spider coordinates are 16 to a cell and the view is centred on its cell, then clamped to the
// plane. For 2000 the cell is 125; 125 less half of 25 columns gives 113, past the last origin 128
// - 25 = 103. Cell 3 and the negative coordinate both fall left of the edge and give 0.
TEST(VistaMapa, CentrarNaAranha) {
  struct Caso {
    const char* nome;
    std::int16_t plano;
    std::int16_t spid_on;
    std::int16_t spid_x;
    bool resultado;
    std::int32_t x;
    // Expected map toggle after the call, which starts out true: cleared when the view was already
    // on the surface, kept when the plane had to change or the call was refused.
    bool alternancia;
  };
  const Caso casos[] = {
      {"no spider: beep, nothing moves", 1, 0, 2000, false, 10, true},
      {"cell 125 with 25 columns stops at 103", 1, 1, 2000, true, 103, false},
      {"from the black nest to the surface", 2, 1, 2000, true, 103, true},
      {"spider at the left edge", 1, 1, 16 * 3, true, 0, false},
      {"negative coordinate", 1, 1, -100, true, 0, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pt::Partida p = partida_mapa();
    if (c.plano != 1) ir_ao_ninho(p, c.plano);
    p.tela.alternancia_mapa = true;
    p.estado.aranha.SpidOn = c.spid_on;
    p.estado.aranha.SpidX = c.spid_x;
    p.estado.aranha.SpidY = 16 * 63;  // the bottom row: y clamps to 45
    const pt::VistaEdicao antes = p.vista;
    EXPECT_EQ(p.centrar_na_aranha(), c.resultado);
    EXPECT_EQ(p.tela.alternancia_mapa, c.alternancia);
    if (!c.resultado) {
      EXPECT_EQ(p.vista, antes);
      // A refusal raises exactly one request, the beep, and leaves the view as it was.
      ASSERT_EQ(p.filas.pedidos.size(), 1u);
      EXPECT_EQ(p.filas.pedidos[0], Evento::som(77));
      continue;
    }
    EXPECT_TRUE(p.filas.pedidos.empty());
    EXPECT_EQ(p.vista.plano, 1);
    EXPECT_EQ(p.vista.area, AreaMapa::Superficie);
    EXPECT_EQ(p.vista.x, c.x);
    EXPECT_EQ(p.vista.y, 45);
    // The view and its copy in the state must move together, since the state is what a save holds.
    EXPECT_EQ(p.estado.vista_mapa.MapPnt, (es::Ponto{static_cast<std::int16_t>(c.x), 45}));
    EXPECT_EQ(p.estado.vista_mapa.MapPlane, 1);
    EXPECT_TRUE(p.tela.redesenhar);
  }
}

// The call returns the scent index it made visible, or -1 for none. Modes 4, 5 and 7 give 1, 2 and
// 4, which is the mode less 3, while mode 8 gives 0.
TEST(VistaMapa, ModosEIndiceDeCheiro) {
  pt::Partida p = partida_mapa();
  p.estado.vista_mapa.MapMode = 1;
  // The same overlay chosen twice turns it off.
  EXPECT_EQ(p.mudar_modo_mapa(5), 2);
  EXPECT_EQ(p.estado.vista_mapa.MapMode, 5);
  EXPECT_EQ(p.estado.CheiroVisivel, 2);
  EXPECT_EQ(p.mudar_modo_mapa(5), -1);
  EXPECT_EQ(p.estado.vista_mapa.MapMode, 1);
  EXPECT_EQ(p.estado.CheiroVisivel, -1);

  struct Caso {
    std::int16_t antes;
    std::int16_t modo;
    std::int16_t indice;
    std::int16_t modo_depois;
  };
  // Columns are the mode before, the mode asked for, the index returned and the mode after.
  // Repeating 8 falls back to mode 1, going from 4 to 8 switches directly, and mode 9 is kept
  // although it shows no scent.
  const Caso casos[] = {
      {1, 4, 1, 4},  {1, 7, 4, 7},  {1, 8, 0, 8},  {4, 8, 0, 8},
      {8, 8, -1, 1}, {1, 1, -1, 1}, {5, 1, -1, 1}, {1, 9, -1, 9},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.antes << " -> " << c.modo);
    pt::Partida q = partida_mapa();
    q.estado.vista_mapa.MapMode = c.antes;
    EXPECT_EQ(q.mudar_modo_mapa(c.modo), c.indice);
    EXPECT_EQ(q.estado.vista_mapa.MapMode, c.modo_depois);
    EXPECT_EQ(q.estado.vista_mapa.MapPlane, 1);
    EXPECT_TRUE(q.tela.redesenhar);
  }
}

TEST(VistaMapa, ModoDoNinhoPassaParaASuperficie) {
  pt::Partida p = partida_mapa();
  ir_ao_ninho(p, 2);
  p.estado.vista_mapa.MapMode = 8;  // left over from before the nest
  EXPECT_EQ(p.estado.vista_mapa.MapPlane, 2);
  // On the surface, asking for 8 while in 8 would turn the overlay off and return -1. Coming from
  // a nest the old mode does not count as a repeat, so the overlay comes on.
  EXPECT_EQ(p.mudar_modo_mapa(8), 0);
  EXPECT_EQ(p.vista.plano, 1);
  EXPECT_EQ(p.vista.area, AreaMapa::Superficie);
  EXPECT_EQ(p.estado.vista_mapa.MapPlane, 1);
  EXPECT_EQ(p.estado.vista_mapa.MapMode, 8);
  EXPECT_EQ(p.estado.CheiroVisivel, 0);
}

// The call reports a change if either the plane or the origin had to move, and asks for a redraw
// only then. With 25 columns, origin 120 is pulled back to 103, so the last case counts as a
// change even though the yard was already shown.
TEST(VistaMapa, VistaDoQuintal) {
  struct Caso {
    const char* nome;
    std::int16_t plano;
    std::int32_t x;
    bool mudou;
    std::int32_t x_depois;
  };
  const Caso casos[] = {
      {"from the surface", 1, 10, true, 10},
      {"from a nest (narrow)", 3, 10, true, 10},
      {"yard already, in range", 0, 10, false, 10},
      {"yard already, origin clamped", 0, 120, true, 103},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    pt::Partida p = partida_mapa();
    if (c.plano > 1) ir_ao_ninho(p, c.plano);
    // Set after the nest helper, which would otherwise leave the column at 0.
    p.vista.plano = c.plano;
    p.vista.x = c.x;
    p.estado.vista_mapa.MapMode = 6;
    p.estado.vista_mapa.OldMapPlane = 2;
    p.estado.vista_mapa.MapPlane = c.plano;
    p.estado.CurYardPnt = {4, 11};
    p.tela.redesenhar = false;
    EXPECT_EQ(p.ajustar_vista_mapa(), c.mudou);
    EXPECT_EQ(p.tela.redesenhar, c.mudou);
    EXPECT_EQ(p.vista.plano, 0);
    EXPECT_FALSE(p.vista.estreita());
    EXPECT_EQ(p.vista.x, c.x_depois);
    const auto& v = p.estado.vista_mapa;
    EXPECT_EQ(v.MapPlane, 0);
    EXPECT_EQ(v.OldMapPlane, 0);
    // The map mode is reset only when the view arrives from another plane; a view already on the
    // yard keeps its mode 6, even when its origin is clamped.
    EXPECT_EQ(v.MapMode, c.plano != 0 ? 0 : 6);
    // The yard point is copied in every case, including the one that reports no change.
    EXPECT_EQ(v.YMapPnt, (es::Ponto{4, 11}));
    EXPECT_EQ(v.MapPnt.x, c.x_depois);
  }
}

TEST(VistaMapa, RolarEscreveAVista) {
  pt::Partida p = partida_mapa();
  EXPECT_TRUE(p.rolar_mapa(Acao::pagina_direita));
  // A page is the view's width: 10 + 25 = 35.
  EXPECT_EQ(p.estado.vista_mapa.MapPnt.x, 35);
  EXPECT_TRUE(p.tela.redesenhar);
  p.tela.redesenhar = false;
  // From row 5 the first page up can only reach row 0, so two of them cannot both report a move.
  EXPECT_FALSE(p.rolar_mapa(Acao::pagina_acima) && p.rolar_mapa(Acao::pagina_acima));
  p.vista.y = 0;
  p.tela.redesenhar = false;
  EXPECT_FALSE(p.rolar_mapa(Acao::linha_acima));
  EXPECT_FALSE(p.tela.redesenhar);
  EXPECT_TRUE(p.rolar_mapa(Acao::ninho_vermelho));
  EXPECT_EQ(p.estado.vista_mapa.MapPlane, 3);
  // A value outside the enumeration must be refused without moving the view.
  EXPECT_FALSE(p.rolar_mapa(static_cast<Acao>(255)));
}

TEST(Marcadores, GuardarIrEVazio) {
  pt::Partida p = partida_mapa();
  p.vista.x = 40;
  p.vista.y = 20;
  p.usar_marcador(2, true);
  EXPECT_EQ(p.comandos.marcadores[2], (pt::Marcador{40, 1, 20}));
  EXPECT_EQ(p.avisos.texto_faixa_atual, TextoFaixa{TextoFaixa::Literal{"stored"}});
  EXPECT_EQ(p.avisos.prazo_faixa, 20u);
  EXPECT_TRUE(p.tela.redesenhar);

  // Stored with 25 × 19, gone to at 31 × 21: centred on the corner plus (15, 10).
  p.vista.definir_tamanho(31, 21);
  // The row is moved off the stored one, so finding 20 again proves that the bookmark set it.
  p.vista.y = 0;
  p.tela.alternancia_mapa = true;
  p.avisos.limpar_faixa();
  p.usar_marcador(2, false);
  EXPECT_EQ(p.vista.x, 40);
  EXPECT_EQ(p.vista.y, 20);
  EXPECT_EQ(p.estado.vista_mapa.MapPnt, (es::Ponto{40, 20}));
  // As with the spider, a jump within the same plane clears the toggle, while the jump to plane 2
  // below keeps it.
  EXPECT_FALSE(p.tela.alternancia_mapa);
  EXPECT_EQ(p.avisos.texto_faixa_atual, std::nullopt);
  EXPECT_TRUE(p.filas.pedidos.empty());

  // A bookmark of another plane switches to it.
  p.comandos.marcadores[4] = pt::Marcador{10, 2, 30};
  p.tela.alternancia_mapa = true;
  p.usar_marcador(4, false);
  EXPECT_EQ(p.vista.plano, 2);
  EXPECT_EQ(p.estado.vista_mapa.MapPlane, 2);
  EXPECT_TRUE(p.tela.alternancia_mapa);

  p.tela.redesenhar = false;
  p.usar_marcador(5, false);
  ASSERT_EQ(p.filas.pedidos.size(), 1u);
  EXPECT_EQ(p.filas.pedidos[0], Evento::som(33));
  EXPECT_EQ(p.avisos.texto_faixa_atual, TextoFaixa{TextoFaixa::Literal{"empty"}});
  EXPECT_TRUE(p.tela.redesenhar);
}

// An index past the last slot is not treated as an empty slot: no sound, no strip text, no redraw.
// The largest 64-bit value would expose an index that is narrowed or added to before the range
// check.
TEST(Marcadores, IndiceForaDosSeteNaoFazNada) {
  for (const std::uint64_t indice : {7ull, 8ull, 0xFFFFFFFFFFFFFFFFull}) {
    for (const bool gravar : {true, false}) {
      pt::Partida p = partida_mapa();
      p.usar_marcador(indice, gravar);
      EXPECT_FALSE(p.tela.redesenhar);
      EXPECT_TRUE(p.filas.pedidos.empty());
      EXPECT_EQ(p.avisos.texto_faixa_atual, std::nullopt);
      for (const auto& m : p.comandos.marcadores) EXPECT_EQ(m, std::nullopt);
    }
  }
}

// Corner plus half the view size would exceed 32 bits here, and signed overflow is undefined
// behaviour in C++, so the centring has to survive both extremes at once.
TEST(Marcadores, CantoETamanhoExtremosNaoTransbordam) {
  pt::Partida p = partida_mapa();
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  p.comandos.marcadores[0] = pt::Marcador{MAX, 1, MAX};
  p.vista.colunas = MAX;
  p.vista.linhas = MAX;
  p.usar_marcador(0, false);
  // A view wider than the plane cannot start right of its left edge.
  EXPECT_LE(p.vista.x, 0);
  EXPECT_LE(p.vista.y, 0);
  EXPECT_EQ(p.estado.vista_mapa.MapPlane, 1);
}

TEST(Marcadores, SoOsNomesConfiguradosComVista) {
  pt::Partida p = partida_mapa();
  EXPECT_TRUE(p.estados_marcadores().empty());
  // All seven slots are filled but only three names are configured, so only the first three may be
  // listed.
  for (std::uint64_t k = 0; k < 7; ++k) p.usar_marcador(k, true);
  const std::vector<pt::BotaoMarcador> tres = {
      {"m0", {500, 65535}}, {"m1", {501, 0}}, {"m2", {502, 1}}};
  EXPECT_EQ(p.estados_marcadores(), tres);
  p.comandos.marcadores[1].reset();
  // Removing the middle bookmark does not renumber the rest: the third keeps its own name and
  // picture numbers.
  EXPECT_EQ(p.estados_marcadores(), (std::vector<pt::BotaoMarcador>{tres[0], tres[2]}));
}

// Each name must read back as its position in the name table, so the order of the names and the
// enumeration values have to stay in step for all eleven actions.
TEST(Navegacao, NomesDasAcoes) {
  namespace js = engine::json;
  for (std::uint8_t k = 0; k <= 10; ++k) {
    const std::string nome{js::nomes_de_variantes<Acao>[k]};
    auto lida = js::ler<Acao>(js::Json(nome));
    ASSERT_TRUE(lida) << lida.error();
    EXPECT_EQ(static_cast<std::uint8_t>(*lida), k);
  }
  EXPECT_EQ(js::ler<Acao>(js::Json("ninho_vermelho")), Acao::ninho_vermelho);
  // A near miss is an error, not a guess at the closest name, and the message lists the accepted
  // names in order.
  const auto errada = js::ler<Acao>(js::Json("linha_cima"));
  ASSERT_FALSE(errada);
  EXPECT_EQ(errada.error(),
            "unknown variant `linha_cima`, expected one of `linha_acima`, `linha_abaixo`, "
            "`linha_esquerda`, `linha_direita`, `pagina_acima`, `pagina_abaixo`, "
            "`pagina_esquerda`, `pagina_direita`, `superficie`, `ninho_preto`, "
            "`ninho_vermelho`");
}

}  // namespace
