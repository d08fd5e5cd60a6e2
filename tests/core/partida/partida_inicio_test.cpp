// The running game a session starts with: each start kind's state and view.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/partida/inicio.hpp"
#include "core/partida/novo.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/save.hpp"
#include "recursos/recursos.hpp"
#include "rules/geracao/geracao.hpp"

namespace {

namespace pt = engine::core::partida;
using engine::recursos::Recursos;

// The synthetic game folder with the source tree's data folder.
struct Instalado {
  // Declared before hub_ on purpose: members are destroyed in reverse order, so the hub goes away
  // before the folder it was built on.
  fixture::PastaTemporaria pasta;
  std::optional<Recursos> hub_;

  // A constructor cannot use ASSERT macros, so failures are recorded with EXPECT. hub_ is filled
  // only when the hub was built, and stays empty otherwise.
  Instalado() {
    EXPECT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho()).has_value());
    const std::vector<std::string> bancos{"SHARED", "TERVOLD", "SOUND"};
    auto h = Recursos::novo(pasta.caminho(), bancos, fixture::pasta_data(), std::nullopt, {});
    EXPECT_TRUE(h.has_value()) << h.error();
    if (h) hub_.emplace(std::move(*h));
  }
  // Valid only when the constructor succeeded, since it dereferences the optional.
  const Recursos& hub() const { return *hub_; }
};

pt::InicioSessao novo_jogo(std::uint8_t tipo, std::uint32_t semente) {
  pt::InicioSessao i;
  i.tipo = pt::TipoInicio::NovoJogo;
  i.tipo_jogo = tipo;
  i.semente = semente;
  return i;
}

// tipo is the game type written in the start record, which may differ from the one in the save.
// palavra32 travels in the same semente field as the seed of a new game, but here all its 32 bits
// count.
pt::InicioSessao carregar(std::filesystem::path caminho, std::uint8_t tipo,
                          std::uint32_t palavra32) {
  pt::InicioSessao i;
  i.tipo = pt::TipoInicio::Carregar;
  i.tipo_jogo = tipo;
  i.semente = palavra32;
  i.caminho = std::move(caminho);
  return i;
}

// For starts that have to work. The test of a missing save calls pt::montar_partida directly,
// because it needs to read the error.
pt::PartidaMontada montar(const Recursos& hub, const pt::InicioSessao& inicio) {
  auto m = pt::montar_partida(hub, fixture::pasta_data(), inicio);
  EXPECT_TRUE(m.has_value()) << m.error();
  return std::move(*m);
}

TEST(MontarPartida, NovoJogoUsaOsDezesseisBitsBaixosDaSementeEAbreNaAmarela) {
  const Instalado inst;
  auto a = montar(inst.hub(), novo_jogo(2, 7));
  // 0x30007 and 7 share their low sixteen bits, 0x0007, so both starts have to give the same world
  // and the same save bytes.
  auto b = montar(inst.hub(), novo_jogo(2, 0x30007));
  EXPECT_EQ(a.partida.estado.CurGameType, 2);
  const auto ia = a.partida.estado.gravar_save(a.layout_save);
  const auto ib = b.partida.estado.gravar_save(b.layout_save);
  ASSERT_TRUE(ia && ib);
  EXPECT_TRUE(std::ranges::equal(ia->bytes(), ib->bytes()));
  // A generated game opens with the yellow ant in view.
  const auto& v = a.partida.vista;
  EXPECT_EQ(v.colunas, pt::COLUNAS_VISTA);
  EXPECT_EQ(v.linhas, pt::LINHAS_VISTA);
  const auto& am = a.partida.estado.amarela;
  EXPECT_EQ(v.plano, am.MePlane);
  // The window is half open: the ant has to be at or after the origin and before origin plus size.
  // This holds also when the view is pushed off centre by the edge of the plane.
  EXPECT_LE(v.x, am.MeLocX);
  EXPECT_LT(am.MeLocX, v.x + v.colunas);
  EXPECT_LE(v.y, am.MeLocY);
  EXPECT_LT(am.MeLocY, v.y + v.linhas);
}

TEST(MontarPartida, CarregarTomaAsPalavrasDoMundoPeloTipoDoSave) {
  const Instalado inst;
  // Type 3 is written into the save, and the load below asks for type 1, so the test can tell
  // which of the two is used.
  auto novo = montar(inst.hub(), novo_jogo(3, 11));
  const fixture::PastaTemporaria pasta;
  const auto arquivo = pasta.caminho() / "JOGO.MYK";
  auto imagem = novo.partida.estado.gravar_save(novo.layout_save);
  ASSERT_TRUE(imagem);
  ASSERT_TRUE(engine::formats::save::gravar_arquivo(*imagem, arquivo));

  // The start record's game type is not the save's: the save's own type (3) decides.
  auto carregado = montar(inst.hub(), carregar(arquivo, 1, 0x489B709A));
  auto geracao = engine::rules::geracao::carregar_tabelas(inst.hub());
  ASSERT_TRUE(geracao);
  // Computes the expected words with the save's type 3. The first of the pair is the SRand1 word
  // and the second the RRand word.
  const auto palavras = engine::core::carregar::sementes_do_mundo(0x489B709A, 3, *geracao);
  ASSERT_TRUE(palavras);
  const auto& e = carregado.partida.estado;
  EXPECT_EQ(e.semente_srand1, palavras->first);
  EXPECT_EQ(e.semente_rrand, palavras->second);
  // Only the random words are drawn afresh. The game time comes from the save unchanged.
  EXPECT_EQ(e.GameTime, novo.partida.estado.GameTime);
  EXPECT_EQ(e.CurGameType, 3);
}

TEST(MontarPartida, UmSaveQueFaltaEOErroDoPrimeiroPasso) {
  const Instalado inst;
  const fixture::PastaTemporaria pasta;
  const auto arquivo = pasta.caminho() / "NADA.MYK";
  // The file is never created. The error has to begin with its path, so loading stops at reading
  // the save and does not go on to a later step.
  const auto m = pt::montar_partida(inst.hub(), fixture::pasta_data(), carregar(arquivo, 1, 0));
  ASSERT_FALSE(m.has_value());
  EXPECT_TRUE(m.error().starts_with(engine::recursos::texto_do_caminho(arquivo))) << m.error();
}

}  // namespace
