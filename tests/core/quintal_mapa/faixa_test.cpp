// The yard strip panel: which mode and queen buttons show pressed, the user buttons' pictures and
// looks, the three numbers (a negative queen count shown as 0) and the strip's bars with and
// without values, and what it reports undrawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio_quintal.hpp"
#include "core/partida/partida.hpp"
#include "core/telas/telas.hpp"

namespace {

using namespace apoio_quintal;
namespace fj = engine::formats::janela;

const qm::QuintalMapa& yard() {
  static const qm::QuintalMapa q = [] {
    auto r = mesa().montado(distribuido());
    if (!r) throw std::runtime_error(r.error());
    return std::move(*r);
  }();
  return q;
}

Quadro faixa(const qm::QuintalMapa& q, const Estado& e,
             const std::vector<qm::BotaoUsuarioFaixa>& botoes = {}, bool com_valores = true,
             std::vector<std::string>* faltas = nullptr) {
  Quadro t = Quadro::novo(660, 24, FORA);
  auto f = q.construir(t, mesa().hub(), mesa().itf, e, botoes, com_valores);
  if (faltas) *faltas = std::move(f);
  return t;
}

const fj::ElementoJanela& elemento(const std::string& nome) {
  const auto& l = yard().modelo.elementos;
  const auto i = std::ranges::find(l, nome, &fj::ElementoJanela::nome);
  if (i == l.end()) throw std::runtime_error("no element " + nome);
  return *i;
}

// Whether the element's rectangle shows picture n.
bool mostra(const Quadro& t, const std::string& nome, std::uint16_t n) {
  const auto figura = engine::core::telas::carregar_bitmap(mesa().hub(), n);
  if (!figura) return false;
  const auto& r = elemento(nome).retangulo;
  for (std::size_t y = 0; y < figura->altura; ++y)
    for (std::size_t x = 0; x < figura->largura; ++x)
      if (t.pixels[(r.y0 + y) * t.largura + r.x0 + x] != figura->pixels[y * figura->largura + x])
        return false;
  return true;
}

// The template's own look of a picture button: pressed (first picture) or not (second).
bool premido(const Quadro& t, const std::string& nome) {
  const auto& par = std::get<fj::DuasImagens>(elemento(nome).controle);
  EXPECT_TRUE(mostra(t, nome, par.primeira) || mostra(t, nome, par.segunda)) << nome;
  return mostra(t, nome, par.primeira);
}

TEST(FaixaQuintal, BotoesDoModoEDasRainhas) {
  const auto& botoes = yard().config.botao_do_modo;
  struct Caso {
    std::int16_t modo;
    std::size_t premido;
  };
  for (const Caso& k :
       {Caso{0, 0}, Caso{1, 1}, Caso{2, 2}, Caso{3, 3}, Caso{5, 3}, Caso{-1, 0}, Caso{-32768, 0}}) {
    Estado e = Estado::novo();
    e.vista_mapa.YardMode = k.modo;
    const Quadro t = faixa(yard(), e);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(premido(t, botoes[i]), i == k.premido) << k.modo;
  }
  for (const int modo : {1, 0, 2, -1}) {
    Estado e = Estado::novo();
    e.castas.LayDownQueenMode = static_cast<std::int16_t>(modo);
    const Quadro t = faixa(yard(), e);
    EXPECT_EQ(premido(t, "RAINHAS_AUTO"), modo == 1) << modo;
    EXPECT_EQ(premido(t, "RAINHAS_MANUAL"), modo != 1) << modo;
  }
}

TEST(FaixaQuintal, BotoesDoUsuario) {
  // Pictures 200 + c (selected) and 300 + c (normal) of the game's user buttons.
  const auto par = [](std::uint16_t selecionado, std::uint16_t normal) {
    return static_cast<std::uint32_t>(selecionado) | (static_cast<std::uint32_t>(normal) << 16);
  };
  Estado e = Estado::novo();
  const std::vector<qm::BotaoUsuarioFaixa> botoes = {{"USER1", par(205, 305), true},
                                                     {"USER1", par(206, 306), false},
                                                     {"USER2", par(207, 307), false},
                                                     {"NINGUEM", par(208, 308), true},
                                                     {"MODO_CASA", par(209, 309), true}};
  const Quadro t = faixa(yard(), e, botoes);
  EXPECT_TRUE(mostra(t, "USER1", 205));  // the first of a name, pressed: its low half
  EXPECT_TRUE(mostra(t, "USER2", 307));
  EXPECT_TRUE(mostra(t, "USER3", std::get<fj::DuasImagens>(elemento("USER3").controle).segunda));
  EXPECT_TRUE(mostra(t, "MODO_CASA", 309));  // pictures replaced, the mode rule wins the look

  // From the running game: normal and selected pictures by the button's state.
  engine::core::partida::EstadoBotao b{"USER4", {210, 310}, 1};
  EXPECT_EQ(qm::BotaoUsuarioFaixa::da_partida(b),
            (qm::BotaoUsuarioFaixa{"USER4", par(210, 310), true}));
  for (const int estado : {0, 2}) {
    b.estado = static_cast<std::uint8_t>(estado);
    EXPECT_FALSE(qm::BotaoUsuarioFaixa::da_partida(b).pressionado) << estado;
  }
}

// The box of element `nome` as a text of `valor` in the strip's number font would show it.
bool escreve(const Quadro& t, const std::string& nome, const std::string& valor) {
  const auto& el = elemento(nome);
  const auto& c = mesa().itf.cores[el.cor];
  const auto& fonte = *mesa().itf.fontes[yard().config.dados_faixa.fonte];
  Quadro r = Quadro::novo(t.largura, t.altura, FORA);
  r.preencher(el.retangulo, c.fundo, c.fundo);
  r.escrever(el.retangulo, fonte, fonte.glifos(valor), 0, c.tinta, c.fundo);
  const auto& x = el.retangulo;
  for (int y = x.y0; y < x.y1; ++y)
    for (int i = x.x0; i < x.x1; ++i)
      if (t.pixels[y * t.largura + i] != r.pixels[y * r.largura + i]) return false;
  return true;
}

TEST(FaixaQuintal, NumerosEBarras) {
  Estado e = Estado::novo();
  e.colonia_preta.QueenStorage = -3;
  e.colonia_preta.ColonyTotal = 12;
  e.colonia_vermelha.ColonyTotal = -5;
  e.amarela.MeHealth = 50;
  Quadro t = faixa(yard(), e);
  EXPECT_TRUE(escreve(t, "RAINHAS", "0"));
  EXPECT_TRUE(escreve(t, "COLONIAS_PRETAS", "12"));
  EXPECT_TRUE(escreve(t, "COLONIAS_VERMELHAS", "-5"));
  const auto amarela = [&](const Quadro& q) {
    const auto& r = elemento("QUINTAL_SAUDE_AMARELA").retangulo;
    std::size_t n = 0;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) n += q.pixels[y * q.largura + x] == 11;
    return n;
  };
  EXPECT_GT(amarela(t), 0u);
  // Without values the boxes are blank paper and no bar is drawn.
  t = faixa(yard(), e, {}, false);
  EXPECT_TRUE(escreve(t, "RAINHAS", ""));
  EXPECT_TRUE(escreve(t, "COLONIAS_VERMELHAS", ""));
  EXPECT_EQ(amarela(t), 0u);
  // Past the template's width the strip's background.
  EXPECT_EQ(t.pixels[5 * t.largura + 650], mesa().itf.moldura.faixa.fundo);
  EXPECT_EQ(t.pixels[22 * t.largura + 650], FORA);
}

TEST(FaixaQuintal, FaltasEFonteAusente) {
  qm::QuintalMapa q = yard();
  q.config.barras_faixa.barras.push_back(
      {"NAO_HA", engine::core::tela_jogo::ValorFaixa::saude_preta, {}});
  q.config.dados_faixa.fonte = 99;
  q.config.dados_faixa.rainhas = "TAMBEM_NAO";
  std::vector<std::string> faltas;
  Estado e = Estado::novo();
  e.colonia_preta.ColonyTotal = 88;
  const Quadro t = faixa(q, e, {}, true, &faltas);
  EXPECT_EQ(faltas, std::vector<std::string>{"NAO_HA"});
  // Without the numbers' font no number is written.
  EXPECT_TRUE(escreve(t, "COLONIAS_PRETAS", ""));
  EXPECT_TRUE(escreve(faixa(yard(), e), "COLONIAS_PRETAS", "88"));
}

}  // namespace
