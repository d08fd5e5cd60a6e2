/*
 * Turns the bytes of a window layout into a list of elements, then answers lookups, hit tests and
 * drawing from that list. Parsing checks each object's size before its fields are read, and any
 * failure discards the whole layout. Stored rectangles stay in layout coordinates: the queries and
 * the drawing move a copy by an offset derived from element 0, so one layout can be placed
 * anywhere. Drawing picks each element's colours, then hands its payload to a visitor with one
 * overload per kind. Two small readers for the colour and position tables close the code.
 */
#include "formats/janela/janela.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "formats/texto.hpp"

namespace engine::formats::janela {

namespace {

constexpr std::uint64_t kCabecalho = 44;
constexpr std::uint64_t kCabecalhoObjeto = 40;
constexpr std::uint64_t kBytesNome = 32;
constexpr std::uint64_t kBytesCorEntrada = 6;
constexpr std::uint64_t kBytesPosicao = 8;

// Adds in 32 bits and keeps the low 16, so 32767 + 1 becomes -32768. The operands are 32-bit so
// that a caller can negate -32768 without overflow.
std::int16_t somar16(std::int32_t a, std::int32_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

// Name `i` fills bytes 32 * i to 32 * i + 31, so object 2 reads from byte 64. An absent or short
// table gives an empty name rather than an error, and the element is kept.
std::string nome_do_objeto(std::optional<Span> nomes, std::size_t i) {
  if (!nomes) return {};
  const std::uint64_t pos = kBytesNome * i;
  if (!cabe(*nomes, pos, kBytesNome)) return {};
  return como_utf8(ate_nul(nomes->subspan(static_cast<std::size_t>(pos), kBytesNome), 0));
}

// `obj` is exactly the object's bytes, at least its 40-byte header.
Controle ler_controle(Span obj, std::uint8_t tipo, std::uint8_t extra) {
  const std::size_t tam = obj.size();
  // A field past the object's end reads as 0, so a kind 6 object with nothing after its header
  // gets picture id 0.
  const auto u16_ou_0 = [&](std::size_t pos) { return u16le(obj, pos).value_or(0); };
  switch (tipo) {
    case 0:
      return Tipo0{};
    case 1:
      return Tipo1{};
    case 2:
      return Preenchimento{};
    case 15:
      return Contorno{};
    case 5:
    case 9:
      // The text starts at byte 42. The size test keeps that start from lying beyond the object; a
      // shorter object has an empty text.
      return Texto{extra, tam > 41 ? como_utf8(ate_nul(obj, 42)) : std::string{}, tipo == 5};
    case 16:
    case 17:
      // Same payload as kinds 5 and 9, but the text starts four bytes later, at 46.
      return Texto{extra, tam > 45 ? como_utf8(ate_nul(obj, 46)) : std::string{}, tipo == 17};
    case 6:
      return Imagem{u16_ou_0(40)};
    case 13:
      return DuasImagens{u16_ou_0(40), u16_ou_0(42)};
    case 18:
      return TextoLatin1{tam > 45 ? como_latin1(ate_nul(obj, 46)) : std::string{}};
    case 19:
    case 20:
    case 21:
    case 22:
      return Relevo{extra, tipo == 20 || tipo == 22, tipo == 21 || tipo == 22};
    default:
      return Outro{tipo};
  }
}

// Relies on the caller for the 40 header bytes. After the corners in bytes 0 to 7 come the kind at
// 33, the size at 34, the flags at 36, the two colours at 38 and 39, and the optional extra byte
// at 40.
ElementoJanela ler_elemento(Span obj, std::string nome) {
  ElementoJanela e;
  e.nome = std::move(nome);
  Cursor c(obj);
  // A braced list is evaluated left to right, so the corners come in file order.
  e.retangulo = Retangulo{c.i16le(), c.i16le(), c.i16le(), c.i16le()};
  c.seek(33);
  e.tipo = c.u8();
  c.skip(2);  // the object's size, already checked
  e.flags = c.u16le();
  e.cor = c.u8();
  e.cor_alternativa = c.u8();
  e.extra = c.cabe(1) ? c.u8() : std::uint8_t{0};
  e.controle = ler_controle(obj, e.tipo, e.extra);
  return e;
}

// With duplicate names the lowest index wins, and an empty `nome` finds the first unnamed element.
// The pointer goes into `elementos`, so it lasts only until that vector changes.
const ElementoJanela* primeiro_com_nome(const LayoutJanela& layout, std::string_view nome) {
  for (const ElementoJanela& e : layout.elementos) {
    if (e.nome == nome) return &e;
  }
  return nullptr;
}

// Shared body of the two public overloads. The rectangles found before a missing name are still
// returned: if the second of three names is missing, the result holds one rectangle.
template <class Nome>
std::vector<Retangulo> retangulos_de(const LayoutJanela& layout, std::span<const Nome> nomes,
                                     std::int16_t dx, std::int16_t dy, bool& faltou) {
  std::vector<Retangulo> saida;
  saida.reserve(nomes.size());
  for (const std::string_view nome : nomes) {
    const ElementoJanela* e = primeiro_com_nome(layout, nome);
    if (e == nullptr) {
      faltou = true;
      break;
    }
    saida.push_back(mover(e->retangulo, Deslocamento{dx, dy}));
  }
  return saida;
}

// An empty result keeps a name without an entry apart from one mapped to 255.
std::optional<std::uint8_t> acao_de(const MapaDeAcoes& acoes, std::string_view nome) {
  const auto it = acoes.find(nome);
  if (it == acoes.end()) return std::nullopt;
  return it->second;
}

// Text kinds draw in slot `fonte`, slot 2 for indices of 6 and above.
constexpr std::size_t kFonteSubstituta = 2;
// Index 5 still means slot 5; 6 is the first to be sent to slot 2.
constexpr std::uint8_t kPrimeiroIndiceSubstituido = 6;

// Visitor for one element, built anew for each. It holds references, so it must not outlive the
// call to `desenhar`; `r` is already in surface coordinates and `cor` already resolved.
struct Desenho {
  Quadro& quadro;
  const ProvedorDeBitmaps& bitmaps;
  std::span<const fonte::FonteCarregada> fontes;
  std::vector<std::string>& sobras;
  const ElementoJanela& e;
  Retangulo r;
  CorElemento cor;

  std::optional<bitmap::Bitmap> bitmap(std::uint16_t id) const {
    // Calling an empty std::function throws, so having no provider counts as having no picture.
    if (!bitmaps) return std::nullopt;
    return bitmaps(id);
  }

  // These kinds leave the surface untouched and add nothing to `sobras`, Latin-1 text included.
  // The empty overloads must exist because std::visit needs one for each alternative.
  void operator()(const Tipo0&) const {}
  void operator()(const Tipo1&) const {}
  void operator()(const Outro&) const {}
  void operator()(const TextoLatin1&) const {}
  void operator()(const Preenchimento&) const { quadro.preencher(r, cor.fundo, cor.fundo_impar); }
  void operator()(const Contorno&) const { quadro.contorno(r, cor.tinta); }

  void operator()(const Imagem& c) const {
    if (const auto b = bitmap(c.id)) {
      quadro.desenhar(*b, r.x0, r.y0);
    } else {
      quadro.preencher(r, cor.fundo, cor.fundo);
    }
  }

  void operator()(const DuasImagens& c) const {
    const std::uint16_t id = (e.flags & kFlagAlternativo) != 0 ? c.primeira : c.segunda;
    // Unlike kind 6, a missing picture leaves the area as it was.
    if (const auto b = bitmap(id)) quadro.desenhar(*b, r.x0, r.y0);
  }

  void operator()(const Relevo& c) const {
    // The fill covers the whole rectangle, so it must come before the rings.
    if (c.preenchido) quadro.preencher(r, cor.fundo, cor.fundo_impar);
    quadro.relevo(r, c.aneis, c.afundado);
  }

  void operator()(const Texto& c) const {
    // Filled before the checks below, so a text left to the caller already has its background.
    if (c.fundo) quadro.preencher(r, cor.fundo, cor.fundo_impar);
    const std::size_t slot = c.fonte >= kPrimeiroIndiceSubstituido ? kFonteSubstituta : c.fonte;
    // Null both for a slot past the end of `fontes` and for a slot that holds no font.
    const fonte::Fonte* f = slot < fontes.size() && fontes[slot] ? &*fontes[slot] : nullptr;
    if (f == nullptr || c.texto.find('%') != std::string::npos) {
      sobras.push_back(e.nome);
      return;
    }
    const Bytes codigos = formats::texto::codificar_para_fonte(c.texto, *f);
    // Alignment sits in flag bits 7 and 8: flags of 0x0101 give 2.
    const auto alinhamento = static_cast<std::uint16_t>((e.flags >> 7) & 3u);
    quadro.escrever(r, *f, codigos, alinhamento, cor.tinta, cor.fundo);
  }
};

}  // namespace

// The pointer refers to the string inside the element and becomes invalid when `controle` is
// replaced. A text kind without text bytes gives a pointer to an empty string, not null.
const std::string* ElementoJanela::texto() const {
  if (const auto* t = std::get_if<Texto>(&controle)) return &t->texto;
  if (const auto* t = std::get_if<TextoLatin1>(&controle)) return &t->texto;
  return nullptr;
}

// The offset is worked out once here, so a later change to element 0's rectangle does not move an
// existing view.
JanelaNaTela JanelaNaTela::na_posicao(const LayoutJanela& layout, std::int16_t x, std::int16_t y,
                                      const MapaDeAcoes& acoes) {
  return JanelaNaTela{layout, layout.deslocamento_para(x, y), acoes};
}

const MapaDeAcoes& JanelaNaTela::sem_acoes() {
  // Static because views keep a reference to the map; a local one would dangle.
  static const MapaDeAcoes vazio;
  return vazio;
}

bool contem(const Retangulo& r, std::int32_t x, std::int32_t y) {
  // With the right and bottom edges excluded, neighbours sharing an edge never both hold a point,
  // and a rectangle of zero width holds none.
  return r.x0 <= x && x < r.x1 && r.y0 <= y && y < r.y1;
}

Retangulo mover(const Retangulo& r, Deslocamento d) {
  return Retangulo{somar16(r.x0, d.dx), somar16(r.y0, d.dy), somar16(r.x1, d.dx),
                   somar16(r.y1, d.dy)};
}

Resultado<LayoutJanela> LayoutJanela::ler(Span bytes, std::optional<Span> nomes) {
  if (bytes.size() < kCabecalho) return falha("window layout smaller than the header");
  Cursor c(bytes, 12);
  const std::int16_t n = c.i16le();
  if (n <= 0) return falha("window with {} objects", n);

  LayoutJanela layout;
  c.seek(28);
  layout.valor_do_cabecalho = c.u16le();
  // Every object takes at least its header, so nothing is reserved for objects that are not there.
  layout.elementos.reserve(
      std::min<std::size_t>(static_cast<std::size_t>(n), bytes.size() / kCabecalhoObjeto));
  // Four bytes per object lie between the header and the first object and are not read: with two
  // objects, the first starts at 52.
  c.seek(kCabecalho + 4 * static_cast<std::uint64_t>(n));
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    // Must precede the size read at offset 34, which is dereferenced without a check of its own.
    if (!c.cabe(kCabecalhoObjeto)) return falha("object {} runs past the end of the layout", i);
    const std::uint16_t tam = *u16le(bytes, c.pos() + 34);
    // The lower bound guarantees the header that `ler_elemento` reads and makes each round
    // advance.
    if (tam < kCabecalhoObjeto || !c.cabe(tam)) {
      return falha("object {} has invalid size ({})", i, tam);
    }
    // Taking the bytes moves the cursor to the next object; the name is matched by the object's
    // index.
    layout.elementos.push_back(ler_elemento(c.bytes(tam), nome_do_objeto(nomes, i)));
  }
  if (c.resta() > 0) return falha("{} bytes left over after the last object", c.resta());
  return layout;
}

Deslocamento LayoutJanela::deslocamento_para(std::int16_t x, std::int16_t y) const {
  if (elementos.empty()) return Deslocamento{x, y};
  const Retangulo& e0 = elementos.front().retangulo;
  // With element 0 at (10, 20) and a target of (100, 50), the offset is (90, 30).
  return Deslocamento{somar16(x, -e0.x0), somar16(y, -e0.y0)};
}

std::optional<Retangulo> LayoutJanela::retangulo(const JanelaNaTela& janela,
                                                 std::string_view nome) {
  const auto r = retangulo_e_cor(janela, nome);
  if (!r) return std::nullopt;
  return r->first;
}

// Neither visibility nor the alternative flag matters here: hidden elements are found too, and the
// colour is `cor` even when drawing would use `cor_alternativa`.
std::optional<std::pair<Retangulo, std::uint8_t>> LayoutJanela::retangulo_e_cor(
    const JanelaNaTela& janela, std::string_view nome) {
  const ElementoJanela* e = primeiro_com_nome(janela.layout, nome);
  if (e == nullptr) return std::nullopt;
  return std::pair{mover(e->retangulo, janela.deslocamento), e->cor};
}

std::vector<Retangulo> LayoutJanela::retangulos(const LayoutJanela& layout,
                                                std::span<const std::string_view> nomes,
                                                std::int16_t dx, std::int16_t dy, bool& faltou) {
  return retangulos_de(layout, nomes, dx, dy, faltou);
}

std::vector<Retangulo> LayoutJanela::retangulos(const LayoutJanela& layout,
                                                std::span<const std::string> nomes, std::int16_t dx,
                                                std::int16_t dy, bool& faltou) {
  return retangulos_de(layout, nomes, dx, dy, faltou);
}

std::vector<std::string> LayoutJanela::elemento_no_ponto(const JanelaNaTela& janela, std::int32_t x,
                                                         std::int32_t y) {
  std::vector<std::string> saida;
  const auto& els = janela.layout.elementos;
  for (std::size_t i = 1; i < els.size(); ++i) {
    if (els[i].visivel() && contem(mover(els[i].retangulo, janela.deslocamento), x, y)) {
      saida.push_back(els[i].nome);
    }
  }
  return saida;
}

std::size_t LayoutJanela::topo_no_ponto(const JanelaNaTela& janela, std::int32_t x,
                                        std::int32_t y) {
  const auto& els = janela.layout.elementos;
  // Runs backwards because later elements are drawn over earlier ones. The test happens before the
  // decrement takes effect, so three elements are tried as 2, 1, and an empty list ends at once.
  for (std::size_t i = els.size(); i-- > 1;) {
    if (els[i].visivel() && contem(mover(els[i].retangulo, janela.deslocamento), x, y)) return i;
  }
  return 0;
}

std::uint8_t LayoutJanela::acao_no_ponto(const JanelaNaTela& janela, std::int32_t x,
                                         std::int32_t y) {
  // Goes from the bottom element up, and one without an action does not block those after it. The
  // result may therefore belong to another element than `topo_no_ponto` gives.
  for (const std::string& nome : elemento_no_ponto(janela, x, y)) {
    if (const auto a = acao_de(janela.acoes, nome)) return *a;
  }
  return kSemAcao;
}

std::uint8_t LayoutJanela::acao_no_ponto_todos(const JanelaNaTela& janela, std::int32_t x,
                                               std::int32_t y) {
  const auto& els = janela.layout.elementos;
  for (std::size_t i = 1; i < els.size(); ++i) {
    if (!contem(mover(els[i].retangulo, janela.deslocamento), x, y)) continue;
    if (const auto a = acao_de(janela.acoes, els[i].nome)) return *a;
  }
  return kSemAcao;
}

std::vector<std::string> LayoutJanela::desenhar(Quadro& quadro, const LayoutJanela& layout,
                                                std::int16_t x, std::int16_t y,
                                                std::span<const CorElemento> cores,
                                                const ProvedorDeBitmaps& bitmaps,
                                                std::span<const fonte::FonteCarregada> fontes) {
  // An index past the table draws in these.
  constexpr CorElemento kCorFora{0, 15, 15};
  std::vector<std::string> sobras;
  const Deslocamento d = layout.deslocamento_para(x, y);
  // Object order is also paint order, so later elements cover earlier ones.
  for (const ElementoJanela& e : layout.elementos) {
    if (!e.visivel()) continue;
    const std::uint8_t indice = (e.flags & kFlagAlternativo) != 0 ? e.cor_alternativa : e.cor;
    const CorElemento cor = indice < cores.size() ? cores[indice] : kCorFora;
    std::visit(Desenho{quadro, bitmaps, fontes, sobras, e, mover(e.retangulo, d), cor}, e.controle);
  }
  return sobras;
}

Resultado<std::vector<CorElemento>> verificar_tabela_de_cores(Span cabecalho, Span tabela) {
  const auto contagem = u16le(cabecalho, 2);
  if (!contagem) return falha("color header too short");
  // A count of 3 needs 18 bytes. Checking the total first keeps the reads below inside the table;
  // surplus bytes are accepted.
  const std::uint64_t esperado = kBytesCorEntrada * *contagem;
  if (tabela.size() < esperado) {
    return falha("color table has {} bytes, expected {}", tabela.size(), esperado);
  }
  std::vector<CorElemento> cores(*contagem);
  Cursor c(tabela);
  for (CorElemento& cor : cores) {
    // Bytes 1, 4 and 5 of each entry are not used.
    cor.tinta = c.u8();
    c.skip(1);
    cor.fundo = c.u8();
    cor.fundo_impar = c.u8();
    c.skip(2);
  }
  return cores;
}

Resultado<TabelaDePosicoes> ler_tabela_de_posicoes(Span bytes) {
  // 40 slots of 8 bytes make 320; anything beyond them is ignored.
  if (bytes.size() < kBytesPosicao * kSlotsPosicao) return falha("position table too short");
  TabelaDePosicoes t{};
  Cursor c(bytes);
  // The braces fix the reading order as x, y, width, height.
  for (PosicaoTabela& p : t) p = PosicaoTabela{c.u16le(), c.u16le(), c.u16le(), c.u16le()};
  return t;
}

}  // namespace engine::formats::janela
