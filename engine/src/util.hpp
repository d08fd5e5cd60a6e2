#pragma once
// Small routines that several subsystems borrow: text conversion, hit tests over rectangle lists,
// shortcut lookup, nearest palette colour, file-name order, style runs, the file dialog's listings,
// the mods' scripts, the yard map's element lookup, the game-type choice, font-map entries and the
// run log's text forms of a few enumerations.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base.hpp"
#include "core/quadro.hpp"
#include "formats/bytes.hpp"
#include "formats/janela.hpp"
#include "json.hpp"
#include "recursos.hpp"

namespace engine::texto {

// Every byte becomes the character of the same code (Latin-1).
std::string latin1_para_utf8(formats::Span bytes);

}  // namespace engine::texto

namespace engine::janela {

using core::quadro::Retangulo;

// A rectangle list and the index of the one under the pointer.
struct EstadoRetangulos {
  std::vector<Retangulo> retangulos;
  std::optional<std::size_t> atual;
};

// Stores the first rectangle holding the point (or none) as `atual`; true when `atual` changed.
bool indice_no_ponto(EstadoRetangulos& estado, std::int32_t x, std::int32_t y);

// The byte of `valores` at the index of the first rectangle holding the point; none when no
// rectangle holds it or `valores` is shorter.
std::optional<std::uint8_t> valor_no_ponto(std::span<const Retangulo> retangulos,
                                           std::span<const std::uint8_t> valores, std::int32_t x,
                                           std::int32_t y);

// The yard map window's lookup of its layout elements: the offset that puts element 0 at the
// window's screen position is worked out once; a name gives its first element's rectangle moved
// by it, with the element's colour. The layout must outlive the lookup.
class BuscaDeElementos {
 public:
  BuscaDeElementos(const formats::janela::LayoutJanela& layout, std::int16_t x, std::int16_t y);
  std::optional<std::pair<Retangulo, std::uint8_t>> operator()(std::string_view nome) const;

 private:
  const formats::janela::LayoutJanela* layout_;
  formats::janela::Deslocamento deslocamento_;
};

}  // namespace engine::janela

namespace engine {

// A key combination: the key's name and its modifiers.
struct Tecla {
  std::string tecla;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;

  // Names equal ignoring ASCII case, modifiers all equal.
  static bool igual(const Tecla& a, const Tecla& b);
  friend bool operator==(const Tecla&, const Tecla&) = default;
};

}  // namespace engine

namespace engine::atalhos {

inline constexpr std::uint8_t kSemComando = 255;

// The command of the first entry whose key equals `combinacao` (`Tecla::igual`); 255 when none.
// `tecla_de(entrada)` and `comando_de(entrada)` read an entry of whatever shape the table has.
template <class Tabela, class TeclaDe, class ComandoDe>
std::uint8_t procurar(const Tabela& tabela, const Tecla& combinacao, TeclaDe tecla_de,
                      ComandoDe comando_de) {
  for (const auto& entrada : tabela)
    if (Tecla::igual(std::invoke(tecla_de, entrada), combinacao))
      return static_cast<std::uint8_t>(std::invoke(comando_de, entrada));
  return kSemComando;
}

std::uint8_t procurar(std::span<const std::pair<Tecla, std::uint8_t>> tabela,
                      const Tecla& combinacao);

}  // namespace engine::atalhos

namespace engine::paleta {

using Rgb = std::array<std::uint8_t, 3>;

struct CorProxima {
  std::size_t indice = 0;
  std::uint32_t distancia = 0;  // dr² + dg² + db²
  friend bool operator==(const CorProxima&, const CorProxima&) = default;
};

// The entry nearest to `cor`, the first of equal distances; none for an empty palette.
std::optional<CorProxima> cor_mais_proxima(std::span<const Rgb> paleta, Rgb cor);

}  // namespace engine::paleta

namespace engine::util {

// Fills the slot only while it is empty.
inline void preencher_se_vazio(std::optional<std::uint16_t>& destino, std::uint16_t valor) {
  if (!destino) destino = valor;
}

// Orders paths by their last components, lower-cased (full Unicode), byte by byte; a path without
// a last component counts as the empty name.
bool nome_de_arquivo_menor(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace engine::util

namespace engine::info {

// One style run of an information window's text: from `posicao` on, in the second text font when
// `segunda_fonte` is set.
struct TrechoEstilo {
  std::uint32_t posicao = 0;
  bool segunda_fonte = false;
  friend bool operator==(const TrechoEstilo&, const TrechoEstilo&) = default;
};

// The run count of a style-run table (big-endian i16 at 0); 0 below 2 bytes or when not positive.
std::int16_t numero_de_trechos(formats::Span tabela);

// Runs 0 to `n` - 1 of the table, ending early at the first one not wholly inside it.
std::vector<TrechoEstilo> ler_trechos_de_estilo(formats::Span tabela, std::int64_t n);
// The same with the table's own count.
std::vector<TrechoEstilo> ler_trechos_de_estilo(formats::Span tabela);

}  // namespace engine::info

namespace engine::dialogos {

// The saved games (*.MYK, any letter case) of a folder, as the folder joined with each name, in
// the order the system lists them; entries that cannot be read are skipped.
std::vector<std::filesystem::path> saves_da_pasta(const std::filesystem::path& pasta);

// A drive of the file dialog's drive list.
struct Unidade {
  char letra = 'a';
  bool fixa = true;  // not removable
  friend bool operator==(const Unidade&, const Unidade&) = default;
};

// The system's type code of a removable drive.
inline constexpr std::uint32_t kUnidadeRemovivel = 2;

// The drive type of a root ("c:\", ending in a zero) as the system reports it.
using TipoDeUnidade = std::function<std::uint32_t(const std::u16string& raiz)>;

// One entry for each set bit 0 to 25 of the logical-drive mask, in ascending order.
std::vector<Unidade> listar_unidades(std::uint32_t mascara, const TipoDeUnidade& tipo_de_unidade);

// The drives of this machine; none where the system has no drive letters.
std::vector<Unidade> unidades_do_sistema();

}  // namespace engine::dialogos

namespace engine::scripts {

// An entry of a mod's `scripts` list and the script's text.
using Script = std::pair<std::string, std::string>;

// One entry of `ModCarregado::scripts`: a relative ".lua" path of plain names, read as UTF-8.
Resultado<Script> ler_script(const recursos::ModCarregado& mod, std::string_view entrada);

struct ScriptsDoMod {
  std::string nome;
  Resultado<std::vector<Script>> scripts;
};

// Every mod's scripts in the order given; a mod's first failing entry becomes its result.
std::vector<ScriptsDoMod> ler_scripts_dos_mods(std::span<const recursos::ModCarregado> mods);

}  // namespace engine::scripts

namespace engine {

// The game type chosen at start.
struct Escolha {
  enum Valor : std::uint8_t { tutorial, rapido, completo, experimental, carregar, cancelar };
  static constexpr std::array<std::string_view, 6> nomes{"tutorial",     "rapido",   "completo",
                                                         "experimental", "carregar", "cancelar"};

  Valor valor = tutorial;

  constexpr Escolha() = default;
  constexpr Escolha(Valor v) : valor(v) {}  // NOLINT(google-explicit-constructor)
  friend bool operator==(const Escolha&, const Escolha&) = default;

  // The variant named exactly `nome`, with the member value handed back unchanged.
  static json::Leitura<std::pair<Escolha, std::optional<json::Json>>> variante_de_texto(
      std::string nome, std::optional<json::Json> valor);
  // The variant named `nome`; a member value other than null is refused.
  static Resultado<Escolha> ler(std::string nome, std::optional<json::Json> valor);
  // The game type of the command line.
  static Resultado<Escolha> de_texto(std::string_view nome);
};

// An entry of the help windows' font map.
struct MapaFonte {
  // An unsigned 64-bit number whose messages name the type "usize".
  struct Usize {
    std::uint64_t valor = 0;
    friend bool operator==(const Usize&, const Usize&) = default;
  };

  std::uint8_t meios_pontos = 0;  // font size in half points
  bool negrito = false;
  Usize fonte;

  friend bool operator==(const MapaFonte&, const MapaFonte&) = default;

  static Resultado<MapaFonte> ler_json(const json::Json& valor);
  // An array of entries; the first failing entry ends the reading.
  static Resultado<std::vector<MapaFonte>> ler_lista(const json::Json& valor);
};

// ---------------------------------------------------------------------------------------------
// Text forms of the run log

// Experimental edit tools, one byte.
enum class Ferramenta : std::uint8_t {
  Info,
  Barreira,
  Cavar,
  Formiga,
  Comida,
  Cheiro,
  Inseticida,
  ComecarJogo
};

// Yard-map key actions, one byte.
enum class AcaoQuintal : std::uint8_t {
  Abrir,
  Fechar,
  ParaMapa,
  AlternarCasa,
  ModoQuintal,
  ModoCasa,
  ModoEstrategico,
  ModoGrafico,
  ColocarRainha,
  RainhasAutomatico,
  RainhasManual,
  Revoada
};

// Result of a patch swap.
struct ResultadoTroca {
  struct MesmoPatch {
    friend bool operator==(const MesmoPatch&, const MesmoPatch&) = default;
  };
  struct Recusada {
    std::uint16_t mensagem = 0;  // id of the game text shown
    friend bool operator==(const Recusada&, const Recusada&) = default;
  };
  struct Trocou {
    bool casa = false;
    std::uint16_t mensagem = 0;
    friend bool operator==(const Trocou&, const Trocou&) = default;
  };
  std::variant<MesmoPatch, Recusada, Trocou> variante;
  friend bool operator==(const ResultadoTroca&, const ResultadoTroca&) = default;
};

// Result of placing a queen.
struct ResultadoRainha {
  struct SemRainhas {
    friend bool operator==(const SemRainhas&, const SemRainhas&) = default;
  };
  struct ForaDoAlcance {
    friend bool operator==(const ForaDoAlcance&, const ForaDoAlcance&) = default;
  };
  struct Colocada {
    std::uint16_t restam = 0;
    friend bool operator==(const Colocada&, const Colocada&) = default;
  };
  std::variant<SemRainhas, ForaDoAlcance, Colocada> variante;
  friend bool operator==(const ResultadoRainha&, const ResultadoRainha&) = default;
};

// Result of a click that swaps the yard patch.
struct ResultadoTrocaQuintal {
  struct ForaDoQuintal {
    friend bool operator==(const ForaDoQuintal&, const ForaDoQuintal&) = default;
  };
  struct SemColonia {
    friend bool operator==(const SemColonia&, const SemColonia&) = default;
  };
  std::variant<ResultadoTroca, ForaDoQuintal, SemColonia> variante;
  friend bool operator==(const ResultadoTrocaQuintal&, const ResultadoTrocaQuintal&) = default;
};

namespace util {

// The text of an error value without data.
inline constexpr std::string_view kTextoErro = "Error";

// "Info", "Cavar", ...; "?" for a number without a name.
std::string_view texto_log(Ferramenta f);
std::string_view texto_log(AcaoQuintal a);
// "MesmoPatch", "Recusada(5)", "Trocou { mensagem: 3, casa: true }".
std::string texto_log(const ResultadoTroca& r);
// "SemRainhas", "ForaDoAlcance", "Colocada { restam: 2 }".
std::string texto_log(const ResultadoRainha& r);
// "ForaDoQuintal", "SemColonia", "Trocou(MesmoPatch)".
std::string texto_log(const ResultadoTrocaQuintal& r);

}  // namespace util

}  // namespace engine

template <>
struct engine::json::Leitor<engine::MapaFonte::Usize> {
  static Leitura<engine::MapaFonte::Usize> ler(const Json& valor);
  static std::string esperado() { return "usize"; }
};

template <>
struct engine::json::Registro<engine::MapaFonte> {
  static constexpr std::string_view nome = "MapaFonte";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("meios_pontos", &engine::MapaFonte::meios_pontos),
                      obrigatorio("negrito", &engine::MapaFonte::negrito),
                      obrigatorio("fonte", &engine::MapaFonte::fonte));
};
