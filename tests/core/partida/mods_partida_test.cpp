// Mods in the running game, through the fake runtime: start, hook points, queued actions and
// outputs, and the mods' state file beside a saved game.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "apoio_partida.hpp"
#include "base/base.hpp"
#include "fixture/mods.hpp"
#include "fixture/pasta_temporaria.hpp"

namespace {

using namespace apoio_partida;
using es::Evento;
namespace fs = std::filesystem;
namespace sc = engine::scripts;
using sc::Gancho;
using Json = nlohmann::json;

// Written into each test game's banner settings, so the default deadlines below are plain
// arithmetic: with the duration factor of 2, a message shown at tickcount 10 ends at 10 + 30 * 2 =
// 70.
constexpr std::uint32_t DURACAO_CONSELHO = 30;

// A game starts here with no scripts in p.mods.scripts; a test fills them through com_scripts, or
// through iniciar_mods when the start itself is under test. The fake runtime is held by shared
// pointer, so the test can still set its callbacks and read its calls after the game has taken it.
struct Jogo {
  // The lambda runs at once, so the advice duration is changed before the game is built from the
  // settings.
  pt::Partida p = [] {
    pt::ConfigAvisos a = config_avisos();
    a.faixa.duracao_conselho = DURACAO_CONSELHO;
    return partida(es::Estado::novo(), config(), a);
  }();
  std::shared_ptr<fixture::MotorModsFalso> motor = std::make_shared<fixture::MotorModsFalso>();

  // Scripts taken over without running ao_iniciar, for the tests that start elsewhere.
  template <class... S>
  void com_scripts(S... scripts) {
    // The three empty braces leave the queued actions and both outputs empty, so whatever a test
    // finds there was put in after this call.
    p.mods.scripts = sc::ScriptsMods{fixture::lista_scripts(std::move(scripts)...), {}, {}, {}};
    p.mods.motor = motor;
  }
  // Needs com_scripts or iniciar_mods first, since it reaches through p.mods.scripts. It only
  // queues: nothing takes effect until the game applies the list, as aplicar_acoes_mods does.
  void enfileirar(std::string mod, sc::AcaoMod acao) {
    p.mods.scripts->acoes.push_back({std::move(mod), acao});
  }
};

// An unreadable file gives a marker text instead of an exception, so a comparison fails with a
// readable message.
std::string ler(const fs::path& p) {
  const auto b = engine::ler_arquivo_inteiro(p);
  return b ? std::string(b->begin(), b->end()) : std::string("<unreadable>");
}

// ---------------------------------------------------------------------------------------------
// Start and hook points

TEST(ModsPartida, IniciarChamaAoIniciarDescobreDeNovoEAplica) {
  Jogo j;
  sc::ScriptMod desligado = fixture::script_mod("c");
  desligado.ativo = false;
  // What the fake reports when a script is looked at again. The scripts are built without naming a
  // hook, so finding this one on "b" later shows that the second look stored its result.
  j.motor->ganchos_descobertos = {Gancho::depois_do_tick};
  j.motor->ao_chamar = [](sc::ScriptsMods& s, Gancho g, es::Estado&) {
    // Outputs come from the start hook alone; a call for another hook would add nothing.
    if (g != Gancho::ao_iniciar) return;
    s.registros.push_back("[a] hello");
    s.mensagens.push_back({"a started", std::nullopt});
    s.acoes.push_back({"a", sc::AvancarTicks{7}});
  };
  // Cleared first, so that finding it set at the end can only come from the start.
  j.p.tela.redesenhar = false;
  j.p.iniciar_mods(
      sc::ScriptsMods{fixture::lista_scripts(fixture::script_mod("a"), fixture::script_mod("b"),
                                             std::move(desligado)),
                      {},
                      {},
                      {}},
      j.motor);

  // ao_iniciar runs whatever the flags say; only enabled scripts are looked at again.
  EXPECT_EQ(j.motor->chamadas,
            (std::vector<std::string>{"ao_iniciar", "descobrir(a)", "descobrir(b)"}));
  // Index 1 is the enabled "b" and index 2 the disabled "c", which keeps the hooks it came with.
  EXPECT_TRUE(j.p.mods.scripts->scripts[1].tem(Gancho::depois_do_tick));
  EXPECT_FALSE(j.p.mods.scripts->scripts[2].tem(Gancho::depois_do_tick));
  // The test never applies the list itself: iniciar_mods carries out what ao_iniciar queued before
  // it returns.
  EXPECT_EQ(j.p.mods.ticks_pedidos, 7u);
  EXPECT_EQ(j.p.filas.linhas_mods, (std::vector<std::string>{"[a] hello"}));
  EXPECT_EQ(
      j.p.avisos.texto_faixa_atual,
      engine::core::avisos::TextoFaixa{engine::core::avisos::TextoFaixa::Literal{"a started"}});
  // The outputs are moved out, not copied; lines left behind would be shown again at the next
  // collection.
  EXPECT_TRUE(j.p.mods.scripts->registros.empty() && j.p.mods.scripts->mensagens.empty());
  EXPECT_TRUE(j.p.tela.redesenhar);
}

// Checks both ends of the step hooks, before the first step and after the last, against two hooks
// that belong to no step.
TEST(ModsPartida, GanchoDePassoSoNosIndices7A32) {
  struct Caso {
    Gancho gancho;
    bool passo;
  };
  const Caso casos[] = {
      {Gancho::ao_carregar, false},
      {Gancho::ao_evento, false},
      {sc::gancho_antes(0), true},
      {sc::gancho_depois(sc::NUMERO_PASSOS - 1), true},
  };
  for (const Caso& c : casos) {
    sc::ScriptMod s = fixture::script_mod("a", {c.gancho});
    s.ativo = false;  // not looked at
    EXPECT_EQ(sc::tem_gancho_de_passo(s), c.passo) << static_cast<int>(c.gancho);
  }
  // Pins the number of the last step hook, so adding a hook or a step that shifts the numbering
  // fails here.
  EXPECT_EQ(static_cast<std::size_t>(sc::gancho_depois(sc::NUMERO_PASSOS - 1)), 32u);
}

TEST(ModsPartida, GanchosDoTickSoComScriptAtivoQueOsDefine) {
  struct Caso {
    std::vector<Gancho> ganchos;
    bool ativo;
    std::vector<std::string> chamadas;
  };
  // The third row has both hooks but is switched off, so the active flag wins over the hooks. The
  // last row is active but defines only ao_evento, which must not cause a tick hook call.
  const Caso casos[] = {
      {{Gancho::antes_do_tick, Gancho::depois_do_tick}, true, {"antes_do_tick", "depois_do_tick"}},
      {{Gancho::depois_do_tick}, true, {"depois_do_tick"}},
      {{Gancho::antes_do_tick, Gancho::depois_do_tick}, false, {}},
      {{Gancho::ao_evento}, true, {}},
  };
  for (const Caso& c : casos) {
    Jogo j;
    sc::ScriptMod s = fixture::script_mod("a");
    // Hooks are flags indexed by the enum's number, set here by hand as discovery would otherwise
    // do.
    for (const Gancho g : c.ganchos) s.ganchos[static_cast<std::size_t>(g)] = true;
    s.ativo = c.ativo;
    j.com_scripts(std::move(s));
    j.p.tick();
    EXPECT_EQ(j.motor->chamadas, c.chamadas);
  }
}

TEST(ModsPartida, AntesDoTickAgeAntesDasRegrasDepoisDoTickAntesDasPendencias) {
  Jogo j;
  j.com_scripts(fixture::script_mod("a", {Gancho::antes_do_tick, Gancho::depois_do_tick}));
  std::vector<std::uint32_t> tempos;
  std::vector<std::size_t> pendentes;
  // Runs inside tick(), so it sees the game as it stands at each hook point.
  j.motor->ao_chamar = [&](sc::ScriptsMods& s, Gancho g, es::Estado& e) {
    tempos.push_back(e.GameTime);
    pendentes.push_back(j.p.filas.pendencias.size() + e.eventos.size());
    if (g == Gancho::antes_do_tick) s.acoes.push_back({"a", sc::AvancarTicks{2}});
    if (g == Gancho::depois_do_tick) e.empurrar_evento(Evento::som(4));
  };
  const std::uint32_t t0 = j.p.estado.GameTime;
  j.p.tick();
  // The clock moves by one between the two calls, which places the first before the rules and the
  // second after them.
  EXPECT_EQ(tempos, (std::vector<std::uint32_t>{t0, t0 + 1}));
  EXPECT_EQ(j.p.mods.ticks_pedidos, 2u);  // applied right after antes_do_tick
  // The sound pushed in depois_do_tick is delivered by the same tick.
  bool som = false;
  // Evento::som(4) comes out as a request with tipo 7 and valor1 4. The tick may hand over other
  // requests too, so the loop looks for this one among them.
  for (const Evento& e : j.p.tirar_pedidos_interface()) som |= e.tipo == 7 && e.valor1 == 4;
  EXPECT_TRUE(som);
}

TEST(ModsPartida, AoEventoAntesDeCadaEventoExecutado) {
  Jogo j;
  j.com_scripts(fixture::script_mod("a", {Gancho::ao_evento}));
  // Each call's action waits for the end of the run of pending events.
  std::vector<std::uint32_t> vistos;
  // Notes the requested ticks before queuing one more, which shows whether earlier actions had
  // already been applied at the time of each call.
  j.motor->ao_chamar = [&](sc::ScriptsMods& s, Gancho, es::Estado&) {
    vistos.push_back(j.p.mods.ticks_pedidos);
    s.acoes.push_back({"a", sc::AvancarTicks{1}});
  };
  // The order matters: the notice comes third, so one sound lies before it and one is held up
  // behind it.
  j.p.estado.empurrar_evento(Evento::som(1));
  j.p.estado.empurrar_evento(Evento::instantaneo(0, {}));
  j.p.estado.empurrar_evento(Evento::mensagem(5));
  j.p.estado.empurrar_evento(Evento::som(2));
  j.p.entregar_eventos();
  // The instant frame is never offered; the second sound waits behind the notice.
  EXPECT_EQ(j.motor->chamadas, (std::vector<std::string>{"ao_evento(7)", "ao_evento(0)"}));
  EXPECT_EQ(j.p.mods.ticks_pedidos, 2u);
  // Closing the notice resumes delivery, and the waiting sound goes through the hook only now.
  j.p.fechar_aviso();
  EXPECT_EQ(j.motor->chamadas.back(), "ao_evento(7)");
  // Both calls of the first run see 0 because their two actions are applied together at its end.
  // The call after the notice then sees 2 and brings the total to 3.
  EXPECT_EQ(vistos, (std::vector<std::uint32_t>{0, 0, 2}));
  EXPECT_EQ(j.p.mods.ticks_pedidos, 3u);
}

TEST(ModsPartida, MenuDeModChamaAoMenuEAplica) {
  Jogo j;
  // The runtime has not been handed to the game yet either, so the call must return before needing
  // it.
  j.p.chamar_menu_mod("m", 2);  // no scripts: nothing
  EXPECT_TRUE(j.motor->chamadas.empty());
  j.com_scripts(fixture::script_mod("m", {Gancho::ao_menu}));
  j.motor->ao_chamar = [](sc::ScriptsMods& s, Gancho, es::Estado&) {
    s.acoes.push_back({"m", sc::AvancarTicks{3}});
  };
  j.p.chamar_menu_mod("m", 2);
  EXPECT_EQ(j.motor->chamadas, (std::vector<std::string>{"ao_menu(m,2)"}));
  // The menu call applies the queued action itself; no tick has to pass.
  EXPECT_EQ(j.p.mods.ticks_pedidos, 3u);
}

// ---------------------------------------------------------------------------------------------
// Actions and outputs

TEST(ModsPartida, AvancarTicksSaturaEPararZera) {
  struct Caso {
    std::vector<sc::AcaoMod> acoes;
    std::uint32_t ticks;
  };
  // In the first row 4000000000 twice makes 8000000000, which stops at the 32-bit maximum;
  // wrapping would give 3705032704. In the second, 5 is cleared to 0 and the later 3 is added, so
  // actions count in queue order.
  const Caso casos[] = {
      {{sc::AvancarTicks{4000000000u}, sc::AvancarTicks{4000000000u}}, 4294967295u},
      {{sc::AvancarTicks{5}, sc::PararAvanco{}, sc::AvancarTicks{3}}, 3u},
      {{sc::AvancarTicks{5}, sc::PararAvanco{}}, 0u},
  };
  for (const Caso& c : casos) {
    Jogo j;
    j.com_scripts(fixture::script_mod("a"));
    for (const auto& a : c.acoes) j.enfileirar("a", a);
    // These two kinds of action change only the game's own tick counter, so the game settles them
    // without the runtime.
    j.p.aplicar_acoes_mods();
    EXPECT_EQ(j.p.mods.ticks_pedidos, c.ticks);
    EXPECT_TRUE(j.motor->chamadas.empty());  // never handed to the runtime
    EXPECT_TRUE(j.p.mods.scripts->acoes.empty());
  }
}

TEST(ModsPartida, AcaoRecusadaRegistraEMostraNaFaixa) {
  Jogo j;
  j.com_scripts(fixture::script_mod("m"), fixture::script_mod("n"));
  // As the patch change does, the refusal leaves the yard map's remembered point behind.
  j.motor->recusa = [](pt::Partida& p, const sc::AcaoMod& a) -> std::optional<std::string> {
    // std::get throws for another kind of action, so this also fails the test if AvancarTicks is
    // ever passed to the runtime.
    const auto& t = std::get<sc::TrocarPatch>(a);
    // No value means the action was carried out; a text is the reason for the refusal.
    if (t.x != 3) return std::nullopt;
    p.estado.vista_mapa.YMapPnt = {5, 6};
    return "already in this patch";
  };
  j.p.ritmo.relogio_ms = 550;  // tickcount 10
  j.enfileirar("m", sc::TrocarPatch{3, 4});
  j.enfileirar("n", sc::TrocarPatch{1, 1});  // the next one is carried out normally
  j.enfileirar("n", sc::AvancarTicks{2});
  j.p.aplicar_acoes_mods();
  // The refused and the accepted patch change both reach the runtime, in queue order, while
  // AvancarTicks is missing from the calls.
  EXPECT_EQ(j.motor->chamadas, (std::vector<std::string>{"executar(TrocarPatch { x: 3, y: 4 })",
                                                         "executar(TrocarPatch { x: 1, y: 1 })"}));
  // The log line names the mod, the action and the reason, while the banner below leaves the
  // action out. The accepted action from "n" adds no line.
  EXPECT_EQ(
      j.p.filas.linhas_mods,
      (std::vector<std::string>{"[m] TrocarPatch { x: 3, y: 4 } refused: already in this patch"}));
  EXPECT_EQ(j.p.avisos.texto_faixa_atual,
            engine::core::avisos::TextoFaixa{
                engine::core::avisos::TextoFaixa::Literal{"m: already in this patch"}});
  // A refusal has no duration of its own and takes the default one: 10 + 30 * 2 = 70.
  EXPECT_EQ(j.p.avisos.prazo_faixa, 10u + DURACAO_CONSELHO * 2);
  // One refusal does not stop the list: the action queued last still counts.
  EXPECT_EQ(j.p.mods.ticks_pedidos, 2u);
  // The view's remembered points are read back from the state after the list.
  EXPECT_EQ(j.p.vista.pontos[0].x, 5);
  EXPECT_EQ(j.p.vista.pontos[0].y, 6);
}

TEST(ModsPartida, MensagensDosScriptsNaFaixaAUltimaVence) {
  struct Caso {
    std::vector<sc::MensagemMod> mensagens;
    std::string texto;
    std::uint64_t prazo;
  };
  // Tickcount 10, fator_duracao 2/1.
  const Caso casos[] = {
      {{{"a", std::nullopt}}, "a", 10 + 2 * DURACAO_CONSELHO},
      {{{"a", std::nullopt}, {"b", 7u}}, "b", 24},
      {{{"b", 7u}, {"c", std::nullopt}}, "c", 10 + 2 * DURACAO_CONSELHO},
  };
  for (const Caso& c : casos) {
    Jogo j;
    j.com_scripts(fixture::script_mod("a"));
    j.p.ritmo.relogio_ms = 550;
    j.p.mods.scripts->mensagens = c.mensagens;
    j.p.mods.scripts->registros = {"[a] one", "[a] two"};
    j.p.tela.redesenhar = false;
    j.p.recolher_saidas_mods();
    EXPECT_EQ(j.p.avisos.texto_faixa_atual,
              engine::core::avisos::TextoFaixa{engine::core::avisos::TextoFaixa::Literal{c.texto}});
    EXPECT_EQ(j.p.avisos.prazo_faixa, c.prazo);
    // Log lines are all kept in order, unlike the messages, of which only the last stays visible.
    EXPECT_EQ(j.p.filas.linhas_mods, (std::vector<std::string>{"[a] one", "[a] two"}));
    EXPECT_TRUE(j.p.tela.redesenhar);
  }
}

// ---------------------------------------------------------------------------------------------
// The state file

struct Arquivo : Jogo {
  // Must stay declared above the two paths: members are initialised in declaration order, and both
  // paths are built from this folder.
  fixture::PastaTemporaria pasta;
  fs::path save = pasta.caminho() / "jogo.MYK";
  // The suffix is added to the save's whole name, extension included, so each save has a state
  // file of its own.
  fs::path lateral = pasta.caminho() / "jogo.MYK.mods.json";
  Arquivo() {
    // Loaded as "b" then "a", against alphabetical order, so sorted output cannot come from the
    // loading order.
    com_scripts(fixture::script_mod("b"), fixture::script_mod("a"));
    // The state file records this time, and reading accepts the file only when its "tempo"
    // matches.
    p.estado.GameTime = 299;
  }
  // Replaces the state file and empties the log and the call list first, so each case sees only
  // what its own reading caused.
  std::vector<std::string> ler_e_linhas(std::string_view conteudo) {
    fixture::gravar(lateral, conteudo);
    p.filas.linhas_registro.clear();
    motor->chamadas.clear();
    p.ler_estado_mods(save);
    return p.filas.linhas_registro;
  }
};

TEST(EstadoMods, GravaChavesEmOrdemSemQuebraFinalELeDeVolta) {
  Arquivo f;
  // Mod "a" appears twice and the later value, -4, replaces "old". The values of "b" cover what a
  // rewrite could lose: whole number against 3.0, an empty object, quotes, a backslash and a
  // control character.
  f.motor->dados = {{"b", Json::object({{"x", Json::array({1, 2.5, 3.0})},
                                        {"vazio", Json::object()},
                                        {"t", "é\"\\\n\x01"}})},
                    {"a", "old"},
                    {"a", Json(-4)}};
  ASSERT_TRUE(f.p.gravar_estado_mods(f.save));
  EXPECT_EQ(ler(f.lateral), R"({
  "api": "1.0",
  "formato": "myrkol-vantel/estado-dos-mods",
  "mods": {
    "a": -4,
    "b": {
      "t": "é\"\\\n\u0001",
      "vazio": {},
      "x": [
        1,
        2.5,
        3.0
      ]
    }
  },
  "tempo": 299
})");
  f.motor->chamadas.clear();
  f.p.ler_estado_mods(f.save);
  EXPECT_EQ(f.motor->chamadas, (std::vector<std::string>{"ao_carregar"}));
  ASSERT_TRUE(f.motor->carregado);
  // The load hook receives only the content of "mods", without the format name or the time around
  // it.
  EXPECT_EQ(f.motor->carregado->dump(),
            R"({"a":-4,"b":{"t":"é\"\\\n\u0001","vazio":{},"x":[1,2.5,3.0]}})");
  EXPECT_TRUE(f.p.filas.linhas_registro.empty());
}

TEST(EstadoMods, SemDadosApagaOArquivoDaqueleSave) {
  Arquivo f;
  fixture::gravar(f.lateral, "old");
  // A neighbour's state file in the same folder, to show that only the file of the save being
  // written is removed.
  fixture::gravar(f.pasta.caminho() / "outro.MYK.mods.json", "other");
  ASSERT_TRUE(f.p.gravar_estado_mods(f.save));
  // The hook is still asked for data; it is its empty answer that leads to the removal.
  EXPECT_EQ(f.motor->chamadas, (std::vector<std::string>{"ao_salvar"}));
  EXPECT_FALSE(fs::exists(f.lateral));
  EXPECT_TRUE(fs::exists(f.pasta.caminho() / "outro.MYK.mods.json"));
  // Nothing there, or something that is not a regular file: nothing to do, no error.
  ASSERT_TRUE(f.p.gravar_estado_mods(f.save));
  fs::create_directory(f.lateral);
  ASSERT_TRUE(f.p.gravar_estado_mods(f.save));
  EXPECT_TRUE(fs::is_directory(f.lateral));
  // Without scripts the file goes too.
  fs::remove(f.lateral);
  fixture::gravar(f.lateral, "old");
  f.p.mods.scripts.reset();
  ASSERT_TRUE(f.p.gravar_estado_mods(f.save));
  EXPECT_FALSE(fs::exists(f.lateral));
}

TEST(EstadoMods, FalhaDeEscritaDevolveOCaminhoEMantemOArquivoVelho) {
  Arquivo f;
  f.motor->dados = {{"a", Json(1)}};
  fixture::gravar(f.lateral, "old");
  // Stands in for the system's write call and fails the same way, returning -1 with the reason in
  // errno.
  const auto sem_espaco = [](int, const void*, std::size_t) -> std::ptrdiff_t {
    errno = ENOSPC;
    return -1;
  };
  const auto r = f.p.gravar_estado_mods(f.save, sem_espaco);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), f.lateral.string() + ": No space left on device");
  // The old content survives a failed write, so the new text cannot have been written straight
  // over it.
  EXPECT_EQ(ler(f.lateral), "old");

  // A folder the program may not write into (the superuser writes anywhere).
  if (::geteuid() == 0) return;
  // Mode 0500 lets the folder be listed and entered, but no file can be created or replaced in it.
  ASSERT_EQ(::chmod(f.pasta.caminho().c_str(), 0500), 0);
  const auto r2 = f.p.gravar_estado_mods(f.save);
  ::chmod(f.pasta.caminho().c_str(), 0700);
  // Asserted only after the permissions are restored: a failing ASSERT leaves the function at once
  // and would leave the folder read-only.
  ASSERT_FALSE(r2);
  EXPECT_EQ(r2.error(), f.lateral.string() + ": Permission denied");
  EXPECT_EQ(ler(f.lateral), "old");
}

TEST(EstadoMods, ArquivoQueNaoServeDaUmaLinhaENenhumGancho) {
  Arquivo f;
  const std::string caminho = f.lateral.string();
  // One tick of difference, 300 against 299, is enough to refuse the file, and the line names both
  // times.
  EXPECT_EQ(f.ler_e_linhas(R"({"formato":"myrkol-vantel/estado-dos-mods","mods":{},"tempo":300})"),
            (std::vector<std::string>{
                "[mods] " + caminho +
                ": it belongs to another save (time 300, the save has 299); mod state ignored"}));

  const std::string formato = R"("formato":"myrkol-vantel/estado-dos-mods")";
  // A time that is absent or not a whole number in range is reported as None. Even 299.0 and "299"
  // fall here, although they look equal to the save's 299.
  const std::string outra_none = "it belongs to another save (time None, the save has 299)";
  struct Caso {
    std::string conteudo;
    std::string motivo;
  };
  // The long time is 2^64 + 300, just too big for 64 bits; cut to size it would read as 300. The
  // last six rows have a matching time where there is one, and fail on the format name, a
  // top-level list, or a "mods" that is absent or not an object.
  const Caso casos[] = {
      {"{" + formato + R"(,"mods":{},"tempo":12.5})", outra_none},
      {"{" + formato + R"(,"mods":{},"tempo":299.0})", outra_none},
      {"{" + formato + R"(,"mods":{},"tempo":1e30})", outra_none},
      {"{" + formato + R"(,"mods":{},"tempo":-1})", outra_none},
      {"{" + formato + R"(,"mods":{},"tempo":"299"})", outra_none},
      {"{" + formato + R"(,"mods":{}})", outra_none},
      {"{" + formato + R"(,"mods":{},"tempo":18446744073709551916})", outra_none},
      {R"({"formato":"myrkol-vantel/estado","mods":{},"tempo":299})", "unknown format"},
      {R"({"mods":{},"tempo":299})", "unknown format"},
      {R"([{"formato":"myrkol-vantel/estado-dos-mods"}])", "unknown format"},
      {"{" + formato + R"(,"tempo":299})", "no \"mods\""},
      {"{" + formato + R"(,"mods":[],"tempo":299})", "no \"mods\""},
      {"{" + formato + R"(,"mods":null,"tempo":299})", "no \"mods\""},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(f.ler_e_linhas(c.conteudo),
              (std::vector<std::string>{pt::texto_estado_ignorado(caminho, c.motivo)}))
        << c.conteudo;
    EXPECT_TRUE(f.motor->chamadas.empty()) << c.conteudo;
  }

  // Hostile files: one line each, whatever the parser says.
  std::string lixo(10u << 20, '\0');
  // Fills 10 MiB with a fixed pattern, the same in each run. As 251 is prime, the bytes go through
  // all values from 0 to 250, including ones that are not valid text.
  for (std::size_t i = 0; i < lixo.size(); ++i) lixo[i] = static_cast<char>((i * 131) % 251);
  // Two hundred nested lists, the binary filler, and a good object followed by stray text, which
  // must spoil the whole file.
  for (const std::string& hostil : {std::string(200, '[') + std::string(200, ']'), lixo,
                                    std::string("{") + formato + R"(,"mods":{},"tempo":299} x)"}) {
    const auto linhas = f.ler_e_linhas(hostil);
    // An ASSERT because the checks below read linhas[0]. They compare only its start and end, as
    // the middle is the parser's own wording.
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_TRUE(linhas[0].starts_with("[mods] " + caminho + ": ")) << linhas[0];
    EXPECT_TRUE(linhas[0].ends_with("; mod state ignored")) << linhas[0];
    EXPECT_TRUE(f.motor->chamadas.empty());
  }

  // "api" is not looked at; a file with it accepted runs the load pass.
  EXPECT_TRUE(f.ler_e_linhas(R"({"api":"9","formato":"myrkol-vantel/estado-dos-mods",)"
                             R"("mods":{"a":null},"tempo":299})")
                  .empty());
  // A null value for a mod is accepted too; only "mods" itself has to be an object.
  EXPECT_EQ(f.motor->chamadas, (std::vector<std::string>{"ao_carregar"}));
}

TEST(EstadoMods, SemArquivoComumOuSemScriptsNadaAcontece) {
  Arquivo f;
  f.p.ler_estado_mods(f.save);  // no file
  fs::create_directory(f.lateral);
  f.p.ler_estado_mods(f.save);  // a folder of that name
  fs::remove(f.lateral);
  // This content would be reported if it were parsed, so the empty log shows that without scripts
  // the file is not even judged.
  fixture::gravar(f.lateral, "junk");
  f.p.mods.scripts.reset();
  f.p.ler_estado_mods(f.save);  // no scripts
  EXPECT_TRUE(f.p.filas.linhas_registro.empty());
  EXPECT_TRUE(f.motor->chamadas.empty());
}

TEST(EstadoMods, AoIniciarAntesDeAoCarregarEAcoesDoCarregamentoAplicadas) {
  Arquivo f;
  // Drops the scripts set by the constructor, so the game goes through iniciar_mods as at a real
  // start.
  f.p.mods.scripts.reset();
  fixture::gravar(f.lateral, R"({"formato":"myrkol-vantel/estado-dos-mods","mods":{"a":[1]},)"
                             R"("tempo":299})");
  f.motor->ao_chamar = [](sc::ScriptsMods& s, Gancho g, es::Estado&) {
    // Only the load pass queues anything, so the 9 ticks and the log line below cannot come from
    // the start.
    if (g == Gancho::ao_carregar) {
      s.acoes.push_back({"a", sc::AvancarTicks{9}});
      s.registros.push_back("[a] loaded");
    }
  };
  f.p.iniciar_mods(sc::ScriptsMods{fixture::lista_scripts(fixture::script_mod("a")), {}, {}, {}},
                   f.motor);
  f.p.tela.redesenhar = false;
  f.p.ler_estado_mods(f.save);
  // Start and discovery are finished before the saved data is handed over, so a script is set up
  // by the time it receives its state.
  EXPECT_EQ(f.motor->chamadas,
            (std::vector<std::string>{"ao_iniciar", "descobrir(a)", "ao_carregar"}));
  // ler_estado_mods applies the actions of the load hook and collects its output before returning.
  EXPECT_EQ(f.p.mods.ticks_pedidos, 9u);
  EXPECT_EQ(f.p.filas.linhas_mods, (std::vector<std::string>{"[a] loaded"}));
  EXPECT_TRUE(f.p.tela.redesenhar);
}

}  // namespace
