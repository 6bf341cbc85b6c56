// A fresh device screen per test, the tests' own resources current, and a driver for modals.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "framework/resources.h"
#include "framework/shell.h"
#include "framework/testing.h"
#include "test_resources.h"

class FrameworkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        framework::testing::EnsureApplication();
        m_screen = std::make_unique<framework::testing::ScopedScreen>();
        m_resources = std::make_unique<framework::ResourceScope>(&testres::Resources());
        framework::RegisterShellDialogControls();
    }
    void TearDown() override {
        m_resources.reset();
        m_screen.reset();
    }

    framework::testing::Driver driver;
    std::unique_ptr<framework::testing::ScopedScreen> m_screen;
    std::unique_ptr<framework::ResourceScope> m_resources;
};
