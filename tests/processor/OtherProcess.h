#pragma once

// This test program started again as a process of its own, running one test with the
// environment given added (a host running each plug-in apart). The test may stop and continue it
// (SIGSTOP, SIGCONT), which decides, for instance, which of two processes waiting for a lock gets
// it first.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class OtherProcess
{
public:
    OtherProcess (const char* test, const std::map<std::string, std::string>& variables)
    {
        std::vector<std::string> environment;
        for (char** v = environ; *v != nullptr; ++v)
            if (variables.count (std::string (*v).substr (0, std::string (*v).find ('='))) == 0)
                environment.emplace_back (*v);
        for (const auto& [name, value] : variables)
            environment.push_back (name + "=" + value);
        std::vector<char*> envp;
        for (auto& e : environment)
            envp.push_back (e.data());
        envp.push_back (nullptr);

        std::string program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
        std::string filter = std::string ("--gtest_filter=") + test;
        char* argv[] = { program.data(), filter.data(), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, output.getFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
        EXPECT_EQ (posix_spawn (&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy (&actions);
    }

    ~OtherProcess() { finish(); }

    // Returns once every thread of it has stopped: a signal sent is not a process stopped.
    void stop()
    {
        int status = 0;
        ::kill (pid, SIGSTOP);
        ::waitpid (pid, &status, WUNTRACED);
    }
    void resume() { ::kill (pid, SIGCONT); }

    // Waits for it to end; true when its test passed.
    bool finish()
    {
        if (pid > 0)
        {
            resume();
            int status = 0;
            ::waitpid (pid, &status, 0);
            pid = -1;
            passed = WIFEXITED (status) && WEXITSTATUS (status) == 0 && output.getFile().loadFileAsString().contains ("[  PASSED  ] 1 test");
        }
        return passed;
    }

    juce::String log() const { return output.getFile().loadFileAsString(); }

private:
    juce::TemporaryFile output;
    pid_t pid = -1;
    bool passed = false;
};
