#pragma once
// What the dialog tests share: the shipped dialogos.json, a screen description made by hand with a
// solid font, and the synthetic installation's screen with the about box's and status window's
// objects.

#include <optional>
#include <stdexcept>
#include <utility>

#include "base/json.hpp"
#include "core/dialogos/config.hpp"
#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dialogos.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"
#include "recursos/recursos.hpp"

namespace apoio {

namespace dg = engine::core::dialogos;
using engine::core::interface::Interface;
using engine::json::Json;

inline Json distribuido() {
  return Json::parse(fixture::dado_distribuido("dialogos.json"));
}

inline dg::ConfigDialogos config_distribuida() {
  auto c = dg::ConfigDialogos::ler_json(distribuido());
  if (!c) throw std::runtime_error(c.error());
  return std::move(*c);
}

// 640 x 442, 38 rows above the client area, the grid `passo`, and the given fonts.
inline Interface interface_com(std::vector<std::optional<engine::formats::fonte::Fonte>> fontes,
                               std::int16_t passo = 1) {
  Interface i;
  i.moldura.largura = 640;
  i.moldura.altura = 442;
  i.linhas_acima_da_area_cliente = 38;
  i.perfil.alinhamento_x = passo;
  i.fontes = std::move(fontes);
  return i;
}

// Every glyph `w` pixels wide and solid over its `h` rows.
inline engine::formats::fonte::Fonte fonte_fixa(std::size_t w = 6, std::uint16_t h = 10) {
  return teste_janelas::fonte_fixa(w, h);
}

// The synthetic installation's screen with the boxes' templates, picture and texts, and its
// screen description (position table 1) and palette.
struct Tela {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  Interface itf;
  engine::core::paleta::TabelaRgb paleta;

  Tela() {
    fixture::instalar_tela(inst);
    auto objetos = fixture::objetos_da_tela();
    for (auto& o : fixture::textos_sobre_status()) objetos.push_back(std::move(o));
    inst.banco("SHARED", objetos);
    inst.dado("dialogos.json", fixture::dado_distribuido("dialogos.json"));
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    auto p = engine::core::paleta::carregar(*recursos);
    if (!p) throw std::runtime_error(p.error());
    paleta = std::move(*p);
  }
  const engine::recursos::Recursos& hub() const { return *recursos; }
};

}  // namespace apoio
