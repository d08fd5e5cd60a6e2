#pragma once
// The options of one run, read from the command line.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "acao.hpp"
#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "core/paleta.hpp"
#include "escolha.hpp"
#include "idiomas/idiomas.hpp"
#include "som/config.hpp"
#include "video/config.hpp"

namespace programa {

namespace fs = std::filesystem;

struct OpcoesSom {
  std::optional<fs::path> soundfont;
  std::optional<fs::path> exportar_som;
  std::optional<std::uint16_t> exportar_musica;
  bool sem_som = false;
  std::optional<TipoSintetizador> sintetizador;
  friend bool operator==(const OpcoesSom&, const OpcoesSom&) = default;
};

// The scripted inputs of the dialog an automated run opens.
struct CliqueDialogo {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool duplo = false;
  friend bool operator==(const CliqueDialogo&, const CliqueDialogo&) = default;
};
struct ArrastarDialogo {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = 0;
  std::int32_t y1 = 0;
  bool solto = false;
  friend bool operator==(const ArrastarDialogo&, const ArrastarDialogo&) = default;
};
struct TeclaDialogo {
  std::string nome;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend bool operator==(const TeclaDialogo&, const TeclaDialogo&) = default;
};
struct DigitarDialogo {
  std::string texto;
  friend bool operator==(const DigitarDialogo&, const DigitarDialogo&) = default;
};
using AcaoDialogo = std::variant<CliqueDialogo, ArrastarDialogo, TeclaDialogo, DigitarDialogo>;

struct Opcoes {
  fs::path jogo;
  fs::path dados;
  fs::path mods;
  std::vector<std::string> mods_desligados;
  std::optional<std::string> idioma;
  bool novo_jogo = false;
  engine::Escolha tipo = engine::Escolha::rapido;
  std::optional<std::uint32_t> semente;
  std::optional<fs::path> save;
  std::optional<Tamanho> resolucao;
  std::optional<std::uint32_t> escala;
  std::optional<Tamanho> janela;
  std::optional<bool> moldura;
  std::optional<bool> substituir_moldura_do_sistema;
  std::optional<std::string> perfil_driver;
  ConfigVideo video;
  std::optional<engine::core::paleta::ResolucaoValidada> resolucao_validada;
  std::optional<std::string> velocidades;
  std::optional<std::string> sem_foco;
  std::optional<fs::path> preferencias;
  bool sem_preferencias = false;
  std::optional<fs::path> win_ini;
  OpcoesSom som;
  std::optional<std::uint64_t> ticks;
  std::optional<std::uint64_t> avancar_ms;
  std::optional<std::uint64_t> sair_apos_ms;
  std::optional<std::uint64_t> marcar;
  std::uint64_t fechar_avisos = 0;
  std::uint32_t mini_mapa = 0;
  std::optional<std::uint16_t> janela_mapa;
  std::optional<std::int16_t> quintal;
  std::optional<std::pair<std::int32_t, std::int32_t>> examinar;
  bool exame_ja_aberto = false;
  bool trilhas = false;
  std::optional<std::string> menu;
  std::optional<std::string> dialogo;
  std::vector<Acao> acoes;
  std::vector<std::uint16_t> botoes;
  std::vector<std::uint64_t> historico;
  std::vector<AcaoDialogo> acoes_dialogo;
  std::optional<fs::path> exportar_tela_jogo;
  std::optional<fs::path> exportar_telas;
  std::optional<fs::path> capturar_janela;
  std::optional<fs::path> salvar;

  // `semente`, else the clock's milliseconds since 1970 (low 32 bits; 0 before 1970).
  static std::uint32_t semente_da_partida(const Opcoes& opcoes,
                                          std::chrono::system_clock::time_point agora);
};

}  // namespace programa

namespace programa::opcoes {

// The next argument, if any (the sound options take their value through it).
using ProximoArgumento = std::function<std::optional<std::string>()>;

enum class Reconhecida : std::uint8_t { sim, nao };

// The arguments without the program name and without the entry's own options.
// Messages are in the active language (`engine::idiomas::atual`).
engine::Resultado<Opcoes> ler_argumentos(const std::vector<std::string>& argumentos);
// The folder holding `data`: beside the program, the working folder, then up to three levels
// above the program's folder; the working folder (or ".") when none has it.
fs::path pasta_de_dados();
// The same search from a given program folder and working folder (none: unknown).
fs::path pasta_de_dados_de(const std::optional<fs::path>& programa,
                           const std::optional<fs::path>& trabalho);
// `MYRKOL_DIR` when set (even empty), else base/Myrkol-T/Kelvo/BRESKO.
fs::path pasta_do_jogo_padrao(const fs::path& base);
fs::path resolver_caminho(const fs::path& caminho, const fs::path& base);
engine::Resultado<Tamanho> ler_tamanho(std::string_view opcao, std::string_view valor,
                                       const engine::idiomas::Idioma& idioma);
engine::Resultado<std::string> ler_escolha(std::string_view opcao, std::string_view valor,
                                           std::string_view valido1, std::string_view valido2,
                                           const engine::idiomas::Idioma& idioma);
engine::Resultado<Reconhecida> ler_opcoes_som(OpcoesSom& som, std::string_view argumento,
                                              const ProximoArgumento& proximo);
// The override of partida.json for the pace options, if any.
std::optional<engine::json::Json> ler_ritmo(const std::optional<std::string>& velocidades,
                                            const std::optional<std::string>& sem_foco);

}  // namespace programa::opcoes
