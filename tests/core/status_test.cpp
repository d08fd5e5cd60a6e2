// The status window: the template filled in one pass, the texts of each game type from the
// synthetic installation's template and lists, and the drawing over the named elements.

#include "core/status.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/avisos/pontuacao.hpp"
#include "core/barra_menus/config.hpp"
#include "core/dialogos/apoio.hpp"
#include "core/telas/telas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dialogos.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fontes.hpp"
#include "fixture/jogos_dourados.hpp"
#include "formats/texto.hpp"

namespace {

namespace st = engine::core::status;
using engine::Bytes;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

st::ConfigStatus config_distribuida() {
  auto c = engine::core::barra_menus::ConfigBarraMenus::ler_json(
      engine::json::Json::parse(fixture::dado_distribuido("barra_menus.json")));
  if (!c) throw std::runtime_error(c.error());
  return c->status;
}

Bytes b(std::string_view t) {
  return engine::formats::texto::para_latin1(t);
}

TEST(Status, FormatoEmUmaPassada) {
  struct Caso {
    const char* formato;
    const char* valor;
    const char* resultado;
  };
  const Caso casos[] = {
      {"%d", "80", "80"},
      {"%d%%", "80", "80%"},
      {"%lld", "5", "5"},
      {"%ld and %d", "5", "5 and 5"},
      {"a%", "7", "a7"},
      {"a%ll", "7", "a7"},
      {"%x.", "1", "1."},  // any conversion letter
      {"%%d", "1", "%d"},
      {"%\xc3\xa9!", "2", "2!"},  // the character after it consumed whole
      {"no number", "9", "no number"},
      {"%s and %s", "C:%s", "C:%s and C:%s"},  // the value is never read as a format
      {"", "1", ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(st::substituir_formato(c.formato, c.valor), c.resultado) << c.formato;
  EXPECT_EQ(st::texto_de_numero(-3), "-3");
  EXPECT_EQ(st::texto_de_numero(0), "0");
  EXPECT_EQ(st::texto_de_numero(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct Montagem {
  apoio::Tela tela;
  st::ConfigStatus config = config_distribuida();
  std::array<std::int64_t, 8> figuras{57, 1, 2, 3, 40, 41, -3, 43};

  std::vector<st::ItemStatus> montar(std::int16_t tipo, std::int64_t pontos = 1234) const {
    return st::JanelaStatus::montar_com(tela.hub(), config, tipo, figuras, pontos);
  }
  Bytes texto(const std::vector<st::ItemStatus>& itens, std::string_view objeto) const {
    for (const auto& i : itens)
      if (i.objeto == objeto) return i.texto;
    return b("(none)");
  }
};

TEST(Status, TextosPorTipoDeJogo) {
  const Montagem m;
  // A quick game (1): the universe names show entry indice_na; title and score.
  auto q = m.montar(1);
  ASSERT_EQ(q.size(), 8u + 4u + 3u);
  EXPECT_EQ(q[0], (st::ItemStatus{"preto_1", b("Workers 57")}));
  EXPECT_EQ(m.texto(q, "vermelho_3"), b("Area -3"));
  EXPECT_EQ(m.texto(q, "universo_1"), b("n/a"));
  EXPECT_EQ(m.texto(q, "universo_4"), b("n/a"));
  EXPECT_EQ(m.texto(q, "titulo"), b("Status of the quick game"));
  EXPECT_EQ(m.texto(q, "pontos"), b("1234"));
  EXPECT_EQ(m.texto(q, "continuar"), b("Click or press Space to go on"));
  EXPECT_EQ(q.back().objeto, "continuar");
  // A full game (2 = tipo_com_universo): figures 4 to 7 through formato_universo.
  auto f = m.montar(2, -5);
  EXPECT_EQ(m.texto(f, "universo_1"), b("40"));
  EXPECT_EQ(m.texto(f, "universo_3"), b("-3"));
  EXPECT_EQ(m.texto(f, "pontos"), b("-5"));
  // The experimental game (3): two fixed texts, no score formatted.
  auto e = m.montar(3);
  EXPECT_EQ(m.texto(e, "titulo"), b("Experimental game"));
  EXPECT_EQ(m.texto(e, "pontos"), b("No score"));
  // A negative game type takes the first name.
  EXPECT_EQ(m.texto(m.montar(-1), "titulo"), b("Status of the tutorial game"));
}

TEST(Status, FormatosForaDoAlcanceEAusentes) {
  Montagem m;
  m.config.objetos_colonia = {"preto_1", "sem_elemento", "titulo_vazio", "fundo"};
  m.config.indice_na = 99;
  m.config.indices_titulo = {99, 2};
  m.config.indice_continuar = 5;
  m.config.lista_tipos = 999;
  m.config.formato_pontos = "\xd0\xa4 %d";  // U+0424, above 255
  const auto i = m.montar(1);
  EXPECT_EQ(m.texto(i, "sem_elemento"), b("1"));  // no such element: "%d"
  EXPECT_EQ(m.texto(i, "fundo"), b("3"));         // not a text element: "%d"
  EXPECT_EQ(m.texto(i, "universo_2"), Bytes{});
  EXPECT_EQ(m.texto(i, "titulo"), b(" game"));
  EXPECT_EQ(m.texto(i, "continuar"), Bytes{});
  EXPECT_EQ(m.texto(i, "pontos"), b("? 1234"));
  // A template that cannot be loaded gives "%d" everywhere; lists that are absent are empty.
  m.config.janela = 39;
  m.config.lista = 999;
  const auto j = m.montar(1);
  EXPECT_EQ(m.texto(j, "preto_1"), b("57"));
  EXPECT_EQ(m.texto(j, "universo_1"), Bytes{});
}

TEST(Status, MontarDoJogoEmCurso) {
  const Montagem m;
  for (const std::int16_t tipo : {std::int16_t{1}, std::int16_t{2}}) {
    auto jogo = fixture::jogo_novo(tipo, 7);
    ASSERT_TRUE(jogo) << jogo.error();
    const auto& p = jogo->avisos.pontuacao;
    const auto itens = st::JanelaStatus::montar(m.tela.hub(), m.config, p, jogo->estado);
    const auto medias = engine::core::avisos::medias_historico(jogo->estado, p);
    EXPECT_EQ(itens,
              st::JanelaStatus::montar_com(m.tela.hub(), m.config, tipo, medias,
                                           engine::core::avisos::pontuacao(jogo->estado, p)));
    EXPECT_EQ(m.texto(itens, "universo_1"), tipo == 2 ? b(std::to_string(medias[4])) : b("n/a"));
  }
}

// Where an element lies on the screen.
Retangulo onde(const Montagem& m, std::string_view nome) {
  auto modelo = engine::core::telas::carregar_modelo(m.tela.hub(), m.config.janela);
  auto r = engine::core::telas::retangulo_do_objeto(m.tela.itf, m.config.janela, *modelo, nome,
                                                    m.config.ajuste[0], m.config.ajuste[1]);
  if (!r) throw std::runtime_error(r.error());
  return r->first;
}

TEST(Status, DesenhoSobreOsElementos) {
  Montagem m;
  // Solid glyphs: slot 1 (the box's font) 4 wide, slot 0 (the colony texts' own) 2 wide.
  m.tela.itf.fontes[0] = fixture::fonte_carregada(teste_janelas::fonte_fixa(2, 8));
  m.tela.itf.fontes[1] = fixture::fonte_carregada(teste_janelas::fonte_fixa(4, 8));
  m.config.cor_fundo_janela = 12;
  m.config.moldura = {.cor = 13, .espessura = 2};
  const std::vector<st::ItemStatus> itens{{"preto_1", b("abcde")}, {"pontos", b("abcde")}};
  Quadro q = Quadro::novo(640, 442, 6);
  const auto avisos = st::JanelaStatus::desenhar(q, m.tela.hub(), m.tela.itf, m.config, itens);
  ASSERT_TRUE(avisos) << avisos.error();
  // preto_1 in its own 2-wide font, centred in (x0, y0, x1 - 1, y1 - 1), colour 3's ink and band.
  const Retangulo r = onde(m, "preto_1");
  const int meio = (r.y0 + r.y1 - 1) / 2;
  const int centro = (r.x0 + r.x1 - 1) / 2;
  EXPECT_EQ(q.pixel(centro, meio), 1);
  EXPECT_EQ(q.pixel(centro - 5, meio), 1);
  EXPECT_EQ(q.pixel(centro - 6, meio), 14);
  EXPECT_EQ(q.pixel(r.x0, meio), 14);
  EXPECT_EQ(q.pixel(r.x1 - 2, meio), 14);
  EXPECT_EQ(q.pixel(r.x1 - 1, meio), 15);  // outside the text rectangle: the fill below
  // The element's own text ("Workers %d") is not drawn under it: the band covers its rows.
  // pontos, a font-1 element: its own slot 1 is 4 wide.
  const Retangulo p = onde(m, "pontos");
  const int pm = (p.y0 + p.y1 - 1) / 2;
  const int pc = (p.x0 + p.x1 - 1) / 2;
  EXPECT_EQ(q.pixel(pc - 10, pm), 1);
  EXPECT_EQ(q.pixel(pc - 11, pm), 14);
  // An element without an item keeps its own drawing: vermelho_1's text band is there.
  const Retangulo v = onde(m, "vermelho_1");
  EXPECT_EQ(q.pixel(v.x1 - 1, (v.y0 + v.y1) / 2), 14);

  // The rings (2) and the margin band of 6 in the client area.
  auto modelo = engine::core::telas::carregar_modelo(m.tela.hub(), m.config.janela);
  const auto pos =
      engine::core::interface::Interface::posicao_janela(m.tela.itf, m.config.janela, *modelo);
  const Retangulo e = *pos->externo;
  const Retangulo c = *pos->cliente;
  const int y = (c.y0 + c.y1) / 2;
  EXPECT_EQ(q.pixel(e.x0 + 1, y), 13);
  EXPECT_EQ(q.pixel(e.x0 + 2, y), 13);
  EXPECT_NE(q.pixel(e.x0 + 3, y), 13);
  EXPECT_EQ(q.pixel(c.x0, y), 12);
  EXPECT_EQ(q.pixel(c.x0 + 5, y), 12);
  EXPECT_EQ(q.pixel(c.x0 + 6, y), 15);
  EXPECT_EQ(q.pixel(c.x1 - 6, y), 12);

  // No band without its colour.
  m.config.cor_fundo_janela.reset();
  Quadro sem = Quadro::novo(640, 442, 6);
  ASSERT_TRUE(st::JanelaStatus::desenhar(sem, m.tela.hub(), m.tela.itf, m.config, itens));
  EXPECT_NE(sem.pixel(c.x0 + 3, y), 12);
}

TEST(Status, FonteAusenteEObjetoAusente) {
  Montagem m;
  m.config.fonte = 99;
  const std::vector<st::ItemStatus> itens{{"preto_1", b("abc")}};
  Quadro q = Quadro::novo(640, 442, 6);
  const auto avisos = st::JanelaStatus::desenhar(q, m.tela.hub(), m.tela.itf, m.config, itens);
  ASSERT_TRUE(avisos) << avisos.error();
  EXPECT_EQ(avisos->back(), "font 99");
  const Retangulo r = onde(m, "preto_1");
  EXPECT_EQ(q.pixel(r.x0 + 1, (r.y0 + r.y1) / 2), 15);  // hidden, and no text: the fill

  // A missing element ends the drawing there; the texts before it stay.
  m.config.fonte = 1;
  m.tela.itf.fontes[0] = fixture::fonte_carregada(teste_janelas::fonte_fixa(2, 8));
  const std::vector<st::ItemStatus> dois{
      {"preto_1", b("abc")}, {"nada", b("x")}, {"pontos", b("abc")}};
  Quadro d = Quadro::novo(640, 442, 6);
  EXPECT_EQ(st::JanelaStatus::desenhar(d, m.tela.hub(), m.tela.itf, m.config, dois).error(),
            "object nada does not exist");
  EXPECT_EQ(d.pixel((r.x0 + r.x1 - 1) / 2, (r.y0 + r.y1 - 1) / 2), 1);
  const Retangulo p = onde(m, "pontos");
  EXPECT_EQ(d.pixel((p.x0 + p.x1 - 1) / 2, (p.y0 + p.y1 - 1) / 2), 15);
  // A slot without a position.
  m.config.janela = 39;
  EXPECT_FALSE(st::JanelaStatus::desenhar(d, m.tela.hub(), m.tela.itf, m.config, dois));
}

}  // namespace
