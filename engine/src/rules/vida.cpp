/*
 * Turns a save image into three byte grids of sprite codes, one for the yard and one for each
 * nest. construir lays the ant lists in the order of LISTAS and marks the yellow ant last, so its
 * codes overwrite whatever a list left in the same cell. Warnings gather in one vector passed
 * through the steps and never stop the build. A failed read from the image ends it, and the layers
 * laid so far are dropped.
 */
#include "rules/vida.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include <fmt/format.h>

namespace engine::rules::vida {

namespace {

using formats::save::ImagemSave;
using formats::save::Lista;

// The built-in direction steps: 0 up, then clockwise.
constexpr std::array<int, 8> DX8{0, 1, 1, 1, 0, -1, -1, -1};
constexpr std::array<int, 8> DY8{-1, -1, 0, 1, 1, 1, 0, -1};

// Byte of cell (x, y) of a layer, for coordinates already inside it.
constexpr std::size_t celula(int x, int y) {
  // Cell (2, 5) is byte 2 × 64 + 5 = 133. A y of 64 would land on the next column's first cell, so
  // each axis needs its own bounds check beforehand.
  return static_cast<std::size_t>(x) * ALTURA + static_cast<std::size_t>(y);
}

constexpr std::size_t largura(Lista lista) {
  return lista == Lista::A ? LARGURA_QUINTAL : LARGURA_NINHO;
}

Bytes& camada(Vida& vida, Lista lista) {
  switch (lista) {
    case Lista::A:
      return vida.superficie;
    case Lista::B:
      return vida.ninho_preto;
    case Lista::R:
      break;
  }
  return vida.ninho_vermelho;
}

// Lays one list's slots count - 1 .. 0 into its layer.
Resultado<void> deitar_lista(const ImagemSave& imagem, Lista lista, Vida& vida,
                             std::vector<std::string>& avisos) {
  const char L = formats::save::letra(lista);
  auto indice = imagem.ler_i16(formats::save::nome_indice_lista(lista));
  if (!indice) return std::unexpected(std::move(indice.error()));
  auto capacidade = imagem.capacidade_lista(lista);
  if (!capacidade) return std::unexpected(std::move(capacidade.error()));
  const std::int16_t I = *indice;
  const std::size_t C = *capacidade;
  if (I < 0) return {};
  if (static_cast<std::size_t>(I) >= C)
    avisos.push_back(fmt::format("list {}: ListIndex = {} at capacity", L, I));
  // With I = 12 and C = 10, slots 9 to 0 are laid. I = 10 warns as well, though no slot is cut
  // off.
  const std::size_t n = std::min(static_cast<std::size_t>(I), C);
  if (n == 0) return {};

  // The first slot read checks every column in order; the rest read the checked columns.
  std::array<std::span<const std::uint8_t>, formats::save::COLUNAS.size()> colunas;
  for (std::size_t c = 0; c < colunas.size(); ++c) {
    const char coluna = formats::save::COLUNAS[c];
    auto ok = imagem.ler_indice_lista(lista, coluna, C, n - 1);
    if (!ok) return std::unexpected(std::move(ok.error()));
    // Dereferenced without a test because the read just above succeeded on this same column.
    colunas[c] = *imagem.bloco(formats::save::nome_coluna_lista(lista, coluna));
  }
  const auto& xs = colunas[0];
  const auto& ys = colunas[1];
  // Column 2 is checked by the loop above but not needed for the layers.
  const auto& ts = colunas[3];
  Bytes& destino = camada(vida, lista);
  const std::size_t w = largura(lista);
  for (std::size_t k = n; k-- > 0;) {
    // A free slot keeps the cell it last stood on, which a live ant may hold now.
    if (ts[k] == 0) continue;
    const std::uint8_t x = xs[k];
    const std::uint8_t y = ys[k];
    // Both coordinates are unsigned bytes, so only the upper bounds are tested. A slot outside is
    // reported and the rest still get laid.
    if (x < w && y < ALTURA) {
      destino[std::size_t{x} * ALTURA + y] = ts[k];
    } else {
      avisos.push_back(fmt::format("list {} [{}]: ({}, {}) outside the map", L, k, x, y));
    }
  }
  return {};
}

}  // namespace

void Vida::marcar_amarela(Vida& vida, const formats::save::ValoresAmarela& amarela,
                          std::vector<std::string>& avisos) {
  const int p = amarela.MePlane;
  // A negative plane is as unknown as one above 3.
  if (p < 0 || p > 3) {
    avisos.push_back(fmt::format("yellow ant on unknown plane {}", p));
    return;
  }
  Bytes& destino = p <= 1 ? vida.superficie : (p == 2 ? vida.ninho_preto : vida.ninho_vermelho);
  const int w = static_cast<int>(p <= 1 ? LARGURA_QUINTAL : LARGURA_NINHO);
  const int h = static_cast<int>(ALTURA);
  const int x = amarela.MeLocX;
  const int y = amarela.MeLocY;
  // Off the layer nothing is marked, not even the second cell, and no warning is added.
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  destino[celula(x, y)] = 255;
  if (amarela.MeType != 96) return;
  // The mask keeps the direction in 0..7 and the XOR turns it half round: facing 1 (up and right)
  // gives 5, so an ant at (10, 10) has its second cell at (9, 11).
  const int atras = (amarela.MeDir & 7) ^ 4;
  const int x2 = x + DX8[static_cast<std::size_t>(atras)];
  const int y2 = y + DY8[static_cast<std::size_t>(atras)];
  if (x2 < 0 || y2 < 0 || x2 >= w || y2 >= h) {
    avisos.push_back(
        fmt::format("second half of the yellow queen outside the map at ({}, {})", x2, y2));
    return;
  }
  destino[celula(x2, y2)] = 254;
}

Resultado<Vida::Construida> Vida::construir(const formats::save::ImagemSave& imagem) {
  Construida r;
  for (Lista lista : formats::save::LISTAS) {
    if (auto ok = deitar_lista(imagem, lista, r.vida, r.avisos); !ok) {
      return std::unexpected(std::move(ok.error()));
    }
  }
  auto amarela = imagem.ler_amarela();
  if (!amarela) return std::unexpected(std::move(amarela.error()));
  // With any other MeMode the ant stays off the layers, but its values must still have been
  // readable.
  if (amarela->MeMode == 0) marcar_amarela(r.vida, *amarela, r.avisos);
  return r;
}

}  // namespace engine::rules::vida
