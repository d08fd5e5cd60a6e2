// quintal_mapa.json and the yard window's building: the shipped file against the synthetic
// installation's templates, the array forms, the checks and reader errors in their order, a
// repeated key, the keys of the window, the pictures asked for and the building's errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apoio_quintal.hpp"
#include "fixture/vistas_quintal.hpp"

namespace {

using namespace apoio_quintal;
using engine::AcaoQuintal;
using engine::Tecla;

// The root record's fields in the order of its array form.
const std::vector<std::string> CAMPOS = {"janela",
                                         "faixa",
                                         "externo",
                                         "altura_titulo",
                                         "cor_linha",
                                         "cor_titulo",
                                         "cor_botao",
                                         "cor_fundo",
                                         "titulos",
                                         "origem_patches",
                                         "patch",
                                         "poligono_cursor",
                                         "poligono_colonia",
                                         "ajuste_cursor_modos_0_1",
                                         "modos",
                                         "rodape",
                                         "cores_colonia",
                                         "barras",
                                         "cursor",
                                         "transparente",
                                         "sprites",
                                         "balao_menino",
                                         "mensagem",
                                         "botao_abrir",
                                         "botoes_faixa",
                                         "botao_do_modo",
                                         "botoes_rainhas",
                                         "teclas",
                                         "dados_faixa",
                                         "barras_faixa"};

// What QuintalMapa::carregar does after the loader: the reader, then the checks.
engine::Resultado<qm::ConfigQuintalMapa> ler(const Json& j) {
  // A reader error goes back unchanged, so verificar sees only a config that was read whole. A
  // case that expects QUATRO or GRADE therefore needs values of the right types, and a case with a
  // wrong type gets the reader's text instead.
  auto c = qm::ConfigQuintalMapa::ler_json(j);
  if (!c) return c;
  if (auto v = qm::QuintalMapa::verificar(*c); !v) return engine::falha(std::move(v.error()));
  return c;
}

// One text serves all three lists, so a failing check doesn't tell which of them has the wrong
// length.
const std::string QUATRO =
    "quintal_mapa.json: 'modos', 'cursor' and 'botao_do_modo' need 4 items (one per _YardMode)";
// Columns, rows and both steps share this text. The shear isn't among them: 0 and -32768 are
// accepted below.
const std::string GRADE = "quintal_mapa.json: 'patch' needs positive columns, rows and steps";

TEST(ConfigQuintalMapa, DistribuidoConfereComOsModelos) {
  const auto q = mesa().montado(distribuido());
  ASSERT_TRUE(q) << q.error();
  const auto& c = q->config;
  EXPECT_EQ(c.patch, (qm::GeometriaPatch{12, 16, 28, 10, -10}));
  EXPECT_EQ(q->posicao, (qm::Par16{0, 0}));
  // Relative to the window's corner: 512 - 201 = 311 pixels wide and 276 - 265 = 11 high. The
  // message line test in desenho_test.cpp adds the corner (100, 58) to it and counts these 311 x
  // 11 pixels.
  EXPECT_EQ(q->caixa_mensagem, (Retangulo{201, 265, 512, 276}));
  EXPECT_EQ(q->cor_mensagem, 9);
  ASSERT_FALSE(q->textos_balao.empty());
  EXPECT_EQ(std::string(q->textos_balao[0].begin(), q->textos_balao[0].end()), "Hey, ants!");
  // The bound is inclusive, so the footer's picture is asked for too, along with each number
  // between it and the first backdrop.
  for (std::uint16_t n = fixture::kFundoQuintal; n <= fixture::kRodapeQuintal; ++n)
    EXPECT_TRUE(q->imagens.contains(n)) << n;
  for (const std::int16_t k : fixture::quadros_do_menino())
    EXPECT_TRUE(q->imagens.contains(static_cast<std::uint16_t>(c.sprites.menino.base + k))) << k;

  // Every object the file and popup_castas.json name is an object of the yard strip.
  std::vector<std::string> nomes;
  // The names come from the built strip model, and the search further down compares whole strings.
  // A name that differs only in capitals therefore counts as missing.
  for (const auto& e : q->modelo.elementos) nomes.push_back(e.nome);
  std::vector<std::string> pedidos(c.botao_do_modo.begin(), c.botao_do_modo.end());
  for (const auto& [nome, acao] : c.botoes_faixa) pedidos.push_back(nome);
  pedidos.insert(pedidos.end(), c.botoes_rainhas.begin(), c.botoes_rainhas.end());
  pedidos.insert(pedidos.end(), {c.dados_faixa.rainhas, c.dados_faixa.colonias_pretas,
                                 c.dados_faixa.colonias_vermelhas});
  for (const auto& b : c.barras_faixa.barras) pedidos.push_back(b.objeto);
  for (const auto& n : c.barras_faixa.numeros) pedidos.push_back(n.objeto);
  // The caste popup and the tools menu have files of their own but name objects of this same
  // strip, so renaming an object there must be followed in these files too.
  const Json castas = Json::parse(fixture::dado_distribuido("popup_castas.json"))["faixa_quintal"];
  for (const auto& [chave, nome] : castas.items()) pedidos.push_back(nome.get<std::string>());
  const Json ferramentas = Json::parse(fixture::dado_distribuido("menu_ferramentas.json"));
  pedidos.push_back(ferramentas["botao"].get<std::string>());
  for (const auto& p : pedidos) EXPECT_NE(std::ranges::find(nomes, p), nomes.end()) << p;
  // botao_abrir is kept out of `pedidos` because it belongs to the game's strip: it is looked for
  // among that strip's names and not in the yard's model.
  const auto faixa_do_jogo = fixture::nomes_da_faixa();
  EXPECT_NE(std::ranges::find(faixa_do_jogo, c.botao_abrir), faixa_do_jogo.end());
}

TEST(ConfigQuintalMapa, FormaDeLista) {
  const Json objeto = distribuido();
  Json lista = Json::array();
  // Position alone carries the meaning in the array form, so CAMPOS must keep the reader's order.
  // A swapped pair would be read into the wrong fields or refused for its type.
  for (const auto& campo : CAMPOS) lista.push_back(objeto[campo]);
  ASSERT_EQ(lista.size(), 30u);
  const auto inteiro = qm::ConfigQuintalMapa::ler_json(lista);
  ASSERT_TRUE(inteiro) << inteiro.error();
  EXPECT_EQ(*inteiro, *qm::ConfigQuintalMapa::ler_json(objeto));

  // From 30 items to 29. The last field may be left off the end and falls back to its default,
  // while the field before it must still be read as it was in the full list.
  lista.erase(lista.end() - 1);  // without barras_faixa: no bars, no numbers
  const auto sem_barras = ler(lista);
  ASSERT_TRUE(sem_barras) << sem_barras.error();
  EXPECT_EQ(sem_barras->barras_faixa, engine::core::tela_jogo::ConfigBarrasFaixa{});
  EXPECT_EQ(sem_barras->dados_faixa, inteiro->dados_faixa);

  // Now 28 items: dados_faixa is gone as well, and it has no default. The error counts the items
  // found (28) but names the full 30, not the 29 that would have been enough.
  lista.erase(lista.end() - 1);
  const auto curta = ler(lista);
  ASSERT_FALSE(curta);
  EXPECT_EQ(curta.error(), "invalid length 28, expected struct ConfigQuintalMapa with 30 elements");

  // mensagem may be null in the array form, but not left out.
  Json nula = Json::array();
  for (const auto& campo : CAMPOS) nula.push_back(objeto[campo]);
  // Index 22 is the place of mensagem in CAMPOS, counted from 0. A field inserted before it moves
  // this index.
  nula[22] = nullptr;
  const auto sem_mensagem = ler(nula);
  ASSERT_TRUE(sem_mensagem) << sem_mensagem.error();
  EXPECT_FALSE(sem_mensagem->mensagem);
}

TEST(ConfigQuintalMapa, ChecagensELeitor) {
  struct Caso {
    const char* nome;
    void (*mudar)(Json&);
    std::string erro;  // empty: accepted
  };
  // Each case changes a fresh copy of the shipped file. The expected text may be only a part of
  // the error, because reader errors can carry more words around it.
  const Caso casos[] = {
      {"three modes", [](Json& j) { j["modos"].erase(3); }, QUATRO},
      {"five modes and a zero step",
       [](Json& j) {
         // Two faults at once, to fix the order of the checks: the five modes are told before the
         // zero column step, so QUATRO is expected and not GRADE.
         j["modos"].push_back(j["modos"][0]);
         j["patch"]["passo_x"] = 0;
       },
       QUATRO},
      {"three cursors", [](Json& j) { j["cursor"].erase(0); }, QUATRO},
      {"five mode buttons", [](Json& j) { j["botao_do_modo"].push_back("X"); }, QUATRO},
      {"row step 0", [](Json& j) { j["patch"]["passo_y"] = 0; }, GRADE},
      {"column step 0", [](Json& j) { j["patch"]["passo_x"] = 0; }, GRADE},
      {"negative columns", [](Json& j) { j["patch"]["colunas"] = -1; }, GRADE},
      {"no rows", [](Json& j) { j["patch"]["linhas"] = 0; }, GRADE},
      {"shear 0", [](Json& j) { j["patch"]["inclinacao"] = 0; }, ""},
      {"negative shear", [](Json& j) { j["patch"]["inclinacao"] = -32768; }, ""},
      {"content in capitals", [](Json& j) { j["modos"][0]["conteudo"] = "Bichos"; },
       "unknown variant `Bichos`"},
      {"action in capitals", [](Json& j) { j["botoes_faixa"]["MODO_CASA"] = "Abrir"; },
       "unknown variant `Abrir`"},
      {"action read", [](Json& j) { j["botoes_faixa"]["MODO_CASA"] = "abrir"; }, ""},
      {"empty message", [](Json& j) { j["mensagem"] = Json::object(); }, "missing field `janela`"},
      {"null message", [](Json& j) { j["mensagem"] = nullptr; }, ""},
      {"no message", [](Json& j) { j.erase("mensagem"); }, ""},
      {"no strip bars", [](Json& j) { j.erase("barras_faixa"); }, ""},
      {"strip template past 16 bits", [](Json& j) { j["faixa"] = 70000; },
       "invalid value: integer `70000`, expected u16"},
      {"last frame -1", [](Json& j) { j["sprites"]["gato"]["ultimo_quadro"] = -1; },
       "invalid value: integer `-1`, expected u16"},
      {"offset of three",
       [](Json& j) {
         // An offset is a pair, so a third number is refused and not dropped.
         j["sprites"]["menino"]["deslocamentos"]["0"] = {1, 2, 3};
       },
       "invalid length 3"},
      {"a fraction", [](Json& j) { j["externo"][0] = 1.5; }, "expected i16"},
      {"box of three", [](Json& j) { j["externo"].erase(3); }, "invalid length 3"},
      {"polygon of three points", [](Json& j) { j["poligono_cursor"].erase(3); },
       "invalid length 3"},
      {"missing sprites", [](Json& j) { j.erase("sprites"); }, "missing field `sprites`"},
      {"null swarm", [](Json& j) { j["sprites"]["enxame"] = nullptr; }, ""},
      {"no titles", [](Json& j) { j["titulos"] = Json::array(); }, ""},
      {"empty cursor style", [](Json& j) { j["cursor"][1] = Json::object(); }, ""},
      {"comments everywhere",
       [](Json& j) {
         // Unknown keys are passed over in nested records as well as at the root. One is put in
         // four different records, each time with a value of another type, since the value must
         // not matter either.
         j["patch"]["_nota"] = 1;
         j["sprites"]["chuva"]["_nota"] = "x";
         j["modos"][2]["_nota"] = true;
         j["dados_faixa"]["_nota"] = Json::array();
       },
       ""},
  };
  for (const Caso& c : casos) {
    Json j = distribuido();
    c.mudar(j);
    const auto r = ler(j);
    if (c.erro.empty()) {
      // The message after << is evaluated only when the expectation fails, so error() isn't asked
      // of a result that holds a value.
      EXPECT_TRUE(r) << c.nome << ": " << r.error();
    } else {
      ASSERT_FALSE(r) << c.nome;
      EXPECT_NE(r.error().find(c.erro), std::string::npos) << c.nome << ": " << r.error();
    }
  }
  // The cases above show only that a null swarm and an empty cursor style are accepted. Here the
  // values they leave are checked: no swarm at all, and a style equal to the default one.
  Json j = distribuido();
  j["sprites"]["enxame"] = nullptr;
  j["cursor"][1] = Json::object();
  const auto r = ler(j);
  EXPECT_FALSE(r->sprites.enxame);
  EXPECT_EQ(r->cursor[1], qm::EstiloCursor{});
}

TEST(ConfigQuintalMapa, PeloCarregadorDeDados) {
  // The last of a repeated key counts; a reader error names the file first.
  std::string texto = fixture::dado_distribuido("quintal_mapa.json");
  // The quotes are part of the search, so keys such as dados_faixa or botoes_faixa don't match.
  // The 999 goes in front of the shipped entry, which makes the shipped value the last one and the
  // one expected below.
  texto.insert(texto.find("\"faixa\""), "\"faixa\": 999,\n  ");
  ASSERT_NE(texto.find("\"faixa\": 999"), std::string::npos);
  // This is the installation shared through mesa(), so the edited file stays on disk. Later tests
  // aren't affected as long as they go through Mesa::hub, which writes quintal_mapa.json again on
  // each call.
  auto& inst = mesa().vistas->inst;
  inst.dado("quintal_mapa.json", texto);
  auto hub = inst.recursos({"SHARED", "TERVOLD", "SOUND"});
  ASSERT_TRUE(hub) << hub.error();
  const auto c = qm::QuintalMapa::carregar(*hub);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->faixa, fixture::kModeloFaixaQuintal);

  Json j = distribuido();
  // A string where a number belongs fails in the reader, before the check for positive steps could
  // run. The path in front is added on the way through carregar; errors from ler_json alone don't
  // have it.
  j["patch"]["passo_y"] = "dez";
  const auto r = qm::QuintalMapa::carregar(mesa().hub(&j));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (inst.pasta_dados() / "quintal_mapa.json").string() +
                           ": invalid type: string \"dez\", expected i16");
}

TEST(SpritesQuintal, FormasDeLista) {
  const Json s = distribuido()["sprites"];
  Json lista = Json::array();
  for (const char* k :
       {"menino", "cachorro", "gato", "passaro", "cortador", "placa", "chuva", "enxame"})
    lista.push_back(s[k]);
  // Index 7 is the swarm, the one sprite that may be left off the end: seven items are read and
  // leave it empty.
  lista.erase(7);
  const auto sete = qm::Sprites::ler_json(lista);
  ASSERT_TRUE(sete) << sete.error();
  EXPECT_FALSE(sete->enxame);
  // Six items lack the rain too, which is required, so the list is refused.
  lista.erase(6);
  EXPECT_EQ(qm::Sprites::ler_json(lista).error(),
            "invalid length 6, expected struct Sprites with 8 elements");

  Json menino = s["menino"];
  // Without ultimo_quadro the last frame is 199, which means 200 frames counted from 0. The test
  // QuadrosPedidos below counts the pictures that this default asks for.
  menino.erase("ultimo_quadro");
  menino.erase("ajuste_medido");
  Json com_lista = s;
  com_lista["menino"] = menino;
  EXPECT_EQ(qm::Sprites::ler_json(com_lista)->menino.ultimo_quadro, 199);
  // Base 5, last frame 9 and one offset for frame 3. The fourth item, ajuste_medido, may be left
  // out and is then empty.
  com_lista["menino"] = Json::array({5, 9, {{"3", {1, 2}}}});
  const auto tres = qm::Sprites::ler_json(com_lista);
  ASSERT_TRUE(tres) << tres.error();
  EXPECT_EQ(tres->menino.ultimo_quadro, 9);
  EXPECT_TRUE(tres->menino.ajuste_medido.empty());
  // A base alone is too short for the array form, although the object form above did without
  // ultimo_quadro: in a list the last frame has to be given.
  com_lista["menino"] = Json::array({5});
  EXPECT_NE(qm::Sprites::ler_json(com_lista).error().find("struct SpriteQuadros with 4 elements"),
            std::string::npos);
}

TEST(SpritesQuintal, DeslocamentoPorQuadro) {
  qm::SpriteQuadros s;
  s.deslocamentos = {{"7", {1, 2}}, {"007", {50, 50}}, {"-1", {-3, 4}}, {"12", {32767, 0}}};
  // The two tables are added per axis. Frame 7 gives 1 + 10 = 11 and 2 + 20 = 22; frame 8 is only
  // in this table and frame -1 only in the other, so each keeps its single value. For frame 12 the
  // sum 32767 + 1 wraps round to -32768.
  s.ajuste_medido = {{"7", {10, 20}}, {"12", {1, -32768}}, {"8", {5, 5}}};
  struct Caso {
    std::int16_t quadro;
    qm::Par16 esperado;
  };
  for (const Caso& c : {Caso{7, {11, 22}}, Caso{-1, {-3, 4}}, Caso{8, {5, 5}}, Caso{0, {0, 0}},
                        Caso{12, {-32768, -32768}}}) {
    EXPECT_EQ(qm::QuintalMapa::deslocamento_sprite(s, c.quadro), c.esperado) << c.quadro;
  }
  // Only "007" holds frame 7's offset: it is never found.
  s.deslocamentos = {{"007", {50, 50}}};
  // The measured table has an entry for frame 7 too; left in place, it would give (10, 20) and
  // hide that "007" isn't found.
  s.ajuste_medido.clear();
  EXPECT_EQ(qm::QuintalMapa::deslocamento_sprite(s, 7), (qm::Par16{0, 0}));
}

TEST(TeclasQuintal, PrimeiraQueCasa) {
  Json j = distribuido();
  // The order of the list decides. "h" and "H" are the same key, so the first entry takes both and
  // modo_grafico is never reached. The ctrl entry still works, although it comes later, because
  // the first one doesn't match a key pressed with ctrl.
  j["teclas"] = Json::array({{{"tecla", "h"}, {"acao", "modo_casa"}},
                             {{"tecla", "H"}, {"acao", "modo_grafico"}},
                             {{"tecla", "H"}, {"ctrl", true}, {"acao", "fechar"}},
                             Json::array({"F8", false, true, false, "revoada"})});
  const auto c = ler(j);
  ASSERT_TRUE(c) << c.error();
  struct Caso {
    Tecla tecla;
    std::optional<AcaoQuintal> acao;
  };
  for (const Caso& k :
       {Caso{{"H"}, AcaoQuintal::ModoCasa}, Caso{{"h"}, AcaoQuintal::ModoCasa},
        Caso{{"H", true}, AcaoQuintal::Fechar}, Caso{{"H", false, false, true}, {}},
        Caso{{"f8", false, true}, AcaoQuintal::Revoada}, Caso{{"F8"}, {}}, Caso{{"Hx"}, {}}})
    EXPECT_EQ(c->procurar_tecla(k.tecla), k.acao) << k.tecla.tecla;
  // The same list form as the F8 entry above but without its action: four items are refused.
  j["teclas"] = Json::array({Json::array({"F8", false, true, false})});
  EXPECT_NE(ler(j).error().find("struct AtalhoQuintal with 5 elements"), std::string::npos);
}

TEST(MontarQuintal, Erros) {
  struct Caso {
    const char* nome;
    void (*mudar)(Json&);
    std::string erro;  // empty: built
  };
  // A picture of a mode must exist in the banks or the build fails, while a sprite's picture may
  // be missing: the same number 9399 stops the build under `modos` and passes under `placa`.
  const Caso casos[] = {
      {"a missing mode picture",
       [](Json& j) {
         j["modos"][2]["bitmaps"].push_back({{"id", 9399}, {"x", 0}, {"y", 0}});
       },
       "quintal_mapa.json: bitmap 9399 does not exist in the bank"},
      {"the first missing is told",
       [](Json& j) {
         // The modes are gone through in order, so mode 1's 9398 is told although mode 3's 9397 is
         // the lower number.
         j["modos"][1]["bitmaps"][0]["id"] = 9398;
         j["modos"][3]["bitmaps"][0]["id"] = 9397;
       },
       "quintal_mapa.json: bitmap 9398 does not exist in the bank"},
      {"a missing sprite picture", [](Json& j) { j["sprites"]["placa"]["id"] = 9399; }, ""},
      {"a mode without pictures", [](Json& j) { j["modos"][0]["bitmaps"] = Json::array(); }, ""},
      {"a message object in other capitals", [](Json& j) { j["mensagem"]["objeto"] = "Mensagem"; },
       "window 16: object Mensagem does not exist"},
      {"no message template", [](Json& j) { j["mensagem"]["janela"] = 4242; },
       "object not found: type 0 id 4242"},
      {"no strip template", [](Json& j) { j["faixa"] = 4243; }, "object not found: type 0 id 4243"},
      {"a null message", [](Json& j) { j["mensagem"] = nullptr; }, ""},
  };
  for (const Caso& c : casos) {
    Json j = distribuido();
    c.mudar(j);
    const auto q = mesa().montado(j);
    if (c.erro.empty()) {
      EXPECT_TRUE(q) << c.nome << ": " << q.error();
    } else {
      ASSERT_FALSE(q) << c.nome;
      // The whole text is compared here, unlike in the reader cases, so a changed wording or a
      // path put in front fails the test.
      EXPECT_EQ(q.error(), c.erro) << c.nome;
    }
  }
  Json j = distribuido();
  j["mensagem"] = nullptr;
  EXPECT_FALSE(mesa().montado(j)->caixa_mensagem);
}

TEST(MontarQuintal, QuadrosPedidos) {
  // Bank EXTRA holds pictures 1000..1299: a boy without ultimo_quadro asks for 200 of them, a
  // dog of one frame for one; nothing else reaches the range.
  Json j = distribuido();
  auto& s = j["sprites"];
  s["menino"] = {{"base", kPrimeiraMiuda}, {"deslocamentos", Json::object()}};
  // 1000 + 250 = 1250 lies past the boy's last number, 1199, so the two requests don't overlap and
  // can be counted together.
  s["cachorro"]["base"] = kPrimeiraMiuda + 250;
  // The last frame is inclusive: 0 still means one frame. With the boy's 200 that makes 201.
  s["cachorro"]["ultimo_quadro"] = 0;
  const auto q = mesa().montado(j);
  ASSERT_TRUE(q) << q.error();
  std::vector<std::uint16_t> na_faixa;
  for (const auto& [n, b] : q->imagens)
    if (n >= kPrimeiraMiuda && n < kPrimeiraMiuda + kMiudas) na_faixa.push_back(n);
  ASSERT_EQ(na_faixa.size(), 201u);
  EXPECT_EQ(na_faixa[199], kPrimeiraMiuda + 199);
  EXPECT_EQ(na_faixa[200], kPrimeiraMiuda + 250);
}

TEST(MontarQuintal, QuadrosSemFim) {
  // Every frame number a 16-bit last frame reaches: each number is fetched once, and every
  // picture of the banks found is kept.
  Json j = distribuido();
  for (const char* ator : {"menino", "cachorro", "gato", "passaro"}) {
    // Base 0 and last frame 65535 cover the 16-bit picture numbers exactly, and the four actors
    // ask for the same ones. Picture 1299, checked below, can come only from such a sweep, since
    // nothing else in the file reaches the EXTRA bank.
    j["sprites"][ator]["base"] = 0;
    j["sprites"][ator]["ultimo_quadro"] = 65535;
  }
  const auto q = mesa().montado(j);
  ASSERT_TRUE(q) << q.error();
  EXPECT_TRUE(q->imagens.contains(fixture::kSpriteGota));
  EXPECT_TRUE(q->imagens.contains(kPrimeiraMiuda + kMiudas - 1));
  EXPECT_TRUE(q->imagens.contains(9001));  // a pressed icon of the game's strip
}

}  // namespace
