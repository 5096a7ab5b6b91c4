#include "tessel/video/Renderer.h"
// Generic code naming a back end: wrong.
#include "tessel/video/gl/RendererGL.h"
