/*
 * Maps the yard window's JSON onto its records and looks up keys in the result. Each Registro
 * lists a record's keys with the members they fill, and ConfigQuintalMapa joins the smaller
 * records into one. The specialisations must stay ahead of ler_json, whose json::ler call needs
 * them. procurar_tecla then works on the teclas list of a loaded record and changes nothing.
 */
#include "core/quintal_mapa/config.hpp"

#include <tuple>

#include "atalhos/atalhos.hpp"
#include "base/json.hpp"

namespace qm = engine::core::quintal_mapa;

// A key and its member are paired only by the text written here. Crossing two members of the same
// type, such as passo_x and passo_y, still compiles and silently swaps the values.
template <>
struct engine::json::Registro<qm::GeometriaPatch> {
  using R = qm::GeometriaPatch;
  static constexpr std::string_view nome = "GeometriaPatch";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("colunas", &R::colunas), obrigatorio("linhas", &R::linhas),
                      obrigatorio("passo_x", &R::passo_x), obrigatorio("passo_y", &R::passo_y),
                      obrigatorio("inclinacao", &R::inclinacao));
};

template <>
struct engine::json::Registro<qm::CoresColonia> {
  using R = qm::CoresColonia;
  static constexpr std::string_view nome = "CoresColonia";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("preta", &R::preta), obrigatorio("ambas", &R::ambas),
                      obrigatorio("vermelha", &R::vermelha));
};

template <>
struct engine::json::Registro<qm::Barras> {
  using R = qm::Barras;
  static constexpr std::string_view nome = "Barras";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("x_preta", &R::x_preta), obrigatorio("x_vermelha", &R::x_vermelha),
      obrigatorio("largura", &R::largura), obrigatorio("base_y", &R::base_y),
      obrigatorio("cor_preta", &R::cor_preta), obrigatorio("cor_vermelha", &R::cor_vermelha));
};

// Both colours are optional, so an empty object is valid and stands for a mode without a cursor.
// This differs from colour 0, which is a real palette index.
template <>
struct engine::json::Registro<qm::EstiloCursor> {
  using R = qm::EstiloCursor;
  static constexpr std::string_view nome = "EstiloCursor";
  static constexpr auto campos = std::make_tuple(opcional("contorno", &R::contorno),
                                                 opcional("preenchimento", &R::preenchimento));
};

// conteudo is written as one of the names in the Enumeracao specialisation of the header, which
// stand in the order of the enum's values: "barras" is the third name and has value 2. A new kind
// of content needs both.
template <>
struct engine::json::Registro<qm::ModoQuintal> {
  using R = qm::ModoQuintal;
  static constexpr std::string_view nome = "ModoQuintal";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("bitmaps", &R::bitmaps), obrigatorio("conteudo", &R::conteudo),
                      obrigatorio("mostra_menino_dentro", &R::mostra_menino_dentro));
};

// The message as a whole may be absent from the main record, but once it is given, its three keys
// are all required.
template <>
struct engine::json::Registro<qm::MensagemQuintal> {
  using R = qm::MensagemQuintal;
  static constexpr std::string_view nome = "MensagemQuintal";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("janela", &R::janela), obrigatorio("objeto", &R::objeto),
                      obrigatorio("fonte", &R::fonte));
};

template <>
struct engine::json::Registro<qm::DadosFaixa> {
  using R = qm::DadosFaixa;
  static constexpr std::string_view nome = "DadosFaixa";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("fonte", &R::fonte), obrigatorio("rainhas", &R::rainhas),
                      obrigatorio("colonias_pretas", &R::colonias_pretas),
                      obrigatorio("colonias_vermelhas", &R::colonias_vermelhas));
};

// The modifiers are defaulted, but `acao` after them keeps all five required in the array form.
template <>
struct engine::json::Registro<qm::AtalhoQuintal> {
  using R = qm::AtalhoQuintal;
  static constexpr std::string_view nome = "AtalhoQuintal";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("tecla", &R::tecla), padrao("ctrl", &R::ctrl), padrao("shift", &R::shift),
      padrao("alt", &R::alt), obrigatorio("acao", &R::acao));
};

// Two keys may be left out. Without mensagem the optional stays empty, and without barras_faixa
// the member keeps its default value. Renaming a key breaks existing JSON files even when the
// member keeps its name.
template <>
struct engine::json::Registro<qm::ConfigQuintalMapa> {
  using R = qm::ConfigQuintalMapa;
  static constexpr std::string_view nome = "ConfigQuintalMapa";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("janela", &R::janela), obrigatorio("faixa", &R::faixa),
      obrigatorio("externo", &R::externo), obrigatorio("altura_titulo", &R::altura_titulo),
      obrigatorio("cor_linha", &R::cor_linha), obrigatorio("cor_titulo", &R::cor_titulo),
      obrigatorio("cor_botao", &R::cor_botao), obrigatorio("cor_fundo", &R::cor_fundo),
      obrigatorio("titulos", &R::titulos), obrigatorio("origem_patches", &R::origem_patches),
      obrigatorio("patch", &R::patch), obrigatorio("poligono_cursor", &R::poligono_cursor),
      obrigatorio("poligono_colonia", &R::poligono_colonia),
      obrigatorio("ajuste_cursor_modos_0_1", &R::ajuste_cursor_modos_0_1),
      obrigatorio("modos", &R::modos), obrigatorio("rodape", &R::rodape),
      obrigatorio("cores_colonia", &R::cores_colonia), obrigatorio("barras", &R::barras),
      obrigatorio("cursor", &R::cursor), obrigatorio("transparente", &R::transparente),
      obrigatorio("sprites", &R::sprites), obrigatorio("balao_menino", &R::balao_menino),
      opcional("mensagem", &R::mensagem), obrigatorio("botao_abrir", &R::botao_abrir),
      obrigatorio("botoes_faixa", &R::botoes_faixa),
      obrigatorio("botao_do_modo", &R::botao_do_modo),
      obrigatorio("botoes_rainhas", &R::botoes_rainhas), obrigatorio("teclas", &R::teclas),
      obrigatorio("dados_faixa", &R::dados_faixa), padrao("barras_faixa", &R::barras_faixa));
};

namespace engine::core::quintal_mapa {

// Stops the build when the field count changes, as a reminder to keep the record and its Registro
// in step. A 31st field means raising this number along with both.
static_assert(json::numero_de_campos<ConfigQuintalMapa> == 30);

// Smaller records are read through their own Registro. Success says nothing about list lengths:
// modos, cursor and botao_do_modo can still differ in size here.
Resultado<ConfigQuintalMapa> ConfigQuintalMapa::ler_json(const json::Json& valor) {
  return json::ler<ConfigQuintalMapa>(valor);
}

// Entries are tried in list order, so of two entries with the same key and modifiers the later one
// is never reached. An empty list gives no action.
std::optional<AcaoQuintal> ConfigQuintalMapa::procurar_tecla(const Tecla& tecla) const {
  const std::uint8_t achado = atalhos::procurar(
      teclas, tecla,
      [](const AtalhoQuintal& a) {
        // The values are matched by position. The three modifiers are all bool, so swapping two of
        // them would compile and bind the wrong keys.
        return Tecla{a.tecla, a.ctrl, a.shift, a.alt};
      },
      &AtalhoQuintal::acao);
  // The search answers with a plain byte in which kSemComando means no match. No AcaoQuintal may
  // therefore have that value, or its keys would seem unbound. The test must come before the cast,
  // which checks nothing.
  if (achado == atalhos::kSemComando) return std::nullopt;
  return static_cast<AcaoQuintal>(achado);
}

}  // namespace engine::core::quintal_mapa
