// Info cards through their readers, layout and window: the input is a body object, then a text
// and its style table (alvo::dividir twice). The body's chunks are parsed; the text is cleaned,
// laid out and counted at several widths; then a window holding the card (every text id reads
// that text, every picture a small bitmap) is drawn with a hot spot's pop-up open, and nothing may
// land outside the window's clip.

#include <cstdint>
#include <variant>

#include "alvo.hpp"
#include "core/info/janela.hpp"
#include "core/interface.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/fonte_legivel.hpp"
#include "fixture/fontes.hpp"
#include "fixture/imagens.hpp"
#include "formats/quadro.hpp"

#include <nlohmann/json.hpp>

namespace {

namespace info = engine::core::info;
using engine::Bytes;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

constexpr std::uint8_t kFundo = 7;
constexpr Retangulo kJanela{16, 12, 304, 188};
constexpr Retangulo kArea{20, 30, 300, 184};

const info::ConfigInfo& config() {
  static const info::ConfigInfo c = [] {
    auto r =
        info::ConfigInfo::ler_json(nlohmann::json::parse(fixture::dado_distribuido("info.json")));
    return r ? *r : info::ConfigInfo{};
  }();
  return c;
}

const engine::core::interface::Interface& interface() {
  static const engine::core::interface::Interface i = [] {
    engine::core::interface::Interface r;
    r.fontes = {fixture::fonte_carregada(fixture::fonte_legivel()),
                fixture::fonte_carregada(fixture::fonte_legivel()),
                fixture::fonte_carregada(fixture::fonte_legivel_negrito())};
    return r;
  }();
  return i;
}

const Bytes& figura() {
  static const Bytes b = fixture::bitmap_um_bit(
      fixture::Imagem{.largura = 9, .altura = 5, .pixels = Bytes(45, 15)}, 1);
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const auto [corpo, resto] = alvo::dividir(engine::formats::Span(dados, tamanho));
  const auto [texto, estilo] = alvo::dividir(resto);
  const auto elementos = info::analisar_corpo(corpo);
  const auto t = info::montar_texto_estilizado(texto, estilo);
  if (t.visivel > t.bytes.size()) __builtin_trap();
  static const auto normal = fixture::fonte_legivel();
  static const auto negrito = fixture::fonte_legivel_negrito();
  const info::FontesTexto fontes{normal, negrito};
  for (const std::int32_t largura : {-3, 0, 1, 9, 40, 280}) {
    const auto pedacos = info::quebrar_linhas(t, largura, 40, fontes);
    for (const auto& p : pedacos)
      if (p.fim > t.visivel || p.inicio >= p.fim || p.linha >= 40) __builtin_trap();
    if (info::contar_linhas(t, largura, fontes) > t.visivel + 1) __builtin_trap();
  }

  const Bytes corpo_copia(corpo.begin(), corpo.end());
  const Bytes texto_copia(texto.begin(), texto.end());
  const Bytes estilo_copia(estilo.begin(), estilo.end());
  const info::ConfigInfo& c = config();
  const info::LerObjeto ler = [&](std::uint16_t, std::uint8_t tipo) -> engine::Resultado<Bytes> {
    if (tipo == c.tipo_corpo) return corpo_copia;
    if (tipo == c.tipo_texto) return texto_copia;
    if (tipo == c.tipo_estilo) return estilo_copia;
    if (tipo == 2) return figura();
    return engine::falha("none");
  };
  auto j = info::JanelaInfo::nova(c);
  (void)j.carregar_carta(ler);
  // The first hot spot of the card, clicked at its top-left.
  for (const auto& e : elementos) {
    if (const auto* f = std::get_if<info::Figura>(&e); f != nullptr && !f->pontos.empty()) {
      (void)j.clique(f->pontos[0].esquerda, f->pontos[0].topo);
      (void)j.carregar_carta(ler);
      break;
    }
  }
  j.popup = j.popup.value_or(info::PopupInfo{.x = 30, .topo = 10, .base = 20, .texto = 1});
  Quadro q = Quadro::novo(320, 200, kFundo);
  q.recorte = kJanela;
  j.desenhar(q, ler, interface(), kArea);
  if (q.recorte != kJanela) __builtin_trap();
  for (std::size_t y = 0; y < q.altura; ++y) {
    for (std::size_t x = 0; x < q.largura; ++x) {
      const bool dentro =
          static_cast<std::int64_t>(x) >= kJanela.x0 && static_cast<std::int64_t>(x) < kJanela.x1 &&
          static_cast<std::int64_t>(y) >= kJanela.y0 && static_cast<std::int64_t>(y) < kJanela.y1;
      if (!dentro && q.pixels[y * q.largura + x] != kFundo) __builtin_trap();
    }
  }
  return 0;
}
