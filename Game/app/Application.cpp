#include "app/Application.h"

#include "tessel/core/Engine.h"
#include "tessel/core/FileSystem.h"

namespace Grimvale
{
void Application::begin()
{
    tessel::theEngine().getFileSystem()->addResourcePath("Resources");
}
} // namespace Grimvale
