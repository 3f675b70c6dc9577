#pragma once
// The floating preview of an element's thumbnail beside the element tree: a
// borderless 256 x 256 window that never takes the focus from the tree.
#include <QImage>
#include <QWidget>

class QLabel;

class TFormObrazek : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Bok = 256;

    explicit TFormObrazek(QWidget *AParent = nullptr);

    // Shows APicture scaled to fit, keeping its proportions; a null picture
    // empties the window.
    void UstawObrazek(const QImage &AObrazek);
    QImage Obrazek() const { return _obrazek; }

private:
    QLabel *imgObrazek;
    QImage _obrazek;
};
