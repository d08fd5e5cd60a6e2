/*
 * Builds small help files in memory, opens and assembles them into an Ajuda, and checks how it
 * moves between topics and what it refuses to load. The Arquivo fixture turns a few switches into
 * the bytes of a file, which montar expects to load and erro_ao_montar expects may fail.
 * Navigation tests then follow three pieces of state together: the current topic, the stack used
 * to go back and the visited list. The last tests load through an installation instead, with mods
 * laid over it and with the synthetic game folder.
 */
#include "core/ajuda/ajuda.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/ajuda/contexto.hpp"
#include "core/ajuda/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/hlp/escrita_hlp.hpp"

namespace {

namespace ajuda = engine::core::ajuda;
using ajuda::AcaoBotao;
using ajuda::Ajuda;
using ajuda::ConfigAjuda;
using engine::json::Json;
using namespace teste_hlp;

constexpr std::array<std::uint8_t, 3> kVerde{0, 200, 0};
constexpr std::array<std::uint8_t, 3> kVermelho{200, 0, 0};
// Neither picture colour is in this palette exactly, so loading has to pick a close one: red (200,
// 0, 0) becomes index 1 and green (0, 200, 0) index 2.
const std::vector<ajuda::Rgb> kPaleta = {{0, 0, 0}, {250, 0, 0}, {0, 250, 0}};

// A picture `lado` pixels square, the top-left pixel red, the others green.
Bytes figura(std::uint32_t lado) {
  // Bytes in a row of one-bit pixels, rounded up to a multiple of four: a side of 4 gives 4, a
  // side of 33 gives 8, and 0 gives 0.
  const std::uint32_t linha = ((lado + 31) / 8) & ~3u;
  Bytes dados(std::size_t{linha} * lado, 0);
  // With a side of 4 this is byte 12, whose highest bit is the leftmost pixel. The test for 0 is
  // needed because the data is then empty and lado - 1 would wrap around.
  if (lado > 0) dados[std::size_t{linha} * (lado - 1)] = 0x80;  // top row: the last one stored
  return imagem(
      {.bits = 1, .largura = lado, .altura = lado, .paleta = {kVerde, kVermelho}, .dados = dados});
}

// A picture `lado` pixels square whose packed data holds no whole row: every pixel green.
Bytes figura_sem_linhas(std::uint32_t lado) {
  // The two bytes of data stay the same whatever size is declared, so a test can ask for a huge
  // picture without building one.
  return imagem({.empacotamento = 1,
                 .bits = 1,
                 .largura = lado,
                 .altura = lado,
                 .paleta = {kVerde, kVermelho},
                 .dados = {0x02, 0x00}});
}

// A text record that shows the pictures `numeros` and a jump.
RegistroTopico com_figuras(const std::vector<std::uint16_t>& numeros) {
  // The 4 is the length of what follows it, two 16-bit values, the second being the picture's
  // number.
  Escrita c;
  for (const auto n : numeros) c.u8(0x86).u8(3).i32c(4).u16(0).u16(n);
  c.u8(0xE3).u32(1).u8(0x89).u8(0x82);
  return texto(c.b, {"text", "", "jump"});
}

// Describes a help file by its variations; a test changes the fields it cares about and then calls
// bytes().
struct Arquivo {
  // Topics: 0 Contents (context 1, next 1), 1 Second (context 2), 2 Third (context 3).
  std::vector<std::uint16_t> figuras_do_conteudo = std::vector<std::uint16_t>(10, 1);
  // bm8 is not a readable picture. It does no harm by default because no topic shows it, and
  // assembling reads the pictures that topics use.
  Internos figuras = {{"bm1", figura(4)}, {"bm8", {1, 2, 3}}};
  bool com_palavras = true;
  bool sem_topicos = false;

  Bytes bytes() const {
    // Receives the position of each of the five records. Headers are at 0, 2 and 4, which is why
    // the maps below use those entries and skip the text records between them.
    std::vector<std::uint32_t> p;
    const Bytes t =
        sem_topicos
            ? topico({})
            : topico({cabecalho("Contents (id=main)", -1, 1), com_figuras(figuras_do_conteudo),
                      cabecalho("Second", 0, 2), texto({}, {"2"}), cabecalho("Third", 1, 7)},
                     &p);
    // The maps still read entries up to p[4], so five positions are supplied, none of which leads
    // to a topic.
    if (sem_topicos) p.assign(5, 9999);
    Internos internos{{"|SYSTEM", dados_system(15, "Help")},
                      {"|TOPIC", t},
                      {"|CTXOMAP", ctxomap({{1, p[0]}, {2, p[2]}, {3, p[4]}})},
                      {"|TOMAP", tomap({p[0], p[2], p[4]})}};
    if (com_palavras) {
      // The word "ant" has 4 positions starting at offset 0 of the |KWDATA list, which must
      // therefore hold at least four. Three of them are the same topic, and the repeats are kept.
      internos.emplace_back("|KWBTREE",
                            kwbtree({.paginas = {folha_palavras({{"ant", 4, 0}}, -1)}}));
      internos.emplace_back("|KWDATA", tomap({p[0], p[0], p[2], p[0]}));
    }
    internos.insert(internos.end(), figuras.begin(), figuras.end());
    return arquivo_simples(internos);
  }
};

// The shipped configuration, or the same without its windows section, on which the search and
// history windows depend.
ConfigAjuda config(bool com_janelas = true) {
  auto c = ConfigAjuda::ler_json(Json::parse(fixture::dado_distribuido("ajuda.json")));
  EXPECT_TRUE(c) << c.error();
  if (!com_janelas) c->janelas.reset();
  return *c;
}

Ajuda montar(const Arquivo& a = {}, ConfigAjuda c = config()) {
  auto arquivo = engine::formats::hlp::abrir(a.bytes());
  EXPECT_TRUE(arquivo) << arquivo.error();
  auto r = Ajuda::montar(std::move(c), std::move(*arquivo), kPaleta);
  EXPECT_TRUE(r) << r.error();
  return std::move(*r);
}

// Gives the error of whichever stage fails first, opening or assembling, and an empty string when
// both succeed.
std::string erro_ao_montar(const Arquivo& a) {
  auto arquivo = engine::formats::hlp::abrir(a.bytes());
  if (!arquivo) return arquivo.error();
  auto r = Ajuda::montar(config(), std::move(*arquivo), kPaleta);
  return r ? std::string() : r.error();
}

TEST(Ajuda, MontarComecaNoConteudo) {
  const Ajuda a = montar();
  EXPECT_EQ(a.topico, 0U);
  ASSERT_NE(a.topico_atual(), nullptr);
  EXPECT_EQ(a.topico_atual()->titulo, "Contents");
  EXPECT_EQ(a.lista_historico, std::deque<std::size_t>{0});
  EXPECT_TRUE(a.pilha_voltar.empty());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.aberto));
  EXPECT_EQ(a.janela_historico.estado, ajuda::JanelaHistorico::kFechada);
  EXPECT_TRUE(a.ativa);
  EXPECT_FALSE(a.maximizada);
  EXPECT_FALSE(a.tamanho_tela);
  ASSERT_EQ(a.palavras.size(), 1U);
  EXPECT_EQ(a.palavras[0].posicoes.size(), 4U);
  // The picture in the screen palette, only the one that topics use.
  ASSERT_EQ(a.imagens.size(), 1U);
  // Images are keyed by the number in their name, so bm1 is found under 1. Its 16 pixels are all
  // index 2 except the top-left one, which is 1.
  const auto& f = a.imagens.at(1);
  EXPECT_EQ(f.largura, 4U);
  Bytes esperado(16, 2);
  esperado[0] = 1;
  EXPECT_EQ(f.pixels, esperado);
}

TEST(Ajuda, FiguraUsadaDezVezesLidaUmaVez) {
  // Ten uses of a 4096 x 4096 picture fit the per-file budget only if it is read once.
  Arquivo dez;
  // The topic shows bm1 ten times by default. Counted once, it is 4096 * 4096 = 16,777,216 pixels;
  // counted for each use it would be ten times that.
  dez.figuras = {{"bm1", figura_sem_linhas(4096)}};
  EXPECT_EQ(erro_ao_montar(dez), "");
  Arquivo cinco;
  // Five different numbers cannot share one reading, so the sizes add up, and the error names the
  // picture at which the budget ran out.
  cinco.figuras_do_conteudo = {1, 2, 3, 4, 5};
  for (int i = 1; i <= 5; ++i)
    cinco.figuras.emplace_back(fmt::format("bm{}", i), figura_sem_linhas(4096));
  EXPECT_EQ(erro_ao_montar(cinco), "bm5: picture too large");
}

TEST(Ajuda, FiguraAusenteOuRecusadaFalhaAMontagem) {
  Arquivo ausente;
  ausente.figuras_do_conteudo = {1, 9};
  EXPECT_EQ(erro_ao_montar(ausente), "internal file bm9 does not exist");
  Arquivo recusada;
  recusada.figuras_do_conteudo = {8};
  EXPECT_EQ(erro_ao_montar(recusada), "bm8: not MRB/SHG");
  Arquivo palavras_ruins;
  // The valid word index is left out so that the broken one added here is the only one in the
  // file.
  palavras_ruins.com_palavras = false;
  palavras_ruins.figuras.emplace_back("|KWBTREE", Bytes{1, 2});
  palavras_ruins.figuras.emplace_back("|KWDATA", Bytes{});
  EXPECT_EQ(erro_ao_montar(palavras_ruins), "invalid |KWBTREE");
}

// Follows the back stack and the visited list side by side: going back shortens the first but
// still lengthens the second.
TEST(Ajuda, SaltosVoltarEHistorico) {
  Ajuda a = montar();
  a.rolagem = 50;
  a.saltar_para(1);
  EXPECT_EQ(a.rolagem, 0);
  a.saltar_para(2);
  a.executar_botao(AcaoBotao::voltar);
  EXPECT_EQ(a.topico, 1U);
  a.executar_botao(AcaoBotao::voltar);
  EXPECT_EQ(a.topico, 0U);
  a.executar_botao(AcaoBotao::voltar);  // nothing left
  EXPECT_EQ(a.topico, 0U);
  // Two jumps and two steps back each add an entry after the initial 0; the third press of back
  // found an empty stack and added nothing.
  EXPECT_EQ(a.lista_historico, (std::deque<std::size_t>{0, 1, 2, 1, 0}));
  // The contents while at the contents: nothing pushed, the history grows.
  a.executar_botao(AcaoBotao::conteudo);
  EXPECT_TRUE(a.pilha_voltar.empty());
  EXPECT_EQ(a.lista_historico.size(), 6U);
  // Browsing follows the topic numbers; Third's next number is not mapped.
  a.executar_botao(AcaoBotao::seguinte);
  a.executar_botao(AcaoBotao::seguinte);
  EXPECT_EQ(a.topico, 2U);
  a.executar_botao(AcaoBotao::seguinte);
  EXPECT_EQ(a.topico, 2U);
  a.executar_botao(AcaoBotao::anterior);
  EXPECT_EQ(a.topico, 1U);
  // Moving forward pushed 0 and then 1, the press with nowhere to go pushed nothing, and moving
  // back by topic number pushed 2. Browsing backwards is thus an ordinary jump, unlike the back
  // button.
  EXPECT_EQ(a.pilha_voltar, (std::vector<std::size_t>{0, 1, 2}));
  a.saltar_para(3);  // not a topic
  EXPECT_EQ(a.topico, 1U);
}

TEST(Ajuda, IrParaContexto) {
  Ajuda a = montar();
  a.saltar_para(2);
  ajuda::EstadoBusca busca;
  busca.texto = "ant";
  a.aberto = busca;
  a.janela_historico.estado = ajuda::JanelaHistorico::kAtiva;
  // An unknown context must change nothing: the topic stays and the open search is not closed.
  EXPECT_FALSE(a.ir_para_contexto(99));
  EXPECT_EQ(a.topico, 2U);
  EXPECT_TRUE(std::holds_alternative<ajuda::EstadoBusca>(a.aberto));
  // A known context starts afresh: it empties the back stack and closes the search, but leaves the
  // history window as it was.
  EXPECT_TRUE(a.ir_para_contexto(2));
  EXPECT_EQ(a.topico, 1U);
  EXPECT_TRUE(a.pilha_voltar.empty());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.aberto));
  EXPECT_EQ(a.janela_historico.estado, ajuda::JanelaHistorico::kAtiva);
  // Asking for the topic already shown still adds it to the visited list, hence the two 1s at the
  // end.
  EXPECT_TRUE(a.ir_para_contexto(2));
  EXPECT_EQ(a.lista_historico, (std::deque<std::size_t>{0, 2, 1, 1}));
  // The stack is empty after a jump by context, so back has no effect here.
  a.executar_botao(AcaoBotao::voltar);
  EXPECT_EQ(a.topico, 1U);
  EXPECT_TRUE(a.ir_para_indice());
  EXPECT_EQ(a.topico, 0U);
}

TEST(Ajuda, IndiceForaDoArquivo) {
  ConfigAjuda c = config();
  // No topic has context 77. The help still opens on topic 0, but the contents button and
  // ir_para_indice find nothing to go to.
  c.contexto_indice = 77;
  Ajuda a = montar({}, c);
  EXPECT_EQ(a.topico, 0U);
  a.saltar_para(2);
  a.executar_botao(AcaoBotao::conteudo);
  EXPECT_EQ(a.topico, 2U);
  EXPECT_FALSE(a.ir_para_indice());
}

TEST(Ajuda, LimiteDoHistorico) {
  Ajuda sem_janelas = montar({}, config(false));
  EXPECT_EQ(sem_janelas.limite_historico(), 40U);
  // The initial 0 plus 39 jumps, alternating between topics 1 and 2, fills the 40 places exactly,
  // with 0 still at the front.
  for (int i = 0; i < 39; ++i) sem_janelas.saltar_para(static_cast<std::size_t>(1 + i % 2));
  EXPECT_EQ(sem_janelas.lista_historico.size(), 40U);
  EXPECT_EQ(sem_janelas.lista_historico.front(), 0U);
  sem_janelas.saltar_para(0);  // the 40th change
  EXPECT_EQ(sem_janelas.lista_historico.size(), 40U);
  EXPECT_EQ(sem_janelas.lista_historico.front(), 1U);

  ConfigAjuda c = config();
  // A maximum of 0 is treated as 1, so the list keeps just the latest topic and is never left
  // empty by a jump.
  c.janelas->historico.maximo = {0};
  Ajuda um = montar({}, c);
  um.saltar_para(2);
  um.saltar_para(1);
  EXPECT_EQ(um.lista_historico, std::deque<std::size_t>{1});
}

TEST(Ajuda, BuscaEHistoricoPrecisamDeJanelas) {
  Ajuda a = montar();
  // A menu is left open first to show that the search replaces it, starting from a blank state.
  a.aberto = ajuda::MenuAberto{1, 2};
  a.executar_botao(AcaoBotao::busca);
  EXPECT_EQ(std::get<ajuda::EstadoBusca>(a.aberto), ajuda::EstadoBusca{});
  a.executar_botao(AcaoBotao::historico);
  EXPECT_EQ(a.janela_historico, (ajuda::JanelaHistorico{ajuda::JanelaHistorico::kAtiva, 0, 0}));
  a.saltar_para(1);
  a.executar_botao(AcaoBotao::historico);
  // The window opens with the newest entry selected: after one jump the list is 0, 1 and the
  // selection is position 1.
  EXPECT_EQ(a.janela_historico.selecionado, 1U);

  Ajuda sem_janelas = montar({}, config(false));
  sem_janelas.executar_botao(AcaoBotao::busca);
  sem_janelas.executar_botao(AcaoBotao::historico);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sem_janelas.aberto));
  EXPECT_EQ(sem_janelas.janela_historico.estado, ajuda::JanelaHistorico::kFechada);

  Arquivo sem_palavras;
  sem_palavras.com_palavras = false;
  Ajuda b = montar(sem_palavras);
  b.executar_botao(AcaoBotao::busca);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(b.aberto));
}

TEST(Ajuda, DefinirArea) {
  ConfigAjuda c = config();
  // On a 640 wide screen the left edge is 640 / 2 = 320 and the right edge 640 - 10 = 630; the
  // height is taken whole.
  c.posicao_padrao = ajuda::PosicaoAjuda{2, 10};
  Ajuda a = montar({}, c);
  a.definir_area(640, 400);
  EXPECT_EQ(a.config.externo, (ajuda::Quarteto{320, 0, 630, 400}));
  // Divisors of 0 and below act as 1, which avoids a division by zero and puts the left edge at
  // 640.
  for (const std::int16_t divisor : {std::int16_t{0}, std::int16_t{1}, std::int16_t{-4}}) {
    a.config.posicao_padrao->divisor_x = divisor;
    a.definir_area(640, 480);
    EXPECT_EQ(a.config.externo, (ajuda::Quarteto{640, 0, 630, 480})) << divisor;
  }
  // Without a default position the configured rectangle is kept, whatever the screen size.
  c.posicao_padrao.reset();
  Ajuda fixa = montar({}, c);
  fixa.definir_area(640, 400);
  EXPECT_EQ(fixa.config.externo, c.externo);
}

TEST(Ajuda, SemTopicosNadaAcontece) {
  Arquivo vazio;
  vazio.sem_topicos = true;
  // A file without topics still assembles. The current topic is then null, and each action below
  // must cope with that and leave both lists empty.
  Ajuda a = montar(vazio);
  EXPECT_EQ(a.topico_atual(), nullptr);
  EXPECT_TRUE(a.lista_historico.empty());
  for (const auto acao : {AcaoBotao::conteudo, AcaoBotao::voltar, AcaoBotao::historico,
                          AcaoBotao::anterior, AcaoBotao::seguinte})
    a.executar_botao(acao);
  a.saltar_para(0);
  EXPECT_FALSE(a.ir_para_indice());
  EXPECT_EQ(a.topico_atual(), nullptr);
  EXPECT_TRUE(a.lista_historico.empty());
  EXPECT_TRUE(a.pilha_voltar.empty());
}

TEST(Ajuda, CarregarDaInstalacaoOuDeUmMod) {
  fixture::Instalacao inst;
  inst.dado("ajuda.json", fixture::dado_distribuido("ajuda.json"));
  inst.arquivo_do_jogo("MYRKOL.HLP", Arquivo{}.bytes());
  {
    auto hub = inst.recursos();
    ASSERT_TRUE(hub) << hub.error();
    auto a = Ajuda::carregar(*hub, kPaleta);
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(a->topico_atual()->titulo, "Contents");
  }
  // A mod's hostile help file: its first record's head is impossible.
  auto m = inst.mod("m");
  {
    Internos internos{{"|SYSTEM", dados_system(15, "T")}, {"|TOPIC", Bytes(12, 0xEE)}};
    Escrita cabeca;
    // The first field gives the record's size as 20, less than the 21 bytes that the head itself
    // takes. It sits after the 12 bytes that open the block, which is the 12 in the error.
    cabeca.u32(20).u32(0).i32(-1).i32(0).u32(21).u8(2);
    internos[1].second.insert(internos[1].second.end(), cabeca.b.begin(), cabeca.b.end());
    // The lower-case name still replaces the installation's MYRKOL.HLP, as the error below shows.
    m.arquivo("myrkol.hlp", arquivo_simples(internos));
  }
  auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  EXPECT_EQ(Ajuda::carregar(*hub, kPaleta).error(), "invalid TOPICLINK at 12");

  fixture::Instalacao outra;
  outra.dado("ajuda.json", R"({"arquivo": "../MYRKOL.HLP"})");
  outra.mod("m").dado("ajuda.json", fixture::dado_distribuido("ajuda.json"));
  // The name that leaves the folder comes from the mod added last, over a good one from the mod
  // before it, and it is the one that gets refused.
  outra.mod("n").dado("ajuda.json", R"({"arquivo": "../MYRKOL.HLP"})");
  auto hub2 = outra.recursos();
  ASSERT_TRUE(hub2) << hub2.error();
  EXPECT_EQ(Ajuda::carregar(*hub2, kPaleta).error(),
            "unsafe file name \"../MYRKOL.HLP\": it must stay inside its folder");
}

TEST(Ajuda, InstalacaoSintetica) {
  fixture::PastaTemporaria pasta;
  ASSERT_TRUE(fixture::escrever_pasta_do_jogo(pasta.caminho()));
  auto hub = engine::recursos::Recursos::novo(pasta.caminho(), {}, fixture::pasta_data(),
                                              std::nullopt, {});
  ASSERT_TRUE(hub) << hub.error();
  auto a = Ajuda::carregar(*hub, kPaleta);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->topico_atual()->titulo, "Contents");
  EXPECT_EQ(a->imagens.size(), 4U);
  EXPECT_FALSE(a->palavras.empty());

  // Every context the shipped contexts file gives an object is in the file.
  auto contextos = ajuda::ConfigAjudaContexto::carregar(*hub, ajuda::kArquivoContexto);
  ASSERT_TRUE(contextos) << contextos.error();
  const std::vector<std::uint16_t> funcoes = {0, 1, 2, 3};
  int achados = 0;
  // The counter is wider than the 16-bit object number, since a 16-bit one would wrap from 0xFFFF
  // to 0 and the loop would not end.
  for (std::uint32_t objeto = 0; objeto <= 0xFFFF; ++objeto) {
    const auto c = ajuda::ConfigAjudaContexto::contexto_do_objeto(
        *contextos, static_cast<std::uint16_t>(objeto), funcoes);
    if (!c) continue;
    EXPECT_TRUE(a->ir_para_contexto(*c)) << objeto << " " << *c;
    ++achados;
  }
  // Without this the loop would pass even if no object had a context at all.
  EXPECT_GT(achados, 0);
  for (const auto& b : contextos->botoes_ajuda) EXPECT_TRUE(a->ir_para_contexto(b.contexto));
  for (const auto& [objeto, c] : contextos->botoes_janela) EXPECT_TRUE(a->ir_para_contexto(c));
  EXPECT_TRUE(a->ir_para_contexto(contextos->contexto_indice));
  EXPECT_EQ(a->topico_atual()->titulo, "Contents");
  // A context the file lacks: the session then shows the contents.
  EXPECT_FALSE(a->ir_para_contexto(0x7FFFFFF0));
  EXPECT_TRUE(a->ir_para_indice());
  EXPECT_EQ(a->topico, 0U);
}

}  // namespace
