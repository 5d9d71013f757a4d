// A click on a file answers before the file loads, whatever its size: the
// window has painted the row highlighted, the pane covered ("Carregando o
// arquivo...") and the label naming no model by the time the load starts
// (TForm1::LoadStarting), and those pixels have left the program for the
// screen.
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FolderControls.h"
#include "app/MainWindow.h"
#include "report/QtText.h"
#include "rtl/Files.h"
#include "tests/app/FreshUserTest.h"
#include "tests/app/LargeNFe.h"
#include "tests/app/ModalBoxCloser.h"

namespace {

// The window as the screen shows it.
QImage OnTheScreen(const app::TForm1& form) { return form.screen()->grabWindow(form.winId()).toImage(); }

// What the window had painted when the load started.
struct TAtLoadStart {
    int loads = 0;
    bool rowPainted = false;    // the clicked row, highlighted
    bool coverPainted = false;  // the cover, saying the file loads
    bool labelPainted = false;  // the label, naming no model
    QImage screen;              // the window as the screen shows it
};

// Records the paints of the file list, the cover and the label from the
// click on, and what of them had been painted when the load started.
class TPaintLog : public QObject {
public:
    TPaintLog(app::TForm1& form, const QString& clicked) : form_(form), clicked_(clicked) {
        cover_ = form.WBResposta->findChild<QLabel*>(QStringLiteral("PaneCover"));
        for (QObject* watched : {static_cast<QObject*>(form.Arquivos->viewport()), static_cast<QObject*>(cover_),
                                 static_cast<QObject*>(form.lblModelo)})
            watched->installEventFilter(this);
        QObject::connect(&form, &app::TForm1::LoadStarting, this, [this] {
            ++at_.loads;
            at_.rowPainted = rowPainted_;
            at_.coverPainted = coverPainted_;
            at_.labelPainted = labelPainted_;
            at_.screen = OnTheScreen(form_);
        });
    }
    const TAtLoadStart& AtLoadStart() const { return at_; }
    QLabel* Cover() const { return cover_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched == form_.Arquivos->viewport()) {
                const QListWidgetItem* row = form_.Arquivos->currentItem();
                rowPainted_ = row && row->text() == clicked_ && row->isSelected();
            } else if (watched == cover_) {
                coverPainted_ = cover_->text() == report::ToQString("Carregando o arquivo...");
            } else if (watched == form_.lblModelo) {
                labelPainted_ = form_.lblModelo->text() == QStringLiteral("Modelo: ");
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    app::TForm1& form_;
    QString clicked_;
    QLabel* cover_ = nullptr;
    bool rowPainted_ = false, coverPainted_ = false, labelPainted_ = false;
    TAtLoadStart at_;
};

// How many pixels of the top quarter of the pane are not white, as `screen`
// shows it: the tree of a file shown, none under the cover (its text stands
// in the middle).
int MarkedAtThePanesTop(const app::TForm1& form, const QImage& screen) {
    const QRect pane(form.WBResposta->mapTo(&form, QPoint(0, 0)), form.WBResposta->size());
    const QImage top =
        screen.copy(pane.x(), pane.y(), pane.width(), pane.height() / 4).convertToFormat(QImage::Format_RGB32);
    int marked = 0;
    for (int y = 0; y < top.height(); ++y)
        for (int x = 0; x < top.width(); ++x)
            if (top.pixel(x, y) != qRgb(255, 255, 255)) ++marked;
    return marked;
}

// Whether the row of `name` is highlighted as `screen` shows it: its right
// end is not white.
bool HighlightedOnTheScreen(const app::TForm1& form, const QImage& screen, const QString& name) {
    const auto row = form.Arquivos->findItems(name, Qt::MatchExactly);
    if (row.size() != 1) return false;
    const QRect rect = form.Arquivos->visualItemRect(row[0]);
    const QPoint at = form.Arquivos->viewport()->mapTo(&form, QPoint(rect.right() - 4, rect.center().y()));
    return screen.pixel(at) != qRgb(255, 255, 255);
}

class ClickFeedbackTest : public apptest::FreshUserTest {};

TEST_F(ClickFeedbackTest, TheRowAndTheCoverArePaintedBeforeTheFileLoads) {
    const std::string sample =
        rtl::ReadFileBytes(vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    rtl::WriteFileBytes(home_ + "/a.xml", sample);
    rtl::WriteFileBytes(home_ + "/b.xml", apptest::NFeWithItems(sample, 300));
    app::TForm1 form;
    const apptest::ModalBoxCloser closer;
    apptest::ShowWindow(form);
    ASSERT_TRUE(apptest::ActivateWindow(form));
    const struct {
        const char* name;
        void (*click)(app::TForm1&);
    } cases[] = {
        {"mouse", [](app::TForm1& f) {
             const auto row = f.Arquivos->findItems(QStringLiteral("b.xml"), Qt::MatchExactly);
             ASSERT_EQ(row.size(), 1);
             QTest::mouseClick(f.Arquivos->viewport(), Qt::LeftButton, {}, f.Arquivos->visualItemRect(row[0]).center());
         }},
        {"Down", [](app::TForm1& f) {
             f.Arquivos->setFocus();
             QTest::keyClick(f.Arquivos, Qt::Key_Down);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // a.xml shown on the screen: its row, and its tree in the pane.
        ASSERT_TRUE(form.Arquivos->SelectName(QStringLiteral("a.xml")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage screen = OnTheScreen(form);
                return MarkedAtThePanesTop(form, screen) > 0 &&
                       !HighlightedOnTheScreen(form, screen, QStringLiteral("b.xml"));
            },
            apptest::kEventWaitMs));
        ASSERT_EQ(form.CurrentModel(), "55");
        const TPaintLog log(form, QStringLiteral("b.xml"));
        c.click(form);
        const TAtLoadStart& at = log.AtLoadStart();
        EXPECT_EQ(at.loads, 1);
        EXPECT_TRUE(at.rowPainted);
        EXPECT_TRUE(at.coverPainted);
        EXPECT_TRUE(at.labelPainted);
        // On the screen: the clicked row highlighted, and the pane the
        // cover's plain white where the previous file's tree stood.
        EXPECT_TRUE(HighlightedOnTheScreen(form, at.screen, QStringLiteral("b.xml")));
        EXPECT_EQ(MarkedAtThePanesTop(form, at.screen), 0);
        // The load then ran, in the click.
        EXPECT_EQ(form.CurrentModel(), "55");
        EXPECT_EQ(form.Arquivos->currentItem()->text(), QStringLiteral("b.xml"));
    }
    EXPECT_EQ(closer.Count(), 0);
}

// A key pressed while a file loads is answered after that load, in its
// turn: the user's next choice is neither lost nor taken before the first.
TEST_F(ClickFeedbackTest, AKeyPressedDuringALoadChoosesTheNextFileAfterIt) {
    const std::string sample =
        rtl::ReadFileBytes(vxtest::FixturesDir() + "nfe_reader/35180834128745000152550010000476121675985748-nfe.xml");
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) rtl::WriteFileBytes(home_ + "/" + name, sample);
    app::TForm1 form;
    const apptest::ModalBoxCloser closer;
    apptest::ShowWindow(form);
    ASSERT_TRUE(apptest::ActivateWindow(form));
    form.Arquivos->setFocus();
    ASSERT_TRUE(form.Arquivos->SelectName(QStringLiteral("a.xml")));
    QStringList loads;
    QObject::connect(&form, &app::TForm1::LoadStarting, &form, [&] {
        loads << form.Arquivos->currentItem()->text();
        // Down, pressed while b.xml loads.
        if (loads.size() == 1)
            QCoreApplication::postEvent(form.Arquivos, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, {}));
    });
    QTest::keyClick(form.Arquivos, Qt::Key_Down);
    EXPECT_EQ(loads, QStringList({QStringLiteral("b.xml")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.size() == 2; }, apptest::kEventWaitMs));
    EXPECT_EQ(loads, QStringList({QStringLiteral("b.xml"), QStringLiteral("c.xml")}));
    EXPECT_EQ(form.Arquivos->currentItem()->text(), QStringLiteral("c.xml"));
    EXPECT_EQ(form.Arquivos->selectedItems().size(), 1);
    EXPECT_EQ(form.CurrentModel(), "55");
    EXPECT_EQ(closer.Count(), 0);
}

}  // namespace
