/*
 * Builds a running game and keeps its view, pause state and status strip in step with the rules'
 * state. A game is made by nova and opened by iniciar; after that, notices closed by the player or
 * by their animation let the pending events run, which in turn may queue more notices. A pause
 * that is waiting takes effect once the notice queue is empty. Strip texts are timed by
 * contagem_ticks, while the rules' own waits use tickcount_estado, and the two clocks count in
 * different units.
 */
#include "core/partida/partida.hpp"

#include <algorithm>

#include "rules/conselhos.hpp"

namespace engine::core::partida {

namespace {

// Keeps the low 16 bits, so an out-of-range value wraps instead of being clamped: 40000 becomes
// -25536.
std::int16_t i16(std::int32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace

Partida Partida::nova(Estado estado, VistaEdicao vista, Regras regras,
                      ConfigSimulacao config_simulacao, ConfigPartida config,
                      ConfigAvisos config_avisos) {
  Partida p;
  // The tickcount starts no lower than the stamps saved in the state: with stamps 500, 1200 and 0
  // it starts at 1200. This must be read before `estado` is moved from below.
  p.ritmo.base_tickcount = std::max({std::int32_t{0}, estado.menino.BoyMsgCnt,
                                     estado.animais.CatDelay, estado.animais.DogBarkDelay});
  p.avisos = Avisos(std::move(config_avisos));
  p.regras = std::move(regras);
  p.estado = std::move(estado);
  p.config_simulacao = std::move(config_simulacao);
  p.config = std::move(config);
  p.vista = vista;
  p.trapacas.tabelas = rules::trapacas::EMBUTIDAS();
  p.comandos.funcoes_botoes = p.config.botoes_usuario.funcoes;
  if (p.config.botoes_usuario_quintal) {
    p.comandos.funcoes_botoes_quintal = p.config.botoes_usuario_quintal->funcoes;
  }
  p.escrever_vista_no_estado();
  return p;
}

// The order matters: the events are run first, since they may queue notices. With a notice queued
// the pause is only marked, and aplicar_pausa_pendente carries it out later; otherwise the game
// pauses here.
void Partida::iniciar() {
  regras.marca_licao.marca = 300;
  estado.ultimo_total_vermelhas = 1;
  escrever_vista_no_estado();
  rules::estado::censo(estado);
  mover_eventos_para_pendencias();
  processar_pendencias();
  avisar_amarela();
  if (!avisos.fila.empty()) {
    andamento.pausa_pendente = true;
  } else {
    estado.GamePaused = 1;
    mostrar_texto_pausa();
  }
  tela.redesenhar = true;
}

std::pair<std::uint64_t, std::uint64_t> Partida::contagem_ticks() const {
  const std::uint64_t d = std::max<std::uint64_t>(avisos.config.ms_por_tickcount, 1);
  return {ritmo.relogio_ms / d, ritmo.relogio_ms % d};
}

// Grows in steps of 3 for each full 55 ms: at 1000 ms, 1000 / 55 is 18, so 54 is added to the
// base.
std::uint32_t Partida::tickcount_estado() const {
  return static_cast<std::uint32_t>(ritmo.base_tickcount) +
         static_cast<std::uint32_t>(3 * (ritmo.relogio_ms / 55));
}

void Partida::escrever_vista_no_estado() {
  auto& v = estado.vista_mapa;
  const std::int16_t plano = i16(vista.plano);
  // The map mode is reset only when the plane changes; on the same plane the mode already chosen
  // stays. The comparison needs the old MapPlane, so it comes before the assignment.
  if (plano != v.MapPlane) v.MapMode = plano;
  v.MapPlane = plano;
  v.MapPnt = {i16(vista.x), i16(vista.y)};
  estado.baloes.largura_vista = i16(vista.colunas);
  estado.baloes.altura_vista = i16(vista.linhas);
  const auto ponto = [&](std::size_t i) {
    return rules::estado::Ponto{i16(vista.pontos[i].x), i16(vista.pontos[i].y)};
  };
  v.AMapPnt = ponto(1);
  v.YMapPnt = ponto(0);
  estado.colonia_preta.MapPnt = ponto(2);
  estado.colonia_vermelha.MapPnt = ponto(3);
}

// Brings back only the four stored points, in the index order escrever_vista_no_estado uses; the
// view's current plane and origin are left alone.
void Partida::ler_vista_do_estado() {
  const auto ponto = [](rules::estado::Ponto p) { return edicao::PontoVista{p.x, p.y}; };
  vista.pontos[0] = ponto(estado.vista_mapa.YMapPnt);
  vista.pontos[1] = ponto(estado.vista_mapa.AMapPnt);
  vista.pontos[2] = ponto(estado.colonia_preta.MapPnt);
  vista.pontos[3] = ponto(estado.colonia_vermelha.MapPnt);
}

void Partida::centrar_mapa(std::int16_t plano, std::int16_t x, std::int16_t y) {
  if (estado.CurGameType == 3) {
    bipar_recusa();
    return;
  }
  if (plano > 0 && plano == vista.plano) tela.alternancia_mapa = false;
  // Or-ed in, so that a redraw already asked for is not lost when the view did not move.
  tela.redesenhar |= vista.mostrar_ponto(plano, x, y);
  escrever_vista_no_estado();
}

// Any tool other than 10, 11 or -1 leaves the strip as it is. The text has no duration.
void Partida::mostrar_texto_pausa() {
  const auto& f = avisos.config.faixa;
  std::uint64_t indice = 0;
  switch (estado.CurGameTool) {
    case 10:
      indice = f.ferramenta_troca;
      break;
    case 11:
      indice = f.ferramenta_alvo;
      break;
    case -1:
      indice = f.pausado;
      break;
    default:
      return;
  }
  avisos.definir_texto_faixa(avisos::TextoFaixa::Lista{f.lista, indice}, std::nullopt,
                             contagem_ticks().first);
}

// The first matching test wins, so a lower number takes precedence. With option 4 off the strip is
// not touched at all, not even to clear leftovers.
void Partida::avisar_amarela() {
  if (estado.OptionStates[4] == 0) return;
  const std::uint64_t agora = contagem_ticks().first;
  const auto& c = regras.quintal_tabelas.conselhos;
  const auto& a = estado.amarela;
  const auto& preta = estado.colonia_preta;
  std::uint64_t k = 0;
  if (a.MeMode == 0 && a.MeHealth < c.saude_critica) {
    k = 0;
  } else if (a.MeMode == 0 && a.MeHealth < a.MeWarnHealth) {
    k = 1;
  } else if (preta.Health < estado.BlkWarnHealth) {
    k = 2;
  } else if (preta.PopT > preta.TilesDug) {
    // More ants than dug tiles: with PopT 50 and TilesDug 40 the warning is 4. It is 3 only while
    // nothing is dug, MeMode is 0 and no nest is started.
    k = preta.TilesDug != 0 || a.MeMode != 0 || a.MeNestStarted != 0 ? 4 : 3;
  } else {
    // Nothing to warn about: the pause text on an empty strip, and no untimed leftover.
    if (!avisos.texto_faixa(agora)) {
      if (estado.GamePaused != 0) mostrar_texto_pausa();
    } else if (estado.GamePaused == 0 && !avisos.prazo_faixa) {
      avisos.limpar_faixa();
    }
    return;
  }
  // Warning 0 is written over any text; the others only on an empty strip.
  if (k != 0 && avisos.texto_faixa(agora)) return;
  avisos.definir_texto_faixa(avisos::TextoFaixa::Lista{c.lista, k},
                             avisos.config.faixa.duracao_conselho, agora);
}

void Partida::aplicar_pausa_pendente() {
  if (!andamento.pausa_pendente || !avisos.fila.empty()) return;
  andamento.pausa_pendente = false;
  estado.GamePaused = 1;
  mostrar_texto_pausa();
  tela.redesenhar = true;
}

std::uint8_t Partida::fechar_aviso() {
  tela.redesenhar = true;
  const std::uint8_t tipo = avisos::tipo(avisos.fechar_atual());
  // Run before the pending pause is tried, because these events may queue another notice, which
  // holds the pause back further.
  if (tipo != 255) processar_pendencias();
  auto& m = regras.marca_licao;
  // A lesson's wait is counted from the closing of the notice, not from when it appeared.
  if (m.ativa != 0) {
    m.ativa = 0;
    m.marca =
        rules::regras::marca_de_espera(static_cast<std::int64_t>(m.espera), tickcount_estado());
  }
  aplicar_pausa_pendente();
  return tipo;
}

void Partida::definir_pausa(bool pausar) {
  if (!pausar && (estado.CurGameTool == 10 || estado.CurGameTool == 11)) estado.CurGameTool = -1;
  estado.GamePaused = pausar ? 1 : 0;
  if (pausar) {
    mostrar_texto_pausa();
  } else {
    avisos.limpar_faixa();
  }
  tela.redesenhar = true;
}

std::uint8_t Partida::avancar_avisos() {
  tela.redesenhar = true;
  const std::uint8_t tipo = avisos::tipo(avisos.avancar_animacoes(contagem_ticks().first));
  for (Evento& e : avisos.pedidos) filas.pedidos.push_back(std::move(e));
  avisos.pedidos.clear();
  if (tipo != avisos::TIPO_NENHUM) {
    processar_pendencias();
    aplicar_pausa_pendente();
  }
  return tipo;
}

void Partida::bipar_recusa() {
  if (const auto& erro = tabelas_amarela().sons.erro) filas.pedidos.push_back(Evento::som(*erro));
}

void Partida::escrever_faixa(std::string texto, std::uint64_t duracao) {
  avisos.definir_texto_faixa(avisos::TextoFaixa::Literal{std::move(texto)}, duracao,
                             contagem_ticks().first);
}

// For the list {4, 2, 0}, speed 1 gives 2, while speeds 2, 9 and -1 all reach the last entry, 0,
// and give 1. The result is never 0.
std::uint32_t entrada_por_velocidade(const std::vector<std::uint32_t>& lista,
                                     std::int32_t velocidade) {
  if (lista.empty()) return 1;
  const std::uint32_t v = velocidade >= 0 && static_cast<std::size_t>(velocidade) < lista.size()
                              ? lista[static_cast<std::size_t>(velocidade)]
                              : lista.back();
  return v == 0 ? 1 : v;
}

}  // namespace engine::core::partida
