#pragma once
// What the launcher's controls do: the text fields by id, the actions of the controls and the
// outcome of an action for the window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace programa::launcher {

// The seven text fields, in Tab order.
enum class IdCampo : std::uint8_t { jogo, save, janela, soundfont, mods, win_ini, linha };
inline constexpr std::size_t NUMERO_DE_CAMPOS = 7;

inline constexpr std::size_t indice(IdCampo c) {
  return static_cast<std::size_t>(c);
}

// An action with its payload: a field id, a start choice, an index into a table, a scale value,
// or none. Two actions are equal when tag and payload are.
struct AcaoLauncher {
  enum class Tipo : std::uint8_t {
    Procurar,
    Focar,
    Inicio,
    Tipo,
    Resolucao,
    Escala,
    Moldura,
    Perfil,
    Som,
    Sintetizador,
    PastaMods,
    AlternarMod,
    Preferencias,
    Velocidades,
    SemFoco,
    MostrarLauncher,
    TrocarIdioma,
    Jogar,
    Salvar,
    Sair,
  };
  Tipo tipo = Tipo::Sair;
  std::optional<std::uint32_t> valor;
  friend bool operator==(const AcaoLauncher&, const AcaoLauncher&) = default;

  static AcaoLauncher de(Tipo tipo, std::optional<std::uint32_t> valor = std::nullopt) {
    return {tipo, valor};
  }
  static AcaoLauncher de_campo(Tipo tipo, IdCampo campo) {
    return {tipo, static_cast<std::uint32_t>(campo)};
  }
  IdCampo campo() const { return static_cast<IdCampo>(valor.value_or(0)); }
};

// Stay, close (the program ends), or play with the game's argument words.
struct ResultadoAcao {
  enum class Tipo : std::uint8_t { Continuar, Sair, Jogar };
  Tipo tipo = Tipo::Continuar;
  std::vector<std::string> palavras;
  friend bool operator==(const ResultadoAcao&, const ResultadoAcao&) = default;

  static ResultadoAcao continuar() { return {}; }
  static ResultadoAcao sair() { return {Tipo::Sair, {}}; }
  static ResultadoAcao jogar(std::vector<std::string> palavras) {
    return {Tipo::Jogar, std::move(palavras)};
  }
};

}  // namespace programa::launcher
