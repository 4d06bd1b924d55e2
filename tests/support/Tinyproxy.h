/*
 * Runs a proxy process for the lifetime of one object, with its configuration and log in the
 * caller's TempFolder, which must outlive it. A failed start does not throw, so a test asks
 * Running before it uses Address. On Windows the header declares nothing.
 */
#pragma once

// Debian's tinyproxy, a real forward proxy, started for a test on a free loopback port.
#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "LoopbackHttp.h"
#include "TempFolder.h"

extern char** environ;

namespace vorlat::test {

inline constexpr const char* kTinyproxy = "/usr/bin/tinyproxy";

// tinyproxy in the foreground on a free loopback port, allowing only 127.0.0.1; stopped with
// the object.
class Tinyproxy {
public:
    explicit Tinyproxy(const TempFolder& folder) {
        port_ = FreeLoopbackPort();
        const std::string config = folder.Write(
            "tinyproxy.conf", "Port " + std::to_string(port_) +
                                  "\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 10\nMaxClients 8\n"
                                  "LogLevel Critical\nLogfile \"" +
                                  folder.File("tinyproxy.log") + "\"\n");
        // With -d the process does not detach, so pid_ is the proxy itself and can be signalled
        // and waited for.
        const char* argv[] = {kTinyproxy, "-d", "-c", config.c_str(), nullptr};
        if (posix_spawn(&pid_, kTinyproxy, nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            pid_ = 0;
            return;
        }
        // Up to 250 pauses of 20 ms give the proxy about five seconds to start listening.
        for (int i = 0; i < 250 && !LoopbackPortAccepts(port_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~Tinyproxy() {
        // kill with pid 0 would signal the test's own process group.
        if (pid_ == 0) return;
        kill(pid_, SIGTERM);
        // Waiting reaps the child.
        waitpid(pid_, nullptr, 0);
    }
    Tinyproxy(const Tinyproxy&) = delete;
    Tinyproxy& operator=(const Tinyproxy&) = delete;

    bool Running() const { return pid_ != 0 && LoopbackPortAccepts(port_); }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    pid_t pid_ = 0;
    std::uint16_t port_ = 0;
};

}  // namespace vorlat::test
#endif
