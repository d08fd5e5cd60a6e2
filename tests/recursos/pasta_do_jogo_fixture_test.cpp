// The synthetic game folder, opened through the resource hub as the program opens it: the menu
// object, every named effect and song in the sound bank, and the help file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture/ajuda.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/ids_dos_dados.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/menu.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/som.hpp"
#include "formats/hlp/hlp.hpp"
#include "recursos/recursos.hpp"

namespace {

TEST(PastaDoJogoFixture, MenuSonsEAjuda) {
  fixture::PastaTemporaria pasta;
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho()).has_value());
  const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
  auto hub = engine::recursos::Recursos::novo(pasta.caminho(), bancos, fixture::pasta_data(),
                                              std::nullopt, {});
  ASSERT_TRUE(hub.has_value()) << hub.error();

  const auto menu = hub->objeto(fixture::kIdMenuDoJogo, 6);
  ASSERT_TRUE(menu.has_value()) << menu.error();
  EXPECT_EQ(*menu, fixture::objeto_menu_do_jogo().dados);

  const auto ids = fixture::ids_do_projeto();
  ASSERT_TRUE(ids.has_value()) << ids.error();
  for (const auto id : ids->efeitos) {
    const auto e = hub->objeto_do_banco("SOUND", id, 5);
    ASSERT_TRUE(e.has_value()) << id << ": " << e.error();
    EXPECT_EQ(*e, fixture::efeito_do_jogo(id));
  }
  auto musicas = ids->musicas;
  musicas.insert(fixture::kMusicaCompleta);
  for (const auto id : musicas) {
    const auto c = hub->objeto_do_banco("SOUND", id, 18);
    ASSERT_TRUE(c.has_value()) << id << ": " << c.error();
    const auto midi = static_cast<std::uint16_t>(((*c)[0] << 8) | (*c)[1]);
    const auto m = hub->objeto_do_banco("SOUND", midi, 20);
    ASSERT_TRUE(m.has_value()) << id << ": " << m.error();
    EXPECT_EQ(*m, fixture::escrever_smf(fixture::musica_do_jogo(id)));
  }

  const auto hlp = hub->ler_arquivo_do_jogo(fixture::kArquivoAjuda);
  ASSERT_TRUE(hlp.has_value()) << hlp.error();
  EXPECT_EQ(*hlp, fixture::ajuda_do_jogo(
                      {.contextos_indice = ids->contextos_indice, .contextos = ids->contextos}));
  EXPECT_TRUE(engine::formats::hlp::ler_conteiner(*hlp).has_value());
}

}  // namespace
