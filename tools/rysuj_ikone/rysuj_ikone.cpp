// The program's icon — a sheet seen in perspective with a measured room and a
// dimension line — written as SVG (for the desktop) and as a 256-pixel PNG
// (for the window, which needs no SVG plug-in to show it). One list of shapes
// feeds both, so they cannot drift apart.
//
//   rysuj_ikone <out.svg> <out.png>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <vector>

namespace {
// One stroke or filled outline in the 256 x 256 units that the viewBox and the image share, so Svg
// and Png use the points unscaled.
struct TKsztalt
{
    // The first point is not repeated at the end; zamkniety alone decides whether the outline is
    // joined up.
    QPolygonF punkty;
    bool zamkniety;
    QColor wypelnienie; // invalid: none
    QColor linia;
    double grubosc;
};

// The order is the painting order: later shapes cover earlier ones, so the sheet must stay first.
std::vector<TKsztalt> Ksztalty()
{
    auto wielokat = [](std::initializer_list<QPointF> A) { return QPolygonF(QList<QPointF>(A)); };
    QColor zielen(0x70, 0xAD, 0x47);
    // The sheet shows through the green at this opacity. Svg has to write it apart from the
    // colour, because QColor::name() gives only #rrggbb.
    zielen.setAlphaF(0.55f);
    return {
        {wielokat({{52, 50}, {212, 40}, {232, 210}, {28, 218}}), true, QColor(0xF4, 0xF7, 0xFA),
         QColor(0x0E, 0x2A, 0x45), 4},
        {wielokat({{70, 82}, {150, 78}, {158, 170}, {64, 174}}), true, zielen, QColor(0x2F, 0x6B, 0x12), 6},
        {wielokat({{150, 78}, {196, 75}, {206, 166}, {158, 170}}), true, QColor(), QColor(0x33, 0x33, 0x33),
         6},
        {wielokat({{64, 196}, {206, 190}}), false, QColor(), QColor(0xC0, 0, 0), 5},
        {wielokat({{58, 204}, {70, 188}}), false, QColor(), QColor(0xC0, 0, 0), 5},
        {wielokat({{200, 198}, {212, 182}}), false, QColor(), QColor(0xC0, 0, 0), 5},
    };
}

// Gives the form that the SVG points attribute takes: the first two points of the sheet become
// "52,50 212,40".
QString Punkty(const QPolygonF &A)
{
    QStringList p;
    for (const QPointF &q : A)
        p << QStringLiteral("%1,%2").arg(q.x()).arg(q.y());
    return p.join(QLatin1Char(' '));
}

QString Svg()
{
    QString s = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"36\" fill=\"#1f4e79\"/>\n");
    for (const TKsztalt &k : Ksztalty()) {
        const QString wyp = k.wypelnienie.isValid() ? QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"")
                                                          .arg(k.wypelnienie.name())
                                                          .arg(k.wypelnienie.alphaF(), 0, 'g', 3)
                                                    : QStringLiteral("fill=\"none\"");
        // The four strings go in together, so text already inserted is not searched again for
        // place markers; the width then fills the remaining %5.
        s += QStringLiteral("  <%1 points=\"%2\" %3 stroke=\"%4\" stroke-width=\"%5\" "
                            "stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n")
                 .arg(k.zamkniety ? QStringLiteral("polygon") : QStringLiteral("polyline"), Punkty(k.punkty),
                      wyp, k.linia.name())
                 .arg(k.grubosc);
    }
    return s + QStringLiteral("</svg>\n");
}

// The rounded background is not in the shared list: its 8, 240, 36 and colour are repeated from
// Svg, so a change there must be made in both.
QImage Png()
{
    QImage obraz(256, 256, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area outside the rounded corners has to be
    // cleared first.
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1F, 0x4E, 0x79));
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 36, 36);
    for (const TKsztalt &k : Ksztalty()) {
        // Round caps and joins match the stroke-linecap and stroke-linejoin written by Svg; QPen's
        // defaults are square and bevelled.
        QPen pioro(k.linia, k.grubosc, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pioro);
        p.setBrush(k.wypelnienie.isValid() ? QBrush(k.wypelnienie) : Qt::NoBrush);
        if (k.zamkniety)
            p.drawPolygon(k.punkty);
        else
            p.drawPolyline(k.punkty);
    }
    return obraz;
}
} // namespace

// Exit codes: 0 when both files are written, 1 when either fails, 2 for a wrong argument count. If
// the PNG fails, the SVG stays on disk.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: rysuj_ikone <out.svg> <out.png>\n");
        return 2;
    }
    QFile svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) || svg.write(Svg().toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    if (!Png().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
