// Any floor may reach the services: fine.
#include "tessel/engine/Engine.h"
