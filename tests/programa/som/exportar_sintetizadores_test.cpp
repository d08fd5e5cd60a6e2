// Song 10010 exported through the program with the FM synthesizer (the shipped bank) and with the
// SoundFont synthesizer (the fixture's SoundFont): their statistics are pinned.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apoio.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_wav.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/processo.hpp"
#include "fixture/som.hpp"
#include "fixture/soundfont.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the program itself as a child process to export one song, once per synthesizer, and
// compares each WAV with stored statistics. The test builds a game folder, a copy of the data and
// a SoundFont in a temporary folder; each case writes to its own OUT_ folder, and this function
// loads the resulting WAV as bytes for the statistics.
engine::Bytes ler(const fs::path& p) {
  const std::string t = fixture::ler_texto(p);
  return engine::Bytes(t.begin(), t.end());
}

TEST(ExportarDourado, MusicaCompletaFmESoundFont) {
  fixture::PastaTemporaria pasta;
  const fs::path raiz = pasta.caminho();
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz / "jogo"));
  fs::copy(fixture::pasta_data(), raiz / "dados", fs::copy_options::recursive);
  const std::string completa = std::to_string(fixture::kMusicaCompleta);
  // Must follow the copy: fs::copy without an overwrite option fails on a file that already
  // exists.
  fixture::gravar(raiz / "dados" / "som.json",
                  apoio_som::som_json({{"musicas", {{completa, "completa"}}}}));
  fixture::gravar(raiz / "gm.sf2", fixture::escrever_soundfont());

  struct Caso {
    std::string nome;
    std::vector<std::string> argumentos;
    // Empty for fm, where the search below matches any output.
    std::string saida;  // the program's standard output holds this line
  };
  for (const Caso& c : {Caso{"fm", {"--sintetizador", "fm"}, ""},
                        Caso{"soundfont",
                             {"--sintetizador", "soundfont", "--soundfont", "gm.sf2"},
                             "sound: SoundFont gm.sf2\n"}}) {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config",
                    "--jogo",
                    (raiz / "jogo").string(),
                    "--dados",
                    (raiz / "dados").string(),
                    "--exportar-som",
                    "OUT_" + c.nome,
                    "--exportar-musica",
                    completa};
    p.argumentos.insert(p.argumentos.end(), c.argumentos.begin(), c.argumentos.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.ambiente["MYRKOL_SOUNDFONT"] = std::nullopt;
    // The relative names gm.sf2 and OUT_ resolve against this folder.
    p.pasta = raiz;
    const auto r = fixture::executar(p);
    ASSERT_EQ(r.codigo, 0) << r.erro;
    // A fallback to the simple synthesizer prints a "sound:" line, so this catches the wrong
    // synthesizer even when the exit code is 0.
    EXPECT_EQ(r.erro.find("sound:"), std::string::npos) << r.erro;
    EXPECT_NE(r.saida.find(c.saida), std::string::npos) << r.saida;
    const auto wav = fixture::estatistica_wav(
        ler(raiz / ("OUT_" + c.nome) / "musicas" / (completa + "_completa.wav")));
    ASSERT_TRUE(wav) << wav.error();
    // A floor on the first channel, so a nearly silent export fails whatever the stored reference
    // says.
    EXPECT_GT(wav->rms[0], 0.005) << c.nome;
    const auto diferenca =
        fixture::diferenca_do_dourado_wav(*wav, "musica_" + completa + "_" + c.nome);
    // Holds a value only when the statistics differ; the message is dereferenced only on failure.
    EXPECT_FALSE(diferenca) << *diferenca;
  }
}

}  // namespace
