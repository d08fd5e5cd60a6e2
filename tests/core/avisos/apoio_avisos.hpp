/*
 * Loads a small synthetic game for the tests that compare a drawn notice with a golden picture.
 * The constructor makes the installation first and then reads the interface, the notices
 * configuration and the palette from its resources. A test draws on the screen from tela(), using
 * hub() and interface, and passes it to comparar().
 */
#pragma once
// The synthetic installation the notices are drawn from (fixture::instalar_avisos) with its
// screen description, notices configuration and palette, and the comparison of a drawn screen
// with its golden picture.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/avisos/config.hpp"
#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "fixture/avisos.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/instalacao.hpp"
#include "formats/png.hpp"
#include "formats/quadro.hpp"
#include "recursos/recursos.hpp"

namespace apoio_avisos {

// The desktop behind the notices.
inline constexpr std::uint8_t kFundo = 6;

struct JogoSintetico {
  // Declared before recursos, so it is destroyed after the resources made from it.
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  engine::core::interface::Interface interface;
  engine::core::avisos::ConfigAvisos config;
  engine::core::paleta::TabelaRgb paleta;

  JogoSintetico() {
    auto r = fixture::instalar_avisos(inst);
    // ASSERT macros cannot be used in a constructor, so a failed step throws and no test runs on a
    // half-loaded game.
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = engine::core::interface::Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    interface = std::move(*i);
    auto c = engine::core::avisos::ConfigAvisos::carregar(*recursos, "mensagens.json");
    if (!c) throw std::runtime_error(c.error());
    config = std::move(*c);
    auto p = engine::core::paleta::carregar(*recursos);
    if (!p) throw std::runtime_error(p.error());
    paleta = std::move(*p);
  }

  const engine::recursos::Recursos& hub() const { return *recursos; }
  engine::formats::quadro::Quadro tela() const {
    return engine::formats::quadro::Quadro::novo(640, 480, kFundo);
  }
  // The comparison is made on RGB values, after the palette: two colour numbers with the same RGB
  // count as equal. A difference is a non-fatal failure.
  void comparar(const engine::formats::quadro::Quadro& q, std::string_view dourado) const {
    const auto falta =
        fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, paleta), dourado);
    EXPECT_FALSE(falta) << *falta;
  }
};

}  // namespace apoio_avisos
