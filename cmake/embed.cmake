# myrkol_embed(<target> <symbol> <file>): compiles <file> into <target> as
# `extern const std::string_view <symbol>` (namespace engine::embutido), so a built-in copy of a
# shipped data file has one source of truth.
function(myrkol_embed target symbol file)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embutido/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DENTRADA=${file} -DSAIDA=${out} -DSIMBOLO=${symbol} -P
            ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE ${out})
endfunction()
