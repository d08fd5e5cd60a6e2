// The screen sequence: telas.json, drawing a screen, and moving a running sequence on by input
// and by time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/interface.hpp"
#include "core/telas/telas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/imagens.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"

namespace {

namespace telas = engine::core::telas;
using engine::core::interface::Interface;
using telas::Gatilho;
using telas::Sequencia;
using telas::SequenciaEmCurso;
using telas::Tela;
using namespace std::chrono_literals;

// The synthetic installation with its hub and screen description (position table 1).
struct Instalada {
  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> recursos;
  Interface itf;

  explicit Instalada(const char* telas_json = nullptr) {
    fixture::instalar_tela(inst);
    if (telas_json) inst.dado("telas.json", telas_json);
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    recursos.emplace(std::move(*r));
    auto i = Interface::carregar(*recursos, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
  }
  const engine::recursos::Recursos& hub() const { return *recursos; }
};

Tela tela(std::uint32_t duracao_ticks, std::vector<Gatilho> fechar_com = {}) {
  Tela t;
  t.nome = "t";
  t.duracao_ticks = duracao_ticks;
  t.fechar_com = std::move(fechar_com);
  return t;
}

// A screen of that size and background with those pictures and windows.
Tela tela_desenhada(std::uint32_t largura, std::uint32_t altura, std::uint8_t fundo,
                    std::vector<telas::BitmapNaTela> bitmaps,
                    std::vector<telas::JanelaNaTela> janelas = {}) {
  Tela t;
  t.nome = "t";
  t.largura = largura;
  t.altura = altura;
  t.fundo = fundo;
  t.bitmaps = std::move(bitmaps);
  t.janelas = std::move(janelas);
  return t;
}

SequenciaEmCurso em_curso(std::uint32_t ms_por_tick, std::vector<Tela> lista) {
  SequenciaEmCurso s;
  s.sequencia.ms_por_tick = ms_por_tick;
  s.sequencia.telas = std::move(lista);
  return s;
}

Tela com_nome(std::string nome) {
  Tela t;
  t.nome = std::move(nome);
  return t;
}

TEST(SequenciaTelas, GatilhoFechaSoComAsEntradasDaLista) {
  using telas::ENTRADA_CLIQUE;
  using telas::ENTRADA_ESPACO;
  using telas::ENTRADA_OUTRA_TECLA;
  const struct {
    std::vector<Gatilho> fechar_com;
    std::uint8_t entrada;
    bool fecha;
  } casos[] = {
      {{Gatilho::clique}, ENTRADA_ESPACO, false},
      {{Gatilho::clique}, ENTRADA_CLIQUE, true},
      {{Gatilho::clique}, ENTRADA_OUTRA_TECLA, false},
      {{Gatilho::espaco}, ENTRADA_ESPACO, true},
      {{Gatilho::espaco}, ENTRADA_CLIQUE, false},
      {{Gatilho::espaco}, ENTRADA_OUTRA_TECLA, false},
      {{Gatilho::qualquer_tecla}, ENTRADA_ESPACO, true},
      {{Gatilho::qualquer_tecla}, ENTRADA_CLIQUE, false},
      {{Gatilho::qualquer_tecla}, ENTRADA_OUTRA_TECLA, true},
      {{}, ENTRADA_ESPACO, false},
      {{}, ENTRADA_CLIQUE, false},
      {{}, ENTRADA_OUTRA_TECLA, false},
      {{Gatilho::clique, Gatilho::espaco}, ENTRADA_ESPACO, true},
      {{Gatilho::espaco, Gatilho::qualquer_tecla, Gatilho::clique}, 3, false},  // no such input
  };
  for (const auto& c : casos) {
    auto s = em_curso(50, {tela(40, c.fechar_com), tela(40)});
    s.decorrido_ms = 123;
    const auto atual = s.gatilho(c.entrada);
    const auto ctx = ::testing::Message()
                     << "lista de " << c.fechar_com.size() << ", entrada " << int{c.entrada};
    EXPECT_EQ(atual, c.fecha ? 1u : 0u) << ctx;
    EXPECT_EQ(s.atual, atual) << ctx;
    EXPECT_EQ(s.decorrido_ms, c.fecha ? 0u : 123u) << ctx;
  }

  // Past the last screen nothing moves.
  auto fim = em_curso(50, {tela(1, {Gatilho::clique})});
  fim.atual = 1;
  EXPECT_EQ(fim.gatilho(telas::ENTRADA_CLIQUE), 1u);
  EXPECT_TRUE(fim.terminada());
  EXPECT_EQ(fim.tela_atual(), nullptr);
}

TEST(SequenciaTelas, TempoEmMilissegundosInteirosPorTurno) {
  // 50 ms x 40 ticks, then a screen of 0 ticks, then 2^16 x 2^16 ms (2^32: a 32-bit product
  // would be 0 and close the screen at once).
  Tela grande = tela(65536);
  auto s = em_curso(50, {tela(40), tela(0), grande});

  EXPECT_EQ(s.passar_tempo(1999ms), 0u);
  EXPECT_EQ(s.passar_tempo(-5ms), 0u);   // a clock that went back adds nothing
  EXPECT_EQ(s.passar_tempo(999us), 0u);  // the fraction is dropped at every turn
  EXPECT_EQ(s.passar_tempo(999us), 0u);
  EXPECT_EQ(s.decorrido_ms, 1999u);
  EXPECT_EQ(s.passar_tempo(1ms), 1u);
  EXPECT_EQ(s.decorrido_ms, 0u);

  // 0 ticks: left at the first turn, even one of no time; one screen per turn.
  EXPECT_EQ(s.passar_tempo(0ms), 2u);

  s.sequencia.ms_por_tick = 65536;
  EXPECT_EQ(s.passar_tempo(1ms), 2u);
  s.decorrido_ms = (std::uint64_t{1} << 32) - 2;
  EXPECT_EQ(s.passar_tempo(1ms), 2u);
  EXPECT_EQ(s.passar_tempo(1ms), 3u);
  EXPECT_TRUE(s.terminada());
  EXPECT_EQ(s.passar_tempo(1h), 3u);

  // The elapsed time saturates instead of wrapping.
  auto longa = em_curso(0xFFFFFFFF, {tela(0xFFFFFFFF)});
  longa.decorrido_ms = ~std::uint64_t{0} - 1;
  EXPECT_EQ(longa.passar_tempo(5ms), 1u);
}

TEST(SequenciaTelas, TelaSoDeFundoEhOIndiceEmTodaParte) {
  Instalada inst;
  for (const auto& [largura, altura] : {std::pair{16u, 9u}, {0u, 0u}, {7u, 0u}}) {
    const Tela t = tela_desenhada(largura, altura, 200, {});
    const auto d = telas::desenhar_tela(t, inst.hub(), inst.itf);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->quadro.largura, largura);
    EXPECT_EQ(d->quadro.altura, altura);
    EXPECT_EQ(d->quadro.pixels, engine::Bytes(std::size_t{largura} * altura, 200));
    EXPECT_TRUE(d->relatorio.empty());
    EXPECT_FALSE(d->quadro.recorte);
  }
}

TEST(SequenciaTelas, BitmapsPrimeiroDepoisJanelasComORelatorio) {
  Instalada inst;
  // Bitmap 31 (24 x 12) at the top-left corner and again under the test template's client area;
  // the template (slot 5: client from (106, 86)) is drawn over the second copy.
  const Tela t = tela_desenhada(320, 250, 6,
                                {{fixture::kBitmapPlano, -2, -1}, {fixture::kBitmapPlano, 104, 84}},
                                {{fixture::kModeloTeste}, {fixture::kModeloSemNomes}});
  const auto d = telas::desenhar_tela(t, inst.hub(), inst.itf);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->relatorio, (std::vector<std::string>{"valor", "ausente", "janelaTitle",
                                                    "bitmap 37: object not found: type 2 id 37"}));

  const auto imagem = fixture::imagem_de_teste(24, 12, 4);
  for (std::size_t y = 0; y < 11; ++y) {
    for (std::size_t x = 0; x < 22; ++x) {
      ASSERT_EQ(d->quadro.pixel(x, y), imagem.em(x + 2, y + 1)) << x << "," << y;
    }
  }
  EXPECT_EQ(d->quadro.pixel(22, 0), 6);    // the bitmap is opaque but no wider than it is
  EXPECT_EQ(d->quadro.pixel(106, 86), 7);  // the template's checkered fill over the bitmap
  EXPECT_EQ(d->quadro.pixel(107, 86), 8);
  EXPECT_EQ(d->quadro.pixel(5, 100), 6);
}

// Bitmaps and templates listed many times are read once, and a bitmap that a later entry repeats
// at the same place is not drawn: the picture is still the one of drawing every entry in order.
TEST(SequenciaTelas, EntradasRepetidasDesenhamComoTodasEmOrdem) {
  Instalada inst;
  using B = telas::BitmapNaTela;
  std::vector<B> lista;
  for (int i = 0; i < 500; ++i) {
    lista.push_back({fixture::kBitmapPlano, 3, 2});
    lista.push_back({fixture::kBitmapEmpacotado, 10 + i % 3, 6});
    lista.push_back({fixture::kBitmapPlano, 3, 2});
  }
  lista.push_back({fixture::kBitmapEmpacotado, 12, 6});
  std::vector<telas::JanelaNaTela> janelas(300, {fixture::kModeloTeste});
  const Tela t = tela_desenhada(200, 120, 6, lista, janelas);
  const auto d = telas::desenhar_tela(t, inst.hub(), inst.itf);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->relatorio.size(), 300 * 4u);  // each template draw reports what it could not draw

  // The same entries drawn one by one.
  auto esperado = engine::formats::quadro::Quadro::novo(200, 120, 6);
  const auto plano = telas::carregar_bitmap(inst.hub(), fixture::kBitmapPlano);
  const auto empacotado = telas::carregar_bitmap(inst.hub(), fixture::kBitmapEmpacotado);
  ASSERT_TRUE(plano && empacotado);
  for (const B& b : lista)
    esperado.desenhar(b.id == fixture::kBitmapPlano ? *plano : *empacotado, b.x, b.y);
  for (std::size_t i = 0; i < janelas.size(); ++i)
    ASSERT_TRUE(
        telas::desenhar_janela_por_id(esperado, inst.hub(), inst.itf, fixture::kModeloTeste));
  EXPECT_EQ(d->quadro.pixels, esperado.pixels);

  // A missing bitmap fails the screen at its first entry, repeated later or not.
  const Tela ausente = tela_desenhada(40, 30, 0,
                                      {{fixture::kBitmapAusente, 0, 0},
                                       {fixture::kBitmapPlano, 0, 0},
                                       {fixture::kBitmapAusente, 0, 0}});
  const auto falha = telas::desenhar_tela(ausente, inst.hub(), inst.itf);
  ASSERT_FALSE(falha);
  EXPECT_EQ(falha.error(), "object not found: type 2 id 37");
}

TEST(SequenciaTelas, BitmapAusenteEhErroDaTelaENadaParaOCarregadorTolerante) {
  Instalada inst;
  for (const auto& [largura, altura] : {std::pair{40u, 30u}, {0u, 0u}}) {
    const Tela t = tela_desenhada(largura, altura, 0,
                                  {{fixture::kBitmapPlano, 0, 0}, {fixture::kBitmapAusente, 0, 0}});
    const auto d = telas::desenhar_tela(t, inst.hub(), inst.itf);
    ASSERT_FALSE(d);
    EXPECT_EQ(d.error(), "object not found: type 2 id 37");
  }
  // A template that cannot be loaded ends the drawing too.
  const Tela sem_modelo = tela_desenhada(40, 30, 0, {}, {{fixture::kModeloTeste}, {9}});
  const auto d = telas::desenhar_tela(sem_modelo, inst.hub(), inst.itf);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), "object not found: type 0 id 9");

  EXPECT_FALSE(telas::carregar_bitmap(inst.hub(), fixture::kBitmapAusente));
  const auto b = telas::carregar_bitmap(inst.hub(), fixture::kBitmapEmpacotado);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->pixels, fixture::imagem_de_teste(24, 12, 3).pixels);
}

TEST(SequenciaTelas, ArquivoNasDuasFormasEErrosDoLeitor) {
  Instalada objeto(R"({"ms_por_tick": 50, "telas": [
      {"nome": "a", "largura": 10, "altura": 5, "fundo": 3, "duracao_ticks": 40,
       "fechar_com": ["clique", "qualquer_tecla"]},
      ["b", 1, 2, 4, [[31, -1, 2]], [[5]], 0, []]]})");
  const auto s = Sequencia::carregar(objeto.hub());
  ASSERT_TRUE(s) << s.error();
  Tela a = tela_desenhada(10, 5, 3, {});
  a.nome = "a";
  a.duracao_ticks = 40;
  a.fechar_com = {Gatilho::clique, Gatilho::qualquer_tecla};
  Tela b = tela_desenhada(1, 2, 4, {{31, -1, 2}}, {{5}});
  b.nome = "b";
  Sequencia esperada;
  esperada.ms_por_tick = 50;
  esperada.telas = {a, b};
  EXPECT_EQ(*s, esperada);

  const struct {
    const char* texto;
    const char* mensagem;
  } erros[] = {
      // A name other than the three, listing them.
      {R"({"ms_por_tick": 1, "telas": [{"nome": "a", "largura": 1, "altura": 1, "fundo": 0,
          "duracao_ticks": 1, "fechar_com": ["tecla"]}]})",
       "unknown variant `tecla`, expected one of `espaco`, `clique`, `qualquer_tecla`"},
      // fechar_com is required even when empty.
      {R"({"ms_por_tick": 1, "telas": [{"nome": "a", "largura": 1, "altura": 1, "fundo": 0,
          "duracao_ticks": 1}]})",
       "missing field `fechar_com`"},
      // In the array form the lists cannot be skipped when more fields follow.
      {R"({"ms_por_tick": 1, "telas": [["a", 1, 1, 0, 40, []]]})",
       "invalid type: integer `40`, expected a sequence"},
      {R"({"ms_por_tick": 1, "telas": [{"nome": "a", "largura": 1, "altura": 1, "fundo": 256,
          "duracao_ticks": 1, "fechar_com": []}]})",
       "invalid value: integer `256`, expected u8"},
  };
  for (const auto& e : erros) {
    Instalada inst(e.texto);
    const auto r = Sequencia::carregar(inst.hub());
    ASSERT_FALSE(r) << e.texto;
    EXPECT_EQ(r.error(),
              engine::recursos::texto_do_caminho(inst.inst.pasta_dados() / "telas.json") + ": " +
                  e.mensagem);
  }
}

TEST(SequenciaTelas, OArquivoDistribuidoCarregaECadaTelaSeDesenha) {
  Instalada inst(fixture::dado_distribuido("telas.json").c_str());
  const auto s = Sequencia::carregar(inst.hub());
  ASSERT_TRUE(s) << s.error();
  ASSERT_FALSE(s->telas.empty());
  EXPECT_GT(s->ms_por_tick, 0u);
  for (const auto& t : s->telas) {
    EXPECT_TRUE(telas::verificar_nome_de_arquivo(t)) << t.nome;
    const auto d = telas::desenhar_tela(t, inst.hub(), inst.itf);
    EXPECT_TRUE(d) << t.nome << ": " << d.error();
  }
  // The chooser's screen is last and only the player leaves it.
  EXPECT_TRUE(s->telas.back().fechar_com.empty());
}

TEST(SequenciaTelas, NomeDeTelaEhUmNomeDeArquivoSimples) {
  for (const char* bom : {"abertura", "a.b", "Tela 2", "..a"}) {
    EXPECT_TRUE(telas::verificar_nome_de_arquivo(com_nome(bom))) << bom;
  }
  for (const std::string& mau : std::vector<std::string>{"", ".", "..", "a/b", "a\\b", "/abs",
                                                         "C:x", std::string("a\0b", 3), "sub/"}) {
    const auto r = telas::verificar_nome_de_arquivo(com_nome(mau));
    ASSERT_FALSE(r) << mau;
    EXPECT_EQ(r.error(), "telas.json: screen " + mau + ": not a plain file name");
  }
}

}  // namespace
