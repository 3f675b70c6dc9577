#pragma once
// Writing the reports to files: the quantities table as CSV, JSON or a PDF
// report, and the straightened picture of a plan. Every file appears only
// complete (written aside and renamed over the target); a failure leaves the
// target as it was and raises EBlad with a message naming the file and why.
#include "reports/Zestawienie.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QImage;
class TElement;
class TElementPlaszczyzna;
class TKontrolerStanu;

enum class TFormatZestawienia { CSV, JSON, PDF };

// By the file's extension (".csv", ".json", ".pdf", any case); none for others.
std::optional<TFormatZestawienia> FormatZestawienia(const QString &APlik);

// What a save dialog's answer means: the type of the name the user typed
// (".json" is JSON whatever filter was left selected); the filter's type
// for a name without one of the report extensions.
TFormatZestawienia FormatEksportu(const QString &APlik, TFormatZestawienia AFiltr);
// The same for a straightened picture: a name ending in ".png", ".jpg" or
// ".jpeg" is kept; any other gets the chosen type's extension appended.
QString NazwaWyprostowanegoObrazu(const QString &APlik, bool AJpegWFiltrze);

// The project's name as reports show it: the document's file name.
QString NazwaProjektu(const TKontrolerStanu &AKontroler);

// AZapisz writes the whole content into the device; the file replaces APlik
// only when that and the flush to disk succeeded.
void ZapiszAtomowo(const QString &APlik, const std::function<void(QIODevice &)> &AZapisz);

// The relative uncertainty beyond which the user wants a value marked (a
// fraction of the value, from the controller's options).
double ProgNiepewnosci(const TKontrolerStanu &AKontroler);

// The table of every sheet of the project in their order, or of sheet AArkusz
// (0-based) alone: each row names its sheet, and ids run on from one sheet to
// the next, so every row's id and parent are the project's own. A project of
// one sheet gives the table it always gave, its sheet named.
TZestawienie ZestawienieProjektu(TKontrolerStanu &AKontroler, int AArkusz = -1);

// The table of the open document in the format (every sheet, or sheet
// AArkusz alone); rows marked beyond the user's threshold; the PDF report
// with the drawing pages of each sheet. EBlad without a document.
void EksportujZestawienie(TKontrolerStanu &AKontroler, const QString &APlik, TFormatZestawienia AFormat,
                          const QDateTime &AData = QDateTime::currentDateTime(), int AArkusz = -1);

// The element as a plan that has a straightened picture (any plan but the root).
TElementPlaszczyzna *PlanDoProstowania(TElement *AElement);
// The plan's straightened picture, rendered (with those of the plans it lies
// in) when its view has not been opened yet. EBlad when the plan's corners or
// size give no picture.
QImage WyprostowanyObraz(TKontrolerStanu &AKontroler, TElementPlaszczyzna &APlan);
// PNG for ".png", JPEG for ".jpg"/".jpeg"; EBlad for any other extension.
void ZapiszWyprostowanyObraz(TKontrolerStanu &AKontroler, TElementPlaszczyzna &APlan, const QString &APlik);
