#pragma once
// The language the program speaks: the desktop's (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), Polish or English. The texts are written in Polish; the
// English translation is built into the program. Qt's own texts (the file
// dialog's buttons, the standard message box buttons) come from Qt's
// translations installed on the system (qt6-translations-l10n).
#include <QLocale>
#include <QString>

// The language for a list of the user's languages in order of preference
// (QLocale::uiLanguages()): the first one the program speaks; English for a
// desktop in any other language.
QLocale::Language JezykDlaUzytkownika(const QStringList &AJezyki);

// Installs the translations for the desktop's language into the running
// QCoreApplication (they live as long as it does) and returns the language.
// Ask for it again in a new application object.
QLocale::Language ZainstalujTlumaczenia();
