#pragma once
// The timeline of an animated picture (spider, antlion, victory): its phases, the frame on show
// and the song and sound requests it emits, counted in notice ticks and on a finer frame clock.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/avisos/config.hpp"
#include "rules/estado/estado.hpp"

namespace engine::core::avisos {

using rules::estado::Evento;

enum class FaseAnimacao : std::uint8_t {
  espera_antes = 0,  // waiting before anything happens
  espera_som = 1,    // the start sound has been requested; waiting for it
  quadros = 2,       // showing frames
  espera_final = 3,  // frames over; waiting before closing
  terminada = 4,     // finished; the queue closes the notice
};

// ⌈valor / divisor⌉, a divisor of 0 read as 1; never overflows.
std::uint64_t ticks_arredondados(std::uint64_t valor, std::uint64_t divisor);

struct EstadoAnimacao {
  std::uint64_t inicio_fase = 0;        // tick at which the current phase began
  std::uint64_t mac_inicio = 0;         // fine time at which `quadros` began
  std::uint64_t mac_proximo = 0;        // fine time at which the next frame is due
  std::uint64_t quadro = 0;             // index into `quadros` of the next frame to show
  std::uint64_t musica = 0;             // entries of `musicas` already requested
  std::optional<std::uint16_t> imagem;  // the frame on show
  std::uint8_t animacao = 0;            // 0 spider, 1 antlion, 2 victory
  FaseAnimacao fase = FaseAnimacao::espera_antes;

  // The timeline at the head's first advance `t0`, with the requests of its start.
  struct Inicio;
  static Inicio iniciar(std::uint8_t a, const ConfigAnimado& c, std::uint64_t mac_por_tickcount,
                        std::uint64_t t0, std::uint64_t ms_por_tickcount);

  // Applies everything that fell due up to `agora`; the requests in order.
  std::vector<Evento> avancar(const ConfigAnimado& c, std::uint64_t mac_por_tickcount,
                              std::uint64_t agora, std::uint64_t ms_por_tickcount);

  // A key or mouse press: moves on by one phase at `agora` (the start sound's wait is never cut).
  std::vector<Evento> pular(const ConfigAnimado& c, std::uint64_t mac_por_tickcount,
                            std::uint64_t agora, std::uint64_t ms_por_tickcount);

  friend bool operator==(const EstadoAnimacao&, const EstadoAnimacao&) = default;
};

struct EstadoAnimacao::Inicio {
  EstadoAnimacao estado;
  std::vector<Evento> pedidos;
};

}  // namespace engine::core::avisos
