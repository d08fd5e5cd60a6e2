// The game screen's drawing: the strip's bars and numbers column by column, the Windows 3.1
// frame's geometry, thumbs and arrows, the whole screen's steps with the edit window closed,
// plane buttons and plane and scent images of the wrong size, and which balloon shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/baloes.hpp"
#include "core/tela_jogo/montagem.hpp"
#include "core/tela_jogo/tela_jogo.hpp"
#include "fixture/fontes.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/vistas.hpp"

namespace {

namespace tj = engine::core::tela_jogo;
using engine::core::edicao::VistaEdicao;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;
using engine::rules::area_mapa::AreaMapa;

constexpr std::uint8_t C0 = 1;  // a bar's fill and a number's ink
constexpr std::uint8_t C1 = 2;  // a bar's empty part and a number's paper
constexpr std::uint8_t FORA = 9;

engine::core::interface::Interface interface_de_teste() {
  engine::core::interface::Interface itf;
  itf.cores = {{.tinta = C0, .fundo = C1, .fundo_impar = C1}};
  itf.fontes.push_back(fixture::fonte_carregada(teste_janelas::fonte_fixa(3, 5)));
  return itf;
}

// The colours of row 0, columns 0..119, of one bar drawn in (10, 0, 110, 4).
std::vector<std::uint8_t> barra(tj::ValorFaixa valor, const tj::ValoresFaixa& v,
                                std::optional<tj::MarcaFaixa> marca = std::nullopt,
                                std::int16_t encolher = 1) {
  Quadro q = Quadro::novo(120, 4, FORA);
  tj::ConfigBarrasFaixa c{
      .barras = {{"b", valor, marca}}, .numeros = {}, .fonte_numeros = 0, .encolher = encolher};
  const auto faltas = tj::TelaJogo::desenhar_barras_faixa(
      q, interface_de_teste(), c, v, [](std::string_view n) -> std::optional<tj::ObjetoFaixa> {
        if (n != "b") return std::nullopt;
        return tj::ObjetoFaixa{{10, 0, 110, 4}, 0};
      });
  EXPECT_TRUE(faltas.empty());
  return std::vector<std::uint8_t>(q.pixels.begin(), q.pixels.begin() + 120);
}

// Runs of equal colours as (first column, last column, colour).
struct Trecho {
  int de, ate;
  std::uint8_t cor;
  friend bool operator==(const Trecho&, const Trecho&) = default;
};
std::vector<Trecho> trechos(const std::vector<std::uint8_t>& linha) {
  std::vector<Trecho> r;
  for (int x = 0; x < static_cast<int>(linha.size()); ++x) {
    if (r.empty() || r.back().cor != linha[x]) r.push_back({x, x, linha[x]});
    r.back().ate = x;
  }
  return r;
}

TEST(BarrasFaixa, ColunasPorValor) {
  using V = tj::ValorFaixa;
  struct Caso {
    std::string nome;
    V valor;
    tj::ValoresFaixa v;
    std::vector<Trecho> esperado;
  };
  const std::vector<Caso> casos = {
      {"metade",
       V::saude_amarela,
       {.MeHealth = 50},
       {{0, 9, FORA}, {10, 58, C0}, {59, 109, C1}, {110, 119, FORA}}},
      {"zero", V::saude_amarela, {.MeHealth = 0}, {{0, 9, FORA}, {10, 109, C1}, {110, 119, FORA}}},
      {"cheia",
       V::saude_amarela,
       {.MeHealth = 100},
       {{0, 9, FORA}, {10, 109, C0}, {110, 119, FORA}}},
      // Not clamped: past 100 the fill runs on; below 0 the empty part starts left of the bar.
      {"acima",
       V::saude_amarela,
       {.MeHealth = 105},
       {{0, 9, FORA}, {10, 113, C0}, {114, 119, FORA}}},
      {"abaixo",
       V::saude_amarela,
       {.MeHealth = -5},
       {{0, 4, FORA}, {5, 109, C1}, {110, 119, FORA}}},
      {"sem populacao", V::populacao_preta, {}, {{0, 9, FORA}, {10, 109, C1}, {110, 119, FORA}}},
      {"uma formiga",
       V::populacao_preta,
       {.BpopT = 1},
       {{0, 9, FORA}, {10, 109, C0}, {110, 119, FORA}}},
      {"maior populacao",
       V::populacao_vermelha,
       {.BpopT = 40, .RpopT = 10},
       {{0, 9, FORA}, {10, 33, C0}, {34, 109, C1}, {110, 119, FORA}}},
      // A red colony without ants shows an empty health bar whatever HealthR says.
      {"vermelha vazia",
       V::saude_vermelha,
       {.HealthR = 80},
       {{0, 9, FORA}, {10, 109, C1}, {110, 119, FORA}}},
      {"vermelha",
       V::saude_vermelha,
       {.HealthR = 80, .RpopT = 3},
       {{0, 9, FORA}, {10, 88, C0}, {89, 109, C1}, {110, 119, FORA}}},
  };
  for (const Caso& c : casos) EXPECT_EQ(trechos(barra(c.valor, c.v)), c.esperado) << c.nome;
}

TEST(BarrasFaixa, MarcasNumerosEFaltas) {
  // The mark at 25 % of the bar: column 10 + 99 x 25 / 100 = 34, inverted.
  const auto m = barra(tj::ValorFaixa::saude_amarela, {.MeHealth = 50, .MeWarnHealth = 25},
                       tj::MarcaFaixa::aviso_saude_amarela);
  EXPECT_EQ(m[33], C0);
  EXPECT_EQ(m[34], C0 ^ 15);
  EXPECT_EQ(m[35], C0);
  const auto colonia = barra(tj::ValorFaixa::saude_preta, {.HealthB = 10, .BlkWarnHealth = 50},
                             tj::MarcaFaixa::aviso_saude_colonia);
  EXPECT_EQ(colonia[10 + 49], C1 ^ 15);

  // Numbers in their objects: paper everywhere, the ink of "-7" centred; missing parts named.
  Quadro q = Quadro::novo(40, 6, FORA);
  tj::ConfigBarrasFaixa c{
      .barras = {{"nada", tj::ValorFaixa::saude_preta, {}}},
      .numeros = {{"n", tj::ValorFaixa::saude_amarela}, {"sumido", tj::ValorFaixa::saude_preta}},
      .fonte_numeros = 0};
  const auto procurar = [](std::string_view n) -> std::optional<tj::ObjetoFaixa> {
    if (n != "n") return std::nullopt;
    return tj::ObjetoFaixa{{0, 0, 20, 6}, 0};
  };
  auto itf = interface_de_teste();
  auto faltas = tj::TelaJogo::desenhar_barras_faixa(q, itf, c, {.MeHealth = -7}, procurar);
  EXPECT_EQ(faltas, (std::vector<std::string>{"nada", "sumido"}));
  int tinta = 0;
  for (std::size_t y = 0; y < 6; ++y)
    for (std::size_t x = 0; x < 20; ++x) tinta += q.pixels[y * 40 + x] == C0;
  EXPECT_EQ(tinta, 2 * 3 * 5);  // two 3 x 5 glyphs
  EXPECT_EQ(q.pixels[20], FORA);
  c.fonte_numeros = 3;
  faltas = tj::TelaJogo::desenhar_barras_faixa(q, itf, c, {}, procurar);
  EXPECT_EQ(faltas, (std::vector<std::string>{"nada", "font 3", "sumido"}));
  // Nothing configured draws nothing.
  Quadro limpo = Quadro::novo(10, 10, FORA);
  EXPECT_TRUE(tj::TelaJogo::desenhar_barras_faixa(limpo, itf, {}, {}, procurar).empty());
  EXPECT_EQ(limpo.pixels, Quadro::novo(10, 10, FORA).pixels);
}

tj::MolduraWindows moldura_de_teste() {
  tj::MolduraWindows m;
  m.externo = {0, 0, 300, 200};
  m.espessura = 4;
  m.altura_titulo = 18;
  m.barra_rolagem = 17;
  m.cor_linha = 0;
  m.cor_moldura = 1;
  m.cor_titulo = 2;
  m.cor_botao = 3;
  m.cor_relevo_claro = 4;
  m.cor_relevo_escuro = 5;
  m.cor_trilho = 6;
  m.cor_seta = 10;
  return m;
}

TEST(MolduraEdicao, GeometriaPolegaresESetas) {
  const tj::MolduraWindows m = moldura_de_teste();
  Quadro q = Quadro::novo(300, 200, FORA);
  tj::EstadoMoldura e;
  const auto r = tj::TelaJogo::desenhar_moldura(q, m, e);
  EXPECT_EQ(r.titulo, (Retangulo{4, 4, 296, 22}));
  EXPECT_EQ(r.cliente, (Retangulo{4, 23, 279, 179}));
  const auto px = [&](int x, int y) { return *q.pixel(x, y); };
  EXPECT_EQ(px(100, 10), 2);   // the title bar, active
  EXPECT_EQ(px(5, 10), 3);     // the system box
  EXPECT_EQ(px(285, 185), 3);  // the size box
  EXPECT_EQ(px(279, 185), 0);  // its line
  EXPECT_EQ(px(100, 100), 1);  // the border colour fills the client area too
  EXPECT_EQ(px(285, 100), 6);  // the track, no thumb while maximo_v is 0

  // Thumbs: held to 0..maximo, rounded to the nearest pixel of the free length.
  const auto linha_do_polegar = [&](std::int32_t rolagem) {
    Quadro p = Quadro::novo(300, 200, FORA);
    tj::TelaJogo::desenhar_moldura(p, m, {.rolagem_v = rolagem, .maximo_v = 10});
    for (int y = 40; y < 179; ++y)
      if (*p.pixel(285, y) == 0) return y;
    return -1;
  };
  // N = 22 + 17 = 39, hy = 179, free length 179 - 39 - 34 = 106.
  EXPECT_EQ(linha_do_polegar(-5), 39 + 17);  // the first line below the up button's is S + 0
  EXPECT_EQ(linha_do_polegar(10), 39 + 106);
  EXPECT_EQ(linha_do_polegar(99), 39 + 106);
  EXPECT_EQ(linha_do_polegar(5), 39 + 53);

  // Inactive title: the default titulo_inativo colours; the restore glyph when maximized.
  Quadro inativa = Quadro::novo(300, 200, FORA);
  tj::TelaJogo::desenhar_moldura(inativa, m, {.ativa = false});
  EXPECT_EQ(*inativa.pixel(100, 10), 15);

  tj::TelaJogo t;
  t.configuracao.edicao.moldura = m;
  struct Seta {
    int x, y;
    std::uint8_t seta;
  };
  for (const Seta& s : {Seta{280, 23, tj::SETA_CIMA}, Seta{295, 38, tj::SETA_CIMA},
                        Seta{285, 39, tj::SEM_SETA}, Seta{285, 170, tj::SETA_BAIXO},
                        Seta{4, 185, tj::SETA_ESQUERDA}, Seta{20, 185, tj::SEM_SETA},
                        Seta{270, 185, tj::SETA_DIREITA}, Seta{100, 100, tj::SEM_SETA}})
    EXPECT_EQ(tj::TelaJogo::seta_no_ponto(t, s.x, s.y), s.seta) << s.x << ", " << s.y;
}

TEST(BotaoQuadro, FaceRealceESombra) {
  Quadro q = Quadro::novo(8, 6, FORA);
  q.botao({1, 1, 7, 6}, 3, 4, 5);
  const std::vector<std::string> esperado = {
      "99999999",  //
      "94444459",  // highlight row y0 to x1 - 2, shadow column x1 - 1
      "94333559",  //
      "94333559",  //
      "94555559",  // row y1 - 2 from x0 + 1
      "95555559",  // row y1 - 1
  };
  for (std::size_t y = 0; y < 6; ++y) {
    std::string linha;
    for (std::size_t x = 0; x < 8; ++x) linha += static_cast<char>('0' + q.pixels[y * 8 + x]);
    EXPECT_EQ(linha, esperado[y]) << y;
  }
}

const fixture::AmbienteDasVistas& ambiente() {
  static const auto a = [] {
    auto r = fixture::ambiente_das_vistas(2, 1);
    if (!r) throw std::runtime_error(r.error());
    return std::move(*r);
  }();
  return *a;
}

struct Montada {
  engine::core::interface::Interface interface;
  tj::TelaJogo tela;
};

Montada montada() {
  auto m = tj::montar(*ambiente().hub, std::nullopt, ambiente().imagem);
  if (!m) throw std::runtime_error(m.error());
  return {std::move(m->interface), std::move(m->tela)};
}

VistaEdicao vista(std::int16_t plano) {
  VistaEdicao v;
  v.plano = plano;
  v.area = plano <= 1 ? AreaMapa::Superficie : static_cast<AreaMapa>(plano - 1);
  v.colunas = 25;
  v.linhas = 18;
  return v;
}

TEST(DesenharTelaJogo, PassosEFalhas) {
  Montada m = montada();
  const auto desenhar = [&](const VistaEdicao& v, const tj::PassoFaixa& passo = {}) {
    return tj::TelaJogo::desenhar(m.tela, *ambiente().hub, m.interface, v, passo);
  };
  auto inteira = desenhar(vista(1));
  ASSERT_TRUE(inteira.has_value()) << inteira.error();
  EXPECT_TRUE(inteira->faltas.empty()) << inteira->faltas.front();
  EXPECT_EQ(inteira->quadro.largura, 640u);
  EXPECT_EQ(inteira->quadro.altura, 442u);
  EXPECT_FALSE(inteira->quadro.recorte);

  // The strip step runs once, after the strip; its texts join the list, its failure is the
  // frame's.
  int chamadas = 0;
  auto com_passo =
      desenhar(vista(1), [&](Quadro& q) -> engine::Resultado<std::vector<std::string>> {
        ++chamadas;
        EXPECT_NE(*q.pixel(5, 5), m.tela.configuracao.fundo);
        return std::vector<std::string>{"janela 10"};
      });
  ASSERT_TRUE(com_passo.has_value());
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(com_passo->faltas, (std::vector<std::string>{"janela 10"}));
  auto passo_falho = desenhar(vista(1), [](Quadro&) -> engine::Resultado<std::vector<std::string>> {
    return engine::falha("window 12 has no geometry");
  });
  ASSERT_FALSE(passo_falho.has_value());
  EXPECT_EQ(passo_falho.error(), "window 12 has no geometry");

  // Planes of the wrong size fail the frame; a scent image only counts on the surface.
  m.tela.planos[1].resize(8192);
  auto ninho = desenhar(vista(2));
  ASSERT_FALSE(ninho.has_value());
  EXPECT_EQ(ninho.error(), "map NinhoPreto has 8192 bytes, expected 4096");
  m.tela.planos[1].resize(4096);
  m.tela.cheiro = engine::Bytes(2047, 0);
  auto cheiro = desenhar(vista(1));
  ASSERT_FALSE(cheiro.has_value());
  EXPECT_EQ(cheiro.error(), "the pheromone layer only exists on the surface, with 2048 bytes");
  EXPECT_TRUE(desenhar(vista(2)).has_value());

  // With the edit window closed nothing of the plane is checked.
  m.tela.estado_moldura.visivel = false;
  auto fechada = desenhar(vista(1));
  ASSERT_TRUE(fechada.has_value()) << fechada.error();
  EXPECT_EQ(*fechada->quadro.pixel(200, 200), m.tela.configuracao.fundo);
  m.tela.estado_moldura.visivel = true;
  m.tela.cheiro.reset();

  // A plane button missing from the strip fails only while its plane is shown.
  m.tela.configuracao.botao_do_plano["3"] = "NAO_HA";
  EXPECT_TRUE(desenhar(vista(1)).has_value());
  auto vermelho = desenhar(vista(3));
  ASSERT_FALSE(vermelho.has_value());
  EXPECT_EQ(vermelho.error(), "window 0: object NAO_HA does not exist");
}

TEST(DesenharTelaJogo, BotoesDoPlanoEFigurasTrocadas) {
  Montada m = montada();
  namespace fj = engine::formats::janela;
  // The plane buttons' second look follows the view, whatever the session's lists say.
  m.tela.segundo_aspecto = {{"SUPERFICIE", true}, {"MARK2", true}};
  m.tela.figuras_trocadas = {{"MARK1", 400, 410}, {"MARK1", 1, 2}};
  const auto cor_em = [&](const VistaEdicao& v, std::string_view nome) {
    auto d = tj::TelaJogo::desenhar(m.tela, *ambiente().hub, m.interface, v, {});
    EXPECT_TRUE(d.has_value());
    const auto& e =
        *std::ranges::find(m.tela.modelo_faixa.elementos, nome, &fj::ElementoJanela::nome);
    return *d->quadro.pixel(e.retangulo.x0 + 1, e.retangulo.y0 + 1);
  };
  // Pressed icons have a yellow (11) background in the synthetic installation.
  EXPECT_EQ(cor_em(vista(2), "SUPERFICIE"), 2);
  EXPECT_EQ(cor_em(vista(2), "NINHO_PRETO"), 11);
  EXPECT_EQ(cor_em(vista(1), "SUPERFICIE"), 11);
  EXPECT_EQ(cor_em(vista(1), "MARK2"), 11);
  // MARK1 takes the first entry's pictures: the stored bookmark (green, 10) in its first look.
  EXPECT_EQ(cor_em(vista(1), "MARK1"), 10);
}

TEST(BaloesTelaJogo, VisibilidadeEFrase) {
  Montada m = montada();
  tj::TelaJogo& t = m.tela;
  ASSERT_TRUE(t.baloes.has_value());
  t.baloes->tabelas.linhas_acima_minimas = 2;
  t.falante = 2;  // eggs, three phrases in the synthetic installation
  t.ancora_balao = {.x = 16 * 5 + 4, .y = 16 * 10, .plano = 1, .frase = 7};
  VistaEdicao v = vista(1);
  const auto frase = [&]() -> std::string {
    const engine::Bytes* b = tj::TelaJogo::frase_do_balao(t, v);
    return b ? std::string(b->begin(), b->end()) : "";
  };
  v.y = 9;  // row 10 - 2 < 9: hidden
  EXPECT_EQ(frase(), "");
  v.y = 8;
  EXPECT_EQ(frase(), "Ovo 1");  // 7 % 3
  t.ancora_balao.frase = -4;
  EXPECT_EQ(frase(), "Ovo 0");
  t.ancora_balao.plano = 2;
  EXPECT_EQ(frase(), "");
  t.ancora_balao.plano = 1;
  t.falante = 255;
  EXPECT_EQ(frase(), "");
  t.falante = 200;
  EXPECT_EQ(frase(), "");
}

// The speaker's balloon is drawn with its top-left at the anchor moved by the tables' offset, its
// total height above it, and nowhere else.
TEST(BaloesTelaJogo, DesenhadoNaAncora) {
  Montada m = montada();
  tj::TelaJogo& t = m.tela;
  ASSERT_TRUE(t.baloes.has_value());
  auto& tab = t.baloes->tabelas;
  tab.linhas_acima_minimas = 0;
  tab.deslocamento = {6, 3};
  t.falante = 2;
  t.ancora_balao = {.x = 16 * 8 + 4, .y = 16 * 12, .plano = 1, .frase = 0};
  VistaEdicao v = vista(1);
  v.x = 2;
  v.y = 3;
  const auto desenho = [&] {
    auto d = tj::TelaJogo::desenhar(t, *ambiente().hub, m.interface, v, {});
    EXPECT_TRUE(d.has_value());
    return d ? std::move(d->quadro) : engine::formats::quadro::Quadro{};
  };
  const auto com = desenho();
  const std::uint8_t falante = std::exchange(t.falante, 255);
  const auto sem = desenho();
  t.falante = falante;
  ASSERT_LT(tab.fonte, m.interface.fontes.size());
  ASSERT_TRUE(m.interface.fontes[tab.fonte]);
  const engine::Bytes* frase = tj::TelaJogo::frase_do_balao(t, v);
  ASSERT_NE(frase, nullptr);
  const auto b = engine::core::baloes::medir_texto(*frase, *m.interface.fontes[tab.fonte]);
  const auto& area = t.configuracao.edicao.area_na_tela;
  const std::int64_t x0 = std::int64_t{area[0]} + t.ancora_balao.x + 6 - 16 * v.x;
  const std::int64_t y0 = std::int64_t{area[1]} + t.ancora_balao.y - 3 - b.altura_total - 16 * v.y;
  std::int64_t mx0 = 1 << 20, my0 = 1 << 20, mx1 = -1, my1 = -1;
  for (std::size_t y = 0; y < com.altura; ++y)
    for (std::size_t x = 0; x < com.largura; ++x)
      if (com.pixels[y * com.largura + x] != sem.pixels[y * com.largura + x]) {
        mx0 = std::min<std::int64_t>(mx0, static_cast<std::int64_t>(x));
        my0 = std::min<std::int64_t>(my0, static_cast<std::int64_t>(y));
        mx1 = std::max<std::int64_t>(mx1, static_cast<std::int64_t>(x));
        my1 = std::max<std::int64_t>(my1, static_cast<std::int64_t>(y));
      }
  ASSERT_GE(mx1, 0) << "no balloon drawn";
  EXPECT_EQ(mx0, x0);
  EXPECT_EQ(my0, y0 + 2);  // the shipped pieces' top two rows are transparent
  EXPECT_LT(mx1, x0 + 8 * (b.largura + 1));
  EXPECT_LE(my1, y0 + b.altura_total);
}

}  // namespace
