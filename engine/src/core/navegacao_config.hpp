#pragma once
// navegacao.json: the keys that scroll the edit view or change its plane, the status strip's
// navigation buttons and its other two buttons, the repeat of a held line key or button, and
// where a loaded game's view starts. Read once by the session and never changed.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "atalhos/atalhos.hpp"
#include "base/base.hpp"
#include "base/json_tipos.hpp"
#include "navegacao.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::navegacao {

using ::engine::navegacao::Acao;
using ::engine::navegacao::PosicaoVista;

inline constexpr std::string_view ARQUIVO_NAVEGACAO = "navegacao.json";

// The timing of a held line-scroll key or button.
struct ConfigRepeticao {
  std::uint32_t atraso_ms = 0;     // from the press to the first repeat
  std::uint32_t intervalo_ms = 0;  // between later repeats; 0 counts as 1

  static Resultado<ConfigRepeticao> ler_json(const json::Json& valor);
  friend bool operator==(const ConfigRepeticao&, const ConfigRepeticao&) = default;
};

// A navigation key: the key with its modifiers, and its action.
struct Atalho {
  std::string tecla;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  Acao acao = Acao::linha_acima;
  friend bool operator==(const Atalho&, const Atalho&) = default;
};

// The strip's other buttons: the spider's and the status window's.
enum class BotaoFaixa : std::uint8_t { aranha = 0, status = 1 };

struct ConfigNavegacao {
  PosicaoVista posicao_inicial = PosicaoVista::salva;
  std::vector<Atalho> teclas;                // matched in list order
  std::map<std::string, Acao> botoes_faixa;  // strip object -> action
  ConfigRepeticao repeticao;
  std::map<std::string, BotaoFaixa> botoes_faixa_outros;  // absent: none

  static Resultado<ConfigNavegacao> ler_json(const json::Json& valor);
  // Through the data loader with the mods merged; an error reads "{description}: {message}".
  static Resultado<ConfigNavegacao> carregar(const recursos::Recursos& recursos);
  // The action of the first key equal to `tecla` (name ignoring ASCII case, the three flags
  // equal); ACAO_NENHUMA when none is.
  std::uint8_t acao_da_tecla(const Tecla& tecla) const;
  friend bool operator==(const ConfigNavegacao&, const ConfigNavegacao&) = default;
};

}  // namespace engine::core::navegacao
