# The asset tools run on the build machine, so the Windows build makes its generated Resources
# (pictures, sprite sheets, fonts, sound banks) with a nested native build of the same sources
# and copies them beside the hand-authored files.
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
