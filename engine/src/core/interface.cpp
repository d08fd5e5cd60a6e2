/*
 * Gathers the colours, window positions, frame settings, fonts and driver profile into one
 * interface description, and computes from it where a window slot lands. The JSON records come
 * first because both ways of reading the frame settings go through them. The loader fills a local
 * object and hands it over only after the last step has succeeded, so a caller gets a whole
 * description or an error. The placement function changes nothing and finds no slot when the
 * position table is empty.
 */
#include "core/interface.hpp"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/json.hpp"
#include "core/telas/telas.hpp"
#include "recursos/json.hpp"

namespace itf = engine::core::interface;

template <>
struct engine::json::Registro<itf::ConfigFontes> {
  using R = itf::ConfigFontes;
  static constexpr std::string_view nome = "ConfigFontes";
  static constexpr auto campos = std::make_tuple(obrigatorio("lista", &R::lista));
};

template <>
struct engine::json::Registro<itf::Faixa> {
  using R = itf::Faixa;
  static constexpr std::string_view nome = "Faixa";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("janela", &R::janela), obrigatorio("altura", &R::altura),
                      obrigatorio("y_tabela", &R::y_tabela), obrigatorio("fundo", &R::fundo));
};

template <>
struct engine::json::Registro<itf::Borda> {
  using R = itf::Borda;
  static constexpr std::string_view nome = "Borda";
  // The contour adjustment is the one entry here registered with padrao instead of obrigatorio.
  static constexpr auto campos = std::make_tuple(
      obrigatorio("largura", &R::largura), obrigatorio("cor_externa", &R::cor_externa),
      obrigatorio("cor", &R::cor), padrao("ajuste_x_contorno", &R::ajuste_x_contorno));
};

template <>
struct engine::json::Registro<itf::Moldura> {
  using R = itf::Moldura;
  static constexpr std::string_view nome = "Moldura";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("fontes", &R::fontes), obrigatorio("largura", &R::largura),
                      obrigatorio("altura", &R::altura), obrigatorio("fundo", &R::fundo),
                      obrigatorio("faixa", &R::faixa), obrigatorio("borda", &R::borda));
};

namespace engine::core::interface {

namespace {
constexpr std::uint16_t kCabecalhoDeCores = 128;
constexpr std::uint16_t kTabelaDeCores = 129;
constexpr std::uint8_t kTipoModelo = 0;
constexpr std::uint8_t kTipoTabela = 9;
constexpr std::uint8_t kTipoBordaEmoldurada = 15;

// Keeps the low 16 bits and reads them as signed, so a coordinate out of range wraps instead of
// being clamped: 40000 becomes -25536.
std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}
}  // namespace

Resultado<Moldura> ler_moldura(const json::Json& valor) {
  return json::ler<Moldura>(valor);
}

Resultado<Interface> Interface::carregar(const recursos::Recursos& recursos, std::uint16_t tabela) {
  // The three game objects are fetched first but decoded last, so a missing object is reported
  // ahead of a fault in the settings, and a malformed one after it.
  auto cabecalho = recursos.objeto(kCabecalhoDeCores, kTipoModelo);
  if (!cabecalho) return std::unexpected(std::move(cabecalho).error());
  auto tabela_de_cores = recursos.objeto(kTabelaDeCores, kTipoModelo);
  if (!tabela_de_cores) return std::unexpected(std::move(tabela_de_cores).error());
  auto posicoes = recursos.objeto(tabela, kTipoTabela);
  if (!posicoes) return std::unexpected(std::move(posicoes).error());

  auto moldura = recursos.carregar_config<Moldura>(ARQUIVO_INTERFACE);
  if (!moldura) return std::unexpected(std::move(moldura).error());

  Interface r;
  // A specification named again shares the font loaded the first time: a long list naming one
  // font costs one read and one copy.
  r.fontes.reserve(moldura->fontes.lista.size());
  // The keys are views of the strings in the settings' font list, so that list must stay unchanged
  // while the map is in use; the settings are moved into the result only after the loop.
  std::unordered_map<std::string_view, formats::fonte::FonteCarregada> carregadas;
  for (const auto& descricao : moldura->fontes.lista) {
    auto [it, nova] = carregadas.try_emplace(descricao);
    if (nova) {
      auto fonte = telas::carregar_fonte(recursos, descricao);
      // A failed load leaves the empty entry in the map, so the same description is not tried
      // again.
      if (fonte) it->second = std::make_shared<const formats::fonte::Fonte>(std::move(*fonte));
    }
    // One entry is pushed per description, loaded or not, which keeps list positions and font
    // indices equal.
    r.fontes.push_back(it->second);
  }

  // The resolution file may be missing, and defaults then apply; once it exists, a fault in it
  // ends the load.
  if (recursos.existe_dado(paleta::ARQUIVO_RESOLUCAO)) {
    auto config = paleta::ConfigResolucao::carregar(recursos);
    if (!config) return std::unexpected(std::move(config).error());
    auto perfil = paleta::ConfigResolucao::perfil(*config, std::nullopt);
    if (!perfil) return std::unexpected(std::move(perfil).error());
    r.perfil = std::move(*perfil);
    r.linhas_acima_da_area_cliente =
        static_cast<std::uint16_t>(config->linhas_acima_da_area_cliente);
  } else {
    r.perfil = paleta::PerfilDriver{};
    r.linhas_acima_da_area_cliente = kLinhasAcimaSemResolucao;
  }

  auto cores = formats::janela::verificar_tabela_de_cores(*cabecalho, *tabela_de_cores);
  if (!cores) return std::unexpected(std::move(cores).error());
  r.cores = std::move(*cores);

  auto slots = formats::janela::ler_tabela_de_posicoes(*posicoes);
  if (!slots) return std::unexpected(std::move(slots).error());
  r.posicoes.assign(slots->begin(), slots->end());

  r.largura_cliente = static_cast<std::uint16_t>(moldura->largura);
  r.altura_cliente = static_cast<std::uint16_t>(moldura->altura);
  r.moldura = std::move(*moldura);
  return r;
}

std::optional<PosicaoJanela> Interface::posicao_janela(
    const Interface& interface, std::uint16_t slot, const formats::janela::LayoutJanela& modelo) {
  if (slot >= interface.posicoes.size()) return std::nullopt;
  const auto& p = interface.posicoes[slot];
  const auto& moldura = interface.moldura;
  if (slot == moldura.faixa.janela) {
    return PosicaoJanela{std::nullopt, std::nullopt, s16(p.x), s16(p.y - moldura.faixa.y_tabela)};
  }
  // e is the inset brought by a framed border as element 0; otherwise it stays 0 and the table's
  // size is used unchanged.
  std::int64_t e = 0;
  if (!modelo.elementos.empty()) {
    const auto& e0 = modelo.elementos.front();
    if (e0.tipo == kTipoBordaEmoldurada && e0.extra != 0) e = e0.extra;
  }
  // A table width of 200 with an inset of 4 leaves 200 - 8 - 1 = 191.
  const std::int64_t w = e > 0 ? p.largura - 2 * e - 1 : p.largura;
  const std::int64_t h = e > 0 ? p.altura - 2 * e - 1 : p.altura;
  const std::int64_t ajuste = e > 0 ? interface.perfil.ajuste_x_contorno : 0;
  const std::int64_t b = moldura.borda.largura;
  // Only the client area's left edge is aligned; the outer edges and the origin derive from it, so
  // the frame moves as a whole.
  const std::int64_t cx = interface.perfil.alinhar_x(s16(p.x + e + b));
  const std::int64_t cy = s16(p.y + e + moldura.faixa.altura);
  // With b 2, cx 100, cy 40, w 50 and h 30, the outer rectangle is 98, 40 to 152, 74 and the
  // client one 100, 42 to 150, 72.
  const Retangulo externo{s16(cx - b), s16(cy), s16(cx + w + b), s16(cy + h + 2 * b)};
  const Retangulo cliente{s16(cx), s16(cy + b), s16(cx + w), s16(cy + b + h)};
  return PosicaoJanela{externo, cliente, s16(cx - e + ajuste), s16(cy + b - e)};
}

}  // namespace engine::core::interface
