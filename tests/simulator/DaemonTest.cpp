// tavro-sim as a separate process: options, the log file, and a clean stop on SIGTERM.
#include "tests/simulator/RawClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace sim {
namespace {

using test::Client;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DaemonTest : public ::testing::Test {
protected:
    DaemonTest()
    {
        std::string pattern = (fs::temp_directory_path() / "tavro-sim-daemon-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        dir_ = base_ + "/devices";
        std::ofstream(base_ + "/scenario.xml")
            << R"(<scenario><logger id="0x1A2B" versionHigh="20" versionLow="98" battery="135"/></scenario>)";
    }
    ~DaemonTest() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(base_);
    }

    void start(const std::string& scenario)
    {
        std::vector<std::string> args{TAVRO_SIM_BINARY,        "--scenario", scenario,
                                      "--device-dir",          dir_,         "--log",
                                      base_ + "/exchanges.log"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (base_ + "/stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit status, or -1 when the process is still running after the bound.
    int waitForExit()
    {
        for (int i = 0; i < 250; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    bool served()
    {
        for (int i = 0; i < 250; ++i) {
            if (Client(dir_, driver::kControlDeviceName).connected())
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::string file(const std::string& name)
    {
        std::ifstream in(base_ + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string base_, dir_;
    pid_t pid_ = -1;
};

TEST_F(DaemonTest, ServesLogsAndRemovesItsSocketsOnSigterm)
{
    start(base_ + "/scenario.xml");
    ASSERT_TRUE(served()) << file("stderr");
    EXPECT_EQ(fs::status(dir_).permissions(), fs::perms::owner_all);
    {
        Client writer(dir_, "NRVN_DEV_00001A2B"), reader(dir_, "NRVN_DEV_00001A2B");
        ASSERT_EQ(writer.open(), 0u);
        ASSERT_EQ(reader.open(), 0u);
        writer.write({9, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(reader.read(9, 1000), (Bytes{9, 1, 20, 0, 98, 0, 135, 4, 0}));
        writer.write({0x42});
        EXPECT_EQ(reader.read(8, 1000), Bytes{});
    }
    kill(pid_, SIGTERM);
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(file("exchanges.log"), "W 00001A2B 09 00 00 00 00 00 00 00\n"
                                     "R 00001A2B 09 01 14 00 62 00 87 04 00\n"
                                     "W 00001A2B 42\n"
                                     "R 00001A2B -\n");
    EXPECT_NE(file("stderr").find("no answer to command code 66"), std::string::npos);
}

TEST_F(DaemonTest, BadScenarioStopsWithItsMessage)
{
    std::ofstream(base_ + "/bad.xml") << "<scenario>\n<logger type=\"1\"/></scenario>";
    start(base_ + "/bad.xml");
    EXPECT_EQ(waitForExit(), 1);
    EXPECT_EQ(file("stderr"), "tavro-sim: " + base_ + "/bad.xml:2: <logger>: attribute id is missing\n");
    EXPECT_FALSE(fs::exists(dir_));
}

} // namespace
} // namespace sim
