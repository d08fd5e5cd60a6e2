// The about box: its state at opening, what a click does in each phase, and its drawing in both
// phases from the synthetic installation's template, picture and credit lines.

#include "core/sobre/sobre.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/barra_menus/config.hpp"
#include "core/telas/telas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dialogos.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fontes.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"

namespace {

namespace sb = engine::core::sobre;
using engine::core::controles::Pisca;
using engine::core::interface::Interface;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

constexpr std::uint8_t kTinta = 1;  // colour entry 3 of the screen description
constexpr std::uint8_t kPapel = 14;

// The installation's screen with its own credit lines, and the shipped `sobre` section.
struct Sobre {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  Interface itf;
  sb::ConfigSobre config;

  explicit Sobre(const std::vector<std::string>& linhas = fixture::creditos()) {
    fixture::instalar_tela(inst);
    auto objetos = fixture::objetos_da_tela();
    objetos.push_back(fixture::objeto_lista_de_textos(fixture::kListaCreditos, linhas));
    inst.banco("SHARED", objetos);
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    auto c = engine::core::barra_menus::ConfigBarraMenus::ler_json(
        engine::json::Json::parse(fixture::dado_distribuido("barra_menus.json")));
    if (!c) throw std::runtime_error(c.error());
    config = c->sobre;
  }
  const engine::recursos::Recursos& hub() const { return *recursos; }

  // Where the picture lies on the screen.
  Retangulo figura() const {
    auto m = engine::core::telas::carregar_modelo(hub(), config.janela);
    auto r = engine::core::telas::retangulo_do_objeto(itf, config.janela, *m, config.objeto_figura,
                                                      config.ajuste[0], config.ajuste[1]);
    if (!r) throw std::runtime_error(r.error());
    return r->first;
  }
};

TEST(Sobre, PrepararContaAsLinhasEMedeAFonte) {
  Sobre s;
  const Pisca p = sb::preparar(s.hub(), s.itf, s.config, 1234, true);
  EXPECT_FALSE(p.ativo);
  EXPECT_EQ(p.inicio_ms, 1234u);
  EXPECT_EQ(p.passos, 0u);
  EXPECT_EQ(p.linhas, fixture::creditos().size());
  EXPECT_EQ(p.altura_linha, s.itf.fontes[s.config.fonte]->altura());
  EXPECT_TRUE(p.pausa_anterior);
  // A slot past the list or one whose font failed: 14; an absent list: no lines.
  for (const std::uint64_t slot : {std::uint64_t{99}, std::uint64_t{4}}) {
    sb::ConfigSobre c = s.config;
    c.fonte = slot;
    c.lista = 999;
    const Pisca q = sb::preparar(s.hub(), s.itf, c, 0, false);
    EXPECT_EQ(q.altura_linha, sb::kAlturaSemFonte) << slot;
    EXPECT_EQ(q.linhas, 0u);
    EXPECT_FALSE(q.pausa_anterior);
  }
}

TEST(Sobre, CliqueAbaixoDoLimiarPulaParaOTextoEDepoisFecha) {
  sb::ConfigSobre c;
  c.espera_figura_ms = 1000;
  c.ms_por_passo = 10;
  c.passos_para_fechar = {0, 0};
  Pisca p;
  p.linhas = 3;
  p.altura_linha = 1;
  p.pausa_anterior = true;
  EXPECT_FALSE(p.acionar(c, 200));
  EXPECT_TRUE(p.ativo);
  EXPECT_EQ(p.passo, 0u);
  EXPECT_EQ(p.passos, 1u);
  EXPECT_EQ(p.inicio_ms, 200u);
  EXPECT_TRUE(p.acionar(c, 201));
  EXPECT_TRUE(p.pausa_anterior);  // what the caller gives back to the game

  // Higher thresholds: the text does nothing, the picture after a whole run closes.
  c.passos_para_fechar = {3, 9};
  Pisca q;
  q.linhas = 3;
  q.altura_linha = 1;
  EXPECT_FALSE(q.acionar(c, 5));
  EXPECT_FALSE(q.acionar(c, 6));
  EXPECT_TRUE(q.ativo);
  EXPECT_EQ(q.passos, 1u);
  ASSERT_TRUE(q.avancar(c, 5 + 30));  // the run ends: 1 + 3 events
  EXPECT_FALSE(q.ativo);
  EXPECT_EQ(q.passos, 4u);
  EXPECT_TRUE(q.acionar(c, 40));
}

// The pixel a solid glyph inks at the centre column of the picture's place.
std::uint8_t centro(const Quadro& q, const Retangulo& r, int dy) {
  return *q.pixel((r.x0 + r.x1) / 2, r.y0 + dy);
}

TEST(Sobre, FaseDoTextoRolaAsLinhasNoLugarDaFigura) {
  Sobre s({"L0", "L1", "L2", "L3", "", "L5", "L6", "L7", "L8", "L9", "LA", "LB", "LC", "LD"});
  // Solid glyphs 6 wide and 10 high in the box's font slot.
  s.itf.fontes[s.config.fonte] = fixture::fonte_carregada(teste_janelas::fonte_fixa(6, 10));
  const Retangulo r = s.figura();
  Pisca p = sb::preparar(s.hub(), s.itf, s.config, 0, false);
  ASSERT_EQ(p.altura_linha, 10u);

  Quadro figura = Quadro::novo(640, 442, 6);
  ASSERT_TRUE(sb::JanelaSobre::desenhar(figura, p, s.hub(), s.itf, s.config));
  const auto imagem = fixture::imagem_do_sobre();
  EXPECT_EQ(figura.pixel(r.x0 + 5, r.y0 + 5), imagem.em(5, 5));
  EXPECT_EQ(figura.pixel(r.x0 + 136, r.y0 + 76), 0);  // the ant

  // Offset 25, lines 10 high: line 2 first, its top 5 pixels above the rectangle.
  p.ativo = true;
  p.passo = 25;
  Quadro q = Quadro::novo(640, 442, 6);
  const auto avisos = sb::JanelaSobre::desenhar(q, p, s.hub(), s.itf, s.config);
  ASSERT_TRUE(avisos) << avisos.error();
  EXPECT_EQ(centro(q, r, 0), kTinta);  // line 2's lower half
  EXPECT_EQ(centro(q, r, 4), kTinta);
  EXPECT_EQ(centro(q, r, 5), kTinta);   // line 3
  EXPECT_EQ(centro(q, r, 15), kPapel);  // line 4 is empty and keeps its place
  EXPECT_EQ(centro(q, r, 24), kPapel);
  EXPECT_EQ(centro(q, r, 25), kTinta);         // line 5
  EXPECT_EQ(centro(q, r, -1), 7);              // above the place the clip keeps the window
  EXPECT_EQ(q.pixel(r.x0, r.y0 + 5), kPapel);  // the line is centred; the band is the paper
  EXPECT_EQ(q.pixel(r.x0 + 5, r.y0 + 5), kPapel);
  EXPECT_FALSE(q.recorte);

  // Past the list's end the place stays paper.
  p.passo = 13 * 10 + 2;
  Quadro fim = Quadro::novo(640, 442, 6);
  ASSERT_TRUE(sb::JanelaSobre::desenhar(fim, p, s.hub(), s.itf, s.config));
  EXPECT_EQ(centro(fim, r, 0), kTinta);
  EXPECT_EQ(centro(fim, r, 9), kPapel);
  EXPECT_EQ(centro(fim, r, 60), kPapel);
}

TEST(Sobre, SemFonteSemObjetoComAneisEAjuste) {
  Sobre s;
  Pisca texto = sb::preparar(s.hub(), s.itf, s.config, 0, false);
  texto.ativo = true;
  const Retangulo r = s.figura();

  // An empty font slot: the text phase shows the window without picture or lines, no warning.
  sb::ConfigSobre sem_fonte = s.config;
  sem_fonte.fonte = 4;
  Quadro a = Quadro::novo(640, 442, 6);
  const auto avisos = sb::JanelaSobre::desenhar(a, texto, s.hub(), s.itf, sem_fonte);
  ASSERT_TRUE(avisos) << avisos.error();
  EXPECT_EQ(centro(a, r, 40), 7);

  // A picture name the template lacks: the picture phase draws, the text phase fails.
  sb::ConfigSobre sem_objeto = s.config;
  sem_objeto.objeto_figura = "nada";
  Quadro b = Quadro::novo(640, 442, 6);
  Pisca figura = texto;
  figura.ativo = false;
  EXPECT_TRUE(sb::JanelaSobre::desenhar(b, figura, s.hub(), s.itf, sem_objeto));
  EXPECT_EQ(sb::JanelaSobre::desenhar(b, texto, s.hub(), s.itf, sem_objeto).error(),
            "object nada does not exist");
  // A slot without a position.
  sb::ConfigSobre sem_slot = s.config;
  sem_slot.janela = 45;
  EXPECT_FALSE(sb::JanelaSobre::desenhar(b, figura, s.hub(), s.itf, sem_slot));

  // Three rings inside the outer rectangle, all moved by the offset with the picture.
  sb::ConfigSobre aneis = s.config;
  aneis.moldura = {.cor = 12, .espessura = 3};
  aneis.ajuste = {10, -5};
  Quadro c = Quadro::novo(640, 442, 6);
  ASSERT_TRUE(sb::JanelaSobre::desenhar(c, figura, s.hub(), s.itf, aneis));
  auto m = engine::core::telas::carregar_modelo(s.hub(), aneis.janela);
  const auto pos = Interface::posicao_janela(s.itf, aneis.janela, *m);
  const Retangulo e = *pos->externo;
  const int meio = (e.y0 + e.y1) / 2 - 5;
  EXPECT_EQ(c.pixel(e.x0 + 10, meio), 0);  // ring 0, the window's own
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(c.pixel(e.x0 + 10 + i, meio), 12) << i;
  EXPECT_NE(c.pixel(e.x0 + 10 + 4, meio), 12);
  EXPECT_EQ(c.pixel(e.x1 - 1 + 10 - 3, meio), 12);
  const auto imagem = fixture::imagem_do_sobre();
  EXPECT_EQ(c.pixel(r.x0 + 10 + 136, r.y0 - 5 + 76), 0);
  EXPECT_EQ(c.pixel(r.x0 + 10 + 5, r.y0 - 5 + 5), imagem.em(5, 5));
  // No rings at 0 or below.
  aneis.moldura.espessura = -2;
  Quadro d = Quadro::novo(640, 442, 6);
  ASSERT_TRUE(sb::JanelaSobre::desenhar(d, figura, s.hub(), s.itf, aneis));
  EXPECT_NE(d.pixel(e.x0 + 11, meio), 12);
}

}  // namespace
