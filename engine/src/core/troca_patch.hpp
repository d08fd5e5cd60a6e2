#pragma once
// A click on the yard map window: choosing a patch, swapping to it, placing a stored queen, or
// finishing the transfer the rules asked for after the yellow ant's death. It drives the running
// game, so it lives in core; the state's side of the swap is rules/troca_patch.hpp.

#include <cstdint>
#include <optional>
#include <variant>

#include "base/base.hpp"
#include "core/partida/partida.hpp"
#include "rules/estado/estado.hpp"
#include "util.hpp"

namespace engine::core::troca_patch {

using rules::estado::Ponto;

// The yard map window as the swap sees it.
class JanelaQuintal {
 public:
  virtual ~JanelaQuintal() = default;
  // The patch (column, row) under a point of the window, none off the grid.
  virtual std::optional<Ponto> patch_no_ponto(std::int32_t x, std::int32_t y) const = 0;
  // The map view's selected patch; a swap makes it follow the new patch.
  virtual void selecionar_patch(Ponto patch) = 0;
};

// The yard map window's click flags.
struct EstadoClique {
  bool clicado = false;
  bool colocando_rainha = false;
  bool transferencia_pendente = false;
  friend bool operator==(const EstadoClique&, const EstadoClique&) = default;
};

// What a click did, codes 0..4 in order.
struct ResultadoClique {
  struct Nada {
    friend bool operator==(const Nada&, const Nada&) = default;
  };
  struct Escolheu {
    Ponto patch;
    friend bool operator==(const Escolheu&, const Escolheu&) = default;
  };
  struct Troca {
    ResultadoTroca resultado;
    friend bool operator==(const Troca&, const Troca&) = default;
  };
  struct Rainha {
    ResultadoRainha resultado;
    friend bool operator==(const Rainha&, const Rainha&) = default;
  };
  struct Colonia {
    ResultadoTrocaQuintal resultado;
    friend bool operator==(const Colonia&, const Colonia&) = default;
  };
  std::variant<Nada, Escolheu, Troca, Rainha, Colonia> variante;
  std::uint8_t codigo() const { return static_cast<std::uint8_t>(variante.index()); }
  friend bool operator==(const ResultadoClique&, const ResultadoClique&) = default;
};

// The click at (x, y) of the yard map window. `troca_permitida`: a plain click swaps; `continuar`:
// queen placing stays on while queens are left. Errors: "no stopped tick", "generation tables not
// loaded (patch swap)", and those of the swap and the replayed tick.
Resultado<ResultadoClique> executar_troca(EstadoClique& clique, JanelaQuintal& janela,
                                          partida::Partida& partida, std::int32_t x, std::int32_t y,
                                          bool troca_permitida, bool continuar);

}  // namespace engine::core::troca_patch
