// FM instrument banks: the first part of the input is an .op2 image (its first byte even) or a
// JSON bank (odd), the rest of that part being the bank; a bank that validates then plays the
// second part as MIDI messages of three bytes, a block of 64 frames after every 16 of them.

#include <cstdint>
#include <string_view>
#include <vector>

#include "alvo.hpp"
#include "base/json.hpp"
#include "som/banco_fm/banco_fm.hpp"
#include "som/fm/fm.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  namespace bf = programa::banco_fm;
  const auto [banco_bytes, mensagens] = alvo::dividir(engine::formats::Span(dados, tamanho));
  if (banco_bytes.empty()) return 0;
  const auto corpo = banco_bytes.subspan(1);
  engine::Resultado<bf::Banco> banco = engine::falha("no bank");
  if (banco_bytes[0] % 2 == 0) {
    banco = bf::ler_op2(corpo);
  } else {
    const auto valor = engine::json::analisar(
        std::string_view(reinterpret_cast<const char*>(corpo.data()), corpo.size()));
    if (!valor) return 0;
    banco = bf::ler_banco_json(*valor);
    if (banco && !bf::validar_banco(*banco)) return 0;
  }
  if (!banco) return 0;
  programa::fm::SintetizadorFm s(*banco, 44100, 1.0F, 10);
  std::vector<float> esquerda(64), direita(64);
  // A bounded song whatever the input's length.
  const std::size_t n = std::min<std::size_t>(mensagens.size() / 3, 1024);
  for (std::size_t i = 0; i < n; ++i) {
    s.mensagem(mensagens[3 * i], mensagens[3 * i + 1], mensagens[3 * i + 2]);
    if (i % 16 == 15) s.renderizar(esquerda, direita);
  }
  s.renderizar(esquerda, direita);
  return 0;
}
