#pragma once
// The executable's file name of a local process: the target of
// /proc/PID/exe, or its short name from /proc/PID/comm when the link cannot
// be read (another user's process).
#include <QString>

class CProcessExecutable {
public:
    static QString Name(qint64 pid);
};
