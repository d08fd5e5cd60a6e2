# The layers of the code, bottom first, and the check that no #include goes up.
#
# Included by the build, it only defines the table: engine/CMakeLists.txt builds one library per
# layer from it. Run as a script (`cmake -DRAIZ=<project root> -P cmake/camadas.cmake`, the CTest
# test `camadas`), it scans every #include "..." under engine/src and src and fails on one that
# reaches a higher layer, naming both files and their layers.

# Bottom first: a file may include files of its own layer and of the layers below it.
set(MYRKOL_CAMADAS base formats hub rules core programa)

# The layer of a file, by its path from the project root: the first pattern that matches decides.
# A file that matches none has no layer: the build refuses it and the check fails, so a new folder
# is placed here before it is used.
set(MYRKOL_CAMADAS_PADROES
    # Generic, game-agnostic pieces that everything may use.
    "^engine/src/base/[^/]+$" base
    # Readers of the game's file formats, and the surfaces and texts they draw with.
    "^engine/src/formats/([^/]+/)?[^/]+$" formats
    # The state and the rules, a folder per module of several files.
    "^engine/src/rules/([^/]+/)?[^/]+$" rules
    # The Lua runtime sits beside the rules.
    "^engine/src/scripts/([^/]+/)?[^/]+$" rules
    # Windows, views, menus, dialogs, notices, help, the running game.
    "^engine/src/core/([^/]+/)?[^/]+$" core
    # The resource hub, data files with mod overlays, texts.
    "^engine/src/([^/]+/)?[^/]+$" hub
    # The program, the launcher, the synthesizers and the mixer; a module of several files may
    # sit inside its subsystem's folder (src/som/sintetizador/).
    "^src/([^/]+/)?([^/]+/)?[^/]+$" programa)

# Headers that the build generates, not found in the source tree, with their layer.
set(MYRKOL_CAMADAS_GERADOS
    # The declarations of the embedded data files (cmake/embed.cmake).
    "base/embutido.hpp" base)

# Includes allowed to go up, as (including file, included file, reason). None is needed today;
# an entry names both files from the project root.
set(MYRKOL_CAMADAS_EXCECOES)

# Folders searched for a quoted include after the including file's own folder, as the compiler
# is told (engine/src is every engine target's include folder; the program adds src).
set(MYRKOL_CAMADAS_BUSCA engine/src src)

# The second of the first (key, value) pair of the list `pares` whose key the text `texto`
# matches (`comparacao` MATCHES or STREQUAL); "" when none does.
function(myrkol_par_de pares texto comparacao saida)
  set(lista ${${pares}})
  list(LENGTH lista n)
  set(i 0)
  while(i LESS n)
    list(GET lista ${i} chave)
    math(EXPR j "${i} + 1")
    list(GET lista ${j} valor)
    if(texto ${comparacao} "${chave}")
      set(${saida} ${valor} PARENT_SCOPE)
      return()
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set(${saida} "" PARENT_SCOPE)
endfunction()

# myrkol_camada_de(<path from the project root> <out>): the file's layer, "" when none.
function(myrkol_camada_de caminho saida)
  myrkol_par_de(MYRKOL_CAMADAS_PADROES "${caminho}" MATCHES camada)
  set(${saida} ${camada} PARENT_SCOPE)
endfunction()

# myrkol_camada_do_gerado(<include text> <out>): the layer of a generated header, "" when none.
function(myrkol_camada_do_gerado nome saida)
  myrkol_par_de(MYRKOL_CAMADAS_GERADOS "${nome}" STREQUAL camada)
  set(${saida} ${camada} PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

# ---------------------------------------------------------------------------------------------
# The check (script mode).

if(NOT RAIZ)
  get_filename_component(RAIZ "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

file(GLOB_RECURSE arquivos RELATIVE "${RAIZ}" "${RAIZ}/engine/src/*" "${RAIZ}/src/*")
list(FILTER arquivos INCLUDE REGEX "\\.(h|hh|hpp|c|cc|cpp|inl|ipp)$")
list(SORT arquivos)
if(NOT arquivos)
  message(FATAL_ERROR "no source file under ${RAIZ}/engine/src")
endif()

set(excecoes ${MYRKOL_CAMADAS_EXCECOES})
list(LENGTH excecoes n_excecoes)
set(excecoes_usadas)
set(falhas)

foreach(arquivo IN LISTS arquivos)
  myrkol_camada_de("${arquivo}" camada)
  if(NOT camada)
    list(APPEND falhas "no layer for ${arquivo}: place it in cmake/camadas.cmake")
    continue()
  endif()
  list(FIND MYRKOL_CAMADAS ${camada} nivel)

  file(STRINGS "${RAIZ}/${arquivo}" linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(pasta "${arquivo}" DIRECTORY)
  foreach(linha IN LISTS linhas)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" incluido "${linha}")
    # The compiler's order: the including file's folder first, then the include folders.
    set(alvo "")
    foreach(base IN ITEMS "${pasta}" ${MYRKOL_CAMADAS_BUSCA})
      set(candidato "${base}/${incluido}")
      cmake_path(NORMAL_PATH candidato)
      if(EXISTS "${RAIZ}/${candidato}" AND NOT IS_DIRECTORY "${RAIZ}/${candidato}")
        set(alvo "${candidato}")
        break()
      endif()
    endforeach()
    if(alvo STREQUAL "")
      myrkol_camada_do_gerado("${incluido}" camada_alvo)
      if(NOT camada_alvo)
        list(APPEND falhas "${arquivo} includes \"${incluido}\", which is not in the tree")
        continue()
      endif()
      set(nome_alvo "${incluido} (generated)")
    else()
      myrkol_camada_de("${alvo}" camada_alvo)
      if(NOT camada_alvo)
        list(APPEND falhas "${arquivo} includes ${alvo}, which has no layer")
        continue()
      endif()
      set(nome_alvo "${alvo}")
    endif()
    list(FIND MYRKOL_CAMADAS ${camada_alvo} nivel_alvo)
    if(nivel_alvo LESS_EQUAL nivel)
      continue()
    endif()
    # An upward include passes only when it is listed with its reason.
    set(permitida FALSE)
    set(i 0)
    while(i LESS n_excecoes)
      list(GET excecoes ${i} de)
      math(EXPR j "${i} + 1")
      list(GET excecoes ${j} para)
      if(de STREQUAL arquivo AND para STREQUAL alvo)
        set(permitida TRUE)
        list(APPEND excecoes_usadas ${i})
      endif()
      math(EXPR i "${i} + 3")
    endwhile()
    if(NOT permitida)
      list(APPEND falhas
           "layer violation: ${arquivo} (${camada}) includes ${nome_alvo} (${camada_alvo})")
    endif()
  endforeach()
endforeach()

# An allowed edge that nothing uses any more is dropped from the list.
set(i 0)
while(i LESS n_excecoes)
  list(FIND excecoes_usadas ${i} k)
  if(k EQUAL -1)
    list(GET excecoes ${i} de)
    math(EXPR j "${i} + 1")
    list(GET excecoes ${j} para)
    list(APPEND falhas "allowed edge ${de} -> ${para} is no longer used: remove it")
  endif()
  math(EXPR i "${i} + 3")
endwhile()

list(LENGTH arquivos n_arquivos)
if(falhas)
  list(LENGTH falhas n_falhas)
  foreach(falha IN LISTS falhas)
    message("${falha}")
  endforeach()
  message(FATAL_ERROR "${n_falhas} layer problem(s) in ${n_arquivos} files")
endif()
message("layers: ${n_arquivos} files checked, no include goes up")
