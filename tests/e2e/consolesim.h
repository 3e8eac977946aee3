// The real main window and device console in this process, offscreen, with private settings,
// the port opened on the simulated tracker's pseudo-terminal.
#pragma once

#include "app/console/unit2.h"
#include "app/mainwindow/kestrum.h"
#include "trackersim.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

class QPushButton;

class ConsoleSimTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void click(QPushButton *button);
    // Runs the event loop until the receive pane holds exactly `expected` or time runs out.
    [[nodiscard]] std::string waitForReceivePane(const std::string &expected);
    // The simulator's counters, which must show `frames` good frames and nothing bad.
    void expectOnlyGoodFrames(long frames);

    QTemporaryDir m_folder;
    std::unique_ptr<TrackerSim> m_sim;
    std::unique_ptr<TForm1> m_main;
    TForm2 *m_console = nullptr; // m_main's own
    QStringList m_errors;
};
