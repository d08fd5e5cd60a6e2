/*
 * Turns the cheat JSON into checked tables and typed letters into effects. The specialisations tie
 * JSON keys to struct fields, and the ler_json functions pass them to the generic reader. The
 * built-in text and the resource hub are two ways in, and both read first and then run
 * validar_tabelas, so a returned table has four-letter codes, an egg draw of at least 1 and 0 to
 * 64 holes. Key handling keeps its state in the caller's ring and compares it with the table it is
 * given.
 */
#include "rules/trapacas/trapacas.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "recursos/json.hpp"

namespace tr = engine::rules::trapacas;

// These specialisations must stay above the json::ler calls below: C++ requires a specialisation
// to be declared before the first use that would instantiate the template.
template <>
struct engine::json::Enumeracao<tr::EfeitoTrapaca> {
  // A name's position is its enum value, so "piada" at index 4 reads as effect 4.
  static constexpr std::array<std::string_view, tr::NUM_EFEITOS> nomes = tr::NOMES_EFEITOS;
};

template <>
struct engine::json::Registro<tr::Codigo> {
  using R = tr::Codigo;
  static constexpr std::string_view nome = "Codigo";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("codigo", &R::codigo), obrigatorio("efeito", &R::efeito));
};

template <>
struct engine::json::Registro<tr::ValoresTrapaca> {
  using R = tr::ValoresTrapaca;
  static constexpr std::string_view nome = "ValoresTrapaca";
  static constexpr auto campos = std::make_tuple(
      obrigatorio("rainhas_guardadas", &R::rainhas_guardadas),
      obrigatorio("saude_amarela_cheia", &R::saude_amarela_cheia),
      obrigatorio("saude_amarela_minima", &R::saude_amarela_minima),
      obrigatorio("saude_colonia", &R::saude_colonia), obrigatorio("ovos", &R::ovos),
      obrigatorio("ovos_sorteio", &R::ovos_sorteio),
      obrigatorio("ovo_tipo_preto", &R::ovo_tipo_preto),
      obrigatorio("ovo_tipo_vermelho", &R::ovo_tipo_vermelho), obrigatorio("buracos", &R::buracos),
      obrigatorio("rainha_dx", &R::rainha_dx), obrigatorio("rainha_direcao", &R::rainha_direcao),
      obrigatorio("populacao_kave", &R::populacao_kave),
      obrigatorio("colonias_kave_por_coluna", &R::colonias_kave_por_coluna));
};

template <>
struct engine::json::Registro<tr::SonsTrapaca> {
  using R = tr::SonsTrapaca;
  static constexpr std::string_view nome = "SonsTrapaca";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("rainhas_vermelhas", &R::rainhas_vermelhas),
                      obrigatorio("rainhas_pretas", &R::rainhas_pretas),
                      obrigatorio("saude_amarela", &R::saude_amarela),
                      obrigatorio("kave", &R::kave), obrigatorio("mipu", &R::mipu),
                      obrigatorio("ligou", &R::ligou), obrigatorio("desligou", &R::desligou));
};

template <>
struct engine::json::Registro<tr::MensagensTrapaca> {
  using R = tr::MensagensTrapaca;
  static constexpr std::string_view nome = "MensagensTrapaca";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("dinheiro", &R::dinheiro), obrigatorio("piada", &R::piada));
};

template <>
struct engine::json::Registro<tr::TabelasTrapaca> {
  using R = tr::TabelasTrapaca;
  static constexpr std::string_view nome = "TabelasTrapaca";
  // Each of these fields has a type, or an element type, with its own Registro above.
  static constexpr auto campos =
      std::make_tuple(obrigatorio("codigos", &R::codigos), obrigatorio("valores", &R::valores),
                      obrigatorio("sons", &R::sons), obrigatorio("mensagens", &R::mensagens));
};

namespace engine::rules::trapacas {

Resultado<EfeitoTrapaca> ler_efeito_json(const json::Json& valor) {
  return json::ler<EfeitoTrapaca>(valor);
}
Resultado<Codigo> Codigo::ler_json(const json::Json& valor) {
  return json::ler<Codigo>(valor);
}
Resultado<ValoresTrapaca> ValoresTrapaca::ler_json(const json::Json& valor) {
  return json::ler<ValoresTrapaca>(valor);
}
Resultado<SonsTrapaca> SonsTrapaca::ler_json(const json::Json& valor) {
  return json::ler<SonsTrapaca>(valor);
}
Resultado<MensagensTrapaca> MensagensTrapaca::ler_json(const json::Json& valor) {
  return json::ler<MensagensTrapaca>(valor);
}
Resultado<TabelasTrapaca> TabelasTrapaca::ler_json(const json::Json& valor) {
  return json::ler<TabelasTrapaca>(valor);
}

namespace {

// Explicit ranges keep the answer independent of the locale and well defined for negative chars,
// which std::isalpha does not accept.
bool letra_ascii(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The length counts bytes, so an accented letter in UTF-8 takes two of the four and then fails the
// letter test.
bool codigo_valido(std::string_view s) {
  if (s.size() != 4) return false;
  for (char c : s)
    if (!letra_ascii(c)) return false;
  return true;
}

}  // namespace

// Stops at the first broken rule. An empty code list and repeated codes both pass.
Resultado<void> validar_tabelas(const TabelasTrapaca& tabelas) {
  for (const auto& c : tabelas.codigos)
    if (!codigo_valido(c.codigo))
      return falha("{}: invalid code \"{}\" (4 letters A\u2013Z or a\u2013z)", ARQUIVO_TRAPACAS,
                   c.codigo);
  // This value becomes the argument of RRand when eggs are laid.
  if (tabelas.valores.ovos_sorteio < 1)
    return falha("{}: valores.ovos_sorteio must be \u2265 1", ARQUIVO_TRAPACAS);
  if (tabelas.valores.buracos < 0 || tabelas.valores.buracos > 64)
    return falha("{}: valores.buracos out of 0..64", ARQUIVO_TRAPACAS);
  return {};
}

Resultado<TabelasTrapaca> tabelas_embutidas(std::string_view texto) {
  auto doc = json::analisar_texto(texto);
  if (!doc) return falha("{}: {}", ARQUIVO_TRAPACAS, doc.error());
  // doc has to outlive this read, since localizar uses it to place a read error in the text.
  auto tabelas = json::ler_com_caminho<TabelasTrapaca>(doc->valor());
  if (!tabelas) return falha("{}: {}", ARQUIVO_TRAPACAS, doc->localizar(tabelas.error()));
  // The message already starts with the file name, so it is passed on without a second prefix.
  if (auto v = validar_tabelas(*tabelas); !v) return falha(std::move(v.error()));
  return std::move(*tabelas);
}

const TabelasTrapaca& EMBUTIDAS() {
  // Function-local statics are initialised once, other threads waiting meanwhile.
  static const TabelasTrapaca tabelas = [] {
    auto t = tabelas_embutidas(embutido::codigos_trapaca_json);
    // erro_interno must not return, because the next line moves the table out of t.
    if (!t) erro_interno(fmt::format("data/codigos_trapaca.json is invalid: {}", t.error()));
    return std::move(*t);
  }();
  return tabelas;
}

Resultado<TabelasTrapaca> carregar_tabelas(const recursos::Recursos& recursos) {
  auto dado = recursos.carregar_json(ARQUIVO_TRAPACAS, recursos::Rigor::chaves_unicas);
  if (!dado) return falha(std::move(dado.error()));
  auto tabelas = json::ler<TabelasTrapaca>(dado->valor);
  // Read errors carry the description supplied with the loaded data, while validation errors name
  // the fixed file.
  if (!tabelas) return falha("{}: {}", dado->descricao, tabelas.error());
  if (auto v = validar_tabelas(*tabelas); !v) return falha(std::move(v.error()));
  return std::move(*tabelas);
}

// A hit does not empty the ring, so codes may overlap: after a, b, c, d, typing e makes the window
// b, c, d, e.
std::optional<EfeitoTrapaca> registrar_tecla(AnelTrapaca& anel, const TabelasTrapaca& tabelas,
                                             std::string_view nome_tecla, bool shift) {
  if (nome_tecla == "Return" || nome_tecla == "Keypad Enter") {
    // The old letters stay in their slots; quantidade at 0 is what keeps them from being compared.
    anel.posicao = 0;
    anel.quantidade = 0;
    return std::nullopt;
  }
  if (nome_tecla.size() != 1 || !letra_ascii(nome_tecla[0])) return std::nullopt;
  // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61) and leaves 'a' alone, so the case of the key
  // name is dropped and Shift alone decides it.
  const char base = static_cast<char>(nome_tecla[0] | 0x20);  // lower case
  const char letra = shift ? static_cast<char>(base - 'a' + 'A') : base;
  // The mask keeps the index inside the four slots whatever posicao holds.
  const std::uint8_t p = anel.posicao & 3u;
  anel.letras[p] = letra;
  anel.posicao = static_cast<std::uint8_t>((p + 1u) & 3u);
  if (anel.quantidade < 4) ++anel.quantidade;
  if (anel.quantidade < 4) return std::nullopt;
  // Rebuilds typing order from the oldest slot: with the newest letter in slot 0, the order is 1,
  // 2, 3, 0.
  const std::array<char, 4> ultimas{anel.letras[(p + 1u) & 3u], anel.letras[(p + 2u) & 3u],
                                    anel.letras[(p + 3u) & 3u], anel.letras[p]};
  const std::string_view texto(ultimas.data(), ultimas.size());
  for (const auto& c : tabelas.codigos)
    if (c.codigo == texto) return c.efeito;
  return std::nullopt;
}

}  // namespace engine::rules::trapacas
