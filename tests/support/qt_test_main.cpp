// The main() of every test program that needs Qt: one application object for the whole run,
// made before the first test and gone after the last. ROVAN_TEST_WIDGETS makes it a
// QApplication (windows, fonts); otherwise a QCoreApplication (event loop, timers, threads).
#ifdef ROVAN_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
