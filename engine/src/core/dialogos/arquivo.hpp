#pragma once
// The open and save file dialog, an imitation of the Windows 3.1 common dialog: its state, the
// current folder with its saved games, folder rows and drives, the name field, the input that
// drives it and its drawing. Before it answers with a path it checks the path and, when loading
// or saving would fail or overwrite, shows a message box over itself instead.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/campo_texto.hpp"
#include "core/dialogos/caixa.hpp"
#include "core/dialogos/config.hpp"
#include "core/dialogos/listagem.hpp"
#include "core/dialogos/plataforma.hpp"
#include "core/interface.hpp"
#include "formats/fonte.hpp"
#include "formats/quadro.hpp"

namespace engine::core::dialogos {

inline constexpr std::uint8_t kModoAbrir = 0;
inline constexpr std::uint8_t kModoSalvar = 1;

// `lista_aberta`.
inline constexpr std::uint8_t kListaTipo = 0;
inline constexpr std::uint8_t kListaUnidades = 1;
inline constexpr std::uint8_t kNenhumaLista = 2;

// `arrasto`.
inline constexpr std::uint8_t kArrastoMover = 0;
inline constexpr std::uint8_t kArrastoPolegar = 1;
inline constexpr std::uint8_t kArrastoRepetir = 2;
inline constexpr std::uint8_t kArrastoTexto = 3;
inline constexpr std::uint8_t kSemArrasto = 255;

// The scroll bars: `arrasto_lista` and the lists of `GeometriaRolagem`.
inline constexpr std::uint8_t kListaArquivos = 0;
inline constexpr std::uint8_t kListaPastas = 1;
inline constexpr std::uint8_t kListaAberta = 2;

// One row of the folder list, built anew whenever it is needed.
struct EntradaPasta {
  std::string nome;  // lower case
  std::filesystem::path destino;
  std::uint64_t nivel = 0;
  bool aberta = false;  // a level of the current path
  friend bool operator==(const EntradaPasta&, const EntradaPasta&) = default;
};

struct RespostaArquivo {
  enum class Tipo : std::uint8_t { Nada, Cancelar, Escolhido };
  Tipo tipo = Tipo::Nada;
  std::filesystem::path caminho;  // with Escolhido

  static RespostaArquivo nada() { return {}; }
  static RespostaArquivo cancelar() { return {Tipo::Cancelar, {}}; }
  static RespostaArquivo escolhido(std::filesystem::path p) {
    return {Tipo::Escolhido, std::move(p)};
  }
  friend bool operator==(const RespostaArquivo&, const RespostaArquivo&) = default;
};

// One vertical scroll bar, in the dialog's configured coordinates.
struct GeometriaRolagem {
  std::int16_t topo = 0;
  std::int16_t fundo = 0;
  std::int16_t direita = 0;
  std::uint64_t linhas = 0;
  std::uint64_t posicao = 0;
  std::uint64_t contagem = 0;
  std::int16_t largura = 0;

  std::uint64_t maximo() const { return contagem > linhas ? contagem - linhas : 0; }
  std::int16_t a() const;        // last row of the up arrow
  std::int16_t b() const;        // first row of the down arrow
  std::int16_t viagem() const;   // T
  std::int64_t polegar() const;  // top row of the thumb (maximum above 0)
  friend bool operator==(const GeometriaRolagem&, const GeometriaRolagem&) = default;
};

// A message box over the dialog; with `substituir` it asks whether to replace that file.
struct AvisoArquivo {
  CaixaMensagem caixa;
  std::optional<std::filesystem::path> substituir;
  friend bool operator==(const AvisoArquivo&, const AvisoArquivo&) = default;
};

struct DialogoArquivo {
  std::optional<std::size_t> selecao_arquivo;
  std::optional<std::size_t> selecao_pasta;
  std::filesystem::path pasta_atual;
  controles::CampoTexto campo_nome;
  std::vector<ArquivoSave> arquivos;  // shown lower case, chosen by their real names
  std::vector<Unidade> lista_unidades;
  std::uint64_t destaque_lista = 0;
  std::uint64_t topo_lista = 0;
  std::uint8_t lista_aberta = kNenhumaLista;
  std::uint64_t topo_arquivos = 0;
  std::uint64_t topo_pastas = 0;
  std::uint64_t unidade_atual = 0;
  std::uint8_t arrasto = kSemArrasto;
  std::uint8_t arrasto_lista = 0;
  std::int32_t arrasto_a = 0;
  std::int64_t arrasto_b = 0;  // a pointer y, or milliseconds left
  std::int32_t arrasto_x = 0;
  std::int32_t arrasto_y = 0;
  std::int16_t deslocamento_x = 0;
  std::int16_t deslocamento_y = 0;
  std::uint8_t modo = kModoAbrir;
  bool caixa_marcada = false;
  std::uint8_t foco = 0;
  std::optional<AvisoArquivo> aviso;
  ConfigDialogos config;
  const Plataforma* plataforma = &plataforma_do_sistema();

  // The drives of the platform, then `novo`.
  static DialogoArquivo abrir(std::filesystem::path pasta, std::uint8_t modo, ConfigDialogos config,
                              const Plataforma& plataforma = plataforma_do_sistema());
  static DialogoArquivo novo(std::filesystem::path pasta, std::uint8_t modo,
                             std::vector<Unidade> unidades, ConfigDialogos config,
                             const Plataforma& plataforma = plataforma_do_sistema());

  // Folders and names.
  void mudar_pasta(std::filesystem::path pasta, std::string_view padrao);
  std::vector<EntradaPasta> lista_pastas() const;
  void abrir_pasta(std::size_t indice, std::string_view padrao);
  // What OK and Return mean for the name field: a folder entered (Nada), or the path it names.
  RespostaArquivo aceitar_nome(std::string_view padrao);
  void selecionar_unidade(std::size_t indice, std::string_view padrao);
  void selecionar_arquivo(std::size_t indice, std::int16_t altura_lista, std::int16_t altura_item);
  void selecionar_pasta(std::size_t indice, std::int16_t altura_lista, std::int16_t altura_item);

  // Input; points in screen coordinates.
  RespostaArquivo botao_pressionado(const interface::Interface& interface, std::int32_t x,
                                    std::int32_t y, bool duplo, bool shift);
  bool mover_mouse(const interface::Interface& interface, std::int32_t x, std::int32_t y);
  bool botao_solto(const interface::Interface& interface);
  bool roda(std::int32_t x, std::int32_t y, std::int64_t passos);
  bool repetir(std::uint64_t decorrido_ms);
  RespostaArquivo tecla(std::string_view nome, bool shift, bool ctrl, bool alt);
  void texto(std::string_view texto);

  // Points here are in the configured frame (the drag offset already subtracted).
  std::optional<GeometriaRolagem> geometria_rolagem(std::uint8_t lista) const;
  std::optional<std::uint8_t> barra_no_ponto(std::int32_t x, std::int32_t y) const;
  void clique_rolagem(std::uint8_t lista, std::int32_t y);
  std::size_t indice_no_ponteiro(const interface::Interface& interface, std::int32_t x) const;

  // The screen x of a position of the name text.
  std::int64_t x_do_cursor(std::size_t indice, const formats::fonte::Fonte& fonte) const;
  // Draws over the composed screen (the whole surface), then any message box on top.
  void desenhar(formats::quadro::Quadro& quadro, const interface::Interface& interface) const;

  // The answer to give for a chosen path: the path itself, or a message box shown instead
  // (not found, read-only, or the question whether to replace an existing file).
  RespostaArquivo verificar_escolha(RespostaArquivo resposta);

 private:
  void abrir_lista(std::uint8_t qual);
  void manter_visivel(std::uint64_t linha);
  void guardar_posicao(std::uint8_t lista, std::uint64_t posicao);
  bool passo_repeticao();
  void selecionar_tudo();
  void mostrar_aviso(std::string texto, std::optional<std::filesystem::path> substituir);
  RespostaArquivo responder_aviso(std::optional<std::uint64_t> botao);
};

// The text followed by "\".
std::filesystem::path caminho_com_barra(std::string_view texto);
// max((altura - 2) / altura_item, 1) in 16-bit arithmetic.
std::uint64_t linhas_visiveis(std::int16_t altura, std::int16_t altura_item);
// The character after the first "&", "A" to "Z" folded to lower case.
std::optional<char32_t> letra_mnemonica(std::string_view texto);
// A drive picture (`disco` when `fixa`, else `disquete`) of `icones_unidade` at (x, y).
void desenhar_icone_unidade(formats::quadro::Quadro& quadro, const Cores& cores,
                            const ConfigDialogoArquivo& config, bool fixa, std::int32_t x,
                            std::int32_t y);

}  // namespace engine::core::dialogos
