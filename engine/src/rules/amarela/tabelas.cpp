/*
 * Builds the yellow ant's rule tables from JSON, either the text embedded in the program or a
 * resource file. Both ways combine the file with shared values and then pass validar_tabelas, so
 * code that receives tables from them can rely on its ranges. Errors travel back as results,
 * except for the embedded set without arguments, where a failure is an internal error.
 */
#include "rules/amarela/tabelas.hpp"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "rules/amarela/tabelas_json.hpp"
#include "rules/comum/comum.hpp"

namespace engine::rules::amarela {

Resultado<TabelasAmarela> TabelasAmarela::ler_json(const json::Json& valor) {
  return json::ler<TabelasAmarela>(valor);
}

namespace {

template <class T, std::size_t N>
bool todos(const std::array<T, N>& a, auto&& teste) {
  for (const auto& e : a)
    if (!teste(e)) return false;
  return true;
}

// Direction entries may move one cell at most per axis; a 2 would let the route step over a cell
// without testing it.
bool unitario(std::int8_t d) {
  return d >= -1 && d <= 1;
}

}  // namespace

// The first failed check decides the error, so a file with several bad values reports one at a
// time.
Resultado<void> validar_tabelas(const TabelasAmarela& t) {
  if (!todos(t.dx8, unitario) || !todos(t.dy8, unitario) || !todos(t.dx9, unitario) ||
      !todos(t.dy9, unitario))
    return falha("{}: dx8/dy8 (and dx9/dy9) must be in \u22121..1", ARQUIVO_AMARELA);
  if (!todos(t.classe_luta, [](std::uint8_t c) { return c < 4; }))
    return falha("{}: classe_luta out of 0\u20133", ARQUIVO_AMARELA);
  if (!todos(t.descarregar_grupo, [](std::uint8_t g) { return g < 16; }))
    return falha("{}: descarregar_grupo out of 0\u201315", ARQUIVO_AMARELA);
  if (t.musicas.morte_variacoes == 0)
    return falha("{}: morte_variacoes must be > 0", ARQUIVO_AMARELA);

  // Beyond the four checks above: the health limit bounds a range, and the frame counts are
  // repeat counts that keep a snapshot per frame.
  if (t.regras.vida_maxima < 0)
    return falha("{}: vida_maxima must be >= 0 (found {})", ARQUIVO_AMARELA, t.regras.vida_maxima);
  const auto& a = t.animacao;
  // Pairing names with values lets one loop check them and name the bad field: quadros_luta at -1
  // is reported as animacao.quadros_luta. Both 0 and QUADROS_MAXIMOS are accepted.
  const std::pair<std::string_view, std::int32_t> quadros[] = {
      {"quadros_luta", a.quadros_luta},
      {"quadros_choque", a.quadros_choque},
      {"quadros_morte_atras", a.quadros_morte_atras},
      {"quadros_morte_frente", a.quadros_morte_frente},
      {"quadros_morte_frente_musica", a.quadros_morte_frente_musica},
      {"quadros_loucura_frente", a.quadros_loucura_frente},
      {"quadros_loucura_atras", a.quadros_loucura_atras},
  };
  for (const auto& [nome, n] : quadros)
    if (n < 0 || n > QUADROS_MAXIMOS)
      return falha("{}: animacao.{} must be in 0..{} (found {})", ARQUIVO_AMARELA, nome,
                   QUADROS_MAXIMOS, n);
  return {};
}

// Shared values must be merged before the typed read, which works on the combined object. The
// parsed document stays alive because its localizar is applied to a read error, and the ranges are
// checked last, on the finished tables.
Resultado<TabelasAmarela> tabelas_embutidas(std::string_view texto) {
  auto doc = json::analisar_texto(texto);
  if (!doc) return falha("{}: {}", ARQUIVO_AMARELA, doc.error());
  json::Json valor = doc->valor();
  if (auto m = comum::mesclar_tabelas(ARQUIVO_AMARELA, valor, comum::valor_embutido(),
                                      comum::PARES_AMARELA);
      !m)
    return falha(std::move(m.error()));
  auto tabelas = json::ler_com_caminho<TabelasAmarela>(valor);
  if (!tabelas) return falha("{}: {}", ARQUIVO_AMARELA, doc->localizar(tabelas.error()));
  if (auto v = validar_tabelas(*tabelas); !v) return falha(std::move(v.error()));
  return std::move(*tabelas);
}

// The first call parses and checks the text; later calls return the same object, so the reference
// stays valid until static objects are destroyed at program exit.
const TabelasAmarela& tabelas_embutidas() {
  // Function-local statics are initialised once, other threads waiting meanwhile.
  static const TabelasAmarela tabelas = [] {
    auto t = tabelas_embutidas(embutido::amarela_json);
    // erro_interno must not return, since the next statement takes the value out of t.
    if (!t) erro_interno(fmt::format("data/amarela.json is invalid: {}", t.error()));
    return std::move(*t);
  }();
  return tabelas;
}

// Unlike the embedded set, a bad file here is an ordinary error for the caller to handle. The
// range check is repeated because these tables do not come through tabelas_embutidas.
Resultado<TabelasAmarela> carregar_tabelas(const recursos::Recursos& recursos) {
  auto tabelas =
      comum::carregar_com_comum<TabelasAmarela>(recursos, ARQUIVO_AMARELA, comum::PARES_AMARELA);
  if (!tabelas) return falha(std::move(tabelas.error()));
  if (auto v = validar_tabelas(*tabelas); !v) return falha(std::move(v.error()));
  return std::move(*tabelas);
}

}  // namespace engine::rules::amarela
