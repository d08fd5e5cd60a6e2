/*
 * Loads the menu bar's configuration and maps item ids to commands. carregar fetches the JSON
 * resource and passes its value to ler_json, which converts it first and then checks the ranges.
 * comando_do_item compares ids with the hexadecimal text keys through id_da_chave.
 */
#include "core/barra_menus/config.hpp"

#include <utility>

#include "core/barra_menus/json.hpp"
#include "recursos/json.hpp"

namespace engine::core::barra_menus {

namespace {

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Prefixes are stripped before the sign, so "0x+1F" gives 31 while "+0x1F" fails at the x. A key
// with no digits left gives no id.
std::optional<std::uint16_t> id_da_chave(std::string_view chave) {
  while (chave.starts_with("0x")) chave.remove_prefix(2);
  while (chave.starts_with("0X")) chave.remove_prefix(2);
  if (chave.starts_with('+')) chave.remove_prefix(1);
  if (chave.empty()) return std::nullopt;
  std::uint32_t v = 0;
  for (const char c : chave) {
    const int d = valor_hex(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint32_t>(d);
    // Leading zeros may run on; a value past 16 bits never comes back under.
    if (v > 0xFFFF) return std::nullopt;
  }
  return static_cast<std::uint16_t>(v);
}

std::uint8_t ConfigBarraMenus::comando_do_item(std::uint16_t id) const {
  // Keys are compared by value, so differently spelled ones can match; the first match wins, and
  // an unreadable key matches nothing.
  for (const auto& [chave, comando] : comandos)
    if (id_da_chave(chave) == id) return static_cast<std::uint8_t>(comando);
  return kSemComando;
}

Resultado<ConfigBarraMenus> ConfigBarraMenus::ler_json(const json::Json& valor) {
  auto r = json::ler<ConfigBarraMenus>(valor);
  if (!r) return r;
  if (r->altura_barra < 0) return falha("altura_barra must not be negative");
  if (auto v = r->status.verificar("status."); !v) return falha(std::move(v.error()));
  return r;
}

Resultado<ConfigBarraMenus> ConfigBarraMenus::carregar(const recursos::Recursos& recursos) {
  auto dado = recursos.carregar_json(ARQUIVO_BARRA_MENUS);
  if (!dado) return falha(std::move(dado.error()));
  auto config = ler_json(dado->valor);
  if (!config) return falha("{}: {}", dado->descricao, config.error());
  return config;
}

}  // namespace engine::core::barra_menus
