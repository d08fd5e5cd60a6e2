// The screen export as the player runs it: one PNG per screen of telas.json, their pixels through
// the palette, and the errors that stop it before or during the writing.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/json.hpp"
#include "core/paleta.hpp"
#include "exportar.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/pasta_telas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/png.hpp"
#include "recursos/recursos.hpp"

namespace {

namespace fs = std::filesystem;
namespace png = engine::formats::png;

std::string ler(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

png::ImagemRgb decodificado(const fs::path& arquivo) {
  const std::string bytes = ler(arquivo);
  auto imagem = png::decodificar(
      engine::formats::Span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_TRUE(imagem) << arquivo << ": " << (imagem ? "" : imagem.error());
  return imagem ? *imagem : png::ImagemRgb{};
}

// The shipped paleta.json's colours, entry k for index k.
std::vector<png::Rgb> paleta_distribuida() {
  const auto json = engine::json::Json::parse(fixture::dado_distribuido("paleta.json"));
  std::vector<png::Rgb> cores;
  for (const auto& c : json.at("cores"))
    cores.push_back(*engine::core::paleta::ler_cor(c.get<std::string>()));
  return cores;
}

// The client area of the default 640 x 480: the rows above it are the shipped resolucao.json's.
std::uint32_t altura_cliente() {
  const auto json = engine::json::Json::parse(fixture::dado_distribuido("resolucao.json"));
  return 480 - json.at("linhas_acima_da_area_cliente").get<std::uint32_t>();
}

// A screen description of telas.json with one screen per (nome, fundo, bitmaps) entry.
std::string telas_json(const std::vector<std::string>& telas) {
  std::string lista;
  for (const auto& t : telas) lista += (lista.empty() ? "" : ",") + t;
  return fmt::format(R"({{"ms_por_tick": 50, "telas": [{}]}})", lista);
}
std::string tela(std::string_view nome, int fundo, std::string_view bitmaps = "") {
  return fmt::format(R"({{"nome": "{}", "largura": 1, "altura": 1, "fundo": {}, "bitmaps": [{}],)"
                     R"( "janelas": [], "duracao_ticks": 1, "fechar_com": []}})",
                     nome, fundo, bitmaps);
}

// The synthetic game folder with its screens, and a copy of the shipped data whose files a test
// may replace; the program runs in the temporary folder.
class Exportacao : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::escrever_pasta_com_telas(raiz() / "jogo"));
    fs::copy(fixture::pasta_data(), dados(), fs::copy_options::recursive);
  }

  fs::path raiz() const { return pasta_.caminho(); }
  fs::path dados() const { return raiz() / "dados"; }
  void dado(const std::string& nome, const std::string& texto) const {
    std::ofstream(dados() / nome, std::ios::binary | std::ios::trunc) << texto;
  }

  fixture::Execucao myrkol(const std::vector<std::string>& args) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config", "--jogo", (raiz() / "jogo").string(), "--dados",
                    dados().string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.pasta = raiz();
    return fixture::executar(p);
  }

  fixture::PastaTemporaria pasta_;
};

TEST_F(Exportacao, OQueATelaNaoDesenhaVaiParaOErro) {
  // The test template's text fields and missing bitmap are named; the picture is still written.
  dado("telas.json",
       R"({"ms_por_tick": 50, "telas": [{"nome": "modelo", "largura": 1, "altura": 1, "fundo": 0,)"
       R"( "janelas": [{"id": 5}], "duracao_ticks": 1, "fechar_com": []}]})");
  const auto r = myrkol({"--exportar-telas", "OUT"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(fixture::linhas(r.saida), std::vector<std::string>{"OUT/modelo.png"});
  EXPECT_EQ(r.erro,
            "screen modelo: not drawn yet: valor, ausente, janelaTitle, bitmap 37: object not "
            "found: type 2 id 37\n");
}

TEST_F(Exportacao, UmPngPorTelaEmOrdemNaPastaCriadaIgualNaRepeticao) {
  const auto r = myrkol({"--exportar-telas", "OUT/a/b"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const std::vector<std::string> nomes{"abertura", "creditos", "escolha"};
  std::vector<std::string> caminhos;
  for (const auto& n : nomes) caminhos.push_back(fmt::format("OUT/a/b/{}.png", n));
  EXPECT_EQ(fixture::linhas(r.saida), caminhos);
  EXPECT_EQ(r.erro, "");  // the chooser's template draws whole

  std::vector<std::string> primeiros;
  for (const auto& c : caminhos) {
    const std::string bytes = ler(raiz() / c);
    ASSERT_GT(bytes.size(), 26u) << c;
    // The header chunk: width and height big-endian, depth 8, colour type 2 (RGB).
    const auto h = altura_cliente();
    EXPECT_EQ(bytes.substr(16, 10),
              (std::string{0, 0, 2, char(0x80), 0, 0, char(h >> 8), char(h & 0xFF), 8, 2}))
        << c;
    primeiros.push_back(bytes);
  }

  const auto de_novo = myrkol({"--exportar-telas", "OUT/a/b"});
  ASSERT_EQ(de_novo.codigo, 0) << de_novo.erro;
  EXPECT_EQ(de_novo.saida, r.saida);
  EXPECT_EQ(de_novo.erro, r.erro);
  for (std::size_t i = 0; i < caminhos.size(); ++i)
    EXPECT_EQ(ler(raiz() / caminhos[i]), primeiros[i]) << caminhos[i];
}

TEST_F(Exportacao, FundoEBitmapPelaPaleta) {
  dado("telas.json",
       telas_json({tela("fundo", 12), tela("oito", 3,
                                           fmt::format(R"({{"id": {}, "x": 10, "y": 20}})",
                                                       fixture::kBitmapOitoCores))}));
  const auto r = myrkol({"--exportar-telas", "out"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(r.erro, "");
  EXPECT_EQ(fixture::linhas(r.saida), (std::vector<std::string>{"out/fundo.png", "out/oito.png"}));

  const auto fundo = decodificado(raiz() / "out/fundo.png");
  ASSERT_EQ(fundo.largura, 640u);
  ASSERT_EQ(fundo.altura, altura_cliente());
  const auto paleta = paleta_distribuida();
  for (std::size_t y = 0; y < fundo.altura; ++y)
    for (std::size_t x = 0; x < fundo.largura; ++x)
      ASSERT_EQ(fundo.pixel(x, y), paleta[12]) << x << ", " << y;

  const auto oito = decodificado(raiz() / "out/oito.png");
  ASSERT_EQ(oito.largura, 640u);
  const auto imagem = fixture::imagem_oito_cores();
  // The bitmap exactly, with the background just around it.
  for (std::size_t y = 19; y <= 22; ++y) {
    for (std::size_t x = 9; x <= 14; ++x) {
      const bool dentro = x >= 10 && x < 14 && y >= 20 && y < 22;
      const auto k = dentro ? imagem.em(x - 10, y - 20) : 3;
      EXPECT_EQ(oito.pixel(x, y), paleta[k]) << x << ", " << y;
    }
  }
}

TEST_F(Exportacao, IndiceForaDaPaletaEMagenta) {
  // A palette of 16 colours; index 200 lies past it.
  std::string cores;
  for (int i = 0; i < 16; ++i) cores += fmt::format(R"({}"#{:02X}0000")", i ? "," : "", i);
  dado("paleta.json", fmt::format(R"({{"cores": [{}]}})", cores));
  dado("telas.json", telas_json({tela("fora", 200)}));
  const auto r = myrkol({"--exportar-telas", "out"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  const auto imagem = decodificado(raiz() / "out/fora.png");
  ASSERT_EQ(imagem.pixels.size(), 640u * altura_cliente() * 3);
  for (std::size_t i = 0; i < imagem.pixels.size(); i += 3) {
    ASSERT_EQ((png::Rgb{imagem.pixels[i], imagem.pixels[i + 1], imagem.pixels[i + 2]}),
              png::kForaDaPaleta)
        << i / 3;
  }
}

TEST_F(Exportacao, ErrosAntesDeGravarOuNaTelaQueFalha) {
  struct Caso {
    std::vector<std::string> telas;
    std::vector<std::string> args;
    std::string erro;
    std::vector<std::string> gravados;
  };
  const std::string ausente = R"({"id": 37, "x": 0, "y": 0})";
  for (const Caso& c : {
           // A name that leaves the folder is refused before the first file, even a later one.
           Caso{{tela("boa", 1), tela("../fora", 1)},
                {},
                "error: telas.json: screen ../fora: not a plain file name",
                {}},
           Caso{{tela("boa", 1), tela("", 1)},
                {},
                "error: telas.json: screen : not a plain file name",
                {}},
           // The screens before the failing one stay written.
           Caso{{tela("boa", 1), tela("sem", 1, ausente), tela("depois", 1)},
                {},
                "error: object not found: type 2 id 37",
                {"out/boa.png"}},
       }) {
    fs::remove_all(raiz() / "out");
    dado("telas.json", telas_json(c.telas));
    auto args = c.args;
    args.insert(args.begin(), {"--exportar-telas", "out"});
    const auto r = myrkol(args);
    EXPECT_EQ(r.codigo, 1) << c.erro;
    EXPECT_EQ(r.erro, c.erro + "\n");
    EXPECT_EQ(fixture::linhas(r.saida), c.gravados) << c.erro;
    std::vector<std::string> presentes;
    if (fs::exists(raiz() / "out"))
      for (const auto& f : fs::directory_iterator(raiz() / "out"))
        presentes.push_back("out/" + f.path().filename().string());
    EXPECT_EQ(presentes, c.gravados) << c.erro;
  }
}

TEST(GravarPng, PastasCriadasArquivoSoltoEErros) {
  fixture::PastaTemporaria pasta;
  const std::vector<std::uint8_t> rgb{1, 2, 3, 4, 5, 6};
  const auto dentro = pasta.caminho() / "x/y/z.png";
  ASSERT_TRUE(programa::main::gravar_png(dentro, 2, 1, rgb));
  const auto imagem = decodificado(dentro);
  EXPECT_EQ(imagem.pixel(1, 0), (png::Rgb{4, 5, 6}));

  // A bare file name goes to the current folder.
  const auto antes = fs::current_path();
  fs::current_path(pasta.caminho());
  EXPECT_TRUE(programa::main::gravar_png("solto.png", 1, 2, rgb));
  fs::current_path(antes);
  EXPECT_TRUE(fs::is_regular_file(pasta.caminho() / "solto.png"));

  // A folder that cannot be made names the file; a wrong byte count is the encoder's message.
  const auto sob_arquivo = pasta.caminho() / "solto.png/a.png";
  EXPECT_EQ(programa::main::gravar_png(sob_arquivo, 2, 1, rgb).error(),
            sob_arquivo.string() + ": Not a directory");
  EXPECT_EQ(programa::main::gravar_png(pasta.caminho() / "m.png", 2, 2, rgb).error(),
            "png: invalid picture 2x2");
  EXPECT_FALSE(fs::exists(pasta.caminho() / "m.png"));
}

}  // namespace
