// The command line of a tool or benchmark, checked before the program makes anything: "-h" or
// "--help" prints its usage on stdout and ends it with 0; an option it does not know (any other
// argument that starts with "-") and too few or too many arguments print the cause and the usage
// on stderr and end it with 2, so that a mistyped option never becomes a folder or a count.
//
//     if (const int exit = commandline::check(argc, argv, kUsage, 1, 3); exit >= 0)
//         return exit;
//
// kUsage is the whole text, ending with a newline ("usage: demo-registers OUTDIR ...\n...").
// A program with options of its own (the service emulator) uses QCommandLineParser alike.
#pragma once

#include <cstdio>
#include <cstring>

namespace commandline {

inline const char *programName(const char *argv0)
{
    if (!argv0)
        return "program";
    const char *slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

inline int refuse(const char *program, const char *cause, const char *argument, const char *usage)
{
    std::fprintf(stderr, "%s: %s%s%s%s\n", program, cause, argument ? " \"" : "", argument ? argument : "",
                 argument ? "\"" : "");
    std::fputs(usage, stderr);
    return 2;
}

// -1 when the program goes on with its arguments, else the exit code it ends with.
// maxArguments -1: any number.
inline int check(int argc, char **argv, const char *usage, int minArguments, int maxArguments)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
    }
    const char *program = programName(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            return refuse(program, "unknown option", argv[i], usage);
    const int given = argc - 1;
    if (given < minArguments)
        return refuse(program, "missing argument", nullptr, usage);
    if (maxArguments >= 0 && given > maxArguments)
        return refuse(program, "too many arguments", nullptr, usage);
    return -1;
}

} // namespace commandline
