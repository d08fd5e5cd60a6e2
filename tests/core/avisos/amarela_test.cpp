// The yellow ant's framed pictures: the frame, its ring and the hidden last column and row, the
// overlay cut at the picture, the text line with its entry, colours and clip; and the frame with
// its overlay and text drawn from the synthetic installation as the head notice.

#include "core/avisos/amarela.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apoio_avisos.hpp"
#include "core/avisos/avisos.hpp"
#include "fixture/avisos.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fontes.hpp"

namespace {

using namespace engine::core::avisos;  // NOLINT(google-build-using-namespace)
using engine::core::interface::Interface;
using engine::formats::janela::CorElemento;

constexpr std::uint8_t kMoldura = 4;
constexpr std::uint8_t kAnel = 10;
constexpr std::uint8_t kInativa = 5;
constexpr std::uint8_t kTela = 3;

ConfigQuadroAmarela config() {
  ConfigQuadroAmarela c;
  c.borda = 3;
  c.cor_borda = kMoldura;
  c.imagem_em = {100, 50};
  return c;
}

// The first and last x of a colour on a row (-1, -1 when it is not there).
std::pair<int, int> extensao(const Quadro& q, int y, std::uint8_t cor) {
  int primeiro = -1;
  int ultimo = -1;
  for (int x = 0; x < static_cast<int>(q.largura); ++x) {
    if (q.pixel(x, y) != cor) continue;
    if (primeiro < 0) primeiro = x;
    ultimo = x;
  }
  return {primeiro, ultimo};
}

// The first and last y of a colour on a column.
std::pair<int, int> extensao_coluna(const Quadro& q, int x, std::uint8_t cor) {
  int primeiro = -1;
  int ultimo = -1;
  for (int y = 0; y < static_cast<int>(q.altura); ++y) {
    if (q.pixel(x, y) != cor) continue;
    if (primeiro < 0) primeiro = y;
    ultimo = y;
  }
  return {primeiro, ultimo};
}

TEST(Figura, MolduraEImagemSemAUltimaColunaELinha) {
  apoio_avisos::JogoSintetico j;
  auto c = config();
  auto q = Quadro::novo(320, 200, kTela);
  q.recorte = Retangulo{0, 0, 300, 190};
  const auto r = desenhar_figura(q, j.hub(), c, fixture::kFigura40x30, 0, 0, true);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->moldura, (Retangulo{97, 47, 142, 82}));
  EXPECT_EQ(r->imagem, (Retangulo{100, 50, 139, 79}));
  EXPECT_EQ(q.recorte, (Retangulo{0, 0, 300, 190}));
  // The frame x 97..141, y 47..81; the picture x 100..138, y 50..78, its red last column and
  // row hidden under the frame.
  EXPECT_EQ(extensao(q, 47, kMoldura), std::pair(97, 141));
  EXPECT_EQ(extensao_coluna(q, 97, kMoldura), std::pair(47, 81));
  EXPECT_EQ(extensao(q, 60, 14), std::pair(101, 138));
  EXPECT_EQ(extensao_coluna(q, 100, 12), std::pair(50, 78));
  EXPECT_EQ(extensao(q, 60, 9), std::pair(-1, -1));
  EXPECT_EQ(q.pixel(96, 60), kTela);  // no ring

  // The ring one pixel outside the frame; the inactive colour only when asked for.
  c.cor_externa = kAnel;
  c.cor_borda_inativa = kInativa;
  q = Quadro::novo(320, 200, kTela);
  ASSERT_TRUE(desenhar_figura(q, j.hub(), c, fixture::kFigura40x30, 0, 0, false));
  EXPECT_EQ(extensao(q, 46, kAnel), std::pair(96, 142));
  EXPECT_EQ(extensao_coluna(q, 96, kAnel), std::pair(46, 82));
  EXPECT_EQ(q.pixel(142, 60), kAnel);
  EXPECT_EQ(q.pixel(97, 47), kInativa);
  EXPECT_EQ(q.pixel(143, 60), kTela);

  // A one-pixel-wide picture shows nothing of itself, its frame still drawn; moved by (-20, 5).
  q = Quadro::novo(320, 200, kTela);
  const auto fino = desenhar_figura(q, j.hub(), c, fixture::kFiguraUmPixel, -20, 5, true);
  ASSERT_TRUE(fino) << fino.error();
  EXPECT_EQ(fino->imagem, (Retangulo{80, 55, 80, 84}));
  EXPECT_EQ(extensao(q, 60, kMoldura), std::pair(77, 82));
  EXPECT_EQ(extensao(q, 60, kAnel), std::pair(76, 83));
  EXPECT_EQ(extensao(q, 60, 13), std::pair(-1, -1));  // nothing of the magenta picture
}

TEST(Figura, BitmapRuimNaoDesenhaNada) {
  apoio_avisos::JogoSintetico j;
  auto q = Quadro::novo(320, 200, kTela);
  const auto antes = q.pixels;
  EXPECT_EQ(desenhar_figura(q, j.hub(), config(), 4444, 0, 0, true).error(),
            "object not found: type 2 id 4444");
  EXPECT_EQ(q.pixels, antes);
  // A missing overlay fails after the frame.
  const auto r = desenhar_quadro_amarela(q, j.hub(), config(), fixture::kFigura40x30, 0, 0,
                                         Sobreposta{4445, {0, 0}});
  EXPECT_EQ(r.error(), "object not found: type 2 id 4445");
}

TEST(Figura, SobrepostaCortadaNaImagem) {
  apoio_avisos::JogoSintetico j;
  auto q = Quadro::novo(320, 200, kTela);
  const auto r = desenhar_quadro_amarela(q, j.hub(), config(), fixture::kFigura40x30, 0, 0,
                                         Sobreposta{fixture::kSobrepostaGrande, {-5, 3}});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (Retangulo{97, 47, 142, 82}));
  // Bands of navy from y 53 (rows 0..9 of the overlay), white below them, cut at x 100..138.
  EXPECT_EQ(extensao(q, 53, 4), std::pair(97, 141));  // navy band inside the navy frame
  EXPECT_EQ(extensao(q, 63, 15), std::pair(100, 138));
  EXPECT_EQ(q.pixel(120, 50), 14);  // above the overlay, the picture
  EXPECT_EQ(q.pixel(120, 79), kMoldura);
}

// Lines of list 60 and a 6 × 8 font; colour 2 is ink 1 on 11.
struct Texto {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  Interface itf;

  Texto() {
    std::vector<std::string> linhas;
    for (int i = 0; i < 8; ++i) linhas.push_back(std::string(static_cast<std::size_t>(i + 1), 'a'));
    inst.banco("SHARED", {fixture::objeto_lista_de_textos(60, linhas)});
    auto r = inst.recursos({"SHARED"});
    EXPECT_TRUE(r) << r.error();
    hub.emplace(std::move(*r));
    itf.fontes.push_back(fixture::fonte_carregada(teste_janelas::fonte_fixa(6, 8)));
    itf.cores = {CorElemento{}, CorElemento{}, CorElemento{1, 11, 11}};
  }
};

TEST(TextoAmarela, EntradaCoresERecorte) {
  Texto t;
  TextoQuadroAmarela texto{
      .lista = 60, .primeiro = 5, .fonte = 0, .retangulo = {10, 20, 60, 10}, .cor = 2};
  struct Caso {
    std::uint16_t valor;
    int largura;  // of the entry's text; 0 for none drawn
  };
  for (const auto& k :
       {Caso{2, 8 * 6}, Caso{0, 6 * 6}, Caso{3, 0}, Caso{0xFFFF, 0}, Caso{0x8000, 0}}) {
    auto q = Quadro::novo(200, 100, kTela);
    escrever_texto_amarela(q, *t.hub, t.itf, 40, 30, 5, -5, texto, k.valor);
    // The box (55, 45) to (115, 55), centred.
    if (k.largura == 0) {
      EXPECT_EQ(extensao(q, 50, 1), std::pair(-1, -1)) << k.valor;
      continue;
    }
    const int x0 = (55 + 115 - k.largura) / 2;
    EXPECT_EQ(extensao(q, 50, 1), std::pair(x0, x0 + k.largura - 1)) << k.valor;
    EXPECT_EQ(extensao(q, 49, 11), std::pair(55, 114)) << k.valor;  // band with the background
    EXPECT_FALSE(q.recorte);
  }

  // A box left of the picture's point is cut there; colours past the table are 11 on 0.
  texto.retangulo = {-30, 0, 60, 10};
  texto.cor = 9;
  auto q = Quadro::novo(200, 100, kTela);
  escrever_texto_amarela(q, *t.hub, t.itf, 40, 30, 0, 0, texto, 2);
  EXPECT_EQ(extensao(q, 35, 11), std::pair(40, 63));
  EXPECT_EQ(extensao(q, 35, 0), std::pair(64, 69));
  EXPECT_EQ(q.pixel(39, 35), kTela);

  // A missing list entry past the top, a missing font or an empty slot draw nothing.
  for (const auto& mudar : {+[](TextoQuadroAmarela& x) { x.primeiro = ~std::uint64_t{0}; },
                            +[](TextoQuadroAmarela& x) { x.fonte = 1; },
                            +[](TextoQuadroAmarela& x) { x.lista = 61; }}) {
    auto outro = texto;
    mudar(outro);
    auto limpo = Quadro::novo(200, 100, kTela);
    const auto antes = limpo.pixels;
    escrever_texto_amarela(limpo, *t.hub, t.itf, 40, 30, 0, 0, outro, 2);
    EXPECT_EQ(limpo.pixels, antes);
  }
  t.itf.fontes.front().reset();
  auto vazio = Quadro::novo(200, 100, kTela);
  const auto antes = vazio.pixels;
  escrever_texto_amarela(vazio, *t.hub, t.itf, 40, 30, 0, 0, texto, 2);
  EXPECT_EQ(vazio.pixels, antes);
}

TEST(QuadroAmarelaDourado, ComSobrepostaETexto) {
  apoio_avisos::JogoSintetico j;
  Avisos avisos(j.config);
  // The yellow ant's food picture of amarela.json, value 1: entry 21 of its list.
  ASSERT_TRUE(avisos.pedir_quadro_amarela(fixture::kFiguraAmarela, 1));
  auto q = j.tela();
  auto r = Avisos::desenhar_atual(q, j.hub(), j.interface, avisos);
  ASSERT_TRUE(r) << r.error();
  const auto& qa = *j.config.quadro_amarela;
  const std::int16_t b = qa.borda;
  const auto [x, y] = qa.imagem_em;
  EXPECT_EQ(
      r->clique,
      (Retangulo{static_cast<std::int16_t>(x - b), static_cast<std::int16_t>(y - b),
                 static_cast<std::int16_t>(x + 127 + b), static_cast<std::int16_t>(y + 111 + b)}));
  const auto sem_sobreposta = q.pixels;

  // Once its time has come the overlay shows too.
  avisos.avancar(0);
  avisos.avancar(20);
  ASSERT_TRUE(avisos.sobreposta_mostrada);
  ASSERT_EQ(avisos.fila.size(), 1u);
  q = j.tela();
  r = Avisos::desenhar_atual(q, j.hub(), j.interface, avisos);
  ASSERT_TRUE(r) << r.error();
  EXPECT_NE(q.pixels, sem_sobreposta);
  j.comparar(q, "aviso_quadro_amarela");
}

TEST(Sequencias, ChaveComZerosNuncaAchada) {
  ConfigQuadroAmarela c;
  c.sequencias["0042"] = {};
  EXPECT_EQ(c.sequencia(42), nullptr);
  c.sequencias["42"] = {};
  EXPECT_NE(c.sequencia(42), nullptr);
}

}  // namespace
