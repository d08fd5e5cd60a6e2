/*
 * Builds the launcher's state and keeps its derived parts in step with the settings in `config`.
 * The first state is made by choosing a language, proposing the default game folder, filling the
 * text buffers from the settings and then deriving the rest. The folder check, mod list, WIN.INI
 * path and command-line text are stored copies, so `atualizar` has to run again after `config`
 * changes. Between them, `preencher_campos` and `atualizar` leave the focused field alone, so text
 * being typed is not overwritten. Caret positions count decoded characters, and two helpers here
 * translate between those and bytes.
 */
#include "launcher/estado.hpp"

#include <algorithm>
#include <set>
#include <system_error>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "idioma_sistema.hpp"
#include "launcher/linha.hpp"
#include "opcoes/opcoes.hpp"
#include "preferencias.hpp"

namespace programa::launcher {

namespace {

namespace idiomas = engine::idiomas;

// Spelled in upper case because `partes_da_pasta` compares them with upper-cased directory
// entries; a lower-case name here would never match. Missing names are reported in this order.
constexpr std::array<std::string_view, 4> OBRIGATORIOS{"SHARED.NDX", "SHARED.DAT", "TERVOLD.NDX",
                                                       "TERVOLD.DAT"};
// An optional file and the key of the part it belongs to; the key also ends the translation key
// "launcher.validacao.parte.".
struct Opcional {
  std::string_view arquivo;
  std::string_view parte;
};
// Files of the same part must stay next to each other: the check drops a repeated part only by
// looking at the last one it added.
constexpr std::array<Opcional, 5> OPCIONAIS{{{"SOUND.NDX", "sons"},
                                             {"SOUND.DAT", "sons"},
                                             {"DUDORUD.EXE", "cursores"},
                                             {"MYRKOL.HLP", "ajuda"},
                                             {"FONTRES.FON", "fontes"}}};

const std::vector<std::string> PERFIS_PADRAO{"vga", "svga256", "s3_dosbox"};

// The root locale keeps the result independent of the system's language; under Turkish rules "i"
// would not become "I" and file names would stop matching. The text may change length, as "ß"
// becomes "SS" in upper case.
std::string caixa_unicode(std::string_view texto, bool maiuscula) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(texto.data(), static_cast<std::int32_t>(texto.size())));
  if (maiuscula)
    u.toUpper(icu::Locale::getRoot());
  else
    u.toLower(icu::Locale::getRoot());
  std::string r;
  u.toUTF8String(r);
  return r;
}

std::string texto_do_caminho(const fs::path& caminho) {
  return caminho.string();
}

// The profile names of resolucao.json's "perfis_driver" object, else the three built in; sorted.
std::vector<std::string> ler_perfis(const fs::path& dados) {
  std::vector<std::string> perfis = PERFIS_PADRAO;
  const auto bytes = engine::ler_arquivo_inteiro(dados / "resolucao.json");
  if (bytes) {
    const std::string_view texto(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Text that is not valid UTF-8 never reaches the parser; the empty result used instead holds
    // no object, so the built-in names stay.
    const auto valor = engine::utf8::valido(texto) ? engine::json::analisar(texto)
                                                   : engine::Resultado<engine::json::Json>();
    if (valor && valor->is_object()) {
      const auto it = valor->find("perfis_driver");
      if (it != valor->end() && it->is_object()) {
        // The built-in names are dropped only once the object is found. An empty object therefore
        // gives an empty list, while a missing file or another JSON type keeps the three.
        perfis.clear();
        for (const auto& [nome, _] : it->items()) perfis.push_back(nome);
      }
    }
  }
  // The built-in names are sorted too, giving s3_dosbox, svga256, vga.
  std::sort(perfis.begin(), perfis.end());
  return perfis;
}

}  // namespace

std::string maiusculas(std::string_view texto) {
  return caixa_unicode(texto, true);
}
std::string minusculas(std::string_view texto) {
  return caixa_unicode(texto, false);
}

// For example, "ação" has 4 characters in 6 bytes.
std::uint64_t caracteres(std::string_view texto) {
  std::uint64_t n = 0;
  engine::utf8::para_cada(texto, [&](char32_t) { ++n; });
  return n;
}

// Decodes from the start, so the cost grows with `n`. In "ação", character 2 starts at byte 3,
// after one byte for "a" and two for "ç"; character 9 gives 6, the size.
std::size_t byte_do_caractere(std::string_view texto, std::uint64_t n) {
  std::size_t pos = 0;
  for (std::uint64_t i = 0; i < n && pos < texto.size(); ++i) engine::utf8::proximo(texto, pos);
  return pos;
}

// Collects the folder's names once, then looks up the required files and, only if all four are
// there, the optional ones. `valida` is true just for Ok and OkSem, so missing optional parts do
// not stop the game from starting.
VerificacaoPasta partes_da_pasta(const fs::path& pasta) {
  std::error_code ec;
  if (!fs::is_directory(pasta, ec)) return {VerificacaoPasta::Tag::NaoEncontrada, {}, false};
  // The transparent comparator lets `contains` take the tables' string views without building a
  // string for each lookup.
  std::set<std::string, std::less<>> nomes;
  fs::directory_iterator it(pasta, ec);
  // A folder that exists but cannot be opened leaves `nomes` empty and so ends as NaoEPasta, the
  // same as a folder with none of the game's files.
  if (!ec) {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      nomes.insert(maiusculas(engine::utf8::corrigir(it->path().filename().string())));
    }
  }
  std::vector<std::string> faltam;
  for (const auto nome : OBRIGATORIOS) {
    if (!nomes.contains(nome)) faltam.emplace_back(nome);
  }
  // All four missing means this is some other folder; one to three missing means an incomplete
  // copy, whose missing files are named.
  if (faltam.size() == OBRIGATORIOS.size()) return {VerificacaoPasta::Tag::NaoEPasta, {}, false};
  if (!faltam.empty()) return {VerificacaoPasta::Tag::Faltam, std::move(faltam), false};
  std::vector<std::string> partes;
  for (const auto& o : OPCIONAIS) {
    // With SOUND.NDX and SOUND.DAT both absent, the second finds "sons" already at the back and is
    // skipped, so the part is listed once.
    if (!nomes.contains(o.arquivo) && (partes.empty() || partes.back() != o.parte)) {
      partes.emplace_back(o.parte);
    }
  }
  if (partes.empty()) return {VerificacaoPasta::Tag::Ok, {}, true};
  return {VerificacaoPasta::Tag::OkSem, std::move(partes), true};
}

// Words the stored check without touching the disk, so it is only as fresh as the last
// `atualizar`.
std::string validar_pasta(const EstadoLauncher& estado, const idiomas::Idioma& idioma) {
  // Joins a list with ", ", passing each item through `texto_de`: file names go as they are, part
  // keys are translated first.
  const auto juntar = [](const std::vector<std::string>& lista, const auto& texto_de) {
    std::string r;
    for (std::size_t i = 0; i < lista.size(); ++i) {
      if (i > 0) r += ", ";
      r += texto_de(lista[i]);
    }
    return r;
  };
  const auto& v = estado.verificacao;
  switch (v.tag) {
    case VerificacaoPasta::Tag::SemPasta:
      return idioma.traduzir("launcher.validacao.sem_pasta");
    case VerificacaoPasta::Tag::NaoEncontrada:
      return idioma.traduzir("launcher.validacao.nao_encontrada");
    case VerificacaoPasta::Tag::NaoEPasta:
      return idioma.traduzir("launcher.validacao.nao_e_pasta");
    case VerificacaoPasta::Tag::Faltam:
      return idioma.traduzir_com(
          "launcher.validacao.faltam",
          {{"arquivos", juntar(v.lista, [](const std::string& s) { return s; })}});
    case VerificacaoPasta::Tag::Ok:
      return idioma.traduzir("launcher.validacao.ok");
    case VerificacaoPasta::Tag::OkSem:
      return idioma.traduzir_com("launcher.validacao.ok_sem",
                                 {{"partes", juntar(v.lista, [&](const std::string& parte) {
                                     return idioma.traduzir("launcher.validacao.parte." + parte);
                                   })}});
  }
  return {};
}

std::vector<ResumoMod> listar_mods(const fs::path& pasta) {
  std::error_code ec;
  fs::directory_iterator it(pasta, ec);
  if (ec) return {};
  std::vector<engine::mods::EntradaListada> entradas;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) {
      entradas.emplace_back(std::unexpected(ec));
      break;
    }
    entradas.emplace_back(it->path());
  }
  auto mods = engine::mods::listar_pasta(entradas);
  std::stable_sort(mods.begin(), mods.end(),
                   [](const ResumoMod& a, const ResumoMod& b) { return a.nome < b.nome; });
  return mods;
}

// Backslashes count as slashes, so "exemplos\mods" also gives 1. The comparison is otherwise
// exact: "exemplos/mods/" gives 2, and only an unset value gives 0.
int modo_mods(const EstadoLauncher& estado) {
  if (!estado.config.mods) return 0;
  std::string t = *estado.config.mods;
  std::replace(t.begin(), t.end(), '\\', '/');
  return t == "exemplos/mods" ? 1 : 2;
}

void preencher_campos(EstadoLauncher& estado) {
  const auto& c = estado.config;
  // The order must follow `indice` of the first six fields, since position `i` here is the buffer
  // written below. The mods folder is shown only in mode 2; the other modes leave that field
  // empty.
  const std::array<std::optional<std::string>, 6> textos{
      c.jogo,
      c.save,
      c.janela ? std::optional(fmt::format("{}x{}", c.janela->first, c.janela->second))
               : std::nullopt,
      c.soundfont,
      modo_mods(estado) == 2 ? c.mods : std::nullopt,
      c.win_ini,
  };
  for (std::size_t i = 0; i < textos.size(); ++i) {
    if (estado.foco && indice(*estado.foco) == i) continue;
    CampoLauncher& campo = estado.campos[i];
    campo.texto = textos[i].value_or("");
    // The caret goes to the end and the view back to the start, because old positions could lie
    // beyond the new text.
    campo.cursor = caracteres(campo.texto);
    campo.primeiro_visivel = 0;
  }
}

void atualizar(EstadoLauncher& estado) {
  const auto& c = estado.config;
  const auto& base = estado.pasta_base;
  std::optional<fs::path> jogo;
  // Without a game folder the default VerificacaoPasta stays, whose tag is SemPasta, and the
  // WIN.INI search below uses the default folder instead.
  if (c.jogo) jogo = opcoes::resolver_caminho(fs::path(*c.jogo), base);
  estado.verificacao = jogo ? partes_da_pasta(*jogo) : VerificacaoPasta{};
  estado.mods = listar_mods(opcoes::resolver_caminho(fs::path(c.mods.value_or("mods")), base));
  estado.win_ini_auto =
      preferencias::achar_win_ini(jogo ? *jogo : opcoes::pasta_do_jogo_padrao(base));
  // Rewriting the line while it is being edited would throw away what the player has typed;
  // `terminar_edicao` drops the focus first to have it rewritten.
  if (estado.foco != IdCampo::linha) {
    CampoLauncher& linha = estado.campo(IdCampo::linha);
    linha.texto = juntar_linha_de_comando(config_para_argumentos(c));
    linha.cursor = caracteres(linha.texto);
  }
}

// The order matters: `dados` is built before `pasta_base` is moved away, the language is loaded
// before a message is translated, and `config` is settled before the buffers and derived values
// are made from it.
EstadoLauncher estado_inicial(std::optional<ConfigLauncher> config,
                              std::optional<fs::path> caminho_config, fs::path pasta_base,
                              std::optional<std::string> idioma_pedido) {
  std::vector<std::string> sistema;
  for (auto& codigo : idioma_sistema::idioma_do_sistema()) {
    if (!engine::utf8::aparar(codigo).empty()) sistema.push_back(std::move(codigo));
  }
  const fs::path dados = pasta_base / "data";
  EstadoLauncher e;
  e.idiomas = idiomas::listar(idiomas::ler_indice_da_pasta(dados), "launcher");
  e.config = config ? std::move(*config) : ConfigLauncher{};
  // The command line's language wins over the saved one and, being stored in `config`, also
  // appears in the command-line field.
  if (idioma_pedido) e.config.idioma = *idioma_pedido;
  std::vector<std::string> codigos;
  for (const auto& [codigo, _] : e.idiomas) codigos.push_back(codigo);
  const std::optional<std::string_view> pedido =
      e.config.idioma ? std::optional<std::string_view>(*e.config.idioma) : std::nullopt;
  e.idioma =
      idiomas::carregar_da_pasta({dados, {}}, idiomas::escolher_codigo(pedido, sistema, codigos));
  if (!e.config.jogo) {
    const fs::path candidata = opcoes::pasta_do_jogo_padrao(pasta_base);
    // The default folder is proposed only if the game could start from it; otherwise the setting
    // stays unset.
    if (partes_da_pasta(candidata).valida) e.config.jogo = texto_do_caminho(candidata);
  }
  e.perfis = ler_perfis(dados);
  e.pasta_base = std::move(pasta_base);
  e.caminho_config = std::move(caminho_config);
  preencher_campos(e);
  atualizar(e);
  std::error_code ec;
  if (e.caminho_config && fs::is_regular_file(*e.caminho_config, ec)) {
    e.status = {e.lingua().traduzir_com("launcher.status.configuracao",
                                        {{"arquivo", texto_do_caminho(*e.caminho_config)}}),
                COR_INFORMACAO};
  } else {
    e.status = {e.lingua().traduzir("launcher.status.inicial"), COR_INFORMACAO};
  }
  return e;
}

void trocar_idioma(EstadoLauncher& estado, std::size_t i) {
  if (i >= estado.idiomas.size()) return;
  // Copies rather than references, so both stay usable while the state is changed below.
  const auto [codigo, nome] = estado.idiomas[i];
  estado.idioma = idiomas::carregar_da_pasta({estado.pasta_base / "data", {}}, codigo);
  estado.config.idioma = codigo;
  estado.status = {estado.lingua().traduzir_com("launcher.status.idioma", {{"idioma", nome}}),
                   COR_INFORMACAO};
  // With nowhere to save, the new language lasts only as long as this state.
  if (!estado.caminho_config) return;
  // Only the language is recorded: the other edits wait for Save or Play.
  auto lido = ler_config(*estado.caminho_config);
  ConfigLauncher guardada = lido && *lido ? std::move(**lido) : ConfigLauncher{};
  guardada.idioma = codigo;
  // A failed write replaces the message just set, but the window stays in the new language.
  if (auto r = gravar_config(guardada, *estado.caminho_config); !r) {
    estado.status = {
        estado.lingua().traduzir_com("launcher.status.nao_salvou", {{"erro", r.error()}}),
        COR_ERRO};
  }
}

}  // namespace programa::launcher
