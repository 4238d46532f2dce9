#pragma once

#include "ui_AxisPanel.h"

// The manual controls of one axis. Their object names end in the axis: btnCw is "btnCwXaxis" or "btnCwYaxis".
class AxisPanel : public QFrame, public Ui::AxisForm {
public:
    enum class State { Locked, Free, FreeAfterRun, Moving };

    char axis = 'X';
    bool jogging = false; // the move that the held button started needs a stop at its release
    int speed5Value = 1;  // as the speed-5 edit last reported it

    explicit AxisPanel(QWidget* parent);
    void SetAxis(char letter);

    int Mode() const { return rgrpModSel->ItemIndex(); }
    bool UsesSpeed5() const;
    void ShowSpeed5Controls(bool show);
    void SetState(State state);
};
