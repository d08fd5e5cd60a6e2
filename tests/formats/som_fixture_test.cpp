// The sound-bank writers of the fixture (effects, song headers, the SOUND bank) and the ids the
// synthetic installation takes from the data files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixture/ids_dos_dados.hpp"
#include "fixture/midi.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/som.hpp"

namespace {

using engine::Bytes;

// The effect's samples as the format defines them: from 128, each nibble's step added modulo 256.
std::vector<std::uint8_t> decodificar(const Bytes& efeito) {
  std::vector<std::uint8_t> s;
  std::uint8_t a = 128;
  // The first 16 bytes are the table of signed steps; samples start after them, so an effect of 16
  // bytes or fewer gives none. The loop bound also guarantees that each nibble finds its entry in
  // the table.
  for (std::size_t i = 16; i < efeito.size(); ++i) {
    // High nibble first. With steps 1 and -1 at indices 1 and 2, the byte 0x12 takes 128 to 129
    // and back to 128.
    for (const int n : {efeito[i] >> 4, efeito[i] & 0x0F}) {
      a = static_cast<std::uint8_t>(a + static_cast<std::int8_t>(efeito[n]));
      s.push_back(a);
    }
  }
  return s;
}

TEST(SomFixture, EfeitoDispostoComoOFormato) {
  const fixture::TabelaDeltas tabela{0, 1, -1, 0x7F, -128, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const std::vector<std::uint8_t> indices{1, 2, 3, 4, 15, 0};
  const Bytes e = fixture::escrever_efeito(tabela, indices);
  // 16 bytes of table and six indices packed two to a byte. Negative steps are stored in two's
  // complement, -1 as 0xFF and -128 as 0x80.
  ASSERT_EQ(e.size(), 19u);
  EXPECT_EQ(Bytes(e.begin(), e.begin() + 5), (Bytes{0, 1, 0xFF, 0x7F, 0x80}));
  EXPECT_EQ(Bytes(e.begin() + 16, e.end()), (Bytes{0x12, 0x34, 0xF0}));
}

// The encoder follows the decoder's wrap-around: from 200, step 0x7F reaches 71.
TEST(SomFixture, CodificacaoSegueODecodificador) {
  const fixture::TabelaDeltas tabela{0, 72, 0x7F, 1, -1, 2, -2, 4, -4, 8, -8, 16, -16, 32, -32, 64};
  // From 128, step 72 at index 1 reaches 200; then 200 + 127 = 327 wraps to 71 with index 2.
  EXPECT_EQ(fixture::codificar_efeito(std::vector<std::uint8_t>{200, 71}, tabela),
            (std::vector<std::uint8_t>{1, 2}));
  // An odd count gets one more step of the smallest magnitude.
  EXPECT_EQ(fixture::codificar_efeito(std::vector<std::uint8_t>{128}, tabela),
            (std::vector<std::uint8_t>{0, 0}));

  const auto amostras = fixture::tom(440, 100);
  ASSERT_EQ(amostras.size(), fixture::kTaxaEfeitos / 10);
  const auto decodificado = decodificar(fixture::efeito_de_amostras(amostras));
  // The decoded effect may be one sample longer, since two indices fill each byte and an odd count
  // is padded.
  ASSERT_GE(decodificado.size(), amostras.size());
  int erro = 0;
  for (std::size_t i = 0; i < amostras.size(); ++i)
    erro = std::max(erro, std::abs(decodificado[i] - amostras[i]));
  // With only 16 steps the encoder follows the wave approximately, so the check is on the largest
  // distance and not on equal samples.
  EXPECT_LE(erro, 12);
}

// A tone: silent at both ends, its peaks near the amplitude, and as many rising crossings of the
// middle as periods.
TEST(SomFixture, TonsEChirps) {
  // 200 ms at 44100 samples per second make 8820, and 441 Hz gives 88.2 periods in that time.
  // Amplitude 100 around 128 puts the peaks near 228 and 28, just beyond the limits checked.
  const auto t = fixture::tom(441, 200, 44100, 0, 100);
  ASSERT_EQ(t.size(), 8820u);
  EXPECT_NEAR(t.front(), 128, 1);
  EXPECT_NEAR(t.back(), 128, 2);
  EXPECT_GE(*std::ranges::max_element(t), 226);
  EXPECT_LE(*std::ranges::min_element(t), 30);
  const auto subidas = [](const std::vector<std::uint8_t>& s, std::size_t de, std::size_t ate) {
    int n = 0;
    // Starts at de + 1 because each test reads the sample before. Only a passage from below 128 to
    // 128 or more counts, so a wave adds one per period.
    for (std::size_t i = de + 1; i < ate; ++i) n += s[i - 1] < 128 && s[i] >= 128 ? 1 : 0;
    return n;
  };
  EXPECT_NEAR(subidas(t, 0, t.size()), 88, 1);
  // With 800 as the fourth argument the pitch rises, so the last quarter of the second must hold
  // more periods than the first.
  const auto chirp = fixture::tom(200, 1000, 8000, 800);
  EXPECT_LT(subidas(chirp, 0, 2000), subidas(chirp, 6000, 8000));
}

TEST(SomFixture, CabecalhoDeMusica) {
  // Nine 16-bit words, high byte first. The first word is the id given, and -12 goes into the
  // fourth as 0xFFF4.
  EXPECT_EQ(fixture::cabecalho_musica(0x1234, -12),
            (Bytes{0x12, 0x34, 0, 0, 0, 0, 0xFF, 0xF4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(fixture::cabecalho_musica({1, 2, 3, 4, 5, 6, 7, 8, 0xABCD}),
            (Bytes{0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0xAB, 0xCD}));
}

TEST(SomFixture, BancoDeSons) {
  // Song 10010 is in the result although only 11020 was asked for. The comparison below also fixes
  // the order: effects first, then each song's header followed by its MIDI data.
  const auto objetos = fixture::objetos_sound({1, 29}, {11020});
  std::vector<std::pair<int, int>> chaves;
  for (const auto& o : objetos) chaves.emplace_back(o.tipo, o.id);
  // Flipping the top bit keeps the two ids apart and can be undone: 10010 becomes 42778.
  const int midi_10010 = 10010 ^ 0x8000;
  const int midi_11020 = 11020 ^ 0x8000;
  EXPECT_EQ(chaves,
            (std::vector<std::pair<int, int>>{
                {5, 1}, {5, 29}, {18, 10010}, {20, midi_10010}, {18, 11020}, {20, midi_11020}}));
  EXPECT_EQ(fixture::id_midi_da_musica(10010), midi_10010);
  for (const auto& o : objetos) {
    if (o.tipo == 18) {
      ASSERT_EQ(o.dados.size(), 18u);
      // A header's first word is the id of its MIDI object, so the link from type 18 to type 20
      // must hold for each song.
      EXPECT_EQ((o.dados[0] << 8) | o.dados[1], fixture::id_midi_da_musica(o.id));
    }
    if (o.tipo == 20) {
      EXPECT_EQ(Bytes(o.dados.begin(), o.dados.begin() + 4), (Bytes{'M', 'T', 'h', 'd'}));
    }
    if (o.tipo == 5) {
      EXPECT_GT(o.dados.size(), 16u + 400);  // tens of milliseconds
      EXPECT_EQ(o.dados, fixture::efeito_do_jogo(o.id));
    }
  }
  // Effects differ by id: pitch and length follow it.
  EXPECT_NE(fixture::efeito_do_jogo(1), fixture::efeito_do_jogo(2));
}

// Every synthetic effect decodes to a tone that stays within its amplitude (70) and a small
// tracking error: the steps keep up with the wave, never wrapping around.
TEST(SomFixture, EfeitosDoJogoSeguemOTom) {
  for (std::uint16_t id = 0; id < 100; ++id) {
    const auto s = decodificar(fixture::efeito_do_jogo(id));
    // The limits are 46 and 210. A step that wrapped past 0 or 255 would land near the opposite
    // end of the range, outside them.
    EXPECT_GE(*std::ranges::min_element(s), 128 - 70 - 12) << id;
    EXPECT_LE(*std::ranges::max_element(s), 128 + 70 + 12) << id;
  }
}

// A data folder with each rule of the walk once.
TEST(SomFixture, IdsDosDados) {
  fixture::PastaTemporaria pasta;
  // Most numbers here are traps: the nested list, the time in ms, the volume, the count of frames
  // and the section with a leading underscore must add no id. The base 20007 with 3 variations
  // stands for 20007, 20008 and 20009.
  fixture::gravar(pasta.caminho() / "a.json", R"({
    "sons": {"erro": 1, "latidos": [5, 6], "menino_casa_quando": [[0, 21]], "nada": null},
    "regras": {"som_vazio": 2, "espera_som_ms": 500, "comida_somar_ate": 3},
    "musicas": {"morte_base": 20007, "morte_variacoes": 3, "renascer": 11005},
    "animacao": {"quadros_morte_frente_musica": 64, "morte_para_com_musica": true},
    "fim": {"musica_vitoria": 11020, "volume_musica": 1},
    "_sons": {"x": 99}
  })");
  // In "musicas" the song is the key, so "3" counts and "x" is skipped, while "tema_ninho" lists
  // its song as a value.
  fixture::gravar(pasta.caminho() / "som.json", R"({
    "musicas": {"3": "tema", "x": "nao"}, "tema_ninho": {"musicas": [7], "intervalo_ms": 60000},
    "taxa_efeitos": 11025, "canal_percussao": 10
  })");
  // Ids come in several shapes: [256, 258] is a whole range, 257 included, and [[600, 601], -100]
  // moves each id of its list, giving 500 and 501.
  fixture::gravar(pasta.caminho() / "ajuda_contexto.json", R"({
    "botoes_ajuda": [{"objeto": "x", "contexto": 40}], "botoes_janela": [[770, 41]],
    "janelas": {"5": 900}, "objetos_proprios": [[256, 258]], "deslocados": [[[600, 601], -100]],
    "contexto_marcadores": 77, "contexto_funcao": [10, 11], "contexto_indice": 2
  })");
  // Command names are read as hexadecimal, with or without the prefix, and one that is not a
  // number, such as "zz", is passed over.
  fixture::gravar(
      pasta.caminho() / "barra_menus.json",
      R"({"comandos": {"FD01": "novo", "0x0XFD02": "sair", "zz": "x"}, "musica_novo": 12})");
  fixture::gravar(pasta.caminho() / "notas.txt", "not read");
  const auto ids = fixture::ids_dos_dados(pasta.caminho());
  ASSERT_TRUE(ids.has_value()) << ids.error();
  EXPECT_EQ(ids->efeitos, (std::set<std::uint16_t>{1, 2, 5, 6}));
  EXPECT_EQ(ids->musicas, (std::set<std::uint16_t>{3, 7, 12, 11005, 11020, 20007, 20008, 20009}));
  EXPECT_EQ(ids->contextos, (std::set<std::uint32_t>{2, 10, 11, 40, 41, 77, 256, 257, 258, 500, 501,
                                                     900, 0xFD01, 0xFD02}));
  EXPECT_EQ(ids->contextos_indice, std::set<std::uint32_t>{2});

  // One unreadable file makes the whole result an error that names it, even though the other files
  // in the folder are still good.
  fixture::gravar(pasta.caminho() / "b.json", "{not json");
  EXPECT_EQ(fixture::ids_dos_dados(pasta.caminho()).error(), "b.json: not JSON");
}

TEST(SomFixture, IdsDoProjeto) {
  const auto ids = fixture::ids_do_projeto();
  ASSERT_TRUE(ids.has_value()) << ids.error();
  // Checks only that these ids are present, so new songs or effects in the project's data do not
  // break the test.
  for (const int m : {11002, 11003, 11020, 11021, 20007})
    EXPECT_TRUE(ids->musicas.contains(static_cast<std::uint16_t>(m))) << m;
  for (const int e : {1, 29, 44})
    EXPECT_TRUE(ids->efeitos.contains(static_cast<std::uint16_t>(e))) << e;
}

}  // namespace
