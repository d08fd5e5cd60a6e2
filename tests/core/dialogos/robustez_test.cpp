// Random in-range configurations with random input: the file dialog over folders of 0, 1 and
// 1,000 saves and a deep tree, the message boxes and the about box. Nothing indexes past a list,
// nothing draws outside the clip, and the dialog writes nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/dialogos/apoio.hpp"
#include "core/dialogos/arquivo.hpp"
#include "core/dialogos/caixa.hpp"
#include "core/dialogos/pecas.hpp"
#include "core/sobre/sobre.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "formats/fonte.hpp"

namespace {

namespace dg = engine::core::dialogos;
namespace fs = std::filesystem;
using engine::formats::quadro::Quadro;
using engine::formats::quadro::Retangulo;

// Turns one seeded 64-bit generator into coordinates, sizes, texts, font lists and counts, so that
// each test below walks its own fixed sequence of configurations and input. The members share that
// single stream: a draw added, removed or reordered anywhere changes what all later rounds of the
// same test see. Most values fall in a plausible range and a small share lands on the type's
// limits, which lets a round get past the first extreme and still reach ordinary behaviour.
class Sorteio {
 public:
  explicit Sorteio(std::uint64_t semente) : g_(semente) {}
  // Both ends are included, so an index into an array of n items is drawn with entre(0, n - 1). It
  // needs a <= b, which is why n must not be 0.
  std::int64_t entre(std::int64_t a, std::int64_t b) {
    return std::uniform_int_distribution<std::int64_t>(a, b)(g_);
  }
  // True once in `em` draws on average: moeda() is an even chance and moeda(20) gives 5%.
  bool moeda(int em = 2) { return entre(0, em - 1) == 0; }
  // One draw in twenty is an int16 limit, -1 or 0, which exercises sums such as x + width at the
  // edge of the type. The rest run from -60 to 700, partly off a surface that is at most 700 wide.
  std::int16_t coord() {
    if (moeda(20)) {
      constexpr std::int16_t extremos[] = {std::numeric_limits<std::int16_t>::min(),
                                           std::numeric_limits<std::int16_t>::max(), -1, 0};
      return extremos[entre(0, 3)];
    }
    return static_cast<std::int16_t>(entre(-60, 700));
  }
  // Sizes may be zero or negative. One in twenty comes from coord(), so an int16 extreme turns up
  // about once in 400 draws (1/20 * 1/20).
  std::int16_t medida() { return moeda(20) ? coord() : static_cast<std::int16_t>(entre(-10, 400)); }
  dg::Area area() { return {coord(), coord(), medida(), medida()}; }
  dg::Ponto ponto() { return {coord(), coord()}; }
  std::string texto() {
    // Besides plain letters, the set holds the mnemonic mark, the wildcards and the path
    // separators. It has no '%', which config_sorteada relies on for the saved message.
    static constexpr std::string_view letras = "ab&xYz 9*?.\\/:";
    std::string s;
    const auto n = entre(0, 12);
    for (std::int64_t i = 0; i < n; ++i)
      s += letras[static_cast<std::size_t>(entre(0, letras.size() - 1))];
    // Two multi-byte UTF-8 characters, five bytes in all, so a text reaches at most 17 bytes and a
    // caret or a length limit can fall inside a character.
    if (moeda(10)) s += "\xc3\xa9\xe2\x82\xac";
    return s;
  }
  // Indices go up to 5 while interface_sorteada supplies at most four fonts, so a list may be
  // empty, repeat an entry or name only fonts that are not there.
  std::vector<std::uint64_t> fontes() {
    std::vector<std::uint64_t> f;
    const auto n = entre(0, 3);
    for (std::int64_t i = 0; i < n; ++i) f.push_back(static_cast<std::uint64_t>(entre(0, 5)));
    return f;
  }
  // One in fifteen is within 3 of the uint64 maximum, so that adding a few to it wraps to a small
  // number. Zero is also drawn.
  std::uint64_t contagem() {
    return moeda(15)
               ? std::numeric_limits<std::uint64_t>::max() - static_cast<std::uint64_t>(entre(0, 3))
               : static_cast<std::uint64_t>(entre(0, 12));
  }

 private:
  std::mt19937_64 g_;
};

// Starts from a working configuration and overwrites parts of it; what is not drawn here keeps its
// original value.
dg::ConfigDialogos config_sorteada(Sorteio& s) {
  dg::ConfigDialogos c = apoio::config_distribuida();
  c.fontes_titulo = s.fontes();
  auto& a = c.arquivo;
  a.fontes = s.fontes();
  // Each rectangle is replaced with a chance of one in three, about 2.7 of the eight a round, so a
  // press still has real controls to hit in most layouts.
  for (dg::Area* r :
       {&a.externo, &a.campo, &a.lista, &a.pastas, &a.tipo, &a.unidades, &a.ok, &a.cancelar})
    if (s.moeda(3)) *r = s.area();
  for (auto& m : a.moldura) m = static_cast<std::int16_t>(s.entre(-5, 30));
  a.altura_titulo = s.medida();
  a.largura_rolagem = static_cast<std::int16_t>(s.moeda(10) ? s.coord() : s.entre(-5, 40));
  // Row heights start at 1, unlike the sizes from medida(), which can be zero or negative. At
  // 32767 a single row is taller than any surface drawn here.
  a.altura_item = static_cast<std::int16_t>(s.moeda(10) ? 32767 : s.entre(1, 40));
  a.altura_item_pasta = static_cast<std::int16_t>(s.entre(1, 40));
  a.recuo_pasta = s.medida();
  a.texto_pasta = s.medida();
  a.caminho = s.ponto();
  a.somente_leitura = {s.texto(), s.ponto()};
  a.campo_inicial = s.moeda() ? "*.myk" : s.texto();
  a.rotulos_abrir.clear();
  for (std::int64_t i = s.entre(0, 6); i > 0; --i)
    a.rotulos_abrir.push_back({s.texto(), s.ponto()});
  auto& k = a.controles;
  k.tipo_altura_item = static_cast<std::int16_t>(s.entre(1, 40));
  k.unidades_altura_item = static_cast<std::int16_t>(s.moeda(10) ? 32767 : s.entre(1, 40));
  k.tipo_visiveis = s.contagem();
  k.unidades_visiveis = s.contagem();
  k.unidade_icone = s.ponto();
  k.unidade_icone_fechada = s.ponto();
  k.limite_nome = s.moeda(10) ? std::numeric_limits<std::uint64_t>::max() : s.contagem();
  // Both waits can be 0, so a held arrow has to come to an end even when no time passes between
  // its steps.
  k.repeticao_ms = {static_cast<std::uint32_t>(s.entre(0, 1000)),
                    static_cast<std::uint32_t>(s.entre(0, 100))};
  k.linhas_roda = s.contagem();
  // The outer strings are drawn separately from the fixed middle one, so the three usually differ
  // in length and may be empty.
  if (s.moeda()) k.icones_unidade["disco"] = {s.texto(), "#w:.", s.texto()};
  auto& m = c.caixa_mensagem;
  m.fontes = s.fontes();
  // Leaves 0 to 2 styles, while CaixasSorteadas sets a box's style from contagem(), often past the
  // end of this list.
  m.estilos.clear();
  for (std::int64_t i = s.entre(0, 2); i > 0; --i)
    m.estilos.push_back({.borda = {static_cast<std::int16_t>(s.entre(-3, 8)),
                                   static_cast<std::int16_t>(s.entre(-3, 8)),
                                   static_cast<std::int16_t>(s.entre(-3, 8)),
                                   static_cast<std::int16_t>(s.entre(-3, 8))},
                         .margem_titulo = static_cast<std::int16_t>(s.entre(-3, 8)),
                         .centro = std::nullopt});
  for (std::int16_t* v :
       {&m.altura_titulo, &m.icone_x, &m.icone_abaixo_titulo, &m.lado_icone, &m.texto_x,
        &m.margem_direita, &m.altura_linha, &m.folga_botoes, &m.margem_baixo})
    *v = s.medida();
  m.botao = {s.medida(), s.medida()};
  m.grupos_botoes.clear();
  for (std::int64_t i = s.entre(0, 3); i > 0; --i) {
    // The first number and the count of offsets are drawn apart, so a group can carry 3 with a
    // single offset, or 0 with four.
    dg::GrupoBotoes g{static_cast<std::uint64_t>(s.entre(0, 4)), s.medida(), {}};
    for (std::int64_t j = s.entre(0, 4); j > 0; --j) g.deslocamentos.push_back(s.medida());
    m.grupos_botoes.push_back(g);
  }
  m.padrao_load = s.contagem();
  // The texts around it cannot contain '%', so the message has exactly one placeholder.
  m.salvo = s.texto() + "%s\n" + s.texto();
  return c;
}

apoio::Interface interface_sorteada(Sorteio& s) {
  // Built once, on the first call, because it parses font fixtures; later calls only pick from it.
  // The null entry makes a valid index lead to a font that did not load.
  static const std::vector<engine::formats::fonte::FonteCarregada> disponiveis = [] {
    std::vector<engine::formats::fonte::FonteCarregada> f{apoio::fonte_fixa(6, 10),
                                                          apoio::fonte_fixa(1, 1), nullptr};
    const auto fon = engine::formats::fonte::ler_fon(fixture::fon_da_tela());
    for (const auto& x : *fon) f.push_back(fixture::fonte_carregada(x));
    f.push_back(fixture::fonte_carregada(
        *engine::formats::fonte::ler_font_mac(fixture::font_mac_da_tela())));
    return f;
  }();
  std::vector<engine::formats::fonte::FonteCarregada> fontes;
  for (std::int64_t i = s.entre(0, 4); i > 0; --i)
    fontes.push_back(disponiveis[static_cast<std::size_t>(s.entre(0, disponiveis.size() - 1))]);
  // The second argument is the step that a moved dialog snaps to; here it can also be zero or
  // negative.
  auto i = apoio::interface_com(std::move(fontes), static_cast<std::int16_t>(s.entre(-3, 9)));
  i.moldura.largura = static_cast<std::uint32_t>(s.entre(0, 1200));
  i.moldura.altura = static_cast<std::uint32_t>(s.entre(0, 900));
  i.linhas_acima_da_area_cliente = static_cast<std::uint16_t>(s.entre(0, 100));
  return i;
}

// Every file and folder under `raiz` with its size.
std::map<fs::path, std::uintmax_t> inventario(const fs::path& raiz) {
  // Folders count as 0, so comparing two of these maps shows entries added, removed or resized.
  // The error_code overloads end the walk on a failure instead of throwing.
  std::map<fs::path, std::uintmax_t> r;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(raiz, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    r[it->path()] = it->is_regular_file(ec) ? it->file_size(ec) : 0;
  return r;
}

// Draws onto a surface with a random clip; nothing outside it changes.
void conferir_recorte(Sorteio& s, const std::function<void(Quadro&)>& desenhar) {
  Quadro q = Quadro::novo(static_cast<std::size_t>(s.entre(1, 700)),
                          static_cast<std::size_t>(s.entre(1, 500)), 5);
  // The clip is half-open and may be empty or reach past the surface. With x0 = 200 and x1 = 100
  // no pixel counts as inside, so the whole surface must keep its 5.
  const Retangulo r{
      static_cast<std::int16_t>(s.entre(-20, 300)), static_cast<std::int16_t>(s.entre(-20, 300)),
      static_cast<std::int16_t>(s.entre(0, 720)), static_cast<std::int16_t>(s.entre(0, 520))};
  q.recorte = r;
  desenhar(q);
  // Drawing may narrow the clip for its own parts but has to put the caller's back.
  ASSERT_EQ(q.recorte, r);
  for (std::size_t y = 0; y < q.altura; ++y)
    for (std::size_t x = 0; x < q.largura; ++x) {
      // Signed copies, because comparing a size_t with a negative clip edge such as -20 would turn
      // the edge into a huge number.
      const auto xi = static_cast<std::int64_t>(x);
      const auto yi = static_cast<std::int64_t>(y);
      if (xi >= r.x0 && xi < r.x1 && yi >= r.y0 && yi < r.y1) continue;
      ASSERT_EQ(q.pixels[y * q.largura + x], 5) << x << "," << y;
    }
}

// The state that must hold after opening and after any input, whatever the configuration. An
// ASSERT here returns only from this function, so the test goes on with its next step after a
// failure.
void conferir(const dg::DialogoArquivo& d) {
  if (d.selecao_arquivo) {
    ASSERT_LT(*d.selecao_arquivo, d.arquivos.size());
  }
  const std::size_t pastas = d.lista_pastas().size();
  if (d.selecao_pasta) {
    ASSERT_LT(*d.selecao_pasta, pastas);
  }
  // With an empty list the bound becomes 1, so the top row has to be 0.
  ASSERT_LT(d.topo_arquivos, std::max<std::size_t>(d.arquivos.size(), 1));
  ASSERT_LT(d.topo_pastas, std::max<std::size_t>(pastas, 1));
  ASSERT_LT(d.unidade_atual, std::max<std::size_t>(d.lista_unidades.size(), 1));
  ASSERT_LE(d.campo_nome.cursor, d.campo_nome.conteudo.size());
  ASSERT_LE(d.campo_nome.ancora, d.campo_nome.conteudo.size());
  // A limit of 0 still admits one byte, since the bound is max(0, 1).
  ASSERT_LE(d.campo_nome.conteudo.size(), std::max<std::size_t>(d.campo_nome.limite, 1));
  ASSERT_LT(d.foco, 8);
  ASSERT_LE(d.lista_aberta, 2);
  if (d.lista_aberta != dg::kNenhumaLista) {
    // The type list has a single row. The drive list counts as one row even when there are no
    // drives, which pins its highlight and top to 0.
    const std::size_t n =
        d.lista_aberta == dg::kListaTipo ? 1 : std::max<std::size_t>(d.lista_unidades.size(), 1);
    ASSERT_LT(d.destaque_lista, n);
    ASSERT_LT(d.topo_lista, n);
  }
}

const char* const kTeclas[] = {"Tab",      "Return",   "Keypad Enter",
                               "Escape",   "Space",    "Up",
                               "Down",     "Home",     "End",
                               "PageUp",   "PageDown", "F4",
                               "Left",     "Right",    "Backspace",
                               "Delete",   "a",        "N",
                               "d",        "t",        "v",
                               "r",        "y",        "&",
                               "\xc3\xa9", "A"};

TEST(RobustezDialogos, DialogoDeArquivoSorteado) {
  fixture::PastaTemporaria raiz;
  const fs::path vazia = raiz.caminho() / "vazia";
  const fs::path uma = raiz.caminho() / "uma";
  const fs::path mil = raiz.caminho() / "mil";
  fs::create_directories(vazia);
  fixture::gravar(uma / "SO.MYK", "x");
  for (int i = 0; i < 1000; ++i) fixture::gravar(mil / ("j" + std::to_string(i) + ".myk"), "");
  fs::path funda = raiz.caminho() / "funda";
  // Forty nested levels, with names repeating every seven, each holding a save and a side folder.
  // `funda` ends as the deepest one, so the dialog opens there with a long chain of parents to
  // list.
  for (int i = 0; i < 40; ++i) {
    funda /= "n" + std::to_string(i % 7);
    fixture::gravar(funda / "s.myk", "x");
    fs::create_directories(funda / "lado");
  }
  // Taken after the last fixture is written and before the first dialog opens, so any difference
  // at the end comes from the dialogs.
  const auto antes = inventario(raiz.caminho());
  const fs::path pastas[] = {vazia, uma, mil, funda};

  Sorteio s(0xD1A106);
  for (int rodada = 0; rodada < 40; ++rodada) {
    SCOPED_TRACE(rodada);
    const auto c = config_sorteada(s);
    const auto itf = interface_sorteada(s);
    auto d =
        dg::DialogoArquivo::abrir(pastas[rodada % 4], static_cast<std::uint8_t>(s.entre(0, 1)), c);
    conferir(d);
    for (int passo = 0; passo < 60; ++passo) {
      const auto x = static_cast<std::int32_t>(s.coord());
      const auto y = static_cast<std::int32_t>(s.coord());
      switch (s.entre(0, 7)) {
        // Presses get two of the eight cases, since moves, releases and repeats do little until a
        // press has started a drag.
        case 0:
        case 1:
          (void)d.botao_pressionado(itf, x, y, s.moeda(4), s.moeda(4));
          break;
        case 2:
          d.mover_mouse(itf, x, y);
          break;
        case 3:
          d.botao_solto(itf);
          break;
        case 4:
          d.roda(x, y, s.moeda(10) ? std::numeric_limits<std::int64_t>::max() : s.entre(-5, 5));
          break;
        case 5:
          d.repetir(s.moeda(10) ? std::numeric_limits<std::uint64_t>::max()
                                : static_cast<std::uint64_t>(s.entre(0, 900)));
          break;
        case 6:
          (void)d.tecla(kTeclas[s.entre(0, std::size(kTeclas) - 1)], s.moeda(4), s.moeda(6),
                        s.moeda(4));
          break;
        default:
          d.texto(s.texto());
          break;
      }
      conferir(d);
      // Draws at steps 0, 15, 30 and 45, four times a round, each time in whatever state the input
      // has left: a list open, a drag under way.
      if (passo % 15 == 0) conferir_recorte(s, [&](Quadro& q) { d.desenhar(q, itf); });
    }
  }
  EXPECT_EQ(inventario(raiz.caminho()), antes);
}

TEST(RobustezDialogos, CaixasSorteadas) {
  Sorteio s(0xCA1A);
  for (int rodada = 0; rodada < 300; ++rodada) {
    SCOPED_TRACE(rodada);
    const auto c = config_sorteada(s);
    const auto itf = interface_sorteada(s);
    dg::CaixaMensagem b =
        s.moeda() ? dg::CaixaMensagem::salvo(c, s.texto()) : dg::CaixaMensagem::pergunta_sair(c);
    if (s.moeda()) {
      // Resizing changes only the buttons and leaves `padrao` as it was, so the default can point
      // past the last button. The check on tecla() therefore accepts `padrao` itself as well as a
      // valid index.
      b.botoes.resize(static_cast<std::size_t>(s.entre(0, 4)), "&b");
      b.estilo = s.contagem();
      b.tipo_icone = static_cast<dg::IconeCaixa>(s.entre(0, 255));
    }
    for (int i = 0; i < 10; ++i) {
      const auto t = b.tecla(kTeclas[s.entre(0, std::size(kTeclas) - 1)]);
      if (t) {
        ASSERT_TRUE(*t == b.padrao || *t < b.botoes.size());
      }
      const auto k = b.clique(itf, c, s.coord(), s.coord());
      if (k) {
        // dispor() needs the font that the box would use, so it is chosen from the same list. The
        // click is held to the rectangles actually laid out, not to the number of buttons.
        const auto f = dg::fonte_da_lista(c.caixa_mensagem.fontes, itf.fontes);
        ASSERT_LT(*k, b.dispor(c.caixa_mensagem, f, itf).retangulos_botoes.size());
      }
    }
    conferir_recorte(s, [&](Quadro& q) { b.desenhar(q, itf, c); });
  }
}

TEST(RobustezDialogos, SobreSorteado) {
  apoio::Tela tela;
  Sorteio s(0x50B7E);
  for (int rodada = 0; rodada < 200; ++rodada) {
    SCOPED_TRACE(rodada);
    engine::core::sobre::ConfigSobre c;
    c.janela = static_cast<std::uint16_t>(s.entre(0, 45));
    const char* nomes[] = {"figura", "sobre", "nada", ""};
    // Names are drawn alongside window, list and font numbers from wide ranges, so that preparar()
    // also meets combinations that do not fit together.
    c.objeto_figura = nomes[s.entre(0, 3)];
    c.lista = static_cast<std::uint16_t>(s.entre(28, 35));
    c.fonte = static_cast<std::uint64_t>(s.entre(0, 8));
    // The remainder keeps huge counts usable: the uint64 maximum gives 1615 here and 15 in the
    // next line. Both times can also be 0.
    c.espera_figura_ms = s.contagem() % 5000;
    c.ms_por_passo = s.contagem() % 60;
    c.passos_para_fechar = {static_cast<std::uint32_t>(s.entre(0, 40)),
                            static_cast<std::uint32_t>(s.entre(0, 40))};
    c.ajuste = {s.coord(), s.coord()};
    c.moldura = {static_cast<std::uint8_t>(s.entre(0, 255)),
                 static_cast<std::int16_t>(s.moeda(10) ? 32767 : s.entre(-5, 12))};
    std::uint64_t agora = static_cast<std::uint64_t>(s.entre(0, 100));
    auto p = engine::core::sobre::preparar(tela.hub(), tela.itf, c, agora, s.moeda());
    for (int i = 0; i < 8; ++i) {
      // Time only moves forward, usually by up to 300 ms. One step in eight may jump by as much as
      // 10^9 ms, over eleven days, which has to be absorbed in a single avancar().
      agora += static_cast<std::uint64_t>(s.moeda(8) ? s.entre(0, 1'000'000'000) : s.entre(0, 300));
      p.avancar(c, agora);
      // acionar() runs only when the coin allows it, at the same instant that avancar() has just
      // reached. When it returns true the window is prepared afresh from that time, so the
      // remaining steps have a live one to draw.
      if (s.moeda(4) && p.acionar(c, agora))
        p = engine::core::sobre::preparar(tela.hub(), tela.itf, c, agora, false);
      // The window drawing sets clips of its own; the surface's bounds are what holds here.
      Quadro q = Quadro::novo(static_cast<std::size_t>(s.entre(1, 700)),
                              static_cast<std::size_t>(s.entre(1, 500)), 5);
      (void)engine::core::sobre::JanelaSobre::desenhar(q, p, tela.hub(), tela.itf, c);
      ASSERT_EQ(q.pixels.size(), q.largura * q.altura);
    }
  }
}

}  // namespace
