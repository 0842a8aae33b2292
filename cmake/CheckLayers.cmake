# SPDX-FileCopyrightText: 2026 The Vorb developers
# SPDX-License-Identifier: MIT
# Refuses an include that points up the layers. Each layer of src/ may
# include its own headers and those of the layers listed for it; anything
# else stops the build with the file, the line and the layer it reached for.
#   cmake -DSOURCE_DIR=<dir holding the layer folders> -P CheckLayers.cmake
set(allowed_base base)
set(allowed_device base device)
set(allowed_calc base calc)
set(allowed_ui base device calc ui)
set(allowed_core base device calc ui core)
set(allowed_rf base calc rf)
set(allowed_tools base calc rf tools)
set(allowed_platform base device calc ui core platform)
set(layers base device calc ui core rf tools platform)

set(faults "")
foreach(layer ${layers})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z_]+)/.*" "\\1" target "${line}")
      list(FIND layers ${target} isLayer)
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
