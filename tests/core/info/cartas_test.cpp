// Info cards: the body's chunks and hot spots, the title, the texts' clean-up and style runs, read
// from hand-made bytes and from the synthetic installation's cards.

#include "core/info/cartas.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixture/informacao.hpp"

namespace {

namespace info = engine::core::info;
using engine::Bytes;
using Trechos = std::vector<info::TrechoEstilo>;

info::ConfigInfo config() {
  info::ConfigInfo c;
  c.tipo_corpo = fixture::kTipoCorpo;
  c.tipo_titulo = fixture::kTipoTitulo;
  c.tipo_texto = fixture::kTipoTexto;
  c.tipo_estilo = fixture::kTipoEstilo;
  return c;
}

// The fixture's objects, read as the hub reads bank objects.
info::LerObjeto objetos(std::vector<fixture::ObjetoBanco> lista) {
  auto mapa = std::make_shared<std::map<std::pair<std::uint16_t, std::uint8_t>, Bytes>>();
  for (auto& o : lista) mapa->emplace(std::pair{o.id, o.tipo}, std::move(o.dados));
  return [mapa](std::uint16_t id, std::uint8_t tipo) -> engine::Resultado<Bytes> {
    const auto it = mapa->find({id, tipo});
    if (it == mapa->end()) return engine::falha("object not found: type {} id {}", tipo, id);
    return it->second;
  };
}

// The clean-up as described: restart the search at 0 after each removal.
std::pair<Bytes, std::vector<std::uint32_t>> limpeza_literal(Bytes b,
                                                             std::vector<std::uint32_t> t) {
  while (b.size() >= 5) {
    std::optional<std::size_t> p;
    for (std::size_t i = 0; i + 5 <= b.size(); ++i) {
      if (b[i] == 0) {
        p = i;
        break;
      }
    }
    if (!p) break;
    std::size_t q = *p;
    while (q < b.size() - 4 && !(b[q] >= 0x20 && b[q] <= 0x7F)) ++q;
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(*p),
            b.begin() + static_cast<std::ptrdiff_t>(q));
    for (auto& v : t)
      if (v >= q) v -= static_cast<std::uint32_t>(q - *p);
  }
  return {b, t};
}

TEST(InfoCartas, LimpezaDoTexto) {
  const std::pair<std::uint32_t, bool> dois[] = {{0, false}, {5, true}};
  const Bytes estilo = fixture::tabela_de_estilo(dois);
  struct Caso {
    Bytes texto;
    Bytes limpo;
    std::size_t visivel;
    std::uint32_t segundo_trecho;
  };
  const Caso casos[] = {
      // The span of the zero byte and the two control bytes after it; the run at 5 moves to 2.
      {{0x41, 0x42, 0x00, 0x01, 0x02, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48},
       {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48},
       8,
       2},
      // Four bytes are never cleaned; a zero byte among the last four ends the visible text.
      {{0x41, 0x00, 0x01, 0x42}, {0x41, 0x00, 0x01, 0x42}, 1, 5},
      {{0x41, 0x42, 0x43, 0x44, 0x00, 0x45, 0x46},
       {0x41, 0x42, 0x43, 0x44, 0x00, 0x45, 0x46},
       4,
       5},
      // An accented letter right after the zero byte goes with the span.
      {{0x41, 0x42, 0x00, 0xE9, 0x43, 0x44, 0x45, 0x46},
       {0x41, 0x42, 0x43, 0x44, 0x45, 0x46},
       6,
       3},
      // No text byte before the last four: the span runs up to them.
      {{0x41, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, {0x41, 0x03, 0x04, 0x05, 0x06}, 5, 2},
  };
  for (const Caso& c : casos) {
    const auto t = info::montar_texto_estilizado(c.texto, estilo);
    EXPECT_EQ(t.bytes, c.limpo);
    EXPECT_EQ(t.visivel, c.visivel);
    ASSERT_EQ(t.trechos.size(), 2u);
    EXPECT_EQ(t.trechos[0], (info::TrechoEstilo{0, false}));
    EXPECT_EQ(t.trechos[1], (info::TrechoEstilo{c.segundo_trecho, true}));
  }
}

// One pass from the left gives what restarting after each removal gives, for every text of up to
// eight bytes over zero, control, text and high bytes, with runs at every position.
TEST(InfoCartas, LimpezaDeUmaPassagemIgualARecomecar) {
  const std::uint8_t alfabeto[] = {0x00, 0x01, 0x41, 0xE9};
  for (std::size_t n = 0; n <= 8; ++n) {
    std::size_t total = 1;
    for (std::size_t i = 0; i < n; ++i) total *= 4;
    for (std::size_t codigo = 0; codigo < total; ++codigo) {
      Bytes texto(n);
      std::size_t k = codigo;
      for (auto& b : texto) {
        b = alfabeto[k % 4];
        k /= 4;
      }
      std::vector<std::pair<std::uint32_t, bool>> trechos;
      std::vector<std::uint32_t> inicios;
      for (std::uint32_t p = 0; p <= n + 1; ++p) {
        trechos.emplace_back(p, p % 2 == 1);
        inicios.push_back(p);
      }
      const auto t = info::montar_texto_estilizado(texto, fixture::tabela_de_estilo(trechos));
      const auto [limpo, movidos] = limpeza_literal(texto, inicios);
      ASSERT_EQ(t.bytes, limpo) << n << " " << codigo;
      for (std::size_t i = 0; i < movidos.size(); ++i)
        ASSERT_EQ(t.trechos[i].posicao, movidos[i]) << n << " " << codigo << " run " << i;
    }
  }
}

TEST(InfoCartas, TrechosPeloTextoMontado) {
  const Bytes texto{'a', 'b', 'c'};
  const std::pair<std::uint32_t, bool> um[] = {{1, true}};
  const std::pair<std::uint32_t, bool> tres[] = {{0, false}, {1, true}, {2, false}};
  Bytes face_e_um = fixture::tabela_de_estilo(um);
  face_e_um[2 + 11] = 1;  // face 1 followed by 1
  Bytes face_tres = fixture::tabela_de_estilo(um);
  face_tres[2 + 10] = 3;
  Bytes dois_de_tres = fixture::tabela_de_estilo(tres);
  dois_de_tres.resize(2 + 40);
  const struct {
    Bytes estilo;
    Trechos esperado;
  } casos[] = {
      {fixture::tabela_de_estilo(um), {{1, true}}},
      {fixture::tabela_de_estilo(um, 0), {}},
      {fixture::tabela_de_estilo(um, static_cast<std::int16_t>(0x8000)), {}},
      {Bytes{0}, {}},
      {face_e_um, {{1, false}}},
      {face_tres, {{1, false}}},
      {dois_de_tres, {{0, false}, {1, true}}},
  };
  for (const auto& c : casos)
    EXPECT_EQ(info::montar_texto_estilizado(texto, c.estilo).trechos, c.esperado);
  // Texts and style tables are cut at 64 KiB.
  const Bytes longo(70000, 'x');
  const auto t = info::montar_texto_estilizado(longo, {});
  EXPECT_EQ(t.bytes.size(), info::kMaximoTexto);
  EXPECT_EQ(t.visivel, info::kMaximoTexto);
}

TEST(InfoCartas, CorpoDaCarta) {
  using fixture::PontoEscrito;
  const PontoEscrito dois[] = {{.topo = 1, .esquerda = 2, .base = 3, .direita = 4, .alvo = 5},
                               {.topo = -1, .esquerda = -2, .base = 30, .direita = 40, .alvo = -7}};
  const std::int16_t ids[] = {7, -8, 9, 10, 11};
  const info::Figura figura{
      .imagem = 20,
      .x = 6,
      .y = 5,
      .pontos = {{.esquerda = 2, .topo = 1, .direita = 4, .base = 3, .alvo = 5},
                 {.esquerda = -2, .topo = -1, .direita = 40, .base = 30, .alvo = -7}}};
  const info::Texto texto{.esquerda = 2, .topo = 1, .direita = 4, .base = 3, .textos = {7, -8, 9}};

  Bytes tres_cortados = fixture::corpo_de_carta({fixture::chunk_figura(20, 5, 6, dois, 3)});
  tres_cortados.insert(tres_cortados.end(), {0, 1, 0, 2});  // 4 bytes of the third spot
  Bytes ids_cortados = fixture::corpo_de_carta({fixture::chunk_texto(1, 2, 3, 4, ids)});
  ids_cortados.resize(ids_cortados.size() - 4);
  const std::span<const PontoEscrito> nenhum;
  const struct {
    const char* nome;
    Bytes corpo;
    std::vector<info::ElementoCarta> esperado;
  } casos[] = {
      {"both chunks",
       fixture::corpo_de_carta({fixture::chunk_figura(20, 5, 6, dois),
                                fixture::chunk_texto(1, 2, 3, 4, std::span(ids, 3))}),
       {figura, texto}},
      {"third spot cut", tres_cortados, {figura}},
      {"3 of 5 ids inside", ids_cortados, {texto}},
      {"counts of -1 read nothing, the next chunk follows",
       fixture::corpo_de_carta({fixture::chunk_figura(20, 5, 6, nenhum, -1),
                                fixture::chunk_texto(1, 2, 3, 4, {}, -1),
                                fixture::chunk_texto(1, 2, 3, 4, std::span(ids, 3))}),
       {info::Figura{.imagem = 20, .x = 6, .y = 5, .pontos = {}},
        info::Texto{.esquerda = 2, .topo = 1, .direita = 4, .base = 3, .textos = {}}, texto}},
      {"shorter than a chunk",
       Bytes{0, 0, 0, 0, 'P', 'I', 'C', 'T', 0, 1, 0, 2, 0, 3, 0, 0, 0},
       {}},
      {"unknown tag",
       fixture::corpo_de_carta({Bytes{'P', 'I', 'C', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
       {}},
      {"empty", Bytes{}, {}},
  };
  for (const auto& c : casos) EXPECT_EQ(info::analisar_corpo(c.corpo), c.esperado) << c.nome;
}

TEST(InfoCartas, CartasDaInstalacao) {
  const auto ler = objetos(fixture::objetos_das_cartas());
  const auto c = config();
  const auto inicial = info::ler_carta(ler, c, fixture::kCartaInicial);
  ASSERT_TRUE(inicial) << inicial.error();
  EXPECT_EQ(inicial->titulo, "Ant colony");  // underscores read as spaces, up to the zero byte
  ASSERT_EQ(inicial->elementos.size(), 3u);
  EXPECT_EQ(std::get<info::Figura>(inicial->elementos[0]).pontos.size(), 3u);
  EXPECT_EQ(std::get<info::Texto>(inicial->elementos[2]).textos,
            (std::vector<std::int16_t>{fixture::kTextoLimpeza, 1}));

  const auto vazia = info::ler_carta(ler, c, fixture::kCartaVazia);
  ASSERT_TRUE(vazia);
  EXPECT_EQ(*vazia, info::CartaInfo{});  // a title beginning with a zero byte, no chunk

  const auto sem_corpo = info::ler_carta(ler, c, fixture::kCartaSemCorpo);
  ASSERT_FALSE(sem_corpo);
  EXPECT_EQ(sem_corpo.error(), "object not found: type 12 id 1753");

  const auto cortada = info::ler_carta(ler, c, fixture::kCartaFiguraCortada);
  ASSERT_TRUE(cortada);
  EXPECT_EQ(cortada->titulo, "");  // no title object
  EXPECT_EQ(std::get<info::Figura>(cortada->elementos.at(0)).pontos.size(), 2u);
  const auto texto_cortado = info::ler_carta(ler, c, fixture::kCartaTextoCortado);
  ASSERT_TRUE(texto_cortado);
  EXPECT_EQ(std::get<info::Texto>(texto_cortado->elementos.at(0)).textos.size(), 3u);

  // Latin-1 titles become UTF-8.
  const auto acento =
      objetos({{.tipo = fixture::kTipoCorpo, .id = 9, .dados = {0, 0, 0, 0}},
               {.tipo = fixture::kTipoTitulo, .id = 9, .dados = {'R', 0xE9, '_', 'a'}}});
  EXPECT_EQ(info::ler_carta(acento, c, 9)->titulo, "R\xC3\xA9 a");

  // Texts: none when the text object is missing, normal when the style object is.
  EXPECT_FALSE(info::ler_texto_estilizado(ler, c, 1));
  const auto limpeza = info::ler_texto_estilizado(ler, c, fixture::kTextoLimpeza);
  ASSERT_TRUE(limpeza);
  EXPECT_EQ(limpeza->trechos, (Trechos{{0, false}, {2, true}}));
  const auto popup = info::ler_texto_estilizado(ler, c, fixture::kTextoPopup);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->trechos.empty());
}

}  // namespace
