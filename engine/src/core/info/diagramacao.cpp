#include "core/info/diagramacao.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace engine::core::info {

namespace {

using I64 = std::int64_t;

constexpr std::size_t kNenhum = std::numeric_limits<std::size_t>::max();

bool quebra_dura(std::uint8_t c) {
  return c == 0 || c == 10 || c == 13;
}
bool quebra_antes(std::uint8_t c) {
  return quebra_dura(c) || c == ' ' || c == '(' || c == '[' || c == '{';
}
bool quebra_depois(std::uint8_t c) {
  return c == '!' || c == ')' || c == ',' || c == '-' || c == '.' || c == '?' || c == ']' ||
         c == '}';
}

// The widths of every byte in both styles, measured once per walk.
struct Larguras {
  std::array<std::array<I64, 256>, 2> w{};

  explicit Larguras(const FontesTexto& fontes) {
    for (unsigned c = 0; c < 256; ++c) {
      w[0][c] = largura_caractere(fontes, static_cast<std::uint8_t>(c), false);
      w[1][c] = largura_caractere(fontes, static_cast<std::uint8_t>(c), true);
    }
  }
};

// The line-breaking walk. With `kContar` a style change only switches the style, and no pieces
// are made. The walk's state at the start of a line is its position and run index (the style
// follows from the run); when a line starts in a state seen before, the lines since repeat for
// ever, so they are copied instead of walked again.
template <bool kContar>
class Percurso {
 public:
  Percurso(const TextoEstilizado& t, I64 largura, std::uint64_t maximo, const Larguras& lg,
           std::vector<PedacoLinha>* saida)
      : t_(t),
        n_(std::min(t.visivel, t.bytes.size())),
        w_(largura),
        maximo_(maximo),
        lg_(lg),
        saida_(saida) {}

  std::uint64_t executar() {
    if (n_ == 0 || maximo_ == 0) return 0;
    if (!t_.trechos.empty()) negrito_ = t_.trechos[0].segunda_fonte;
    if constexpr (!kContar) preparar_palavras();
    for (std::uint64_t linha = 0;; ++linha) {
      if (linha == maximo_) return maximo_;
      if (const auto desde = ja_visto(linha)) return repetir(*desde, linha);
      if constexpr (!kContar) inicios_.push_back(saida_->size());
      uma_linha(linha);
      while (pos_ < n_ && byte(pos_) == ' ') ++pos_;
      if (pos_ < n_ && (byte(pos_) == 13 || byte(pos_) == 10)) ++pos_;
      if (pos_ >= n_) return linha + 1;
    }
  }

 private:
  std::uint8_t byte(std::size_t p) const { return p < n_ ? t_.bytes[p] : 0; }
  I64 largura(std::uint8_t c) const { return lg_.w[negrito_ ? 1 : 0][c]; }

  // Sums of the widths in each style and the end of the word at each position, so that the look
  // ahead at a style change costs nothing.
  void preparar_palavras() {
    if (t_.trechos.size() < 2) return;
    for (int s = 0; s < 2; ++s) {
      somas_[s].assign(n_ + 1, 0);
      for (std::size_t i = 0; i < n_; ++i) somas_[s][i + 1] = somas_[s][i] + lg_.w[s][byte(i)];
    }
    fim_palavra_.assign(n_ + 1, n_);
    for (std::size_t i = n_; i-- > 0;) {
      const std::uint8_t c = byte(i);
      fim_palavra_[i] = c == ' ' || c == 10 || c == 13 ? i : fim_palavra_[i + 1];
    }
  }
  I64 palavra(std::size_t p) const {
    if (p >= n_) return 0;
    const auto& s = somas_[negrito_ ? 1 : 0];
    return s[fim_palavra_[p]] - s[p];
  }

  // The earlier line that started in the state this one starts in. While the lines of one run
  // start further and further on, none can repeat, and nothing is kept by position.
  std::optional<std::uint64_t> ja_visto(std::uint64_t linha) {
    if (k_ != k_da_epoca_) {
      k_da_epoca_ = k_;
      epoca_.clear();
    }
    if (visto_.empty() && !epoca_.empty() && pos_ <= epoca_.back().first) {
      visto_.assign(n_, {kNenhum, 0});
      for (const auto& [p, l] : epoca_) visto_[p] = {k_, l};
    }
    epoca_.emplace_back(pos_, linha);
    if (visto_.empty()) return std::nullopt;
    auto& v = visto_[pos_];
    if (v.first == k_) return v.second;
    v = {k_, linha};
    return std::nullopt;
  }

  void emitir(std::uint64_t linha, std::size_t inicio, std::size_t fim, I64 x) {
    if constexpr (!kContar) {
      fim = std::min(fim, n_);
      if (fim > inicio)
        saida_->push_back({linha, inicio, fim, static_cast<std::int32_t>(x), negrito_});
    }
  }

  void uma_linha(std::uint64_t linha) {
    std::size_t ini = pos_;
    I64 x = 0;
    I64 soma = 0;
    bool viu = false;
    for (;;) {
      if (soma >= w_) break;
      if (k_ + 1 < t_.trechos.size() && t_.trechos[k_ + 1].posicao <= pos_) {
        if constexpr (kContar) {
          negrito_ = t_.trechos[++k_].segunda_fonte;
        } else {
          if (soma + palavra(pos_) >= w_) {
            if (pos_ > 0) --pos_;
            break;
          }
          if (pos_ > ini) emitir(linha, ini, pos_, x);
          negrito_ = t_.trechos[++k_].segunda_fonte;
          ini = pos_;
          x = soma;
        }
      }
      const std::uint8_t c = byte(pos_);
      const I64 soma2 = soma + largura(c);
      if (soma2 >= w_) {
        ++pos_;
        break;
      }
      if (quebra_antes(c)) {
        quebra_ = pos_;
        viu = true;
      }
      if (quebra_depois(c)) {
        quebra_ = pos_ + 1;
        viu = true;
      }
      ++pos_;
      soma = soma2;
      if (quebra_dura(c)) break;
    }
    if (viu && quebra_ != 0) {
      emitir(linha, std::min(ini, quebra_), quebra_, x);
      pos_ = quebra_;
    } else {
      emitir(linha, ini, pos_, x);
    }
  }

  // Lines `desde` to `linha` - 1 repeat from `linha` on, up to the limit.
  std::uint64_t repetir(std::uint64_t desde, std::uint64_t linha) {
    if constexpr (!kContar) {
      const std::uint64_t periodo = linha - desde;
      const std::size_t a = inicios_[desde];
      const std::size_t b = saida_->size();
      for (std::uint64_t l = linha; l < maximo_; ++l) {
        const std::uint64_t origem = desde + (l - linha) % periodo;
        for (std::size_t i = a; i < b; ++i) {
          if ((*saida_)[i].linha != origem) continue;
          PedacoLinha p = (*saida_)[i];
          p.linha = l;
          saida_->push_back(p);
        }
      }
    }
    return maximo_;
  }

  const TextoEstilizado& t_;
  std::size_t n_;
  I64 w_;
  std::uint64_t maximo_;
  const Larguras& lg_;
  std::vector<PedacoLinha>* saida_;
  std::size_t pos_ = 0;
  std::size_t k_ = 0;
  std::size_t quebra_ = 0;
  bool negrito_ = false;
  std::size_t k_da_epoca_ = kNenhum;
  std::vector<std::pair<std::size_t, std::uint64_t>> epoca_;  // line starts of run k_da_epoca_
  std::vector<std::pair<std::size_t, std::uint64_t>> visto_;  // run index and line, by position
  std::vector<std::size_t> inicios_;                          // each line's first piece
  std::array<std::vector<I64>, 2> somas_;
  std::vector<std::size_t> fim_palavra_;
};

}  // namespace

std::uint32_t largura_caractere(const FontesTexto& fontes, std::uint8_t byte, bool negrito) {
  const std::uint8_t b[1] = {byte};
  const std::size_t w = (negrito ? fontes.negrito : fontes.normal).largura(formats::Span(b, 1));
  return static_cast<std::uint32_t>(std::min<std::size_t>(w, 0xFFFFFFFFu));
}

std::int64_t altura_linha(const FontesTexto& fontes) {
  return static_cast<I64>(std::max(fontes.normal.altura(), fontes.negrito.altura()));
}

std::vector<PedacoLinha> quebrar_linhas(const TextoEstilizado& texto, std::int32_t largura,
                                        std::uint64_t maximo, const FontesTexto& fontes) {
  std::vector<PedacoLinha> pedacos;
  const Larguras lg(fontes);
  const std::uint64_t limite = std::min<std::uint64_t>(maximo, texto.visivel + 1);
  Percurso<false>(texto, largura, limite, lg, &pedacos).executar();
  return pedacos;
}

std::uint64_t contar_linhas(const TextoEstilizado& texto, std::int32_t largura,
                            const FontesTexto& fontes) {
  const std::size_t n = std::min(texto.visivel, texto.bytes.size());
  if (n == 0) return 0;
  if (largura <= 0) {
    // No width is measured: a line only skips its leading spaces and one line break after them.
    std::size_t pos = 0;
    for (std::uint64_t linhas = 1;; ++linhas) {
      while (pos < n && texto.bytes[pos] == ' ') ++pos;
      if (pos < n && (texto.bytes[pos] == 13 || texto.bytes[pos] == 10)) ++pos;
      if (pos >= n || linhas == n + 1) return linhas;
    }
  }
  const Larguras lg(fontes);
  return Percurso<true>(texto, largura, n + 1, lg, nullptr).executar();
}

void desenhar_texto(const ConfigInfo& config, Quadro& quadro, const Fonte& fonte_normal,
                    const Fonte& fonte_negrito, const TextoEstilizado& texto, Retangulo r) {
  const FontesTexto fontes{fonte_normal, fonte_negrito};
  const I64 lh = altura_linha(fontes);
  const I64 linhas = (I64{r.y1} - r.y0) / std::max<I64>(lh, 1);
  if (linhas < 1) return;
  const I64 ox = I64{r.x0} + config.deslocamento_texto[0];
  const I64 oy = I64{r.y0} + config.deslocamento_texto[1];
  const auto pedacos = quebrar_linhas(texto, static_cast<std::int32_t>(I64{r.x1} - r.x0),
                                      static_cast<std::uint64_t>(linhas), fontes);
  for (const PedacoLinha& p : pedacos) {
    const Fonte& f = p.negrito ? fonte_negrito : fonte_normal;
    const formats::Span bytes(texto.bytes.data() + p.inicio, p.fim - p.inicio);
    quadro.escrever_tinta(f, bytes, ox + p.x, oy + static_cast<I64>(p.linha) * lh,
                          config.cor_texto);
  }
}

}  // namespace engine::core::info
