// The game's keys in their order: game shortcuts with their trace, navigation keys, the yellow
// ant's commands, the cheat letters (never with Alt) and the keys that stand for a mouse button.

#include "ajuda_ui/teclado.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/janelas/janelas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/processo.hpp"
#include "programa/sessao/apoio.hpp"

namespace {

using namespace apoio;
using engine::Tecla;
namespace au = programa::ajuda_ui;
namespace jn = engine::core::janelas;

// The shipped files with a few bindings of the test's: Left is the yellow ant's (code 0x58, a
// command the rules take) instead of a navigation key; "q" and "Q" differ only in case; F2 is a
// game shortcut and a navigation key at once.
std::map<std::string, std::string> dados() {
  auto partida = nlohmann::json::parse(fixture::dado_distribuido("partida.json"));
  partida["teclas_amarela"]["Left"] = 0x58;
  partida["teclas_amarela"]["q"] = 0x31;
  partida["teclas_amarela"]["Q"] = 0x32;
  auto navegacao = nlohmann::json::parse(fixture::dado_distribuido("navegacao.json"));
  auto& teclas = navegacao["teclas"];
  for (auto it = teclas.begin(); it != teclas.end(); ++it)
    if ((*it)["tecla"] == "Left") {
      teclas.erase(it);
      break;
    }
  teclas.push_back({{"tecla", "F2"}, {"acao", "linha_abaixo"}});
  return {{"partida.json", partida.dump()}, {"navegacao.json", navegacao.dump()}};
}

struct TeclasDoJogo : testing::Test {
  static const Jogo& jogo() {
    static const Jogo j(dados());
    return j;
  }
  void SetUp() override {
    s.emplace(jogo().novo_jogo(2, 1));
    s->partida.estado.OptionStates[0] = 0;  // AutoTrack off, for shorter traces
  }
  // The key's answer and the lines it printed.
  std::pair<std::uint8_t, std::vector<std::string>> premir(const Tecla& t, bool tab = false) {
    testing::internal::CaptureStdout();
    const std::uint8_t r = au::tecla(*s, t, tab, opcoes);
    return {r, fixture::linhas(testing::internal::GetCapturedStdout())};
  }
  std::vector<std::string> digitar(const std::string& letras, bool alt = false) {
    std::vector<std::string> todas;
    for (const char c : letras) {
      const std::string nome(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
      const auto [r, l] =
          premir({nome, false, std::isupper(static_cast<unsigned char>(c)) != 0, alt});
      EXPECT_EQ(r, au::SEM_BOTAO);
      todas.insert(todas.end(), l.begin(), l.end());
    }
    return todas;
  }

  std::optional<ps::Sessao> s;
  programa::Opcoes opcoes;
};

using Linhas = std::vector<std::string>;

TEST_F(TeclasDoJogo, AtalhosDoJogoComSeuRastro) {
  struct Caso {
    Tecla tecla;
    Linhas linhas;
  };
  for (const Caso& c : {
           Caso{{"3", true}, {"VelocidadeRapida: fast"}},
           Caso{{"pause"}, {"Pausa: fast, paused"}},
           Caso{{"0", false, true}, {"Pausa: fast"}},
           Caso{{"1", false, true}, {"VelocidadeLenta: slow"}},
           Caso{{"4", false, true}, {"VelocidadeUltra: ultra"}},
           Caso{{"G", true}, {"AutoTrack: ultra, AutoTrack"}},
           Caso{{"2", false, true}, {"VelocidadeNormal: normal, AutoTrack"}},
           // Ctrl+Pause is no shortcut; it ends in the cheat ring, silently.
           Caso{{"Pause", true}, {}},
       }) {
    EXPECT_EQ(premir(c.tecla), (std::pair{au::SEM_BOTAO, c.linhas})) << c.tecla.tecla;
  }
  EXPECT_EQ(s->partida.estado.GameSpeed, 1);
  EXPECT_EQ(s->partida.estado.OptionStates[0], 1);
}

TEST_F(TeclasDoJogo, JanelasENavegacao) {
  const std::int16_t tarefas = s->janelas.id_do_tipo(jn::kTarefas);
  EXPECT_EQ(premir({"F8"}).second, Linhas{});
  EXPECT_EQ(s->janelas.gerenciador.janelas.back().id, tarefas);
  EXPECT_FALSE(s->tela_jogo.estado_moldura.ativa);
  // F2 is the game's shortcut before it is a navigation key: the edit window, no scroll.
  const auto y = s->partida.vista.y;
  premir({"F2"});
  EXPECT_EQ(s->janelas.gerenciador.janelas.back().id, 0);
  EXPECT_EQ(s->partida.vista.y, y);
  premir({"F11"});
  EXPECT_TRUE(s->janelas.tipo_aberto(jn::kInfo));
  premir({"Down"});
  EXPECT_EQ(s->partida.vista.y, y + 1);
  premir({"F6", false, true});
  EXPECT_EQ(s->partida.vista.plano, 2);
}

TEST_F(TeclasDoJogo, AmarelaTrapacasEBotoes) {
  EXPECT_EQ(premir({"X"}), (std::pair{au::SEM_BOTAO, Linhas{"key X (VK 0x58): Tratada"}}));
  EXPECT_EQ(premir({"Left"}), (std::pair{au::SEM_BOTAO, Linhas{"key Left (VK 0x58): Tratada"}}));
  // Of two names that differ only in case, the one written as pressed.
  EXPECT_EQ(premir({"q"}).second, Linhas{"key q (VK 0x31): Tratada"});
  EXPECT_EQ(premir({"Q"}).second, Linhas{"key Q (VK 0x32): Tratada"});
  // J without Tab is not the yellow ant's: it goes on to the cheat ring and the click keys.
  EXPECT_EQ(premir({"J"}).second, Linhas{});
  // Alt combinations never reach the yellow ant, the cheat ring or the click keys.
  EXPECT_EQ(digitar("wefa", true), Linhas{});
  EXPECT_EQ(premir({"Space", false, false, true}).first, au::SEM_BOTAO);
  EXPECT_EQ(digitar("wefa"),
            Linhas{"original cheat code: BancoDeDados (no equivalent in the port)"});
  EXPECT_EQ(digitar("pilo"), Linhas{"original cheat code: SaudeAmarelaCheia"});
  EXPECT_EQ(digitar("KOMB"), Linhas{"original cheat code: Dinheiro"});
  EXPECT_EQ(premir({"Space"}), (std::pair{std::uint8_t{0}, Linhas{}}));
  EXPECT_EQ(premir({"return"}), (std::pair{std::uint8_t{1}, Linhas{}}));
  EXPECT_EQ(premir({"F12"}), (std::pair{au::SEM_BOTAO, Linhas{}}));
}

}  // namespace
