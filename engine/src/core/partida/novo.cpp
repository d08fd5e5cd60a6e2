/*
 * Builds fresh game states from generated worlds, for a seeded game, a new game started from a
 * running one and the tutorial, and settles saved-game file names. Generation advances the two
 * random words it is given, and the state stores the advanced words so that the game continues
 * their sequence. A world becomes a state with its yard reset; the two starts that have a running
 * game then copy chosen values from it and place the view last, around the yellow ant. The running
 * state is only read.
 */
#include <algorithm>
#include <cctype>

#include "core/partida/novo.hpp"
#include "rules/misterio.hpp"
#include "rules/rng.hpp"

namespace engine::core::carregar {

using rules::estado::EntradaFormiga;

namespace {

// Puts the yard's actors at the table's starting values and clears their counters. CatX, CatDir
// and DogPx are not set here: they keep what the new state gave them until copiar_valores brings
// the running game's values.
void reiniciar_quintal(Estado& e, const TabelasQuintal& q) {
  const auto& i = q.valores_iniciais;
  e.ultimo_total_vermelhas = 1;
  auto& m = e.menino;
  auto& a = e.animais;
  m.BoyX = i.menino_x;
  m.BoyY = i.menino_y;
  m.BoyDir = i.menino_dir;
  m.BoyTurnCnt = i.menino_giro;
  m.BoyWait = i.menino_espera;
  m.BoyMsgOffset = i.menino_msg;
  a.DogX = i.cachorro_x;
  a.DogY = i.cachorro_y;
  a.DogTurnCnt = i.cachorro_giro;
  a.BirdFrame = i.passaro_quadro;
  e.YardCycle = i.ciclo_quintal;
  m.BoyMsgCnt = 0;
  m.BoyFrame = m.BoyHere = m.BoyMessOn = m.BoyPx = m.BoyPy = m.BoyStandCnt = 0;
  m.BoyIsMowing = m.MowX = m.MowY = m.FootHere = m.FootX = m.FootY = m.FootTog = 0;
  m.NodeCnt = m.NodeNum = 0;
  a.BirdDelay = 0;
  a.CatDelay = 0;
  a.BirdOn = a.CatCycle = a.CatFrame = a.CatOn = a.DogDir = a.DogFrame = 0;
  e.RainOn = 0;
  e.colonia_preta.SwarmDelay = 0;
  e.colonia_vermelha.SwarmDelay = 0;
}

// X and Y of the slots the new list does not use, up to the shorter list.
void copiar_posicoes(std::vector<EntradaFormiga>& novo, std::int16_t contagem,
                     const std::vector<EntradaFormiga>& atual) {
  // With 20 entries in use, 1000 slots in the new list and 500 in the running one, slots 20 to 499
  // take the old X and Y. Entries in use are left alone, as are the other fields of a slot. A
  // negative count starts at slot 0.
  const std::size_t fim = std::min(novo.size(), atual.size());
  for (std::size_t i = static_cast<std::size_t>(std::max<std::int16_t>(contagem, 0)); i < fim;
       ++i) {
    novo[i].X = atual[i].X;
    novo[i].Y = atual[i].Y;
  }
}

void posicionar_vista(Estado& e, std::int32_t colunas, std::int32_t linhas) {
  const auto& am = e.amarela;
  auto& v = e.vista_mapa;
  v.MapPlane = am.MePlane;
  v.MapMode = am.MePlane;
  // Planes 0 and 1 are 128 cells wide and the others 64; the height is 64 for all of them.
  const std::int32_t w = am.MePlane < 2 ? 128 : 64;
  // Centres the view on the ant and keeps it inside the map. With 25 columns of 128, an ant at 120
  // gives 108, which is held to 103; an ant at 5 gives -7, which becomes 0. A view larger than the
  // map also starts at 0, thanks to the outer max.
  const auto eixo = [](std::int32_t centro, std::int32_t tamanho, std::int32_t limite) {
    const std::int32_t inicio = std::max(centro - tamanho / 2, 0);
    return static_cast<std::int16_t>(std::max(std::min(inicio, limite - tamanho), 0));
  };
  v.MapPnt = {eixo(am.MeLocX, colunas, w), eixo(am.MeLocY, linhas, 64)};
}

}  // namespace

// `srand` and `rrand` must be the words as generation left them, not the ones it began with.
Resultado<Estado> estado_do_mundo(const MundoGerado& mundo, std::uint16_t srand,
                                  std::uint32_t rrand, const ConfigSimulacao& config_simulacao,
                                  const TabelasQuintal& tabelas_quintal) {
  auto e = Estado::novo_jogo(mundo, srand, rrand, config_simulacao.inicial);
  if (!e) return falha(std::move(e.error()));
  reiniciar_quintal(*e, tabelas_quintal);
  return e;
}

Resultado<Estado> novo_jogo_semente(std::int16_t tipo, std::uint16_t semente,
                                    const TabelasGeracao& tabelas_geracao,
                                    const ConfigSimulacao& config_simulacao,
                                    const TabelasQuintal& tabelas_quintal) {
  // One seed yields both words. gerar_mundo advances them in place, so the call below must come
  // after it to store the later values.
  rules::rng::Palavras p = rules::rng::semear(semente);
  auto mundo = rules::geracao::gerar_mundo(tipo, p.rrand, p.srand1, tabelas_geracao);
  if (!mundo) return falha(std::move(mundo.error()));
  return estado_do_mundo(*mundo, p.srand1, p.rrand, config_simulacao, tabelas_quintal);
}

Resultado<Estado> novo_jogo_mantendo(std::int16_t tipo, const Estado& atual,
                                     const TabelasGeracao& tabelas_geracao,
                                     const ConfigSimulacao& config_simulacao,
                                     const TabelasQuintal& tabelas_quintal, std::int32_t colunas,
                                     std::int32_t linhas) {
  // Local copies, since generation changes the words and the running state is constant. Starting
  // from them, the new world depends on where the running game's sequence stands.
  std::uint32_t rrand = atual.semente_rrand;
  std::uint16_t srand = atual.semente_srand1;
  auto mundo = rules::geracao::gerar_mundo(tipo, rrand, srand, tabelas_geracao);
  if (!mundo) return falha(std::move(mundo.error()));
  auto novo = estado_do_mundo(*mundo, srand, rrand, config_simulacao, tabelas_quintal);
  if (!novo) return novo;
  Estado& e = *novo;
  // copiar_valores overwrites these two fields with the running game's, so the new state's values
  // are set aside and put back after it. The tutorial has no such step and keeps the copied ones.
  const std::int16_t modo_edicao = e.CurEditMode;
  const std::int16_t plano_alvo = e.amarela.MeGoalPlane;
  copiar_valores(e, atual);
  e.CurEditMode = modo_edicao;
  e.amarela.MeGoalPlane = plano_alvo;
  // The ListA positions are copied here and not in copiar_valores, so the tutorial does not get
  // them.
  copiar_posicoes(e.ListA, e.ListIndexA, atual.ListA);
  // What else is kept depends on the type asked for: nothing for 0, the lesson fields for the
  // rest, and a few fields more for 3 and for the default, which takes 2 and any unknown type.
  // LessonTemp, below the switch, is kept for all types.
  switch (tipo) {
    case 0:
      break;
    case 3:
      e.LastFoodDrop = atual.LastFoodDrop;
      e.amarela.MeDir = atual.amarela.MeDir;
      e.tutorial.TutLesson = atual.tutorial.TutLesson;
      e.tutorial.TutGiven = atual.tutorial.TutGiven;
      break;
    case 1:
      e.tutorial.TutLesson = atual.tutorial.TutLesson;
      e.tutorial.TutGiven = atual.tutorial.TutGiven;
      break;
    default:
      e.colonia_preta.LastNewHole = atual.colonia_preta.LastNewHole;
      e.colonia_preta.LastNewExit = atual.colonia_preta.LastNewExit;
      e.amarela.RebornX = atual.amarela.RebornX;
      e.amarela.RebornY = atual.amarela.RebornY;
      e.tutorial.TutLesson = atual.tutorial.TutLesson;
      e.tutorial.TutGiven = atual.tutorial.TutGiven;
      break;
  }
  e.tutorial.LessonTemp = atual.tutorial.LessonTemp;
  posicionar_vista(e, colunas, linhas);
  return novo;
}

// Generates a world of type 1, fills both colonies, runs the advice step and then lays the
// tutorial's own settings over the outcome. The order matters: settings written before the advice
// step could be changed by it.
Resultado<Estado> gerar_tutorial(const Estado& atual, const TabelasGeracao& tabelas_geracao,
                                 const ConfigSimulacao& config_simulacao,
                                 const TabelasQuintal& tabelas_quintal,
                                 const ConfigTutorialArquivo& tutorial,
                                 rules::regras::PassosConselhos& regras, std::int32_t colunas,
                                 std::int32_t linhas) {
  constexpr std::int16_t TIPO_RAPIDO = 1;
  constexpr std::int32_t FORMIGAS_POR_COLONIA = 32;
  std::uint32_t rrand = atual.semente_rrand;
  // Only the other word comes from the running game; this one starts at 0, as in
  // sementes_do_mundo.
  std::uint16_t srand = 0;
  auto mundo = rules::geracao::gerar_mundo(TIPO_RAPIDO, rrand, srand, tabelas_geracao);
  if (!mundo) return falha(std::move(mundo.error()));
  auto novo = estado_do_mundo(*mundo, srand, rrand, config_simulacao, tabelas_quintal);
  if (!novo) return novo;
  Estado& e = *novo;
  rules::regras::criar_formigas(e, false, FORMIGAS_POR_COLONIA);
  rules::regras::criar_formigas(e, true, FORMIGAS_POR_COLONIA);
  // Taken after both colonies have received their ants and before the advice step, which thus
  // works on a counted state.
  rules::estado::censo(e);
  regras.conselhos(e);
  // Type 0, not the full game's 2: the lessons run and the spider stays away only in type 0.
  e.CurGameType = 0;
  for (const auto& [x, y, preta, vermelha] : tutorial.patches) {
    // Patches are numbered 16 to an x step: x 3, y 5 is patch 53. An entry past the end of the map
    // is skipped and the others still apply.
    const std::size_t patch = std::size_t{x} * 16 + y;
    if (patch >= e.colonia_preta.YMapPop.size()) continue;
    // One byte each: only 0..7 give distinct values.
    e.colonia_preta.YMapPop[patch] = static_cast<std::uint8_t>(preta * 32);
    // A level of 3 is stored as 96 and 7 as 224; 8 would wrap to 0.
    e.colonia_vermelha.YMapPop[patch] = static_cast<std::uint8_t>(vermelha * 32);
  }
  e.GameSpeed = tutorial.velocidade;
  e.BlkWarnHealth = tutorial.aviso_saude;
  e.CurExpTool = 0;
  for (int c = 0; c < 2; ++c) {
    e.colonia(c).SwarmCnt = 0;
    e.colonia(c).QueenStorage = 0;
  }
  e.tutorial.TutLesson = 1;
  e.tutorial.TutGiven = 0;
  // Safe to run after the settings above because it writes none of them: the type, speed, swarm
  // counts and lesson fields stay as set. The colony totals, the pause and the edit mode do become
  // the running game's.
  copiar_valores(e, atual);
  posicionar_vista(e, colunas, linhas);
  return novo;
}

// Carries over the values that both starts from a running game keep. It needs a `novo` whose lists
// and yellow ant are already in place, as it reads their counts and position.
void copiar_valores(Estado& novo, const Estado& atual) {
  for (int c = 0; c < 2; ++c) {
    auto& n = novo.colonia(c);
    const auto& a = atual.colonia(c);
    n.ModePop = a.ModePop;
    n.ColonyTotal = a.ColonyTotal;
    n.StrategicMode = a.StrategicMode;
    // The count is the new nest's own, so only slots its list leaves unused receive old positions.
    copiar_posicoes(novo.ninho(c).List, novo.ninho(c).ListIndex, atual.ninho(c).List);
  }
  novo.lagarta.SowDir = atual.lagarta.SowDir;
  novo.animais.CatDir = atual.animais.CatDir;
  novo.animais.CatX = atual.animais.CatX;
  novo.animais.DogPx = atual.animais.DogPx;
  novo.ColonyUpdateFlag = atual.ColonyUpdateFlag;
  novo.CurEditMode = atual.CurEditMode;
  novo.GamePaused = atual.GamePaused;
  auto& am = novo.amarela;
  const auto& aa = atual.amarela;
  am.FuzLocX = aa.FuzLocX;
  am.FuzLocY = aa.FuzLocY;
  am.MeCrazyCnt = aa.MeCrazyCnt;
  am.MeFoodInType = aa.MeFoodInType;
  am.MeGoalPlane = aa.MeGoalPlane;
  novo.castas.MakeMe = atual.castas.MakeMe;
  novo.aranha.StargLife = atual.aranha.StargLife;
  novo.aranha.SuserX = atual.aranha.SuserX;
  novo.aranha.SuserY = atual.aranha.SuserY;
  // The goal and last positions come from the new ant's cell, not from the running game, so the
  // ant starts with no old target to walk to. Only the goal's plane is copied.
  am.MeGoalX = am.MeLastX = am.MeLocX;
  am.MeGoalY = am.MeLastY = am.MeLocY;
}

// `rrand` is taken by value, so the caller's word stays as it was, and the world is thrown away.
// The pair holds the 16-bit word first, the reverse of the order in which gerar_mundo takes them.
Resultado<std::pair<std::uint16_t, std::uint32_t>> sementes_do_mundo(
    std::uint32_t rrand, std::int16_t tipo, const TabelasGeracao& tabelas_geracao) {
  std::uint16_t srand = 0;
  auto mundo = rules::geracao::gerar_mundo(tipo, rrand, srand, tabelas_geracao);
  if (!mundo) return falha(std::move(mundo.error()));
  return std::pair{srand, rrand};
}

// `extensao` is given without its dot: "myk" matches "jogo.MYK".
bool extensao_igual(const std::filesystem::path& caminho, std::string_view extensao) {
  if (!caminho.has_extension()) return false;
  // Dropping the dot relies on the test above, since substr(1) throws on an empty string.
  const std::string e = caminho.extension().string().substr(1);
  // Folds only A to Z, so the result does not depend on the locale.
  const auto minuscula = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::equal(e.begin(), e.end(), extensao.begin(), extensao.end(),
                    [&](char a, char b) { return minuscula(a) == minuscula(b); });
}

std::optional<std::filesystem::path> nome_com_extensao_save(const std::filesystem::path& pasta,
                                                            std::string_view nome) {
  // The cast is needed because isspace is undefined for negative values, which a plain char may
  // hold for bytes above 127.
  const auto branco = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!nome.empty() && branco(nome.front())) nome.remove_prefix(1);
  while (!nome.empty() && branco(nome.back())) nome.remove_suffix(1);
  // A name of blanks alone gives no path, so the caller can tell it from a usable one.
  if (nome.empty()) return std::nullopt;
  std::filesystem::path p(nome);
  // " jogo " becomes "jogo.MYK", while a name that has an extension keeps it, whatever it is.
  if (!p.has_extension()) p += ".MYK";
  // An absolute name is used as it stands and the folder is ignored.
  return p.is_absolute() ? p : pasta / p;
}

}  // namespace engine::core::carregar
