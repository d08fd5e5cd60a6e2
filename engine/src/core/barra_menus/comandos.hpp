#pragma once
// The 32 commands of the menu bar: their codes, the names the data files use and the names the
// log shows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::core::barra_menus {

// Declared order fixes the codes and the JSON names' order.
enum class ComandoMenu : std::uint8_t {
  Sobre,
  Novo,
  Carregar,
  Salvar,
  SalvarComo,
  Sair,
  Edicao,
  Mapa,
  Comportamento,
  Castas,
  Historico,
  Info,
  Status,
  Ajuda,
  Quintal,
  Casa,
  Estrategico,
  Grafico,
  Superficie,
  NinhoPreto,
  NinhoVermelho,
  AutoTrack,
  Musica,
  Efeitos,
  Eventos,
  Mensagens,
  Silly,
  Pausa,
  Lenta,
  Normal,
  Rapida,
  Ultra,
};

// Wherever a command may be missing (an item without one, a key without an accelerator).
inline constexpr std::uint8_t kSemComando = 255;
inline constexpr std::size_t kNumeroDeComandos = 32;

inline constexpr std::array<std::string_view, kNumeroDeComandos> NOMES_COMANDOS{
    "sobre",      "novo",        "carregar",       "salvar",     "salvar_como", "sair",
    "edicao",     "mapa",        "comportamento",  "castas",     "historico",   "info",
    "status",     "ajuda",       "quintal",        "casa",       "estrategico", "grafico",
    "superficie", "ninho_preto", "ninho_vermelho", "auto_track", "musica",      "efeitos",
    "eventos",    "mensagens",   "silly",          "pausa",      "lenta",       "normal",
    "rapida",     "ultra"};

inline constexpr std::array<std::string_view, kNumeroDeComandos> NOMES_LOG_COMANDOS{
    "Sobre",      "Novo",       "Carregar",      "Salvar",    "SalvarComo",  "Sair",
    "Edicao",     "Mapa",       "Comportamento", "Castas",    "Historico",   "Info",
    "Status",     "Ajuda",      "Quintal",       "Casa",      "Estrategico", "Grafico",
    "Superficie", "NinhoPreto", "NinhoVermelho", "AutoTrack", "Musica",      "Efeitos",
    "Eventos",    "Mensagens",  "Silly",         "Pausa",     "Lenta",       "Normal",
    "Rapida",     "Ultra"};

constexpr std::string_view nome_log(ComandoMenu c) {
  return NOMES_LOG_COMANDOS[static_cast<std::size_t>(c)];
}

// The option flag (OptionStates index) a command flips: AutoTrack .. Silly give 0 .. 5.
constexpr std::optional<std::size_t> indice_preferencia(ComandoMenu c) {
  const auto k = static_cast<std::size_t>(c);
  const auto primeiro = static_cast<std::size_t>(ComandoMenu::AutoTrack);
  const auto ultimo = static_cast<std::size_t>(ComandoMenu::Silly);
  if (k < primeiro || k > ultimo) return std::nullopt;
  return k - primeiro;
}

}  // namespace engine::core::barra_menus
