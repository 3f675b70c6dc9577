#include "estimate/link/StaleLacza.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace lacze {

QString WczytajGrupe(const QString &APlikUstawien)
{
    QFile plik(APlikUstawien);
    // A settings file is a few bytes; anything large is not ours.
    if (!plik.open(QIODevice::ReadOnly) || plik.size() > 64 * 1024)
        return QString(DomyslnaGrupa);
    QByteArray dane = plik.readAll();
    if (dane.startsWith("\xEF\xBB\xBF"))
        dane.remove(0, 3);
    const QJsonValue grupa = QJsonDocument::fromJson(dane).object().value(QLatin1String("Grupa"));
    const QString tekst = grupa.toString().trimmed();
    if (tekst.isEmpty() || tekst.size() > 200)
        return QString(DomyslnaGrupa);
    return tekst;
}

} // namespace lacze
