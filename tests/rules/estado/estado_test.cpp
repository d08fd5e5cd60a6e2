/*
 * Checks the shared game state through its public fields and functions: what a new state holds,
 * how out-of-range numbers are reduced, how copies and events own their data, and how the census
 * counts ants. The tests start from a new state, change a few fields and compare the result, so a
 * case depends on the defaults that the first tests pin down. The census tests are table-driven: a
 * case prepares the state, runs one census and compares counts, events and game-over fields. The
 * census also compares with its own last result, stored in the colony, so queen-loss cases must
 * fill in that earlier count before the call.
 */
#include "rules/estado/estado.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace es = engine::rules::estado;
using es::AnimacaoMapa;
using es::EntradaFormiga;
using es::Estado;
using es::Evento;
using es::FonteCampo;
using es::Instantaneo;
using es::Ponto;

// Puts ants of the given type codes into slots 0.. of a plane's list and sets the mark to their
// number.
void povoar(Estado& e, int plano, std::initializer_list<std::uint8_t> tipos) {
  // Planes 0 and 1 share the yard list, 2 is the black nest, and every other value falls to the
  // red nest. The reference makes the writes below land in the state itself.
  std::vector<EntradaFormiga>& lista =
      plano <= 1 ? e.ListA : (plano == 2 ? e.ninho_preto.List : e.ninho_vermelho.List);
  // The mark has to come from the same plane as the list, or the ants written would lie outside
  // the slots counted as in use.
  std::int16_t& marca = plano <= 1
                            ? e.ListIndexA
                            : (plano == 2 ? e.ninho_preto.ListIndex : e.ninho_vermelho.ListIndex);
  std::size_t i = 0;
  // All ants get the same cell, since the callers look at the type codes. The occupant grids are
  // not touched. at() throws if a case passes more types than the list has slots.
  for (std::uint8_t t : tipos) lista.at(i++) = EntradaFormiga{1, 2, 0, t, 0};
  // Slots from the mark upward keep their old contents. With {0x60, 0x68} the mark becomes 2 and
  // slots 0 and 1 are in use.
  marca = static_cast<std::int16_t>(i);
}

// ---------------------------------------------------------------------------------------------
// A new state

TEST(EstadoNovo, ValoresIniciais) {
  const Estado e = Estado::novo();
  // Both values are widened to 64 bits so that signed and unsigned fields of different widths fit
  // in one table, and the name tells which row failed.
  struct Campo {
    const char* nome;
    std::int64_t valor;
    std::int64_t esperado;
  };
  const Campo campos[] = {
      {"semente_rrand", e.semente_rrand, 1},
      {"semente_srand1", e.semente_srand1, 0},
      {"CheiroVisivel", e.CheiroVisivel, -1},
      {"passo_terra.dx", e.passo_terra.dx, 0},
      {"passo_terra.dy", e.passo_terra.dy, 255},
      {"balao.tipo", e.baloes.balao.tipo, 255},
      {"candidatos[0].tipo", e.baloes.candidatos[0].tipo, 255},
      {"candidatos[5].tipo", e.baloes.candidatos[5].tipo, 255},
      {"falante_pendente[0].x", e.baloes.falante_pendente[0].x, 0},
      {"ListIndexA", e.ListIndexA, 0},
      {"ListIndexB", e.ninho_preto.ListIndex, 0},
      {"ListIndexR", e.ninho_vermelho.ListIndex, 0},
      {"CurGameType", e.CurGameType, 0},
      {"CurGameTool", e.CurGameTool, 0},
      {"GameTime", e.GameTime, 0},
      {"Cycle", e.Cycle, 0},
      {"JustXfered", e.JustXfered, 0},
      {"HistStart", e.historico.HistStart, 0},
      {"HistCnt", e.historico.HistCnt, 0},
      {"HealthB", e.colonia_preta.Health, 0},
      {"RpopT", e.colonia_vermelha.PopT, 0},
      {"MeHealth", e.amarela.MeHealth, 0},
      {"BoyMsgCnt", e.menino.BoyMsgCnt, 0},
      {"LastThemeSong", e.LastThemeSong, 0},
      {"periodos", e.periodos, 0},
      {"formiga_atual", e.formiga_atual, 0},
      {"castas_lua", e.castas_lua, 0},
      {"tick_feito", e.tick_feito, 0},
      {"QuadroAranha", e.QuadroAranha, 0},
      {"alterado", e.alterado, 0},
  };
  for (const Campo& c : campos) EXPECT_EQ(c.valor, c.esperado) << c.nome;

  // These members are not plain numbers, so they cannot go in the table above: lists, optionals,
  // attachments and whole blocks need their own checks.
  EXPECT_TRUE(e.eventos.empty());
  EXPECT_FALSE(e.relogio.has_value());
  EXPECT_FALSE(e.leao_preso.has_value());
  EXPECT_FALSE(e.ultimo_total_vermelhas.has_value());
  EXPECT_FALSE(e.vista_viva.presente());
  EXPECT_FALSE(e.contexto_troca.presente());
  EXPECT_EQ(e.censo, (std::array<std::uint16_t, 32>{}));
  // Comparing with a value-initialised block covers all the fields that its equality compares,
  // including those the table does not name.
  EXPECT_EQ(e.colonia_preta, es::BlocoColonia{});
  EXPECT_EQ(e.historico, es::BlocoHistorico{});
}

TEST(EstadoNovo, GradesEListasNoTamanhoEZeradas) {
  const Estado e = Estado::novo();
  struct CasoGrade {
    const char* nome;
    // A reference into the state above, so no grid is copied; the state has to outlive this table.
    const es::Grade& g;
    std::size_t linhas;
    std::size_t colunas;
  };
  const CasoGrade grades[] = {
      {"MapA", e.MapA, 128, 64},
      {"LifeMapA", e.LifeMapA, 128, 64},
      {"MapB", e.ninho_preto.Map, 64, 64},
      {"ExitMapB", e.ninho_preto.ExitMap, 64, 64},
      {"LifeMapB", e.ninho_preto.LifeMap, 64, 64},
      {"MapR", e.ninho_vermelho.Map, 64, 64},
      {"ExitMapR", e.ninho_vermelho.ExitMap, 64, 64},
      {"LifeMapR", e.ninho_vermelho.LifeMap, 64, 64},
      {"PherMapA", e.PherMapA, 64, 32},
      {"PherMapBN", e.PherMapBN, 64, 32},
      {"PherMapBT", e.PherMapBT, 64, 32},
      {"PherMapRN", e.PherMapRN, 64, 32},
      {"PherMapRT", e.PherMapRT, 64, 32},
  };
  for (const CasoGrade& c : grades) {
    EXPECT_EQ(c.g.linhas(), c.linhas) << c.nome;
    EXPECT_EQ(c.g.colunas(), c.colunas) << c.nome;
    // Equality with a zeroed grid of the expected size checks the contents, while the two lines
    // above give a clearer message when just a dimension is wrong.
    EXPECT_EQ(c.g, es::Grade::zerada(c.linhas, c.colunas)) << c.nome;
  }
  // Vector equality compares length and contents at once: 1000 yard slots and 500 for each nest,
  // all with default entries.
  EXPECT_EQ(e.ListA, std::vector<EntradaFormiga>(1000));
  EXPECT_EQ(e.ninho_preto.List, std::vector<EntradaFormiga>(500));
  EXPECT_EQ(e.ninho_vermelho.List, std::vector<EntradaFormiga>(500));
}

// ---------------------------------------------------------------------------------------------
// Values from outside never index outside a table

TEST(Estado, MarcaDeListaLidaDentroDaCapacidade) {
  // A mark can come from a saved game, so it is clamped on reading: below 0 gives 0 slots in use,
  // above the capacity gives the capacity. Mark 1500 with 1000 slots gives 1000, and a mark equal
  // to the capacity is kept.
  struct Caso {
    std::int16_t marca;
    std::size_t capacidade;
    std::size_t esperado;
  };
  for (const Caso& c :
       {Caso{-1, 500, 0}, Caso{std::numeric_limits<std::int16_t>::min(), 500, 0}, Caso{0, 500, 0},
        Caso{1, 500, 1}, Caso{500, 500, 500}, Caso{1500, 1000, 1000}, Caso{32767, 800, 800}}) {
    EXPECT_EQ(es::em_uso(c.capacidade, c.marca), c.esperado) << c.marca;
  }
}

// Negative values wrap round into the range instead of giving a negative index. Directions are
// taken modulo 8, so -1 is 7 and 9 is 1. A group is the four bits above the low three: 0xFF
// shifted right by 3 is 31, and its low four bits give 15.
TEST(Estado, IndicesReduzidosAosSeusIntervalos) {
  EXPECT_EQ(es::direcao(-1), 7);
  EXPECT_EQ(es::direcao(9), 1);
  EXPECT_EQ(es::grupo(0xFF), 15);
  EXPECT_EQ(es::grupo(-1), 15);
  EXPECT_EQ(es::indice_anel(-1), 63);
  EXPECT_EQ(es::indice_anel(64), 0);
  // The ring has 64 places: -65 is -2 × 64 + 63, hence 63. The smallest 64-bit value is a multiple
  // of 64, hence 0, and it must not be negated on the way, as that would overflow.
  EXPECT_EQ(es::indice_anel(-65), 63);
  EXPECT_EQ(es::indice_anel(std::numeric_limits<std::int64_t>::min()), 0);
  EXPECT_EQ(es::indice_anel(std::numeric_limits<std::int16_t>::max()), 63);
}

// The helpers wrap in two's complement: 32767 + 1 is 32768, which reads as -32768 in 16 bits. For
// the 32-bit pair a plain signed addition or subtraction at these limits would be undefined
// behaviour.
TEST(Estado, AritmeticaQueDaVolta) {
  EXPECT_EQ(es::soma16(32767, 1), -32768);
  EXPECT_EQ(es::sub16(-32768, 1), 32767);
  EXPECT_EQ(es::soma16(-1, -1), -2);
  EXPECT_EQ(es::soma32(std::numeric_limits<std::int32_t>::max(), 1),
            std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(es::sub32(std::numeric_limits<std::int32_t>::min(), 1),
            std::numeric_limits<std::int32_t>::max());
}

TEST(Estado, PlanosForaDe0a3NaoSelecionamNada) {
  Estado e = Estado::novo();
  // Addresses are compared, not contents: all these grids start zeroed, and the nest grids have
  // equal sizes, so a wrong grid could still compare equal by value.
  EXPECT_EQ(e.terreno(0), &e.MapA);
  EXPECT_EQ(e.terreno(1), &e.MapA);
  EXPECT_EQ(e.terreno(2), &e.ninho_preto.Map);
  EXPECT_EQ(e.terreno(3), &e.ninho_vermelho.Map);
  EXPECT_EQ(e.ocupantes(1), &e.LifeMapA);
  EXPECT_EQ(e.ocupantes(3), &e.ninho_vermelho.LifeMap);
  // One ant goes in the yard list so that an empty result below comes from the bad plane number
  // and not from an empty list. It also lets plane 1 show that it reads the list filled through
  // plane 0.
  povoar(e, 0, {8});
  for (std::int32_t p : {-1, 4, 7, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(e.terreno(p), nullptr) << p;
    EXPECT_EQ(e.ocupantes(p), nullptr) << p;
    EXPECT_TRUE(e.formigas(p).empty()) << p;
    EXPECT_FALSE(e.tirar_instantaneo(p).has_value()) << p;
  }
  EXPECT_EQ(e.formigas(1).size(), 1u);
}

TEST(Estado, CorDaColonia) {
  EXPECT_EQ(fmt::format("{}", es::CorColonia::Vermelha), "Vermelha");
  EXPECT_EQ(fmt::format("{}", es::CorColonia::Preta), "Preta");
  // Byte 0 is black; 2 shows that red is not tied to the value 1.
  EXPECT_EQ(es::cor_de_byte(0), es::CorColonia::Preta);
  EXPECT_EQ(es::cor_de_byte(2), es::CorColonia::Vermelha);
  Estado e = Estado::novo();
  // The accessors must return the member itself, since callers change the colony through the
  // reference.
  EXPECT_EQ(&e.colonia(2), &e.colonia_vermelha);
  EXPECT_EQ(&e.ninho(0), &e.ninho_preto);
}

// Two bytes for the trapped ant lion live in the high bytes of fields with another use: the row in
// LastThemeSong, the type in BoyMsgCnt. A setter must replace its own byte and keep the rest, so
// 0x0034 with row 0x92 becomes 0x9234.
TEST(Estado, LeaoPresoDivideBytesComCamposSalvos) {
  Estado e = Estado::novo();
  e.LastThemeSong = 0x0034;
  e.menino.BoyMsgCnt = 0x00ABCDEF;
  e.definir_linha_leao_preso(0x92);
  e.definir_tipo_leao_preso(0xC1);
  // The cast is needed because 0x9234 has its top bit set and reads as a negative number in the
  // signed field.
  EXPECT_EQ(static_cast<std::uint16_t>(e.LastThemeSong), 0x9234);
  EXPECT_EQ(static_cast<std::uint32_t>(e.menino.BoyMsgCnt), 0xC1ABCDEFu);
  EXPECT_EQ(e.linha_leao_preso(), 0x92);
  EXPECT_EQ(e.tipo_leao_preso(), 0xC1);

  // With all bits set, the row must come back as 0xFF, not as a sign-extended -1. Setting it to 0
  // then clears the high byte and leaves 0x00FF.
  e.LastThemeSong = -1;
  EXPECT_EQ(e.linha_leao_preso(), 0xFF);
  e.definir_linha_leao_preso(0);
  EXPECT_EQ(e.LastThemeSong, 0x00FF);
}

TEST(Estado, InstantaneoCopiaOPlanoEAAmarela) {
  Estado e = Estado::novo();
  // Terrain and occupant get different values in the same cell, so a snapshot that swapped the two
  // grids would fail.
  e.ninho_preto.Map.escrever(3, 4, 17);
  e.ninho_preto.LifeMap.escrever(3, 4, 0x60);
  e.amarela.MeLocX = 5;
  e.amarela.MeLocY = 6;
  e.amarela.MeType = 96;
  e.amarela.MeDir = 3;
  // Each yellow-ant field has its own value, so a mix-up between two of them shows.
  e.amarela.MeEgg = -1;
  e.amarela.MeBase = 40;
  const std::optional<Instantaneo> i = e.tirar_instantaneo(2);
  ASSERT_TRUE(i.has_value());
  EXPECT_EQ(i->terreno, e.ninho_preto.Map);
  EXPECT_EQ(i->ocupantes, e.ninho_preto.LifeMap);
  EXPECT_EQ(i->MeLocX, 5);
  EXPECT_EQ(i->MeLocY, 6);
  EXPECT_EQ(i->MeType, 96);
  EXPECT_EQ(i->MeDir, 3);
  EXPECT_EQ(i->MeEgg, -1);
  EXPECT_EQ(i->MeBase, 40);
  // A copy, not a view.
  e.ninho_preto.Map.escrever(3, 4, 0);
  EXPECT_EQ(i->terreno.ler(3, 4), std::optional<std::uint8_t>(17));
  // Plane 1 gives the yard grid, known by its 128 rows where a nest has 64.
  EXPECT_EQ(e.tirar_instantaneo(1)->terreno.linhas(), 128u);
}

// ---------------------------------------------------------------------------------------------
// Attached links and the full copy

struct Contado {
  // Counts its live instances through a shared counter, so a test can see each copy and each
  // destruction made inside an attachment. The counter is held by shared_ptr because instances in
  // different states must all reach the same number.
  std::shared_ptr<int> vivos;
  int valor = 0;
  Contado(std::shared_ptr<int> v, int x) : vivos(std::move(v)), valor(x) { ++*vivos; }
  // Declaring the copy constructor suppresses the implicit move constructor, so moving an instance
  // counts as one more copy until the source is destroyed.
  Contado(const Contado& o) : vivos(o.vivos), valor(o.valor) { ++*vivos; }
  // Assignment is barred because it would replace a value without passing through the counting in
  // the constructors.
  Contado& operator=(const Contado&) = delete;
  ~Contado() { --*vivos; }
};

TEST(Anexo, GuardaCopiaESolta) {
  auto vivos = std::make_shared<int>(0);
  {
    Estado e = Estado::novo();
    // The temporary raises the counter while it is stored and lowers it when destroyed, which
    // leaves the one instance held by the attachment.
    e.vista_viva = es::Anexo::de(Contado(vivos, 7));
    EXPECT_EQ(*vivos, 1);
    ASSERT_NE(e.vista_viva.como<Contado>(), nullptr);
    EXPECT_EQ(e.vista_viva.como<Contado>()->valor, 7);
    // Asking for a type other than the stored one gives null instead of reinterpreting the bytes.
    EXPECT_EQ(e.vista_viva.como<int>(), nullptr);

    // Copying the state clones the attached value, so the count rises to 2 and the change to 9 in
    // the copy does not reach the original's 7.
    Estado copia = e;
    EXPECT_EQ(*vivos, 2);
    copia.vista_viva.como<Contado>()->valor = 9;
    EXPECT_EQ(e.vista_viva.como<Contado>()->valor, 7);

    copia.vista_viva.soltar();
    EXPECT_EQ(*vivos, 1);
    EXPECT_FALSE(copia.vista_viva.presente());

    // Moving the state hands over the stored value without building another one, so the count
    // stays at 1.
    Estado movido = std::move(e);
    EXPECT_EQ(*vivos, 1);
    EXPECT_TRUE(movido.vista_viva.presente());
  }
  // Both remaining states have left scope. Above 0 would mean a leaked instance, below 0 one
  // destroyed twice.
  EXPECT_EQ(*vivos, 0);
}

TEST(Anexo, RegistroSemCopiaNaoPassaParaACopia) {
  Estado e = Estado::novo();
  // A unique_ptr cannot be copied, so the attachment has no way to clone it. The state must stay
  // copyable all the same, and the copy simply starts without this link.
  e.contexto_troca = es::Anexo::de(std::make_unique<int>(3));
  const Estado copia = e;
  EXPECT_TRUE(e.contexto_troca.presente());
  EXPECT_FALSE(copia.contexto_troca.presente());
  // como gives a pointer to the stored unique_ptr, so two dereferences are needed to reach the
  // number 3.
  EXPECT_EQ(**e.contexto_troca.como<std::unique_ptr<int>>(), 3);
}

TEST(Estado, CopiaCompletaEIndependente) {
  Estado e = Estado::novo();
  e.MapA.escrever(10, 10, 5);
  povoar(e, 2, {0x60});
  // This event carries a heap record, so the copy below also has to duplicate what the event list
  // owns.
  e.empurrar_evento(Evento::instantaneo(2, *e.tirar_instantaneo(2)));
  Estado copia = e;
  copia.MapA.escrever(10, 10, 6);
  copia.ninho_preto.List[0].T = 0;
  copia.eventos.clear();
  EXPECT_EQ(e.MapA.ler(10, 10), std::optional<std::uint8_t>(5));
  EXPECT_EQ(e.ninho_preto.List[0].T, 0x60);
  ASSERT_EQ(e.eventos.size(), 1u);
  // The copy cleared its own event list; the original's record must survive that.
  EXPECT_NE(e.eventos[0].instantaneo_carregado(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Events

TEST(Evento, DezesseisBytes) {
  // Large data such as frames hangs off the carga pointer, so an event with a payload takes no
  // more room in the list than one without.
  EXPECT_EQ(sizeof(Evento), 16u);
}

// One event with the kind number, kind name and field values it must report when read through its
// description.
struct CasoEvento {
  Evento evento;
  std::int16_t tipo;
  std::string nome;
  std::map<std::string, std::int32_t> campos;
};

TEST(Evento, TiposENomesDosCampos) {
  AnimacaoMapa anim;
  // Three empty frames are enough: the described field quadros reports how many frames there are,
  // not their contents.
  anim.quadros.resize(3);
  anim.codigo = -4;
  anim.plano = 2;
  anim.espera_ms = 120;
  const std::vector<CasoEvento> casos = {
      {Evento::mensagem(10010), 0, "mensagem", {{"id", 10010}}},
      {Evento::quadro_amarela(65535, -3), 1, "quadro_amarela", {{"imagem", 65535}, {"indice", -3}}},
      {Evento::dialogo_aranha(7), 2, "dialogo_aranha", {{"texto", 7}}},
      {Evento::quadro_formiga_leao(), 3, "quadro_formiga_leao", {}},
      {Evento::animacao_vitoria(), 4, "animacao_vitoria", {}},
      {Evento::escolher_colonia(), 5, "escolher_colonia", {}},
      {Evento::musica(11020), 6, "musica", {{"id", 11020}}},
      {Evento::som(19), 7, "som", {{"id", 19}}},
      {Evento::tema_do_ninho(), 8, "tema_do_ninho", {}},
      {Evento::fim_de_jogo(), 9, "fim_de_jogo", {}},
      {Evento::centralizar_na_amarela(-1, 127, -2),
       10,
       "centralizar_na_amarela",
       {{"plano", -1}, {"x", 127}, {"y", -2}}},
      {Evento::mensagem_faixa(40, 65534, 3, true),
       11,
       "mensagem_faixa",
       {{"lista", 40}, {"duracao", 65534}, {"indice", 3}, {"importante", 1}}},
      {Evento::mensagem_faixa(0, 10, 255, false),
       11,
       "mensagem_faixa",
       {{"lista", 0}, {"duracao", 10}, {"indice", 255}, {"importante", 0}}},
      {Evento::espera(250), 12, "espera", {{"ms", 250}}},
      {Evento::animacao(anim),
       13,
       "animacao",
       {{"quadros", 3}, {"codigo", -4}, {"plano", 2}, {"espera_ms", 120}}},
      {Evento::instantaneo(1, Instantaneo{}), 14, "instantaneo", {{"plano", 1}}},
  };
  for (const CasoEvento& c : casos) {
    EXPECT_EQ(c.evento.tipo, c.tipo) << c.nome;
    // The kind number and the enum value must agree, since the stored kind is a plain 16-bit
    // number.
    EXPECT_TRUE(c.evento.de_tipo(static_cast<es::TipoEvento>(c.tipo))) << c.nome;
    const es::DescricaoEvento* d = es::descrever(c.evento.tipo);
    ASSERT_NE(d, nullptr) << c.nome;
    EXPECT_EQ(d->tipo, c.nome);
    std::map<std::string, std::int32_t> lidos;
    for (const es::CampoEvento& campo : d->lista()) {
      // The description names a source for each field, which decides how the raw bits are read:
      // imagem 65535 comes back unsigned, while indice -3 keeps its sign.
      lidos[std::string(campo.nome)] = c.evento.campo(campo.fonte);
    }
    // Comparing whole maps catches a missing or extra field as well as a wrong value.
    EXPECT_EQ(lidos, c.campos) << c.nome;
  }
  // Kind 11 keeps the text index in the low byte and the flag in the high byte of valor3.
  EXPECT_EQ(Evento::mensagem_faixa(40, 65534, 3, true).valor3, 0x0103);
}

// Known kinds run from 0 to 14, so both neighbours of that range and a far value must give null
// rather than index past the table.
TEST(Evento, TiposDesconhecidosNaoTemDescricao) {
  EXPECT_EQ(es::descrever(-1), nullptr);
  EXPECT_EQ(es::descrever(15), nullptr);
  EXPECT_EQ(es::descrever(std::numeric_limits<std::int16_t>::max()), nullptr);
  // Kind 13 normally has an animation record. An event built by hand has none, and reading its
  // frame count must give 0 without following the null pointer.
  Evento sem_carga;
  sem_carga.tipo = 13;
  EXPECT_EQ(sem_carga.campo(FonteCampo::numero_quadros), 0);
  EXPECT_EQ(sem_carga.animacao_carregada(), nullptr);
}

// Equality looks at the contents of the payload, so a copy is equal although it owns a separate
// record. Changing the copy's code to 5 breaks the equality and leaves the original at 0.
TEST(Evento, CopiaLevaOProprioRegistro) {
  AnimacaoMapa anim;
  anim.quadros.push_back(Instantaneo{es::Grade::zerada(2, 2), es::Grade::zerada(2, 2)});
  const Evento a = Evento::animacao(anim);
  Evento b = a;
  EXPECT_EQ(a, b);
  ASSERT_NE(b.carga, nullptr);
  EXPECT_NE(a.carga.get(), b.carga.get());
  std::get<AnimacaoMapa>(*b.carga).codigo = 5;
  EXPECT_NE(a, b);
  EXPECT_EQ(a.animacao_carregada()->codigo, 0);
}

TEST(Evento, EmpurrarGuardaAOrdem) {
  Estado e = Estado::novo();
  e.empurrar_evento(Evento::som(1));
  e.empurrar_evento(Evento::mensagem(2));
  std::vector<Evento> outra;
  // The static form appends to a list given by the caller and needs no state; events queued this
  // way must not show up in the state's own list.
  Estado::empurrar_evento(outra, Evento::espera(3));
  ASSERT_EQ(e.eventos.size(), 2u);
  EXPECT_EQ(e.eventos[0], Evento::som(1));
  EXPECT_EQ(e.eventos[1], Evento::mensagem(2));
  ASSERT_EQ(outra.size(), 1u);
  EXPECT_EQ(outra[0], Evento::espera(3));
}

TEST(Evento, SomOpcionalSoQuandoPresente) {
  Estado e = Estado::novo();
  // The sound has two forms, a flag with an id and an optional id. A false flag adds nothing even
  // though an id is given.
  e.empurrar_som(false, 19);
  e.empurrar_som(std::nullopt);
  EXPECT_TRUE(e.eventos.empty());
  e.empurrar_som(true, 19);
  e.empurrar_som(std::optional<std::uint16_t>(20));
  ASSERT_EQ(e.eventos.size(), 2u);
  EXPECT_EQ(e.eventos[0], Evento::som(19));
  EXPECT_EQ(e.eventos[1], Evento::som(20));
}

TEST(Evento, TrocaDePatchCentraNaAmarela) {
  Estado e = Estado::novo();
  e.amarela.MePlane = 1;
  e.amarela.MeLocX = 100;
  e.amarela.MeLocY = 30;
  // The patch position is set to differ from the ant's cell, so the test fails if the event is
  // centred on (3, 4) instead of (100, 30).
  e.CurYardPnt = Ponto{3, 4};
  e.avisar_troca_patch();
  ASSERT_EQ(e.eventos.size(), 1u);
  EXPECT_EQ(e.eventos[0], Evento::centralizar_na_amarela(1, 100, 30));
}

// ---------------------------------------------------------------------------------------------
// Census: counts

struct CasoContagem {
  std::string nome;
  std::function<void(Estado&)> preparar;
  std::map<int, int> contagens;  // census index -> count; every other index 0
  // Caste order: 0 eggs, 1 workers, 2 soldiers, 3 group 4, 4 breeders, 5 queens. Groups 10, 11,
  // 13, 14 and 15 have no place here.
  std::array<std::int16_t, 6> castas_pretas;
  std::array<std::int16_t, 6> castas_vermelhas;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CasoContagem& c, std::ostream* os) {
  *os << c.nome;
}

class Censo : public testing::TestWithParam<CasoContagem> {};

// The census index is the type byte shifted right by 3: bit 7 gives the colour and the next four
// bits the group. So 0x90 is 18, red group 2, and the black groups fill 0 to 15.
TEST_P(Censo, ContaPorGrupoECasta) {
  const CasoContagem& c = GetParam();
  Estado e = Estado::novo();
  e.amarela.MeMode = 1;  // out of the count unless a case steers her
  c.preparar(e);
  const std::int16_t retorno = es::censo(e);

  std::array<std::uint16_t, 32> esperado{};
  // Indexes left out of the case stay 0, so an ant counted in the wrong group fails twice. at()
  // throws on an index above 31.
  for (auto [i, n] : c.contagens)
    esperado.at(static_cast<std::size_t>(i)) = static_cast<std::uint16_t>(n);
  EXPECT_EQ(e.censo, esperado);
  EXPECT_EQ(e.colonia_preta.CastePop, c.castas_pretas);
  EXPECT_EQ(e.colonia_vermelha.CastePop, c.castas_vermelhas);
  // The population total leaves out index 0, the eggs: castes {2, 4, 3, 1, 1, 1} give 10, not 12.
  auto total = [](const std::array<std::int16_t, 6>& cp) {
    return static_cast<std::int16_t>(cp[1] + cp[2] + cp[3] + cp[4] + cp[5]);
  };
  EXPECT_EQ(e.colonia_preta.PopT, total(c.castas_pretas));
  EXPECT_EQ(e.colonia_vermelha.PopT, total(c.castas_vermelhas));
  EXPECT_EQ(retorno, e.colonia_vermelha.PopT);
  // A new state has no queen on record from an earlier census, so no case here can report a queen
  // loss.
  EXPECT_TRUE(e.eventos.empty());
}

// Groups: 0 egg, 1/2/3/5 workers, 6/7/9 soldiers, 4, 8 breeder, 12 queen; 10, 11, 13, 14, 15
// only in the census.
INSTANTIATE_TEST_SUITE_P(
    Casos, Censo,
    testing::Values(CasoContagem{"vazio", [](Estado&) {}, {}, {}, {}},
                    // A new state's yellow ant is in mode 0 with type 0: she counts as a black egg.
                    CasoContagem{"estado novo",
                                 [](Estado& e) { e.amarela = es::BlocoAmarela{}; },
                                 {{0, 1}},
                                 {1, 0, 0, 0, 0, 0},
                                 {}},
                    CasoContagem{
                        "todos os grupos pretos",
                        [](Estado& e) {
                          // Type 0 marks a free slot, so the egg is written as 1: the low three
                          // bits do not change the group. The rest of the row covers groups 1 to
                          // 7.
                          povoar(e, 0, {0x00 | 1, 0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38});
                          // The black nest holds groups 8 to 15, and 0x07 is a second egg. The two
                          // lists add into the same counters.
                          povoar(e, 2, {0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x07});
                        },
                        {{0, 2},
                         {1, 1},
                         {2, 1},
                         {3, 1},
                         {4, 1},
                         {5, 1},
                         {6, 1},
                         {7, 1},
                         {8, 1},
                         {9, 1},
                         {10, 1},
                         {11, 1},
                         {12, 1},
                         {13, 1},
                         {14, 1},
                         {15, 1}},
                        {2, 4, 3, 1, 1, 1},
                        {}},
                    CasoContagem{"vermelhas em todas as listas",
                                 [](Estado& e) {
                                   povoar(e, 0, {0x90, 0x97});
                                   // A red ant inside the black nest still counts as red, because
                                   // the colour comes from bit 7 of the type and not from the list
                                   // that holds it.
                                   povoar(e, 2, {0xB0});
                                   povoar(e, 3, {0xE0, 0xC0, 0x80, 0xF8});
                                 },
                                 {{18, 2}, {22, 1}, {28, 1}, {24, 1}, {16, 1}, {31, 1}},
                                 {},
                                 {1, 2, 1, 0, 1, 1}},
                    CasoContagem{"vagas livres e acima da marca",
                                 [](Estado& e) {
                                   // The free slot in the middle is skipped, not counted as an
                                   // egg, and the scan goes on to the ant after it.
                                   povoar(e, 3, {0xE0, 0x00, 0x90});
                                   e.ninho_vermelho.List[3].T = 0x90;  // above the mark
                                   e.ninho_vermelho.List[499].T = 0x90;
                                 },
                                 {{28, 1}, {18, 1}},
                                 {},
                                 {0, 1, 0, 0, 0, 1}},
                    CasoContagem{"marca negativa",
                                 [](Estado& e) {
                                   povoar(e, 2, {0x10, 0x10});
                                   // Both slots hold ants, but a negative mark reads as no slot in
                                   // use.
                                   e.ninho_preto.ListIndex = -1;
                                 },
                                 {},
                                 {},
                                 {}},
                    CasoContagem{"marca acima da capacidade",
                                 [](Estado& e) {
                                   // The last slot of the yard list. A mark of 1500 is cut to
                                   // 1000, so this ant is counted and nothing past the end is
                                   // read.
                                   e.ListA[999].T = 0x10;
                                   e.ListIndexA = 1500;
                                 },
                                 {{2, 1}},
                                 {0, 1, 0, 0, 0, 0},
                                 {}},
                    CasoContagem{"amarela guiada",
                                 [](Estado& e) {
                                   // In mode 0 the yellow ant joins the count from her own fields,
                                   // without a list slot. Type 24 is group 3, a worker.
                                   e.amarela.MeMode = 0;
                                   e.amarela.MeType = 24;
                                   e.amarela.MeColor = 0;
                                 },
                                 {{3, 1}},
                                 {0, 1, 0, 0, 0, 0},
                                 {}},
                    CasoContagem{"amarela vermelha",
                                 [](Estado& e) {
                                   e.amarela.MeMode = 0;
                                   e.amarela.MeType = 96;
                                   // Her colour is a separate field, and here 2 counts as red:
                                   // type 96 is group 12, plus 16 gives index 28, the red queen.
                                   e.amarela.MeColor = 2;
                                 },
                                 {{28, 1}},
                                 {},
                                 {0, 0, 0, 0, 0, 1}},
                    CasoContagem{"amarela com tipo fora de 0..255",
                                 [](Estado& e) {
                                   e.amarela.MeMode = 0;
                                   // A type above 255 is skipped. Cut to a byte, 256 would become
                                   // 0 and wrongly add an egg.
                                   e.amarela.MeType = 256;
                                   e.amarela.MeColor = 1;
                                 },
                                 {},
                                 {},
                                 {}},
                    CasoContagem{"amarela negativa",
                                 [](Estado& e) {
                                   e.amarela.MeMode = 0;
                                   e.amarela.MeType = -8;
                                 },
                                 {},
                                 {},
                                 {}},
                    CasoContagem{"amarela fora do modo 0",
                                 [](Estado& e) {
                                   e.amarela.MeType = 24;
                                   // The same type 24 counts as a worker in mode 0; any count here
                                   // would mean that the mode was ignored.
                                   e.amarela.MeMode = 2;
                                 },
                                 {},
                                 {},
                                 {}}),
    [](const testing::TestParamInfo<CasoContagem>& i) { return "caso" + std::to_string(i.index); });

// ---------------------------------------------------------------------------------------------
// Census: queen loss

struct CasoRainha {
  // One queen-loss situation: the events expected in order, then IsGameOver and BlackWon after the
  // census. An expected 7 in preta_venceu means the census must leave that field alone.
  std::string nome;
  std::function<void(Estado&)> preparar;
  std::vector<Evento> eventos;
  std::int16_t fim;
  std::int16_t preta_venceu;
};

void PrintTo(const CasoRainha& c, std::ostream* os) {
  *os << c.nome;
}

class PerdaDaRainha : public testing::TestWithParam<CasoRainha> {};

TEST_P(PerdaDaRainha, EventosEFimDeJogo) {
  const CasoRainha& c = GetParam();
  Estado e = Estado::novo();
  e.BlackWon = 7;  // shows whether the census wrote it
  c.preparar(e);
  es::censo(e);
  EXPECT_EQ(e.eventos, c.eventos);
  EXPECT_EQ(e.IsGameOver, c.fim);
  EXPECT_EQ(e.BlackWon, c.preta_venceu);
  // The census clears this flag in every case, including the one that sets it to 1 beforehand.
  EXPECT_EQ(e.JustXfered, 0);
}

// Both colonies had a queen at the last census and have none now.
void sem_rainhas(Estado& e, std::int16_t tipo_de_jogo) {
  e.amarela.MeMode = 1;
  // A loss is a fall from above 0 in the stored caste count to 0 in the new one, so these fields
  // stand in for the previous census.
  e.colonia_preta.CastePop[5] = 1;
  e.colonia_vermelha.CastePop[5] = 2;
  // A living queen stays in slot 0 of each nest, 0x60 black and 0xE0 red. The cases then remove
  // the ones they want lost, by freeing the slot or setting the mark to 0.
  povoar(e, 2, {0x60});
  povoar(e, 3, {0xE0});
  e.CurGameType = tipo_de_jogo;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PerdaDaRainha,
    testing::Values(
        CasoRainha{"preta perde no jogo rapido",
                   [](Estado& e) {
                     sem_rainhas(e, 1);
                     e.ninho_preto.List[0].T = 0;
                   },
                   {Evento::musica(11020), Evento::mensagem(10010), Evento::mensagem(10011)},
                   1,
                   0},
        CasoRainha{"preta perde no tutorial",
                   [](Estado& e) {
                     sem_rainhas(e, 0);
                     // The queen's entry is still in slot 0, but with the mark at 0 it is no
                     // longer in use and does not count.
                     e.ninho_preto.ListIndex = 0;
                   },
                   {Evento::musica(11020), Evento::mensagem(10010), Evento::mensagem(10011)},
                   1,
                   0},
        CasoRainha{"preta perde no jogo completo",
                   [](Estado& e) {
                     // Game type 2 goes on after a queen loss: the music and first message are
                     // queued, but message 10011, the end of the game and the winner are left out.
                     sem_rainhas(e, 2);
                     e.ninho_preto.ListIndex = 0;
                   },
                   {Evento::musica(11020), Evento::mensagem(10010)},
                   0,
                   7},
        CasoRainha{"vermelha perde no jogo rapido",
                   [](Estado& e) {
                     sem_rainhas(e, 1);
                     e.ninho_vermelho.ListIndex = 0;
                   },
                   {Evento::musica(11021), Evento::mensagem(10012), Evento::mensagem(10013)},
                   1,
                   1},
        CasoRainha{"vermelha perde no jogo experimental",
                   [](Estado& e) {
                     sem_rainhas(e, 3);
                     e.ninho_vermelho.ListIndex = 0;
                   },
                   {Evento::musica(11021), Evento::mensagem(10012)},
                   0,
                   7},
        // Black first, then red: the red loss has the last word on BlackWon.
        CasoRainha{"as duas perdem no jogo rapido",
                   [](Estado& e) {
                     sem_rainhas(e, 1);
                     e.ninho_preto.ListIndex = 0;
                     e.ninho_vermelho.ListIndex = 0;
                   },
                   {Evento::musica(11020), Evento::mensagem(10010), Evento::mensagem(10011),
                    Evento::musica(11021), Evento::mensagem(10012), Evento::mensagem(10013)},
                   1,
                   1},
        // The game ended before this census: the later loss is news, not a new outcome.
        CasoRainha{"vermelha perde depois do fim",
                   [](Estado& e) {
                     sem_rainhas(e, 1);
                     e.ninho_vermelho.ListIndex = 0;
                     // BlackWon starts at 0 here, so a rewritten outcome would show as 1. Message
                     // 10013 is left out too, as it goes with the end of the game.
                     e.IsGameOver = 1;
                     e.BlackWon = 0;
                   },
                   {Evento::musica(11021), Evento::mensagem(10012)},
                   1,
                   0},
        CasoRainha{"logo depois de carregar ou trocar de patch",
                   [](Estado& e) {
                     sem_rainhas(e, 1);
                     e.ninho_preto.ListIndex = 0;
                     e.ninho_vermelho.ListIndex = 0;
                     // With this flag set the stored counts may belong to another situation, so
                     // the census records the new counts but does not compare them.
                     e.JustXfered = 1;
                   },
                   {},
                   0,
                   7},
        CasoRainha{"sem rainha tambem no censo anterior",
                   [](Estado& e) {
                     sem_rainhas(e, 1);
                     // Without a queen in the previous count, her absence now is no change and is
                     // not reported again.
                     e.colonia_preta.CastePop[5] = 0;
                     e.ninho_preto.ListIndex = 0;
                   },
                   {},
                   0,
                   7},
        CasoRainha{"rainha ainda viva", [](Estado& e) { sem_rainhas(e, 1); }, {}, 0, 7},
        // A queen-shaped yellow ant keeps the colony alive.
        CasoRainha{"amarela rainha conta como rainha",
                   [](Estado& e) {
                     sem_rainhas(e, 1);
                     e.ninho_preto.ListIndex = 0;
                     e.amarela.MeMode = 0;
                     e.amarela.MeType = 96;
                   },
                   {},
                   0,
                   7}),
    [](const testing::TestParamInfo<CasoRainha>& i) { return "caso" + std::to_string(i.index); });

// Losing the last red queen marks a new colony on the patch map when the red colony total is 1 and
// the current patch is (11, 8). The other cases change one condition each; (8, 11) guards against
// swapped coordinates.
TEST(PerdaDaRainhaVermelha, NoJogoCompletoMarcaNovaColonia) {
  struct Caso {
    std::int16_t total_vermelhas;
    Ponto patch;
    bool marca;
  };
  for (const Caso& c : {Caso{1, {11, 8}, true}, Caso{2, {11, 8}, false}, Caso{1, {8, 11}, false},
                        Caso{1, {11, 7}, false}}) {
    Estado e = Estado::novo();
    sem_rainhas(e, 2);
    e.ninho_vermelho.ListIndex = 0;
    e.colonia_vermelha.ColonyTotal = c.total_vermelhas;
    e.CurYardPnt = c.patch;
    e.semente_srand1 = 0x8000;  // steps to 0x1BF5 = 7157; 7157 mod 6 = 5
    es::censo(e);
    std::array<std::uint8_t, 192> esperado{};
    // The draw of 5 selects column 7, and 7 × 16 + 0 is 112.
    if (c.marca) esperado[112] = 20;  // patch (2 + 5, 0) at x × 16 + y
    EXPECT_EQ(e.colonia_vermelha.YMapPop, esperado) << c.total_vermelhas;
    // A random number is drawn only when a mark is placed. An extra draw in the other cases would
    // shift every later random choice of the game.
    EXPECT_EQ(e.semente_srand1, c.marca ? 0x1BF5 : 0x8000) << c.total_vermelhas;
    EXPECT_EQ(e.IsGameOver, 0);
    EXPECT_EQ(e.eventos, (std::vector<Evento>{Evento::musica(11021), Evento::mensagem(10012)}));
  }
}

TEST(Censo, RainhasGuardadasParaOProximoCenso) {
  Estado e = Estado::novo();
  e.CurGameType = 1;
  e.amarela.MeMode = 1;
  // The first census records the queen without judging a loss, and clears the flag so that the
  // second one can compare.
  e.JustXfered = 1;
  povoar(e, 2, {0x60, 0x68});
  es::censo(e);
  EXPECT_EQ(e.colonia_preta.CastePop[5], 1);
  EXPECT_EQ(e.JustXfered, 0);
  // The queen's rear cell (group 13) is not a queen: removing the front loses the colony.
  e.ninho_preto.List[0].T = 0;
  // The stored count falls from 1 to 0 in game type 1, which ends the game, although the 0x68 ant
  // is still in the list.
  es::censo(e);
  EXPECT_EQ(e.IsGameOver, 1);
  EXPECT_EQ(e.colonia_preta.CastePop[5], 0);
  // Once recorded as 0, a later census reports nothing more.
  e.eventos.clear();
  es::censo(e);
  EXPECT_TRUE(e.eventos.empty());
}

}  // namespace
