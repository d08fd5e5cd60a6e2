/*
 * Breaks a help topic into positioned lines. quebrar_linhas feeds the topic's paragraphs in order
 * to one Montagem, which appends text and pictures to a pending line at the cursor `x_`;
 * fechar_linha then aligns that line, works out its height, stores it and moves `y_` down. Fonts
 * are resolved on the way through fonte_do_numero. salto_na_linha and altura_do_texto work
 * afterwards on the finished lines alone.
 */
#include "core/ajuda/linhas.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/ajuda/ajuda.hpp"

namespace engine::core::ajuda {

namespace hlp = formats::hlp;

namespace {

using I64 = std::int64_t;

// Saturates where a plain cast would wrap: 3000000000 becomes 2147483647, so a far-off coordinate
// stays far off on the same side.
std::int32_t em_32(I64 v) {
  return static_cast<std::int32_t>(std::clamp<I64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// A piece while its line is being filled, its coordinates in 64 bits.
struct Pedaco {
  std::optional<Bytes> texto;
  std::uint16_t imagem = 0;
  std::uint64_t fonte = 0;
  I64 largura_texto = 0;
  std::uint32_t alvo = 0;
  std::uint8_t tipo_salto = kSemSalto;
  // Position before alignment; fechar_linha adds the shift when it copies the piece out.
  I64 x = 0;
  I64 largura = 0;
};

struct Salto {
  std::uint32_t alvo = 0;
  std::uint8_t tipo = kSemSalto;
};

Salto salto_de(const std::optional<hlp::DestinoHlp>& destino) {
  if (!destino) return {};
  return {destino->topico, destino->popup ? kPopup : kSalto};
}

class Montagem {
 public:
  // `limite_` is the absolute right edge, not a width. The sum is made in 64 bits, so two large
  // 32-bit arguments cannot overflow it.
  Montagem(const Ajuda& ajuda, FontesJogo fontes, I64 x0, I64 largura)
      : ajuda_(ajuda), fontes_(fontes), x0_(x0), limite_(x0 + largura), x_(x0) {}

  void paragrafo(const hlp::ParagrafoHlp& p) {
    x_ = x0_;
    alinhamento_ = p.alinhamento;
    // Set before any run, so that a paragraph without text still has a font to take its blank
    // line's height from.
    fonte_atual_ = fonte(indice(p.fonte));
    for (const auto& trecho : p.trechos) {
      if (const auto* t = std::get_if<hlp::TrechoTexto>(&trecho)) {
        texto(*t);
      } else if (std::holds_alternative<hlp::TrechoQuebraLinha>(trecho)) {
        fechar_linha();
      } else if (std::holds_alternative<hlp::TrechoTabulacao>(trecho)) {
        tabulacao(p.tabulacoes);
      } else if (const auto* im = std::get_if<hlp::TrechoImagem>(&trecho)) {
        imagem(*im);
      }
    }
    // Runs even with nothing pending: an empty paragraph yields one blank line, and one that ends
    // in a line break yields a blank line after it.
    fechar_linha();
  }

  std::vector<LinhaAjuda> linhas() && { return std::move(linhas_); }

 private:
  // Font numbers of one layout are mapped once each: a topic may hold many runs.
  std::uint64_t indice(std::uint16_t numero) {
    const auto [it, novo] = indices_.try_emplace(numero, 0);
    if (novo) it->second = fonte_do_numero(ajuda_, numero);
    return it->second;
  }

  // The result can be null, which texto checks before measuring.
  const Fonte* fonte(std::uint64_t i) const {
    return escolher_fonte(fontes_, i, ajuda_.config.fonte_padrao.valor);
  }

  // Takes a run as words, each with the spaces after it: "ab  cd" gives "ab  " and "cd". Leading
  // spaces form a chunk with an empty word.
  void texto(const hlp::TrechoTexto& t) {
    const std::uint64_t i = indice(t.fonte);
    fonte_atual_ = fonte(i);
    if (fonte_atual_ == nullptr) return;
    const Salto s = salto_de(t.destino);
    const Bytes& b = t.texto;
    std::size_t inicio = 0;
    while (inicio < b.size()) {
      std::size_t fim_visivel = inicio;
      while (fim_visivel < b.size() && b[fim_visivel] != ' ') ++fim_visivel;
      std::size_t fim = fim_visivel;
      while (fim < b.size() && b[fim] == ' ') ++fim;
      const formats::Span palavra(b.data() + inicio, fim_visivel - inicio);
      const formats::Span espacos(b.data() + fim_visivel, fim - fim_visivel);
      const auto visivel = static_cast<I64>(fonte_atual_->largura(palavra));
      const I64 completa = visivel + static_cast<I64>(fonte_atual_->largura(espacos));
      const formats::Span pedaco(b.data() + inicio, fim - inicio);
      // Advanced before the `continue` below, which would otherwise repeat the same chunk forever.
      inicio = fim;

      // Only the visible part has to fit. With the limit at 100 and the cursor at 80, a word 20
      // wide with 5 of spaces stays, the cursor goes to 105 and the next word wraps. A word too
      // wide for an empty line is placed anyway, since closing that line would gain nothing.
      if (x_ + visivel > limite_ && !atual_.empty()) {
        fechar_linha();
        if (palavra.empty()) continue;  // spaces that would start the new line
      }
      Pedaco* ultimo = atual_.empty() ? nullptr : &atual_.back();
      // Joins the chunk to the previous piece when font and hotspot agree and the two touch. The
      // last test fails after a tab, whose gap must not be swallowed.
      if (ultimo != nullptr && ultimo->texto && ultimo->fonte == i &&
          ultimo->tipo_salto == s.tipo && (s.tipo == kSemSalto || ultimo->alvo == s.alvo) &&
          ultimo->x + ultimo->largura == x_) {
        ultimo->texto->insert(ultimo->texto->end(), pedaco.begin(), pedaco.end());
        // Must come before `largura` grows: a piece 30 wide that gains a word of 20 and spaces of
        // 5 gets a text width of 50 and a full width of 55.
        ultimo->largura_texto = ultimo->largura + visivel;
        ultimo->largura += completa;
      } else {
        atual_.push_back({Bytes(pedaco.begin(), pedaco.end()), 0, i, visivel,
                          s.tipo == kSemSalto ? 0 : s.alvo, s.tipo, x_, completa});
      }
      x_ += completa;
    }
  }

  // Stops count from `x0_`, and the first in list order strictly right of the cursor is taken.
  // From `x0_` 10 with the cursor at 60, stops 50 and 100 lead to 110, as 60 is not past 60.
  void tabulacao(const hlp::TabulacoesHlp& paradas) {
    for (const std::uint16_t p : paradas) {
      if (x0_ + p > x_) {
        x_ = x0_ + p;
        return;
      }
    }
    // At least 1, to avoid dividing by zero. With a step of 40, `x0_` 10 and the cursor at 95, the
    // tab goes to 10 + 40 * 3 = 130.
    const I64 passo = std::max<I64>(ajuda_.config.passo_tab, 1);
    x_ = x0_ + passo * ((x_ - x0_) / passo + 1);
  }

  void imagem(const hlp::TrechoImagem& im) {
    const auto it = ajuda_.imagens.find(im.numero);
    // An unknown picture number still yields a piece, with width 0 and no effect on the line's
    // height.
    const I64 w = it != ajuda_.imagens.end() ? I64{it->second.largura} : 0;
    if (x_ + w > limite_ && !atual_.empty()) fechar_linha();
    const Salto s = salto_de(im.destino);
    atual_.push_back({std::nullopt, im.numero, 0, 0, s.alvo, s.tipo, x_, w});
    x_ += w;
  }

  // Ascent and descent are maximised separately, and a picture stands on the baseline: text of 10
  // above and 3 below beside a picture 20 high gives a base of 20 and a height of 23.
  void fechar_linha() {
    I64 asc = 0;
    I64 desc = 0;
    if (atual_.empty()) {
      const MetricasFonte m = metricas(fonte_atual_);
      asc = m.ascendente;
      desc = I64{m.altura_linha} - m.ascendente;
    } else {
      for (const Pedaco& p : atual_) {
        if (p.texto) {
          const MetricasFonte m = metricas(fonte(p.fonte));
          asc = std::max<I64>(asc, m.ascendente);
          desc = std::max<I64>(desc, I64{m.altura_linha} - m.ascendente);
        } else if (const auto it = ajuda_.imagens.find(p.imagem); it != ajuda_.imagens.end()) {
          asc = std::max<I64>(asc, it->second.altura);
        }
      }
    }
    I64 deslocamento = 0;
    if (alinhamento_ != hlp::AlinhamentoHlp::Esquerda) {
      const I64 fim = atual_.empty() ? x0_ : atual_.back().x + atual_.back().largura;
      // Never negative, so a line that overflows stays at the left. With 50 free, centring shifts
      // by 25 and right alignment by 50; trailing spaces count as used width.
      const I64 livre = std::max<I64>(limite_ - fim, 0);
      deslocamento = alinhamento_ == hlp::AlinhamentoHlp::Centro ? livre / 2 : livre;
    }
    LinhaAjuda linha;
    linha.pedacos.reserve(atual_.size());
    for (Pedaco& p : atual_) {
      linha.pedacos.push_back({std::move(p.texto), p.imagem, p.fonte, em_32(p.largura_texto),
                               p.alvo, p.tipo_salto, em_32(p.x + deslocamento), em_32(p.largura)});
    }
    linha.y = em_32(y_);
    linha.altura = em_32(asc + desc);
    linha.base = em_32(asc);
    // Reads the clamped height before `linha` is moved from on the next statement.
    y_ += linha.altura;
    linhas_.push_back(std::move(linha));
    atual_.clear();
    x_ = x0_;
  }

  // Held by reference, so the Ajuda has to outlive the Montagem.
  const Ajuda& ajuda_;
  FontesJogo fontes_;
  I64 x0_;
  I64 limite_;
  I64 x_;
  I64 y_ = 0;
  const Fonte* fonte_atual_ = nullptr;
  hlp::AlinhamentoHlp alinhamento_ = hlp::AlinhamentoHlp::Esquerda;
  std::vector<Pedaco> atual_;
  std::vector<LinhaAjuda> linhas_;
  std::unordered_map<std::uint16_t, std::uint64_t> indices_;
};

}  // namespace

std::uint64_t fonte_do_numero(const Ajuda& ajuda, std::uint64_t numero) {
  const auto& descritores = ajuda.arquivo_hlp.fontes;
  const auto& mapa = ajuda.config.fontes;
  const std::uint64_t padrao = ajuda.config.fonte_padrao.valor;
  if (numero >= descritores.size() || mapa.empty()) return padrao;
  const hlp::FonteHlp& d = descritores[numero];
  // An exact match anywhere in the map wins, so this pass has to finish before the nearest size is
  // sought.
  for (const MapaFonte& m : mapa)
    if (m.meios_pontos == d.meios_pontos && m.negrito == d.negrito) return m.fonte.valor;
  const MapaFonte* melhor = nullptr;
  int menor = 0;
  for (const MapaFonte& m : mapa) {
    if (m.negrito != d.negrito) continue;
    const int diferenca = std::abs(int{m.meios_pontos} - int{d.meios_pontos});
    // Strictly less keeps the earlier row on a tie: for 20, rows of 16 and 24 both differ by 4 and
    // the first listed is used.
    if (melhor == nullptr || diferenca < menor) {
      melhor = &m;
      menor = diferenca;
    }
  }
  return melhor != nullptr ? melhor->fonte.valor : padrao;
}

std::vector<LinhaAjuda> quebrar_linhas(const Ajuda& ajuda, FontesJogo fontes_jogo,
                                       std::size_t topico, std::int32_t x0, std::int32_t largura) {
  if (topico >= ajuda.arquivo_hlp.topicos.size()) return {};
  // One Montagem for the whole topic, because its `y_` carries each paragraph below the last.
  Montagem m(ajuda, fontes_jogo, x0, largura);
  for (const auto& p : ajuda.arquivo_hlp.topicos[topico].paragrafos) m.paragrafo(p);
  return std::move(m).linhas();
}

SaltoNaLinha salto_na_linha(const LinhaAjuda& linha, std::int64_t x) {
  for (const PedacoAjuda& p : linha.pedacos) {
    // The right edge is excluded: a piece at 40 with width 20 covers 40 to 59, so touching pieces
    // never both match.
    if (p.tipo_salto == kSemSalto || x < p.x || x >= I64{p.x} + p.largura) continue;
    // A picture's area ends at the baseline, while a text hotspot takes the full line height.
    return {p.alvo, p.tipo_salto, linha.y, p.texto ? linha.altura : linha.base, p.x, p.largura};
  }
  return {};
}

std::int64_t altura_do_texto(std::span<const LinhaAjuda> linhas) {
  if (linhas.empty()) return 0;
  return I64{linhas.back().y} + linhas.back().altura;
}

}  // namespace engine::core::ajuda
