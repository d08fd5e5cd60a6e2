// A mod's small copy of a data file on the way to the first screen, as the player runs it: the
// committed inputs of the data-file target that once cost gigabytes or ended the program, each
// through the screen export or the opening window, and the notices option that once looped on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/paleta.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/mods_de_dados.hpp"
#include "fixture/pasta_telas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "formats/png.hpp"
#include "recursos/recursos.hpp"

namespace {

namespace fs = std::filesystem;

// The data file a reproducer's first byte names (the order of the data-file target).
const std::map<std::uint8_t, std::string> ARQUIVO_DO_ALVO{
    {19, "resolucao.json"}, {20, "interface.json"}, {27, "video.json"}, {28, "telas.json"}};

class DadosDeMods : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fixture::escrever_pasta_com_telas(raiz() / "jogo")); }

  fs::path raiz() const { return pasta_.caminho(); }

  // The reproducer as mod x's copy of the file it names.
  void mod_do_reprodutor(const std::string& nome) const {
    const std::string bytes =
        fixture::ler_texto(fixture::pasta_testes() / "fuzz" / "reproducers" / "dados" / nome);
    ASSERT_FALSE(bytes.empty()) << nome;
    const auto arquivo = ARQUIVO_DO_ALVO.at(static_cast<std::uint8_t>(bytes[0]));
    fs::remove_all(raiz() / "mods");
    fixture::escrever_mod_de_dado(raiz() / "mods", "x", arquivo, bytes.substr(1));
  }

  fixture::Execucao myrkol(const std::vector<std::string>& args) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config", "--jogo", (raiz() / "jogo").string(), "--mods",
                    (raiz() / "mods").string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.ambiente["SDL_VIDEODRIVER"] = "offscreen";
    p.ambiente["SDL_AUDIODRIVER"] = "dummy";
    // The GL library of the offscreen renderer leaks at exit beyond any suppression.
    const char* asan = std::getenv("ASAN_OPTIONS");
    p.ambiente["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
    p.pasta = raiz();
    return fixture::executar(p);
  }

  fixture::PastaTemporaria pasta_;
};

// A listed resolution past 2048 x 1536 stops the start with the file and key named, before any
// screen is allocated at it; the one past 32 bits no longer ends in an internal error.
TEST_F(DadosDeMods, ResolucaoListadaGrandeDemaisRecusada) {
  const std::pair<const char*, const char*> casos[] = {
      {"resolucao-listed-8000x8038", "8000x8038"},
      {"resolucao-listed-4294967295-square", "4294967295x4294967295"},
  };
  for (const auto& [reprodutor, tamanho] : casos) {
    mod_do_reprodutor(reprodutor);
    const auto r = myrkol({"--exportar-telas", "out", "--resolucao", tamanho});
    EXPECT_EQ(r.codigo, 1) << r.erro;
    EXPECT_EQ(r.erro, fmt::format("error: {} (merged with the mods x): resolucoes: {} is larger "
                                  "than 2048x1536\n",
                                  engine::recursos::texto_do_caminho(fixture::pasta_data() /
                                                                     "resolucao.json"),
                                  tamanho));
    EXPECT_FALSE(fs::exists(raiz() / "out")) << reprodutor;
  }
}

// The window a mod asks for, or its scale, is cut to the display (the offscreen one is
// 1024 x 768); the scale is still the one asked for.
TEST_F(DadosDeMods, JanelaDoTamanhoDaTela) {
  const std::pair<const char*, const char*> casos[] = {
      {"video-window-16384-square", "window: 640x461 at scale 1 (1024x768 pixels)"},
      {"video-scale-25", "window: 640x461 at scale 25 (1024x768 pixels)"},
  };
  for (const auto& [reprodutor, linha] : casos) {
    mod_do_reprodutor(reprodutor);
    const auto r = myrkol({"--sair-apos-ms", "200"});
    EXPECT_EQ(r.codigo, 0) << r.erro;
    const auto linhas = fixture::linhas(r.saida);
    EXPECT_NE(std::find(linhas.begin(), linhas.end(), linha), linhas.end()) << r.saida;
  }
}

// One font named 20,000 times, one screen-sized bitmap or one window listed 20,000 times: the
// screens are exported, drawn as if every entry were drawn in turn.
TEST_F(DadosDeMods, ListasLongasDeUmaFonteBitmapOuJanela) {
  mod_do_reprodutor("interface-one-font-20000-times");
  auto r = myrkol({"--exportar-telas", "out"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(fixture::linhas(r.saida),
            (std::vector<std::string>{"mod loaded: x 1", "out/abertura.png", "out/creditos.png",
                                      "out/escolha.png"}));

  mod_do_reprodutor("telas-one-window-20000-times");
  r = myrkol({"--exportar-telas", "out"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(fixture::linhas(r.saida),
            (std::vector<std::string>{"mod loaded: x 1", "out/grande.png"}));

  mod_do_reprodutor("telas-one-bitmap-20000-times");
  r = myrkol({"--exportar-telas", "out"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(fixture::linhas(r.saida),
            (std::vector<std::string>{"mod loaded: x 1", "out/grande.png"}));
  const std::string bytes = fixture::ler_texto(raiz() / "out" / "grande.png");
  const auto imagem = engine::formats::png::decodificar(
      engine::formats::Span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_TRUE(imagem) << imagem.error();
  const auto json = nlohmann::json::parse(fixture::dado_distribuido("paleta.json"));
  const auto cor = [&](std::size_t k) {
    return *engine::core::paleta::ler_cor(json.at("cores").at(k).get<std::string>());
  };
  // The bitmap's frame and bands over the whole client area (640 x 442: its last two rows are
  // the screen's background, 0).
  const auto quadro = fixture::imagem_tela_inteira();
  for (const auto& [x, y] : {std::pair{0u, 0u}, {639u, 439u}, {100u, 100u}, {600u, 200u}}) {
    EXPECT_EQ(imagem->pixel(x, y), cor(quadro.em(x, y))) << x << ", " << y;
  }
  EXPECT_EQ(imagem->pixel(5, 441), cor(0));
}

// Closing notices stops once none is left: the largest count ends at once.
TEST_F(DadosDeMods, FecharAvisosParaQuandoNaoHaMais) {
  fs::create_directories(raiz() / "mods");
  const auto r = myrkol({"--novo-jogo", "--tipo", "rapido", "--semente", "7", "--ticks", "10",
                         "--fechar-avisos", "18446744073709551615"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  const auto linhas = fixture::linhas(r.saida);
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "10 ticks: GameTime 0 -> 10"), linhas.end())
      << r.saida;
}

}  // namespace
