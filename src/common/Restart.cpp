#include "Restart.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Start
{
    std::string program;
    std::vector<std::string> arguments, environment;
    std::set<int> inheritedDescriptors;
    std::set<int> ignoredSignals;
    bool remembered = false;
};

Start &start()
{
    static Start s;
    return s;
}

// The open descriptors above standard error.
std::set<int> openDescriptors()
{
    std::set<int> fds;
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return fds;
    const int own = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '\0' && fd > 2 && fd != own)
            fds.insert(int(fd));
    }
    ::closedir(dir);
    return fds;
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> list;
    for (std::string &s : strings)
        list.push_back(&s[0]);
    list.push_back(nullptr);
    return list;
}

} // namespace

namespace restart {

void rememberStart(int argc, char **argv)
{
    Start &s = start();
    s = Start();
    for (int i = 0; i < argc; ++i)
        s.arguments.emplace_back(argv[i]);
    for (char **e = environ; e && *e; ++e)
        s.environment.emplace_back(*e);
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0)
        s.program.assign(path, size_t(n));
    s.inheritedDescriptors = openDescriptors();
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action;
        if (::sigaction(sig, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            s.ignoredSignals.insert(sig);
    }
    s.remembered = true;
}

bool replaceProcess(QString *why)
{
    Start &s = start();
    if (!s.remembered || s.program.empty() || s.arguments.empty()) {
        if (why)
            *why = QStringLiteral("the program's start was not remembered");
        return false;
    }
    // The new image opens what it needs itself: nothing opened since the start passes to it
    // (a database, a socket, a lock's descriptor, which would keep that lock held).
    for (const int fd : openDescriptors()) {
        if (s.inheritedDescriptors.count(fd))
            continue;
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags >= 0)
            ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
    // Handled signals go back to their default by themselves; ignored ones and the mask do not.
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction action;
        if (!s.ignoredSignals.count(sig) && ::sigaction(sig, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            ::signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    std::fflush(nullptr);

    std::vector<std::string> arguments = s.arguments, environment = s.environment;
    std::vector<char *> argv = pointers(arguments), envp = pointers(environment);
    ::execve(s.program.c_str(), argv.data(), envp.data());
    const int error = errno;
    if (why)
        *why = QString::fromLocal8Bit(s.program.c_str()) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    return false;
}

} // namespace restart
