#pragma once

#include "main/ComPortConfigure.h"

#include <QDialog>

#include <memory>

namespace Ui {
class frmComSet;
}

// Com Port > Configure.
class TfrmComSet : public QDialog {
    Q_OBJECT

public:
    explicit TfrmComSet(QWidget* owner);
    ~TfrmComSet() override;

    void ApplyLanguage(const QStringList& texts);
    void Preset(const TComPortConfigure& settings);
    // A rate that is no number gives 9600; one of 0 or less keeps the previous rate.
    TComPortConfigure Chosen(const TComPortConfigure& previous) const;

private:
    void SelectPort(const QString& portName);

    const std::unique_ptr<Ui::frmComSet> ui;
    QStringList ports;
};
