// The synthetic game folder, opened through the resource hub as the program opens it: the menu
// object, every named effect and song in the sound bank, the help file, and a text for every
// message and string list the data files name.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixture/ajuda.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/ids_dos_dados.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/menu.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/som.hpp"
#include "formats/banco.hpp"
#include "formats/hlp/hlp.hpp"
#include "recursos/recursos.hpp"

namespace {

// Compares what the hub reads back with what the fixture's own generators give for the same ids,
// so writing the folder and opening its banks are checked together.
TEST(PastaDoJogoFixture, MenuSonsEAjuda) {
  fixture::PastaTemporaria pasta;
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho()).has_value());
  const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
  // The mods path is nullopt, so no mod can stand in for an object missing from the game folder.
  auto hub = engine::recursos::Recursos::novo(pasta.caminho(), bancos, fixture::pasta_data(),
                                              std::nullopt, {});
  ASSERT_TRUE(hub.has_value()) << hub.error();

  const auto menu = hub->objeto(fixture::kIdMenuDoJogo, 6);
  ASSERT_TRUE(menu.has_value()) << menu.error();
  EXPECT_EQ(*menu, fixture::objeto_menu_do_jogo().dados);

  const auto ids = fixture::ids_do_projeto();
  ASSERT_TRUE(ids.has_value()) << ids.error();
  // Effects are objects of kind 5. The ids come from the project's data files, so a newly named
  // effect is checked without a change here.
  for (const auto id : ids->efeitos) {
    const auto e = hub->objeto_do_banco("SOUND", id, 5);
    ASSERT_TRUE(e.has_value()) << id << ": " << e.error();
    EXPECT_EQ(*e, fixture::efeito_do_jogo(id));
  }
  auto musicas = ids->musicas;
  // Added to a copy of the ids, so this song is checked whether or not the data files name it. In
  // a set a second insertion changes nothing.
  musicas.insert(fixture::kMusicaCompleta);
  for (const auto id : musicas) {
    const auto c = hub->objeto_do_banco("SOUND", id, 18);
    ASSERT_TRUE(c.has_value()) << id << ": " << c.error();
    // A song takes two steps: the object of kind 18 starts with the id of its MIDI object, high
    // byte first, and that object has kind 20. Bytes 0x01 and 0x2C, for example, lead to 20/300.
    const auto midi = static_cast<std::uint16_t>(((*c)[0] << 8) | (*c)[1]);
    const auto m = hub->objeto_do_banco("SOUND", midi, 20);
    ASSERT_TRUE(m.has_value()) << id << ": " << m.error();
    EXPECT_EQ(*m, fixture::escrever_smf(fixture::musica_do_jogo(id)));
  }

  const auto hlp = hub->ler_arquivo_do_jogo(fixture::kArquivoAjuda);
  ASSERT_TRUE(hlp.has_value()) << hlp.error();
  EXPECT_EQ(*hlp, fixture::ajuda_do_jogo(
                      {.contextos_indice = ids->contextos_indice, .contextos = ids->contextos}));
  // Equal bytes show only that the file was stored as generated. This also checks that the help
  // reader accepts its container.
  EXPECT_TRUE(engine::formats::hlp::ler_conteiner(*hlp).has_value());
}

// Each writer of the folder picks its own ids: two objects of one kind and id, in one bank or in
// two, would let one hide the other.
TEST(PastaDoJogoFixture, CadaObjetoUmaVez) {
  // Reads the records straight from the banks, because the hub would return the first match and
  // never show the second.
  fixture::PastaTemporaria pasta;
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho()).has_value());
  // Maps kind and id to the bank where the pair was first seen. One map serves the three banks, so
  // a repeat is found within a bank and across banks.
  std::map<std::pair<std::uint8_t, std::uint16_t>, std::string> vistos;
  for (const std::string nome : {"SHARED", "TERVOLD", "SOUND"}) {
    const auto b = engine::formats::banco::BancoObjetos::abrir(pasta.caminho() / nome);
    ASSERT_TRUE(b.has_value()) << b.error();
    for (const auto& r : b->registros) {
      // When the key is already there, emplace leaves the old value alone, so onde still names the
      // first bank for the message.
      const auto [onde, novo] = vistos.emplace(std::pair{r.chave.tipo, r.chave.id}, nome);
      EXPECT_TRUE(novo) << r.chave.texto() << " in " << onde->second << " and " << nome;
    }
  }
}

// Goes from the ids found in the data files to the lists in the banks, so an id that is named but
// has no text fails here.
TEST(PastaDoJogoFixture, TextoParaCadaMensagemELista) {
  fixture::PastaTemporaria pasta;
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho()).has_value());
  const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
  auto hub = engine::recursos::Recursos::novo(pasta.caminho(), bancos, fixture::pasta_data(),
                                              std::nullopt, {});
  ASSERT_TRUE(hub.has_value()) << hub.error();
  const auto ids = fixture::ids_do_projeto();
  ASSERT_TRUE(ids.has_value()) << ids.error();
  // The messages the run log prints: the yellow ant's deaths, the census, the lessons.
  for (const int m : {10010, 10011, 10015, 10032, 10040, 10056, 10100})
    EXPECT_TRUE(ids->mensagens.contains(static_cast<std::uint16_t>(m))) << m;
  // Each message is a string list with exactly one text. The size is asserted before linhas[0] is
  // read.
  for (const auto& [id, texto] : ids->mensagens) {
    const auto linhas = hub->lista_de_textos(id);
    ASSERT_EQ(linhas.size(), 1u) << id;
    EXPECT_EQ(std::string(linhas[0].begin(), linhas[0].end()), texto) << id;
  }
  // The balloons' lists hold the balloon texts.
  std::set<std::uint16_t> falas;
  // Collects the ids of the balloon lists, which hold real balloon texts rather than the generated
  // names compared below.
  for (const auto& o : fixture::listas_de_falas(
           *engine::rules::baloes::ler_texto(fixture::dado_distribuido("baloes.json"))))
    falas.insert(o.id);
  EXPECT_TRUE(ids->listas.contains(1010));
  for (const auto& [id, lista] : ids->listas) {
    // Balloon lists are skipped for that reason, and ids that are also messages because the loop
    // above has already checked them.
    if (falas.contains(id) || ids->mensagens.contains(id)) continue;
    const auto linhas = hub->lista_de_textos(id);
    // A list may be longer than needed but not shorter: the names below are looked up by index.
    ASSERT_GE(linhas.size(), lista.tamanho) << id;
    for (const auto& [i, texto] : lista.nomes)
      EXPECT_EQ(std::string(linhas[i].begin(), linhas[i].end()), texto) << id << " " << i;
  }
}

// Which keys name a message or a string list, on a small data folder.
TEST(PastaDoJogoFixture, TextosAchadosNosDados) {
  fixture::PastaTemporaria pasta;
  fixture::gravar(pasta.caminho() / "a.json", R"({
    "mensagens": {"fome": 7, "pares": [8, 9], "musica_fim": 11, "faixa": {"lista": 50, "indice": 3}},
    "regras": {"mensagem_morta": 12, "intervalo_mensagem_ms": 55},
    "conselhos": {"lista": 51, "licoes": [{"n": 4, "texto": 13, "texto_se_temp": 14}]},
    "status": {"lista": 52, "indice_na": 0, "indices_titulo": [40, 41], "lista_tipos": 53},
    "exame": {"mensagens": {"lista": 54, "a": 0}},
    "quadro": {"texto": {"lista": 50, "primeiro": 60}}
  })");
  // Not every number under "mensagens" is a message: 11, under musica_fim, is left out, and so is
  // the interval 55. The array gives numbered names, "pares 1" and "pares 2", and underscores in
  // keys become spaces.
  const auto ids = fixture::ids_dos_dados(pasta.caminho());
  ASSERT_TRUE(ids.has_value()) << ids.error();
  EXPECT_EQ(ids->mensagens, (std::map<std::uint16_t, std::string>{{7, "fome"},
                                                                  {8, "pares 1"},
                                                                  {9, "pares 2"},
                                                                  {12, "mensagem morta"},
                                                                  {13, "licao 4"},
                                                                  {14, "licao 4 depois"}}));
  ASSERT_EQ(ids->listas.size(), 5u);
  // List 50 is named twice, with the index 3 and with the start 60. The size follows the higher
  // need, the entries counted from 60, while the one name kept is that of index 3.
  EXPECT_EQ(ids->listas.at(50).tamanho, 60u + fixture::kEntradasPorLista);
  EXPECT_EQ(ids->listas.at(50).nomes, (std::map<std::uint32_t, std::string>{{3, "faixa"}}));
  EXPECT_EQ(ids->listas.at(51).tamanho, fixture::kEntradasPorLista);
  // The highest index named for this list is 41, so it needs 42 entries.
  EXPECT_EQ(ids->listas.at(52).tamanho, 42u);
  EXPECT_EQ(ids->listas.at(52).nomes,
            (std::map<std::uint32_t, std::string>{
                {0, "indice na"}, {40, "indices titulo"}, {41, "indices titulo"}}));
  EXPECT_TRUE(ids->listas.contains(53));
  // The list is found under "mensagens" of another block, but its neighbour "a": 0 names no entry
  // in it.
  EXPECT_TRUE(ids->listas.at(54).nomes.empty());
}

}  // namespace
