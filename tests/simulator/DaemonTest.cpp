// tavro-sim as a separate process: options, the log file, and a clean stop on SIGTERM.
#include "tests/simulator/RawClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace sim {
namespace {

using test::Client;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the daemon in a temporary folder of its own, which holds the scenario, the device folder,
// the exchange log and the captured stderr. The tests talk to it through its sockets and look at
// its files afterwards.
class DaemonTest : public ::testing::Test {
protected:
    DaemonTest()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a
        // literal.
        std::string pattern = (fs::temp_directory_path() / "tavro-sim-daemon-XXXXXX").string();
        base_ = mkdtemp(pattern.data());
        dir_ = base_ + "/devices";
        std::ofstream(base_ + "/scenario.xml")
            << R"(<scenario><logger id="0x1A2B" versionHigh="20" versionLow="98" battery="135"/></scenario>)";
    }
    ~DaemonTest() override
    {
        // pid_ is -1 when nothing was started or the process was already reaped. The check
        // matters: kill with -1 would signal all processes this user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(base_);
    }

    // stderrFd: where the daemon's stderr goes; by default the file "stderr".
    void start(const std::string& scenario, int stderrFd = -1)
    {
        std::vector<std::string> args{TAVRO_SIM_BINARY,        "--scenario", scenario,
                                      "--device-dir",          dir_,         "--log",
                                      base_ + "/exchanges.log"};
        // The pointers lead into the strings of args, so args must be complete before this loop
        // and stay alive until the spawn. The list ends with a null pointer, as exec requires.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stderrFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, (base_ + "/stderr").c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    // The exit status, or -1 when the process is still running after the bound.
    int waitForExit()
    {
        // 250 tries 20 ms apart bound the wait to about five seconds.
        for (int i = 0; i < 250; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // The process is reaped and its number may be reused, so the destructor must not
                // signal it.
                pid_ = -1;
                // Death by a signal is reported as 128 plus its number, as shells do: SIGKILL
                // gives 137, which no test here takes for a clean exit.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }

    // The process needs time to create its sockets after the spawn, so tests wait until the
    // control device accepts a connection before opening a logger.
    bool served()
    {
        for (int i = 0; i < 250; ++i) {
            if (Client(dir_, driver::kControlDeviceName).connected())
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // A file that is missing or empty gives an empty string.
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
        // 20, 98 and 135 are the versions and battery value from the scenario; in the log below
        // they appear in hex as 14, 62 and 87.
        EXPECT_EQ(reader.read(9, 1000), (Bytes{9, 1, 20, 0, 98, 0, 135, 4, 0}));
        // Code 0x42 is 66 in decimal. It gets no reply, which shows as an empty read, a dash in
        // the log and a note on stderr.
        writer.write({0x42});
        EXPECT_EQ(reader.read(8, 1000), Bytes{});
    }
    kill(pid_, SIGTERM);
    // Waiting for the exit comes first, since the sockets and the log are checked in their final
    // state. The device folder itself stays, but empty.
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(file("exchanges.log"), "W 00001A2B 09 00 00 00 00 00 00 00\n"
                                     "R 00001A2B 09 01 14 00 62 00 87 04 00\n"
                                     "W 00001A2B 42\n"
                                     "R 00001A2B -\n");
    EXPECT_NE(file("stderr").find("no answer to command code 66"), std::string::npos);
}

// Its notes go to stderr; a stderr whose reader has gone loses them, nothing more.
TEST_F(DaemonTest, SurvivesAStderrWhoseReaderHasGone)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    // With no reader left, a write to the pipe raises SIGPIPE, which by default ends the process.
    close(pipeEnds[0]);
    start(base_ + "/scenario.xml", pipeEnds[1]);
    close(pipeEnds[1]);
    ASSERT_TRUE(served());
    Client writer(dir_, "NRVN_DEV_00001A2B"), reader(dir_, "NRVN_DEV_00001A2B");
    ASSERT_EQ(writer.open(), 0u);
    ASSERT_EQ(reader.open(), 0u);
    writer.write({0x42, 0, 0, 0, 0, 0, 0, 0}); // a note for stderr
    EXPECT_EQ(reader.read(8, 100), Bytes{});
    writer.write({9, 0, 0, 0, 0, 0, 0, 0});
    // A reply to this second command proves that the daemon outlived the note.
    EXPECT_EQ(reader.read(9, 1000, 2), (Bytes{9, 1, 20, 0, 98, 0, 135, 4, 0}));
    kill(pid_, SIGTERM);
    EXPECT_EQ(waitForExit(), 0);
}

// Out of descriptors, the daemon neither spins on its readable listener nor stops: once
// clients go, it serves again.
TEST_F(DaemonTest, OutOfDescriptorsItWaitsInsteadOfSpinning)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    // The child inherits the limit in force at the spawn, so it is lowered just before start and
    // restored right after. Only the soft limit changes, because an unprivileged process could not
    // raise the hard one again. The 40 clients below then exceed the daemon's 24 descriptors.
    few.rlim_cur = 24;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    start(base_ + "/scenario.xml");
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_TRUE(served()) << file("stderr");
    std::vector<std::unique_ptr<Client>> crowd;
    for (int i = 0; i < 40; ++i)
        crowd.push_back(std::make_unique<Client>(dir_, "NRVN_DEV_00001A2B"));
    const auto cpu = [this] {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string field;
        long ticks = 0;
        // Fields 14 and 15 of the stat line are user and system time in clock ticks. Splitting at
        // spaces works only while the process name in field 2 contains none.
        for (int i = 1; i <= 15 && stat >> field; ++i)
            if (i == 14 || i == 15)
                ticks += std::stol(field);
        return ticks;
    };
    const long before = cpu();
    std::this_thread::sleep_for(1s);
    // Allows a quarter of a second of processor time during one second of waiting, 25 ticks at 100
    // per second; a spinning loop would use close to the full second.
    EXPECT_LT(cpu() - before, sysconf(_SC_CLK_TCK) / 4) << "busy while out of descriptors";
    crowd.clear();
    // Gives the daemon time to notice the closed connections and free their descriptors.
    std::this_thread::sleep_for(300ms);
    Client writer(dir_, "NRVN_DEV_00001A2B"), reader(dir_, "NRVN_DEV_00001A2B");
    ASSERT_EQ(writer.open(), 0u);
    ASSERT_EQ(reader.open(), 0u);
    writer.write({9, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(reader.read(9, 1000), (Bytes{9, 1, 20, 0, 98, 0, 135, 4, 0}));
}

TEST_F(DaemonTest, BadScenarioStopsWithItsMessage)
{
    std::ofstream(base_ + "/bad.xml") << "<scenario>\n<logger type=\"1\"/></scenario>";
    start(base_ + "/bad.xml");
    EXPECT_EQ(waitForExit(), 1);
    EXPECT_EQ(file("stderr"), "tavro-sim: " + base_ + "/bad.xml:2: <logger>: attribute id is missing\n");
    // The scenario is rejected before the device folder is created.
    EXPECT_FALSE(fs::exists(dir_));
}

} // namespace
} // namespace sim
