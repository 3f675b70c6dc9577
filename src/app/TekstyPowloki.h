#pragma once
// The shell's own texts: prompts, message boxes, file dialog filters and
// status texts, used byte for byte.
#include <QString>

namespace teksty {

// Open dialog (shown by the main window): the chosen file must exist.
inline const QString FiltrOtwierania = QStringLiteral(
    "Pliki Wymiarni oraz obrazów (*.wmr;*.jpg;*.png;*.bmp;*.pdf)|*.wmr;*.bmp;*.png;*.jpg;*.pdf");
// Save dialog.
inline const QString FiltrZapisu = QStringLiteral("Plik Wymiarni|*.wmr");
inline const QString RozszerzenieProjektu = QStringLiteral("wmr");

// Deleting a plan with what is drawn in it.
inline const QString TytulUsuwaniaPlanu = QStringLiteral("Usuwanie planu");
inline const QString InstrukcjaUsuwaniaPlanu = QStringLiteral("Usunąć plan „%1” razem z zawartością?");
inline const QString TrescUsuwaniaPlanu = QStringLiteral("Razem z planem zostanie usunięte: %1. "
                                                         "Usunięcie można cofnąć (Ctrl+Z).");
inline const QString PrzyciskiUsuwaniaPlanu = QStringLiteral("Usuń\nAnuluj");

// A figure finished over a nested plan in the outer view.
inline const QString TytulPomiaruPozaPlanem = QStringLiteral("Pomiar poza planem");
inline const QString InstrukcjaPomiaruPozaPlanem = QStringLiteral("„%1” leży w całości w planie „%2”");
inline const QString TrescPomiaruPozaPlanem = QStringLiteral(
    "Została zmierzona w widoku nadrzędnym, bez perspektywy tego planu, więc jej wymiary nie są "
    "rzeczywiste. Przenieść ją do planu? Przeniesienie można cofnąć (Ctrl+Z).");
inline const QString PrzyciskiPomiaruPozaPlanem =
    QStringLiteral("Przenieś do planu\\nPunkty zostaną przeliczone w układ planu\nZostaw, gdzie jest");

// Closing with unsaved changes.
inline const QString TytulZamykania = QStringLiteral("Zamykanie programu");
inline const QString InstrukcjaZamykania = QStringLiteral("Potwierdź");
inline const QString TrescZamykania = QStringLiteral("Aktualny projekt został zmodyfikowany");
inline const QString PrzyciskiZamykania = QStringLiteral("Zapisz\nPorzuć\\nDane zostaną utracone\nAnuluj");
// Opening with unsaved changes.
inline const QString TytulWczytywania = QStringLiteral("Wczytywanie...");
inline const QString InstrukcjaPytanie = QStringLiteral("Pytanie");
inline const QString TrescWczytywania = QStringLiteral("Aktualny projekt zawiera niezapisane zmiany.");
inline const QString PrzyciskiWczytywania = QStringLiteral(
    "Zapisz\\nZapisuje aktualny projekt\nPorzuć\\nAktualne zmiany zostaną utracone\nAnuluj\\nNic nie rób");
// A recovery copy exists: %1 the document's file name, %2 the copy's date and time.
inline const QString TytulKopii = QStringLiteral("Kopia awaryjna");
inline const QString TrescKopii = QStringLiteral("Program znalazł kopię awaryjną pliku \"%1\" z %2");
inline const QString PrzyciskiKopii = QStringLiteral("Wczytaj kopię awaryjną\nPorzuć kopię awaryjną");

// Message boxes (%1: the path).
inline const QString NaglowekBrakPliku = QStringLiteral("Brak pliku");
inline const QString TekstBrakPliku =
    QStringLiteral("Nie można wczytać pliku %1 ponieważ ten plik nie istnieje");
inline const QString NaglowekBleduOdczytu = QStringLiteral("Błąd odczytu pliku");
inline const QString TekstBleduOdczytu = QStringLiteral(
    "Nie udało się wczytać pliku %1. Upewnij się, że taki plik istnieje i masz odpowiednie prawa dostępu");
inline const QString NaglowekBleduKopii = QStringLiteral("Błąd odczytu kopii awaryjnej");
inline const QString TekstBleduKopii =
    QStringLiteral("Nie udało się wczytać kopii awaryjnej pliku %1. Plik nie istnieje lub został uszkodzony. "
                   "W razie pytań skontaktuj się z producentem programu.");
inline const QString NaglowekWadliwejKopii = QStringLiteral("Błąd kopii awaryjnej");
inline const QString TekstWadliwejKopii =
    QStringLiteral("Nie udało się zachować wadliwej kopii awaryjnej w bezpiecznej lokalizacji. "
                   "W razie pytań skontaktuj się z producentem programu.");
// A save that failed (%1: the path, %2: the cause, naming the file).
inline const QString NaglowekBleduZapisu = QStringLiteral("Błąd zapisu pliku");
inline const QString TekstBleduZapisu =
    QStringLiteral("Nie udało się zapisać pliku %1.\n\n%2\n\nZmiany nie zostały zapisane; plik na dysku "
                   "pozostał bez zmian.");
// The previous start ended while it opened a file (%1: the path); it is not
// opened again by itself.
inline const QString NaglowekPrzerwanegoOtwarcia = QStringLiteral("Plik nie został otwarty");
inline const QString TekstPrzerwanegoOtwarcia =
    QStringLiteral("Poprzednie uruchomienie programu zakończyło się w czasie wczytywania pliku %1, dlatego "
                   "tym razem nie został on otwarty automatycznie. Możesz go otworzyć z listy ostatnich "
                   "plików.");
inline const QString TekstPrzerwanejKopii = QStringLiteral(
    "Poprzednie uruchomienie programu zakończyło się w czasie wczytywania kopii awaryjnej pliku "
    "%1, dlatego tym razem nie została ona wczytana. Kopia została odłożona w folderze kopii "
    "awaryjnych.");
// The recent-files file could not be read; the error's message follows.
inline const QString TekstBleduHistorii =
    QStringLiteral("Wystąpił błąd podczas odczytu pliku historii. Jeżeli błąd będzie się powtarzał, "
                   "skontaktuj się z producentem. Błąd: ");

// Status bar while a recovery copy is written.
inline const QString StatusKopii = QStringLiteral("Zapisz kopii awaryjnej...");

// The alert after a dimension was copied (%1: the element's name).
inline const QString TytulWymiaru = QStringLiteral("Wymiar skopiowany");
inline const QString TekstWymiaru = QStringLiteral("Wymiar elementu %1 został skopiowany do schowka");

// The picture opened at the first start, from the current folder.
inline const QString PlikStartowy = QStringLiteral("dom.jpg");

// A value dropped on a bill position measured in another unit (%1: the
// position's unit, %2: the value's).
inline const QString TytulJednostki = QStringLiteral("Inna jednostka pozycji");
inline const QString InstrukcjaJednostki = QStringLiteral("Pozycja jest mierzona w %1, a wartość w %2.");
inline const QString TrescJednostkiZamiana = QStringLiteral("Element ma też wielkość w jednostce pozycji.");
// %1 and %2: the matching quantity ("obwód") and its value; %3 and %4: the dropped one.
inline const QString PrzyciskiJednostkiZamiana =
    QStringLiteral("Wstaw %1: %2\\nWielkość w jednostce pozycji\nWstaw %3 mimo to: %4\nAnuluj");
inline const QString TrescJednostki = QStringLiteral("Czy mimo to wstawić wartość do pozycji?");
inline const QString PrzyciskiJednostki = QStringLiteral("Wstaw mimo to: %1\nAnuluj");

// A value dropped from a plan that has no calibration yet (%1: the element's name).
inline const QString NaglowekBezWymiarow = QStringLiteral("Brak wymiarów planu");
inline const QString TekstBezWymiarow = QStringLiteral(
    "Element %1 leży w planie bez wymiarów: określ wymiary planu, zanim wstawisz go do przedmiaru.");

} // namespace teksty
