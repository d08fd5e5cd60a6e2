/*
 * Checks how the help window's settings are read from JSON, refused with an exact message, and
 * applied to a window manager's settings. Most tests take a valid document, either the smallest
 * one or the shipped one, change a copy and pass it to `ConfigAjuda::ler_json`; the smaller
 * records are read on their own with `ler`. Objects and positional arrays must give the same
 * record, and optional fields may be absent or null. Loading through the hub adds the merging of
 * mods and puts the file's path before the message. The last test copies a window record over
 * existing manager settings.
 */
#include "core/ajuda/config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ajuda/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"

namespace {

namespace ajuda = engine::core::ajuda;
using ajuda::ConfigAjuda;
using engine::core::menu_sistema::ComandoSistema;
using engine::json::Json;

// Every required key and nothing else.
const char* const kMinimo = R"({
  "arquivo": "MYRKOL.HLP", "titulo": "Help", "externo": [320, 0, 640, 442],
  "espessura_moldura": 4, "altura_titulo": 18, "altura_menu": 18, "altura_botoes": 24,
  "largura_botao": 52, "topo_texto_botao": 5, "menu": [{"texto": "&File", "x": 4}],
  "botoes": [{"texto": "&Back", "acao": "voltar"}], "margem_texto": 8, "passo_tab": 40,
  "largura_barra": 16, "passo_rolagem": 13, "fonte_sistema": 5, "fonte_botoes": 1,
  "fonte_padrao": 1, "fontes": [[20, false, 1]], "contexto_indice": 1,
  "cores": [0, 7, 4, 15, 15, 0, 7, 15, 8, 7, 15, 0, 2, 7]})";

// Parsed anew at each call, so a test can spoil its copy without touching the others.
Json minimo() {
  return Json::parse(kMinimo);
}

// The shipped file's `janelas` and `janela`.
Json distribuido() {
  return Json::parse(fixture::dado_distribuido("ajuda.json"));
}

// The record as an array of its first `n` fields, absent ones as null.
Json como_lista(const Json& objeto, std::size_t n) {
  // The names come in the record's own field order, which is what gives a position its meaning. A
  // key missing from the object still takes its place as null; skipping it would shift all later
  // fields by one. `n` must not exceed the number of fields.
  Json lista = Json::array();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string chave(engine::json::nomes_de_campos<ConfigAjuda>[i]);
    lista.push_back(objeto.contains(chave) ? objeto[chave] : Json());
  }
  return lista;
}

// Turns both outcomes into text for one comparison. Input accepted by mistake shows up as "<no
// error>" beside the expected message, and `error()` is never called on a success.
std::string erro(const engine::Resultado<ConfigAjuda>& r) {
  return r ? std::string("<no error>") : r.error();
}

TEST(ConfigAjuda, ArquivoDistribuido) {
  auto c = ConfigAjuda::ler_json(distribuido());
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->arquivo, "MYRKOL.HLP");
  ASSERT_TRUE(c->janelas);
  ASSERT_TRUE(c->janela);
  // The menu bar's entries and the drop-down menus are kept in two separate lists, which must have
  // the same length.
  EXPECT_EQ(c->janelas->menus.size(), c->menu.size());
  EXPECT_GE(c->janelas->altura_item_lista, 1);
  EXPECT_EQ(c->janelas->historico.divisor_tela, 4);
  // Every action has a button.
  for (const auto acao :
       {ajuda::AcaoBotao::conteudo, ajuda::AcaoBotao::busca, ajuda::AcaoBotao::voltar,
        ajuda::AcaoBotao::historico, ajuda::AcaoBotao::anterior, ajuda::AcaoBotao::seguinte}) {
    // An action added to this list without a button in the shipped file fails here.
    EXPECT_TRUE(std::ranges::any_of(c->botoes, [&](const auto& b) { return b.acao == acao; }));
  }
}

TEST(ConfigAjuda, OpcionaisAusentesOuNulos) {
  auto sem = ConfigAjuda::ler_json(minimo());
  ASSERT_TRUE(sem) << sem.error();
  Json nulos = minimo();
  nulos["posicao_padrao"] = nullptr;
  nulos["janelas"] = nullptr;
  nulos["janela"] = nullptr;
  // Key names are matched exactly: were case ignored, the number would be refused as the value of
  // `arquivo`, which must be text.
  nulos["Arquivo"] = 3;       // undeclared: skipped
  nulos["_comentario"] = {};  // likewise
  auto com_nulos = ConfigAjuda::ler_json(nulos);
  ASSERT_TRUE(com_nulos) << com_nulos.error();
  // Compares the whole records, so null and absent must agree in every field, not just in the
  // three checked below.
  EXPECT_EQ(*sem, *com_nulos);
  EXPECT_FALSE(sem->posicao_padrao);
  EXPECT_FALSE(sem->janelas);
  EXPECT_FALSE(sem->janela);
  // The inner `[20, false, 1]` is a record in array form within a document in object form: the two
  // forms may be mixed at different levels.
  EXPECT_EQ(sem->fontes, (std::vector<ajuda::MapaFonte>{{20, false, {1}}}));
}

TEST(ConfigAjuda, FormaDeLista) {
  auto d = distribuido();
  auto objeto = ConfigAjuda::ler_json(d);
  ASSERT_TRUE(objeto) << objeto.error();
  // All 24 fields, with null for whatever the shipped file leaves out.
  auto lista = ConfigAjuda::ler_json(como_lista(d, 24));
  ASSERT_TRUE(lista) << lista.error();
  EXPECT_EQ(*lista, *objeto);

  // The array may stop two fields short of the full 24. At 21 or 20 it is refused, and the message
  // gives the full count, not the shortest length accepted.
  auto vinte_e_dois = ConfigAjuda::ler_json(como_lista(minimo(), 22));
  ASSERT_TRUE(vinte_e_dois) << vinte_e_dois.error();
  EXPECT_FALSE(vinte_e_dois->janelas);
  EXPECT_FALSE(vinte_e_dois->janela);
  EXPECT_EQ(*vinte_e_dois, ConfigAjuda::ler_json(minimo()).value());
  for (std::size_t n : {21, 20}) {
    EXPECT_EQ(erro(ConfigAjuda::ler_json(como_lista(minimo(), n))),
              fmt::format("invalid length {}, expected struct ConfigAjuda with 24 elements", n));
  }
  // One element past the 24 is an error of its own; extra values at the end are not ignored,
  // unlike unknown keys in an object.
  Json longa = como_lista(d, 24);
  longa.push_back(1);
  EXPECT_EQ(erro(ConfigAjuda::ler_json(longa)),
            "invalid length 25, expected fewer elements in array");
  EXPECT_EQ(erro(ConfigAjuda::ler_json(Json("x"))),
            "invalid type: string \"x\", expected struct ConfigAjuda");
}

TEST(ConfigAjuda, ValoresRecusados) {
  struct Caso {
    const char* ponteiro;  // where the bad value goes
    Json valor;
    std::string mensagem;
  };
  // Each value fails for one reason. 20.0 is whole but written as floating point; 40000 is past
  // the i16 limit of 32767; 256 and -1 lie just outside the u8 range 0 to 255. Variant names are
  // case-sensitive, so "Voltar" is not "voltar". Fixed-size arrays are refused when short and when
  // long, with different messages.
  const std::vector<Caso> casos = {
      {"/altura_menu", 20.0, "invalid type: floating point `20.0`, expected i16"},
      {"/altura_menu", 40000, "invalid value: integer `40000`, expected i16"},
      {"/cores/0", 256, "invalid value: integer `256`, expected u8"},
      {"/cores/0", -1, "invalid value: integer `-1`, expected u8"},
      {"/externo", Json::parse("[1, 2, 3]"), "invalid length 3, expected an array of length 4"},
      {"/externo", Json::parse("[1, 2, 3, 4, 5]"),
       "invalid length 5, expected fewer elements in array"},
      {"/fonte_padrao", -2, "invalid value: integer `-2`, expected usize"},
      {"/contexto_indice", -1, "invalid value: integer `-1`, expected u32"},
      {"/botoes/0/acao", "Voltar",
       "unknown variant `Voltar`, expected one of `conteudo`, `busca`, `voltar`, `historico`, "
       "`anterior`, `seguinte`"},
      {"/titulo", nullptr, "invalid type: null, expected a string"},
      {"/janela", Json::parse(R"({"tamanho_minimo": [300], "itens": [], "largura_menu": 1,
                                  "coluna_atalho": 1})"),
       "invalid length 1, expected an array of length 2"},
      {"/janela", Json::parse(R"({"tamanho_minimo": [300, 200, 0], "itens": [],
                                  "largura_menu": 1, "coluna_atalho": 1})"),
       "invalid length 3, expected fewer elements in array"},
  };
  for (const auto& c : casos) {
    // A new copy for each case leaves the bad value as the only error in the document.
    Json j = minimo();
    // Replaces the value, or adds it where the minimal document lacks the key, as for `/janela`.
    j[Json::json_pointer(c.ponteiro)] = c.valor;
    EXPECT_EQ(erro(ConfigAjuda::ler_json(j)), c.mensagem) << c.ponteiro;
  }
  EXPECT_EQ(erro(ConfigAjuda::ler_json(Json::object())), "missing field `arquivo`");
  // Keys are read in byte order: altura_menu before titulo.
  Json dois = minimo();
  // Two bad values but one message: reading stops at the first, and the order in which they are
  // set here has no say.
  dois["titulo"] = 5;
  dois["altura_menu"] = "x";
  EXPECT_EQ(erro(ConfigAjuda::ler_json(dois)), "invalid type: string \"x\", expected i16");
}

TEST(ConfigAjuda, RegistrosDasJanelas) {
  using engine::json::ler;
  // An array with the text alone: the missing action falls back to `sem_efeito`.
  auto item = ler<ajuda::ItemMenu>(Json::parse(R"(["&Open"])"));
  ASSERT_TRUE(item) << item.error();
  EXPECT_EQ(item->acao, ajuda::AcaoMenu::sem_efeito);
  // An action can be written as a plain name or as an object with that name as its one key and
  // null as its value. The refused forms below carry a value other than null, have two keys, or
  // lack the required text.
  EXPECT_EQ(ler<ajuda::ItemMenu>(Json::parse(R"({"texto": "x", "acao": {"sair": null}})")),
            (ajuda::ItemMenu{"x", ajuda::AcaoMenu::sair}));
  for (const char* ruim :
       {R"({"texto": "x", "acao": {"sair": 1}})",
        R"({"texto": "x", "acao": {"sair": null, "sem_efeito": null}})", R"({"acao": "sair"})"}) {
    EXPECT_FALSE(ler<ajuda::ItemMenu>(Json::parse(ruim))) << ruim;
  }
  // A separator needs only its command; the two texts become empty.
  auto sistema = ler<ajuda::ItemMenuSistema>(Json::parse(R"({"comando": "separador"})"));
  ASSERT_TRUE(sistema) << sistema.error();
  EXPECT_EQ(*sistema, (ajuda::ItemMenuSistema{"", "", ComandoSistema::separador}));

  auto historico = ler<ajuda::GeometriaHistorico>(
      Json::parse(R"({"externo": [0, 0, 9, 9], "titulo": "H", "maximo": 0})"));
  ASSERT_TRUE(historico) << historico.error();
  EXPECT_EQ(historico->topo_do_visor_na_tela, 0);
  EXPECT_FALSE(historico->divisor_tela);
  // In the array form the optional fields cannot be left out before the required ones.
  EXPECT_EQ(ler<ajuda::GeometriaHistorico>(Json::parse(R"([[0, 0, 9, 9], null, 0, "H"])")).error(),
            "invalid length 4, expected struct GeometriaHistorico with 5 elements");
  // Four of the fields, in order; the shadow and the dotted phase come last and take their
  // defaults.
  auto janela = ler<ajuda::ConfigJanelaAjuda>(Json::parse(R"([[300, 200], [], 150, 96])"));
  ASSERT_TRUE(janela) << janela.error();
  EXPECT_FALSE(janela->sombra_menu);
  EXPECT_EQ(janela->fase_pontilhado, 0);
}

// Both heights get through the integer reading, negative one included, and are stopped by a
// separate check whose message names the full path of the field. 1 is the lowest height allowed.
TEST(ConfigAjuda, AlturaDaLinhaDeListaAoMenosUm) {
  for (const int altura : {0, -3}) {
    Json d = distribuido();
    d["janelas"]["altura_item_lista"] = altura;
    EXPECT_EQ(erro(ConfigAjuda::ler_json(d)), "janelas.altura_item_lista must be at least 1");
  }
}

TEST(ConfigAjuda, CarregarPeloHub) {
  fixture::Instalacao inst;
  inst.dado("ajuda.json", fixture::dado_distribuido("ajuda.json"));
  // Written as text because a parsed `Json` object cannot hold the same key twice; the duplicate
  // has to be caught while parsing.
  inst.dado("repetida.json", R"({"arquivo": "A.HLP", "arquivo": "B.HLP"})");
  // The mod gives one nested value only. The rest must come from the shipped file, since a plain
  // replacement would fail with a missing field instead of the height check.
  inst.mod("m").dado("ajuda.json", R"({"janelas": {"altura_item_lista": 0}})");
  auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  const std::string caminho = (inst.pasta_dados() / "ajuda.json").string();
  EXPECT_EQ(erro(ConfigAjuda::carregar(*hub, "ajuda.json")),
            caminho + " (merged with the mods m): janelas.altura_item_lista must be at least 1");
  const auto repetida = erro(ConfigAjuda::carregar(*hub, "repetida.json"));
  // Only the start and one phrase are compared, leaving the parser free to word the rest.
  EXPECT_TRUE(repetida.starts_with((inst.pasta_dados() / "repetida.json").string() + ": "))
      << repetida;
  EXPECT_NE(repetida.find("duplicate field `arquivo`"), std::string::npos) << repetida;
  EXPECT_EQ(erro(ConfigAjuda::carregar(*hub, "falta.json")),
            (inst.pasta_dados() / "falta.json").string() + ": data file not found");
}

TEST(ConfigAjuda, AplicarNaJanela) {
  engine::core::gerenciador::ConfigGerenciador g;
  // Every value set here differs from the one in `janela`, so a field that was not copied keeps
  // its old value and is noticed.
  g.tamanho_minimo = {100, 60};
  g.menu_sistema.itens = {{"&Old", "", ComandoSistema::fechar}};
  g.menu_sistema.largura = 1;
  g.menu_sistema.coluna_atalho = 2;
  g.menu_sistema.sombra = 3;
  g.menu_sistema.altura_item = 18;
  const ajuda::ConfigJanelaAjuda janela{
      {160, 120}, {{"&Close", "Alt+F4", ComandoSistema::fechar}}, 150, 96, std::nullopt, 5};
  ajuda::ConfigJanelaAjuda::aplicar_na_janela(janela, g);
  EXPECT_EQ(g.tamanho_minimo, (std::array<std::int16_t, 2>{160, 120}));
  EXPECT_EQ(g.menu_sistema.itens, janela.itens);
  EXPECT_EQ(g.menu_sistema.largura, 150);
  EXPECT_EQ(g.menu_sistema.coluna_atalho, 96);
  // An absent shadow is copied too: it clears the 3 set above instead of leaving it.
  EXPECT_EQ(g.menu_sistema.sombra, std::nullopt);
  // Switched on by the call itself; no value for it is given in either record above.
  EXPECT_TRUE(g.menu_sistema.alinhar_na_caixa);
  EXPECT_EQ(g.menu_sistema.altura_item, 18);  // the rest stays
}

}  // namespace
