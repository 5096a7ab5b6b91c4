/* Debian ships stb's compiled implementations for Linux only; the Windows build compiles
   the ones the engine uses here, and so does the fuzz build, to instrument them. */
/* File names are UTF-8 inside the engine. */
#define STBI_WINDOWS_UTF8
#define STBIW_WINDOWS_UTF8
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#include <stb/stb_vorbis.h>
