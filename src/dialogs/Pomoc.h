#pragma once
// The program's help page: a short HTML guide shipped with the program, in
// Polish and in English, shown in a window of the program itself (F1), so it
// needs no browser.
#include <QLocale>
#include <QString>

class QWidget;

namespace Pomoc {
// The help page's file name in a language: Polish, or English for any other.
QString NazwaPliku(QLocale::Language AJezyk);
// The language the program speaks (the desktop's, Polish or English).
QLocale::Language JezykProgramu();
// Where the help page of that language is: beside the executable, in the
// installed data folder (../share/wymiarnia from the executable), or in the
// source tree's docs/ when run from a build folder. The Polish page stands in
// for a missing English one. Empty when none exists.
QString SciezkaPomocy(QLocale::Language AJezyk = JezykProgramu());
// Shows the help page in the program's help window (made once, over AOkno,
// brought to the front again later); a missing page is told in a message box.
// True when the page is shown.
bool OtworzPomoc(QWidget *AOkno);
} // namespace Pomoc
