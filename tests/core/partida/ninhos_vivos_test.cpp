// A generated full game run tick by tick through the rules: the nests live (eggs hatch, tunnels
// grow, food is stored, the population moves), two runs save the same bytes, and after every tick
// each nest's occupant grid agrees with its ant list except where the rules leave them apart on
// purpose, each such kind named below.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "fixture/jogos_dourados.hpp"
#include "fixture/passos.hpp"
#include "formats/save.hpp"
#include "rules/amarela/movimento.hpp"
#include "rules/estado/estado.hpp"
#include "rules/regras.hpp"

namespace {

namespace es = engine::rules::estado;
namespace rg = engine::rules::regras;

constexpr std::uint32_t TICKS = 5'000;
constexpr std::uint16_t SEMENTE = 7;

// Ways a nest's occupant grid and its list may disagree after a tick, as the rules leave them.
enum class Desacordo {
  // Moves never look at who stands on the target, so two ants may share a cell; the grid
  // shows whichever wrote last.
  celula_partilhada,
  // The cell under a listed ant reads empty: a nestmate left the shared cell, died there, or a
  // guarded move that began a fight cleared the mover's old cell.
  celula_vazia_sob_formiga,
  // The slot dropped its load bit but the grid was not rewritten: a nurse taking up an egg, a
  // carrier storing its food.
  carga_so_no_slot,
  // A nurse took up the egg it stands on: the egg's slot is freed, the grid keeps the egg's code.
  ovo_recolhido,
  // The yellow ant stands on a listed ant's cell.
  amarela_por_cima,
};

std::string_view nome(Desacordo d) {
  switch (d) {
    case Desacordo::celula_partilhada:
      return "shared cell";
    case Desacordo::celula_vazia_sob_formiga:
      return "empty cell under a listed ant";
    case Desacordo::carga_so_no_slot:
      return "load bit changed in the slot only";
    case Desacordo::ovo_recolhido:
      return "egg taken up, its code left on the cell";
    case Desacordo::amarela_por_cima:
      return "yellow ant on the cell";
  }
  return "?";
}

struct Verificacao {
  std::map<Desacordo, std::uint64_t> desacordos;
  std::vector<std::string> falhas;  // anything the rules do not explain

  void falha(std::uint32_t tick, int ninho, const std::string& texto) {
    if (falhas.size() < 20)
      falhas.push_back(fmt::format("tick {} nest {}: {}", tick, ninho, texto));
  }
};

bool amarela_em(const es::Estado& e, int ninho, int x, int y, bool cauda) {
  const auto& a = e.amarela;
  if (a.MePlane != ninho + 2) return false;
  if (!cauda) return a.MeLocX == x && a.MeLocY == y;
  return std::abs(a.MeLocX - x) <= 1 && std::abs(a.MeLocY - y) <= 1;
}

void verificar_ninho(const es::Estado& e, int n, std::uint32_t tick, Verificacao& v) {
  const es::Ninho& ninho = e.ninho(n);
  if (ninho.ListIndex < 0 || static_cast<std::size_t>(ninho.ListIndex) > ninho.List.size())
    v.falha(tick, n, fmt::format("ListIndex {}", ninho.ListIndex));
  const auto vivas = es::formigas_em_uso(ninho.List, ninho.ListIndex);

  // Live codes by cell.
  std::map<std::pair<int, int>, std::vector<std::uint8_t>> por_celula;
  for (const es::EntradaFormiga& f : vivas) {
    if (f.T == 0) continue;
    if (f.X > 63 || f.Y > 63) {
      v.falha(tick, n, fmt::format("ant {} outside at ({}, {})", f.T, f.X, f.Y));
      continue;
    }
    por_celula[{f.X, f.Y}].push_back(f.T);
  }

  // Each listed ant's cell.
  for (const auto& [celula, codigos] : por_celula) {
    const auto [x, y] = celula;
    const std::uint8_t marca = ninho.LifeMap.ler(x, y).value_or(0);
    for (const std::uint8_t t : codigos) {
      if (marca == t) continue;
      if (marca == 0) {
        ++v.desacordos[Desacordo::celula_vazia_sob_formiga];
      } else if (marca >= 254) {
        if (!amarela_em(e, n, x, y, marca == 254))
          v.falha(tick, n,
                  fmt::format("mark {} at ({}, {}) away from the yellow ant", marca, x, y));
        ++v.desacordos[Desacordo::amarela_por_cima];
      } else if (marca == static_cast<std::uint8_t>(t + 8)) {
        ++v.desacordos[Desacordo::carga_so_no_slot];
      } else if (((t >> 3) & 15) == 1 && ((marca >> 3) & 15) == 0 && (marca & 0x80) == (t & 0x80)) {
        ++v.desacordos[Desacordo::ovo_recolhido];
      } else if (codigos.size() > 1) {
        ++v.desacordos[Desacordo::celula_partilhada];
      } else {
        v.falha(tick, n, fmt::format("ant {} at ({}, {}) under mark {}", t, x, y, marca));
      }
    }
  }

  // Each mark of the grid.
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 64; ++y) {
      const std::uint8_t marca = ninho.LifeMap.ler(x, y).value_or(0);
      if (marca == 0) continue;
      if (marca >= 254) {
        if (!amarela_em(e, n, x, y, marca == 254))
          v.falha(tick, n,
                  fmt::format("mark {} at ({}, {}) away from the yellow ant", marca, x, y));
        continue;
      }
      const auto it = por_celula.find({x, y});
      if (it == por_celula.end()) {
        v.falha(tick, n, fmt::format("mark {} at ({}, {}) without a listed ant", marca, x, y));
        continue;
      }
      // A mark of another code on a listed ant's cell is counted above.
    }
  }
}

// The census' total against a recount of the lists and the steered yellow ant by group.
void verificar_censo(const es::Estado& e, std::uint32_t tick, Verificacao& v) {
  std::array<std::array<std::uint32_t, 16>, 2> grupos{};
  for (int plano = 1; plano <= 3; ++plano)
    for (const es::EntradaFormiga& f : e.formigas(plano))
      if (f.T != 0) ++grupos[f.T >> 7][(f.T >> 3) & 15];
  const auto& a = e.amarela;
  if (a.MeMode == 0 && a.MeType >= 0 && a.MeType <= 255)
    ++grupos[a.MeColor != 0 ? 1 : 0][(static_cast<std::uint32_t>(a.MeType) >> 3) & 15];
  for (int c = 0; c < 2; ++c) {
    const es::BlocoColonia& b = e.colonia(c);
    std::int32_t soma = 0;
    for (std::size_t i = 1; i <= 5; ++i) soma += b.CastePop[i];
    const auto& g = grupos[static_cast<std::size_t>(c)];
    const std::uint32_t recontagem =
        g[1] + g[2] + g[3] + g[5] + g[6] + g[7] + g[9] + g[4] + g[8] + g[12];
    if (b.PopT != soma || static_cast<std::uint32_t>(b.PopT) != recontagem)
      v.falha(
          tick, c,
          fmt::format("PopT {} against CastePop sum {} and recount {}", b.PopT, soma, recontagem));
  }
}

struct Vida {
  std::array<std::uint64_t, 2> ovos_chocados{};  // black, red
  std::int16_t escavadas_inicio = 0;
  std::int16_t escavadas_fim = 0;
  bool comida_guardada = false;
  bool populacao_mudou = false;
};

struct Corrida {
  engine::Bytes save;
  Verificacao verificacao;
  Vida vida;
};

Corrida correr() {
  Corrida c;
  auto jogo = fixture::jogo_novo(2, SEMENTE);
  EXPECT_TRUE(jogo) << jogo.error();
  if (!jogo) return c;
  es::Estado& e = jogo->estado;
  // The full game starts with a winged breeder on the yard: the player has it found the black
  // colony where it stands.
  EXPECT_EQ(e.amarela.MeType, 64);
  EXPECT_EQ(engine::rules::amarela::alvo_do_clique(e, 1, e.amarela.MeLocX, e.amarela.MeLocY),
            engine::rules::amarela::CLIQUE_ORDEM);
  rg::tick(jogo->regras, e);
  e.eventos.clear();
  EXPECT_EQ(e.amarela.MePlane, 2);

  // Founding the colony in the nest and setting its workers to dig are the player's commands, not
  // rule steps: ten food carriers in each nest's open cells stand in for the colonies' first
  // workers, and the black colony's hand-set mode is digging.
  e.castas.ModeAuto = 0;
  e.castas.ModeMe = 4;
  for (int n = 0; n < 2; ++n) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> abertas;
    for (std::uint8_t x = 0; x < 64; ++x)
      for (std::uint8_t y = 1; y < 64; ++y)
        if (e.ninho(n).Map.ler(x, y).value_or(255) < 16) abertas.emplace_back(x, y);
    EXPECT_FALSE(abertas.empty());
    if (abertas.empty()) return c;
    for (std::size_t k = 0; k < 10; ++k) {
      const auto [x, y] = abertas[k % abertas.size()];
      const auto tipo = static_cast<std::uint8_t>((n == 0 ? 0x00 : 0x80) | (3 << 3) | 4);
      EXPECT_TRUE(e.adicionar_formiga(n + 1, {x, y, 3, tipo, 0}));
    }
  }

  // The census runs inside the tick, right before the advice step of the 32-tick rhythm: the
  // recount is taken there, before the rule steps move the ants.
  std::uint32_t tick = 0;
  bool contado = false;
  fixture::Passos passos([&](fixture::Passos&, const fixture::ChamadaPasso& chamada,
                             es::Estado& s) {
    if (chamada.passo == "conselhos" && !contado && s.Cycle % 32 == 0 && ((s.Cycle >> 5) & 1) == 0)
      verificar_censo(s, tick, c.verificacao);
    contado = true;
  });
  passos.regras = std::move(jogo->regras);
  passos.gravar = false;

  c.vida.escavadas_inicio = e.colonia_preta.TilesDug;
  const std::array<std::int16_t, 2> pop_inicio{e.colonia_preta.PopT, e.colonia_vermelha.PopT};
  for (tick = 1; tick <= TICKS; ++tick) {
    std::array<std::vector<es::EntradaFormiga>, 2> antes{e.ninho_preto.List, e.ninho_vermelho.List};
    const std::array<std::int16_t, 2> comida_antes{e.colonia_preta.Food, e.colonia_vermelha.Food};
    contado = false;
    rg::tick(passos, e);
    e.eventos.clear();

    for (int n = 0; n < 2; ++n) {
      verificar_ninho(e, n, tick, c.verificacao);
      // An egg slot that holds a grown ant of the same colour on the same cell has hatched
      // (compaction may move slots; those hatchings go uncounted).
      const auto& lista = e.ninho(n).List;
      for (std::size_t j = 0; j < lista.size(); ++j) {
        const es::EntradaFormiga& a = antes[static_cast<std::size_t>(n)][j];
        const es::EntradaFormiga& d = lista[j];
        if (a.T != 0 && ((a.T >> 3) & 15) == 0 && d.T != 0 && ((d.T >> 3) & 15) != 0 &&
            (a.T & 0x80) == (d.T & 0x80) && a.X == d.X && a.Y == d.Y)
          ++c.vida.ovos_chocados[static_cast<std::size_t>(n)];
      }
      if (e.colonia(n).Food > comida_antes[static_cast<std::size_t>(n)])
        c.vida.comida_guardada = true;
    }
    if (e.colonia_preta.PopT != pop_inicio[0] || e.colonia_vermelha.PopT != pop_inicio[1])
      c.vida.populacao_mudou = true;
  }
  c.vida.escavadas_fim = e.colonia_preta.TilesDug;
  auto imagem = e.gravar_save(jogo->layout);
  EXPECT_TRUE(imagem) << imagem.error();
  if (imagem) c.save.assign(imagem->bytes().begin(), imagem->bytes().end());
  return c;
}

TEST(NinhosVivos, JogoCompletoGeradoVive) {
  const Corrida a = correr();
  for (const auto& [kind, n] : a.verificacao.desacordos)
    RecordProperty(std::string(nome(kind)), std::to_string(n));
  for (const std::string& f : a.verificacao.falhas) ADD_FAILURE() << f;
  // Only the red colony has a queen; the black one would get hers from the founding command.
  EXPECT_GT(a.vida.ovos_chocados[1], 0u);
  EXPECT_GT(a.vida.escavadas_fim, a.vida.escavadas_inicio);
  EXPECT_TRUE(a.vida.comida_guardada);
  EXPECT_TRUE(a.vida.populacao_mudou);

  const Corrida b = correr();
  EXPECT_FALSE(a.save.empty());
  EXPECT_EQ(a.save, b.save);
}

}  // namespace
