#pragma once
// Loading a game into the running session: a new session built for the chosen file (the
// tutorial generated afresh when the file is the tutorial's), with the running one's windows,
// buttons and, for the tutorial, options carried over. The running session is only read.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/base.hpp"
#include "opcoes/opcoes.hpp"
#include "sessao/sessao.hpp"

namespace programa::ajuda_ui {

// The last component of a path, separators at its end ignored; none for "..", a root or a drive.
std::optional<std::string_view> ultimo_componente(std::string_view caminho);

// The seed word of a generated tutorial: the low 16 bits of the clock's seconds (low 32 bits)
// times 1000 plus its milliseconds; 0 before 1970.
std::uint16_t palavra_do_relogio(std::chrono::system_clock::time_point agora);

// Logs "Load: {path} (session R, type {type})"; the new session, or the error that kept the
// running one.
engine::Resultado<sessao::Sessao> carregar_jogo(
    const sessao::Sessao& sessao, const std::string& caminho, const Opcoes& opcoes,
    std::chrono::system_clock::time_point agora = std::chrono::system_clock::now());

}  // namespace programa::ajuda_ui
