#pragma once
// A descriptor a blocked thread polls next to its device, so it can be woken
// for shutdown without waking at idle in time slices (an eventfd).
class CWakeEvent {
public:
    CWakeEvent();
    ~CWakeEvent();
    CWakeEvent(const CWakeEvent&) = delete;
    CWakeEvent& operator=(const CWakeEvent&) = delete;

    // Readable (POLLIN) from Signal() until Clear(); -1 when no eventfd
    // could be made.
    int Fd() const { return m_fd; }
    void Signal();
    void Clear();

private:
    int m_fd = -1;
};
