#pragma once
// Where the program keeps its own files: one data folder of the user
// ($XDG_DATA_HOME or ~/.local/share, joined with "Wymiarnia").
#include <QString>

enum class TRodzajSciezki {
    TRS_Historia,        // recent files
    TRS_Opcje,           // display options
    TRS_KopiaAwaryjna,   // folder of crash-recovery copies
    TRS_ListaKopii,      // which recovery copy belongs to which project
    TRS_KolejkaBledow,   // error reports waiting to be sent
    TRS_Otwierany,       // the file being opened at start-up, while it is opened
    TRS_PlikiTymczasowe, // not answered by Sciezka: its user creates it under FolderDanych
};

class TPaths
{
public:
    // Set once at start-up, before any location is asked for.
    static void UstawNazweKatalogu(const QString &ANazwa);
    static QString NazwaKatalogu();

    // Path of a location; the data folder (and the recovery folder when asked for)
    // exists afterwards, the location's own file is not created.
    static QString Sciezka(TRodzajSciezki ARodzaj);
    // The data folder, created when missing.
    static QString FolderDanych();
    // Why nothing can be written in the data folder (it cannot be made, or a
    // file cannot be created in it), in the user's words; empty when it can.
    // Tries by writing: permission bits do not say it (root, read-only mounts).
    static QString PrzeszkodaFolderuDanych();
    // The same for any folder that exists.
    static QString PrzeszkodaZapisu(const QString &AFolder);
    // A fresh, not yet existing temporary file name in the system's temporary folder.
    // Nothing is created: whoever writes it must open it exclusively.
    static QString PlikTymczasowy();
    // AFolder/ANazwa, or with "-00001", "-00002"... before the extension until no
    // file of that name exists.
    static QString WolnaNazwa(const QString &AFolder, const QString &ANazwa);
    // A file the installed program ships (the sample drawing, the help page):
    // ANazwa in share/wymiarnia beside the executable's bin folder, so any
    // installation prefix works. Empty when there is no such file.
    static QString PlikProgramu(const QString &ANazwa);
};
