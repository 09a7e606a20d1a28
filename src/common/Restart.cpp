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
#include <system_error>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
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

// The children of this process as /proc lists them now (running or ended and not waited for).
std::vector<pid_t> childrenNow()
{
    std::vector<pid_t> children;
    const pid_t self = ::getpid();
    DIR *dir = ::opendir("/proc");
    if (!dir)
        return children;
    while (const dirent *entry = ::readdir(dir)) {
        char *end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid <= 0)
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE *file = std::fopen(path, "re");
        if (!file)
            continue; // ended meanwhile, or not ours to read
        char line[1024];
        const bool read = std::fgets(line, sizeof line, file) != nullptr;
        std::fclose(file);
        // "pid (name) state ppid ...": the name may hold blanks and parentheses, the last ')' ends it.
        const char *close = read ? std::strrchr(line, ')') : nullptr;
        char state = 0;
        long parent = 0;
        if (close && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == long(self))
            children.push_back(pid_t(pid));
    }
    ::closedir(dir);
    return children;
}

// Waits for each of the children an earlier image of this process left as it ends, each in a
// thread of its own: one may run as long as the process does (a filter its output is piped
// into), the others end each in its own time. Nothing else waits for them: the code that
// started them went with the earlier image. Only these pids are waited for, never any child:
// a child that this image starts afterwards keeps its exit status for whoever started it.
void reapLeftChildren()
{
    static bool started = false; // once per image: what this image starts later is its own
    if (started)
        return;
    started = true;
    for (const pid_t pid : childrenNow()) {
        try {
            std::thread([pid] {
                int status = 0;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }).detach();
        } catch (const std::system_error &) {
            // No thread to spare: that child stays a zombie until the process ends.
        }
    }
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
    // Before this image starts anything of its own.
    reapLeftChildren();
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
