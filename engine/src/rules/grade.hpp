#pragma once
// The byte grid behind every map of the simulation: terrain, occupants, exits and scents. Cell
// (x, y) is byte x × colunas + y, so one x value (a column of the picture) is contiguous.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/base.hpp"

namespace engine::rules::grade {

class Grade {
 public:
  // An empty 0×0 grid; every access to it falls outside.
  Grade() = default;

  // A grid of linhas × colunas zero bytes.
  static Grade zerada(std::size_t linhas, std::size_t colunas);

  // Takes the bytes as the cells; fails with "{}×{} grid with {} bytes" when their number is not
  // linhas × colunas.
  static Resultado<Grade> de_bytes(std::size_t linhas, std::size_t colunas, Bytes dados);

  // The byte of cell (x, y), or nothing outside the rectangle.
  std::optional<std::uint8_t> ler(std::int32_t x, std::int32_t y) const {
    if (!dentro(x, y)) return std::nullopt;
    return dados_[indice(x, y)];
  }

  // Stores v in cell (x, y); a cell outside the rectangle is silently left alone.
  void escrever(std::int32_t x, std::int32_t y, std::uint8_t v) {
    if (dentro(x, y)) dados_[indice(x, y)] = v;
  }

  bool dentro(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && static_cast<std::size_t>(x) < linhas_ &&
           static_cast<std::size_t>(y) < colunas_;
  }

  // Number of x values (128 for the yard, 64 for a nest and a scent map).
  std::size_t linhas() const { return linhas_; }
  // Number of y values (64 for the yard and the nests, 32 for a scent map).
  std::size_t colunas() const { return colunas_; }

  // All cells in cell order; the span never changes length, so the invariant holds.
  std::span<const std::uint8_t> dados() const { return dados_; }
  std::span<std::uint8_t> dados() { return dados_; }

  friend bool operator==(const Grade&, const Grade&) = default;

 private:
  Grade(std::size_t linhas, std::size_t colunas, Bytes dados)
      : dados_(std::move(dados)), linhas_(linhas), colunas_(colunas) {}

  std::size_t indice(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * colunas_ + static_cast<std::size_t>(y);
  }

  Bytes dados_;
  std::size_t linhas_ = 0;
  std::size_t colunas_ = 0;
};

}  // namespace engine::rules::grade
