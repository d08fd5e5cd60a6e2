/*
 * Advances the game state by one tick and holds the bundle of tables the rule steps work with.
 * tick fixes the order: clocks, periodic work, yard and enemies, strategy, then the colony steps
 * between clearing the mode counters and summing them up, and finally the yellow ant's movement,
 * advice and the end-of-game event. It reaches the steps through PassosTick, and Regras has a
 * method for each that adds the tables filled in by carregar. The clock helpers serve the yard
 * step, which must find its deadlines already corrected.
 */
#include "rules/regras.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "recursos/recursos.hpp"
#include "rules/amarela/movimento.hpp"
#include "rules/amarela/passo.hpp"
#include "rules/baloes.hpp"
#include "rules/comida.hpp"
#include "rules/conselhos.hpp"
#include "rules/estrategia.hpp"
#include "rules/inimigos/aranha.hpp"
#include "rules/inimigos/lagarta.hpp"
#include "rules/inimigos/leao.hpp"
#include "rules/ninho/ninho.hpp"
#include "rules/quintal/quintal.hpp"
#include "rules/superficie/cheiro.hpp"
#include "rules/superficie/superficie.hpp"

namespace engine::rules::regras {

namespace {

using estado::BlocoColonia;
using estado::BlocoHistorico;
using estado::soma16;

constexpr std::int16_t CICLO_MAXIMO = 4096;
constexpr std::int32_t COMIDA_AUTOMATICA = 150;
// Argument of the draw that sets the next NextFeed threshold.
constexpr std::uint16_t SORTEIO_PROXIMA_COMIDA = 50;
// One less than the 64 slots of the history ring.
constexpr std::int16_t AMOSTRAS_MAXIMAS = 63;
constexpr std::size_t MODO_LIDER = 19;

// The rules read the mode counters as signed 16-bit values.
std::int16_t contado(const std::array<std::uint16_t, estado::MODOS_CONTADOS>& t, std::size_t m) {
  // A stored 65535 reads as -1 here, so the leader test in tick, which asks for 0 or less, treats
  // it as no leader.
  return static_cast<std::int16_t>(t[m]);
}

// Folds the per-mode counters into the six ModePop totals: modes 2 and 3 share the first, 4 and 5
// the second, and the rest are copied singly and not in numeric order. The counters must be
// complete for the tick before this runs.
void definir_modos(BlocoColonia& bloco,
                   const std::array<std::uint16_t, estado::MODOS_CONTADOS>& t) {
  bloco.ModePop[0] = soma16(contado(t, 2), contado(t, 3));
  bloco.ModePop[1] = soma16(contado(t, 4), contado(t, 5));
  bloco.ModePop[2] = contado(t, 1);
  bloco.ModePop[3] = contado(t, 7);
  bloco.ModePop[4] = contado(t, 12);
  bloco.ModePop[5] = contado(t, 6);
}

// Takes one off and stops at 0; a negative value also becomes 0. The subtraction is done in int,
// so even the lowest 16-bit value does not overflow.
void decair(std::int16_t& saude) {
  saude = saude - 1 > 0 ? static_cast<std::int16_t>(saude - 1) : std::int16_t{0};
}

// The 64-tick work: health decay and the automatic food drop.
void a_cada_64(PassosTick& passos, Estado& e) {
  // AlwaysHealthy spares the black colony only; the red one decays regardless.
  if (e.AlwaysHealthy == 0) decair(e.colonia_preta.Health);
  decair(e.colonia_vermelha.Health);
  // The threshold is redrawn only after a drop, so it stays put while FoodA is at or above it.
  // Game type 3 gets no automatic food.
  if (e.CurGameType != 3 && e.FoodA < e.NextFeed) {
    passos.espalhar_comida(e, COMIDA_AUTOMATICA, true);
    // The + 1 keeps a draw of 0 from giving a threshold of 0, which a FoodA of 0 would not be
    // below, and the drop would then not come.
    e.NextFeed = static_cast<std::int16_t>(e.SRand1(SORTEIO_PROXIMA_COMIDA) + 1);
  }
}

// The sample is taken after the census so that it records the totals the census leaves. Both
// phases that call this fall on multiples of 64, where a_cada_64 has already run, so the sampled
// health includes that tick's decay.
void censo_e_historico(PassosTick& passos, Estado& e) {
  estado::censo(e);
  passos.conselhos(e);
  amostrar_historico(e);
  passos.atualizar_mapas(e, 0);
}

// The 32-tick rhythm, by phase (Cycle >> 5) & 3.
void a_cada_32(PassosTick& passos, Estado& e) {
  // Cycle 32 gives phase 1, 64 phase 2, 96 phase 3 and 128 phase 0 again, so a full round takes
  // 128 ticks and each list is compacted once in it. The census runs in phases 0 and 2.
  switch ((e.Cycle >> 5) & 3) {
    case 0:
      compactar_lista(e.ListA, e.ListIndexA);
      censo_e_historico(passos, e);
      break;
    case 1:
      compactar_lista(e.ninho_preto.List, e.ninho_preto.ListIndex);
      passos.atualizar_mapas(e, 1);
      break;
    case 2:
      censo_e_historico(passos, e);
      break;
    // Phase 3, the only value the mask leaves for this branch.
    default:
      compactar_lista(e.ninho_vermelho.List, e.ninho_vermelho.ListIndex);
      passos.atualizar_mapas(e, 2);
      break;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tick

void tick(PassosTick& passos, Estado& e) {
  // Records the map view as it stands before any step runs, and clears the tick's counters.
  // no_tick stays true until the last line of the function, so code called in between can tell
  // that it runs inside a tick.
  if (e.contexto_tick) {
    auto& c = *e.contexto_tick;
    c.ponto_mapa = e.vista_mapa.MapPnt;
    c.plano_mapa = e.vista_mapa.MapPlane;
    // With a non-zero vista_script the origin and plane already in the context are kept instead of
    // following the map view.
    if (c.vista_script == 0) {
      c.origem_x = e.vista_mapa.MapPnt.x;
      c.origem_y = e.vista_mapa.MapPnt.y;
      c.plano = e.vista_mapa.MapPlane;
    }
    c.total = 0;
    c.quadros = 0;
    c.no_tick = true;
  }

  e.Cycle = soma16(e.Cycle, 1);
  // 4096 is still a valid value and 4097 becomes 0. Both 4096 and 0 are multiples of 64, so at the
  // wrap the periodic work runs on two ticks in a row, both in phase 0.
  if (e.Cycle >= CICLO_MAXIMO + 1) e.Cycle = 0;
  e.GameTime += 1;

  if (e.OptionStates[5] == 1) {
    // The silly sounds' subject positions and flags start each tick empty.
    e.baloes.falante_pendente.fill({-1, -1});
    e.baloes.estado_falante.fill(0);
  }

  if (e.Cycle % 64 == 0) a_cada_64(passos, e);
  if (e.Cycle % 32 == 0) a_cada_32(passos, e);

  passos.quintal(e);
  passos.agua(e);
  passos.formigas_leao(e);
  passos.aranha(e);
  // The caterpillar moves on odd cycles, every second tick except at the wrap, where 4096 and 0
  // are both even.
  if (e.Cycle % 2 != 0) passos.lagarta(e);
  passos.estrategia(e);

  // Cleared just before the colony steps: a count added earlier in the tick would be lost, and
  // without this the totals would grow from tick to tick.
  for (auto& t : e.contagem_modos) t.fill(0);
  for (BlocoColonia* b : {&e.colonia_preta, &e.colonia_vermelha}) {
    // Counts down to 0 and rests there. It happens before the colony steps, so a value of 1 is
    // already 0 when they run.
    if (b->FlyAway != 0) b->FlyAway = static_cast<std::int16_t>(b->FlyAway - 1);
  }

  passos.superficie(e);
  passos.ninho(e, 0);
  passos.ninho(e, 1);
  passos.amarela(e);

  // Index 0 holds the black colony's counters and index 1 the red one's.
  definir_modos(e.colonia_preta, e.contagem_modos[0]);
  definir_modos(e.colonia_vermelha, e.contagem_modos[1]);

  // Depends on the counts just made: the step runs only when no red ant was counted in the leader
  // mode this tick.
  if (contado(e.contagem_modos[1], MODO_LIDER) <= 0) passos.lider_vermelha(e);

  passos.movimento_amarela(e);
  // Advice runs on every tick; on multiples of 64 it has also run once from the census.
  passos.conselhos(e);

  // Each tick that ends with IsGameOver set pushes the event.
  if (e.IsGameOver != 0) e.empurrar_evento(estado::Evento::fim_de_jogo());
  e.fim_anunciado = e.IsGameOver != 0;
  e.alterado = true;

  if (e.contexto_tick) e.contexto_tick->no_tick = false;
}

// Drops the entries whose T is 0, in place and keeping the order of the others. Types 5, 0, 7, 0
// with a count of 4 become 5, 7 with a count of 2. Slots past the new count keep their old
// contents, so readers must respect the count.
void compactar_lista(std::span<EntradaFormiga> lista, std::int16_t& contagem) {
  const std::size_t n = estado::em_uso(lista.size(), contagem);
  std::size_t i = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (lista[k].T == 0) continue;
    if (i != k) lista[i] = lista[k];
    ++i;
  }
  // i ≤ n, so the count only drops and cannot overflow.
  contagem = static_cast<std::int16_t>(contagem - static_cast<std::int16_t>(n - i));
}

void amostrar_historico(Estado& e) {
  BlocoHistorico& h = e.historico;
  // HistStart is the slot to write next; the mask keeps the index within the ring whatever value
  // the state holds.
  const auto k = static_cast<std::size_t>(h.HistStart & 63);
  const BlocoColonia& p = e.colonia_preta;
  const BlocoColonia& v = e.colonia_vermelha;
  h.H_BPop[k] = p.PopT;
  h.H_RPop[k] = v.PopT;
  h.H_BFood[k] = p.Food;
  h.H_RFood[k] = v.Food;
  h.H_BHeal[k] = p.Health;
  h.H_RHeal[k] = v.Health;
  h.H_FoodA[k] = e.FoodA;
  // The three death counts come from the black colony alone and keep only their low 16 bits.
  h.H_ADead[k] = static_cast<std::int16_t>(p.AntsExpired);
  h.H_PDead[k] = static_cast<std::int16_t>(p.AntsEaten);
  h.H_FDead[k] = static_cast<std::int16_t>(p.AntsKilled);
  // The count stops at 63. From then on the slot HistStart points to, the oldest and next to be
  // overwritten, is not counted.
  if (h.HistCnt <= AMOSTRAS_MAXIMAS - 1) h.HistCnt = static_cast<std::int16_t>(h.HistCnt + 1);
  h.HistStart = static_cast<std::int16_t>((h.HistStart + 1) & 63);
}

// ---------------------------------------------------------------------------------------------
// Clocks of the yard step

std::uint32_t relogio_tick(const Estado& e) {
  // Zero periods means that there is no period count, and GameTime takes over.
  return e.periodos != 0 ? e.periodos : e.GameTime;
}

std::uint32_t relogio_fino(const Estado& e, std::int64_t mac_por_tick) {
  // Presence decides here, not the value: a clock set to 0 is used, while 0 periods falls through
  // to the scaled GameTime.
  if (e.relogio) return *e.relogio;
  if (e.periodos != 0) return e.periodos;
  // The clock is a 32-bit word, so only the low 32 bits of the scale matter.
  return e.GameTime * static_cast<std::uint32_t>(static_cast<std::uint64_t>(mac_por_tick));
}

AtrasosQuintal atrasos_quintal(const rules::quintal::RegrasDados& r) {
  return {.mac_por_tick = r.mac_por_tick,
          .gato_atraso = r.gato_atraso,
          .gato_atraso_fugiu = r.gato_atraso_fugiu,
          .latido_atraso = r.latido_atraso,
          .latido_sorteio = r.latido_sorteio,
          .passaro_atraso = r.passaro_atraso,
          .passaro_atraso_saiu = r.passaro_atraso_saiu};
}

// Pulls back deadlines that lie further ahead than any delay in the tables could have put them, as
// when the clock they were set by ran ahead of the present one. Otherwise the animal would wait
// for the clock to catch up.
void recuar_temporizadores(Estado& e, const AtrasosQuintal& a) {
  // In 64 bits: the sums of table values and clocks must not wrap.
  auto recuar = [](std::int32_t& prazo, std::uint32_t relogio, std::int64_t limite) {
    // With the clock at 100 and a limit of 50, a deadline of 150 stays and one of 5000 becomes
    // 100, due at once. For a limit of 0 or more the clock is below the deadline here, so it fits
    // in 32 signed bits.
    if (static_cast<std::int64_t>(relogio) + limite < prazo)
      prazo = static_cast<std::int32_t>(relogio);
  };
  // Cat and bark deadlines are touched only when the fine clock is derived from GameTime.
  if (!e.relogio && e.periodos == 0) {
    const std::uint32_t fino = relogio_fino(e, a.mac_por_tick);
    // One limit serves both timers: cat delays of 600 and 900 and a bark of 300 plus a draw of 200
    // give 900.
    const std::int64_t l = std::max({std::int64_t{a.gato_atraso}, std::int64_t{a.gato_atraso_fugiu},
                                     std::int64_t{a.latido_atraso} + a.latido_sorteio});
    recuar(e.animais.CatDelay, fino, l);
    recuar(e.animais.DogBarkDelay, fino, l);
  }
  recuar(e.animais.BirdDelay, relogio_tick(e),
         std::max(std::int64_t{a.passaro_atraso}, std::int64_t{a.passaro_atraso_saiu}));
}

// ---------------------------------------------------------------------------------------------
// The rules bundle

Resultado<Regras> carregar(const recursos::Recursos& recursos) {
  // The first loader that fails ends the load; its error is passed on and the partly filled bundle
  // is dropped.
  Regras r;
  // Order: quintal, inimigos, superficie, feromonios, ninho, amarela, baloes.
  auto quintal = rules::quintal::carregar_tabelas(recursos);
  if (!quintal) return falha(std::move(quintal.error()));
  r.quintal_tabelas = std::move(*quintal);
  auto inimigos = rules::inimigos::carregar_tabelas(recursos);
  if (!inimigos) return falha(std::move(inimigos.error()));
  r.inimigos_tabelas = std::move(*inimigos);
  auto superficie = rules::superficie::carregar_tabelas(recursos);
  if (!superficie) return falha(std::move(superficie.error()));
  r.superficie_tabelas = std::move(*superficie);
  auto feromonio = rules::feromonios::carregar_tabelas(recursos);
  if (!feromonio) return falha(std::move(feromonio.error()));
  r.feromonio_tabelas = std::move(*feromonio);
  auto ninho = rules::ninho::carregar_tabelas(recursos);
  if (!ninho) return falha(std::move(ninho.error()));
  r.ninho_tabelas = std::move(*ninho);
  auto amarela = rules::amarela::carregar_tabelas(recursos);
  if (!amarela) return falha(std::move(amarela.error()));
  r.amarela_tabelas = std::move(*amarela);
  auto baloes = rules::baloes::carregar_tabelas(recursos);
  if (!baloes) return falha(std::move(baloes.error()));
  r.baloes_tabelas = std::make_shared<const rules::baloes::TabelasBaloes>(std::move(*baloes));
  return r;
}

// The rule steps. Each one still marked pending leaves the state as it is.

void Regras::quintal(Estado& estado) {
  const AtrasosQuintal atrasos = atrasos_quintal(quintal_tabelas.regras);
  // Must come before the yard step, which gets the same two clocks.
  recuar_temporizadores(estado, atrasos);
  rules::quintal::passo_quintal(estado, quintal_tabelas, amarela_tabelas,
                                inimigos_tabelas.regras.aranha_agonia, relogio_tick(estado),
                                relogio_fino(estado, atrasos.mac_por_tick));
}
void Regras::agua(Estado& estado) {
  rules::quintal::passo_agua(estado, quintal_tabelas);
}
void Regras::formigas_leao(Estado& estado) {
  rules::inimigos::passo_formigas_leao(estado, inimigos_tabelas, amarela_tabelas);
}
void Regras::aranha(Estado& estado) {
  // Without a generation the step receives an empty span. Otherwise the span only views
  // geracao->senos, which must outlive the call.
  rules::inimigos::passo_aranha(
      estado, inimigos_tabelas, amarela_tabelas,
      geracao ? std::span<const std::int16_t>(geracao->senos) : std::span<const std::int16_t>{});
}
void Regras::lagarta(Estado& estado) {
  rules::inimigos::passo_lagarta(estado, inimigos_tabelas);
}
void Regras::superficie(Estado& estado) {
  rules::superficie::passo_superficie(estado, superficie_tabelas, feromonio_tabelas,
                                      amarela_tabelas);
}
void Regras::espalhar_comida(Estado& estado, std::int32_t n, bool avisar) {
  if (avisar) estado.empurrar_som(superficie_tabelas.sons.comida_nova);
  // The namespace is spelled out because the plain name would find this member function instead. A
  // null pointer stands for no generation.
  regras::espalhar_comida(estado, geracao ? &*geracao : nullptr, n);
}
void Regras::estrategia(Estado& estado) {
  regras::estrategia(estado, superficie_tabelas);
}
void Regras::lider_vermelha(Estado& estado) {
  rules::superficie::passo_lider_vermelha(estado, superficie_tabelas);
}
void Regras::atualizar_mapas(Estado& estado, std::uint8_t fase) {
  rules::superficie::atualizar_mapas_cheiro(estado, fase, feromonio_tabelas.regras);
}
void Regras::ninho(Estado& estado, std::uint8_t colonia) {
  rules::ninho::passo_ninho(estado, ninho_tabelas, amarela_tabelas, colonia);
}
void Regras::amarela(Estado& estado) {
  rules::amarela::passo_amarela(estado, amarela_tabelas);
}
void Regras::movimento_amarela(Estado& estado) {
  rules::amarela::passo_movimento_amarela(estado, amarela_tabelas);
}
void Regras::conselhos(Estado& estado) {
  // Passes the same clock scale that the yard step uses for its fine clock.
  passo_conselhos(estado, quintal_tabelas.conselhos, amarela_tabelas, marca_licao,
                  janelas_na_frente, atrasos_quintal(quintal_tabelas.regras).mac_por_tick);
}

}  // namespace engine::rules::regras
