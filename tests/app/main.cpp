// The window's tests need one application object for the whole run.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/WebEngineSetup.h"

int main(int argc, char** argv) {
    app::PrepareWebEngine("--disable-gpu");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
