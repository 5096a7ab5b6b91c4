#include "app/Application.h"
#include "app/GhostShader.h"

#include "tessel/core/Engine.h"
#include "tessel/core/FileSystem.h"

namespace Grimvale
{
void Application::begin()
{
    registerGhostShader();
    tessel::theEngine().getFileSystem()->addResourcePath("Resources");
}
} // namespace Grimvale
