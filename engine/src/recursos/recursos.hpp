#pragma once
// The resource hub: the game's installation, the data folder and the enabled mods, through which
// every game file, bank object and data file is found.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "formats/banco.hpp"
#include "formats/bytes.hpp"

namespace engine::recursos {

// ---------------------------------------------------------------------------------------------
// Mods

// A mod's mod.json.
struct Manifesto {
  std::string nome;
  std::string versao;
  std::vector<std::string> dependencias;
  std::vector<std::string> scripts;
};

// An enabled mod: its manifest's fields and its folder.
struct ModCarregado {
  std::string nome;
  std::string versao;
  std::vector<std::string> dependencias;
  std::vector<std::string> scripts;
  std::filesystem::path pasta;
};

// The enabled mods of `pasta_mods` in load order: every mod after the mods it depends on, ties
// broken by name. A mod named in `mods_desligados` is dropped, and so is one whose name holds a
// control character, with a warning naming its folder added to `avisos` (when given).
Resultado<std::vector<ModCarregado>> listar_mods(const std::filesystem::path& pasta_mods,
                                                 std::span<const std::string> mods_desligados,
                                                 std::vector<std::string>* avisos = nullptr);

// Reads mod.json's text strictly: a repeated key or trailing text is an error.
Resultado<Manifesto> ler_manifesto(std::string_view texto);

// "circular dependency between mods: [\"a\", \"b\"]"
std::string mensagem_dependencia_circular(std::span<const std::string> nomes);

// A mod's name (or version) as a log line may hold it: the control characters (Unicode Cc)
// written as escapes (\n, \r, \t, \u{..}) and the backslash doubled, so that no name can break a
// line or pass for another.
std::string nome_para_registro(std::string_view nome);

}  // namespace engine::recursos

namespace engine::mods {

// A mod as the launcher lists it: the name and version of its manifest.
struct ResumoMod {
  std::string nome;
  std::string versao;
  friend bool operator==(const ResumoMod&, const ResumoMod&) = default;
};

// One item of a folder listing: an entry's path, or the error the listing gave in its place.
using EntradaListada = std::expected<std::filesystem::path, std::error_code>;

// Each entry's mod.json read as a manifest, in listing order; errors, entries without a readable
// manifest and manifests that do not parse are skipped silently. Never fails.
std::vector<ResumoMod> listar_pasta(std::span<const EntradaListada> entradas);

}  // namespace engine::mods

namespace engine::recursos {

// ---------------------------------------------------------------------------------------------
// Files

// Names that come from data files and mods must stay inside the folder they are looked up in:
// a ".." piece, an absolute or backslash-rooted path or a drive prefix is refused.
Resultado<void> verificar_nome(std::string_view nome);

// Refuses, with the same message for `nome`, a file whose real place (symbolic links followed)
// lies outside the real place of `raiz`.
Resultado<void> verificar_dentro(const std::filesystem::path& arquivo,
                                 const std::filesystem::path& raiz, std::string_view nome);

// The existing regular file that `caminho` ("/" between pieces) names under `pasta`, each piece
// matched case-insensitively (full Unicode lower-casing) against the folder's entries; empty
// pieces are skipped. A ".." piece finds nothing.
std::optional<std::filesystem::path> achar_arquivo(const std::filesystem::path& pasta,
                                                   std::string_view caminho);

// A whole file: "{path}: {system error}" when it cannot be read.
Resultado<Bytes> ler_bytes(const std::filesystem::path& caminho);

// A whole file as UTF-8 text parsed as one JSON value; errors "{path}: {cause}".
// How strictly a data file's text is read: `chaves_unicas` refuses a key repeated within one
// object of one copy (a mod's copy merged over it is not a repeat).
enum class Rigor { normal, chaves_unicas };

Resultado<json::Json> ler_json(const std::filesystem::path& caminho, Rigor rigor = Rigor::normal);

// The texts of a string-list object: a count at byte 1, then length-prefixed texts.
Resultado<std::vector<Bytes>> ler_lista_de_textos(formats::Span bytes);

// A fixed-width text field up to its first zero byte.
Bytes texto_ate_nulo(formats::Span bytes);

// A path as the system writes it, in UTF-8.
std::string texto_do_caminho(const std::filesystem::path& caminho);

// ---------------------------------------------------------------------------------------------
// Data-file merging and references

// Merges `sobre` into `base`: objects member by member, recursively; a member "_substituir" set to
// true in `sobre` replaces instead; anything else (arrays and null included) replaces.
void mesclar_json(json::Json& base, json::Json sobre);

// Removes every "_substituir" member from every object in `valor`, at any depth.
void tirar_marcas(json::Json& valor);

// ---------------------------------------------------------------------------------------------
// References into the game's files

// An object of a data file that stands for a text or data of the game's files.
struct Referencia {
  // Text `indice` of string-list object (kind 4, `id`) of bank `banco`.
  struct Textos {
    std::string banco;
    std::uint16_t id = 0;
    std::uint64_t indice = 0;
    std::optional<std::string> formato;
    friend bool operator==(const Textos&, const Textos&) = default;
  };
  // The text of element `objeto` of window-layout object (kind 0, `id`) of bank `banco`.
  struct Janela {
    std::string banco;
    std::uint16_t id = 0;
    std::uint64_t objeto = 0;
    std::optional<std::string> formato;
    friend bool operator==(const Janela&, const Janela&) = default;
  };
  // Bytes of segment `segmento` of executable `exe` from `offset`, or 8x8 pieces there.
  struct Exe {
    std::string exe;
    std::uint16_t segmento = 0;
    std::uint64_t offset = 0;
    std::optional<std::uint64_t> tamanho;
    std::optional<std::vector<std::optional<std::string>>> pecas_8x8;
    std::optional<std::string> formato;
    friend bool operator==(const Exe&, const Exe&) = default;
  };
  // The title of help file `hlp`.
  struct Hlp {
    std::string hlp;
    std::optional<std::string> formato;
    friend bool operator==(const Hlp&, const Hlp&) = default;
  };

  std::variant<Textos, Janela, Exe, Hlp> variante;

  friend bool operator==(const Referencia&, const Referencia&) = default;

  // None when `objeto` is not a reference; an error for a malformed one.
  static Resultado<std::optional<Referencia>> de_json(const json::Json& objeto);
};

// A member read as an unsigned 64-bit number: a JSON integer, or a decimal or "0x" text.
Resultado<std::uint64_t> ler_numero(const json::Json& objeto, std::string_view chave);

// "SHARED 4/12[3]", "SHARED 0/5 objeto 2", "DUDORUD.EXE 3:01a0", "MYRKOL.HLP title".
std::string descrever_referencia(const Referencia& referencia);

// Named 8x8 pieces, 16 bytes each (two per row), piece i at byte 16 * i; null names are skipped.
// Each becomes 8 row texts: "." bit clear in the second byte, "#" set there only, "o" set in both.
Resultado<json::Json> pecas_8x8(formats::Span bytes,
                                std::span<const std::optional<std::string>> nomes);

class Recursos;

// The loader's resolver: a failure names the path and the reference and hints at mods.
Resultado<json::Json> resolver_com_caminho(const Recursos& hub, const Referencia& referencia,
                                           std::string_view caminho);

// ---------------------------------------------------------------------------------------------
// The hub

// A mutex that stays broken once a holder ended abnormally (an exception while holding it).
class TravaComEnvenenamento {
 public:
  // Runs `f` while holding the lock; `f` returns a Resultado. A broken lock gives
  // "text cache poisoned" without running `f`.
  template <class F>
  std::invoke_result_t<F&> com(F&& f) {
    std::lock_guard trava(mutex_);
    if (envenenada_) return falha("text cache poisoned");
    const Sentinela sentinela(envenenada_);
    return f();
  }

  bool envenenada() const {
    std::lock_guard trava(mutex_);
    return envenenada_;
  }

 private:
  // Marks the lock broken when its scope is left by an exception.
  struct Sentinela {
    bool& envenenada;
    int excecoes = std::uncaught_exceptions();
    explicit Sentinela(bool& e) : envenenada(e) {}
    Sentinela(const Sentinela&) = delete;
    Sentinela& operator=(const Sentinela&) = delete;
    ~Sentinela() {
      if (std::uncaught_exceptions() > excecoes) envenenada = true;
    }
  };

  mutable std::mutex mutex_;
  bool envenenada_ = false;
};

// A data file loaded with its mods and overrides merged (recursos/json.hpp).
struct DadoCarregado;

class Recursos {
 public:
  // Out of line: the overrides hold JSON values, complete only where the library is included.
  Recursos(Recursos&&) noexcept;
  Recursos& operator=(Recursos&&) noexcept;
  ~Recursos();

  // Opens the named banks of `pasta_jogo` and lists the mods of `pasta_mods` (none when it is not
  // given or not a folder).
  static Resultado<Recursos> novo(std::filesystem::path pasta_jogo,
                                  std::span<const std::string> nomes_dos_bancos,
                                  std::filesystem::path pasta_dados,
                                  std::optional<std::filesystem::path> pasta_mods,
                                  std::span<const std::string> mods_desligados);

  // A game file ("/" between folders), from the last mod that replaces it, else the installation.
  Resultado<Bytes> ler_arquivo_do_jogo(std::string_view nome) const;
  // The same, read once per name and shared.
  Resultado<std::shared_ptr<const Bytes>> arquivo_do_jogo_em_cache(std::string_view nome) const;

  // A bank object from the last mod that replaces it, else the first bank of the list holding it.
  Resultado<Bytes> objeto(std::uint16_t id, std::uint8_t tipo) const;
  // A bank object of the named bank (mods first); a bank outside the list opens on demand.
  Resultado<Bytes> objeto_do_banco(std::string_view banco, std::uint16_t id,
                                   std::uint8_t tipo) const;
  // The texts of string-list object `id`; empty when it cannot be had.
  std::vector<Bytes> lista_de_textos(std::uint16_t id) const;

  // True when the data file is in the data folder or in any enabled mod's data folder.
  bool existe_dado(std::string_view arquivo) const;
  // Adds a command-line override, merged over every later load of `arquivo`.
  void sobrepor_dado(std::string arquivo, json::Json valor);

  // The data file with the mods' copies and the overrides merged and its references resolved.
  Resultado<DadoCarregado> carregar_json(std::string_view arquivo,
                                         Rigor rigor = Rigor::normal) const;

  // The data file read as a T; a reader error reads "{description}: {message}".
  // Defined in recursos/json.hpp.
  template <class T>
  Resultado<T> carregar_config(std::string_view arquivo) const;

  // The text or data that a reference names, from the mods or the installation.
  Resultado<json::Json> resolver_referencia(const Referencia& referencia) const;

  // The name, with the mods that carry the file noted, for messages about a data file.
  std::string descrever_dado(std::string_view arquivo) const;

  const std::vector<formats::banco::BancoObjetos>& bancos() const { return bancos_; }
  const std::filesystem::path& pasta_jogo() const { return pasta_jogo_; }
  const std::filesystem::path& pasta_dados() const { return pasta_dados_; }
  const std::vector<ModCarregado>& mods() const { return mods_; }
  // What the mod listing refused without failing (one text a mod); the program prints them.
  const std::vector<std::string>& avisos_mods() const { return avisos_mods_; }
  const std::vector<std::pair<std::string, json::Json>>& sobreposicoes() const {
    return sobreposicoes_;
  }

 private:
  struct Cache {
    TravaComEnvenenamento trava;
    // Guarded by `trava`.
    std::unordered_map<std::string, std::shared_ptr<const Bytes>> arquivos;
    std::unordered_map<std::string, formats::banco::BancoObjetos> bancos_abertos;
  };

  Recursos() = default;

  Resultado<std::optional<Bytes>> objeto_de_mod(std::uint16_t id, std::uint8_t tipo) const;

  std::vector<formats::banco::BancoObjetos> bancos_;
  std::filesystem::path pasta_jogo_;
  std::filesystem::path pasta_dados_;
  std::vector<ModCarregado> mods_;
  std::vector<std::string> avisos_mods_;
  std::vector<std::pair<std::string, json::Json>> sobreposicoes_;
  std::unique_ptr<Cache> cache_ = std::make_unique<Cache>();
};

}  // namespace engine::recursos
