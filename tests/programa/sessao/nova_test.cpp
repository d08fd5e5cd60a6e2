// The session's construction: the start kinds and the window order they give, the first failing
// step's own text, the virtual resolution, the tutorial type opening maximized on the yellow
// ant, the window layout, options and buttons a new game takes over, and the edit window kept in
// step with the window manager.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ajuda_ui/laco.hpp"
#include "core/avisos/config.hpp"
#include "core/interface.hpp"
#include "core/janela_mapa/janela_mapa.hpp"
#include "core/janelas/config.hpp"
#include "core/mini_mapa/mini_mapa.hpp"
#include "core/modos.hpp"
#include "core/navegacao_config.hpp"
#include "core/tela_jogo/config.hpp"
#include "core/tela_jogo/montagem.hpp"
#include "formats/save.hpp"
#include "partida_config.hpp"
#include "programa/sessao/apoio.hpp"
#include "rules/geracao/geracao.hpp"
#include "rules/simulacao.hpp"
#include "sessao/sessao.hpp"

namespace {

using namespace apoio;
namespace jn = engine::core::janelas;
namespace fs = std::filesystem;

std::vector<std::pair<std::int16_t, ps::Retangulo>> retangulos(
    const engine::core::gerenciador::Gerenciador& g) {
  std::vector<std::pair<std::int16_t, ps::Retangulo>> r;
  for (const auto& e : g.janelas) r.emplace_back(e.id, e.retangulo);
  return r;
}

std::vector<std::int16_t> ordem(const ps::Sessao& s) {
  return s.janelas.gerenciador.ids_em_ordem();
}

// Builds the session of a saved game written from a new one.
ps::Sessao carregada(const Jogo& jogo, const fs::path& arquivo, std::uint32_t palavra = 0) {
  ps::InicioSessao inicio;
  inicio.tipo = ps::TipoInicio::Carregar;
  inicio.semente = palavra;
  inicio.caminho = arquivo;
  auto s = jogo.nova(inicio);
  if (!s) throw std::runtime_error(s.error());
  return std::move(*s);
}

TEST(SessaoNova, TiposDeInicioTitulosEOrdemDasJanelas) {
  const Jogo jogo;
  ps::Sessao novo = jogo.novo_jogo(2, 1);
  const auto& j = novo.janelas;
  const std::int16_t castas = j.id_do_tipo(jn::kCastas), tarefas = j.id_do_tipo(jn::kTarefas),
                     quintal = j.id_do_tipo(jn::kQuintal);
  EXPECT_EQ(ordem(novo), (std::vector<std::int16_t>{castas, tarefas, quintal, 0}));
  EXPECT_TRUE(novo.quintal.janela_aberta);
  EXPECT_EQ(novo.tela_jogo.titulo, engine::core::tela_jogo::titulo_do_tipo(jogo.hub(), 2));
  EXPECT_FALSE(novo.caminho_save);
  EXPECT_EQ(novo.dialogo, ps::SEM_DIALOGO);
  EXPECT_FALSE(novo.quintal.escolha_aberta);
  // The game screen's cell counts size the starting view.
  EXPECT_EQ(novo.partida.vista.colunas, novo.tela_jogo.colunas);
  EXPECT_EQ(novo.partida.vista.linhas, novo.tela_jogo.linhas);

  const fs::path arquivo = jogo.dados().parent_path() / "salvo.MYK";
  auto imagem = novo.partida.estado.gravar_save(novo.layout_save);
  ASSERT_TRUE(imagem);
  ASSERT_TRUE(engine::formats::save::gravar_arquivo(*imagem, arquivo));
  const ps::Sessao lida = carregada(jogo, arquivo);
  EXPECT_EQ(ordem(lida), (std::vector<std::int16_t>{quintal, castas, tarefas, 0}));
  EXPECT_EQ(lida.tela_jogo.titulo, "salvo.MYK");
  EXPECT_EQ(lida.caminho_save, arquivo);

  // Two seeds change only the two random words of a loaded game.
  const ps::Sessao outra = carregada(jogo, arquivo, 12345);
  auto a = lida.partida.estado;
  auto b = outra.partida.estado;
  EXPECT_NE(a.semente_rrand, b.semente_rrand);
  b.semente_rrand = a.semente_rrand;
  b.semente_srand1 = a.semente_srand1;
  const auto ia = a.gravar_save(lida.layout_save);
  const auto ib = b.gravar_save(lida.layout_save);
  ASSERT_TRUE(ia && ib);
  EXPECT_TRUE(std::ranges::equal(ia->bytes(), ib->bytes()));
}

// Each step's file broken in turn: the session's error is that step's own text, and no session.
TEST(SessaoNova, PassoQueFalhaDaSeuProprioTexto) {
  using engine::Resultado;
  using Hub = engine::recursos::Recursos;
  struct Caso {
    std::string arquivo;
    std::function<std::string(const Hub&, const fs::path&)> erro_do_passo;
  };
  const auto erro = [](const auto& r) { return r ? std::string("(no error)") : r.error(); };
  const std::vector<Caso> casos = {
      {"tela_jogo.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::core::tela_jogo::ConfigTelaJogo::carregar(
             h, engine::core::tela_jogo::ARQUIVO_TELA_JOGO));
       }},
      {"navegacao.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::core::navegacao::ConfigNavegacao::carregar(h));
       }},
      {"simulacao.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::rules::simulacao::carregar_config(h));
       }},
      {"partida.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::partida::carregar_config(h, engine::partida::ARQUIVO_PARTIDA));
       }},
      {"interface.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::core::interface::Interface::carregar(h, 1));
       }},
      {"save_layout.json",
       [&](const Hub&, const fs::path& d) {
         return erro(engine::formats::save::ler_layout(d / "save_layout.json"));
       }},
      {"geracao.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::rules::geracao::carregar_tabelas(h));
       }},
      {"mensagens.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::core::avisos::ConfigAvisos::carregar(
             h, engine::core::avisos::ARQUIVO_MENSAGENS));
       }},
      {"modos.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::core::modos::ConfigModos::carregar(h));
       }},
      {"janelas.json",
       [&](const Hub& h, const fs::path&) { return erro(jn::ConfigJanelas::carregar(h)); }},
      {"mapa.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::core::janela_mapa::JanelaMapa::carregar(h));
       }},
      {"mini_mapa.json",
       [&](const Hub& h, const fs::path&) {
         return erro(engine::core::mini_mapa::MiniMapa::carregar(h));
       }},
  };
  for (const Caso& c : casos) {
    const Jogo jogo({{c.arquivo, R"({"quebrado": )"}});
    const std::string esperado = c.erro_do_passo(jogo.hub(), jogo.dados());
    ASSERT_NE(esperado, "(no error)") << c.arquivo;
    ps::InicioSessao inicio;
    inicio.tipo_jogo = 1;
    const auto s = jogo.nova(inicio);
    ASSERT_FALSE(s) << c.arquivo;
    EXPECT_EQ(s.error(), esperado) << c.arquivo;
  }
}

TEST(SessaoNova, ResolucaoVirtualDaOTamanhoDaTela) {
  const Jogo jogo;
  auto config = engine::core::paleta::ConfigResolucao::carregar(jogo.hub());
  ASSERT_TRUE(config) << config.error();
  const auto validada = engine::core::paleta::ConfigResolucao::validar(*config, 800, 600);
  ASSERT_TRUE(validada) << validada.error();
  ps::InicioSessao inicio;
  auto s = jogo.nova(inicio, *validada);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->tela_jogo.configuracao.largura, 800u);
  EXPECT_EQ(s->tela_jogo.configuracao.altura, validada->area_cliente.second);
  EXPECT_EQ(s->interface.largura_cliente, 800);
  const auto rgb = ps::compor_tela(*s);
  ASSERT_TRUE(rgb) << rgb.error();
  EXPECT_EQ(rgb->largura, 800u);
  EXPECT_EQ(rgb->altura, validada->area_cliente.second);
}

bool amarela_na_vista(const ps::Sessao& s) {
  const auto& v = s.partida.vista;
  const auto& a = s.partida.estado.amarela;
  return v.x <= a.MeLocX && a.MeLocX < v.x + v.colunas && v.y <= a.MeLocY &&
         a.MeLocY < v.y + v.linhas;
}

// The tutorial type, as the chooser starts it, opens with the edit window maximized and the
// view on the yellow ant; a full game does not.
TEST(SessaoNova, TutorialAbreMaximizadoNaAmarela) {
  const Jogo jogo;
  ps::Sessao atual = jogo.novo_jogo(2, 3);
  EXPECT_FALSE(atual.janelas.gerenciador.entrada(0)->maximizada);
  testing::internal::CaptureStdout();
  auto tutorial = programa::ajuda_ui::novo_jogo_do_tipo(atual, 0, jogo.opcoes());
  const std::string saida = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(tutorial) << tutorial.error();
  EXPECT_EQ(tutorial->partida.estado.CurGameType, 0);
  const auto* edicao = tutorial->janelas.gerenciador.entrada(0);
  ASSERT_NE(edicao, nullptr);
  EXPECT_TRUE(edicao->maximizada);
  EXPECT_TRUE(tutorial->tela_jogo.estado_moldura.maximizada);
  EXPECT_GT(tutorial->partida.vista.colunas, atual.partida.vista.colunas);
  EXPECT_TRUE(amarela_na_vista(*tutorial));
  // The wider view is logged once it is known.
  EXPECT_NE(
      saida.find(fmt::format("edit window: {} \u00d7 {} view\n", tutorial->partida.vista.colunas,
                             tutorial->partida.vista.linhas)),
      std::string::npos)
      << saida;
}

// A new game of a chosen type keeps the running session's windows, options and buttons.
TEST(SessaoNova, NovoJogoDoTipoHerdaJanelasOpcoesEBotoes) {
  const Jogo jogo;
  ps::Sessao atual = jogo.novo_jogo(1, 4);
  auto& g = atual.janelas.gerenciador;
  const std::int16_t tarefas = atual.janelas.id_do_tipo(jn::kTarefas);
  ASSERT_TRUE(g.fechar(tarefas));
  g.janelas.front().retangulo.x0 += 8;
  g.janelas.front().retangulo.x1 += 8;
  atual.partida.estado.OptionStates[2] = 0;
  atual.partida.comandos.funcoes_botoes[1] = 9;
  atual.mini_mapa.posicionado = true;
  const auto rrand = atual.partida.estado.semente_rrand;

  testing::internal::CaptureStdout();
  auto nova = programa::ajuda_ui::novo_jogo_do_tipo(atual, 2, jogo.opcoes());
  const std::string saida = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(nova) << nova.error();
  EXPECT_EQ(saida.substr(0, saida.find('\n')),
            fmt::format("new game Completo with R = {:#010x}", rrand));
  EXPECT_EQ(nova->partida.estado.CurGameType, 2);
  // The layout carried over, then the initial windows opened again over it, as a new session
  // opens them: the closed behaviour window comes back, the moved castes window stays moved.
  auto esperado = atual.janelas;
  esperado.abrir_iniciais(nova->partida.sessao.quintal_ou_mapa);
  EXPECT_EQ(retangulos(nova->janelas.gerenciador), retangulos(esperado.gerenciador));
  EXPECT_TRUE(nova->janelas.gerenciador.aberta(tarefas));
  EXPECT_EQ(nova->partida.estado.OptionStates, atual.partida.estado.OptionStates);
  EXPECT_EQ(nova->partida.comandos.funcoes_botoes, atual.partida.comandos.funcoes_botoes);
  EXPECT_TRUE(nova->mini_mapa.posicionado);
  // The old session is left as it was.
  EXPECT_EQ(atual.partida.estado.CurGameType, 1);
}

TEST(SessaoNova, SincronizarSegueOGerenciador) {
  const Jogo jogo;
  ps::Sessao s = jogo.novo_jogo(2, 1);
  auto& g = s.janelas.gerenciador;
  const auto antes = s.partida.vista;
  ASSERT_TRUE(g.maximizar(0));
  testing::internal::CaptureStdout();
  ps::sincronizar_janelas(s);
  ps::sincronizar_janelas(s);  // unchanged: no second line
  const std::string saida = testing::internal::GetCapturedStdout();
  const auto& v = s.partida.vista;
  EXPECT_GT(v.colunas, antes.colunas);
  EXPECT_EQ(saida, fmt::format("edit window: {} \u00d7 {} view\n", v.colunas, v.linhas));
  const auto* e = g.entrada(0);
  EXPECT_EQ(e->pos_h, v.x);
  EXPECT_EQ(e->max_h, 128 - v.colunas);
  EXPECT_EQ(e->max_v, 64 - v.linhas);
  EXPECT_TRUE(s.tela_jogo.estado_moldura.maximizada);
  EXPECT_TRUE(s.tela_jogo.estado_moldura.ativa);

  // Another window on top: the edit window draws inactive; closed: invisible.
  s.janelas.ativar(jn::kCastas);
  ps::sincronizar_janelas(s);
  EXPECT_FALSE(s.tela_jogo.estado_moldura.ativa);
  g.fechar(0);
  ps::sincronizar_janelas(s);
  EXPECT_FALSE(s.tela_jogo.estado_moldura.visivel);
  EXPECT_FALSE(s.tela_jogo.estado_moldura.maximizada);
}

}  // namespace
