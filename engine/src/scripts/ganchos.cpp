/*
 * Runs script functions in a mod's Lua state on behalf of the game and gathers what they leave
 * behind. A call resets the mod's budget, lends it the game state, runs a body in protected mode,
 * then moves the queued texts, messages and actions into the session's shared lists. The body
 * looks up the global function, builds the arguments for its kind of call and drops the results. A
 * failed call loses its actions before the gathering step and leaves the mod disabled, which the
 * callers test before the next call. The session also holds a count of free action slots, which is
 * lowered as mods hand theirs over.
 */
#include "scripts/ganchos.hpp"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "idiomas/idiomas.hpp"
#include "scripts/lua.hpp"
#include "scripts/objeto_estado.hpp"

namespace engine::scripts {

namespace es = rules::estado;

namespace {

// Needs the table on top of the stack: pushing the value moves the table to -2, and setting the
// field pops the value again.
void campo(lua_State* L, const char* nome, lua_Integer valor) {
  lua_pushinteger(L, valor);
  lua_setfield(L, -2, nome);
}

// Reads the 16 bits as two's complement: 0xFFFF becomes -1 and 0x8000 becomes -32768, while values
// up to 0x7FFF stay as they are.
lua_Integer com_sinal(std::uint16_t v) {
  return static_cast<std::int16_t>(v);
}

// What one call hands the hook besides the state object.
struct Argumentos {
  // When this is set the call ignores `menu`; with neither set the hook receives just the state
  // object.
  const es::Evento* evento = nullptr;
  std::optional<std::pair<std::uint64_t, std::string>> menu;
};

// Steps 4 to 6 of a hook call, run in protected mode: the hook's function, its arguments built,
// the call; its results are dropped.
struct CorpoChamada {
  // Holds a pointer to the arguments, not a copy, so they must outlive the call.
  Gancho gancho;
  const Argumentos* argumentos;

  void operator()(lua_State* L) const {
    // The function has to lie below its arguments for lua_call, so it goes first; a global that is
    // no function raises here, before an argument is built.
    empurrar_funcao_gancho(L, gancho);
    // The state object counts as one argument from the start and is pushed last: (state), (event,
    // state) or (item, text, state).
    int nargs = 1;
    if (argumentos->evento != nullptr) {
      empurrar_evento(L, *argumentos->evento);
      nargs = 2;
    } else if (argumentos->menu) {
      lua_pushinteger(L, static_cast<lua_Integer>(argumentos->menu->first));
      lua_pushlstring(L, argumentos->menu->second.data(), argumentos->menu->second.size());
      nargs = 3;
    }
    empurrar_estado(L);
    lua_call(L, nargs, 0);
  }
};

}  // namespace

void empurrar_funcao_gancho(lua_State* L, Gancho gancho) {
  const std::string_view nome = nome_gancho(gancho);
  // The C API needs a terminated string, which a string_view does not promise.
  const std::string n(nome);
  if (lua_getglobal(L, n.c_str()) != LUA_TFUNCTION) {
    erro_lua(L, fmt::format("{} is not a function (it is {})", nome, nome_do_tipo(L, -1)));
  }
}

// `corpo` may raise freely, since it runs behind chamar_protegido. The result tells whether the
// mod is still on, not whether anything ran.
bool chamar_no_mod(ScriptsMods& scripts, ScriptMod& mod, Gancho gancho, es::Estado& estado,
                   const std::function<void(lua_State*)>& corpo) {
  ContextoLua* c = mod.estado_lua.contexto();
  // A mod without a native context is skipped and counts as still on.
  if (c == nullptr) return true;
  if (mod.orcamento) mod.orcamento->reiniciar();
  std::optional<std::string> erro;
  {
    // The block ends the loan's lifetime before the outputs are collected, whether the call
    // succeeded or not.
    Emprestimo emprestimo(*c, estado);
    auto protegido = [&corpo](lua_State* L) -> int {
      corpo(L);
      return 0;
    };
    erro = chamar_protegido(mod.estado_lua.L(), protegido);
  }
  // Must come before recolher_saidas, which would hand the actions to the session and use up
  // slots. Texts and messages queued before the error are kept.
  if (erro) c->dados.acoes.clear();
  recolher_saidas(mod, scripts);
  if (!erro) return true;
  mod.ativo = false;
  mod.ganchos = {};
  const auto idioma = idiomas::atual();
  // The mod's own texts were collected above, so this line follows them in the log.
  scripts.registros.push_back(
      fmt::format("[{}] {}", mod.nome,
                  idioma->traduzir_com("mods.script_desligado_em",
                                       {{"gancho", nome_gancho(gancho)}, {"erro", *erro}})));
  scripts.mensagens.push_back(
      {idioma->traduzir_com("mods.script_desligado", {{"nome", mod.nome}}), std::nullopt});
  return false;
}

// The raw read keeps a metatable on the globals from running script code here.
std::array<bool, NUMERO_GANCHOS> descobrir_ganchos(const EstadoLua& estado) {
  std::array<bool, NUMERO_GANCHOS> flags{};
  if (!estado) return flags;
  auto ler = [&flags](lua_State* L) -> int {
    lua_pushglobaltable(L);
    for (std::size_t i = 0; i < NUMERO_GANCHOS; ++i) {
      lua_pushlstring(L, NOMES_GANCHOS[i].data(), NOMES_GANCHOS[i].size());
      flags[i] = lua_rawget(L, -2) == LUA_TFUNCTION;
      lua_pop(L, 1);
    }
    return 0;
  };
  // An error halfway would leave some flags set, so they are all cleared.
  if (chamar_protegido(estado.L(), ler)) flags = {};
  return flags;
}

void chamar_gancho(ScriptsMods& scripts, Gancho gancho, es::Estado& estado,
                   const es::Evento* evento) {
  // Lives outside the loop because the bodies made below point to it.
  const Argumentos argumentos{gancho == Gancho::ao_evento ? evento : nullptr, std::nullopt};
  for (ScriptMod& mod : scripts.scripts) {
    if (!mod.ativo || !mod.tem(gancho)) continue;
    chamar_no_mod(scripts, mod, gancho, estado, CorpoChamada{gancho, &argumentos});
  }
}

// `item` counts from 1, so item 1 reads itens[0]; testing for 0 first keeps item - 1 from wrapping
// around. An item out of range still reaches the hook, with an empty text.
void ao_menu(ScriptsMods& scripts, std::string_view nome, std::uint64_t item, es::Estado& estado) {
  for (ScriptMod& mod : scripts.scripts) {
    if (mod.nome != nome || !mod.ativo || !mod.tem(Gancho::ao_menu)) continue;
    // The item's text in the menu the mod declares now: empty without a menu or past its items.
    std::string texto;
    const ContextoLua* c = mod.estado_lua.contexto();
    if (c != nullptr && c->dados.menu && item >= 1 && item <= c->dados.menu->itens.size()) {
      // A copy, so the text stays valid even if the hook declares another menu while it runs.
      texto = c->dados.menu->itens[item - 1];
    }
    const Argumentos argumentos{nullptr, std::pair(item, std::move(texto))};
    chamar_no_mod(scripts, mod, Gancho::ao_menu, estado,
                  CorpoChamada{Gancho::ao_menu, &argumentos});
    // A later mod of the same name is not called, even when this call failed.
    return;
  }
}

void etiquetar_mensagens(std::vector<std::string>& textos, std::string_view nome,
                         std::vector<std::string>& registros) {
  for (const std::string& t : textos) registros.push_back(fmt::format("[{}] {}", nome, t));
  textos.clear();
}

void etiquetar_acoes(std::vector<AcaoMod>& pendentes, std::string_view nome,
                     std::vector<AcaoDeMod>& acoes) {
  for (AcaoMod& a : pendentes) acoes.push_back(AcaoDeMod{std::string(nome), std::move(a)});
  pendentes.clear();
}

void recolher_saidas(ScriptMod& script, std::vector<std::string>& registros,
                     std::vector<MensagemMod>& mensagens, std::vector<AcaoDeMod>& acoes) {
  ContextoLua* c = script.estado_lua.contexto();
  if (c == nullptr) return;
  DadosScript& d = c->dados;
  etiquetar_mensagens(d.textos, script.nome, registros);
  // Goes back to zero together with the emptied texts; registrar checks this count before it
  // accepts another.
  d.bytes_textos = 0;
  for (MensagemMod& m : d.mensagens) mensagens.push_back(std::move(m));
  d.mensagens.clear();
  etiquetar_acoes(d.acoes, script.nome, acoes);
}

void recolher_saidas(ScriptMod& script, ScriptsMods& scripts) {
  if (ContextoLua* c = script.estado_lua.contexto()) {
    std::vector<AcaoMod>& acoes = c->dados.acoes;
    // With 3 free slots and 5 queued actions, the first 3 stay, 2 are added to the discarded count
    // and no slot is left. The cut also keeps the subtraction below from going under zero.
    if (acoes.size() > scripts.vagas_acoes) {
      scripts.acoes_descartadas += acoes.size() - scripts.vagas_acoes;
      acoes.resize(scripts.vagas_acoes);
    }
    scripts.vagas_acoes -= acoes.size();
  }
  recolher_saidas(script, scripts.registros, scripts.mensagens, scripts.acoes);
}

void empurrar_evento(lua_State* L, const es::Evento& e) {
  // Five fields is the largest case: animacao sets tipo and four more.
  lua_createtable(L, 0, 5);
  const auto tipo = static_cast<es::TipoEvento>(e.tipo);
  const auto nome = [&](const char* t) {
    lua_pushstring(L, t);
    lua_setfield(L, -2, "tipo");
  };
  switch (tipo) {
    case es::TipoEvento::mensagem:
      nome("mensagem");
      campo(L, "id", e.valor1);
      break;
    case es::TipoEvento::quadro_amarela:
      nome("quadro_amarela");
      campo(L, "imagem", e.valor1);
      campo(L, "indice", com_sinal(e.valor2));
      break;
    case es::TipoEvento::dialogo_aranha:
      nome("dialogo_aranha");
      campo(L, "texto", e.valor1);
      break;
    case es::TipoEvento::quadro_formiga_leao:
      nome("quadro_formiga_leao");
      break;
    case es::TipoEvento::animacao_vitoria:
      nome("animacao_vitoria");
      break;
    case es::TipoEvento::escolher_colonia:
      nome("escolher_colonia");
      break;
    case es::TipoEvento::musica:
      nome("musica");
      campo(L, "id", e.valor1);
      break;
    case es::TipoEvento::som:
      nome("som");
      campo(L, "id", e.valor1);
      break;
    case es::TipoEvento::tema_do_ninho:
      nome("tema_do_ninho");
      break;
    case es::TipoEvento::fim_de_jogo:
      nome("fim_de_jogo");
      break;
    case es::TipoEvento::centralizar_na_amarela:
      nome("centralizar_na_amarela");
      campo(L, "plano", com_sinal(e.valor1));
      campo(L, "x", com_sinal(e.valor2));
      campo(L, "y", com_sinal(e.valor3));
      break;
    case es::TipoEvento::mensagem_faixa:
      nome("mensagem_faixa");
      campo(L, "lista", e.valor1);
      // Just the low byte is the index: 0x0103 gives 3.
      campo(L, "indice", e.valor3 & 0xFF);
      break;
    case es::TipoEvento::espera:
      nome("espera");
      campo(L, "ms", e.valor1);
      break;
    case es::TipoEvento::animacao: {
      nome("animacao");
      const es::AnimacaoMapa* a = e.animacao_carregada();
      // Without a loaded animation the four fields are still set, as 0, so a script can read them
      // without testing for nil.
      campo(L, "codigo", a != nullptr ? a->codigo : 0);
      campo(L, "plano", a != nullptr ? a->plano : 0);
      campo(L, "quadros", a != nullptr ? static_cast<lua_Integer>(a->quadros.size()) : 0);
      campo(L, "espera_ms", a != nullptr ? a->espera_ms : 0);
      break;
    }
    default:
      // Kind 14 is handled before the hook; no other kind is raised.
      nome("desconhecido");
      campo(L, "codigo", e.tipo);
      break;
  }
}

}  // namespace engine::scripts
