// The Messages window: every notice of this run with its time, to read and to copy.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
struct Notice;

class MessagesWindow : public QWidget {
    Q_OBJECT
public:
    explicit MessagesWindow(QWidget *parent = nullptr);

    // One line per notice: its time, what it concerns, its text.
    [[nodiscard]] static QString LineOf(const Notice &notice);

    QPlainTextEdit *List = nullptr;
    QPushButton *CopyAll = nullptr;
    QPushButton *Clear = nullptr;
    QPushButton *CloseButton = nullptr;

private:
    void fill();
};
