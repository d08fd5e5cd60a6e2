// The mixer's blocks: when events reach the synthesizer, the effect's samples, the mix and its
// clamp, the callback's cell; and the resampler.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "som/mixer.hpp"

namespace {

using programa::mixer::EventoMidi;
using programa::mixer::Mixer;

// Records each message with the frames rendered before it; renders a constant.
struct Gravador final : programa::sintetizador::Sintetizador {
  struct Mensagem {
    std::uint64_t quadro;
    std::uint8_t status, dado1, dado2;
    friend bool operator==(const Mensagem&, const Mensagem&) = default;
  };
  std::vector<Mensagem>* mensagens;
  std::uint64_t* quadros;
  int* reinicios;
  float valor = 0.0F;

  void mensagem(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override {
    mensagens->push_back({*quadros, s, d1, d2});
  }
  void renderizar(std::span<float> e, std::span<float> d) override {
    for (float& x : e) x += valor;
    for (float& x : d) x -= valor;
    *quadros += e.size();
  }
  void reiniciar() override { ++*reinicios; }
};

struct Banco {
  std::vector<Gravador::Mensagem> mensagens;
  std::uint64_t quadros = 0;
  int reinicios = 0;

  Mixer mixer(std::uint32_t taxa, float valor = 0.0F, float ganho_musica = 1.0F,
              float ganho_efeitos = 1.0F) {
    auto g = std::make_unique<Gravador>();
    g->mensagens = &mensagens;
    g->quadros = &quadros;
    g->reinicios = &reinicios;
    g->valor = valor;
    return Mixer::novo(taxa, std::move(g), ganho_musica, ganho_efeitos);
  }
};

TEST(Mixer, EventosNoInicioDoBlocoQueOsAlcanca) {
  Banco b;
  Mixer m = b.mixer(44100);
  // Without a song the clock stands.
  std::vector<float> saida(2048);
  m.renderizar(saida);
  EXPECT_EQ(m.relogio(), 0.0);
  EXPECT_FALSE(m.eventos_pendentes());
  m.tocar_musica({{0.0, 0x90, 60, 100}, {0.0, 0xB0, 7, 1}, {0.010, 0x80, 60, 0}});
  EXPECT_EQ(b.reinicios, 1);
  EXPECT_TRUE(m.eventos_pendentes());
  b.quadros = 0;
  // 10 ms is frame 441: sent at the start of the block at frame 448, the eighth.
  m.renderizar(std::span(saida).first(2 * 512));
  EXPECT_EQ(b.mensagens, (std::vector<Gravador::Mensagem>{
                             {0, 0x90, 60, 100}, {0, 0xB0, 7, 1}, {448, 0x80, 60, 0}}));
  EXPECT_FALSE(m.eventos_pendentes());
  // The song stays; its clock runs on.
  EXPECT_TRUE(m.tem_musica());
  EXPECT_DOUBLE_EQ(m.relogio(), 512.0 / 44100);
  m.parar_musica();
  EXPECT_EQ(b.reinicios, 2);
  m.renderizar(saida);
  EXPECT_DOUBLE_EQ(m.relogio(), 512.0 / 44100);
  m.tocar_musica({{0.0, 0x90, 1, 1}});
  EXPECT_EQ(m.relogio(), 0.0);
}

TEST(Mixer, EfeitoDe100AmostrasNoSegundoBloco) {
  Banco b;
  Mixer m = b.mixer(11025, 0.0F, 1.0F, 0.5F);
  std::vector<float> efeito(100);
  for (std::size_t i = 0; i < efeito.size(); ++i) efeito[i] = 0.001F * static_cast<float>(i + 1);
  m.tocar_efeito(efeito);
  std::vector<float> saida(2 * 64);
  m.renderizar(saida);
  EXPECT_FLOAT_EQ(saida[0], 0.0005F);
  EXPECT_FLOAT_EQ(saida[1], 0.0005F);
  EXPECT_TRUE(m.tem_efeito());
  m.renderizar(saida);
  // Frames 0..35 of the second block carry samples 64..99; 36..63 none; then it is gone.
  EXPECT_FLOAT_EQ(saida[2 * 35], 0.05F);
  for (std::size_t j = 36; j < 64; ++j) {
    EXPECT_EQ(saida[2 * j], 0.0F) << j;
    EXPECT_EQ(saida[2 * j + 1], 0.0F) << j;
  }
  EXPECT_FALSE(m.tem_efeito());
  // A new effect cuts the playing one off and starts from its first sample.
  m.tocar_efeito(efeito);
  m.renderizar(std::span(saida).first(20));
  m.tocar_efeito({0.25F, 0.25F});
  m.renderizar(std::span(saida).first(4));
  EXPECT_FLOAT_EQ(saida[0], 0.125F);
  EXPECT_FLOAT_EQ(saida[2], 0.125F);
  EXPECT_FALSE(m.tem_efeito());
}

TEST(Mixer, MisturaLimitadaAUm) {
  Banco b;
  Mixer m = b.mixer(44100, 0.75F, 1.0F, 1.0F);
  m.tocar_efeito(std::vector<float>(64, 0.5F));
  std::vector<float> saida(2 * 64);
  m.renderizar(saida);
  // Left 0.75 + 0.5 clamps to 1; right -0.75 + 0.5.
  EXPECT_EQ(saida[0], 1.0F);
  EXPECT_FLOAT_EQ(saida[1], -0.25F);
  m.tocar_efeito(std::vector<float>(64, -0.5F));
  m.renderizar(saida);
  EXPECT_FLOAT_EQ(saida[0], 0.25F);
  m.tocar_efeito(std::vector<float>(64, -0.5F));
  Mixer m2 = b.mixer(44100, 0.75F, 2.0F, 1.0F);
  m2.tocar_efeito(std::vector<float>(64, -0.5F));
  m2.renderizar(saida);
  EXPECT_EQ(saida[1], -1.0F);
}

TEST(Mixer, CallbackSemMixerNaoTocaNoBuffer) {
  programa::mixer::CelulaAudio celula;
  std::vector<float> buffer(8, 0.3F);
  programa::mixer::callback_audio(&celula, reinterpret_cast<std::uint8_t*>(buffer.data()), 32);
  EXPECT_EQ(buffer, std::vector<float>(8, 0.3F));
  Banco b;
  celula.mixer = std::make_unique<Mixer>(b.mixer(44100, 0.5F));
  programa::mixer::callback_audio(&celula, reinterpret_cast<std::uint8_t*>(buffer.data()), 30);
  // 30 bytes are 7 floats: the eighth stays.
  EXPECT_EQ(buffer[0], 0.5F);
  EXPECT_EQ(buffer[5], -0.5F);
  EXPECT_EQ(buffer[7], 0.3F);
}

TEST(Reamostrar, InterpolacaoLinearEComprimento) {
  const std::vector<float> tres{0.0F, 1.0F, -1.0F};
  EXPECT_EQ(programa::mixer::reamostrar(tres, 11025, 44100),
            (std::vector<float>{0.0F, 0.25F, 0.5F, 0.75F, 1.0F, 0.5F, 0.0F, -0.5F, -1.0F, -1.0F,
                                -1.0F, -1.0F}));
  EXPECT_EQ(programa::mixer::reamostrar(tres, 44100, 11025), std::vector<float>{0.0F});
  EXPECT_TRUE(programa::mixer::reamostrar(tres, 0, 44100).empty());
  EXPECT_TRUE(programa::mixer::reamostrar(tres, 44100, 0).empty());
  EXPECT_TRUE(programa::mixer::reamostrar({}, 11025, 44100).empty());
  EXPECT_EQ(programa::mixer::tamanho_reamostrado(100'000, 1, 44100), 4'410'000'000u);
  EXPECT_EQ(programa::mixer::tamanho_reamostrado(~0ull, 1, 4'000'000'000u), ~0ull);
}

// The export's dry run: a note-off at 0.5 s is sent in the 22nd call of 1,024 frames.
TEST(QuadrosAteOFim, ContaChamadasELimita) {
  const std::vector<EventoMidi> nota{{0.0, 0x90, 60, 100}, {0.5, 0x80, 60, 0}};
  EXPECT_EQ(programa::mixer::quadros_ate_o_fim(nota, 44100, 1024, 1'000'000), 22u * 1024);
  EXPECT_EQ(programa::mixer::quadros_ate_o_fim(nota, 44100, 1024, 22 * 1024), 22u * 1024);
  EXPECT_EQ(programa::mixer::quadros_ate_o_fim(nota, 44100, 1024, 22 * 1024 - 1), std::nullopt);
  EXPECT_EQ(programa::mixer::quadros_ate_o_fim({}, 44100, 1024, 0), 0u);
  const std::vector<EventoMidi> longe{{1e15, 0x80, 60, 0}};
  EXPECT_EQ(programa::mixer::quadros_ate_o_fim(longe, 44100, 1024, 67'108'864), std::nullopt);
}

}  // namespace
