// The small shared routines and the bank bitmap provider.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "atalhos/atalhos.hpp"
#include "core/ajuda/config.hpp"
#include "core/dialogos/listagem.hpp"
#include "core/telas/telas.hpp"
#include "escolha.hpp"
#include "fixture/imagens.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/janelas.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/info.hpp"
#include "formats/janela/janela.hpp"
#include "formats/paleta.hpp"
#include "formats/texto.hpp"
#include "scripts.hpp"
#include "util.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Bytes;
using engine::formats::janela::Retangulo;
using engine::json::Json;

TEST(Util, Latin1ParaUtf8) {
  // A byte above 0x7F becomes the code point of the same number, so one byte of input gives two of
  // UTF-8.
  EXPECT_EQ(engine::formats::texto::latin1_para_utf8(Bytes{0xE9}), "\u00e9");
  EXPECT_EQ(engine::formats::texto::latin1_para_utf8(Bytes{}), "");
  // The length is given explicitly because the text contains a zero byte, where the plain
  // constructor would stop. It counts one byte each for "a" and the zero, and two each for 0x80
  // and 0xFF.
  EXPECT_EQ(engine::formats::texto::latin1_para_utf8(Bytes{'a', 0x00, 0x80, 0xFF}),
            std::string("a\0\u0080\u00ff", 6));
}

TEST(Util, IndiceNoPontoSoAvisaMudancas) {
  // The state holds the rectangles and the index under the pointer, empty at first. Each call
  // below updates that index and returns whether it changed, so the order of the calls matters.
  engine::formats::janela::EstadoRetangulos e{{{0, 0, 10, 10}, {5, 5, 20, 20}}, std::nullopt};
  EXPECT_TRUE(engine::formats::janela::indice_no_ponto(e, 6, 6));  // the first that holds it
  EXPECT_EQ(e.atual, 0U);
  // Still inside the first rectangle, so there is nothing to announce even though the point moved.
  EXPECT_FALSE(engine::formats::janela::indice_no_ponto(e, 0, 0));
  EXPECT_TRUE(engine::formats::janela::indice_no_ponto(e, 10, 10));  // x1, y1 are outside the first
  EXPECT_EQ(e.atual, 1U);
  // Leaving all the rectangles counts as a change too, and empties the index.
  EXPECT_TRUE(engine::formats::janela::indice_no_ponto(e, 30, 30));
  EXPECT_EQ(e.atual, std::nullopt);
  // Outside before and outside now: no second announcement.
  EXPECT_FALSE(engine::formats::janela::indice_no_ponto(e, 31, 30));
}

TEST(Util, ValorNoPonto) {
  const std::vector<Retangulo> r{{0, 0, 10, 10}, {0, 0, 20, 20}};
  // One value for two rectangles: the lists are matched by position, and a hit on a rectangle
  // without a value must give nothing instead of reading past the end.
  const std::vector<std::uint8_t> um{7};
  EXPECT_EQ(engine::formats::janela::valor_no_ponto(r, um, 5, 5), 7);
  // (15, 15) lies only in the second rectangle, index 1, for which there is no value.
  EXPECT_EQ(engine::formats::janela::valor_no_ponto(r, um, 15, 15),
            std::nullopt);  // values too short
  EXPECT_EQ(engine::formats::janela::valor_no_ponto(r, um, 25, 5), std::nullopt);
}

TEST(Util, AtalhosIgnoramCaixaSoNoNome) {
  using engine::Tecla;
  // Both entries name the same key, one in lower case, and differ in the first modifier, so a
  // match has to compare the name without case and the modifiers exactly.
  const std::vector<std::pair<Tecla, std::uint8_t>> tabela{{{"f1", false, false, false}, 3},
                                                           {{"F1", true, false, false}, 4}};
  EXPECT_EQ(engine::atalhos::procurar(tabela, {"F1", false, false, false}), 3);
  EXPECT_EQ(engine::atalhos::procurar(tabela, {"F1", true, false, false}), 4);
  // An extra modifier is not ignored: no entry has the first two set, and 255 is the answer for
  // "not found". A command numbered 255 could not be told apart from it.
  EXPECT_EQ(engine::atalhos::procurar(tabela, {"F1", true, true, false}), 255);
  EXPECT_EQ(engine::atalhos::procurar(tabela, {"F10", false, false, false}), 255);
  // A table holding only f1: F1 with Ctrl added is not found.
  const std::vector<std::pair<Tecla, std::uint8_t>> so_f1{tabela[0]};
  EXPECT_EQ(engine::atalhos::procurar(so_f1, {"F1", false, false, false}), 3);
  EXPECT_EQ(engine::atalhos::procurar(so_f1, {"F1", true, false, false}), 255);
  // Case is folded for ASCII letters only, so an accented letter matches only its own form.
  EXPECT_FALSE(Tecla::igual({"\u00e9", false, false, false}, {"\u00c9", false, false, false}));

  // Another entry shape through accessors.
  struct Entrada {
    std::uint8_t comando;
    Tecla tecla;
  };
  const std::vector<Entrada> outra{{9, {"q", false, false, true}}};
  // The two member pointers tell the search where the key and the command are, so a table need not
  // be made of pairs, nor have the key first.
  EXPECT_EQ(engine::atalhos::procurar(outra, {"Q", false, false, true}, &Entrada::tecla,
                                      &Entrada::comando),
            9);

  // A map of keys: ASCII case ignored, but of two keys differing only in case the exact one wins.
  const std::map<std::string, int> mapa{{"A", 1}, {"a", 2}, {"Left", 3}};
  const auto no_mapa = [&](std::string_view nome) {
    // The search returns a pointer, null when nothing matches. Zero can stand for that here
    // because no entry of the map has the value 0.
    const int* v = engine::atalhos::procurar_no_mapa(mapa, nome);
    return v ? *v : 0;
  };
  EXPECT_EQ(no_mapa("A"), 1);
  EXPECT_EQ(no_mapa("a"), 2);
  EXPECT_EQ(no_mapa("LEFT"), 3);
  EXPECT_EQ(no_mapa("Right"), 0);
}

TEST(Util, CorMaisProxima) {
  const std::vector<engine::formats::paleta::Rgb> p{
      {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {255, 255, 255}};
  // Distances are sums of squared differences, with no square root: from (5, 5, 0) to (10, 0, 0)
  // it is 25 + 25 + 0 = 50.
  EXPECT_EQ(engine::formats::paleta::cor_mais_proxima(p, {5, 5, 0}),
            (engine::formats::paleta::CorProxima{0, 50}));  // 0, 1 and 2 all at 50: the first wins
  EXPECT_EQ(engine::formats::paleta::cor_mais_proxima(p, {250, 255, 255}),
            (engine::formats::paleta::CorProxima{3, 25}));
  // An empty palette has no nearest colour, so the result is empty and not index 0.
  EXPECT_EQ(engine::formats::paleta::cor_mais_proxima({}, {0, 0, 0}), std::nullopt);
}

TEST(Util, PreencherSeVazio) {
  std::optional<std::uint16_t> slot;
  engine::util::preencher_se_vazio(slot, 5);
  // The slot already holds 5, so the second call must leave it alone: the first value wins.
  engine::util::preencher_se_vazio(slot, 6);
  EXPECT_EQ(slot, 5);
}

TEST(Util, NomeDeArquivoMenor) {
  using engine::util::nome_de_arquivo_menor;
  // Only the last component counts, lower-cased: "b.txt" comes before "c.txt" although the folder
  // "x" comes after "a".
  EXPECT_TRUE(nome_de_arquivo_menor("x/b.TXT", "a/C.txt"));
  EXPECT_FALSE(nome_de_arquivo_menor("a/C.txt", "x/b.TXT"));
  EXPECT_TRUE(nome_de_arquivo_menor("ab", "abc"));
  EXPECT_TRUE(nome_de_arquivo_menor("/", "a"));  // no last component: the empty name
  EXPECT_TRUE(nome_de_arquivo_menor("x/..", "a"));
  // Both names become the same once lower-cased, and equal names are not less than each other.
  // This keeps the function usable as a sort order, as SavesDaPasta does.
  EXPECT_FALSE(nome_de_arquivo_menor("\u00c9", "\u00e9"));  // lower-cased beyond ASCII
  // The order follows character codes and not a language's alphabet, so "z" comes before an
  // accented "e".
  EXPECT_TRUE(nome_de_arquivo_menor("z", "\u00e9"));
}

TEST(Util, TrechosDeEstilo) {
  // Count 3, but the bytes end inside the third run.
  Bytes t{0, 3};
  // Each run takes 20 bytes. Its first four hold the position, highest byte first, so 0, 0, 1, k
  // is 256 + k; bytes 10 and 11 decide the font.
  for (int k = 0; k < 3; ++k) {
    Bytes run(20, 0xAA);
    run[0] = 0;
    run[1] = 0;
    run[2] = 1;
    run[3] = static_cast<std::uint8_t>(k);
    run[10] = k == 0 ? 1 : (k == 1 ? 2 : 1);
    run[11] = 0;
    t.insert(t.end(), run.begin(), run.end());
  }
  // Drops one byte, leaving 61 where the count and three runs need 62. The third run must be left
  // out whole, not read in part.
  t.resize(t.size() - 1);
  EXPECT_EQ(engine::formats::info::ler_trechos_de_estilo(t),
            (std::vector<engine::formats::info::TrechoEstilo>{{256, true}, {257, false}}));

  struct Caso {
    std::uint8_t b10, b11;
    bool segunda;
  };
  // The second font is chosen only by the pair 1, 0. The other pairs show that neither a nonzero
  // byte 10 nor a nonzero byte 11 is enough.
  for (const Caso c : {Caso{1, 0, true}, Caso{1, 1, false}, Caso{0, 0, false}, Caso{2, 0, false}}) {
    Bytes u{0, 1};
    u.resize(22, 0);
    // Bytes 10 and 11 of the run are at 12 and 13 here, after the two bytes of the count.
    u[12] = c.b10;
    u[13] = c.b11;
    ASSERT_EQ(engine::formats::info::ler_trechos_de_estilo(u).size(), 1U);
    EXPECT_EQ(engine::formats::info::ler_trechos_de_estilo(u)[0].segunda_fonte, c.segunda);
  }
  // The count is signed: 0x80, 1 reads as -32767. The 42 bytes have room for two runs, so the
  // empty result comes from the sign and not from a lack of data.
  Bytes negativa{0x80, 1};
  negativa.resize(42, 0);
  EXPECT_TRUE(engine::formats::info::ler_trechos_de_estilo(negativa).empty());
  EXPECT_TRUE(engine::formats::info::ler_trechos_de_estilo(Bytes{1}).empty());
  EXPECT_TRUE(
      engine::formats::info::ler_trechos_de_estilo(Bytes{0, 1, 0}).empty());  // cut in run 0

  // Cut at every length, a table of 3 runs gives the runs wholly inside, in order.
  Bytes inteira{0, 3};
  inteira.resize(62, 0);
  // Sets the lowest byte of each position, at offset 3 in its run, so positions are 0, 1 and 2 and
  // the order can be checked below.
  for (std::size_t k = 0; k < 3; ++k) inteira[2 + 20 * k + 3] = static_cast<std::uint8_t>(k);
  for (std::size_t n = 0; n <= inteira.size(); ++n) {
    const Bytes cortada(inteira.begin(), inteira.begin() + static_cast<std::ptrdiff_t>(n));
    const auto trechos = engine::formats::info::ler_trechos_de_estilo(cortada);
    // With n = 41 there are 39 bytes after the count, so one whole run; with n = 42 there are two.
    // Lengths below 2 are handled apart because n - 2 is unsigned and would wrap round to a huge
    // number.
    ASSERT_EQ(trechos.size(), n < 2 ? 0 : std::min<std::size_t>((n - 2) / 20, 3)) << n;
    for (std::size_t k = 0; k < trechos.size(); ++k) EXPECT_EQ(trechos[k].posicao, k) << n;
  }
  // A count far beyond the bytes, and a negative one, read only what is there.
  EXPECT_EQ(engine::formats::info::ler_trechos_de_estilo(inteira, INT64_MAX).size(), 3U);
  EXPECT_TRUE(engine::formats::info::ler_trechos_de_estilo(inteira, -1).empty());
}

TEST(Util, SavesDaPasta) {
  fixture::PastaTemporaria pasta;
  const fs::path& p = pasta.caminho();
  // The extension is compared without case and must be the last one: "y.MYK.bak" and "u.MYKX" are
  // left out. So is ".MYK", which the standard library treats as a name with no extension.
  for (const char* nome : {"x.MYK", ".MYK", "y.MYK.bak", "w.myk", "v.Myk", "u.MYKX"})
    fixture::gravar(p / nome, "save");
  // A folder with the right extension must not be offered as a save.
  fs::create_directory(p / "z.MYK");
  auto saves = engine::core::dialogos::saves_da_pasta(p);
  // Directory iteration has no fixed order, so the list is sorted before it is compared.
  std::ranges::sort(saves, engine::util::nome_de_arquivo_menor);
  EXPECT_EQ(saves, (std::vector<fs::path>{p / "v.Myk", p / "w.myk", p / "x.MYK"}));
  EXPECT_TRUE(engine::core::dialogos::saves_da_pasta(p / "nada").empty());
}

TEST(Util, ListarUnidades) {
  std::vector<std::u16string> perguntas;
  // Stands in for the system's query of a drive's type and records each root asked for, so the
  // test can also check which drives were queried.
  const auto tipo = [&](const std::u16string& raiz) -> std::uint32_t {
    perguntas.push_back(raiz);
    return raiz == u"a:\\" ? 2 : 3;
  };
  // Bit n stands for the nth letter from "a". Bits 0 and 2 give a and c; bit 27 is beyond "z" and
  // must be ignored without a query.
  const auto unidades =
      engine::core::dialogos::listar_unidades((1u << 0) | (1u << 2) | (1u << 27), tipo);
  // The answer 2 for "a" gives false and the answer 3 for "c" gives true.
  EXPECT_EQ(unidades, (std::vector<engine::core::dialogos::Unidade>{{'a', false}, {'c', true}}));
  EXPECT_EQ(perguntas, (std::vector<std::u16string>{u"a:\\", u"c:\\"}));
  EXPECT_EQ(engine::core::dialogos::listar_unidades(1u << 25, tipo).front().letra, 'z');
#ifndef _WIN32
  EXPECT_TRUE(engine::core::dialogos::unidades_do_sistema().empty());
#endif
}

TEST(Util, ScriptsDosMods) {
  fixture::Instalacao inst;
  inst.mod("a").arquivo("x", "");  // creates the folder
  fixture::gravar(inst.pasta_mods() / "a" / "ok.lua", "-- a");
  fixture::gravar(inst.pasta_mods() / "b" / "s" / "um.lua", "return 1");
  fixture::gravar(inst.pasta_mods() / "b" / "dois.lua", "return 2");
  // The first mod has a bad path between two good ones, the second lists its files out of
  // alphabetical order, and the third names a file that does not exist.
  const std::vector<engine::recursos::ModCarregado> mods{
      {"a", "1", {}, {"ok.lua", "script.txt", "ok.lua"}, inst.pasta_mods() / "a"},
      {"b", "1", {}, {"s/um.lua", "dois.lua"}, inst.pasta_mods() / "b"},
      {"c", "1", {}, {"falta.lua"}, inst.pasta_mods() / "c"},
  };
  const auto r = engine::scripts::ler_scripts_dos_mods(mods);
  // One result per mod, in the order given: a mod that fails neither disappears nor stops the ones
  // after it.
  ASSERT_EQ(r.size(), 3U);
  EXPECT_EQ(r[0].nome, "a");
  // One bad path fails the whole mod, so the good script listed before it is not returned either.
  ASSERT_FALSE(r[0].scripts);
  EXPECT_EQ(r[0].scripts.error(),
            "invalid script path: script.txt (relative to the mod, without '..', ending in .lua)");
  ASSERT_TRUE(r[1].scripts) << r[1].scripts.error();
  // Scripts keep the order of the mod's list, not that of their names.
  EXPECT_EQ(*r[1].scripts, (std::vector<engine::scripts::Script>{{"s/um.lua", "return 1"},
                                                                 {"dois.lua", "return 2"}}));
  ASSERT_FALSE(r[2].scripts);
  EXPECT_NE(r[2].scripts.error().find("falta.lua"), std::string::npos);

  const engine::recursos::ModCarregado& m = mods[0];
  // Several of these would lead to the existing ok.lua if followed, so they must be refused for
  // their form. Backslashes and a drive letter are refused on every system, and the extension must
  // be in lower case.
  for (const char* ruim :
       {".lua", "../a/ok.lua", "/ok.lua", "./ok.lua", "c:ok.lua", "a\\..\\ok.lua", "ok.LUA"})
    EXPECT_FALSE(engine::scripts::ler_script(m, ruim)) << ruim;

  // A link that leads out of the mod's folder is refused like a bad path.
  std::error_code ec;
  // The target exists and has a good extension, so only its place, in another mod's folder, can
  // cause the refusal. Taking an error_code avoids an exception where the system does not allow
  // links; the check is then skipped.
  std::filesystem::create_symlink(inst.pasta_mods() / "b" / "dois.lua",
                                  inst.pasta_mods() / "a" / "fora.lua", ec);
  if (!ec) {
    const auto fora = engine::scripts::ler_script(m, "fora.lua");
    ASSERT_FALSE(fora);
    EXPECT_EQ(fora.error(),
              "invalid script path: fora.lua (relative to the mod, without '..', ending in .lua)");
  }
}

TEST(Util, EscolhaPorNome) {
  using engine::Escolha;
  EXPECT_EQ(Escolha::de_texto("experimental"), Escolha(Escolha::experimental));
  // Names are matched exactly, case included, and the message lists the accepted ones in a fixed
  // order.
  auto caixa = Escolha::de_texto("Experimental");
  ASSERT_FALSE(caixa);
  EXPECT_EQ(caixa.error(),
            "unknown variant `Experimental`, expected one of `tutorial`, `rapido`, `completo`, "
            "`experimental`, `carregar`, `cancelar`");
  // A choice carries no data, so only null may accompany its name; the integer below is refused
  // even though "rapido" is a valid name.
  EXPECT_EQ(Escolha::ler("cancelar", Json(nullptr)), Escolha(Escolha::cancelar));
  auto com_valor = Escolha::ler("rapido", Json(1));
  ASSERT_FALSE(com_valor);
  EXPECT_EQ(com_valor.error(), "invalid type: integer `1`, expected unit variant");
}

TEST(Util, MapaFonte) {
  using engine::core::ajuda::MapaFonte;
  // The same record can be written as an array, by position, or as an object, by key.
  EXPECT_EQ(MapaFonte::ler_json(Json::parse("[20, true, 3]")), (MapaFonte{20, true, {3}}));
  // The font index here is the largest 64-bit unsigned number, which must be kept exactly and not
  // pass through a floating-point value.
  EXPECT_EQ(MapaFonte::ler_json(Json::parse(R"({"meios_pontos": 1, "negrito": false,
                                                "fonte": 18446744073709551615})")),
            (MapaFonte{1, false, {18446744073709551615ULL}}));
  const struct {
    const char* json;
    const char* erro;
  } erros[] = {
      {"3", "invalid type: integer `3`, expected struct MapaFonte"},
      {R"({"meios_pontos": 1, "negrito": true})", "missing field `fonte`"},
      {R"([1, true, -1])", "invalid value: integer `-1`, expected usize"},
      {R"([1, true, "x"])", "invalid type: string \"x\", expected usize"},
      {R"([1, true])", "invalid length 2, expected struct MapaFonte with 3 elements"},
  };
  for (const auto& c : erros) {
    auto r = MapaFonte::ler_json(Json::parse(c.json));
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error(), c.erro);
  }
  // The list stops at its first bad element: 300 does not fit in 8 bits and is reported, while the
  // 5 after it, also wrong, is not mentioned.
  auto lista = MapaFonte::ler_lista(Json::parse(R"([[1, true, 0], [300, true, 0], 5])"));
  ASSERT_FALSE(lista);
  EXPECT_EQ(lista.error(), "invalid value: integer `300`, expected u8");
  auto boa = MapaFonte::ler_lista(Json::parse(R"([[1, true, 0], [2, false, 1]])"));
  ASSERT_TRUE(boa) << boa.error();
  EXPECT_EQ(boa->size(), 2U);
}

TEST(Util, TextosDoRegistro) {
  using engine::util::texto_log;
  EXPECT_EQ(texto_log(engine::Ferramenta::ComecarJogo), "ComecarJogo");
  // A number with no named tool must still give a printable text, since the value may come from a
  // cast like this one.
  EXPECT_EQ(texto_log(static_cast<engine::Ferramenta>(8)), "?");
  EXPECT_EQ(texto_log(engine::AcaoQuintal::Revoada), "Revoada");
  EXPECT_EQ(texto_log(engine::AcaoQuintal::Abrir), "Abrir");
  using R = engine::ResultadoTroca;
  EXPECT_EQ(texto_log(R{R::MesmoPatch{}}), "MesmoPatch");
  EXPECT_EQ(texto_log(R{R::Recusada{12}}), "Recusada(12)");
  // The text has its own field order, with "mensagem" first, although the value is built with
  // "casa" first.
  EXPECT_EQ(texto_log(R{R::Trocou{true, 7}}), "Trocou { mensagem: 7, casa: true }");
  using Q = engine::ResultadoRainha;
  EXPECT_EQ(texto_log(Q{Q::ForaDoAlcance{}}), "ForaDoAlcance");
  EXPECT_EQ(texto_log(Q{Q::Colocada{2}}), "Colocada { restam: 2 }");
  using T = engine::ResultadoTrocaQuintal;
  EXPECT_EQ(texto_log(T{T::SemColonia{}}), "SemColonia");
  // A garden exchange can wrap the result of an ordinary one, whose text is then nested inside
  // "Trocou(...)".
  EXPECT_EQ(texto_log(T{R{R::Recusada{3}}}), "Trocou(Recusada(3))");
  EXPECT_EQ(engine::util::kTextoErro, "Error");
}

TEST(Util, BuscaDeElementosDoQuintal) {
  fixture::ModeloJanela modelo;
  modelo.objetos = {{.nome = "q", .retangulo = {10, 20, 110, 90}, .cor = 1},
                    {.nome = "barra", .retangulo = {15, 25, 30, 35}, .cor = 2},
                    {.nome = "barra", .retangulo = {0, 0, 1, 1}, .cor = 3}};
  auto layout =
      engine::formats::janela::LayoutJanela::ler(fixture::layout_janela(modelo), std::nullopt);
  ASSERT_TRUE(layout) << layout.error();
  // Created before the names are filled in below, and it finds them all the same: the search
  // refers to the layout instead of copying it, so the layout must outlive it.
  const engine::formats::janela::BuscaDeElementos busca(*layout, 100, 200);
  // Names come from the name table, absent here: read the names in.
  layout->elementos[0].nome = "q";
  layout->elementos[1].nome = "barra";
  layout->elementos[2].nome = "barra";
  // Two elements are called "barra" and the first wins. Its rectangle is moved so that the corner
  // of element 0, (10, 20), lands on (100, 200): 15 - 10 + 100 = 105 and 25 - 20 + 200 = 205.
  EXPECT_EQ(busca("barra"), (std::pair{Retangulo{105, 205, 120, 215}, std::uint8_t{2}}));
  EXPECT_EQ(busca("q"), (std::pair{Retangulo{100, 200, 200, 270}, std::uint8_t{1}}));
  EXPECT_EQ(busca("nada"), std::nullopt);
  // With no elements there is no first one to measure from, so the search must return nothing
  // before it needs that corner.
  const engine::formats::janela::LayoutJanela vazio;
  EXPECT_EQ(engine::formats::janela::BuscaDeElementos(vazio, 0, 0)("q"), std::nullopt);
}

TEST(Telas, BitmapDoBancoAvisaOQueFalta) {
  fixture::Instalacao inst;
  const auto imagem = fixture::imagem_de_teste(9, 4, 1);
  // Object 3 is a proper bitmap and object 4 has only three bytes, too few for a header. Id 5 is
  // left out, so the provider meets both kinds of failure.
  inst.banco("SHARED", {{.tipo = 2, .id = 3, .dados = fixture::bitmap_planar(imagem)},
                        {.tipo = 2, .id = 4, .dados = Bytes{1, 2, 3}}});
  const std::vector<std::string> bancos{"SHARED"};
  auto hub = engine::recursos::Recursos::novo(inst.pasta_jogo(), bancos, inst.pasta_dados(),
                                              inst.pasta_mods(), {});
  ASSERT_TRUE(hub) << hub.error();
  // Starts with one entry to show that the provider adds to the list and does not clear it.
  std::vector<std::string> avisos{"antes"};
  const auto provedor = engine::core::telas::bitmap_do_banco(*hub, avisos);
  const auto b = provedor(3);
  // The good bitmap adds no warning: the list compared at the end has entries for 4 and 5 only.
  ASSERT_TRUE(b);
  EXPECT_EQ(b->largura, 9U);
  EXPECT_EQ(b->pixels, imagem.pixels);
  EXPECT_EQ(provedor(4), std::nullopt);
  EXPECT_EQ(provedor(5), std::nullopt);
  // Each failure gives an empty result and one warning with the id and the cause, in the order of
  // the calls.
  EXPECT_EQ(avisos, (std::vector<std::string>{"antes", "bitmap 4: bitmap smaller than the header",
                                              "bitmap 5: object not found: type 2 id 5"}));
}

}  // namespace
