// The mods' saved data: what ao_salvar's result becomes (or why it is refused), its measure, what
// ao_carregar gets back, and the passes over several mods (switched off, actions, members).

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "apoio_scripts.hpp"
#include "scripts/dados_mods.hpp"

namespace {

using namespace apoio_scripts;
using Json = nlohmann::json;

// One mod "m" whose ao_salvar returns `expressao`: the data's compact text, or none, and the log.
struct Salvo {
  std::optional<std::string> dados;
  std::vector<std::string> registros;
};

Salvo salvar_com(Jogo& j) {
  auto pares = sc::ao_salvar(j.scripts, j.estado);
  Salvo s;
  if (!pares.empty()) s.dados = pares.at(0).second.dump();
  s.registros = std::exchange(j.scripts.registros, {});
  return s;
}

Salvo salvar(const std::string& expressao) {
  Jogo j({mod("m", "function ao_salvar(e) return " + expressao + " end")});
  return salvar_com(j);
}

const std::string RECUSA = "[m] script turned off in ao_salvar: runtime error: ao_salvar: ";

// A string of n (at most 2^20) characters `c` (Lua source), built without spending the budget.
std::string texto(const std::string& c, const std::string& n) {
  return "(function() local s = string.rep('" + c +
         "', 1024) for i = 1, 10 do s = s .. s end return s:sub(1048577 - " + n + ") end)()";
}

TEST(DadosMods, ConversaoDoQueAoSalvarDevolve) {
  struct Caso {
    std::string expressao;
    std::optional<std::string> dados;  // none: no member
    std::string recusa;                // the refusal after "ao_salvar: "
  };
  const Caso casos[] = {
      {"nil", std::nullopt, ""},
      {"", std::nullopt, ""},
      {"false", "false", ""},
      {"0", "0", ""},
      {"''", "\"\"", ""},
      {"{}", "{}", ""},
      {"{1, 2, 3}", "[1,2,3]", ""},
      {"3.0", "3.0", ""},
      {"{math.mininteger, math.maxinteger}", "[-9223372036854775808,9223372036854775807]", ""},
      {"math.huge", std::nullopt, "non-finite number (inf)"},
      {"{x = -math.huge}", std::nullopt, "non-finite number (-inf)"},
      {"{0/0}", std::nullopt, "non-finite number (NaN)"},
      {"{[1.5] = 1}", std::nullopt,
       "a table must be a list 1..n without holes or have only text keys"},
      {"{[true] = 1}", std::nullopt,
       "a table must be a list 1..n without holes or have only text keys"},
      {"{[{}] = 1}", std::nullopt,
       "a table must be a list 1..n without holes or have only text keys"},
      {"{1, 2, [4] = 4}", std::nullopt,
       "a table must be a list 1..n without holes or have only text keys"},
      // Border 3 and three entries: a list, the hole a null, the text key lost.
      {"(function() local t = {1, 2, 3, x = 'x'} t[2] = nil return t end)()", "[1,null,3]", ""},
      {"'a\\xffb'", std::nullopt, "text that is not UTF-8"},
      {"{['\\xff'] = 1}", std::nullopt, "key that is not UTF-8"},
      {"setmetatable({1, 2}, {__len = function() return 5 end, __index = function() return 1 "
       "end, __pairs = function() error('no') end})",
       "[1,2]", ""},
      {"{['1'] = true, b = {c = 'é\\n'}}", "{\"1\":true,\"b\":{\"c\":\"é\\n\"}}", ""},
      {"print", std::nullopt, "value that cannot go into the save (function)"},
      {"e", std::nullopt, "value that cannot go into the save (userdata)"},
      {"select(2, pcall(definir_painel, {}))", std::nullopt,
       "value that cannot go into the save (error)"},
      // 33 tables each inside the previous one: the innermost may be empty, not hold a value.
      {"(function() local t = {} for i = 1, 32 do t = {t} end return t end)()",
       std::string(32, '[') + "{}" + std::string(32, ']'), ""},
      {"(function() local t = {1} for i = 1, 32 do t = {t} end return t end)()", std::nullopt,
       "tables nested too deep (more than 32)"},
      {"(function() local t = {} t.proprio = t return t end)()", std::nullopt,
       "tables nested too deep (more than 32)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.expressao);
    const Salvo s = salvar(c.expressao);
    EXPECT_EQ(s.dados, c.dados);
    if (c.recusa.empty()) {
      EXPECT_TRUE(s.registros.empty()) << s.registros.at(0);
    } else {
      EXPECT_EQ(s.registros, (std::vector<std::string>{RECUSA + c.recusa}));
    }
  }
}

TEST(DadosMods, FiosETocasDoHospedeiroRecusados) {
  for (const auto& [tipo, empurrar] : std::vector<std::pair<std::string, void (*)(lua_State*)>>{
           {"thread", [](lua_State* L) { lua_newthread(L); }},
           {"lightuserdata", [](lua_State* L) { lua_pushlightuserdata(L, L); }}}) {
    Jogo j({mod("m", "function ao_salvar() return {valor} end")});
    lua_State* L = j.scripts.scripts.at(0).estado_lua.L();
    empurrar(L);
    lua_setglobal(L, "valor");
    EXPECT_EQ(
        salvar_com(j).registros,
        (std::vector<std::string>{RECUSA + "value that cannot go into the save (" + tipo + ")"}));
  }
}

TEST(DadosMods, TabelaQueSeContemDesligaOModComSuaMensagem) {
  Jogo j({mod("x", "function ao_salvar() local t = {} t[1] = t return t end"),
          mod("y", "function ao_salvar() return 7 end")});
  const auto pares = sc::ao_salvar(j.scripts, j.estado);
  EXPECT_EQ(j.scripts.registros,
            (std::vector<std::string>{"[x] script turned off in ao_salvar: runtime error: "
                                      "ao_salvar: tables nested too deep (more than 32)"}));
  EXPECT_EQ(j.scripts.mensagens,
            (std::vector<sc::MensagemMod>{{"Mod x: script turned off by an error", std::nullopt}}));
  ASSERT_EQ(pares.size(), 1u);
  EXPECT_EQ(pares[0].first, "y");
  EXPECT_FALSE(j.scripts.scripts[0].ativo);
}

TEST(DadosMods, LimiteDeUmMebibyteEmJsonCompacto) {
  struct Caso {
    std::string expressao;
    std::string recusa;
  };
  const Caso casos[] = {
      // 1,048,574 letters and their quotes: exactly the limit.
      {texto("a", "1048574"), ""},
      {texto("a", "1048575"), "the table has 1048577 bytes in JSON (maximum 1048576)"},
      // Escapes count as written: a line feed is two bytes, a control character six.
      {texto("\\n", "524287"), ""},
      {texto("\\n", "524288"), "the table has 1048578 bytes in JSON (maximum 1048576)"},
      {"{" + texto("\\1", "174762") + "}", ""},
      {"{" + texto("\\1", "174763") + "}", "the table has 1048582 bytes in JSON (maximum 1048576)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.recusa);
    const Salvo s = salvar(c.expressao);
    if (c.recusa.empty()) {
      ASSERT_TRUE(s.dados) << s.registros.at(0);
      EXPECT_EQ(s.dados->size(), sc::MAXIMO_BYTES_DADOS);
    } else {
      EXPECT_FALSE(s.dados);
      EXPECT_EQ(s.registros, (std::vector<std::string>{RECUSA + c.recusa}));
    }
  }
}

// The measure taken while converting is the length of the text the writer makes.
TEST(DadosMods, MedidaIgualAoTextoCompacto) {
  Jogo j({mod("m",
              "valores = {'a\"b\\\\c\\n\\1\\127é', 1.5, -0.0, 1e300, 2^53, 0.1, -7, true, {}, "
              "{x = {y = {}, z = {1, 'dois', false}}}, {[''] = 1e-7}, {1, {2, {3}}}}")});
  lua_State* L = j.scripts.scripts.at(0).estado_lua.L();
  j.scripts.scripts[0].orcamento->reiniciar();
  auto medir = [&](lua_State* E) -> int {
    lua_getglobal(E, "valores");
    const auto n = static_cast<lua_Integer>(lua_rawlen(E, 1));
    for (lua_Integer i = 0; i <= n; ++i) {
      if (i == 0) {
        lua_pushvalue(E, 1);
      } else {
        lua_rawgeti(E, 1, i);
      }
      const auto r = sc::lua_para_dados(E, -1);
      EXPECT_TRUE(r) << i;
      if (r) {
        EXPECT_EQ(r->tamanho, r->dados.dump().size()) << r->dados.dump();
      }
      lua_pop(E, 1);
    }
    return 0;
  };
  EXPECT_FALSE(sc::chamar_protegido(L, medir));
  // Past the limit asked for, the value is measured and not built.
  auto alem = [&](lua_State* E) -> int {
    lua_getglobal(E, "valores");
    const auto r = sc::lua_para_dados(E, -1, 0, 10);
    EXPECT_TRUE(r);
    if (r) {
      EXPECT_GT(r->tamanho, 10u);
      EXPECT_TRUE(r->dados.is_null());
    }
    return 0;
  };
  EXPECT_FALSE(sc::chamar_protegido(L, alem));
}

// A table shared many times over is converted each time it is met: the call's time budget stops
// it, and past the size limit it is only measured, so it does not fill the memory meanwhile.
TEST(DadosMods, TabelaCompartilhadaParaNoOrcamento) {
  sc::LimitesScript limites = sc::LIMITES_PADRAO;
  limites.tempo_por_chamada = std::chrono::milliseconds(30);
  Jogo j({mod("m",
              "function ao_salvar() local t = {'folha'} for i = 1, 31 do t = {t, t} end "
              "return t end")},
         limites);
  const Salvo s = salvar_com(j);
  EXPECT_FALSE(s.dados);
  EXPECT_EQ(s.registros, (std::vector<std::string>{"[m] script turned off in ao_salvar: runtime "
                                                   "error: limit exceeded (1000000 instructions "
                                                   "or 30 ms per call)"}));
}

TEST(DadosMods, PassoDeSalvarPorModSemAcoes) {
  Jogo j({mod("a", "function ao_salvar() avancar_ticks(1) print('a') return {n = 1} end"),
          mod("b", "function ao_salvar() avancar_ticks(2) error('falhou', 0) end"),
          mod("c", "function ao_carregar() end"),
          mod("d", "function ao_salvar() return nil end function ao_evento() end"),
          mod("e", "ao_salvar = 5 function ao_evento() ao_salvar = 5 end")});
  j.scripts.scripts[4].ganchos[static_cast<std::size_t>(sc::Gancho::ao_salvar)] = true;
  j.scripts.acoes.push_back({"z", sc::PararAvanco{}});
  const auto pares = sc::ao_salvar(j.scripts, j.estado);
  ASSERT_EQ(pares.size(), 1u);
  EXPECT_EQ(pares[0].first, "a");
  EXPECT_EQ(pares[0].second, Json({{"n", 1}}));
  EXPECT_EQ(j.scripts.registros,
            (std::vector<std::string>{
                "[a] a", "[b] script turned off in ao_salvar: falhou",
                "[e] script turned off in ao_salvar: runtime error: ao_salvar is not a function "
                "(it is integer)"}));
  // What was queued before the pass stays; nothing queued in it is kept.
  EXPECT_EQ(j.scripts.acoes, (std::vector<sc::AcaoDeMod>{{"z", sc::PararAvanco{}}}));
  EXPECT_FALSE(j.scripts.scripts[1].ativo);
  EXPECT_TRUE(j.scripts.scripts[3].ativo);
}

// ---------------------------------------------------------------------------------------------
// Loading

// What ao_carregar of mod "m" sees of its member `dados`: a description printed by the script.
constexpr const char* DESCREVER = R"(
local function d(v)
  if type(v) == 'table' then
    local chaves = {}
    for k in pairs(v) do chaves[#chaves + 1] = k end
    table.sort(chaves, function(a, b) return tostring(a) < tostring(b) end)
    local partes = {}
    for _, k in ipairs(chaves) do partes[#partes + 1] = math.type(k) and ('[' .. k .. ']=' .. d(v[k])) or (k .. '=' .. d(v[k])) end
    return '{' .. table.concat(partes, ',') .. (getmetatable(v) and '|mt' or '') .. '}'
  end
  if type(v) == 'number' then return math.type(v) .. ':' .. tostring(v) end
  if type(v) == 'string' then return '"' .. v .. '"' end
  return tostring(v)
end
function ao_carregar(dados, e) print(d(dados), type(e)) end
)";

std::vector<std::string> carregar_membro(const Json& dados) {
  Jogo j({mod("m", DESCREVER)});
  sc::ao_carregar(j.scripts, Json{{"m", dados}}, j.estado);
  return std::exchange(j.scripts.registros, {});
}

TEST(DadosMods, ConversaoDoQueAoCarregarRecebe) {
  struct Caso {
    Json dados;
    std::string visto;
  };
  const Caso casos[] = {
      {nullptr, "nil"},
      {false, "false"},
      {0, "integer:0"},
      {3.0, "float:3.0"},
      {Json::parse("18446744073709551615"), "float:1.844674407371e+19"},
      {Json::parse("-9223372036854775808"), "integer:-9223372036854775808"},
      {"a\nb", "\"a\nb\""},
      {Json::object(), "{}"},
      {Json::array({1, nullptr, 3}), "{[1]=integer:1,[3]=integer:3}"},
      {Json{{"1", true}, {"x", nullptr}}, "{1=true}"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.dados.dump());
    EXPECT_EQ(carregar_membro(c.dados),
              (std::vector<std::string>{"[m] " + c.visto + "\tuserdata"}));
  }
}

// Saved and loaded again, a value comes back as the mod gave it (metatables apart).
TEST(DadosMods, IdaEVolta) {
  Jogo j({mod("m",
              "function ao_salvar() return {lista = {1, 2, 3}, vazia = {}, f = 3.0, "
              "i = math.maxinteger, t = setmetatable({['1'] = 'um'}, {})} end")});
  const auto pares = sc::ao_salvar(j.scripts, j.estado);
  ASSERT_EQ(pares.size(), 1u);
  const Json lido = Json::parse(pares[0].second.dump(2));
  EXPECT_EQ(carregar_membro(lido),
            (std::vector<std::string>{"[m] {f=float:3.0,i=integer:9223372036854775807,"
                                      "lista={[1]=integer:1,[2]=integer:2,[3]=integer:3},"
                                      "t={1=\"um\"},vazia={}}\tuserdata"}));
}

TEST(DadosMods, CadaModSoRecebeSeuMembro) {
  Jogo j({mod("a", "function ao_carregar(d) print(d) avancar_ticks(4) end"),
          mod("m", "function ao_carregar(d) print(d) end"),
          mod("sem", "function ao_carregar(d) print('nunca') end"),
          mod("x", "function ao_salvar() end")});
  const Json mods{{"a", 1}, {"b", 2}, {"../m", 3}, {"M", 4}, {"x", 5}};
  sc::ao_carregar(j.scripts, mods, j.estado);
  EXPECT_EQ(j.scripts.registros, (std::vector<std::string>{"[a] 1"}));
  // An action queued while loading is carried out afterwards.
  EXPECT_EQ(j.scripts.acoes, (std::vector<sc::AcaoDeMod>{{"a", sc::AvancarTicks{4}}}));
}

// A hand-edited state file whose member does not fit the state's memory switches that mod off;
// the others load.
TEST(DadosMods, MembroGrandeDemaisDesligaSoAqueleMod) {
  Jogo j({mod("grande", "function ao_carregar(d) print(#d) end"),
          mod("pequeno", "function ao_carregar(d) print(d) end")});
  const Json mods{{"grande", std::string(20u << 20, 'a')}, {"pequeno", "ok"}};
  sc::ao_carregar(j.scripts, mods, j.estado);
  EXPECT_EQ(j.scripts.registros,
            (std::vector<std::string>{
                "[grande] script turned off in ao_carregar: not enough memory", "[pequeno] ok"}));
  EXPECT_FALSE(j.scripts.scripts[0].ativo);
  EXPECT_EQ(
      j.scripts.mensagens,
      (std::vector<sc::MensagemMod>{{"Mod grande: script turned off by an error", std::nullopt}}));
}

}  // namespace
