#pragma once
// The headless report command: opens a project as the program does and prints
// its quantities table, writing the straightened picture of a plan and the PDF
// report on request.
//
//   wymiarnia-zestawienie [--format csv|json] [--obraz-planu ID PLIK.png] [--pdf PLIK.pdf] PROJEKT.wmr
#include <QByteArray>
#include <QString>
#include <QStringList>

// Exit codes: 0 done, 1 a project or an output that failed, 2 wrong arguments.
enum : int { KodZestawieniaOk = 0, KodZestawieniaBlad = 1, KodZestawieniaUzycie = 2 };

// Runs the command on its arguments (the program's name left out). The table
// goes to OWyjscie, only when everything succeeded; messages and warnings go
// to OKomunikaty, one a line. Needs a QGuiApplication when ZestawienieRysuje
// (the labels' fonts), a QCoreApplication otherwise, and the data folder's name
// set (the picture copy of the open project goes there).
int UruchomZestawienie(const QStringList &AArgumenty, QByteArray &OWyjscie, QString &OKomunikaty);

// Whether the arguments ask for something drawn (a plan's picture, the PDF
// report): only then does the command need pixels, fonts and a
// QGuiApplication; the table alone runs under a QCoreApplication.
bool ZestawienieRysuje(const QStringList &AArgumenty);

// The usage text printed for --help and after wrong arguments.
QString UzycieZestawienia();
