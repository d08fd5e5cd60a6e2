/*
 * Carries what the rules produce to whoever shows it, and gives them access to the state by plane.
 * Events are built by named constructors that pack their values into three words or an owned
 * record, queued on the state, and read back through descrever and campo. The plane lookups answer
 * null or empty for an unknown plane, so callers must check before dereferencing. The census walks
 * the ant lists through those lookups, rewrites the colony counts and queues the events of a
 * queen's loss; it compares with the counts of the previous census, so the order of its steps
 * matters.
 */
#include "rules/estado/estado.hpp"

#include <limits>

namespace engine::rules::estado {

// Four 16-bit words and an 8-byte pointer make 16, so a target with 4-byte pointers stops here at
// compile time.
static_assert(sizeof(Evento) == 16, "an event is a kind, three payload words and one pointer");

std::string_view nome(CorColonia cor) {
  return cor == CorColonia::Preta ? "Preta" : "Vermelha";
}

// ---------------------------------------------------------------------------------------------
// Anexo

void Anexo::soltar() {
  // ops_ is set whenever ptr_ is, so testing the pointer is enough. Clearing both lets the
  // destructor run after an explicit release without deleting twice.
  if (ptr_ != nullptr) ops_->apagar(ptr_);
  ptr_ = nullptr;
  ops_ = nullptr;
}

Anexo::Anexo(const Anexo& o) {
  // When the record's type has no copier, both pointers stay null and the copy reports presente()
  // as false.
  if (o.ptr_ != nullptr && o.ops_->copiar != nullptr) {
    ptr_ = o.ops_->copiar(o.ptr_);
    ops_ = o.ops_;
  }
}

Anexo& Anexo::operator=(const Anexo& o) {
  if (this != &o) {
    // The copy is finished before the old record is released, so an exception while copying leaves
    // this object as it was.
    Anexo copia(o);
    *this = std::move(copia);
  }
  return *this;
}

// Emptying the source passes ownership on; otherwise both destructors would delete the same
// record.
Anexo::Anexo(Anexo&& o) noexcept
    : ptr_(std::exchange(o.ptr_, nullptr)), ops_(std::exchange(o.ops_, nullptr)) {}

Anexo& Anexo::operator=(Anexo&& o) noexcept {
  // Without this test, a self-move would delete the record and lose it.
  if (this != &o) {
    soltar();
    ptr_ = std::exchange(o.ptr_, nullptr);
    ops_ = std::exchange(o.ops_, nullptr);
  }
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Events

namespace {

using F = FonteCampo;

// The position in the table is the event kind, so a new TipoEvento needs its row at the same
// index. The closing number says how many of the four field slots are filled, and lista() shows
// only those.
constexpr std::array<DescricaoEvento, 15> DESCRICOES{{
    {"mensagem", {{{"id", F::valor1}}}, 1},
    {"quadro_amarela", {{{"imagem", F::valor1}, {"indice", F::valor2_i16}}}, 2},
    {"dialogo_aranha", {{{"texto", F::valor1}}}, 1},
    {"quadro_formiga_leao", {}, 0},
    {"animacao_vitoria", {}, 0},
    {"escolher_colonia", {}, 0},
    {"musica", {{{"id", F::valor1}}}, 1},
    {"som", {{{"id", F::valor1}}}, 1},
    {"tema_do_ninho", {}, 0},
    {"fim_de_jogo", {}, 0},
    {"centralizar_na_amarela",
     {{{"plano", F::valor1_i16}, {"x", F::valor2_i16}, {"y", F::valor3_i16}}},
     3},
    {"mensagem_faixa",
     {{{"lista", F::valor1},
       {"duracao", F::valor2},
       {"indice", F::valor3_baixo},
       {"importante", F::valor3_alto}}},
     4},
    {"espera", {{{"ms", F::valor1}}}, 1},
    {"animacao",
     {{{"quadros", F::numero_quadros},
       {"codigo", F::codigo_animacao},
       {"plano", F::plano_animacao},
       {"espera_ms", F::espera_animacao}}},
     4},
    {"instantaneo", {{{"plano", F::valor1_i16}}}, 1},
}};

// Words a kind does not use stay 0, which keeps two events of the same content equal, since the
// comparison covers all three words.
Evento simples(TipoEvento tipo, std::uint16_t v1 = 0, std::uint16_t v2 = 0, std::uint16_t v3 = 0) {
  Evento e;
  e.tipo = static_cast<std::int16_t>(tipo);
  e.valor1 = v1;
  e.valor2 = v2;
  e.valor3 = v3;
  return e;
}

// Keeps the bit pattern: -1 travels as 65535, and campo turns it back into -1 through the _i16
// sources.
std::uint16_t u16(std::int16_t v) {
  return static_cast<std::uint16_t>(v);
}

}  // namespace

const DescricaoEvento* descrever(std::int16_t tipo) {
  // The range is tested because the kind is a plain integer that need not name a TipoEvento.
  if (tipo < 0 || static_cast<std::size_t>(tipo) >= DESCRICOES.size()) return nullptr;
  return &DESCRICOES[static_cast<std::size_t>(tipo)];
}

// The unique_ptr cannot be copied, so the record is duplicated and each event owns its own.
Evento::Evento(const Evento& o)
    : tipo(o.tipo),
      valor1(o.valor1),
      valor2(o.valor2),
      valor3(o.valor3),
      carga(o.carga ? std::make_unique<Carga>(*o.carga) : nullptr) {}

Evento& Evento::operator=(const Evento& o) {
  if (this != &o) {
    Evento copia(o);
    *this = std::move(copia);
  }
  return *this;
}

Evento Evento::mensagem(std::uint16_t id) {
  return simples(TipoEvento::mensagem, id);
}
Evento Evento::quadro_amarela(std::uint16_t imagem, std::int16_t indice) {
  return simples(TipoEvento::quadro_amarela, imagem, u16(indice));
}
Evento Evento::dialogo_aranha(std::uint16_t texto) {
  return simples(TipoEvento::dialogo_aranha, texto);
}
Evento Evento::quadro_formiga_leao() {
  return simples(TipoEvento::quadro_formiga_leao);
}
Evento Evento::animacao_vitoria() {
  return simples(TipoEvento::animacao_vitoria);
}
Evento Evento::escolher_colonia() {
  return simples(TipoEvento::escolher_colonia);
}
Evento Evento::musica(std::uint16_t id) {
  return simples(TipoEvento::musica, id);
}
Evento Evento::som(std::uint16_t id) {
  return simples(TipoEvento::som, id);
}
Evento Evento::tema_do_ninho() {
  return simples(TipoEvento::tema_do_ninho);
}
Evento Evento::fim_de_jogo() {
  return simples(TipoEvento::fim_de_jogo);
}
Evento Evento::centralizar_na_amarela(std::int16_t plano, std::int16_t x, std::int16_t y) {
  return simples(TipoEvento::centralizar_na_amarela, u16(plano), u16(x), u16(y));
}
Evento Evento::mensagem_faixa(std::uint16_t lista, std::uint16_t duracao, std::uint8_t indice,
                              bool importante) {
  // The index takes the low byte and the flag bit 8: index 7 marked important gives 263, which
  // campo splits into 7 and 1.
  const auto v3 = static_cast<std::uint16_t>(indice | (importante ? 0x100u : 0u));
  return simples(TipoEvento::mensagem_faixa, lista, duracao, v3);
}
Evento Evento::espera(std::uint16_t ms) {
  return simples(TipoEvento::espera, ms);
}
Evento Evento::animacao(AnimacaoMapa animacao) {
  Evento e = simples(TipoEvento::animacao);
  // The frames are moved to the heap, so the event itself stays at 16 bytes however long the
  // animation is.
  e.carga = std::make_unique<Carga>(std::move(animacao));
  return e;
}
Evento Evento::instantaneo(std::int16_t plano, Instantaneo quadro) {
  Evento e = simples(TipoEvento::instantaneo, u16(plano));
  e.carga = std::make_unique<Carga>(std::move(quadro));
  return e;
}

const AnimacaoMapa* Evento::animacao_carregada() const {
  // Answers nullptr both for an event without a record and for one that holds the other kind of
  // record.
  return carga ? std::get_if<AnimacaoMapa>(carga.get()) : nullptr;
}

const Instantaneo* Evento::instantaneo_carregado() const {
  return carga ? std::get_if<Instantaneo>(carga.get()) : nullptr;
}

std::int32_t Evento::campo(FonteCampo fonte) const {
  const AnimacaoMapa* a = animacao_carregada();
  switch (fonte) {
    case F::valor1:
      return valor1;
    case F::valor1_i16:
      return static_cast<std::int16_t>(valor1);
    case F::valor2:
      return valor2;
    case F::valor2_i16:
      return static_cast<std::int16_t>(valor2);
    case F::valor3_i16:
      return static_cast<std::int16_t>(valor3);
    case F::valor3_baixo:
      return valor3 & 0xFF;
    case F::valor3_alto:
      return valor3 >> 8;
    case F::numero_quadros:
      if (a == nullptr) return 0;
      // The frame count is capped at the largest 32-bit value, because a plain cast could turn
      // negative.
      return a->quadros.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
                 ? std::numeric_limits<std::int32_t>::max()
                 : static_cast<std::int32_t>(a->quadros.size());
    case F::codigo_animacao:
      return a != nullptr ? a->codigo : 0;
    case F::plano_animacao:
      return a != nullptr ? a->plano : 0;
    case F::espera_animacao:
      return a != nullptr ? a->espera_ms : 0;
  }
  // Gives a defined answer for a FonteCampo value outside the enumeration.
  return 0;
}

bool operator==(const Evento& a, const Evento& b) {
  if (a.tipo != b.tipo || a.valor1 != b.valor1 || a.valor2 != b.valor2 || a.valor3 != b.valor3) {
    return false;
  }
  // Two events without records are equal here, and one with against one without is not. Past this
  // point both pointers are set, and the records are compared by value.
  if (!a.carga || !b.carga) return !a.carga && !b.carga;
  return *a.carga == *b.carga;
}

// ---------------------------------------------------------------------------------------------
// The state

Estado Estado::novo() {
  return Estado{};
}

void Estado::empurrar_evento(std::vector<Evento>& lista, Evento evento) {
  lista.push_back(std::move(evento));
}

void Estado::empurrar_som(bool presente, std::uint16_t numero) {
  if (presente) empurrar_evento(Evento::som(numero));
}

void Estado::empurrar_som(std::optional<std::uint16_t> numero) {
  if (numero) empurrar_evento(Evento::som(*numero));
}

void Estado::avisar_troca_patch() {
  // The position is read at the time of the call, so the yellow ant must already stand at its
  // place on the new patch.
  empurrar_evento(Evento::centralizar_na_amarela(amarela.MePlane, amarela.MeLocX, amarela.MeLocY));
}

Grade* Estado::terreno(std::int32_t plano) {
  // as_const selects the const overload; without it this method would call itself forever. Casting
  // const away is allowed because the state is not const here.
  return const_cast<Grade*>(std::as_const(*this).terreno(plano));
}

const Grade* Estado::terreno(std::int32_t plano) const {
  switch (plano) {
    // Planes 0 and 1 share one grid, so a write through either is seen through both.
    case 0:
    case 1:
      return &MapA;
    case 2:
      return &ninho_preto.Map;
    case 3:
      return &ninho_vermelho.Map;
    default:
      return nullptr;
  }
}

Grade* Estado::ocupantes(std::int32_t plano) {
  return const_cast<Grade*>(std::as_const(*this).ocupantes(plano));
}

const Grade* Estado::ocupantes(std::int32_t plano) const {
  switch (plano) {
    case 0:
    case 1:
      return &LifeMapA;
    case 2:
      return &ninho_preto.LifeMap;
    case 3:
      return &ninho_vermelho.LifeMap;
    default:
      return nullptr;
  }
}

namespace {

// One body serves the const and the mutable state: the return type follows the list's constness,
// and an unknown plane gives an empty span.
template <class E>
auto formigas_do_plano(E& e, std::int32_t plano) -> decltype(formigas_em_uso(e.ListA, 0)) {
  switch (plano) {
    case 0:
    case 1:
      return formigas_em_uso(e.ListA, e.ListIndexA);
    case 2:
      return formigas_em_uso(e.ninho_preto.List, e.ninho_preto.ListIndex);
    case 3:
      return formigas_em_uso(e.ninho_vermelho.List, e.ninho_vermelho.ListIndex);
    default:
      return {};
  }
}

}  // namespace

std::span<EntradaFormiga> Estado::formigas(std::int32_t plano) {
  return formigas_do_plano(*this, plano);
}

std::span<const EntradaFormiga> Estado::formigas(std::int32_t plano) const {
  return formigas_do_plano(*this, plano);
}

std::optional<Instantaneo> Estado::tirar_instantaneo(std::int32_t plano) const {
  const Grade* t = terreno(plano);
  const Grade* o = ocupantes(plano);
  if (t == nullptr || o == nullptr) return std::nullopt;
  Instantaneo i;
  // Whole grids are copied, so later changes to the state do not reach the snapshot. The yellow
  // ant's values are taken whichever plane it is on, so its cell need not belong to this one.
  i.terreno = *t;
  i.ocupantes = *o;
  i.MeLocX = amarela.MeLocX;
  i.MeLocY = amarela.MeLocY;
  i.MeType = amarela.MeType;
  i.MeDir = amarela.MeDir;
  i.MeEgg = amarela.MeEgg;
  i.MeBase = amarela.MeBase;
  return i;
}

std::uint8_t Estado::linha_leao_preso() const {
  // The cast to unsigned comes before the shift, so a negative word does not drag its sign along:
  // 0x0503 gives 5.
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(LastThemeSong) >> 8);
}

void Estado::definir_linha_leao_preso(std::uint8_t linha) {
  // Only the high byte is replaced: row 9 turns 0x0503 into 0x0903. An assignment to the whole of
  // LastThemeSong therefore overwrites the row as well.
  const auto baixo = static_cast<std::uint16_t>(LastThemeSong) & 0x00FFu;
  LastThemeSong = static_cast<std::int16_t>(static_cast<std::uint16_t>(baixo | (linha << 8)));
}

std::uint8_t Estado::tipo_leao_preso() const {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(menino.BoyMsgCnt) >> 24);
}

void Estado::definir_tipo_leao_preso(std::uint8_t tipo) {
  const std::uint32_t resto = static_cast<std::uint32_t>(menino.BoyMsgCnt) & 0x00FFFFFFu;
  // The shift is done on an unsigned value because a type of 128 or more reaches the sign bit.
  menino.BoyMsgCnt = static_cast<std::int32_t>(resto | (static_cast<std::uint32_t>(tipo) << 24));
}

// ---------------------------------------------------------------------------------------------
// Census

namespace {

// Message and song numbers of a colony's queen loss.
struct PerdaRainha {
  std::uint16_t musica;
  std::uint16_t mensagem;
  std::uint16_t mensagem_fim;
  std::int16_t preta_venceu;
};
// Indexed by the colony that lost its queen; the last value goes into BlackWon, so it is 0 for a
// black loss and 1 for a red one.
constexpr std::array<PerdaRainha, 2> PERDAS{{{11020, 10010, 10011, 0}, {11021, 10012, 10013, 1}}};

// The patch whose loss, in a full game with one red colony, marks a new red colony on the top row.
constexpr Ponto PATCH_VERMELHO{11, 8};

std::int16_t i16(std::uint32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

}  // namespace

std::int16_t censo(Estado& estado) {
  std::array<std::uint16_t, GRUPOS_CENSO> n{};
  auto contar = [&n](std::uint32_t tipo) {
    // Type 138 gives 138 >> 3 = 17, group 1 of the red half.
    std::uint16_t& c = n[(tipo >> 3) & 31u];
    c = static_cast<std::uint16_t>(c + 1);
  };
  // Starts at 1 because planes 0 and 1 share the yard list, and starting at 0 would count its ants
  // twice.
  for (int plano = 1; plano <= 3; ++plano) {
    for (const EntradaFormiga& f : estado.formigas(plano)) {
      // A slot below the mark whose type is 0 is free and must not be counted as group 0.
      if (f.T != 0) contar(f.T);
    }
  }
  const BlocoAmarela& eu = estado.amarela;
  // The yellow ant is in none of the lists, so it is added here. A MeType of 96..103 lands in
  // group 12, which counts it as a queen of its colony.
  if (eu.MeMode == 0 && eu.MeType >= 0 && eu.MeType <= 255) {
    contar(static_cast<std::uint32_t>(eu.MeType) | (eu.MeColor != 0 ? 128u : 0u));
  }
  estado.censo = n;

  // Read once before the loop, so a black loss in this census does not silence a red one. If both
  // happen together, both end messages are queued and BlackWon ends as 1.
  const bool acabado = estado.IsGameOver != 0;
  for (std::size_t c = 0; c < 2; ++c) {
    BlocoColonia& bloco = estado.colonia(static_cast<std::int32_t>(c));
    // Elements 0..15 belong to black and 16..31 to red, so g is indexed by the group without its
    // colour.
    const std::span<const std::uint16_t> g = std::span(n).subspan(16 * c, 16);
    bloco.CastePop[0] = i16(g[0]);
    bloco.CastePop[1] = i16(0u + g[1] + g[2] + g[3] + g[5]);
    bloco.CastePop[2] = i16(0u + g[6] + g[7] + g[9]);
    bloco.CastePop[3] = i16(g[4]);
    bloco.CastePop[4] = i16(g[8]);
    const std::uint16_t rainhas = g[12];

    // CastePop[5] still holds the queens of the previous census, so the loss is reported once, on
    // the change from some to none. The new count must not be stored before this test.
    if (bloco.CastePop[5] != 0 && rainhas == 0 && estado.JustXfered == 0) {
      const PerdaRainha& p = PERDAS[c];
      estado.empurrar_evento(Evento::musica(p.musica));
      estado.empurrar_evento(Evento::mensagem(p.mensagem));
      // An ended game keeps its outcome: a queen lost after the end ends nothing.
      if (estado.CurGameType <= 1 && !acabado) {
        estado.empurrar_evento(Evento::mensagem(p.mensagem_fim));
        estado.IsGameOver = 1;
        estado.BlackWon = p.preta_venceu;
      }
      if (c == 1 && estado.CurGameType == 2 && bloco.ColonyTotal == 1 &&
          estado.CurYardPnt == PATCH_VERMELHO) {
        // Patch (2 + k, 0), at index x × 16 + y.
        const std::size_t k = estado.avancar_srand1() % 6u;
        bloco.YMapPop[(2 + k) * 16] = 20;
      }
    }

    bloco.CastePop[5] = i16(rainhas);
    std::uint32_t total = 0;
    // Group 0, held in CastePop[0], is left out of the population. The casts undo the sign of
    // counts above 32767 before they are added.
    for (std::size_t i = 1; i <= 5; ++i) total += static_cast<std::uint16_t>(bloco.CastePop[i]);
    bloco.PopT = i16(total);
  }

  // Cleared only after both colonies were tested, so a transfer suppresses the loss reports of
  // exactly one census.
  estado.JustXfered = 0;
  return estado.colonia_vermelha.PopT;
}

}  // namespace engine::rules::estado
