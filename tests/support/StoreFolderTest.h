#pragma once
#include <gtest/gtest.h>

#include <filesystem>

// Each test gets a profile folder of its own, so nothing leaks between tests or into the
// user's data; the store is closed and the folder removed when the test ends.
class StoreFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path m_dir;
};
