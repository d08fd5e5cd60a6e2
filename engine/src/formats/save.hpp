#pragma once
// Saved games: a flat image of the original game's variables, one named block after another, with
// no header. Where each block lies comes from the layout file, not from the program: the layout
// lists the blocks in image order with their element counts and sizes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/base.hpp"

namespace engine::formats::save {

// ---------------------------------------------------------------------------------------------
// Layout

struct BlocoLayout {
  std::string simbolo;  // the original's variable name, compared exactly
  std::uint64_t count = 0;
  std::uint64_t tamanho = 0;            // bytes per element
  std::optional<std::string> endereco;  // kept, never used
  friend bool operator==(const BlocoLayout&, const BlocoLayout&) = default;
};

struct LayoutSave {
  std::uint64_t total_bytes = 0;
  std::vector<BlocoLayout> blocos;  // in image order
  friend bool operator==(const LayoutSave&, const LayoutSave&) = default;
};

// Above this (16 MiB, some 340 times a saved game) a layout is refused, so that a damaged or
// hostile layout cannot ask for images and ant lists of any size.
inline constexpr std::uint64_t LIMITE_TOTAL_BYTES = std::uint64_t{1} << 24;

// Parses the text as a LayoutSave and checks it.
Resultado<LayoutSave> analisar_layout(std::string_view texto);
// Reads the UTF-8 file at `caminho` and parses it; every failure starts with the path.
Resultado<LayoutSave> ler_layout(const std::filesystem::path& caminho);
// No symbol twice; the blocks add up to total_bytes (which stays within LIMITE_TOTAL_BYTES).
Resultado<void> validar_layout(const LayoutSave& layout);

// ---------------------------------------------------------------------------------------------
// Ant lists in the image: list A the yard, B the black nest, R the red nest; five byte columns
// `<L>list<C>` (C = X, Y, M, T, S) and the count in use `ListIndex<L>`.

enum class Lista : std::uint8_t { A = 0, B = 1, R = 2 };

inline constexpr std::array<Lista, 3> LISTAS{Lista::A, Lista::B, Lista::R};
inline constexpr std::array<char, 5> COLUNAS{'X', 'Y', 'M', 'T', 'S'};

constexpr char letra(Lista lista) {
  switch (lista) {
    case Lista::A:
      return 'A';
    case Lista::B:
      return 'B';
    case Lista::R:
      return 'R';
  }
  return '?';
}

// "ListIndex" followed by the list's letter.
std::string nome_indice_lista(Lista lista);
// The list's letter, "list" and the column letter ("AlistX").
std::string nome_coluna_lista(Lista lista, char coluna);

// One slot of an ant list, as stored (the five column bytes) and as the state holds it. T = 0
// marks a free slot whatever the other bytes say.
struct EntradaFormiga {
  std::uint8_t X = 0;  // column
  std::uint8_t Y = 0;  // row
  std::uint8_t M = 0;  // mode
  std::uint8_t T = 0;  // type: bits 0-2 direction, 3-6 group, 7 red
  std::uint8_t S = 0;  // working byte of the current mode
  friend bool operator==(const EntradaFormiga&, const EntradaFormiga&) = default;
};

// The yellow ant's values that the life layers and the game screen read straight from an image.
struct ValoresAmarela {
  std::int16_t MeMode = 0;
  std::int16_t MePlane = 0;
  std::int16_t MeLocX = 0;
  std::int16_t MeLocY = 0;
  std::int16_t MeType = 0;
  std::int16_t MeDir = 0;
  std::int16_t MeEgg = 0;
  std::int16_t MeBase = 0;
  friend bool operator==(const ValoresAmarela&, const ValoresAmarela&) = default;
};

// ---------------------------------------------------------------------------------------------
// The image

struct EntradaBloco {
  std::string simbolo;
  std::size_t inicio = 0;   // offset of the block's first byte
  std::size_t tamanho = 0;  // count × tamanho of the layout
  friend bool operator==(const EntradaBloco&, const EntradaBloco&) = default;
};

class ImagemSave {
 public:
  // Checks the layout, then takes exactly total_bytes bytes.
  static Resultado<ImagemSave> nova(const LayoutSave& layout, Bytes bytes);

  // The block's bytes, or none when the layout has no such symbol.
  std::optional<std::span<const std::uint8_t>> bloco(std::string_view simbolo) const;
  std::optional<std::span<std::uint8_t>> bloco_mut(std::string_view simbolo);

  // A 2-byte (4-byte) block as a signed little-endian value.
  Resultado<std::int16_t> ler_i16(std::string_view simbolo) const;
  Resultado<std::int32_t> ler_i32(std::string_view simbolo) const;

  // The list's X column; its length is the list's number of slots.
  Resultado<std::span<const std::uint8_t>> ler_coluna_lista(Lista lista) const;
  Resultado<std::size_t> capacidade_lista(Lista lista) const;
  // Byte `slot` of the column `<L>list<C>`, which must hold `capacidade` bytes.
  Resultado<std::uint8_t> ler_indice_lista(Lista lista, char coluna, std::size_t capacidade,
                                           std::size_t slot) const;
  // The five bytes of one slot; the slot must lie below the list's capacity.
  Resultado<EntradaFormiga> ler_lista_formigas(Lista lista, std::size_t slot) const;
  // MeMode, MePlane, MeLocX, MeLocY, MeType, MeDir, MeEgg and MeBase, in this order.
  Resultado<ValoresAmarela> ler_amarela() const;

  std::span<const std::uint8_t> bytes() const { return bytes_; }
  const std::vector<EntradaBloco>& blocos() const { return blocos_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  const EntradaBloco* procurar(std::string_view simbolo) const;

  Bytes bytes_;
  std::vector<EntradaBloco> blocos_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> indice_;
};

// ---------------------------------------------------------------------------------------------
// Files

// The file's image; failures start with the path.
Resultado<ImagemSave> ler_arquivo(const LayoutSave& layout, const std::filesystem::path& caminho);

// The system call that writes to an open file; a parameter so that a failing write can be staged.
using FuncaoEscrita = engine::FuncaoEscrita;

// Writes the image as the file through the atomic writer (`engine::gravar_atomico`): the previous
// save is never destroyed, and a failure gives the path and the system's error text.
Resultado<void> gravar_arquivo(const ImagemSave& imagem, const std::filesystem::path& caminho,
                               FuncaoEscrita escrever = nullptr);

}  // namespace engine::formats::save
