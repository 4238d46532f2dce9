#pragma once

// Helps to choose motion parameters. It sends nothing to a node and stores nothing.

#include "core/DecelPoint.h"

#include <QDialog>

#include <functional>
#include <memory>

namespace Ui {
class frmCalculator;
}

class TfrmCalculator : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCalculator(QWidget* owner);
    ~TfrmCalculator() override;

    // Tells the user itself when it fails.
    std::function<TDecelPointResult(int speedMultiplier, int accelRate, int decelRate, int startSpeed,
                                    int driveSpeed, int centerX, int centerY, int endX, int endY, bool cw,
                                    bool fixedLineSpeed)>
        OnCalcDecelPoint;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void btnOutPPSCalClick();
    void btnAngleToEndPCalClick();
    void btnEndPToAngleCalClick();
    void btnMDPCalClick();
    void btnOutPPSClearClick();
    void btnAngleToEndPClearClick();
    void btnEndPToAngleClearClick();
    void btnMDPClearClick();

    void CalcOutputPps();
    void CalcAccelTime();

    std::unique_ptr<Ui::frmCalculator> ui;
};
