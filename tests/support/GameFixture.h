#pragma once

#include "app/Application.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

#include <memory>

namespace testing_support
{
// The engine (empty renderer, fixed step, 800 x 600) with the game's resources and a started
// application whose save, records and settings live in a fresh temporary folder.
class GameFixture : public EngineFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    TempDirectory saveFolder;
    std::unique_ptr<Grimvale::Application> application;
};
} // namespace testing_support
