// A matcher of Lua 5.4's patterns, step for step the stock one's behaviour (captures, %b, %f,
// back references, anchors, the 200-level depth limit, the empty-match rule of gmatch and gsub),
// with every elementary step counted and charged to the call's budget in batches.

#include "scripts/padroes.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>

#include "scripts/lua.hpp"

namespace engine::scripts {

namespace {

constexpr int MAXIMO_CAPTURAS = 32;  // LUA_MAXCAPTURES
constexpr int PROFUNDIDADE_MAXIMA = 200;
// Real capture lengths are zero or more, so these negative marks in the length field cannot be
// mistaken for one.
constexpr std::ptrdiff_t CAPTURA_ABERTA = -1;
constexpr std::ptrdiff_t CAPTURA_POSICAO = -2;
constexpr char ESC = '%';
constexpr std::uint64_t LOTE = 1024;  // steps charged at once
// A pattern with none of these is searched as plain text by find. The closing ')' is not among
// them, so find takes a lone ")" literally, while match raises "invalid pattern capture" for it.
constexpr std::string_view ESPECIAIS("^$*+?.([%-", 10);

// C-locale character classes, so that results never depend on the process's locale.
bool eh_alfa(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool eh_digito(int c) {
  return c >= '0' && c <= '9';
}
bool eh_minuscula(int c) {
  return c >= 'a' && c <= 'z';
}
bool eh_maiuscula(int c) {
  return c >= 'A' && c <= 'Z';
}
bool eh_grafico(int c) {
  return c > 32 && c < 127;
}
int minuscula(int c) {
  return eh_maiuscula(c) ? c - 'A' + 'a' : c;
}

// An uppercase letter negates its class: for "%D" and '5' the digit test is true and the result
// false. Anything that is no class letter stands for itself, compared before any negation, so "%."
// matches only a dot.
bool casa_classe(int c, int classe) {
  bool r = false;
  switch (minuscula(classe)) {
    case 'a':
      r = eh_alfa(c);
      break;
    case 'c':
      r = c < 32 || c == 127;
      break;
    case 'd':
      r = eh_digito(c);
      break;
    case 'g':
      r = eh_grafico(c);
      break;
    case 'l':
      r = eh_minuscula(c);
      break;
    case 'p':
      r = eh_grafico(c) && !eh_alfa(c) && !eh_digito(c);
      break;
    case 's':
      r = c == ' ' || (c >= 9 && c <= 13);
      break;
    case 'u':
      r = eh_maiuscula(c);
      break;
    case 'w':
      r = eh_alfa(c) || eh_digito(c);
      break;
    case 'x':
      r = eh_digito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      break;
    default:
      return classe == c;
  }
  return eh_maiuscula(classe) ? !r : r;
}

// Bytes above 127 must not turn negative where char is signed, or the range and class comparisons
// would go wrong.
unsigned char u(char c) {
  return static_cast<unsigned char>(c);
}

// The state of one search over one subject and pattern. Only the entries of capturas below nivel
// have meaning; the rest are uninitialised. casar walks the pattern and calls the helpers for
// captures and repetitions, which call it back for the rest of the pattern, so backtracking is
// simply a return of nullptr.
struct Busca {
  lua_State* L = nullptr;
  const char* inicio_fonte = nullptr;
  const char* fim_fonte = nullptr;
  const char* fim_padrao = nullptr;
  int profundidade = PROFUNDIDADE_MAXIMA;
  int nivel = 0;
  struct {
    const char* inicio;
    std::ptrdiff_t tamanho;
  } capturas[MAXIMO_CAPTURAS];
  std::uint64_t passos = 0;

  // One step of work; a full batch goes to the budget.
  void passo(std::uint64_t n = 1) {
    passos += n;
    if (passos >= LOTE) {
      const std::uint64_t p = passos;
      // Cleared before charging, so the same steps are not charged again if cobrar leaves by an
      // error.
      passos = 0;
      cobrar(L, p);
    }
  }
  // Charges what is left below a full batch; callers use it once the matching is over, before they
  // push results.
  void acertar() {
    const std::uint64_t p = passos;
    passos = 0;
    if (p > 0) cobrar(L, p);
  }

  // The pattern's character at `p`, with the text's terminating NUL past its end (the stock
  // matcher reads it there).
  char em_padrao(const char* p) const { return p < fim_padrao ? *p : '\0'; }
  char em_fonte(const char* s) const { return s < fim_fonte ? *s : '\0'; }

  int verificar_captura(int l) {
    // Takes the pattern's digit character: '1' becomes index 0, and '0' becomes -1 and is refused.
    // A capture still open is refused too, as its length is not known yet.
    l -= '1';
    if (l < 0 || l >= nivel || capturas[l].tamanho == CAPTURA_ABERTA) {
      return luaL_error(L, "invalid capture index %%%d", l + 1);
    }
    return l;
  }

  int captura_a_fechar() {
    // The search runs from the newest capture down, so parentheses nest: in "((a)b)" the first ')'
    // closes index 1 and the second closes index 0.
    for (int n = nivel - 1; n >= 0; --n) {
      if (capturas[n].tamanho == CAPTURA_ABERTA) return n;
    }
    return luaL_error(L, "invalid pattern capture");
  }

  // Returns the position just after the single item at `p`, where a repetition suffix may stand.
  // The callers rely on the checks made here before they read the item's characters.
  const char* fim_da_classe(const char* p) {
    switch (*p++) {
      case ESC:
        if (p == fim_padrao) luaL_error(L, "malformed pattern (ends with '%%')");
        return p + 1;
      case '[':
        if (em_padrao(p) == '^') p++;
        // The body runs once before ']' is tested, so a ']' in first place is a member of the set:
        // for "[]a]+" the result points at '+'.
        do {
          if (p == fim_padrao) luaL_error(L, "malformed pattern (missing ']')");
          // The character after '%' is skipped, so "%]" does not close the set.
          if (*(p++) == ESC && p < fim_padrao) p++;
        } while (em_padrao(p) != ']');
        return p + 1;
      default:
        return p;
    }
  }

  bool casa_colchetes(int c, const char* p, const char* ec) {
    bool sinal = true;
    if (*(p + 1) == '^') {
      sinal = false;
      p++;
    }
    // `p` starts at '[' (or at '^') and `ec` is the closing ']'. A '-' makes a range only with a
    // member on both sides: "[a-z]" accepts 'm', while in "[a-]" the '-' is a plain character.
    while (++p < ec) {
      passo();
      if (*p == ESC) {
        p++;
        if (casa_classe(c, u(*p))) return sinal;
      } else if (*(p + 1) == '-' && p + 2 < ec) {
        p += 2;
        if (u(*(p - 2)) <= c && c <= u(*p)) return sinal;
      } else if (u(*p) == c) {
        return sinal;
      }
    }
    return !sinal;
  }

  bool casa_um(const char* s, const char* p, const char* ep) {
    passo();
    // At the end of the subject no single item matches, not even '.' or a negated set.
    if (s >= fim_fonte) return false;
    const int c = u(*s);
    switch (*p) {
      case '.':
        return true;
      case ESC:
        return casa_classe(c, u(*(p + 1)));
      case '[':
        return casa_colchetes(c, p, ep - 1);
      default:
        return u(*p) == c;
    }
  }

  // `p` points at the two delimiters. For "()" on "(a(b)c)d" the count goes 1, 2, 1, 0 and the
  // result points at 'd'.
  const char* casa_equilibrio(const char* s, const char* p) {
    if (p >= fim_padrao - 1) luaL_error(L, "malformed pattern (missing arguments to '%%b')");
    if (em_fonte(s) != *p) return nullptr;
    const char b = *p;
    const char e = *(p + 1);
    int aberto = 1;
    while (++s < fim_fonte) {
      passo();
      // The closing delimiter is tested first, so with two equal delimiters the next occurrence
      // ends the match instead of nesting.
      if (*s == e) {
        if (--aberto == 0) return s + 1;
      } else if (*s == b) {
        aberto++;
      }
    }
    return nullptr;
  }

  // Counts the longest run, then tries the rest of the pattern from there backwards. For "a*ab" on
  // "aab" the run is 2, the rest fails there, and it succeeds at i = 1. The count is signed so
  // that the loop can end below zero.
  const char* expandir_max(const char* s, const char* p, const char* ep) {
    std::ptrdiff_t i = 0;
    while (casa_um(s + i, p, ep)) i++;
    while (i >= 0) {
      if (const char* r = casar(s + i, ep + 1)) return r;
      i--;
    }
    return nullptr;
  }

  // Tries the rest of the pattern first and takes one more character only when that fails, which
  // gives the shortest repetition.
  const char* expandir_min(const char* s, const char* p, const char* ep) {
    for (;;) {
      if (const char* r = casar(s, ep + 1)) return r;
      if (!casa_um(s, p, ep)) return nullptr;
      s++;
    }
  }

  // Matches the rest of the pattern with the new capture in place; if that fails, the capture is
  // dropped again so the caller can try another way with the earlier level.
  const char* abrir_captura(const char* s, const char* p, std::ptrdiff_t o_que) {
    if (nivel >= MAXIMO_CAPTURAS) luaL_error(L, "too many captures");
    capturas[nivel].inicio = s;
    capturas[nivel].tamanho = o_que;
    nivel++;
    const char* r = casar(s, p);
    if (r == nullptr) nivel--;
    return r;
  }

  const char* fechar_captura(const char* s, const char* p) {
    const int l = captura_a_fechar();
    capturas[l].tamanho = s - capturas[l].inicio;
    const char* r = casar(s, p);
    // Reopened on failure, so that another attempt can close it elsewhere: for "(a*)ab" on "aab"
    // it is first closed with length 2, then reopened and closed with length 1.
    if (r == nullptr) capturas[l].tamanho = CAPTURA_ABERTA;
    return r;
  }

  const char* casar_captura(const char* s, int l) {
    l = verificar_captura(l);
    const auto n = static_cast<std::size_t>(capturas[l].tamanho);
    // The comparison is charged by its length: a capture of 64 bytes costs 3 steps.
    passo(1 + n / 32);
    if (static_cast<std::size_t>(fim_fonte - s) >= n &&
        std::memcmp(capturas[l].inicio, s, n) == 0) {
      return s + n;
    }
    return nullptr;
  }

  // Matches the pattern from `p` at `s` and returns the end of the match, or nullptr. Plain items
  // go on by jumping to `inicio`, while captures and repetitions recurse, so only these use up
  // depth. With 200 to start from, the 201st nested call raises.
  const char* casar(const char* s, const char* p) {
    if (profundidade-- == 0) luaL_error(L, "pattern too complex");
  inicio:
    passo();
    if (p != fim_padrao) {
      switch (*p) {
        case '(':
          if (em_padrao(p + 1) == ')') {
            s = abrir_captura(s, p + 2, CAPTURA_POSICAO);
          } else {
            s = abrir_captura(s, p + 1, CAPTURA_ABERTA);
          }
          break;
        case ')':
          s = fechar_captura(s, p + 1);
          break;
        case '$':
          // Only a '$' that ends the pattern is an anchor; elsewhere it is an ordinary character.
          if (p + 1 != fim_padrao) goto padrao;
          s = s == fim_fonte ? s : nullptr;
          break;
        case ESC:
          switch (em_padrao(p + 1)) {
            case 'b':
              s = casa_equilibrio(s, p + 2);
              if (s != nullptr) {
                // Skips the whole item, "%b" and its two delimiters.
                p += 4;
                goto inicio;
              }
              break;
            case 'f': {
              p += 2;
              if (em_padrao(p) != '[') luaL_error(L, "missing '[' after '%%f' in pattern");
              const char* ep = fim_da_classe(p);
              // The byte before comes from the whole subject, even when the search started further
              // on. Both ends of the subject count as '\0', so "%f[%W]" can match right after a
              // final letter.
              const char anterior = s == inicio_fonte ? '\0' : *(s - 1);
              if (!casa_colchetes(u(anterior), p, ep - 1) &&
                  casa_colchetes(u(em_fonte(s)), p, ep - 1)) {
                p = ep;
                goto inicio;
              }
              s = nullptr;
              break;
            }
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
              s = casar_captura(s, u(*(p + 1)));
              if (s != nullptr) {
                p += 2;
                goto inicio;
              }
              break;
            default:
              goto padrao;
          }
          break;
        default:
        padrao : {
          const char* ep = fim_da_classe(p);
          const char sufixo = em_padrao(ep);
          if (!casa_um(s, p, ep)) {
            // These suffixes allow zero repetitions, so the item is skipped and matching goes on
            // after the suffix; with '+' or no suffix the attempt fails.
            if (sufixo == '*' || sufixo == '?' || sufixo == '-') {
              p = ep + 1;
              goto inicio;
            }
            s = nullptr;
          } else {
            switch (sufixo) {
              case '?':
                if (const char* r = casar(s + 1, ep + 1)) {
                  s = r;
                } else {
                  p = ep + 1;
                  goto inicio;
                }
                break;
              case '+':
                // One occurrence has already matched, so the run is counted from the next
                // character and may be zero.
                s = expandir_max(s + 1, p, ep);
                break;
              case '*':
                s = expandir_max(s, p, ep);
                break;
              case '-':
                s = expandir_min(s, p, ep);
                break;
              default:
                s++;
                p = ep;
                goto inicio;
            }
          }
          break;
        }
      }
    }
    // The paths that return meet here to give the depth back. A raised error skips this, and
    // reiniciar restores the full depth before each new attempt.
    profundidade++;
    return s;
  }

  void reiniciar() {
    nivel = 0;
    profundidade = PROFUNDIDADE_MAXIMA;
  }

  // Pushes capture i (a position as an integer) or, with no captures, the whole match; its
  // length, CAPTURA_POSICAO when a position was pushed.
  std::ptrdiff_t uma_captura(int i, const char* s, const char* e, const char** cap) {
    if (i >= nivel) {
      // Without captures, index 0 stands for the whole match, so "%1" in a replacement then means
      // the same as "%0".
      if (i != 0) luaL_error(L, "invalid capture index %%%d", i + 1);
      *cap = s;
      return e - s;
    }
    const std::ptrdiff_t n = capturas[i].tamanho;
    *cap = capturas[i].inicio;
    // A pattern such as "(a" can match to its end with the capture still open; the error comes
    // only when the capture is read.
    if (n == CAPTURA_ABERTA) luaL_error(L, "unfinished capture");
    if (n == CAPTURA_POSICAO) lua_pushinteger(L, (capturas[i].inicio - inicio_fonte) + 1);
    return n;
  }

  void empurrar_captura(int i, const char* s, const char* e) {
    const char* cap = nullptr;
    const std::ptrdiff_t n = uma_captura(i, s, e, &cap);
    if (n != CAPTURA_POSICAO) lua_pushlstring(L, cap, static_cast<std::size_t>(n));
  }

  int empurrar_capturas(const char* s, const char* e) {
    // find passes null pointers because it has already pushed the match's positions; it then gets
    // only the explicit captures, possibly none.
    const int n = (nivel == 0 && s != nullptr) ? 1 : nivel;
    luaL_checkstack(L, n, "too many captures");
    for (int i = 0; i < n; ++i) empurrar_captura(i, s, e);
    return n;
  }
};

Busca preparar(lua_State* L, const char* s, std::size_t ls, const char* p, std::size_t lp) {
  Busca b;
  b.L = L;
  b.inicio_fonte = s;
  b.fim_fonte = s + ls;
  b.fim_padrao = p + lp;
  return b;
}

// Turns a Lua position into a 1-based start. For a length of 5, -2 gives 4, and both 0 and -9 give
// 1; a position past the end is returned unchanged, so callers must compare it with the length.
std::size_t posicao_relativa(lua_Integer pos, std::size_t n) {
  if (pos > 0) return static_cast<std::size_t>(pos);
  if (pos == 0) return 1;
  if (pos < -static_cast<lua_Integer>(n)) return 1;
  return n + static_cast<std::size_t>(pos) + 1;
}

bool sem_especiais(const char* p, std::size_t n) {
  return std::string_view(p, n).find_first_of(ESPECIAIS) == std::string_view::npos;
}

// The plain search, charged by the candidates tried and the bytes compared.
const char* procurar_literal(Busca& b, const char* s1, std::size_t l1, const char* s2,
                             std::size_t l2) {
  if (l2 == 0) return s1;
  if (l2 > l1) return nullptr;
  // From here l2 is the length after the first byte and l1 the number of possible starts: 5 bytes
  // searched for 3 leave l2 = 2 and l1 = 3. This keeps memcmp inside the subject.
  l2--;
  l1 = l1 - l2;
  const char* inicio = nullptr;
  while (l1 > 0 && (inicio = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
    b.passo(1 + l2 / 32);
    inicio++;
    if (std::memcmp(inicio, s2 + 1, l2) == 0) return inicio - 1;
    l1 -= static_cast<std::size_t>(inicio - s1);
    s1 = inicio;
  }
  return nullptr;
}

int procurar(lua_State* L, bool find) {
  std::size_t ls = 0;
  std::size_t lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const std::size_t inicio = posicao_relativa(luaL_optinteger(L, 3, 1), ls) - 1;
  // A start just past the last byte is still allowed, since an empty match can occur there.
  if (inicio > ls) {
    luaL_pushfail(L);
    return 1;
  }
  Busca b = preparar(L, s, ls, p, lp);
  if (find && (lua_toboolean(L, 4) || sem_especiais(p, lp))) {
    const char* s2 = procurar_literal(b, s + inicio, ls - inicio, p, lp);
    b.acertar();
    if (s2 != nullptr) {
      lua_pushinteger(L, (s2 - s) + 1);
      // The end is inclusive and 1-based, which equals the 0-based offset just after the match.
      lua_pushinteger(L, static_cast<lua_Integer>((s2 - s) + static_cast<std::ptrdiff_t>(lp)));
      return 2;
    }
  } else {
    const char* s1 = s + inicio;
    const bool ancora = lp > 0 && *p == '^';
    if (ancora) {
      p++;
      lp--;
      b = preparar(L, s, ls, p, lp);
    }
    do {
      b.reiniciar();
      if (const char* r = b.casar(s1, p)) {
        b.acertar();
        if (find) {
          lua_pushinteger(L, (s1 - s) + 1);
          lua_pushinteger(L, r - s);
          return b.empurrar_capturas(nullptr, nullptr) + 2;
        }
        return b.empurrar_capturas(s1, r);
      }
    } while (s1++ < b.fim_fonte && !ancora);
    b.acertar();
  }
  luaL_pushfail(L);
  return 1;
}

int str_find(lua_State* L) {
  return procurar(L, true);
}
int str_match(lua_State* L) {
  return procurar(L, false);
}

// gmatch's iterator state, kept in a userdata beside the two strings it points into.
struct EstadoIteracao {
  Busca b;
  const char* fonte;
  const char* padrao;
  const char* ultimo;
};
// The userdata has no finalizer, so Lua frees its memory without running a destructor.
static_assert(std::is_trivially_destructible_v<EstadoIteracao>);

int gmatch_passo(lua_State* L) {
  auto* g = static_cast<EstadoIteracao*>(lua_touserdata(L, lua_upvalueindex(3)));
  // The iterator may be called from another coroutine than the one that made it, so the Lua state
  // is renewed at each call.
  g->b.L = L;
  g->b.passos = 0;
  for (const char* src = g->fonte; src <= g->b.fim_fonte; src++) {
    g->b.reiniciar();
    const char* e = g->b.casar(src, g->padrao);
    // An empty match right where the previous match ended is passed over: "%w*" on "abc" yields
    // "abc" once and not a second, empty match at the end.
    if (e != nullptr && e != g->ultimo) {
      g->fonte = g->ultimo = e;
      g->b.acertar();
      return g->b.empurrar_capturas(src, e);
    }
  }
  g->b.acertar();
  return 0;
}

int str_gmatch(lua_State* L) {
  std::size_t ls = 0;
  std::size_t lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  std::size_t inicio = posicao_relativa(luaL_optinteger(L, 3, 1), ls) - 1;
  // Leaves the two strings at 1 and 2, so the userdata becomes the third upvalue, where
  // gmatch_passo looks for it.
  lua_settop(L, 2);
  void* bloco = lua_newuserdatauv(L, sizeof(EstadoIteracao), 0);
  // A start too far along is brought to one past the end, where the iterator's loop does not run
  // even once.
  if (inicio > ls) inicio = ls + 1;
  // Plain data without a finalizer: the strings it points into are the closure's upvalues.
  new (bloco) EstadoIteracao{preparar(L, s, ls, p, lp), s + inicio, p, nullptr};
  lua_pushcclosure(L, gmatch_passo, 3);
  return 1;
}

void adicionar_texto(Busca& b, luaL_Buffer* buf, const char* s, const char* e) {
  lua_State* L = b.L;
  std::size_t l = 0;
  const char* novo = lua_tolstring(L, 3, &l);
  const char* p = nullptr;
  while ((p = static_cast<const char*>(std::memchr(novo, ESC, l))) != nullptr) {
    luaL_addlstring(buf, novo, static_cast<std::size_t>(p - novo));
    p++;
    // A Lua string has a NUL after its last byte, so a '%' that ends the replacement reads that
    // and raises the error below.
    if (*p == ESC) {
      luaL_addchar(buf, *p);
    } else if (*p == '0') {
      luaL_addlstring(buf, s, static_cast<std::size_t>(e - s));
    } else if (eh_digito(u(*p))) {
      const char* cap = nullptr;
      const std::ptrdiff_t n = b.uma_captura(*p - '1', s, e, &cap);
      if (n == CAPTURA_POSICAO) {
        // A position capture was pushed as an integer; this takes it off the stack and appends its
        // digits.
        luaL_addvalue(buf);
      } else {
        luaL_addlstring(buf, cap, static_cast<std::size_t>(n));
      }
    } else {
      luaL_error(L, "invalid use of '%c' in replacement string", ESC);
    }
    // Counts off the text before '%', the '%' and the character after it: in "x%1y" three of four
    // bytes go, leaving "y".
    l -= static_cast<std::size_t>(p + 1 - novo);
    novo = p + 1;
  }
  luaL_addlstring(buf, novo, l);
}

// Appends the replacement for one match and tells whether it counts as a change. A function gets
// all the captures and a table is looked up by the first one; nil or false from either keeps the
// matched text.
bool adicionar_valor(Busca& b, luaL_Buffer* buf, const char* s, const char* e, int tipo) {
  lua_State* L = b.L;
  switch (tipo) {
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      const int n = b.empurrar_capturas(s, e);
      lua_call(L, n, 1);
      break;
    }
    case LUA_TTABLE:
      b.empurrar_captura(0, s, e);
      lua_gettable(L, 3);
      break;
    default:
      adicionar_texto(b, buf, s, e);
      return true;
  }
  if (!lua_toboolean(L, -1)) {
    lua_pop(L, 1);
    luaL_addlstring(buf, s, static_cast<std::size_t>(e - s));
    return false;
  }
  if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(buf);
  return true;
}

int str_gsub(lua_State* L) {
  std::size_t ls = 0;
  std::size_t lp = 0;
  const char* src = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const char* ultimo = nullptr;
  const int tipo = lua_type(L, 3);
  // The default cannot cut the work short: a subject of ls bytes has at most ls + 1 matches, one
  // at each start and one at the end.
  const lua_Integer maximo = luaL_optinteger(L, 4, static_cast<lua_Integer>(ls) + 1);
  const bool ancora = lp > 0 && *p == '^';
  lua_Integer n = 0;
  bool mudou = false;
  luaL_argexpected(
      L, tipo == LUA_TNUMBER || tipo == LUA_TSTRING || tipo == LUA_TFUNCTION || tipo == LUA_TTABLE,
      3, "string/function/table");
  luaL_Buffer buf;
  luaL_buffinit(L, &buf);
  if (ancora) {
    p++;
    lp--;
  }
  Busca b = preparar(L, src, ls, p, lp);
  while (n < maximo) {
    b.reiniciar();
    const char* e = b.casar(src, p);
    if (e != nullptr && e != ultimo) {
      n++;
      // The call stands first in the `||`, so it still runs after an earlier match has set mudou.
      mudou = adicionar_valor(b, &buf, src, e, tipo) || mudou;
      src = ultimo = e;
    } else if (src < b.fim_fonte) {
      // With no acceptable match here, one byte is copied and the search moves on, which also gets
      // it past an empty match.
      luaL_addchar(&buf, *src++);
    } else {
      break;
    }
    if (ancora) break;
  }
  b.acertar();
  // When nothing was replaced, the original string is returned and the buffer is abandoned; n
  // still counts the matches found.
  if (!mudou) {
    lua_pushvalue(L, 1);
  } else {
    luaL_addlstring(&buf, src, static_cast<std::size_t>(b.fim_fonte - src));
    luaL_pushresult(&buf);
  }
  lua_pushinteger(L, n);
  return 2;
}

}  // namespace

void instalar_padroes(lua_State* L, int indice_string) {
  // Made absolute because the pushes below would shift a negative index.
  indice_string = lua_absindex(L, indice_string);
  const luaL_Reg funcoes[] = {{"find", str_find},
                              {"match", str_match},
                              {"gmatch", str_gmatch},
                              {"gsub", str_gsub},
                              {nullptr, nullptr}};
  for (const luaL_Reg* f = funcoes; f->name != nullptr; ++f) {
    lua_pushcfunction(L, f->func);
    lua_setfield(L, indice_string, f->name);
  }
}

}  // namespace engine::scripts
