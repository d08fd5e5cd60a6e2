// The game API's map edits, made at once with the experimental game's edit rules: food put and
// taken (house floors included), stones, ants put on any plane and taken off. A position never
// raises: outside its plane, or on a cell that does not allow the change, the answer is false.

#include <cstdint>
#include <memory>

#include <lua.hpp>

#include "rules/estado/estado.hpp"
#include "rules/experimental/celulas.hpp"
#include "scripts/api/metodos.hpp"
#include "scripts/api/planos.hpp"
#include "scripts/argumentos.hpp"

namespace engine::scripts::api {

namespace es = rules::estado;
namespace ex = rules::experimental;

namespace {

// House floor codes: a floor kind 0..3, and food on floor 24 + 4 × kind + (units − 1).
constexpr std::int32_t COMIDA_NO_CHAO = 24;
constexpr std::int32_t COMIDA_NO_CHAO_ULTIMA = 39;
constexpr std::int32_t TIPOS_DE_CHAO = 4;
// T of a soldier put on the yard (caste code 6 × 8).
constexpr std::uint8_t TIPO_SOLDADO = 48;

int resposta(lua_State* L, bool valor) {
  lua_pushboolean(L, valor ? 1 : 0);
  return 1;
}

// The session's tables of the calling state, or the call ends with "no context".
std::shared_ptr<const TabelasScripts> tabelas(const Chamada& c) {
  return c.conferir(tabelas_do_script(c.L));
}

bool casa(const es::Estado& e, Area area) {
  return area.colonia < 0 && e.TERRAINset != 0;
}

// T of a new ant: its caste's code, plus the red mark, on 8 bits.
std::uint8_t tipo(std::uint8_t base, Cor cor, const ex::RegrasExperimental& r) {
  return static_cast<std::uint8_t>(base + (cor == Cor::Vermelha ? r.formiga_vermelha : 0));
}

// The occupant of a cell is there and empty.
bool vazia(const rules::grade::Grade& ocupantes, std::int32_t x, std::int32_t y) {
  const auto o = ocupantes.ler(x, y);
  return o && *o == 0;
}

// The cell lies in the area's grids (the yard 128 × 64, a nest 64 × 64).
bool dentro(const es::Estado& e, Area area, std::int32_t x, std::int32_t y) {
  return terreno(e, area).dentro(x, y);
}

es::EntradaFormiga entrada(std::int32_t x, std::int32_t y, std::uint8_t modo, std::uint8_t t) {
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), modo, t, 0};
}

}  // namespace

int colocar_comida(Chamada& c) {
  const Area area = c.conferir(ler_area(c.args[0].texto));
  const auto t = tabelas(c);
  const std::int32_t x = saturar32(c.args[1].inteiro);
  const std::int32_t y = saturar32(c.args[2].inteiro);
  es::Estado& e = c.estado;
  rules::grade::Grade& mapa = terreno(e, area);
  const auto codigo = mapa.ler(x, y);
  if (!codigo || !vazia(ocupantes(e, area), x, y)) return resposta(c.L, false);
  const std::int32_t v = *codigo;
  if (casa(e, area)) {
    std::int32_t novo = 0;
    if (v < TIPOS_DE_CHAO) {
      novo = COMIDA_NO_CHAO + TIPOS_DE_CHAO * v;
    } else if (v >= COMIDA_NO_CHAO && v <= COMIDA_NO_CHAO_ULTIMA && (v & 3) != 3) {
      novo = v + 1;
    } else {
      return resposta(c.L, false);
    }
    mapa.escrever(x, y, static_cast<std::uint8_t>(novo));
    e.FoodA = es::soma16(e.FoodA, 1);
    return resposta(c.L, true);
  }
  const ex::RegrasExperimental& r = t->experimental.regras;
  const std::int64_t base = area.colonia < 0 ? r.comida_superficie : r.comida_ninho;
  if (v > base + r.comida_somar_ate || (v < base && v >= r.comida_chao_abaixo_de)) {
    return resposta(c.L, false);
  }
  return resposta(c.L, ex::editar_celula(e, t->experimental, area.plano, x, y, false));
}

int tirar_comida(Chamada& c) {
  const Area area = c.conferir(ler_area(c.args[0].texto));
  const std::int32_t x = saturar32(c.args[1].inteiro);
  const std::int32_t y = saturar32(c.args[2].inteiro);
  es::Estado& e = c.estado;
  if (!dentro(e, area, x, y)) return resposta(c.L, false);
  if (casa(e, area)) {
    const std::int32_t v = *e.MapA.ler(x, y);
    if (v < COMIDA_NO_CHAO || v > COMIDA_NO_CHAO_ULTIMA) return resposta(c.L, false);
    // Every unit of the cell goes at once; the counters lose one.
    e.MapA.escrever(x, y, static_cast<std::uint8_t>((v - COMIDA_NO_CHAO) / TIPOS_DE_CHAO));
    if (e.FoodA > 0) {
      --e.FoodA;
    } else if (e.colonia_vermelha.Food > 0) {
      --e.colonia_vermelha.Food;
    }
    return resposta(c.L, true);
  }
  const auto t = tabelas(c);
  return resposta(c.L, ex::editar_celula(e, t->experimental, area.plano, x, y, true));
}

int colocar_pedra(Chamada& c) {
  const auto t = tabelas(c);
  es::Estado& e = c.estado;
  const std::int32_t x = saturar32(c.args[0].inteiro);
  const std::int32_t y = saturar32(c.args[1].inteiro);
  if (e.TERRAINset != 0) return resposta(c.L, false);
  const auto codigo = e.MapA.ler(x, y);
  const ex::RegrasExperimental& r = t->experimental.regras;
  if (!codigo || !vazia(e.LifeMapA, x, y) || *codigo >= r.barreira_abaixo_de) {
    return resposta(c.L, false);
  }
  e.MapA.escrever(x, y, r.pedrinha);
  return resposta(c.L, true);
}

int colocar_formiga(Chamada& c) {
  const Cor cor = c.conferir(ler_cor(c.args[0].texto));
  const std::optional<std::string_view> nome_casta =
      c.args[3].presente ? std::optional(c.args[3].texto) : std::nullopt;
  const std::uint8_t casta = c.conferir(ler_casta_adulta(nome_casta));
  const auto t = tabelas(c);
  es::Estado& e = c.estado;
  const std::int32_t x = saturar32(c.args[1].inteiro);
  const std::int32_t y = saturar32(c.args[2].inteiro);
  if (!vazia(e.LifeMapA, x, y) || !e.celula_livre(1, x, y)) return resposta(c.L, false);
  const ex::RegrasExperimental& r = t->experimental.regras;
  const std::uint8_t tp = tipo(casta == 1 ? TIPO_SOLDADO : r.formiga_tipo, cor, r);
  return resposta(c.L, e.adicionar_formiga(0, entrada(x, y, r.formiga_modo_superficie, tp)));
}

int por_formiga(Chamada& c) {
  const Area area = c.conferir(ler_area(c.args[0].texto));
  const Cor cor = c.conferir(ler_cor(c.args[1].texto));
  const std::optional<std::string_view> nome_casta =
      c.args[4].presente ? std::optional(c.args[4].texto) : std::nullopt;
  const std::uint8_t casta = c.conferir(ler_casta(nome_casta));
  std::optional<std::uint8_t> modo;
  if (c.args[5].presente) {
    modo = static_cast<std::uint8_t>(
        c.conferir(verificar_faixa("por_formiga", "modo", c.args[5].inteiro, 0, 19)));
  }
  const auto t = tabelas(c);
  const ex::RegrasExperimental& r = t->experimental.regras;
  es::Estado& e = c.estado;
  const std::int32_t x = saturar32(c.args[2].inteiro);
  const std::int32_t y = saturar32(c.args[3].inteiro);
  const std::uint8_t tp = tipo(static_cast<std::uint8_t>(casta * 8), cor, r);
  if (area.colonia < 0) {
    if (!vazia(e.LifeMapA, x, y) || !e.celula_livre(1, x, y)) return resposta(c.L, false);
    return resposta(
        c.L, e.adicionar_formiga(area.lista,
                                 entrada(x, y, modo.value_or(r.formiga_modo_superficie), tp)));
  }
  // An ant is never put on a nest's row 0; no walkability test is made in a nest.
  if (y == 0 || !vazia(ocupantes(e, area), x, y)) return resposta(c.L, false);
  if (*terreno(e, area).ler(x, y) > r.cavar_formiga_acima_de) {
    // Stays dug even when the list then turns out to be full.
    e.cavar_ninho(t->amarela, area.colonia, x, y);
  }
  const bool propria = static_cast<std::int32_t>(cor) == area.colonia;
  const std::uint8_t m =
      modo.value_or(propria ? r.formiga_modo_proprio_ninho : r.formiga_modo_ninho_alheio);
  return resposta(c.L, e.adicionar_formiga(area.lista, entrada(x, y, m, tp)));
}

int remover_formiga(Chamada& c) {
  const Area area = c.conferir(ler_area(c.args[0].texto));
  const std::int32_t x = saturar32(c.args[1].inteiro);
  const std::int32_t y = saturar32(c.args[2].inteiro);
  if (!dentro(c.estado, area, x, y)) return resposta(c.L, false);
  return resposta(c.L, ex::remover_formiga(c.estado, area.plano, x, y));
}

}  // namespace engine::scripts::api
