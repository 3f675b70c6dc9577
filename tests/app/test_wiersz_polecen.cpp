// The program's command line and the language it picks from the desktop's.
#include "app/WierszPolecen.h"
#include "persistence/Tlumaczenia.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// Feeds whole command lines to CzytajWierszPolecen, raw argc and argv arrays to CzyTylkoTekst, and
// lists of language tags to JezykDlaUzytkownika, then compares the answers with fixed
// expectations. The parser takes a QStringList with the program's name in front, while the early
// check works on the bare array. The tables run row by row under SCOPED_TRACE, so a failure shows
// the input that caused it.
TEST(WierszPolecen, PlikPomocWersjaIBledy)
{
    // Set before the parser runs, because the --version row expects this number in the text.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.1"));
    using A = TWierszPolecen::TAkcja;
    struct TPrzypadek
    {
        QStringList Argumenty;
        A Akcja;
        QString Plik;
        // A fragment that Tekst must contain, not the whole text. A default-constructed QString is
        // contained in any text, so such rows check just the action and the file.
        QString WTekscie;
    };
    const TPrzypadek przypadki[] = {
        {{}, A::Uruchom, QString(), QString()},
        {{QStringLiteral("dom.wmr")}, A::Uruchom, QStringLiteral("dom.wmr"), QString()},
        {{QStringLiteral("/tmp/rzut z ogrodem.pdf")},
         A::Uruchom,
         QStringLiteral("/tmp/rzut z ogrodem.pdf"),
         {}},
        // A file whose name begins with a dash, after the end of the options.
        {{QStringLiteral("--"), QStringLiteral("-plan.png")}, A::Uruchom, QStringLiteral("-plan.png"), {}},
        {{QStringLiteral("--help")}, A::Pomoc, QString(), QStringLiteral("PLIK")},
        {{QStringLiteral("-h")}, A::Pomoc, QString(), QStringLiteral("--version")},
        {{QStringLiteral("--version")}, A::Wersja, QString(), QStringLiteral("wymiarnia 1.0.0.1\n")},
        {{QStringLiteral("a.wmr"), QStringLiteral("b.wmr")},
         A::Blad,
         QString(),
         QStringLiteral("jeden plik")},
        {{QStringLiteral("--zle")}, A::Blad, QString(), QStringLiteral("zle")},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Argumenty.join(QLatin1Char(' ')).toStdString());
        // The program's name takes the first place, as in argv, so a row lists what the user types
        // after it.
        const TWierszPolecen w = CzytajWierszPolecen(QStringList{QStringLiteral("wymiarnia")} + c.Argumenty);
        EXPECT_EQ(w.Akcja, c.Akcja);
        EXPECT_EQ(w.Plik, c.Plik);
        EXPECT_TRUE(w.Tekst.contains(c.WTekscie)) << w.Tekst.toStdString();
    }
}

// Only what asks for a text is answered before the window system is asked for.
TEST(WierszPolecen, TylkoTekstBezEkranu)
{
    // The vector is taken by value so the name can be put in front: {"--version"} arrives as argc
    // 2. The const_cast fits main's argv type; the literals behind it must not be written to.
    const auto tylkoTekst = [](std::vector<const char *> AArgumenty) {
        AArgumenty.insert(AArgumenty.begin(), "wymiarnia");
        return CzyTylkoTekst(int(AArgumenty.size()), const_cast<char **>(AArgumenty.data()));
    };
    EXPECT_TRUE(tylkoTekst({"--version"}));
    // A Qt option with its value stands first, and the -h behind it must still be found.
    EXPECT_TRUE(tylkoTekst({"-platform", "xcb", "-h"}));
    EXPECT_FALSE(tylkoTekst({"dom.wmr"}));
    // After "--" even "--help" is a file name, so this counts as a normal start.
    EXPECT_FALSE(tylkoTekst({"--", "--help"}));
}

// The first of the user's languages the program speaks; English for any other.
TEST(Tlumaczenia, JezykPulpitu)
{
    struct TPrzypadek
    {
        QStringList Jezyki;
        QLocale::Language Jezyk;
    };
    // Order decides: en-US before pl-PL gives English, but de-DE before pl-PL is passed over and
    // gives Polish.
    const TPrzypadek przypadki[] = {
        {{QStringLiteral("pl-PL")}, QLocale::Polish},
        {{QStringLiteral("pl")}, QLocale::Polish},
        {{QStringLiteral("en-US"), QStringLiteral("pl-PL")}, QLocale::English},
        {{QStringLiteral("de-DE"), QStringLiteral("pl-PL")}, QLocale::Polish},
        {{QStringLiteral("de-DE")}, QLocale::English},
        {{QStringLiteral("C")}, QLocale::English},
        {{}, QLocale::English},
    };
    for (const TPrzypadek &c : przypadki) {
        SCOPED_TRACE(c.Jezyki.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(JezykDlaUzytkownika(c.Jezyki), c.Jezyk);
    }
}
