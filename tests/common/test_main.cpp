// Shared main for every test program: a QGuiApplication exists (offscreen; a QApplication
// in the widget folders), the Polish locale is the default so "%n" texts read as users
// see them.
#ifdef WYMIARNIA_TEST_WIDGETS
#include <QApplication>
using TAplikacjaTestow = QApplication;
#else
#include <QGuiApplication>
using TAplikacjaTestow = QGuiApplication;
#endif
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    TAplikacjaTestow app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
