#pragma once
// Ground floor reaching up: wrong.
#include "tessel/video/Renderer.h"
