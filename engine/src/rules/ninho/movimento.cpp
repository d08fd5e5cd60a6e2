// The nest ants' moves along the exit grid, leaving through an entrance, fights on a cell, the
// fight clouds and the ants that stand in the other colony's nest.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "rules/amarela/celulas.hpp"
#include "rules/amarela/luta.hpp"
#include "rules/comum/comum.hpp"
#include "rules/comum/regras.hpp"
#include "rules/ninho/ninho.hpp"

namespace engine::rules::ninho {

namespace {

using estado::EntradaFormiga;
using estado::Estado;
using estado::Grade;

constexpr std::uint8_t ENTRADA = 24;
constexpr std::uint8_t PASSAVEL = 28;  // plain moves enter terrain below this
constexpr std::uint8_t NUVEM = 0x70;   // group 14 of either colour
constexpr std::uint8_t MODO_NUVEM = 10;
// Given to the winner of a fight in a nest that is not its own; passo_invasor then sends it to
// invasor_saquear.
constexpr std::uint8_t MODO_SAQUE = 7;
constexpr std::uint8_t MODO_COMIDA = 3;
constexpr std::uint8_t MODO_RAINHA = 9;
// A chain of exits tried from row 1 that keeps pointing up again: only a stuck random word (0)
// repeats it for long, so the chain is cut there instead of exhausting the stack.
constexpr int SAIDAS_ENCADEADAS = 64;

// Each call advances the state's shared generator, so adding, dropping or reordering a draw
// changes what follows.
std::uint16_t sortear(FormigaNinho& f) {
  return f.estado.avancar_srand1();
}

// Outside the grid reads as 0, the same as an empty cell.
std::uint8_t ler0(const Grade& g, std::int32_t x, std::int32_t y) {
  return g.ler(x, y).value_or(0);
}

// The mask keeps the index inside the eight-entry table whatever d is.
std::int32_t passo_x(const FormigaNinho& f, std::int32_t x, std::int32_t d) {
  return estado::soma32(x, f.tabelas.dx8[static_cast<std::size_t>(d & 7)]);
}
std::int32_t passo_y(const FormigaNinho& f, std::int32_t y, std::int32_t d) {
  return estado::soma32(y, f.tabelas.dy8[static_cast<std::size_t>(d & 7)]);
}

// Row 0 counts as inside here, whereas mover_em treats a step onto it as leaving the nest.
bool dentro(std::int32_t x, std::int32_t y) {
  return x >= 0 && x <= 63 && y >= 0 && y <= 63;
}

// Masking the two low bits accepts codes 16..19: 18 & 0xFC is 16, but 20 stays 20.
bool pilha_de_comida(const Grade& mapa, std::int32_t x, std::int32_t y) {
  const auto t = mapa.ler(x, y);
  return t && (*t & 0xFCu) == 16;
}

// List 1 is the black nest's, 2 the red nest's.
std::int32_t lista_do_ninho(const FormigaNinho& f) {
  return f.ninho == 0 ? 1 : 2;
}
// Planes 2 and 3 are the black and red nests, one above the list numbers.
std::int32_t plano_do_ninho(const FormigaNinho& f) {
  return f.ninho == 0 ? 2 : 3;
}
std::uint8_t cor(std::uint8_t tipo) {
  return tipo & 0x80u;
}

// The yard list takes the ant when it grew: inserir_formiga_quintal answers true for a full list
// too. A full list is squeezed first, to the count compactar_lista leaves; the ant fits when that
// count is below the capacity.
bool por_no_quintal(Estado& e, const Estado::Vizinhanca& viz, std::int32_t x, std::int32_t y,
                    std::uint8_t tipo, std::uint8_t modo, std::uint8_t s) {
  constexpr std::size_t CHEIA = estado::CAPACIDADE_QUINTAL;
  const std::int16_t antes = e.ListIndexA;
  const std::size_t n = static_cast<std::size_t>(std::max<std::int16_t>(antes, 0));
  // When this is true the list has at least CHEIA entries, which keeps the range counted below
  // inside it.
  const bool cheia = std::min(n, e.ListA.size()) >= CHEIA;
  std::int32_t depois_de_compactar = 0;
  if (cheia) {
    // Counted before the insertion, which changes the list. With 5 dead slots the predicted count
    // is antes - 5 and the ant fits; with none it stays at the capacity and the ant does not.
    const auto vivas = std::count_if(e.ListA.begin(), e.ListA.begin() + CHEIA,
                                     [](const EntradaFormiga& a) { return a.T != 0; });
    depois_de_compactar =
        antes - static_cast<std::int32_t>(CHEIA - static_cast<std::size_t>(vivas));
  }
  if (!e.inserir_formiga_quintal(viz, x, y, tipo, modo, s)) return false;
  if (!cheia) return e.ListIndexA != antes;
  return depois_de_compactar < static_cast<std::int32_t>(CHEIA) &&
         depois_de_compactar < static_cast<std::int32_t>(e.ListA.size());
}

// Declared early because sair and mover_em call each other.
bool sair(FormigaNinho& f, std::int32_t c, int cadeia);

// Moves the ant one cell, or hands it to sair when the step reaches row 0. A refusal here for
// direction, edge or terrain writes nothing, but one that comes back from sair may already have
// used random draws, dug a cell or reset the mode.
bool mover_em(FormigaNinho& f, std::int32_t x, std::int32_t y, std::int32_t d, int cadeia) {
  if (d < 0 || d > 7) return false;
  const std::int32_t tx = passo_x(f, x, d);
  const std::int32_t ty = passo_y(f, y, d);
  if (tx < 0 || tx > 63 || ty > 63) return false;
  // The exit is tried at the column the ant stands in, x, even for a diagonal step. This also
  // catches negative rows, which the edge test above lets through.
  if (ty < 1) return sair(f, x, cadeia + 1);
  const auto t = f.o_ninho().Map.ler(tx, ty);
  if (!t || *t >= PASSAVEL) return false;
  EntradaFormiga& s = f.slot();
  // The upper five bits hold colour and kind, the lower three the facing: 147 turned to direction
  // 5 becomes 149.
  const auto novo = static_cast<std::uint8_t>((s.T & 0xF8u) | static_cast<std::uint32_t>(d));
  Grade& vida = f.o_ninho().LifeMap;
  if (f.ninho == 0 && ler0(vida, tx, ty) == 255 && f.estado.amarela.MeWantFood != 0) {
    vida.escrever(x, y, novo);
    amarela::mover_amarela_para(f.estado, f.tabelas_amarela, x, y, d);
  }
  // The map and the slot must end up with the same cell and type, because fights look an ant up in
  // the list by its cell and the value read from the map.
  vida.escrever(tx, ty, novo);
  vida.escrever(x, y, 0);
  s.X = static_cast<std::uint8_t>(tx);
  s.Y = static_cast<std::uint8_t>(ty);
  s.T = novo;
  return true;
}

// Takes an ant from row 1 of column c to the yard if row 0 has an entrance there. Otherwise it
// wears down the exit value, may dig beside the ant and tries a random step. True therefore means
// the ant moved, not that it left the nest.
bool sair(FormigaNinho& f, std::int32_t c, int cadeia) {
  if (cadeia > SAIDAS_ENCADEADAS) return false;
  Estado& e = f.estado;
  estado::Ninho& n = f.o_ninho();
  EntradaFormiga& s = f.slot();
  if (n.Map.ler(c, 0) == ENTRADA) {
    // Row 0 holds an entrance only inside the nest, so c indexes HoleMap.
    const auto coluna = static_cast<std::size_t>(c);
    // The slot is freed before the yard insertion, so the type is kept to put the ant back if the
    // yard refuses it.
    const std::uint8_t v = s.T;
    s.T = 0;
    estado::BlocoColonia& b = f.colonia();
    // A 0 means that the column has no yard entrance yet. This must come before the insertion,
    // which reads HoleMap again for the yard x.
    if (b.HoleMap[coluna] == 0) e.abrir_buraco(f.tabelas, f.tabelas.borda_buraco, f.ninho, c);
    const std::uint16_t r = sortear(f);
    const auto tipo = static_cast<std::uint8_t>((v & 0xF8u) | (r % 8u));
    // The nest column becomes the yard y, and HoleMap supplies the x.
    if (!por_no_quintal(e, f.tabelas, b.HoleMap[coluna], c, tipo, s.M, s.S)) {
      // The nest map was not touched yet, so restoring the type is enough to keep map and list in
      // step; only the mode is lost.
      s.T = v;
      s.M = 0;
      return false;
    }
    n.LifeMap.escrever(c, 1, 0);
    return true;
  }
  // The test for 0 keeps the byte from wrapping to 255, which rumo_saida would take for the best
  // exit.
  if (const auto saida = n.ExitMap.ler(c, 0); saida && *saida != 0)
    n.ExitMap.escrever(c, 0, static_cast<std::uint8_t>(*saida - 1));
  const std::uint16_t r = sortear(f);
  std::optional<std::int32_t> lado;
  // An odd draw picks the left column, an even one the right. At the nest's edge the missing side
  // means no digging, but the draw is still used.
  if (r % 2u == 1) {
    if (c >= 1) lado = c - 1;
  } else if (c <= 62) {
    lado = c + 1;
  }
  if (lado) {
    if (const auto t = n.Map.ler(*lado, 1); t && *t >= 32 && *t <= 46)
      e.cavar_ninho_colonia(f.tabelas, f.tabelas.borda_buraco, f.ninho, *lado, 1);
  }
  const std::uint16_t r2 = sortear(f);
  // A direction that leads up again returns to sair for the same column with the chain count
  // raised.
  return mover_em(f, c, 1, r2 % 8u, cadeia);
}

// The fight on cell (x, y) between the listed enemy `inimigo` (slot `alvo`) and `meu`: the
// enemy's slot becomes the cloud.
void comecar_luta(FormigaNinho& f, EntradaFormiga& alvo, std::int32_t x, std::int32_t y,
                  std::uint8_t inimigo, std::uint8_t meu) {
  // The outcome is settled now and kept in S until passo_nuvem_luta ends the cloud. The other
  // fighter's slot is not touched here; atacar_celula frees it before calling.
  const std::uint8_t vencedor =
      comum::vencedor_luta(f.estado, f.tabelas.classe_luta, f.tabelas.chance_vitoria, inimigo, meu);
  alvo.S = vencedor;
  // The cloud wears the winner's colour: 112 for black, 240 for red. passo_invasor recognises
  // clouds by these limits.
  alvo.T = static_cast<std::uint8_t>(cor(vencedor) | NUVEM);
  alvo.M = MODO_NUVEM;
  f.o_ninho().LifeMap.escrever(x, y, alvo.T);
}

// The direction deeper, or a random one.
std::int32_t fundo_ou_sorteio(FormigaNinho& f, std::int32_t x, std::int32_t y, std::int32_t d) {
  // The random draw is used only when no deeper neighbour exists.
  const std::int32_t r = rumo_fundo(f, x, y, d);
  if (r >= 0) return r;
  return sortear(f) % 8;
}

// An invader on a food pile takes a unit and carries it.
bool saquear_pilha(FormigaNinho& f, std::int32_t x, std::int32_t y) {
  estado::Ninho& n = f.o_ninho();
  if (!pilha_de_comida(n.Map, x, y)) return false;
  f.estado.consumir_celula_ninho(f.ninho, x, y);
  EntradaFormiga& s = f.slot();
  s.M = MODO_COMIDA;
  // Bit 8 marks the ant as carrying: 147 becomes 155.
  s.T = static_cast<std::uint8_t>(s.T | 8u);
  n.LifeMap.escrever(x, y, s.T);
  return true;
}

}  // namespace

// Returns the direction plus one, with 0 for no way out, so callers subtract one. It climbs
// towards the neighbour with the highest exit value.
std::int32_t rumo_saida(FormigaNinho& f, std::int32_t x, std::int32_t y, std::int32_t d) {
  const estado::Ninho& n = f.o_ninho();
  if (y == 1) {
    if (n.Map.ler(x, 0) == ENTRADA) return 1;
    // Without an entrance above, the ant goes sideways along row 1, in direction 6 or 2.
    return sortear(f) % 2u == 1 ? 7 : 3;
  }
  // Turning straight back is ruled out: facing 1 excludes 5. A d of 8 gives 12, which matches no
  // direction, so nothing is excluded.
  const std::int32_t reverso = d ^ 4;
  std::uint8_t melhor = 0;
  std::int32_t direcao = 0;
  for (std::int32_t k = 0; k < 8; ++k) {
    if (k == reverso) continue;
    const std::int32_t nx = passo_x(f, x, k);
    const std::int32_t ny = passo_y(f, y, k);
    if (!dentro(nx, ny)) continue;
    const std::uint8_t v = ler0(n.ExitMap, nx, ny);
    // The strict comparison gives ties to the lowest direction and ignores zeros: 5 at direction 2
    // and 9 at direction 6 return 7.
    if (v > melhor) {
      melhor = v;
      direcao = k + 1;
    }
  }
  return direcao;
}

// The opposite of rumo_saida: it looks for the lowest non-zero exit value and returns the plain
// direction, or -1 if there is none. A cell whose own value is 0 gives -1.
std::int32_t rumo_fundo(FormigaNinho& f, std::int32_t x, std::int32_t y, std::int32_t d) {
  const estado::Ninho& n = f.o_ninho();
  std::uint8_t v = ler0(n.ExitMap, x, y);
  const std::int32_t reverso = d ^ 4;
  std::int32_t direcao = -1;
  for (std::int32_t k = 0; k < 8; ++k) {
    if (k == reverso) continue;
    const std::int32_t nx = passo_x(f, x, k);
    const std::int32_t ny = passo_y(f, y, k);
    if (!dentro(nx, ny)) continue;
    const std::uint8_t w = ler0(n.ExitMap, nx, ny);
    if (w == 0 || w > v) continue;
    // A lower value wins outright and becomes the new mark, while an equal one replaces the choice
    // on a coin flip. From 9 with neighbours 9, 7, 7 in that order, the first 9 needs the coin,
    // the first 7 is taken, and the second 7 needs the coin again.
    if (w < v) {
      direcao = k;
      v = w;
    } else if (sortear(f) % 2u == 1) {
      direcao = k;
    }
  }
  return direcao;
}

bool mover(FormigaNinho& f, std::int32_t x, std::int32_t y, std::int32_t d) {
  return mover_em(f, x, y, d, 0);
}

// Makes at most two tries, and the random one may repeat the direction that just failed.
bool mover_ou_sortear(FormigaNinho& f, std::int32_t d) {
  if (mover(f, f.slot().X, f.slot().Y, d)) return true;
  const std::uint16_t r = sortear(f);
  return mover(f, f.slot().X, f.slot().Y, r % 8u);
}

// Unlike mover, this checks neither terrain nor edges, so the caller must pass a cell inside the
// nest that the ant may enter. False means a fight began on the target: the old cell is already
// cleared, and the slot's position is not updated here.
bool avancar(FormigaNinho& f, std::int32_t nx, std::int32_t ny, std::int32_t d, std::uint8_t novo) {
  EntradaFormiga& s = f.slot();
  Grade& vida = f.o_ninho().LifeMap;
  vida.escrever(s.X, s.Y, 0);
  if (defender_celula(f, nx, ny, novo)) return false;
  s.T = static_cast<std::uint8_t>((s.T & 0xF8u) | static_cast<std::uint32_t>(d & 7));
  vida.escrever(nx, ny, s.T);
  s.X = static_cast<std::uint8_t>(nx);
  s.Y = static_cast<std::uint8_t>(ny);
  return true;
}

// The ant must stand in row 1 of column c, since sair clears that cell or moves on from it.
bool sair_pela_entrada(FormigaNinho& f, std::int32_t c) {
  return sair(f, c, 0);
}

// Starts a fight if the cell holds an enemy of this nest's colony and returns whether it did. Here
// the nest's own ant is the attacker; atacar_celula serves the invader's side.
bool defender_celula(FormigaNinho& f, std::int32_t x, std::int32_t y, std::uint8_t meu) {
  Estado& e = f.estado;
  const std::uint8_t inimigo = ler0(f.o_ninho().LifeMap, x, y);
  const bool vermelho = f.ninho != 0;
  if (inimigo >= 254) {
    // The yellow ant is an enemy of the colony whose colour it does not wear.
    if ((e.amarela.MeColor == 0) != vermelho) return false;
    amarela::lutar_com_amarela(e, f.tabelas_amarela, plano_do_ninho(f),
                               static_cast<std::int32_t>(f.indice));
    return true;
  }
  // Black enemies are 8..103 and red ones the same plus 128. Eggs below the range and the queen's
  // rear and clouds above it start no fight.
  const bool e_inimigo =
      vermelho ? (inimigo >= 8 && inimigo <= 103) : (inimigo >= 136 && inimigo <= 231);
  if (!e_inimigo) return false;
  const auto i = comum::procurar_formiga_ninho(e, lista_do_ninho(f), x, y, inimigo);
  // A map mark with no matching list entry is not fought.
  if (!i) return false;
  comecar_luta(f, f.o_ninho().List[*i], x, y, inimigo, meu);
  return true;
}

// Lets an invader act on what shares its cell: values above `ovo` are fought, the rest are eggs to
// carry off. False means that no listed ant matched, and nothing has changed.
bool atacar_celula(FormigaNinho& f, std::uint8_t encontrado, std::uint8_t limite,
                   std::uint8_t ovo) {
  Estado& e = f.estado;
  const auto i = comum::procurar_formiga_ninho(e, lista_do_ninho(f), f.x, f.y, encontrado);
  if (!i) return false;
  estado::Ninho& n = f.o_ninho();
  EntradaFormiga& alvo = n.List[*i];
  EntradaFormiga& eu = f.slot();
  if (encontrado >= limite) {
    alvo.T = 0;
    n.LifeMap.escrever(alvo.X, alvo.Y, 0);
  }
  if (encontrado > ovo) {
    const std::uint8_t invasor = eu.T;
    // The cloud needs only the enemy's slot, so the invader's own is freed after its type is
    // saved.
    eu.T = 0;
    comecar_luta(f, alvo, f.x, f.y, alvo.T, invasor);
    return true;
  }
  // The invader takes the egg as its load and the egg's slot is freed. Only eggs lost in the black
  // nest are counted.
  eu.M = MODO_COMIDA;
  eu.T = static_cast<std::uint8_t>(eu.T | 8u);
  n.LifeMap.escrever(f.x, f.y, eu.T);
  alvo.T = 0;
  if (f.ninho == 0) e.TotalEggsDiedB = estado::soma32(e.TotalEggsDiedB, 1);
  return true;
}

// Spins the cloud each turn and, with a chance of 1 in 16, replaces it with the winner stored in
// S.
void passo_nuvem_luta(FormigaNinho& f) {
  Estado& e = f.estado;
  estado::Ninho& n = f.o_ninho();
  EntradaFormiga& s = f.slot();
  const std::uint16_t giro = sortear(f);
  s.T = static_cast<std::uint8_t>((s.T & 0xF8u) | (giro % 7u));
  n.LifeMap.escrever(f.x, f.y, s.T);
  if (sortear(f) % 16u != 0) {
    if (e.OptionStates[5] == 1) comum::marcar_visto_no_mapa(e, 0, f.x, f.y, plano_do_ninho(f));
    return;
  }
  const std::uint8_t o = s.S;
  s.T = o;
  n.LifeMap.escrever(f.x, f.y, o);
  const int g = estado::grupo(o);
  // A winning queen fills two cells, so her rear is listed again behind her: type 98 faces 2, and
  // the rear goes one step in direction 6 as type 106.
  if (g == 12) {
    const std::int32_t atras = (o & 7) ^ 4;
    const EntradaFormiga traseira{static_cast<std::uint8_t>(passo_x(f, f.x, atras)),
                                  static_cast<std::uint8_t>(passo_y(f, f.y, atras)), MODO_RAINHA,
                                  static_cast<std::uint8_t>(o + 8), 0};
    e.adicionar_formiga(lista_do_ninho(f), traseira);
  }
  const bool vencedor_vermelho = estado::e_vermelha(o);
  // A winner in its own nest takes up a mode from the tables; one in the other colony's nest goes
  // looting.
  if (f.ninho != 0 && vencedor_vermelho)
    s.M = f.tabelas.vitoria_vermelha[static_cast<std::size_t>(g)];
  else if (f.ninho == 0 && !vencedor_vermelho)
    s.M = comum::escolher_da_tabela(e, f.tabelas.modos(), g, o);
  else
    s.M = MODO_SAQUE;
}

// Tries in turn the food under the ant, a slight turn, then a way deeper or a random step. If all
// fail it drops to mode 1, which passo_invasor handles as wandering.
void invasor_saquear(FormigaNinho& f) {
  const std::int32_t x = f.slot().X;
  const std::int32_t y = f.slot().Y;
  if (saquear_pilha(f, x, y)) return;
  const std::uint16_t r = sortear(f);
  EntradaFormiga& s = f.slot();
  // Adding 6, 7 or 8 modulo 8 turns by -2, -1 or 0: facing 3 leads to 1, 2 or 3.
  if (mover(f, x, y, static_cast<std::int32_t>((s.T + r % 3u + 6u) & 7u))) return;
  if (mover(f, x, y, fundo_ou_sorteio(f, x, y, s.T & 7))) return;
  s.M = 1;
  f.o_ninho().LifeMap.escrever(x, y, s.T);
}

void invasor_vagar(FormigaNinho& f) {
  const std::int32_t x = f.slot().X;
  const std::int32_t y = f.slot().Y;
  // Passing 8 leaves every direction open, even straight back. After the subtraction, -1 means no
  // exit was found.
  std::int32_t d = rumo_saida(f, x, y, 8) - 1;
  if (d < 0) d = sortear(f) % 8;
  if (mover(f, x, y, d)) return;
  const std::uint16_t r = sortear(f);
  if (mover(f, x, y, r % 8u)) return;
  // An ant that stays put writes its type again, so the cell shows it even if another ant had
  // overwritten the mark.
  f.o_ninho().LifeMap.escrever(x, y, f.slot().T);
}

// Runs one turn of an ant in the other colony's nest: clouds first, then whatever shares the cell,
// then looting or wandering by mode.
void passo_invasor(FormigaNinho& f) {
  Estado& e = f.estado;
  const std::size_t cor_da_formiga = estado::e_vermelha(f.tipo) ? 1 : 0;
  if (f.modo < estado::MODOS_CONTADOS) ++e.contagem_modos[cor_da_formiga][f.modo];
  estado::Ninho& n = f.o_ninho();
  // The map holds one value per cell, so this may be another ant's mark rather than this one's
  // own.
  const std::uint8_t c = ler0(n.LifeMap, f.x, f.y);

  if (f.ninho == 0) {
    if (f.tipo > 239) {
      passo_nuvem_luta(f);
      return;
    }
    if (c >= 1 && c <= 103) {
      // If no listed ant matches the mark, the invader carries on with its normal move.
      if (atacar_celula(f, c, 96, 7)) return;
    } else if (c >= 254 && e.amarela.MeColor == 0) {
      amarela::lutar_com_amarela(e, f.tabelas_amarela, 2, static_cast<std::int32_t>(f.indice));
      return;
    }
    if (f.modo == MODO_SAQUE)
      invasor_saquear(f);
    else
      invasor_vagar(f);
    return;
  }

  if (f.tipo <= 7) {
    // A black egg carried into the red nest is lost there.
    f.slot().T = 0;
    n.LifeMap.escrever(f.x, f.y, 0);
    return;
  }
  if (f.tipo > 111) {
    passo_nuvem_luta(f);
    return;
  }
  // The same limits as in the black nest plus 128: queens from 224, eggs up to 135.
  if (c >= 129 && c <= 231 && atacar_celula(f, c, 224, 135)) return;
  if (f.modo == MODO_SAQUE) {
    invasor_saquear(f);
    return;
  }
  if (f.modo != 6 || e.amarela.MePlane != 3) {
    invasor_vagar(f);
    return;
  }
  // Mode 6 while the yellow ant is in the red nest: loot like mode 7, but keep the mode.
  const std::int32_t x = f.slot().X;
  const std::int32_t y = f.slot().Y;
  if (saquear_pilha(f, x, y)) return;
  const std::uint16_t r = sortear(f);
  EntradaFormiga& s = f.slot();
  const auto d = static_cast<std::int32_t>((s.T + r % 3u + 6u) & 7u);
  // The turn is stored before the move, so it stays even if the move fails, and the search for a
  // way deeper then excludes the reverse of the new facing.
  s.T = static_cast<std::uint8_t>((s.T & 0xF8u) | static_cast<std::uint32_t>(d));
  if (mover(f, x, y, d)) return;
  if (mover(f, x, y, fundo_ou_sorteio(f, x, y, s.T & 7))) return;
  n.LifeMap.escrever(x, y, s.T);
}

// Takes an ant out of the red nest and enters it at the same cell of the black one, as a red ant
// in mode 3.
void passar_ao_ninho_preto(FormigaNinho& f, std::int32_t x, std::int32_t y) {
  Estado& e = f.estado;
  EntradaFormiga& s = f.slot();
  const std::uint8_t velho = s.T;
  s.T = 0;
  e.ninho_vermelho.LifeMap.escrever(x, y, 0);
  const std::uint16_t r = sortear(f);
  auto tipo = static_cast<std::uint8_t>(0x90u | (r % 8u));
  // Kinds from group 6 up become 176..183 and the others 144..151: an old 179 with r % 8 = 2 gives
  // 144 + 2 + 32 = 178.
  if (estado::grupo(velho) >= 6) tipo = static_cast<std::uint8_t>(tipo + 0x20u);
  estado::Ninho& preto = e.ninho_preto;
  const auto i = static_cast<std::size_t>(std::max<std::int16_t>(preto.ListIndex, 0));
  if (i < preto.List.size()) {
    preto.List[i] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), MODO_COMIDA, tipo,
                     0};
    preto.ListIndex = static_cast<std::int16_t>(i + 1);
  }
  preto.LifeMap.escrever(x, y, tipo);
}

void marcar_ocupante_preto(FormigaNinho& f, std::int32_t x, std::int32_t y, std::uint8_t valor) {
  f.estado.ninho_preto.LifeMap.escrever(x, y, valor);
}

std::uint8_t terreno_vermelho(FormigaNinho& f, std::int32_t x, std::int32_t y) {
  // Outside the grid reads as 255, which is not below PASSAVEL, so it compares as closed ground.
  return f.estado.ninho_vermelho.Map.ler(x, y).value_or(255);
}

}  // namespace engine::rules::ninho
