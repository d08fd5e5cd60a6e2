#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/base.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "programa/programa.hpp"
#include "registro.hpp"

namespace {

namespace fs = std::filesystem;
namespace m = programa::main;

// The box a test would see, written to standard error so that a death test can match it.
void caixa_no_stderr(const std::string& texto) {
  std::fprintf(stderr, "BOX[%s]", texto.c_str());
  std::fflush(stderr);
}

std::string caixa_vista;
void caixa_guardada(const std::string& texto) {
  caixa_vista = texto;
}

TEST(Registro, TextoDoErroFatal) {
  const fs::path log = "/u/myrkol.log";
  EXPECT_EQ(m::texto_erro_fatal(log, "could not find /g/SHARED.NDX"),
            "could not find /g/SHARED.NDX\n\nThe original game folder was not found. Open myrkol "
            "without options (or with --launcher) to choose it.\n\nRun log: /u/myrkol.log");
  // Lower case gets no hint.
  EXPECT_EQ(m::texto_erro_fatal(log, "shared.dat: bad"),
            "shared.dat: bad\n\nRun log: /u/myrkol.log");
  EXPECT_EQ(m::texto_panico(log, "x.cpp:3: broken"),
            "Internal error in Myrkol Vantel:\nx.cpp:3: broken\n\nRun log: /u/myrkol.log");
}

TEST(Registro, ErroFatalMostraCaixaSoComRegistro) {
  m::definir_caixa(caixa_guardada);
  caixa_vista.clear();
  testing::internal::CaptureStderr();
  m::relatar_erro_fatal(std::nullopt, "SHARED.DAT: invalid signature");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: SHARED.DAT: invalid signature\n");
  EXPECT_TRUE(caixa_vista.empty());

  testing::internal::CaptureStderr();
  m::relatar_erro_fatal(fs::path("/u/myrkol.log"), "SHARED.DAT: invalid signature");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: SHARED.DAT: invalid signature\n");
  EXPECT_EQ(caixa_vista, m::texto_erro_fatal("/u/myrkol.log", "SHARED.DAT: invalid signature"));
  m::definir_caixa(nullptr);
}

// A child with fds 1 and 2 closed (or open) that prints two lines after choosing the routing.
void rodada(bool fechar, bool console = false) {
  std::fflush(nullptr);
  if (fechar) {
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
  }
  const auto log = m::abrir_registro(console);
  std::printf("out line\n");
  std::fprintf(stderr, "err line\n");
  std::fflush(nullptr);
  std::_Exit(log ? 0 : 3);
}

TEST(RegistroDeathTest, SemSaidaUsavelOLogGuardaAsLinhas) {
  fixture::PastaTemporaria tmp;
  setenv("XDG_DATA_HOME", tmp.caminho().c_str(), 1);
  const auto pasta = tmp.caminho() / "Myrkol Vantel" / "Myrkol";

  EXPECT_EXIT(rodada(true), testing::ExitedWithCode(0), "");
  EXPECT_EQ(fixture::ler_texto(pasta / "myrkol.log"), "out line\nerr line\n");
  EXPECT_FALSE(fs::exists(pasta / "myrkol-anterior.log"));

  // The next run keeps the last log as the previous one.
  fs::remove(pasta / "myrkol.log");
  fixture::gravar(pasta / "myrkol.log", "first run\n");
  EXPECT_EXIT(rodada(true), testing::ExitedWithCode(0), "");
  EXPECT_EQ(fixture::ler_texto(pasta / "myrkol-anterior.log"), "first run\n");
  EXPECT_EQ(fixture::ler_texto(pasta / "myrkol.log"), "out line\nerr line\n");

  // Asked for a console without a terminal to write to: the log all the same.
  fs::remove_all(pasta);
  EXPECT_EXIT(
      {
        setsid();
        rodada(true, true);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(fixture::ler_texto(pasta / "myrkol.log"), "out line\nerr line\n");

  // Both open: nothing changes and no file is written.
  fs::remove_all(pasta);
  EXPECT_EXIT(rodada(false), testing::ExitedWithCode(3), "err line");
  EXPECT_FALSE(fs::exists(pasta / "myrkol.log"));
  unsetenv("XDG_DATA_HOME");
}

// A windowless start-up that fails, with fds 1 and 2 closed: the log holds the error line and the
// box the injected routine wrote, with the missing-folder hint and the log's path.
TEST(RegistroDeathTest, ErroDeInicioComRegistroMostraACaixa) {
  fixture::PastaTemporaria tmp;
  setenv("XDG_DATA_HOME", tmp.caminho().c_str(), 1);
  const auto log = tmp.caminho() / "Myrkol Vantel" / "Myrkol" / "myrkol.log";
  const auto jogo = tmp.caminho() / "jogo";
  const std::string dica =
      "The original game folder was not found. Open myrkol without options (or with --launcher) "
      "to choose it.";
  struct Caso {
    bool banco_estragado;
    std::string mensagem;
  };
  for (const Caso& c : {
           Caso{false, "could not find " + jogo.string() + "/SHARED.ndx"},
           Caso{true, "SHARED.DAT: invalid signature"},
       }) {
    fs::remove_all(jogo);
    if (c.banco_estragado) {
      ASSERT_TRUE(fixture::escrever_pasta_do_jogo(jogo));
      fixture::gravar(jogo / "SHARED.DAT", "XXXXXXXXXXXXXXXX");
    }
    EXPECT_EXIT(
        {
          for (const char* n : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(n);
          setenv("LANG", "C", 1);
          std::fflush(nullptr);
          close(STDOUT_FILENO);
          close(STDERR_FILENO);
          m::definir_caixa(caixa_no_stderr);
          std::_Exit(
              programa::executar({"--sem-config", "--jogo", jogo.string(), "--dados",
                                  fixture::pasta_data().string(), "--novo-jogo", "--ticks", "1"}));
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EQ(fixture::ler_texto(log), "error: " + c.mensagem + "\nBOX[" + c.mensagem + "\n\n" +
                                           dica + "\n\nRun log: " + log.string() + "]")
        << c.mensagem;
  }
  // Help opens no log, even without usable output.
  fs::remove_all(log.parent_path());
  EXPECT_EXIT(
      {
        std::fflush(nullptr);
        close(STDOUT_FILENO);
        close(STDERR_FILENO);
        std::_Exit(programa::executar({"--help"}));
      },
      testing::ExitedWithCode(0), "");
  EXPECT_FALSE(fs::exists(log));
  unsetenv("XDG_DATA_HOME");
}

TEST(RegistroDeathTest, ErroInternoTermina101) {
  EXPECT_EXIT(engine::erro_interno("list count past its slots"), testing::ExitedWithCode(101),
              "internal error: list count past its slots");
  // With a log, the box names it after the line on standard error.
  EXPECT_EXIT(
      {
        m::definir_caixa(caixa_no_stderr);
        m::instalar_gancho_de_panico(fs::path("/u/myrkol.log"));
        engine::erro_interno("broken");
      },
      testing::ExitedWithCode(101),
      "internal error: broken\nBOX\\[Internal error in Myrkol Vantel:\nbroken\n\nRun log: "
      "/u/myrkol.log\\]");
  // An uncaught exception is an internal error too.
  EXPECT_EXIT(
      {
        m::instalar_gancho_de_panico(std::nullopt);
        std::terminate();
      },
      testing::ExitedWithCode(101), "internal error: terminate called");
}

}  // namespace
