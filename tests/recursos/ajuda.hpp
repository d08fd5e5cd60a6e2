/*
 * Turns a fixture installation into a ready hub for a test, and converts between text and raw
 * bytes so that file contents can be written and compared as string literals.
 */
#pragma once
// Builds hubs over fixture installations.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture/instalacao.hpp"
#include "recursos/recursos.hpp"

namespace teste {

inline engine::recursos::Recursos hub(const fixture::Instalacao& inst,
                                      const std::vector<std::string>& bancos = {},
                                      const std::vector<std::string>& desligados = {}) {
  auto r = engine::recursos::Recursos::novo(inst.pasta_jogo(), bancos, inst.pasta_dados(),
                                            inst.pasta_mods(), desligados);
  if (!r) ADD_FAILURE() << r.error();
  // Calling value() on the moved result moves the hub out instead of copying it.
  return std::move(r).value();
}

inline std::string texto(const engine::Bytes& b) {
  return std::string(b.begin(), b.end());
}

inline engine::Bytes bytes(std::string_view t) {
  return engine::Bytes(t.begin(), t.end());
}

}  // namespace teste
