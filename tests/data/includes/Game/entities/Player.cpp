// An entity reaching the scenes: wrong.
#include "scenes/GameWorld.h"
#include "tessel/scene/Node.cpp"
