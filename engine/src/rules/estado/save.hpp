#pragma once
// The mapping between the state and a saved game: one table of rows (symbol, state member,
// element kind, count), walked one way to load and the other way to save, so that the two
// directions cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.hpp"
#include "formats/save.hpp"
#include "rules/estado/estado.hpp"

namespace engine::rules::estado {

enum class Elemento : std::uint8_t {
  byte,
  i16,
  u16,
  i32,
  u32,
  grade,   // a whole grid, its bytes in cell order
  coluna,  // one byte column of an ant list, one byte per slot
};

// Bytes per element; grids and list columns count in bytes.
constexpr std::size_t largura(Elemento e) {
  switch (e) {
    case Elemento::i16:
    case Elemento::u16:
      return 2;
    case Elemento::i32:
    case Elemento::u32:
      return 4;
    default:
      return 1;
  }
}

// One row of the mapping.
struct CampoSave {
  std::string_view simbolo;
  Elemento elemento;
  std::size_t contagem;  // elements of a fixed field; 0 where the state's size decides
  // A yard variable: loading reads these before the game variables, saving writes them after.
  bool quintal;
  // The X column of a list: on load its length sets the list's capacity.
  bool capacidade;
  // Bytes the block must hold for this state.
  std::size_t (*tamanho)(const Estado&);
  // Copy the block into the state and the state into the block; the block has the size above
  // (or, for a capacity column being loaded, any size).
  void (*ler)(Estado&, std::span<const std::uint8_t>);
  void (*gravar)(const Estado&, std::span<std::uint8_t>);
};

// Every mapped block, in the order a save writes them (307 rows).
std::span<const CampoSave> campos_save();

// A loaded state and the life layers' warnings, in the order they arose.
struct EstadoCarregado {
  Estado estado;
  std::vector<std::string> avisos;
};

// Estado::carregar with the warnings kept for the log.
Resultado<EstadoCarregado> carregar_com_avisos(const formats::save::ImagemSave& imagem);

}  // namespace engine::rules::estado
