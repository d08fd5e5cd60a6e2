// The synthesizer factory: the choice from the command line, MYRKOL_SOUNDFONT and som.json, the
// SoundFont and FM attempts with their failures and lines, and files that must not block.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/op2.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/soundfont.hpp"
#include "som/fm/fm.hpp"
#include "som/sintetizador/simples.hpp"
#include "som/sintetizador/sintetizador.hpp"
#include "som/sintetizador/soundfont.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Bytes;
using programa::TipoSintetizador;
using programa::fm::SintetizadorFm;
using programa::sintetizador::SintetizadorSimples;
using programa::sintetizador::SintetizadorSoundFont;

// Checks which synthesizer the factory hands back and what it prints while choosing. Each test
// fills a ConfigSom and an OpcoesSom, passes them to criar, and compares the Saida it gets: the
// concrete type, standard output and standard error. The fixture first lays out an FM bank, a
// valid SoundFont, a text file and a path with nothing behind it, then builds the resource hub
// from that installation. The failures tested here end in the simple synthesizer with the reason
// on standard error, so type and text are checked together.
constexpr std::uint32_t TAXA = 44100;

enum class Tipo { simples, soundfont, fm };

struct Saida {
  Tipo tipo;
  std::string out, err;
};

// The factory with its standard output and error captured; MYRKOL_SOUNDFONT set or unset.
Saida criar(const engine::recursos::Recursos& hub, const programa::ConfigSom& config,
            const programa::OpcoesSom& opcoes, const std::optional<std::string>& ambiente,
            std::uint32_t taxa = TAXA) {
  // Both branches matter: without the unset, a MYRKOL_SOUNDFONT exported in the developer's shell
  // would reach the cases that expect none. An empty string is set as such and stays distinct from
  // no value.
  if (ambiente) {
    setenv("MYRKOL_SOUNDFONT", ambiente->c_str(), 1);
  } else {
    unsetenv("MYRKOL_SOUNDFONT");
  }
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const auto s = programa::sintetizador::criar_sintetizador(hub, config, opcoes, taxa);
  // Tipo::simples is only a starting value; the casts below replace it. The braces evaluate left
  // to right, so standard output is released before standard error.
  Saida r{Tipo::simples, testing::internal::GetCapturedStdout(),
          testing::internal::GetCapturedStderr()};
  unsetenv("MYRKOL_SOUNDFONT");
  // The casts need the object itself, since the factory returns a base pointer. A null pointer
  // makes them all fail and is caught by the expectation below.
  if (dynamic_cast<SintetizadorSoundFont*>(s.get())) r.tipo = Tipo::soundfont;
  if (dynamic_cast<SintetizadorFm*>(s.get())) r.tipo = Tipo::fm;
  // Keeps the starting value honest: a result still marked simples must really be a
  // SintetizadorSimples, not null or some fourth class.
  EXPECT_TRUE(r.tipo != Tipo::simples || dynamic_cast<SintetizadorSimples*>(s.get()));
  return r;
}

class CriarSintetizador : public testing::Test {
 protected:
  void SetUp() override {
    // The FM cases need this bank in the installation, and it must be written before
    // inst_.recursos() builds the hub.
    inst_.dado("opl_banco.json", fixture::dado_distribuido("opl_banco.json"));
    sf_ = (inst_.raiz() / "gm.sf2").string();
    fixture::gravar(sf_, fixture::escrever_soundfont());
    texto_ = (inst_.raiz() / "leia.txt").string();
    fixture::gravar(texto_, "not a SoundFont\n");
    // Only the path is built; no file is ever written there.
    ausente_ = (inst_.raiz() / "nada.sf2").string();
    auto hub = inst_.recursos();
    ASSERT_TRUE(hub) << hub.error();
    hub_.emplace(std::move(*hub));
    config_.canal_percussao = 10;
  }

  fixture::Instalacao inst_;
  // Optional because the hub can only be built inside SetUp, once the files exist.
  std::optional<engine::recursos::Recursos> hub_;
  programa::ConfigSom config_;
  std::string sf_, texto_, ausente_;
};

TEST_F(CriarSintetizador, Escolha) {
  // In the table {} means "not given". The first three columns are SoundFont paths from the
  // option, the variable and som.json; the next two are the synthesizer choice from the option and
  // from som.json.
  struct Caso {
    std::optional<std::string> opcao_soundfont, ambiente, config_soundfont;
    std::optional<TipoSintetizador> opcao, config;
    Tipo tipo;
    std::string out, err;  // err: a prefix of standard error
  };
  const std::string sem_sf = "sound: no SoundFont given; using the simple synthesizer\n";
  const std::string carregada = "sound: SoundFont " + sf_ + "\n";
  // Stops at the parenthesis because the rest varies: the cases append the path that should have
  // been tried, which shows which source won.
  const std::string nao_carregada = "sound: SoundFont not loaded (";
  const std::vector<Caso> casos{
      {{}, {}, {}, {}, {}, Tipo::simples, "", ""},
      {{}, {}, {}, TipoSintetizador::simples, {}, Tipo::simples, "", ""},
      {{}, {}, {}, TipoSintetizador::soundfont, {}, Tipo::simples, "", sem_sf},
      {{}, {}, {}, {}, TipoSintetizador::soundfont, Tipo::simples, "", sem_sf},
      {{}, {}, {}, TipoSintetizador::fm, {}, Tipo::fm, "", ""},
      {{}, {}, {}, {}, TipoSintetizador::fm, Tipo::fm, "", ""},
      // simples with a missing path: the file is not opened, nothing is written.
      {ausente_, {}, {}, TipoSintetizador::simples, {}, Tipo::simples, "", ""},
      {{}, {}, ausente_, {}, TipoSintetizador::simples, Tipo::simples, "", ""},
      {sf_, {}, {}, {}, {}, Tipo::soundfont, carregada, ""},
      {sf_, {}, {}, TipoSintetizador::soundfont, {}, Tipo::soundfont, carregada, ""},
      {sf_, {}, {}, TipoSintetizador::fm, {}, Tipo::fm, "", ""},
      // --soundfont over MYRKOL_SOUNDFONT over som.json.
      {sf_, ausente_, ausente_, {}, {}, Tipo::soundfont, carregada, ""},
      {ausente_, sf_, sf_, {}, {}, Tipo::simples, "", nao_carregada + ausente_ + ": "},
      {{}, sf_, ausente_, {}, {}, Tipo::soundfont, carregada, ""},
      {{}, ausente_, sf_, {}, {}, Tipo::simples, "", nao_carregada + ausente_ + ": "},
      {{}, {}, sf_, {}, {}, Tipo::soundfont, carregada, ""},
      // A set but empty variable still counts.
      {{}, "", sf_, {}, {}, Tipo::simples, "", nao_carregada + ": "},
      {texto_, {}, {}, {}, {}, Tipo::simples, "", nao_carregada + texto_ + ": "},
      // The command line's choice before som.json's.
      {{}, {}, sf_, TipoSintetizador::simples, TipoSintetizador::fm, Tipo::simples, "", ""},
      {{}, {}, sf_, TipoSintetizador::fm, TipoSintetizador::simples, Tipo::fm, "", ""},
  };
  for (const Caso& c : casos) {
    programa::ConfigSom config = config_;
    config.soundfont = c.config_soundfont;
    config.sintetizador = c.config;
    programa::OpcoesSom opcoes;
    // Assigned only when the case has a path, so the other cases keep the default of OpcoesSom.
    if (c.opcao_soundfont) opcoes.soundfont = *c.opcao_soundfont;
    opcoes.sintetizador = c.opcao;
    const auto r = criar(*hub_, config, opcoes, c.ambiente);
    const std::string onde = c.opcao_soundfont.value_or("-") + " " + c.ambiente.value_or("-") +
                             " " + c.config_soundfont.value_or("-");
    EXPECT_EQ(r.tipo, c.tipo) << onde;
    EXPECT_EQ(r.out, c.out) << onde;
    // An empty prefix matches any text, so the check below demands a truly empty standard error
    // for those cases.
    EXPECT_TRUE(r.err.starts_with(c.err)) << onde << "\n" << r.err;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "") << onde;
    } else {
      // Together with the prefix this pins one whole line: the start, the ending, and a single
      // newline, leaving only the loader's reason free.
      EXPECT_TRUE(r.err.ends_with("; using the simple synthesizer\n")) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

TEST_F(CriarSintetizador, FalhasDoSoundFont) {
  programa::OpcoesSom opcoes;
  const Bytes inteiro = fixture::escrever_soundfont();
  // Truncated anywhere: a load error naming the file, never a crash.
  for (const std::size_t n : {std::size_t{0}, std::size_t{4}, std::size_t{12}, std::size_t{100},
                              inteiro.size() / 2, inteiro.size() - 47, inteiro.size() - 1}) {
    const std::string p = (inst_.raiz() / ("corte" + std::to_string(n) + ".sf2")).string();
    fixture::gravar(p, Bytes(inteiro.begin(), inteiro.begin() + static_cast<std::ptrdiff_t>(n)));
    opcoes.soundfont = p;
    const auto r = criar(*hub_, config_, opcoes, {});
    EXPECT_EQ(r.tipo, Tipo::simples) << n;
    EXPECT_TRUE(r.err.starts_with("sound: SoundFont not loaded (" + p + ": ")) << n << r.err;
    EXPECT_EQ(r.out, "");
  }
  // A folder, and a rate FluidSynth refuses.
  opcoes.soundfont = inst_.raiz().string();
  EXPECT_EQ(criar(*hub_, config_, opcoes, {}).err,
            "sound: SoundFont not loaded (" + inst_.raiz().string() +
                ": not a regular file); using the simple synthesizer\n");
  opcoes.soundfont = sf_;
  // The SoundFont is the valid one, so only the rate of 1000 can fail; the message then names
  // FluidSynth instead of the path.
  const auto taxa = criar(*hub_, config_, opcoes, {}, 1000);
  EXPECT_EQ(taxa.tipo, Tipo::simples);
  EXPECT_TRUE(taxa.err.starts_with("sound: SoundFont not loaded (FluidSynth: ")) << taxa.err;
}

TEST_F(CriarSintetizador, BancosFm) {
  programa::OpcoesSom opcoes;
  opcoes.sintetizador = TipoSintetizador::fm;
  // Changes only the .op2 path. The JSON bank in the hub stays valid, so a simples result also
  // shows that a bad .op2 does not fall back to it.
  const auto com_op2 = [&](const std::string& caminho) {
    programa::ConfigSom config = config_;
    config.fm.banco_op2 = caminho;
    return criar(*hub_, config, opcoes, {});
  };
  const std::string erro = "sound: FM bank not loaded (";
  const std::string fim = "); using the simple synthesizer\n";
  const fs::path raiz = inst_.raiz();
  // A valid .op2 wins over the JSON bank; the JSON bank is not even read.
  const std::string op2 = (raiz / "banco.op2").string();
  fixture::gravar(op2, fixture::escrever_op2(std::vector<fixture::InstrumentoOp2>(
                           175, fixture::instrumento_op2_simples())));
  EXPECT_EQ(com_op2(op2).tipo, Tipo::fm);
  // Missing, too short, a folder, a FIFO, a device, 2 MiB: each its error, none blocks.
  const std::string curto = (raiz / "curto.op2").string();
  fixture::gravar(curto, "#OPL_II#");
  const std::string fifo = (raiz / "fila").string();
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here: a factory
  // that opened it that way would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string grande = (raiz / "grande.op2").string();
  // 2 << 20 is 2,097,152 bytes, twice the limit of 1,048,576 quoted in the expected error.
  fixture::gravar(grande, Bytes(2 << 20, 0));
  struct Caso {
    std::string caminho, erro;
  };
  for (const Caso& c : {
           Caso{ausente_, ausente_ + ": No such file or directory"},
           Caso{curto, ".op2 bank: #OPL_II# header missing or file too short"},
           Caso{raiz.string(), raiz.string() + ": not a regular file"},
           Caso{fifo, fifo + ": not a regular file"},
           Caso{"/dev/zero", "/dev/zero: not a regular file"},
           Caso{grande, grande + ": 2097152 bytes (at most 1048576)"},
       }) {
    const auto r = com_op2(c.caminho);
    EXPECT_EQ(r.tipo, Tipo::simples) << c.caminho;
    // Compared whole, unlike the SoundFont cases, so a change in any of these messages breaks the
    // test.
    EXPECT_EQ(r.err, erro + c.erro + fim);
  }
  // The JSON bank: missing, invalid, or a mod's overlay that breaks it.
  programa::ConfigSom config = config_;
  // No such file was installed, and the error must name it.
  config.fm.banco = "outro.json";
  const auto ausente = criar(*hub_, config, opcoes, {});
  EXPECT_EQ(ausente.tipo, Tipo::simples);
  EXPECT_TRUE(ausente.err.starts_with(erro)) << ausente.err;
  EXPECT_NE(ausente.err.find("outro.json"), std::string::npos) << ausente.err;
  inst_.mod("m").dado("opl_banco.json", R"({"melodicos": []})");
  // The hub is built again after the mod is added, and the call below uses this one; hub_ dates
  // from SetUp, before the mod existed.
  const auto hub = inst_.recursos();
  ASSERT_TRUE(hub) << hub.error();
  EXPECT_EQ(criar(*hub, config_, opcoes, {}).err,
            erro + "FM bank: 0 melodic instruments (needs 128)" + fim);
}

}  // namespace
