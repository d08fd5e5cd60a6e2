#pragma once
// The player's options kept between runs (preferencias.json), their one-time import from the
// [Myrkol] section of WIN.INI, and the help window placement WIN.INI gives.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.hpp"

namespace programa::preferencias {

namespace fs = std::filesystem;

inline constexpr std::string_view ARQUIVO = "preferencias.json";

// The six OptionStates switches: AutoTrack, music, effects, events, messages, silly.
using Chaves = std::array<std::int16_t, 6>;
using Codigos = std::vector<std::uint16_t>;

// Every field may be absent: absent keeps what the running game has.
struct Preferencias {
  std::optional<bool> auto_track;
  std::optional<bool> musica;
  std::optional<bool> efeitos;
  std::optional<bool> eventos;
  std::optional<bool> mensagens;
  std::optional<bool> silly;
  std::optional<Codigos> botoes_faixa;
  std::optional<Codigos> botoes_quintal;
  friend bool operator==(const Preferencias&, const Preferencias&) = default;

  // The record to save from the running game.
  static Preferencias nova(const Chaves& chaves, const Codigos& faixa, const Codigos& quintal);
};

// Help window x, y, width, height.
using PosicaoAjuda = std::array<std::int16_t, 4>;
using SecaoIni = std::vector<std::pair<std::string, std::string>>;

// preferencias.json in the user data folder; none (after a line on standard error) without one.
std::optional<fs::path> caminho();
// The file's record; the default when it cannot be read, and also (after a line on standard
// error) when it is invalid.
Preferencias ler(const fs::path& caminho);
// The exact text of the file.
std::string texto(const Preferencias& preferencias);
engine::Resultado<void> gravar(const Preferencias& preferencias, const fs::path& caminho);

// The running game's switches and codes with the record laid over them. A loaded game keeps
// its own switches; code lists are copied over the start of the game's lists.
void aplicar(const Preferencias& preferencias, bool carregado, Chaves& chaves, Codigos& faixa,
             Codigos& quintal);

Preferencias ler_win_ini(std::string_view texto, const Chaves& chaves, const Codigos& faixa,
                         const Codigos& quintal);
// WINDOWS/WIN.INI (any letter case) in the game folder, its parent or its grandparent.
std::optional<fs::path> achar_win_ini(const fs::path& pasta_do_jogo);
std::optional<PosicaoAjuda> posicao_ajuda(std::string_view texto);
SecaoIni secao_ini(std::string_view texto, std::string_view secao);
std::uint16_t inteiro_ini(std::string_view valor);
std::optional<fs::path> achar_entrada(const fs::path& pasta, std::string_view nome);

}  // namespace programa::preferencias
