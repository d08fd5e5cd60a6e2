// Where the mods' effects enter the running game: starting the scripts, their queued actions and
// outputs, the hook points, and the mods' state file beside each saved game.

#include "core/mods_partida.hpp"

#include <limits>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/escrita.hpp"
#include "base/json.hpp"
#include "base/utf8.hpp"
#include "core/partida/partida.hpp"
#include "idiomas/idiomas.hpp"

namespace engine::core::partida {

namespace {

namespace fs = std::filesystem;

// Written into the state file, but conferir does not compare it; FORMATO is what decides whether a
// file is accepted.
constexpr std::string_view API = "1.0";
constexpr std::string_view FORMATO = "myrkol-vantel/estado-dos-mods";

// The parameters are views. Temporaries passed in the braced list, such as a std::to_string
// result, live until the call's full expression ends, long enough for the translation.
std::string texto(std::string_view chave,
                  std::initializer_list<std::pair<std::string_view, std::string_view>> params) {
  std::vector<idiomas::Parametro> p;
  p.reserve(params.size());
  for (const auto& [nome, valor] : params) p.emplace_back(nome, valor);
  return idiomas::atual()->traduzir_com(chave, std::span<const idiomas::Parametro>(p));
}

// With the error_code overload, a missing or unreachable path gives false instead of an exception.
bool arquivo_comum(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// "tempo" when it is an integer of 0 or more; a float, even an integral one, is none.
std::optional<std::uint64_t> tempo_do_arquivo(const json::Json& objeto) {
  const auto it = objeto.find("tempo");
  if (it == objeto.end()) return std::nullopt;
  // Tested first because is_number_integer is also true for unsigned numbers, and one above the
  // signed 64-bit maximum would turn negative in the next branch.
  if (it->is_number_unsigned()) return it->get<std::uint64_t>();
  if (it->is_number_integer() && it->get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(it->get<std::int64_t>());
  }
  return std::nullopt;
}

// The reason a state file read from `texto_arquivo` does not fit a save at `tempo_save`, or the
// "mods" object.
std::expected<const json::Json*, std::string> conferir(const json::Json& v,
                                                       std::uint32_t tempo_save) {
  const auto formato = v.is_object() ? v.find("formato") : v.end();
  // The order matters: the iterator is dereferenced only once it is known to be valid, and get_ref
  // would throw on a value that is not a string.
  if (!v.is_object() || formato == v.end() || !formato->is_string() ||
      formato->get_ref<const std::string&>() != FORMATO) {
    return std::unexpected(texto("mods.lateral.formato", {}));
  }
  const auto t = tempo_do_arquivo(v);
  // An absent time differs from any save time and is reported as "None". The comparison is not
  // narrowed to 32 bits, so 4294967301 does not pass for 5.
  if (t != tempo_save) {
    const std::string tempo = t ? std::to_string(*t) : std::string("None");
    return std::unexpected(texto("mods.lateral.outra_gravacao",
                                 {{"tempo", tempo}, {"tempo_save", std::to_string(tempo_save)}}));
  }
  const auto mods = v.find("mods");
  if (mods == v.end() || !mods->is_object()) {
    return std::unexpected(texto("mods.lateral.sem_mods", {}));
  }
  // Points into v, so the caller must keep the parsed document alive while using it.
  return &*mods;
}

}  // namespace

std::string texto_estado_ignorado(std::string_view arquivo, std::string_view motivo) {
  return texto("mods.lateral.ignorado", {{"arquivo", arquivo}, {"motivo", motivo}});
}

// Null when there are no scripts, no engine or no active script with the hook, which lets callers
// skip the call altogether.
MotorMods* Partida::motor_com(Gancho gancho) const {
  if (!mods.scripts || !mods.motor || !mods.scripts->algum_ativo_com(gancho)) return nullptr;
  return mods.motor.get();
}

// Applies the queued actions straight after the hook; log lines and messages stay queued until
// recolher_saidas_mods.
void Partida::chamar_gancho_e_aplicar(Gancho gancho) {
  MotorMods* motor = motor_com(gancho);
  if (motor == nullptr) return;
  motor->chamar_gancho(*mods.scripts, gancho, estado, nullptr);
  aplicar_acoes_mods();
}

void Partida::iniciar_mods(ScriptsMods scripts, std::shared_ptr<MotorMods> motor) {
  mods.scripts = std::move(scripts);
  mods.motor = std::move(motor);
  mods.scripts->abrir_janela_de_acoes();
  if (mods.motor) {
    // Every script gets ao_iniciar whatever its flags say, and may define further hooks in it.
    mods.motor->chamar_gancho(*mods.scripts, Gancho::ao_iniciar, estado, nullptr);
    // Discovery has to follow ao_iniciar, or hooks defined inside it would be missed. Scripts not
    // active by then are passed over.
    for (ScriptMod& s : mods.scripts->scripts) {
      if (s.ativo) mods.motor->descobrir_ganchos(s);
    }
  }
  aplicar_acoes_mods();
  recolher_saidas_mods();
  tela.redesenhar = true;
}

void Partida::aplicar_acoes_mods() {
  if (!mods.scripts) return;
  // Resetting the counter while reading it reports each batch of dropped actions once.
  if (const std::uint64_t n = std::exchange(mods.scripts->acoes_descartadas, 0); n > 0) {
    filas.linhas_registro.push_back(idiomas::atual()->traduzir_com(
        "mods.acoes_descartadas", {{"n", n}, {"maximo", scripts::MAXIMO_ACOES_POR_TICK}}));
  }
  if (mods.scripts->acoes.empty()) return;
  // Actions queued while these run wait for the next call.
  const std::vector<scripts::AcaoDeMod> acoes = std::move(mods.scripts->acoes);
  // A moved-from vector has unspecified contents; clearing it ensures that actions queued from
  // here on start from an empty list.
  mods.scripts->acoes.clear();
  for (const scripts::AcaoDeMod& a : acoes) {
    if (const auto* avancar = std::get_if<scripts::AvancarTicks>(&a.acao)) {
      // Added in 64 bits and capped: 4294967290 plus 10 gives 4294967295, where 32-bit arithmetic
      // would wrap to 4.
      mods.ticks_pedidos = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(std::uint64_t{mods.ticks_pedidos} + avancar->n,
                                  std::numeric_limits<std::uint32_t>::max()));
      continue;
    }
    // Actions run in queue order, so advancing 5, stopping and advancing 3 leaves 3 ticks
    // requested.
    if (std::holds_alternative<scripts::PararAvanco>(a.acao)) {
      mods.ticks_pedidos = 0;
      continue;
    }
    // Without an engine the tick requests above still work, while other actions are dropped.
    if (!mods.motor) continue;
    // A returned string is the reason for a refusal; an empty result means there is nothing to
    // report. A refusal does not stop the remaining actions.
    const std::optional<std::string> motivo = mods.motor->executar(*this, a.acao);
    if (!motivo) continue;
    const std::string descricao = mods.motor->descrever(a.acao);
    filas.linhas_mods.push_back(fmt::format(
        "[{}] {}", a.mod, texto("mods.recusado", {{"acao", descricao}, {"motivo", *motivo}})));
    avisos.definir_texto_faixa(avisos::TextoFaixa::Literal{fmt::format("{}: {}", a.mod, *motivo)},
                               avisos.config.faixa.duracao_conselho, contagem_ticks().first);
  }
  // Runs once after the whole batch, refused actions included, so that the view follows whatever
  // the actions changed in the state.
  ler_vista_do_estado();
  tela.redesenhar = true;
}

void Partida::recolher_saidas_mods() {
  if (!mods.scripts) return;
  ScriptsMods& s = *mods.scripts;
  for (std::string& linha : s.registros) filas.linhas_mods.push_back(std::move(linha));
  s.registros.clear();
  // Log lines alone do not ask for a redraw; banner messages do.
  if (s.mensagens.empty()) return;
  const std::uint64_t agora = contagem_ticks().first;
  for (scripts::MensagemMod& m : s.mensagens) {
    // All messages of a batch get the same starting tick, and one without its own duration takes
    // the configured advice duration.
    avisos.definir_texto_faixa(avisos::TextoFaixa::Literal{std::move(m.texto)},
                               m.duracao.value_or(avisos.config.faixa.duracao_conselho), agora);
  }
  s.mensagens.clear();
  tela.redesenhar = true;
}

// The actions queued by the menu item take effect before this returns, but its log lines and
// messages wait for recolher_saidas_mods.
void Partida::chamar_menu_mod(std::string_view mod, std::uint64_t item) {
  if (!mods.scripts) return;
  mods.scripts->abrir_janela_de_acoes();
  if (mods.motor) mods.motor->ao_menu(*mods.scripts, mod, item, estado);
  aplicar_acoes_mods();
}

std::optional<std::string> Partida::dados_estado_mods() {
  std::vector<DadosMod> dados;
  // Saving runs script code, which can log or send messages; these are collected next, even when
  // no mod returns data.
  if (mods.scripts && mods.motor) dados = mods.motor->ao_salvar(*mods.scripts, estado);
  recolher_saidas_mods();
  if (dados.empty()) return std::nullopt;
  json::Json por_mod = json::Json::object();
  for (auto& [nome, valor] : dados) por_mod[nome] = std::move(valor);  // a later one wins
  json::Json objeto = json::Json::object();
  objeto["api"] = API;
  objeto["formato"] = FORMATO;
  objeto["mods"] = std::move(por_mod);
  // The link to the save: conferir accepts the file only if this equals the GameTime of the state
  // loaded with it.
  objeto["tempo"] = estado.GameTime;
  // The runtime hands only valid UTF-8; a bad byte is replaced rather than thrown over.
  return escrita::texto_json(objeto);
}

Resultado<void> Partida::gravar_estado_mods(const fs::path& caminho_do_save,
                                            FuncaoEscrita escrever) {
  const fs::path caminho = scripts::caminho_estado_mods(caminho_do_save);
  const std::optional<std::string> texto_arquivo = dados_estado_mods();
  if (!texto_arquivo) {
    // No mod data: a file of an earlier save must not be taken for this one's.
    if (!arquivo_comum(caminho)) return {};
    std::error_code ec;
    fs::remove(caminho, ec);
    // A failed removal is an error because conferir compares just the time: a leftover file with
    // the same GameTime would be accepted for this save.
    if (ec) return falha("{}: {}", utf8::do_caminho(caminho), ec.message());
    return {};
  }
  return gravar_atomico(caminho,
                        std::span(reinterpret_cast<const std::uint8_t*>(texto_arquivo->data()),
                                  texto_arquivo->size()),
                        escrever);
}

// Call it once the save's state is in place, since the file's time is checked against
// estado.GameTime. A missing file is passed over silently; one that cannot be read, parsed or
// matched adds a log line and leaves the scripts uncalled.
void Partida::ler_estado_mods(const fs::path& caminho_do_save) {
  const fs::path caminho = scripts::caminho_estado_mods(caminho_do_save);
  if (!mods.scripts || !arquivo_comum(caminho)) return;
  // Returns void, so "return ignorar(...)" logs the reason and leaves the function in one
  // statement.
  const auto ignorar = [&](std::string_view motivo) {
    filas.linhas_registro.push_back(texto_estado_ignorado(utf8::do_caminho(caminho), motivo));
  };
  const auto bytes = ler_arquivo_inteiro(caminho);
  if (!bytes) return ignorar(bytes.error().message());
  const auto valor =
      json::analisar(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!valor) return ignorar(valor.error());
  // The result points into valor, which therefore has to stay in scope until ao_carregar is done.
  const auto objeto_mods = conferir(*valor, estado.GameTime);
  if (!objeto_mods) return ignorar(objeto_mods.error());
  mods.scripts->abrir_janela_de_acoes();
  if (mods.motor) mods.motor->ao_carregar(*mods.scripts, **objeto_mods, estado);
  // Actions queued during loading are applied before outputs are collected, and the redraw is
  // requested even if neither produced anything.
  aplicar_acoes_mods();
  recolher_saidas_mods();
  tela.redesenhar = true;
}

}  // namespace engine::core::partida
