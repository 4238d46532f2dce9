#pragma once

#include <QWidget>

class Lamp : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lit READ IsLit)

public:
    enum Colour { lcNone, lcBlue };

    using QWidget::QWidget;

    bool IsLit() const { return colour != lcNone; }
    void SetColour(Colour newColour);
    void SetLit(bool lit) { SetColour(lit ? lcBlue : lcNone); }

    QSize sizeHint() const override { return {22, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Colour colour = lcNone;
};
