/*
 * Builds a new session from a chosen file while the running one stays untouched, so a failure at
 * any step leaves the caller with the old game. `carregar_jogo` compares the path's last component
 * with the tutorial's configured name, fills an `InicioSessao` for one of the two kinds of start,
 * has `sessao::nova` build the session, and only then carries over the frame, windows and options.
 */
#include "ajuda_ui/carregar.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include <fmt/format.h>

#include "tutorial_arquivo.hpp"

namespace programa::ajuda_ui {

namespace {

// Flushed on each line, so the log is complete up to this point even if the load then stops the
// program.
void linha(const std::string& texto) {
  fmt::print(stdout, "{}\n", texto);
  std::fflush(stdout);
}

// A type outside 0 to 3, such as -1 or 4, is named "Tutorial".
std::string_view nome_do_tipo(std::int16_t tipo) {
  static constexpr std::array<std::string_view, 4> NOMES{"Tutorial", "Rapido", "Completo",
                                                         "Experimental"};
  return tipo >= 0 && tipo < 4 ? NOMES[static_cast<std::size_t>(tipo)] : NOMES[0];
}

// Folds A to Z only; other bytes, including those of accented UTF-8 letters, must match exactly.
bool iguais_sem_caixa(std::string_view a, std::string_view b) {
  const auto minuscula = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return std::ranges::equal(a, b, [&](char x, char y) { return minuscula(x) == minuscula(y); });
}

}  // namespace

// "saves/a/" gives "a"; "C:/" loses its slash and, as a bare drive, gives none. The result is a
// view into `caminho` and must not outlive that text.
std::optional<std::string_view> ultimo_componente(std::string_view caminho) {
  while (!caminho.empty() && caminho.back() == '/') caminho.remove_suffix(1);
  const auto barra = caminho.rfind('/');
  const std::string_view nome = barra == std::string_view::npos ? caminho : caminho.substr(barra + 1);
  if (nome.empty() || nome == "..") return std::nullopt;
  // A drive alone ("C:") names no file.
  if (barra == std::string_view::npos && nome.size() == 2 && nome[1] == ':') return std::nullopt;
  return nome;
}

// For 100.250 seconds after the epoch the sum is 100250, and its low 16 bits are 34714.
std::uint16_t palavra_do_relogio(std::chrono::system_clock::time_point agora) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch());
  if (ms.count() < 0) return 0;
  const auto total = static_cast<std::uint64_t>(ms.count());
  const auto segundos = static_cast<std::uint32_t>(total / 1000);
  return static_cast<std::uint16_t>(std::uint64_t{segundos} * 1000 + total % 1000);
}

engine::Resultado<sessao::Sessao> carregar_jogo(const sessao::Sessao& s, const std::string& caminho,
                                                const Opcoes& opcoes,
                                                std::chrono::system_clock::time_point agora) {
  const auto& estado = s.partida.estado;
  linha(fmt::format("Load: {} (session R, type {})", caminho, nome_do_tipo(estado.CurGameType)));
  namespace ta = engine::tutorial_arquivo;
  // Read for every load, since the tutorial's file name comes from it; if it fails, ordinary files
  // do not load either.
  auto tutorial = ta::carregar_config(s.hub(), ta::ARQUIVO_TUTORIAL);
  if (!tutorial) return engine::falha(std::move(tutorial.error()));

  sessao::InicioSessao inicio;
  const auto nome = ultimo_componente(caminho);
  // Only the last component counts, so a file of that name in any folder starts the tutorial.
  const bool e_tutorial = nome && iguais_sem_caixa(*nome, tutorial->nome);
  if (e_tutorial) {
    const std::uint16_t palavra = palavra_do_relogio(agora);
    linha(fmt::format("Load: {} is the tutorial: _GenerateTutorial", caminho));
    inicio.tipo = sessao::TipoInicio::Tutorial;
    inicio.palavra16 = palavra;
    // Points into the running session, which outlives the call to `sessao::nova` below.
    inicio.existente = &estado;
  } else {
    inicio.tipo = sessao::TipoInicio::Carregar;
    // Narrowed to a byte only within 0 to 3; other values become 0.
    inicio.tipo_jogo =
        estado.CurGameType >= 0 && estado.CurGameType <= 3
            ? static_cast<std::uint8_t>(estado.CurGameType)
            : std::uint8_t{0};
    // An ordinary load starts from the running game's two seeds, not from the clock.
    inicio.palavra16 = estado.semente_srand1;
    inicio.semente = estado.semente_rrand;
    inicio.caminho = caminho;
  }
  auto nova = sessao::nova(s.hub(), opcoes.dados, inicio, s.paleta, opcoes.resolucao_validada);
  if (!nova) return engine::falha(std::move(nova.error()));
  nova->moldura_principal = s.moldura_principal;
  sessao::herdar_janelas(*nova, s);
  // An ordinary load keeps the file's own option states; the tutorial takes the player's.
  sessao::herdar_opcoes(nova->partida, s.partida, !e_tutorial);
  return nova;
}

}  // namespace programa::ajuda_ui
