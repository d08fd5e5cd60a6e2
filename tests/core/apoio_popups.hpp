#pragma once
// The pop-ups' tests share a synthetic installation with the pop-ups' templates, the legible face
// and the shipped data files, its screen description, and a check that a drawing changed no pixel
// outside the region it may draw in.

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/popups.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace apoio_popups {

using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

struct Mesa {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  engine::core::interface::Interface itf;
  engine::core::paleta::TabelaRgb paleta;

  Mesa() {
    fixture::instalar_popups(inst);
    abrir();
  }
  // Opens the hub again, after a test has changed the installation.
  void abrir() {
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = engine::core::interface::Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    auto p = engine::core::paleta::carregar(*recursos);
    if (!p) throw std::runtime_error(p.error());
    paleta = std::move(*p);
  }
  const engine::recursos::Recursos& hub() const { return *recursos; }
};

// The first pixel that differs between the two surfaces outside `pode(x, y)`, or none.
inline std::optional<std::string> fora_da_regiao(const Quadro& antes, const Quadro& depois,
                                                 const std::function<bool(int, int)>& pode) {
  for (std::size_t y = 0; y < depois.altura; ++y)
    for (std::size_t x = 0; x < depois.largura; ++x) {
      const std::size_t i = y * depois.largura + x;
      if (antes.pixels[i] == depois.pixels[i]) continue;
      if (!pode(static_cast<int>(x), static_cast<int>(y)))
        return fmt::format("pixel ({}, {}) changed from {} to {}", x, y, antes.pixels[i],
                           depois.pixels[i]);
    }
  return std::nullopt;
}

inline bool em(const Retangulo& r, int x, int y) {
  return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
}

}  // namespace apoio_popups
