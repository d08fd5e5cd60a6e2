// The running game with mods in real Lua states: a refused action in the log and the strip, and
// a mod that answers every event with 200 barks, whose actions the game caps at 10,000 a tick.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "apoio_partida.hpp"
#include "core/motor_mods_lua.hpp"
#include "fixture/api_lua.hpp"
#include "scripts/carregar.hpp"

namespace {

using namespace apoio_partida;
namespace sc = engine::scripts;

// A running game whose one mod "m" runs `fonte`, started as the session starts it.
pt::Partida com_mod(const std::string& fonte, es::Estado estado = es::Estado::novo()) {
  pt::ConfigAvisos avisos = config_avisos();
  avisos.faixa.duracao_conselho = 30;
  pt::Partida p = partida(std::move(estado), config(), avisos);
  const std::vector<sc::ScriptsDoMod> lidos{{"m", std::vector<sc::Script>{{"init.lua", fonte}}}};
  p.iniciar_mods(sc::criar_estado_lua(lidos, fixture::tabelas_scripts(), sc::LIMITES_PADRAO),
                 std::make_shared<engine::core::MotorModsLua>());
  return p;
}

TEST(ModsLua, AcaoRecusadaNoRegistroENaFaixa) {
  es::Estado e = es::Estado::novo();
  e.RainOn = 1;
  e.IsGameOver = 1;
  pt::Partida p =
      com_mod("function ao_menu(n, texto, e) e:comecar_chuva() e:terminar_jogo('derrota') end",
              std::move(e));
  p.chamar_menu_mod("m", 1);
  EXPECT_EQ(p.filas.linhas_mods,
            (std::vector<std::string>{"[m] ComecarChuva refused: it is already raining",
                                      "[m] TerminarJogo { vitoria: false } refused: the game is "
                                      "already over"}));
  EXPECT_EQ(p.avisos.texto_faixa_atual,
            engine::core::avisos::TextoFaixa{
                engine::core::avisos::TextoFaixa::Literal{"m: the game is already over"}});
}

// Each tick the mod answers its first 100 events with 200 barks each (every one a new event for
// the next tick): twice what one tick carries out. The benchmark times the mod that answers every
// event so.
TEST(ModsLua, LatidosEmCascataFicamEmDezMilPorTick) {
  constexpr int TICKS = 100;
  pt::Partida p = com_mod(R"(
profundidade, maxima, neste_tick = 0, 0, 0
function ao_evento(evento, e)
  profundidade = profundidade + 1
  maxima = math.max(maxima, profundidade)
  neste_tick = neste_tick + 1
  if neste_tick <= 100 then
    for i = 1, 200 do e:latir() end
  end
  profundidade = profundidade - 1
end
function antes_do_tick(e) neste_tick = 0 end
function depois_do_tick(e) if e:tempo() % 10 == 0 then print(maxima) end end
)");
  p.estado.empurrar_evento(es::Evento::som(1));
  sc::ContextoLua& c = *p.mods.scripts->scripts.at(0).estado_lua.contexto();
  std::uint64_t memoria_maxima = 0;
  std::vector<std::string> descartes;
  for (int t = 0; t < TICKS; ++t) {
    p.tick();
    p.tirar_pedidos_interface();
    // What waits for the next tick never passes the cap.
    EXPECT_LE(p.estado.eventos.size(), sc::MAXIMO_ACOES_POR_TICK);
    EXPECT_TRUE(p.mods.scripts->acoes.empty());
    if (t >= 5) memoria_maxima = std::max(memoria_maxima, c.memoria);
    for (std::string& l : std::exchange(p.filas.linhas_registro, {})) {
      if (l.starts_with("[mods] ")) descartes.push_back(std::move(l));
    }
  }
  ASSERT_TRUE(p.mods.scripts->scripts[0].ativo) << testing::PrintToString(p.filas.linhas_mods);
  // The hooks never nest.
  EXPECT_EQ(p.filas.linhas_mods, (std::vector<std::string>(TICKS / 10, "[m] 1")));
  // From the second tick on: 20,000 barks queued, 10,000 carried out, one line a tick.
  ASSERT_EQ(descartes.size(), static_cast<std::size_t>(TICKS - 1));
  EXPECT_EQ(descartes.back(), "[mods] 10000 actions dropped: more than 10000 in one tick");
  EXPECT_LT(memoria_maxima, std::uint64_t{2} << 20);
}

}  // namespace
