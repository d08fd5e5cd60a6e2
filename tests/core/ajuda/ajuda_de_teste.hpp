#pragma once
// Helps for the help windows' tests: the shipped configuration, topics built in memory, fonts of
// known widths, the synthetic installation's help, and a short written form of laid-out lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/json.hpp"
#include "core/ajuda/ajuda.hpp"
#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "fixture/ajuda.hpp"
#include "fixture/dados_do_projeto.hpp"
#include "fixture/dourados_png.hpp"
#include "fixture/fonte_de_teste.hpp"
#include "fixture/fontes.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/tela.hpp"
#include "formats/png.hpp"

namespace teste_ajuda {

namespace aj = engine::core::ajuda;
namespace hlp = engine::formats::hlp;
using aj::Ajuda;
using aj::ConfigAjuda;
using aj::FontesJogo;
using aj::LinhaAjuda;
using engine::Bytes;
using engine::formats::fonte::Fonte;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

using ListaFontes = std::vector<engine::formats::fonte::FonteCarregada>;

inline ConfigAjuda config_distribuida() {
  auto c =
      ConfigAjuda::ler_json(engine::json::Json::parse(fixture::dado_distribuido("ajuda.json")));
  EXPECT_TRUE(c) << c.error();
  return c ? *c : ConfigAjuda{};
}

inline hlp::TrechoHlp texto(std::string_view t, std::uint16_t fonte = 0,
                            std::optional<hlp::DestinoHlp> destino = std::nullopt) {
  return hlp::TrechoTexto{Bytes(t.begin(), t.end()), fonte, destino};
}
inline hlp::TrechoHlp tab() {
  return hlp::TrechoTabulacao{};
}
inline hlp::TrechoHlp quebra() {
  return hlp::TrechoQuebraLinha{};
}
inline hlp::TrechoHlp imagem(std::uint16_t numero,
                             std::optional<hlp::DestinoHlp> destino = std::nullopt) {
  return hlp::TrechoImagem{numero, 0x86, destino};
}
inline hlp::DestinoHlp salto(std::uint32_t topico) {
  return {topico, false};
}
inline hlp::DestinoHlp popup(std::uint32_t topico) {
  return {topico, true};
}

inline hlp::ParagrafoHlp paragrafo(std::vector<hlp::TrechoHlp> trechos, std::uint16_t fonte = 0,
                                   hlp::AlinhamentoHlp alinhamento = hlp::AlinhamentoHlp::Esquerda,
                                   std::vector<std::uint16_t> paradas = {}) {
  hlp::ParagrafoHlp p;
  p.trechos = std::move(trechos);
  p.fonte = fonte;
  p.alinhamento = alinhamento;
  p.tabulacoes = hlp::TabulacoesHlp(std::move(paradas));
  return p;
}

inline hlp::TopicoHlp topico(std::string titulo, std::vector<hlp::ParagrafoHlp> paragrafos,
                             std::optional<std::int32_t> anterior = std::nullopt,
                             std::optional<std::int32_t> seguinte = std::nullopt) {
  hlp::TopicoHlp t;
  t.titulo_completo = titulo;
  t.titulo = std::move(titulo);
  t.paragrafos = std::move(paragrafos);
  t.anterior = anterior;
  t.seguinte = seguinte;
  return t;
}

inline hlp::FonteHlp fonte_hlp(std::uint8_t meios_pontos, bool negrito = false) {
  hlp::FonteHlp f;
  f.meios_pontos = meios_pontos;
  f.negrito = negrito;
  return f;
}

// Help-file fonts 0 (20 half points) and 1 (24 half points), both plain.
inline std::vector<hlp::FonteHlp> fontes_hlp() {
  return {fonte_hlp(20), fonte_hlp(24)};
}

// The help over topics built in memory: topic i is topic number i at position 100 (i + 1), the
// configuration's contents context names topic 0. Its history holds topic 0.
inline Ajuda ajuda_de(std::vector<hlp::TopicoHlp> topicos,
                      ConfigAjuda config = config_distribuida(),
                      std::vector<hlp::FonteHlp> fontes = fontes_hlp()) {
  Ajuda a;
  a.config = std::move(config);
  a.arquivo_hlp.fontes = std::move(fontes);
  for (std::size_t i = 0; i < topicos.size(); ++i) {
    topicos[i].posicao = static_cast<std::uint32_t>(100 * (i + 1));
    a.arquivo_hlp.mapa_topicos.push_back(topicos[i].posicao);
  }
  a.arquivo_hlp.topicos = std::move(topicos);
  a.arquivo_hlp.indice_posicoes = hlp::ArquivoHlp::indexar_posicoes(a.arquivo_hlp.topicos);
  if (!a.arquivo_hlp.topicos.empty()) {
    a.arquivo_hlp.mapa_contextos[a.config.contexto_indice] = 100;
    a.lista_historico.push_back(0);
  }
  return a;
}

// Every glyph `largura` wide, `altura` high, its ascent `ascendente`; ink over the rows above the
// baseline, so an underline one row below it stands apart.
inline Fonte fonte_de(std::size_t largura, std::uint16_t altura, std::uint16_t ascendente) {
  return teste_janelas::fonte_solida(altura, ascendente, ascendente,
                                     [largura](char) { return largura; });
}

// Slot 0: 10 wide, 10 high, ascent 8; slot 1: 10 wide, 14 high, ascent 11; slot 2 empty.
inline ListaFontes fontes_de_teste() {
  ListaFontes f;
  f.push_back(fixture::fonte_carregada(fonte_de(10, 10, 8)));
  f.push_back(fixture::fonte_carregada(fonte_de(10, 14, 11)));
  f.emplace_back(nullptr);
  return f;
}

// The configuration that maps help-file fonts 0 and 1 to slots 0 and 1.
inline ConfigAjuda config_de_teste() {
  ConfigAjuda c = config_distribuida();
  c.fontes = {{20, false, {0}}, {24, false, {1}}};
  c.fonte_padrao = {0};
  c.fonte_sistema = {0};
  c.fonte_botoes = {0};
  if (c.janelas) {
    c.janelas->fonte_menu = {0};
    c.janelas->fonte_dialogo = {0};
  }
  return c;
}

// The synthetic installation's MYRKOL.HLP under `config`.
inline Ajuda ajuda_do_jogo(ConfigAjuda config = config_distribuida(),
                           const fixture::AjudaDoJogo& opcoes = {}) {
  auto arquivo = hlp::abrir(fixture::ajuda_do_jogo(opcoes));
  EXPECT_TRUE(arquivo) << arquivo.error();
  std::vector<aj::Rgb> paleta;
  for (int i = 0; i < 16; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 16);
    paleta.push_back({v, v, v});
  }
  auto a = Ajuda::montar(std::move(config), std::move(*arquivo), paleta);
  EXPECT_TRUE(a) << a.error();
  return std::move(*a);
}

// "y,altura,base:" then each piece as " x:largura_texto/largura'text'" or " x:bmN/largura",
// with "^N" (jump) or "*N" (pop-up) for its hotspot; one line a row.
inline std::string resumo(const std::vector<LinhaAjuda>& linhas) {
  std::string s;
  for (const auto& l : linhas) {
    if (!s.empty()) s += "\n";
    s += fmt::format("{},{},{}:", l.y, l.altura, l.base);
    for (const auto& p : l.pedacos) {
      if (p.texto) {
        s += fmt::format(" {}:{}/{}'{}'", p.x, p.largura_texto, p.largura,
                         std::string(p.texto->begin(), p.texto->end()));
      } else {
        s += fmt::format(" {}:bm{}/{}", p.x, p.imagem, p.largura);
      }
      if (p.tipo_salto != aj::kSemSalto)
        s += fmt::format("{}{}", p.tipo_salto == 0 ? '^' : '*', p.alvo);
    }
  }
  return s;
}

// A surface with a guard of `largura - 1` bytes after its last row: no whole row, so nothing may
// ever be written there.
inline Quadro quadro_com_guarda(std::size_t largura, std::size_t altura, std::uint8_t cor) {
  Quadro q = Quadro::novo(largura, altura, cor);
  q.pixels.resize(q.pixels.size() + largura - 1, 0xA5);
  return q;
}
inline bool guarda_intacta(const Quadro& q) {
  for (std::size_t i = q.largura * q.altura; i < q.pixels.size(); ++i)
    if (q.pixels[i] != 0xA5) return false;
  return true;
}

// The synthetic screen's fonts and palette, and the help loaded as the first request for it does,
// placed on a 640 x 442 screen; `comparar` draws it against a golden picture.
struct AjudaNaTela {
  using Interface = engine::core::interface::Interface;

  fixture::Instalacao inst;
  std::optional<engine::recursos::Recursos> hub;
  Interface itf;
  engine::core::paleta::TabelaRgb paleta;
  std::optional<Ajuda> ajuda;

  // `ajuda_mod`: a mod's ajuda.json merged over the shipped one.
  explicit AjudaNaTela(std::string_view ajuda_mod = {}) {
    fixture::instalar_tela(inst);
    inst.dado("ajuda.json", fixture::dado_distribuido("ajuda.json"));
    if (!ajuda_mod.empty()) inst.mod("hostil").dado("ajuda.json", ajuda_mod);
    inst.arquivo_do_jogo("MYRKOL.HLP", fixture::ajuda_do_jogo());
    auto r = inst.recursos({"SHARED"});
    if (!r) throw std::runtime_error(r.error());
    hub.emplace(std::move(*r));
    auto i = Interface::carregar(*hub, 1);
    if (!i) throw std::runtime_error(i.error());
    itf = std::move(*i);
    auto p = engine::core::paleta::carregar(*hub);
    if (!p) throw std::runtime_error(p.error());
    paleta = std::move(*p);
    auto a = Ajuda::carregar(*hub, paleta);
    if (!a) throw std::runtime_error(a.error());
    ajuda.emplace(std::move(*a));
    ajuda->definir_area(640, 442);
    ajuda->tamanho_tela = aj::Par{640, 442};
  }

  FontesJogo fontes() const { return itf.fontes; }

  std::optional<std::string> comparar(const char* nome) const {
    Quadro q = Quadro::novo(640, 480, 3);
    ajuda->desenhar(q, fontes());
    return fixture::diferenca_do_dourado(engine::formats::png::rgb_do_quadro(q, paleta), nome);
  }

  // The middle of the current topic's first hotspot of a kind.
  std::pair<std::int32_t, std::int32_t> salto(std::uint8_t tipo) const {
    const auto l = ajuda->linhas_do_topico(fontes());
    for (const auto& linha : l.linhas) {
      for (const auto& p : linha.pedacos) {
        if (p.tipo_salto != tipo) continue;
        const auto x0 = ajuda->config.externo[0] + ajuda->config.espessura_moldura;
        return {x0 + p.x + p.largura_texto / 2,
                static_cast<std::int32_t>(ajuda->topo_texto()) + linha.y + linha.altura / 2};
      }
    }
    ADD_FAILURE() << "no hotspot of kind " << int{tipo};
    return {0, 0};
  }
};

}  // namespace teste_ajuda
