// The exam box: its three lines from the four lists, its place beside the cell with the first
// placement's snap, its drawing, the run log's line and exame.json's reading.

#include "core/exame.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/fonte_legivel.hpp"
#include "fixture/fontes.hpp"
#include "fixture/informacao.hpp"
#include "fixture/instalacao.hpp"
#include "formats/png.hpp"

namespace {

namespace ex = engine::core::exame;
using engine::Bytes;
using engine::core::interface::Interface;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using engine::rules::experimental::ExameCelula;

ExameCelula celula(std::uint8_t codigo, std::uint8_t modo, std::uint32_t x = 12,
                   std::uint32_t y = 7) {
  return {.plano = 2,
          .x = x,
          .y = y,
          .codigo = codigo,
          .grupo = static_cast<std::uint8_t>((codigo >> 3) & 15),
          .estagio = static_cast<std::uint8_t>(codigo & 7),
          .modo = modo};
}

Bytes b(std::string_view t) {
  return Bytes(t.begin(), t.end());
}

struct Exame {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  Interface itf;
  std::optional<ex::JanelaExame> janela;

  Exame() {
    fixture::instalar_informacao(inst);
    auto h = inst.recursos({"SHARED"});
    if (!h) throw std::runtime_error(h.error());
    hub.emplace(std::move(*h));
    auto i = Interface::carregar(*hub, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    itf.fontes = {fixture::fonte_carregada(fixture::fonte_legivel())};
    auto j = ex::JanelaExame::carregar(*hub);
    if (!j) throw std::runtime_error(j.error());
    janela.emplace(std::move(*j));
  }
  ex::JanelaExame& j() { return *janela; }
};

TEST(Exame, Linhas) {
  Exame g;
  const struct {
    ExameCelula c;
    std::array<Bytes, 3> linhas;
  } casos[] = {
      // 0x2B: group 5, stage 3.
      {celula(0x2B, 2), {b("Red worker"), b("Foraging"), b("Load 5")}},
      // Group 0: the stage names it, the load is entry 0.
      {celula(0x06, 0), {b("Trail"), b("Resting"), b("No load")}},
      // Past the lists: empty lines.
      {celula(0x7F, 200), {b("Boy"), b(""), b("Load 15")}},
  };
  for (const auto& c : casos) EXPECT_EQ(g.j().linhas(c.c), c.linhas) << int{c.c.codigo};
  EXPECT_EQ(g.j().linha_de_registro(celula(0x2B, 2)),
            "Examine (12, 7): Red worker / Foraging / Load 5");
  // Latin-1 lines are logged as UTF-8.
  ex::JanelaExame latin;
  latin.grupos = {Bytes{}, Bytes{'R', 0xE9}};
  EXPECT_EQ(latin.linha_de_registro(celula(0x08, 0, 1, 2)), "Examine (1, 2): R\xC3\xA9 /  / ");
}

TEST(Exame, Posicao) {
  Exame g;
  const auto [w, h] = std::pair{112, 38};  // the template's element 0
  auto& j = g.j();
  j.config.alinhamento_ao_criar.reset();
  j.preencher_alinhamento(8);  // the driver profile's grid, as the session fills it
  EXPECT_EQ(j.config.alinhamento_ao_criar, 8);
  j.preencher_alinhamento(4);
  EXPECT_EQ(j.config.alinhamento_ao_criar, 8) << "only an empty setting is filled";
  j.config.largura_borda.reset();

  // The first box snaps 13 to 16; a fresh window snaps 11 to 8; the second box keeps its x.
  EXPECT_EQ(j.posicao(0, 5, -3, 0, 640, 480), (std::pair{16, 64}));
  EXPECT_EQ(j.posicao(0, 5, -3, 0, 640, 480), (std::pair{13, 64}));
  j.alinhado = false;
  EXPECT_EQ(j.posicao(0, 5, -5, 0, 640, 480).first, 8);
  j.alinhado = false;
  EXPECT_EQ(j.posicao(0, 1, -29, 0, 640, 480).first, -16) << "floor division below 0";
  j.alinhado = false;
  j.config.largura_borda = 2;
  EXPECT_EQ(j.posicao(0, 1, -3, 0, 640, 480).first, 14) << "8 * floor((13 + 2 + 4) / 8) - 2";

  // Near the right limit the box goes left of the cell, at 0 at least; near the bottom, up.
  j.config.ajuste_canto = {3, -2};
  EXPECT_EQ(j.posicao(30, 1, 0, 0, 560, 480), (std::pair{496 - w + 3, -2}));
  EXPECT_EQ(j.posicao(2, 1, 0, 0, 100, 480).first, 3);
  EXPECT_EQ(j.posicao(0, 20, 0, 10, 640, 300), (std::pair{19, 10 + 16 * 19 - h - 2}));
  EXPECT_EQ(j.posicao(0, 2, 0, 0, 640, 20).second, -2);
  // Far values are worked out in 64 bits.
  j.config.lado_tile = INT32_MAX;
  EXPECT_EQ(j.posicao(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX),
            (std::pair{INT32_MAX, INT32_MIN}));
}

TEST(Exame, CaixaDourada) {
  Exame g;
  auto p = engine::core::paleta::carregar(*g.hub);
  ASSERT_TRUE(p) << p.error();
  Quadro q = Quadro::novo(140, 64, 7);
  const auto textos = g.j().desenhar(q, *g.hub, g.itf, celula(0x2B, 3), 10, 10);
  EXPECT_TRUE(textos.empty());
  EXPECT_FALSE(q.recorte);
  // Band of 2 in 7 with its outline in 0, the inside in 15.
  EXPECT_EQ(q.pixel(10, 10), 0);
  EXPECT_EQ(q.pixel(10 + 112 + 3, 10 + 38 + 3), 0);
  EXPECT_EQ(q.pixel(11, 11), 7);
  EXPECT_EQ(q.pixel(12, 12), 15);
  const auto falta =
      fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, *p), "exame_caixa");
  EXPECT_FALSE(falta) << *falta;

  // A line whose element is missing is left blank; the others still draw.
  auto sem = g.j();
  sem.config.objetos[1] = "nada";
  Quadro q2 = Quadro::novo(140, 64, 7);
  sem.desenhar(q2, *g.hub, g.itf, celula(0x2B, 3), 10, 10);
  const auto tinta = [](const Quadro& x, std::int64_t y0, std::int64_t y1, std::uint8_t cor) {
    std::size_t n = 0;
    for (std::int64_t y = y0; y < y1; ++y)
      for (std::int64_t xx = 12; xx < 124; ++xx) n += x.pixel(xx, y) == cor;
    return n;
  };
  const std::int64_t topo = 12;  // the inside's top: lines at +3, +14, +25
  EXPECT_GT(tinta(q2, topo + 3, topo + 13, g.j().config.cores_texto[0]), 0u);
  EXPECT_EQ(tinta(q2, topo + 14, topo + 24, g.j().config.cores_texto[1]), 0u);
  EXPECT_GT(tinta(q, topo + 14, topo + 24, g.j().config.cores_texto[1]), 0u);
  EXPECT_GT(tinta(q2, topo + 25, topo + 35, g.j().config.cores_texto[2]), 0u);

  // Without the font only the box and the template.
  g.itf.fontes.clear();
  Quadro q3 = Quadro::novo(140, 64, 7);
  g.j().desenhar(q3, *g.hub, g.itf, celula(0x2B, 3), 10, 10);
  EXPECT_EQ(tinta(q3, topo, topo + 38, g.j().config.cores_texto[0]), 0u);
  EXPECT_EQ(q3.pixel(12, 12), 15);
  // A caller's clip is kept.
  Quadro q4 = Quadro::novo(140, 64, 7);
  q4.recorte = Retangulo{0, 0, 60, 64};
  g.itf.fontes = {fixture::fonte_carregada(fixture::fonte_legivel())};
  g.j().desenhar(q4, *g.hub, g.itf, celula(0x2B, 3), 10, 10);
  EXPECT_EQ(q4.recorte, (Retangulo{0, 0, 60, 64}));
  for (std::int64_t y = 0; y < 64; ++y)
    for (std::int64_t x = 60; x < 140; ++x) ASSERT_EQ(q4.pixel(x, y), 7) << x << "," << y;
}

// Hostile exame.json values: positions worked out in 64 bits, the box drawn only inside the
// caller's clip, at once.
TEST(Exame, ValoresHostisLimitados) {
  Exame g;
  std::mt19937 sorteio(17);
  const auto i32 = [&] { return static_cast<std::int32_t>(sorteio()); };
  const auto i16 = [&] { return static_cast<std::int16_t>(sorteio()); };
  for (int rodada = 0; rodada < 200; ++rodada) {
    auto j = g.j();
    auto& c = j.config;
    c.lado_tile = i32();
    c.ajuste_canto = {i32(), i32()};
    c.alinhamento_ao_criar = i32();
    c.largura_borda = i16();
    c.ajuste_conteudo = {i16(), i16()};
    for (auto& d : c.deslocamento_linhas) d = {i32(), i32()};
    c.fonte = sorteio() % 3;
    const auto [x, y] = j.posicao(i32(), i32(), i32(), i32(), i32(), i32());
    Quadro q = Quadro::novo(100, 60, 7);
    q.recorte = Retangulo{10, 10, 90, 50};
    j.desenhar(q, *g.hub, g.itf, celula(static_cast<std::uint8_t>(sorteio()), 1),
               rodada % 2 == 0 ? x : static_cast<std::int32_t>(sorteio() % 120) - 60,
               rodada % 2 == 0 ? y : static_cast<std::int32_t>(sorteio() % 80) - 40);
    for (std::int64_t yy = 0; yy < 60; ++yy)
      for (std::int64_t xx = 0; xx < 100; ++xx)
        if (xx < 10 || yy < 10 || xx >= 90 || yy >= 50) {
          ASSERT_EQ(q.pixel(xx, yy), 7) << rodada;
        }
  }
}

TEST(Exame, LerExameJson) {
  const auto distribuido = nlohmann::json::parse(fixture::dado_distribuido("exame.json"));
  auto r = ex::ConfigExame::ler_json(distribuido);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->janela, fixture::kModeloExame);
  EXPECT_FALSE(r->alinhamento_ao_criar);
  auto sem_padroes = distribuido;
  for (const char* k :
       {"cor_fundo", "ajuste_canto", "largura_borda", "ajuste_conteudo", "deslocamento_linhas"})
    sem_padroes.erase(k);
  r = ex::ConfigExame::ler_json(sem_padroes);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->cor_fundo, 15);
  EXPECT_FALSE(r->largura_borda);
  EXPECT_EQ(r->deslocamento_linhas, (std::array<std::array<std::int32_t, 2>, 3>{}));
  // The array form, the optional fields left off its end.
  nlohmann::json lista = nlohmann::json::array();
  for (const char* k : {"janela", "fonte", "cores_texto", "cor_borda", "objetos", "estagios",
                        "grupos", "modos", "cargas", "lado_tile"})
    lista.push_back(distribuido[k]);
  EXPECT_EQ(ex::ConfigExame::ler_json(lista), ex::ConfigExame::ler_json(sem_padroes));

  const struct {
    const char* chave;
    nlohmann::json valor;
    std::string erro;
  } hostis[] = {
      {"cores_texto", {1, 2}, ".cores_texto: invalid length 2, expected an array of length 3"},
      {"objetos", {"a", "b", 3}, ".objetos[2]: invalid type: integer `3`, expected a string"},
      {"lado_tile", 3000000000LL, ".lado_tile: invalid value: integer `3000000000`, expected i32"},
      {"largura_borda", 40000, ".largura_borda: invalid value: integer `40000`, expected i16"},
      {"janela", nullptr, ".janela: invalid type: null, expected u16"},
  };
  for (const auto& h : hostis) {
    auto v = distribuido;
    v[h.chave] = h.valor;
    const auto e = ex::ConfigExame::ler_json(v);
    ASSERT_FALSE(e) << h.chave;
    EXPECT_EQ(e.error(), h.erro);
  }

  // Through the hub: the origin before the reader's message, and the template's own error.
  fixture::Instalacao inst;
  fixture::instalar_informacao(inst);
  auto v = distribuido;
  v.erase("fonte");
  inst.dado("exame.json", v.dump());
  auto hub = inst.recursos({"SHARED"});
  ASSERT_TRUE(hub) << hub.error();
  auto j = ex::JanelaExame::carregar(*hub);
  ASSERT_FALSE(j);
  EXPECT_NE(j.error().find("exame.json: missing field `fonte`"), std::string::npos) << j.error();
  v = distribuido;
  v["janela"] = 999;
  inst.dado("exame.json", v.dump());
  j = ex::JanelaExame::carregar(*hub);
  ASSERT_FALSE(j);
  EXPECT_NE(j.error().find("999"), std::string::npos) << j.error();
  // Lists that cannot be read are empty, not errors.
  v = distribuido;
  v["modos"] = 4000;
  inst.dado("exame.json", v.dump());
  j = ex::JanelaExame::carregar(*hub);
  ASSERT_TRUE(j) << j.error();
  EXPECT_TRUE(j->modos.empty());
  EXPECT_EQ(j->grupos.size(), 16u);
}

}  // namespace
