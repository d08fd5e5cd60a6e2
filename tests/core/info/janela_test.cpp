// The info window: the ring of visited cards, the clicks on hot spots, the pop-up's place, the
// card and pop-up drawn (pictures inverted or not, texts, frame rings), errors, info.json's
// reading, and the pictures of the synthetic installation's cards.

#include "core/info/janela.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/fonte_legivel.hpp"
#include "fixture/fontes.hpp"
#include "fixture/imagens.hpp"
#include "fixture/informacao.hpp"
#include "fixture/instalacao.hpp"
#include "formats/png.hpp"

namespace {

namespace info = engine::core::info;
using engine::Bytes;
using engine::core::interface::Interface;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using fixture::ObjetoBanco;
using fixture::PontoEscrito;

info::ConfigInfo config(std::uint64_t tamanho = 16, std::int16_t inicial = 2) {
  info::ConfigInfo c;
  c.carta_inicial = static_cast<std::uint16_t>(inicial);
  c.tipo_corpo = fixture::kTipoCorpo;
  c.tipo_titulo = fixture::kTipoTitulo;
  c.tipo_texto = fixture::kTipoTexto;
  c.tipo_estilo = fixture::kTipoEstilo;
  c.tamanho_historico = tamanho;
  c.fonte_texto = 0;
  c.fonte_destaque = 1;
  c.cor_texto = 0;
  c.cor_fundo = 15;
  return c;
}

info::LerObjeto objetos(std::vector<ObjetoBanco> lista) {
  auto mapa = std::make_shared<std::map<std::pair<std::uint16_t, std::uint8_t>, Bytes>>();
  for (auto& o : lista) mapa->insert_or_assign(std::pair{o.id, o.tipo}, std::move(o.dados));
  return [mapa](std::uint16_t id, std::uint8_t tipo) -> engine::Resultado<Bytes> {
    const auto it = mapa->find({id, tipo});
    if (it == mapa->end()) return engine::falha("object not found: type {} id {}", tipo, id);
    return it->second;
  };
}

ObjetoBanco carta(std::int16_t n, std::initializer_list<Bytes> chunks) {
  return {.tipo = fixture::kTipoCorpo,
          .id = static_cast<std::uint16_t>(n),
          .dados = fixture::corpo_de_carta(chunks)};
}

// Cards 2 -> 10 -> 11 -> 12 -> 2: "next" at (0..10, 0..10), back at (10..20, 0..10).
info::LerObjeto cadeia() {
  std::vector<ObjetoBanco> o;
  for (const auto& [n, proxima] : {std::pair{2, 10}, {10, 11}, {11, 12}, {12, 2}}) {
    const PontoEscrito pontos[] = {{0, 0, 10, 10, static_cast<std::int16_t>(proxima)},
                                   {0, 10, 10, 20, 1}};
    o.push_back(carta(static_cast<std::int16_t>(n), {fixture::chunk_figura(0, 0, 0, pontos)}));
  }
  return objetos(std::move(o));
}

struct Janela {
  info::JanelaInfo j;
  info::LerObjeto ler;

  bool clicar(std::int32_t x, std::int32_t y) {
    if (const auto erro = j.carregar_carta(ler)) throw std::runtime_error(*erro);
    return j.clique(x, y);
  }
  bool proxima() { return clicar(5, 5); }
  bool voltar() { return clicar(15, 5); }
};

TEST(InfoJanela, VoltarPeloAnelDeCartas) {
  Janela w{info::JanelaInfo::nova(config(5)), cadeia()};
  EXPECT_EQ(w.j.atual, 2);
  EXPECT_FALSE(w.j.carta);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(w.proxima());
  EXPECT_EQ(w.j.atual, 12);
  EXPECT_FALSE(w.j.carta) << "a card change drops the loaded card";
  for (const int esperado : {11, 10, 2}) {
    EXPECT_TRUE(w.voltar());
    EXPECT_EQ(w.j.atual, esperado);
  }
  EXPECT_FALSE(w.voltar());
  EXPECT_EQ(w.j.atual, 2);
  // Going back, then on: the slots ahead are overwritten.
  EXPECT_TRUE(w.proxima());
  EXPECT_EQ(w.j.historico, (std::vector<std::int16_t>{2, 10, 0, 12, 0}));

  for (const std::uint64_t tamanho : {0u, 1u, 2u}) {
    Janela curta{info::JanelaInfo::nova(config(tamanho)), cadeia()};
    EXPECT_EQ(curta.j.historico.size(), std::max<std::uint64_t>(tamanho, 1));
    EXPECT_TRUE(curta.proxima());
    EXPECT_TRUE(curta.proxima());
    EXPECT_FALSE(curta.voltar()) << tamanho;
    EXPECT_EQ(curta.j.atual, 11);
  }

  // Back onto the card shown: false, the card reloaded all the same.
  const PontoEscrito a_si[] = {{0, 0, 10, 10, 2}, {0, 10, 10, 20, 1}};
  Janela mesma{info::JanelaInfo::nova(config(5)),
               objetos({carta(2, {fixture::chunk_figura(0, 0, 0, a_si)})})};
  EXPECT_TRUE(mesma.proxima());
  ASSERT_FALSE(mesma.j.carregar_carta(mesma.ler));
  EXPECT_FALSE(mesma.j.clique(15, 5));
  EXPECT_FALSE(mesma.j.carta);
  EXPECT_EQ(mesma.j.posicao, 0u);

  // Reset: the first card, the ring cleared, no card, no pop-up.
  w.j.popup = info::PopupInfo{};
  w.j.reiniciar();
  EXPECT_EQ(w.j.historico, (std::vector<std::int16_t>{2, 0, 0, 0, 0}));
  EXPECT_EQ(w.j.atual, 2);
  EXPECT_FALSE(w.j.carta);
  EXPECT_FALSE(w.j.popup);
}

TEST(InfoJanela, CliquesNosPontosQuentes) {
  const PontoEscrito primeira[] = {{0, 0, 10, 10, 10}, {20, 40, 30, 61, -7}};
  const PontoEscrito segunda[] = {{0, 0, 20, 20, 11}, {0, 100, 10, 110, 0}};
  Janela w{info::JanelaInfo::nova(config()),
           objetos({carta(
               2, {fixture::chunk_texto(0, 0, 50, 50, {}), fixture::chunk_figura(0, 0, 0, primeira),
                   fixture::chunk_figura(0, 0, 0, segunda)})})};
  // No card loaded: nothing is hit.
  EXPECT_FALSE(w.j.clique(5, 5));
  const struct {
    std::int32_t x, y;
    bool resultado;
    std::int16_t atual;
    std::optional<info::PopupInfo> popup;
  } casos[] = {
      {5, 5, true, 10, {}},  // overlapping spots: the first listed wins, across pictures
      {15, 15, true, 11, {}},
      {10, 5, true, 11, {}},  // the first spot's right edge misses it
      {5, 20, false, 2, {}},  // bottom edge of the second
      {20, 5, false, 2, {}},
      {45, 25, true, 2, info::PopupInfo{50, 20, 30, 7}},  // alvo -7: text 7
      {105, 5, true, 2, info::PopupInfo{105, 0, 10, 0}},  // alvo 0: text 0
  };
  for (const auto& c : casos) {
    w.j.reiniciar();
    EXPECT_EQ(w.clicar(c.x, c.y), c.resultado) << c.x << "," << c.y;
    EXPECT_EQ(w.j.atual, c.atual) << c.x << "," << c.y;
    EXPECT_EQ(w.j.popup, c.popup) << c.x << "," << c.y;
  }
  // A pop-up keeps the card loaded and stays open across card changes.
  w.j.reiniciar();
  EXPECT_TRUE(w.clicar(45, 25));
  EXPECT_TRUE(w.j.carta);
  EXPECT_TRUE(w.clicar(5, 5));
  EXPECT_TRUE(w.j.popup);
}

TEST(InfoJanela, CartaQueNaoSeLe) {
  fixture::Instalacao inst;
  fixture::instalar_informacao(inst);
  const auto hub = inst.recursos({"SHARED"});
  ASSERT_TRUE(hub) << hub.error();
  auto c = info::ConfigInfo::carregar(*hub);
  ASSERT_TRUE(c) << c.error();
  c->carta_inicial = static_cast<std::uint16_t>(fixture::kCartaSemCorpo);
  auto j = info::JanelaInfo::nova(*c);
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_EQ(j.carregar_carta(*hub), "info: card 1753: object not found: type 12 id 1753");
    EXPECT_FALSE(j.carta);
  }
  // Only the background, with the area's top row left alone.
  Quadro q = Quadro::novo(20, 20, 3);
  j.desenhar(q, *hub, Interface{}, {2, 2, 18, 18});
  EXPECT_EQ(q.pixel(5, 2), 3);
  EXPECT_EQ(q.pixel(5, 3), c->cor_fundo);
  EXPECT_EQ(q.pixel(17, 17), c->cor_fundo);
  EXPECT_EQ(q.pixel(18, 17), 3);
}

TEST(InfoJanela, RetangulosDoPopup) {
  const info::ConfigPopup simples;
  const Retangulo area{0, 0, 200, 100};
  const struct {
    const char* nome;
    info::PopupInfo p;
    std::int64_t th;
    Retangulo externo;
  } casos[] = {
      {"below", {100, 10, 20, 0}, 10, {50, 24, 150, 34}},
      {"left edge: 4 to W/2 + 12", {10, 10, 20, 0}, 10, {4, 24, 112, 34}},
      {"right edge: to W - 4, as wide", {190, 10, 20, 0}, 10, {88, 24, 196, 34}},
      {"above", {100, 80, 90, 0}, 10, {50, 66, 150, 76}},
      {"fits neither way: the top", {100, 5, 95, 0}, 10, {50, 0, 150, 10}},
  };
  for (const auto& c : casos) {
    const auto r = info::retangulo_popup(area, c.p, c.th, simples);
    EXPECT_EQ(r.externo, c.externo) << c.nome;
    EXPECT_EQ(r.interno, c.externo) << c.nome;
  }
  // Everything at once: H 100, W 192, HH 60, L 12, two rings; below leaves 90 >= 26 + 60 + 4,
  // but 30 - 12 + 60 + 24 > 100 pushes it up to 16.
  info::ConfigPopup c;
  c.moldura = {3, 10};
  c.margem = 2;
  c.altura_extra = 1;
  c.deslocamento_area = {5, 6};
  c.ajuste_area = {-8, 4};
  c.cores_moldura = {1, 2};
  const auto r = info::retangulo_popup({10, 20, 210, 116}, {96, 16, 26, 0}, 59, c);
  EXPECT_EQ(r.externo, (Retangulo{58, 42, 159, 126}));
  EXPECT_EQ(r.interno, (Retangulo{62, 46, 158, 106}));
}

// A one-bit picture (format byte 1), a packed one-bit picture (its stored byte 2 is the packed
// size's, not 1) and a packed four-bit picture whose stored byte 2 happens to be 1.
std::vector<ObjetoBanco> figuras_para_inverter() {
  fixture::Imagem branco{.largura = 8, .altura = 2, .pixels = Bytes(16, 15)};
  branco.pixels[0] = 0;
  fixture::Imagem cinza{.largura = 8, .altura = 2, .pixels = Bytes(16, 7)};
  const Bytes um_bit = fixture::bitmap_um_bit(branco, 1);
  // A tail that makes the packed size 257: its low byte, stored at 2, is 1.
  Bytes quatro = fixture::bitmap_quatro_bits(cinza);
  quatro.resize(257 - 4, 0xEE);
  const Bytes empacotado = fixture::empacotar_bitmap(quatro);
  EXPECT_EQ(empacotado[2], 1);
  std::vector<ObjetoBanco> o{{.tipo = 2, .id = 40, .dados = um_bit},
                             {.tipo = 2, .id = 41, .dados = fixture::empacotar_bitmap(um_bit)},
                             {.tipo = 2, .id = 42, .dados = empacotado}};
  o.push_back(
      carta(2, {fixture::chunk_figura(40, 0, 0, {}), fixture::chunk_figura(41, 4, 0, {}),
                fixture::chunk_figura(42, 8, 0, {}), fixture::chunk_figura(99, 12, 0, {})}));
  return o;
}

TEST(InfoJanela, FigurasUmBitInvertidas) {
  for (const bool inverter : {true, false}) {
    auto c = config();
    c.inverter_mono = inverter;
    Janela w{info::JanelaInfo::nova(c), objetos(figuras_para_inverter())};
    ASSERT_FALSE(w.j.carregar_carta(w.ler));
    Quadro q = Quadro::novo(10, 16, 3);
    w.j.desenhar(q, w.ler, Interface{}, {0, 0, 10, 16});
    EXPECT_EQ(q.pixel(0, 0), inverter ? 15 : 0);
    EXPECT_EQ(q.pixel(1, 1), inverter ? 0 : 15);
    EXPECT_EQ(q.pixel(0, 4), 0) << "packed: its byte 2 is not 1";
    EXPECT_EQ(q.pixel(1, 5), 15);
    EXPECT_EQ(q.pixel(1, 8), inverter ? 0 : 7) << "byte 2 of the object as stored";
    EXPECT_EQ(q.pixel(1, 12), 15) << "a picture that cannot be read is left out";
  }
}

struct Instalada {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  Interface itf;
  engine::core::paleta::TabelaRgb paleta;
  info::ConfigInfo config;

  Instalada() {
    fixture::instalar_informacao(inst);
    auto h = inst.recursos({"SHARED"});
    if (!h) throw std::runtime_error(h.error());
    hub.emplace(std::move(*h));
    auto i = Interface::carregar(*hub, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    // Readable text: the normal face at 1, its bold at 2, as info.json names them.
    itf.fontes = {nullptr, fixture::fonte_carregada(fixture::fonte_legivel()),
                  fixture::fonte_carregada(fixture::fonte_legivel_negrito())};
    auto p = engine::core::paleta::carregar(*hub);
    if (!p) throw std::runtime_error(p.error());
    paleta = std::move(*p);
    auto c = info::ConfigInfo::carregar(*hub);
    if (!c) throw std::runtime_error(c.error());
    config = std::move(*c);
  }

  std::optional<std::string> dourado(const Quadro& q, std::string_view nome) const {
    return fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, paleta), nome);
  }
};

// The first card with its pop-up open: the ant, the text with its bold word, the cleaned text in
// normal and bold, and the yellow pop-up in its two rings near the area's left edge.
TEST(InfoJanela, CartaComPopupDourada) {
  Instalada g;
  auto j = info::JanelaInfo::nova(g.config);
  EXPECT_EQ(j.atual, fixture::kCartaInicial);
  ASSERT_FALSE(j.carregar_carta(*g.hub));
  EXPECT_EQ(j.carta->titulo, "Ant colony");
  EXPECT_TRUE(j.clique(40, 30));
  ASSERT_EQ(j.popup, (info::PopupInfo{46, 24, 40, fixture::kTextoPopup}));
  Quadro q = Quadro::novo(256, 176, 7);
  const Retangulo area{8, 8, 248, 168};
  j.desenhar(q, *g.hub, g.itf, area);
  EXPECT_FALSE(q.recorte);
  // The pop-up: outer (8, 48, 140, 65) in 0, then a ring in 8 and the inside in 11.
  EXPECT_EQ(q.pixel(8, 48), 0);
  EXPECT_EQ(q.pixel(140, 65), 0);
  EXPECT_EQ(q.pixel(9, 49), 8);
  EXPECT_EQ(q.pixel(10, 50), 11);
  EXPECT_EQ(q.pixel(8, 7), 7);  // the area's top row is not filled
  const auto falta = g.dourado(q, "info_carta_popup");
  EXPECT_FALSE(falta) << *falta;
}

// The queen's card: the one-bit crown inverted to black on white, and its text; then back.
TEST(InfoJanela, CartaDaRainhaDourada) {
  Instalada g;
  auto j = info::JanelaInfo::nova(g.config);
  ASSERT_FALSE(j.carregar_carta(*g.hub));
  EXPECT_TRUE(j.clique(12, 12));
  EXPECT_EQ(j.atual, fixture::kCartaRainha);
  ASSERT_FALSE(j.carregar_carta(*g.hub));
  EXPECT_EQ(j.carta->titulo, "The queen");
  Quadro q = Quadro::novo(256, 176, 7);
  j.desenhar(q, *g.hub, g.itf, {8, 8, 248, 168});
  EXPECT_EQ(q.pixel(16 + 24, 16 + 24), 0);  // the crown's band, inverted
  EXPECT_EQ(q.pixel(16 + 1, 16 + 1), 15);   // its background
  const auto falta = g.dourado(q, "info_carta_rainha");
  EXPECT_FALSE(falta) << *falta;
  EXPECT_TRUE(j.clique(12, 12));
  EXPECT_EQ(j.atual, fixture::kCartaInicial);
}

TEST(InfoJanela, SemFonteSoFiguras) {
  Instalada g;
  auto j = info::JanelaInfo::nova(g.config);
  ASSERT_FALSE(j.carregar_carta(*g.hub));
  EXPECT_TRUE(j.clique(40, 30));
  Quadro com = Quadro::novo(256, 176, 7);
  j.desenhar(com, *g.hub, g.itf, {8, 8, 248, 168});
  for (auto& f : g.itf.fontes) f.reset();
  Quadro sem = Quadro::novo(256, 176, 7);
  j.desenhar(sem, *g.hub, g.itf, {8, 8, 248, 168});
  EXPECT_EQ(sem.pixel(16 + 14, 16 + 20), 0) << "the ant is drawn";
  EXPECT_EQ(sem.pixel(10, 50), g.config.cor_fundo) << "no pop-up";
  std::size_t tinta = 0;
  for (std::int64_t y = 8; y < 168; ++y)
    for (std::int64_t x = 88; x < 240; ++x) tinta += sem.pixel(x, y) == g.config.cor_texto;
  EXPECT_EQ(tinta, 0u) << "no text";
  EXPECT_NE(com.pixels, sem.pixels);
}

// A caller's clip is kept: nothing of the card or its pop-up lands outside it.
TEST(InfoJanela, DentroDoRecorteDoChamador) {
  Instalada g;
  auto j = info::JanelaInfo::nova(g.config);
  ASSERT_FALSE(j.carregar_carta(*g.hub));
  EXPECT_TRUE(j.clique(40, 30));
  g.config.popup.deslocamento_area = {-30, -60};  // the pop-up moved off the area
  j.config = g.config;
  Quadro q = Quadro::novo(256, 176, 7);
  const Retangulo janela{4, 4, 252, 172};
  q.recorte = janela;
  j.desenhar(q, *g.hub, g.itf, {8, 8, 248, 168});
  EXPECT_EQ(q.recorte, janela);
  for (std::int64_t y = 0; y < 176; ++y)
    for (std::int64_t x = 0; x < 256; ++x)
      if (x < 4 || y < 4 || x >= 252 || y >= 172) {
        ASSERT_EQ(q.pixel(x, y), 7) << x << "," << y;
      }
}

// Hostile pop-up settings (far offsets, huge margins, hundreds of rings, any fonts and colours):
// the drawing stays inside the caller's clip and is quick.
TEST(InfoJanela, PopupHostilLimitado) {
  Instalada g;
  std::mt19937 sorteio(42);
  const auto i32 = [&] {
    const auto escolha = sorteio() % 3;
    if (escolha == 0) return static_cast<std::int32_t>(sorteio());
    return static_cast<std::int32_t>(sorteio() % 400) - 200;
  };
  const auto inicio = std::chrono::steady_clock::now();
  for (int rodada = 0; rodada < 60; ++rodada) {
    auto c = g.config;
    auto& p = c.popup;
    p.moldura = {i32(), i32()};
    p.margem = i32();
    p.altura_extra = i32();
    p.deslocamento_area = {i32(), i32()};
    p.ajuste_area = {i32(), i32()};
    p.cores_moldura.assign(sorteio() % 600, static_cast<std::uint8_t>(sorteio()));
    c.deslocamento_texto = {i32(), i32()};
    c.fonte_texto = sorteio() % 4;
    c.fonte_destaque = sorteio() % 4;
    auto j = info::JanelaInfo::nova(c);
    ASSERT_FALSE(j.carregar_carta(*g.hub));
    ASSERT_TRUE(j.clique(40, 30));
    Quadro q = Quadro::novo(256, 176, 7);
    q.recorte = Retangulo{4, 4, 252, 172};
    j.desenhar(q, *g.hub, g.itf, {8, 8, 248, 168});
    for (std::int64_t y = 0; y < 176; ++y)
      for (std::int64_t x = 0; x < 256; ++x)
        if (x < 4 || y < 4 || x >= 252 || y >= 172) {
          ASSERT_EQ(q.pixel(x, y), 7) << rodada << ": " << x << "," << y;
        }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
}

TEST(InfoJanela, LerInfoJson) {
  const auto distribuido = nlohmann::json::parse(fixture::dado_distribuido("info.json"));
  const auto lido = info::ConfigInfo::ler_json(distribuido);
  ASSERT_TRUE(lido) << lido.error();
  EXPECT_EQ(lido->tipo_corpo, fixture::kTipoCorpo);
  EXPECT_EQ(lido->carta_inicial, static_cast<std::uint16_t>(fixture::kCartaInicial));
  // The array form in field order.
  nlohmann::json lista = nlohmann::json::array();
  for (const char* k :
       {"janela", "objeto_area", "carta_inicial", "tipo_corpo", "tipo_titulo", "tipo_texto",
        "tipo_estilo", "fonte_texto", "fonte_destaque", "cor_texto", "cor_fundo",
        "tamanho_historico", "inverter_mono", "deslocamento_texto", "popup"})
    lista.push_back(distribuido[k]);
  EXPECT_EQ(info::ConfigInfo::ler_json(lista), lido);

  const struct {
    const char* chave;
    nlohmann::json valor;
    std::string erro;
  } hostis[] = {
      {"tamanho_historico", 65537, "tamanho_historico 65537 is above 65536"},
      {"tamanho_historico", -1, ".tamanho_historico: invalid value: integer `-1`, expected u64"},
      {"tipo_corpo", 256, ".tipo_corpo: invalid value: integer `256`, expected u8"},
      {"carta_inicial", "x", ".carta_inicial: invalid type: string \"x\", expected u16"},
      {"deslocamento_texto",
       {1},
       ".deslocamento_texto: invalid length 1, expected an array of length 2"},
  };
  for (const auto& h : hostis) {
    auto v = distribuido;
    v[h.chave] = h.valor;
    const auto r = info::ConfigInfo::ler_json(v);
    ASSERT_FALSE(r) << h.chave;
    EXPECT_EQ(r.error(), h.erro);
  }
  auto v = distribuido;
  v["popup"]["margem"] = 1e10;
  EXPECT_EQ(info::ConfigInfo::ler_json(v).error().substr(0, 14), ".popup.margem:");
  v = distribuido;
  v["popup"].erase("cores_moldura");
  EXPECT_EQ(info::ConfigInfo::ler_json(v).error(), ".popup: missing field `cores_moldura`");
  EXPECT_TRUE(distribuido.contains("_")) << "undeclared keys are ignored";

  // Through the hub: the file's origin before the message.
  fixture::Instalacao inst;
  auto mal = distribuido;
  mal["tamanho_historico"] = 100000;
  inst.dado("info.json", mal.dump());
  const auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  const auto r = info::ConfigInfo::carregar(*hub);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("info.json: tamanho_historico 100000 is above 65536"), std::string::npos)
      << r.error();
}

}  // namespace
