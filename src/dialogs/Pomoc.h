#pragma once
// The program's help page: a short HTML guide shipped with the program, opened
// with the desktop's own handler for HTML (F1).
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace Pomoc {
// The help page's file name.
QString NazwaPliku();
// Where the help page is: beside the executable, in the installed data folder
// (../share/wymiarnia from the executable), or in the source tree's docs/ when
// run from a build folder. Empty when none exists.
QString SciezkaPomocy();
// Opens the help page; a missing page or a desktop without a handler is told
// to the user in a message box owned by AOkno. True when the page was handed
// to the handler.
bool OtworzPomoc(QWidget *AOkno);
// Replaces the desktop handler (tests); an empty function restores it.
void UstawOtwieracz(std::function<bool(const QUrl &)> AOtwieracz);
} // namespace Pomoc
