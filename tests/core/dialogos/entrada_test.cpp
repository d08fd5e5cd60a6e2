// The file dialog's input: the held arrow, the thumb, moving the dialog, the wheel, keys by focus,
// the drop-down lists, the name field and typed text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/dialogos/apoio.hpp"
#include "core/dialogos/arquivo.hpp"
#include "fixture/pasta_temporaria.hpp"

namespace {

namespace dg = engine::core::dialogos;
namespace fs = std::filesystem;
using Tipo = dg::RespostaArquivo::Tipo;

const engine::Bytes kSave{'M', 'Y', 'K'};

// A folder of saves named by `nomes`, with two subfolders.
struct Pasta {
  fixture::PastaTemporaria p;
  explicit Pasta(const std::vector<std::string>& nomes) {
    for (const auto& n : nomes) fixture::gravar(p.caminho() / n, kSave);
    fs::create_directories(p.caminho() / "um");
    fs::create_directories(p.caminho() / "dois");
  }
  dg::DialogoArquivo abrir(std::uint8_t modo = 0,
                           dg::ConfigDialogos c = apoio::config_distribuida()) const {
    return dg::DialogoArquivo::abrir(p.caminho(), modo, std::move(c));
  }
};

std::vector<std::string> muitos(int n) {
  std::vector<std::string> r;
  for (int i = 0; i < n; ++i) r.push_back("s" + std::to_string(100 + i) + ".myk");
  return r;
}

const apoio::Interface& itf() {
  static const apoio::Interface i =
      apoio::interface_com({apoio::fonte_fixa(), apoio::fonte_fixa()});
  return i;
}

TEST(EntradaArquivo, SetaSeguradaRepeteEContaOResto) {
  Pasta pasta(muitos(30));
  auto d = pasta.abrir();
  // The file list's bar: top 148, bottom 246, arrows 17 high: A 164, B 230; 6 rows of 30.
  const auto g = d.geometria_rolagem(dg::kListaArquivos);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->a(), 164);
  EXPECT_EQ(g->b(), 230);
  EXPECT_EQ(g->viagem(), 49);
  EXPECT_EQ(g->maximo(), 24u);
  EXPECT_EQ(d.botao_pressionado(itf(), 280, 235, false, false), dg::RespostaArquivo::nada());
  EXPECT_EQ(d.topo_arquivos, 1u);  // one row at the press
  EXPECT_EQ(d.arrasto, dg::kArrastoRepetir);
  EXPECT_EQ(d.arrasto_b, 400);
  EXPECT_FALSE(d.repetir(399));
  EXPECT_EQ(d.arrasto_b, 1);
  EXPECT_TRUE(d.repetir(1));
  EXPECT_EQ(d.topo_arquivos, 2u);
  EXPECT_EQ(d.arrasto_b, 50);

  // [400, 50] and 520 ms after the press: three steps, 30 ms left.
  auto e = pasta.abrir();
  e.botao_pressionado(itf(), 280, 235, false, false);
  EXPECT_TRUE(e.repetir(520));
  EXPECT_EQ(e.topo_arquivos, 4u);
  EXPECT_EQ(e.arrasto_b, 30);
  // A stall of 10^12 ms ends at the bottom at once; after it nothing moves.
  EXPECT_TRUE(e.repetir(1'000'000'000'000ull));
  EXPECT_EQ(e.topo_arquivos, 24u);
  EXPECT_FALSE(e.repetir(1'000'000'000'000ull));
  EXPECT_TRUE(e.botao_solto(itf()));
  EXPECT_FALSE(e.repetir(1000));

  // The track pages by rows - 1 and stops where the thumb reaches the pointer.
  auto t = pasta.abrir();
  t.botao_pressionado(itf(), 280, 220, false, false);
  EXPECT_EQ(t.topo_arquivos, 5u);
  t.repetir(400);
  t.repetir(50);
  t.repetir(50);
  EXPECT_EQ(t.topo_arquivos, 20u);
  EXPECT_FALSE(t.repetir(50));  // the thumb (top 164 + (24 + 40 * 49) / 48 = 205) holds y 220
  EXPECT_EQ(t.topo_arquivos, 20u);
}

TEST(EntradaArquivo, PolegarArrastado) {
  Pasta pasta(muitos(30));
  auto d = pasta.abrir();
  d.botao_pressionado(itf(), 280, 170, false, false);  // on the thumb at 164..180
  EXPECT_EQ(d.arrasto, dg::kArrastoPolegar);
  EXPECT_EQ(d.arrasto_a, 6);
  EXPECT_TRUE(d.mover_mouse(itf(), 280, 170 + 49));  // p = T: the maximum
  EXPECT_EQ(d.topo_arquivos, 24u);
  EXPECT_TRUE(d.mover_mouse(itf(), 280, 170 + 25));  // (2 * 25 * 24 + 49) / 98 = 12
  EXPECT_EQ(d.topo_arquivos, 12u);
  EXPECT_TRUE(d.mover_mouse(itf(), 280, 0));
  EXPECT_EQ(d.topo_arquivos, 0u);
  EXPECT_TRUE(d.botao_solto(itf()));
  EXPECT_FALSE(d.mover_mouse(itf(), 280, 200));
  EXPECT_FALSE(d.botao_solto(itf()));
}

TEST(EntradaArquivo, MoverODialogoNoPasso) {
  dg::ConfigDialogos c = apoio::config_distribuida();
  c.arquivo.mover_x(static_cast<std::int16_t>(40 - c.arquivo.externo.x));  // left edge at 40
  Pasta pasta({});
  auto d = pasta.abrir(0, c);
  const auto passo8 = apoio::interface_com({apoio::fonte_fixa()}, 8);
  EXPECT_EQ(d.botao_pressionado(passo8, 100, 90, false, false), dg::RespostaArquivo::nada());
  EXPECT_EQ(d.arrasto, dg::kArrastoMover);
  EXPECT_TRUE(d.mover_mouse(passo8, 113, 97));
  EXPECT_EQ(d.deslocamento_x, 0);  // only the outline moves until the release
  EXPECT_TRUE(d.botao_solto(passo8));
  EXPECT_EQ(d.deslocamento_x, 16);  // 53 to the nearest multiple of 8: 56
  EXPECT_EQ(d.deslocamento_y, 7);   // not snapped
  // From now on points are moved back by the offset: the title bar is 16 further right.
  d.botao_pressionado(passo8, 116, 97, false, false);
  EXPECT_EQ(d.arrasto_a, 100);
  EXPECT_EQ(d.arrasto_b, 90);
  d.botao_solto(passo8);

  // The system-menu box: a double click cancels, a single one does nothing.
  auto s = pasta.abrir(0, c);
  EXPECT_EQ(s.botao_pressionado(itf(), 50, 90, false, false), dg::RespostaArquivo::nada());
  EXPECT_EQ(s.arrasto, dg::kSemArrasto);
  EXPECT_EQ(s.botao_pressionado(itf(), 50, 90, true, false), dg::RespostaArquivo::cancelar());
}

TEST(EntradaArquivo, RodaNaListaSobOPonteiro) {
  Pasta pasta(muitos(30));
  auto d = pasta.abrir();
  d.topo_arquivos = 5;
  EXPECT_TRUE(d.roda(200, 180, 1));
  EXPECT_EQ(d.topo_arquivos, 2u);
  EXPECT_TRUE(d.roda(200, 180, 1));
  EXPECT_EQ(d.topo_arquivos, 0u);
  EXPECT_TRUE(d.roda(200, 180, -100));
  EXPECT_EQ(d.topo_arquivos, 24u);
  EXPECT_TRUE(d.roda(320, 180, -1));  // the folder list: its rows fit in its 6
  EXPECT_EQ(d.topo_pastas, 0u);
  EXPECT_FALSE(d.roda(10, 10, 1));
  // A huge step count is clamped, not wrapped.
  EXPECT_TRUE(d.roda(200, 180, std::numeric_limits<std::int64_t>::min()));
  EXPECT_EQ(d.topo_arquivos, 24u);
}

TEST(EntradaArquivo, TeclasPorFocoEmTabela) {
  Pasta pasta({"a1.myk", "g1.myk", "g2.myk", "z.myk"});
  struct Caso {
    std::uint8_t foco;
    std::optional<std::size_t> arquivo;
    std::optional<std::size_t> pasta;
    const char* tecla;
    bool shift;
    bool alt;
    std::uint8_t foco_depois;
    std::optional<std::size_t> arquivo_depois;
    std::optional<std::size_t> pasta_depois;
    Tipo tipo;
  };
  using O = std::optional<std::size_t>;
  const Caso casos[] = {
      {1, O{}, O{}, "Down", false, false, 1, 0, O{}, Tipo::Nada},  // files: the first row
      {2, O{}, O{}, "Down", false, false, 2, O{}, 1, Tipo::Nada},  // folders: the second
      {1, 2, O{}, "Up", false, false, 1, 1, O{}, Tipo::Nada},
      {1, 0, O{}, "Up", false, false, 1, 0, O{}, Tipo::Nada},
      {1, 3, O{}, "Down", false, false, 1, 3, O{}, Tipo::Nada},
      {1, 1, O{}, "End", false, false, 1, 3, O{}, Tipo::Nada},
      {1, 3, O{}, "Home", false, false, 1, 0, O{}, Tipo::Nada},
      {1, O{}, O{}, "PageDown", false, false, 1, 0, O{}, Tipo::Nada},
      {1, 0, O{}, "PageDown", false, false, 1, 3, O{}, Tipo::Nada},
      {1, 3, O{}, "PageUp", false, false, 1, 0, O{}, Tipo::Nada},
      {2, O{}, 3, "Home", false, false, 2, O{}, 0, Tipo::Nada},
      {0, O{}, O{}, "Tab", false, false, 1, O{}, O{}, Tipo::Nada},
      {7, O{}, O{}, "Tab", false, false, 0, O{}, O{}, Tipo::Nada},
      {0, O{}, O{}, "Tab", true, false, 7, O{}, O{}, Tipo::Nada},
      {3, O{}, O{}, "Escape", false, false, 3, O{}, O{}, Tipo::Cancelar},
      {6, O{}, O{}, "Return", false, false, 6, O{}, O{}, Tipo::Cancelar},
      {6, O{}, O{}, "Space", false, false, 6, O{}, O{}, Tipo::Cancelar},
      {5, O{}, O{}, "x", false, false, 5, O{}, O{}, Tipo::Nada},
      // Alt and a label's letter: the focus goes to that label's control.
      {5, O{}, O{}, "N", false, true, 0, O{}, O{}, Tipo::Nada},
      {5, O{}, O{}, "d", false, true, 2, O{}, O{}, Tipo::Nada},
      {5, O{}, O{}, "t", false, true, 3, O{}, O{}, Tipo::Nada},
      {5, O{}, O{}, "v", false, true, 4, O{}, O{}, Tipo::Nada},
      {5, O{}, O{}, "e", false, true, 0, O{}, O{}, Tipo::Nada},  // a fifth label
      {5, O{}, O{}, "q", false, true, 5, O{}, O{}, Tipo::Nada},  // no label's letter
      {3, O{}, O{}, "r", false, true, 7, O{}, O{}, Tipo::Nada},  // the read-only box's
  };
  dg::ConfigDialogos c = apoio::config_distribuida();
  c.arquivo.rotulos_abrir.push_back({"&Extra", {10, 10}});
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.tecla) + " focus " + std::to_string(k.foco));
    auto d = pasta.abrir(0, c);
    d.foco = k.foco;
    d.selecao_arquivo = k.arquivo;
    d.selecao_pasta = k.pasta;
    d.campo_nome.cursor = d.campo_nome.ancora = 2;
    const bool marcada = d.caixa_marcada;
    EXPECT_EQ(d.tecla(k.tecla, k.shift, false, k.alt).tipo, k.tipo);
    EXPECT_EQ(d.foco, k.foco_depois);
    EXPECT_EQ(d.selecao_arquivo, k.arquivo_depois);
    EXPECT_EQ(d.selecao_pasta, k.pasta_depois);
    EXPECT_EQ(d.caixa_marcada, marcada != (std::string_view(k.tecla) == "r"));
    // Landing on the name field selects its whole text.
    if (k.foco_depois == 0 && k.foco != 0) {
      EXPECT_EQ(d.campo_nome.ancora, 0u);
      EXPECT_EQ(d.campo_nome.cursor, d.campo_nome.conteudo.size());
    }
  }
  // Space toggles the read-only box with its focus; a file row's letter is found wrapping.
  auto d = pasta.abrir(0, c);
  d.foco = 7;
  d.tecla("Space", false, false, false);
  EXPECT_TRUE(d.caixa_marcada);
  d.foco = 1;
  d.selecao_arquivo = 2;
  d.texto("g");
  EXPECT_EQ(d.selecao_arquivo, 1u);  // past g2 to z, a1, then g1
  d.texto("G");
  EXPECT_EQ(d.selecao_arquivo, 2u);
  d.texto("q");
  EXPECT_EQ(d.selecao_arquivo, 2u);
  EXPECT_EQ(d.campo_nome.conteudo, "g2.myk");
  // Return on the folder list enters the highlighted folder.
  d.foco = 2;
  d.selecao_pasta = d.lista_pastas().size() - 1;  // "um"
  EXPECT_EQ(d.tecla("Return", false, false, false), dg::RespostaArquivo::nada());
  EXPECT_EQ(d.pasta_atual.filename(), "um");
}

TEST(EntradaArquivo, CampoDoNome) {
  Pasta pasta({});
  auto d = pasta.abrir();
  d.foco = 3;
  d.texto("x");  // not the field's focus
  EXPECT_EQ(d.campo_nome.conteudo, "*.myk");
  // A press in the field (x 140.., text from 143, glyphs 6 wide): the caret between "*." and
  // "myk" at x 143 + 12.
  d.botao_pressionado(itf(), 143 + 12, 130, false, false);
  EXPECT_EQ(d.foco, 0);
  EXPECT_EQ(d.campo_nome.cursor, 2u);
  EXPECT_EQ(d.campo_nome.ancora, 2u);
  EXPECT_EQ(d.arrasto, dg::kArrastoTexto);
  EXPECT_TRUE(d.mover_mouse(itf(), 143 + 30, 130));
  EXPECT_EQ(d.campo_nome.cursor, 5u);
  EXPECT_EQ(d.campo_nome.ancora, 2u);
  d.botao_solto(itf());
  d.botao_pressionado(itf(), 143, 130, false, true);  // Shift keeps the anchor
  EXPECT_EQ(d.campo_nome.cursor, 0u);
  EXPECT_EQ(d.campo_nome.ancora, 2u);
  d.texto("ab");
  EXPECT_EQ(d.campo_nome.conteudo, "abmyk");
  d.tecla("End", false, false, false);
  d.tecla("Backspace", false, false, false);
  EXPECT_EQ(d.campo_nome.conteudo, "abmy");
  d.campo_nome.conteudo = "one two";
  d.botao_pressionado(itf(), 143 + 6 * 5, 130, true, false);  // a double click: the word
  EXPECT_EQ(d.campo_nome.ancora, 4u);
  EXPECT_EQ(d.campo_nome.cursor, 7u);
}

TEST(EntradaArquivo, ListasSuspensas) {
  fixture::PastaTemporaria p;
  apoio::Windows w;
  w.raiz = p.caminho();
  w.drives = {{'a', false}, {'c', true}, {'d', true}};
  w.atual = {{'a', "a:\\"}, {'c', "c:\\"}, {'d', "d:\\"}};
  for (const char* u : {"a", "c", "d"}) fs::create_directories(p.caminho() / u);
  auto d = dg::DialogoArquivo::abrir("c:\\", 0, apoio::config_distribuida(), w);
  // A press on the drive box opens its list with the current drive highlighted.
  d.botao_pressionado(itf(), 320, 280, false, false);
  EXPECT_EQ(d.lista_aberta, dg::kListaUnidades);
  EXPECT_EQ(d.foco, 4);
  EXPECT_EQ(d.destaque_lista, 1u);
  EXPECT_EQ(d.topo_lista, 0u);
  // Rows from y 294, 16 high: the third is d.
  d.botao_pressionado(itf(), 320, 294 + 2 * 16 + 3, false, false);
  EXPECT_EQ(d.lista_aberta, dg::kNenhumaLista);
  EXPECT_EQ(d.pasta_atual, fs::path("d:\\"));
  EXPECT_EQ(d.unidade_atual, 2u);
  // Keys: F4 opens, Up moves the highlight, Return chooses.
  d.tecla("F4", false, false, false);
  EXPECT_EQ(d.lista_aberta, dg::kListaUnidades);
  d.tecla("Up", false, false, false);
  d.tecla("Up", false, false, false);
  d.tecla("Up", false, false, false);
  EXPECT_EQ(d.destaque_lista, 0u);
  d.tecla("End", false, false, false);
  EXPECT_EQ(d.destaque_lista, 2u);
  d.tecla("Home", false, false, false);
  d.tecla("Return", false, false, false);
  EXPECT_EQ(d.lista_aberta, dg::kNenhumaLista);
  EXPECT_EQ(d.pasta_atual, fs::path("a:\\"));
  // Escape only closes; Alt+Down opens; a press elsewhere closes and goes on.
  d.tecla("Down", false, false, true);
  EXPECT_EQ(d.lista_aberta, dg::kListaUnidades);
  d.tecla("Escape", false, false, false);
  EXPECT_EQ(d.lista_aberta, dg::kNenhumaLista);
  EXPECT_EQ(d.pasta_atual, fs::path("a:\\"));
  d.tecla("Down", false, false, false);  // the drive box's Down changes the drive at once
  EXPECT_EQ(d.pasta_atual, fs::path("c:\\"));
  d.foco = 3;
  d.tecla("F4", false, false, false);
  EXPECT_EQ(d.lista_aberta, dg::kListaTipo);
  EXPECT_EQ(d.botao_pressionado(itf(), 460, 150, false, false), dg::RespostaArquivo::cancelar());
  EXPECT_EQ(d.lista_aberta, dg::kNenhumaLista);
  // A press on the open list's own box closes it and does nothing more.
  d.botao_pressionado(itf(), 150, 280, false, false);
  EXPECT_EQ(d.lista_aberta, dg::kListaTipo);
  d.botao_pressionado(itf(), 150, 280, false, false);
  EXPECT_EQ(d.lista_aberta, dg::kNenhumaLista);
  EXPECT_EQ(d.foco, 3);
  // The read-only box and its text answer a press.
  d.botao_pressionado(itf(), 450 + 40, 205, false, false);
  EXPECT_TRUE(d.caixa_marcada);
  EXPECT_EQ(d.foco, 7);
}

TEST(EntradaArquivo, OkAgeNoPressionar) {
  Pasta pasta({});
  auto d = pasta.abrir(1);
  d.campo_nome.conteudo = "game";
  const auto r = d.botao_pressionado(itf(), 460, 112, false, false);
  EXPECT_EQ(r, dg::RespostaArquivo::escolhido(pasta.p.caminho() / "game.MYK"));
  EXPECT_EQ(d.foco, 5);
  EXPECT_FALSE(d.botao_solto(itf()));  // nothing was captured
}

}  // namespace
