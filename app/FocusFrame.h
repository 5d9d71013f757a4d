#pragma once
// A thin frame around one control that takes the highlight colour while the
// keyboard focus is inside it: the lists and the browser pane show no focus
// of their own, and a user on the keyboard must see where the keys go.
#include <QFrame>

namespace app {

class TFocusFrame : public QFrame {
    Q_OBJECT
public:
    // Takes the control into the frame (the frame becomes its parent).
    TFocusFrame(QWidget* control, QWidget* parent);
    bool FocusInside() const { return focused_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void FocusChanged(QWidget* now);
    QWidget* control_;
    bool focused_ = false;
};

}  // namespace app
