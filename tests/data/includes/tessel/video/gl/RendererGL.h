#pragma once
// A back end reaching the other platform: wrong.
#include "tessel/window/win/WindowWin.h"
// A back end reaching generic code: fine.
#include "tessel/video/Renderer.h"
