// Test fixture for the manager's screenless parts: a temporary writable folder,
// a fresh settings store in it, a recording host and recording game services
// that accept every command. Test-only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Files.h"
#include "base/TempFolder.h"
#include "engine2d/settings/SettingsStore.h"
#include "host/Host.h"
#include "host/RecordingHost.h"
#include "online/RecordingGameServices.h"
#include "shell/AppManagerCore.h"
#include "util/Calendar.h"

class ShellCoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.empty());
        vkutils::setWritablePath(dir_.string());
        e2d::SettingsStore::destroyInstance();
        Json::Value ok(Json::objectValue);
        ok["ret_code"] = "0";
        services_.setReply(ok);
        manager_.setGameServices(&services_);
    }
    void TearDown() override {
        e2d::SettingsStore::destroyInstance();
        vkutils::setWritablePath("");
    }

    // Forgets the settings store, as a relaunch would; the next access reloads it.
    static void relaunchSettings() { e2d::SettingsStore::destroyInstance(); }

    std::string readFile(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

    // Clock milliseconds of a local date and time.
    static std::int64_t clockMs(int year, int mon, int mday, int hour = 12, int min = 0) {
        vkutils::_timeData t;
        t.year = year;
        t.mon = mon;
        t.mday = mday;
        t.hour = hour;
        t.min = min;
        return vkutils::_gettimems(&t);
    }

    vkutils::TempFolder folder_;
    std::filesystem::path dir_ = std::filesystem::path(folder_.path()).parent_path();
    janggi::host::RecordingHost host_;
    janggi::host::ScopedHost scopedHost_{host_};
    janggi::online::RecordingGameServices services_;
    AppManagerCore manager_;
};
