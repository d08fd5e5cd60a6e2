// References into the game's files: the input read as a data-file object, recognised and read
// as one of the four kinds, and resolved against a small synthetic installation (a bank with a
// string list and a window layout, an executable with two segments, a help file) made once and
// removed at exit. A reference anywhere inside the value is found by the loader's walk.

#include <string>
#include <string_view>
#include <vector>

#include "alvo.hpp"
#include "base/json.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/referencias.hpp"
#include "recursos/json.hpp"
#include "recursos/recursos.hpp"

namespace {

using engine::recursos::Recursos;
using engine::recursos::Referencia;

struct Jogo {
  fixture::Instalacao inst;
  std::optional<Recursos> hub;

  Jogo() {
    fixture::instalar_textos_de_referencias(inst);
    auto r = inst.recursos({"SHARED"});
    if (r) hub.emplace(std::move(*r));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine;
  static const Jogo jogo;
  if (!jogo.hub) std::abort();  // the synthetic installation must open
  auto valor = json::analisar(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
  if (!valor) return 0;
  if (auto ref = Referencia::de_json(*valor); ref && *ref) {
    (void)recursos::descrever_referencia(**ref);
    (void)jogo.hub->resolver_referencia(**ref);
  }
  std::string caminho;
  auto reconhecer = [](const json::Json& objeto) { return Referencia::de_json(objeto); };
  auto resolvedor = [](const Recursos& hub, const Referencia& referencia, std::string_view c) {
    return recursos::resolver_com_caminho(hub, referencia, c);
  };
  (void)recursos::resolver_referencias(*valor, caminho, *jogo.hub, reconhecer, resolvedor);
  return 0;
}
