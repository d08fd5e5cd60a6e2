/*
 * Builds the starting world: the yard patch with its terrain and objects, then the two nests,
 * their ants and queens, the player's ant and the food. Control runs from gerar_mundo, which draws
 * the patch seeds, into gerar_patch, which restarts `srand1` from one seed and calls the placing
 * and digging steps in a fixed order. The steps share the MundoGerado they fill and the one
 * `srand1` word, so adding, dropping or moving a draw changes whatever is generated after it.
 * Digging goes through cavar or cavar_celula; both finish in atualizar_saidas, which reshapes the
 * surrounding soil and records how near the cell is to an exit.
 */
#include "rules/geracao/geracao.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "rules/comida.hpp"
#include "rules/rng.hpp"

namespace engine::rules::geracao {

namespace {

constexpr bool e_preta(CorColonia cor) {
  return cor == CorColonia::Preta;
}

// One SRand1 step; the new word.
std::uint16_t passo(std::uint16_t& srand1) {
  return rng::avancar_srand1(srand1);
}

// Looks at the word without stepping it. Callers that pass `srand1` itself reuse the word of the
// previous draw and step afterwards; swapping the two would change the result.
constexpr bool bit_alto(std::uint16_t palavra) {
  return (palavra & 0x8000u) != 0;
}

constexpr std::uint8_t byte(std::int64_t v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}

// Open floor of a nest: variant 0..7 from a fresh step.
std::uint8_t chao(std::uint16_t& srand1) {
  return byte(passo(srand1) & 7);
}

// `fora` stands in when the grid yields no value, so the caller decides how the outside behaves:
// 255 fails the "low code" tests and blocks, while 0 is not soil and counts as open.
std::int32_t ler(const Grade& g, std::int32_t x, std::int32_t y, std::int32_t fora) {
  const auto v = g.ler(x, y);
  return v ? static_cast<std::int32_t>(*v) : fora;
}

// Soil that can be dug. The range matches the edge codes ajustar_celula writes from base 31
// (32..46) and includes the 46 that gerar_patch fills the nests with.
constexpr bool terra(std::int32_t v) {
  return v >= 32 && v <= 46;
}

// Wider than terra: 47 and codes from 79 up also hold a neighbour's edge, though they cannot be
// dug. 78 is left out, so a block ajustar_celula reduced to 78 no longer counts as solid.
constexpr bool solido(std::int32_t v) {
  return (v >= 32 && v <= 47) || v >= 79;
}

constexpr bool ocupante_livre(std::int32_t v) {
  return v == 0 || v == 254 || v == 255;
}

Grade& ninho(MundoGerado& m, CorColonia c) {
  return e_preta(c) ? m.MapB : m.MapR;
}
Grade& saidas(MundoGerado& m, CorColonia c) {
  return e_preta(c) ? m.ExitMapB : m.ExitMapR;
}
Grade& ocupantes(MundoGerado& m, CorColonia c) {
  return e_preta(c) ? m.LifeMapB : m.LifeMapR;
}
std::vector<EntradaFormiga>& lista(MundoGerado& m, CorColonia c) {
  return e_preta(c) ? m.ListB : m.ListR;
}
std::array<std::uint8_t, 64>& buracos(MundoGerado& m, CorColonia c) {
  return e_preta(c) ? m.HoleMapB : m.HoleMapR;
}
EstatisticasCava& cava(MundoGerado& m, CorColonia c) {
  return e_preta(c) ? m.CavaB : m.CavaR;
}

// The mean is refreshed only while the count before the increment is at most 32766, so it freezes
// once 32767 tiles are dug. The same test keeps the division from meeting a count that wrapped
// from 65535 to 0. Division truncates: tiles at rows 1 and 2 total 3, giving a mean row of 1.
void contar_cava(EstatisticasCava& e, std::int32_t x, std::int32_t y) {
  e.TileTotX = estado::soma32(e.TileTotX, x);
  e.TileTotY = estado::soma32(e.TileTotY, y);
  const bool medir = e.TilesDug <= 32766;
  e.TilesDug = static_cast<std::uint16_t>(e.TilesDug + 1);
  if (medir) {
    e.TileMassX = static_cast<std::int16_t>(e.TileTotX / e.TilesDug);
    e.TileMassY = static_cast<std::int16_t>(e.TileTotY / e.TilesDug);
  }
}

// Stamps the rock shapes of one size `vezes` times each, at positions below (limite_x,
// limite_y); a shape that does not fit where it is drawn is skipped for that round.
void carimbar_pedras(MundoGerado& m, std::uint16_t& srand1,
                     const std::vector<std::vector<std::uint8_t>>& formas, std::int32_t lado,
                     std::int32_t limite_x, std::int32_t limite_y, std::int32_t vezes) {
  for (std::int32_t volta = 0; volta < vezes; ++volta) {
    for (const auto& forma : formas) {
      // Both words are drawn before the fit test, so a skipped shape uses up as many draws as a
      // stamped one. The first word gives the row and the second the column.
      const std::uint16_t u = passo(srand1);
      const std::uint16_t v = passo(srand1);
      const std::int32_t x = v % limite_x;
      const std::int32_t y = u % limite_y;
      // Shape bytes run row by row: with `lado` 5, byte 7 is column 2 of row 1.
      const auto celula = [&](std::size_t k) {
        const auto i = static_cast<std::int32_t>(k) % lado;
        const auto j = static_cast<std::int32_t>(k) / lado;
        return std::pair{x + i, y + j};
      };
      // The whole shape is tested before anything is written, so it lands complete or not at all.
      // Zero bytes are transparent: they neither block nor overwrite.
      bool cabe = true;
      for (std::size_t k = 0; k < forma.size() && cabe; ++k) {
        if (forma[k] == 0) continue;
        const auto [cx, cy] = celula(k);
        cabe = ler(m.MapA, cx, cy, 255) <= 16;
      }
      if (!cabe) continue;
      for (std::size_t k = 0; k < forma.size(); ++k) {
        if (forma[k] == 0) continue;
        const auto [cx, cy] = celula(k);
        m.MapA.escrever(cx, cy, forma[k]);
      }
    }
  }
}

// Free ground with a free occupant.
bool celula_livre(const MundoGerado& m, std::int32_t x, std::int32_t y) {
  return m.MapA.dentro(x, y) && ler(m.MapA, x, y, 255) <= 15 &&
         ocupante_livre(ler(m.LifeMapA, x, y, 1));
}

// Places 1 to 4 lions, each with at most 200 tries of four draws. A lion that finds no place is
// dropped, yet InitialLions keeps the number drawn.
void colocar_leoes(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t) {
  const std::int32_t quantos = (passo(srand1) & 3) + 1;
  m.leoes.clear();
  for (std::int32_t n = 0; n < quantos; ++n) {
    for (std::int32_t tentativa = 0; tentativa < 200; ++tentativa) {
      const std::uint16_t s1 = passo(srand1);
      const std::uint16_t s2 = passo(srand1);
      const std::uint16_t s3 = passo(srand1);
      const std::uint16_t s4 = passo(srand1);
      // The two parts add up to 0..127 and 0..63, which covers the whole yard while favouring its
      // middle.
      const std::int32_t x = (s1 & 63) + (s2 % 65);
      const std::int32_t y = (s3 & 31) + (s4 % 33);
      // The first 100 tries ask for a free cell with eight free neighbours; from try 100 on a
      // single free cell will do, so a crowded yard can still receive a lion.
      if (!area_livre(m, t, x, y) && !(tentativa >= 100 && celula_livre(m, x, y))) continue;
      m.MapA.escrever(x, y, 56);
      for (std::size_t d = 0; d < 8; ++d) {
        const std::int32_t nx = x + t.dx8[d];
        const std::int32_t ny = y + t.dy8[d];
        // Neighbours are tested one by one because a late try may have accepted a cell with
        // occupied or blocked surroundings, which must keep their tiles.
        if (celula_livre(m, nx, ny)) m.MapA.escrever(nx, ny, byte(t.borda_formiga_leao[d] + 48));
      }
      // When the list is full the newest lion replaces the last entry, though the tiles of the
      // replaced one stay in the yard.
      const PosicaoLeao leao{byte(x), byte(y)};
      if (m.leoes.size() < LIMITE_LEOES)
        m.leoes.push_back(leao);
      else
        m.leoes.back() = leao;
      break;
    }
  }
  m.InitialLions = static_cast<std::int16_t>(quantos);
  m.sows = {};
}

void colocar_sows(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t) {
  // Each failed try takes two steps, a function of the word alone: after 65,536 failures the
  // words repeat and no later try can succeed (a seed of 0 stays 0 forever).
  constexpr std::int32_t tentativas = 65536;
  // Slot 2 is filled before slot 1, and slot 0 is not touched. The order fixes which draws each
  // slot receives.
  for (const std::size_t slot : {std::size_t{2}, std::size_t{1}}) {
    for (std::int32_t k = 0; k < tentativas; ++k) {
      const std::uint16_t a = passo(srand1);
      const std::uint16_t b = passo(srand1);
      const std::int32_t x = a & 127;
      const std::int32_t y = b & 63;
      const std::int32_t antigo = ler(m.MapA, x, y, 255);
      if (antigo > 15) continue;
      const std::int32_t d = passo(srand1) & 7;
      // The covered tile is stored with the position, since the next write replaces it in the map.
      m.sows[slot] = Sow{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                         static_cast<std::int16_t>(d), static_cast<std::int16_t>(antigo)};
      m.MapA.escrever(x, y, t.sow_tab[static_cast<std::size_t>(d)]);
      break;
    }
  }
}

// Garden objects: 2 × 2, 2 × 1 and single cells.
void colocar_objetos(MundoGerado& m, std::uint16_t& srand1) {
  // Positions are offset by one, so a 2 × 2 object spans at most columns 1..126 and rows 1..62 and
  // leaves the yard's outermost cells alone. The codes written here are 24 or more, so later
  // objects cannot overlap these.
  for (int k = 0; k < 20; ++k) {
    const std::int32_t x = passo(srand1) % 125;
    const std::int32_t y = passo(srand1) % 61;
    if (ler(m.MapA, x + 1, y + 1, 255) <= 23 && ler(m.MapA, x + 2, y + 1, 255) <= 23 &&
        ler(m.MapA, x + 1, y + 2, 255) <= 23 && ler(m.MapA, x + 2, y + 2, 255) <= 23) {
      m.MapA.escrever(x + 1, y + 1, 32);
      m.MapA.escrever(x + 2, y + 1, 33);
      m.MapA.escrever(x + 1, y + 2, 34);
      m.MapA.escrever(x + 2, y + 2, 35);
    }
  }
  for (int k = 0; k < 30; ++k) {
    const std::int32_t x = passo(srand1) % 125;
    const std::int32_t y = passo(srand1) % 61;
    if (ler(m.MapA, x + 1, y + 1, 255) < 24 && ler(m.MapA, x + 2, y + 1, 255) < 24) {
      // The variant comes from the top bit of the word that just chose the row; the step after it
      // only moves the generator on. A piece that does not fit takes no such step.
      const bool outra = bit_alto(srand1);
      passo(srand1);
      m.MapA.escrever(x + 1, y + 1, outra ? 38 : 36);
      m.MapA.escrever(x + 2, y + 1, outra ? 39 : 37);
    }
  }
  const auto soltos = [&](int vezes, std::uint8_t codigo) {
    for (int k = 0; k < vezes; ++k) {
      const std::int32_t x = passo(srand1) % 125 + 1;
      const std::int32_t y = passo(srand1) % 61 + 1;
      if (ler(m.MapA, x, y, 255) < 24) m.MapA.escrever(x, y, codigo);
    }
  };
  soltos(100, 40);
  soltos(128, 81);
}

// Starts from ground codes 0..15, which the later passes accept as free. The position limits keep
// the shapes inside the yard: a 5 × 5 rock starts at column 121 and row 57 at most, so it ends at
// 125 and 61. Lions, sows and objects come after the rocks because they test the tiles already
// laid.
void gerar_jardim(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t) {
  m.TERRAINset = 0;
  for (auto& c : m.MapA.dados()) c = byte(passo(srand1) & 15);
  const std::int32_t voltas = passo(srand1) % 3 + 2;
  carimbar_pedras(m, srand1, t.pedras5, 5, 122, 58, voltas);
  carimbar_pedras(m, srand1, t.pedras3, 3, 124, 60, 2 * voltas);
  colocar_leoes(m, srand1, t);
  colocar_sows(m, srand1, t);
  colocar_objetos(m, srand1);
}

// A full list keeps its size and its last entry is overwritten. `limite` must be at least 1, as
// back() needs an element.
void pos_na_lista(std::vector<EntradaFormiga>& l, std::size_t limite, EntradaFormiga e) {
  if (l.size() < limite)
    l.push_back(e);
  else
    l.back() = e;
}

}  // namespace

MundoGerado novo_mundo(std::int16_t tipo) {
  MundoGerado m;
  m.CurGameType = tipo;
  return m;
}

Resultado<MundoGerado> gerar_mundo(std::int16_t tipo, std::uint32_t& rrand, std::uint16_t& srand1,
                                   const TabelasGeracao& tabelas) {
  MundoGerado m = novo_mundo(tipo);
  m.CurYardPnt = {COLUNA_INICIAL, LINHA_INICIAL};
  // Half the range is added modulo 32768, so a draw of 20000 becomes 36384 and then 3616. The
  // seeds come from `rrand`, leaving `srand1` to the contents of a patch.
  for (auto& s : m.YMapSeeds)
    s = static_cast<std::int16_t>((rng::RRand(rrand, 32767) + 16384) % 32768);
  m.MeNestStarted = tipo != 2 ? 1 : 0;
  // The seed table runs row by row, unlike the patch number in gerar_patch, which runs column by
  // column. The two indices are not interchangeable.
  constexpr std::size_t inicial =
      std::size_t{LINHA_INICIAL} * COLUNAS_PATCHES + std::size_t{COLUNA_INICIAL};
  const std::int16_t semente = m.YMapSeeds[inicial];
  if (auto r = gerar_patch(m, srand1, tabelas, semente, tipo != 2 ? 1 : 0, 1, COLUNA_INICIAL,
                           LINHA_INICIAL);
      !r)
    return falha(std::move(r.error()));
  return m;
}

// Needs CurGameType and MeNestStarted set beforehand, as they choose entrances, food and the
// player's start. The incoming `srand1` is discarded for the seed, and on return it holds the word
// after the last draw. On failure `m` is left partly filled.
Resultado<void> gerar_patch(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t,
                            std::int16_t semente, std::int32_t pretas, std::int32_t vermelhas,
                            std::int32_t coluna, std::int32_t linha) {
  srand1 = static_cast<std::uint16_t>(semente);
  // Column by column, 16 rows each: column 2, row 3 is patch 35. Numbers below PATCHES_CASA are
  // built by a house program, the rest as garden.
  const std::int64_t n = std::int64_t{coluna} * 16 + linha;
  if (n < 0) return falha("patch ({}, {}) outside the yard", coluna, linha);
  const bool casa = n < PATCHES_CASA;
  if (casa) {
    m.TERRAINset = 1;
    m.leoes.clear();
    m.InitialLions = 0;
    m.sows = {};
    if (static_cast<std::uint64_t>(n) >= t.casa.patches.size())
      return falha("house patch {} out of 0..{}", n, PATCHES_CASA - 1);
    if (auto r = casa::executar_programa(t.casa, t.casa.patches[static_cast<std::size_t>(n)],
                                         m.MapA, m.queda, srand1);
        !r)
      return falha(std::move(r.error()));
    m.passo_queda = casa::passo_de_queda(t.casa.direcoes_queda, m.queda);
  } else {
    gerar_jardim(m, srand1, t);
  }

  // Nests, colonies and the player's ant.
  std::ranges::fill(m.MapB.dados(), std::uint8_t{46});
  std::ranges::fill(m.MapR.dados(), std::uint8_t{46});
  for (Grade* g : {&m.ExitMapB, &m.ExitMapR, &m.LifeMapB, &m.LifeMapR, &m.LifeMapA})
    std::ranges::fill(g->dados(), std::uint8_t{0});
  // Row 0 is the surface above the soil and gets the highest exit value, 255. House patches in
  // rows 0..3 use tile 30 without any draw, while the other cases take two draws per column.
  for (std::int32_t x = 0; x < 64; ++x) {
    std::uint8_t b = 30;
    std::uint8_t r = 30;
    if (casa) {
      if (linha >= 4) {
        b = byte(28 + (bit_alto(srand1) ? 1 : 0));
        passo(srand1);
        r = byte(28 + (bit_alto(srand1) ? 1 : 0));
        passo(srand1);
      }
    } else {
      b = byte(28 + (passo(srand1) & 3));
      r = byte(28 + (passo(srand1) & 3));
    }
    m.MapB.escrever(x, 0, b);
    m.MapR.escrever(x, 0, r);
    m.ExitMapB.escrever(x, 0, 255);
    m.ExitMapR.escrever(x, 0, 255);
  }

  // Sizes in units, a quarter more, rounded toward minus infinity.
  const auto tamanho = [](std::int32_t c) {
    // The shift rounds the quarter down: 1 stays 1, 4 becomes 5, 10 becomes 12 and -1 becomes -2.
    // The 64-bit sum and the clamp keep extreme sizes from overflowing.
    const std::int64_t v = std::int64_t{c} + (std::int64_t{c} >> 2);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const std::int32_t nb = tamanho(pretas);
  const std::int32_t nr = tamanho(vermelhas);
  colocar_formigas(m, srand1, CorColonia::Preta, nb);
  colocar_formigas(m, srand1, CorColonia::Vermelha, nr);
  // The hole maps must be cleared before the entrances are opened, because abrir_buraco records
  // into them. The ants are already standing, so a garden entrance avoids them.
  m.HoleMapB = {};
  m.HoleMapR = {};
  if (nb >= 1 || m.CurGameType != 2) abrir_buraco(m, srand1, t, CorColonia::Preta, 32);
  if (nr >= 1) abrir_buraco(m, srand1, t, CorColonia::Vermelha, 32);
  // Cleared after the entrances, so the cell dug under each one is not in the totals.
  m.CavaB = {};
  m.CavaR = {};
  m.WaterTable = 64;
  // A colony of one gets no random tunnels, just the shaft from criar_rainha. A size of 5 gives 80
  // steps.
  if (nb > 1) cavar_tuneis(m, srand1, t, CorColonia::Preta, std::int64_t{nb} * 16);
  if (nr > 1) cavar_tuneis(m, srand1, t, CorColonia::Vermelha, std::int64_t{nr} * 16);

  m.ListA.clear();
  // Scanning column by column sorts the list by x, then y. The codes 254 and 255 are free markers
  // for ocupante_livre and are not listed as ants.
  for (std::int32_t x = 0; x < 128; ++x)
    for (std::int32_t y = 0; y < 64; ++y) {
      const std::int32_t c = ler(m.LifeMapA, x, y, 0);
      if (c >= 1 && c <= 253)
        pos_na_lista(m.ListA, LIMITE_LISTA_QUINTAL, {byte(x), byte(y), 2, byte(c), 0});
    }
  // Must come before criar_rainha, which appends to these lists and counts the queens up from
  // zero.
  m.ListB.clear();
  m.ListR.clear();
  m.BlkQueens = 0;
  m.RedQueens = 0;
  m.LastBlackEgg = {-1, -1};
  m.LastRedEgg = {-1, -1};
  // Red goes first, which fixes the draws each queen gets. The black call also sets RebornX and
  // RebornY, which the player's placement below reads.
  if (nr > 0) criar_rainha(m, srand1, t, CorColonia::Vermelha);
  if (nb > 0) criar_rainha(m, srand1, t, CorColonia::Preta);

  m.MePlane = m.MeLocX = m.MeLocY = m.MeMode = m.MeType = m.MeDir = 0;
  m.MeHealth = 100;
  m.MeEggCarried = 253;
  if (m.CurGameType == 3) {
    m.MePlane = 1;
    m.MeLocX = 64;
    m.MeLocY = 32;
    m.MeMode = 2;
    m.MeType = 16;
  } else if (m.CurGameType != 2 || m.MeNestStarted != 0) {
    // After a black queen was made this is a chamber cell freshly dug to 0..7, so the check
    // passes. Otherwise the point is whatever `m` held, and soil or surface there ends in an
    // error.
    const std::int32_t v = ler(m.MapB, m.RebornX, m.RebornY, 0);
    if (v >= 28 && v <= 46)
      return falha("yellow ant at ({}, {}) would land on dirt: _DigMyTile not implemented",
                   m.RebornX, m.RebornY);
    m.LifeMapB.escrever(m.RebornX, m.RebornY, 255);
    m.MePlane = 2;
    m.MeLocX = m.RebornX;
    m.MeLocY = m.RebornY;
    m.MeType = 16;
    m.MeDir = 2;
  } else {
    // Tries columns 17..47 and rows 25..39, up to 100 times. If no tile below 16 turns up, the ant
    // starts at (64, 32) whatever lies there.
    std::int32_t ax = 64;
    std::int32_t ay = 32;
    for (int k = 0; k < 100; ++k) {
      const std::uint16_t s1 = passo(srand1);
      const std::uint16_t s2 = passo(srand1);
      const std::uint16_t s3 = passo(srand1);
      const std::uint16_t s4 = passo(srand1);
      const std::int32_t x = 32 + (s1 & 15) - (s2 & 15);
      const std::int32_t y = 32 + (s3 & 7) - (s4 & 7);
      if (ler(m.MapA, x, y, 255) < 16) {
        ax = x;
        ay = y;
        break;
      }
    }
    m.LifeMapA.escrever(ax, ay, 255);
    m.MePlane = 1;
    m.MeLocX = static_cast<std::int16_t>(ax);
    m.MeLocY = static_cast<std::int16_t>(ay);
    m.MeType = 64;
    m.MeDir = 2;
  }

  m.FoodA = m.FoodB = m.FoodR = 0;
  if (m.CurGameType != 3) espalhar_comida(m, srand1, t, false, 200);
  m.HealthB = 100;
  m.HealthR = 100;
  return {};
}

// Scatters ants over the yard with a mix of kinds drawn once per colony. The smaller of two draws
// pulls black ants toward low columns, and red ones are mirrored toward high columns. Fewer ants
// than asked may appear, because blocked tiles use up the quantity.
void colocar_formigas(MundoGerado& m, std::uint16_t& srand1, CorColonia cor,
                      std::int32_t quantidade) {
  const std::uint16_t w1 = passo(srand1);
  passo(srand1);
  // Thresholds for the low four bits of a later word. With `baixo` 10 and `alto` 14, values 0..9
  // give 16, 10..13 give 48, and 14 and 15 give 32 or 64 by the top bit.
  const std::int32_t baixo = w1 % 6 + 7;
  const std::int32_t alto = bit_alto(w1) ? 14 : 15;
  std::int32_t colisoes = 0;
  while (quantidade > 0) {
    const std::int32_t a = passo(srand1) & 127;
    const std::int32_t b = passo(srand1) & 127;
    std::int32_t x = std::min(a, b);
    const std::int32_t y = passo(srand1) & 63;
    if (!e_preta(cor)) x = 127 - x;
    if (ler(m.MapA, x, y, 255) > 79) {
      --quantidade;
      continue;
    }
    if (ler(m.LifeMapA, x, y, 0) != 0) {
      // The first 49 collisions, counted over the whole colony, are retried at no cost; from the
      // 50th each gives up one ant. This ends the loop even on a full yard.
      if (++colisoes > 49) --quantidade;
      continue;
    }
    const std::uint16_t e = passo(srand1);
    std::int32_t tipo = 0;
    if ((e & 15) < baixo) {
      tipo = 16;
    } else if ((e & 15) < alto) {
      tipo = 48;
    } else if (bit_alto(e)) {
      tipo = 32;
    } else {
      tipo = 64;
      passo(srand1);
    }
    const std::uint16_t f = passo(srand1);
    // Kind, direction 0..7 and 128 for red share one byte: 48 + 5 + 128 = 181. The results run
    // from 16 to 199, inside the 1..253 that gerar_patch lists.
    m.LifeMapA.escrever(x, y, byte(tipo + (f & 7) + (e_preta(cor) ? 0 : 128)));
    --quantidade;
  }
}

// Random walk from the cell below the entrance at nest column 32. The walker advances only when
// cavar succeeds; a refused step still uses its draw and keeps the new heading.
void cavar_tuneis(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t, CorColonia cor,
                  std::int64_t passos) {
  cavar_celula(m, srand1, t, cor, 32, 1);
  std::int32_t x = 32;
  std::int32_t y = 1;
  std::int32_t direcao = 4;
  for (std::int64_t k = 0; k < passos; ++k) {
    const std::uint16_t s = passo(srand1);
    // The turn is -3..1, so the walk tends to curl one way. The mask wraps negatives: 0 - 2
    // becomes 6.
    direcao = (direcao + s % 5 - 3) & 7;
    const auto d = static_cast<std::size_t>(direcao);
    const std::int32_t nx = x + t.dx8[d];
    const std::int32_t ny = y + t.dy8[d];
    // At the nest's edge the heading is pointed back inward for the next turn, while the current
    // step digs the clamped cell.
    if (ny < 2)
      direcao = 4;
    else if (ny > 62)
      direcao = 0;
    else if (nx <= 0)
      direcao = 2;
    else if (nx >= 63)
      direcao = 6;
    const std::int32_t px = std::clamp(nx, 1, 62);
    const std::int32_t py = std::clamp(ny, 1, 62);
    if (cavar(m, srand1, t, cor, px, py)) {
      // Reaching the top row opens a further entrance, at most one per nest column. 0 can mean "no
      // hole" because abrir_buraco never picks a yard column below 2.
      if (ny < 2 && buracos(m, cor)[static_cast<std::size_t>(px)] == 0)
        abrir_buraco(m, srand1, t, cor, px);
      x = px;
      y = py;
    }
  }
}

// Digs a shaft from row 1 down to row `k` + 6, drifting between columns 8 and 56, then a small
// chamber holding the queen. It uses cavar_celula because cavar would refuse to dig straight down.
void criar_rainha(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t, CorColonia cor) {
  const std::int32_t k = passo(srand1) & 3;
  std::int32_t d = 32;
  const auto mover = [&d](std::int32_t delta) {
    if (d + delta >= 8 && d + delta <= 56) d += delta;
  };
  if (!e_preta(cor)) {
    for (std::int32_t i = 1; i <= k + 6; ++i) {
      cavar_celula(m, srand1, t, cor, d, i);
      mover(passo(srand1) % 3 - 1);
    }
  } else {
    // The black shaft keeps its last drift whenever the top bit is set, which gives longer slants
    // than the red one, where each row draws anew.
    std::int32_t e = 0;
    for (std::int32_t i = 1; i <= k + 6; ++i) {
      cavar_celula(m, srand1, t, cor, d, i);
      const bool alto = bit_alto(srand1);
      passo(srand1);
      if (!alto) e = passo(srand1) % 3 - 1;
      mover(e);
    }
  }
  // The step of direction 6 (left); the tables hold signed steps.
  const std::int32_t ex = t.dx8[6];  // NOLINT(bugprone-signed-char-misuse)
  const std::int32_t ey = t.dy8[6];  // NOLINT(bugprone-signed-char-misuse)
  // With `k` 0, `d` 32 and a left step of (-1, 0), this opens (32, 7), (33, 8) and columns 34..36
  // of row 9.
  cavar_celula(m, srand1, t, cor, d, k + 7);
  cavar_celula(m, srand1, t, cor, d + 1, k + 8);
  cavar_celula(m, srand1, t, cor, d + 2, k + 9);
  cavar_celula(m, srand1, t, cor, d + 4, k + 9);
  cavar_celula(m, srand1, t, cor, d + 4 + ex, k + 9 + ey);
  cavar_celula(m, srand1, t, cor, d + 4 + 2 * ex, k + 9 + 2 * ey);

  const std::int32_t vermelho = e_preta(cor) ? 0 : 128;
  auto& l = lista(m, cor);
  // Two entries are added, 98 and 106 (226 and 234 for red). On a full list the occupant map is
  // left alone too, so the two stay in agreement.
  const auto por = [&](std::int32_t x, std::int32_t y, std::int32_t tipo) {
    if (l.size() >= LIMITE_LISTA_NINHO) return;
    l.push_back({byte(x), byte(y), 9, byte(tipo + vermelho), 0});
    ocupantes(m, cor).escrever(x, y, byte(tipo + vermelho));
  };
  por(d + 4, k + 9, 98);
  por(d + 4 + ex, k + 9 + ey, 106);
  const Ponto ovo{static_cast<std::int16_t>(d + 2), static_cast<std::int16_t>(k + 9)};
  if (e_preta(cor)) {
    m.LastBlackEgg = ovo;
    m.RebornX = ovo.x;
    m.RebornY = ovo.y;
    m.BlkQueens = estado::soma16(m.BlkQueens, 1);
  } else {
    m.LastRedEgg = ovo;
    m.RedQueens = estado::soma16(m.RedQueens, 1);
  }
}

// Digs only where the tunnel keeps soil above and below it; a refusal changes nothing and takes no
// draw. From (20, 10) a walker cannot go to (20, 11), as the cell above is open, but (21, 11) can
// work. Rows 0..2 need soil only below, so a tunnel can reach the surface.
bool cavar(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t, CorColonia cor,
           std::int32_t x, std::int32_t y) {
  Grade& g = ninho(m, cor);
  const bool abaixo_solido = y <= 62 ? terra(ler(g, x, y + 1, 0)) : true;
  const bool coluna_ok = x >= 1 && x <= 62;
  if (y < 3) {
    if (!abaixo_solido || !coluna_ok) return false;
    if (y == 0) {
      g.escrever(x, y, 24);
      abrir_buraco(m, srand1, t, cor, x);
    } else {
      g.escrever(x, y, chao(srand1));
    }
  } else {
    if (!coluna_ok || !terra(ler(g, x, y - 1, 0)) || !abaixo_solido) return false;
    g.escrever(x, y, chao(srand1));
  }
  contar_cava(cava(m, cor), x, y);
  atualizar_saidas(m, srand1, t, cor, x, y);
  return true;
}

// Digs without cavar's tests on the soil around. An already open cell is not counted again, but
// its surroundings and exit value are still refreshed.
void cavar_celula(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t, CorColonia cor,
                  std::int32_t x, std::int32_t y) {
  // Negative coordinates are outside as well.
  if (x < 0 || y < 0 || x >= 64 || y >= 64) return;
  Grade& g = ninho(m, cor);
  if (terra(ler(g, x, y, 0))) {
    g.escrever(x, y, chao(srand1));
    contar_cava(cava(m, cor), x, y);
    // In rows 54..63 a black dig has a 1 in 64 chance of joining the nests: both maps get code 20
    // at the same cell. The draw is taken only for black and only in those rows. The red cell is
    // dug and counted first if it was soil.
    if (e_preta(cor) && y > 53 && (passo(srand1) & 63) == 0) {
      m.MapB.escrever(x, y, 20);
      if (terra(ler(m.MapR, x, y, 0))) {
        m.MapR.escrever(x, y, chao(srand1));
        contar_cava(m.CavaR, x, y);
      }
      atualizar_saidas(m, srand1, t, CorColonia::Vermelha, x, y);
      m.MapR.escrever(x, y, 20);
    }
  }
  atualizar_saidas(m, srand1, t, cor, x, y);
}

// Picks the edge tile of a solid cell from its solid neighbours: up 1, right 2, down 4, left 8.
// The nest's borders count as solid. Soil with solid cells above and to the left becomes 31 + 1 +
// 8 = 40. Open cells are left as they are.
void ajustar_celula(MundoGerado& m, std::uint16_t& srand1, CorColonia cor, std::int32_t x,
                    std::int32_t y) {
  Grade& g = ninho(m, cor);
  if (!g.dentro(x, y)) return;
  const std::int32_t v = ler(g, x, y, 0);
  // This is how an entrance shows on the surface: digging row 1 turns the tile above it into 24.
  if (y == 0) {
    if (v <= 47) g.escrever(x, y, 24);
    return;
  }
  if (!solido(v)) return;
  const auto solido_em = [&](std::int32_t cx, std::int32_t cy) {
    const auto c = g.ler(cx, cy);
    return c && solido(*c);
  };
  std::int32_t mascara = 0;
  if (solido_em(x, y - 1) || y == 1) mascara += 1;
  if (solido_em(x + 1, y) || x > 62) mascara += 2;
  if (solido_em(x, y + 1) || y > 62) mascara += 4;
  const std::int32_t base = v > 77 ? 78 : 31;
  // A cell with no solid neighbour cannot keep an edge tile: soil crumbles to open floor, which
  // takes a draw, and the harder kind becomes 78.
  if (x == 0 || solido_em(x - 1, y))
    g.escrever(x, y, byte(base + mascara + 8));
  else if (mascara != 0)
    g.escrever(x, y, byte(base + mascara));
  else
    g.escrever(x, y, v > 77 ? std::uint8_t{78} : chao(srand1));
}

// Run after a cell is dug. The exit value is one less than the best of the eight neighbours, so it
// falls along the tunnel: 254 in row 1, 253 below it, then 252. Following rising values leads out.
// Cells dug earlier are not recomputed, so the order of digging shapes the map.
void atualizar_saidas(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t,
                      CorColonia cor, std::int32_t x, std::int32_t y) {
  ajustar_celula(m, srand1, cor, x, y - 1);
  ajustar_celula(m, srand1, cor, x + 1, y);
  ajustar_celula(m, srand1, cor, x, y + 1);
  ajustar_celula(m, srand1, cor, x - 1, y);
  Grade& e = saidas(m, cor);
  if (!e.dentro(x, y)) return;
  if (y > 1) {
    std::int32_t maior = 0;
    for (std::size_t d = 0; d < 8; ++d)
      maior = std::max(maior, ler(e, x + t.dx8[d], y + t.dy8[d], 0));
    e.escrever(x, y, byte(maior == 0 ? 0 : maior - 1));
  } else {
    e.escrever(x, y, ler(ninho(m, cor), x, y, 0) == 24 ? 255 : 254);
  }
}

// `y` is both the yard row of the entrance and the nest column it leads to. If no spot in that row
// fits, nothing is opened or dug and the hole map keeps its old value, with one draw spent.
void abrir_buraco(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t, CorColonia cor,
                  std::int32_t y) {
  const std::int32_t r = passo(srand1) % 31;
  std::optional<std::int32_t> achado;
  for (std::int32_t j = 0; j < 34 && !achado; ++j) {
    // Starts at a random offset and wraps, so all 32 candidates are seen: black columns 2..33, red
    // 126 down to 95. With `r` 30 and `j` 3 the offset is 1, giving column 3 or 125.
    const std::int32_t desvio = (r + j) & 31;
    const std::int32_t x = e_preta(cor) ? 2 + desvio : 126 - desvio;
    // In a house only certain floor tiles can take a hole, and each has its own holed version,
    // such as 95 becoming 129. Occupants are not looked at here, unlike in the garden.
    if (m.TERRAINset != 0) {
      const std::int32_t v = ler(m.MapA, x, y, -1);
      std::int32_t novo = -1;
      if (v == 0)
        novo = 134;
      else if (v == 2 || v == 3)
        novo = 138;
      else if (v >= 94 && v <= 97)
        novo = v + 34;
      else if (v == 102)
        novo = 133;
      else if (v == 104)
        novo = 132;
      if (novo < 0) continue;
      m.MapA.escrever(x, y, byte(novo));
    } else {
      if (!area_livre(m, t, x, y)) continue;
      m.MapA.escrever(x, y, 80);
      for (std::size_t d = 0; d < 8; ++d) {
        const std::int32_t nx = x + t.dx8[d];
        const std::int32_t ny = y + t.dy8[d];
        if (m.MapA.dentro(nx, ny) && ler(m.MapA, nx, ny, 255) < 80)
          m.MapA.escrever(nx, ny, t.borda_buraco[d]);
      }
    }
    achado = x;
  }
  if (!achado) return;
  const Ponto buraco{static_cast<std::int16_t>(*achado), static_cast<std::int16_t>(y)};
  (e_preta(cor) ? m.LastNewHoleB : m.LastNewHoleR) = buraco;
  // A found entrance lies in the yard, so y is a nest column 0..63.
  buracos(m, cor)[static_cast<std::size_t>(y)] = byte(*achado);
  // Opens the nest cell under the entrance; atualizar_saidas then marks the surface tile above it
  // and gives the cell exit value 254.
  Grade& g = ninho(m, cor);
  if (terra(ler(g, y, 1, 0))) {
    g.escrever(y, 1, chao(srand1));
    contar_cava(cava(m, cor), y, 1);
  }
  atualizar_saidas(m, srand1, t, cor, y, 1);
}

// A cell on the yard's edge fails, because a neighbour outside the yard is not free.
bool area_livre(const MundoGerado& m, const TabelasGeracao& t, std::int32_t x, std::int32_t y) {
  if (!celula_livre(m, x, y)) return false;
  for (std::size_t d = 0; d < 8; ++d)
    if (!celula_livre(m, x + t.dx8[d], y + t.dy8[d])) return false;
  return true;
}

void espalhar_comida(MundoGerado& m, std::uint16_t& srand1, const TabelasGeracao& t,
                     bool centro_aleatorio, std::int32_t n) {
  regras::espalhar_comida_em({m.MapA, m.LifeMapA, m.TERRAINset, m.FoodA, m.LastFoodDrop, srand1},
                             t.senos, centro_aleatorio, n);
}

void copiar_colonia_gerada(estado::BlocoColonia& b, const MundoGerado& m, bool preta) {
  const EstatisticasCava& cava = preta ? m.CavaB : m.CavaR;
  b.HoleMap = preta ? m.HoleMapB : m.HoleMapR;
  b.TileTotX = cava.TileTotX;
  b.TileTotY = cava.TileTotY;
  // The unsigned count is reinterpreted as signed, so 40000 tiles become -25536. Up to 32767,
  // where contar_cava stops refreshing the mean, the value is unchanged.
  b.TilesDug = static_cast<std::int16_t>(cava.TilesDug);
  b.TileMassX = cava.TileMassX;
  b.TileMassY = cava.TileMassY;
  b.Queens = preta ? m.BlkQueens : m.RedQueens;
  b.LastEgg = preta ? m.LastBlackEgg : m.LastRedEgg;
  b.Food = preta ? m.FoodB : m.FoodR;
  b.Health = preta ? m.HealthB : m.HealthR;
  // The cell under the first entrance, which gerar_patch opens at nest column 32 for both
  // colonies.
  b.MapPnt = Ponto{32, 1};
}

}  // namespace engine::rules::geracao
