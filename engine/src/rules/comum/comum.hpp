#pragma once
// The tables that several rule parts share (comum.json), copied into each part's data file before
// the part's own record is read, and a small rule routine that the speech balloons rely on.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/base.hpp"
#include "base/json.hpp"
#include "recursos/recursos.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::comum {

inline constexpr std::string_view ARQUIVO_COMUM = "comum.json";

// One shared table a part takes: the part's field and the comum.json key it is copied from.
struct ParComum {
  std::string_view campo;
  std::string_view chave;
};

// The fixed pair lists, in the order the merge walks them.
inline constexpr std::array<ParComum, 3> PARES_FEROMONIOS{{
    {"dx8", "dx8"},
    {"dy8", "dy8"},
    {"turn_tab", "turn_tab"},
}};
inline constexpr std::array<ParComum, 6> PARES_SUPERFICIE{{
    {"grupo_sem_carga", "grupo_sem_carga"},
    {"modos_operaria", "modos_operaria"},
    {"modos_soldado", "modos_soldado"},
    {"modo_por_grupo", "modo_por_grupo"},
    {"classe_luta", "classe_luta"},
    {"matriz_luta", "matriz_luta"},
}};
inline constexpr std::array<ParComum, 9> PARES_NINHO{{
    {"dx8", "dx8"},
    {"dy8", "dy8"},
    {"turn_tab", "turn_tab"},
    {"modos_operaria", "modos_operaria"},
    {"modos_soldado", "modos_soldado"},
    {"modo_por_grupo", "modo_por_grupo"},
    {"classe_luta", "classe_luta"},
    {"chance_vitoria", "matriz_luta"},
    {"borda_buraco", "borda_buraco"},
}};
inline constexpr std::array<ParComum, 5> PARES_GERACAO{{
    {"dx8", "dx8"},
    {"dy8", "dy8"},
    {"borda_buraco", "borda_buraco"},
    {"borda_formiga_leao", "borda_formiga_leao"},
    {"sow_tab", "sow_tab"},
}};
inline constexpr std::array<ParComum, 2> PARES_QUINTAL{{
    {"dx8", "dx8"},
    {"dy8", "dy8"},
}};
inline constexpr std::array<ParComum, 7> PARES_INIMIGOS{{
    {"dx8", "dx8"},
    {"dy8", "dy8"},
    {"dx9", "dx9"},
    {"dy9", "dy9"},
    {"turn_tab", "turn_tab"},
    {"sow_tab", "sow_tab"},
    {"borda_formiga_leao", "borda_formiga_leao"},
}};
inline constexpr std::array<ParComum, 8> PARES_AMARELA{{
    {"dx8", "dx8"},
    {"dy8", "dy8"},
    {"dx9", "dx9"},
    {"dy9", "dy9"},
    {"descarregar_grupo", "grupo_sem_carga"},
    {"classe_luta", "classe_luta"},
    {"matriz_luta", "matriz_luta"},
    {"borda_buraco", "borda_buraco"},
}};

// Every part file with its pair list, for walks over all of them.
struct ParteComum {
  std::string_view arquivo;
  std::span<const ParComum> pares;
};
inline constexpr std::array<ParteComum, 7> PARTES{{
    {"feromonios.json", PARES_FEROMONIOS},
    {"superficie.json", PARES_SUPERFICIE},
    {"ninho.json", PARES_NINHO},
    {"geracao.json", PARES_GERACAO},
    {"quintal.json", PARES_QUINTAL},
    {"inimigos.json", PARES_INIMIGOS},
    {"amarela.json", PARES_AMARELA},
}};

// Copies the shared tables of `pares`, in order, from `comum` into the object `parte` of the
// data file `arquivo`. A field the part already has stays, with a warning line on standard error.
// Errors: "<arquivo>: expected a JSON object"; "comum.json: missing table \"<key>\" (used by
// <arquivo>)", the pairs before it staying merged.
Resultado<void> mesclar_tabelas(std::string_view arquivo, json::Json& parte,
                                const json::Json& comum, std::span<const ParComum> pares);

// The built-in comum.json, parsed on first use and shared read-only afterwards.
const json::Json& valor_embutido();

// Loads `arquivo` and comum.json through the hub (mods and overrides merged into both) and merges
// the pairs into the part; the loader's and the merge's errors come unchanged.
Resultado<json::Json> carregar_mesclado(const recursos::Recursos& recursos,
                                        std::string_view arquivo, std::span<const ParComum> pares);

// The part file read as a T after the merge; a reading error is "<description>: <message>", the
// description naming the mods that carry the file. The caller runs the table's own checks.
template <class T>
Resultado<T> carregar_com_comum(const recursos::Recursos& recursos, std::string_view arquivo,
                                std::span<const ParComum> pares) {
  auto valor = carregar_mesclado(recursos, arquivo, pares);
  if (!valor) return falha(std::move(valor.error()));
  auto tabela = json::ler<T>(*valor);
  if (!tabela) return falha("{}: {}", recursos.descrever_dado(arquivo), tabela.error());
  return std::move(*tabela);
}

// The same, then the table's own checks (`validar` returns Resultado<void>); the first failing
// message comes back unchanged.
template <class T, class Validar>
Resultado<T> carregar_com_comum(const recursos::Recursos& recursos, std::string_view arquivo,
                                std::span<const ParComum> pares, Validar validar) {
  auto tabela = carregar_com_comum<T>(recursos, arquivo, pares);
  if (!tabela) return tabela;
  if (auto v = validar(*tabela); !v) return falha(std::move(v.error()));
  return tabela;
}

// The visible map window against which the rules test where a balloon subject stands.
struct JanelaVista {
  std::int16_t origem_x = 0;
  std::int16_t origem_y = 0;
  std::int16_t plano = 0;
};

// The visible window: a script tick's own view when it holds one, else the state's remembered
// view (MapPnt and MapPlane). A tick's live view starts as a copy of the latter.
JanelaVista janela_do_mapa(const estado::Estado& estado);

// Records where balloon subject `a` (0..3) was seen: nothing when its seen flag is set or the cell
// lies outside the window (another plane, fewer than 3 rows below the top row, or beyond the
// state's view size); the slot's confirmed point and plane set the seen flag, any other cell
// becomes its candidate. A slot outside 0..3 changes nothing.
void marcar_visto_no_mapa(estado::Estado& estado, const JanelaVista& janela, std::int32_t a,
                          std::int32_t x, std::int32_t y, std::int32_t plano);
// The same against the state's remembered view.
void marcar_visto_no_mapa(estado::Estado& estado, std::int32_t a, std::int32_t x, std::int32_t y,
                          std::int32_t plano);

}  // namespace engine::rules::comum
