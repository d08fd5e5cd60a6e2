/*
 * Keeps the player's preferences as a JSON file and can also take them from the text of a WIN.INI.
 * ler and ler_win_ini both produce a Preferencias, and aplicar copies it onto the game's switches
 * and button codes; in the other direction nova packs the current values and gravar writes what
 * texto formats. An absent field means "not stated" and leaves the game's own value alone. The six
 * switches travel as an array whose order is the same in nova, aplicar and ler_win_ini and must be
 * changed in all three together.
 */
#include "preferencias.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "idiomas/idiomas.hpp"
#include "registro.hpp"

namespace pref = programa::preferencias;

// Every key is defaulted (absent), so the array form may leave out trailing fields.
template <>
struct engine::json::Registro<pref::Preferencias> {
  using R = pref::Preferencias;
  static constexpr std::string_view nome = "Preferencias";
  // These key names must match the ones texto writes by hand, or a saved preference would not be
  // read back.
  static constexpr auto campos = std::make_tuple(
      padrao("auto_track", &R::auto_track), padrao("musica", &R::musica),
      padrao("efeitos", &R::efeitos), padrao("eventos", &R::eventos),
      padrao("mensagens", &R::mensagens), padrao("silly", &R::silly),
      padrao("botoes_faixa", &R::botoes_faixa), padrao("botoes_quintal", &R::botoes_quintal));
};

namespace programa::preferencias {

namespace {

// Folds only the ASCII letters, so the bytes of accented letters must match exactly.
bool igual_sem_caixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
           const auto baixa = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return baixa(x) == baixa(y);
         });
}

// The first of several equal keys wins. The view returned may point into secao, which must outlive
// it.
std::optional<std::string_view> valor_de(const SecaoIni& secao, std::string_view chave) {
  for (const auto& [k, v] : secao) {
    if (igual_sem_caixa(k, chave)) return std::string_view(v);
  }
  return std::nullopt;
}

}  // namespace

Preferencias Preferencias::nova(const Chaves& chaves, const Codigos& faixa,
                                const Codigos& quintal) {
  Preferencias p;
  p.auto_track = chaves[0] != 0;
  p.musica = chaves[1] != 0;
  p.efeitos = chaves[2] != 0;
  p.eventos = chaves[3] != 0;
  p.mensagens = chaves[4] != 0;
  p.silly = chaves[5] != 0;
  p.botoes_faixa = faixa;
  // An empty quintal stays absent instead of becoming an empty list, so a file written from this
  // has no botoes_quintal key.
  if (!quintal.empty()) p.botoes_quintal = quintal;
  return p;
}

std::optional<fs::path> caminho() {
  std::string erro;
  const auto pasta = main::pasta_do_usuario(&erro);
  if (!pasta) {
    const auto linha =
        engine::idiomas::atual()->traduzir_com("jogo.preferencias.sem_pasta", {{"erro", erro}});
    std::fprintf(stderr, "%s\n", linha.c_str());
    return std::nullopt;
  }
  return *pasta / ARQUIVO;
}

Preferencias ler(const fs::path& caminho) {
  const auto bytes = engine::ler_arquivo_inteiro(caminho);
  // An unreadable file and one that is not UTF-8 quietly give preferences with nothing set; broken
  // JSON gives the same result but prints a line first. The caller gets a usable value in each
  // case.
  if (!bytes) return {};
  const std::string_view texto(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!engine::utf8::valido(texto)) return {};
  auto r = engine::json::ler_texto<Preferencias>(texto);
  if (!r) {
    const auto linha = engine::idiomas::atual()->traduzir_com(
        "jogo.preferencias.invalido",
        {{"arquivo", engine::utf8::do_caminho(caminho)}, {"erro", r.error()}});
    std::fprintf(stderr, "%s\n", linha.c_str());
    return {};
  }
  return std::move(*r);
}

// Builds the JSON by hand for a fixed key order and layout, leaving absent fields out. With
// nothing set the result is "{}" and a newline.
std::string texto(const Preferencias& p) {
  std::string t = "{";
  bool primeiro = true;
  const auto chave = [&](std::string_view nome) {
    // The separator goes before a key, not after a value, because any of the later fields may be
    // absent and a trailing comma would be invalid JSON.
    t += primeiro ? "\n" : ",\n";
    primeiro = false;
    t += fmt::format("  \"{}\": ", nome);
  };
  const auto chave_bool = [&](std::string_view nome, const std::optional<bool>& v) {
    if (!v) return;
    chave(nome);
    t += *v ? "true" : "false";
  };
  const auto chave_lista = [&](std::string_view nome, const std::optional<Codigos>& v) {
    if (!v) return;
    chave(nome);
    if (v->empty()) {
      t += "[]";
      return;
    }
    t += "[";
    for (std::size_t i = 0; i < v->size(); ++i)
      t += fmt::format("{}\n    {}", i ? "," : "", (*v)[i]);
    t += "\n  ]";
  };
  chave_bool("auto_track", p.auto_track);
  chave_bool("musica", p.musica);
  chave_bool("efeitos", p.efeitos);
  chave_bool("eventos", p.eventos);
  chave_bool("mensagens", p.mensagens);
  chave_bool("silly", p.silly);
  chave_lista("botoes_faixa", p.botoes_faixa);
  chave_lista("botoes_quintal", p.botoes_quintal);
  if (!primeiro) t += "\n";
  t += "}\n";
  return t;
}

engine::Resultado<void> gravar(const Preferencias& preferencias, const fs::path& caminho) {
  // Must stay a named variable: the span below only views its bytes.
  const auto t = texto(preferencias);
  return engine::gravar_atomico(
      caminho, std::span(reinterpret_cast<const std::uint8_t*>(t.data()), t.size()));
}

void aplicar(const Preferencias& p, bool carregado, Chaves& chaves, Codigos& faixa,
             Codigos& quintal) {
  // With carregado true the switches already in chaves are kept, and only the button codes below
  // are taken from the preferences.
  if (!carregado) {
    // The position here is the index into chaves, so the order has to follow nova.
    const std::array<const std::optional<bool>*, 6> campos{&p.auto_track, &p.musica,    &p.efeitos,
                                                           &p.eventos,    &p.mensagens, &p.silly};
    for (std::size_t i = 0; i < campos.size(); ++i) {
      if (*campos[i]) chaves[i] = **campos[i] ? 1 : 0;
    }
  }
  const auto copiar = [](const std::optional<Codigos>& de, Codigos& para) {
    if (!de) return;
    // The lists may differ in length: three codes over five replace the first three and keep the
    // other two, and surplus codes are dropped. The size of para does not change.
    const auto n = std::min(de->size(), para.size());
    std::copy_n(de->begin(), n, para.begin());
  };
  copiar(p.botoes_faixa, faixa);
  copiar(p.botoes_quintal, quintal);
}

SecaoIni secao_ini(std::string_view texto, std::string_view secao) {
  SecaoIni pares;
  bool lendo = false;
  while (!texto.empty()) {
    const auto lf = texto.find('\n');
    std::string_view linha = texto.substr(0, lf);
    texto = lf == std::string_view::npos ? std::string_view() : texto.substr(lf + 1);
    // Lines may end in CR LF or in LF alone.
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    linha = engine::utf8::aparar(linha);
    if (linha.size() >= 2 && linha.front() == '[' && linha.back() == ']') {
      // Any header after the wanted one ends the reading, so a second section of the same name is
      // not merged in.
      if (lendo) break;
      lendo = igual_sem_caixa(engine::utf8::aparar(linha.substr(1, linha.size() - 2)), secao);
      continue;
    }
    if (!lendo || linha.empty() || linha.front() == ';') continue;
    // Only the first "=" separates, so "a=b=c" gives the key "a" and the value "b=c". Lines
    // without one are skipped.
    const auto igual = linha.find('=');
    if (igual == std::string_view::npos) continue;
    pares.emplace_back(engine::utf8::aparar(linha.substr(0, igual)),
                       engine::utf8::aparar(linha.substr(igual + 1)));
  }
  return pares;
}

// Reads the leading digits and ignores what follows: "12abc" gives 12, "on" and "-5" give 0, and
// 70000 is held at 65535.
std::uint16_t inteiro_ini(std::string_view valor) {
  valor = engine::utf8::aparar(valor);
  std::size_t n = 0;
  while (n < valor.size() && valor[n] >= '0' && valor[n] <= '9') ++n;
  if (n == 0) return 0;
  std::int64_t numero = 0;
  const auto [fim, erro] = std::from_chars(valor.data(), valor.data() + n, numero);
  if (erro != std::errc{} || fim != valor.data() + n) return 0;
  return static_cast<std::uint16_t>(std::min<std::int64_t>(numero, 65535));
}

Preferencias ler_win_ini(std::string_view texto, const Chaves& chaves, const Codigos& faixa,
                         const Codigos& quintal) {
  const auto secao = secao_ini(texto, "Myrkol");
  const auto numero = [&](std::string_view chave, std::uint16_t padrao) {
    const auto v = valor_de(secao, chave);
    // A key that is missing takes the game's current value, but one that is present with no digits
    // counts as 0.
    return v ? inteiro_ini(*v) : padrao;
  };
  // Same order as chaves, since the loop below uses one index for both.
  constexpr std::array<std::string_view, 6> nomes{"autotrack", "music",    "effects",
                                                  "events",    "messages", "silly"};
  std::array<bool, 6> ligadas{};
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    ligadas[i] = numero(nomes[i], chaves[i] != 0 ? 1 : 0) != 0;
  }
  const auto codigos = [&](std::string_view prefixo, const Codigos& padrao) {
    Codigos r;
    for (std::size_t i = 0; i < padrao.size(); ++i) {
      // Keys are the prefix plus the index, such as mapuserbutton0. The result has as many codes
      // as padrao, each missing key filled from the same position.
      r.push_back(numero(fmt::format("{}{}", prefixo, i), padrao[i]));
    }
    return r;
  };
  Preferencias p;
  p.auto_track = ligadas[0];
  p.musica = ligadas[1];
  p.efeitos = ligadas[2];
  p.eventos = ligadas[3];
  p.mensagens = ligadas[4];
  p.silly = ligadas[5];
  p.botoes_faixa = codigos("mapuserbutton", faixa);
  if (!quintal.empty()) p.botoes_quintal = codigos("yarduserbutton", quintal);
  return p;
}

// Compares names without regard to case, because the file system may tell "windows" from
// "WINDOWS". If several entries match, the first one the directory yields is returned.
std::optional<fs::path> achar_entrada(const fs::path& pasta, std::string_view nome) {
  std::error_code ec;
  fs::directory_iterator it(pasta, ec);
  if (ec) return std::nullopt;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    const auto texto = it->path().filename().string();
    // Names that are not valid UTF-8 are passed over.
    if (engine::utf8::valido(texto) && igual_sem_caixa(texto, nome)) return it->path();
  }
  return std::nullopt;
}

std::optional<fs::path> achar_win_ini(const fs::path& pasta_do_jogo) {
  fs::path pasta = pasta_do_jogo;
  // Looks in the game folder and up to two levels above it. A WINDOWS folder without a regular
  // WIN.INI does not stop the climb.
  for (int i = 0; i < 3; ++i) {
    if (const auto windows = achar_entrada(pasta, "WINDOWS")) {
      if (const auto ini = achar_entrada(*windows, "WIN.INI")) {
        std::error_code ec;
        if (fs::is_regular_file(*ini, ec)) return ini;
      }
    }
    if (!pasta.has_parent_path() || pasta.parent_path() == pasta) break;
    pasta = pasta.parent_path();
  }
  return std::nullopt;
}

// Expects a bracketed list of at least four numbers: "[10,20,+300,200,0]" gives 10, 20, 300 and
// 200. Numbers after the fourth are not used but must still be valid.
std::optional<PosicaoAjuda> posicao_ajuda(std::string_view texto) {
  const auto secao = secao_ini(texto, "Windows Help");
  const auto v = valor_de(secao, "h_windowposition");
  if (!v) return std::nullopt;
  const auto valor = engine::utf8::aparar(*v);
  if (valor.size() < 2 || valor.front() != '[' || valor.back() != ']') return std::nullopt;
  std::vector<std::int16_t> numeros;
  std::string_view resto = valor.substr(1, valor.size() - 2);
  while (true) {
    const auto virgula = resto.find(',');
    auto peca = engine::utf8::aparar(resto.substr(0, virgula));
    // from_chars does not accept a leading "+", so it is removed first; the next test then keeps
    // "+-5" from passing as -5.
    const bool mais = !peca.empty() && peca.front() == '+';
    if (mais) peca.remove_prefix(1);
    if (mais && !peca.empty() && peca.front() == '-') return std::nullopt;
    std::int16_t n = 0;
    // A number outside the 16-bit signed range, such as 40000, is an error here and makes the
    // whole position absent.
    const auto [fim, erro] = std::from_chars(peca.data(), peca.data() + peca.size(), n);
    // from_chars takes "-" itself; an empty piece or a second sign fails here.
    if (peca.empty() || erro != std::errc{} || fim != peca.data() + peca.size() ||
        (peca.front() != '-' && (peca.front() < '0' || peca.front() > '9'))) {
      return std::nullopt;
    }
    numeros.push_back(n);
    if (virgula == std::string_view::npos) break;
    resto.remove_prefix(virgula + 1);
  }
  // The third and fourth numbers must be positive; the first two may be zero or negative.
  if (numeros.size() < 4 || numeros[2] <= 0 || numeros[3] <= 0) return std::nullopt;
  return PosicaoAjuda{numeros[0], numeros[1], numeros[2], numeros[3]};
}

}  // namespace programa::preferencias
