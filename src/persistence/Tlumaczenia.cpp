/*
 * Picks Polish or English from the desktop's language list, then loads the one translation that
 * choice still needs into the running application.
 */
#include "persistence/Tlumaczenia.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QLocale::Language JezykDlaUzytkownika(const QStringList &AJezyki)
{
    for (const QString &j : AJezyki) {
        // Region is ignored: de_DE, pl_PL, en_US gives Polish, since German is skipped and the
        // loop ends before English.
        const QLocale::Language jezyk = QLocale(j).language();
        if (jezyk == QLocale::Polish || jezyk == QLocale::English)
            return jezyk;
    }
    return QLocale::English;
}

QLocale::Language ZainstalujTlumaczenia()
{
    QCoreApplication *aplikacja = QCoreApplication::instance();
    const QLocale::Language jezyk = JezykDlaUzytkownika(QLocale::system().uiLanguages());
    // A translator needs the application as its parent and receiver; without one, only the choice
    // is returned.
    if (!aplikacja)
        return jezyk;
    const auto zainstaluj = [aplikacja](const QString &APlik, const QString &AFolder) {
        auto *t = new QTranslator(aplikacja);
        // A failed load is silent; deleting the translator keeps it from lingering as the
        // application's child.
        if (t->load(APlik, AFolder))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    };
    if (jezyk == QLocale::English) {
        // Qt's own texts are English already.
        zainstaluj(QStringLiteral("wymiarnia_en"), QStringLiteral(":/tlumaczenia"));
    } else {
        // The program's texts are Polish already; a missing Qt translation
        // leaves only Qt's dialogs in English.
        zainstaluj(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    return jezyk;
}
