// How long an event posted to the window waits while the window is busy.
#pragma once

#include <QThread>

#include <chrono>
#include <vector>

// A thread of its own posts a stamped call every 10 ms to an object of the thread that
// creates the probe (the window's), as input from the system would arrive; the call notes
// there how long it waited.
class EventProbe : public QThread {
public:
    EventProbe();
    ~EventProbe() override;

    // Delays are noted only while recording; both on the target's thread.
    void setRecording(bool on) { m_recording = on; }
    [[nodiscard]] const std::vector<double> &delaysMs() const { return m_delaysMs; }

protected:
    void run() override;

private:
    void post();

    QObject m_inbox; // going with the probe, it takes the calls still queued along
    bool m_recording = false;
    std::vector<double> m_delaysMs;
};

// The p-th percentile (0 to 100) by the nearest rank; 0 for no values.
[[nodiscard]] double Percentile(std::vector<double> values, double p);
