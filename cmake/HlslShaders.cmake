# HLSL programs become Direct3D bytecode at build time: a small Windows program calls D3DCompile
# (Wine's d3dcompiler_47 when cross-compiling) and writes each program as a header
# `<prefix>/<Name>.hlsl.h` holding `uint8_t <Name>_HLSL[]`. Vertex programs are named *VS, pixel
# programs *PS; they are compiled for the lowest Direct3D 11 feature level, 9.1, unless their
# source file's HLSL_PROFILE property names another profile.
if(NOT TARGET shadercompiler)
  # One Wine at a time: two starting together would race to create the same prefix.
  set_property(GLOBAL APPEND PROPERTY JOB_POOLS wine=1)
  add_executable(shadercompiler ${CMAKE_SOURCE_DIR}/proj.win/tools/ShaderCompiler.cpp)
  if(CMAKE_CROSSCOMPILING)
    find_program(WINE_PROGRAM wine)
    if(NOT WINE_PROGRAM)
      message(FATAL_ERROR "The Windows build compiles its shaders under Wine, which is missing: run scripts/setup --windows")
    endif()
    set(SHADER_COMPILER_RUNNER ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all
                               ${WINE_PROGRAM} CACHE INTERNAL "Runs the shader compiler")
  else()
    set(SHADER_COMPILER_RUNNER "" CACHE INTERNAL "Runs the shader compiler")
  endif()
endif()

function(compile_hlsl target prefix namespace)
  set(root ${CMAKE_BINARY_DIR}/generated)
  set(arguments)
  set(outputs)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME_WE)
    get_source_file_property(profile ${file} HLSL_PROFILE)
    if(profile)
    elseif(name MATCHES "VS$")
      set(profile vs_4_0_level_9_1)
    else()
      set(profile ps_4_0_level_9_1)
    endif()
    set(output ${root}/${prefix}/${name}.hlsl.h)
    list(APPEND arguments ${file} ${profile} ${namespace} ${name}_HLSL ${output})
    list(APPEND outputs ${output})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${root}/${prefix}
    COMMAND ${SHADER_COMPILER_RUNNER} $<TARGET_FILE:shadercompiler> ${arguments}
    DEPENDS shadercompiler ${ARGN}
    JOB_POOL wine
    COMMENT "Compiling HLSL programs for ${target}")
  add_custom_target(${target}_hlsl DEPENDS ${outputs})
  add_dependencies(${target} ${target}_hlsl)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
