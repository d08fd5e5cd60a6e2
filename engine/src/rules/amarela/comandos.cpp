/*
 * Turns keys, map clicks and numbered commands into changes to the yellow ant. comando_da_tecla
 * picks a command by mode and modifiers and hands it to executar_comando; clique_no_mapa gives a
 * click to the active tool first and otherwise sets a walking goal or a spider target. A body swap
 * writes the old body back into its plane's list and then takes over the chosen ant or the spider.
 * The caller keeps pausa_guardada between calls: it is filled when a tool opens and copied back to
 * GamePaused when the tool closes.
 */
#include "rules/amarela/comandos.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/morte.hpp"
#include "rules/amarela/movimento.hpp"
#include "rules/baloes.hpp"

namespace engine::rules::amarela {

using estado::EntradaFormiga;
using estado::Evento;
using estado::Instantaneo;
using estado::TipoEvento;

namespace {

std::int16_t i16(std::int32_t v) {
  return static_cast<std::int16_t>(v);
}

// The mask gives a valid table index for negative values as well: -1 becomes 7 and 8 becomes 0.
std::size_t dir8(std::int32_t d) {
  return static_cast<std::size_t>(d & 7);
}

// A plane that yields no snapshot adds nothing, so the number of frames may be smaller than the
// number of calls.
void tirar_quadro(const Estado& e, std::int32_t plano, std::vector<Instantaneo>& quadros) {
  if (auto i = e.tirar_instantaneo(plano)) quadros.push_back(std::move(*i));
}

// The list of a plane (yard for 0 and 1) with its high-water mark.
struct ListaDoPlano {
  std::vector<EntradaFormiga>* slots = nullptr;
  std::int16_t* marca = nullptr;
  // A negative mark counts as an empty list. A mark at or past the size gives 0, where a plain
  // unsigned subtraction would wrap to a huge number of free slots.
  std::size_t livres() const {
    if (slots == nullptr) return 0;
    const auto usados = static_cast<std::size_t>(std::max<std::int16_t>(*marca, 0));
    return usados >= slots->size() ? 0 : slots->size() - usados;
  }
};

ListaDoPlano lista_do_plano(Estado& e, std::int32_t plano) {
  switch (plano) {
    case 0:
    case 1:
      return {&e.ListA, &e.ListIndexA};
    case 2:
      return {&e.ninho_preto.List, &e.ninho_preto.ListIndex};
    case 3:
      return {&e.ninho_vermelho.List, &e.ninho_vermelho.ListIndex};
    default:
      return {};
  }
}

// Ends a walk by putting the goal and the last position on the same cell of the current plane and
// clearing the step counters, so no earlier goal or pending command is left to carry on.
void parar(estado::BlocoAmarela& a, std::int32_t x, std::int32_t y) {
  a.MeGoalPlane = a.MePlane;
  a.MeGoalX = a.MeLastX = i16(x);
  a.MeGoalY = a.MeLastY = i16(y);
  a.MeSteps = a.MeDis = a.MePrevDis = 0;
  a.MeCrazyCnt = -2;
  a.MeMoveMe = a.MeCmd = 0;
}

// Choosing the active tool again closes it. From a running game (GamePaused 0), the first call
// stores 0 and pauses with 1; the second call puts the 0 back.
void alternar_ferramenta(Estado& e, std::uint16_t& pausa_guardada, std::int16_t ferramenta) {
  if (e.CurGameTool == ferramenta) {
    e.CurGameTool = -1;
    e.GamePaused = static_cast<std::int16_t>(pausa_guardada);
    return;
  }
  pausa_guardada = static_cast<std::uint16_t>(e.GamePaused);
  e.CurGameTool = ferramenta;
  e.GamePaused = 1;
}

// Founds the black nest from the yellow ant's place. She is marked as a queen, an egg grows behind
// her through its stages, a listed queen then takes over her cells, and the yellow ant goes on as
// the newly hatched ant on the egg's cell. The changes to the state happen at once; the player
// sees them as a series of snapshots queued at the end.
bool fundar(Estado& e, const TabelasAmarela& t) {
  auto& a = e.amarela;
  // The nest must be the black one, and from row 3 on a cell two steps behind her stays at row 1
  // or lower down, whatever her facing.
  if (a.MePlane != 2 || a.MeLocY < 3) {
    e.empurrar_som(t.sons.erro);
    return false;
  }
  const Estado::Vizinhanca viz(t);
  const std::int32_t x = a.MeLocX;
  const std::int32_t y = a.MeLocY;
  // A saved direction may lie outside 0..7.
  const std::int32_t d = a.MeDir & 7;
  const std::size_t atras = dir8(d ^ 4);
  const std::int32_t bx = t.dx8[atras];
  const std::int32_t by = t.dy8[atras];

  a.MeMode = 0;
  // Remembers the queue length so that the filter below can tell sounds queued from here on from
  // earlier ones, which must stay.
  const std::size_t antes = e.eventos.size();
  e.limpar_ocupante(viz, a.MePlane, x, y, a.MeType, a.MeDir);
  if (x >= 0 && x <= 63 && y >= 0 && y <= 63) {
    e.definir_ocupante(viz, 2, x, y, MARCA_AMARELA);
    e.definir_ocupante(viz, 2, x + bx, y + by, MARCA_CAUDA);
    a.MePlane = 2;
    a.MeLocX = i16(x);
    a.MeLocY = i16(y);
    a.MeType = TIPO_RAINHA;
  }
  // One step behind the queen's tail, in line with her body. The egg grows here, and the yellow
  // ant ends up here.
  const std::int32_t ex = x + 2 * bx;
  const std::int32_t ey = y + 2 * by;
  baloes::atualizar_baloes(e);
  e.empurrar_evento(Evento::musica(t.musicas.fundar_inicio));
  e.definir_ocupante(viz, a.MePlane, ex, ey, 1);
  baloes::atualizar_baloes(e);
  // The digging of the egg cell makes no sound here.
  auto& ev = e.eventos;
  ev.erase(std::remove_if(ev.begin() + static_cast<std::ptrdiff_t>(antes), ev.end(),
                          [](const Evento& v) { return v.de_tipo(TipoEvento::som); }),
           ev.end());
  e.empurrar_som(t.sons.nascimento_ovo);
  parar(a, x, y);
  a.MeNestStarted = 1;

  const std::int16_t vida_maxima = t.regras.vida_maxima;
  const std::int32_t h = e.NeverHungry != 0 ? vida_maxima : 100;
  if (h > 0) a.MeHealthCntDwn = 0;
  a.MeHealth = i16(std::min<std::int32_t>(h, vida_maxima));
  atualizar_quer_comida(e, t);

  // The queue is set aside so that events raised while the egg grows collect separately. They can
  // then be placed after the frames, and what was queued earlier keeps its place in front.
  std::vector<Evento> guardada = std::exchange(e.eventos, {});
  std::vector<Instantaneo> quadros;
  const std::uint16_t espera = t.animacao.espera_ovo_ms;
  // Stage 1 was placed above; the loop shows stages 2 to 7, taking one snapshot after each change.
  // The balloons are refreshed before the snapshot so that the picture includes them.
  for (std::uint8_t estagio = 2; estagio <= 7; ++estagio) {
    e.definir_ocupante(viz, a.MePlane, ex, ey, estagio);
    baloes::atualizar_baloes(e);
    tirar_quadro(e, a.MePlane, quadros);
    e.empurrar_evento(Evento::espera(espera));
  }
  // Removes the yellow ant's head and tail markers while the fields still describe a queen.
  // instalar_rainha puts the real queen on the same two cells next.
  e.limpar_ocupante(viz, a.MePlane, a.MeLocX, a.MeLocY, a.MeType, a.MeDir);
  instalar_rainha(e, t, 0, x, y, d);
  auto& preta = e.colonia(0);
  preta.CastePop[5] = estado::soma16(preta.CastePop[5], 1);
  if (ey >= 0 && ey <= 63 && dentro_do_plano(a.MePlane, ex, ey)) {
    e.definir_ocupante(viz, a.MePlane, ex, ey, MARCA_AMARELA);
    // The egg cell lies in direction d ^ 4 from the queen, so the hatched ant looks away from her:
    // for d = 2 it faces 6.
    a.MeDir = i16(d ^ 4);
    a.MeLocX = i16(ex);
    a.MeLocY = i16(ey);
    a.MeType = 16;
  }
  auto& bloco = e.colonia(a.MeColor == 0 ? 0 : 1);
  bloco.CastePop[1] = estado::soma16(bloco.CastePop[1], 1);
  bloco.CastePop[4] = estado::soma16(bloco.CastePop[4], -1);
  bloco.PopT = estado::soma16(bloco.PopT, 1);
  baloes::atualizar_baloes(e);
  // The last frame, taken after the yellow ant has moved to the egg cell, so the series ends with
  // the new situation.
  tirar_quadro(e, a.MePlane, quadros);
  e.empurrar_som(t.sons.nascimento);

  // One exchange puts the earlier queue back and hands over what was gathered since.
  std::vector<Evento> novos = std::exchange(e.eventos, std::move(guardada));
  empurrar_quadros(e, -3, a.MePlane, espera, std::move(quadros));
  // Snapshots are left out because the frames have just gone in through empurrar_quadros. The
  // other events follow them, so the birth sound comes after the pictures.
  for (Evento& v : novos)
    if (!v.de_tipo(TipoEvento::instantaneo)) e.empurrar_evento(std::move(v));
  e.empurrar_evento(Evento::musica(t.musicas.fundar_fim));
  e.empurrar_evento(Evento::quadro_amarela(t.quadros.renascer, 2));
  return true;
}

}  // namespace

// Returns false just where the error sound is queued as well: an alarm that cannot be laid, an
// action without effect and a refused founding. Commands that are ignored count as handled.
bool executar_comando(Estado& e, const TabelasAmarela& t, std::uint16_t& pausa_guardada,
                      std::uint8_t comando) {
  auto& a = e.amarela;
  // In a mode above 1 or after the game's end the command is swallowed with true, without a sound.
  if (a.MeMode > 1 || e.IsGameOver != 0) return true;
  const auto& m = t.musicas;
  switch (static_cast<ComandoAmarela>(comando)) {
    case ComandoAmarela::recrutar_5:
      e.empurrar_evento(Evento::musica(m.recrutar_5));
      recrutar(e, 5);
      return true;
    case ComandoAmarela::recrutar_10:
      e.empurrar_evento(Evento::musica(m.recrutar_10));
      recrutar(e, 10);
      return true;
    case ComandoAmarela::recrutar_todas:
      e.empurrar_evento(Evento::musica(m.recrutar_todas));
      recrutar(e, 1000);
      return true;
    case ComandoAmarela::liberar_metade:
      e.empurrar_evento(Evento::musica(m.liberar_metade));
      liberar(e, false);
      return true;
    case ComandoAmarela::liberar_todas:
      e.empurrar_evento(Evento::musica(m.liberar_todas));
      liberar(e, true);
      return true;
    case ComandoAmarela::ferramenta_troca:
      alternar_ferramenta(e, pausa_guardada, FERRAMENTA_TROCA);
      return true;
    case ComandoAmarela::ferramenta_alvo:
      alternar_ferramenta(e, pausa_guardada, FERRAMENTA_ALVO);
      return true;
    case ComandoAmarela::alarme:
      // Switching the alarm off comes first and works wherever the yellow ant is. Laying it needs
      // mode 0 on plane 1.
      if (a.MeDropAlarm != 0) {
        a.MeDropAlarm = 0;
        e.CheiroVisivel = -1;
        e.empurrar_som(t.sons.ok);
        return true;
      }
      if (a.MeMode == 0 && a.MePlane == 1) {
        a.MeDropAlarm = 1;
        e.CheiroVisivel = 0;
        e.empurrar_som(t.sons.ok);
        return true;
      }
      e.empurrar_som(t.sons.erro);
      return false;
    case ComandoAmarela::agir_aqui:
      // A result of -1 means that nothing was done at the cell, and it is answered like a wrong
      // plane.
      if (a.MePlane == 1 && agir_no_alvo(e, t, 1, a.MeLocX, a.MeLocY) != -1) return true;
      e.empurrar_som(t.sons.erro);
      return false;
    case ComandoAmarela::fundar:
      return fundar(e, t);
    case ComandoAmarela::aranha_faro:
      // Modes 7 and 8 share MeSMode, so choosing one replaces the other, and repeating the choice
      // returns to 0.
      a.MeSMode = a.MeSMode == 7 ? 0 : 7;
      e.empurrar_som(t.sons.aranha_faro);
      return true;
    case ComandoAmarela::aranha_laser:
      if (a.MeSMode == 8) {
        a.MeSMode = 0;
        e.empurrar_som(t.sons.aranha_faro);
      } else {
        a.MeSMode = 8;
        e.empurrar_som(t.sons.aranha_laser);
      }
      return true;
    case ComandoAmarela::nada:
    default:
      return true;
  }
}

std::string_view nome_resultado(ResultadoClique r) {
  // The position in the array is the enum value, so the order here must match ResultadoClique. A
  // value outside the array, negative ones included after the cast, gives "?".
  static constexpr std::array<std::string_view, 8> NOMES = {
      "TrocaDeCorpo(false)", "TrocaDeCorpo(true)", "Nada",     "Ordem",
      "Centralizar",         "MenuAmarela",        "Examinar", "Experimental"};
  const auto i = static_cast<std::size_t>(r);
  return i < NOMES.size() ? NOMES[i] : std::string_view{"?"};
}

BytesDoCorpo bytes_do_corpo(const Estado& e, const TabelasAmarela& t) {
  const auto& a = e.amarela;
  const std::int32_t g = (a.MeType >> 3) & 15;
  const bool carrega = (a.MeType & 8) != 0;
  // Groups 5 and 9 are turned into the group that descarregar_grupo names, so the body left behind
  // does not keep that load.
  const std::int32_t g2 =
      carrega && (g == 5 || g == 9) ? t.descarregar_grupo[static_cast<std::size_t>(g)] : g;
  BytesDoCorpo b;
  // Packs colour into bit 7, the group into bits 3 to 6 and the facing into bits 0 to 2. Colour
  // 128, type 16 and facing 3 give 128 + 16 + 3 = 147.
  b.T = static_cast<std::uint8_t>((a.MeColor & 128) | ((g2 & 31) << 3) | (a.MeDir & 7));
  b.M = a.MeType == TIPO_RAINHA ? 9 : 0;
  b.S = g == 1 && carrega ? static_cast<std::uint8_t>(a.MeEggCarried) : 0;
  return b;
}

// Writes the yellow ant's body back as an ordinary list entry at its present cell, replacing the
// marker on the map. It works from the position fields, so it has to run before these take the new
// body's values.
bool deixar_corpo(Estado& e, const TabelasAmarela& t, std::uint8_t T, std::uint8_t M,
                  std::uint8_t S) {
  const auto& a = e.amarela;
  const std::int32_t plano = a.MePlane == 0 ? 1 : a.MePlane;
  const ListaDoPlano lista = lista_do_plano(e, plano);
  const Estado::Vizinhanca viz(t);
  const auto anexar = [&](std::int32_t x, std::int32_t y, const EntradaFormiga& f) {
    // Without a free slot neither list nor map is touched, so the two do not drift apart.
    if (lista.livres() == 0) return false;
    const auto i = static_cast<std::size_t>(std::max<std::int16_t>(*lista.marca, 0));
    (*lista.slots)[i] = f;
    *lista.marca = i16(static_cast<std::int32_t>(i) + 1);
    e.definir_ocupante(viz, plano, x, y, f.T);
    return true;
  };
  const auto byte = [](std::int32_t v) { return static_cast<std::uint8_t>(v); };
  if (!anexar(a.MeLocX, a.MeLocY, {byte(a.MeLocX), byte(a.MeLocY), M, T, S})) return false;
  if (a.MeType != TIPO_RAINHA) return true;
  const std::size_t atras = dir8(a.MeDir) ^ 4u;
  const std::int32_t cx = a.MeLocX + t.dx8[atras];
  const std::int32_t cy = a.MeLocY + t.dy8[atras];
  // The head is already written by now, and a missing slot for the tail would leave half a queen.
  // For this reason both callers ask for two free slots before they start.
  return anexar(cx, cy, {byte(cx), byte(cy), M, byte(T + 8), 0});
}

namespace {

// Closes the tool and restores the stored pause state. It also serves clicks on the body already
// in use, which count as a successful swap without changing it.
ResultadoClique terminar_ferramenta(Estado& e, const TabelasAmarela& t,
                                    std::uint16_t pausa_guardada) {
  e.CurGameTool = -1;
  e.GamePaused = static_cast<std::int16_t>(pausa_guardada);
  if (e.amarela.MeType == TIPO_RAINHA)
    e.empurrar_evento(Evento::musica(t.musicas.virou_rainha));
  else
    e.empurrar_som(t.sons.ok);
  return ResultadoClique::TrocaDeCorpoFeita;
}

// Leaves the tool open and the game paused, so the player can try another cell.
ResultadoClique falhar_troca(Estado& e, const TabelasAmarela& t) {
  e.empurrar_som(t.sons.erro);
  return ResultadoClique::TrocaDeCorpoFalhou;
}

std::uint8_t ocupante(const Estado& e, std::int32_t plano, std::int32_t x, std::int32_t y) {
  if (!dentro_do_plano(plano, x, y)) return 0;
  const grade::Grade* o = e.ocupantes(plano);
  return o == nullptr ? std::uint8_t{0} : o->ler(x, y).value_or(0);
}

// The full type byte has to match, facing and colour included, so an entry that disagrees with the
// map is not taken.
std::optional<std::size_t> achar_entrada(Estado& e, std::int32_t plano, std::int32_t x,
                                         std::int32_t y, std::uint8_t T) {
  const auto lista = e.formigas(plano);
  for (std::size_t i = lista.size(); i-- > 0;)
    if (lista[i].X == x && lista[i].Y == y && lista[i].T == T) return i;
  return std::nullopt;
}

ResultadoClique virar_aranha(Estado& e, const TabelasAmarela& t, std::uint16_t pausa_guardada) {
  auto& a = e.amarela;
  // The old body (two slots for a queen) must fit before anything changes.
  const std::size_t precisa = a.MeType == TIPO_RAINHA ? 2 : 1;
  if (lista_do_plano(e, a.MePlane == 0 ? 1 : a.MePlane).livres() < precisa)
    return falhar_troca(e, t);
  const BytesDoCorpo b = bytes_do_corpo(e, t);
  if (!deixar_corpo(e, t, b.T, b.M, b.S)) return falhar_troca(e, t);
  auto& s = e.aranha;
  s.SMode = 0;
  s.Starg = -2;
  a.MeColor = 0;
  a.MePlane = 1;
  a.MeGoalPlane = 1;
  // Spider positions count sixteenths of a cell: 200 >> 4 gives cell 12.
  const std::int16_t sx = i16(s.SpidX >> 4);
  const std::int16_t sy = i16(s.SpidY >> 4);
  // The spider's target, the yellow ant's position, its goal and its last position all get the
  // same cell, so the spider has no order left over from before the swap.
  s.SuserX = a.MeLocX = a.MeGoalX = a.MeLastX = sx;
  s.SuserY = a.MeLocY = a.MeGoalY = a.MeLastY = sy;
  a.MeSteps = a.MeDis = a.MePrevDis = 0;
  a.MeCrazyCnt = -2;
  a.MeMode = 1;
  a.MeSMode = 0;
  a.MeMoveMe = 0;
  a.MeCmd = 0;
  a.MeHealth = t.regras.vida_maxima;
  a.MeHealthCntDwn = 0;
  a.MeWantFood = a.MeWarnHealth >= 100 ? 1 : 0;
  return terminar_ferramenta(e, t, pausa_guardada);
}

}  // namespace

ResultadoClique trocar_de_corpo(Estado& e, const TabelasAmarela& t, std::uint16_t& pausa_guardada,
                                std::int32_t plano, std::int32_t x, std::int32_t y) {
  e.tutorial.LessonTemp = 1;
  auto& a = e.amarela;
  const auto& s = e.aranha;
  // Compares the middle of the clicked cell with the spider. Cell 12 has its middle at 16 * 12 + 8
  // = 200, so a spider at 190 is 10 away. raio_aranha is measured against the squared distance,
  // which spares a root.
  const std::int64_t px = 16 * static_cast<std::int64_t>(x) + 8 - s.SpidX;
  const std::int64_t py = 16 * static_cast<std::int64_t>(y) + 8 - s.SpidY;
  const bool perto = px * px + py * py < t.regras.raio_aranha;

  std::uint8_t c = ocupante(e, plano, x, y);
  // An empty cell can still mean the spider, as it is found by distance and not by an occupant
  // byte. That holds on plane 1 alone.
  if (c == 0) {
    if (plano == 1 && perto)
      return a.MeMode == 1 ? terminar_ferramenta(e, t, pausa_guardada)
                           : virar_aranha(e, t, pausa_guardada);
    return falhar_troca(e, t);
  }
  const bool marca = c == MARCA_AMARELA || c == MARCA_CAUDA;
  // The click hit the body already in use, as either its marker or the spider being played, so the
  // tool just closes.
  if ((a.MeMode == 1 && plano == 1 && (marca || perto)) || marca)
    return terminar_ferramenta(e, t, pausa_guardada);

  // A queen's tail stands for her head.
  std::int32_t hx = x;
  std::int32_t hy = y;
  // Group 13 is the tail, and its facing bits point to the head. Code 106 is group 13 with facing
  // 2, so the head is one step in direction 2.
  if (((c >> 3) & 15) == 13) {
    hx = x + t.dx8[dir8(c)];
    hy = y + t.dy8[dir8(c)];
    c = ocupante(e, plano, hx, hy);
    if (c == 0) return falhar_troca(e, t);
  }
  const std::int32_t grupo = (c >> 3) & 15;
  const bool rainha = grupo == 12;
  const std::size_t atras = dir8(c) ^ 4u;
  const std::int32_t cx = hx + t.dx8[atras];
  const std::int32_t cy = hy + t.dy8[atras];
  const auto cabeca = achar_entrada(e, plano, hx, hy, c);
  if (!cabeca) return falhar_troca(e, t);
  std::optional<std::size_t> cauda;
  if (rainha) {
    // A queen is accepted only with both halves listed: for head code 98 the cell behind must have
    // an entry with 106. Otherwise the swap would leave a loose tail.
    cauda = achar_entrada(e, plano, cx, cy, static_cast<std::uint8_t>(c + 8));
    if (!cauda) return falhar_troca(e, t);
  }
  // Refused before the lists or the yellow ant's fields change, so a failed click costs nothing
  // but the error sound.
  if (c >= 128 || grupo == 0 || grupo == 10 || grupo == 11 || grupo == 14 || grupo == 15)
    return falhar_troca(e, t);
  // The old body must fit in its list (two slots for a queen) before anything changes.
  if (a.MeMode == 0) {
    const std::size_t precisa = a.MeType == TIPO_RAINHA ? 2 : 1;
    if (lista_do_plano(e, a.MePlane == 0 ? 1 : a.MePlane).livres() < precisa)
      return falhar_troca(e, t);
  }

  const auto lista = e.formigas(plano);
  if (grupo == 5 || grupo == 9)
    c = static_cast<std::uint8_t>((t.descarregar_grupo[static_cast<std::size_t>(grupo)] << 3) |
                                  (c & 7));
  if (grupo == 1) a.MeEggCarried = lista[*cabeca].S;

  // The entries are blanked in place and the list mark stays as it is. The freed slots are
  // therefore no help to deixar_corpo, which appends at the mark.
  const auto remover = [&] {
    lista[*cabeca] = {};
    if (cauda) lista[*cauda] = {};
  };
  // In mode 0 there is a body to leave behind; when coming from the spider there is none.
  if (a.MeMode == 0) {
    const BytesDoCorpo b = bytes_do_corpo(e, t);
    remover();
    if (!deixar_corpo(e, t, b.T, b.M, b.S)) return falhar_troca(e, t);
  } else {
    remover();
  }

  const auto vida_maxima = t.regras.vida_maxima;
  a.MeColor = i16(c & 128);
  a.MeBase = 0;
  a.MeMode = 0;
  a.MeSMode = 0;
  a.MeHealth = vida_maxima;
  a.MeHealthCntDwn = 0;
  a.MeWantFood = a.MeWarnHealth >= vida_maxima || t.regras.fome_minima >= vida_maxima ? 1 : 0;
  if (dentro_do_plano(plano, hx, hy)) {
    const Estado::Vizinhanca viz(t);
    // The marker replaces the ant's own code on the map. Her list entry is already blank, so from
    // here on she exists just as the yellow ant.
    e.definir_ocupante(viz, plano, hx, hy, MARCA_AMARELA);
    if ((c & 120) == TIPO_RAINHA) e.definir_ocupante(viz, plano, cx, cy, MARCA_CAUDA);
    a.MeLocX = i16(hx);
    a.MeLocY = i16(hy);
    a.MeDir = i16(c & 7);
    // The code splits into facing and type: 51 gives facing 3 and type 48.
    a.MeType = i16(c & 120);
    a.MePlane = i16(plano);
  }
  if (a.MeType < 8) a.MeEgg = a.MeDir;
  return terminar_ferramenta(e, t, pausa_guardada);
}

// The order of the checks sets the priority: an open tool takes the click, then a double click,
// then the yellow ant's own marker, then holding on an occupant, and last a plain order to go
// there.
ResultadoClique clique_no_mapa(Estado& e, const TabelasAmarela& t, std::uint16_t& pausa_guardada,
                               std::int32_t plano, std::int32_t x, std::int32_t y, bool duplo,
                               bool segurado) {
  if (e.CurGameType == 3) return ResultadoClique::Experimental;
  if (e.amarela.YellowDied != 0) e.amarela.YellowDied = 0;
  auto& a = e.amarela;
  if (e.CurGameTool == FERRAMENTA_TROCA)
    return trocar_de_corpo(e, t, pausa_guardada, plano == 0 ? 1 : plano, x, y);
  if (e.CurGameTool == FERRAMENTA_ALVO) {
    if ((plano != 0 && plano != 1) || a.MeMode != 1) return ResultadoClique::Nada;
    const bool mirou = mirar_aranha(e, x, y, duplo ? 1 : 0);
    e.empurrar_som(mirou ? t.sons.ok : t.sons.erro);
    // The call may close the tool itself. The stored pause state is put back in that case alone;
    // with the tool still open the game stays paused.
    if (mirou && e.CurGameTool == -1) e.GamePaused = static_cast<std::int16_t>(pausa_guardada);
    return ResultadoClique::Ordem;
  }
  if (e.CurGameTool != -1) return ResultadoClique::Nada;

  if (duplo) return static_cast<ResultadoClique>(alvo_do_clique(e, plano, x, y));
  // The yellow ant is looked for on its own plane, whatever plane is shown.
  const std::uint8_t propria = ocupante(e, a.MePlane, x, y);
  // Holding on either marker opens the menu. A short click centres on the head cell but does
  // nothing on the tail.
  if (propria == MARCA_AMARELA || propria == MARCA_CAUDA) {
    if (segurado) return ResultadoClique::MenuAmarela;
    if (propria == MARCA_CAUDA) return ResultadoClique::Nada;
    anunciar_posicao(e);
    return ResultadoClique::Centralizar;
  }
  if (segurado && ocupante(e, plano, x, y) != 0) return ResultadoClique::Examinar;
  if (plano == 2 || plano == 3) {
    // The spider cannot be sent into a nest, so the click has no effect outside mode 0.
    if (a.MeMode != 0) return ResultadoClique::Nada;
    a.MeCmd = 0;
    a.MeGoalPlane = i16(plano);
    // In rows 0 and 1 the goal is kept off the outer columns: x = 0 becomes 1 and 63 becomes 62.
    // Deeper rows take x as clicked.
    a.MeGoalX = i16(y <= 1 ? std::clamp(x, 1, 62) : x);
    a.MeGoalY = i16(y);
    a.MeCrazyCnt = -2;
    a.MeMoveMe = 1;
    return ResultadoClique::Ordem;
  }
  if (plano == 0 || plano == 1) {
    if (a.MeMode == 1) {
      mirar_aranha(e, x, y, 0);
      return ResultadoClique::Ordem;
    }
    a.MeGoalPlane = 1;
    a.MeGoalX = i16(x);
    a.MeGoalY = i16(y);
    a.MeMoveMe = 1;
    a.MeCmd = 0;
    a.MeCrazyCnt = -2;
    return ResultadoClique::Ordem;
  }
  return ResultadoClique::Nada;
}

namespace {

// The 2 lets the caller tell a centring key from a handled key (1) and an unused one (0).
std::uint8_t centrar(Estado& e) {
  anunciar_posicao(e);
  return 2;
}

}  // namespace

std::uint8_t comando_da_tecla(Estado& e, const TabelasAmarela& t, std::uint16_t& pausa_guardada,
                              std::uint32_t codigo, std::uint32_t modificadores) {
  if (codigo < 8 || codigo > 120) return 0;
  auto& a = e.amarela;
  const std::int32_t modo = a.MeMode;
  const bool ctrl = (modificadores & MOD_CTRL) != 0;
  // The result of the command is dropped: a key whose command failed still counts as handled, and
  // the error sound tells the player.
  const auto executar = [&](ComandoAmarela c) {
    executar_comando(e, t, pausa_guardada, static_cast<std::uint8_t>(c));
    return std::uint8_t{1};
  };
  // A young queen digs in and founds until her nest is started.
  const bool jovem_rainha = a.MeType == 64 && a.MeNestStarted == 0;
  switch (codigo) {
    case 0x30:
    case 0x60:
      return executar(ComandoAmarela::alarme);
    case 0x31:
    case 0x61:
      // The mode is tested first, so a young queen's special keys do not apply while the spider is
      // played.
      if (modo != 0) return executar(ComandoAmarela::ferramenta_alvo);
      return executar(jovem_rainha ? ComandoAmarela::agir_aqui : ComandoAmarela::recrutar_5);
    case 0x32:
    case 0x62:
      if (modo != 0) return executar(ComandoAmarela::aranha_faro);
      if (jovem_rainha) return executar(ComandoAmarela::fundar);
      return executar(ctrl ? ComandoAmarela::recrutar_todas : ComandoAmarela::recrutar_10);
    case 0x33:
    case 0x63:
      return executar(ComandoAmarela::liberar_metade);
    case 0x34:
    case 0x64:
      return executar(ComandoAmarela::liberar_todas);
    case 0x58:
    case 0x78:
      return executar(ComandoAmarela::ferramenta_troca);
    case 0x4A:
    case 0x6A:
      // Without MOD_TAB the key is reported as unused. With it the key counts as handled, even
      // outside mode 1, where nothing happens.
      if ((modificadores & MOD_TAB) == 0) return 0;
      if (modo == 1) return executar(ComandoAmarela::aranha_laser);
      return 1;
    case 0x08:
      // This key falls back step by step: shift centres at once, a walking ant stops, a spider
      // under way drops its target, and with nothing to stop the view centres.
      if ((modificadores & MOD_SHIFT) != 0) return centrar(e);
      if (modo == 0 && a.MeMoveMe != 0) {
        parar(a, a.MeLocX, a.MeLocY);
        return 1;
      }
      if (modo == 1) {
        auto& s = e.aranha;
        // With the target at column 20 and the spider at 12, the first press sets the target to 12
        // and returns 1. A second press with the spider still there finds no difference and
        // centres.
        if (s.SuserX != a.MeLocX || s.SuserY != a.MeLocY) {
          s.SuserX = a.MeLocX;
          s.SuserY = a.MeLocY;
          s.SMode = 0;
          return 1;
        }
        return centrar(e);
      }
      if (modo > 1) return 1;
      return centrar(e);
    case 0x24:
      e.empurrar_som(t.sons.ok);
      return centrar(e);
    default:
      return 0;
  }
}

}  // namespace engine::rules::amarela
