// The reads of the game API: the game's status, a colony, the yellow ant, the boy, the rain, the
// yard patches, the maps and the ant lists. Each copies the values as they stand; a table result
// is a new table on every call. 16-bit fields reach Lua sign-extended, bytes as 0..255.

#include <cstdint>
#include <string_view>

#include <lua.hpp>

#include "rules/estado/estado.hpp"
#include "scripts/api/metodos.hpp"
#include "scripts/api/planos.hpp"
#include "scripts/argumentos.hpp"
#include "scripts/lua.hpp"

namespace engine::scripts::api {

namespace es = rules::estado;

namespace {

// Fields set on the table at the top of the stack.
void inteiro(lua_State* L, const char* chave, lua_Integer valor) {
  lua_pushinteger(L, valor);
  // The push moves the table down to -2. lua_setfield then pops the value, which leaves the table
  // on top again for the next field.
  lua_setfield(L, -2, chave);
}
void booleano(lua_State* L, const char* chave, bool valor) {
  lua_pushboolean(L, valor ? 1 : 0);
  lua_setfield(L, -2, chave);
}
void texto(lua_State* L, const char* chave, std::string_view valor) {
  // The length goes with the pointer because a string_view need not end in a zero byte.
  lua_pushlstring(L, valor.data(), valor.size());
  lua_setfield(L, -2, chave);
}

// The returned 1 is the number of results on the stack, so a body can end with `return
// um_inteiro(...)`.
int um_inteiro(lua_State* L, lua_Integer valor) {
  lua_pushinteger(L, valor);
  return 1;
}
int um_booleano(lua_State* L, bool valor) {
  lua_pushboolean(L, valor ? 1 : 0);
  return 1;
}

// Gives a reference into the state, not a copy. Black is colony 0, and the other colour is colony
// 1.
const es::BlocoColonia& bloco(const Chamada& c, Cor cor) {
  return c.estado.colonia(cor == Cor::Preta ? 0 : 1);
}

std::string_view nome_cor(bool vermelha) {
  return vermelha ? "vermelha" : "preta";
}

// The byte of a grid at the script's (x, y), or nil; any position outside the grid, however far,
// gives nil.
int byte_da_grade(lua_State* L, const rules::grade::Grade& grade, std::int64_t x, std::int64_t y) {
  // Saturating comes before the narrowing to 32 bits: a plain cast would turn 4294967296 into 0
  // and read a real cell, while saturar32 gives 2147483647, which lies outside the grid.
  const auto v = grade.ler(saturar32(x), saturar32(y));
  if (!v) {
    lua_pushnil(L);
  } else {
    lua_pushinteger(L, *v);
  }
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Game status

int tempo(Chamada& c) {
  return um_inteiro(c.L, c.estado.GameTime);
}

int ciclo(Chamada& c) {
  return um_inteiro(c.L, c.estado.Cycle);
}

int tipo_jogo(Chamada& c) {
  static constexpr std::array<std::string_view, 4> NOMES{"tutorial", "rapido", "completo",
                                                         "experimental"};
  // Taken unsigned so that one comparison covers both ends: -1 becomes 65535, fails `tipo < 4` and
  // gives "desconhecido" instead of indexing before the array.
  const auto tipo = static_cast<std::uint16_t>(c.estado.CurGameType);
  const std::string_view nome = tipo < NOMES.size() ? NOMES[tipo] : "desconhecido";
  lua_pushlstring(c.L, nome.data(), nome.size());
  return 1;
}

int velocidade(Chamada& c) {
  return um_inteiro(c.L, c.estado.GameSpeed);
}

int pausado(Chamada& c) {
  return um_booleano(c.L, c.estado.GamePaused != 0);
}

int fim_de_jogo(Chamada& c) {
  return um_booleano(c.L, c.estado.IsGameOver != 0);
}

int comida_superficie(Chamada& c) {
  return um_inteiro(c.L, c.estado.FoodA);
}

int sementes(Chamada& c) {
  // Two separate results, not a table, so their order is part of the API: semente_srand1 first,
  // then semente_rrand.
  lua_pushinteger(c.L, c.estado.semente_srand1);
  lua_pushinteger(c.L, c.estado.semente_rrand);
  return 2;
}

int revoada(Chamada& c) {
  // An unknown colour name ends the call inside conferir with the `lua.cor` text, so bloco is
  // reached only with a colour that was read.
  const Cor cor = c.conferir(ler_cor(c.args[0].texto));
  return um_inteiro(c.L, bloco(c, cor).FlyAway);
}

int patch(Chamada& c) {
  lua_pushinteger(c.L, c.estado.CurYardPnt.x);
  lua_pushinteger(c.L, c.estado.CurYardPnt.y);
  return 2;
}

int licao(Chamada& c) {
  lua_pushinteger(c.L, c.estado.tutorial.TutLesson);
  lua_pushboolean(c.L, c.estado.tutorial.TutGiven != 0 ? 1 : 0);
  return 2;
}

// ---------------------------------------------------------------------------------------------
// Colony, yellow ant, boy, rain and yard

int colonia(Chamada& c) {
  const es::BlocoColonia& b = bloco(c, c.conferir(ler_cor(c.args[0].texto)));
  lua_State* L = c.L;
  // Room for the twelve fields set below. It is only a size hint to Lua, but keeping it in step
  // with them avoids a rehash.
  lua_createtable(L, 0, 12);
  inteiro(L, "saude", b.Health);
  inteiro(L, "comida", b.Food);
  inteiro(L, "adultos", b.PopT);
  // The keys are tied to the positions of CastePop, 0 to 5, so a change to that array's order must
  // be followed here.
  inteiro(L, "ovos", b.CastePop[0]);
  inteiro(L, "operarias", b.CastePop[1]);
  inteiro(L, "soldados", b.CastePop[2]);
  inteiro(L, "machos", b.CastePop[3]);
  inteiro(L, "rainhas_novas", b.CastePop[4]);
  inteiro(L, "rainha", b.CastePop[5]);
  inteiro(L, "modo_estrategico", b.StrategicMode);
  inteiro(L, "rainhas_guardadas", b.QueenStorage);
  inteiro(L, "rainhas_vivas", b.Queens);
  return 1;
}

int amarela(Chamada& c) {
  // Indexed by MePlane. Planes 0 and 1 both read as "superficie"; 2 and 3 are the nests, numbered
  // as in AREAS.
  static constexpr std::array<std::string_view, 4> PLANOS{"superficie", "superficie", "ninho_preto",
                                                          "ninho_vermelho"};
  const es::BlocoAmarela& a = c.estado.amarela;
  lua_State* L = c.L;
  lua_createtable(L, 0, 6);
  // Taken unsigned: a negative plane names none.
  const auto plano = static_cast<std::uint16_t>(a.MePlane);
  // A plane outside 0..3 leaves the key unset, so the script reads `plano` as nil rather than
  // getting an error.
  if (plano < PLANOS.size()) texto(L, "plano", PLANOS[plano]);
  inteiro(L, "x", a.MeLocX);
  inteiro(L, "y", a.MeLocY);
  inteiro(L, "saude", a.MeHealth);
  texto(L, "cor", nome_cor(a.MeColor != 0));
  booleano(L, "morreu", a.YellowDied != 0);
  return 1;
}

int menino(Chamada& c) {
  const es::BlocoMenino& m = c.estado.menino;
  lua_State* L = c.L;
  lua_createtable(L, 0, 6);
  // Nodes below 38 count as inside the house: 37 gives true, 38 gives false.
  booleano(L, "dentro_de_casa", m.NodeNum < 38);
  inteiro(L, "no", m.NodeNum);
  // Passed as its number, not as a boolean. Lua treats 0 as true, so a script has to compare it
  // with a value.
  inteiro(L, "presente", m.BoyHere);
  booleano(L, "cortando_grama", m.BoyIsMowing != 0);
  inteiro(L, "px", m.BoyPx);
  inteiro(L, "py", m.BoyPy);
  return 1;
}

int chuva(Chamada& c) {
  lua_State* L = c.L;
  lua_createtable(L, 0, 3);
  booleano(L, "chovendo", c.estado.RainOn != 0);
  inteiro(L, "contagem", c.estado.RainCnt);
  inteiro(L, "lencol", c.estado.WaterTable);
  return 1;
}

int quintal(Chamada& c) {
  // The patch is checked before the colour.
  const Patch p = c.conferir(ler_patch("quintal", c.args[1].inteiro, c.args[2].inteiro));
  const Cor cor = c.conferir(ler_cor(c.args[0].texto));
  // The population map is flat, with 16 entries of y for each x: patch (2, 5) is entry 2 * 16 + 5
  // = 37. ler_patch has already limited x to 0..11 and y to 0..15, so the largest index asked for
  // is 191 and no negative value reaches the size_t casts.
  return um_inteiro(c.L, bloco(c, cor).YMapPop.at(static_cast<std::size_t>(p.x) * 16 +
                                                  static_cast<std::size_t>(p.y)));
}

// ---------------------------------------------------------------------------------------------
// Maps

int dimensoes(Chamada& c) {
  const rules::grade::Grade& g = terreno(c.estado, c.conferir(ler_area(c.args[0].texto)));
  // Rows are the first result and columns the second.
  lua_pushinteger(c.L, static_cast<lua_Integer>(g.linhas()));
  lua_pushinteger(c.L, static_cast<lua_Integer>(g.colunas()));
  return 2;
}

int celula(Chamada& c) {
  // A wrong area name is an error that ends the call, while a position outside the grid is an
  // ordinary nil result.
  const Area area = c.conferir(ler_area(c.args[0].texto));
  return byte_da_grade(c.L, terreno(c.estado, area), c.args[1].inteiro, c.args[2].inteiro);
}

int ocupante(Chamada& c) {
  const Area area = c.conferir(ler_area(c.args[0].texto));
  return byte_da_grade(c.L, ocupantes(c.estado, area), c.args[1].inteiro, c.args[2].inteiro);
}

int formigas(Chamada& c) {
  const Area area = c.conferir(ler_area(c.args[0].texto));
  lua_State* L = c.L;
  // A view of the state's own ant slots, free ones included, so its size can exceed the number of
  // ants returned.
  const std::span<const es::EntradaFormiga> lista = api::formigas(c.estado, area);
  // The native work counts against the call's budget, one unit per slot visited.
  cobrar(L, lista.size());
  // The keys and colour names pushed once, then copied into every ant's table.
  static constexpr std::array<std::string_view, 9> TEXTOS{
      "x", "y", "tipo", "modo", "cor", "grupo", "direcao", "preta", "vermelha"};
  // Absolute index of the stack top before the texts. Entry k of TEXTOS then sits at base + 1 + k
  // however much is pushed later: "x" at base + 1, "cor" at base + 5, "preta" at base + 8,
  // "vermelha" at base + 9. At its fullest the loop uses 13 slots above base: nine texts, the
  // list, one ant, a key and a value.
  const int base = lua_gettop(L);
  for (const std::string_view t : TEXTOS) lua_pushlstring(L, t.data(), t.size());
  // Needs the ant's table on top of the stack. After the key and value are pushed the table is at
  // -3, and lua_rawset pops both, so calls can follow one another. `chave` is an index into
  // TEXTOS, so reordering that array means changing these calls.
  const auto campo = [&](int chave, lua_Integer valor) {
    lua_pushvalue(L, base + 1 + chave);
    lua_pushinteger(L, valor);
    lua_rawset(L, -3);
  };
  // Sized by slots, an upper bound on the entries, so the list does not have to grow while it is
  // filled.
  lua_createtable(L, static_cast<int>(lista.size()), 0);
  lua_Integer n = 0;
  for (const es::EntradaFormiga& f : lista) {
    // A zero T marks a free slot. It is skipped without advancing n, so the list has no holes:
    // slots with T of 5, 0 and 7 give entries 1 and 2, and positions in the list are not slot
    // numbers.
    if (f.T == 0) continue;
    lua_createtable(L, 0, 7);
    campo(0, f.X);
    campo(1, f.Y);
    campo(2, f.T);
    campo(3, f.M);
    lua_pushvalue(L, base + 5);
    // The colour is a copy of one of the two names already on the stack. Colour, group and
    // direction are all worked out from T, the same code the script gets as `tipo`.
    lua_pushvalue(L, base + (es::e_vermelha(f.T) ? 9 : 8));
    lua_rawset(L, -3);
    campo(5, es::grupo(f.T));
    campo(6, es::direcao(f.T));
    // Stores the ant's table in the list below it and pops it. n is raised first because Lua lists
    // start at 1.
    lua_rawseti(L, -2, ++n);
  }
  // Only the list on top is counted as a result; the nine texts beneath it are not returned.
  return 1;
}

}  // namespace engine::scripts::api
