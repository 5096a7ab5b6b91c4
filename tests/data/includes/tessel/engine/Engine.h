#pragma once
// A service header that drags a subsystem in: wrong.
#include "tessel/video/Renderer.h"
