#pragma once
// The popup list offered when a click hits several elements: one entry per
// name, in the order given; choosing one reports its 0-based position.
#include <QMenu>
#include <QStringList>

#include <functional>

class TMenuWyboruElementu : public QMenu
{
    Q_OBJECT
public:
    explicit TMenuWyboruElementu(QWidget *AParent = nullptr);

    // Empties the menu and adds one entry for each name, in list order.
    void Wypelnij(const QStringList &ANazwy);
    // Fills the menu and pops it up at APunkt (global coordinates, the
    // pointer's position by default) without waiting; a choice calls
    // AWybrano with its position, dismissing the menu calls nothing.
    void Pokaz(const QStringList &ANazwy, std::function<void(int)> AWybrano);
    void Pokaz(const QStringList &ANazwy, const QPoint &APunkt, std::function<void(int)> AWybrano);

signals:
    // The chosen entry's position in the menu.
    void Wybrano(int AIndeks);

private:
    std::function<void(int)> _wybrano;
};
