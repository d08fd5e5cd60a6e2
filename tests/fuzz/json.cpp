// The JSON text readers: the strict reader of built-in tables (with a value's place looked up as
// its errors do) and the data files' reader.

#include <string_view>

#include "alvo.hpp"
#include "base/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine;
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  if (auto doc = json::analisar_texto(texto)) (void)doc->localizar(json::ErroLeitura("fuzz"));
  (void)json::analisar(texto);
  return 0;
}
