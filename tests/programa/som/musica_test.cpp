// A song id to its events: from the bank through the header, from files through `musicas`, and
// what is not played or cannot be read.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "apoio.hpp"
#include "fixture/instalacao.hpp"
#include "som/config.hpp"
#include "som/musica.hpp"

namespace {

using apoio_som::Json;
using programa::som::Ausente;
using programa::som::EventoMidi;
using programa::som::Falha;
using programa::som::MusicaCarregada;

// Headers: 10001 → MIDI 500 transposed -12; 10004 of 17 bytes; 10005 → missing MIDI 502;
// 10006 → MIDI 501 that is no MIDI. MUSICAS/tema.mid holds note 62.
class Musicas : public testing::Test {
 protected:
  void SetUp() override {
    // A valid header for MIDI 500, cut to 17 bytes, is one short of the 18 the loader expects, so
    // 10004 fails on length before its MIDI id matters.
    auto curto = apoio_som::cabecalho(0);
    curto.resize(17);
    inst_.banco("SOUND", {{.tipo = 18, .id = 10001, .dados = apoio_som::cabecalho(500, -12)},
                          {.tipo = 20, .id = 500, .dados = apoio_som::smf_nota(60, 100, 96)},
                          {.tipo = 18, .id = 10004, .dados = curto},
                          {.tipo = 18, .id = 10005, .dados = apoio_som::cabecalho(502)},
                          {.tipo = 18, .id = 10006, .dados = apoio_som::cabecalho(501)},
                          {.tipo = 20, .id = 501, .dados = engine::Bytes{'M', 'T', 'h', 'd'}}});
    inst_.arquivo_do_jogo("MUSICAS/tema.mid", apoio_som::smf_nota(62, 90, 192));
    // Kept outside MUSICAS, so it is found only when the configured folder is empty, as in the
    // case for id 8.
    inst_.arquivo_do_jogo("raiz.mid", apoio_som::smf_nota(64, 90, 192));
    auto hub = inst_.recursos({"SOUND"});
    // A fatal failure here makes GoogleTest skip the test body, so the tests can dereference hub_
    // unchecked.
    ASSERT_TRUE(hub) << hub.error();
    hub_.emplace(std::move(*hub));
  }

  // Sends the changes through JSON text and the real config parser, so each case also depends on
  // ler_json accepting its keys.
  MusicaCarregada carregar(const Json& mudancas, std::uint16_t id) {
    const auto config = programa::ConfigSom::ler_json(Json::parse(apoio_som::som_json(mudancas)));
    // EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one.
    EXPECT_TRUE(config) << config.error();
    return programa::som::musica_para_eventos(*hub_, *config, id);
  }

  fixture::Instalacao inst_;
  // Optional because it can only be filled once SetUp has built the installation; declared after
  // inst_, it is destroyed first.
  std::optional<engine::recursos::Recursos> hub_;
};

TEST_F(Musicas, DoBancoDeArquivosEAusentes) {
  const Json arquivos = {{"fonte_musica", "arquivos"},
                         {"exigir_cabecalho", false},
                         {"musicas", {{"10001", "tema"}, {"7", "tema"}, {"8", "raiz"}}}};
  Json exigente = arquivos;
  exigente["exigir_cabecalho"] = true;
  Json sem_pasta = arquivos;
  sem_pasta["pasta_musicas"] = "";
  using E = std::vector<EventoMidi>;
  struct Caso {
    Json config;
    std::uint16_t id;
    // Variant equality needs the same alternative as well as equal contents, so an Ausente never
    // matches a Falha with the same text.
    MusicaCarregada esperado;
  };
  // Song 10001 from files stays at note 62 despite its header's -12, while the bank's 60 becomes
  // 48. With the files config, 10004 is in no table either, yet the result is the header's length
  // error: the header is checked first.
  for (const Caso& c : {
           // The bank's data with the header's transposition.
           Caso{Json::object(), 10001, E{{0, 0x90, 48, 100}, {0.5, 0x80, 48, 0}}},
           Caso{Json::object(), 10002, Ausente{"music 10002: no type 18 header"}},
           Caso{Json::object(), 10004, Falha{"music header has 17 bytes (expected 18)"}},
           Caso{Json::object(), 10005, Falha{"object not found: type 20 id 502"}},
           Caso{Json::object(), 10006, Falha{"music 10006: not MIDI (missing MThd)"}},
           // Files: untransposed, with or without a header.
           Caso{arquivos, 10001, E{{0, 0x90, 62, 90}, {1.0, 0x80, 62, 0}}},
           Caso{arquivos, 7, E{{0, 0x90, 62, 90}, {1.0, 0x80, 62, 0}}},
           Caso{sem_pasta, 8, E{{0, 0x90, 64, 90}, {1.0, 0x80, 64, 0}}},
           Caso{exigente, 7, Ausente{"music 7: no type 18 header"}},
           Caso{arquivos, 9, Ausente{"music 9: not in the 'musicas' table"}},
           Caso{arquivos, 10004, Falha{"music header has 17 bytes (expected 18)"}},
       }) {
    EXPECT_EQ(carregar(c.config, c.id), c.esperado) << c.config.dump() << " " << c.id;
  }
  // A file that is not there passes the hub's text on.
  const auto falta =
      carregar({{"fonte_musica", "arquivos"}, {"musicas", {{"10001", "nada"}}}}, 10001);
  ASSERT_TRUE(std::holds_alternative<Falha>(falta));
  // Only the path is compared: it shows that the folder and the .mid extension were added to the
  // table's bare name.
  EXPECT_NE(std::get<Falha>(falta).texto.find("MUSICAS/nada.mid"), std::string::npos)
      << std::get<Falha>(falta).texto;
}

TEST_F(Musicas, ExistentesNoIntervalo) {
  // Headers alone count: 10005 and 10006 are listed although neither can be played.
  EXPECT_EQ(programa::som::musicas_existentes(*hub_, 10000, 20999),
            (std::vector<std::uint16_t>{10001, 10004, 10005, 10006}));
  // The lower bound need not exist, and the upper one is included.
  EXPECT_EQ(programa::som::musicas_existentes(*hub_, 10002, 10004),
            (std::vector<std::uint16_t>{10004}));
  // 65535 is the largest 16-bit id, where a 16-bit counter stepping past the end would wrap to 0
  // and never finish.
  EXPECT_TRUE(programa::som::musicas_existentes(*hub_, 65535, 65535).empty());
}

}  // namespace
