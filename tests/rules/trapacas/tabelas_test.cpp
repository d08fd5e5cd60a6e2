// The cheat table: the built-in copy, the readers on hand-written JSON, the checks with their
// messages and the loader (strict within one copy, merged across copies).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "recursos/json.hpp"
#include "rules/trapacas/trapacas.hpp"

namespace {

namespace tr = engine::rules::trapacas;
using engine::json::Json;
using tr::EfeitoTrapaca;
using tr::TabelasTrapaca;

// Parses text that a test expects to be good. A bad text marks the test as failed and yields an
// empty Json, because ASSERT cannot be used in a function that returns a value.
Json analisado(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << v.error();
  return v ? *v : Json();
}

// The position is the effect's number, and letter case counts: "varn" is 5 and "VARN" is 6.
// Reordering a row here, in the table or in the enum breaks the match.
constexpr std::string_view CODIGOS[tr::NUM_EFEITOS] = {
    "wuxa", "pilo", "gavo", "KOMB", "tisu", "varn", "VARN", "dulo", "DULO",
    "nepa", "NEPA", "riko", "RIKO", "bofu", "BOFU", "kroi", "sarp", "yuto",
    "kave", "mipu", "zorl", "quib", "teko", "wefa", "hobi", "gunx"};

TEST(TabelasTrapaca, EmbutidaTemOs26CodigosEOsValores) {
  const TabelasTrapaca& t = tr::EMBUTIDAS();
  EXPECT_EQ(&t, &tr::EMBUTIDAS());  // made once
  // Guards the loop below, which indexes codigos up to NUM_EFEITOS.
  ASSERT_EQ(t.codigos.size(), tr::NUM_EFEITOS);
  for (std::size_t i = 0; i < tr::NUM_EFEITOS; ++i) {
    EXPECT_EQ(t.codigos[i].codigo, CODIGOS[i]) << i;
    // Entry i must carry effect i, so the file's order and the enum's order are tied together.
    EXPECT_EQ(static_cast<std::size_t>(t.codigos[i].efeito), i);
  }
  // Filled by position, in the same order as the array VALORES below and the keys in
  // valores_com(). Swapping two fields of the struct would shift the numbers without a compile
  // error.
  const tr::ValoresTrapaca v{10, 100, 1, 100, 16, 6, 1, 129, 64, 2, 2, 4, 16};
  EXPECT_EQ(t.valores, v);
  EXPECT_EQ(t.sons, (tr::SonsTrapaca{10, 41, 1, 2, 1, 2, 1}));
  EXPECT_EQ(t.mensagens, (tr::MensagensTrapaca{10020, {10022, 10024}}));
  // An effect has two spellings: the lower-case one is what the JSON uses, the capitalised one is
  // the record name.
  EXPECT_EQ(tr::nome_json(EfeitoTrapaca::colonias_pretas_no_quintal), "colonias_pretas_no_quintal");
  EXPECT_EQ(tr::nome_registro(EfeitoTrapaca::rede_cliente), "RedeCliente");
  EXPECT_EQ(tr::nome_registro(EfeitoTrapaca::rainhas_guardadas_vermelhas),
            "RainhasGuardadasVermelhas");
}

// A whole table with the built-in numbers; `codigos`, `valores` and `mensagens` as given.
std::string tabela(std::string_view codigos, std::string_view valores,
                   std::string_view mensagens = R"({"dinheiro": 1, "piada": []})") {
  // Doubled braces are how fmt writes a literal brace. The "_nota" key is in every table made
  // here, so each valid case also shows that an unknown key is tolerated.
  return fmt::format(R"({{"codigos": {}, "valores": {}, "sons": [10, 41, 1, 2, 1, 2, 1],
                         "mensagens": {}, "_nota": "ignored"}})",
                     codigos, valores, mensagens);
}

// The values as a bare array, read by position. The readers take this form as well as the object
// with named keys.
constexpr std::string_view VALORES = "[10, 100, 1, 100, 16, 6, 1, 129, 64, 2, 2, 4, 16]";

// Gives the object form with one number replaced. The number goes through the JSON parser, so
// "1.5" or "-1" arrives as written and the field's own reader has to refuse it. Assigning to a key
// that exists overwrites it and makes no duplicate.
std::string valores_com(std::string_view chave, std::string_view numero) {
  auto v = analisado(R"({"rainhas_guardadas": 10, "saude_amarela_cheia": 100,
      "saude_amarela_minima": 1, "saude_colonia": 100, "ovos": 16, "ovos_sorteio": 6,
      "ovo_tipo_preto": 1, "ovo_tipo_vermelho": 129, "buracos": 64, "rainha_dx": 2,
      "rainha_direcao": 2, "populacao_kave": 4, "colonias_kave_por_coluna": 16})");
  v[std::string(chave)] = analisado(numero);
  return v.dump();
}

// Two layers are told apart. The readers refuse a wrong shape, count, name or number type; the
// checks then run on a table that was read, codes first, then ovos_sorteio, then buracos, and the
// first failure is the one reported.
TEST(TabelasTrapaca, LeituraEValidacao) {
  struct Caso {
    const char* nome;
    std::string texto;
    const char* erro;  // empty: valid; "read": any read error
  };
  // One valid code, for the cases in which the fault lies elsewhere.
  const std::string bom = R"([{"codigo": "abcd", "efeito": "piada"}])";
  const Caso casos[] = {
      {"lista vazia", tabela("[]", VALORES), ""},
      {"codigo repetido", tabela(R"([["abcd", "piada"], ["abcd", "dinheiro"]])", VALORES), ""},
      {"tres letras", tabela(R"([{"codigo": "abc", "efeito": "piada"}])", VALORES),
       "codigos_trapaca.json: invalid code \"abc\" (4 letters A\u2013Z or a\u2013z)"},
      {"cinco letras", tabela(R"([["abcde", "piada"]])", VALORES),
       "codigos_trapaca.json: invalid code \"abcde\" (4 letters A\u2013Z or a\u2013z)"},
      {"algarismo, so o primeiro", tabela(R"([["ab1d", "piada"], ["xyz", "piada"]])", VALORES),
       "codigos_trapaca.json: invalid code \"ab1d\" (4 letters A\u2013Z or a\u2013z)"},
      {"letra nao ascii", tabela(R"([["ab\u00e7", "piada"]])", VALORES),
       "codigos_trapaca.json: invalid code \"ab\u00e7\" (4 letters A\u2013Z or a\u2013z)"},
      {"codigo antes de ovos_sorteio",
       tabela(R"([["abc", "piada"]])", valores_com("ovos_sorteio", "0")),
       "codigos_trapaca.json: invalid code \"abc\" (4 letters A\u2013Z or a\u2013z)"},
      {"ovos_sorteio 0", tabela(bom, valores_com("ovos_sorteio", "0")),
       "codigos_trapaca.json: valores.ovos_sorteio must be \u2265 1"},
      {"ovos_sorteio -3 antes de buracos",
       tabela(bom, R"([10, 100, 1, 100, 16, -3, 1, 129, 65, 2, 2, 4, 16])"),
       "codigos_trapaca.json: valores.ovos_sorteio must be \u2265 1"},
      {"ovos_sorteio 1", tabela(bom, valores_com("ovos_sorteio", "1")), ""},
      {"buracos 65", tabela(bom, valores_com("buracos", "65")),
       "codigos_trapaca.json: valores.buracos out of 0..64"},
      {"buracos -1", tabela(bom, valores_com("buracos", "-1")),
       "codigos_trapaca.json: valores.buracos out of 0..64"},
      {"buracos 0", tabela(bom, valores_com("buracos", "0")), ""},
      {"ovo_tipo_vermelho 256", tabela(bom, valores_com("ovo_tipo_vermelho", "256")), "read"},
      {"ovos -1", tabela(bom, valores_com("ovos", "-1")), "read"},
      {"fracao", tabela(bom, valores_com("rainha_dx", "1.5")), "read"},
      {"12 valores", tabela(bom, "[10, 100, 1, 100, 16, 6, 1, 129, 64, 2, 2, 4]"), "read"},
      {"14 valores", tabela(bom, "[10, 100, 1, 100, 16, 6, 1, 129, 64, 2, 2, 4, 16, 0]"), "read"},
      {"efeito desconhecido", tabela(R"([["abcd", "Piada"]])", VALORES), "read"},
      {"piada ausente", tabela(bom, VALORES, R"({"dinheiro": 1})"), "read"},
      {"chave repetida", tabela(bom, VALORES, R"({"dinheiro": 1, "dinheiro": 2, "piada": []})"),
       "read"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto t = tr::tabelas_embutidas(c.texto);
    const std::string_view erro = c.erro;
    if (erro.empty()) {
      // The message is streamed only when the expectation fails, so error() is not called on a
      // good table.
      EXPECT_TRUE(t.has_value()) << t.error();
    } else if (erro == "read") {
      ASSERT_FALSE(t.has_value());
      EXPECT_TRUE(t.error().starts_with("codigos_trapaca.json: ")) << t.error();
      // Without these two lines a table that was read and then failed a code or minimum check
      // could pass for a read error.
      EXPECT_EQ(t.error().find("invalid code"), std::string::npos) << t.error();
      EXPECT_EQ(t.error().find("must be"), std::string::npos) << t.error();
    } else {
      ASSERT_FALSE(t.has_value());
      // The whole text is compared, file name and quoting included, so changing a message means
      // changing it here too.
      EXPECT_EQ(t.error(), erro);
    }
  }
}

// The record readers called on their own, with no table around them, in both object and array
// form. Key order is free, as the second record shows.
TEST(TabelasTrapaca, LeitoresDosRegistros) {
  auto v = tr::ValoresTrapaca::ler_json(analisado(VALORES));
  ASSERT_TRUE(v.has_value()) << v.error();
  EXPECT_EQ(v->rainha_direcao, 2);
  EXPECT_EQ(v->colonias_kave_por_coluna, 16);
  auto c = tr::Codigo::ler_json(analisado(R"({"efeito": "rede_cliente", "codigo": "gunx"})"));
  ASSERT_TRUE(c.has_value()) << c.error();
  EXPECT_EQ(*c, (tr::Codigo{"gunx", EfeitoTrapaca::rede_cliente}));
  // Keys are matched with their case, so "Codigo" leaves the required "codigo" missing.
  EXPECT_FALSE(tr::Codigo::ler_json(analisado(R"({"Codigo": "gunx", "efeito": "piada"})")));
  EXPECT_EQ(tr::ler_efeito_json(analisado(R"("sempre_saudavel")")), EfeitoTrapaca::sempre_saudavel);
  // 22 is a valid effect number, yet an effect is accepted only by name.
  EXPECT_FALSE(tr::ler_efeito_json(analisado("22")));
  auto m = tr::MensagensTrapaca::ler_json(analisado("[7, []]"));
  ASSERT_TRUE(m.has_value()) << m.error();
  // An empty list is fine, unlike a missing one, which the table test above refuses.
  EXPECT_TRUE(m->piada.empty());
  // 65536 is one more than an unsigned 16-bit sound can hold; it is refused, not cut down to 0.
  EXPECT_FALSE(tr::SonsTrapaca::ler_json(analisado("[1, 2, 3, 4, 5, 6, 65536]")));
}

TEST(TabelasTrapaca, CarregarPeloHub) {
  fixture::Instalacao inst;
  // The base copy is the embedded text itself, so the first load must equal the built-in table.
  inst.dado("codigos_trapaca.json", engine::embutido::codigos_trapaca_json);
  {
    // Each block asks for a new hub after the files were written, and its scope ends before the
    // next change to them.
    auto hub = inst.recursos();
    ASSERT_TRUE(hub.has_value()) << hub.error();
    auto t = tr::carregar_tabelas(*hub);
    ASSERT_TRUE(t.has_value()) << t.error();
    EXPECT_EQ(*t, tr::EMBUTIDAS());
  }
  // A mod overriding a key merges; a key repeated inside the mod's own copy is refused.
  inst.mod("m").dado("codigos_trapaca.json", R"({"valores": {"buracos": 3}})");
  {
    auto hub = inst.recursos();
    ASSERT_TRUE(hub.has_value()) << hub.error();
    auto t = tr::carregar_tabelas(*hub);
    ASSERT_TRUE(t.has_value()) << t.error();
    // The mod's copy holds nothing but buracos, and a table with missing fields is refused, so a
    // successful load means the rest came from the base copy.
    EXPECT_EQ(t->valores.buracos, 3);
  }
  inst.mod("m").dado("codigos_trapaca.json", R"({"valores": {"buracos": 3, "buracos": 4}})");
  {
    auto hub = inst.recursos();
    ASSERT_TRUE(hub.has_value()) << hub.error();
    auto t = tr::carregar_tabelas(*hub);
    ASSERT_FALSE(t.has_value());
    // A substring match: the file and the key must be named, and more text may follow.
    EXPECT_NE(t.error().find("codigos_trapaca.json: duplicate field `buracos`"), std::string::npos)
        << t.error();
  }
  inst.mod("m").dado("codigos_trapaca.json", R"({"valores": {"buracos": 65}})");
  {
    auto hub = inst.recursos();
    ASSERT_TRUE(hub.has_value()) << hub.error();
    auto t = tr::carregar_tabelas(*hub);
    ASSERT_FALSE(t.has_value());
    // The range check sees the merged table. The base copy is valid and the 65 comes from the mod,
    // yet the message is the same as for a single copy.
    EXPECT_EQ(t.error(), "codigos_trapaca.json: valores.buracos out of 0..64");
  }
}

// With no file installed there is no fallback to the built-in table. The loader's error is passed
// on unchanged, and the expected text is asked of the hub itself, so its wording is not fixed
// here.
TEST(TabelasTrapaca, SemArquivoOErroDoCarregador) {
  fixture::Instalacao inst;
  auto hub = inst.recursos();
  ASSERT_TRUE(hub.has_value()) << hub.error();
  auto t = tr::carregar_tabelas(*hub);
  ASSERT_FALSE(t.has_value());
  EXPECT_EQ(t.error(), hub->carregar_json("codigos_trapaca.json").error());
}

}  // namespace
