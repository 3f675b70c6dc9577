#pragma once
// The program's command line: `wymiarnia [PLIK]`, with --help and --version.
// Read by QCommandLineParser after the application object has taken out its
// own options (-platform, -style...), so those still work.
#include <QString>
#include <QStringList>

struct TWierszPolecen
{
    enum class TAkcja {
        Uruchom, // open the window (with Plik when given)
        Pomoc,   // print Tekst on standard output and end with 0
        Wersja,  // likewise
        Blad,    // print Tekst on standard error and end with KodBledu
    };
    TAkcja Akcja = TAkcja::Uruchom;
    QString Plik;
    QString Tekst;
};

// Exit code of wrong arguments, as for wymiarnia-zestawienie.
inline constexpr int KodBleduWierszaPolecen = 2;

// AArgumenty as QCoreApplication::arguments() gives them (the program first).
// The texts are in the user's language when the translations are installed.
TWierszPolecen CzytajWierszPolecen(const QStringList &AArgumenty);

// Whether the arguments ask only for a text (--help, --version): answered
// before the window system is asked for, so they work without a display.
bool CzyTylkoTekst(int argc, char **argv);
