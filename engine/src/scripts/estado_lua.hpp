#pragma once
// A mod's Lua state as its owner holds it: the handle that closes the state, the limits every
// call into it runs under and the budget of the call running now.

#include <chrono>
#include <cstdint>
#include <memory>

struct lua_State;

namespace engine::scripts {

// The limits of every mod state, the same for all mods and calls.
struct LimitesScript {
  std::uint64_t instrucoes_por_chamada = 0;       // Lua VM instructions per call
  std::uint64_t memoria_maxima = 0;               // bytes the state may hold at once
  std::chrono::nanoseconds tempo_por_chamada{0};  // monotonic time per call
};

// What the session gives every state.
inline constexpr LimitesScript LIMITES_PADRAO{1'000'000, 16'777'216,
                                              std::chrono::milliseconds(250)};

// The budget of the call running in a state; every entry from the game starts it afresh.
struct OrcamentoChamada {
  std::chrono::steady_clock::time_point inicio{};
  std::uint64_t instrucoes = 0;
  bool estourou = false;

  void reiniciar() {
    inicio = std::chrono::steady_clock::now();
    instrucoes = 0;
    estourou = false;
  }
};

// The native side of a state: its data, limits, budget and memory count (scripts/lua.hpp).
struct ContextoLua;

// Owns a Lua state and its native side; dropping it closes the state first. Empty when made
// without a state.
class EstadoLua {
 public:
  EstadoLua();
  EstadoLua(lua_State* estado, std::unique_ptr<ContextoLua> contexto);
  EstadoLua(EstadoLua&& outro) noexcept;
  EstadoLua& operator=(EstadoLua&& outro) noexcept;
  EstadoLua(const EstadoLua&) = delete;
  EstadoLua& operator=(const EstadoLua&) = delete;
  ~EstadoLua();

  lua_State* L() const { return estado_; }
  ContextoLua* contexto() const { return contexto_.get(); }
  explicit operator bool() const { return estado_ != nullptr; }

 private:
  void fechar();

  // The allocator counts into the native side, so it outlives the state.
  std::unique_ptr<ContextoLua> contexto_;
  lua_State* estado_ = nullptr;
};

}  // namespace engine::scripts
