/*
 * Turns a queued mod action into one line of text and tells whether an enabled script defines a
 * given hook or a step hook. The text comes from visiting the action's variant and walking the
 * tuple its campos() returns, with valor_texto choosing the format by field type. The hook
 * questions only read the flags and never call into Lua.
 */
#include "scripts/scripts_mods.hpp"

#include <algorithm>
#include <concepts>
#include <type_traits>

#include <fmt/format.h>

namespace engine::scripts {

namespace {

std::string valor_texto(Cor c) {
  return std::string(rules::estado::nome(c));
}
std::string valor_texto(bool b) {
  return b ? "true" : "false";
}
template <std::integral T>
requires(!std::same_as<T, bool>) std::string valor_texto(T v) {
  return fmt::format("{}", static_cast<std::int64_t>(v));
}

}  // namespace

std::string AcaoMod::descrever() const {
  return std::visit(
      [](const auto& a) {
        std::string s(std::remove_cvref_t<decltype(a)>::NOME);
        std::apply(
            [&s](const auto&... campo) {
              if constexpr (sizeof...(campo) > 0) {
                // One named field is enough to select the braces form; ArmarRevoada's single
                // unnamed field gives "ArmarRevoada(Vermelha)".
                const bool sem_nome = (campo.nome.empty() && ...);
                if (sem_nome) {
                  ((s += "(" + valor_texto(campo.valor) + ")"), ...);
                } else {
                  s += " { ";
                  bool primeiro = true;
                  ((s += (primeiro ? "" : ", ") + std::string(campo.nome) + ": " +
                         valor_texto(campo.valor),
                    primeiro = false),
                   ...);
                  s += " }";
                }
              }
            },
            a.campos());
        return s;
      },
      static_cast<const VarianteAcao&>(*this));
}

bool tem_gancho_de_passo(const ScriptMod& script) {
  // Skips the seven fixed hooks; antes_agua, for step 1, is at 7 + 2 × 1 = 9.
  return std::any_of(script.ganchos.begin() + 7, script.ganchos.end(), [](bool b) { return b; });
}

bool ScriptsMods::algum_ativo_com(Gancho g) const {
  return std::any_of(scripts.begin(), scripts.end(),
                     [g](const ScriptMod& s) { return s.ativo && s.tem(g); });
}

bool ScriptsMods::algum_ativo_com_passo() const {
  return std::any_of(scripts.begin(), scripts.end(),
                     [](const ScriptMod& s) { return s.ativo && tem_gancho_de_passo(s); });
}

std::filesystem::path caminho_estado_mods(const std::filesystem::path& caminho_do_save) {
  std::filesystem::path p = caminho_do_save;
  // Appending keeps the save's own extension: "jogo.sav" becomes "jogo.sav.mods.json".
  p += ".mods.json";
  return p;
}

}  // namespace engine::scripts
