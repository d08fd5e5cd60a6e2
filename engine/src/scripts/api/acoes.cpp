// The game API's queued actions: each method checks its arguments in its fixed order, appends one
// action to the running hook call's queue and answers true; the game carries the action out, or
// refuses it, after the hook. Numbers are narrowed only after their range checks.

#include <cstdint>

#include <lua.hpp>

#include "idiomas/idiomas.hpp"
#include "scripts/api/metodos.hpp"
#include "scripts/argumentos.hpp"

namespace engine::scripts::api {

namespace {

// True is pushed only once conferir has accepted the append; the returned 1 is the number of
// results handed to Lua.
int enfileirar(Chamada& c, AcaoMod acao) {
  c.conferir(enfileirar_acao(c.L, std::move(acao)));
  lua_pushboolean(c.L, 1);
  return 1;
}

// The value comes back still 64 bits wide, so the caller narrows it only after the check has
// passed.
std::int64_t faixa(const Chamada& c, std::string_view nome, std::int64_t valor, std::int64_t min,
                   std::int64_t max) {
  return c.conferir(verificar_faixa(c.metodo.nome, nome, valor, min, max));
}

// Reads argument 0, so it serves only methods that take the colour first.
Cor cor(const Chamada& c) {
  return c.conferir(ler_cor(c.args[0].texto));
}

}  // namespace

int comecar_chuva(Chamada& c) {
  return enfileirar(c, ComecarChuva{});
}
int parar_chuva(Chamada& c) {
  return enfileirar(c, PararChuva{});
}
int menino_cortar_grama(Chamada& c) {
  return enfileirar(c, MeninoCortarGrama{});
}
int menino_inseticida(Chamada& c) {
  return enfileirar(c, MeninoInseticida{});
}
int trazer_gato(Chamada& c) {
  return enfileirar(c, TrazerGato{});
}
int latir(Chamada& c) {
  return enfileirar(c, Latir{});
}
int trazer_aranha(Chamada& c) {
  return enfileirar(c, TrazerAranha{});
}
int matar_amarela(Chamada& c) {
  return enfileirar(c, MatarAmarela{});
}
int avancar_licao(Chamada& c) {
  return enfileirar(c, AvancarLicao{});
}
int misterio(Chamada& c) {
  return enfileirar(c, Misterio{});
}

// The count is checked before the colour, although the colour comes first in the call: with both
// wrong, the error is about n.
int criar_reprodutores(Chamada& c) {
  const auto n = faixa(c, "n", c.args[1].inteiro, 1, 200);
  return enfileirar(c, CriarReprodutores{cor(c), static_cast<std::int32_t>(n)});
}

int armar_revoada(Chamada& c) {
  return enfileirar(c, ArmarRevoada{cor(c)});
}

int guardar_rainhas(Chamada& c) {
  const auto n = faixa(c, "n", c.args[1].inteiro, 1, 100);
  return enfileirar(c, GuardarRainhas{cor(c), static_cast<std::int16_t>(n)});
}

// Unlike the counts of breeders and queens, 0 is accepted here.
int saude_colonia(Chamada& c) {
  const auto v = faixa(c, "valor", c.args[1].inteiro, 0, 100);
  return enfileirar(c, SaudeColonia{cor(c), static_cast<std::int16_t>(v)});
}

int povoar_patch(Chamada& c) {
  // The colour, first of the arguments, is checked last.
  const Patch p = c.conferir(ler_patch(c.metodo.nome, c.args[1].inteiro, c.args[2].inteiro));
  // These bounds are exactly what the 8-bit field holds, so the cast below loses nothing.
  const auto n = faixa(c, "n", c.args[3].inteiro, 0, 255);
  return enfileirar(c, PovoarPatch{cor(c), p.x, p.y, static_cast<std::uint8_t>(n)});
}

// No colour precedes the coordinates here, so they sit in arguments 0 and 1, one place earlier
// than in povoar_patch.
int trocar_patch(Chamada& c) {
  const Patch p = c.conferir(ler_patch(c.metodo.nome, c.args[0].inteiro, c.args[1].inteiro));
  return enfileirar(c, TrocarPatch{p.x, p.y});
}

int por_formiga_leao(Chamada& c) {
  // The ranges leave out the outermost cells of the 128 × 64 yard: columns 0 and 127, rows 0 and
  // 63.
  const auto x = faixa(c, "x", c.args[0].inteiro, 1, 126);
  const auto y = faixa(c, "y", c.args[1].inteiro, 1, 62);
  return enfileirar(c, PorFormigaLeao{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
}

int saude_amarela(Chamada& c) {
  const auto v = faixa(c, "valor", c.args[0].inteiro, 0, 100);
  return enfileirar(c, SaudeAmarela{static_cast<std::int32_t>(v)});
}

int terminar_jogo(Chamada& c) {
  const std::string_view resultado = c.args[0].texto;
  if (resultado != "vitoria" && resultado != "derrota") {
    // The code after this counts on erro_lua not returning; otherwise an unknown word would be
    // queued as a defeat.
    erro_lua(c.L, idiomas::atual()->traduzir_com("lua.terminar_jogo", {{"resultado", resultado}}));
  }
  // Only the two accepted words get here, so one comparison is enough: "vitoria" gives true,
  // "derrota" false.
  return enfileirar(c, TerminarJogo{resultado == "vitoria"});
}

}  // namespace engine::scripts::api
