// The menu object's parser on hand-made bytes, the item-id keys, the records of barra_menus.json
// and of the help windows' actions.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/ajuda/acoes.hpp"
#include "core/barra_menus/config.hpp"
#include "core/barra_menus/objeto.hpp"
#include "core/sobre/config.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/menu.hpp"
#include "fixture/menu_exemplo.hpp"

namespace {

namespace bm = engine::core::barra_menus;
using engine::Bytes;
using engine::json::Json;

// Appends v low byte first: the shifts run 0, 8, 16, 24, so 280012 (0x000445CC) goes in as CC 45
// 04 00. Every pointer in the hand-built objects is such a four-byte offset from the object's
// start.
void u32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Overwrites four bytes in the same order without growing b, so pos + 3 must already lie inside
// it. The length staying at 117 is what lets the tests below damage one pointer and leave every
// other offset valid.
void em(Bytes& b, std::size_t pos, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The offsets patched here follow from the layout: the top list at 0 (titles list, two item lists,
// zero), the titles list at 16 (two texts, zero), item lists of 5 and 3 words, then the texts.
// That is 15 words, so the texts begin at 60.
TEST(ObjetoMenu, ExemploDe117Bytes) {
  const Bytes b = fixture::menu_de_117_bytes();
  ASSERT_EQ(b.size(), 117u);
  const auto o = bm::ler_objeto_menu(b);
  ASSERT_TRUE(o) << o.error();
  EXPECT_EQ(o->titulos, (std::vector<std::string>{"&Game", "&Options"}));
  ASSERT_EQ(o->itens.size(), 2u);
  EXPECT_EQ(o->itens[0], (std::vector<std::string>{"&New", "&Load", "---", "E&xit"}));
  EXPECT_EQ(o->itens[1], (std::vector<std::string>{"&Music", "&Pause\tCtrl+P"}));
  // Ids: 0xFD01 + 16 × title + item.
  EXPECT_EQ(bm::id_do_item(0, 0), 0xFD01);
  EXPECT_EQ(bm::id_do_item(0, 3), 0xFD04);
  EXPECT_EQ(bm::id_do_item(1, 0), 0xFD11);
  EXPECT_EQ(bm::id_do_item(1, 1), 0xFD12);
  EXPECT_EQ(bm::id_do_item(2, 3), 0xFD24);
  // An item index is not limited to 15: 0xFD01 + 256 + 255 = 0xFF00, which title 31, item 15 would
  // also give. Ids are unique only while each title keeps to 16 items.
  EXPECT_EQ(bm::id_do_item(16, 255), 0xFF00);
  // 48 titles add 0x300, and 0xFD01 + 0x300 = 0x10001 loses its top bit in the 16-bit id.
  EXPECT_EQ(bm::id_do_item(48, 0), 0x0001);  // modulo 65536

  // A fourth top entry is ignored; one top entry less fails.
  Bytes mais = b;
  // Offset 12 holds the zero that ends the top list. A pointer there reads as a third item list,
  // with only two titles to take one.
  em(mais, 12, 16);
  EXPECT_TRUE(bm::ler_objeto_menu(mais));
  Bytes menos = b;
  // A zero at offset 8 ends the top list after the first item list, while the titles list still
  // names two texts; the message reports both counts.
  em(menos, 8, 0);
  EXPECT_EQ(bm::ler_objeto_menu(menos).error(), "menu: 2 titles and 1 item lists");
  // Bytes above 127 are kept as Latin-1.
  Bytes latin = b;
  // Offset 60 is the "&" of "&Game", so 61 is its "G".
  latin[61] = 0xE9;
  EXPECT_EQ(bm::ler_objeto_menu(latin)->titulos[0], "&\u00e9ame");
}

TEST(ObjetoMenu, Erros) {
  const Bytes b = fixture::menu_de_117_bytes();
  struct Caso {
    const char* nome;
    Bytes bytes;
    const char* erro;
  };
  std::vector<Caso> casos;
  // A zero first pointer means there is no titles list at all, unlike a pointer to an empty list,
  // which is accepted at the end of this test.
  casos.push_back({"zeros", Bytes{0, 0, 0, 0, 1}, "empty menu"});
  casos.push_back({"short", Bytes{1, 0, 0}, "menu: pointer outside the object at 0"});
  // The top list's second entry would start at 4 with three bytes left.
  casos.push_back(
      {"cut at 7", Bytes(b.begin(), b.begin() + 7), "menu: pointer outside the object at 4"});
  {
    // The titles list runs into the last three bytes.
    Bytes t = {8, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 2, 3};
    // The entry at 8 points to 9, where a zero byte gives a valid empty text. The next entry would
    // need bytes 12 to 15 of a 15-byte object, so the error names 12, where the list is being
    // read, not the text.
    casos.push_back({"list tail", t, "menu: pointer outside the object at 12"});
  }
  {
    Bytes t = b;
    em(t, 16, 117);  // a title at the object's length
    casos.push_back({"text at end", t, "menu: unterminated text"});
    Bytes u = b;
    // Together with the case above this fixes the boundary: an offset equal to the length is a
    // position with nothing left to read, one more is outside.
    em(u, 16, 118);
    casos.push_back({"text past end", u, "menu: text outside the object"});
    Bytes v = b;
    v.back() = 'x';  // the last text loses its zero byte
    casos.push_back({"unterminated", v, "menu: unterminated text"});
    Bytes w = b;
    // The message prints the offset in decimal: 0x7FFFFFF0 is 2147483632.
    em(w, 4, 0x7FFFFFF0);  // the first item list far away
    casos.push_back({"far list", w, "menu: pointer outside the object at 2147483632"});
  }
  {
    // 70,000 titles all naming one text: refused before the work multiplies.
    Bytes t;
    u32(t, 8);
    // This zero ends the top list with no item lists. The expected message is still the entry
    // limit, so that check has to come before titles and item lists are compared.
    u32(t, 0);
    // The text follows two top words, 70,000 entries and their closing zero: 8 + 4 * 70,001 =
    // 280012. Change the count in the loop and this offset must change with it.
    const std::uint32_t texto = 8 + 4 * 70'001;
    for (int i = 0; i < 70'000; ++i) u32(t, texto);
    u32(t, 0);
    for (char c : std::string("T")) t.push_back(static_cast<std::uint8_t>(c));
    t.push_back(0);
    casos.push_back({"shared text", t, "menu: too many entries"});
    // One long text named by 65,000 titles: 1 MiB of text is the most read.
    Bytes u;
    u32(u, 8);
    u32(u, 0);
    const std::uint32_t longo = 8 + 4 * 65'001;
    for (int i = 0; i < 65'000; ++i) u32(u, longo);
    u32(u, 0);
    // 65,000 titles of 100 characters would copy 6.5 million bytes out of an object of about 260
    // KB. The limit is met after roughly 10,500 titles, and it shares its message with the entry
    // limit.
    u.insert(u.end(), 100, 'a');
    u.push_back(0);
    casos.push_back({"long shared text", u, "menu: too many entries"});
  }
  for (const Caso& c : casos) {
    const auto r = bm::ler_objeto_menu(c.bytes);
    // ASSERT rather than EXPECT: an unexpected success has no error to read on the next line.
    ASSERT_FALSE(r) << c.nome;
    EXPECT_EQ(r.error(), c.erro) << c.nome;
  }
  // The fixture writer's malformed objects, each with its message.
  for (const auto& m : fixture::menus_malformados()) {
    const auto r = bm::ler_objeto_menu(m.bytes);
    ASSERT_FALSE(r) << m.nome;
    EXPECT_EQ(r.error(), m.erro) << m.nome;
  }
  // No titles and no item lists: a bar without titles.
  const Bytes vazio = {4, 0, 0, 0, 0, 0, 0, 0};
  // The word at offset 4 serves twice: it ends the top list after its first pointer, and it is the
  // empty titles list that pointer names.
  const auto r = bm::ler_objeto_menu(vazio);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->titulos.empty());
}

// Any number of "0x" prefixes go first, then any number of "0X", then one optional "+". Hence
// "0x0XFD01" reads but "0X0xFD01" leaves an "x" among the digits. What remains must be hex digits,
// at least one, with a value up to 0xFFFF; leading zeros don't count against it.
TEST(ConfigBarraMenus, ChavesDeItem) {
  const struct {
    const char* chave;
    std::optional<std::uint16_t> id;
  } casos[] = {
      {"FD01", 0xFD01},
      {"fd01", 0xFD01},
      {"0xFD01", 0xFD01},
      {"+fd01", 0xFD01},
      {"0XFD01", 0xFD01},
      {"0x0XFD01", 0xFD01},
      {"0x0x0X0Xfd01", 0xFD01},
      {"00000FD01", 0xFD01},
      {"0X0xFD01", {}},
      {"10000", {}},
      {"FD01 ", {}},
      {"-FD01", {}},
      {"", {}},
      {"0x", {}},
      {"+", {}},
      {"++1", {}},
      {"0", 0},
      {"ffff", 0xFFFF},
  };
  for (const auto& c : casos) EXPECT_EQ(bm::id_da_chave(c.chave), c.id) << c.chave;

  bm::ConfigBarraMenus config;
  config.comandos = {{"0xfd01", bm::ComandoMenu::Sair},
                     {"FD01", bm::ComandoMenu::Novo},
                     {"x", bm::ComandoMenu::Pausa}};
  // The first key in the map's (byte) order wins: "0xfd01" sorts before "FD01".
  EXPECT_EQ(config.comando_do_item(0xFD01), static_cast<std::uint8_t>(bm::ComandoMenu::Sair));
  // No key matches here, so the search passes over all three, including "x", which is no id and
  // must be skipped rather than end in an error.
  EXPECT_EQ(config.comando_do_item(0xFD02), bm::kSemComando);
}

TEST(ComandoMenu, NomesEPreferencias) {
  // The position in this table equals the enum's value; the installation test below relies on that
  // to turn a name into a command number.
  EXPECT_EQ(bm::NOMES_COMANDOS[3], "salvar");
  EXPECT_EQ(bm::nome_log(bm::ComandoMenu::SalvarComo), "SalvarComo");
  EXPECT_EQ(bm::nome_log(bm::ComandoMenu::NinhoVermelho), "NinhoVermelho");
  // Only the commands that toggle a preference have an index; Pausa stands for the others and gets
  // none.
  EXPECT_EQ(bm::indice_preferencia(bm::ComandoMenu::AutoTrack), 0u);
  EXPECT_EQ(bm::indice_preferencia(bm::ComandoMenu::Silly), 5u);
  EXPECT_EQ(bm::indice_preferencia(bm::ComandoMenu::Pausa), std::nullopt);
  EXPECT_EQ(bm::indice_preferencia(bm::ComandoMenu::Mensagens), 4u);
}

// Parses anew on each call, so a test can alter its own tree without affecting another.
Json distribuido() {
  return Json::parse(fixture::dado_distribuido("barra_menus.json"));
}

TEST(ConfigBarraMenus, ArquivoDistribuido) {
  const auto c = bm::ConfigBarraMenus::ler_json(distribuido());
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->objeto_menu, 1);
  // Every command on an item; Ctrl+S among the accelerators.
  std::vector<bool> visto(bm::kNumeroDeComandos);
  for (const auto& [chave, comando] : c->comandos) {
    // A key that isn't an id would leave its command out of reach, so it must fail here before the
    // command is counted as present.
    ASSERT_TRUE(bm::id_da_chave(chave)) << chave;
    visto[static_cast<std::size_t>(comando)] = true;
  }
  // Two items may share a command; what fails is a command that no item names.
  EXPECT_EQ(std::count(visto.begin(), visto.end(), false), 0);
  const auto s = std::ranges::find_if(c->aceleradores, [](const bm::AceleradorMenu& a) {
    return a.tecla == "S" && a.ctrl && !a.shift;
  });
  ASSERT_NE(s, c->aceleradores.end());
  EXPECT_EQ(s->comando, bm::ComandoMenu::Salvar);
}

// The shipped file names the command of every item of the installation's menu, and the object
// reads whole.
TEST(ConfigBarraMenus, ComandosDoMenuDaInstalacao) {
  const auto c = bm::ConfigBarraMenus::ler_json(distribuido());
  ASSERT_TRUE(c) << c.error();
  const auto o = bm::ler_objeto_menu(fixture::objeto_menu_do_jogo().dados);
  ASSERT_TRUE(o) << o.error();
  const auto& menu = fixture::menu_do_jogo();
  // The sizes are asserted before indexing. Checking the titles is enough to index o->itens as
  // well, since the parser refuses unequal counts.
  ASSERT_EQ(o->titulos.size(), menu.size());
  for (std::size_t m = 0; m < menu.size(); ++m) {
    ASSERT_EQ(o->itens[m].size(), menu[m].itens.size());
    for (std::size_t i = 0; i < menu[m].itens.size(); ++i) {
      const auto nome = menu[m].itens[i].comando;
      // An item without a command name must be absent from the configuration. Otherwise the name's
      // position in the table is the expected number.
      const auto esperado =
          nome.empty() ? bm::kSemComando
                       : static_cast<std::uint8_t>(std::ranges::find(bm::NOMES_COMANDOS, nome) -
                                                   bm::NOMES_COMANDOS.begin());
      EXPECT_EQ(c->comando_do_item(bm::id_do_item(m, i)), esperado) << menu[m].itens[i].texto;
    }
  }
}

TEST(ConfigBarraMenus, FormasEErros) {
  const Json base = distribuido();
  // Returns a copy of the shipped configuration with one value replaced, so each case differs from
  // a valid file in a single place.
  const auto com = [&](const std::string& ponteiro, const Json& v) {
    Json j = base;
    j[Json::json_pointer(ponteiro)] = v;
    return j;
  };
  const auto sem = [&](const std::string& chave) {
    Json j = base;
    j.erase(chave);
    return j;
  };
  // Built from the table, so the expected message follows when a command is added.
  std::string nomes;
  for (const auto n : bm::NOMES_COMANDOS)
    nomes += std::string(nomes.empty() ? "" : ", ") + "`" + std::string(n) + "`";
  // An empty erro means only the refusal is checked. A short array is reported by the position of
  // the first missing field that has no default, not by its own length: ["S"] gives 3, because
  // ctrl and shift may be left out and comando may not. 16.0 is refused though its value is whole.
  const struct {
    const char* nome;
    Json valor;
    std::string erro;
  } casos[] = {
      {"no objeto_menu", sem("objeto_menu"), "missing field `objeto_menu`"},
      {"Salvar", com("/comandos/FD03", "Salvar"),
       "unknown variant `Salvar`, expected one of " + nomes},
      {"one pause text", com("/texto_pausa", Json::array({"a"})), ""},
      {"three pause texts", com("/texto_pausa", Json::array({"a", "b", "c"})), ""},
      {"marca_x", com("/marca_x", 40000), ""},
      {"objeto_menu -1", com("/objeto_menu", -1), ""},
      {"fraction", com("/altura_item", 16.0), ""},
      {"negative bar", com("/altura_barra", -1), "altura_barra must not be negative"},
      {"short accelerator", com("/aceleradores", Json::array({Json::array({"S"})})),
       "invalid length 3, expected struct AceleradorMenu with 4 elements"},
      {"short colours", com("/cores", Json::array({1, 2, 3, 4})),
       "invalid length 4, expected struct CoresMenu with 7 elements"},
      {"nine colony names",
       com("/status/objetos_colonia", Json::array({"a", "b", "c", "d", "e", "f", "g", "h", "i"})),
       "status.objetos_colonia: at most 8 names"},
      {"five universe names",
       com("/status/objetos_universo", Json::array({"a", "b", "c", "d", "e"})),
       "status.objetos_universo: at most 4 names"},
  };
  for (const auto& c : casos) {
    const auto r = bm::ConfigBarraMenus::ler_json(c.valor);
    ASSERT_FALSE(r) << c.nome;
    if (!c.erro.empty()) {
      EXPECT_EQ(r.error(), c.erro) << c.nome;
    }
  }

  // Defaults: no accelerators, no song, disabled colour 8, no shadow; {"pausa": null} reads.
  Json j = sem("aceleradores");
  j.erase("musica_novo");
  j["cores"].erase("desabilitado");
  // Null counts as absent for an optional colour.
  j["cores"]["sombra"] = nullptr;
  j["comandos"]["FD38"] = Json::object({{"pausa", nullptr}});
  // An unknown key is ignored, which leaves room for notes in the file.
  j["_comentario"] = 5;
  const auto r = bm::ConfigBarraMenus::ler_json(j);
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->aceleradores.empty());
  EXPECT_EQ(r->musica_novo, std::nullopt);
  EXPECT_EQ(r->cores.desabilitado, 8);
  EXPECT_EQ(r->cores.sombra, std::nullopt);
  EXPECT_EQ(r->comando_do_item(0xFD38), static_cast<std::uint8_t>(bm::ComandoMenu::Pausa));

  // The array form: stopping after `comandos` names the first field it lacks, `status` (18).
  Json lista = Json::array();
  // The order is the array form's field order, so it can't be rearranged. These are 16 elements;
  // aceleradores and musica_novo have defaults, which puts the first required gap at 18.
  for (const char* k :
       {"objeto_menu", "fontes", "altura_barra", "margem_titulo", "altura_item", "altura_separador",
        "linha_separador", "margem_texto", "espaco_atalho", "margem_direita", "marca", "marca_x",
        "marca_y", "cores", "texto_pausa", "comandos"})
    lista.push_back(base.at(k));
  EXPECT_EQ(bm::ConfigBarraMenus::ler_json(lista).error(),
            "invalid length 18, expected struct ConfigBarraMenus with 20 elements");
  for (const char* k : {"aceleradores", "musica_novo", "status", "sobre"})
    lista.push_back(base.at(k));
  EXPECT_TRUE(bm::ConfigBarraMenus::ler_json(lista));
  // A CoresMenu array may stop after `borda`.
  EXPECT_EQ(bm::ConfigBarraMenus::ler_json(
                com("/aceleradores", Json::array({Json::array({"S", true, false, "salvar"})})))
                ->aceleradores[0],
            (bm::AceleradorMenu{"S", true, false, bm::ComandoMenu::Salvar}));
  EXPECT_EQ(bm::ConfigBarraMenus::ler_json(com("/cores", Json::array({1, 2, 3, 4, 5})))->cores,
            (bm::CoresMenu{1, 2, 3, 4, 5, 8, std::nullopt}));
}

TEST(ConfigStatus, FormasDeLista) {
  const Json status = distribuido().at("status");
  Json lista = Json::array();
  for (const auto* k :
       {"janela", "fonte", "objetos_colonia", "objetos_universo", "formato_universo",
        "tipo_com_universo", "lista", "indice_na", "indices_titulo", "tipo_experimental",
        "indices_experimental", "lista_tipos", "objeto_titulo", "objeto_pontos", "formato_pontos",
        "objeto_continuar", "lista_continuar", "indice_continuar", "ajuste"})
    lista.push_back(status.at(k));
  // `moldura` as the two-element array reads as the object.
  lista.push_back(Json::array({7, 2}));
  using engine::core::sobre::ConfigStatus;
  // Twenty elements are enough: the 21st, cor_fundo_janela, is optional and may be missing or
  // null.
  const auto vinte = ConfigStatus::ler_json(lista);
  ASSERT_TRUE(vinte) << vinte.error();
  EXPECT_EQ(vinte->cor_fundo_janela, std::nullopt);
  EXPECT_EQ(vinte->moldura, (engine::core::sobre::MolduraDialogo{7, 2}));
  lista.push_back(nullptr);
  EXPECT_EQ(ConfigStatus::ler_json(lista)->cor_fundo_janela, std::nullopt);
  // Replaces the null in place, keeping 21 elements; the push_back that follows makes the 22nd,
  // one more than the type has fields.
  lista.back() = 9;
  EXPECT_EQ(ConfigStatus::ler_json(lista)->cor_fundo_janela, 9);
  lista.push_back(1);
  EXPECT_EQ(ConfigStatus::ler_json(lista).error(),
            "invalid length 22, expected fewer elements in array");
  Json objeto = status;
  // One above the 16-bit range.
  objeto["janela"] = 65536;
  EXPECT_FALSE(ConfigStatus::ler_json(objeto));
  // Starts again from the valid object, or the bad janela would cause the next refusal and hide
  // whether fonte is checked.
  objeto = status;
  objeto["fonte"] = -1;
  EXPECT_FALSE(ConfigStatus::ler_json(objeto));
  EXPECT_EQ(ConfigStatus::ler_json(Json("x")).error(),
            "invalid type: string \"x\", expected struct ConfigStatus");
}

TEST(AcoesAjuda, NomesERegistro) {
  namespace aj = engine::core::ajuda;
  EXPECT_EQ(aj::ler_acao_botao(Json("historico")), aj::AcaoBotao::historico);
  // A name may also be written as an object with that name as its key and null as its value. Any
  // other value is refused, as {"sair": 1} shows below.
  EXPECT_EQ(aj::ler_acao_botao(Json::object({{"seguinte", nullptr}})), aj::AcaoBotao::seguinte);
  EXPECT_EQ(aj::ler_acao_botao(Json("Voltar")).error(),
            "unknown variant `Voltar`, expected one of `conteudo`, `busca`, `voltar`, "
            "`historico`, `anterior`, `seguinte`");
  EXPECT_EQ(aj::ler_acao_menu(Json::object({{"sair", nullptr}})), aj::AcaoMenu::sair);
  EXPECT_FALSE(aj::ler_acao_menu(Json::object({{"sair", 1}})));
  // Only texto is required: a missing acao becomes sem_efeito, and the unknown "x" is ignored.
  EXPECT_EQ(aj::ItemMenu::ler_json(Json::object({{"texto", "&Sair"}, {"x", 1}})),
            (aj::ItemMenu{"&Sair", aj::AcaoMenu::sem_efeito}));
  EXPECT_EQ(aj::ItemMenu::ler_json(Json::array({"a", "sair"})),
            (aj::ItemMenu{"a", aj::AcaoMenu::sair}));
  EXPECT_EQ(aj::ItemMenu::ler_json(Json::object({{"acao", "sair"}})).error(),
            "missing field `texto`");
  EXPECT_EQ(aj::ItemMenu::ler_json(Json(3)).error(),
            "invalid type: integer `3`, expected struct ItemMenu");
}

}  // namespace
