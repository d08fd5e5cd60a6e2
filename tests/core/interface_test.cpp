// The screen description: loading it from the banks, interface.json, the fonts and resolucao.json;
// and where each slot lands.

#include "core/interface.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/telas/telas.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/janelas.hpp"
#include "fixture/tela.hpp"

namespace {

using engine::core::interface::Interface;
using engine::core::interface::PosicaoJanela;
using engine::formats::janela::LayoutJanela;
using engine::formats::quadro::Retangulo;

Interface carregar(const fixture::Instalacao& inst, std::uint16_t tabela = 1) {
  auto hub = inst.recursos({"SHARED"});
  EXPECT_TRUE(hub) << hub.error();
  auto itf = Interface::carregar(*hub, tabela);
  EXPECT_TRUE(itf) << itf.error();
  return std::move(*itf);
}

LayoutJanela layout(std::uint8_t tipo_e0, std::uint8_t largura_borda) {
  fixture::ModeloJanela m{
      .objetos = {
          {.retangulo = {0, 0, 50, 50}, .tipo = tipo_e0, .dados = engine::Bytes{largura_borda}}}};
  return *LayoutJanela::ler(fixture::layout_janela(m), std::nullopt);
}

TEST(Interface, CarregaDaInstalacaoComOsArquivosDistribuidos) {
  fixture::Instalacao inst;
  fixture::instalar_tela(inst);
  const auto itf = carregar(inst);
  ASSERT_EQ(itf.cores.size(), 6u);
  EXPECT_EQ(itf.cores[2], (engine::formats::janela::CorElemento{0, 7, 8}));
  ASSERT_EQ(itf.posicoes.size(), 40u);
  EXPECT_EQ(itf.posicoes[fixture::kModeloTeste].x, 100);
  EXPECT_EQ(itf.largura_cliente, itf.moldura.largura % 65536);
  EXPECT_EQ(itf.linhas_acima_da_area_cliente, 38);  // the shipped resolucao.json

  // Helv@8, Helv@10, Helv@10 bold, Tms Rmn@10 are in the file; Courier and System are not.
  ASSERT_EQ(itf.fontes.size(), 6u);
  const std::vector<bool> presentes{true, true, true, true, false, false};
  for (std::size_t i = 0; i < presentes.size(); ++i)
    EXPECT_EQ(itf.fontes[i] != nullptr, presentes[i]) << i;
  EXPECT_EQ(itf.fontes[0]->altura_pixels(), 8u);
  EXPECT_EQ(itf.fontes[1]->altura_pixels(), 10u);
  EXPECT_EQ(itf.fontes[1]->negrito(), 0);
  EXPECT_EQ(itf.fontes[2]->negrito(), 1);
  EXPECT_EQ(itf.fontes[3]->nome(), "Tms Rmn");

  // Table 2 is the other table of the banks.
  EXPECT_EQ(carregar(inst, 2).posicoes[fixture::kModeloTeste].x, 140);
}

// A specification named again shares the font of its first entry (a long list naming one font
// once cost a read and a copy per entry); a missing one stays absent wherever it is named.
TEST(Interface, FonteNomeadaDeNovoECompartilhada) {
  fixture::Instalacao inst;
  fixture::instalar_tela(inst);
  auto moldura = nlohmann::json::parse(fixture::dado_distribuido("interface.json"));
  moldura["fontes"]["lista"] = {"FONTRES.FON#Helv@8",          "FONTRES.FON#Helv@10",
                                "FONTRES.FON#Helv@8",          "FONTRES.FON#Courier@10",
                                "FONTRES.FON#Helv@10+negrito", "FONTRES.FON#Courier@10",
                                "FONTRES.FON#Helv@8"};
  fixture::gravar(inst.pasta_dados() / "interface.json", moldura.dump());
  const auto itf = carregar(inst);
  ASSERT_EQ(itf.fontes.size(), 7u);
  for (const std::size_t i : {0u, 1u, 4u}) ASSERT_NE(itf.fontes[i], nullptr) << i;
  EXPECT_EQ(itf.fontes[2], itf.fontes[0]);
  EXPECT_EQ(itf.fontes[6], itf.fontes[0]);
  EXPECT_NE(itf.fontes[1], itf.fontes[0]);
  // The bold one is its own font, not the plain Helv@10 marked.
  EXPECT_NE(itf.fontes[4], itf.fontes[1]);
  EXPECT_EQ(itf.fontes[1]->negrito(), 0);
  EXPECT_EQ(itf.fontes[4]->negrito(), 1);
  EXPECT_EQ(itf.fontes[3], nullptr);
  EXPECT_EQ(itf.fontes[5], nullptr);
}

TEST(Interface, LinhasAcimaDaAreaClienteVemDoArquivoEm16Bits) {
  fixture::Instalacao inst;
  fixture::instalar_tela(inst);
  const auto caminho = inst.pasta_dados() / "resolucao.json";
  auto resolucao = nlohmann::json::parse(fixture::dado_distribuido("resolucao.json"));
  resolucao["linhas_acima_da_area_cliente"] = 70000;
  fixture::gravar(caminho, resolucao.dump());
  EXPECT_EQ(carregar(inst).linhas_acima_da_area_cliente, 70000 % 65536);
}

TEST(Interface, SemResolucaoPerfilNeutroE38Linhas) {
  fixture::Instalacao inst;
  fixture::instalar_tela(inst);
  std::filesystem::remove(inst.pasta_dados() / "resolucao.json");
  const auto itf = carregar(inst);
  EXPECT_EQ(itf.perfil, engine::core::paleta::PerfilDriver{});
  EXPECT_EQ(itf.perfil.alinhamento_x, 1);
  EXPECT_EQ(itf.linhas_acima_da_area_cliente, 38);
}

TEST(Interface, TabelasDoBancoNoLimite) {
  struct Caso {
    std::size_t bytes_da_tabela;
    std::uint16_t cores;
    std::string erro;  // empty: loads
  };
  const std::vector<Caso> casos{
      {319, 6, "position table too short"},
      {400, 6, ""},
      {320, 0, ""},
  };
  for (const auto& caso : casos) {
    fixture::Instalacao inst;
    fixture::instalar_tela(inst);
    auto objetos = fixture::objetos_da_tela();
    for (auto& o : objetos) {
      if (o.tipo == 9 && o.id == 1) o.dados.resize(caso.bytes_da_tabela, 0x5A);
      if (o.tipo == 0 && o.id == 128) o.dados = fixture::cabecalho_de_cores(caso.cores);
    }
    inst.banco("SHARED", objetos);
    auto hub = inst.recursos({"SHARED"});
    ASSERT_TRUE(hub);
    const auto itf = Interface::carregar(*hub, 1);
    if (!caso.erro.empty()) {
      ASSERT_FALSE(itf) << caso.bytes_da_tabela;
      EXPECT_EQ(itf.error(), caso.erro);
      continue;
    }
    ASSERT_TRUE(itf) << itf.error();
    EXPECT_EQ(itf->cores.size(), caso.cores);
    EXPECT_EQ(itf->posicoes[fixture::kModeloTeste].largura, 205);
  }
}

// Every step's failure in turn, each installation broken at one more step than the last: the
// message is always the earliest step's.
TEST(Interface, ErrosNaOrdemDosPassos) {
  fixture::Instalacao inst;
  fixture::instalar_tela(inst);
  auto objetos = fixture::objetos_da_tela();
  // Broken at once: a short colour header, a short position table and a profile that does not
  // exist; then each mended in step order.
  for (auto& o : objetos) {
    if (o.tipo == 0 && o.id == 128) o.dados.resize(3);
    if (o.tipo == 9 && o.id == 1) o.dados.resize(10);
  }
  inst.banco("SHARED", objetos);
  inst.dado("resolucao.json", R"({"linhas_acima_da_area_cliente": 47, "tabelas_posicoes": [],
    "resolucoes": [], "perfil_driver": "nenhum"})");
  const auto erro = [&](std::uint16_t tabela) {
    auto hub = inst.recursos({"SHARED"});
    EXPECT_TRUE(hub);
    auto itf = Interface::carregar(*hub, tabela);
    EXPECT_FALSE(itf);
    return itf ? std::string() : itf.error();
  };
  // Step 1: the position table object itself.
  EXPECT_EQ(erro(9), "object not found: type 9 id 9");
  // Step 2 before step 4: interface.json.
  inst.dado("interface.json", R"({"fontes": {"lista": []}})");
  EXPECT_NE(erro(1).find("interface.json"), std::string::npos) << erro(1);
  EXPECT_NE(erro(1).find("largura"), std::string::npos) << erro(1);
  inst.dado("interface.json", fixture::dado_distribuido("interface.json"));
  // Step 4 before step 5: the driver profile.
  EXPECT_EQ(erro(1), "resolucao.json: driver profile 'nenhum' does not exist");
  std::filesystem::remove(inst.pasta_dados() / "resolucao.json");
  // Step 5 before step 6: the colour header.
  EXPECT_EQ(erro(1), "color header too short");
  for (auto& o : objetos) {
    if (o.tipo == 0 && o.id == 128) o.dados = fixture::cabecalho_de_cores(7);
  }
  inst.banco("SHARED", objetos);
  EXPECT_EQ(erro(1), "color table has 36 bytes, expected 42");
  for (auto& o : objetos) {
    if (o.tipo == 0 && o.id == 128) o.dados = fixture::cabecalho_de_cores(6);
  }
  inst.banco("SHARED", objetos);
  EXPECT_EQ(erro(1), "position table too short");
}

TEST(Interface, CarregarFonte) {
  fixture::Instalacao inst;
  fixture::instalar_tela(inst);
  auto hub = inst.recursos({"SHARED"});
  ASSERT_TRUE(hub);
  struct Caso {
    std::string spec;
    std::string erro;  // empty: loads
    std::size_t altura = 0;
    std::uint8_t negrito = 0;
  };
  const std::vector<Caso> casos{
      {"FONTRES.FON#Helv@", "font FONTRES.FON#Helv@: invalid height"},
      {"FONTRES.FON#Helv@+", "font FONTRES.FON#Helv@+: invalid height"},
      {"FONTRES.FON#Helv@-", "font FONTRES.FON#Helv@-: invalid height"},
      {"FONTRES.FON#Helv@-1", "font FONTRES.FON#Helv@-1: invalid height"},
      {"FONTRES.FON#Helv@12x", "font FONTRES.FON#Helv@12x: invalid height"},
      {"FONTRES.FON#Helv@++1", "font FONTRES.FON#Helv@++1: invalid height"},
      {"FONTRES.FON#Helv@99999999999999999999",
       "font FONTRES.FON#Helv@99999999999999999999: invalid height"},
      // The height is checked before the file is read.
      {"NADA.FON#Helv@x", "font NADA.FON#Helv@x: invalid height"},
      {"FONTRES.FON#Helv@+10", "", 10},
      {"FONTRES.FON#Helv", "", 8},  // no height: the first of the face
      {"FONTRES.FON#Helv@10+negrito", "", 10, 1},
      {"FONTRES.FON#Helv+negrito", "", 8, 1},
      // "+negrito" counts only with at least 8 bytes after "#".
      {"FONTRES.FON#+negrito", "font  not found in FONTRES.FON"},
      {"FONTRES.FON#Helv@12", "font Helv not found in FONTRES.FON"},
      {"FONTRES.FON#helv", "font helv not found in FONTRES.FON"},
      {"FONTE.MAC", "", 9},
  };
  for (const auto& caso : casos) {
    const auto fonte = engine::core::telas::carregar_fonte(*hub, caso.spec);
    if (!caso.erro.empty()) {
      EXPECT_FALSE(fonte) << caso.spec;
      if (!fonte) {
        EXPECT_EQ(fonte.error(), caso.erro);
      }
      continue;
    }
    ASSERT_TRUE(fonte) << caso.spec << ": " << fonte.error();
    EXPECT_EQ(fonte->altura_pixels(), caso.altura) << caso.spec;
    EXPECT_EQ(fonte->negrito(), caso.negrito) << caso.spec;
  }
  // A file name the hub refuses, or one not installed, fails with the hub's message.
  EXPECT_FALSE(engine::core::telas::carregar_fonte(*hub, "../FONTRES.FON#Helv"));
  EXPECT_FALSE(engine::core::telas::carregar_fonte(*hub, "NADA.FON#Helv"));
  EXPECT_FALSE(engine::core::telas::carregar_fonte(*hub, "FONTRES.FON"));  // not a FONT file
}

TEST(Interface, MolduraNasFormasDeObjetoEDeLista) {
  struct Caso {
    std::string json;
    bool aceita;
  };
  const std::string faixa = R"({"janela": 0, "altura": 20, "y_tabela": 0, "fundo": 7})";
  const std::vector<Caso> casos{
      {R"([[["A#B"]], 640, 433, 7, [0, 20, 0, 7], [4, 0, 7]])", true},
      {R"([[["A#B"]], 640, 433, 7, [0, 20, 0, 7], [4, 0, 7, -2]])", true},
      {R"([[["A#B"]], 640, 433, 7, [0, 20, 0, 7], [4, 0]])", false},
      {R"([[["A#B"]], 640, 433, 7, [0, 20, 0, 7], [4, 0, 7, 1, 9]])", false},
      {R"([[["A#B"]], 640, 433, 7, [0, 20, 0], [4, 0, 7]])", false},
      {R"([[["A#B"]], 640, 433, 7, [0, 20, 0, 7]])", false},
      {R"({"fontes": {"lista": []}, "largura": 70000, "altura": 1, "fundo": 0, "faixa": )" + faixa +
           R"(, "borda": {"largura": 1, "cor_externa": 2, "cor": 3}})",
       true},
      {R"({"fontes": {"lista": []}, "largura": 1, "altura": 1, "fundo": 256, "faixa": )" + faixa +
           R"(, "borda": {"largura": 1, "cor_externa": 2, "cor": 3}})",
       false},
  };
  for (const auto& caso : casos) {
    const auto moldura = engine::core::interface::ler_moldura(nlohmann::json::parse(caso.json));
    EXPECT_EQ(moldura.has_value(), caso.aceita) << caso.json;
    if (moldura && caso.json.starts_with("[")) {
      EXPECT_EQ(moldura->fontes.lista, std::vector<std::string>{"A#B"});
      EXPECT_EQ(moldura->borda.cor, 7);
      EXPECT_EQ(moldura->borda.ajuste_x_contorno, caso.json.ends_with("-2]]") ? -2 : 0);
    }
  }
}

// A small description for placement: strip slot 0 of height 20 with y_tabela 3, ring 4.
Interface para_posicoes() {
  Interface itf;
  itf.posicoes.assign(40, {});
  itf.posicoes[0] = {7, 25, 640, 20};
  itf.posicoes[1] = {100, 60, 100, 80};
  itf.moldura.faixa = {.janela = 0, .altura = 20, .y_tabela = 3, .fundo = 7};
  itf.moldura.borda = {.largura = 4, .cor_externa = 0, .cor = 7, .ajuste_x_contorno = 9};
  return itf;
}

TEST(Interface, PosicaoDaJanela) {
  auto itf = para_posicoes();
  const auto sem_borda = layout(2, 0);
  EXPECT_FALSE(Interface::posicao_janela(itf, 40, sem_borda));
  EXPECT_FALSE(Interface::posicao_janela(itf, 65535, sem_borda));

  // The strip: its origin only, whatever the template.
  EXPECT_EQ(Interface::posicao_janela(itf, 0, layout(15, 2)),
            (PosicaoJanela{std::nullopt, std::nullopt, 7, 22}));

  // No border (kind 15 of width 0, or another kind): the table's size, no contour adjustment.
  itf.perfil.ajuste_x_contorno = 3;
  for (const auto& l : {sem_borda, layout(15, 0), layout(2, 2)}) {
    EXPECT_EQ(Interface::posicao_janela(itf, 1, l),
              (PosicaoJanela{Retangulo{100, 80, 208, 168}, Retangulo{104, 84, 204, 164}, 104, 84}));
  }
  // e = 2: client 100 - 4 - 1 = 95 wide, origin moved by the profile's adjustment.
  EXPECT_EQ(Interface::posicao_janela(itf, 1, layout(15, 2)),
            (PosicaoJanela{Retangulo{102, 82, 205, 165}, Retangulo{106, 86, 201, 161}, 107, 84}));
}

TEST(Interface, AlinhamentoHorizontal) {
  auto itf = para_posicoes();
  itf.moldura.borda.largura = 0;
  const auto l = layout(2, 0);
  struct Caso {
    std::int16_t alinhamento;
    std::int32_t x;
    std::int16_t cx;
  };
  const std::vector<Caso> casos{
      {8, 11, 8},  {8, 12, 16}, {8, 13, 16}, {8, -5, -8},
      {8, 16, 16}, {1, 13, 13}, {0, 13, 13}, {-8, 13, 13},
  };
  for (const auto& c : casos) {
    itf.perfil.alinhamento_x = c.alinhamento;
    itf.posicoes[1].x = static_cast<std::uint16_t>(c.x);
    const auto p = Interface::posicao_janela(itf, 1, l);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->cliente->x0, c.cx) << c.alinhamento << " " << c.x;
    EXPECT_EQ(p->x, c.cx);
  }
}

TEST(Interface, PosicaoCom16BitsDaVolta) {
  auto itf = para_posicoes();
  itf.posicoes[1] = {65530, 65535, 65535, 65535};
  const auto p = Interface::posicao_janela(itf, 1, layout(15, 200));
  ASSERT_TRUE(p);  // any values wrap, none fault
  EXPECT_EQ(p->externo->x0, static_cast<std::int16_t>(65530 + 200));
}

}  // namespace
