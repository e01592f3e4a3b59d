/*
 * Gives each test a fresh temporary folder as the program folder, resets the shared globals before
 * and after the test, and records every message shown instead of displaying it.
 */
#pragma once
// A clean program state in a temporary program folder, with every message recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/ProgramFolder.h"
#include "core/UDataCenter.h"
#include "platform/Messages.h"
#include "platform/TempFolder.h"

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(folder_.string());
        ResetSharedState();
    }

    void TearDown() override
    {
        SetProgramFolder("");
        ResetSharedState();
    }

    std::string Path(const std::string& name) const { return temp_.Path(name); }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TTempFolder temp_;
    // Binds to temp_, which is declared above and so is built first; moving this member above
    // temp_ would bind it to an object not yet built.
    const std::filesystem::path& folder_ = temp_.Root();
    TMessageRecorder messages_;
};
