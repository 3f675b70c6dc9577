#include "window/mainTFormMain.h"

#include "app/TPresenterMain.h"
#include "app/TekstyPowloki.h"
#include "dialogs/Pomoc.h"
#include "dialogs/TFormNazwaIKolor.h"
#include "dialogs/TFormOProgramie.h"
#include "dialogs/TFormObrazek.h"
#include "dialogs/TFormPodajStrone.h"
#include "dialogs/TFormSkalaRysunku.h"
#include "dialogs/TFormZadanie.h"
#include "dialogs/TFormZwrocNazwe.h"
#include "dialogs/TMenuWyboruElementu.h"
#include "dialogs/TMojdxAlertManager.h"
#include "document/TKontrolerStanu.h"
#include "errors/TBugLogger.h"
#include "estimate/bill/TJSON2Przedmiar.h"
#include "estimate/bill/TWiersz.h"
#include "estimate/link/StaleLacza.h"
#include "estimate/link/TLacze.h"
#include "persistence/PlikiRobocze.h"
#include "persistence/TOpcjeWymiarni.h"
#include "persistence/TPaths.h"
#include "render/TRysownikElementow.h"
#include "window/mainTAplikacja.h"
#include "window/mainTMiniaturyDrzewa.h"
#include "window/mainTPasekWstazki.h"
#include "window/mainTPowierzchniaRysunku.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QActionEvent>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// ------------------------------------------------------------------ helpers

namespace {

constexpr int RolaId = Qt::UserRole;
constexpr int RolaPole = Qt::UserRole + 1;
constexpr int RolaObwod = Qt::UserRole + 2;
// The row's node (const INod *, as a number) for the thumbnail column.
constexpr int RolaNod = Qt::UserRole + 4;
// The scale check's text, and whether it passes (green) or not (red).
constexpr int RolaSprawdzenie = Qt::UserRole + 5;
constexpr int RolaSprawdzenieZgodne = Qt::UserRole + 6;
const QColor KolorZgodny(0x1B, 0x7F, 0x3A);
const QColor KolorNiezgodny(0xC6, 0x28, 0x28);
// A value too uncertain to price from: the words of its mark, empty for none;
// the mark and the value line in orange.
constexpr int RolaNiepewnosc = Qt::UserRole + 7;
// The derived quantities' lines under the perimeter, empty for none: the
// wall area and the volume.
constexpr int RolaSciany = Qt::UserRole + 8;
constexpr int RolaObjetosc = Qt::UserRole + 9;
// The lines a row shows: name, value, perimeter, then the derived ones it has.
QStringList LinieWiersza(const QModelIndex &AIndeks)
{
    QStringList linie = {AIndeks.data(Qt::DisplayRole).toString(), AIndeks.data(RolaPole).toString(),
                         AIndeks.data(RolaObwod).toString()};
    for (const int rola : {RolaSciany, RolaObjetosc})
        if (const QString t = AIndeks.data(rola).toString(); !t.isEmpty())
            linie << t;
    return linie;
}
const QColor KolorNiepewny(0xE6, 0x51, 0x00);
const QColor KolorNiepewnyNaZaznaczeniu(0xFF, 0xCC, 0x80);
constexpr int SzerokoscDrzewa = 216;
constexpr int SzerokoscMiniatury = 70;
QString NapisPrzedmiaru()
{
    return QCoreApplication::translate("TFormMain", "Przedmiar");
}
// Bills up to this many rows get rows as tall as their wrapped text.
constexpr int MaksWierszyDopasowanych = 2000;
// The five label fonts; the list shows the text after "_".
const QStringList NazwyCzcionek = {QStringLiteral("GEO_10"), QStringLiteral("GEO_12"),
                                   QStringLiteral("GEO_14"), QStringLiteral("GEO_16"),
                                   QStringLiteral("GEO_18")};

// The window system's key code the controller and the editors compare
// against (13 Enter, 17 Ctrl, 27 Esc, letters as capitals).
std::uint16_t KodKlawisza(const QKeyEvent &AEvent)
{
    const int k = AEvent.key();
    switch (k) {
    // The main Enter and the keypad's are two different keys to Qt; both give the same code here.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        break;
    }
    // Qt numbers letters and digits by their ASCII codes, letters as capitals, so they pass
    // through unchanged: Key_A is 65 whether or not Shift is held.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return static_cast<std::uint16_t>(k);
    // The function keys run on from 112: F1 gives 112 + 0 = 112 and F12 gives 112 + 11 = 123.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return static_cast<std::uint16_t>(112 + (k - Qt::Key_F1));
    // 0 means a key with no code here. Klawisz still hands it to OnKeyDown, but its closing test
    // then never reports the key as used up.
    return 0;
}

// "Name|*.a;*.b" pairs as Qt's file dialogs take them: "Name (*.a *.A *.b *.B)".
// The file system here tells case apart, the users' files do not.
QString FiltrQt(const QString &AFiltr)
{
    // The pieces alternate between a name and its patterns. "Obrazy (*.png)|*.png;*.jpg" splits
    // into "Obrazy (*.png)" and "*.png;*.jpg" and comes out as "Obrazy (*.png *.PNG *.jpg *.JPG)".
    const QStringList czesci = AFiltr.split(QLatin1Char('|'));
    QStringList filtry;
    // Walks whole pairs only: a last name without patterns fails the test i + 1 < size and is
    // dropped, and an empty string gives no filter at all.
    for (qsizetype i = 0; i + 1 < czesci.size(); i += 2) {
        QString nazwa = czesci[i];
        // A name may already carry its patterns in brackets. They are cut off, because the full
        // list with both letter cases is appended below.
        const qsizetype nawias = nazwa.indexOf(QStringLiteral(" ("));
        if (nawias >= 0)
            nazwa.truncate(nawias);
        QStringList wzorce;
        for (const QString &w : czesci[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            wzorce << w;
            // A pattern that capitals do not change, such as *.*, is listed once.
            if (w.toUpper() != w)
                wzorce << w.toUpper();
        }
        filtry << nazwa + QStringLiteral(" (") + wzorce.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    // Two semicolons are Qt's own separator between filters; ZapytajOPlikDoZapisu splits the
    // result on them again.
    return filtry.join(QStringLiteral(";;"));
}

// Small drawn icons for the drawing tools: the figure each one draws.
QIcon Ikona(const QString &ARodzaj)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor niebieski(0x1f, 0x5f, 0xb0), czerwony(0xc0, 0x30, 0x30), zielony(0x2e, 0x8b, 0x3a);
    QPen pioro(niebieski, 2.2);
    g.setPen(pioro);
    const auto znaczniki = [&g](QPointF A, QPointF B, QPointF N) {
        g.drawLine(A, B);
        g.drawLine(A - N, A + N);
        g.drawLine(B - N, B + N);
    };
    if (ARodzaj == QLatin1String("plan")) {
        g.setBrush(QColor(0x1f, 0x5f, 0xb0, 50));
        g.drawPolygon(QPolygonF({{5, 26}, {9, 6}, {27, 4}, {29, 28}}));
    } else if (ARodzaj == QLatin1String("pomieszczenia")) {
        // Four rooms of a floor, each filled.
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x1f, 0x5f, 0xb0, 70));
        for (const QRectF &r :
             {QRectF(6, 6, 10, 9), QRectF(18, 6, 8, 9), QRectF(6, 17, 7, 9), QRectF(15, 17, 11, 9)})
            g.drawRect(r);
        g.setPen(QPen(QColor(40, 40, 40), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(5, 5, 22, 22));
        g.drawLine(QPointF(5, 16), QPointF(27, 16));
        g.drawLine(QPointF(17, 5), QPointF(17, 16));
        g.drawLine(QPointF(14, 16), QPointF(14, 27));
    } else if (ARodzaj == QLatin1String("pomieszczenie")) {
        // A room's walls round a click: an L of thick strokes, the floor filled.
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x1f, 0x5f, 0xb0, 50));
        g.drawRect(QRectF(6, 6, 20, 20));
        g.setPen(QPen(QColor(40, 40, 40), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        g.setBrush(Qt::NoBrush);
        g.drawPolyline(QPolygonF({{14, 5}, {5, 5}, {5, 27}, {27, 27}, {27, 5}, {22, 5}}));
        g.setPen(QPen(czerwony, 2.0));
        g.drawLine(QPointF(16, 13), QPointF(16, 19));
        g.drawLine(QPointF(13, 16), QPointF(19, 16));
    } else if (ARodzaj == QLatin1String("znajdz")) {
        // The plan's quadrilateral under a magnifying glass.
        g.setPen(QPen(niebieski, 1.6, Qt::DashLine));
        g.setBrush(QColor(0x1f, 0x5f, 0xb0, 35));
        g.drawPolygon(QPolygonF({{3, 24}, {6, 5}, {24, 3}, {26, 22}}));
        g.setPen(QPen(zielony, 2.6));
        g.setBrush(QColor(255, 255, 255, 170));
        g.drawEllipse(QPointF(17, 16), 7, 7);
        g.drawLine(QPointF(22, 21), QPointF(29, 28));
    } else if (ARodzaj == QLatin1String("poziomy")) {
        g.setPen(QPen(czerwony, 2.2));
        znaczniki({4, 16}, {28, 16}, {0, 6});
    } else if (ARodzaj == QLatin1String("pionowy")) {
        g.setPen(QPen(czerwony, 2.2));
        znaczniki({16, 4}, {16, 28}, {6, 0});
    } else if (ARodzaj == QLatin1String("skala")) {
        // A scale bar: alternate parts filled, as drawings print it.
        g.setPen(QPen(czerwony, 1.6));
        g.drawRect(QRectF(4, 13, 24, 6));
        g.fillRect(QRectF(4, 13, 6, 6), czerwony);
        g.fillRect(QRectF(16, 13, 6, 6), czerwony);
        g.drawLine(QPointF(4, 22), QPointF(4, 26));
        g.drawLine(QPointF(28, 22), QPointF(28, 26));
    } else if (ARodzaj == QLatin1String("poziomuj")) {
        g.setPen(QPen(Qt::gray, 1.5, Qt::DashLine));
        g.drawLine(QPointF(4, 22), QPointF(28, 22));
        g.setPen(QPen(zielony, 2.4));
        g.drawLine(QPointF(4, 22), QPointF(27, 9));
    } else if (ARodzaj == QLatin1String("pionuj")) {
        g.setPen(QPen(Qt::gray, 1.5, Qt::DashLine));
        g.drawLine(QPointF(10, 4), QPointF(10, 28));
        g.setPen(QPen(zielony, 2.4));
        g.drawLine(QPointF(10, 28), QPointF(22, 5));
    } else if (ARodzaj == QLatin1String("linijka")) {
        znaczniki({5, 24}, {27, 8}, {2, 3});
    } else if (ARodzaj == QLatin1String("prostokat")) {
        g.setBrush(QColor(0x1f, 0x5f, 0xb0, 50));
        g.drawRect(QRectF(5, 8, 22, 16));
    } else if (ARodzaj == QLatin1String("wielokat")) {
        g.setBrush(QColor(0x1f, 0x5f, 0xb0, 50));
        g.drawPolygon(QPolygonF({{4, 26}, {6, 8}, {17, 4}, {28, 12}, {22, 28}}));
    } else if (ARodzaj == QLatin1String("lamana")) {
        g.drawPolyline(QPolygonF({{3, 26}, {10, 8}, {19, 22}, {29, 5}}));
    } else if (ARodzaj == QLatin1String("licznik")) {
        // Three counted places, each a marked diamond.
        for (const QPointF c : {QPointF(8, 9), QPointF(23, 12), QPointF(13, 24)}) {
            g.drawPolygon(
                QPolygonF({c + QPointF(0, -5), c + QPointF(5, 0), c + QPointF(0, 5), c + QPointF(-5, 0)}));
            g.drawPoint(c);
        }
    } else if (ARodzaj == QLatin1String("srodek")) {
        g.drawRect(QRectF(6, 6, 20, 20));
        g.setPen(QPen(czerwony, 2));
        g.drawLine(QPointF(16, 2), QPointF(16, 30));
        g.drawLine(QPointF(2, 16), QPointF(30, 16));
    } else if (ARodzaj == QLatin1String("kopiuj")) {
        g.setBrush(Qt::white);
        g.drawRect(QRectF(4, 4, 16, 18));
        g.drawRect(QRectF(12, 10, 16, 18));
    } else if (ARodzaj == QLatin1String("cofnij") || ARodzaj == QLatin1String("ponow")) {
        // A hooked arrow, pointing back for undo and forward for redo.
        if (ARodzaj == QLatin1String("ponow"))
            g.setTransform(QTransform(-1, 0, 0, 1, 32, 0));
        QPainterPath luk;
        luk.moveTo(8, 13);
        luk.cubicTo(14, 6, 28, 8, 27, 19);
        luk.cubicTo(26, 25, 20, 27, 15, 27);
        g.setBrush(Qt::NoBrush);
        g.drawPath(luk);
        g.setBrush(niebieski);
        g.drawPolygon(QPolygonF({{3, 9}, {12, 7}, {9, 17}}));
    } else if (ARodzaj == QLatin1String("wklej")) {
        g.setBrush(QColor(0xd8, 0xb0, 0x70));
        g.drawRect(QRectF(5, 5, 18, 23));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(13, 12, 15, 17));
    }
    return QIcon(p);
}

// The recent file's pin, drawn (a pin emoji needs a colour emoji font that
// many desktops lack): upright and blue when the file is pinned to the list,
// a grey pin lying on its side when it is not.
QIcon IkonaPinezki(bool APrzypieta)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (!APrzypieta) {
        // Rotates about the middle of the picture: the origin goes to (16, 16), the turn is made,
        // the origin goes back. Without the two moves the pin would swing round the top left
        // corner and partly out of the picture.
        g.translate(16, 16);
        g.rotate(-60);
        g.translate(-16, -16);
    }
    const QColor kolor = APrzypieta ? QColor(0x1f, 0x5f, 0xb0) : QColor(0x8a, 0x8a, 0x8a);
    // The needle, then the body: a head, a waist and a wide collar.
    g.setPen(QPen(QColor(0x50, 0x50, 0x50), 2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(16, 20), QPointF(16, 30));
    g.setPen(QPen(kolor.darker(140), 1.2));
    g.setBrush(kolor);
    g.drawRoundedRect(QRectF(10, 3, 12, 5), 2, 2);
    g.drawRect(QRectF(12.5, 8, 7, 7));
    g.drawRoundedRect(QRectF(7, 15, 18, 5), 2, 2);
    return QIcon(p);
}

// The save icon with a pen over it: saving under a new name.
QIcon IkonaZapiszJako(const QIcon &AZapisz)
{
    // The pen below is drawn in the coordinates of a 32 x 32 picture, and an icon need not return
    // the size it was asked for, so any other size is scaled first.
    QPixmap p = AZapisz.pixmap(32, 32);
    if (p.size() != QSize(32, 32))
        p = p.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
    g.setBrush(QColor(0xe8, 0xb0, 0x30));
    g.drawPolygon(QPolygonF({{27, 12}, {31, 16}, {19, 28}, {15, 29}, {15, 24}}));
    return QIcon(p);
}

// The tree's second column: a row's three lines, "Nazwa" in bold over
// "Pole/Długość" over "Obwód". Only the name is edited, and only when the
// presenter allows renaming the row's element.
class TDelegatDrzewa : public QStyledItemDelegate
{
public:
    // Takes callbacks instead of the presenter itself, so that both questions are settled at the
    // moment of use: createEditor asks whether the name may be edited, setModelData passes the new
    // name on.
    TDelegatDrzewa(std::function<bool()> ACzyMoznaEdytowac, std::function<void(QString)> AZmieniono,
                   QObject *AParent)
        : QStyledItemDelegate(AParent), _czyMozna(std::move(ACzyMoznaEdytowac)),
          _zmieniono(std::move(AZmieniono))
    {
    }

    // The thumbnail of a row's node as it can be shown now (null: none yet).
    void UstawMiniatury(std::function<QPixmap(const INod &)> AMiniatura)
    {
        // Optional: until a callback is set, paint leaves the first column without a picture.
        _miniatura = std::move(AMiniatura);
    }

    void paint(QPainter *APainter, const QStyleOptionViewItem &AOpcje,
               const QModelIndex &AIndeks) const override
    {
        if (AIndeks.column() == 0) {
            QStyleOptionViewItem o = AOpcje;
            initStyleOption(&o, AIndeks);
            o.text.clear();
            o.icon = QIcon();
            const QWidget *w = o.widget;
            QStyle *styl = w ? w->style() : QApplication::style();
            styl->drawControl(QStyle::CE_ItemViewItem, &o, APainter, w);
            // Thumbnails are asked for here, when a row is painted: only the
            // rows on screen ever get one.
            const auto *nod = reinterpret_cast<const INod *>(AIndeks.data(RolaNod).value<quintptr>());
            if (nod && _miniatura) {
                const QPixmap m = _miniatura(*nod);
                if (!m.isNull()) {
                    const QSize r = m.deviceIndependentSize().toSize();
                    const QPoint p(o.rect.right() - r.width() - 2,
                                   o.rect.top() + (o.rect.height() - r.height()) / 2);
                    APainter->drawPixmap(p, m);
                }
            }
            return;
        }
        if (AIndeks.column() != 1) {
            QStyledItemDelegate::paint(APainter, AOpcje, AIndeks);
            return;
        }
        QStyleOptionViewItem o = AOpcje;
        initStyleOption(&o, AIndeks);
        o.text.clear();
        const QWidget *w = o.widget;
        QStyle *styl = w ? w->style() : QApplication::style();
        styl->drawControl(QStyle::CE_ItemViewItem, &o, APainter, w);
        const QColor kolor =
            o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        const int h = o.fontMetrics.height();
        QRect r = o.rect.adjusted(4, 2, -2, 0);
        APainter->save();
        APainter->setPen(kolor);
        QFont pogrubiona = o.font;
        pogrubiona.setBold(true);
        const QStringList linie = LinieWiersza(AIndeks);
        // A ruler's scale check takes its empty third line; a plan's failed
        // checks follow its name.
        const QString sprawdzenie = AIndeks.data(RolaSprawdzenie).toString();
        const int liniaSprawdzenia = sprawdzenie.isEmpty() ? -1 : linie[2].isEmpty() ? 2 : 0;
        const QColor kolorSprawdzenia =
            AIndeks.data(RolaSprawdzenieZgodne).toBool() ? KolorZgodny : KolorNiezgodny;
        for (int i = 0; i < linie.size(); ++i) {
            APainter->setFont(i == 0 ? pogrubiona : o.font);
            QRect linia(r.left(), r.top() + i * h, r.width(), h);
            // A value line ends in its result ("... = 24,46 m2"): for want of
            // room the formula gives way, the result is never cut.
            const QFontMetrics metryka(APainter->font());
            if (i == liniaSprawdzenia && i == 2) {
                APainter->setPen(kolorSprawdzenia);
                APainter->drawText(linia, Qt::AlignLeft | Qt::AlignVCenter,
                                   metryka.elidedText(sprawdzenie, Qt::ElideRight, linia.width()));
                APainter->setPen(kolor);
                continue;
            }
            // A value too uncertain for its threshold: an orange "!" before
            // its line, the line itself in orange.
            const bool niepewna = i == 1 && !AIndeks.data(RolaNiepewnosc).toString().isEmpty();
            // On a selected row's highlight the line keeps the highlight's
            // text colour (orange on blue does not read) and the mark lightens.
            const bool zaznaczony = (o.state & QStyle::State_Selected) != 0;
            if (niepewna) {
                APainter->setFont(pogrubiona);
                APainter->setPen(zaznaczony ? KolorNiepewnyNaZaznaczeniu : KolorNiepewny);
                const QString znak = QStringLiteral("! ");
                APainter->drawText(linia, Qt::AlignLeft | Qt::AlignVCenter, znak);
                linia.setLeft(linia.left() + QFontMetrics(pogrubiona).horizontalAdvance(znak));
                APainter->setFont(o.font);
                APainter->setPen(zaznaczony ? kolor : KolorNiepewny);
            }
            const QString tekst = i == 0 ? metryka.elidedText(linie[i], Qt::ElideRight, linia.width())
                                         : SkrocTekstWartosci(linie[i], metryka, linia.width());
            APainter->drawText(linia, Qt::AlignLeft | Qt::AlignVCenter, tekst);
            if (niepewna)
                APainter->setPen(kolor);
            if (i == liniaSprawdzenia) {
                const int zajete = metryka.horizontalAdvance(tekst + QLatin1Char(' '));
                linia.setLeft(linia.left() + zajete);
                APainter->setFont(o.font);
                APainter->setPen(kolorSprawdzenia);
                APainter->drawText(
                    linia, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(o.font).elidedText(sprawdzenie, Qt::ElideRight, linia.width()));
                APainter->setPen(kolor);
            }
        }
        APainter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &AOpcje, const QModelIndex &AIndeks) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(AOpcje, AIndeks);
        // Rows are of one height (the view need not measure them all): as
        // many lines as the tallest row has.
        const int linie = std::max(_linie ? _linie() : 3,
                                   static_cast<int>(LinieWiersza(AIndeks.siblingAtColumn(1)).size()));
        s.setHeight(std::max(linie * AOpcje.fontMetrics.height() + 6, 46));
        return s;
    }
    void UstawLinie(std::function<int()> ALinie) { _linie = std::move(ALinie); }

    // A null editor is how a delegate refuses an edit. Every row carries the editable flag, so
    // this is the place where renaming is really allowed or refused, and the callback is asked at
    // each attempt.
    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &AOpcje,
                          const QModelIndex &AIndeks) const override
    {
        if (AIndeks.column() != 1 || !_czyMozna())
            return nullptr;
        return QStyledItemDelegate::createEditor(AParent, AOpcje, AIndeks);
    }

    // Places the editor over the first line only, the name. By default it would fill the whole
    // cell and hide the two value lines, which cannot be edited.
    void updateEditorGeometry(QWidget *AEditor, const QStyleOptionViewItem &AOpcje,
                              const QModelIndex &) const override
    {
        const int h = AOpcje.fontMetrics.height() + 4;
        AEditor->setGeometry(AOpcje.rect.left(), AOpcje.rect.top(), AOpcje.rect.width(), h);
    }

    // Writes nothing to the model, against the usual habit of delegates: the text goes to the
    // rename callback, and the row changes when it is next written from its node.
    void setModelData(QWidget *AEditor, QAbstractItemModel *, const QModelIndex &) const override
    {
        // The rename rebuilds the whole tree; it must not happen while the
        // view is still committing this editor.
        const auto *edycja = qobject_cast<QLineEdit *>(AEditor);
        if (!edycja)
            return;
        const QString tekst = edycja->text();
        // The text is copied out now, since the editor may be gone by the time the timer fires.
        // The delegate's parent is the timer's context, so the call is dropped if the window is
        // destroyed first.
        QTimer::singleShot(0, parent(), [z = _zmieniono, tekst] { z(tekst); });
    }

private:
    std::function<int()> _linie;
    std::function<bool()> _czyMozna;
    std::function<void(QString)> _zmieniono;
    std::function<QPixmap(const INod &)> _miniatura;
};

// A tree row holding its node: the id it answers is the node's id now, so
// rows inserted or removed before it need not touch it.
class TWierszDrzewa : public QTreeWidgetItem
{
public:
    // The tree must hold rows of this class only: ZapomnijWiersz and ZdarzenieDrzewa cast its
    // items to it without a check.
    explicit TWierszDrzewa(PNod ANod) : QTreeWidgetItem(UserType), Nod(std::move(ANod)) {}

    // The id and the node are worked out at each call and are the same for every column; all other
    // roles come from what was stored in the item.
    QVariant data(int AKolumna, int ARola) const override
    {
        if (ARola == RolaId)
            return Nod->Id();
        if (ARola == RolaNod)
            return QVariant::fromValue(reinterpret_cast<quintptr>(Nod.get()));
        return QTreeWidgetItem::data(AKolumna, ARola);
    }

    // Keeps the node alive while its row exists. The raw node pointers used as keys in _wiersze
    // and handed out under RolaNod rely on it.
    const PNod Nod;
};

// AProg: the user's threshold as a fraction of the value.
// Answers how many lines the row shows.
int UstawTeksty(QTreeWidgetItem *AWiersz, const INod &ANod, bool ANiepewnosc, double AProg)
{
    const TTekstyWiersza teksty = TekstyWiersza(ANod, ANiepewnosc, AProg);
    AWiersz->setText(1, teksty.Nazwa);
    AWiersz->setData(1, RolaPole, teksty.PoleDlugosc);
    AWiersz->setData(1, RolaObwod, teksty.Obwod);
    AWiersz->setData(1, RolaSprawdzenie, teksty.Sprawdzenie);
    AWiersz->setData(1, RolaSprawdzenieZgodne, teksty.SprawdzenieZgodne);
    AWiersz->setData(1, RolaNiepewnosc, teksty.Niepewnosc);
    AWiersz->setData(1, RolaSciany, teksty.Sciany);
    AWiersz->setData(1, RolaObjetosc, teksty.Objetosc);
    // What a screen reader says after the row's name: its value lines in
    // order. The thumbnail's cell is named as what it is.
    QStringList slowa = {teksty.PoleDlugosc, teksty.Obwod,       teksty.Sciany,
                         teksty.Objetosc,    teksty.Sprawdzenie, teksty.Niepewnosc};
    slowa.removeAll(QString());
    AWiersz->setData(1, Qt::AccessibleDescriptionRole, slowa.join(QStringLiteral(", ")));
    AWiersz->setData(0, Qt::AccessibleTextRole, QCoreApplication::translate("TFormMain", "Miniatura"));
    AWiersz->setData(0, Qt::AccessibleDescriptionRole, teksty.Nazwa);
    AWiersz->setToolTip(
        1, teksty.Nazwa + QLatin1Char('\n') + teksty.PoleDlugosc +
               (teksty.Obwod.isEmpty() ? QString() : QLatin1Char('\n') + teksty.Obwod) +
               (teksty.Sciany.isEmpty() ? QString() : QLatin1Char('\n') + teksty.Sciany) +
               (teksty.Objetosc.isEmpty() ? QString() : QLatin1Char('\n') + teksty.Objetosc) +
               (teksty.Sprawdzenie.isEmpty() ? QString() : QLatin1Char('\n') + teksty.Sprawdzenie) +
               (teksty.Niepewnosc.isEmpty() ? QString() : QLatin1Char('\n') + teksty.Niepewnosc));
    return 3 + (teksty.Sciany.isEmpty() ? 0 : 1) + (teksty.Objetosc.isEmpty() ? 0 : 1);
}

// A ribbon button whose caption is its own, not its action's: the action
// rewrites a button's text whenever it changes (enabled, ticked), also while
// its signals are blocked, so the caption is put back after every change.
class TPrzyciskZNapisem : public QToolButton
{
public:
    TPrzyciskZNapisem(const QString &ANapis, QWidget *AParent) : QToolButton(AParent), _napis(ANapis) {}
    void UstawNapis(const QString &ANapis)
    {
        _napis = ANapis;
        setText(_napis);
    }

protected:
    void actionEvent(QActionEvent *AEvent) override
    {
        // The base class goes first, because it is what copies the action's text onto the button.
        // A caption restored before this call would be overwritten by it.
        QToolButton::actionEvent(AEvent);
        if (text() != _napis)
            setText(_napis);
    }

private:
    QString _napis;
};

// ACaption with "&" before its first letter not in AZajete (a plain Latin one
// if there is one), that letter taken; unchanged when none is free.
QString ZMnemonikiem(const QString &ANapis, QString &AZajete)
{
    for (const bool tylkoLacinskie : {true, false})
        for (qsizetype i = 0; i < ANapis.size(); ++i) {
            const QChar z = ANapis[i].toLower();
            if (!z.isLetter() || (tylkoLacinskie && (z < QLatin1Char('a') || z > QLatin1Char('z'))) ||
                AZajete.contains(z))
                continue;
            AZajete += z;
            return ANapis.left(i) + QLatin1Char('&') + ANapis.mid(i);
        }
    return ANapis;
}

// A ribbon tool is a button that stays pressed while its tool is in use; Qt
// would announce a checkable tool button as a check box.
class TPrzyciskWstazkiDlaCzytnika : public QAccessibleWidget
{
public:
    explicit TPrzyciskWstazkiDlaCzytnika(QToolButton *AB) : QAccessibleWidget(AB, QAccessible::Button) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const auto *b = static_cast<const QToolButton *>(widget());
        s.checkable = b->isCheckable();
        s.checked = b->isChecked();
        s.pressed = b->isDown() || b->isChecked();
        return s;
    }
    QString text(QAccessible::Text AT) const override
    {
        QString t = QAccessibleWidget::text(AT);
        if (AT == QAccessible::Name && t.isEmpty())
            t = static_cast<const QToolButton *>(widget())->text();
        return t;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString &AAkcja) override
    {
        if (AAkcja == pressAction()) {
            if (widget()->isEnabled())
                static_cast<QToolButton *>(widget())->click();
            return;
        }
        QAccessibleWidget::doAction(AAkcja);
    }
};

constexpr const char *CechaPrzyciskuWstazki = "wymiarniaPrzyciskWstazki";

QAccessibleInterface *FabrykaDlaCzytnika(const QString &, QObject *AObiekt)
{
    auto *b = qobject_cast<QToolButton *>(AObiekt);
    if (b && b->property(CechaPrzyciskuWstazki).toBool())
        return new TPrzyciskWstazkiDlaCzytnika(b);
    return nullptr;
}

// A button's name for a screen reader: its caption without the ellipsis and
// the mnemonic's ampersand, kept even when the ribbon shows its icon only.
void NazwijDlaCzytnika(QToolButton *AB)
{
    QString nazwa = AB->text();
    nazwa.remove(QStringLiteral("..."));
    nazwa.remove(QStringLiteral("\u2026"));
    nazwa.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    AB->setAccessibleName(nazwa.trimmed());
}

// Before anything asks the button for its interface: it is made once.
template <class T> T *PrzyciskWstazki(T *AB)
{
    AB->setProperty(CechaPrzyciskuWstazki, true);
    return AB;
}

} // namespace

// ------------------------------------------------------------------ backstage

// The application button's page: the file commands on the left and the
// recent files, each with its pin, on the right. It closes like a menu.
class TBackstage : public QFrame
{
public:
    TBackstage(TFormMain *AOkno) : QFrame(AOkno, Qt::Popup)
    {
        setFrameShape(QFrame::StyledPanel);
        setObjectName(QStringLiteral("backstage"));
        setStyleSheet(
            QStringLiteral("#backstage { background: white; } "
                           "#kolumnaPolecen { background: #2b579a; } "
                           "#kolumnaPolecen QToolButton { color: white; border: none; padding: 8px 14px;"
                           " text-align: left; font-size: 11pt; } "
                           "#kolumnaPolecen QToolButton:hover { background: #3e6db5; } "
                           "#kolumnaPolecen QToolButton:checked { background: #1e4e8c; }"));
        auto *uklad = new QHBoxLayout(this);
        uklad->setContentsMargins(0, 0, 0, 0);
        uklad->setSpacing(0);
        auto *kolumna = new QWidget(this);
        kolumna->setObjectName(QStringLiteral("kolumnaPolecen"));
        kolumna->setAttribute(Qt::WA_StyledBackground);
        kolumna->setFixedWidth(170);
        _kolumna = kolumna;
        Polecenia = new QVBoxLayout(kolumna);
        Polecenia->setContentsMargins(0, 12, 0, 12);
        Polecenia->setSpacing(2);
        uklad->addWidget(kolumna);

        auto *prawa = new QWidget(this);
        auto *up = new QVBoxLayout(prawa);
        up->setContentsMargins(24, 16, 24, 16);
        auto *naglowek = new QLabel(QCoreApplication::translate("TFormMain", "Ostatnie dokumenty"), prawa);
        QFont f = naglowek->font();
        f.setPointSize(12);
        naglowek->setFont(f);
        up->addWidget(naglowek);
        auto *linia = new QFrame(prawa);
        linia->setFrameShape(QFrame::HLine);
        up->addWidget(linia);
        Galeria = new QListWidget(prawa);
        Galeria->setObjectName(QStringLiteral("galeriaHistorii"));
        Galeria->setAccessibleName(naglowek->text());
        Galeria->setFrameShape(QFrame::NoFrame);
        Galeria->setSelectionMode(QAbstractItemView::NoSelection);
        up->addWidget(Galeria, 1);
        uklad->addWidget(prawa, 1);
    }

    QToolButton *DodajPolecenie(QAction *AAkcja)
    {
        auto *b = new QToolButton(this);
        b->setDefaultAction(AAkcja);
        return Dodaj(b);
    }

    QToolButton *DodajPrzycisk(const QString &ATekst)
    {
        auto *b = new QToolButton(this);
        b->setText(ATekst);
        return Dodaj(b);
    }

    // Left public for the window, which adds the spacing between commands and fills the list. The
    // objects belong to their Qt parents, not to these pointers.
    QVBoxLayout *Polecenia;
    QListWidget *Galeria;

private:
    // The column is as wide as its longest caption in the user's language
    // and font: a caption is never cut.
    QToolButton *Dodaj(QToolButton *AB)
    {
        AB->setToolButtonStyle(Qt::ToolButtonTextOnly);
        AB->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Polecenia->addWidget(AB);
        AB->ensurePolished();
        _kolumna->setFixedWidth(std::max(_kolumna->width(), AB->sizeHint().width() + 8));
        return AB;
    }

    QWidget *_kolumna = nullptr;
};

// ------------------------------------------------------------------ start-up

TFormMain::TFormMain(const QString &APlikOpcji, QWidget *AParent) : QMainWindow(AParent)
{
    setWindowTitle(Tytul);
    resize(986, 731);
    static const bool fabryka = [] {
        QAccessible::installFactory(FabrykaDlaCzytnika);
        return true;
    }();
    (void)fabryka;

    // The program's thread pool serves the raster engine's large fills and
    // scaled pictures and the tree's thumbnails. Left to itself it keeps a
    // thread for every core, each idle one for half a minute; a fill gains
    // little past a handful, so the pool holds half the cores (four to
    // eight) and lets an idle one go after ten seconds.
    QThreadPool *pula = QThreadPool::globalInstance();
    if (pula->maxThreadCount() > 4)
        pula->setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 4, 8));
    pula->setExpiryTimeout(10000);

    // 1. Flags, the error handler, the picture preview.
    _olejMousedownPoDblClick = false;
    _stop = false;
    TAplikacja::UstawObslugeBledow([this](std::exception_ptr ABlad) { ObsluzBlad(ABlad); });
    _formObrazek = std::make_unique<TFormObrazek>(this);

    _powierzchnia = new TPowierzchniaRysunku(this);
    _powierzchnia->setObjectName(QStringLiteral("rysunek"));
    _powierzchnia->setAccessibleName(QCoreApplication::translate("TFormMain", "Rysunek"));
    {
        auto *srodek = new QWidget(this);
        auto *uklad = new QVBoxLayout(srodek);
        uklad->setContentsMargins(0, 0, 0, 0);
        uklad->setSpacing(0);
        UtworzPasekArkuszy(srodek);
        uklad->addWidget(_pasekArkuszy);
        uklad->addWidget(_powierzchnia, 1);
        setCentralWidget(srodek);
    }
    UtworzAkcje();
    UtworzWstazke();
    UtworzDrzewo();
    UtworzPrzedmiar();
    UtworzMenu();
    UstawSkrotyLiter();
    _panelStatusu = new QLabel(this);
    _panelStatusu->setAccessibleName(QCoreApplication::translate("TFormMain", "Stan"));
    statusBar()->addWidget(_panelStatusu, 1);
    _panelPropozycji = new QLabel(this);
    _panelPropozycji->setObjectName(QStringLiteral("panelPropozycji"));
    _panelPropozycji->setTextFormat(Qt::PlainText);
    _panelPropozycji->setAccessibleName(QCoreApplication::translate("TFormMain", "Znaleziony plan"));
    _panelPropozycji->hide();
    statusBar()->addPermanentWidget(_panelPropozycji);
    // What the tool being used expects next.
    _podpowiedz = new QLabel(this);
    _podpowiedz->setObjectName(QStringLiteral("podpowiedzNarzedzia"));
    _podpowiedz->setAccessibleName(QCoreApplication::translate("TFormMain", "Następny krok"));
    statusBar()->addPermanentWidget(_podpowiedz);
    statusBar()->setSizeGripEnabled(true);
    _alerty = new TMojdxAlertManager(this, this);

    // 2-3. The five label fonts; the list shows their sizes.
    _rysownik = std::make_unique<TRysownikElementow>(TRysownikElementow::DomyslneCzcionki());
    for (const QString &n : NazwyCzcionek)
        _cbCzcionka->addItem(n.mid(n.indexOf(QLatin1Char('_')) + 1));

    // 4. The frame loop: frames on demand, ticks while something animates.
    TPetlaRysowania &petla = _powierzchnia->Petla();
    petla.UstawOnTik([this] {
        if (!_stop && _presenter)
            _presenter->OnTick();
    });
    petla.UstawCzyAnimuje([this] { return !_stop && _kontrolerStanu && _kontrolerStanu->CzyAnimacja(); });
    petla.UstawOnBlad([](std::exception_ptr ABlad) { TAplikacja::ObsluzBlad(ABlad); });

    // 6-8. Options, controller, presenter.
    QString plikOpcji = APlikOpcji;
    if (plikOpcji.isEmpty()) {
        try {
            plikOpcji = TPaths::Sciezka(TRodzajSciezki::TRS_Opcje);
        } catch (const EBlad &) {
            // No data folder: the options last for this run (the presenter
            // tells the user once, at start-up).
        }
    }
    _opcje = WczytajOpcjeWymiarni(plikOpcji);
    if (!plikOpcji.isEmpty()) {
        // The window's size and place from the last run, beside the options.
        _plikOkna = QFileInfo(plikOpcji).absolutePath() + QStringLiteral("/okno.ini");
        _pokazujNiepewnosc = QSettings(_plikOkna, QSettings::IniFormat)
                                 .value(QStringLiteral("pokazujNiepewnosc"), false)
                                 .toBool();
        if (const QByteArray g =
                QSettings(_plikOkna, QSettings::IniFormat).value(QStringLiteral("geometria")).toByteArray();
            !g.isEmpty())
            _geometriaOdtworzona = restoreGeometry(g);
    }
    _kontrolerStanu = std::make_unique<TKontrolerStanu>(_rysownik.get());
    _kontrolerStanu->UstawOpcje(_opcje);
    _powierzchnia->UstawKontroler(_kontrolerStanu.get());
    _presenter = std::make_shared<TPresenterMain>(this, _kontrolerStanu.get());
    // What killed runs left behind (working folders, picture copies, save
    // temporaries) goes before anything new is made; live instances keep theirs.
    _presenter->UstawSprzatanieTymczasowych([] { UsunPozostalosciPoAwarii(); });

    // 9. The drawing area, then again on every resize.
    UstawObszarRysowania();
    connect(_powierzchnia, &TPowierzchniaRysunku::ZmienionoRozmiar, this, [this] { UstawObszarRysowania(); });

    // 10.
    _caption = windowTitle();
    UpdateControls();
    // Keys reach the window before the focused control.
    qApp->installEventFilter(this);

    // 11. The estimating program, when it runs, is found and paired with.
    UruchomLacze();
}

// Takes the window apart from the outside in: first the sources of events and errors, then the
// search thread and the link, then the callbacks of the drawing surface, and last the objects all
// of them use. A reset moved further up would let a late event or paint reach a freed object.
TFormMain::~TFormMain()
{
    qApp->removeEventFilter(this);
    TAplikacja::UstawObslugeBledow({});
    // A search still running is stopped and waited for: its thread must not
    // outlive the window that owns it.
    if (_watekSzukania) {
        if (_przerwijSzukanie)
            _przerwijSzukanie->store(true);
        // Cuts the thread's connections to this window before waiting for it, so that nothing it
        // reports while ending can call a slot of a window that is being destroyed.
        disconnect(_watekSzukania, nullptr, this, nullptr);
        // The flag set above only asks the search to stop; wait() blocks until the thread has
        // really ended. Qt aborts the program when a QThread is deleted while still running.
        _watekSzukania->wait();
        delete _watekSzukania;
        _watekSzukania = nullptr;
        QApplication::restoreOverrideCursor();
    }
    // Off the bus first: nothing it says may reach a window being taken apart.
    _lacze.reset();
    // The name is empty when the shared session bus was used. Only a connection that UruchomLacze
    // opened for this window under a name of its own is closed.
    if (!_polaczenieLacza.isEmpty())
        QDBusConnection::disconnectFromBus(_polaczenieLacza);
    // Nothing may paint, tick or ask the presenter from here on.
    _powierzchnia->Petla().Zatrzymaj();
    // The drawing surface and the grid are child widgets and live on until the base class
    // destructor deletes them, so their links to the controller and to the bill's model are cut
    // while those objects still exist.
    _powierzchnia->UstawKontroler(nullptr);
    _siatka->setModel(nullptr);
    _drzewo->clear();
    _kontrolerStanu.reset();
    _rysownik.reset();
    _formObrazek.reset();
    _presenter.reset();
}

void TFormMain::UtworzAkcje()
{
    const auto dodaj = [this](const char *ANazwa, const QString &ATekst, bool ATickable, auto AOnUse) {
        auto *a = new QAction(ATekst, this);
        a->setObjectName(QLatin1String(ANazwa));
        a->setCheckable(ATickable);
        // A drawing tool, however started (a click, its Alt letter), hands
        // the keyboard to the drawing, where the arrows and Space draw.
        static const QStringList narzedzia = {
            QStringLiteral("actDodajPlaszczyzne"),  QStringLiteral("actZnajdzPlan"),
            QStringLiteral("actDodajLinijkeH"),     QStringLiteral("actDodajLinijkeV"),
            QStringLiteral("actDodajObrotPoziomy"), QStringLiteral("actDodajObrotPionowy"),
            QStringLiteral("actDodajLinijke"),      QStringLiteral("actProstokat"),
            QStringLiteral("actWielokat"),          QStringLiteral("actDodajProstaLamana"),
            QStringLiteral("actDodajLicznik")};
        const bool narzedzie = narzedzia.contains(QLatin1String(ANazwa));
        connect(a, &QAction::triggered, this, [this, AOnUse, a, narzedzie] {
            if (!_presenter)
                return;
            AOnUse();
            UpdateControls();
            if (narzedzie && a->isChecked() && _powierzchnia->isVisible())
                _powierzchnia->setFocus(Qt::OtherFocusReason);
        });
        _akcje.insert(QLatin1String(ANazwa), a);
        return a;
    };
    auto *p = [this] { return _presenter.get(); }();
    (void)p;
    dodaj("actOtworzObrazek", QCoreApplication::translate("TFormMain", "Wczytaj..."), false, [this] {
        OtworzPlik();
    })->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    dodaj("actZapisz", QCoreApplication::translate("TFormMain", "Zapisz"), false, [this] {
        _presenter->Zapisz();
    })->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    dodaj("actZapiszJako", QCoreApplication::translate("TFormMain", "Zapisz jako..."), false, [this] {
        _presenter->ZapiszJako();
    })->setIcon(IkonaZapiszJako(style()->standardIcon(QStyle::SP_DialogSaveButton)));
    dodaj("actCofnij", QCoreApplication::translate("TFormMain", "Cofnij"), false, [this] {
        _presenter->Cofnij();
    })->setIcon(Ikona(QStringLiteral("cofnij")));
    dodaj("actPonow", QCoreApplication::translate("TFormMain", "Ponów"), false, [this] {
        _presenter->Ponow();
    })->setIcon(Ikona(QStringLiteral("ponow")));
    // Delete and F2 act on the tree's row while the tree has the focus, on
    // the drawing's selection otherwise.
    dodaj("actUsunKlawiszem", QCoreApplication::translate("TFormMain", "Usuń"), false, [this] {
        // Over a marker of the selected count the key takes that marker only.
        const bool drzewo = CzyFokusWDrzewie();
        if (!drzewo && _presenter->UsunZnacznikPodKursorem())
            return;
        _presenter->UsunElement(drzewo);
    });
    dodaj("actZmienNazweKlawiszem", QCoreApplication::translate("TFormMain", "Zmień nazwę"), false, [this] {
        const bool drzewo = CzyFokusWDrzewie();
        if (_presenter->CzyMoznaZmienicNazwe(drzewo))
            ZapytajONazweIKolor(drzewo);
    });
    auto *zamknij = new QAction(QCoreApplication::translate("TFormMain", "Zamknij"), this);
    zamknij->setObjectName(QStringLiteral("actZamknij"));
    connect(zamknij, &QAction::triggered, this, &QWidget::close);
    // Ctrl+Q ends the program as the window's close does: unsaved changes are asked about.
    // (Qt knows the desktop's Quit keys only under a desktop's own platform theme.)
    QList<QKeySequence> klawiszeZamkniecia = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!klawiszeZamkniecia.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        klawiszeZamkniecia.prepend(QKeySequence(Qt::CTRL | Qt::Key_Q));
    zamknij->setShortcuts(klawiszeZamkniecia);
    zamknij->setShortcutContext(Qt::WindowShortcut);
    addAction(zamknij);
    _akcje.insert(zamknij->objectName(), zamknij);
    auto *oProgramie = new QAction(QCoreApplication::translate("TFormMain", "O programie"), this);
    oProgramie->setObjectName(QStringLiteral("actOProgramie"));
    connect(oProgramie, &QAction::triggered, this, [this] { TFormOProgramie::Pokaz(this); });
    _akcje.insert(oProgramie->objectName(), oProgramie);

    dodaj("actDodajPlaszczyzne", QCoreApplication::translate("TFormMain", "Zdefiniuj plan"), true, [this] {
        _presenter->DodajPlaszczyzne();
    })->setIcon(Ikona(QStringLiteral("plan")));
    dodaj("actZnajdzPlan", QCoreApplication::translate("TFormMain", "Znajdź plan"), true, [this] {
        UzbrojSzukaniePlanu(!_szukaniePlanuUzbrojone);
    })->setIcon(Ikona(QStringLiteral("znajdz")));
    dodaj("actPomieszczenie", QCoreApplication::translate("TFormMain", "Pomieszczenie"), true, [this] {
        UzbrojSzukaniePomieszczenia(!_szukaniePomieszczeniaUzbrojone);
    })->setIcon(Ikona(QStringLiteral("pomieszczenie")));
    dodaj("actZnajdzPomieszczenia", QCoreApplication::translate("TFormMain", "Znajdź pomieszczenia"), true,
          [this] { SzukajWszystkichPomieszczen(); })
        ->setIcon(Ikona(QStringLiteral("pomieszczenia")));
    dodaj("actDodajLinijkeH", QCoreApplication::translate("TFormMain", "Wymiar poziomy"), true, [this] {
        _presenter->DodajLinijkeH();
    })->setIcon(Ikona(QStringLiteral("poziomy")));
    dodaj("actDodajLinijkeV", QCoreApplication::translate("TFormMain", "Wymiar pionowy"), true, [this] {
        _presenter->DodajLinijkeV();
    })->setIcon(Ikona(QStringLiteral("pionowy")));
    dodaj("actDodajObrotPoziomy", QCoreApplication::translate("TFormMain", "Poziomuj"), true, [this] {
        _presenter->DodajObrotPoziomy();
    })->setIcon(Ikona(QStringLiteral("poziomuj")));
    dodaj("actDodajObrotPionowy", QCoreApplication::translate("TFormMain", "Pionuj"), true, [this] {
        _presenter->DodajObrotPionowy();
    })->setIcon(Ikona(QStringLiteral("pionuj")));
    dodaj("actDodajLinijke", QCoreApplication::translate("TFormMain", "Linijka"), true, [this] {
        _presenter->DodajLinijke();
    })->setIcon(Ikona(QStringLiteral("linijka")));
    dodaj("actProstokat", QCoreApplication::translate("TFormMain", "Prostokąt"), true, [this] {
        _presenter->DodajProstokat();
    })->setIcon(Ikona(QStringLiteral("prostokat")));
    dodaj("actWielokat", QCoreApplication::translate("TFormMain", "Wielokąt"), true, [this] {
        _presenter->DodajWielokat();
    })->setIcon(Ikona(QStringLiteral("wielokat")));
    dodaj("actDodajProstaLamana", QCoreApplication::translate("TFormMain", "Prosta łamana"), true, [this] {
        _presenter->DodajProstaLamana();
    })->setIcon(Ikona(QStringLiteral("lamana")));
    dodaj("actDodajLicznik", QCoreApplication::translate("TFormMain", "Licznik"), true, [this] {
        _presenter->DodajLicznik();
    })->setIcon(Ikona(QStringLiteral("licznik")));
    for (const bool drzewo : {false, true}) {
        const QString tl = drzewo ? QStringLiteral("TL") : QString();
        dodaj(qPrintable(QStringLiteral("actWysokoscScian") + tl),
              QCoreApplication::translate("TFormMain", "Wysokość [m]..."), false,
              [this, drzewo] { ZapytajOWymiarPochodny(TWymiarPochodny::Wysokosc, drzewo); });
        dodaj(qPrintable(QStringLiteral("actGrubosc") + tl),
              QCoreApplication::translate("TFormMain", "Grubość [m]..."), false,
              [this, drzewo] { ZapytajOWymiarPochodny(TWymiarPochodny::Grubosc, drzewo); });
        dodaj(qPrintable(QStringLiteral("actOdejmujOdScian") + tl),
              QCoreApplication::translate("TFormMain", "Odejmuj od ścian"), true,
              [this, drzewo] { _presenter->PrzelaczOdejmowanieOdScian(drzewo); });
    }
    dodaj("actLiczDalej", QCoreApplication::translate("TFormMain", "Licz dalej"), false,
          [this] { _presenter->LiczDalej(false); });
    dodaj("actLiczDalejTL", QCoreApplication::translate("TFormMain", "Licz dalej"), false,
          [this] { _presenter->LiczDalej(true); });
    dodaj("actWysrodkuj", QCoreApplication::translate("TFormMain", "Wyśrodkuj"), false, [this] {
        _presenter->Wysrodkuj();
    })->setIcon(Ikona(QStringLiteral("srodek")));
    // The check box's caption; a change of the check box itself toggles the option.
    auto *opisy = new QAction(QCoreApplication::translate("TFormMain", "Wyświetlaj opisy"), this);
    opisy->setObjectName(QStringLiteral("actWyswietlajOpisy"));
    opisy->setCheckable(true);
    _akcje.insert(opisy->objectName(), opisy);
    dodaj("actKopiuj", QCoreApplication::translate("TFormMain", "Kopiuj"), false, [this] {
        _presenter->Kopiuj(false);
        _presenter->KopiujWielkosc(_wielkoscLinii);
    })->setIcon(Ikona(QStringLiteral("kopiuj")));
    dodaj("actWklej", QCoreApplication::translate("TFormMain", "Wklej"), false, [this] {
        _presenter->Wklej(false);
    })->setIcon(Ikona(QStringLiteral("wklej")));
    dodaj("actWklejZMenu", QCoreApplication::translate("TFormMain", "Wklej"), false,
          [this] { _presenter->Wklej(true); });
    dodaj("actZmienNazwe", QCoreApplication::translate("TFormMain", "Zmień nazwę..."), false,
          [this] { ZapytajONazweIKolor(false); });
    dodaj("actOdejmujMnie", QCoreApplication::translate("TFormMain", "Odejmuj"), true,
          [this] { _presenter->PrzelaczOdejmowanie(false); });
    dodaj("actSprawdzWymiar", QCoreApplication::translate("TFormMain", "Sprawdź wymiar..."), false,
          [this] { ZapytajOWymiarPodany(false); });
    dodaj("actNiepewnoscTL", QCoreApplication::translate("TFormMain", "Pokaż niepewność wartości"), true,
          [this] { UstawPokazywanieNiepewnosci(!_pokazujNiepewnosc); });
    // The same for the labels on the drawing: an option of the labels, kept
    // with them in the options file.
    dodaj("actNiepewnoscOpisow", QCoreApplication::translate("TFormMain", "Pokaż niepewność w opisach"), true,
          [this] {
              if (!_opcje)
                  return;
              _opcje->UstawWyswietlajNiepewnosc(!_opcje->WyswietlajNiepewnosc());
              UpdateControls();
              Zadaj();
          });
    dodaj("actSprawdzWymiarTL", QCoreApplication::translate("TFormMain", "Sprawdź wymiar..."), false,
          [this] { ZapytajOWymiarPodany(true); });
    dodaj("actUsunElement", QCoreApplication::translate("TFormMain", "Usuń"), false,
          [this] { _presenter->UsunElement(false); });
    dodaj("actProstuj", QCoreApplication::translate("TFormMain", "Prostuj"), false, [this] {
        if (_presenter->CzyWyprostowany())
            _presenter->CofnijProstowanie();
        else
            _presenter->Prostuj(false);
    });
    dodaj("actProstujTL", QCoreApplication::translate("TFormMain", "Prostuj"), false,
          [this] { _presenter->Prostuj(true); });
    dodaj("actZmienNazweTL", QCoreApplication::translate("TFormMain", "Zmień nazwę"), false,
          [this] { ZapytajONazweIKolor(true); });
    dodaj("actOdejmujMnieTL", QCoreApplication::translate("TFormMain", "Odejmuj"), true,
          [this] { _presenter->PrzelaczOdejmowanie(true); });
    dodaj("actKopiujTL", QCoreApplication::translate("TFormMain", "Kopiuj"), false,
          [this] { _presenter->Kopiuj(true); });
    dodaj("actUsunTL", QCoreApplication::translate("TFormMain", "Usuń"), false,
          [this] { _presenter->UsunElement(true); });
    dodaj("actDopasujNaroza", QCoreApplication::translate("TFormMain", "Dopasuj narożniki"), false,
          [this] { DopasujNaroza(false); });
    dodaj("actDopasujNarozaTL", QCoreApplication::translate("TFormMain", "Dopasuj narożniki"), false,
          [this] { DopasujNaroza(true); });
    dodaj("actDodajArkusz", QCoreApplication::translate("TFormMain", "Dodaj arkusz..."), false, [this] {
        DodajArkusze();
    })->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    dodaj("actSkalaRysunku", QCoreApplication::translate("TFormMain", "Skala rysunku..."), false, [this] {
        UstawSkaleRysunku();
    })->setIcon(Ikona(QStringLiteral("skala")));
    dodaj("actEksportuj", QCoreApplication::translate("TFormMain", "Eksportuj..."), false, [this] {
        Eksportuj();
    })->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    dodaj("actZapiszWyprostowany", QCoreApplication::translate("TFormMain", "Zapisz wyprostowany obraz..."),
          false, [this] { ZapiszWyprostowany(false); });
    dodaj("actZapiszWyprostowanyTL", QCoreApplication::translate("TFormMain", "Zapisz wyprostowany obraz..."),
          false, [this] { ZapiszWyprostowany(true); });
    UstawSkroty();
}

void TFormMain::UstawSkroty()
{
    struct TSkrot
    {
        const char *Akcja;
        // Bound to the action here.
        std::vector<QKeySequence> Klawisze;
        // Handled elsewhere (the drawing, the tool), only named in the tooltip.
        const char *Klawisz;
        const char *Opis;
    };
    const std::vector<TSkrot> skroty = {
        {"actOtworzObrazek",
         {QKeySequence(Qt::CTRL | Qt::Key_O)},
         nullptr,
         QT_TRANSLATE_NOOP("TFormMain", "obraz, strona PDF albo projekt")},
        {"actZapisz", {QKeySequence(Qt::CTRL | Qt::Key_S)}, nullptr, nullptr},
        {"actZapiszJako", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, nullptr, nullptr},
        {"actEksportuj",
         {QKeySequence(Qt::CTRL | Qt::Key_E)},
         nullptr,
         QT_TRANSLATE_NOOP("TFormMain", "zestawienie do pliku CSV, JSON albo PDF")},
        {"actCofnij", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, nullptr, nullptr},
        {"actPonow",
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
         nullptr,
         nullptr},
        {"actUsunKlawiszem", {QKeySequence(Qt::Key_Delete)}, nullptr, nullptr},
        {"actZmienNazweKlawiszem", {QKeySequence(Qt::Key_F2)}, nullptr, nullptr},
        {"actKopiuj", {}, "Ctrl+C", nullptr},
        {"actWklej", {}, "Ctrl+V", nullptr},
        {"actUsunElement", {}, "Delete", nullptr},
        {"actZmienNazwe", {}, "F2", nullptr},
        {"actDodajPlaszczyzne",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "cztery narożniki planu")},
        {"actDodajLinijkeH",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "linijka kalibracyjna wzdłuż szerokości")},
        {"actDodajLinijkeV",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "linijka kalibracyjna wzdłuż wysokości")},
        {"actDodajObrotPoziomy",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "linia, która ma być pozioma")},
        {"actDodajObrotPionowy",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "linia, która ma być pionowa")},
        {"actDodajLinijke",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "dwa punkty")},
        {"actProstokat",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "trzy narożniki")},
        {"actWielokat",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Enter kończy, Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "kolejne narożniki")},
        {"actDodajProstaLamana",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Enter kończy, Esc przerywa"),
         QT_TRANSLATE_NOOP("TFormMain", "kolejne punkty")},
        {"actDodajLicznik",
         {},
         QT_TRANSLATE_NOOP("TFormMain", "Enter lub Esc kończy"),
         QT_TRANSLATE_NOOP("TFormMain", "każde kliknięcie to jedna sztuka")},
    };
    for (const TSkrot &s : skroty) {
        QAction *a = Akcja(QLatin1String(s.Akcja));
        QString podpowiedz = a->text();
        podpowiedz.remove(QStringLiteral("..."));
        if (s.Opis)
            podpowiedz += QStringLiteral(": ") + QCoreApplication::translate("TFormMain", s.Opis);
        QStringList klawisze;
        if (!s.Klawisze.empty()) {
            a->setShortcuts(QList<QKeySequence>(s.Klawisze.begin(), s.Klawisze.end()));
            a->setShortcutContext(Qt::WindowShortcut);
            // Active whether or not a button shows the action.
            addAction(a);
            for (const QKeySequence &k : s.Klawisze)
                klawisze << k.toString(QKeySequence::NativeText);
        }
        if (s.Klawisz)
            klawisze << QCoreApplication::translate("TFormMain", s.Klawisz);
        if (!klawisze.isEmpty())
            podpowiedz += QStringLiteral(" (%1)").arg(klawisze.join(QStringLiteral(", ")));
        a->setToolTip(podpowiedz);
    }
}

// The tree's children count too, so the answer is also true while a name is being typed into a
// row's editor. It is false when nothing has the focus.
bool TFormMain::CzyFokusWDrzewie() const
{
    const QWidget *fokus = QApplication::focusWidget();
    return fokus && (fokus == _drzewo || _drzewo->isAncestorOf(fokus));
}

void TFormMain::UtworzWstazke()
{
    auto *wstazka = new QWidget(this);
    wstazka->setObjectName(QStringLiteral("wstazka"));
    wstazka->setAttribute(Qt::WA_StyledBackground);
    wstazka->setStyleSheet(QStringLiteral(
        "#wstazka { background: #f3f3f3; border-bottom: 1px solid #d4d4d4; } "
        "#przyciskAplikacji { background: #2b579a; color: white; border: none;"
        " padding: 4px 16px; font-weight: bold; } "
        "#przyciskAplikacji:hover { background: #3e6db5; } "
        "#stronaRysunek { background: white; border-top: 1px solid #d4d4d4; } "
        "#stronaPrzedmiar { background: white; border-top: 1px solid #d4d4d4; } "
        "QToolButton:checked { background: #c5d9f1; border: 1px solid #7da2ce; border-radius: 2px; }"));
    auto *uklad = new QVBoxLayout(wstazka);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);

    auto *gora = new QHBoxLayout;
    gora->setContentsMargins(0, 0, 4, 0);
    gora->setSpacing(6);
    _btnAplikacji = new QToolButton(wstazka);
    _btnAplikacji->setObjectName(QStringLiteral("przyciskAplikacji"));
    _btnAplikacji->setText(QCoreApplication::translate("TFormMain", "Plik"));
    gora->addWidget(_btnAplikacji);
    _zakladki = new QTabBar(wstazka);
    _zakladki->setObjectName(QStringLiteral("zakladki"));
    _zakladki->addTab(QCoreApplication::translate("TFormMain", "Rysunek"));
    _zakladki->addTab(NapisPrzedmiaru());
    _zakladki->setDrawBase(false);
    _zakladki->setExpanding(false);
    _zakladki->setAccessibleName(QCoreApplication::translate("TFormMain", "Karty wstążki"));
    gora->addWidget(_zakladki);
    gora->addStretch(1);
    auto *pomoc = new QToolButton(wstazka);
    pomoc->setObjectName(QStringLiteral("przyciskPomocy"));
    pomoc->setIcon(style()->standardIcon(QStyle::SP_TitleBarContextHelpButton));
    pomoc->setAutoRaise(true);
    pomoc->setToolTip(QCoreApplication::translate("TFormMain", "Pomoc (F1)"));
    pomoc->setAccessibleName(QCoreApplication::translate("TFormMain", "Pomoc"));
    connect(pomoc, &QToolButton::clicked, this, [this] { Pomoc::OtworzPomoc(this); });
    gora->addWidget(pomoc);
    uklad->addLayout(gora);

    _stronyWstazki = new QStackedWidget(wstazka);
    auto *strona = new QWidget(_stronyWstazki);
    strona->setObjectName(QStringLiteral("stronaRysunek"));
    strona->setAttribute(Qt::WA_StyledBackground);
    auto *pasek = new QHBoxLayout(strona);
    pasek->setContentsMargins(4, 3, 4, 3);
    pasek->setSpacing(2);

    const auto duzy = [this, strona](const char *AAkcja) {
        auto *b = PrzyciskWstazki(new QToolButton(strona));
        b->setDefaultAction(Akcja(QLatin1String(AAkcja)));
        b->setObjectName(QLatin1String("btn_") + QLatin1String(AAkcja));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->setMinimumWidth(58);
        NazwijDlaCzytnika(b);
        return b;
    };
    const auto maly = [this, strona](const char *AAkcja, const QString &ANapis = QString()) {
        QToolButton *b = PrzyciskWstazki(ANapis.isEmpty() ? new QToolButton(strona)
                                                          : new TPrzyciskZNapisem(ANapis, strona));
        b->setDefaultAction(Akcja(QLatin1String(AAkcja)));
        b->setObjectName(QLatin1String("btn_") + QLatin1String(AAkcja));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        NazwijDlaCzytnika(b);
        return b;
    };
    const auto kolumna = [](std::initializer_list<QWidget *> AWidzety) {
        auto *k = new QVBoxLayout;
        k->setSpacing(1);
        for (QWidget *w : AWidzety)
            k->addWidget(w);
        k->addStretch(1);
        return k;
    };
    const auto grupa = [pasek, strona] {
        if (pasek->count() > 0) {
            auto *linia = new QFrame(strona);
            linia->setFrameShape(QFrame::VLine);
            linia->setStyleSheet(QStringLiteral("color: #d4d4d4;"));
            pasek->addWidget(linia);
        }
    };

    grupa();
    pasek->addWidget(duzy("actOtworzObrazek"));
    pasek->addWidget(duzy("actZapisz"));
    pasek->addWidget(duzy("actZapiszJako"));
    pasek->addWidget(duzy("actEksportuj"));
    grupa();
    pasek->addLayout(kolumna({maly("actCofnij"), maly("actPonow")}));
    grupa();
    pasek->addWidget(duzy("actDodajPlaszczyzne"));
    {
        // The rooms' finders beside the plan's, in its button's menu.
        QToolButton *znajdz = duzy("actZnajdzPlan");
        auto *menu = new QMenu(znajdz);
        menu->addAction(Akcja(QStringLiteral("actPomieszczenie")));
        menu->addAction(Akcja(QStringLiteral("actZnajdzPomieszczenia")));
        znajdz->setMenu(menu);
        // Pressed and held, the button opens its menu: a separate arrow would
        // widen the ribbon past a 1600-pixel screen.
        znajdz->setPopupMode(QToolButton::DelayedPopup);
        pasek->addWidget(znajdz);
    }
    grupa();
    pasek->addLayout(kolumna({maly("actDodajLinijkeH"), maly("actDodajLinijkeV"), maly("actSkalaRysunku")}));
    grupa();
    pasek->addLayout(kolumna({maly("actDodajObrotPoziomy"), maly("actDodajObrotPionowy")}));
    grupa();
    pasek->addLayout(kolumna({maly("actDodajLinijke"), maly("actProstokat")}));
    // The toolbar's own, shorter caption for the polyline command.
    pasek->addLayout(
        kolumna({maly("actWielokat"),
                 maly("actDodajProstaLamana", QCoreApplication::translate("TFormMain", "Łamana"))}));
    pasek->addWidget(duzy("actDodajLicznik"));
    grupa();
    pasek->addWidget(duzy("actWysrodkuj"));
    grupa();
    pasek->addWidget(duzy("actKopiuj"));
    pasek->addWidget(duzy("actWklej"));
    grupa();
    _chkOpisy = new QCheckBox(Akcja(QStringLiteral("actWyswietlajOpisy"))->text(), strona);
    _chkOpisy->setObjectName(QStringLiteral("chkWyswietlajOpisy"));
    _chkSiatka = new QCheckBox(QCoreApplication::translate("TFormMain", "Wyświetlaj siatkę"), strona);
    _chkSiatka->setObjectName(QStringLiteral("chkWyswietlajSiatke"));
    _chkCiagle = new QCheckBox(QCoreApplication::translate("TFormMain", "Rysuj ciągle"), strona);
    _chkCiagle->setObjectName(QStringLiteral("chkRysujCiagle"));
    pasek->addLayout(kolumna({_chkOpisy, _chkSiatka, _chkCiagle}));
    connect(_chkOpisy, &QCheckBox::toggled, this, [this] {
        if (_presenter) {
            _presenter->PrzelaczOpisy();
            Zadaj();
        }
    });
    connect(_chkSiatka, &QCheckBox::toggled, this, [this] {
        if (_presenter) {
            _presenter->PrzelaczSiatke();
            Zadaj();
        }
    });
    connect(_chkCiagle, &QCheckBox::toggled, this, [this] {
        if (_presenter)
            _presenter->PrzelaczRysowanieCiagle();
    });
    grupa();
    auto *pola = new QGridLayout;
    pola->setVerticalSpacing(3);
    auto *etykietaSiatki = new QLabel(QCoreApplication::translate("TFormMain", "Siatka [m]"), strona);
    pola->addWidget(etykietaSiatki, 0, 0);
    _spinSiatka = new QDoubleSpinBox(strona);
    _spinSiatka->setObjectName(QStringLiteral("spinSiatka"));
    etykietaSiatki->setBuddy(_spinSiatka);
    _spinSiatka->setAccessibleName(QCoreApplication::translate("TFormMain", "Odstęp siatki w metrach"));
    _spinSiatka->setRange(0.1, 50);
    _spinSiatka->setSingleStep(0.1);
    _spinSiatka->setDecimals(2);
    _spinSiatka->setValue(1);
    _spinSiatka->setAccelerated(true);
    _spinSiatka->setKeyboardTracking(false);
    pola->addWidget(_spinSiatka, 0, 1);
    auto *etykietaCzcionki = new QLabel(QCoreApplication::translate("TFormMain", "Czcionka"), strona);
    pola->addWidget(etykietaCzcionki, 1, 0);
    _cbCzcionka = new QComboBox(strona);
    _cbCzcionka->setObjectName(QStringLiteral("cbCzcionka"));
    etykietaCzcionki->setBuddy(_cbCzcionka);
    _cbCzcionka->setAccessibleName(QCoreApplication::translate("TFormMain", "Wielkość czcionki opisów"));
    pola->addWidget(_cbCzcionka, 1, 1);
    pola->setRowStretch(2, 1);
    pasek->addLayout(pola);
    // The relative uncertainty beyond which a value is marked (tree, labels,
    // reports), under the label font: the ribbon has no width to spare.
    auto *etykietaProgu = new QLabel(QCoreApplication::translate("TFormMain", "Próg [%]"), strona);
    pola->addWidget(etykietaProgu, 2, 0);
    _spinProgNiepewnosci = new QDoubleSpinBox(strona);
    _spinProgNiepewnosci->setObjectName(QStringLiteral("spinProgNiepewnosci"));
    etykietaProgu->setBuddy(_spinProgNiepewnosci);
    _spinProgNiepewnosci->setAccessibleName(
        QCoreApplication::translate("TFormMain", "Próg niepewności w procentach"));
    _spinProgNiepewnosci->setRange(NajmniejszyProgNiepewnosciProcent, NajwiekszyProgNiepewnosciProcent);
    _spinProgNiepewnosci->setSingleStep(0.1);
    _spinProgNiepewnosci->setDecimals(2);
    _spinProgNiepewnosci->setValue(DomyslnyProgNiepewnosciProcent);
    _spinProgNiepewnosci->setKeyboardTracking(false);
    _spinProgNiepewnosci->setToolTip(QCoreApplication::translate(
        "TFormMain", "Próg niepewności: wartość, której niepewność przekracza ten odsetek, jest oznaczona do "
                     "ponownego pomiaru"));
    pola->addWidget(_spinProgNiepewnosci, 2, 1);
    pola->setRowStretch(2, 0);
    pola->setRowStretch(3, 1);
    connect(_spinProgNiepewnosci, &QDoubleSpinBox::valueChanged, this,
            [this](double AProcent) { UstawProgNiepewnosci(AProcent); });
    connect(_spinSiatka, &QDoubleSpinBox::valueChanged, this, [this](double AWartosc) {
        if (!_presenter)
            return;
        _presenter->UstawGestoscSiatki(AWartosc);
        UpdateControls();
        Zadaj();
    });
    connect(_cbCzcionka, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!_presenter)
            return;
        const qsizetype i = NazwyCzcionek.indexOf(QStringLiteral("GEO_") + _cbCzcionka->currentText());
        _presenter->UstawCzcionke(i < 0 ? 0 : static_cast<int>(i));
        if (_kontrolerStanu)
            _kontrolerStanu->OdswiezTloOpisow();
        Zadaj();
    });
    pasek->addStretch(1);
    // The page fits any window: captions give way, then it scrolls.
    auto *pasekRysunku = new TPasekWstazki(strona, _stronyWstazki);
    pasekRysunku->setAccessibleName(QCoreApplication::translate("TFormMain", "Narzędzia rysunku"));
    _stronyWstazki->addWidget(pasekRysunku);
    auto *przedmiar = new QWidget(_stronyWstazki);
    przedmiar->setObjectName(QStringLiteral("stronaPrzedmiar"));
    przedmiar->setAttribute(Qt::WA_StyledBackground);
    _stronyWstazki->addWidget(przedmiar);
    _stronyWstazki->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    uklad->addWidget(_stronyWstazki);
    setMenuWidget(wstazka);
    connect(_zakladki, &QTabBar::currentChanged, this, &TFormMain::ZmienionoZakladke);

    // The backstage view behind the application button.
    _backstage = new TBackstage(this);
    _backstage->DodajPolecenie(Akcja(QStringLiteral("actOtworzObrazek")));
    _backstage->DodajPolecenie(Akcja(QStringLiteral("actZapisz")));
    _backstage->DodajPolecenie(Akcja(QStringLiteral("actZapiszJako")));
    _backstage->DodajPolecenie(Akcja(QStringLiteral("actDodajArkusz")));
    _backstage->Polecenia->addSpacing(16);
    _backstage->DodajPolecenie(Akcja(QStringLiteral("actOProgramie")));
    _backstage->DodajPolecenie(Akcja(QStringLiteral("actZamknij")));
    _backstage->Polecenia->addSpacing(16);
    QToolButton *ostatnie =
        _backstage->DodajPrzycisk(QCoreApplication::translate("TFormMain", "Ostatnio otwierane..."));
    ostatnie->setCheckable(true);
    ostatnie->setChecked(true);
    _backstage->Polecenia->addStretch(1);
    // A command from the page closes it first, so its dialogs open over the window.
    for (QAction *a : {Akcja(QStringLiteral("actOtworzObrazek")), Akcja(QStringLiteral("actZapisz")),
                       Akcja(QStringLiteral("actZapiszJako")), Akcja(QStringLiteral("actOProgramie")),
                       Akcja(QStringLiteral("actZamknij"))})
        connect(a, &QAction::triggered, _backstage, &QWidget::hide, Qt::DirectConnection);
    connect(_btnAplikacji, &QToolButton::clicked, this, [this] {
        const QPoint lg = mapToGlobal(QPoint(0, _btnAplikacji->geometry().bottom() + 1));
        _backstage->setGeometry(QRect(lg, QSize(width(), height() - _btnAplikacji->geometry().bottom() - 1)));
        _backstage->show();
    });
}

void TFormMain::UstawSkrotyLiter()
{
    QString zajete;
    _btnAplikacji->setText(ZMnemonikiem(_btnAplikacji->text(), zajete));
    _zakladki->setTabText(0, ZMnemonikiem(_zakladki->tabText(0), zajete));
    // The bill's tab takes the estimate's own name when the link gives one:
    // its key is a shortcut of the window's, not a mark in the caption.
    const QString przedmiar = ZMnemonikiem(_zakladki->tabText(1), zajete);
    const QKeySequence klawisz = QKeySequence::mnemonic(przedmiar);
    if (!klawisz.isEmpty()) {
        auto *skrot = new QAction(this);
        skrot->setShortcut(klawisz);
        skrot->setShortcutContext(Qt::WindowShortcut);
        connect(skrot, &QAction::triggered, this, [this] { _zakladki->setCurrentIndex(1); });
        addAction(skrot);
    }
    // The ribbon's controls in the order they were made, which is the order
    // they stand in.
    QWidget *strona = findChild<QWidget *>(QStringLiteral("stronaRysunek"));
    if (!strona)
        return;
    for (QWidget *w : strona->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (auto *z = dynamic_cast<TPrzyciskZNapisem *>(w)) {
            z->UstawNapis(ZMnemonikiem(z->text(), zajete));
        } else if (auto *b = qobject_cast<QToolButton *>(w); b && b->defaultAction()) {
            // A tool button shows its action's icon text: the key goes there.
            b->defaultAction()->setIconText(ZMnemonikiem(b->defaultAction()->iconText(), zajete));
        } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
            c->setText(ZMnemonikiem(c->text(), zajete));
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            l->setText(ZMnemonikiem(l->text(), zajete));
        }
    }
}

void TFormMain::UtworzDrzewo()
{
    _dokDrzewa = new QDockWidget(this);
    _dokDrzewa->setObjectName(QStringLiteral("dokDrzewa"));
    _dokDrzewa->setTitleBarWidget(new QWidget(_dokDrzewa));
    _dokDrzewa->setFeatures(QDockWidget::NoDockWidgetFeatures);
    _drzewo = new QTreeWidget(_dokDrzewa);
    _drzewo->setObjectName(QStringLiteral("drzewo"));
    _drzewo->setAccessibleName(QCoreApplication::translate("TFormMain", "Elementy rysunku"));
    _drzewo->setColumnCount(2);
    _drzewo->setHeaderHidden(true);
    _drzewo->setIndentation(10);
    _drzewo->setIconSize(QSize(SzerokoscMiniatury - 8, 42));
    _drzewo->setSelectionMode(QAbstractItemView::SingleSelection);
    _drzewo->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    _drzewo->setContextMenuPolicy(Qt::CustomContextMenu);
    _drzewo->setMouseTracking(true);
    _drzewo->header()->setStretchLastSection(true);
    _drzewo->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    _drzewo->setColumnWidth(0, SzerokoscMiniatury);
    // Every row is as tall as the tallest: the view need not measure them all.
    _drzewo->setUniformRowHeights(true);
    auto *delegat =
        new TDelegatDrzewa([this] { return _presenter && _presenter->CzyMoznaZmienicNazwe(true); },
                           [this](const QString &ANazwa) {
                               if (_presenter)
                                   _presenter->ZmienNazweWDrzewie(ANazwa);
                           },
                           this);
    _miniatury = new TMiniaturyDrzewa(
        _drzewo->iconSize().boundedTo(QSize(42, 42)) * _drzewo->devicePixelRatio(),
        [this] { _drzewo->viewport()->update(); }, this);
    delegat->UstawMiniatury([this](const INod &ANod) {
        QPixmap m = _miniatury->Daj(ANod);
        m.setDevicePixelRatio(_drzewo->devicePixelRatio());
        return m;
    });
    delegat->UstawLinie([this] { return _linieWierszy; });
    _drzewo->setItemDelegate(delegat);
    _drzewo->viewport()->installEventFilter(this);
    connect(_drzewo, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (_presenter)
            _presenter->PokazElementZDrzewa();
        Zadaj();
    });
    connect(_drzewo, &QWidget::customContextMenuRequested, this, [this](const QPoint &APunkt) {
        UpdateControls();
        _menuDrzewa->popup(_drzewo->viewport()->mapToGlobal(APunkt));
    });
    _dokDrzewa->setWidget(_drzewo);
    _dokDrzewa->setMinimumWidth(SzerokoscDrzewa);
    addDockWidget(Qt::LeftDockWidgetArea, _dokDrzewa);
    resizeDocks({_dokDrzewa}, {SzerokoscDrzewa}, Qt::Horizontal);
}

void TFormMain::UtworzPrzedmiar()
{
    _dokPrzedmiaru = new QDockWidget(this);
    _dokPrzedmiaru->setObjectName(QStringLiteral("dokPrzedmiaru"));
    _dokPrzedmiaru->setTitleBarWidget(new QWidget(_dokPrzedmiaru));
    _dokPrzedmiaru->setFeatures(QDockWidget::NoDockWidgetFeatures);
    _siatka = new QTableView(_dokPrzedmiaru);
    _siatka->setObjectName(QStringLiteral("siatkaPrzedmiaru"));
    _siatka->setAccessibleName(NapisPrzedmiaru());
    // One row at a time is chosen: the corner's select-all has nothing to do.
    _siatka->setCornerButtonEnabled(false);
    for (QAbstractButton *b : _siatka->findChildren<QAbstractButton *>())
        b->setAccessibleName(QCoreApplication::translate("TFormMain", "Zaznacz wszystko"));
    _siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    _siatka->setSelectionMode(QAbstractItemView::SingleSelection);
    _siatka->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _siatka->horizontalHeader()->setStretchLastSection(true);
    _siatka->verticalHeader()->hide();
    _siatka->setWordWrap(true);
    // Tree rows are dropped here; which rows take them is decided row by row.
    _siatka->setAcceptDrops(true);
    _siatka->viewport()->setAcceptDrops(true);
    _siatka->viewport()->installEventFilter(this);
    _dokPrzedmiaru->setWidget(_siatka);
    addDockWidget(Qt::BottomDockWidgetArea, _dokPrzedmiaru);
    _dokPrzedmiaru->hide();
}

void TFormMain::UtworzMenu()
{
    _menuRysunku = new QMenu(this);
    _menuRysunku->setObjectName(QStringLiteral("menuRysunku"));
    for (const char *n : {"actProstuj", "actDopasujNaroza", "actZapiszWyprostowany", "actZmienNazwe",
                          "actOdejmujMnie", "actSprawdzWymiar", "actWysokoscScian", "actGrubosc",
                          "actOdejmujOdScian", "actLiczDalej", "actKopiuj", "actWklejZMenu"})
        _menuRysunku->addAction(Akcja(QLatin1String(n)));
    _menuRysunku->addSeparator();
    _menuRysunku->addAction(Akcja(QStringLiteral("actUsunElement")));

    _menuDrzewa = new QMenu(this);
    _menuDrzewa->setObjectName(QStringLiteral("menuDrzewa"));
    for (const char *n : {"actProstujTL", "actDopasujNarozaTL", "actZapiszWyprostowanyTL", "actZmienNazweTL",
                          "actOdejmujMnieTL", "actSprawdzWymiarTL", "actWysokoscScianTL", "actGruboscTL",
                          "actOdejmujOdScianTL", "actLiczDalejTL", "actKopiujTL"})
        _menuDrzewa->addAction(Akcja(QLatin1String(n)));
    _menuDrzewa->addAction(Akcja(QStringLiteral("actNiepewnoscTL")));
    _menuDrzewa->addAction(Akcja(QStringLiteral("actNiepewnoscOpisow")));
    _menuDrzewa->addSeparator();
    _menuDrzewa->addAction(Akcja(QStringLiteral("actUsunTL")));

    _menuWyboru = new TMenuWyboruElementu(this);
    _menuWyboru->setObjectName(QStringLiteral("menuWyboru"));

    _menuWstaw = new QMenu(this);
    _menuWstaw->setObjectName(QStringLiteral("menuWstaw"));
    const auto wstaw = [this](const QString &ATekst, const char *ANazwa, TNodWielkosc AWielkosc) {
        QAction *a = _menuWstaw->addAction(ATekst);
        a->setObjectName(QLatin1String(ANazwa));
        connect(a, &QAction::triggered, this, [this, AWielkosc] {
            if (_presenter)
                _presenter->WstawDoPrzedmiaru(_drag.RecordIndex(), AWielkosc);
        });
    };
    wstaw(QCoreApplication::translate("TFormMain", "Wstaw pole"), "actWstawPole", TNW_Pole);
    wstaw(QCoreApplication::translate("TFormMain", "Wstaw obwód"), "actWstawObwod", TNW_Obowd);
}

QRect TFormMain::PierwszaGeometria(const QRect &AEkran, bool &OMaksymalizuj)
{
    // Up to a laptop's 1 366 x 768 (at any scale) every pixel is needed: the
    // window fills the screen. A larger screen gets four fifths of it, the
    // rest left for what the user works with beside the program.
    OMaksymalizuj = AEkran.width() <= 1400 || AEkran.height() <= 800;
    const QSize rozmiar = (QSizeF(AEkran.size()) * 0.8).toSize();
    QRect r(QPoint(), rozmiar);
    r.moveCenter(AEkran.center());
    return r;
}

void TFormMain::PokazNaStarcie()
{
    if (_geometriaOdtworzona) {
        show();
        return;
    }
    bool maksymalizuj = false;
    const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (ekran)
        setGeometry(PierwszaGeometria(ekran->availableGeometry(), maksymalizuj));
    if (maksymalizuj)
        showMaximized();
    else
        show();
}

// A window gets a show event each time it is shown again, so _pokazane lets the first-time work
// run only once.
void TFormMain::showEvent(QShowEvent *AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (_pokazane)
        return;
    _pokazane = true;
    // After the window has appeared: a question about a recovery copy then
    // opens over a window the user can see.
    QTimer::singleShot(0, this, [this] { PierwszePokazanie(); });
}

void TFormMain::PierwszePokazanie()
{
    if (!_presenter)
        return;
    _presenter->Uruchom();
    {
        // The box is being set from the presenter's font; with its signals on it would send the
        // same font back as if the user had chosen it.
        const QSignalBlocker blokada(_cbCzcionka);
        const int i = _presenter->Czcionka();
        if (i >= 0 && i < NazwyCzcionek.size())
            _cbCzcionka->setCurrentIndex(i);
    }
    // The window now counts as shown. If the link is still looking for others this call returns
    // with nothing settled, and the link's signal ZakonczonoAutoPolaczenie makes the next one.
    UstalCzyBylamPierwsza();
    UpdateControls();
}

// Called from two sides, after the first showing of the window and at the end of the link's
// discovery. Whichever comes last finds the conditions met and settles the answer. With no link
// there is nothing to wait for.
void TFormMain::UstalCzyBylamPierwsza()
{
    // Asked too early, before the other instances have answered, every
    // instance would think itself the first and all would write recovery
    // copies; so the answer waits for the link's first round of discovery.
    if (_pierwszaUstalona || !_pokazane || (_lacze && !_lacze->CzyAutoPolaczenieZakonczone()))
        return;
    // Marked as settled before the question is put, so the answer is fixed once and a failure is
    // not tried again by a later call.
    _pierwszaUstalona = true;
    try {
        _bylamPierwsza = CzyJestemJedynaWymiarnia();
    } catch (...) {
        // An error counts as not being the first, so an instance in doubt does not take on the
        // first one's role.
        _bylamPierwsza = false;
    }
}

void TFormMain::ZakonczSesje()
{
    if (_presenter)
        _presenter->ZamknijNaKoniecSesji();
    if (!_plikOkna.isEmpty())
        QSettings(_plikOkna, QSettings::IniFormat).setValue(QStringLiteral("geometria"), saveGeometry());
    // Every event loop ends, a dialog's too: nothing is asked any more.
    QApplication::exit(0);
}

void TFormMain::closeEvent(QCloseEvent *AEvent)
{
    // The presenter may refuse, and then the window stays open and its geometry is not stored.
    // Without a presenter there is nobody to ask and the window closes.
    if (!_presenter || _presenter->ZamknijProgram()) {
        AEvent->accept();
        if (!_plikOkna.isEmpty()) {
            QSettings okno(_plikOkna, QSettings::IniFormat);
            okno.setValue(QStringLiteral("geometria"), saveGeometry());
        }
    } else {
        AEvent->ignore();
    }
}

void TFormMain::UstawPokazywanieNiepewnosci(bool APokazuj)
{
    _pokazujNiepewnosc = APokazuj;
    if (!_plikOkna.isEmpty())
        QSettings(_plikOkna, QSettings::IniFormat).setValue(QStringLiteral("pokazujNiepewnosc"), APokazuj);
    // Every row's value gets or loses its "± sigma"; the rows stay as they are.
    for (const auto &[nod, wiersz] : _wiersze)
        DopasujLinie(UstawTeksty(wiersz, *nod, APokazuj, ProgNiepewnosci()));
    _drzewo->viewport()->update();
    UpdateControls();
}

// Turns the stored percentage into the fraction that TekstyWiersza expects: 2.5 gives 0.025. When
// there are no options, the default percentage is used.
double TFormMain::ProgNiepewnosci() const
{
    return (_opcje ? _opcje->ProgNiepewnosci() : DomyslnyProgNiepewnosciProcent) / 100.0;
}

void TFormMain::UstawProgNiepewnosci(double AProcent)
{
    if (!_opcje || !(AProcent >= NajmniejszyProgNiepewnosciProcent) ||
        !(AProcent <= NajwiekszyProgNiepewnosciProcent))
        return;
    _opcje->UstawProgNiepewnosci(AProcent);
    // Only the marks change: every row is written again as it stands.
    for (const auto &[nod, wiersz] : _wiersze)
        DopasujLinie(UstawTeksty(wiersz, *nod, _pokazujNiepewnosc, ProgNiepewnosci()));
    _drzewo->viewport()->update();
    UpdateControls();
    Zadaj();
}

void TFormMain::changeEvent(QEvent *AEvent)
{
    QMainWindow::changeEvent(AEvent);
    if (AEvent->type() != QEvent::WindowStateChange)
        return;
    // Maximised or restored: the drawing is fitted to the new area once the
    // drawing surface has its new size.
    _dopasujPoZmianieRozmiaru = true;
    // The wish to refit lives for half a second. A resize within that time uses it up in
    // UstawObszarRysowania; if none comes, it is dropped here, so that a later resize by hand is
    // not taken for it.
    QTimer::singleShot(500, this, [this] { _dopasujPoZmianieRozmiaru = false; });
}

void TFormMain::UstawObszarRysowania()
{
    // The controller works in the drawing surface's own pixels: the ribbon,
    // the tree and the status bar lie outside it.
    if (_presenter) {
        _presenter->UstawObszarRysowania(0, _powierzchnia->width(), _powierzchnia->height());
        // Only a maximise or a restore refits the drawing, and only once. Doing so at every resize
        // would throw away the user's zoom and position while the window's edge is being dragged.
        if (_dopasujPoZmianieRozmiaru && _presenter->CzyMoznaWysrodkowac()) {
            _dopasujPoZmianieRozmiaru = false;
            _presenter->Wysrodkuj();
        }
    }
    Zadaj();
}

void TFormMain::Zadaj()
{
    if (_powierzchnia)
        _powierzchnia->Petla().ZadajKlatke();
    // Every change of the document passes here (commands, undo, saves).
    const bool zmieniony =
        _kontrolerStanu && _kontrolerStanu->Obrazek() && _kontrolerStanu->Obrazek()->CzyZmodyfikowany();
    if (zmieniony != isWindowModified())
        setWindowModified(zmieniony);
    if (_presenter && _podpowiedz) {
        const QString podpowiedz = _presenter->PodpowiedzRysowania();
        if (podpowiedz != _podpowiedz->text()) {
            _podpowiedz->setText(podpowiedz);
            OpiszRysunek();
        }
    }
}

void TFormMain::OpiszRysunek()
{
    // A screen reader cannot see the drawing: it is told what is selected
    // (the tree row's own words, with its values) and what the tool expects next.
    if (!_powierzchnia || !_kontrolerStanu)
        return;
    QStringList opis;
    if (const TElement *zaznaczony = _kontrolerStanu->Zaznaczony()) {
        QString slowa;
        for (const auto &[nod, wiersz] : _wiersze)
            if (nod->Element() == zaznaczony) {
                slowa = wiersz->text(1) + QStringLiteral(", ") +
                        wiersz->data(1, Qt::AccessibleDescriptionRole).toString();
                break;
            }
        if (slowa.isEmpty())
            slowa = _kontrolerStanu->ZwrocNazwe();
        opis << QCoreApplication::translate("TFormMain", "Zaznaczony: %1").arg(slowa);
    } else if (!_kontrolerStanu->PlanGlowny()) {
        opis << QCoreApplication::translate(
            "TFormMain", "Brak rysunku: Wczytaj (Ctrl+O) otwiera obraz, stronę PDF albo projekt");
    }
    if (_podpowiedz && !_podpowiedz->text().isEmpty())
        opis << _podpowiedz->text();
    const QString tekst = opis.join(QStringLiteral(". "));
    if (tekst != _powierzchnia->accessibleDescription())
        _powierzchnia->setAccessibleDescription(tekst);
}

void TFormMain::ZmienionoZakladke(int AIndeks)
{
    _stronyWstazki->setCurrentIndex(AIndeks);
    const bool przedmiar = AIndeks == 1;
    _dokPrzedmiaru->setVisible(przedmiar);
    if (przedmiar) {
        // Each time the bill's tab is opened the grid gets two thirds of the window's height, in
        // whole pixels: a window 731 high gives 1462 / 3 = 487.
        resizeDocks({_dokPrzedmiaru}, {height() * 2 / 3}, Qt::Vertical);
        // The focus moves to the grid unless the tree has it, so that someone working through the
        // tree by keyboard is not thrown out of it.
        if (!_drzewo->hasFocus() && _siatka->isVisible() && _siatka->focusPolicy() != Qt::NoFocus)
            _siatka->setFocus();
    }
}

void TFormMain::UtworzPasekArkuszy(QWidget *ARodzic)
{
    _pasekArkuszy = new QTabBar(ARodzic);
    _pasekArkuszy->setObjectName(QStringLiteral("arkusze"));
    _pasekArkuszy->setMovable(true);
    _pasekArkuszy->setExpanding(false);
    _pasekArkuszy->setDocumentMode(true);
    _pasekArkuszy->setContextMenuPolicy(Qt::CustomContextMenu);
    _pasekArkuszy->hide();
    connect(_pasekArkuszy, &QTabBar::currentChanged, this, [this](int AIndeks) {
        if (!_wypelnianieArkuszy && _presenter && AIndeks >= 0) {
            _presenter->PokazArkusz(AIndeks);
            Zadaj();
        }
    });
    connect(_pasekArkuszy, &QTabBar::tabMoved, this, [this](int AZ, int ANa) {
        if (!_wypelnianieArkuszy && _presenter)
            // The strip moved its tab already; the order comes back from the project.
            QTimer::singleShot(0, this, [this, AZ, ANa] {
                if (_presenter)
                    _presenter->PrzesunArkusz(AZ, ANa);
            });
    });
    connect(_pasekArkuszy, &QTabBar::tabBarDoubleClicked, this, [this](int AIndeks) {
        if (AIndeks >= 0)
            ZmienNazweArkusza(AIndeks);
    });
    connect(_pasekArkuszy, &QWidget::customContextMenuRequested, this, [this](const QPoint &APunkt) {
        MenuArkusza(_pasekArkuszy->tabAt(APunkt), _pasekArkuszy->mapToGlobal(APunkt));
    });
}

void TFormMain::PokazArkusze(const QStringList &ANazwy, int AAktywny)
{
    const QScopedValueRollback blokada(_wypelnianieArkuszy, true);
    while (_pasekArkuszy->count() > ANazwy.size())
        _pasekArkuszy->removeTab(_pasekArkuszy->count() - 1);
    for (int i = 0; i < ANazwy.size(); ++i) {
        if (i < _pasekArkuszy->count())
            _pasekArkuszy->setTabText(i, ANazwy[i]);
        else
            _pasekArkuszy->addTab(ANazwy[i]);
    }
    if (AAktywny >= 0)
        _pasekArkuszy->setCurrentIndex(AAktywny);
    // One sheet needs no strip: the drawing keeps all the room.
    const bool widoczny = ANazwy.size() > 1;
    if (_pasekArkuszy->isHidden() == widoczny) {
        // The strip takes its height from the drawing: a sheet fitted a moment
        // ago is fitted again once the drawing has its new size.
        if (widoczny)
            _dopasujPoZmianieRozmiaru = true;
        _pasekArkuszy->setVisible(widoczny);
    }
}

void TFormMain::MenuArkusza(int AIndeks, const QPoint &AGdzie)
{
    if (!_presenter || !_kontrolerStanu->PlanGlowny())
        return;
    QMenu menu(this);
    if (AIndeks >= 0) {
        menu.addAction(QCoreApplication::translate("TFormMain", "Zmień nazwę arkusza..."), this,
                       [this, AIndeks] { ZmienNazweArkusza(AIndeks); });
        QAction *usun =
            menu.addAction(QCoreApplication::translate("TFormMain", "Usuń arkusz"), this, [this, AIndeks] {
                _presenter->UsunArkusz(AIndeks);
                Zadaj();
            });
        usun->setEnabled(_kontrolerStanu->LiczbaArkuszy() > 1);
        menu.addSeparator();
    }
    menu.addAction(Akcja(QStringLiteral("actDodajArkusz")));
    menu.addAction(Akcja(QStringLiteral("actSkalaRysunku")));
    menu.exec(AGdzie);
}

void TFormMain::ZmienNazweArkusza(int AIndeks)
{
    bool ok = false;
    const QString nazwa =
        QInputDialog::getText(this, QCoreApplication::translate("TFormMain", "Nazwa arkusza"),
                              QCoreApplication::translate("TFormMain", "Nazwa:"), QLineEdit::Normal,
                              _kontrolerStanu->NazwaArkusza(AIndeks), &ok);
    if (ok && _presenter)
        _presenter->ZmienNazweArkusza(AIndeks, nazwa);
}

void TFormMain::DodajArkusze()
{
    const QString plik =
        QFileDialog::getOpenFileName(this, QCoreApplication::translate("TFormMain", "Dodaj arkusz"),
                                     QString(), FiltrQt(teksty::FiltrOtwierania()));
    if (!plik.isEmpty() && _presenter) {
        _presenter->DodajArkusze(plik);
        Zadaj();
    }
}

void TFormMain::UstawSkaleRysunku()
{
    if (!_presenter || !_kontrolerStanu->PlanGlowny())
        return;
    QString skala;
    double dpi = 0;
    if (TFormSkalaRysunku::Zapytaj(this, _kontrolerStanu->OpisArkusza(_kontrolerStanu->AktywnyArkusz()).Dpi,
                                   skala, dpi)) {
        _presenter->UstawSkaleRysunku(skala, dpi);
        Zadaj();
    }
}

void TFormMain::OtworzPlik()
{
    const QString plik =
        QFileDialog::getOpenFileName(this, QString(), QString(), FiltrQt(teksty::FiltrOtwierania()));
    // A cancelled dialog gives an empty name, and the present document then stays as it is.
    if (!plik.isEmpty())
        _presenter->Otworz(plik, false);
}

// ------------------------------------------------------------------ controls

void TFormMain::UpdateControls()
{
    if (!_presenter)
        return;
    IPresenterMain &p = *_presenter;
    const auto ustaw = [this](const char *ANazwa, bool AWlaczona, int ATick = -1) {
        QAction *a = Akcja(QLatin1String(ANazwa));
        const QSignalBlocker blokada(a);
        a->setEnabled(AWlaczona);
        if (ATick >= 0)
            a->setChecked(ATick == 1);
    };
    ustaw("actDodajPlaszczyzne", p.CzyMoznaDodacPlaszczyzne(), p.CzyDodawanaPlaszczyzna());
    ustaw("actDodajLinijkeH", p.CzyMoznaDodacLinijkeH(), p.CzyDodawanaLinijkaH());
    ustaw("actDodajLinijkeV", p.CzyMoznaDodacLinijkeV(), p.CzyDodawanaLinijkaV());
    ustaw("actDodajLinijke", p.CzyMoznaDodacLinijke(), p.CzyDodawanaLinijka());
    ustaw("actProstokat", p.CzyMoznaDodacProstokat(), p.CzyDodawanyProstokat());
    ustaw("actDodajObrotPoziomy", p.CzyMoznaPoziomowac(), p.CzyDodawanyObrotPoziomy());
    ustaw("actDodajObrotPionowy", p.CzyMoznaPionowac(), p.CzyDodawanyObrotPionowy());
    ustaw("actWyswietlajOpisy", true, p.WyswietlajOpisy());
    ustaw("actWielokat", p.CzyMoznaDodacWielokat(), p.CzyDodawanyWielokat());
    {
        // Values written by the program are not the user's changes.
        const QSignalBlocker b1(_chkOpisy), b2(_chkSiatka), b3(_chkCiagle), b4(_spinSiatka),
            b5(_spinProgNiepewnosci);
        _spinProgNiepewnosci->setValue(ProgNiepewnosci() * 100.0);
        _chkOpisy->setChecked(p.WyswietlajOpisy());
        _chkSiatka->setChecked(p.WyswietlajSiatke());
        _chkCiagle->setChecked(p.RysujCiagle());
        _spinSiatka->setValue(p.GestoscSiatki());
    }
    ustaw("actKopiuj", p.CzyMoznaKopiowac(false));
    ustaw("actKopiujTL", p.CzyMoznaKopiowac(true));
    ustaw("actWklej", p.CzyMoznaWkleic());
    ustaw("actWklejZMenu", p.CzyMoznaWkleic());
    ustaw("actOdejmujMnie", p.CzyMoznaOdejmowac(false), p.CzyOdejmuje(false));
    ustaw("actOdejmujMnieTL", p.CzyMoznaOdejmowac(true), p.CzyOdejmuje(true));
    ustaw("actSprawdzWymiar", p.CzyMoznaSprawdzicWymiar(false));
    ustaw("actSprawdzWymiarTL", p.CzyMoznaSprawdzicWymiar(true));
    ustaw("actNiepewnoscTL", true, _pokazujNiepewnosc);
    ustaw("actNiepewnoscOpisow", true, _opcje && _opcje->WyswietlajNiepewnosc());
    ustaw("actDodajProstaLamana", p.CzyMoznaDodacLamana(), p.CzyDodawanaLamana());
    ustaw("actDodajLicznik", p.CzyMoznaDodacLicznik(), p.CzyDodawanyLicznik());
    // The derived sizes only where the figure takes them.
    for (const bool drzewo : {false, true}) {
        const QString tl = drzewo ? QStringLiteral("TL") : QString();
        const auto pokaz = [&](const QString &ANazwa, bool AMozna, int ATick = -1) {
            ustaw(qPrintable(ANazwa), AMozna, ATick);
            Akcja(ANazwa)->setVisible(AMozna);
        };
        pokaz(QStringLiteral("actWysokoscScian") + tl,
              p.CzyMoznaUstawicWymiarPochodny(TWymiarPochodny::Wysokosc, drzewo));
        pokaz(QStringLiteral("actGrubosc") + tl,
              p.CzyMoznaUstawicWymiarPochodny(TWymiarPochodny::Grubosc, drzewo));
        pokaz(QStringLiteral("actOdejmujOdScian") + tl, p.CzyMoznaOdejmowacOdScian(drzewo),
              p.CzyOdejmujeOdScian(drzewo) ? 1 : 0);
    }
    // Only a count's menu offers to count on.
    for (const bool drzewo : {false, true}) {
        const bool mozna = p.CzyMoznaLiczycDalej(drzewo);
        ustaw(drzewo ? "actLiczDalejTL" : "actLiczDalej", mozna);
        Akcja(QLatin1String(drzewo ? "actLiczDalejTL" : "actLiczDalej"))->setVisible(mozna);
    }
    ustaw("actZapisz", p.CzyMoznaZapisac());
    ustaw("actZapiszJako", p.CzyMoznaZapisacJako());
    ustaw("actWysrodkuj", p.CzyMoznaWysrodkowac());
    ustaw("actZmienNazwe", p.CzyMoznaZmienicNazwe(false));
    ustaw("actZmienNazweTL", p.CzyMoznaZmienicNazwe(true));
    ustaw("actUsunElement", p.CzyMoznaUsunac(false));
    ustaw("actUsunTL", p.CzyMoznaUsunac(true));
    ustaw("actUsunKlawiszem", p.CzyMoznaUsunac(CzyFokusWDrzewie()));
    ustaw("actZmienNazweKlawiszem", true);
    {
        // Undo also drops an element being drawn.
        const QUndoStack *stos = p.StosZmian();
        // In continuous drawing, between two figures, undo takes the last figure.
        const bool rysowany = _kontrolerStanu && _kontrolerStanu->CzyCofnieciePorzuciRysowany();
        ustaw("actCofnij", stos->canUndo() || rysowany);
        ustaw("actPonow", stos->canRedo() && !rysowany);
        const auto podpowiedz = [](const QString &ANazwa, const QString &AKrok, const QString &AKlawisze) {
            return (AKrok.isEmpty() ? ANazwa : ANazwa + QStringLiteral(": ") + AKrok) +
                   QStringLiteral(" (%1)").arg(AKlawisze);
        };
        Akcja(QStringLiteral("actCofnij"))
            ->setToolTip(podpowiedz(QCoreApplication::translate("TFormMain", "Cofnij"),
                                    rysowany ? QCoreApplication::translate("TFormMain", "rysowany element")
                                             : stos->undoText(),
                                    QCoreApplication::translate("TFormMain", "Ctrl+Z")));
        Akcja(QStringLiteral("actPonow"))
            ->setToolTip(podpowiedz(QCoreApplication::translate("TFormMain", "Ponów"), stos->redoText(),
                                    QCoreApplication::translate("TFormMain", "Ctrl+Shift+Z, Ctrl+Y")));
    }
    ustaw("actProstuj", p.CzyMoznaProstowac(false));
    Akcja(QStringLiteral("actProstuj"))
        ->setText(p.CzyWyprostowany() ? QCoreApplication::translate("TFormMain", "Cofnij prostowanie")
                                      : QCoreApplication::translate("TFormMain", "Prostuj"));
    ustaw("actProstujTL", p.CzyMoznaProstowac(true));
    ustaw("actEksportuj", _kontrolerStanu->PlanGlowny() != nullptr);
    ustaw("actDodajArkusz", _kontrolerStanu->PlanGlowny() != nullptr);
    ustaw("actSkalaRysunku", _kontrolerStanu->PlanGlowny() != nullptr);
    // Another tool started takes over the pointer from "Znajdź plan" and "Pomieszczenie".
    if ((_szukaniePlanuUzbrojone || _szukaniePomieszczeniaUzbrojone) && _kontrolerStanu->NowyElement()) {
        _szukaniePlanuUzbrojone = false;
        _szukaniePomieszczeniaUzbrojone = false;
        WyczyscStatusBar();
    }
    ustaw("actZnajdzPlan", _kontrolerStanu->PlanGlowny() != nullptr && !_watekSzukania,
          _szukaniePlanuUzbrojone || (_watekSzukania && !_wynikPomieszczenia && !_wynikPomieszczen));
    ustaw("actPomieszczenie", _kontrolerStanu->PlanGlowny() != nullptr && !_watekSzukania,
          _szukaniePomieszczeniaUzbrojone || (_watekSzukania && _wynikPomieszczenia));
    ustaw("actZnajdzPomieszczenia", _kontrolerStanu->PikseliNaMetrObrazu() > 0 && !_watekSzukania,
          _watekSzukania && _wynikPomieszczen);
    ustaw("actDopasujNaroza", PlanDoZapisu(false) != nullptr);
    ustaw("actDopasujNarozaTL", PlanDoZapisu(true) != nullptr);
    ustaw("actZapiszWyprostowany", PlanDoZapisu(false) != nullptr);
    ustaw("actZapiszWyprostowanyTL", PlanDoZapisu(true) != nullptr);
    PokazPropozycje();
    Zadaj();
    OpiszRysunek();
}

void TFormMain::WyswietlPopupMenuPlaszczyzny()
{
    QCoreApplication::processEvents();
    // popup() returns at once, unlike exec(), so the caller goes on while the menu is still open;
    // the choice comes later through the actions.
    _menuRysunku->popup(QCursor::pos());
}

// The prompt starts from the ruler's present value. What was typed goes on to the presenter as
// text, not read here, and a cancelled prompt changes nothing. The prompt for the height below
// works the same way.
void TFormMain::ZapytajOSzerokoscLinijki()
{
    QString wartosc;
    if (TFormZwrocNazwe::ZapytajOWartosc(this, QCoreApplication::translate("TFormMain", "Szerokość:"),
                                         _presenter->WartoscLinijki(), wartosc))
        _presenter->UstawSzerokoscPlanu(wartosc);
    Zadaj();
}

void TFormMain::ZapytajOWysokoscLinijki()
{
    QString wartosc;
    if (TFormZwrocNazwe::ZapytajOWartosc(this, QCoreApplication::translate("TFormMain", "Wysokość:"),
                                         _presenter->WartoscLinijki(), wartosc))
        _presenter->UstawWysokoscPlanu(wartosc);
    Zadaj();
}

void TFormMain::ZapytajOWymiaryPlanu()
{
    // Either prompt cancelled leaves the plan as drawn, to be calibrated by hand.
    QString szerokosc, wysokosc;
    // The && stops at the first refusal: if the width is cancelled, the height is not asked for,
    // and the presenter gets either both values or neither.
    if (TFormZwrocNazwe::ZapytajOWartosc(
            this, QCoreApplication::translate("TFormMain", "Rzeczywista szerokość planu [m]:"), QString(),
            szerokosc) &&
        TFormZwrocNazwe::ZapytajOWartosc(
            this, QCoreApplication::translate("TFormMain", "Rzeczywista wysokość planu [m]:"), QString(),
            wysokosc))
        _presenter->UstawWymiaryPlanu(szerokosc, wysokosc);
    Zadaj();
}

void TFormMain::ZapytajOWymiarPodany(bool AZDrzewa)
{
    QString wartosc;
    if (TFormZwrocNazwe::ZapytajOWartosc(
            this,
            QCoreApplication::translate("TFormMain", "Wymiar podany na rysunku [m] (0 usuwa sprawdzenie):"),
            _presenter->WymiarPodany(AZDrzewa), wartosc))
        _presenter->UstawWymiarPodany(AZDrzewa, wartosc);
    Zadaj();
}

void TFormMain::ZapytajOWymiarPochodny(TWymiarPochodny ARodzaj, bool AZDrzewa)
{
    QString wartosc;
    if (TFormZwrocNazwe::ZapytajOWartosc(
            this,
            ARodzaj == TWymiarPochodny::Wysokosc
                ? QCoreApplication::translate("TFormMain", "Wysokość ścian [m] (0 usuwa pole ścian):")
                : QCoreApplication::translate("TFormMain", "Grubość [m] (0 usuwa objętość):"),
            _presenter->WymiarPochodny(ARodzaj, AZDrzewa), wartosc))
        _presenter->UstawWymiarPochodny(ARodzaj, AZDrzewa, wartosc);
    Zadaj();
}

void TFormMain::ZapytajOElement(const QStringList &ALista)
{
    _menuWyboru->Pokaz(ALista, [this](int AIndeks) {
        if (_presenter)
            _presenter->WybierzElement(AIndeks);
        Zadaj();
    });
}

void TFormMain::ZapytajONazweIKolor(bool AZTreeListy)
{
    // One dialog serves the tree's focused row and the drawing's selection. AZTreeListy decides
    // where the old name and colour are read and where the new ones go, and both choices must
    // point to the same element.
    IPresenterMain &p = *_presenter;
    const QString nazwa = AZTreeListy ? p.NazwaFocusowanego() : p.NazwaZaznaczonego();
    const std::uint32_t kolor = AZTreeListy ? p.KolorFocusowanego() : p.KolorZaznaczonego();
    QString nowaNazwa;
    // Starts as the present colour, so that is what the presenter is given if the dialog sets no
    // other.
    std::uint32_t nowyKolor = kolor;
    if (!TFormNazwaIKolor::Zapytaj(this, nazwa, kolor, nowaNazwa, nowyKolor))
        return;
    if (AZTreeListy) {
        p.ZmienNazweFocusowanego(nowaNazwa);
        p.ZmienKolorFocusowanego(nowyKolor);
    } else {
        p.ZmienNazweZaznaczonego(nowaNazwa);
        p.ZmienKolorZaznaczonego(nowyKolor);
    }
    Zadaj();
}

// ------------------------------------------------------------------ tree

void TFormMain::WypelnijDrzewo(const TListaNodow &ANody)
{
    _formObrazek->hide();
    _drzewo->setUpdatesEnabled(false);
    {
        const QSignalBlocker blokada(_drzewo);
        _drzewo->clear();
        _wiersze.clear();
        _linieWierszy = 3;
        _miniatury->Wyczysc();
        QList<QTreeWidgetItem *> wiersze;
        wiersze.reserve(ANody.size());
        for (const PNod &nod : ANody)
            wiersze << UtworzWiersz(nod);
        _drzewo->addTopLevelItems(wiersze);
        _drzewo->expandAll();
    }
    _drzewo->setUpdatesEnabled(true);
    Zadaj();
}

QTreeWidgetItem *TFormMain::UtworzWiersz(const PNod &ANod)
{
    auto *w = new TWierszDrzewa(ANod);
    DopasujLinie(UstawTeksty(w, *ANod, _pokazujNiepewnosc, ProgNiepewnosci()));
    w->setFlags(w->flags() | Qt::ItemIsEditable);
    _wiersze[ANod.get()] = w;
    QList<QTreeWidgetItem *> dzieci;
    dzieci.reserve(ANod->Dzieci().size());
    for (const PNod &d : ANod->Dzieci())
        dzieci << UtworzWiersz(d);
    w->addChildren(dzieci);
    return w;
}

// Takes a row and all its descendants out of the index and the thumbnail store, but deletes
// nothing. It has to run before the delete, since it reads the rows and the nodes they hold.
void TFormMain::ZapomnijWiersz(QTreeWidgetItem *AWiersz)
{
    const auto *w = static_cast<TWierszDrzewa *>(AWiersz);
    _wiersze.erase(w->Nod.get());
    _miniatury->Zapomnij(w->Nod.get());
    for (int i = 0; i < AWiersz->childCount(); ++i)
        ZapomnijWiersz(AWiersz->child(i));
}

// A null ARodzic means a top-level row; a parent that has no row of its own makes the call do
// nothing. The position is clamped: among 3 children an index of 7 inserts at 3, the end, and -1
// inserts at 0.
void TFormMain::WstawWiersz(const INod *ARodzic, int AIndeks, const PNod &ANod)
{
    QTreeWidgetItem *rodzic = nullptr;
    if (ARodzic) {
        const auto it = _wiersze.find(ARodzic);
        if (it == _wiersze.end())
            return;
        rodzic = it->second;
    }
    // Made only after the parent has been found. A return after this point would leave a row that
    // nobody owns, with its entries already in the index.
    QTreeWidgetItem *w = UtworzWiersz(ANod);
    const QSignalBlocker blokada(_drzewo);
    if (rodzic)
        rodzic->insertChild(std::clamp(AIndeks, 0, rodzic->childCount()), w);
    else
        _drzewo->insertTopLevelItem(std::clamp(AIndeks, 0, _drzewo->topLevelItemCount()), w);
    // Every row is expanded, the new ones too.
    const std::function<void(QTreeWidgetItem *)> rozwin = [&rozwin](QTreeWidgetItem *AWiersz) {
        if (AWiersz->childCount() == 0)
            return;
        AWiersz->setExpanded(true);
        for (int i = 0; i < AWiersz->childCount(); ++i)
            rozwin(AWiersz->child(i));
    };
    // Expansion comes after the insertion, because an item that is not yet in a tree cannot be
    // expanded.
    rozwin(w);
}

void TFormMain::UsunWiersz(const INod &ANod)
{
    const auto it = _wiersze.find(&ANod);
    if (it == _wiersze.end())
        return;
    QTreeWidgetItem *w = it->second;
    ZapomnijWiersz(w);
    _formObrazek->hide();
    // Deleting an item takes it out of its parent or of the tree and deletes its children with it.
    // That is why ZapomnijWiersz had to walk the whole subtree first.
    delete w;
}

void TFormMain::DopasujLinie(int ALinie)
{
    if (ALinie <= _linieWierszy)
        return;
    // A row with more lines than any before it: every row grows with it.
    _linieWierszy = ALinie;
    _drzewo->doItemsLayout();
}

void TFormMain::OdswiezWiersz(const INod &ANod)
{
    const auto it = _wiersze.find(&ANod);
    if (it == _wiersze.end())
        return;
    DopasujLinie(UstawTeksty(it->second, ANod, _pokazujNiepewnosc, ProgNiepewnosci()));
    // The thumbnail is asked for again when the row is painted.
    _drzewo->viewport()->update(_drzewo->visualItemRect(it->second));
}

// Walks all the rows and compares ids, so its cost grows with the tree. Ids are not kept as keys,
// because a node's id can change when rows before it come or go. Gives null when no row has the
// id.
QTreeWidgetItem *TFormMain::WierszDrzewa(int AId) const
{
    for (QTreeWidgetItemIterator it(_drzewo); *it; ++it)
        if ((*it)->data(0, RolaId).toInt() == AId)
            return *it;
    return nullptr;
}

QList<int> TFormMain::ZwrocZaznaczoneNody()
{
    QList<int> wynik;
    for (QTreeWidgetItem *w : _drzewo->selectedItems())
        wynik << w->data(0, RolaId).toInt();
    return wynik;
}

// Takes the row under the pixel (1, 1) of the visible area. If nothing lies there the first
// top-level row stands in, and an empty tree gives -1.
int TFormMain::ZwrocTopNode()
{
    QTreeWidgetItem *w = _drzewo->itemAt(QPoint(1, 1));
    if (!w && _drzewo->topLevelItemCount() > 0)
        w = _drzewo->topLevelItem(0);
    return w ? w->data(0, RolaId).toInt() : -1;
}

void TFormMain::UstawTopNode(int ANod)
{
    if (QTreeWidgetItem *w = WierszDrzewa(ANod))
        _drzewo->scrollToItem(w, QAbstractItemView::PositionAtTop);
}

int TFormMain::ZwrocFocusedNode()
{
    QTreeWidgetItem *w = _drzewo->currentItem();
    return w ? w->data(0, RolaId).toInt() : -1;
}

void TFormMain::UstawFocusedNode(int AFocused)
{
    if (QTreeWidgetItem *w = WierszDrzewa(AFocused)) {
        // The tree must not report a row set by the program as one picked by the user. Column 1 is
        // made current because it holds the name, the only part that can be edited.
        const QSignalBlocker blokada(_drzewo);
        _drzewo->setCurrentItem(w, 1);
        _drzewo->viewport()->update();
    }
}

void TFormMain::UwidocznijFocusowany()
{
    if (QTreeWidgetItem *w = _drzewo->currentItem())
        _drzewo->scrollToItem(w);
}

// ------------------------------------------------------------------ pointer, cursor

void TFormMain::PrzesunKursor(int AX, int AY)
{
    // AX and AY are pixels of the drawing surface, while the system's pointer is placed in screen
    // coordinates.
    QCursor::setPos(_powierzchnia->mapToGlobal(QPoint(AX, AY)));
}

void TFormMain::SetCursor(Qt::CursorShape ACursor)
{
    // Qt keeps one stack of override cursors for the whole application, and each one set has to be
    // taken off once. This count covers only those set through this method.
    ++_stosKursorow;
    QGuiApplication::setOverrideCursor(QCursor(ACursor));
}

void TFormMain::RestoreCursor()
{
    // A restore without a matching SetCursor is ignored; passed on to Qt, it would take off a
    // cursor that another part of the program had set.
    if (_stosKursorow <= 0)
        return;
    --_stosKursorow;
    QGuiApplication::restoreOverrideCursor();
}

// ------------------------------------------------------------------ bill and link

void TFormMain::UstawDSPrzedmiar(QAbstractTableModel *ADS)
{
    // A null model empties the grid, and the set-up of rows and columns below is then skipped.
    _siatka->setModel(ADS);
    if (!ADS)
        return;
    // Rows grow to show a wrapped description; measuring every row of a long
    // bill would cost more than half a second per bill for rows nobody sees,
    // so a long bill keeps one line a row (the cut text ends in an ellipsis).
    const auto wysokosci = [this, ADS] {
        // Decided again at each reset of the model, because the next bill loaded into it may fall
        // on the other side of the limit: 2000 rows are fitted to their text, 2001 are not.
        _siatka->verticalHeader()->setSectionResizeMode(
            ADS->rowCount() <= MaksWierszyDopasowanych ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
    };
    connect(ADS, &QAbstractItemModel::modelReset, _siatka, wysokosci);
    wysokosci();
    // The description takes what the other columns leave; rows grow to show
    // it wrapped.
    QHeaderView *naglowek = _siatka->horizontalHeader();
    naglowek->setStretchLastSection(false);
    // Widths in pixels by column; the entry of the stretching column is not used. The loop stops
    // at the model's column count or at TKP_Ilosc, whichever is smaller, so neither the model nor
    // this array is overrun.
    const int szerokosci[TKP_Ilosc] = {60, 150, 0, 60, 110};
    for (int k = 0; k < ADS->columnCount() && k < TKP_Ilosc; ++k) {
        if (k == TKP_Opis) {
            naglowek->setSectionResizeMode(k, QHeaderView::Stretch);
        } else {
            naglowek->setSectionResizeMode(k, QHeaderView::Interactive);
            naglowek->resizeSection(k, szerokosci[k]);
        }
    }
}

// Without a link the command is dropped, and the caller is not told.
void TFormMain::WyslijKomende(const QString &AKomenda)
{
    if (_lacze)
        _lacze->WyslijKomende(AKomenda);
}

// A row outside the present model is ignored, as is any row while the grid has no model, so a
// number kept from a longer bill does nothing.
void TFormMain::UstawFocusedRecordIndex(int ARecordIndex)
{
    QAbstractItemModel *m = _siatka->model();
    if (!m || ARecordIndex < 0 || ARecordIndex >= m->rowCount())
        return;
    _siatka->setCurrentIndex(m->index(ARecordIndex, 0));
}

// With no link there is nobody to ask, and this window counts as the only one.
bool TFormMain::CzyJestemJedynaWymiarnia()
{
    return !_lacze || _lacze->CzyJestemJedyna();
}

namespace {
// What the estimating program sent that could not be used goes to the error
// queue without a word to the user: the grid keeps showing the last good bill.
// A peer sending the same bad bill again and again only counts it up.
void ZapiszBladLacza(std::exception_ptr ABlad)
{
    try {
        TBugLogger::ZapiszBladZZewnatrz(ABlad, QStringLiteral("kosztorys"));
    } catch (...) {
        // A queue that cannot be written loses the record, not the program.
    }
}
} // namespace

void TFormMain::UruchomLacze()
{
    // A connection of the window's own: tests (and a second window) each
    // join the bus named by the environment at the time they start.
    QDBusConnection polaczenie = QDBusConnection::sessionBus();
    const QString adres = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!adres.isEmpty()) {
        static int licznik = 0;
        _polaczenieLacza = QStringLiteral("wymiarnia-lacze-%1").arg(++licznik);
        polaczenie = QDBusConnection::connectToBus(adres, _polaczenieLacza);
    }
    QString ustawienia;
    try {
        ustawienia = QDir(TPaths::FolderDanych()).filePath(QStringLiteral("lacze.json"));
    } catch (const EBlad &) {
        // No data folder: the default group.
    }
    const QString grupa =
        ustawienia.isEmpty() ? QString(lacze::DomyslnaGrupa) : lacze::WczytajGrupe(ustawienia);
    _lacze = std::make_unique<TLacze>(polaczenie, QString(lacze::MenedzerRysunku),
                                      QString(lacze::ProfilRysunku), grupa);
    _lacze->UstawMaksymalnyRozmiar(TJSON2Przedmiar::MaksymalnyRozmiar);
    connect(_lacze.get(), &TLacze::OdebranoPrzedmiar, this, &TFormMain::OdebranoPrzedmiar);
    connect(_lacze.get(), &TLacze::ZmienionoObmiar, this,
            [this](const QString &ATekst) { _zakladki->setTabText(1, ATekst); });
    connect(_lacze.get(), &TLacze::ZmienionoNazweKosztorysu, this, &TFormMain::UstawNazwePrzedmiaru);
    connect(_lacze.get(), &TLacze::UtraconoKosztorys, this, &TFormMain::UtraconoKosztorys);
    connect(_lacze.get(), &TLacze::ZakonczonoAutoPolaczenie, this, &TFormMain::UstalCzyBylamPierwsza);
    connect(_lacze.get(), &TLacze::Blad, this,
            [](const QString &AOpis) { ZapiszBladLacza(std::make_exception_ptr(EBlad(AOpis))); });
    // A bill refused for its size would otherwise just not appear.
    connect(_lacze.get(), &TLacze::PrzedmiarZaDuzy, this, [this](qint64 ARozmiar, qint64 ALimit) {
        const auto mb = [](qint64 ABajty) {
            return QLocale().toString(double(ABajty) / (1024 * 1024), 'f', 1);
        };
        WyswietlAlert(QCoreApplication::translate("TFormMain", "Przedmiar za duży"),
                      QCoreApplication::translate(
                          "TFormMain", "Kosztorys wysłał przedmiar o wielkości %1 MB, a Wymiarnia "
                                       "przyjmuje najwyżej %2 MB. Widoczny jest poprzedni przedmiar.")
                          .arg(mb(ARozmiar), mb(ALimit)));
    });
    if (!_lacze->Uruchom(1000))
        _lacze.reset(); // no session bus: the program works without the estimate
}

void TFormMain::OdebranoPrzedmiar(const QString &ATekst)
{
    // ZapiszBladLacza goes along as the receiver of reading errors. It is a free function that
    // uses nothing of the window, so it does not depend on how long the window lives.
    if (!_presenter)
        return;
    // Read off this thread: a bill of tens of megabytes must not hold the window.
    _presenter->WczytajPrzedmiarWTle(ATekst, ZapiszBladLacza);
}

void TFormMain::UtraconoKosztorys()
{
    // Cleared first, because PrzebudujTytul at the end reads this name again and would otherwise
    // put the lost bill back into the title.
    _nazwaPrzedmiaru.clear();
    setWindowTitle(_caption);
    // The caption named a bill that is no longer shown.
    _zakladki->setTabText(1, NapisPrzedmiaru());
    if (_presenter)
        _presenter->WyczyscPrzedmiar();
    PrzebudujTytul();
}

// Gives the answer settled at the start by UstalCzyBylamPierwsza, false until then.
// CzyJestemJedynaWymiarnia, by contrast, asks the link anew at each call.
bool TFormMain::CzyBylamPierwszaWymiarnia()
{
    return _bylamPierwsza;
}

// ------------------------------------------------------------------ window

void TFormMain::WypelnijHistorie(const TListaHistorii &AHistoria)
{
    QListWidget *g = _backstage->Galeria;
    g->clear();
    for (qsizetype i = 0; i < AHistoria.size(); ++i) {
        const PHistoriaItem &h = AHistoria[i];
        auto *wiersz = new QListWidgetItem(g);
        wiersz->setData(Qt::UserRole, static_cast<int>(i));
        wiersz->setData(Qt::UserRole + 1, h->PodajOpis());
        // The row's widget draws the name and the path; a text of the item
        // itself would be painted again under it, over the icon.
        wiersz->setData(Qt::AccessibleTextRole, h->PodajNazwe() + QStringLiteral(", ") + h->PodajOpis());
        wiersz->setToolTip(h->PodajOpis());
        auto *w = new QWidget(g);
        auto *u = new QHBoxLayout(w);
        u->setContentsMargins(6, 3, 6, 3);
        auto *ikona = new QLabel(w);
        ikona->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(24, 24));
        u->addWidget(ikona);
        auto *opis = new QPushButton(w);
        opis->setObjectName(QStringLiteral("pozycjaHistorii"));
        opis->setFlat(true);
        opis->setStyleSheet(QStringLiteral("text-align: left; padding: 2px;"));
        opis->setText(h->PodajNazwe() + QLatin1Char('\n') + h->PodajOpis());
        opis->setAccessibleName(h->PodajNazwe());
        opis->setAccessibleDescription(h->PodajOpis());
        opis->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        u->addWidget(opis, 1);
        auto *pinezka = new QToolButton(w);
        pinezka->setObjectName(QStringLiteral("pinezka"));
        pinezka->setCheckable(true);
        pinezka->setChecked(h->CzyPrzyklejony());
        pinezka->setAutoRaise(true);
        pinezka->setIcon(IkonaPinezki(h->CzyPrzyklejony()));
        pinezka->setIconSize(QSize(20, 20));
        pinezka->setToolTip(h->CzyPrzyklejony() ? QCoreApplication::translate("TFormMain", "Odepnij")
                                                : QCoreApplication::translate("TFormMain", "Przypnij"));
        pinezka->setAccessibleName(pinezka->toolTip() + QStringLiteral(": ") + h->PodajNazwe());
        u->addWidget(pinezka);
        const QString sciezka = h->PodajOpis();
        const int tag = static_cast<int>(i);
        connect(opis, &QPushButton::clicked, this, [this, sciezka] {
            _backstage->hide();
            if (_presenter)
                _presenter->Otworz(sciezka, false);
            UpdateControls();
        });
        // The list is rebuilt by the pin's own click: it goes once the click is over.
        connect(pinezka, &QToolButton::clicked, this, [this, tag] {
            QTimer::singleShot(0, this, [this, tag] {
                if (_presenter)
                    _presenter->PrzypnijHistorie(tag);
            });
        });
        wiersz->setSizeHint(w->sizeHint());
        g->setItemWidget(wiersz, w);
    }
}

void TFormMain::UstawStatusBar(const QString &AString)
{
    _panelStatusu->setText(AString);
}

void TFormMain::WyczyscStatusBar()
{
    _panelStatusu->clear();
}

void TFormMain::WyswietlAlert(const QString &ATytul, const QString &ATresc)
{
    _alerty->WyswietlAlert(ATytul, ATresc);
}

void TFormMain::UstawNazwePliku(const QString &ANazwaPliku)
{
    _nazwaPliku = ANazwaPliku;
    PrzebudujTytul();
}

void TFormMain::UstawNazwePrzedmiaru(const QString &ANazwa)
{
    _nazwaPrzedmiaru = ANazwa;
    PrzebudujTytul();
}

void TFormMain::PrzebudujTytul()
{
    QString t = _caption;
    // "[*]": the desktop's unsaved-changes mark, shown while the document is modified.
    if (!_nazwaPliku.isEmpty())
        t += QStringLiteral(" - ") + _nazwaPliku + QStringLiteral("[*]");
    if (!_nazwaPrzedmiaru.isEmpty())
        t += QStringLiteral(" (") + _nazwaPrzedmiaru + QLatin1Char(')');
    setWindowTitle(t);
}

// The task counts its buttons from 100, the dialog from 0: a default of 101 goes in as 1, and
// button 2 comes back as 102. Any negative answer, meaning that no button was chosen, becomes -1.
int TFormMain::PokazZadanie(const TZadanie &AZadanie)
{
    const TFormZadanie::TIkona ikona = AZadanie.Ikona == TIkonaZadania::TIZ_Ostrzezenie
                                           ? TFormZadanie::TI_Ostrzezenie
                                           : TFormZadanie::TI_Pytanie;
    const int wybrany =
        TFormZadanie::Zapytaj(this, AZadanie.Tytul, AZadanie.Instrukcja, AZadanie.Tresc, AZadanie.Przyciski,
                              AZadanie.Domyslny - 100, ikona, AZadanie.EscapeZamyka);
    return wybrany < 0 ? -1 : 100 + wybrany;
}

void TFormMain::PokazKomunikat(TRodzajKomunikatu ARodzaj, const QString &ANaglowek, const QString &ATekst)
{
    switch (ARodzaj) {
    case TRodzajKomunikatu::TRK_Blad:
        Komunikaty::Blad(this, ANaglowek, ATekst);
        break;
    case TRodzajKomunikatu::TRK_Ostrzezenie:
        Komunikaty::Ostrzezenie(this, ANaglowek, ATekst);
        break;
    case TRodzajKomunikatu::TRK_Informacja:
        Komunikaty::Informacja(this, ANaglowek, ATekst);
        break;
    }
}

bool TFormMain::ZapytajOPlikDoZapisu(const TDialogZapisu &ADialog, QString &OPlik)
{
    QFileDialog d(this);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    // With this option the dialog accepts the name of an existing file without a question, so a
    // caller that must not overwrite has to ask for itself.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    // FiltrQt joins the filters into one string, while this dialog takes them as a list.
    d.setNameFilters(FiltrQt(ADialog.Filtr).split(QStringLiteral(";;")));
    // The dialog adds this extension to a name typed without one.
    d.setDefaultSuffix(ADialog.DomyslneRozszerzenie);
    if (!ADialog.FolderPoczatkowy.isEmpty())
        d.setDirectory(ADialog.FolderPoczatkowy);
    if (!ADialog.NazwaPoczatkowa.isEmpty())
        d.selectFile(ADialog.NazwaPoczatkowa);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return false;
    // OPlik is written only when a file was chosen; after a false result it still holds what the
    // caller put there.
    OPlik = d.selectedFiles().constFirst();
    return true;
}

std::unique_ptr<IPodajStrone> TFormMain::UtworzPodajStrone()
{
    return TFormPodajStrone::Utworz(this);
}

void TFormMain::UstawTekstSchowka(const QString &ATekst)
{
    QGuiApplication::clipboard()->setText(ATekst);
}

// ------------------------------------------------------------------ errors

void TFormMain::ObsluzBlad(std::exception_ptr ABlad)
{
    // Rethrowing is the way to learn the type of a stored exception. A validation error is
    // reported and ends here; everything else passes through the empty catch to the stop below.
    try {
        std::rethrow_exception(ABlad);
    } catch (const EBladWalidacji &) {
        // A value typed into an edit: its message only, the drawing goes on.
        TBugLogger::WyswietlKomunikatIWyslijBledy(ABlad);
        return;
    } catch (...) {
    }
    // Everything is stopped before the message appears. The message's dialog runs an event loop of
    // its own, in which ticks and frames would otherwise go on and could raise the same error
    // again.
    _stop = true;
    if (_powierzchnia)
        _powierzchnia->Zatrzymaj();
    TBugLogger::WyswietlKomunikatIWyslijBledy(ABlad);
}

// ------------------------------------------------------------------ keys and pointer

bool TFormMain::CzyWOknie(QObject *AObiekt) const
{
    // False for null and for objects that are not widgets, and also for widgets of another
    // top-level window, such as a dialog, whose keys and wheel are thus left to it.
    const auto *w = qobject_cast<const QWidget *>(AObiekt);
    return w && w->window() == this;
}

// Installed on the application, so events of every object in the program pass through here, and
// each case first checks whose event it is. Returning true swallows the event; false lets the
// widget handle it as well.
bool TFormMain::eventFilter(QObject *AObiekt, QEvent *AEvent)
{
    // After an error has set _stop, the drawing is no longer steered from here, but the widgets
    // still get their events and the window can be closed.
    if (!_presenter || _stop)
        return QMainWindow::eventFilter(AObiekt, AEvent);
    switch (AEvent->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (CzyWOknie(AObiekt))
            return Klawisz(AObiekt, static_cast<QKeyEvent *>(AEvent));
        break;
    case QEvent::Wheel:
        if (CzyWOknie(AObiekt))
            return Kolko(static_cast<QWheelEvent *>(AEvent));
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (AObiekt == _powierzchnia)
            return ZdarzenieRysunku(AEvent);
        if (AObiekt == _drzewo->viewport())
            return ZdarzenieDrzewa(AObiekt, AEvent);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        if (AObiekt == _siatka->viewport())
            return ZdarzenieSiatki(AEvent);
        break;
    case QEvent::ContextMenu:
        // A right-button press may begin a drag: the tree's menu opens on the
        // release instead (the menu key still opens it at once).
        if (AObiekt == _drzewo->viewport() &&
            static_cast<QContextMenuEvent *>(AEvent)->reason() == QContextMenuEvent::Mouse)
            return true;
        break;
    // The large picture follows the pointer on the tree's own mouse moves. Once the pointer is
    // outside no more moves arrive, and without this case the picture would stay on the screen.
    case QEvent::Leave:
        if (AObiekt == _drzewo->viewport())
            _formObrazek->hide();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(AObiekt, AEvent);
}

bool TFormMain::Klawisz(QObject *AObiekt, QKeyEvent *AEvent)
{
    // The application's filter sees a key again for every parent it is passed
    // on to; it is acted on at its first receiver, the focused control.
    QWidget *fokus = QApplication::focusWidget();
    if (AObiekt != (fokus ? static_cast<QObject *>(fokus) : static_cast<QObject *>(this)))
        return false;
    // Typing into an edit (a name in the tree, the grid spacing) is the
    // edit's business, not the drawing's.
    const bool edycja = qobject_cast<QLineEdit *>(fokus) || qobject_cast<QAbstractSpinBox *>(fokus) ||
                        qobject_cast<QComboBox *>(fokus);
    if (AEvent->type() == QEvent::KeyRelease) {
        if (!edycja && !AEvent->isAutoRepeat())
            _presenter->OnKeyUp(KodKlawisza(*AEvent));
        Zadaj();
        return false;
    }
    if (AEvent->key() == Qt::Key_F1) {
        Pomoc::OtworzPomoc(this);
        return true;
    }
    const bool wDrzewie = AObiekt == _drzewo || AObiekt == _drzewo->viewport();
    if (wDrzewie && AEvent->matches(QKeySequence::Copy)) {
        _presenter->KopiujWielkosc(_wielkoscLinii);
        return true;
    }
    if (edycja)
        return false;
    if (AEvent->key() == Qt::Key_Escape && PrzerwijSzukaniePlanu())
        return true;
    // Arrows, Space and Tab on the drawing draw; in the ribbon and the tree they
    // keep moving the focus.
    const bool naRysunku = fokus == _powierzchnia || fokus == nullptr || fokus == this;
    if (naRysunku && KlawiszRysowania(AEvent))
        return true;
    const bool propozycja = _kontrolerStanu->Propozycja() != nullptr;
    // Tab goes through the plans found, not through the window's controls.
    if (propozycja && (AEvent->key() == Qt::Key_Tab || AEvent->key() == Qt::Key_Backtab)) {
        _kontrolerStanu->ZmienPropozycje(AEvent->key() == Qt::Key_Backtab ? -1 : 1);
        UpdateControls();
        Zadaj();
        return true;
    }
    std::uint16_t kod = KodKlawisza(*AEvent);
    _presenter->OnKeyDown(kod, AEvent->modifiers());
    if (propozycja && !_kontrolerStanu->Propozycja()) {
        WyczyscStatusBar();
        UpdateControls();
    }
    PokazPropozycje();
    const QString tekst = AEvent->text();
    for (const QChar c : tekst)
        _presenter->OnKeyPress(c);
    if (!tekst.isEmpty())
        UpdateControls();
    Zadaj();
    return kod == 0 && KodKlawisza(*AEvent) != 0;
}

bool TFormMain::Kolko(QWheelEvent *AEvent)
{
    // Over the drawing on the "Rysunek" tab the wheel zooms; anywhere else it
    // scrolls whatever is under it.
    const QPoint p = _powierzchnia->mapFromGlobal(AEvent->globalPosition().toPoint());
    if (_zakladki->currentIndex() != 0 || !_powierzchnia->rect().contains(p) || !_powierzchnia->isVisible())
        return false;
    // Each event counts as one step, however far the wheel was turned. A purely sideways scroll
    // gives 0 and does not zoom, but it is swallowed all the same.
    const int krok = AEvent->angleDelta().y();
    if (krok < 0)
        _kontrolerStanu->OnMouseWheelDown();
    else if (krok > 0)
        _kontrolerStanu->OnMouseWheelUp();
    Zadaj();
    return true;
}

bool TFormMain::ZdarzenieRysunku(QEvent *AEvent)
{
    auto *e = static_cast<QMouseEvent *>(AEvent);
    const TPoint2 punkt(static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
    const auto przycisk = [e]() -> std::uint8_t {
        switch (e->button()) {
        case Qt::RightButton:
            return 1;
        case Qt::MiddleButton:
            return 2;
        default:
            return 0;
        }
    };
    Zadaj();
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
        _powierzchnia->setFocus(Qt::MouseFocusReason);
        // While a plan is searched for, the drawing waits; the armed tool
        // takes the left press as the point to search around.
        if (_watekSzukania)
            return true;
        if (_szukaniePlanuUzbrojone && e->button() == Qt::LeftButton) {
            SzukajPlanu(punkt);
            return true;
        }
        if (_szukaniePomieszczeniaUzbrojone && e->button() == Qt::LeftButton) {
            SzukajPomieszczenia(punkt);
            return true;
        }
        // The second press of a double click belongs to the double click.
        if (_olejMousedownPoDblClick || (e->flags() & Qt::MouseEventCreatedDoubleClick)) {
            _olejMousedownPoDblClick = false;
            return true;
        }
        _kontrolerStanu->OnMouseDown(punkt, przycisk());
        return true;
    case QEvent::MouseMove:
        // The pointer takes over from the keyboard's cursor.
        if (_kursorKlawiatury)
            UstawKursorKlawiatury(std::nullopt);
        _kursorPrzesuniety = false;
        _kontrolerStanu->OnMouseMove(punkt);
        return true;
    case QEvent::MouseButtonRelease:
        _kontrolerStanu->OnMouseUp(punkt, przycisk());
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt delivers the double click after its second press, which was
        // already swallowed above; nothing more is to be ignored.
        _olejMousedownPoDblClick = false;
        _presenter->OnDblClick();
        UpdateControls();
        return true;
    default:
        return false;
    }
}

bool TFormMain::ZdarzenieDrzewa(QObject *, QEvent *AEvent)
{
    auto *e = static_cast<QMouseEvent *>(AEvent);
    const QPoint p = e->position().toPoint();
    QTreeWidgetItem *w = _drzewo->itemAt(p);
    if (AEvent->type() == QEvent::MouseButtonPress && w) {
        // Which of the row's lines was clicked decides what Ctrl+C copies
        // and what a drag carries.
        const QRect r = _drzewo->visualItemRect(w);
        const int h = _drzewo->fontMetrics().height();
        const int n = static_cast<int>(LinieWiersza(_drzewo->indexFromItem(w, 1)).size());
        const int linia = h > 0 ? (p.y() - r.top() - 2) / h : 1;
        _liniaDrzewa = std::clamp(linia, 0, n - 1);
        _wielkoscLinii = TNW_Pole;
        if (_liniaDrzewa == 2)
            _wielkoscLinii = TNW_Obowd;
        else if (_liniaDrzewa >= 3) {
            // The derived lines in the order the row shows them.
            const QString linia3 = w->data(1, RolaSciany).toString();
            _wielkoscLinii = _liniaDrzewa == 3 && !linia3.isEmpty() ? TNW_Sciany : TNW_Objetosc;
        }
    }
    if (AEvent->type() == QEvent::MouseButtonPress)
        _drag.OnWcisnieto(e->button(), p);
    if (AEvent->type() == QEvent::MouseButtonRelease) {
        const bool menu = e->button() == Qt::RightButton && _drag.CzyWcisniety();
        _drag.OnPuszczono();
        if (menu) {
            UpdateControls();
            _menuDrzewa->popup(_drzewo->viewport()->mapToGlobal(p));
        }
    }
    if (AEvent->type() == QEvent::MouseMove) {
        if (w && _drag.CzyDrag(p)) {
            RozpocznijDrag();
            return true;
        }
        if (w && _drzewo->columnAt(p.x()) == 0) {
            // The large picture is made now, for this row only.
            _formObrazek->UstawObrazek(static_cast<TWierszDrzewa *>(w)->Nod->Miniatura());
            _formObrazek->move(e->globalPosition().toPoint() + QPoint(1, 1));
            _formObrazek->show();
        } else {
            _formObrazek->hide();
        }
    }
    return false;
}

void TFormMain::RozpocznijDrag()
{
    // The quantity follows the line the user took the row by: "Obwód" carries
    // the perimeter, anything else the area (or a ruler's length).
    _drag.UstawTypDanej(_wielkoscLinii);
    _formObrazek->hide();
    auto *dane = new QMimeData;
    dane->setData(TypDragu, QByteArray::number(ZwrocFocusedNode()));
    auto *drag = new QDrag(_drzewo);
    drag->setMimeData(dane);
    drag->exec(Qt::CopyAction);
    // The release ended the drag, not a click: no menu, no second drag.
    _drag.OnPuszczono();
}

// Sorts out leaving, foreign data and the row under the pointer first, then answers enter and move
// in the switch. The code after the switch is therefore reached by the drop alone.
bool TFormMain::ZdarzenieSiatki(QEvent *AEvent)
{
    // A leave event is not a QDropEvent, unlike enter and move, whose classes derive from it, so
    // it must be turned away before the cast below.
    if (AEvent->type() == QEvent::DragLeave)
        return false;
    auto *e = static_cast<QDropEvent *>(AEvent);
    // Only a row of this window's own tree: files or text dragged in from
    // other programs are not measurements.
    if (!e->source() || !e->mimeData() || !e->mimeData()->hasFormat(TypDragu)) {
        // source() is null for a drag that comes from another program. True is returned although
        // the drag is refused, which keeps the grid from judging it by its own rules.
        e->ignore();
        return true;
    }
    const QPoint p = e->position().toPoint();
    const QModelIndex indeks = _siatka->indexAt(p);
    // -1 stands for the empty space below the last row. It is tested before the presenter is
    // asked, so CzyMoznaUpuscic never gets a negative row.
    const int wiersz = indeks.isValid() ? indeks.row() : -1;
    const bool mozna = wiersz >= 0 && _presenter->CzyMoznaUpuscic(wiersz);
    switch (AEvent->type()) {
    case QEvent::DragEnter:
        // Taken in so that every move over the grid is asked about.
        e->acceptProposedAction();
        return true;
    case QEvent::DragMove:
        if (mozna)
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    default:
        break;
    }
    if (!mozna) {
        e->ignore();
        return true;
    }
    e->acceptProposedAction();
    // Must come before the menu is opened: its two actions read the row from _drag later, when
    // this function has long returned.
    _drag.OnDrop(wiersz);
    // Przycisk() still gives the button of the press, as OnPuszczono clears only the held state. A
    // right-button drag of an element with both values asks which one to insert; any other drop
    // inserts at once the one chosen by RozpocznijDrag.
    if (_drag.Przycisk() == Qt::RightButton && _presenter->CzyZaznaczonyMaPoleIObwod()) {
        _menuWstaw->popup(_siatka->viewport()->mapToGlobal(p));
        return true;
    }
    _presenter->WstawDoPrzedmiaru(wiersz, _drag.TypDanej());
    return true;
}
