// Hook calls: discovery, one hook in every mod that defines it, a failing mod switched off, the
// request table of ao_evento, ao_menu, and the state object that lives for one call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio_scripts.hpp"
#include "scripts/objeto_estado.hpp"

namespace {

using namespace apoio_scripts;
using sc::Gancho;

// Read the ordinary way, the global antes_do_tick seems to exist, because __index supplies a
// function for it. Discovery reads the raw table, so the flag stays false and the later call finds
// no mod to run and logs nothing.
TEST(Ganchos, DescobertaLeOsGlobaisSemMetametodos) {
  Jogo j({mod("m",
              "setmetatable(_G, {__index = function(t, k) "
              "  if k == 'antes_do_tick' then return function() print('nunca') end end end})")});
  ASSERT_EQ(j.scripts.scripts.size(), 1u);
  EXPECT_FALSE(j.scripts.scripts[0].tem(Gancho::antes_do_tick));
  EXPECT_TRUE(j.chamar(Gancho::antes_do_tick).empty());
}

// The two mods separate what a failed call loses from what it keeps. Log lines and strip messages
// made before error() survive, followed by the notice that the mod was switched off. Queued
// actions are dropped, and the next mod still runs in the same pass.
TEST(Ganchos, GanchoQueFalhaGuardaOTextoPerdeAsAcoesEDesligaOMod) {
  Jogo j({mod("m",
              "function antes_do_tick() print('t') avancar_ticks(1) parar_avanco() "
              "avancar_ticks(2) mostrar_mensagem('antes') error('boom', 0) end "
              "function depois_do_tick() print('depois') end"),
          mod("n", "function antes_do_tick() print('n') avancar_ticks(3) end")});
  EXPECT_EQ(
      j.chamar(Gancho::antes_do_tick),
      (std::vector<std::string>{"[m] t", "[m] script turned off in antes_do_tick: boom", "[n] n"}));
  EXPECT_EQ(j.scripts.mensagens,
            (std::vector<sc::MensagemMod>{{"antes", std::nullopt},
                                          {"Mod m: script turned off by an error", std::nullopt}}));
  // Mod m queued three actions before failing and none is left, while the one from n is untouched.
  EXPECT_EQ(j.scripts.acoes, (std::vector<sc::AcaoDeMod>{{"n", sc::AvancarTicks{3}}}));
  const sc::ScriptMod& m = j.scripts.scripts[0];
  EXPECT_FALSE(m.ativo);
  // A value-initialized array is all false: the flag of depois_do_tick is cleared too, though that
  // hook never failed.
  EXPECT_EQ(m.ganchos, (std::array<bool, sc::NUMERO_GANCHOS>{}));
  // Switched off for good: not even its other hooks run.
  EXPECT_TRUE(j.chamar(Gancho::depois_do_tick).empty());
}

// Each run sums 1 to 200000, which gives 200000 * 200001 / 2 = 20000100000, and needs at least an
// addition and a loop step per number, some 400,000 instructions. Four such runs would overrun a
// single allowance of 1,000,000 shared by both mods.
TEST(Ganchos, CadaModComOrcamentoProprioACadaChamada) {
  const std::string meio =
      "function antes_do_tick() local n = 0 for i = 1, 200000 do n = n + i end print(n) end";
  Jogo j({mod("a", meio), mod("b", meio)});
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(j.chamar(Gancho::antes_do_tick),
              (std::vector<std::string>{"[a] 20000100000", "[b] 20000100000"}));
  }
}

// The first call replaces its own global, so the second runs the new function, which sets
// depois_do_tick to nil. That hook was found at load and is still tried, so the third call ends in
// an error. Its original body never runs, hence no 'd' in the log.
TEST(Ganchos, FuncaoProcuradaPeloNomeACadaChamada) {
  Jogo j({mod("m",
              "function antes_do_tick() print('um') antes_do_tick = function() print('dois') "
              "depois_do_tick = nil end end "
              "function depois_do_tick() print('d') antes_do_tick = 5 end")});
  EXPECT_EQ(j.chamar(Gancho::antes_do_tick), (std::vector<std::string>{"[m] um"}));
  EXPECT_EQ(j.chamar(Gancho::antes_do_tick), (std::vector<std::string>{"[m] dois"}));
  EXPECT_EQ(j.chamar(Gancho::depois_do_tick),
            (std::vector<std::string>{"[m] script turned off in depois_do_tick: runtime error: "
                                      "depois_do_tick is not a function (it is nil)"}));
}

// The script sorts the fields because pairs() promises no order. One mod serves all the cases and
// writes t.id = 1 after printing: if the table were reused, that id would show up in the
// quadro_amarela case, which has none.
TEST(Ganchos, TabelaDoEventoPorTipo) {
  struct Caso {
    es::Evento evento;
    std::string campos;
  };
  es::AnimacaoMapa animacao;
  animacao.codigo = -3;
  animacao.plano = 2;
  animacao.espera_ms = 40;
  const Caso casos[] = {
      {es::Evento::mensagem(65535), "id=65535 tipo=mensagem"},
      {es::Evento::quadro_amarela(3, -1), "imagem=3 indice=-1 tipo=quadro_amarela"},
      {es::Evento::dialogo_aranha(9), "texto=9 tipo=dialogo_aranha"},
      {es::Evento::quadro_formiga_leao(), "tipo=quadro_formiga_leao"},
      {es::Evento::escolher_colonia(), "tipo=escolher_colonia"},
      {es::Evento::som(7), "id=7 tipo=som"},
      {es::Evento::centralizar_na_amarela(-1, 20, -30),
       "plano=-1 tipo=centralizar_na_amarela x=20 y=-30"},
      {es::Evento::mensagem_faixa(1010, 30, 7, true), "indice=7 lista=1010 tipo=mensagem_faixa"},
      {es::Evento::espera(500), "ms=500 tipo=espera"},
      {es::Evento::animacao(animacao), "codigo=-3 espera_ms=40 plano=2 quadros=0 tipo=animacao"},
  };
  Jogo j({mod("m",
              "function ao_evento(t, e) local ks = {} "
              "for k, v in pairs(t) do ks[#ks + 1] = k .. '=' .. tostring(v) end "
              "table.sort(ks) print(table.concat(ks, ' '), type(e)) t.id = 1 end")});
  for (const Caso& c : casos) {
    EXPECT_EQ(j.chamar(Gancho::ao_evento, &c.evento),
              (std::vector<std::string>{"[m] " + c.campos + "\tuserdata"}));
  }
}

TEST(Ganchos, AoMenuNoModDoNome) {
  Jogo j({mod("a", "function ao_menu(n, texto, e) print('a', n, '[' .. texto .. ']', type(e)) end"),
          mod("b", "print('sem menu')"), mod("c", "function ao_menu(n) print('c', n) end")});
  // Drops the line that b printed while loading.
  j.scripts.registros.clear();
  sc::ao_menu(j.scripts, "c", 7, j.estado);
  // Neither this call nor the next logs anything: b defines no ao_menu, and "A" is not "a", since
  // names are matched by case.
  sc::ao_menu(j.scripts, "b", 1, j.estado);
  sc::ao_menu(j.scripts, "A", 1, j.estado);
  // Item 0 comes with an empty text and not nil, which would make the script's concatenation fail.
  sc::ao_menu(j.scripts, "a", 0, j.estado);
  EXPECT_EQ(j.scripts.registros, (std::vector<std::string>{"[c] c\t7", "[a] a\t0\t[]\tuserdata"}));
}

TEST(Ganchos, ObjetoDoEstadoValeSoNoEmprestimo) {
  Jogo j({mod("m", "")});
  sc::ScriptMod& m = j.scripts.scripts[0];
  lua_State* L = m.estado_lua.L();
  sc::ContextoLua& c = *m.estado_lua.contexto();
  {
    sc::Emprestimo emprestimo(c, j.estado);
    sc::empurrar_estado(L);
    EXPECT_EQ(sc::estado_do_objeto(L, -1), &j.estado);
  }
  // The object is still on the Lua stack after the loan ends, so the lookup must answer with an
  // error instead of a pointer to the state.
  EXPECT_EQ(sc::estado_do_objeto(L, -1).error(), "userdata has been destructed");
  {
    // A later loan does not revive an object of an earlier one.
    sc::Emprestimo emprestimo(c, j.estado);
    // Nothing has been pushed since, so index -1 is still the object of the first loan.
    EXPECT_EQ(sc::estado_do_objeto(L, -1).error(), "userdata has been destructed");
    sc::empurrar_estado(L);
    EXPECT_TRUE(sc::estado_do_objeto(L, -1));
  }
  lua_pushinteger(L, 5);
  EXPECT_EQ(sc::estado_do_objeto(L, -1).error(),
            "error converting Lua number to userdata (expected userdata of type 'Estado')");
  // This userdata has no metatable, so it is refused for its type, with a different message from
  // the number above.
  lua_newuserdatauv(L, 4, 0);
  EXPECT_EQ(sc::estado_do_objeto(L, -1).error(), "userdata is not expected type");
  // One past the top holds no value at all, which is reported as a missing argument and not as
  // nil.
  EXPECT_EQ(sc::estado_do_objeto(L, lua_gettop(L) + 1).error(),
            "error converting Lua missing argument to userdata");
  lua_settop(L, 0);

  // A script keeps its object in vain: a later call hands a new one, the old one unreachable,
  // and the metatable is out of the script's reach.
  Jogo g({mod("m",
              "function antes_do_tick(e) if guardado then print(rawequal(guardado, e)) end "
              "guardado = e "
              "print(getmetatable(e)) end")});
  // On the first call guardado is nil, so only the metatable line appears. The false comes from a
  // __metatable field; an object without a metatable would print nil.
  EXPECT_EQ(g.chamar(Gancho::antes_do_tick), (std::vector<std::string>{"[m] false"}));
  // guardado keeps the first object from being collected, so its address cannot be reused, and
  // rawequal ignores any __eq. The first false therefore means a different object.
  EXPECT_EQ(g.chamar(Gancho::antes_do_tick), (std::vector<std::string>{"[m] false", "[m] false"}));
}

}  // namespace
