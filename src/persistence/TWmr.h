#pragma once
// The project file: a 7z archive holding the drawing state (JSON text), the background
// picture and a small manifest naming the two. The container knows nothing about the
// drawing; it takes and returns the state as text and the picture as a file.
#include "errors/Wyjatki.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <string>
#include <vector>

enum TFormat : int { TFPNG = 0, TFJPG = 1 };

// A project that cannot be read or written; the message says why.
WYMIARNIA_WYJATEK(EBladProjektu, EBlad);

// How much one project may unpack. Real projects with big scans stay far below; a
// crafted archive (a few kilobytes of packed zeros can unpack to gigabytes) stops here.
struct TLimityWmr
{
    qint64 Manifest = qint64(1) << 20; // the manifest is three short keys
    // The drawing state: no real drawing comes near (about 100,000 figures).
    qint64 Dane = qint64(32) << 20;
    // The picture file; a picture entry is further held to what its own header's
    // size allows.
    qint64 Bitmapa = qint64(2) << 30;
    // Sheets one project may hold; each brings its own state and picture.
    int Arkusze = 250;
};

// What a project says of one sheet beside its two entries. The first sheet of a project
// of one unnamed sheet says nothing: such a project is written as it always was.
struct TOpisArkusza
{
    QString Nazwa;
    // The page of the PDF the picture was rendered from (1 the first), 0 for a picture.
    int StronaPdf = 0;
    // The resolution the page was rendered at, or a scan's as the user gave it; 0 unknown.
    double Dpi = 0;
    bool CzyPusty() const { return Nazwa.isEmpty() && StronaPdf == 0 && Dpi == 0; }
    bool operator==(const TOpisArkusza &) const = default;
};

// One sheet of a project just unpacked: its description and where its two files are.
struct TArkuszWmr
{
    TOpisArkusza Opis;
    QString Dane;
    QString Bitmapa;
    TFormat Format = TFPNG;
};

class TWmr
{
public:
    // Creates the private working folder (mode 0700) under AFolderBazowy, by default the
    // system temporary folder, held locked (PlikiRobocze.h) until destruction. A load
    // whose picture is to be kept unpacks into the folder where it will be kept, so the
    // picture is moved there, never written twice.
    explicit TWmr(const TLimityWmr &ALimity = TLimityWmr(), const QString &AFolderBazowy = QString());
    // Removes the working folder with everything in it.
    ~TWmr();
    TWmr(const TWmr &) = delete;
    TWmr &operator=(const TWmr &) = delete;

    // Saving: DodajObraz, DodajPlik, Zapisz.
    // Takes the picture file as it is now (it is opened here; a later rename or removal of
    // the file does not matter) and records its format.
    void DodajObraz(const QString &ASciezkaDoBitmapy, TFormat AFormat);
    // The same from a picture file someone already holds open: the archive reads its own
    // duplicate of the descriptor (with pread, so the holder's file position stays), and
    // the file is readable even when its name has gone meanwhile. AOpis names the picture
    // in error messages.
    void DodajObraz(int AFdBitmapy, TFormat AFormat, const QString &AOpis);
    // The state document, UTF-8 text without a byte-order mark (one is added when stored).
    void DodajPlik(const QByteArray &ADane);
    void DodajPlik(const std::string &ADane) { DodajPlik(QByteArray::fromStdString(ADane)); }
    // The first sheet's description (the one DodajObraz and DodajPlik gave).
    void UstawOpisPierwszego(const TOpisArkusza &AOpis) { _opisPierwszego = AOpis; }
    // Another sheet after those given so far: its picture from an open file (as
    // DodajObraz takes it) and its state document.
    void DodajArkusz(int AFdBitmapy, TFormat AFormat, const QString &AOpisPliku, const QByteArray &ADane,
                     const TOpisArkusza &AOpis);
    // Writes the archive: state, picture, manifest, in this order. An existing file is
    // replaced only when the new one is complete and on disk.
    void Zapisz(const QString &ANazwa);

    // Loading: unpacks the state and the picture named by the manifest into the working
    // folder and returns their paths (valid until this object is destroyed) and the format.
    // The state file keeps its byte-order mark; CzytajPlikTekstowy skips it.
    // ABezObrazu: the picture is checked as always (its kind, its size, that it
    // is whole) but not unpacked; OBitmapa stays empty.
    void Wczytaj(const QString &APlik, QString &ODane, QString &OBitmapa, TFormat &OFormat,
                 bool ABezObrazu = false);

    // After Wczytaj: every sheet of the project in its order, the first being the one
    // Wczytaj answered. A project that lists no sheets has that one alone.
    const std::vector<TArkuszWmr> &Arkusze() const { return _arkusze; }

    const QString &FolderRoboczy() const { return _tempDir; }

    // Runs in Wczytaj after the list of entries is read and before anything is
    // unpacked: lets a test replace the file under its name at that moment.
    std::function<void()> MiedzyPrzejsciami;

private:
    TLimityWmr _limity;
    QString _tempDir;
    QString _plikZDanymi;
    QString _plikZBitmapa;
    TFormat _formatBitmapy = TFPNG;
    QByteArray _dane;
    int _bitmapaFd = -1;
    TOpisArkusza _opisPierwszego;
    // The sheets after the first, to be written.
    struct TDalszyArkusz
    {
        int Fd = -1;
        TFormat Format = TFPNG;
        QString PlikBitmapy;
        QString PlikDanych;
        QByteArray Dane;
        TOpisArkusza Opis;
    };
    std::vector<TDalszyArkusz> _dalsze;
    std::vector<TArkuszWmr> _arkusze;
    int _folderFd = -1; // the working folder, held locked while it is in use
};
