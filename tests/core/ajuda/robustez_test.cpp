// Seeded random presses, keys and wheel turns on the synthetic installation's help, with the
// shipped geometry and with hostile geometry from a mod's ajuda.json: the state stays valid, the
// drawing stays inside the surface and puts its clip back, nothing crashes.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ajuda/ajuda_de_teste.hpp"

namespace {

using namespace teste_ajuda;
using Gerador = std::mt19937_64;

// Both ends are included and a must not exceed b, which the distribution requires. Callers with an
// exclusive right edge pass it minus 1.
std::int64_t sorteio(Gerador& g, std::int64_t a, std::int64_t b) {
  return std::uniform_int_distribution<std::int64_t>(a, b)(g);
}

// The array must not be empty, or N - 1 would wrap to a huge index.
template <class T, std::size_t N>
const T& um_de(Gerador& g, const std::array<T, N>& v) {
  return v[static_cast<std::size_t>(sorteio(g, 0, N - 1))];
}

// Besides named keys there are letters in both cases, a digit, a comma, a letter outside ASCII and
// an empty name, so tecla also meets keys that may mean nothing to it.
constexpr std::array<const char*, 27> kTeclas{"Up",
                                              "Down",
                                              "Left",
                                              "Right",
                                              "PageUp",
                                              "PageDown",
                                              "Home",
                                              "End",
                                              "Escape",
                                              "Backspace",
                                              "Return",
                                              "Space",
                                              "Keypad Enter",
                                              "A",
                                              "n",
                                              "t",
                                              "S",
                                              "G",
                                              "x",
                                              "B",
                                              "C",
                                              "1",
                                              ",",
                                              "F1",
                                              "\u00c9",
                                              "",
                                              "Tab"};

// A point inside one of the parts the help would react to, or anywhere near the window.
std::pair<std::int32_t, std::int32_t> ponto(const Ajuda& a, FontesJogo fontes, Gerador& g) {
  // Points drawn over the whole screen would seldom hit a small button or hotspot, so the
  // rectangles that matter in the current state are gathered first and most points are taken from
  // them.
  std::vector<Retangulo> alvos;
  for (std::size_t i = 0; i < a.config.botoes.size(); ++i) alvos.push_back(a.celula_botao(i));
  for (const auto& t : a.titulos_do_menu()) alvos.push_back(t.retangulo);
  if (const auto* m = std::get_if<aj::MenuAberto>(&a.aberto)) {
    // With hostile geometry or a missing entry there may be no drop-down to aim at, so the result
    // is tested before use.
    if (const auto menu = a.menu_suspenso(m->menu))
      alvos.insert(alvos.end(), menu->itens.begin(), menu->itens.end());
  }
  if (std::holds_alternative<aj::EstadoBusca>(a.aberto)) {
    // An open search dialog implies that janelas is present; this line relies on it without a
    // test.
    const auto& b = a.config.janelas->busca;
    for (const auto* r :
         {&b.botao_cancelar, &b.botao_mostrar, &b.botao_ir, &b.lista_palavras, &b.lista_topicos}) {
      // The dialog's rectangles count from the window's corner and include their right and bottom
      // edges. Adding 1 turns them into the half-open form used here: with the window at 100, 10
      // to 59 becomes 110 to 160.
      alvos.push_back({static_cast<std::int16_t>(a.config.externo[0] + (*r)[0]),
                       static_cast<std::int16_t>(a.config.externo[1] + (*r)[1]),
                       static_cast<std::int16_t>(a.config.externo[0] + (*r)[2] + 1),
                       static_cast<std::int16_t>(a.config.externo[1] + (*r)[3] + 1)});
    }
  }
  if (a.janela_historico.estado != aj::JanelaHistorico::kFechada)
    alvos.push_back(a.retangulo_historico());
  alvos.push_back(a.retangulo_barra_rolagem());
  const auto l = a.linhas_do_topico(fontes);
  for (const auto& linha : l.linhas) {
    for (const auto& p : linha.pedacos) {
      // Plain text does not react to a press, so just hotspots become targets.
      if (p.tipo_salto == aj::kSemSalto) continue;
      // A piece's x counts from inside the frame, so the window's left edge and the frame are
      // added. Vertically the scroll position is taken off, which can put a hotspot above or below
      // the visible text.
      const std::int64_t x = a.config.externo[0] + a.config.espessura_moldura + p.x;
      const std::int64_t y = a.topo_texto() + linha.y - a.rolagem;
      // Extreme geometry can push these sums past 16 bits. Clamping before the cast keeps left
      // before right; a piece wholly beyond the limit becomes an empty rectangle, which is refused
      // below.
      alvos.push_back(
          {static_cast<std::int16_t>(std::clamp<std::int64_t>(x, -30000, 30000)),
           static_cast<std::int16_t>(std::clamp<std::int64_t>(y, -30000, 30000)),
           static_cast<std::int16_t>(std::clamp<std::int64_t>(x + p.largura, -30000, 30000)),
           static_cast<std::int16_t>(std::clamp<std::int64_t>(y + linha.altura, -30000, 30000))});
    }
  }
  // Six draws in ten aim at a target. The list must not be empty, because its size minus 1 is the
  // upper end of the next draw.
  if (sorteio(g, 0, 9) < 6 && !alvos.empty()) {
    const Retangulo& r = alvos[static_cast<std::size_t>(sorteio(g, 0, alvos.size() - 1))];
    // Hostile numbers can make a rectangle empty or inverted, and drawing from it would break the
    // rule that a does not exceed b. Such a target falls through to a random point.
    if (r.x0 < r.x1 && r.y0 < r.y1)
      return {static_cast<std::int32_t>(sorteio(g, r.x0, r.x1 - 1)),
              static_cast<std::int32_t>(sorteio(g, r.y0, r.y1 - 1))};
  }
  // Reaches 60 pixels beyond each side of the 640 x 480 surface, so presses outside it are tried
  // as well.
  return {static_cast<std::int32_t>(sorteio(g, -60, 700)),
          static_cast<std::int32_t>(sorteio(g, -60, 540))};
}

// What must hold after every event, whatever happened.
void conferir(const Ajuda& a, FontesJogo fontes, std::uint64_t semente, int passo) {
  // Topic numbers are indices into this list, wherever the state keeps them.
  const std::size_t n = a.arquivo_hlp.topicos.size();
  ASSERT_LT(a.topico, n) << semente << " " << passo;
  for (const auto t : a.pilha_voltar) ASSERT_LT(t, n);
  for (const auto t : a.lista_historico) ASSERT_LT(t, n);
  ASSERT_FALSE(a.lista_historico.empty());
  // The history holds at least the current topic and at most limite_historico() entries, even when
  // the configured maximum is 0 or enormous.
  ASSERT_LE(a.lista_historico.size(), a.limite_historico());
  ASSERT_GE(a.rolagem, 0) << semente << " " << passo;
  // The limit is worked out from a new layout, because a press may have changed the topic or the
  // window since the last one. A position kept from a longer topic would fail here.
  ASSERT_LE(a.rolagem, a.rolagem_maxima(a.linhas_do_topico(fontes).linhas))
      << semente << " " << passo;
  if (const auto* b = std::get_if<aj::EstadoBusca>(&a.aberto)) {
    // This also rules out an open search with no words at all, since no index is below 0.
    ASSERT_LT(b->palavra, a.palavras.size());
    const std::size_t v = a.busca_visiveis();
    // The comparison guards the unsigned subtraction: with 3 words and 10 visible rows the limit
    // is 0 and not a wrapped number.
    ASSERT_LE(b->topo_palavras, a.palavras.size() > v ? a.palavras.size() - v : 0);
    // The topic list may be absent, or present and empty. An index is required to be valid just
    // when there is something to choose.
    if (b->topicos) {
      if (!b->topicos->empty()) {
        ASSERT_LT(b->topico_escolhido, b->topicos->size());
      }
      for (const auto t : *b->topicos) ASSERT_LT(t, n);
    }
  }
  if (const auto* p = std::get_if<aj::PopupAberto>(&a.aberto)) {
    ASSERT_LT(p->topico, n);
  }
}

// Plays random events on one help and checks its state, then a drawing, after each. The seed fixes
// the sequence, and the failure messages carry seed and step so that a run can be repeated.
void passear(Ajuda& a, FontesJogo fontes, std::uint64_t semente, int eventos) {
  Gerador g(semente);
  Quadro q = quadro_com_guarda(640, 480, 3);
  const Retangulo recorte{10, 20, 600, 400};
  for (int i = 0; i < eventos; ++i) {
    // The cases set the odds: four in ten are presses, three keys, one the wheel, one a button's
    // action and one a change from outside.
    switch (sorteio(g, 0, 9)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        // Drawn anew for each press, since the last event may have opened or closed the parts
        // worth aiming at.
        const auto [x, y] = ponto(a, fontes, g);
        const auto r = a.clique(fontes, x, y, sorteio(g, 0, 3) == 0);
        // The result is just checked for range. The walk goes on even after a request to close, so
        // the state must stay usable then too.
        ASSERT_LE(r, aj::kFecharAjuda);
        break;
      }
      case 4:
      case 5:
      case 6: {
        const auto r =
            a.tecla(fontes, um_de(g, kTeclas), sorteio(g, 0, 4) == 0, sorteio(g, 0, 3) == 0);
        // A key has just two outcomes, and an unknown or empty name must give one of them as well.
        ASSERT_TRUE(r == aj::kTratado || r == aj::kFecharAjuda);
        break;
      }
      case 7:
        // From -117 to 117 in steps of 39, with 0 among them.
        a.rolar(fontes, -39 * sorteio(g, -3, 3));
        break;
      case 8:
        a.executar_botao(static_cast<aj::AcaoBotao>(sorteio(g, 0, 5)));
        break;
      default:
        if (sorteio(g, 0, 1) == 0) {
          a.ir_para_contexto(static_cast<std::uint32_t>(sorteio(g, 0, 3)));
        } else {
          // These fields are set directly, with no method to adjust anything else, so the scroll
          // position has to remain valid whichever way they stand.
          a.maximizada = !a.maximizada;
          a.ativa = sorteio(g, 0, 3) != 0;
        }
        break;
    }
    conferir(a, fontes, semente, i);
    // A failed ASSERT inside conferir leaves that function alone. Without this test the walk would
    // go on to draw a state already known to be bad.
    if (::testing::Test::HasFatalFailure()) return;
    // Set before each drawing, so the comparison afterwards shows whether desenhar put back the
    // clip it was given.
    q.recorte = recorte;
    a.desenhar(q, fontes);
    ASSERT_EQ(q.recorte, recorte);
    ASSERT_TRUE(guarda_intacta(q)) << semente << " " << i;
  }
}

TEST(RobustezAjuda, DoisMilEventosNaAjudaSintetica) {
  AjudaNaTela t;
  passear(*t.ajuda, t.fontes(), 1, 2000);
}

// Both ends of the 16-bit range, values around zero that upset divisions and sizes, and two
// ordinary ones. The mixture lets some parts stay usable while others overflow.
constexpr std::array<std::int64_t, 9> k16{-32768, -32767, -1000, -1, 0, 1, 2, 300, 32767};
constexpr std::array<std::int64_t, 5> k32{std::numeric_limits<std::int32_t>::min(), -1, 0, 1,
                                          std::numeric_limits<std::int32_t>::max()};
constexpr std::array<std::uint64_t, 5> kIndice{0, 1, 5, 99,
                                               std::numeric_limits<std::uint64_t>::max()};

// Every geometry number of the shipped file replaced, field by field, by an extreme of its type
// or a small value; font indices past the list; the history kept short or endless.
nlohmann::json hostil(Gerador& g) {
  // Fields are found by name at any depth, so one entry covers the same name in several windows. A
  // name may stand for a number or for an array such as a rectangle.
  static const std::set<std::string> kI16{"espessura_moldura",
                                          "altura_titulo",
                                          "altura_menu",
                                          "altura_botoes",
                                          "largura_botao",
                                          "topo_texto_botao",
                                          "margem_texto",
                                          "largura_barra",
                                          "x",
                                          "altura_item_menu",
                                          "altura_separador",
                                          "x_texto_menu",
                                          "largura",
                                          "borda",
                                          "sombra",
                                          "abaixo_do_ponto",
                                          "altura_rotulo",
                                          "topo_do_visor_na_tela",
                                          "divisor_tela",
                                          "recuo_texto_lista",
                                          "largura_barra_lista",
                                          "divisor_x",
                                          "margem_direita",
                                          "externo",
                                          "destaque",
                                          "rotulo_palavra_em",
                                          "caixa_texto",
                                          "lista_palavras",
                                          "botao_cancelar",
                                          "botao_mostrar",
                                          "botao_ir",
                                          "separador",
                                          "rotulo_topicos_em",
                                          "lista_topicos",
                                          "margem",
                                          "tela"};
  static const std::set<std::string> kI32{"passo_tab", "passo_rolagem"};
  static const std::set<std::string> kIndices{"fonte_sistema", "fonte_botoes",  "fonte_padrao",
                                              "fonte_menu",    "fonte_dialogo", "fonte",
                                              "maximo"};
  nlohmann::json j = nlohmann::json::parse(fixture::dado_distribuido("ajuda.json"));
  // A lambda cannot call itself by name, so it receives itself as self in order to descend into
  // nested objects and arrays.
  const auto mudar = [&](auto&& self, nlohmann::json& v) -> void {
    if (!v.is_object() && !v.is_array()) return;
    for (auto it = v.begin(); it != v.end(); ++it) {
      // Array elements have no key, and asking for one throws. They get an empty name, which
      // matches none of the sets.
      const std::string chave = v.is_object() ? it.key() : std::string();
      if (chave == "cores") continue;  // colours: names shared with geometry ("sombra")
      nlohmann::json& x = it.value();
      // Two fields in three are changed. The draw is made once per field, so a rectangle has all
      // its integers replaced or none, each by its own value.
      const bool trocar = sorteio(g, 0, 2) != 0;
      if (kI16.contains(chave) && x.is_number_integer() && trocar) {
        x = um_de(g, k16);
      } else if (kI16.contains(chave) && x.is_array()) {
        for (auto& e : x)
          if (e.is_number_integer() && trocar) e = um_de(g, k16);
      } else if (kI32.contains(chave) && trocar) {
        x = um_de(g, k32);
      } else if (kIndices.contains(chave) && trocar) {
        x = um_de(g, kIndice);
      } else {
        // Reached by containers with other names and by fields left as they are; for a plain value
        // the call returns at once.
        self(self, x);
      }
    }
  };
  mudar(mudar, j);
  // At least 1, as the reader requires.
  j["janelas"]["altura_item_lista"] = um_de(g, std::array<std::int64_t, 3>{1, 2, 32767});
  // Half of the files have no default position, so both ways of placing the window are tried.
  if (sorteio(g, 0, 1) == 0) j["posicao_padrao"] = nullptr;
  return j;
}

TEST(RobustezAjuda, GeometriaHostilDeUmMod) {
  for (std::uint64_t semente = 1; semente <= 20; ++semente) {
    // Seeded differently from the walk below, so the geometry and the events do not come from the
    // same run of numbers.
    Gerador g(semente * 7919);
    const std::string texto = hostil(g).dump();
    AjudaNaTela t(texto);
    // The reader must accept these numbers: each fits its field's type, so coping with them is
    // left to the geometry code.
    ASSERT_TRUE(t.ajuda) << texto;
    passear(*t.ajuda, t.fontes(), semente, 100);
    if (::testing::Test::HasFatalFailure()) {
      // A fatal failure inside passear returns just from there. The file's text is printed here
      // because it is needed to repeat the case, and the remaining seeds are skipped.
      ADD_FAILURE() << "the mod's ajuda.json: " << texto;
      return;
    }
  }
}

}  // namespace
