// The screen sequence: telas.json's records, drawing one screen, and moving a running sequence on
// by time and by input.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "core/telas/telas.hpp"
#include "formats/bitmap.hpp"
#include "recursos/json.hpp"

namespace t = engine::core::telas;

template <>
struct engine::json::Enumeracao<t::Gatilho> {
  static constexpr std::array<std::string_view, 3> nomes{"espaco", "clique", "qualquer_tecla"};
};

template <>
struct engine::json::Registro<t::BitmapNaTela> {
  static constexpr std::string_view nome = "BitmapNaTela";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("id", &t::BitmapNaTela::id),
                      obrigatorio("x", &t::BitmapNaTela::x), obrigatorio("y", &t::BitmapNaTela::y));
};

template <>
struct engine::json::Registro<t::JanelaNaTela> {
  static constexpr std::string_view nome = "JanelaNaTela";
  static constexpr auto campos = std::make_tuple(obrigatorio("id", &t::JanelaNaTela::id));
};

// The bitmap and template lists may be left out of a record; the closing triggers may not, so a
// screen that only time closes has to say so with an empty list.
template <>
struct engine::json::Registro<t::Tela> {
  static constexpr std::string_view nome = "Tela";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("nome", &t::Tela::nome), obrigatorio("largura", &t::Tela::largura),
      obrigatorio("altura", &t::Tela::altura), obrigatorio("fundo", &t::Tela::fundo),
      padrao("bitmaps", &t::Tela::bitmaps), padrao("janelas", &t::Tela::janelas),
      obrigatorio("duracao_ticks", &t::Tela::duracao_ticks),
      obrigatorio("fechar_com", &t::Tela::fechar_com));
};

template <>
struct engine::json::Registro<t::Sequencia> {
  static constexpr std::string_view nome = "Sequencia";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("ms_por_tick", &t::Sequencia::ms_por_tick),
                      obrigatorio("telas", &t::Sequencia::telas));
};

namespace engine::core::telas {

namespace {
constexpr std::uint8_t kTipoBitmap = 2;

bool contem(const std::vector<Gatilho>& lista, Gatilho g) {
  return std::ranges::find(lista, g) != lista.end();
}

// Tells whether an input closes a screen with this trigger list. An empty list or an unknown input
// code gives false, leaving the screen to its duration.
bool fecha_com(const std::vector<Gatilho>& fechar_com, std::uint8_t entrada) {
  switch (entrada) {
    case ENTRADA_CLIQUE:
      return contem(fechar_com, Gatilho::clique);
    case ENTRADA_OUTRA_TECLA:
      return contem(fechar_com, Gatilho::qualquer_tecla);
    // With only `clique` listed the space bar does nothing; either `espaco` or `qualquer_tecla` is
    // enough for it.
    case ENTRADA_ESPACO:
      // The space bar is a key too: anything but a click takes it.
      return std::ranges::any_of(fechar_com, [](Gatilho g) { return g != Gatilho::clique; });
    default:
      return false;
  }
}

Resultado<formats::bitmap::Bitmap> ler_bitmap(const recursos::Recursos& recursos,
                                              std::uint16_t id) {
  auto bytes = recursos.objeto(id, kTipoBitmap);
  if (!bytes) return std::unexpected(std::move(bytes).error());
  return formats::bitmap::decodificar_vec(std::move(*bytes));
}
}  // namespace

Resultado<Sequencia> Sequencia::carregar(const recursos::Recursos& recursos,
                                         std::string_view arquivo) {
  return recursos.carregar_config<Sequencia>(arquivo);
}

// Moves on by one screen when the current one accepts the input, and returns the index in either
// case, so a caller sees a change by comparing it with the earlier value. Without a current screen
// nothing changes.
std::size_t SequenciaEmCurso::gatilho(std::uint8_t entrada) {
  const Tela* tela = tela_atual();
  if (tela && fecha_com(tela->fechar_com, entrada)) {
    ++atual;
    // The elapsed time belongs to the current screen; left standing, it would shorten the next
    // one.
    decorrido_ms = 0;
  }
  return atual;
}

// Adds the turn's time to the current screen and moves on when its duration is reached. One call
// passes at most one screen, however long the turn was: at 60 ticks of 17 ms the limit is 1,020
// ms, and reaching 1,500 ms opens the next screen at 0, not at 480.
std::size_t SequenciaEmCurso::passar_tempo(std::chrono::nanoseconds desde_o_turno_anterior) {
  const Tela* tela = tela_atual();
  if (!tela) return atual;
  // Only whole milliseconds count, so 16.9 ms adds 16; a zero or negative interval adds nothing.
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(desde_o_turno_anterior).count();
  if (ms > 0) {
    const auto mais = static_cast<std::uint64_t>(ms);
    const auto limite = std::numeric_limits<std::uint64_t>::max();
    // The sum stops at the 64-bit maximum; wrapping round would make a screen that is due look
    // freshly opened.
    decorrido_ms = decorrido_ms > limite - mais ? limite : decorrido_ms + mais;
  }
  // Both factors are 32-bit: the product fits in 64 bits.
  const std::uint64_t duracao =
      static_cast<std::uint64_t>(tela->duracao_ticks) * sequencia.ms_por_tick;
  // A duration of zero is met at once, even by a call that added no time.
  if (decorrido_ms >= duracao) {
    ++atual;
    decorrido_ms = 0;
  }
  return atual;
}

// Paints the background, then the bitmaps in list order, then the templates over them. The first
// object that cannot be loaded or placed ends the drawing with its error, while parts that a
// template merely leaves undrawn are gathered in the report.
Resultado<TelaDesenhada> desenhar_tela(const Tela& tela, const recursos::Recursos& recursos,
                                       const interface::Interface& interface) {
  TelaDesenhada desenho{Quadro::novo(tela.largura, tela.altura, tela.fundo), {}};
  // Each bitmap and template is read once however often the screen lists it. A bitmap entry that
  // a later one repeats at the same place is not drawn: that opaque copy covers all it would.
  const std::size_t n = tela.bitmaps.size();
  std::vector<bool> repetido(n, false);
  std::set<std::tuple<std::uint16_t, std::int32_t, std::int32_t>> adiante;
  // Walking backwards, `adiante` holds the entries that come later in the list, so a failed
  // insertion marks the earlier copy. For bitmap 5 at (0, 0), bitmap 6, then bitmap 5 at (0, 0)
  // again, entry 0 is marked and entry 2 is drawn, above bitmap 6 as the list asks.
  for (std::size_t i = n; i-- > 0;) {
    const auto& b = tela.bitmaps[i];
    repetido[i] = !adiante.emplace(b.id, b.x, b.y).second;
  }
  std::map<std::uint16_t, Resultado<formats::bitmap::Bitmap>> bitmaps;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& b = tela.bitmaps[i];
    auto it = bitmaps.find(b.id);
    // The map keeps the result, error included, and the drawing below borrows the bitmap from it,
    // so one id placed at several points is decoded once.
    if (it == bitmaps.end()) it = bitmaps.emplace(b.id, ler_bitmap(recursos, b.id)).first;
    if (!it->second) return std::unexpected(it->second.error());
    if (!repetido[i]) desenho.quadro.desenhar(*it->second, b.x, b.y);
  }
  std::map<std::uint16_t, Resultado<LayoutJanela>> modelos;
  for (const auto& j : tela.janelas) {
    auto it = modelos.find(j.id);
    if (it == modelos.end()) it = modelos.emplace(j.id, carregar_modelo(recursos, j.id)).first;
    if (!it->second) return std::unexpected(it->second.error());
    // The template's id is also its slot in the position table, with no shift.
    auto relatorio = desenhar_janela(desenho.quadro, recursos, interface, j.id, *it->second, 0, 0);
    if (!relatorio) return std::unexpected(std::move(relatorio).error());
    for (auto& r : *relatorio) desenho.relatorio.push_back(std::move(r));
  }
  return desenho;
}

// For callers that need no cause: a failed read and a failed decoding both come back as nothing.
std::optional<formats::bitmap::Bitmap> carregar_bitmap(const recursos::Recursos& recursos,
                                                       std::uint16_t id) {
  auto bitmap = ler_bitmap(recursos, id);
  if (!bitmap) return std::nullopt;
  return std::move(*bitmap);
}

// Accepts a screen's name only if it can serve as a single file name. The error text carries the
// name as given.
Resultado<void> verificar_nome_de_arquivo(const Tela& tela) {
  const std::string_view nome = tela.nome;
  // The explicit length of 3 keeps the NUL in the searched set; as a plain C string the literal
  // would end before it.
  const bool uma_peca = !nome.empty() && nome != "." &&
                        nome.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
  if (!uma_peca || !recursos::verificar_nome(nome)) {
    return falha("{}: screen {}: not a plain file name", ARQUIVO_TELAS, nome);
  }
  return {};
}

}  // namespace engine::core::telas
