/*
 * Maps the launcher's settings record to JSON text and back. One tuple of fields serves both
 * directions: the reader fills the record from it, and texto_config walks it to write the keys.
 * Reading goes from file bytes through a UTF-8 check and the parser to typed fields, with context
 * added to the error text on the way. gravar_config runs that same reader on whatever already lies
 * at the path, so a file that does not read is set aside before the new text takes its place.
 */
#include "launcher/config.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <tuple>

#include <fmt/format.h>

#include "base/escrita.hpp"
#include "base/json.hpp"
#include "base/utf8.hpp"
#include "idiomas/idiomas.hpp"
#include "registro.hpp"

namespace lc = programa::launcher;

template <>
struct engine::json::Enumeracao<lc::InicioLauncher> {
  // Must keep the order of the enumerators, because nome_inicio picks the name by the enum's
  // numeric value.
  static constexpr std::array<std::string_view, 3> nomes{"abertura", "novo_jogo", "save"};
};

// Every field is defaulted: a short array leaves the rest at their defaults.
template <>
struct engine::json::Registro<lc::ConfigLauncher> {
  using R = lc::ConfigLauncher;
  static constexpr std::string_view nome = "ConfigLauncher";
  // Each entry pairs a key with a member pointer, and the member's type selects the escrever
  // overload in texto_config. A field of a type not used so far needs an overload as well.
  static constexpr auto campos = std::make_tuple(
      padrao("jogo", &R::jogo), padrao("inicio", &R::inicio), padrao("tipo", &R::tipo),
      padrao("save", &R::save), padrao("resolucao", &R::resolucao), padrao("escala", &R::escala),
      padrao("janela", &R::janela), padrao("moldura", &R::moldura),
      padrao("perfil_driver", &R::perfil_driver), padrao("velocidades", &R::velocidades),
      padrao("sem_foco", &R::sem_foco), padrao("som", &R::som),
      padrao("sintetizador", &R::sintetizador), padrao("soundfont", &R::soundfont),
      padrao("mods", &R::mods), padrao("mods_desligados", &R::mods_desligados),
      padrao("preferencias", &R::preferencias), padrao("win_ini", &R::win_ini),
      padrao("extras", &R::extras), padrao("mostrar_launcher", &R::mostrar_launcher),
      padrao("idioma", &R::idioma));
};

namespace programa::launcher {

namespace {

namespace escrita = engine::escrita;
namespace json = engine::json;

std::string texto_do_caminho(const fs::path& caminho) {
  return engine::utf8::do_caminho(caminho);
}

// One field's value by the member's type; the walk over the declaration fixes the order.
void escrever(escrita::Objeto& o, std::string_view chave, const std::optional<std::string>& v) {
  escrita::campo_texto_opcional(o, chave, v);
}
void escrever(escrita::Objeto& o, std::string_view chave, const std::string& v) {
  escrita::campo_texto(o, chave, v);
}
void escrever(escrita::Objeto& o, std::string_view chave, bool v) {
  escrita::campo_bool(o, chave, v);
}
void escrever(escrita::Objeto& o, std::string_view chave, const std::optional<bool>& v) {
  escrita::campo_bool_opcional(o, chave, v);
}
// The value is widened inside the optional, so an unset scale stays unset instead of turning into
// 0.
void escrever(escrita::Objeto& o, std::string_view chave, const std::optional<std::uint32_t>& v) {
  escrita::campo_numero_opcional(o, chave, v ? std::optional<std::uint64_t>(*v) : std::nullopt);
}
void escrever(escrita::Objeto& o, std::string_view chave, const std::optional<Tamanho>& v) {
  escrita::campo_par_opcional(o, chave, v);
}
void escrever(escrita::Objeto& o, std::string_view chave, const std::vector<std::string>& v) {
  escrita::campo_lista_textos(o, chave, v);
}
// Written as its name, so the number behind an enumerator does not reach the file.
void escrever(escrita::Objeto& o, std::string_view chave, InicioLauncher v) {
  escrita::campo_texto(o, chave, nome_inicio(v));
}

}  // namespace

std::string_view nome_inicio(InicioLauncher inicio) {
  return json::nomes_de_variantes<InicioLauncher>[static_cast<std::size_t>(inicio)];
}

std::optional<fs::path> caminho_config() {
  const auto pasta = main::pasta_do_usuario();
  if (!pasta) return std::nullopt;
  return *pasta / ARQUIVO_CONFIG;
}

engine::Resultado<ConfigLauncher> ler_texto_config(std::string_view texto) {
  auto doc = json::analisar_texto(texto);
  if (!doc) return engine::falha(std::move(doc.error()));
  auto r = json::ler_com_caminho<ConfigLauncher>(doc->valor());
  if (!r) {
    // The failing key first ("escala: invalid value: ..."), then where it is in the file.
    std::string onde = r.error().caminho_texto();
    // The path text can begin with a dot: ".escala" becomes "escala". If nothing is left there is
    // no key to name, and the message stands alone.
    if (!onde.empty() && onde.front() == '.') onde.erase(0, 1);
    const std::string mensagem = doc->localizar(r.error());
    return engine::falha(onde.empty() ? mensagem : fmt::format("{}: {}", onde, mensagem));
  }
  // Moves the record out of r, so its strings and lists are not copied.
  return std::move(*r);
}

engine::Resultado<std::optional<ConfigLauncher>> ler_config(const fs::path& caminho) {
  const auto bytes = engine::ler_arquivo_inteiro(caminho);
  if (!bytes) {
    // Only a missing file counts as "no settings". Other read errors are reported, so a caller can
    // tell a first start from a file that exists but cannot be read.
    if (bytes.error() == std::errc::no_such_file_or_directory) {
      return std::optional<ConfigLauncher>{};
    }
    return engine::falha("{}: {}", texto_do_caminho(caminho), bytes.error().message());
  }
  // A view, not a copy: bytes has to live until the parse is done. The record owns its strings, so
  // it does not point into this buffer afterwards.
  const std::string_view texto(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!engine::utf8::valido(texto)) {
    return engine::falha("{}: stream did not contain valid UTF-8", texto_do_caminho(caminho));
  }
  auto config = ler_texto_config(texto);
  if (!config) return engine::falha("{}: {}", texto_do_caminho(caminho), config.error());
  return std::optional<ConfigLauncher>(std::move(*config));
}

std::string texto_config(const ConfigLauncher& config) {
  std::string t;
  escrita::Objeto o(t);
  // The comma fold runs left to right, one escrever call per tuple entry.
  std::apply([&](const auto&... campo) { (escrever(o, campo.nome, config.*campo.membro), ...); },
             json::Registro<ConfigLauncher>::campos);
  // The object writes into t, so it is closed before the line break is added; the other way round
  // the break would land inside the braces.
  o.fechar();
  t += '\n';
  return t;
}

engine::Resultado<void> gravar_config(const ConfigLauncher& config, const fs::path& caminho) {
  std::error_code ec;
  // A bare file name has an empty parent and needs no folder. A folder that already exists is not
  // an error here.
  if (const auto pasta = caminho.parent_path(); !pasta.empty()) {
    fs::create_directories(pasta, ec);
    if (ec) return engine::falha("{}: {}", texto_do_caminho(pasta), ec.message());
  }
  // A missing file fails the first test, so only a regular file that ler_config rejects is moved,
  // including one that cannot be opened. If the rename fails, the function returns before writing
  // and the old file stays where it was.
  if (fs::is_regular_file(caminho, ec) && !ler_config(caminho)) {
    fs::path guardado = caminho;
    guardado += SUFIXO_INVALIDO;
    fs::rename(caminho, guardado, ec);
    if (ec) return engine::falha("{}: {}", texto_do_caminho(caminho), ec.message());
    fmt::print("{}\n", engine::idiomas::atual()->traduzir_com(
                           "programa.config_guardada", {{"arquivo", texto_do_caminho(guardado)}}));
    std::fflush(stdout);
  }
  const std::string texto = texto_config(config);
  return engine::gravar_atomico(
      caminho, std::span(reinterpret_cast<const std::uint8_t*>(texto.data()), texto.size()));
}

}  // namespace programa::launcher
