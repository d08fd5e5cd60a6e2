/*
 * Translates between the launcher's settings and the game's command line, in both directions.
 * Settings become a list of words, which are quoted and joined for display; edited text is split
 * into words again and read through the `REGRAS` table into fresh settings. `terminar_edicao` ties
 * this to the window: it reads the edited line, replaces the settings only if the whole line is
 * accepted, and refreshes the fields. Writer and table must stay in step, because an option
 * missing from the table is read back as an extra word instead of a setting.
 */
#include "launcher/linha.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "launcher/estado.hpp"
#include "opcoes/opcoes.hpp"

namespace programa::launcher {

namespace {

using engine::Resultado;
using engine::idiomas::Idioma;

std::string tamanho(const Tamanho& t) {
  return fmt::format("{}x{}", t.first, t.second);
}

// Uses the same whitespace test as `dividir_linha`, so a word is quoted exactly when splitting
// would otherwise break it.
bool tem_espaco(std::string_view palavra) {
  bool achou = false;
  engine::utf8::para_cada(palavra,
                          [&](char32_t c) { achou = achou || engine::utf8::eh_espaco(c); });
  return achou;
}

// An unsigned 32-bit decimal: an optional "+", then digits only.
std::optional<std::uint32_t> numero_u32(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  // Refuses an empty text and a lone "+".
  if (t.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so the 64-bit total cannot overflow however long the text is:
    // 4294967295 passes and 4294967296 is refused.
    if (n > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

// What the reading of one line keeps besides the settings.
struct Leitura {
  ConfigLauncher config;
  // Kept apart from `config.inicio` so that a clash with --save can be found after the whole line
  // is read, whatever the order of the words.
  bool novo_jogo = false;
  // A reference, so the language must outlive the reading.
  const Idioma& idioma;
};

using Efeito = Resultado<void> (*)(Leitura&, std::string_view opcao, std::string_view valor);
// The effect is a plain function pointer, so its lambdas cannot capture; what they need comes in
// through Leitura. Without `com_valor` the value passed is empty.
struct Regra {
  std::string_view nome;
  bool com_valor;
  Efeito efeito;
};

// Stores the value unchecked, so a bad path or name is not refused while the line is read.
#define TEXTO(campo)                                                        \
  [](Leitura& l, std::string_view, std::string_view v) -> Resultado<void> { \
    l.config.campo = std::string(v);                                        \
    return {};                                                              \
  }
#define FIXO(campo, valor)                                                \
  [](Leitura& l, std::string_view, std::string_view) -> Resultado<void> { \
    l.config.campo = valor;                                               \
    return {};                                                            \
  }
// A size that cannot be read passes its error on and leaves the setting as it was.
#define TAMANHO(campo)                                                         \
  [](Leitura& l, std::string_view op, std::string_view v) -> Resultado<void> { \
    auto t = opcoes::ler_tamanho(op, v, l.idioma);                             \
    if (!t) return std::unexpected(std::move(t.error()));                      \
    l.config.campo = *t;                                                       \
    return {};                                                                 \
  }

Resultado<void> ler_escala(Leitura& l, std::string_view op, std::string_view v) {
  const auto n = numero_u32(v);
  if (!n) return engine::falha(l.idioma.traduzir_com("cli.erro.escala", {{"opcao", op}}));
  l.config.escala = *n;
  return {};
}

// Clearing first makes a repeated option replace the earlier list instead of adding to it. Pieces
// are trimmed and empty ones dropped: "a, ,b" gives "a" and "b".
Resultado<void> ler_desligados(Leitura& l, std::string_view, std::string_view v) {
  l.config.mods_desligados.clear();
  while (true) {
    const auto virgula = v.find(',');
    // Without a comma `virgula` is npos, and the cut takes the whole remainder as the last piece.
    const auto peca = engine::utf8::aparar(v.substr(0, virgula));
    if (!peca.empty()) l.config.mods_desligados.emplace_back(peca);
    if (virgula == std::string_view::npos) break;
    v.remove_prefix(virgula + 1);
  }
  return {};
}

// Accepts just these four exact spellings. Naming a type also asks for a new game, so --tipo works
// without --novo-jogo and clashes with --save.
Resultado<void> ler_tipo(Leitura& l, std::string_view op, std::string_view v) {
  constexpr std::array<std::string_view, 4> tipos{"rapido", "completo", "tutorial", "experimental"};
  if (std::ranges::find(tipos, v) == tipos.end()) {
    return engine::falha(l.idioma.traduzir_com("cli.erro.tipo", {{"opcao", op}, {"valor", v}}));
  }
  l.config.tipo = std::string(v);
  l.novo_jogo = true;
  return {};
}

Resultado<void> ler_save(Leitura& l, std::string_view, std::string_view v) {
  l.config.save = std::string(v);
  l.config.inicio = InicioLauncher::save;
  return {};
}

// Names match whole and case-sensitively. Effects run in the order of the line, so of --moldura
// and --sem-moldura the later one wins.
const std::array REGRAS{
    Regra{"--jogo", true, TEXTO(jogo)},
    Regra{"--idioma", true, TEXTO(idioma)},
    Regra{"--resolucao", true, TAMANHO(resolucao)},
    Regra{"--escala", true, ler_escala},
    Regra{"--janela", true, TAMANHO(janela)},
    Regra{"--perfil-driver", true, TEXTO(perfil_driver)},
    Regra{"--velocidades", true, TEXTO(velocidades)},
    Regra{"--sem-foco", true, TEXTO(sem_foco)},
    Regra{"--sintetizador", true, TEXTO(sintetizador)},
    Regra{"--soundfont", true, TEXTO(soundfont)},
    Regra{"--mods", true, TEXTO(mods)},
    Regra{"--desligar-mods", true, ler_desligados},
    Regra{"--win-ini", true, TEXTO(win_ini)},
    Regra{"--moldura", false, FIXO(moldura, true)},
    Regra{"--sem-moldura", false, FIXO(moldura, false)},
    Regra{"--sem-som", false, FIXO(som, false)},
    Regra{"--com-som", false, FIXO(som, true)},
    Regra{"--sem-preferencias", false, FIXO(preferencias, false)},
    Regra{"--novo-jogo", false,
          [](Leitura& l, std::string_view, std::string_view) -> Resultado<void> {
            // Leaves `tipo` alone, so without --tipo the type carried over from the current
            // settings is used.
            l.novo_jogo = true;
            return {};
          }},
    Regra{"--tipo", true, ler_tipo},
    Regra{"--save", true, ler_save},
};

#undef TEXTO
#undef FIXO
#undef TAMANHO

}  // namespace

// Writes the settings without the way to start or the extra words, which `config_para_argumentos`
// adds. Unset values produce no words.
Palavras config_para_palavras(const ConfigLauncher& c) {
  Palavras p;
  const auto par = [&](std::string_view opcao, std::string valor) {
    p.emplace_back(opcao);
    p.push_back(std::move(valor));
  };
  const auto talvez = [&](std::string_view opcao, const std::optional<std::string>& valor) {
    if (valor) par(opcao, *valor);
  };
  talvez("--jogo", c.jogo);
  talvez("--idioma", c.idioma);
  if (c.resolucao) par("--resolucao", tamanho(*c.resolucao));
  if (c.escala) par("--escala", fmt::format("{}", *c.escala));
  if (c.janela) par("--janela", tamanho(*c.janela));
  talvez("--perfil-driver", c.perfil_driver);
  talvez("--velocidades", c.velocidades);
  talvez("--sem-foco", c.sem_foco);
  talvez("--sintetizador", c.sintetizador);
  talvez("--soundfont", c.soundfont);
  talvez("--mods", c.mods);
  // The names travel as one word, "a,b", which `ler_desligados` splits again.
  if (!c.mods_desligados.empty()) {
    std::string nomes;
    for (std::size_t i = 0; i < c.mods_desligados.size(); ++i) {
      if (i > 0) nomes += ',';
      nomes += c.mods_desligados[i];
    }
    par("--desligar-mods", std::move(nomes));
  }
  talvez("--win-ini", c.win_ini);
  // The frame has three states: unset writes nothing, leaving the choice to the game, while true
  // and false each have their own word.
  if (c.moldura) p.emplace_back(*c.moldura ? "--moldura" : "--sem-moldura");
  // Sound and preferences are written only when off; a line without these words is read back with
  // the ConfigLauncher defaults.
  if (!c.som) p.emplace_back("--sem-som");
  if (!c.preferencias) p.emplace_back("--sem-preferencias");
  return p;
}

Palavras config_para_argumentos(const ConfigLauncher& c) {
  Palavras p = config_para_palavras(c);
  if (c.inicio == InicioLauncher::novo_jogo) {
    p.insert(p.end(), {"--novo-jogo", "--tipo", c.tipo});
  } else if (c.inicio == InicioLauncher::save && c.save) {
    p.insert(p.end(), {"--save", *c.save});
  }
  // Extras go last and in their own order, as `ler_linha_de_comando` collected them.
  p.insert(p.end(), c.extras.begin(), c.extras.end());
  return p;
}

Palavras argumentos_so_jogo(const ConfigLauncher& c) {
  if (!c.jogo) return {};
  return {"--jogo", *c.jogo};
}

// Without settings the given words pass unchanged; without given words the settings supply
// everything, including how to start. With both, the settings come first without start or extras,
// and the given words follow.
Palavras argumentos_do_jogo(const std::optional<ConfigLauncher>& config,
                            std::span<const std::string> dados) {
  if (!config) return {dados.begin(), dados.end()};
  if (dados.empty()) return config_para_argumentos(*config);
  const bool automacao = std::ranges::any_of(dados, [](const std::string& p) {
    return std::ranges::find(OPCOES_DE_AUTOMACAO, p) != OPCOES_DE_AUTOMACAO.end();
  });
  // An automation option among the given words cuts the settings down to the game folder, so that
  // the player's other choices do not affect the run.
  Palavras r = automacao ? argumentos_so_jogo(*config) : config_para_palavras(*config);
  r.insert(r.end(), dados.begin(), dados.end());
  return r;
}

// An empty word becomes a pair of quotes, since otherwise it would vanish when the line is split
// again.
std::string citar_argumento(std::string_view palavra) {
  if (palavra.empty() || tem_espaco(palavra)) return fmt::format("\"{}\"", palavra);
  return std::string(palavra);
}

std::string juntar_linha_de_comando(std::span<const std::string> palavras) {
  std::string r;
  for (std::size_t i = 0; i < palavras.size(); ++i) {
    if (i > 0) r += ' ';
    r += citar_argumento(palavras[i]);
  }
  return r;
}

// Quotes switch a mode and are dropped, even in the middle of a word: a"b c"d becomes the single
// word ab cd. Backslash is an ordinary character, so Windows paths need no doubling.
Resultado<Palavras> dividir_linha(std::string_view texto, const Idioma& idioma) {
  Palavras palavras;
  std::string atual;
  bool comecada = false;
  bool entre_aspas = false;
  std::size_t pos = 0;
  while (pos < texto.size()) {
    const std::size_t inicio = pos;
    const char32_t c = engine::utf8::proximo(texto, pos);
    if (c == U'"') {
      entre_aspas = !entre_aspas;
      // Marks a word as begun even if nothing follows, so a pair of quotes yields an empty word
      // while repeated spaces yield none.
      comecada = true;
    } else if (engine::utf8::eh_espaco(c) && !entre_aspas) {
      if (comecada) {
        palavras.push_back(std::move(atual));
        // A moved-from string has an unspecified value, so it is emptied before the next word.
        atual.clear();
        comecada = false;
      }
    } else {
      // The bytes as they were, so that nothing is rewritten on the way through.
      atual.append(texto.substr(inicio, pos - inicio));
      comecada = true;
    }
  }
  if (entre_aspas) return engine::falha(idioma.traduzir("launcher.erro.aspas"));
  if (comecada) palavras.push_back(std::move(atual));
  return palavras;
}

Resultado<ConfigLauncher> ler_linha_de_comando(const ConfigLauncher& atual,
                                               std::span<const std::string> palavras,
                                               const Idioma& idioma) {
  // Starts from default settings, not the current ones, so deleting an option from the line unsets
  // it. The game type and the launcher switch are carried over because the line may not mention
  // them.
  Leitura l{ConfigLauncher{}, false, idioma};
  l.config.tipo = atual.tipo;
  l.config.mostrar_launcher = atual.mostrar_launcher;
  for (std::size_t i = 0; i < palavras.size(); ++i) {
    const std::string& palavra = palavras[i];
    const auto regra =
        std::ranges::find_if(REGRAS, [&](const Regra& r) { return r.nome == palavra; });
    if (regra == REGRAS.end()) {
      // An unknown word is kept for the game instead of refused. If it takes a value, that word is
      // then looked up on its own and, if unknown too, follows it into the extras.
      l.config.extras.push_back(palavra);
      continue;
    }
    std::string_view valor;
    if (regra->com_valor) {
      if (i + 1 >= palavras.size()) {
        return engine::falha(idioma.traduzir_com("cli.erro.falta_valor", {{"opcao", palavra}}));
      }
      // Takes the next word whatever it looks like and steps past it: in "--jogo --save" the
      // folder becomes "--save".
      valor = palavras[++i];
    }
    if (auto r = regra->efeito(l, palavra, valor); !r) return engine::falha(std::move(r.error()));
  }
  if (l.novo_jogo) {
    if (l.config.inicio == InicioLauncher::save) {
      return engine::falha(idioma.traduzir("cli.erro.save_e_novo_jogo"));
    }
    l.config.inicio = InicioLauncher::novo_jogo;
  }
  // A member is not moved automatically on return, so the move is spelled out to avoid a copy.
  return std::move(l.config);
}

// Returns false only when the command line cannot be read; settings, focus and typed text then
// stay as they were, so the player can correct the line.
bool terminar_edicao(EstadoLauncher& estado) {
  if (estado.foco != IdCampo::linha) {
    estado.foco.reset();
    atualizar(estado);
    return true;
  }
  const auto& idioma = estado.lingua();
  auto palavras = dividir_linha(estado.campo(IdCampo::linha).texto, idioma);
  // A splitting error and a reading error end up in the same result, so both reach the status line
  // through one message.
  Resultado<ConfigLauncher> nova = palavras ? ler_linha_de_comando(estado.config, *palavras, idioma)
                                            : engine::falha(std::move(palavras.error()));
  if (!nova) {
    estado.status = {idioma.traduzir_com("launcher.erro.linha", {{"erro", nova.error()}}),
                     COR_ERRO};
    return false;
  }
  estado.config = std::move(*nova);
  // Must come before the two refreshes, which skip the focused field; otherwise the line would
  // keep the typed form instead of the one rebuilt from the settings.
  estado.foco.reset();
  preencher_campos(estado);
  atualizar(estado);
  return true;
}

}  // namespace programa::launcher
