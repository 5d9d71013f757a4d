#pragma once
// The progress window shown while pages are printed or saved, when asked for
// and when the program has a window system.
#include <QString>
#include <memory>

class QProgressDialog;

namespace report {

class ProgressWindow {
public:
    ProgressWindow(bool enabled, const QString& caption, int pageCount);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Page `index` (0-based) is being written.
    void Step(int index);
    bool Shown() const { return dialog_ != nullptr; }

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace report
