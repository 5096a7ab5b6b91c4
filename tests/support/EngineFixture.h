#pragma once

#include "tessel/platform/Settings.h"

#include <gtest/gtest.h>

namespace testing_support
{
// Gives each test a freshly initialised process engine on the base renderer (no window),
// with frames of exactly 1/60 s.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    tessel::Settings settings;
};

// Initialises the process engine with the base renderer at the given size.
void initEngine(tessel::Settings& settings, float width = 800.0F, float height = 600.0F);
} // namespace testing_support
