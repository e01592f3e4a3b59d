// The stand-in instrument started as its own program, as an operator trying the program would.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core/UDataCenter.h"
#include "link/CommSettings.h"
#include "link/DelayMs.h"
#include "link/Frames.h"
#include "link/ReceiveStateMachine.h"
#include "link/SerialComm.h"

extern char** environ;

TEST(InstrumentProgram, PrintsTheDevicePathAndAnswersOnIt)
{
    // The child's standard output is joined to a pipe so the test can read the device path, which
    // the program prints as its first line, before it talks to that device.
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = TAV_INSTRUMENT_SIM;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv, environ), 0);
    // The parent closes its copy of the write end, so the read loop below ends at end of file if
    // the program exits before printing a newline.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    std::string path;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n') path.push_back(c);
    ::close(out[0]);
    ASSERT_FALSE(path.empty());

    // The link code keeps its state in shared globals, so they are cleared before the run and
    // again after it.
    ResetSharedState();
    gCommPort = path;
    gCommRate = 57600;
    TComm comm;
    SetComm1FormValues(comm);
    SetCommFromSettings(comm);
    comm.OnReceiveData = [](TComm&, const std::uint8_t* buffer, std::uint16_t length) { FileReceivedChunk(buffer, length); };
    comm.StartComm();
    const TByteBuffer query = CommandFrame(cmdGetBreakState);
    ASSERT_TRUE(comm.WriteCommData(query.data(), static_cast<std::uint16_t>(query.size())));
    ArmReceiveState(rsBreakState);
    // Polls every 10 ms, for at most 12000 × 10 ms = 120 s, while gWaitReply stays at 1.
    for (int i = 0; i < 12000 && gWaitReply == 1; ++i) DelayMs(10);
    EXPECT_EQ(gWaitReply, 0);
    EXPECT_EQ(gChanState.size(), kBreakStateReplySize);
    comm.StopComm();

    ::kill(pid, SIGTERM);
    // SIGTERM must end the program with exit status 0 for the test to pass.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ResetSharedState();
}
