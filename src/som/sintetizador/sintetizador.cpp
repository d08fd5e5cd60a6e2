#include "som/sintetizador/sintetizador.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "idiomas/idiomas.hpp"
#include "som/sintetizador/simples.hpp"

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

// pending: the SoundFont adapter over a SoundFont 2 synthesizer component (open the file, load
// it, create the synthesizer, print jogo.som.soundfont); until it exists every attempt falls back.
Resultado<std::unique_ptr<Sintetizador>> tentar_soundfont(const std::string& /*caminho*/,
                                                          std::uint32_t /*taxa*/) {
  return engine::falha("SoundFont synthesizer: not built yet");
}

// pending: the FM synthesizer and its instrument bank (banco_op2, else the JSON bank, validated);
// until they exist every attempt falls back.
Resultado<std::unique_ptr<Sintetizador>> tentar_fm(const engine::recursos::Recursos& /*recursos*/,
                                                   const ConfigSom& /*config*/,
                                                   std::uint32_t /*taxa*/) {
  return engine::falha("FM synthesizer: not built yet");
}

}  // namespace

std::unique_ptr<Sintetizador> criar_sintetizador(const engine::recursos::Recursos& recursos,
                                                 const ConfigSom& config, const OpcoesSom& opcoes,
                                                 std::uint32_t taxa) {
  const auto caminho = caminho_soundfont(config, opcoes);
  const auto escolha = opcoes.sintetizador ? opcoes.sintetizador : config.sintetizador;
  const auto idioma = engine::idiomas::atual();
  const auto simples = [&] {
    return std::make_unique<SintetizadorSimples>(taxa, config.canal_percussao);
  };
  if (escolha == TipoSintetizador::fm) {
    auto fm = tentar_fm(recursos, config, taxa);
    if (fm) return std::move(*fm);
    linha_de_erro(idioma->traduzir_com("jogo.som.fm_erro", {{"erro", fm.error()}}));
    return simples();
  }
  if (escolha == TipoSintetizador::simples) return simples();
  if (!caminho) {
    if (escolha == TipoSintetizador::soundfont)
      linha_de_erro(idioma->traduzir("jogo.som.sem_soundfont"));
    return simples();
  }
  auto sf = tentar_soundfont(*caminho, taxa);
  if (sf) {
    fmt::print(stdout, "{}\n", idioma->traduzir_com("jogo.som.soundfont", {{"arquivo", *caminho}}));
    std::fflush(stdout);
    return std::move(*sf);
  }
  linha_de_erro(idioma->traduzir_com("jogo.som.soundfont_erro", {{"erro", sf.error()}}));
  return simples();
}

}  // namespace programa::sintetizador
