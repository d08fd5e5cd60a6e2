#pragma once
// The tutorial's advice step: every eighth call it gives the current lesson (its action and its
// message) or tests whether the lesson is done; an unmet lesson is given again after a while.

#include <cstdint>
#include <span>

#include "rules/amarela/tabelas.hpp"
#include "rules/estado/estado.hpp"
#include "rules/quintal/licoes.hpp"
#include "rules/regras.hpp"

namespace engine::rules::regras {

// The lesson timer's mark for a wait of `espera` from the clock `agora`; a sum past the 64-bit
// range stays at its end.
std::int64_t marca_de_espera(std::int64_t espera, std::int64_t agora);

// Gives lesson `n` (the first of that number; none: nothing): runs its action and queues its
// message. `agora` is the yard clock of the tick.
void dar_licao(Estado& estado, std::span<const quintal::Licao> licoes,
               const amarela::TabelasAmarela& amarela, MarcaLicao& marca, std::int64_t agora,
               std::int16_t n);

// Whether lesson `n` (the first of that number) is done; false when there is none. Some
// conditions write LessonTemp or switch the alarm dropping off.
bool licao_concluida(Estado& estado, std::span<const quintal::Licao> licoes,
                     const MarcaLicao& marca, std::span<const std::uint16_t> janelas_na_frente,
                     std::int64_t agora, std::int16_t n);

// One call of the advice step (only in the tutorial, CurGameType 0); `mac_por_tick` scales the
// game time into the yard clock when no other clock runs.
void passo_conselhos(Estado& estado, const quintal::TabelasConselhos& tabelas,
                     const amarela::TabelasAmarela& amarela, MarcaLicao& marca,
                     std::span<const std::uint16_t> janelas_na_frente, std::int64_t mac_por_tick);

}  // namespace engine::rules::regras
