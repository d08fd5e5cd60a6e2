// dialogos.json: the records in both forms with their refusals, the row heights checked at load,
// and the loader's alignment of the file dialog to the driver's x grid.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/dialogos/caixa.hpp"
#include "core/dialogos/config.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"

namespace {

namespace dg = engine::core::dialogos;
using engine::json::Json;
using testing::HasSubstr;

// Parses anew on each call, so a test can erase or change keys in its result without touching what
// another test reads.
Json distribuido() {
  return Json::parse(fixture::dado_distribuido("dialogos.json"));
}

// The declared order of the file dialog's keys, controles last.
const std::vector<std::string> kChavesArquivo = {"fontes",          "externo",
                                                 "moldura",         "altura_titulo",
                                                 "titulo_abrir",    "titulo_salvar",
                                                 "campo",           "lista",
                                                 "pastas",          "tipo",
                                                 "unidades",        "ok",
                                                 "cancelar",        "largura_rolagem",
                                                 "altura_item",     "altura_item_pasta",
                                                 "rotulos_abrir",   "rotulos_salvar",
                                                 "texto_tipo",      "texto_unidade",
                                                 "texto_ok",        "texto_cancelar",
                                                 "somente_leitura", "campo_inicial",
                                                 "caminho",         "recuo_pasta",
                                                 "texto_pasta",     "controles"};

Json arquivo_em_lista(std::size_t n) {
  // Builds the list form of the record by walking the keys in declared order. A key the shipped
  // file lacks becomes null, and so does each place past the 28 keys, which is how a list of 29 is
  // made. Asking for 27 leaves out `controles`, the last key; 26 also drops `texto_pasta`.
  const Json a = distribuido()["arquivo"];
  Json r = Json::array();
  for (std::size_t i = 0; i < n; ++i)
    r.push_back(i < kChavesArquivo.size() && a.contains(kChavesArquivo[i]) ? a[kChavesArquivo[i]]
                                                                           : Json(nullptr));
  return r;
}

TEST(ConfigDialogos, ArquivoDistribuidoLe) {
  const auto c = dg::ConfigDialogos::ler_json(distribuido());
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->topo_na_tela, 38);
  EXPECT_EQ(c->arquivo.externo, (dg::Area{126, 80, 392, 270}));
  EXPECT_EQ(c->arquivo.somente_leitura.ponto, (dg::Ponto{452, 200}));
  // Only the drive pictures differ from the built-in tuning.
  dg::ControlesArquivo k = c->arquivo.controles;
  EXPECT_EQ(k.icones_unidade.size(), 2u);
  k.icones_unidade.clear();
  EXPECT_EQ(k, dg::ControlesArquivo::padrao());
}

TEST(ConfigDialogos, ChavesComPadraoEAusentes) {
  Json j = distribuido();
  // Two keys that may be absent, with different results: `topo_na_tela` takes its default of 38,
  // whereas `titulo_quit` stays empty and the quit question then uses the load title.
  j.erase("topo_na_tela");
  j["caixa_mensagem"].erase("titulo_quit");
  auto c = dg::ConfigDialogos::ler_json(j);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->topo_na_tela, 38);
  EXPECT_FALSE(c->caixa_mensagem.titulo_quit);
  EXPECT_EQ(dg::CaixaMensagem::pergunta_sair(*c).titulo, c->caixa_mensagem.titulo_load);
  // An explicit null reads the same as a missing key.
  j["caixa_mensagem"]["titulo_quit"] = nullptr;
  EXPECT_FALSE(dg::ConfigDialogos::ler_json(j)->caixa_mensagem.titulo_quit);

  // The first missing key in declared order is named.
  Json sem = distribuido();
  sem["caixa_mensagem"].erase("padrao_load");
  EXPECT_THAT(dg::ConfigDialogos::ler_json(sem).error(), HasSubstr("missing field `padrao_load`"));
  // `padrao_load` is still missing at this point, yet the error now names `sim`, which shows that
  // `sim` comes earlier in the declared order and that reading stops at the first gap.
  sem["caixa_mensagem"].erase("sim");
  EXPECT_THAT(dg::ConfigDialogos::ler_json(sem).error(), HasSubstr("missing field `sim`"));
  // A misspelt key is skipped; the record fails only on what is then missing.
  Json errado = distribuido();
  errado["arquivo"]["_comentario"] = 1;
  // The misspelt key stands beside the right one at first, so the record is complete and accepted.
  // Once the right one is erased, the misspelt copy does not stand in for it.
  errado["arquivo"]["Altura_titulo"] = errado["arquivo"]["altura_titulo"];
  EXPECT_TRUE(dg::ConfigDialogos::ler_json(errado));
  errado["arquivo"].erase("altura_titulo");
  EXPECT_THAT(dg::ConfigDialogos::ler_json(errado).error(),
              HasSubstr("missing field `altura_titulo`"));
}

TEST(ConfigDialogos, FormasERecusasDosRegistros) {
  // `registro` selects the reader in the loop below, and `erro` is a part of the message to look
  // for, not the whole of it.
  struct Caso {
    const char* registro;
    Json valor;
    const char* erro;  // empty: accepted
  };
  const Json cores = distribuido()["cores"];
  Json dezessete = Json::array();
  // These keys must follow the declared order, because the list form has only positions to go by.
  // They are 17 of the record's 18: `foco_selecao`, the last, may be left off, so 17 is the
  // shortest list accepted.
  for (const char* k : {"linha", "fundo", "titulo", "texto_titulo", "caixa_sistema", "texto",
                        "claro", "escuro", "botao", "campo", "selecao", "texto_selecao",
                        "desabilitado", "moldura", "icone", "icone_informacao", "pasta"})
    dezessete.push_back(cores[k]);
  Json dezesseis = dezessete;
  // Dropping `pasta` leaves a required place unfilled, so 16 is refused while 17 passes.
  dezesseis.erase(dezesseis.end() - 1);
  Json dezenove = dezessete;
  dezenove.push_back(1);
  dezenove.push_back(2);
  Json cor_256 = cores;
  // One above what an unsigned byte holds.
  cor_256["fundo"] = 256;
  // Lists may stop early only where the remaining keys have defaults: a style can omit `centro`,
  // and `controles` can stop anywhere, even at zero elements, but a button group needs its three
  // parts. Inner arrays have fixed lengths, and lists that are too long are refused instead of
  // cut. A null `controles` is an error, unlike a missing one.
  const Caso casos[] = {
      {"Cores", dezessete, ""},
      {"Cores", dezesseis, "invalid length 16, expected struct Cores with 18 elements"},
      {"Cores", dezenove, "invalid length 19, expected fewer elements in array"},
      {"Cores", cor_256, "integer `256`, expected u8"},
      {"Cores", Json("x"), "expected struct Cores"},
      {"EstiloCaixa", Json::parse("[[2, 2, 2, 2], 3]"), ""},
      {"EstiloCaixa", Json::parse("[[2, 2, 2], 3]"), "an array of length 4"},
      {"EstiloCaixa", Json::parse("[[2, 2, 2, 2]]"), "struct EstiloCaixa with 3 elements"},
      {"Grupo", Json::parse("[3, 230, [0, 80, 160]]"), ""},
      {"Grupo", Json::parse("[3, 230]"), "a tuple of size 3"},
      {"Controles", Json::object(), ""},
      {"Controles", Json::array(), ""},
      {"Controles", Json::parse("[20]"), ""},
      {"Controles", Json(nullptr), "expected struct ControlesArquivo"},
      {"Controles", Json::parse("[13,7,16,5,[5,3],27,[7,6],28,{},127,[400,50],3,0]"),
       "fewer elements in array"},
      {"Controles", Json::parse(R"({"limite_nome": -1})"), "expected u64"},
      {"Controles", Json::parse(R"({"repeticao_ms": [1]})"), "an array of length 2"},
      {"Arquivo", arquivo_em_lista(27), ""},
      {"Arquivo", arquivo_em_lista(28), ""},
      {"Arquivo", arquivo_em_lista(26),
       "invalid length 26, expected struct ConfigDialogoArquivo with 28 elements"},
      {"Arquivo", arquivo_em_lista(29), "fewer elements in array"},
  };
  for (const Caso& c : casos) {
    const std::string r = c.registro;
    // Stays empty when the reader succeeds, so one string carries both outcomes to the check at
    // the end of the loop.
    std::string erro;
    if (r == "Cores") {
      auto v = dg::Cores::ler_json(c.valor);
      if (!v) erro = v.error();
      // The list that passes has 17 elements, one short of `foco_selecao`, which must therefore
      // come out empty.
      if (v && c.valor.is_array()) {
        EXPECT_FALSE(v->foco_selecao);
      }
    } else if (r == "EstiloCaixa") {
      auto v = dg::EstiloCaixa::ler_json(c.valor);
      if (!v) erro = v.error();
      if (v) {
        EXPECT_EQ(v->margem_titulo, 3);
        EXPECT_FALSE(v->centro);
      }
    } else if (r == "Grupo") {
      // A button group is read through its parent here: the case's value becomes the only entry of
      // `grupos_botoes` in an otherwise shipped record.
      Json m = distribuido()["caixa_mensagem"];
      m["grupos_botoes"] = Json::array({c.valor});
      auto v = dg::ConfigCaixaMensagem::ler_json(m);
      if (!v) erro = v.error();
      if (v) {
        EXPECT_EQ(v->grupos_botoes[0], (dg::GrupoBotoes{3, 230, {0, 80, 160}}));
      }
    } else if (r == "Controles") {
      Json a = distribuido()["arquivo"];
      // Tuning is read through the file dialog's record in the same way, so a refusal comes back
      // as the error of the whole record.
      a["controles"] = c.valor;
      auto v = dg::ConfigDialogoArquivo::ler_json(a);
      if (!v) erro = v.error();
      if (v) {
        dg::ControlesArquivo esperado;
        // The one list accepted with content is [20]. Its single value fills the first place,
        // `tipo_altura_item`, and the other fields keep their defaults.
        if (c.valor.is_array() && !c.valor.empty()) esperado.tipo_altura_item = 20;
        EXPECT_EQ(v->controles, esperado) << c.valor.dump();
      }
    } else {
      auto v = dg::ConfigDialogoArquivo::ler_json(c.valor);
      if (!v) erro = v.error();
      // In the 28-element list `controles` is taken from the shipped file, drive pictures
      // included, so only the 27-element one can be compared with the built-in tuning.
      if (v && c.valor.size() == 27) {
        EXPECT_EQ(v->controles, dg::ControlesArquivo::padrao());
      }
    }
    // An empty `erro` in the case demands success. It needs a branch of its own because every
    // string contains the empty one, and HasSubstr would pass for any error.
    if (*c.erro == '\0') {
      EXPECT_EQ(erro, "") << r << " " << c.valor.dump();
    } else {
      EXPECT_THAT(erro, HasSubstr(c.erro)) << r << " " << c.valor.dump();
    }
  }
  // controles left out is the built-in tuning as well.
  Json a = distribuido()["arquivo"];
  a.erase("controles");
  EXPECT_EQ(dg::ConfigDialogoArquivo::ler_json(a)->controles, dg::ControlesArquivo::padrao());
}

TEST(ConfigDialogos, ValoresForaDoTipoERetangulos) {
  // A fraction, a whole number out of range, rectangles with one number too few and one too many,
  // a point with one coordinate, and a label with an extra element. Only the refusal is checked
  // here, not its wording.
  const std::pair<const char*, Json> casos[] = {
      {"altura_titulo", Json(18.5)},       {"altura_item", Json(40000)},
      {"campo", Json::parse("[1, 2, 3]")}, {"campo", Json::parse("[1, 2, 3, 4, 5]")},
      {"caminho", Json::parse("[1]")},     {"somente_leitura", Json::parse(R"(["&R", [1, 2], 3])")},
  };
  for (const auto& [chave, valor] : casos) {
    Json a = distribuido()["arquivo"];
    a[chave] = valor;
    EXPECT_FALSE(dg::ConfigDialogoArquivo::ler_json(a)) << chave << " " << valor.dump();
  }
}

TEST(ConfigDialogos, AlturasDeLinhaAbaixoDeUmRecusadas) {
  // Each case gives the path of keys below `arquivo` and the full message, which names the field
  // from the top of the file.
  const std::pair<std::vector<const char*>, const char*> casos[] = {
      {{"altura_item"}, "arquivo.altura_item must be at least 1"},
      {{"altura_item_pasta"}, "arquivo.altura_item_pasta must be at least 1"},
      {{"controles", "tipo_altura_item"}, "arquivo.controles.tipo_altura_item must be at least 1"},
      {{"controles", "unidades_altura_item"},
       "arquivo.controles.unidades_altura_item must be at least 1"},
  };
  for (const auto& [caminho, erro] : casos) {
    // Zero and a negative number both have to be refused, as the lowest height allowed is 1.
    for (const int valor : {0, -3}) {
      Json j = distribuido();
      Json* alvo = &j["arquivo"];
      // Walks every key but the last, leaving `alvo` on the object that holds the field. For
      // {"controles", "tipo_altura_item"} it takes one step, into `controles`; for a single key it
      // takes none and stays on `arquivo`.
      for (std::size_t i = 0; i + 1 < caminho.size(); ++i) alvo = &(*alvo)[caminho[i]];
      (*alvo)[caminho.back()] = valor;
      EXPECT_EQ(dg::ConfigDialogos::ler_json(j).error(), erro);
    }
  }

  // Through the loader, after the file's description.
  fixture::Instalacao inst;
  Json j = distribuido();
  j["arquivo"]["altura_item"] = 0;
  // The changed file is put in the installation before the hub is made from it.
  inst.dado("dialogos.json", j.dump());
  auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  // The reader's own message is unchanged; the loader puts the file's description ahead of it, so
  // only the end of the text is compared.
  EXPECT_THAT(dg::carregar_config(*hub).error(),
              testing::EndsWith("dialogos.json: arquivo.altura_item must be at least 1"));
}

TEST(ConfigDialogos, CarregarAlinhaODialogoAoPassoDoPerfil) {
  // Read without the loader, so without alignment: the positions before any shift, against which
  // each case below is compared.
  const auto lido = dg::ConfigDialogos::ler_json(distribuido());
  ASSERT_TRUE(lido);
  struct Caso {
    bool com_resolucao;
    int passo;
    int x;
    int esperado;
  };
  // The dialog's x goes to the nearest multiple of the step. 100 lies halfway between 96 and 104
  // and goes up, 99 goes down to 96, and 96 is already on the grid. A step of 1 changes nothing,
  // and neither does leaving resolucao.json out.
  const Caso casos[] = {{false, 8, 100, 100},
                        {true, 8, 100, 104},
                        {true, 8, 99, 96},
                        {true, 1, 99, 99},
                        {true, 8, 96, 96}};
  for (const Caso& c : casos) {
    fixture::Instalacao inst;
    Json j = distribuido();
    // Only the outer frame's x changes. The inner areas keep their shipped places, so their shift
    // can be measured against `lido` even though the frame no longer matches it.
    j["arquivo"]["externo"][0] = c.x;
    inst.dado("dialogos.json", j.dump());
    if (c.com_resolucao) {
      Json r = Json::parse(fixture::dado_distribuido("resolucao.json"));
      // Makes a profile named "teste" the active one and gives it the case's step, so the result
      // does not hang on the profiles in the shipped file.
      r["perfil_driver"] = "teste";
      r["perfis_driver"]["teste"] = {{"alinhamento_x", c.passo}, {"ajuste_x_contorno", 0}};
      inst.dado("resolucao.json", r.dump());
    }
    auto hub = inst.recursos();
    ASSERT_TRUE(hub) << hub.error();
    const auto cfg = dg::carregar_config(*hub);
    ASSERT_TRUE(cfg) << cfg.error();
    // The shift the frame received, 4 for 100 to 104 and -3 for 99 to 96. Everything inside the
    // dialog must move by the same amount, or the parts would no longer fit the frame.
    const int d = c.esperado - c.x;
    const auto& a = cfg->arquivo;
    const auto& o = lido->arquivo;
    EXPECT_EQ(a.externo.x, c.esperado);
    for (const auto& [novo, velho] :
         std::vector<std::pair<dg::Area, dg::Area>>{{a.campo, o.campo},
                                                    {a.lista, o.lista},
                                                    {a.pastas, o.pastas},
                                                    {a.tipo, o.tipo},
                                                    {a.unidades, o.unidades},
                                                    {a.ok, o.ok},
                                                    {a.cancelar, o.cancelar}}) {
      // The shift is added to x alone; the row and the width stay as read.
      EXPECT_EQ(novo.x, velho.x + d);
      EXPECT_EQ(novo.y, velho.y);
      EXPECT_EQ(novo.largura, velho.largura);
    }
    EXPECT_EQ(a.caminho.x, o.caminho.x + d);
    EXPECT_EQ(a.somente_leitura.ponto.x, o.somente_leitura.ponto.x + d);
    // Labels are checked separately from the areas because each holds a point, and those of the
    // open and save modes are two separate lists.
    for (std::size_t i = 0; i < a.rotulos_abrir.size(); ++i)
      EXPECT_EQ(a.rotulos_abrir[i].ponto.x, o.rotulos_abrir[i].ponto.x + d);
    for (std::size_t i = 0; i < a.rotulos_salvar.size(); ++i)
      EXPECT_EQ(a.rotulos_salvar[i].ponto.x, o.rotulos_salvar[i].ponto.x + d);
    // Nothing else moves.
    EXPECT_EQ(a.moldura, o.moldura);
    // The message box settings are left alone by the loader, since a box is put on the x grid
    // later, when `dispor` computes its layout.
    EXPECT_EQ(cfg->caixa_mensagem, lido->caixa_mensagem);
  }
}

}  // namespace
