// Test fixture for the manager's screenless parts: a temporary writable folder,
// a fresh settings store in it, a recording host and recording game services
// that accept every command. Test-only.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SettingsStore.h"
#include "host/Host.h"
#include "host/RecordingHost.h"
#include "online/RecordingGameServices.h"
#include "shell/AppManagerCore.h"
#include "util/Calendar.h"
#include "util/Files.h"

class ShellCoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("shell-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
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
        std::filesystem::remove_all(dir_);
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

    std::filesystem::path dir_;
    janggi::host::RecordingHost host_;
    janggi::host::ScopedHost scopedHost_{host_};
    janggi::online::RecordingGameServices services_;
    AppManagerCore manager_;
};
