#pragma once
// The game screen as a new session builds it: tela_jogo.json (with the checked virtual
// resolution's client area and position table over it), the screen description of that table at
// that size, the edit window placed on its slot, and the game screen from the game's image; and
// the edit window's starting title.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "base/base.hpp"
#include "core/interface.hpp"
#include "core/paleta.hpp"
#include "core/tela_jogo/tela_jogo.hpp"
#include "formats/save.hpp"
#include "recursos/recursos.hpp"

namespace engine::core::tela_jogo {

struct TelaMontada {
  interface::Interface interface;
  TelaJogo tela;
};

// The first failing step's error is the result.
Resultado<TelaMontada> montar(const recursos::Recursos& recursos,
                              const std::optional<paleta::ResolucaoValidada>& resolucao,
                              const formats::save::ImagemSave& imagem);

// The string list naming the game types.
inline constexpr std::uint16_t LISTA_TIPOS_DE_JOGO = 1001;

// "Myrkol - {}" with entry `tipo` of the game-type list (empty past its end).
std::string titulo_do_tipo(const recursos::Recursos& recursos, std::int64_t tipo);
// A loaded game's title: the file name of its path, empty when it has none.
std::string titulo_do_arquivo(const std::filesystem::path& caminho);

}  // namespace engine::core::tela_jogo
