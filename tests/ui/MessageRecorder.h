#pragma once

// Stands in for the message boxes and modal windows while a test runs, and keeps what they
// would have shown.

#include "MessageSeam.h"

#include <QString>
#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

struct ShownMessage {
    QString Caption;
    QString Text;
    MessageIcon Icon = MessageIcon::None;

    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownMessage& message)
    {
        return out << '[' << message.Caption.toStdString() << "] " << message.Text.toStdString() << " (icon "
                   << static_cast<int>(message.Icon) << ')';
    }
};

class MessageRecorder {
public:
    MessageRecorder()
        : previousMessage_(
              SetMessageHandler([this](QWidget*, const QString& caption, const QString& text, MessageIcon icon) {
                  Messages.push_back({caption, text, icon});
              })),
          previousModal_(SetModalWindowHandler(
              [this](QWidget& window) { ModalWindows.emplace_back(window.metaObject()->className()); }))
    {
    }
    ~MessageRecorder()
    {
        SetModalWindowHandler(previousModal_);
        SetMessageHandler(previousMessage_);
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<ShownMessage> Messages;
    /// Class names of the windows that would have been shown modally.
    std::vector<std::string> ModalWindows;

private:
    MessageHandler previousMessage_;
    ModalWindowHandler previousModal_;
};
