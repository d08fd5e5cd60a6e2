/*
 * Checks what a mod's script passes to definir_menu and definir_painel and keeps it in the
 * DadosScript of the calling Lua state's context. Each of the two builds its result in a local
 * value and stores it as the last step, so a refused call leaves the earlier declaration standing;
 * nil or no argument withdraws it. menus_registrados and paineis_registrados later read the same
 * data through each mod's context and hand out copies. ler_tecla parses the menu's key and returns
 * its refusal as a value, which definir_menu turns into a Lua error.
 */
#include "scripts/menus.hpp"

#include <utility>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "idiomas/idiomas.hpp"
#include "scripts/lua.hpp"
#include "scripts/scripts_mods.hpp"

namespace engine::scripts {

namespace {

char minuscula_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// "F" or "f" and decimal digits worth 1 to 24, leading zeros allowed.
bool eh_tecla_de_funcao(std::string_view nome) {
  if (nome.size() < 2 || (nome[0] != 'F' && nome[0] != 'f')) return false;
  unsigned valor = 0;
  for (const char c : nome.substr(1)) {
    if (c < '0' || c > '9') return false;
    // The cap at 100 keeps a long run of digits from overflowing while still failing the range
    // test: "F012" gives 12 and passes, "F99999" stays at 100 and is refused.
    valor = std::min(valor * 10 + static_cast<unsigned>(c - '0'), 100u);
  }
  return valor >= 1 && valor <= 24;
}

DadosScript& dados(lua_State* L) {
  ContextoLua* c = contexto(L);
  if (c == nullptr) erro_lua(L, "no context");
  return c->dados;
}

// Field `nome` of the table argument as text, read raw; none when it is nil.
std::optional<std::string_view> campo_texto(lua_State* L, const char* nome) {
  // Index 1 must already hold a table, which definir_menu checks first. The value read is left on
  // the stack, so Lua cannot collect it while the caller still uses the returned view.
  lua_pushstring(L, nome);
  if (lua_rawget(L, 1) == LUA_TNIL) return std::nullopt;
  auto texto = converter_texto(L, -1);
  if (!texto)
    erro_argumento(L, 1, "definir_menu", fmt::format("field `{}`: {}", nome, texto.error()));
  return *texto;
}

}  // namespace

bool eh_separador(std::string_view item) {
  return utf8::aparar(item) == "-";
}

std::expected<Tecla, std::string> ler_tecla(std::string_view spec) {
  const auto idioma = idiomas::atual();
  if (spec.empty()) return std::unexpected(idioma->traduzir("lua.tecla.vazia"));
  Tecla t;
  std::size_t inicio = 0;
  // Each piece before a '+' must be a modifier and what follows the last '+' is the name: "shift +
  // f12" gives shift and then "f12". In "Ctrl++" the second piece is empty, so it is refused as a
  // modifier.
  for (std::size_t mais = spec.find('+'); mais != std::string_view::npos;
       mais = spec.find('+', inicio)) {
    std::string modificador(utf8::aparar(spec.substr(inicio, mais - inicio)));
    for (char& c : modificador) c = minuscula_ascii(c);
    if (modificador == "ctrl") {
      t.ctrl = true;
    } else if (modificador == "shift") {
      t.shift = true;
    } else if (modificador == "alt") {
      t.alt = true;
    } else {
      return std::unexpected(
          idioma->traduzir_com("lua.tecla.modificador", {{"modificador", modificador}}));
    }
    inicio = mais + 1;
  }
  t.tecla = std::string(utf8::aparar(spec.substr(inicio)));
  // Shift alone does not make an ordinary key acceptable: "Shift+x" is refused, "Shift+F5" and
  // "Ctrl+x" pass. "Ctrl+" fails because its name is empty.
  if (!((!t.tecla.empty() && (t.ctrl || t.alt)) || eh_tecla_de_funcao(t.tecla))) {
    return std::unexpected(idioma->traduzir_com("lua.tecla.invalida", {{"tecla", spec}}));
  }
  return t;
}

std::string texto_da_tecla(const Tecla& tecla) {
  std::string r;
  if (tecla.ctrl) r += "Ctrl+";
  if (tecla.shift) r += "Shift+";
  if (tecla.alt) r += "Alt+";
  r += tecla.tecla;
  return r;
}

std::vector<MenuRegistrado> menus_registrados(const ScriptsMods& scripts) {
  std::vector<MenuRegistrado> r;
  for (const ScriptMod& mod : scripts.scripts) {
    const ContextoLua* c = mod.estado_lua.contexto();
    if (!mod.ativo || c == nullptr || !c->dados.menu) continue;
    const MenuDeclarado& m = *c->dados.menu;
    r.push_back(MenuRegistrado{mod.nome, m.titulo, m.tecla, m.itens});
  }
  return r;
}

std::vector<PainelRegistrado> paineis_registrados(const ScriptsMods& scripts) {
  std::vector<PainelRegistrado> r;
  for (const ScriptMod& mod : scripts.scripts) {
    const ContextoLua* c = mod.estado_lua.contexto();
    // A panel declared with an empty text is an empty list, not an absent one, so it is still
    // reported here with no lines.
    if (!mod.ativo || c == nullptr || !c->dados.painel) continue;
    r.push_back(PainelRegistrado{mod.nome, *c->dados.painel});
  }
  return r;
}

int definir_menu(lua_State* L) {
  DadosScript& d = dados(L);
  if (lua_isnoneornil(L, 1)) {
    d.menu.reset();
    return 0;
  }
  if (lua_type(L, 1) != LUA_TTABLE) {
    erro_argumento(
        L, 1, "definir_menu",
        fmt::format("error converting Lua {} to table (expected a table)", nome_do_tipo(L, 1)));
  }
  // Extra arguments are dropped, so the table stays at index 1 with only this function's own
  // values above it.
  lua_settop(L, 1);
  const auto idioma = idiomas::atual();
  MenuDeclarado menu;
  menu.titulo =
      std::string(cortar_caracteres(campo_texto(L, "titulo").value_or(""), MAXIMO_CARACTERES_MENU));
  const auto spec = campo_texto(L, "tecla");
  if (!spec) erro_lua(L, idioma->traduzir("lua.menu.sem_tecla"));
  auto tecla = ler_tecla(*spec);
  if (!tecla) erro_lua(L, fmt::format("definir_menu: {}", tecla.error()));
  menu.tecla = std::move(*tecla);

  // The items are read raw up to the first nil; past 40 they are only counted for the message.
  std::size_t n = 0;
  lua_pushliteral(L, "itens");
  const int tipo_itens = lua_rawget(L, 1);
  if (tipo_itens != LUA_TNIL) {
    if (tipo_itens != LUA_TTABLE) {
      erro_argumento(L, 1, "definir_menu",
                     fmt::format("field `itens`: error converting Lua {} to table (expected a "
                                 "table)",
                                 nome_do_tipo(L, -1)));
    }
    // The loop pushes values above the list, so it is addressed by its absolute index.
    const int itens = lua_gettop(L);
    for (;; ++n) {
      if (lua_rawgeti(L, itens, static_cast<lua_Integer>(n) + 1) == LUA_TNIL) break;
      auto texto = converter_texto(L, -1);
      if (!texto) {
        erro_argumento(L, 1, "definir_menu",
                       fmt::format("field `itens`, element {}: {}", n + 1, texto.error()));
      }
      // Elements past the limit are still converted, so a bad one raises its own error before the
      // count is judged.
      if (n < MAXIMO_ITENS_MENU) {
        menu.itens.emplace_back(cortar_caracteres(*texto, MAXIMO_CARACTERES_MENU));
      }
      lua_pop(L, 1);
    }
  }
  // A missing `itens` leaves n at 0 and gets the same error as an empty list; 41 items report n =
  // 41.
  if (n == 0 || n > MAXIMO_ITENS_MENU) {
    erro_lua(L, idioma->traduzir_com("lua.menu.itens",
                                     {{"maximo", std::uint64_t{MAXIMO_ITENS_MENU}}, {"n", n}}));
  }
  d.menu = std::move(menu);
  return 0;
}

int definir_painel(lua_State* L) {
  DadosScript& d = dados(L);
  if (lua_isnoneornil(L, 1)) {
    d.painel.reset();
    return 0;
  }
  const std::string_view texto = ler_texto(L, 1, "definir_painel");
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  // A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b". Text after the
  // sixteenth line is dropped without an error.
  while (inicio < texto.size() && linhas.size() < MAXIMO_LINHAS_PAINEL) {
    const std::size_t lf = texto.find('\n', inicio);
    const bool com_lf = lf != std::string_view::npos;
    std::string_view linha = texto.substr(inicio, (com_lf ? lf : texto.size()) - inicio);
    // Only a carriage return right before a line feed belongs to the line ending; one at the end
    // of an unterminated last line is kept.
    if (com_lf && linha.ends_with('\r')) linha.remove_suffix(1);
    linhas.emplace_back(cortar_caracteres(linha, MAXIMO_CARACTERES_PAINEL));
    inicio = com_lf ? lf + 1 : texto.size();
  }
  d.painel = std::move(linhas);
  return 0;
}

}  // namespace engine::scripts
