#pragma once
// The help runtime: the configuration, the parsed help file with its pictures in the screen
// palette and its keywords, and the navigation state (current topic, scroll, back stack, history,
// what is open over the help window). Built on the first request for help and kept for the rest
// of the session. The help window's geometry and hit tests, its drawing, its mouse and keys and
// the search dialog read and change it; nothing of them is kept between frames.
// The session's help request (help mode and its help key) loads it, places its window
// and asks it for contexts; the session's composition draws it (`desenhar`) and its main loop
// routes the mouse (`contem_ponto`, `parte_no_ponto`, `clique`, the wheel as `rolar`) and keys
// (`tecla`) to it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "core/ajuda/config.hpp"
#include "core/ajuda/fontes.hpp"
#include "core/ajuda/linhas.hpp"
#include "formats/hlp/modelo.hpp"
#include "formats/paleta.hpp"
#include "formats/quadro.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::ajuda {

using formats::paleta::Rgb;
using formats::quadro::Quadro;

// What a press or a key did: not the help's (the session passes it on), handled, or close the
// help.
inline constexpr std::uint8_t kNaoEDaAjuda = 0;
inline constexpr std::uint8_t kTratado = 1;
inline constexpr std::uint8_t kFecharAjuda = 2;

// Entries kept by the history without `janelas`.
inline constexpr std::uint64_t kLimiteHistoricoPadrao = 40;

// A help picture in the screen palette.
struct ImagemAjuda {
  std::uint32_t largura = 0;
  std::uint32_t altura = 0;
  Bytes pixels;  // palette indices, row after row from the top

  friend bool operator==(const ImagemAjuda&, const ImagemAjuda&) = default;
};

// The search dialog's state while it is open.
struct EstadoBusca {
  std::string texto;
  // The topics of the keyword last shown; none until Show, and again after a change.
  std::optional<std::vector<std::size_t>> topicos;
  std::size_t palavra = 0;  // index into `palavras`
  std::size_t topo_palavras = 0;
  std::size_t topico_escolhido = 0;
  bool pode_mostrar = false;

  friend bool operator==(const EstadoBusca&, const EstadoBusca&) = default;
};

// A drop-down menu of the menu bar: index into `menus` of `janelas` and into the titles.
struct MenuAberto {
  std::size_t menu = 0;
  std::optional<std::size_t> item_destacado;
  friend bool operator==(const MenuAberto&, const MenuAberto&) = default;
};

// A pop-up topic and its screen rectangle (far edges exclusive; the shadow lies outside).
struct PopupAberto {
  std::size_t topico = 0;
  Retangulo retangulo;
  friend bool operator==(const PopupAberto&, const PopupAberto&) = default;
};

// What is open over the help window: nothing, a menu, the search dialog or a pop-up; opening one
// discards the one before.
using Aberto = std::variant<std::monostate, MenuAberto, EstadoBusca, PopupAberto>;

struct JanelaHistorico {
  static constexpr std::uint8_t kInativa = 0;
  static constexpr std::uint8_t kAtiva = 1;
  static constexpr std::uint8_t kFechada = 2;

  std::uint8_t estado = kFechada;
  std::size_t selecionado = 0;  // counted from the newest entry = 0
  std::size_t topo = 0;         // the first visible entry, same counting

  friend bool operator==(const JanelaHistorico&, const JanelaHistorico&) = default;
};

// The help of a session. Move-only: the keywords' positions are views into the help file's bytes.
//
// Every topic index in `topico`, `pilha_voltar` and `lista_historico` is a valid index of
// `arquivo_hlp.topicos`. A help file without topics has no current topic: `topico_atual` is none,
// the history is empty and the operations on the current topic do nothing.
struct Ajuda {
  ConfigAjuda config;  // `externo` is also the help window's current screen rectangle
  formats::hlp::ArquivoHlp arquivo_hlp;
  std::vector<std::size_t> pilha_voltar;  // the most recent last
  std::vector<formats::hlp::PalavraChaveHlp> palavras;
  std::deque<std::size_t> lista_historico;  // oldest first, repeats kept
  Aberto aberto;
  JanelaHistorico janela_historico;
  std::map<std::uint16_t, ImagemAjuda> imagens;  // every picture a topic uses
  std::size_t topico = 0;
  std::int32_t rolagem = 0;               // pixels; 0 shows the first line at the top
  std::optional<Par> tamanho_tela;        // width, height, as the session gives them
  std::optional<Quarteto> posicao_salva;  // left, top, width, height from WIN.INI
  bool maximizada = false;
  bool ativa = true;

  Ajuda() = default;
  Ajuda(const Ajuda&) = delete;
  Ajuda& operator=(const Ajuda&) = delete;
  Ajuda(Ajuda&&) = default;
  Ajuda& operator=(Ajuda&&) = default;
  ~Ajuda() = default;

  // ajuda.json, the help file it names (a mod's copy first), then `montar`. The first failure is
  // returned unchanged and nothing of the help is kept.
  static Resultado<Ajuda> carregar(const recursos::Recursos& recursos, std::span<const Rgb> paleta);
  // Reads every picture a topic uses (each once, mapped to `paleta`) and the keywords, and starts
  // at the contents topic (topic 0 when `contexto_indice` is not in the file).
  static Resultado<Ajuda> montar(ConfigAjuda config, formats::hlp::ArquivoHlp arquivo_hlp,
                                 std::span<const Rgb> paleta);

  // None without topics.
  const formats::hlp::TopicoHlp* topico_atual() const;
  // Entries the history keeps: `maximo` of the history window (0 counts as 1), else 40.
  std::uint64_t limite_historico() const;

  // The topic of context `contexto` made current, the back stack emptied and whatever was open
  // closed; false, changing nothing, when the file does not map the context.
  bool ir_para_contexto(std::uint32_t contexto);
  bool ir_para_indice();
  void executar_botao(AcaoBotao acao);
  // The jump rule: the current topic onto the back stack (unless it is `t`), `t` current and
  // recorded in the history. An index outside the topics does nothing.
  void saltar_para(std::size_t t);
  // With `posicao_padrao`, the help window takes its screen area from the screen's size.
  void definir_area(std::int16_t largura, std::int16_t altura);

  // --- Geometry and hit tests. Screen coordinates; rectangles exclude their far edges. Sums are
  // worked out in 64 bits and kept within 16.

  struct TituloMenu {
    Retangulo retangulo;
    std::size_t linha = 0;                // the menu bar's row, from 0
    std::int16_t deslocamento_texto = 0;  // from the title's left edge to its text
    friend bool operator==(const TituloMenu&, const TituloMenu&) = default;
  };
  struct MenuSuspenso {
    Retangulo menu;
    std::vector<Retangulo> itens;
    friend bool operator==(const MenuSuspenso&, const MenuSuspenso&) = default;
  };
  struct LinhasDoTopico {
    std::vector<LinhaAjuda> linhas;
    bool com_barra = false;  // the text is taller than its area: laid out beside a scroll bar
  };

  // One entry per title of `menu`, placed left to right, a title that does not fit starting the
  // next row.
  std::vector<TituloMenu> titulos_do_menu() const;
  Retangulo retangulo_barra_menu() const;
  // None without `janelas`, without a `menus` entry `indice` or without that title.
  std::optional<MenuSuspenso> menu_suspenso(std::size_t indice) const;
  std::int64_t botoes_por_linha() const;
  std::int64_t linhas_de_botoes() const;
  // Button i's cell of the button row.
  Retangulo celula_botao(std::size_t i) const;
  // Where the topic's text starts, never below the frame's inner bottom.
  std::int64_t topo_texto() const;
  std::int64_t altura_visivel() const;
  std::int64_t largura_texto() const;
  // The current topic laid out for the text area (again, narrower, when it needs a scroll bar).
  LinhasDoTopico linhas_do_topico(FontesJogo fontes_jogo) const;
  // Scrolls by `n` pixels (down when positive), held between the top and the last position that
  // still fills the text area.
  void rolar(FontesJogo fontes_jogo, std::int64_t n);
  Retangulo retangulo_barra_rolagem() const;
  std::int32_t rolagem_maxima(std::span<const LinhaAjuda> linhas) const;
  // A saved WIN.INI placement, else a fraction of the screen, else the configured rectangle.
  Retangulo retangulo_historico() const;
  // The search dialog's rectangle on the screen, its inclusive far edges made exclusive.
  Retangulo retangulo_busca() const;
  // The window or a part floating over it.
  bool contem_ponto(std::int32_t x, std::int32_t y) const;
  // An open drop-down menu, search dialog or pop-up, or the history window; never without
  // `janelas`.
  bool parte_no_ponto(std::int32_t x, std::int32_t y) const;

  // --- Drawing. Nothing here changes the help; the surface's clip is restored on return.

  // The window and what floats over it.
  void desenhar(Quadro& quadro, FontesJogo fontes_jogo) const;
  // Laid-out lines shifted by (dx, dy); `recorte`'s top and bottom choose the lines drawn.
  void desenhar_linhas(Quadro& quadro, FontesJogo fontes_jogo, std::span<const LinhaAjuda> linhas,
                       std::int64_t dx, std::int64_t dy, Retangulo recorte) const;
  // A raised face in the button colours.
  void face_botao(Quadro& quadro, Retangulo r) const;
  // `conteudo`, `busca` and `historico` always; `voltar` with a back stack; `anterior` and
  // `seguinte` when the current topic's browse number has a topic.
  bool botao_habilitado(AcaoBotao acao) const;

  // --- Mouse and keys: kNaoEDaAjuda, kTratado or kFecharAjuda.

  std::uint8_t clique(FontesJogo fontes_jogo, std::int32_t x, std::int32_t y, bool duplo);
  // `nome` is the SDL key name; every key is consumed.
  std::uint8_t tecla(FontesJogo fontes_jogo, std::string_view nome, bool alt, bool shift);
  void abrir_menu(std::size_t menu, bool destacar);
  // The next item in `direcao` (+1 or -1) that is not a separator, wrapping around.
  std::optional<std::size_t> item_vizinho(std::size_t menu, std::optional<std::size_t> atual,
                                          int direcao) const;
  // Closes what is open and gives the item's action.
  AcaoMenu escolher_item(std::size_t menu, std::size_t item);
  // The topic as a pop-up under the hotspot `sob`, kept on the configured screen; a jump
  // without `janelas`.
  void abrir_popup(FontesJogo fontes_jogo, std::size_t topico, Retangulo sob);
  void historico_ir();

  // --- The search dialog; each does nothing unless it is open.

  // The text, and the first keyword that starts with it (full Unicode lower-casing) selected
  // and scrolled to the top.
  void busca_definir_texto(std::string texto);
  // Lists the selected keyword's topics.
  void busca_mostrar();
  // Jumps to the chosen topic and closes the dialog.
  void busca_ir();
  // Keyword rows the list shows, at least 1.
  std::size_t busca_visiveis() const;

 private:
  void registrar_no_historico(std::size_t t);
  std::uint8_t clique_janela(FontesJogo fontes_jogo, std::int32_t x, std::int32_t y, bool duplo);
  std::uint8_t clique_menu(std::size_t m, std::int32_t x, std::int32_t y);
  void clique_busca(std::int32_t x, std::int32_t y, bool duplo);
  std::uint8_t tecla_janela(FontesJogo fontes_jogo, std::string_view nome);
  std::uint8_t tecla_menu(std::size_t m, std::string_view nome);
  void tecla_historico(std::string_view nome);
  void tecla_busca(std::string_view nome, bool alt, bool shift);
  void busca_palavra(std::size_t indice);
  void desenhar_busca(Quadro& quadro, FontesJogo fontes_jogo, const EstadoBusca& busca) const;
};

}  // namespace engine::core::ajuda
