// Which widgets repaint while a span runs: the first thing to look at when a quiet stream costs.
#pragma once

#include <QObject>

#include <map>
#include <string>

class PaintCounter : public QObject {
public:
    PaintCounter(); // watches every widget of the application
    ~PaintCounter() override;

    void setRecording(bool on) { m_recording = on; }
    // "name count, name count, ..." by count, most first; a widget without a name by class.
    [[nodiscard]] std::string summary(double seconds) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_recording = false;
    std::map<std::string, long> m_counts;
};
