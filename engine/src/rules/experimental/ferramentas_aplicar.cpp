// Choosing a tool, clicks and drags on the edit window, and the eight tool bodies.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>

#include "rules/experimental/ferramentas.hpp"
#include "rules/inimigos/leao.hpp"

namespace engine::rules::experimental {

namespace {

constexpr std::int32_t ALTURA = 64;
constexpr std::size_t VAGAS_LEAO = 10;

bool quintal(std::int32_t plano) {
  return plano == 0 || plano == 1;
}

bool ninho(std::int32_t plano) {
  return plano == 2 || plano == 3;
}

// The click and drag bound: 128 columns below plane 2, 64 on the others.
bool no_plano(std::int32_t plano, std::int64_t x, std::int64_t y) {
  // The coordinates are 64 bits wide so that the spreading tools can test a shifted cell before
  // narrowing it.
  const std::int64_t largura = plano < 2 ? 128 : 64;
  return y >= 0 && y < ALTURA && x >= 0 && x < largura;
}

// A signed 32-bit base plus a draw, wrapping as the stored value would.
std::int32_t somar_valor(std::int32_t base, std::uint16_t sorteio) {
  // Added as unsigned numbers because signed overflow is undefined; a base of -5 and a draw of 3
  // still give -2.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + sorteio);
}

// Appends at the end, so results keep the order in which they arose.
void juntar(Resultados& destino, Resultados origem) {
  destino.insert(destino.end(), std::make_move_iterator(origem.begin()),
                 std::make_move_iterator(origem.end()));
}

Resultados info(const Estado& estado, std::int32_t plano, std::int32_t x, std::int32_t y) {
  if (const auto exame = examinar_celula(estado, plano, x, y)) return {Exame{*exame}};
  return {};
}

// Lays walls (sub-option 0) or pebbles (any other), or erases with ctrl, on each cell from the
// drag's previous point to (x, y). Off the yard it does nothing.
Resultados barreira(Estado& estado, const TabelasFerramentas& tabelas,
                    const ArrasteFerramenta& arraste, std::int32_t plano, std::int32_t x,
                    std::int32_t y, bool ctrl, std::uint8_t s) {
  if (!quintal(plano)) return {};
  const TabelasExperimental& t = tabelas.experimental;
  const RegrasExperimental& r = t.regras;
  Resultados res;
  caminhar_a(
      tabelas.amarela.dx9, tabelas.amarela.dy9, arraste.ultimo_x, arraste.ultimo_y, x, y,
      [&](std::int32_t cx, std::int32_t cy) {
        const std::uint8_t terreno = estado.MapA.ler(cx, cy).value_or(0);
        // Only low enough terrain without an occupant may be built on, so an ant is never walled
        // over.
        const bool livre =
            terreno < r.barreira_abaixo_de && estado.LifeMapA.ler(cx, cy).value_or(0) == 0;
        if (ctrl) {
          // Both limits are exclusive: with 50 and 70, codes 51 to 69 are erased. The floor draw
          // is made only for a cell that is erased.
          if (r.apagar_acima_de < terreno && terreno < r.apagar_abaixo_de)
            estado.MapA.escrever(cx, cy,
                                 static_cast<std::uint8_t>(estado.SRand1(r.apagar_chao_sorteio)));
          // Runs after the erasing so that neighbouring walls drop their join to this cell.
          ligar_muros(estado, t, cx, cy);
        } else if (s == 0) {
          if (livre) estado.MapA.escrever(cx, cy, r.muro);
          // The plain wall code must be in place first; this call then swaps it for the tile that
          // fits its neighbours. It also runs where the cell was blocked.
          ligar_muros(estado, t, cx, cy);
          res.emplace_back(Som{t.sons.muro, 0});
        } else {
          if (livre)
            estado.MapA.escrever(
                cx, cy, static_cast<std::uint8_t>(r.pedrinha + estado.SRand1(r.pedrinha_sorteio)));
          // The sound and its draw come for every visited cell, the terrain draw only for a free
          // one, so a blocked cell uses one draw and a free one two.
          res.emplace_back(
              Som{t.sons.pedra, somar_valor(r.som_pedra_base, estado.SRand1(r.som_pedra_sorteio))});
        }
      });
  return res;
}

// Nest earth a tool may dig.
bool cavavel(const grade::Grade& mapa, std::int32_t x, std::int32_t y) {
  const auto c = mapa.ler(x, y);
  // Both ends count as diggable; a cell off the map does not.
  return c && *c >= 28 && *c <= 46;
}

std::int32_t menos_sem_negativo(std::int32_t total, std::int32_t v) {
  // The difference is taken in 64 bits and held at 0 or above: 10 minus 15 gives 0.
  const std::int64_t d = static_cast<std::int64_t>(total) - v;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(d, 0, std::numeric_limits<std::int32_t>::max()));
}

// Fills nest cell (x, y) with solid earth: the ants on it are freed and the dig statistics fall.
void encher_ninho(Estado& estado, const RegrasExperimental& r, std::int32_t colonia, std::int32_t x,
                  std::int32_t y) {
  estado::Ninho& n = estado.ninho(colonia);
  // The list is searched only when the grid shows an occupant. Every live slot on the cell is
  // freed, not just the last, and the slots stay in the list with T 0.
  if (n.LifeMap.ler(x, y).value_or(0) != 0)
    for (auto& f : std::views::reverse(estado::formigas_em_uso(n.List, n.ListIndex)))
      if (f.T != 0 && f.X == x && f.Y == y) f.T = 0;
  n.Map.escrever(x, y, r.terra_macica);
  n.LifeMap.escrever(x, y, 0);
  estado::BlocoColonia& b = estado.colonia(colonia);
  // The coordinate totals and the tile count fall together so that they describe the same set of
  // tiles. At a count of 1 all three stay, so this step never brings the count to 0.
  if (b.TilesDug > 1) {
    b.TileTotX = menos_sem_negativo(b.TileTotX, x);
    b.TileTotY = menos_sem_negativo(b.TileTotY, y);
    --b.TilesDug;
  }
  // The four neighbours are reshaped only now, once the cell already holds solid earth.
  estado.moldar_celula_ninho(colonia, x, y - 1);
  estado.moldar_celula_ninho(colonia, x + 1, y);
  estado.moldar_celula_ninho(colonia, x, y + 1);
  estado.moldar_celula_ninho(colonia, x - 1, y);
  n.ExitMap.escrever(x, y, 0);
}

// Digs or fills every cell from the drag's previous point to (x, y). The yard answers each cell
// with a sound and, on refusal, a message as well; a nest cell that needs no change gives no
// result.
Resultados cavar(Estado& estado, const TabelasFerramentas& tabelas,
                 const ArrasteFerramenta& arraste, std::int32_t plano, std::int32_t x,
                 std::int32_t y, bool ctrl, std::uint8_t s) {
  const TabelasExperimental& t = tabelas.experimental;
  // Ctrl reverses the sub-option: sub-option 0 with ctrl fills, sub-option 1 with ctrl digs.
  const bool encher = ctrl != (s != 0);
  Resultados res;
  caminhar_b(tabelas.amarela.dx9, tabelas.amarela.dy9, arraste.ultimo_x, arraste.ultimo_y, x, y,
             [&](std::int32_t cx, std::int32_t cy) {
               if (quintal(plano)) {
                 if (encher) {
                   res.emplace_back(Som{t.sons.erro, 0});
                   // Filling is refused on the yard, once for each visited cell, so a long drag
                   // yields several sound and message pairs.
                   res.emplace_back(Faixa{t.mensagens.lista, t.mensagens.encher_na_superficie});
                 } else if (estado.abrir_quintal(tabelas.amarela, cx, cy)) {
                   res.emplace_back(Som{t.sons.cavar, 0});
                 } else {
                   res.emplace_back(Som{t.sons.erro, 0});
                   res.emplace_back(Faixa{t.mensagens.lista, t.mensagens.sem_lugar_para_buraco});
                 }
                 return;
               }
               // Row 0 of a nest is neither dug nor filled; the walk just passes over it.
               if (!ninho(plano) || cy == 0) return;
               const std::int32_t colonia = plano == 2 ? 0 : 1;
               // Read before any change, because digging or filling alters the very code it tests.
               const bool pode_cavar = cavavel(estado.ninho(colonia).Map, cx, cy);
               if (!encher && pode_cavar) {
                 estado.cavar_ninho(tabelas.amarela, colonia, cx, cy);
                 // Row 1 lies right below the top row, so digging there also opens the colony's
                 // hole in that column.
                 if (cy == 1)
                   estado.abrir_buraco(tabelas.amarela, tabelas.amarela.borda_buraco, colonia, cx);
                 res.emplace_back(Som{t.sons.cavar, 0});
               } else if (encher && !pode_cavar) {
                 encher_ninho(estado, t.regras, colonia, cx, cy);
                 res.emplace_back(Som{t.sons.encher, 0});
               }
             });
  return res;
}

// Puts one ant of a drawn type on the cell, red with sub-option 1. A refused cell returns an empty
// list, without a sound.
Resultados formiga(Estado& estado, const TabelasFerramentas& tabelas, std::int32_t plano,
                   std::int32_t x, std::int32_t y, std::uint8_t s) {
  const TabelasExperimental& t = tabelas.experimental;
  const RegrasExperimental& r = t.regras;
  // The draw is made before any check, so a refused click also moves the random sequence on.
  std::uint8_t tipo =
      static_cast<std::uint8_t>(r.formiga_tipo + estado.SRand1(r.formiga_tipo_sorteio));
  if (s == 1) tipo = static_cast<std::uint8_t>(tipo + r.formiga_vermelha);
  if (quintal(plano)) {
    const auto terreno = estado.MapA.ler(x, y);
    const auto ocupante = estado.LifeMapA.ler(x, y);
    // An ant needs terrain of at most 15, and an occupant byte of 0, 254 or 255; any other
    // occupant blocks the cell.
    if (!terreno || *terreno > 15 || !ocupante || (*ocupante != 0 && *ocupante < 254)) return {};
    estado.adicionar_formiga(0, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                 r.formiga_modo_superficie, tipo, 0});
    return {Som{t.sons.formiga, 0}};
  }
  if (ninho(plano)) {
    if (y == 0) return {};
    const std::int32_t colonia = plano == 2 ? 0 : 1;
    // Earth above the limit is dug out first, so that the new ant does not stand inside it.
    if (const auto c = estado.ninho(colonia).Map.ler(x, y); c && *c > r.cavar_formiga_acima_de)
      estado.cavar_ninho(tabelas.amarela, colonia, x, y);
    const bool vermelha = tipo >= 129;
    // The two sides agree when a red ant is in nest 1 or a black one in nest 0. A type of 130 in
    // plane 2 compares true with false and gets the mode for a foreign nest.
    const std::uint8_t modo =
        vermelha == (colonia == 1) ? r.formiga_modo_proprio_ninho : r.formiga_modo_ninho_alheio;
    // The list number is the colony plus one, since 0 is the yard.
    estado.adicionar_formiga(
        colonia + 1, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), modo, tipo, 0});
  }
  return {Som{t.sons.formiga, 0}};
}

// Sub-option 0 edits the one cell and sounds only when it changed. Any other scatters
// comida_espalhar_vezes attempts around it and sounds once, however many took effect.
Resultados comida(Estado& estado, const TabelasExperimental& t, std::int32_t plano, std::int32_t x,
                  std::int32_t y, bool ctrl, std::uint8_t s) {
  const RegrasExperimental& r = t.regras;
  if (s == 0) {
    if (editar_celula(estado, t, plano, x, y, ctrl)) return {Som{t.sons.comida, 0}};
    return {};
  }
  const std::uint16_t lado = r.espalhar_lado;
  for (std::uint32_t i = 0; i < r.comida_espalhar_vezes; ++i) {
    // The square is centred on the pointer: with a side of 8, column 20 and a draw of 5 give 20 -
    // 4 + 5 = 21. Column and row are both drawn even if the cell falls outside, so the number of
    // these draws is fixed.
    const std::int64_t cx = static_cast<std::int64_t>(x) - lado / 2 + estado.SRand1(lado);
    const std::int64_t cy = static_cast<std::int64_t>(y) - lado / 2 + estado.SRand1(lado);
    if (no_plano(plano, cx, cy))
      editar_celula(estado, t, plano, static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy),
                    ctrl);
  }
  return {Som{t.sons.comida_espalhada, 0}};
}

// A sub-option above 4 has no map; cheiro then changes nothing but still returns its sound.
grade::Grade* mapa_de_cheiro(Estado& estado, std::uint8_t s) {
  switch (s) {
    case 0:
      return &estado.PherMapBN;
    case 1:
      return &estado.PherMapBT;
    case 2:
      return &estado.PherMapRN;
    case 3:
      return &estado.PherMapRT;
    case 4:
      return &estado.PherMapA;
    default:
      return nullptr;
  }
}

Resultados cheiro(Estado& estado, const TabelasExperimental& t, std::int32_t plano, std::int32_t x,
                  std::int32_t y, bool ctrl, std::uint8_t s) {
  if (!quintal(plano)) return {};
  if (grade::Grade* mapa = mapa_de_cheiro(estado, s)) {
    // A scent cell covers two by two yard cells: (101, 37) falls on (50, 18).
    const std::int32_t mx = x / 2;
    const std::int32_t my = y / 2;
    if (const auto v = mapa->ler(mx, my)) {
      const std::int64_t novo = ctrl ? static_cast<std::int64_t>(*v) - t.regras.cheiro_tirar
                                     : static_cast<std::int64_t>(*v) + t.regras.cheiro_somar;
      // Clamped before narrowing, so 250 plus 20 stays at 255 instead of wrapping to 14.
      mapa->escrever(mx, my, static_cast<std::uint8_t>(std::clamp<std::int64_t>(novo, 0, 255)));
      // Follows the write so that the new strength spreads to the neighbours; the centre itself
      // usually ends lower than the value just written.
      suavizar_cheiro(*mapa, mx, my);
    }
  }
  return {Som{t.sons.cheiro, 0}};
}

// The antlion whose pit centre is at (x, y) dies; with none listed there the oldest is taken out.
void matar_formiga_leao(Estado& estado, const TabelasFerramentas& tabelas, std::int32_t x,
                        std::int32_t y) {
  const auto& l = estado.leoes;
  if (l.LionIndex > 0) {
    // The count is capped at the number of list places, so a larger stored count cannot lead past
    // the arrays.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(l.LionIndex), VAGAS_LEAO);
    for (std::size_t j = n; j-- > 0;)
      if (l.LionListX[j] == x && l.LionListY[j] == y) {
        inimigos::remover_formiga_leao(estado, tabelas.inimigos.regras.tile_leao_morta,
                                       static_cast<std::int32_t>(j));
        return;
      }
  }
  inimigos::retirar_primeira_formiga_leao(estado);
}

// Releases inseticida_vezes drops, spread around the pointer with sub-option 0 or all on the one
// cell with any other. Each drop can hit an ant and, on the yard, the spider and an antlion too.
Resultados inseticida(Estado& estado, const TabelasFerramentas& tabelas, std::int32_t plano,
                      std::int32_t x, std::int32_t y, std::uint8_t s) {
  const RegrasExperimental& r = tabelas.experimental.regras;
  const std::uint16_t lado = r.espalhar_lado;
  Resultados res;
  res.reserve(r.inseticida_vezes);
  for (std::uint32_t i = 0; i < r.inseticida_vezes; ++i) {
    std::int64_t cx = x;
    std::int64_t cy = y;
    std::int32_t valor = 0;
    if (s == 0) {
      // Three draws per drop in a fixed order: column, row, sound value. Without spreading none of
      // them is made and the sound value stays 0.
      cx = static_cast<std::int64_t>(x) - lado / 2 + estado.SRand1(lado);
      cy = static_cast<std::int64_t>(y) - lado / 2 + estado.SRand1(lado);
      valor = somar_valor(r.inseticida_som_base, estado.SRand1(r.inseticida_som_sorteio));
    }
    // Added before the bounds check, so a drop outside the plane is heard too and the list ends
    // with exactly inseticida_vezes entries.
    res.emplace_back(Som{tabelas.experimental.sons.inseticida, valor});
    if (!no_plano(plano, cx, cy)) continue;
    const auto tx = static_cast<std::int32_t>(cx);
    const auto ty = static_cast<std::int32_t>(cy);
    // The result is ignored on purpose of the flow: the spider and antlion tests below run whether
    // or not an ant was there.
    remover_formiga(estado, plano, tx, ty);
    if (!quintal(plano)) continue;
    auto& a = estado.aranha;
    // Shifting by 4 turns sixteenths into cells, so a SpidX of 85 is column 5.
    if (tx == (a.SpidX >> 4) && ty == (a.SpidY >> 4)) {
      // The spider is not taken off here; it gets mode 5, a fresh countdown from the tables and a
      // cycle restarted at 0.
      a.SMode = 5;
      a.DeathCnt = tabelas.inimigos.regras.aranha_agonia;
      a.Scycle = 0;
    }
    const std::uint8_t terreno = estado.MapA.ler(tx, ty).value_or(0);
    if (terreno >= r.leao_de && terreno <= r.leao_ate) matar_formiga_leao(estado, tabelas, tx, ty);
  }
  return res;
}

}  // namespace

Resultados escolher_ferramenta(Estado& estado, const TabelasFerramentas& tabelas,
                               ArrasteFerramenta& arraste, Ferramenta ferramenta,
                               bool definir_subopcao, std::uint8_t subopcao,
                               std::int32_t plano_da_vista) {
  if (estado.CurGameType != 3) return {};
  const auto n = static_cast<std::size_t>(ferramenta);
  // An enum value can be cast from any number, so the index is checked before it is used.
  if (definir_subopcao && n < NUM_FERRAMENTAS) arraste.subopcoes[n] = subopcao;
  Resultados res;
  // This sets CurGameType to 1, so further choices are turned away by the check at the top until
  // the experiment starts again.
  if (ferramenta == Ferramenta::ComecarJogo) res = comecar_jogo(estado, tabelas, plano_da_vista);
  estado.CurExpTool = static_cast<std::int16_t>(n);
  return res;
}

Resultados aplicar_ferramenta_no_ponto(Estado& estado, const TabelasFerramentas& tabelas,
                                       ArrasteFerramenta& arraste, std::int32_t plano,
                                       std::int32_t x, std::int32_t y, bool ctrl) {
  arraste.ativo = 1;
  // Previous and current point are made equal, so the line tools handle just this one cell on a
  // click.
  arraste.x = arraste.ultimo_x = x;
  arraste.y = arraste.ultimo_y = y;
  // Tested after the record is set: a press outside the plane still starts a drag that can move
  // in.
  if (!no_plano(plano, x, y)) return {};
  return aplicar_ferramenta(estado, tabelas, arraste, plano, x, y, ctrl);
}

Resultados aplicar_ferramenta_arrastando(Estado& estado, const TabelasFerramentas& tabelas,
                                         ArrasteFerramenta& arraste, std::int32_t plano,
                                         std::int32_t x, std::int32_t y, bool ctrl) {
  // Without an active drag the previous point is taken as the current one, so no line is drawn
  // from a stale position.
  const std::int32_t antes_x = arraste.ativo != 0 ? arraste.x : x;
  const std::int32_t antes_y = arraste.ativo != 0 ? arraste.y : y;
  const bool dentro = no_plano(plano, x, y);
  Resultados res;
  if (x != antes_x || y != antes_y) {
    // The old point becomes the start of the walk: moving from (3, 3) to (5, 3) visits columns 3,
    // 4 and 5, the first of them a second time.
    arraste.ultimo_x = antes_x;
    arraste.ultimo_y = antes_y;
    arraste.ativo = 1;
    arraste.x = x;
    arraste.y = y;
    // Outside the plane the record moves on but the tool rests, so a later line starts from the
    // last outside point.
    if (dentro) res = aplicar_ferramenta(estado, tabelas, arraste, plano, x, y, ctrl);
  }
  // Scent and insecticide keep acting while the pointer moves within one cell.
  if (estado.CurExpTool > 4 && dentro)
    juntar(res, aplicar_ferramenta(estado, tabelas, arraste, plano, x, y, ctrl));
  return res;
}

Resultados aplicar_ferramenta(Estado& estado, const TabelasFerramentas& tabelas,
                              ArrasteFerramenta& arraste, std::int32_t plano, std::int32_t x,
                              std::int32_t y, bool ctrl) {
  const std::int16_t n = estado.CurExpTool;
  // CurExpTool is signed and can hold a value that names no tool; it must be checked before it
  // indexes the sub-options.
  if (n < 0 || static_cast<std::size_t>(n) >= NUM_FERRAMENTAS) return {};
  const std::uint8_t s = arraste.subopcoes[static_cast<std::size_t>(n)];
  switch (static_cast<Ferramenta>(n)) {
    case Ferramenta::Info:
      return info(estado, plano, x, y);
    case Ferramenta::Barreira:
      return barreira(estado, tabelas, arraste, plano, x, y, ctrl, s);
    case Ferramenta::Cavar:
      return cavar(estado, tabelas, arraste, plano, x, y, ctrl, s);
    case Ferramenta::Formiga:
      return formiga(estado, tabelas, plano, x, y, s);
    case Ferramenta::Comida:
      return comida(estado, tabelas.experimental, plano, x, y, ctrl, s);
    case Ferramenta::Cheiro:
      return cheiro(estado, tabelas.experimental, plano, x, y, ctrl, s);
    case Ferramenta::Inseticida:
      return inseticida(estado, tabelas, plano, x, y, s);
    // This tool takes effect when it is chosen, in escolher_ferramenta, so a click has nothing
    // left to do.
    case Ferramenta::ComecarJogo:
      return {};
  }
  return {};
}

}  // namespace engine::rules::experimental
