/*
 * Carries out the yellow ant's death and its return in another body. A death puts down the load,
 * plays the animation its cause calls for, counts the loss, clears the cell and then searches the
 * ant lists for a new body; if none is found, the game type decides between game over and another
 * colony. Animations run at once on the real state, one snapshot per frame, and are queued as one
 * event, after which the ant's fields are restored. Outside operations are reached through
 * OperacoesMorte, and the overloads without that parameter pass the real ones.
 */
#include "rules/amarela/morte.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/rota.hpp"
#include "rules/baloes.hpp"
#include "rules/troca_patch.hpp"

namespace engine::rules::amarela {

namespace {

using estado::BlocoAmarela;
using estado::EntradaFormiga;
using estado::Estado;
using estado::Evento;
using estado::Instantaneo;
using estado::TipoEvento;

// The type a dead queen takes when she is reborn from the brood.
constexpr std::int16_t TIPO_OPERARIA = 16;

// The squared distance is enough because results are only compared with each other; 64 bits keep
// the products from overflowing.
std::int64_t distancia2(std::int32_t x, std::int32_t y, std::int32_t ax, std::int32_t ay) {
  const std::int64_t dx = static_cast<std::int64_t>(ax) - x;
  const std::int64_t dy = static_cast<std::int64_t>(ay) - y;
  return dx * dx + dy * dy;
}

// Ticks of the game clock one frame stands for (55 ms each, rounded up).
std::uint32_t tiques_por_quadro(std::uint16_t ms) {
  // For example 110 ms gives 2 ticks and 111 ms gives 3, while 0 ms gives 0.
  return (static_cast<std::uint32_t>(ms) + 54u) / 55u;
}

// The seam's operations; an absent one does nothing (or puts nothing down).
void remarcar(const OperacoesMorte& ops, Estado& e, const TabelasAmarela& t) {
  if (ops.remarcar) ops.remarcar(e, t);
}
void baloes(const OperacoesMorte& ops, Estado& e) {
  if (ops.atualizar_baloes) ops.atualizar_baloes(e);
}
void posicionar(const OperacoesMorte& ops, Estado& e, const TabelasAmarela& t, std::int32_t plano,
                std::int32_t x, std::int32_t y, std::int32_t tipo, std::int32_t dir) {
  if (ops.posicionar_amarela) ops.posicionar_amarela(e, t, plano, x, y, tipo, dir);
}
void anunciar(const OperacoesMorte& ops, Estado& e) {
  if (ops.anunciar_posicao) ops.anunciar_posicao(e);
}
void avancar_tempo(const OperacoesMorte& ops, Estado& e, std::uint32_t t) {
  if (ops.avancar_tempo_vista) ops.avancar_tempo_vista(e, t);
}

// The frames of one animation: the state's queue is set aside while they are taken, so that the
// frame list goes out first and the events raised meanwhile follow it (in-tick frames left out).
class Quadros {
 public:
  // The old queue lives only in guardada_ until enviar puts it back, so each Quadros must end with
  // enviar or the earlier events are lost.
  explicit Quadros(Estado& e) : e_(e), guardada_(std::exchange(e.eventos, {})) {}
  Quadros(const Quadros&) = delete;
  Quadros& operator=(const Quadros&) = delete;

  // When the state returns no snapshot the frame is skipped, so the list may hold fewer frames
  // than the loop ran.
  void tirar(std::int32_t plano) {
    if (auto i = e_.tirar_instantaneo(plano)) quadros_.push_back(std::move(*i));
  }

  void enviar(std::int16_t codigo, std::int32_t plano, std::uint16_t espera_ms) {
    // One exchange restores the old queue and takes out what was raised during the frames. With A
    // queued before and a sound, a snapshot and a wait raised meanwhile, the result is A, the
    // animation, the sound, the wait.
    std::vector<Evento> coletados = std::exchange(e_.eventos, std::move(guardada_));
    empurrar_quadros(e_, codigo, static_cast<std::int16_t>(plano), espera_ms, std::move(quadros_));
    for (Evento& ev : coletados)
      if (!ev.de_tipo(TipoEvento::instantaneo)) e_.empurrar_evento(std::move(ev));
  }

 private:
  Estado& e_;
  std::vector<Evento> guardada_;
  std::vector<Instantaneo> quadros_;
};

// The crazy walker's next step toward its target: the closest passable neighbour, a free one
// before an occupied one; nothing when no neighbour gets closer.
std::optional<std::int32_t> passo_louco(const Estado& e, const TabelasAmarela& t,
                                        std::int32_t plano, std::int32_t x, std::int32_t y,
                                        std::int32_t ax, std::int32_t ay) {
  // Planes without grids give no step.
  const grade::Grade* terreno = e.terreno(plano);
  const grade::Grade* ocupantes = e.ocupantes(plano);
  if (terreno == nullptr || ocupantes == nullptr) return std::nullopt;
  // Starting from the present distance means that a step must bring the walker strictly closer, so
  // it cannot wander back and forth around one target.
  std::int64_t melhor = distancia2(x, y, ax, ay);
  std::optional<std::int32_t> livre;
  std::optional<std::int32_t> bloqueada;
  for (std::int32_t i = 0; i < 8; ++i) {
    const std::int32_t nx = x + t.dx8[static_cast<std::size_t>(i)];
    const std::int32_t ny = y + t.dy8[static_cast<std::size_t>(i)];
    if (!dentro_do_plano(plano, nx, ny)) continue;
    const auto c = terreno->ler(nx, ny);
    if (!c) continue;
    // In the nests codes below 25 can be walked on; in the yard the limit depends on the terrain
    // set.
    if (plano >= 2) {
      if (*c >= 25) continue;
    } else {
      if (*c >= (e.TERRAINset != 0 ? 96 : 84)) continue;
      if (plano == 1 && *c >= 81 && *c <= 83) continue;  // pebbles
    }
    const std::int64_t d = distancia2(nx, ny, ax, ay);
    if (d >= melhor) continue;
    // Free and occupied neighbours share this one bound. A free cell at distance 5 followed by an
    // occupied one at 2 still returns the free cell, but if the occupied one comes first, the free
    // one is no longer considered. On a tie the earlier direction stays.
    melhor = d;
    if (ocupantes->ler(nx, ny) == 0 && e.celula_livre(plano, nx, ny))
      livre = i;
    else
      bloqueada = i;
  }
  return livre ? livre : bloqueada;
}

// Drowning, starvation and insecticide: the yellow ant staggers about its death cell, then is
// put back there.
void passeio_louco(Estado& e, const TabelasAmarela& t, const OperacoesMorte& ops) {
  BlocoAmarela& a = e.amarela;
  remarcar(ops, e, t);
  baloes(ops, e);
  const std::int16_t tipo = a.MeType;
  const std::int16_t dir = a.MeDir;
  const std::int32_t plano = a.MePlane;
  const std::int32_t x0 = a.MeLocX;
  const std::int32_t y0 = a.MeLocY;

  const AnimacaoAmarela& anim = t.animacao;
  // The number of frames depends on whether the edit window is in front.
  const std::int32_t n =
      anim.janela_edicao_na_frente ? anim.quadros_loucura_frente : anim.quadros_loucura_atras;
  const std::uint16_t espera = anim.espera_loucura_ms;
  const std::uint32_t tiques = tiques_por_quadro(espera);

  // Opened after the first re-marking and balloon update, so events from those two calls stay
  // ahead of the animation.
  Quadros quadros(e);
  std::int32_t x = x0;
  std::int32_t y = y0;
  std::int32_t alvo_x = x0;
  std::int32_t alvo_y = y0;
  std::int32_t faceta = estado::direcao(dir);
  for (std::int32_t i = 0; i < n; ++i) {
    // Waits stand between frames only: n frames raise n - 1 of them.
    if (i > 0) e.empurrar_evento(Evento::espera(espera));
    avancar_tempo(ops, e, i == 0 ? 1 : tiques);
    // The target starts as the death cell, so the first frame already draws a new one, unless it
    // is also the last. The first draw moves y and the second x; swapping them would change the
    // walk for the same generator state. At x = 20 a second draw of 5 gives a target x of 22.
    if (x == alvo_x && y == alvo_y && i != n - 1) {
      const std::int32_t r1 = e.RRand(7);
      const std::int32_t r2 = e.RRand(7);
      alvo_x = x + r2 - 3;
      alvo_y = y + r1 - 3;
    }
    std::optional<std::int32_t> passo;
    // A target that no neighbour brings closer is kept, and the ant turns on the spot instead of
    // drawing another.
    if (x != alvo_x || y != alvo_y) passo = passo_louco(e, t, plano, x, y, alvo_x, alvo_y);
    if (passo) {
      x += t.dx8[static_cast<std::size_t>(*passo)];
      y += t.dy8[static_cast<std::size_t>(*passo)];
      faceta = *passo;
    } else {
      faceta = e.avancar_srand1() % 8;
    }
    posicionar(ops, e, t, plano, x, y, tipo, faceta);
    baloes(ops, e);
    quadros.tirar(plano);
  }
  quadros.enviar(ANIMACAO_LOUCURA, plano, espera);

  // The last pose is still marked where the walk ended, so it is cleared with that cell and facing
  // before the fields return to the death cell. matar_amarela later clears the death cell itself
  // from these fields.
  e.limpar_ocupante(t, plano, x, y, tipo, faceta);
  a.MePlane = static_cast<std::int16_t>(plano);
  a.MeLocX = static_cast<std::int16_t>(x0);
  a.MeLocY = static_cast<std::int16_t>(y0);
  a.MeDir = dir;
  a.MeType = tipo;
}

// The song of a death: morte_base + a draw below morte_variacoes (the tables refuse 0).
void cancao_de_morte(Estado& e, const TabelasAmarela& t) {
  const MusicasAmarela& m = t.musicas;
  if (m.morte_variacoes == 0) return;
  e.empurrar_evento(
      Evento::musica(static_cast<std::uint16_t>(m.morte_base + e.SRand1(m.morte_variacoes))));
}

// Health becomes 100, or the maximum when NeverHungry is set, and is held between 0 and the
// maximum: with a maximum of 80 it is 80 either way. The hunger flag is worked out from the new
// value, so a low maximum can leave the new body hungry at once.
void restaurar_vida(Estado& e, const TabelasAmarela& t) {
  BlocoAmarela& a = e.amarela;
  const std::int32_t maxima = t.regras.vida_maxima;
  const std::int32_t v = std::max(0, std::min(e.NeverHungry != 0 ? maxima : 100, maxima));
  a.MeHealth = static_cast<std::int16_t>(v);
  if (v > 0) a.MeHealthCntDwn = 0;
  a.MeWantFood = (v <= a.MeWarnHealth || v <= t.regras.fome_minima) ? 1 : 0;
}

// The new body's cell becomes the goal, and no order or edge walk is under way.
void reiniciar_objetivo(BlocoAmarela& a, std::int32_t plano, std::int32_t x, std::int32_t y) {
  a.MeLocX = a.MeGoalX = a.MeLastX = static_cast<std::int16_t>(x);
  a.MeLocY = a.MeGoalY = a.MeLastY = static_cast<std::int16_t>(y);
  a.MeGoalPlane = static_cast<std::int16_t>(plano);
  a.MeMoveMe = 0;
  a.MeCmd = 0;
  a.MeSteps = 0;
  a.MeDis = 0;
  a.MePrevDis = 0;
  a.MeCrazyCnt = -2;
}

// The low three bits of the listed type are its facing and are dropped, as the new body keeps the
// facing of the old one. A listed 19 with facing 2 becomes type 16 and is marked on the map as 18.
void renascer_adulta(Estado& e, const TabelasAmarela& t, const OperacoesMorte& ops,
                     std::int32_t plano, std::int32_t x, std::int32_t y, std::uint8_t tipo) {
  BlocoAmarela& a = e.amarela;
  a.MeMode = 0;
  const std::int32_t corpo = tipo & ~7;
  const std::int32_t dir = estado::direcao(a.MeDir);
  if (dentro_do_plano(plano, x, y)) {
    grade::Grade* ocupantes = e.ocupantes(plano);
    const std::int32_t codigo = corpo + dir;
    ocupantes->escrever(x, y, static_cast<std::uint8_t>(codigo));
    // Group 12 covers two cells: the second lies opposite the facing, which dir ^ 4 finds, for
    // example 6 for a facing of 2.
    if (estado::grupo(tipo) == 12) {
      const auto atras = static_cast<std::size_t>(dir ^ 4);
      ocupantes->escrever(x + t.dx8[atras], y + t.dy8[atras],
                          static_cast<std::uint8_t>(std::min(codigo, 254)));
    }
  }
  a.MeType = static_cast<std::int16_t>(corpo);
  reiniciar_objetivo(a, plano, x, y);
  restaurar_vida(e, t);
  anunciar(ops, e);
  baloes(ops, e);
  e.empurrar_evento(Evento::mensagem(t.mensagens.transferida));
}

void renascer_da_cria(Estado& e, const TabelasAmarela& t, const OperacoesMorte& ops,
                      std::int32_t plano, std::int32_t x, std::int32_t y) {
  BlocoAmarela& a = e.amarela;
  // Read before MeType is zeroed below, since this is the body that hatches at the end.
  const std::int16_t eclodir = a.MeType == TIPO_RAINHA ? TIPO_OPERARIA : a.MeType;
  a.MeMode = 0;
  a.MeEgg = 1;
  if (dentro_do_plano(plano, x, y)) {
    // Remembering the queue length limits the removal to sounds raised by this one write; earlier
    // sounds stay.
    const std::size_t antes = e.eventos.size();
    e.definir_ocupante(t, plano, x, y, MARCA_AMARELA);
    // The write may dig; its sound is not played here.
    auto& ev = e.eventos;
    ev.erase(std::remove_if(ev.begin() + static_cast<std::ptrdiff_t>(antes), ev.end(),
                            [](const Evento& v) { return v.de_tipo(TipoEvento::som); }),
             ev.end());
    a.MeLocX = static_cast<std::int16_t>(x);
    a.MeLocY = static_cast<std::int16_t>(y);
    a.MeType = 0;
    a.MePlane = static_cast<std::int16_t>(plano);
  }
  anunciar(ops, e);
  baloes(ops, e);
  e.empurrar_som(t.sons.nascimento_ovo);
  reiniciar_objetivo(a, plano, x, y);
  a.MeNestStarted = 1;
  restaurar_vida(e, t);
  a.MeDir = 6;

  const std::uint16_t espera = t.animacao.espera_ovo_ms;
  // The egg's sound was raised before this point and so goes out ahead of the animation.
  Quadros quadros(e);
  // Stages 2 to 7 give six frames, each followed by a wait, and the hatched body adds a seventh.
  for (std::int16_t estagio = 2; estagio <= 7; ++estagio) {
    a.MeEgg = estagio;
    remarcar(ops, e, t);
    baloes(ops, e);
    quadros.tirar(plano);
    e.empurrar_evento(Evento::espera(espera));
  }
  a.MeType = eclodir;
  remarcar(ops, e, t);
  baloes(ops, e);
  quadros.tirar(plano);
  // Raised before enviar, so it lands in the queue behind the six waits and is heard with the
  // hatching, not at the start.
  e.empurrar_som(t.sons.nascimento);
  quadros.enviar(ANIMACAO_NASCIMENTO, plano, espera);

  e.empurrar_evento(Evento::musica(t.musicas.renascer));
  e.empurrar_evento(Evento::quadro_amarela(t.quadros.renascer, 1));
}

// Types 0 and 1 end the game without a message. Type 2 ends it only when the black colony total is
// below 2; otherwise a transfer is tried, and the player is asked to choose a colony if it is
// absent or fails. Other types change nothing.
void sem_corpo(Estado& e, const TabelasAmarela& t, const OperacoesMorte& ops) {
  switch (e.CurGameType) {
    case 0:
    case 1:
      e.IsGameOver = 1;
      e.BlackWon = 0;
      break;
    case 2:
      if (e.colonia_preta.ColonyTotal >= 2) {
        e.empurrar_evento(Evento::mensagem(t.mensagens.outra_colonia));
        if (!(ops.transferir_amarela && ops.transferir_amarela(e)))
          e.empurrar_evento(Evento::escolher_colonia());
      } else {
        e.IsGameOver = 1;
        e.BlackWon = 0;
        e.empurrar_evento(Evento::mensagem(t.mensagens.sem_corpo));
      }
      break;
    default:
      break;
  }
}

void renascer(Estado& e, const TabelasAmarela& t, const OperacoesMorte& ops) {
  if (ops.liberar) ops.liberar(e, true);
  if (e.amarela.MeDropAlarm != 0) {
    e.amarela.MeDropAlarm = 0;
    e.CheiroVisivel = -1;
  }

  struct Busca {
    std::vector<EntradaFormiga>* lista;
    std::int16_t marca;
    std::int32_t plano;
    std::uint8_t minimo;
    std::uint8_t maximo;
  };
  // The order is the preference: brood in the black nest, then adults there, in the yard and in
  // the red nest. The upper limit of 103 also keeps out codes with the 0x80 bit, so a red ant is
  // not taken even from the red nest.
  const Busca buscas[] = {
      {&e.ninho_preto.List, e.ninho_preto.ListIndex, 2, 1, 7},
      {&e.ninho_preto.List, e.ninho_preto.ListIndex, 2, 8, 103},
      {&e.ListA, e.ListIndexA, 1, 8, 103},
      {&e.ninho_vermelho.List, e.ninho_vermelho.ListIndex, 3, 8, 103},
  };
  for (const Busca& b : buscas) {
    if (b.lista->empty()) continue;
    const std::int64_t topo = static_cast<std::int64_t>(b.lista->size()) - 1;
    // The search runs from the highest slot down and takes the first match. The start is capped by
    // the list's real size, so a mark of 40 in a list of 30 begins at slot 29, and a negative mark
    // finds nothing.
    for (std::int64_t s = std::min<std::int64_t>(b.marca, topo); s >= 0; --s) {
      EntradaFormiga& f = (*b.lista)[static_cast<std::size_t>(s)];
      if (f.T < b.minimo || f.T > b.maximo) continue;
      // Copied because f refers to the list entry, which is emptied just below.
      const std::uint8_t tipo = f.T;
      e.amarela.RebornX = f.X;
      e.amarela.RebornY = f.Y;
      f.T = 0;
      e.ocupantes(b.plano)->escrever(f.X, f.Y, 0);
      // Set before either rebirth, because renascer_adulta does not set the plane itself.
      e.amarela.MePlane = static_cast<std::int16_t>(b.plano);
      if (tipo <= 7)
        renascer_da_cria(e, t, ops, b.plano, f.X, f.Y);
      else
        renascer_adulta(e, t, ops, b.plano, f.X, f.Y, tipo);
      return;
    }
  }
  sem_corpo(e, t, ops);
}

}  // namespace

void empurrar_quadros(Estado& estado, std::int16_t codigo, std::int16_t plano,
                      std::uint16_t espera_ms, std::vector<Instantaneo> quadros) {
  // Without frames no event is sent, so a stopped animation leaves no empty entry in the queue.
  if (quadros.empty()) return;
  estado::AnimacaoMapa animacao;
  animacao.quadros = std::move(quadros);
  animacao.codigo = codigo;
  // Planes 0 and 1 both mean the yard, and the event names it as 1.
  animacao.plano = plano == 0 ? std::int16_t{1} : plano;
  animacao.espera_ms = espera_ms;
  estado.empurrar_evento(Evento::animacao(std::move(animacao)));
}

void animar_quadros(Estado& e, const TabelasAmarela& t, const OperacoesMorte& ops,
                    std::int32_t plano, std::int32_t x, std::int32_t y, std::int32_t dir,
                    std::int32_t corpo, std::int32_t tipo) {
  BlocoAmarela& a = e.amarela;
  remarcar(ops, e, t);
  baloes(ops, e);
  // The body shown can differ from the ant's own, as in a fight, so the real type is set aside
  // until the end.
  const std::int16_t tipo_guardado = a.MeType;

  const AnimacaoAmarela& anim = t.animacao;
  const bool musica = e.OptionStates[1] != 0;
  std::int32_t n = 0;
  bool parar = false;
  std::uint8_t celula = 0;  // the shocked yard cell's own code
  if (tipo == ANIMACAO_LUTA) {
    n = anim.quadros_luta;
  } else if (tipo == ANIMACAO_CHOQUE) {
    n = anim.quadros_choque;
    celula = e.MapA.ler(x, y).value_or(0);
  } else {
    n = !anim.janela_edicao_na_frente ? anim.quadros_morte_atras
        : musica                      ? anim.quadros_morte_frente_musica
                                      : anim.quadros_morte_frente;
    // With this flag the loop ends in its first round, after one tick of view time but before any
    // pose or snapshot, so no animation event follows.
    parar = musica && anim.morte_para_com_musica;
  }

  const std::uint16_t espera = anim.espera_quadro_ms;
  const std::uint32_t tiques = tiques_por_quadro(espera);
  Quadros quadros(e);
  // This start value matters when no frame is posed: the final clearing then uses the ant's own
  // facing.
  std::int32_t faceta = estado::direcao(a.MeDir);
  for (std::int32_t i = 0; i < n; ++i) {
    if (i > 0) e.empurrar_evento(Evento::espera(espera));
    avancar_tempo(ops, e, i == 0 ? 1 : tiques);
    // The draw is made on each fight frame, and the sound is raised when it is odd.
    if (tipo == ANIMACAO_LUTA && (e.avancar_srand1() & 1u) != 0) e.empurrar_som(t.sons.luta);
    if (tipo == ANIMACAO_CHOQUE) {
      e.empurrar_som(t.sons.choque);
      const bool impar = (e.avancar_srand1() & 1u) != 0;
      // Both pictures derive from the saved code, so the cell flips between two values and does
      // not drift: a 90 shows as 87 or 90. The saved code is written back after the loop.
      e.MapA.escrever(x, y, impar ? static_cast<std::uint8_t>(celula - 3) : celula);
    }
    if (parar) break;
    if (tipo == static_cast<std::int32_t>(CausaMorte::formiga_leao)) {
      // The antlion's pit: 59, 60, 61, then 60 and 61 in turn.
      const std::int32_t v = i == 0 ? 3 : (i % 2 == 1 ? 4 : 5);
      // Unlike the shocked cell, the pit is not restored here; the last code written stays in the
      // terrain.
      if (grade::Grade* g = e.terreno(plano)) g->escrever(x, y, static_cast<std::uint8_t>(56 + v));
    }
    faceta = e.avancar_srand1() % 8;
    posicionar(ops, e, t, plano, x, y, corpo, faceta);
    baloes(ops, e);
    quadros.tirar(plano);
  }
  quadros.enviar(static_cast<std::int16_t>(tipo), plano, espera);
  if (tipo == ANIMACAO_CHOQUE) e.MapA.escrever(x, y, celula);

  // The cell is left without the ant's mark. A caller whose ant lives on must mark it again, as
  // lutar_com_amarela does after a win.
  e.limpar_ocupante(t, plano, x, y, corpo, faceta);
  a.MePlane = static_cast<std::int16_t>(plano);
  a.MeLocX = static_cast<std::int16_t>(x);
  a.MeLocY = static_cast<std::int16_t>(y);
  a.MeType = tipo_guardado;
  a.MeDir = static_cast<std::int16_t>(dir);
}

void matar_amarela(Estado& e, const TabelasAmarela& t, const OperacoesMorte& ops,
                   std::int32_t codigo) {
  if (fora_de_jogo(e)) return;
  BlocoAmarela& a = e.amarela;
  // A held body-change or aiming tool belongs to the body that is dying, so it is let go.
  if (e.CurGameTool == 10 || e.CurGameTool == 11) e.CurGameTool = -1;

  // A carried load is put down at the death cell, or lost.
  if (a.MeMode == 0 && (a.MeType & 8) != 0) {
    const std::int32_t g = estado::grupo(a.MeType);
    const std::int32_t p = a.MePlane;
    const std::int32_t x = a.MeLocX;
    const std::int32_t y = a.MeLocY;
    bool largou = false;
    if (g == 1) {
      largou = ops.largar_ovo && ops.largar_ovo(e, t, p, x, y, x, y);
    } else if (g == 3 || g == 7) {
      largou = ops.largar_comida && ops.largar_comida(e, t, p, x, y, x, y);
    } else if (g == 5 || g == 9) {
      largou = ops.largar_terra && ops.largar_terra(e, t, p, x, y, x, y) != 0;
    }
    // A refused or unknown load vanishes: the type is rebuilt from the unloaded group with the
    // 0x80 bit kept. If the table gives 2 for group 3, the new type is 16, plus 0x80 when that bit
    // was set.
    if (!largou)
      a.MeType = static_cast<std::int16_t>((a.MeType & 0x80) |
                                           (t.descarregar_grupo[static_cast<std::size_t>(g)] * 8));
  }

  anunciar(ops, e);
  baloes(ops, e);

  const auto causa = static_cast<CausaMorte>(codigo);
  // These three stagger before their song and message are queued; the walk returns the fields to
  // the death cell, which the clearing below relies on.
  if (causa == CausaMorte::afogada || causa == CausaMorte::fome || causa == CausaMorte::inseticida)
    passeio_louco(e, t, ops);

  const MensagensAmarela& m = t.mensagens;
  const bool eventos = e.OptionStates[3] != 0;
  // The option silences these messages only; counts, songs and the spider's dialogue do not depend
  // on it.
  const auto mensagem = [&](std::uint16_t id) {
    if (eventos) e.empurrar_evento(Evento::mensagem(id));
  };
  const auto quadros = [&] {
    animar_quadros(e, t, ops, a.MePlane, a.MeLocX, a.MeLocY, a.MeDir, a.MeType, codigo);
  };
  std::int32_t& comidas = e.colonia_preta.AntsEaten;
  std::int32_t& mortas = e.colonia_preta.AntsKilled;
  std::int32_t& expiradas = e.colonia_preta.AntsExpired;
  const auto contar = [](std::int32_t& c) { c = estado::soma32(c, 1); };

  switch (causa) {
    // Nothing is counted here, because lutar_com_amarela has already counted the loss before
    // calling.
    case CausaMorte::luta:
      cancao_de_morte(e, t);
      mensagem(a.MeStartedFight != 0 ? m.luta_atacou : m.luta_atacada);
      break;
    case CausaMorte::aranha:
      // The line is drawn before the song, so the order of these two calls fixes which draw each
      // one gets.
      e.empurrar_evento(Evento::dialogo_aranha(m.aranha_comeu[e.SRand1(2)]));
      contar(comidas);
      cancao_de_morte(e, t);
      quadros();
      e.empurrar_evento(Evento::quadro_amarela(t.quadros.morte, 0));
      break;
    case CausaMorte::formiga_leao:
      e.empurrar_evento(Evento::quadro_formiga_leao());
      contar(comidas);
      cancao_de_morte(e, t);
      quadros();
      e.empurrar_evento(Evento::quadro_amarela(t.quadros.morte, 0));
      break;
    case CausaMorte::cercada:
    case CausaMorte::fugiu:
      e.empurrar_som(t.sons.erro);
      mensagem(causa == CausaMorte::cercada ? m.cercada : m.fugiu);
      contar(mortas);
      break;
    case CausaMorte::pisada:
    case CausaMorte::cortador:
    case CausaMorte::afogada:
    case CausaMorte::fome:
    case CausaMorte::inseticida: {
      cancao_de_morte(e, t);
      // The table is indexed by code, so these five causes must stay consecutive from 5 in this
      // order; code 7 picks the third entry, afogada.
      const std::uint16_t ids[] = {m.pisada, m.cortador, m.afogada, m.fome, m.inseticida};
      mensagem(ids[codigo - 5]);
      // Starvation counts as an expired ant, the other four as killed.
      contar(causa == CausaMorte::fome ? expiradas : mortas);
      break;
    }
    case CausaMorte::choque:
      contar(mortas);
      quadros();
      mensagem(m.choque);
      break;
    default:
      break;
  }

  // Only mode 0 has its body cleared from the map here.
  if (a.MeMode == 0) e.limpar_ocupante(t, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);
  // Reached for every cause, including codes the switch does not know, which get no message or
  // count but still a new body.
  renascer(e, t, ops);
}

// The record is built once, on the first call, and shared by later ones.
const OperacoesMorte& operacoes_das_regras() {
  static const OperacoesMorte ops = [] {
    OperacoesMorte o;
    o.remarcar = &remarcar_amarela;
    o.posicionar_amarela = &posicionar_amarela;
    o.anunciar_posicao = &anunciar_posicao;
    o.largar_ovo = &largar_ovo;
    o.largar_comida = &largar_comida;
    o.largar_terra = &largar_terra;
    o.liberar = &liberar;
    o.atualizar_baloes = &baloes::atualizar_baloes;
    o.avancar_tempo_vista = &baloes::avancar_tempo_vista;
    o.transferir_amarela = &troca_patch::transferir_no_tick;
    return o;
  }();
  return ops;
}

// The shape without the record matches the pointer in DesfechoLuta, so changing these parameters
// means changing that struct too.
void animar_quadros(estado::Estado& estado, const TabelasAmarela& tabelas, std::int32_t plano,
                    std::int32_t x, std::int32_t y, std::int32_t dir, std::int32_t corpo,
                    std::int32_t tipo) {
  animar_quadros(estado, tabelas, operacoes_das_regras(), plano, x, y, dir, corpo, tipo);
}

void matar_amarela(estado::Estado& estado, const TabelasAmarela& tabelas, std::int32_t codigo) {
  matar_amarela(estado, tabelas, operacoes_das_regras(), codigo);
}

}  // namespace engine::rules::amarela
