#pragma once

// A program started from an argument list (never through a shell), its standard output and
// error kept in files, for tests of programs the project builds.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "TempFolder.h"

extern char** environ;

namespace vorlat::test {

class ChildProgram {
public:
    // errorFile, when given, takes standard error in place of the kept file (a terminal's).
    explicit ChildProgram(const std::vector<std::string>& arguments,
                          const std::string& errorFile = {}) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outputs_.File("out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(
            &actions, 2, errorFile.empty() ? outputs_.File("err").c_str() : errorFile.c_str(),
            O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProgram() {
        if (pid_ == 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return pid_ != 0; }
    void Signal(int signal) const {
        if (pid_ != 0) kill(pid_, signal);
    }
    // The exit status; 128 plus the signal for a program a signal ended; -1 when none started.
    int Wait() {
        if (pid_ == 0) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Out() const { return outputs_.Read("out"); }
    std::string Err() const { return outputs_.Read("err"); }

private:
    TempFolder outputs_;
    pid_t pid_ = 0;
};

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline ProgramRun RunProgram(const std::vector<std::string>& arguments) {
    ChildProgram program(arguments);
    ProgramRun run;
    run.status = program.Wait();
    run.out = program.Out();
    run.err = program.Err();
    return run;
}

}  // namespace vorlat::test
#endif
