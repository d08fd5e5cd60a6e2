/*
 * Checks what a script passed and turns it into the codes and ranges the game uses. Names go
 * through one exact lookup over small constant tables, and numbers through range checks. A refusal
 * comes back as a failed Resultado carrying a translated text, so nothing here raises a Lua error
 * itself; the caller does that, for instance through Chamada::conferir. The last two functions
 * reach the context tied to the Lua state, one to read its tables and the other to add to its
 * action queue.
 */
#include "scripts/argumentos.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "idiomas/idiomas.hpp"

namespace engine::scripts {

namespace {

template <class T>
struct Nome {
  std::string_view texto;
  T valor;
};

// The value named exactly `texto` in `nomes`, else the text of `chave` with `parametro` = texto.
template <class T, std::size_t N>
Resultado<T> por_nome(const std::array<Nome<T>, N>& nomes, std::string_view texto,
                      std::string_view chave, std::string_view parametro) {
  for (const Nome<T>& n : nomes) {
    // The whole text must match, so "Preta" or "preta " falls through to the error.
    if (n.texto == texto) return n.valor;
  }
  return falha(idiomas::atual()->traduzir_com(chave, {{parametro, texto}}));
}

// These codes index api::AREAS, so both must keep the same order.
constexpr std::array<Nome<std::uint8_t>, 3> PLANOS{
    {{"superficie", 0}, {"ninho_preto", 1}, {"ninho_vermelho", 2}}};
constexpr std::array<Nome<Cor>, 2> CORES{{{"preta", Cor::Preta}, {"vermelha", Cor::Vermelha}}};
constexpr std::array<Nome<std::uint8_t>, 2> CASTAS_ADULTAS{{{"operaria", 0}, {"soldado", 1}}};
// The same name has different codes in the two caste tables: "operaria" is 2 here but 0 in
// CASTAS_ADULTAS.
constexpr std::array<Nome<std::uint8_t>, 4> CASTAS{
    {{"operaria", 2}, {"macho", 4}, {"soldado", 6}, {"rainha_nova", 8}}};
constexpr std::array<Nome<std::uint8_t>, 5> CHEIROS{{{"ninho_preto", 0},
                                                     {"trilha_preta", 1},
                                                     {"ninho_vermelho", 2},
                                                     {"trilha_vermelha", 3},
                                                     {"alarme", 4}}};

// Needs a positive soma and a v whose product with 65535 is finite, both arranged by
// ler_triangulo. A weight of 1 in a sum of 4 gives 16383.75, floored to 16383.
std::uint16_t parte(double v, double soma) {
  const double f = std::floor(v * 65535.0 / soma);
  return static_cast<std::uint16_t>(std::clamp(f, 0.0, 65535.0));
}

}  // namespace

Resultado<std::uint8_t> ler_plano(std::string_view texto) {
  return por_nome(PLANOS, texto, "lua.plano", "plano");
}

Resultado<Cor> ler_cor(std::string_view texto) {
  return por_nome(CORES, texto, "lua.cor", "cor");
}

Resultado<std::uint8_t> ler_casta_adulta(std::optional<std::string_view> texto) {
  if (!texto) return std::uint8_t{0};
  return por_nome(CASTAS_ADULTAS, *texto, "lua.casta.adultos", "casta");
}

Resultado<std::uint8_t> ler_casta(std::optional<std::string_view> texto) {
  if (!texto) return std::uint8_t{2};
  return por_nome(CASTAS, *texto, "lua.casta.reprodutores", "casta");
}

Resultado<std::uint8_t> ler_cheiro(std::string_view texto) {
  return por_nome(CHEIROS, texto, "lua.cheiro", "cheiro");
}

Resultado<std::array<std::uint16_t, 3>> ler_triangulo(std::string_view funcao, double a, double b,
                                                      double c) {
  for (const double v : {a, b, c}) {
    // isfinite also catches NaN, which `v < 0` alone would let through.
    if (!std::isfinite(v) || v < 0) {
      return falha(idiomas::atual()->traduzir_com("lua.triangulo.negativo", {{"funcao", funcao}}));
    }
  }
  if (!(a + b + c > 0)) {
    return falha(idiomas::atual()->traduzir_com("lua.triangulo.soma", {{"funcao", funcao}}));
  }
  // Weights so large that the sum or a share's product overflows are halved together until
  // neither does: halving is exact, so every share that did not overflow stays as it was.
  const auto grande = [](double v) { return !std::isfinite(v * 65535.0); };
  // b is not tested alone because its share is the remainder and is never multiplied. Three
  // weights of 1e308 have an infinite sum and take sixteen halvings before 65535 times one of them
  // is finite.
  while (!std::isfinite(a + b + c) || grande(a) || grande(c)) {
    a /= 2;
    b /= 2;
    c /= 2;
  }
  const double soma = a + b + c;
  const std::uint16_t primeira = parte(a, soma);
  const std::uint16_t terceira = parte(c, soma);
  // The middle share absorbs what flooring loses, so the parts add up to 65535: weights 1, 1, 2
  // give 16383 and 32767 outside and 16385 in the middle. The max below keeps a negative rest from
  // wrapping to a large unsigned value.
  const std::int32_t resto = 65535 - std::int32_t{primeira} - std::int32_t{terceira};
  return std::array<std::uint16_t, 3>{primeira, static_cast<std::uint16_t>(std::max(resto, 0)),
                                      terceira};
}

Resultado<std::int64_t> verificar_faixa(std::string_view funcao, std::string_view nome,
                                        std::int64_t valor, std::int64_t min, std::int64_t max) {
  if (min <= valor && valor <= max) return valor;
  return falha(idiomas::atual()->traduzir_com(
      "lua.fora_da_faixa",
      {{"funcao", funcao}, {"nome", nome}, {"min", min}, {"max", max}, {"valor", valor}}));
}

Resultado<Patch> ler_patch(std::string_view funcao, std::int64_t x, std::int64_t y) {
  // Tested on the 64-bit values before narrowing; otherwise 65536 would wrap to 0 and pass as a
  // real patch.
  if (x >= 0 && x < 12 && y >= 0 && y < 16) {
    return Patch{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  }
  return falha(
      idiomas::atual()->traduzir_com("lua.patch_fora", {{"funcao", funcao}, {"x", x}, {"y", y}}));
}

Resultado<std::shared_ptr<const TabelasScripts>> tabelas_do_script(lua_State* L) {
  const ContextoLua* c = contexto(L);
  if (c == nullptr || !c->dados.tabelas) return falha("no context");
  // The caller receives a share of the ownership, so the tables live at least as long as it holds
  // the pointer.
  return c->dados.tabelas;
}

Resultado<void> enfileirar_acao(lua_State* L, AcaoMod acao) {
  ContextoLua* c = contexto(L);
  if (c == nullptr) return falha("no context");
  // Checked before the append, so a refused action leaves the queue as it was.
  if (c->dados.acoes.size() >= MAXIMO_ACOES) {
    return falha(idiomas::atual()->traduzir_com("lua.acoes_demais", {{"maximo", MAXIMO_ACOES}}));
  }
  c->dados.acoes.push_back(std::move(acao));
  return {};
}

}  // namespace engine::scripts
