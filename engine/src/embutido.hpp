#pragma once
// The built-in copies of shipped data files, compiled in from data/ by the build (one source of
// truth: cmake/embed.cmake).

#include <string_view>

namespace engine::embutido {

extern const std::string_view en_json;
extern const std::string_view comum_json;
extern const std::string_view amarela_json;
extern const std::string_view casa_json;
extern const std::string_view geracao_json;
extern const std::string_view simulacao_json;

}  // namespace engine::embutido
