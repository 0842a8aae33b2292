# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Refuses an include that points up the layers. Each layer of src/ may
# include its own headers and those of the layers its libraries use, as the
# rules file lists them (cmake/Layers.cmake writes it from the vorb_layer
# lines); anything else stops the build with the file, the line and the layer
# it reached for.
#   cmake -DSOURCE_DIR=<dir holding the layer folders> -DRULES=<rules file> -P CheckLayers.cmake
include(${RULES})

# A folder of src/ that this build declares no library in (tools, when
# vorb-design is left out) has no rules of its own, but reaching into it is
# still refused to every layer that does not use it.
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(known ${layers})
foreach(folder ${folders})
  if(IS_DIRECTORY ${SOURCE_DIR}/${folder})
    list(APPEND known ${folder})
  endif()
endforeach()

set(faults "")
foreach(layer ${layers})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/.*" "\\1" target "${line}")
      list(FIND known ${target} isLayer)
      list(FIND allowed_${layer} ${target} isAllowed)
      if(NOT isLayer EQUAL -1 AND isAllowed EQUAL -1)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND faults "  ${shown}: ${line} (${layer} may not use ${target})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that point up the layers:\n${faults}")
endif()
