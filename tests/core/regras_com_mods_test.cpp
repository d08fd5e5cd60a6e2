// The rule steps with the mods' hooks around them, chosen per tick, and the mods' hooks of the
// running game through the Lua runtime.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/motor_mods_lua.hpp"
#include "core/partida/apoio_partida.hpp"
#include "fixture/mods.hpp"
#include "scripts/carregar.hpp"

namespace {

namespace sc = engine::scripts;
namespace es = engine::rules::estado;
namespace pt = engine::core::partida;
using sc::Gancho;

constexpr std::array<std::string_view, 13> PASSOS{
    "quintal",    "agua",        "formigas_leao",  "aranha",  "lagarta",        "estrategia",
    "superficie", "ninho_preto", "ninho_vermelho", "amarela", "lider_vermelha", "movimento_amarela",
    "conselhos"};

// The hooks around the steps in the driver's order, without lagarta on an even cycle and with
// conselhos first on a multiple of 64.
std::vector<std::string> ordem(std::int16_t ciclo) {
  std::vector<std::string> r;
  const auto par = [&](std::string_view passo) {
    r.push_back(fmt::format("antes_{}", passo));
    r.push_back(fmt::format("depois_{}", passo));
  };
  if (ciclo % 64 == 0) par("conselhos");
  for (const std::string_view p : PASSOS) {
    if (p != "lagarta" || ciclo % 2 != 0) par(p);
  }
  return r;
}

struct Jogo {
  pt::Partida p = apoio_partida::partida();
  std::shared_ptr<fixture::MotorModsFalso> motor = std::make_shared<fixture::MotorModsFalso>();

  template <class... S>
  void com_scripts(S... s) {
    p.mods.scripts = sc::ScriptsMods{fixture::lista_scripts(std::move(s)...), {}, {}, {}};
    p.mods.motor = motor;
  }
};

sc::ScriptMod com_todos_os_passos() {
  sc::ScriptMod s = fixture::script_mod("m");
  std::fill(s.ganchos.begin() + 7, s.ganchos.end(), true);
  return s;
}

TEST(RegrasComMods, GanchosEmVoltaDeCadaPassoNaOrdemDoTick) {
  for (const std::int16_t anterior : {std::int16_t{0}, std::int16_t{1}, std::int16_t{63}}) {
    Jogo j;
    j.com_scripts(com_todos_os_passos());
    j.p.estado.Cycle = anterior;
    j.p.tick();
    EXPECT_EQ(j.motor->chamadas, ordem(static_cast<std::int16_t>(anterior + 1))) << anterior;
  }
}

TEST(RegrasComMods, ModDesligadoNumPassoSaiDoRestoDoTick) {
  Jogo j;
  // antes_aranha switches the mod off, as a failing hook does: the spider step still runs, and
  // neither depois_aranha nor a later tick calls it again.
  sc::ScriptMod m = com_todos_os_passos();
  j.com_scripts(std::move(m), fixture::script_mod("n", {sc::gancho_depois(1)}));
  j.motor->ao_chamar = [](sc::ScriptsMods& s, Gancho g, es::Estado&) {
    if (g == sc::gancho_antes(3)) {
      s.scripts[0].ativo = false;
      s.scripts[0].ganchos = {};
    }
  };
  j.p.estado.Cycle = 1;
  j.p.tick();
  EXPECT_EQ(j.motor->chamadas, (std::vector<std::string>{
                                   "antes_quintal", "depois_quintal", "antes_agua", "depois_agua",
                                   "antes_formigas_leao", "depois_formigas_leao", "antes_aranha"}));
  j.motor->chamadas.clear();
  j.p.tick();
  EXPECT_EQ(j.motor->chamadas, (std::vector<std::string>{"depois_agua"}));
}

// A running quick game whose mods are loaded from sources through the Lua runtime.
struct JogoLua {
  pt::Partida p = apoio_partida::partida();

  explicit JogoLua(std::vector<sc::ScriptsDoMod> lidos) {
    auto t = std::make_shared<sc::TabelasScripts>();
    t->idioma = engine::idiomas::Idioma::ingles();
    p.iniciar_mods(sc::criar_estado_lua(lidos, t, sc::LIMITES_PADRAO),
                   std::make_shared<engine::core::MotorModsLua>());
  }
  std::vector<std::string> linhas() { return std::exchange(p.filas.linhas_mods, {}); }
};

sc::ScriptsDoMod mod(std::string nome, std::string fonte) {
  return {std::move(nome), std::vector<sc::Script>{{"init.lua", std::move(fonte)}}};
}

TEST(RegrasComMods, PassosDeUmModLuaEmSeusCiclos) {
  JogoLua j({mod("m",
                 "function depois_lagarta(e) l = (l or 0) + 1 end "
                 "function antes_conselhos(e) c = (c or 0) + 1 end "
                 "function antes_ninho_vermelho(e) n = (n or 0) + 1 end "
                 "function depois_do_tick(e) if (l or 0) + (c or 0) > 0 then "
                 "print(l, c, n) l, c, n = nil, nil, nil end end")});
  j.p.estado.Cycle = 0;
  j.linhas();
  std::vector<std::string> linhas;
  for (int i = 0; i < 64; ++i) {
    j.p.tick();
    for (std::string& l : j.linhas()) linhas.push_back(std::to_string(i + 1) + " " + l);
  }
  // Odd cycles: the caterpillar's hook; cycle 64: the advice step twice.
  ASSERT_EQ(linhas.size(), 64u);
  EXPECT_EQ(linhas[0], "1 [m] 1\t1\t1");
  EXPECT_EQ(linhas[1], "2 [m] nil\t1\t1");
  EXPECT_EQ(linhas[63], "64 [m] nil\t2\t1");
}

TEST(RegrasComMods, AoIniciarDefineGanchosQueValemDesdeOPrimeiroTick) {
  JogoLua j({mod("m",
                 "print('carregou') "
                 "function ao_iniciar(e) print('iniciou', type(e)) "
                 "  function depois_do_tick() print('depois') end "
                 "  function antes_do_tick() print('antes') "
                 "    function antes_quintal() print('nunca') end end end")});
  EXPECT_EQ(j.linhas(), (std::vector<std::string>{"[m] carregou", "[m] iniciou\tuserdata"}));
  j.p.tick();
  j.p.tick();
  EXPECT_EQ(j.linhas(),
            (std::vector<std::string>{"[m] antes", "[m] depois", "[m] antes", "[m] depois"}));
}

TEST(RegrasComMods, PassosSemGanchoNaoPassamPorLua) {
  JogoLua j({mod("m", "function ao_evento() print('evento') end")});
  ASSERT_TRUE(j.p.mods.scripts);
  EXPECT_FALSE(j.p.mods.scripts->algum_ativo_com_passo());
  // A step hook that fails switches its mod off; the next tick takes the plain rules again.
  JogoLua f({mod("m", "function antes_quintal() error('x', 0) end")});
  f.p.tick();
  EXPECT_EQ(f.linhas(), (std::vector<std::string>{"[m] script turned off in antes_quintal: x"}));
  EXPECT_FALSE(f.p.mods.scripts->algum_ativo_com_passo());
}

}  // namespace
