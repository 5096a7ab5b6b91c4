# The asset tools run on the build machine, so the Windows build takes its generated Resources
# (pictures, sprite sheets, fonts, sound banks) from a native build of the same sources and copies
# them beside the hand-authored files. GRIMVALE_NATIVE_RESOURCES names the Resources folder of a
# native build already made (the Makefile passes the Linux build's, so nothing is built twice);
# without it a nested native build makes them.
set(GRIMVALE_NATIVE_RESOURCES "" CACHE PATH "Resources folder of a native build to take the generated assets from")
if(GRIMVALE_NATIVE_RESOURCES)
  add_custom_target(grimvale_generated_resources
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIMVALE_RESOURCES_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${GRIMVALE_NATIVE_RESOURCES} ${GRIMVALE_RESOURCES_DIR}
    COMMENT "Copying the generated Resources of the native build")
  return()
endif()

include(ExternalProject)
set(native_binary_dir ${CMAKE_BINARY_DIR}/native)
ExternalProject_Add(native_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${native_binary_dir}
  CMAKE_ARGS -DGRIMVALE_TESTS=OFF -DGRIMVALE_BENCH=OFF -DCMAKE_BUILD_TYPE=Release -DTESSEL_PLATFORM=SDL
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${native_binary_dir} --target grimvale_art grimvale_fonts grimvale_sound_banks
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

add_custom_target(grimvale_generated_resources
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GRIMVALE_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${native_binary_dir}/Resources ${GRIMVALE_RESOURCES_DIR}
  DEPENDS native_tools
  COMMENT "Copying the generated Resources")
