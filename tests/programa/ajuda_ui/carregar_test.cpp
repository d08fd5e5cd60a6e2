// Loading a game into the running session: an ordinary save, the tutorial's file in any case and
// folder, the file name rule, and bad input that leaves the running game as it was.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ajuda_ui/carregar.hpp"
#include "base/json.hpp"
#include "jogo_config.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/dialogos.hpp"

namespace {

namespace fs = std::filesystem;
using programa::ajuda_ui::carregar_jogo;
using programa::ajuda_ui::ultimo_componente;
using programa::sessao::Sessao;

TEST(CarregarJogo, UltimoComponente) {
  struct Caso {
    const char* caminho;
    std::optional<std::string_view> nome;
  };
  for (const Caso& c : {Caso{"a/b/TUTORIAL.MYK", "TUTORIAL.MYK"}, Caso{"TUTORIAL.MYK//", "TUTORIAL.MYK"},
                        Caso{"/x/y", "y"}, Caso{"..", std::nullopt}, Caso{"a/..", std::nullopt},
                        Caso{"/", std::nullopt}, Caso{"", std::nullopt}, Caso{"C:", std::nullopt},
                        Caso{"a/./", "."}}) {
    EXPECT_EQ(ultimo_componente(c.caminho), c.nome) << c.caminho;
  }
}

TEST(CarregarJogo, PalavraDoRelogio) {
  using namespace std::chrono;
  const system_clock::time_point t{milliseconds(1'700'000'123'456)};
  // 1,700,000,123 s × 1000 + 456 ms, low 16 bits.
  EXPECT_EQ(programa::ajuda_ui::palavra_do_relogio(t),
            static_cast<std::uint16_t>(std::uint64_t{1'700'000'123} * 1000 + 456));
  EXPECT_EQ(programa::ajuda_ui::palavra_do_relogio(system_clock::time_point{milliseconds(-5)}), 0);
  EXPECT_NE(programa::ajuda_ui::palavra_do_relogio(t),
            programa::ajuda_ui::palavra_do_relogio(t + milliseconds(1)));
}

struct Cena {
  fixture::PastaTemporaria pasta;
  Sessao s = apoio::sessao();
  programa::Opcoes o = apoio::opcoes(0);
  fs::path salvo;
  Cena() {
    salvo = pasta.caminho() / "JOGO.MYK";
    testing::internal::CaptureStdout();
    EXPECT_TRUE(programa::sessao::dados_do_save(s, salvo));
    testing::internal::GetCapturedStdout();
  }
};

// An ordinary save: the line, its own option states, the running windows kept.
TEST(CarregarJogo, SaveComum) {
  Cena c;
  // The running game's options change after the save; the loaded game keeps the saved ones.
  const auto opcoes_salvas = c.s.partida.estado.OptionStates;
  c.s.partida.estado.OptionStates[1] = 1 - opcoes_salvas[1];
  c.s.partida.comandos.funcoes_botoes.at(0) = 7;
  c.s.janelas.gerenciador.trazer_para_frente(
      c.s.janelas.id_do_tipo(engine::core::janelas::kCastas));
  testing::internal::CaptureStdout();
  auto nova = carregar_jogo(c.s, c.salvo.string(), c.o);
  const std::string saida = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(nova) << nova.error();
  EXPECT_EQ(fixture::linhas(saida).front(),
            fmt::format("Load: {} (session R, type Completo)", c.salvo.string()));
  EXPECT_EQ(nova->caminho_save, c.salvo);
  EXPECT_EQ(nova->partida.estado.OptionStates, opcoes_salvas);
  EXPECT_EQ(nova->partida.comandos.funcoes_botoes.at(0), 7);
  EXPECT_EQ(nova->janelas.gerenciador.ids_em_ordem().size(),
            c.s.janelas.gerenciador.ids_em_ordem().size());
}

// The tutorial's name in another case and another folder starts the tutorial, with the running
// game's options; it is not read at all.
TEST(CarregarJogo, ArquivoDoTutorial) {
  Cena c;
  c.s.partida.estado.OptionStates[1] = 1 - c.s.partida.estado.OptionStates[1];
  const auto opcoes = c.s.partida.estado.OptionStates;
  const std::string caminho = (c.pasta.caminho() / "nao_ha" / "tutorial.myk").string();
  testing::internal::CaptureStdout();
  auto nova = carregar_jogo(c.s, caminho, c.o);
  const std::string saida = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(nova) << nova.error();
  const auto linhas = fixture::linhas(saida);
  ASSERT_GE(linhas.size(), 2u);
  EXPECT_EQ(linhas[1], fmt::format("Load: {} is the tutorial: _GenerateTutorial", caminho));
  EXPECT_EQ(nova->partida.estado.CurGameType, 0);
  EXPECT_EQ(nova->partida.estado.OptionStates, opcoes);
  EXPECT_FALSE(nova->caminho_save);
}

// Bad input of every kind leaves the running game byte for byte, with its windows and path.
TEST(CarregarJogo, EntradaRuimNaoMexeNoJogo) {
  Cena c;
  const fs::path p = c.pasta.caminho();
  std::ifstream f(c.salvo, std::ios::binary);
  const std::string inteiro(std::istreambuf_iterator<char>(f), {});
  fixture::gravar(p / "curto.myk", inteiro.substr(0, inteiro.size() / 2));
  fixture::gravar(p / "um.myk", inteiro.substr(0, 1));
  fixture::gravar(p / "maior.myk", inteiro + "xx");
  fs::create_directory(p / "pasta.myk");

  const auto antes = c.s.partida.estado.gravar_save(c.s.layout_save);
  ASSERT_TRUE(antes);
  const auto janelas = c.s.janelas.gerenciador.janelas;
  const auto caminho = c.s.caminho_save;
  for (const char* nome : {"curto.myk", "um.myk", "maior.myk", "pasta.myk", "falta.myk"}) {
    testing::internal::CaptureStdout();
    auto nova = carregar_jogo(c.s, (p / nome).string(), c.o);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(nova) << nome;
    const auto depois = c.s.partida.estado.gravar_save(c.s.layout_save);
    ASSERT_TRUE(depois);
    EXPECT_TRUE(std::ranges::equal(antes->bytes(), depois->bytes())) << nome;
    EXPECT_EQ(c.s.janelas.gerenciador.janelas, janelas) << nome;
    EXPECT_EQ(c.s.caminho_save, caminho) << nome;
  }
}

// A broken tutorial_arquivo.json makes every load fail with its reader's message.
TEST(CarregarJogo, TutorialArquivoQuebrado) {
  fixture::PastaTemporaria pasta;
  const fs::path dados = pasta.caminho() / "dados";
  fs::copy(fixture::pasta_data(), dados, fs::copy_options::recursive);
  fixture::gravar(dados / "tutorial_arquivo.json", std::string_view(R"({"nome": 3})"));
  auto& m = apoio::mundo();
  auto primeiro = engine::recursos::Recursos::novo(m.jogo(), {}, dados, std::nullopt, {});
  ASSERT_TRUE(primeiro);
  auto config = engine::jogo_config::ConfigJogo::carregar(*primeiro, "jogo.json");
  ASSERT_TRUE(config);
  auto hub = engine::recursos::Recursos::novo(m.jogo(), config->bancos, dados, std::nullopt, {});
  ASSERT_TRUE(hub);
  auto s = programa::sessao::nova(*hub, dados, apoio::novo_jogo(), m.paleta(), std::nullopt);
  ASSERT_TRUE(s) << s.error();
  programa::Opcoes o = apoio::opcoes(0);
  o.dados = dados;
  testing::internal::CaptureStdout();
  auto nova = carregar_jogo(*s, "x.myk", o);
  testing::internal::GetCapturedStdout();
  ASSERT_FALSE(nova);
  EXPECT_TRUE(nova.error().starts_with((dados / "tutorial_arquivo.json").string() + ": "))
      << nova.error();
}

}  // namespace
