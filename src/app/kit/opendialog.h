// Choosing an existing file to read: a capture to replay, a file to send, commands to import.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The path chosen, nullopt when the user cancelled.
[[nodiscard]] std::optional<QString> ChooseFileToOpen(QWidget *owner, const QString &title);

// Tests answer in the user's place, given the dialog's title; empty: real dialogs.
using OpenChooser = std::function<std::optional<QString>(const QString &title)>;
void SetOpenChooser(OpenChooser chooser);
