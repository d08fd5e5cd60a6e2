// The FM instrument bank: the .op2 reader on written banks, the JSON reading rules with their
// strict timbres and operators, validation's first fault, the hub's overlays and the shipped bank.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/op2.hpp"
#include "som/banco_fm/banco_fm.hpp"

namespace {

using engine::Bytes;
using engine::json::Json;
using programa::banco_fm::Banco;
using programa::banco_fm::Operador;

namespace bfm = programa::banco_fm;

// 175 identical instruments, since an .op2 bank holds 128 melodic ones followed by 47 percussion
// ones. Tests overwrite chosen entries by index before packing, so index i below 128 ends up as
// melodic timbre i and index 128 + k as percussion key 35 + k.
std::vector<fixture::InstrumentoOp2> instrumentos_simples() {
  return std::vector<fixture::InstrumentoOp2>(175, fixture::instrumento_op2_simples());
}

// Packs plain instruments with and without a names area, then damages the bytes to find where the
// reader refuses a bank and where it merely leaves names empty.
TEST(BancoOp2, TamanhosCabecalhoENomes) {
  const Bytes sem_nomes = fixture::escrever_op2(instrumentos_simples());
  // 8 header bytes plus 175 records of 36 bytes: 8 + 6300 = 6308. This is the smallest bank the
  // reader accepts, and it has no names area.
  ASSERT_EQ(sem_nomes.size(), 6308u);
  const auto b = bfm::ler_op2(sem_nomes);
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->melodicos.size(), 128u);
  EXPECT_EQ(b->percussao.size(), 47u);
  // A bank without names still loads, with empty names rather than an error.
  for (const auto& t : b->melodicos) EXPECT_EQ(t.nome, "");
  // The tests expect these four values for every .op2 bank they check here, and they match what
  // the JSON reader gives when the keys are absent.
  EXPECT_EQ(b->curva_volume_db, 40.0F);
  EXPECT_EQ(b->ganho, 1.0F);
  EXPECT_TRUE(b->tremolo_profundo);
  EXPECT_TRUE(b->vibrato_profundo);

  const std::string cabecalho = ".op2 bank: #OPL_II# header missing or file too short";
  // One byte short of 6308. A short file and a wrong header share one message, so all three
  // refusals below compare with the same text.
  Bytes curto(sem_nomes.begin(), sem_nomes.end() - 1);
  EXPECT_EQ(bfm::ler_op2(curto).error(), cabecalho);
  Bytes outro = sem_nomes;
  // Index 7 is the closing # of the eight-character header, so the comparison has to cover the
  // header to its last byte.
  outro[7] = '!';
  EXPECT_EQ(bfm::ler_op2(outro).error(), cabecalho);
  EXPECT_EQ(bfm::ler_op2(Bytes{}).error(), cabecalho);

  std::vector<std::string> nomes(175);
  nomes[0] = "Piano";
  // The explicit length 3 matters: built from the literal alone, the string would stop at the NUL
  // and hold only "a".
  nomes[1] = std::string("a\0b", 3);  // an inner NUL stays
  // 0xC3 opens a two-byte UTF-8 sequence that never ends. The reader replaces it with U+FFFD, the
  // bytes EF BF BD expected below, instead of refusing the bank.
  nomes[2] = "caf\xC3";               // cut UTF-8
  nomes[3] = std::string(32, 'x');    // the whole field, no NUL
  nomes[174] = "Triangle";
  const Bytes com_nomes = fixture::escrever_op2(instrumentos_simples(), &nomes);
  // The names add 175 fields of 32 bytes: 6308 + 5600 = 11908.
  ASSERT_EQ(com_nomes.size(), 11908u);
  const auto n = bfm::ler_op2(com_nomes);
  ASSERT_TRUE(n) << n.error();
  EXPECT_EQ(n->melodicos[0].nome, "Piano");
  EXPECT_EQ(n->melodicos[1].nome, std::string("a\0b", 3));
  EXPECT_EQ(n->melodicos[2].nome, "caf\xEF\xBF\xBD");
  EXPECT_EQ(n->melodicos[3].nome, std::string(32, 'x'));
  // The last instrument, 174, is percussion number 174 - 128 = 46, hence key 35 + 46 = 81.
  EXPECT_EQ(n->percussao.at(81).nome, "Triangle");
  // A names area cut inside the second name: the first stays, the rest are empty.
  const Bytes cortado(com_nomes.begin(), com_nomes.begin() + 6308 + 32 + 31);
  // The cut leaves 31 of the second field's 32 bytes. A partial name field counts as absent, and
  // the bank is still accepted because its instrument records are complete.
  const auto c = bfm::ler_op2(cortado);
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->melodicos[0].nome, "Piano");
  EXPECT_EQ(c->melodicos[1].nome, "");
}

// Writes chosen values into single instruments, packs the whole bank once and checks that each
// value lands in the right field, with spare bits ignored and offsets limited.
TEST(BancoOp2, CamposDoRegistro) {
  auto ins = instrumentos_simples();
  // Every register at a distinct value, packed as the record's table lays them out.
  const fixture::OperadorOp2 mod{.am = true,
                                 .vib = false,
                                 .sustenta = true,
                                 .ksr = false,
                                 .mult = 13,
                                 .ksl = 2,
                                 .tl = 45,
                                 .ar = 11,
                                 .dr = 3,
                                 .sl = 9,
                                 .rr = 6,
                                 .onda = 5};
  // The four flags are the opposite of the modulator's, so mixing up the two operators or two
  // neighbouring flags fails the test. The numbers include both ends of a range, such as
  // multiplier 0, level 63 and release 0.
  const fixture::OperadorOp2 port{.am = false,
                                  .vib = true,
                                  .sustenta = false,
                                  .ksr = true,
                                  .mult = 0,
                                  .ksl = 3,
                                  .tl = 63,
                                  .ar = 1,
                                  .dr = 15,
                                  .sl = 15,
                                  .rr = 0,
                                  .onda = 7};
  ins[7].modulador = fixture::bytes_operador_op2(mod);
  ins[7].portadora = fixture::bytes_operador_op2(port);
  // 0x0F is binary 1111: the lowest bit selects additive mode and the next three hold the
  // feedback, here 7.
  ins[7].conexao = 0x0F;       // additive, feedback 7
  ins[7].portadora[3] = 0xFF;  // waveform bits above 2 are not read
  // Sets the two top bits of the level byte. The expected level stays 45 and the scaling stays 2,
  // so these bits must reach neither field. This line and the one before it patch packed bytes, so
  // they have to follow the calls that fill the arrays.
  ins[7].modulador[5] = 0xC0 | 45;
  struct Caso {
    std::int16_t deslocamento;
    std::int8_t transposicao;
  };
  // The 16-bit offset is limited to -48..48 before it is stored in 8 bits. Merely narrowing 300
  // would give 44 instead of 48, and -100 would fit unchanged, so both ends need the limit.
  const std::vector<Caso> casos{{-100, -48}, {300, 48}, {-48, -48}, {48, 48}, {-7, -7}, {0, 0}};
  // The cases occupy instruments 20 to 25, clear of the other indices edited in this test.
  for (std::size_t i = 0; i < casos.size(); ++i) ins[20 + i].deslocamento = casos[i].deslocamento;
  // Bit 0 of the flags makes the note fixed. Instrument 31 sets every bit but that one, so its
  // note 40 has to be dropped.
  ins[30].bandeiras = 1;
  ins[30].nota = 40;
  ins[31].bandeiras = 0xFFFE;  // other flag bits ignored
  ins[31].nota = 40;
  ins[128].bandeiras = 1;
  ins[128].nota = 36;
  ins[174].deslocamento = 12;
  const auto b = bfm::ler_op2(fixture::escrever_op2(ins));
  ASSERT_TRUE(b) << b.error();

  const auto& t = b->melodicos[7];
  // The values follow the order am, vib, sustenta, ksr, mult, ksl, tl, ar, dr, sl, rr, onda. The
  // outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(t.modulador, (Operador{true, false, true, false, 13, 2, 45, 11, 3, 9, 6, 5}));
  EXPECT_EQ(t.portadora, (Operador{false, true, false, true, 0, 3, 63, 1, 15, 15, 0, 7}));
  EXPECT_TRUE(t.aditivo);
  EXPECT_EQ(t.realimentacao, 7);
  // Instrument 8 was left alone, so the connection byte of its neighbour must not leak into it.
  EXPECT_FALSE(b->melodicos[8].aditivo);
  for (std::size_t i = 0; i < casos.size(); ++i)
    EXPECT_EQ(b->melodicos[20 + i].transposicao, casos[i].transposicao) << casos[i].deslocamento;
  EXPECT_EQ(b->melodicos[30].nota_fixa, 40);
  EXPECT_EQ(b->melodicos[31].nota_fixa, std::nullopt);
  // Keys 35..81 from instruments 128..174.
  EXPECT_EQ(b->percussao.begin()->first, 35);
  EXPECT_EQ(b->percussao.rbegin()->first, 81);
  EXPECT_EQ(b->percussao.at(35).nota_fixa, 36);
  EXPECT_EQ(b->percussao.at(81).transposicao, 12);
  // Reading with bounds 46 and 47 gives just the last percussion instrument, under key 35 + 46 =
  // 81, and it must equal the one in the full bank.
  const auto pares = bfm::percussao_op2(fixture::escrever_op2(ins), 46, 47);
  ASSERT_EQ(pares.size(), 1u);
  EXPECT_EQ(pares[0].first, 81);
  EXPECT_EQ(pares[0].second, b->percussao.at(81));
}

// An operator as an object, a timbre around two of them, a bank of `n` melodic timbres.
Json operador() {
  // Leaves out the four flags, ksl and onda on purpose, so that the tests can see their defaults:
  // false and 0.
  return Json::parse(R"({"mult": 1, "tl": 10, "ar": 15, "dr": 2, "sl": 4, "rr": 5})");
}
// Feedback, additive mode, transposition and fixed note are omitted, which the reader must accept.
Json timbre(std::string nome) {
  return Json{{"nome", std::move(nome)}, {"modulador", operador()}, {"portadora", operador()}};
}
// Names run from t0 to t(n-1), so an error message tells which timbre it is about. One percussion
// key is enough for a valid bank; only the melodic count has to be 128.
Json banco(std::size_t n) {
  Json melodicos = Json::array();
  for (std::size_t i = 0; i < n; ++i) melodicos.push_back(timbre("t" + std::to_string(i)));
  return Json{{"melodicos", melodicos}, {"percussao", {{"35", timbre("bumbo")}}}};
}

// Reading then validating, as the factory does.
std::string falha(const Json& j) {
  // The prefix of the result tells which stage refused the bank: "read: " for the reader, "valid?
  // " for validation. Validation runs only on a bank that was read.
  const auto b = bfm::ler_banco_json(j);
  if (!b) return "read: " + b.error();
  const auto v = bfm::validar_banco(*b);
  return v ? std::string("valid") : "valid? " + v.error();
}

// Covers keys left out of the object form, then the same structures written as positional arrays.
TEST(BancoJson, PadroesEFormaDeLista) {
  const auto b = bfm::ler_banco_json(banco(128));
  ASSERT_TRUE(b) << b.error();
  EXPECT_TRUE(b->tremolo_profundo);
  EXPECT_TRUE(b->vibrato_profundo);
  EXPECT_EQ(b->curva_volume_db, 40.0F);
  EXPECT_EQ(b->ganho, 1.0F);
  EXPECT_EQ(b->melodicos[3].nome, "t3");
  EXPECT_EQ(b->melodicos[3].modulador,
            (Operador{false, false, false, false, 1, 0, 10, 15, 2, 4, 5, 0}));
  EXPECT_EQ(b->melodicos[3].nota_fixa, std::nullopt);
  EXPECT_EQ(b->percussao.at(35).nome, "bumbo");

  // The array forms: 12 operator values, 7 timbre values, 6 bank values.
  const Json op = Json::parse("[true, false, true, false, 2, 1, 20, 14, 3, 6, 7, 4]");
  // In order: name, modulator, carrier, feedback 3, additive, transposition -5, fixed note 60.
  const Json t = Json::array({"lista", op, op, 3, true, -5, 60});
  // Only five of the six bank values: the trailing percussion may be left out and then reads as
  // empty. The flags, curve and gain differ from the defaults, so a value that was ignored would
  // show.
  Json lista = Json::array({false, false, 30.5, 0.5, Json::array()});
  for (int i = 0; i < 128; ++i) lista[4].push_back(t);
  const auto l = bfm::ler_banco_json(lista);
  ASSERT_TRUE(l) << l.error();
  EXPECT_FALSE(l->tremolo_profundo);
  EXPECT_EQ(l->curva_volume_db, 30.5F);
  EXPECT_TRUE(l->percussao.empty());
  EXPECT_EQ(l->melodicos[127].modulador,
            (Operador{true, false, true, false, 2, 1, 20, 14, 3, 6, 7, 4}));
  EXPECT_EQ(l->melodicos[127].transposicao, -5);
  EXPECT_EQ(l->melodicos[127].nota_fixa, 60);
  EXPECT_EQ(falha(lista), "valid");
  // Appending the sixth value supplies the percussion map.
  lista.push_back(Json::object({{"60", t}}));
  EXPECT_EQ(bfm::ler_banco_json(lista)->percussao.at(60).nome, "lista");
}

TEST(BancoJson, ErrosDeLeituraEDeValidacao) {
  const std::string campos_timbre =
      "expected one of `nome`, `modulador`, `portadora`, `realimentacao`, `aditivo`, "
      "`transposicao`, `nota_fixa`";
  const std::string campos_operador =
      "expected one of `am`, `vib`, `sustenta`, `ksr`, `mult`, `ksl`, `tl`, `ar`, `dr`, `sl`, "
      "`rr`, `onda`";
  // Each case starts from a new valid bank and changes it, so no case sees another's damage and
  // the change is the only cause of the result.
  auto com = [](auto mudar) {
    Json j = banco(128);
    mudar(j);
    return j;
  };
  struct Caso {
    Json bancos;
    std::string esperado;
  };
  // The range cases sit one past the limit: onda 8, mult 16, ksl 4, tl 64, rr 16. The stage
  // depends on the type: tl 64 fits in a u8 and fails validation, while 300 does not fit and fails
  // in the reader. A float such as 1.0 is refused even though its value is whole.
  const std::vector<Caso> casos{
      {banco(128), "valid"},
      {banco(127), "valid? FM bank: 127 melodic instruments (needs 128)"},
      {banco(129), "valid? FM bank: 129 melodic instruments (needs 128)"},
      {com([](Json& j) { j["melodicos"][4]["portadora"]["onda"] = 8; }),
       "valid? operator outside the OPL ranges: Operador { am: false, vib: false, sustenta: "
       "false, ksr: false, mult: 1, ksl: 0, tl: 10, ar: 15, dr: 2, sl: 4, rr: 5, onda: 8 }"},
      {com([](Json& j) {
         j["melodicos"][9]["realimentacao"] = 9;
         j["melodicos"][9]["nome"] = "Oboe";
       }),
       "valid? FM bank: feedback 9 in 'Oboe'"},
      {com([](Json& j) { j["melodicos"][0]["modulador"]["mult"] = 16; }),
       "valid? operator outside the OPL ranges: Operador { am: false, vib: false, sustenta: "
       "false, ksr: false, mult: 16, ksl: 0, tl: 10, ar: 15, dr: 2, sl: 4, rr: 5, onda: 0 }"},
      {com([](Json& j) { j["melodicos"][0]["modulador"]["ksl"] = 4; }),
       "valid? operator outside the OPL ranges: Operador { am: false, vib: false, sustenta: "
       "false, ksr: false, mult: 1, ksl: 4, tl: 10, ar: 15, dr: 2, sl: 4, rr: 5, onda: 0 }"},
      {com([](Json& j) { j["melodicos"][0]["modulador"]["tl"] = 64; }),
       "valid? operator outside the OPL ranges: Operador { am: false, vib: false, sustenta: "
       "false, ksr: false, mult: 1, ksl: 0, tl: 64, ar: 15, dr: 2, sl: 4, rr: 5, onda: 0 }"},
      {com([](Json& j) { j["melodicos"][0]["modulador"]["rr"] = 16; }),
       "valid? operator outside the OPL ranges: Operador { am: false, vib: false, sustenta: "
       "false, ksr: false, mult: 1, ksl: 0, tl: 10, ar: 15, dr: 2, sl: 4, rr: 16, onda: 0 }"},
      // Only the first fault: melodic timbre 5 before percussion key 35.
      {com([](Json& j) {
         // Both faults are present, and the percussion one is set first, so the result depends on
         // the order of validation and not on the order of the changes.
         j["percussao"]["35"]["realimentacao"] = 8;
         j["melodicos"][5]["realimentacao"] = 9;
       }),
       "valid? FM bank: feedback 9 in 't5'"},
      {com([](Json& j) { j["percussao"]["35"]["realimentacao"] = 8; }),
       "valid? FM bank: feedback 8 in 'bumbo'"},
      // Comments are ignored in the bank, refused in a timbre or an operator.
      {com([](Json& j) { j["_x"] = "a comment"; }), "valid"},
      {com([](Json& j) { j["melodicos"][2]["_x"] = "a comment"; }),
       "read: unknown field `_x`, " + campos_timbre},
      {com([](Json& j) { j["percussao"]["35"]["modulador"]["Tl"] = 1; }),
       "read: unknown field `Tl`, " + campos_operador},
      {com([](Json& j) { j["melodicos"][0]["modulador"]["tl"] = 300; }),
       "read: invalid value: integer `300`, expected u8"},
      {com([](Json& j) { j["melodicos"][0]["modulador"]["tl"] = 1.0; }),
       "read: invalid type: floating point `1.0`, expected u8"},
      {com([](Json& j) { j["melodicos"][0]["transposicao"] = -129; }),
       "read: invalid value: integer `-129`, expected i8"},
      {com([](Json& j) { j["melodicos"][0]["modulador"].erase("tl"); }),
       "read: missing field `tl`"},
      {com([](Json& j) { j.erase("melodicos"); }), "read: missing field `melodicos`"},
      {com([](Json& j) { j["percussao"]["256"] = timbre("x"); }),
       "read: invalid value: key `256`, expected a u8 key in decimal"},
      {Json::array({true, true, 40, 1}),
       "read: invalid length 4, expected struct Banco with 6 elements"},
      {Json::array({true, true, 40, 1, Json::array(), Json::object(), 1}),
       "read: invalid length 7, expected fewer elements in array"},
      {com([](Json& j) {
         // A positional operator needs its 12 values; a list of three is refused, not filled up
         // with defaults.
         j["melodicos"][0]["modulador"] = Json::array({false, false, false});
       }),
       "read: invalid length 3, expected struct Operador with 12 elements"},
      {com([](Json& j) { j["melodicos"][0] = 5; }),
       "read: invalid type: integer `5`, expected struct Timbre"},
  };
  // The whole bank is printed on failure because the cases have no names.
  for (const Caso& c : casos) EXPECT_EQ(falha(c.bancos), c.esperado) << c.bancos.dump();
}

TEST(BancoJson, PeloHubComMods) {
  fixture::Instalacao inst;
  inst.dado("opl_banco.json", banco(128).dump());
  // The mod gives only the gain. The 128 melodic timbres must survive from the base file, which
  // shows that the mod's object is merged over it and does not replace it.
  inst.mod("m").dado("opl_banco.json", R"({"ganho": 2.5})");
  const auto hub = inst.recursos();
  ASSERT_TRUE(hub) << hub.error();
  const auto b = bfm::carregar_banco_json(*hub, "opl_banco.json");
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(b->ganho, 2.5F);
  EXPECT_EQ(b->melodicos.size(), 128u);
  // A loader error passes unchanged; a reader error follows the description.
  const auto ausente = bfm::carregar_banco_json(*hub, "outro.json");
  ASSERT_FALSE(ausente);
  EXPECT_NE(ausente.error().find("outro.json"), std::string::npos) << ausente.error();
  // Written after the hub was opened, so the hub has to find it at load time. The timbre also
  // lacks its required fields, yet the unknown key is what gets reported.
  inst.dado("ruim.json", R"({"melodicos": [{"_c": 1}]})");
  const auto ruim = bfm::carregar_banco_json(*hub, "ruim.json");
  ASSERT_FALSE(ruim);
  // Only the end is compared, because a description of the source comes before the reader's
  // message.
  EXPECT_TRUE(
      ruim.error().ends_with(": unknown field `_c`, expected one of `nome`, `modulador`, "
                             "`portadora`, `realimentacao`, `aditivo`, `transposicao`, "
                             "`nota_fixa`"))
      << ruim.error();
}

// Reads the shipped file directly, without a hub, so no mod can affect the result.
TEST(BancoJson, BancoDistribuidoValida) {
  const auto j = engine::json::analisar(fixture::dado_distribuido("opl_banco.json"));
  ASSERT_TRUE(j) << j.error();
  const auto b = bfm::ler_banco_json(*j);
  ASSERT_TRUE(b) << b.error();
  EXPECT_TRUE(bfm::validar_banco(*b));
  EXPECT_EQ(b->melodicos.size(), 128u);
  // Stops here on a wrong count, before the first and last keys are read. Keys in the map are
  // unique, so 47 of them from 35 to 81 leave no gap: 81 - 35 + 1 = 47.
  ASSERT_EQ(b->percussao.size(), 47u);
  EXPECT_EQ(b->percussao.begin()->first, 35);
  EXPECT_EQ(b->percussao.rbegin()->first, 81);
}

}  // namespace
