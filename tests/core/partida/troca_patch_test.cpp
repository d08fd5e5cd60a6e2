// The yard map window's click on a generated full game: choosing, swapping, placing queens, the
// transfer after the yellow ant's death (direct and through the replayed tick), and a whole game
// with swaps that must repeat bit for bit and load back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "apoio_partida.hpp"
#include "core/troca_patch.hpp"
#include "fixture/jogos_dourados.hpp"
#include "formats/save.hpp"
#include "rules/troca_patch.hpp"

namespace {

using namespace apoio_partida;
namespace ct = engine::core::troca_patch;
namespace tp = engine::rules::troca_patch;
using ct::ResultadoClique;
using engine::ResultadoRainha;
using engine::ResultadoTroca;
using engine::ResultadoTrocaQuintal;
using es::Evento;
using es::Ponto;

// The point (x, y) is the patch (x, y) itself; x = 999 lies off the grid.
struct JanelaFalsa : ct::JanelaQuintal {
  std::optional<Ponto> patch_no_ponto(std::int32_t x, std::int32_t y) const override {
    if (x == 999) return std::nullopt;
    return Ponto{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
  }
  void selecionar_patch(Ponto p) override { selecionados.push_back(p); }
  std::vector<Ponto> selecionados;
};

std::size_t n_patch(std::int32_t c, std::int32_t r) {
  return static_cast<std::size_t>(c * 16 + r);
}

const ResultadoTrocaQuintal TROCOU_JARDIM{ResultadoTroca{ResultadoTroca::Trocou{false, 10006}}};

class CliqueQuintal : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto j = fixture::jogo_novo(2, 4321);
    ASSERT_TRUE(j) << j.error();
    jogo_ = new fixture::JogoNovo(std::move(*j));
  }
  static void TearDownTestSuite() {
    delete jogo_;
    jogo_ = nullptr;
  }

  // A running full game at (11, 8) with two black colonies and one at (6, 9).
  static pt::Partida nova_partida(bool com_geracao = true) {
    pt::Partida p = pt::Partida::nova(jogo_->estado, vista(), jogo_->regras, jogo_->simulacao,
                                      jogo_->config, jogo_->avisos);
    if (!com_geracao) p.regras.geracao.reset();
    p.estado.colonia_preta.ColonyTotal = 2;
    p.estado.colonia_preta.PopT = 40;
    p.estado.colonia_preta.YMapPop[n_patch(6, 9)] = 2;
    p.estado.colonia_preta.YMapPop[n_patch(3, 4)] = 0;
    return p;
  }

  static inline fixture::JogoNovo* jogo_ = nullptr;
  ct::EstadoClique clique;
  JanelaFalsa janela;
};

TEST_F(CliqueQuintal, NadaEscolhaETroca) {
  pt::Partida p = nova_partida();
  const Ponto atual = p.estado.CurYardPnt;
  auto r = ct::executar_troca(clique, janela, p, 999, 0, true, false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->codigo(), 0);
  EXPECT_TRUE(clique.clicado);
  EXPECT_TRUE(janela.selecionados.empty());

  r = ct::executar_troca(clique, janela, p, 6, 9, false, false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (ResultadoClique{ResultadoClique::Escolheu{{6, 9}}}));
  EXPECT_EQ(p.estado.vista_mapa.YMapPnt, (Ponto{6, 9}));
  EXPECT_EQ(p.estado.CurYardPnt, atual);

  // The current patch: nothing happens, nothing is delivered.
  p.tirar_pedidos_interface();
  r = ct::executar_troca(clique, janela, p, atual.x, atual.y, true, false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (ResultadoClique{ResultadoClique::Troca{{ResultadoTroca::MesmoPatch{}}}}));
  EXPECT_TRUE(p.tirar_pedidos_interface().empty());
  EXPECT_TRUE(p.avisos.fila.empty());

  janela.selecionados.clear();
  r = ct::executar_troca(clique, janela, p, 6, 9, true, false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (ResultadoClique{ResultadoClique::Troca{{ResultadoTroca::Trocou{false, 10006}}}}));
  EXPECT_EQ(p.estado.CurYardPnt, (Ponto{6, 9}));
  EXPECT_EQ(janela.selecionados, (std::vector<Ponto>{{6, 9}, {6, 9}}));
  EXPECT_TRUE(p.estado.eventos.empty());  // delivered
  EXPECT_EQ(p.avisos.fila.size(), 1u);    // message 10006

  pt::Partida sem = nova_partida(false);
  r = ct::executar_troca(clique, janela, sem, 6, 9, true, false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "generation tables not loaded (patch swap)");
}

TEST_F(CliqueQuintal, ColocarRainhas) {
  using R = ResultadoRainha;
  struct Caso {
    std::int16_t rainhas;
    bool continuar;
    Ponto alvo;  // from (11, 8)
    R esperado;
    bool continua;
  };
  const Caso casos[] = {
      {2, true, {8, 8}, R{R::Colocada{1}}, true},      // queens left: stay
      {1, true, {8, 5}, R{R::Colocada{0}}, false},     // the last one: leave
      {2, true, {7, 8}, R{R::ForaDoAlcance{}}, true},  // refused: try again
      {2, false, {8, 8}, R{R::Colocada{1}}, false},   {0, true, {8, 8}, R{R::SemRainhas{}}, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(fmt::format("({}, {}) queens {}", c.alvo.x, c.alvo.y, c.rainhas));
    pt::Partida p = nova_partida();
    p.estado.CurYardPnt = Ponto{11, 8};
    p.estado.colonia_preta.QueenStorage = c.rainhas;
    p.avisos.texto_faixa_atual.reset();
    clique = {};
    clique.colocando_rainha = true;
    const auto r = ct::executar_troca(clique, janela, p, c.alvo.x, c.alvo.y, true, c.continuar);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, (ResultadoClique{ResultadoClique::Rainha{c.esperado}}));
    EXPECT_EQ(clique.colocando_rainha, c.continua);
    EXPECT_TRUE(p.estado.eventos.empty());
    if (c.continua) {
      EXPECT_EQ(p.avisos.texto_faixa_atual, faixa(1010, 8));
    }
    EXPECT_EQ(p.estado.CurYardPnt, (Ponto{11, 8}));  // never a swap
  }
}

TEST_F(CliqueQuintal, TransferenciaPendenteSemTickParado) {
  using T = ResultadoTrocaQuintal;
  const struct {
    Ponto alvo;
    T esperado;
    bool pendente;
  } casos[] = {
      {{3, 4}, T{T::SemColonia{}}, true},
      {{-1, 3}, T{T::ForaDoQuintal{}}, true},
      {{6, 9}, TROCOU_JARDIM, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(fmt::format("({}, {})", c.alvo.x, c.alvo.y));
    pt::Partida p = nova_partida();
    const auto pops = p.estado.colonia_preta.YMapPop;
    p.vista.plano = 3;
    clique = {};
    clique.transferencia_pendente = true;
    janela.selecionados.clear();
    const auto r = ct::executar_troca(clique, janela, p, c.alvo.x, c.alvo.y, false, false);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, (ResultadoClique{ResultadoClique::Colonia{c.esperado}}));
    EXPECT_EQ(r->codigo(), 4);
    EXPECT_EQ(clique.transferencia_pendente, c.pendente);
    EXPECT_EQ(p.estado.colonia_preta.YMapPop, pops);
    EXPECT_TRUE(p.estado.eventos.empty());
    if (!c.pendente) {
      EXPECT_EQ(p.estado.CurYardPnt, c.alvo);
      EXPECT_EQ(janela.selecionados, (std::vector<Ponto>{c.alvo, c.alvo}));
      // Evento 10 waits behind the swap's message box, then centres the view.
      EXPECT_EQ(p.vista.plano, 3);
      while (!p.avisos.fila.empty()) p.fechar_aviso();
      EXPECT_NE(p.vista.plano, 3);
    } else {
      EXPECT_EQ(p.vista.plano, 3);
    }
  }

  pt::Partida sem = nova_partida(false);
  clique.transferencia_pendente = true;
  const auto r = ct::executar_troca(clique, janela, sem, 6, 9, false, false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "generation tables not loaded (patch swap)");
}

// The yellow-ant step of this game stands for its death with no body left (as the rules do it):
// the transfer from the state's request when there is one, else the colony choice at tick 3.
void morte_no_tick_3(pt::Partida& p) {
  depois_da_amarela(p, [](es::Estado& e) {
    if (tp::transferir_no_tick(e)) return;
    if (e.GameTime == 3) e.empurrar_evento(Evento::escolher_colonia());
  });
}

TEST_F(CliqueQuintal, TickCortadoRepetidoComOPatchEscolhido) {
  pt::Partida p = nova_partida();
  morte_no_tick_3(p);
  for (int i = 0; i < 4 && !p.andamento.escolha_pendente; ++i) p.tick();
  ASSERT_TRUE(p.andamento.escolha_pendente);
  ASSERT_TRUE(p.andamento.copia_pre_tick);
  p.tirar_pedidos_interface();
  clique.transferencia_pendente = true;

  // A patch without a colony keeps the choice open and replays nothing.
  auto r = ct::executar_troca(clique, janela, p, 3, 4, false, false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (ResultadoClique{ResultadoClique::Colonia{{ResultadoTrocaQuintal::SemColonia{}}}}));
  EXPECT_TRUE(clique.transferencia_pendente);
  EXPECT_TRUE(p.andamento.copia_pre_tick);

  p.vista.plano = 3;
  r = ct::executar_troca(clique, janela, p, 6, 9, false, false);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, (ResultadoClique{ResultadoClique::Colonia{TROCOU_JARDIM}}));
  EXPECT_FALSE(clique.transferencia_pendente);
  EXPECT_FALSE(p.andamento.escolha_pendente);
  EXPECT_EQ(p.estado.CurYardPnt, (Ponto{6, 9}));
  EXPECT_FALSE(p.estado.contexto_troca.presente());
  while (!p.avisos.fila.empty()) p.fechar_aviso();
  EXPECT_NE(p.vista.plano, 3);  // Evento 10 centred the view on the yellow ant

  // The choice still open but the cut tick gone.
  p.andamento.escolha_pendente = true;
  clique.transferencia_pendente = true;
  r = ct::executar_troca(clique, janela, p, 6, 9, false, false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "no stopped tick");
}

TEST_F(CliqueQuintal, TickRepetidoRecusadoDentroDoTick) {
  pt::Partida p = nova_partida();
  morte_no_tick_3(p);
  for (int i = 0; i < 4 && !p.andamento.escolha_pendente; ++i) p.tick();
  ASSERT_TRUE(p.andamento.copia_pre_tick);
  // The copy kept before the tick has no colony at (6, 9): the check outside passes, the one
  // inside the replay refuses.
  p.andamento.copia_pre_tick->estado.colonia_preta.YMapPop[n_patch(6, 9)] = 0;
  clique.transferencia_pendente = true;
  const auto r = ct::executar_troca(clique, janela, p, 6, 9, false, false);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "patch (6, 9) refused in the swap inside the tick: SemColonia");
  EXPECT_TRUE(clique.transferencia_pendente);
}

// A full game that swaps patches between stretches of play, resolving any colony choice on the
// way; the saved file after it.
engine::Resultado<engine::Bytes> jogo_com_trocas(const fixture::JogoNovo& jogo) {
  pt::Partida p = pt::Partida::nova(jogo.estado, vista(), jogo.regras, jogo.simulacao, jogo.config,
                                    jogo.avisos);
  p.estado.GamePaused = 0;
  JanelaFalsa janela;
  const Ponto destinos[] = {{6, 9}, {2, 4}, {10, 3}, {2, 5}};
  const auto jogar = [&](std::uint32_t ticks) -> engine::Resultado<void> {
    std::uint64_t feitos = 0;
    for (int voltas = 0; feitos < ticks; ++voltas) {
      if (voltas > 100'000) return engine::falha("the game stopped ticking");
      feitos += p.avancar(55).second;
      p.tirar_pedidos_interface();
      while (!p.avisos.fila.empty()) p.fechar_aviso();
      if (p.andamento.escolha_pendente) {
        ct::EstadoClique c;
        c.transferencia_pendente = true;
        const Ponto alvo = destinos[0];
        p.estado.colonia_preta.YMapPop[n_patch(alvo.x, alvo.y)] = 3;
        if (auto r = ct::executar_troca(c, janela, p, alvo.x, alvo.y, false, false); !r)
          return engine::falha(std::move(r.error()));
      }
    }
    return {};
  };
  for (const Ponto d : destinos) {
    if (auto j = jogar(600); !j) return engine::falha(std::move(j.error()));
    p.estado.colonia_preta.YMapPop[n_patch(d.x, d.y)] = 4;
    p.estado.colonia_vermelha.YMapPop[n_patch(d.x, d.y)] = 2;
    // The game starts with a lone queen: the colony counts as grown for the swap.
    p.estado.colonia_preta.ColonyTotal =
        std::max<std::int16_t>(p.estado.colonia_preta.ColonyTotal, 2);
    ct::EstadoClique c;
    auto r = ct::executar_troca(c, janela, p, d.x, d.y, true, false);
    if (!r) return engine::falha(std::move(r.error()));
    const auto* troca = std::get_if<ResultadoClique::Troca>(&r->variante);
    if (!troca || !std::holds_alternative<ResultadoTroca::Trocou>(troca->resultado.variante))
      return engine::falha("no swap to ({}, {})", d.x, d.y);
  }
  if (auto j = jogar(600); !j) return engine::falha(std::move(j.error()));
  auto imagem = p.estado.gravar_save(jogo.layout);
  if (!imagem) return engine::falha(std::move(imagem.error()));
  return engine::Bytes(imagem->bytes().begin(), imagem->bytes().end());
}

TEST_F(CliqueQuintal, JogoComTrocasSeRepeteECarrega) {
  const auto a = jogo_com_trocas(*jogo_);
  ASSERT_TRUE(a) << a.error();
  const auto b = jogo_com_trocas(*jogo_);
  ASSERT_TRUE(b) << b.error();
  EXPECT_TRUE(*a == *b) << "two runs of the same game with swaps differ";

  auto imagem = engine::formats::save::ImagemSave::nova(jogo_->layout, *a);
  ASSERT_TRUE(imagem) << imagem.error();
  auto carregado = es::Estado::carregar(*imagem);
  ASSERT_TRUE(carregado) << carregado.error();
  EXPECT_GE(carregado->GameTime, 3000u);  // five stretches of 600 ticks were played
  auto de_novo = carregado->gravar_save(jogo_->layout);
  ASSERT_TRUE(de_novo) << de_novo.error();
  EXPECT_TRUE(engine::Bytes(de_novo->bytes().begin(), de_novo->bytes().end()) == *a);
}

}  // namespace
