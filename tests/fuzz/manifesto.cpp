// Mod manifests: the input read as one mod.json, then cut at its zero bytes into up to four
// mod.json files of a temporary mods folder that the hub's mod listing reads and orders (the
// folder is made once and removed at exit) and the launcher's mod list reads.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "alvo.hpp"
#include "fixture/pasta_temporaria.hpp"
#include "recursos/recursos.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  namespace fs = std::filesystem;
  static const fixture::PastaTemporaria pasta("myrkol-fuzz-mods");
  const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
  (void)engine::recursos::ler_manifesto(texto);

  std::error_code ec;
  for (const auto& entrada : fs::directory_iterator(pasta.caminho(), ec))
    fs::remove_all(entrada, ec);
  std::size_t inicio = 0;
  for (int i = 0; i < 4 && inicio <= texto.size(); ++i) {
    const std::size_t fim =
        i == 3 ? texto.size() : std::min(texto.find('\0', inicio), texto.size());
    fixture::gravar(pasta.caminho() / ("m" + std::to_string(i)) / "mod.json",
                    texto.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  const std::vector<std::string> desligados{"desligado"};
  (void)engine::recursos::listar_mods(pasta.caminho(), desligados);
  std::vector<engine::mods::EntradaListada> entradas;
  for (const auto& entrada : fs::directory_iterator(pasta.caminho(), ec))
    entradas.emplace_back(entrada.path());
  (void)engine::mods::listar_pasta(entradas);
  return 0;
}
