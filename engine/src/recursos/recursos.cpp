// The hub: construction, game files, bank objects and their caches.

#include "recursos/recursos.hpp"

#include <ranges>
#include <system_error>

#include "base/json.hpp"
#include "recursos/interno.hpp"

namespace engine::recursos {

namespace fs = std::filesystem;
using formats::banco::BancoObjetos;

namespace {

// Folds A to Z only and ignores the locale; any other byte, such as part of an accented UTF-8
// letter, must match exactly.
bool iguais_sem_caixa_ascii(std::string_view a, std::string_view b) {
  const auto baixa = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (baixa(a[i]) != baixa(b[i])) return false;
  return true;
}

// A path that cannot be examined counts as no file, and nothing is thrown.
bool arquivo_regular(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && !ec;
}

// Opens bank `nome` of `pasta_jogo`; the name's letter case is ignored when the files are
// spelled otherwise, and files that lead outside the folder are refused.
Resultado<BancoObjetos> abrir_banco(const fs::path& pasta_jogo, std::string_view nome) {
  // The name must pass before it is joined to the folder, as the joined path is probed on disk
  // right after.
  if (auto ok = verificar_nome(nome); !ok) return falha(std::move(ok.error()));
  fs::path base = pasta_jogo / caminho_de(nome);
  // Takes the path by value, so `base` keeps its form while the suffixes are tried.
  const auto com_extensao = [](fs::path p, const char* ext) { return p.replace_extension(ext); };
  if (!arquivo_regular(com_extensao(base, ".NDX")) &&
      !arquivo_regular(com_extensao(base, ".ndx"))) {
    // Searches the folder only when neither exact spelling of the index exists. If "shared" finds
    // SHARED.NDX, the suffix is stripped and `base` ends in SHARED, ready for the suffixes below.
    if (auto achado = achar_arquivo(pasta_jogo, std::string(nome) + ".ndx"))
      base = achado->replace_extension();
  }
  // BancoObjetos::abrir gets only the base path, so every spelling present is checked before the
  // call.
  for (const char* ext : {".NDX", ".ndx", ".DAT", ".dat"}) {
    const fs::path arquivo = com_extensao(base, ext);
    if (!arquivo_regular(arquivo)) continue;
    if (auto ok = verificar_dentro(arquivo, pasta_jogo, nome); !ok)
      return falha(std::move(ok.error()));
  }
  return BancoObjetos::abrir(base);
}

// The object of a bank named `banco` by the caller, or the message that it lacks it.
Resultado<Bytes> objeto_de(const BancoObjetos& banco, std::string_view nome, std::uint16_t id,
                           std::uint8_t tipo) {
  // Three outcomes: a failed read, an empty optional when the bank lacks the object, or the bytes.
  auto objeto = banco.objeto(id, tipo);
  if (!objeto) return falha(std::move(objeto.error()));
  if (!*objeto) return falha("{} does not have object {}/{}", nome, tipo, id);
  return std::move(**objeto);
}

}  // namespace

// Moving takes the cache pointer along, so a moved-from hub has none; assign to it or destroy it,
// but do not read through it.
Recursos::Recursos(Recursos&&) noexcept = default;
Recursos& Recursos::operator=(Recursos&&) noexcept = default;
Recursos::~Recursos() = default;

Resultado<Recursos> Recursos::novo(fs::path pasta_jogo,
                                   std::span<const std::string> nomes_dos_bancos,
                                   fs::path pasta_dados, std::optional<fs::path> pasta_mods,
                                   std::span<const std::string> mods_desligados) {
  Recursos r;
  // The banks keep the order of the given names, which is the order objeto() searches them in.
  r.bancos_.reserve(nomes_dos_bancos.size());
  for (const auto& nome : nomes_dos_bancos) {
    auto banco = abrir_banco(pasta_jogo, nome);
    if (!banco) return falha(std::move(banco.error()));
    r.bancos_.push_back(std::move(*banco));
  }
  std::error_code ec;
  if (pasta_mods && fs::is_directory(*pasta_mods, ec) && !ec) {
    auto mods = listar_mods(*pasta_mods, mods_desligados, &r.avisos_mods_);
    if (!mods) return falha(std::move(mods.error()));
    r.mods_ = std::move(*mods);
  }
  // Moved only now because abrir_banco reads `pasta_jogo` above.
  r.pasta_jogo_ = std::move(pasta_jogo);
  r.pasta_dados_ = std::move(pasta_dados);
  return r;
}

Resultado<Bytes> Recursos::ler_arquivo_do_jogo(std::string_view nome) const {
  if (auto ok = verificar_nome(nome); !ok) return falha(std::move(ok.error()));
  // Load order reversed: when a mod and one it depends on both carry the file, the dependent mod's
  // copy wins.
  for (const auto& mod : mods_ | std::views::reverse) {
    if (auto achado = achar_arquivo(mod.pasta / "arquivos", nome)) {
      // A copy that leads outside its mod is an error; the search does not go on to another mod or
      // the installation.
      if (auto ok = verificar_dentro(*achado, mod.pasta, nome); !ok)
        return falha(std::move(ok.error()));
      return ler_bytes(*achado);
    }
  }
  auto achado = achar_arquivo(pasta_jogo_, nome);
  if (!achado) return falha(texto_ui("programa.arquivo_do_jogo", {{"arquivo", nome}}));
  if (auto ok = verificar_dentro(*achado, pasta_jogo_, nome); !ok)
    return falha(std::move(ok.error()));
  return ler_bytes(*achado);
}

Resultado<std::shared_ptr<const Bytes>> Recursos::arquivo_do_jogo_em_cache(
    std::string_view nome) const {
  // The lock is held through the disk read, so two threads asking for the same name cause one
  // read. The mutex is not recursive: nothing called in here may use the cache again.
  return cache_->trava.com([&]() -> Resultado<std::shared_ptr<const Bytes>> {
    // The key is the name as spelled, so two spellings of one file are read and kept separately.
    const std::string chave(nome);
    if (auto it = cache_->arquivos.find(chave); it != cache_->arquivos.end()) return it->second;
    auto bytes = ler_arquivo_do_jogo(nome);
    // Failures are not stored; the next call tries the file again.
    if (!bytes) return falha(std::move(bytes.error()));
    auto compartilhado = std::make_shared<const Bytes>(std::move(*bytes));
    cache_->arquivos.emplace(chave, compartilhado);
    return compartilhado;
  });
}

Resultado<std::optional<Bytes>> Recursos::objeto_de_mod(std::uint16_t id, std::uint8_t tipo) const {
  // Used for messages only; object 12 of type 4 gives "objetos/4/12.bin".
  const std::string relativo = fmt::format("objetos/{}/{}.bin", tipo, id);
  for (const auto& mod : mods_ | std::views::reverse) {
    const fs::path arquivo =
        mod.pasta / "objetos" / std::to_string(tipo) / (std::to_string(id) + ".bin");
    if (!arquivo_regular(arquivo)) continue;
    if (auto ok = verificar_dentro(arquivo, mod.pasta, relativo); !ok)
      return falha(std::move(ok.error()));
    auto bytes = ler_bytes(arquivo);
    if (!bytes) return falha(std::move(bytes.error()));
    return std::optional<Bytes>(std::move(*bytes));
  }
  // Empty means that no mod replaces the object, which the callers keep apart from an error.
  return std::optional<Bytes>();
}

Resultado<Bytes> Recursos::objeto(std::uint16_t id, std::uint8_t tipo) const {
  auto de_mod = objeto_de_mod(id, tipo);
  if (!de_mod) return falha(std::move(de_mod.error()));
  if (*de_mod) return std::move(**de_mod);
  for (const auto& banco : bancos_) {
    auto objeto = banco.objeto(id, tipo);
    // A read error ends the search; only a bank that plainly lacks the object passes it on to the
    // next.
    if (!objeto) return falha(std::move(objeto.error()));
    if (*objeto) return std::move(**objeto);
  }
  return falha("object not found: type {} id {}", tipo, id);
}

Resultado<Bytes> Recursos::objeto_do_banco(std::string_view banco, std::uint16_t id,
                                           std::uint8_t tipo) const {
  // Comes first, so a refused bank name fails even when a mod could supply the object.
  if (auto ok = verificar_nome(banco); !ok) return falha(std::move(ok.error()));
  // The bank plays no part in a mod's replacement: objetos/4/12.bin stands in for object 4/12 of
  // whichever bank is asked for.
  auto de_mod = objeto_de_mod(id, tipo);
  if (!de_mod) return falha(std::move(de_mod.error()));
  if (*de_mod) return std::move(**de_mod);
  for (const auto& aberto : bancos_) {
    // The bank that matches gives the final answer; the other banks are not tried when it lacks
    // the object.
    if (iguais_sem_caixa_ascii(aberto.nome, banco)) return objeto_de(aberto, banco, id, tipo);
  }
  return cache_->trava.com([&]() -> Resultado<Bytes> {
    const std::string chave(banco);
    auto it = cache_->bancos_abertos.find(chave);
    if (it == cache_->bancos_abertos.end()) {
      auto aberto = abrir_banco(pasta_jogo_, banco);
      if (!aberto) return falha(std::move(aberto.error()));
      // Stored only after a successful open, under the caller's spelling, so a failed open is
      // tried again next time.
      it = cache_->bancos_abertos.emplace(chave, std::move(*aberto)).first;
    }
    return objeto_de(it->second, banco, id, tipo);
  });
}

// A missing object and a malformed list both give an empty result, which the caller cannot tell
// from a list without texts.
std::vector<Bytes> Recursos::lista_de_textos(std::uint16_t id) const {
  auto bytes = objeto(id, 4);
  if (!bytes) return {};
  auto textos = ler_lista_de_textos(*bytes);
  if (!textos) return {};
  return std::move(*textos);
}

bool Recursos::existe_dado(std::string_view arquivo) const {
  if (!verificar_nome(arquivo)) return false;
  // Unlike game files, data files are looked up with the name exactly as given, without a
  // case-insensitive search.
  const fs::path nome = caminho_de(arquivo);
  if (arquivo_regular(pasta_dados_ / nome)) return true;
  for (const auto& mod : mods_)
    if (arquivo_regular(mod.pasta / "data" / nome)) return true;
  return false;
}

void Recursos::sobrepor_dado(std::string arquivo, json::Json valor) {
  // A second override for the same file is added beside the first, in the order of the calls.
  sobreposicoes_.emplace_back(std::move(arquivo), std::move(valor));
}

}  // namespace engine::recursos
