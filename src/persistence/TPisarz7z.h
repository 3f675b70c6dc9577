#pragma once
// A writer of 7z archives that stores entries as they are (the "copy" method, no
// compression), straight into an open file. Project files hold an already compressed
// picture and a small state document, so compressing buys nothing, and writing directly
// makes a save cost about as much as copying the picture.
//
// Layout of what is written:
//   start header (32 bytes, filled in last)
//   the bytes of every non-empty entry, one after another
//   the archive header: one folder with a single copy coder per non-empty entry, the
//   CRC-32 of every entry, then names, modification times and attributes of all entries.
#include <QByteArray>
#include <QString>
#include <vector>

class TPisarz7z
{
public:
    // AFd: an empty file open for writing, positioned at its start; it stays open (the
    // caller flushes and closes it). ANazwa names the archive in error messages.
    TPisarz7z(int AFd, const QString &ANazwa);

    // Entries appear in the archive in the order they are added.
    void DodajWpis(const QString &ANazwaWpisu, const QByteArray &ADane);
    // Copies exactly ARozmiar bytes from the start of the file AFdZrodla (read with
    // pread, so its position is left alone); a file that turns out shorter is an error.
    void DodajWpis(const QString &ANazwaWpisu, int AFdZrodla, qint64 ARozmiar);

    // Writes the archive header and fills in the start header. Nothing may be added after.
    void Zakoncz();

private:
    struct TWpis
    {
        QString nazwa;
        quint64 rozmiar = 0;
        quint32 crc = 0;
    };

    void Pisz(const char *ADane, size_t ADlugosc);
    [[noreturn]] void BladZapisu(int ANumer) const;
    QByteArray Naglowek() const;

    int _fd;
    QString _nazwa;
    quint64 _zapisane = 0; // bytes written so far, start header included
    quint64 _czas;         // modification time of every entry, in 100 ns units since 1601
    std::vector<TWpis> _wpisy;
};
