// The game API's caste and behaviour settings of the black colony and the game speed: the two
// triangles read and set (with the caste percentages the strategy step compares), their automatic
// switches, and the speed. Every check comes before the first store.

#include <cstdint>

#include <lua.hpp>

#include "idiomas/idiomas.hpp"
#include "rules/estado/estado.hpp"
#include "scripts/api/metodos.hpp"
#include "scripts/argumentos.hpp"

namespace engine::scripts::api {

namespace {

void inteiro(lua_State* L, const char* chave, lua_Integer valor) {
  lua_pushinteger(L, valor);
  lua_setfield(L, -2, chave);
}

void booleano(lua_State* L, const char* chave, bool valor) {
  lua_pushboolean(L, valor ? 1 : 0);
  lua_setfield(L, -2, chave);
}

std::array<std::uint16_t, 3> triangulo(const Chamada& c) {
  return c.conferir(
      ler_triangulo(c.metodo.nome, c.args[0].numero, c.args[1].numero, c.args[2].numero));
}

// (share × percent + 16383) div 65535: about a quarter of the divisor added, as the game rounds.
std::int16_t porcento(std::uint16_t parte, std::uint32_t porcento) {
  return static_cast<std::int16_t>((std::uint32_t{parte} * porcento + 0x3FFF) / 65535);
}

}  // namespace

int castas(Chamada& c) {
  const rules::estado::BlocoCastas& b = c.estado.castas;
  lua_State* L = c.L;
  lua_createtable(L, 0, 5);
  inteiro(L, "reprodutores", b.casteLevels[0]);
  inteiro(L, "operarias", b.casteLevels[1]);
  inteiro(L, "soldados", b.casteLevels[2]);
  booleano(L, "automatico", b.CasteAuto != 0);
  lua_createtable(L, 0, 4);
  inteiro(L, "operaria", b.IdealCaste[0]);
  inteiro(L, "soldado", b.IdealCaste[1]);
  inteiro(L, "macho", b.IdealCaste[2]);
  inteiro(L, "rainha_nova", b.IdealCaste[3]);
  lua_setfield(L, -2, "ideais");
  return 1;
}

int comportamento(Chamada& c) {
  const rules::estado::BlocoCastas& b = c.estado.castas;
  lua_State* L = c.L;
  lua_createtable(L, 0, 4);
  inteiro(L, "forragear", b.modeLevels[0]);
  inteiro(L, "cavar", b.modeLevels[1]);
  inteiro(L, "cuidar", b.modeLevels[2]);
  booleano(L, "automatico", b.ModeAuto != 0);
  return 1;
}

int definir_castas(Chamada& c) {
  const auto [reprodutores, operarias, soldados] = triangulo(c);
  rules::estado::BlocoCastas& b = c.estado.castas;
  b.casteLevels = {reprodutores, operarias, soldados};
  b.IdealCaste[0] = porcento(operarias, 100);
  b.IdealCaste[1] = porcento(soldados, 100);
  // The breeders' share splits evenly between males and new queens.
  b.IdealCaste[2] = b.IdealCaste[3] = porcento(reprodutores, 50);
  b.CasteAuto = 0;
  return 0;
}

int definir_comportamento(Chamada& c) {
  const auto partes = triangulo(c);
  c.estado.castas.modeLevels = partes;
  c.estado.castas.ModeAuto = 0;
  return 0;
}

int castas_automaticas(Chamada& c) {
  c.estado.castas.CasteAuto = c.args[0].presente ? 1 : 0;
  return 0;
}

int comportamento_automatico(Chamada& c) {
  c.estado.castas.ModeAuto = c.args[0].presente ? 1 : 0;
  return 0;
}

int definir_velocidade(Chamada& c) {
  const std::int64_t v = c.args[0].inteiro;
  if (v < 0 || v > 3) {
    erro_lua(c.L, idiomas::atual()->traduzir_com("lua.velocidade", {{"valor", v}}));
  }
  c.estado.GameSpeed = static_cast<std::int16_t>(v);
  return 0;
}

}  // namespace engine::scripts::api
