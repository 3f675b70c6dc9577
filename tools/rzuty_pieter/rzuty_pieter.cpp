// Writes generated floor plans as PNG files, each with its rooms' true
// outlines drawn over a copy, for looking at: rzuty_pieter FOLDER [COUNT [FIRST]].
#include "GeneratorRzutow.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "rzuty_pieter FOLDER [COUNT [FIRST]]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int ile = argc > 2 ? std::atoi(argv[2]) : 10;
    const int od = argc > 3 ? std::atoi(argv[3]) : 1;
    TUstawieniaRzutu u;
    u.UdzialKreskowanych = 0.3;
    for (int i = od; i < od + ile; ++i) {
        const TRzutPietra r = GenerujRzut(static_cast<std::uint64_t>(i), u);
        r.Obraz.save(folder.filePath(QStringLiteral("rzut%1.png").arg(i)));
        QImage z = r.Obraz.copy();
        QPainter g(&z);
        g.setPen(QPen(Qt::red, 1));
        for (const TPomieszczenieRzutu &p : r.Pomieszczenia) {
            g.drawPolygon(p.Obrys);
            g.drawEllipse(p.Wnetrze, 3, 3);
        }
        g.end();
        z.save(folder.filePath(QStringLiteral("rzut%1-prawda.png").arg(i)));
    }
    return 0;
}
