// The message box: its layout centred below the strip, the frame, the inside's colours, the
// picture, the lines and the click label at their places, warnings and errors with the clip
// restored; and the drawing of the head notice by its kind.

#include "core/avisos/caixa.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apoio_avisos.hpp"
#include "core/avisos/avisos.hpp"
#include "fixture/avisos.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fontes.hpp"
#include "fixture/ids_dos_dados.hpp"
#include "fixture/instalacao.hpp"

namespace {

using namespace engine::core::avisos;  // NOLINT(google-build-using-namespace)
using engine::core::interface::Interface;
using engine::formats::janela::CorElemento;

constexpr std::uint16_t kLinhas = 77;  // "abcde" (50 pixels) and "abcdefgh" (80)
constexpr std::uint16_t kSemLista = 78;
constexpr std::uint16_t kModeloSemClique = 1501;
constexpr std::uint8_t kCorBorda = 9;

// A hand-made installation and screen: the box template, one without "clique", the two lines
// and the 40 × 30 picture; glyphs 10 pixels wide ("!" 3) and 10 high, a strip of 20 and a ring
// of 4. The inside (colour 0) is checkered 14/6 with ink 4; the label's colour 3 is ink 1 on 11.
struct Caixa {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  Interface itf;
  ConfigQuadro cfg;

  Caixa() {
    std::vector<fixture::ObjetoBanco> objetos =
        fixture::objetos_janela(fixture::kModeloCaixa, fixture::modelo_da_caixa());
    auto sem_clique = fixture::modelo_da_caixa();
    sem_clique.objetos.pop_back();
    for (auto& o : fixture::objetos_janela(kModeloSemClique, sem_clique))
      objetos.push_back(std::move(o));
    const std::vector<std::string> linhas{"abcde", "abcdefgh"};
    objetos.push_back(fixture::objeto_lista_de_textos(kLinhas, linhas));
    objetos.push_back({.tipo = 2,
                       .id = fixture::kFigura40x30,
                       .dados = fixture::bitmap_planar(fixture::imagem_40x30())});
    inst.banco("SHARED", objetos);
    auto r = inst.recursos({"SHARED"});
    EXPECT_TRUE(r) << r.error();
    hub.emplace(std::move(*r));

    itf.fontes.push_back(fixture::fonte_carregada(
        teste_janelas::fonte_solida(10, 10, 10, [](char c) { return c == '!' ? 3u : 10u; })));
    itf.cores = {CorElemento{4, 14, 6}, CorElemento{0, 7, 7}, CorElemento{0, 7, 7},
                 CorElemento{1, 11, 11}};
    itf.moldura.faixa.altura = 20;
    itf.moldura.borda = {.largura = 4, .cor_externa = 0, .cor = 8};

    cfg.janela = fixture::kModeloCaixa;
    cfg.fonte = 0;
    cfg.objeto_texto = "texto";
    cfg.objeto_clique = "clique";
    cfg.largura_minima = 60;
    cfg.folga_largura = 10;
    cfg.folga_altura = 6;
    cfg.espaco_imagem = 8;
    cfg.acrescimo_interior = {8, 8};
    cfg.clique_acima_da_base = 12;
    cfg.cor_borda = kCorBorda;
  }

  engine::Resultado<LayoutCaixa> desenhar(Quadro& q, std::uint16_t texto = kLinhas,
                                          bool tem = false, std::uint16_t imagem = 0) const {
    return desenhar_caixa(q, *hub, itf, cfg, texto, tem, imagem);
  }
};

// The inside's checkerboard at (x, y).
std::uint8_t dentro(int x, int y) {
  return ((x ^ y) & 1) != 0 ? 6 : 14;
}

TEST(Caixa, LayoutCentradoAbaixoDaFaixa) {
  Caixa c;
  auto q = Quadro::novo(640, 480, 3);
  q.recorte = Retangulo{1, 2, 600, 470};
  const auto r = c.desenhar(q);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->interno, (Retangulo{275, 237, 373, 271}));
  EXPECT_EQ(r->externo, (Retangulo{271, 233, 377, 275}));
  EXPECT_EQ(r->largura_texto, 80);
  EXPECT_TRUE(r->alertas.empty());
  EXPECT_EQ(q.recorte, (Retangulo{1, 2, 600, 470}));

  const struct {
    int x, y;
    std::uint8_t cor;
  } pixels[] = {
      {270, 233, 3},
      {271, 233, 0},
      {376, 274, 0},  // the outline, inclusive
      {377, 275, 3},
      {272, 234, kCorBorda},
      {274, 236, kCorBorda},
      {275, 237, 14},
      {276, 237, 6},  // the checkered inside
      {299, 245, 4},
      {298, 245, dentro(298, 245)},  // line 1 at (299, 245)
      {348, 254, 4},
      {349, 250, dentro(349, 250)},
      {284, 255, 4},
      {283, 255, dentro(283, 255)},  // line 2 at (284, 255)
      {363, 258, 4},
      {364, 258, dentro(364, 258)},
      {275, 259, 1},
      {372, 268, 1},                 // the label, 140 wide, cut
      {372, 258, dentro(372, 258)},  // above it
  };
  for (const auto& p : pixels) EXPECT_EQ(q.pixel(p.x, p.y), p.cor) << p.x << "," << p.y;
}

TEST(Caixa, LarguraMinimaRotuloImparEFigura) {
  Caixa c;
  // The bank rewritten with a short line and a label of odd width.
  const std::vector<std::string> linhas{"ab"};
  auto modelo = fixture::modelo_da_caixa();
  modelo.objetos.back().dados = fixture::dados_texto(5, 0, "ab!");
  std::vector<fixture::ObjetoBanco> objetos =
      fixture::objetos_janela(fixture::kModeloCaixa, modelo);
  objetos.push_back(fixture::objeto_lista_de_textos(kLinhas, linhas));
  objetos.push_back({.tipo = 2,
                     .id = fixture::kFigura40x30,
                     .dados = fixture::bitmap_planar(fixture::imagem_40x30())});
  c.inst.banco("SHARED", objetos);
  auto hub = c.inst.recursos({"SHARED"});
  ASSERT_TRUE(hub) << hub.error();
  c.hub.emplace(std::move(*hub));

  // A 20-pixel line: the column keeps largura_minima; the picture adds 30 + 8 to the height.
  auto q = Quadro::novo(640, 480, 3);
  const auto r = c.desenhar(q, kLinhas, true, fixture::kFigura40x30);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->largura_texto, 60);
  // CH = 10 + 6 + 30 + 8 = 54; X0 = (640 - 70) / 2 = 285; Y0 = 20 + (480 - 54 - 20) / 2 = 223.
  EXPECT_EQ(r->interno, (Retangulo{285, 223, 363, 285}));
  // The picture at (trunc((570 + 78 - 40) / 2), Y0) = (304, 223), its first column blue.
  EXPECT_EQ(q.pixel(304, 223), 12);
  EXPECT_EQ(q.pixel(305, 223), 14);
  EXPECT_EQ(q.pixel(303, 223), dentro(303, 223));
  // The line espaco_imagem below the picture, at (trunc((648 - 20) / 2), 223 + 8 + 30).
  EXPECT_EQ(q.pixel(314, 261), 4);
  EXPECT_EQ(q.pixel(313, 261), dentro(313, 261));
  // The label of 23 pixels at trunc((648 - 23 + 1) / 2) = 313, y 223 + 62 - 12 = 273.
  EXPECT_EQ(q.pixel(313, 273), 1);
  EXPECT_EQ(q.pixel(312, 273), dentro(312, 273));
  EXPECT_EQ(q.pixel(335, 273), 1);
  EXPECT_EQ(q.pixel(336, 273), dentro(336, 273));
}

TEST(Caixa, AlertasDesenhamACaixaMesmo) {
  Caixa c;
  auto q = Quadro::novo(640, 480, 3);
  const auto r = c.desenhar(q, kSemLista, true, 4444);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->alertas,
            (std::vector<std::string>{"text SHARED 4/78 missing",
                                      "bitmap 4444: object not found: type 2 id 4444"}));
  EXPECT_EQ(r->interno.y1 - r->interno.y0, 14);  // folga_altura + acrescimo_interior[1]
  EXPECT_EQ(q.pixel(r->interno.x0, r->interno.y0), 14);

  // As the head, its inside is where a press closes it.
  ConfigAvisos config;
  config.quadro = c.cfg;
  Avisos avisos(config);
  ASSERT_TRUE(avisos.pedir_mensagem(kSemLista, true, {}));
  auto tela = Quadro::novo(640, 480, 3);
  const auto atual = Avisos::desenhar_atual(tela, *c.hub, c.itf, avisos);
  ASSERT_TRUE(atual) << atual.error();
  EXPECT_EQ(atual->clique, r->interno);
  EXPECT_EQ(atual->alertas, (std::vector<std::string>{"text SHARED 4/78 missing"}));
  EXPECT_EQ(tipo(avisos.fechar_atual()), 0);
}

TEST(Caixa, ErrosComORecorteDeVolta) {
  struct Caso {
    const char* nome;
    void (*mudar)(ConfigQuadro&);
    const char* erro;
  };
  const Caso casos[] = {
      {"fonte", [](ConfigQuadro& c) { c.fonte = 9; }, "font 9 missing"},
      {"modelo", [](ConfigQuadro& c) { c.janela = 1502; }, "object not found: type 0 id 1502"},
      {"texto", [](ConfigQuadro& c) { c.objeto_texto = "linhas"; }, "object linhas does not exist"},
      {"clique", [](ConfigQuadro& c) { c.janela = kModeloSemClique; },
       "object clique does not exist"},
  };
  for (const auto& k : casos) {
    Caixa c;
    k.mudar(c.cfg);
    auto q = Quadro::novo(640, 480, 3);
    q.recorte = Retangulo{5, 5, 50, 50};
    const auto r = c.desenhar(q);
    ASSERT_FALSE(r) << k.nome;
    EXPECT_EQ(r.error(), k.erro) << k.nome;
    EXPECT_EQ(q.recorte, (Retangulo{5, 5, 50, 50})) << k.nome;
  }

  // An empty slot gives the error too.
  Caixa c;
  c.itf.fontes.emplace_back(nullptr);
  c.cfg.fonte = 1;
  auto q = Quadro::novo(640, 480, 3);
  EXPECT_EQ(c.desenhar(q).error(), "font 1 missing");
}

TEST(Caixa, CoresForaDaTabelaEBandaSemCor) {
  Caixa c;
  c.itf.cores.resize(0);  // every colour number is past the table
  c.cfg.cor_borda.reset();
  auto q = Quadro::novo(640, 480, 3);
  const auto r = c.desenhar(q);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(q.pixel(272, 234), 8);   // the ring's colour
  EXPECT_EQ(q.pixel(275, 237), 15);  // white inside
  EXPECT_EQ(q.pixel(276, 237), 15);
  EXPECT_EQ(q.pixel(299, 245), 0);  // black lines
  EXPECT_EQ(q.pixel(275, 259), 0);  // the label keeps them
  c.cfg.cor_borda = 0;
  ASSERT_TRUE(c.desenhar(q));
  EXPECT_EQ(q.pixel(272, 234), 0);
}

// ---------------------------------------------------------------------------------------------
// The head notice

TEST(Atual, PorTipoDaCabeca) {
  Caixa c;
  ConfigAvisos config;
  config.quadro = c.cfg;
  ConfigQuadroAmarela qa;
  qa.sequencias["7"] = {};
  config.quadro_amarela = qa;
  ConfigQuadrosAnimados an;
  ConfigAnimado aranha;
  aranha.espera_antes_tickcount = 5;
  aranha.bitmap = 4444;  // never read before its phase
  an.aranha = aranha;
  config.quadros_animados = an;
  Avisos avisos(config);
  auto q = Quadro::novo(64, 48, 3);
  const auto antes = q.pixels;

  // Nothing queued: nothing drawn, no click area.
  auto r = Avisos::desenhar_atual(q, *c.hub, c.itf, avisos);
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r->clique);

  // An animation that has not started has no click area; waiting before its phase it draws
  // nothing and any press counts.
  ASSERT_TRUE(avisos.pedir_animacao(0, false, 0));
  r = Avisos::desenhar_atual(q, *c.hub, c.itf, avisos);
  ASSERT_TRUE(r) << r.error();
  EXPECT_FALSE(r->clique);
  avisos.avancar(10);
  r = Avisos::desenhar_atual(q, *c.hub, c.itf, avisos);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->clique, (Retangulo{0, 0, 64, 48}));
  EXPECT_EQ(q.pixels, antes);
  avisos.avancar(15);  // its background is due now
  EXPECT_EQ(Avisos::desenhar_atual(q, *c.hub, c.itf, avisos).error(),
            "object not found: type 2 id 4444");
  avisos.fechar_atual();

  // A sequence that has lost its configuration.
  ASSERT_TRUE(avisos.pedir_quadro_amarela(7, 0));
  avisos.config.quadro_amarela->sequencias.clear();
  EXPECT_EQ(Avisos::desenhar_atual(q, *c.hub, c.itf, avisos).error(),
            "yellow ant frame has no configuration");
}

// ---------------------------------------------------------------------------------------------
// The synthetic installation

TEST(CaixaDourada, MensagemComFiguraERotulo) {
  apoio_avisos::JogoSintetico j;
  Avisos avisos(j.config);
  // A tutorial message with its picture of mensagens.json.
  ASSERT_TRUE(avisos.pedir_mensagem(10030, true, {}));
  ASSERT_EQ(avisos.fila.front(), (Aviso(Aviso::Caixa{10030, 1, fixture::kFiguraLicao})));
  auto q = j.tela();
  const auto r = Avisos::desenhar_atual(q, j.hub(), j.interface, avisos);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->alertas.empty()) << r->alertas.front();
  j.comparar(q, "aviso_caixa");
}

// Every message the data files and the rules name has its text in the installation, and the
// pictures of mensagens.json are there.
TEST(CaixaDourada, TodaMensagemTemTexto) {
  apoio_avisos::JogoSintetico j;
  const auto ids = fixture::ids_do_projeto();
  ASSERT_TRUE(ids) << ids.error();
  ASSERT_FALSE(ids->mensagens.empty());
  for (const auto& [id, texto] : ids->mensagens) {
    Avisos avisos(j.config);
    ASSERT_TRUE(avisos.pedir_mensagem(id, true, {}));
    auto q = j.tela();
    const auto r = Avisos::desenhar_atual(q, j.hub(), j.interface, avisos);
    ASSERT_TRUE(r) << id << ": " << r.error();
    EXPECT_TRUE(r->alertas.empty()) << id << ": " << r->alertas.front();
  }
}

}  // namespace
