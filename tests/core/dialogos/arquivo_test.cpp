// The file dialog's folders and names: the saved games listed, the folder rows, drives, what OK
// means for the name field, and the checks before a path is answered.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/dialogos/apoio.hpp"
#include "core/dialogos/arquivo.hpp"
#include "core/dialogos/pecas.hpp"
#include "fixture/dialogos.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "idiomas/idiomas.hpp"

namespace {

namespace dg = engine::core::dialogos;
namespace fs = std::filesystem;
using Tipo = dg::RespostaArquivo::Tipo;

const engine::Bytes kSave{'M', 'Y', 'K', 1, 2, 3};

std::vector<std::string> minusculos(const dg::DialogoArquivo& d) {
  std::vector<std::string> r;
  for (const auto& a : d.arquivos) r.push_back(a.minusculo);
  return r;
}

std::vector<std::string> nomes(const std::vector<dg::EntradaPasta>& linhas) {
  std::vector<std::string> r;
  for (const auto& l : linhas)
    r.push_back(l.nome + "@" + std::to_string(l.nivel) + (l.aberta ? "+" : ""));
  return r;
}

// Every file under `raiz` with its bytes, to show that nothing was written.
std::map<fs::path, engine::Bytes> conteudo(const fs::path& raiz) {
  std::map<fs::path, engine::Bytes> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(
           raiz, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) r[it->path()] = *engine::ler_arquivo_inteiro(it->path());
  }
  return r;
}

// A Windows-like system over a real folder: c:\ with Games\Saves (and two subfolders of it, a
// save and one in another case), d:\ empty.
struct Drives {
  fixture::PastaTemporaria pasta{"myrkol-drives"};
  apoio::Windows w;
  Drives() {
    w.raiz = pasta.caminho();
    w.drives = {{'a', false}, {'c', true}};
    w.atual = {{'c', "c:\\saves"}, {'a', "a:\\"}, {'d', "d:\\"}};
    fs::create_directories(w.raiz / "c" / "Games" / "Saves" / "old");
    fs::create_directories(w.raiz / "c" / "Games" / "Saves" / "New");
    fs::create_directories(w.raiz / "c" / "saves");
    fs::create_directories(w.raiz / "d");
    fixture::gravar(w.raiz / "c" / "Games" / "Saves" / "ONE.MYK", kSave);
  }
};

TEST(DialogoArquivo, ListaDosSavesEmMinusculasNaOrdem) {
  fixture::PastaTemporaria p;
  fixture::escrever_arvore_do_dialogo(p.caminho(), kSave);
  const auto d =
      dg::DialogoArquivo::abrir(p.caminho(), dg::kModoAbrir, apoio::config_distribuida());
  // GAME.MYK and b.myk appear as b.myk and game.myk; notes.txt and the folder x.myk do not.
  EXPECT_EQ(minusculos(d), (std::vector<std::string>{"b.myk", "game.myk", "somente.myk"}));
  EXPECT_EQ(d.arquivos[1].nome, "GAME.MYK");
  EXPECT_EQ(dg::listar_arquivos_save(p.caminho()),
            (std::vector<fs::path>{p.caminho() / "b.myk", p.caminho() / "GAME.MYK",
                                   p.caminho() / "somente.myk"}));
  // A folder that cannot be read lists nothing; its level rows still appear.
  auto fechada = d;
  fechada.mudar_pasta(p.caminho() / "nada", "*.myk");
  EXPECT_TRUE(fechada.arquivos.empty());
  EXPECT_FALSE(fechada.lista_pastas().empty());
  if (geteuid() != 0) {
    fechada.mudar_pasta(p.caminho() / "fechada", "*.myk");
    EXPECT_TRUE(fechada.arquivos.empty());
    EXPECT_EQ(fechada.lista_pastas().back().nome, "fechada");
  }
}

TEST(DialogoArquivo, AbrirEstadoInicialECampoFiltrado) {
  dg::ConfigDialogos c = apoio::config_distribuida();
  c.arquivo.campo_inicial = "a\tb\xc3\xa9*.myk";
  c.arquivo.controles.limite_nome = 4;
  Drives dr;
  const auto d = dg::DialogoArquivo::abrir("c:\\saves", dg::kModoSalvar, c, dr.w);
  EXPECT_EQ(d.campo_nome.conteudo, "ab*.");  // codes 32 to 126, at most the limit
  EXPECT_EQ(d.campo_nome.ancora, 0u);
  EXPECT_EQ(d.campo_nome.cursor, 4u);
  EXPECT_EQ(d.campo_nome.limite, 4u);
  EXPECT_EQ(d.lista_aberta, dg::kNenhumaLista);
  EXPECT_EQ(d.arrasto, dg::kSemArrasto);
  EXPECT_EQ(d.foco, 0);
  EXPECT_EQ(d.modo, dg::kModoSalvar);
  EXPECT_EQ(d.unidade_atual, 1u);  // c
  EXPECT_EQ(d.lista_unidades, (std::vector<dg::Unidade>{{'a', false}, {'c', true}}));
  // A limit of 0 holds one character.
  c.arquivo.controles.limite_nome = 0;
  EXPECT_EQ(dg::DialogoArquivo::abrir("c:\\saves", 0, c, dr.w).campo_nome.conteudo, "a");
}

TEST(DialogoArquivo, LinhasDasPastasDeCGamesSaves) {
  Drives dr;
  auto d = dg::DialogoArquivo::abrir("C:\\Games\\Saves", dg::kModoAbrir,
                                     apoio::config_distribuida(), dr.w);
  const auto linhas = d.lista_pastas();
  EXPECT_EQ(nomes(linhas),
            (std::vector<std::string>{"c:\\@0+", "games@1+", "saves@2+", "new@3", "old@3"}));
  EXPECT_EQ(linhas[0].destino, fs::path("C:\\"));
  EXPECT_EQ(linhas[1].destino, fs::path("C:\\Games"));
  EXPECT_EQ(linhas[3].destino, fs::path("C:\\Games\\Saves\\New"));
  EXPECT_EQ(minusculos(d), std::vector<std::string>{"one.myk"});
  // Entering a row highlights the row of the new current folder.
  d.abrir_pasta(1, "*.myk");
  EXPECT_EQ(d.pasta_atual, fs::path("C:\\Games"));
  EXPECT_EQ(d.selecao_pasta, 1u);
  EXPECT_EQ(d.campo_nome.cursor, d.campo_nome.ancora);  // nothing selected
  d.abrir_pasta(2, "*.myk");                            // the subfolder "saves"
  EXPECT_EQ(d.pasta_atual, fs::path("C:\\Games\\Saves"));
  EXPECT_EQ(d.selecao_pasta, 2u);
  d.abrir_pasta(99, "*.myk");  // past the rows: nothing
  EXPECT_EQ(d.pasta_atual, fs::path("C:\\Games\\Saves"));
}

TEST(DialogoArquivo, LinhasPosixComABarraNoNivelZero) {
  fixture::PastaTemporaria p;
  fixture::escrever_arvore_do_dialogo(p.caminho(), kSave);
  const auto d = dg::DialogoArquivo::abrir(p.caminho() / "Games", 0, apoio::config_distribuida());
  const auto linhas = d.lista_pastas();
  ASSERT_GE(linhas.size(), 3u);
  EXPECT_EQ(linhas[0].nome, "/");
  EXPECT_EQ(linhas[0].destino, fs::path("/"));
  EXPECT_EQ(linhas[linhas.size() - 2].nome, "games");
  EXPECT_TRUE(linhas[linhas.size() - 2].aberta);
  EXPECT_EQ(linhas.back().nome, "saves");
  EXPECT_FALSE(linhas.back().aberta);
  EXPECT_EQ(linhas.back().nivel, linhas.size() - 1);
  EXPECT_TRUE(d.lista_unidades.empty());
}

TEST(DialogoArquivo, AceitarONomeEmTabela) {
  struct Caso {
    const char* campo;
    Tipo tipo;
    const char* caminho;  // Escolhido's path, or the new folder
  };
  const Caso casos[] = {
      {"game", Tipo::Escolhido, "c:\\saves\\game.MYK"},
      {"  game  ", Tipo::Escolhido, "c:\\saves\\game.MYK"},
      {"game.sav", Tipo::Escolhido, "c:\\saves\\game.sav"},
      {"d:\\x.MYK", Tipo::Escolhido, "d:\\x.MYK"},
      {"*.myk", Tipo::Nada, "c:\\saves"},
      {"g?me", Tipo::Nada, "c:\\saves"},
      {"   ", Tipo::Nada, "c:\\saves"},
      {"", Tipo::Nada, "c:\\saves"},
      {"..", Tipo::Nada, "c:\\"},
      {"d:", Tipo::Nada, "d:\\"},  // that drive's current folder
      {"C:\\Games\\Saves", Tipo::Nada, "C:\\Games\\Saves"},
  };
  Drives dr;
  for (const Caso& c : casos) {
    auto d = dg::DialogoArquivo::abrir("c:\\saves", 0, apoio::config_distribuida(), dr.w);
    d.foco = 5;
    d.selecao_pasta = 1;
    d.campo_nome.conteudo = c.campo;
    const auto r = d.aceitar_nome("*.myk");
    EXPECT_EQ(r.tipo, c.tipo) << c.campo;
    if (c.tipo == Tipo::Escolhido) {
      EXPECT_EQ(r.caminho, fs::path(c.caminho)) << c.campo;
      continue;
    }
    EXPECT_EQ(d.pasta_atual, fs::path(c.caminho)) << c.campo;
    if (d.pasta_atual != fs::path("c:\\saves")) {
      // A folder entered: the pattern selected whole, the focus on the field, no folder row.
      EXPECT_EQ(d.campo_nome.conteudo, "*.myk");
      EXPECT_EQ(d.campo_nome.ancora, 0u);
      EXPECT_EQ(d.campo_nome.cursor, 5u);
      EXPECT_EQ(d.foco, 0);
      EXPECT_FALSE(d.selecao_pasta);
    } else {
      EXPECT_EQ(d.campo_nome.conteudo, c.campo);  // nothing changes
      EXPECT_EQ(d.foco, 5);
    }
  }
  // The pattern itself at once: nothing happens.
  auto d = dg::DialogoArquivo::abrir("c:\\saves", 0, apoio::config_distribuida(), dr.w);
  EXPECT_EQ(d.aceitar_nome("*.myk"), dg::RespostaArquivo::nada());
  EXPECT_EQ(d.campo_nome.conteudo, "*.myk");
}

TEST(DialogoArquivo, PontoPontoESubpastaNoDisco) {
  fixture::PastaTemporaria p;
  fixture::escrever_arvore_do_dialogo(p.caminho(), kSave);
  auto d =
      dg::DialogoArquivo::abrir(p.caminho() / "Games" / "Saves", 0, apoio::config_distribuida());
  d.campo_nome.conteudo = "..";
  EXPECT_EQ(d.aceitar_nome("*.myk").tipo, Tipo::Nada);
  EXPECT_EQ(d.pasta_atual, p.caminho() / "Games");
  d.campo_nome.conteudo = "Saves";
  d.aceitar_nome("*.myk");
  EXPECT_EQ(d.pasta_atual, p.caminho() / "Games" / "Saves");
}

TEST(DialogoArquivo, UnidadesNovasEmOrdemETrocaDeUnidade) {
  Drives dr;
  auto d = dg::DialogoArquivo::abrir("c:\\saves", 0, apoio::config_distribuida(), dr.w);
  d.mudar_pasta("D:\\", "*.myk");
  EXPECT_EQ(d.lista_unidades, (std::vector<dg::Unidade>{{'a', false}, {'c', true}, {'d', true}}));
  EXPECT_EQ(d.unidade_atual, 2u);
  d.mudar_pasta("b:\\x", "*.myk");
  EXPECT_EQ(d.lista_unidades,
            (std::vector<dg::Unidade>{{'a', false}, {'b', true}, {'c', true}, {'d', true}}));
  EXPECT_EQ(d.unidade_atual, 1u);
  // Switching: to the drive's current folder; a drive without a medium changes nothing.
  d.selecionar_unidade(2, "*.myk");
  EXPECT_EQ(d.pasta_atual, fs::path("c:\\saves"));
  EXPECT_EQ(d.unidade_atual, 2u);
  dr.w.unidades_sem_midia.insert("a:");
  d.selecionar_unidade(0, "*.myk");
  EXPECT_EQ(d.pasta_atual, fs::path("c:\\saves"));
  d.selecionar_unidade(9, "*.myk");
  EXPECT_EQ(d.unidade_atual, 2u);
  // A relative folder takes the drive of its absolute form.
  d.mudar_pasta("sub", "*.myk");
  EXPECT_EQ(d.unidade_atual, 2u);
}

TEST(DialogoArquivo, SelecionarMantemALinhaVisivel) {
  fixture::PastaTemporaria p;
  for (int i = 0; i < 20; ++i)
    fixture::gravar(p.caminho() / ("f" + std::to_string(10 + i) + ".myk"), kSave);
  auto d = dg::DialogoArquivo::abrir(p.caminho(), 0, apoio::config_distribuida());
  // (98 - 2) / 16 = 6 rows.
  d.selecionar_arquivo(10, 98, 16);
  EXPECT_EQ(d.topo_arquivos, 5u);
  EXPECT_EQ(d.campo_nome.conteudo, "f20.myk");
  EXPECT_EQ(d.campo_nome.cursor, 7u);
  EXPECT_EQ(d.campo_nome.ancora, 7u);
  d.selecionar_arquivo(3, 98, 16);
  EXPECT_EQ(d.topo_arquivos, 3u);
  d.selecionar_arquivo(20, 98, 16);  // past the list: nothing
  EXPECT_EQ(d.selecao_arquivo, 3u);
  d.selecionar_arquivo(19, 1, 16);  // a list too short for a row still shows one
  EXPECT_EQ(d.topo_arquivos, 19u);
  d.selecionar_pasta(8, 98, 16);
  EXPECT_EQ(d.selecao_pasta, 8u);
  EXPECT_EQ(d.topo_pastas, 3u);
}

// The checks before a path is answered: each failure shows its message over the dialog and
// writes nothing.
struct Verificacao {
  fixture::PastaTemporaria p;
  Verificacao() {
    fixture::escrever_arvore_do_dialogo(p.caminho(), kSave);
    fixture::gravar(p.caminho() / "Games" / "QUICK1.MYK", kSave);
  }
  dg::DialogoArquivo dialogo(std::uint8_t modo, const fs::path& pasta) const {
    return dg::DialogoArquivo::abrir(pasta, modo, apoio::config_distribuida());
  }
};

std::string linha_do_aviso(const dg::DialogoArquivo& d) {
  return d.aviso ? d.aviso->caixa.linhas.at(0) : std::string("(none)");
}

TEST(DialogoArquivo, VerificacoesAntesDeResponder) {
  Verificacao v;
  const fs::path raiz = v.p.caminho();
  const fs::path jogos = raiz / "Games";
  struct Caso {
    std::uint8_t modo;
    fs::path pasta;
    const char* campo;
    Tipo tipo;
    std::string caminho_ou_aviso;
  };
  const Caso casos[] = {
      {0, jogos, "QUICK1", Tipo::Escolhido, (jogos / "QUICK1.MYK").string()},
      // Another letter case than the one listed save: that save.
      {0, jogos, "quick1", Tipo::Escolhido, (jogos / "QUICK1.MYK").string()},
      {0, jogos, "nothing", Tipo::Nada, "nothing.MYK: file not found"},
      {0, raiz, "x.myk", Tipo::Nada, (raiz / "x.myk").string()},  // a folder: entered
      {1, raiz, "new", Tipo::Escolhido, (raiz / "new.MYK").string()},
      {1, raiz, "missing/new", Tipo::Nada, (raiz / "missing").string() + ": folder not found"},
      {1, raiz, "notes.txt/new", Tipo::Nada, (raiz / "notes.txt").string() + ": folder not found"},
      // Saving checks only the exact name: on a case-sensitive system this is a second file.
      {1, raiz, "somente", Tipo::Escolhido, (raiz / "somente.MYK").string()},
      {1, raiz, "somente.myk", Tipo::Nada, "somente.myk: the file is read-only"},
      {1, raiz, "b.myk", Tipo::Nada, "b.myk already exists. Replace it?"},
      {1, raiz, "*.myk", Tipo::Nada, "(none)"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    const auto antes = conteudo(raiz);
    auto d = v.dialogo(c.modo, c.pasta);
    d.campo_nome.conteudo = c.campo;
    const auto r = d.tecla("Return", false, false, false);
    EXPECT_EQ(r.tipo, c.tipo);
    if (c.tipo == Tipo::Escolhido) {
      EXPECT_EQ(r.caminho, fs::path(c.caminho_ou_aviso));
      EXPECT_FALSE(d.aviso);
    } else if (c.caminho_ou_aviso.starts_with("/") && !d.aviso) {
      EXPECT_EQ(d.pasta_atual, fs::path(c.caminho_ou_aviso));
    } else {
      EXPECT_EQ(linha_do_aviso(d), c.caminho_ou_aviso);
    }
    if (d.aviso) {
      EXPECT_EQ(d.aviso->caixa.titulo,
                c.modo ? d.config.arquivo.titulo_salvar : d.config.arquivo.titulo_abrir);
      // Other input waits for the box.
      EXPECT_FALSE(d.roda(200, 200, 1));
      d.texto("zz");
      EXPECT_EQ(d.campo_nome.conteudo, c.campo);
      EXPECT_EQ(d.tecla("Tab", false, false, false), dg::RespostaArquivo::nada());
      EXPECT_EQ(d.foco, 0);
    }
    EXPECT_EQ(conteudo(raiz), antes);
  }
}

TEST(DialogoArquivo, PerguntaDeSubstituirEAvisosRespondidos) {
  Verificacao v;
  const fs::path raiz = v.p.caminho();
  auto d = v.dialogo(1, raiz);
  d.campo_nome.conteudo = "b.myk";
  d.foco = 5;
  ASSERT_EQ(d.tecla("Space", false, false, false), dg::RespostaArquivo::nada());
  ASSERT_TRUE(d.aviso);
  EXPECT_EQ(d.aviso->caixa.botoes,
            (std::vector<std::string>{d.config.caixa_mensagem.sim, d.config.caixa_mensagem.nao}));
  EXPECT_EQ(d.aviso->caixa.padrao, 1u);
  // No (Return, the default): back to the field with the name selected.
  EXPECT_EQ(d.tecla("Return", false, false, false), dg::RespostaArquivo::nada());
  EXPECT_FALSE(d.aviso);
  EXPECT_EQ(d.foco, 0);
  EXPECT_EQ(d.campo_nome.ancora, 0u);
  EXPECT_EQ(d.campo_nome.cursor, 5u);
  // Escape is No as well; Yes (its letter) answers the path.
  d.tecla("Return", false, false, false);
  EXPECT_EQ(d.tecla("Escape", false, false, false), dg::RespostaArquivo::nada());
  d.tecla("Return", false, false, false);
  EXPECT_EQ(d.tecla("y", false, false, false), dg::RespostaArquivo::escolhido(raiz / "b.myk"));
  EXPECT_FALSE(d.aviso);
  // A click on the box's button answers it; elsewhere nothing.
  const auto itf = apoio::interface_com({apoio::fonte_fixa()});
  d.tecla("Return", false, false, false);
  const auto fonte = dg::fonte_da_lista(d.config.caixa_mensagem.fontes, itf.fontes);
  const auto lay = d.aviso->caixa.dispor(d.config.caixa_mensagem, fonte, itf);
  EXPECT_EQ(d.botao_pressionado(itf, lay.caixa.x0 + 1, lay.caixa.y0 + 1, false, false),
            dg::RespostaArquivo::nada());
  EXPECT_TRUE(d.aviso);
  EXPECT_EQ(d.botao_pressionado(itf, lay.retangulos_botoes[0].x0, lay.retangulos_botoes[0].y0,
                                false, false),
            dg::RespostaArquivo::escolhido(raiz / "b.myk"));

  // A folder the program may not write to (a stand-in says so).
  Drives dr;
  dr.w.sem_escrita.insert("c:\\saves");
  auto s = dg::DialogoArquivo::abrir("c:\\saves", 1, apoio::config_distribuida(), dr.w);
  s.campo_nome.conteudo = "x";
  s.tecla("Return", false, false, false);
  EXPECT_EQ(linha_do_aviso(s), "c:\\saves: folder is read-only");
  EXPECT_EQ(s.tecla("Return", false, false, false), dg::RespostaArquivo::nada());
  EXPECT_FALSE(s.aviso);
}

}  // namespace
