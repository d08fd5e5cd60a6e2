#pragma once
// The life layers: one sprite code per cell for the yard and the two nests, built from a
// saved-game image's three ant lists and the yellow ant's values. The map views draw them, and
// loading a game takes them as the state's occupant grids.

#include <string>
#include <vector>

#include "base/base.hpp"
#include "formats/save.hpp"

namespace engine::rules::vida {

inline constexpr std::size_t ALTURA = 64;
inline constexpr std::size_t LARGURA_QUINTAL = 128;
inline constexpr std::size_t LARGURA_NINHO = 64;

struct Vida {
  // Column-major, cell (x, y) at x × 64 + y: 0 empty, the ant's T, 255 the yellow ant, 254 the
  // second cell of the two-cell yellow figure.
  Bytes superficie = Bytes(LARGURA_QUINTAL * ALTURA, 0);    // planes 0 and 1
  Bytes ninho_preto = Bytes(LARGURA_NINHO * ALTURA, 0);     // plane 2
  Bytes ninho_vermelho = Bytes(LARGURA_NINHO * ALTURA, 0);  // plane 3

  struct Construida;

  // The layers and the inconsistencies met, in the order they arose; the error of the first image
  // read that fails. A list's ListIndex is the count of slots in use: slots min(count, capacity)
  // - 1 down to 0 are laid, so a lower slot wins a shared cell; a free slot (T 0) lays nothing;
  // a negative count skips the list.
  static Resultado<Construida> construir(const formats::save::ImagemSave& imagem);

  // Marks the yellow ant at MeLocX, MeLocY of MePlane, and the second cell of a queen body
  // (MeType 96) one step behind it.
  static void marcar_amarela(Vida& vida, const formats::save::ValoresAmarela& amarela,
                             std::vector<std::string>& avisos);

  friend bool operator==(const Vida&, const Vida&) = default;
};

struct Vida::Construida {
  Vida vida;
  std::vector<std::string> avisos;
};

}  // namespace engine::rules::vida
