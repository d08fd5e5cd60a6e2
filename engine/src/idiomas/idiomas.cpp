/*
 * Loads UI language tables, keeps one active for the whole process and turns keys into finished
 * text. A language file and en.json are read from the data folder, merged with the mods' copies,
 * and given to Idioma::de_json, which lays the English over the built-in table. Lookups then go
 * from the language to English to the key itself, and formatar fills in the parameters. The active
 * table sits behind a reader-writer lock and is handed out as a shared pointer, so replacing it
 * does not disturb a caller still using the old one. Choosing a language is separate: it works
 * only on lists of codes.
 */
#include "idiomas/idiomas.hpp"

#include <algorithm>
#include <cstdio>
#include <shared_mutex>
#include <system_error>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "recursos/recursos.hpp"

// Both specializations must come before Indice::ler_json, which uses json::ler<Indice>; a
// specialization declared after its first use is ill-formed.
template <>
struct engine::json::Registro<engine::idiomas::InfoIdioma> {
  static constexpr std::string_view nome = "InfoIdioma";
  static constexpr auto campos =
      std::make_tuple(obrigatorio("nome", &engine::idiomas::InfoIdioma::nome),
                      padrao("contextos", &engine::idiomas::InfoIdioma::contextos));
};

template <>
struct engine::json::Registro<engine::idiomas::Indice> {
  static constexpr std::string_view nome = "Indice";
  static constexpr auto campos =
      std::make_tuple(padrao("idiomas", &engine::idiomas::Indice::idiomas));
};

namespace engine::idiomas {

namespace {

constexpr std::string_view ingles_codigo = "en";

// ---------------------------------------------------------------------------------------------
// ASCII helpers: codes are compared and cased byte by byte, whatever the locale.

char minuscula(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char maiuscula(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string em_minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = minuscula(c);
  return r;
}

bool igual_sem_caixa(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters from b
  // as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return minuscula(x) == minuscula(y);
         });
}

bool espaco(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view aparar(std::string_view s) {
  while (!s.empty() && espaco(s.front())) s.remove_prefix(1);
  while (!s.empty() && espaco(s.back())) s.remove_suffix(1);
  return s;
}

// The text before the first "-", or all of it.
std::string_view parte_da_lingua(std::string_view codigo) {
  // Without a "-", find gives npos and substr then keeps the whole code.
  return codigo.substr(0, codigo.find('-'));
}

// ---------------------------------------------------------------------------------------------
// Files

// The whole of a regular file, or nothing when it cannot be read.
std::optional<std::string> ler_texto(const std::filesystem::path& arquivo) {
  std::error_code ec;
  // The error_code overload reports a failed query through ec instead of throwing, so a missing
  // file simply gives nothing.
  if (!std::filesystem::is_regular_file(arquivo, ec) || ec) return std::nullopt;
  auto dados = ler_arquivo_inteiro(arquivo);
  if (!dados) return std::nullopt;
  return std::string(dados->begin(), dados->end());
}

// The built-in English table, parsed once.
const json::Json& ingles_embutido() {
  // A function-local static is initialised once even when several threads arrive together. If the
  // table does not parse, an empty object takes its place and lookups go on to the key itself.
  static const json::Json valor = [] {
    auto v = json::analisar(embutido::en_json);
    return v ? std::move(*v) : json::Json::object();
  }();
  return valor;
}

Textos textos_se_objeto(const json::Json& valor) {
  return valor.is_object() ? textos_de_json(valor) : Textos{};
}

// The process-wide active table.
struct Ativo {
  // Guards the handle below, not the table it points to, which readers use after letting go of the
  // lock.
  std::shared_mutex mutex;
  std::shared_ptr<const Idioma> idioma;
};

Ativo& ativo() {
  static Ativo a;
  return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Substitution

std::string formatar(std::string_view texto, std::span<const Parametro> parametros) {
  std::string r;
  r.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t j = texto.find_first_of("{}", i);
    if (j == std::string_view::npos) {
      r.append(texto.substr(i));
      break;
    }
    r.append(texto.substr(i, j - i));
    const char c = texto[j];
    // Doubled braces are tested before placeholders, so "{{nome}}" comes out as "{nome}" even when
    // a parameter bears that name.
    if (j + 1 < texto.size() && texto[j + 1] == c) {
      r += c;
      i = j + 2;
      continue;
    }
    if (c == '{') {
      const std::size_t fim = texto.find('}', j + 1);
      if (fim != std::string_view::npos) {
        // The name is taken exactly as written, spaces included, so "{ n }" does not match a
        // parameter called "n".
        const std::string_view nome = texto.substr(j + 1, fim - j - 1);
        const auto p = std::ranges::find(parametros, nome, &Parametro::nome);
        if (p != parametros.end()) {
          // The value goes straight to the result and is not scanned again, so braces inside it
          // stay literal.
          r.append(p->valor());
          i = fim + 1;
          continue;
        }
      }
    }
    r += c;  // an unmatched placeholder's brace, or a lone "}"
    // Only the brace is consumed, so a placeholder further on is still found: with b = 1, "{a{b}"
    // first looks up "a{b", fails, copies "{a" and ends as "{a1".
    i = j + 1;
  }
  return r;
}

std::string formatar(std::string_view texto, std::initializer_list<Parametro> parametros) {
  return formatar(texto, std::span<const Parametro>(parametros.begin(), parametros.size()));
}

// ---------------------------------------------------------------------------------------------
// Tables

Idioma::Idioma(std::string codigo, Textos textos, Textos ingles)
    : codigo_(std::move(codigo)), textos_(std::move(textos)), ingles_(std::move(ingles)) {}

std::shared_ptr<const Idioma> Idioma::ingles() {
  auto ingles = textos_se_objeto(ingles_embutido());
  // Copied before the original is moved away below; both tables of the English language hold the
  // same texts.
  auto textos = ingles;
  return std::make_shared<const Idioma>(std::string(ingles_codigo), std::move(textos),
                                        std::move(ingles));
}

std::shared_ptr<const Idioma> Idioma::de_json(std::string codigo, const json::Json& json_do_idioma,
                                              const json::Json& json_ingles) {
  // A copy, because the merge changes its target and the built-in table is shared by the whole
  // process.
  json::Json mesclado = ingles_embutido();
  // A data file that is not an object adds no texts; it must not wipe out the built-in ones.
  if (json_ingles.is_object()) recursos::mesclar_json(mesclado, json_ingles);
  auto ingles = textos_se_objeto(mesclado);
  // For "en" the first JSON value is ignored. The comparison has to happen here, before codigo is
  // moved into the new table.
  Textos textos = codigo == ingles_codigo ? ingles : textos_se_objeto(json_do_idioma);
  return std::make_shared<const Idioma>(std::move(codigo), std::move(textos), std::move(ingles));
}

std::string_view Idioma::texto(std::string_view chave) const {
  if (const auto t = textos_.find(chave); t != textos_.end()) return t->second;
  if (const auto t = ingles_.find(chave); t != ingles_.end()) {
    // Tables made by ingles() and de_json hold equal texts on both sides for "en", so for them
    // this branch is reached only in other languages.
    if (codigo_ != ingles_codigo) avisar(chave, false);
    return t->second;
  }
  avisar(chave, true);
  // Returns the caller's own view, so a result for a missing key must not outlive the key's
  // storage.
  return chave;
}

void Idioma::avisar(std::string_view chave, bool nem_em_ingles) const {
  // Lookups are const and may run on several threads sharing the table, so the warned set needs
  // its own lock. It is held through the print as well.
  const std::scoped_lock trava(mutex_avisados_);
  if (avisados_.contains(chave)) return;
  avisados_.emplace(chave);
  if (nem_em_ingles)
    fmt::print(stderr, "i18n: '{}' missing in {} and in English\n", chave, codigo_);
  else
    fmt::print(stderr, "i18n: '{}' missing in {}; using English\n", chave, codigo_);
}

std::string Idioma::traduzir(std::string_view chave) const {
  // Formatting runs even without parameters, so that "{{" still becomes "{"; a caller who wants
  // the raw text uses texto().
  return formatar(texto(chave), std::span<const Parametro>{});
}

std::string Idioma::traduzir_com(std::string_view chave,
                                 std::span<const Parametro> parametros) const {
  return formatar(texto(chave), parametros);
}

std::string Idioma::traduzir_com(std::string_view chave,
                                 std::initializer_list<Parametro> parametros) const {
  return formatar(texto(chave), parametros);
}

bool Idioma::tem_texto(std::string_view chave) const {
  return textos_.contains(chave) || ingles_.contains(chave);
}

std::shared_ptr<const Idioma> atual() {
  Ativo& a = ativo();
  {
    const std::shared_lock leitura(a.mutex);
    // The usual case ends here under the shared lock, so readers do not block one another. The
    // handle is copied while the lock is held, which keeps the table alive for the caller.
    if (a.idioma) return a.idioma;
  }
  const std::unique_lock escrita(a.mutex);
  // Tested again because another thread may have installed a table between the two locks; without
  // this, its choice would be overwritten by English.
  if (!a.idioma) a.idioma = Idioma::ingles();
  return a.idioma;
}

void definir_atual(std::shared_ptr<const Idioma> idioma) {
  Ativo& a = ativo();
  // Declared outside the block so that it outlives the lock: dropping the last handle destroys a
  // whole table, and readers should not wait for that.
  std::shared_ptr<const Idioma> anterior;
  {
    const std::unique_lock escrita(a.mutex);
    anterior = std::exchange(a.idioma, std::move(idioma));
  }
  // `anterior` is released here, outside the lock.
}

Textos textos_de_json(const json::Json& objeto) {
  Textos r;
  if (!objeto.is_object()) return r;
  for (const auto& [chave, valor] : objeto.get_ref<const json::Json::object_t&>()) {
    // Keys with a leading underscore are left out, which keeps markers such as "_substituir" from
    // turning into texts.
    if (chave.starts_with('_') || !valor.is_string()) continue;
    r.insert_or_assign(chave, valor.get_ref<const std::string&>());
  }
  return r;
}

// ---------------------------------------------------------------------------------------------
// Files

bool codigo_seguro(std::string_view codigo) {
  if (codigo.empty()) return false;
  // The explicit length 3 brings the NUL into the set; a view built from the literal alone would
  // stop before it.
  if (codigo.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  if (codigo.find("..") != std::string_view::npos) return false;
  const char c = minuscula(codigo[0]);
  // A letter followed by a colon, as in "c:x", is a Windows drive prefix, and joining such a path
  // to a folder would discard the folder.
  const bool unidade = codigo.size() >= 2 && c >= 'a' && c <= 'z' && codigo[1] == ':';
  return !unidade;
}

std::optional<std::string> nome_do_arquivo(std::string_view codigo) {
  if (!codigo_seguro(codigo)) {
    fmt::print(stderr, "idiomas: invalid language code \"{}\"\n", codigo);
    return std::nullopt;
  }
  return fmt::format("idiomas/{}.json", codigo);
}

json::Json ler_arquivo_da_pasta(const PastasDados& pastas, std::string_view codigo) {
  const auto nome = nome_do_arquivo(codigo);
  if (!nome) return json::Json::object();
  // Built from char8_t so that the name is read as UTF-8 whatever the platform's narrow encoding
  // is.
  const std::filesystem::path relativo(std::u8string(nome->begin(), nome->end()));
  // The order is the precedence: the data folder comes first and each mod is merged over what came
  // before it.
  std::vector<std::filesystem::path> caminhos{pastas.dados / relativo};
  for (const auto& mod : pastas.mods) caminhos.push_back(mod / "data" / relativo);
  // The first copy found is the base, as the data-file loader does: the data folder's own copy
  // keeps its "_substituir" marker (so en.json can replace the built-in English), a mod's loses it.
  std::optional<json::Json> r;
  for (std::size_t i = 0; i < caminhos.size(); ++i) {
    const auto texto = ler_texto(caminhos[i]);
    if (!texto) continue;
    auto valor = json::analisar(*texto);
    if (!valor) {
      fmt::print(stderr, "{}: {}\n", recursos::texto_do_caminho(caminhos[i]), valor.error());
      // A file that does not parse is skipped rather than ending the loop, so a later copy may
      // still become the base. If the data copy is broken and two mods have the file, the first
      // mod's is the base and the second merges over it.
      continue;
    }
    if (r) {
      recursos::mesclar_json(*r, std::move(*valor));
    } else {
      // Tests the position, not whether a base exists, because a mod's copy can be the first one
      // found.
      if (i > 0) recursos::tirar_marcas(*valor);
      r = std::move(*valor);
    }
  }
  return r ? std::move(*r) : json::Json::object();
}

std::shared_ptr<const Idioma> carregar_da_pasta(const PastasDados& pastas,
                                                std::string_view codigo) {
  // For a refused code this is an empty object, so the table keeps the requested code but takes
  // its texts from English. For "en" the same files are read twice and de_json uses only the
  // second result.
  const auto idioma = ler_arquivo_da_pasta(pastas, codigo);
  const auto ingles = ler_arquivo_da_pasta(pastas, ingles_codigo);
  return Idioma::de_json(std::string(codigo), idioma, ingles);
}

Resultado<Indice> Indice::ler_json(const json::Json& valor) {
  return json::ler<Indice>(valor);
}

Indice ler_indice_da_pasta(const std::filesystem::path& dados) {
  const auto caminho = dados / "idiomas" / "idiomas.json";
  const auto texto = ler_texto(caminho);
  // A missing index is not an error and prints nothing; the two failures below are reported, and
  // they too give an empty index.
  if (!texto) return {};
  const auto valor = json::analisar(*texto);
  if (!valor) {
    fmt::print(stderr, "{}: {}\n", recursos::texto_do_caminho(caminho), valor.error());
    return {};
  }
  auto indice = Indice::ler_json(*valor);
  if (!indice) {
    fmt::print(stderr, "{}: idiomas/idiomas.json: {}\n", recursos::texto_do_caminho(caminho),
               indice.error());
    return {};
  }
  return std::move(*indice);
}

// ---------------------------------------------------------------------------------------------
// Choosing a language

std::strong_ordering comparar_codigos(std::string_view a, std::string_view b) {
  // False sorts before true, so the leading flag puts "en" ahead of everything and the code itself
  // decides the rest: "en", "de", "pt-BR".
  return std::tuple(a != ingles_codigo, a) <=> std::tuple(b != ingles_codigo, b);
}

std::vector<std::pair<std::string, std::string>> listar(const Indice& indice,
                                                        std::string_view contexto) {
  std::vector<std::pair<std::string, std::string>> r;
  for (const auto& [codigo, info] : indice.idiomas)
    if (std::ranges::find(info.contextos, contexto) != info.contextos.end())
      r.emplace_back(codigo, info.nome);
  // Added only when the index did not offer English in this context, so a name given there is
  // kept. It must come before the sort, which moves it to the front.
  if (std::ranges::find(r, ingles_codigo, &std::pair<std::string, std::string>::first) == r.end())
    r.emplace_back(ingles_codigo, "English");
  std::ranges::stable_sort(
      r, [](const auto& a, const auto& b) { return comparar_codigos(a.first, b.first) < 0; });
  return r;
}

std::vector<std::string> codigos(const Indice& indice, std::string_view contexto) {
  std::vector<std::string> r;
  for (auto& par : listar(indice, contexto)) r.push_back(std::move(par.first));
  return r;
}

std::optional<std::string> normalizar_codigo(std::string_view texto) {
  // Drops the encoding and the modifier first, so "C.UTF-8" is reduced to "C" and recognised below
  // as no language.
  texto = aparar(texto.substr(0, texto.find_first_of(".@")));
  if (texto.empty() || igual_sem_caixa(texto, "posix") || igual_sem_caixa(texto, "c"))
    return std::nullopt;
  const std::size_t sep = texto.find_first_of("_-");
  if (sep == std::string_view::npos) return em_minusculas(texto);
  std::string r = em_minusculas(texto.substr(0, sep));
  std::string_view regiao = texto.substr(sep + 1);
  // Only the part right after the language is kept, and it is upper-cased whatever it means:
  // "zh_Hant_TW" gives "zh-HANT".
  regiao = regiao.substr(0, regiao.find_first_of("_-"));
  // A trailing separator adds nothing: "pt_" gives "pt".
  if (regiao.empty()) return r;
  r += '-';
  for (const char c : regiao) r += maiuscula(c);
  return r;
}

std::optional<std::string> casar_codigo(std::span<const std::string> disponiveis,
                                        std::string_view codigo) {
  const auto normal = normalizar_codigo(codigo);
  if (!normal) return std::nullopt;
  // The whole list is searched for the full code before the language part is tried. With "pt-PT"
  // and "pt-BR" available, "pt_BR" finds the second, while "pt_AO" settles for the first; a single
  // pass would give "pt-PT" for both.
  for (const auto& d : disponiveis)
    if (igual_sem_caixa(d, *normal)) return d;
  const std::string_view lingua = parte_da_lingua(*normal);
  for (const auto& d : disponiveis)
    if (igual_sem_caixa(parte_da_lingua(d), lingua)) return d;
  return std::nullopt;
}

std::string escolher_codigo(std::optional<std::string_view> pedido,
                            std::span<const std::string> sistema,
                            std::span<const std::string> disponiveis) {
  // A request that nothing serves is not an error; the choice moves on to the system's languages
  // in their order.
  if (pedido)
    if (auto c = casar_codigo(disponiveis, *pedido)) return std::move(*c);
  for (const auto& s : sistema)
    if (auto c = casar_codigo(disponiveis, s)) return std::move(*c);
  // Returned without looking in disponiveis, which is sound because the English table is built in.
  return std::string(ingles_codigo);
}

}  // namespace engine::idiomas
