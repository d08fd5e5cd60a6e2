#pragma once
// |TOPIC: the chain of records (topic headers and text records) read into topics, paragraphs and
// runs, with the phrase compression of the text expanded. A hostile file costs work linear in its
// bytes: records may not overlap, expansion stops at each record's declared length and the whole
// file's text at a bound proportional to its size, and paragraphs of one record share one tab list.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"
#include "formats/hlp/hlp.hpp"

namespace engine::formats::hlp {

struct ArquivoHlp;

inline constexpr std::uint64_t kTamanhoBlocoTopico = 2048;
inline constexpr std::uint64_t kCabecalhoBlocoTopico = 12;
inline constexpr std::uint64_t kTamanhoTopicLink = 21;

// The text of all records together may grow to this many times the file's size, plus
// `kFolgaTexto`; past it the file is refused ("help text too large").
inline constexpr std::uint64_t kFatorTexto = 64;
inline constexpr std::uint64_t kFolgaTexto = std::uint64_t{1} << 20;

enum class AlinhamentoHlp : std::uint8_t { Esquerda = 0, Direita = 1, Centro = 2 };

// The target of a hotspot: a topic number (an index into `ArquivoHlp::mapa_topicos`).
struct DestinoHlp {
  std::uint32_t topico = 0;
  bool popup = false;

  friend bool operator==(const DestinoHlp&, const DestinoHlp&) = default;
};

struct TrechoTexto {
  Bytes texto;  // 8-bit text of the help file's code page, never empty
  std::uint16_t fonte = 0;
  std::optional<DestinoHlp> destino;

  friend bool operator==(const TrechoTexto&, const TrechoTexto&) = default;
};

struct TrechoQuebraLinha {
  friend bool operator==(const TrechoQuebraLinha&, const TrechoQuebraLinha&) = default;
};

struct TrechoTabulacao {
  friend bool operator==(const TrechoTabulacao&, const TrechoTabulacao&) = default;
};

struct TrechoImagem {
  std::uint16_t numero = 0;  // the internal file "bm<numero>"
  std::uint8_t comando = 0;  // 0x86 in the line, 0x87 at the left margin, 0x88 at the right
  std::optional<DestinoHlp> destino;

  friend bool operator==(const TrechoImagem&, const TrechoImagem&) = default;
};

// A run of a paragraph.
using TrechoHlp = std::variant<TrechoTexto, TrechoQuebraLinha, TrechoTabulacao, TrechoImagem>;

// The tab stops of a text record, shared by all the paragraphs the record holds.
class TabulacoesHlp {
 public:
  TabulacoesHlp() = default;
  explicit TabulacoesHlp(std::vector<std::uint16_t> paradas);

  std::span<const std::uint16_t> paradas() const;
  std::size_t size() const { return paradas().size(); }
  bool empty() const { return paradas().empty(); }
  std::uint16_t operator[](std::size_t i) const { return paradas()[i]; }
  auto begin() const { return paradas().begin(); }
  auto end() const { return paradas().end(); }

  friend bool operator==(const TabulacoesHlp& a, const TabulacoesHlp& b);

 private:
  std::shared_ptr<const std::vector<std::uint16_t>> paradas_;
};

struct ParagrafoHlp {
  TabulacoesHlp tabulacoes;
  std::vector<TrechoHlp> trechos;
  // As stored in the help file, 0 when absent.
  std::int16_t espaco_acima = 0;
  std::int16_t espaco_abaixo = 0;
  std::int16_t espaco_linhas = 0;
  std::int16_t recuo_esquerdo = 0;
  std::int16_t recuo_direito = 0;
  std::int16_t recuo_primeira_linha = 0;
  std::uint16_t fonte = 0;  // the font current when the paragraph was closed
  AlinhamentoHlp alinhamento = AlinhamentoHlp::Esquerda;

  friend bool operator==(const ParagrafoHlp&, const ParagrafoHlp&) = default;
};

struct TopicoHlp {
  std::string titulo_completo;
  std::string titulo;  // before "(id=", trailing white space removed
  std::vector<ParagrafoHlp> paragrafos;
  std::optional<std::int32_t> anterior;  // browse topic numbers
  std::optional<std::int32_t> seguinte;
  std::uint32_t posicao = 0;  // of the header's record in |TOPIC

  friend bool operator==(const TopicoHlp&, const TopicoHlp&) = default;
};

// Up to `n` bytes of |TOPIC from `posicao`, block headers left out; fewer at the end of the data.
Bytes ler_do_topico(Span dados, std::uint64_t posicao, std::uint64_t n);

// Compressed text expanded with the phrase table, stopping once `limite` bytes are out.
Bytes expandir_frases(Span comprimido, const TabelaFrases& frases, std::uint64_t limite);

// The title shown for a topic's full title: the part before "(id=" with trailing white space
// removed, or the whole title when it has no "(id=".
std::string titulo_visivel(const std::string& titulo_completo);

// Every topic of |TOPIC in chain order, their positions strictly increasing.
Resultado<std::vector<TopicoHlp>> ler_topicos(const ArquivoHlp& arquivo,
                                              const TabelaFrases& frases);

}  // namespace engine::formats::hlp
