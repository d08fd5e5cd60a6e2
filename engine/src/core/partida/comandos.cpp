// The player's commands: session command codes (also the user buttons' functions), the key
// actions of partida.json, the mating-flight button, mod menu items and the user buttons'
// functions and states.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/partida/partida.hpp"
#include "rules/misterio.hpp"
#include "rules/quintal/quintal.hpp"

namespace engine::core::partida {

namespace {

using ::engine::partida::AcaoPartida;
using ::engine::partida::BotoesUsuario;

// Indices into OptionStates.
constexpr std::size_t AUTO_TRACK = 0;
constexpr std::size_t MUSICA = 1;
constexpr std::size_t EFEITOS = 2;
constexpr std::size_t EVENTOS = 3;
constexpr std::size_t MENSAGENS = 4;
constexpr std::size_t SILLY = 5;

// The option a command code inverts.
std::optional<std::size_t> opcao_do_comando(std::uint16_t codigo) {
  // The codes don't follow the order of the indices: 10 gives SILLY (5) and 11 gives AUTO_TRACK
  // (0), so no arithmetic can replace this table. No value means that the code inverts no option,
  // which sends executar_comando on to its own switch.
  switch (codigo) {
    case 7:
      return MUSICA;
    case 9:
      return EFEITOS;
    case 10:
      return SILLY;
    case 11:
      return AUTO_TRACK;
    case 12:
      return EVENTOS;
    case 13:
      return MENSAGENS;
    default:
      return std::nullopt;
  }
}

// Any value but 0 counts as on. A stored 5 becomes 0 and the next call makes it 1, so the option
// holds 0 or 1 from the first inversion on.
void inverter(std::int16_t& opcao) {
  opcao = opcao == 0 ? 1 : 0;
}

// The index of `nome` among a set's objects.
std::optional<std::size_t> indice_em(const BotoesUsuario& b, std::string_view nome) {
  // With a name listed twice the first position wins.
  for (std::size_t i = 0; i < b.objetos.size(); ++i)
    if (b.objetos[i] == nome) return i;
  return std::nullopt;
}

}  // namespace

// Option codes are answered first, and the switch sees the rest. Code 14 and unknown codes return
// from inside the switch, so they change nothing and ask for no redraw.
ResultadoComando Partida::executar_comando(std::uint16_t codigo) {
  if (const auto opcao = opcao_do_comando(codigo)) {
    inverter(estado.OptionStates[*opcao]);
  } else {
    switch (codigo) {
      case 4:
        sessao.mini_mapa = !sessao.mini_mapa;
        break;
      case 5:
        executar_acao(AcaoPartida::pausa);
        break;
      // The speed goes round 0, 1, 2, 3 and back to 0. Any other value just gains one: -1 becomes
      // 0, and 32767 becomes -32768.
      case 6: {
        // 16-bit wrap-around for a speed read from outside.
        estado.GameSpeed =
            estado.GameSpeed == 3
                ? std::int16_t{0}
                : static_cast<std::int16_t>(static_cast<std::uint16_t>(estado.GameSpeed + 1));
        const auto& textos = avisos.config.faixa.velocidade;
        // The sign is tested before the cast, since a negative speed would turn into a huge index.
        // A speed without a text still takes effect, only without the banner.
        if (estado.GameSpeed >= 0 && static_cast<std::size_t>(estado.GameSpeed) < textos.size())
          escrever_faixa(textos[static_cast<std::size_t>(estado.GameSpeed)],
                         avisos.config.faixa.duracao_botao);
        break;
      }
      case 8: {
        // The view goes into the state before the rule runs, and the events are moved to the
        // pending list before that list is processed; in the other order they would wait for a
        // later pass.
        escrever_vista_no_estado();
        rules::misterio::sortear(estado, regras, tabelas_amarela());
        mover_eventos_para_pendencias();
        processar_pendencias();
        break;
      }
      case 14:
        // Leaving is up to the caller: nothing in the game is changed here.
        return ResultadoComando::sair;
      case 15:
        centrar_na_amarela();
        break;
      default:
        return ResultadoComando::nao_e_comando;
    }
  }
  tela.redesenhar = true;
  return ResultadoComando::feito;
}

void Partida::executar_acao(AcaoPartida acao) {
  switch (acao) {
    case AcaoPartida::pausa:
      // Only the exact value 1 asks to resume; 0 or any other value asks for a pause.
      definir_pausa(estado.GamePaused != 1);
      break;
    case AcaoPartida::velocidade_lenta:
    case AcaoPartida::velocidade_normal:
    case AcaoPartida::velocidade_rapida:
    case AcaoPartida::velocidade_ultra:
      // The speed is the enumerator's number less one, so the numbering of AcaoPartida is part of
      // the rule: renumbering these four actions would change the speeds they set.
      estado.GameSpeed = static_cast<std::int16_t>(static_cast<std::int16_t>(acao) - 1);
      break;
    case AcaoPartida::auto_track:
      inverter(estado.OptionStates[AUTO_TRACK]);
      break;
    default:  // the session's own actions
      break;
  }
  tela.redesenhar = true;
}

// Events are delivered whether or not the flight was armed, so anything the rule pushes while
// refusing gets out too.
bool Partida::armar_revoada() {
  const bool armada = rules::quintal::armar_revoada(estado, regras.quintal_tabelas);
  entregar_eventos();
  return armada;
}

void Partida::executar_menu_mod(std::string_view nome, std::uint64_t item) {
  // Without scripts there is no menu to call, and the state is left untouched, its stored view
  // included.
  if (!mods.scripts) return;
  escrever_vista_no_estado();
  chamar_menu_mod(nome, item);
  entregar_eventos();
}

std::optional<std::uint16_t> Partida::funcao_botao_usuario(std::string_view nome) const {
  const auto funcao = [](const std::vector<std::uint16_t>& funcoes,
                         std::size_t i) -> std::optional<std::uint16_t> {
    // The function list may be shorter than the set's object list; a button beyond its end has no
    // function.
    if (i < funcoes.size()) return funcoes[i];
    return std::nullopt;
  };
  // A name found in the first set is answered there, even without a function.
  if (const auto i = indice_em(config.botoes_usuario, nome))
    return funcao(comandos.funcoes_botoes, *i);
  if (config.botoes_usuario_quintal) {
    if (const auto i = indice_em(*config.botoes_usuario_quintal, nome))
      return funcao(comandos.funcoes_botoes_quintal, *i);
  }
  return std::nullopt;
}

// The position found in one set can index both function lists. A name at position 2 of the first
// set changes entry 2 of both lists, or only of the first with `so_neste_conjunto`. The yard set
// is searched only when the first lacks the name, and an unknown name changes nothing.
void Partida::marcar_botao_usuario(std::string_view nome, std::uint16_t codigo,
                                   bool so_neste_conjunto) {
  std::optional<std::size_t> i = indice_em(config.botoes_usuario, nome);
  bool no_quintal = false;
  if (!i && config.botoes_usuario_quintal) {
    i = indice_em(*config.botoes_usuario_quintal, nome);
    no_quintal = i.has_value();
  }
  if (!i) return;
  const auto gravar = [&](std::vector<std::uint16_t>& funcoes) {
    // The two lists may differ in length, so a position valid in one is skipped in the other if it
    // lies past the end.
    if (*i < funcoes.size()) funcoes[*i] = codigo;
  };
  if (!so_neste_conjunto || !no_quintal) gravar(comandos.funcoes_botoes);
  if (!so_neste_conjunto || no_quintal) gravar(comandos.funcoes_botoes_quintal);
  tela.redesenhar = true;
}

std::vector<EstadoBotao> Partida::estados_botoes_usuario() const {
  // 1 is on, 0 is off, and 2 marks a code that has no on or off state, such as 6 (speed) or 8.
  const auto estado_do_codigo = [this](std::uint16_t codigo) -> std::uint8_t {
    const auto ligado = [](bool b) -> std::uint8_t { return b ? 1 : 0; };
    if (const auto opcao = opcao_do_comando(codigo))
      return ligado(estado.OptionStates[*opcao] != 0);
    if (codigo == 4) return ligado(sessao.mini_mapa);
    if (codigo == 5) return ligado(estado.GamePaused != 0);
    return 2;
  };
  std::vector<EstadoBotao> r;
  const auto listar = [&](const BotoesUsuario& b, const std::vector<std::uint16_t>& funcoes) {
    // Only buttons with both a name and a function are listed.
    const std::size_t n = std::min(b.objetos.size(), funcoes.size());
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint16_t c = funcoes[i];
      // The command code is the offset from the set's base bitmaps: with a base of 300, code 7
      // shows bitmap 307. The sum is cut to 16 bits.
      r.push_back({b.objetos[i],
                   {static_cast<std::uint16_t>(b.bitmap_selecionado + c),
                    static_cast<std::uint16_t>(b.bitmap_normal + c)},
                   estado_do_codigo(c)});
    }
  };
  listar(config.botoes_usuario, comandos.funcoes_botoes);
  if (config.botoes_usuario_quintal)
    listar(*config.botoes_usuario_quintal, comandos.funcoes_botoes_quintal);
  return r;
}

}  // namespace engine::core::partida
