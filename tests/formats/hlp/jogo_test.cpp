// The synthetic installation's help file, read whole as the help opens it, and cut at every
// length.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "fixture/ajuda.hpp"
#include "fixture/ids_dos_dados.hpp"
#include "formats/hlp/escrita_hlp.hpp"
#include "formats/hlp/imagens.hpp"
#include "formats/hlp/modelo.hpp"

namespace {

namespace hlp = engine::formats::hlp;
using engine::Bytes;

const Bytes& arquivo_do_jogo() {
  static const Bytes b = [] {
    const auto ids = fixture::ids_do_projeto();
    EXPECT_TRUE(ids) << ids.error();
    return fixture::ajuda_do_jogo(
        {.contextos_indice = ids->contextos_indice, .contextos = ids->contextos});
  }();
  return b;
}

// Every picture a topic shows, read once with one budget; the first error, or "".
std::string ler_imagens(const hlp::ArquivoHlp& a) {
  hlp::OrcamentoImagens orcamento;
  std::set<std::uint16_t> lidas;
  for (const auto& t : a.topicos)
    for (const auto& p : t.paragrafos)
      for (const auto& trecho : p.trechos)
        if (const auto* f = std::get_if<hlp::TrechoImagem>(&trecho);
            f != nullptr && lidas.insert(f->numero).second)
          if (auto r = hlp::ler_imagem_indexada(a, f->numero, orcamento); !r) return r.error();
  return "";
}

template <class T>
bool tem(const std::vector<hlp::TrechoHlp>& trechos, auto pred) {
  for (const auto& t : trechos)
    if (const auto* x = std::get_if<T>(&t); x != nullptr && pred(*x)) return true;
  return false;
}

TEST(HlpArquivoDoJogo, LidoInteiro) {
  auto a = hlp::abrir(arquivo_do_jogo());
  ASSERT_TRUE(a) << a.error();
  ASSERT_GT(a->topicos.size(), fixture::kPrimeiroTopicoDeContexto);
  EXPECT_EQ(a->topico_do_contexto(fixture::kContextoConteudo), fixture::kTopicoConteudo);
  const auto& conteudo = a->topicos[fixture::kTopicoConteudo];
  EXPECT_EQ(conteudo.titulo_completo, "Contents (id=main)");
  EXPECT_EQ(conteudo.titulo, "Contents");

  // The contents: a jump, a pop-up, a picture, a tab, a centred line.
  std::vector<hlp::TrechoHlp> trechos;
  bool centrada = false;
  for (const auto& p : conteudo.paragrafos) {
    trechos.insert(trechos.end(), p.trechos.begin(), p.trechos.end());
    centrada = centrada || (p.alinhamento == hlp::AlinhamentoHlp::Centro && !p.trechos.empty());
  }
  EXPECT_TRUE(centrada);
  EXPECT_TRUE(
      tem<hlp::TrechoTexto>(trechos, [](const auto& t) { return t.destino && !t.destino->popup; }));
  EXPECT_TRUE(tem<hlp::TrechoTexto>(trechos, [&](const auto& t) {
    return t.destino && t.destino->popup &&
           a->topico_do_numero(t.destino->topico) == fixture::kTopicoFeromonio;
  }));
  EXPECT_TRUE(tem<hlp::TrechoImagem>(trechos, [](const auto&) { return true; }));
  EXPECT_TRUE(tem<hlp::TrechoTabulacao>(trechos, [](const auto&) { return true; }));

  // The browse chain 0 -> 1 -> 2 -> 3 -> 4, through the topic numbers.
  std::size_t t = fixture::kTopicoConteudo;
  for (std::size_t passo = 1; passo <= 4; ++passo) {
    ASSERT_TRUE(a->topicos[t].seguinte);
    const auto proximo = a->topico_do_numero(static_cast<std::uint32_t>(*a->topicos[t].seguinte));
    ASSERT_EQ(proximo, passo);
    ASSERT_TRUE(a->topicos[passo].anterior);
    EXPECT_EQ(a->topico_do_numero(static_cast<std::uint32_t>(*a->topicos[passo].anterior)), t);
    t = passo;
  }

  // Keywords: "ant" on topics A, A, B, A; one with no topics; one with é.
  auto palavras = hlp::ler_palavras_chave(*a);
  ASSERT_TRUE(palavras) << palavras.error();
  std::map<std::string, std::vector<std::size_t>> topicos_de;
  for (const auto& p : *palavras) {
    auto& v = topicos_de[p.palavra];
    for (const auto pos : p.posicoes) v.push_back(a->topico_da_posicao(pos).value_or(999));
  }
  EXPECT_EQ(topicos_de["ant"],
            (std::vector<std::size_t>{fixture::kTopicoFormigas, fixture::kTopicoFormigas,
                                      fixture::kTopicoNinho, fixture::kTopicoFormigas}));
  EXPECT_TRUE(topicos_de.contains("Antlion"));
  EXPECT_TRUE(topicos_de.contains("queen"));
  EXPECT_TRUE(
      topicos_de.contains("g\xC3\xA9"
                          "ant"));
  ASSERT_TRUE(topicos_de.contains("mushroom"));
  EXPECT_TRUE(topicos_de["mushroom"].empty());

  EXPECT_EQ(ler_imagens(*a), "");
  for (std::uint16_t n = 0; n < 4; ++n) {
    auto f = hlp::ler_imagem(*a, n);
    ASSERT_TRUE(f) << f.error();
    EXPECT_EQ(f->pixels.size(), std::size_t{f->largura} * f->altura);
  }
}

TEST(HlpArquivoDoJogo, CadaContextoDosDadosTemTopico) {
  const auto ids = fixture::ids_do_projeto();
  ASSERT_TRUE(ids) << ids.error();
  auto a = hlp::abrir(arquivo_do_jogo());
  ASSERT_TRUE(a) << a.error();
  for (const auto c : ids->contextos) EXPECT_TRUE(a->topico_do_contexto(c)) << c;
  for (const auto c : ids->contextos_indice)
    EXPECT_EQ(a->topico_do_contexto(c), fixture::kTopicoConteudo) << c;
}

TEST(HlpArquivoDoJogo, CortadoEmQualquerComprimento) {
  const Bytes& b = arquivo_do_jogo();
  for (std::size_t n = 0; n < b.size(); ++n) {
    const engine::formats::Span prefixo(b.data(), n);
    // Most prefixes end before the directory, at the end of the file: the opening would stop at
    // the same check.
    if (!hlp::ler_conteiner(prefixo)) continue;
    auto a = hlp::abrir(Bytes(prefixo.begin(), prefixo.end()));
    if (!a) continue;
    (void)hlp::ler_palavras_chave(*a);
    (void)ler_imagens(*a);
  }
}

TEST(HlpArquivoDoJogo, CadaArquivoInternoCortado) {
  // Every internal file of the synthetic file cut short in turn, the others whole: at each of its
  // first 48 lengths, then at 48 lengths spread over the rest.
  auto a = hlp::abrir(arquivo_do_jogo());
  ASSERT_TRUE(a) << a.error();
  teste_hlp::Internos internos;
  for (const auto& [nome, offset] : a->diretorio)
    internos.emplace_back(
        nome, Bytes(a->arquivo_interno(nome)->begin(), a->arquivo_interno(nome)->end()));
  for (std::size_t i = 0; i < internos.size(); ++i) {
    const Bytes inteiro = internos[i].second;
    const std::size_t passo = std::max<std::size_t>(1, inteiro.size() / 48);
    for (std::size_t n = 0; n < inteiro.size(); n += (n < 48 ? 1 : passo)) {
      auto cortados = internos;
      cortados[i].second.resize(n);
      auto lido = hlp::abrir(teste_hlp::arquivo_simples(cortados));
      if (!lido) continue;
      (void)hlp::ler_palavras_chave(*lido);
      (void)ler_imagens(*lido);
    }
  }
}

}  // namespace
