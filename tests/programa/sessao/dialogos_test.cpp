// The dialogs' state machine with fake dialogs (an opener that only records the state, answers
// given as a button index, a chosen path or cancel), the save of the game and its mods' file
// written together, and the close request.

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fixture/mods.hpp"
#include "programa/sessao/apoio.hpp"
#include "scripts/scripts_mods.hpp"
#include "sessao/dialogos.hpp"

namespace {

namespace sd = programa::sessao;
using programa::sessao::Sessao;
using R = sd::RespostaDialogo::Tipo;
using A = sd::ResultadoArquivo::Tipo;
namespace fs = std::filesystem;

std::vector<std::string>& abertos() {
  static std::vector<std::string> v;
  return v;
}

// The fake dialogs: every one opens, its state and text recorded.
bool abrir_falso(Sessao&, sd::EstadoDialogo estado, const std::string& texto) {
  abertos().push_back(fmt::format("{} {}", estado, texto));
  return true;
}

struct Cena {
  fixture::PastaTemporaria pasta;
  Sessao s = apoio::sessao();
  Cena() {
    s.abrir_dialogo = &abrir_falso;
    abertos().clear();
  }
  fs::path salvo() const { return pasta.caminho() / "A.MYK"; }
  fs::path falho() const { return pasta.caminho() / "nao_ha" / "B.MYK"; }
};

// Every transition of the state list, from the state it starts in.
TEST(Dialogos, TabelaDeTransicoes) {
  struct Caso {
    const char* nome;
    std::function<void(Cena&)> antes;  // brings the dialog to its starting state
    std::function<sd::RespostaDialogo(Cena&)> acao;
    sd::EstadoDialogo depois;
    R resposta;
  };
  const auto em = [](sd::EstadoDialogo e, bool alterado = true) {
    return [e, alterado](Cena& c) {
      c.s.partida.estado.alterado = alterado;
      c.s.dialogo = e;
    };
  };
  const auto caixa = [](std::size_t b) {
    return [b](Cena& c) { return sd::responder_caixa(c.s, b); };
  };
  const auto arquivo = [](A tipo, bool bom = true) {
    return [tipo, bom](Cena& c) {
      return sd::concluir_arquivo(c.s, {tipo, bom ? c.salvo() : c.falho()});
    };
  };
  const auto nada = [](std::function<void(Cena&)> f) {
    return [f](Cena& c) {
      f(c);
      return sd::RespostaDialogo{};
    };
  };
  const std::vector<Caso> casos{
      {"load with changes", em(255), nada([](Cena& c) { sd::pedir_carregar(c.s); }), 0, R::Nada},
      {"load without", em(255, false), nada([](Cena& c) { sd::pedir_carregar(c.s); }), 2, R::Nada},
      {"question: yes", em(0), caixa(0), 1, R::Nada},
      {"question: no", em(0), caixa(1), 2, R::Nada},
      {"question: cancel", em(0), caixa(2), 255, R::Nada},
      {"save-then-load saved", em(1), arquivo(A::Caminho), 4, R::Nada},
      {"save-then-load failed", em(1), arquivo(A::Caminho, false), 0, R::Nada},
      {"save-then-load cancelled", em(1), arquivo(A::Cancelado), 0, R::Nada},
      {"save-then-load nothing", em(1), arquivo(A::Nada), 1, R::Nada},
      {"saved, then load",
       [](Cena& c) {
         c.s.dialogo = 4;
         c.s.carregar_depois = 1;
       },
       caixa(0), 2, R::Nada},
      {"saved", em(4), caixa(0), 255, R::Nada},
      {"load chosen", em(2), arquivo(A::Caminho), 255, R::Carregar},
      {"load cancelled", em(2), arquivo(A::Cancelado), 255, R::Nada},
      {"save as saved", em(3), arquivo(A::Caminho), 4, R::Nada},
      {"save as failed", em(3), arquivo(A::Caminho, false), 255, R::Nada},
      {"save as cancelled", em(3), arquivo(A::Cancelado), 255, R::Nada},
      {"quit over a dialog", em(3), nada([](Cena& c) { sd::perguntar_sair(c.s); }), 5, R::Nada},
      {"quit: yes", em(5), caixa(0), 6, R::Nada},
      {"quit: no", em(5), caixa(1), 255, R::Sair},
      {"quit: cancel", em(5), caixa(2), 255, R::Nada},
      {"save-then-quit saved", em(6), arquivo(A::Caminho), 255, R::Sair},
      {"save-then-quit failed", em(6), arquivo(A::Caminho, false), 255, R::Nada},
      {"save-then-quit cancelled", em(6), arquivo(A::Cancelado), 255, R::Nada},
      {"a box's answer leaves a file dialog", em(2), caixa(0), 2, R::Nada},
      {"a file's answer without a dialog", em(255), arquivo(A::Caminho), 255, R::Nada},
  };
  for (const Caso& c : casos) {
    Cena cena;
    c.antes(cena);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto r = c.acao(cena);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(cena.s.dialogo, c.depois) << c.nome;
    EXPECT_EQ(r.tipo, c.resposta) << c.nome;
    if (c.resposta == R::Carregar) {
      EXPECT_EQ(r.caminho, cena.salvo());
    }
  }
}

// A save: the line, the saved box with the absolute path, the flag cleared, the path current; a
// failed one: the reason on standard error, nothing of it changed; Save As opens in the folder of
// the current path.
TEST(Dialogos, SalvarComRespostaEFalha) {
  Cena c;
  c.s.partida.estado.alterado = true;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sd::salvar_em(c.s, c.falho(), false));
  const std::string erro = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(erro, fmt::format("error while saving: {}: {}\n", c.falho().string(),
                              std::generic_category().message(ENOENT)));
  EXPECT_TRUE(c.s.partida.estado.alterado);
  EXPECT_FALSE(c.s.caminho_save);
  EXPECT_TRUE(abertos().empty());

  testing::internal::CaptureStdout();
  EXPECT_TRUE(sd::salvar_em(c.s, c.salvo(), false));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), c.salvo().string() + " Saved correctly\n");
  EXPECT_FALSE(c.s.partida.estado.alterado);
  EXPECT_EQ(c.s.caminho_save, c.salvo());
  EXPECT_EQ(abertos(), std::vector<std::string>{"4 " + c.salvo().string()});
  EXPECT_EQ(fs::file_size(c.salvo()), c.s.layout_save.total_bytes);
  EXPECT_FALSE(fs::exists(engine::scripts::caminho_estado_mods(c.salvo())));

  abertos().clear();
  testing::internal::CaptureStdout();
  sd::salvar(c.s, false, std::nullopt);  // to the current path, no dialog but the box
  sd::salvar(c.s, true, std::nullopt);   // Save As: the dialog, in that folder
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(abertos(), (std::vector<std::string>{"4 " + c.salvo().string(),
                                                 "3 " + c.pasta.caminho().string()}));
}

// The close request: the quit question, then only a bell while it is open; another open dialog
// is named and cancelled; the mini map closes with its line.
TEST(Dialogos, PedidoDeSaida) {
  Cena c;
  c.s.dialogo = 3;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(sd::pedir_saida(c.s));
  EXPECT_FALSE(sd::pedir_saida(c.s));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "close: the open dialog (Save As) is canceled\n(bip)\n");
  EXPECT_EQ(c.s.dialogo, 5);

  // Without a message box built yet, nothing opens.
  Cena sem;
  sem.s.abrir_dialogo = nullptr;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sd::pedir_saida(sem.s));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "box: not built yet\n");
  EXPECT_EQ(sem.s.dialogo, 255);
}

// A write that runs out of disk, on the image or on the mods' file: the previous pair stays byte
// for byte, no temporary stays, and the failure names the file.
int falhar_na_escrita = 0;
std::ptrdiff_t escrita_sem_espaco(int fd, const void* p, std::size_t n) {
  if (--falhar_na_escrita == 0) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, p, n);
}

TEST(Dialogos, DiscoCheioGuardaOParAnterior) {
  Cena c;
  auto motor = std::make_shared<fixture::MotorModsFalso>();
  motor->dados = {{"m", nlohmann::json::object({{"v", 1}})}};
  c.s.partida.mods.scripts = engine::scripts::ScriptsMods{
      fixture::lista_scripts(fixture::script_mod("m")), {}, {}, {}};
  c.s.partida.mods.motor = motor;
  ASSERT_TRUE(sd::dados_do_save(c.s, c.salvo()));
  const fs::path mods = engine::scripts::caminho_estado_mods(c.salvo());
  const auto ler = [](const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  const std::string imagem = ler(c.salvo()), lateral = ler(mods);
  ASSERT_FALSE(lateral.empty());

  c.s.partida.estado.GameTime += 100;
  motor->dados = {{"m", nlohmann::json::object({{"v", 2}})}};
  c.s.caminho_save.reset();
  for (const int n : {1, 2}) {
    falhar_na_escrita = n;
    const auto r = sd::dados_do_save(c.s, c.salvo(), &escrita_sem_espaco);
    ASSERT_FALSE(r) << n;
    const fs::path qual = n == 1 ? c.salvo() : mods;
    EXPECT_EQ(r.error(), fmt::format("{}: {}", qual.string(),
                                     std::generic_category().message(ENOSPC)));
    EXPECT_EQ(ler(c.salvo()), imagem) << n;
    EXPECT_EQ(ler(mods), lateral) << n;
    EXPECT_FALSE(c.s.caminho_save);
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(c.pasta.caminho()))
      nomes.push_back(e.path().filename().string());
    std::ranges::sort(nomes);
    EXPECT_EQ(nomes, (std::vector<std::string>{"A.MYK", "A.MYK.mods.json"})) << n;
  }
  // Without mod data the save removes the old mods' file with it.
  motor->dados.clear();
  ASSERT_TRUE(sd::dados_do_save(c.s, c.salvo()));
  EXPECT_FALSE(fs::exists(mods));
  EXPECT_NE(ler(c.salvo()), imagem);
}

}  // namespace
