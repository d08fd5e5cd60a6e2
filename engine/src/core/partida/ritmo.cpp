// Wall time to timer periods, periods to ticks, and the tick with what surrounds it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "core/partida/partida.hpp"
#include "core/regras_com_mods.hpp"
#include "rules/troca_patch.hpp"

namespace engine::core::partida {

namespace {

// Data files may ask for any number of periods or loops; these keep one call of avancar short
// whatever they say (the shipped values stay far below them).
constexpr std::uint32_t LIMITE_PERIODOS_POR_AVANCO = 1000;
// Applied to the loop count of both pacing modes in avancar_periodo.
constexpr std::uint32_t LIMITE_VOLTAS_POR_PERIODO = 1000;
// Checked between periods, so one call can pass it by the last period's loops: 4999 ticks plus
// 1000 more at most. It also bounds the ticks that mods request.
constexpr std::uint32_t LIMITE_TICKS_POR_AVANCO = 5000;

// Adding in 64 bits avoids signed overflow, and the result stops at 2147483647. No lower bound is
// needed because b is unsigned.
std::int32_t soma_saturada(std::int32_t a, std::uint32_t b) {
  const std::int64_t s = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(s, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Rounds the interval up to a multiple of the timer resolution: 50 ms at a resolution of 16 gives
// 4 steps, 64 ms. Both inputs are raised to at least 1, so the result is not 0 and
// avancar_periodos can divide by it.
std::uint64_t Partida::periodo_ms() const {
  const auto& r = config.relogio;
  const std::uint64_t i =
      std::max<std::uint64_t>(sessao.foco ? r.intervalo_mensagem_ms : r.intervalo_sem_foco_ms, 1);
  const std::uint64_t res = std::max<std::uint64_t>(r.resolucao_timer_ms, 1);
  return (i + res - 1) / res * res;
}

void Partida::rodar_regras() {
  // The step hooks cost nothing unless an enabled mod defines one; the choice holds for the
  // whole tick, even when its hooks switch the mod off.
  if (mods.scripts && mods.motor && mods.scripts->algum_ativo_com_passo()) {
    RegrasComMods passos(regras, *mods.scripts, *mods.motor);
    rules::regras::tick(passos, estado);
    // Actions asked for by the step hooks take effect only after the rules have finished the tick.
    aplicar_acoes_mods();
  } else {
    rules::regras::tick(regras, estado);
  }
}

// While the edit window is open the state carries the live view, built once from the rules'
// tables and given the view's size and the animation clock on every tick; closed, it is removed.
void Partida::anexar_vista_viva() {
  if (!sessao.janela_edicao_aberta) {
    estado.contexto_tick.reset();
    return;
  }
  estado.baloes.largura_vista = static_cast<std::int16_t>(vista.colunas);
  estado.baloes.altura_vista = static_cast<std::int16_t>(vista.linhas);
  if (!estado.contexto_tick) {
    rules::estado::Estado::VistaViva nova;
    nova.tabelas_baloes = regras.baloes_tabelas;
    nova.dx8 = regras.amarela_tabelas.dx8;
    nova.dy8 = regras.amarela_tabelas.dy8;
    estado.contexto_tick = std::move(nova);
  }
  auto& v = *estado.contexto_tick;
  v.largura = vista.colunas;
  v.altura = vista.linhas;
  // One animation step lasts 55 ms, so 1100 ms gives 20. contexto_animacao divides the same way,
  // which keeps both clocks equal within a tick.
  v.tempo = static_cast<std::uint32_t>(ritmo.relogio_ms / 55);
}

// The view, the clock and the first hook's changes enter the state before the copy is taken, so a
// repeated tick starts from them without running that hook again. The tick ends in concluir_tick,
// or stops halfway when the rules ask for another colony.
void Partida::tick() {
  if (mods.scripts) mods.scripts->abrir_janela_de_acoes();
  escrever_vista_no_estado();
  estado.relogio = tickcount_estado();
  chamar_gancho_e_aplicar(Gancho::antes_do_tick);
  anexar_vista_viva();
  // A reference to the spare copy, whose memory is reused from tick to tick. It is allocated again
  // only after a choice has moved it into copia_pre_tick.
  std::unique_ptr<CopiaPreTick>& copia = andamento.copia_reserva;
  // Copying the whole state is costly, so it is done only under these conditions, and only then is
  // the choice event looked for.
  const bool copiar = estado.CurGameType == 2 && estado.colonia_preta.ColonyTotal > 1;
  if (copiar) {
    if (!copia) copia = std::make_unique<CopiaPreTick>();
    // This mark lives in the rules rather than in the state, so it has to be saved separately.
    copia->marca_licao = regras.marca_licao;
    copia->estado = estado;
    copia->indice = 0;
  }
  rodar_regras();
  if (copiar) {
    auto& ev = estado.eventos;
    const auto it = std::find_if(ev.begin(), ev.end(), [](const Evento& e) {
      return e.de_tipo(rules::estado::TipoEvento::escolher_colonia);
    });
    if (it != ev.end()) {
      // With events A, B, choice, C the index is 2: A, B and the choice are delivered now and C is
      // dropped. The repeated tick later discards its first 2 events, so A and B are not delivered
      // twice.
      copia->indice = static_cast<std::uint64_t>(it - ev.begin());
      ev.erase(it + 1, ev.end());
      andamento.copia_pre_tick = std::move(copia);
      ler_vista_do_estado();
      mover_eventos_para_pendencias();
      processar_pendencias();
      // The closing hook, the counters and the balloons are left to repetir_tick_com_patch, which
      // calls concluir_tick for this same tick.
      return;
    }
  }
  concluir_tick();
}

// The hook comes first so that events it adds leave with this tick. The view is read back before
// the events run, as one of them may centre the map.
void Partida::concluir_tick() {
  chamar_gancho_e_aplicar(Gancho::depois_do_tick);
  ler_vista_do_estado();
  mover_eventos_para_pendencias();
  processar_pendencias();
  avisar_amarela();
  animar_baloes();
  ++ritmo.ticks_desde_redesenho;
  ++ritmo.ticks_totais;
  const auto& r = config.relogio;
  const std::uint32_t d = entrada_por_velocidade(r.redesenho_mapa_a_cada, estado.GameSpeed);
  bool devido = ritmo.ticks_desde_redesenho % d == 0;
  // Without focus both counters must agree: with d at 2, a second divisor of 3 and counters in
  // step, every sixth tick is due.
  if (!sessao.foco)
    devido =
        devido && ritmo.ticks_totais % std::max<std::uint32_t>(r.redesenho_sem_foco_a_cada, 1) == 0;
  tela.redesenhar |= devido;
  if (devido && sessao.janela_mapa_aberta) {
    // Behind other windows the map is redrawn on every second due tick: the first only flips the
    // switch, the second redraws. On top, or at speed 3, it is redrawn on each one.
    if (sessao.janela_mapa_no_topo || estado.GameSpeed == 3) {
      tela.alternancia_mapa = false;
      tela.redesenhar_mapa = true;
    } else {
      tela.redesenhar_mapa |= tela.alternancia_mapa;
      tela.alternancia_mapa = !tela.alternancia_mapa;
    }
  }
}

rules::baloes::ContextoAnimacao Partida::contexto_animacao() const {
  rules::baloes::ContextoAnimacao c;
  // The mower's sound, which the animation step plays while the boy mows.
  if (const auto som = regras.quintal_tabelas.sons.cortador) {
    c.som_presente = 1;
    c.som = *som;
  }
  c.tempo = static_cast<std::uint32_t>(ritmo.relogio_ms / 55);
  const bool na_frente = sessao.foco && sessao.janela_edicao_no_topo;
  // Nothing is seen while minimized; the edit window shows rain, swarms and balloons, every
  // working step while in front with focus, every second one otherwise.
  c.parado = sessao.minimizada ? 1 : 0;
  c.chuva_e_revoada = sessao.janela_edicao_aberta ? 1 : 0;
  c.chuva_sempre = na_frente ? 1 : 0;
  c.baloes = sessao.janela_edicao_aberta ? 1 : 0;
  c.baloes_sempre = na_frente ? 1 : 0;
  const auto& a = estado.aranha;
  // The view counts cells of 16 units and the spider's position counts units: x at 10 with 20
  // columns covers 160 to 480, both ends included. The 64-bit arithmetic keeps the products from
  // overflowing.
  const std::int64_t x0 = std::int64_t{vista.x} * 16;
  const std::int64_t y0 = std::int64_t{vista.y} * 16;
  c.aranha_na_vista = (vista.plano == 0 || vista.plano == 1) && a.SpidOn != 0 && x0 <= a.SpidX &&
                              a.SpidX <= x0 + std::int64_t{vista.colunas} * 16 && y0 <= a.SpidY &&
                              a.SpidY <= y0 + std::int64_t{vista.linhas} * 16
                          ? 1
                          : 0;
  return c;
}

void Partida::animar_baloes() {
  // Without balloon tables there is nothing to animate with, and the whole step is skipped.
  if (!regras.baloes_tabelas) return;
  const auto& t = regras.amarela_tabelas;
  rules::baloes::animar(estado, contexto_animacao(), andamento.contadores_baloes,
                        *regras.baloes_tabelas, t.dx8, t.dy8);
}

// Rewinds to the copy made by tick(), attaches the chosen x and y, runs the rules again and then
// finishes the tick. Moving the copy out means a second call for the same choice returns
// SemEfeito.
ResultadoRepeticao Partida::repetir_tick_com_patch(std::int16_t x, std::int16_t y) {
  std::unique_ptr<CopiaPreTick> copia = std::move(andamento.copia_pre_tick);
  if (!copia) return SemEfeito{};
  if (!regras.geracao) return std::string("generation tables not loaded (patch change)");
  // The state must be restored before the request is attached, since this assignment replaces the
  // whole state.
  estado = std::move(copia->estado);
  regras.marca_licao = copia->marca_licao;
  namespace tp = rules::troca_patch;
  estado.contexto_troca = rules::estado::Anexo::de(
      tp::PedidoTrocaPatch{config_simulacao.atrasos_velocidade, config_simulacao.inicial,
                           &*regras.geracao, x, y, std::nullopt});
  rodar_regras();
  std::optional<tp::PedidoTrocaPatch> pedido;
  // The request, now holding any result the rules wrote, is taken out before the attachment is
  // released.
  if (auto* p = estado.contexto_troca.como<tp::PedidoTrocaPatch>()) pedido = std::move(*p);
  estado.contexto_troca.soltar();
  auto& ev = estado.eventos;
  // These events were already delivered by the first run. The min guards against a repeat that
  // produced fewer of them.
  ev.erase(ev.begin(), ev.begin() + static_cast<std::ptrdiff_t>(
                                        std::min<std::uint64_t>(ev.size(), copia->indice)));
  // Lifts the hold on livre(), so concluir_tick can process the events of the repeated tick.
  andamento.escolha_pendente = false;
  // This error stands unless the rules filled in a result.
  ResultadoRepeticao saida = std::string("the repeated tick did not reach _SpecialXfer");
  if (pedido && pedido->resultado) {
    if (const auto& r = *pedido->resultado; r) {
      saida = *r;
      // A swap that really happened (Trocou inside Trocou) centres the view on the yellow ant.
      const auto* troca = std::get_if<ResultadoTroca>(&r->variante);
      if (troca && std::holds_alternative<ResultadoTroca::Trocou>(troca->variante)) {
        // Pushed after the erase, which would otherwise count it among the old events, and before
        // concluir_tick collects the queue.
        estado.empurrar_evento(Evento::centralizar_na_amarela(
            estado.amarela.MePlane, estado.amarela.MeLocX, estado.amarela.MeLocY));
      }
    } else {
      saida = r.error();
    }
  }
  concluir_tick();
  tela.redesenhar = true;
  return saida;
}

// Returns the periods and the ticks that ran. The clock moves first, even while the game is held,
// because animations and notices are timed by it.
std::pair<std::uint32_t, std::uint32_t> Partida::avancar(std::uint64_t ms) {
  ritmo.relogio_ms = engine::soma_saturada(ritmo.relogio_ms, ms);
  if (!mapa.animacoes.empty()) {
    avancar_animacao(ms);
    return {0, 0};
  }
  // Events left behind by an earlier call, by a hold or an empty marker, get another chance before
  // time is turned into periods.
  if (!filas.pendencias.empty()) processar_pendencias();

  const auto visivel = [this] {
    return std::tuple(avisos.fila.size(), avisos.animacao, avisos.animacao_aberta,
                      avisos.sobreposta_mostrada);
  };
  // Comparing what is visible before and after limits the redraw to real changes in the notices.
  const auto antes = visivel();
  if (avisos.avancar(contagem_ticks().first)) {
    tela.redesenhar = true;
    processar_pendencias();
    aplicar_pausa_pendente();
  }
  tela.redesenhar |= antes != visivel();
  for (Evento& e : avisos.pedidos) filas.pedidos.push_back(std::move(e));
  avisos.pedidos.clear();

  // The events processed above may have started an animation, and then this call's time must not
  // run periods under it.
  if (!mapa.animacoes.empty()) return {0, 0};
  return avancar_periodos(ms);
}

// A map animation plays: no period runs; the last frame stays once the sequences are over.
void Partida::avancar_animacao(std::uint64_t ms) {
  const std::uint64_t espera_antes = ritmo.espera_ms;
  // The wait covers the running time of the queued sequences and stops at 0 instead of wrapping.
  ritmo.espera_ms = ritmo.espera_ms - std::min(ritmo.espera_ms, ms);
  std::uint64_t c = ritmo.relogio_ms - std::min(ritmo.relogio_ms, ritmo.inicio_animacao_ms);
  std::optional<std::pair<std::uint64_t, std::uint64_t>> atual;
  for (std::size_t s = 0; s < mapa.animacoes.size(); ++s) {
    const auto& a = mapa.animacoes[s];
    const std::uint64_t f =
        a.quadros.empty() ? 0 : static_cast<std::uint64_t>(a.quadros.size() - 1) * a.espera_ms;
    // The same walk as in quadro_animacao, but it keeps only the sequence and frame numbers, so a
    // redraw is asked for just when the frame changes.
    if (c < f) {
      atual =
          std::pair<std::uint64_t, std::uint64_t>{s, c / std::max<std::uint64_t>(a.espera_ms, 1)};
      break;
    }
    c -= f;
  }
  // The animation ends when the walk finds no frame or this step uses up the wait: with 400 ms
  // left, a step of 400 ends it and one of 399 does not.
  if (atual && espera_antes > ms) {
    if (mapa.quadro_mostrado != atual) {
      mapa.quadro_mostrado = atual;
      tela.redesenhar = true;
    }
  } else {
    const AnimacaoMapa& ultima = mapa.animacoes.back();
    mapa.plano_instantaneo = static_cast<std::uint16_t>(ultima.plano);
    mapa.quadro_instantaneo.reset();
    // The last frame is copied before the queue is cleared, because the reference to it dies with
    // the queue. It stays on the map while events remain to be processed.
    if (!ultima.quadros.empty()) mapa.quadro_instantaneo = ultima.quadros.back();
    mapa.animacoes.clear();
    mapa.quadro_mostrado.reset();
    tela.redesenhar = true;
    processar_pendencias();
  }
  // Time spent on the animation must not turn into a burst of catch-up periods.
  ritmo.acumulado_ms = 0;
}

// Wall time into timer periods, each running its loops, unless something holds the game.
std::pair<std::uint32_t, std::uint32_t> Partida::avancar_periodos(std::uint64_t ms) {
  const auto fim_do_periodo = [this] {
    ritmo.acumulado_ms = 0;
    ritmo.em_periodo = false;
    ritmo.mensagens_total = ritmo.voltas_total = ritmo.mensagens_atrasadas = 0;
  };
  // Time that passes under a hold is discarded, so the game does not leap ahead once the player
  // answers.
  if (!avisos.fila.empty() || andamento.escolha_pendente || sessao.retencao ||
      !filas.pendencias.empty()) {
    fim_do_periodo();
    return {0, 0};
  }
  const std::uint64_t w = ritmo.espera_ms;
  ritmo.espera_ms = w - std::min(w, ms);
  // A wait of 300 ms with a step of 100 leaves 200 and runs nothing. A wait of 30 leaves 70 ms of
  // that step to count towards periods.
  if (w > ms) return {0, 0};
  if (mods.ticks_pedidos > 0) return {0, avancar_ticks_pedidos()};

  const std::uint64_t p = periodo_ms();
  ritmo.acumulado_ms = engine::soma_saturada(ritmo.acumulado_ms, ms - std::min(w, ms));
  // With periods of 64 ms, 200 ms gives 3 periods and keeps 8 ms. The remainder is taken before
  // the cap below, so periods above the cap are lost, not postponed.
  std::uint64_t k = ritmo.acumulado_ms / p;
  ritmo.acumulado_ms %= p;
  k = std::min<std::uint64_t>(
      {k, config.relogio.max_mensagens_por_avanco, LIMITE_PERIODOS_POR_AVANCO});
  std::uint32_t ticks = 0;
  for (std::uint32_t i = 1; i <= k; ++i) {
    ticks += avancar_periodo();
    // A tick started a wait: the remaining periods of this call are given up and i reports those
    // that ran.
    if (ritmo.espera_ms != 0) {
      ritmo.acumulado_ms = 0;
      return {i, ticks};
    }
    if (!filas.pendencias.empty() || !avisos.fila.empty()) {
      fim_do_periodo();
      tela.redesenhar = true;
      return {i, ticks};
    }
    if (ticks >= LIMITE_TICKS_POR_AVANCO) {
      ritmo.acumulado_ms = 0;
      return {i, ticks};
    }
  }
  return {static_cast<std::uint32_t>(k), ticks};
}

std::uint32_t Partida::avancar_periodo() {
  // A period whose loops all ran leaves em_periodo set, and the next call then counts as late
  // instead of starting afresh. With one loop per period, the second and third calls are late, the
  // third ends the period, and the fourth starts a new one.
  if (ritmo.em_periodo) {
    ++ritmo.mensagens_atrasadas;
  } else {
    if (sessao.minimizada && estado.GamePaused == 0 && estado.IsGameOver == 0)
      estado.avancar_srand1();
    ritmo.periodos_desde_tick = soma_saturada(ritmo.periodos_desde_tick, 1);
    ritmo.mensagens_total = ritmo.voltas_total = ritmo.mensagens_atrasadas = 0;
    ritmo.em_periodo = true;
  }
  const auto& r = config.relogio;
  std::int32_t s = estado.GameSpeed;
  // The cap can only slow the game: speed 3 with a cap of 1 becomes 1, while speed 0 stays 0.
  if (!sessao.foco && r.sem_foco_velocidade) s = std::min<std::int32_t>(s, *r.sem_foco_velocidade);

  std::uint64_t n = 0;
  const auto& rv = r.ritmo_velocidades;
  const bool proporcional = s >= 0 && rv.modo == ::engine::partida::ModoRitmo::proporcional &&
                            static_cast<std::size_t>(s) < rv.multiplicadores.size() &&
                            rv.multiplicadores[static_cast<std::size_t>(s)].has_value();
  if (proporcional) {
    const double m = *rv.multiplicadores[static_cast<std::size_t>(s)];
    // h is the ticks owed per period: 50 ms at multiplier 1.5 and 10 ticks a second gives 0.75.
    // The balances run 0.75, 1.5, 1.25, so the first period has no tick and the next two have one
    // each. The ceiling of 3h + 1, here 3.25, limits the debt that can build up.
    const double h = static_cast<double>(periodo_ms()) * (m * rv.ticks_por_segundo_normal) / 1000.0;
    const double teto = 3 * h + 1;
    ritmo.fracao_ticks =
        std::isnan(teto) ? ritmo.fracao_ticks + h : std::min(ritmo.fracao_ticks + h, teto);
    // A balance that is not a number (from odd multipliers) would stop the game for good.
    if (std::isnan(ritmo.fracao_ticks)) ritmo.fracao_ticks = 0;
    const double piso = std::floor(ritmo.fracao_ticks);
    // Converting a double outside the integer's range is undefined, so it is bounded before the
    // cast.
    n = piso <= 0 ? 0 : piso >= 4294967295.0 ? 4294967295u : static_cast<std::uint64_t>(piso);
    if (n == 0) return 0;
  } else {
    // Clears the balance so that a later return to proportional pacing does not start with an old
    // debt.
    ritmo.fracao_ticks = 0;
    n = entrada_por_velocidade(r.voltas_por_periodo, s);
  }
  n = std::min<std::uint64_t>(n, LIMITE_VOLTAS_POR_PERIODO);

  // A notice already open at the start must not stop the loops after each tick; only a new one
  // does.
  const bool aviso_no_inicio = !avisos.fila.empty();
  std::uint32_t contagem = 0;
  const auto fim_do_periodo = [this] {
    ritmo.em_periodo = false;
    ritmo.mensagens_total = ritmo.voltas_total = ritmo.mensagens_atrasadas = 0;
  };
  for (std::uint64_t volta = 0; volta < n; ++volta) {
    // The counter skips 0 when it wraps around.
    if (++estado.periodos == 0) estado.periodos = 1;
    // Each loop pays for one tick, even when a pause or the speed's delay keeps the tick from
    // running.
    if (proporcional) ritmo.fracao_ticks -= 1;
    bool pode = estado.GamePaused == 0 || (estado.amarela.MeMoveMe != 0 && estado.CurGameTool <= 9);
    const auto& atrasos = config_simulacao.atrasos_velocidade;
    if (s >= 0 && static_cast<std::size_t>(s) < atrasos.size()) {
      const std::int16_t a = atrasos[static_cast<std::size_t>(s)];
      // A delay of 3 needs 3 periods since the last tick; values below 1 mean no delay.
      if (a >= 1 && ritmo.periodos_desde_tick < a) pode = false;
    }
    if (pode) {
      ritmo.periodos_desde_tick = 0;
      tick();
      ++contagem;
      const bool parar = ritmo.espera_ms != 0 ||
                         (aviso_no_inicio ? !filas.pendencias.empty()
                                          : !filas.pendencias.empty() || !avisos.fila.empty());
      if (parar) {
        fim_do_periodo();
        return contagem;
      }
    }
    // Late periods also count towards the delay, and zeroing them afterwards ensures that each is
    // added once.
    ritmo.periodos_desde_tick = soma_saturada(ritmo.periodos_desde_tick, ritmo.mensagens_atrasadas);
    ritmo.mensagens_total += ritmo.mensagens_atrasadas;
    ritmo.mensagens_atrasadas = 0;
    ++ritmo.voltas_total;
    if (ritmo.mensagens_total > 2 || (ritmo.mensagens_total == 2 && ritmo.voltas_total > 2)) {
      ritmo.em_periodo = false;
      return contagem;
    }
    if (sessao.mensagem_chegou) {
      // The flag is used up here: it ends one period, after the loop in which it was seen.
      sessao.mensagem_chegou = false;
      ritmo.em_periodo = false;
      return contagem;
    }
  }
  return contagem;
}

std::uint32_t Partida::avancar_ticks_pedidos() {
  // While this is set, executar_pendencia drops map animations, so the ticks run without waiting
  // for them.
  mods.executando_pedidos = true;
  // Setting the maximum at 4 allows 200 ticks per call, and 5000 is reached at 100. Requests
  // beyond that remain for later calls.
  const std::uint64_t maximo = std::min<std::uint64_t>(
      50ull * std::max<std::uint32_t>(config.relogio.max_mensagens_por_avanco, 1),
      LIMITE_TICKS_POR_AVANCO);
  const std::uint64_t n = std::min<std::uint64_t>(maximo, mods.ticks_pedidos);
  std::uint32_t feitos = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    if (mods.ticks_pedidos == 0) break;
    // Game over or a notice cancels the remaining requests outright; they do not resume
    // afterwards.
    if (estado.IsGameOver != 0 || !avisos.fila.empty()) {
      mods.ticks_pedidos = 0;
      break;
    }
    tick();
    ++feitos;
    // The tick runs mod hooks that may change the count, so it is read again and not taken below
    // 0.
    mods.ticks_pedidos = mods.ticks_pedidos > 0 ? mods.ticks_pedidos - 1 : 0;
  }
  mods.executando_pedidos = false;
  tela.redesenhar = true;
  return feitos;
}

}  // namespace engine::core::partida
