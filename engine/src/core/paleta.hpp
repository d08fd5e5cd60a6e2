#pragma once
// The palette of the virtual screen, the accepted virtual resolutions and the imitated video
// driver profiles (paleta.json and resolucao.json).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "recursos/recursos.hpp"
#include "rules/simulacao.hpp"

namespace engine::core::paleta {

inline constexpr std::string_view ARQUIVO_PALETA = "paleta.json";
inline constexpr std::string_view ARQUIVO_RESOLUCAO = "resolucao.json";

using Rgb = std::array<std::uint8_t, 3>;
// One triple per palette index, 16 to 256 entries.
using TabelaRgb = std::vector<Rgb>;

// The largest virtual screen a listed resolution may name, side by side: twice the largest one
// the game's position tables serve. Every screen and its copies are allocated at that size, so a
// larger one costs memory and time for nothing the game draws.
inline constexpr std::uint32_t LARGURA_MAXIMA = 2048;
inline constexpr std::uint32_t ALTURA_MAXIMA = 1536;

struct Paleta {
  std::vector<std::string> cores;
};

// A band of virtual screen heights and the game's position table it uses.
using FaixaTabela = rules::simulacao::FaixaTabela;

struct PerfilDriver {
  std::int16_t alinhamento_x = 1;
  std::int16_t ajuste_x_contorno = 0;
  std::map<std::uint8_t, std::string> cores_sistema;
  friend bool operator==(const PerfilDriver&, const PerfilDriver&) = default;

  // The window placement grid: v snapped to the nearest multiple, halfway going up.
  std::int32_t alinhar_x(std::int32_t v) const;
};

struct ResolucaoValidada {
  std::pair<std::uint32_t, std::uint32_t> resolucao;
  std::pair<std::uint32_t, std::uint32_t> area_cliente;
  std::uint16_t tabela = 0;
  friend bool operator==(const ResolucaoValidada&, const ResolucaoValidada&) = default;
};

struct ConfigResolucao {
  std::uint32_t linhas_acima_da_area_cliente = 0;
  std::vector<FaixaTabela> tabelas_posicoes;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> resolucoes;
  std::optional<std::string> perfil_driver;
  std::map<std::string, PerfilDriver> perfis_driver;
  friend bool operator==(const ConfigResolucao&, const ConfigResolucao&) = default;

  static Resultado<ConfigResolucao> carregar(const recursos::Recursos& recursos);
  static Resultado<ConfigResolucao> ler_json(const json::Json& valor);
  static Resultado<ResolucaoValidada> validar(const ConfigResolucao& config, std::uint32_t largura,
                                              std::uint32_t altura);
  // The asked profile, else `perfil_driver`, else the neutral profile.
  static Resultado<PerfilDriver> perfil(const ConfigResolucao& config,
                                        std::optional<std::string_view> nome);
};

// The palette with the profile that resolucao.json names.
Resultado<TabelaRgb> carregar(const recursos::Recursos& recursos);
Resultado<TabelaRgb> montar(const recursos::Recursos& recursos,
                            std::optional<std::string_view> perfil);
Resultado<void> cores_do_perfil(const PerfilDriver& perfil, TabelaRgb& tabela);
// "#RRGGBB", either case.
std::optional<Rgb> ler_cor(std::string_view texto);

}  // namespace engine::core::paleta
