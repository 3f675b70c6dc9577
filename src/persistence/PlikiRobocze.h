#pragma once
// The program's working files: the hidden temporary beside a file being saved, the
// private working folder of a project container, the copy of the open drawing's picture.
// Each is held with an exclusive flock for as long as it is in use. The kernel drops the
// lock when the holder dies, however it dies, so a file nobody holds is a leftover of a
// killed or crashed process and may go, while the files of a second running instance are
// held and stay.
#include <QString>
#include <memory>

// Takes the lock on AFd, a descriptor of ASciezka that the caller has just created (a
// file opened with O_EXCL or a folder made by mkdir and opened). Waits while a sweep
// holds it. False when ASciezka is no longer that file or folder (a sweep of another
// process took it for a leftover in the moment before the lock): the caller makes a new one.
bool ZablokujUtworzony(int AFd, const QString &ASciezka);

// Removes ASciezka (a file, or a folder with everything in it) when it is ours (our user)
// and no process holds its lock. True when it was removed.
bool UsunJesliPorzucony(const QString &ASciezka);

// Removes the leftovers of the temporaries that UtworzPlikObok makes for ASciezka (the
// hidden ".<name>.<12 hex digits>.tmp" beside it) that no process holds.
void UsunPorzuconeTymczasoweObok(const QString &ASciezka);

// The name prefix of the containers' working folders in the system temporary folder; the
// sweep touches nothing else there.
QString PrefiksFolderuRoboczego();

// The folder of picture copies: the data folder joined with "tmp", created when missing.
QString FolderPlikowTymczasowych();

// A file of ours held locked while this object lives; the destructor removes it.
class TPlikZBlokada
{
public:
    // A fresh file in AFolder (a new GUID name plus ARozszerzenie) holding a copy of
    // AZrodlo. EBlad naming both files when the copy cannot be made; nothing is left then.
    static std::unique_ptr<TPlikZBlokada> Kopia(const QString &AZrodlo, const QString &AFolder,
                                                const QString &ARozszerzenie);
    // The file AZrodlo itself, moved into AFolder under a new name when both lie on one
    // file system (nothing is written), else copied as Kopia does. AZrodlo must lie in a
    // folder of ours that is held, so no sweep takes it before it is held here.
    static std::unique_ptr<TPlikZBlokada> Przenies(const QString &AZrodlo, const QString &AFolder,
                                                   const QString &ARozszerzenie);
    ~TPlikZBlokada();
    TPlikZBlokada(const TPlikZBlokada &) = delete;
    TPlikZBlokada &operator=(const TPlikZBlokada &) = delete;

    const QString &Sciezka() const { return _sciezka; }

private:
    TPlikZBlokada(const QString &ASciezka, int AFd) : _sciezka(ASciezka), _fd(AFd) {}
    QString _sciezka;
    int _fd;
};

// Removes what killed or crashed runs of the program left behind: working folders in the
// system temporary folder, picture copies in the data folder's "tmp", and save temporaries
// in the data folder and its recovery-copy folder, all only when no live process holds
// them. Called once at start-up; never throws (a sweep that cannot run leaves things as
// they are). Returns how many leftovers were removed.
int UsunPozostalosciPoAwarii();
