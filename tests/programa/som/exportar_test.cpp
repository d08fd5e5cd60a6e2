// `myrkol --exportar-som OUT` on the synthetic game folder (its SOUND bank holds no sound), with
// a mod supplying effect 7 and song 10001: the files, their sizes and bytes, the lines, and how
// the export stops or goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace {

namespace fs = std::filesystem;
using apoio_som::Json;
using engine::Bytes;

Bytes ler(const fs::path& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool tem(const std::string& texto, const std::string& linha) {
  const auto l = fixture::linhas(texto);
  return std::ranges::find(l, linha) != l.end();
}

// C4 on channel 1 for 0.5 s (96 ticks at the default tempo).
Bytes do_central() {
  fixture::Smf f{.formato = 0, .divisao = 96};
  f.trilhas.push_back(
      {{fixture::EventoSmf::nota(0, 1, 60, 100), fixture::EventoSmf::nota_off(96, 1, 60)}});
  return fixture::escrever_smf(f);
}

// The synthetic game with a SOUND bank that holds no sound, the shipped data with its own
// som.json, and mod `m` holding effect 7 (+1, +1, +1, -1 from 128) and song 10001 (header → MIDI
// 500: C4 for 0.5 s).
class Exportar : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz() / "jogo"));
    fixture::gravar_banco(raiz() / "jogo", "SOUND", {{.tipo = 255, .id = 0, .dados = {0}}});
    fs::copy(fixture::pasta_data(), raiz() / "dados", fs::copy_options::recursive);
    const std::vector<std::uint8_t> passos{1, 1, 1, 8};  // +1, +1, +1, -1 in the default table
    mod_.manifesto("m")
        .objeto(5, 7, fixture::escrever_efeito(fixture::kTabelaDeltas, passos))
        .objeto(18, 10001, fixture::cabecalho_musica(500))
        .objeto(20, 500, do_central());
    som_json(Json::object());
  }

  fs::path raiz() const { return pasta_.caminho(); }

  void som_json(const Json& mudancas) {
    Json base = {{"musicas", {{"10001", "tema"}}}};
    for (const auto& [k, v] : mudancas.items()) base[k] = v;
    fixture::gravar(raiz() / "dados" / "som.json", apoio_som::som_json(base));
  }

  fixture::Execucao myrkol(const std::vector<std::string>& args) const {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config",
                    "--jogo",
                    (raiz() / "jogo").string(),
                    "--dados",
                    (raiz() / "dados").string(),
                    "--mods",
                    (raiz() / "mods").string()};
    p.argumentos.insert(p.argumentos.end(), args.begin(), args.end());
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.ambiente["MYRKOL_SOUNDFONT"] = std::nullopt;
    p.pasta = raiz();
    return fixture::executar(p);
  }

  fixture::PastaTemporaria pasta_;
  fixture::ModInstalado mod_{raiz() / "mods" / "m"};
};

TEST_F(Exportar, EfeitosEMusicaDoMod) {
  som_json({{"bloco_efeitos", 3}});
  const auto r = myrkol({"--exportar-som", "OUT"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_TRUE(tem(r.saida, "1 effects in OUT/efeitos")) << r.saida;
  EXPECT_TRUE(tem(r.saida, "OUT/musicas/10001_tema.wav (2.5 s)")) << r.saida;

  const Bytes efeito = ler(raiz() / "OUT" / "efeitos" / "efeito_007.wav");
  ASSERT_EQ(efeito.size(), 48u);
  EXPECT_EQ(Bytes(efeito.begin() + 44, efeito.end()), (Bytes{0x81, 0x82, 0x83, 0x82}));
  EXPECT_EQ(efeito[24] | (efeito[25] << 8), 11025);
  // Cut to one block of 3: 3 samples and the pad byte.
  const Bytes tocado = ler(raiz() / "OUT" / "efeitos_tocados" / "efeito_007.wav");
  ASSERT_EQ(tocado.size(), 48u);
  EXPECT_EQ(tocado[40], 3);
  EXPECT_EQ(Bytes(tocado.begin() + 44, tocado.end()), (Bytes{0x81, 0x82, 0x83, 0}));

  // 22 renders of 1,024 frames until the note-off went out, then the 88,200-frame tail.
  const Bytes musica = ler(raiz() / "OUT" / "musicas" / "10001_tema.wav");
  ASSERT_EQ(musica.size(), 442'956u);
  EXPECT_EQ(musica[22], 2);
  EXPECT_EQ(musica[34], 16);
  // Sound while the note holds, silence at the end of the tail.
  const auto amostra = [&](std::size_t quadro) {
    const std::size_t p = 44 + 4 * quadro;
    return static_cast<std::int16_t>(musica[p] | (musica[p + 1] << 8));
  };
  int maior = 0;
  for (std::size_t q = 1000; q < 20000; ++q) maior = std::max(maior, std::abs(int{amostra(q)}));
  EXPECT_GT(maior, 1000);
  EXPECT_EQ(amostra(110'727), 0);
}

TEST_F(Exportar, SoUmaMusica) {
  som_json({{"bloco_efeitos", 3}});
  const auto r = myrkol({"--exportar-som", "OUT", "--exportar-musica", "10001"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_TRUE(tem(r.saida, "0 effects in OUT/efeitos")) << r.saida;
  EXPECT_TRUE(fs::is_empty(raiz() / "OUT" / "efeitos"));
  EXPECT_FALSE(fs::exists(raiz() / "OUT" / "efeitos_tocados"));
  EXPECT_TRUE(fs::exists(raiz() / "OUT" / "musicas" / "10001_tema.wav"));
  // A song not on the list: nothing rendered.
  const auto outra = myrkol({"--exportar-som", "OUT2", "--exportar-musica", "10002"});
  ASSERT_EQ(outra.codigo, 0) << outra.erro;
  EXPECT_TRUE(fs::is_empty(raiz() / "OUT2" / "musicas"));
}

TEST_F(Exportar, FalhaDaMusicaParaOsArquivosFicam) {
  mod_.objeto(20, 500, Bytes(40, 'x'));
  const auto r = myrkol({"--exportar-som", "OUT"});
  EXPECT_EQ(r.codigo, 1);
  EXPECT_TRUE(tem(r.erro, "error: music 10001: not MIDI (missing MThd)")) << r.erro;
  EXPECT_TRUE(fs::exists(raiz() / "OUT" / "efeitos" / "efeito_007.wav"));
  EXPECT_FALSE(fs::exists(raiz() / "OUT" / "musicas" / "10001_tema.wav"));
}

// Lines for what is not exported; the export goes on.
TEST_F(Exportar, MusicasNaoExportadas) {
  // 0x0FFFFFFF ticks at 16.7 s a quarter note and 1 tick a quarter: 40 bytes of MIDI.
  fixture::Smf longa{.formato = 0, .divisao = 1};
  longa.trilhas.push_back(
      {{fixture::EventoSmf::tempo(0, 0xFFFFFF), fixture::EventoSmf::nota(0x0FFFFFFF, 1, 60, 1)}});
  const Bytes bytes = fixture::escrever_smf(longa);
  ASSERT_EQ(bytes.size(), 40u);
  mod_.objeto(20, 501, bytes);
  mod_.objeto(18, 10003, fixture::cabecalho_musica(501));
  som_json({{"musicas", {{"10001", "../fora"}, {"10002", "x"}, {"10003", "longa"}}}});
  const auto r = myrkol({"--exportar-som", "OUT"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_TRUE(tem(r.erro, "music 10001: '../fora' is not a plain file name: not exported"))
      << r.erro;
  EXPECT_TRUE(tem(r.saida,
                  "music 10002: no type 18 header: not exported (the original does not "
                  "play it)"))
      << r.saida;
  EXPECT_TRUE(tem(r.erro, "music 10003: longer than 67108864 frames: not exported")) << r.erro;
  EXPECT_TRUE(fs::is_empty(raiz() / "OUT" / "musicas"));
  EXPECT_FALSE(fs::exists(raiz() / "OUT" / "fora.wav"));
  EXPECT_FALSE(fs::exists(raiz() / "OUT" / "musicas" / "10001_.."));
}

TEST_F(Exportar, ConfiguracoesRecusadas) {
  struct Caso {
    Json mudancas;
    std::string erro;
  };
  for (const Caso& c : {
           Caso{{{"taxa_saida", 0}}, "error: som.json: taxa_saida 0 outside 1..384000"},
           Caso{{{"cauda_exportacao_s", 10000}},
                "error: som.json: cauda_exportacao_s \u00d7 taxa_saida = 441000000 frames (at most "
                "67108864)"},
       }) {
    som_json(c.mudancas);
    const auto r = myrkol({"--exportar-som", "OUT"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(tem(r.erro, c.erro)) << r.erro;
    EXPECT_FALSE(fs::exists(raiz() / "OUT"));
  }
  // A negative tail renders none.
  som_json({{"cauda_exportacao_s", -3}});
  const auto r = myrkol({"--exportar-som", "OUT"});
  ASSERT_EQ(r.codigo, 0) << r.erro;
  EXPECT_EQ(ler(raiz() / "OUT" / "musicas" / "10001_tema.wav").size(), 44u + 22 * 1024 * 4);
}

}  // namespace

namespace {

// Song 10010 of the synthetic installation (two tracks, four program families, percussion, a
// bend, the controllers and a tempo change) through the export with the simple synthesizer: its
// statistics are pinned. A held program-100 note at velocity 127 reaches the levels the
// synthesizer's constants give.
TEST(ExportarDourado, MusicaCompletaENotaSustentada) {
  fixture::PastaTemporaria pasta;
  const fs::path raiz = pasta.caminho();
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(raiz / "jogo"));
  fs::copy(fixture::pasta_data(), raiz / "dados", fs::copy_options::recursive);
  const std::string completa = std::to_string(fixture::kMusicaCompleta);
  fixture::gravar(raiz / "dados" / "som.json",
                  apoio_som::som_json({{"musicas", {{completa, "completa"}, {"10002", "seno"}}}}));
  fixture::Smf seno{.formato = 0, .divisao = 96};
  seno.trilhas.push_back(
      {{fixture::EventoSmf::programa(0, 1, 100), fixture::EventoSmf::nota(0, 1, 69, 127),
        fixture::EventoSmf::nota_off(384, 1, 69)}});
  fixture::ModInstalado(raiz / "mods" / "m")
      .manifesto("m")
      .objeto(18, 10002, fixture::cabecalho_musica(502))
      .objeto(20, 502, fixture::escrever_smf(seno));

  for (const std::string& id : {completa, std::string("10002")}) {
    fixture::ProcessoFilho p;
    p.programa = MYRKOL_PROGRAMA;
    p.argumentos = {"--sem-config",
                    "--jogo",
                    (raiz / "jogo").string(),
                    "--dados",
                    (raiz / "dados").string(),
                    "--mods",
                    (raiz / "mods").string(),
                    "--exportar-som",
                    "OUT",
                    "--exportar-musica",
                    id};
    p.ambiente["MYRKOL_DIR"] = std::nullopt;
    p.ambiente["MYRKOL_SOUNDFONT"] = std::nullopt;
    p.pasta = raiz;
    const auto r = fixture::executar(p);
    ASSERT_EQ(r.codigo, 0) << r.erro;
  }

  const auto dourada =
      fixture::estatistica_wav(ler(raiz / "OUT" / "musicas" / (completa + "_completa.wav")));
  ASSERT_TRUE(dourada) << dourada.error();
  const auto diferenca = fixture::diferenca_do_dourado_wav(*dourada, "musica_" + completa);
  EXPECT_FALSE(diferenca) << *diferenca;

  // Two seconds held: the steady part from 0.1 s to 1.9 s.
  Bytes wav = ler(raiz / "OUT" / "musicas" / "10002_seno.wav");
  ASSERT_GT(wav.size(), 44u + 4 * 88200);
  Bytes estavel(wav.begin(), wav.begin() + 44);
  estavel.insert(estavel.end(), wav.begin() + 44 + 4 * 4410, wav.begin() + 44 + 4 * 83790);
  const std::uint32_t n = 4 * (83790 - 4410);  // the data size of the cut
  for (int i = 0; i < 4; ++i) estavel[40 + i] = static_cast<std::uint8_t>(n >> (8 * i));
  const auto seno_estavel = fixture::estatistica_wav(estavel);
  ASSERT_TRUE(seno_estavel) << seno_estavel.error();
  for (std::size_t c = 0; c < 2; ++c) {
    EXPECT_NEAR(seno_estavel->rms[c], 0.0787, 1e-4) << c;
    EXPECT_LE(seno_estavel->pico[c], 0.1114) << c;
  }
}

}  // namespace
