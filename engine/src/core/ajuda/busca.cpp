// The keyword search dialog: the typed text selects the first keyword that starts with it, Show
// lists the keyword's topics, Go To jumps to the chosen one; its drawing, presses and keys.

#include <algorithm>

#include "base/utf8.hpp"
#include "core/ajuda/ajuda.hpp"
#include "core/ajuda/desenho.hpp"
#include "core/ajuda/interno.hpp"
#include "core/ajuda_janelas.hpp"
#include "util.hpp"

namespace engine::core::ajuda {

using namespace interno;

namespace {

// In UTF-8, bytes below 0x80 are exactly the ASCII characters, so a single higher byte sends the
// keyword down the Unicode route.
bool ascii(std::string_view s) {
  return std::ranges::all_of(s, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether the keyword lower-cased starts with `prefixo` (already lower-cased). An ASCII keyword
// is compared in place: its full lower-casing is its ASCII lower-casing.
bool comeca_com(std::string_view palavra, std::string_view prefixo) {
  if (!ascii(palavra)) return util::minusculas(palavra).starts_with(prefixo);
  if (palavra.size() < prefixo.size()) return false;
  for (std::size_t i = 0; i < prefixo.size(); ++i) {
    char c = palavra[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefixo[i]) return false;
  }
  return true;
}

// The text without its last character.
std::string sem_ultimo(std::string texto) {
  // UTF-8 continuation bytes have the form 10xxxxxx. The loop steps back over them to the lead
  // byte, which the resize then drops too. For "né", bytes 6E C3 A9, n goes from 3 to 2 and the
  // text shrinks to one byte, "n". An empty text stays empty.
  std::size_t n = texto.size();
  while (n > 0 && (static_cast<unsigned char>(texto[n - 1]) & 0xC0) == 0x80) --n;
  texto.resize(n > 0 ? n - 1 : 0);
  return texto;
}

}  // namespace

std::size_t Ajuda::busca_visiveis() const {
  if (!config.janelas) return 1;
  const auto& l = config.janelas->busca.lista_palavras;
  const I64 h = std::max<I64>(config.janelas->altura_item_lista, 1);
  // The configured edges are inclusive. With top 20, bottom 101 and rows of 16, 80 / 16 gives 5
  // rows.
  return static_cast<std::size_t>(std::max<I64>((I64{l[3]} - l[1] - 1) / h, 1));
}

void Ajuda::busca_definir_texto(std::string texto) {
  auto* b = std::get_if<EstadoBusca>(&aberto);
  if (b == nullptr) return;
  // Stays empty when no keyword matches; the selection and the scroll are then left as they were.
  std::optional<std::size_t> achada;
  if (texto.empty()) {
    if (!palavras.empty()) achada = 0;
  } else {
    // Lower-cased once here, as `comeca_com` expects, and the loop stops at the first match in
    // keyword order.
    const std::string prefixo = util::minusculas(texto);
    for (std::size_t i = 0; i < palavras.size() && !achada; ++i)
      if (comeca_com(palavras[i].palavra, prefixo)) achada = i;
  }
  b->pode_mostrar = !texto.empty();
  b->texto = std::move(texto);
  // The listed topics belonged to the earlier selection, so they go, and Return means Show again.
  b->topicos.reset();
  if (achada) {
    const std::size_t n = palavras.size();
    const std::size_t v = busca_visiveis();
    b->palavra = *achada;
    // The match goes to the top unless that would leave empty rows at the end. With 10 keywords, 4
    // visible rows and a match at 8, the list starts at 6.
    b->topo_palavras = std::min(*achada, n > v ? n - v : 0);
  }
}

void Ajuda::busca_palavra(std::size_t indice) {
  auto* b = std::get_if<EstadoBusca>(&aberto);
  if (b == nullptr || indice >= palavras.size()) return;
  b->palavra = indice;
  // Set directly and not through `busca_definir_texto`, which would search again and could select
  // an earlier keyword that merely starts with the same text. The scroll is left to the caller.
  b->texto = palavras[indice].palavra;
  b->pode_mostrar = true;
  b->topicos.reset();
}

void Ajuda::busca_mostrar() {
  auto* b = std::get_if<EstadoBusca>(&aberto);
  if (b == nullptr || !b->pode_mostrar || b->palavra >= palavras.size()) return;
  const formats::hlp::PalavraChaveHlp& p = palavras[b->palavra];
  std::vector<std::size_t> topicos;
  for (const std::uint32_t posicao : p.posicoes) {
    const auto t = arquivo_hlp.topico_da_posicao(posicao);
    // Only neighbouring repeats are merged: topics 3, 3, 5, 3 become 3, 5, 3. Positions that
    // belong to no topic are skipped, so the list can end up empty though present, which
    // `busca_ir` then refuses.
    if (t && (topicos.empty() || topicos.back() != *t)) topicos.push_back(*t);
  }
  b->texto = p.palavra;
  b->topicos = std::move(topicos);
  b->topico_escolhido = 0;
}

void Ajuda::busca_ir() {
  const auto* b = std::get_if<EstadoBusca>(&aberto);
  if (b == nullptr || !b->topicos || b->topico_escolhido >= b->topicos->size()) return;
  // Copied out first, because closing the dialog destroys the state `b` points to.
  const std::size_t t = (*b->topicos)[b->topico_escolhido];
  aberto = std::monostate{};
  saltar_para(t);
}

void Ajuda::clique_busca(std::int32_t x, std::int32_t y, bool duplo) {
  if (!config.janelas) return;
  const GeometriaBusca& g = config.janelas->busca;
  const I64 x0 = config.externo[0];
  const I64 y0 = config.externo[1];
  // Dialog rectangles are configured relative to the help window's top left corner and with
  // inclusive far edges; this makes them screen rectangles with exclusive ones.
  const auto em_tela = [&](const Quarteto& r) { return ret_inclusivo(r, x0, y0); };
  if (dentro(em_tela(g.botao_cancelar), x, y)) {
    aberto = std::monostate{};
    return;
  }
  if (dentro(em_tela(g.botao_mostrar), x, y)) {
    // No check for an enabled button is needed here: `busca_mostrar` and `busca_ir` refuse by
    // themselves when there is nothing to show or to jump to.
    busca_mostrar();
    return;
  }
  if (dentro(em_tela(g.botao_ir), x, y)) {
    busca_ir();
    return;
  }
  // The dialog must be open, or `std::get` throws. The reference is only good while it stays open.
  EstadoBusca& b = std::get<EstadoBusca>(aberto);
  const I64 h = std::max<I64>(config.janelas->altura_item_lista, 1);
  const Retangulo lp = em_tela(g.lista_palavras);
  if (dentro(lp, x, y)) {
    const I64 w = config.janelas->largura_barra_lista;
    // Left of the scroll bar strip lies the text, where a press selects a row. With the list's top
    // at 100, rows of 16 and y at 133, 32 / 16 gives the third visible row.
    if (x < I64{lp.x1} - w) {
      const std::size_t linha =
          b.topo_palavras + static_cast<std::size_t>(std::max<I64>(0, (I64{y} - lp.y0 - 1) / h));
      if (linha < palavras.size()) {
        busca_palavra(linha);
        // The row was selected just above, so a double press shows the topics of that very
        // keyword.
        if (duplo) busca_mostrar();
      }
      return;
    }
    const std::size_t visiveis = busca_visiveis();
    // The last scroll position that still fills the list, or 0 when all keywords fit.
    const std::size_t maximo = palavras.size() > visiveis ? palavras.size() - visiveis : 0;
    // The end squares, as tall as the bar is wide, move by one row and are tested first; the rest
    // of the bar moves by a page, up in its top half and down in its lower half.
    if (y < I64{lp.y0} + w) {
      b.topo_palavras = b.topo_palavras > 0 ? b.topo_palavras - 1 : 0;
    } else if (y >= I64{lp.y1} - w) {
      b.topo_palavras = std::min(maximo, b.topo_palavras + 1);
    } else if (y < (I64{lp.y1} + lp.y0) / 2) {
      // Compared before subtracting, as the unsigned result would wrap below zero.
      b.topo_palavras = b.topo_palavras < visiveis ? 0 : b.topo_palavras - visiveis;
    } else {
      b.topo_palavras = std::min(maximo, b.topo_palavras + visiveis);
    }
    return;
  }
  const Retangulo lt = em_tela(g.lista_topicos);
  if (dentro(lt, x, y) && b.topicos) {
    // This list does not scroll, so the row pressed is the topic's index directly.
    const auto linha = static_cast<std::size_t>(std::max<I64>(0, (I64{y} - lt.y0 - 1) / h));
    if (linha < b.topicos->size()) {
      b.topico_escolhido = linha;
      // Closes the dialog and ends the life of `b`, so nothing may use it afterwards.
      if (duplo) busca_ir();
    }
  }
}

void Ajuda::tecla_busca(std::string_view nome, bool alt, bool shift) {
  if (!config.janelas) return;
  std::optional<char32_t> ch;
  {
    std::size_t pos = 0;
    if (!nome.empty()) {
      const char32_t c = utf8::proximo(nome, pos);
      // Only a name that is one whole character counts as typed: "A" gives 'a', while "Return"
      // leaves bytes over and gives none.
      if (pos == nome.size()) ch = c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
    }
  }
  const GeometriaBusca& g = config.janelas->busca;
  if (alt) {
    // With Alt held, keys serve only as mnemonics, and any other key is dropped without reaching
    // the text.
    if (!ch) return;
    if (ajuda_janelas::mnemonica(g.mostrar) == ch) {
      busca_mostrar();
    } else if (ajuda_janelas::mnemonica(g.ir) == ch) {
      busca_ir();
    }
    return;
  }
  EstadoBusca& b = std::get<EstadoBusca>(aberto);
  if (nome == "Up" || nome == "Down") {
    if (palavras.empty()) return;
    // At either end of the list the selection stays on the same keyword, though it is still
    // selected anew and its listed topics are cleared.
    std::size_t i = std::min(b.palavra, palavras.size() - 1);
    if (nome == "Up") {
      i = b.palavra > 0 ? std::min(b.palavra - 1, palavras.size() - 1) : 0;
    } else if (b.palavra + 1 < palavras.size()) {
      i = b.palavra + 1;
    }
    busca_palavra(i);
    // Scrolls just enough to bring the selection into view. With 5 visible rows from 0, moving to
    // keyword 5 makes the list start at 1.
    const std::size_t visiveis = busca_visiveis();
    if (b.palavra < b.topo_palavras) {
      b.topo_palavras = b.palavra;
    } else if (b.palavra >= b.topo_palavras + visiveis) {
      b.topo_palavras = b.palavra - visiveis + 1;
    }
  } else if (nome == "Space") {
    // The key's name is a word and not a character, so the space needs its own branch.
    busca_definir_texto(b.texto + " ");
  } else if (nome == "Backspace") {
    busca_definir_texto(sem_ultimo(b.texto));
  } else if (nome == "Return" || nome == "Keypad Enter") {
    // After typing, a first Return lists the topics and a second jumps to the chosen one.
    if (b.topicos) {
      busca_ir();
    } else {
      busca_mostrar();
    }
  } else if (nome == "Escape") {
    // `b` is gone after this.
    aberto = std::monostate{};
  } else if (ch && ((*ch >= U'0' && *ch <= U'9') || (*ch >= U'a' && *ch <= U'z'))) {
    // The range test above makes the narrowing lossless.
    char c = static_cast<char>(*ch);
    // Case affects only the text displayed, since the search lower-cases it.
    if (shift && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    busca_definir_texto(b.texto + c);
  }
}

void Ajuda::desenhar_busca(Quadro& quadro, FontesJogo fontes_jogo, const EstadoBusca& b) const {
  if (!config.janelas) return;
  const ConfigJanelasAjuda& janelas = *config.janelas;
  const GeometriaBusca& g = janelas.busca;
  const CoresJanelas& cj = janelas.cores;
  const I64 x0 = config.externo[0];
  const I64 y0 = config.externo[1];
  const I64 t = config.altura_titulo;
  const std::uint64_t padrao = config.fonte_padrao.valor;
  const I64 dl = x0 + g.externo[0];
  const I64 dt = y0 + g.externo[1];
  const I64 dr = x0 + g.externo[2];
  const I64 db = y0 + g.externo[3];
  const auto em_tela = [&](const Quarteto& r) { return ret_inclusivo(r, x0, y0); };

  // The far edges here are inclusive: the fill, which excludes its far edge, takes one more, while
  // the outline takes them as they are.
  preencher(quadro, dl, dt, dr + 1, db + 1, cj.borda_dialogo);
  contorno(quadro, dl, dt, dr, db, cj.linha);
  contorno(quadro, dl + 5, dt + 4, dr - 5, db - 5, cj.fundo);
  ajuda_janelas::desenhar_titulo_dialogo(
      quadro, escolher_fonte(fontes_jogo, config.fonte_sistema.valor, padrao), janelas,
      ret(dl + 6, dt + 5, dr - 5, dt + 5 + t), ret(dl + 6, dt + 5, dl + 6 + t, dt + 5 + t),
      bytes(g.titulo), true, config.cores.titulo, config.cores.texto_titulo);
  linha(quadro, dl + 6, dt + 5 + t, dr - 6, dt + 5 + t, cj.linha);
  preencher(quadro, dl + 6, dt + 6 + t, dr - 5, db - 5, cj.fundo);
  const Fonte* fonte = escolher_fonte(fontes_jogo, janelas.fonte_dialogo.valor, padrao);
  // Without a font the frame and title bar remain, but the contents are left out.
  if (fonte == nullptr) return;

  for (std::size_t k = 0; k < g.rotulo_palavra.size(); ++k) {
    desenhar_texto_mnemonico(
        quadro, *fonte, x0 + g.rotulo_palavra_em[0],
        y0 + g.rotulo_palavra_em[1] + static_cast<I64>(k) * g.altura_rotulo - 2,
        bytes(g.rotulo_palavra[k]), cj.texto, false);
  }

  const Retangulo caixa = em_tela(g.caixa_texto);
  preencher(quadro, caixa.x0, caixa.y0, caixa.x1, caixa.y1, cj.fundo);
  contorno(quadro, caixa.x0, caixa.y0, I64{caixa.x1} - 1, I64{caixa.y1} - 1, cj.linha);
  const Bytes texto = bytes(b.texto);
  desenhar_texto(quadro, *fonte, I64{caixa.x0} + 3,
                 topo_centrado(caixa.y0, I64{caixa.y1} - caixa.y0, *fonte), texto, cj.texto);
  // The caret stands right after the text and disappears once topics are listed.
  if (!b.topicos) {
    const I64 x = I64{caixa.x0} + 3 + static_cast<I64>(fonte->largura(texto));
    linha(quadro, x, I64{caixa.y0} + 3, x, I64{caixa.y1} - 8, cj.linha);
  }

  const Retangulo lp = em_tela(g.lista_palavras);
  // The strip has the same width that `clique_busca` tests, so the two must change together.
  const Retangulo barra = ret(I64{lp.x1} - janelas.largura_barra_lista, lp.y0, lp.x1, lp.y1);
  ajuda_janelas::desenhar_lista(
      quadro, fonte, janelas, lp, true, barra, palavras.size(),
      [this](std::size_t i) { return bytes(palavras[i].palavra); }, b.topo_palavras, true,
      b.palavra, false);

  // Once topics are listed, the cancel label changes and the first flag passes from Show to Go To,
  // following what Return does. The last flag mirrors the conditions under which `busca_mostrar`
  // and `busca_ir` act.
  desenhar_botao(quadro, fonte, cj, em_tela(g.botao_cancelar),
                 bytes(b.topicos ? g.fechar : g.cancelar), false, true);
  desenhar_botao(quadro, fonte, cj, em_tela(g.botao_mostrar), bytes(g.mostrar),
                 !b.topicos && b.pode_mostrar, b.pode_mostrar);
  desenhar_botao(quadro, fonte, cj, em_tela(g.botao_ir), bytes(g.ir), b.topicos.has_value(),
                 b.topicos && !b.topicos->empty());

  const Retangulo s = em_tela(g.separador);
  preencher(quadro, s.x0, s.y0, s.x1, s.y1, cj.linha);
  desenhar_texto_mnemonico(quadro, *fonte, x0 + g.rotulo_topicos_em[0],
                           y0 + g.rotulo_topicos_em[1] - 2, bytes(g.rotulo_topicos), cj.texto,
                           false);
  const std::vector<Bytes> titulos =
      b.topicos ? ajuda_janelas::titulos_dos_topicos(*this, *b.topicos) : std::vector<Bytes>{};
  // Drawn from topic 0 with no scroll bar rectangle, matching how `clique_busca` counts rows.
  ajuda_janelas::desenhar_lista(quadro, fonte, janelas, em_tela(g.lista_topicos), false, {},
                                titulos, 0, b.topicos.has_value(), b.topico_escolhido, true);
}

}  // namespace engine::core::ajuda
