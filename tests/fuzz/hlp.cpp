// Help files: the title alone, then the container, directory and the small internal files
// (|SYSTEM, |Phrases, |FONT) through the hlp readers, as the help window opens a file.

#include <string_view>

#include "alvo.hpp"
#include "formats/hlp/modelo.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine::formats;
  const Span entrada(dados, tamanho);
  (void)hlp::ler_titulo(entrada);

  auto diretorio = hlp::ler_conteiner(entrada);
  if (!diretorio) return 0;
  hlp::ArquivoHlp arquivo;
  arquivo.dados.assign(entrada.begin(), entrada.end());
  arquivo.diretorio = std::move(*diretorio);
  for (const std::string_view nome : {"|SYSTEM", "|Phrases", "|FONT", "|TOPIC", "|CONTEXT"})
    (void)arquivo.arquivo_interno(nome);
  if (auto system = arquivo.arquivo_interno("|SYSTEM")) (void)hlp::ler_system(*system);
  (void)hlp::ler_frases(arquivo);
  (void)hlp::ler_fontes(arquivo);
  return 0;
}
