#include "dialogs/TMenuWyboruElementu.h"

#include <QCursor>

TMenuWyboruElementu::TMenuWyboruElementu(QWidget *AParent) : QMenu(AParent)
{
    setObjectName(QStringLiteral("pmWyborElementu"));
    connect(this, &QMenu::triggered, this, [this](QAction *AAkcja) {
        // The position is looked up when clicked: the entry knows no index of its own.
        const int indeks = int(actions().indexOf(AAkcja));
        if (indeks < 0)
            return;
        emit Wybrano(indeks);
        if (_wybrano)
            _wybrano(indeks);
    });
}

void TMenuWyboruElementu::Wypelnij(const QStringList &ANazwy)
{
    clear();
    for (const QString &nazwa : ANazwy) {
        // An ampersand in an element's name is shown, not taken for a mnemonic.
        QString tekst = nazwa;
        tekst.replace(QLatin1Char('&'), QStringLiteral("&&"));
        addAction(tekst);
    }
}

void TMenuWyboruElementu::Pokaz(const QStringList &ANazwy, std::function<void(int)> AWybrano)
{
    Pokaz(ANazwy, QCursor::pos(), std::move(AWybrano));
}

void TMenuWyboruElementu::Pokaz(const QStringList &ANazwy, const QPoint &APunkt,
                                std::function<void(int)> AWybrano)
{
    Wypelnij(ANazwy);
    _wybrano = std::move(AWybrano);
    popup(APunkt);
}
