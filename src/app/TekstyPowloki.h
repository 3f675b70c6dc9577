#pragma once
// The shell's own texts: prompts, message boxes, file dialog filters and
// status texts, used byte for byte.
#include <QCoreApplication>
#include <QString>

namespace teksty {

// Open dialog (shown by the main window): the chosen file must exist.
inline QString FiltrOtwierania()
{
    return QCoreApplication::translate(
        "teksty",
        "Pliki Wymiarni oraz obrazów (*.wmr;*.jpg;*.png;*.bmp;*.pdf)|*.wmr;*.bmp;*.png;*.jpg;*.pdf");
}
// Save dialog.
inline QString FiltrZapisu()
{
    return QCoreApplication::translate("teksty", "Plik Wymiarni|*.wmr");
}
inline const QString RozszerzenieProjektu = QStringLiteral("wmr");

// Deleting a plan with what is drawn in it.
inline QString TytulUsuwaniaPlanu()
{
    return QCoreApplication::translate("teksty", "Usuwanie planu");
}
inline QString InstrukcjaUsuwaniaPlanu()
{
    return QCoreApplication::translate("teksty", "Usunąć plan „%1” razem z zawartością?");
}
inline QString TrescUsuwaniaPlanu()
{
    return QCoreApplication::translate("teksty", "Razem z planem zostanie usunięte: %1. "
                                                 "Usunięcie można cofnąć (Ctrl+Z).");
}
inline QString PrzyciskiUsuwaniaPlanu()
{
    return QCoreApplication::translate("teksty", "Usuń\nAnuluj");
}

// A figure finished over a nested plan in the outer view.
inline QString TytulPomiaruPozaPlanem()
{
    return QCoreApplication::translate("teksty", "Pomiar poza planem");
}
inline QString InstrukcjaPomiaruPozaPlanem()
{
    return QCoreApplication::translate("teksty", "„%1” leży w całości w planie „%2”");
}
inline QString TrescPomiaruPozaPlanem()
{
    return QCoreApplication::translate(
        "teksty", "Została zmierzona w widoku nadrzędnym, bez perspektywy tego planu, więc jej "
                  "wymiary nie są rzeczywiste. Przenieść ją do planu? Przeniesienie można "
                  "cofnąć (Ctrl+Z).");
}
inline QString PrzyciskiPomiaruPozaPlanem()
{
    return QCoreApplication::translate(
        "teksty", "Przenieś do planu\\nPunkty zostaną przeliczone w układ planu\nZostaw, gdzie jest");
}

// Closing with unsaved changes.
inline QString TytulZamykania()
{
    return QCoreApplication::translate("teksty", "Zamykanie programu");
}
inline QString InstrukcjaZamykania()
{
    return QCoreApplication::translate("teksty", "Potwierdź");
}
inline QString TrescZamykania()
{
    return QCoreApplication::translate("teksty", "Aktualny projekt został zmodyfikowany");
}
inline QString PrzyciskiZamykania()
{
    return QCoreApplication::translate("teksty", "Zapisz\nPorzuć\\nDane zostaną utracone\nAnuluj");
}
// Opening with unsaved changes.
inline QString TytulWczytywania()
{
    return QCoreApplication::translate("teksty", "Wczytywanie...");
}
inline QString InstrukcjaPytanie()
{
    return QCoreApplication::translate("teksty", "Pytanie");
}
inline QString TrescWczytywania()
{
    return QCoreApplication::translate("teksty", "Aktualny projekt zawiera niezapisane zmiany.");
}
inline QString PrzyciskiWczytywania()
{
    return QCoreApplication::translate("teksty", "Zapisz\\nZapisuje aktualny projekt\nPorzuć\\nAktualne "
                                                 "zmiany zostaną utracone\nAnuluj\\nNic nie rób");
}
// A recovery copy exists: %1 the document's file name, %2 the copy's date and time.
inline QString TytulKopii()
{
    return QCoreApplication::translate("teksty", "Kopia awaryjna");
}
inline QString TrescKopii()
{
    return QCoreApplication::translate("teksty", "Program znalazł kopię awaryjną pliku \"%1\" z %2");
}
inline QString PrzyciskiKopii()
{
    return QCoreApplication::translate("teksty", "Wczytaj kopię awaryjną\nPorzuć kopię awaryjną");
}

// Message boxes (%1: the path).
inline QString NaglowekBrakPliku()
{
    return QCoreApplication::translate("teksty", "Brak pliku");
}
inline QString TekstBrakPliku()
{
    return QCoreApplication::translate("teksty", "Nie można wczytać pliku %1 ponieważ ten plik nie istnieje");
}
inline QString NaglowekBleduOdczytu()
{
    return QCoreApplication::translate("teksty", "Błąd odczytu pliku");
}
inline QString TekstBleduOdczytu()
{
    return QCoreApplication::translate("teksty", "Nie udało się wczytać pliku %1. Upewnij się, że taki plik "
                                                 "istnieje i masz odpowiednie prawa dostępu");
}
// A file that exists and can be read but was refused: the cause as the reader
// gave it (%1: the path, %2: the cause), when the cause does not name the file.
inline QString TekstBleduOdczytuZPrzyczyna()
{
    return QCoreApplication::translate("teksty", "Nie udało się wczytać pliku %1: %2");
}
inline QString NaglowekBleduKopii()
{
    return QCoreApplication::translate("teksty", "Błąd odczytu kopii awaryjnej");
}
inline QString TekstBleduKopii()
{
    return QCoreApplication::translate(
        "teksty", "Nie udało się wczytać kopii awaryjnej pliku %1. Plik nie istnieje lub został uszkodzony. "
                  "W razie pytań skontaktuj się z producentem programu.");
}
inline QString NaglowekWadliwejKopii()
{
    return QCoreApplication::translate("teksty", "Błąd kopii awaryjnej");
}
inline QString TekstWadliwejKopii()
{
    return QCoreApplication::translate(
        "teksty", "Nie udało się zachować wadliwej kopii awaryjnej w bezpiecznej lokalizacji. "
                  "W razie pytań skontaktuj się z producentem programu.");
}
// A save that failed (%1: the path, %2: the cause, naming the file).
// The file name in the caption while the document is being saved.
inline QString NazwaWCzasieZapisu()
{
    return QCoreApplication::translate("teksty", "%1 – zapisywanie…");
}
inline QString NaglowekBleduZapisu()
{
    return QCoreApplication::translate("teksty", "Błąd zapisu pliku");
}
inline QString TekstBleduZapisu()
{
    return QCoreApplication::translate(
        "teksty", "Nie udało się zapisać pliku %1.\n\n%2\n\nZmiany nie zostały zapisane; plik na dysku "
                  "pozostał bez zmian.");
}
// The previous start ended while it opened a file (%1: the path); it is not
// opened again by itself.
inline QString NaglowekPrzerwanegoOtwarcia()
{
    return QCoreApplication::translate("teksty", "Plik nie został otwarty");
}
inline QString TekstPrzerwanegoOtwarcia()
{
    return QCoreApplication::translate(
        "teksty", "Poprzednie uruchomienie programu zakończyło się w czasie wczytywania pliku %1, dlatego "
                  "tym razem nie został on otwarty automatycznie. Możesz go otworzyć z listy ostatnich "
                  "plików.");
}
inline QString TekstPrzerwanejKopii()
{
    return QCoreApplication::translate(
        "teksty",
        "Poprzednie uruchomienie programu zakończyło się w czasie wczytywania kopii awaryjnej pliku "
        "%1, dlatego tym razem nie została ona wczytana. Kopia została odłożona w folderze kopii "
        "awaryjnych.");
}
// The data folder cannot be written (%1: why, naming the folder): said once at
// start-up, and the program works on without what it keeps there.
inline QString NaglowekFolderuDanych()
{
    return QCoreApplication::translate("teksty", "Brak folderu danych programu");
}
inline QString TekstFolderuDanych()
{
    return QCoreApplication::translate(
        "teksty", "%1\n\nProgram działa dalej, ale do końca tej sesji nie zapisuje kopii awaryjnych, "
                  "listy ostatnich plików ani ustawień.");
}
// The recent-files file could not be read; the error's message follows.
inline QString TekstBleduHistorii()
{
    return QCoreApplication::translate(
        "teksty", "Wystąpił błąd podczas odczytu pliku historii. Jeżeli błąd będzie się powtarzał, "
                  "skontaktuj się z producentem. Błąd: ");
}

// Status bar while a recovery copy is written.
inline QString StatusKopii()
{
    return QCoreApplication::translate("teksty", "Zapisywanie kopii awaryjnej...");
}

// The alert after a dimension was copied (%1: the element's name).
inline QString TytulWymiaru()
{
    return QCoreApplication::translate("teksty", "Wymiar skopiowany");
}
inline QString TekstWymiaru()
{
    return QCoreApplication::translate("teksty", "Wymiar elementu %1 został skopiowany do schowka");
}

// A value dropped on a bill position measured in another unit (%1: the
// position's unit, %2: the value's).
inline QString TytulJednostki()
{
    return QCoreApplication::translate("teksty", "Inna jednostka pozycji");
}
inline QString InstrukcjaJednostki()
{
    return QCoreApplication::translate("teksty", "Pozycja jest mierzona w %1, a wartość w %2.");
}
inline QString TrescJednostkiZamiana()
{
    return QCoreApplication::translate("teksty", "Element ma też wielkość w jednostce pozycji.");
}
// %1 and %2: the matching quantity ("obwód") and its value; %3 and %4: the dropped one.
inline QString PrzyciskiJednostkiZamiana()
{
    return QCoreApplication::translate(
        "teksty", "Wstaw %1: %2\\nWielkość w jednostce pozycji\nWstaw %3 mimo to: %4\nAnuluj");
}
inline QString TrescJednostki()
{
    return QCoreApplication::translate("teksty", "Czy mimo to wstawić wartość do pozycji?");
}
inline QString PrzyciskiJednostki()
{
    return QCoreApplication::translate("teksty", "Wstaw mimo to: %1\nAnuluj");
}

// A value dropped from a plan that has no calibration yet (%1: the element's name).
inline QString NaglowekBezWymiarow()
{
    return QCoreApplication::translate("teksty", "Brak wymiarów planu");
}
inline QString TekstBezWymiarow()
{
    return QCoreApplication::translate(
        "teksty",
        "Element %1 leży w planie bez wymiarów: określ wymiary planu, zanim wstawisz go do przedmiaru.");
}

} // namespace teksty
