# Shared build helpers.

# The CUDA toolkit, for the device variants; the default build never needs it.
option(VEXOR_DEVICE_VARIANTS "Build the device variants where the CUDA toolkit is found" ON)
if(VEXOR_DEVICE_VARIANTS)
find_path(VEXOR_CUDA_INCLUDE cublas.h PATHS /usr/local/cuda/include ENV CUDA_HOME PATH_SUFFIXES include NO_DEFAULT_PATH)
find_library(VEXOR_CUDA_CUBLAS cublas PATHS /usr/local/cuda/lib64 ENV CUDA_HOME PATH_SUFFIXES lib64 NO_DEFAULT_PATH)
find_library(VEXOR_CUDA_CUFFT cufft PATHS /usr/local/cuda/lib64 ENV CUDA_HOME PATH_SUFFIXES lib64 NO_DEFAULT_PATH)
find_library(VEXOR_CUDA_CUDART cudart PATHS /usr/local/cuda/lib64 ENV CUDA_HOME PATH_SUFFIXES lib64 NO_DEFAULT_PATH)
endif()

# vexor_binding_library(NAME SOURCES... LINK libs...): a JNI library that exports only
# JNI_OnLoad and its Java_ entry points, each with its own copy of the marshalling core.
function(vexor_binding_library name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;LINK" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/jni-exports.map -Wl,--gc-sections -Wl,-z,now -Wl,--no-undefined)
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
      OUTPUT_NAME ${name})
  endif()
endfunction()

# What -Xcheck:jni prints when a native method misuses JNI (a JNI call inside a critical
# region among it): any of it fails a Java test. Matched regardless of case.
set(VEXOR_JNI_WARNINGS "[Ww][Aa][Rr][Nn][Ii][Nn][Gg] in native method|[Ww][Aa][Rr][Nn][Ii][Nn][Gg]: JNI|FATAL ERROR in native method|checked JNI|Calling other JNI functions|handler modified")

# vexor_binding_objects(NAME SOURCES... [HEADERS dir...] [LINK lib...]): a binding's objects,
# for its shared library and for its native tests. HEADERS holds the bound library's headers
# (searched first, so that no other folder's header of the same name stands in for them);
# otherwise they come with the LINK targets.
function(vexor_binding_objects name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;LINK" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  if(ARG_HEADERS)
    target_include_directories(${name} SYSTEM BEFORE PUBLIC ${ARG_HEADERS})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC vexor_common ${ARG_LINK})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${name} PRIVATE -ffunction-sections -fdata-sections)
endfunction()
