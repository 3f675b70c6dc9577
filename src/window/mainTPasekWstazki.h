#pragma once
// One page of the ribbon that fits any window: with too little room its
// buttons give up their captions group by group (the groups are the parts
// between the page's separators, the rightmost first), the small ones first,
// then the large ones, only as many as the width needs (each still names
// itself in its tooltip); when even the icons do not fit, the page scrolls
// sideways. The window's width is never held by the ribbon.
#include <QHash>

#include <QScrollArea>
#include <vector>

class QToolButton;

class TPasekWstazki : public QScrollArea
{
    Q_OBJECT
public:
    enum class TTryb {
        Pelny,     // captions beside and under the icons
        MaleIkony, // some groups show icons only
        SameIkony, // every button shows its icon only
    };

    // Takes AStrona (the page with its buttons) into itself.
    explicit TPasekWstazki(QWidget *AStrona, QWidget *AParent = nullptr);

    TTryb Tryb() const { return _tryb; }
    // Whether the page is wider than the room it has (it scrolls).
    bool CzyPrzewijana() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *AEvent) override;
    // The wheel scrolls the page sideways: it has no other direction.
    void wheelEvent(QWheelEvent *AEvent) override;
    bool eventFilter(QObject *AObiekt, QEvent *AEvent) override;

private:
    // Picks the richest mode whose page fits the width, and the height of the
    // page in it (with the scroll bar's when it scrolls). Trying the modes
    // restyles the buttons, and every restyle asks the page for a new layout:
    // a fit that finds the width and the page as the last fit left them does
    // nothing, so those echoes end there instead of fitting the page forever.
    void Dopasuj();
    // The page's tool buttons by group, in the page's order.
    std::vector<std::vector<QToolButton *>> Grupy() const;
    // Step 0 keeps every caption; each step after it takes the captions of
    // one more group: first the small buttons', group by group from the
    // right, then the large ones'.
    void UstawKrok(const std::vector<std::vector<QToolButton *>> &AGrupy, int AKrok);

    QWidget *_strona;
    TTryb _tryb = TTryb::Pelny;
    // Each button's style as the page made it (the full mode).
    QHash<QToolButton *, Qt::ToolButtonStyle> _style;
    bool _dopasowuje = false;
    // A fit queued by the page's layout requests (one at a time).
    bool _czekaDopasowanie = false;
    // The width fitted to last and the page's size hint it left.
    int _szerokoscDopasowana = -1;
    QSize _rozmiarDopasowany;
};
