// The file dialog's drawing: what shows without fonts, the file names by mode, the path cut at
// the folder list, the drop-down list past the frame, the outline while moving, focus marks, and
// a golden picture.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/dialogos/apoio.hpp"
#include "core/dialogos/arquivo.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/png.hpp"

namespace {

namespace dg = engine::core::dialogos;
namespace fs = std::filesystem;
using engine::formats::quadro::Quadro;

constexpr std::uint8_t kFundoTela = 6;

// Colours told apart: every key its own index.
dg::ConfigDialogos config() {
  dg::ConfigDialogos c = apoio::config_distribuida();
  dg::Cores& k = c.cores;
  k.linha = 0;
  k.fundo = 15;
  k.titulo = 4;
  k.texto_titulo = 11;
  k.caixa_sistema = 7;
  k.texto = 1;
  k.claro = 14;
  k.escuro = 8;
  k.botao = 7;
  k.campo = 13;
  k.selecao = 12;
  k.texto_selecao = 10;
  k.desabilitado = 9;
  k.moldura = 3;
  k.pasta = 2;
  return c;
}

struct Pasta {
  fixture::PastaTemporaria p;
  Pasta() {
    for (const char* n : {"ab.myk", "cd.myk", "ef.myk"}) fixture::gravar(p.caminho() / n, "x");
    fs::create_directories(p.caminho() / "sub");
  }
  dg::DialogoArquivo abrir(std::uint8_t modo = 0, dg::ConfigDialogos c = config()) const {
    return dg::DialogoArquivo::abrir(p.caminho(), modo, std::move(c));
  }
};

const apoio::Interface& itf() {
  static const apoio::Interface i = apoio::interface_com(
      {apoio::fonte_fixa(6, 10), apoio::fonte_fixa(6, 10), apoio::fonte_fixa(6, 10)});
  return i;
}

Quadro desenhado(const dg::DialogoArquivo& d, const apoio::Interface& i = itf()) {
  Quadro q = Quadro::novo(640, 442, kFundoTela);
  d.desenhar(q, i);
  return q;
}

TEST(DesenhoArquivo, SemFonteSoMolduraETitulo) {
  Pasta pasta;
  const auto d = pasta.abrir();
  const auto sem_corpo = apoio::interface_com({nullptr, nullptr, apoio::fonte_fixa()});
  const Quadro q = desenhado(d, sem_corpo);
  EXPECT_EQ(q.pixel(126, 80), 0);    // the outline
  EXPECT_EQ(q.pixel(128, 200), 3);   // the frame band
  EXPECT_EQ(q.pixel(200, 130), 15);  // the name field is not drawn
  EXPECT_EQ(q.pixel(160, 90), 4);    // the title bar
  EXPECT_EQ(q.pixel(125, 80), kFundoTela);
  int titulo = 0;
  for (int x = 160; x < 500; ++x) titulo += q.pixel(x, 92) == 11;
  EXPECT_GT(titulo, 0);
  // Without a title font the bar has no text.
  const auto nenhuma = apoio::interface_com({});
  const Quadro s = desenhado(d, nenhuma);
  titulo = 0;
  for (int x = 160; x < 500; ++x) titulo += s.pixel(x, 92) == 11;
  EXPECT_EQ(titulo, 0);
  EXPECT_EQ(s.pixel(160, 90), 4);
}

TEST(DesenhoArquivo, NomesPorModoECaminhoCortado) {
  Pasta pasta;
  for (const std::uint8_t modo : {dg::kModoAbrir, dg::kModoSalvar}) {
    auto d = pasta.abrir(modo);
    d.selecionar_arquivo(1, 98, 16);
    const Quadro q = desenhado(d);
    // Rows from y 149, 16 high, names at x 145.
    EXPECT_EQ(q.pixel(145, 149), modo == dg::kModoSalvar ? 9 : 1);
    EXPECT_EQ(q.pixel(145, 165), 10);  // the highlighted row's text
    EXPECT_EQ(q.pixel(141, 170), 12);  // its fill
    EXPECT_EQ(q.pixel(272, 170), 12);  // up to the bar
    EXPECT_EQ(q.pixel(145, 181), modo == dg::kModoSalvar ? 9 : 1);
  }
  // A long path is cut at the folder list's right edge.
  fs::path fundo = pasta.p.caminho();
  for (int i = 0; i < 8; ++i) fundo /= "uma_pasta_de_nome_comprido";
  fs::create_directories(fundo);
  auto d = pasta.abrir();
  d.mudar_pasta(fundo, "*.myk");
  const Quadro q = desenhado(d);
  EXPECT_EQ(q.pixel(306, 126), 1);  // the path's first pixel, solid glyphs
  EXPECT_EQ(q.pixel(439, 126), 1);
  for (int y = 126; y < 136; ++y)
    for (int x = 440; x < 450; ++x) ASSERT_EQ(q.pixel(x, y), 15) << x << "," << y;
}

TEST(DesenhoArquivo, ListaSuspensaAlemDaMoldura) {
  fixture::PastaTemporaria p;
  apoio::Windows w;
  w.raiz = p.caminho();
  w.drives = {{'a', false}, {'c', true}};
  w.atual = {{'a', "a:\\"}, {'c', "c:\\"}};
  fs::create_directories(p.caminho() / "c");
  auto d = dg::DialogoArquivo::abrir("c:\\", 0, config(), w);
  d.tecla("F4", false, false, false);
  d.foco = 4;
  d.botao_pressionado(itf(), 320, 280, false, false);
  ASSERT_EQ(d.lista_aberta, dg::kListaUnidades);
  const Quadro q = desenhado(d);
  // The frame ends at y 350; the list runs from 293 to 374, outlined.
  EXPECT_EQ(q.pixel(400, 360), 13);
  EXPECT_EQ(q.pixel(306, 374), 0);
  EXPECT_EQ(q.pixel(439, 374), 0);
  EXPECT_EQ(q.pixel(306, 375), kFundoTela);
  // Row 1 (c, highlighted) in `selecao` from 310, row 0 (a) not; 2 rows of 5: no bar.
  EXPECT_EQ(q.pixel(438, 315), 12);
  EXPECT_EQ(q.pixel(438, 300), 13);
  EXPECT_EQ(q.pixel(306 + 27, 310 + 3), 10);  // "c:" in texto_selecao
  EXPECT_EQ(q.pixel(306 + 27, 294 + 3), 1);
  // The drive pictures: a floppy for a, the disk for c (their first pixel rows).
  EXPECT_EQ(q.pixel(306 + 5, 294 + 3), 0);
  EXPECT_EQ(q.pixel(306 + 5, 310 + 3), 12);  // the disk's top-left is a space
  EXPECT_EQ(q.pixel(306 + 6, 310 + 3), 0);
}

TEST(DesenhoArquivo, ContornoXorEnquantoMoveEDeslocamento) {
  Pasta pasta;
  auto d = pasta.abrir();
  const Quadro parado = desenhado(d);
  d.arrasto = dg::kArrastoMover;
  d.arrasto_a = 100;
  d.arrasto_b = 90;
  d.arrasto_x = 120;
  d.arrasto_y = 100;
  const Quadro movendo = desenhado(d);
  // The outline at (146, 90)..(537, 359); x + y even flipped by XOR 15.
  EXPECT_EQ(movendo.pixel(146, 90), *parado.pixel(146, 90) ^ 15);
  EXPECT_EQ(movendo.pixel(147, 90), parado.pixel(147, 90));
  EXPECT_EQ(movendo.pixel(537, 359), *parado.pixel(537, 359) ^ 15);
  EXPECT_EQ(movendo.pixel(300, 200), parado.pixel(300, 200));  // the dialog stays
  // After the release the whole dialog is drawn moved.
  d.arrasto = dg::kSemArrasto;
  d.deslocamento_x = 20;
  d.deslocamento_y = 10;
  const Quadro movido = desenhado(d);
  EXPECT_EQ(movido.pixel(146, 90), 0);
  EXPECT_EQ(movido.pixel(145, 90), kFundoTela);
  EXPECT_EQ(movido.pixel(126, 80), kFundoTela);
  for (int y = 80; y < 350; y += 7)
    for (int x = 126; x < 518; x += 5)
      ASSERT_EQ(movido.pixel(x + 20, y + 10), parado.pixel(x, y)) << x << "," << y;
}

TEST(DesenhoArquivo, CampoComMnemonicoEMarcasDeFoco) {
  Pasta pasta;
  auto d = pasta.abrir();
  d.campo_nome.conteudo = "a&bc";
  d.campo_nome.cursor = d.campo_nome.ancora = 0;
  d.foco = 3;
  Quadro q = desenhado(d);
  // "abc" from x 143 at y (124 + 144 - 10) / 2 = 129; the line under "b" at y 129 + 10 + 1.
  EXPECT_EQ(q.pixel(143, 129), 1);
  EXPECT_EQ(q.pixel(160, 129), 1);
  EXPECT_EQ(q.pixel(161, 129), 13);
  EXPECT_EQ(q.pixel(149, 140), 1);
  EXPECT_EQ(q.pixel(154, 140), 1);
  EXPECT_EQ(q.pixel(148, 140), 13);
  EXPECT_EQ(q.pixel(155, 140), 13);
  // The type box has the focus: its selection fill.
  EXPECT_EQ(q.pixel(143, 277), 12);

  // The field's focus: the selection in `selecao` with its text in `texto_selecao`.
  d.foco = 0;
  d.campo_nome.ancora = 1;
  d.campo_nome.cursor = 3;
  q = desenhado(d);
  EXPECT_EQ(q.pixel(149, 129), 10);
  EXPECT_EQ(q.pixel(149, 139), 12);  // the fill is h' + 1 high
  EXPECT_EQ(q.pixel(143, 129), 1);
  EXPECT_EQ(q.pixel(143, 277), 13);

  // The folder list's focus without a highlighted row: a dotted outline on the first row.
  d.foco = 2;
  d.selecao_pasta.reset();
  const Quadro antes = desenhado([&] {
    auto e = d;
    e.foco = 1;
    return e;
  }());
  q = desenhado(d);
  EXPECT_EQ(q.pixel(307, 149), *antes.pixel(307, 149) ^ 15);
  EXPECT_EQ(q.pixel(308, 149), antes.pixel(308, 149));
  // OK with the focus: its dotted ring; Cancel with it is the default button.
  d.foco = 6;
  q = desenhado(d);
  EXPECT_EQ(q.pixel(453, 139), 0);  // Cancel's second ring
  EXPECT_NE(q.pixel(453, 109), 0);  // OK's is gone
}

TEST(DesenhoArquivo, Dourado) {
  apoio::Tela tela;
  auto c = dg::carregar_config(tela.hub());
  ASSERT_TRUE(c) << c.error();
  fixture::PastaTemporaria p;
  apoio::Windows w;
  w.raiz = p.caminho();
  w.drives = {{'a', false}, {'c', true}, {'d', true}};
  w.atual = {{'a', "a:\\"}, {'c', "c:\\games\\saves"}, {'d', "d:\\"}};
  const fs::path saves = p.caminho() / "c" / "games" / "saves";
  for (const char* n : {"QUICK1.MYK", "full1.myk", "Colony.MYK", "tutor.myk", "yard.myk",
                        "Last.MYK", "spring.myk", "winter.myk"})
    fixture::gravar(saves / n, "x");
  for (const char* n : {"old", "Spare"}) fs::create_directories(saves / n);
  auto d = dg::DialogoArquivo::abrir("c:\\games\\saves", dg::kModoAbrir, *c, w);
  d.foco = 1;
  d.selecionar_arquivo(2, c->arquivo.lista.altura, c->arquivo.altura_item);
  Quadro q = Quadro::novo(640, 442, tela.itf.moldura.fundo);
  d.desenhar(q, tela.itf);
  const auto falta = fixture::diferenca_do_dourado(
      engine::formats::png::rgb_do_quadro(q, tela.paleta), "dialogo_arquivo");
  EXPECT_FALSE(falta) << *falta;
}

}  // namespace
