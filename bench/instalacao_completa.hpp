/*
 * Builds the installation on the first call, in the order files, resource hub, palette, and hands
 * the same read-only object to later callers.
 */
#pragma once
// The synthetic full game installation the session benchmarks share, written once per process.

#include <memory>
#include <optional>
#include <stdexcept>

#include "core/paleta.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/vistas.hpp"
#include "recursos/recursos.hpp"

namespace bench_sessao {

struct Instalacao {
  // Declared before hub, so it is destroyed after it.
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  engine::core::paleta::TabelaRgb paleta;
};

inline const Instalacao& instalacao() {
  // If a step throws, the static stays uninitialised and the next call starts over with a new
  // object.
  static const auto i = [] {
    auto r = std::make_unique<Instalacao>();
    if (!fixture::instalar_jogo_completo(r->inst)) throw std::runtime_error("installation");
    auto hub = r->inst.recursos({"SHARED", "TERVOLD", "SOUND"});
    if (!hub) throw std::runtime_error(hub.error());
    r->hub.emplace(std::move(*hub));
    auto paleta = engine::core::paleta::carregar(*r->hub);
    if (!paleta) throw std::runtime_error(paleta.error());
    r->paleta = std::move(*paleta);
    return r;
  }();
  return *i;
}

}  // namespace bench_sessao
