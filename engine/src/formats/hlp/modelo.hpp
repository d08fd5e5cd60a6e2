#pragma once
// The parsed help file: its title, fonts and topics, the three ways to reach a topic (context
// numbers of |CTXOMAP, topic numbers of |TOMAP, topic positions), and the keywords of
// |KWBTREE/|KWDATA.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/base.hpp"
#include "formats/bytes.hpp"
#include "formats/hlp/hlp.hpp"
#include "formats/hlp/topicos.hpp"

namespace engine::formats::hlp {

struct ArquivoHlp {
  std::string titulo;
  std::vector<FonteHlp> fontes;
  std::vector<TopicoHlp> topicos;                                   // positions strictly increasing
  std::unordered_map<std::uint32_t, std::uint32_t> mapa_contextos;  // context -> position
  std::vector<std::uint32_t> mapa_topicos;                          // topic number -> position
  std::unordered_map<std::uint32_t, std::size_t> indice_posicoes;   // position -> topic index

  // The whole file, kept so that internal files are handed out as views into it.
  Bytes dados;
  Diretorio diretorio;

  // The data of the named internal file as a view into `bytes`, or
  // "internal file {name} does not exist", "HLP truncated" or "{name} truncated".
  static Resultado<Span> arquivo_interno(Span bytes, const Diretorio& diretorio,
                                         std::string_view nome);
  // The same over this file's own bytes and directory.
  Resultado<Span> arquivo_interno(std::string_view nome) const;

  // Each topic's position to its index; of equal positions the later topic wins.
  static std::unordered_map<std::uint32_t, std::size_t> indexar_posicoes(
      const std::vector<TopicoHlp>& topicos);

  // The topic that starts at `posicao`, else the last one starting before it; none before the
  // first topic.
  std::optional<std::size_t> topico_da_posicao(std::uint32_t posicao) const;
  std::optional<std::size_t> topico_do_contexto(std::uint32_t contexto) const;
  std::optional<std::size_t> topico_do_numero(std::uint32_t numero) const;
};

// A keyword's topic positions: a checked view of its u32 values in |KWDATA, valid while the bytes
// of the file it was read from live. Keywords that share positions share the bytes.
class PosicoesHlp {
 public:
  PosicoesHlp() = default;
  explicit PosicoesHlp(Span valores) : valores_(valores) {}

  std::size_t size() const { return valores_.size() / 4; }
  bool empty() const { return size() == 0; }
  std::uint32_t operator[](std::size_t i) const { return *u32le(valores_, 4 * std::uint64_t{i}); }

  class Iterador {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::uint32_t;
    using difference_type = std::ptrdiff_t;
    Iterador() = default;
    Iterador(const PosicoesHlp* p, std::size_t i) : p_(p), i_(i) {}
    std::uint32_t operator*() const { return (*p_)[i_]; }
    Iterador& operator++() {
      ++i_;
      return *this;
    }
    Iterador operator++(int) {
      Iterador a = *this;
      ++i_;
      return a;
    }
    friend bool operator==(const Iterador& a, const Iterador& b) { return a.i_ == b.i_; }

   private:
    const PosicoesHlp* p_ = nullptr;
    std::size_t i_ = 0;
  };
  Iterador begin() const { return {this, 0}; }
  Iterador end() const { return {this, size()}; }

  std::vector<std::uint32_t> copia() const { return {begin(), end()}; }

 private:
  Span valores_;
};

struct PalavraChaveHlp {
  std::string palavra;  // UTF-8, stored as Latin-1
  PosicoesHlp posicoes;
};

// The whole file read: container, |SYSTEM, phrases, fonts, topics, the position index, |CTXOMAP
// and |TOMAP. The bytes pass to the result.
Resultado<ArquivoHlp> abrir(Bytes bytes);

// The keywords in the order of their tree's leaves; none without |KWBTREE or |KWDATA. The leaf
// chain stops at a page already read, and a page's entries are read within the page.
Resultado<std::vector<PalavraChaveHlp>> ler_palavras_chave(const ArquivoHlp& arquivo);

}  // namespace engine::formats::hlp
