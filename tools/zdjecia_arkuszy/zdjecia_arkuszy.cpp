// Writes photos of the standard test set (GeneratorZdjec.h) to a folder: one
// JPEG a photo and zdjecia.csv with the sheet's corners, the click and what
// was drawn, to look at what the plan finder's tests and bench see.
//
//   zdjecia_arkuszy [--od N] [--ile N] [--rozmiar WxH] [--ucietych UDZIAL] [--przypadek NAZWA] FOLDER
//
// NAZWA is a hard case's name as NazwaPrzypadku gives it ("w dloni",
// "zagiety rog"...), or "wszystkie" for every case in turn.
#include "GeneratorZdjec.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// Returns the exit code as well as printing the help, so main can leave with `return Uzycie()`.
// Bad arguments give 2; a folder or file that cannot be written gives 1.
int Uzycie()
{
    std::fprintf(stderr, "zdjecia_arkuszy [--od N] [--ile N] [--rozmiar WxH] [--ucietych UDZIAL] "
                         "[--przypadek NAZWA|wszystkie] FOLDER\n");
    std::fprintf(stderr, "  przypadki:");
    // The names come from the same function that --przypadek is compared with, so the help lists
    // what the parser accepts, apart from "wszystkie" above.
    for (int i = 0; i < LiczbaPrzypadkowZdjec; ++i)
        std::fprintf(stderr, " \"%s\"", NazwaPrzypadku(static_cast<TPrzypadekZdjecia>(i)));
    std::fprintf(stderr, "\n");
    return 2;
}

// Three fixed decimals with a point in any locale: 12.5 becomes "12.500", so a number can't clash
// with the semicolons between columns.
QString Liczba(double AWartosc)
{
    return QString::number(AWartosc, 'f', 3);
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before arguments() is called; it also takes Qt's own options, such as -platform,
    // out of the list.
    QGuiApplication aplikacja(argc, argv);
    QStringList argumenty = QGuiApplication::arguments();
    argumenty.removeFirst();
    int od = 0, ile = 200;
    TUstawieniaZdjecia ustawienia;
    std::vector<TPrzypadekZdjecia> przypadki = {TPrzypadekZdjecia::Zwykly};
    QString folder;
    for (int i = 0; i < argumenty.size(); ++i) {
        const QString &a = argumenty[i];
        // An option given last has no value to read: it matches none of the option branches, and
        // its leading "--" keeps it from being taken as the folder, so it ends in the usage text.
        const bool zWartoscia = i + 1 < argumenty.size();
        bool dobrze = true;
        if (a == QLatin1String("--od") && zWartoscia) {
            od = argumenty[++i].toInt(&dobrze);
        } else if (a == QLatin1String("--ile") && zWartoscia) {
            ile = argumenty[++i].toInt(&dobrze);
        } else if (a == QLatin1String("--ucietych") && zWartoscia) {
            ustawienia.UdzialUcietych = argumenty[++i].toDouble(&dobrze);
        } else if (a == QLatin1String("--przypadek") && zWartoscia) {
            const QString nazwa = argumenty[++i];
            // Drops the default ordinary set, and the choice of an earlier --przypadek: the last
            // one wins. An unknown name leaves the list empty, which is refused below.
            przypadki.clear();
            for (int k = 0; k < LiczbaPrzypadkowZdjec; ++k)
                if (nazwa == QLatin1String("wszystkie") ||
                    nazwa == QLatin1String(NazwaPrzypadku(static_cast<TPrzypadekZdjecia>(k))))
                    przypadki.push_back(static_cast<TPrzypadekZdjecia>(k));
            dobrze = !przypadki.empty();
        } else if (a == QLatin1String("--rozmiar") && zWartoscia) {
            const QStringList wh = argumenty[++i].split(QLatin1Char('x'));
            bool dobrzeH = false;
            dobrze = wh.size() == 2;
            if (dobrze) {
                ustawienia.Szerokosc = wh[0].toInt(&dobrze);
                ustawienia.Wysokosc = wh[1].toInt(&dobrzeH);
            }
            // Both conversions must succeed: "1600x" splits into two parts, but the empty second
            // one clears dobrzeH. Sides from 64 to 20000 pixels pass, both ends included.
            dobrze = dobrze && dobrzeH && ustawienia.Szerokosc >= 64 && ustawienia.Wysokosc >= 64 &&
                     ustawienia.Szerokosc <= 20000 && ustawienia.Wysokosc <= 20000;
        } else if (!a.startsWith(QLatin1String("--")) && folder.isEmpty()) {
            folder = a;
        } else {
            dobrze = false;
        }
        if (!dobrze)
            return Uzycie();
    }
    // A count of 0 is allowed and gives a CSV with only its header.
    if (folder.isEmpty() || od < 0 || ile < 0)
        return Uzycie();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Nie można utworzyć folderu %s\n", qPrintable(folder));
        return 1;
    }
    QFile opis(QDir(folder).filePath(QStringLiteral("zdjecia.csv")));
    if (!opis.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "Nie można zapisać %s\n", qPrintable(opis.fileName()));
        return 1;
    }
    // Declared after the file it writes to, so it is destroyed first, while the file still exists.
    QTextStream csv(&opis);
    // The column order here must match the order of the writes in the loop below.
    csv << "przypadek;odmiana;numer;plik;uciety;klik_x;klik_y;x1;y1;x2;y2;x3;y3;x4;y4;pochylenie;obrot;"
           "rozmycie;jakosc_jpeg;"
           "cien;przesloniety\n";
    for (const TPrzypadekZdjecia przypadek : przypadki)
        for (int n = od; n < od + ile; ++n) {
            ustawienia.Przypadek = przypadek;
            const TZdjecieArkusza z = ZdjecieZestawu(n, ustawienia);
            // Padded to at least three digits: 7 gives zdjecie_007.jpg, 1234 gives
            // zdjecie_1234.jpg.
            QString nazwa = QStringLiteral("zdjecie_%1.jpg").arg(n, 3, 10, QLatin1Char('0'));
            // Each case repeats the same numbers, so without a prefix "wszystkie" would overwrite
            // its own photos. Photo 7 of "w dloni" becomes w_dloni_zdjecie_007.jpg.
            if (przypadek != TPrzypadekZdjecia::Zwykly)
                nazwa.prepend(QString::fromLatin1(NazwaPrzypadku(przypadek))
                                  .replace(QLatin1Char(' '), QLatin1Char('_')) +
                              QLatin1Char('_'));
            QFile plik(QDir(folder).filePath(nazwa));
            // Writes the generator's JPEG bytes as they are; encoding Obraz again would add a
            // second round of losses. A short write counts as a failure and ends the run, leaving
            // the photos already written.
            if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                plik.write(z.Jpeg) != z.Jpeg.size()) {
                std::fprintf(stderr, "Nie można zapisać %s\n", qPrintable(plik.fileName()));
                return 1;
            }
            csv << NazwaPrzypadku(przypadek) << ';' << z.Odmiana << ';' << n << ';' << nazwa << ';'
                << (z.Uciety ? 1 : 0) << ';' << Liczba(z.Klikniecie.x()) << ';' << Liczba(z.Klikniecie.y());
            for (const QPointF &p : z.Naroza)
                csv << ';' << Liczba(p.x()) << ';' << Liczba(p.y());
            csv << ';' << Liczba(z.Pochylenie) << ';' << Liczba(z.Obrot) << ';' << Liczba(z.Rozmycie) << ';'
                << z.JakoscJpeg << ';' << (z.Cien ? 1 : 0) << ';' << (z.Przesloniety ? 1 : 0) << '\n';
        }
    // The stream buffers its text, so a full disk may show up only now; the error check has to
    // come after the flush.
    csv.flush();
    if (opis.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "Nie można zapisać %s\n", qPrintable(opis.fileName()));
        return 1;
    }
    return 0;
}
