/*
 * Builds the status window's texts and draws them over a window template. montar takes the figures
 * and the score from the running game and hands them to montar_com, which pairs element names with
 * texts; desenhar paints the window with those elements hidden, then the rings, the margin band
 * and last the texts. The two halves meet only through the element names, and both load the
 * template anew on each call.
 */
#include "core/status.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "base/utf8.hpp"
#include "core/avisos/pontuacao.hpp"
#include "core/sobre/sobre.hpp"
#include "core/telas/telas.hpp"
#include "formats/texto.hpp"

namespace engine::core::status {

namespace {

// Keeps the low 16 bits and reads them as signed, so a coordinate out of range wraps instead of
// saturating: 40000 becomes -25536.
std::int16_t s16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

// An index past the end gives an empty text, so a short string list blanks a text instead of being
// read out of bounds.
Bytes da_lista(const std::vector<Bytes>& lista, std::uint64_t indice) {
  return indice < lista.size() ? lista[indice] : Bytes{};
}

Bytes com_numero(std::string_view formato, std::int64_t valor) {
  return formats::texto::para_latin1(substituir_formato(formato, texto_de_numero(valor)));
}

const formats::janela::ElementoJanela* elemento(const formats::janela::LayoutJanela& modelo,
                                                std::string_view nome) {
  for (const auto& e : modelo.elementos)
    if (e.nome == nome) return &e;
  return nullptr;
}

}  // namespace

std::string texto_de_numero(std::int64_t valor) {
  return std::to_string(valor);
}

std::string substituir_formato(std::string_view formato, std::string_view valor) {
  std::string r;
  std::size_t i = 0;
  while (i < formato.size()) {
    if (formato[i] != '%') {
      r += formato[i++];
      continue;
    }
    if (i + 1 < formato.size() && formato[i + 1] == '%') {
      r += '%';
      i += 2;
      continue;
    }
    // Only "l" is skipped as a prefix: "%ld ants" with 12 gives "12 ants", but "%5d" takes the "5"
    // as its conversion character and gives "12d".
    std::size_t j = i + 1;
    while (j < formato.size() && formato[j] == 'l') ++j;
    r += valor;
    if (j >= formato.size()) break;
    // The conversion character is consumed whole, whatever it is.
    utf8::proximo(formato, j);
    i = j;
  }
  return r;
}

std::vector<ItemStatus> JanelaStatus::montar(const recursos::Recursos& recursos,
                                             const ConfigStatus& config,
                                             const avisos::ConfigPontuacao& pontuacao,
                                             const rules::estado::Estado& estado) {
  return montar_com(recursos, config, estado.CurGameType,
                    avisos::medias_historico(estado, pontuacao),
                    avisos::pontuacao(estado, pontuacao));
}

std::vector<ItemStatus> JanelaStatus::montar_com(const recursos::Recursos& recursos,
                                                 const ConfigStatus& config, std::int16_t tipo_jogo,
                                                 const std::array<std::int64_t, 8>& figuras,
                                                 std::int64_t pontos) {
  const std::vector<Bytes> lista = recursos.lista_de_textos(config.lista);
  // A template that fails to load is no error here: the colony texts fall back to the bare number,
  // and desenhar loads the same template and returns its error.
  const auto modelo = telas::carregar_modelo(recursos, config.janela);
  std::vector<ItemStatus> itens;
  const std::size_t colonia = std::min(config.objetos_colonia.size(), sobre::kMaxObjetosColonia);
  for (std::size_t k = 0; k < colonia; ++k) {
    const std::string& nome = config.objetos_colonia[k];
    std::string_view formato = kFormatoPadrao;
    if (modelo) {
      const auto* e = elemento(*modelo, nome);
      // A text element without a text gives the bare number too.
      if (e && e->texto() && !e->texto()->empty()) formato = *e->texto();
    }
    itens.push_back({nome, com_numero(formato, figuras[k])});
  }
  // The universe figures start at index 4 of `figuras`. Game types other than `tipo_com_universo`
  // show the list's text at `indice_na` in their place.
  const std::size_t universo = std::min(config.objetos_universo.size(), sobre::kMaxObjetosUniverso);
  for (std::size_t k = 0; k < universo; ++k) {
    const std::string& nome = config.objetos_universo[k];
    itens.push_back({nome, tipo_jogo == config.tipo_com_universo
                               ? com_numero(config.formato_universo, figuras[4 + k])
                               : da_lista(lista, config.indice_na)});
  }
  if (tipo_jogo == config.tipo_experimental) {
    itens.push_back({config.objeto_titulo, da_lista(lista, config.indices_experimental[0])});
    itens.push_back({config.objeto_pontos, da_lista(lista, config.indices_experimental[1])});
  } else {
    const std::vector<Bytes> tipos = recursos.lista_de_textos(config.lista_tipos);
    Bytes titulo = da_lista(lista, config.indices_titulo[0]);
    // A negative type counts as 0, since the cast to unsigned would turn -1 into a huge index and
    // lose the name. A type past the list leaves nothing between the two title pieces.
    const Bytes tipo =
        da_lista(tipos, static_cast<std::uint64_t>(std::max<std::int16_t>(tipo_jogo, 0)));
    const Bytes depois = da_lista(lista, config.indices_titulo[1]);
    titulo.insert(titulo.end(), tipo.begin(), tipo.end());
    titulo.insert(titulo.end(), depois.begin(), depois.end());
    itens.push_back({config.objeto_titulo, std::move(titulo)});
    itens.push_back({config.objeto_pontos, com_numero(config.formato_pontos, pontos)});
  }
  itens.push_back(
      {config.objeto_continuar,
       da_lista(recursos.lista_de_textos(config.lista_continuar), config.indice_continuar)});
  return itens;
}

Resultado<std::vector<std::string>> JanelaStatus::desenhar(formats::quadro::Quadro& quadro,
                                                           const recursos::Recursos& recursos,
                                                           const interface::Interface& interface,
                                                           const ConfigStatus& config,
                                                           std::span<const ItemStatus> itens) {
  auto modelo = telas::carregar_modelo(recursos, config.janela);
  if (!modelo) return std::unexpected(std::move(modelo).error());
  // The visible flag is cleared in this local copy, so the window drawing leaves out the elements
  // whose texts are written further down and their own text does not show underneath.
  for (auto& e : modelo->elementos)
    for (const ItemStatus& item : itens)
      if (e.nome == item.objeto)
        e.flags &= static_cast<std::uint16_t>(~formats::janela::kFlagVisivel);
  auto avisos = telas::desenhar_janela(quadro, recursos, interface, config.janela, *modelo,
                                       config.ajuste[0], config.ajuste[1]);
  if (!avisos) return avisos;
  sobre::desenhar_aneis(quadro, interface, config.janela, *modelo, config.ajuste, config.moldura);

  const auto posicao = interface::Interface::posicao_janela(interface, config.janela, *modelo);
  // The margin band is as wide as the smaller offset between the top left corners of elements 0
  // and 1. With corners at (0, 0) and (6, 4), n is 4 and four nested outlines run inwards from the
  // client edge; a zero or negative n draws none.
  if (config.cor_fundo_janela && modelo->elementos.size() >= 2 && posicao && posicao->cliente) {
    const auto& e0 = modelo->elementos[0].retangulo;
    const auto& e1 = modelo->elementos[1].retangulo;
    const std::int64_t n =
        std::min<std::int64_t>(s16(std::int64_t{e1.x0} - e0.x0), s16(std::int64_t{e1.y0} - e0.y0));
    const auto& c = *posicao->cliente;
    const std::int64_t x0 = c.x0 + std::int64_t{config.ajuste[0]};
    const std::int64_t y0 = c.y0 + std::int64_t{config.ajuste[1]};
    const std::int64_t x1 = c.x1 + std::int64_t{config.ajuste[0]};
    const std::int64_t y1 = c.y1 + std::int64_t{config.ajuste[1]};
    for (std::int64_t i = 0; i < n; ++i)
      quadro.contorno({s16(x0 + i), s16(y0 + i), s16(x1 - 1 - i), s16(y1 - 1 - i)},
                      *config.cor_fundo_janela);
  }

  // Loaded again because `modelo` has had flags cleared; the texts are placed and coloured from
  // the unchanged template.
  const auto limpo = telas::carregar_modelo(recursos, config.janela);
  if (!limpo) return std::unexpected(limpo.error());
  const auto& fontes = interface.fontes;
  // Without the window's font no text is drawn, even for elements that name a font of their own;
  // the window itself is already painted.
  if (config.fonte >= fontes.size() || !fontes[config.fonte]) {
    avisos->push_back(fmt::format("font {}", config.fonte));
    return avisos;
  }
  const formats::fonte::Fonte& fonte_caixa = *fontes[config.fonte];
  for (const ItemStatus& item : itens) {
    const auto r = telas::retangulo_do_objeto(interface, config.janela, *limpo, item.objeto,
                                              config.ajuste[0], config.ajuste[1]);
    if (!r) return std::unexpected(r.error());
    const auto& [ret, indice_cor] = *r;
    const formats::fonte::Fonte* fonte = &fonte_caixa;
    // The element's own font wins when its slot holds one; otherwise the window's font stays.
    if (const auto* e = elemento(*limpo, item.objeto)) {
      const auto* t = std::get_if<formats::janela::Texto>(&e->controle);
      if (t && t->fonte < fontes.size() && fontes[t->fonte]) fonte = &*fontes[t->fonte];
    }
    std::uint8_t tinta = 0;
    std::uint8_t fundo = 15;
    if (indice_cor < interface.cores.size()) {
      tinta = interface.cores[indice_cor].tinta;
      fundo = interface.cores[indice_cor].fundo;
    }
    const formats::quadro::Retangulo texto{ret.x0, ret.y0, s16(std::int64_t{ret.x1} - 1),
                                           s16(std::int64_t{ret.y1} - 1)};
    // The clip is narrowed to the element's box for one text, so a long one cannot run over its
    // neighbours, and is put back before the next.
    const auto antes = quadro.recorte;
    quadro.recorte = texto;
    quadro.escrever(texto, *fonte, item.texto, 3, tinta, fundo);
    quadro.recorte = antes;
  }
  return avisos;
}

}  // namespace engine::core::status
