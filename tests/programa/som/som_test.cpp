// The sound session on SDL's dummy audio device with a fake clock: opening and its failures, the
// effects' schedule across turns, the switches, the window's activity, the pending song, the nest
// theme, and the requests as the mixer receives them.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "apoio.hpp"
#include "fixture/instalacao.hpp"
#include "rules/estado/estado.hpp"
#include "som/som.hpp"

namespace {

using namespace std::chrono_literals;
using apoio_som::Json;
using engine::rules::estado::Evento;
using programa::som::PedidoSom;
using programa::som::Som;
using P = std::vector<PedidoSom>;

constexpr PedidoSom efeito(std::uint16_t n) {
  return {PedidoSom::TOCAR_EFEITO, n};
}
constexpr PedidoSom musica(std::uint16_t n) {
  return {PedidoSom::TOCAR_MUSICA, n};
}
constexpr PedidoSom PARAR_MUSICA{PedidoSom::PARAR_MUSICA, 0};
constexpr PedidoSom PARAR_EFEITO{PedidoSom::PARAR_EFEITO, 0};

class SomAberto : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // The sound over a SOUND bank holding effects 1 to 5 (8 samples each), song 10001 (a header
  // naming MIDI 500, one note) and a song 10003 whose MIDI is no MIDI.
  Som abrir(const Json& mudancas = Json::object(), programa::OpcoesSom opcoes = {}) {
    inst_.dado("som.json", apoio_som::som_json(mudancas));
    std::vector<fixture::ObjetoBanco> objetos;
    for (std::uint16_t id = 1; id <= 5; ++id)
      objetos.push_back({.tipo = 5, .id = id, .dados = apoio_som::efeito(4)});
    objetos.push_back({.tipo = 18, .id = 10001, .dados = apoio_som::cabecalho(500)});
    objetos.push_back({.tipo = 20, .id = 500, .dados = apoio_som::smf_nota(60, 100, 96)});
    objetos.push_back({.tipo = 18, .id = 10003, .dados = apoio_som::cabecalho(501)});
    objetos.push_back({.tipo = 20, .id = 501, .dados = engine::Bytes(20, 7)});
    inst_.banco("SOUND", objetos);
    auto hub = inst_.recursos({"SOUND"});
    EXPECT_TRUE(hub) << hub.error();
    hubs_.push_back(std::move(*hub));
    return programa::som::abrir_audio(hubs_.back(), opcoes, [this] { return relogio_; });
  }

  fixture::Instalacao inst_;
  // Every hub stays while the test lives: each sound keeps a reference to its own.
  std::deque<engine::recursos::Recursos> hubs_;
  std::chrono::nanoseconds relogio_{7s};
};

TEST_F(SomAberto, AbreNoDummyComOMixerVazio) {
  testing::internal::CaptureStderr();
  Som som = abrir();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(som.e_silencioso());
  EXPECT_EQ(som.taxa_saida(), 44100u);
  ASSERT_TRUE(som.config());
  const auto estado = som.estado_mixer();
  ASSERT_TRUE(estado);
  EXPECT_FALSE(estado->musica);
  EXPECT_FALSE(estado->efeito);
  relogio_ += 1234567us;
  EXPECT_EQ(som.agora_ms(), 1234u);
}

TEST_F(SomAberto, FalhasDeixamOSomMudoComUmaLinha) {
  struct Caso {
    std::optional<std::string> som_json;  // none: no som.json at all
    std::string driver;
    bool sem_som;
    std::string erro;  // the start of standard error
  };
  for (const Caso& c : {
           Caso{apoio_som::som_json({{"taxa_saida", 0}}), "dummy", false,
                "sound: off (som.json: taxa_saida 0 outside 1..384000)\n"},
           Caso{apoio_som::som_json({{"taxa_saida", 384001}}), "dummy", false,
                "sound: off (som.json: taxa_saida 384001 outside 1..384000)\n"},
           Caso{apoio_som::som_json({{"musicas", nullptr}}), "dummy", false, "sound: off ("},
           Caso{std::nullopt, "dummy", false, "sound: off ("},
           Caso{apoio_som::som_json(), "nenhum_driver", false, "sound: off ("},
           Caso{apoio_som::som_json({{"taxa_saida", 0}}), "nenhum_driver", true, ""},
       }) {
    fixture::Instalacao inst;
    if (c.som_json) inst.dado("som.json", *c.som_json);
    const auto hub = inst.recursos();
    ASSERT_TRUE(hub) << hub.error();
    setenv("SDL_AUDIODRIVER", c.driver.c_str(), 1);
    programa::OpcoesSom opcoes;
    opcoes.sem_som = c.sem_som;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
      Som som = programa::som::abrir_audio(*hub, opcoes);
      EXPECT_TRUE(som.e_silencioso());
      EXPECT_FALSE(som.config());
      EXPECT_EQ(som.taxa_saida(), 0u);
      // Requests on a silent sound do nothing.
      const P pedidos{musica(1), efeito(1), PARAR_MUSICA, PARAR_EFEITO};
      som.aplicar_pedidos(pedidos);
    }
    const std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(erro.starts_with(c.erro) && (c.erro.empty() ? erro.empty() : true))
        << c.driver << ": " << erro;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(SomAberto, AgendaDosEfeitos) {
  for (const bool com_espera : {false, true}) {
    Som som = abrir();
    EXPECT_EQ(som.musica_ligada(true, 0), P{});
    // Two effects at one point: only the first.
    EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::som(1), Evento::som(2)}, 1000),
              P{efeito(1)});
    // Effect, wait 500, effect: the second waits for a turn at 2,500 ms.
    EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::som(3), Evento::espera(500), Evento::som(4)},
                                   2000),
              P{efeito(3)});
    EXPECT_EQ(som.efeitos_adiados(), 1u);
    // The next turn's effect falls on the same point and is dropped; after a wait of 100 it is
    // queued 100 ms after the second.
    std::vector<Evento> turno;
    if (com_espera) turno.push_back(Evento::espera(100));
    turno.push_back(Evento::som(5));
    EXPECT_EQ(som.pedidos_do_turno(turno, 2100), P{});
    EXPECT_EQ(som.pedidos_do_turno({}, 2499), P{});
    EXPECT_EQ(som.pedidos_do_turno({}, 2500), P{efeito(4)});
    EXPECT_EQ(som.pedidos_do_turno({}, 2600), com_espera ? P{efeito(5)} : P{});
    EXPECT_EQ(som.efeitos_adiados(), 0u);
    // Other kinds are ignored.
    EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::mensagem(3), Evento::tema_do_ninho()}, 9000),
              P{});
  }
}

TEST_F(SomAberto, JanelaInativaEChaves) {
  Som som = abrir();
  // Inactive: songs and effects dropped and not remembered.
  EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::musica(10001), Evento::som(1)}, 0), P{});
  EXPECT_EQ(som.musica_ligada(false, 10), P{});
  EXPECT_EQ(som.musica_ligada(true, 20), P{});
  EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::musica(7)}, 30), P{musica(7)});
  // Losing the window with an effect queued: both stopped, the queue emptied for good.
  EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::espera(300), Evento::som(2)}, 40), P{});
  EXPECT_EQ(som.musica_ligada(false, 50), (P{PARAR_MUSICA, PARAR_EFEITO}));
  EXPECT_EQ(som.efeitos_adiados(), 0u);
  EXPECT_EQ(som.musica_ligada(true, 60), P{});
  EXPECT_EQ(som.pedidos_do_turno({}, 1000), P{});
  // The switches: turning off stops (the effects' queue too), turning on asks for nothing.
  EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::espera(300), Evento::som(2)}, 2000), P{});
  EXPECT_EQ(som.aplicar_chaves(false, true), P{PARAR_MUSICA});
  EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::musica(7)}, 2000), P{});
  EXPECT_EQ(som.aplicar_chaves(false, false), P{PARAR_EFEITO});
  EXPECT_EQ(som.efeitos_adiados(), 0u);
  EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::som(1)}, 2500), P{});
  EXPECT_EQ(som.aplicar_chaves(true, true), P{});
  EXPECT_EQ(som.pedidos_do_turno(std::vector{Evento::som(1)}, 2600), P{efeito(1)});
}

TEST_F(SomAberto, MusicaPendenteSoNaPrimeiraAtivacao) {
  for (const bool musica_ligada : {true, false}) {
    Som som = abrir({{"musica_jogo_novo", 10001}});
    som.repetir_musica(true);
    EXPECT_EQ(som.musica_pendente(), std::optional<std::uint16_t>(10001));
    if (!musica_ligada) som.aplicar_chaves(false, true);
    EXPECT_EQ(som.musica_ligada(true, 0), musica_ligada ? P{musica(10001)} : P{});
    EXPECT_EQ(som.musica_pendente(), std::nullopt);
    som.musica_ligada(false, 10);
    EXPECT_EQ(som.musica_ligada(true, 20), P{});
  }
  // After the first activation the song is asked for at once.
  Som som = abrir({{"musica_jogo_novo", 10001}});
  som.musica_ligada(true, 0);
  som.repetir_musica(true);
  EXPECT_EQ(som.musica_pendente(), std::nullopt);
  const auto estado = som.estado_mixer();
  ASSERT_TRUE(estado);
  EXPECT_TRUE(estado->musica);
  EXPECT_EQ(estado->eventos, 2u);
}

TEST_F(SomAberto, TemaDoNinhoEmTurnoEIntervalo) {
  Som som = abrir({{"tema_ninho", {{"musicas", {10001, 10002}}, {"intervalo_ms", 60000}}}});
  som.musica_ligada(true, 0);
  EXPECT_EQ(som.tema_do_ninho(), P{musica(10001)});
  relogio_ += 59999ms;
  EXPECT_EQ(som.tema_do_ninho(), P{});
  relogio_ += 1ms;
  EXPECT_EQ(som.tema_do_ninho(), P{musica(10002)});
  relogio_ += 60s;
  EXPECT_EQ(som.tema_do_ninho(), P{musica(10001)});
  // Music off: nothing heard, the turn still taken.
  som.aplicar_chaves(false, true);
  relogio_ += 60s;
  EXPECT_EQ(som.tema_do_ninho(), P{});
  som.aplicar_chaves(true, true);
  relogio_ += 60s;
  EXPECT_EQ(som.tema_do_ninho(), P{musica(10001)});
  // No theme, or an empty one: nothing.
  for (const Json& tema : {Json(nullptr), Json{{"musicas", Json::array()}, {"intervalo_ms", 0}}}) {
    Som outro = abrir({{"tema_ninho", tema}});
    outro.musica_ligada(true, 0);
    EXPECT_EQ(outro.tema_do_ninho(), P{});
  }
}

// The whole turn: the option words, the schedule and the theme once, down to the mixer.
TEST_F(SomAberto, TurnoDaPartidaAteOMixer) {
  Som som = abrir({{"tema_ninho", {{"musicas", {10001}}, {"intervalo_ms", 0}}}});
  som.aplicar_pedidos(som.musica_ligada(true, som.agora_ms()));
  const std::vector<std::int16_t> duas{0, 1};
  som.tocar_pedidos_da_partida(std::vector{Evento::som(1)}, duas);
  EXPECT_TRUE(som.chave_efeitos());
  EXPECT_EQ(som.cache_efeitos().at(1).size(), 32u);  // 8 samples, 11,025 to 44,100 Hz
  const std::vector<std::int16_t> sem_efeitos{0, 1, 0, 1, 1, 0};
  relogio_ += 1s;
  som.tocar_pedidos_da_partida(std::vector{Evento::tema_do_ninho(), Evento::tema_do_ninho()},
                               sem_efeitos);
  EXPECT_FALSE(som.chave_efeitos());
  const auto estado = som.estado_mixer();
  ASSERT_TRUE(estado);
  EXPECT_FALSE(estado->efeito);
  EXPECT_TRUE(estado->musica);
  EXPECT_EQ(estado->eventos, 2u);
}

TEST_F(SomAberto, PedidosAplicadosELinhas) {
  Som som = abrir();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  som.aplicar_pedidos(P{efeito(9), efeito(9), musica(10002), musica(10003), musica(10001)});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "sound: music 10002: no type 18 header (the original does not play it either)\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "sound: effect 9: object not found: type 5 id 9\n"
            "sound: effect 9: object not found: type 5 id 9\n"
            "sound: music 10003: not MIDI (missing MThd)\n");
  auto estado = som.estado_mixer();
  EXPECT_TRUE(estado->musica);
  // A song that fails leaves the one playing.
  som.aplicar_pedidos(P{musica(10003)});
  EXPECT_TRUE(som.estado_mixer()->musica);
  som.aplicar_pedidos(P{PARAR_MUSICA, efeito(2)});
  estado = som.estado_mixer();
  EXPECT_FALSE(estado->musica);
  EXPECT_EQ(som.cache_efeitos().count(9), 0u);
  som.aplicar_pedidos(P{PARAR_EFEITO});
  EXPECT_FALSE(som.estado_mixer()->efeito);
}

TEST_F(SomAberto, PrepararEfeito) {
  Som som = abrir();
  const auto& hub = hubs_.back();
  programa::ConfigSom config = *som.config();
  // 250 samples cut to whole blocks of 100 at equal rates.
  inst_.mod("m").objeto(5, 20, apoio_som::efeito(125));
  auto novo_hub = inst_.recursos({"SOUND"});
  ASSERT_TRUE(novo_hub);
  config.bloco_efeitos = 100;
  EXPECT_EQ(programa::som::preparar_efeito(*novo_hub, config, 11025, 20)->size(), 200u);
  config.bloco_efeitos = 0;
  EXPECT_EQ(programa::som::preparar_efeito(*novo_hub, config, 11025, 20)->size(), 250u);
  config.bloco_efeitos.reset();
  const auto a = programa::som::preparar_efeito(hub, config, 11025, 1);
  EXPECT_EQ(*a, (std::vector<float>{1 / 128.0F, 0, 1 / 128.0F, 0, 1 / 128.0F, 0, 1 / 128.0F, 0}));
  config.taxa_efeitos = 0;
  EXPECT_TRUE(programa::som::preparar_efeito(hub, config, 44100, 1)->empty());
  // 4.41 × 10^9 floats are refused before any is asked for.
  config.taxa_efeitos = 1;
  inst_.mod("m").objeto(5, 21, apoio_som::efeito(50'000));
  novo_hub = inst_.recursos({"SOUND"});
  EXPECT_EQ(programa::som::preparar_efeito(*novo_hub, config, 44100, 21).error(),
            "4410000000 samples after resampling (at most 16777216)");
  EXPECT_EQ(programa::som::preparar_efeito(hub, config, 44100, 99).error(),
            "object not found: type 5 id 99");
}

}  // namespace
