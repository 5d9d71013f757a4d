#pragma once
// A one-line label that shows a text too long for its width cut at the end
// with "…", the whole text staying its text (and its tip's, where set).
#include <QLabel>

namespace app {

class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // The text as the label shows it at its width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app
