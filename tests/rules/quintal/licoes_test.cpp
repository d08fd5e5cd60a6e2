/*
 * Checks how the tutorial's lessons, with their start actions and end conditions, are read from
 * JSON, in both the object form with named fields and the list form where position decides. Text
 * goes through `js` into a type's `ler_json`; valid input is then unwrapped by `ler_ok` and
 * compared by value, while bad input goes through `erro_de` and is compared with the full error
 * message, so wording and the order of listed variants count. The last two tests leave the syntax
 * behind: one looks lessons up by number, the other reads the shipped data and checks its
 * numbering, its text numbers and its coverage of the variants. The tests share no state.
 */
#include "rules/quintal/licoes.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"

namespace {

using engine::json::Json;
using engine::rules::quintal::AoDar;
using engine::rules::quintal::Concluida;
using engine::rules::quintal::Licao;
using engine::rules::quintal::TabelasConselhos;
namespace quintal = engine::rules::quintal;

// Malformed text is reported as a failure, but the test goes on with a default `Json`, so one bad
// case in a table doesn't hide the cases after it.
Json js(std::string_view texto) {
  auto v = engine::json::analisar(texto);
  EXPECT_TRUE(v.has_value()) << texto;
  return v.value_or(Json());
}

// Accepts the result of `ler_json` for whichever type is read. Success turns into a fixed text
// instead of an access to a missing error, so an input that was wrongly accepted shows up as a
// plain mismatch against the expected message.
std::string erro_de(const auto& resultado) {
  return resultado ? std::string("(no error)") : resultado.error();
}

// Reads a value that must be valid. `T` needs a static `ler_json` and a default constructor: on
// failure the input and its error are printed and `T{}` is returned, so the caller's comparison
// still runs without touching an empty result.
template <class T>
T ler_ok(std::string_view texto) {
  auto r = T::ler_json(js(texto));
  EXPECT_TRUE(r.has_value()) << texto << ": " << erro_de(r);
  return r.value_or(T{});
}

// ---------------------------------------------------------------------------------------------
// Actions and conditions: every tag in both forms

struct CasoAcao {
  std::string_view objeto;
  std::string_view lista;
  // Both spellings must read as this one value.
  AoDar esperado;
};

// The object form ignores keys the action doesn't use: `marcar_posicao` is accepted with an
// `espera` it has no field for, while the same extra value in a list is an error in the error test
// below. The numbers probe the widths too: -9000000000 doesn't fit in 32 bits, and -32768 is the
// lowest 16-bit value.
TEST(LicoesLeitura, CadaAcaoEmObjetoELista) {
  const CasoAcao casos[] = {
      {R"({"tipo": "nada"})", R"(["nada"])", AoDar::Nada{}},
      {R"({"tipo": "marco_escavacao", "soma": -9000000000})", R"(["marco_escavacao", -9000000000])",
       AoDar::MarcoEscavacao{-9'000'000'000}},
      {R"({"tipo": "marcar_posicao_e_esperar", "espera": 600})",
       R"(["marcar_posicao_e_esperar", 600])", AoDar::MarcarPosicaoEEsperar{600}},
      {R"({"tipo": "marcar_vista_e_esperar", "espera": 7})", R"(["marcar_vista_e_esperar", 7])",
       AoDar::MarcarVistaEEsperar{7}},
      {R"({"tipo": "marcar_posicao", "espera": 5})", R"(["marcar_posicao"])",
       AoDar::MarcarPosicao{}},
      {R"({"tipo": "marcar_tarefas"})", R"(["marcar_tarefas"])", AoDar::MarcarTarefas{}},
      {R"({"tipo": "zerar_temp"})", R"(["zerar_temp"])", AoDar::ZerarTemp{}},
      {R"({"tipo": "saude_amarela", "valor": -32768})", R"(["saude_amarela", -32768])",
       AoDar::SaudeAmarela{-32768}},
      {R"({"tipo": "formigas_pretas", "n": 20})", R"(["formigas_pretas", 20])",
       AoDar::FormigasPretas{20}},
      {R"({"tipo": "formigas_pretas_e_limpar_alarme", "n": -1})",
       R"(["formigas_pretas_e_limpar_alarme", -1])", AoDar::FormigasPretasELimparAlarme{-1}},
      {R"({"tipo": "pular_licao"})", R"(["pular_licao"])", AoDar::PularLicao{}},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ler_ok<AoDar>(c.objeto), c.esperado) << c.objeto;
    EXPECT_EQ(ler_ok<AoDar>(c.lista), c.esperado) << c.lista;
  }
}

// Same layout as the action cases, with a condition as the expected value.
struct CasoCondicao {
  std::string_view objeto;
  std::string_view lista;
  Concluida esperado;
};

// `nunca` carries an unused key `x` to show that conditions ignore unknown keys as well. 65535 and
// 255 are the highest values of the unsigned 16-bit and 8-bit fields; the error test takes 256 and
// -1, just outside such ranges.
TEST(LicoesLeitura, CadaCondicaoEmObjetoELista) {
  const CasoCondicao casos[] = {
      {R"({"tipo": "sempre"})", R"(["sempre"])", Concluida::Sempre{}},
      {R"({"tipo": "nunca", "x": 1})", R"(["nunca"])", Concluida::Nunca{}},
      {R"({"tipo": "escavou_alem_do_marco"})", R"(["escavou_alem_do_marco"])",
       Concluida::EscavouAlemDoMarco{}},
      {R"({"tipo": "no_plano", "plano": 2})", R"(["no_plano", 2])", Concluida::NoPlano{2}},
      {R"({"tipo": "andou_e_esperou"})", R"(["andou_e_esperou"])", Concluida::AndouEEsperou{}},
      {R"({"tipo": "vista_mudou_ou_esperou"})", R"(["vista_mudou_ou_esperou"])",
       Concluida::VistaMudouOuEsperou{}},
      {R"({"tipo": "janela_na_frente", "janela": 65535})", R"(["janela_na_frente", 65535])",
       Concluida::JanelaNaFrente{65535}},
      {R"({"tipo": "superficie_acima_de", "tile": 255})", R"(["superficie_acima_de", 255])",
       Concluida::SuperficieAcimaDe{255}},
      {R"({"tipo": "saude_acima_de", "valor": 40})", R"(["saude_acima_de", 40])",
       Concluida::SaudeAcimaDe{40}},
      {R"({"tipo": "tipo_amarela", "tipo_formiga": 96})", R"(["tipo_amarela", 96])",
       Concluida::TipoAmarela{96}},
      {R"({"tipo": "defesa_acima_de", "valor": -3})", R"(["defesa_acima_de", -3])",
       Concluida::DefesaAcimaDe{-3}},
      {R"({"tipo": "andou_soltando_alarme"})", R"(["andou_soltando_alarme"])",
       Concluida::AndouSoltandoAlarme{}},
      {R"({"tipo": "temp_marcado_desliga_alarme"})", R"(["temp_marcado_desliga_alarme"])",
       Concluida::TempMarcadoDesligaAlarme{}},
      {R"({"tipo": "temp_marcado"})", R"(["temp_marcado"])", Concluida::TempMarcado{}},
      {R"({"tipo": "plano_do_mapa", "plano": 3})", R"(["plano_do_mapa", 3])",
       Concluida::PlanoDoMapa{3}},
      {R"({"tipo": "modo_quintal", "modo": 1})", R"(["modo_quintal", 1])",
       Concluida::ModoQuintal{1}},
      {R"({"tipo": "tarefas_mudaram"})", R"(["tarefas_mudaram"])", Concluida::TarefasMudaram{}},
      {R"({"tipo": "entrou_num_ninho"})", R"(["entrou_num_ninho"])", Concluida::EntrouNumNinho{}},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ler_ok<Concluida>(c.objeto), c.esperado) << c.objeto;
    EXPECT_EQ(ler_ok<Concluida>(c.lista), c.esperado) << c.lista;
  }
}

// The input and the complete message expected for it, not just a part of it.
struct CasoErro {
  std::string_view json;
  std::string_view erro;
};

// In the list form the reported length leaves out the tag: `["saude_amarela", 1, 2]` has three
// elements but gives length 2. Too few elements name the variant that was being read, too many
// give only the allowed count. An empty list has no tag, so it fails like an object without
// `tipo`. Tags match exactly, so `MarcarPosicao` is unknown although `marcar_posicao` exists.
TEST(LicoesLeitura, ErrosDasAcoesECondicoes) {
  const CasoErro acoes[] = {
      {R"({"tipo": "MarcarPosicao"})",
       "unknown variant `MarcarPosicao`, expected one of `nada`, `marco_escavacao`, "
       "`marcar_posicao_e_esperar`, `marcar_vista_e_esperar`, `marcar_posicao`, "
       "`marcar_tarefas`, `zerar_temp`, `saude_amarela`, `formigas_pretas`, "
       "`formigas_pretas_e_limpar_alarme`, `pular_licao`"},
      {R"(["marcar_posicao", 5])", "invalid length 1, expected 0 elements in sequence"},
      {R"(["marco_escavacao"])",
       "invalid length 0, expected struct variant AoDar::MarcoEscavacao with 1 element"},
      {R"(["saude_amarela", 1, 2])", "invalid length 2, expected 1 element in sequence"},
      {R"(["saude_amarela", 32768])", "invalid value: integer `32768`, expected i16"},
      {R"({"tipo": "formigas_pretas", "n": 1.5})",
       "invalid type: floating point `1.5`, expected i32"},
      {R"({"tipo": "formigas_pretas"})", "missing field `n`"},
      {R"({"n": 3})", "missing field `tipo`"},
      {R"([])", "missing field `tipo`"},
      {R"({"tipo": 3})", "invalid type: integer `3`, expected variant identifier"},
      {R"([null])", "invalid type: null, expected variant identifier"},
      {R"("nada")", R"(invalid type: string "nada", expected internally tagged enum AoDar)"},
  };
  for (const auto& c : acoes) EXPECT_EQ(erro_de(AoDar::ler_json(js(c.json))), c.erro) << c.json;

  // The same rules for conditions. `["sempre", 1, 2]` shows that a variant without fields still
  // refuses extra list elements, and the bare number 7 is refused before a tag is looked for.
  const CasoErro condicoes[] = {
      {R"({"tipo": "saude_acima_de"})", "missing field `valor`"},
      {R"(["no_plano"])",
       "invalid length 0, expected struct variant Concluida::NoPlano with 1 element"},
      {R"({"tipo": "superficie_acima_de", "tile": 256})",
       "invalid value: integer `256`, expected u8"},
      {R"({"tipo": "janela_na_frente", "janela": -1})",
       "invalid value: integer `-1`, expected u16"},
      {R"(["sempre", 1, 2])", "invalid length 2, expected 0 elements in sequence"},
      {"7", "invalid type: integer `7`, expected internally tagged enum Concluida"},
      {R"({"tipo": "Sempre"})",
       "unknown variant `Sempre`, expected one of `sempre`, `nunca`, `escavou_alem_do_marco`, "
       "`no_plano`, `andou_e_esperou`, `vista_mudou_ou_esperou`, `janela_na_frente`, "
       "`superficie_acima_de`, `saude_acima_de`, `tipo_amarela`, `defesa_acima_de`, "
       "`andou_soltando_alarme`, `temp_marcado_desliga_alarme`, `temp_marcado`, "
       "`plano_do_mapa`, `modo_quintal`, `tarefas_mudaram`, `entrou_num_ninho`"},
  };
  for (const auto& c : condicoes)
    EXPECT_EQ(erro_de(Concluida::ler_json(js(c.json))), c.erro) << c.json;
}

// ---------------------------------------------------------------------------------------------
// Lessons and the tables

TEST(LicoesLeitura, LicaoEmObjetoELista) {
  // The order of these members is also the order of the list form: number, text, optional text,
  // image, action, condition.
  const Licao esperada{3, 120, std::nullopt, 0, AoDar::Nada{}, Concluida::Sempre{}};
  // The outer and inner forms are independent: here a list lesson holds object actions, and the
  // next check turns that around. The list needs `null` in third place to keep the later elements
  // in position.
  EXPECT_EQ(ler_ok<Licao>(R"([3, 120, null, 0, {"tipo": "nada"}, {"tipo": "sempre"}])"), esperada);
  // The object form may leave `texto_se_temp` out, and the unknown key `_nota` is ignored, so
  // notes can stay in the data.
  EXPECT_EQ(ler_ok<Licao>(R"({"n": 3, "texto": 120, "imagem": 0, "_nota": "x",
                              "ao_dar": ["nada"], "concluida": ["sempre"]})"),
            esperada);
  // An explicit `null` means the same as the missing key above.
  EXPECT_EQ(ler_ok<Licao>(R"({"n": 3, "texto": 120, "texto_se_temp": null, "imagem": 0,
                              "ao_dar": ["nada"], "concluida": ["sempre"]})"),
            esperada);
  // One lesson may mix both forms, with an object action beside a list condition. The lesson
  // number is signed, while the text number uses the full unsigned 16-bit range.
  const Licao com_temp = ler_ok<Licao>(
      R"({"n": -1, "texto": 65535, "texto_se_temp": 7, "imagem": 9,
          "ao_dar": {"tipo": "saude_amarela", "valor": 4}, "concluida": ["no_plano", 2]})");
  EXPECT_EQ(com_temp, (Licao{-1, 65535, 7, 9, AoDar::SaudeAmarela{4}, Concluida::NoPlano{2}}));
}

TEST(LicoesLeitura, ErrosDaLicaoEDasTabelas) {
  // For a short list the length is the index of the first required element that is missing. `[3]`
  // stops at index 1. `[3, 120]` passes index 2, because the optional text may be absent, and
  // stops at index 3, so it reports the same length as `[3, 120, null]`. A list that is too long
  // reports its whole length, 7. Elements are read in order, so `[3, 1.5]` fails on the type of
  // its second element before the missing ones matter.
  const CasoErro licoes[] = {
      {"[3, 120]", "invalid length 3, expected struct Licao with 6 elements"},
      {"[3]", "invalid length 1, expected struct Licao with 6 elements"},
      {"[3, 120, null]", "invalid length 3, expected struct Licao with 6 elements"},
      {R"([3, 120, null, 0, ["nada"], ["sempre"], 1])",
       "invalid length 7, expected fewer elements in array"},
      {R"([3, 1.5])", "invalid type: floating point `1.5`, expected u16"},
      {R"({"n": 3, "texto": 120, "imagem": 0, "concluida": ["sempre"]})", "missing field `ao_dar`"},
      // Keys in byte order: `ao_dar` fails before `n`.
      {R"({"n": 40000, "texto": 1, "imagem": 0, "ao_dar": ["x"], "concluida": ["sempre"]})",
       "unknown variant `x`, expected one of `nada`, `marco_escavacao`, "
       "`marcar_posicao_e_esperar`, `marcar_vista_e_esperar`, `marcar_posicao`, "
       "`marcar_tarefas`, `zerar_temp`, `saude_amarela`, `formigas_pretas`, "
       "`formigas_pretas_e_limpar_alarme`, `pular_licao`"},
      {"true", "invalid type: boolean `true`, expected struct Licao"},
  };
  for (const auto& c : licoes) EXPECT_EQ(erro_de(Licao::ler_json(js(c.json))), c.erro) << c.json;

  // None of the four members is optional here, so three elements report length 3 directly.
  // `licoes` must be a list: an empty object is refused even though it holds nothing.
  const CasoErro tabelas[] = {
      {"[1, 2, 3]", "invalid length 3, expected struct TabelasConselhos with 4 elements"},
      {R"({"lista": 1, "saude_critica": 2, "licao_minima_ticks": 3})", "missing field `licoes`"},
      {R"({"lista": 1, "saude_critica": 2, "licao_minima_ticks": 3, "licoes": {}})",
       "invalid type: map, expected a sequence"},
      {R"([1, 2, 3, [], 5])", "invalid length 5, expected fewer elements in array"},
      {R"("x")", R"(invalid type: string "x", expected struct TabelasConselhos)"},
  };
  for (const auto& c : tabelas)
    EXPECT_EQ(erro_de(TabelasConselhos::ler_json(js(c.json))), c.erro) << c.json;

  // A table without lessons is valid, and the critical health may be negative.
  const auto vazia = ler_ok<TabelasConselhos>("[70, -5, 12, []]");
  EXPECT_EQ(vazia, (TabelasConselhos{70, -5, 12, {}}));
}

// Two lessons share the number 5 and differ in their text, so the result 10 shows that the earlier
// one in the list wins. A number that no lesson has gives a null pointer, which callers must check
// before using the result.
TEST(LicoesLeitura, PrimeiraLicaoDoNumero) {
  const auto t = ler_ok<TabelasConselhos>(R"([0, 0, 0, [
      [5, 10, null, 1, ["nada"], ["sempre"]],
      [5, 11, null, 2, ["nada"], ["nunca"]],
      [6, 12, null, 3, ["nada"], ["sempre"]]]])");
  ASSERT_NE(quintal::procurar_licao(t.licoes, 5), nullptr);
  EXPECT_EQ(quintal::procurar_licao(t.licoes, 5)->texto, 10);
  EXPECT_EQ(quintal::procurar_licao(t.licoes, 6)->texto, 12);
  EXPECT_EQ(quintal::procurar_licao(t.licoes, 7), nullptr);
}

// The shipped tutorial: lessons 1.. in order, every action and every condition at least once.
TEST(LicoesLeitura, TutorialDistribuido) {
  // The assertions from here on stop the test at once, since the following lines use the parsed
  // file and the tables directly.
  auto arquivo = engine::json::analisar(fixture::dado_distribuido("quintal.json"));
  ASSERT_TRUE(arquivo.has_value());
  // The lessons are only one section of the file, under the key `conselhos`.
  auto t = TabelasConselhos::ler_json(arquivo->at("conselhos"));
  ASSERT_TRUE(t.has_value()) << t.error();
  ASSERT_FALSE(t->licoes.empty());
  // These two sets collect variant indices, so repeated uses of a kind count once, whatever values
  // they carry.
  std::set<std::size_t> acoes;
  std::set<std::size_t> condicoes;
  std::set<std::uint16_t> textos;
  for (std::size_t i = 0; i < t->licoes.size(); ++i) {
    const Licao& l = t->licoes[i];
    // The number must equal the position plus one, which rules out gaps, duplicates and
    // reordering: the lesson at index 0 has number 1.
    EXPECT_EQ(l.n, static_cast<std::int16_t>(i + 1));
    acoes.insert(l.ao_dar.index());
    condicoes.insert(l.concluida.index());
    // `insert` reports false for a number already present, so a text used by two lessons fails
    // here.
    EXPECT_TRUE(textos.insert(l.texto).second) << l.texto;
    // The alternative text goes into the same set, so it may repeat neither another lesson's text
    // nor the main text of its own lesson.
    if (l.texto_se_temp) {
      EXPECT_TRUE(textos.insert(*l.texto_se_temp).second);
    }
  }
  // The expected count comes from the variant type itself. A new action or condition therefore
  // makes this test fail until a shipped lesson uses it.
  EXPECT_EQ(acoes.size(), std::variant_size_v<AoDar::variant>);
  EXPECT_EQ(condicoes.size(), std::variant_size_v<Concluida::variant>);
}

}  // namespace
