#pragma once

// Stands in for the file dialogs while a test runs: answers them from a queue (nothing, as a
// cancelled dialog, once it is empty) and keeps where each one started.

#include "MessageSeam.h"

#include <QString>

#include <deque>
#include <vector>

class FileDialogQueue {
public:
    FileDialogQueue()
        : previous_(SetFileDialogHandler(
              [this](QWidget*, FileDialogKind, const QString&, const QString& start, const QString&) {
                  Starts.push_back(start);
                  if (Answers.empty())
                      return QString();
                  const QString answer = Answers.front();
                  Answers.pop_front();
                  return answer;
              }))
    {
    }
    ~FileDialogQueue() { SetFileDialogHandler(previous_); }
    FileDialogQueue(const FileDialogQueue&) = delete;
    FileDialogQueue& operator=(const FileDialogQueue&) = delete;

    std::deque<QString> Answers;
    /// The folder or file each dialog opened on, one per dialog asked for.
    std::vector<QString> Starts;

private:
    FileDialogHandler previous_;
};
