// The receive pane: a byte-string text view that stays fast with one 100K-character line.
#pragma once

#include <QAbstractScrollArea>

#include <string>
#include <string_view>

class RxPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RxPane(QWidget *parent = nullptr);

    // One byte per character; every line break is CR LF and counts two.
    [[nodiscard]] const std::string &text() const;
    [[nodiscard]] std::size_t length() const;

    // Both apply the line-break rule (a lone CR or a lone LF becomes CR LF).
    void setText(std::string_view text);
    void appendText(std::string_view text); // repaint deferred to the event loop
    void clear();

    // Caret at the end, nothing selected, scrolled into view.
    void moveCaretToEnd();
    [[nodiscard]] std::size_t caretPosition() const;
};
