/*
 * Turns the command-line arguments of one run into a checked Opcoes. ler_argumentos fills in the
 * default folders, then walks the arguments once and looks each one up in the REGRAS table, whose
 * effect functions parse the value and write the field. An argument the table lacks goes to
 * ler_opcoes_som, and one that neither knows is an error. The first failure ends the reading and
 * travels back as a message in the Resultado, without a partial Opcoes. Relative folders and
 * conflicts between options are settled only after the last argument, so the order of the options
 * does not matter to them.
 */
#include "opcoes/opcoes.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <limits>
#include <type_traits>

#include "base/json.hpp"
#include "base/utf8.hpp"

namespace programa::opcoes {

namespace {

using engine::Resultado;
using engine::idiomas::Idioma;

// Decimal digits after one optional "+" (and, for signed types, "-"); the whole text.
template <std::integral T>
std::optional<T> ler_numero(std::string_view texto) {
  bool negativo = false;
  // At most one sign is removed, so "+-5" leaves "-5" and fails the digit test below. For unsigned
  // types "-" stays in the text and fails there too.
  if (!texto.empty() && (texto.front() == '+' || (std::is_signed_v<T> && texto.front() == '-'))) {
    negativo = texto.front() == '-';
    texto.remove_prefix(1);
  }
  // A lone "+" is empty by now and is refused here, as are spaces and letters anywhere in the
  // text.
  if (texto.empty() || !std::ranges::all_of(texto, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // Read the magnitude wide, then place the sign, so that the most negative value fits.
  std::uint64_t magnitude = 0;
  // The digits are already checked, so what can still fail here is a number too large for 64 bits.
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), magnitude);
  if (erro != std::errc{} || fim != texto.data() + texto.size()) return std::nullopt;
  if (negativo) {
    // The negative side reaches one further than the positive. For int16_t the limit is 32768:
    // "-32768" gives the minimum, "-32769" gives nothing. The equal case returns early because for
    // a 64-bit type that magnitude would not fit the signed cast below.
    const auto limite = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
    if (magnitude > limite) return std::nullopt;
    if (magnitude == limite) return std::numeric_limits<T>::min();
    return static_cast<T>(-static_cast<std::int64_t>(magnitude));
  }
  // Without this test the cast would drop high bits: 65536 read as uint16_t would turn into 0.
  if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
  return static_cast<T>(magnitude);
}

// Keeps empty pieces: "a,,b" gives three, "a," gives two, and an empty text gives one empty piece,
// so the result has at least one element. The pieces are views into the caller's text and must not
// outlive it.
std::vector<std::string_view> dividir(std::string_view texto, char separador) {
  std::vector<std::string_view> pecas;
  while (true) {
    const auto i = texto.find(separador);
    pecas.push_back(texto.substr(0, i));
    // The last piece was taken whole by substr, which reads npos as "to the end".
    if (i == std::string_view::npos) return pecas;
    texto.remove_prefix(i + 1);
  }
}

// Looked up at each call instead of being kept, so a message is built in the language active at
// that moment.
const Idioma& idioma() {
  return *engine::idiomas::atual();
}

std::string erro_de(std::string_view chave, std::string_view opcao) {
  return idioma().traduzir_com(chave, {{"opcao", opcao}});
}

std::string numero_invalido(std::string_view opcao) {
  return erro_de("cli.erro.numero", opcao);
}

template <std::integral T>
Resultado<T> numero(std::string_view opcao, std::string_view valor) {
  // The value is not trimmed here, so " 5" is an error, while lista_de_numeros does trim its
  // pieces and takes "1, 5".
  if (auto n = ler_numero<T>(valor)) return *n;
  return engine::falha(numero_invalido(opcao));
}

template <std::integral T>
Resultado<std::vector<T>> lista_de_numeros(std::string_view opcao, std::string_view valor) {
  std::vector<T> r;
  // One bad piece fails the whole list. dividir keeps empty pieces, so an empty value, "1,,2" and
  // "1," are errors too.
  for (const auto peca : dividir(valor, ',')) {
    const auto n = ler_numero<T>(engine::utf8::aparar(peca));
    if (!n) return engine::falha(numero_invalido(opcao));
    r.push_back(*n);
  }
  return r;
}

// Unlike lista_de_numeros, this drops empty pieces: "a, ,b," gives "a" and "b", and an empty value
// gives an empty list. The views point into the value passed in.
std::vector<std::string_view> pecas_aparadas(std::string_view valor) {
  std::vector<std::string_view> r;
  for (const auto peca : dividir(valor, ',')) {
    const auto p = engine::utf8::aparar(peca);
    if (!p.empty()) r.push_back(p);
  }
  return r;
}

// An option of the main list: its name, whether it takes a value, and what it does.
using Efeito = Resultado<void> (*)(Opcoes&, std::string_view opcao, std::string_view valor);
struct Regra {
  std::string_view nome;
  // When false, the effect receives an empty value and the next argument is left to be read as an
  // option.
  bool com_valor;
  // A plain function pointer is enough because the macros below make lambdas without captures,
  // which convert to it.
  Efeito efeito;
};

// Each macro expands to an Efeito that writes one field, so a table row can name the field
// directly. Text and paths are copied into the field, since the value is only a view of an
// argument.
#define CAMPO_CAMINHO(campo)                                               \
  [](Opcoes& o, std::string_view, std::string_view v) -> Resultado<void> { \
    o.campo = fs::path(std::string(v));                                    \
    return {};                                                             \
  }
#define CAMPO_TEXTO(campo)                                                 \
  [](Opcoes& o, std::string_view, std::string_view v) -> Resultado<void> { \
    o.campo = std::string(v);                                              \
    return {};                                                             \
  }
#define CAMPO_FIXO(campo, valor_fixo)                                    \
  [](Opcoes& o, std::string_view, std::string_view) -> Resultado<void> { \
    o.campo = valor_fixo;                                                \
    return {};                                                           \
  }
// T sets the accepted range and should be the type the field holds. On failure the field keeps its
// earlier value.
#define CAMPO_NUMERO(campo, T)                                                \
  [](Opcoes& o, std::string_view op, std::string_view v) -> Resultado<void> { \
    auto n = numero<T>(op, v);                                                \
    if (!n) return std::unexpected(n.error());                                \
    o.campo = *n;                                                             \
    return {};                                                                \
  }
#define CAMPO_TAMANHO(campo)                                                  \
  [](Opcoes& o, std::string_view op, std::string_view v) -> Resultado<void> { \
    auto t = ler_tamanho(op, v, idioma());                                    \
    if (!t) return std::unexpected(t.error());                                \
    o.campo = *t;                                                             \
    return {};                                                                \
  }
// The two accepted words stand in the table row, and the error message lists them.
#define CAMPO_ESCOLHA(campo, a, b)                                            \
  [](Opcoes& o, std::string_view op, std::string_view v) -> Resultado<void> { \
    auto t = ler_escolha(op, v, a, b, idioma());                              \
    if (!t) return std::unexpected(t.error());                                \
    o.campo = std::move(*t);                                                  \
    return {};                                                                \
  }

Resultado<void> ler_tipo(Opcoes& o, std::string_view op, std::string_view v) {
  const auto e = engine::Escolha::de_texto(v);
  // de_texto also knows the choices for loading and cancelling, which do not name a kind of new
  // game, so they are refused with the same message as an unknown word.
  if (!e || e->valor == engine::Escolha::carregar || e->valor == engine::Escolha::cancelar) {
    return engine::falha(idioma().traduzir_com("cli.erro.tipo", {{"opcao", op}, {"valor", v}}));
  }
  o.tipo = *e;
  // Choosing a kind implies a new game: --tipo works without --novo-jogo, and together with --save
  // it runs into the conflict check in ler_argumentos.
  o.novo_jogo = true;
  return {};
}

Resultado<void> ler_escala(Opcoes& o, std::string_view op, std::string_view v) {
  const auto n = ler_numero<std::uint32_t>(v);
  if (!n) return engine::falha(erro_de("cli.erro.escala", op));
  o.escala = *n;
  return {};
}

Resultado<void> ler_acoes(Opcoes& o, std::string_view, std::string_view v) {
  // Collected aside and moved in at the end, so a bad piece leaves o.acoes as it was. A second
  // --acoes replaces the first list and does not extend it.
  std::vector<Acao> acoes;
  for (const auto peca : pecas_aparadas(v)) {
    // The piece is wrapped in a Json value because ler_acao_json reads its input in that form.
    const auto a = ler_acao_json(engine::json::Json(std::string(peca)));
    if (!a) return engine::falha(idioma().traduzir_com("cli.erro.acao", {{"acao", peca}}));
    acoes.push_back(*a);
  }
  o.acoes = std::move(acoes);
  return {};
}

Resultado<void> ler_desligar_mods(Opcoes& o, std::string_view, std::string_view v) {
  // Cleared first, so a repeated option replaces the earlier list and an empty value leaves no
  // names.
  o.mods_desligados.clear();
  for (const auto peca : pecas_aparadas(v)) o.mods_desligados.emplace_back(peca);
  return {};
}

Resultado<void> ler_botoes(Opcoes& o, std::string_view op, std::string_view v) {
  // Each number must fit 16 bits: "1,65535" is accepted and "1,65536" fails as a whole.
  auto l = lista_de_numeros<std::uint16_t>(op, v);
  if (!l) return std::unexpected(l.error());
  o.botoes = std::move(*l);
  return {};
}

Resultado<void> ler_historico(Opcoes& o, std::string_view op, std::string_view v) {
  auto l = lista_de_numeros<std::uint64_t>(op, v);
  if (!l) return std::unexpected(l.error());
  o.historico = std::move(*l);
  return {};
}

Resultado<void> ler_mini_mapa(Opcoes& o, std::string_view op, std::string_view v) {
  const auto n = ler_numero<std::uint32_t>(v);
  // The readers from here to ler_arrastar report errors in fixed English, not through idioma().
  if (!n) return engine::falha("{}: number of openings", op);
  o.mini_mapa = *n;
  return {};
}

Resultado<void> ler_janela_mapa(Opcoes& o, std::string_view op, std::string_view v) {
  const auto n = ler_numero<std::int16_t>(v);
  // Read as signed and then held to 1 to 8, so the cast to unsigned below cannot change the value.
  if (!n || *n < 1 || *n > 8) return engine::falha("{}: mode 1 to 8", op);
  o.janela_mapa = static_cast<std::uint16_t>(*n);
  return {};
}

Resultado<void> ler_quintal(Opcoes& o, std::string_view op, std::string_view v) {
  const auto n = ler_numero<std::int16_t>(v);
  if (!n) return engine::falha("{}: mode 0 to 3", op);
  o.quintal = *n;
  return {};
}

// Splits at the first comma and trims nothing: "10,-2" gives the pair 10 and -2, "10, -2" fails on
// the space, and "1,2,3" fails because y would be "2,3".
Resultado<void> ler_examinar(Opcoes& o, std::string_view op, std::string_view v) {
  const auto virgula = v.find(',');
  if (virgula == std::string_view::npos) return engine::falha("{} X,Y", op);
  const auto x = ler_numero<std::int32_t>(v.substr(0, virgula));
  if (!x) return engine::falha("{}: x", op);
  const auto y = ler_numero<std::int32_t>(v.substr(virgula + 1));
  if (!y) return engine::falha("{}: y", op);
  o.examinar = std::pair{*x, *y};
  return {};
}

// The first `n` pieces as signed 32-bit numbers, untrimmed; none when any fails.
template <std::size_t N>
std::optional<std::array<std::int32_t, N>> coordenadas(const std::vector<std::string_view>& p) {
  // Pieces beyond N are allowed and not looked at, which lets the callers find their optional flag
  // word at index N.
  if (p.size() < N) return std::nullopt;
  std::array<std::int32_t, N> r{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto n = ler_numero<std::int32_t>(p[i]);
    if (!n) return std::nullopt;
    r[i] = *n;
  }
  return r;
}

Resultado<void> ler_clique(Opcoes& o, std::string_view op, std::string_view v) {
  const auto p = dividir(v, ',');
  const auto c = coordenadas<2>(p);
  if (!c) return engine::falha("{}: X,Y[,duplo]", op);
  // "10,20,duplo" gives x 10, y 20 and duplo true; without that exact third word the flag stays
  // false. The action is appended, and clicks, drags, keys and typed text share this one list, so
  // they keep their order on the command line.
  o.acoes_dialogo.emplace_back(CliqueDialogo{(*c)[0], (*c)[1], p.size() > 2 && p[2] == "duplo"});
  return {};
}

Resultado<void> ler_arrastar(Opcoes& o, std::string_view op, std::string_view v) {
  // Works like ler_clique with four numbers, so the flag word is the fifth piece:
  // "0,0,50,60,solto".
  const auto p = dividir(v, ',');
  const auto c = coordenadas<4>(p);
  if (!c) return engine::falha("{}: X0,Y0,X1,Y1[,solto]", op);
  o.acoes_dialogo.emplace_back(
      ArrastarDialogo{(*c)[0], (*c)[1], (*c)[2], (*c)[3], p.size() > 4 && p[4] == "solto"});
  return {};
}

Resultado<void> ler_tecla(Opcoes& o, std::string_view, std::string_view v) {
  TeclaDialogo t;
  const auto mais = v.find('+');
  // The key name comes first and the modifiers follow: "a+ctrl+shift" gives nome "a" with ctrl and
  // shift set. Without a "+" the whole value is the name.
  t.nome = std::string(v.substr(0, mais));
  if (mais != std::string_view::npos) {
    // Modifiers may come in any order and are compared exactly, in lower case; other words change
    // nothing.
    for (const auto m : dividir(v.substr(mais + 1), '+')) {
      if (m == "shift") t.shift = true;
      if (m == "ctrl") t.ctrl = true;
      if (m == "alt") t.alt = true;
    }
  }
  o.acoes_dialogo.emplace_back(std::move(t));
  return {};
}

Resultado<void> ler_digitar(Opcoes& o, std::string_view, std::string_view v) {
  // The text is taken as it stands, with no splitting or trimming, so commas and spaces are kept.
  o.acoes_dialogo.emplace_back(DigitarDialogo{std::string(v)});
  return {};
}

// Searched from the top by exact name. When options write the same field the last one wins:
// --moldura followed by --sem-moldura leaves moldura false, while neither leaves it absent. The
// two --moldura-do-sistema rows store the opposite of what their names suggest, because their
// field says whether that frame is replaced.
const std::array REGRAS{
    // Game and data.
    Regra{"--jogo", true, CAMPO_CAMINHO(jogo)},
    Regra{"--dados", true, CAMPO_CAMINHO(dados)},
    Regra{"--mods", true, CAMPO_CAMINHO(mods)},
    Regra{"--desligar-mods", true, ler_desligar_mods},
    Regra{"--idioma", true, CAMPO_TEXTO(idioma)},
    // Start.
    Regra{"--novo-jogo", false, CAMPO_FIXO(novo_jogo, true)},
    Regra{"--tipo", true, ler_tipo},
    Regra{"--semente", true, CAMPO_NUMERO(semente, std::uint32_t)},
    Regra{"--save", true, CAMPO_CAMINHO(save)},
    // Window.
    Regra{"--resolucao", true, CAMPO_TAMANHO(resolucao)},
    Regra{"--escala", true, ler_escala},
    Regra{"--janela", true, CAMPO_TAMANHO(janela)},
    Regra{"--moldura", false, CAMPO_FIXO(moldura, true)},
    Regra{"--sem-moldura", false, CAMPO_FIXO(moldura, false)},
    Regra{"--moldura-do-sistema", false, CAMPO_FIXO(substituir_moldura_do_sistema, false)},
    Regra{"--sem-moldura-do-sistema", false, CAMPO_FIXO(substituir_moldura_do_sistema, true)},
    Regra{"--perfil-driver", true, CAMPO_TEXTO(perfil_driver)},
    // Pace.
    Regra{"--velocidades", true, CAMPO_ESCOLHA(velocidades, "proporcional", "original")},
    Regra{"--sem-foco", true, CAMPO_ESCOLHA(sem_foco, "lenta", "original")},
    // Sound (the rest is ler_opcoes_som's).
    Regra{"--com-som", false, CAMPO_FIXO(som.sem_som, false)},
    // Player preferences.
    Regra{"--preferencias", true, CAMPO_CAMINHO(preferencias)},
    Regra{"--sem-preferencias", false, CAMPO_FIXO(sem_preferencias, true)},
    Regra{"--win-ini", true, CAMPO_CAMINHO(win_ini)},
    // Automation.
    Regra{"--ticks", true, CAMPO_NUMERO(ticks, std::uint64_t)},
    Regra{"--avancar-ms", true, CAMPO_NUMERO(avancar_ms, std::uint64_t)},
    Regra{"--sair-apos-ms", true, CAMPO_NUMERO(sair_apos_ms, std::uint64_t)},
    Regra{"--exportar-tela-jogo", true, CAMPO_CAMINHO(exportar_tela_jogo)},
    Regra{"--exportar-telas", true, CAMPO_CAMINHO(exportar_telas)},
    Regra{"--capturar-janela", true, CAMPO_CAMINHO(capturar_janela)},
    Regra{"--salvar", true, CAMPO_CAMINHO(salvar)},
    Regra{"--acoes", true, ler_acoes},
    Regra{"--botoes", true, ler_botoes},
    Regra{"--historico", true, ler_historico},
    Regra{"--fechar-avisos", true, CAMPO_NUMERO(fechar_avisos, std::uint64_t)},
    Regra{"--marcar", true, CAMPO_NUMERO(marcar, std::uint64_t)},
    Regra{"--mini-mapa", true, ler_mini_mapa},
    Regra{"--janela-mapa", true, ler_janela_mapa},
    Regra{"--quintal", true, ler_quintal},
    Regra{"--examinar", true, ler_examinar},
    Regra{"--exame-ja-aberto", false, CAMPO_FIXO(exame_ja_aberto, true)},
    Regra{"--trilhas", false, CAMPO_FIXO(trilhas, true)},
    Regra{"--menu", true, CAMPO_TEXTO(menu)},
    Regra{"--dialogo", true, CAMPO_TEXTO(dialogo)},
    Regra{"--clique-dialogo", true, ler_clique},
    Regra{"--arrastar-dialogo", true, ler_arrastar},
    Regra{"--tecla-dialogo", true, ler_tecla},
    Regra{"--digitar-dialogo", true, ler_digitar},
};

#undef CAMPO_CAMINHO
#undef CAMPO_TEXTO
#undef CAMPO_FIXO
#undef CAMPO_NUMERO
#undef CAMPO_TAMANHO
#undef CAMPO_ESCOLHA

}  // namespace

Resultado<Opcoes> ler_argumentos(const std::vector<std::string>& argumentos) {
  const fs::path base = pasta_de_dados();
  Opcoes o;
  // The defaults go in first, so an option only has to overwrite them.
  o.jogo = pasta_do_jogo_padrao(base);
  o.dados = base / "data";
  o.mods = base / "mods";

  // The position is shared by the loop and by proximo below. Whoever takes a value moves it
  // forward, so a value is not read again as an option.
  std::size_t i = 0;
  const auto falta_valor = [](std::string_view opcao) {
    return engine::falha(erro_de("cli.erro.falta_valor", opcao));
  };
  while (i < argumentos.size()) {
    const std::string& arg = argumentos[i++];
    const auto* regra = std::ranges::find_if(REGRAS, [&](const Regra& r) { return r.nome == arg; });
    if (regra != REGRAS.end()) {
      std::string_view valor;
      if (regra->com_valor) {
        if (i >= argumentos.size()) return falta_valor(arg);
        // The next argument is the value whatever it looks like: "--save --moldura" takes
        // "--moldura" as the path.
        valor = argumentos[i++];
      }
      if (auto r = regra->efeito(o, arg, valor); !r) return std::unexpected(r.error());
      continue;
    }
    // Captures i by reference, so a value taken by ler_opcoes_som also advances this loop.
    const ProximoArgumento proximo = [&]() -> std::optional<std::string> {
      if (i >= argumentos.size()) return std::nullopt;
      return argumentos[i++];
    };
    const auto som = ler_opcoes_som(o.som, arg, proximo);
    if (!som) return std::unexpected(som.error());
    // Only here is an argument unknown for good: the table missed it and the sound options did not
    // claim it.
    if (*som == Reconhecida::nao) return engine::falha(erro_de("cli.erro.desconhecida", arg));
  }

  // Done after the loop so that defaults and given values go through the same rule. The other path
  // options keep the text they were given.
  o.jogo = resolver_caminho(o.jogo, base);
  o.dados = resolver_caminho(o.dados, base);
  o.mods = resolver_caminho(o.mods, base);

  if (o.save && o.novo_jogo) {
    return engine::falha(idioma().traduzir("cli.erro.save_e_novo_jogo"));
  }
  // These options act on a game, so they need one loaded or started. Presence counts for the
  // optional fields, so "--ticks 0" needs a game too, while an empty --acoes list does not.
  if (!o.save && !o.novo_jogo &&
      (o.exportar_tela_jogo || !o.acoes.empty() || o.ticks || o.salvar)) {
    return engine::falha(idioma().traduzir("cli.erro.precisa_partida"));
  }
  // Also catches a seed combined with --save, which passes both checks above.
  if (o.semente && !o.novo_jogo) return engine::falha(idioma().traduzir("cli.erro.semente"));
  return o;
}

Resultado<Tamanho> ler_tamanho(std::string_view opcao, std::string_view valor,
                               const Idioma& idioma_) {
  // Cuts at the first "x" or "X" and trims both sides: "800 x 600" gives 800 and 600. "800x600x2"
  // fails because its second part is "600x2".
  const auto x = valor.find_first_of("xX");
  if (x != std::string_view::npos) {
    const auto l = ler_numero<std::uint32_t>(engine::utf8::aparar(valor.substr(0, x)));
    const auto a = ler_numero<std::uint32_t>(engine::utf8::aparar(valor.substr(x + 1)));
    // A zero side is refused with the same message as text that is not a number.
    if (l && a && *l > 0 && *a > 0) return Tamanho{*l, *a};
  }
  return engine::falha(idioma_.traduzir_com("cli.erro.tamanho", {{"opcao", opcao}}));
}

Resultado<std::string> ler_escolha(std::string_view opcao, std::string_view valor,
                                   std::string_view valido1, std::string_view valido2,
                                   const Idioma& idioma_) {
  // An exact comparison, so case and surrounding spaces matter.
  if (valor == valido1 || valor == valido2) return std::string(valor);
  return engine::falha(idioma_.traduzir_com(
      "cli.erro.escolha",
      {{"opcao", opcao}, {"valor", valor}, {"validos", fmt::format("{}, {}", valido1, valido2)}}));
}

Resultado<Reconhecida> ler_opcoes_som(OpcoesSom& som, std::string_view argumento,
                                      const ProximoArgumento& proximo) {
  // Stands apart from the list below because it takes no value and must not call proximo.
  if (argumento == "--sem-som") {
    som.sem_som = true;
    return Reconhecida::sim;
  }
  constexpr std::array com_valor{
      std::string_view("--soundfont"), std::string_view("--exportar-som"),
      std::string_view("--sintetizador"), std::string_view("--exportar-musica")};
  // Has to return before proximo is called: asking for a value would use up an argument that
  // belongs to something else.
  if (std::ranges::find(com_valor, argumento) == com_valor.end()) return Reconhecida::nao;
  const auto valor = proximo();
  if (!valor) return engine::falha(erro_de("cli.erro.falta_valor", argumento));
  if (argumento == "--soundfont") {
    som.soundfont = fs::path(*valor);
  } else if (argumento == "--exportar-som") {
    som.exportar_som = fs::path(*valor);
  } else if (argumento == "--sintetizador") {
    const auto t = ler_tipo_sintetizador(engine::json::Json(*valor));
    if (!t) {
      return engine::falha(idioma().traduzir_com(
          "cli.erro.escolha",
          {{"opcao", argumento}, {"valor", *valor}, {"validos", "simples, soundfont, fm"}}));
    }
    som.sintetizador = *t;
  } else {
    // Reached only by --exportar-musica, the one name of com_valor without a test above. A name
    // added to that list needs its own branch, or it would be read here as a number.
    const auto n = ler_numero<std::uint16_t>(*valor);
    if (!n) return engine::falha("--exportar-musica: '{}' is not an id", *valor);
    som.exportar_musica = *n;
  }
  return Reconhecida::sim;
}

std::optional<engine::json::Json> ler_ritmo(const std::optional<std::string>& velocidades,
                                            const std::optional<std::string>& sem_foco) {
  // Nothing at all, not an empty object, when neither option was given, so the caller can tell
  // that there is no override.
  if (!velocidades && !sem_foco) return std::nullopt;
  auto relogio = engine::json::Json::object();
  // With "original" and "lenta" the result is {"relogio": {"ritmo_velocidades": {"modo":
  // "original"}, "sem_foco_velocidade": 0}}. A key is present only if its option was given.
  if (velocidades) relogio["ritmo_velocidades"] = {{"modo", *velocidades}};
  if (sem_foco) {
    // "original" becomes an explicit null, which differs from leaving the key out. ler_argumentos
    // lets only these two words through.
    relogio["sem_foco_velocidade"] =
        *sem_foco == "lenta" ? engine::json::Json(0) : engine::json::Json(nullptr);
  }
  return engine::json::Json{{"relogio", std::move(relogio)}};
}

}  // namespace programa::opcoes

namespace programa {

std::uint32_t Opcoes::semente_da_partida(const Opcoes& opcoes,
                                         std::chrono::system_clock::time_point agora) {
  // A seed of 0 counts as given, since the test is for presence and not for the value.
  if (opcoes.semente) return *opcoes.semente;
  const auto desde = agora.time_since_epoch();
  if (desde.count() < 0) return 0;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(desde).count();
  // Keeping the low 32 bits means the seed wraps about every 49.7 days: 4294967297 ms gives 1.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms));
}

}  // namespace programa
