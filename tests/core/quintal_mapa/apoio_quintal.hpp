#pragma once
// The yard window's tests share: the shipped quintal_mapa.json as JSON, a whole synthetic
// installation with a new full game (seed 1) and one more bank of tiny pictures, the window
// built from a file through it, and a window built by hand whose pictures are solid blocks, one
// colour per role, so that a drawing shows what was drawn where.

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "core/quintal_mapa/quintal_mapa.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/figuras.hpp"
#include "fixture/vistas.hpp"
#include "formats/quadro.hpp"

namespace apoio_quintal {

namespace qm = engine::core::quintal_mapa;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using engine::rules::estado::Estado;
using Json = nlohmann::json;

inline Json distribuido() {
  return Json::parse(fixture::dado_distribuido("quintal_mapa.json"));
}

// The bank EXTRA: 1 x 1 pictures 1000..1299, for counting what a build asks for.
inline constexpr std::uint16_t kPrimeiraMiuda = 1000;
inline constexpr std::uint16_t kMiudas = 300;

struct Mesa {
  std::unique_ptr<fixture::AmbienteDasVistas> vistas;
  engine::core::interface::Interface itf;
  engine::core::paleta::TabelaRgb paleta;

  Mesa() {
    auto v = fixture::ambiente_das_vistas(2, 1);
    if (!v) throw std::runtime_error(v.error());
    vistas = std::move(*v);
    std::vector<fixture::ObjetoBanco> miudas;
    for (std::uint16_t i = 0; i < kMiudas; ++i)
      miudas.push_back(fixture::figuras::bitmap(static_cast<std::uint16_t>(kPrimeiraMiuda + i),
                                                {.largura = 1, .altura = 1, .pixels = {3}}));
    vistas->inst.banco("EXTRA", miudas);
    auto i = engine::core::interface::Interface::carregar(*vistas->hub, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    auto p = engine::core::paleta::carregar(*vistas->hub);
    if (!p) throw std::runtime_error(p.error());
    paleta = std::move(*p);
  }

  // The installation's hub with quintal_mapa.json replaced by `arquivo` (none: the shipped one).
  engine::recursos::Recursos hub(const Json* arquivo = nullptr) const {
    vistas->inst.dado("quintal_mapa.json",
                      arquivo ? arquivo->dump() : fixture::dado_distribuido("quintal_mapa.json"));
    auto r = vistas->inst.recursos({"SHARED", "TERVOLD", "SOUND", "EXTRA"});
    if (!r) throw std::runtime_error(r.error());
    return std::move(*r);
  }
  // carregar, then montar, of that file.
  engine::Resultado<qm::QuintalMapa> montado(const Json& arquivo) const {
    const auto r = hub(&arquivo);
    auto c = qm::QuintalMapa::carregar(r);
    if (!c) return engine::falha(std::move(c.error()));
    return qm::QuintalMapa::montar(std::move(*c), r, itf);
  }
  const Estado& estado() const { return vistas->jogo.estado; }
};

inline const Mesa& mesa() {
  static const Mesa m;
  return m;
}

// Picture numbers and colours of the window built by hand.
inline constexpr std::uint16_t kMenino = 100;  // frames 0..111
inline constexpr std::uint16_t kCachorro = 300;
inline constexpr std::uint16_t kGato = 500;
inline constexpr std::uint16_t kPassaro = 600;
inline constexpr std::uint16_t kCortador = 700;  // + 0, 1, 2
inline constexpr std::uint16_t kPlaca = 710;
inline constexpr std::uint16_t kGota = 720;
inline constexpr std::uint16_t kAladas = 730;  // black, red
inline constexpr std::uint16_t kFundos = 800;  // + mode

inline constexpr std::uint8_t COR_GATO = 31;
inline constexpr std::uint8_t COR_CACHORRO = 32;
inline constexpr std::uint8_t COR_MENINO = 33;
inline constexpr std::uint8_t COR_CORTADOR = 34;  // + 0, 1, 2
inline constexpr std::uint8_t COR_PASSARO = 37;
inline constexpr std::uint8_t COR_PLACA = 38;
inline constexpr std::uint8_t COR_GOTA = 39;
inline constexpr std::uint8_t COR_ALADA = 40;  // black, red
inline constexpr std::uint8_t COR_FUNDO = 50;  // + mode
inline constexpr std::uint8_t FORA = 200;      // the surface before drawing

inline engine::formats::bitmap::Bitmap bloco(std::size_t w, std::size_t h, std::uint8_t cor) {
  return {.pixels = engine::Bytes(w * h, cor), .largura = w, .altura = h};
}

// The shipped file with its pictures renumbered, no cursor and no footer; every sprite is a
// 2 x 2 block of its colour (a frame f of the boy shows colour COR_MENINO), the backdrops fill
// the whole client area in COR_FUNDO + mode.
inline qm::QuintalMapa quintal_de_teste() {
  auto c = qm::ConfigQuintalMapa::ler_json(distribuido());
  if (!c) throw std::runtime_error(c.error());
  auto& s = c->sprites;
  s.menino.base = kMenino;
  s.cachorro.base = kCachorro;
  s.gato.base = kGato;
  s.passaro.base = kPassaro;
  s.cortador.base = kCortador;
  s.placa.id = kPlaca;
  s.chuva.id = kGota;
  s.enxame = qm::Enxame{kAladas, static_cast<std::uint16_t>(kAladas + 1)};
  for (auto* q : {&s.menino, &s.cachorro, &s.gato, &s.passaro}) {
    q->deslocamentos.clear();
    q->ajuste_medido.clear();
  }
  for (std::uint16_t m = 0; m < 4; ++m)
    c->modos[m].bitmaps = {{static_cast<std::uint16_t>(kFundos + m), 0, 0}};
  c->rodape = {9999, 0, 0};
  for (auto& e : c->cursor) e = {};
  c->mensagem.reset();
  qm::QuintalMapa q;
  q.config = std::move(*c);
  const auto por = [&](std::uint16_t n, std::uint8_t cor) { q.imagens[n] = bloco(2, 2, cor); };
  for (std::uint16_t k = 0; k <= 111; ++k) por(static_cast<std::uint16_t>(kMenino + k), COR_MENINO);
  for (std::uint16_t k = 0; k <= 103; ++k)
    por(static_cast<std::uint16_t>(kCachorro + k), COR_CACHORRO);
  for (std::uint16_t k = 0; k <= 29; ++k) por(static_cast<std::uint16_t>(kGato + k), COR_GATO);
  for (std::uint16_t k = 0; k <= 1; ++k) por(static_cast<std::uint16_t>(kPassaro + k), COR_PASSARO);
  for (std::uint8_t k = 0; k < 3; ++k)
    por(static_cast<std::uint16_t>(kCortador + k), static_cast<std::uint8_t>(COR_CORTADOR + k));
  por(kPlaca, COR_PLACA);
  q.imagens[kGota] = bloco(1, 1, COR_GOTA);
  q.imagens[kAladas] = bloco(1, 1, COR_ALADA);
  q.imagens[kAladas + 1] = bloco(1, 1, COR_ALADA + 1);
  for (std::uint8_t m = 0; m < 4; ++m)
    q.imagens[static_cast<std::uint16_t>(kFundos + m)] =
        bloco(512, 256, static_cast<std::uint8_t>(COR_FUNDO + m));
  return q;
}

// A quiet yard: nobody about (the dog's and the boy's frames -1 have no picture), the mower in
// the boy's hands so that it is not parked either.
inline Estado estado_vazio() {
  Estado e = Estado::novo();
  e.menino.BoyFrame = -1;
  e.menino.BoyHere = 3;
  e.ForSaleState = 0;
  e.animais.DogFrame = -1;
  return e;
}

inline Quadro tela() {
  return Quadro::novo(640, 400, FORA);
}

inline std::size_t contar(const Quadro& q, std::uint8_t cor) {
  return static_cast<std::size_t>(std::count(q.pixels.begin(), q.pixels.end(), cor));
}

// The top-left pixel of colour `cor`, or (-1, -1).
inline std::pair<int, int> primeiro(const Quadro& q, std::uint8_t cor) {
  for (std::size_t i = 0; i < q.pixels.size(); ++i)
    if (q.pixels[i] == cor)
      return {static_cast<int>(i % q.largura), static_cast<int>(i / q.largura)};
  return {-1, -1};
}

}  // namespace apoio_quintal
