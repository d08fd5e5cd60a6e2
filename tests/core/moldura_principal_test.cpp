// The main frame's description file, the zone under a point, the border pieces and the hit test.

#include "core/moldura_principal.hpp"

#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json.hpp"
#include "core/apresentacao.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"

namespace {

using engine::core::moldura::BordaJanela;
using engine::core::moldura::ComandoPrincipal;
using engine::core::moldura::ConfigMolduraPrincipal;
using engine::core::moldura::EstadoTesteClique;
using engine::core::moldura::GeometriaVideo;
using engine::core::moldura::Lados;
using engine::core::moldura::PecaBorda;
using engine::core::moldura::RespostaClique;
using engine::core::moldura::ZonaMoldura;
using engine::json::Json;
using testing::HasSubstr;

engine::Resultado<ConfigMolduraPrincipal> carregar_texto(const std::string& texto) {
  fixture::Instalacao inst;
  inst.dado("moldura_principal.json", texto);
  auto hub = inst.recursos();
  if (!hub) return engine::falha(std::move(hub.error()));
  return ConfigMolduraPrincipal::carregar(*hub);
}

// Every required key; no `borda`.
Json base() {
  return Json::parse(R"({
    "texto": "Titulo", "altura": 18, "lado_botao": 18, "fontes": [2, 0],
    "cores": {"ativo": [4, 15], "inativo": [15, 0], "linha": 0, "botao": 7, "claro": 15,
              "escuro": 8, "glifo": 0},
    "glifo_apertado": [1, 1],
    "itens": [{"texto": "&Restore", "comando": "restaurar"}, {},
              {"texto": "Ma&ximize", "comando": "maximizar", "habilitado": false}]
  })");
}

TEST(ConfigMolduraPrincipal, ArquivoDistribuidoCarrega) {
  auto r = carregar_texto(fixture::dado_distribuido("moldura_principal.json"));
  ASSERT_TRUE(r.has_value()) << r.error();
  // The window sizes of the opening screens (648 x 450 for 640 x 442) rely on this border.
  EXPECT_EQ(r->borda.espessura, 4);
  EXPECT_FALSE(r->itens.empty());
}

TEST(ConfigMolduraPrincipal, FormasEPadroes) {
  auto r = carregar_texto(base().dump());
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->borda, (BordaJanela{4, 8, 0}));
  ASSERT_EQ(r->itens.size(), 3u);
  EXPECT_TRUE(r->itens[0].selecionavel());
  EXPECT_EQ(r->itens[0].comando, ComandoPrincipal::restaurar);
  EXPECT_FALSE(r->itens[1].texto || r->itens[1].comando);
  EXPECT_TRUE(r->itens[1].habilitado);
  EXPECT_FALSE(r->itens[1].selecionavel());
  EXPECT_FALSE(r->itens[2].selecionavel());

  // The array form, fields in declaration order, with the border given.
  const Json v = base();
  Json lista = Json::array({v["texto"], v["altura"], v["lado_botao"], v["fontes"], v["cores"],
                            v["glifo_apertado"], v["itens"], Json::array({0, 3, 1})});
  auto a = carregar_texto(lista.dump());
  ASSERT_TRUE(a.has_value()) << a.error();
  EXPECT_EQ(a->borda, (BordaJanela{0, 3, 1}));
  EXPECT_EQ(a->texto, r->texto);
  EXPECT_EQ(a->itens, r->itens);
}

TEST(ConfigMolduraPrincipal, ComandosNaOrdemENomesDeExibicao) {
  const std::vector<std::pair<std::string, std::string>> nomes{
      {"restaurar", "Restaurar"}, {"mover", "Mover"},         {"tamanho", "Tamanho"},
      {"maximizar", "Maximizar"}, {"minimizar", "Minimizar"}, {"fechar", "Fechar"},
      {"alternar", "Alternar"}};
  Json v = base();
  v["itens"] = Json::array();
  for (const auto& [json, _] : nomes) v["itens"].push_back({{"texto", "x"}, {"comando", json}});
  auto r = carregar_texto(v.dump());
  ASSERT_TRUE(r.has_value()) << r.error();
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    ASSERT_TRUE(r->itens[i].comando);
    EXPECT_EQ(static_cast<std::size_t>(*r->itens[i].comando), i) << nomes[i].first;
    EXPECT_EQ(engine::core::moldura::nome_exibicao(*r->itens[i].comando), nomes[i].second);
  }
}

TEST(ConfigMolduraPrincipal, ErrosDeLeitura) {
  struct Caso {
    const char* nome;
    Json valor;
    std::string mensagem;
  };
  auto com = [](const char* ponteiro, Json novo) {
    Json v = base();
    v[Json::json_pointer(ponteiro)] = std::move(novo);
    return v;
  };
  auto sem = [](const char* chave) {
    Json v = base();
    v.erase(chave);
    return v;
  };
  const std::vector<Caso> casos{
      {"sem texto", sem("texto"), "missing field `texto`"},
      {"sem itens", sem("itens"), "missing field `itens`"},
      {"comando desconhecido", com("/itens/0/comando", "proxima"),
       "unknown variant `proxima`, expected one of `restaurar`, `mover`, `tamanho`, `maximizar`, "
       "`minimizar`, `fechar`, `alternar`"},
      {"altura fora de i16", com("/altura", 40000), "integer `40000`"},
      {"cor fora de u8", com("/cores/glifo", 256), "integer `256`"},
      {"borda incompleta", com("/borda", Json{{"espessura", 2}, {"cor", 1}}),
       "missing field `linha`"},
      {"borda nula", com("/borda", nullptr), "null"},
  };
  for (const auto& c : casos) {
    auto r = carregar_texto(c.valor.dump());
    ASSERT_FALSE(r.has_value()) << c.nome;
    EXPECT_THAT(r.error(), HasSubstr("moldura_principal.json: ")) << c.nome;
    EXPECT_THAT(r.error(), HasSubstr(c.mensagem)) << c.nome;
  }
  fixture::Instalacao vazia;
  auto hub = vazia.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  EXPECT_FALSE(ConfigMolduraPrincipal::carregar(*hub).has_value());  // no built-in copy
}

ConfigMolduraPrincipal moldura(std::int16_t espessura = 4) {
  ConfigMolduraPrincipal m;
  m.altura = 18;
  m.lado_botao = 18;
  m.borda = {espessura, 9, 3};
  return m;
}

ZonaMoldura borda(bool e, bool d, bool c, bool b) {
  return {ZonaMoldura::Tipo::borda, Lados{e, d, c, b}};
}
const ZonaMoldura NORMAL{};
const ZonaMoldura TITULO{ZonaMoldura::Tipo::titulo, {}};

TEST(ZonaMoldura, PontosDeUmaAreaComBorda) {
  // 200 x 150 with b 4: corner length c = 22, inner width 192, the minimize button from x' 155
  // to 172, the column 173 between the buttons, the maximize button from 174.
  struct Caso {
    int x, y;
    ZonaMoldura esperada;
  };
  const std::vector<Caso> casos{
      {0, 0, borda(true, false, true, false)},
      {21, 0, borda(true, false, true, false)},
      {22, 0, borda(false, false, true, false)},
      {0, 21, borda(true, false, true, false)},
      {0, 22, borda(true, false, false, false)},
      {177, 0, borda(false, false, true, false)},
      {178, 0, borda(false, true, true, false)},
      {199, 149, borda(false, true, false, true)},
      {199, 127, borda(false, true, false, false)},
      {199, 128, borda(false, true, false, true)},
      {21, 149, borda(true, false, false, true)},
      {3, 60, borda(true, false, false, false)},
      {100, 146, borda(false, false, false, true)},
      {4, 4, NORMAL},     // system box
      {21, 4, NORMAL},    // its last column
      {22, 4, TITULO},    // the caption's first column
      {158, 21, TITULO},  // last caption column before the minimize button, last title row
      {159, 4, NORMAL},   // the minimize button
      {176, 4, NORMAL},   // its last column
      {177, 4, TITULO},   // the column between the buttons
      {178, 4, NORMAL},   // the maximize button's first column
      {195, 4, NORMAL},   // its last column
      {100, 22, NORMAL},  // under the title bar
      {100, 100, NORMAL},
  };
  const auto m = moldura();
  for (const auto& c : casos) {
    EXPECT_EQ(m.zona(200, 150, 4, true, c.x, c.y), c.esperada) << c.x << ", " << c.y;
    // Without resizing the border is plain frame; the inside is unchanged.
    const auto fixa = m.zona(200, 150, 4, false, c.x, c.y);
    if (c.esperada.tipo == ZonaMoldura::Tipo::borda)
      EXPECT_EQ(fixa, NORMAL) << c.x << ", " << c.y;
    else
      EXPECT_EQ(fixa, c.esperada) << c.x << ", " << c.y;
  }
}

TEST(ZonaMoldura, SemBordaSoOTitulo) {
  const auto m = moldura();
  struct Caso {
    int b, x, y;
    ZonaMoldura esperada;
  };
  const std::vector<Caso> casos{
      {0, 0, 0, NORMAL},   {0, 18, 0, TITULO},  {0, 18, 17, TITULO}, {0, 18, 18, NORMAL},
      {0, -1, 5, NORMAL},  {0, 18, -1, NORMAL}, {0, 200, 0, NORMAL}, {0, 181, 0, TITULO},
      {0, 182, 0, NORMAL}, {-3, 15, 0, TITULO},  // x' = x + 3
  };
  for (const auto& c : casos)
    EXPECT_EQ(m.zona(200, 150, c.b, true, c.x, c.y), c.esperada)
        << c.b << ": " << c.x << ", " << c.y;
}

TEST(ZonaMoldura, LimitesDosBotoes) {
  auto m = moldura();
  m.lado_botao = 10;
  // 100 wide: the minimize button from 79 to 88, the column 89 between, the maximize from 90.
  struct Caso {
    int x;
    ZonaMoldura esperada;
  };
  for (const auto& c : std::vector<Caso>{{9, NORMAL},
                                         {10, TITULO},
                                         {78, TITULO},
                                         {79, NORMAL},
                                         {88, NORMAL},
                                         {89, TITULO},
                                         {90, NORMAL},
                                         {99, NORMAL}})
    EXPECT_EQ(m.zona(100, 100, 0, true, c.x, 0), c.esperada) << c.x;
  // The bounds are 16-bit values: with lado_botao -20000 the minimize button's left bound
  // 100 + 40000 - 1 wraps to -25437, so the whole row up to 20099 is button, not caption.
  m.lado_botao = -20000;
  EXPECT_EQ(m.zona(100, 100, 0, true, 50, 0), NORMAL);
}

PecaBorda peca(int x0, int y0, int x1, int y1, int cor) {
  return {{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
           static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)},
          static_cast<std::uint8_t>(cor)};
}

TEST(RetangulosBorda, VintePecasEmOrdem) {
  const std::vector<PecaBorda> esperadas{
      // bands in `cor`
      peca(0, 0, 100, 4, 9), peca(0, 76, 100, 80, 9), peca(0, 4, 4, 76, 9), peca(96, 4, 100, 76, 9),
      // outer outline
      peca(0, 0, 100, 1, 3), peca(0, 79, 100, 80, 3), peca(0, 0, 1, 80, 3), peca(99, 0, 100, 80, 3),
      // inner outline
      peca(3, 3, 97, 4, 3), peca(3, 76, 97, 77, 3), peca(3, 3, 4, 77, 3), peca(96, 3, 97, 77, 3),
      // notches across the top and bottom bands at x 22 and 77
      peca(22, 0, 23, 4, 3), peca(22, 76, 23, 80, 3), peca(77, 0, 78, 4, 3),
      peca(77, 76, 78, 80, 3),
      // notches across the side bands at y 22 and 57
      peca(0, 22, 4, 23, 3), peca(96, 22, 100, 23, 3), peca(0, 57, 4, 58, 3),
      peca(96, 57, 100, 58, 3)};
  EXPECT_EQ(moldura().retangulos_borda(100, 80), esperadas);
}

TEST(RetangulosBorda, SemEspessuraNenhumaELimites) {
  EXPECT_TRUE(moldura(0).retangulos_borda(100, 80).empty());
  EXPECT_TRUE(moldura(-5).retangulos_borda(100, 80).empty());
  // Pieces of an area too small or too large stay within 0 ... 32767.
  for (const auto& [w, h] : {std::pair{2, 2}, std::pair{70000, 40000}}) {
    const auto pecas = moldura().retangulos_borda(w, h);
    ASSERT_EQ(pecas.size(), 20u);
    for (const auto& p : pecas)
      for (const int v : {p.retangulo.x0, p.retangulo.y0, p.retangulo.x1, p.retangulo.y1})
        EXPECT_GE(v, 0);
  }
  EXPECT_EQ(moldura().retangulos_borda(70000, 40000)[0], peca(0, 0, 32767, 4, 9));
}

// A 640 x 520 picture, border 4, in a window of the given size: s 2, picture (10, 20) for
// 1300 x 1080.
GeometriaVideo geometria(int largura, int altura, bool maximizada = false) {
  engine::core::video::MedidasJanela m;
  m.maximizada = maximizada;
  m.janela = {largura, altura};
  m.saida = m.janela;
  return engine::core::video::calcular_geometria(maximizada ? 0 : 4, 640, 520, true, m);
}

TEST(TesteDeClique, RespostasNaJanela) {
  const auto m = moldura();
  const auto g = geometria(1300, 1080);
  ASSERT_EQ(g.escala, 2.0f);
  struct Caso {
    float x, y;
    RespostaClique esperada;
  };
  using R = RespostaClique;
  const std::vector<Caso> casos{
      {0, 0, R::redimensionar_cima_esquerda},
      {43, 0, R::redimensionar_cima_esquerda},  // frame x 21
      {44, 0, R::redimensionar_cima},           // frame x 22
      {0, 44, R::redimensionar_esquerda},
      {1299, 1079, R::redimensionar_baixo_direita},
      {1299, 500, R::redimensionar_direita},
      {500, 1079, R::redimensionar_baixo},
      {1299, 0, R::redimensionar_cima_direita},
      {0, 1079, R::redimensionar_baixo_esquerda},
      {10 + 2 * 30, 20 + 2 * 5, R::arrastavel},   // virtual (30, 5): the caption
      {10 + 2 * 5, 20 + 2 * 5, R::normal},        // the system box
      {10 + 2 * 622, 20 + 2 * 5, R::normal},      // the maximize button's first column
      {10 + 2 * 621, 20 + 2 * 5, R::arrastavel},  // the column between the buttons
      {10 + 2 * 30, 20 + 2 * 18, R::normal},      // under the title bar
      {9, 30, R::normal},                         // letterbox left of the picture
  };
  for (const auto& c : casos) {
    EXPECT_EQ(engine::core::moldura::responder_clique(m, true, g, c.x, c.y), c.esperada)
        << c.x << ", " << c.y;
    // Not resizable: the border answers like the plain frame, the caption stays.
    EXPECT_EQ(engine::core::moldura::responder_clique(m, false, g, c.x, c.y),
              c.esperada == R::arrastavel ? R::arrastavel : R::normal)
        << c.x << ", " << c.y;
  }
}

TEST(TesteDeClique, MaximizadaSemZonasDeBorda) {
  const auto m = moldura();
  const auto g = geometria(1920, 1080, true);
  ASSERT_EQ(g.borda, 0);
  const float px = g.imagem_x, py = g.imagem_y;
  using R = RespostaClique;
  EXPECT_EQ(engine::core::moldura::responder_clique(m, true, g, 0, 0), R::normal);
  EXPECT_EQ(engine::core::moldura::responder_clique(m, true, g, px - 1, py), R::normal);
  EXPECT_EQ(engine::core::moldura::responder_clique(m, true, g, px + 60, py), R::arrastavel);
  EXPECT_EQ(engine::core::moldura::responder_clique(m, true, g, px + 60, py + 18 * g.escala),
            R::normal);
}

TEST(TesteDeClique, FaixaDireitaRenteComOQueSeDesenha) {
  // 1301 is not a multiple of the scale 2: 650 frame pixels, the right band the last 8 output
  // pixels, exactly where the presentation fills it.
  const auto m = moldura();
  const auto g = geometria(1301, 1080);
  ASSERT_EQ(g.escala, 2.0f);
  using R = RespostaClique;
  EXPECT_EQ(engine::core::moldura::responder_clique(m, true, g, 1300, 500),
            R::redimensionar_direita);
  EXPECT_EQ(engine::core::moldura::responder_clique(m, true, g, 1293, 500),
            R::redimensionar_direita);
  EXPECT_NE(engine::core::moldura::responder_clique(m, true, g, 1292, 500),
            R::redimensionar_direita);

  engine::core::video::EstadoVideo e;
  e.moldura = m;
  e.geometria = g;
  const auto pecas = engine::core::video::borda_apresentada(e);
  ASSERT_EQ(pecas.size(), 20u);
  EXPECT_EQ(pecas[3].retangulo.x, 1293);  // the right band
  EXPECT_EQ(pecas[3].retangulo.largura, 8);
}

TEST(EstadoTesteClique, RespondeComAGeometriaGuardada) {
  EstadoTesteClique estado(moldura(), true);
  // The initial geometry: scale 1, no border, an empty picture.
  EXPECT_EQ(estado.geometria(), GeometriaVideo{});
  EXPECT_EQ(estado.responder(0, 0), RespostaClique::normal);
  estado.atualizar(geometria(1300, 1080));
  EXPECT_EQ(estado.geometria(), geometria(1300, 1080));
  EXPECT_EQ(estado.responder(0, 0), RespostaClique::redimensionar_cima_esquerda);
  EXPECT_EQ(estado.responder(70, 30), RespostaClique::arrastavel);
}

}  // namespace
