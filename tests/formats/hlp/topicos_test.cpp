#include "formats/hlp/topicos.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "formats/hlp/escrita_hlp.hpp"
#include "formats/hlp/modelo.hpp"

namespace {

using namespace teste_hlp;
using hlp::TrechoHlp;

Resultado<std::vector<hlp::TopicoHlp>> ler(const std::vector<RegistroTopico>& registros,
                                           const std::vector<std::string>& tabela = {},
                                           std::vector<std::uint32_t>* posicoes = nullptr) {
  Internos internos{{"|SYSTEM", dados_system(15, "T")}, {"|TOPIC", topico(registros, posicoes)}};
  const hlp::ArquivoHlp a = arquivo_de(arquivo_simples(internos));
  hlp::TabelaFrases f;
  for (const auto& t : tabela) f.push_back(em_bytes(t));
  return hlp::ler_topicos(a, f);
}

TrechoHlp txt(std::string_view t, std::uint16_t fonte = 0,
              std::optional<hlp::DestinoHlp> destino = std::nullopt) {
  return hlp::TrechoTexto{em_bytes(t), fonte, destino};
}

const hlp::ParagrafoHlp& paragrafo(const std::vector<hlp::TopicoHlp>& t, std::size_t topico,
                                   std::size_t p) {
  return t.at(topico).paragrafos.at(p);
}

TEST(HlpTopicos, LerDoTopicoPulaOsCabecalhosDosBlocos) {
  Bytes d(2048 + 40);
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<std::uint8_t>(i % 251);
  const Bytes lido = hlp::ler_do_topico(d, 2040, 20);
  Bytes esperado(d.begin() + 2040, d.begin() + 2048);
  esperado.insert(esperado.end(), d.begin() + 2060, d.begin() + 2072);
  EXPECT_EQ(lido, esperado);
  // A position inside a header starts at byte 12 of its block; the end of the data shortens.
  EXPECT_EQ(hlp::ler_do_topico(d, 2050, 5), Bytes(d.begin() + 2060, d.begin() + 2065));
  EXPECT_EQ(hlp::ler_do_topico(d, 2080, 100).size(), 8U);
  EXPECT_TRUE(hlp::ler_do_topico(d, 5000, 3).empty());
}

TEST(HlpTopicos, TitulosNavegacaoEPosicoes) {
  std::vector<std::uint32_t> posicoes;
  auto t = ler({cabecalho("Contents (id=main)", 3, 4), cabecalho("(id=x)"), cabecalho("Spaces  "),
                cabecalho("Caf\xE9 \xE2\x80\x83(id=c)", -1, 0)},
               {}, &posicoes);
  ASSERT_TRUE(t) << t.error();
  ASSERT_EQ(t->size(), 4U);
  EXPECT_EQ((*t)[0].titulo_completo, "Contents (id=main)");
  EXPECT_EQ((*t)[0].titulo, "Contents");
  EXPECT_EQ((*t)[0].anterior, 3);
  EXPECT_EQ((*t)[0].seguinte, 4);
  EXPECT_EQ((*t)[1].titulo, "");
  EXPECT_EQ((*t)[2].titulo, "Spaces  ");
  // Invalid UTF-8 becomes U+FFFD; an em space (U+2003) is trimmed with the blank.
  EXPECT_EQ((*t)[3].titulo, "Caf\xEF\xBF\xBD");
  EXPECT_EQ((*t)[3].anterior, std::nullopt);
  EXPECT_EQ((*t)[3].seguinte, 0);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ((*t)[i].posicao, posicoes[i]);
}

TEST(HlpTopicos, NavegacaoSoComOsBytesPresentes) {
  RegistroTopico curto = cabecalho("A", 5, 6);
  curto.ld1.resize(7);
  RegistroTopico medio = cabecalho("B", 5, 6);
  medio.ld1.resize(11);
  auto t = ler({curto, medio});
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ((*t)[0].anterior, std::nullopt);
  EXPECT_EQ((*t)[1].anterior, 5);
  EXPECT_EQ((*t)[1].seguinte, std::nullopt);
}

TEST(HlpTopicos, ParagrafosTrechosEComandos) {
  Escrita c;
  c.u8(0x80)
      .u16(2)    // font 2 for piece 1
      .u8(0x81)  // line break
      .u8(0xE3)
      .u32(9)    // jump hotspot to topic 9 for piece 3
      .u8(0x89)  // end of hotspot
      .u8(0xE2)
      .u32(4)    // pop-up to topic 4 for piece 5
      .u8(0x83)  // tab
      .u8(0x82)  // end of paragraph
      .u8(0x82)  // an empty paragraph
      .u8(0x8B)
      .u8(0x8C)  // no character
      .u8(0xEB)
      .u16(3)
      .texto("x!y")  // a jump into another file: skipped, no hotspot
      .u8(0xC8)
      .u16(1)
      .u8(0x85)  // skipped bytes are not commands
      .u8(0xFF)
      .u8(0x85);  // after the end: never read
  auto t =
      ler({texto(c.b, {"orphan"}), cabecalho("A"),
           texto(c.b, {"a", "b", "", "c", "", "d", "", "", "e", "f", "g", "h", "i", "never"})});
  ASSERT_TRUE(t) << t.error();
  ASSERT_EQ(t->size(), 1U);
  const auto& ps = (*t)[0].paragrafos;
  ASSERT_EQ(ps.size(), 3U);
  const hlp::DestinoHlp salto{9, false};
  const hlp::DestinoHlp popup{4, true};
  EXPECT_EQ(ps[0].trechos, (std::vector<TrechoHlp>{txt("a"), txt("b", 2), hlp::TrechoQuebraLinha{},
                                                   txt("c", 2, salto), txt("d", 2, popup),
                                                   hlp::TrechoTabulacao{}}));
  EXPECT_EQ(ps[0].fonte, 2);
  EXPECT_TRUE(ps[1].trechos.empty());
  // The pop-up hotspot stays open over the unknown-file jump and the skipped bytes.
  EXPECT_EQ(ps[2].trechos,
            (std::vector<TrechoHlp>{txt("e", 2, popup), txt("f", 2, popup), txt("g", 2, popup),
                                    txt("h", 2, popup), txt("i", 2, popup)}));
}

TEST(HlpTopicos, FonteAtravessaRegistrosMasNaoCabecalhos) {
  Escrita fonte3;
  fonte3.u8(0x80).u16(3);
  Escrita salto;  // hotspot not closed; commands end without 0x82
  salto.u8(0xE3).u32(1);
  auto t = ler({cabecalho("A"), texto(fonte3.b, {"x"}), texto(salto.b, {"z", "w"}), texto({}, {""}),
                texto({}, {"q"}), cabecalho("B"), texto({}, {"v"})});
  ASSERT_TRUE(t) << t.error();
  ASSERT_EQ((*t)[0].paragrafos.size(), 3U);
  EXPECT_EQ(paragrafo(*t, 0, 0).trechos, std::vector<TrechoHlp>{txt("x")});
  EXPECT_EQ(paragrafo(*t, 0, 0).fonte, 3);
  EXPECT_EQ(paragrafo(*t, 0, 1).trechos,
            (std::vector<TrechoHlp>{txt("z", 3), txt("w", 3, hlp::DestinoHlp{1, false})}));
  // The hotspot of the previous record ends with it; the font goes on.
  EXPECT_EQ(paragrafo(*t, 0, 2).trechos, std::vector<TrechoHlp>{txt("q", 3)});
  EXPECT_EQ(paragrafo(*t, 1, 0).trechos, std::vector<TrechoHlp>{txt("v")});
  EXPECT_EQ(paragrafo(*t, 1, 0).fonte, 0);
}

TEST(HlpTopicos, AtributosTabulacoesEAlinhamento) {
  Escrita campos;
  campos
      .i32c(77)   // 0x0001
      .i16c(5)    // space above
      .i16c(-6)   // space below
      .i16c(300)  // line spacing (long form)
      .i16c(10)   // left indent
      .i16c(11)   // right indent
      .i16c(-12)  // first-line indent
      .u8(1)
      .u8(2)
      .u8(3)               // border
      .i16c(3)             // three tabs
      .u16c(100)           // plain
      .u16c(0x4000 | 200)  // with a kind, which follows
      .u16c(1)
      .u16c(0x3FFF);
  Escrita fim;
  fim.u8(0x82);
  auto t = ler({cabecalho("A"), texto(fim.b, {"x", "y"}, 0x0B7F, campos.b),
                texto(fim.b, {"r"}, 0x0400), texto(fim.b, {"l"}, 0x0080)});
  ASSERT_TRUE(t) << t.error();
  const auto& ps = (*t)[0].paragrafos;
  ASSERT_EQ(ps.size(), 4U);
  for (std::size_t i : {0, 1}) {
    EXPECT_EQ(ps[i].espaco_acima, 5);
    EXPECT_EQ(ps[i].espaco_abaixo, -6);
    EXPECT_EQ(ps[i].espaco_linhas, 300);
    EXPECT_EQ(ps[i].recuo_esquerdo, 10);
    EXPECT_EQ(ps[i].recuo_direito, 11);
    EXPECT_EQ(ps[i].recuo_primeira_linha, -12);
    EXPECT_EQ(std::vector<std::uint16_t>(ps[i].tabulacoes.begin(), ps[i].tabulacoes.end()),
              (std::vector<std::uint16_t>{100, 200, 0x3FFF}));
    EXPECT_EQ(ps[i].alinhamento, hlp::AlinhamentoHlp::Centro);
  }
  EXPECT_EQ(ps[2].alinhamento, hlp::AlinhamentoHlp::Direita);
  EXPECT_EQ(ps[2].espaco_acima, 0);
  EXPECT_TRUE(ps[2].tabulacoes.empty());
  EXPECT_EQ(ps[3].alinhamento, hlp::AlinhamentoHlp::Esquerda);
}

TEST(HlpTopicos, Imagens) {
  const auto figura = [](std::uint8_t comando, std::uint8_t tipo, const Bytes& dados) {
    Escrita e;
    e.u8(comando).u8(tipo).i32c(static_cast<std::int32_t>(dados.size()));
    if (tipo == 0x22) e.u16c(2);
    return e.bytes(dados).b;
  };
  Escrita c;
  c.bytes(figura(0x86, 3, {0, 0, 7, 0}))
      .bytes(figura(0x87, 0x22, {0, 0, 9, 1, 0xAA}))
      .bytes(figura(0x88, 3, {1, 0, 7, 0}))  // embedded: no run
      .bytes(figura(0x86, 5, {0, 0, 7, 0}))  // another type: no run
      .u8(0xE2)
      .u32(6)
      .bytes(figura(0x86, 3, {0, 0, 3, 0}))
      .u8(0x82);
  auto t = ler({cabecalho("A"), texto(c.b, {})});
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ(paragrafo(*t, 0, 0).trechos,
            (std::vector<TrechoHlp>{hlp::TrechoImagem{7, 0x86, std::nullopt},
                                    hlp::TrechoImagem{0x109, 0x87, std::nullopt},
                                    hlp::TrechoImagem{3, 0x86, hlp::DestinoHlp{6, true}}}));
}

TEST(HlpTopicos, ExpansaoDeFrases) {
  const std::vector<std::string> tabela{"p0", "p1", "p2", "p3"};
  struct Caso {
    Bytes comprimido;
    std::string esperado;
  } casos[] = {
      {{0x01, 0x05, 'x'}, "p2 x"},          // phrase 2 and a space
      {{0x01, 0x04}, "p2"},                 // phrase 2 alone
      {{0x01, 0x09}, " "},                  // phrase 4 is past the table: only the space
      {{'a', 0x01}, std::string("a\x01")},  // a code in the last position stays
      {{0x0A, 0x00}, std::string("\x0A\x00", 2)},
  };
  hlp::TabelaFrases f;
  for (const auto& t : tabela) f.push_back(em_bytes(t));
  for (const auto& c : casos) {
    EXPECT_EQ(hlp::expandir_frases(c.comprimido, f, 1000), em_bytes(c.esperado));
    // Without a table, codes are plain text.
    EXPECT_EQ(hlp::expandir_frases(c.comprimido, {}, 1000), c.comprimido);
  }
  // 02 04 names phrase 130, without a space.
  hlp::TabelaFrases grande(131, em_bytes("-"));
  grande[130] = em_bytes("cento e trinta");
  EXPECT_EQ(hlp::expandir_frases(Bytes{0x02, 0x04}, grande, 1000), em_bytes("cento e trinta"));
  // The output stops at the limit, inside a phrase if need be.
  EXPECT_EQ(hlp::expandir_frases(Bytes{0x01, 0x05, 'x'}, f, 2), em_bytes("p2"));
  EXPECT_EQ(hlp::expandir_frases(Bytes{0x01, 0x05, 'x'}, f, 3), em_bytes("p2 "));
}

TEST(HlpTopicos, TextoComprimidoSoQuandoMaisCurtoQueODeclarado) {
  RegistroTopico titulo = cabecalho("");
  titulo.ld2 = {0x01, 0x03, 0x00};  // phrase 1 and a space
  titulo.expandido = 10;
  RegistroTopico texto_igual = texto(Bytes{0x82}, {});
  texto_igual.ld2 = {0x01, 0x03};
  texto_igual.expandido = 2;  // not shorter: taken literally
  auto t = ler({titulo, texto_igual}, {"zero", "um"});
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ((*t)[0].titulo, "um ");
  EXPECT_EQ(paragrafo(*t, 0, 0).trechos, std::vector<TrechoHlp>{txt("\x01\x03")});
}

TEST(HlpTopicos, CadeiaQueAcabaCedo) {
  RegistroTopico outro = cabecalho("ignored");
  outro.tipo = 7;
  RegistroTopico fim = cabecalho("B");
  fim.distancia = -5;
  auto t = ler({cabecalho("A"), outro, fim, cabecalho("never")});
  ASSERT_TRUE(t) << t.error();
  ASSERT_EQ(t->size(), 2U);
  EXPECT_EQ((*t)[1].titulo, "B");
  // A |TOPIC ending inside a record head stops without error.
  Bytes curto = topico({cabecalho("A")});
  curto.resize(12 + 20);
  const hlp::ArquivoHlp a =
      arquivo_de(arquivo_simples({{"|SYSTEM", dados_system(15, "T")}, {"|TOPIC", curto}}));
  EXPECT_TRUE(hlp::ler_topicos(a, {}).value().empty());
}

TEST(HlpTopicos, RegistroQueComecaNoCabecalhoDeUmBloco) {
  // The first record fills block 0, so the chain leads to 2048, block 1's header.
  RegistroTopico longo = cabecalho(std::string(2048 - 12 - 21 - 12 - 1, 'a'));
  std::vector<std::uint32_t> posicoes;
  auto t = ler({longo, cabecalho("B")}, {}, &posicoes);
  ASSERT_TRUE(t) << t.error();
  ASSERT_EQ(posicoes[1], 2048U);
  ASSERT_EQ(t->size(), 2U);
  EXPECT_EQ((*t)[1].titulo, "B");
  EXPECT_EQ((*t)[1].posicao, 2048U);
}

TEST(HlpTopicos, Erros) {
  const auto com_bloco = [](std::uint32_t bloco, std::uint32_t fim_ld1 = 21) {
    Escrita e;
    e.u32(bloco).u32(0).i32(-1).i32(0).u32(fim_ld1).u8(2).texto("x").u8(0);
    return e.b;
  };
  Escrita comando_85;
  comando_85.u8(0x85);
  Escrita fonte_cortada;
  fonte_cortada.u8(0x80).u8(1);
  Escrita salto_cortado;
  salto_cortado.u8(0xE3).u16(1);
  Escrita salto_longo;  // L = 5 past the end: simply ends the commands
  salto_longo.u8(0xEA).u16(5);
  Escrita pulo_cortado;
  pulo_cortado.u8(0xC8).u8(1);
  Escrita figura_sem_tipo;
  figura_sem_tipo.u8(0x86);
  Escrita figura_sem_numero;
  figura_sem_numero.u8(0x86).u8(3).i32c(4).u16(0).u8(7);
  Escrita figura_sem_dados;
  figura_sem_dados.u8(0x87).u8(3).i32c(4).u8(0);
  RegistroTopico sem_flags{.tipo = 1, .ld1 = Escrita().i32c(0).u32(0).u8(1).b};
  RegistroTopico tab_cortada = texto({}, {"a"}, 0x0200, Escrita().i16c(2).u16c(3).b);

  struct Caso {
    std::vector<RegistroTopico> registros;
    std::string mensagem;
  };
  RegistroTopico cabeca_curta;
  cabeca_curta.tipo = 2;
  const std::vector<Caso> casos = {
      {{cabecalho("Contents (id=main)"), texto(comando_85.b, {"a"})},
       "topic Contents: unknown formatting command 0x85"},
      {{cabecalho("T"), texto(fonte_cortada.b, {})}, "topic T: HLP truncated"},
      {{cabecalho("T"), texto(salto_cortado.b, {})}, "topic T: HLP truncated"},
      {{cabecalho("T"), texto(pulo_cortado.b, {})}, "topic T: HLP truncated"},
      {{cabecalho("T"), texto(figura_sem_tipo.b, {})}, "topic T: HLP truncated"},
      {{cabecalho("T"), texto(figura_sem_numero.b, {})}, "topic T: HLP truncated"},
      {{cabecalho("T"), texto(figura_sem_dados.b, {})}, "topic T: HLP truncated"},
      {{cabecalho("T"), sem_flags}, "topic T: HLP truncated"},
      {{cabecalho("T"), tab_cortada}, "topic T: HLP truncated"},
      {{cabecalho("T"), texto(salto_longo.b, {"a"})}, ""},
  };
  for (const auto& c : casos) {
    auto t = ler(c.registros);
    EXPECT_EQ(t ? std::string() : t.error(), c.mensagem) << c.mensagem;
  }

  // Impossible lengths in the head of the record at 12.
  for (const auto& [bloco, fim] : {std::pair{20u, 21u}, std::pair{30u, 31u}, std::pair{30u, 20u}}) {
    Bytes d(12, kCabecalhoBloco);
    const Bytes r = com_bloco(bloco, fim);
    d.insert(d.end(), r.begin(), r.end());
    const hlp::ArquivoHlp a =
        arquivo_de(arquivo_simples({{"|SYSTEM", dados_system(15, "T")}, {"|TOPIC", d}}));
    EXPECT_EQ(erro(hlp::ler_topicos(a, {})), "invalid TOPICLINK at 12") << bloco << " " << fim;
  }
  // A record that runs into the next one.
  RegistroTopico invasor = cabecalho("A");
  invasor.bloco = 21 + 12 + 3 + 1;
  std::vector<std::uint32_t> posicoes;
  auto t = ler({cabecalho("0"), invasor, cabecalho("B")}, {}, &posicoes);
  EXPECT_EQ(erro(t), fmt::format("invalid TOPICLINK at {}", posicoes[1]));
  // |TOPIC missing or running past the end of the file.
  EXPECT_EQ(erro(hlp::ler_topicos(arquivo_de(arquivo_simples({{"|SYSTEM", {}}})), {})),
            "internal file |TOPIC does not exist");
}

TEST(HlpTopicos, TextoDemaisRecusado) {
  // Phrase codes that each name a 4000-byte phrase: a short file whose text would run to
  // gigabytes.
  const std::string frase(4000, 'f');
  RegistroTopico titulo = cabecalho("A");
  RegistroTopico enorme = texto({0x82}, {});
  enorme.ld2.assign(20000, 0x01);
  enorme.expandido = 0x7FFFFFFF;
  auto t = ler({titulo, enorme}, {frase});
  EXPECT_EQ(erro(t), "help text too large");
}

}  // namespace
