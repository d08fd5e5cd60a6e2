/*
 * Chooses and builds the synthesizer from the command options, the environment and the
 * configuration. The helpers return a synthesizer or an error text, and `criar_sintetizador` turns
 * each such error into a translated line on stderr and falls back to the simple one. A bad bank or
 * SoundFont therefore costs the chosen sound, not the music.
 */
#include "som/sintetizador/sintetizador.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "idiomas/idiomas.hpp"
#include "som/banco_fm/banco_fm.hpp"
#include "som/fm/fm.hpp"
#include "som/sintetizador/arquivo.hpp"
#include "som/sintetizador/simples.hpp"
#include "som/sintetizador/soundfont.hpp"

namespace programa::sintetizador {

namespace {

using engine::Resultado;

void linha_de_erro(const std::string& texto) {
  fmt::print(stderr, "{}\n", texto);
  std::fflush(stderr);
}

// The SoundFont path: --soundfont, else MYRKOL_SOUNDFONT (set counts, even empty), else som.json.
std::optional<std::string> caminho_soundfont(const ConfigSom& config, const OpcoesSom& opcoes) {
  if (opcoes.soundfont) return engine::recursos::texto_do_caminho(*opcoes.soundfont);
  if (const char* ambiente = std::getenv("MYRKOL_SOUNDFONT")) return std::string(ambiente);
  return config.soundfont;
}

Resultado<std::unique_ptr<Sintetizador>> tentar_soundfont(const std::string& caminho,
                                                          std::uint32_t taxa) {
  // The concrete type is kept until here; the return below moves its ownership into a pointer to
  // the base class.
  auto s = SintetizadorSoundFont::criar(caminho, taxa);
  if (!s) return engine::falha(std::move(s.error()));
  return std::unique_ptr<Sintetizador>(std::move(*s));
}

// An .op2 bank is 11,908 bytes; anything much larger is not one.
constexpr std::uint64_t LIMITE_OP2 = 1 << 20;

Resultado<banco_fm::Banco> banco_do_fm(const engine::recursos::Recursos& recursos,
                                       const ConfigFm& fm) {
  // A named .op2 file takes precedence, and an error in it is returned without trying the JSON
  // bank.
  if (fm.banco_op2) {
    auto arquivo = ArquivoRegular::abrir(*fm.banco_op2);
    if (!arquivo) return engine::falha(std::move(arquivo.error()));
    // The size limit is applied before parsing, so a huge file named by mistake is not loaded into
    // memory.
    auto bytes = arquivo->ler_tudo(LIMITE_OP2);
    if (!bytes) return engine::falha(std::move(bytes.error()));
    return banco_fm::ler_op2(*bytes);
  }
  auto banco = banco_fm::carregar_banco_json(recursos, fm.banco);
  if (!banco) return banco;
  // A bank from JSON is validated before it reaches the FM synthesizer; a failure counts as having
  // no bank.
  if (auto ok = banco_fm::validar_banco(*banco); !ok) return engine::falha(std::move(ok.error()));
  return banco;
}

Resultado<std::unique_ptr<Sintetizador>> tentar_fm(const engine::recursos::Recursos& recursos,
                                                   const ConfigSom& config, std::uint32_t taxa) {
  auto banco = banco_do_fm(recursos, config.fm);
  if (!banco) return engine::falha(std::move(banco.error()));
  return std::unique_ptr<Sintetizador>(
      std::make_unique<fm::SintetizadorFm>(*banco, taxa, config.fm.ganho, config.canal_percussao));
}

}  // namespace

std::unique_ptr<Sintetizador> criar_sintetizador(const engine::recursos::Recursos& recursos,
                                                 const ConfigSom& config, const OpcoesSom& opcoes,
                                                 std::uint32_t taxa) {
  const auto caminho = caminho_soundfont(config, opcoes);
  // The option wins over the configuration. Both may be empty, which means an automatic choice:
  // the SoundFont if a path is known, else the simple synthesizer.
  const auto escolha = opcoes.sintetizador ? opcoes.sintetizador : config.sintetizador;
  const auto idioma = engine::idiomas::atual();
  const auto simples = [&] {
    return std::make_unique<SintetizadorSimples>(taxa, config.canal_percussao);
  };
  // An empty choice equals none of the types, so it passes this test and the next and reaches the
  // SoundFont part.
  if (escolha == TipoSintetizador::fm) {
    auto fm = tentar_fm(recursos, config, taxa);
    if (fm) return std::move(*fm);
    linha_de_erro(idioma->traduzir_com("jogo.som.fm_erro", {{"erro", fm.error()}}));
    return simples();
  }
  if (escolha == TipoSintetizador::simples) return simples();
  if (!caminho) {
    // The missing path is reported only when a SoundFont was asked for; the automatic choice falls
    // back silently.
    if (escolha == TipoSintetizador::soundfont)
      linha_de_erro(idioma->traduzir("jogo.som.sem_soundfont"));
    return simples();
  }
  // Reached by an explicit or an automatic choice, so a path that fails to load is reported in
  // both cases.
  auto sf = tentar_soundfont(*caminho, taxa);
  if (sf) {
    // Success goes to stdout and errors to stderr; the flush makes the line appear at once even
    // when the output is a pipe.
    fmt::print(stdout, "{}\n", idioma->traduzir_com("jogo.som.soundfont", {{"arquivo", *caminho}}));
    std::fflush(stdout);
    return std::move(*sf);
  }
  linha_de_erro(idioma->traduzir_com("jogo.som.soundfont_erro", {{"erro", sf.error()}}));
  return simples();
}

}  // namespace programa::sintetizador
