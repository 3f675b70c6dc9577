<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pl_PL">
<context>
    <name>Eksport</name>
    <message>
        <source>Nie można zapisać pliku &apos;%1&apos;: %2</source>
        <translation>Cannot save the file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Nie ma otwartego rysunku do zestawienia.</source>
        <translation>No drawing is open to list.</translation>
    </message>
    <message>
        <source>Plan „%1” nie ma wyprostowanego obrazu: jego narożniki lub wymiary nie wyznaczają prostokąta.</source>
        <translation>The plan “%1” has no straightened picture: its corners or dimensions do not make a rectangle.</translation>
    </message>
    <message>
        <source>Nieobsługiwany format obrazu &apos;%1&apos;: wybierz plik .png albo .jpg.</source>
        <translation>Unsupported picture format &apos;%1&apos;: choose a .png or .jpg file.</translation>
    </message>
    <message>
        <source>Nie można zapisać obrazu &apos;%1&apos;: %2</source>
        <translation>Cannot save the picture &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>KomendaZestawienia</name>
    <message>
        <source>Nie można wypisać zestawienia na standardowe wyjście.
</source>
        <translation>Cannot write the quantities to standard output.
</translation>
    </message>
    <message>
        <source>Ostrzeżenie (%1): %2
</source>
        <translation>Warning (%1): %2
</translation>
    </message>
    <message>
        <source>Opcja %1 wymaga wartości.</source>
        <translation>The option %1 needs a value.</translation>
    </message>
    <message>
        <source>Nieznany format &apos;%1&apos;: dozwolone są csv i json.</source>
        <translation>Unknown format &apos;%1&apos;: csv and json are allowed.</translation>
    </message>
    <message>
        <source>Numer planu &apos;%1&apos; nie jest dodatnią liczbą całkowitą.</source>
        <translation>The plan number &apos;%1&apos; is not a positive whole number.</translation>
    </message>
    <message>
        <source>Nieznana opcja &apos;%1&apos;.</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Podaj jeden projekt, nie więcej.</source>
        <translation>Give one project, no more.</translation>
    </message>
    <message>
        <source>Nie podano projektu.</source>
        <translation>No project given.</translation>
    </message>
    <message>
        <source>Plik &apos;%1&apos; nie istnieje.
</source>
        <translation>The file &apos;%1&apos; does not exist.
</translation>
    </message>
    <message>
        <source>&apos;%1&apos; nie jest plikiem projektu.
</source>
        <translation>&apos;%1&apos; is not a project file.
</translation>
    </message>
    <message>
        <source>Nie można otworzyć projektu &apos;%1&apos;: %2</source>
        <translation>Cannot open the project &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Projekt nie ma elementu o numerze %1.
</source>
        <translation>The project has no element number %1.
</translation>
    </message>
    <message>
        <source>Element numer %1 („%2”) nie jest planem.
</source>
        <translation>The element number %1 (“%2”) is not a plan.
</translation>
    </message>
    <message>
        <source>Nieznany język nagłówków &apos;%1&apos;: dozwolone są pl i en.</source>
        <translation>Unknown header language &apos;%1&apos;: pl and en are allowed.</translation>
    </message>
    <message>
        <source>Użycie: wymiarnia-zestawienie [--format csv|json] [--naglowki pl|en] [--obraz-planu ID PLIK.png] [--pdf PLIK.pdf] PROJEKT.wmr
Wypisuje zestawienie elementów projektu (jak w drzewie elementów) na standardowe wyjście.
  --format csv|json        format zestawienia (domyślnie csv)
  --naglowki pl|en         nazwy kolumn i rodzajów w CSV po polsku (domyślnie) lub po angielsku
  --obraz-planu ID PLIK    zapisuje wyprostowany obraz planu o numerze ID (PNG lub JPEG)
  --pdf PLIK               zapisuje raport PDF: rysunek i zestawienie
  -h, --help               wyświetla tę pomoc
  -v, --version            wyświetla wersję programu
</source>
        <translation>Usage: wymiarnia-zestawienie [--format csv|json] [--naglowki pl|en] [--obraz-planu ID FILE.png] [--pdf FILE.pdf] PROJECT.wmr
Prints the quantities of the project&apos;s elements (as in the element tree) on standard output.
  --format csv|json        the table&apos;s format (default csv)
  --naglowki pl|en         the CSV&apos;s column and kind names in Polish (default) or in English
  --obraz-planu ID FILE    writes the straightened picture of plan number ID (PNG or JPEG)
  --pdf FILE               writes the PDF report: the drawing and the table
  -h, --help               prints this help
  -v, --version            prints the program&apos;s version
</translation>
    </message>
    <message>
        <source>  --arkusz N|NAZWA         tylko arkusz o numerze N albo o tej nazwie (domyślnie wszystkie arkusze)
</source>
        <translation>  --arkusz N|NAME          only the sheet numbered N or of that name (all sheets by default)
</translation>
    </message>
    <message>
        <source>Projekt nie ma arkusza „%1”; ma ich %2.
</source>
        <translation>The project has no sheet “%1”; it has %2.
</translation>
    </message>
</context>
<context>
    <name>NaglowekObrazu</name>
    <message>
        <source>%1 nie jest obrazem JPEG, PNG ani BMP.</source>
        <translation>%1 is not a JPEG, PNG or BMP picture.</translation>
    </message>
    <message>
        <source>%1 jest uszkodzony: nagłówek obrazu jest niepełny albo błędny.</source>
        <translation>%1 is damaged: the picture&apos;s header is incomplete or wrong.</translation>
    </message>
    <message>
        <source>%1 ma %2 x %3 pikseli; obraz JPEG może mieć najwyżej %4 pikseli szerokości i wysokości.</source>
        <translation>%1 has %2 x %3 pixels; a JPEG picture may be at most %4 pixels wide and high.</translation>
    </message>
    <message>
        <source>%1 ma %2 x %3 pikseli; największy obsługiwany obraz ma %4 milionów pikseli.</source>
        <translation>%1 has %2 x %3 pixels; the largest picture supported has %4 million pixels.</translation>
    </message>
</context>
<context>
    <name>PlikiRobocze</name>
    <message>
        <source>Nie udało się utworzyć folderu z plikami tymczasowymi</source>
        <translation>Could not create the folder for temporary files</translation>
    </message>
    <message>
        <source>Nie można skopiować obrazu &apos;%1&apos; do &apos;%2&apos;: %3</source>
        <translation>Cannot copy the picture &apos;%1&apos; to &apos;%2&apos;: %3</translation>
    </message>
</context>
<context>
    <name>PlikiTekstowe</name>
    <message>
        <source>Nie można zapisać pliku &apos;%1&apos;: %2</source>
        <translation>Cannot save the file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku &apos;%1&apos;: brak wolnej nazwy tymczasowej</source>
        <translation>Cannot save the file &apos;%1&apos;: no free temporary name</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku &apos;%1&apos;: %2</source>
        <translation>Cannot read the file &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>Pomoc</name>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Nie znaleziono pliku pomocy %1.</source>
        <translation>The help page %1 was not found.</translation>
    </message>
</context>
<context>
    <name>PrzyciskiDialogu</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>RaportPDF</name>
    <message>
        <source>Id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rodzaj</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>±</source>
        <translation>±</translation>
    </message>
    <message>
        <source>Nie można rozpocząć zapisu dokumentu PDF.</source>
        <translation>Cannot start writing the PDF document.</translation>
    </message>
    <message>
        <source>Rysunek</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>Zestawienie</source>
        <translation>Quantities</translation>
    </message>
    <message>
        <source>Strona %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>Zestawienie (cd.)</source>
        <translation>Quantities (cont.)</translation>
    </message>
    <message>
        <source>Zestawienie: %1</source>
        <translation>Quantities: %1</translation>
    </message>
    <message>
        <source>Wyliczenie</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Wartość</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Jedn.</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Obwód [m]</source>
        <translation>Perimeter [m]</translation>
    </message>
    <message>
        <source>Uwagi</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>odejmowany</source>
        <translation>subtracted</translation>
    </message>
    <message>
        <source>plan bez kalibracji</source>
        <translation>plan not calibrated</translation>
    </message>
    <message>
        <source>Podsumowanie</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Razem w projekcie</source>
        <translation>Total in the project</translation>
    </message>
    <message>
        <source>Rysunek (poza planami)</source>
        <translation>Drawing (outside plans)</translation>
    </message>
    <message>
        <source>%1 (Id %2)</source>
        <translation>%1 (Id %2)</translation>
    </message>
    <message>
        <source>dd.MM.yyyy, HH:mm</source>
        <translation>yyyy-MM-dd, h:mm AP</translation>
    </message>
    <message>
        <source>Strona %1 z %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>Wielokąt</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>Prostokąt</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Łamana</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>Linijka</source>
        <translation>Ruler</translation>
    </message>
    <message>
        <source>Linijka kalibracyjna</source>
        <translation>Calibration ruler</translation>
    </message>
    <message>
        <source>Linijka obrotowa</source>
        <translation>Levelling ruler</translation>
    </message>
    <message>
        <source>otwór: %1 = %2 m²</source>
        <translation>opening: %1 = %2 m²</translation>
    </message>
    <message>
        <source>ściany: %1 = %2 m²</source>
        <translation>walls: %1 = %2 m²</translation>
    </message>
    <message>
        <source>objętość: %1 = %2 m³</source>
        <translation>volume: %1 = %2 m³</translation>
    </message>
    <message>
        <source>m² ścian</source>
        <comment>the unit of a subtotal of wall areas</comment>
        <translation>m² of walls</translation>
    </message>
    <message>
        <source>Licznik</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Razem na arkuszu „%1”</source>
        <translation>Total on sheet “%1”</translation>
    </message>
    <message>
        <source>%1 (poza planami)</source>
        <translation>%1 (outside plans)</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
</context>
<context>
    <name>SzukaczPlanu</name>
    <message>
        <source>Obraz jest pusty albo za mały, by szukać na nim planu.</source>
        <translation>The picture is empty or too small to look for a plan on it.</translation>
    </message>
    <message>
        <source>Kliknięty punkt leży poza obrazem.</source>
        <translation>The point clicked lies outside the picture.</translation>
    </message>
    <message>
        <source>Wokół klikniętego punktu nie widać czterech prostych krawędzi.</source>
        <translation>No four straight edges can be seen around the point clicked.</translation>
    </message>
    <message>
        <source>Czworokąt wokół klikniętego punktu wychodzi poza zdjęcie: nie widać go całego.</source>
        <translation>The quadrilateral around the point clicked goes beyond the photo: it is not seen whole.</translation>
    </message>
    <message>
        <source>Wokół klikniętego punktu jest kilka podobnych czworokątów: sprawdź, czy zaproponowany jest tym właściwym.</source>
        <translation>There are several similar quadrilaterals around the point clicked: check that the one proposed is the right one.</translation>
    </message>
    <message>
        <source>Krawędzie czworokąta wokół klikniętego punktu są słabo widoczne, przerwane albo niezupełnie proste.</source>
        <translation>The edges of the quadrilateral around the clicked point are faint, broken or not quite straight.</translation>
    </message>
    <message>
        <source>Wokół klikniętego punktu jest kilka podobnych czworokątów i żaden się nie wyróżnia.</source>
        <translation>There are several similar quadrilaterals around the clicked point and none stands out.</translation>
    </message>
    <message>
        <source>lewy dolny</source>
        <translation>bottom left</translation>
    </message>
    <message>
        <source>lewy górny</source>
        <translation>top left</translation>
    </message>
    <message>
        <source>prawy górny</source>
        <translation>top right</translation>
    </message>
    <message>
        <source>prawy dolny</source>
        <translation>bottom right</translation>
    </message>
    <message>
        <source>narożnik %1</source>
        <translation>the %1 corner</translation>
    </message>
    <message>
        <source>narożniki %1 i %2</source>
        <translation>the %1 and %2 corners</translation>
    </message>
    <message>
        <source>narożniki %1, %2 i %3</source>
        <translation>the %1, %2 and %3 corners</translation>
    </message>
    <message>
        <source>narożniki</source>
        <translation>the corners</translation>
    </message>
    <message>
        <source>Sprawdź %1: krawędzie czworokąta są słabo widoczne, przerwane albo niezupełnie proste.</source>
        <translation>Check %1: the quadrilateral&apos;s edges are faint, broken or not quite straight.</translation>
    </message>
    <message>
        <source>Sprawdź %1: kąty czworokąta są nietypowe dla sfotografowanego prostokąta.</source>
        <translation>Check %1: the quadrilateral&apos;s angles are unusual for a photographed rectangle.</translation>
    </message>
    <message>
        <source>Sprawdź %1: krawędzie dopasowane w pełnej rozdzielczości nie zgadzają się ze znalezionymi.</source>
        <translation>Check %1: the edges fitted at full resolution disagree with the ones found.</translation>
    </message>
    <message>
        <source>Sprawdź %1: wzdłuż boku biegnie druga, niemal równie wyraźna krawędź.</source>
        <translation>Check %1: a second, almost as distinct edge runs along a side.</translation>
    </message>
</context>
<context>
    <name>TBugLogger</name>
    <message>
        <source>Nieznany wyjątek</source>
        <translation>Unknown exception</translation>
    </message>
    <message>
        <source>Nie można zapisać raportu błędu: nie wskazano pliku kolejki raportów</source>
        <translation>Cannot write the error report: no report queue file was given</translation>
    </message>
    <message>
        <source>Nie można zapisać raportu błędu w pliku &apos;%1&apos;: plik jest zajęty</source>
        <translation>Cannot write the error report to the file &apos;%1&apos;: the file is in use</translation>
    </message>
    <message>
        <source>Kolejka raportów: pominięto najstarsze raporty (%1), aby kolejka nie przekroczyła %2 KB</source>
        <translation>Report queue: the oldest reports (%1) were left out so that the queue stays under %2 KB</translation>
    </message>
    <message>
        <source>Nie można zapisać raportu błędu w pliku &apos;%1&apos;: %2</source>
        <translation>Cannot write the error report to the file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Nie można odczytać raportów błędów z pliku &apos;%1&apos;: %2</source>
        <translation>Cannot read the error reports from the file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Nie można wyczyścić pliku raportów błędów &apos;%1&apos;: %2</source>
        <translation>Cannot clear the error report file &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>TEdytoryElementow</name>
    <message>
        <source>Nie można wyznaczyć przekształcenia: narożniki planu nie wyznaczają odwracalnego przekształcenia (leżą na jednej prostej lub się pokrywają)</source>
        <translation>Cannot make the transformation: the plan&apos;s corners give no invertible transformation (they lie on one line or on each other)</translation>
    </message>
</context>
<context>
    <name>TElement</name>
    <message>
        <source>Element nie zawiera przekształceń</source>
        <translation>The element holds no transformation</translation>
    </message>
    <message>
        <source>Błędny numer punktu: </source>
        <translation>Wrong point number: </translation>
    </message>
    <message>
        <source>Błędny numer punktu</source>
        <translation>Wrong point number</translation>
    </message>
    <message>
        <source>określ wymiary planu</source>
        <translation>give the plan&apos;s dimensions</translation>
    </message>
    <message>
        <source>Plan bez wymiarów</source>
        <translation>Plan without dimensions</translation>
    </message>
</context>
<context>
    <name>TElementLicznik</name>
    <message>
        <source>Licznik #%1</source>
        <translation>Count #%1</translation>
    </message>
</context>
<context>
    <name>TElementLinijka</name>
    <message>
        <source>Do pionu #%1</source>
        <translation>To vertical #%1</translation>
    </message>
    <message>
        <source>Do poziomu #%1</source>
        <translation>To horizontal #%1</translation>
    </message>
    <message>
        <source>podano %1 m</source>
        <translation>stated %1 m</translation>
    </message>
    <message>
        <source>%1, odchyłka %2 %</source>
        <translation>%1, deviation %2 %</translation>
    </message>
    <message>
        <source>Linijka #%1</source>
        <translation>Ruler #%1</translation>
    </message>
</context>
<context>
    <name>TElementPlaszczyzna</name>
    <message>
        <source>Płaszczyzna nie jest zwymiarowana</source>
        <translation>The plan has no dimensions</translation>
    </message>
    <message>
        <source>Plan #%1</source>
        <translation>Plan #%1</translation>
    </message>
</context>
<context>
    <name>TElementWIelokat</name>
    <message>
        <source>Trójkąt %1</source>
        <translation>Triangle %1</translation>
    </message>
    <message>
        <source>Wielokąt %1</source>
        <translation>Polygon %1</translation>
    </message>
    <message>
        <source>Prostokąt #%1</source>
        <translation>Rectangle #%1</translation>
    </message>
    <message>
        <source>Błędny numer punktu</source>
        <translation>Wrong point number</translation>
    </message>
    <message>
        <source>Łamana #%1</source>
        <translation>Polyline #%1</translation>
    </message>
</context>
<context>
    <name>TFabrykaEdytorow</name>
    <message>
        <source>Nie znaleziono edytora dla obiektu </source>
        <translation>No editor found for the object </translation>
    </message>
</context>
<context>
    <name>TFormLapaczBledow</name>
    <message>
        <source>Nieobsłużony wyjątek</source>
        <translation>Unhandled exception</translation>
    </message>
    <message>
        <source>Program wykonał nieprawidłową operację i musi zostać zamknięty. Wyślij do nas ten raport błędu żebyśmy mogli naprawić błąd, który przeszkodził Ci w pracy.</source>
        <translation>The program did something wrong and has to close. Send us this error report so that we can fix the error that got in your way.</translation>
    </message>
    <message>
        <source>Opisz w jakiej sytuacji doszło do błędu:</source>
        <translation>Describe what you were doing when the error happened:</translation>
    </message>
    <message>
        <source>E-Mail:</source>
        <translation>E-mail:</translation>
    </message>
    <message>
        <source>(możesz podać adres e-mail żebyśmy, w razie potrzeby, mogli się z Tobą skontaktować w celu szybszego wyeliminowania błędu)</source>
        <translation>(you may give your e-mail address so that we can contact you if needed and fix the error sooner)</translation>
    </message>
    <message>
        <source>Szczegóły błędu</source>
        <translation>Error details</translation>
    </message>
    <message>
        <source>Komunikat błędu:</source>
        <translation>Error message:</translation>
    </message>
    <message>
        <source>Stos wywołań:</source>
        <translation>Call stack:</translation>
    </message>
    <message>
        <source>Kopiuj raport do schowka</source>
        <translation>Copy the report to the clipboard</translation>
    </message>
    <message>
        <source>Wyślij raport</source>
        <translation>Send report</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Wysyłanie raportu...</source>
        <translation>Sending the report...</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>Eksport zestawienia</source>
        <translation>Exporting the quantities</translation>
    </message>
    <message>
        <source>Zapis wyprostowanego obrazu</source>
        <translation>Saving the straightened picture</translation>
    </message>
    <message>
        <source>Arkusz CSV (*.csv)</source>
        <translation>CSV spreadsheet (*.csv)</translation>
    </message>
    <message>
        <source>Raport PDF (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
    <message>
        <source>Eksportuj zestawienie</source>
        <translation>Export the quantities</translation>
    </message>
    <message>
        <source>Zapisano zestawienie: %1</source>
        <translation>Quantities saved: %1</translation>
    </message>
    <message>
        <source>Obraz PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Obraz JPEG (*.jpg *.jpeg)</source>
        <translation>JPEG picture (*.jpg *.jpeg)</translation>
    </message>
    <message>
        <source>Zapisz wyprostowany obraz</source>
        <translation>Save the straightened picture</translation>
    </message>
    <message>
        <source>Zapisano wyprostowany obraz: %1</source>
        <translation>Straightened picture saved: %1</translation>
    </message>
    <message>
        <source>Przedmiar</source>
        <translation>Bill</translation>
    </message>
    <message>
        <source>Ostatnie dokumenty</source>
        <translation>Recent documents</translation>
    </message>
    <message>
        <source>Wczytaj...</source>
        <translation>Load...</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zapisz jako...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>O programie</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Zdefiniuj plan</source>
        <translation>Define plan</translation>
    </message>
    <message>
        <source>Wymiar poziomy</source>
        <translation>Horizontal dimension</translation>
    </message>
    <message>
        <source>Wymiar pionowy</source>
        <translation>Vertical dimension</translation>
    </message>
    <message>
        <source>Poziomuj</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Pionuj</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Linijka</source>
        <translation>Ruler</translation>
    </message>
    <message>
        <source>Prostokąt</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Wielokąt</source>
        <translation>Polygon</translation>
    </message>
    <message>
        <source>Prosta łamana</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>Wyśrodkuj</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Wyświetlaj opisy</source>
        <translation>Show labels</translation>
    </message>
    <message>
        <source>Kopiuj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Wklej</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Zmień nazwę...</source>
        <translation>Rename...</translation>
    </message>
    <message>
        <source>Odejmuj</source>
        <translation>Subtract</translation>
    </message>
    <message>
        <source>Usuń</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Prostuj</source>
        <translation>Straighten</translation>
    </message>
    <message>
        <source>Zmień nazwę</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Eksportuj...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Zapisz wyprostowany obraz...</source>
        <translation>Save straightened picture...</translation>
    </message>
    <message>
        <source>Plik</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Rysunek</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>Pomoc (F1)</source>
        <translation>Help (F1)</translation>
    </message>
    <message>
        <source>Łamana</source>
        <translation>Polyline</translation>
    </message>
    <message>
        <source>Wyświetlaj siatkę</source>
        <translation>Show grid</translation>
    </message>
    <message>
        <source>Rysuj ciągle</source>
        <translation>Draw continuously</translation>
    </message>
    <message>
        <source>Siatka [m]</source>
        <translation>Grid [m]</translation>
    </message>
    <message>
        <source>Czcionka</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Ostatnio otwierane...</source>
        <translation>Recently opened...</translation>
    </message>
    <message>
        <source>Wstaw pole</source>
        <translation>Insert area</translation>
    </message>
    <message>
        <source>Wstaw obwód</source>
        <translation>Insert perimeter</translation>
    </message>
    <message>
        <source>Cofnij prostowanie</source>
        <translation>Undo straightening</translation>
    </message>
    <message>
        <source>Szerokość:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Wysokość:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Odepnij</source>
        <translation>Unpin</translation>
    </message>
    <message>
        <source>Przypnij</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Cofnij</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Ponów</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>obraz, strona PDF albo projekt</source>
        <translation>a picture, a PDF page or a project</translation>
    </message>
    <message>
        <source>zestawienie do pliku CSV, JSON albo PDF</source>
        <translation>the quantities to a CSV, JSON or PDF file</translation>
    </message>
    <message>
        <source>Esc przerywa</source>
        <translation>Esc cancels</translation>
    </message>
    <message>
        <source>cztery narożniki planu</source>
        <translation>the plan&apos;s four corners</translation>
    </message>
    <message>
        <source>linijka kalibracyjna wzdłuż szerokości</source>
        <translation>a calibration ruler along the width</translation>
    </message>
    <message>
        <source>linijka kalibracyjna wzdłuż wysokości</source>
        <translation>a calibration ruler along the height</translation>
    </message>
    <message>
        <source>linia, która ma być pozioma</source>
        <translation>a line that is to be horizontal</translation>
    </message>
    <message>
        <source>linia, która ma być pionowa</source>
        <translation>a line that is to be vertical</translation>
    </message>
    <message>
        <source>dwa punkty</source>
        <translation>two points</translation>
    </message>
    <message>
        <source>trzy narożniki</source>
        <translation>three corners</translation>
    </message>
    <message>
        <source>Enter kończy, Esc przerywa</source>
        <translation>Enter finishes, Esc cancels</translation>
    </message>
    <message>
        <source>kolejne narożniki</source>
        <translation>one corner after another</translation>
    </message>
    <message>
        <source>kolejne punkty</source>
        <translation>one point after another</translation>
    </message>
    <message>
        <source>rysowany element</source>
        <translation>the element being drawn</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z, Ctrl+Y</source>
        <translation>Ctrl+Shift+Z, Ctrl+Y</translation>
    </message>
    <message>
        <source>Sprawdź wymiar...</source>
        <translation>Check dimension...</translation>
    </message>
    <message>
        <source>Rzeczywista szerokość planu [m]:</source>
        <translation>Real width of the plan [m]:</translation>
    </message>
    <message>
        <source>Rzeczywista wysokość planu [m]:</source>
        <translation>Real height of the plan [m]:</translation>
    </message>
    <message>
        <source>Wymiar podany na rysunku [m] (0 usuwa sprawdzenie):</source>
        <translation>Dimension stated on the drawing [m] (0 removes the check):</translation>
    </message>
    <message>
        <source>Znajdź plan</source>
        <translation>Find plan</translation>
    </message>
    <message>
        <source>Dopasuj narożniki</source>
        <translation>Snap corners</translation>
    </message>
    <message>
        <source>Znajdź plan: kliknij wewnątrz prostokąta na obrazie (Esc przerywa)</source>
        <translation>Find plan: click inside a rectangle on the picture (Esc stops)</translation>
    </message>
    <message>
        <source>Szukanie planu... (Esc przerywa)</source>
        <translation>Looking for the plan... (Esc stops)</translation>
    </message>
    <message>
        <source>Szukanie planu przerwane.</source>
        <translation>Looking for the plan stopped.</translation>
    </message>
    <message>
        <source>Nie znaleziono planu: %1</source>
        <translation>No plan found: %1</translation>
    </message>
    <message>
        <source>Nie udało się dopasować narożników planu.</source>
        <translation>The plan&apos;s corners could not be snapped.</translation>
    </message>
    <message>
        <source>Pokaż niepewność wartości</source>
        <translation>Show the values&apos; uncertainty</translation>
    </message>
    <message>
        <source>Pokaż niepewność w opisach</source>
        <translation>Show uncertainty in labels</translation>
    </message>
    <message>
        <source>Próg [%]</source>
        <translation>Threshold [%]</translation>
    </message>
    <message>
        <source>Próg niepewności: wartość, której niepewność przekracza ten odsetek, jest oznaczona do ponownego pomiaru</source>
        <translation>Uncertainty threshold: a value whose uncertainty exceeds this percentage is marked for measuring again</translation>
    </message>
    <message>
        <source>Przedmiar za duży</source>
        <translation>Bill too big</translation>
    </message>
    <message>
        <source>Kosztorys wysłał przedmiar o wielkości %1 MB, a Wymiarnia przyjmuje najwyżej %2 MB. Widoczny jest poprzedni przedmiar.</source>
        <translation>The estimate sent a bill of %1 MB; Wymiarnia takes at most %2 MB. The previous bill is shown.</translation>
    </message>
    <message>
        <source>Znaleziony plan: narożniki można jeszcze przeciągnąć.</source>
        <translation>Plan found: its corners can still be dragged.</translation>
    </message>
    <message>
        <source>Dopasowane narożniki: %1 z 4, przesunięte o %2 px.</source>
        <translation>Corners fitted: %1 of 4, moved by %2 px.</translation>
    </message>
    <message>
        <source>Licznik</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Wysokość [m]...</source>
        <translation>Height [m]...</translation>
    </message>
    <message>
        <source>Grubość [m]...</source>
        <translation>Depth [m]...</translation>
    </message>
    <message>
        <source>Odejmuj od ścian</source>
        <translation>Subtract from walls</translation>
    </message>
    <message>
        <source>Licz dalej</source>
        <translation>Count on</translation>
    </message>
    <message>
        <source>Enter lub Esc kończy</source>
        <translation>Enter or Esc ends</translation>
    </message>
    <message>
        <source>każde kliknięcie to jedna sztuka</source>
        <translation>every click is one piece</translation>
    </message>
    <message>
        <source>Wysokość ścian [m] (0 usuwa pole ścian):</source>
        <translation>Wall height [m] (0 removes the wall area):</translation>
    </message>
    <message>
        <source>Grubość [m] (0 usuwa objętość):</source>
        <translation>Depth [m] (0 removes the volume):</translation>
    </message>
    <message>
        <source>Dodaj arkusz...</source>
        <translation>Add sheet...</translation>
    </message>
    <message>
        <source>Skala rysunku...</source>
        <translation>Drawing scale...</translation>
    </message>
    <message>
        <source>Zmień nazwę arkusza...</source>
        <translation>Rename sheet...</translation>
    </message>
    <message>
        <source>Usuń arkusz</source>
        <translation>Remove sheet</translation>
    </message>
    <message>
        <source>Nazwa arkusza</source>
        <translation>Sheet name</translation>
    </message>
    <message>
        <source>Nazwa:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Dodaj arkusz</source>
        <translation>Add sheet</translation>
    </message>
    <message>
        <source>Punkt %1 z %2: strzałki przesuwają go, Esc kończy</source>
        <translation>Point %1 of %2: the arrows move it, Esc ends</translation>
    </message>
    <message>
        <source>Miniatura</source>
        <translation>Thumbnail</translation>
    </message>
    <message>
        <source>Stan</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Znaleziony plan</source>
        <translation>Plan found</translation>
    </message>
    <message>
        <source>Następny krok</source>
        <translation>Next step</translation>
    </message>
    <message>
        <source>Karty wstążki</source>
        <translation>Ribbon tabs</translation>
    </message>
    <message>
        <source>Pomoc</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Odstęp siatki w metrach</source>
        <translation>Grid spacing in metres</translation>
    </message>
    <message>
        <source>Wielkość czcionki opisów</source>
        <translation>Label font size</translation>
    </message>
    <message>
        <source>Próg niepewności w procentach</source>
        <translation>Uncertainty threshold in percent</translation>
    </message>
    <message>
        <source>Narzędzia rysunku</source>
        <translation>Drawing tools</translation>
    </message>
    <message>
        <source>Elementy rysunku</source>
        <translation>Drawing elements</translation>
    </message>
    <message>
        <source>Zaznacz wszystko</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Zaznaczony: %1</source>
        <translation>Selected: %1</translation>
    </message>
    <message>
        <source>Brak rysunku: Wczytaj (Ctrl+O) otwiera obraz, stronę PDF albo projekt</source>
        <translation>No drawing: Load (Ctrl+O) opens a picture, a PDF page or a project</translation>
    </message>
    <message>
        <source>Pomieszczenie</source>
        <translation>Room</translation>
    </message>
    <message>
        <source>Znajdź pomieszczenia</source>
        <translation>Find rooms</translation>
    </message>
    <message>
        <source>Pomieszczenia szuka się w skalibrowanym planie: otwórz plan o znanych wymiarach (dwuklik w planie) i wybierz narzędzie jeszcze raz.</source>
        <translation>Rooms are found in a calibrated plan: open a plan of known size (double-click in the plan) and choose the tool again.</translation>
    </message>
    <message>
        <source>Pomieszczenie: kliknij wewnątrz pomieszczenia na planie (Esc przerywa)</source>
        <translation>Room: click inside a room on the plan (Esc cancels)</translation>
    </message>
    <message>
        <source>Szukanie pomieszczenia... (Esc przerywa)</source>
        <translation>Finding the room... (Esc cancels)</translation>
    </message>
    <message>
        <source>Szukanie pomieszczeń... (Esc przerywa)</source>
        <translation>Finding rooms... (Esc cancels)</translation>
    </message>
    <message>
        <source>Szukanie pomieszczeń przerwane.</source>
        <translation>Room search cancelled.</translation>
    </message>
    <message>
        <source>Nie znaleziono pomieszczeń w tym planie.</source>
        <translation>No rooms found in this plan.</translation>
    </message>
    <message>
        <source>Szukanie pomieszczenia przerwane.</source>
        <translation>Room search cancelled.</translation>
    </message>
    <message>
        <source>Nie znaleziono pomieszczenia: %1</source>
        <translation>No room found: %1</translation>
    </message>
    <message>
        <source>Znalezione pomieszczenie: narożniki można jeszcze przeciągnąć.</source>
        <translation>Room found: its corners can still be dragged.</translation>
    </message>
    <message>
        <source>Znalezione pomieszczenia: %1.</source>
        <translation>Rooms found: %1.</translation>
    </message>
</context>
<context>
    <name>TFormNazwaIKolor</name>
    <message>
        <source>Nazwa i kolor</source>
        <translation>Name and colour</translation>
    </message>
    <message>
        <source>Nazwa:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Kolor:</source>
        <translation>Colour:</translation>
    </message>
</context>
<context>
    <name>TFormOProgramie</name>
    <message>
        <source>O programie...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Wersja:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Przedmiar robót z rysunków budowlanych: pomiary w metrach i metrach kwadratowych na obrazie albo stronie rysunku PDF.</source>
        <translation>Quantity take-off from construction drawings: measuring in metres and square metres on a picture or a page of a PDF drawing.</translation>
    </message>
    <message>
        <source>Licencja</source>
        <translation>Licence</translation>
    </message>
    <message>
        <source>Copyright © 2026 Twórcy Wymiarni.&lt;br&gt;&lt;br&gt;Wymiarnia jest wolnym oprogramowaniem: możesz ją rozpowszechniać i zmieniać na warunkach &lt;a href=&quot;%1&quot;&gt;Powszechnej Licencji Publicznej GNU Affero&lt;/a&gt; w wersji 3 albo, według twojego wyboru, dowolnej późniejszej. Program rozpowszechniany jest BEZ JAKIEJKOLWIEK GWARANCJI, nawet domyślnej gwarancji PRZYDATNOŚCI HANDLOWEJ albo PRZYDATNOŚCI DO OKREŚLONYCH ZASTOSOWAŃ.&lt;br&gt;&lt;br&gt;Program korzysta z bibliotek Qt, MuPDF (Artifex Software, AGPL-3.0), OpenCV, libdeflate, libarchive, Boost, Eigen, Clipper i nlohmann::json oraz z czcionek URW (z MuPDF) i DejaVu Sans; ich licencje wymienia plik copyright programu.</source>
        <translation>Copyright © 2026 The Wymiarnia developers.&lt;br&gt;&lt;br&gt;Wymiarnia is free software: you can redistribute it and/or modify it under the terms of the &lt;a href=&quot;%1&quot;&gt;GNU Affero General Public License&lt;/a&gt; version 3 or, at your option, any later version. It is distributed WITHOUT ANY WARRANTY, without even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.&lt;br&gt;&lt;br&gt;The program uses the libraries Qt, MuPDF (Artifex Software, AGPL-3.0), OpenCV, libdeflate, libarchive, Boost, Eigen, Clipper and nlohmann::json and the URW fonts (from MuPDF) and DejaVu Sans; their licences are listed in the program&apos;s copyright file.</translation>
    </message>
</context>
<context>
    <name>TFormPodajStrone</name>
    <message>
        <source>Podaj numer strony</source>
        <translation>Page number</translation>
    </message>
    <message>
        <source>Podaj numer strony:</source>
        <translation>Page number:</translation>
    </message>
    <message>
        <source>Rozdzielczośc (DPI):</source>
        <translation>Resolution (DPI):</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Strony jako arkusze:</source>
        <translation>Pages as sheets:</translation>
    </message>
    <message>
        <source>np. 1-3, 5 albo wszystkie</source>
        <translation>e.g. 1-3, 5 or all</translation>
    </message>
</context>
<context>
    <name>TFormSkalaRysunku</name>
    <message>
        <source>Skala rysunku</source>
        <translation>Drawing scale</translation>
    </message>
    <message>
        <source>Skala wydrukowana na rysunku kalibruje cały arkusz w obu osiach. Nie używaj jej, gdy rysunek jest „bez skali” albo PDF był zmniejszany; sprawdź wynik linijką z podanym wymiarem.</source>
        <translation>The scale printed on the drawing calibrates the whole sheet in both axes. Do not use it when the drawing is “not to scale” or the PDF was resized; check the result with a ruler against a stated dimension.</translation>
    </message>
    <message>
        <source>Skala:</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>Rozdzielczość (DPI):</source>
        <translation>Resolution (DPI):</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Rozdzielczość, z jaką wczytano stronę PDF; zmień ją tylko, gdy wiesz, że jest inna.</source>
        <translation>The resolution the PDF page was rendered at; change it only when you know it differs.</translation>
    </message>
    <message>
        <source>Obraz nie pochodzi z PDF: podaj rozdzielczość, z jaką go zeskanowano.</source>
        <translation>The picture is not from a PDF: give the resolution it was scanned at.</translation>
    </message>
</context>
<context>
    <name>TFormZwrocNazwe</name>
    <message>
        <source>Błędna wartość</source>
        <translation>Wrong value</translation>
    </message>
    <message>
        <source>Zwróć nazwę</source>
        <translation>Enter a name</translation>
    </message>
    <message>
        <source>Nazwa:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Podaj wartość</source>
        <translation>Enter the value</translation>
    </message>
</context>
<context>
    <name>THistoria</name>
    <message>
        <source>Brak klucza &apos;%1&apos; albo ma on zły typ.</source>
        <translation>The key &apos;%1&apos; is missing or has the wrong type.</translation>
    </message>
    <message>
        <source>plik jest uszkodzony, to nie jest poprawny JSON. Szczegóły: %1</source>
        <translation>the file is damaged, it is not valid JSON. Details: %1</translation>
    </message>
    <message>
        <source>Historia nie jest tablicą JSON.</source>
        <translation>The recent files are not a JSON array.</translation>
    </message>
</context>
<context>
    <name>TJSON2Przedmiar</name>
    <message>
        <source>Błąd danych przedmiaru: </source>
        <translation>Error in the bill&apos;s data: </translation>
    </message>
    <message>
        <source>to nie jest poprawny dokument JSON (%1)</source>
        <translation>this is not a valid JSON document (%1)</translation>
    </message>
    <message>
        <source>dokument zagnieżdżony głębiej niż %1 poziomów</source>
        <translation>the document is nested deeper than %1 levels</translation>
    </message>
    <message>
        <source>„%1” ma zły typ, oczekiwano: %2</source>
        <translation>“%1” has the wrong type, expected: %2</translation>
    </message>
    <message>
        <source>brak klucza „%1” (%2)</source>
        <translation>the key “%1” is missing (%2)</translation>
    </message>
    <message>
        <source>tekst lub liczba</source>
        <translation>text or number</translation>
    </message>
    <message>
        <source>„%1” nie jest liczbą całkowitą</source>
        <translation>“%1” is not a whole number</translation>
    </message>
    <message>
        <source>przedmiar jest większy niż %1 MB</source>
        <translation>the bill is larger than %1 MB</translation>
    </message>
    <message>
        <source>dokument nie jest obiektem</source>
        <translation>the document is not an object</translation>
    </message>
</context>
<context>
    <name>TKontrolerStanu</name>
    <message>
        <source>Nie można rozpocząć rysunku: obraz jest pusty</source>
        <translation>Cannot start the drawing: the picture is empty</translation>
    </message>
    <message>
        <source>Zmiana wymiarów</source>
        <translation>Dimensions changed</translation>
    </message>
    <message>
        <source>Proporcje planu zostały zmienione, więc zmieniły się też kształty narysowanych figur. W szczególności prostokąty stały się zwykłymi czworokątami.</source>
        <translation>The plan&apos;s proportions changed, so the shapes of the figures drawn changed too. Rectangles in particular became plain quadrilaterals.</translation>
    </message>
    <message>
        <source>Obrót</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Analizowany plan nie jest proporcjonalny, dlatego jego obrót spowoduje zafałszowanie wyników. Patrz w instrukcji pod hasłem &quot;Pionuj i poziomuj&quot;.</source>
        <translation>The plan is not in proportion, so turning it would falsify the results. See &quot;Level vertically and horizontally&quot; in the help.</translation>
    </message>
    <message>
        <source>Nieprawidłowy plan</source>
        <translation>Invalid plan</translation>
    </message>
    <message>
        <source>Narożniki planu leżą na jednej prostej lub się pokrywają, więc nie wyznaczają prostokąta. Zmiana nie została wprowadzona.</source>
        <translation>The plan&apos;s corners lie on one line or on each other, so they make no rectangle. The change was not made.</translation>
    </message>
    <message>
        <source>Wyprostowany obraz planu „%1” miałby %2 x %3 pikseli; największy obsługiwany obraz ma %4 milionów pikseli.</source>
        <translation>The straightened picture of the plan “%1” would have %2 x %3 pixels; the largest picture supported has %4 million pixels.</translation>
    </message>
    <message>
        <source>Plany można zagnieżdżać najwyżej na %1 poziomach. Nowy plan nie został dodany.</source>
        <translation>Plans can be nested at most %1 levels deep. The new plan was not added.</translation>
    </message>
    <message>
        <source>Narożniki lub wymiary tych planów nie wyznaczają prostokąta: %1. Plany wczytano bez wyprostowanego obrazu; popraw ich narożniki albo wymiary, zanim zaczniesz w nich mierzyć.</source>
        <translation>The corners or dimensions of these plans do not make a rectangle: %1. The plans were loaded without a straightened picture; correct their corners or dimensions before you measure in them.</translation>
    </message>
    <message>
        <source>zmiana szerokości planu</source>
        <translation>plan width change</translation>
    </message>
    <message>
        <source>zmiana wysokości planu</source>
        <translation>plan height change</translation>
    </message>
    <message>
        <source>poziomowanie</source>
        <translation>levelling</translation>
    </message>
    <message>
        <source>usunięcie</source>
        <translation>deletion</translation>
    </message>
    <message>
        <source>zmiana nazwy</source>
        <translation>rename</translation>
    </message>
    <message>
        <source>zmiana koloru</source>
        <translation>colour change</translation>
    </message>
    <message>
        <source>wyłączenie odejmowania</source>
        <translation>subtracting off</translation>
    </message>
    <message>
        <source>odejmowanie</source>
        <translation>subtracting</translation>
    </message>
    <message>
        <source>wklejenie</source>
        <translation>paste</translation>
    </message>
    <message>
        <source>gęstość siatki</source>
        <translation>grid spacing</translation>
    </message>
    <message>
        <source>dodanie planu</source>
        <translation>adding a plan</translation>
    </message>
    <message>
        <source>dodanie wielokąta</source>
        <translation>adding a polygon</translation>
    </message>
    <message>
        <source>dodanie prostokąta</source>
        <translation>adding a rectangle</translation>
    </message>
    <message>
        <source>dodanie łamanej</source>
        <translation>adding a polyline</translation>
    </message>
    <message>
        <source>dodanie linijki</source>
        <translation>adding a ruler</translation>
    </message>
    <message>
        <source>kalibracja</source>
        <translation>calibration</translation>
    </message>
    <message>
        <source>dodanie linijki poziomującej</source>
        <translation>adding a levelling ruler</translation>
    </message>
    <message>
        <source>dodanie elementu</source>
        <translation>adding an element</translation>
    </message>
    <message>
        <source>przesunięcie krawędzi</source>
        <translation>moving an edge</translation>
    </message>
    <message>
        <source>przesunięcie narożnika</source>
        <translation>moving a corner</translation>
    </message>
    <message>
        <source>przesunięcie punktu</source>
        <translation>moving a point</translation>
    </message>
    <message>
        <source>przesunięcie narożnika planu</source>
        <translation>moving a plan corner</translation>
    </message>
    <message>
        <source>przesunięcie krawędzi planu</source>
        <translation>moving a plan edge</translation>
    </message>
    <message>
        <source>przesunięcie elementu</source>
        <translation>moving an element</translation>
    </message>
    <message>
        <source>sprawdzenie wymiaru</source>
        <translation>dimension check</translation>
    </message>
    <message>
        <source>przeniesienie do planu</source>
        <translation>move into the plan</translation>
    </message>
    <message>
        <source>prostowanie planu</source>
        <translation>straightening the plan</translation>
    </message>
    <message>
        <source>wymiary planu</source>
        <translation>plan size</translation>
    </message>
    <message>
        <source>znaleziony plan</source>
        <translation>plan found</translation>
    </message>
    <message>
        <source>dopasowanie narożników</source>
        <translation>snapping corners</translation>
    </message>
    <message>
        <source>Propozycja 1 z 1 — Enter: przyjmij, Esc: odrzuć</source>
        <translation>Proposal 1 of 1 — Enter: accept, Esc: reject</translation>
    </message>
    <message>
        <source>Propozycja %1 z %2 — Tab: następna, Enter: przyjmij, Esc: odrzuć</source>
        <translation>Proposal %1 of %2 — Tab: next, Enter: accept, Esc: reject</translation>
    </message>
    <message>
        <source>dodanie licznika</source>
        <translation>adding a count</translation>
    </message>
    <message>
        <source>dodanie znacznika</source>
        <translation>adding a marker</translation>
    </message>
    <message>
        <source>usunięcie znacznika</source>
        <translation>removing a marker</translation>
    </message>
    <message>
        <source>wysokość ścian</source>
        <translation>wall height</translation>
    </message>
    <message>
        <source>grubość</source>
        <translation>depth</translation>
    </message>
    <message>
        <source>wyłączenie odejmowania od ścian</source>
        <translation>no longer subtracting from walls</translation>
    </message>
    <message>
        <source>odejmowanie od ścian</source>
        <translation>subtracting from walls</translation>
    </message>
    <message>
        <source>otwór</source>
        <translation>opening</translation>
    </message>
    <message>
        <source>ściany</source>
        <translation>walls</translation>
    </message>
    <message>
        <source>objętość: %1 m3</source>
        <translation>volume: %1 m3</translation>
    </message>
    <message>
        <source>Arkusz %1</source>
        <translation>Sheet %1</translation>
    </message>
    <message>
        <source>Nie można odczytać rozmiaru obrazu &apos;%1&apos;.</source>
        <translation>Cannot read the size of the picture &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Dodanie arkusza</source>
        <translation>Adding a sheet</translation>
    </message>
    <message>
        <source>Dodanie arkuszy</source>
        <translation>Adding sheets</translation>
    </message>
    <message>
        <source>Zmiana nazwy arkusza</source>
        <translation>Renaming a sheet</translation>
    </message>
    <message>
        <source>Przesunięcie arkusza</source>
        <translation>Moving a sheet</translation>
    </message>
    <message>
        <source>Usunięcie arkusza</source>
        <translation>Removing a sheet</translation>
    </message>
    <message>
        <source>Skala rysunku</source>
        <translation>Drawing scale</translation>
    </message>
    <message>
        <source>Pomieszczenie %1 z %2: %3 m² — Tab: następne, Delete: usuń, Enter: przyjmij wszystkie, Esc: odrzuć wszystkie</source>
        <translation>Room %1 of %2: %3 m² — Tab: next, Delete: remove, Enter: accept all, Esc: reject all</translation>
    </message>
    <message>
        <source>Pomieszczenie %1 m² — Enter: przyjmij, Esc: odrzuć</source>
        <translation>Room %1 m² — Enter: accept, Esc: reject</translation>
    </message>
    <message>
        <source>znalezione pomieszczenie</source>
        <translation>room found</translation>
    </message>
    <message>
        <source>znalezione pomieszczenia</source>
        <translation>rooms found</translation>
    </message>
</context>
<context>
    <name>TKontrolerStanuElementy</name>
    <message>
        <source>Nie można otworzyć obrazu %1: %2</source>
        <translation>Cannot open the picture %1: %2</translation>
    </message>
    <message>
        <source>%1 jest uszkodzony: plik JPEG urywa się przed końcem obrazu.</source>
        <translation>%1 is damaged: the JPEG file ends before the end of the picture.</translation>
    </message>
    <message>
        <source>%1 jest uszkodzony: plik BMP jest krótszy, niż zapowiada jego nagłówek.</source>
        <translation>%1 is damaged: the BMP file is shorter than its header says.</translation>
    </message>
    <message>
        <source>Nie można odczytać rozmiaru obrazu %1: %2</source>
        <translation>Cannot read the size of the picture %1: %2</translation>
    </message>
    <message>
        <source>Nie można wczytać obrazu %1: %2</source>
        <translation>Cannot load the picture %1: %2</translation>
    </message>
    <message>
        <source>z projektu &apos;%1&apos;</source>
        <translation>of the project &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Nie można zapisać obróconego obrazu %1: %2</source>
        <translation>Cannot save the rotated picture %1: %2</translation>
    </message>
</context>
<context>
    <name>TKontrolerStanuRysowanie</name>
    <message>
        <source>Wys: %n m</source>
        <translation>H: %n m</translation>
    </message>
    <message>
        <source>Szer: %n m</source>
        <translation>W: %n m</translation>
    </message>
</context>
<context>
    <name>TLacze</name>
    <message>
        <source>Nie można zasubskrybować przedmiaru od %1</source>
        <translation>Cannot subscribe to the bill of %1</translation>
    </message>
    <message>
        <source>Komenda nie dotarła do %1: %2</source>
        <translation>The command did not reach %1: %2</translation>
    </message>
    <message>
        <source>Przedmiar ma %1 bajtów, więcej niż %2</source>
        <translation>The bill has %1 bytes, more than %2</translation>
    </message>
    <message>
        <source>Nie można odczytać przedmiaru: %1</source>
        <translation>Cannot read the bill: %1</translation>
    </message>
    <message>
        <source>Przedmiar nie jest ciągiem bajtów</source>
        <translation>The bill is not a byte array</translation>
    </message>
    <message>
        <source>Przedmiar nie jest tekstem UTF-8</source>
        <translation>The bill is not UTF-8 text</translation>
    </message>
    <message>
        <source>Zasób %1 nie jest tekstem</source>
        <translation>The resource %1 is not text</translation>
    </message>
    <message>
        <source>Zasób %1 jest za długi (%2 znaków)</source>
        <translation>The resource %1 is too long (%2 characters)</translation>
    </message>
</context>
<context>
    <name>TLapaczBledowPresenter</name>
    <message>
        <source>Błąd wysąpił: </source>
        <translation>The error happened: </translation>
    </message>
    <message>
        <source>Jak doszło do błędu:</source>
        <translation>How the error came about:</translation>
    </message>
    <message>
        <source>Treść błędu:</source>
        <translation>Error text:</translation>
    </message>
    <message>
        <source>Stos wywołań:</source>
        <translation>Call stack:</translation>
    </message>
    <message>
        <source>Raport został skopiowany do schowka.</source>
        <translation>The report was copied to the clipboard.</translation>
    </message>
</context>
<context>
    <name>TListaElementow</name>
    <message>
        <source>Nie ma elementu do dodania</source>
        <translation>There is no element to add</translation>
    </message>
    <message>
        <source>Element jest już na liście</source>
        <translation>The element is already in the list</translation>
    </message>
</context>
<context>
    <name>TListaPunktow</name>
    <message>
        <source>Indeks %1 poza listą punktów (liczba punktów: %2)</source>
        <translation>Index %1 outside the point list (number of points: %2)</translation>
    </message>
    <message>
        <source>Niepewności punktów: %1 liczb na %2 punktów</source>
        <translation>Point uncertainties: %1 numbers for %2 points</translation>
    </message>
</context>
<context>
    <name>TMigawkaProjektu</name>
    <message>
        <source>Rysunek nie ma kopii obrazu do zapisania w projekcie.</source>
        <translation>The drawing has no copy of its picture to save in the project.</translation>
    </message>
    <message>
        <source>Nie można odczytać obrazu &apos;%1&apos;: %2</source>
        <translation>Cannot read the picture &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>TNod</name>
    <message>
        <source>skala: %1 z %2 sprawdzeń poza %3 %</source>
        <translation>scale: %1 of %2 checks beyond %3 %</translation>
    </message>
    <message>
        <source>niepewność &gt; próg %1 % — zmierz dokładniej</source>
        <translation>uncertainty &gt; threshold %1 % — measure more precisely</translation>
    </message>
    <message>
        <source>niepewność %1 % &gt; próg %2 % — zmierz dokładniej</source>
        <translation>uncertainty %1 % &gt; threshold %2 % — measure more precisely</translation>
    </message>
    <message>
        <source>otwór</source>
        <translation>opening</translation>
    </message>
    <message>
        <source>ściany</source>
        <translation>walls</translation>
    </message>
    <message>
        <source>objętość</source>
        <translation>volume</translation>
    </message>
</context>
<context>
    <name>TOpcjeWymiarni</name>
    <message>
        <source>Niepoprawny numer czcionki %1.</source>
        <translation>Wrong font number %1.</translation>
    </message>
    <message>
        <source>Niepoprawny próg niepewności %1 %.</source>
        <translation>Invalid uncertainty threshold %1 %.</translation>
    </message>
</context>
<context>
    <name>TPDFReader</name>
    <message>
        <source>Nie można uruchomić biblioteki PDF.</source>
        <translation>Cannot start the PDF library.</translation>
    </message>
    <message>
        <source>Plik &quot;%1&quot; nie jest rysunkiem PDF albo jest uszkodzony. Szczegóły: %2</source>
        <translation>The file &quot;%1&quot; is not a PDF drawing or it is damaged. Details: %2</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku PDF &quot;%1&quot;. Szczegóły: %2</source>
        <translation>Cannot read the PDF file &quot;%1&quot;. Details: %2</translation>
    </message>
    <message>
        <source>Plik PDF &quot;%1&quot; jest chroniony hasłem.</source>
        <translation>The PDF file &quot;%1&quot; is protected by a password.</translation>
    </message>
    <message>
        <source>Nie można odczytać stron pliku PDF &quot;%1&quot;. Szczegóły: %2</source>
        <translation>Cannot read the pages of the PDF file &quot;%1&quot;. Details: %2</translation>
    </message>
    <message>
        <source>Plik PDF &quot;%1&quot; nie zawiera żadnej strony.</source>
        <translation>The PDF file &quot;%1&quot; has no pages.</translation>
    </message>
    <message>
        <source>Błędny numer strony: %1. Plik PDF &quot;%2&quot; ma stron: %3.</source>
        <translation>Wrong page number: %1. The PDF file &quot;%2&quot; has %3 pages.</translation>
    </message>
    <message>
        <source>Błędna rozdzielczość: %1 DPI.</source>
        <translation>Wrong resolution: %1 DPI.</translation>
    </message>
    <message>
        <source>Nie można wczytać strony %1 pliku PDF &quot;%2&quot;. Szczegóły: %3</source>
        <translation>Cannot load page %1 of the PDF file &quot;%2&quot;. Details: %3</translation>
    </message>
    <message>
        <source>Nie można odczytać rozmiaru strony %1 pliku PDF &quot;%2&quot;. Szczegóły: %3</source>
        <translation>Cannot read the size of page %1 of the PDF file &quot;%2&quot;. Details: %3</translation>
    </message>
    <message>
        <source>Strona %1 pliku PDF &quot;%2&quot; ma zerowy rozmiar.</source>
        <translation>Page %1 of the PDF file &quot;%2&quot; has no size.</translation>
    </message>
    <message>
        <source>Strona %1 w rozdzielczości %2 DPI miałaby %3 x %4 pikseli, a obraz może mieć najwyżej %5 mln pikseli. Wybierz mniejszą rozdzielczość.</source>
        <translation>Page %1 at %2 DPI would have %3 x %4 pixels, and a picture may have at most %5 million pixels. Choose a lower resolution.</translation>
    </message>
    <message>
        <source>Nie można wyrenderować strony %1 pliku PDF &quot;%2&quot;. Szczegóły: %3</source>
        <translation>Cannot render page %1 of the PDF file &quot;%2&quot;. Details: %3</translation>
    </message>
    <message>
        <source>Brak pamięci na obraz strony.</source>
        <translation>Not enough memory for the page&apos;s picture.</translation>
    </message>
    <message>
        <source>Nie można zapisać obrazu strony %1: %2</source>
        <translation>Cannot save the picture of page %1: %2</translation>
    </message>
    <message>
        <source>Plik PDF &quot;%1&quot; jest uszkodzony: strona %2 mogła zostać wczytana tylko w części (%3). Sprawdź obraz, zanim zaczniesz na nim mierzyć.</source>
        <translation>The PDF file &quot;%1&quot; is damaged: page %2 may have been loaded only in part (%3). Check the picture before you measure on it.</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku &quot;%1&quot;: %2</source>
        <translation>Cannot save the file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>TPaths</name>
    <message>
        <source>Nie przypisana nazwa katalogu</source>
        <translation>The folder name is not set</translation>
    </message>
    <message>
        <source>0x001A: Nie mozna uzyskać ścieżki do danych programu.</source>
        <translation>0x001A: Cannot find the program&apos;s data folder.</translation>
    </message>
    <message>
        <source>0x0017: Niepoprawny rodzaj ścieżki.</source>
        <translation>0x0017: Wrong kind of path.</translation>
    </message>
    <message>
        <source>0x0018: Nie można utworzyć katalogu &apos;%1&apos;</source>
        <translation>0x0018: Cannot create the folder &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Nie można zapisywać w katalogu &apos;%1&apos;: %2</source>
        <translation>Cannot write in the folder &apos;%1&apos;: %2</translation>
    </message>
</context>
<context>
    <name>TPisarz7z</name>
    <message>
        <source>Nie można zapisać projektu &apos;%1&apos;: %2</source>
        <translation>Cannot save the project &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Nie można odczytać obrazu: %1</source>
        <translation>Cannot read the picture: %1</translation>
    </message>
    <message>
        <source>plik skrócił się w czasie zapisu</source>
        <translation>the file got shorter while it was saved</translation>
    </message>
</context>
<context>
    <name>TPodajStrone</name>
    <message>
        <source>Podaj numer strony (1-%1):</source>
        <translation>Page number (1-%1):</translation>
    </message>
    <message>
        <source>wszystkie</source>
        <translation>all</translation>
    </message>
    <message>
        <source>„%1” nie jest numerem ani zakresem stron.</source>
        <translation>“%1” is neither a page number nor a range of pages.</translation>
    </message>
    <message>
        <source>Dokument ma strony od 1 do %1.</source>
        <translation>The document has pages 1 to %1.</translation>
    </message>
</context>
<context>
    <name>TPresenterMain</name>
    <message>
        <source>pole</source>
        <translation>area</translation>
    </message>
    <message>
        <source>obwód</source>
        <translation>perimeter</translation>
    </message>
    <message>
        <source>element</source>
        <translation>element</translation>
    </message>
    <message>
        <source>elementy</source>
        <translation>elements</translation>
    </message>
    <message>
        <source>elementów</source>
        <translation>elements</translation>
    </message>
    <message>
        <source>Prawy przycisk cofa ostatni punkt, Esc przerywa.</source>
        <translation>The right button takes back the last point, Esc stops.</translation>
    </message>
    <message>
        <source>Zdefiniuj plan: kliknij pierwszy narożnik prostokąta (z czterech).</source>
        <translation>Define plan: click the first corner of the rectangle (of four).</translation>
    </message>
    <message>
        <source>Zdefiniuj plan: kliknij drugi narożnik prostokąta (z czterech).</source>
        <translation>Define plan: click the second corner of the rectangle (of four).</translation>
    </message>
    <message>
        <source>Zdefiniuj plan: kliknij trzeci narożnik prostokąta (z czterech).</source>
        <translation>Define plan: click the third corner of the rectangle (of four).</translation>
    </message>
    <message>
        <source>Zdefiniuj plan: kliknij czwarty narożnik prostokąta (z czterech).</source>
        <translation>Define plan: click the fourth corner of the rectangle (of four).</translation>
    </message>
    <message>
        <source>Prostokąt: kliknij pierwszy narożnik.</source>
        <translation>Rectangle: click the first corner.</translation>
    </message>
    <message>
        <source>Prostokąt: kliknij drugi narożnik — koniec pierwszego boku.</source>
        <translation>Rectangle: click the second corner — the end of the first side.</translation>
    </message>
    <message>
        <source>Wielokąt: kliknij kolejny narożnik; Enter kończy wielokąt.</source>
        <translation>Polygon: click the next corner; Enter finishes the polygon.</translation>
    </message>
    <message>
        <source>Wielokąt: klikaj kolejne narożniki (co najmniej trzy).</source>
        <translation>Polygon: click the corners one after another (at least three).</translation>
    </message>
    <message>
        <source>Łamana: kliknij kolejny punkt; Enter kończy łamaną.</source>
        <translation>Polyline: click the next point; Enter finishes the polyline.</translation>
    </message>
    <message>
        <source>Łamana: klikaj kolejne punkty.</source>
        <translation>Polyline: click the points one after another.</translation>
    </message>
    <message>
        <source>Linijka: kliknij początek odcinka.</source>
        <translation>Ruler: click the start of the distance.</translation>
    </message>
    <message>
        <source>Linijka: kliknij koniec odcinka.</source>
        <translation>Ruler: click the end of the distance.</translation>
    </message>
    <message>
        <source>Wymiar: kliknij początek odcinka o znanej długości (w planie — w jego wyprostowanym widoku).</source>
        <translation>Dimension: click the start of a distance of known length (in a plan — in its straightened view).</translation>
    </message>
    <message>
        <source>Wymiar: kliknij koniec odcinka; potem podasz jego długość.</source>
        <translation>Dimension: click the end of the distance; then enter its length.</translation>
    </message>
    <message>
        <source>Poziomowanie: kliknij początek linii, która ma być pozioma lub pionowa.</source>
        <translation>Levelling: click the start of a line that should be horizontal or vertical.</translation>
    </message>
    <message>
        <source>Poziomowanie: kliknij koniec linii; Enter obraca rysunek.</source>
        <translation>Levelling: click the end of the line; Enter turns the drawing.</translation>
    </message>
    <message>
        <source>Prostokąt: kliknij przeciwległy bok, w dowolnym jego miejscu.</source>
        <translation>Rectangle: click the opposite side, anywhere along it.</translation>
    </message>
    <message>
        <source>Licznik „%1”: %2 szt. Kliknij kolejne miejsce; prawy przycisk na znaczniku go usuwa, Enter lub Esc kończy.</source>
        <translation>Count “%1”: %2 pcs. Click the next place; the right button on a marker removes it, Enter or Esc ends.</translation>
    </message>
    <message>
        <source>Licznik: kliknij pierwsze liczone miejsce; każde kliknięcie dodaje znacznik.</source>
        <translation>Count: click the first place to count; every click adds a marker.</translation>
    </message>
    <message>
        <source>liczbę sztuk</source>
        <translation>the number of pieces</translation>
    </message>
    <message>
        <source>pole ścian</source>
        <translation>the wall area</translation>
    </message>
    <message>
        <source>objętość</source>
        <translation>the volume</translation>
    </message>
    <message>
        <source>Strona %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>Skala rysunku</source>
        <translation>Drawing scale</translation>
    </message>
    <message>
        <source>Skala „%1” przy %2 DPI nie kalibruje arkusza: podaj skalę jak na rysunku (np. 1:100) i rozdzielczość obrazu większą od zera.</source>
        <translation>The scale “%1” at %2 DPI does not calibrate the sheet: give the scale as printed on the drawing (e.g. 1:100) and a picture resolution above zero.</translation>
    </message>
    <message>
        <source>Wczytywanie</source>
        <translation>Opening</translation>
    </message>
    <message>
        <source>Dodać „%1” do otwartego projektu?</source>
        <translation>Add “%1” to the open project?</translation>
    </message>
    <message>
        <source>Obraz albo strony PDF mogą stać się arkuszami otwartego projektu.</source>
        <translation>A picture or the pages of a PDF can become sheets of the open project.</translation>
    </message>
    <message>
        <source>Otwórz osobno\nJako nowy rysunek
Dodaj jako arkusze\nDo otwartego projektu
Anuluj\nNic nie rób</source>
        <translation>Open separately\nAs a new drawing
Add as sheets\nTo the open project
Cancel\nDo nothing</translation>
    </message>
</context>
<context>
    <name>TPresenterMainPliki</name>
    <message>
        <source>Kopia awaryjna nie została wczytana.</source>
        <translation>The recovery copy was not loaded.</translation>
    </message>
    <message>
        <source>Kopia awaryjna &apos;%1&apos; nie leży w folderze kopii.</source>
        <translation>The recovery copy &apos;%1&apos; is not in the recovery folder.</translation>
    </message>
    <message>
        <source>Nie można przenieść kopii awaryjnej &apos;%1&apos; do &apos;%2&apos;.</source>
        <translation>Cannot move the recovery copy &apos;%1&apos; to &apos;%2&apos;.</translation>
    </message>
</context>
<context>
    <name>TPrzeksztalceniaMacierzowe</name>
    <message>
        <source>Nie można wyznaczyć prostokąta planu: narożniki leżą zbyt daleko od siebie (%1 x %2 jednostek)</source>
        <translation>Cannot make the plan&apos;s rectangle: the corners lie too far apart (%1 x %2 units)</translation>
    </message>
    <message>
        <source>Nie można wyznaczyć prostokąta planu: wszystkie narożniki leżą w jednym punkcie</source>
        <translation>Cannot make the plan&apos;s rectangle: all corners lie in one point</translation>
    </message>
    <message>
        <source>Nie można wyznaczyć przekształcenia: listy punktów mają różne długości (%1 i %2)</source>
        <translation>Cannot make the transformation: the point lists differ in length (%1 and %2)</translation>
    </message>
    <message>
        <source>Nie można wyznaczyć przekształcenia: narożniki planu nie wyznaczają odwracalnego przekształcenia (leżą na jednej prostej lub się pokrywają)</source>
        <translation>Cannot make the transformation: the plan&apos;s corners give no invertible transformation (they lie on one line or on each other)</translation>
    </message>
    <message>
        <source>Punkt (%1; %2) leży na linii zbiegu przekształcenia planu i nie ma obrazu</source>
        <translation>The point (%1; %2) lies on the vanishing line of the plan&apos;s transformation and has no image</translation>
    </message>
</context>
<context>
    <name>TRysowanieHelpers</name>
    <message>
        <source>Błędna ilość wierzchołków trójkąta aby określić czy zawiera punkt</source>
        <translation>Wrong number of triangle corners to tell whether it holds a point</translation>
    </message>
    <message>
        <source>Błędny numer trójkata</source>
        <translation>Wrong triangle number</translation>
    </message>
    <message>
        <source>Brak trójkąta nr %1</source>
        <translation>There is no triangle number %1</translation>
    </message>
</context>
<context>
    <name>TRysownikElementow</name>
    <message>
        <source>Nie udało się załadować pliku fontu.</source>
        <translation>Could not load the font file.</translation>
    </message>
</context>
<context>
    <name>TWczytywaczStanu</name>
    <message>
        <source>Błąd danych rysunku: brak klucza „%1” (%2)</source>
        <translation>Error in the drawing&apos;s data: the key “%1” is missing (%2)</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: %1 niepewności na %2 punktów (%3)</source>
        <translation>Error in the drawing&apos;s data: %1 uncertainties for %2 points (%3)</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: klucz „%1” ma zły typ, oczekiwano: %3 (%2)</source>
        <translation>Error in the drawing&apos;s data: the key “%1” has the wrong type, expected: %3 (%2)</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: klucz „%1” ma wartość spoza zakresu (%2)</source>
        <translation>Error in the drawing&apos;s data: the key “%1” has a value out of range (%2)</translation>
    </message>
    <message>
        <source>liczba całkowita</source>
        <translation>whole number</translation>
    </message>
    <message>
        <source>wartość logiczna</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: element ma %1 punktów, a może mieć najwyżej %2 (%3)</source>
        <translation>Error in the drawing&apos;s data: an element has %1 points and may have at most %2 (%3)</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: plany zagnieżdżone zbyt głęboko, najwyżej %1 poziomy (%2)</source>
        <translation>Error in the drawing&apos;s data: plans nested too deep, at most %1 levels (%2)</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: to nie jest poprawny dokument JSON (%1)</source>
        <translation>Error in the drawing&apos;s data: this is not a valid JSON document (%1)</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: dokument ma budowę, jakiej nie ma żaden rysunek (po wczytaniu zająłby ponad %1 MB pamięci przy %2 MB tekstu)</source>
        <translation>Error in the drawing&apos;s data: the document is built like no drawing is (it would take more than %1 MB of memory for %2 MB of text)</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: dokument zagnieżdżony głębiej niż %1 poziomów (plany zagnieżdżone zbyt głęboko)</source>
        <translation>Error in the drawing&apos;s data: the document is nested deeper than %1 levels (plans nested too deep)</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: dokument nie jest obiektem stanu widoku</source>
        <translation>Error in the drawing&apos;s data: the document is not a view state object</translation>
    </message>
    <message>
        <source>Błąd danych rysunku: element nie jest obiektem</source>
        <translation>Error in the drawing&apos;s data: an element is not an object</translation>
    </message>
    <message>
        <source>Rysunek zapisano nowszą wersją programu (format %1, ta wersja czyta formaty do %2): zaktualizuj program, żeby go otworzyć</source>
        <translation>The drawing was saved by a newer version of the program (format %1; this version reads formats up to %2): update the program to open it</translation>
    </message>
</context>
<context>
    <name>TWmr</name>
    <message>
        <source>nieznany błąd archiwum</source>
        <translation>unknown archive error</translation>
    </message>
    <message>
        <source>spis zawartości archiwum jest błędny.</source>
        <translation>the archive&apos;s table of contents is wrong.</translation>
    </message>
    <message>
        <source>spis zawartości archiwum jest błędny (%1).</source>
        <translation>the archive&apos;s table of contents is wrong (%1).</translation>
    </message>
    <message>
        <source>Brak pamięci na odczyt projektu.</source>
        <translation>Not enough memory to read the project.</translation>
    </message>
    <message>
        <source>Nie można otworzyć projektu &apos;%1&apos;: %2</source>
        <translation>Cannot open the project &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Projekt &apos;%1&apos; jest uszkodzony: %2</source>
        <translation>The project &apos;%1&apos; is damaged: %2</translation>
    </message>
    <message>
        <source>Nie można otworzyć projektu &apos;%1&apos;: plik nie jest projektem Wymiarni albo jest uszkodzony. Szczegóły: %2</source>
        <translation>Cannot open the project &apos;%1&apos;: the file is not a Wymiarnia project or it is damaged. Details: %2</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku &apos;%1&apos;: %2</source>
        <translation>Cannot save the file &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Projekt &apos;%1&apos; jest zbyt duży do rozpakowania: %2 przekracza %3 MiB.</source>
        <translation>The project &apos;%1&apos; is too large to unpack: %2 exceeds %3 MiB.</translation>
    </message>
    <message>
        <source>zawartość archiwum</source>
        <translation>the archive&apos;s contents</translation>
    </message>
    <message>
        <source>Obraz z projektu &apos;%1&apos;</source>
        <translation>The picture of the project &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Obraz z projektu &apos;%1&apos; jest uszkodzony: plik %2 nie ma budowy, jaką zapowiada jego nagłówek.</source>
        <translation>The picture of the project &apos;%1&apos; is damaged: the file %2 is not built the way its header says.</translation>
    </message>
    <message>
        <source>plik &apos;%1&apos; przekracza %2 MiB i nie jest obrazem JPEG, PNG ani BMP.</source>
        <translation>the file &apos;%1&apos; exceeds %2 MiB and is not a JPEG, PNG or BMP picture.</translation>
    </message>
    <message>
        <source>brak pliku MANIFEST.</source>
        <translation>the MANIFEST file is missing.</translation>
    </message>
    <message>
        <source>MANIFEST nie jest poprawnym JSON (%1).</source>
        <translation>The MANIFEST is not valid JSON (%1).</translation>
    </message>
    <message>
        <source>w pliku MANIFEST brak tekstu &apos;%1&apos;.</source>
        <translation>the MANIFEST file has no text &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>w pliku MANIFEST brak liczby &apos;formatBitmapy&apos;.</source>
        <translation>the MANIFEST file has no number &apos;formatBitmapy&apos;.</translation>
    </message>
    <message>
        <source>nieznany format obrazu %1.</source>
        <translation>unknown picture format %1.</translation>
    </message>
    <message>
        <source>MANIFEST wskazuje niedozwoloną nazwę pliku &apos;%1&apos;.</source>
        <translation>The MANIFEST names a file name that is not allowed: &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; wskazany w pliku MANIFEST nie jest zwykłym plikiem.</source>
        <translation>&apos;%1&apos; named in the MANIFEST file is not a regular file.</translation>
    </message>
    <message>
        <source>brak pliku &apos;%1&apos; wskazanego w pliku MANIFEST.</source>
        <translation>the file &apos;%1&apos; named in the MANIFEST file is missing.</translation>
    </message>
    <message>
        <source>Obraz z projektu &apos;%1&apos; jest uszkodzony: plik %2 urywa się przed końcem obrazu.</source>
        <translation>The picture of the project &apos;%1&apos; is damaged: the file %2 ends before the end of the picture.</translation>
    </message>
    <message>
        <source>archiwum zmieniło się w czasie odczytu.</source>
        <translation>the archive changed while it was read.</translation>
    </message>
    <message>
        <source>Nie można utworzyć katalogu roboczego &apos;%1&apos;: %2</source>
        <translation>Cannot create the working folder &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Nie można utworzyć katalogu roboczego w &apos;%1&apos;.</source>
        <translation>Cannot create a working folder in &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Nieznany format obrazu %1.</source>
        <translation>Unknown picture format %1.</translation>
    </message>
    <message>
        <source>Nie można odczytać obrazu &apos;%1&apos;: %2</source>
        <translation>Cannot read the picture &apos;%1&apos;: %2</translation>
    </message>
    <message>
        <source>Nie można odczytać obrazu &apos;%1&apos;: to nie jest zwykły plik.</source>
        <translation>Cannot read the picture &apos;%1&apos;: it is not a regular file.</translation>
    </message>
    <message>
        <source>Projekt do zapisu nie ma obrazu albo danych.</source>
        <translation>The project to save has no picture or no data.</translation>
    </message>
    <message>
        <source>Nie można odczytać obrazu: %1</source>
        <translation>Cannot read the picture: %1</translation>
    </message>
    <message>
        <source>Nie można otworzyć projektu &apos;%1&apos;: to nie jest zwykły plik.</source>
        <translation>Cannot open the project &apos;%1&apos;: it is not a regular file.</translation>
    </message>
    <message>
        <source>Obraz z projektu &apos;%1&apos; jest uszkodzony: plik BMP jest krótszy, niż zapowiada jego nagłówek.</source>
        <translation>The picture in project &apos;%1&apos; is damaged: the BMP file is shorter than its header announces.</translation>
    </message>
    <message>
        <source>lista arkuszy w pliku MANIFEST jest błędna.</source>
        <translation>the list of sheets in the MANIFEST file is invalid.</translation>
    </message>
    <message>
        <source>projekt ma więcej niż %1 arkuszy.</source>
        <translation>the project has more than %1 sheets.</translation>
    </message>
</context>
<context>
    <name>TWysylaczRaportow</name>
    <message>
        <source>Wysyłanie raportu do %1 zostało przerwane.</source>
        <translation>Sending the report to %1 was stopped.</translation>
    </message>
    <message>
        <source>Serwer raportów błędów %1 nie odpowiedział w ciągu %2 s.</source>
        <translation>The error report server %1 did not answer within %2 s.</translation>
    </message>
    <message>
        <source>Serwer raportów błędów %1 odpowiedział kodem %2.</source>
        <translation>The error report server %1 answered with code %2.</translation>
    </message>
    <message>
        <source>Nie udało się wysłać raportu błędu do %1: %2</source>
        <translation>Could not send the error report to %1: %2</translation>
    </message>
    <message>
        <source>Nie ustawiono adresu wysyłania raportów błędów (zmienna %1).</source>
        <translation>No address to send error reports to is set (variable %1).</translation>
    </message>
    <message>
        <source>Niedozwolony adres wysyłania raportów błędów: &apos;%1&apos; (wymagany https; http tylko na tym komputerze).</source>
        <translation>Error reports cannot be sent to &apos;%1&apos; (https is required; http only on this computer).</translation>
    </message>
</context>
<context>
    <name>TZapisywaczStanu</name>
    <message>
        <source>Nie można zapisać rysunku: wartość „%1” nie jest liczbą skończoną</source>
        <translation>Cannot save the drawing: the value “%1” is not a finite number</translation>
    </message>
    <message>
        <source>Nie można zapisać rysunku: widok nie ma planu</source>
        <translation>Cannot save the drawing: the view has no plan</translation>
    </message>
    <message>
        <source>Nie można zapisać rysunku: nieznany element</source>
        <translation>Cannot save the drawing: unknown element</translation>
    </message>
</context>
<context>
    <name>WczytajStronePDF</name>
    <message>
        <source>Nie można utworzyć pliku tymczasowego: folder tymczasowy &quot;%1&quot; nie istnieje.</source>
        <translation>Cannot create a temporary file: the temporary folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Nie można utworzyć pliku tymczasowego w &quot;%1&quot;: %2</source>
        <translation>Cannot create a temporary file in &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku &quot;%1&quot;: %2</source>
        <translation>Cannot save the file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>WierszPolecen</name>
    <message>
        <source>Przedmiar z rysunków budowlanych: pomiary w metrach i metrach kwadratowych na obrazie lub stronie PDF.</source>
        <translation>Quantity take-off from construction drawings: measurements in metres and square metres on a picture or a PDF page.</translation>
    </message>
    <message>
        <source>Wyświetla tę pomoc i kończy.</source>
        <translation>Displays this help and exits.</translation>
    </message>
    <message>
        <source>Wyświetla wersję programu i kończy.</source>
        <translation>Displays the program&apos;s version and exits.</translation>
    </message>
    <message>
        <source>PLIK</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Obraz (JPEG, PNG, BMP), rysunek PDF albo projekt Wymiarni (.wmr) do otwarcia.</source>
        <translation>A picture (JPEG, PNG, BMP), a PDF drawing or a Wymiarnia project (.wmr) to open.</translation>
    </message>
    <message>
        <source>[PLIK]</source>
        <translation>[FILE]</translation>
    </message>
    <message>
        <source>Podaj jeden plik, nie więcej.</source>
        <translation>Give one file, no more.</translation>
    </message>
</context>
<context>
    <name>Wyjatki</name>
    <message>
        <source>brak miejsca na dysku</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>przekroczony przydział miejsca na dysku</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>plik przekroczyłby największy dozwolony rozmiar</source>
        <translation>the file would exceed the largest size allowed</translation>
    </message>
    <message>
        <source>dysk jest tylko do odczytu</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>brak uprawnień</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>w miejscu pliku jest folder</source>
        <translation>there is a folder where the file should be</translation>
    </message>
    <message>
        <source>część ścieżki nie jest folderem</source>
        <translation>part of the path is not a folder</translation>
    </message>
    <message>
        <source>folder nie istnieje</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>nazwa jest zbyt długa</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>błąd odczytu lub zapisu urządzenia</source>
        <translation>the device failed to read or write</translation>
    </message>
    <message>
        <source>plik jest zajęty</source>
        <translation>the file is in use</translation>
    </message>
    <message>
        <source>otwartych jest zbyt wiele plików</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>brak pamięci</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>zbyt wiele dowiązań symbolicznych</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>plik leży na innym dysku</source>
        <translation>the file lies on another disk</translation>
    </message>
    <message>
        <source>%1 (błąd %2)</source>
        <translation>%1 (error %2)</translation>
    </message>
</context>
<context>
    <name>mainTAplikacja</name>
    <message>
        <source>Program został przerwany (std::terminate).</source>
        <translation>The program was stopped (std::terminate).</translation>
    </message>
</context>
<context>
    <name>teksty</name>
    <message>
        <source>Pliki Wymiarni oraz obrazów (*.wmr;*.jpg;*.png;*.bmp;*.pdf)|*.wmr;*.bmp;*.png;*.jpg;*.pdf</source>
        <translation>Wymiarnia files and pictures (*.wmr;*.jpg;*.png;*.bmp;*.pdf)|*.wmr;*.bmp;*.png;*.jpg;*.pdf</translation>
    </message>
    <message>
        <source>Plik Wymiarni|*.wmr</source>
        <translation>Wymiarnia file|*.wmr</translation>
    </message>
    <message>
        <source>Zamykanie programu</source>
        <translation>Closing the program</translation>
    </message>
    <message>
        <source>Potwierdź</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Aktualny projekt został zmodyfikowany</source>
        <translation>The current project has been changed</translation>
    </message>
    <message>
        <source>Zapisz
Porzuć\nDane zostaną utracone
Anuluj</source>
        <translation>Save
Discard\nThe data will be lost
Cancel</translation>
    </message>
    <message>
        <source>Wczytywanie...</source>
        <translation>Loading...</translation>
    </message>
    <message>
        <source>Pytanie</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Aktualny projekt zawiera niezapisane zmiany.</source>
        <translation>The current project has unsaved changes.</translation>
    </message>
    <message>
        <source>Zapisz\nZapisuje aktualny projekt
Porzuć\nAktualne zmiany zostaną utracone
Anuluj\nNic nie rób</source>
        <translation>Save\nSaves the current project
Discard\nThe current changes will be lost
Cancel\nDo nothing</translation>
    </message>
    <message>
        <source>Kopia awaryjna</source>
        <translation>Recovery copy</translation>
    </message>
    <message>
        <source>Program znalazł kopię awaryjną pliku &quot;%1&quot; z %2</source>
        <translation>The program found a recovery copy of the file &quot;%1&quot; from %2</translation>
    </message>
    <message>
        <source>Wczytaj kopię awaryjną
Porzuć kopię awaryjną</source>
        <translation>Load the recovery copy
Discard the recovery copy</translation>
    </message>
    <message>
        <source>Brak pliku</source>
        <translation>File missing</translation>
    </message>
    <message>
        <source>Nie można wczytać pliku %1 ponieważ ten plik nie istnieje</source>
        <translation>Cannot load the file %1 because it does not exist</translation>
    </message>
    <message>
        <source>Błąd odczytu pliku</source>
        <translation>Error reading the file</translation>
    </message>
    <message>
        <source>Nie udało się wczytać pliku %1. Upewnij się, że taki plik istnieje i masz odpowiednie prawa dostępu</source>
        <translation>Could not load the file %1. Make sure the file exists and you may read it</translation>
    </message>
    <message>
        <source>Błąd odczytu kopii awaryjnej</source>
        <translation>Error reading the recovery copy</translation>
    </message>
    <message>
        <source>Nie udało się wczytać kopii awaryjnej pliku %1. Plik nie istnieje lub został uszkodzony. W razie pytań skontaktuj się z producentem programu.</source>
        <translation>Could not load the recovery copy of the file %1. The file does not exist or is damaged. If you have questions, contact the program&apos;s makers.</translation>
    </message>
    <message>
        <source>Błąd kopii awaryjnej</source>
        <translation>Recovery copy error</translation>
    </message>
    <message>
        <source>Nie udało się zachować wadliwej kopii awaryjnej w bezpiecznej lokalizacji. W razie pytań skontaktuj się z producentem programu.</source>
        <translation>Could not keep the faulty recovery copy in a safe place. If you have questions, contact the program&apos;s makers.</translation>
    </message>
    <message>
        <source>Błąd zapisu pliku</source>
        <translation>Error saving the file</translation>
    </message>
    <message>
        <source>Nie udało się zapisać pliku %1.

%2

Zmiany nie zostały zapisane; plik na dysku pozostał bez zmian.</source>
        <translation>Could not save the file %1.

%2

The changes were not saved; the file on disk is as it was.</translation>
    </message>
    <message>
        <source>Plik nie został otwarty</source>
        <translation>The file was not opened</translation>
    </message>
    <message>
        <source>Poprzednie uruchomienie programu zakończyło się w czasie wczytywania pliku %1, dlatego tym razem nie został on otwarty automatycznie. Możesz go otworzyć z listy ostatnich plików.</source>
        <translation>The program&apos;s previous run ended while it was loading the file %1, so it was not opened by itself this time. You can open it from the recent files.</translation>
    </message>
    <message>
        <source>Poprzednie uruchomienie programu zakończyło się w czasie wczytywania kopii awaryjnej pliku %1, dlatego tym razem nie została ona wczytana. Kopia została odłożona w folderze kopii awaryjnych.</source>
        <translation>The program&apos;s previous run ended while it was loading the recovery copy of the file %1, so it was not loaded this time. The copy was put aside in the recovery folder.</translation>
    </message>
    <message>
        <source>Wystąpił błąd podczas odczytu pliku historii. Jeżeli błąd będzie się powtarzał, skontaktuj się z producentem. Błąd: </source>
        <translation>An error occurred while reading the recent files. If it happens again, contact the makers. Error: </translation>
    </message>
    <message>
        <source>Wymiar skopiowany</source>
        <translation>Dimension copied</translation>
    </message>
    <message>
        <source>Wymiar elementu %1 został skopiowany do schowka</source>
        <translation>The dimension of the element %1 was copied to the clipboard</translation>
    </message>
    <message>
        <source>Inna jednostka pozycji</source>
        <translation>The item has another unit</translation>
    </message>
    <message>
        <source>Pozycja jest mierzona w %1, a wartość w %2.</source>
        <translation>The item is measured in %1 and the value in %2.</translation>
    </message>
    <message>
        <source>Element ma też wielkość w jednostce pozycji.</source>
        <translation>The element also has a quantity in the item&apos;s unit.</translation>
    </message>
    <message>
        <source>Wstaw %1: %2\nWielkość w jednostce pozycji
Wstaw %3 mimo to: %4
Anuluj</source>
        <translation>Insert %1: %2\nThe quantity in the item&apos;s unit
Insert %3 anyway: %4
Cancel</translation>
    </message>
    <message>
        <source>Czy mimo to wstawić wartość do pozycji?</source>
        <translation>Insert the value into the item anyway?</translation>
    </message>
    <message>
        <source>Wstaw mimo to: %1
Anuluj</source>
        <translation>Insert anyway: %1
Cancel</translation>
    </message>
    <message>
        <source>Brak wymiarów planu</source>
        <translation>The plan has no dimensions</translation>
    </message>
    <message>
        <source>Element %1 leży w planie bez wymiarów: określ wymiary planu, zanim wstawisz go do przedmiaru.</source>
        <translation>The element %1 lies in a plan without dimensions: give the plan its dimensions before you insert it into the bill.</translation>
    </message>
    <message>
        <source>Usuwanie planu</source>
        <translation>Deleting a plan</translation>
    </message>
    <message>
        <source>Usunąć plan „%1” razem z zawartością?</source>
        <translation>Delete the plan “%1” with its contents?</translation>
    </message>
    <message>
        <source>Razem z planem zostanie usunięte: %1. Usunięcie można cofnąć (Ctrl+Z).</source>
        <translation>Deleted with the plan: %1. The deletion can be undone (Ctrl+Z).</translation>
    </message>
    <message>
        <source>Usuń
Anuluj</source>
        <translation>Delete
Cancel</translation>
    </message>
    <message>
        <source>Pomiar poza planem</source>
        <translation>Measured outside the plan</translation>
    </message>
    <message>
        <source>„%1” leży w całości w planie „%2”</source>
        <translation>“%1” lies wholly inside the plan “%2”</translation>
    </message>
    <message>
        <source>Została zmierzona w widoku nadrzędnym, bez perspektywy tego planu, więc jej wymiary nie są rzeczywiste. Przenieść ją do planu? Przeniesienie można cofnąć (Ctrl+Z).</source>
        <translation>It was measured in the outer view, without that plan&apos;s perspective, so its dimensions are not real. Move it into the plan? The move can be undone (Ctrl+Z).</translation>
    </message>
    <message>
        <source>Przenieś do planu\nPunkty zostaną przeliczone w układ planu
Zostaw, gdzie jest</source>
        <translation>Move into the plan\nThe points are mapped into the plan&apos;s space
Leave it where it is</translation>
    </message>
    <message>
        <source>Nie udało się wczytać pliku %1: %2</source>
        <translation>Could not open the file %1: %2</translation>
    </message>
    <message>
        <source>%1 – zapisywanie…</source>
        <translation>%1 – saving…</translation>
    </message>
    <message>
        <source>Brak folderu danych programu</source>
        <translation>The program&apos;s data folder cannot be used</translation>
    </message>
    <message>
        <source>%1

Program działa dalej, ale do końca tej sesji nie zapisuje kopii awaryjnych, listy ostatnich plików ani ustawień.</source>
        <translation>%1

The program goes on, but until it is closed it keeps no recovery copies, no list of recent files and no settings.</translation>
    </message>
    <message>
        <source>Zapisywanie kopii awaryjnej...</source>
        <translation>Saving a recovery copy...</translation>
    </message>
</context>
</TS>
