// References into the game's files: the input read as a data-file object, recognised and read
// as one of the four kinds, and resolved against a small synthetic installation (a bank with a
// string list and a window layout, an executable with two segments, a help file) made once and
// removed at exit. A reference anywhere inside the value is found by the loader's walk.

#include <string>
#include <string_view>
#include <vector>

#include "alvo.hpp"
#include "fixture/ajuda.hpp"
#include "fixture/instalacao.hpp"
#include "fixture/janelas.hpp"
#include "fixture/ne.hpp"
#include "json.hpp"
#include "recursos.hpp"
#include "recursos_json.hpp"

namespace {

using engine::recursos::Recursos;
using engine::recursos::Referencia;

struct Jogo {
  fixture::Instalacao inst;
  std::optional<Recursos> hub;

  Jogo() {
    const std::vector<std::string> textos{"zero", "Caf\u00e9", "dois"};
    fixture::ModeloJanela modelo;
    modelo.objetos = {
        {.nome = "janela", .retangulo = {0, 0, 100, 80}, .tipo = 0},
        {.nome = "titulo", .tipo = 5, .dados = fixture::dados_texto(5, 0, "T\u00edtulo")},
        {.nome = "latin", .tipo = 18, .dados = fixture::dados_texto_latin1("\u00e0 bient\u00f4t")},
    };
    auto objetos = fixture::objetos_janela(7, modelo);
    objetos.push_back(fixture::objeto_lista_de_textos(12, textos));
    inst.banco("SHARED", objetos);

    fixture::ExecutavelNe exe;
    engine::Bytes pecas(64, 0x5A);
    exe.segmentos = {{.dados = {'O', 'l', 0xE1, 0, 'x', 'y', 'z'}}, {.dados = pecas}};
    inst.arquivo_do_jogo("DUDORUD.EXE", fixture::escrever_ne(exe));
    inst.arquivo_do_jogo(
        "MYRKOL.HLP", fixture::escrever_hlp({{.nome = "|SYSTEM",
                                              .dados = fixture::hlp_system({.titulo = "Ajuda"})}}));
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
