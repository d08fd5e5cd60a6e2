// The game screen exported as the player asks for it: a new game's yard and, after a navigation
// action, its black nest, each compared with its golden picture, with the line the run prints;
// and the errors of a game screen that cannot be built.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/png.hpp"

namespace {

namespace fs = std::filesystem;
namespace png = engine::formats::png;

// Reads the whole file as raw bytes and decodes it. A missing or damaged file records a failure
// without ending the test and gives back an empty ImagemRgb, so the caller's own size checks fail
// as well.
png::ImagemRgb decodificado(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  auto imagem = png::decodificar(
      engine::formats::Span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_TRUE(imagem) << arquivo << ": " << (imagem ? "" : imagem.error());
  return imagem ? *imagem : png::ImagemRgb{};
}

// Each test gets its own temporary folder with the synthetic game written in jogo. The program
// runs as a child process, so the tests judge it only by exit code, output and the files it
// leaves.
class TelaJogoExportada : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz() / "jogo")); }
  fs::path raiz() const { return pasta_.caminho(); }

  // The options common to the runs come first and the test's own follow. The second parameter lets
  // a test swap the shipped data for an altered copy.
  fixture::Execucao myrkol(const std::vector<std::string>& args,
                           const fs::path& dados = fixture::pasta_data()) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config", "--jogo", (raiz() / "jogo").string(), "--dados",
                    dados.string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    // The child works inside raiz(), which is why a bare "f.png" on the command line is read back
    // below as raiz() / "f.png".
    p.pasta = raiz();
    return fixture::executar(p);
  }

  fixture::PastaTemporaria pasta_;
};

TEST_F(TelaJogoExportada, QuintalENinhoPretoDourados) {
  // mais holds the arguments added to the common ones, linha the second line expected on the
  // output, and dourado the golden picture's name.
  struct Caso {
    std::vector<std::string> mais;
    std::string linha;
    std::string dourado;
  };
  const std::vector<Caso> casos = {
      {{}, "f.png (plane 1, view at (20, 21), 25 × 18 tiles)", "tela_jogo_quintal"},
      {{"--acoes", "ninho_preto"},
       "f.png (plane 2, view at (20, 0), 25 × 18 tiles)",
       "tela_jogo_ninho_preto"},
  };
  // Both cases write the same f.png in the same folder, so each picture must be decoded before the
  // next run replaces it.
  for (const Caso& c : casos) {
    std::vector<std::string> args{"--novo-jogo",          "--tipo", "completo", "--semente", "1",
                                  "--exportar-tela-jogo", "f.png"};
    args.insert(args.end(), c.mais.begin(), c.mais.end());
    const auto r = myrkol(args);
    // Fatal on purpose: after a failed run the picture of the previous case could still be there
    // and be compared instead.
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(fixture::linhas(r.saida),
              (std::vector<std::string>{"Completo with seed 1", c.linha}));
    const auto imagem = decodificado(raiz() / "f.png");
    EXPECT_EQ(imagem.largura, 640u);
    EXPECT_EQ(imagem.altura, 442u);
    const auto d = fixture::diferenca_do_dourado(imagem, c.dourado);
    // The message dereferences d only when the check fails, which is exactly when d holds a
    // difference.
    EXPECT_FALSE(d.has_value()) << *d;
  }
}

// The yard window in each mode as the big window, with its own strip panel.
TEST_F(TelaJogoExportada, QuintalEmCadaModoDourado) {
  // The position in this list is the number given to --quintal, so the order matters: mode 2 must
  // print "yard: ModoEstrategico (mode 2)" and match tela_jogo_quintal_modo_2.
  const std::vector<std::string> acoes{"ModoQuintal", "ModoCasa", "ModoEstrategico", "ModoGrafico"};
  for (int modo = 0; modo < 4; ++modo) {
    SCOPED_TRACE(modo);
    const auto r = myrkol({"--novo-jogo", "--tipo", "completo", "--semente", "1", "--quintal",
                           std::to_string(modo), "--exportar-tela-jogo", "f.png"});
    ASSERT_EQ(r.codigo, 0) << r.erro;
    const auto linhas = fixture::linhas(r.saida);
    EXPECT_NE(std::ranges::find(linhas, "yard: " + acoes[static_cast<std::size_t>(modo)] +
                                            " (mode " + std::to_string(modo) + ")"),
              linhas.end())
        << r.saida;
    const auto imagem = decodificado(raiz() / "f.png");
    const auto d =
        fixture::diferenca_do_dourado(imagem, "tela_jogo_quintal_modo_" + std::to_string(modo));
    EXPECT_FALSE(d.has_value()) << *d;
  }
}

TEST_F(TelaJogoExportada, TelaQueNaoSeMonta) {
  // The edit window's template missing from the data file's point of view.
  const fs::path dados = raiz() / "dados";
  // The data is copied because the test alters and then deletes a file in it; the shared folder
  // must stay intact for other tests.
  fs::copy(fixture::pasta_data(), dados, fs::copy_options::recursive);
  auto tela = engine::json::Json::parse(fixture::dado_distribuido("tela_jogo.json"));
  tela["edicao"]["area"] = "nao_ha";
  fixture::gravar(dados / "tela_jogo.json", tela.dump());
  auto r = myrkol({"--novo-jogo", "--exportar-tela-jogo", "f.png"}, dados);
  EXPECT_EQ(r.codigo, 1);
  EXPECT_EQ(fixture::linhas(r.erro),
            (std::vector<std::string>{"error: window 2: object nao_ha does not exist"}));
  // A screen that fails to build must leave no picture behind.
  EXPECT_FALSE(fs::exists(raiz() / "f.png"));

  fs::remove(dados / "tela_jogo.json");
  r = myrkol({"--novo-jogo", "--exportar-tela-jogo", "f.png"}, dados);
  EXPECT_EQ(r.codigo, 1);
  // Matched as a substring, so whatever the message puts before the file name is left open.
  EXPECT_NE(r.erro.find("tela_jogo.json: data file not found"), std::string::npos) << r.erro;
}

}  // namespace
