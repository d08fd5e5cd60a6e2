// The launcher's settings file and its edited command line. The input read as launcher.json:
// settings that read are written and must read back unchanged. The input read as a typed command
// line: settings that read are turned into their line again, which must read back the same.

#include <cstdlib>
#include <string_view>

#include "alvo.hpp"
#include "idiomas/idiomas.hpp"
#include "launcher/config.hpp"
#include "launcher/linha.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  namespace lc = programa::launcher;
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  if (const auto config = lc::ler_texto_config(texto)) {
    const auto de_novo = lc::ler_texto_config(lc::texto_config(*config));
    if (!de_novo || !(*de_novo == *config)) std::abort();
  }
  static const auto ingles = engine::idiomas::Idioma::ingles();
  const auto palavras = lc::dividir_linha(texto, *ingles);
  if (!palavras) return 0;
  const lc::ConfigLauncher atual;
  const auto config = lc::ler_linha_de_comando(atual, *palavras, *ingles);
  if (!config) return 0;
  const auto linha = lc::juntar_linha_de_comando(lc::config_para_argumentos(*config));
  const auto outras = lc::dividir_linha(linha, *ingles);
  if (!outras) std::abort();
  const auto de_novo = lc::ler_linha_de_comando(atual, *outras, *ingles);
  if (!de_novo || !(*de_novo == *config)) std::abort();
  return 0;
}
