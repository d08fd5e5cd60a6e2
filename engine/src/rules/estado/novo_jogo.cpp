// A new game's state from the generated world and the initial values of simulacao.json.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "rules/estado/estado.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/simulacao.hpp"

namespace engine::rules::estado {

namespace {

// Appends at the high-water mark while there is room; the rest is dropped.
void acrescentar(std::vector<EntradaFormiga>& lista, std::int16_t& marca,
                 const std::vector<EntradaFormiga>& novas) {
  // The list never grows: entries overwrite slots that already exist, and the mark ends one past
  // the last slot written.
  for (const EntradaFormiga& f : novas) {
    const std::size_t i = em_uso(lista.size(), marca);
    if (i >= lista.size()) break;
    lista[i] = f;
    marca = static_cast<std::int16_t>(i + 1);
  }
}

// The bulk copy comes first so that the values set here win. The exit takes the hole's yard row as
// its nest column, the same pairing that abrir_buraco records.
void preencher_colonia(BlocoColonia& b, const geracao::MundoGerado& mundo, bool preta) {
  geracao::copiar_colonia_gerada(b, mundo, preta);
  b.ColoniesStarted = 1;
  const Ponto buraco = preta ? mundo.LastNewHoleB : mundo.LastNewHoleR;
  b.LastNewHole = buraco;
  b.LastNewExit = Ponto{buraco.y, 0};
}

// The eight grids, each checked for its shape first: a wrong size is the only failure.
Resultado<void> copiar_grades(Estado& e, const geracao::MundoGerado& mundo) {
  // Holds a pointer and a reference only, so the state and the world must outlive the table. The
  // height is the same for all grids and is not stored.
  struct GradeDoMundo {
    Grade* destino;
    std::size_t largura;
    const Grade& origem;
  };
  const GradeDoMundo grades[] = {
      {&e.MapA, LARGURA_QUINTAL, mundo.MapA},
      {&e.LifeMapA, LARGURA_QUINTAL, mundo.LifeMapA},
      {&e.ninho_preto.Map, LARGURA_NINHO, mundo.MapB},
      {&e.ninho_preto.ExitMap, LARGURA_NINHO, mundo.ExitMapB},
      {&e.ninho_preto.LifeMap, LARGURA_NINHO, mundo.LifeMapB},
      {&e.ninho_vermelho.Map, LARGURA_NINHO, mundo.MapR},
      {&e.ninho_vermelho.ExitMap, LARGURA_NINHO, mundo.ExitMapR},
      {&e.ninho_vermelho.LifeMap, LARGURA_NINHO, mundo.LifeMapR},
  };
  for (const GradeDoMundo& g : grades) {
    // Grade's rows are compared with the width, because its first index is x. On failure earlier
    // grids have already been copied, so the caller must discard the state.
    if (g.origem.linhas() != g.largura || g.origem.colunas() != ALTURA_PLANO)
      return falha("{}×{} grid with {} bytes", g.largura, ALTURA_PLANO, g.origem.dados().size());
    *g.destino = g.origem;
  }
  return {};
}

// The random words, the game kind and the tool.
void iniciar_partida(Estado& e, const geracao::MundoGerado& mundo, std::uint16_t palavra_srand1,
                     std::uint32_t palavra_rrand) {
  // Runs before the steps that read CurGameType from the state: the tutorial override and the
  // choice of map mode.
  e.semente_srand1 = palavra_srand1;
  e.semente_rrand = palavra_rrand;
  e.CurGameType = mundo.CurGameType;
  e.JustXfered = 1;  // keeps the closing census from reporting a queen loss
  e.CurGameTool = -1;
}

// Speed, options, caste and task levels, the lesson and the history buttons.
void copiar_valores_iniciais(Estado& e, const simulacao::ValoresIniciais& inicial) {
  // Caste and task levels each have a current and a memorised copy, and one configured value feeds
  // both button states and both percentage flags.
  const simulacao::EstaticosIniciais& est = inicial.estaticos;
  BlocoCastas& c = e.castas;
  e.GameSpeed = inicial.velocidade;
  e.BlkWarnHealth = inicial.aviso_saude;
  e.OptionStates = inicial.opcoes;
  c.casteLevels = inicial.castas;
  c.modeLevels = inicial.tarefas;
  c.casteSetLevels = inicial.castas_memorizadas;
  c.modeSetLevels = inicial.tarefas_memorizadas;
  c.IdealCaste = inicial.castas_ideais;
  c.MakeMe = est.proxima_casta;
  c.ModeMe = est.proximo_modo;
  c.ModeAuto = inicial.modo_automatico;
  c.CasteAuto = inicial.casta_automatica;
  c.casteButtonState = inicial.botao_controles;
  c.modeButtonState = inicial.botao_controles;
  c.ShowPercentCaste = inicial.mostrar_porcentagem;
  c.ShowPercentMode = inicial.mostrar_porcentagem;
  // Value 1 is the automatic setting, the one that the RainhasAutomatico action selects.
  c.LayDownQueenMode = 1;
  e.tutorial.TutLesson = est.licao;
  e.ColonyUpdateFlag = est.atualizar_colonias;

  // Must follow the general lesson assignment above, which it overrides for game type 0.
  if (e.CurGameType == 0) {
    e.tutorial.TutLesson = 1;
    e.tutorial.TutGiven = 0;
  }

  e.historico.HistStart = 63;  // the first sample goes to slot 63
  e.historico.HistButtStates = inicial.botoes_historico;
}

// The yard patch, the map's mode, plane and points, and the patch seeds.
void posicionar_vista(Estado& e, const geracao::MundoGerado& mundo) {
  BlocoVistaMapa& v = e.vista_mapa;
  e.CurYardPnt = mundo.CurYardPnt;
  v.YMapPnt = mundo.CurYardPnt;
  e.YardCycle = -1;
  // Types 0 and 1, and any negative one, start in map mode 2; higher types start in mode 1. The
  // plane takes the same number.
  const std::int16_t modo_mapa = e.CurGameType <= 1 ? 2 : 1;
  v.MapMode = modo_mapa;
  v.MapPlane = modo_mapa;
  v.MapPnt = Ponto{64, 32};
  // A default that vista_na_amarela later replaces, unless the yellow ant starts in a nest.
  v.AMapPnt = Ponto{64, 32};
  // The cast keeps the 16 bits as they are, so a seed of -1 becomes 65535. The state's array must
  // hold at least as many seeds as the world's.
  std::ranges::transform(mundo.YMapSeeds, e.YMapSeeds.begin(),
                         [](std::int16_t s) { return static_cast<std::uint16_t>(s); });
}

// Terrain set, barrier and the house's falling step.
void copiar_terreno(Estado& e, const geracao::MundoGerado& mundo,
                    const simulacao::ValoresIniciais& inicial) {
  e.TERRAINset = mundo.TERRAINset;
  // Any nonzero terrain takes the house barrier, but only terrain 1 copies the falling step; the
  // others keep the value from Estado::novo().
  e.Barrier = e.TERRAINset != 0 ? inicial.barreira_casa : inicial.barreira_quintal;
  if (e.TERRAINset == 1) e.passo_terra = PassoTerra{mundo.passo_queda[0], mundo.passo_queda[1]};
}

// Each list takes the entries that fit, with no error for those dropped, unlike the grids, where a
// wrong size stops the new game.
void copiar_listas(Estado& e, const geracao::MundoGerado& mundo) {
  acrescentar(e.ListA, e.ListIndexA, mundo.ListA);
  acrescentar(e.ninho_preto.List, e.ninho_preto.ListIndex, mundo.ListB);
  acrescentar(e.ninho_vermelho.List, e.ninho_vermelho.ListIndex, mundo.ListR);
}

void copiar_colonias(Estado& e, const geracao::MundoGerado& mundo) {
  preencher_colonia(e.colonia_preta, mundo, true);
  preencher_colonia(e.colonia_vermelha, mundo, false);
}

void copiar_comida(Estado& e, const geracao::MundoGerado& mundo,
                   const simulacao::ValoresIniciais& inicial) {
  e.WaterTable = mundo.WaterTable;
  e.FoodA = mundo.FoodA;
  e.LastFoodDrop = mundo.LastFoodDrop;
  e.NextFeed = inicial.proxima_comida;
}

void copiar_aranha(Estado& e, const geracao::MundoGerado& mundo) {
  BlocoAranha& a = e.aranha;
  // The reset gives every field not assigned below its default.
  a = BlocoAranha{};
  a.SpidX = mundo.SpidX;
  a.SpidY = mundo.SpidY;
  a.SpidDir = mundo.SpidDir;
  a.SpidOn = mundo.SpidOn;
  a.SpidBurpCnt = mundo.SpidBurpCnt;
  a.Starg = -2;
  a.StargLife = -1;
  a.SuserX = 64;
  a.SuserY = 64;
}

// The state holds ten antlions; a longer world list is cut there.
void copiar_leoes(Estado& e, const geracao::MundoGerado& mundo) {
  BlocoFormigasLeao& l = e.leoes;
  // Bounds the copy by the state's arrays, so LionIndex counts the antlions kept, while
  // InitialLions is the world's own number and may differ after a cut.
  const std::size_t leoes = std::min(mundo.leoes.size(), l.LionListX.size());
  for (std::size_t i = 0; i < leoes; ++i) {
    l.LionListX[i] = mundo.leoes[i].x;
    l.LionListY[i] = mundo.leoes[i].y;
  }
  l.LionIndex = static_cast<std::int16_t>(leoes);
  l.InitialLions = mundo.InitialLions;
}

void copiar_lagartas(Estado& e, const geracao::MundoGerado& mundo) {
  // The world's count drives the loop, so the four arrays in lagarta must be at least that long.
  for (std::size_t k = 0; k < mundo.sows.size(); ++k) {
    e.lagarta.SowX[k] = mundo.sows[k].SowX;
    e.lagarta.SowY[k] = mundo.sows[k].SowY;
    e.lagarta.SowDir[k] = mundo.sows[k].SowDir;
    e.lagarta.SowSave[k] = mundo.sows[k].SowSave;
  }
}

// Goal and last position both start on the ant's own cell, so it begins with nowhere to go. These
// copies must come after MePlane, MeLocX and MeLocY are set.
void copiar_amarela(Estado& e, const geracao::MundoGerado& mundo,
                    const simulacao::ValoresIniciais& inicial) {
  BlocoAmarela& eu = e.amarela;
  eu = BlocoAmarela{};
  eu.MePlane = mundo.MePlane;
  eu.MeLocX = mundo.MeLocX;
  eu.MeLocY = mundo.MeLocY;
  eu.MeType = mundo.MeType;
  eu.MeDir = mundo.MeDir;
  eu.MeHealth = mundo.MeHealth;
  eu.MeEggCarried = mundo.MeEggCarried;
  eu.MeNestStarted = mundo.MeNestStarted;
  eu.MeMode = mundo.MeMode;
  eu.RebornX = mundo.RebornX;
  eu.RebornY = mundo.RebornY;
  eu.MeWarnHealth = inicial.aviso_saude;
  eu.MeFoodInType = inicial.estaticos.comeu_tipo;
  eu.MeGoalPlane = eu.MePlane;
  eu.MeGoalX = eu.MeLocX;
  eu.MeLastX = eu.MeLocX;
  eu.MeGoalY = eu.MeLocY;
  eu.MeLastY = eu.MeLocY;
  eu.MeCrazyCnt = -2;
}

// The edit mode of the yellow ant's plane, and that plane's map point on the yellow ant.
void vista_na_amarela(Estado& e, const simulacao::ValoresIniciais& inicial) {
  // Reads the yellow ant from the state, so copiar_amarela must already have run.
  const BlocoAmarela& eu = e.amarela;
  // Guards the table lookup: a plane outside 0 to 3 gives edit mode 0.
  const bool plano_valido = eu.MePlane >= 0 && eu.MePlane <= 3;
  e.CurEditMode =
      plano_valido ? inicial.modo_edicao_por_plano[static_cast<std::size_t>(eu.MePlane)] : 0;

  // Planes 2 and 3 centre the black or red nest's map; any other value, invalid ones included,
  // goes to the yard's point.
  const Ponto ponto_amarela{eu.MeLocX, eu.MeLocY};
  if (eu.MePlane == 2) {
    e.colonia_preta.MapPnt = ponto_amarela;
  } else if (eu.MePlane == 3) {
    e.colonia_vermelha.MapPnt = ponto_amarela;
  } else {
    e.vista_mapa.AMapPnt = ponto_amarela;
  }
}

}  // namespace

// Forwards only the initial values, the one part of the configuration that a new game reads.
Resultado<Estado> Estado::novo_jogo(const geracao::MundoGerado& mundo, std::uint16_t palavra_srand1,
                                    std::uint32_t palavra_rrand,
                                    const simulacao::ConfigSimulacao& config) {
  return novo_jogo(mundo, palavra_srand1, palavra_rrand, config.inicial);
}

// Builds a fresh state step by step and returns it whole or not at all. Checking the grids is the
// only step here that reports failure, so it comes first.
Resultado<Estado> Estado::novo_jogo(const geracao::MundoGerado& mundo, std::uint16_t palavra_srand1,
                                    std::uint32_t palavra_rrand,
                                    const simulacao::ValoresIniciais& inicial) {
  Estado e = Estado::novo();
  if (auto r = copiar_grades(e, mundo); !r) return falha(std::move(r.error()));
  iniciar_partida(e, mundo, palavra_srand1, palavra_rrand);
  copiar_valores_iniciais(e, inicial);
  // Must come before vista_na_amarela, whose map point this step would otherwise overwrite.
  posicionar_vista(e, mundo);
  copiar_terreno(e, mundo, inicial);
  copiar_listas(e, mundo);
  copiar_colonias(e, mundo);
  copiar_comida(e, mundo, inicial);
  copiar_aranha(e, mundo);
  copiar_leoes(e, mundo);
  copiar_lagartas(e, mundo);
  copiar_amarela(e, mundo, inicial);
  vista_na_amarela(e, inicial);
  // The census runs last because it needs the finished lists and colonies, and after JustXfered is
  // set, which silences its queen loss report.
  estado::censo(e);
  return e;
}

}  // namespace engine::rules::estado
