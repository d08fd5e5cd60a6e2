/*
 * Builds the RGB table from the palette file and the system colors of a driver profile, and checks
 * a requested virtual resolution against resolucao.json. montar reads the palette first, then
 * loads the resolution file if there is one, picks the profile and lets cores_do_perfil overwrite
 * single entries. validar works separately on a loaded configuration and yields the client area
 * and the position table. Failures travel back as results with a message.
 */
#include "core/paleta.hpp"

#include <fmt/format.h>

#include "base/json.hpp"
#include "recursos/json.hpp"

namespace pal = engine::core::paleta;

template <>
struct engine::json::Registro<pal::Paleta> {
  static constexpr std::string_view nome = "Paleta";
  static constexpr auto campos = std::make_tuple(obrigatorio("cores", &pal::Paleta::cores));
};

namespace engine::core::paleta {
namespace {
// resolucao.json as read; the bands are handed to the rules' own reader of them.
struct ConfigResolucaoLida {
  std::uint32_t linhas_acima_da_area_cliente = 0;
  json::Json tabelas_posicoes;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> resolucoes;
  std::optional<std::string> perfil_driver;
  std::map<std::string, PerfilDriver> perfis_driver;
};
}  // namespace
}  // namespace engine::core::paleta

template <>
struct engine::json::Registro<pal::PerfilDriver> {
  using R = pal::PerfilDriver;
  static constexpr std::string_view nome = "PerfilDriver";
  static constexpr auto campos = std::make_tuple(obrigatorio("alinhamento_x", &R::alinhamento_x),
                                                 padrao("ajuste_x_contorno", &R::ajuste_x_contorno),
                                                 padrao("cores_sistema", &R::cores_sistema));
};

template <>
struct engine::json::Registro<pal::ConfigResolucaoLida> {
  using R = pal::ConfigResolucaoLida;
  // Carries the public type's name, the same one esperado() gives below, so the intermediate
  // struct does not show under its own name.
  static constexpr std::string_view nome = "ConfigResolucao";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("linhas_acima_da_area_cliente", &R::linhas_acima_da_area_cliente),
      obrigatorio("tabelas_posicoes", &R::tabelas_posicoes),
      obrigatorio("resolucoes", &R::resolucoes), opcional("perfil_driver", &R::perfil_driver),
      padrao("perfis_driver", &R::perfis_driver));
};

template <>
struct engine::json::Leitor<pal::ConfigResolucao> {
  // Reads in two stages: the plain fields into the intermediate struct, then the size limits and
  // the bands. A failure at any stage returns before a ConfigResolucao exists.
  static Leitura<pal::ConfigResolucao> ler(const Json& valor) {
    auto lida = ler_com_caminho<pal::ConfigResolucaoLida>(valor);
    if (!lida) return std::unexpected(std::move(lida).error());
    for (std::size_t i = 0; i < lida->resolucoes.size(); ++i) {
      const auto [l, a] = lida->resolucoes[i];
      // Both limits are inclusive, and one oversized entry rejects the whole file, even if that
      // resolution is never requested.
      if (l <= pal::LARGURA_MAXIMA && a <= pal::ALTURA_MAXIMA) continue;
      // Data-file errors carry the reader's message alone: it names the key itself.
      return std::unexpected(ErroLeitura(fmt::format("resolucoes: {}x{} is larger than {}x{}", l, a,
                                                     pal::LARGURA_MAXIMA, pal::ALTURA_MAXIMA)));
    }
    auto faixas = pal::FaixaTabela::ler_vetor(lida->tabelas_posicoes);
    if (!faixas) {
      ErroLeitura erro(std::move(faixas).error());
      // The bands' reader saw only the inner value, so the key it came from is added to the
      // error's path here.
      erro.dentro(Segmento{std::string("tabelas_posicoes")});
      return std::unexpected(std::move(erro));
    }
    // Filled by position, so the order must follow the members of ConfigResolucao. The fields are
    // moved out of `lida`, which must not be read after this.
    return pal::ConfigResolucao{lida->linhas_acima_da_area_cliente, std::move(*faixas),
                                std::move(lida->resolucoes), std::move(lida->perfil_driver),
                                std::move(lida->perfis_driver)};
  }
  static std::string esperado() { return "struct ConfigResolucao"; }
};

namespace engine::core::paleta {

std::int32_t PerfilDriver::alinhar_x(std::int32_t v) const {
  const std::int64_t g = alinhamento_x;
  // Below 2 there is nothing to align, and returning here also keeps 0 out of the division.
  if (g < 2) return v;
  // Adding half a step turns the floor into rounding to the nearest multiple, with ties going up.
  // For g = 8, 13 gives 21 - 4 = 17 and ends at 16, and 12 ends at 16, while -12 ends at -8. The
  // sum is 64-bit because v may be near the 32-bit limit.
  const std::int64_t soma = static_cast<std::int64_t>(v) + g / 2;
  // Floor division, also for negative coordinates.
  std::int64_t q = soma / g;
  // Division truncates toward zero, so a negative sum with a remainder needs one step down: for g
  // = 8 and v = -13 the sum is -9, q goes from -1 to -2 and the result is -16.
  if (soma % g != 0 && soma < 0) --q;
  return static_cast<std::int32_t>(q * g);
}

std::optional<Rgb> ler_cor(std::string_view texto) {
  // The exact length makes the fixed indices below valid: the pairs sit at 1-2, 3-4 and 5-6.
  // "#1a80FF" gives 26, 128, 255.
  if (texto.size() != 7 || texto[0] != '#') return std::nullopt;
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Rgb r{};
  for (std::size_t i = 0; i < 3; ++i) {
    const int a = hex(texto[1 + 2 * i]);
    const int b = hex(texto[2 + 2 * i]);
    // Tested before combining, since -1 marks a character that is not a hex digit and would
    // otherwise blend into the number.
    if (a < 0 || b < 0) return std::nullopt;
    r[i] = static_cast<std::uint8_t>(a * 16 + b);
  }
  return r;
}

Resultado<ConfigResolucao> ConfigResolucao::carregar(const recursos::Recursos& recursos) {
  return recursos.carregar_config<ConfigResolucao>(ARQUIVO_RESOLUCAO);
}

Resultado<ConfigResolucao> ConfigResolucao::ler_json(const json::Json& valor) {
  return json::ler<ConfigResolucao>(valor);
}

Resultado<ResolucaoValidada> ConfigResolucao::validar(const ConfigResolucao& config,
                                                      std::uint32_t largura, std::uint32_t altura) {
  const std::pair pedido{largura, altura};
  // Width and height must match one listed pair together; a listed width with another entry's
  // height is refused.
  if (std::ranges::find(config.resolucoes, pedido) == config.resolucoes.end()) {
    std::string lista;
    for (const auto& [l, a] : config.resolucoes) {
      if (!lista.empty()) lista += ", ";
      lista += fmt::format("{}x{}", l, a);
    }
    return falha("virtual resolution {}x{} not supported (accepted: {})", largura, altura, lista);
  }
  // Keeps the unsigned subtraction below from wrapping, and also refuses equality, which would
  // leave a client area of height 0.
  if (altura <= config.linhas_acima_da_area_cliente) return falha("virtual resolution too low");
  for (const auto& faixa : config.tabelas_posicoes) {
    // The first band that reaches the height wins and a band without a limit takes any height, so
    // the bands must be listed by rising limit with the open one last. With limits 400 and none,
    // height 400 takes the first band and 480 the second.
    if (!faixa.ate_altura || *faixa.ate_altura >= altura) {
      return ResolucaoValidada{
          pedido, {largura, altura - config.linhas_acima_da_area_cliente}, faixa.tabela};
    }
  }
  return falha("resolucao.json: no position table for {} lines", altura);
}

Resultado<PerfilDriver> ConfigResolucao::perfil(const ConfigResolucao& config,
                                                std::optional<std::string_view> nome) {
  std::optional<std::string_view> procurado = nome;
  // An explicit name wins over the file's own choice. With neither, the default profile is
  // returned, but a name from either source that is not in the map is an error.
  if (!procurado && config.perfil_driver) procurado = *config.perfil_driver;
  if (!procurado) return PerfilDriver{};
  const auto it = config.perfis_driver.find(std::string(*procurado));
  if (it == config.perfis_driver.end()) {
    return falha("resolucao.json: driver profile '{}' does not exist", *procurado);
  }
  return it->second;
}

Resultado<void> cores_do_perfil(const PerfilDriver& perfil, TabelaRgb& tabela) {
  for (const auto& [indice, texto] : perfil.cores_sistema) {
    const auto cor = ler_cor(texto);
    if (!cor) return falha("resolucao.json: invalid color {}", texto);
    // Entries can only be replaced, not added: a 16-color palette accepts indices 0 to 15. Entries
    // handled before a failing one stay written, so the caller must drop the table on error, as
    // montar does.
    if (indice >= tabela.size())
      return falha("resolucao.json: index {} outside the palette", indice);
    tabela[indice] = *cor;
  }
  return {};
}

Resultado<TabelaRgb> montar(const recursos::Recursos& recursos,
                            std::optional<std::string_view> nome_perfil) {
  const auto paleta = recursos.carregar_config<Paleta>(ARQUIVO_PALETA);
  if (!paleta) return std::unexpected(paleta.error());
  const auto n = paleta->cores.size();
  if (n < 16 || n > 256) return falha("palette must have 16 to 256 colors, has {}", n);
  TabelaRgb tabela;
  tabela.reserve(n);
  for (const auto& texto : paleta->cores) {
    const auto cor = ler_cor(texto);
    if (!cor) return falha("invalid color: {}", texto);
    tabela.push_back(*cor);
  }
  // The resolution file is optional. Without it the palette stays as read and nome_perfil is not
  // looked up.
  if (recursos.existe_dado(ARQUIVO_RESOLUCAO)) {
    const auto config = ConfigResolucao::carregar(recursos);
    if (!config) return std::unexpected(config.error());
    const auto perfil = ConfigResolucao::perfil(*config, nome_perfil);
    if (!perfil) return std::unexpected(perfil.error());
    if (auto r = cores_do_perfil(*perfil, tabela); !r) return std::unexpected(r.error());
  }
  return tabela;
}

Resultado<TabelaRgb> carregar(const recursos::Recursos& recursos) {
  // With no name given, the profile named in resolucao.json applies, if there is one.
  return montar(recursos, std::nullopt);
}

}  // namespace engine::core::paleta
