// The patch swap on the state.

#include "rules/troca_patch.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "rules/baloes.hpp"

namespace engine::rules::troca_patch {

namespace {

using estado::BlocoColonia;
using estado::EntradaFormiga;
using estado::Evento;
using estado::Grade;
using estado::Ponto;

constexpr std::uint16_t SEM_PRAZO = 65534;
constexpr std::uint16_t DURACAO_FAIXA = 120;
constexpr std::uint8_t FAIXA_COLOCADA = 9;
constexpr std::uint8_t FAIXA_FORA = 10;
constexpr std::uint8_t FAIXA_SEM_COLONIA = 19;
constexpr std::uint8_t FAIXA_REVOADA = 20;
// Reach in patches on each side of the current one, so at most a 7 by 7 square.
constexpr std::int32_t ALCANCE_RAINHA = 3;

// Counts down a column first, then across. It does no bounds check: callers test dentro_do_quintal
// beforehand, since a negative value would become a huge index.
std::size_t indice_patch(std::int32_t c, std::int32_t r) {
  return static_cast<std::size_t>(c * geracao::LINHAS_PATCHES + r);
}

void faixa(Estado& e, std::uint16_t lista, std::uint16_t duracao, std::uint8_t indice) {
  e.empurrar_evento(Evento::mensagem_faixa(lista, duracao, indice, true));
}

// The world's entries into slots 0, 1, ... while slots last; later slots keep what they held.
void substituir_lista(std::vector<EntradaFormiga>& lista, std::int16_t& marca,
                      const std::vector<EntradaFormiga>& novas) {
  // The list keeps its size and surplus entries are dropped: 620 new entries into 500 slots copy
  // 500 and set marca to 500. From marca on, the slots hold leftovers.
  const std::size_t n = std::min(lista.size(), novas.size());
  std::copy_n(novas.begin(), n, lista.begin());
  marca = static_cast<std::int16_t>(n);
}

// Installs one colony from the generated world; preta picks the black or the red side and must
// match the block passed in.
void instalar_colonia(BlocoColonia& b, const geracao::MundoGerado& m, bool preta) {
  geracao::copiar_colonia_gerada(b, m, preta);
  // A patch without a new hole keeps the colony's last one.
  const Ponto buraco = preta ? m.LastNewHoleB : m.LastNewHoleR;
  if (buraco != Ponto{0, 0}) {
    b.LastNewHole = buraco;
    // The exit takes its x from the hole's y and lies on row 0: a hole at (10, 40) gives the exit
    // (40, 0).
    b.LastNewExit = Ponto{buraco.y, 0};
  }
  b.Lost = 0;
  b.AntsEaten = b.AntsExpired = b.AntsKilled = 0;
}

// Takes the yellow ant's place and condition from the world and resets what belonged to the old
// patch, such as its goal and step counts. MeWarnHealth is not replaced.
void instalar_amarela(estado::BlocoAmarela& eu, const geracao::MundoGerado& m) {
  eu.MePlane = m.MePlane;
  eu.MeType = m.MeType;
  eu.MeDir = m.MeDir;
  eu.MeHealth = m.MeHealth;
  eu.MeEggCarried = m.MeEggCarried;
  eu.MeMode = m.MeMode;
  eu.MeLocX = m.MeLocX;
  eu.MeLocY = m.MeLocY;
  eu.MeColor = eu.MeHealthCntDwn = eu.MeBase = eu.MeMoveMe = eu.MeDropAlarm = 0;
  // Needs the new MeHealth, set above. Health 9 gives 1 whatever the warning level; health 40
  // gives 1 with a warning level of 50 and 0 with 30.
  eu.MeWantFood = eu.MeHealth < 10 || eu.MeWarnHealth >= eu.MeHealth ? 1 : 0;
  // Goal and last position are the ant's own place, so no walk towards a point of the old patch
  // carries over.
  eu.MeGoalPlane = eu.MePlane;
  eu.MeGoalX = eu.MeLastX = eu.MeLocX;
  eu.MeGoalY = eu.MeLastY = eu.MeLocY;
  eu.MeSteps = eu.MeDis = eu.MePrevDis = 0;
  eu.MeCrazyCnt = -2;
  eu.RebornX = m.RebornX;
  eu.RebornY = m.RebornY;
}

void instalar_inimigos(Estado& e, const geracao::MundoGerado& m, bool casa) {
  auto& l = e.leoes;
  l.LionListM = {};
  l.LionListS = {};
  l.LionListT = {};
  // Lions beyond the list's capacity are dropped, and LionIndex counts those copied; positions
  // past it keep their old values.
  const std::size_t leoes = std::min(m.leoes.size(), l.LionListX.size());
  for (std::size_t i = 0; i < leoes; ++i) {
    l.LionListX[i] = m.leoes[i].x;
    l.LionListY[i] = m.leoes[i].y;
  }
  l.LionIndex = static_cast<std::int16_t>(leoes);
  l.InitialLions = m.InitialLions;

  auto& p = e.lagarta;
  p.PillarMap = {};
  p.PillDir = 0;
  p.PillarSeg = 0;
  // In a house the sow fields stay as they were. In the yard slot 0 is skipped, so only entries
  // from 1 on are replaced.
  if (!casa) {
    for (std::size_t k = 1; k < m.sows.size(); ++k) {
      p.SowX[k] = m.sows[k].SowX;
      p.SowY[k] = m.sows[k].SowY;
      p.SowDir[k] = m.sows[k].SowDir;
      p.SowSave[k] = m.sows[k].SowSave;
    }
  }

  auto& a = e.aranha;
  a.SpidX = m.SpidX;
  a.SpidY = m.SpidY;
  a.SpidDir = m.SpidDir;
  a.SpidOn = m.SpidOn;
  a.SpidBurpCnt = m.SpidBurpCnt;
  a.SMode = 0;
  a.Starg = -2;
  a.StargLife = -1;
  a.Scycle = a.Scycle2 = a.EatCnt = a.SCorpseBase = 0;
  // Clearing RevSpider also ends the reversed-spider cheat, which toggles this same field.
  a.DeathCnt = a.SpidRevenge = a.RevSpider = 0;
  a.SuserX = a.SuserY = 64;
}

}  // namespace

// Replaces the current patch in the state with the generated one: grids, lists, colonies,
// counters, history, enemies and yellow ant. The world is only read and stays usable afterwards.
Resultado<void> instalar_patch(Estado& e, const geracao::MundoGerado& m,
                               const simulacao::ValoresIniciais& inicial) {
  // Pairs each destination grid with its expected width and its source, so the size check and the
  // copy walk the same list and cannot drift apart.
  struct GradeDoMundo {
    Grade* destino;
    std::size_t largura;
    const Grade& origem;
  };
  const GradeDoMundo grades[] = {
      {&e.MapA, estado::LARGURA_QUINTAL, m.MapA},
      {&e.LifeMapA, estado::LARGURA_QUINTAL, m.LifeMapA},
      {&e.ninho_preto.Map, estado::LARGURA_NINHO, m.MapB},
      {&e.ninho_preto.ExitMap, estado::LARGURA_NINHO, m.ExitMapB},
      {&e.ninho_preto.LifeMap, estado::LARGURA_NINHO, m.LifeMapB},
      {&e.ninho_vermelho.Map, estado::LARGURA_NINHO, m.MapR},
      {&e.ninho_vermelho.ExitMap, estado::LARGURA_NINHO, m.ExitMapR},
      {&e.ninho_vermelho.LifeMap, estado::LARGURA_NINHO, m.LifeMapR},
  };
  // All checked before the first write, so a refusal leaves the state as it was.
  for (const GradeDoMundo& g : grades) {
    // A grid's linhas() is compared with the width and colunas() with the height, so the first
    // index runs along x.
    if (g.origem.linhas() != g.largura || g.origem.colunas() != estado::ALTURA_PLANO)
      return falha("{}×{} grid with {} bytes", g.largura, estado::ALTURA_PLANO,
                   g.origem.dados().size());
  }

  const bool casa = m.TERRAINset != 0;
  e.CurYardPnt = m.CurYardPnt;
  e.TERRAINset = m.TERRAINset;
  e.Barrier = casa ? inicial.barreira_casa : inicial.barreira_quintal;
  // Only a house brings its own steps; in the yard passo_terra keeps its previous value.
  if (casa) e.passo_terra = estado::PassoTerra{m.passo_queda[0], m.passo_queda[1]};

  for (const GradeDoMundo& g : grades) *g.destino = g.origem;
  // Scent is not taken from the world: the five maps keep their size and start at zero.
  for (Grade* cheiro : {&e.PherMapA, &e.PherMapBN, &e.PherMapBT, &e.PherMapRN, &e.PherMapRT})
    std::ranges::fill(cheiro->dados(), std::uint8_t{0});

  substituir_lista(e.ListA, e.ListIndexA, m.ListA);
  substituir_lista(e.ninho_preto.List, e.ninho_preto.ListIndex, m.ListB);
  substituir_lista(e.ninho_vermelho.List, e.ninho_vermelho.ListIndex, m.ListR);

  instalar_colonia(e.colonia_preta, m, true);
  instalar_colonia(e.colonia_vermelha, m, false);

  e.WaterTable = m.WaterTable;
  e.FoodA = m.FoodA;
  e.LastFoodDrop = m.LastFoodDrop;
  e.Cycle = 0;

  auto& h = e.historico;
  // The history restarts with the patch, so no sample of the old one remains.
  for (auto* anel : {&h.H_BPop, &h.H_RPop, &h.H_BFood, &h.H_RFood, &h.H_BHeal, &h.H_RHeal,
                     &h.H_FoodA, &h.H_ADead, &h.H_PDead, &h.H_FDead})
    anel->fill(0);
  h.HistStart = 63;
  h.HistCnt = 0;
  e.TotalEggsLaidB = e.TotalEggsDiedB = 0;

  instalar_inimigos(e, m, casa);
  instalar_amarela(e.amarela, m);
  e.vista_mapa.MapPnt = e.vista_mapa.AMapPnt = Ponto{64, 32};
  // The census runs last so that it sees the new grids, lists and colony blocks.
  estado::censo(e);
  return {};
}

// Swaps to the patch selected in vista_mapa.YMapPnt. The checks come first, then the world is
// generated apart from the state, and only then is the state written. A refusal is a successful
// Resultado holding Recusada, with its message posted; falha is kept for bad coordinates and
// failed generation or installation.
Resultado<ResultadoTroca> trocar_patch(Estado& e, const geracao::TabelasGeracao& tabelas,
                                       const simulacao::ValoresIniciais& inicial) {
  const Ponto alvo = e.vista_mapa.YMapPnt;
  const std::int32_t c = alvo.x;
  const std::int32_t r = alvo.y;
  if (alvo == e.CurYardPnt) return ResultadoTroca{ResultadoTroca::MesmoPatch{}};
  // Saves and mods may name any patch: negatives would index before the per-patch tables.
  if (!dentro_do_quintal(c, r)) return falha("patch ({}, {}) outside the yard", c, r);
  const auto recusar = [&e](std::uint16_t m) {
    e.empurrar_evento(Evento::mensagem(m));
    return ResultadoTroca{ResultadoTroca::Recusada{m}};
  };
  if (e.CurGameType != 2) return recusar(MENSAGEM_SO_JOGO_COMPLETO);
  // Both counts must be at most 1 for the refusal; either one above 1 lets the swap go on.
  if (e.colonia_preta.ColonyTotal <= 1 && e.colonia_preta.PopT <= 1)
    return recusar(MENSAGEM_COLONIA_PEQUENA);
  const std::size_t n = indice_patch(c, r);
  const std::uint8_t nb = e.colonia_preta.YMapPop[n];
  const std::uint8_t nr = e.colonia_vermelha.YMapPop[n];
  // The one case that may enter a patch without black population: MeType 64 with no nest started
  // yet.
  const bool rainha_sem_ninho = e.amarela.MeType == 64 && e.amarela.MeNestStarted == 0;
  if (nb == 0 && !rainha_sem_ninho) {
    e.empurrar_evento(Evento::som(SOM_RECUSA));
    return recusar(MENSAGEM_SEM_COLONIA);
  }

  // The house programs draw over the old terrain, and the old occupants count while garden
  // objects are placed, so the target starts from the current grids.
  geracao::MundoGerado mundo = geracao::novo_mundo(2);
  // Values above 32767 turn negative in the signed copy, 65535 becoming -1; the bits are the same.
  std::ranges::transform(e.YMapSeeds, mundo.YMapSeeds.begin(),
                         [](std::uint16_t s) { return static_cast<std::int16_t>(s); });
  mundo.MapA = e.MapA;
  mundo.LifeMapA = e.LifeMapA;
  mundo.CurYardPnt = alvo;
  mundo.MeNestStarted = 1;
  // Generation gets a copy of the seed, written back only after it succeeds, so a failed
  // generation leaves the state's random sequence untouched.
  std::uint16_t palavra = e.semente_srand1;
  // Seeds are stored by row, 12 to a row, unlike the populations, which indice_patch stores by
  // column. Patch c = 2, r = 3 has seed 3 * 12 + 2 = 38.
  const auto semente = static_cast<std::int16_t>(e.YMapSeeds[static_cast<std::size_t>(r * 12 + c)]);
  if (auto g = geracao::gerar_patch(mundo, palavra, tabelas, semente, nb, nr, c, r); !g)
    return falha(std::move(g.error()));

  e.empurrar_evento(Evento::musica(MUSICA_TROCA));
  e.CurYardPnt = alvo;
  e.JustXfered = 1;
  // Stored queens and swarm counts of both colonies do not travel to the new patch.
  e.colonia_preta.QueenStorage = e.colonia_preta.SwarmCnt = 0;
  e.colonia_vermelha.QueenStorage = e.colonia_vermelha.SwarmCnt = 0;
  e.amarela.MeNestStarted = 1;
  e.semente_srand1 = palavra;
  if (auto i = instalar_patch(e, mundo, inicial); !i) return falha(std::move(i.error()));
  // Has to follow instalar_patch, which installs the red colony block; a patch without red
  // population then ends with red health at 0.
  if (nr == 0) e.colonia_vermelha.Health = 0;

  // n runs by column, so the patches reported as house are the lowest indices, starting from
  // column 0. This picks only the message and the result; the terrain comes from TERRAINset.
  const bool casa = static_cast<std::int32_t>(n) < PATCHES_CASA_RELATADOS;
  const std::uint16_t m = casa ? MENSAGEM_CASA : MENSAGEM_QUINTAL;
  e.empurrar_evento(Evento::mensagem(m));
  return ResultadoTroca{ResultadoTroca::Trocou{casa, m}};
}

// Spends one stored queen to add a colony on patch (c, r). Without a stored queen it returns
// before posting any event.
ResultadoRainha fundar_colonia(Estado& e, std::int32_t c, std::int32_t r) {
  auto& preta = e.colonia_preta;
  if (preta.QueenStorage <= 0) return ResultadoRainha{ResultadoRainha::SemRainhas{}};
  // The laying mode ends even when the patch is then refused as out of reach.
  if (e.castas.LayDownQueenMode == 1) e.castas.LayDownQueenMode = 0;
  // The window is cut at the yard's edges: with a maximum of 11, centre 1 accepts 0..4 and centre
  // 10 accepts 7..11.
  const auto perto = [](std::int32_t v, std::int32_t centro, std::int32_t maximo) {
    return std::clamp(centro - ALCANCE_RAINHA, 0, maximo) <= v &&
           v <= std::clamp(centro + ALCANCE_RAINHA, 0, maximo);
  };
  if (dentro_do_quintal(c, r) && perto(c, e.CurYardPnt.x, geracao::COLUNAS_PATCHES - 1) &&
      perto(r, e.CurYardPnt.y, geracao::LINHAS_PATCHES - 1)) {
    e.empurrar_evento(Evento::musica(MUSICA_COLONIA));
    preta.QueenStorage = estado::sub16(preta.QueenStorage, 1);
    auto& pop = preta.YMapPop[indice_patch(c, r)];
    // A patch that already has a colony is accepted too, and the byte wraps from 255 to 0.
    pop = static_cast<std::uint8_t>(pop + 1);
    preta.ColoniesStarted = estado::soma16(preta.ColoniesStarted, 1);
    faixa(e, LISTA_FAIXA, DURACAO_FAIXA, FAIXA_COLOCADA);
    return ResultadoRainha{
        ResultadoRainha::Colocada{static_cast<std::uint16_t>(preta.QueenStorage)}};
  }
  e.empurrar_evento(Evento::som(SOM_RECUSA));
  faixa(e, LISTA_FAIXA, DURACAO_FAIXA, FAIXA_FORA);
  return ResultadoRainha{ResultadoRainha::ForaDoAlcance{}};
}

// Posts a banner for each refusal and nothing for a valid patch. The bounds test must come first
// because the population lookup relies on it.
std::uint8_t verificar_destino(Estado& e, std::int32_t c, std::int32_t r) {
  if (!dentro_do_quintal(c, r)) {
    faixa(e, LISTA_FAIXA, DURACAO_FAIXA, FAIXA_FORA);
    return DESTINO_FORA;
  }
  if (e.colonia_preta.YMapPop[indice_patch(c, r)] == 0) {
    faixa(e, LISTA_FAIXA, DURACAO_FAIXA, FAIXA_SEM_COLONIA);
    return DESTINO_SEM_COLONIA;
  }
  return DESTINO_VALIDO;
}

Resultado<ResultadoTrocaQuintal> transferir_para(Estado& e, const geracao::TabelasGeracao& tabelas,
                                                 const simulacao::ValoresIniciais& inicial,
                                                 std::int32_t c, std::int32_t r) {
  switch (verificar_destino(e, c, r)) {
    case DESTINO_FORA:
      return ResultadoTrocaQuintal{ResultadoTrocaQuintal::ForaDoQuintal{}};
    case DESTINO_SEM_COLONIA:
      return ResultadoTrocaQuintal{ResultadoTrocaQuintal::SemColonia{}};
    default:
      break;
  }
  e.empurrar_evento(Evento::musica(MUSICA_COLONIA));
  // trocar_patch reads its target from here, so the selection must be stored before the call.
  e.vista_mapa.YMapPnt = Ponto{static_cast<std::int16_t>(c), static_cast<std::int16_t>(r)};
  auto t = trocar_patch(e, tabelas, inicial);
  if (!t) return falha(std::move(t.error()));
  // Posted after any outcome that is not an error, including a refused swap or the same patch.
  faixa(e, 0, 0, 0);
  return ResultadoTrocaQuintal{std::move(*t)};
}

Resultado<ResultadoTrocaQuintal> transferir_amarela(Estado& e, const PedidoTrocaPatch& pedido) {
  // The patch being left loses its black population before the destination is checked, so asking
  // for the current patch again ends as SemColonia. The bounds test guards the index.
  if (dentro_do_quintal(e.CurYardPnt.x, e.CurYardPnt.y))
    e.colonia_preta.YMapPop[indice_patch(e.CurYardPnt.x, e.CurYardPnt.y)] = 0;
  e.vista_mapa.YardMode = 2;
  // Raised only while the swarm animation runs and lowered right after it.
  e.ColonyUpdateFlag = 1;
  e.vista_mapa.MapMode = 0;
  faixa(e, LISTA_FAIXA, SEM_PRAZO, FAIXA_REVOADA);
  baloes::animar_revoada(e);
  e.ColonyUpdateFlag = 0;

  if (!pedido.tabelas) return falha("generation tables not loaded (patch swap)");
  auto t = transferir_para(e, *pedido.tabelas, pedido.inicial, pedido.x, pedido.y);
  if (!t) return t;
  // Inside the tick, a destination outside the yard or without a colony becomes an error. Recusada
  // and MesmoPatch are ResultadoTroca values and pass through.
  if (!std::holds_alternative<ResultadoTroca>(t->variante))
    return falha("patch ({}, {}) refused in the swap inside the tick: {}", pedido.x, pedido.y,
                 util::texto_log(*t));
  return t;
}

// Serves the swap request in the context, if there is one. The stored result marks it as served,
// so a second call returns false; true means the swap was attempted, and its success or error is
// read from resultado.
bool transferir_no_tick(Estado& e) {
  auto* pedido = e.contexto_troca.como<PedidoTrocaPatch>();
  if (!pedido || pedido->resultado) return false;
  pedido->resultado = transferir_amarela(e, *pedido);
  return true;
}

}  // namespace engine::rules::troca_patch
