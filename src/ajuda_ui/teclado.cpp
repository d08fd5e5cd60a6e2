/*
 * Tries a key against one table after another until one takes it: the game's shortcuts,
 * navigation, the mod menu, the teclas_amarela keys, the cheats and last the click keys. That
 * order is the priority when a key stands in two tables. Only the click keys yield a button, which
 * the caller turns into a map click; SEM_BOTAO means either that the key was used up on the way or
 * that nobody knew it.
 */
#include "ajuda_ui/teclado.hpp"

#include <array>
#include <cstdio>
#include <string_view>

#include <fmt/format.h>

#include "core/trapacas.hpp"
#include "rules/amarela/comandos.hpp"
#include "rules/trapacas/trapacas.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/mods.hpp"

namespace programa::ajuda_ui {

namespace {

using engine::partida::AcaoPartida;
namespace jn = engine::core::janelas;
namespace pt = engine::core::partida;

// Indexed by the value of AcaoPartida, so the order must match the enum's first six values. The
// size also decides which actions atalho_do_jogo hands to executar_acao: 0 to 5 go there, 6 and up
// to its switch.
constexpr std::array<std::string_view, 6> NOMES_ACOES{
    "Pausa",           "VelocidadeLenta", "VelocidadeNormal", "VelocidadeRapida",
    "VelocidadeUltra", "AutoTrack"};

void linha(std::string_view texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

// A game shortcut of partida.json; false when the key is none.
bool atalho_do_jogo(sessao::Sessao& s, const engine::Tecla& t, const Opcoes& opcoes) {
  const auto& teclas = s.partida.config.teclas;
  // Modifiers are part of the comparison, and the first matching entry wins.
  const auto it = std::ranges::find_if(teclas, [&](const engine::partida::AtalhoPartida& a) {
    return engine::Tecla::igual({a.tecla, a.ctrl, a.shift, a.alt}, t);
  });
  if (it == teclas.end()) return false;
  const AcaoPartida acao = it->acao;
  const auto n = static_cast<std::size_t>(acao);
  if (n < NOMES_ACOES.size()) {
    s.partida.executar_acao(acao);
    linha(fmt::format("{}: {}", NOMES_ACOES[n], sessao::titulo_janela(s)));
    return true;
  }
  switch (acao) {
    case AcaoPartida::salvar:
    case AcaoPartida::salvar_como:
      sessao::salvar(s, acao == AcaoPartida::salvar_como, opcoes.salvar);
      break;
    case AcaoPartida::carregar:
      sessao::pedir_carregar(s);
      break;
    case AcaoPartida::janela_edicao:
      s.janelas.ativar(jn::kNenhuma);
      break;
    case AcaoPartida::janela_comportamento:
      s.janelas.ativar(jn::kTarefas);
      break;
    case AcaoPartida::janela_castas:
      s.janelas.ativar(jn::kCastas);
      break;
    case AcaoPartida::janela_historico:
      s.janelas.ativar(jn::kHistorico);
      break;
    // Any action without a case of its own ends here and opens the info window.
    default:
      // Restarts the info state only when the window is not open yet, so pressing the key again
      // keeps what it shows.
      if (!s.janelas.tipo_aberto(jn::kInfo)) s.info.reiniciar();
      s.janelas.ativar(jn::kInfo);
      break;
  }
  sessao::sincronizar_janelas(s);
  return true;
}

}  // namespace

std::uint8_t tecla(sessao::Sessao& s, const engine::Tecla& t, bool tab, const Opcoes& opcoes) {
  if (atalho_do_jogo(s, t, opcoes)) return SEM_BOTAO;
  if (const std::uint8_t a = s.navegacao.acao_da_tecla(t); a != engine::navegacao::ACAO_NENHUMA) {
    s.partida.rolar_mapa(static_cast<engine::navegacao::Acao>(a));
    return SEM_BOTAO;
  }
  if (sessao::menu_mod_por_tecla(s, t)) return SEM_BOTAO;
  // The tables below are searched by key name without looking at Alt, so an Alt combination has to
  // stop here.
  if (t.alt) return SEM_BOTAO;

  if (const auto* codigo =
          engine::atalhos::procurar_no_mapa(s.partida.config.teclas_amarela, t.tecla)) {
    namespace am = engine::rules::amarela;
    const std::uint32_t bandeiras =
        (t.shift ? am::MOD_SHIFT : 0u) | (t.ctrl ? am::MOD_CTRL : 0u) | (tab ? am::MOD_TAB : 0u);
    const pt::ResultadoTecla r = s.partida.tecla_amarela(*codigo, bandeiras);
    // An ignored key is not used up and goes on to the cheats and the click keys.
    if (r != pt::ResultadoTecla::Ignorada) {
      linha(fmt::format("key {} (VK 0x{:02X}): {}", t.tecla, *codigo, pt::nome_resultado_tecla(r)));
      return SEM_BOTAO;
    }
  }

  const std::uint8_t efeito = engine::core::trapacas::tecla_trapaca(s.partida, t.tecla, t.shift);
  // A value of NUM_EFEITOS or more is no effect, so the cast to the enum is made only below it.
  if (efeito < engine::rules::trapacas::NUM_EFEITOS) {
    const auto e = static_cast<engine::rules::trapacas::EfeitoTrapaca>(efeito);
    linha(fmt::format("original cheat code: {}{}", engine::rules::trapacas::nome_registro(e),
                      efeito >= 23 ? " (no equivalent in the port)" : ""));
    return SEM_BOTAO;
  }

  if (const auto* botao =
          engine::atalhos::procurar_no_mapa(s.partida.config.teclas_clique, t.tecla))
    return static_cast<std::uint8_t>(*botao);
  return SEM_BOTAO;
}

}  // namespace programa::ajuda_ui
