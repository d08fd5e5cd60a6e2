// The game API's scents: the five scent maps of the surface read, laid and taken as the
// experimental game's scent tool does (each change smoothed around its cell), and cleared. The
// methods address the yard cell; its map cell is (x / 2, y / 2).

#include <algorithm>
#include <array>
#include <cstdint>

#include <lua.hpp>

#include "rules/estado/estado.hpp"
#include "rules/experimental/celulas.hpp"
#include "scripts/api/metodos.hpp"
#include "scripts/api/planos.hpp"
#include "scripts/argumentos.hpp"

namespace engine::scripts::api {

namespace es = rules::estado;
using rules::grade::Grade;

namespace {

// The maps by the code of scripts::ler_cheiro.
constexpr std::array<Grade es::Estado::*, 5> MAPAS{&es::Estado::PherMapBN, &es::Estado::PherMapBT,
                                                   &es::Estado::PherMapRN, &es::Estado::PherMapRT,
                                                   &es::Estado::PherMapA};

Grade& mapa(Chamada& c) {
  return c.estado.*MAPAS.at(c.conferir(ler_cheiro(c.args[0].texto)));
}

// The yard cell the script gives, when it lies in the yard.
struct Celula {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
std::optional<Celula> no_quintal(const Chamada& c) {
  const std::int32_t x = saturar32(c.args[1].inteiro);
  const std::int32_t y = saturar32(c.args[2].inteiro);
  if (x < 0 || x >= static_cast<std::int32_t>(es::LARGURA_QUINTAL) || y < 0 ||
      y >= static_cast<std::int32_t>(es::ALTURA_PLANO)) {
    return std::nullopt;
  }
  return Celula{x / 2, y / 2};
}

int resposta(lua_State* L, bool valor) {
  lua_pushboolean(L, valor ? 1 : 0);
  return 1;
}

}  // namespace

int cheiro(Chamada& c) {
  const Grade& m = mapa(c);
  const auto p = no_quintal(c);
  const auto v = p ? m.ler(p->x, p->y) : std::nullopt;
  if (v) {
    lua_pushinteger(c.L, *v);
  } else {
    lua_pushnil(c.L);
  }
  return 1;
}

// depositar_cheiro and, with the sign flag, tirar_cheiro.
int mudar_cheiro(Chamada& c) {
  Grade& m = mapa(c);
  const auto p = no_quintal(c);
  if (!p) return resposta(c.L, false);
  const auto t = c.conferir(tabelas_do_script(c.L));
  const auto& r = t->experimental.regras;
  const std::int64_t d = c.metodo.sinal ? -std::int64_t{r.cheiro_tirar} : r.cheiro_somar;
  bool feito = false;
  if (const auto v = m.ler(p->x, p->y)) {
    m.escrever(p->x, p->y, static_cast<std::uint8_t>(std::clamp<std::int64_t>(*v + d, 0, 255)));
    feito = true;
  }
  rules::experimental::suavizar_cheiro(m, p->x, p->y);
  return resposta(c.L, feito);
}

int limpar_cheiro(Chamada& c) {
  Grade& m = mapa(c);
  const auto p = no_quintal(c);
  if (!p || !m.dentro(p->x, p->y)) return resposta(c.L, false);
  m.escrever(p->x, p->y, 0);
  return resposta(c.L, true);
}

}  // namespace engine::scripts::api
