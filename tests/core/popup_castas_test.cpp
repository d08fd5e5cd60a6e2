// The status strip's health bars and caste pop-up: popup_castas.json and its errors, the strip's
// answer with the percentage kept within 16 bits and the yard map's names, the pop-up's numbers
// and bars on the common scale with their edge cases and missing pieces, a golden picture, and
// random settings and censuses that never draw outside the pop-up's frame.

#include "core/popup_castas.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apoio_popups.hpp"
#include "core/telas/telas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "formats/png.hpp"
#include "rules/estado/estado.hpp"

namespace {

namespace pc = engine::core::popup_castas;
using apoio_popups::Mesa;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using engine::rules::estado::Estado;
using Json = nlohmann::json;
using Toque = pc::ToqueFaixa;

// Parsed anew on each call, so a test may change its copy without touching another's.
Json distribuido() {
  return Json::parse(fixture::dado_distribuido("popup_castas.json"));
}

// Throws instead of using ASSERT, which only works in functions that return void. A failed load
// thus ends the test with the loader's own message.
pc::PopupCastas carregado(const Mesa& m) {
  auto p = pc::PopupCastas::carregar(m.hub());
  if (!p) throw std::runtime_error(p.error());
  return std::move(*p);
}

// ---------------------------------------------------------------------------------------------
// popup_castas.json

TEST(ConfigPopupCastas, DistribuidoEFormaDeLista) {
  Mesa m;
  const pc::PopupCastas p = carregado(m);
  EXPECT_EQ(p.config.janela, fixture::kPopupCastas);
  EXPECT_EQ(p.config.faixa_mapa, (pc::AreaFaixa{"CASTAS", "SAUDE_AMARELA", "SAUDE_PRETA"}));

  // The array form may leave out the last three.
  Json lista = Json::array();
  // In the array form only the position tells the fields apart, so this order has to be the
  // reader's own. Checking cor_fundo, the fifteenth and last one given, shows that nothing slipped
  // by a place on the way.
  for (const char* chave : {"faixa_mapa", "faixa_quintal", "escala_x", "janela", "objeto_grafico",
                            "objeto_preto", "objeto_vermelho", "fonte", "externo", "margem_direita",
                            "topo", "largura_borda", "cor_borda", "cor_contorno", "cor_fundo"})
    lista.push_back(distribuido()[chave]);
  // The strip's names take the array form too, in the order area, yellow bar, black bar.
  lista[0] = Json::array({"a", "b", "c"});
  const auto c = pc::ConfigPopupCastas::ler_json(lista);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->faixa_mapa, (pc::AreaFaixa{"a", "b", "c"}));
  EXPECT_EQ(c->ajuste_barras, (std::array<std::int32_t, 2>{0, 0}));
  EXPECT_EQ(c->cor_fundo, p.config.cor_fundo);
}

TEST(ConfigPopupCastas, ErrosNomeiamOArquivo) {
  struct Caso {
    const char* nome;
    void (*mudar)(Json&);
    const char* mensagem;
  };
  // Each row spoils one field of the shipped file and leaves the rest valid, so the message can
  // only be about that field. A list that is too short and one that is too long are told apart by
  // their texts.
  const Caso casos[] = {
      {"missing key", [](Json& j) { j.erase("cor_fundo"); }, "missing field `cor_fundo`"},
      {"strip name missing", [](Json& j) { j["faixa_quintal"].erase("saude_preta"); },
       "missing field `saude_preta`"},
      {"scale of one", [](Json& j) { j["escala_x"] = {1}; },
       "invalid length 1, expected an array of length 2"},
      {"size of three",
       [](Json& j) {
         j["externo"] = {1, 2, 3};
       },
       "invalid length 3, expected fewer elements in array"},
      {"id past 16 bits", [](Json& j) { j["janela"] = 70000; },
       "invalid value: integer `70000`, expected u16"},
      {"negative font", [](Json& j) { j["fonte"] = -1; },
       "invalid value: integer `-1`, expected u64"},
      {"fraction", [](Json& j) { j["topo"] = 1.5; },
       "invalid type: floating point `1.5`, expected i16"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Mesa m;
    Json j = distribuido();
    c.mudar(j);
    // The changed file has to be in the data folder before abrir, and the hub is asked for only
    // after that.
    m.inst.dado("popup_castas.json", j.dump());
    m.abrir();
    const auto r = pc::PopupCastas::carregar(m.hub());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(),
              engine::recursos::texto_do_caminho(m.inst.pasta_dados() / "popup_castas.json") +
                  ": " + c.mensagem);
  }

  Mesa m;
  Json j = distribuido();
  // This number fits in 16 bits, so the file itself reads well and the load fails later, at the
  // window's model. That error comes through as it is, without the file's path in front.
  j["janela"] = 4321;
  m.inst.dado("popup_castas.json", j.dump());
  m.abrir();
  const auto r = pc::PopupCastas::carregar(m.hub());
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), engine::core::telas::carregar_modelo(m.hub(), 4321).error());
}

// ---------------------------------------------------------------------------------------------
// The strip

struct Faixa {
  // std::less<> lets find take the string_view directly, without building a std::string for each
  // search.
  std::map<std::string, Retangulo, std::less<>> elementos;
  // Every name asked for, found or not, in order. It is mutable because busca is const and its
  // search still has to write here.
  mutable std::vector<std::string> procurados{};

  // The search holds a pointer to this Faixa, so the Faixa must outlive it.
  pc::BuscaElemento busca() const {
    return [this](std::string_view nome) -> std::optional<Retangulo> {
      procurados.emplace_back(nome);
      const auto it = elementos.find(nome);
      if (it == elementos.end()) return std::nullopt;
      return it->second;
    };
  }
};

TEST(PopupCastas, FaixaNoPonto) {
  pc::PopupCastas p;
  p.config.faixa_mapa = {"CASTAS", "SAUDE_AMARELA", "SAUDE_PRETA"};
  p.config.faixa_quintal = {"Q_CASTAS", "Q_AMARELA", "Q_PRETA"};
  // Left, top, right, bottom, the last two exclusive: y 20 is already outside the area. The yellow
  // bar ends at 9 and the black one starts at 11, which leaves y 9 and 10 to the area alone.
  const Faixa mapa{{{"CASTAS", {0, 0, 640, 20}},
                    {"SAUDE_AMARELA", {50, 2, 400, 9}},
                    {"SAUDE_PRETA", {50, 11, 400, 18}}}};
  // Nearly the whole 16-bit width, so that x can go far enough from the scale for the percentage
  // to pass 16 bits.
  const Faixa largo{{{"CASTAS", {-32768, 0, 32767, 20}}, {"SAUDE_AMARELA", {-32768, 0, 32767, 9}}}};
  struct Caso {
    std::array<std::int32_t, 2> escala;
    const Faixa* faixa;
    int x, y;
    std::optional<Toque> resposta;
  };
  // The first number tells what was hit: 0 the yellow bar, 1 the black bar, 2 the area outside
  // both. The second is (x - start) * 100 / (end - start), with a divisor below 1 taken as 1. On
  // the scale 100 to 300, x 200 gives 100 * 100 / 200 = 50. On 300 to 100, x 101 gives -199 * 100
  // / 1 = -19900. On 100 to 101, x 800 gives 70,000, which is cut to 32767.
  const Caso casos[] = {
      {{100, 300}, &mapa, 200, 5, Toque{0, 50}},
      {{100, 300}, &mapa, 100, 5, Toque{0, 0}},
      {{100, 300}, &mapa, 350, 5, Toque{0, 125}},  // not clamped to 100
      {{100, 300}, &mapa, 60, 5, Toque{0, -20}},
      {{100, 300}, &mapa, 200, 14, Toque{1, 50}},
      {{100, 101}, &mapa, 101, 14, Toque{1, 100}},     // divisor 1
      {{300, 100}, &mapa, 101, 14, Toque{1, -19900}},  // a reversed scale divides by 1 too
      {{100, 300}, &mapa, 20, 5, Toque{2, 0}},         // in the area, left of the bars
      {{100, 300}, &mapa, 200, 10, Toque{2, 0}},       // between the bars
      {{100, 300}, &mapa, 700, 5, std::nullopt},       // outside the area
      {{100, 300}, &mapa, 200, 20, std::nullopt},
      {{100, 101}, &largo, 800, 5, Toque{0, 32767}},  // 70,000 kept within 16 bits
      {{100, 101}, &largo, -32000, 5, Toque{0, -32768}},
      {{100, 101}, &largo, 800, 12, Toque{2, 0}},  // no black bar: counts as not under the point
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " scale " << c.escala[0]);
    p.config.escala_x = c.escala;
    EXPECT_EQ(p.faixa_no_ponto(c.x, c.y, false, c.faixa->busca()), c.resposta);
  }

  // While the yard map is shown only faixa_quintal's names are looked up.
  const Faixa quintal{{{"Q_CASTAS", {0, 0, 640, 20}}, {"Q_PRETA", {50, 11, 400, 18}}}};
  p.config.escala_x = {100, 300};
  // Q_AMARELA is missing from this strip and the black bar is still found: a bar without an
  // element is passed over, not an error.
  EXPECT_EQ(p.faixa_no_ponto(200, 14, true, quintal.busca()), (Toque{1, 50}));
  for (const auto& nome : quintal.procurados) EXPECT_EQ(nome.substr(0, 2), "Q_");
  // The strip with only the other map's names gives no answer at all, since without its area there
  // is nothing to be inside of.
  EXPECT_EQ(p.faixa_no_ponto(200, 14, true, mapa.busca()), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Drawing

// With the shipped file on a 640-pixel screen: the frame (436, 22, 632, 152), the inside from
// (439, 25); the graph at (503, 30, 625, 144), numbers 4 pixels a digit, the bars from x 521 with
// W = 103; rows of black and red lines 8 high at y 30, 50, 70, 90, 110 and 129.
constexpr int kBarraX = 521;
// A count n against the largest one m draws n * kW / m + 1 pixels, rounded down before the 1 is
// added. A full bar is thus 104 pixels, from 521 to 624, and ends right at the graph's edge, 625.
constexpr int kW = 103;
// The top of each caste's black line; the red line is 8 below it. The last step is 19 and not 20,
// so these can't be replaced by 30 + 20 * i, which would give 130 for the sixth.
constexpr int kLinha[6] = {30, 50, 70, 90, 110, 129};
// Colour numbers as they stand in the picture, before the palette.
constexpr std::uint8_t kPreto = 0;
constexpr std::uint8_t kVermelho = 9;
constexpr std::uint8_t kFundo = 15;

// The bar on a line ends before x: its last pixel is x - 1 (none when x is kBarraX). Past it the
// bars' room is empty, but where a long number reaches into it.
void barra_ate(const Quadro& q, int linha_y, int x, std::uint8_t cor) {
  // The bar fills five rows of the line's eight, from the second to the sixth.
  for (int y = linha_y + 1; y <= linha_y + 5; ++y) {
    if (x > kBarraX) {
      EXPECT_EQ(q.pixel(kBarraX, y), cor) << y;
      EXPECT_EQ(q.pixel(x - 1, y), cor) << x - 1 << "," << y;
    }
    // Numbers start at x 503 and take 4 pixels a character, so "-32768" runs up to 526, past the
    // bars' start at 521. Looking for empty room from 529 on keeps clear of the longest number. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    for (int vazio = std::max(x, kBarraX + 8); vazio <= kBarraX + kW + 1; ++vazio)
      ASSERT_EQ(q.pixel(vazio, y), kFundo) << vazio << "," << y;
  }
  EXPECT_EQ(q.pixel(kBarraX + 2, linha_y), kFundo);  // nothing on the line's top row
  EXPECT_EQ(q.pixel(kBarraX + 2, linha_y + 6), kFundo);
}

// Colour 6 fills the picture first, so a pixel that still holds 6 was not drawn on. The texts that
// desenhar returns name the pieces it could not find; pass textos to check them.
Quadro desenhado(const Mesa& m, const pc::PopupCastas& p, const Estado& e,
                 std::vector<std::string>* textos = nullptr) {
  auto q = Quadro::novo(640, 160, 6);
  auto t = p.desenhar(q, m.hub(), m.itf, e, 640);
  if (textos) *textos = std::move(t);
  return q;
}

TEST(PopupCastas, MaiorContagemGanhaWMaisUmEOvosNaoEscalam) {
  Mesa m;
  const pc::PopupCastas p = carregado(m);
  auto e = Estado::novo();
  // The first caste is the eggs, whose bars and counts stay out of the scale. The largest of the
  // rest in both colonies is 50, so red's 25 gives 25 * 103 / 50 = 51, plus 1, and its last pixel
  // is 572.
  e.colonia_preta.CastePop = {30000, 50, 0, -7, 0, 1};
  e.colonia_vermelha.CastePop = {12, 0, 25, 0, 0, 1};
  std::vector<std::string> textos;
  const Quadro q = desenhado(m, p, e, &textos);
  EXPECT_TRUE(textos.empty());
  // The frame: border, outline, inside.
  EXPECT_EQ(q.pixel(435, 22), 6);
  EXPECT_EQ(q.pixel(436, 22), 0);
  // The frame's right and bottom are exclusive: this is its last pixel, and x 632 below still
  // holds the 6 from before.
  EXPECT_EQ(q.pixel(631, 151), 0);
  EXPECT_EQ(q.pixel(437, 23), 7);
  EXPECT_EQ(q.pixel(439, 25), kFundo);
  EXPECT_EQ(q.pixel(632, 100), 6);

  barra_ate(q, kLinha[1], kBarraX + kW + 1, kPreto);                   // 50 of 50: W + 1
  barra_ate(q, kLinha[2] + 8, kBarraX + 25 * kW / 50 + 1, kVermelho);  // 25: 51 + 1
  barra_ate(q, kLinha[5], kBarraX + 1 * kW / 50 + 1, kPreto);          // 1: 2 + 1
  barra_ate(q, kLinha[1] + 8, kBarraX, kVermelho);                     // 0: none
  barra_ate(q, kLinha[3], kBarraX, kPreto);                            // -7: none
  // 30,000 eggs: no bar past the number, and the scale stays 50.
  for (int x = 530; x < 625; ++x)
    for (int y = kLinha[0]; y < kLinha[0] + 16; ++y)
      ASSERT_EQ(q.pixel(x, y), kFundo) << x << "," << y;
  // "-7": the minus sign's row, then the seven's top row.
  EXPECT_EQ(q.pixel(503, kLinha[3] + 3), kPreto);
  // A negative count has no bar but its number is still written. The minus sign takes the first 4
  // pixels, so the seven starts at 507.
  EXPECT_EQ(q.pixel(505, kLinha[3] + 3), kPreto);
  EXPECT_EQ(q.pixel(503, kLinha[3] + 1), kFundo);
  EXPECT_EQ(q.pixel(507, kLinha[3] + 1), kPreto);
  // "12" in red on the eggs' second line.
  EXPECT_EQ(q.pixel(504, kLinha[0] + 8 + 1), kVermelho);
}

TEST(PopupCastas, SoZerosEUnsDividemPorUm) {
  Mesa m;
  const pc::PopupCastas p = carregado(m);
  auto e = Estado::novo();
  // Leaving out the eggs, the largest count is 1, so a single ant fills the bar: 1 * 103 / 1 + 1 =
  // 104 pixels. The 5,000 eggs must not shrink it, and -32768, the lowest 16-bit value, must draw
  // nothing.
  e.colonia_preta.CastePop = {5000, 0, 1, 0, 0, 0};
  e.colonia_vermelha.CastePop = {0, 0, 0, 0, 1, -32768};
  const Quadro q = desenhado(m, p, e);
  barra_ate(q, kLinha[2], kBarraX + kW + 1, kPreto);
  barra_ate(q, kLinha[4] + 8, kBarraX + kW + 1, kVermelho);
  barra_ate(q, kLinha[1], kBarraX, kPreto);
  barra_ate(q, kLinha[5] + 8, kBarraX, kVermelho);
}

TEST(PopupCastas, SemGraficoOuFonteSoAMolduraEOModelo) {
  Mesa m;
  auto e = Estado::novo();
  e.colonia_preta.CastePop = {1, 2, 3, 4, 5, 6};
  struct Caso {
    const char* grafico;
    std::uint64_t fonte;
    const char* texto;
  };
  // A graph element that is not there is reported by its name, a font by its number. In each case
  // there is one text, and the graph's area stays empty while the frame and captions are drawn.
  const Caso casos[] = {{"NADA", 0, "NADA"}, {"GRAFICO", 4, "font 4"}, {"GRAFICO", 99, "font 99"}};
  for (const Caso& c : casos) {
    // Loaded again for each case, so the change made to one configuration does not reach the next.
    pc::PopupCastas p = carregado(m);
    p.config.objeto_grafico = c.grafico;
    p.config.fonte = c.fonte;
    std::vector<std::string> textos;
    const Quadro q = desenhado(m, p, e, &textos);
    EXPECT_EQ(textos, std::vector<std::string>{c.texto});
    EXPECT_EQ(q.pixel(436, 22), 0);  // the frame
    EXPECT_EQ(q.pixel(445, 35), 0);  // the first caption's "E"
    for (int x = 503; x < 625; ++x)
      for (int y = 30; y < 144; ++y) ASSERT_EQ(q.pixel(x, y), kFundo) << x << "," << y;
  }
  // Missing colour elements take colour number 0: black for both colonies.
  pc::PopupCastas p = carregado(m);
  p.config.objeto_vermelho = "NADA";
  // Black's counts from above are still there and their largest, eggs aside, is also 6. Red's 6
  // therefore fills the bar, and the helper can check its colour along the full length.
  e.colonia_vermelha.CastePop = {0, 6, 0, 0, 0, 0};
  barra_ate(desenhado(m, p, e), kLinha[1] + 8, kBarraX + kW + 1, kPreto);
}

TEST(PopupCastas, Dourado) {
  Mesa m;
  const pc::PopupCastas p = carregado(m);
  auto e = Estado::novo();
  e.colonia_preta.CastePop = {42, 120, 35, 8, 3, 1};
  e.colonia_vermelha.CastePop = {17, 96, 60, 0, 5, 1};
  // On a 320-pixel screen the frame keeps its 8 pixels from the right edge, so it spans x 116 to
  // 311 and fits whole in this picture.
  auto q = Quadro::novo(320, 170, 6);
  EXPECT_TRUE(p.desenhar(q, m.hub(), m.itf, e, 320).empty());
  // Compared after the palette is applied, so a change in the palette's colours shows here as well
  // as one in the drawing.
  const auto falta = fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, m.paleta),
                                                   "popup_castas");
  EXPECT_FALSE(falta) << *falta;
}

TEST(PopupCastas, AleatoriosNaoDesenhamForaDaMoldura) {
  Mesa m;
  const pc::PopupCastas base = carregado(m);
  // A fixed seed makes a failing round come back on the same standard library; the round's number
  // is in the message. Adding or moving a draw changes every round after it.
  std::mt19937 g(122);
  const auto entre = [&](std::int64_t a, std::int64_t b) {
    return std::uniform_int_distribution<std::int64_t>(a, b)(g);
  };
  const auto i16 = [&] { return static_cast<std::int16_t>(entre(-32768, 32767)); };
  const auto pequeno = [&] { return static_cast<std::int16_t>(entre(-300, 400)); };
  const std::vector<std::string> nomes{"GRAFICO", "PRETA", "VERMELHA", "castas", "LEGENDA2", "x"};
  constexpr std::uint8_t kAntes = 5;
  for (int volta = 0; volta < 300; ++volta) {
    pc::PopupCastas p = base;
    auto& c = p.config;
    // One round in four, 75 in all, takes values from the full range of the type, to reach sums
    // that overflow. The others use small values, so that the frame often falls on the picture and
    // something is really drawn.
    const bool extremo = volta % 4 == 0;
    c.externo = {extremo ? i16() : pequeno(), extremo ? i16() : pequeno()};
    c.margem_direita = extremo ? i16() : pequeno();
    c.topo = extremo ? i16() : pequeno();
    c.largura_borda = static_cast<std::int16_t>(extremo ? i16() : entre(-20, 20));
    c.cor_borda = static_cast<std::uint8_t>(g());
    c.cor_contorno = static_cast<std::uint8_t>(g());
    c.cor_fundo = static_cast<std::uint8_t>(g());
    c.ajuste_conteudo = {pequeno(), pequeno()};
    // Values inside braces are worked out from left to right, so the draws come in a fixed order.
    // As arguments of a plain call their order would be up to the compiler.
    c.ajuste_numeros = {static_cast<std::int32_t>(extremo ? g() : entre(-200, 200)),
                        static_cast<std::int32_t>(extremo ? g() : entre(-200, 200))};
    c.ajuste_barras = {static_cast<std::int32_t>(extremo ? g() : entre(-200, 200)),
                       static_cast<std::int32_t>(extremo ? g() : entre(-200, 200))};
    c.fonte = static_cast<std::uint64_t>(entre(0, 6));
    c.objeto_grafico = nomes[entre(0, 5)];
    c.objeto_preto = nomes[entre(0, 5)];
    c.objeto_vermelho = nomes[entre(0, 5)];
    auto e = Estado::novo();
    for (auto* col : {&e.colonia_preta, &e.colonia_vermelha})
      for (auto& n : col->CastePop) n = i16();
    // May be zero or negative, which puts the frame wholly or partly left of the picture.
    const std::int64_t largura = extremo ? static_cast<std::int32_t>(g()) : entre(-100, 700);

    auto q = Quadro::novo(320, 240, kAntes);
    // The picture before drawing, to be compared pixel by pixel with the one after.
    const Quadro antes = q;
    (void)p.desenhar(q, m.hub(), m.itf, e, static_cast<std::int32_t>(largura));
    // The frame's edges worked out in 64 bits, where these sums can't wrap: a top of 32767 with a
    // height of 32767 ends at 65534, past 16 bits. With a negative width or height no point passes
    // the test below, so the drawing must leave the whole picture as it was.
    const std::int64_t direita = largura - c.margem_direita;
    const std::int64_t esquerda = direita - c.externo[0];
    const auto fora = apoio_popups::fora_da_regiao(antes, q, [&](int x, int y) {
      return esquerda <= x && x < direita && c.topo <= y && y < std::int64_t{c.topo} + c.externo[1];
    });
    ASSERT_FALSE(fora) << *fora << " in round " << volta;
  }
}

}  // namespace
