#pragma once
// The help runtime: the configuration, the parsed help file with its pictures in the screen
// palette and its keywords, and the navigation state (current topic, scroll, back stack, history,
// what is open over the help window). Built on the first request for help and kept for the rest
// of the session; the help windows' layout, drawing and input read and change it.
// pending: the session's help request (help mode and its help key) loads it, places its window
// and asks it for contexts; the help windows draw it and route input to it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "core/ajuda/config.hpp"
#include "formats/hlp/modelo.hpp"
#include "formats/paleta.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::core::ajuda {

using formats::paleta::Rgb;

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

 private:
  void registrar_no_historico(std::size_t t);
};

}  // namespace engine::core::ajuda
