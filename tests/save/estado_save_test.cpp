/*
 * Checks that a game state and its save image carry the same data in both directions: bytes go
 * through ImagemSave into Estado::carregar and return through gravar_save. The tests build images
 * that are blank, random, damaged or taken from a played game, and compare either single fields or
 * the whole image after the round trip. They also pin what is rebuilt on load instead of stored,
 * and the exact message for a defective layout. Most share one default layout through padrao(),
 * and fixed generator seeds keep the random cases repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "apoio.hpp"
#include "fixture/jogos_dourados.hpp"
#include "rules/estado/estado.hpp"
#include "rules/estado/save.hpp"
#include "rules/regras.hpp"

namespace {

namespace save = engine::formats::save;
namespace es = engine::rules::estado;
using apoio::layout_padrao;
using engine::Bytes;
using es::Estado;

// Built on the first call and shared from then on, so tests that need a variant must change a
// copy.
const save::LayoutSave& padrao() {
  static const save::LayoutSave l = layout_padrao();
  return l;
}

// ASSERT cannot be used in a function that returns a value, so a failed save is recorded and
// yields empty bytes, which then also fail the caller's comparison with a full image.
Bytes salvar(const Estado& e, const save::LayoutSave& l = padrao()) {
  auto im = e.gravar_save(l);
  EXPECT_TRUE(im) << im.error();
  if (!im) return {};
  return Bytes(im->bytes().begin(), im->bytes().end());
}

// As in salvar, a failure is recorded and the test goes on, here with a new state in place of the
// loaded one.
Estado carregar(const save::ImagemSave& im) {
  auto e = Estado::carregar(im);
  EXPECT_TRUE(e) << e.error();
  return e ? std::move(*e) : Estado::novo();
}

// One generator draw per byte, keeping its low 8 bits. The standard fixes the output of mt19937,
// so a seed names the same image on every platform.
save::ImagemSave aleatoria(std::uint32_t semente, const save::LayoutSave& l = padrao()) {
  std::mt19937 g(semente);
  Bytes b(l.total_bytes);
  for (auto& x : b) x = static_cast<std::uint8_t>(g());
  return save::ImagemSave::nova(l, std::move(b)).value();
}

TEST(TabelaSave, CobreOLayoutDe307Blocos) {
  // The other tests write 48386 as a literal, so a change in the mapped fields should show up here
  // first.
  EXPECT_EQ(es::campos_save().size(), 307u);
  EXPECT_EQ(padrao().total_bytes, 48386u);
  EXPECT_TRUE(save::validar_layout(padrao()));
}

TEST(EstadoSave, NovoSalvoCarregadoESalvoDeNovoEIgual) {
  const Bytes primeiro = salvar(Estado::novo());
  EXPECT_EQ(primeiro, Bytes(48386, 0));
  const Estado e = carregar(save::ImagemSave::nova(padrao(), primeiro).value());
  EXPECT_EQ(salvar(e), primeiro);
  EXPECT_TRUE(e.eventos.empty());
  // These two values are not zero although the image was: they are not stored, and loading gives
  // them their starting values.
  EXPECT_EQ(e.semente_rrand, 1u);
  EXPECT_EQ(e.CheiroVisivel, -1);
}

// Every byte of the layout is mapped, so any image comes back bit for bit through a state.
TEST(EstadoSave, QualquerImagemVoltaIgual) {
  for (std::uint32_t semente : {1u, 2u, 3u}) {
    const save::ImagemSave im = aleatoria(semente);
    const Estado e = carregar(im);
    const Bytes de_novo = salvar(e);
    EXPECT_TRUE(std::ranges::equal(de_novo, im.bytes())) << semente;
    // A second load from the written bytes must rebuild the same structures, not just the same
    // image.
    const Estado outra = carregar(save::ImagemSave::nova(padrao(), de_novo).value());
    EXPECT_EQ(outra.amarela, e.amarela);
    EXPECT_EQ(outra.colonia_vermelha, e.colonia_vermelha);
    EXPECT_EQ(outra.historico, e.historico);
    EXPECT_EQ(outra.ninho_preto, e.ninho_preto);
  }
}

TEST(EstadoSave, BlocoSemDonoFicaZero) {
  save::LayoutSave l = padrao();
  // Placed after the first 40 blocks, so each later block starts 10 bytes further on; raising
  // total_bytes by 10 keeps the sum of the blocks right.
  l.blocos.insert(l.blocos.begin() + 40, {"NinguemUsa", 10, 1, "0"});
  l.total_bytes += 10;
  save::ImagemSave im = aleatoria(7, l);
  const Estado e = carregar(im);
  // The random image must hold something other than zero here, or finding zeros after the save
  // would prove nothing.
  ASSERT_NE(apoio::bytes_do_bloco(im, "NinguemUsa"), Bytes(10, 0));
  const save::ImagemSave salvo = e.gravar_save(l).value();
  EXPECT_EQ(apoio::bytes_do_bloco(salvo, "NinguemUsa"), Bytes(10, 0));
  EXPECT_EQ(apoio::bytes_do_bloco(salvo, "MeHealth"), apoio::bytes_do_bloco(im, "MeHealth"));
}

// Values cross as stored: no sign, clamp or conversion, and each symbol reaches its own field.
TEST(EstadoSave, CadaSimboloNoSeuCampo) {
  save::ImagemSave im = apoio::imagem_zero(padrao());
  // Values are little-endian. FF FF is -1 as a signed 16-bit value, 34 12 is 0x1234, and 01 00 00
  // 80 is 0x80000001, which is -2147483647 as signed 32-bit. GameTime is the unsigned case: FE FF
  // FF FF must read as 4294967294, not -2.
  apoio::por(im, "MeHealth", {0xFF, 0xFF});
  apoio::por(im, "FoodB", {0x34, 0x12});
  apoio::por(im, "BAntsEaten", {0x01, 0x00, 0x00, 0x80});
  apoio::por(im, "GameTime", {0xFE, 0xFF, 0xFF, 0xFF});
  apoio::por_i16(im, "BpopT", 11);
  apoio::por_i16(im, "RpopT", 12);
  apoio::por_i16(im, "BlkQueens", 13);
  apoio::por_i16(im, "RedQueens", 14);
  apoio::por(im, "LastBlackEgg", {5, 0, 6, 0});
  // A point takes two 16-bit values, x and then y, so F8 FF is y = -8.
  apoio::por(im, "LastRedEgg", {7, 0, 0xF8, 0xFF});
  apoio::por(im, "PillarMap", {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0});
  // Blocks with similar names get different numbers, so two symbols crossed in the mapping would
  // give a wrong value instead of passing unnoticed.
  apoio::por_i16(im, "SMode", 21);
  apoio::por_i16(im, "MeSMode", 22);
  apoio::por_i16(im, "EatCnt", 23);
  apoio::por_i16(im, "EatCountR", 24);
  // The table below also checks SpidX >> 4: a signed field stays at -1, while an unsigned 16-bit
  // one would give 0xFFFF >> 4 = 4095.
  apoio::por_i16(im, "SpidX", -1);
  apoio::por_i16(im, "MapPlane", 7);
  apoio::por_i16(im, "MapPnt", 30, 1);
  apoio::por_i16(im, "BMapPnt", 31, 1);
  // Element 11 is the last of the 12 in this 24-byte block. It is written as -2 and must read as
  // 0xFFFE, since the field is unsigned.
  apoio::por_i16(im, "casteSetLevels", -2, 11);
  apoio::por_i16(im, "YMapSeeds", 0x4321, 191);
  // s[8] is the last letter of each name, so the five parallel arrays hold 'M', 'S', 'T', 'X' and
  // 'Y' in slot 3 and each can be told apart.
  for (const char* s : {"LionListM", "LionListS", "LionListT", "LionListX", "LionListY"}) {
    (*im.bloco_mut(s))[3] = static_cast<std::uint8_t>(s[8]);
  }
  const Estado e = carregar(im);

  // Fields of different widths and signs are widened to 64 bits, which keeps both -1 and
  // 0xFFFFFFFE exact in one table.
  struct Caso {
    const char* campo;
    std::int64_t valor;
    std::int64_t esperado;
  };
  const Caso casos[] = {
      {"MeHealth", e.amarela.MeHealth, -1},
      {"FoodB", e.colonia_preta.Food, 0x1234},
      {"BAntsEaten", e.colonia_preta.AntsEaten, -2147483647},
      {"GameTime", e.GameTime, 0xFFFFFFFE},
      {"BpopT", e.colonia_preta.PopT, 11},
      {"RpopT", e.colonia_vermelha.PopT, 12},
      {"BlkQueens", e.colonia_preta.Queens, 13},
      {"RedQueens", e.colonia_vermelha.Queens, 14},
      {"LastBlackEgg.y", e.colonia_preta.LastEgg.y, 6},
      {"LastRedEgg.y", e.colonia_vermelha.LastEgg.y, -8},
      {"PillarMap[5]", e.lagarta.PillarMap[5], 6},
      {"SMode", e.aranha.SMode, 21},
      {"MeSMode", e.amarela.MeSMode, 22},
      {"EatCnt", e.aranha.EatCnt, 23},
      {"EatCountR", e.colonia_vermelha.EatCount, 24},
      {"SpidX", e.aranha.SpidX, -1},
      {"SpidX >> 4", e.aranha.SpidX >> 4, -1},
      {"MapPlane", e.vista_mapa.MapPlane, 7},
      {"MapPnt.y", e.vista_mapa.MapPnt.y, 30},
      {"BMapPnt.y", e.colonia_preta.MapPnt.y, 31},
      {"casteSetLevels[11]", e.castas.casteSetLevels[11], 0xFFFE},
      {"YMapSeeds[191]", e.YMapSeeds[191], 0x4321},
      {"LionListM[3]", e.leoes.LionListM[3], 'M'},
      {"LionListY[3]", e.leoes.LionListY[3], 'Y'},
  };
  for (const Caso& c : casos) EXPECT_EQ(c.valor, c.esperado) << c.campo;
  const save::ImagemSave salvo = e.gravar_save(padrao()).value();
  EXPECT_EQ(apoio::bytes_do_bloco(salvo, "MeHealth"), (Bytes{0xFF, 0xFF}));
  EXPECT_EQ(apoio::bytes_do_bloco(salvo, "PillarMap"), (Bytes{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}));
  EXPECT_TRUE(std::ranges::equal(salvo.bytes(), im.bytes()));
}

// The history: both counters and every ring sample at its element.
TEST(EstadoSave, Historico) {
  Estado e = Estado::novo();
  e.historico.HistStart = 5;
  e.historico.HistCnt = 63;
  // One series rises to 63 and the other falls to -63, so a swapped series, a shifted element or a
  // lost sign breaks the comparison of the whole history.
  for (std::size_t i = 0; i < 64; ++i) {
    e.historico.H_BPop[i] = static_cast<std::int16_t>(i);
    e.historico.H_FDead[i] = static_cast<std::int16_t>(-static_cast<int>(i));
  }
  e.historico.HistButtStates[9] = 1;
  const Estado volta = carregar(save::ImagemSave::nova(padrao(), salvar(e)).value());
  EXPECT_EQ(volta.historico, e.historico);
}

// Fields the save does not hold come back as a new state has them; the seed follows the patch.
TEST(EstadoSave, CamposNaoSalvosESemente) {
  Estado e = Estado::novo();
  // Each unsaved field gets a value that differs from a new state's, so the checks below fail if
  // one of them leaks through the save.
  e.semente_rrand = 99;
  e.semente_srand1 = 77;
  e.CheiroVisivel = 2;
  e.censo[3] = 5;
  e.empurrar_evento(es::Evento::som(3));
  e.ultimo_total_vermelhas = 4;
  e.leao_preso = 9;
  e.definir_linha_leao_preso(17);
  e.definir_tipo_leao_preso(0x42);
  // The seed is looked up at y * 12 + x. CurYardPnt {3, 5} gives element 63, which holds 0xBEEF;
  // the other value in element 0 would expose a lookup that ignores the point.
  e.YMapSeeds[5 * 12 + 3] = 0xBEEF;
  e.YMapSeeds[0] = 0x1111;
  e.CurYardPnt = {3, 5};
  Estado volta = carregar(save::ImagemSave::nova(padrao(), salvar(e)).value());
  EXPECT_EQ(volta.semente_srand1, 0xBEEF);
  EXPECT_EQ(volta.semente_rrand, 1u);
  EXPECT_EQ(volta.CheiroVisivel, -1);
  EXPECT_EQ(volta.censo[3], 0);
  EXPECT_TRUE(volta.eventos.empty());
  EXPECT_FALSE(volta.ultimo_total_vermelhas);
  // The held antlion's row and type travel inside the two saved fields; no antlion is held.
  EXPECT_FALSE(volta.leao_preso);
  EXPECT_EQ(volta.LastThemeSong, e.LastThemeSong);
  EXPECT_EQ(volta.menino.BoyMsgCnt, e.menino.BoyMsgCnt);
  EXPECT_EQ(volta.linha_leao_preso(), 17);

  // Each point lies one step outside a yard 12 wide and 16 high, and the seed falls back to 0. By
  // the plain formula {12, 0} would land on element 12 of the next row, {-1, 3} on 35 in the row
  // before, and {0, 16} on 192, past the last element, 191.
  for (const es::Ponto p : {es::Ponto{12, 0}, es::Ponto{-1, 3}, es::Ponto{0, 16}}) {
    e.CurYardPnt = p;
    volta = carregar(save::ImagemSave::nova(padrao(), salvar(e)).value());
    EXPECT_EQ(volta.semente_srand1, 0) << p.x << "," << p.y;
  }
}

// One defect in an otherwise complete layout: the first failing block names itself.
TEST(EstadoSave, MensagensDeUmDefeito) {
  const save::LayoutSave& p = padrao();
  struct Caso {
    const char* nome;
    save::LayoutSave layout;
    const char* carregar;  // message of a load from an image of this layout
    const char* salvar;    // message of a save into it
  };
  // Sizes in the messages are count × element size: MeHealth at 2 × 2 gives 4 bytes,
  // HistButtStates at 64 × 2 gives 128. Where several blocks are missing, the message names the
  // one reached first, so these cases also pin the order in which blocks are handled.
  const Caso casos[] = {
      {"MeHealth i32", apoio::redimensionar(p, "MeHealth", 2, 2),
       "block MeHealth has 4 bytes; the state expects 2",
       "block MeHealth has 4 bytes; the state expects 2"},
      {"casteSetLevels short", apoio::redimensionar(p, "casteSetLevels", 3, 2),
       "block casteSetLevels has 6 bytes; the state expects 24",
       "block casteSetLevels has 6 bytes; the state expects 24"},
      {"no HealthR", apoio::sem(p, {"HealthR"}), "block HealthR does not exist in the layout",
       "block HealthR does not exist in the layout"},
      {"no colony at all", apoio::sem(p, {"HealthB", "HealthR", "FoodB", "FoodR"}),
       "block HealthB does not exist in the layout", "block HealthB does not exist in the layout"},
      {"BoyMsgCnt i16", apoio::redimensionar(p, "BoyMsgCnt", 1, 2),
       "block BoyMsgCnt has 2 bytes; the state expects 4",
       "block BoyMsgCnt has 2 bytes; the state expects 4"},
      {"CatDelay i16", apoio::redimensionar(p, "CatDelay", 1, 2),
       "block CatDelay has 2 bytes; the state expects 4",
       "block CatDelay has 2 bytes; the state expects 4"},
      {"LionListY 20", apoio::redimensionar(p, "LionListY", 20, 1),
       "block LionListY has 20 bytes; the state expects 10",
       "block LionListY has 20 bytes; the state expects 10"},
      {"HistButtStates 128", apoio::redimensionar(p, "HistButtStates", 64, 2),
       "block HistButtStates has 128 bytes; the state expects 20",
       "block HistButtStates has 128 bytes; the state expects 20"},
      {"CasteLevels", apoio::renomear(p, "casteLevels", "CasteLevels"),
       "block casteLevels does not exist in the layout",
       "block casteLevels does not exist in the layout"},
      {"no DogY", apoio::sem(p, {"DogY"}), "block DogY does not exist in the layout",
       "block DogY does not exist in the layout"},
      {"no YellowDied", apoio::sem(p, {"YellowDied"}),
       "block YellowDied does not exist in the layout",
       "block YellowDied does not exist in the layout"},
      {"MapA short", apoio::redimensionar(p, "MapA", 8191, 1),
       "block MapA has 8191 bytes; the state expects 8192",
       "block MapA has 8191 bytes; the state expects 8192"},
      {"PherMapRT long", apoio::redimensionar(p, "PherMapRT", 4096, 1),
       "block PherMapRT has 4096 bytes; the state expects 2048",
       "block PherMapRT has 4096 bytes; the state expects 2048"},
      // An empty list is not read by the life layers: the state's list reader speaks.
      {"BlistM short", apoio::redimensionar(p, "BlistM", 499, 1),
       "block BlistM has 499 bytes; the state expects 500",
       "block BlistM has 499 bytes; the state expects 500"},
      // The life layers read the counts first, through the image's own reads.
      {"no ListIndexA", apoio::sem(p, {"ListIndexA"}),
       "block ListIndexA does not exist in the layout",
       "block ListIndexA does not exist in the layout"},
      {"ListIndexR i32", apoio::redimensionar(p, "ListIndexR", 1, 4),
       "block ListIndexR has 4 bytes; expected 2",
       "block ListIndexR has 4 bytes; the state expects 2"},
      {"no MeBase", apoio::sem(p, {"MeBase"}), "block MeBase does not exist in the layout",
       "block MeBase does not exist in the layout"},
      // A load reads the yard variables before the game variables; a save writes them after.
      {"no GameTime nor TERRAINset", apoio::sem(p, {"GameTime", "TERRAINset"}),
       "block TERRAINset does not exist in the layout",
       "block GameTime does not exist in the layout"},
  };
  for (const Caso& c : casos) {
    // The layout helpers keep total_bytes in step with the blocks, so the image itself can be
    // built and the defect only surfaces when the state is loaded.
    const save::ImagemSave im = apoio::imagem_zero(c.layout);
    const auto e = Estado::carregar(im);
    ASSERT_FALSE(e) << c.nome;
    EXPECT_EQ(e.error(), c.carregar) << c.nome;
    // A new state is enough for the save half, because the refusal depends on the layout and not
    // on the values.
    const auto s = Estado::novo().gravar_save(c.layout);
    ASSERT_FALSE(s) << c.nome;
    EXPECT_EQ(s.error(), c.salvar) << c.nome;
  }

  // A non-empty list is read by the life layers first.
  save::ImagemSave im = apoio::imagem_zero(apoio::redimensionar(p, "BlistM", 499, 1));
  // With five slots counted, the list's contents are needed early, and the wording changes from
  // \"the state expects 500\" in the table above to \"expected 500\".
  apoio::por_i16(im, "ListIndexB", 5);
  EXPECT_EQ(Estado::carregar(im).error(), "block BlistM has 499 bytes; expected 500");

  // A save refuses a layout that does not add up, before allocating anything.
  save::LayoutSave l = p;
  // One less than the real sum, with all the blocks themselves intact.
  l.total_bytes = 48385;
  EXPECT_EQ(Estado::novo().gravar_save(l).error(),
            "sum of the blocks (48386) differs from total_bytes (48385)");
}

TEST(EstadoSave, ListaDe800Vagas) {
  const save::LayoutSave oitocentas = [] {
    save::LayoutSave l = padrao();
    // One ant is spread over five parallel arrays, so all five must shrink together; the total
    // drops by 5 × 200 bytes to 47386.
    for (const char* c : {"AlistX", "AlistY", "AlistM", "AlistT", "AlistS"})
      l = apoio::redimensionar(l, c, 800, 1);
    return l;
  }();
  save::ImagemSave im = apoio::imagem_zero(oitocentas);
  (*im.bloco_mut("AlistT"))[799] = 0x42;
  // A count of 800 fills the list exactly, which puts the last ant in slot 799.
  apoio::por_i16(im, "ListIndexA", 800);
  const Estado e = carregar(im);
  EXPECT_EQ(e.ListA.size(), 800u);
  EXPECT_EQ(e.ListA[799].T, 0x42);
  // The list keeps the capacity it was loaded with, so saving into the 1000-slot layout is refused
  // instead of being padded.
  EXPECT_EQ(e.gravar_save(padrao()).error(), "block AlistX has 1000 bytes; the state expects 800");
  const auto de_novo = e.gravar_save(oitocentas);
  ASSERT_TRUE(de_novo) << de_novo.error();
  EXPECT_TRUE(std::ranges::equal(de_novo->bytes(), im.bytes()));
}

// A count past the list's capacity crosses unchanged; nothing reads past the 1,000 slots.
TEST(EstadoSave, ListIndexAlemDaCapacidade) {
  save::ImagemSave im = apoio::imagem_zero(padrao());
  apoio::por_i16(im, "ListIndexA", 1500);
  // The last real slot gets an ant at (9, 9) with type 9, to show that the walk reaches slot 999
  // and stops there.
  for (const char* c : {"AlistX", "AlistY", "AlistT"}) (*im.bloco_mut(c))[999] = 9;
  auto r = es::carregar_com_avisos(im);
  ASSERT_TRUE(r) << r.error();
  const Estado& e = r->estado;
  EXPECT_EQ(e.ListIndexA, 1500);
  EXPECT_EQ(e.ListA.size(), 1000u);
  // The stored count stays at 1500, but the view of the ants is cut to the 1000 slots that exist.
  EXPECT_EQ(e.formigas(0).size(), 1000u);
  EXPECT_EQ(e.LifeMapA.ler(9, 9), 9);  // laid from slot 999
  EXPECT_EQ(r->avisos, std::vector<std::string>{"list A: ListIndex = 1500 at capacity"});
  EXPECT_TRUE(std::ranges::equal(salvar(e), im.bytes()));
}

TEST(EstadoSave, OcupantesReconstruidos) {
  save::ImagemSave im = apoio::imagem_zero(padrao());
  // Two black-nest ants on (4, 7): the lower slot's code stays.
  for (std::size_t slot : {2u, 6u}) {
    (*im.bloco_mut("BlistX"))[slot] = 4;
    (*im.bloco_mut("BlistY"))[slot] = 7;
    (*im.bloco_mut("BlistT"))[slot] = static_cast<std::uint8_t>(0x10 + slot);
  }
  // A count of 7 covers slots 0 to 6, so both ants are live. Their codes are 0x12 and 0x16, and
  // the cell must keep 0x12.
  apoio::por_i16(im, "ListIndexB", 7);
  // The yellow ant in the red nest.
  apoio::por_i16(im, "MePlane", 3);
  // Plane 3 is the red nest. The occupant map is not stored, so the load has to mark (10, 20) with
  // 255 from these three fields alone.
  apoio::por_i16(im, "MeLocX", 10);
  apoio::por_i16(im, "MeLocY", 20);
  const Estado e = carregar(im);
  EXPECT_EQ(e.ninho_preto.LifeMap.ler(4, 7), 0x12);
  EXPECT_EQ(e.ninho_vermelho.LifeMap.ler(10, 20), 255);
  // Both the black ants and the yellow one are underground, so all 8192 cells of the surface map
  // must stay empty.
  EXPECT_EQ(std::ranges::count(e.LifeMapA.dados(), 0), 128 * 64);
}

// Saves taken along a played game reload with every live ant on its cell: the free slots that
// the game leaves among the live ones never clear the cell of an ant standing where they last
// stood.
TEST(EstadoSave, RecarregadoGuardaAsCelulasDasVivas) {
  auto jogo = fixture::jogo_novo(1, 1);
  ASSERT_TRUE(jogo) << jogo.error();
  Estado& e = jogo->estado;
  for (int t = 1; t <= 3000; ++t) {
    engine::rules::regras::tick(jogo->regras, e);
    // The event queue is not part of the save; emptying it each tick keeps it from growing over
    // 3000 ticks.
    e.eventos.clear();
    // Saves every 250 ticks, which gives 12 reloads spread over the game.
    if (t % 250 != 0) continue;
    auto imagem = e.gravar_save(jogo->layout);
    ASSERT_TRUE(imagem) << imagem.error();
    const Estado lido = carregar(*imagem);
    for (const std::int32_t plano : {1, 2, 3}) {
      for (const es::EntradaFormiga& f : lido.formigas(plano)) {
        // Type 0 marks a free slot, whose old coordinates may now belong to another ant or to
        // nobody.
        if (f.T == 0) continue;
        EXPECT_NE(lido.ocupantes(plano)->ler(f.X, f.Y), std::uint8_t{0})
            << "tick " << t << ", plane " << plano << ": ant " << int{f.T} << " at (" << int{f.X}
            << ", " << int{f.Y} << ")";
      }
    }
  }
}

// Transfers of single blocks, with the state's wording.
TEST(EstadoSave, Transferencias) {
  save::ImagemSave im = apoio::imagem_zero(padrao());
  std::array<std::int16_t, 6> seis{1, -2, 3, -4, 5, -6};
  // Written as signed and read back as unsigned: the bits are copied as they are, so -6 comes back
  // as 0xFFFA.
  ASSERT_TRUE(Estado::gravar_i16_save(im, "OptionStates", seis));
  std::array<std::uint16_t, 6> lidos{};
  ASSERT_TRUE(Estado::ler_u16_save(im, "OptionStates", lidos));
  EXPECT_EQ(lidos[5], 0xFFFA);
  // The caller's span must match the whole block: 5 × 2 = 10 bytes is refused against 12 instead
  // of reading a part.
  std::array<std::int16_t, 5> cinco{};
  EXPECT_EQ(Estado::ler_i16_save(im, "OptionStates", cinco).error(),
            "block OptionStates has 12 bytes; the state expects 10");
  std::array<std::uint8_t, 100> cem{};
  cem[99] = 3;
  ASSERT_TRUE(Estado::gravar_bytes_save(im, "DeadY", cem));
  EXPECT_EQ(Estado::gravar_bytes_save(im, "DeadZ", cem).error(),
            "block DeadZ does not exist in the layout");
  std::array<std::int32_t, 1> um{-5};
  ASSERT_TRUE(Estado::gravar_i32_save(im, "OverallScore", um));
  EXPECT_EQ(im.ler_i32("OverallScore").value(), -5);

  es::Grade g = es::Grade::zerada(64, 32);
  // Cells are stored column by column: in a 64 × 32 grid, (1, 0) is byte 1 × 32 + 0 = 32 of the
  // block.
  g.escrever(1, 0, 8);
  ASSERT_TRUE(Estado::gravar_grade_save(im, "PherMapBN", g));
  EXPECT_EQ((*im.bloco("PherMapBN"))[32], 8);
  EXPECT_EQ(Estado::ler_grade_save(im, "PherMapBN", 64, 32).value(), g);
  EXPECT_EQ(Estado::ler_grade_save(im, "PherMapBN", 64, 64).error(),
            "block PherMapBN has 2048 bytes; the state expects 4096");
  // When a grid is written, the expected size comes from the grid, 64 × 32 = 2048, and not from
  // the symbol.
  EXPECT_EQ(Estado::gravar_grade_save(im, "MapB", g).error(),
            "block MapB has 4096 bytes; the state expects 2048");
}

// Damaged saves: every truncation is refused by its size, and any content of the right size
// loads into a state whose readers stay inside their tables.
TEST(EstadoSave, SavesDanificados) {
  const save::ImagemSave base = aleatoria(11);
  const Bytes bytes(base.bytes().begin(), base.bytes().end());
  // Lengths at and beside every block boundary, all of the first and last 2 KiB, and a stride
  // through the rest (the image refuses any other length before reading a byte).
  std::vector<std::size_t> cortes;
  for (const save::EntradaBloco& b : base.blocos()) {
    // For each block this adds the length one byte before its end, at its end and one byte after
    // it.
    for (std::size_t d : {0u, 1u, 2u}) cortes.push_back(b.inicio + b.tamanho - 1 + d);
  }
  for (std::size_t n = 0; n < 2048; ++n) cortes.push_back(n);
  for (std::size_t n = 2048; n < bytes.size(); n += 97) cortes.push_back(n);
  for (std::size_t n = bytes.size() - 2048; n < bytes.size(); ++n) cortes.push_back(n);
  for (std::size_t n : cortes) {
    // The end of the last block is the full size, which is valid, so that length and the one after
    // it are left out.
    if (n >= bytes.size()) continue;
    const auto im = save::ImagemSave::nova(
        padrao(), Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    ASSERT_FALSE(im);
    EXPECT_EQ(im.error(), fmt::format("save has {} bytes; the layout expects 48386", n));
  }

  std::mt19937 g(5);
  // Counts, planes and positions that index tables, at their extremes.
  const char* indices[] = {"ListIndexA", "ListIndexB", "ListIndexR", "MePlane",    "MeLocX",
                           "MeLocY",     "MeDir",      "MeType",     "MeMode",     "HistStart",
                           "HistCnt",    "LionIndex",  "MapPlane",   "CurYardPnt", "DdPtr"};
  // Values around the limits of the tables: 63 and 64, 127 and 128, 499 and 500, plus both ends of
  // the 16-bit range.
  const std::int16_t extremos[] = {-32768, -1,  0,   1,   3,   4,    63,   64,
                                   96,     127, 128, 499, 500, 1000, 32767};
  for (int rodada = 0; rodada < 200; ++rodada) {
    Bytes danificado = bytes;
    for (int k = 0; k < 64; ++k) {
      // The mask runs from 1 to 255 and is never 0, so each step really changes the byte it hits.
      danificado[g() % danificado.size()] ^= static_cast<std::uint8_t>(1 + g() % 255);
    }
    save::ImagemSave im = save::ImagemSave::nova(padrao(), std::move(danificado)).value();
    // Random flips seldom produce a meaningful limit, so some index blocks are then set to one on
    // purpose; only the first 16-bit element of each is written.
    for (int k = 0; k < 16; ++k) {
      apoio::por_i16(im, indices[g() % std::size(indices)], extremos[g() % std::size(extremos)]);
    }
    auto r = es::carregar_com_avisos(im);
    ASSERT_TRUE(r) << r.error();
    const Estado& e = r->estado;
    // Goes past the planes in use on both sides, because a damaged plane number can be anything.
    for (int plano = -1; plano <= 4; ++plano) {
      for (const es::EntradaFormiga& f : e.formigas(plano)) (void)f;
      (void)e.tirar_instantaneo(plano);
    }
    (void)e.tirar_instantaneo(e.amarela.MePlane);
    // The census runs on a copy, so the comparison with the image below still sees the state as it
    // was loaded.
    Estado copia = e;
    (void)es::censo(copia);
    // The maps keep their fixed sizes, 128 × 64 and 64 × 64, whatever the image says.
    EXPECT_EQ(e.LifeMapA.dados().size(), 8192u);
    EXPECT_EQ(e.ninho_vermelho.LifeMap.dados().size(), 4096u);
    EXPECT_TRUE(std::ranges::equal(salvar(e), im.bytes())) << rodada;
  }
}

// A save of a played-looking state (ants in every list, a yellow queen in the red nest, history,
// a few counters), flipped at random bytes with a fixed seed: each load gives an error or a state
// that its readers can walk and that saves back to the damaged bytes.
TEST(EstadoSave, SaveValidoComBytesTrocados) {
  Estado e = Estado::novo();
  // Forty ants per list on distinct cells: 3 * i ends at 117, within the 128-wide surface, and 63
  // - i runs from 63 down to 24 inside a nest.
  for (std::uint8_t i = 0; i < 40; ++i) {
    ASSERT_TRUE(e.adicionar_formiga(
        0, {static_cast<std::uint8_t>(3 * i), i, 2, static_cast<std::uint8_t>(0x10 + i), 120}));
    ASSERT_TRUE(e.adicionar_formiga(1, {i, static_cast<std::uint8_t>(i + 1), 8, 0x60, 0}));
    ASSERT_TRUE(e.adicionar_formiga(2, {static_cast<std::uint8_t>(63 - i), i, 4, 0x90, 0}));
  }
  e.amarela.MeMode = 0;
  e.amarela.MePlane = 3;
  e.amarela.MeLocX = 10;
  e.amarela.MeLocY = 20;
  e.amarela.MeType = 96;
  e.amarela.MeDir = 2;
  // A start of 60 in a ring of 64 samples makes the history wrap past the end of the array.
  e.historico.HistStart = 60;
  e.historico.HistCnt = 63;
  for (std::size_t i = 0; i < 64; ++i) e.historico.H_BPop[i] = static_cast<std::int16_t>(i * 3);
  e.colonia_preta.Food = 1234;
  e.GameTime = 98765;
  const Bytes valido = salvar(e);
  ASSERT_EQ(valido.size(), 48386u);
  // The undamaged save must load with its 40 ants, or the flips below would start from a save that
  // was already wrong.
  ASSERT_TRUE(carregar(save::ImagemSave::nova(padrao(), valido).value()).ListIndexA == 40);

  std::mt19937 g(20240607);
  for (int rodada = 0; rodada < 300; ++rodada) {
    Bytes danificado = valido;
    // Between 1 and 32 changes, so some rounds are nearly intact and others badly damaged.
    const int trocas = 1 + static_cast<int>(g() % 32);
    for (int k = 0; k < trocas; ++k) {
      danificado[g() % danificado.size()] ^= static_cast<std::uint8_t>(1 + g() % 255);
    }
    // Flips keep the size, so building the image succeeds and only the load below may refuse the
    // content.
    const save::ImagemSave im = save::ImagemSave::nova(padrao(), danificado).value();
    auto r = es::carregar_com_avisos(im);
    if (!r) continue;  // an error is an acceptable answer
    Estado& d = r->estado;
    for (int plano = -1; plano <= 4; ++plano) {
      for (const es::EntradaFormiga& f : d.formigas(plano)) (void)f;
      (void)d.tirar_instantaneo(plano);
    }
    (void)es::censo(d);
    // Changing the loaded state must also work with damaged counts. The results are dropped, since
    // a list may accept the ant or turn it away.
    for (std::int32_t lista = 0; lista < 3; ++lista)
      (void)d.adicionar_formiga(lista, {1, 1, 2, 9, 0});
    d.marcar_morta(5, 5, 0);
    // Loads the image again, because d has been changed by the calls above and would no longer
    // save to the same bytes.
    EXPECT_TRUE(std::ranges::equal(salvar(es::carregar_com_avisos(im)->estado), danificado))
        << rodada;
  }
}

}  // namespace
