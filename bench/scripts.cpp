// The mods' runtime: one empty hook call (goal below 2 µs) beside the bare Lua call it wraps, a
// full game's tick with 26 empty step hooks beside the same tick without mods, a save whose mod
// data is just under the 1 MiB limit (goal below 50 ms) beside its pass and its file's text, and a
// mod menu with four panels drawn (goal below 100 µs).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/escrita.hpp"
#include "core/menus_mods.hpp"
#include "core/motor_mods_lua.hpp"
#include "core/partida/partida.hpp"
#include "core/regras_com_mods.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/jogos_dourados.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "fixture/tela.hpp"
#include "formats/fonte.hpp"
#include "rules/regras.hpp"
#include "scripts/carregar.hpp"
#include "scripts/dados_mods.hpp"
#include "scripts/ganchos.hpp"
#include "scripts/menus.hpp"

#include <nlohmann/json.hpp>

namespace {

namespace es = engine::rules::estado;
namespace sc = engine::scripts;

constexpr std::uint16_t SEMENTE = 7;
constexpr std::int64_t TICKS_POR_JOGO = 4'000;

template <class T>
T ou_termina(engine::Resultado<T> r) {
  if (!r) {
    std::fprintf(stderr, "%s\n", r.error().c_str());
    std::abort();
  }
  return std::move(*r);
}

sc::ScriptsMods carregar(std::string fonte) {
  auto t = std::make_shared<sc::TabelasScripts>();
  t->idioma = engine::idiomas::Idioma::ingles();
  const std::vector<sc::ScriptsDoMod> lidos{
      {"m", std::vector<sc::Script>{{"init.lua", std::move(fonte)}}}};
  return sc::criar_estado_lua(lidos, t, sc::LIMITES_PADRAO);
}

// The runtime's whole call: budget, loan, protected entry, lookup, state object, call, outputs.
void BM_GanchoVazio(benchmark::State& s) {
  sc::ScriptsMods m = carregar("function antes_do_tick(e) end");
  es::Estado e = es::Estado::novo();
  for (auto _ : s) sc::chamar_gancho(m, sc::Gancho::antes_do_tick, e);
  if (!m.scripts.at(0).ativo) s.SkipWithError("the hook failed");
}
BENCHMARK(BM_GanchoVazio);

// The bare Lua part: the global looked up and called in protected mode.
void BM_ChamadaLuaNua(benchmark::State& s) {
  sc::ScriptsMods m = carregar("function antes_do_tick(e) end");
  lua_State* L = m.scripts.at(0).estado_lua.L();
  for (auto _ : s) {
    m.scripts[0].orcamento->reiniciar();
    lua_getglobal(L, "antes_do_tick");
    lua_pcall(L, 0, 0, 0);
  }
}
BENCHMARK(BM_ChamadaLuaNua);

// Ticks of a full game from its start, restarted every TICKS_POR_JOGO ticks, over `passos`.
void ticks(benchmark::State& s, engine::rules::regras::PassosTick& passos,
           const es::Estado& inicio) {
  es::Estado e = inicio;
  std::int64_t feitos = 0;
  for (auto _ : s) {
    if (feitos++ % TICKS_POR_JOGO == 0) {
      s.PauseTiming();
      e = inicio;
      s.ResumeTiming();
    }
    engine::rules::regras::tick(passos, e);
    e.eventos.clear();
  }
  s.SetItemsProcessed(s.iterations());
}

void BM_TickSemMods(benchmark::State& s) {
  fixture::JogoNovo j = ou_termina(fixture::jogo_novo(2, SEMENTE));
  ticks(s, j.regras, j.estado);
}
BENCHMARK(BM_TickSemMods);

void BM_TickCom26GanchosDePassoVazios(benchmark::State& s) {
  fixture::JogoNovo j = ou_termina(fixture::jogo_novo(2, SEMENTE));
  std::string fonte;
  for (std::size_t i = 7; i < sc::NUMERO_GANCHOS; ++i) {
    fonte += "function " + std::string(sc::NOMES_GANCHOS[i]) + "(e) end\n";
  }
  sc::ScriptsMods m = carregar(fonte);
  engine::core::MotorModsLua motor;
  engine::core::RegrasComMods passos(j.regras, m, motor);
  ticks(s, passos, j.estado);
  if (!m.scripts.at(0).ativo) s.SkipWithError("a hook failed");
}
BENCHMARK(BM_TickCom26GanchosDePassoVazios);

// The whole save of the mods' data: ao_salvar's table of 24,000 records (just under 1 MiB of
// compact JSON) converted and measured, then the file written beside the save.
void BM_AoSalvarNoLimite(benchmark::State& s) {
  fixture::JogoNovo j = ou_termina(fixture::jogo_novo(2, SEMENTE));
  engine::core::partida::VistaEdicao vista;
  vista.colunas = 25;
  vista.linhas = 19;
  auto p = engine::core::partida::Partida::nova(j.estado, vista, j.regras, j.simulacao, j.config,
                                                j.avisos);
  p.iniciar_mods(carregar("dados = {} for i = 1, 24000 do "
                          "dados[i] = {n = i, x = i * 0.5, nome = 'formiga'} end "
                          "function ao_salvar() return dados end"),
                 std::make_shared<engine::core::MotorModsLua>());
  fixture::PastaTemporaria pasta;
  const auto save = pasta.caminho() / "jogo.MYK";
  for (auto _ : s) {
    if (auto r = p.gravar_estado_mods(save); !r) s.SkipWithError(r.error().c_str());
  }
  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(sc::caminho_estado_mods(save), ec);
  if (ec || !p.mods.scripts->scripts.at(0).ativo) s.SkipWithError("no data was saved");
  s.counters["bytes_no_arquivo"] = static_cast<double>(tamanho);
}
BENCHMARK(BM_AoSalvarNoLimite)->Unit(benchmark::kMillisecond);

// The pass alone: ao_salvar called, its result converted and measured, nothing written.
void BM_PassoAoSalvarNoLimite(benchmark::State& s) {
  sc::ScriptsMods m = carregar(
      "dados = {} for i = 1, 24000 do dados[i] = {n = i, x = i * 0.5, nome = 'formiga'} end "
      "function ao_salvar() return dados end");
  es::Estado e = es::Estado::novo();
  for (auto _ : s) {
    auto pares = sc::ao_salvar(m, e);
    if (pares.size() != 1) s.SkipWithError("no data");
    benchmark::DoNotOptimize(pares);
  }
}
BENCHMARK(BM_PassoAoSalvarNoLimite)->Unit(benchmark::kMillisecond);

// The file's text alone: the converted data of the pass above written out indented (about 2 MB).
void BM_TextoDoArquivoNoLimite(benchmark::State& s) {
  sc::ScriptsMods m = carregar(
      "dados = {} for i = 1, 24000 do dados[i] = {n = i, x = i * 0.5, nome = 'formiga'} end "
      "function ao_salvar() return dados end");
  es::Estado e = es::Estado::novo();
  auto pares = sc::ao_salvar(m, e);
  if (pares.size() != 1) return s.SkipWithError("no data");
  nlohmann::json arquivo = {{"api", "1.0"}, {"mods", {{"m", std::move(pares[0].second)}}}};
  std::size_t bytes = 0;
  for (auto _ : s) {
    const std::string texto = engine::escrita::texto_json(arquivo);
    bytes = texto.size();
    benchmark::DoNotOptimize(texto.data());
  }
  s.SetBytesProcessed(s.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_TextoDoArquivoNoLimite)->Unit(benchmark::kMillisecond);

// A two-column menu with a highlight and four panels of three lines, in the synthetic
// installation's fonts, drawn over a 640 x 480 screen.
void BM_MenuEQuatroPaineis(benchmark::State& s) {
  namespace mm = engine::core::menus_mods;
  std::vector<engine::formats::fonte::FonteCarregada> fontes;
  for (auto& f : ou_termina(engine::formats::fonte::ler_fon(fixture::fon_da_tela())))
    fontes.push_back(std::make_shared<const engine::formats::fonte::Fonte>(std::move(f)));
  const auto config = ou_termina(
      mm::ler_config(nlohmann::json::parse(fixture::dado_distribuido("menus_mods.json"))));
  const engine::formats::quadro::Retangulo area{0, 20, 640, 480};
  std::vector<std::string> itens;
  for (int i = 1; i <= 30; ++i)
    itens.push_back(i % 7 == 0 ? "-" : "Item number " + std::to_string(i));
  auto menu =
      mm::MenuMod::abrir(config.menu, fontes,
                         sc::MenuRegistrado{"clima", "Weather", engine::Tecla{"F5"}, itens}, area);
  menu.tecla("Down");
  std::vector<sc::PainelRegistrado> paineis;
  for (int i = 0; i < 4; ++i)
    paineis.push_back({"painel" + std::to_string(i), {"Rain: on", "Food: 1234", "Day 12"}});
  auto q = engine::formats::quadro::Quadro::novo(640, 480, 7);
  for (auto _ : s) {
    mm::desenhar_paineis(q, fontes, config, paineis, area);
    menu.desenhar(q, fontes, config.menu);
    benchmark::DoNotOptimize(q.pixels.data());
  }
}
BENCHMARK(BM_MenuEQuatroPaineis)->Unit(benchmark::kMicrosecond);

}  // namespace
