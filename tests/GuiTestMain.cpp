// Runs the widget tests inside a QApplication; listing the tests needs none, nor a display, so
// CTest can register each test by its name.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Settings the tests store go to a folder of their own, never the user's configuration.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("kestrova-tests"));
    // As in the program: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
