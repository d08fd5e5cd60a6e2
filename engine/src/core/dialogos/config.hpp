#pragma once
// dialogos.json: the fonts, colours, geometry and texts of the message boxes and of the open and
// save file dialog, and its loader, which aligns the file dialog to the driver's x grid.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::dialogos {

inline constexpr std::string_view ARQUIVO_DIALOGOS = "dialogos.json";

// Palette indices of both kinds of dialog.
struct Cores {
  std::uint8_t linha = 0;
  std::uint8_t fundo = 0;
  std::uint8_t titulo = 0;
  std::uint8_t texto_titulo = 0;
  std::uint8_t caixa_sistema = 0;
  std::uint8_t texto = 0;
  std::uint8_t claro = 0;
  std::uint8_t escuro = 0;
  std::uint8_t botao = 0;
  std::uint8_t campo = 0;
  std::uint8_t selecao = 0;
  std::uint8_t texto_selecao = 0;
  std::uint8_t desabilitado = 0;
  std::uint8_t moldura = 0;
  std::uint8_t icone = 0;
  std::uint8_t icone_informacao = 0;
  std::uint8_t pasta = 0;
  std::optional<std::uint8_t> foco_selecao;

  static Resultado<Cores> ler_json(const json::Json& valor);
  friend bool operator==(const Cores&, const Cores&) = default;
};

// A message box's frame: borders left, top, right, bottom and the title bar's inset.
struct EstiloCaixa {
  std::array<std::int16_t, 4> borda{};
  std::int16_t margem_titulo = 0;
  std::optional<std::array<std::int16_t, 2>> centro;  // read and kept, not used

  static Resultado<EstiloCaixa> ler_json(const json::Json& valor);
  friend bool operator==(const EstiloCaixa&, const EstiloCaixa&) = default;
};

// The button row of a box with `quantidade` buttons: its width and each slot's x offset.
// Written as [quantidade, largura, [offsets...]].
struct GrupoBotoes {
  std::uint64_t quantidade = 0;
  std::int16_t largura = 0;
  std::vector<std::int16_t> deslocamentos;
  friend bool operator==(const GrupoBotoes&, const GrupoBotoes&) = default;
};

struct ConfigCaixaMensagem {
  std::vector<std::uint64_t> fontes;
  std::vector<EstiloCaixa> estilos;
  std::int16_t altura_titulo = 0;
  std::int16_t icone_x = 0;
  std::int16_t icone_abaixo_titulo = 0;
  std::int16_t lado_icone = 0;
  std::int16_t texto_x = 0;
  std::int16_t margem_direita = 0;
  std::int16_t altura_linha = 0;
  std::int16_t folga_botoes = 0;
  std::int16_t margem_baixo = 0;
  std::array<std::int16_t, 2> botao{};  // width, height
  std::vector<GrupoBotoes> grupos_botoes;
  std::string titulo_load;
  std::string pergunta_load;
  std::optional<std::string> titulo_quit;
  std::string titulo_mensagem;
  std::string salvo;
  std::string sim;
  std::string nao;
  std::string cancelar;
  std::string ok;
  std::uint64_t padrao_load = 0;

  static Resultado<ConfigCaixaMensagem> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigCaixaMensagem&, const ConfigCaixaMensagem&) = default;
};

// A rectangle of the file dialog, [x, y, largura, altura] in screen pixels.
struct Area {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t largura = 0;
  std::int16_t altura = 0;
  friend bool operator==(const Area&, const Area&) = default;
};

// A point, [x, y].
struct Ponto {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const Ponto&, const Ponto&) = default;
};

// A static text with its top-left point, [texto, [x, y]].
struct Rotulo {
  std::string texto;
  Ponto ponto;
  friend bool operator==(const Rotulo&, const Rotulo&) = default;
};

// The file dialog's tuning; every key may be left out.
struct ControlesArquivo {
  std::int16_t tipo_altura_item = 13;
  std::uint64_t tipo_visiveis = 7;
  std::int16_t unidades_altura_item = 16;
  std::uint64_t unidades_visiveis = 5;
  Ponto unidade_icone{5, 3};
  std::int16_t unidade_texto = 27;
  Ponto unidade_icone_fechada{7, 6};
  std::int16_t unidade_texto_fechada = 28;
  std::map<std::string, std::vector<std::string>> icones_unidade;
  std::uint64_t limite_nome = 127;
  std::array<std::uint32_t, 2> repeticao_ms{400, 50};
  std::uint64_t linhas_roda = 3;

  static ControlesArquivo padrao() { return {}; }
  static Resultado<ControlesArquivo> ler_json(const json::Json& valor);
  friend bool operator==(const ControlesArquivo&, const ControlesArquivo&) = default;
};

struct ConfigDialogoArquivo {
  std::vector<std::uint64_t> fontes;
  Area externo;
  std::array<std::int16_t, 4> moldura{};  // insets left, top, right, bottom
  std::int16_t altura_titulo = 0;
  std::string titulo_abrir;
  std::string titulo_salvar;
  Area campo;
  Area lista;
  Area pastas;
  Area tipo;
  Area unidades;
  Area ok;
  Area cancelar;
  std::int16_t largura_rolagem = 0;
  std::int16_t altura_item = 0;
  std::int16_t altura_item_pasta = 0;
  std::vector<Rotulo> rotulos_abrir;
  std::vector<Rotulo> rotulos_salvar;
  std::string texto_tipo;
  std::string texto_unidade;
  std::string texto_ok;
  std::string texto_cancelar;
  Rotulo somente_leitura;
  std::string campo_inicial;
  Ponto caminho;
  std::int16_t recuo_pasta = 0;
  std::int16_t texto_pasta = 0;
  ControlesArquivo controles;

  // Also refuses a row height below 1 ("altura_item must be at least 1"): each one divides.
  static Resultado<ConfigDialogoArquivo> ler_json(const json::Json& valor);
  // The checks `ler_json` adds to the declared reading; `onde` prefixes the field's name.
  Resultado<void> verificar(std::string_view onde) const;
  // Moves the dialog's x and every x that follows it by `dx` (16-bit wrap).
  void mover_x(std::int16_t dx);
  friend bool operator==(const ConfigDialogoArquivo&, const ConfigDialogoArquivo&) = default;
};

struct ConfigDialogos {
  std::int16_t topo_na_tela = 38;  // kept; nothing depends on it
  std::vector<std::uint64_t> fontes_titulo;
  Cores cores;
  ConfigCaixaMensagem caixa_mensagem;
  ConfigDialogoArquivo arquivo;

  static Resultado<ConfigDialogos> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigDialogos&, const ConfigDialogos&) = default;
};

// dialogos.json with the mods' overlays ("{description}: {message}" on a reading error), the file
// dialog then moved to the x grid of the driver profile that resolucao.json names, when there is
// that file.
Resultado<ConfigDialogos> carregar_config(const recursos::Recursos& recursos);

}  // namespace engine::core::dialogos

template <>
struct engine::json::Leitor<engine::core::dialogos::Area> {
  static Leitura<engine::core::dialogos::Area> ler(const Json& valor);
  static std::string esperado() { return "an array of length 4"; }
};

template <>
struct engine::json::Leitor<engine::core::dialogos::Ponto> {
  static Leitura<engine::core::dialogos::Ponto> ler(const Json& valor);
  static std::string esperado() { return "an array of length 2"; }
};

template <>
struct engine::json::Leitor<engine::core::dialogos::Rotulo> {
  static Leitura<engine::core::dialogos::Rotulo> ler(const Json& valor);
  static std::string esperado() { return "a tuple of size 2"; }
};

template <>
struct engine::json::Leitor<engine::core::dialogos::GrupoBotoes> {
  static Leitura<engine::core::dialogos::GrupoBotoes> ler(const Json& valor);
  static std::string esperado() { return "a tuple of size 3"; }
};
