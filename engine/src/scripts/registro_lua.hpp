#pragma once
// The runtime's own entries in a state's registry, keyed by these addresses.

namespace engine::scripts::registro {

// The metatable of the error object.
inline constexpr char CHAVE_ERRO = 0;
// The limit error, made when the state is set up.
inline constexpr char CHAVE_LIMITE = 0;
// The metatable of the game-state object.
inline constexpr char CHAVE_ESTADO = 0;
// The metatable of a game-state object whose loan has ended.
inline constexpr char CHAVE_DESTRUIDO = 0;
// The game-state objects of the running loan.
inline constexpr char CHAVE_OBJETOS = 0;

}  // namespace engine::scripts::registro
