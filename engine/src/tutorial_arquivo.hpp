#pragma once
// tutorial_arquivo.json: the file name that stands for the tutorial, its window title and the
// values the tutorial's generation applies (colonies per yard patch, speed, health warning).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "base/json_tipos.hpp"

namespace engine::recursos {
class Recursos;
}

namespace engine::tutorial_arquivo {

inline constexpr std::string_view ARQUIVO_TUTORIAL = "tutorial_arquivo.json";

struct ConfigTutorialArquivo {
  std::string nome;    // compared with a chosen file name, ASCII case ignored
  std::string titulo;  // the edit window's title
  // [a, b, black, red]: patch a × 16 + b (192 and above skipped) gets black × 32 and red × 32.
  std::vector<std::array<std::uint8_t, 4>> patches;
  std::int16_t velocidade = 0;   // GameSpeed
  std::int16_t aviso_saude = 0;  // BlkWarnHealth
  friend bool operator==(const ConfigTutorialArquivo&, const ConfigTutorialArquivo&) = default;

  static Resultado<ConfigTutorialArquivo> ler_json(const json::Json& valor);
};

// The data file `nome` ("tutorial_arquivo.json") through the data-file loader; a reading error
// reads "<description>: <message>".
Resultado<ConfigTutorialArquivo> carregar_config(const recursos::Recursos& recursos,
                                                 std::string_view nome);

}  // namespace engine::tutorial_arquivo
