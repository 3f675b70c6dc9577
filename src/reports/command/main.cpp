// wymiarnia-zestawienie: the quantities of a project, without a window.
#include "persistence/TPaths.h"
#include "persistence/Tlumaczenia.h"
#include "reports/KomendaZestawienia.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // Nothing is ever shown: the offscreen platform needs no display server,
    // whatever the session says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program keeps a copy of the open project's picture in its data
    // folder and a font cache may be written: both go to a private folder
    // removed at the end, so a report leaves the user's folders as they were.
    QTemporaryDir robocze(QDir::tempPath() + QStringLiteral("/wymiarnia-zestawienie-XXXXXX"));
    if (!robocze.isValid()) {
        std::fprintf(stderr, "Nie można utworzyć folderu roboczego: %s\n",
                     robocze.errorString().toLocal8Bit().constData());
        return KodZestawieniaBlad;
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(robocze.filePath(QStringLiteral("dane"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(robocze.filePath(QStringLiteral("pamiec"))));
    // The platform wants a runtime folder and would make one in the system's
    // temporary folder when the session has none.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(robocze.path()));

    int kod = KodZestawieniaBlad;
    {
        QStringList argumenty;
        for (int i = 1; i < argc; ++i)
            argumenty.append(QString::fromLocal8Bit(argv[i]));
        // A table alone needs no fonts and no platform: starting one would
        // cost more than reading the project.
        std::unique_ptr<QCoreApplication> app;
        if (ZestawienieRysuje(argumenty))
            app = std::make_unique<QGuiApplication>(argc, argv);
        else
            app = std::make_unique<QCoreApplication>(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("wymiarnia-zestawienie"));
        ZainstalujTlumaczenia();
        TPaths::UstawNazweKatalogu(QStringLiteral("Wymiarnia"));
        QByteArray wyjscie;
        QString komunikaty;
        kod = UruchomZestawienie(QCoreApplication::arguments().mid(1), wyjscie, komunikaty);
        if (!wyjscie.isEmpty() && (std::fwrite(wyjscie.constData(), 1, static_cast<size_t>(wyjscie.size()),
                                               stdout) != static_cast<size_t>(wyjscie.size()) ||
                                   std::fflush(stdout) != 0)) {
            komunikaty += QCoreApplication::translate(
                "KomendaZestawienia", "Nie można wypisać zestawienia na standardowe wyjście.\n");
            kod = KodZestawieniaBlad;
        }
        if (!komunikaty.isEmpty())
            std::fputs(komunikaty.toUtf8().constData(), stderr);
    }
    return kod;
}
