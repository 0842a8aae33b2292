# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# The layers of src/: each folder under src/ is a layer, made of the libraries
# and programs its CMakeLists.txt declares with vorb_layer and vorb_program.
# What they USE is both what they link and what their layer may include: the
# rules the include check applies are worked out from those lines alone, once
# every layer is declared, and written to generated/LayerRules.cmake.

set(VORB_LAYER_RULES ${CMAKE_BINARY_DIR}/generated/LayerRules.cmake)

add_custom_target(vorb_layer_check
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -DRULES=${VORB_LAYER_RULES}
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking that includes point down the layers")

# vorb_layer(name [USES library...] [SOURCES file...])
# A library of the layer whose folder holds the calling CMakeLists.txt; with
# no sources, an interface library.
function(vorb_layer name)
  cmake_parse_arguments(LAYER "" "" "SOURCES;USES" ${ARGN})
  if(LAYER_SOURCES)
    add_library(${name} STATIC ${LAYER_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${LAYER_USES})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${LAYER_USES})
  endif()
  add_dependencies(${name} vorb_layer_check)
  vorb_record_layer_uses(${name} ${LAYER_USES})
endfunction()

# vorb_program(name [USES library...] SOURCES file...)
# A program of the layer whose folder holds the calling CMakeLists.txt; what it
# uses counts for its layer as a library's does.
function(vorb_program name)
  cmake_parse_arguments(PROGRAM "" "" "SOURCES;USES" ${ARGN})
  add_executable(${name} ${PROGRAM_SOURCES})
  target_link_libraries(${name} PRIVATE ${PROGRAM_USES})
  add_dependencies(${name} vorb_layer_check)
  vorb_record_layer_uses(${name} ${PROGRAM_USES})
endfunction()

function(vorb_record_layer_uses name)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" layer "${folder}")
  set_property(GLOBAL APPEND PROPERTY VORB_LAYER_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY VORB_LAYER_OF_${name} ${layer})
  set_property(GLOBAL PROPERTY VORB_LAYER_USES_${name} ${ARGN})
endfunction()

# The layers each layer may include, its own first: the layers of every
# library its libraries use, directly or through another.
function(vorb_write_layer_rules)
  get_property(libraries GLOBAL PROPERTY VORB_LAYER_LIBRARIES)
  set(layers "")
  foreach(library IN LISTS libraries)
    get_property(layer GLOBAL PROPERTY VORB_LAYER_OF_${library})
    list(APPEND layers ${layer})
    list(APPEND members_${layer} ${library})
  endforeach()
  list(REMOVE_DUPLICATES layers)

  set(rules "# Written by cmake/Layers.cmake from the USES lines of vorb_layer and vorb_program.\n")
  list(JOIN layers " " shown)
  string(APPEND rules "set(layers ${shown})\n")
  foreach(layer IN LISTS layers)
    set(allowed ${layer})
    set(pending ${members_${layer}})
    set(seen "")
    while(pending)
      list(POP_FRONT pending library)
      if(library IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${library})
      get_property(used GLOBAL PROPERTY VORB_LAYER_USES_${library})
      foreach(other IN LISTS used)
        get_property(otherLayer GLOBAL PROPERTY VORB_LAYER_OF_${other})
        if(otherLayer) # a library outside the layers (CLI11::CLI11, PNG::PNG) adds none
          list(APPEND allowed ${otherLayer})
          list(APPEND pending ${other})
        endif()
      endforeach()
    endwhile()
    list(REMOVE_DUPLICATES allowed)
    list(JOIN allowed " " shown)
    string(APPEND rules "set(allowed_${layer} ${shown})\n")
  endforeach()
  file(CONFIGURE OUTPUT ${VORB_LAYER_RULES} CONTENT "${rules}" @ONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vorb_write_layer_rules)
