// The opening screens' sound as the player meets it: on, off by the command line, or without a
// device; and under a real X server with SDL's `disk` audio driver, whose stream must hold the
// opening song.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apoio.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/pasta_telas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "fixture/som.hpp"

namespace {

namespace fs = std::filesystem;

// The synthetic screen folder and the shipped data with one screen shown until the run ends.
void instalar(const fs::path& raiz) {
  ASSERT_TRUE(fixture::escrever_pasta_com_telas(raiz / "jogo"));
  fs::copy(fixture::pasta_data(), raiz / "dados", fs::copy_options::recursive);
  fixture::gravar(raiz / "dados" / "telas.json",
                  R"({"ms_por_tick": 50, "telas": [{"nome": "um", "largura": 1, "altura": 1,)"
                  R"( "fundo": 12, "bitmaps": [], "janelas": [], "duracao_ticks": 4294967295,)"
                  R"( "fechar_com": []}]})");
}

// myrkol on that folder for `ms` milliseconds with the given drivers and mods folder.
fixture::ProcessoFilho myrkol(const fs::path& raiz, const std::string& video,
                              const std::string& audio, const std::string& ms,
                              const std::vector<std::string>& mais = {},
                              const std::string& mods = "mods") {
  fixture::ProcessoFilho p;
  p.programa = MYRKOL_PROGRAMA;
  p.argumentos = {"--sem-config",
                  "--jogo",
                  (raiz / "jogo").string(),
                  "--dados",
                  (raiz / "dados").string(),
                  "--mods",
                  (raiz / mods).string(),
                  "--sair-apos-ms",
                  ms};
  p.argumentos.insert(p.argumentos.end(), mais.begin(), mais.end());
  p.ambiente["MYRKOL_DIR"] = std::nullopt;
  p.ambiente["MYRKOL_SOUNDFONT"] = std::nullopt;
  p.ambiente["SDL_VIDEODRIVER"] = video;
  p.ambiente["SDL_AUDIODRIVER"] = audio;
  // The GL library the renderer loads leaves allocations at exit that name no library.
  const char* asan = std::getenv("ASAN_OPTIONS");
  p.ambiente["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
  p.pasta = raiz;
  return p;
}

std::vector<std::string> linhas_de_som(const std::string& texto) {
  std::vector<std::string> l;
  for (auto& linha : fixture::linhas(texto))
    if (linha.starts_with("sound:")) l.push_back(linha);
  return l;
}

std::uint16_t musica_abertura() {
  const auto som = apoio_som::Json::parse(fixture::dado_distribuido("som.json"));
  return som.at("musica_abertura").get<std::uint16_t>();
}

// The opening song is asked for as soon as the device is open: a mod that breaks its MIDI data
// shows it. Without a device, or with --sem-som, the screens run silent.
TEST(ProgramaAberturaSom, LigadoDesligadoOuSemDispositivo) {
  struct Caso {
    std::string audio;
    std::vector<std::string> mais;
    std::string mods;
    std::string erro;  // the start of the one "sound:" line on standard error, if any
  };
  fixture::PastaTemporaria pasta;
  instalar(pasta.caminho());
  const std::uint16_t abertura = musica_abertura();
  fixture::ModInstalado(pasta.caminho() / "mods_quebrados" / "q")
      .manifesto("q")
      .objeto(20, fixture::id_midi_da_musica(abertura), engine::Bytes(20, 'x'));
  for (const Caso& c : {
           Caso{"dummy", {}, "mods", ""},
           Caso{"dummy",
                {},
                "mods_quebrados",
                "sound: music " + std::to_string(abertura) + ": not MIDI (missing MThd)"},
           Caso{"dummy", {"--sem-som"}, "mods_quebrados", ""},
           Caso{"nenhum_driver", {}, "mods_quebrados", "sound: off ("},
       }) {
    const auto r =
        fixture::executar(myrkol(pasta.caminho(), "offscreen", c.audio, "300", c.mais, c.mods));
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(linhas_de_som(r.saida).empty()) << r.saida;
    const auto linhas = linhas_de_som(r.erro);
    if (c.erro.empty()) {
      EXPECT_TRUE(linhas.empty()) << c.audio << ": " << r.erro;
    } else {
      ASSERT_EQ(linhas.size(), 1u) << c.audio << ": " << r.erro;
      EXPECT_TRUE(linhas[0].starts_with(c.erro)) << linhas[0];
    }
  }
}

// The synthetic installation's opening song plays into the stream.
TEST(JanelaX, AberturaTocaAMusicaNoDispositivo) {
  if (std::getenv("MYRKOL_TESTE_X") == nullptr) GTEST_SKIP() << "not under xvfb-run";
  fixture::PastaTemporaria pasta;
  const fs::path raiz = pasta.caminho();
  instalar(raiz);

  auto p = myrkol(raiz, "x11", "disk", "1500");
  p.ambiente["SDL_DISKAUDIOFILE"] = (raiz / "fluxo.raw").string();
  const auto r = fixture::executar(p);
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_TRUE(linhas_de_som(r.erro).empty()) << r.erro;

  // The stream: 32-bit floats, two channels.
  const std::string bytes = fixture::ler_texto(raiz / "fluxo.raw");
  ASSERT_GE(bytes.size(), 44100u * 8 / 4) << "less than a quarter second written";
  std::vector<float> amostras(bytes.size() / 4);
  std::memcpy(amostras.data(), bytes.data(), amostras.size() * 4);
  float pico = 0;
  for (const float x : amostras) pico = std::max(pico, std::fabs(x));
  EXPECT_GT(pico, 0.05F);
  EXPECT_LE(pico, 1.0F);
}

}  // namespace
